#!/usr/bin/env python3
"""Writes the pictures of the north window's moon and bat and of the jigsaw:
the moon close-up (sky lattice, moon, arrows, the window as seen from the
room), the bat and its passage, the bat wing on the sill and in the bag, the
jigsaw board, its six pieces (on the board and in the bag), the completed
picture and the star.

Run from anywhere:  python3 assets/tools/make_north_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.

The lattice is laid out from the moon's grid in assets/scenes/north_moon.json,
and the completed picture shows the west code box's code as the scene gives
it, so neither clue can disagree with the game.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import arch_path, crescent_path, glow, P, rng, sparkle, star_points, stars_field, Svg, write_pictures  # noqa: E402
from make_finale_pictures import draw_digit  # noqa: E402
import items  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "pictures")
SCENES = os.path.join(HERE, "..", "scenes")
INK = P["ink"]

# Used only while no west code box in the scenes carries its code.
WEST_CODE_FALLBACK = "251"

# The moon's grid: 5 columns, 11 rows; the pattern for (column, row) stands at
# (124 - 62 column, 308 - 61.2 row) in the grid; the target cell is (2, 5).
COLUMNS, ROWS = 5, 11
TARGET = (2, 5)
# The window's sky on the wall (wall pixels, y down): the moon close-up lies
# exactly over it, and so do the cover, the bat's passage and the sky.
SKY_X, SKY_Y, SKY_W, SKY_H = 250, 160, 480, 510
HI = 2  # close-up pictures are drawn at twice their size: they are seen magnified


def scene(name):
    with open(os.path.join(SCENES, name), encoding="utf-8") as f:
        return json.load(f)


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def west_code():
    """The west code box's code, read from whichever scene file holds the box."""
    def walk(objects):
        for o in objects:
            if not isinstance(o, dict):
                continue
            for b in o.get("behaviours", []):
                if b.get("type") == "WestBox" and "password" in b.get("fields", {}):
                    return b["fields"]["password"]
            code = walk(o.get("children", []))
            if code:
                return code
        return None
    for name in sorted(os.listdir(SCENES)):
        if name.endswith(".json"):
            data = scene(name)
            code = walk(data if isinstance(data, list) else [data])
            if code:
                return code
    return WEST_CODE_FALLBACK


def grid_layout():
    """Where the grid lies in the close-up (its offset and scale), from the scene."""
    moon = find(scene("north_moon.json"), "moon")
    grid = find(moon["children"], "grid")
    return grid["position"], grid["scale"]


def cell_centre(column, row):
    """A cell's centre in sky-picture units (y down), before the HI scaling."""
    (gx, gy), k = grid_layout()
    x = gx + k * (124 - 62 * column)
    y = gy + k * (308 - 61.2 * row)
    return SKY_W / 2 + x, SKY_H / 2 - y


def blank():
    """Nothing to see: the state in which an object is not there."""
    return Svg(4, 4)


# ---------------------------------------------------------------------------
# the moon close-up
# ---------------------------------------------------------------------------

def night_sky(s, seed):
    sky = s.lin([(0, "#0e0b24"), (0.7, P["indigo"]), (1, P["teal"])])
    s.path(arch_path(0, 0, SKY_W, SKY_H), fill=sky)
    r = rng(seed)
    for x, y, t in stars_field(r, 34, 20, 30, SKY_W - 20, SKY_H - 90,
                               avoid=lambda x, y: (x - SKY_W / 2) ** 2 + (y - SKY_W / 2) ** 2 > (SKY_W / 2 - 14) ** 2
                               and y < SKY_W / 2):
        if t > 0.85:
            sparkle(s, x, y, 8, P["gold_w"], 0.85)
        else:
            s.circle(x, y, 1.5 + 2 * t, P["moon"], fill_opacity=0.45 + 0.5 * t)
    s.path(f"M0 {SKY_H - 70} C100 {SKY_H - 110} 170 {SKY_H - 80} 250 {SKY_H - 100} C330 {SKY_H - 118} 410 "
           f"{SKY_H - 85} {SKY_W} {SKY_H - 110} L{SKY_W} {SKY_H} L0 {SKY_H} Z", fill="#101834")


def target_mark(s, k=1.0):
    """The clue: a gold ring, with a small moon, set in the lattice at the target cell."""
    cx, cy = cell_centre(*TARGET)
    s.circle(cx, cy, 17 * k, "none", stroke=INK, stroke_width=6 * k)
    s.circle(cx, cy, 17 * k, "none", stroke=P["gold_l"], stroke_width=3.2 * k)
    s.path(crescent_path(cx, cy, 7 * k, cx + 4 * k, cy - 2.5 * k, 6 * k), fill=P["gold_l"])


def moon_sky():
    """The window's sky in the close-up, leaded in a 5 x 11 lattice with the marked cell."""
    s = Svg(SKY_W * HI, SKY_H * HI)
    s.begin(transform=f"scale({HI})")
    night_sky(s, 4301)
    (gx, gy), k = grid_layout()
    cw, ch = 62 * k, 61.2 * k
    x0, _ = cell_centre(COLUMNS - 1, 0)
    x1, _ = cell_centre(0, 0)
    _, y0 = cell_centre(0, 0)
    _, y1 = cell_centre(0, ROWS - 1)
    left, right, top, bottom = x0 - cw / 2, x1 + cw / 2, y0 - ch / 2, y1 + ch / 2
    # a frame round the lattice, then the lead between the panes
    s.rect(left - 5, top - 5, right - left + 10, bottom - top + 10, "none", stroke=INK, stroke_width=7, rx=6)
    s.rect(left - 5, top - 5, right - left + 10, bottom - top + 10, "none", stroke=P["stone_l"], stroke_width=3, rx=6)
    for c in range(1, COLUMNS):
        x = left + c * cw
        s.line([(x, top), (x, bottom)], INK, 2.6)
        s.line([(x, top), (x, bottom)], P["stone_l"], 1.1)
    for r in range(1, ROWS):
        y = top + r * ch
        s.line([(left, y), (right, y)], INK, 2.6)
        s.line([(left, y), (right, y)], P["stone_l"], 1.1)
    target_mark(s)
    # the arrows' plate
    s.rect(SKY_W / 2 + 30, SKY_H / 2 - 110, 170, 220, P["stone_d"], stroke=INK, stroke_width=5, rx=22,
           fill_opacity=0.85)
    s.path(arch_path(0, 0, SKY_W, SKY_H), stroke=INK, stroke_width=6)
    s.end()
    return s


def moon_pattern():
    """The full moon that slides over the lattice."""
    n = 90 * HI
    s = Svg(n, n)
    c = n / 2
    glow(s, c, c, c, P["moon"], 0.5)
    s.circle(c, c, c * 0.62, s.rad([(0, P["white"]), (0.7, P["moon"]), (1, P["lilac"])], 0.4, 0.35, 0.7),
             stroke=INK, stroke_width=5)
    for dx, dy, r in ((-0.18, -0.12, 0.12), (0.2, 0.05, 0.09), (-0.05, 0.24, 0.07), (0.12, -0.25, 0.05)):
        s.circle(c + dx * n, c + dy * n, r * n, P["lilac"], fill_opacity=0.55)
    return s


def moon_arrow(direction):
    """A small gold arrow button for the close-up, pointing its way."""
    n = 64 * HI
    s = Svg(n, n)
    c = n / 2
    s.circle(c, c + 3, c - 6, "#000000", fill_opacity=0.3)
    s.circle(c, c, c - 8, s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), stroke=INK, stroke_width=6)
    pts = [(0, -34), (30, 2), (12, 2), (12, 32), (-12, 32), (-12, 2), (-30, 2)]
    deg = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    a = math.radians(deg)
    pts = [(c + x * math.cos(a) - y * math.sin(a), c + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    s.poly(pts, P["violet_d"], stroke=INK, stroke_width=4, stroke_linejoin="round")
    return s


def moon_cover(glinting=True):
    """The window as the room shows it: the crescent where the wall has it, and the
    marked pane glinting, the sign that the window opens; once the moon has rested
    on that pane the glint is gone."""
    s = Svg(SKY_W, SKY_H)
    night_sky(s, 1201)
    mx, my = 580 - SKY_X, 320 - SKY_Y
    s.circle(mx, my, 120, s.rad([(0, P["moon"], 0.45), (1, P["moon"], 0)]))
    s.path(crescent_path(mx, my, 62, mx + 25, my - 15, 55), fill=P["moon"])
    cx, cy = cell_centre(*TARGET)
    if glinting:
        glow(s, cx, cy, 34, P["gold_l"], 0.55)
        sparkle(s, cx, cy, 14, P["gold_w"])
    # the mullions, as on the wall
    s.rect(484 - SKY_X, 0, 12, SKY_H, P["stone_d"])
    s.rect(0, 420 - SKY_Y, SKY_W, 12, P["stone_d"])
    s.path(arch_path(0, 0, SKY_W, SKY_H), stroke=INK, stroke_width=5)
    return s


# ---------------------------------------------------------------------------
# the bat, its passage and the wing
# ---------------------------------------------------------------------------

def bat_shape(s, cx, cy, span, up=True, wingless=False, body=None):
    """A bat seen from the front, `span` wide; wings raised or lowered."""
    k = span / 200
    body = body or P["violet_d"]
    lift = -30 if up else 20
    for side in ((-1,) if wingless else (-1, 1)):
        d = (f"M{cx} {cy - 10 * k} "
             f"C{cx + side * 40 * k} {cy + (lift - 20) * k} {cx + side * 80 * k} {cy + (lift - 30) * k} "
             f"{cx + side * 100 * k} {cy + (lift - 10) * k} "
             f"C{cx + side * 84 * k} {cy + (lift + 8) * k} {cx + side * 80 * k} {cy + (lift + 20) * k} "
             f"{cx + side * 70 * k} {cy + (lift + 30) * k} "
             f"C{cx + side * 58 * k} {cy + (lift + 18) * k} {cx + side * 44 * k} {cy + (lift + 22) * k} "
             f"{cx + side * 36 * k} {cy + (lift + 32) * k} "
             f"C{cx + side * 28 * k} {cy + 20 * k} {cx + side * 14 * k} {cy + 18 * k} {cx} {cy + 14 * k} Z")
        s.path(d, fill=body, stroke=INK, stroke_width=max(2, 4 * k))
    s.ellipse(cx, cy + 6 * k, 16 * k, 24 * k, body, stroke=INK, stroke_width=max(2, 4 * k))
    s.circle(cx, cy - 20 * k, 14 * k, body, stroke=INK, stroke_width=max(2, 4 * k))
    for side in (-1, 1):
        s.poly([(cx + side * 6 * k, cy - 30 * k), (cx + side * 14 * k, cy - 48 * k), (cx + side * 15 * k, cy - 26 * k)],
               body, stroke=INK, stroke_width=max(1.5, 3 * k))
        s.circle(cx + side * 5.5 * k, cy - 21 * k, 3.2 * k, P["flame"])


# A single bat wing: the bag's, drawn by items.py.
wing_shape = items.batwing


# The bat's object spans (300 x 220) round (490, 380) on the wall.
BAT_W, BAT_H = 300, 220


def bat_frame(k):
    s = Svg(BAT_W, BAT_H)
    if k == 1:  # far off, beside the moon
        bat_shape(s, 200, 70, 60, up=True)
    elif k == 2:  # right at the glass, wings wide
        bat_shape(s, 150, 110, 230, up=False)
    else:  # gone from view; one wing falls towards the sill
        wing_shape(s, 250, 180, 70, rot=25)
        for x, y in ((220, 150), (236, 132), (262, 140)):
            s.line([(x, y), (x + 6, y + 14)], P["moon"], 3, stroke_opacity=0.6)
    return s


def batsky_frame(k):
    """The bat's passage over the moon: it flies off, smaller each time."""
    s = Svg(SKY_W, SKY_H)
    mx, my = 580 - SKY_X, 320 - SKY_Y
    spots = {1: (mx - 60, my + 40, 110), 2: (mx + 10, my - 10, 70), 3: (mx + 70, my - 60, 40)}
    x, y, span = spots[k]
    glow(s, mx, my, 110, P["moon"], 0.25 + 0.08 * k)
    bat_shape(s, x, y, span, up=k % 2 == 1, wingless=True, body=INK)
    return s


def batsky_after():
    """After the passage: the moon brighter for the night, and the bat a speck far away."""
    s = Svg(SKY_W, SKY_H)
    mx, my = 580 - SKY_X, 320 - SKY_Y
    glow(s, mx, my, 130, P["gold_w"], 0.35)
    bat_shape(s, mx + 40, my - 72, 22, up=True, body=INK)
    return s


def batwing_on_sill():
    s = Svg(130, 80)
    s.ellipse(66, 70, 54, 7, "#000000", fill_opacity=0.35)
    glow(s, 66, 40, 40, P["gold_l"], 0.35)
    wing_shape(s, 66, 42, 118, rot=-6)
    sparkle(s, 112, 18, 9, P["gold_w"])
    return s




# ---------------------------------------------------------------------------
# the jigsaw: a 3 x 2 board of 110-unit pieces; the picture is 330 x 220
# ---------------------------------------------------------------------------

PIECE = 110
PIC_W, PIC_H = 3 * PIECE, 2 * PIECE
BOARD_W, BOARD_H = 370, 260


def picture(s, ox, oy, seams):
    """The old drawing the six pieces make: a night over the hills, and across it
    the three digits of the west box's code, one to a column."""
    s.rect(ox, oy, PIC_W, PIC_H, s.lin([(0, P["cream"]), (1, P["paper"])]))
    r = rng(4401)
    for x, y, t in stars_field(r, 26, ox + 6, oy + 6, ox + PIC_W - 6, oy + PIC_H * 0.6):
        sparkle(s, x, y, 3 + 4 * t, P["gold_d"], 0.7)
    s.path(crescent_path(ox + 30, oy + 30, 18, ox + 38, oy + 24, 15), fill=P["gold"])
    s.path(f"M{ox} {oy + PIC_H - 40} C{ox + 80} {oy + PIC_H - 70} {ox + 150} {oy + PIC_H - 30} {ox + 220} "
           f"{oy + PIC_H - 55} C{ox + 270} {oy + PIC_H - 72} {ox + 300} {oy + PIC_H - 50} {ox + PIC_W} "
           f"{oy + PIC_H - 60} L{ox + PIC_W} {oy + PIC_H} L{ox} {oy + PIC_H} Z", fill=P["teal_l"], fill_opacity=0.45)
    for k, ch in enumerate(west_code()):
        draw_digit(s, int(ch), ox + PIECE / 2 + k * PIECE, oy + PIC_H / 2 + 4, 150, P["plum_d"],
                   outline=P["gold_l"], weight=16)
    if seams:
        seam(s, ox, oy)
    s.rect(ox, oy, PIC_W, PIC_H, "none", stroke=INK, stroke_width=4)


def seam(s, ox, oy, width=2.5, colour=None):
    """The cuts between the pieces, each with a round tab."""
    colour = colour or P["wood_l"]
    for c in (1, 2):
        x = ox + c * PIECE
        for row in (0, 1):
            y = oy + row * PIECE
            s.path(f"M{x} {y} L{x} {y + 40} C{x + 14} {y + 36} {x + 14} {y + 74} {x} {y + 70} L{x} {y + PIECE}",
                   stroke=colour, stroke_width=width)
    y = oy + PIECE
    for c in range(3):
        x = ox + c * PIECE
        s.path(f"M{x} {y} L{x + 40} {y} C{x + 36} {y - 14} {x + 74} {y - 14} {x + 70} {y} L{x + PIECE} {y}",
               stroke=colour, stroke_width=width)


def piece_on_board(k):
    """Piece k (1 to 6) where it lies in the board: its share of the picture."""
    col, row = (k - 1) % 3, (k - 1) // 3
    s = Svg(PIECE, PIECE)
    s.begin(transform=f"translate({-col * PIECE} {-row * PIECE})")
    picture(s, 0, 0, seams=True)
    s.end()
    s.rect(1, 1, PIECE - 2, PIECE - 2, "none", stroke=P["wood_l"], stroke_width=2)
    return s


def item_paper(k):
    """Piece k in the bag: the same share of the picture, torn out and tilted."""
    col, row = (k - 1) % 3, (k - 1) // 3
    s = Svg(160, 160)
    s.ellipse(82, 146, 52, 7, "#000000", fill_opacity=0.25)
    s.begin(transform=f"rotate({(-8, 6, -4, 9, -7, 5)[k - 1]} 80 80) translate(25 22)")
    s.rect(-3, -3, PIECE + 6, PIECE + 6, INK, rx=4)
    s.begin(transform=f"translate({-col * PIECE} {-row * PIECE})")
    picture(s, 0, 0, seams=False)
    s.end()
    # its round tabs, as on the board
    for tx, ty in ((PIECE, 55), (55, PIECE)):
        s.circle(tx, ty, 10, P["paper"], stroke=INK, stroke_width=3)
    s.end()
    return s


def jigsaw_board():
    """The empty board: a wooden frame, the six places marked, a glint on its corner."""
    s = Svg(BOARD_W, BOARD_H)
    s.rect(4, 8, BOARD_W - 8, BOARD_H - 8, "#000000", fill_opacity=0.3, rx=14)
    s.rect(2, 2, BOARD_W - 4, BOARD_H - 8, s.lin([(0, P["wood_ll"]), (1, P["wood"])]), stroke=INK,
           stroke_width=5, rx=14)
    ox, oy = (BOARD_W - PIC_W) / 2, (BOARD_H - PIC_H) / 2 - 3
    s.rect(ox, oy, PIC_W, PIC_H, P["wood_d"], stroke=INK, stroke_width=4)
    seam(s, ox, oy, 3, P["wood_ll"])
    for cx, cy in ((14, 14), (BOARD_W - 14, 14), (14, BOARD_H - 20), (BOARD_W - 14, BOARD_H - 20)):
        s.circle(cx, cy, 6, P["gold"], stroke=INK, stroke_width=2)
    sparkle(s, BOARD_W - 26, 26, 12, P["gold_w"])
    return s


def jigsaw_glow(k):
    """The completion: the cuts fade as the picture glows."""
    s = Svg(PIC_W, PIC_H)
    picture(s, 0, 0, seams=k == 1)
    s.rect(0, 0, PIC_W, PIC_H, s.rad([(0, P["gold_w"], 0.15 * k), (1, P["gold_l"], 0.35 * k)]))
    for x, y in ((40, 40), (290, 50), (170, 190), (60, 180), (280, 170))[: 2 + k]:
        sparkle(s, x, y, 10 + 4 * k, P["gold_w"])
    return s


def jigsaw_complete():
    s = Svg(PIC_W, PIC_H)
    picture(s, 0, 0, seams=False)
    s.rect(2, 2, PIC_W - 4, PIC_H - 4, "none", stroke=P["gold"], stroke_width=4)
    return s


STAR = 110


def star(kind):
    s = Svg(STAR, STAR)
    c = STAR / 2
    if kind == "dark":
        s.poly(star_points(c, c + 2, 40, 17), P["violet"], stroke=INK, stroke_width=4, stroke_linejoin="round")
        s.poly(star_points(c, c + 2, 26, 11), P["violet_l"], fill_opacity=0.4)
        return s
    strong = kind == "lit2"
    glow(s, c, c, c, P["gold_l"], 0.75 if strong else 0.5)
    s.poly(star_points(c, c + 2, 42 if strong else 40, 17), s.rad([(0, P["gold_w"]), (1, P["gold"])]), stroke=INK,
           stroke_width=4, stroke_linejoin="round")
    sparkle(s, c + 30, c - 32, 9 if strong else 6, P["gold_w"])
    if strong:
        sparkle(s, c - 34, c + 26, 7, P["gold_w"])
    return s


PICTURES = {
    "north/blank.svg": blank,
    "north/moon_sky.svg": moon_sky,
    "north/moon_pattern.svg": moon_pattern,
    "north/moon_cover.svg": moon_cover,
    "north/moon_cover_done.svg": lambda: moon_cover(False),
    **{f"north/moon_arrow_{d}.svg": (lambda d=d: moon_arrow(d)) for d in ("up", "down", "left", "right")},
    **{f"north/bat{k}.svg": (lambda k=k: bat_frame(k)) for k in (1, 2, 3)},
    **{f"north/batsky{k}.svg": (lambda k=k: batsky_frame(k)) for k in (1, 2, 3)},
    "north/batsky_after.svg": batsky_after,
    "north/batwing.svg": batwing_on_sill,
    "items/batwing.svg": items.icon("batwing"),
    "north/jigsaw_board.svg": jigsaw_board,
    **{f"north/jigsaw_piece{k}.svg": (lambda k=k: piece_on_board(k)) for k in range(1, 7)},
    **{f"items/paper{k}.svg": (lambda k=k: item_paper(k)) for k in range(1, 7)},
    "north/jigsaw_glow1.svg": lambda: jigsaw_glow(1),
    "north/jigsaw_glow2.svg": lambda: jigsaw_glow(2),
    "north/jigsaw_complete.svg": jigsaw_complete,
    "north/star_dark.svg": lambda: star("dark"),
    "north/star_lit1.svg": lambda: star("lit1"),
    "north/star_lit2.svg": lambda: star("lit2"),
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
