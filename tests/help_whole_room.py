#!/usr/bin/env python3
"""The help beside the room, checked along tests/scripts/whole_room.play, played in conversation with
the headless game (`--script -`):

- after every tap the hint is for a step that is open (not done, its needs met), never for one
  already done, and on the wall in view whenever an open step lies there; every step opens at some
  point, stays done once done, and is done when the final box opens;
- at the start of every section the hint card is read tier by tier (tier 2 opens 30 s after tier 1,
  tier 3 60 s after tier 2, never sooner), tier 2's outline lies on its object or on the way there
  (followed, move by move, until it lies on the object), the notebook is opened and closed, and
  the store's puzzle keys never change;
- the notebook notes each clue at the moment it is first seen and not before, keeps it through a
  relaunch (every section starts with one), and play again clears it and the hints, keeping the
  settings; the ending counts the hints taken;
- holding a finger shows a ring on what every tap of the script sets going, and only on objects that
  take taps, and changes nothing in the store.

Usage: python3 tests/help_whole_room.py [BINARY]
"""
import json, os, re, subprocess, sys, tempfile, unittest

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "tests", "scripts", "whole_room.play")
STEPS = os.path.join(ROOT, "assets", "steps.json")
SECTION = re.compile(r"^# --- (\S+)")
CONDITION = re.compile(r"^(.+) (==|!=|>=|<=|>|<|has|contains) (\S+)$")
ARROWS = [f"Canvas/DirControl/{a}" for a in ("up", "down", "left", "right")]
# A point of the bag panel that takes no tap: where the test's finger rests while it holds.
HOLD_AT = (-1040, -330)


def load_steps():
    with open(STEPS, encoding="utf-8") as f:
        doc = json.load(f)
    steps = {h["id"]: h for b in doc["walkthrough"] for r in b.get("table", []) for h in r.get("hints", [])}
    return doc, steps


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


class View:
    """What a dump shows: the store, the view in sight, the open close-up, the objects."""

    def __init__(self, dump):
        self.dump = dump
        self.store = dump["store"]
        self.objects = {o["path"]: o for o in dump["objects"]}
        control = next(b["fields"] for b in self.objects["Canvas/DirControl"]["behaviours"]
                       if b["type"] == "DirControl")
        current = self.objects.get(control["currentScene"] or "")
        self.view = current["name"] if current and current["localPosition"][1] > -1000 else ""
        self.zoom = control["downScale"] or ""

    def holds(self, condition):
        key, op, value = CONDITION.match(condition).groups()
        if key == "@view" or key == "@zoom":
            have = self.view if key == "@view" else self.zoom
            return have == value if op == "==" else have != value
        if key.startswith("@alpha:"):
            o = self.objects.get(key[len("@alpha:"):])
            have = o["image"]["color"][3] if o and o["activeInHierarchy"] and o["image"] else 0.0
            return compare(have, op, float(value))
        stored = self.store.get(key)
        if number(value) is not None and op not in ("has", "contains"):
            return compare(stored if isinstance(stored, int) else 0, op, float(value))
        text = stored if isinstance(stored, str) else ""
        return {"==": text == value, "!=": text != value, "contains": value in text,
                "has": value in text.split(",")}.get(op, False)

    def puzzle_keys(self):
        return {k: v for k, v in self.store.items() if not k.startswith(("hints|", "notebook|"))}


def compare(a, op, b):
    return {"==": a == b, "!=": a != b, ">=": a >= b, "<=": a <= b, ">": a > b, "<": a < b}[op]


class Game:
    """The headless game in conversation: a command, then `dump -`, read back."""

    def __init__(self, store):
        self.proc = subprocess.Popen([BIN, "--headless", "--store", store, "--script", "-"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
        self.said = []  # every line the game printed that is not a dump: failed expects, script errors

    def run(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        self.run("dump -")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise AssertionError("the game ended: " + self.proc.stderr.read()[-2000:])
            if line.startswith("{"):
                return View(json.loads(line))
            self.said.append(line.strip())

    def close(self):
        self.proc.stdin.close()
        rest = self.proc.stdout.read()
        err = self.proc.stderr.read()
        self.proc.stdout.close()
        self.proc.stderr.close()
        self.said += [l for l in rest.splitlines() if l.strip()]
        return self.proc.wait(timeout=60), err


class HelpAlongTheWholeRoom(unittest.TestCase):
    def setUp(self):
        self.doc, self.steps = load_steps()
        self.notes = {e["id"]: e for e in self.doc["notebook"]}

    # -- the hint's choice ------------------------------------------------------------------
    def done(self, v, step, depth=0):
        return all(self.holds(v, c, depth) for c in step["done"])

    def holds(self, v, c, depth=0):
        if c in self.steps:
            return depth < 64 and self.done(v, self.steps[c], depth + 1)
        return v.holds(c)

    def is_open(self, v, step):
        return not self.done(v, step) and all(self.holds(v, n) for n in step["needs"])

    def check_hint(self, v, where):
        hint = v.dump["hint"]
        if not hint["enabled"]:
            return
        open_steps = [s for s in self.steps.values() if not s.get("badge") and self.is_open(v, s)]
        for s in open_steps:
            self.opened.add(s["id"])
        if hint["step"] is None:
            self.assertEqual(open_steps, [], f"{where}: no hint while steps are open")
            return
        step = self.steps[hint["step"]]
        self.assertFalse(self.done(v, step), f"{where}: the hint is for \"{step['id']}\", already done")
        self.assertTrue(self.is_open(v, step), f"{where}: the hint is for \"{step['id']}\", whose needs are not met")
        self.assertFalse(step.get("badge"), f"{where}: a badge's hint nobody asked for")
        if any(s["wall"] == v.view for s in open_steps):
            self.assertEqual(step["wall"], v.view, f"{where}: an open step lies on the wall in view")

    def check_done_stays_done(self, v, where):
        for sid, s in self.steps.items():
            if self.done(v, s):
                self.ever_done.add(sid)
            else:
                self.assertNotIn(sid, self.ever_done, f"{where}: \"{sid}\" was done and is not any more")

    # -- the notebook -----------------------------------------------------------------------
    def check_notebook(self, v, where):
        noted = [e["id"] for e in v.dump["notebook"]]
        self.assertEqual(sorted(noted), sorted(k[len("notebook|"):] for k in v.store if k.startswith("notebook|")))
        for e in v.dump["notebook"]:
            self.assertEqual(e["text"], self.notes[e["id"]]["text"])
        for nid, entry in self.notes.items():
            seen_now = all(v.holds(c) for c in entry["seen"])
            if nid in noted:
                self.assertTrue(seen_now or nid in self.seen, f"{where}: \"{nid}\" noted before it was shown")
            elif nid in self.pending:
                self.fail(f"{where}: \"{nid}\" was shown and is not noted")
            if seen_now:
                self.seen.add(nid)
                if nid not in noted:
                    # The clue may have come up after the notebook looked, late in the last frame.
                    self.pending.add(nid)
            if nid in noted:
                self.pending.discard(nid)

    # -- the rings --------------------------------------------------------------------------
    def hold(self, game, where):
        before = game.dump()
        game.run(f"press {HOLD_AT[0]} {HOLD_AT[1]}", "wait 0.7")
        held = game.dump()
        game.run(f"release {HOLD_AT[0]} {HOLD_AT[1]}", "frames 1")
        after = game.dump()
        self.assertEqual(before.puzzle_keys(), after.puzzle_keys(), f"{where}: a hold changed the store")
        rings = held.objects["Canvas/rings"]["behaviours"][0]["fields"]["marked"]
        shown = [o for p, o in held.objects.items() if p.startswith("Canvas/rings/ring") and o["activeInHierarchy"]]
        self.assertEqual(len(shown), len(rings), f"{where}: one ring for each object marked")
        view_path = f"Canvas/room/content/{held.view}/"
        for path in rings:
            o = held.objects[path]
            self.assertTrue(o["activeInHierarchy"] and o["image"]["clickable"], f"{where}: a ring on {path}")
            self.assertTrue(path.startswith(view_path) or path in ARROWS, f"{where}: {path} is not in view")
            self.assertTrue(self.handler(held, path) is not None, f"{where}: {path} takes no tap")
        for ring in shown:
            l, b, r, t = ring["worldRect"]
            cx, cy = (l + r) / 2, (b + t) / 2
            self.assertTrue(any(self.inside(held.objects[p]["worldRect"], cx, cy) or
                                self.inside([l, b, r, t], *self.centre(held.objects[p])) for p in rings),
                            f"{where}: a ring at ({cx}, {cy}) lies on nothing marked")
        still = [p for p, o in after.objects.items() if p.startswith("Canvas/rings/ring") and o["activeInHierarchy"]]
        self.assertEqual(still, [], f"{where}: the rings stay after the finger is lifted")
        return {self.handler(held, p) for p in rings}, [o["worldRect"] for o in shown]

    @staticmethod
    def handler(v, path):
        """The object whose buttons a tap on `path` sets going: itself or its nearest ancestor with some."""
        while path:
            o = v.objects.get(path)
            if o is not None and o["buttons"]:
                return path
            path = path.rsplit("/", 1)[0] if "/" in path else ""
        return None

    @staticmethod
    def inside(rect, x, y):
        return rect[0] <= x <= rect[2] and rect[1] <= y <= rect[3]

    @staticmethod
    def centre(o):
        l, b, r, t = o["worldRect"]
        return (l + r) / 2, (b + t) / 2

    # -- the hint card, at a section's start --------------------------------------------------
    def read_the_card(self, game, section):
        where = f"section {section}"
        v0 = game.dump()
        hint = v0.dump["hint"]
        if hint["step"] is None:
            return
        step = self.steps[hint["step"]]
        already = hint["tier"]
        game.run("tap Canvas/help/lantern", "frames 2")
        v = game.dump()
        self.assertTrue(v.objects["Canvas/hintcard"]["activeInHierarchy"], where)
        self.assertEqual(v.dump["hint"]["step"], step["id"], where)
        self.assertGreaterEqual(v.dump["hint"]["tier"], 1, where)
        self.assertTrue(v.dump["hint"]["text"].startswith(step["tiers"][0]), where)
        self.assertEqual(v.store.get("hints|" + step["id"]), max(1, already), where)
        if v.dump["hint"]["tier"] == 1:
            self.assertIsNone(v.dump["hint"]["target"], f"{where}: tier 1 outlines nothing")
            self.assertAlmostEqual(v.dump["hint"]["next"], 30.0, delta=0.2)
            self.assertIn("opens in 30 s", v.objects["Canvas/hintcard/card/note"]["text"])
            # Too soon: MORE is not even there, and a tap where it will be reads nothing.
            self.assertFalse(v.objects["Canvas/hintcard/card/more"]["activeInHierarchy"], where)
            game.run("tapxy 420 -190", "wait 29.5")
            self.assertEqual(game.dump().dump["hint"]["tier"], 1, f"{where}: tier 2 before its time")
            game.run("wait 0.6", "tap Canvas/hintcard/card/more", "frames 2")
        v = game.dump()
        self.assertGreaterEqual(v.dump["hint"]["tier"], 2, where)
        self.assertEqual(v.dump["hint"]["target"], step["target"], where)
        self.assertEqual(v.dump["hint"]["text"].split("\n")[:2], step["tiers"][:2], where)
        if v.dump["hint"]["tier"] == 2:
            game.run("wait 59", "tapxy 420 -190", "frames 2")
            v = game.dump()
            self.assertEqual(v.dump["hint"]["tier"], 2, f"{where}: tier 3 before its time")
            self.assertFalse(v.objects["Canvas/hintcard/card/more"]["activeInHierarchy"], where)
            self.assertIn("opens in 1 s", v.objects["Canvas/hintcard/card/note"]["text"])
            game.run("wait 1.1", "tap Canvas/hintcard/card/more", "frames 2")
        v = game.dump()
        self.assertEqual(v.dump["hint"]["tier"], 3, where)
        self.assertEqual(v.dump["hint"]["text"].split("\n"), step["tiers"], where)
        self.assertIsNone(v.dump["hint"]["next"], where)
        game.run("tap Canvas/hintcard/card/done", "frames 2")
        v = game.dump()
        self.assertFalse(v.objects["Canvas/hintcard"]["activeInHierarchy"], where)
        self.assertEqual(v.puzzle_keys(), v0.puzzle_keys(), f"{where}: reading the hint changed the store")
        self.assertEqual(v.store["hints|" + step["id"]], 3)
        self.hinted.add(step["id"])
        # The notebook, opened and closed: it shows what was noted and changes nothing.
        game.run("tap Canvas/help/notebook", "frames 2")
        n = game.dump()
        self.assertTrue(n.objects["Canvas/notebookcard"]["activeInHierarchy"], where)
        shown = n.objects["Canvas/notebookcard/pages/text"]["text"]
        for e in n.dump["notebook"]:
            self.assertIn(e["text"], shown, where)
        game.run("tap Canvas/notebookcard/pages/done", "frames 2")
        n = game.dump()
        self.assertFalse(n.objects["Canvas/notebookcard"]["activeInHierarchy"], where)
        self.assertEqual(n.puzzle_keys(), v0.puzzle_keys(), f"{where}: the notebook changed the store")
        self.follow_the_outline(game, step, where)

    def follow_the_outline(self, game, step, where):
        """Tier 2's outline lies on its object, or on the first move toward it: taking that move
        again and again reaches the object's view with the object outlined."""
        for _ in range(5):
            v = game.dump()
            outlined = v.dump["hint"]["outlined"]
            self.assertIsNotNone(outlined, f"{where}: tier 2 outlines nothing on the {v.view} view")
            self.assertTrue(v.objects[outlined]["activeInHierarchy"], where)
            if outlined == step["target"]:
                self.assertEqual(v.view, step["wall"], f"{where}: the object is outlined from another view")
                outline = v.objects["Canvas/help/outline"]
                self.assertTrue(outline["activeInHierarchy"], where)
                self.assertTrue(self.inside(outline["worldRect"], *self.centre(v.objects[outlined])), where)
                return
            self.assertTrue(outlined in ARROWS or outlined in self.doc["doors"].values(),
                            f"{where}: {outlined} is neither the object nor a way toward it")
            game.run(f"tap {outlined}", "wait 2")
        self.fail(f"{where}: the outline never reached {step['target']}")

    # -- the run ----------------------------------------------------------------------------
    def test_help_along_the_whole_room(self):
        self.opened, self.ever_done, self.hinted = set(), set(), set()
        self.seen, self.pending = set(), set()
        with open(SCRIPT) as f:
            lines = f.read().splitlines()
        with tempfile.TemporaryDirectory(prefix="er-help-") as tmp:
            game = Game(os.path.join(tmp, "save.db"))
            last_marked, last_rings = set(), []
            section = None
            for n, line in enumerate(lines, 1):
                m = SECTION.match(line)
                if m and section is not None:
                    section = m.group(1)
                    self.read_the_card(game, section)
                    # Back to the script's place: a relaunch, which the notebook must survive.
                    before = game.dump()
                    game.run("restart", "wait 0.5", "tap Canvas/start/content/enter", "wait 3")
                    after = game.dump()
                    self.assertEqual(after.dump["notebook"], before.dump["notebook"], f"{section}: the relaunch")
                    self.assertEqual(after.view, "north")
                    self.assertEqual(after.zoom, "")
                    last_marked, last_rings = set(), []
                    continue
                if m:
                    section = m.group(1)
                s = line.strip()
                if not s or s.startswith("#"):
                    continue
                where = f"line {n} ({s})"
                if s.startswith("tap Canvas/end/frame5/playagain"):
                    v = game.dump()
                    taken = sum(1 for k, val in v.store.items() if k.startswith("hints|") and val >= 1)
                    self.assertEqual(v.objects["Canvas/end/frame5/hints"]["text"], f"finished with {taken} hints")
                    for sid, st in self.steps.items():
                        self.assertTrue(self.done(v, st), f"\"{sid}\" is not done at the end")
                    self.assertEqual(len(self.notes), len(v.dump["notebook"]), "the notebook at the end")
                if s.startswith("tap Canvas/room/content/") or s.startswith("tap Canvas/DirControl/"):
                    # Where the script taps (whatever takes the tap there), a held finger shows a ring.
                    v = game.dump()
                    at = self.centre(v.objects[s[len("tap "):]])
                    if not any(self.inside(r, *at) for r in last_rings):
                        last_marked, last_rings = self.hold(game, where)
                    self.assertTrue(any(self.inside(r, *at) for r in last_rings),
                                    f"{where}: no ring where the script taps, at {at}")
                game.run(s)
                if s.startswith("tap") or s.startswith("wait") or s.startswith("restart"):
                    v = game.dump()
                    self.check_hint(v, where)
                    if "playagain" in s:
                        self.ever_done = set()
                    self.check_done_stays_done(v, where)
                    self.check_notebook(v, where)
            v = game.dump()
            # Play again: the room, the hints and the notebook start over; the settings stay.
            self.assertEqual(v.dump["notebook"], [])
            self.assertEqual([k for k in v.store if k.startswith(("hints|", "notebook|"))], [])
            self.assertEqual(v.store.get("music"), 0)
            # The hints switch: off hides the lantern and the hint; the choice is kept.
            game.run("wait 7", "tap Canvas/start/content/enter", "wait 3", "tap Canvas/settings", "wait 0.5",
                     "tap Canvas/settingpanel/hints", "wait 0.5")
            v = game.dump()
            self.assertEqual(v.store.get("hints"), 0)
            self.assertFalse(v.dump["hint"]["enabled"])
            self.assertIsNone(v.dump["hint"]["step"])
            self.assertFalse(v.objects["Canvas/help/lantern"]["active"])
            game.run("tap Canvas/settingpanel/close", "wait 0.5", "restart", "wait 7")
            v = game.dump()
            self.assertEqual(v.store.get("hints"), 0)
            self.assertFalse(v.objects["Canvas/help/lantern"]["active"])
            rc, err = game.close()
        self.assertEqual(game.said, [], "the script's expects and commands")
        self.assertEqual(rc, 0, err[-2000:])
        self.assertEqual(set(self.steps) - {s for s in self.steps if self.steps[s].get("badge")} - self.opened,
                         set(), "steps that never opened")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
