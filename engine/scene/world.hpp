#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/media/log.hpp"
#include "engine/media/video.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/object.hpp"
#include "engine/store/store.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/routine.hpp"
#include "engine/time/tween.hpp"

namespace er {

// The devices a session talks to: real ones in the window, recording ones headless.
struct Platform {
  AudioDevice& audio;
  VideoDevice& video;
  Browser& browser;
  WallClock& wallClock;
};

struct Assets {
  std::filesystem::path root;  // holds scenes/, pictures/, sounds/, video/
  [[nodiscard]] std::filesystem::path Scene(std::string_view name) const { return root / "scenes" / name; }
  [[nodiscard]] std::filesystem::path Picture(std::string_view file) const { return root / "pictures" / file; }
  [[nodiscard]] std::filesystem::path Sound(std::string_view file) const { return root / "sounds" / file; }
  [[nodiscard]] std::filesystem::path Video(std::string_view file) const { return root / "video" / file; }
};

struct SceneError {
  std::string message;  // names the file, the object path and the field
};

// One run of the game: the scene tree and everything that outlives a scene
// reload (services, tweens, routines, the store). Many can live in one process.
class World {
 public:
  World(Platform platform, KeyValueStore& store, Log& log, Assets assets);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Loads a scene at once, replacing the current one; on error nothing changes.
  std::optional<SceneError> LoadScene(const std::string& name);
  // Loads it at the end of the current frame, as a behaviour asks.
  void RequestSceneLoad(std::string name) { pendingScene_ = std::move(name); }
  [[nodiscard]] const std::string& SceneName() const { return sceneName_; }

  // Runs one frame of `dt` seconds.
  void Step(double dt);
  [[nodiscard]] double Time() const { return time_; }
  [[nodiscard]] std::int64_t Frame() const { return frame_; }
  [[nodiscard]] std::int64_t NowMs() const { return platform_.wallClock.NowMs(); }

  [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
  // A new root object, not yet awake: build it up, then call Wake() on it.
  GameObject& CreateRoot(std::string name);
  // The first active object of that name, depth first.
  [[nodiscard]] GameObject* FindActive(std::string_view name) const;
  [[nodiscard]] GameObject* FindByPath(std::string_view path) const;
  // Copies the subtree of `source` (behaviours and their fields; references
  // into the subtree point into the copy) as the last child of `parent`.
  GameObject& Clone(const GameObject& source, GameObject& parent);

  KeyValueStore& store() { return store_; }
  Log& log() { return log_; }
  AudioDevice& audio() { return platform_.audio; }
  VideoDevice& video() { return platform_.video; }
  Browser& browser() { return platform_.browser; }
  const Assets& assets() const { return assets_; }
  TweenRunner& tweens() { return tweens_; }
  RoutineScheduler& routines() { return routines_; }
  std::uint64_t StartTween(TweenParams params) { return tweens_.Start(std::move(params), time_); }

  // Session-wide state of one kind, made on first use, kept across scene loads.
  template <class T>
  T& Service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) {
      slot = std::make_shared<T>();
    }
    return *std::static_pointer_cast<T>(slot);
  }

  // Pointer input in scene coordinates, delivered in the next frame.
  void PointerDown(Vec2 at) { input_.push_back({InputKind::Down, at}); }
  void PointerUp(Vec2 at) { input_.push_back({InputKind::Up, at}); }
  void PointerMove(Vec2 at) { input_.push_back({InputKind::Move, at}); }
  // A press held this long (frame time) without a drag is a long press: it
  // ends without a click. Zero, the default, leaves every press a tap.
  void SetLongPress(double seconds) { longPress_ = seconds; }
  // Where the pointer is held down, when a long press is under way.
  [[nodiscard]] std::optional<Vec2> LongPressAt() const;
  // Whether the next frame must come at once: a tween runs, a video plays,
  // input is queued, a scene load or a first-frame step is pending.
  [[nodiscard]] bool Busy() const;
  // Otherwise, the frame-clock time at which something is next due (a timed
  // routine or a frame animation's next picture), or a negative number.
  [[nodiscard]] double NextDue() const;
  // The wall-clock time (ms) of the next frame animation step, if any runs.
  void SetAnimationsDueMs(std::optional<std::int64_t> dueMs) { animationsDueMs_ = dueMs; }

  // A behaviour that will switch an object on shortly (the start screen, once
  // the intro has played) says so, so that a window can get its pictures
  // ready meanwhile. Nothing the game does depends on it; headless, nobody asks.
  void ShowSoon(GameObject& object) { showSoon_.emplace_back(&object); }
  std::vector<ObjRef> TakeShowSoon() { return std::exchange(showSoon_, {}); }

  // Engine bookkeeping, called by scene objects.
  void QueueStart(Behaviour& behaviour);
  void QueueDestroy(GameObject& object);

 private:
  enum class InputKind { Down, Up, Move };
  struct Input {
    InputKind kind;
    Vec2 at;
  };
  struct PendingStart {
    ObjRef owner;
    Behaviour* behaviour;
  };
  void RunStarts();
  void RunUpdates();
  void DeliverInput();
  void EndOfFrame();
  void ReplaceScene(std::vector<std::shared_ptr<GameObject>> roots, std::string name);

  Platform platform_;
  KeyValueStore& store_;
  Log& log_;
  Assets assets_;
  TweenRunner tweens_;
  RoutineScheduler routines_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<PendingStart> pendingStarts_;
  std::vector<ObjRef> pendingDestroy_;
  std::vector<ObjRef> showSoon_;
  std::vector<Input> input_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  double time_ = 0.0;
  std::int64_t frame_ = 0;
  std::optional<std::int64_t> animationsDueMs_;

  // Pointer state between press and release.
  ObjRef pressed_;
  ObjRef dragTarget_;
  Vec2 pressAt_;
  Vec2 lastAt_;
  bool pointerDown_ = false;
  bool dragging_ = false;
  bool clickEligible_ = false;
  double pressTime_ = 0.0;
  double longPress_ = 0.0;

  friend class PointerDispatch;
};

}  // namespace er
