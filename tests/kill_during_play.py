#!/usr/bin/env python3
"""The game killed at every moment it changes its save: the finishing script runs through the real
binary on a store file and is stopped with SIGKILL just before each change the game makes to the
save's folder (each write, sync, truncation, new file and deletion: inside the store's transactions,
its merges of the -wal and its close), one run per moment. After each kill:
- SQLite's quick_check passes on what was left (read from a copy, so the game meets the files as the
  kill left them);
- the keys and values in it are those of the store at the end of some whole frame of a reference run
  (or nothing at all, before the first frame);
- a relaunch on the left files resumes from exactly those values, sets nothing aside, logs no error,
  and plays on to the ending.

The kills come from a small preloaded library (tests/tools/kill_shim.cpp) that counts those changes;
the game runs on simulated time, so every run makes the same changes in the same order."""
import json, os, shutil, sqlite3, subprocess, sys, tempfile, unittest
from concurrent.futures import ThreadPoolExecutor

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
SHIM = os.path.join(os.path.dirname(BIN), "liber_kill_shim.so")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "tests", "scripts", "finish_game.play")
WALL = "Canvas/room/content/north/wall"
DIALS = [f"{WALL}/finalbox/dial{i}/window" for i in (1, 2, 3)]
CODE = (4, 1, 3)
DIGITS = 6  # a dial rolls through 0 to 5
# The sanitizer build must accept a library loaded before its runtime.
ENV = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")


def script_commands():
    """The finishing script's commands, without comments and expectations."""
    commands = []
    with open(SCRIPT) as f:
        for raw in f:
            line = raw.strip()
            if line and not line.startswith("#") and not line.startswith("expect"):
                commands.append(line)
    return commands


class Conversation:
    """The game driven one command at a time through --script -."""

    def __init__(self, folder):
        self.p = subprocess.Popen([BIN, "--headless", "--store", os.path.join(folder, "save.db"), "--script", "-"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  bufsize=1, cwd=ROOT)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def dump(self):
        self.send("dump -")
        return json.loads(self.p.stdout.readline())

    def close(self):
        self.p.communicate(timeout=60)


def frame_stores(folder):
    """The store at the end of every frame of the finishing script, each as canonical JSON.

    A dump costs more than a frame, so a first run dumps every quarter second and at every tap, and a
    second one, on a fresh store, dumps every frame of just the stretches in which the store changed."""
    stretches = []  # each a list of one-frame commands
    for line in script_commands():
        command, _, rest = line.partition(" ")
        if command in ("wait", "frames"):
            # The driver's own rounding: one frame per 1/60 s.
            n = round(float(rest) * 60) if command == "wait" else round(float(rest))
            stretches += [["frames 1"] * min(15, n - i) for i in range(0, n, 15)]
        elif command == "tap":
            stretches.append([line])  # resolved to a press and a release in the first run
        else:
            raise AssertionError("the finishing script has a command this test does not know: " + line)

    stores = {json.dumps({}, sort_keys=True)}  # killed before the first frame ends
    first = Conversation(os.path.join(folder, "first"))
    before = first.dump()["store"]
    changed = []
    for stretch in stretches:
        if stretch[0].startswith("tap "):
            # A tap is a press in one frame and a release in the next, at the target's centre.
            target = next(o for o in first.dump()["objects"] if o["path"] == stretch[0][4:])
            left, bottom, right, top = target["worldRect"]
            at = f"{(left + right) / 2} {(bottom + top) / 2}"
            stretch[:] = [f"press {at}", f"release {at}"]
        for step in stretch:
            first.send(step)
        after = first.dump()["store"]
        stores.add(json.dumps(after, sort_keys=True))
        changed.append(after != before)
        before = after
    first.close()

    second = Conversation(os.path.join(folder, "second"))
    for stretch, change in zip(stretches, changed):
        for step in stretch:
            second.send(step)
            if change:
                stores.add(json.dumps(second.dump()["store"], sort_keys=True))
    second.close()
    return stores


def left_content(folder, scratch):
    """quick_check's verdict and the key-value content of what a kill left, read from a copy."""
    os.makedirs(scratch)
    for name in os.listdir(folder):
        shutil.copy(os.path.join(folder, name), scratch)
    path = os.path.join(scratch, "save.db")
    if not os.path.exists(path):
        return ["ok"], {}
    db = sqlite3.connect(path)
    try:
        check = [row[0] for row in db.execute("PRAGMA quick_check")]
        has_kv = db.execute("SELECT count(*) FROM sqlite_schema WHERE name = 'kv'").fetchone()[0] == 1
        content = dict(db.execute("SELECT key, value FROM kv")) if has_kv else {}
    finally:
        db.close()
    return check, content


def key(path):
    """The store key of the item at `path`: its names below "content", joined by "|"."""
    return path.replace("Canvas/room/content/", "").replace("/", "|")


def play_on(store):
    """A script that goes on from a launch on `store` to the ending, the way the finishing script goes."""
    if store.get("end") == 1:
        return ["wait 1"]  # a finished game launches into its ending
    s = ["wait 6.5", "tap Canvas/start/content/enter", "wait 3"]
    if store.get(key(f"{WALL}/lamp"), 0) == 0:
        s += [f"tap {WALL}/lamp", "wait 0.5"]
    if store.get("west|wall|lamp", 0) == 0:
        s += ["tap Canvas/DirControl/left", "wait 0.7", "tap Canvas/panel/Scroll View/bag/bulb",
              "tap Canvas/room/content/west/wall/lamp", "wait 0.5", "tap Canvas/DirControl/right", "wait 0.7"]
    s += [f"tap {WALL}/switch", "wait 0.5"]  # the light is never saved
    if store.get("north|wall|desk|holder", 0) == 0:
        s += ["tap Canvas/panel/Scroll View/bag/orvanebook", f"tap {WALL}/desk/holder", "wait 0.5"]
    # The book's page is never saved either: it opens at its first page.
    s += [f"tap {WALL}/desk/holder", "wait 0.7", "tap Canvas/room/content/book/next", "wait 0.3",
          "tap Canvas/room/content/book/next", "wait 0.7", "tap Canvas/DirControl/down", "wait 0.7",
          f"tap {WALL}/finalbox", "frames 2"]
    rolls = [(digit - store.get(key(dial), 0)) % DIGITS
             for dial, digit in zip(DIALS, CODE)]
    if not any(rolls):
        rolls[2] = DIGITS  # the box judges after a roll: give it one, all the way round
    for dial, n in zip(DIALS, rolls):
        s += [f"tap {dial}", "wait 0.5"] * n
    return s + ["wait 4.5"]


def relaunch(folder, content):
    """Launches on what a kill left and plays on; returns the problems found."""
    lines = ["dump -"] + play_on(content) + ["dump -"]
    p = subprocess.run([BIN, "--headless", "--store", os.path.join(folder, "save.db"), "--script", "-"],
                       input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=120, cwd=ROOT)
    if p.returncode != 0:
        return [f"the relaunch exited with {p.returncode}: {p.stderr[-800:]}"]
    first, last = (json.loads(line) for line in p.stdout.splitlines())
    problems = []
    resumed = {k: v for k, v in content.items() if first["store"].get(k) != v}
    if resumed:
        problems.append(f"the relaunch did not resume from the saved values: {sorted(resumed)}")
    errors = [line["text"] for line in last["log"] if line["level"] == "error"]
    if errors:
        problems.append(f"the relaunch logged errors: {errors}")
    aside = [name for name in os.listdir(folder) if ".damaged-" in name]
    if aside:
        problems.append(f"the relaunch set files aside: {aside}")
    ending = next(o for o in last["objects"] if o["path"] == "Canvas/end")
    if last["store"].get("end") != 1 or not ending["active"]:
        problems.append("the relaunch did not reach the ending")
    return problems


class KillDuringPlay(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.path.exists(SHIM), "the kill library is not built: " + SHIM)
        self.tmp = os.path.realpath(tempfile.mkdtemp(prefix="er-kill-"))

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run_until(self, folder, kill_at, count_file=None):
        env = dict(ENV, LD_PRELOAD=SHIM, ER_KILL_DIR=folder, ER_KILL_AT=str(kill_at))
        if count_file:
            env["ER_KILL_COUNT"] = count_file
        return subprocess.run([BIN, "--headless", "--store", os.path.join(folder, "save.db"), "--script", SCRIPT],
                              env=env, capture_output=True, text=True, timeout=120, cwd=ROOT)

    def test_a_kill_at_any_change_leaves_a_whole_frame_that_plays_on_to_the_ending(self):
        for run in ("first", "second"):
            os.makedirs(os.path.join(self.tmp, "reference", run))
        stores = frame_stores(os.path.join(self.tmp, "reference"))

        counted = os.path.join(self.tmp, "counted")
        os.makedirs(counted)
        count_file = os.path.join(self.tmp, "count")
        whole = self.run_until(counted, 0, count_file)
        self.assertEqual(whole.returncode, 0, whole.stderr[-800:])
        with open(count_file) as f:
            changes = int(f.read())
        self.assertGreater(changes, 20)  # the game saves as it goes, not only at its end

        def one(kill_at):
            folder = os.path.join(self.tmp, f"kill-{kill_at}")
            os.makedirs(folder)
            killed = self.run_until(folder, kill_at)
            if killed.returncode != -9:
                return [f"the game was not killed (exit {killed.returncode}): {killed.stderr[-800:]}"]
            check, content = left_content(folder, os.path.join(self.tmp, f"copy-{kill_at}"))
            problems = []
            if check != ["ok"]:
                problems.append(f"quick_check: {check}")
            if json.dumps(content, sort_keys=True) not in stores:
                problems.append(f"the file holds the store of no whole frame: {content}")
            return problems + relaunch(folder, content)

        moments = range(1, changes + 1)
        with ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(one, moments))
        failures = [f"killed before change {n} of {changes}: {p}" for n, ps in zip(moments, results) for p in ps]
        self.assertEqual(failures, [], "\n".join(failures[:10]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
