#!/usr/bin/env python3
"""Draws the GUI layer's own bitmaps into this folder (run once; the PNGs are committed)."""
import math
import os
import struct
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def corner(cx, cy):
    # A quarter disc of the plate's face grey; outside it transparent.
    def pixel(x, y):
        inside = math.hypot(x - cx, y - cy) <= 8.5
        return (0xD4, 0xD4, 0xD4, 255) if inside else (0, 0, 0, 0)
    return pixel


def hue(h):
    h = h % 360
    c = 1.0
    x = c * (1 - abs((h / 60) % 2 - 1))
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h // 60)]
    return int(r * 255), int(g * 255), int(b * 255)


def colour_wheel(width, height, background):
    cx, cy, radius = width / 2, height / 2, min(width, height) * 0.42
    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        if radius * 0.55 <= d <= radius:
            return hue(math.degrees(math.atan2(y - cy, x - cx))) + (255,)
        return background
    return pixel


def zoom_button(plus, face, light, dark, symbol, offset):
    # A 26 x 25 button face with a bevel and a plus or minus sign; pressed
    # buttons swap the bevel and move the sign by one pixel.
    w, h = 26, 25
    def pixel(x, y):
        cx, cy = 12 + offset, 12 + offset
        horizontal = abs(y - cy) <= 1 and abs(x - cx) <= 6
        vertical = plus and abs(x - cx) <= 1 and abs(y - cy) <= 6
        if horizontal or vertical:
            return symbol + (255,)
        if x == 0 or y == 0:
            return light + (255,)
        if x == w - 1 or y == h - 1:
            return dark + (255,)
        return face + (255,)
    return pixel


os.makedirs(OUT, exist_ok=True)
write_png("plate-corner-tl.png", 9, 9, corner(8, 8))
write_png("plate-corner-tr.png", 9, 9, corner(0, 8))
write_png("plate-corner-bl.png", 9, 9, corner(8, 0))
write_png("plate-corner-br.png", 9, 9, corner(0, 0))
write_png("tintward-icon.png", 32, 32, colour_wheel(32, 32, (0, 0, 0, 0)))
# Wide enough for the module icons, which end at x 727 and stand at y 260.
write_png("logo.png", 760, 320, colour_wheel(760, 320, (0x20, 0x30, 0x48, 255)))

# Zoom buttons: minus 1041, plus 1042; normal 10xx, activated 11xx,
# disabled 12xx, pressed 13xx.
FACE, LIGHT, DARK = (0xD4, 0xD4, 0xD4), (0xFF, 0xFF, 0xFF), (0x6C, 0x6C, 0x6C)
for plus, sign in ((False, "minus"), (True, "plus")):
    write_png("zoom-%s.png" % sign, 26, 25, zoom_button(plus, FACE, LIGHT, DARK, (0x20, 0x20, 0x20), 0))
    write_png("zoom-%s-active.png" % sign, 26, 25, zoom_button(plus, (0xE8, 0xE8, 0xF4), LIGHT, DARK, (0x10, 0x30, 0x90), 0))
    write_png("zoom-%s-disabled.png" % sign, 26, 25, zoom_button(plus, FACE, LIGHT, DARK, (0x9B, 0x9B, 0x9B), 0))
    write_png("zoom-%s-pressed.png" % sign, 26, 25, zoom_button(plus, (0xB9, 0xB9, 0xB9), DARK, LIGHT, (0x10, 0x10, 0x10), 1))


def cross(size, colour):
    # A thick diagonal cross on a transparent ground: delete.
    def pixel(x, y):
        m = size - 1
        near = min(abs(x - y), abs(x + y - m)) <= 2
        inside = 6 <= x <= m - 6 and 6 <= y <= m - 6
        return colour + (255,) if near and inside else (0, 0, 0, 0)
    return pixel


def bullet(size, fill, ring):
    # A filled dot with a ring: the default mark.
    def pixel(x, y):
        d = math.hypot(x - (size - 1) / 2, y - (size - 1) / 2)
        if d <= size * 0.28:
            return fill + (255,)
        if d <= size * 0.34:
            return ring + (255,)
        return (0, 0, 0, 0)
    return pixel


# Preset dialog buttons: delete 3001, make default 3002.
write_png("preset-delete.png", 32, 32, cross(32, (0xC0, 0x20, 0x20)))
write_png("preset-default.png", 32, 32, bullet(32, (0xFF, 0xFF, 0x00), (0x80, 0x80, 0x80)))
def audit_icon(colour, mark):
    # A 12 x 12 disc in the status colour with a white mark; outside transparent.
    def pixel(x, y):
        d = math.hypot(x - 5.5, y - 5.5)
        if d > 5.8:
            return (0, 0, 0, 0)
        if mark(x, y):
            return (0xFF, 0xFF, 0xFF, 255)
        return colour + (255,)
    return pixel


def tick(x, y):
    return (3 <= x <= 5 and abs(y - (x + 3)) <= 0.8) or (5 <= x <= 9 and abs(y - (13 - x) + 5) <= 0.8)


def exclamation(x, y):
    return 5 <= x <= 6 and (2 <= y <= 6 or 8 <= y <= 9)


# Audit status icons: 1352 certified (status 1), 1353 warning (status 2).
write_png("audit-status-1.png", 12, 12, audit_icon((0x1E, 0x8C, 0x3C), tick))
write_png("audit-status-2.png", 12, 12, audit_icon((0xE0, 0x7A, 0x10), exclamation))
def module_icon(colour):
    # The start-up logo's add-on module icons: a rounded tile on magenta,
    # the colour that the logo lets show through.
    def pixel(x, y):
        inside = math.hypot(max(abs(x - 15.5) - 10, 0), max(abs(y - 11.5) - 6, 0)) <= 4
        return colour + (255,) if inside else (255, 0, 255, 255)
    return pixel


# Module icons of the start-up logo: CxF 2500, Veranto 2501, Veranto Polytint 2502.
write_png("module-cxf.png", 32, 24, module_icon((0xE0, 0x60, 0x30)))
write_png("module-veranto.png", 32, 24, module_icon((0x30, 0xA0, 0x60)))
write_png("module-polytint.png", 32, 24, module_icon((0x40, 0x70, 0xD0)))
