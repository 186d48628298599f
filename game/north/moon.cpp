/*
 * Runs the window puzzle from the sliding pattern to the wing in the bag. Arrow taps change a
 * column and row; each move cancels the rest timer, which starts again only on the target cell.
 * When it runs out, NorthMoon closes the close-up, sends the bat and becomes solved. The bat plays
 * its frames, steps its background twice, then reveals the wing and removes itself. Each object
 * keeps its own state, and at a launch the solved moon and the waiting bat together show that the
 * scene was cut short.
 */
#include "game/north/moon.hpp"

#include <limits>
#include <utility>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/room.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(NorthViewMoon) {
  ops.Add("OnClick", &NorthViewMoon::OnClick);
}
ER_REGISTER(NorthMoon) {
  ops.Add("MoonUp", &NorthMoon::MoonUp)
      .Add("MoonDown", &NorthMoon::MoonDown)
      .Add("MoonLeft", &NorthMoon::MoonLeft)
      .Add("MoonRight", &NorthMoon::MoonRight);
}
ER_REGISTER(NorthWindowBat) {}
ER_REGISTER(NorthBatwing) {
  ops.Add("OnClick", &NorthBatwing::OnClick);
}

namespace {
constexpr int kColumns = 5;
constexpr int kRows = 11;
constexpr int kTargetX = 2;
constexpr int kTargetY = 5;
constexpr double kSlideSeconds = 0.4;
constexpr double kRestSeconds = 2.0;

constexpr int kBatWaiting = 0;
constexpr int kBatFlying = 1;
constexpr int kBatGone = 2;

constexpr int kWingAbsent = 0;
constexpr int kWingThere = 1;
constexpr int kWingTaken = 2;

EnvItem* ItemOf(const ObjRef& ref) {
  return ref ? ref->Get<EnvItem>() : nullptr;
}

}  // namespace

// --- the window ---------------------------------------------------------------

void NorthViewMoon::Fields(FieldVisitor& v) {
  v("moon", moon);
}

void NorthViewMoon::OnClick() {
  if (auto* zoom = moon ? moon->Get<ViewScale>() : nullptr) {
    zoom->Excute(true);
  }
}

// --- the moon -----------------------------------------------------------------

void NorthMoon::Fields(FieldVisitor& v) {
  v("up", up);
  v("down", down);
  v("left", left);
  v("right", right);
  v("windowCover", windowCover);
  v("moonPattern", moonPattern);
  v("bat", bat);
  v("control", control);
  v("stateX", stateX);
  v("stateY", stateY);
  v("checkClock", checkClock);
}

// Column 0, row 0 stands at (124, 308); a higher column moves the pattern left by 62, a higher row
// down by 61.2. The target, column 2 and row 5, gives 124 - 124 = 0 and 308 - 306 = 2.
Vec3 NorthMoon::PatternPosition(int column, int row) {
  return {124.0F - 62.0F * static_cast<float>(column), 308.0F - 61.2F * static_cast<float>(row), 0.0F};
}

void NorthMoon::Start() {
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->OnScale(this, &NorthMoon::OnChangeViewState);
  }
  ChangeInfo();
  // Solved, but the bat's scene never reached its end (a quit in between):
  // without this the wing, which two recipes need, would never come.
  auto* windowBat = bat ? bat->Get<NorthWindowBat>() : nullptr;
  if (state == 1 && windowBat != nullptr && windowBat->state == kBatWaiting) {
    StartRoutine(ResumeBat());
  }
}

Routine NorthMoon::ResumeBat() {
  // After every first-frame step, so that the bat and its background have shown their saved states.
  co_await Wait(0.0);
  if (auto* windowBat = bat ? bat->Get<NorthWindowBat>() : nullptr) {
    windowBat->Resume();
  }
}

void NorthMoon::ChangeInfo() {
  if (state == 1) {
    SetArrowsClickable(false);
    // The marked pane stops glinting: the window has nothing more to do.
    if (auto* cover = windowCover ? windowCover->Get<EnvItem>() : nullptr) {
      cover->SetState(1, false);
      cover->PlayImageList(windowCover.get());
    }
  }
}

void NorthMoon::SetArrowsClickable(bool clickable) {
  for (ObjRef* arrow : {&up, &down, &left, &right}) {
    if (GameObject* a = arrow->get(); a != nullptr && a->image) {
      a->image->clickable = clickable;
    }
  }
}

void NorthMoon::OnChangeViewState(bool isScale) {
  ViewState = isScale ? 1 : 0;
  if (GameObject* cover = windowCover.get(); cover != nullptr && cover->image) {
    cover->image->color.a = isScale ? 0.0F : 1.0F;
  }
  // Once solved, zooming in leaves the arrows dead; zooming out still passes here and disables
  // them.
  if (isScale && state != 0) {
    return;
  }
  SetArrowsClickable(isScale);
}

// Rows run from 0 at the top to 10, columns from 0 at the right to 4. A tap past an edge changes
// nothing and starts no slide.
void NorthMoon::MoonUp() {
  if (stateY > 0) {
    --stateY;
    ChangeMoonState();
  }
}

void NorthMoon::MoonDown() {
  if (stateY < kRows - 1) {
    ++stateY;
    ChangeMoonState();
  }
}

void NorthMoon::MoonLeft() {
  if (stateX < kColumns - 1) {
    ++stateX;
    ChangeMoonState();
  }
}

void NorthMoon::MoonRight() {
  if (stateX > 0) {
    --stateX;
    ChangeMoonState();
  }
}

void NorthMoon::ChangeMoonState() {
  const Vec3 to = PatternPosition(stateX, stateY);
  world().StartTween({.target = moonPattern,
                      .property = TweenProperty::LocalPosition,
                      .to = {to.x, to.y, to.z},
                      .duration = kSlideSeconds});
  // Leaving the target and coming back starts the full 2 s again. The count begins together with
  // the slide, so its 0.4 s is part of the rest.
  StopRoutine(checkClock);
  if (stateX == kTargetX && stateY == kTargetY) {
    checkClock = StartRoutine(Check());
  }
}

Routine NorthMoon::Check() {
  co_await Wait(kRestSeconds);
  checkClock = {};
  if (stateX != kTargetX || stateY != kTargetY) {
    co_return;
  }
  if (auto* dir = control ? control->Get<DirControl>() : nullptr; dir != nullptr && dir->downScale) {
    dir->OnDown();
  }
  if (auto* windowBat = bat ? bat->Get<NorthWindowBat>() : nullptr) {
    windowBat->Excute();
  }
  // The bat's flight is not saved, so a quit during its scene leaves a solved moon with a waiting
  // bat, the pair Start looks for.
  IncreaseState();
  ChangeInfo();
  // Asked for in the same step as the zoom-out's sound, it is the one heard.
  PlaySfx(world(), "bat");
}

// --- the bat ------------------------------------------------------------------

void NorthWindowBat::Fields(FieldVisitor& v) {
  v("bg", bg);
  v("batwing", batwing);
}

bool NorthWindowBat::CanReachState(int v) const {
  return v == kBatWaiting || v == kBatGone;
}

void NorthWindowBat::Start() {
  if (state == kBatGone) {
    Remove();
  }
}

void NorthWindowBat::Excute() {
  if (state != kBatWaiting) {
    return;
  }
  SetState(kBatFlying, false);
  // The wall may be gone before a frame ends (a scene reload): nothing then goes on.
  ObjRef self(&gameObject());
  // Nested callbacks keep the order: bat frames, first background step, second step, Finish. Each
  // checks `self` before it uses `this`, as the object may be gone by then.
  auto thenBackground = [this, self] {
    if (self) {
      // Only the second step is saved. From state 0 the background goes to 1 unsaved, then to 2
      // saved, so a quit after the first step replays both.
      BackgroundStep(false, [this, self] {
        if (self) {
          BackgroundStep(true, [this, self] {
            if (self) {
              Finish();
            }
          });
        }
      });
    }
  };
  if (!HasFrames(&gameObject(), state)) {
    thenBackground();
    return;
  }
  PlayImageList(&gameObject(), 600, 1, 333, thenBackground);
}

// Raises the background by one state and plays it, then runs `then`. With no background, or no
// frames for the new state, `then` runs at once, so the wing still comes.
void NorthWindowBat::BackgroundStep(bool save, std::function<void()> then) {
  EnvItem* background = ItemOf(bg);
  if (background == nullptr) {
    then();
    return;
  }
  background->IncreaseState(save);
  if (!HasFrames(bg.get(), background->state)) {
    then();
    return;
  }
  PlayImageList(bg.get(), 1000, 1, 333, std::move(then));
}

void NorthWindowBat::Finish() {
  SetState(kBatGone);
  if (auto* wing = batwing ? batwing->Get<NorthBatwing>() : nullptr) {
    wing->Excute();
  }
  Remove();
}

void NorthWindowBat::Resume() {
  if (state != kBatWaiting) {
    return;
  }
  // The background's second step is saved: if it was taken, the passage has
  // been seen and playing it again would push the background past its last state.
  const EnvItem* background = ItemOf(bg);
  // Looks two states ahead to tell whether both steps are still to come. With frames for states 0
  // to 2, a background at 0 finds those of 2 and replays; at 2 it looks for 4, finds none and only
  // finishes. The limit check keeps the addition from overflowing.
  if (background != nullptr &&
      (background->state > std::numeric_limits<int>::max() - 2 || !HasFrames(bg.get(), background->state + 2))) {
    Finish();
    return;
  }
  Excute();
}

// --- the wing -----------------------------------------------------------------

void NorthBatwing::Fields(FieldVisitor& v) {
  v("bag", bag);
  v("batwing", batwing);
}

void NorthBatwing::Start() {
  ChangeInfo();
}

void NorthBatwing::ChangeInfo() {
  GameObject& self = gameObject();
  switch (state) {
    case kWingAbsent:
    case kWingThere:
      PlayImageList(&self);
      if (self.image) {
        self.image->clickable = state == kWingThere;
      }
      break;
    case kWingTaken: Remove(); break;
    default: break;
  }
}

// Acts only on an absent wing, so a repeated finish of the bat cannot bring back a wing already
// taken.
void NorthBatwing::Excute() {
  if (state != kWingAbsent) {
    return;
  }
  SetState(kWingThere);
  ChangeInfo();
}

void NorthBatwing::OnClick() {
  if (state != kWingThere) {
    return;
  }
  if (!TakeIntoBag(*this, "bat wing", bag, batwing, &gameObject(), kWingTaken)) {
    return;
  }
  // Removes the wall object only now, because AddItem reads its parent and position for the
  // flight.
  ChangeInfo();
}

}  // namespace er
