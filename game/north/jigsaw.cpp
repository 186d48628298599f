/*
 * Fills six slots with papers from the bag, then plays the completed picture and lights the star.
 * A tap on the board is offered to each slot; when all six are filled, OnClick calls Exute on the
 * picture, whose Finish calls Excute on the star. Each stage keeps its own state, so the
 * MendedState methods and Resume bring the stages back into agreement after a load.
 */
#include "game/north/jigsaw.hpp"

#include <algorithm>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"

namespace er {

ER_REGISTER(NorthJigSaw) {
  ops.Add("OnClick", &NorthJigSaw::OnClick);
}
ER_REGISTER(NorthPaper) {}
ER_REGISTER(NorthPaperComplete) {}
ER_REGISTER(NorthStar) {}

namespace {
constexpr int kPieces = 6;
constexpr int kSlowGapMs = 1000;

constexpr int kNotComplete = 0;
constexpr int kCompleting = 1;
constexpr int kComplete = 2;

// Appends to found, in depth-first order, the behaviours of type T on active objects from root
// down. Inactive objects add nothing, so a hidden slot is neither offered a paper nor counted.
template <class T>
void CollectActive(GameObject& root, std::vector<T*>& found) {
  ForEachDepthFirst(root, [&found](GameObject& o) {
    if (!o.ActiveInHierarchy()) {
      return;
    }
    for (const auto& b : o.Behaviours()) {
      if (auto* t = dynamic_cast<T*>(b.get())) {
        found.push_back(t);
      }
    }
  });
}

// The board the picture belongs to: the nearest ancestor (or itself) carrying one.
const NorthJigSaw* BoardOf(const GameObject& object) {
  for (const GameObject* p = &object; p != nullptr; p = p->Parent()) {
    if (const auto* board = p->Get<NorthJigSaw>()) {
      return board;
    }
  }
  return nullptr;
}
}  // namespace

// --- the board ----------------------------------------------------------------

std::vector<NorthPaper*> NorthJigSaw::Slots() const {
  std::vector<NorthPaper*> slots;
  CollectActive(gameObject(), slots);
  return slots;
}

NorthPaperComplete* NorthJigSaw::Complete() const {
  std::vector<NorthPaperComplete*> pictures;
  CollectActive(gameObject(), pictures);
  return pictures.empty() ? nullptr : pictures.front();
}

// Derives the board's state from its parts: a picture saved as complete is enough, and failing
// that, every slot found must be saved as filled. Six slots saved at 1 give 1; five at 1 and one
// at 0 give sceneState.
int NorthJigSaw::MendedState(int sceneState) const {
  const NorthPaperComplete* picture = Complete();
  if (picture != nullptr && SavedStateOf(world(), &picture->gameObject(), kNotComplete) == kComplete) {
    return 1;
  }
  const std::vector<NorthPaper*> slots = Slots();
  const bool filled = std::all_of(slots.begin(), slots.end(), [this](const NorthPaper* slot) {
    return SavedStateOf(world(), &slot->gameObject(), 0) == 1;
  });
  // all_of is true for an empty range, so without the empty test a board with no active slots
  // would count as filled.
  return !slots.empty() && filled ? 1 : sceneState;
}

void NorthJigSaw::OnClick() {
  const std::vector<NorthPaper*> slots = Slots();
  if (state != 0 || slots.empty()) {
    return;
  }
  int filled = 0;
  for (NorthPaper* slot : slots) {
    slot->Excute();
    // Slots filled by earlier taps count too, since their Excute returns at once and leaves state
    // at 1. With five already filled, the tap that places the sixth paper brings the count to 6.
    if (slot->state > 0) {
      ++filled;
    }
  }
  if (filled != kPieces) {
    return;
  }
  PlaySfx(world(), "bling");
  if (NorthPaperComplete* picture = Complete()) {
    picture->Exute();
  }
  // From here on state is no longer 0, so later taps return at the top and the picture is not
  // started again from here.
  IncreaseState();
}

// --- a slot -------------------------------------------------------------------

void NorthPaper::Fields(FieldVisitor& v) {
  v("paper", paper);
}

int NorthPaper::MendedState(int sceneState) const {
  // A paper the save has as used marks its slot as filled, whatever sceneState says.
  return SavedAsUsed(world(), paper) ? 1 : sceneState;
}

void NorthPaper::Excute() {
  if (state != 0) {
    return;
  }
  if (BagItem* entry = SelectedEntry(paper)) {
    SetState(1);
    entry->Remove();
  }
  ChangeInfo();
}

void NorthPaper::ChangeInfo() {
  if (state == 1) {
    PlayImageList(&gameObject());
  }
}

// --- the completed picture ----------------------------------------------------

void NorthPaperComplete::Fields(FieldVisitor& v) {
  v("star", star);
}

bool NorthPaperComplete::CanReachState(int v) const {
  // State 1 is refused because only the running completion leads out of it: Exute acts on 0 alone,
  // and Start resumes only from 0 or 2.
  return v == kNotComplete || v == kComplete;
}

void NorthPaperComplete::Start() {
  EnvItem::Start();
  // A quit while the completion played leaves the board complete and the
  // picture unfinished, or the picture finished and the star dark.
  const NorthJigSaw* board = BoardOf(gameObject());
  const auto* lamp = star ? star->Get<NorthStar>() : nullptr;
  if ((state == kNotComplete && board != nullptr && board->state > 0) ||
      (state == kComplete && lamp != nullptr && lamp->state == 0)) {
    StartRoutine(Resume());
  }
}

Routine NorthPaperComplete::Resume() {
  // After every first-frame step, so that the star has shown its own state first.
  co_await Wait(0.0);
  // State is read again after the wait, so the step taken fits the picture as it is then. At 0 the
  // whole completion plays; at 2 only the star is left to light.
  if (state == kNotComplete) {
    Exute();
  } else if (state == kComplete) {
    if (auto* lamp = star ? star->Get<NorthStar>() : nullptr) {
      lamp->Excute();
    }
  }
}

void NorthPaperComplete::ChangeInfo() {
  if (state == kComplete) {
    PlayImageList(&gameObject());
  }
}

void NorthPaperComplete::Exute() {
  if (state != kNotComplete) {
    return;
  }
  // The passing state is not stored, so a quit during the completion leaves the picture saved at
  // 0, which Start picks up through the board's state.
  SetState(kCompleting, false);
  ObjRef self(&gameObject());
  PlayImageList(&gameObject(), 0, 1, kSlowGapMs, [this, self] {
    if (self) {
      Finish();
    }
  });
  // Without completion frames there is nothing to wait for.
  const auto* image = gameObject().Get<EnvItemImage>();
  if (image == nullptr || !image->Range(kCompleting)) {
    Finish();
  }
}

void NorthPaperComplete::Finish() {
  // Relies on state being 1 on entry: the increase gives 2, the one value for which ChangeInfo
  // draws the finished picture. The star comes last, so a saved picture at 2 with a dark star is a
  // case Start has to handle.
  IncreaseState();
  ChangeInfo();
  if (auto* lamp = star ? star->Get<NorthStar>() : nullptr) {
    lamp->Excute();
  }
}

// --- the star -----------------------------------------------------------------

void NorthStar::Excute() {
  // Finish and Resume both call this; the test lets the star light only once.
  if (state != 0) {
    return;
  }
  SetState(1);
  ChangeInfo();
}

void NorthStar::ChangeInfo() {
  if (state == 1) {
    PlayImageList(&gameObject(), 0, 1, kSlowGapMs, nullptr);
  }
}

}  // namespace er
