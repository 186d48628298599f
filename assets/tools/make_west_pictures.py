#!/usr/bin/env python3
"""Writes the pictures of the west wall's puzzles: the numbered books, the
toppling row and the single book, the paper behind the shelf, the door with
its lock and the hand behind it, the lava with its flasks, pour, hint and
failure puff, the code box, the niche with the yellow gem, the skull with its
potion and gem, the quill, the paper on the floor, and the bag icons of the
three gems, the three traded ingredients and the lava.

Run from anywhere:  python3 assets/tools/make_west_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.

The colours the lava's hint asks for are the flasks' colours (`MIX_COLOURS`,
digit -> colour); the recipe itself stays in the scene (west_lava.json) and
is shown to the player only by the hint, one colour at a time. The shelf's
scramble is read from west_books.json so the spines always carry 1 to 9.
Each picture's viewBox is its size on the 2340 x 1080 canvas.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import items  # noqa: E402
from svgkit import blank, _move_path, glow, mix, P, sparkle, Svg, write_pictures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "pictures")
SCENES = os.path.join(HERE, "..", "scenes")
INK = P["ink"]

# Digit -> colour of the flask named "mix" + digit; the hint shows the same colour.
MIX_COLOURS = {1: "#d8402f", 2: "#f2c331", 3: "#3f7fe0", 4: "#4cc47a"}
GEM = {"blue": ("#2f6fe0", "#9cc8ff"), "yellow": ("#e6b422", "#fff0a0"), "purple": ("#8a3fc8", "#e2b4ff")}

# Stroke digits in a 10-unit-high box: (width, path).
DIGITS = {
    "0": (6.0, "M3 0 C1 0 0 2.2 0 5 C0 7.8 1 10 3 10 C5 10 6 7.8 6 5 C6 2.2 5 0 3 0 Z"),
    "1": (5.0, "M1 2.2 L3.2 0 L3.2 10 M0.6 10 L5.4 10"),
    "2": (6.0, "M0.5 2.5 C0.5 0.4 5.6 -0.2 5.6 2.8 C5.6 5.2 0.6 7 0.3 10 L5.9 10"),
    "3": (6.0, "M0.5 1 C2 -0.3 5.6 0 5.6 2.5 C5.6 4.2 3.9 4.8 2.6 4.8 C4.3 4.8 6 5.6 6 7.4 C6 10.3 1.5 10.5 0.3 9"),
    "4": (6.2, "M4.6 10 L4.6 0 L0 7 L6.2 7"),
    "5": (6.0, "M5.6 0 L1 0 L0.6 4.4 C2.5 3.4 5.8 3.6 5.8 6.8 C5.8 10.4 1.5 10.6 0.2 9"),
    "6": (6.0, "M5.2 0.6 C2 -0.6 0 2.5 0 6.2 C0 8.8 1.3 10 3 10 C4.8 10 6 8.8 6 6.8 C6 4.8 4.8 3.8 3 3.8 "
               "C1.6 3.8 0.4 4.8 0 6.2"),
    "7": (6.0, "M0 0 L6 0 L2.2 10"),
    "8": (6.0, "M3 4.6 C1.2 4.6 0.4 3.6 0.4 2.3 C0.4 0.9 1.6 0 3 0 C4.4 0 5.6 0.9 5.6 2.3 C5.6 3.6 4.8 4.6 3 4.6 "
               "C1 4.6 0 5.8 0 7.3 C0 8.9 1.3 10 3 10 C4.7 10 6 8.9 6 7.3 C6 5.8 5 4.6 3 4.6 Z"),
    "9": (6.0, "M6 3.8 C5.6 5.2 4.4 6.2 3 6.2 C1.2 6.2 0 5 0 3.2 C0 1.2 1.2 0 3 0 C4.8 0 6 1.2 6 3.8 "
               "C6 7.5 4 10.6 0.8 9.4"),
}

# On-canvas sizes (px); the scenes give the same sizes, or these divided by their holder's scale.
BOOK_W, BOOK_H = 36, 150
SHELF_BACK = (388, 160)
PILE = (382, 153)
SINGLE = (60, 150)
PAPER5 = (80, 70)
DOOR = (360, 625)
LOCK = (56, 130)
HAND = (300, 360)
BASIN = (240, 170)
POUR = (60, 120)
HINT = (90, 90)
FLASK = (55, 95)
FLASK_SHELF = (250, 30)
BOX = (240, 220)
# The dials' strips: digits 0-5 and 0 again, DIAL_PITCH apart (the dials' `dy`), one showing per window.
STRIP = (22, 112)
DIAL_PITCH = 16
DIAL_WINDOW = (40, 40)
DIAL_XS = (50, 120, 190)
NICHE = (100, 150)
NICHE_GEM = (60, 60)
SKULL = (150, 140)
SKULL_GEM = (50, 44)
SKULL_POTION = (90, 110)
FEATHER = (90, 170)
PAPER4 = (100, 60)
ICON = 160
POTION2 = items.POTION_COLOURS[2][1]  # the second brew, poured into the skull

BOOK_COLOURS = [P["teal"], P["red"], P["indigo_l"], P["gold_d"], P["plum_l"], P["teal_l"], P["violet_l"],
                P["wood_ll"], "#b0483c"]



def digit(s, ch, cx, top, height, fill, outline):
    w, d = DIGITS[ch]
    k = height / 10.0
    moved = _move_path(d, cx - w * k / 2, top, k)
    common = dict(stroke_linecap="round", stroke_linejoin="round")
    s.path(moved, stroke=outline, stroke_width=2.9 * k, **common)
    s.path(moved, stroke=fill, stroke_width=1.7 * k, **common)


# ---------------------------------------------------------------------------
# books
# ---------------------------------------------------------------------------

def shelf_back():
    w, h = SHELF_BACK
    s = Svg(w, h)
    s.rect(0, 0, w, h, P["wood_d"])
    s.rect(0, h - 10, w, 10, P["wood_l"], stroke=INK, stroke_width=2)
    return s


def book(number):
    s = Svg(BOOK_W, BOOK_H)
    col = BOOK_COLOURS[number - 1]
    s.rect(2, 4, BOOK_W - 4, BOOK_H - 6, s.lin([(0, mix(col, "#ffffff", 0.25)), (0.5, col), (1, mix(col, INK, 0.4))],
                                             0, 0, 1, 0), rx=3, stroke=INK, stroke_width=3)
    s.rect(5, 12, BOOK_W - 10, 4, P["gold_l"], fill_opacity=0.8)
    s.rect(5, BOOK_H - 22, BOOK_W - 10, 4, P["gold_l"], fill_opacity=0.8)
    # a pale label so the number reads on every colour
    s.rect(4, 28, BOOK_W - 8, 62, P["cream"], rx=4, stroke=INK, stroke_width=2)
    digit(s, str(number), BOOK_W / 2, 36, 46, INK, P["cream"])
    return s


SORT_NOTE = (300, 150)  # a slip pinned on the wall above the lamp


def sort_note():
    """The shelf's books as they should stand: 1 to 9, left to right, on a slip of paper."""
    w, h = SORT_NOTE
    s = Svg(w, h)
    s.path(f"M6 10 L{w - 10} 4 L{w - 4} {h - 12} L{w * 0.6} {h - 6} L10 {h - 4} Z", fill=P["paper"], stroke=INK,
           stroke_width=4)
    s.circle(w / 2, 14, 7, P["red"], stroke=INK, stroke_width=2.5)
    for k in range(1, 10):
        x = 18 + (k - 1) * 30
        col = BOOK_COLOURS[k - 1]
        s.rect(x, 30, 26, 104, col, rx=3, stroke=INK, stroke_width=2.5)
        s.rect(x + 2, 48, 22, 54, P["cream"], rx=3, stroke=INK, stroke_width=1.5)
        digit(s, str(k), x + 13, 58, 34, INK, P["cream"])
    s.line([(12, 136), (w - 12, 136)], P["wood_l"], 4)
    return s


def tip_marks(s, x, top):
    """Swish lines at a leaning book's top: it is about to fall over to the left."""
    for k, r in enumerate((18, 30)):
        d = f"M{x + 22} {top + 6 + 6 * k} C{x + 8} {top - 4 + 6 * k} {x - 8 - r * 0.3} {top + 4} {x - 10 - r * 0.4} {top + 12 + r * 0.5}"
        s.path(d, stroke=INK, stroke_width=8, stroke_linecap="round")
        s.path(d, stroke=P["gold_l"], stroke_width=4, stroke_linecap="round")
    tip = (x - 10 - 30 * 0.4, top + 12 + 30 * 0.5)
    s.poly([(tip[0] - 7, tip[1] - 6), (tip[0] + 6, tip[1] - 4), (tip[0] - 2, tip[1] + 8)], P["gold_l"], stroke=INK,
           stroke_width=2)


def pile(position):
    """Ten books in a row; the first `position` of them lie toppled to the left."""
    w, h = PILE
    s = Svg(w, h)
    s.rect(0, 0, w, h, P["wood_d"])
    s.rect(0, h - 8, w, 8, P["wood_l"])
    slot = w / 10.0
    cols = [P["teal"], P["gold_d"], P["plum_l"], P["indigo_l"], P["red"], P["teal_l"], P["violet_l"], P["wood_ll"],
            P["indigo"], P["plum"]]
    base = h - 8
    for i in range(10):
        col = cols[i]
        if i < position:
            # lying flat, stacked along the floor of the shelf
            x0 = i * slot * 0.72 + 4
            s.rect(x0, base - 24 - (i % 2) * 2, slot * 0.72 + 20, 24, col, rx=3, stroke=INK, stroke_width=2.5)
            s.rect(x0 + 6, base - 16 - (i % 2) * 2, 10, 8, P["gold_l"], fill_opacity=0.7)
        else:
            bh = 118 + (i * 7) % 22
            x0 = i * slot + 6
            if i == position:
                # the next one leans, ready to fall
                s.poly([(x0, base), (x0 + slot - 10, base), (x0 - 8 + slot - 10, base - bh), (x0 - 8, base - bh)],
                       col, stroke=INK, stroke_width=2.5)
                tip_marks(s, x0 + 6, base - bh + 14)
            else:
                s.rect(x0, base - bh, slot - 10, bh, col, stroke=INK, stroke_width=2.5)
                s.rect(x0 + 4, base - bh + 14, slot - 18, 4, P["gold_l"], fill_opacity=0.7)
    return s


def single(frame):
    w, h = SINGLE
    s = Svg(w, h)
    tilt = [0, -10, -16, -8][frame]
    glow(s, w / 2, h / 2, 30, P["gold_w"], 0.25 if frame else 0.12)
    s.begin(transform=f"rotate({tilt} {w / 2} {h - 4})")
    s.rect(12, 10, 36, h - 14, s.lin([(0, "#c8573f"), (1, "#6e2220")], 0, 0, 1, 0), rx=3, stroke=INK,
           stroke_width=3)
    s.rect(15, 22, 30, 5, P["gold_l"])
    s.rect(15, h - 26, 30, 5, P["gold_l"])
    s.circle(30, h / 2, 7, P["gold"], stroke=INK, stroke_width=2)
    s.end()
    return s


def paper5(frame):
    w, h = PAPER5
    s = Svg(w, h)
    s.poly([(8, 20), (68, 12), (74, 56), (12, 62)], P["paper"], stroke=INK, stroke_width=3)
    s.line([(18, 30), (60, 25)], P["wood_l"], 2)
    s.line([(20, 42), (62, 37)], P["wood_l"], 2)
    sparkle(s, 64 if frame == 0 else 18, 14 if frame == 0 else 20, 10, P["gold_w"])
    return s


# ---------------------------------------------------------------------------
# door, lock, hand
# ---------------------------------------------------------------------------

def door_arch_path(w, h, inset=0):
    r = (w - 2 * inset) / 2
    return (f"M{inset} {h} L{inset} {r + inset} A{r} {r} 0 0 1 {w - inset} {r + inset} L{w - inset} {h} Z")


def door(stage):
    """stage 0 shut; 1 ajar; 2 wide open."""
    w, h = DOOR
    s = Svg(w, h)
    if stage == 0:
        s.path(door_arch_path(w, h), fill=s.lin([(0, P["wood_ll"]), (1, P["wood"])]), stroke=INK, stroke_width=5)
        for x in (90, 180, 270):
            s.line([(x, 40 if x == 180 else 60), (x, h)], INK, 5, stroke_opacity=0.45)
        for y in (150, 520):
            s.rect(0, y, w, 30, P["gold_d"], stroke=INK, stroke_width=4)
            for bx in (22, 338):
                s.circle(bx, y + 15, 7, P["gold_l"], stroke=INK, stroke_width=2)
        # three gem sockets: blue, yellow, purple from left to right
        for i, name in enumerate(("blue", "yellow", "purple")):
            cx, cy = 110 + 70 * i, 95
            dark, light = GEM[name]
            s.circle(cx, cy, 22, P["stone_d"], stroke=INK, stroke_width=4)
            s.poly([(cx, cy - 14), (cx + 12, cy), (cx, cy + 14), (cx - 12, cy)], dark, stroke=light, stroke_width=2,
                   fill_opacity=0.85)
        return s
    # the opening: darkness behind, the door leaf swung towards the wall
    s.path(door_arch_path(w, h), fill=s.rad([(0, "#2a1f3a"), (1, "#07040c")], 0.5, 0.55, 0.6), stroke=INK,
           stroke_width=5)
    leaf = 120 if stage == 1 else 56
    s.poly([(0, 40), (leaf, 70), (leaf, h - 10), (0, h)], s.lin([(0, P["wood_l"]), (1, P["wood"])], 0, 0, 1, 0),
           stroke=INK, stroke_width=4)
    s.rect(0, h - 18, w, 18, P["stone"], stroke=INK, stroke_width=3)
    return s


def lock(state, frame=0):
    """0 locked; 1 rattled; 2 key turning; 3 open."""
    w, h = LOCK
    s = Svg(w, h)
    dx = [0, -3, 3][frame] if state == 1 else 0
    s.begin(transform=f"translate({dx} 0)")
    s.rect(4, 4, w - 8, h - 8, s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), rx=12, stroke=INK, stroke_width=4)
    if state == 3:
        # the long keyhole turned crosswise: open
        s.rect(10, 52, w - 20, 12, INK, rx=5)
        s.circle(w / 2, 58, 6, P["gold_w"])
    else:
        # a long, narrow keyhole: the long key's shape
        s.circle(w / 2, 30, 9, INK)
        s.rect(w / 2 - 4, 30, 8, 72, INK, rx=3)
        if state == 2:
            s.rect(w / 2 - 3, 20, 6, 60, P["gold_w"], rx=3)
            s.circle(w / 2, 22, 10, P["gold"], stroke=INK, stroke_width=2)
    if state == 1:
        s.line([(2, 12), (-4, 6)], P["white"], 3)
        s.line([(w - 2, 12), (w + 4, 6)], P["white"], 3)
    s.end()
    return s


def hand_shape(s, lift, open_=True, tint=None):
    """A pale hand reaching up from the dark, palm up; lift 0 hidden .. 1 fully out."""
    w, h = HAND
    base = h - 20
    top = base - 240 * lift
    skin = tint or "#d9c9e8"
    shade = mix(skin, P["violet_d"], 0.45)
    s.path(f"M110 {base} L120 {top + 120} L180 {top + 120} L190 {base} Z", fill=s.lin([(0, skin), (1, shade)]),
           stroke=INK, stroke_width=4)
    s.ellipse(150, top + 100, 62, 42, skin, stroke=INK, stroke_width=4)
    if open_:
        for i, fx in enumerate((98, 122, 150, 178)):
            s.ellipse(fx, top + 52 - (6 if i in (1, 2) else 0), 11, 30, skin, stroke=INK, stroke_width=3.5)
        s.ellipse(212, top + 92, 28, 11, skin, stroke=INK, stroke_width=3.5, transform=f"rotate(-30 212 {top + 92})")
    else:
        s.ellipse(150, top + 70, 58, 26, skin, stroke=INK, stroke_width=3.5)
        for fx in (112, 136, 160, 184):
            s.line([(fx, top + 56), (fx, top + 82)], shade, 3)
    return top


def hand_gem(s, cx, cy, name, r=22):
    dark, light = GEM[name]
    glow(s, cx, cy, r * 2, light, 0.5)
    s.poly([(cx, cy - r), (cx + r * 0.8, cy - r * 0.2), (cx + r * 0.5, cy + r * 0.8), (cx - r * 0.5, cy + r * 0.8),
            (cx - r * 0.8, cy - r * 0.2)], dark, stroke=INK, stroke_width=3)
    s.poly([(cx, cy - r * 0.7), (cx + r * 0.4, cy - r * 0.1), (cx - r * 0.3, cy + r * 0.1)], light,
           fill_opacity=0.8)


def hand(state, frame):
    w, h = HAND
    s = Svg(w, h)
    if state == 0:
        return blank(w, h)
    if state == 1:
        hand_shape(s, (frame + 1) / 3.0)
        return s
    if state == 2:
        top = hand_shape(s, 1.0)
        sparkle(s, 150, top + 95, 8 + 4 * frame, P["gold_w"], 0.8)
        return s
    if state == 3:
        # a finger wagging: no
        top = hand_shape(s, 1.0, open_=False, tint="#e0b8c8")
        ang = -18 if frame == 0 else 18
        s.ellipse(150, top + 20, 11, 36, "#e0b8c8", stroke=INK, stroke_width=3.5,
                  transform=f"rotate({ang} 150 {top + 50})")
        return s
    if state in (4, 6, 8):
        name = {4: "blue", 6: "yellow", 8: "purple"}[state]
        top = hand_shape(s, 1.0, open_=frame == 0)
        if frame < 2:
            hand_gem(s, 150, top + 86, name, 20 if frame == 0 else 14)
        else:
            sparkle(s, 150, top + 70, 16, GEM[name][1])
        return s
    top = hand_shape(s, 1.0)
    items.draw(s, {5: "snacktongue", 7: "rabbiteye", 9: "octopus"}[state], 150, top + 90, 120)
    sparkle(s, 222, top + 32, 8 + 3 * frame, P["gold_w"])
    return s


# ---------------------------------------------------------------------------
# the rewards and gems, drawn once for the bag icons and the hand
# ---------------------------------------------------------------------------

def icon(draw):
    def make():
        s = Svg(ICON, ICON)
        draw(s)
        return s
    return make


def gem_icon(name):
    def draw(s):
        hand_gem(s, 80, 84, name, 50)
    return draw


# ---------------------------------------------------------------------------
# lava
# ---------------------------------------------------------------------------

def basin(state, frame):
    """0 bubbling; 1 spoiled; 2 glowing, ready; 3 cooled, taken."""
    w, h = BASIN
    s = Svg(w, h)
    top = 52
    if state == 2:
        glow(s, w / 2, top + 20, 110, P["flame"], 0.55 if frame else 0.4)
    lava = {0: (P["flame"], P["ember"]), 1: ("#6b5a4a", "#2e2424"), 2: (P["gold_w"], P["ember_l"]),
            3: (P["stone_l"], P["stone_d"])}[state]
    s.path(f"M10 {top} L{w - 10} {top} L{w - 30} {h - 8} L30 {h - 8} Z", fill=s.lin([(0, P["stone_l"]),
                                                                                    (1, P["stone_d"])]),
           stroke=INK, stroke_width=5)
    s.ellipse(w / 2, top, w / 2 - 10, 26, s.rad([(0, lava[0]), (1, lava[1])]), stroke=INK, stroke_width=5)
    if state in (0, 2):
        for i, (bx, by) in enumerate(((80, top - 4), (150, top + 6), (116, top - 10))):
            r = 6 + ((i + frame) % 2) * 4
            s.circle(bx, by, r, P["gold_w"], fill_opacity=0.7, stroke=P["ember"], stroke_width=2)
    if state == 1:
        s.ellipse(w / 2 - 20, top - 6, 30, 8, "#1b1412", fill_opacity=0.6)
    return s


def pour(colour, frame):
    w, h = POUR
    s = Svg(w, h)
    if colour == 0:
        return blank(w, h)
    col = MIX_COLOURS[colour]
    wob = 4 if frame else -4
    s.path(f"M22 0 L38 0 C{40 + wob} 40 {36 - wob} 80 36 {h} L24 {h} C{24 + wob} 80 {20 - wob} 40 22 0 Z", fill=col,
           stroke=INK, stroke_width=2.5)
    s.circle(30 + wob, h - 20, 6, mix(col, "#ffffff", 0.5))
    return s


def hint(colour):
    w, h = HINT
    s = Svg(w, h)
    s.circle(w / 2, h / 2, 38, P["stone_d"], stroke=P["gold"], stroke_width=5)
    if colour:
        col = MIX_COLOURS[colour]
        glow(s, w / 2, h / 2, 44, col, 0.6)
        s.path(f"M45 14 C60 34 68 46 68 56 C68 70 58 78 45 78 C32 78 22 70 22 56 C22 46 30 34 45 14 Z", fill=col,
               stroke=INK, stroke_width=4)
        s.circle(36, 56, 6, P["white"], fill_opacity=0.7)
    else:
        s.circle(w / 2, h / 2, 30, P["night"], fill_opacity=0.8)
    return s


def wrong(frame):
    w, h = BASIN
    s = Svg(w, h)
    if frame is None:
        return blank(w, h)
    r = 24 + 14 * frame
    for i, (cx, cy) in enumerate(((90, 40), (140, 30), (118, 14))):
        s.circle(cx, cy - 6 * frame, r - i * 4, "#3a3236", fill_opacity=0.75 - 0.15 * frame, stroke=INK,
                 stroke_width=2, stroke_opacity=0.5)
    return s


def flask(colour, state):
    """0 standing; 1 tipped, pouring; 2 sealed with a gold stopper: done."""
    w, h = FLASK
    s = Svg(w, h)
    col = MIX_COLOURS[colour]
    if state == 2:
        glow(s, w / 2, h * 0.62, 28, col, 0.5)
    rot = -28 if state == 1 else 0
    s.begin(transform=f"rotate({rot} {w / 2} {h - 6})")
    s.path("M21 8 L34 8 L34 32 C50 40 52 58 50 72 C48 88 7 88 5 72 C3 58 5 40 21 32 Z",
           fill=s.lin([(0, mix(col, "#ffffff", 0.35)), (1, mix(col, INK, 0.3))]), stroke=INK, stroke_width=3.5)
    s.path("M9 56 C20 52 36 60 47 56 C48 66 46 82 28 84 C10 84 7 68 9 56 Z", fill=col, fill_opacity=0.9)
    s.circle(18, 62, 4, P["white"], fill_opacity=0.7)
    stopper = P["gold"] if state == 2 else P["wood_l"]
    s.rect(19, 2, 17, 10, stopper, rx=3, stroke=INK, stroke_width=2.5)
    s.end()
    return s


def flask_shelf():
    w, h = FLASK_SHELF
    s = Svg(w, h)
    s.rect(0, 4, w, 14, P["wood_l"], stroke=INK, stroke_width=3)
    for bx in (24, w - 24):
        s.poly([(bx - 8, 18), (bx + 8, 18), (bx, 30)], P["wood"], stroke=INK, stroke_width=2)
    return s


# ---------------------------------------------------------------------------
# code box and niche
# ---------------------------------------------------------------------------

def box(stage):
    """0 shut (a window for each dial's strip); 1 lid lifting; 2 open with the gem; 3 open, empty."""
    w, h = BOX
    s = Svg(w, h)
    body = s.lin([(0, P["wood_ll"]), (1, P["wood_d"])])
    cy = h / 2
    if stage == 0:
        holes = "".join(f"M{cx - 13} {cy - 9} L{cx + 13} {cy - 9} L{cx + 13} {cy + 9} L{cx - 13} {cy + 9} Z "
                        for cx in DIAL_XS)
        s.path(f"M6 10 L{w - 6} 10 L{w - 6} {h - 6} L6 {h - 6} Z {holes}", fill=body, stroke=INK, stroke_width=5,
               fill_rule="evenodd")
        s.rect(0, 0, w, 34, P["wood_l"], rx=6, stroke=INK, stroke_width=5)
        for cx in DIAL_XS:
            s.rect(cx - 17, cy - 13, 34, 26, "none", rx=5, stroke=P["gold"], stroke_width=4)
            s.poly([(cx - 6, cy - 22), (cx + 6, cy - 22), (cx, cy - 15)], P["gold_l"], stroke=INK, stroke_width=1.5)
            # the digits the dial runs through: after 5 it starts again at 0
            s.rect(cx - 31, cy + 18, 62, 20, P["wood_d"], rx=5, fill_opacity=0.8)
            for d in range(6):
                digit(s, str(d), cx - 25 + 10 * d, cy + 22, 12, P["gold_l"], INK)
        s.circle(w / 2, h - 40, 9, P["gold_l"], stroke=INK, stroke_width=2)
        s.rect(w / 2 - 2, h - 38, 4, 14, INK)
        return s
    s.rect(6, 90, w - 12, h - 96, body, stroke=INK, stroke_width=5)
    s.rect(14, 96, w - 28, 40, P["violet_d"], stroke=INK, stroke_width=3)
    lid_h = 60 if stage == 1 else 84
    s.poly([(6, 90), (w - 6, 90), (w - 26, 90 - lid_h), (26, 90 - lid_h)], P["wood_l"], stroke=INK,
           stroke_width=5)
    if stage == 2:
        hand_gem(s, w / 2, 112, "blue", 22)
        sparkle(s, w / 2 + 32, 96, 9, P["gold_w"])
    return s


def dial_strip():
    w, h = STRIP
    s = Svg(w, h)
    s.rect(0, 0, w, h, P["cream"], stroke=INK, stroke_width=2)
    for i, ch in enumerate("0123450"):
        digit(s, ch, w / 2, i * DIAL_PITCH + 2, 12, INK, P["cream"])
    return s


def niche(frame):
    w, h = NICHE
    s = Svg(w, h)
    s.path(f"M8 {h - 6} L8 50 A42 42 0 0 1 92 50 L92 {h - 6} Z", fill=P["stone_d"], stroke=P["gold_d"],
           stroke_width=6)
    s.path(f"M18 {h - 14} L18 54 A32 32 0 0 1 82 54 L82 {h - 14} Z", fill=s.rad([(0, P["violet"]),
                                                                                 (1, P["night"])]))
    s.rect(4, h - 14, w - 8, 12, P["stone_l"], stroke=INK, stroke_width=3)
    # no glint of its own: the gem glints while it lies here, and the empty niche does not
    return s


def niche_gem(present, frame=0):
    w, h = NICHE_GEM
    s = Svg(w, h)
    if not present:
        return blank(w, h)
    hand_gem(s, w / 2, h / 2 + 2, "yellow", 18 if frame == 0 else 17)
    # the glint that says something lies in the niche
    sparkle(s, 48 if frame == 0 else 14, 12 if frame == 0 else 20, 9 if frame == 0 else 6, P["gold_w"])
    return s


# ---------------------------------------------------------------------------
# skull, potion, gem; quill; paper on the floor
# ---------------------------------------------------------------------------

def skull(state, frame=0):
    w, h = SKULL
    s = Svg(w, h)
    bone = "#e8e0cc"
    s.ellipse(w / 2, 66, 60, 54, bone, stroke=INK, stroke_width=5)
    s.rect(42, 96, 66, 34, bone, rx=10, stroke=INK, stroke_width=5)
    for x in (56, 70, 84, 98):
        s.line([(x - 2, 110), (x - 2, 128)], INK, 3)
    s.ellipse(52, 72, 16, 18, INK)
    s.ellipse(98, 72, 16, 18, INK)
    s.poly([(75, 86), (68, 100), (82, 100)], INK)
    # the open top of the skull: where something can be poured
    s.ellipse(w / 2, 24, 34, 12, "#3b2a2a", stroke=INK, stroke_width=4)
    if state == 1:
        s.ellipse(w / 2, 24, 28, 8, POTION2, fill_opacity=0.5 + 0.3 * frame)
    if state == 2:
        s.ellipse(52, 72, 10, 12, "#b04ad8", fill_opacity=0.6)
        s.ellipse(98, 72, 10, 12, "#b04ad8", fill_opacity=0.6)
    if state == 3:
        # the potion's stain round the top, the gem gone
        s.ellipse(w / 2, 24, 30, 9, mix(POTION2, INK, 0.5), fill_opacity=0.7)
    return s


def skull_gem(present, frame=0, taken=False):
    w, h = SKULL_GEM
    s = Svg(w, h)
    if taken:
        # the hollow where the gem lay
        s.ellipse(w / 2, h / 2 + 6, 14, 5, "#1b1030", fill_opacity=0.8)
        return s
    if not present:
        return blank(w, h)
    hand_gem(s, w / 2, h / 2 + 2, "purple", 15 if frame == 0 else 13)
    return s


def skull_potion(state, frame=0):
    w, h = SKULL_POTION
    s = Svg(w, h)
    if state == 0:
        return blank(w, h)
    if state == 2:
        sparkle(s, w / 2 + 16, h - 20, 8, "#e2b4ff")
        return s
    # the second potion tipping over the skull's top, frame by frame
    ang = [-20, -60, -100, -120][frame]
    s.begin(transform=f"rotate({ang} {w / 2} 40)")
    items.flask(s, w / 2, 36, 64, 2)
    s.end()
    if frame >= 1:
        s.path(f"M{w / 2 - 6} 60 C{w / 2 - 2} 80 {w / 2 + 4} 92 {w / 2} {h - 4}", stroke=POTION2,
               stroke_width=6 + frame, stroke_linecap="round")
    return s


def feather(state):
    w, h = FEATHER
    s = Svg(w, h)
    s.path("M20 120 C20 100 70 100 70 120 L64 164 L26 164 Z", fill=P["indigo"], stroke=INK, stroke_width=4)
    s.ellipse(45, 120, 25, 7, INK)
    lean = -14 if state == 0 else 16
    s.begin(transform=f"rotate({lean} 45 120)")
    s.path("M45 122 C40 80 36 40 52 6 C66 40 62 84 47 122 Z", fill=s.lin([(0, P["cream"]), (1, P["lilac"])]),
           stroke=INK, stroke_width=3)
    s.line([(46, 120), (50, 14)], P["plum_d"], 2.5)
    for y in (40, 60, 80):
        s.line([(49, y), (58, y - 10)], P["plum_d"], 1.5)
        s.line([(48, y + 6), (40, y - 2)], P["plum_d"], 1.5)
    s.end()
    return s


def paper4():
    w, h = PAPER4
    s = Svg(w, h)
    s.ellipse(w / 2, h - 8, 44, 6, "#000000", fill_opacity=0.3)
    s.poly([(6, 18), (88, 8), (94, 44), (10, 52)], P["paper"], stroke=INK, stroke_width=3)
    s.line([(18, 26), (76, 20)], P["wood_l"], 2)
    s.line([(20, 38), (80, 32)], P["wood_l"], 2)
    sparkle(s, 84, 12, 7, P["gold_w"])
    return s


def scramble():
    with open(os.path.join(SCENES, "west_books.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for entry in scene:
        for b in entry.get("behaviours", []):
            if b["type"] == "WestBookSort":
                return b["fields"]["sort"]
    raise SystemExit("west_books.json: no WestBookSort")


def pictures():
    order = scramble()
    assert sorted(order) == list("123456789"), "the shelf's scramble must hold each book once"
    out = {"west/shelf_back.svg": shelf_back, "west/sort_note.svg": sort_note}
    for k in range(1, 10):
        out[f"west/book{k}.svg"] = lambda k=k: book(k)
    for k in range(10):
        out[f"west/pile{k}.svg"] = lambda k=k: pile(k)
    for f in range(4):
        out[f"west/single{f}.svg"] = lambda f=f: single(f)
    out["west/paper5_hidden.svg"] = lambda: blank(*PAPER5)
    for f in range(2):
        out[f"west/paper5_{f}.svg"] = lambda f=f: paper5(f)
    out["west/door_shut.svg"] = lambda: door(0)
    out["west/door_ajar.svg"] = lambda: door(1)
    out["west/door_open.svg"] = lambda: door(2)
    out["west/lock_shut.svg"] = lambda: lock(0)
    out["west/lock_tried1.svg"] = lambda: lock(1, 1)
    out["west/lock_tried2.svg"] = lambda: lock(1, 2)
    out["west/lock_turning.svg"] = lambda: lock(2)
    out["west/lock_open.svg"] = lambda: lock(3)
    frames = {0: 1, 1: 3, 2: 2, 3: 2, 4: 3, 5: 2, 6: 3, 7: 2, 8: 3, 9: 2}
    for st, n in frames.items():
        for f in range(n):
            out[f"west/hand{st}_{f}.svg"] = lambda st=st, f=f: hand(st, f)
    for st, n in {0: 2, 1: 2, 2: 2, 3: 1}.items():
        for f in range(n):
            out[f"west/lava{st}_{f}.svg"] = lambda st=st, f=f: basin(st, f)
    out["west/pour0.svg"] = lambda: pour(0, 0)
    for d in MIX_COLOURS:
        for f in range(2):
            out[f"west/pour{d}_{f}.svg"] = lambda d=d, f=f: pour(d, f)
    for d in [0] + list(MIX_COLOURS):
        out[f"west/hint{d}.svg"] = lambda d=d: hint(d)
    out["west/wrong_quiet.svg"] = lambda: wrong(None)
    for f in range(3):
        out[f"west/wrong{f}.svg"] = lambda f=f: wrong(f)
    for d in MIX_COLOURS:
        for st in range(3):
            out[f"west/mix{d}_{st}.svg"] = lambda d=d, st=st: flask(d, st)
    out["west/flask_shelf.svg"] = flask_shelf
    out["west/dial_strip.svg"] = dial_strip
    out["west/dial_window.svg"] = lambda: blank(*DIAL_WINDOW)
    out["west/box_shut.svg"] = lambda: box(0)
    out["west/box_opening.svg"] = lambda: box(1)
    out["west/box_gem.svg"] = lambda: box(2)
    out["west/box_empty.svg"] = lambda: box(3)
    for f in range(2):
        out[f"west/niche{f}.svg"] = lambda f=f: niche(f)
    out["west/niche_gem_none.svg"] = lambda: niche_gem(False)
    for f in range(2):
        out[f"west/niche_gem{f}.svg"] = lambda f=f: niche_gem(True, f)
    out["west/skull0.svg"] = lambda: skull(0)
    for f in range(2):
        out[f"west/skull1_{f}.svg"] = lambda f=f: skull(1, f)
    out["west/skull2.svg"] = lambda: skull(2)
    out["west/skull3.svg"] = lambda: skull(3)
    out["west/skullgem_none.svg"] = lambda: skull_gem(False)
    out["west/skullgem_taken.svg"] = lambda: skull_gem(False, taken=True)
    for f in range(2):
        out[f"west/skullgem{f}.svg"] = lambda f=f: skull_gem(True, f)
    out["west/skullpotion_none.svg"] = lambda: skull_potion(0)
    for f in range(4):
        out[f"west/skullpotion_pour{f}.svg"] = lambda f=f: skull_potion(1, f)
    out["west/skullpotion_done.svg"] = lambda: skull_potion(2)
    for st in range(2):
        out[f"west/feather{st}.svg"] = lambda st=st: feather(st)
    out["west/paper4.svg"] = paper4
    for name in GEM:
        out[f"items/{name}gem.svg"] = icon(gem_icon(name))
    for name in ("snacktongue", "rabbiteye", "octopus", "lava"):
        out[f"items/{name}.svg"] = items.icon(name)
    return out


if __name__ == "__main__":
    write_pictures(OUT, pictures())
