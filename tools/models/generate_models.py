#!/usr/bin/env python3
"""Writes the game's low-poly models into content/models/ as glTF 2.0 binaries (.glb).

Run from anywhere:

    python3 tools/models/generate_models.py           # (re)write content/models/
    python3 tools/models/generate_models.py --check   # compare with content/models/

Every model is built from a few chunky primitives (chamfered blocks, roofs, cylinders, cones,
crowns) in the game's own frame: y up, the front facing -z (toward the camera), the origin on
the ground at the model's centre. A mesh keeps only POSITION and COLOR_0 (one flat colour per
face, lowest vertices a little darker where they meet the ground); its normals are flat and are
made by the loader, as glTF asks when a mesh has none. Only the standard library is used and
the output is deterministic, so any file may later be replaced by an authored one.
"""

import json
import math
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "models"

sys.path.insert(0, str(Path(__file__).resolve().parent))
from palettes import LOCATIONS, PALETTES, hex_rgb  # noqa: E402
from vectors import cross, dot, sub  # noqa: E402


# ---------------------------------------------------------------------------------------
# Mesh building
# ---------------------------------------------------------------------------------------

class Mesh:
    """Triangles with one colour per face, each wound so that its normal points outward."""

    def __init__(self, occlusion=True):
        self.tris = []  # (a, b, c, rgb)
        self.occlusion = occlusion

    def tri(self, a, b, c, rgb, inside):
        n = cross(sub(b, a), sub(c, a))
        centre = [(a[i] + b[i] + c[i]) / 3 for i in range(3)]
        if dot(n, sub(centre, inside)) < 0:
            b, c = c, b
        self.tris.append((a, b, c, rgb))

    def quad(self, a, b, c, d, rgb, inside):
        self.tri(a, b, c, rgb, inside)
        self.tri(a, c, d, rgb, inside)

    def add(self, other, offset=(0, 0, 0), turn=0.0, scale=1.0):
        for a, b, c, rgb in other.tris:
            self.tris.append(tuple(place(p, offset, turn, scale) for p in (a, b, c)) + (rgb,))
        return self


def place(p, offset, turn, scale):
    c, s = math.cos(turn), math.sin(turn)
    x, y, z = p[0] * scale, p[1] * scale, p[2] * scale
    return (x * c + z * s + offset[0], y + offset[1], -x * s + z * c + offset[2])


def outline_rect(w, d, cut):
    """A rectangle with its corners cut by `cut`, counter-clockwise seen from above."""
    hw, hd = w / 2, d / 2
    c = min(cut, hw * 0.45, hd * 0.45)
    if c <= 0.01:
        return [(hw, -hd), (hw, hd), (-hw, hd), (-hw, -hd)]
    return [(hw - c, -hd), (hw, -hd + c), (hw, hd - c), (hw - c, hd),
            (-hw + c, hd), (-hw, hd - c), (-hw, -hd + c), (-hw + c, -hd)]


def outline_circle(r, segments, phase=0.5):
    return [(r * math.cos(2 * math.pi * (i + phase) / segments),
             r * math.sin(2 * math.pi * (i + phase) / segments)) for i in range(segments)]


def prism(m, outline, x, z, y0, y1, rgb, bevel=0.0, top=None, cap=True):
    """An outline extruded from y0 to y1; with a bevel the top edge is chamfered inward."""
    inside = (x, (y0 + y1) / 2, z)
    n = len(outline)
    yb = y1 - bevel if bevel > 0 else y1
    pts = [(x + px, z + pz) for px, pz in outline]
    for i in range(n):
        (ax, az), (bx, bz) = pts[i], pts[(i + 1) % n]
        m.quad((ax, y0, az), (bx, y0, bz), (bx, yb, bz), (ax, yb, az), rgb, inside)
    ring = pts
    if bevel > 0:
        inner = [(x + px * shrink(px, pz, bevel), z + pz * shrink(px, pz, bevel)) for px, pz in outline]
        for i in range(n):
            (ax, az), (bx, bz) = pts[i], pts[(i + 1) % n]
            (cx, cz), (dx, dz) = inner[(i + 1) % n], inner[i]
            m.quad((ax, yb, az), (bx, yb, bz), (cx, y1, cz), (dx, y1, dz), top or rgb, inside)
        ring = inner
    if cap:
        for i in range(1, n - 1):
            m.tri((ring[0][0], y1, ring[0][1]), (ring[i][0], y1, ring[i][1]),
                  (ring[i + 1][0], y1, ring[i + 1][1]), top or rgb, (x, y1 - 1, z))


def shrink(px, pz, bevel):
    r = math.hypot(px, pz)
    return max(0.0, (r - bevel) / r) if r > 0 else 0.0


def block(m, x, z, w, d, y0, y1, rgb, cut=0.18, bevel=0.12, top=None):
    prism(m, outline_rect(w, d, cut), x, z, y0, y1, rgb, bevel=min(bevel, (y1 - y0) / 3), top=top)


def cylinder(m, x, z, r, y0, y1, rgb, segments=8, bevel=0.1, top=None):
    prism(m, outline_circle(r, segments), x, z, y0, y1, rgb, bevel=min(bevel, r / 2), top=top)


def cone(m, x, z, r, y0, y1, rgb, segments=8):
    tip = (x, y1, z)
    ring = [(x + px, y0, z + pz) for px, pz in outline_circle(r, segments)]
    inside = (x, y0 + (y1 - y0) / 4, z)
    for i in range(segments):
        m.tri(ring[i], ring[(i + 1) % segments], tip, rgb, inside)
    for i in range(1, segments - 1):
        m.tri(ring[0], ring[i], ring[i + 1], rgb, (x, y0 + 1, z))


def gable(m, x, z, w, d, y, h, rgb, gable_rgb=None, over=0.3, along_x=True):
    """A pitched roof over a w x d rectangle, its ridge along x (or z)."""
    hw, hd = w / 2 + over, d / 2 + over
    inside = (x, y - 0.5, z)
    if along_x:
        r0, r1 = (x - hw, y + h, z), (x + hw, y + h, z)
        for s in (-1, 1):
            m.quad((x - hw, y, z + s * hd), (x + hw, y, z + s * hd), r1, r0, rgb, inside)
        for s in (-1, 1):
            ex = x + s * (hw - over)
            m.tri((ex, y, z - hd + over), (ex, y, z + hd - over), (ex, y + h, z), gable_rgb or rgb, (x, y, z))
    else:
        r0, r1 = (x, y + h, z - hd), (x, y + h, z + hd)
        for s in (-1, 1):
            m.quad((x + s * hw, y, z - hd), (x + s * hw, y, z + hd), r1, r0, rgb, inside)
        for s in (-1, 1):
            ez = z + s * (hd - over)
            m.tri((x - hw + over, y, ez), (x + hw - over, y, ez), (x, y + h, ez), gable_rgb or rgb, (x, y, z))


def pyramid(m, x, z, w, d, y, h, rgb, over=0.25):
    hw, hd = w / 2 + over, d / 2 + over
    tip = (x, y + h, z)
    c = [(x - hw, y, z - hd), (x + hw, y, z - hd), (x + hw, y, z + hd), (x - hw, y, z + hd)]
    for i in range(4):
        m.tri(c[i], c[(i + 1) % 4], tip, rgb, (x, y, z))


def sawtooth(m, x, z, w, d, y, h, teeth, rgb, glass):
    """A factory roof of `teeth` ridges along x, glazed faces toward +z."""
    step = d / teeth
    for k in range(teeth):
        z0 = z - d / 2 + k * step
        inside = (x, y - 0.5, z0 + step / 2)
        m.quad((x - w / 2, y, z0), (x + w / 2, y, z0), (x + w / 2, y + h, z0 + step), (x - w / 2, y + h, z0 + step),
               rgb, inside)
        m.quad((x - w / 2, y, z0 + step), (x + w / 2, y, z0 + step), (x + w / 2, y + h, z0 + step),
               (x - w / 2, y + h, z0 + step), glass, inside)
        for s in (-1, 1):
            ex = x + s * w / 2
            m.tri((ex, y, z0), (ex, y, z0 + step), (ex, y + h, z0 + step), rgb, (x, y, z0 + step / 2))


ICO = None


def crown(m, x, y, z, r, rgb, squash=1.0, seed=0):
    """A faceted ball: an icosahedron, its points nudged so no two crowns look alike."""
    global ICO
    if ICO is None:
        t = (1 + 5 ** 0.5) / 2
        v = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
             (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
        f = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
             (6, 2, 10), (8, 6, 7), (9, 8, 1)]
        ICO = ([tuple(c / math.sqrt(1 + t * t) for c in p) for p in v], f)
    pts, faces = ICO
    moved = []
    for i, p in enumerate(pts):
        k = 1 + 0.12 * math.sin(seed * 12.9898 + i * 78.233)
        moved.append((x + p[0] * r * k, y + p[1] * r * squash * k, z + p[2] * r * k))
    for a, b, c in faces:
        m.tri(moved[a], moved[b], moved[c], rgb, (x, y, z))


def box_on_face(m, x, y, z, w, h, rgb, depth=0.06):
    """A flat panel (window, door, sign) on a wall facing -z at depth z."""
    block(m, x, z - depth / 2, w, depth, y, y + h, rgb, cut=0.0, bevel=0.0)


# ---------------------------------------------------------------------------------------
# Shared pieces
# ---------------------------------------------------------------------------------------

WHITE, DARK, GLASS, CONCRETE, METAL = "#f4f1ea", "#3a3f4a", "#8fc8e8", "#c9c4b8", "#a8b0b8"
SCAFFOLD, PLANK, RED, YELLOW = "#e0a030", "#c08a50", "#d84a3a", "#f2c230"


def c(hex_or_rgb):
    return hex_rgb(hex_or_rgb) if isinstance(hex_or_rgb, str) else hex_or_rgb


def pad(m, w, d, rgb=CONCRETE, h=0.15):
    block(m, 0, 0, w, d, 0, h, c(rgb), cut=0.4, bevel=0.05)


def sign(m, x, z, rgb, h=2.4, w=1.6):
    block(m, x - w / 2 + 0.1, z, 0.15, 0.15, 0, h, c(DARK), cut=0, bevel=0)
    block(m, x + w / 2 - 0.1, z, 0.15, 0.15, 0, h, c(DARK), cut=0, bevel=0)
    block(m, x, z, w, 0.15, h - 0.8, h, c(rgb), cut=0.05, bevel=0.04)


def crates(m, x, z, rgb, n=3):
    spots = [(0, 0, 0), (0.75, 0, 0.1), (0.35, 0.62, 0.05), (-0.7, 0, -0.1)]
    for dx, dy, dz in spots[:n]:
        block(m, x + dx, z + dz, 0.6, 0.6, dy, dy + 0.6, c(rgb), cut=0.08, bevel=0.06)


def barrels(m, x, z, rgb, n=3):
    for k in range(n):
        cylinder(m, x + 0.6 * k, z + 0.2 * (k % 2), 0.28, 0, 0.75, c(rgb), segments=7, bevel=0.05)


def chimney(m, x, z, r, h, rgb, band=RED):
    cylinder(m, x, z, r, 0, h, c(rgb), segments=8, bevel=0.05)
    cylinder(m, x, z, r * 1.15, h - 0.5, h - 0.2, c(band), segments=8, bevel=0.0)


def windows(m, xs, y, z, rgb=GLASS, w=0.55, h=0.6):
    for x in xs:
        box_on_face(m, x, y, z, w, h, c(rgb))


def door(m, x, z, rgb=DARK, w=0.9, h=1.3):
    box_on_face(m, x, 0.1, z, w, h, c(rgb))


def tank(m, x, z, r, h, rgb, top=None):
    cylinder(m, x, z, r, 0, h, c(rgb), segments=10, bevel=0.2, top=c(top) if top else None)


def silo(m, x, z, r, h, rgb, cap):
    cylinder(m, x, z, r, 0, h, c(rgb), segments=10, bevel=0.0)
    cone(m, x, z, r * 1.05, h, h + r * 0.9, c(cap), segments=10)


def truss_tower(m, x, z, w, h, rgb):
    for sx in (-1, 1):
        for sz in (-1, 1):
            block(m, x + sx * w / 2, z + sz * w / 2, 0.18, 0.18, 0, h, c(rgb), cut=0, bevel=0)
    for y in (h * 0.35, h * 0.7, h - 0.15):
        block(m, x, z, w + 0.18, w + 0.18, y - 0.12, y, c(rgb), cut=0, bevel=0)


def crane(m, x, z, h, reach, rgb):
    truss_tower(m, x, z, 0.7, h, rgb)
    block(m, x + reach / 2 - 0.8, z, reach, 0.35, h, h + 0.35, c(rgb), cut=0, bevel=0)
    block(m, x - 1.3, z, 0.9, 0.7, h - 0.4, h + 0.4, c(CONCRETE), cut=0.1, bevel=0.05)
    block(m, x + reach - 1.2, z, 0.05, 0.05, h - 2.0, h, c(DARK), cut=0, bevel=0)
    block(m, x + reach - 1.2, z, 0.5, 0.5, h - 2.4, h - 2.0, c(YELLOW), cut=0.05, bevel=0.04)


def tree_round(m, x, z, s, p, seed):
    cylinder(m, x, z, 0.18 * s, 0, 1.0 * s, c(p["trunk"]), segments=5, bevel=0)
    crown(m, x, 1.6 * s, z, 0.9 * s, c(p["leaf"] if seed % 2 == 0 else p["leaf2"]), seed=seed)


def tree_pine(m, x, z, s, p, seed, snow=False):
    cylinder(m, x, z, 0.16 * s, 0, 0.6 * s, c(p["trunk"]), segments=5, bevel=0)
    leaf = c(p["leaf2"] if seed % 2 else p["leaf"])
    cone(m, x, z, 0.9 * s, 0.5 * s, 1.9 * s, leaf, segments=7)
    cone(m, x, z, 0.7 * s, 1.3 * s, 2.6 * s, leaf, segments=7)
    if snow:
        cone(m, x, z, 0.38 * s, 2.0 * s, 2.75 * s, c(WHITE), segments=7)


def fence_run(m, length, rgb, posts=4):
    for k in range(posts):
        x = -length / 2 + length * k / (posts - 1)
        block(m, x, 0, 0.16, 0.16, 0, 0.8, c(rgb), cut=0, bevel=0.03)
    for y in (0.3, 0.6):
        block(m, 0, 0, length, 0.08, y, y + 0.1, c(rgb), cut=0, bevel=0)


def small_house(m, w, d, h, wall, roof, roof_h=1.2):
    block(m, 0, 0, w, d, 0, h, c(wall), cut=0.15, bevel=0.08)
    gable(m, 0, 0, w, d, h, roof_h, c(roof), gable_rgb=c(wall))


# ---------------------------------------------------------------------------------------
# Factories: one building of its own per factory of every location
# ---------------------------------------------------------------------------------------

def f_grain_farm(m, p):
    block(m, -0.6, 0.2, 2.8, 3.0, 0, 2.4, c(p["accent"]))
    gable(m, -0.6, 0.2, 2.8, 3.0, 2.4, 1.5, c(p["roof"]), gable_rgb=c(p["accent"]), along_x=False)
    door(m, -0.6, -1.3, c(WHITE), w=1.2, h=1.6)
    silo(m, 1.5, 0.8, 0.7, 3.6, c(METAL), c(p["roof"]))
    silo(m, 1.6, -0.9, 0.55, 2.8, c(METAL), c(p["roof"]))
    block(m, -1.6, -1.9, 0.9, 0.6, 0, 0.6, c(p["feature"]), cut=0.1, bevel=0.1)


def f_dairy(m, p):
    block(m, 0, 0.3, 3.6, 2.4, 0, 1.9, c(WHITE))
    gable(m, 0, 0.3, 3.6, 2.4, 1.9, 1.1, c(p["roof"]), gable_rgb=c(WHITE))
    windows(m, (-1.1, 0, 1.1), 0.9, -0.9, c(DARK), w=0.5, h=0.45)
    tank(m, 1.6, -1.5, 0.55, 1.4, c(METAL), top=WHITE)
    block(m, -1.0, -1.7, 1.6, 0.5, 0, 0.5, c(p["wood"]), cut=0, bevel=0.05)


def f_orchard(m, p):
    small_house(m, 1.8, 1.6, 1.5, c(p["wood"]), c(p["roof"]), roof_h=0.9)
    for k, (x, z) in enumerate(((1.4, 1.0), (1.5, -0.8), (-1.4, 1.2), (0.2, 1.6))):
        cylinder(m, x, z, 0.12, 0, 0.7, c(p["trunk"]), segments=5, bevel=0)
        crown(m, x, 1.1, z, 0.6, c(p["leaf"]), seed=k)
        block(m, x + 0.3, z - 0.4, 0.15, 0.15, 0.9, 1.05, c(RED), cut=0, bevel=0)
    crates(m, -1.3, -1.4, c(RED), n=3)


def f_bakery(m, p):
    block(m, -0.4, 0.2, 2.6, 2.4, 0, 2.0, c(p["wall"]))
    gable(m, -0.4, 0.2, 2.6, 2.4, 2.0, 1.2, c(p["roof"]), gable_rgb=c(p["wall"]))
    chimney(m, -1.1, 0.7, 0.3, 3.8, c(p["stone"]), band=p["accent"])
    windows(m, (-1.0, 0.2), 0.9, -1.0, c(YELLOW))
    cylinder(m, 1.5, -0.4, 0.9, 0, 0.5, c(p["stone"]), segments=8, bevel=0)
    crown(m, 1.5, 0.5, -0.4, 0.9, c(p["accent"]), squash=0.7, seed=3)
    sign(m, 0.3, -1.6, c(YELLOW), h=1.6, w=1.0)


def f_brickworks(m, p):
    block(m, -0.3, 0.3, 3.2, 2.2, 0, 1.6, c(p["accent"]))
    pyramid(m, -0.3, 0.3, 3.2, 2.2, 1.6, 0.9, c(p["roof"]))
    chimney(m, 1.4, 1.0, 0.45, 5.0, c(p["accent"]), band=DARK)
    for k in range(3):
        block(m, -1.5 + 1.0 * k, -1.6, 0.8, 0.6, 0, 0.45 + 0.2 * (k % 2), c("#b04a32"), cut=0.05, bevel=0.05)


def f_fishery(m, p):
    block(m, 0, 0.6, 4.0, 2.0, 0, 0.3, c(p["wood"]), cut=0.1, bevel=0.05)
    block(m, -0.5, 0.7, 2.4, 1.6, 0.3, 1.8, c(p["wall"]))
    gable(m, -0.5, 0.7, 2.4, 1.6, 1.8, 0.8, c(p["roof"]), gable_rgb=c(p["wall"]))
    block(m, 1.2, -1.2, 1.0, 2.2, 0, 0.45, c(p["accent"]), cut=0.4, bevel=0.1)
    block(m, 1.2, -1.0, 0.5, 0.6, 0.45, 0.9, c(WHITE), cut=0.05, bevel=0.05)
    barrels(m, -1.6, -1.3, c(p["accent"]), n=2)


def f_cannery(m, p):
    block(m, -0.4, 0.4, 3.0, 2.4, 0, 2.2, c(p["wall"]))
    block(m, -0.4, 0.4, 3.1, 2.5, 2.2, 2.45, c(p["roof"]), cut=0.2, bevel=0.05)
    windows(m, (-1.3, -0.4, 0.5), 1.2, -0.8, c(GLASS), w=0.5, h=0.5)
    tank(m, 1.5, -1.2, 0.5, 2.0, c(METAL), top=p["accent"])
    tank(m, 1.6, 0.4, 0.45, 1.6, c(METAL), top=p["accent"])
    block(m, 0.3, -1.5, 2.0, 0.4, 0.9, 1.1, c(DARK), cut=0, bevel=0)


def f_rope_works(m, p):
    block(m, 0, 0.8, 4.0, 1.6, 0, 1.6, c(p["wood"]))
    gable(m, 0, 0.8, 4.0, 1.6, 1.6, 0.8, c(p["roof"]), gable_rgb=c(p["wood"]))
    for k in range(3):
        x = -1.3 + 1.3 * k
        cylinder(m, x, -1.0, 0.5, 0.0, 0.2, c(p["wood"]), segments=8, bevel=0)
        cylinder(m, x, -1.0, 0.38, 0.2, 0.9, c("#e0c890"), segments=8, bevel=0.05)


def f_shipyard(m, p):
    block(m, 0, 0, 4.2, 3.6, 0, 0.2, c(CONCRETE), cut=0.3, bevel=0.05)
    block(m, -0.6, 0.2, 1.2, 3.0, 0.2, 1.2, c(p["accent"]), cut=0.45, bevel=0.2)
    block(m, -0.6, 0.2, 0.9, 1.2, 1.2, 1.8, c(WHITE), cut=0.1, bevel=0.05)
    crane(m, 1.5, 0.6, 4.2, 3.0, c(YELLOW))


def f_cement_plant(m, p):
    for k, (x, z) in enumerate(((-1.0, 0.9), (0.3, 0.9))):
        silo(m, x, z, 0.65, 4.0 - 0.5 * k, c(CONCRETE), c(METAL))
    block(m, 0.9, -0.9, 2.0, 1.6, 0, 1.6, c(p["wall"]))
    block(m, 0.9, -0.9, 2.1, 1.7, 1.6, 1.85, c(p["roof"]), cut=0.1, bevel=0.05)
    block(m, -0.4, -0.6, 0.35, 2.4, 1.5, 1.8, c(METAL), cut=0, bevel=0)
    crown(m, -1.4, 0.0, -1.4, 0.7, c("#b8b4ac"), squash=0.5, seed=5)


def f_sawmill(m, p):
    block(m, 0, 0.6, 3.4, 2.2, 0, 1.8, c(p["wood"]))
    gable(m, 0, 0.6, 3.4, 2.2, 1.8, 1.0, c(p["roof"]), gable_rgb=c(p["wood"]))
    door(m, -0.6, -0.5, c(DARK), w=1.4, h=1.4)
    for row in range(2):
        for k in range(3 - row):
            x = 0.8 + 0.45 * k + 0.22 * row
            block(m, x, -1.5, 0.42, 1.4, 0.42 * row, 0.42 * row + 0.42, c("#a87444"), cut=0.12, bevel=0.04)
    cylinder(m, -1.6, -1.4, 0.25, 0, 2.4, c(METAL), segments=6, bevel=0)


def f_paper_mill(m, p):
    block(m, -0.3, 0.4, 3.2, 2.6, 0, 2.4, c(p["wall"]))
    sawtooth(m, -0.3, 0.4, 3.2, 2.6, 2.4, 0.6, 3, c(p["roof"]), c(GLASS))
    chimney(m, 1.5, 1.3, 0.35, 4.6, c(WHITE), band=p["accent"])
    block(m, 1.1, -1.5, 1.4, 0.9, 0, 0.8, c(WHITE), cut=0.05, bevel=0.05)
    windows(m, (-1.3, -0.3, 0.7), 1.1, -0.9)


def f_resin_works(m, p):
    block(m, -1.0, 0.8, 1.8, 1.8, 0, 1.6, c(p["wall"]))
    pyramid(m, -1.0, 0.8, 1.8, 1.8, 1.6, 0.7, c(p["roof"]))
    tank(m, 0.9, 0.8, 0.7, 2.2, c("#d8a040"), top=p["accent"])
    tank(m, 1.1, -0.9, 0.5, 1.5, c("#d8a040"), top=p["accent"])
    barrels(m, -1.6, -1.3, c("#b87a30"), n=3)


def f_furniture_shop(m, p):
    block(m, 0, 0.2, 3.0, 2.6, 0, 2.2, c(p["wall"]))
    gable(m, 0, 0.2, 3.0, 2.6, 2.2, 1.3, c(p["roof"]), gable_rgb=c(p["wall"]), along_x=False)
    box_on_face(m, 0, 0.5, -1.1, 2.2, 1.1, c(GLASS))
    for x in (-1.3, 1.3):
        block(m, x, -1.7, 0.6, 0.6, 0, 0.4, c(p["wood"]), cut=0.05, bevel=0.03)
        block(m, x, -1.95, 0.6, 0.1, 0.4, 1.0, c(p["wood"]), cut=0, bevel=0)


def f_lumber_yard(m, p):
    block(m, -1.3, 1.2, 1.4, 1.2, 0, 1.4, c(p["wall"]))
    gable(m, -1.3, 1.2, 1.4, 1.2, 1.4, 0.6, c(p["roof"]), gable_rgb=c(p["wall"]))
    for k, (x, z, h) in enumerate(((0.6, 1.0, 1.2), (0.6, -0.6, 0.9), (-1.0, -0.9, 0.6))):
        block(m, x, z, 1.8, 1.2, 0, h, c("#d8a868" if k % 2 else "#c89050"), cut=0.05, bevel=0.04)
        block(m, x, z, 1.9, 0.15, h, h + 0.12, c(DARK), cut=0, bevel=0)
    block(m, 1.7, -1.6, 0.15, 0.15, 0, 3.0, c(METAL), cut=0, bevel=0)


def f_quarry(m, p):
    for k in range(3):
        s = 3.6 - 0.9 * k
        block(m, 0, 0.3, s, s * 0.9, 0.4 * k, 0.4 * k + 0.4, c(p["feature"] if k % 2 else p["stone"]),
              cut=0.3, bevel=0.08)
    crown(m, -1.2, 1.2, 0.8, 0.45, c(p["stone"]), squash=0.8, seed=2)
    crane(m, 1.3, -1.1, 3.2, 2.2, c(YELLOW))


def f_pottery(m, p):
    block(m, -0.8, 0.8, 2.0, 1.6, 0, 1.5, c(p["wall"]))
    block(m, -0.8, 0.8, 2.2, 1.8, 1.5, 1.75, c(p["roof"]), cut=0.2, bevel=0.08)
    for k, (x, z) in enumerate(((1.2, 0.8), (0.9, -1.1))):
        cylinder(m, x, z, 0.8, 0, 0.7, c(p["accent"]), segments=9, bevel=0)
        crown(m, x, 0.7, z, 0.8, c(p["accent"]), squash=0.8, seed=k)
    for k in range(3):
        cylinder(m, -1.5 + 0.5 * k, -1.3, 0.2, 0, 0.45, c("#c0603a"), segments=6, bevel=0.08)


def f_glassworks(m, p):
    block(m, -0.5, 0.5, 2.6, 2.4, 0, 1.8, c(p["wall"]))
    gable(m, -0.5, 0.5, 2.6, 2.4, 1.8, 0.9, c(GLASS), gable_rgb=c(p["wall"]))
    cylinder(m, 1.4, -0.7, 0.8, 0, 1.0, c(p["stone"]), segments=8, bevel=0)
    cone(m, 1.4, -0.7, 0.8, 1.0, 3.6, c(p["accent"]), segments=8)
    windows(m, (-1.3, -0.3), 0.8, -0.7, c(YELLOW))


def f_copper_mine(m, p):
    truss_tower(m, 0.2, 0.5, 1.6, 4.2, c(p["accent"]))
    cylinder(m, 0.2, 0.5, 0.7, 4.2, 4.45, c(DARK), segments=10, bevel=0)
    block(m, -1.4, 0.9, 1.4, 1.4, 0, 1.3, c(p["wall"]))
    pyramid(m, -1.4, 0.9, 1.4, 1.4, 1.3, 0.6, c(p["roof"]))
    crown(m, 1.2, 0.0, -1.3, 0.9, c("#c87a40"), squash=0.6, seed=7)
    block(m, -0.8, -1.5, 0.9, 0.6, 0.1, 0.6, c(METAL), cut=0.1, bevel=0.05)


def f_steel_mill(m, p):
    block(m, -0.2, 0.5, 3.6, 2.6, 0, 2.3, c(p["wall"]))
    sawtooth(m, -0.2, 0.5, 3.6, 2.6, 2.3, 0.5, 3, c(p["roof"]), c(GLASS))
    chimney(m, -1.4, 1.5, 0.35, 5.0, c(METAL), band=RED)
    chimney(m, -0.5, 1.5, 0.35, 4.4, c(METAL), band=RED)
    tank(m, 1.4, -1.3, 0.55, 1.2, c(DARK), top=p["accent"])


def f_tea_farm_house(m, p):
    f_tea_farm_rows(m, p)
    hut = Mesh()
    small_house(hut, 1.4, 1.3, 1.3, c(WHITE), c(p["roof"]), roof_h=0.8)
    m.add(hut, (-1.3, 0, 1.0))


def f_tea_farm_rows(m, p):
    for k in range(4):
        block(m, 0.6, -1.6 + 0.9 * k, 2.4, 0.6, 0, 0.3 + 0.2 * k, c(p["leaf"] if k % 2 else p["leaf2"]),
              cut=0.25, bevel=0.1)


def f_textile_mill(m, p):
    block(m, 0, 0.4, 3.8, 2.2, 0, 2.0, c(p["stone"]))
    sawtooth(m, 0, 0.4, 3.8, 2.2, 2.0, 0.55, 3, c(p["roof"]), c(GLASS))
    windows(m, (-1.4, -0.5, 0.4, 1.3), 0.8, -0.7, c(YELLOW), w=0.45, h=0.6)
    chimney(m, 1.6, 1.3, 0.3, 4.2, c(p["stone"]), band=p["accent"])
    block(m, -1.4, -1.6, 0.9, 0.6, 0, 0.6, c(p["accent"]), cut=0.1, bevel=0.1)


def f_coal_mine(m, p):
    truss_tower(m, -0.6, 0.6, 1.4, 3.8, c(DARK))
    cylinder(m, -0.6, 0.6, 0.6, 3.8, 4.05, c(RED), segments=10, bevel=0)
    block(m, 1.0, 0.8, 1.4, 1.6, 0, 1.4, c(p["wall"]))
    gable(m, 1.0, 0.8, 1.4, 1.6, 1.4, 0.6, c(p["roof"]), gable_rgb=c(p["wall"]))
    crown(m, 0.9, 0.0, -1.2, 1.0, c("#30343a"), squash=0.55, seed=9)


def f_foundry(m, p):
    block(m, -0.3, 0.4, 3.2, 2.6, 0, 2.2, c(p["wall"]))
    gable(m, -0.3, 0.4, 3.2, 2.6, 2.2, 0.8, c(p["roof"]), gable_rgb=c(p["wall"]))
    chimney(m, 1.2, 1.2, 0.45, 4.8, c(p["stone"]), band="#f08a2a")
    box_on_face(m, -0.6, 0.1, -0.9, 1.4, 1.2, c("#f08a2a"))
    block(m, 1.3, -1.5, 1.0, 0.7, 0, 0.5, c(METAL), cut=0.05, bevel=0.05)


def f_stoneworks(m, p):
    block(m, -1.0, 0.9, 2.0, 1.6, 0, 1.5, c(p["wood"]))
    gable(m, -1.0, 0.9, 2.0, 1.6, 1.5, 0.7, c(p["roof"]), gable_rgb=c(p["wood"]))
    for k, (x, z, s) in enumerate(((1.0, 0.9, 0.9), (1.2, -0.6, 0.8), (0.0, -1.2, 0.7), (-1.3, -1.2, 0.6))):
        block(m, x, z, s * 1.2, s, 0, s, c(p["stone"] if k % 2 else "#b0aca4"), cut=0.15, bevel=0.12)


def f_ice_works(m, p):
    block(m, -0.6, 0.7, 2.4, 2.0, 0, 1.8, c(p["wall"]))
    gable(m, -0.6, 0.7, 2.4, 2.0, 1.8, 0.9, c(p["roof"]), gable_rgb=c(p["wall"]))
    for k, (x, z, y) in enumerate(((1.2, -0.8, 0), (1.2, 0.4, 0), (1.2, -0.2, 0.8), (-0.2, -1.5, 0))):
        block(m, x, z, 0.9, 0.9, y, y + 0.8, c("#bfe6f6" if k % 2 else "#d8f2fb"), cut=0.12, bevel=0.1)


def f_fish_farm(m, p):
    block(m, 0, 0, 4.2, 3.8, 0, 0.12, c(p["water"]), cut=1.0, bevel=0.0)
    for k, (x, z) in enumerate(((-1.0, -0.8), (1.0, -0.8), (0.0, 0.9))):
        cylinder(m, x, z, 0.8, 0.12, 0.35, c(p["accent"] if k != 2 else YELLOW), segments=10, bevel=0)
        cylinder(m, x, z, 0.62, 0.12, 0.3, c("#2a5f90"), segments=10, bevel=0)
    hut = Mesh()
    small_house(hut, 1.2, 1.0, 1.0, c(p["wall"]), c(p["roof"]), roof_h=0.6)
    m.add(hut, (1.5, 0, 1.3))


def f_oil_rig(m, p):
    block(m, 0, 0, 3.6, 3.2, 0, 0.3, c(p["water"]), cut=0.8, bevel=0)
    for sx in (-1, 1):
        for sz in (-1, 1):
            cylinder(m, sx * 1.2, sz * 1.0, 0.22, 0, 1.3, c(YELLOW), segments=6, bevel=0)
    block(m, 0, 0, 3.0, 2.6, 1.3, 1.6, c(METAL), cut=0.2, bevel=0.05)
    truss_tower(m, -0.6, 0.2, 0.9, 4.6, c(p["accent"]))
    block(m, 0.8, -0.5, 1.2, 1.0, 1.6, 2.5, c(WHITE), cut=0.1, bevel=0.05)


def f_chemical_plant(m, p):
    for k, (x, z, r) in enumerate(((-1.1, 0.8, 0.9), (0.9, 0.9, 0.75))):
        cylinder(m, x, z, 0.2, 0, 0.8, c(METAL), segments=6, bevel=0)
        crown(m, x, 0.8 + r, z, r, c(WHITE if k == 0 else p["accent"]), seed=k + 11)
    block(m, 0.6, -1.0, 2.0, 1.4, 0, 1.4, c(p["wall"]))
    block(m, 0.6, -1.0, 2.1, 1.5, 1.4, 1.65, c(p["roof"]), cut=0.1, bevel=0.05)
    block(m, -0.9, -0.2, 0.25, 2.2, 0.9, 1.1, c(METAL), cut=0, bevel=0)
    chimney(m, -1.5, -1.3, 0.25, 3.4, c(METAL), band=p["accent"])


def f_power_plant(m, p):
    cylinder(m, -0.9, 0.6, 1.3, 0, 1.2, c(CONCRETE), segments=12, bevel=0, top=c(DARK))
    prism(m, outline_circle(1.0, 12), -0.9, 0.6, 1.2, 2.6, c(CONCRETE), cap=False)
    prism(m, outline_circle(1.15, 12), -0.9, 0.6, 2.6, 3.4, c("#d8d4cc"), cap=False)
    block(m, 1.2, -0.4, 1.6, 2.4, 0, 1.8, c(p["wall"]))
    block(m, 1.2, -0.4, 1.7, 2.5, 1.8, 2.05, c(p["roof"]), cut=0.1, bevel=0.05)
    chimney(m, 1.6, 1.2, 0.22, 4.4, c(WHITE), band=RED)


FACTORY_BUILDERS = [
    [f_grain_farm, f_dairy, f_orchard, f_bakery, f_brickworks],
    [f_fishery, f_cannery, f_rope_works, f_shipyard, f_cement_plant],
    [f_sawmill, f_paper_mill, f_resin_works, f_furniture_shop, f_lumber_yard],
    [f_quarry, f_pottery, f_glassworks, f_copper_mine, f_steel_mill],
    [f_tea_farm_house, f_textile_mill, f_coal_mine, f_foundry, f_stoneworks],
    [f_ice_works, f_fish_farm, f_oil_rig, f_chemical_plant, f_power_plant],
]


def factory_model(location, i):
    m = Mesh()
    pad(m, 4.4, 4.2, c(PALETTES[location]["yard"]))
    body = Mesh()
    FACTORY_BUILDERS[location][i](body, PALETTES[location])
    return m.add(body, (0, 0.15, 0))


def factory_lot(p):
    m = Mesh()
    pad(m, 4.2, 4.0, c("#b8a88a"), h=0.08)
    for sx in (-1, 1):
        for sz in (-1, 1):
            block(m, sx * 1.9, sz * 1.8, 0.2, 0.2, 0, 0.9, c(WHITE), cut=0, bevel=0.03)
    for sz in (-1, 1):
        block(m, 0, sz * 1.8, 3.8, 0.08, 0.6, 0.75, c("#f08a2a"), cut=0, bevel=0)
    for sx in (-1, 1):
        block(m, sx * 1.9, 0, 0.08, 3.6, 0.6, 0.75, c("#f08a2a"), cut=0, bevel=0)
    block(m, -0.6, 0.5, 0.9, 0.9, 0.08, 0.6, c(PLANK), cut=0.08, bevel=0.05)
    block(m, 0.7, 0.6, 1.2, 0.5, 0.08, 0.35, c(CONCRETE), cut=0.05, bevel=0.05)
    return m


# ---------------------------------------------------------------------------------------
# Office, houses, parking
# ---------------------------------------------------------------------------------------

OFFICE_BLUE, OFFICE_WALL = "#3a7bd5", "#eef2f6"


def office(stage):
    m = Mesh()
    pad(m, 6.6, 6.6, c(CONCRETE))
    h = [2.6, 3.6, 4.6][stage]
    w = [4.2, 5.2, 5.6][stage]
    block(m, 0, 0.6, w, 3.6, 0.15, h, c(OFFICE_WALL))
    block(m, 0, 0.6, w + 0.2, 3.8, h, h + 0.3, c(OFFICE_BLUE), cut=0.25, bevel=0.1)
    for row in range(1 + stage):
        windows(m, [(-w / 2 + 0.8) + k * 1.0 for k in range(int(w) - 1)], 1.0 + row * 1.1, -1.2, c(GLASS),
                w=0.6, h=0.6)
    # loading dock on the south side, where the factories' trucks unload
    block(m, 0, -2.4, w, 1.2, 0.15, 0.8, c(CONCRETE), cut=0.1, bevel=0.05)
    block(m, 0, -2.9, w + 0.4, 0.5, 2.0, 2.15, c(OFFICE_BLUE), cut=0, bevel=0)
    box_on_face(m, 0, h - 0.1, -1.25, 2.4, 0.7, c(YELLOW))
    if stage >= 1:
        block(m, 2.6, 1.8, 1.6, 1.6, 0.15, 2.2, c(OFFICE_BLUE))
        pyramid(m, 2.6, 1.8, 1.6, 1.6, 2.2, 0.6, c(OFFICE_WALL))
        crates(m, -2.6, -2.6, c(PLANK), n=3)
    if stage >= 2:
        block(m, -1.0, 1.2, 2.0, 1.8, h + 0.3, h + 1.8, c(OFFICE_WALL))
        block(m, -1.0, 1.2, 2.2, 2.0, h + 1.8, h + 2.1, c(OFFICE_BLUE), cut=0.2, bevel=0.08)
        block(m, -1.0, 1.2, 0.1, 0.1, h + 2.1, h + 3.3, c(METAL), cut=0, bevel=0)
        block(m, -0.7, 1.2, 0.6, 0.05, h + 2.8, h + 3.2, c(RED), cut=0, bevel=0)
    return m


def house_stage(stage, p):
    """0 foundation, 1 scaffold and frame, 2 walls in scaffolding, 3 finished."""
    m = Mesh()
    pad(m, 3.4, 3.4, c(CONCRETE), h=0.25)
    w, d, h = 2.6, 2.4, 2.2
    if stage == 0:
        block(m, -0.8, -0.9, 1.2, 0.8, 0.25, 0.65, c(PLANK), cut=0.05, bevel=0.04)
        block(m, 0.8, 0.7, 0.8, 0.8, 0.25, 0.8, c(p["roof"]), cut=0.05, bevel=0.04)
        sign(m, 1.1, -1.4, c(YELLOW), h=1.2, w=0.8)
        return m
    if stage == 2:
        block(m, 0, 0, w, d, 0.25, h * 0.8, c(p["wall"]))
    for sx in (-1, 1):
        for sz in (-1, 1):
            block(m, sx * (w / 2 + 0.15), sz * (d / 2 + 0.15), 0.14, 0.14, 0.25, h + 0.6, c(SCAFFOLD), cut=0,
                  bevel=0)
    for y in (1.1, h + 0.4):
        for sz in (-1, 1):
            block(m, 0, sz * (d / 2 + 0.15), w + 0.44, 0.12, y, y + 0.1, c(SCAFFOLD), cut=0, bevel=0)
        for sx in (-1, 1):
            block(m, sx * (w / 2 + 0.15), 0, 0.12, d + 0.44, y, y + 0.1, c(SCAFFOLD), cut=0, bevel=0)
    if stage == 1:
        for sx in (-1, 1):
            block(m, sx * (w / 2 - 0.1), 0, 0.16, 0.16, 0.25, h, c(PLANK), cut=0, bevel=0)
        block(m, 0, 0, w, 0.16, h - 0.16, h, c(PLANK), cut=0, bevel=0)
        block(m, 0.5, -1.5, 1.0, 0.5, 0.25, 0.6, c(PLANK), cut=0.05, bevel=0.04)
    return m


def house_finished(p, variant):
    m = Mesh()
    pad(m, 3.4, 3.4, c(p["yard"]), h=0.2)
    w, d, h = 2.6, 2.4, 2.2 + 0.5 * variant
    block(m, 0, 0.1, w, d, 0.2, h, c(p["wall"] if variant == 0 else p["wall2"]))
    gable(m, 0, 0.1, w, d, h, 1.2, c(p["roof"]), gable_rgb=c(p["wall"] if variant == 0 else p["wall2"]),
          along_x=variant == 0)
    chimney(m, 0.7, 0.6, 0.18, h + 1.1, c(p["stone"]), band=DARK)
    door(m, -0.5, -1.1, c(p["accent"]), w=0.6, h=1.0)
    windows(m, (0.55,), 0.9, -1.1, c(GLASS), w=0.6, h=0.55)
    if variant:
        windows(m, (-0.5, 0.55), 0.9 + 1.1, -1.1, c(GLASS), w=0.55, h=0.5)
    crown(m, -1.4, 0.6, 1.3, 0.5, c(p["leaf"]), seed=variant + 20)
    return m


def plot():
    m = Mesh()
    pad(m, 3.2, 3.2, c("#b89a70"), h=0.06)
    for sx in (-1, 1):
        for sz in (-1, 1):
            block(m, sx * 1.45, sz * 1.45, 0.12, 0.12, 0, 0.5, c(WHITE), cut=0, bevel=0)
            block(m, sx * 1.45, sz * 1.45, 0.14, 0.14, 0.35, 0.5, c(RED), cut=0, bevel=0)
    return m


def parking(stage):
    m = Mesh()
    block(m, 0, 0, 5.5, 5.0, 0, 0.12, c("#5a5e66"), cut=0.4, bevel=0.04)
    for k in range(4):
        block(m, -1.8 + 1.2 * k, 1.2, 0.1, 1.8, 0.12, 0.14, c(WHITE), cut=0, bevel=0)
    if stage == 1:
        block(m, -0.6, 1.2, 3.6, 2.2, 0.12, 2.4, c("#e8b04a"))
        gable(m, -0.6, 1.2, 3.6, 2.2, 2.4, 0.8, c(DARK), gable_rgb=c("#e8b04a"))
        box_on_face(m, -0.6, 0.12, 0.08, 1.8, 1.5, c(METAL))
        crates(m, 1.9, -1.6, c(PLANK), n=4)
    else:
        sign(m, 2.2, -2.0, c("#3a7bd5"), h=1.6, w=0.9)
    return m


# ---------------------------------------------------------------------------------------
# Trucks and their load
# ---------------------------------------------------------------------------------------

def truck(cab_rgb, bed_rgb):
    """Faces +z: the cab in front, the open bed behind it, on two dark axles. Kept to few
    faces: a busy road carries a hundred of them."""
    m = Mesh()
    for z in (0.6, -0.55):
        block(m, 0, z, 1.04, 0.46, 0.0, 0.42, c(DARK), cut=0.0, bevel=0.0)
    block(m, 0, 0, 0.96, 2.1, 0.2, 0.45, c(DARK), cut=0.0, bevel=0.0)
    block(m, 0, 0.62, 0.98, 0.8, 0.45, 1.25, c(cab_rgb), cut=0.0, bevel=0.14)
    box_on_face(m, 0, 0.85, 1.04, 0.8, 0.28, c(GLASS), depth=-0.04)
    block(m, 0, -0.38, 1.0, 1.3, 0.45, 0.58, c(bed_rgb), cut=0.0, bevel=0.0)
    for sx in (-1, 1):
        block(m, sx * 0.46, -0.38, 0.08, 1.3, 0.58, 0.8, c(bed_rgb), cut=0, bevel=0)
    block(m, 0, -1.0, 1.0, 0.08, 0.58, 0.8, c(bed_rgb), cut=0, bevel=0)
    return m


def cargo():
    m = Mesh(occlusion=False)
    # Light, so that the goods' colour (the node's tint) reads on it.
    block(m, 0.0, 0.0, 0.8, 0.55, 0, 0.4, c("#f4ecdc"), cut=0.0, bevel=0.06)
    block(m, 0.0, 0.1, 0.55, 0.4, 0.4, 0.7, c("#ddd2bc"), cut=0.0, bevel=0.0)
    return m


# ---------------------------------------------------------------------------------------
# Scenery: ground, trees, rocks, fences, props, city features
# ---------------------------------------------------------------------------------------

def hash01(*values):
    h = 2166136261
    for v in values:
        for ch in str(v):
            h = ((h ^ ord(ch)) * 16777619) & 0xFFFFFFFF
    return h / 0xFFFFFFFF


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def ground_tile(location, variant):
    """A 20 x 20 tile of 5 x 5 cells in the place's ground colours: variant 0 plain, 1 with a
    field (or beach, clearing, heather, ice) in the middle, 2 with a few patches of it."""
    p = PALETTES[location]
    m = Mesh(occlusion=False)
    cells, size = 5, 4.0
    ground, ground2, feature = c(p["ground"]), c(p["ground2"]), c(p["feature"])
    for i in range(cells):
        for j in range(cells):
            x0, z0 = -10 + i * size, -10 + j * size
            r = hash01(location, variant, i, j)
            rgb = mix(ground, ground2, 0.55) if r < 0.3 else ground
            if variant == 1 and 1 <= i <= 3 and 1 <= j <= 2:
                rgb = feature
            elif variant == 2 and r > 0.86:
                rgb = mix(ground, feature, 0.6)
            shade = 0.97 + 0.05 * hash01(variant, i * 7 + j)
            rgb = tuple(min(1.0, v * shade) for v in rgb)
            m.quad((x0, 0, z0), (x0 + size, 0, z0), (x0 + size, 0, z0 + size), (x0, 0, z0 + size), rgb,
                   (x0 + 2, -1, z0 + 2))
    if variant == 1 and p["rows"]:
        for k in range(5):
            z = -5.6 + k * 1.6
            block(m, 0, z, 11.0, 0.5, 0, 0.22, c(p["rows"]), cut=0.2, bevel=0.08)
    return m


def water_tile(location):
    p = PALETTES[location]
    m = Mesh(occlusion=False)
    m.quad((-10, -0.15, -10), (10, -0.15, -10), (10, -0.15, 10), (-10, -0.15, 10), c(p["water"]), (0, -2, 0))
    return m


def far_ground(location):
    p = PALETTES[location]
    m = Mesh(occlusion=False)
    m.quad((-200, -0.2, -200), (200, -0.2, -200), (200, -0.2, 200), (-200, -0.2, 200), c(p["ground"]), (0, -2, 0))
    return m


def tree_model(location, variant):
    p = PALETTES[location]
    m = Mesh()
    kind = p["trees"][variant]
    if kind == "round":
        tree_round(m, 0, 0, 1.2, p, variant)
    elif kind == "pine":
        tree_pine(m, 0, 0, 1.3, p, variant)
    elif kind == "snowpine":
        tree_pine(m, 0, 0, 1.3, p, variant, snow=True)
    elif kind == "palm":
        for k in range(4):
            block(m, 0.08 * k, 0, 0.26 - 0.03 * k, 0.26 - 0.03 * k, 0.7 * k, 0.7 * k + 0.72, c(p["trunk"]),
                  cut=0.05, bevel=0.04)
        for k in range(5):
            a = 2 * math.pi * k / 5
            leaf = Mesh()
            leaf.quad((0, 0, -0.2), (0, 0, 0.2), (1.3, -0.45, 0.12), (1.3, -0.45, -0.12), c(p["leaf"]), (0, -1, 0))
            m.add(leaf, (0.3, 2.9, 0), turn=a)
    elif kind == "cactus":
        cylinder(m, 0, 0, 0.3, 0, 2.2, c(p["leaf"]), segments=7, bevel=0.15)
        cylinder(m, 0.5, 0, 0.18, 0.9, 1.7, c(p["leaf"]), segments=6, bevel=0.1)
        block(m, 0.3, 0, 0.4, 0.26, 0.8, 1.0, c(p["leaf"]), cut=0.05, bevel=0)
    elif kind == "bush":
        crown(m, 0, 0.5, 0, 0.8, c(p["leaf"]), squash=0.7, seed=variant + 30)
        crown(m, 0.7, 0.4, 0.3, 0.5, c(p["leaf2"]), squash=0.7, seed=variant + 31)
    return m


def rock(location):
    p = PALETTES[location]
    m = Mesh()
    crown(m, 0, 0.3, 0, 0.9, c(p["stone"]), squash=0.6, seed=location + 40)
    crown(m, 0.9, 0.15, 0.4, 0.5, c(p["stone2"]), squash=0.7, seed=location + 41)
    return m


def fence(location):
    m = Mesh()
    fence_run(m, 6.0, c(PALETTES[location]["fence"]), posts=4)
    return m


def prop(location):
    """One thing that says where we are."""
    p = PALETTES[location]
    m = Mesh()
    if location == 0:  # hay bales
        for k, (x, z) in enumerate(((0, 0), (1.3, 0.3), (0.6, 1.2))):
            cylinder(m, x, z, 0.55, 0, 0.9, c("#e8c45a" if k != 1 else "#d8b048"), segments=8, bevel=0.12)
    elif location == 1:  # a small boat
        block(m, 0, 0, 1.2, 2.8, 0, 0.5, c(p["accent"]), cut=0.5, bevel=0.15)
        block(m, 0, -0.2, 0.9, 1.0, 0.5, 1.0, c(WHITE), cut=0.1, bevel=0.05)
        block(m, 0, 0.6, 0.08, 0.08, 0.5, 2.2, c(p["wood"]), cut=0, bevel=0)
    elif location == 2:  # a log pile
        for k in range(3):
            block(m, 0.45 * k, 0, 0.42, 2.0, 0, 0.42, c("#8a5a34"), cut=0.13, bevel=0.03)
        for k in range(2):
            block(m, 0.22 + 0.45 * k, 0, 0.42, 2.0, 0.42, 0.84, c("#a06a3e"), cut=0.13, bevel=0.03)
    elif location == 3:  # a mesa
        block(m, 0, 0, 2.4, 2.0, 0, 1.8, c(p["stone"]), cut=0.6, bevel=0.2)
        block(m, 0, 0, 2.6, 2.2, 0.6, 0.9, c(p["stone2"]), cut=0.6, bevel=0.0)
    elif location == 4:  # a dry-stone wall with a standing stone
        for k in range(5):
            block(m, -2 + k * 1.0, 0, 0.9, 0.6, 0, 0.55 + 0.1 * (k % 2), c(p["stone"] if k % 2 else p["stone2"]),
                  cut=0.15, bevel=0.1)
        block(m, 2.8, 0.4, 0.6, 0.5, 0, 2.0, c(p["stone"]), cut=0.15, bevel=0.15)
    else:  # an ice floe with a flag
        block(m, 0, 0, 2.6, 2.0, -0.1, 0.35, c("#e8f6fc"), cut=0.6, bevel=0.12)
        crown(m, 0.3, 0.4, 0.2, 0.6, c("#bfe0f0"), squash=0.9, seed=50)
        block(m, -0.8, -0.5, 0.06, 0.06, 0.35, 1.6, c(DARK), cut=0, bevel=0)
        block(m, -0.55, -0.5, 0.45, 0.04, 1.2, 1.55, c(RED), cut=0, bevel=0)
    return m


def city_feature(name):
    m = Mesh()
    if name == "square":
        block(m, 0, 0, 5.0, 4.0, 0, 0.12, c("#d8d0c0"), cut=0.8, bevel=0.04)
        cylinder(m, 0, 0, 0.5, 0.12, 0.6, c("#b0aca4"), segments=8, bevel=0.1)
        for sx in (-1, 1):
            block(m, sx * 1.6, -1.2, 1.0, 0.35, 0.12, 0.45, c(PLANK), cut=0.05, bevel=0.03)
            block(m, sx * 2.1, 1.3, 0.1, 0.1, 0.12, 2.0, c(DARK), cut=0, bevel=0)
            crown(m, sx * 2.1, 2.1, 1.3, 0.22, c(YELLOW), seed=60)
    elif name == "park":
        block(m, 0, 0, 6.0, 5.0, 0, 0.1, c("#8ed06a"), cut=1.0, bevel=0.03)
        for k, (x, z) in enumerate(((-1.8, 1.2), (1.5, 1.5), (-1.2, -1.4), (1.9, -1.0))):
            cylinder(m, x, z, 0.15, 0.1, 1.0, c("#7a5030"), segments=5, bevel=0)
            crown(m, x, 1.6, z, 0.8, c("#4fa04a" if k % 2 else "#6cbc50"), seed=k + 61)
        block(m, 0, 0, 0.6, 4.6, 0.1, 0.14, c("#e0c890"), cut=0, bevel=0)
    elif name == "trees":
        for k, (x, z, s) in enumerate(((-1.5, 0, 1.2), (1.2, 0.6, 1.0), (0, -1.4, 0.9), (0.3, 1.6, 1.1))):
            cylinder(m, x, z, 0.16 * s, 0, 1.0 * s, c("#7a5030"), segments=5, bevel=0)
            crown(m, x, 1.6 * s, z, 0.85 * s, c("#3f8f44" if k % 2 else "#5aac4c"), seed=k + 70)
    elif name == "fountain":
        cylinder(m, 0, 0, 1.8, 0, 0.5, c("#d8d4cc"), segments=10, bevel=0.1)
        cylinder(m, 0, 0, 1.5, 0.3, 0.52, c("#5ab4e8"), segments=10, bevel=0)
        cylinder(m, 0, 0, 0.3, 0.5, 1.5, c("#d8d4cc"), segments=8, bevel=0.05)
        crown(m, 0, 1.7, 0, 0.35, c("#8fd0f0"), seed=80)
    elif name == "stadium":
        prism(m, outline_rect(9.0, 6.0, 2.0), 0, 0, 0, 1.6, c("#e8e4dc"), bevel=0.2)
        block(m, 0, 0, 6.6, 3.8, 1.55, 1.7, c("#6cbc50"), cut=1.2, bevel=0)
        block(m, 0, 0, 0.1, 3.6, 1.7, 1.72, c(WHITE), cut=0, bevel=0)
        for sx in (-1, 1):
            block(m, sx * 4.2, 2.6, 0.15, 0.15, 1.6, 4.0, c(METAL), cut=0, bevel=0)
            block(m, sx * 4.2, 2.6, 0.8, 0.2, 4.0, 4.5, c(YELLOW), cut=0, bevel=0)
    elif name == "cranes":
        crane(m, 0, 0, 6.0, 4.5, c(YELLOW))
    elif name == "warehouses":
        for k in range(2):
            block(m, 0, -1.6 + 3.2 * k, 5.0, 2.6, 0, 2.2, c("#c8ccd4" if k else "#e0a850"))
            gable(m, 0, -1.6 + 3.2 * k, 5.0, 2.6, 2.2, 0.9, c(DARK), gable_rgb=c("#c8ccd4" if k else "#e0a850"))
    return m


# ---------------------------------------------------------------------------------------
# The world map
# ---------------------------------------------------------------------------------------

def map_region(location):
    """A raised island of the place's ground with a few things that grow there."""
    p = PALETTES[location]
    m = Mesh()
    outline = [(6.2 * (1 + 0.08 * math.sin(3 * a + location)) * math.cos(a),
                5.2 * (1 + 0.08 * math.sin(3 * a + location)) * math.sin(a))
               for a in [2 * math.pi * k / 12 for k in range(12)]]
    prism(m, [(x * 1.06, z * 1.06) for x, z in outline], 0, 0, -0.8, 0.3, c(p["shore"]), bevel=0.2)
    prism(m, outline, 0, 0, 0.2, 0.7, c(p["ground"]), bevel=0.2)
    for k, (x, z) in enumerate(((-3.8, 1.8), (3.6, 2.2), (-2.8, -2.6), (4.0, -1.2), (-4.4, -0.4))):
        t = Mesh()
        kind = p["trees"][k % 2]
        if kind in ("pine", "snowpine"):
            tree_pine(t, 0, 0, 0.8, p, k, snow=kind == "snowpine")
        elif kind == "cactus":
            cylinder(t, 0, 0, 0.22, 0, 1.4, c(p["leaf"]), segments=6, bevel=0.1)
        else:
            tree_round(t, 0, 0, 0.75, p, k)
        m.add(t, (x, 0.7, z))
    block(m, 1.5, 3.0, 2.0, 1.2, 0.7, 0.85, c(p["feature"]), cut=0.3, bevel=0.05)
    return m


def map_sea():
    m = Mesh(occlusion=False)
    m.quad((-120, -0.5, -120), (120, -0.5, -120), (120, -0.5, 120), (-120, -0.5, 120), c("#3f9ad8"), (0, -3, 0))
    return m


def map_sea_ice():
    m = Mesh(occlusion=False)
    m.quad((-120, -0.5, -120), (120, -0.5, -120), (120, -0.5, 120), (-120, -0.5, 120), c("#cfe6f2"), (0, -3, 0))
    return m


def map_wave():
    m = Mesh(occlusion=False)
    for k, (x, z, w) in enumerate(((0, 0, 1.6), (0.9, -0.7, 1.0))):
        block(m, x, z, w, 0.18, 0, 0.08, c("#d8eefa"), cut=0.08, bevel=0)
    return m


def map_boat():
    m = Mesh()
    block(m, 0, 0, 0.9, 2.0, 0, 0.45, c("#f4f1ea"), cut=0.4, bevel=0.12)
    block(m, 0, -0.2, 0.6, 0.7, 0.45, 0.8, c("#f08a2a"), cut=0.1, bevel=0.05)
    block(m, 0, 0.5, 0.07, 0.07, 0.45, 1.8, c("#7a5a40"), cut=0, bevel=0)
    m.tri((0.05, 0.6, 0.55), (0.05, 1.7, 0.55), (0.05, 0.6, 1.3), c(WHITE), (-1, 1, 0.9))
    return m


def map_step():
    m = Mesh(occlusion=False)
    cylinder(m, 0, 0, 0.45, 0, 0.2, c("#f4f1ea"), segments=7, bevel=0.06)
    return m


def map_flag():
    m = Mesh()
    cylinder(m, 0, 0, 0.12, 0, 3.2, c(WHITE), segments=6, bevel=0)
    m.quad((0.1, 3.1, 0), (1.7, 2.7, 0), (1.7, 2.7, 0.01), (0.1, 2.3, 0.01), c("#3cc060"), (0.8, 2.7, 1))
    m.quad((0.1, 3.1, 0), (1.7, 2.7, 0), (0.1, 2.3, 0), (0.1, 2.3, 0), c("#3cc060"), (0.8, 2.7, -1))
    crown(m, 0, 3.3, 0, 0.22, c(YELLOW), seed=90)
    cylinder(m, 0, 0, 0.6, 0, 0.25, c("#3cc060"), segments=8, bevel=0.08)
    return m


def map_lock():
    m = Mesh()
    block(m, 0, 0, 1.6, 0.8, 0, 1.3, c("#8a8f9a"), cut=0.2, bevel=0.15)
    for sx in (-1, 1):
        block(m, sx * 0.5, 0, 0.22, 0.3, 1.3, 2.0, c("#5a606a"), cut=0.05, bevel=0.05)
    block(m, 0, 0, 1.22, 0.3, 1.95, 2.2, c("#5a606a"), cut=0.1, bevel=0.08)
    box_on_face(m, 0, 0.4, -0.4, 0.3, 0.45, c(DARK))
    return m


def map_marker():
    """The entry pin: a fat drop on a stalk with a white disc, standing on a ring."""
    m = Mesh()
    ring_out, ring_in = outline_circle(1.6, 12), outline_circle(1.1, 12)
    for i in range(12):
        a, b = ring_out[i], ring_out[(i + 1) % 12]
        d, e = ring_in[i], ring_in[(i + 1) % 12]
        m.quad((a[0], 0.08, a[1]), (b[0], 0.08, b[1]), (e[0], 0.08, e[1]), (d[0], 0.08, d[1]), c(WHITE), (0, -1, 0))
    cone(m, 0, 0, 0.9, 3.4, 0.15, c("#ff6a2a"), segments=10)
    crown(m, 0, 3.9, 0, 1.25, c("#ff6a2a"), seed=91)
    disc = [(0.55 * math.cos(a), 3.95 + 0.55 * math.sin(a)) for a in [2 * math.pi * k / 10 for k in range(10)]]
    for i in range(1, 9):
        m.tri((disc[0][0], disc[0][1], -1.28), (disc[i][0], disc[i][1], -1.28), (disc[i + 1][0], disc[i + 1][1], -1.28),
              c(WHITE), (0, 3.95, 0))
    return m


def map_highlight():
    m = Mesh(occlusion=False)
    ring = outline_circle(7.0, 16)
    inner = outline_circle(6.3, 16)
    for i in range(16):
        a, b = ring[i], ring[(i + 1) % 16]
        d, e = inner[i], inner[(i + 1) % 16]
        m.quad((a[0], 0.05, a[1]), (b[0], 0.05, b[1]), (e[0], 0.05, e[1]), (d[0], 0.05, d[1]), c("#ffc83a"),
               (0, -1, 0))
    return m


# ---------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------

def all_models():
    models = {}
    for loc, name in enumerate(LOCATIONS):
        key = PALETTES[loc]["key"]
        for i in range(5):
            models["factory_%s_%d" % (key, i)] = factory_model(loc, i)
        models["house_%s_a" % key] = house_finished(PALETTES[loc], 0)
        models["house_%s_b" % key] = house_finished(PALETTES[loc], 1)
        for v in range(3):
            models["ground_%s_%d" % (key, v)] = ground_tile(loc, v)
        models["water_%s" % key] = water_tile(loc)
        models["far_ground_%s" % key] = far_ground(loc)
        models["tree_%s_a" % key] = tree_model(loc, 0)
        models["tree_%s_b" % key] = tree_model(loc, 1)
        models["rock_%s" % key] = rock(loc)
        models["fence_%s" % key] = fence(loc)
        models["prop_%s" % key] = prop(loc)
        models["map_region_%s" % key] = map_region(loc)
    neutral = PALETTES[0]
    models["factory_lot"] = factory_lot(neutral)
    for s, stage in enumerate(("small", "medium", "large")):
        models["office_" + stage] = office(s)
    for s, stage in enumerate(("foundation", "frame", "walls")):
        models["house_" + stage] = house_stage(s, neutral)
    models["plot"] = plot()
    models["parking_lot"] = parking(0)
    models["parking_depot"] = parking(1)
    models["truck_factory"] = truck("#f2c230", "#8a8f9a")
    models["truck_office"] = truck("#3cb060", "#e8e4dc")
    models["truck_production"] = truck("#8a5ad0", "#8a8f9a")
    models["cargo"] = cargo()
    for name in ("square", "park", "trees", "fountain", "stadium", "cranes", "warehouses"):
        models["city_" + name] = city_feature(name)
    models["map_sea"] = map_sea()
    models["map_sea_ice"] = map_sea_ice()
    models["map_step"] = map_step()
    models["map_wave"] = map_wave()
    models["map_boat"] = map_boat()
    models["map_flag"] = map_flag()
    models["map_lock"] = map_lock()
    models["map_marker"] = map_marker()
    models["map_highlight"] = map_highlight()
    return models


def vertex_colour(rgb, y, occlusion):
    k = 1.0
    if occlusion and y < 0.5:
        k = 0.72 + 0.28 * max(0.0, y) / 0.5
    return tuple(max(0, min(255, int(round(v * k * 255)))) for v in rgb)


def to_glb(mesh, name):
    """One mesh, one triangle primitive, indexed; positions as floats, colours as bytes."""
    index_of, positions, colours, indices = {}, [], [], []
    for a, b, c_, rgb in mesh.tris:
        for p in (a, b, c_):
            q = tuple(round(v, 3) + 0.0 for v in p)
            col = vertex_colour(rgb, q[1], mesh.occlusion)
            key = q + col
            if key not in index_of:
                index_of[key] = len(positions)
                positions.append(q)
                colours.append(col)
            indices.append(index_of[key])
    if len(positions) > 65535:
        raise SystemExit("%s: too many vertices" % name)
    pos_bytes = b"".join(struct.pack("<3f", *p) for p in positions)
    col_bytes = b"".join(struct.pack("<4B", *col, 255) for col in colours)
    idx_bytes = struct.pack("<%dH" % len(indices), *indices)
    idx_bytes += b"\0" * (-len(idx_bytes) % 4)
    buffer = pos_bytes + col_bytes + idx_bytes
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    gltf = {
        "asset": {"version": "2.0", "generator": "Cargo Town tools/models/generate_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{
            "attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2, "mode": 4}]}],
        "buffers": [{"byteLength": len(buffer)}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(pos_bytes), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos_bytes), "byteLength": len(col_bytes), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos_bytes) + len(col_bytes), "byteLength": len(indices) * 2,
             "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(positions), "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5121, "normalized": True, "count": len(colours), "type": "VEC4"},
            {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"},
        ],
    }
    text = json.dumps(gltf, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(buffer)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text
            + struct.pack("<I4s", len(buffer), b"BIN\0") + buffer)


def main(argv):
    check = "--check" in argv
    models = all_models()
    stale, total = [], 0
    OUT.mkdir(parents=True, exist_ok=True)
    for name in sorted(models):
        data = to_glb(models[name], name)
        total += len(data)
        path = OUT / (name + ".glb")
        if path.is_file() and path.read_bytes() == data:
            continue
        if check:
            stale.append(path.name)
        else:
            path.write_bytes(data)
    known = {n + ".glb" for n in models}
    extra = sorted(p.name for p in OUT.glob("*.glb") if p.name not in known)
    if extra and not check:
        for name in extra:
            (OUT / name).unlink()
    if check and (stale or extra):
        print("models out of date (run tools/models/generate_models.py): " + ", ".join(stale + extra),
              file=sys.stderr)
        return 1
    print("models %s: %d files, %d bytes" % ("up to date" if check else "written", len(models), total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
