#!/usr/bin/env python3
"""The room's clues have one source: the scene. Every picture generator (every
assets/tools/make_*pictures.py), run again into a scratch folder, writes exactly the pictures that ship
(so a code changed in a scene file without its pictures redrawn fails here), no picture is written by
two generators, every picture that ships or that a scene names is written by one of them, and every code, recipe, order and
spell the scenes hold is written in the walkthrough as the scene holds it.

The walkthrough, the game's hints and the notebook's clues are one file, assets/steps.json:
docs/walkthrough.md is written from it (tools/make_walkthrough.py) and must be up to date, the
checks below read its rows, and its hints and notebook entries hold the same values.

Usage: python3 tests/clues.py [BINARY]   (the binary is not used; CTest passes it)
"""
import filecmp, glob, json, os, re, subprocess, sys, tempfile, unittest
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS = os.path.join(ROOT, "assets", "tools")
PICTURES = os.path.join(ROOT, "assets", "pictures")
SCENES = os.path.join(ROOT, "assets", "scenes")
WALKTHROUGH = os.path.join(ROOT, "docs", "walkthrough.md")
STEPS = os.path.join(ROOT, "assets", "steps.json")


def fields_of(kind):
    """Every (object path, fields) of a behaviour type across the scene files."""
    found = []

    def walk(o, path):
        if isinstance(o, list):
            for x in o:
                walk(x, path)
        elif isinstance(o, dict):
            path = path + "/" + str(o.get("name", ""))
            for b in o.get("behaviours", []):
                if b.get("type") == kind:
                    found.append((path, b.get("fields", {})))
            walk(o.get("children", []), path)
            walk(o.get("objects", []), path)

    for f in sorted(glob.glob(os.path.join(SCENES, "*.json"))):
        with open(f, encoding="utf-8") as fh:
            walk(json.load(fh), "")
    return found


def scene_pictures():
    """{picture: the scene file that names it first} for every .svg any scene file names."""
    named = {}

    def walk(o, scene):
        if isinstance(o, dict):
            for v in o.values():
                walk(v, scene)
        elif isinstance(o, list):
            for v in o:
                walk(v, scene)
        elif isinstance(o, str) and o.endswith(".svg"):
            named.setdefault(o, scene)

    for f in sorted(glob.glob(os.path.join(SCENES, "*.json"))):
        with open(f, encoding="utf-8") as fh:
            walk(json.load(fh), os.path.basename(f))
    return named


def the(kind):
    found = fields_of(kind)
    assert len(found) == 1, f"{kind}: {len(found)} in the scenes"
    return found[0][1]


def steps_file():
    with open(STEPS, encoding="utf-8") as f:
        return json.load(f)


def walkthrough_rows():
    """{step name: the whole table row} of the walkthrough; a step named twice keeps every row."""
    rows = {}
    for block in steps_file()["walkthrough"]:
        for r in block.get("table", []):
            rows.setdefault(r["step"], []).append(" | ".join(r[k] for k in ("step", "does", "gives", "clue")))
    return {k: " ".join(v) for k, v in rows.items()}


def hints():
    """{hint id: the hint}, in the walkthrough's order."""
    return {h["id"]: h for block in steps_file()["walkthrough"] for r in block.get("table", []) for h in r.get("hints", [])}


def notebook():
    return {e["id"]: e["text"] for e in steps_file()["notebook"]}


def spaced(code):
    return " ".join(str(code))


class Ceiling:
    """The ceiling's bulbs as a tap joins or clears them (two lines at most per bulb)."""

    def __init__(self):
        self.lines = {n: [] for n in range(1, 7)}
        self.current = 0

    def tap(self, n):
        prev, self.current = self.current, n
        mine = self.lines[n]
        count = len(mine)
        if count >= 2:
            for k in mine:
                self.lines[k].remove(n)
            mine.clear()
        if prev not in (0, n) and count + 1 <= 2:
            other = self.lines[prev]
            if len(other) + 1 <= 2 and prev not in mine and n not in other:
                mine.append(prev)
                other.append(n)
        if count >= 2:
            self.current = 0

    def config(self):
        return {n: sorted(v) for n, v in self.lines.items()}


class GeneratorsDrawTheScene(unittest.TestCase):
    def test_every_generator_rewrites_the_shipped_pictures(self):
        generators = sorted(glob.glob(os.path.join(TOOLS, "make_*pictures.py")))
        self.assertTrue(generators)
        with tempfile.TemporaryDirectory(prefix="er-clues-") as tmp:
            def run(script):
                out = os.path.join(tmp, os.path.basename(script)[:-3])
                r = subprocess.run([sys.executable, script, "--out", out], capture_output=True, text=True,
                                   timeout=300, cwd=tmp)
                return script, out, r

            with ThreadPoolExecutor(max_workers=4) as pool:
                results = list(pool.map(run, generators))
            writers = {}
            for script, out, r in results:
                name = os.path.basename(script)
                self.assertEqual(r.returncode, 0, f"{name}: {r.stderr[-1500:]}")
                written = [os.path.relpath(p, out) for p in glob.glob(os.path.join(out, "**", "*.svg"), recursive=True)]
                self.assertTrue(written, f"{name} wrote nothing under --out")
                for rel in written:
                    writers.setdefault(rel, []).append(name)
                    shipped = os.path.join(PICTURES, rel)
                    with self.subTest(picture=rel):
                        self.assertTrue(os.path.exists(shipped), f"{name} draws {rel}, which does not ship")
                        self.assertTrue(filecmp.cmp(os.path.join(out, rel), shipped, shallow=False),
                                        f"assets/pictures/{rel} is not what {name} draws from today's scenes: "
                                        f"run python3 assets/tools/{name}")
            twice = {rel: names for rel, names in writers.items() if len(names) > 1}
            self.assertEqual(twice, {}, "pictures written by more than one generator")
            # Pictures come from generators: one that ships or that a scene names but no
            # make_*pictures.py draws was made by hand, or by a generator this check does not run.
            drawn = {rel.replace(os.sep, "/") for rel in writers}
            shipped = {os.path.relpath(p, PICTURES).replace(os.sep, "/")
                       for p in glob.glob(os.path.join(PICTURES, "**", "*.svg"), recursive=True)}
            self.assertEqual(sorted(shipped - drawn), [],
                             "pictures in assets/pictures/ that no assets/tools/make_*pictures.py draws "
                             "(a generator of pictures is named make_NAME_pictures.py)")
            undrawn = {pic: scene for pic, scene in scene_pictures().items() if pic not in drawn}
            self.assertEqual(undrawn, {}, "pictures the scenes name (picture: scene file) that no "
                             "assets/tools/make_*pictures.py draws")

    def test_the_moon_windows_mark_is_the_cell_the_game_accepts(self):
        with open(os.path.join(ROOT, "game", "north", "moon.cpp"), encoding="utf-8") as f:
            code = f.read()
        x = int(re.search(r"kTargetX\s*=\s*(\d+)", code).group(1))
        y = int(re.search(r"kTargetY\s*=\s*(\d+)", code).group(1))
        sys.path.insert(0, TOOLS)
        import make_north_pictures  # noqa: E402
        self.assertEqual(tuple(make_north_pictures.TARGET), (x, y))


class WalkthroughHoldsEveryClue(unittest.TestCase):
    rows = walkthrough_rows()

    def row(self, step):
        self.assertIn(step, self.rows, f"the walkthrough has no step \"{step}\"")
        return self.rows[step]

    def test_codes_and_orders(self):
        cases = [
            ("final box", spaced(the("NorthBox")["password"])),
            ("west code box", spaced(the("WestBox")["password"])),
            ("the west box's code", spaced(the("WestBox")["password"])),
            ("lava", spaced(the("WestLava")["password"])),
            ("shelf sorted", spaced(the("WestBookSort")["sort"])),
        ]
        for step, value in cases:
            with self.subTest(step=step):
                self.assertIn(value, self.row(step))

    def test_recipes(self):
        pot = the("SouthBrew")
        with open(WALKTHROUGH, encoding="utf-8") as f:
            text = f.read()
        for k in (1, 2, 3):
            with self.subTest(potion=k):
                m = re.search(rf"potion {k} = ([a-z +]+)", text)
                self.assertIsNotNone(m, f"the walkthrough writes no recipe for potion {k}")
                self.assertEqual(sorted(w.strip() for w in m.group(1).split("+")), sorted(pot[f"potion{k}List"]))
                for ingredient in pot[f"potion{k}List"]:
                    self.assertIn(ingredient, self.row(f"potion {k}"))

    def test_spells_and_the_shapes_they_need(self):
        ball = the("BallBall")
        ceiling = Ceiling()
        for k in (1, 2, 3):
            with self.subTest(crystal=k):
                self.assertIn(", ".join(ball[f"password{k}"]), self.row(f"crystal {k}"))
                # The taps the walkthrough gives for the shape, played on from the shape before.
                taps = re.findall(r"`([1-6](?: [1-6])*)`", self.row(f"shape {k}"))
                self.assertTrue(taps, f"shape {k}: no taps written as `1 2 3`")
                for run in taps:
                    for n in run.split():
                        ceiling.tap(int(n))
                wanted = {int(a): sorted(b) for a, b in ball[f"lineState{k}Config"].items()}
                self.assertEqual(ceiling.config(), wanted)

    def test_the_spiders_taps(self):
        spiders = {path.rsplit("/", 1)[1]: f for path, f in fields_of("EastSpider")}
        row = self.row("spiders")
        for name, side in (("spider1", "left"), ("spider2", "right"), ("spider3", "top")):
            with self.subTest(spider=name):
                f = spiders[name]
                taps = (f["key"] - f.get("positionState", 0)) % 3
                self.assertIn(f"the {side} spider {taps} times", row)

    def test_the_moons_start_and_mark(self):
        moon = the("NorthMoon")
        with open(os.path.join(ROOT, "game", "north", "moon.cpp"), encoding="utf-8") as f:
            code = f.read()
        x = re.search(r"kTargetX\s*=\s*(\d+)", code).group(1)
        y = re.search(r"kTargetY\s*=\s*(\d+)", code).group(1)
        row = self.row("moon window")
        self.assertIn(f"column {moon['stateX']}, row {moon['stateY']}", row)
        self.assertIn(f"column {x}, row {y}", row)


CONDITION = re.compile(r"^(.+) (==|!=|>=|<=|>|<|has|contains) (\S+)$")


class HintsAndNotebookHoldTheClues(unittest.TestCase):
    """The hints' answers and the notebook's entries, beside the walkthrough in one file, say what the
    scenes hold; and the steps make one chain the game can read."""
    rows = walkthrough_rows()
    hints = hints()
    notes = notebook()

    def answer(self, hint_id):
        self.assertIn(hint_id, self.hints, f"no hint \"{hint_id}\"")
        return self.hints[hint_id]["tiers"][2]

    def test_the_page_is_written_from_the_steps_file(self):
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_walkthrough.py"), "--check"],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_the_answers_hold_the_codes(self):
        moon = the("NorthMoon")
        ball = the("BallBall")
        cases = [
            ("final box", spaced(the("NorthBox")["password"])),
            ("west code box", spaced(the("WestBox")["password"])),
            ("moon window", f"column {moon['stateX']}, row {moon['stateY']}"),
        ] + [(f"crystal {k}", ", ".join(ball[f"password{k}"])) for k in (1, 2, 3)]
        spiders = {path.rsplit("/", 1)[1]: f for path, f in fields_of("EastSpider")}
        for name, side in (("spider1", "left"), ("spider2", "right"), ("spider3", "top")):
            f = spiders[name]
            cases.append(("spiders", f"the {side} spider {(f['key'] - f.get('positionState', 0)) % 3} times"))
        for k in (1, 2, 3):
            # The ceiling's taps, as the walkthrough gives them for the shape.
            for run in re.findall(r"`([1-6](?: [1-6])*)`", self.rows[f"shape {k}"]):
                cases.append((f"crystal {k}", run))
        for hint_id, value in cases:
            with self.subTest(hint=hint_id, value=value):
                self.assertIn(value, self.answer(hint_id))

    def test_the_notebook_holds_the_clues(self):
        code = the("NorthBox")["password"]
        ball = the("BallBall")
        pot = the("SouthBrew")
        cases = [("jigsaw code", spaced(the("WestBox")["password"]))]
        cases += [(f"crystal {k}", f"Crystal {k} showed {str(code)[k - 1]}.") for k in (1, 2, 3)]
        cases += [(f"shape {k}", ", ".join(ball[f"password{k}"])) for k in (1, 2, 3)]
        colours = re.search(re.escape(spaced(the("WestLava")["password"])) + r" \(([a-z, ]+)\)", self.rows["lava"]).group(1)
        cases.append(("lava", colours))
        for hint_id, value in cases:
            with self.subTest(entry=hint_id):
                self.assertIn(hint_id, self.notes)
                self.assertIn(value, self.notes[hint_id])
        for k in (1, 2, 3):
            with self.subTest(recipe=k):
                m = re.search(rf"potion {k} = ([a-z +]+)", self.notes["recipes"])
                self.assertIsNotNone(m)
                self.assertEqual(sorted(w.strip() for w in m.group(1).split("+")), sorted(pot[f"potion{k}List"]))

    def test_the_steps_make_one_chain(self):
        seen = []
        for hint_id, h in self.hints.items():
            with self.subTest(hint=hint_id):
                self.assertNotIn(hint_id, seen, "named twice")
                self.assertEqual(len(h["tiers"]), 3)
                self.assertTrue(h["done"])
                # Done and needs are read from the store (and earlier steps) only: what the
                # player looks at never counts as progress.
                for c in h["done"]:
                    self.assertRegex(c, CONDITION)
                    self.assertFalse(c.startswith("@"), c)
                for n in h["needs"]:
                    if n in self.hints:
                        self.assertIn(n, seen, f"needs \"{n}\", which comes later in the walkthrough")
                    else:
                        self.assertRegex(n, CONDITION, f"\"{n}\" is neither an earlier step nor a condition")
                        self.assertFalse(n.startswith("@"), n)
                seen.append(hint_id)

    def test_the_targets_and_views_are_in_the_room(self):
        binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "enchanted-room")
        if not os.path.exists(binary):
            self.skipTest("no game binary to read the room from")
        r = subprocess.run([binary, "--headless", "--script", "-"], input="frames 2\ndump -\n", capture_output=True,
                           text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        dump = json.loads(r.stdout.strip().splitlines()[-1])
        objects = {o["path"]: o for o in dump["objects"]}
        views = {o["name"] for o in dump["objects"] if any(b["type"] == "Room" for b in o["behaviours"])}
        doors = steps_file()["doors"]
        for view, door in doors.items():
            with self.subTest(door=view):
                self.assertIn(view, views)
                self.assertIn(door, objects)
        for hint_id, h in self.hints.items():
            with self.subTest(hint=hint_id):
                self.assertIn(h["wall"], views)
                self.assertIn(h["target"], objects)
                self.assertTrue(h["target"].startswith(f"Canvas/room/content/{h['wall']}/"),
                                f"{h['target']} is not on the {h['wall']} view")
        for entry in steps_file()["notebook"]:
            for c in entry["seen"]:
                with self.subTest(entry=entry["id"], seen=c):
                    self.assertRegex(c, CONDITION)
                    key = CONDITION.match(c).group(1)
                    if key.startswith("@alpha:"):
                        self.assertIn(key[len("@alpha:"):], objects)
                    elif key == "@view":
                        self.assertIn(CONDITION.match(c).group(3), views)
                    elif key == "@zoom":
                        self.assertIn(CONDITION.match(c).group(3), objects)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
