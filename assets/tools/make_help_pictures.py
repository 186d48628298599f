#!/usr/bin/env python3
"""Writes the pictures of the help beside the room: the lantern that opens the
hint card, the notebook's button, the two cards, the card's buttons, the soft
ring a held finger shows on what can be tapped, the hint's outline, and the
hints switch's sign in the settings panel.

Run from anywhere:  python3 assets/tools/make_help_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import lettering, P, sparkle, star_points, Svg, write_pictures  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
INK = P["ink"]

BUTTON = 140
CARD_W, CARD_H = 1300, 640
WIDE_W, WIDE_H = 300, 110
RING = 200
SIGN = 130


def disc(s):
    s.circle(70, 70, 66, P["night"], fill_opacity=0.55)
    s.circle(70, 70, 62, "none", stroke=P["gold"], stroke_width=4, stroke_opacity=0.85)


def lantern():
    s = Svg(BUTTON, BUTTON)
    disc(s)
    gold = s.lin([(0, P["gold_w"]), (1, P["gold"])])
    s.path("M 56 34 A 14 14 0 0 1 84 34", stroke=P["gold"], stroke_width=6, stroke_linecap="round")
    s.rect(50, 36, 40, 10, gold, rx=4, stroke=INK, stroke_width=4)
    s.poly([(48, 46), (92, 46), (98, 96), (42, 96)], P["violet_d"], stroke=INK, stroke_width=5,
           stroke_linejoin="round")
    s.ellipse(70, 74, 16, 20, s.rad([(0, P["gold_w"]), (0.6, P["flame"]), (1, P["ember"])]))
    s.rect(40, 96, 60, 12, gold, rx=5, stroke=INK, stroke_width=4)
    sparkle(s, 104, 40, 12, P["gold_l"])
    return s


def notebook():
    s = Svg(BUTTON, BUTTON)
    disc(s)
    s.rect(40, 30, 62, 80, P["plum"], rx=8, stroke=INK, stroke_width=5)
    s.rect(48, 36, 50, 68, P["paper"], rx=4)
    for y in (52, 66, 80, 94):
        s.line([(56, y), (90, y)], P["wood_l"], 4)
    for y in (42, 62, 82, 102):
        s.circle(40, y - 4, 5, P["gold"], stroke=INK, stroke_width=3)
    s.line([(96, 96), (112, 60)], P["gold_w"], 6)
    return s


def card():
    s = Svg(CARD_W, CARD_H)
    s.rect(8, 8, CARD_W - 16, CARD_H - 16, s.lin([(0, P["violet"]), (1, P["night"])]), rx=40, stroke=P["gold"],
           stroke_width=8, fill_opacity=0.97)
    s.rect(30, 30, CARD_W - 60, CARD_H - 60, "none", rx=28, stroke=P["gold_d"], stroke_width=3, stroke_opacity=0.8)
    for x, y in ((30, 30), (CARD_W - 30, 30), (30, CARD_H - 30), (CARD_W - 30, CARD_H - 30)):
        sparkle(s, x, y, 16, P["gold_l"])
    return s


def pages():
    """The notebook, open: one page on its plum cover, ringed at the left."""
    s = Svg(CARD_W, CARD_H)
    s.rect(8, 8, CARD_W - 16, CARD_H - 16, P["plum_d"], rx=30, stroke=P["gold"], stroke_width=8)
    s.rect(34, 26, CARD_W - 68, CARD_H - 52, P["paper"], rx=12)
    for y in range(70, CARD_H - 40, 90):
        s.circle(34, y, 9, P["gold"], stroke=INK, stroke_width=3)
    return s


def wide(word, fill):
    s = Svg(WIDE_W, WIDE_H)
    s.rect(6, 6, WIDE_W - 12, WIDE_H - 12, fill, rx=40, stroke=INK, stroke_width=6)
    s.rect(20, 16, WIDE_W - 40, 24, P["white"], rx=12, fill_opacity=0.15)
    if word:
        lettering(s, word, WIDE_W / 2, 34, 42, P["gold_w"], INK, weight=1.6)
    return s


def badges():
    """The button that asks for the badges' hints: three small medals."""
    s = wide("", P["indigo"])
    for x in (100, 150, 200):
        s.poly(star_points(x, 56, 22, 9), P["gold_l"], stroke=INK, stroke_width=3, stroke_linejoin="round")
    return s


def ring(colour, width):
    s = Svg(RING, RING)
    s.circle(100, 100, 92, "none", stroke=colour, stroke_width=width, stroke_opacity=0.35)
    s.circle(100, 100, 86, "none", stroke=colour, stroke_width=width / 2, stroke_opacity=0.9)
    return s


def hints_sign():
    s = Svg(SIGN, SIGN)
    s.circle(65, 65, 60, P["night"], fill_opacity=0.5, stroke=P["gold_d"], stroke_width=3)
    gold = s.lin([(0, P["gold_w"]), (1, P["gold"])])
    s.rect(45, 26, 40, 10, gold, rx=4, stroke=INK, stroke_width=4)
    s.poly([(43, 36), (87, 36), (93, 92), (37, 92)], P["violet_d"], stroke=INK, stroke_width=5,
           stroke_linejoin="round")
    s.ellipse(65, 66, 14, 18, s.rad([(0, P["gold_w"]), (0.6, P["flame"]), (1, P["ember"])]))
    s.rect(35, 92, 60, 12, gold, rx=5, stroke=INK, stroke_width=4)
    return s


PICTURES = {
    "help/lantern.svg": lantern,
    "help/notebook.svg": notebook,
    "help/card.svg": card,
    "help/pages.svg": pages,
    "help/more.svg": lambda: wide("MORE", P["teal"]),
    "help/done.svg": lambda: wide("DONE", P["plum"]),
    "help/badges.svg": badges,
    "help/ring.svg": lambda: ring(P["gold_w"], 10),
    "help/outline.svg": lambda: ring(P["mint"], 16),
    "help/hints_sign.svg": hints_sign,
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
