/*
 * Plays the game from script lines, turning them into pointer events, waits and checks on a World
 * that advances in steps of 1/60 s of simulated time. RunHeadless launches one Driver, feeds it
 * the lines and turns the outcome into an exit status. The Driver owns the current launch, which a
 * restart replaces, and the clock and frame count, which run on across restarts. The clock moves
 * only in Frames, so no command waits for real time. A launch must have succeeded before a line is
 * run or a dump taken, since both use its world unchecked.
 */
#include "engine/headless/driver.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/headless/dump.hpp"
#include "engine/headless/expect.hpp"
#include "engine/headless/target.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/video.hpp"
#include "engine/store/store.hpp"
#include "engine/time/clock.hpp"

namespace er {

namespace {

// The rate is also written out as 60 in kMaxFrames and in the wait and drag commands, so all of
// them have to change together.
constexpr double kFrame = 1.0 / 60.0;
// No script needs more game time at once than a day; past it a wait would
// run for hours of real time, or overflow and run nothing at all.
constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;
// 86400 s at 60 frames each gives the 5184000 quoted in the message of the frames command.
constexpr double kMaxFrames = kMaxSeconds * 60.0;
// One launch of the game: what a process holds in memory.
struct Launch {
  // The order matters: members are destroyed last to first, so the world goes before the store,
  // and both before the log and the devices they were given.
  Log log;
  RecordingAudio audio;
  SimulatedVideo video;
  RecordingBrowser browser;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<World> world;
};

// Keeps references to the options and streams, which must outlive it.
class Driver {
 public:
  Driver(const DriverOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  // False when the scene could not be built.
  bool Launch() {
    // Must come first: it saves the old in-memory entries that the new store is filled from, and
    // lets go of a store file before it is opened again.
    Quit();
    auto next = std::make_unique<struct Launch>();
    if (options_.store) {
      next->store = KeyValueStore::OpenFile(*options_.store, next->log);
    } else {
      // Without a file, a restart still finds what the last launch wrote.
      next->store = std::make_unique<KeyValueStore>(memory_, nullptr);
    }
    // The world is given parts of `next`. Moving the pointer into launch_ later leaves the Launch
    // at its address, so those parts stay where they are.
    next->world = std::make_unique<World>(Platform{next->audio, next->video, next->browser, clock_}, *next->store,
                                          next->log, options_.assets);
    // On failure `next` is dropped and launch_ stays null after Quit, so no command may run until
    // a launch succeeds.
    if (auto error = next->world->LoadScene(options_.scene)) {
      err_ << "error: the game cannot start:\n" << error->message;
      err_.flush();
      return false;
    }
    launch_ = std::move(next);
    return true;
  }

  // Keeps an in-memory store's content for the next launch.
  void Quit() {
    if (launch_ && !options_.store) {
      memory_ = launch_->store->Entries();
    }
    launch_.reset();
  }

  void Frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
      ++frames_;
      // Worked out from the total count, so rounding does not add up: frame 1 stands at 17 ms and
      // frame 3 at 50 ms, where adding 17 each time would give 51. The clock is set before the
      // step, so the world sees the new time during it.
      clock_.Set(kEpochMs + std::llround(static_cast<double>(frames_) * 1000.0 * kFrame));
      launch_->world->Step(kFrame);
    }
  }

  // Runs one script line; returns false on a script error (already reported).
  bool Run(const std::string& raw, int lineNo) {
    const std::string line = Trim(StripComment(raw));
    if (line.empty()) {
      return true;
    }
    // Only a space ends the command word. With none, substr takes the whole line and `rest` is
    // empty.
    const auto space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
    World& world = *launch_->world;
    auto fail = [&](const std::string& what) {
      err_ << "line " << lineNo << ": " << what << "\n";
      err_.flush();
      return false;
    };
    if (command == "wait") {
      double s = 0;
      if (!Number(rest, s) || !(s >= 0 && s <= kMaxSeconds)) {
        return fail("wait takes a number of seconds from 0 to a day (86400)");
      }
      // Rounds to whole frames: 0.5 s gives 30, 0.01 s gives 1 and 0.005 s none.
      Frames(std::llround(s * 60.0));
    } else if (command == "frames") {
      double n = 0;
      if (!Number(rest, n) || !(n >= 0 && n <= kMaxFrames)) {
        return fail("frames takes a count from 0 to a day's frames (5184000)");
      }
      Frames(std::llround(n));
    } else if (command == "tap" || command == "tapxy" || command == "press" || command == "release") {
      Vec2 at;
      if (command == "tap") {
        std::string error;
        GameObject* target = ResolveTarget(world, rest, error);
        if (target == nullptr) {
          return fail("tap: " + error);
        }
        // From here on a tap on a named object is just a point, the centre of its rectangle, and
        // shares the path of tapxy.
        at = target->WorldRect().Centre();
        if (!target->ActiveInHierarchy()) {
          return fail("tap: " + rest + " is not on screen: it is switched off");
        }
        if (!OnCanvas(at)) {
          return fail("tap: " + rest + " is not on screen: its centre " + PointText(at) + " lies off the canvas" +
                      kCanvasText);
        }
      } else if (!Point(rest, at)) {
        return fail(command + " takes X Y");
      } else if (!OnCanvas(at)) {
        return fail(command + ": " + PointText(at) + " lies off the canvas" + kCanvasText);
      }
      // A tap does both halves, press only the first and release only the second. Each half gets
      // its own frame, so the world steps between down and up, and a tap takes two frames.
      if (command != "release") {
        world.PointerDown(at);
        Frames(1);
      }
      if (command != "press") {
        world.PointerUp(at);
        Frames(1);
      }
    } else if (command == "drag") {
      std::istringstream in(rest);
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      double s = 0;
      std::string tail;
      if (!(in >> x1 >> y1 >> x2 >> y2 >> s) || (in >> tail) || !(s >= 0 && s <= kMaxSeconds)) {
        return fail("drag takes X1 Y1 X2 Y2 SECONDS, with SECONDS from 0 to a day (86400)");
      }
      if (!OnCanvas({x1, y1}) || !OnCanvas({x2, y2})) {
        return fail("drag: " + PointText({x1, y1}) + " or " + PointText({x2, y2}) + " lies off the canvas" +
                    kCanvasText);
      }
      // At least one step, so that a drag of 0 s still moves to its end. A drag of 0.5 s makes 30
      // moves and takes 32 frames with the press and the release.
      const auto steps = std::max<std::int64_t>(1, std::llround(s * 60.0));
      world.PointerDown({x1, y1});
      Frames(1);
      for (std::int64_t i = 1; i <= steps; ++i) {
        // Runs from 1/steps up to 1, so the last move is at the end point; the press has already
        // covered the start.
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        world.PointerMove({Lerp(x1, x2, k), Lerp(y1, y2, k)});
        Frames(1);
      }
      world.PointerUp({x2, y2});
      Frames(1);
    } else if (command == "restart") {
      if (!Launch()) {
        // Nothing is left to play on: the run ends as a launch that failed.
        gone_ = true;
        return fail("restart: the game cannot start");
      }
    } else if (command == "dump") {
      if (rest.empty()) {
        return fail("dump takes a file name or -");
      }
      const std::string text = DumpText(Dump());
      if (rest == "-") {
        out_ << text << "\n";
        out_.flush();
      } else {
        std::ofstream file(rest);
        if (!(file << text << "\n")) {
          return fail("dump: cannot write " + rest);
        }
      }
    } else if (command == "expect") {
      ExpectResult r = CheckExpectation(Dump(), world, rest);
      // A malformed expectation is a script error. One that merely fails is counted, and the
      // script goes on, so a single run can report several failures.
      if (r.syntaxError) {
        return fail("expect: " + r.message);
      }
      if (!r.held) {
        ++failures_;
        err_ << "line " << lineNo << ": expect failed: " << rest << " (" << r.message << ")\n";
        err_.flush();
      }
    } else if (command == "screenshot") {
      if (!options_.screenshot) {
        return fail("screenshot needs the window code, which this build lacks");
      }
      std::string error;
      if (!options_.screenshot(world, rest, error)) {
        return fail("screenshot: " + error);
      }
    } else {
      return fail("unknown command '" + command + "'");
    }
    return true;
  }

  Json Dump() { return DumpState(*launch_->world, {launch_->audio, launch_->video, launch_->browser}); }

  [[nodiscard]] int Failures() const { return failures_; }
  // True once a restart has failed: there is no game left to run commands on.
  [[nodiscard]] bool Gone() const { return gone_; }

 private:
  // '#' opens a comment at the start of a line, or after a blank when a blank
  // or the end follows; so "tap #name" keeps its target.
  static std::string StripComment(const std::string& s) {
    // "wait 1 # rest" is cut before the #, while "tap a#b" stays whole. At the start of a line no
    // blank is needed after it.
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '#') {
        continue;
      }
      const bool first = s.find_first_not_of(" \t") == i;
      const bool spaced =
          i > 0 && (s[i - 1] == ' ' || s[i - 1] == '\t') && (i + 1 == s.size() || s[i + 1] == ' ' || s[i + 1] == '\t');
      if (first || spaced) {
        return s.substr(0, i);
      }
    }
    return s;
  }
  static std::string Trim(const std::string& s) {
    // Counting \r as blank lets scripts with Windows line ends run. A line of blanks alone gives
    // an empty string, which Run skips.
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) {
      return "";
    }
    const auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
  }
  static bool Number(const std::string& s, double& out) {
    std::istringstream in(s);
    std::string tail;
    // The text must hold one number and nothing else: "2" passes, while "2 3" and "2x" leave a
    // tail and fail. `out` may have changed even on failure, so callers test the result first.
    return static_cast<bool>(in >> out) && !(in >> tail);
  }
  static std::string PointText(Vec2 at) {
    std::ostringstream text;
    text << "(" << at.x << ", " << at.y << ")";
    return text.str();
  }
  static constexpr const char* kCanvasText = " (x from -1170 to 1170, y from -540 to 540)";
  static bool Point(const std::string& s, Vec2& out) {
    std::istringstream in(s);
    std::string tail;
    return static_cast<bool>(in >> out.x >> out.y) && !(in >> tail);
  }

  static constexpr std::int64_t kEpochMs = 1798761600000;  // 2027-01-01, UTC
  const DriverOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  SimulatedClock clock_{kEpochMs};
  // Never set back, not even by a restart, so game time only moves forward.
  std::int64_t frames_ = 0;
  int failures_ = 0;
  bool gone_ = false;
  // Entries carried from one launch to the next when no store file is given; unused otherwise.
  StoreEntries memory_;
  std::unique_ptr<struct Launch> launch_;
};

}  // namespace

int RunHeadless(const DriverOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  Driver driver(options, out, err);
  if (!driver.Launch()) {
    return kExitSceneError;
  }
  bool scriptError = false;
  if (options.script) {
    std::ifstream file;
    std::istream* source = &in;
    const bool interactive = *options.script == "-";
    if (!interactive) {
      file.open(*options.script);
      if (!file) {
        err << "error: cannot read script " << *options.script << "\n";
        return kExitUsage;
      }
      source = &file;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(*source, line)) {
      ++lineNo;
      if (!driver.Run(line, lineNo)) {
        // Returns before the dump below, because after a failed restart there is no world left to
        // describe.
        if (driver.Gone()) {
          return kExitSceneError;
        }
        scriptError = true;
        // A script file stops at its first error. Lines from standard input go on being read, but
        // the error is remembered for the exit status.
        if (!interactive) {
          break;
        }
      }
    }
  }
  // Written even after a script error, so the dump shows the state in which the script stopped.
  if (options.dump) {
    std::ofstream file(*options.dump);
    file << DumpText(driver.Dump(), 1) << "\n";
    if (!file) {
      err << "error: cannot write " << options.dump->string() << "\n";
      return kExitUsage;
    }
  }
  // A script error outranks failed expectations in the exit status.
  if (scriptError) {
    return kExitUsage;
  }
  return driver.Failures() > 0 ? kExitExpectFailed : kExitOk;
}

}  // namespace er
