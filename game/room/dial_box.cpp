#include "game/room/dial_box.hpp"

#include <algorithm>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/room.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(PassWordControl) {
  ops.Add("OnClick", &PassWordControl::OnClick);
}
ER_REGISTER(PassWordBox) {}

namespace {
// Offset 6 is the second picture of 0 at the end of the strip.
constexpr int kDigits = 6;
constexpr double kRollSeconds = 0.4;

// The zoom whose enable list holds `object` or one of its ancestors: the one
// that decides whether the object takes taps.
const ViewScale* GoverningZoom(World& world, const GameObject& object) {
  const ViewScale* found = nullptr;
  for (const auto& root : world.Roots()) {
    ForEachDepthFirst(*root, [&](GameObject& o) {
      const auto* zoom = found == nullptr ? o.Get<ViewScale>() : nullptr;
      if (zoom == nullptr) {
        return;
      }
      for (const GameObject* p = &object; p != nullptr && found == nullptr; p = p->Parent()) {
        if (std::any_of(zoom->triggerEnableList.begin(), zoom->triggerEnableList.end(),
                        [p](const ObjRef& r) { return r.get() == p; })) {
          found = zoom;
        }
      }
    });
  }
  return found;
}
}  // namespace

void PassWordControl::Fields(FieldVisitor& v) {
  v("password", password);
  v("box", box);
  v("dy", dy);
  v("sy", sy);
}

void PassWordControl::Start() {
  if (password) {
    sy = password->localPosition.y;
  }
  PlaceStrip();
  // A quit during the roll from 5 leaves 6 saved; a damaged save may leave anything.
  if (state < 0 || state >= kDigits) {
    SetState(0);
    PlaceStrip();
  }
}

bool PassWordControl::CanReachState(int v) const {
  return StateIn(v, 0, kDigits);
}

void PassWordControl::PlaceStrip() {
  if (password) {
    password->localPosition = {0, sy + dy * static_cast<float>(state), 0};
  }
}

void PassWordControl::OnClick() {
  if (rolling_) {
    return;
  }
  rolling_ = true;
  PlaySfx(world(), "password");
  if (gameObject().image) {
    gameObject().image->clickable = false;
  }
  IncreaseState();
  if (!password) {
    FinishRoll();
    return;
  }
  // The dial may be gone by the time the strip arrives (a scene reload).
  ObjRef self(&gameObject());
  world().StartTween({.target = password,
                      .property = TweenProperty::LocalPositionY,
                      .to = {sy + dy * static_cast<float>(state)},
                      .duration = kRollSeconds,
                      .onComplete = [self, this] {
                        if (self) {
                          FinishRoll();
                        }
                      }});
}

void PassWordControl::FinishRoll() {
  if (state >= kDigits) {
    SetState(0);
    if (password) {
      password->localPosition = {0, sy, 0};
    }
  }
  if (auto* owner = box ? box->Get<PassWordBox>() : nullptr) {
    owner->Excute();
  }
  rolling_ = false;
  if (gameObject().image && ShouldTakeTapsAgain()) {
    gameObject().image->clickable = true;
  }
}

bool PassWordControl::ShouldTakeTapsAgain() const {
  // Leaving the close-up while the strip rolls must not leave the dial tappable on the wall.
  const ViewScale* zoom = GoverningZoom(world(), gameObject());
  if (zoom == nullptr) {
    return true;
  }
  const auto* dir = zoom->control ? zoom->control->Get<DirControl>() : nullptr;
  return dir == nullptr || dir->downScale.get() == &zoom->gameObject();
}

void PassWordBox::BaseFields(FieldVisitor& v) {
  EnvItem::BaseFields(v);
  v("password1", password1);
  v("password2", password2);
  v("password3", password3);
  v("password", password);
}

bool PassWordBox::CheckPassword() const {
  std::string shown;
  for (const ObjRef* dial : {&password1, &password2, &password3}) {
    const auto* control = *dial ? (*dial)->Get<PassWordControl>() : nullptr;
    if (control == nullptr) {
      return false;
    }
    shown += std::to_string(control->state);
  }
  return shown == password;
}

}  // namespace er
