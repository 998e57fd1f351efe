#!/usr/bin/python3
"""Packs the browser build into a page served like a site: content-hashed files, each with a
brotli and a gzip copy beside it, a web app manifest, icons and a service worker.

    web/pack.py --link DIR --resources DIR --icons DIR --out DIR [--densities 1,1.5,2]

--link holds what emscripten linked (quorbel.html, quorbel.js, quorbel.wasm); --resources the
native build's content tree; --icons the icons the content tool drew. What the page fetches:

- quorbel.<hash>.js and quorbel.<hash>.wasm, the program;
- common.<hash>.pack: the text content, the sounds (as Ogg Vorbis: SDL_mixer reads the format by
  its content, so every sound keeps its name) and the two fonts, cut to the characters the game
  can draw;
- for each picture set, start-<set>.<hash>.pack: the set's pictures a player meets first
  (web/start-pictures.txt) and pictures.txt, the design size of every picture (the 1x files are
  not sent to a denser screen); then more-<set>-N.<hash>.pack, the rest of the set, fetched in the
  background after the start screen. The page picks the set the game will pick.

Pictures are made lighter where it does not show: every PNG is compressed again at zlib's best
level (lossless), and a large opaque picture (the backgrounds) becomes a JPEG at quality 90. The
results are kept in a cache folder (--cache, by the source's hash), so a second run is quick.
A pack is "QPK1", a 4-byte little-endian length, a JSON list of [path, bytes], then the files.
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import brotli
from fontTools import subset as ftsubset
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FONTS = ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
SET_FOLDERS = {"1": "", "1.5": "density/1.5x", "2": "density/2x", "3": "density/3x"}
PART_BYTES = 700 * 1000          # a background part: a few seconds on a slow phone network
JPEG_FROM_BYTES = 200 * 1000     # an opaque PNG this large is stored as JPEG
JPEG_QUALITY = 90
HASHED = re.compile(r"\.[0-9a-f]{10}\.")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:10]


def hashed_name(stem, ext, data):
    return "%s.%s.%s" % (stem, digest(data), ext)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


# --- lighter content ---

def lighter_picture(data):
    """The picture's bytes as sent: PNG again at the best level, or JPEG when large and opaque."""
    im = Image.open(io.BytesIO(data))
    im.load()
    out = io.BytesIO()
    opaque = im.mode == "RGB" or (im.mode == "RGBA" and im.getchannel("A").getextrema()[0] == 255)
    if opaque and len(data) >= JPEG_FROM_BYTES:
        im.convert("RGB").save(out, "JPEG", quality=JPEG_QUALITY, optimize=True)
    else:
        im.save(out, "PNG", optimize=True)
    light = out.getvalue()
    return light if len(light) < len(data) else data


def lighter_sound(data):
    """A WAV stream as Ogg Vorbis (oggenc, quality 4: transparent for these synthesized sounds)."""
    if data[:4] != b"RIFF":
        return data
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.ogg")
        with open(src, "wb") as f:
            f.write(data)
        subprocess.run(["oggenc", "-Q", "-q", "4", "-o", dst, src], check=True)
        with open(dst, "rb") as f:
            ogg = f.read()
    return ogg if len(ogg) < len(data) else data


def drawn_characters():
    """Every character the game can draw: printable ASCII and Latin-1, and any other character
    found in the game's sources and text content (labels, catalogues, tutorial pages)."""
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {0x2014, 0x2026, 0x2190, 0x2192}
    for top in ("Classes", "engine", "Resources"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if not name.endswith((".cpp", ".h", ".json", ".csv", ".ExportJson", ".plist")):
                    continue
                with open(os.path.join(dirpath, name), "rb") as f:
                    text = f.read().decode("utf-8", "replace")
                chars.update(ord(c) for c in text if ord(c) > 0x7E and c != "\ufffd")
    return sorted(chars)


def lighter_font(path, chars):
    options = ftsubset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    font = ftsubset.load_font(path, options)
    sub = ftsubset.Subsetter(options)
    sub.populate(unicodes=chars)
    sub.subset(font)
    out = io.BytesIO()
    ftsubset.save_font(font, out, options)
    return out.getvalue()


def cached(cache, kind, data, make):
    key = os.path.join(cache, "%s-%s" % (kind, hashlib.sha256(data).hexdigest()[:24]))
    if os.path.exists(key):
        with open(key, "rb") as f:
            return f.read()
    result = make(data)
    with open(key + ".tmp", "wb") as f:
        f.write(result)
    os.replace(key + ".tmp", key)
    return result


def picture_job(args):
    cache, data = args
    return cached(cache, "pic", data, lighter_picture)


def sound_job(args):
    cache, data = args
    return cached(cache, "ogg", data, lighter_sound)


# --- packs ---

def pack(files):
    """files: [(path, bytes)] -> the pack's bytes."""
    index = json.dumps([[p, len(b)] for p, b in files], separators=(",", ":")).encode()
    return b"QPK1" + struct.pack("<I", len(index)) + index + b"".join(b for _, b in files)


def chunks(items, limit):
    part, size = [], 0
    for item in items:
        if part and size + len(item[1]) > limit:
            yield part
            part, size = [], 0
        part.append(item)
        size += len(item[1])
    if part:
        yield part


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--link", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--icons", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--densities", default="1,1.5,2")
    ap.add_argument("--start", default=os.path.join(HERE, "start-pictures.txt"))
    ap.add_argument("--cache", default=None)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()

    res = os.path.abspath(args.resources)
    out = os.path.abspath(args.out)
    cache = os.path.abspath(args.cache or os.path.join(out, "pack-cache"))
    os.makedirs(out, exist_ok=True)
    os.makedirs(cache, exist_ok=True)
    densities = [d.strip() for d in args.densities.split(",") if d.strip()]
    for d in densities:
        if d not in SET_FOLDERS:
            sys.exit("web/pack.py: no picture set of density %s" % d)
    with open(args.start) as f:
        start = {line.strip() for line in f if line.strip() and not line.startswith("#")}

    # The 1x tree: pictures by name, everything else (text content, sounds) once for all sets.
    pictures, others = [], []
    for dirpath, dirnames, names in os.walk(res):
        rel_dir = os.path.relpath(dirpath, res)
        if rel_dir == "density" or rel_dir.startswith("density" + os.sep):
            dirnames[:] = []
            continue
        for name in names:
            rel = os.path.normpath(os.path.join(rel_dir, name)).replace(os.sep, "/")
            if rel == "README.md":
                continue
            (pictures if name.endswith((".png", ".jpg")) else others).append(rel)
    pictures.sort()
    others.sort()

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    sizes = {}
    for name in pictures:
        size = png_size(read(os.path.join(res, name)))
        if not size:
            sys.exit("web/pack.py: %s is no PNG" % name)
        sizes[name] = size

    report = {"files": {}}
    pool = concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs)

    # Common: text, sounds, fonts.
    raw_common = [(n, read(os.path.join(res, n))) for n in others]
    sound_names = [n for n, b in raw_common if b[:4] == b"RIFF"]
    light_sounds = dict(zip(sound_names, pool.map(sound_job, [(cache, dict(raw_common)[n]) for n in sound_names])))
    chars = drawn_characters()
    common = [("/Resources/" + n, light_sounds.get(n, b)) for n, b in raw_common]
    for font in FONTS:
        common.append((font, cached(cache, "font-%d" % len(chars), read(font), lambda d, p=font: lighter_font(p, chars))))
    report["sounds"] = [sum(len(b) for n, b in raw_common if n in light_sounds), sum(len(b) for b in light_sounds.values())]
    report["fonts"] = [sum(os.path.getsize(f) for f in FONTS), sum(len(b) for p, b in common if p in FONTS)]

    files = {}  # served name -> bytes

    def add(stem, ext, data):
        name = hashed_name(stem, ext, data)
        files[name] = data
        return {"url": name, "size": len(data)}

    manifest_files = {"common": add("common", "pack", pack(common)), "sets": {}}

    for d in densities:
        folder = SET_FOLDERS[d]
        tag = d + "x"
        srcs = [os.path.join(res, folder, n) if folder else os.path.join(res, n) for n in pictures]
        raw = [read(p) for p in srcs]
        light = list(pool.map(picture_job, [(cache, b) for b in raw], chunksize=4))
        report.setdefault("pictures", {})[tag] = [sum(len(b) for b in raw), sum(len(b) for b in light)]
        prefix = "/Resources/" + (folder + "/" if folder else "")
        index = "sets %s\n" % d + "".join("%d %d %s\n" % (sizes[n][0], sizes[n][1], n) for n in pictures)
        first = [("/Resources/pictures.txt", index.encode())]
        rest = []
        for n, b in zip(pictures, light):
            (first if n in start else rest).append((prefix + n, b))
        entry = {"start": add("start-" + tag, "pack", pack(first)), "more": []}
        for i, part in enumerate(chunks(rest, PART_BYTES), 1):
            entry["more"].append(add("more-%s-%d" % (tag, i), "pack", pack(part)))
        manifest_files["sets"][d] = entry
    pool.shutdown()

    link = os.path.abspath(args.link)
    js = read(os.path.join(link, "quorbel.js"))
    wasm = read(os.path.join(link, "quorbel.wasm"))
    manifest_files["js"] = add("quorbel", "js", js)
    manifest_files["wasm"] = add("quorbel", "wasm", wasm)
    icons = {}
    for px in (192, 512):
        icons[px] = add("icon-%d" % px, "png", read(os.path.join(args.icons, "%dx%d" % (px, px), "apps", "org.quorbel.Quorbel.png")))

    web_manifest = {
        "name": "Quorbel", "short_name": "Quorbel", "description": "A bubble shooter for your phone",
        "start_url": "quorbel.html", "scope": "./", "display": "fullscreen", "orientation": "portrait",
        "background_color": "#10132a", "theme_color": "#10132a",
        "icons": [{"src": icons[px]["url"], "sizes": "%dx%d" % (px, px), "type": "image/png", "purpose": "any"}
                  for px in (192, 512)],
    }
    files["quorbel.webmanifest"] = json.dumps(web_manifest, indent=1).encode()

    # The version names this build: every hashed name and the page's own text.
    version = digest("".join(sorted(files)).encode() + js)
    manifest_files["version"] = version
    html = read(os.path.join(link, "quorbel.html")).decode()
    if "/*QUORBEL_FILES*/null" not in html or 'src="quorbel.js"' not in html:
        sys.exit("web/pack.py: %s/quorbel.html lacks the files placeholder or the script tag" % link)
    html = html.replace("/*QUORBEL_FILES*/null", json.dumps(manifest_files, separators=(",", ":")))
    html = html.replace('src="quorbel.js"', 'src="%s"' % manifest_files["js"]["url"])
    head = ('<link rel="manifest" href="quorbel.webmanifest">\n'
            '<link rel="icon" type="image/png" sizes="192x192" href="%s">\n'
            '<link rel="apple-touch-icon" href="%s">\n'
            '<link rel="preload" href="%s" as="fetch" crossorigin>\n'
            '<link rel="preload" href="%s" as="fetch" crossorigin>\n'
            '<link rel="preload" href="%s" as="script">\n') % (
        icons[192]["url"], icons[192]["url"], manifest_files["wasm"]["url"], manifest_files["common"]["url"],
        manifest_files["js"]["url"])
    html = html.replace("</head>", head + "</head>", 1)
    files["quorbel.html"] = html.encode()
    # The service worker keeps the page and its program, and every pack the page fetched.
    core = ["quorbel.html", "quorbel.webmanifest", manifest_files["js"]["url"], manifest_files["wasm"]["url"],
            manifest_files["common"]["url"], icons[192]["url"], icons[512]["url"]]
    sw = read(os.path.join(HERE, "sw.js")).decode()
    sw = sw.replace("/*VERSION*/''", json.dumps(version)).replace("/*CORE*/[]", json.dumps(core))
    files["sw.js"] = sw.encode()

    # Written out with their compressed copies; what an earlier build left goes.
    keep = set()
    compress_pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)

    def write(name):
        data = files[name]
        path = os.path.join(out, name)
        br_path, gz_path = path + ".br", path + ".gz"
        fresh = os.path.exists(path) and read(path) == data and os.path.exists(br_path) and os.path.exists(gz_path)
        if not fresh:
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
            with open(br_path, "wb") as f:
                f.write(brotli.compress(data, quality=11 if len(data) < 8 << 20 else 9))
            with open(gz_path, "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
        return name, len(data), os.path.getsize(br_path), os.path.getsize(gz_path)

    for name, raw_size, br_size, gz_size in compress_pool.map(write, sorted(files)):
        keep.update({name, name + ".br", name + ".gz"})
        report["files"][name] = {"raw": raw_size, "br": br_size, "gz": gz_size}
    for name in os.listdir(out):
        if (HASHED.search(name) or name in ("quorbel.data",)) and name not in keep and os.path.isfile(os.path.join(out, name)):
            os.remove(os.path.join(out, name))
    with open(os.path.join(out, "sizes.json"), "w") as f:
        json.dump(report, f, indent=1)

    def mb(n):
        return "%.2f MB" % (n / 1e6)
    print("web/pack.py: version %s in %s" % (version, out))
    for d in densities:
        e = manifest_files["sets"][d]
        names = [manifest_files["js"]["url"], manifest_files["wasm"]["url"], manifest_files["common"]["url"], e["start"]["url"]]
        first = sum(report["files"][n]["br"] for n in names) + report["files"]["quorbel.html"]["br"]
        later = sum(report["files"][m["url"]]["br"] for m in e["more"])
        print("  %sx screens: %s (brotli) before the start screen, %s in %d parts after it" % (d, mb(first), mb(later), len(e["more"])))


if __name__ == "__main__":
    main()
