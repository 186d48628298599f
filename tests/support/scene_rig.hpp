#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/room.hpp"
#include "tests/support/test_world.hpp"

namespace er::test {

// The first picture the object's frames show in state s, as the scene lists them.
inline std::string FirstPicture(const GameObject& o, int s) {
  const auto* frames = o.Get<EnvItemImage>();
  if (frames == nullptr || s < 0 || static_cast<std::size_t>(s) >= frames->ImageIndexList.size()) {
    return "<no state " + std::to_string(s) + ">";
  }
  const int first = s == 0 ? 0 : frames->ImageIndexList[static_cast<std::size_t>(s) - 1] + 1;
  return frames->ImageList[static_cast<std::size_t>(first)].file;
}

// The last picture the object's frames show in state s, as the scene lists them.
inline std::string LastPicture(const GameObject& o, int s) {
  const auto* frames = o.Get<EnvItemImage>();
  if (frames == nullptr || s < 0 || static_cast<std::size_t>(s) >= frames->ImageIndexList.size()) {
    return "<no state " + std::to_string(s) + ">";
  }
  return frames->ImageList[static_cast<std::size_t>(frames->ImageIndexList[static_cast<std::size_t>(s)])].file;
}

// The shipped room ("mainScene" with every part it includes) on the test's
// store, entered from the start screen as a player does. Objects are found by
// their paths in the scene, so a test always tests the room that ships: seed
// the store before Launch() to start from the middle of the game.
class SceneRig {
 public:
  explicit SceneRig(TestWorld& t) : t_(t) {}

  // Loads the scene, taps "enter" and walks to `view` (a child of
  // Canvas/room/content); throws, failing the test, when a step cannot be done.
  // `edit`, when given, runs after the load and before the first frame: it may
  // set a scene-set field otherwise, as an edited scene file would (another
  // recipe, another order), before any behaviour starts with it.
  void Launch(const std::string& view = "north", const std::function<void()>& edit = {}) {
    t_.store.SetInt("startvideo", 1);
    if (!t_.Load("mainScene")) {
      throw std::runtime_error("mainScene does not load: " + t_.loadError);
    }
    if (edit) {
      edit();
    }
    t_.Wait(0.5);
    t_.Tap(At("Canvas/start/content/enter"));
    t_.Wait(3);
    dir = At("Canvas/DirControl").Get<DirControl>();
    if (dir == nullptr) {
      throw std::runtime_error("Canvas/DirControl carries no DirControl");
    }
    if (view != "north") {
      GoTo(view);
    }
  }

  // Quits and launches again on the same store, as a new process would.
  void Relaunch(const std::string& view = "north") {
    t_.Restart();
    Launch(view);
  }

  // The object at `path`; throws, failing the test, when there is none.
  GameObject& At(const std::string& path) {
    GameObject* o = t_->FindByPath(path);
    if (o == nullptr) {
      throw std::runtime_error("the scene has no " + path);
    }
    return *o;
  }
  // A path from the view's folder: View("south", "wall/pot").
  GameObject& View(const std::string& view, const std::string& path = "") {
    return At(kContent + view + (path.empty() ? "" : "/" + path));
  }
  // An object of a view that a player may take off the wall: where the scene
  // puts it, or among the taken things ("nouse") once it has been taken.
  GameObject& Takeable(const std::string& view, const std::string& path) {
    if (GameObject* o = t_->FindByPath(kContent + view + "/" + path)) {
      return *o;
    }
    return At("Canvas/room/nouse/" + path.substr(path.rfind('/') + 1));
  }
  // A bag entry by name, wherever it is now: in the bag or on the shelf.
  GameObject& Entry(const std::string& name) {
    if (GameObject* o = t_->FindByPath(kBag + name)) {
      return *o;
    }
    return At(kShelf + name);
  }

  // Changes the view and lets the fade run out.
  void GoTo(const std::string& view) {
    dir->ChangeScene(&View(view));
    t_.Wait(1);
  }

  AudioManager& Audio() { return *At("AudioManager").Get<AudioManager>(); }

  static void Select(GameObject& entry) { entry.Get<BagItem>()->OnSelected(); }
  [[nodiscard]] bool InBag(const GameObject& entry) const {
    return entry.Parent() != nullptr && entry.Parent() == t_->FindByPath(kBag.substr(0, kBag.size() - 1));
  }
  [[nodiscard]] std::string Saved() const { return t_.store.GetString("bag", "<missing>"); }

  DirControl* dir = nullptr;

  static inline const std::string kContent = "Canvas/room/content/";
  static inline const std::string kBag = "Canvas/panel/Scroll View/bag/";
  static inline const std::string kShelf = "Canvas/panel/shelf/";

 private:
  TestWorld& t_;
};

}  // namespace er::test
