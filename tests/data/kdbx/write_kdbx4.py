#!/usr/bin/python3
"""Writes a KDBX 4 database from source.xml with a cipher and a key derivation
that keepassxc-cli and pykeepass do not write, from the format's facts alone:

    write_kdbx4.py OUT aes|chacha20|twofish argon2id|aeskdf [bomb|deep|many|large]

The optional last word writes a hostile document instead: "bomb" unpacks
to 300 MiB, "deep" nests groups 10,000 deep, "many" holds 1,000,000 entries;
"large" writes the benchmark's 10,000 entries in 500 groups instead.

The password is "correct horse". Protected strings (ProtectInMemory) are
hidden with the ChaCha20 inner stream in document order; times are written
as KDBX 4 writes them; the entry "Почта üé" gets the attachment scan.bin from
the inner header's pool. Twofish comes from libgcrypt, Argon2id from
python3-argon2, the rest from python3-cryptography.
"""
import base64
import ctypes
import datetime
import gzip
import hashlib
import hmac
import os
import re
import struct
import sys
import zlib
from xml.sax.saxutils import unescape

from argon2.low_level import Type, hash_secret_raw
from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

PASSWORD = "correct horse"
HERE = os.path.dirname(os.path.abspath(__file__))
CIPHERS = {"aes": bytes.fromhex("31c1f2e6bf714350be5805216afc5aff"),
           "chacha20": bytes.fromhex("d6038a2b8b6f4cb5a524339a31dbb59a"),
           "twofish": bytes.fromhex("ad68f29f576f4bb9a36ad47af965346c")}
AES_KDF = bytes.fromhex("7c02bb8279a74ac0927d114a00648238")
ARGON2ID = bytes.fromhex("9e298b1956db4773b23dfc3ec6f0a1e6")
ATTACHMENT = b"attachment bytes \x00\x01\xff end\n"


def variant_map(items):
    out = struct.pack("<H", 0x0100)
    for kind, name, value in items:
        out += struct.pack("<BI", kind, len(name)) + name.encode() + struct.pack("<I", len(value)) + value
    return out + b"\x00"


def field(fid, data):
    return struct.pack("<BI", fid, len(data)) + data


def twofish_cbc(key, iv, data):
    lib = ctypes.CDLL("libgcrypt.so.20")
    lib.gcry_check_version(None)
    handle = ctypes.c_void_p()
    assert lib.gcry_cipher_open(ctypes.byref(handle), 10, 3, 0) == 0  # Twofish, CBC
    assert lib.gcry_cipher_setkey(handle, key, ctypes.c_size_t(len(key))) == 0
    assert lib.gcry_cipher_setiv(handle, iv, ctypes.c_size_t(len(iv))) == 0
    buffer = ctypes.create_string_buffer(data, len(data))
    assert lib.gcry_cipher_encrypt(handle, buffer, ctypes.c_size_t(len(data)), None, ctypes.c_size_t(0)) == 0
    lib.gcry_cipher_close(handle)
    return buffer.raw


def kdbx_time(match):
    when = datetime.datetime.strptime(match.group(2), "%Y-%m-%dT%H:%M:%SZ")
    seconds = int((when - datetime.datetime(1, 1, 1)).total_seconds())
    return "<%s>%s</%s>" % (match.group(1), base64.b64encode(struct.pack("<q", seconds)).decode(), match.group(1))


def hostile(kind):
    if kind == "deep":
        return ("<KeePassFile><Root>" + "<Group><Name>g</Name>" * 10000 + "</Group>" * 10000 +
                "</Root></KeePassFile>").encode()
    if kind == "many":
        entry = "<Entry><String><Key>Title</Key><Value>e</Value></String></Entry>"
        return ("<KeePassFile><Root><Group><Name>Root</Name>" + entry * 1000000 +
                "</Group></Root></KeePassFile>").encode()
    if kind == "large":
        return large_document()
    return None


def large_document():
    out = ["<KeePassFile><Meta><DatabaseName>Large</DatabaseName></Meta><Root><Group><Name>Root</Name>"]
    for group in range(500):
        out.append("<Group><Name>Group %d</Name>" % group)
        for i in range(group * 20, group * 20 + 20):
            out.append("<Entry><String><Key>Title</Key><Value>Entry %d</Value></String>"
                       "<String><Key>UserName</Key><Value>user%d</Value></String>"
                       "<String><Key>Password</Key><Value>p@ss-%d-word</Value></String>"
                       "<String><Key>URL</Key><Value>https://site%d.example.com/login</Value></String>"
                       "<String><Key>Notes</Key><Value>Remember entry %d,\nsecond line</Value></String>"
                       "</Entry>" % (i, i, i, i, i))
        out.append("</Group>")
    out.append("</Group></Root></KeePassFile>")
    return "".join(out).encode()


def compressed(inner, xml, kind):
    if kind != "bomb":
        return gzip.compress(inner + xml)
    packer = zlib.compressobj(9, zlib.DEFLATED, 16 + zlib.MAX_WBITS)
    out = packer.compress(inner + b"<KeePassFile><Meta><DatabaseName>")
    chunk = b"A" * (1 << 20)
    for _ in range(300):
        out += packer.compress(chunk)
    return out + packer.flush()


def document(stream):
    with open(os.path.join(HERE, "source.xml"), encoding="utf-8") as f:
        xml = f.read()
    xml = re.sub(r"<(\w+Time)>([0-9T:\-]+Z)</\1>", kdbx_time, xml)
    xml = xml.replace("<String><Key>URL</Key><Value>https://mail.example.org</Value></String>",
                      "<String><Key>URL</Key><Value>https://mail.example.org</Value></String>"
                      "<Binary><Key>scan.bin</Key><Value Ref=\"0\"/></Binary>")

    def protect(match):
        plain = unescape(match.group(1), {"&quot;": '"', "&apos;": "'"}).encode()
        hidden = stream.update(plain)
        return '<Value Protected="True">' + base64.b64encode(hidden).decode() + "</Value>"

    return re.sub(r'<Value ProtectInMemory="True">([^<]*)</Value>', protect, xml).encode()


def main(out, cipher_name, kdf_name, kind=None):
    master_seed = os.urandom(32)
    iv = os.urandom(12 if cipher_name == "chacha20" else 16)
    salt = os.urandom(32)
    if kdf_name == "argon2id":
        kdf = variant_map([(0x42, "$UUID", ARGON2ID), (0x42, "S", salt), (0x04, "P", struct.pack("<I", 2)),
                           (0x05, "M", struct.pack("<Q", 1 << 20)), (0x05, "I", struct.pack("<Q", 2)),
                           (0x04, "V", struct.pack("<I", 0x13))])
    else:
        kdf = variant_map([(0x42, "$UUID", AES_KDF), (0x42, "S", salt), (0x05, "R", struct.pack("<Q", 1000))])
    header = struct.pack("<IIHH", 0x9AA2D903, 0xB54BFB67, 1, 4)
    header += field(2, CIPHERS[cipher_name]) + field(3, struct.pack("<I", 1)) + field(4, master_seed)
    header += field(7, iv) + field(11, kdf) + field(0, b"\r\n\r\n")

    composite = hashlib.sha256(hashlib.sha256(PASSWORD.encode()).digest()).digest()
    if kdf_name == "argon2id":
        transformed = hash_secret_raw(composite, salt, time_cost=2, memory_cost=1024, parallelism=2,
                                      hash_len=32, type=Type.ID, version=0x13)
    else:
        key = composite
        for _ in range(1000):
            key = Cipher(algorithms.AES(salt), modes.ECB()).encryptor().update(key)
        transformed = hashlib.sha256(key).digest()
    cipher_key = hashlib.sha256(master_seed + transformed).digest()
    hmac_key = hashlib.sha512(master_seed + transformed + b"\x01").digest()

    def block_key(index):
        return hashlib.sha512(struct.pack("<Q", index) + hmac_key).digest()

    inner_key = os.urandom(64)
    inner_hash = hashlib.sha512(inner_key).digest()
    stream = Cipher(algorithms.ChaCha20(inner_hash[:32], b"\x00" * 4 + inner_hash[32:44]), None).encryptor()
    inner = field(1, struct.pack("<I", 3)) + field(2, inner_key) + field(3, b"\x01" + ATTACHMENT) + field(0, b"")
    plain = compressed(inner, hostile(kind) or document(stream), kind)
    if cipher_name == "chacha20":
        encrypted = Cipher(algorithms.ChaCha20(cipher_key, b"\x00" * 4 + iv), None).encryptor().update(plain)
    elif cipher_name == "aes":
        padder = padding.PKCS7(128).padder()
        encryptor = Cipher(algorithms.AES(cipher_key), modes.CBC(iv)).encryptor()
        encrypted = encryptor.update(padder.update(plain) + padder.finalize()) + encryptor.finalize()
    else:
        padder = padding.PKCS7(128).padder()
        encrypted = twofish_cbc(cipher_key, iv, padder.update(plain) + padder.finalize())

    out_bytes = header + hashlib.sha256(header).digest()
    out_bytes += hmac.new(block_key(0xFFFFFFFFFFFFFFFF), header, hashlib.sha256).digest()
    for index, data in enumerate([encrypted, b""]):
        size = struct.pack("<I", len(data))
        mac = hmac.new(block_key(index), struct.pack("<Q", index) + size + data, hashlib.sha256).digest()
        out_bytes += mac + size + data
    with open(out, "wb") as f:
        f.write(out_bytes)


if __name__ == "__main__":
    main(*sys.argv[1:])
