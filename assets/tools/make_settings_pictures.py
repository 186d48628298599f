#!/usr/bin/env python3
"""Writes the pictures of the settings panel: the gear that opens it, the
card, the two switches' on and off looks, their music and sound signs, the
web button and the close button.

Run from anywhere:  python3 assets/tools/make_settings_pictures.py
Same palette and drawing kit as make_pictures.py; deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import lettering, P, sparkle, Svg, write_pictures  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
INK = P["ink"]

GEAR = 140
CARD_W, CARD_H = 1000, 700
SWITCH_W, SWITCH_H = 240, 120
SIGN = 130
WEB_W, WEB_H = 420, 130
CLOSE = 120


def gear():
    s = Svg(GEAR, GEAR)
    c = GEAR / 2
    s.circle(c, c, 66, P["night"], fill_opacity=0.55)
    s.circle(c, c, 62, "none", stroke=P["gold"], stroke_width=4, stroke_opacity=0.85)
    teeth = []
    for i in range(16):
        a = math.radians(i * 22.5 - 90)
        r = 44 if i % 2 == 0 else 34
        for da in (-7, 7):
            teeth.append((c + r * math.cos(a + math.radians(da)), c + r * math.sin(a + math.radians(da))))
    s.poly(teeth, s.lin([(0, P["gold_w"]), (1, P["gold"])]), stroke=INK, stroke_width=5, stroke_linejoin="round")
    s.circle(c, c, 14, P["violet_d"], stroke=INK, stroke_width=4)
    return s


def card():
    s = Svg(CARD_W, CARD_H)
    s.rect(8, 8, CARD_W - 16, CARD_H - 16, s.lin([(0, P["violet"]), (1, P["night"])]), rx=40, stroke=P["gold"],
           stroke_width=8)
    s.rect(30, 30, CARD_W - 60, CARD_H - 60, "none", rx=28, stroke=P["gold_d"], stroke_width=3, stroke_opacity=0.8)
    for x, y in ((30, 30), (CARD_W - 30, 30), (30, CARD_H - 30), (CARD_W - 30, CARD_H - 30)):
        sparkle(s, x, y, 16, P["gold_l"])
    # the rows' dividers
    for y in (210, 350, 490):
        s.line([(110, y), (CARD_W - 110, y)], P["gold_d"], 3, stroke_opacity=0.6)
    return s


def switch(on):
    s = Svg(SWITCH_W, SWITCH_H)
    track = P["teal"] if on else P["stone_d"]
    s.rect(10, 14, SWITCH_W - 20, SWITCH_H - 28, track, rx=(SWITCH_H - 28) / 2, stroke=INK, stroke_width=5)
    s.rect(24, 24, SWITCH_W - 48, 18, P["white"], rx=9, fill_opacity=0.12)
    knob_x = SWITCH_W - 66 if on else 66
    s.circle(knob_x, SWITCH_H / 2, 40, s.rad([(0, P["gold_w"]), (1, P["gold"] if on else P["stone_l"])]),
             stroke=INK, stroke_width=5)
    if on:
        lettering(s, "ON", 84, 40, 40, P["gold_w"], INK, weight=1.6)
    return s


def music_sign():
    s = Svg(SIGN, SIGN)
    s.circle(65, 65, 60, P["night"], fill_opacity=0.5, stroke=P["gold_d"], stroke_width=3)
    gold = s.lin([(0, P["gold_w"]), (1, P["gold"])])
    s.poly([(50, 30), (100, 20), (100, 34), (50, 44)], gold, stroke=INK, stroke_width=4, stroke_linejoin="round")
    s.rect(46, 34, 8, 58, gold, stroke=INK, stroke_width=3)
    s.rect(96, 24, 8, 58, gold, stroke=INK, stroke_width=3)
    s.ellipse(40, 94, 16, 12, gold, stroke=INK, stroke_width=4)
    s.ellipse(90, 84, 16, 12, gold, stroke=INK, stroke_width=4)
    return s


def sound_sign():
    s = Svg(SIGN, SIGN)
    s.circle(65, 65, 60, P["night"], fill_opacity=0.5, stroke=P["gold_d"], stroke_width=3)
    gold = s.lin([(0, P["gold_w"]), (1, P["gold"])])
    s.poly([(26, 52), (46, 52), (72, 28), (72, 102), (46, 78), (26, 78)], gold, stroke=INK, stroke_width=4,
           stroke_linejoin="round")
    for r in (20, 34):
        s.path(f"M {84} {65 - r} A {r} {r} 0 0 1 {84} {65 + r}", stroke=P["gold_l"], stroke_width=6,
               stroke_linecap="round")
    return s


def web():
    s = Svg(WEB_W, WEB_H)
    s.rect(8, 8, WEB_W - 16, WEB_H - 16, s.lin([(0, P["teal_l"]), (1, P["teal_d"])]), rx=40, stroke=INK,
           stroke_width=6)
    s.rect(22, 18, WEB_W - 44, 30, P["white"], rx=15, fill_opacity=0.15)
    # a globe
    cx, cy, r = 80, WEB_H / 2, 36
    s.circle(cx, cy, r, P["indigo"], stroke=P["gold_w"], stroke_width=5)
    s.ellipse(cx, cy, r * 0.45, r, "none", stroke=P["gold_w"], stroke_width=4)
    s.line([(cx - r, cy), (cx + r, cy)], P["gold_w"], 4)
    lettering(s, "MORE", 260, 40, 50, P["gold_w"], INK, weight=1.6)
    return s


def close():
    s = Svg(CLOSE, CLOSE)
    c = CLOSE / 2
    s.circle(c, c, 54, P["plum"], stroke=P["gold"], stroke_width=5)
    s.line([(38, 38), (82, 82)], P["gold_w"], 12)
    s.line([(82, 38), (38, 82)], P["gold_w"], 12)
    return s


PICTURES = {
    "settings/gear.svg": gear,
    "settings/card.svg": card,
    "settings/switch_on.svg": lambda: switch(True),
    "settings/switch_off.svg": lambda: switch(False),
    "settings/music.svg": music_sign,
    "settings/sound.svg": sound_sign,
    "settings/web.svg": web,
    "settings/close.svg": close,
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
