#!/usr/bin/env python3
"""Writes every SVG under assets/pictures/ from one palette.

Run from anywhere:  python3 assets/tools/make_pictures.py
Deterministic: star fields and grain use fixed seeds.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import (P, Svg, arch_path, crescent_path, glow, lettering, mix, rng, rotate_pts,  # noqa: E402
                    sparkle, star_points, stars_field, write_pictures)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
INK = P["ink"]

WALL_W, WALL_H = 1660, 1080
FLOOR_Y = 965  # where the skirting meets the floor on every wall
RAIL_Y = 720   # chair rail, top of the wainscot


# ---------------------------------------------------------------------------
# shell
# ---------------------------------------------------------------------------

def intro_stars():
    """Star positions for the intro sky; shared with the video generator so it can twinkle them."""
    r = rng(1001)
    return stars_field(r, 150, 20, 20, 2320, 700,
                       avoid=lambda x, y: (x - 2080) ** 2 + (y - 560) ** 2 < 130 ** 2)


def intro_svg(star_alpha=None, glow=1.0):
    """The intro night scene. star_alpha(i, phase) may vary each star's opacity (video frames)."""
    s = Svg(2340, 1080)
    sky = s.lin([(0, "#0e0b1f"), (0.45, P["violet_d"]), (0.8, "#2d3f63"), (1, P["teal"])])
    s.rect(0, 0, 2340, 1080, sky)
    # soft aurora band
    s.path("M0 560 C500 420 900 600 1300 470 C1700 350 2000 480 2340 400 L2340 640 L0 700 Z",
           fill=s.lin([(0, P["teal_l"], 0), (0.5, P["teal_l"], 0.22), (1, P["teal_l"], 0)]))
    # moon
    s.circle(2080, 560, 220, s.rad([(0, P["gold_w"], 0.35), (1, P["gold_w"], 0)]))
    s.circle(2080, 560, 84, s.rad([(0, P["white"]), (0.7, P["moon"]), (1, "#cfd3e6")], cx=0.4, cy=0.4, r=0.7))
    s.circle(2052, 537, 15, "#cdd1e4", fill_opacity=0.7)
    s.circle(2108, 592, 10, "#cdd1e4", fill_opacity=0.6)
    s.circle(2104, 522, 7, "#cdd1e4", fill_opacity=0.6)
    # stars
    for i, (x, y, t) in enumerate(intro_stars()):
        a = 0.45 + 0.55 * t if star_alpha is None else star_alpha(i, t)
        if a <= 0.01:
            continue
        if t > 0.88:
            sparkle(s, x, y, 9 + 7 * t, P["gold_w"], a)
        else:
            s.circle(x, y, 1.6 + 2.4 * t, P["moon"] if t < 0.5 else P["gold_w"], fill_opacity=a)
    # far hills
    s.path("M0 820 C300 740 520 760 800 800 C1100 845 1300 760 1600 770 C1900 780 2100 720 2340 760 "
           "L2340 1080 L0 1080 Z", fill=P["violet"], fill_opacity=0.75)
    s.path("M0 900 C260 850 600 880 900 860 C1200 840 1500 900 1800 880 C2050 865 2200 840 2340 860 "
           "L2340 1080 L0 1080 Z", fill=P["violet_d"])
    # the room: a little round tower on the hill, one window aglow
    tower = "#120d22"
    s.begin(transform="translate(1170 1000) scale(0.8) translate(-1170 -1000)")
    s.path("M780 1080 L800 640 L1540 640 L1560 1080 Z", fill=tower)
    s.poly([(740, 650), (1170, 380), (1600, 650)], tower)
    s.rect(1320, 420, 70, 160, tower)
    s.rect(1305, 405, 100, 26, tower)
    # window glow
    s.circle(1170, 790, 330 * glow, s.rad([(0, P["gold_l"], 0.5), (0.4, P["gold"], 0.2), (1, P["gold"], 0)]))
    s.path(arch_path(1060, 690, 220, 230), fill=s.lin([(0, P["gold_w"]), (1, P["gold"])]))
    s.rect(1163, 690, 14, 230, tower)
    s.rect(1060, 800, 220, 12, tower)
    s.path(arch_path(1060, 690, 220, 230), stroke=tower, stroke_width=16)
    # side windows, dim
    for wx in (880, 1380):
        s.path(arch_path(wx, 730, 80, 120), fill=P["gold_d"], fill_opacity=0.55)
    # door
    s.path(arch_path(1120, 960, 100, 120), fill="#2a1d2a")
    s.end()
    # ground rim
    s.path("M0 1000 C400 960 800 990 1170 980 C1550 970 1900 995 2340 970 L2340 1080 L0 1080 Z", fill="#0d0a18")
    # title
    lettering(s, "THE", 1170, 80, 70, P["gold_l"], INK, weight=1.5, highlight=P["gold_w"], shadow="#000000")
    lettering(s, "ENCHANTED ROOM", 1170, 185, 150, P["gold"], INK, weight=1.55, highlight=P["gold_w"],
              shadow="#000000")
    # flourish under the title
    s.path("M620 385 C820 360 1000 400 1170 380 C1340 400 1520 360 1720 385", stroke=INK, stroke_width=14,
           stroke_linecap="round")
    s.path("M620 385 C820 360 1000 400 1170 380 C1340 400 1520 360 1720 385", stroke=P["gold"], stroke_width=6,
           stroke_linecap="round")
    s.poly(star_points(1170, 382, 24, 8, n=4), P["gold_l"], stroke=INK, stroke_width=4)
    for cx in (600, 1740):
        s.circle(cx, 385, 10, P["gold_l"], stroke=INK, stroke_width=4)
    return s


def start_svg():
    s = Svg(2340, 1080)
    s.rect(0, 0, 2340, 1080, s.lin([(0, P["night"]), (0.6, P["violet_d"]), (1, P["violet"])]))
    # wall stripes
    for i in range(0, 2340, 130):
        s.rect(i, 0, 50, 880, P["violet_l"], fill_opacity=0.07)
    # halo behind the door
    s.circle(1170, 540, 760, s.rad([(0, P["gold_w"], 0.85), (0.3, P["gold_l"], 0.45), (0.6, P["gold"], 0.15),
                                    (1, P["gold"], 0)]))
    for k in range(14):
        a0 = math.radians(-180 + k * (180 / 13) - 3)
        a1 = a0 + math.radians(5)
        s.poly([(1170, 520), (1170 + 1300 * math.cos(a0), 520 + 1300 * math.sin(a0)),
                (1170 + 1300 * math.cos(a1), 520 + 1300 * math.sin(a1))], P["gold_w"], fill_opacity=0.07)
    # floor
    s.rect(0, 880, 2340, 200, s.lin([(0, P["wood"]), (1, P["wood_d"])]))
    for i, x in enumerate(range(-60, 2400, 180)):
        s.line([(x + (i % 2) * 60, 880), (x + (i % 2) * 60 - 40, 1080)], INK, 3, stroke_opacity=0.35)
    s.rect(0, 866, 2340, 20, P["wood_l"])
    s.rect(0, 884, 2340, 4, INK, fill_opacity=0.6)
    # light spilling on the floor
    s.poly([(990, 884), (1350, 884), (1700, 1080), (640, 1080)],
           s.lin([(0, P["gold_l"], 0.6), (1, P["gold_l"], 0)]))
    # pillars
    for px in (700, 1540):
        s.rect(px, 120, 100, 760, s.lin([(0, P["violet"]), (0.5, P["violet_l"]), (1, P["violet_d"])], 0, 0, 1, 0),
               stroke=INK, stroke_width=6)
        s.rect(px - 20, 100, 140, 40, P["gold_d"], stroke=INK, stroke_width=6)
        s.rect(px - 20, 840, 140, 40, P["gold_d"], stroke=INK, stroke_width=6)
    # sconces with candles
    for cx in (520, 1820):
        s.circle(cx, 420, 120, s.rad([(0, P["flame"], 0.4), (1, P["flame"], 0)]))
        s.path(f"M{cx - 40} 470 L{cx + 40} 470 L{cx + 20} 500 L{cx - 20} 500 Z", fill=P["gold"], stroke=INK,
               stroke_width=5)
        s.rect(cx - 14, 400, 28, 70, P["cream"], stroke=INK, stroke_width=4)
        s.path(f"M{cx} 352 C{cx + 16} 372 {cx + 12} 392 {cx} 398 C{cx - 12} 392 {cx - 16} 372 {cx} 352 Z",
               fill=P["flame"], stroke=P["ember"], stroke_width=3)
    # door frame and door
    s.path(arch_path(905, 170, 530, 715), fill=P["stone_d"], stroke=INK, stroke_width=8)
    s.path(arch_path(960, 225, 420, 660), fill=P["gold_w"])
    s.path(arch_path(975, 240, 390, 645), fill=s.lin([(0, P["wood_l"]), (1, P["wood"])]), stroke=INK,
           stroke_width=6)
    for x, top in ((1072, 290), (1170, 250), (1268, 290)):
        s.line([(x, top), (x, 880)], INK, 7, stroke_opacity=0.6)
        s.line([(x, top + 10), (x, 870)], P["gold_l"], 2, stroke_opacity=0.9)
    for y in (420, 700):
        s.rect(975, y, 390, 26, P["gold_d"], stroke=INK, stroke_width=4)
        for bx in (1000, 1340):
            s.circle(bx, y + 13, 7, P["gold_l"])
    # light through the keyhole and the seam
    s.circle(1300, 600, 60, s.rad([(0, P["gold_w"], 0.9), (1, P["gold_w"], 0)]))
    s.circle(1300, 600, 34, P["gold"], stroke=INK, stroke_width=5)
    s.circle(1300, 592, 8, P["gold_w"])
    s.poly([(1294, 596), (1306, 596), (1310, 618), (1290, 618)], P["gold_w"])
    s.circle(1240, 640, 18, P["gold_l"], stroke=INK, stroke_width=5)
    # crest over the door
    s.poly(star_points(1170, 150, 54, 20, n=8), P["gold"], stroke=INK, stroke_width=6)
    s.circle(1170, 150, 20, P["teal_l"], stroke=INK, stroke_width=5)
    # floating motes
    r = rng(2002)
    for _ in range(40):
        x, y = r.uniform(880, 1460), r.uniform(180, 860)
        sparkle(s, x, y, r.uniform(5, 14), P["gold_w"], r.uniform(0.4, 0.9))
    return s


def enter_svg():
    s = Svg(520, 170)
    s.rect(10, 16, 500, 144, "#000000", rx=60, fill_opacity=0.35)
    s.rect(6, 6, 508, 148, s.lin([(0, P["gold_l"]), (0.5, P["gold"]), (1, P["gold_d"])]), rx=62, stroke=INK,
           stroke_width=6)
    s.rect(22, 20, 476, 120, "none", rx=50, stroke=P["gold_w"], stroke_width=3, stroke_opacity=0.8)
    s.rect(30, 26, 460, 46, P["gold_w"], rx=23, fill_opacity=0.3)
    lettering(s, "ENTER", 260, 45, 80, P["violet_d"], P["gold_w"], weight=1.6)
    for cx in (58, 462):
        s.poly(star_points(cx, 85, 20, 7, n=4), P["violet_d"])
    return s


def white_svg():
    s = Svg(2340, 1080)
    s.rect(0, 0, 2340, 1080, "#ffffff")
    return s


# ---------------------------------------------------------------------------
# room furniture shared by walls and close-ups
# ---------------------------------------------------------------------------

def wall_base(s, top, bottom, motif, seed):
    s.rect(0, 0, WALL_W, WALL_H, s.lin([(0, top), (1, bottom)]))
    # wallpaper stripes and small diamonds
    for i in range(20):
        x = i * 83 + 20
        s.rect(x, 40, 26, RAIL_Y - 40, motif, fill_opacity=0.06)
    for row in range(8):
        for col in range(20):
            x = col * 83 + 62 + (41 if row % 2 else 0)
            y = 90 + row * 80
            if y > RAIL_Y - 30 or x > WALL_W - 10:
                continue
            s.poly([(x, y - 9), (x + 6, y), (x, y + 9), (x - 6, y)], motif, fill_opacity=0.22)
    # crown moulding
    s.rect(0, 0, WALL_W, 34, P["violet_d"])
    s.rect(0, 34, WALL_W, 8, P["gold_d"])
    for x in range(10, WALL_W, 40):
        s.rect(x, 42, 20, 12, P["violet_d"], fill_opacity=0.8)
    # wainscot
    s.rect(0, RAIL_Y, WALL_W, FLOOR_Y - RAIL_Y, s.lin([(0, P["violet"]), (1, P["violet_d"])]))
    for i in range(8):
        x = 24 + i * 204
        s.rect(x, RAIL_Y + 40, 180, 150, "none", rx=8, stroke=INK, stroke_width=4, stroke_opacity=0.45)
        s.rect(x + 3, RAIL_Y + 43, 180, 150, "none", rx=8, stroke=P["violet_l"], stroke_width=2,
               stroke_opacity=0.5)
    s.rect(0, RAIL_Y - 10, WALL_W, 22, P["wood_l"], stroke=INK, stroke_width=3)
    s.rect(0, RAIL_Y - 10, WALL_W, 5, P["gold"], fill_opacity=0.6)
    # skirting and floor
    s.rect(0, FLOOR_Y - 30, WALL_W, 30, P["wood"], stroke=INK, stroke_width=3)
    s.rect(0, FLOOR_Y, WALL_W, WALL_H - FLOOR_Y, s.lin([(0, P["wood_l"]), (1, P["wood_d"])]))
    r = rng(seed)
    for row, y in enumerate((FLOOR_Y, FLOOR_Y + 38, FLOOR_Y + 76)):
        s.rect(0, y, WALL_W, 3, INK, fill_opacity=0.4)
        off = r.uniform(0, 200)
        for x in range(int(off), WALL_W, 260):
            s.rect(x, y, 3, 38, INK, fill_opacity=0.35)


def cabinet(s, ox, oy):
    """The east cabinet, 420x520 with its top-left at (ox, oy)."""
    s.begin(transform=f"translate({ox} {oy})")
    wood = s.lin([(0, P["wood_ll"]), (0.5, P["wood_l"]), (1, P["wood"])], 0, 0, 1, 0)
    s.ellipse(210, 512, 200, 10, "#000000", fill_opacity=0.35)
    # crest
    s.path("M24 70 L24 44 C90 44 130 8 210 8 C290 8 330 44 396 44 L396 70 Z", fill=wood, stroke=INK,
           stroke_width=5)
    s.circle(210, 30, 14, P["gold"], stroke=INK, stroke_width=4)
    s.poly([(170, 44), (186, 34), (202, 44), (186, 54)], P["gold_d"])
    s.poly([(218, 44), (234, 34), (250, 44), (234, 54)], P["gold_d"])
    # body
    s.rect(20, 66, 380, 404, wood, stroke=INK, stroke_width=5)
    s.rect(12, 62, 396, 18, P["wood_ll"], stroke=INK, stroke_width=4)
    # upper doors with teal panels
    for dx in (44, 214):
        s.rect(dx, 96, 162, 206, P["wood"], stroke=INK, stroke_width=4, rx=6)
        s.path(arch_path(dx + 18, 112, 126, 174), fill=s.lin([(0, P["teal_l"]), (1, P["teal_d"])]), stroke=INK,
               stroke_width=4)
        s.path(arch_path(dx + 26, 120, 110, 158), stroke=P["gold"], stroke_width=3)
        s.poly(star_points(dx + 81, 208, 22, 8, n=4), P["gold_l"], stroke=INK, stroke_width=3)
    s.circle(194, 206, 9, P["gold_l"], stroke=INK, stroke_width=3)
    s.circle(226, 206, 9, P["gold_l"], stroke=INK, stroke_width=3)
    # ledge
    s.rect(14, 312, 392, 16, P["wood_ll"], stroke=INK, stroke_width=4)
    # drawers
    for dy in (338, 404):
        s.rect(44, dy, 332, 56, P["wood"], stroke=INK, stroke_width=4, rx=5)
        s.rect(52, dy + 6, 316, 6, P["wood_ll"], fill_opacity=0.5)
        s.rect(176, dy + 20, 68, 16, P["gold"], stroke=INK, stroke_width=3, rx=8)
    # plinth and feet
    s.rect(12, 466, 396, 22, P["wood_ll"], stroke=INK, stroke_width=4)
    for fx in (30, 330):
        s.path(f"M{fx} 488 L{fx + 60} 488 L{fx + 52} 516 L{fx + 8} 516 Z", fill=P["wood"], stroke=INK,
               stroke_width=4)
    s.end()


def cabinet_svg():
    s = Svg(420, 520)
    cabinet(s, 0, 0)
    return s


def cabinet_hint_svg():
    """A glow traced round the cabinet outline; laid over it to say 'look closer'."""
    s = Svg(420, 520)
    outline = "M22 468 L22 70 L22 44 C90 44 130 8 210 8 C290 8 330 44 398 44 L398 468 Z"
    for w, op in ((26, 0.12), (16, 0.22), (8, 0.45)):
        s.path(outline, stroke=P["gold_l"], stroke_width=w, stroke_opacity=op, stroke_linejoin="round")
    s.path(outline, stroke=P["gold_w"], stroke_width=3, stroke_linejoin="round")
    for x, y, r in ((60, 60, 22), (372, 110, 16), (350, 440, 24), (90, 400, 14), (210, 250, 18)):
        sparkle(s, x, y, r, P["gold_w"], 0.95)
    return s


def frame(s, x, y, w, h, kind, oval=False):
    if oval:
        s.ellipse(x + w / 2 + 10, y + h / 2 + 14, w / 2, h / 2, "#000000", fill_opacity=0.3)
    else:
        s.rect(x + 10, y + 14, w, h, "#000000", fill_opacity=0.3)
    outer = s.lin([(0, P["gold_l"]), (1, P["gold_d"])])
    if oval:
        s.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, outer, stroke=INK, stroke_width=5)
        s.ellipse(x + w / 2, y + h / 2, w / 2 - 22, h / 2 - 22, s.lin([(0, P["indigo"]), (1, P["teal_d"])]),
                  stroke=INK, stroke_width=4)
    else:
        s.rect(x, y, w, h, outer, stroke=INK, stroke_width=5)
        s.rect(x + 22, y + 22, w - 44, h - 44, s.lin([(0, P["indigo"]), (1, P["teal_d"])]), stroke=INK,
               stroke_width=4)
    ix, iy, iw, ih = x + 22, y + 22, w - 44, h - 44
    if kind == "landscape":
        s.circle(ix + iw * 0.7, iy + ih * 0.3, iw * 0.11, P["moon"])
        s.path(f"M{ix} {iy + ih * 0.72} C{ix + iw * 0.3} {iy + ih * 0.55} {ix + iw * 0.6} {iy + ih * 0.8} "
               f"{ix + iw} {iy + ih * 0.62} L{ix + iw} {iy + ih} L{ix} {iy + ih} Z", fill=P["teal"])
        s.poly([(ix + iw * 0.2, iy + ih * 0.8), (ix + iw * 0.28, iy + ih * 0.45), (ix + iw * 0.36, iy + ih * 0.8)],
               P["teal_d"])
    elif kind == "portrait":
        # a hatted sitter; the shoulders end on the oval's own curve since nothing clips
        cx, cy, a, b = x + w / 2, y + h / 2, w / 2 - 22, h / 2 - 22
        lx, rx_, yb = cx - 0.8 * a, cx + 0.8 * a, cy + 0.6 * b
        s.path(f"M{lx} {yb} C{lx + 10} {cy + 0.2 * b} {cx - 0.35 * a} {cy + 0.15 * b} {cx} {cy + 0.15 * b} "
               f"C{cx + 0.35 * a} {cy + 0.15 * b} {rx_ - 10} {cy + 0.2 * b} {rx_} {yb} "
               f"A{a} {b} 0 0 1 {lx} {yb} Z", fill=P["plum"])
        s.circle(cx, cy - 0.12 * b, a * 0.36, P["plum_l"])
        s.poly([(cx - a * 0.5, cy - 0.3 * b), (cx, cy - 0.9 * b), (cx + a * 0.5, cy - 0.3 * b)], P["violet_d"])
        s.circle(cx, cy - 0.9 * b, 6, P["gold_l"])
    elif kind == "moon":
        cx, cy, r = ix + iw * 0.45, iy + ih * 0.5, min(iw, ih) * 0.32
        s.path(crescent_path(cx, cy, r, cx + r * 0.45, cy - r * 0.25, r * 0.85), fill=P["moon"])
        for k, (fx, fy) in enumerate(((0.75, 0.3), (0.82, 0.62), (0.65, 0.8))):
            sparkle(s, ix + iw * fx, iy + ih * fy, 10 - k * 2, P["gold_l"])
    else:  # a magic sigil
        cx, cy = x + w / 2, y + h / 2
        s.circle(cx, cy, min(iw, ih) * 0.34, "none", stroke=P["gold"], stroke_width=4)
        s.poly(star_points(cx, cy, min(iw, ih) * 0.3, min(iw, ih) * 0.12, n=5), P["gold_l"], fill_opacity=0.8)


# Where the scenes lay the separate pictures, in wall pixels (top-left corners).
EAST_CABINET = (200, 440)


def wall_east():
    s = Svg(WALL_W, WALL_H)
    wall_base(s, P["teal"], P["teal_d"], P["mint"], 11)
    glow(s, 410, 520, 520, P["mint"], 0.14)
    frame(s, 290, 150, 240, 200, "moon")
    frame(s, 700, 140, 330, 420, "landscape")
    frame(s, 1130, 130, 250, 310, "portrait", oval=True)
    frame(s, 1150, 480, 210, 170, "sigil")
    # a small shelf, bare for now
    s.rect(690, 610, 350, 18, P["wood_l"], stroke=INK, stroke_width=4)
    for bx in (720, 990):
        s.poly([(bx, 628), (bx + 20, 628), (bx + 10, 660)], P["wood"], stroke=INK, stroke_width=3)
    # drawn here too so the wall reads right whether or not the cabinet picture lies on it
    cabinet(s, *EAST_CABINET)
    # rug
    s.ellipse(830, 1030, 560, 42, P["plum"], stroke=P["gold_d"], stroke_width=6)
    s.ellipse(830, 1030, 500, 30, "none", stroke=P["gold"], stroke_width=3, stroke_dasharray="18 12")
    return s


def wall_north():
    s = Svg(WALL_W, WALL_H)
    wall_base(s, P["indigo"], P["indigo_d"], P["lilac"], 12)
    # moonlight
    glow(s, 490, 400, 560, P["moon"], 0.18)
    # window
    s.path(arch_path(220, 130, 540, 560), fill=P["stone_d"], stroke=INK, stroke_width=6)
    sky = s.lin([(0, "#0e0b24"), (0.7, P["indigo"]), (1, P["teal"])])
    s.path(arch_path(250, 160, 480, 510), fill=sky)
    r = rng(1201)
    for x, y, t in stars_field(r, 40, 265, 190, 715, 640,
                               avoid=lambda x, y: (x - 580) ** 2 + (y - 320) ** 2 < 90 ** 2
                               or (y < 400 and ((x - 490) ** 2 + (y - 400) ** 2) > 230 ** 2)):
        if t > 0.85:
            sparkle(s, x, y, 10, P["gold_w"], 0.9)
        else:
            s.circle(x, y, 2 + 2 * t, P["moon"], fill_opacity=0.5 + 0.5 * t)
    s.circle(580, 320, 120, s.rad([(0, P["moon"], 0.45), (1, P["moon"], 0)]))
    s.path(crescent_path(580, 320, 62, 605, 305, 55), fill=P["moon"])
    s.path("M250 600 C350 560 420 590 500 570 C580 552 660 585 730 560 L730 670 L250 670 Z", fill="#101834")
    # mullions
    s.rect(484, 160, 12, 510, P["stone_d"])
    s.rect(250, 420, 480, 12, P["stone_d"])
    s.path(arch_path(250, 160, 480, 510), stroke=INK, stroke_width=5)
    s.rect(200, 668, 580, 30, P["stone"], stroke=INK, stroke_width=5)
    # curtains
    for side in (-1, 1):
        x0 = 205 if side < 0 else 775
        xs = [x0, x0 + side * -110, x0 + side * -70, x0 + side * 40]
        s.path(f"M{x0 + side * 40} 90 L{x0 - side * 90} 90 C{x0 - side * 40} 300 {x0 - side * 140} 500 "
               f"{x0 - side * 20} 700 L{x0 + side * 40} 700 Z",
               fill=s.lin([(0, P["plum_l"]), (1, P["plum_d"])], 0, 0, 1, 0), stroke=INK, stroke_width=5)
        for k in range(2):
            xx = x0 - side * (10 + 30 * k)
            s.path(f"M{xx} 100 C{xx - side * 20} 300 {xx - side * 40} 500 {xx} 690", stroke=P["plum_d"],
                   stroke_width=4)
        del xs
    s.rect(120, 78, 740, 18, P["gold_d"], stroke=INK, stroke_width=4, rx=9)
    for cx in (120, 860):
        s.circle(cx, 87, 18, P["gold"], stroke=INK, stroke_width=4)
    # table, top left clear for the lamp
    s.ellipse(1180, 960, 300, 18, "#000000", fill_opacity=0.35)
    s.rect(930, 690, 500, 30, s.lin([(0, P["wood_ll"]), (1, P["wood_l"])]), stroke=INK, stroke_width=5, rx=8)
    s.rect(950, 718, 460, 60, P["wood"], stroke=INK, stroke_width=5)
    s.rect(1120, 734, 120, 28, P["wood_l"], stroke=INK, stroke_width=3, rx=4)
    s.circle(1180, 748, 7, P["gold"], stroke=INK, stroke_width=2)
    for lx in (965, 1365):
        s.path(f"M{lx} 778 L{lx + 30} 778 L{lx + 24} 955 L{lx + 6} 955 Z", fill=P["wood_l"], stroke=INK,
               stroke_width=5)
    # light switch plate between the window and the table, clear of the arrows
    s.rect(860, 430, 84, 140, s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), rx=14, stroke=INK, stroke_width=5)
    s.rect(874, 446, 56, 108, "none", rx=8, stroke=P["gold_w"], stroke_width=2, stroke_opacity=0.7)
    s.circle(902, 456, 5, P["gold_d"])
    s.circle(902, 544, 5, P["gold_d"])
    s.rect(890, 478, 24, 46, P["violet_d"], rx=6, stroke=INK, stroke_width=3)
    # rug
    s.ellipse(830, 1030, 600, 42, P["teal_d"], stroke=P["gold_d"], stroke_width=6)
    return s


def wall_west():
    s = Svg(WALL_W, WALL_H)
    wall_base(s, P["plum"], P["plum_d"], P["lilac"], 13)
    # bookshelf, left
    s.rect(100, 220, 440, 745, s.lin([(0, P["wood_l"]), (1, P["wood"])], 0, 0, 1, 0), stroke=INK, stroke_width=6)
    s.rect(86, 200, 468, 32, P["wood_ll"], stroke=INK, stroke_width=5)
    s.rect(126, 248, 388, 690, P["wood_d"])
    book_cols = [P["teal"], P["gold_d"], P["plum_l"], P["indigo_l"], P["red"], P["teal_l"], P["violet_l"],
                 P["wood_ll"]]
    r = rng(1301)
    shelves = [248, 420, 592, 764]
    for si, top in enumerate(shelves):
        bottom = top + 160
        x = 132
        gap_at = (2, 250) if si == 1 else None  # room left on the second shelf for a book to come back
        while x < 500:
            if gap_at and gap_at[1] <= x < gap_at[1] + 70:
                x = gap_at[1] + 70
                continue
            bw = r.randint(22, 38)
            if x + bw > 508:
                break
            bh = r.randint(100, 150)
            col = r.choice(book_cols)
            if r.random() < 0.12 and x + bw + 40 < 508:
                # a leaning book
                s.poly([(x, bottom), (x + bw, bottom), (x + bw + 40, bottom - bh + 10), (x + 40, bottom - bh)],
                       col, stroke=INK, stroke_width=3)
                x += bw + 44
                continue
            s.rect(x, bottom - bh, bw, bh, col, stroke=INK, stroke_width=3)
            s.rect(x + 4, bottom - bh + 16, bw - 8, 5, P["gold_l"], fill_opacity=0.7)
            s.rect(x + 4, bottom - 26, bw - 8, 5, P["gold_l"], fill_opacity=0.5)
            x += bw + 2
        s.rect(120, bottom, 400, 16, P["wood_l"], stroke=INK, stroke_width=3)
    # door, centre
    s.path(arch_path(620, 250, 420, 715), fill=P["stone_d"], stroke=INK, stroke_width=6)
    s.path(arch_path(650, 280, 360, 685), fill=s.lin([(0, P["wood_ll"]), (1, P["wood"])]), stroke=INK,
           stroke_width=5)
    for x, top in ((740, 320), (830, 290), (920, 320)):
        s.line([(x, top), (x, 960)], INK, 5, stroke_opacity=0.45)
    for y in (430, 800):
        s.rect(650, y, 360, 30, P["gold_d"], stroke=INK, stroke_width=4)
        for bx in (672, 990):
            s.circle(bx, y + 15, 7, P["gold_l"], stroke=INK, stroke_width=2)
    # lock plate with a keyhole
    s.rect(940, 580, 52, 120, s.lin([(0, P["gold_l"]), (1, P["gold_d"])]), rx=12, stroke=INK, stroke_width=4)
    s.circle(966, 620, 10, INK)
    s.poly([(960, 624), (972, 624), (976, 660), (956, 660)], INK)
    s.circle(966, 680, 11, P["gold_l"], stroke=INK, stroke_width=3)
    s.rect(640, 945, 380, 20, P["stone"], stroke=INK, stroke_width=4)
    # lamp stand, right
    lamp_x = 1320
    glow(s, lamp_x, 400, 330, P["flame"], 0.35)
    s.ellipse(lamp_x, 962, 110, 14, "#000000", fill_opacity=0.35)
    s.path(f"M{lamp_x - 80} 960 C{lamp_x - 70} 920 {lamp_x + 70} 920 {lamp_x + 80} 960 Z", fill=P["gold_d"],
           stroke=INK, stroke_width=5)
    s.rect(lamp_x - 9, 470, 18, 460, P["gold"], stroke=INK, stroke_width=4)
    for ky in (600, 760):
        s.ellipse(lamp_x, ky, 22, 12, P["gold_l"], stroke=INK, stroke_width=4)
    s.path(f"M{lamp_x - 70} 320 L{lamp_x + 70} 320 L{lamp_x + 130} 470 L{lamp_x - 130} 470 Z",
           fill=s.lin([(0, P["gold_w"]), (1, P["ember_l"])]), stroke=INK, stroke_width=5)
    for fx in range(lamp_x - 126, lamp_x + 130, 18):
        s.line([(fx, 472), (fx, 492)], P["gold_d"], 5)
    s.circle(lamp_x, 306, 12, P["gold"], stroke=INK, stroke_width=4)
    # a coat hook by the door
    s.rect(1110, 520, 80, 24, P["wood_l"], stroke=INK, stroke_width=4, rx=6)
    s.path("M1150 544 L1150 580 C1150 600 1175 600 1178 584", stroke=INK, stroke_width=12, stroke_linecap="round")
    s.path("M1150 544 L1150 580 C1150 600 1175 600 1178 584", stroke=P["gold"], stroke_width=6,
           stroke_linecap="round")
    s.ellipse(830, 1030, 560, 40, P["indigo"], stroke=P["gold_d"], stroke_width=6)
    return s


def wall_south():
    s = Svg(WALL_W, WALL_H)
    wall_base(s, "#5e3442", P["ember_d"], P["ember_l"], 14)
    glow(s, 830, 820, 700, P["ember"], 0.35)
    stone = s.lin([(0, P["stone_l"]), (1, P["stone_d"])])
    # chimney breast
    s.rect(480, 40, 700, 380, mix(P["stone"], P["ember_d"], 0.35), stroke=INK, stroke_width=5)
    # mantel
    s.rect(380, 400, 900, 44, s.lin([(0, P["wood_ll"]), (1, P["wood"])]), stroke=INK, stroke_width=6, rx=6)
    s.rect(400, 440, 860, 18, P["wood"], stroke=INK, stroke_width=4)
    # stone surround
    s.rect(420, 458, 820, 507, stone, stroke=INK, stroke_width=6)
    r = rng(1401)
    for row, y in enumerate(range(458, 940, 60)):
        off = 0 if row % 2 else 50
        s.rect(420, y, 820, 3, INK, fill_opacity=0.45)
        for x in range(420 + off, 1240, 100):
            s.rect(x, y, 3, 60, INK, fill_opacity=0.45)
            if r.random() < 0.3:
                s.rect(x + 10, y + 10, 40, 8, P["stone_l"], fill_opacity=0.4)
    # firebox
    s.path(arch_path(540, 560, 580, 405), fill=s.lin([(0, "#120a14"), (1, "#2a1218")]), stroke=INK,
           stroke_width=8)
    glow(s, 830, 900, 300, P["flame"], 0.6)
    # fire
    s.path("M620 955 C600 880 660 860 650 800 C700 840 700 760 740 720 C760 790 800 780 790 700 C850 760 860 820 "
           "880 760 C920 820 960 800 960 740 C1010 800 1030 870 1040 955 Z", fill=P["ember"])
    s.path("M670 955 C660 900 700 880 700 840 C740 870 760 820 780 790 C800 840 840 840 850 800 C880 850 920 860 "
           "930 820 C970 870 980 910 990 955 Z", fill=P["flame"])
    s.path("M740 955 C740 920 770 900 780 880 C800 910 830 900 840 880 C860 910 900 920 900 955 Z",
           fill=P["gold_w"])
    # logs
    for (x1, y1, x2, y2) in ((620, 950, 980, 925), (690, 925, 1050, 955)):
        s.line([(x1, y1), (x2, y2)], INK, 36)
        s.line([(x1, y1), (x2, y2)], P["wood_l"], 26)
    # crane and brewing pot over the fire
    s.begin(transform="translate(0 -80)")
    s.rect(575, 610, 14, 300, P["stone_d"], stroke=INK, stroke_width=3)
    s.line([(582, 640), (830, 640), (830, 690)], INK, 14)
    s.line([(582, 640), (830, 640), (830, 690)], P["stone_l"], 6)
    s.path("M730 700 C730 660 930 660 930 700", stroke=INK, stroke_width=8)
    s.path("M700 730 C690 800 720 870 830 875 C940 870 970 800 960 730 Z",
           fill=s.lin([(0, P["stone"]), (1, "#1b1726")], 0, 0, 1, 0), stroke=INK, stroke_width=6)
    s.ellipse(830, 730, 132, 24, "#1b1726", stroke=INK, stroke_width=6)
    s.ellipse(830, 730, 114, 16, s.rad([(0, P["mint"]), (1, P["brew"])]))
    for bx, by, br in ((790, 726, 9), (850, 722, 7), (880, 732, 5), (818, 710, 6), (846, 690, 8), (812, 668, 5)):
        s.circle(bx, by, br, P["mint"], stroke=P["teal"], stroke_width=2, fill_opacity=0.9)
    # brew vapour
    s.path("M800 660 C780 620 840 600 820 560 C805 530 850 510 840 480", stroke=P["mint"], stroke_width=10,
           stroke_opacity=0.35, stroke_linecap="round")
    s.path("M860 650 C880 620 850 590 870 560", stroke=P["mint"], stroke_width=8, stroke_opacity=0.3,
           stroke_linecap="round")
    s.end()
    # hearth
    s.rect(360, 950, 940, 24, P["stone_l"], stroke=INK, stroke_width=5)
    # candles on the mantel ends
    for cx in (450, 1210):
        glow(s, cx, 320, 110, P["flame"], 0.45)
        s.rect(cx - 30, 384, 60, 16, P["gold_d"], stroke=INK, stroke_width=4, rx=4)
        s.rect(cx - 15, 320, 30, 66, P["cream"], stroke=INK, stroke_width=4)
        s.path(f"M{cx} 270 C{cx + 14} 290 {cx + 12} 308 {cx} 314 C{cx - 12} 308 {cx - 14} 290 {cx} 270 Z",
               fill=P["flame"], stroke=P["ember"], stroke_width=3)
    # a round sigil above the mantel
    # (kept below the up arrow)
    s.circle(830, 280, 100, "none", stroke=INK, stroke_width=14)
    s.circle(830, 280, 100, "none", stroke=P["gold"], stroke_width=7)
    s.poly(star_points(830, 280, 84, 34, n=6), P["gold_d"], fill_opacity=0.6)
    s.circle(830, 280, 26, P["ember_l"], stroke=INK, stroke_width=4)
    # log basket, left of the hearth (the right side is kept for the vase)
    s.path("M100 960 L130 860 L330 860 L360 960 Z", fill=P["wood"], stroke=INK, stroke_width=5)
    for lx in (150, 210, 270):
        s.circle(lx + 20, 845, 26, P["wood_ll"], stroke=INK, stroke_width=4)
        s.circle(lx + 20, 845, 12, P["wood_l"])
    s.ellipse(830, 1030, 600, 40, P["violet"], stroke=P["gold_d"], stroke_width=6)
    return s


def ceiling():
    s = Svg(WALL_W, WALL_H)
    s.rect(0, 0, WALL_W, WALL_H, s.rad([(0, P["violet_l"]), (0.6, P["violet"]), (1, P["violet_d"])], r=0.7))
    r = rng(1501)
    cx, cy = 830, 540
    sockets = socket_positions()
    for x, y, t in stars_field(r, 70, 80, 80, 1580, 1000,
                               avoid=lambda x, y: abs(x - 300) < 60 or abs(x - 1360) < 60
                               or any((x - sx) ** 2 + (y - sy) ** 2 < 70 ** 2 for sx, sy in sockets)
                               or (x - cx) ** 2 + (y - cy) ** 2 < 150 ** 2
                               or abs(math.hypot(x - cx, y - cy) - 300) < 32):
        if t > 0.6:
            s.poly(star_points(x, y, 10 + 10 * t, 4 + 4 * t), P["gold_l"], fill_opacity=0.8)
        else:
            s.circle(x, y, 3 + 3 * t, P["gold_w"], fill_opacity=0.6)
    # painted ring joining the sockets
    s.circle(cx, cy, 300, "none", stroke=P["gold_d"], stroke_width=10)
    s.circle(cx, cy, 300, "none", stroke=P["gold"], stroke_width=4)
    # beams
    beam_v = s.lin([(0, P["wood"]), (0.5, P["wood_ll"]), (1, P["wood_d"])], 0, 0, 1, 0)
    beam_h = s.lin([(0, P["wood"]), (0.5, P["wood_ll"]), (1, P["wood_d"])])
    s.rect(0, 0, WALL_W, 70, beam_h, stroke=INK, stroke_width=5)
    s.rect(0, 1010, WALL_W, 70, beam_h, stroke=INK, stroke_width=5)
    for bx in (0, 265, 1325, 1590):
        s.rect(bx, 0, 70, WALL_H, beam_v, stroke=INK, stroke_width=5)
        for by in range(120, 1000, 160):
            s.circle(bx + 35, by, 7, P["gold_d"], stroke=INK, stroke_width=2)
    # central medallion
    s.circle(cx, cy, 140, s.rad([(0, P["gold_l"]), (1, P["gold_d"])]), stroke=INK, stroke_width=6)
    s.poly(star_points(cx, cy, 122, 70, n=12), P["gold"], stroke=INK, stroke_width=3)
    s.circle(cx, cy, 60, P["teal"], stroke=INK, stroke_width=5)
    s.poly(star_points(cx, cy, 44, 16, n=4), P["gold_w"])
    # sockets, empty
    for x, y in sockets:
        socket(s, x, y)
    return s


def socket_positions():
    return [(830 + 300 * math.cos(math.radians(-90 + k * 60)), 540 + 300 * math.sin(math.radians(-90 + k * 60)))
            for k in range(6)]


def socket(s, x, y):
    s.circle(x, y, 48, P["gold_d"], stroke=INK, stroke_width=5)
    s.circle(x, y, 38, s.rad([(0, P["gold_l"]), (1, P["gold"])], cx=0.4, cy=0.35), stroke=INK, stroke_width=3)
    s.circle(x, y, 22, P["night"], stroke=INK, stroke_width=3)
    s.circle(x, y, 15, "none", stroke=P["gold_d"], stroke_width=3, stroke_dasharray="6 4")


def panel():
    s = Svg(680, 1080)
    s.rect(0, 0, 680, 1080, s.lin([(0, P["wood_l"]), (0.5, P["wood"]), (1, P["wood_d"])], 0, 0, 1, 0))
    for x in range(14, 680, 56):
        s.rect(x, 0, 3, 1080, INK, fill_opacity=0.18)
    s.rect(34, 34, 612, 1012, P["gold_d"], rx=26, stroke=INK, stroke_width=6)
    s.rect(48, 48, 584, 984, s.rad([(0, P["violet"]), (1, P["night"])], r=0.75), rx=18, stroke=INK,
           stroke_width=4)
    s.rect(62, 62, 556, 956, "none", rx=12, stroke=P["gold"], stroke_width=2, stroke_opacity=0.6,
           stroke_dasharray="14 10")
    # corner flourishes
    for (x, y, sx, sy) in ((48, 48, 1, 1), (632, 48, -1, 1), (48, 1032, 1, -1), (632, 1032, -1, -1)):
        s.path(f"M{x} {y + sy * 110} C{x + sx * 10} {y + sy * 40} {x + sx * 40} {y + sy * 10} {x + sx * 110} {y}",
               stroke=P["gold"], stroke_width=6, stroke_linecap="round")
        s.circle(x + sx * 28, y + sy * 28, 10, P["gold_l"], stroke=INK, stroke_width=3)
    # velvet sheen
    s.path("M48 300 C240 250 440 350 632 290 L632 330 C440 390 240 290 48 340 Z", fill=P["lilac"],
           fill_opacity=0.06)
    return s


def arrow(direction):
    s = Svg(160, 160)
    s.circle(80, 80, 74, P["night"], fill_opacity=0.55)
    s.circle(80, 80, 70, "none", stroke=P["gold"], stroke_width=4, stroke_opacity=0.85)
    pts = [(80, 30), (122, 76), (98, 76), (98, 124), (62, 124), (62, 76), (38, 76)]
    rot = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    pts = rotate_pts(pts, rot, 80, 80)
    s.poly(pts, s.lin([(0, P["gold_w"]), (1, P["gold"])]), stroke=INK, stroke_width=5, stroke_linejoin="round")
    return s


def slot():
    s = Svg(200, 200)
    s.rect(10, 10, 180, 180, s.rad([(0, P["violet"]), (1, P["night"])], r=0.7), rx=24, stroke=P["gold_d"],
           stroke_width=5)
    s.rect(20, 20, 160, 160, "none", rx=18, stroke=INK, stroke_width=3, stroke_opacity=0.6)
    s.rect(22, 22, 156, 40, P["lilac"], rx=16, fill_opacity=0.06)
    return s


MORE_W, MORE_H = 120, 230  # the bag's "more below" sign; its count is written on the plaque (y 150-210)


def more_sign():
    """Beside the bar's last slot while more entries lie below: chevrons down over a plaque for their count."""
    s = Svg(MORE_W, MORE_H)
    s.rect(6, 6, 108, 218, s.lin([(0, P["violet"]), (1, P["night"])]), rx=40, stroke=P["gold_d"], stroke_width=5)
    for y, op in ((34, 0.55), (70, 0.8), (106, 1)):
        pts = [(32, y), (60, y + 28), (88, y)]
        s.line(pts, INK, 16)
        s.line(pts, P["gold_l"], 9, stroke_opacity=op)
    s.rect(18, 150, 84, 60, P["ink"], rx=14, fill_opacity=0.7, stroke=P["gold"], stroke_width=3)
    return s


def selected():
    s = Svg(200, 200)
    for w, op in ((18, 0.18), (11, 0.35)):
        s.rect(10, 10, 180, 180, "none", rx=24, stroke=P["gold_l"], stroke_width=w, stroke_opacity=op)
    s.rect(10, 10, 180, 180, "none", rx=24, stroke=P["gold_w"], stroke_width=6)
    s.rect(17, 17, 166, 166, "none", rx=19, stroke=P["gold"], stroke_width=3)
    for x, y in ((14, 14), (186, 14), (14, 186), (186, 186)):
        sparkle(s, x, y, 13, P["gold_w"])
    return s


# ---------------------------------------------------------------------------
# bag items, 160x160
# ---------------------------------------------------------------------------

def item_book():
    s = Svg(160, 160)
    s.ellipse(82, 148, 56, 7, "#000000", fill_opacity=0.3)
    # pages block
    s.rect(40, 22, 96, 122, P["cream"], rx=6, stroke=INK, stroke_width=4)
    for y in range(34, 140, 10):
        s.line([(122, y), (132, y)], P["paper"], 2)
    # cover
    s.rect(24, 14, 100, 124, s.lin([(0, P["violet_l"]), (1, P["violet_d"])]), rx=8, stroke=INK, stroke_width=4)
    s.rect(24, 14, 18, 124, P["violet_d"], rx=6, stroke=INK, stroke_width=3)
    for y in (34, 118):
        s.rect(24, y, 18, 6, P["gold"])
    for (x, y, sx, sy) in ((124, 14, -1, 1), (124, 138, -1, -1)):
        s.poly([(x, y), (x + sx * 22, y), (x, y + sy * 22)], P["gold"], stroke=INK, stroke_width=2)
    # emblem: an eye in a ring
    s.circle(84, 70, 28, "none", stroke=P["gold"], stroke_width=5)
    s.path("M62 70 C72 56 96 56 106 70 C96 84 72 84 62 70 Z", fill=P["gold_w"], stroke=INK, stroke_width=3)
    s.circle(84, 70, 8, P["teal"], stroke=INK, stroke_width=2)
    for k in range(4):
        sparkle(s, 84 + 38 * math.cos(math.radians(45 + 90 * k)), 70 + 38 * math.sin(math.radians(45 + 90 * k)), 7,
                P["gold_l"])
    # ribbon
    s.poly([(96, 136), (108, 136), (108, 156), (102, 150), (96, 156)], P["teal_l"], stroke=INK, stroke_width=2)
    return s


def item_bulb():
    s = Svg(160, 160)
    s.circle(80, 62, 56, s.rad([(0, P["gold_w"], 0.5), (1, P["gold_w"], 0)]))
    glass = s.rad([(0, "#ffffff"), (0.6, "#fff4cc"), (1, P["gold_l"])], cx=0.4, cy=0.35, r=0.7)
    s.path("M80 14 C108 14 126 36 126 60 C126 80 110 90 104 106 L56 106 C50 90 34 80 34 60 C34 36 52 14 80 14 Z",
           fill=glass, fill_opacity=0.95, stroke=INK, stroke_width=4)
    s.line([(68, 104), (70, 70), (76, 60), (80, 70), (84, 60), (90, 70), (92, 104)], P["gold_d"], 3)
    s.ellipse(60, 46, 9, 15, "#ffffff", fill_opacity=0.8)
    s.rect(56, 104, 48, 36, s.lin([(0, P["stone_l"]), (0.5, "#d0cce0"), (1, P["stone"])], 0, 0, 1, 0), rx=4,
           stroke=INK, stroke_width=4)
    for y in (114, 124):
        s.line([(58, y), (102, y)], INK, 3)
    s.path("M66 140 L94 140 L88 152 L72 152 Z", fill=P["stone_d"], stroke=INK, stroke_width=3)
    return s


def item_stick():
    s = Svg(160, 160)
    s.ellipse(82, 146, 56, 7, "#000000", fill_opacity=0.25)
    main = [(26, 136), (80, 82), (136, 22)]
    s.line(main, INK, 26)
    s.line([(84, 78), (108, 86), (124, 80)], INK, 16)
    s.line(main, P["wood_ll"], 18)
    s.line([(84, 78), (108, 86), (124, 80)], P["wood_ll"], 9)
    s.line([(30, 128), (76, 82), (128, 24)], P["cream"], 4, stroke_opacity=0.45)
    for t in (0.25, 0.55, 0.8):
        x, y = 26 + (136 - 26) * t, 136 + (22 - 136) * t
        s.line([(x - 5, y - 5), (x + 5, y + 5)], P["wood"], 3)
    s.ellipse(62, 100, 6, 4, P["wood_l"], stroke=INK, stroke_width=2, transform="rotate(-45 62 100)")
    s.circle(136, 22, 7, P["paper"], stroke=INK, stroke_width=3)
    return s


def item_longkey():
    s = Svg(160, 160)
    s.begin(transform="rotate(45 80 80)")
    gold = s.lin([(0, P["gold_w"]), (0.5, P["gold"]), (1, P["gold_d"])])
    # shaft
    s.rect(46, 72, 108, 16, gold, stroke=INK, stroke_width=4, rx=4)
    # bit
    s.path("M126 86 L126 112 L136 112 L136 100 L144 100 L144 112 L152 112 L152 86 Z", fill=gold, stroke=INK,
           stroke_width=4, stroke_linejoin="round")
    # collar
    s.rect(44, 66, 12, 28, P["gold_d"], stroke=INK, stroke_width=3, rx=3)
    # bow
    s.circle(24, 80, 24, gold, stroke=INK, stroke_width=4)
    s.circle(24, 80, 10, P["violet_d"], stroke=INK, stroke_width=3)
    for k in range(4):
        a = math.radians(45 + 90 * k)
        s.circle(24 + 17 * math.cos(a), 80 + 17 * math.sin(a), 4, P["gold_w"])
    s.circle(24, 80, 4, "none")
    s.end()
    return s


def item_match():
    s = Svg(160, 160)
    s.begin(transform="rotate(-45 80 80)")
    s.rect(6, 73, 118, 14, s.lin([(0, P["cream"]), (1, P["wood_ll"])]), rx=3, stroke=INK, stroke_width=4)
    s.line([(14, 78), (116, 78)], "#ffffff", 2, stroke_opacity=0.5)
    s.ellipse(134, 80, 22, 15, s.rad([(0, "#ef6a5a"), (1, P["red"])], cx=0.4, cy=0.35), stroke=INK,
              stroke_width=4)
    s.ellipse(128, 74, 6, 4, "#ffffff", fill_opacity=0.6)
    s.end()
    return s


# ---------------------------------------------------------------------------

PICTURES = {
    "shell/intro.svg": intro_svg,
    "shell/start.svg": start_svg,
    "shell/enter.svg": enter_svg,
    "shell/white.svg": white_svg,
    "room/panel.svg": panel,
    "room/wall_east.svg": wall_east,
    "room/wall_north.svg": wall_north,
    "room/wall_west.svg": wall_west,
    "room/wall_south.svg": wall_south,
    "room/ceiling.svg": ceiling,
    "room/arrow_up.svg": lambda: arrow("up"),
    "room/arrow_down.svg": lambda: arrow("down"),
    "room/arrow_left.svg": lambda: arrow("left"),
    "room/arrow_right.svg": lambda: arrow("right"),
    "room/slot.svg": slot,
    "room/more.svg": more_sign,
    "room/selected.svg": selected,
    "items/orvanebook.svg": item_book,
    "items/bulb.svg": item_bulb,
    "items/stick.svg": item_stick,
    "items/longkey.svg": item_longkey,
    "items/match.svg": item_match,
    "east/cabinet.svg": cabinet_svg,
    "east/cabinet_zoom_hint.svg": cabinet_hint_svg,
}


def main():
    write_pictures(OUT, PICTURES)


if __name__ == "__main__":
    main()
