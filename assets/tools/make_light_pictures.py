#!/usr/bin/env python3
"""Writes the pictures of the room's light and the north table: the light
switch, the north lamp and its bulb, the table drawer with the paper in it,
the book holder, the west lamp with its light and the light scrim (the bag
icon of the drawer's key is the east generator's: it is found in the cabinet).

Run from anywhere:  python3 assets/tools/make_light_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.

The scenes lay these pictures over the walls drawn by make_pictures.py; the
measures they rely on are noted beside the constants (wall pixels, y down).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import blank, glow, mix, P, rotate_pts, sparkle, Svg, write_pictures  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
INK = P["ink"]

# North wall: the switch covers the plate drawn at (860, 430, 84, 140); the
# drawer picture is centred on the drawer front drawn at (1120, 734, 120, 28).
SWITCH_W, SWITCH_H = 130, 160  # the plate is 100 wide; the margins widen the tap area to a fingertip
LAMP_W, LAMP_H = 180, 300
BULB_W, BULB_H = 90, 110
DRAWER_W, DRAWER_H = 220, 150
PAPER_W, PAPER_H = 90, 50
HOLDER_W, HOLDER_H = 200, 170
HOLDER_BOOK_W, HOLDER_BOOK_H = 180, 110
# West wall: the lamp head covers the shade drawn round (1320, 320-492).
WEST_LAMP_W, WEST_LAMP_H = 300, 300
LIGHTON = 640
WALL_W, WALL_H = 1660, 1080



# ---------------------------------------------------------------------------
# the light switch
# ---------------------------------------------------------------------------

def switch(on):
    s = Svg(SWITCH_W, SWITCH_H)
    s.begin(transform=f"translate({(SWITCH_W - 100) // 2} 0)")
    if on:
        glow(s, 50, 80, 50, P["gold_w"], 0.45)
    s.rect(8, 10, 84, 140, s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), rx=14, stroke=INK, stroke_width=5)
    s.rect(22, 26, 56, 108, "none", rx=8, stroke=P["gold_w"], stroke_width=2, stroke_opacity=0.7)
    s.circle(50, 36, 5, P["gold_d"])
    s.circle(50, 124, 5, P["gold_d"])
    # the slot and its lever: up is on
    s.rect(38, 52, 24, 56, P["violet_d"], rx=6, stroke=INK, stroke_width=3)
    if on:
        s.poly([(40, 82), (60, 82), (56, 48), (44, 48)], P["cream"], stroke=INK, stroke_width=3)
        s.ellipse(50, 48, 8, 5, P["gold_w"], stroke=INK, stroke_width=2)
    else:
        s.poly([(40, 78), (60, 78), (56, 112), (44, 112)], P["stone_l"], stroke=INK, stroke_width=3)
        s.ellipse(50, 112, 8, 5, P["stone"], stroke=INK, stroke_width=2)
    # the little gem above the slot shows the light
    s.circle(50, 20, 5, P["flame"] if on else P["violet"], stroke=INK, stroke_width=2)
    if on:
        sparkle(s, 50, 20, 10, P["gold_w"], 0.9)
    s.end()
    return s


# ---------------------------------------------------------------------------
# the north lamp and its bulb (the bulb is its own object, at (0, 55) above
# the lamp's centre, so the lamp is drawn with an empty socket)
# ---------------------------------------------------------------------------

def north_lamp():
    s = Svg(LAMP_W, LAMP_H)
    brass = s.lin([(0, P["gold_d"]), (0.45, P["gold_l"]), (1, P["gold_d"])], 0, 0, 1, 0)
    s.ellipse(90, 292, 70, 7, "#000000", fill_opacity=0.35)
    # a brass halo behind the bulb, so the lamp reads as a lamp without it
    s.path("M34 150 C34 60 146 60 146 150", stroke=INK, stroke_width=10)
    s.path("M34 150 C34 60 146 60 146 150", stroke=P["gold"], stroke_width=5)
    for x, y in ((34, 150), (146, 150)):
        s.circle(x, y, 7, P["gold_l"], stroke=INK, stroke_width=3)
    # socket, stem and foot (the glint is the bulb's: the empty lamp has nothing more to give)
    s.path("M64 150 L116 150 L108 178 L72 178 Z", fill=brass, stroke=INK, stroke_width=4)
    for y in (158, 168):
        s.line([(68, y), (112, y)], INK, 2, stroke_opacity=0.6)
    s.ellipse(90, 150, 26, 6, P["violet_d"], stroke=INK, stroke_width=3)
    s.rect(82, 178, 16, 84, brass, stroke=INK, stroke_width=4)
    s.ellipse(90, 212, 14, 8, P["gold_l"], stroke=INK, stroke_width=3)
    s.path("M30 290 C34 262 146 262 150 290 Z", fill=brass, stroke=INK, stroke_width=4)
    s.ellipse(90, 266, 26, 7, P["gold_l"], stroke=INK, stroke_width=3)
    return s


def bulb_glass(s, cx, top, w, h, lit):
    """A pear of glass standing on a screw base; top is the glass's top."""
    r = w / 2
    glass = s.rad([(0, "#ffffff"), (0.6, "#fff4cc" if lit else P["moon"]), (1, P["gold_l"] if lit else P["lilac"])],
                  cx=0.4, cy=0.35, r=0.7)
    neck = top + h * 0.82
    s.path(f"M{cx} {top} C{cx + r} {top} {cx + r} {top + h * 0.55} {cx + r * 0.45} {neck} "
           f"L{cx - r * 0.45} {neck} C{cx - r} {top + h * 0.55} {cx - r} {top} {cx} {top} Z",
           fill=glass, fill_opacity=0.95, stroke=INK, stroke_width=3)
    s.line([(cx - r * 0.3, neck), (cx - r * 0.25, top + h * 0.4), (cx, top + h * 0.3),
            (cx + r * 0.25, top + h * 0.4), (cx + r * 0.3, neck)], P["gold_d"], 2)
    s.ellipse(cx - r * 0.4, top + h * 0.28, r * 0.18, h * 0.12, "#ffffff", fill_opacity=0.8)
    base = s.lin([(0, P["stone_l"]), (0.5, "#d0cce0"), (1, P["stone"])], 0, 0, 1, 0)
    s.rect(cx - r * 0.5, neck, r, h * 0.18, base, rx=3, stroke=INK, stroke_width=3)
    s.line([(cx - r * 0.45, neck + h * 0.09), (cx + r * 0.45, neck + h * 0.09)], INK, 2)


def north_bulb():
    s = Svg(BULB_W, BULB_H)
    glow(s, 45, 42, 44, P["gold_w"], 0.35)
    bulb_glass(s, 45, 6, 64, 100, lit=True)
    sparkle(s, 74, 14, 9, P["gold_l"], 0.8)
    return s


# ---------------------------------------------------------------------------
# the table drawer: shut, rattling (two frames), open
# ---------------------------------------------------------------------------

def drawer_front(s, x, y, w, h, dx=0, angle=0):
    cx, cy = x + w / 2 + dx, y + h / 2
    pts = rotate_pts([(x + dx, y), (x + w + dx, y), (x + w + dx, y + h), (x + dx, y + h)], angle, cx, cy)
    s.poly(pts, P["wood_l"], stroke=INK, stroke_width=4)
    inner = rotate_pts([(x + dx + 6, y + 5), (x + w + dx - 6, y + 5), (x + w + dx - 6, y + h - 5),
                        (x + dx + 6, y + h - 5)], angle, cx, cy)
    s.poly(inner, "none", stroke=P["wood_ll"], stroke_width=2, stroke_opacity=0.8)
    # knob and keyhole plate
    (kx, ky), (px, py) = rotate_pts([(cx - w * 0.14, cy), (cx + w * 0.14, cy)], angle, cx, cy)
    s.circle(kx, ky, h * 0.2, P["gold"], stroke=INK, stroke_width=2)
    plate = rotate_pts([(px - 9, py - h * 0.36), (px + 9, py - h * 0.36), (px + 9, py + h * 0.36),
                        (px - 9, py + h * 0.36)], angle, px, py)
    s.poly(plate, P["gold_l"], stroke=INK, stroke_width=2)
    s.circle(px, py - 2, 2.6, INK)
    s.poly(rotate_pts([(px - 1.6, py - 1), (px + 1.6, py - 1), (px + 2.4, py + 5), (px - 2.4, py + 5)], angle, px, py),
           INK)


def drawer(kind):
    s = Svg(DRAWER_W, DRAWER_H)
    if kind == "open":
        # the tray pulled out towards us: its inside above the front
        s.poly([(44, 42), (176, 42), (190, 100), (30, 100)], P["wood_d"], stroke=INK, stroke_width=4)
        s.poly([(54, 50), (166, 50), (176, 92), (44, 92)], mix(P["wood_d"], P["wood"], 0.6))
        s.line([(44, 42), (30, 100)], P["wood_ll"], 3)
        s.line([(176, 42), (190, 100)], P["wood_ll"], 3)
        s.ellipse(110, 148, 86, 4, "#000000", fill_opacity=0.3)
        drawer_front(s, 30, 100, 160, 40)
        return s
    if kind == "shut":
        drawer_front(s, 40, 61, 140, 28)
        return s
    # rattling: the front jumps to one side, with shake marks on the other
    side = -1 if kind == "rattle1" else 1
    drawer_front(s, 40, 61, 140, 28, dx=5 * side, angle=2.5 * side)
    for k in range(3):
        y = 62 + k * 12
        if side < 0:
            s.line([(196, y), (210, y - 4)], P["gold_l"], 3, stroke_opacity=0.8)
        else:
            s.line([(24, y), (10, y - 4)], P["gold_l"], 3, stroke_opacity=0.8)
    return s


# ---------------------------------------------------------------------------
# the paper in the drawer, and its bag icon
# ---------------------------------------------------------------------------

def paper_piece(s, ox, oy, k):
    """A torn piece of an old picture, k units across and 1.5 k high."""
    edge = [(0.0, 0.05), (0.35, 0.0), (0.6, 0.06), (1.0, 0.02), (0.95, 0.6), (1.0, 1.5), (0.7, 1.42),
            (0.42, 1.5), (0.04, 1.44), (0.07, 0.75)]
    w = max(2, k / 40)
    s.poly([(ox + x * k, oy + y * k) for x, y in edge], P["paper"], stroke=INK, stroke_width=w)
    # a fragment of the night sky drawn on it
    s.path(f"M{ox + 0.12 * k} {oy + 1.2 * k} C{ox + 0.35 * k} {oy + 1.0 * k} {ox + 0.6 * k} {oy + 1.25 * k} "
           f"{ox + 0.9 * k} {oy + 1.05 * k}", stroke=P["teal"], stroke_width=w * 1.4)
    s.circle(ox + 0.66 * k, oy + 0.5 * k, 0.16 * k, P["indigo_l"], stroke=INK, stroke_width=w * 0.7)
    sparkle(s, ox + 0.3 * k, oy + 0.55 * k, 0.12 * k, P["gold"])
    sparkle(s, ox + 0.8 * k, oy + 0.85 * k, 0.08 * k, P["gold_d"])


def drawer_paper():
    s = Svg(PAPER_W, PAPER_H)
    s.begin(transform="rotate(-72 45 25) translate(45 25) scale(0.62 0.62) translate(-30 -45)")
    paper_piece(s, 0, 0, 60)
    s.end()
    return s


# ---------------------------------------------------------------------------
# the book holder and the book lying on it
# ---------------------------------------------------------------------------

def holder():
    s = Svg(HOLDER_W, HOLDER_H)
    wood = s.lin([(0, P["wood_ll"]), (1, P["wood_l"])])
    s.ellipse(100, 164, 80, 5, "#000000", fill_opacity=0.35)
    # back legs and the slanted board
    s.line([(70, 120), (56, 162)], INK, 12)
    s.line([(70, 120), (56, 162)], P["wood"], 6)
    s.line([(130, 120), (144, 162)], INK, 12)
    s.line([(130, 120), (144, 162)], P["wood"], 6)
    s.poly([(34, 128), (166, 128), (150, 36), (50, 36)], wood, stroke=INK, stroke_width=5)
    s.poly([(52, 118), (148, 118), (136, 46), (64, 46)], "none", stroke=P["gold_d"], stroke_width=3)
    sparkle(s, 100, 82, 14, P["gold"], 0.7)
    # the lip the book rests on
    s.rect(26, 126, 148, 16, P["wood_l"], rx=5, stroke=INK, stroke_width=4)
    s.rect(30, 129, 140, 4, P["gold"], fill_opacity=0.6)
    return s


def holder_book():
    s = Svg(HOLDER_BOOK_W, HOLDER_BOOK_H)
    cover = P["violet"]
    # the cover, open, behind the pages
    s.poly([(6, 100), (174, 100), (160, 8), (20, 8)], cover, stroke=INK, stroke_width=4)
    # two pages fanned from the spine
    s.path("M90 14 C70 6 44 8 26 14 L14 94 C36 88 66 88 90 98 Z", fill=P["cream"], stroke=INK, stroke_width=3)
    s.path("M90 14 C110 6 136 8 154 14 L166 94 C144 88 114 88 90 98 Z", fill=P["paper"], stroke=INK,
           stroke_width=3)
    s.line([(90, 14), (90, 98)], INK, 3)
    for k in range(5):
        y = 28 + k * 12
        s.line([(34 - k, y), (80, y + 2)], P["stone_l"], 2, stroke_opacity=0.8)
        s.line([(100, y + 2), (146 + k, y)], P["stone_l"], 2, stroke_opacity=0.8)
    # the book's eye, as on its cover
    s.path("M104 64 C112 54 132 54 140 64 C132 74 112 74 104 64 Z", fill=P["gold_w"], stroke=INK, stroke_width=2)
    s.circle(122, 64, 5, P["teal"], stroke=INK, stroke_width=2)
    s.rect(86, 98, 8, 8, P["gold"], stroke=INK, stroke_width=2)
    return s


# ---------------------------------------------------------------------------
# the west lamp: empty, then the bulb fitted (two frames), and its light
# ---------------------------------------------------------------------------

def west_lamp(frame):
    """frame: "empty", "fitted1" or "fitted2"."""
    s = Svg(WEST_LAMP_W, WEST_LAMP_H)
    fitted = frame != "empty"
    # the stem behind the bulb, continuing the one drawn on the wall
    s.rect(141, 200, 18, 100, P["gold"], stroke=INK, stroke_width=4)
    # the shade; the wall's shade lies just inside this one
    top, bottom = mix(P["cream"], P["violet"], 0.35), mix(P["ember_l"], P["plum"], 0.45)
    s.poly([(74, 34), (226, 34), (288, 194), (12, 194)], s.lin([(0, top), (1, bottom)]), stroke=INK,
           stroke_width=5)
    for x in (110, 150, 190):
        s.line([(x, 40), (x + (x - 150) * 0.55, 188)], INK, 2, stroke_opacity=0.25)
    for fx in range(16, 288, 16):
        s.line([(fx, 196), (fx, 214)], P["gold_d"], 5)
    s.circle(150, 24, 12, P["gold"], stroke=INK, stroke_width=4)
    # the socket hangs below the shade
    s.rect(136, 194, 28, 22, s.lin([(0, P["gold_d"]), (0.5, P["gold_l"]), (1, P["gold_d"])], 0, 0, 1, 0), rx=4,
           stroke=INK, stroke_width=4)
    if not fitted:
        s.ellipse(150, 217, 11, 4, P["violet_d"], stroke=INK, stroke_width=2)
        return s
    # the bulb hangs from the socket, glass downwards; fitted it first sits dark, then catches the light
    if frame == "fitted2":
        glow(s, 150, 250, 60, P["gold_w"], 0.6)
    glass = s.rad([(0, "#ffffff"), (0.6, P["moon"] if frame == "fitted1" else "#fff4cc"),
                   (1, P["lilac"] if frame == "fitted1" else P["gold_l"])], cx=0.4, cy=0.6, r=0.7)
    s.path("M136 214 L164 214 C180 230 188 246 188 260 C188 284 168 292 150 292 C132 292 112 284 112 260 "
           "C112 246 120 230 136 214 Z", fill=glass, stroke=INK, stroke_width=3)
    s.line([(142, 216), (144, 250), (150, 262), (156, 250), (158, 216)], P["gold_d"], 2.5)
    s.ellipse(128, 262, 6, 12, "#ffffff", fill_opacity=0.8)
    if frame == "fitted2":
        sparkle(s, 178, 252, 14, P["gold_w"])
        sparkle(s, 122, 236, 9, P["gold_w"], 0.9)
    return s


def lighton():
    s = Svg(LIGHTON, LIGHTON)
    glow(s, 320, 320, 320, P["flame"], 0.55)
    glow(s, 320, 320, 150, P["gold_w"], 0.5)
    # the light falls out of the shade's open bottom
    s.poly([(200, 290), (440, 290), (600, 640), (40, 640)], s.lin([(0, P["gold_w"], 0.35), (1, P["gold_w"], 0)]))
    return s


# ---------------------------------------------------------------------------
# the light scrim: the whole view washed with the room's light
# ---------------------------------------------------------------------------

def light_scrim():
    s = Svg(WALL_W, WALL_H)
    # Warm, saturated amber rather than pale white: light laid over dusky
    # colours with pale white only greys them; amber tints them like lamplight.
    # A pool of light with dusky corners reads as lit; an even wash reads as fog.
    s.circle(830, 420, 980, s.rad([(0, P["gold_l"], 0.30), (0.35, P["flame"], 0.20), (0.7, P["ember_l"], 0.07),
                                   (1, P["ember"], 0)]))
    s.rect(0, 0, 140, WALL_H, s.lin([(0, P["ink"], 0.22), (1, P["ink"], 0)], x2=1, y2=0))
    s.rect(WALL_W - 140, 0, 140, WALL_H, s.lin([(0, P["ink"], 0), (1, P["ink"], 0.22)], x2=1, y2=0))
    # the edges stay dusky, so the light reads as coming from the room's lamps
    s.rect(0, 0, WALL_W, 90, s.lin([(0, P["ink"], 0.25), (1, P["ink"], 0)]))
    s.rect(0, WALL_H - 90, WALL_W, 90, s.lin([(0, P["ink"], 0), (1, P["ink"], 0.25)]))
    return s


# ---------------------------------------------------------------------------

PICTURES = {
    "north/switch_off.svg": lambda: switch(False),
    "north/switch_on.svg": lambda: switch(True),
    "north/lamp.svg": north_lamp,
    "north/lamp_bulb.svg": north_bulb,
    "north/drawer_shut.svg": lambda: drawer("shut"),
    "north/drawer_rattle1.svg": lambda: drawer("rattle1"),
    "north/drawer_rattle2.svg": lambda: drawer("rattle2"),
    "north/drawer_open.svg": lambda: drawer("open"),
    "north/drawer_paper_hidden.svg": lambda: blank(PAPER_W, PAPER_H),
    "north/drawer_paper.svg": drawer_paper,
    "north/holder.svg": holder,
    "north/holder_empty.svg": lambda: blank(HOLDER_BOOK_W, HOLDER_BOOK_H),
    "north/holder_book.svg": holder_book,
    "north/light_scrim.svg": light_scrim,
    "west/lamp_empty.svg": lambda: west_lamp("empty"),
    "west/lamp_fitted1.svg": lambda: west_lamp("fitted1"),
    "west/lamp_fitted2.svg": lambda: west_lamp("fitted2"),
    "west/lighton.svg": lighton,
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
