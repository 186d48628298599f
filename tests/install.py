#!/usr/bin/env python3
"""The installed game: `cmake --install` into a scratch prefix lays out the program, its assets, a
launcher, an icon, AppStream metainfo and the font's licence (the launcher and the metainfo as their
validators accept them, where installed); the installed program, started from another folder, plays
a driver script on the installed assets (not the source tree's) and renders screenshots, headless
and (in a build with the window) in the window, where the intro plays through the installed video
decoder module (a damaged one is named and the start screen follows). A packager's configure
(BUILD_TESTING off) looks for neither GoogleTest nor Google Benchmark.

Usage: python3 tests/install.py BUILD/enchanted-room   (CTest passes ER_CMAKE and ER_VERSION)
"""
import glob, os, shutil, subprocess, sys, tempfile, unittest

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
BUILD = os.path.dirname(BIN)
CMAKE = os.environ.get("ER_CMAKE", "cmake")
APP_ID = "org.enchanted_room.EnchantedRoom"

SCRIPT = """# through the intro, into the room
wait 6.6
expect store.startvideo == 1
tap Canvas/start/content/enter
wait 3
expect audio.music.name == "room"
screenshot {shot}
"""


def has_window():
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        return "ER_BUILD_FRONT:BOOL=ON" in f.read()


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="er-install-")
        cls.prefix = os.path.join(cls.tmp, "prefix")
        r = subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], capture_output=True, text=True,
                           timeout=300)
        assert r.returncode == 0, r.stdout + r.stderr
        cls.bin = os.path.join(cls.prefix, "bin", "enchanted-room")
        cls.share = os.path.join(cls.prefix, "share")
        # Somewhere that is neither the sources nor the build.
        cls.elsewhere = os.path.join(cls.tmp, "elsewhere")
        os.makedirs(cls.elsewhere)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def run_installed(self, args, script="", env=None):
        return subprocess.run([self.bin, *args], input=script, capture_output=True, text=True, timeout=240,
                              cwd=self.elsewhere, env=dict(os.environ, **(env or {})))

    def test_the_layout(self):
        assets = os.path.join(self.share, "enchanted-room")
        for rel in ("scenes/mainScene.json", "pictures/shell/enter.svg", "sounds/home.ogg", "video/intro.webm",
                    "fonts/DejaVuSans.ttf"):
            self.assertTrue(os.path.isfile(os.path.join(assets, rel)), rel)
        self.assertFalse(os.path.exists(os.path.join(assets, "tools")), "the generators are not installed")
        for rel in (f"applications/{APP_ID}.desktop", f"metainfo/{APP_ID}.metainfo.xml",
                    f"icons/hicolor/scalable/apps/{APP_ID}.svg"):
            self.assertTrue(os.path.isfile(os.path.join(self.share, rel)), rel)
        docs = [files for folder, _, files in os.walk(os.path.join(self.share, "doc"))]
        self.assertIn("LICENSE-DejaVu", sum(docs, []))
        with open(os.path.join(self.share, "applications", f"{APP_ID}.desktop")) as f:
            desktop = f.read()
        self.assertIn("Exec=enchanted-room\n", desktop)
        self.assertIn(f"Icon={APP_ID}\n", desktop)

    def test_the_launcher_is_valid(self):
        tool = shutil.which("desktop-file-validate")
        if not tool:
            self.skipTest("desktop-file-validate is not installed")
        r = subprocess.run([tool, os.path.join(self.share, "applications", f"{APP_ID}.desktop")], capture_output=True,
                           text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(r.stdout + r.stderr, "")

    def test_the_metainfo_is_valid(self):
        tool = shutil.which("appstreamcli")
        if not tool:
            self.skipTest("appstreamcli is not installed")
        path = os.path.join(self.share, "metainfo", f"{APP_ID}.metainfo.xml")
        r = subprocess.run([tool, "validate", "--no-net", "--pedantic", path], capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_the_version(self):
        r = self.run_installed(["--version"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, r"^enchanted-room [0-9]+\.[0-9]+\.[0-9]+\n$")
        if "ER_VERSION" in os.environ:
            self.assertEqual(r.stdout, f"enchanted-room {os.environ['ER_VERSION']}\n")

    def test_a_script_plays_from_another_folder(self):
        if not has_window():
            # Without the window code there is no screenshot; the rest plays the same.
            script = SCRIPT.replace("screenshot {shot}\n", "")
        else:
            script = SCRIPT.format(shot=os.path.join(self.tmp, "headless.png"))
        path = os.path.join(self.tmp, "enter.play")
        with open(path, "w") as f:
            f.write(script)
        r = self.run_installed(["--headless", "--store", os.path.join(self.tmp, "headless.db"), "--script", path])
        self.assertEqual(r.returncode, 0, r.stderr)
        if has_window():
            with open(os.path.join(self.tmp, "headless.png"), "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_the_window_draws_from_another_folder(self):
        if not has_window():
            self.skipTest("a build without the window")
        shot = os.path.join(self.tmp, "window.png")
        r = self.run_installed(["--store", os.path.join(self.tmp, "window.db"), "--screenshot", shot, "--after", "7",
                                "--fast"],
                               env={"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy",
                                    "XDG_CACHE_HOME": os.path.join(self.tmp, "cache")})
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("error", r.stderr)
        with open(shot, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        # Rasterised pictures go to the user's cache folder.
        self.assertTrue(os.listdir(os.path.join(self.tmp, "cache", "enchanted-room", "pictures")))

    def video_module(self, prefix):
        found = glob.glob(os.path.join(prefix, "lib*", "**", "enchanted-room-video.*"), recursive=True)
        self.assertEqual(len(found), 1, found)
        return found[0]

    def window_until_the_start_screen(self, prefix, name, env=None):
        shot = os.path.join(self.tmp, name + ".png")
        r = subprocess.run([os.path.join(prefix, "bin", "enchanted-room"), "--store", os.path.join(self.tmp, name + ".db"),
                            "--screenshot", shot, "--after", "7", "--fast"], capture_output=True, text=True,
                           timeout=240, cwd=self.elsewhere,
                           env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                                    XDG_CACHE_HOME=os.path.join(self.tmp, name + "-cache"), **(env or {})))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(shot, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        return r

    def test_the_intro_plays_through_the_installed_decoder(self):
        if not has_window():
            self.skipTest("a build without the window")
        module = self.video_module(self.prefix)
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "bin", os.path.basename(module))))
        if os.path.exists("/lib/ld-linux.so.2") or os.path.exists("/lib64/ld-linux-x86-64.so.2"):
            # glibc's loader says which file it opened: the installed module, not the build's.
            trace = os.path.join(self.tmp, "loaded")
            r = self.window_until_the_start_screen(self.prefix, "intro", {"LD_DEBUG": "files", "LD_DEBUG_OUTPUT": trace})
            self.assertNotIn("error", r.stderr)
            said = "".join(open(path).read() for path in glob.glob(trace + ".*"))
            self.assertIn(f"file={module} ", said)
            self.assertNotIn(f"file={os.path.join(BUILD, os.path.basename(module))} ", said)

    def test_the_program_links_nothing_it_opens_only_when_needed(self):
        # FFmpeg, SDL2_image and SDL2_ttf would load with every launch again, which no test of what the
        # game does would notice: only the launch would be slower.
        if not has_window():
            self.skipTest("a build without the window")
        tool = shutil.which("readelf")
        if not tool:
            self.skipTest("readelf is not installed")
        r = subprocess.run([tool, "-d", self.bin], capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        needed = [line.split("[", 1)[1].rstrip("]") for line in r.stdout.splitlines() if "(NEEDED)" in line]
        self.assertIn("libSDL2-2.0.so.0", needed)
        for later in ("libavformat", "libavcodec", "libavutil", "libswscale", "libswresample", "libSDL2_image",
                      "libSDL2_ttf"):
            self.assertFalse([n for n in needed if n.startswith(later)], (later, needed))

    def test_a_damaged_decoder_is_named_and_the_start_screen_follows(self):
        if not has_window():
            self.skipTest("a build without the window")
        damaged = os.path.join(self.tmp, "damaged-decoder")
        shutil.copytree(self.prefix, damaged)
        module = self.video_module(damaged)
        with open(module, "wb") as f:
            f.write(b"not a module")
        r = self.window_until_the_start_screen(damaged, "damaged")
        self.assertIn("intro.webm could not be played", r.stderr)
        self.assertIn(module, r.stderr)

    def test_a_packagers_build_looks_for_neither_googletest_nor_benchmark(self):
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        out = os.path.join(self.tmp, "packager")
        r = subprocess.run([CMAKE, "-S", root, "-B", out, "-DBUILD_TESTING=OFF", "-DCMAKE_BUILD_TYPE=Release",
                            "-DER_BUILD_FRONT=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                            "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"], capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        tests = os.path.join(out, "CTestTestfile.cmake")
        if os.path.exists(tests):
            with open(tests) as f:
                self.assertNotIn("add_test", f.read())

    def test_the_installed_assets_are_the_ones_read(self):
        # A copy of the prefix whose scene is broken (the sources' is whole): that copy is what is read.
        broken = os.path.join(self.tmp, "broken")
        shutil.copytree(self.prefix, broken)
        with open(os.path.join(broken, "share", "enchanted-room", "scenes", "top.json"), "w") as f:
            f.write('{"name": "top", "size": [1, 2,]}')
        r = subprocess.run([os.path.join(broken, "bin", "enchanted-room"), "--headless"], input="",
                           capture_output=True, text=True, timeout=60, cwd=self.elsewhere)
        self.assertEqual(r.returncode, 3, r.stderr)
        self.assertIn("scenes/top.json: syntax error", r.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
