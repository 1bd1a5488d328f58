#!/usr/bin/env python3
"""Draws the job editor's command bitmaps (32 x 32) into this folder (run once; the PNGs are committed)."""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, pixel):
    import struct, zlib
    rows = b""
    for y in range(32):
        rows += b"\0" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(32))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 32, 32, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


CLEAR = (0, 0, 0, 0)
FRAME = (0x90, 0x90, 0x90, 255)
FACE = (0xEC, 0xEC, 0xEC, 255)


def button(inner):
    # A grey-framed face with a symbol in the middle.
    def pixel(x, y):
        if x in (0, 31) or y in (0, 31):
            return FRAME
        got = inner(x, y)
        return got if got else FACE
    return pixel


def sheet(x, y):
    # A sheet of paper with a folded corner.
    if 8 <= x <= 23 and 5 <= y <= 26:
        if x - 17 > y - 5 and x >= 18 and y <= 10:
            return None
        if x in (8, 23) or y in (5, 26) or (x >= 18 and y <= 10 and x - 18 == y - 5):
            return (0x60, 0x60, 0x60, 255)
        return (0xFF, 0xFF, 0xFF, 255)
    return None


def plus(x, y):
    ink = (0x20, 0x80, 0x30, 255)
    if (abs(x - 15.5) <= 2 and 6 <= y <= 25) or (abs(y - 15.5) <= 2 and 6 <= x <= 25):
        return ink
    return None


def pencil(x, y):
    # A slanted pencil from lower left to upper right.
    u = (x - y) / math.sqrt(2)
    v = (x + y - 31) / math.sqrt(2)
    if abs(u) <= 2.5 and -10 <= v <= 10:
        return (0xD0, 0x90, 0x20, 255) if v > -7 else (0x40, 0x40, 0x40, 255)
    return None


def cross(x, y):
    ink = (0xB0, 0x20, 0x20, 255)
    if 7 <= x <= 24 and 7 <= y <= 24 and (abs(x - y) <= 1.5 or abs(x + y - 31) <= 1.5):
        return ink
    return None


write_png("jobedit-paperwhite.png", button(sheet))
write_png("jobedit-new.png", button(plus))
write_png("jobedit-modify.png", button(pencil))
write_png("jobedit-delete.png", button(cross))
