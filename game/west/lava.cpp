/*
 * Runs a colour recipe puzzle: tapped mixes pour into the lava one at a time, and the right
 * sequence makes it ready to take. WestMix sends the key from its object name to WestLava::Mix,
 * which adds it to input and has Evaluate compare input with password once the pour ends. A
 * partial match shows the next colour, a mistake clears input and starts over, and the full recipe
 * puts the mixes out of use.
 */
#include "game/west/lava.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"

namespace er {

ER_REGISTER(WestLava) {
  ops.Add("OnClick", &WestLava::OnClick);
}
ER_REGISTER(WestMix) {
  ops.Add("OnClick", &WestMix::OnClick);
}

namespace {
constexpr double kPourSeconds = 2.0;
constexpr double kHintSeconds = 0.5;
constexpr double kFailSeconds = 2.0;

EnvItem* ItemOf(const ObjRef& ref) {
  return ref ? ref->Get<EnvItem>() : nullptr;
}

// A recipe character that is no digit gives a state no picture has: nothing is drawn.
int DigitValue(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}
}  // namespace

void WestLava::Fields(FieldVisitor& v) {
  v("password", password);
  v("pour", pour);
  v("wrong", wrong);
  v("color", color);
  v("bagItem", bagItem);
  v("bag", bag);
  v("list", list);
  v("input", input);
}

void WestLava::Start() {
  ChangeColor();
  ChangeInfo();
}

// The number of digits already poured is the index of the next one: with password 312 and input 3,
// the hint takes state 1.
void WestLava::ChangeColor() {
  EnvItem* hint = ItemOf(color);
  if (hint == nullptr) {
    return;
  }
  // Past the end of the recipe there is no next colour.
  hint->SetState(input.size() < password.size() ? DigitValue(password[input.size()]) : 0, false);
  PlayImageList(color.get());
}

void WestLava::ChangeInfo() {
  GameObject& self = gameObject();
  switch (state) {
    case 0:
    case 1: PlayImageList(&self); break;
    case 2:
    case 3:
      PlayImageList(&self);
      if (EnvItem* hint = ItemOf(color)) {
        hint->SetState(0, false);
        PlayImageList(color.get());
      }
      if (state == 2) {
        for (const ObjRef& m : list) {
          if (auto* mix = m ? m->Get<WestMix>() : nullptr) {
            mix->Unlock();
          }
        }
      }
      if (self.image) {
        self.image->clickable = state == 2;
      }
      break;
    default: break;
  }
}

void WestLava::Mix(const std::string& key) {
  input += key;
  PlaySfx(world(), "pour");
  ShowPour(key, [this] { Evaluate(); });
}

void WestLava::ShowPour(const std::string& key, std::function<void()> action) {
  if (EnvItem* stream = ItemOf(pour)) {
    stream->SetState(key.empty() ? 0 : DigitValue(key[0]));
    PlayImageList(pour.get());
  }
  StartRoutine(PourMix(std::move(action)));
}

void WestLava::EnableMixClick(bool enable) {
  for (const ObjRef& m : list) {
    if (m && m->image) {
      m->image->clickable = enable;
    }
  }
}

// Clicks on the mixes go off here and are not turned back on: PourColor or Reset does that once
// the pour has been judged, and after a finished recipe neither is started.
Routine WestLava::PourMix(std::function<void()> action) {
  EnableMixClick(false);
  co_await Wait(kPourSeconds);
  PlaySfx(world(), "pour");
  if (EnvItem* stream = ItemOf(pour)) {
    stream->SetState(0);
    PlayImageList(pour.get());
  }
  if (action) {
    action();
  }
}

// With password 312, the inputs 3 and 31 are prefixes and go on, 312 finishes, and 32 fails at
// once without waiting for a third pour.
void WestLava::Evaluate() {
  if (password.starts_with(input)) {
    if (password == input) {
      PlaySfx(world(), "lavaright");
      SetState(2);
      ChangeInfo();
      return;
    }
    StartRoutine(PourColor());
    return;
  }
  PlaySfx(world(), "lavawrong");
  SetState(1, false);
  ChangeInfo();
  // Cleared before Reset runs, so that its ChangeColor shows the recipe's first colour again.
  input.clear();
  if (EnvItem* hint = ItemOf(color)) {
    hint->SetState(0, false);
    PlayImageList(color.get());
  }
  if (EnvItem* effect = ItemOf(wrong)) {
    effect->SetState(1, false);
    // The frame list outlives a scene reload; the lava may be gone when the pass ends.
    ObjRef self(&gameObject());
    ObjRef target = wrong;
    PlayImageList(wrong.get(), 0, 1, [this, self, target] {
      if (EnvItem* e = self ? ItemOf(target) : nullptr) {
        e->SetState(0, false);
        PlayImageList(target.get());
      }
    });
  }
  StartRoutine(Reset());
}

// After a right pour, the mixes take taps again only when the next colour is showing.
Routine WestLava::PourColor() {
  co_await Wait(kHintSeconds);
  ChangeColor();
  EnableMixClick(true);
}

Routine WestLava::Reset() {
  co_await Wait(kFailSeconds);
  SetState(0);
  ChangeInfo();
  ChangeColor();
  EnableMixClick(true);
}

void WestLava::OnClick() {
  if (state != 2) {
    return;
  }
  if (!TakeIntoBag(*this, "lava", bag, bagItem, &gameObject(), 3)) {
    return;
  }
  ChangeInfo();
}

void WestMix::Fields(FieldVisitor& v) {
  v("lava", lava);
}

void WestMix::OnClick() {
  if (state != 0) {
    return;
  }
  SetState(1, false);
  ChangeInfo();
  std::string key = gameObject().name;
  // The recipe digit is what remains of the object's name: mix3 gives 3.
  for (auto at = key.find("mix"); at != std::string::npos; at = key.find("mix")) {
    key.erase(at, 3);
  }
  if (auto* basin = lava ? lava->Get<WestLava>() : nullptr) {
    basin->Mix(key);
  }
  StartRoutine(Recover());
}

Routine WestMix::Recover() {
  co_await Wait(kPourSeconds);
  // The last pour's Evaluate may have unlocked this mix around the end of the same 2 s wait;
  // falling back to 0 would let it pour again.
  if (state != 2) {
    SetState(0, false);
    ChangeInfo();
  }
}

void WestMix::Unlock() {
  SetState(2);
  ChangeInfo();
}

void WestMix::ChangeInfo() {
  if (state >= 0 && state <= 2) {
    PlayImageList(&gameObject());
  }
}

}  // namespace er
