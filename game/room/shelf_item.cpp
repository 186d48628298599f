#include "game/room/shelf_item.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/bag.hpp"

namespace er {

ER_REGISTER(ShelfEnvItem) {
  ops.Add("OnClick", &ShelfEnvItem::OnClick);
}

void ShelfEnvItem::Fields(FieldVisitor& v) {
  EnvItem::Fields(v);
  v("bagItem", bagItem);
  v("bag", bag);
}

void ShelfEnvItem::Start() {
  ChangeInfo();
}

void ShelfEnvItem::ChangeInfo() {
  GameObject& self = gameObject();
  switch (state) {
    case 0:
    case 1:
      PlayImageList(&self);
      // Not there yet means not tappable either, not even for the tap sound.
      if (self.image) {
        self.image->clickable = state == 1;
      }
      break;
    case 2: Remove(); break;
    default: break;
  }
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
  Bag* owner = bag ? bag->Get<Bag>() : nullptr;
  if (owner == nullptr || !bagItem) {
    // Taking it with nowhere to put it would lose it for good.
    world().log().Error("shelf item " + storeKey + ": no bag or bag entry; tap ignored");
    return;
  }
  SetState(2);
  owner->AddItem(bagItem.get(), &gameObject());
  ChangeInfo();
}

}  // namespace er
