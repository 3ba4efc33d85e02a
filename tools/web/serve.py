#!/usr/bin/python3
"""Serves the browser build (build/web) with the compressed copies the packager made.

Brotli where the browser accepts it, else gzip, else the plain file; a text file without a
compressed copy (a reference page served beside the game in the benchmark) is gzipped as it is
sent, as any real web host does, so that both pages travel alike. Every answer is revalidated
(the service worker keeps the offline copy) by its ETag, so an unchanged file costs a 304. Listens on 127.0.0.1 unless told otherwise and
prints the address once it listens. With --cert and --key it serves https, which a phone on the
same network needs for the offline copy and the install.

usage: serve.py [--root DIR] [--bind ADDRESS] [--port N] [--cert FILE --key FILE] [--verbose]
                [--log FILE]   (one line per answer: status, body bytes, path; for benchmarks)
"""

import argparse
import gzip
import http.server
import pathlib
import ssl
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
    ".ico": "image/x-icon",
    ".svg": "image/svg+xml",
    ".webp": "image/webp",
    ".txt": "text/plain; charset=utf-8",
    ".md": "text/plain; charset=utf-8",
}
# Compressed as they are sent when the folder has no compressed copy of them.
COMPRESSIBLE = {".html", ".js", ".css", ".json", ".svg", ".txt", ".md", ".wasm", ".data", ".webmanifest", ".ico"}


class Handler(http.server.BaseHTTPRequestHandler):
    root: pathlib.Path = pathlib.Path(".")
    verbose = False
    log = None
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.verbose:
            sys.stderr.write("web-serve: " + (format % args) + "\n")

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        target = (self.root / path.lstrip("/")).resolve()
        if self.root not in target.parents or not target.is_file():
            return None
        return target

    def answer(self, with_body):
        target = self.resolve()
        if target is None:
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if with_body:
                self.wfile.write(body)
            return
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        chosen, encoding = target, None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            candidate = target.with_name(target.name + suffix)
            if name in accepted and candidate.is_file():
                chosen, encoding = candidate, name
                break
        if encoding is None and "gzip" in accepted and target.suffix in COMPRESSIBLE:
            encoding = "gzip"
        info = chosen.stat()
        tag = f'"{info.st_size:x}-{info.st_mtime_ns:x}-{encoding or "identity"}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.record(304, 0)
            return
        data = chosen.read_bytes()
        if encoding == "gzip" and chosen is target:
            data = gzip.compress(data, compresslevel=6, mtime=0)
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Content-Type", TYPES.get(target.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if with_body:
            self.wfile.write(data)
        self.record(200, len(data) if with_body else 0)

    def record(self, status, body_bytes):
        if self.log:
            with open(self.log, "a", encoding="utf-8") as out:
                out.write(f"{status} {body_bytes} {self.path}\n")

    def do_GET(self):  # noqa: N802 (the base class's name)
        self.answer(True)

    def do_HEAD(self):  # noqa: N802
        self.answer(False)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path("build/web"))
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--log")
    args = parser.parse_args()
    root = args.root.resolve()
    if not (root / "index.html").is_file():
        print(f"web-serve: no build in {root}; run scripts/web-build first", file=sys.stderr)
        return 1
    Handler.root = root
    Handler.verbose = args.verbose
    Handler.log = args.log
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    host = args.bind if args.bind not in ("0.0.0.0", "::") else "<this machine's address>"
    print(f"ZooDrop is served at {scheme}://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
