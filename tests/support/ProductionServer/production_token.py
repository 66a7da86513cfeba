#!/usr/bin/env python3
"""Firmware tokens as the production server makes them, signed with python3-cryptography.

Layout: a 108-byte head (token value and expiry split into two parts, bytes 0-31 signed
along, the P-256 signature r|s at 44), L as 8 bytes little-endian, L bytes of key block,
then the image; the text is base64url. The signature covers SHA-256 of a 452-byte record:
value, expiry, the hardware UID, the login (256 bytes, zero-padded), the password hash
text, the machine identifier text, SHA-256(image + key block) and head bytes 0-31.

As a program: token.py <key pem> <json of make() arguments, byte fields in hex>."""
import base64, hashlib, json, struct, sys

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature


def head_without_signature(value, expiry, filler=b"\0" * 20, unused=b"\0" * 4, part_a=0x1234ABCD,
                           expiry_a=0x0BADF00D):
    head = bytearray(108)
    struct.pack_into(">I", head, 0, part_a)
    head[4:8] = unused
    struct.pack_into(">I", head, 8, expiry_a)
    head[12:32] = filler
    struct.pack_into("<I", head, 32, value ^ part_a)
    struct.pack_into("<Q", head, 36, expiry ^ expiry_a)
    return head


def record(value, expiry, uid, login, sha256pwd, machine, key_block, image, head):
    data = bytearray(452)
    struct.pack_into("<I", data, 0, value)
    struct.pack_into("<Q", data, 4, expiry)
    data[12:28] = uid
    login = login.encode()
    data[28:28 + len(login)] = login
    data[284:348] = sha256pwd.encode()
    data[348:388] = machine.encode()
    data[388:420] = hashlib.sha256(image + key_block).digest()
    data[420:452] = head[0:32]
    return bytes(data)


def make(key, value, expiry, uid, login, sha256pwd, machine, key_block, image, **head_options):
    head = head_without_signature(value, expiry, **head_options)
    der = key.sign(record(value, expiry, uid, login, sha256pwd, machine, key_block, image, head),
                   ec.ECDSA(hashes.SHA256()))
    r, s = decode_dss_signature(der)
    head[44:108] = r.to_bytes(32, "big") + s.to_bytes(32, "big")
    raw = bytes(head) + struct.pack("<Q", len(key_block)) + key_block + image
    return base64.urlsafe_b64encode(raw).decode().rstrip("=")


def load_key(path):
    with open(path, "rb") as f:
        return serialization.load_pem_private_key(f.read(), None)


def compressed_public(key):
    return key.public_key().public_bytes(serialization.Encoding.X962,
                                         serialization.PublicFormat.CompressedPoint)


if __name__ == "__main__":
    key = load_key(sys.argv[1])
    a = json.loads(sys.argv[2])
    for field in ("uid", "key_block", "image"):
        a[field] = bytes.fromhex(a[field])
    options = {}
    for field in ("filler", "unused"):
        if field in a:
            options[field] = bytes.fromhex(a.pop(field))
    print(make(key, a["value"], a["expiry"], a["uid"], a["login"], a["sha256pwd"], a["machine"],
               a["key_block"], a["image"], **options))
