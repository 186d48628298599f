#!/usr/bin/env python3
"""The whole game played in the real window with the mouse: the taps of the finishing driver script,
replayed as mouse clicks through SDL's event queue (offscreen video driver), reach the ending's last
frame, and the window shows what the headless driver shows at that moment."""
import json, os, shutil, sqlite3, subprocess, sys, tempfile, unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import front_window as fw  # noqa: E402  (the PNG reader and the window launcher)

BIN = fw.BIN
ROOT = fw.ROOT
SCRIPT = os.path.join(ROOT, "tests", "scripts", "finish_game.play")


def taps_of_the_finishing_script():
    """Runs the script headless up to the ending's last frame; returns each tap as (time, x, y)."""
    lines = []
    with open(SCRIPT) as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#") or line.startswith("expect"):
                continue
            lines.append(line)
            if line == "tap Canvas/end/frame4" and lines.count(line) == 2:
                break
    p = subprocess.Popen([BIN, "--headless", "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, bufsize=1, cwd=ROOT)
    taps = []
    for line in lines:
        if line.startswith("tap "):
            p.stdin.write("dump -\n")
            p.stdin.flush()
            dump = json.loads(p.stdout.readline())
            target = next(o for o in dump["objects"] if o["path"] == line[4:])
            l, b, r, t = target["worldRect"]
            taps.append((dump["time"], (l + r) / 2, (b + t) / 2))
        p.stdin.write(line + "\n")
        p.stdin.flush()
    p.stdin.write("dump -\n")
    p.stdin.flush()
    end = json.loads(p.stdout.readline())["time"]
    p.communicate(timeout=60)
    return taps, end


class FinishInTheWindow(unittest.TestCase):
    def test_the_mouse_plays_the_game_to_its_end(self):
        taps, end = taps_of_the_finishing_script()
        tmp = tempfile.mkdtemp(prefix="er-finish-")
        try:
            replay = "".join(f"at {t:.4f} tapxy {x:.1f} {y:.1f}\n" for t, x, y in taps)
            # Half the default size: a quarter of the pixels to draw, the same game (compared by cells).
            launch = fw.Launch(tmp, "window", replay=replay, after=end + 1.0, fast=True, size="585x270").run()
            self.assertEqual(launch.status, 0, launch.stderr[-2000:])
            db = sqlite3.connect(os.path.join(launch.dir, "save.db"))
            stored = dict(db.execute("select key, value from kv"))
            db.close()
            self.assertEqual(stored.get("end"), 1)
            self.assertEqual(stored.get("north|wall|finalbox|dial1|window"), 4)
            # The frame drawn is the ending's last one, as the driver renders it.
            headless = fw.read_png(os.path.join(ROOT, "docs", "screenshots", "ending_frame5.png"))
            shown = launch.image()
            for a, b in zip(fw.cells(shown), fw.cells(headless)):
                self.assertLess(max(abs(a[i] - b[i]) for i in range(3)), 24, (a, b))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
