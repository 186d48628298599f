#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/room/audio_manager.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/room.hpp"
#include "game/shell/black.hpp"
#include "tests/support/test_world.hpp"

namespace er::test {

// Hears a bool signal (a view shown or hidden, a zoom entered or left) and
// notes every call; `onHear` may look around at the moment of the call.
class BoolProbe final : public Behaviour {
  ER_BEHAVIOUR(BoolProbe)

 public:
  std::vector<bool> heard;
  std::function<void(bool)> onHear;
  void Hear(bool v) {
    heard.push_back(v);
    if (onHear) {
      onHear(v);
    }
  }
};

// Positions and scales compared to a thousandth, printed readably.
inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
  if (std::abs(actual.x - expected.x) < 1e-3F && std::abs(actual.y - expected.y) < 1e-3F &&
      std::abs(actual.z - expected.z) < 1e-3F) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline constexpr Vec3 kShownAt{340, 0, 0};
inline constexpr Vec3 kHiddenAt{340, -5000, 0};

// A child with an image of the given size; `clickable` makes it tappable.
inline GameObject& AddPicture(GameObject& parent, const std::string& name, Vec3 position, Vec2 size,
                              bool clickable = false) {
  GameObject& o = parent.AddChild(name);
  o.localPosition = position;
  o.size = size;
  o.image = Image{.picture = name + ".svg", .color = {1, 1, 1, 1}, .clickable = clickable};
  return o;
}

// Binds a tap on `button` to `Type.Operation` of a behaviour on `target`.
inline void BindClick(GameObject& button, GameObject& target, const std::string& type, const std::string& op) {
  button.buttons.onClick.push_back({type + "." + op, ObjRef(&target), type, op});
}

// The audio service with real clips under the names the game uses.
inline AudioManager& AddAudio(TestWorld& t) {
  auto sounds = [](std::initializer_list<const char*> names) {
    std::vector<Sound> list;
    for (const char* n : names) {
      list.push_back({n, {std::string(n) + ".ogg"}});
    }
    return list;
  };
  AudioManager& audio = t.Add<AudioManager>(t.Root("AudioManager"));
  audio.musicSounds = sounds({"home", "room", "ceiling", "end"});
  audio.mixMusicSounds = sounds({"candle", "fire"});
  audio.sfxSounds = sounds({"enternow", "zoom", "tap_object", "pick", "bling", "drawer"});
  return audio;
}

inline void WakeAll(TestWorld& t) {
  const auto roots = t->Roots();
  for (const auto& root : roots) {
    t.Wake(*root);
  }
}

// A small room built in code: the audio service, the frame ticker, views
// under "content", "nouse", the four arrows with DirControl and the white
// overlay on top of everything. Neighbours:
//           top
//   west - north - east       south (no neighbours)
// The ceiling's own Room points up to east and left to west, which only a
// zoom-out on the ceiling may use. Build items into the views, then Wake().
class RoomRig {
 public:
  explicit RoomRig(TestWorld& t) : t_(t) {
    audio = &AddAudio(t);
    t.Add<ImageAnimationControl>(t.Root("ImageAnimationControl"));
    canvas = &t.Root("Canvas");
    canvas->size = {2340, 1080};
    GameObject& room = canvas->AddChild("room");
    content = &room.AddChild("content");
    for (const char* name : {"north", "east", "west", "south", "top"}) {
      GameObject& view = content->AddChild(name);
      view.size = {1660, 1080};
      view.localPosition = {340, 0, 0};  // where the scene leaves them before InitRoom
      Room& r = t.Add<Room>(view);
      r.music = std::string(name) == "top" ? "ceiling" : "room";
      views[name] = &view;
      rooms[name] = &r;
    }
    Link("north", "top", "east", nullptr, "west");
    Link("east", "top", nullptr, nullptr, "north");
    Link("west", "top", "north", nullptr, nullptr);
    Link("top", "east", nullptr, nullptr, "west");
    nouse = &room.AddChild("nouse");
    nouse->localPosition = {0, -3000, 0};

    GameObject& arrowsHolder = canvas->AddChild("DirControl");
    dir = &t.Add<DirControl>(arrowsHolder);
    up = &AddPicture(arrowsHolder, "up", {340, 450, 0}, {160, 160}, true);
    down = &AddPicture(arrowsHolder, "down", {340, -450, 0}, {160, 160}, true);
    left = &AddPicture(arrowsHolder, "left", {-400, 0, 0}, {160, 160}, true);
    right = &AddPicture(arrowsHolder, "right", {1080, 0, 0}, {160, 160}, true);
    BindClick(*up, arrowsHolder, "DirControl", "OnUp");
    BindClick(*down, arrowsHolder, "DirControl", "OnDown");
    BindClick(*left, arrowsHolder, "DirControl", "OnLeft");
    BindClick(*right, arrowsHolder, "DirControl", "OnRight");
    for (GameObject* a : {up, down, left, right}) {
      a->SetActive(false);
    }
    dir->container = content;
    dir->arrowUp = up;
    dir->arrowDown = down;
    dir->arrowLeft = left;
    dir->arrowRight = right;
    dir->currentScene = views["north"];

    overlay = &AddPicture(*canvas, "black", {0, 0, 0}, {2340, 1080});
    overlay->image->color = {1, 1, 1, 0};
    black = &t.Add<Black>(*overlay);
    dir->black = overlay;
  }

  void Wake() { WakeAll(t_); }

  // Enters the room and lets the fade run out: the first view is shown.
  void Enter() {
    dir->InitRoom();
    t_.Wait(0.7);
  }

  // Changes the view and lets the fade run out.
  void GoTo(const std::string& name) {
    dir->ChangeScene(views.at(name));
    t_.Wait(0.7);
  }

  // Which arrows are shown, in the order up, right, down, left.
  [[nodiscard]] std::string Arrows() const {
    const std::pair<GameObject*, char> arrows[] = {{up, 'U'}, {right, 'R'}, {down, 'D'}, {left, 'L'}};
    std::string shown;
    for (const auto& [a, letter] : arrows) {
      if (a->ActiveSelf()) {
        shown += letter;
      }
    }
    return shown;
  }

  BoolProbe& Listen(const std::string& view) {
    auto& probe = t_.Add<BoolProbe>(*views.at(view));
    rooms.at(view)->OnActive(&probe, &BoolProbe::Hear);
    return probe;
  }

  AudioManager* audio = nullptr;
  GameObject* canvas = nullptr;
  GameObject* content = nullptr;
  GameObject* nouse = nullptr;
  GameObject* overlay = nullptr;
  GameObject* up = nullptr;
  GameObject* down = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  DirControl* dir = nullptr;
  Black* black = nullptr;
  std::map<std::string, GameObject*> views;
  std::map<std::string, Room*> rooms;

 private:
  void Link(const std::string& view, const char* upTo, const char* rightTo, const char* downTo, const char* leftTo) {
    auto ref = [this](const char* name) { return name == nullptr ? ObjRef() : ObjRef(views.at(name)); };
    Room& r = *rooms.at(view);
    r.upScene = ref(upTo);
    r.rightScene = ref(rightTo);
    r.downScene = ref(downTo);
    r.leftScene = ref(leftTo);
  }

  TestWorld& t_;
};

}  // namespace er::test
