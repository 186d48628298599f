#!/usr/bin/env python3
"""The game's window against a bare SDL2 program (bench/baseline/bare_sdl.cpp: one full-screen
2340 x 1080 picture loaded and presented with the same renderer), under Xvfb, in one run.

For the GL renderer (SDL's default, Mesa's under Xvfb) and the software one (SDL_RENDER_DRIVER=software):
- launch to the first frame with content, a returning launch (save and rasterised pictures there,
  the start screen shows) and a first launch (an empty data folder, the intro plays), as the median
  of the game/baseline ratios of alternating pairs (which program goes first alternates too);
- resident memory at rest on the first wall, returning and first launch, against the baseline's
  at rest, as a difference;
- CPU at rest on a wall, and CPU while the intro plays (against the baseline presenting every
  frame), as differences in % of one core.

Usage: python3 bench/measure_window.py [--game build/enchanted-room] [--baseline build/er_baseline]
       [--pairs 15] [--repeats 3] [--window 2340x1080]
Needs Xvfb (tools/deps.sh installs it). Timing belongs here, never in the tests."""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURE = os.path.join(ROOT, "assets", "pictures", "shell", "start.svg")
ENTER = "0 -330"  # the start screen's enter button, in scene coordinates
HZ = os.sysconf("SC_CLK_TCK")
# The software renderer draws into memory and shows it with X11 alone: no GL behind it either.
RENDERERS = {"GL": {}, "software": {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}}


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def main_thread_ticks(pid):
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="er-window-")
        self.xvfb = None
        self.display = None

    def start_display(self):
        w, h = (int(v) for v in self.args.window.split("x"))
        for n in range(90, 140):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                self.display = f":{n}"
                break
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{w + 64}x{h + 64}x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"):
                return
            time.sleep(0.05)
        raise SystemExit("Xvfb did not start")

    def close(self):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def env(self, renderer, data):
        env = dict(os.environ, DISPLAY=self.display, XDG_DATA_HOME=data, XDG_CACHE_HOME=data, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE="/dev/null", ENCHANTED_ROOM_MARK_FIRST_FRAME="1")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("SDL_RENDER_DRIVER", None)
        env.pop("SDL_FRAMEBUFFER_ACCELERATION", None)
        env.update(RENDERERS[renderer])
        return env

    def player(self, name, returning, renderer):
        """A data folder and save: empty for a first launch; for a returning one, the intro seen
        and the start screen's pictures rasterised by an earlier launch."""
        data = os.path.join(self.work, name)
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        store = os.path.join(data, "save.db")
        if returning:
            subprocess.run([self.args.game, "--headless", "--store", store, "--script", "-"], input="wait 6.2\n",
                           text=True, stdout=subprocess.DEVNULL, check=True)
            self.launch(self.game_command(store), renderer, data)
        return data, store

    def game_command(self, store, *more):
        return [self.args.game, "--store", store, "--window", self.args.window, *more]

    def baseline_command(self, *more):
        return [self.args.baseline, PICTURE, "--window", self.args.window, *more]

    def launch(self, command, renderer, data, keep=False):
        """Seconds from starting the program to its first frame with content on screen."""
        start = time.perf_counter()
        p = subprocess.Popen(command, env=self.env(renderer, data), stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        for line in p.stderr:
            if "first frame with content shown" in line:
                break
        else:
            raise SystemExit(f"{command[0]} ended before showing a frame")
        seconds = time.perf_counter() - start
        # Whatever it says later must not fill the pipe and stop it; it is kept for the caller.
        p.said = []
        p.reader = threading.Thread(target=lambda: p.said.extend(p.stderr), daemon=True)
        p.reader.start()
        if keep:
            return seconds, p
        p.terminate()
        p.wait()
        return seconds

    def launch_ratios(self, renderer, returning):
        ratios, games, bases = [], [], []
        base_data = os.path.join(self.work, "baseline")
        os.makedirs(base_data, exist_ok=True)
        data, store = self.player("launch", True, renderer) if returning else (None, None)
        for i in range(self.args.pairs):
            if not returning:
                data, store = self.player("launch", False, renderer)
            run_game = lambda: self.launch(self.game_command(store), renderer, data)
            run_base = lambda: self.launch(self.baseline_command(), renderer, base_data)
            if i % 2 == 0:
                b, g = run_base(), run_game()
            else:
                g, b = run_game(), run_base()
            games.append(g)
            bases.append(b)
            ratios.append(g / b)
        return statistics.median(ratios), statistics.median(games), statistics.median(bases)

    def rest(self, process, seconds, main_thread=False):
        """CPU (% of one core) of a running process (or of its main thread) over `seconds`, and its
        resident memory then."""
        ticks = main_thread_ticks if main_thread else cpu_ticks
        t0, c0 = time.perf_counter(), ticks(process.pid)
        time.sleep(seconds)
        t1, c1 = time.perf_counter(), ticks(process.pid)
        return 100.0 * (c1 - c0) / HZ / (t1 - t0), rss_mb(process.pid)

    def game_at_rest(self, renderer, returning):
        data, store = self.player("rest", returning, renderer)
        replay = os.path.join(self.work, "enter.txt")
        # A first launch plays the intro (6 s) first; the tap comes once the start screen shows.
        with open(replay, "w") as f:
            f.write(f"at {7.0 if not returning else 0.5} tapxy {ENTER}\n")
        _, p = self.launch(self.game_command(store, "--replay", replay), renderer, data, keep=True)
        intro = None
        if not returning:
            time.sleep(0.5)
            intro, _ = self.rest(p, 4.0)
            time.sleep(2.5)
        # The fade into the room, then long enough for the start screen's pictures to be let go.
        time.sleep(3.0 + 5.0)
        cpu, rss = self.rest(p, self.args.rest / 2)
        main, _ = self.rest(p, self.args.rest / 2, main_thread=True)
        p.terminate()
        p.wait()
        return cpu, rss, intro, main

    def intro_presents(self, renderer):
        """Frames presented a second while the intro plays (the whole of a 5 s first launch)."""
        data, store = self.player("intro", False, renderer)
        _, p = self.launch(self.game_command(store), renderer, data, keep=True)
        time.sleep(5.0)
        p.terminate()
        p.wait()
        p.reader.join(5)
        for line in p.said:
            if line.startswith("presented "):
                words = line.split()
                return int(words[1]) / float(words[4])
        return float("nan")

    def baseline_at_rest(self, renderer, animate=False):
        data = os.path.join(self.work, "baseline")
        os.makedirs(data, exist_ok=True)
        _, p = self.launch(self.baseline_command(*(["--animate"] if animate else [])), renderer, data, keep=True)
        time.sleep(1.0)
        cpu, rss = self.rest(p, 4.0 if animate else self.args.rest)
        p.terminate()
        p.wait()
        return cpu, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "enchanted-room"))
    parser.add_argument("--baseline", default=os.path.join(ROOT, "build", "er_baseline"))
    parser.add_argument("--pairs", type=int, default=15)
    parser.add_argument("--repeats", type=int, default=3, help="runs for each memory and CPU figure (median)")
    parser.add_argument("--rest", type=float, default=10.0, help="seconds of rest the CPU is measured over")
    parser.add_argument("--window", default="2340x1080")
    args = parser.parse_args()
    args.game, args.baseline = os.path.abspath(args.game), os.path.abspath(args.baseline)
    bench = Bench(args)
    try:
        bench.start_display()
        print(f"game: {args.game}\nbaseline: {args.baseline} {os.path.relpath(PICTURE, ROOT)}")
        print(f"Xvfb {args.window}, {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}; "
              f"{args.pairs} alternating pairs, {args.repeats} runs for memory and CPU")
        print("launch to first frame with content (median of game/baseline over pairs; medians in ms):")
        for renderer in RENDERERS:
            for returning in (True, False):
                ratio, g, b = bench.launch_ratios(renderer, returning)
                kind = "returning" if returning else "first    "
                print(f"  {renderer:8} {kind}  {ratio:.2f}x   game {g * 1000:4.0f}  baseline {b * 1000:4.0f}", flush=True)
        print("at rest on the first wall (medians):")
        for renderer in RENDERERS:
            base = [bench.baseline_at_rest(renderer) for _ in range(args.repeats)]
            anim = [bench.baseline_at_rest(renderer, animate=True) for _ in range(args.repeats)]
            base_cpu = statistics.median(c for c, _ in base)
            base_rss = statistics.median(r for _, r in base)
            anim_cpu = statistics.median(c for c, _ in anim)
            for returning in (True, False):
                runs = [bench.game_at_rest(renderer, returning) for _ in range(args.repeats)]
                cpu = statistics.median(r[0] for r in runs)
                rss = statistics.median(r[1] for r in runs)
                main = statistics.median(r[3] for r in runs)
                kind = "returning" if returning else "first    "
                print(f"  {renderer:8} {kind}  memory {rss - base_rss:+6.1f} MB ({rss:.1f} against {base_rss:.1f})   "
                      f"CPU {cpu - base_cpu:+5.2f} % of a core ({cpu:.2f} against {base_cpu:.2f}; the game's main "
                      f"thread {main:.2f})", flush=True)
                if not returning:
                    intro = statistics.median(r[2] for r in runs)
                    rate = statistics.median(bench.intro_presents(renderer) for _ in range(args.repeats))
                    print(f"  {renderer:8} intro      CPU {intro - anim_cpu:+5.1f} % of a core ({intro:.1f} against "
                          f"{anim_cpu:.1f} for the baseline presenting every frame), {intro / max(anim_cpu, 0.1):.2f}x; "
                          f"{rate:.0f} presents a second", flush=True)
    finally:
        bench.close()


if __name__ == "__main__":
    sys.exit(main())
