/*
 * Simulates playback by comparing the clock given to Update with the time noted at Play.
 */
#include "engine/media/video.hpp"

#include <utility>

namespace er {

void SimulatedVideo::Play(const std::string& clip, double length, std::function<void()> onEnd) {
  clip_ = clip;
  length_ = length;
  startedAt_ = now_;
  playing_ = true;
  onEnd_ = std::move(onEnd);
}

void SimulatedVideo::Stop() {
  playing_ = false;
  onEnd_ = nullptr;
}

void SimulatedVideo::Update(double now) {
  now_ = now;
  if (playing_ && now_ - startedAt_ >= length_ - 1e-9) {
    playing_ = false;
    // Emptied before the call, so the end fires once and a callback that starts another clip keeps
    // its new onEnd_.
    auto done = std::exchange(onEnd_, nullptr);
    if (done) {
      done();
    }
  }
}

}  // namespace er
