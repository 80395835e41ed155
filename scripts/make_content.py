#!/usr/bin/env python3
"""Writes the game's 3D content as JSON assets: meshes, materials, clips, the customers, the box,
the confetti, the shop furniture, and the models of the shoes and of the circle effect.

The shapes are computed here (shoe outlines, lofts, arcs) so the numbers stay consistent with each
other; rerun after changing them:  python3 scripts/make_content.py [--out FOLDER]

Every file it writes belongs to it, whole: edit this script, never its output. Hand-written files
pull the generated models in with "prefab" (the shoe templates, the circle effect) and are never
touched here. A test reruns the script into a temporary folder and compares.
"""
import argparse
import json
import math
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")


def r4(v):
    if isinstance(v, float):
        return round(v, 4) + 0.0
    if isinstance(v, (list, tuple)):
        return [r4(x) for x in v]
    if isinstance(v, dict):
        return {k: r4(x) for k, x in v.items()}
    return v


def dumps(doc):
    text = json.dumps(r4(doc), indent=1)
    # Short lists of numbers on one line each.
    number_list = re.compile(r"\[\s*(-?[\d.e-]+(?:,\s*-?[\d.e-]+)*)\s*\]")
    return number_list.sub(lambda m: "[" + ", ".join(s.strip() for s in m.group(1).split(",")) + "]", text) + "\n"


def write(path, doc):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(dumps(doc))


# ---------------------------------------------------------------- palette (docs/look.md)
CREAM = [0.96, 0.91, 0.82, 1]
SAGE = [0.62, 0.72, 0.60, 1]
WOOD = [0.70, 0.48, 0.30, 1]
COUNTER = [0.85, 0.78, 0.66, 1]
CORAL = [0.95, 0.45, 0.38, 1]
TEAL = [0.20, 0.60, 0.62, 1]
GOLD = [1.0, 0.80, 0.20, 1]
GREEN = [0.35, 0.80, 0.40, 1]


def lit(color, **extra):
    props = {"_Color": color}
    props.update(extra)
    return {"type": "Material", "shader": "lit", "properties": props}


def unlit(color, **extra):
    props = {"_Color": color}
    props.update(extra)
    return {"type": "Material", "shader": "unlit", "properties": props}


MATERIALS = {
    # shop
    # The wall faces show their palette colours exactly, in a soft vertical gradient; the light
    # rig would only dim a flat wall evenly.
    "Shop/WallCream": unlit([1, 1, 1, 1], _MainTex="Materials/Tex/WallCream"),
    "Shop/WallSage": unlit([1, 1, 1, 1], _MainTex="Materials/Tex/WallSage"),
    "Shop/WallSide": lit([0.68, 0.79, 0.66, 1]),
    "Shop/Wood": lit(WOOD),
    "Shop/WoodDark": lit([0.52, 0.35, 0.22, 1]),
    "Shop/Floor": lit([0.58, 0.42, 0.29, 1], _MainTex="Materials/Tex/Planks"),
    "Shop/CounterTop": lit(COUNTER),
    "Shop/Coral": lit(CORAL),
    "Shop/Teal": lit(TEAL),
    "Shop/Cream": lit([0.98, 0.95, 0.88, 1]),
    "Shop/Metal": lit([0.66, 0.68, 0.70, 1]),
    "Shop/Gold": lit(GOLD),
    "Shop/Sky": unlit([1, 1, 1, 1], _MainTex="Materials/Tex/GoldenSky"),
    "Shop/Sun": unlit([1.0, 0.93, 0.70, 1]),
    "Shop/Roofs": unlit([0.86, 0.58, 0.48, 1]),
    "Shop/Bulb": unlit([1.0, 0.95, 0.78, 1]),
    "Shop/Leaf": lit([0.40, 0.62, 0.42, 1]),
    "Shop/Pot": lit([0.82, 0.52, 0.40, 1]),
    # shoes
    "Shoes/SneakerWhite": lit([0.97, 0.96, 0.93, 1]),
    "Shoes/SneakerCoral": lit(CORAL),
    "Shoes/SneakerSole": lit([0.95, 0.93, 0.86, 1]),
    "Shoes/SneakerSoleEdge": lit([0.84, 0.81, 0.74, 1]),
    "Shoes/SneakerLining": lit([0.30, 0.45, 0.47, 1]),
    # The upper while it is foamed (dirty where the mask is black, foam where white), then while it
    # is rinsed (foam where black, clean where white, with a little gleam); the sole edge likewise.
    "Shoes/SneakerUpperFoam": {"type": "Material", "shader": "mask", "properties": {
        "_Color": [1, 1, 1, 1], "_MainTex": "Materials/Tex/SneakerUpperDirty", "_ColorB": [1, 1, 1, 1],
        "_MaskedTex": "Materials/Tex/SneakerUpperFoam", "_MaskTex": "Materials/Tex/SneakerUpperMask"}},
    "Shoes/SneakerUpperClean": {"type": "Material", "shader": "maskShine", "properties": {
        "_Color": [1, 1, 1, 1], "_MainTex": "Materials/Tex/SneakerUpperFoam", "_ColorB": [1, 1, 1, 1],
        "_MaskedTex": "Materials/Tex/SneakerUpperClean", "_MaskTex": "Materials/Tex/SneakerUpperMask",
        "_Glossiness": 0.55, "_Shine": 0.35}},
    "Shoes/SneakerSoleEdgeDirt": lit([1, 1, 1, 1], _MainTex="Materials/Tex/SneakerEdgeDirty"),
    "Shoes/SneakerSoleEdgeWork": {"type": "Material", "shader": "mask", "properties": {
        "_Color": [1, 1, 1, 1], "_MainTex": "Materials/Tex/SneakerEdgeDirty", "_ColorB": [1, 1, 1, 1],
        "_MaskedTex": "Materials/Tex/SneakerEdgeClean", "_MaskTex": "Materials/Tex/SneakerEdgeMask"}},
    "Shoes/Lace": lit([0.99, 0.98, 0.95, 1]),
    "Shoes/Dirt": lit([0.45, 0.32, 0.20, 1], _MainTex="Materials/Tex/Grain"),
    "Shoes/DirtDry": lit([0.60, 0.47, 0.33, 1], _MainTex="Materials/Tex/Grain"),
    "Shoes/DirtWet": lit([0.26, 0.18, 0.11, 1], _MainTex="Materials/Tex/Grain"),
    "Shoes/DirtDust": lit([0.74, 0.63, 0.48, 1], _MainTex="Materials/Tex/Grain"),
    "Shoes/Leather": lit([0.56, 0.35, 0.20, 1], _MainTex="Materials/Tex/Scuffs"),
    "Shoes/LeatherDark": lit([0.33, 0.20, 0.12, 1]),
    "Shoes/LeatherSole": lit([0.30, 0.20, 0.13, 1]),
    "Shoes/HeelOld": lit([0.36, 0.25, 0.17, 1], _MainTex="Materials/Tex/Scuffs"),
    "Shoes/HeelNew": lit([0.40, 0.27, 0.17, 1]),
    "Shoes/SoleNew": lit([0.36, 0.24, 0.15, 1]),
    "Shoes/LeatherLace": lit([0.26, 0.17, 0.11, 1]),
    # box, effects
    "Props/BoxTeal": lit(TEAL),
    "Props/BoxLid": lit(CORAL),
    "Props/BoxBand": lit([0.98, 0.95, 0.88, 1]),
    "Props/Ring": unlit([1.0, 0.92, 0.55, 1]),
    # customers: the eight slots of each kind, in slot order (see CHARACTER_SLOTS)
    "Man/Skin": lit([1.0, 0.80, 0.66, 1]),
    "Man/Hair": lit([0.36, 0.24, 0.16, 1]),
    "Man/Face": lit([0.22, 0.16, 0.14, 1]),
    "Man/Shoes": lit([0.30, 0.22, 0.18, 1]),
    "Man/Belt": lit([0.40, 0.28, 0.20, 1]),
    "Man/Shirt": lit(TEAL),
    "Man/Trousers": lit([0.35, 0.30, 0.28, 1]),
    "Man/Cap": lit(CORAL),
    "Woman/Skin": lit([0.99, 0.78, 0.64, 1]),
    "Woman/Hair": lit([0.62, 0.30, 0.18, 1]),
    "Woman/Face": lit([0.22, 0.16, 0.14, 1]),
    "Woman/Shoes": lit([0.85, 0.40, 0.36, 1]),
    "Woman/Top": lit(CORAL),
    "Woman/Skirt": lit(TEAL),
    "Woman/Leggings": lit([0.32, 0.30, 0.36, 1]),
    "Woman/Bow": lit(CREAM),
    "Characters/Blush": lit([0.98, 0.62, 0.58, 1]),
    "Characters/EyeShine": unlit([0.99, 0.98, 0.96, 1]),
}

TEXTURES = {
    "Tex/GoldenSky": {"type": "Texture", "procedural": "gradient", "width": 4, "height": 128,
                      "from": [1.0, 0.86, 0.58, 1], "to": [0.93, 0.60, 0.50, 1], "direction": "vertical"},
    "Tex/WallCream": {"type": "Texture", "procedural": "gradient", "width": 4, "height": 128,
                      "from": [0.97, 0.92, 0.83, 1], "to": [0.90, 0.83, 0.72, 1], "direction": "vertical"},
    "Tex/WallSage": {"type": "Texture", "procedural": "gradient", "width": 4, "height": 64,
                     "from": [0.55, 0.65, 0.53, 1], "to": [0.64, 0.74, 0.62, 1], "direction": "vertical"},
    "Tex/Scuffs": {"type": "Texture", "procedural": "noise", "width": 128, "height": 128, "seed": 7,
                   "cells": 12, "octaves": 3, "low": [0.8, 0.8, 0.8, 1], "high": [1, 1, 1, 1]},
    "Tex/Grain": {"type": "Texture", "procedural": "noise", "width": 64, "height": 64, "seed": 3,
                  "cells": 10, "octaves": 2, "low": [0.7, 0.7, 0.7, 1], "high": [1, 1, 1, 1]},
    # The sneaker's upper and sole edge, at the pixels per metre of their texture coordinates.
    "Tex/SneakerUpperMask": {"type": "Texture", "procedural": "solid", "width": 1024, "height": 512,
                             "color": [0, 0, 0, 1], "mipmaps": False},
    "Tex/SneakerUpperDirty": {"type": "Texture", "procedural": "spots", "width": 1024, "height": 512, "seed": 11,
                              "cells": 10, "octaves": 3, "low": [0.50, 0.45, 0.38, 1], "high": [0.70, 0.65, 0.57, 1],
                              "layers": [
                                  # mud stains
                                  {"count": 70, "radius": [10, 42], "aspect": [1, 1.8], "softness": 0.55, "wobble": 0.35,
                                   "colors": [[0.36, 0.26, 0.16, 1], [0.44, 0.33, 0.21, 1], [0.30, 0.24, 0.18, 1]],
                                   "alpha": [0.35, 0.8]},
                                  # scuffs
                                  {"count": 80, "radius": [12, 38], "aspect": [6, 14], "softness": 0.7,
                                   "colors": [[0.22, 0.20, 0.18, 1], [0.32, 0.27, 0.22, 1]], "alpha": [0.25, 0.6]},
                                  # grit
                                  {"count": 500, "radius": [1.5, 4], "softness": 0.5,
                                   "colors": [[0.28, 0.21, 0.14, 1]], "alpha": [0.4, 0.85]}]},
    "Tex/SneakerUpperFoam": {"type": "Texture", "procedural": "spots", "width": 1024, "height": 512, "seed": 12,
                             "cells": 16, "octaves": 2, "low": [0.92, 0.94, 0.98, 1], "high": [1.0, 1.0, 1.0, 1],
                             "layers": [
                                 {"count": 900, "radius": [3, 10], "softness": 0.3, "rim": 0.3,
                                  "rimColor": [0.74, 0.79, 0.88, 1], "highlight": 0.28, "colors": [[1, 1, 1, 1]],
                                  "alpha": [0.6, 0.95]},
                                 {"count": 140, "radius": [10, 22], "softness": 0.2, "rim": 0.18,
                                  "rimColor": [0.72, 0.78, 0.88, 1], "highlight": 0.22, "colors": [[0.98, 0.99, 1, 1]],
                                  "alpha": [0.75, 1]}]},
    "Tex/SneakerUpperClean": {"type": "Texture", "procedural": "noise", "width": 256, "height": 128, "seed": 13,
                              "cells": 32, "octaves": 2, "low": [0.92, 0.92, 0.90, 1], "high": [1.0, 1.0, 0.99, 1]},
    "Tex/SneakerEdgeMask": {"type": "Texture", "procedural": "solid", "width": 2048, "height": 40,
                            "color": [0, 0, 0, 1], "mipmaps": False},
    "Tex/SneakerEdgeDirty": {"type": "Texture", "procedural": "spots", "width": 2048, "height": 40, "seed": 14,
                             "cells": 160, "octaves": 2, "low": [0.50, 0.45, 0.38, 1], "high": [0.64, 0.58, 0.50, 1],
                             "layers": [
                                 {"count": 160, "radius": [4, 14], "aspect": [1, 3], "softness": 0.6, "wobble": 0.3,
                                  "colors": [[0.34, 0.25, 0.16, 1], [0.42, 0.32, 0.21, 1]], "alpha": [0.4, 0.85]},
                                 {"count": 90, "radius": [8, 24], "aspect": [5, 12], "softness": 0.7,
                                  "colors": [[0.22, 0.20, 0.18, 1]], "alpha": [0.3, 0.6]}]},
    "Tex/SneakerEdgeClean": {"type": "Texture", "procedural": "noise", "width": 512, "height": 8, "seed": 15,
                             "cells": 80, "octaves": 2, "low": [0.90, 0.88, 0.82, 1], "high": [0.98, 0.96, 0.91, 1]},
    "Tex/Planks": {"type": "Texture", "procedural": "stripes", "width": 64, "height": 64,
                   "colors": [[1, 1, 1, 1], [0.90, 0.88, 0.86, 1]], "stripeWidth": 8, "angle": 0},
}

CHARACTER_SLOTS = {
    "Man": ["Skin", "Hair", "Face", "Shoes", "Belt", "Shirt", "Trousers", "Cap"],
    "Woman": ["Skin", "Hair", "Face", "Shoes", "Top", "Skirt", "Leggings", "Bow"],
}

# ---------------------------------------------------------------- meshes
MESHES = {}


def mesh(name, **params):
    MESHES[name] = dict(type="Mesh", **params)
    return "Meshes/" + name


def lerp(a, b, t):
    return a + (b - a) * t


def table(keys, s):
    """Piecewise smooth interpolation through (s, value) keys."""
    for (s0, v0), (s1, v1) in zip(keys, keys[1:]):
        if s <= s1:
            t = (s - s0) / (s1 - s0)
            t = t * t * (3 - 2 * t)
            return lerp(v0, v1, t)
    return keys[-1][1]


def rounded_rect(w, h, r_bottom, r_top, steps=5):
    """Closed outline centred on the origin, counter-clockwise, with separate corner radii."""
    rb = min(r_bottom, w / 2, h / 2)
    rt = min(r_top, w / 2, h - rb)
    pts = []

    def arc(cx, cy, r, a0, a1):
        for i in range(steps + 1):
            a = math.radians(lerp(a0, a1, i / steps))
            pts.append([cx + r * math.cos(a), cy + r * math.sin(a)])

    x, y = w / 2, h / 2
    arc(x - rb, -y + rb, rb, -90, 0)
    arc(x - rt, y - rt, rt, 0, 90)
    arc(-x + rt, y - rt, rt, 90, 180)
    arc(-x + rb, -y + rb, rb, 180, 270)
    return pts


class ShoeShape:
    """A foot outline along x (heel at -length/2) with half widths and upper heights by s in 0..1."""

    def __init__(self, length, half_width, height):
        self.length, self.half_width, self.height = length, half_width, height

    def x(self, s):
        return lerp(-self.length / 2, self.length / 2, s)

    def hw(self, s):
        # Rounded heel and toe: a superellipse envelope over the width table.
        end = max(0.0, 1 - abs(2 * s - 1) ** 5) ** (1 / 5)
        return table(self.half_width, s) * end

    def footprint(self, scale=1.0, count=28):
        ss = [0.5 - 0.5 * math.cos(math.pi * i / count) for i in range(count + 1)]
        top = [[self.x(s) * scale, self.hw(s) * scale] for s in ss]
        bottom = [[self.x(s) * scale, -self.hw(s) * scale] for s in reversed(ss[1:-1])]
        return top + bottom

    def loft(self, s_from, s_to, base, width_scale, height_of, count=12, pad=0.0, top_round=0.6):
        sections = []
        for i in range(count + 1):
            s = lerp(s_from, s_to, i / count)
            w = max(0.006, 2 * self.hw(min(max(s, 0.015), 0.985)) * width_scale + pad)
            h = max(0.006, height_of(s))
            sections.append({"center": [self.x(s), base + h / 2, 0],
                             "outline": rounded_rect(w, h, 0.006, min(w / 2, h) * top_round)})
        return {"builder": "loft", "sections": sections, "samples": 28}


def footprint_mesh(name, shape, thickness, bevel, scale=1.0):
    # Extruded in the xy plane; its object turns it by x 90 so y becomes the shoe's width.
    return mesh(name, builder="extrude", outline=shape.footprint(scale), depth=thickness, bevel=bevel,
                bevelSegments=2, crease=50)


# Sneaker: chunky, high collar, round toe.
SNEAKER = ShoeShape(0.30, [(0, 0.040), (0.3, 0.041), (0.45, 0.043), (0.7, 0.054), (0.88, 0.050), (1, 0.040)], None)
SNEAKER_SOLE_TOP = 0.034
SNEAKER_HEIGHT = [(0, 0.098), (0.15, 0.094), (0.33, 0.084), (0.5, 0.070), (0.66, 0.056), (0.8, 0.044),
                  (0.93, 0.034), (1, 0.02)]


def sneaker_height(s):
    return table(SNEAKER_HEIGHT, s)


# Derby: longer, lower, a little pointed.
DERBY = ShoeShape(0.30, [(0, 0.036), (0.3, 0.037), (0.45, 0.038), (0.7, 0.047), (0.9, 0.038), (1, 0.026)], None)
DERBY_HEEL = 0.026
DERBY_SOLE = 0.013
DERBY_SOLE_TOP = DERBY_HEEL + DERBY_SOLE
DERBY_HEIGHT = [(0, 0.074), (0.2, 0.070), (0.36, 0.064), (0.55, 0.056), (0.72, 0.042), (0.88, 0.030), (1, 0.014)]


def derby_height(s):
    return table(DERBY_HEIGHT, s)


def obj(name, mesh_path=None, materials=None, position=None, euler=None, scale=None, children=None,
        components_after=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = position
    if euler is not None:
        o["euler"] = euler
    if scale is not None:
        o["scale"] = scale
    if mesh_path:
        o.setdefault("components", []).extend([
            {"type": "MeshFilter", "mesh": mesh_path},
            {"type": "MeshRenderer", "materials": ["Materials/" + m for m in materials]}])
    if components_after:
        o.setdefault("components", []).extend(components_after)
    if children:
        o["children"] = children
    return o


def group(name, children, **kw):
    return obj(name, children=children, **kw)


# ---------------------------------------------------------------- the sneaker's upper and sole edge
# The upper is brushed through its texture coordinates (foam, then rinse), so they cover it evenly:
# one island unrolled from the surface (a stroke leaves a round mark), cut into the parts the
# upper is made of, which keep their piece of it, so a stroke runs on across a part's edge.
UPPER_MASK = (1024, 512)  # the masks of the upper's materials, in pixels
UPPER_MARGIN = 24  # pixels kept clear at the mask's edges, so a stamp wrapping past one edge lands on nothing
UPPER_PARTS = [("Quarter", 0.0, 0.42), ("Vamp", 0.42, 0.8), ("ToeCap", 0.8, 1.0)]  # the first is the brushed one
EDGE_MASK = (2048, 40)
EDGE_SCALE = 1.035  # the edge band stands out of the sole's footprint by this much
EDGE_HEIGHT = 0.014
EDGE_Y = SNEAKER_SOLE_TOP * 0.55


def v_add(a, b):
    return [a[i] + b[i] for i in range(len(a))]


def v_sub(a, b):
    return [a[i] - b[i] for i in range(len(a))]


def v_scale(a, k):
    return [x * k for x in a]


def v_len(a):
    return math.sqrt(sum(x * x for x in a))


def v_norm(a):
    n = v_len(a)
    return v_scale(a, 1 / n) if n > 1e-12 else a


def v_cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def v_dot(a, b):
    return sum(a[i] * b[i] for i in range(len(a)))


def resample(points, count):
    """`count` points spread evenly along an open polyline, both ends kept."""
    along = [0.0]
    for a, b in zip(points, points[1:]):
        along.append(along[-1] + v_len(v_sub(b, a)))
    out, seg = [], 0
    for k in range(count):
        d = along[-1] * k / (count - 1)
        while seg + 2 < len(along) and along[seg + 1] < d:
            seg += 1
        span = along[seg + 1] - along[seg]
        t = (d - along[seg]) / span if span > 0 else 0.0
        out.append(v_add(points[seg], v_scale(v_sub(points[seg + 1], points[seg]), t)))
    return out


def upper_section(s, count):
    """The upper across the shoe at s, from the foot of one side over the top to the other: it starts
    just under the mudguard's top, which hides its edge. Points are (x, y, z)."""
    base = SNEAKER_SOLE_TOP - 0.004
    w = 2 * SNEAKER.hw(s) * 0.93
    h = sneaker_height(s) + 0.004
    foot = base + min(0.03, sneaker_height(s) * 0.8) - 0.004
    r = min(w / 2, h) * 0.6
    top = base + h
    pts = [[-w / 2, foot]]
    for i in range(9):
        a = math.radians(lerp(180, 90, i / 8))
        pts.append([-w / 2 + r + r * math.cos(a), top - r + r * math.sin(a)])
    for i in range(9):
        a = math.radians(lerp(90, 0, i / 8))
        pts.append([w / 2 - r + r * math.cos(a), top - r + r * math.sin(a)])
    pts.append([w / 2, foot])
    x = SNEAKER.x(s)
    return resample([[x, y, z] for z, y in pts], count)


def flatten(grid, iterations=400):
    """Texture coordinates (metres) for a grid of surface points that keep the grid's edge and
    diagonal lengths as well as a flat sheet can: the surface unrolled."""
    rows, cols = len(grid), len(grid[0])
    # First guess: each row centred, rows stacked by the distance between their middles.
    mid = cols // 2
    uv, v = [], 0.0
    for r in range(rows):
        if r > 0:
            v += v_len(v_sub(grid[r][mid], grid[r - 1][mid]))
        along = [0.0]
        for c in range(1, cols):
            along.append(along[-1] + v_len(v_sub(grid[r][c], grid[r][c - 1])))
        uv.append([[a - along[mid], v] for a in along])
    springs = []
    for r in range(rows):
        for c in range(cols):
            for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
                r2, c2 = r + dr, c + dc
                if r2 < rows and 0 <= c2 < cols:
                    springs.append((r, c, r2, c2, v_len(v_sub(grid[r][c], grid[r2][c2]))))
    for _ in range(iterations):
        for r, c, r2, c2, rest in springs:
            a, b = uv[r][c], uv[r2][c2]
            dx, dy = b[0] - a[0], b[1] - a[1]
            d = math.sqrt(dx * dx + dy * dy)
            if d < 1e-12:
                continue
            k = 0.5 * (d - rest) / d
            a[0] += dx * k
            a[1] += dy * k
            b[0] -= dx * k
            b[1] -= dy * k
    return uv


def grid_normals(grid, centre_of):
    rows, cols = len(grid), len(grid[0])
    normals = []
    for r in range(rows):
        row = []
        for c in range(cols):
            du = v_sub(grid[r][min(c + 1, cols - 1)], grid[r][max(c - 1, 0)])
            dv = v_sub(grid[min(r + 1, rows - 1)][c], grid[max(r - 1, 0)][c])
            n = v_norm(v_cross(du, dv))
            if v_dot(n, v_sub(grid[r][c], centre_of(r, c))) < 0:
                n = v_scale(n, -1)
            row.append(n)
        normals.append(row)
    return normals


def grid_mesh(grid, uvs, normals, rows_from, rows_to, centre_of):
    """Raw mesh arrays of grid rows rows_from..rows_to; each triangle faces away from centre_of."""
    cols = len(grid[0])
    vertices, uv, nor, tris = [], [], [], []
    for r in range(rows_from, rows_to + 1):
        for c in range(cols):
            vertices.append(grid[r][c])
            uv.append(uvs[r][c])
            nor.append(normals[r][c])

    def face(a, b, c):
        pa, pb, pc = vertices[a], vertices[b], vertices[c]
        n = v_cross(v_sub(pb, pa), v_sub(pc, pa))
        if v_len(n) < 1e-14:
            return
        # Front faces: (b - a) x (c - a) points out.
        if v_dot(n, nor[a]) < 0:
            b, c = c, b
        tris.extend([a, b, c])

    for r in range(rows_to - rows_from):
        for c in range(cols - 1):
            i = r * cols + c
            face(i, i + 1, i + cols + 1)
            face(i, i + cols + 1, i + cols)
    return {"vertices": vertices, "uv": uv, "normals": nor, "triangles": tris}


def pack_in_mask(uvs, mask, margin):
    """Metres to mask coordinates: turned so the long side runs along the mask's width, scaled as
    large as the mask allows with the same pixels per metre along both axes."""
    pts = [p for row in uvs for p in row]
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    sxx = sum((p[0] - cx) ** 2 for p in pts)
    syy = sum((p[1] - cy) ** 2 for p in pts)
    sxy = sum((p[0] - cx) * (p[1] - cy) for p in pts)
    angle = 0.5 * math.atan2(2 * sxy, sxx - syy)
    ca, sa = math.cos(-angle), math.sin(-angle)
    turned = [[[(p[0] - cx) * ca - (p[1] - cy) * sa, (p[0] - cx) * sa + (p[1] - cy) * ca] for p in row] for row in uvs]
    flat = [p for row in turned for p in row]
    x0, x1 = min(p[0] for p in flat), max(p[0] for p in flat)
    y0, y1 = min(p[1] for p in flat), max(p[1] for p in flat)
    w, h = mask
    px_per_m = min((w - 2 * margin) / (x1 - x0), (h - 2 * margin) / (y1 - y0))
    ox = (w - (x1 - x0) * px_per_m) / 2
    oy = (h - (y1 - y0) * px_per_m) / 2
    return [[[(ox + (p[0] - x0) * px_per_m) / w, (oy + (p[1] - y0) * px_per_m) / h] for p in row] for row in turned], px_per_m


def sneaker_upper():
    """The upper's parts, each an object on layer 21 with a mesh collider."""
    count = 36
    ss = [0.5 - 0.5 * math.cos(math.pi * i / count) for i in range(count + 1)]
    # The parts' borders are rows of their own.
    ss = sorted(set([round(x, 6) for x in ss] + [a for _, a, _ in UPPER_PARTS[1:]]))
    grid = [upper_section(s, 27) for s in ss]

    def centre_of(r, c):
        # Inside the shoe, and nearer its middle than the heel and the toe are.
        p = grid[r][c]
        return [p[0] * 0.6, SNEAKER_SOLE_TOP + sneaker_height(ss[r]) * 0.3, 0]

    uvs, _ = pack_in_mask(flatten(grid), UPPER_MASK, UPPER_MARGIN)
    normals = grid_normals(grid, centre_of)
    parts = []
    for name, s0, s1 in UPPER_PARTS:
        r0, r1 = ss.index(s0), ss.index(s1)
        raw = grid_mesh(grid, uvs, normals, r0, r1, centre_of)
        path = mesh("Sneaker/Upper" + name, **raw)
        parts.append(obj("Upper" + name, path, ["Shoes/SneakerWhite"], layer=21,
                         components_after=[{"type": "MeshCollider", "mesh": path}]))
    return parts


def edge_outline(scale, count):
    """The footprint's outline at `scale`, `count` points evenly along it, closed (the first point
    again at the end), starting at the middle of the side that faces -z and running towards the toe."""
    pts = SNEAKER.footprint(scale, count=60)
    loop = [[p[0], 0.0, -p[1]] for p in pts]
    # Start in the middle of the -z side: the footprint's lower half runs from the toe back.
    start = min(range(len(loop)), key=lambda i: abs(loop[i][0]) + (0 if loop[i][2] < 0 else 1))
    loop = loop[start:] + loop[:start]
    if loop[1][0] < loop[0][0]:
        loop = [loop[0]] + list(reversed(loop[1:]))
    return resample(loop + [loop[0]], count + 1)


def sneaker_sole_edge():
    """The sole's edge band: a ribbon round the sole, its texture running once round it with the same
    pixels per metre along and across, and the routes the sole-edge step travels by."""
    n = 160
    inner, outer = edge_outline(1.0, n), edge_outline(EDGE_SCALE, n)
    half = EDGE_HEIGHT / 2
    # Across the band: in from the sole at the bottom, the upright face, back to the sole at the top.
    profile = [(0.0, -half), (1.0, -half + 0.0015), (1.0, half - 0.0015), (0.0, half)]
    rows = [[v_add(lerp_v(inner[i], outer[i], out), [0, y, 0]) for i in range(n + 1)] for out, y in profile]
    along = [0.0]
    for a, b in zip(outer, outer[1:]):
        along.append(along[-1] + v_len(v_sub(b, a)))
    across = [0.0]
    for r in range(1, len(rows)):
        across.append(across[-1] + v_len(v_sub(rows[r][0], rows[r - 1][0])))
    w, h = EDGE_MASK
    uvs = [[[along[i] / along[-1], across[r] / across[-1]] for i in range(n + 1)] for r in range(len(rows))]
    print("sole edge: %.0f x %.0f pixels per metre (along, across)" % (w / along[-1], h / across[-1]))

    def centre_of(r, c):
        return [rows[r][c][0] * 0.5, rows[r][c][1], 0]

    # Rows across the band here, so the grid runs column-wise; the normals face out of the sole.
    normals = grid_normals(rows, centre_of)
    band = mesh("Sneaker/SoleEdge", **grid_mesh(rows, uvs, normals, 0, len(rows) - 1, centre_of))
    edge = obj("SoleEdge", band, ["Shoes/SneakerSoleEdge"], position=[0, EDGE_Y, 0], layer=23,
               components_after=[{"type": "MeshCollider", "mesh": band}])
    # The route runs round the band's face, the carrier on it; one lap is the distance to travel.
    road = [[p[0], EDGE_Y, p[2]] for p in edge_outline(EDGE_SCALE + 0.004, 48)[:-1]]
    route = group("EdgeRoute", [
        obj("Road", active=False, components=[{"type": "Path", "points": road, "closed": True, "smooth": True}]),
        obj("Lap", active=False, components=[{"type": "Path", "points": road, "closed": True, "smooth": True}]),
    ])
    return edge, route


def lerp_v(a, b, t):
    return [lerp(a[i], b[i], t) for i in range(len(a))]


def sneaker_model():
    mesh("Sneaker/Mudguard", **SNEAKER.loft(0.0, 1, SNEAKER_SOLE_TOP - 0.004, 0.94,
                                            lambda s: min(0.03, sneaker_height(s) * 0.8), count=16, pad=0.008,
                                            top_round=0.05))
    mesh("Sneaker/HeelCounter", **SNEAKER.loft(0.0, 0.24, SNEAKER_SOLE_TOP - 0.002, 0.94,
                                               lambda s: lerp(0.072, 0.036, s / 0.24), count=6, pad=0.012,
                                               top_round=0.08))
    sole = footprint_mesh("Sneaker/Sole", SNEAKER, SNEAKER_SOLE_TOP, 0.008)
    edge, route = sneaker_sole_edge()
    tongue = mesh("Sneaker/Tongue", builder="roundedBox", size=[0.05, 0.03, 0.06], radius=0.012, segments=3)
    opening = mesh("Sneaker/Opening", builder="cylinder", radius=0.5, height=1, sides=20)
    lace = mesh("Sneaker/Lace", builder="capsule", radius=0.0045, height=0.085, sides=8, capRings=2)
    parts = [
        obj("Sole", sole, ["Shoes/SneakerSole"], position=[0, SNEAKER_SOLE_TOP / 2, 0], euler=[90, 0, 0]),
        edge,
    ] + sneaker_upper() + [
        obj("Mudguard", "Meshes/Sneaker/Mudguard", ["Shoes/SneakerCoral"]),
        obj("HeelCounter", "Meshes/Sneaker/HeelCounter", ["Shoes/SneakerCoral"]),
        obj("Opening", opening, ["Shoes/SneakerLining"], position=[SNEAKER.x(0.17), SNEAKER_SOLE_TOP + sneaker_height(0.17) - 0.002, 0],
            euler=[0, 0, -4], scale=[0.09, 0.006, 0.062]),
        obj("Tongue", tongue, ["Shoes/SneakerCoral"], position=[SNEAKER.x(0.34), SNEAKER_SOLE_TOP + sneaker_height(0.34) + 0.006, 0],
            euler=[0, 0, 28]),
    ]
    laces = []
    for i, s in enumerate([0.42, 0.5, 0.58, 0.66]):
        y = SNEAKER_SOLE_TOP + sneaker_height(s) + 0.002
        laces.append(obj("Lace%d" % i, lace, ["Shoes/Lace"], position=[SNEAKER.x(s), y, 0], euler=[90, 0, 0],
                         scale=[1, 1, 0.9 + 0.2 * (s - 0.42)]))
    parts.append(group("Laces", laces))
    # The dirt: lumps of mud, each a body of its own (the dirt chunk template) stuck under the sole,
    # of varied size, turn and shade. The holder is the sole's first child and undoes the sole's
    # turn, so the lumps stand in the model's own axes, upside down (their crust toward the ground).
    chunks = []
    shades = ["Shoes/Dirt", "Shoes/DirtWet", "Shoes/DirtDry"]
    for i, (s, side, size) in enumerate([(0.12, 0.35, 1.0), (0.25, -0.45, 0.85), (0.38, 0.2, 1.15), (0.52, -0.35, 0.95),
                                         (0.63, 0.45, 0.8), (0.74, -0.1, 1.2), (0.86, 0.4, 0.9), (0.94, -0.3, 0.75)]):
        cake = obj("Cake", "Meshes/Tools/MudLump", [shades[i % 3]], position=[0.003 * (1 - 2 * (i % 2)), 0.0045, 0.001],
                   euler=[0, 25 * i, 0], scale=[0.03, 0.013, 0.024])
        chunks.append({"prefab": "Prefab/Tools/DirtChunkPfb", "name": "Chunk%d" % i,
                       "position": [SNEAKER.x(s), -0.005 * size, side * SNEAKER.hw(s)], "euler": [180, 47 * i, 0],
                       "scale": [size, size, size], "children": [cake]})
    parts[0]["children"] = [group("Dirt", chunks, position=[0, 0, SNEAKER_SOLE_TOP / 2], euler=[-90, 0, 0])]
    return group("Model", parts), route


# The derby's leather is painted and polished through a mask, so its texture coordinates are metric:
# one unit is LEATHER_UV_METRES on the surface in both directions, and a round brush stamp leaves a
# round mark. The band runs around the outline with the hidden strip under the foot squeezed, the two
# end caps have cells of their own beside it.
LEATHER_UV_METRES = 0.33
LEATHER_HIDDEN_SQUEEZE = 0.15


def derby_leather_mesh(sections=24, samples=40):
    def sub(a, b):
        return [x - y for x, y in zip(a, b)]

    def dot(a, b):
        return sum(x * y for x, y in zip(a, b))

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

    def unit(v):
        length = math.sqrt(dot(v, v)) or 1.0
        return [x / length for x in v]

    base = DERBY_SOLE_TOP - 0.003
    rows = []  # per section: (centre x, width, height, outline points from the bottom centre, weights)
    for i in range(sections + 1):
        s = i / sections
        w = max(0.006, 2 * DERBY.hw(min(max(s, 0.015), 0.985)) * 0.95)
        h = max(0.006, derby_height(s) + 0.003)
        ring = rounded_rect(w, h, 0.006, min(w / 2, h) * 0.7)
        ring = [[0.0, -h / 2]] + ring + [[0.0, -h / 2]]
        bottom = lambda a, b: abs(a[1] + h / 2) < 1e-9 and abs(b[1] + h / 2) < 1e-9
        lengths = [math.dist(a, b) * (LEATHER_HIDDEN_SQUEEZE if bottom(a, b) else 1) for a, b in zip(ring, ring[1:])]
        total = sum(lengths)
        # Evenly spaced by the squeezed arc length, so the hidden strip takes few points.
        points, arcs, k, walked = [], [], 0, 0.0
        for j in range(samples + 1):
            target = total * j / samples
            while k < len(lengths) - 1 and walked + lengths[k] < target:
                walked += lengths[k]
                k += 1
            t = 0 if lengths[k] == 0 else min(1.0, (target - walked) / lengths[k])
            points.append([lerp(ring[k][0], ring[k + 1][0], t), lerp(ring[k][1], ring[k + 1][1], t)])
            arcs.append(target)
        rows.append((DERBY.x(s), w, h, points, arcs, total))

    def at(i, j):
        x, w, h, points, _, _ = rows[i]
        ox, oy = points[j]
        return [x, base + h / 2 + oy, -ox]

    vertices, uv, normals, triangles = [], [], [], []
    along = [0.0] * (samples + 1)
    for i in range(sections + 1):
        if i:
            along = [along[j] + math.dist(at(i, j), at(i - 1, j)) for j in range(samples + 1)]
        total = rows[i][5]
        for j in range(samples + 1):
            p = at(i, j)
            du = sub(at(i, (j + 1) % samples), at(i, (j - 1) % samples))
            dv = sub(at(min(i + 1, sections), j), at(max(i - 1, 0), j))
            ox, oy = rows[i][3][j]
            outward = [0, oy, -ox]
            n = cross(du, dv)
            if dot(n, outward) < 0:
                n = [-c for c in n]
            vertices.append(p)
            normals.append(unit(n))
            uv.append([0.5 + (rows[i][4][j] - total / 2) / LEATHER_UV_METRES, 0.02 + along[j] / LEATHER_UV_METRES])
    cols = samples + 1

    def face(a, b, c, outward):
        if dot(cross(sub(vertices[b], vertices[a]), sub(vertices[c], vertices[a])), outward) < 0:
            b, c = c, b
        triangles.extend([a, b, c])

    for i in range(sections):
        for j in range(samples):
            a, b, c, d = i * cols + j, i * cols + j + 1, (i + 1) * cols + j + 1, (i + 1) * cols + j
            out = normals[a]
            face(a, b, c, out)
            face(a, c, d, out)
    band_u_min = min(u for u, _ in uv)
    # The caps: a fan over each end's outline, in its own cell left of the band.
    for i, direction, corner in ((0, -1, [0.015, 0.02]), (sections, 1, [0.015, 0.9])):
        _, w, h, points, _, _ = rows[i]
        centre = len(vertices)
        cx = rows[i][0]
        vertices.append([cx, base + h / 2, 0.0])
        normals.append([direction, 0.0, 0.0])
        uv.append([corner[0] + (w / 2) / LEATHER_UV_METRES, corner[1] + (h / 2) / LEATHER_UV_METRES])
        for j in range(samples):
            ox, oy = points[j]
            vertices.append(at(i, j))
            normals.append([direction, 0.0, 0.0])
            uv.append([corner[0] + (ox + w / 2) / LEATHER_UV_METRES, corner[1] + (oy + h / 2) / LEATHER_UV_METRES])
        for j in range(samples):
            face(centre, centre + 1 + j, centre + 1 + (j + 1) % samples, [direction, 0, 0])
        assert corner[0] + w / LEATHER_UV_METRES < band_u_min, "a cap overlaps the band"
    assert all(0 < u < 1 and 0 < v < 1 for u, v in uv), "the leather leaves the texture"
    # The object stands in the leather's middle (the tools aim at it), the mesh around it.
    middle = (min(p[1] for p in vertices) + max(p[1] for p in vertices)) / 2
    vertices = [[x, y - middle, z] for x, y, z in vertices]
    return mesh("Derby/Upper", vertices=vertices, triangles=triangles, uv=uv, normals=normals), [0, middle, 0]


def derby_quarter_seam(radius=0.0022, sides=8):
    """The quarter's edge as a thin raised seam round the heel: the leather under it stays on show."""
    base = DERBY_SOLE_TOP - 0.003

    def side(s):
        w = max(0.006, 2 * DERBY.hw(min(max(s, 0.015), 0.985)) * 0.95)
        # Along the heel at the quarter's height, then down to the welt at its front end.
        y = DERBY_SOLE_TOP - 0.002 + derby_height(s) * lerp(0.7, 0.18, min(1.0, max(0.0, (s - 0.3) / 0.15)))
        return DERBY.x(s), y, w / 2 + radius * 0.6

    steps = [0.45 - 0.45 * i / 14 for i in range(15)]
    x0, y0, z0 = side(0.0)
    back = [[x0 - radius * 0.6, y0, z0 * k / 4] for k in range(3, -4, -1)]
    centres = [[x, y, z] for x, y, z in (side(s) for s in steps)] + back + \
              [[x, y, -z] for x, y, z in (side(s) for s in reversed(steps))]
    ring = [[radius * math.cos(2 * math.pi * k / sides), radius * math.sin(2 * math.pi * k / sides)] for k in range(sides)]
    return mesh("Derby/QuarterSeam", builder="loft", sections=[{"center": c, "outline": ring} for c in centres],
                samples=sides, capped=True)


DERBY_NAILS = [(-0.025, 0), (-0.012, 0.018), (-0.012, -0.018), (0.012, 0.02), (0.012, -0.02), (0.024, 0)]


def derby_old_nails():
    """The old heel's nails (the nail template, head at the tread, shaft up into the heel), turned
    so the puller grips them face on. Each also reaches 9 cm out of the tread with a second contact
    on layer 20: a puller hovers where its last pull left it, that high above the heel."""
    reach = {"name": "Reach", "layer": 20,
             "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, -3.0, 0], "size": [0.6, 6.0, 0.6]}]}
    return [{"prefab": "Prefab/Tools/NAiLPfb", "name": "Nail%d" % i, "position": [dx, -DERBY_HEEL / 2, dz],
             "euler": [0, 60, 0], "children": [reach]} for i, (dx, dz) in enumerate(DERBY_NAILS)]


def derby_model():
    leather, leather_middle = derby_leather_mesh()
    mesh("Derby/Welt", **DERBY.loft(0.0, 1, DERBY_SOLE_TOP - 0.003, 0.96, lambda s: min(0.012, derby_height(s)),
                                    count=16, pad=0.004, top_round=0.2))
    seam = derby_quarter_seam()
    sole = footprint_mesh("Derby/Sole", DERBY, DERBY_SOLE, 0.003)
    new_sole = footprint_mesh("Derby/SoleNew", DERBY, DERBY_SOLE + 0.001, 0.003, scale=1.012)
    # The heel block: the back of the footprint, its front cut straight.
    heel_outline = [p for p in DERBY.footprint(count=40) if p[0] <= DERBY.x(0.27)]
    heel = mesh("Derby/Heel", builder="extrude", outline=heel_outline, depth=DERBY_HEEL, bevel=0.002, bevelSegments=2,
                crease=50)
    # Each heel has its origin in its middle (steps drag them about by it) and a box the finger's ray
    # and the targets it is dropped into can meet; the nails are the nail steps' own.
    heel_x = (min(p[0] for p in heel_outline) + max(p[0] for p in heel_outline)) / 2
    heel_box = [max(p[0] for p in heel_outline) - min(p[0] for p in heel_outline), DERBY_HEEL,
                2 * max(abs(p[1]) for p in heel_outline)]
    heel_new = mesh("Derby/HeelNew", builder="extrude", outline=[[(x - heel_x) * 1.01, y * 1.01] for x, y in heel_outline],
                    depth=DERBY_HEEL + 0.001, bevel=0.002, bevelSegments=2, crease=50)
    opening = mesh("Sneaker/Opening", builder="cylinder", radius=0.5, height=1, sides=20)
    eyestay = mesh("Derby/Eyestay", builder="roundedBox", size=[0.075, 0.006, 0.026], radius=0.0028, segments=2)
    lace = mesh("Derby/Lace", builder="capsule", radius=0.0028, height=0.05, sides=6, capRings=2)
    s_lace = 0.5
    lace_y = DERBY_SOLE_TOP + derby_height(s_lace)
    sole_position = [0, DERBY_HEEL + DERBY_SOLE / 2, 0]
    parts = [
        obj("Sole", sole, ["Shoes/LeatherSole"], position=sole_position, euler=[90, 0, 0],
            components=derby_sole_peel(sole_position, heel_front=DERBY.x(0.27))),
        # Its collider is switched on by the steps that work the leather, so other steps' rays pass.
        obj("Upper", leather, ["Shoes/Leather"], position=leather_middle, layer=21,
            components=[{"type": "MeshCollider", "enabled": False, "mesh": leather}]),
        obj("Welt", "Meshes/Derby/Welt", ["Shoes/LeatherDark"]),
        obj("QuarterSeam", seam, ["Shoes/LeatherDark"]),
        obj("Opening", opening, ["Shoes/LeatherDark"], position=[DERBY.x(0.2), DERBY_SOLE_TOP + derby_height(0.2) - 0.001, 0],
            euler=[0, 0, -3], scale=[0.1, 0.005, 0.058]),
        group("Heel", [obj("Block", heel, ["Shoes/HeelOld"], position=[-heel_x, 0, 0], euler=[90, 0, 0]),
                       group("Nails", derby_old_nails())],
              position=[heel_x, DERBY_HEEL / 2, 0], components=[{"type": "BoxCollider", "size": heel_box}]),
        obj("EyestayL", eyestay, ["Shoes/LeatherDark"], position=[DERBY.x(s_lace), lace_y + 0.001, 0.016], euler=[0, 0, 20]),
        obj("EyestayR", eyestay, ["Shoes/LeatherDark"], position=[DERBY.x(s_lace), lace_y + 0.001, -0.016], euler=[0, 0, 20]),
        group("Laces", [obj("Lace%d" % i, lace, ["Shoes/LeatherLace"],
                            position=[DERBY.x(s), DERBY_SOLE_TOP + derby_height(s) + 0.004, 0], euler=[90, 0, 0])
                        for i, s in enumerate([0.44, 0.5, 0.56])]),
    ]
    # The glue layers of the gluing steps: on the bottom of the upper in front of the heel, within its
    # flat part (the loft rounds off its last 6 mm), and over the new sole's top.
    glue_sheet("Derby/BottomGlue", DERBY, lambda s: 0.95 * DERBY.hw(s) - 0.009, 0.29, 0.95, 0.002)
    glue_sheet("Derby/SoleNewGlue", DERBY, lambda s: 1.012 * DERBY.hw(s) - 0.007, 0.03, 0.97, 0.003)
    new_heel = obj("HeelNewModel", heel_new, ["Shoes/HeelNew"], position=[heel_x, DERBY_HEEL / 2, 0], euler=[90, 0, 0],
                   components=[{"type": "BoxCollider", "size": [heel_box[0], heel_box[2], heel_box[1]]}])
    new_sole = obj("SoleNewModel", new_sole, ["Shoes/SoleNew"], position=[0, DERBY_HEEL + DERBY_SOLE / 2, 0], euler=[90, 0, 0])
    return group("Model", parts), new_heel, new_sole


def glue_sheet(name, shape, half_width_at, s_from, s_to, cell):
    """A glue layer in the shape of a footprint: columns a `cell` apart along x, each with the same
    number of vertices spread across its width (half_width_at(s)), so the outline stays smooth and
    narrows with the shape. Coordinates are in cells (the layer's object scales them back to
    metres); the sheet faces +z."""
    columns = [c for c in range(math.ceil(shape.x(s_from) / cell), math.floor(shape.x(s_to) / cell) + 1)]
    widest = max(half_width_at(c * cell / shape.length + 0.5) for c in columns)
    rows = math.ceil(widest / cell)
    vertices, triangles = [], []
    for c in columns:
        half = half_width_at(c * cell / shape.length + 0.5) / cell
        vertices += [[c, half * r / rows, 0] for r in range(-rows, rows + 1)]
    per_column = 2 * rows + 1
    for i in range(len(columns) - 1):
        for r in range(per_column - 1):
            a = i * per_column + r
            b, d, e = a + per_column, a + per_column + 1, a + 1
            triangles += [a, b, d, a, d, e]
    return mesh(name, vertices=vertices, triangles=triangles)


def derby_sole_peel(rest_position, heel_front):
    """The old sole's animator: state 0 holds it in place, state 1 peels it off from the toe, hinged
    at the front of the heel, until it tears free and drops; the end event reports it gone."""
    def pose(phi, drop):
        # Turned by phi about the model's z through the hinge on the sole's underside, then moved
        # by `drop`. The Euler triple (90 + phi, -90, -90) is that turn: linear in phi, no wrap.
        px, py = heel_front, DERBY_HEEL
        a = math.radians(phi)
        dx, dy = rest_position[0] - px, rest_position[1] - py
        x = px + dx * math.cos(a) - dy * math.sin(a) + drop[0]
        y = py + dx * math.sin(a) + dy * math.cos(a) + drop[1]
        return [x, y, rest_position[2]], [90 + phi, -90, -90]

    peel, free, step = 1.8, 2.4, 0.1
    position_keys, euler_keys = [], []
    for i in range(int(round(free / step)) + 1):
        t = i * step
        if t <= peel:
            k = t / peel
            phi, drop = -32 * k ** 1.4, [0, 0]  # harder at first, then it gives
        else:
            k = (t - peel) / (free - peel)
            phi, drop = -32 - 20 * k, [0.05 * k, -0.2 * k * k]  # torn free, it falls away
        p, e = pose(phi, drop)
        position_keys.append([t] + p)
        euler_keys.append([t] + e)
    write("Clips/Derby/SoleRest", {"type": "AnimationClip", "length": step, "loop": False, "curves": [
        curve("", "position", [[0] + rest_position]), curve("", "euler", [[0, 90, 0, 0]])]})
    write("Clips/Derby/SolePeel", {"type": "AnimationClip", "length": free, "loop": False, "curves": [
        curve("", "position", position_keys), curve("", "euler", euler_keys)],
        "events": [{"time": free, "method": "FinishAnimation"}]})
    return [{"type": "Animator", "states": [{"clip": "Clips/Derby/SoleRest"}, {"clip": "Clips/Derby/SolePeel"}]},
            {"type": "soleAnim"}]


def template(path, root):
    write(path, {"type": "Prefab", "root": root})


def shoe_models():
    # The shoe templates themselves are hand-written; they pull these in.
    model, route = sneaker_model()
    template("Prefab/Models/Shoes/SneakerModelPfb", model)
    template("Prefab/Models/Shoes/SneakerEdgeRoutePfb", route)
    model, heel_new, sole_new = derby_model()
    template("Prefab/Models/Shoes/DerbyModelPfb", model)
    template("Prefab/Models/Shoes/DerbyHeelNewPfb", heel_new)
    template("Prefab/Models/Shoes/DerbySoleNewPfb", sole_new)


# ---------------------------------------------------------------- customers
# Rotations as the engine reads Euler angles: z first, then x, then y (docs/engine.md).
def rot_x(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rot_y(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def rot_z(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def rotation(euler):
    return mat_mul(rot_y(euler[1]), mat_mul(rot_x(euler[0]), rot_z(euler[2])))


def euler_of(m):
    """The Euler angles (degrees) of a rotation matrix, read back as the engine reads them."""
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [x, y, z]


def transposed(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def normalized(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / n for c in v]


def toward(yaw, pitch):
    """Unit direction on a head facing +z: `yaw` degrees towards +x, `pitch` degrees up."""
    y, p = math.radians(yaw), math.radians(pitch)
    return [math.sin(y) * math.cos(p), math.sin(p), math.cos(y) * math.cos(p)]


def head_mesh(name, radius, squash, sides=32, rings=20):
    """A head: an ellipsoid whose front half has its normals bent up towards the key light, so
    the lower face stays as warm as the upper instead of falling into a dark band; the sides and
    the crown keep their true normals and the head its roundness."""
    vertices, normals, uv, triangles = [], [], [], []
    for k in range(rings + 1):
        phi = math.pi * k / rings
        for j in range(sides + 1):
            a = 2 * math.pi * j / sides  # the seam at the back
            d = [math.sin(phi) * math.sin(a), -math.cos(phi), math.sin(phi) * math.cos(a)]
            vertices.append([radius * squash[i] * d[i] for i in range(3)])
            n = normalized([d[i] / squash[i] for i in range(3)])
            front = max(n[2], 0.0)
            normals.append(normalized([n[0], n[1] * (1 - 0.5 * front) + 0.34 * front, n[2]]))
            uv.append([j / sides, k / rings])
    cols = sides + 1
    for k in range(rings):
        for j in range(sides):
            quad = [k * cols + j, k * cols + j + 1, (k + 1) * cols + j + 1, (k + 1) * cols + j]
            for tri in ([quad[0], quad[1], quad[2]], [quad[0], quad[2], quad[3]]):
                p = [vertices[i] for i in tri]
                e1 = [p[1][i] - p[0][i] for i in range(3)]
                e2 = [p[2][i] - p[0][i] for i in range(3)]
                face = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
                if sum(c * c for c in face) < 1e-16:
                    continue  # the poles
                # Clockwise seen from outside, as the builders wind them.
                centre = [sum(q[i] for q in p) for i in range(3)]
                if sum(face[i] * centre[i] for i in range(3)) < 0:
                    tri = [tri[0], tri[2], tri[1]]
                triangles += tri
    MESHES[name] = {"type": "Mesh", "vertices": vertices, "normals": normals, "uv": uv, "triangles": triangles}
    return "Meshes/" + name


def shell_mesh(name, radius, rim_degrees, lip=0.96, rounds=14):
    """A dome over a head of `radius`: the sphere from the crown down to `rim_degrees` from the
    top, with a flat lip turned in under its edge. Its edge is one clean curve, where a ball
    sunk into the head would cut a ragged one."""
    rim = math.radians(rim_degrees)
    inner = lip * math.sin(rim)
    profile = [[radius * inner, radius * math.cos(rim)]]
    for i in range(rounds + 1):
        a = rim * (1 - i / rounds)
        profile.append([radius * math.sin(a), radius * math.cos(a)])
    return mesh(name, builder="lathe", sides=32, crease=60, profile=profile)


def on_head(name, mesh_path, material, centre, radius, yaw, pitch, scale, lift=0.0, spin=0.0):
    """A face part on the head's surface, facing out."""
    d = toward(yaw, pitch)
    return obj(name, mesh_path, [material], position=[centre[i] + d[i] * (radius + lift) for i in range(3)],
               euler=[-pitch, yaw, spin], scale=scale)


# The figure's proportions: a big round head on a barrel of a body, thick short limbs.
HEAD_R = 0.2
HEAD_SQUASH = [1.0, 0.95, 0.96]
# Long legs, hidden by the counter, lift the body so more of it shows over the counter top.
WAIST = 0.84
NECK_TOP = WAIST + 0.53
SHOULDER = [0.27, WAIST + 0.46, 0]
ARM_LENGTH = 0.47
FIST = 0.15
# The left arm holds the shoe out on its fist, level and side on; the right one hangs.
HOLD_ARM = [-71, 32, 0]
REST_ARM_L = [0, 0, -12]
REST_ARM_R = [0, 0, 12]
# Leaning in to look, the pose the shoe is handed over and back in.
ATTENT_LEAN = 5


def character(kind):
    man = kind == "Man"
    M = lambda slot: kind + "/" + slot
    torso = mesh("Characters/Torso", builder="lathe", sides=32, crease=70,
                 profile=[[0, 0], [0.2, 0.0], [0.235, 0.05], [0.252, 0.2], [0.246, 0.34], [0.215, 0.45],
                          [0.15, 0.525], [0, 0.55]])
    hips = mesh("Characters/Hips", builder="lathe", sides=28, crease=70,
                profile=[[0, 0], [0.19, 0.0], [0.215, 0.05], [0.22, 0.16], [0, 0.17]])
    skirt = mesh("Characters/Skirt", builder="lathe", sides=32, crease=50,
                 profile=[[0, 0], [0.29, 0.0], [0.285, 0.03], [0.225, 0.34], [0, 0.35]])
    belt = mesh("Characters/Belt", builder="cylinder", radius=0.224, height=0.045, sides=28)
    leg = mesh("Characters/Leg", builder="capsule", radius=0.1, height=WAIST - 0.02, sides=16, capRings=4)
    shoe = mesh("Characters/Shoe", builder="roundedBox", size=[0.16, 0.09, 0.26], radius=0.045, segments=3)
    arm = mesh("Characters/Arm", builder="capsule", radius=0.085, height=0.48, sides=16, capRings=4)
    fist = mesh("Characters/Fist", builder="sphere", radius=0.5, sides=20, rings=12)
    small_ball = mesh("Characters/SmallBall", builder="sphere", radius=0.5, sides=14, rings=9)
    brim = mesh("Characters/Brim", builder="cylinder", radius=0.5, height=1, sides=24)
    head = head_mesh("Characters/Head", HEAD_R, HEAD_SQUASH)
    smile_outline = []
    for i in range(13):
        a = math.radians(lerp(200, 340, i / 12))
        smile_outline.append([0.058 * math.cos(a), 0.058 * math.sin(a)])
    for i in range(13):
        a = math.radians(lerp(340, 200, i / 12))
        smile_outline.append([0.043 * math.cos(a), 0.043 * math.sin(a) + 0.006])
    smile = mesh("Characters/Smile", builder="extrude", outline=smile_outline, depth=0.012, bevel=0.0)

    # The head group turns about the neck; the head's centre sits above it.
    c = [0, HEAD_R * HEAD_SQUASH[1] - 0.005, 0]
    front = HEAD_R * HEAD_SQUASH[2]
    face = [
        obj("Head", head, [M("Skin")], position=c),
        on_head("EyeL", small_ball, M("Face"), c, front, -20, 4, [0.046, 0.062, 0.024], lift=-0.004),
        on_head("EyeR", small_ball, M("Face"), c, front, 20, 4, [0.046, 0.062, 0.024], lift=-0.004),
        on_head("ShineL", small_ball, "Characters/EyeShine", c, front, -22.5, 7.5, [0.015, 0.015, 0.008], lift=0.005),
        on_head("ShineR", small_ball, "Characters/EyeShine", c, front, 17.5, 7.5, [0.015, 0.015, 0.008], lift=0.005),
        on_head("Smile", smile, M("Face"), c, front, 0, -16, None, lift=-0.001),
        on_head("CheekL", small_ball, "Characters/Blush", c, front, -36, -13, [0.06, 0.036, 0.016], lift=-0.004),
        on_head("CheekR", small_ball, "Characters/Blush", c, front, 36, -13, [0.06, 0.036, 0.016], lift=-0.004),
    ]
    if man:
        hair = shell_mesh("Characters/HairMan", HEAD_R * 1.05, 104)
        cap = shell_mesh("Characters/Cap", HEAD_R * 1.1, 84)
        face += [
            on_head("EarL", small_ball, M("Skin"), c, HEAD_R, -88, -22, [0.05, 0.08, 0.06], lift=-0.006),
            on_head("EarR", small_ball, M("Skin"), c, HEAD_R, 88, -22, [0.05, 0.08, 0.06], lift=-0.006),
            # Tipped back so the hairline runs high over the brow and low at the nape.
            obj("Hair", hair, [M("Hair")], position=c, euler=[-38, 0, 0]),
            obj("Cap", cap, [M("Cap")], position=c, euler=[-16, 0, 0]),
            obj("Brim", brim, [M("Cap")], position=[c[0], c[1] + 0.075, c[2] + 0.25], euler=[8, 0, 0],
                scale=[0.3, 0.016, 0.2]),
        ]
    else:
        hair = shell_mesh("Characters/HairWoman", HEAD_R * 1.06, 112)
        face += [
            # A side parting: the hairline sweeps lower over one brow.
            obj("Hair", hair, [M("Hair")], position=c, euler=[-42, 0, 10]),
            on_head("LockL", small_ball, M("Hair"), c, HEAD_R, -80, -24, [0.07, 0.21, 0.13], lift=0.0, spin=-6),
            on_head("LockR", small_ball, M("Hair"), c, HEAD_R, 80, -24, [0.07, 0.21, 0.13], lift=0.0, spin=6),
            obj("Bun", small_ball, [M("Hair")], position=[c[0], c[1] + 0.19, c[2] - 0.09], scale=[0.16, 0.15, 0.16]),
            obj("BowL", small_ball, [M("Bow")], position=[c[0] - 0.055, c[1] + 0.2, c[2] - 0.0], euler=[0, 0, 25],
                scale=[0.075, 0.05, 0.04]),
            obj("BowR", small_ball, [M("Bow")], position=[c[0] + 0.055, c[1] + 0.2, c[2] - 0.0], euler=[0, 0, -25],
                scale=[0.075, 0.05, 0.04]),
        ]
    sleeve = M("Shirt") if man else M("Top")
    leg_mat = M("Trousers") if man else M("Leggings")
    torso_scale = [1.0, 1.0, 0.8] if man else [0.94, 0.98, 0.78]
    body = [
        obj("LegL", leg, [leg_mat], position=[-0.11, WAIST / 2, 0]),
        obj("LegR", leg, [leg_mat], position=[0.11, WAIST / 2, 0]),
        obj("ShoeL", shoe, [M("Shoes")], position=[-0.11, 0.045, 0.04]),
        obj("ShoeR", shoe, [M("Shoes")], position=[0.11, 0.045, 0.04]),
        obj("Torso", torso, [sleeve], position=[0, WAIST, 0], scale=torso_scale),
    ]
    if man:
        body += [obj("Hips", hips, [M("Trousers")], position=[0, WAIST - 0.12, 0], scale=[1, 1, 0.8]),
                 obj("Belt", belt, [M("Belt")], position=[0, WAIST + 0.025, 0], scale=[1, 1, 0.8])]
    else:
        body += [obj("Skirt", skirt, [M("Skirt")], position=[0, WAIST - 0.24, 0], scale=[1, 1, 0.8])]
    # The holding hand undoes the arm's turn, so its grip faces the way the body does and the shoe
    # rests level on the fist, side on to the counter; the grip turns it to face the camera.
    undo = euler_of(transposed(rotation(HOLD_ARM)))
    hand = {"name": "HandL", "position": [0, -ARM_LENGTH, 0], "euler": undo,
            "children": [obj("Fist", fist, [M("Skin")], scale=[FIST * 1.06, FIST * 0.88, FIST]),
                         {"name": "Grip", "id": "hand", "euler": [0, 180, 0]}]}
    body += [
        group("ArmL", [obj("Sleeve", arm, [sleeve], position=[0, -0.2, 0]), hand],
              position=[-SHOULDER[0], SHOULDER[1], SHOULDER[2]], euler=HOLD_ARM),
        group("ArmR", [obj("Sleeve", arm, [sleeve], position=[0, -0.2, 0]),
                       obj("HandR", fist, [M("Skin")], position=[0, -ARM_LENGTH, 0], scale=[FIST, FIST, FIST])],
              position=SHOULDER, euler=REST_ARM_R),
        group("Head", face, position=[0, NECK_TOP, 0]),
    ]
    palette = {"name": "Materials", "components": [
        {"type": "MeshRenderer", "materials": ["Materials/" + M(s) for s in CHARACTER_SLOTS[kind]]}]}
    name = "CharacterMan" if man else "CharacterWoman"
    clips = "Clips/" + kind
    root = {
        "name": name,
        "components": [
            {"type": "Character", "myType": "male" if man else "female", "myAnim": "#self", "leftHand": "#hand",
             "myRenderer": "#palette", "finShoePlace": "#fin"},
            {"type": "Animator", "states": [{"clip": clips + "Wait"}, {"clip": clips + "Attent"},
                                            {"clip": clips + "Pleased"}, {"clip": clips + "Happy"}]},
        ],
        "id": "self",
        # The figure is built facing +z and turned to face the customer's forward, -z, where the
        # shoe's offsets and the camera expect the front.
        "children": [dict(palette, id="palette"), group("Figure", [group("Body", body)], euler=[0, 180, 0]),
                     # The boxed shoe is set down on the counter in front of the customer.
                     {"name": "FinShoePlace", "id": "fin", "position": [0, 0.962, -0.42]}],
    }
    write("Prefab/Characters/" + name + "Pfb", {"type": "Prefab", "root": root})
    write_clips(kind, torso_scale)


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def write_clips(kind, ts):
    # Every clip keys the same parts, so no pose is left over from the clip before it.
    def clip(length, body_pos, body_euler, head_euler, torso_scale, arm_l, arm_r, smile_scale, loop=True):
        return {"type": "AnimationClip", "length": length, "loop": loop, "curves": [
            curve("Figure/Body", "position", body_pos), curve("Figure/Body", "euler", body_euler),
            curve("Figure/Body/Head", "euler", head_euler), curve("Figure/Body/Torso", "scale", torso_scale),
            curve("Figure/Body/ArmL", "euler", arm_l), curve("Figure/Body/ArmR", "euler", arm_r),
            curve("Figure/Body/Head/Smile", "scale", smile_scale)]}

    def torso(k):
        return [ts[0] * (1 + 0.02 * k), ts[1] * (1 + 0.03 * k), ts[2] * (1 + 0.02 * k)]

    def still(length, value):
        return [[0] + value, [length] + value]

    # Waiting while the work goes on: arms at rest, clear of the shoe on the counter.
    write("Clips/%sWait" % kind, clip(
        2.4,
        [[0, 0, 0, 0], [1.2, 0, 0.006, 0], [2.4, 0, 0, 0]],
        still(2.4, [0, 0, 0]),
        [[0, 0, 0, 0], [1.2, -3, 0, 2], [2.4, 0, 0, 0]],
        [[0] + torso(0), [1.2] + torso(1), [2.4] + torso(0)],
        [[0] + REST_ARM_L, [1.2, 0, 0, -14], [2.4] + REST_ARM_L],
        [[0] + REST_ARM_R, [1.2, 0, 0, 14], [2.4] + REST_ARM_R],
        still(2.4, [1, 1, 1])))
    # Holding the shoe out, leaning in; the head up, towards whoever takes it.
    write("Clips/%sAttent" % kind, clip(
        2.0,
        still(2.0, [0, 0, 0]),
        [[0, ATTENT_LEAN, 0, 0], [1.0, ATTENT_LEAN + 1, 0, 0], [2.0, ATTENT_LEAN, 0, 0]],
        [[0, -2, 0, -5], [1.0, -3, 0, -7], [2.0, -2, 0, -5]],
        [[0] + torso(0), [1.0] + torso(0.6), [2.0] + torso(0)],
        still(2.0, HOLD_ARM),
        [[0] + REST_ARM_R, [1.0, 0, 0, 14], [2.0] + REST_ARM_R],
        still(2.0, [1, 1, 1])))
    # The repaired shoe comes back: the hand rises to meet it from the side, after the shoe's
    # flight of half a second, so it comes up under the sole rather than through it; then a
    # pleased nod, and breathing, held as it was brought, for longer than anyone reads the page.
    rise, nods = 0.55, [0.75, 1.05, 1.35, 1.65]
    breaths = [1.65 + 1.0 * i for i in range(31)]
    write("Clips/%sPleased" % kind, clip(
        breaths[-1],
        still(breaths[-1], [0, 0, 0]),
        still(breaths[-1], [ATTENT_LEAN, 0, 0]),
        [[0, -2, 0, 0], [nods[0], -2, 0, 0], [nods[1], 10, 0, 0], [nods[2], -2, 0, 0], [nods[3], 8, 0, 0],
         [breaths[1], -2, 0, 0], [breaths[-1], -2, 0, 0]],
        [[t] + torso(0.7 * (i % 2)) for i, t in enumerate([0] + breaths)],
        [[0] + REST_ARM_L, [rise] + HOLD_ARM, [breaths[-1]] + HOLD_ARM],
        still(breaths[-1], [0, 0, 16]),
        still(breaths[-1], [1.15, 1.1, 1]), loop=False))
    # Paid: a jump with both arms up and the widest smile; the box waits on the counter.
    write("Clips/%sHappy" % kind, clip(
        0.7,
        [[0, 0, 0, 0], [0.12, 0, 0.0, 0], [0.35, 0, 0.13, 0], [0.58, 0, 0.0, 0], [0.7, 0, 0, 0]],
        [[0, 0, 0, 0], [0.35, -3, 0, 0], [0.7, 0, 0, 0]],
        [[0, -6, 0, 4], [0.35, -10, 0, -4], [0.7, -6, 0, 4]],
        [[0] + torso(0), [0.1] + [ts[0] * 1.04, ts[1] * 0.95, ts[2] * 1.04], [0.35] + torso(1), [0.7] + torso(0)],
        [[0, 0, 0, -140], [0.35, 0, 0, -160], [0.7, 0, 0, -140]],
        [[0, 0, 0, 140], [0.35, 0, 0, 160], [0.7, 0, 0, 140]],
        still(0.7, [1.35, 1.3, 1])))


# ---------------------------------------------------------------- props and effects
def box():
    body = mesh("Props/BoxBody", builder="roundedBox", size=[0.26, 0.13, 0.16], radius=0.006, segments=2)
    lid = mesh("Props/BoxLid", builder="roundedBox", size=[0.272, 0.032, 0.172], radius=0.006, segments=2)
    band = mesh("Props/BoxBand", builder="box", size=[0.04, 0.034, 0.176])
    root = {"name": "Box", "children": [
        obj("Body", body, ["Props/BoxTeal"]),
        group("Lid", [obj("LidTop", lid, ["Props/BoxLid"]), obj("Band", band, ["Props/BoxBand"])],
              position=[0, 0.08, 0])]}
    write("Prefab/BOXPfb", {"type": "Prefab", "root": root})


def circle_effect():
    ring = mesh("Props/Ring", builder="lathe", sides=32, crease=80,
                profile=[[0.40, 0], [0.5, 0.0], [0.5, 0.02], [0.40, 0.02], [0.40, 0]])
    grow = {"type": "AnimationClip", "length": 0.45, "loop": False, "curves": [
        curve("Ring", "scale", [[0, 0.02, 1, 0.02], [0.3, 0.09, 1, 0.09], [0.45, 0.0, 0, 0.0]])]}
    write("Clips/CircleBurst", grow)
    root = {"name": "CircleParticle", "components": [{"type": "Animation", "clip": "Clips/CircleBurst"}],
            "children": [
                obj("Ring", ring, ["Props/Ring"], euler=[-90, 0, 0], scale=[0.02, 1, 0.02]),
                {"name": "Sparks", "euler": [-90, 0, 0], "components": [
                    {"type": "ParticleSystem", "rate": 120, "lifetime": 0.35, "speed": 0.35, "spread": 80,
                     "startSize": 0.018, "endSize": 0.0, "maxParticles": 40,
                     "startColor": [1.0, 0.86, 0.40, 1], "endTint": [1, 0.7, 0.5, 0]}]}]}
    # Prefab/FX/CircleParticlePfb is hand-written around this model: it adds the effect's lifetime.
    template("Prefab/Models/FX/CircleParticleModelPfb", root)


def confetti():
    # Two cannons in the lower corners of the view shoot up and inwards; the pieces fall back.
    colours = [CORAL, TEAL, GOLD, GREEN]
    bursts = []
    for side in (-1, 1):
        for i, c in enumerate(colours):
            bursts.append({"name": "Confetti%s%d" % ("L" if side < 0 else "R", i),
                           "position": [side * 0.42, -0.72, 0.05 * i], "euler": [-75 + 4 * i, side * -22, 0],
                           "components": [{"type": "ParticleSystem", "rate": 16, "lifetime": 2.2, "speed": 2.1,
                                           "spread": 18 + 3 * i, "startSize": 0.03, "endSize": 0.02,
                                           "gravity": 0.22, "maxParticles": 60, "startColor": c,
                                           "endTint": [1, 1, 1, 0.4]}]})
    write("Prefab/FX/ConfettiPfb", {"type": "Prefab", "root": {"name": "Confetti", "children": bursts}})


# ---------------------------------------------------------------- shop furniture
def shop():
    quad = mesh("Shop/Quad", vertices=[[-0.5, -0.5, 0], [-0.5, 0.5, 0], [0.5, 0.5, 0], [0.5, -0.5, 0]],
                triangles=[0, 1, 2, 0, 2, 3], uv=[[0, 0], [0, 1], [1, 1], [1, 0]])
    cube = mesh("Shop/Cube", builder="box", size=[1, 1, 1])
    soft_cube = mesh("Shop/SoftCube", builder="roundedBox", size=[1, 1, 1], radius=0.03, segments=2)
    disc = mesh("Shop/Disc", builder="cylinder", radius=0.5, height=1, sides=32)
    shade = mesh("Shop/LampShade", builder="lathe", sides=24, crease=35,
                 profile=[[0.17, 0], [0.16, 0.02], [0.1, 0.13], [0.03, 0.17], [0, 0.175]])
    bulb = mesh("Shop/Bulb", builder="sphere", radius=0.055, sides=16, rings=10)
    pot = mesh("Shop/Pot", builder="lathe", sides=18, crease=35,
               profile=[[0, 0], [0.07, 0.0], [0.09, 0.13], [0.1, 0.14], [0.1, 0.15], [0, 0.15]])
    leaf = mesh("Shop/Leaf", builder="sphere", radius=0.5, sides=10, rings=7)
    jar = mesh("Shop/Jar", builder="lathe", sides=18, crease=35,
               profile=[[0, 0], [0.05, 0.0], [0.055, 0.1], [0.045, 0.12], [0, 0.12]])

    def box_obj(name, mat, pos, size, soft=False, **kw):
        return obj(name, soft_cube if soft else cube, [mat], position=pos, scale=size, **kw)

    # Back wall with window, wainscot and rail.
    wall = {"name": "BackWall", "children": [
        obj("Upper", quad, ["Shop/WallCream"], position=[0, 2.3, 0], scale=[6, 2.4, 1]),
        obj("Wainscot", quad, ["Shop/WallSage"], position=[0, 0.55, -0.03], scale=[6, 1.1, 1]),
        box_obj("Rail", "Shop/Wood", [0, 1.1, -0.04], [6, 0.06, 0.06]),
        box_obj("Skirting", "Shop/WoodDark", [0, 0.06, -0.04], [6, 0.12, 0.04]),
        box_obj("SideL", "Shop/WallSide", [-2.2, 1.7, -1.6], [0.1, 3.4, 3.4]),
        box_obj("SideR", "Shop/WallSide", [2.2, 1.7, -1.6], [0.1, 3.4, 3.4]),
        box_obj("Floor", "Shop/Floor", [0, -0.05, -1.6], [4.4, 0.1, 3.4]),
    ]}
    write("Prefab/Shop/BackWallPfb", {"type": "Prefab", "root": wall})

    # The window: golden sky behind, a low sun, rooftops, a wooden frame with a cross.
    frame = "Shop/Wood"
    window = {"name": "Window", "children": [
        obj("Sky", quad, ["Shop/Sky"], position=[0, 0, 0.04], scale=[1.1, 1.0, 1]),
        obj("Sun", disc, ["Shop/Sun"], position=[0.22, -0.12, 0.035], euler=[-90, 0, 0], scale=[0.26, 0.01, 0.26]),
        box_obj("Roofs", "Shop/Roofs", [-0.18, -0.42, 0.03], [0.6, 0.2, 0.01]),
        box_obj("Roofs2", "Shop/Roofs", [0.33, -0.38, 0.028], [0.36, 0.26, 0.01]),
        box_obj("FrameTop", frame, [0, 0.53, 0], [1.22, 0.07, 0.09]),
        box_obj("FrameBottom", frame, [0, -0.53, -0.02], [1.3, 0.08, 0.14]),
        box_obj("FrameLeft", frame, [-0.585, 0, 0], [0.07, 1.1, 0.09]),
        box_obj("FrameRight", frame, [0.585, 0, 0], [0.07, 1.1, 0.09]),
        box_obj("MullionV", frame, [0, 0, 0], [0.035, 1.0, 0.05]),
        box_obj("MullionH", frame, [0, 0.05, 0], [1.12, 0.035, 0.05]),
        obj("Pot", pot, ["Shop/Pot"], position=[-0.35, -0.49, -0.04]),
        obj("Leaf0", leaf, ["Shop/Leaf"], position=[-0.35, -0.27, -0.04], scale=[0.16, 0.2, 0.16]),
        obj("Leaf1", leaf, ["Shop/Leaf"], position=[-0.42, -0.31, -0.06], euler=[0, 0, 30], scale=[0.1, 0.15, 0.1]),
        obj("Leaf2", leaf, ["Shop/Leaf"], position=[-0.28, -0.32, -0.05], euler=[0, 0, -30], scale=[0.1, 0.14, 0.1]),
    ]}
    write("Prefab/Shop/WindowPfb", {"type": "Prefab", "root": window})

    # Counter: a wooden body with two panels, a top that overhangs, a few things on it.
    counter = {"name": "Counter", "children": [
        box_obj("Body", "Shop/Wood", [0, 0.45, 0], [2.6, 0.9, 0.6]),
        box_obj("PanelL", "Shop/WoodDark", [-0.55, 0.46, -0.305], [0.9, 0.6, 0.02], soft=True),
        box_obj("PanelR", "Shop/WoodDark", [0.55, 0.46, -0.305], [0.9, 0.6, 0.02], soft=True),
        box_obj("Top", "Shop/CounterTop", [0, 0.93, -0.02], [2.75, 0.06, 0.72], soft=True),
        box_obj("Kick", "Shop/WoodDark", [0, 0.05, -0.28], [2.6, 0.1, 0.06]),
        obj("Jar", jar, ["Shop/Teal"], position=[-0.62, 0.96, 0.1]),
        box_obj("Brush0", "Shop/Wood", [-0.63, 1.12, 0.1], [0.018, 0.14, 0.018], euler=[0, 0, 8]),
        box_obj("Brush1", "Shop/Coral", [-0.6, 1.11, 0.11], [0.018, 0.12, 0.018], euler=[0, 0, -10]),
        box_obj("Tin", "Shop/Coral", [0.66, 1.0, 0.12], [0.12, 0.07, 0.12], soft=True),
        obj("TinLid", disc, ["Shop/Gold"], position=[0.66, 1.04, 0.12], scale=[0.1, 0.012, 0.1]),
    ]}
    write("Prefab/Shop/CounterPfb", {"type": "Prefab", "root": counter})

    # Shelves with shoe boxes.
    boxes = []
    colours = ["Shop/Teal", "Shop/Coral", "Shop/Cream", "Shop/Teal", "Shop/Cream", "Shop/Coral"]
    for row, y in enumerate([0.05, 0.55]):
        x = -0.42
        for i in range(3):
            c = colours[row * 3 + i]
            w = 0.26
            boxes.append(box_obj("Box%d%d" % (row, i), c, [x + 0.13, y + 0.075, 0], [w, 0.15, 0.22], soft=True))
            boxes.append(box_obj("Lid%d%d" % (row, i), "Shop/WoodDark" if c == "Shop/Cream" else "Shop/Cream",
                                 [x + 0.13, y + 0.155, 0], [w + 0.01, 0.03, 0.23], soft=True))
            x += w + 0.035
    shelves = {"name": "Shelves", "children": [
        box_obj("Board0", "Shop/Wood", [0, 0.02, 0], [1.0, 0.04, 0.28]),
        box_obj("Board1", "Shop/Wood", [0, 0.52, 0], [1.0, 0.04, 0.28]),
        box_obj("Bracket0", "Shop/WoodDark", [-0.42, -0.06, 0.06], [0.04, 0.12, 0.16]),
        box_obj("Bracket1", "Shop/WoodDark", [0.42, -0.06, 0.06], [0.04, 0.12, 0.16]),
        box_obj("Bracket2", "Shop/WoodDark", [-0.42, 0.44, 0.06], [0.04, 0.12, 0.16]),
        box_obj("Bracket3", "Shop/WoodDark", [0.42, 0.44, 0.06], [0.04, 0.12, 0.16]),
    ] + boxes}
    write("Prefab/Shop/ShelvesPfb", {"type": "Prefab", "root": shelves})

    lamp = {"name": "Lamp", "children": [
        box_obj("Cord", "Shop/WoodDark", [0, 0.6, 0], [0.012, 1.2, 0.012]),
        obj("Shade", shade, ["Shop/Teal"], position=[0, -0.17, 0]),
        obj("Bulb", bulb, ["Shop/Bulb"], position=[0, -0.17, 0]),
    ]}
    write("Prefab/Shop/LampPfb", {"type": "Prefab", "root": lamp})

    vise = mesh("Shop/ViseJaw", builder="roundedBox", size=[0.12, 0.08, 0.06], radius=0.01, segments=2)
    bench = {"name": "Workbench", "children": [
        box_obj("Top", "Shop/Wood", [0, 0.47, 0], [1.2, 0.06, 0.7], soft=True),
        box_obj("LegFL", "Shop/WoodDark", [-0.54, 0.22, -0.3], [0.07, 0.46, 0.07]),
        box_obj("LegFR", "Shop/WoodDark", [0.54, 0.22, -0.3], [0.07, 0.46, 0.07]),
        box_obj("LegBL", "Shop/WoodDark", [-0.54, 0.22, 0.3], [0.07, 0.46, 0.07]),
        box_obj("LegBR", "Shop/WoodDark", [0.54, 0.22, 0.3], [0.07, 0.46, 0.07]),
        box_obj("Shelf", "Shop/WoodDark", [0, 0.12, 0], [1.1, 0.04, 0.6]),
        obj("Vise", vise, ["Shop/Metal"], position=[-0.4, 0.54, -0.2]),
        obj("ViseJaw", vise, ["Shop/Teal"], position=[-0.4, 0.54, -0.28]),
    ]}
    write("Prefab/Shop/WorkbenchPfb", {"type": "Prefab", "root": bench})


def main():
    global ROOT
    parser = argparse.ArgumentParser(description="Writes the generated content assets.")
    parser.add_argument("--out", default=ROOT, help="the Resources folder to write into (default: the game's own)")
    ROOT = parser.parse_args().out
    for name, m in MATERIALS.items():
        write("Materials/" + name, m)
    for name, t in TEXTURES.items():
        write("Materials/" + name, t)
    shoe_models()
    character("Man")
    character("Woman")
    box()
    circle_effect()
    confetti()
    shop()
    for name, m in MESHES.items():
        write("Meshes/" + name, m)


if __name__ == "__main__":
    main()
