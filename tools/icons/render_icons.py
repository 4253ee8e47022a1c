#!/usr/bin/env python3
"""Draws the game's icons from its own models: the office truck with its load, lit like the
town, on the location's sky.

    python3 tools/icons/render_icons.py OUT_DIR [--size N --maskable]...

Without sizes it writes the browser's set into OUT_DIR: icon-192.png, icon-512.png,
maskable-192.png, maskable-512.png, apple-touch-icon.png (180, square) and favicon.ico (16, 32).
`--png NAME SIZE` writes one more plain icon (any size), for other packages of the game.
A plain icon is a rounded tile on a clear background; a maskable one fills its square and keeps
the truck inside the central circle that every launcher's mask leaves whole. Only the standard
library is used, and the output depends only on the models, so a build may run it every time.
"""

import json
import math
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MODELS = ROOT / "content" / "models"

sys.path.insert(0, str(ROOT / "tools" / "models"))
from vectors import cross, dot, sub, unit  # noqa: E402

SKY_TOP = (0x7e, 0xc4, 0xec)
SKY_BOTTOM = (0xc8, 0xe8, 0xf8)
GRASS = (0x7c, 0xc2, 0x5a)
LOAD_TINT = (0xf0, 0x8a, 0x2a)  # the goods' colour on the crates
SUPERSAMPLE = 3


def read_glb(path):
    """The triangles of a glb written by tools/models: [(a, b, c, rgb)] in the model's frame."""
    data = path.read_bytes()
    length, kind = struct.unpack_from("<I4s", data, 12)
    gltf = json.loads(data[20:20 + length])
    offset = 20 + length
    bin_length, _ = struct.unpack_from("<I4s", data, offset)
    blob = data[offset + 8:offset + 8 + bin_length]

    def accessor(index):
        acc = gltf["accessors"][index]
        view = gltf["bufferViews"][acc["bufferView"]]
        start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
        width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[acc["type"]]
        fmt = {5126: "f", 5121: "B", 5123: "H", 5125: "I"}[acc["componentType"]]
        values = struct.unpack_from("<%d%s" % (acc["count"] * width, fmt), blob, start)
        if acc.get("normalized"):
            values = [v / 255.0 for v in values]
        return [tuple(values[i:i + width]) for i in range(0, len(values), width)]

    tris = []
    for mesh in gltf["meshes"]:
        for prim in mesh["primitives"]:
            pos = accessor(prim["attributes"]["POSITION"])
            col = accessor(prim["attributes"]["COLOR_0"])
            idx = [i[0] for i in accessor(prim["indices"])]
            for i in range(0, len(idx), 3):
                a, b, c = (idx[i], idx[i + 1], idx[i + 2])
                rgb = tuple(sum(col[k][j] for k in (a, b, c)) / 3 for j in range(3))
                tris.append((pos[a], pos[b], pos[c], rgb))
    return tris


def scene():
    """The truck with a load of crates on its bed, and a round patch of grass under it."""
    tris = read_glb(MODELS / "truck_office.glb")
    for a, b, c, rgb in read_glb(MODELS / "cargo.glb"):
        move = lambda p: (p[0], p[1] + 0.58, p[2] - 0.38)  # noqa: E731 (the bed's top)
        tint = tuple(rgb[i] * LOAD_TINT[i] / 255 for i in range(3))
        tris.append((move(a), move(b), move(c), tint))
    ground = []
    for i in range(32):
        t0, t1 = 2 * math.pi * i / 32, 2 * math.pi * (i + 1) / 32
        r = 1.45
        ground.append(((0, 0, 0), (r * math.cos(t1), 0, r * math.sin(t1)), (r * math.cos(t0), 0, r * math.sin(t0)),
                       tuple(v / 255 for v in GRASS)))
    return ground, tris


# A three-quarter view from the front left and above, lit from the camera's upper left.
EYE = unit((-0.78, 0.62, 1.0))
FORWARD = (-EYE[0], -EYE[1], -EYE[2])
RIGHT = unit(cross(FORWARD, (0, 1, 0)))
UP = cross(RIGHT, FORWARD)
SUN = unit((-0.9, 1.2, 0.4))


def shade(a, b, c, rgb):
    n = unit(cross(sub(b, a), sub(c, a)))
    light = 0.62 + 0.48 * max(0.0, dot(n, SUN)) + 0.08 * n[1]
    return bytes(max(0, min(255, int(v * 255 * light))) for v in rgb) + b"\xff"


def project(ground, tris):
    """Screen triangles (x, y in model units, y down) with colours, far ones first."""
    out = []
    for a, b, c, rgb in tris:
        n = cross(sub(b, a), sub(c, a))
        if dot(n, FORWARD) >= 0:
            continue  # faces away
        depth = max(dot(p, FORWARD) for p in (a, b, c))
        out.append((depth, [(dot(p, RIGHT), -dot(p, UP)) for p in (a, b, c)], shade(a, b, c, rgb)))
    out.sort(key=lambda t: -t[0])
    flat = [(0, [(dot(p, RIGHT), -dot(p, UP)) for p in (a, b, c)], shade(a, b, c, rgb)) for a, b, c, rgb in ground]
    return flat + out


def fill(rows, width, pts, colour):
    """Fills one triangle by rows of spans: each row of pixel centres inside it."""
    ys = [p[1] for p in pts]
    y0, y1 = max(0, math.ceil(min(ys) - 0.5)), min(len(rows) - 1, math.floor(max(ys) - 0.5))
    edges = [(pts[i], pts[(i + 1) % 3]) for i in range(3)]
    for y in range(y0, y1 + 1):
        cy = y + 0.5
        xs = []
        for (ax, ay), (bx, by) in edges:
            if (ay <= cy < by) or (by <= cy < ay):
                xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
        if len(xs) < 2:
            continue
        x0, x1 = max(0, math.ceil(min(xs) - 0.5)), min(width, math.ceil(max(xs) - 0.5))
        if x1 > x0:
            rows[y][x0 * 4:x1 * 4] = colour * (x1 - x0)


def background(size, maskable):
    """The sky, top to bottom; a plain icon is a rounded tile, clear outside its corners."""
    rows = []
    radius = 0 if maskable else size * 0.22
    for y in range(size):
        t = y / max(1, size - 1)
        rgb = bytes(int(SKY_TOP[i] + (SKY_BOTTOM[i] - SKY_TOP[i]) * t) for i in range(3)) + b"\xff"
        row = bytearray(rgb * size)
        if radius:
            dy = max(0.0, radius - (y + 0.5))
            dy = max(dy, (y + 0.5) - (size - radius))
            if dy > 0:
                cut = int(math.ceil(radius - math.sqrt(max(0.0, radius * radius - dy * dy)) - 0.5))
                row[0:cut * 4] = bytes(4 * cut)
                row[(size - cut) * 4:] = bytes(4 * cut)
        rows.append(row)
    return rows


def render(size, maskable, fraction=None):
    big = size * SUPERSAMPLE
    rows = background(big, maskable)
    prims = project(*scene())
    xs = [x for _, pts, _ in prims for x, _ in pts]
    ys = [y for _, pts, _ in prims for _, y in pts]
    # The truck and its grass fill 78 % of a plain tile, and the mask's safe circle (80 % across)
    # whole in a maskable one.
    span = max(max(xs) - min(xs), max(ys) - min(ys))
    scale = big * (fraction or (0.56 if maskable else 0.78)) / span
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    for _, pts, colour in prims:
        fill(rows, big, [((x - cx) * scale + big / 2, (y - cy) * scale + big / 2) for x, y in pts], colour)
    if not maskable:
        corners = background(big, False)  # the tile's clear corners stay clear
        for y in range(big):
            row, mask = rows[y], corners[y]
            for x in range(0, big * 4, 4):
                if mask[x + 3] == 0:
                    row[x:x + 4] = b"\0\0\0\0"
    return downsample(rows, big, SUPERSAMPLE)


def downsample(rows, big, k):
    size = big // k
    out = []
    for y in range(size):
        block = rows[y * k:(y + 1) * k]
        line = bytearray(size * 4)
        for ch in range(4):
            sums = [0] * size
            for row in block:
                plane = row[ch::4]
                for j in range(k):
                    sums = [s + v for s, v in zip(sums, plane[j::k])]
            line[ch::4] = bytes(s // (k * k) for s in sums)
        out.append(bytes(line))
    return out


def png(rows, size):
    raw = b"".join(b"\0" + row for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    """An .ico of PNG images, [(size, png bytes)]."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, bodies = b"", b""
    for size, body in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset + len(bodies))
        bodies += body
    return head + entries + bodies


def main(argv):
    if not argv:
        raise SystemExit(__doc__)
    out = Path(argv[0])
    out.mkdir(parents=True, exist_ok=True)
    extra = argv[1:]
    if extra:
        if len(extra) != 3 or extra[0] != "--png":
            raise SystemExit(__doc__)
        size = int(extra[2])
        (out / extra[1]).write_bytes(png(render(size, False), size))
        return
    for size in (192, 512):
        (out / ("icon-%d.png" % size)).write_bytes(png(render(size, False), size))
        (out / ("maskable-%d.png" % size)).write_bytes(png(render(size, True), size))
    # iOS rounds the corners itself and draws a clear pixel black: a full square.
    (out / "apple-touch-icon.png").write_bytes(png(render(180, True, 0.78), 180))
    (out / "favicon.ico").write_bytes(ico([(s, png(render(s, False), s)) for s in (16, 32)]))


if __name__ == "__main__":
    main(sys.argv[1:])
