#!/usr/bin/python3
"""Makes the KeePass fixtures of tst_kdbx from source.xml, with real tools.

Run from this folder: ./make_fixtures.py. Every database's password is
"correct horse". The commands are recorded here so that the committed files
can be made again; each file is opened with keepassxc-cli at the end to
prove it genuine.

- keepassxc_kdbx3.kdbx: keepassxc-cli import (KDBX 3.1, AES-KDF), then an
  attachment with keepassxc-cli attachment-import.
- keepassxc_kdbx3_keyx.kdbx + keepassxc.keyx: the same with a key file
  keepassxc-cli generates (XML version 2.0).
- pykeepass_*.kdbx: python3-pykeepass (KDBX 4, Argon2d) holding the same
  entries, with a password and each other key-file form (XML 1.0, 32 bytes,
  64 hex characters, any other file), and pykeepass_kdbx3_hexkey.kdbx, the
  KDBX 3.1 file saved again by pykeepass under a hex key file.
- own_chacha20_argon2id.kdbx, own_twofish_aeskdf.kdbx: written by
  write_kdbx4.py from the facts of the format (ciphers and key derivations
  neither tool above writes).
"""
import base64
import os
import subprocess
import sys

from pykeepass import PyKeePass, create_database

PASSWORD = "correct horse"
HERE = os.path.dirname(os.path.abspath(__file__))
os.chdir(HERE)


def run(args, stdin):
    subprocess.run(args, input=stdin.encode(), check=True, capture_output=True)


def keepassxc_fixtures():
    for name in ["keepassxc_kdbx3.kdbx", "keepassxc_kdbx3_keyx.kdbx", "keepassxc.keyx"]:
        if os.path.exists(name):
            os.remove(name)
    twice = PASSWORD + "\n" + PASSWORD + "\n"
    run(["keepassxc-cli", "import", "-q", "-p", "source.xml", "keepassxc_kdbx3.kdbx"], twice)
    with open("attachment.bin", "wb") as f:
        f.write(b"attachment bytes \x00\x01\xff end\n")
    run(["keepassxc-cli", "attachment-import", "-q", "keepassxc_kdbx3.kdbx", "Work/Почта üé",
         "scan.bin", "attachment.bin"], PASSWORD + "\n")
    run(["keepassxc-cli", "import", "-q", "-p", "--set-key-file", "keepassxc.keyx",
         "source.xml", "keepassxc_kdbx3_keyx.kdbx"], twice)


def key_files():
    raw = bytes(range(1, 33))
    with open("key_raw32.key", "wb") as f:
        f.write(raw)
    with open("key_hex64.key", "w") as f:
        f.write(bytes(range(101, 133)).hex())
    with open("key_xml10.key", "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<KeyFile><Meta><Version>1.00</Version>'
                '</Meta><Key><Data>' + base64.b64encode(bytes(range(201, 233))).decode() +
                '</Data></Key></KeyFile>\n')
    with open("key_any.key", "wb") as f:
        f.write("any file at all serves as a key — ключ\n".encode() * 3)


def copy_group(source_kp, source_group, target_kp, target_group):
    for entry in source_group.entries:
        copy = target_kp.add_entry(target_group, entry.title or "", entry.username or "",
                                   entry.password or "", url=entry.url, notes=entry.notes,
                                   tags=entry.tags, force_creation=True)
        for key, value in entry.custom_properties.items():
            copy.set_custom_property(key, value)
        if entry.otp:
            copy.otp = entry.otp
        if entry.expires:
            copy.expiry_time = entry.expiry_time
            copy.expires = True
        older = sorted(entry.history, key=lambda e: e.mtime)
        current = copy.password
        for old in older:
            copy.password = old.password
            copy.save_history()
        copy.password = current
        for attachment in entry.attachments:
            binary_id = target_kp.add_binary(attachment.data)
            copy.add_attachment(binary_id, attachment.filename)
    for group in source_group.subgroups:
        if group == source_kp.recyclebin_group:
            continue
        copy_group(source_kp, group, target_kp, target_kp.add_group(target_group, group.name))


def pykeepass_fixtures():
    source = PyKeePass("keepassxc_kdbx3.kdbx", password=PASSWORD)
    for name, keyfile in [("pykeepass_argon2d.kdbx", None),
                          ("pykeepass_argon2d_xml10.kdbx", "key_xml10.key"),
                          ("pykeepass_argon2d_raw32.kdbx", "key_raw32.key"),
                          ("pykeepass_argon2d_anykey.kdbx", "key_any.key")]:
        if os.path.exists(name):
            os.remove(name)
        target = create_database(name, password=PASSWORD, keyfile=keyfile)
        copy_group(source, source.root_group, target, target.root_group)
        target.save()
    again = PyKeePass("keepassxc_kdbx3.kdbx", password=PASSWORD)
    again.keyfile = "key_hex64.key"
    again.save("pykeepass_kdbx3_hexkey.kdbx")


def own_fixtures():
    run([sys.executable, "write_kdbx4.py", "own_chacha20_argon2id.kdbx", "chacha20", "argon2id"], "")
    run([sys.executable, "write_kdbx4.py", "own_twofish_aeskdf.kdbx", "twofish", "aeskdf"], "")


def check_all():
    for name, keyfile in [("keepassxc_kdbx3.kdbx", None), ("keepassxc_kdbx3_keyx.kdbx", "keepassxc.keyx"),
                          ("pykeepass_argon2d.kdbx", None),
                          ("pykeepass_argon2d_xml10.kdbx", "key_xml10.key"),
                          ("pykeepass_argon2d_raw32.kdbx", "key_raw32.key"),
                          ("pykeepass_argon2d_anykey.kdbx", "key_any.key"),
                          ("pykeepass_kdbx3_hexkey.kdbx", "key_hex64.key"),
                          ("own_chacha20_argon2id.kdbx", None), ("own_twofish_aeskdf.kdbx", None)]:
        args = ["keepassxc-cli", "ls", "-R", "-q"] + (["-k", keyfile] if keyfile else []) + [name]
        listing = subprocess.run(args, input=(PASSWORD + "\n").encode(), check=True,
                                 capture_output=True).stdout.decode()
        print(name, "opens in keepassxc-cli:", listing.count("\n"), "lines")


keepassxc_fixtures()
key_files()
pykeepass_fixtures()
own_fixtures()
check_all()
