#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/media/audio.hpp"
#include "engine/media/video.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/store.hpp"
#include "engine/time/clock.hpp"

namespace er::test {

inline Assets RealAssets() {
  return Assets{std::filesystem::path(ER_SOURCE_DIR) / "assets"};
}
inline Assets FixtureAssets() {
  return Assets{std::filesystem::path(ER_SOURCE_DIR) / "tests" / "fixtures"};
}

// A session on simulated time with recording devices and an in-memory store:
// frames are 1/60 s and the wall clock moves with them.
class TestWorld {
 public:
  explicit TestWorld(Assets assets = RealAssets()) { Make(std::move(assets)); }

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }

  // A root object that is woken (creation steps run) by Wake().
  GameObject& Root(std::string name) { return world_->CreateRoot(std::move(name)); }
  template <class T>
  T& Add(GameObject& object) {
    return static_cast<T&>(object.AddBehaviour(std::make_unique<T>()));
  }
  void Wake(GameObject& object) { object.Wake(); }

  // Loads a scene of the assets folder; fails the test on error.
  bool Load(const std::string& scene) {
    auto error = world_->LoadScene(scene);
    if (error) {
      loadError = error->message;
    }
    return !error;
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Advance(1.0 / 60.0);
    }
  }
  // One frame of any length, for timings that are no whole number of frames.
  void Advance(double seconds) {
    elapsed_ += seconds;
    clock.Set(kEpochMs + clockShiftMs + std::llround(elapsed_ * 1000.0));
    world_->Step(seconds);
  }
  void Wait(double seconds) { Frames(static_cast<int>(std::llround(seconds * 60.0))); }

  // Press in one frame and release in the next, like the driver's tap.
  void TapAt(Vec2 at) {
    world_->PointerDown(at);
    Frames(1);
    world_->PointerUp(at);
    Frames(1);
  }
  void Tap(const GameObject& object) { TapAt(object.WorldRect().Centre()); }

  // Quits and launches again on the same store, as a new process would.
  void Restart() {
    world_.reset();
    audio = RecordingAudio();
    video = SimulatedVideo();
    log = Log();
    Make(assets_);
  }

  // How many times the effect has sounded.
  [[nodiscard]] int SoundCount(const std::string& name) const {
    return static_cast<int>(std::count_if(audio.Effects().begin(), audio.Effects().end(),
                                          [&name](const RecordedEffect& e) { return e.name == name; }));
  }
  [[nodiscard]] bool Sounded(const std::string& name) const { return SoundCount(name) > 0; }
  [[nodiscard]] bool Logged(const std::string& text) const {
    for (const auto& line : log.Lines()) {
      if (line.text == text) {
        return true;
      }
    }
    return false;
  }

  static constexpr std::int64_t kEpochMs = 1798761600000;
  Log log;
  RecordingAudio audio;
  SimulatedVideo video;
  RecordingBrowser browser;
  SimulatedClock clock{kEpochMs};
  // Moves the device clock against frame time, as a player setting it would.
  std::int64_t clockShiftMs = 0;
  KeyValueStore store;
  std::string loadError;

 private:
  void Make(Assets assets) {
    assets_ = assets;
    log.SetEcho(false);
    world_ = std::make_unique<World>(Platform{audio, video, browser, clock}, store, log, std::move(assets));
  }
  Assets assets_;
  std::unique_ptr<World> world_;
  double elapsed_ = 0.0;  // frame time so far, over restarts too
};

}  // namespace er::test
