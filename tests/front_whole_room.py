#!/usr/bin/env python3
"""The whole room played in the real window with the mouse: every tap of tests/scripts/whole_room.play,
resolved to scene coordinates by a headless run of the same script, is replayed as a mouse click
through SDL's event queue (offscreen video driver, disk audio). The window reaches the ending's last
frame with all three badges, and shows there what the headless driver shows at that moment.

The window steps its frames one after another without waiting for real time (--fast). With
ER_PACE=real it keeps game time to the pace of real time, as for a person watching, and takes as long
as the game: about four minutes."""
import json, os, shutil, sqlite3, subprocess, sys, tempfile, time, unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import front_window as fw  # noqa: E402  (the PNG reader and the window launcher)

BIN = fw.BIN
ROOT = fw.ROOT
SCRIPT = os.path.join(ROOT, "tests", "scripts", "whole_room.play")
LAST = "tap Canvas/end/frame5/playagain"  # the replay stops on the ending's last frame, before this
REAL_TIME = os.environ.get("ER_PACE") == "real"


def taps_of_the_whole_room(shot):
    """Runs the script headless up to the ending's last frame, one command at a time; returns each
    tap as (time, x, y) and the game time it ends at, and renders the frame shown then into shot."""
    lines = []
    with open(SCRIPT) as f:
        for raw in f:
            line = raw.strip()
            if line == LAST:
                break
            if line and not line.startswith("#") and not line.startswith("expect"):
                lines.append(line)
    p = subprocess.Popen([BIN, "--headless", "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, bufsize=1, cwd=ROOT)

    def dump():
        p.stdin.write("dump -\n")
        p.stdin.flush()
        return json.loads(p.stdout.readline())

    taps = []
    for line in lines:
        if line.startswith("tap "):
            assert line[4:].startswith("Canvas/"), f"a tap the window replay cannot resolve: {line}"
            d = dump()
            target = next(o for o in d["objects"] if o["path"] == line[4:])
            l, b, r, t = target["worldRect"]
            taps.append((d["time"], (l + r) / 2, (b + t) / 2))
        else:
            assert line.split()[0] in ("wait", "frames"), f"a command the window replay cannot play: {line}"
        p.stdin.write(line + "\n")
        p.stdin.flush()
    end = dump()["time"]
    p.stdin.write(f"wait 1\nscreenshot {shot}\n")
    p.communicate(timeout=120)
    assert p.returncode == 0, p.stderr
    return taps, end


class WholeRoomInTheWindow(unittest.TestCase):
    def test_the_mouse_plays_the_whole_room_to_its_end(self):
        tmp = tempfile.mkdtemp(prefix="er-whole-room-")
        try:
            headless_shot = os.path.join(tmp, "headless.png")
            taps, end = taps_of_the_whole_room(headless_shot)
            replay = "".join(f"at {t:.4f} tapxy {x:.1f} {y:.1f}\n" for t, x, y in taps)
            began = time.monotonic()
            # Without waiting, the software renderer's pixels are the cost: a quarter of them, in a
            # window of half the default size, play the same game (the screens compare by cells).
            launch = fw.Launch(tmp, "window", replay=replay, after=end + 1.0, fast=not REAL_TIME,
                               size=None if REAL_TIME else "585x270").run(
                timeout=end + 240)
            took = time.monotonic() - began
            self.assertEqual(launch.status, 0, launch.stderr[-2000:])
            if REAL_TIME:
                # Game time never runs ahead of real time for a person watching.
                self.assertGreaterEqual(took, end + 1.0 - 0.5)
            db = sqlite3.connect(os.path.join(launch.dir, "save.db"))
            stored = dict(db.execute("select key, value from kv"))
            db.close()
            self.assertEqual(stored.get("end"), 1)
            for badge in ("badge1", "badge2", "badge3"):
                self.assertEqual(stored.get(badge), 1, badge)
            self.assertEqual(stored.get("book|spellbook|reveal"), 1)
            # The frame drawn is the ending's last one with every badge, as the driver renders it.
            headless = fw.read_png(headless_shot)
            shown = launch.image()
            for a, b in zip(fw.cells(shown), fw.cells(headless)):
                self.assertLess(max(abs(a[i] - b[i]) for i in range(3)), 24, (a, b))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
