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


# Control panel, navigation bar and tab bar. Families of four: N normal
# (dark symbol), N + 100 activated (orange), N + 200 disabled (light grey),
# N + 300 pressed (white on dark).
FAMILY = {0: ((0xE4, 0xE4, 0xE4), (0x30, 0x30, 0x30)), 100: ((0xE4, 0xE4, 0xE4), (0xE8, 0x78, 0x10)),
          200: ((0xDC, 0xDC, 0xDC), (0xB0, 0xB0, 0xB0)), 300: ((0x40, 0x40, 0x40), (0xFF, 0xFF, 0xFF))}


def glyph(kind, u, v):
    # u, v run from 0 to 1 over the symbol's square.
    def box(x0, y0, x1, y1):
        return x0 <= u <= x1 and y0 <= v <= y1
    def ring(cx, cy, r0, r1):
        return r0 <= math.hypot(u - cx, v - cy) <= r1
    if kind == "new":
        return box(0.42, 0.15, 0.58, 0.85) or box(0.15, 0.42, 0.85, 0.58)
    if kind == "open":
        return box(0.1, 0.3, 0.9, 0.8) and not box(0.18, 0.45, 0.82, 0.72) or box(0.1, 0.22, 0.45, 0.3)
    if kind == "edit":
        return abs((u - v)) < 0.12 and 0.15 <= u <= 0.85 or box(0.1, 0.85, 0.9, 0.92)
    if kind == "measure":
        return ring(0.5, 0.5, 0.0, 0.18) or ring(0.5, 0.5, 0.3, 0.4)
    if kind == "huerelay":
        return box(0.15, 0.44, 0.6, 0.56) or (0.55 <= u <= 0.85 and abs(v - 0.5) <= (0.85 - u))
    if kind == "delete":
        return abs(u - v) < 0.09 and 0.15 <= u <= 0.85 or abs(u + v - 1) < 0.09 and 0.15 <= u <= 0.85
    if kind == "filter":
        return 0.15 <= v <= 0.55 and abs(u - 0.5) <= 0.4 - 0.6 * (v - 0.15) or box(0.44, 0.55, 0.56, 0.88)
    if kind == "print":
        return box(0.1, 0.38, 0.9, 0.7) or box(0.28, 0.12, 0.72, 0.38) and not box(0.34, 0.18, 0.66, 0.38) \
            or box(0.28, 0.7, 0.72, 0.9)
    if kind == "instrument":
        return box(0.3, 0.1, 0.7, 0.9) and not box(0.38, 0.2, 0.62, 0.5) or ring(0.5, 0.7, 0.0, 0.08)
    if kind == "formulation":
        return box(0.4, 0.1, 0.6, 0.4) or (0.4 <= v <= 0.9 and abs(u - 0.5) <= 0.1 + 0.6 * (v - 0.4))
    if kind == "quick":
        return box(0.1, 0.2, 0.48, 0.8) or box(0.52, 0.2, 0.9, 0.8) and not box(0.6, 0.3, 0.82, 0.7)
    if kind == "jobmode":
        return box(0.1, 0.15, 0.9, 0.3) or box(0.1, 0.45, 0.9, 0.6) or box(0.1, 0.75, 0.9, 0.9)
    if kind == "seriesmode":
        return box(0.1, 0.15, 0.3, 0.9) or box(0.4, 0.15, 0.6, 0.9) or box(0.7, 0.15, 0.9, 0.9)
    if kind == "displays":
        return box(0.1, 0.15, 0.45, 0.45) or box(0.55, 0.15, 0.9, 0.45) or box(0.1, 0.55, 0.45, 0.9) \
            or box(0.55, 0.55, 0.9, 0.9)
    if kind == "presets":
        return box(0.15, 0.1, 0.85, 0.9) and not box(0.25, 0.2, 0.75, 0.8) or box(0.35, 0.35, 0.65, 0.45)
    if kind in ("left", "right"):
        w = u if kind == "right" else 1 - u
        return 0.25 <= w <= 0.75 and abs(v - 0.5) <= (0.75 - w) * 0.9
    if kind in ("first", "last"):
        w = u if kind == "last" else 1 - u
        return 0.2 <= w <= 0.65 and abs(v - 0.5) <= (0.65 - w) * 0.9 or 0.7 <= w <= 0.82 and abs(v - 0.5) <= 0.4
    if kind in ("pageback", "pageforward"):
        w = u if kind == "pageforward" else 1 - u
        return 0.1 <= w <= 0.5 and abs(v - 0.5) <= (0.5 - w) * 0.9 or 0.5 <= w <= 0.9 and abs(v - 0.5) <= (0.9 - w) * 0.9
    if kind == "list":
        return box(0.2, 0.2, 0.8, 0.3) or box(0.2, 0.45, 0.8, 0.55) or box(0.2, 0.7, 0.8, 0.8)
    if kind == "info":
        return ring(0.5, 0.5, 0.36, 0.46) or box(0.45, 0.42, 0.55, 0.75) or box(0.45, 0.25, 0.55, 0.33)
    return False


def button(kind, width, height, family, accent=None):
    face, symbol = FAMILY[family]
    if accent and family == 0:
        symbol = accent
    side = min(width, height) - 4
    x0, y0 = (width - side) / 2, (height - side) / 2
    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return (0x90, 0x90, 0x90, 255)
        if glyph(kind, (x - x0) / side, (y - y0) / side):
            return symbol + (255,)
        return face + (255,)
    return pixel


def family(base, kind, width, height, accent=None):
    for offset in FAMILY:
        name = "bar-%d.png" % (base + offset)
        write_png(name, width, height, button(kind, width, height, offset, accent))


# Control panel buttons, 68 x 68.
for base, kind, accent in [(1028, "new", None), (1029, "open", None), (1027, "edit", None), (1009, "measure", None),
                           (1011, "huerelay", None), (1021, "delete", None), (1018, "filter", None),
                           (1038, "print", None), (1010, "instrument", (0xA0, 0x20, 0x20)),
                           (1040, "instrument", (0x1E, 0x8C, 0x3C)), (1031, "formulation", None),
                           (1030, "quick", None)]:
    family(base, kind, 68, 68, accent)
# Navigation bar: mode buttons 48 x 20, moves 32 x 20, info buttons 20 x 20.
for base, kind in [(1047, "jobmode"), (1048, "seriesmode"), (1049, "displays"), (1060, "presets")]:
    family(base, kind, 48, 20)
for base, kind in [(1032, "first"), (1033, "pageback"), (1034, "left"), (1037, "right"), (1036, "pageforward"),
                   (1035, "last")]:
    family(base, kind, 32, 20)
for offset, number in zip(FAMILY, (2801, 2901, 3101, 3001)):
    name = "bar-%d.png" % number
    write_png(name, 20, 20, button("info", 20, 20, offset))
# Tab bar navigation buttons, 22 x 22, and the spacer 2029.
for base, kind in [(1044, "left"), (1046, "list"), (1045, "right")]:
    family(base, kind, 22, 22)
write_png("tab-spacer.png", 22, 22, lambda x, y: (0xC8, 0xC8, 0xC8, 255))
# Tab backgrounds, 195 x 24: 1143 light gradient, 1043 flat grey with a dark rim.
write_png("tab-normal.png", 195, 24,
          lambda x, y: (0x70, 0x70, 0x70, 255) if x in (0, 194) or y == 0 else
          (0xF4 - 2 * y, 0xF4 - 2 * y, 0xF4 - 2 * y, 255))
write_png("tab-front.png", 195, 24,
          lambda x, y: (0x30, 0x30, 0x30, 255) if x in (0, 1, 193, 194) or y in (0, 1) else (0xB4, 0xB4, 0xB4, 255))


def display_icon(kind):
    # 30 x 16 on light grey: bars, a rising line, a cross-hair, a grid, a curve.
    def pixel(x, y):
        ink = (0x20, 0x40, 0x90, 255)
        if kind == "bars" and y >= 14 - (x // 6 % 3 + 1) * 4 and x % 6 < 4:
            return ink
        if kind == "trend" and abs(y - (14 - x * 0.4)) < 1.0:
            return ink
        if kind == "plot" and (x == 15 or y == 8 or math.hypot(x - 21, y - 5) < 2.0):
            return ink
        if kind == "table" and (x % 7 == 1 or y % 5 == 0):
            return ink
        if kind == "curve" and abs(y - (8 - 6 * math.sin(x / 30 * math.pi * 2))) < 1.0:
            return ink
        return (0xD8, 0xD8, 0xD8, 255)
    return pixel


for number, kind in [(2028, "bars"), (2026, "trend"), (2025, "plot"), (2027, "table"), (2024, "curve")]:
    write_png("tab-icon-%d.png" % number, 30, 16, display_icon(kind))
# The program logo at the panel's right end, 221 x 105.
write_png("panel-logo.png", 221, 105, colour_wheel(221, 105, (0xC8, 0xC8, 0xC8, 255)))


def customer_icon(x, y):
    # A head and shoulders, 16 x 16.
    ink = (0x30, 0x50, 0x90, 255)
    if math.hypot(x - 7.5, y - 4.5) <= 3.2:
        return ink
    if y >= 9 and math.hypot(x - 7.5, y - 15.5) <= 6.5:
        return ink
    return (0, 0, 0, 0)


def transfer(into, grey):
    # The instrument at the right, an arrow pointing into it or out of it; 49 x 30.
    ink = (0x80, 0x80, 0x80, 255) if grey else (0x20, 0x40, 0x90, 255)
    body = (0xA8, 0xA8, 0xA8, 255) if grey else (0x50, 0x50, 0x50, 255)
    def pixel(x, y):
        if x in (0, 48) or y in (0, 29):
            return (0x90, 0x90, 0x90, 255)
        if 31 <= x <= 43 and 5 <= y <= 24:
            return (0xE0, 0xE0, 0xE0, 255) if 34 <= x <= 40 and 8 <= y <= 13 else body
        tip = 28 if into else 3
        if abs(y - 14.5) <= 1.5 and 3 <= x <= 28:
            return ink
        # The head: its point at the tip, 8 pixels long.
        if abs(x - tip) <= 8 and (x <= tip if into else x >= tip) and abs(y - 14.5) <= abs(x - tip) * 0.8:
            return ink
        return (0xEC, 0xEC, 0xEC, 255)
    return pixel


def options(x, y):
    # A toothed wheel on the card index's button face; 49 x 30.
    if x in (0, 48) or y in (0, 29):
        return (0x90, 0x90, 0x90, 255)
    dx, dy = x - 24, y - 14.5
    r = math.hypot(dx, dy)
    teeth = math.cos(8 * math.atan2(dy, dx)) > 0.2
    if r <= 3.5:
        return (0xEC, 0xEC, 0xEC, 255)
    if r <= 8.5 or (teeth and r <= 11.5):
        return (0x50, 0x50, 0x50, 255)
    return (0xEC, 0xEC, 0xEC, 255)


write_png("options-1013.png", 49, 30, options)
write_png("customer-icon.png", 16, 16, customer_icon)
for number, into, grey in [(1025, True, False), (1026, False, False), (1225, True, True), (1226, False, True)]:
    write_png("transfer-%d.png" % number, 49, 30, transfer(into, grey))


# The reference buttons of the series and standard editors, 32 x 32: the
# standards card index and colour library (2376, disabled 2140), a CxF file
# (2230, 2231), the average of the samples (1023, 1123), the tolerance from
# the samples (1022, 1122) and the scanning-table position (1024).
for number, kind, offset in [(2376, "list", 0), (2140, "list", 200), (2230, "open", 0), (2231, "open", 200),
                             (1023, "seriesmode", 0), (1123, "seriesmode", 200), (1022, "measure", 0),
                             (1122, "measure", 200), (1024, "displays", 0)]:
    write_png("editor-%d.png" % number, 32, 32, button(kind, 32, 32, offset))
