#!/usr/bin/env python3
"""Every shipped picture draws as its generator meant it: the rasteriser ignores filters, masks and
clip paths, and each SVG becomes a texture the size of its viewBox, so a shape with a fading fill (a
glow) that reaches past the viewBox would be cut into a hard-edged box.

Usage: python3 tests/svg_pictures.py [BINARY]   (the binary is not used; CTest passes it)
"""

import math
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURES = os.path.join(ROOT, "assets", "pictures")
NS = "{http://www.w3.org/2000/svg}"
IGNORED = ("filter", "mask", "clipPath", "pattern", "use", "style")
SLACK = 0.5  # px: anti-aliasing of an edge that just touches the border
# A picture that fills a whole view ends where the view ends: light cut at its
# border meets the view's own edge, not a box inside the room.
sys.path.insert(0, os.path.join(ROOT, "assets", "tools"))
from svgkit import FULL_VIEW  # noqa: E402


def pictures():
    for folder, _, files in sorted(os.walk(PICTURES)):
        for name in sorted(files):
            if name.endswith(".svg"):
                yield os.path.join(folder, name)


def tag(el):
    return el.tag.replace(NS, "")


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d*\.?\d+(?:e-?\d+)?", text)]


def matrix(transform):
    """The 2x3 matrix of an SVG transform list (translate, rotate, scale)."""
    m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)

    def mul(a, b):
        return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
                a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
                a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])

    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", transform or ""):
        v = numbers(args)
        if name == "translate":
            step = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            step = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            a = math.radians(v[0])
            c, s = math.cos(a), math.sin(a)
            cx, cy = (v[1], v[2]) if len(v) == 3 else (0, 0)
            step = mul(mul((1, 0, 0, 1, cx, cy), (c, s, -s, c, 0, 0)), (1, 0, 0, 1, -cx, -cy))
        elif name == "matrix":
            step = tuple(v)
        else:
            raise ValueError(f"unknown transform {name}")
        m = mul(m, step)
    return m


def path_points(d):
    pts = []
    for cmd, args in re.findall(r"([A-Za-z])([^A-Za-z]*)", d):
        v = numbers(args)
        if cmd in "Zz":
            continue
        if cmd.islower():
            raise ValueError("relative path commands are not checked")
        if cmd == "A":
            for i in range(0, len(v), 7):
                pts.append((v[i + 5], v[i + 6]))
        elif cmd == "H" or cmd == "V":
            raise ValueError("H and V are not checked")
        else:
            pts.extend(zip(v[0::2], v[1::2]))
    return pts


def corners(el):
    """Points whose hull holds the shape (for a circle or ellipse, its bounding box)."""
    a = el.attrib
    t = tag(el)
    if t == "circle":
        cx, cy, r = float(a["cx"]), float(a["cy"]), float(a["r"])
        return [(cx - r, cy - r), (cx + r, cy - r), (cx - r, cy + r), (cx + r, cy + r)]
    if t == "ellipse":
        cx, cy, rx, ry = float(a["cx"]), float(a["cy"]), float(a["rx"]), float(a["ry"])
        return [(cx - rx, cy - ry), (cx + rx, cy - ry), (cx - rx, cy + ry), (cx + rx, cy + ry)]
    if t == "rect":
        x, y, w, h = float(a.get("x", 0)), float(a.get("y", 0)), float(a["width"]), float(a["height"])
        return [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
    if t == "polygon":
        v = numbers(a["points"])
        return list(zip(v[0::2], v[1::2]))
    if t == "path":
        return path_points(a["d"])
    return []


def fading_gradients(root):
    """Ids of gradients that fade out to nothing: glows and soft lights."""
    ids = set()
    for el in root.iter():
        if tag(el) in ("radialGradient", "linearGradient"):
            stops = [s for s in el if tag(s) == "stop"]
            if stops and float(stops[-1].attrib.get("stop-opacity", 1)) < 0.05:
                ids.add(el.attrib["id"])
    return ids


def shapes(el, m=(1, 0, 0, 1, 0, 0)):
    for child in el:
        t = tag(child)
        if t == "defs":
            continue
        cm = m
        if "transform" in child.attrib:
            x = matrix(child.attrib["transform"])
            cm = (m[0] * x[0] + m[2] * x[1], m[1] * x[0] + m[3] * x[1], m[0] * x[2] + m[2] * x[3],
                  m[1] * x[2] + m[3] * x[3], m[0] * x[4] + m[2] * x[5] + m[4], m[1] * x[4] + m[3] * x[5] + m[5])
        if t == "g":
            yield from shapes(child, cm)
        else:
            yield child, cm


class Pictures(unittest.TestCase):
    def test_no_picture_uses_what_the_rasteriser_ignores(self):
        for file in pictures():
            with self.subTest(picture=os.path.relpath(file, PICTURES)):
                root = ET.parse(file).getroot()
                for el in root.iter():
                    self.assertNotIn(tag(el), IGNORED)
                    for attr in ("filter", "mask", "clip-path", "style", "class"):
                        self.assertNotIn(attr, el.attrib)

    def test_glows_stay_inside_their_picture(self):
        for file in pictures():
            name = os.path.relpath(file, PICTURES)
            root = ET.parse(file).getroot()
            _, _, w, h = numbers(root.attrib["viewBox"])
            if w >= FULL_VIEW[0] and h >= FULL_VIEW[1]:
                continue
            fading = fading_gradients(root)
            for el, m in shapes(root):
                fill = el.attrib.get("fill", "")
                ref = re.fullmatch(r"url\(#([^)]+)\)", fill)
                if not ref or ref.group(1) not in fading:
                    continue
                with self.subTest(picture=name, shape=tag(el), fill=ref.group(1)):
                    pts = [(m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]) for x, y in corners(el)]
                    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
                    self.assertGreaterEqual(min(xs), -SLACK)
                    self.assertGreaterEqual(min(ys), -SLACK)
                    self.assertLessEqual(max(xs), w + SLACK)
                    self.assertLessEqual(max(ys), h + SLACK)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
