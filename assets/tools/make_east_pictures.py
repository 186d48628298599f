#!/usr/bin/env python3
"""Writes the pictures of the east wall's puzzles under assets/pictures/east/
and the bag pictures of the seed, the coral and the cabinet key.

Run from anywhere:  python3 assets/tools/make_east_pictures.py

The frame row's order lives in the scene (each frame names the one before it);
this reads it from assets/scenes/east_frames.json, so the moon phase each
frame shows always follows the order the game checks.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import items  # noqa: E402
import make_pictures as walls  # noqa: E402
from svgkit import P, Svg, glow, rng, sparkle, star_points, write_pictures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "pictures")
SCENES = os.path.join(HERE, "..", "scenes")
INK = P["ink"]


# ---------------------------------------------------------------------------
# the frame row
# ---------------------------------------------------------------------------

def frame_row():
    """The row's objects in the order they must be tapped, with their sizes.

    Returns [(name, (w, h), is_box)], the first frame (no preFrame) first."""
    with open(os.path.join(SCENES, "east_frames.json"), encoding="utf-8") as f:
        objects = json.load(f)
    before = {}
    sizes = {}
    boxes = set()
    for o in objects:
        for b in o.get("behaviours", []):
            if b["type"] in ("EastFrame", "EastFrameBox"):
                pre = b.get("fields", {}).get("preFrame")
                before[o["name"]] = pre.rsplit("/", 1)[-1] if pre else None
                sizes[o["name"]] = tuple(o["size"])
                if b["type"] == "EastFrameBox":
                    boxes.add(o["name"])
    order = [n for n, pre in before.items() if pre is None]
    if len(order) != 1:
        raise SystemExit("east_frames.json: the row needs exactly one first frame")
    while len(order) < len(before):
        nxt = [n for n, pre in before.items() if pre == order[-1]]
        if len(nxt) != 1:
            raise SystemExit("east_frames.json: the preFrame links do not form one row")
        order.append(nxt[0])
    return [(n, sizes[n], n in boxes) for n in order]


def moon_phase(s, cx, cy, r, lit, bright=1.0):
    """A waxing moon: `lit` is the lit fraction of the disc, 0.25 to 1."""
    s.circle(cx, cy, r, P["indigo_l"], fill_opacity=0.55)
    if lit >= 0.999:
        s.circle(cx, cy, r, P["moon"])
    else:
        rx = r * abs(1 - 2 * lit)
        sweep = 0 if lit < 0.5 else 1
        s.path(f"M{cx} {cy - r} A{r} {r} 0 0 1 {cx} {cy + r} A{rx:.2f} {r} 0 0 {sweep} {cx} {cy - r} Z",
               fill=P["moon"])
    s.circle(cx + r * 0.35, cy + r * 0.2, r * 0.12, "#cdd1e4", fill_opacity=0.6 * bright)
    s.circle(cx + r * 0.5, cy - r * 0.35, r * 0.08, "#cdd1e4", fill_opacity=0.5 * bright)


def frame_body(s, w, h, oval, inner=None):
    """The gold frame of the wall's pictures and its night-sky canvas; returns the canvas box."""
    outer = s.lin([(0, P["gold_l"]), (1, P["gold_d"])])
    sky = inner or s.lin([(0, P["indigo"]), (1, P["teal_d"])])
    if oval:
        s.ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, outer, stroke=INK, stroke_width=5)
        s.ellipse(w / 2, h / 2, w / 2 - 25, h / 2 - 25, sky, stroke=INK, stroke_width=4)
    else:
        s.rect(3, 3, w - 6, h - 6, outer, stroke=INK, stroke_width=5)
        s.rect(25, 25, w - 50, h - 50, sky, stroke=INK, stroke_width=4)
    return 25, 25, w - 50, h - 50


def frame_picture(w, h, oval, lit, look, glint=0.0):
    """One frame of the row. look: rest, wobble, order, solved, lit."""
    s = Svg(w, h)
    sky = None
    if look == "lit":
        sky = s.lin([(0, P["indigo_l"]), (1, P["teal"])])
    ix, iy, iw, ih = frame_body(s, w, h, oval, sky)
    cx, cy, r = w / 2, h / 2, min(iw, ih) * 0.3
    if look == "lit":
        glow(s, cx, cy, min(iw, ih) * 0.48, P["gold_w"], 0.8)
    if look == "order":
        s.circle(cx, cy, r * 1.35, "none", stroke=P["mint"], stroke_width=6, stroke_opacity=0.9)
    moon_phase(s, cx, cy, r, lit)
    if look == "wobble":
        # a glint running over the glass
        gx = ix + iw * glint
        s.poly([(gx - 18, iy + 4), (gx + 8, iy + 4), (gx - 30, iy + ih - 4), (gx - 56, iy + ih - 4)], P["white"],
               fill_opacity=0.45)
        sparkle(s, cx + r * 0.9, cy - r * 0.9, 16, P["gold_w"])
    # A solved frame has nothing left to give: it keeps no sparkle (a sparkle in
    # this room marks only what still reacts); lit, it only glows.
    return s


# The frame box is the wall's landscape painting (330x420 at (700, 140) on the
# wall), cut off at the top where the up arrow sits: the scene lays it 32 px down.
BOX_CUT = 32


def longkey(s, x, y, h):
    """The long key standing upright, its bow at the top; (x, y) top centre."""
    gold = s.lin([(0, P["gold_w"]), (0.5, P["gold"]), (1, P["gold_d"])], 0, 0, 1, 0)
    s.rect(x - 8, y + 40, 16, h - 40, gold, stroke=INK, stroke_width=4, rx=4)
    s.circle(x, y + 24, 24, gold, stroke=INK, stroke_width=4)
    s.circle(x, y + 24, 9, P["ink"])
    s.path(f"M{x + 6} {y + h - 40} L{x + 30} {y + h - 40} L{x + 30} {y + h - 26} L{x + 18} {y + h - 26} "
           f"L{x + 18} {y + h - 14} L{x + 6} {y + h - 14} Z", fill=gold, stroke=INK, stroke_width=4)


def box_picture(look, shift=0):
    """The landscape painting with the full moon. look: rest, shake, open, empty, solved, tap, lit."""
    w, h = 330, 420 - BOX_CUT
    s = Svg(w, h)
    if look in ("open", "empty"):
        # the painting has slid down into the frame's foot: a recess behind it
        walls.frame(s, 0, -BOX_CUT, 330, 420, "landscape")
        s.rect(22, 0, 286, h - 22, "#0d0a18", stroke=INK, stroke_width=4)
        s.rect(34, 10, 262, h - 46, s.lin([(0, P["wood_d"]), (1, "#000000")]))
        if look == "open":
            glow(s, 165, 170, 120, P["gold_l"], 0.35)
            longkey(s, 165, 40, 260)
        s.rect(22, h - 80, 286, 58, s.lin([(0, P["indigo"]), (1, P["teal"])]), stroke=INK, stroke_width=4)
        s.rect(22, h - 84, 286, 10, P["gold_d"], stroke=INK, stroke_width=3)
        return s
    s.begin(transform=f"translate({shift} 0)")
    walls.frame(s, 0, -BOX_CUT, 330, 420, "landscape")
    s.end()
    ix, iy, iw = 22, 22 - BOX_CUT, 286
    mx, my = ix + iw * 0.7, iy + 376 * 0.3
    if look == "lit":
        glow(s, mx, my, 120, P["gold_w"], 0.75)
        s.circle(mx, my, 34, P["white"])
    if look == "shake":
        sparkle(s, mx + 40, my - 24, 18, P["gold_w"])
        sparkle(s, 60, 300, 12, P["gold_w"])
    if look == "tap":
        s.circle(mx, my, 48, "none", stroke=P["mint"], stroke_width=6)
    return s


def frame_pictures():
    pics = {}
    row = frame_row()
    steps = len(row)
    for rank, (name, (w, h), is_box) in enumerate(row):
        if is_box:
            looks = [("s0", "rest", 0), ("s1a", "shake", -6), ("s1b", "shake", 6), ("s2", "open", 0),
                     ("s3", "empty", 0), ("s4", "solved", 0), ("s5a", "tap", 0), ("s5b", "solved", 0),
                     ("s6", "lit", 0)]
            for tag, look, shift in looks:
                pics[f"east/{name}_{tag}.svg"] = (lambda look=look, shift=shift: box_picture(look, shift))
            continue
        lit = (rank + 1) / steps  # the phases wax along the row up to the full moon in the box
        oval = w != h and h > w
        for tag, look, glint in (("s0", "rest", 0), ("s1a", "wobble", 0.3), ("s1b", "wobble", 0.8),
                                 ("s2", "order", 0), ("s3", "solved", 0), ("s4", "lit", 0)):
            pics[f"east/{name}_{tag}.svg"] = (
                lambda w=w, h=h, oval=oval, lit=lit, look=look, glint=glint: frame_picture(w, h, oval, lit, look,
                                                                                          glint))
    return pics


# ---------------------------------------------------------------------------
# spiders
# ---------------------------------------------------------------------------

def spider(legs_up):
    s = Svg(90, 90)
    cx, cy = 45, 48
    for side in (-1, 1):
        for k in range(4):
            a = math.radians(-50 + k * 33 + (12 if (k + legs_up) % 2 else -12) * (1 if legs_up >= 0 else 0))
            kx, ky = cx + side * 24 * math.cos(a), cy + 24 * math.sin(a) - 10
            fx, fy = cx + side * 40 * math.cos(a + 0.5), cy + 36 * math.sin(a + 0.6)
            s.line([(cx + side * 8, cy), (kx, ky), (fx, fy)], INK, 6)
            s.line([(cx + side * 8, cy), (kx, ky), (fx, fy)], P["plum_l"], 3)
    s.ellipse(cx, cy + 6, 17, 20, P["plum"], stroke=INK, stroke_width=4)
    s.circle(cx, cy - 14, 11, P["plum_d"], stroke=INK, stroke_width=4)
    s.circle(cx - 4, cy - 16, 3, P["gold_l"])
    s.circle(cx + 4, cy - 16, 3, P["gold_l"])
    s.poly(star_points(cx, cy + 8, 7, 3, n=4), P["gold"])
    return s


def spider_wriggle(k):
    s = Svg(90, 90)
    s.begin(transform=f"rotate({-12 if k == 0 else 12} 45 45)")
    inner = spider(k + 1)
    s.body.extend(inner.body)
    s.defs.extend(inner.defs)
    s.end()
    return s


def web():
    s = Svg(140, 140)
    cx, cy = 70, 70
    silver = P["moon"]
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        s.line([(cx, cy), (cx + 66 * math.cos(a), cy + 66 * math.sin(a))], silver, 2.5, stroke_opacity=0.85)
    for rr in (16, 30, 44, 58):
        pts = [(cx + rr * math.cos(math.radians(22.5 + 45 * k)), cy + rr * math.sin(math.radians(22.5 + 45 * k)))
               for k in range(8)]
        s.poly(pts, "none", stroke=silver, stroke_width=2, stroke_opacity=0.8)
    # the outline of the spider the web waits for, as the spider picture is drawn
    ox, oy = cx - 45, cy - 48
    dash = dict(stroke_dasharray="6 4", stroke_linecap="round")
    for side in (-1, 1):
        for k in range(4):
            a = math.radians(-50 + k * 33 + (12 if k % 2 else -12))
            bx, by = 45 + side * 8, 48
            kx, ky = 45 + side * 24 * math.cos(a), 48 + 24 * math.sin(a) - 10
            fx, fy = 45 + side * 40 * math.cos(a + 0.5), 48 + 36 * math.sin(a + 0.6)
            s.line([(ox + bx, oy + by), (ox + kx, oy + ky), (ox + fx, oy + fy)], P["gold_w"], 3, stroke_dasharray="6 4")
    s.ellipse(cx, oy + 54, 17, 20, P["night"], fill_opacity=0.55, stroke=P["gold_w"], stroke_width=3.5, **dash)
    s.circle(cx, oy + 34, 11, P["night"], fill_opacity=0.55, stroke=P["gold_w"], stroke_width=3.5, **dash)
    return s


def thread(w, h):
    s = Svg(w, h)
    if h > w:
        s.rect(w / 2 - 1, 0, 2, h, P["moon"], fill_opacity=0.7)
    else:
        s.rect(0, h / 2 - 1, w, 2, P["moon"], fill_opacity=0.7)
        s.circle(3, h / 2, 3, P["moon"])
        s.circle(w - 3, h / 2, 3, P["moon"])
    return s


# ---------------------------------------------------------------------------
# the cabinet's compartments and what lies in them
# ---------------------------------------------------------------------------

def recess(s, x, y, w, h):
    s.rect(x, y, w, h, "#0d0a18", stroke=INK, stroke_width=4, rx=4)
    s.rect(x + 8, y + 8, w - 16, h - 16, s.lin([(0, P["wood_d"]), (1, "#120c16")]))
    glow(s, x + w / 2, y + h * 0.6, min(w, h) * 0.6, P["gold_l"], 0.18)


def cabinet_open(n):
    s = Svg(420, 520)
    walls.cabinet(s, 0, 0)
    if n in (1, 2):
        dx = 44 if n == 1 else 214
        recess(s, dx, 96, 162, 206)
        s.rect(dx + 10, 230, 142, 8, P["wood_ll"], stroke=INK, stroke_width=2)  # a little shelf
        # the door swung open, seen edge-on beside its hinge
        hx = dx if n == 1 else dx + 162
        side = -1 if n == 1 else 1
        s.poly([(hx, 96), (hx + side * 34, 84), (hx + side * 34, 314), (hx, 302)], P["wood"], stroke=INK,
               stroke_width=4)
        s.poly([(hx + side * 8, 112), (hx + side * 26, 106), (hx + side * 26, 290), (hx + side * 8, 286)],
               P["teal_d"], stroke=INK, stroke_width=2)
    else:
        # the top drawer pulled out over the lower one
        recess(s, 44, 338, 332, 40)
        s.rect(30, 366, 360, 90, P["wood_l"], stroke=INK, stroke_width=4, rx=5)
        s.rect(42, 376, 336, 30, "#120c16")
        s.rect(30, 408, 360, 48, P["wood"], stroke=INK, stroke_width=4, rx=5)
        s.rect(176, 424, 68, 16, P["gold"], stroke=INK, stroke_width=3, rx=8)
    return s


def none():
    return Svg(8, 8)


def item_key1():
    """The cabinet key: a bow shaped as a four-point star, like the drawer's keyhole plate."""
    s = Svg(160, 160)
    s.begin(transform="rotate(-35 80 80)")
    gold = s.lin([(0, P["gold_w"]), (0.5, P["gold"]), (1, P["gold_d"])])
    s.rect(62, 74, 84, 14, gold, stroke=INK, stroke_width=4, rx=4)
    s.path("M120 86 L120 106 L130 106 L130 96 L138 96 L138 106 L146 106 L146 86 Z", fill=gold, stroke=INK,
           stroke_width=4)
    s.poly(star_points(40, 81, 36, 15, n=4, rot=-90), gold, stroke=INK, stroke_width=4)
    s.circle(40, 81, 8, P["ink"])
    s.end()
    return s


def item_seed():
    s = Svg(160, 160)
    s.ellipse(82, 140, 44, 7, "#000000", fill_opacity=0.25)
    body = s.rad([(0, P["gold_l"]), (0.6, P["wood_ll"]), (1, P["wood"])], cx=0.4, cy=0.35, r=0.6)
    s.path("M80 22 C122 40 130 100 80 134 C30 100 38 40 80 22 Z", fill=body, stroke=INK, stroke_width=5)
    s.path("M80 34 C72 64 72 96 80 124", stroke=P["wood_d"], stroke_width=4, stroke_linecap="round")
    s.path("M66 50 C60 62 58 76 60 88", stroke=P["gold_w"], stroke_width=4, stroke_linecap="round",
           stroke_opacity=0.7)
    sparkle(s, 118, 34, 12, P["gold_w"])
    return s


# ---------------------------------------------------------------------------
# the broom, the heap, the seed box and the candle
# ---------------------------------------------------------------------------

def broom(tilt):
    s = Svg(160, 380)
    s.begin(transform=f"rotate({tilt} 80 370)")
    s.line([(80, 12), (80, 270)], INK, 16)
    s.line([(80, 12), (80, 270)], P["wood_ll"], 9)
    s.rect(62, 262, 36, 22, P["gold_d"], stroke=INK, stroke_width=4, rx=4)
    s.path("M64 282 L96 282 L124 368 L36 368 Z", fill=P["gold"], stroke=INK, stroke_width=5,
           stroke_linejoin="round")
    for k in range(7):
        x = 48 + k * 11
        s.line([(72 + k * 3, 292), (x, 362)], P["gold_d"], 3)
    s.end()
    if tilt:
        # ash kicked off the bristles, always to the left: towards the heap and the box beyond it
        reach = 1.0 if tilt < 0 else 0.6
        for k in range(5):
            s.circle(40 - 8 * k * reach, 358 - 12 * k * reach, 8 - k, ASH_L, fill_opacity=0.85 - 0.12 * k,
                     stroke=ASH_D, stroke_width=1.5)
    return s


# Ash: soft, pale and powdery, with black charcoal crumbs and a last ember or two from the hearth.
ASH_L, ASH, ASH_D = "#c9c4cf", "#9d97a6", "#6e6878"
CHARCOAL = "#241c26"

# The heap's picture also spans the floor up to the seed box, so that a sweep's
# ash can be seen flying into the box. Wall pixels from the floor's centre:
# the picture's centre and size; the heap itself sits at its right foot.
HEAP_W, HEAP_H = 430, 270
HEAP_AT = (220, 170)        # where the heap's own 200 x 90 box lies in the picture
BOX_MOUTH = (110, 115)      # the seed box's opening, in the picture


def ash_mound(s, cx, base, w, h, seed, embers=True):
    """A soft heap of ash `w` wide and `h` high standing on y = base."""
    r = rng(seed)
    s.ellipse(cx, base - 1, w / 2 + 6, 5 + h * 0.08, "#000000", fill_opacity=0.3)
    # a lumpy outline: several soft bumps instead of one smooth dome
    pts = []
    n = 9
    for k in range(n + 1):
        x = cx - w / 2 + w * k / n
        bump = math.sin(math.pi * k / n) ** 0.8
        y = base - h * bump * (0.82 + 0.18 * r.random()) if 0 < k < n else base
        pts.append((x, y))
    d = f"M{pts[0][0]:.1f} {base}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += f" Q{(x0 + x1) / 2:.1f} {min(y0, y1) - h * 0.12:.1f} {x1:.1f} {y1:.1f}"
    d += " Z"
    s.path(d, fill=s.lin([(0, ASH_L), (0.6, ASH), (1, ASH_D)]), stroke=ASH_D, stroke_width=3,
           stroke_linejoin="round")
    for _ in range(int(w / 14)):
        x = cx + (r.random() - 0.5) * w * 0.8
        y = base - r.random() * h * 0.7 - 3
        s.circle(x, y, 1.5 + 2.5 * r.random(), CHARCOAL, fill_opacity=0.85)
    for _ in range(int(w / 30)):
        x = cx + (r.random() - 0.5) * w * 0.6
        y = base - r.random() * h * 0.6 - 4
        s.circle(x, y, 2 + 2 * r.random(), "#f4f0f6", fill_opacity=0.8)
    if embers:
        for _ in range(max(1, int(w / 90))):
            x = cx + (r.random() - 0.5) * w * 0.5
            y = base - r.random() * h * 0.4 - 6
            s.circle(x, y, 3.5, P["ember_l"], stroke=P["ember"], stroke_width=1.5)


def ash_puff(s, cx, cy, r, opacity=0.85):
    """A little cloud of flying ash."""
    for dx, dy, k in ((-0.5, 0.1, 0.7), (0.45, 0.15, 0.75), (0, -0.25, 0.85), (-0.1, 0.3, 0.6)):
        s.circle(cx + dx * r, cy + dy * r, r * k, ASH_L, fill_opacity=opacity, stroke=ASH_D, stroke_width=2,
                 stroke_opacity=opacity)
    for k in range(5):
        a = k * 1.3
        s.circle(cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 0.9, 2.5, CHARCOAL, fill_opacity=opacity)


def heap(step, flight=None):
    """The heap of ash, step 0 full to 4 gone, with the floor it was swept along.

    flight 0 or 1: the frames of a sweep's end, the ash of that sweep flying over to the box."""
    s = Svg(HEAP_W, HEAP_H)
    hx, hy = HEAP_AT
    # the swept floor: one broom stroke more on the floor after each sweep
    for k in range(step):
        y = hy + 80 - k * 5
        s.path(f"M{hx - 150 + k * 10} {y} C{hx - 80} {y - 6} {hx} {y + 4} {hx + 60} {y - 2}", stroke=ASH,
               stroke_width=3, stroke_opacity=0.55, stroke_dasharray="16 8", stroke_linecap="round")
    if step < 4:
        k = (4 - step) / 4
        ash_mound(s, hx + 100, hy + 82, 188 * k + 12, 70 * k + 6, seed=31 + step)
    if flight is not None:
        bx, by = BOX_MOUTH
        if flight == 0:
            # the sweep's ash rising off the heap, bound for the box
            ash_puff(s, hx + 20, hy + 10, 24)
            for j in range(4):
                s.circle(hx + 60 + 16 * j, hy + 50 + 8 * j, 5 - j, ASH_L, fill_opacity=0.7)
        else:
            ash_puff(s, bx + 10, by - 50, 22)
            for j in range(4):
                s.circle(bx + 50 + 22 * j, by - 40 + 14 * j, 5 - j, ASH_L, fill_opacity=0.6)
    return s


BOX_W, BOX_H = 200, 260
BOX_TOP = 150  # the planter's rim
BOX_FULL = 128  # the top of the ash when the box is full: where the seed is planted


def box_ash_top(level):
    return {1: BOX_TOP - 4, 2: BOX_TOP - 12, 3: BOX_FULL}[level]


def seedbox():
    """The planter: open at the top, a sprout carved on its front. Over its dark
    mouth a dashed mound shows how much ash it waits for, with the seed's place on top."""
    s = Svg(BOX_W, BOX_H)
    s.ellipse(100, 252, 96, 8, "#000000", fill_opacity=0.35)
    wood = s.lin([(0, P["wood_ll"]), (1, P["wood"])], 0, 0, 1, 0)
    s.rect(10, BOX_TOP - 6, 180, 16, "#120c16", stroke=INK, stroke_width=4)
    s.path(f"M12 {BOX_TOP + 6} L188 {BOX_TOP + 6} L176 248 L24 248 Z", fill=wood, stroke=INK, stroke_width=5)
    s.rect(6, BOX_TOP - 2, 188, 14, P["wood_ll"], stroke=INK, stroke_width=4)
    # the waiting mound: the dashed line the ash fills up to, and the seed's place
    # (just inside the full box's ash, which hides it)
    s.path(f"M16 {BOX_TOP + 2} C49 {BOX_FULL - 5} 151 {BOX_FULL - 5} 184 {BOX_TOP + 2}", stroke=ASH_L,
           stroke_width=3, stroke_dasharray="9 7", stroke_linecap="round", stroke_opacity=0.9)
    s.ellipse(100, BOX_FULL - 2, 12, 8, "none", stroke=P["gold_l"], stroke_width=3, stroke_dasharray="5 4")
    # the carved sprout
    s.path("M100 236 L100 196", stroke=P["gold"], stroke_width=5, stroke_linecap="round")
    s.path("M100 206 C86 200 78 190 80 180 C92 182 100 192 100 206 Z", fill=P["gold"], stroke=INK, stroke_width=2)
    s.path("M100 198 C114 192 122 182 120 172 C108 174 100 184 100 198 Z", fill=P["gold"], stroke=INK,
           stroke_width=2)
    return s


def box_ash(level, falling=False):
    """The ash in the box: 1 to 3 sweeps' worth; `falling`, the frame in which a sweep's ash pours in."""
    s = Svg(BOX_W, BOX_H)
    if level:
        top = box_ash_top(level)
        r = rng(50 + level)
        d = f"M12 {BOX_TOP + 4} C46 {top - 8} 154 {top - 8} 188 {BOX_TOP + 4} Z"
        s.path(d, fill=s.lin([(0, ASH_L), (0.7, ASH), (1, ASH_D)]), stroke=ASH_D, stroke_width=3)
        for _ in range(4 * level):
            s.circle(30 + 140 * r.random(), BOX_TOP - (BOX_TOP - top) * r.random() * 0.7, 1.5 + 2 * r.random(),
                     CHARCOAL, fill_opacity=0.85)
        if level == 3:
            # full: a hollow on top, where a seed would sit
            s.ellipse(100, BOX_FULL - 2, 11, 6, ASH_D, stroke=CHARCOAL, stroke_width=2, fill_opacity=0.8)
    if falling:
        # the sweep's ash tumbling into the mouth
        top = box_ash_top(level) if level else BOX_TOP
        ash_puff(s, 96, top - 26, 20, 0.85)
        for j in range(5):
            s.circle(70 + 14 * j, top - 6 - 10 * (j % 2), 4, ASH_L, fill_opacity=0.8, stroke=ASH_D, stroke_width=1)
    return s


def box_seed(look):
    s = Svg(BOX_W, BOX_H)
    if look == "planted":
        s.ellipse(100, BOX_TOP - 16, 22, 10, P["wood_d"], stroke=INK, stroke_width=3)
        s.ellipse(100, BOX_TOP - 22, 9, 12, P["wood_ll"], stroke=INK, stroke_width=3)
    elif look == "stub":
        s.ellipse(100, BOX_TOP - 16, 22, 10, P["wood_d"], stroke=INK, stroke_width=3)
        s.rect(94, BOX_TOP - 42, 12, 28, P["ember_d"], stroke=INK, stroke_width=3, rx=4)
    return s


def box_sprout(look):
    s = Svg(BOX_W, BOX_H)
    if look == "none":
        return s
    big = look == "watered"
    top = BOX_TOP - (70 if big else 44)
    s.path(f"M100 {BOX_TOP - 18} L100 {top}", stroke=P["brew"] if big else P["teal_l"], stroke_width=6,
           stroke_linecap="round")
    s.path(f"M100 {top + 12} C84 {top + 4} 76 {top - 8} 80 {top - 18} C94 {top - 14} 100 {top} 100 {top + 12} Z",
           fill=P["mint"], stroke=INK, stroke_width=3)
    s.path(f"M100 {top + 4} C116 {top - 4} 124 {top - 16} 120 {top - 26} C106 {top - 22} 100 {top - 8} 100 "
           f"{top + 4} Z", fill=P["mint"], stroke=INK, stroke_width=3)
    if big:
        glow(s, 100, top, 40, P["brew"], 0.5)
    return s


def box_coral(step):
    s = Svg(BOX_W, BOX_H)
    items.coral_from(s, 100, BOX_TOP - 8, (0.6, 0.95, 1.3)[step])
    return s


def candle(look, flame=0):
    """The candle on its dish; look: unlit, lit (with the paper tucked under the dish), bare."""
    s = Svg(110, 160)
    s.ellipse(55, 152, 46, 6, "#000000", fill_opacity=0.35)
    if look != "unlit":
        glow(s, 55, 44, 52, P["flame"], 0.55)
    s.ellipse(55, 144, 46, 10, P["gold_d"], stroke=INK, stroke_width=4)
    s.ellipse(55, 140, 36, 7, P["gold"], stroke=INK, stroke_width=3)
    if look == "lit":
        # a rolled paper shows in the light, leaning on the dish
        s.rect(4, 128, 58, 22, P["paper"], stroke=INK, stroke_width=3, rx=10, transform="rotate(-14 33 139)")
        s.rect(26, 126, 8, 26, P["red"], stroke=INK, stroke_width=2, transform="rotate(-14 33 139)")
    s.rect(38, 64, 34, 78, s.lin([(0, P["cream"]), (1, P["paper"])], 0, 0, 1, 0), stroke=INK, stroke_width=4, rx=4)
    s.path("M40 70 C44 78 44 84 42 92", stroke=P["white"], stroke_width=4, stroke_linecap="round",
           stroke_opacity=0.7)
    s.line([(55, 64), (55, 50)], INK, 4)  # the wick
    if look != "unlit":
        lean = (-4, 4)[flame % 2]
        s.path(f"M55 58 C42 48 46 30 {55 + lean} 12 C64 30 68 48 55 58 Z", fill=P["flame"], stroke=P["ember"],
               stroke_width=3)
        s.path(f"M55 54 C50 48 51 38 {55 + lean / 2} 30 C59 38 60 48 55 54 Z", fill=P["gold_w"])
    return s


def stick():
    s = Svg(190, 40)
    s.ellipse(95, 34, 88, 5, "#000000", fill_opacity=0.3)
    s.line([(10, 24), (180, 18)], INK, 18)
    s.line([(10, 24), (180, 18)], P["wood_ll"], 11)
    s.line([(120, 20), (146, 8)], INK, 10)
    s.line([(120, 20), (146, 8)], P["wood_ll"], 5)
    s.line([(16, 20), (176, 14)], P["cream"], 3, stroke_opacity=0.45)
    return s


def pictures():
    pics = {
        "items/key1.svg": item_key1,
        "items/seed.svg": item_seed,
        "items/coral.svg": items.icon("coral"),
        "east/none.svg": none,
        "east/spider.svg": lambda: spider(0),
        "east/spider_wriggle1.svg": lambda: spider_wriggle(0),
        "east/spider_wriggle2.svg": lambda: spider_wriggle(1),
        "east/web.svg": web,
        "east/thread_tall.svg": lambda: thread(10, 380),
        "east/thread_wide.svg": lambda: thread(400, 10),
        "east/cabinet_open1.svg": lambda: cabinet_open(1),
        "east/cabinet_open2.svg": lambda: cabinet_open(2),
        "east/cabinet_open3.svg": lambda: cabinet_open(3),
        "east/broom.svg": lambda: broom(0),
        "east/broom_sweep1.svg": lambda: broom(-10),
        "east/broom_sweep2.svg": lambda: broom(10),
        "east/seedbox.svg": seedbox,
        "east/box_sprout1.svg": lambda: box_sprout("small"),
        "east/box_sprout2.svg": lambda: box_sprout("watered"),
        "east/box_seed1.svg": lambda: box_seed("planted"),
        "east/box_seed2.svg": lambda: box_seed("stub"),
        "east/box_coral1a.svg": lambda: box_coral(0),
        "east/box_coral1b.svg": lambda: box_coral(1),
        "east/box_coral1c.svg": lambda: box_coral(2),
        "east/candle_unlit.svg": lambda: candle("unlit"),
        "east/candle_lit1.svg": lambda: candle("lit", 0),
        "east/candle_lit2.svg": lambda: candle("lit", 1),
        "east/candle_bare.svg": lambda: candle("bare", 0),
        "east/stick.svg": stick,
    }
    for level in range(1, 4):
        pics[f"east/box_ash{level}.svg"] = (lambda level=level: box_ash(level))
        pics[f"east/box_ash{level}_pour.svg"] = (lambda level=level: box_ash(level - 1, falling=True))
    for step in range(4):
        pics[f"east/ash{step}.svg"] = (lambda step=step: heap(step))
    for step in range(1, 5):
        for f in range(2):
            pics[f"east/ash{step}_fly{f}.svg"] = (lambda step=step, f=f: heap(step, f))
    pics["east/ash4.svg"] = lambda: heap(4)
    pics.update(frame_pictures())
    return pics


def main():
    write_pictures(OUT, pictures())


if __name__ == "__main__":
    main()
