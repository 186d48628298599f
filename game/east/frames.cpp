#include "game/east/frames.hpp"

#include <algorithm>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/room.hpp"

namespace er {

ER_REGISTER(EastFrame) {
  ops.Add("OnClick", &EastFrame::OnClick);
}
ER_REGISTER(EastFrameBox) {
  ops.Add("OnClick", &EastFrameBox::OnClick);
}

namespace {
constexpr int kRest = 0;
constexpr int kTapping = 1;
constexpr int kInOrder = 2;
constexpr int kSolved = 3;
constexpr int kLit = 4;

constexpr int kBoxShut = 0;
constexpr int kBoxTapping = 1;
constexpr int kBoxOpen = 2;
constexpr int kBoxJustSolved = 3;
constexpr int kBoxSolved = 4;
constexpr int kBoxSolvedTapping = 5;
constexpr int kBoxLit = 6;

constexpr int kFrameTapGapMs = 600;
constexpr int kBoxTapGapMs = 1000;
constexpr int kShowGapMs = 333;

EastFrame* FrameOn(const ObjRef& ref) {
  return ref ? ref->Get<EastFrame>() : nullptr;
}

void SetFrameState(const ObjRef& ref, int s) {
  if (EastFrame* frame = FrameOn(ref)) {
    frame->SetState(s);
  }
}

void SetClickable(GameObject& o, bool clickable) {
  if (o.image) {
    o.image->clickable = clickable;
  }
}

// The three signals that decide whether a solved frame glows.
template <class T>
void ListenForLight(T& item, void (T::*onRoom)(bool)) {
  if (auto* room = item.container ? item.container->template Get<Room>() : nullptr) {
    room->OnActive(&item, onRoom);
  }
  ListenToRoomLight(item, item.northSwitch, item.westLight);
}
}  // namespace

// --- a frame of the row ---------------------------------------------------------

void EastFrame::Fields(FieldVisitor& v) {
  v("container", container);
  v("northSwitch", northSwitch);
  v("westLight", westLight);
  v("preFrame", preFrame);
  v("frameList", frameList);
  v("switchOn", switchOn);
  v("lightComplete", lightComplete);
}

bool EastFrame::CanReachState(int v) const {
  return v == kRest || StateIn(v, kInOrder, kLit);
}

namespace {
// Whether the save has any of these frames solved: the row is solved together.
bool RowSavedSolved(World& world, const std::vector<ObjRef>& frames, const ObjRef& more) {
  const auto solved = [&world](const ObjRef& frame) { return SavedStateOf(world, frame.get(), kRest) == kSolved; };
  return std::any_of(frames.begin(), frames.end(), solved) || solved(more);
}
}  // namespace

int EastFrame::MendedState(int sceneState) const {
  return RowSavedSolved(world(), frameList, preFrame) ? kSolved : sceneState;
}

void EastFrame::Start() {
  ListenForLight(*this, &EastFrame::OnRoomActive);
}

void EastFrame::OnRoomActive(bool shown) {
  if (shown) {
    Excute();
  }
}

void EastFrame::OnSwitch(bool on) {
  switchOn = on;
  Excute();
}

void EastFrame::OnLampFinished() {
  lightComplete = true;
  Excute();
}

void EastFrame::OnClick() {
  switch (state) {
    case kRest: {
      Wobble(-1, false);
      const EastFrame* before = FrameOn(preFrame);
      if (!preFrame || (before != nullptr && before->state == kInOrder)) {
        SetState(kInOrder, false);
      } else {
        ResetAllFrame();
      }
      break;
    }
    case kInOrder: Wobble(kInOrder, false); break;
    case kSolved: Wobble(kSolved, true); break;
    default: break;  // still wobbling, or lit
  }
}

// The tap's wobble; at its end the frame shows `endState` (or, with -1, the
// state it has come to meanwhile).
void EastFrame::Wobble(int endState, bool storeEnd) {
  SetState(kTapping, false);
  ObjRef self(&gameObject());
  PlayImageList(&gameObject(), 0, 1, kFrameTapGapMs, [self, endState, storeEnd] {
    auto* frame = self ? self->Get<EastFrame>() : nullptr;
    if (frame == nullptr) {
      return;
    }
    if (endState >= 0) {
      frame->SetState(endState, storeEnd);
    }
    frame->PlayImageList(&frame->gameObject(), 0, 1, kShowGapMs, nullptr);
  });
}

void EastFrame::ResetAllFrame() {
  for (const ObjRef& other : frameList) {
    SetFrameState(other, kRest);
  }
  SetFrameState(preFrame, kRest);
  SetState(kRest);
}

// A frame's picture follows its taps and the light alone; there is nothing more to redraw.
void EastFrame::ChangeInfo() {}

void EastFrame::Excute() {
  SetClickable(gameObject(), true);
  if (state == kSolved && switchOn && lightComplete) {
    SetClickable(gameObject(), false);
    SetState(kLit, false);
    PlayImageList(&gameObject());
  } else if (state == kLit && !switchOn && lightComplete) {
    SetState(kSolved, false);
    PlayImageList(&gameObject());
  }
}

// --- the frame with the compartment ---------------------------------------------

void EastFrameBox::Fields(FieldVisitor& v) {
  v("container", container);
  v("northSwitch", northSwitch);
  v("westLight", westLight);
  v("switchOn", switchOn);
  v("lightComplete", lightComplete);
  v("preFrame", preFrame);
  v("frameList", frameList);
  v("bag", bag);
  v("longkey", longkey);
}

bool EastFrameBox::CanReachState(int v) const {
  return v == kBoxShut || StateIn(v, kBoxOpen, kBoxSolved) || v == kBoxLit;
}

int EastFrameBox::MendedState(int sceneState) const {
  return RowSavedSolved(world(), frameList, preFrame) ? kBoxSolved : sceneState;
}

void EastFrameBox::Start() {
  ListenForLight(*this, &EastFrameBox::OnRoomActive);
  ChangeInfo();
}

void EastFrameBox::OnRoomActive(bool shown) {
  if (!shown) {
    return;
  }
  if (state == kBoxJustSolved) {
    SetState(kBoxSolved);
    ChangeInfo();
  } else if (state <= kBoxTapping) {
    // A row half tapped is forgotten whenever the player comes back.
    ResetAllFrame();
  }
  Excute();
}

void EastFrameBox::OnSwitch(bool on) {
  switchOn = on;
  Excute();
}

void EastFrameBox::OnLampFinished() {
  lightComplete = true;
  Excute();
}

bool EastFrameBox::RowDone() const {
  const EastFrame* last = FrameOn(preFrame);
  return last != nullptr && last->state == kInOrder;
}

void EastFrameBox::OnClick() {
  switch (state) {
    case kBoxShut: {
      SetState(kBoxTapping, false);
      ObjRef self(&gameObject());
      PlayImageList(&gameObject(), 0, 1, kBoxTapGapMs, [self] {
        if (auto* box = self ? self->Get<EastFrameBox>() : nullptr) {
          box->EndSlide();
        }
      });
      if (!RowDone()) {
        ResetAllFrame();
      }
      ChangeInfo();
      break;
    }
    case kBoxOpen: {
      Bag* owner = bag ? bag->Get<Bag>() : nullptr;
      if (owner == nullptr || !longkey) {
        world().log().Error("frame box " + storeKey + ": no bag or bag entry; tap ignored");
        return;
      }
      owner->AddItem(longkey.get(), &gameObject());
      UnLock();
      ChangeInfo();
      break;
    }
    case kBoxSolved: {
      SetState(kBoxSolvedTapping, false);
      ObjRef self(&gameObject());
      PlayImageList(&gameObject(), 0, 1, kBoxTapGapMs, [self] {
        if (auto* box = self ? self->Get<EastFrameBox>() : nullptr) {
          box->DecreaseState(false);
          box->PlayImageList(&box->gameObject(), 0, 1, kShowGapMs, nullptr);
        }
      });
      ChangeInfo();
      break;
    }
    default: break;
  }
}

// The shake's end looks at the row as it is now: a row finished while the box
// shook (even after an early tap had reset it) slides the box open.
void EastFrameBox::EndSlide() {
  if (state == kBoxShut || state == kBoxTapping) {
    if (RowDone()) {
      SetState(kBoxOpen, false);
      PlaySfx(world(), "frame_slide");
    } else if (state == kBoxTapping) {
      // The last frame was tapped again while the box shook, so it was not in
      // order when the box looked; only the box goes back to shut, and the
      // next tap on it tries again once that frame has settled.
      SetState(kBoxShut);
    }
  }
  PlayImageList(&gameObject(), 0, 1, kShowGapMs, nullptr);
}

void EastFrameBox::UnLock() {
  IncreaseState();
  for (const ObjRef& frame : frameList) {
    SetFrameState(frame, kSolved);
  }
  SetFrameState(preFrame, kSolved);
}

void EastFrameBox::ResetAllFrame() {
  for (const ObjRef& frame : frameList) {
    SetFrameState(frame, kRest);
  }
  SetFrameState(preFrame, kRest);
  SetState(kBoxShut);
}

void EastFrameBox::ChangeInfo() {
  if (state == kBoxJustSolved || state == kBoxSolved) {
    PlayImageList(&gameObject());
  }
}

void EastFrameBox::Excute() {
  SetClickable(gameObject(), true);
  if (state == kBoxSolved && switchOn && lightComplete) {
    SetClickable(gameObject(), false);
    SetState(kBoxLit, false);
    PlayImageList(&gameObject());
  } else if (state == kBoxLit && !switchOn && lightComplete) {
    SetState(kBoxSolved, false);
    PlayImageList(&gameObject());
  }
}

}  // namespace er
