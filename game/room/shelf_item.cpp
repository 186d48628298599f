/*
 * Lets an item advance in one direction: Excute acts only in state 0 and OnClick only in state 1,
 * so a repeated Excute does nothing, and ChangeInfo runs at start and after each successful step.
 */
#include "game/room/shelf_item.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/bag.hpp"

namespace er {

ER_REGISTER(ShelfEnvItem) {
  ops.Add("OnClick", &ShelfEnvItem::OnClick);
}

void ShelfEnvItem::Fields(FieldVisitor& v) {
  v("bagItem", bagItem);
  v("bag", bag);
}

void ShelfEnvItem::Start() {
  ChangeInfo();
}

void ShelfEnvItem::ChangeInfo() {
  ShowPickUp(*this);
}

void ShelfEnvItem::Excute() {
  if (state != 0) {
    return;
  }
  SetState(1);
  ChangeInfo();
}

void ShelfEnvItem::OnClick() {
  if (state != 1) {
    return;
  }
  if (!TakeIntoBag(*this, "shelf item", bag, bagItem, &gameObject(), 2)) {
    return;
  }
  ChangeInfo();
}

}  // namespace er
