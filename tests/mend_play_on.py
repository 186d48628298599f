#!/usr/bin/env python3
"""An edited save must never leave the room unfinishable. For every saved item, the save is taken as
tests/scripts/whole_room.play leaves it right after the section in which that item first changes (so
that whatever its story ties to it has happened), the item's value is replaced by one it can never
reach, and the game is launched on that save and plays the rest of the room to the ending. The item
starts again from a state that agrees with the rest of the save, or the rest is brought back to agree
with it, so the remaining taps still finish the game."""
import concurrent.futures, json, os, re, subprocess, sys, tempfile, unittest

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "tests", "scripts", "whole_room.play")
SEED = os.path.join(os.path.dirname(BIN), "er_seed_store")
SECTION = re.compile(r"^# --- (\S+)")
ENTER = ["wait 0.5", "tap Canvas/start/content/enter", "wait 3",
         "expect object(Canvas/room/content/north).localPosition == [340, 0, 0]"]
UNREACHABLE = 2147483647


def sections(lines):
    """The script cut at its section marks: the lines before the first mark, then each section."""
    parts, current = [], []
    for line in lines:
        if SECTION.match(line):
            parts.append(current)
            current = []
        current.append(line)
    parts.append(current)
    return parts


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=600, cwd=ROOT, **kw)


class MendedItemsPlayOn(unittest.TestCase):
    def test_every_item_mended_after_its_story_still_finishes_the_room(self):
        with open(SCRIPT) as f:
            parts = sections(f.read().splitlines())
        self.assertGreater(len(parts), 10, "the whole-room script lost its section marks")
        with tempfile.TemporaryDirectory(prefix="er-mend-") as tmp:
            # The store and the saved items at the start of every section, and at the end.
            dumps, play = [], []
            for k, part in enumerate(parts):
                if k > 0:
                    dumps.append(os.path.join(tmp, f"before-{k}.json"))
                    play.append("dump " + dumps[-1])
                play += part
            dumps.append(os.path.join(tmp, "end.json"))
            play.append("dump " + dumps[-1])
            whole = os.path.join(tmp, "whole.play")
            with open(whole, "w") as f:
                f.write("\n".join(play) + "\n")
            done = run([BIN, "--headless", "--script", whole])
            self.assertEqual(done.returncode, 0, done.stdout[-2000:] + done.stderr[-2000:])
            stores = []
            for path in dumps:
                with open(path) as f:
                    stores.append(json.load(f)["store"])
            with open(dumps[0]) as f:
                objects = json.load(f)["objects"]
            keys = sorted({b["fields"]["storeKey"] for o in objects for b in o["behaviours"]
                           if b["fields"].get("storeKey")})
            self.assertGreater(len(keys), 40)

            # Each item at the boundary after the section in which it first changes; those the
            # walkthrough never changes all together, after the intro.
            cases, unchanged = [], []
            for key in keys:
                first = next((k for k in range(1, len(stores)) if stores[k].get(key) != stores[k - 1].get(key)), None)
                if first is None:
                    unchanged.append(key)
                else:
                    cases.append(((key,), first))
            if unchanged:
                cases.append((tuple(unchanged), 1))

            def play_on(case):
                mended, k = case
                key = mended[0] if len(mended) == 1 else f"{len(mended)} items never changed ({mended[0]} ...)"
                work = os.path.join(tmp, f"case-{len(os.listdir(tmp))}-{abs(hash(mended))}")
                os.makedirs(work)
                store = dict(stores[k])
                store.update({m: UNREACHABLE for m in mended})
                seeded = run([SEED, os.path.join(work, "save.db"), json.dumps(store)])
                if seeded.returncode != 0:
                    return key, k, "could not seed: " + seeded.stderr
                rest = [line for part in parts[k + 1:] for line in part]
                script = os.path.join(work, "rest.play")
                with open(script, "w") as f:
                    f.write("\n".join(ENTER + rest) + "\n")
                r = run([BIN, "--headless", "--store", os.path.join(work, "save.db"), "--script", script])
                if r.returncode != 0:
                    return key, k, (r.stdout[-800:] + r.stderr[-800:]).strip()
                return key, k, None

            with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, min(6, (os.cpu_count() or 2) // 2))) as pool:
                results = list(pool.map(play_on, cases))
            names = [SECTION.match(p[0]).group(1) for p in parts[1:]]
            failures = [f"{key} mended after section {names[k - 1]}:\n{why}" for key, k, why in results if why]
            self.assertEqual(failures, [], "\n\n".join(failures))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
