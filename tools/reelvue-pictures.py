#!/usr/bin/env python3
"""Draws the video player's frame picture and its button pictures as 256-colour PNG files.

Run once after changing a drawing; the PNG files are committed and built into the player
as Qt resources:  python3 tools/reelvue-pictures.py src/player/pictures
"""
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixels, palette):
    """pixels: rows of palette indices; palette: up to 256 (r, g, b) tuples."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


class Canvas:
    """A picture drawn in palette colours; colours are added to the palette as first used."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.palette = []
        self.pixels = [[self.colour(background)] * width for _ in range(height)]

    def colour(self, rgb):
        if rgb not in self.palette:
            if len(self.palette) == 256:
                raise ValueError("more than 256 colours")
            self.palette.append(rgb)
        return self.palette.index(rgb)

    def point(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = self.colour(rgb)

    def fill(self, x, y, w, h, rgb):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.point(xx, yy, rgb)

    def bevel(self, x, y, w, h, light, dark, width=1):
        """A raised edge (light top-left); swap the colours for a sunken one."""
        for i in range(width):
            self.fill(x + i, y + i, w - 2 * i, 1, light)
            self.fill(x + i, y + i, 1, h - 2 * i, light)
            self.fill(x + i, y + h - 1 - i, w - 2 * i, 1, dark)
            self.fill(x + w - 1 - i, y + i, 1, h - 2 * i, dark)

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels, self.palette)


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


FACE = (212, 208, 200)
WHITE = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
STEEL_TOP = (74, 96, 138)
STEEL_BOTTOM = (26, 36, 64)


def frame(path):
    """272 x 224: a steel-blue frame, a sunken well for the 260 x 195 panel at (6, 6) and a
    control strip below it with sunken seats for the three buttons."""
    c = Canvas(272, 224, FACE)
    for y in range(224):
        c.fill(0, y, 272, 1, blend(STEEL_TOP, STEEL_BOTTOM, y / 223))
    c.bevel(0, 0, 272, 224, (150, 170, 210), (10, 14, 28), 2)
    c.bevel(5, 5, 262, 197, DARK, (170, 185, 215))          # the panel's well
    c.fill(6, 203, 260, 19, (40, 52, 86))                    # control strip
    for x in (6, 24, 42):                                    # seats of Stop, Pause, Play
        c.bevel(x - 1, 203, 19, 19, DARK, (120, 140, 180))
    # Film perforations along the rest of the strip.
    for x in range(70, 262, 8):
        c.fill(x, 207, 4, 3, (190, 200, 225))
        c.fill(x, 215, 4, 3, (190, 200, 225))
    c.save(path)


def button(path, symbol, lit):
    """16 x 16: a raised grey face with a dark symbol, or a sunken dark face with a glowing
    green symbol when lit."""
    face = (36, 44, 60) if lit else FACE
    ink = (96, 255, 120) if lit else (24, 24, 24)
    glow = (30, 110, 50)
    c = Canvas(16, 16, face)
    if lit:
        c.bevel(0, 0, 16, 16, DARK, WHITE)
    else:
        c.bevel(0, 0, 16, 16, WHITE, DARK)
        c.bevel(1, 1, 14, 14, (236, 234, 230), SHADOW)
    for x, y in symbol:
        if lit:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if (x + dx, y + dy) not in symbol:
                    c.point(x + dx, y + dy, glow)
    for x, y in symbol:
        c.point(x, y, ink)
    c.save(path)


def stop_symbol():
    return {(x, y) for x in range(5, 11) for y in range(5, 11)}


def pause_symbol():
    return {(x, y) for x in (5, 6, 9, 10) for y in range(4, 12)}


def play_symbol():
    # A triangle pointing right: column x holds the rows within (x - 5) of the middle line.
    return {(x, y) for x in range(5, 12) for y in range(4, 12) if abs(y * 2 - 15) <= 2 * (11 - x) + 1}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "src/player/pictures")
    out.mkdir(parents=True, exist_ok=True)
    frame(out / "frame.png")
    for name, symbol in (("stop", stop_symbol()), ("pause", pause_symbol()), ("play", play_symbol())):
        button(out / f"{name}0.png", symbol, lit=False)
        button(out / f"{name}1.png", symbol, lit=True)


if __name__ == "__main__":
    main()
