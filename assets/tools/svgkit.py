"""Small SVG 1.1 writer shared by the picture and video generators.

Everything it emits stays inside what nanosvg (SDL2_image) and librsvg both
draw the same way: rect, circle, ellipse, polygon, path, g with transforms,
linear/radial gradients, presentation attributes only.
"""

import math
import os
import sys
import random
import re

# One palette for the whole game: dusky violet and teal, warm gold accents.
P = {
    "ink": "#140f24",
    "night": "#1b1530",
    "violet_d": "#2b2148",
    "violet": "#433468",
    "violet_l": "#6a5696",
    "lilac": "#a08ac8",
    "teal_d": "#143a42",
    "teal": "#23666c",
    "teal_l": "#47a09b",
    "mint": "#8fd6c4",
    "indigo_d": "#1a2149",
    "indigo": "#2c3873",
    "indigo_l": "#4a5aa0",
    "plum_d": "#3a1c3a",
    "plum": "#63305c",
    "plum_l": "#8c4f7e",
    "ember_d": "#3d1e2a",
    "ember": "#e8743a",
    "ember_l": "#f59a4a",
    "flame": "#ffc65a",
    "gold_d": "#9a6b23",
    "gold": "#d9a441",
    "gold_l": "#f5d67c",
    "gold_w": "#fff3c8",
    "wood_d": "#2e1c26",
    "wood": "#4d3036",
    "wood_l": "#6e4a47",
    "wood_ll": "#8d6653",
    "cream": "#efe2c0",
    "paper": "#e4d3a8",
    "moon": "#eef0f8",
    "stone_d": "#3a344e",
    "stone": "#58506e",
    "stone_l": "#7a7192",
    "brew": "#5fd0a0",
    "red": "#c43c3c",
    "white": "#ffffff",
}


def mix(c1, c2, t):
    """Blends two #rrggbb colours; t=0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def num(v):
    if isinstance(v, str):
        return v
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


FORBIDDEN = ("<text", "<filter", "<mask", "<clipPath", "<pattern", "<style", "class=", "<use", "<image",
             "style=")


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0
        self._depth = 0

    # -- gradients -----------------------------------------------------------
    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            extra = f' stop-opacity="{num(op)}"' if op != 1 else ""
            out.append(f'<stop offset="{num(off)}" stop-color="{col}"{extra}/>')
        return "".join(out)

    @staticmethod
    def _coord(v, user):
        # nanosvg reads bare numbers as pixels even in bounding-box units, so those are written as percentages.
        return num(v) if user else num(v * 100) + "%"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self._id("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = lambda v: self._coord(v, user)  # noqa: E731
        self.defs.append(f'<linearGradient id="{gid}" x1="{c(x1)}" y1="{c(y1)}" x2="{c(x2)}" '
                         f'y2="{c(y2)}"{units}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id("r")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = lambda v: self._coord(v, user)  # noqa: E731
        self.defs.append(f'<radialGradient id="{gid}" cx="{c(cx)}" cy="{c(cy)}" r="{c(r)}" '
                         f'fx="{c(fx)}" fy="{c(fy)}"{units}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    # -- shapes --------------------------------------------------------------
    def el(self, tag, **attrs):
        parts = []
        for k, v in attrs.items():
            if v is None:
                continue
            parts.append(f'{k.rstrip("_").replace("_", "-")}="{num(v)}"')
        self.body.append("  " * self._depth + f"<{tag} " + " ".join(parts) + "/>")

    def rect(self, x, y, w, h, fill, rx=None, **kw):
        self.el("rect", x=x, y=y, width=w, height=h, rx=rx, ry=rx, fill=fill, **kw)

    def circle(self, cx, cy, r, fill, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)

    def poly(self, pts, fill, **kw):
        self.el("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in pts), fill=fill, **kw)

    def path(self, d, fill="none", **kw):
        self.el("path", d=d, fill=fill, **kw)

    def line(self, pts, stroke, width, cap="round", **kw):
        d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in pts)
        self.el("path", d=d, fill="none", stroke=stroke, stroke_width=width, stroke_linecap=cap,
                stroke_linejoin="round", **kw)

    def begin(self, **attrs):
        parts = " ".join(f'{k.rstrip("_").replace("_", "-")}="{num(v)}"' for k, v in attrs.items())
        self.body.append("  " * self._depth + f"<g {parts}>")
        self._depth += 1

    def end(self):
        self._depth -= 1
        self.body.append("  " * self._depth + "</g>")

    def render(self):
        assert self._depth == 0, "unbalanced groups"
        head = (f'<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n')
        defs = "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" if self.defs else ""
        text = head + defs + "\n".join(self.body) + "\n</svg>\n"
        for bad in FORBIDDEN:
            assert bad not in text, f"forbidden construct {bad}"
        return text


# -- shape helpers -------------------------------------------------------------

def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(svg, cx, cy, r, fill, opacity=1.0):
    """A four-pointed twinkle."""
    svg.poly(star_points(cx, cy, r, r * 0.22, n=4), fill, fill_opacity=opacity if opacity != 1 else None)


def rotate_pts(pts, deg, cx, cy):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def crescent_path(cx, cy, r, bx, by, br):
    """A moon of radius r with the disc (bx, by, br) bitten out of it; the circles must cross."""
    dx, dy = bx - cx, by - cy
    d = math.hypot(dx, dy)
    a = (r * r - br * br + d * d) / (2 * d)
    h = math.sqrt(max(r * r - a * a, 0.0))
    mx, my = cx + a * dx / d, cy + a * dy / d
    p1 = (mx + h * dy / d, my - h * dx / d)
    p2 = (mx - h * dy / d, my + h * dx / d)
    return (f"M{num(p1[0])} {num(p1[1])} A{num(r)} {num(r)} 0 1 0 {num(p2[0])} {num(p2[1])} "
            f"A{num(br)} {num(br)} 0 0 1 {num(p1[0])} {num(p1[1])} Z")


def arch_path(x, y, w, h):
    """A round-topped arch, flat bottom; (x, y) is the top-left of its box."""
    r = w / 2
    return (f"M{num(x)} {num(y + h)} L{num(x)} {num(y + r)} A{num(r)} {num(r)} 0 0 1 {num(x + w)} {num(y + r)} "
            f"L{num(x + w)} {num(y + h)} Z")


def stars_field(rng, n, x0, y0, x1, y1, avoid=None):
    out = []
    while len(out) < n:
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if avoid and avoid(x, y):
            continue
        out.append((x, y, rng.random()))
    return out


# -- lettering -----------------------------------------------------------------
# A stroke alphabet on a grid 10 units tall; only M, L, C and Z so that points
# can be moved and scaled here rather than through transforms.
GLYPHS = {
    "A": (6.6, "M0 10 L3.3 0 L6.6 10 M1.3 6.6 L5.3 6.6"),
    "C": (6.0, "M6 1.8 C5 0.4 4.2 0 3.2 0 C1.2 0 0 2.2 0 5 C0 7.8 1.2 10 3.2 10 C4.2 10 5 9.6 6 8.2"),
    "D": (6.2, "M0 0 L0 10 L2.6 10 C5 10 6.2 8 6.2 5 C6.2 2 5 0 2.6 0 Z"),
    "E": (5.0, "M5 0 L0 0 L0 10 L5 10 M0 5 L4 5"),
    "H": (6.0, "M0 0 L0 10 M6 0 L6 10 M0 5 L6 5"),
    "M": (7.6, "M0 10 L0 0 L3.8 6.4 L7.6 0 L7.6 10"),
    "N": (6.0, "M0 10 L0 0 L6 10 L6 0"),
    "O": (7.0, "M3.5 0 C1.3 0 0 2.2 0 5 C0 7.8 1.3 10 3.5 10 C5.7 10 7 7.8 7 5 C7 2.2 5.7 0 3.5 0 Z"),
    "R": (6.0, "M0 10 L0 0 L3.4 0 C5.1 0 6 1.2 6 2.8 C6 4.4 5.1 5.6 3.4 5.6 L0 5.6 M3.2 5.6 L6 10"),
    "T": (6.0, "M0 0 L6 0 M3 0 L3 10"),
}
SPACING = 2.3
WORD_GAP = 4.5


def text_width(text):
    w = 0.0
    for i, ch in enumerate(text):
        w += WORD_GAP if ch == " " else GLYPHS[ch][0]
        if i < len(text) - 1:
            w += SPACING
    return w


def _move_path(d, ox, oy, s):
    out, nums = [], []
    for tok in re.findall(r"[A-Za-z]|-?\d*\.?\d+", d):
        if tok.isalpha():
            out.append(tok)
        else:
            nums.append(float(tok))
            if len(nums) == 2:
                out.append(f"{num(ox + nums[0] * s)} {num(oy + nums[1] * s)}")
                nums = []
    return " ".join(out)


def text_path(text, cx, top, height):
    s = height / 10.0
    x = cx - text_width(text) * s / 2
    parts = []
    for ch in text:
        if ch == " ":
            x += (WORD_GAP + SPACING) * s
            continue
        w, d = GLYPHS[ch]
        parts.append(_move_path(d, x, top, s))
        x += (w + SPACING) * s
    return " ".join(parts)


def lettering(svg, text, cx, top, height, fill, outline, weight=1.45, highlight=None, shadow=None):
    """Draws stroke lettering centred on cx: shadow, outline, body, then a thin highlight."""
    d = text_path(text, cx, top, height)
    s = height / 10.0
    common = dict(stroke_linecap="round", stroke_linejoin="round")
    if shadow:
        d2 = text_path(text, cx + s * 0.35, top + s * 0.45, height)
        svg.path(d2, stroke=shadow, stroke_width=(weight + 1.2) * s, stroke_opacity=0.55, **common)
    svg.path(d, stroke=outline, stroke_width=(weight + 1.1) * s, **common)
    svg.path(d, stroke=fill, stroke_width=weight * s, **common)
    if highlight:
        d3 = text_path(text, cx - s * 0.12, top - s * 0.14, height)
        svg.path(d3, stroke=highlight, stroke_width=weight * s * 0.32, stroke_opacity=0.8, **common)


FULL_VIEW = (1660, 1080)  # a wall, the ceiling or a close-up


def rng(seed):
    return random.Random(seed)


def blank(w, h):
    """Nothing to see, at the object's size: the state in which it is not there."""
    s = Svg(w, h)
    s.rect(0, 0, w, h, P["white"], fill_opacity=0)
    return s


def glow(s, cx, cy, r, col, strength=0.5):
    """A soft round light: the colour fading out from the centre.

    Kept inside a picture smaller than a whole view: each picture becomes a
    texture the size of its viewBox, so a light reaching past it would end in
    a hard edge inside the room (a full view's edge is the view's own)."""
    if s.w < FULL_VIEW[0] or s.h < FULL_VIEW[1]:
        r = min(r, cx, cy, s.w - cx, s.h - cy)
    if r > 0:
        s.circle(cx, cy, r, s.rad([(0, col, strength), (1, col, 0)]))


def write_pictures(out, pictures):
    """Writes every picture of a generator: {relative path: function making its Svg}.

    `--out DIR` on the generator's command line writes them under DIR instead (the clue test
    regenerates every picture into a scratch folder and compares)."""
    if "--out" in sys.argv[1:-1]:
        out = sys.argv[sys.argv.index("--out", 1) + 1]
    for rel, make in pictures.items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(make().render())
        print(rel)
