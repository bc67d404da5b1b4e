#!/usr/bin/env python3
"""Writes headlines_golden.dat: two headline records enciphered with the
openssl command-line tool, independently of the library, so that the test
that reads it pins the file layout, the key and the cipher.

Usage: make_headlines_golden.py  (writes next to this script)
"""
import os
import struct
import subprocess

INSTALLATION_ID = "A1B2C3D4E5F6G7H8"
CHECKSUM = "9f8e7d6c5b4a"

RECORDS = [
    ["0123456789ABCDEF", "offer", "2", "", "http://www.larkmoor.example/deal",
     "TRUE", "6/20/2026 9:00:00 AM\0", "6/22/2026 9:00:00 AM\0",
     "Seventeen chars!!", "", "FALSE", "6/25/2026 9:00:00 AM\0",
     "6/30/2026 11:59:59 PM\0"],
    ["R2", "Info", "5", "Second <i>headline</i>", "", "FALSE",
     "6/19/2026 12:00:00 AM\0", "6/19/2026 12:00:00 PM\0", "", "", "TRUE",
     "7/1/2026 1:05:09 PM\0", "7/2/2026 1:05:09 PM\0"],
]


def mix_key_strings(a, b):
    n = min(len(a), len(b))
    k = 1
    if n > 1:
        while True:
            k += 1
            if k >= n // k:
                break
    m = k - 1
    out = ""
    if m < 1:
        return out
    for d in range(1, m + 1):
        q = n // d
        for j in range(q):
            for i in range(d):
                if j + i * q < len(a):
                    out += a[j + i * q]
                if (d - i) * q + j < len(b):
                    out += b[(d - i) * q + j]
    return out[:16]


def encipher(key, data):
    return subprocess.run(
        ["openssl", "enc", "-aes-128-ecb", "-nopad", "-nosalt", "-K", key.hex()],
        input=data, capture_output=True, check=True).stdout


def field(key, text):
    data = text.encode("latin-1")
    length = (len(data) + 15) // 16 * 16
    if length == 0:
        return struct.pack("<I", 0)
    return struct.pack("<I", length) + encipher(key, data.ljust(length, b"\0"))


def main():
    key = mix_key_strings(INSTALLATION_ID, CHECKSUM).encode().ljust(16, b"\0")
    out = b"".join(field(key, text) for record in RECORDS for text in record)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "headlines_golden.dat"), "wb") as f:
        f.write(out)
    print("key", key.hex(), "bytes", len(out))


if __name__ == "__main__":
    main()
