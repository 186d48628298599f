#include "game/west/west_box.hpp"

#include <algorithm>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"

namespace er {

ER_REGISTER(WestBox) {
  ops.Add("OnClick", &WestBox::OnClick);
}
ER_REGISTER(WestSkull) {
  ops.Add("OnClick", &WestSkull::OnClick);
}
ER_REGISTER(WestFeather) {
  ops.Add("OnClick", &WestFeather::OnClick);
}
ER_REGISTER(WestPaper4) {
  ops.Add("OnClick", &WestPaper4::OnClick);
}

namespace {
constexpr double kOpenSeconds = 2.0;
constexpr double kShakeStepSeconds = 0.05;
constexpr int kPourGapMs = 500;

constexpr int kSkullEmpty = 0;
constexpr int kSkullPouring = 1;
constexpr int kSkullGem = 2;
constexpr int kSkullTaken = 3;

EnvItem* ItemOf(const ObjRef& ref) {
  return ref ? ref->Get<EnvItem>() : nullptr;
}
}  // namespace

void WestBox::Fields(FieldVisitor& v) {
  v("bag", bag);
  v("bluegem", bluegem);
  v("northJigSaw", northJigSaw);
  v("checkClock", checkClock);
}

bool WestBox::JigSawComplete() const {
  // Any item will do: the board's state says whether the picture is whole.
  const EnvItem* board = ItemOf(northJigSaw);
  return board != nullptr && board->state > 0;
}

void WestBox::Excute() {
  // The right code starts the countdown even before the jigsaw is complete,
  // so that the box can answer it: it stays locked then, but says so.
  if (state != 0 || !CheckPassword()) {
    return;
  }
  StopRoutine(checkClock);
  checkClock = StartRoutine(Unlock());
}

Routine WestBox::Unlock() {
  co_await Wait(kOpenSeconds);
  checkClock = {};
  if (state != 0 || !CheckPassword()) {
    co_return;
  }
  if (!JigSawComplete()) {
    PlaySfx(world(), "locked");
    StopRoutine(shakeClock_);
    shakeClock_ = StartRoutine(ShakeLocked());
    co_return;
  }
  PlaySfx(world(), "lockopen");
  IncreaseState();
  ChangeInfo();
}

Routine WestBox::ShakeLocked() {
  // The whole box, dials and all, shakes on the wall.
  GameObject* whole = gameObject().Parent();
  if (whole == nullptr) {
    co_return;
  }
  ObjRef shaken(whole);
  const float x = whole->localPosition.x;
  for (const float dx : {6.0F, -6.0F, 4.0F, -4.0F, 2.0F, 0.0F}) {
    if (!shaken) {
      co_return;
    }
    shaken->localPosition.x = x + dx;
    co_await Wait(kShakeStepSeconds);
  }
  shakeClock_ = {};
}

void WestBox::ChangeInfo() {
  if (state == 1 || state == 2) {
    PlayImageList(&gameObject());
    // An open box has no dials to turn: they lie under the open lid's picture
    // and take no taps, not even after a relaunch.
    for (const ObjRef* dial : {&password1, &password2, &password3}) {
      if (*dial) {
        (*dial)->SetActive(false);
      }
    }
  }
  if (state == 1 && gameObject().image) {
    gameObject().image->clickable = true;
  }
}

void WestBox::OnClick() {
  if (state != 1) {
    return;
  }
  if (!TakeIntoBag(*this, "box", bag, bluegem, &gameObject(), 2)) {
    return;
  }
  ChangeInfo();
}

void WestSkull::Fields(FieldVisitor& v) {
  v("potion2", potion2);
  v("bag", bag);
  v("purplegem", purplegem);
  v("gem", gem);
  v("skullPotion", skullPotion);
}

bool WestSkull::CanReachState(int v) const {
  return v == kSkullEmpty || StateIn(v, kSkullGem, kSkullTaken);
}

void WestSkull::Start() {
  // The gem and the potion pictures are never saved: a skull found with its
  // gem (or without it) at start shows the pour as finished.
  if (state == kSkullGem || state == kSkullTaken) {
    if (EnvItem* g = ItemOf(gem)) {
      g->SetState(std::max(g->state, state == kSkullGem ? 1 : 2), false);
    }
    if (EnvItem* p = ItemOf(skullPotion)) {
      p->SetState(std::max(p->state, 2), false);
    }
  }
  ChangeInfo();
}

void WestSkull::OnClick() {
  if (state == kSkullEmpty) {
    BagItem* potion = SelectedEntry(potion2);
    if (potion == nullptr) {
      return;
    }
    PlaySfx(world(), "skull");
    // The outcome is saved before the potion leaves the bag: a stop during the
    // pour then finds the gem in the skull at the next start instead of an
    // empty skull and a potion gone for good.
    SetState(kSkullGem);
    SetState(kSkullPouring, false);
    if (EnvItem* p = ItemOf(skullPotion)) {
      p->IncreaseState(false);
    }
    potion->Remove();
    ChangeInfo();
    ObjRef self(&gameObject());
    PlayImageList(skullPotion.get(), 0, 1, kPourGapMs, [self, this] {
      if (self) {
        FinishPour();
      }
    });
    return;
  }
  if (state == kSkullGem) {
    if (!TakeIntoBag(*this, "skull", bag, purplegem, gem.get(), kSkullTaken)) {
      return;
    }
    if (EnvItem* g = ItemOf(gem)) {
      g->IncreaseState(false);
    }
    ChangeInfo();
  }
}

void WestSkull::FinishPour() {
  if (state != kSkullPouring) {
    return;
  }
  SetState(kSkullGem);
  if (EnvItem* g = ItemOf(gem)) {
    g->IncreaseState(false);
  }
  if (EnvItem* p = ItemOf(skullPotion)) {
    p->IncreaseState(false);
  }
  ChangeInfo();
}

void WestSkull::ChangeInfo() {
  switch (state) {
    case kSkullPouring: PlayImageList(&gameObject()); break;
    case kSkullGem:
    case kSkullTaken:
      PlayImageList(&gameObject());
      PlayImageList(gem.get());
      PlayImageList(skullPotion.get());
      break;
    default: break;
  }
}

void WestFeather::OnClick() {
  SetState((state + 1) % 2, false);
  ChangeInfo();
}

void WestPaper4::Fields(FieldVisitor& v) {
  v("bagItem", bagItem);
  v("bag", bag);
}

void WestPaper4::OnClick() {
  if (state != 0) {
    return;
  }
  if (!TakeIntoBag(*this, "paper", bag, bagItem, &gameObject(), 1)) {
    return;
  }
  Remove();
}

void WestPaper4::ChangeInfo() {
  if (state == 1) {
    Remove();
  }
}

}  // namespace er
