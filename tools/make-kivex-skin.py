#!/usr/bin/env python3
"""Writes the driver's 18 skin bitmaps as 24-bit PNG files; magenta is transparent."""
import struct
import sys
import zlib
from pathlib import Path

MAGENTA = (255, 0, 255)


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                           + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rounded(width, height, radius, top, bottom, edge, inset=0):
    """A vertical gradient in a rounded rectangle with a one-pixel edge; magenta outside."""
    def pixel(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > radius - inset + 0.5 and (x < radius or x >= width - radius) and (y < radius or y >= height - radius):
            return MAGENTA
        if x == 0 or y == 0 or x == width - 1 or y == height - 1 or d > radius - inset - 0.5:
            return edge
        return mix(top, bottom, y / max(1, height - 1))
    return pixel


def frame(width, height, caption):
    """Dialog frames: a blue caption band in the top third, a 4-pixel border, a transparent inside."""
    third = height // 3
    def pixel(x, y):
        if x == 0 or y == 0 or x == width - 1 or y == height - 1:
            return (20, 40, 70)
        if caption and y < third:
            return mix((47, 94, 141), (30, 62, 100), y / third)
        if x < 4 or x >= width - 4 or y >= height - 4:
            return (58, 96, 136)
        return MAGENTA
    return pixel


def check(size, on, radio):
    def pixel(x, y):
        c = (size - 1) / 2
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if radio and d > c + 0.5:
            return MAGENTA
        edge = (d > c - 0.7) if radio else (x in (0, size - 1) or y in (0, size - 1))
        if edge:
            return (40, 70, 110)
        if on and ((radio and d < c - 3) or (not radio and abs(x - y) <= 1 and 3 <= x <= size - 4)
                   or (not radio and abs(x + y - (size - 1)) <= 1 and 3 <= x <= size - 4)):
            return (47, 94, 141)
        return (250, 250, 250)
    return pixel


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    png(out / "border-caption.png", 81, 81, frame(81, 81, True))
    png(out / "border-plain.png", 12, 12, frame(12, 12, False))
    png(out / "dialog-background.png", 889, 385,
        lambda x, y: mix((232, 237, 243), (214, 222, 232), y / 384) if (x + y) % 7 else (224, 230, 238))
    png(out / "window-background.png", 30, 20, lambda x, y: (255, 255, 255) if y % 20 else (246, 248, 250))
    buttons = {
        "button-up": ((92, 140, 190), (47, 94, 141), (20, 50, 85)),
        "button-down": ((36, 74, 114), (60, 110, 160), (15, 35, 60)),
        "button-hover": ((130, 180, 225), (70, 125, 180), (20, 50, 85)),
        "button-focus": ((92, 140, 190), (47, 94, 141), (240, 200, 60)),
        "button-disabled": ((190, 195, 200), (160, 165, 172), (120, 125, 130)),
    }
    for name, (top, bottom, edge) in buttons.items():
        png(out / f"{name}.png", 30, 30, rounded(30, 30, 6, top, bottom, edge))
    png(out / "check-on.png", 13, 13, check(13, True, False))
    png(out / "check-off.png", 13, 13, check(13, False, False))
    png(out / "radio-on.png", 14, 14, check(14, True, True))
    png(out / "radio-off.png", 14, 14, check(14, False, True))
    combos = {"combo-up": (250, 250, 250), "combo-down": (220, 230, 242), "combo-disabled": (200, 200, 200)}
    for name, face in combos.items():
        png(out / f"{name}.png", 57, 21,
            lambda x, y, face=face: (40, 70, 110) if x in (0, 56) or y in (0, 20) else
            ((47, 94, 141) if x >= 38 else face))
    png(out / "pb-background.png", 30, 18, rounded(30, 18, 4, (225, 230, 236), (245, 247, 250), (110, 120, 135)))
    png(out / "progress.png", 12, 18, rounded(12, 18, 3, (120, 200, 110), (40, 140, 50), (25, 90, 30)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "driver/ui/skin")
