#!/usr/bin/env python3
"""measure-contrast.py SHOT.png NAME=X,Y,W,H ...

For each box of a screenshot (pixels from the top-left), the contrast ratio (WCAG relative
luminance) of the figure drawn in it against what is behind it: the figure is the box's
brightest 1 % of pixels (the glyphs' cores), the background its median. Prints one line per box; exits 1 when a box
is below 4.5:1. Needs only the Python standard library.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB/RGBA PNGs")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def luminance(r, g, b):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    width, height, ch, rows = read_png(sys.argv[1])
    worst = None
    for arg in sys.argv[2:]:
        name, box = arg.split("=")
        x, y, w, h = (int(v) for v in box.split(","))
        lums = []
        for yy in range(max(0, y), min(height, y + h)):
            row = rows[yy]
            for xx in range(max(0, x), min(width, x + w)):
                p = xx * ch
                lums.append(luminance(row[p], row[p + 1], row[p + 2]))
        lums.sort()
        figure = lums[int(len(lums) * 0.99)]
        back = lums[len(lums) // 2]
        ratio = (max(figure, back) + 0.05) / (min(figure, back) + 0.05)
        print(f"{name}: {ratio:.1f}:1 (figure {figure:.3f}, background {back:.3f})")
        worst = ratio if worst is None else min(worst, ratio)
    sys.exit(0 if worst >= 4.5 else 1)


if __name__ == "__main__":
    main()
