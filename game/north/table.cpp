/*
 * Handles taps on a locked drawer, on the object inside it and on a book holder. The drawer's
 * state leads: ChangeInfo redraws the drawer, shows or hides the object and sizes the tap area to
 * match. A tap without the key starts a rattle, whose end brings the state back to locked. Once
 * taken, the object no longer follows the drawer. The holder trades a bag entry for the picture of
 * a book, and later taps open a view.
 */
#include "game/north/table.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(NorthTableControl) {
  ops.Add("OnClick", &NorthTableControl::OnClick);
}
ER_REGISTER(NorthDrawerItem) {
  ops.Add("OnClick", &NorthDrawerItem::OnClick);
}
ER_REGISTER(NorthHolder) {
  ops.Add("OnClick", &NorthHolder::OnClick);
}

namespace {
constexpr int kLocked = 0;
constexpr int kRattling = 1;
constexpr int kShut = 2;
constexpr int kOpen = 3;

constexpr int kDrawerShut = 0;
constexpr int kDrawerRattle = 1;
constexpr int kDrawerOpen = 2;

constexpr int kRattleGapMs = 500;

constexpr int kHidden = 0;
constexpr int kShown = 1;
constexpr int kTaken = 2;

}  // namespace

// --- the drawer -------------------------------------------------------------

void NorthTableControl::Fields(FieldVisitor& v) {
  v("key", key);
  v("drawer", drawer);
  v("item", item);
}

bool NorthTableControl::CanReachState(int v) const {
  return v == kLocked || v == kShut || v == kOpen;
}

void NorthTableControl::Start() {
  ChangeInfo();
}

void NorthTableControl::OnClick() {
  switch (state) {
    case kLocked:
      if (BagItem* entry = SelectedEntry(key)) {
        PlaySfx(world(), "lockopen");
        // The unlocking is saved before the key leaves the bag; the other order could leave a
        // locked drawer and no key if the run ended in between. The open state that follows is not
        // saved.
        SetState(kShut);
        SetState(kOpen, false);
        entry->Remove();
      } else {
        PlaySfx(world(), "locked");
        Rattle();
      }
      // During a rattle this does nothing, since that state has no case in ChangeInfo, so the
      // rattle frames are not overwritten by the shut drawer.
      ChangeInfo();
      break;
    case kShut:
      SetState(kOpen, false);
      ChangeInfo();
      break;
    case kOpen:
      SetState(kShut);
      ChangeInfo();
      break;
    default: break;  // taps during the rattle are ignored
  }
}

void NorthTableControl::Rattle() {
  SetState(kRattling, false);
  auto* shown = drawer ? drawer->Get<EnvItem>() : nullptr;
  auto* frames = drawer ? drawer->Get<EnvItemImage>() : nullptr;
  if (shown == nullptr || frames == nullptr || !frames->Range(kDrawerRattle)) {
    // Without rattle frames nothing would ever end the rattle: the drawer
    // would ignore every tap until the next launch.
    EndRattle();
    return;
  }
  shown->SetState(kDrawerRattle, false);
  // The animation list outlives this scene; the table may be gone by the end.
  ObjRef self(&gameObject());
  PlayImageList(drawer.get(), 0, 1, kRattleGapMs, [self] {
    if (auto* table = self ? self->Get<NorthTableControl>() : nullptr) {
      table->EndRattle();
    }
  });
}

void NorthTableControl::EndRattle() {
  SetState(kLocked, false);
  ShowDrawer(kDrawerShut);
}

void NorthTableControl::ShowDrawer(int drawerState) {
  if (auto* shown = drawer ? drawer->Get<EnvItem>() : nullptr) {
    // The drawer's look follows the table; it is never saved on its own.
    shown->SetState(drawerState, false);
    PlayImageList(drawer.get());
  }
}

// Excute only toggles, so it is called just when the object is in the opposite state: wanted 1
// matches state 0, wanted 0 matches state 1. A taken object, state 2, matches neither and is left
// alone.
void NorthTableControl::BringItemTo(int wanted) {
  auto* inside = item ? item->Get<NorthDrawerItem>() : nullptr;
  if (inside != nullptr && inside->state == 1 - wanted) {
    inside->Excute();
  }
}

void NorthTableControl::ChangeInfo() {
  GameObject& self = gameObject();
  switch (state) {
    case kLocked:
      ShowDrawer(kDrawerShut);
      self.localScale = {1, 1, 1};
      break;
    case kShut:
      ShowDrawer(kDrawerShut);
      BringItemTo(kHidden);
      self.localScale = {1, 1, 1};
      break;
    case kOpen:
      ShowDrawer(kDrawerOpen);
      BringItemTo(kShown);
      // The open drawer reaches down: the tap area grows with it.
      self.localScale = {1, 2, 1};
      break;
    default: break;
  }
}

// --- the object in the drawer ---------------------------------------------------

void NorthDrawerItem::Fields(FieldVisitor& v) {
  v("bag", bag);
  v("item", item);
}

void NorthDrawerItem::Start() {
  ChangeInfo();
}

void NorthDrawerItem::Excute() {
  if (state == kTaken) {
    return;
  }
  // Seen or hidden follows the drawer and is never saved; only "taken" is.
  SetState(state == kHidden ? kShown : kHidden, false);
  ChangeInfo();
}

void NorthDrawerItem::OnClick() {
  if (state != kShown) {
    return;
  }
  if (!TakeIntoBag(*this, "drawer item", bag, item, &gameObject(), kTaken)) {
    return;
  }
  ChangeInfo();
}

void NorthDrawerItem::ChangeInfo() {
  ShowPickUp(*this);
}

// --- the book holder --------------------------------------------------------------

void NorthHolder::Fields(FieldVisitor& v) {
  v("book", book);
  v("holderBook", holderBook);
}

// Either of two things in the save counts as the book having been placed: its picture here stored
// as 1, or a stored bag that does not list it. Before a bag is first stored, the second does not
// count.
int NorthHolder::MendedState(int sceneState) const {
  const bool lying = SavedStateOf(world(), holderBook.get(), 0) == 1;
  if (lying || SavedAsUsed(world(), book)) {
    return 1;
  }
  return sceneState;
}

void NorthHolder::Start() {
  ChangeInfo();
}

void NorthHolder::OnClick() {
  // The tap that places the book does not open the view as well; that takes another tap.
  if (state == 1) {
    if (auto* change = gameObject().Get<ViewChange>()) {
      change->Excute();
    }
  } else if (state == 0) {
    if (BagItem* entry = SelectedEntry(book)) {
      // The bag is saved without the book before the holder's state rises. If the run ends in
      // between, MendedState still reads the book as placed.
      entry->Remove();
      IncreaseState();
    }
  }
  ChangeInfo();
}

// Runs at launch too, so a holder mended to 1 also brings the picture of the book to its placed
// state.
void NorthHolder::ChangeInfo() {
  if (state != 1) {
    return;
  }
  if (auto* lying = holderBook ? holderBook->Get<EnvItem>() : nullptr) {
    lying->SetState(1);
    PlayImageList(holderBook.get());
  }
}

}  // namespace er
