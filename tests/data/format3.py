#!/usr/bin/python3
"""The sealed (version 3) wallet format, computed independently of the program.

Keys: K = Argon2id of the master password (as in format2.py); the value key
and the structure key are HKDF-SHA-256 of K with an empty salt and the infos
"kelvaron v3 values" and "kelvaron v3 structure", 32 bytes each (Python's
cryptography package, Debian package python3-cryptography):

    HKDF(SHA256(), 32, salt=None, info=INFO).derive(K)

A place is framed parts, each a 4-byte big-endian length and UTF-8 bytes:
wallet id, table, column, row key (and for a field its type):

    items.name   (id, "items", "name", item_id)
    items.icon   (id, "items", "icon", item_id)
    fields.value (id, "fields", "value", item_id, field_id, type)
    labels.label_name (id, "labels", "label_name", field_type)

Each of those is nonce + AESGCM(value key).encrypt(nonce, plaintext, place).

A row digest is HMAC-SHA-256(structure key, framed table name, then for each
column in order its framed name and its value: 0 NULL, 1 + 8-byte big-endian
integer, 2 + 8-byte big-endian IEEE double, 3 + framed UTF-8 text, 4 + framed
bytes). structure_mac is HMAC-SHA-256(structure key, framed
"kelvaron_properties", the properties columns as a row's, then 8-byte
big-endian write_counter and row counts of items, fields and labels, then the
XOR of every row digest).

Usage:
    format3.py write PATH PASSWORD         writes a new wallet with sample content
    format3.py read PATH PASSWORD          checks the structure (exit 3 when it
                                           fails) and prints every plaintext as JSON
    format3.py tamper PATH KIND [OLDPATH]  changes the file as someone without the
                                           key could; KIND is one of TAMPERINGS
"""
import json
import os
import sqlite3
import struct
import sys

from cryptography.hazmat.primitives import hashes, hmac
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.hkdf import HKDF

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import format2  # noqa: E402

NONCE_LENGTH = 12

COLUMNS = {
    "kelvaron_items": ["item_id", "parent_id", "name", "icon", "field_id", "folder",
                       "create_timestamp", "change_timestamp", "deleted"],
    "kelvaron_fields": ["item_id", "field_id", "type", "value", "change_timestamp", "deleted",
                        "sort_weight"],
    "kelvaron_labels": ["field_type", "label_name", "value_type", "icon", "system",
                        "change_timestamp", "deleted"],
}
PROPERTY_COLUMNS = ["database_id", "lang", "version", "email", "sync_timestamp",
                    "update_timestamp", "kdf", "kdf_salt", "kdf_memory", "kdf_iterations",
                    "kdf_parallelism"]


def framed(data):
    return struct.pack(">I", len(data)) + data


def place(*parts):
    return b"".join(framed(part.encode("utf-8")) for part in parts)


def encode_value(value):
    if value is None:
        return b"\x00"
    if isinstance(value, int):
        return b"\x01" + struct.pack(">q", value)
    if isinstance(value, float):
        return b"\x02" + struct.pack(">d", value)
    if isinstance(value, str):
        return b"\x03" + framed(value.encode("utf-8"))
    return b"\x04" + framed(bytes(value))


def encode_row(table, columns, row):
    return framed(table.encode()) + b"".join(
        framed(name.encode()) + encode_value(value) for name, value in zip(columns, row))


def mac(key, message):
    h = hmac.HMAC(key, hashes.SHA256())
    h.update(message)
    return h.finalize()


def keys_of(password, salt, memory, iterations, parallelism):
    root = format2.argon2id(password, salt, memory, iterations, parallelism)
    derive = lambda info: HKDF(hashes.SHA256(), 32, salt=None, info=info).derive(root)  # noqa
    return derive(b"kelvaron v3 values"), derive(b"kelvaron v3 structure")


def seal(value_key, plaintext, where):
    nonce = os.urandom(NONCE_LENGTH)
    return nonce + AESGCM(value_key).encrypt(nonce, plaintext.encode("utf-8"), where)


def unseal(value_key, value, where):
    value = bytes(value)
    return AESGCM(value_key).decrypt(value[:NONCE_LENGTH], value[NONCE_LENGTH:],
                                     where).decode("utf-8")


def structure_mac(db, structure_key):
    """The MAC the file should hold, or None when a row key repeats."""
    total = bytearray(32)
    counts = []
    for table, columns in COLUMNS.items():
        rows = db.execute("SELECT %s FROM %s" % (", ".join(columns), table)).fetchall()
        keys = [row[:2] if table == "kelvaron_fields" else row[:1] for row in rows]
        if len(set(keys)) != len(keys):
            return None
        for row in rows:
            digest = mac(structure_key, encode_row(table, columns, row))
            total = bytearray(a ^ b for a, b in zip(total, digest))
        counts.append(len(rows))
    properties = db.execute("SELECT %s, write_counter FROM kelvaron_properties" %
                            ", ".join(PROPERTY_COLUMNS)).fetchall()
    if len(properties) != 1:
        return None
    *columns, counter = properties[0]
    message = encode_row("kelvaron_properties", PROPERTY_COLUMNS, columns)
    message += struct.pack(">Q", counter) + b"".join(struct.pack(">Q", c) for c in counts)
    return mac(structure_key, message + bytes(total))


WALLET_ID = "0123456789abcdef0123456789abcdef"
LABELS = [("USER", "User name", "text", "labelman"), ("PASS", "Password", "pass", "labelpass"),
          ("NOTE", "Note", "text", "labeldoc"), ("LINK", "Web page", "link", "labelworld"),
          ("Ss1x", "Social security number", "text", "labelempty")]
# (item id, parent id, name, icon, folder, fields as (field id, type, value))
CONTENT = [
    ("__ROOT__", "________", "root check text", "", True, []),
    ("F0000001", "__ROOT__", "Web sites", "folder", True, []),
    ("I0000001", "F0000001", "PayPal", "paypal", False,
     [("0001", "USER", "heron"), ("0002", "PASS", "p@ss, \"quoted\" ✓"),
      ("0003", "LINK", "https://paypal.com/")]),
    ("I0000002", "__ROOT__", "GitHub", "github", False,
     [("0001", "PASS", "other secret"), ("0002", "Ss1x", "078-05-1120")]),
]


def write_wallet(path, password):
    salt = os.urandom(16)
    memory, iterations, parallelism = 65536, 3, 2
    value_key, structure_key = keys_of(password, salt, memory, iterations, parallelism)
    now = "2026-01-02 03:04:05"
    with sqlite3.connect(path) as db:
        for statement in format2.SCHEMA:
            db.execute(statement)
        db.execute("ALTER TABLE kelvaron_properties ADD COLUMN structure_mac BLOB")
        db.execute("ALTER TABLE kelvaron_properties ADD COLUMN write_counter INTEGER")
        db.execute("INSERT INTO kelvaron_properties (database_id, lang, version, update_timestamp,"
                   " kdf, kdf_salt, kdf_memory, kdf_iterations, kdf_parallelism, write_counter) "
                   "VALUES (?, 'en', '3', ?, 'argon2id', ?, ?, ?, ?, 1)",
                   (WALLET_ID, now, salt, memory, iterations, parallelism))
        for code, name, value_type, icon in LABELS:
            db.execute("INSERT INTO kelvaron_labels VALUES (?, ?, ?, ?, ?, ?, 0)",
                       (code, seal(value_key, name, place(WALLET_ID, "labels", "label_name", code)),
                        value_type, icon, 0 if code == "Ss1x" else 1, now))
        for item_id, parent, name, icon, folder, fields in CONTENT:
            db.execute("INSERT INTO kelvaron_items VALUES (?, ?, ?, ?, '', ?, ?, ?, 0)",
                       (item_id, parent,
                        seal(value_key, name, place(WALLET_ID, "items", "name", item_id)),
                        seal(value_key, icon, place(WALLET_ID, "items", "icon", item_id)),
                        1 if folder else 0, now, now))
            for weight, (field_id, field_type, value) in enumerate(fields):
                db.execute("INSERT INTO kelvaron_fields VALUES (?, ?, ?, ?, ?, 0, ?)",
                           (item_id, field_id, field_type,
                            seal(value_key, value, place(WALLET_ID, "fields", "value", item_id,
                                                         field_id, field_type)),
                            now, 100 * (weight + 1)))
        db.execute("UPDATE kelvaron_properties SET structure_mac=?",
                   (structure_mac(db, structure_key),))
    os.chmod(path, 0o600)


def read_wallet(path, password):
    with sqlite3.connect(path) as db:
        version, wallet, salt, memory, iterations, parallelism, stored = db.execute(
            "SELECT version, database_id, kdf_salt, kdf_memory, kdf_iterations, "
            "kdf_parallelism, structure_mac FROM kelvaron_properties").fetchone()
        if str(version) != "3":
            raise SystemExit("not a version-3 wallet")
        value_key, structure_key = keys_of(password, salt, memory, iterations, parallelism)
        if structure_mac(db, structure_key) != bytes(stored):
            print("the structure check fails")
            sys.exit(3)
        items = {item_id: [unseal(value_key, name, place(wallet, "items", "name", item_id)),
                           unseal(value_key, icon, place(wallet, "items", "icon", item_id))]
                 for item_id, name, icon in db.execute(
                     "SELECT item_id, name, icon FROM kelvaron_items")}
        values = {"%s/%s" % (item_id, field_id): unseal(
                      value_key, value, place(wallet, "fields", "value", item_id, field_id, kind))
                  for item_id, field_id, kind, value in db.execute(
                      "SELECT item_id, field_id, type, value FROM kelvaron_fields")}
        labels = {code: unseal(value_key, name, place(wallet, "labels", "label_name", code))
                  for code, name in db.execute(
                      "SELECT field_type, label_name FROM kelvaron_labels")}
    print(json.dumps({"items": items, "values": values, "labels": labels}, ensure_ascii=False,
                     sort_keys=True))


def two_passwords(db):
    rows = db.execute("SELECT item_id, field_id, value FROM kelvaron_fields WHERE type='PASS' "
                      "AND deleted=0 ORDER BY item_id, field_id").fetchall()
    return rows[0], rows[1]


def tamper(path, kind, old_path=None):
    db = sqlite3.connect(path)
    (item_a, field_a, pass_a), (item_b, field_b, pass_b) = two_passwords(db)
    other = db.execute("SELECT item_id, field_id FROM kelvaron_fields WHERE type<>'PASS' AND "
                       "item_id=?", (item_a,)).fetchone() or \
        db.execute("SELECT item_id, field_id FROM kelvaron_fields WHERE type<>'PASS'").fetchone()
    update_field = "UPDATE kelvaron_fields SET value=? WHERE item_id=? AND field_id=?"
    if kind == "swap":
        db.execute(update_field, (pass_b, item_a, field_a))
        db.execute(update_field, (pass_a, item_b, field_b))
    elif kind == "copy-into-field":
        db.execute(update_field, (pass_a, other[0], other[1]))
    elif kind == "copy-into-name":
        db.execute("UPDATE kelvaron_items SET name=? WHERE item_id=?", (pass_a, item_b))
    elif kind == "replay":
        with sqlite3.connect(old_path) as old:
            (_, _, earlier), _ = two_passwords(old)
        db.execute(update_field, (earlier, item_a, field_a))
    elif kind == "retype":
        db.execute("UPDATE kelvaron_fields SET type='NOTE' WHERE item_id=? AND field_id=?",
                   (item_a, field_a))
    elif kind == "move":
        db.execute("UPDATE kelvaron_items SET parent_id=? WHERE item_id=?", ("__ROOT__", item_a)
                   if db.execute("SELECT parent_id FROM kelvaron_items WHERE item_id=?",
                                 (item_a,)).fetchone()[0] != "__ROOT__"
                   else (item_b, item_a))
    elif kind == "delete-field":
        db.execute("DELETE FROM kelvaron_fields WHERE item_id=? AND field_id=?", other)
    elif kind == "insert-twice":
        # A copy of the table without its key, so that a row can stand twice.
        db.execute("CREATE TABLE copy AS SELECT * FROM kelvaron_fields")
        db.execute("DROP TABLE kelvaron_fields")
        db.execute("ALTER TABLE copy RENAME TO kelvaron_fields")
        row = db.execute("SELECT * FROM kelvaron_fields WHERE item_id=? AND field_id=?",
                         other).fetchone()
        db.executemany("INSERT INTO kelvaron_fields VALUES (?, ?, ?, ?, ?, ?, ?)", [row, row])
    elif kind == "label-type":
        db.execute("UPDATE kelvaron_labels SET value_type='text' WHERE field_type='PASS'")
    elif kind == "properties":
        db.execute("UPDATE kelvaron_properties SET update_timestamp='2000-01-01 00:00:00'")
    else:
        raise SystemExit("unknown tampering " + kind)
    db.commit()
    db.close()


TAMPERINGS = ["swap", "copy-into-field", "copy-into-name", "replay", "retype", "move",
              "delete-field", "insert-twice", "label-type", "properties"]

if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "write" and len(sys.argv) == 4:
        write_wallet(sys.argv[2], sys.argv[3])
    elif command == "read" and len(sys.argv) == 4:
        read_wallet(sys.argv[2], sys.argv[3])
    elif command == "tamper" and len(sys.argv) in (4, 5) and sys.argv[3] in TAMPERINGS:
        tamper(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) == 5 else None)
    else:
        raise SystemExit(__doc__)
