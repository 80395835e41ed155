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
    "Shoes/Lace": lit([0.99, 0.98, 0.95, 1]),
    "Shoes/Dirt": lit([0.45, 0.32, 0.20, 1], _MainTex="Materials/Tex/Grain"),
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


def obj(name, mesh_path=None, materials=None, position=None, euler=None, scale=None, children=None, **extra):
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
    if children:
        o["children"] = children
    return o


def group(name, children, **kw):
    return obj(name, children=children, **kw)


def sneaker_model():
    mesh("Sneaker/Upper", **SNEAKER.loft(0, 1, SNEAKER_SOLE_TOP - 0.004, 0.93, lambda s: sneaker_height(s) + 0.004, count=16))
    mesh("Sneaker/Mudguard", **SNEAKER.loft(0.0, 1, SNEAKER_SOLE_TOP - 0.004, 0.94,
                                            lambda s: min(0.03, sneaker_height(s) * 0.8), count=16, pad=0.008,
                                            top_round=0.05))
    mesh("Sneaker/HeelCounter", **SNEAKER.loft(0.0, 0.24, SNEAKER_SOLE_TOP - 0.002, 0.94,
                                               lambda s: lerp(0.072, 0.036, s / 0.24), count=6, pad=0.012,
                                               top_round=0.08))
    sole = footprint_mesh("Sneaker/Sole", SNEAKER, SNEAKER_SOLE_TOP, 0.008)
    band = footprint_mesh("Sneaker/SoleEdge", SNEAKER, 0.011, 0.003, scale=1.035)
    tongue = mesh("Sneaker/Tongue", builder="roundedBox", size=[0.05, 0.03, 0.06], radius=0.012, segments=3)
    opening = mesh("Sneaker/Opening", builder="cylinder", radius=0.5, height=1, sides=20)
    lace = mesh("Sneaker/Lace", builder="capsule", radius=0.0045, height=0.085, sides=8, capRings=2)
    dirt = mesh("Shoes/DirtClump", builder="sphere", radius=0.5, sides=10, rings=7)
    parts = [
        obj("Sole", sole, ["Shoes/SneakerSole"], position=[0, SNEAKER_SOLE_TOP / 2, 0], euler=[90, 0, 0]),
        obj("SoleEdge", band, ["Shoes/SneakerSoleEdge"], position=[0, SNEAKER_SOLE_TOP * 0.55, 0], euler=[90, 0, 0]),
        obj("Upper", "Meshes/Sneaker/Upper", ["Shoes/SneakerWhite"]),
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
    clumps = []
    rng_positions = [(0.12, 0.3, 0.028), (0.22, -0.5, 0.022), (0.4, 0.1, 0.03), (0.55, -0.45, 0.024),
                     (0.68, 0.4, 0.032), (0.8, -0.1, 0.026), (0.9, 0.35, 0.02), (0.3, 0.6, 0.018)]
    for i, (s, side, size) in enumerate(rng_positions):
        clumps.append(obj("Clump%d" % i, dirt, ["Shoes/Dirt"], position=[SNEAKER.x(s), -0.002, side * SNEAKER.hw(s)],
                          euler=[0, 37 * i, 0], scale=[size * 1.3, size * 0.55, size]))
    parts.append(group("Dirt", clumps))
    return group("Model", parts)


def derby_model():
    mesh("Derby/Upper", **DERBY.loft(0, 1, DERBY_SOLE_TOP - 0.003, 0.95, lambda s: derby_height(s) + 0.003, count=16,
                                     top_round=0.7))
    mesh("Derby/Welt", **DERBY.loft(0.0, 1, DERBY_SOLE_TOP - 0.003, 0.96, lambda s: min(0.012, derby_height(s)),
                                    count=16, pad=0.004, top_round=0.2))
    mesh("Derby/Quarter", **DERBY.loft(0.0, 0.42, DERBY_SOLE_TOP - 0.002, 0.95,
                                       lambda s: derby_height(s) * 0.7, count=8, pad=0.008, top_round=0.05))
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
    parts = [
        obj("Sole", sole, ["Shoes/LeatherSole"], position=[0, DERBY_HEEL + DERBY_SOLE / 2, 0], euler=[90, 0, 0]),
        obj("Upper", "Meshes/Derby/Upper", ["Shoes/Leather"]),
        obj("Welt", "Meshes/Derby/Welt", ["Shoes/LeatherDark"]),
        obj("Quarter", "Meshes/Derby/Quarter", ["Shoes/Leather"]),
        obj("Opening", opening, ["Shoes/LeatherDark"], position=[DERBY.x(0.2), DERBY_SOLE_TOP + derby_height(0.2) - 0.001, 0],
            euler=[0, 0, -3], scale=[0.1, 0.005, 0.058]),
        group("Heel", [obj("Block", heel, ["Shoes/HeelOld"], position=[-heel_x, 0, 0], euler=[90, 0, 0])],
              position=[heel_x, DERBY_HEEL / 2, 0], components=[{"type": "BoxCollider", "size": heel_box}]),
        obj("EyestayL", eyestay, ["Shoes/LeatherDark"], position=[DERBY.x(s_lace), lace_y + 0.001, 0.016], euler=[0, 0, 20]),
        obj("EyestayR", eyestay, ["Shoes/LeatherDark"], position=[DERBY.x(s_lace), lace_y + 0.001, -0.016], euler=[0, 0, 20]),
        group("Laces", [obj("Lace%d" % i, lace, ["Shoes/LeatherLace"],
                            position=[DERBY.x(s), DERBY_SOLE_TOP + derby_height(s) + 0.004, 0], euler=[90, 0, 0])
                        for i, s in enumerate([0.44, 0.5, 0.56])]),
    ]
    new_heel = obj("HeelNewModel", heel_new, ["Shoes/HeelNew"], position=[heel_x, DERBY_HEEL / 2, 0], euler=[90, 0, 0],
                   components=[{"type": "BoxCollider", "size": [heel_box[0], heel_box[2], heel_box[1]]}])
    new_sole = obj("SoleNewModel", new_sole, ["Shoes/SoleNew"], position=[0, DERBY_HEEL + DERBY_SOLE / 2, 0], euler=[90, 0, 0])
    return group("Model", parts), new_heel, new_sole


def template(path, root):
    write(path, {"type": "Prefab", "root": root})


def shoe_models():
    # The shoe templates themselves are hand-written; they pull these in.
    template("Prefab/Models/Shoes/SneakerModelPfb", sneaker_model())
    model, heel_new, sole_new = derby_model()
    template("Prefab/Models/Shoes/DerbyModelPfb", model)
    template("Prefab/Models/Shoes/DerbyHeelNewPfb", heel_new)
    template("Prefab/Models/Shoes/DerbySoleNewPfb", sole_new)


# ---------------------------------------------------------------- customers
def character(kind):
    man = kind == "Man"
    M = lambda slot: kind + "/" + slot
    torso = mesh("Characters/Torso", builder="lathe", sides=28, crease=70,
                 profile=[[0, 0], [0.19, 0.0], [0.225, 0.06], [0.235, 0.28], [0.22, 0.42], [0.16, 0.52], [0, 0.545]])
    hips = mesh("Characters/Hips", builder="lathe", sides=24, crease=70,
                profile=[[0, 0], [0.17, 0.0], [0.2, 0.05], [0.205, 0.16], [0, 0.17]])
    skirt = mesh("Characters/Skirt", builder="lathe", sides=28, crease=50,
                 profile=[[0, 0], [0.27, 0.0], [0.265, 0.03], [0.205, 0.34], [0, 0.35]])
    belt = mesh("Characters/Belt", builder="cylinder", radius=0.209, height=0.04, sides=24)
    leg = mesh("Characters/Leg", builder="capsule", radius=0.085, height=0.72, sides=14, capRings=4)
    shoe = mesh("Characters/Shoe", builder="roundedBox", size=[0.14, 0.085, 0.25], radius=0.04, segments=3)
    arm = mesh("Characters/Arm", builder="capsule", radius=0.07, height=0.5, sides=14, capRings=4)
    ball = mesh("Characters/Ball", builder="sphere", radius=0.5, sides=24, rings=14)
    fist = mesh("Characters/Fist", builder="sphere", radius=0.5, sides=16, rings=10)
    small_ball = mesh("Characters/SmallBall", builder="sphere", radius=0.5, sides=12, rings=8)
    neck = mesh("Characters/Neck", builder="cylinder", radius=0.07, height=0.12, sides=14)
    brim = mesh("Characters/Brim", builder="cylinder", radius=0.5, height=1, sides=20)
    smile_outline = []
    for i in range(13):
        a = math.radians(lerp(205, 335, i / 12))
        smile_outline.append([0.05 * math.cos(a), 0.05 * math.sin(a)])
    for i in range(13):
        a = math.radians(lerp(335, 205, i / 12))
        smile_outline.append([0.036 * math.cos(a), 0.036 * math.sin(a) + 0.004])
    smile = mesh("Characters/Smile", builder="extrude", outline=smile_outline, depth=0.03, bevel=0.0)

    head_r = 0.18
    face = [
        obj("Head", ball, [M("Skin")], position=[0, head_r - 0.01, 0], scale=[2 * head_r, 2 * head_r * 0.97, 2 * head_r]),
        obj("EyeL", small_ball, [M("Face")], position=[-0.062, head_r + 0.015, 0.162], scale=[0.038, 0.048, 0.02]),
        obj("EyeR", small_ball, [M("Face")], position=[0.062, head_r + 0.015, 0.162], scale=[0.038, 0.048, 0.02]),
        obj("Smile", smile, [M("Face")], position=[0, head_r - 0.035, 0.151]),
        obj("CheekL", small_ball, ["Characters/Blush"], position=[-0.105, head_r - 0.035, 0.128], euler=[0, -38, 0],
            scale=[0.05, 0.03, 0.014]),
        obj("CheekR", small_ball, ["Characters/Blush"], position=[0.105, head_r - 0.035, 0.128], euler=[0, 38, 0],
            scale=[0.05, 0.03, 0.014]),
        obj("Nose", small_ball, [M("Skin")], position=[0, head_r - 0.005, 0.178], scale=[0.04, 0.035, 0.03]),
        obj("EarL", small_ball, [M("Skin")], position=[-0.175, head_r - 0.005, 0], scale=[0.04, 0.07, 0.05]),
        obj("EarR", small_ball, [M("Skin")], position=[0.175, head_r - 0.005, 0], scale=[0.04, 0.07, 0.05]),
    ]
    if man:
        face += [
            obj("Hair", ball, [M("Hair")], position=[0, head_r + 0.055, -0.03], scale=[0.385, 0.26, 0.38]),
            obj("Cap", ball, [M("Cap")], position=[0, head_r + 0.085, -0.015], scale=[0.375, 0.22, 0.375]),
            obj("Brim", brim, [M("Cap")], position=[0, head_r + 0.085, 0.14], euler=[-8, 0, 0], scale=[0.3, 0.014, 0.2]),
        ]
    else:
        face += [
            obj("Hair", ball, [M("Hair")], position=[0, head_r + 0.05, -0.035], scale=[0.41, 0.33, 0.39]),
            obj("Bob", ball, [M("Hair")], position=[0, head_r - 0.06, -0.08], scale=[0.42, 0.26, 0.28]),
            obj("Bun", ball, [M("Hair")], position=[0, head_r + 0.17, -0.09], scale=[0.15, 0.15, 0.15]),
            obj("BowL", small_ball, [M("Bow")], position=[-0.05, head_r + 0.16, -0.01], euler=[0, 0, 25],
                scale=[0.07, 0.045, 0.035]),
            obj("BowR", small_ball, [M("Bow")], position=[0.05, head_r + 0.16, -0.01], euler=[0, 0, -25],
                scale=[0.07, 0.045, 0.035]),
        ]
    sleeve = M("Shirt") if man else M("Top")
    leg_mat = M("Trousers") if man else M("Leggings")
    leg_r = 1.0 if man else 0.82
    torso_scale = [1.0, 1.0, 0.72] if man else [0.92, 0.98, 0.7]
    body = [
        obj("LegL", leg, [leg_mat], position=[-0.1, 0.4, 0], scale=[leg_r, 1, leg_r]),
        obj("LegR", leg, [leg_mat], position=[0.1, 0.4, 0], scale=[leg_r, 1, leg_r]),
        obj("ShoeL", shoe, [M("Shoes")], position=[-0.1, 0.042, 0.04]),
        obj("ShoeR", shoe, [M("Shoes")], position=[0.1, 0.042, 0.04]),
        obj("Torso", torso, [M("Shirt") if man else M("Top")], position=[0, 0.74, 0], scale=torso_scale),
        obj("Neck", neck, [M("Skin")], position=[0, 1.29, 0]),
    ]
    if man:
        body += [obj("Hips", hips, [M("Trousers")], position=[0, 0.62, 0], scale=[1, 1, 0.75]),
                 obj("Belt", belt, [M("Belt")], position=[0, 0.76, 0], scale=[1, 1, 0.75])]
    else:
        body += [obj("Skirt", skirt, [M("Skirt")], position=[0, 0.5, 0], scale=[1, 1, 0.78])]
    # Arms hang from their shoulders; the left one holds the shoe out in front.
    # The hand and its grip undo the arm's pose, so the shoe sits level, side on to the camera.
    hand = {"name": "HandL", "position": [0, -0.49, 0], "euler": [68, 0, 0],
            "children": [obj("Fist", fist, [M("Skin")], scale=[0.13, 0.13, 0.13]),
                         {"name": "Grip", "id": "hand", "position": [-0.07, -0.03, -0.055], "euler": [0, 52, 0]}]}
    body += [
        group("ArmL", [obj("Sleeve", arm, [sleeve], position=[0, -0.22, 0]), hand],
              position=[-0.27, 1.22, 0], euler=[-68, 38, 0]),
        group("ArmR", [obj("Sleeve", arm, [sleeve], position=[0, -0.22, 0]),
                       obj("HandR", fist, [M("Skin")], position=[0, -0.49, 0], scale=[0.13, 0.13, 0.13])],
              position=[0.27, 1.22, 0], euler=[0, 0, 8]),
        group("Head", face, position=[0, 1.33, 0]),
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
                     {"name": "FinShoePlace", "id": "fin", "position": [0, 1.12, -0.36]}],
    }
    write("Prefab/Characters/" + name + "Pfb", {"type": "Prefab", "root": root})
    write_clips(kind)


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def write_clips(kind):
    # Every clip keys the same parts, so no pose is left over from the clip before it.
    def clip(length, body_pos, body_euler, head_euler, torso_scale, arm_euler, smile_scale, loop=True):
        return {"type": "AnimationClip", "length": length, "loop": loop, "curves": [
            curve("Figure/Body", "position", body_pos), curve("Figure/Body", "euler", body_euler),
            curve("Figure/Body/Head", "euler", head_euler), curve("Figure/Body/Torso", "scale", torso_scale),
            curve("Figure/Body/ArmR", "euler", arm_euler), curve("Figure/Body/Head/Smile", "scale", smile_scale)]}

    ts = [1.0, 1.0, 0.72] if kind == "Man" else [0.92, 0.98, 0.7]

    def torso(k):
        return [ts[0] * (1 + 0.02 * k), ts[1] * (1 + 0.03 * k), ts[2] * (1 + 0.02 * k)]

    write("Clips/%sWait" % kind, clip(
        2.4,
        [[0, 0, 0, 0], [1.2, 0, 0.006, 0], [2.4, 0, 0, 0]],
        [[0, 0, 0, 0], [2.4, 0, 0, 0]],
        [[0, 0, 0, 0], [1.2, -3, 0, 2], [2.4, 0, 0, 0]],
        [[0] + torso(0), [1.2] + torso(1), [2.4] + torso(0)],
        [[0, 0, 0, 8], [1.2, 0, 0, 11], [2.4, 0, 0, 8]],
        [[0, 1, 1, 1], [2.4, 1, 1, 1]]))
    write("Clips/%sAttent" % kind, clip(
        2.0,
        [[0, 0, 0, 0], [2.0, 0, 0, 0]],
        [[0, 5, 0, 0], [1.0, 6.5, 0, 0], [2.0, 5, 0, 0]],
        [[0, 9, 0, -6], [1.0, 10, 0, -8], [2.0, 9, 0, -6]],
        [[0] + torso(0), [1.0] + torso(0.6), [2.0] + torso(0)],
        [[0, 0, 0, 10], [1.0, 0, 0, 12], [2.0, 0, 0, 10]],
        [[0, 1, 1, 1], [2.0, 1, 1, 1]]))
    write("Clips/%sPleased" % kind, clip(
        1.2,
        [[0, 0, 0, 0], [1.2, 0, 0, 0]],
        [[0, 3, 0, 0], [1.2, 3, 0, 0]],
        [[0, 0, 0, 0], [0.3, 14, 0, 0], [0.6, 0, 0, 0], [0.9, 12, 0, 0], [1.2, 0, 0, 0]],
        [[0] + torso(0), [0.6] + torso(0.7), [1.2] + torso(0)],
        [[0, 0, 0, 14], [1.2, 0, 0, 14]],
        [[0, 1.15, 1.1, 1], [1.2, 1.15, 1.1, 1]]))
    write("Clips/%sHappy" % kind, clip(
        0.7,
        [[0, 0, 0, 0], [0.12, 0, 0.0, 0], [0.35, 0, 0.13, 0], [0.58, 0, 0.0, 0], [0.7, 0, 0, 0]],
        [[0, 0, 0, 0], [0.35, -3, 0, 0], [0.7, 0, 0, 0]],
        [[0, -6, 0, 4], [0.35, -10, 0, -4], [0.7, -6, 0, 4]],
        [[0] + torso(0), [0.1] + [ts[0] * 1.04, ts[1] * 0.95, ts[2] * 1.04], [0.35] + torso(1), [0.7] + torso(0)],
        [[0, 0, 0, 140], [0.35, 0, 0, 160], [0.7, 0, 0, 140]],
        [[0, 1.35, 1.3, 1], [0.7, 1.35, 1.3, 1]]))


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
