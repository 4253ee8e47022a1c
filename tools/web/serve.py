#!/usr/bin/env python3
"""Serves the browser site (tools/web/build.sh writes build-web/site) as a web server should:

    python3 tools/web/serve.py [--port 8000] [--bind 127.0.0.1] [SITE_DIR]

- a file that has a .br (or .gz) beside it is sent as that, with Content-Encoding, when the
  browser accepts it, and with Vary: Accept-Encoding;
- files whose names carry a content hash may be kept for a year unchanged (immutable); the
  page, the service worker and anything else are checked again at every start (no-cache);
- types the browser insists on: application/wasm (streamed compilation), the manifest's own.
"""

import argparse
import http.server
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".ico": "image/x-icon", ".json": "application/json"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


class SiteHandler(http.server.BaseHTTPRequestHandler):
    site = None

    def do_HEAD(self):
        self.send(body=False)

    def do_GET(self):
        self.send(body=True)

    def send(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if path in ("", "/") else path.lstrip("/")
        file = (self.site / name).resolve()
        if self.site not in file.parents or not file.is_file() or file.suffix in (".br", ".gz"):
            self.send_error(404)
            return
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = file, None
        for coding, suffix in ENCODINGS:
            candidate = file.with_name(file.name + suffix)
            if coding in accepted and candidate.is_file():
                sent, encoding = candidate, coding
                break
        data = sent.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if file.with_name(file.name + ".gz").is_file():
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control",
                         "public, max-age=31536000, immutable" if HASHED.search(file.name) else "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), format % args))


def main(argv):
    parser = argparse.ArgumentParser(description="Serves the browser site with compression and cache headers.")
    parser.add_argument("site", nargs="?", default=str(ROOT / "build-web" / "site"))
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args(argv)
    SiteHandler.site = Path(args.site).resolve()
    if not (SiteHandler.site / "index.html").is_file():
        raise SystemExit("no site in %s: run tools/web/build.sh first" % SiteHandler.site)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), SiteHandler)
    print("serving %s on http://%s:%d/" % (SiteHandler.site, args.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main(sys.argv[1:])
