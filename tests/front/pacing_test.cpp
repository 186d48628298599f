// A busy window's frames against a clock of the test's own: however little a
// frame costs, no renderer shows more frames than the display refreshes.
#include "front/pacing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace er {
namespace {

using front::PresentPacer;

constexpr double kRefresh = 1.0 / 60.0;

// Runs a busy loop for one second of the clock: each frame costs `work`
// seconds, then the present takes `presentWaits(now)` more, then the loop
// sleeps until the pacer lets the next frame begin. Returns the presents.
template <class PresentWaits>
int PresentsInOneSecond(PresentPacer& pacer, double work, PresentWaits presentWaits) {
  double now = 0.0;
  int presents = 0;
  while (true) {
    const double began = now;
    now += work;
    now += presentWaits(now);
    if (now > 1.0) {
      return presents;
    }
    ++presents;
    now = std::max(now, pacer.NextFrameAt(began, now));
  }
}

// A display that really waits: the present returns at the next refresh.
double UntilNextRefresh(double now) {
  const double next = (std::floor(now / kRefresh) + 1.0) * kRefresh;
  return next - now;
}

TEST(PresentPacerTest, NoRendererPresentsMoreOftenThanTheDisplayRefreshes) {
  struct Case {
    const char* name;
    bool vsyncClaimed;
    const char* renderer;
    bool presentWaits;
    int most;  // presents allowed in one second
    bool trustedAtEnd;
  };
  const Case cases[] = {
      // SDL's software renderer says it waits and never does: paced from the first frame.
      {"software renderer claiming vsync", true, "software", false, 60, false},
      {"software renderer without vsync", false, "software", false, 60, false},
      {"accelerated renderer without vsync", false, "opengl", false, 60, false},
      // An accelerated one whose presents return at once: found out after a few frames.
      {"accelerated renderer whose vsync does not wait", true, "opengl", false, 60 + 9, false},
      {"accelerated renderer whose vsync waits", true, "opengl", true, 61, true},
  };
  for (const Case& c : cases) {
    PresentPacer pacer(kRefresh, c.vsyncClaimed, c.renderer);
    const int presents =
        PresentsInOneSecond(pacer, 0.0005, [&c](double now) { return c.presentWaits ? UntilNextRefresh(now) : 0.0; });
    EXPECT_LE(presents, c.most) << c.name;
    // Paced, it still keeps up with the display.
    EXPECT_GE(presents, 58) << c.name;
    EXPECT_EQ(pacer.TrustsVsync(), c.trustedAtEnd) << c.name;
  }
}

TEST(PresentPacerTest, AFrameSlowerThanARefreshIsNotHeldBackFurther) {
  PresentPacer pacer(kRefresh, true, "software");
  EXPECT_EQ(PresentsInOneSecond(pacer, 0.049, [](double) { return 0.0; }), 20);
}

}  // namespace
}  // namespace er

// A busy game's step is capped; after a rest the rest passes first, apart from the frame's own step, so
// the input that ended the rest is handled at the time it came.
TEST(FrameTimeTest, ARestPassesBeforeTheInputThatEndsIt) {
  struct Case {
    double sinceLast;
    bool wasBusy;
    double rest;
    double step;
  };
  const double frame = 1.0 / 60.0;
  for (const Case& c : {Case{0.016, true, 0.0, 0.016}, Case{0.5, true, 0.0, 0.1}, Case{0.01, false, 0.0, 0.01},
                        Case{5.0, false, 5.0 - frame, frame}}) {
    const er::front::FrameTime t = er::front::NextFrameTime(c.sinceLast, c.wasBusy, 0.1, frame);
    EXPECT_DOUBLE_EQ(t.rest, c.rest) << c.sinceLast;
    EXPECT_DOUBLE_EQ(t.step, c.step) << c.sinceLast;
  }
}
