#!/usr/bin/env python3
"""Serves the browser build the way a real site would (make web-serve; the browser test uses it
too): each file's brotli or gzip copy made by web/pack.py when the browser takes that encoding,
a year's Cache-Control on the content-hashed names (they never change), and no-cache on the
page, its manifest and its service worker, so a new version is seen at the next visit.

    web/serve.py [--dir build-web] [--host 127.0.0.1] [--port 8000]
"""
import argparse
import email.utils
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{10}\.")
TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".pack": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
    ".json": "application/json",
}
LONG = "public, max-age=31536000, immutable"


class PageHandler(http.server.BaseHTTPRequestHandler):
    """GET and HEAD of the files in `directory` (no listing, nothing outside it)."""
    directory = "."
    protocol_version = "HTTP/1.1"
    quiet = False
    refuse = None  # a pattern of names answered 404 (the browser test's missing file)

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def do_HEAD(self):
        self.answer(False)

    def do_GET(self):
        self.answer(True)

    def answer(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path in ("/", ""):
            self.send_response(302)
            self.send_header("Location", "quorbel.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        name = path.lstrip("/")
        if not name or "/" in name or name.startswith(".") or name.endswith((".br", ".gz")):
            return self.missing()
        full = os.path.join(self.directory, name)
        if not os.path.isfile(full) or (self.refuse and re.search(self.refuse, name)):
            return self.missing()
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        encoding = None
        for enc, ext in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(full + ext):
                encoding, full = enc, full + ext
                break
        size = os.path.getsize(full)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        self.send_header("Cache-Control", LONG if HASHED.search(name) else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(full), usegmt=True))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            with open(full, "rb") as f:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    try:
                        self.wfile.write(chunk)
                    except (BrokenPipeError, ConnectionResetError):
                        return

    def missing(self):
        text = b"Not found\n"
        self.send_response(404)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(text)


def make_server(directory, host="127.0.0.1", port=0, quiet=False, refuse=None):
    handler = type("Handler", (PageHandler,), {"directory": os.path.abspath(directory), "quiet": quiet, "refuse": refuse})
    return http.server.ThreadingHTTPServer((host, port), handler)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8000)
    args = ap.parse_args()
    server = make_server(args.dir, args.host, args.port)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
