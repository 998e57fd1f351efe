#!/usr/bin/env python3
"""Compares two screenshots pixel for pixel (8-bit RGB or RGBA PNG files, as the game writes).

    bench/png_compare.py BEFORE.png AFTER.png [SIDE_BY_SIDE.png]

Prints how many pixels differ (and how many by more than 32 of 255 in a channel), the largest
difference of a channel and the box around the differing pixels; with a third name it writes before | after | the differences (white where a
pixel differs, the picture darkened elsewhere) side by side, with a 3x enlargement of the box
below when it is small. Exit code 0 when the pictures are equal, 1 when they differ.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG file"
    pos, idat, width = 8, [], 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and interlace == 0, path + ": not 8-bit RGB(A)"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[k:k + 3]) for k in range(0, stride, channels))
        rows[-1] = b"".join(rows[-1])
        prev = line
    return width, height, rows  # rows of RGB bytes


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip())
        return 2
    w, h, a = read_png(sys.argv[1])
    w2, h2, b = read_png(sys.argv[2])
    if (w, h) != (w2, h2):
        print("sizes differ: %dx%d and %dx%d" % (w, h, w2, h2))
        return 1
    differ, largest, box, over32 = 0, 0, [w, h, -1, -1], 0
    mask = []
    for y in range(h):
        ra, rb = a[y], b[y]
        m = bytearray(w)
        if ra != rb:
            for x in range(w):
                d = max(abs(ra[3 * x + k] - rb[3 * x + k]) for k in range(3))
                if d:
                    differ += 1
                    over32 += d > 32
                    largest = max(largest, d)
                    m[x] = 1
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
        mask.append(m)
    if differ:
        print("%d of %d pixels differ (%.3f %%), %d of them by more than 32, by at most %d; box %d,%d to %d,%d" %
              (differ, w * h, 100.0 * differ / (w * h), over32, largest, box[0], box[1], box[2], box[3]))
    else:
        print("equal: %dx%d, all %d pixels" % (w, h, w * h))
    if len(sys.argv) > 3:
        out = []
        for y in range(h):
            d = bytearray()
            for x in range(w):
                if mask[y][x]:
                    d += b"\xff\xff\xff"
                else:
                    d += bytes(v // 4 for v in b[y][3 * x:3 * x + 3])
            out.append(a[y] + b"\x40\x40\x40" * 8 + b[y] + b"\x40\x40\x40" * 8 + bytes(d))
        width = 3 * w + 16
        if differ and box[2] - box[0] < w // 3 and box[3] - box[1] < h // 3:
            # The box of the differences, enlarged three times: before | after | differences.
            x0, y0 = max(0, box[0] - 8), max(0, box[1] - 8)
            x1, y1 = min(w, box[2] + 9), min(h, box[3] + 9)
            for y in range(y0, y1):
                line = bytearray()
                for src in (a, b, None):
                    for x in range(x0, x1):
                        if src is None:
                            px = b"\xff\xff\xff" if mask[y][x] else bytes(v // 4 for v in b[y][3 * x:3 * x + 3])
                        else:
                            px = src[y][3 * x:3 * x + 3]
                        line += px * 3
                    line += b"\x40\x40\x40" * 8
                line = bytes(line[:width * 3]).ljust(width * 3, b"\x00")
                out += [line] * 3
        write_png(sys.argv[3], width, len(out), out)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
