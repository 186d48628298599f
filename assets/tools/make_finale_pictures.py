#!/usr/bin/env python3
"""Writes the pictures of the finale: the spell book, the final box with its
code dials, the badge notice and the ending screen.

Run from anywhere:  python3 assets/tools/make_finale_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.

The scenes rely on a few measures drawn here, noted beside the constants:
the dial windows of the box, the strip's cells, the book's page layout.
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import items  # noqa: E402
from svgkit import arch_path, crescent_path, glow, lettering, P, rng, sparkle, star_points, stars_field, Svg, write_pictures  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
INK = P["ink"]


# ---------------------------------------------------------------------------
# digits as strokes, on a 10 x 16 grid (for the dials and the book's code)
# ---------------------------------------------------------------------------

DIGITS = {
    0: "M5 0 C1.6 0 0 3.4 0 8 C0 12.6 1.6 16 5 16 C8.4 16 10 12.6 10 8 C10 3.4 8.4 0 5 0 Z",
    1: "M2 3.2 L6 0 L6 16 M2.4 16 L9.6 16",
    2: "M0.6 3.6 C1.4 1.2 3 0 5.2 0 C8 0 9.6 1.8 9.6 4.2 C9.6 7.6 5 10.4 0.4 16 L10 16",
    3: "M0.8 1.6 C2 0.4 3.4 0 5 0 C7.8 0 9.4 1.6 9.4 3.8 C9.4 6 7.6 7.4 4.6 7.6 C8 7.8 10 9.6 10 12 "
       "C10 14.6 8 16 5 16 C3 16 1.4 15.2 0.2 13.8",
    4: "M7.4 16 L7.4 0 L0 11 L10 11",
    5: "M9.2 0 L1.6 0 L0.8 7 C2 6.2 3.4 5.8 5 5.8 C8 5.8 10 7.8 10 10.8 C10 14 7.8 16 4.8 16 "
       "C2.8 16 1.2 15.2 0.2 13.8",
}


def digit_path(d, cx, cy, h):
    """The stroke path of digit d, centred on (cx, cy), h units tall."""
    k = h / 16.0
    ox, oy = cx - 5 * k, cy - 8 * k
    out, nums = [], []
    for tok in re.findall(r"[A-Za-z]|-?\d*\.?\d+", DIGITS[d]):
        if tok.isalpha():
            out.append(tok)
            continue
        nums.append(float(tok))
        if len(nums) == 2:
            out.append(f"{ox + nums[0] * k:.2f} {oy + nums[1] * k:.2f}")
            nums = []
    return " ".join(out)


def draw_digit(s, d, cx, cy, h, fill, outline=None, weight=None):
    w = weight if weight is not None else h * 0.16
    if outline:
        s.path(digit_path(d, cx, cy, h), stroke=outline, stroke_width=w * 1.7, stroke_linecap="round",
               stroke_linejoin="round")
    s.path(digit_path(d, cx, cy, h), stroke=fill, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")


# ---------------------------------------------------------------------------
# the final box: 300 x 330, three dial windows across the front
# ---------------------------------------------------------------------------

BOX_W, BOX_H = 300, 330
DIAL_XS = (66, 150, 234)   # window centres in the picture; the scene puts the dials at x -84, 0, 84
DIAL_Y = 165               # the window row lies on the box's centre line
WIN_W, WIN_H = 44, 34      # dial windows
CELL = 24                  # one digit cell of the strip: the dials' dy
STRIP_W = 34               # strip: 7 cells, 0 1 2 3 4 5 0 from the top, 34 x 168
DIAL_DIGITS = range(6)     # what a dial shows, 0 to 5


def window_holes():
    """Rectangles cut out of the front so that the strips show through (even-odd fill)."""
    parts = []
    for x in DIAL_XS:
        l, t = x - WIN_W / 2, DIAL_Y - WIN_H / 2
        parts.append(f"M{l} {t} L{l} {t + WIN_H} L{l + WIN_W} {t + WIN_H} L{l + WIN_W} {t} Z")
    return " ".join(parts)


def box_front(s, wood):
    """The body with its brass dial plate; the windows are holes."""
    outline = "M14 104 L286 104 L286 310 C286 318 280 322 272 322 L28 322 C20 322 14 318 14 310 Z"
    s.path(outline + " " + window_holes(), fill=wood, stroke=INK, stroke_width=5, fill_rule="evenodd")
    # brass plate round the windows, with the same holes
    plate = "M26 134 L274 134 L274 196 L26 196 Z"
    s.path(plate + " " + window_holes(), fill=s.lin([(0, P["gold_l"]), (0.5, P["gold"]), (1, P["gold_d"])]),
           stroke=INK, stroke_width=4, fill_rule="evenodd")
    for x in DIAL_XS:
        s.rect(x - WIN_W / 2 - 4, DIAL_Y - WIN_H / 2 - 4, WIN_W + 8, WIN_H + 8, "none", rx=6, stroke=INK,
               stroke_width=4)
        s.circle(x, 140, 3, P["gold_w"])
        s.circle(x, 190, 3, P["gold_w"])
    dial_ranges(s)
    # straps and studs
    for x in (58, 242):
        s.rect(x - 12, 200, 24, 120, P["gold_d"], stroke=INK, stroke_width=3)
        for y in (214, 256, 298):
            s.circle(x, y, 4, P["gold_l"], stroke=INK, stroke_width=1.5)
    # lock emblem: a crescent over a keyhole plate
    s.rect(118, 222, 64, 76, s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), rx=12, stroke=INK, stroke_width=4)
    s.path(crescent_path(150, 246, 14, 157, 241, 12), fill=P["violet_d"])
    s.circle(150, 270, 6, INK)
    s.poly([(147, 272), (153, 272), (156, 288), (144, 288)], INK)
    # feet
    for fx in (24, 246):
        s.path(f"M{fx} 320 L{fx + 30} 320 L{fx + 26} 330 L{fx + 4} 330 Z", fill=P["wood_d"], stroke=INK,
               stroke_width=3)


def dial_ranges(s):
    """Above each window, the digits its strip runs through: a dial stops at 5 and starts again at 0."""
    for x in DIAL_XS:
        s.rect(x - 38, 111, 76, 21, P["wood_d"], rx=5, fill_opacity=0.75)
        for d in DIAL_DIGITS:
            draw_digit(s, d, x - 32.5 + 13 * d, 121.5, 15, P["gold_l"], weight=2.2)


KEYGLOW = 150  # the keyhole's light: a square centred on the lock plate (box picture (150, 260))


def keyhole_glow():
    """The lock plate lit from inside: shown while the spell book lies open at its last page."""
    s = Svg(KEYGLOW, KEYGLOW)
    c = KEYGLOW / 2
    glow(s, c, c, c, P["gold_w"], 0.9)
    s.rect(c - 32, c - 38, 64, 76, s.lin([(0, P["gold_w"]), (1, P["gold_l"])]), rx=12, stroke=INK, stroke_width=4)
    s.path(crescent_path(c, c - 14, 14, c + 7, c - 19, 12), fill=P["violet_d"])
    s.circle(c, c + 10, 8, P["gold_w"], stroke=INK, stroke_width=3)
    s.poly([(c - 4, c + 14), (c + 4, c + 14), (c + 8, c + 30), (c - 8, c + 30)], P["gold_w"], stroke=INK,
           stroke_width=3)
    for x, y, r in ((c - 44, c - 40, 9), (c + 46, c - 30, 8), (c + 40, c + 44, 7)):
        sparkle(s, x, y, r, P["gold_w"])
    return s


def box_svg(opening):
    s = Svg(BOX_W, BOX_H)
    draw_box(s, opening)
    return s


def shut_lid(s, wood, lift=0):
    s.begin(transform=f"translate(0 {-lift})")
    s.path("M14 108 L14 64 C14 30 80 12 150 12 C220 12 286 30 286 64 L286 108 Z", fill=wood, stroke=INK,
           stroke_width=5)
    s.rect(10, 96, 280, 16, P["gold_d"], stroke=INK, stroke_width=4)
    for x in (58, 242):
        s.path(f"M{x - 12} 108 L{x - 12} 30 L{x + 12} 26 L{x + 12} 108 Z", fill=P["gold_d"], stroke=INK,
               stroke_width=3)
    s.poly(star_points(150, 56, 24, 9, n=4), P["gold_l"], stroke=INK, stroke_width=3)
    s.end()


def rays(s, n, length, opacity):
    for k in range(n):
        a = math.radians(-90 + (k - (n - 1) / 2) * (150 / max(n - 1, 1)))
        x1, y1 = 150 + 30 * math.cos(a), 100 + 20 * math.sin(a)
        x2, y2 = 150 + length * math.cos(a), 100 + length * 0.8 * math.sin(a)
        s.line([(x1, y1), (x2, y2)], P["gold_w"], 5, stroke_opacity=opacity)


def draw_box(s, opening):
    """opening: 0 shut, 1 lifted a crack, 2 half open, 3 wide open with light."""
    wood = s.lin([(0, P["wood_ll"]), (0.5, P["wood_l"]), (1, P["wood"])], 0, 0, 1, 0)
    lining = s.lin([(0, P["plum"]), (1, P["violet_d"])])
    if opening == 0:
        shut_lid(s, wood)
    elif opening == 1:
        # the lid lifts a crack and a line of light shows under it
        glow(s, 150, 104, 120, P["gold_w"], 0.4)
        s.rect(18, 92, 264, 16, P["gold_w"])
        shut_lid(s, wood, lift=14)
        for x, y, r in ((30, 92, 9), (270, 90, 8), (150, 92, 7)):
            sparkle(s, x, y, r, P["gold_w"])
    else:
        # the lid stands back: its lined inside shows above the glowing mouth of the box
        top = 54 if opening == 2 else 8
        inset = 26 if opening == 2 else 44
        glow(s, 150, 104, 110 + 40 * opening, P["gold_w"], 0.35 + 0.15 * opening)
        s.path(f"M14 104 L{14 + inset} {top} L{286 - inset} {top} L286 104 Z", fill=lining, stroke=INK,
               stroke_width=5)
        s.path(f"M{26 + inset * 0.8} {top + 10} L{274 - inset * 0.8} {top + 10}", stroke=P["gold"], stroke_width=3)
        s.ellipse(150, 104, 136, 14, P["gold_w"], stroke=INK, stroke_width=3)
        rays(s, 7 if opening == 2 else 11, 110 if opening == 2 else 150, 0.85)
        if opening == 3:
            for x, y, r in ((60, 30, 12), (240, 24, 10), (150, 10, 14), (96, 62, 8), (206, 58, 9)):
                sparkle(s, x, y, r, P["gold_w"])
    box_front(s, wood)


def dial_svg():
    """The dark slot behind a window; also the dial's tap area (76 x 100)."""
    s = Svg(76, 100)
    s.rect(0, 0, 76, 100, s.lin([(0, P["ink"]), (0.5, P["night"]), (1, P["ink"])]), rx=10)
    return s


def strip_svg():
    s = Svg(STRIP_W, CELL * 7)
    s.rect(0, 0, STRIP_W, CELL * 7, s.lin([(0, P["cream"]), (0.5, "#fffaf0"), (1, P["paper"])], 0, 0, 1, 0))
    for k, d in enumerate((0, 1, 2, 3, 4, 5, 0)):
        cy = CELL * k + CELL / 2
        s.rect(0, CELL * k, STRIP_W, 1.5, P["wood_ll"], fill_opacity=0.6)
        draw_digit(s, d, STRIP_W / 2, cy, 16, P["violet_d"], weight=2.6)
    return s


# ---------------------------------------------------------------------------
# the spell book view: 1660 x 1080 backdrop, a 1200 x 780 open book
# ---------------------------------------------------------------------------

BOOK_W, BOOK_H = 1200, 780


def final_code():
    """The final box's code as the scene holds it (shown only by the ending's box)."""
    with open(os.path.join(os.path.dirname(OUT), "scenes", "north_box.json"), encoding="utf-8") as f:
        text = f.read()
    return tuple(int(d) for d in re.search(r'"password":\s*"(\d+)"', text).group(1))


CODE = final_code()


def book_backdrop():
    s = Svg(1660, 1080)
    s.rect(0, 0, 1660, 1080, s.lin([(0, P["night"]), (1, P["violet_d"])]))
    glow(s, 830, 520, 760, P["gold_l"], 0.2)
    # the holder's lectern, seen from above
    s.path("M230 1080 L330 180 L1330 180 L1430 1080 Z", fill=s.lin([(0, P["wood_l"]), (1, P["wood_d"])]),
           stroke=INK, stroke_width=8)
    s.path("M290 1080 L380 230 L1280 230 L1370 1080 Z", fill="none", stroke=P["gold_d"], stroke_width=4,
           stroke_dasharray="20 14")
    r = rng(7201)
    for x, y, t in stars_field(r, 30, 40, 40, 1620, 1040, avoid=lambda x, y: 200 < x < 1460):
        sparkle(s, x, y, 5 + 8 * t, P["gold_w"], 0.3 + 0.5 * t)
    return s


def book_base(s):
    """Covers and the two page blocks."""
    s.ellipse(600, 760, 560, 18, "#000000", fill_opacity=0.35)
    s.rect(16, 24, 1168, 736, s.lin([(0, P["violet_l"]), (1, P["violet_d"])]), rx=26, stroke=INK, stroke_width=6)
    for (x, y) in ((16, 24), (1184, 24), (16, 760), (1184, 760)):
        s.circle(x, y, 20, P["gold"], stroke=INK, stroke_width=4)
    paper = s.lin([(0, P["paper"]), (0.85, P["cream"]), (1, P["paper"])], 0, 0, 1, 0)
    paper_r = s.lin([(0, P["paper"]), (0.15, P["cream"]), (1, P["paper"])], 0, 0, 1, 0)
    s.path("M600 60 C480 36 200 40 44 56 L44 740 C200 724 480 720 600 744 Z", fill=paper, stroke=INK,
           stroke_width=5)
    s.path("M600 60 C720 36 1000 40 1156 56 L1156 740 C1000 724 720 720 600 744 Z", fill=paper_r, stroke=INK,
           stroke_width=5)
    s.line([(600, 60), (600, 744)], INK, 4, stroke_opacity=0.6)
    s.rect(586, 60, 28, 684, "#000000", fill_opacity=0.08)
    # ribbon
    s.poly([(640, 40), (668, 40), (668, 800), (654, 786), (640, 800)], P["teal_l"], stroke=INK, stroke_width=3)


def scribble_lines(s, x0, x1, y0, n, seed, gap=34):
    r = rng(seed)
    for k in range(n):
        y = y0 + k * gap
        x = x0
        while x < x1 - 30:
            w = r.uniform(30, 110)
            s.line([(x, y), (min(x + w, x1), y)], P["wood_l"], 5, stroke_opacity=0.55)
            x += w + r.uniform(14, 26)


def page_content(s, page, side):
    """One page's drawing; side 0 left, 1 right."""
    ox = 60 if side == 0 else 640
    cx = ox + 250
    if page == 0:
        if side == 0:
            # the book's crest
            s.circle(cx, 300, 130, "none", stroke=P["gold_d"], stroke_width=6)
            s.circle(cx, 300, 108, "none", stroke=P["gold"], stroke_width=3, stroke_dasharray="10 8")
            s.path(f"M{cx - 90} 300 C{cx - 50} 240 {cx + 50} 240 {cx + 90} 300 C{cx + 50} 360 {cx - 50} 360 "
                   f"{cx - 90} 300 Z", fill=P["gold_w"], stroke=INK, stroke_width=4)
            s.circle(cx, 300, 30, P["teal"], stroke=INK, stroke_width=4)
            s.circle(cx, 300, 12, INK)
            scribble_lines(s, ox + 40, ox + 460, 500, 6, 11)
        else:
            # the room's moon and stars
            s.path(crescent_path(cx, 250, 100, cx + 45, 225, 88), fill=P["gold_l"], stroke=INK, stroke_width=4)
            for k in range(6):
                sparkle(s, ox + 70 + k * 70, 420 + 30 * math.sin(k), 14, P["gold_d"])
            scribble_lines(s, ox + 40, ox + 460, 500, 6, 12)
    elif page == 1:
        if side == 0:
            # three flasks: the brews of the south wall
            for k in (1, 2, 3):
                items.flask(s, ox + 100 + (k - 1) * 150, 264, 220, k)
            scribble_lines(s, ox + 40, ox + 460, 440, 8, 13)
        else:
            # the cauldron
            s.path(f"M{cx - 150} 230 L{cx + 150} 230 C{cx + 160} 360 {cx + 90} 420 {cx} 420 "
                   f"C{cx - 90} 420 {cx - 160} 360 {cx - 150} 230 Z", fill=P["stone_d"], stroke=INK, stroke_width=5)
            s.ellipse(cx, 230, 150, 24, P["brew"], stroke=INK, stroke_width=4)
            for k in range(4):
                s.circle(cx - 60 + k * 40, 200 - 20 * (k % 2), 12, P["brew"], fill_opacity=0.7, stroke=INK,
                         stroke_width=2)
            scribble_lines(s, ox + 40, ox + 460, 480, 7, 14)
    else:
        if side == 0:
            # the box with its three windows, and above them three crystals: each window
            # waits for the digit its crystal shows (the code itself is drawn nowhere here)
            s.rect(cx - 110, 330, 220, 150, P["wood_l"], rx=14, stroke=INK, stroke_width=5)
            s.path(f"M{cx - 110} 350 C{cx - 110} 300 {cx + 110} 300 {cx + 110} 350", fill=P["wood"], stroke=INK,
                   stroke_width=5)
            s.rect(cx - 96, 376, 192, 56, P["gold"], stroke=INK, stroke_width=4)
            for k in range(3):
                x = cx - 60 + k * 60
                s.rect(x - 22, 382, 44, 44, P["cream"], stroke=INK, stroke_width=3)
                s.poly([(x, 130), (x + 26, 160), (x + 26, 230), (x, 260), (x - 26, 230), (x - 26, 160)],
                       P["teal_l"], stroke=INK, stroke_width=4)
                s.line([(x, 268), (x, 374)], P["wood_l"], 4, stroke_dasharray="6 10")
                sparkle(s, x + 22, 140, 12, P["gold"])
            # the keyhole lights while this book lies open beside the box at this page
            glow(s, cx, 458, 34, P["gold_w"], 0.9)
            s.circle(cx, 452, 7, INK)
            s.poly([(cx - 4, 454), (cx + 4, 454), (cx + 7, 472), (cx - 7, 472)], INK)
            for k in range(5):
                a = math.radians(-150 + 30 * k)
                s.line([(cx + 22 * math.cos(a), 458 + 22 * math.sin(a)),
                        (cx + 34 * math.cos(a), 458 + 34 * math.sin(a))], P["gold"], 3)
            mini_book(s, cx + 176, 430)
            s.line([(cx + 124, 446), (cx + 30, 458)], P["gold_d"], 3, stroke_dasharray="4 8")
            scribble_lines(s, ox + 40, ox + 460, 610, 3, 15)
        else:
            # where the hidden picture waits: a faint dotted ring round the shape of the bottle it waits for
            s.circle(cx, 390, 190, "none", stroke=P["wood_l"], stroke_width=4, stroke_dasharray="6 14",
                     stroke_opacity=0.6)
            s.circle(cx, 390, 150, "none", stroke=P["wood_l"], stroke_width=2, stroke_dasharray="4 12",
                     stroke_opacity=0.45)
            s.begin(opacity=0.8)
            awaited_potion(s, cx, 390, 220)
            s.end()
            scribble_lines(s, ox + 40, ox + 460, 660, 2, 16)


def mini_book(s, cx, cy):
    """This spell book, small, open at its last page (the dotted ring on its right leaf)."""
    s.rect(cx - 54, cy - 34, 108, 68, P["violet_l"], rx=6, stroke=INK, stroke_width=3)
    s.path(f"M{cx} {cy - 28} C{cx - 18} {cy - 34} {cx - 40} {cy - 32} {cx - 48} {cy - 28} L{cx - 48} {cy + 28} "
           f"C{cx - 40} {cy + 24} {cx - 18} {cy + 24} {cx} {cy + 30} Z", fill=P["cream"], stroke=INK, stroke_width=2.5)
    s.path(f"M{cx} {cy - 28} C{cx + 18} {cy - 34} {cx + 40} {cy - 32} {cx + 48} {cy - 28} L{cx + 48} {cy + 28} "
           f"C{cx + 40} {cy + 24} {cx + 18} {cy + 24} {cx} {cy + 30} Z", fill=P["cream"], stroke=INK, stroke_width=2.5)
    s.circle(cx + 24, cy - 2, 15, "none", stroke=P["wood_l"], stroke_width=2.5, stroke_dasharray="3 4")
    s.line([(cx - 40, cy - 12), (cx - 8, cy - 12)], P["wood_l"], 2.5)
    s.line([(cx - 40, cy), (cx - 8, cy)], P["wood_l"], 2.5)
    s.poly([(cx + 6, cy - 36), (cx + 12, cy - 36), (cx + 12, cy + 40), (cx + 9, cy + 37), (cx + 6, cy + 40)],
           P["teal_l"], stroke=INK, stroke_width=1.5)


def awaited_potion(s, cx, cy, n):
    """The third potion's bottle, as the south wall brews it."""
    from items import flask
    flask(s, cx, cy, n, 3)


def book_page(page):
    s = Svg(BOOK_W, BOOK_H)
    book_base(s)
    page_content(s, page, 0)
    page_content(s, page, 1)
    return s


def book_turn(page):
    """A page in mid-turn on the way to `page`: the old spread behind a lifted leaf."""
    s = Svg(BOOK_W, BOOK_H)
    book_base(s)
    page_content(s, page, 0)
    page_content(s, page - 1, 1)
    # the turning leaf stands up from the spine, curling
    lean = 160 if page == 1 else 240
    s.path(f"M600 60 C{600 + lean * 0.3} 20 {600 + lean} 10 {600 + lean * 1.1} 40 L{600 + lean * 1.1} 720 "
           f"C{600 + lean} 700 {600 + lean * 0.3} 710 600 744 Z",
           fill=s.lin([(0, P["cream"]), (1, P["paper"])], 0, 0, 1, 0), stroke=INK, stroke_width=5)
    s.path(f"M600 60 C{600 + lean * 0.3} 20 {600 + lean} 10 {600 + lean * 1.1} 40", stroke=P["gold_d"],
           stroke_width=3)
    for k in range(3):
        sparkle(s, 600 + lean * (0.6 + 0.25 * k), 120 + 200 * k, 12, P["gold"], 0.8)
    s.rect(600, 60, lean * 1.1, 684, "#000000", fill_opacity=0.05)
    return s


def page_button(direction):
    """A bookmark tab with a chevron, 160 x 160."""
    s = Svg(160, 160)
    s.circle(80, 80, 74, P["night"], fill_opacity=0.55)
    s.path("M40 24 L120 24 L120 136 L80 112 L40 136 Z", fill=s.lin([(0, P["teal_l"]), (1, P["teal_d"])]),
           stroke=INK, stroke_width=5, stroke_linejoin="round")
    pts = [(92, 48), (64, 72), (92, 96)] if direction == "prev" else [(68, 48), (96, 72), (68, 96)]
    s.line(pts, INK, 16)
    s.line(pts, P["gold_l"], 9)
    return s


# ---------------------------------------------------------------------------
# badges: 600 x 600 each, and the notice's close mark
# ---------------------------------------------------------------------------

def badge_medal(s, rim, ribbon):
    s.poly([(200, 330), (250, 330), (220, 590), (170, 540)], ribbon, stroke=INK, stroke_width=5)
    s.poly([(400, 330), (350, 330), (380, 590), (430, 540)], ribbon, stroke=INK, stroke_width=5)
    glow(s, 300, 280, 290, P["gold_w"], 0.35)
    s.poly(star_points(300, 270, 250, 210, n=16), s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), stroke=INK,
           stroke_width=6)
    s.circle(300, 270, 190, rim, stroke=INK, stroke_width=6)
    s.circle(300, 270, 170, "none", stroke=P["gold_w"], stroke_width=3, stroke_dasharray="12 10")


def badge1():
    """The hand's trade: blue, yellow and purple gems in their order."""
    s = Svg(600, 600)
    badge_medal(s, P["indigo"], P["teal"])
    for k, (col, colL) in enumerate(((P["indigo_l"], "#9fb4ff"), (P["gold"], P["gold_w"]),
                                     (P["violet_l"], P["lilac"]))):
        x, y = 190 + k * 110, 280 - 40 * (k == 1)
        s.poly([(x, y - 60), (x + 44, y - 20), (x, y + 60), (x - 44, y - 20)], col, stroke=INK, stroke_width=5)
        s.poly([(x, y - 60), (x + 44, y - 20), (x, y - 4), (x - 44, y - 20)], colL, fill_opacity=0.8)
    return s


def badge2():
    """The spiders at rest: a web with its spider."""
    s = Svg(600, 600)
    badge_medal(s, P["teal_d"], P["plum"])
    for k in range(8):
        a = math.radians(k * 45)
        s.line([(300, 270), (300 + 150 * math.cos(a), 270 + 150 * math.sin(a))], P["moon"], 4)
    for rr in (50, 95, 140):
        pts = [(300 + rr * math.cos(math.radians(k * 45)), 270 + rr * math.sin(math.radians(k * 45)))
               for k in range(9)]
        s.line(pts, P["moon"], 3)
    s.line([(300, 120), (300, 250)], P["moon"], 3)
    s.ellipse(300, 280, 34, 40, INK)
    s.circle(300, 236, 22, INK)
    for side in (-1, 1):
        for k in range(4):
            y = 262 + k * 14
            s.line([(300 + side * 28, y), (300 + side * 62, y - 22 + k * 10), (300 + side * 76, y + 10 + k * 6)],
                   INK, 6)
    s.circle(292, 232, 5, P["red"])
    s.circle(308, 232, 5, P["red"])
    return s


def badge3():
    """The brewer's wild stir: a bubbling cauldron."""
    s = Svg(600, 600)
    badge_medal(s, P["plum_d"], P["indigo"])
    s.path("M170 240 L430 240 C440 360 380 420 300 420 C220 420 160 360 170 240 Z", fill=P["stone_d"], stroke=INK,
           stroke_width=6)
    s.ellipse(300, 240, 130, 26, P["brew"], stroke=INK, stroke_width=5)
    for x, y, r in ((250, 200, 20), (320, 170, 26), (370, 205, 16), (290, 130, 14)):
        s.circle(x, y, r, P["brew"], fill_opacity=0.8, stroke=INK, stroke_width=3)
    for x in (220, 380):
        s.path(f"M{x - 10} 420 L{x + 10} 420 L{x + 4} 446 L{x - 4} 446 Z", fill=P["stone"], stroke=INK,
               stroke_width=3)
    s.path("M240 460 C260 430 280 470 300 440 C320 470 340 430 360 460", stroke=P["ember"], stroke_width=10)
    return s


def close_mark():
    s = Svg(120, 120)
    s.circle(60, 60, 54, P["night"], stroke=P["gold"], stroke_width=6)
    s.line([(38, 38), (82, 82)], P["gold_w"], 12)
    s.line([(82, 38), (38, 82)], P["gold_w"], 12)
    return s


def badge_locked(which):
    """The unearned look on the ending screen: a dim medal with a keyhole."""
    s = Svg(600, 600)
    s.poly(star_points(300, 270, 250, 210, n=16), P["stone_d"], stroke=INK, stroke_width=6)
    s.circle(300, 270, 190, P["stone"], stroke=INK, stroke_width=6)
    s.circle(300, 270, 170, "none", stroke=P["stone_l"], stroke_width=3, stroke_dasharray="12 10")
    s.circle(300, 240, 40, P["night"])
    s.poly([(285, 250), (315, 250), (330, 340), (270, 340)], P["night"])
    for k in range(which):
        s.circle(270 + k * 30, 430, 8, P["stone_l"])
    return s


# ---------------------------------------------------------------------------
# the ending screen: 2340 x 1080 frames
# ---------------------------------------------------------------------------

EW, EH = 2340, 1080


def ending_backdrop():
    s = Svg(EW, EH)
    s.rect(0, 0, EW, EH, s.lin([(0, "#0e0b1f"), (1, P["violet_d"])]))
    return s


def night_sky(s, seed, glow_at=None):
    s.rect(0, 0, EW, EH, s.lin([(0, "#0e0b1f"), (0.5, P["violet_d"]), (0.85, "#2d3f63"), (1, P["teal"])]))
    for x, y, t in stars_field(rng(seed), 120, 20, 20, 2320, 760):
        if t > 0.9:
            sparkle(s, x, y, 8 + 8 * t, P["gold_w"], 0.9)
        else:
            s.circle(x, y, 1.6 + 2.4 * t, P["moon"], fill_opacity=0.4 + 0.6 * t)
    if glow_at:
        glow(s, glow_at[0], glow_at[1], 700, P["gold_l"], 0.35)


def end_frame1():
    """The box opens: light pours out of it."""
    s = Svg(EW, EH)
    s.rect(0, 0, EW, EH, s.rad([(0, P["violet"]), (1, P["night"])], r=0.7))
    glow(s, 1170, 520, 900, P["gold_l"], 0.45)
    for k in range(18):
        a0 = math.radians(-180 + k * 10)
        a1 = a0 + math.radians(4)
        s.poly([(1170, 520), (1170 + 1600 * math.cos(a0), 520 + 1600 * math.sin(a0)),
                (1170 + 1600 * math.cos(a1), 520 + 1600 * math.sin(a1))], P["gold_w"], fill_opacity=0.12)
    s.begin(transform="translate(870 250) scale(2)")
    # the code shows in the windows
    for x, d in zip(DIAL_XS, CODE):
        s.rect(x - WIN_W / 2, DIAL_Y - WIN_H / 2, WIN_W, WIN_H, P["cream"])
        draw_digit(s, d, x, DIAL_Y, 16, P["violet_d"], weight=2.6)
    draw_box(s, 3)
    s.end()
    return s


def end_frame2():
    """The room fills with light; the walls melt into gold."""
    s = Svg(EW, EH)
    s.rect(0, 0, EW, EH, s.lin([(0, P["indigo_d"]), (1, P["violet_d"])]))
    for i in range(0, EW, 130):
        s.rect(i, 0, 50, 860, P["lilac"], fill_opacity=0.06)
    s.rect(0, 860, EW, 220, s.lin([(0, P["wood"]), (1, P["wood_d"])]))
    glow(s, 1170, 560, 1300, P["gold_w"], 0.8)
    r = rng(9202)
    for _ in range(70):
        sparkle(s, r.uniform(80, 2260), r.uniform(60, 1020), r.uniform(8, 26), P["gold_w"], r.uniform(0.5, 1))
    # the window of the north wall, its moon now a sun of gold
    s.path(arch_path(170, 160, 440, 520), fill=P["stone_d"], stroke=INK, stroke_width=6)
    s.path(arch_path(196, 186, 388, 470), fill=s.lin([(0, P["gold_l"]), (1, P["gold_w"])]))
    s.circle(390, 380, 80, P["white"])
    return s


def end_frame3():
    """The door stands open onto the night."""
    s = Svg(EW, EH)
    night_sky(s, 9303)
    s.path("M0 880 C400 820 800 860 1170 840 C1550 820 1900 870 2340 830 L2340 1080 L0 1080 Z", fill=P["violet"])
    # the doorway frame, seen from inside
    s.rect(0, 0, 700, EH, P["wood_d"])
    s.rect(1640, 0, 700, EH, P["wood_d"])
    s.rect(0, 0, EW, 120, P["wood_d"])
    s.rect(700, 120, 940, 20, P["gold_d"], stroke=INK, stroke_width=5)
    s.rect(680, 120, 30, 960, P["gold_d"], stroke=INK, stroke_width=5)
    s.rect(1630, 120, 30, 960, P["gold_d"], stroke=INK, stroke_width=5)
    # the door swung open against the wall
    s.path("M1660 140 L1980 60 L1980 1060 L1660 1080 Z", fill=s.lin([(0, P["wood_l"]), (1, P["wood"])]),
           stroke=INK, stroke_width=6)
    s.circle(1930, 600, 16, P["gold_l"], stroke=INK, stroke_width=4)
    # the path leading out
    s.path("M1000 1080 L1100 880 L1240 880 L1340 1080 Z", fill=P["paper"], fill_opacity=0.6)
    return s


def end_frame4():
    """Outside at last: the tower behind, dawn rising. Waits for a tap."""
    s = Svg(EW, EH)
    s.rect(0, 0, EW, EH, s.lin([(0, P["violet_d"]), (0.55, P["plum"]), (0.8, P["ember"]), (1, P["flame"])]))
    glow(s, 1170, 960, 900, P["flame"], 0.55)
    for x, y, t in stars_field(rng(9404), 60, 20, 20, 2320, 420):
        s.circle(x, y, 1.5 + 2 * t, P["moon"], fill_opacity=0.3 + 0.5 * t)
    s.path("M0 840 C300 760 520 780 800 820 C1100 865 1300 780 1600 790 C1900 800 2100 740 2340 780 "
           "L2340 1080 L0 1080 Z", fill=P["violet"])
    s.path("M0 930 C260 880 600 910 900 890 C1200 870 1500 930 1800 910 C2050 895 2200 870 2340 890 "
           "L2340 1080 L0 1080 Z", fill=P["violet_d"])
    # the tower, far now
    tower = "#120d22"
    s.path("M1720 900 L1730 640 L1980 640 L1990 900 Z", fill=tower)
    s.poly([(1700, 650), (1855, 520), (2010, 650)], tower)
    s.path(arch_path(1820, 700, 70, 90), fill=P["gold_l"])
    # the wanderer on the hill
    s.ellipse(700, 830, 26, 10, "#000000", fill_opacity=0.4)
    s.path("M680 830 L690 740 L710 740 L720 830 Z", fill=tower)
    s.circle(700, 722, 20, tower)
    s.poly([(676, 716), (700, 660), (724, 716)], tower)
    # a tap mark, bottom centre
    s.circle(1170, 1000, 44, "none", stroke=P["gold_w"], stroke_width=5, stroke_opacity=0.9)
    s.circle(1170, 1000, 24, P["gold_w"], fill_opacity=0.7)
    for k in range(4):
        sparkle(s, 1170 + 70 * math.cos(math.radians(45 + 90 * k)), 1000 + 60 * math.sin(math.radians(45 + 90 * k)),
                10, P["gold_w"])
    return s


def end_frame5():
    """The badge summary: three niches on velvet, room below for the message and the button."""
    s = Svg(EW, EH)
    s.rect(0, 0, EW, EH, s.rad([(0, P["violet"]), (1, P["night"])], r=0.75))
    s.rect(270, 60, 1800, 960, P["gold_d"], rx=40, stroke=INK, stroke_width=8)
    s.rect(292, 82, 1756, 916, s.rad([(0, P["violet"]), (1, P["violet_d"])], r=0.8), rx=30, stroke=INK,
           stroke_width=5)
    s.rect(316, 106, 1708, 868, "none", rx=22, stroke=P["gold"], stroke_width=3, stroke_dasharray="18 12")
    lettering(s, "THE END", 1170, 110, 90, P["gold"], INK, weight=1.5, highlight=P["gold_w"])
    # the scene lays the icons at (-400|0|400, 160), the message at (0, -130) and the button at (0, -370)
    for x in (770, 1170, 1570):
        s.circle(x, 380, 170, P["night"], fill_opacity=0.6, stroke=P["gold_d"], stroke_width=5)
    s.rect(420, 590, 1500, 160, P["night"], rx=24, fill_opacity=0.5)
    return s


def play_again():
    s = Svg(520, 170)
    s.rect(10, 16, 500, 144, "#000000", rx=60, fill_opacity=0.35)
    s.rect(6, 6, 508, 148, s.lin([(0, P["gold_l"]), (0.5, P["gold"]), (1, P["gold_d"])]), rx=62, stroke=INK,
           stroke_width=6)
    s.rect(30, 26, 460, 46, P["gold_w"], rx=23, fill_opacity=0.3)
    # a round arrow: once more
    s.path("M300 80 A40 40 0 1 1 260 40", stroke=P["violet_d"], stroke_width=14, stroke_linecap="round")
    s.poly([(252, 18), (286, 40), (252, 62)], P["violet_d"])
    for cx in (90, 430):
        s.poly(star_points(cx, 80, 26, 9, n=4), P["violet_d"])
    return s


# ---------------------------------------------------------------------------

PICTURES = {
    "finalbox/box_shut.svg": lambda: box_svg(0),
    "finalbox/box_open1.svg": lambda: box_svg(1),
    "finalbox/box_open2.svg": lambda: box_svg(2),
    "finalbox/box_open3.svg": lambda: box_svg(3),
    "finalbox/dial.svg": dial_svg,
    "finalbox/strip.svg": strip_svg,
    "finalbox/keyglow.svg": keyhole_glow,
    "book/backdrop.svg": book_backdrop,
    "book/page0.svg": lambda: book_page(0),
    "book/turn1.svg": lambda: book_turn(1),
    "book/page1.svg": lambda: book_page(1),
    "book/turn2.svg": lambda: book_turn(2),
    "book/page2.svg": lambda: book_page(2),
    "book/prev.svg": lambda: page_button("prev"),
    "book/next.svg": lambda: page_button("next"),
    "badge/badge1.svg": badge1,
    "badge/badge2.svg": badge2,
    "badge/badge3.svg": badge3,
    "badge/close.svg": close_mark,
    "ending/backdrop.svg": ending_backdrop,
    "ending/frame1.svg": end_frame1,
    "ending/frame2.svg": end_frame2,
    "ending/frame3.svg": end_frame3,
    "ending/frame4.svg": end_frame4,
    "ending/frame5.svg": end_frame5,
    "ending/badge1_locked.svg": lambda: badge_locked(1),
    "ending/badge2_locked.svg": lambda: badge_locked(2),
    "ending/badge3_locked.svg": lambda: badge_locked(3),
    "ending/playagain.svg": play_again,
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
