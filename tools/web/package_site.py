#!/usr/bin/env python3
"""Turns the browser build into a folder a web server can serve as it is.

    python3 tools/web/package_site.py BUILD_DIR ICON_DIR SITE_DIR

BUILD_DIR holds what emscripten wrote (index.html, cargotown.js, .wasm, .data) and the service
worker's source; ICON_DIR the icons of tools/icons. SITE_DIR is written afresh:

- every file but index.html and sw.js carries a hash of its content in its name, so that a
  server may let browsers keep it for ever, and a new build never mixes with an old one;
- index.html names the hashed files (the script, the manifest, the icons, and the files the
  script fetches, through Module.locateFile);
- sw.js caches exactly this build's files under a version made of their hashes;
- each file over a kilobyte (but the images, compressed already) is also there as .br and .gz, for servers that send files
  compressed as they lie (tools/web/serve.py does).

It prints each file's size as sent with brotli. Only the standard library is used, and the
`brotli` and `gzip` commands.
"""

import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

NAME = "Cargo Town"
SHORT_NAME = "Cargo Town"
THEME = "#7ec4ec"  # the icon's sky
BACKGROUND = "#c8e8f8"  # the loading screen's sky, below
COMPRESS_ABOVE = 1024
# What the loader's progress counts: the files fetched before the first frame.
BUNDLE = ["cargotown.js", "cargotown.wasm", "cargotown.data"]
ICONS = ["icon-192.png", "icon-512.png", "maskable-192.png", "maskable-512.png", "apple-touch-icon.png",
         "favicon.ico"]


def hashed(site, source, name=None):
    """Copies `source` into the site under its name with a content hash; returns the new name."""
    data = source.read_bytes()
    stem, dot, ext = (name or source.name).partition(".")
    out = "%s.%s.%s" % (stem, hashlib.sha256(data).hexdigest()[:12], ext)
    (site / out).write_bytes(data)
    return out


def manifest(icons):
    entries = []
    for size in (192, 512):
        entries.append({"src": icons["icon-%d.png" % size], "sizes": "%dx%d" % (size, size), "type": "image/png",
                        "purpose": "any"})
        entries.append({"src": icons["maskable-%d.png" % size], "sizes": "%dx%d" % (size, size),
                        "type": "image/png", "purpose": "maskable"})
    return {
        "name": NAME,
        "short_name": SHORT_NAME,
        "description": "Factories fill trucks, trucks deliver, the town grows.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": entries,
    }


def compress(site):
    for path in sorted(site.iterdir()):
        if path.suffix in (".br", ".gz", ".png", ".ico") or path.stat().st_size <= COMPRESS_ABOVE:
            continue
        subprocess.run(["brotli", "-q", "11", "-f", "-k", "-o", str(path) + ".br", str(path)], check=True)
        with open(str(path) + ".gz", "wb") as out:
            subprocess.run(["gzip", "-9", "-n", "-c", str(path)], check=True, stdout=out)


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    build, icon_dir, site = (Path(a) for a in argv)
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)

    files = {name: hashed(site, build / name) for name in BUNDLE}
    icons = {name: hashed(site, icon_dir / name) for name in ICONS}
    man = site / "manifest.tmp"
    man.write_text(json.dumps(manifest(icons), indent=2) + "\n")
    manifest_name = hashed(site, man, "manifest.webmanifest")
    man.unlink()

    sizes = {name: (build / name).stat().st_size for name in BUNDLE}
    page = (build / "index.html").read_text()
    # The page names the plain files; each becomes its hashed copy.
    for plain, out in [("manifest.webmanifest", manifest_name)] + list(icons.items()) + list(files.items()):
        page = page.replace('"%s"' % plain, '"%s"' % out)
    page = page.replace("var cargotownFiles = {};", "var cargotownFiles = %s;" % json.dumps(
        {name: {"url": files[name], "bytes": sizes[name]} for name in BUNDLE}))
    (site / "index.html").write_text(page)
    # Where browsers look for it unasked.
    shutil.copyfile(icon_dir / "favicon.ico", site / "favicon.ico")

    cached = ["index.html", manifest_name] + sorted(icons.values()) + [files[n] for n in BUNDLE]
    version = hashlib.sha256((page + "".join(cached)).encode()).hexdigest()[:12]
    worker = (build / "sw.js").read_text()
    worker = worker.replace("const VERSION = 'unpackaged';", "const VERSION = '%s';" % version)
    worker = worker.replace("const FILES = [];", "const FILES = %s;" % json.dumps(cached))
    (site / "sw.js").write_text(worker)

    compress(site)
    total = 0
    for name in ["index.html"] + [files[n] for n in BUNDLE]:
        path = site / name
        sent = Path(str(path) + ".br") if Path(str(path) + ".br").exists() else path
        total += sent.stat().st_size
        print("site: %-34s %9d bytes, %8d brotli" % (name, path.stat().st_size, sent.stat().st_size),
              file=sys.stderr)
    print("site: the first visit sends %d bytes with brotli (%.2f MB), version %s" % (
        total, total / 1048576, version), file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
