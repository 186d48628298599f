#!/usr/bin/env python3
"""The game's window against the floor (bench/baseline/floor.cpp: SDL_Init, the game's window and renderer
request, one grey clear, one present: the least any SDL2 game can do) and against the bare picture
baseline (bench/baseline/bare_sdl.cpp: the start screen's picture rasterised and presented), under Xvfb,
in one run, with SDL's GL renderer (Mesa's, named in SDL_RENDER_DRIVER for both programs) and its
software one.

Against the floor:
- launch to the first visible content, as an outside observer sees it: Xvfb keeps its screen in a
  memory-mapped file (-fbdir) that this script polls, and content is visible once 1 % of a grid of
  points over the window is lit. A returning launch (the intro seen, the start screen rasterised by an
  earlier launch) and a first launch (an empty data folder: the intro plays, and its black first frames
  do not count). The median of the game/floor ratios of alternating pairs (which goes first alternates);
- resident memory at rest on the first wall, 8 s after entering, against the floor at rest;
- CPU at rest on the south wall (the fire loops), whole process and main thread, and the floor's;
- resident memory resting on the first wall after each of several whole games played in one window
  process (tests/scripts/whole_room.play's taps replayed, play again, enter, rest), against the same
  process resting there before its first game.
Against the bare baseline, as before: launch to its "first frame with content" mark, memory at rest,
CPU while the intro plays. A table of the goals and whether each holds ends the run.

Usage: python3 bench/measure_window.py [--quick] [--pairs 21] [--repeats 3] [--games 3] [--window 2340x1080]
Needs Xvfb (tools/deps.sh installs it). Timing belongs here, never in the tests."""
import argparse, json, mmap, os, shutil, signal, statistics, struct, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURE = os.path.join(ROOT, "assets", "pictures", "shell", "start.svg")
SCRIPT = os.path.join(ROOT, "tests", "scripts", "whole_room.play")
ENTER = "0 -330"  # the start screen's enter button, in scene coordinates
RIGHT = "1080 0"  # the arrow to the next wall on the right
HZ = os.sysconf("SC_CLK_TCK")
# GL is asked for by name, as the game leaves GL that draws on the CPU for the software renderer when it
# may choose; the software renderer draws into memory and shows it with X11 alone: no GL behind it either.
# "own choice" names nothing: GL is there (llvmpipe), the floor's plain request takes it, and the game
# makes the choice it makes on a player's machine without a GPU.
RENDERERS = {"GL": {"SDL_RENDER_DRIVER": "opengl"},
             "software": {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"},
             "own choice": {}}
# A point of the screen is lit when its brightest channel passes this (of 255); content is visible
# once this share of the grid's points is lit.
LIT_LEVEL = 24
VISIBLE_SHARE = 0.01
GRID = (96, 48)
GOALS = {"returning": 1.25, "first": 2.0, "memory": 20.0, "cpu": 3.0, "growth": 2.0}


def ticks(pid, thread=None):
    path = f"/proc/{pid}/task/{thread}/stat" if thread else f"/proc/{pid}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def memory(pid):
    """Resident, anonymous and file-backed MB (the rest of resident is file pages and shared memory)."""
    sizes = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            w = line.split()
            if len(w) >= 2 and w[0].endswith(":") and w[1].isdigit():
                sizes[w[0][:-1]] = int(w[1]) / 1024
    rss, anon = sizes.get("Rss", float("nan")), sizes.get("Anonymous", float("nan"))
    return {"rss": rss, "anon": anon, "file": rss - anon}


def median(values):
    values = [v for v in values if v == v]
    return statistics.median(values) if values else float("nan")


class Screen:
    """An Xvfb of our own whose screen this process reads through the file Xvfb maps it into."""

    def __init__(self, window, work, first_display):
        self.w, self.h = (int(v) for v in window.split("x"))
        self.fbdir = tempfile.mkdtemp(prefix="fb-", dir=work)
        sw, sh = self.w + 64, self.h + 64
        for n in range(first_display, first_display + 60):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            # -br: a black root, so that nothing is lit before a window draws.
            self.xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", f"{sw}x{sh}x24", "-fbdir", self.fbdir, "-br",
                                          "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if self.xvfb.poll() is not None:
                    break  # another run took the number first
                if os.path.exists(f"/tmp/.X11-unix/X{n}") and os.path.exists(os.path.join(self.fbdir, "Xvfb_screen0")):
                    self.display = f":{n}"
                    self._map(sw, sh)
                    return
                time.sleep(0.05)
            if self.xvfb.poll() is None:
                self.xvfb.terminate()
                self.xvfb.wait()
        raise SystemExit("Xvfb did not start")

    def _map(self, sw, sh):
        self.file = open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb")
        self.mm = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        head = struct.unpack(">25I", self.mm[:100])  # an XWD file: big-endian header, colour map, pixels
        header, bits, line, colours = head[0], head[11], head[12], head[19]
        if bits != 32:
            raise SystemExit(f"Xvfb's screen has {bits} bits a pixel; 32 expected")
        pixels = header + colours * 12
        # SDL centres the window; with no window manager it lands exactly there.
        x0, y0 = (sw - self.w) // 2, (sh - self.h) // 2
        across, down = GRID
        self.points = [pixels + (y0 + (j * 2 + 1) * self.h // (2 * down)) * line + (x0 + (i * 2 + 1) * self.w // (2 * across)) * 4
                       for j in range(down) for i in range(across)]

    def lit(self):
        mm = self.mm
        return sum(1 for p in self.points if max(mm[p], mm[p + 1], mm[p + 2]) > LIT_LEVEL) / len(self.points)

    def wait_dark(self):
        """Until the last window is gone from the screen (its process ended)."""
        end = time.perf_counter() + 3.0
        while self.lit() > 0.0 and time.perf_counter() < end:
            time.sleep(0.005)

    def close(self):
        self.mm.close()
        self.file.close()
        self.xvfb.terminate()
        self.xvfb.wait()


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="er-window-")
        self.screen = None

    def close(self):
        if self.screen:
            self.screen.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def env(self, renderer, data, display=None):
        env = dict(os.environ, DISPLAY=display or self.screen.display, XDG_DATA_HOME=data, XDG_CACHE_HOME=data,
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null", ENCHANTED_ROOM_MARK_FIRST_FRAME="1")
        for name in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"):
            env.pop(name, None)
        env.update(RENDERERS[renderer])
        return env

    def folder(self, name):
        data = os.path.join(self.work, name)
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        return data

    def player(self, name, returning, renderer):
        """A data folder and save: empty for a first launch; for a returning one, the intro seen
        and the start screen's pictures rasterised by an earlier launch."""
        data = self.folder(name)
        store = os.path.join(data, "save.db")
        if returning:
            subprocess.run([self.args.game, "--headless", "--store", store, "--script", "-"], input="wait 6.2\n",
                           text=True, stdout=subprocess.DEVNULL, check=True)
            self.stop(self.start(self.game_command(store), renderer, data))
        return data, store

    def game_command(self, store, *more):
        return [self.args.game, "--store", store, "--window", self.args.window, *more]

    def start(self, command, renderer, data, display=None, watch=True):
        """Starts a program; returns it once it has shown something, with .visible (seconds to the
        first visible content, as seen on the screen) and .marked (to its own "first frame with
        content shown"). Its standard error lines are kept in .said; .marks has each "mark" line."""
        if watch:
            self.screen.wait_dark()
        start = time.perf_counter()
        p = subprocess.Popen(command, env=self.env(renderer, data, display), stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        p.said, p.marked, p.visible = [], None, None
        p.marks = []
        shown = threading.Event()
        cond = threading.Condition()

        def read():
            for line in p.stderr:
                p.said.append(line)
                if p.marked is None and "first frame with content shown" in line:
                    p.marked = time.perf_counter() - start
                    shown.set()
                if line.split(":")[-1].strip().startswith("mark ") or line.startswith("mark "):
                    with cond:
                        p.marks.append((time.perf_counter(), line.strip().split("mark ", 1)[1]))
                        cond.notify_all()
            shown.set()
            with cond:
                cond.notify_all()

        p.cond = cond
        p.reader = threading.Thread(target=read, daemon=True)
        p.reader.start()
        if watch:
            end = start + 30.0
            while p.poll() is None and time.perf_counter() < end:
                if self.screen.lit() >= VISIBLE_SHARE:
                    p.visible = time.perf_counter() - start
                    break
                time.sleep(0.001)
            if p.visible is None:
                self.stop(p)
                raise SystemExit(f"{command[0]} showed nothing visible: {''.join(p.said)[-1500:]}")
        shown.wait(30.0)
        if p.marked is None and p.poll() is not None:
            raise SystemExit(f"{command[0]} ended before showing a frame: {''.join(p.said)[-1500:]}")
        return p

    @staticmethod
    def wait_mark(p, text, timeout):
        end = time.monotonic() + timeout
        with p.cond:
            while True:
                for at, said in p.marks:
                    if said == text:
                        return at
                left = end - time.monotonic()
                if left <= 0 or (p.poll() is not None and not p.reader.is_alive()):
                    raise SystemExit(f"the window never reached its mark \"{text}\": {''.join(p.said)[-1500:]}")
                p.cond.wait(min(left, 1.0))

    @staticmethod
    def stop(p):
        if p.poll() is None:
            p.terminate()
        p.wait()
        p.reader.join(5)

    # --- launches
    def launch_pairs(self, renderer, returning, other, pairs):
        """Median game/other ratio over alternating pairs, and the medians of each side (seconds).
        Against the floor both sides are timed by the screen; against the bare baseline by their marks."""
        by_screen = other == "floor"
        other_data = self.folder(other)
        other_command = ([self.args.floor, "--window", self.args.window] if by_screen else
                         [self.args.baseline, PICTURE, "--window", self.args.window])
        data, store = self.player("launch", True, renderer) if returning else (None, None)
        ratios, games, others, marks = [], [], [], []

        def run(command, folder):
            p = self.start(command, renderer, folder)
            self.stop(p)
            return p

        for i in range(pairs):
            if not returning:
                data, store = self.player("launch", False, renderer)
            run_game = lambda: run(self.game_command(store), data)
            run_other = lambda: run(other_command, other_data)
            if i % 2 == 0:
                o, g = run_other(), run_game()
            else:
                g, o = run_game(), run_other()
            gt, ot = (g.visible, o.visible) if by_screen else (g.marked, o.marked)
            games.append(gt)
            others.append(ot)
            marks.append(g.marked)
            ratios.append(gt / ot)
        return {"ratio": median(ratios), "game": median(games), "other": median(others), "marked": median(marks),
                "low": min(ratios), "high": max(ratios)}

    # --- at rest
    def game_at_rest(self, renderer, returning):
        """Memory on the first wall 8 s after entering, CPU there, then CPU on the south wall where
        the fire loops (whole process and main thread). A first launch: CPU while the intro plays."""
        data, store = self.player("rest", returning, renderer)
        rest = self.args.rest
        enter = 0.5 if returning else 7.0  # a first launch plays the intro (6 s) first
        north = enter + 8.0
        turn = north + rest + 0.5
        south = turn + 2.0 + 5.0
        replay = os.path.join(self.work, "rest.txt")
        with open(replay, "w") as f:
            f.write(f"at {enter} tapxy {ENTER}\nat {north} mark north\n")
            if returning:
                f.write(f"at {turn} tapxy {RIGHT}\nat {turn + 2.0} tapxy {RIGHT}\nat {south} mark south\n")
        p = self.start(self.game_command(store, "--replay", replay), renderer, data)
        out = {}
        if not returning:
            time.sleep(0.5)
            c0, t0 = ticks(p.pid), time.perf_counter()
            time.sleep(4.0)
            out["intro"] = 100.0 * (ticks(p.pid) - c0) / HZ / (time.perf_counter() - t0)
        self.wait_mark(p, "north", north + 30)
        out.update(memory(p.pid))
        out["north"], _ = self.cpu(p, rest)
        if returning:
            self.wait_mark(p, "south", south + 30)
            out["south"], out["south main"] = self.cpu(p, rest)
        self.stop(p)
        return out

    @staticmethod
    def cpu(p, seconds):
        """% of one core over `seconds`, of the whole process and of its main thread."""
        t0, c0, m0 = time.perf_counter(), ticks(p.pid), ticks(p.pid, p.pid)
        time.sleep(seconds)
        t1, c1, m1 = time.perf_counter(), ticks(p.pid), ticks(p.pid, p.pid)
        return 100.0 * (c1 - c0) / HZ / (t1 - t0), 100.0 * (m1 - m0) / HZ / (t1 - t0)

    def other_at_rest(self, renderer, command, seconds):
        p = self.start(command, renderer, self.folder("other"))
        time.sleep(1.0)
        out = memory(p.pid)
        out["cpu"], out["main"] = self.cpu(p, seconds)
        self.stop(p)
        return out

    def intro_presents(self, renderer):
        """Frames presented a second while the intro plays (the whole of a 5 s first launch)."""
        data, store = self.player("intro", False, renderer)
        p = self.start(self.game_command(store), renderer, data)
        time.sleep(5.0)
        self.stop(p)
        for line in p.said:
            if line.startswith("presented "):
                words = line.split()
                return int(words[1]) / float(words[4])
        return float("nan")

    # --- whole games in one process
    def games_replay(self, games, rest):
        """The whole room's taps `games` times over (play again between), with a mark after each
        entering of the room; resolved to scene coordinates and times by a headless run."""
        last, enter = "tap Canvas/end/frame5/playagain", "tap Canvas/start/content/enter"
        game = []
        with open(SCRIPT) as f:
            for raw in f:
                line = raw.strip()
                if line == last:
                    break
                if line and not line.startswith("#"):
                    game.append(line)
        lines = []
        for k in range(games + 1):
            for line in game:
                if k > 0 and line.startswith("expect") and "music" in line:
                    continue  # the settings carry over: the script's music switch flips each game
                lines.append(line)
                if line == enter:
                    lines += ["wait 3", f"mark rest{k}", f"wait {rest}"]
                    if k == games:
                        break
            if k < games:
                lines += [last, "wait 1"]
        p = subprocess.Popen([self.args.game, "--headless", "--script", "-"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1, cwd=ROOT)

        def dump():
            p.stdin.write("dump -\n")
            p.stdin.flush()
            return json.loads(p.stdout.readline())

        replay = []
        for line in lines:
            if line.startswith("mark "):
                replay.append(f"at {dump()['time']:.4f} {line}")
                continue
            if line.startswith("tap "):
                d = dump()
                l, b, r, t = next(o for o in d["objects"] if o["path"] == line[4:])["worldRect"]
                replay.append(f"at {d['time']:.4f} tapxy {(l + r) / 2:.1f} {(b + t) / 2:.1f}")
            p.stdin.write(line + "\n")
            p.stdin.flush()
        p.stdin.close()
        err = p.stderr.read()
        p.wait()
        if p.returncode != 0:
            raise SystemExit(f"the whole room played {games} times headless failed: {err[-1500:]}")
        path = os.path.join(self.work, "games.txt")
        with open(path, "w") as f:
            f.write("\n".join(replay) + "\n")
        return path

    def games_in_one_process(self, renderer, replay, display, results):
        """Memory resting on the first wall before the first game and after each (steady frames
        without waiting; from each mark the window keeps to real time until its next tap)."""
        data = self.folder(f"games-{renderer}")
        store = os.path.join(data, "save.db")
        command = [self.args.game, "--store", store, "--window", self.args.games_window, "--fast", "--replay", replay]
        began = time.perf_counter()
        p = self.start(command, renderer, data, display=display, watch=False)
        try:
            for k in range(self.args.games + 1):
                self.wait_mark(p, f"rest{k}", 900)
                time.sleep(self.args.rest - 2.0)  # the rest lasts `rest` s of real time
                results.append(memory(p.pid))
        finally:
            self.stop(p)
        results.append(time.perf_counter() - began)


def holds(value, goal):
    return "holds" if value == value and value <= goal else "NOT held"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "enchanted-room"))
    parser.add_argument("--floor", default=os.path.join(ROOT, "build", "er_floor"))
    parser.add_argument("--baseline", default=os.path.join(ROOT, "build", "er_baseline"))
    parser.add_argument("--pairs", type=int, default=21, help="alternating pairs for each launch against the floor")
    parser.add_argument("--bare-pairs", type=int, default=7, help="alternating pairs against the bare baseline")
    parser.add_argument("--repeats", type=int, default=3, help="runs for each memory and CPU figure (median)")
    parser.add_argument("--rest", type=float, default=10.0, help="seconds of rest each CPU figure is measured over")
    parser.add_argument("--games", type=int, default=3, help="whole games played in one process")
    parser.add_argument("--games-window", default="1170x540",
                        help="window of the whole games (smaller than --window: every busy frame is drawn)")
    parser.add_argument("--window", default="2340x1080")
    parser.add_argument("--display", type=int, default=90, help="the first X display number tried")
    parser.add_argument("--renderers", default=",".join(RENDERERS),
                        help="comma-separated columns to measure, of: " + ", ".join(RENDERERS))
    parser.add_argument("--quick", action="store_true", help="5 pairs, 1 run each, one whole game: a rough look")
    args = parser.parse_args()
    chosen = [r.strip() for r in args.renderers.split(",") if r.strip()]
    unknown = [r for r in chosen if r not in RENDERERS]
    if unknown or not chosen:
        parser.error(f"unknown renderer {', '.join(unknown)}; choose from {', '.join(RENDERERS)}")
    for name in list(RENDERERS):
        if name not in chosen:
            del RENDERERS[name]
    if args.quick:
        args.pairs, args.bare_pairs, args.repeats, args.games, args.rest = 5, 3, 1, 1, 6.0
    for name in ("game", "floor", "baseline"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    bench = Bench(args)
    table = {}
    began = time.perf_counter()
    games_screen = None
    try:
        bench.screen = Screen(args.window, bench.work, args.display)
        print(f"game: {args.game}\nfloor: {args.floor}\nbaseline: {args.baseline} {os.path.relpath(PICTURE, ROOT)}")
        print(f"Xvfb {bench.screen.display} window {args.window}, {os.cpu_count()} cores, load average "
              f"{os.getloadavg()[0]:.1f}; {args.pairs} alternating pairs against the floor, {args.bare_pairs} against the "
              f"bare baseline, {args.repeats} runs for memory and CPU; the screen polled about every 2 ms "
              f"(visible: {VISIBLE_SHARE:.0%} of {GRID[0]} x {GRID[1]} points brighter than {LIT_LEVEL}/255)")
        print("launch to first visible content, on the screen (median of game/floor over pairs; medians in ms):")
        for renderer in RENDERERS:
            for returning in (True, False):
                r = bench.launch_pairs(renderer, returning, "floor", args.pairs)
                kind = "returning" if returning else "first"
                table[(kind, renderer)] = r["ratio"]
                print(f"  {renderer:8} {kind:9}  {r['ratio']:.2f}x ({r['low']:.2f}-{r['high']:.2f})   game {r['game'] * 1000:4.0f}"
                      f"  floor {r['other'] * 1000:4.0f}   (the game's own mark of its first frame with content: "
                      f"{r['marked'] * 1000:.0f})", flush=True)
        print(f"launch to the first frame with content, as each program marks it (median of game/bare baseline):")
        for renderer in RENDERERS:
            for returning in (True, False):
                r = bench.launch_pairs(renderer, returning, "bare", args.bare_pairs)
                kind = "returning" if returning else "first"
                print(f"  {renderer:8} {kind:9}  {r['ratio']:.2f}x   game {r['game'] * 1000:4.0f}  baseline "
                      f"{r['other'] * 1000:4.0f}", flush=True)

        # The whole games run meanwhile on a screen of their own: memory is no matter of timing.
        games_screen = Screen(args.games_window, bench.work, args.display + 1)
        replay = bench.games_replay(args.games, args.rest)
        games = {renderer: [] for renderer in RENDERERS}
        threads = [threading.Thread(target=bench.games_in_one_process,
                                    args=(renderer, replay, games_screen.display, games[renderer]), daemon=True)
                   for renderer in RENDERERS]
        for t in threads:
            t.start()

        print("at rest (medians; memory in MB: resident = anonymous + file-backed and shared):")
        for renderer in RENDERERS:
            floor = [bench.other_at_rest(renderer, [args.floor, "--window", args.window], args.rest / 2)
                     for _ in range(args.repeats)]
            bare = [bench.other_at_rest(renderer, [args.baseline, PICTURE, "--window", args.window], args.rest / 2)
                    for _ in range(args.repeats)]
            runs = [bench.game_at_rest(renderer, True) for _ in range(args.repeats)]
            first = bench.game_at_rest(renderer, False)
            fm = {k: median(r[k] for r in floor) for k in ("rss", "anon", "file", "cpu", "main")}
            bm = median(r["rss"] for r in bare)
            gm = {k: median(r[k] for r in runs) for k in ("rss", "anon", "file", "north", "south", "south main")}
            table[("memory", renderer)] = gm["rss"] - fm["rss"]
            table[("cpu", renderer)] = gm["south"]
            print(f"  {renderer:8} floor at rest: {fm['rss']:.1f} (anonymous {fm['anon']:.1f}, file {fm['file']:.1f}), "
                  f"CPU {fm['cpu']:.2f} % (main thread {fm['main']:.2f})")
            print(f"  {renderer:8} first wall, returning: {gm['rss']:.1f} (anonymous {gm['anon']:.1f}, file "
                  f"{gm['file']:.1f}): {gm['rss'] - fm['rss']:+.1f} over the floor, {gm['rss'] - bm:+.1f} over the bare "
                  f"baseline ({bm:.1f}); CPU there {gm['north']:.2f} %")
            print(f"  {renderer:8} first wall after a first launch: {first['rss']:.1f} (anonymous {first['anon']:.1f}): "
                  f"{first['rss'] - fm['rss']:+.1f} over the floor")
            print(f"  {renderer:8} south wall (the fire): CPU {gm['south']:.2f} % of a core, main thread "
                  f"{gm['south main']:.2f} %", flush=True)
            bare_playing = bench.other_at_rest(renderer, [args.baseline, PICTURE, "--window", args.window, "--animate"], 4.0)
            rate = bench.intro_presents(renderer)
            print(f"  {renderer:8} intro: CPU {first['intro']:.1f} % against {bare_playing['cpu']:.1f} for the bare "
                  f"baseline presenting every frame; {rate:.0f} presents a second", flush=True)

        for t in threads:
            t.join()
        print(f"resting on the first wall in one process ({args.games_window} window, steady frames without waiting):")
        for renderer in RENDERERS:
            runs = games[renderer]
            if len(runs) < args.games + 2:
                print(f"  {renderer:8} did not finish")
                table[("growth", renderer)] = float("nan")
                continue
            *rests, took = runs
            fresh = rests[0]
            line = "  ".join(f"after game {k}: {r['rss'] - fresh['rss']:+.1f} (anonymous {r['anon'] - fresh['anon']:+.1f},"
                             f" file {r['file'] - fresh['file']:+.1f})" for k, r in enumerate(rests) if k > 0)
            table[("growth", renderer)] = max(r["rss"] - fresh["rss"] for r in rests[1:])
            print(f"  {renderer:8} before the first game {fresh['rss']:.1f} (anonymous {fresh['anon']:.1f});  {line};"
                  f"  {took:.0f} s", flush=True)

        print(f"\ngoals ({time.perf_counter() - began:.0f} s, load average {os.getloadavg()[0]:.1f}):")
        rows = [("returning launch to first content / floor", "returning", "{:.2f}x", f"<= {GOALS['returning']}x"),
                ("first launch to first visible content / floor", "first", "{:.2f}x", f"<= {GOALS['first']}x"),
                ("resident memory at rest on a wall over the floor", "memory", "{:+.1f} MB", f"<= +{GOALS['memory']:.0f} MB"),
                ("CPU at rest on the south wall (the fire loops)", "cpu", "{:.2f} %", f"<= {GOALS['cpu']:.0f} %"),
                (f"growth over {args.games} whole game(s) in one process", "growth", "{:+.1f} MB",
                 f"<= +{GOALS['growth']:.0f} MB")]
        print(f"  {'figure':50} " + " ".join(f"{r:>13}" for r in RENDERERS) + "  goal")
        for title, key, shape, goal in rows:
            cells = [shape.format(table[(key, r)]) + " " + ("ok" if holds(table[(key, r)], GOALS[key]) == "holds" else "NO")
                     for r in RENDERERS]
            print(f"  {title:50} " + " ".join(f"{c:>13}" for c in cells) + f"  {goal}")
        held = all(holds(table[(key, r)], GOALS[key]) == "holds" for _, key, _, _ in rows for r in RENDERERS)
        print("every goal holds" if held else "not every goal holds")
    finally:
        if games_screen:
            games_screen.close()
        bench.close()


if __name__ == "__main__":
    sys.exit(main())
