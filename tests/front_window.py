#!/usr/bin/env python3
"""The real window with no display (SDL's offscreen video and disk audio drivers): the first launch
through the intro into the room, taps by mouse and by finger in windows of two shapes, the sound the
mixer writes, text labels, and bad input (a missing video, damaged or missing pictures, a missing
sound clip, the font missing from the assets, a file given as font that is none).

Each launch is driven by --replay and ends with --screenshot; the frames it draws are compared with
the headless driver's renderings of the same moments, cell by cell, and with the bars that a window
of another shape must show."""
import array, os, shutil, sqlite3, struct, subprocess, sys, tempfile, unittest, zlib
from concurrent.futures import ThreadPoolExecutor

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
ENTER = "0 -330"  # the start screen's enter button, in scene coordinates
RATE = 44100 * 2  # the disk driver writes 16-bit stereo at 44.1 kHz: samples per second


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        (length,), kind = struct.unpack(">I", data[pos:pos + 4]), data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, [[tuple(r[x * bpp:x * bpp + 3]) for x in range(width)] for r in rows]


def canvas_box(width, height):
    """Where the 2340 x 1080 canvas lies in a frame of that size: left, top, scale."""
    scale = min(width / 2340, height / 1080)
    return (width - 2340 * scale) / 2, (height - 1080 * scale) / 2, scale


def mean(pixels):
    n = max(1, len(pixels))
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def region(image, left, top, right, bottom):
    """The pixels of a part of the canvas given in canvas pixels (0..2340, 0..1080, y down)."""
    width, height, rows = image
    x0, y0, s = canvas_box(width, height)
    xs = range(int(x0 + left * s + 1), int(x0 + right * s - 1))
    ys = range(int(y0 + top * s + 1), int(y0 + bottom * s - 1))
    return [rows[y][x] for y in ys for x in xs]


def cells(image, across=12, down=6):
    """Mean colours of a grid of cells over the canvas, comparable between frames of any size."""
    return [mean(region(image, i * 2340 / across, j * 1080 / down, (i + 1) * 2340 / across, (j + 1) * 1080 / down))
            for j in range(down) for i in range(across)]


def samples(path):
    a = array.array("h")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a


def loudest(sound, start_s=0.0, end_s=None):
    part = sound[int(start_s * RATE):None if end_s is None else int(end_s * RATE)]
    return max((abs(v) for v in part), default=0)


class Launch:
    """One run of the window: its arguments, and afterwards its status, output, frame and sound."""

    def __init__(self, tmp, name, store=None, replay="", after=1.0, size=None, assets=None, fast=False):
        self.dir = os.path.join(tmp, name)
        os.makedirs(self.dir)
        self.shot = os.path.join(self.dir, "shot.png")
        self.sound = os.path.join(self.dir, "sound.raw")
        db = os.path.join(self.dir, "save.db")
        if store:
            # A save as a previous launch left it: written by the game itself.
            subprocess.run([BIN, "--headless", "--store", db, "--script", "-"], input="frames 1\n", text=True,
                           capture_output=True, timeout=60, check=True, cwd=ROOT)
            con = sqlite3.connect(db)
            con.execute("delete from kv")
            con.executemany("insert into kv(key, value) values (?, ?)", store.items())
            con.commit()
            con.close()
        with open(os.path.join(self.dir, "replay.txt"), "w") as f:
            f.write(replay)
        self.args = [BIN, "--store", db, "--replay", os.path.join(self.dir, "replay.txt"), "--screenshot", self.shot,
                     "--after", str(after)]
        if size:
            self.args += ["--window", size]
        if assets:
            self.args += ["--assets", assets]
        if fast:
            # Steady frames one after another, not at the pace of real time (the sound falls behind).
            self.args += ["--fast"]

    def run(self, timeout=240):
        # The window keeps rasterised pictures in the user's cache folder: a test run keeps its own.
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.sound,
                   XDG_DATA_HOME=self.dir, XDG_CACHE_HOME=self.dir)
        r = subprocess.run(self.args, capture_output=True, text=True, timeout=timeout, env=env, cwd=ROOT)
        self.status, self.stderr = r.returncode, r.stderr
        return self

    def image(self):
        return read_png(self.shot)


def headless_shot(tmp, name, script, assets=ASSETS):
    shot = os.path.join(tmp, name + ".png")
    # Other assets (a fixture) bring no font of their own: the game's is named.
    font = [] if assets == ASSETS else ["--font", os.path.join(ASSETS, "fonts", "DejaVuSans.ttf")]
    r = subprocess.run([BIN, "--headless", "--assets", assets, *font, "--script", "-"],
                       input=script + f"screenshot {shot}\n", text=True, capture_output=True, timeout=120, cwd=ROOT)
    assert r.returncode == 0, r.stderr
    return read_png(shot)


def assets_copy(tmp, name, change):
    folder = os.path.join(tmp, "assets-" + name)
    shutil.copytree(ASSETS, folder, ignore=shutil.ignore_patterns("tools"))
    change(folder)
    return folder


def damage(relative, content):
    def change(folder):
        path = os.path.join(folder, relative)
        if content is None:
            os.remove(path)
        else:
            with open(path, "w") as f:
                f.write(content)
    return change


class FrontWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="er-window-")
        t = cls.tmp
        with open(os.path.join(ASSETS, "pictures", "shell", "enter.svg")) as f:
            enter_svg = f.read()
        cls.launches = {
            # An empty store: the intro plays to its end, a mouse click enters, the first wall shows.
            "first": Launch(t, "first", replay=f"at 6.6 tapxy {ENTER}\n", after=10.0),
            # A later launch in a taller window: the start screen's music, then a finger enters.
            "touch": Launch(t, "touch", store={"startvideo": 1, "music": 1, "sound": 1},
                            replay=f"at 3.0 touchxy {ENTER}\n", after=6.0, size="1000x800"),
            "quiet": Launch(t, "quiet", store={"startvideo": 1, "music": 0, "sound": 1}, after=2.5),
            # Into the room and right twice, to the south wall, and a rest there while the fire's
            # pictures take turns: each frame redraws only around the fire.
            "fire": Launch(t, "fire", replay=f"at 6.6 tapxy {ENTER}\nat 10.0333 tapxy 1080 0\nat 12.0667 tapxy 1080 0\n",
                           after=16.1),
            "novideo": Launch(t, "novideo", after=1.0, assets=assets_copy(t, "novideo", damage("video/intro.webm", None))),
            "cut": Launch(t, "cut", store={"startvideo": 1}, after=0.5,
                          assets=assets_copy(t, "cut", damage("pictures/shell/enter.svg", enter_svg[:len(enter_svg) // 2]))),
            "garbage": Launch(t, "garbage", store={"startvideo": 1}, after=0.5,
                              assets=assets_copy(t, "garbage", damage("pictures/shell/enter.svg", "\x00\x01 not a picture"))),
            "nopicture": Launch(t, "nopicture", store={"startvideo": 1}, after=0.5,
                                assets=assets_copy(t, "nopicture", damage("pictures/shell/enter.svg", None))),
            "nosound": Launch(t, "nosound", store={"startvideo": 1}, after=0.5,
                              assets=assets_copy(t, "nosound", damage("sounds/home.ogg", None))),
            "nofont": Launch(t, "nofont", store={"startvideo": 1}, after=0.5,
                             assets=assets_copy(t, "nofont", damage("fonts/DejaVuSans.ttf", None))),
        }
        with ThreadPoolExecutor(max_workers=len(cls.launches)) as pool:
            list(pool.map(Launch.run, cls.launches.values()))
        cls.start_screen = headless_shot(t, "start", "wait 6.5\n")
        cls.first_wall = headless_shot(t, "wall", "wait 6.6\ntap Canvas/start/content/enter\nwait 3.4\n")
        cls.south_wall = headless_shot(
            t, "south", f"wait 6.6\ntapxy {ENTER}\nwait 3.4\ntapxy 1080 0\nwait 2\ntapxy 1080 0\nwait 4\n")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def ran(self, name):
        launch = self.launches[name]
        self.assertEqual(launch.status, 0, launch.stderr)
        return launch

    def assertLooksLike(self, image, reference, what):
        for i, (a, b) in enumerate(zip(cells(image), cells(reference))):
            self.assertLess(max(abs(x - y) for x, y in zip(a, b)), 12, f"{what}: cell {i}: {a} against {b}")

    def test_first_launch_plays_the_intro_and_enters_the_first_wall(self):
        launch = self.ran("first")
        image = launch.image()
        self.assertEqual(image[:2], (1170, 540))
        self.assertLooksLike(image, self.first_wall, "the first wall")
        # The view (x 340 to 2340 of the canvas) shows a picture, and the white overlay has cleared from it.
        view = region(image, 680, 0, 2340, 1080)
        brightness = [sum(p) / 3 for p in view]
        self.assertLess(sum(brightness) / len(brightness), 200)
        self.assertGreater(max(brightness) - min(brightness), 60)
        self.assertNotEqual(cells(image), cells(self.start_screen))
        # The intro's soundtrack sounds while it plays, and the wall's music at the end.
        sound = samples(launch.sound)
        self.assertGreater(len(sound), 8 * RATE)
        self.assertGreater(loudest(sound, 1.5, 4.5), 300)
        self.assertGreater(loudest(sound, len(sound) / RATE - 0.5), 300)

    def test_the_fire_at_rest_looks_as_a_whole_frame_of_the_same_moment_does(self):
        image = self.ran("fire").image()
        self.assertLooksLike(image, self.south_wall, "the south wall")
        self.assertNotEqual(cells(image), cells(self.first_wall))

    def test_a_finger_enters_in_a_letterboxed_window_after_the_start_music(self):
        launch = self.ran("touch")
        image = launch.image()
        self.assertEqual(image[:2], (1000, 800))
        width, height, rows = image
        _, top, _ = canvas_box(width, height)
        bars = [rows[y][x] for y in list(range(0, int(top) - 1)) + list(range(height - int(top) + 1, height))
                for x in range(0, width, 7)]
        self.assertTrue(bars)
        self.assertEqual(set(bars), {(0, 0, 0)})
        self.assertLooksLike(image, self.first_wall, "the first wall, letterboxed")
        # "home" plays on the start screen until the tap, 3 s in (a slow start only shifts it later).
        self.assertGreater(loudest(samples(launch.sound), 0.0, 2.8), 300)

    def test_music_off_is_silent(self):
        launch = self.ran("quiet")
        self.assertLooksLike(launch.image(), self.start_screen, "the start screen")
        sound = samples(launch.sound)
        self.assertGreater(len(sound), 2 * RATE)
        self.assertEqual(loudest(sound), 0)

    def test_a_missing_video_lets_the_start_screen_appear(self):
        launch = self.ran("novideo")
        self.assertIn("intro.webm", launch.stderr)
        self.assertIn("could not be played", launch.stderr)
        self.assertLooksLike(launch.image(), self.start_screen, "the start screen")

    def test_a_damaged_picture_is_named_once_and_draws_nothing(self):
        for name in ("cut", "garbage"):
            with self.subTest(name):
                launch = self.ran(name)
                lines = [l for l in launch.stderr.splitlines() if "enter.svg" in l]
                self.assertEqual(len(lines), 1, launch.stderr)
                self.assertIn("cannot be drawn", lines[0])
                # Everything else is drawn: the start screen with a hole where the button was.
                self.assertNotEqual(cells(launch.image()), cells(self.start_screen))
                for i, (a, b) in enumerate(zip(cells(launch.image(), 4, 2), cells(self.start_screen, 4, 2))):
                    if i not in (5, 6):  # the cells that hold the button
                        self.assertLess(max(abs(x - y) for x, y in zip(a, b)), 12, f"cell {i}")

    def test_a_missing_picture_stops_the_launch_naming_the_file(self):
        launch = self.launches["nopicture"]
        self.assertEqual(launch.status, 3, launch.stderr)
        self.assertIn("shell/enter.svg", launch.stderr)

    def test_a_missing_sound_clip_is_reported_and_the_game_goes_on(self):
        launch = self.ran("nosound")
        self.assertIn("sound not found home", launch.stderr)
        self.assertLooksLike(launch.image(), self.start_screen, "the start screen")

    def test_the_font_comes_with_the_assets_and_a_missing_one_is_named_once(self):
        launch = self.ran("nofont")
        lines = [l for l in launch.stderr.splitlines() if "font " in l or "DejaVuSans" in l]
        self.assertEqual(len(lines), 1, launch.stderr)
        self.assertTrue(lines[0].startswith("error: no font for the texts: "), lines[0])
        self.assertIn(os.path.join("assets-nofont", "fonts", "DejaVuSans.ttf"), lines[0])
        # The game's own font is the only one looked for: with it, nothing is said about fonts.
        self.assertNotIn("font ", self.ran("first").stderr)

    def test_texts_are_centred_with_their_line_breaks_and_wrapped_to_their_width(self):
        image = headless_shot(self.tmp, "texts", "frames 1\n", os.path.join(ROOT, "tests", "front", "fixture"))
        width, height, rows = image

        def lit(colour, left, right):
            """x and y of the pixels of that colour within canvas columns left..right."""
            x0, y0, s = canvas_box(width, height)
            return [(x, y) for y in range(height) for x in range(int(x0 + left * s), int(x0 + right * s))
                    if colour(rows[y][x])]

        def bands(ys):
            ys, count = sorted(set(ys)), 0
            for i, y in enumerate(ys):
                count += i == 0 or y - ys[i - 1] > 3
            return count

        white = lit(lambda p: min(p) > 160, 0, 1170)
        self.assertTrue(white)
        self.assertEqual(bands(y for _, y in white), 2)  # "Two\nlines"
        centre = (min(x for x, _ in white) + max(x for x, _ in white)) / 2
        self.assertLess(abs(centre - 585 * width / 2340), 6)  # the label's centre, x = 585 of the canvas
        red = lit(lambda p: p[0] > 160 and p[1] < 80, 1170, 2340)
        self.assertGreaterEqual(bands(y for _, y in red), 3)
        xs = [x * 2340 / width for x, _ in red]
        self.assertGreaterEqual(min(xs), 1755 - 200)  # within the 400 wide label at x = 1755
        self.assertLessEqual(max(xs), 1755 + 200)

    def test_a_file_that_is_no_font_is_refused_at_launch(self):
        r = subprocess.run([BIN, "--store", os.path.join(self.tmp, "font.db"), "--font", __file__, "--screenshot",
                            os.path.join(self.tmp, "font.png")], capture_output=True, text=True, timeout=60,
                           env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                                    XDG_CACHE_HOME=self.tmp))
        self.assertEqual(r.returncode, 2)
        self.assertIn("font", r.stderr)
        self.assertIn(os.path.basename(__file__), r.stderr)

    def test_help_names_the_window_options(self):
        r = subprocess.run([BIN, "--help"], capture_output=True, text=True, timeout=30)
        for option in ("--replay", "--screenshot", "--after", "--window", "--fullscreen", "--font"):
            self.assertIn(option, r.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
