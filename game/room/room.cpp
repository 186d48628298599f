/*
 * Moves one view at a time into place by position and tells its Room, while the arrows follow. An
 * arrow handler picks the neighbour and ChangeScene records it at once, but the views move only in
 * the callback that the fade-in runs; that callback also sets the arrows and starts the fade-out.
 * A Room passes the signal on to its listeners, its own music among them. InitRoom hides the
 * active views, then shows currentScene through the same path.
 */
#include "game/room/room.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/fade.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(Room) {}

ER_REGISTER(DirControl) {
  ops.Add("OnUp", &DirControl::OnUp)
      .Add("OnDown", &DirControl::OnDown)
      .Add("OnLeft", &DirControl::OnLeft)
      .Add("OnRight", &DirControl::OnRight)
      .Add("InitRoom", &DirControl::InitRoom);
}

namespace {
// Where a view stands when shown and when hidden; views are never switched off.
constexpr Vec3 kShown{340, 0, 0};
constexpr Vec3 kHidden{340, -5000, 0};
}  // namespace

void Room::Fields(FieldVisitor& v) {
  v("upScene", upScene);
  v("downScene", downScene);
  v("leftScene", leftScene);
  v("rightScene", rightScene);
  v("music", music);
  v("triggerActive", triggerActive);
}

void Room::Start() {
  OnActive(this, &Room::PlayOwnMusic);
}

void Room::PlayOwnMusic(bool active) {
  if (active) {
    PlayMusic(world(), music, true);
  }
}

void DirControl::Fields(FieldVisitor& v) {
  v("container", container);
  v("arrowUp", arrowUp);
  v("arrowDown", arrowDown);
  v("arrowLeft", arrowLeft);
  v("arrowRight", arrowRight);
  v("black", black);
  v("upScene", upScene);
  v("downScene", downScene);
  v("leftScene", leftScene);
  v("rightScene", rightScene);
  v("downScale", downScale);
  v("currentScene", currentScene);
  v("preScene", preScene);
}

// The arguments run up, right, down, left, unlike the order of the fields. A null neighbour hides
// its arrow.
void DirControl::SetDirScene(GameObject* up, GameObject* right, GameObject* down, GameObject* left) {
  upScene = up;
  rightScene = right;
  downScene = down;
  leftScene = left;
  const std::pair<ObjRef*, GameObject*> arrows[] = {
      {&arrowUp, up}, {&arrowRight, right}, {&arrowDown, down}, {&arrowLeft, left}};
  for (const auto& [arrow, neighbour] : arrows) {
    if (GameObject* a = arrow->get()) {
      a->SetActive(neighbour != nullptr);
    }
  }
}

void DirControl::OnUp() {
  PlaySfx(world(), "zoom");
  ChangeScene(upScene.get());
}

void DirControl::OnLeft() {
  PlaySfx(world(), "zoom");
  ChangeScene(leftScene.get());
}

void DirControl::OnRight() {
  PlaySfx(world(), "zoom");
  ChangeScene(rightScene.get());
}

void DirControl::OnDown() {
  PlaySfx(world(), "zoom");
  GameObject* zoomed = downScale.get();
  if (zoomed == nullptr) {
    ChangeScene(downScene.get());
    return;
  }
  // Leaving a close-up: no fade and no view change.
  LeaveZoom();
  SetArrowsFrom(currentScene.get());
}

// Clears downScale after zooming out, because OnDown reads it to choose between leaving a close-up
// and changing view.
void DirControl::LeaveZoom() {
  GameObject* zoomed = downScale.get();
  if (auto* scale = zoomed != nullptr ? zoomed->Get<ViewScale>() : nullptr) {
    scale->Excute(false);
  }
  downScale = ObjRef();
}

void DirControl::SetArrowsFrom(GameObject* view) {
  Room* room = view != nullptr ? view->Get<Room>() : nullptr;
  if (room == nullptr) {
    SetDirScene(nullptr, nullptr, nullptr, nullptr);
    return;
  }
  SetDirScene(room->upScene.get(), room->rightScene.get(), room->downScene.get(), room->leftScene.get());
}

void DirControl::ChangeScene(GameObject* scene) {
  if (scene == nullptr) {
    return;
  }
  // Both refs change before the fade, so when a second change begins during it, the first callback
  // already shows the newer view.
  preScene = currentScene;
  currentScene = scene;
  Fade* overlay = black ? black->Get<Fade>() : nullptr;
  if (overlay == nullptr) {
    return;
  }
  ObjRef self(&gameObject());
  overlay->FadeIn([this, self, overlay] {
    if (!self) {
      return;
    }
    // A change always ends on a whole view: a close-up opened meanwhile is
    // left, and a view an overlapping change showed is hidden again.
    LeaveZoom();
    GameObject* stray = shown_.get();
    ActiveScene(preScene.get(), false);
    // Say A is shown and changes to B and then C overlap: preScene is B, currentScene is C and
    // shown_ is still A, so A is hidden here.
    if (stray != nullptr && stray != preScene.get() && stray != currentScene.get()) {
      ActiveScene(stray, false);
    }
    // Showing comes after hiding because preScene and currentScene can be the same view, as when
    // InitRoom changes to the current one.
    ActiveScene(currentScene.get(), true);
    shown_ = currentScene;
    GameObject* shown = currentScene.get();
    if (shown != nullptr && shown->name == "top") {
      // The ceiling has one way out: back down to where the player came from.
      SetDirScene(nullptr, nullptr, preScene.get(), nullptr);
    } else {
      SetArrowsFrom(shown);
    }
    overlay->FadeOut(nullptr);
  });
}

void DirControl::InitRoom() {
  std::vector<GameObject*> views;
  if (GameObject* c = container.get()) {
    ForEachDepthFirst(*c, [&views](GameObject& o) {
      if (o.ActiveInHierarchy() && o.Get<Room>() != nullptr) {
        views.push_back(&o);
      }
    });
  }
  // Views are hidden only after the walk, so no listener told by ActiveScene runs while the
  // hierarchy is being walked.
  for (GameObject* view : views) {
    ActiveScene(view, false);
  }
  ChangeScene(currentScene.get());
}

// The neighbour refs stay as they are; only the arrows' visibility changes. Down is the way out
// until OnDown clears downScale and sets the arrows from currentScene again.
void DirControl::SetScaleScene(GameObject* down) {
  downScale = down;
  for (ObjRef* arrow : {&arrowUp, &arrowRight, &arrowLeft}) {
    if (GameObject* a = arrow->get()) {
      a->SetActive(false);
    }
  }
  if (GameObject* a = arrowDown.get()) {
    a->SetActive(true);
  }
}

void DirControl::ActiveScene(GameObject* scene, bool active) {
  if (scene == nullptr) {
    return;
  }
  scene->localPosition = active ? kShown : kHidden;
  if (Room* room = scene->Get<Room>()) {
    room->ExcuteActive(active);
  }
}

}  // namespace er
