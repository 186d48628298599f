/*
 * Works a cabinet of three compartments, of which at most one is open, each with an item to take.
 * A tap on the cabinet zooms in, and the zoom callback makes the fronts clickable. Opening goes
 * through the cabinet's state, 0 for shut or the number of the open compartment, and ChangeInfo
 * rebuilds fronts and items from it. Hidden and shown are set without saving, and the cabinet
 * leaves a taken item alone.
 */
#include "game/east/cabinet.hpp"

#include <array>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(EastCabinet) {
  ops.Add("OnClick", &EastCabinet::OnClick);
  ops.Add("OnCabinet1Click", &EastCabinet::OnCabinet1Click);
  ops.Add("OnCabinet2Click", &EastCabinet::OnCabinet2Click);
  ops.Add("OnCabinet3Click", &EastCabinet::OnCabinet3Click);
}
ER_REGISTER(EastCabinetItem) {
  ops.Add("OnClick", &EastCabinetItem::OnClick);
}

namespace {
constexpr int kShut = 0;
constexpr int kHidden = 0;
constexpr int kShown = 1;
constexpr int kTaken = 2;

EastCabinetItem* ItemOn(const ObjRef& ref) {
  return ref ? ref->Get<EastCabinetItem>() : nullptr;
}
}  // namespace

void EastCabinet::Fields(FieldVisitor& v) {
  v("cabinet1", cabinet1);
  v("cabinet2", cabinet2);
  v("cabinet3", cabinet3);
  v("paper2", paper2);
  v("key1", key1);
  v("seed", seed);
}

void EastCabinet::Start() {
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->OnScale(this, &EastCabinet::OnView);
  }
  ChangeInfo();
  ShowHint();
}

// The hint shows while at least one item is not taken. It is worked out at the start and at each
// zoom change, so taking the last item hides it at the next zoom in or out.
void EastCabinet::ShowHint() {
  GameObject* hint = gameObject().Child("hint");
  if (hint == nullptr || !hint->image) {
    return;
  }
  bool anythingLeft = false;
  for (const ObjRef* item : {&paper2, &key1, &seed}) {
    const EastCabinetItem* inside = ItemOn(*item);
    anythingLeft = anythingLeft || (inside != nullptr && inside->state != kTaken);
  }
  hint->image->color.a = anythingLeft ? 1.0F : 0.0F;
}

void EastCabinet::OnView(bool zoomed) {
  ViewState = zoomed ? 1 : 0;
  ShowHint();
  for (const ObjRef* front : {&cabinet1, &cabinet2, &cabinet3}) {
    if (GameObject* f = front->get(); f != nullptr && f->image) {
      f->image->clickable = zoomed;
    }
  }
}

void EastCabinet::OnClick() {
  if (ViewState != 0) {
    return;
  }
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->Excute(true);
  }
}

// With 1 open, Open(2) gives state 2, and a second Open(2) gives 0.
void EastCabinet::Open(int compartment) {
  if (state < kShut || state > 3) {
    return;
  }
  // The open compartment's own front shuts it; any other front opens its own.
  SetState(state == compartment ? kShut : compartment, false);
  ChangeInfo();
}

// Everything is shut before the open compartment is shown, so going from 1 to 2 hides the first
// item. Taken items are skipped, since Excute(kHidden) would overwrite their state 2 and let them
// appear again.
void EastCabinet::ChangeInfo() {
  const std::array<const ObjRef*, 3> fronts{&cabinet1, &cabinet2, &cabinet3};
  const std::array<const ObjRef*, 3> items{&paper2, &key1, &seed};
  for (const ObjRef* front : fronts) {
    if (GameObject* f = front->get()) {
      f->localScale = {1, 1, 1};
    }
  }
  for (const ObjRef* item : items) {
    if (EastCabinetItem* inside = ItemOn(*item); inside != nullptr && inside->state != kTaken) {
      inside->Excute(kHidden);
    }
  }
  if (state == kShut) {
    PlayImageList(&gameObject());
    return;
  }
  if (state < 1 || state > 3) {
    return;
  }
  // Compartments count from 1 and the arrays from 0: state 2 gives index 1, which is cabinet2 and
  // key1. The two arrays must keep the same order.
  const auto n = static_cast<std::size_t>(state - 1);
  PlaySfx(world(), "drawer");
  if (EastCabinetItem* inside = ItemOn(*items[n]); inside != nullptr && inside->state != kTaken) {
    inside->Excute(kShown);
  }
  if (GameObject* f = fronts[n]->get()) {
    f->localScale = {1, 2, 1};
  }
  PlayImageList(&gameObject());
}

void EastCabinetItem::Fields(FieldVisitor& v) {
  v("item", item);
  v("bag", bag);
}

void EastCabinetItem::Start() {
  ChangeInfo();
}

void EastCabinetItem::Excute(int s) {
  SetState(s, false);
  ChangeInfo();
}

void EastCabinetItem::OnClick() {
  if (state != kShown) {
    return;
  }
  if (TakeIntoBag(*this, "cabinet item", bag, item, &gameObject(), kTaken)) {
    ChangeInfo();
  }
}

void EastCabinetItem::ChangeInfo() {
  ShowPickUp(*this);
}

}  // namespace er
