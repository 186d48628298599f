#!/usr/bin/env python3
"""Writes the pictures of the ceiling's lights, the crystal ball's view and the
spell book's hidden picture.

Run from anywhere:  python3 assets/tools/make_ceiling_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.

Everything the player must read off these pictures comes from the scene files,
so a picture can never show what the game does not accept: the bulbs' places
and the line pictures' boxes (top.json), the three target shapes, their spell
sequences, the crystals' and the spells' places (ball.json), the final box's
code (north_box.json) and the hidden picture's size (book.json).
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import glow, mix, P, rng, sparkle, star_points, stars_field, Svg, write_pictures  # noqa: E402
from make_finale_pictures import draw_digit  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "pictures")
SCENES = os.path.join(HERE, "..", "scenes")
INK = P["ink"]
VIEW_W, VIEW_H = 1660, 1080


# ---------------------------------------------------------------------------
# what the scenes say
# ---------------------------------------------------------------------------

def scene(name):
    with open(os.path.join(SCENES, name), encoding="utf-8") as f:
        return json.load(f)


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError(name)


def fields(obj, type_name):
    for b in obj.get("behaviours", []):
        if b["type"] == type_name:
            return b.get("fields", {})
    raise KeyError(type_name)


def find_fields(objs, type_name):
    """The fields of the first behaviour of that type in a list of objects, depth first."""
    for o in objs:
        for b in o.get("behaviours", []):
            if b["type"] == type_name:
                return b.get("fields", {})
        try:
            return find_fields(o.get("children", []), type_name)
        except KeyError:
            pass
    raise KeyError(type_name)


TOP = scene("top.json")
LIGHT = child(TOP, "light")
BULBS = {int(b["name"][4:]): tuple(b["position"]) for b in LIGHT["children"] if b["name"].startswith("bulb")}
BULB_SIZE = child(LIGHT, "bulb1")["size"][0]
LINES = {c["name"]: c for c in child(LIGHT, "line")["children"]}

BALL_VIEW = scene("ball.json")
BALL = child(BALL_VIEW, "crystalball")
BALL_FIELDS = fields(BALL, "BallBall")
SHAPES = [BALL_FIELDS[f"lineState{k}Config"] for k in (1, 2, 3)]
SEQUENCES = [BALL_FIELDS[f"password{k}"] for k in (1, 2, 3)]
GLASS = child(BALL, "ball")
RING = child(BALL, "ring")
CRYSTALS = [child(BALL_VIEW, f"crystal{k}") for k in (1, 2, 3)]
SPELLS = [c for c in BALL_VIEW["children"] if any(b["type"] == "BallSpell" for b in c.get("behaviours", []))]
MATCH = child(BALL_VIEW, "match")

CODE = [int(d) for d in find_fields(scene("north_box.json"), "NorthBox")["password"]]
REVEAL_W, REVEAL_H = child(child(scene("book.json"), "spellbook"), "reveal")["size"]


def to_view(pos):
    """Scene position in a 1660 x 1080 view to picture pixels (y down)."""
    return VIEW_W / 2 + pos[0], VIEW_H / 2 - pos[1]


def pairs(shape):
    return sorted({(int(a), b) for a, lst in shape.items() for b in lst if b > int(a)})


# ---------------------------------------------------------------------------
# the ceiling: bulbs, lines of light, the lit background and ring
# ---------------------------------------------------------------------------

def bulb(kind):
    n = BULB_SIZE
    c = n / 2
    s = Svg(n, n)
    if kind in ("flash", "lit"):
        glow(s, c, c, c, P["gold_l"], 0.95 if kind == "lit" else 0.6)
    glass = {"dead": (P["stone"], P["stone_d"]), "dark": (P["moon"], P["lilac"]),
             "flash": (P["gold_w"], P["gold_l"]), "lit": ("#ffffff", P["flame"])}[kind]
    s.circle(c, c, 36, s.rad([(0, glass[0]), (1, glass[1])], cx=0.4, cy=0.35), stroke=INK, stroke_width=4)
    # the filament seen from below
    fil = {"dead": P["stone_d"], "dark": P["gold_d"], "flash": P["ember"], "lit": P["ember_l"]}[kind]
    s.path(f"M{c - 16} {c + 4} C{c - 10} {c - 14} {c - 4} {c + 14} {c} {c - 4} C{c + 4} {c + 14} {c + 10} {c - 14} "
           f"{c + 16} {c + 4}", stroke=fil, stroke_width=4, stroke_linecap="round")
    if kind == "dead":
        s.path(f"M{c - 22} {c - 18} L{c - 8} {c - 6} L{c - 14} {c + 6} L{c + 2} {c + 20}", stroke=INK,
               stroke_width=3, stroke_linecap="round", stroke_linejoin="round")
    else:
        s.ellipse(c - 12, c - 14, 9, 6, "#ffffff", fill_opacity=0.7)
    if kind == "lit":
        for k in range(8):
            a = math.radians(k * 45)
            s.line([(c + 44 * math.cos(a), c + 44 * math.sin(a)), (c + 58 * math.cos(a), c + 58 * math.sin(a))],
                   P["gold_w"], 5)
    return s


def beam(s, pts):
    """A line of light between two bulbs."""
    s.line(pts, P["gold_l"], 40, stroke_opacity=0.25)
    s.line(pts, P["flame"], 18, stroke_opacity=0.75)
    s.line(pts, P["gold_w"], 7)


def line_picture(name):
    box = LINES[name]
    w, h = box["size"]
    cx, cy = box["position"]
    a, b = int(name[4]), int(name[5])
    s = Svg(w, h)
    pts = [(BULBS[k][0] - cx + w / 2, h / 2 - (BULBS[k][1] - cy)) for k in (a, b)]
    beam(s, pts)
    return s


def lit_background():
    w, h = child(LIGHT, "bg")["size"]
    s = Svg(w, h)
    glow(s, w / 2, h / 2, min(w, h) / 2, P["gold_l"], 0.5)
    return s


def lit_ring():
    w, h = child(LIGHT, "ring")["size"]
    r = math.hypot(*BULBS[1])
    s = Svg(w, h)
    s.circle(w / 2, h / 2, r, "none", stroke=P["gold_l"], stroke_width=26, stroke_opacity=0.3)
    s.circle(w / 2, h / 2, r, "none", stroke=P["gold_w"], stroke_width=7)
    return s


FIZZLE = 540  # over the glass: four spells that make no crystal's sequence cloud the ball


def fizzle():
    """Grey smoke filling the glass: the spell failed."""
    s = Svg(FIZZLE, FIZZLE)
    c = FIZZLE / 2
    r = rng(7303)
    s.circle(c, c, 250, "#2a2430", fill_opacity=0.45)
    for k in range(14):
        a = k * 2 * math.pi / 14 + r.uniform(-0.2, 0.2)
        d = r.uniform(40, 170)
        pr = r.uniform(50, 80)
        s.circle(c + d * math.cos(a), c + d * math.sin(a), pr, mix("#3a3236", P["stone_l"], r.uniform(0, 0.5)),
                 fill_opacity=0.55, stroke=INK, stroke_width=3, stroke_opacity=0.35)
    s.circle(c, c, 250, "none", stroke=P["stone_l"], stroke_width=6, stroke_opacity=0.6)
    return s


CLEAR_HINT = (300, 130)  # a brass plate low on the ceiling's left: how lines are taken away


def clear_hint():
    """A bulb holding two lines, tapped, and the same bulb with both lines gone."""
    w, h = CLEAR_HINT
    s = Svg(w, h)
    s.rect(4, 4, w - 8, h - 8, s.lin([(0, P["violet"]), (1, P["violet_d"])]), rx=18, stroke=P["gold_d"],
           stroke_width=5)
    for x, y in ((16, 16), (w - 16, 16), (16, h - 16), (w - 16, h - 16)):
        s.circle(x, y, 4, P["gold"], stroke=INK, stroke_width=1.5)
    cy = h / 2 + 10
    for cx, gone in ((78, False), (222, True)):
        ends = [(cx - 48, cy - 42), (cx + 48, cy - 42)]
        for end in ends:
            if gone:
                s.line([(cx, cy), end], P["gold_l"], 4, stroke_opacity=0.6, stroke_dasharray="6 8")
            else:
                s.line([(cx, cy), end], P["flame"], 9, stroke_opacity=0.8)
                s.line([(cx, cy), end], P["gold_w"], 4)
            s.circle(end[0], end[1], 8, P["moon"], stroke=INK, stroke_width=2.5)
        s.circle(cx, cy, 15, P["gold_w"] if not gone else P["moon"], stroke=INK, stroke_width=3)
    # the tap: rings round the first bulb
    for r, op in ((24, 0.9), (33, 0.5)):
        s.circle(78, cy, r, "none", stroke=P["gold_w"], stroke_width=3, stroke_opacity=op)
    # and what it leads to
    s.line([(126, cy), (168, cy)], P["gold_l"], 6)
    s.poly([(166, cy - 11), (182, cy), (166, cy + 11)], P["gold_l"], stroke=INK, stroke_width=1.5)
    return s


# ---------------------------------------------------------------------------
# the spells: six rune stones, each with its sign
# ---------------------------------------------------------------------------

def sign(s, name, cx, cy, r, col, width):
    """The sign of a spell, inside a circle of radius r."""
    kw = dict(stroke=col, stroke_width=width, stroke_linecap="round", stroke_linejoin="round")
    if name == "sun":
        s.circle(cx, cy, r * 0.38, "none", **kw)
        for k in range(8):
            a = math.radians(k * 45)
            s.line([(cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a)),
                    (cx + r * 0.88 * math.cos(a), cy + r * 0.88 * math.sin(a))], col, width)
    elif name == "moon":
        s.path(f"M{cx + r * 0.2} {cy - r * 0.8} A{r * 0.8} {r * 0.8} 0 1 0 {cx + r * 0.2} {cy + r * 0.8} "
               f"A{r * 0.6} {r * 0.6} 0 1 1 {cx + r * 0.2} {cy - r * 0.8} Z", **kw)
    elif name == "star":
        pts = star_points(cx, cy, r * 0.88, r * 0.38, n=5)
        s.path("M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z", **kw)
    elif name == "eye":
        s.path(f"M{cx - r * 0.85} {cy} C{cx - r * 0.4} {cy - r * 0.65} {cx + r * 0.4} {cy - r * 0.65} {cx + r * 0.85} "
               f"{cy} C{cx + r * 0.4} {cy + r * 0.65} {cx - r * 0.4} {cy + r * 0.65} {cx - r * 0.85} {cy} Z", **kw)
        s.circle(cx, cy, r * 0.22, col)
    elif name == "flame":
        s.path(f"M{cx} {cy - r * 0.85} C{cx + r * 0.2} {cy - r * 0.4} {cx + r * 0.7} {cy - r * 0.1} {cx + r * 0.55} "
               f"{cy + r * 0.4} C{cx + r * 0.4} {cy + r * 0.85} {cx - r * 0.4} {cy + r * 0.85} {cx - r * 0.55} "
               f"{cy + r * 0.4} C{cx - r * 0.7} {cy} {cx - r * 0.2} {cy - r * 0.3} {cx} {cy - r * 0.85} Z", **kw)
        s.path(f"M{cx} {cy + r * 0.55} C{cx - r * 0.25} {cy + r * 0.35} {cx - r * 0.1} {cy} {cx} {cy - r * 0.15}", **kw)
    elif name == "wave":
        for dy in (-0.35, 0.05, 0.45):
            y = cy + r * dy
            s.path(f"M{cx - r * 0.8} {y} C{cx - r * 0.55} {y - r * 0.3} {cx - r * 0.3} {y - r * 0.3} {cx} {y} "
                   f"C{cx + r * 0.3} {y + r * 0.3} {cx + r * 0.55} {y + r * 0.3} {cx + r * 0.8} {y}", **kw)
    else:
        raise ValueError(f"no sign for spell {name!r}")


def spell(name, lit):
    w, h = next(c["size"] for c in SPELLS if c["name"] == name)
    s = Svg(w, h)
    cx, cy = w / 2, h / 2
    if lit:
        glow(s, cx, cy, w / 2, P["mint"], 0.8)
    stone = (P["teal_l"], P["teal_d"]) if lit else (P["stone_l"], P["stone_d"])
    s.circle(cx, cy, w * 0.4, s.rad([(0, stone[0]), (1, stone[1])], cx=0.4, cy=0.35), stroke=INK, stroke_width=5)
    if lit:
        sign(s, name, cx, cy, w * 0.28, INK, 10)
        sign(s, name, cx, cy, w * 0.28, P["gold_w"], 5)
    else:
        sign(s, name, cx, cy, w * 0.28, P["gold_d"], 6)
    return s


# ---------------------------------------------------------------------------
# the crystal ball's view
# ---------------------------------------------------------------------------

def crystal_shape(w, h):
    return [(w / 2, 8), (w - 14, h * 0.22), (w - 14, h * 0.8), (w / 2, h - 8), (14, h * 0.8), (14, h * 0.22)]


def crystal_lit(k):
    """A lit crystal with its digit of the final code: crystal k shows digit k."""
    w, h = CRYSTALS[k - 1]["size"]
    s = Svg(w, h)
    # Shown at alpha 0.4 to 0.7 over the dark crystal of the backdrop: a white digit on
    # almost nothing keeps the most contrast there.
    s.poly(crystal_shape(w, h), P["mint"], fill_opacity=0.18, stroke=P["gold_w"], stroke_width=6)
    draw_digit(s, CODE[k - 1], w / 2, h / 2, 120, "#ffffff", weight=20)
    return s


def backdrop():
    s = Svg(VIEW_W, VIEW_H)
    s.rect(0, 0, VIEW_W, VIEW_H, s.rad([(0, P["violet"]), (0.7, P["violet_d"]), (1, P["night"])], cy=0.45, r=0.75))
    r = rng(7301)
    for x, y, t in stars_field(r, 40, 60, 60, 1600, 700,
                               avoid=lambda x, y: (x - 830) ** 2 + (y - 450) ** 2 < 330 ** 2):
        sparkle(s, x, y, 5 + 8 * t, P["gold_w"], 0.25 + 0.4 * t)
    # drapes at the sides
    for x0, d in ((0, 1), (VIEW_W, -1)):
        s.path(f"M{x0} 0 L{x0 + d * 120} 0 C{x0 + d * 90} 300 {x0 + d * 150} 600 {x0 + d * 70} 1080 L{x0} 1080 Z",
               fill=s.lin([(0, P["plum"]), (1, P["plum_d"])], 0, 0, 1, 0), stroke=INK, stroke_width=5)
    # the round table the ball and the spells stand on
    s.ellipse(830, 900, 760, 150, s.lin([(0, P["wood_l"]), (1, P["wood_d"])]), stroke=INK, stroke_width=6)
    s.ellipse(830, 890, 700, 118, "none", stroke=P["gold_d"], stroke_width=4, stroke_dasharray="18 12")
    # shelves: the crystals on the left, an open shelf on the right
    cys = [to_view(c["position"]) for c in CRYSTALS]
    cw, ch = CRYSTALS[0]["size"]
    shelf_y = cys[0][1] + ch / 2
    s.rect(cys[0][0] - cw / 2 - 40, shelf_y, cys[-1][0] - cys[0][0] + cw + 80, 26, P["wood_ll"], stroke=INK,
           stroke_width=5, rx=6)
    for x, y in cys:
        # a crystal at rest: dark, its digit not there
        s.poly([(px + x - cw / 2, py + y - ch / 2) for px, py in crystal_shape(cw, ch)],
               s.lin([(0, P["indigo_d"]), (1, INK)]), stroke=INK, stroke_width=5)
        s.line([(x, y - ch / 2 + 12), (x, y + ch / 2 - 12)], P["lilac"], 3, stroke_opacity=0.5)
    mx, my = to_view(MATCH["position"])
    mw, mh = MATCH["size"]
    s.rect(mx - mw / 2 - 30, my + mh / 2 - 10, mw + 60, 26, P["wood_ll"], stroke=INK, stroke_width=5, rx=6)
    # a shadow under each spell stone
    for c in SPELLS:
        x, y = to_view(c["position"])
        s.ellipse(x, y + c["size"][1] * 0.42, c["size"][0] * 0.42, 12, "#000000", fill_opacity=0.35)
    return s


def stand():
    w, h = BALL["size"]
    gx, gy = w / 2 + GLASS["position"][0], h / 2 - GLASS["position"][1]
    gr = GLASS["size"][0] / 2
    s = Svg(w, h)
    brass = s.lin([(0, P["gold_l"]), (0.5, P["gold"]), (1, P["gold_d"])], 0, 0, 1, 0)
    base_y = h - 40
    s.ellipse(w / 2, base_y + 10, 200, 26, "#000000", fill_opacity=0.4)
    s.path(f"M{w / 2 - 180} {base_y} L{w / 2 + 180} {base_y} L{w / 2 + 140} {base_y - 60} L{w / 2 - 140} "
           f"{base_y - 60} Z", fill=s.lin([(0, P["wood_ll"]), (1, P["wood_d"])]), stroke=INK, stroke_width=6)
    s.rect(w / 2 - 50, gy + gr - 40, 100, base_y - 60 - (gy + gr - 40), brass, stroke=INK, stroke_width=5)
    # three claws holding the glass from below
    for dx in (-1, 0, 1):
        s.path(f"M{w / 2 + dx * 30} {gy + gr - 10} C{w / 2 + dx * 140} {gy + gr - 30} {w / 2 + dx * 200} {gy + gr - 90} "
               f"{w / 2 + dx * 190} {gy + gr * 0.45}", stroke=INK, stroke_width=22, stroke_linecap="round")
        s.path(f"M{w / 2 + dx * 30} {gy + gr - 10} C{w / 2 + dx * 140} {gy + gr - 30} {w / 2 + dx * 200} {gy + gr - 90} "
               f"{w / 2 + dx * 190} {gy + gr * 0.45}", stroke=P["gold"], stroke_width=12, stroke_linecap="round")
    s.ellipse(w / 2, gy + gr - 10, 120, 26, brass, stroke=INK, stroke_width=5)
    return s


def glass(kind):
    w = GLASS["size"][0]
    c = w / 2
    r = c - 8
    s = Svg(w, w)
    inner = {"dark": (P["indigo"], P["night"]), "waking": (P["teal"], P["indigo_d"]),
             "lit": (P["teal_l"], P["teal_d"])}[kind]
    s.circle(c, c, r, s.rad([(0, inner[0]), (1, inner[1])], cx=0.5, cy=0.45), stroke=INK, stroke_width=8)
    if kind != "dark":
        glow(s, c, c, r * 0.9, P["mint"], 0.35 if kind == "waking" else 0.55)
    # swirling mist
    for k in range(3):
        a = k * 2.1
        s.path(f"M{c + r * 0.6 * math.cos(a)} {c + r * 0.6 * math.sin(a)} "
               f"C{c + r * 0.2 * math.cos(a + 1)} {c + r * 0.2 * math.sin(a + 1)} "
               f"{c - r * 0.3 * math.cos(a)} {c - r * 0.1 * math.sin(a)} {c - r * 0.55 * math.cos(a + 0.7)} "
               f"{c - r * 0.55 * math.sin(a + 0.7)}", stroke=P["lilac"] if kind == "dark" else P["mint"],
               stroke_width=10, stroke_linecap="round", stroke_opacity=0.35)
    s.ellipse(c - r * 0.42, c - r * 0.5, r * 0.22, r * 0.12, "#ffffff", fill_opacity=0.5)
    s.circle(c + r * 0.5, c - r * 0.55, r * 0.05, "#ffffff", fill_opacity=0.6)
    return s


def ball_ring():
    w = RING["size"][0]
    r = GLASS["size"][0] / 2 + 14
    s = Svg(w, w)
    s.circle(w / 2, w / 2, r, "none", stroke=P["gold_l"], stroke_width=30, stroke_opacity=0.3)
    s.circle(w / 2, w / 2, r, "none", stroke=P["gold_w"], stroke_width=6)
    for k in range(6):
        a = math.radians(k * 60 - 90)
        sparkle(s, w / 2 + r * math.cos(a), w / 2 + r * math.sin(a), 18, P["gold_w"])
    return s


def match_on_shelf():
    """The match lying on the shelf, with a glint that says it can be taken."""
    w, h = MATCH["size"]
    s = Svg(w, h)
    y = h - 26
    s.line([(50, y), (w - 60, y - 14)], INK, 16)
    s.line([(50, y), (w - 60, y - 14)], P["wood_ll"], 9)
    s.ellipse(w - 54, y - 15, 16, 12, P["red"], stroke=INK, stroke_width=4)
    sparkle(s, w - 40, y - 48, 30, P["gold_w"])
    sparkle(s, 70, y - 36, 14, P["gold_w"], 0.8)
    return s


def north_stand():
    """The small crystal ball on the north wall's floor that leads to its view."""
    s = Svg(170, 230)
    s.ellipse(85, 214, 70, 12, "#000000", fill_opacity=0.4)
    s.path("M30 212 L140 212 L122 180 L48 180 Z", fill=P["wood_l"], stroke=INK, stroke_width=5)
    s.rect(70, 150, 30, 32, P["gold"], stroke=INK, stroke_width=4)
    glow(s, 85, 95, 80, P["mint"], 0.45)
    s.circle(85, 95, 58, s.rad([(0, P["teal_l"]), (1, P["indigo_d"])], cx=0.45, cy=0.4), stroke=INK,
             stroke_width=6)
    s.ellipse(66, 74, 14, 8, "#ffffff", fill_opacity=0.6)
    s.ellipse(85, 152, 40, 10, P["gold"], stroke=INK, stroke_width=4)
    sparkle(s, 128, 44, 18, P["gold_w"])
    return s


# ---------------------------------------------------------------------------
# the spell book's hidden picture: the three shapes, each with its spells
# ---------------------------------------------------------------------------

def mini_ceiling(s, shape, cx, cy, r):
    s.circle(cx, cy, r, "none", stroke=P["gold_d"], stroke_width=3, stroke_dasharray="5 7")
    ring_r = math.hypot(*BULBS[1])
    at = {k: (cx + x / ring_r * r, cy - y / ring_r * r) for k, (x, y) in BULBS.items()}
    for a, b in pairs(shape):
        s.line([at[a], at[b]], INK, 11)
        s.line([at[a], at[b]], P["gold"], 6)
    for x, y in at.values():
        s.circle(x, y, 9, P["gold_w"], stroke=INK, stroke_width=3)


def reveal():
    w, h = REVEAL_W, REVEAL_H
    s = Svg(w, h)
    s.rect(4, 4, w - 8, h - 8, P["paper"], rx=24, stroke=P["gold_d"], stroke_width=6, fill_opacity=0.0)
    glow(s, w / 2, h / 2, min(w, h) / 2, P["gold_l"], 0.35)
    row_h = (h - 20) / 3
    dr = min(row_h * 0.4, w * 0.19)
    for k, (shape, seq) in enumerate(zip(SHAPES, SEQUENCES)):
        y = 10 + row_h * (k + 0.5)
        mini_ceiling(s, shape, 14 + dr, y, dr)
        x0 = 14 + 2 * dr + 26
        step = (w - 14 - x0) / len(seq)
        sr = min(step * 0.42, row_h * 0.3)
        for i, name in enumerate(seq):
            x = x0 + step * (i + 0.5)
            s.circle(x, y, sr, P["violet_d"], stroke=INK, stroke_width=4)
            sign(s, name, x, y, sr * 0.72, P["gold_w"], 4)
            if i < len(seq) - 1:
                s.line([(x + sr + 3, y), (x + step - sr - 3, y)], P["gold_d"], 4)
        if k < 2:
            s.line([(30, y + row_h / 2), (w - 30, y + row_h / 2)], P["gold_d"], 3, stroke_dasharray="4 10")
    return s


PICTURES = {
    "top/bulb_dead.svg": lambda: bulb("dead"),
    "top/bulb_dark.svg": lambda: bulb("dark"),
    "top/bulb_flash.svg": lambda: bulb("flash"),
    "top/bulb_lit.svg": lambda: bulb("lit"),
    "top/bg.svg": lit_background,
    "top/ring.svg": lit_ring,
    "top/clear_hint.svg": clear_hint,
    "ball/fizzle.svg": fizzle,
    **{f"top/{name}.svg": (lambda n=name: line_picture(n)) for name in LINES},
    "ball/backdrop.svg": backdrop,
    "ball/stand.svg": stand,
    "ball/glass_dark.svg": lambda: glass("dark"),
    "ball/glass_waking.svg": lambda: glass("waking"),
    "ball/glass_lit.svg": lambda: glass("lit"),
    "ball/ring.svg": ball_ring,
    **{f"ball/crystal{k}.svg": (lambda k=k: crystal_lit(k)) for k in (1, 2, 3)},
    **{f"ball/spell_{c['name']}.svg": (lambda n=c["name"]: spell(n, False)) for c in SPELLS},
    **{f"ball/spell_{c['name']}_lit.svg": (lambda n=c["name"]: spell(n, True)) for c in SPELLS},
    "ball/match.svg": match_on_shelf,
    "north/ball_stand.svg": north_stand,
    "book/reveal.svg": reveal,
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
