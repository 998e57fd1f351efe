#!/usr/bin/env python3
"""Contact sheet of the levels' opening boards.

Runs the headless game once per level (`quorbel --headless --level N --frames F --screenshot`),
then lays the pictures out in a grid with their numbers, so a whole chapter's shapes can be seen
at a glance. Standard library only: the game writes 8-bit RGBA PNGs, read and written here.

    tools/level_sheet.py --levels 1-100 --out /tmp/levels.png [--cols 10] [--size 180x320] [--jobs 8]
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                raise ValueError(path + ": only 8-bit RGB/RGBA, not interlaced")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rgb_rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rgb_rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


# 3 x 5 digits for the level numbers.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
          "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"]


def stamp(canvas, x0, y0, text, size=3):
    for k, ch in enumerate(text):
        bits = DIGITS[int(ch)]
        for j in range(5):
            for i in range(3):
                if bits[j * 3 + i] == "1":
                    for dy in range(size):
                        for dx in range(size):
                            x, y = x0 + k * 4 * size + i * size + dx, y0 + j * size + dy
                            if 0 <= y < len(canvas) and 0 <= x * 3 < len(canvas[y]):
                                canvas[y][x * 3:x * 3 + 3] = b"\xff\xff\xff"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--levels", default="1-100")
    ap.add_argument("--out", default="levels.png")
    ap.add_argument("--cols", type=int, default=10)
    ap.add_argument("--size", default="180x320", help="the simulated screen of each picture")
    ap.add_argument("--scale", type=int, default=1, help="keep one pixel in SCALE each way")
    ap.add_argument("--frames", type=int, default=600, help="frames before the picture (the opening scroll ends)")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "main", "quorbel"))
    args = ap.parse_args()
    first, _, last = args.levels.partition("-")
    levels = list(range(int(first), int(last or first) + 1))
    tmp = tempfile.mkdtemp(prefix="level-sheet-")

    def shoot(level):
        png = os.path.join(tmp, "l%d.png" % level)
        subprocess.run([args.game, "--headless", "--level", str(level), "--frames", str(args.frames), "--size", args.size,
                        "--screenshot", png],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return png

    with ThreadPoolExecutor(args.jobs) as pool:
        pictures = list(pool.map(shoot, levels))
    w, h, _, _ = read_png(pictures[0])
    cw, ch = w // args.scale, h // args.scale
    rows = (len(levels) + args.cols - 1) // args.cols
    canvas = [bytearray(b"\x20\x20\x28" * (cw * args.cols)) for _ in range(ch * rows)]
    for k, (level, png) in enumerate(zip(levels, pictures)):
        pw, ph, channels, pix = read_png(png)
        ox, oy = (k % args.cols) * cw, (k // args.cols) * ch
        for y in range(ch - 1):
            src = pix[min(ph - 1, y * args.scale)]
            dst = canvas[oy + y]
            for x in range(cw - 1):
                s = min(pw - 1, x * args.scale) * channels
                dst[(ox + x) * 3:(ox + x) * 3 + 3] = src[s:s + 3]
        stamp(canvas, ox + 3, oy + ch // 8, str(level), 2)
    write_png(args.out, cw * args.cols, ch * rows, canvas)
    print("%s: %d levels" % (args.out, len(levels)))


if __name__ == "__main__":
    sys.exit(main())
