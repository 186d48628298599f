#!/usr/bin/env python3
"""Writes the game's icon, the picture a desktop lists the game by: an arched
window of the room at night, a crescent moon in it, framed in gold.

Run from anywhere:  python3 assets/tools/make_icon_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic. The build
installs `icon/enchanted-room.svg` as the desktop icon.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import arch_path, crescent_path, P, rng, sparkle, stars_field, Svg, write_pictures  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
INK = P["ink"]
SIZE = 256


def icon():
    s = Svg(SIZE, SIZE)
    # The room's dusky wall as a rounded tile, so the icon reads on light and dark desktops.
    s.rect(8, 8, SIZE - 16, SIZE - 16, s.lin([(0, P["violet"]), (1, P["violet_d"])]), rx=44, stroke=INK,
           stroke_width=6)
    # The window: a gold arch round a night sky.
    x, y, w, h = 58, 34, 140, 180
    s.path(arch_path(x - 12, y - 12, w + 24, h + 24), s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), stroke=INK,
           stroke_width=5)
    s.path(arch_path(x, y, w, h), s.lin([(0, P["indigo_d"]), (1, P["teal_d"])]), stroke=INK, stroke_width=4)
    for sx, sy, t in stars_field(rng(17), 7, x + 14, y + 30, x + w - 14, y + h - 20,
                                 avoid=lambda px, py: (px - 150) ** 2 + (py - 96) ** 2 < 48 ** 2):
        sparkle(s, sx, sy, 5 + 4 * t, P["gold_w"], 0.6 + 0.4 * t)
    s.path(crescent_path(150, 96, 34, 168, 84, 30), P["moon"], stroke=INK, stroke_width=3)
    # The sill, and a candle's glow on it.
    s.rect(x - 18, y + h + 4, w + 36, 16, P["wood_l"], rx=5, stroke=INK, stroke_width=4)
    s.circle(96, y + h - 10, 20, s.rad([(0, P["flame"], 0.9), (1, P["ember"], 0)]))
    s.rect(90, y + h - 14, 12, 18, P["cream"], rx=3, stroke=INK, stroke_width=2)
    s.ellipse(96, y + h - 22, 4, 8, P["flame"])
    return s


PICTURES = {
    "icon/enchanted-room.svg": icon,
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
