#!/usr/bin/env python3
"""The whole room again, but the game quits and launches anew between every two sections of
tests/scripts/whole_room.play (each section starts and ends on the north wall): whatever a section
leaves behind must come back from the save file alone, and the run must still reach the ending."""
import os, re, subprocess, sys, tempfile, unittest

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "tests", "scripts", "whole_room.play")
SECTION = re.compile(r"^# --- (\S+)")
ON_NORTH = ["expect object(Canvas/room/content/north).localPosition == [340, 0, 0]",
            "expect object(Canvas/room/content/north/wall).localScale == [1, 1, 1]"]
RELAUNCH = ON_NORTH + ["restart", "wait 0.5", "tap Canvas/start/content/enter", "wait 3",
            "expect object(Canvas/room/content/north).localPosition == [340, 0, 0]"]


def with_restarts(lines):
    """The script with a relaunch and the way back into the room before every section but the first
    (each section must have left the player on the north wall, out of any close-up); also the names of
    the sections, in order."""
    out, names = [], []
    for line in lines:
        m = SECTION.match(line)
        if m:
            if names:
                out += RELAUNCH
            names.append(m.group(1))
        out.append(line)
    return out, names


class WholeRoomWithRestarts(unittest.TestCase):
    def test_every_section_survives_a_relaunch(self):
        with open(SCRIPT) as f:
            lines = f.read().splitlines()
        script, names = with_restarts(lines)
        self.assertGreater(len(names), 10, "the whole-room script lost its section marks")
        self.assertEqual(len(names), len(set(names)), names)
        with tempfile.TemporaryDirectory(prefix="er-restart-") as tmp:
            path = os.path.join(tmp, "whole_room_restart.play")
            with open(path, "w") as f:
                f.write("\n".join(script) + "\n")
            run = subprocess.run([BIN, "--headless", "--store", os.path.join(tmp, "save.db"), "--script", path],
                                 capture_output=True, text=True, timeout=600, cwd=ROOT)
        # A failure names the line of the generated script; map it back to its section.
        detail = run.stdout[-3000:] + run.stderr[-3000:]
        m = re.search(r"line (\d+)", detail)
        if m and run.returncode != 0:
            n, section = int(m.group(1)), "?"
            for line in script[:n]:
                if SECTION.match(line):
                    section = SECTION.match(line).group(1)
            detail += f"\n(in section {section}: {script[n - 1] if n <= len(script) else ''})"
        self.assertEqual(run.returncode, 0, detail)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
