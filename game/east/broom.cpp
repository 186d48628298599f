/*
 * Clears the ash heap with the broom and uses the swept ash to grow a coral in the seed box. When
 * a sweep ends, the broom moves the heap and the box's ash on by one step, and once the heap is
 * gone it uncovers the paper and retires. From an untouched start the box is full after three
 * sweeps and the heap gone after four. The box then goes through planting, pouring and taking, one
 * step per tap, with its progress held in the states of its parts.
 */
#include "game/east/broom.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"

namespace er {

ER_REGISTER(EastAsh) {}
ER_REGISTER(EastBox) {
  ops.Add("OnClick", &EastBox::OnClick);
}
ER_REGISTER(EastPaper1) {
  ops.Add("OnClick", &EastPaper1::OnClick);
}
ER_REGISTER(EashBroom) {
  ops.Add("OnClick", &EashBroom::OnClick);
}

namespace {
constexpr int kHeapGone = 4;
constexpr int kBoxFull = 3;
constexpr int kSweepPasses = 4;
constexpr int kSecondSeedDelayMs = 1000;

EnvItem* PartOn(const ObjRef& ref) {
  return ref ? ref->Get<EnvItem>() : nullptr;
}

}  // namespace

// --- the heap -----------------------------------------------------------------

bool EastAsh::CanReachState(int v) const {
  return StateIn(v, 0, kHeapGone);
}

void EastAsh::Excute() {
  if (state < 0 || state >= kHeapGone) {
    return;
  }
  IncreaseState();
  PlayImageList(&gameObject());
}

// --- the seed box -----------------------------------------------------------------

void EastBox::Fields(FieldVisitor& v) {
  v("ash", ash);
  v("currentSeed", currentSeed);
  v("currentSeed2", currentSeed2);
  v("coral", coral);
  v("seed", seed);
  v("potion", potion);
  v("bagCoral", bagCoral);
  v("bag", bag);
}

// Works out the seed's state from the saved states of the sprout and the coral. Sprout 2 with
// coral 1 means planted and watered, so the seed is at 1. The coral is checked first because the
// sprout is still at 2 after the coral is taken and would wrongly give 1.
std::optional<int> EastBox::MendedStateOf(const GameObject& part) const {
  if (&part != currentSeed.get()) {
    return std::nullopt;
  }
  if (SavedStateOf(world(), coral.get(), 0) == 2) {
    return 2;  // the coral was taken
  }
  return SavedStateOf(world(), currentSeed2.get(), 0) >= 1 ? 1 : 0;
}

void EastBox::Excute() {
  EnvItem* inside = PartOn(ash);
  if (inside == nullptr || inside->state < 0 || inside->state >= kBoxFull) {
    return;
  }
  inside->IncreaseState();
  PlayImageList(ash.get());
}

void EastBox::OnClick() {
  // At most one step per tap: each step leaves the box where the next one does not apply.
  if (!TakeCoral() && !Pour()) {
    Plant();
  }
}

// Bag and entry are checked before any state changes, so the coral is not marked as taken with
// nowhere to go. That case still returns true, which ends the tap in OnClick.
bool EastBox::TakeCoral() {
  EnvItem* grown = PartOn(coral);
  EnvItem* planted = PartOn(currentSeed);
  if (grown == nullptr || planted == nullptr || grown->state != 1) {
    return false;
  }
  Bag* owner = bag ? bag->Get<Bag>() : nullptr;
  if (owner == nullptr || !bagCoral) {
    world().log().Error("seed box " + storeKey + ": no bag or bag entry; tap ignored");
    return true;
  }
  grown->SetState(2);
  planted->IncreaseState();
  owner->AddItem(bagCoral.get(), coral.get());
  PlayImageList(coral.get());
  PlayImageList(currentSeed.get());
  return true;
}

bool EastBox::Pour() {
  EnvItem* grown = PartOn(coral);
  EnvItem* planted = PartOn(currentSeed);
  EnvItem* sprout = PartOn(currentSeed2);
  BagItem* entry = SelectedEntry(potion);
  if (grown == nullptr || planted == nullptr || sprout == nullptr || entry == nullptr || grown->state != 0 ||
      planted->state != 1) {
    return false;
  }
  PlaySfx(world(), "bling");
  grown->IncreaseState();
  sprout->IncreaseState();
  entry->Remove();
  GameObject& self = gameObject();
  // The coral's state is already 1 here, so this asks for its growing pictures. Clicks are
  // switched off only if there are some, because the callback at their end is what switches them
  // on again.
  if (HasFrames(coral.get(), grown->state)) {
    // Taps wait until the coral has grown.
    if (self.image) {
      self.image->clickable = false;
    }
    ObjRef me(&self);
    PlayImageList(coral.get(), 0, 1, [me] {
      if (me && me->image) {
        me->image->clickable = true;
      }
    });
  }
  PlayImageList(currentSeed2.get());
  return true;
}

// Needs an unplanted box, a selected seed and full ash; if one is lacking, the seed stays in the
// bag. The sprout's pictures are held back by 1000 ms so that they follow the seed's.
bool EastBox::Plant() {
  EnvItem* planted = PartOn(currentSeed);
  EnvItem* sprout = PartOn(currentSeed2);
  EnvItem* inside = PartOn(ash);
  BagItem* entry = SelectedEntry(seed);
  if (planted == nullptr || sprout == nullptr || inside == nullptr || entry == nullptr || planted->state != 0 ||
      inside->state != kBoxFull) {
    return false;
  }
  PlaySfx(world(), "bling");
  planted->IncreaseState();
  sprout->IncreaseState();
  entry->Remove();
  PlayImageList(currentSeed.get());
  PlayImageList(currentSeed2.get(), kSecondSeedDelayMs, 1);
  return true;
}

// --- the paper under the heap -------------------------------------------------------

void EastPaper1::Fields(FieldVisitor& v) {
  v("paper1", paper1);
  v("bag", bag);
}

void EastPaper1::Start() {
  ChangeInfo();
}

// A paper already uncovered or taken is left alone, so a later sweep over a bare floor cannot
// bring it back.
void EastPaper1::Excute() {
  if (state != 0) {
    return;
  }
  SetState(1);
  ChangeInfo();
}

void EastPaper1::OnClick() {
  if (state != 1) {
    return;
  }
  if (TakeIntoBag(*this, "paper", bag, paper1, &gameObject(), 2)) {
    ChangeInfo();
  }
}

void EastPaper1::ChangeInfo() {
  GameObject& self = gameObject();
  if (state == 2) {
    Remove();
  } else if (state == 1 && self.image) {
    self.image->clickable = true;
  }
}

// --- the broom ----------------------------------------------------------------------

void EashBroom::Fields(FieldVisitor& v) {
  v("ash", ash);
  v("box", box);
  v("paper", paper);
}

void EashBroom::OnClick() {
  // Kept before the sweep pictures replace it, so that EndSweep can put the broom's resting
  // picture back.
  const std::string picture = gameObject().image ? gameObject().image->picture : std::string();
  if (state != 0) {
    return;
  }
  PlaySfx(world(), "broom");
  // State 1 makes further taps return until EndSweep, so sweeps cannot overlap.
  SetState(1, false);
  if (!HasFrames(&gameObject(), state)) {
    // With no sweep pictures the passes never end; sweep at once instead.
    EndSweep(picture);
    return;
  }
  ObjRef self(&gameObject());
  PlayImageList(&gameObject(), 0, kSweepPasses, [self, picture] {
    if (auto* broom = self ? self->Get<EashBroom>() : nullptr) {
      broom->EndSweep(picture);
    }
  });
}

// The heap moves first because its new state decides what follows: going from 3 to 4 retires the
// broom, while a lower state or a missing heap makes it ready again. After a restart with the heap
// at 4, the heap's own step does nothing, yet one sweep still retires the broom.
void EashBroom::EndSweep(const std::string& picture) {
  auto* heap = ash ? ash->Get<EastAsh>() : nullptr;
  if (heap != nullptr) {
    heap->Excute();
  }
  if (auto* filled = box ? box->Get<EastBox>() : nullptr) {
    filled->Excute();
  }
  if (heap != nullptr && heap->state > kHeapGone - 1) {
    SetState(2, false);
    if (auto* under = paper ? paper->Get<EastPaper1>() : nullptr) {
      under->Excute();
    }
  } else {
    SetState(0, false);
  }
  if (gameObject().image) {
    gameObject().image->picture = picture;
  }
  ChangeInfo();
}

void EashBroom::ChangeInfo() {
  if (state == 2 && gameObject().image) {
    gameObject().image->clickable = false;
  }
}

}  // namespace er
