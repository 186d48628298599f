#!/usr/bin/env python3
"""The real window with no display: what lies under an opaque full-screen picture (the start
screen) or under the intro's video is neither rasterised nor drawn, and what was rasterised is
read back from the user's cache folder on the next launch.

A picture that is looked at is checked, and a damaged one is named on standard error; so damaged
pictures under the start screen and under the video show whether they were rasterised at all."""
import os, shutil, sqlite3, subprocess, sys, tempfile, unittest

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/enchanted-room")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
ENTER = "0 -330"  # the start screen's enter button, in scene coordinates
# Under the start screen on a returning launch: the room's first wall and the bag's panel.
UNDER_START = ["pictures/room/wall_north.svg", "pictures/room/panel.svg"]
# Under the intro's video on a first launch: the intro's own backdrop.
UNDER_VIDEO = ["pictures/shell/intro.svg"]


class Player:
    """A data and a cache folder of its own (the save and the rasterised pictures) and a copy of the assets."""

    def __init__(self, tmp, name, damaged, returning):
        self.dir = os.path.join(tmp, name)
        self.assets = os.path.join(self.dir, "assets")
        shutil.copytree(ASSETS, self.assets, ignore=shutil.ignore_patterns("tools"))
        for relative in damaged:
            with open(os.path.join(self.assets, relative), "w") as f:
                f.write("<svg> cut short")
        self.store = os.path.join(self.dir, "save.db")
        if returning:
            subprocess.run([BIN, "--headless", "--store", self.store, "--script", "-"], input="frames 1\n", text=True,
                           capture_output=True, timeout=60, check=True)
            con = sqlite3.connect(self.store)
            con.execute("insert or replace into kv(key, value) values ('startvideo', 1)")
            con.commit()
            con.close()

    def launch(self, replay="", after=0.5, home=None):
        with open(os.path.join(self.dir, "replay.txt"), "w") as f:
            f.write(replay)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=self.dir,
                   XDG_CACHE_HOME=os.path.join(self.dir, "cache"))
        if home:
            # No cache folder named: the user's own, under HOME.
            del env["XDG_CACHE_HOME"]
            env["HOME"] = home
        r = subprocess.run([BIN, "--store", self.store, "--assets", self.assets, "--replay",
                            os.path.join(self.dir, "replay.txt"), "--screenshot", os.path.join(self.dir, "shot.png"),
                            "--after", str(after), "--fast"], capture_output=True, text=True, timeout=120, env=env)
        assert r.returncode == 0, r.stderr
        return r.stderr

    def kept(self):
        """The files of rasterised pictures kept in the cache folder."""
        return os.listdir(os.path.join(self.dir, "cache", "enchanted-room", "pictures"))


def content_name(relative):
    """The name the cache gives a picture's files: a hash (64-bit FNV-1a) of the SVG's bytes."""
    h = 0xcbf29ce484222325
    with open(os.path.join(ASSETS, relative), "rb") as f:
        for byte in f.read():
            h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def named(stderr, relatives):
    return [r for r in relatives if os.path.basename(r) in stderr]


class FramePlan(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="er-plan-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_nothing_under_the_start_screen_is_rasterised_until_the_room_shows(self):
        player = Player(self.tmp, "start", UNDER_START, returning=True)
        self.assertEqual(named(player.launch(after=0.5), UNDER_START), [])
        # Once the start screen is gone, the same pictures are looked at, and found damaged.
        stderr = player.launch(replay=f"at 0.5 tapxy {ENTER}\n", after=4.0)
        self.assertEqual(named(stderr, UNDER_START), UNDER_START, stderr)

    def test_nothing_under_the_intro_video_is_rasterised(self):
        player = Player(self.tmp, "intro", UNDER_VIDEO, returning=False)
        stderr = player.launch(after=2.0)
        self.assertEqual(named(stderr, UNDER_VIDEO), [], stderr)

    def test_while_the_intro_plays_the_start_screen_that_follows_it_is_rasterised(self):
        player = Player(self.tmp, "ahead", [], returning=False)
        # Quit a second into the six of the intro: the start screen never showed.
        player.launch(after=1.0)
        start, enter = content_name("pictures/shell/start.svg"), content_name("pictures/shell/enter.svg")
        # At the window's size (1170 x 540, half the canvas), and how it looks at its own.
        names = (f"{start}-1170x540.pixels", f"{start}.look", f"{enter}-260x85.pixels")
        for name in names:
            self.assertIn(name, player.kept())
        # When it shows, it is read back, not rasterised and written anew (in a file of its own).
        folder = os.path.join(player.dir, "cache", "enchanted-room", "pictures")
        files = {name: os.stat(os.path.join(folder, name)).st_ino for name in names}
        player.launch(after=7.0)
        self.assertEqual({name: os.stat(os.path.join(folder, name)).st_ino for name in names}, files)

    def test_a_returning_launch_reads_back_what_the_last_one_rasterised(self):
        player = Player(self.tmp, "again", [], returning=True)
        player.launch(after=0.5)
        kept = sorted(player.kept())
        self.assertTrue(any(name.endswith(".pixels") for name in kept), kept)
        # The same start screen again: nothing new to keep.
        player.launch(after=0.5)
        self.assertEqual(sorted(player.kept()), kept)

    def test_without_a_cache_folder_named_the_pictures_go_to_the_one_in_home_not_beside_the_save(self):
        player = Player(self.tmp, "home", [], returning=True)
        home = os.path.join(self.tmp, "home-of-home")
        player.launch(after=0.5, home=home)
        kept = os.listdir(os.path.join(home, ".cache", "enchanted-room", "pictures"))
        self.assertTrue(any(name.endswith(".pixels") for name in kept), kept)
        beside = [folder for folder, _, _ in os.walk(player.dir) if os.path.basename(folder) == "pictures"
                  and "assets" not in folder]
        self.assertEqual(beside, [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
