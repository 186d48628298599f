#!/usr/bin/env python3
"""The program's command line and the headless driver, from outside: options, exit statuses,
interactive use, restarts, and bad input (a broken scene, a damaged save file)."""
import json, os, shutil, sqlite3, subprocess, sys, tempfile, unittest

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(args, script=None, cwd=ROOT):
    return subprocess.run([BIN, *args], input=script, capture_output=True, text=True, timeout=120, cwd=cwd)


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="er-cli-")
        self.store = os.path.join(self.tmp, "save.db")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def headless(self, script, *extra):
        return run(["--headless", "--store", self.store, "--script", "-", *extra], script)

    def test_help_and_usage(self):
        r = run(["--help"])
        self.assertEqual(r.returncode, 0)
        for option in ("--headless", "--store", "--script", "--dump", "--window", "--fullscreen", "--screenshot"):
            self.assertIn(option, r.stdout)
        r = run(["--frobnicate"])
        self.assertEqual(r.returncode, 2)
        self.assertIn("usage:", r.stderr)
        self.assertIn("--frobnicate", r.stderr)

    def test_exit_statuses_and_line_numbers(self):
        r = self.headless("frames 1\nexpect store.music == 0\nexpect store.sound == 1\n")
        self.assertEqual(r.returncode, 1)
        self.assertIn("line 2: expect failed", r.stderr)
        self.assertNotIn("line 3", r.stderr)
        self.assertEqual(self.headless("frames 1\nfly away\n").returncode, 2)
        self.assertEqual(self.headless("tap #no such thing\n").returncode, 2)

    def test_conversation_and_restart_keep_the_store(self):
        r = self.headless("wait 6.5\ndump -\nrestart\nframes 1\ndump -\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        first, second = [json.loads(l) for l in r.stdout.splitlines() if l.startswith("{")]
        self.assertEqual(first["store"]["startvideo"], 1)
        # A new launch: time starts again, the intro is not replayed, the start screen shows at once.
        self.assertLess(second["time"], 1)
        self.assertFalse(second["video"]["playing"])
        start = [o for o in second["objects"] if o["path"] == "Canvas/start"][0]
        self.assertTrue(start["active"])

    def test_broken_scene_stops_the_game_naming_the_file(self):
        assets = os.path.join(self.tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets, ignore=shutil.ignore_patterns("*.ogg", "*.webm"))
        with open(os.path.join(assets, "scenes", "top.json"), "w") as f:
            f.write('{"name": "top", "behaviours": [{"type": "Room", "fields": {"muzic": "x"}}]}')
        r = run(["--headless", "--store", self.store, "--assets", assets], "")
        self.assertEqual(r.returncode, 3)
        self.assertIn("assets/scenes/top.json", r.stderr)
        self.assertIn("Canvas/room/content/top", r.stderr)
        self.assertIn("muzic", r.stderr)

    def test_scene_numbers_and_fields_of_the_wrong_type_are_refused(self):
        assets = os.path.join(self.tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets, ignore=shutil.ignore_patterns("*.ogg", "*.webm"))
        with open(os.path.join(assets, "scenes", "top.json")) as f:
            top = f.read()
        put = lambda key: top.replace('"name": "top",', '"name": "top", ' + key + ",", 1)
        cases = [
            ("a number too large for a double", top.replace("[340, -5000]", "[340, -1e400]"), "field 'position'"),
            ("one in a behaviour field", top.replace('"ceiling" }', '1e999 }', 1),
             "Room field 'music'"),
            ("a layout spacing that is no number", put('"layout": {"spacing": "wide"}'), "field 'layout.spacing'"),
            ("a layout axis that is a number", put('"layout": {"axis": 5}'), "field 'layout.axis'"),
            ("a layout origin that is a string", put('"layout": {"origin": "left"}'), "field 'layout.origin'"),
            ("a scroll axis that is a number", put('"scroll": {"content": "Canvas", "axis": 5}'), "field 'scroll.axis'"),
        ]
        for what, text, field in cases:
            with self.subTest(what):
                with open(os.path.join(assets, "scenes", "top.json"), "w") as f:
                    f.write(text)
                r = run(["--headless", "--store", self.store, "--assets", assets], "")
                self.assertEqual(r.returncode, 3, r.stderr)
                self.assertIn("assets/scenes/top.json: object Canvas/room/content/top: " + field, r.stderr)

    def test_damaged_save_file_is_moved_aside_and_reported(self):
        with open(self.store, "w") as f:
            f.write("this is not a database\n")
        r = self.headless("frames 1\nexpect log contains \"moved aside\"\nexpect store.music == 1\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        aside = [n for n in os.listdir(self.tmp) if n.startswith("save.db.damaged-")]
        self.assertEqual(len(aside), 1, os.listdir(self.tmp))
        with open(os.path.join(self.tmp, aside[0])) as f:
            self.assertEqual(f.read(), "this is not a database\n")
        self.assertEqual(r.stderr.count("moved aside"), 1)
        # The fresh save is ours and holds what the frame wrote.
        db = sqlite3.connect(self.store)
        self.assertEqual(db.execute("select value from kv where key='music'").fetchone()[0], 1)
        db.close()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
