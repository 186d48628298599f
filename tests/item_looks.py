#!/usr/bin/env python3
"""A thing the player carries looks the same everywhere: in the bag, where it stands on a wall, on the
recipe, in the spell book and when it is poured. Every picture that shows an item must hold every
colour of the item's one drawing (assets/tools/items.py); a picture that draws the item its own way, in
its own colours, fails here. A potion's picture must also hold none of the other potions' colours, so a
pour cannot show the wrong bottle.

Usage: python3 tests/item_looks.py [BINARY]   (the binary is not used; CTest passes it)
"""
import os, re, sys, unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "assets", "tools"))
import items  # noqa: E402

PICTURES = os.path.join(ROOT, "assets", "pictures")
COLOUR = re.compile(r'(?:fill|stroke|stop-color)="(#[0-9a-fA-F]{6})"')


def colours_in(picture):
    with open(os.path.join(PICTURES, picture), encoding="utf-8") as f:
        return {c.lower() for c in COLOUR.findall(f.read())}


class OneLookPerItem(unittest.TestCase):
    def test_every_picture_of_an_item_holds_its_colours(self):
        for name, pictures in items.SHOWN_IN.items():
            own = items.colours(name)
            self.assertTrue(own, f"{name}: its drawing has no colour of its own")
            for picture in pictures:
                with self.subTest(item=name, picture=picture):
                    missing = own - colours_in(picture)
                    self.assertFalse(missing, f"{picture} shows {name} without {sorted(missing)}")

    def test_a_potion_alone_shows_no_other_potion(self):
        liquids = {f"potion{k}": set(c.lower() for c in items.POTION_COLOURS[k]) for k in (1, 2, 3)}
        for name, pictures in items.SHOWN_IN.items():
            if name not in liquids:
                continue
            others = set().union(*(c for n, c in liquids.items() if n != name))
            for picture in pictures:
                if any(picture in items.SHOWN_IN[n] for n in liquids if n != name):
                    continue  # a picture of all three brews, as the recipe
                with self.subTest(item=name, picture=picture):
                    self.assertFalse(colours_in(picture) & others, f"{picture} shows another brew than {name}")

    def test_the_bag_icon_is_the_items_own(self):
        for name in items.SHOWN_IN:
            with self.subTest(item=name):
                with open(os.path.join(PICTURES, "items", f"{name}.svg"), encoding="utf-8") as f:
                    self.assertEqual(f.read(), items.icon(name)().render())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
