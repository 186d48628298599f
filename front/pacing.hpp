#pragma once

// How fast a busy window shows frames. No SDL here, so the unit tests can
// drive it on a clock of their own.

#include <algorithm>
#include <string_view>

namespace er::front {

// A renderer whose present waits for the display sets the pace itself. One
// that only claims to (SDL's software renderer reports vsync and never
// waits), or whose presents keep coming back far sooner than the display
// refreshes, is held here to the refresh rate instead.
class PresentPacer {
 public:
  // `refreshGap`: seconds between two refreshes of the display.
  PresentPacer(double refreshGap, bool vsyncClaimed, std::string_view rendererName)
      : gap_(refreshGap), waits_(vsyncClaimed && rendererName != "software") {}

  // After a busy frame begun at `began` was presented at `presented`: the
  // time before which the next frame must not begin.
  double NextFrameAt(double began, double presented) {
    if (waits_) {
      quick_ = havePresented_ && presented - lastPresented_ < kQuick * gap_ ? quick_ + 1 : 0;
      waits_ = quick_ < kQuickInARow;
    }
    havePresented_ = true;
    lastPresented_ = presented;
    return waits_ ? presented : began + gap_;
  }
  // A frame that was not presented (a hidden window) waits a refresh as well.
  [[nodiscard]] double NextUnshownFrameAt(double began) const { return began + gap_; }
  [[nodiscard]] bool TrustsVsync() const { return waits_; }
  [[nodiscard]] double Gap() const { return gap_; }

 private:
  // A present that waits for the display returns about a refresh after the
  // previous one; this many in a row returning in under half of it do not.
  static constexpr double kQuick = 0.5;
  static constexpr int kQuickInARow = 8;
  double gap_;
  bool waits_;
  int quick_ = 0;
  bool havePresented_ = false;
  double lastPresented_ = 0.0;
};

// How far a frame moves game time on, from the real time since the last frame. Only what moves could
// jump, so a busy game's step is capped; after a rest the clock simply catches up. The rest is given
// apart: it passes before the input that ended it is handled, or a finger that woke the game would
// count as held for the whole rest (a long press, which takes no tap).
struct FrameTime {
  double rest = 0.0;  // game time to pass before this frame's input
  double step = 0.0;  // the frame's own step, after its input
};

inline FrameTime NextFrameTime(double sinceLast, bool wasBusy, double longestStep, double frame) {
  if (wasBusy) {
    return {0.0, std::min(sinceLast, longestStep)};
  }
  if (sinceLast <= frame) {
    return {0.0, sinceLast};
  }
  return {sinceLast - frame, frame};
}

}  // namespace er::front
