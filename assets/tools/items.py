"""One look per thing the player carries: every picture of an item (its bag icon, where it stands on a
wall, the recipe's icon, the spell book's drawing, a bottle being poured) is drawn by the one function
here, so the player who picks something up sees the same thing in the bag and where it is used.

    import items
    items.draw(s, "coral", cx, cy, n)      # the coral in a box n wide centred on (cx, cy)
    items.icon("coral")()                  # the 160 x 160 bag icon

`SHOWN_IN` lists, for each item, the pictures that show it; tests/items.py checks that each of them
holds every colour of the item's own drawing, so a picture that draws the item its own way fails.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import glow, P, sparkle, Svg  # noqa: E402

INK = P["ink"]
ICON = 160

# The three brews: (light, dark) of the glass and the liquid.
POTION_COLOURS = {1: (P["mint"], P["brew"]), 2: ("#f59ab0", "#d0506e"), 3: (P["lilac"], P["violet_l"])}
CORAL = ("#f07a8c", "#ffc0ca")  # body, highlight and tips
OCTOPUS = ("#d07ad8", "#7a2e88", "#a04ab0")  # body light, body dark, arms


def _boxed(draw160):
    """A drawing made in the 160 x 160 icon box, as a drawing in any box n wide centred on (cx, cy)."""
    def draw(s, cx, cy, n):
        k = n / ICON
        s.begin(transform=f"translate({cx - 80 * k:.2f} {cy - 80 * k:.2f}) scale({k:.4f})")
        draw160(s)
        s.end()
    return draw


# ---------------------------------------------------------------------------
# the six ingredients of the brews
# ---------------------------------------------------------------------------

def rabbiteye(s, cx, cy, n):
    k = n / 76
    s.ellipse(cx, cy + 2 * k, 26 * k, 20 * k, P["cream"], stroke=INK, stroke_width=3 * k)
    s.circle(cx, cy + 2 * k, 13 * k, s.rad([(0, "#ff8a8a"), (1, P["red"])]), stroke=INK, stroke_width=2.5 * k)
    s.circle(cx, cy + 2 * k, 6 * k, INK)
    s.circle(cx - 4 * k, cy - 2 * k, 3 * k, P["white"])
    for dx in (-18, -8, 4, 16):
        s.line([(cx + dx * k, cy - 17 * k), (cx + dx * 1.2 * k, cy - 25 * k)], INK, 2.2 * k)


def batwing(s, cx, cy, n, rot=0):
    """A single leathery bat wing, n wide, with gold-tipped finger bones."""
    k = n / 120
    s.begin(transform=f"rotate({rot} {cx} {cy})")
    x0, y0 = cx - 56 * k, cy - 6 * k
    d = (f"M{x0} {y0} C{x0 + 30 * k} {y0 - 30 * k} {x0 + 80 * k} {y0 - 34 * k} {x0 + 112 * k} {y0 - 14 * k} "
         f"C{x0 + 100 * k} {y0 + 2 * k} {x0 + 96 * k} {y0 + 14 * k} {x0 + 94 * k} {y0 + 26 * k} "
         f"C{x0 + 82 * k} {y0 + 16 * k} {x0 + 70 * k} {y0 + 18 * k} {x0 + 62 * k} {y0 + 30 * k} "
         f"C{x0 + 52 * k} {y0 + 20 * k} {x0 + 40 * k} {y0 + 22 * k} {x0 + 32 * k} {y0 + 32 * k} "
         f"C{x0 + 22 * k} {y0 + 18 * k} {x0 + 10 * k} {y0 + 10 * k} {x0} {y0} Z")
    s.path(d, fill=s.lin([(0, P["plum_l"]), (1, P["violet_d"])]), stroke=INK, stroke_width=4 * k)
    for fx, fy in ((94, 26), (62, 30), (32, 32)):
        s.line([(x0 + 4 * k, y0 - 2 * k), (x0 + fx * k, y0 + fy * k)], P["plum_d"], 2.6 * k)
    s.line([(x0, y0), (x0 + 112 * k, y0 - 14 * k)], P["gold"], 3 * k)
    s.circle(x0 + 112 * k, y0 - 14 * k, 4 * k, P["gold_l"], stroke=INK, stroke_width=1.5 * k)
    s.end()


def _lava160(s):
    s.path("M40 40 L120 40 L112 140 C110 150 50 150 48 140 Z", fill=P["stone_l"], stroke=INK, stroke_width=6,
           fill_opacity=0.6)
    s.path("M46 80 L114 80 L110 136 C108 144 52 144 50 136 Z", fill=s.lin([(0, P["flame"]), (1, P["ember"])]),
           stroke=INK, stroke_width=4)
    s.circle(70, 100, 7, P["gold_w"], fill_opacity=0.8)
    s.circle(94, 118, 5, P["gold_w"], fill_opacity=0.8)
    s.rect(34, 30, 92, 14, P["stone"], rx=6, stroke=INK, stroke_width=5)


lava = _boxed(_lava160)


def coral_from(s, x, y, scale, glowy=True):
    """The magic coral growing up from its foot at (x, y); about 110 * scale tall."""
    body, light = CORAL
    branches = [[(0, 0), (0, -40), (-22, -70), (-30, -96)], [(0, -40), (20, -66), (36, -90)],
                [(-22, -70), (-6, -92)], [(20, -66), (14, -96)], [(0, -20), (-26, -36), (-40, -52)]]
    pts = [[(x + px * scale, y + py * scale) for px, py in b] for b in branches]
    if glowy:
        glow(s, x, y - 55 * scale, 70 * scale, body, 0.35)
    for b in pts:
        s.line(b, INK, 16 * scale)
    for b in pts:
        s.line(b, body, 10 * scale)
    for b in pts:
        s.line(b, light, 3 * scale, stroke_opacity=0.8)
    for b in pts:
        s.circle(b[-1][0], b[-1][1], 7 * scale, light, stroke=INK, stroke_width=3 * scale)


def coral(s, cx, cy, n):
    coral_from(s, cx + 2 * n / ICON, cy + 58 * n / ICON, 1.15 * n / ICON)


def snacktongue(s, cx, cy, n):
    """The forked red tongue of a snake."""
    k = n / 76
    d = (f"M{cx - 28 * k} {cy + 10 * k} C{cx - 10 * k} {cy + 18 * k} {cx + 6 * k} {cy + 4 * k} {cx + 14 * k} {cy - 8 * k} "
         f"L{cx + 28 * k} {cy - 22 * k} M{cx + 14 * k} {cy - 8 * k} L{cx + 30 * k} {cy - 4 * k}")
    s.path(d, stroke=INK, stroke_width=11 * k, stroke_linecap="round", stroke_linejoin="round")
    s.path(d, stroke=P["red"], stroke_width=6.5 * k, stroke_linecap="round", stroke_linejoin="round")
    s.path(f"M{cx - 24 * k} {cy + 10 * k} C{cx - 10 * k} {cy + 14 * k} {cx} {cy + 6 * k} {cx + 8 * k} {cy - 2 * k}",
           stroke="#ff9a9a", stroke_width=2 * k, stroke_linecap="round")


def _octopus160(s):
    light, dark, arms = OCTOPUS
    for i in range(6):
        x = 30 + i * 20
        s.path(f"M{x} 90 C{x - 12} 120 {x + 14} 132 {x + 2 + (i % 2) * 8} 150", stroke=arms, stroke_width=11,
               stroke_linecap="round")
    s.ellipse(80, 70, 54, 48, s.lin([(0, light), (1, dark)]), stroke=INK, stroke_width=6)
    s.circle(62, 70, 9, P["white"], stroke=INK, stroke_width=3)
    s.circle(98, 70, 9, P["white"], stroke=INK, stroke_width=3)
    s.circle(64, 72, 4, INK)
    s.circle(100, 72, 4, INK)


octopus = _boxed(_octopus160)


# ---------------------------------------------------------------------------
# the three potions
# ---------------------------------------------------------------------------

def flask(s, cx, cy, n, k):
    """Potion k's bottle, n tall, centred on (cx, cy)."""
    u = n / 130
    light, dark = POTION_COLOURS[k]
    top = cy - 60 * u
    s.rect(cx - 11 * u, top, 22 * u, 14 * u, P["wood_ll"], stroke=INK, stroke_width=3 * u, rx=3 * u)
    s.path(flask_outline(cx, cy, n, k), fill=s.lin([(0, light), (1, dark)]), stroke=INK, stroke_width=4 * u,
           stroke_linejoin="round")
    s.path(f"M{cx - 6 * u} {top + 56 * u} C{cx - 18 * u} {top + 66 * u} {cx - 20 * u} {top + 84 * u} {cx - 16 * u} "
           f"{top + 96 * u}", stroke=P["white"], stroke_width=4 * u, stroke_opacity=0.6, stroke_linecap="round")
    for j in range(k):
        sparkle(s, cx + (8 + 10 * j) * u, top + (72 + 10 * j) * u, 6 * u, P["gold_w"])


def flask_outline(cx, cy, n, k):
    """The outline of potion k's glass below its cork (each brew has its own shape), as a path."""
    u = n / 130
    top = cy - 60 * u
    neck = f"M{cx - 10 * u} {top + 14 * u} L{cx - 10 * u} {top + 40 * u} "
    if k == 1:
        return (neck + f"C{cx - 40 * u} {top + 50 * u} {cx - 40 * u} {top + 116 * u} {cx} {top + 116 * u} "
                f"C{cx + 40 * u} {top + 116 * u} {cx + 40 * u} {top + 50 * u} {cx + 10 * u} {top + 40 * u} "
                f"L{cx + 10 * u} {top + 14 * u} Z")
    if k == 2:
        return (neck + f"L{cx - 32 * u} {top + 112 * u} L{cx + 32 * u} {top + 112 * u} L{cx + 10 * u} {top + 40 * u} "
                f"L{cx + 10 * u} {top + 14 * u} Z")
    return (neck + f"L{cx - 30 * u} {top + 58 * u} L{cx - 30 * u} {top + 112 * u} L{cx + 30 * u} {top + 112 * u} "
            f"L{cx + 30 * u} {top + 58 * u} L{cx + 10 * u} {top + 40 * u} L{cx + 10 * u} {top + 14 * u} Z")


def potion(k):
    def draw(s, cx, cy, n):
        flask(s, cx, cy, n * 140 / ICON, k)
    return draw


# name -> drawing(s, cx, cy, n): the item in a box n wide centred on (cx, cy).
DRAW = {
    "rabbiteye": rabbiteye,
    "batwing": lambda s, cx, cy, n: batwing(s, cx, cy, n * 150 / ICON, rot=-12),
    "lava": lava,
    "coral": coral,
    "snacktongue": snacktongue,
    "octopus": octopus,
    "potion1": potion(1),
    "potion2": potion(2),
    "potion3": potion(3),
}


def draw(s, name, cx, cy, n):
    DRAW[name](s, cx, cy, n)


def icon(name):
    """The item's bag icon (160 x 160): the item over a soft shadow."""
    def make():
        s = Svg(ICON, ICON)
        s.ellipse(80, 144, 46, 7, "#000000", fill_opacity=0.25)
        draw(s, name, 80, 78, ICON)
        return s
    return make


def colours(name):
    """The colours of the item's own drawing: what every picture of it must show."""
    s = Svg(ICON, ICON)
    draw(s, name, 80, 80, ICON)
    text = s.render()
    found = set(c.lower() for c in re.findall(r'(?:fill|stroke|stop-color)="(#[0-9a-fA-F]{6})"', text))
    return found - {INK, P["white"], "#000000"}


# Every picture that shows each item (relative to assets/pictures). The bag icons are written by
# the generator of the wall where the item is found.
SHOWN_IN = {
    "rabbiteye": ["items/rabbiteye.svg", "south/ing_rabbiteye.svg", "south/recipe.svg", "west/hand7_0.svg",
                  "west/hand7_1.svg"],
    "batwing": ["items/batwing.svg", "north/batwing.svg", "south/ing_batwing.svg", "south/recipe.svg"],
    "lava": ["items/lava.svg", "south/ing_lava.svg", "south/recipe.svg"],
    "coral": ["items/coral.svg", "south/ing_coral.svg", "south/recipe.svg", "east/box_coral1a.svg",
              "east/box_coral1b.svg", "east/box_coral1c.svg"],
    "snacktongue": ["items/snacktongue.svg", "south/ing_snacktongue.svg", "south/recipe.svg", "west/hand5_0.svg",
                    "west/hand5_1.svg"],
    "octopus": ["items/octopus.svg", "south/ing_octopus.svg", "south/recipe.svg", "west/hand9_0.svg",
                "west/hand9_1.svg"],
    "potion1": ["items/potion1.svg", "south/potion1.svg", "south/recipe.svg", "book/page1.svg"],
    "potion2": ["items/potion2.svg", "south/potion2.svg", "south/recipe.svg", "book/page1.svg",
                "west/skullpotion_pour0.svg", "west/skullpotion_pour1.svg", "west/skullpotion_pour2.svg",
                "west/skullpotion_pour3.svg"],
    "potion3": ["items/potion3.svg", "south/potion3.svg", "south/recipe.svg", "book/page1.svg"],
}
