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

    def test_options_missing_their_values_or_given_wrong_ones_are_named(self):
        cases = [
            (["--store"], "--store needs a file"),
            (["--headless", "--script"], "--script needs a file or -"),
            (["--headless", "--dump"], "--dump needs a file"),
            (["--screenshot"], "--screenshot needs a file"),
            (["--font"], "--font needs a file"),
            (["--replay"], "--replay needs a file"),
            (["--assets"], "--assets needs a folder"),
            (["--after"], "--after needs seconds"),
            (["--window", "wide"], "--window needs WIDTHxHEIGHT"),
            (["--window", "0x10"], "--window needs WIDTHxHEIGHT"),
            (["--headless", "stray"], "unknown option stray"),
            (["--fast"], "--fast needs --replay or --screenshot"),
            (["--headless", "--fast"], "--screenshot, --replay, --fast and --fullscreen need the window"),
            (["--script", "-"], "--script and --dump belong to --headless"),
        ]
        for args, message in cases:
            with self.subTest(" ".join(args)):
                r = run(args, "")
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn("enchanted-room: " + message, r.stderr)
                self.assertIn("usage:", r.stderr)
        # The last of a repeated option holds, as it always has.
        r = run(["--headless", "--store", os.path.join(self.tmp, "a.db"), "--store", self.store, "--script", "-"],
                "frames 1\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.exists(self.store))
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "a.db")))
        r = run(["--version"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, r"^enchanted-room [0-9]+\.[0-9]+\.[0-9]+\n$")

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
            ("one in a behaviour field", top.replace('"music": "ceiling"', '"music": 1e999', 1),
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

    def test_a_restart_that_cannot_start_ends_the_run_with_status_3(self):
        assets = os.path.join(self.tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets, ignore=shutil.ignore_patterns("*.ogg", "*.webm"))
        dump = os.path.join(self.tmp, "end.json")
        p = subprocess.Popen([BIN, "--headless", "--store", self.store, "--assets", assets, "--script", "-",
                              "--dump", dump], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, cwd=ROOT)
        p.stdin.write("frames 1\ndump -\n")
        p.stdin.flush()
        self.assertTrue(p.stdout.readline().startswith("{"))
        # The scene breaks while the game runs; the next launch cannot build it.
        with open(os.path.join(assets, "scenes", "top.json"), "w") as f:
            f.write('{"name": "top", "size": [1, 2,]}')
        out, err = p.communicate("restart\nframes 1\ndump -\nexpect store.music == 1\n", timeout=60)
        self.assertEqual(p.returncode, 3, err)
        self.assertIn("the game cannot start", err)
        self.assertIn("assets/scenes/top.json", err)
        self.assertIn("line 3: restart", err)
        self.assertEqual(out, "")

    def test_bytes_that_are_not_utf8_in_the_store_and_the_log_are_replaced_in_the_dump(self):
        self.assertEqual(self.headless("frames 1\n").returncode, 0)
        db = sqlite3.connect(self.store)
        db.execute("insert into kv values ('bag', cast(x'62756c62ff' as text))")
        db.execute("insert into kv values (cast(x'fe6b6579' as text), x'00')")  # skipped, and logged by its key
        db.commit()
        db.close()
        dump = os.path.join(self.tmp, "end.json")
        # The log's echo on standard error passes the bytes on as they are.
        r = subprocess.run([BIN, "--headless", "--store", self.store, "--script", "-", "--dump", dump],
                           input='frames 1\ndump -\nexpect store.bag exists\nexpect store.bag == "x"\n'
                                 'expect log contains "skipped"\n',
                           capture_output=True, text=True, errors="replace", timeout=120, cwd=ROOT)
        self.assertEqual(r.returncode, 1, r.stderr)  # only the == "x" fails
        self.assertIn("line 4: expect failed", r.stderr)
        self.assertIn("\ufffd", r.stderr)
        lines = [json.loads(l) for l in r.stdout.splitlines()]
        self.assertEqual(lines[0]["store"]["bag"], "bulb\ufffd")
        self.assertTrue(any("\ufffdkey" in line["text"] for line in lines[0]["log"]), lines[0]["log"])
        with open(dump, encoding="utf-8") as f:
            self.assertEqual(json.load(f)["store"]["bag"], "bulb\ufffd")

    def test_script_errors_exit_2_with_the_line(self):
        enter = "frames 1\nwait 6.5\ntap Canvas/start/content/enter\nwait 3\n"
        cases = [
            ("an unclosed bracket in an expect path", "frames 1\nexpect audio.sfx.played[0 exists\n", "line 2: expect"),
            ("an unclosed bracket on a store key", "frames 1\nexpect store.bag[1 missing\n", "line 2: expect"),
            ("an unclosed object(", "frames 1\nexpect object(Canvas/start.active == true\n", "line 2: expect"),
            ("a wait of a day and more", "wait 86400.1\n", "line 1: wait"),
            ("a wait that would run for ever", "wait 1e15\n", "line 1: wait"),
            ("a wait too large to count", "wait 1e300\n", "line 1: wait"),
            ("frames too many to count", "frames 1e19\n", "line 1: frames"),
            ("frames beyond a day", "frames 5184001\n", "line 1: frames"),
            ("a drag beyond a day", "drag 0 0 10 10 1e9\n", "line 1: drag"),
            ("a drag off the canvas", "drag 0 0 1200 0 1\n", "line 1: drag"),
            ("a tap on a wall not shown", enter + "tap Canvas/room/content/east/wall\n", "line 5: tap"),
            ("a tap on an object switched off", "frames 1\ntap Canvas/end\n", "line 2: tap"),
            ("a tapxy off the canvas", "frames 1\ntapxy 1171 0\n", "line 2: tapxy"),
            ("a press below the canvas", "frames 1\npress 0 -541\n", "line 2: press"),
        ]
        for what, script, where in cases:
            with self.subTest(what):
                r = self.headless(script)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(where, r.stderr)
        for after in ("1e15", "inf", "nan", "-1", "5s"):
            with self.subTest("--after " + after):
                r = run(["--headless", "--after", after, "--script", "-"], "")
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn("--after", r.stderr)
        # A finger still reaches the very edges.
        r = self.headless("frames 1\ntapxy 1170 -540\npress -1170 540\nrelease -1170 540\nframes 0\n")
        self.assertEqual(r.returncode, 0, r.stderr)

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
