#!/usr/bin/env python3
"""Writes the pictures of the south wall's brewing: the pot over the wall's
own, the stirring stick, the effects of a good and a failed brew, the fire's
frames, the ingredient shelves and their six ingredients, the three potions
(on the wall and in the bag), the recipe parchment and the vase.

Run from anywhere:  python3 assets/tools/make_south_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.

The parchment draws the recipes the pot holds in assets/scenes/south_brew.json,
so the clue always shows what the game accepts. The pot and the fire lie
exactly over the wall's picture of them (wall pixels, y down, noted below).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import items  # noqa: E402
from svgkit import glow, mix, P, sparkle, star_points, Svg, write_pictures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "pictures")
SCENES = os.path.join(HERE, "..", "scenes")
INK = P["ink"]

# The pot's picture spans (680, 580)-(980, 820) on the wall; the fire's (590, 690)-(1070, 950).
POT_X, POT_Y, POT_W, POT_H = 680, 580, 300, 240
FIRE_X, FIRE_Y, FIRE_W, FIRE_H = 590, 690, 480, 260
PLACE = 76
POTION_W, POTION_H = 90, 130
RECIPE_W, RECIPE_H = 190, 540
SHELVES_W, SHELVES_H = 270, 330


def recipes():
    """The three recipes as the pot holds them in the scene."""
    with open(os.path.join(SCENES, "south_brew.json"), encoding="utf-8") as f:
        objects = json.load(f)
    for o in objects:
        for b in o.get("behaviours", []):
            if b["type"] == "SouthBrew":
                return [b["fields"][f"potion{k}List"] for k in (1, 2, 3)]
    raise SystemExit("south_brew.json: no pot with recipes")


def blank():
    return Svg(4, 4)


# The six ingredients and the potions are drawn by items.py, as in the bag and wherever else they show.
INGREDIENTS = ("rabbiteye", "batwing", "lava", "coral", "snacktongue", "octopus")


def place_empty():
    """An empty place on the shelf: a worn ring where something should stand."""
    s = Svg(PLACE, PLACE)
    # Bright enough to be seen from the room: the player must find six of them.
    s.ellipse(38, 66, 32, 9, "#000000", fill_opacity=0.35)
    s.ellipse(38, 66, 28, 7, "none", stroke=P["gold_l"], stroke_width=4, stroke_dasharray="8 4")
    sparkle(s, 38, 38, 10, P["gold_l"], 0.9)
    return s


def ingredient(name):
    s = Svg(PLACE, PLACE)
    s.ellipse(38, 68, 28, 6, "#000000", fill_opacity=0.35)
    items.draw(s, name, 38, 36, PLACE)
    return s


def shelves():
    """Two small boards on brackets, three places each."""
    s = Svg(SHELVES_W, SHELVES_H)
    for y in (30, 300):
        for bx in (30, SHELVES_W - 30):
            s.poly([(bx - 8, y + 14), (bx + 8, y + 14), (bx + 8, y + 24), (bx - 8, y + 44)], P["gold_d"], stroke=INK,
                   stroke_width=3)
        s.rect(4, y, SHELVES_W - 8, 16, s.lin([(0, P["wood_ll"]), (1, P["wood"])]), stroke=INK, stroke_width=4, rx=4)
    return s


# ---------------------------------------------------------------------------
# potions
# ---------------------------------------------------------------------------

def potion_on_wall(k):
    s = Svg(POTION_W, POTION_H)
    glow(s, 45, 75, 45, items.POTION_COLOURS[k][0], 0.5)
    items.flask(s, 45, 65, 124, k)
    return s


# ---------------------------------------------------------------------------
# the pot, its stick and its effects (pictures in the pot's 300 x 240 box)
# ---------------------------------------------------------------------------

def pot_body(s):
    s.path("M50 40 C50 0 250 0 250 40", stroke=INK, stroke_width=8)
    s.path("M20 70 C10 140 40 210 150 215 C260 210 290 140 280 70 Z",
           fill=s.lin([(0, P["stone"]), (1, "#1b1726")], 0, 0, 1, 0), stroke=INK, stroke_width=6)
    s.ellipse(150, 70, 132, 24, "#1b1726", stroke=INK, stroke_width=6)
    s.ellipse(150, 70, 114, 16, s.rad([(0, P["mint"]), (1, P["brew"])]))


def pot():
    s = Svg(POT_W, POT_H)
    pot_body(s)
    for bx, by, br in ((110, 66, 9), (170, 62, 7), (200, 72, 5), (138, 50, 6)):
        s.circle(bx, by, br, P["mint"], stroke=P["teal"], stroke_width=2, fill_opacity=0.9)
    return s


def pot_front():
    """The pot's front, drawn over what falls in: a dropped ingredient sinks into the brew behind it."""
    s = Svg(POT_W, POT_H)
    # outlines only where the pot's own are: no edge along the cut at the rim's middle
    body = "M20 70 C10 140 40 210 150 215 C260 210 290 140 280 70"
    s.path(body + " Z", fill=s.lin([(0, P["stone"]), (1, "#1b1726")], 0, 0, 1, 0))
    s.path(body, stroke=INK, stroke_width=6)
    s.path("M18 70 A132 24 0 0 0 282 70 L264 70 A114 16 0 0 1 36 70 Z", fill="#1b1726")
    s.path("M36 70 A114 16 0 0 0 264 70 Z", fill=s.rad([(0, P["mint"]), (1, P["brew"])], 0.5, 0, 1))
    s.path("M18 70 A132 24 0 0 0 282 70", stroke=INK, stroke_width=6)
    return s


MIX_BUBBLE = 76


def mix_bubble():
    """A bubble of steam over the pot, carrying one ingredient of the mix."""
    s = Svg(MIX_BUBBLE, MIX_BUBBLE)
    c = MIX_BUBBLE / 2
    s.circle(c, c, c - 3, s.rad([(0, P["mint"], 0.15), (0.8, P["mint"], 0.35), (1, P["teal_l"], 0.7)]),
             stroke=P["mint"], stroke_width=3)
    s.path(f"M{c - 18} {c - 8} C{c - 16} {c - 18} {c - 8} {c - 22} {c} {c - 22}", stroke=P["white"], stroke_width=4,
           stroke_opacity=0.7, stroke_linecap="round")
    return s


def stir_hint():
    """Over the pot while ingredients wait in it: the stick's place, and a turn of the hand round it."""
    s = Svg(POT_W, POT_H)
    s.path("M175 72 L262 6", stroke=P["gold_w"], stroke_width=18, stroke_opacity=0.35, stroke_linecap="round")
    s.path("M175 72 L262 6", stroke=P["gold_l"], stroke_width=4, stroke_dasharray="10 8", stroke_linecap="round")
    # a round arrow about the handle: stir
    s.path("M214 14 C196 26 204 52 232 50 C256 48 268 26 256 10", stroke=INK, stroke_width=11, stroke_linecap="round")
    s.path("M214 14 C196 26 204 52 232 50 C256 48 268 26 256 10", stroke=P["gold_l"], stroke_width=6,
           stroke_linecap="round")
    s.poly([(244, 6), (266, 0), (264, 22)], P["gold_l"], stroke=INK, stroke_width=3, stroke_linejoin="round")
    sparkle(s, 282, 40, 12, P["gold_w"])
    return s


AGAIN = 150


def again():
    """A brew made before: its potion rises in a ring of light and is gone again (it is in the bag already)."""
    s = Svg(AGAIN, AGAIN)
    c = AGAIN / 2
    glow(s, c, c, c - 2, P["gold_l"], 0.45)
    s.circle(c, c, c - 16, "none", stroke=P["gold_l"], stroke_width=5, stroke_dasharray="14 9")
    for k in range(4):
        sparkle(s, c + (c - 16) * (1 if k % 2 else -1) * (0.7 if k > 1 else 0.0),
                c + (c - 16) * ((-1 if k == 0 else 1) if k < 2 else (0.7 if k == 2 else -0.7)), 10, P["gold_w"])
    return s


def stick(s, x0, y0, x1, y1):
    s.line([(x0, y0), (x1, y1)], INK, 16)
    s.line([(x0, y0), (x1, y1)], P["wood_ll"], 9)
    s.circle(x1, y1, 9, P["wood_l"], stroke=INK, stroke_width=3)


def stick_picture(kind):
    s = Svg(POT_W, POT_H)
    if kind == "rest":
        stick(s, 175, 72, 262, 6)
        return s
    # stirring: the brew swirls round the stick
    swirl = "M70 70 C90 56 210 56 230 70 C210 84 90 84 70 70" if kind == "stir1" else \
        "M60 72 C100 58 200 84 240 68 C200 58 100 86 60 72"
    s.path(swirl, stroke=P["teal_d"], stroke_width=4, stroke_opacity=0.7)
    if kind == "stir1":
        stick(s, 120, 72, 60, 4)
    else:
        stick(s, 168, 72, 200, 2)
    return s


def effect(kind, k):
    s = Svg(POT_W, POT_H)
    if kind == "right":
        glow(s, 150, 120, 100 + 10 * k, P["gold_l"], 0.45)
        for j, (x, y) in enumerate(((150, 60), (90, 100), (215, 95), (120, 30), (190, 40), (60, 60), (240, 55))):
            if j < 3 + 2 * k:
                s.poly(star_points(x, y - 10 * k, 14 + 3 * k, 6), P["gold_w"], stroke=P["gold_d"], stroke_width=2)
        for x, y in ((130, 150), (170, 130), (150, 110)):
            s.circle(x, y - 12 * k, 7, P["mint"], stroke=P["teal"], stroke_width=2)
    else:
        col = mix(P["stone_l"], P["violet_d"], 0.3 * k)
        for x, y, r in ((150, 150, 46), (110, 118, 36), (190, 112, 40), (150, 84, 34), (105, 70, 22), (200, 64, 26)):
            s.circle(x, y - 14 * k, r * (0.8 + 0.2 * k), col, stroke=INK, stroke_width=3, fill_opacity=0.9)
        for x, y in ((90, 40), (215, 30)):
            s.line([(x, y + 10), (x + 10 * k, y - 6 * k)], P["stone_d"], 5)
    return s


# ---------------------------------------------------------------------------
# the fire, over the wall's: the wall's outer flame stays covered in every frame
# ---------------------------------------------------------------------------

def fire(k):
    s = Svg(FIRE_W, FIRE_H)
    s.begin(transform=f"translate({-FIRE_X} {-FIRE_Y})")
    outer = ("M620 955 C600 880 660 860 650 800 C700 840 700 760 740 720 C760 790 800 780 790 700 C850 760 860 820 "
             "880 760 C920 820 960 800 960 740 C1010 800 1030 870 1040 955 Z")
    s.path(outer, fill=P["ember"])
    tongues = {1: "M690 950 C680 860 720 820 712 760 C760 800 770 850 760 950 Z",
               2: "M850 950 C860 870 900 840 900 700 C940 790 950 860 930 950 Z",
               3: "M760 950 C740 860 770 780 820 730 C830 800 850 870 840 950 Z"}
    s.path(tongues[k], fill=P["ember_l"])
    middles = {1: "M670 955 C660 900 700 880 700 840 C740 870 760 820 780 790 C800 840 840 840 850 800 C880 850 920 860 "
                  "930 820 C970 870 980 910 990 955 Z",
               2: "M670 955 C665 905 710 870 715 830 C745 860 770 830 800 780 C810 835 845 850 860 815 C885 845 915 870 "
                  "935 830 C965 880 985 915 990 955 Z",
               3: "M670 955 C650 895 690 885 690 850 C730 865 750 810 770 800 C805 830 830 830 840 790 C875 840 910 850 "
                  "940 810 C975 865 985 905 990 955 Z"}
    s.path(middles[k], fill=P["flame"])
    inners = {1: "M740 955 C740 920 770 900 780 880 C800 910 830 900 840 880 C860 910 900 920 900 955 Z",
              2: "M740 955 C745 915 765 905 790 870 C805 905 825 905 850 870 C865 905 895 915 900 955 Z",
              3: "M740 955 C735 925 775 895 775 875 C800 900 835 910 830 885 C865 915 905 925 900 955 Z"}
    s.path(inners[k], fill=P["gold_w"])
    for x, y in {1: ((760, 690), (900, 720)), 2: ((820, 700), (720, 740)), 3: ((880, 695), (780, 715))}[k]:
        s.circle(x, y, 4, P["flame"], fill_opacity=0.85)
    for (x1, y1, x2, y2) in ((620, 950, 980, 925), (690, 925, 1050, 955)):
        s.line([(x1, y1), (x2, y2)], INK, 36)
        s.line([(x1, y1), (x2, y2)], P["wood_l"], 26)
    s.end()
    return s


# ---------------------------------------------------------------------------
# the recipe parchment: for each potion, its three ingredients over the bottle
# ---------------------------------------------------------------------------

def vase():
    """The vase right of the hearth, on the floor the wall leaves bare for it."""
    s = Svg(180, 260)
    s.ellipse(90, 248, 70, 10, "#1b1030", fill_opacity=0.45)
    s.path("M62 20 L118 20 L112 46 C150 70 164 120 150 170 C140 210 118 240 90 244 C62 240 40 210 30 170 "
           "C16 120 30 70 68 46 Z", "#2f7f86")
    s.path("M68 46 C36 72 26 120 36 166 C42 196 56 220 74 232 C58 204 52 170 56 130 C60 96 70 66 84 48 Z",
           "#49a8a8", fill_opacity=0.6)
    s.rect(58, 12, 64, 14, "#d9a94a", rx=5)
    s.path("M40 120 C70 134 110 134 140 120 L138 136 C108 150 72 150 42 136 Z", "#d9a94a")
    s.circle(90, 186, 12, "#f2d28a")
    return s


def recipe():
    s = Svg(RECIPE_W, RECIPE_H)
    s.rect(6, 10, RECIPE_W - 8, RECIPE_H - 14, "#000000", fill_opacity=0.3, rx=8)
    s.path(f"M8 8 L{RECIPE_W - 10} 4 L{RECIPE_W - 6} {RECIPE_H - 10} L12 {RECIPE_H - 6} Z",
           fill=s.lin([(0, P["cream"]), (1, P["paper"])]), stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.circle(RECIPE_W / 2, 16, 7, P["gold_d"], stroke=INK, stroke_width=2)
    row_h = (RECIPE_H - 30) / 3
    for k, names in enumerate(recipes(), start=1):
        top = 24 + (k - 1) * row_h
        for j, name in enumerate(names):
            cx = 34 + j * 61
            s.circle(cx, top + 38, 29, P["gold_w"], stroke=P["gold_d"], stroke_width=2)
            items.draw(s, name, cx, top + 38, 52)
        for j in (0, 1):
            x = 64 + j * 61
            s.line([(x - 6, top + 38), (x + 6, top + 38)], P["wood"], 3)
            s.line([(x, top + 32), (x, top + 44)], P["wood"], 3)
        s.poly([(RECIPE_W / 2 - 10, top + 74), (RECIPE_W / 2 + 10, top + 74), (RECIPE_W / 2, top + 86)], P["wood"])
        items.flask(s, RECIPE_W / 2, top + 120, 64, k)
        if k < 3:
            s.line([(22, top + row_h - 2), (RECIPE_W - 22, top + row_h - 2)], P["gold_d"], 2, stroke_dasharray="6 5")
    return s


PICTURES = {
    "south/blank.svg": blank,
    "south/shelves.svg": shelves,
    "south/place_empty.svg": place_empty,
    **{f"south/ing_{name}.svg": (lambda name=name: ingredient(name)) for name in INGREDIENTS},
    "south/recipe.svg": recipe,
    **{f"south/fire{k}.svg": (lambda k=k: fire(k)) for k in (1, 2, 3)},
    "south/pot.svg": pot,
    "south/pot_front.svg": pot_front,
    "south/mix_bubble.svg": mix_bubble,
    "south/stir_hint.svg": stir_hint,
    "south/again.svg": again,
    "south/stick_rest.svg": lambda: stick_picture("rest"),
    "south/stick_stir1.svg": lambda: stick_picture("stir1"),
    "south/stick_stir2.svg": lambda: stick_picture("stir2"),
    "south/right1.svg": lambda: effect("right", 1),
    "south/right2.svg": lambda: effect("right", 2),
    "south/wrong1.svg": lambda: effect("wrong", 1),
    "south/wrong2.svg": lambda: effect("wrong", 2),
    **{f"south/potion{k}.svg": (lambda k=k: potion_on_wall(k)) for k in (1, 2, 3)},
    "south/vase.svg": vase,
    **{f"items/potion{k}.svg": items.icon(f"potion{k}") for k in (1, 2, 3)},
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
