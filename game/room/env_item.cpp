/*
 * Ties the integer state of wall items to the session's key-value store and to the pictures shown
 * for it. Awake derives a key from the tree, loads and checks the saved number and writes the
 * accepted one back, so later steps start from a state the item can go on from. After that, each
 * saving state change ends in Save, which writes under the same key. The free functions work from
 * the tree and the store instead, so another item's saved condition can be asked for before it has
 * loaded.
 */
#include "game/room/env_item.hpp"

#include <cstdint>
#include <limits>
#include <variant>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"

namespace er {

ER_REGISTER(EnvItem) {}

void BaseItem::BaseFields(FieldVisitor& v) {
  Behaviour::BaseFields(v);
  v("state", state);
  v("StoreState", StoreState);
}

// Without enableSave only `state` moves: StoreState and the store keep the last saved value, and a
// restart goes back to that.
void BaseItem::SetState(int v, bool enableSave) {
  state = v;
  if (enableSave) {
    Save();
  }
}

void BaseItem::Save() {
  StoreState = state;
}

void EnvItem::BaseFields(FieldVisitor& v) {
  BaseItem::BaseFields(v);
  v("ViewState", ViewState);
  v("clickSound", clickSound);
  v("storeKey", storeKey);
}

bool EnvItem::CanReachState(int v) const {
  if (TypeName() != kTypeName) {
    return true;
  }
  const auto* image = gameObject().Get<EnvItemImage>();
  return image != nullptr && image->Range(v).has_value();
}

int EnvItem::MendedState(int sceneState) const {
  if (TypeName() != kTypeName) {
    return sceneState;
  }
  // A plain part: the item whose story drives it knows where it stands.
  std::optional<int> mended;
  for (const auto& root : world().Roots()) {
    ForEachDepthFirst(*root, [&](GameObject& o) {
      for (const auto& b : o.Behaviours()) {
        const auto* owner = dynamic_cast<const EnvItem*>(b.get());
        // The first answer in walk order stands; once there is one, no other item is asked.
        if (!mended && owner != nullptr && owner != this) {
          mended = owner->MendedStateOf(gameObject());
        }
      }
    });
  }
  return mended.value_or(sceneState);
}

bool SavedAsTakenByAnyone(World& world, const GameObject& entry) {
  bool taken = false;
  for (const auto& root : world.Roots()) {
    ForEachDepthFirst(*root, [&](GameObject& o) {
      for (const auto& b : o.Behaviours()) {
        const auto* item = dynamic_cast<const EnvItem*>(b.get());
        taken = taken || (item != nullptr && item->SavedAsTaking(entry));
      }
    });
  }
  return taken;
}

int SavedStateOf(World& world, const GameObject* object, int fallback) {
  if (object == nullptr) {
    return fallback;
  }
  // Derived anew because the item's own storeKey is only filled in by its Awake. The number is
  // returned as stored, without the reachability check made on loading.
  const std::string key = DeriveStoreKey(*object);
  return key.empty() || !world.store().HasKey(key) ? fallback : world.store().GetInt(key, fallback);
}

// A "lamp" in "desk" in "wall" below "content" gets "wall|desk|lamp". With no "content" above it,
// the names run up to the root. An object without a parent gets an empty key, which means its
// state is not saved.
std::string DeriveStoreKey(const GameObject& item) {
  const GameObject* p = item.Parent();
  if (p == nullptr) {
    return "";
  }
  std::string key = item.name;
  // Only ancestors end the walk: an item itself named "content" still has a key.
  for (; p != nullptr && p->name != "content"; p = p->Parent()) {
    key = p->name + "|" + key;
  }
  return key;
}

std::string EnvItem::GetStoreKey() const {
  return DeriveStoreKey(gameObject());
}

int EnvItem::GetStoreValue() const {
  KeyValueStore& store = world().store();
  if (storeKey.empty() || !store.HasKey(storeKey)) {
    return state;
  }
  const auto& saved = store.Entries().find(storeKey)->second;
  const auto* number = std::get_if<std::int64_t>(&saved);
  // Checked before the cast: with a 32-bit int, 4294967297 would otherwise narrow to 1 and pass
  // for a real state.
  const bool fitsInt =
      number != nullptr && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max();
  if (fitsInt && IsReachable(static_cast<int>(*number), state)) {
    const int value = static_cast<int>(*number);
    world().log().Info(storeKey + " " + std::to_string(value));
    return value;
  }
  const std::string shown = number != nullptr ? std::to_string(*number) : "\"" + std::get<std::string>(saved) + "\"";
  const int mended = MendedState(state);
  // The mended state must pass the same check; the scene's state is the last resort because it
  // always passes.
  const int from = IsReachable(mended, state) ? mended : state;
  world().log().Error(storeKey + " " + shown + " is no state this item can reach; it starts again from " +
                      std::to_string(from));
  return from;
}

void EnvItem::Awake() {
  storeKey = GetStoreKey();
  const int v = GetStoreValue();
  // Only now may `state` be overwritten: until here it holds the scene's value, which
  // GetStoreValue falls back on. The key stays fixed from here on, so a later move to another
  // parent does not change where the item saves.
  state = StoreState = v;
  if (!storeKey.empty()) {
    world().store().SetInt(storeKey, v);
  }
}

void EnvItem::Start() {
  PlayImageList(&gameObject());
}

void EnvItem::OnPointerUp() {
  PlaySfx(world(), clickSound);
  AnswerIfRefused(world());
}

void EnvItem::Save() {
  BaseItem::Save();
  if (!storeKey.empty()) {
    world().store().SetInt(storeKey, state);
  }
}

void EnvItem::Remove() {
  GameObject* nouse = world().FindActive("nouse");
  if (nouse == nullptr) {
    return;
  }
  gameObject().SetParent(nouse, true);
  StartRoutine(SettleInNouse());
}

Routine EnvItem::SettleInNouse() {
  co_await Wait(0.1);
  gameObject().localPosition = {0, 0, 0};
}

void EnvItem::PlayImageList(GameObject* item, int delay, int loop, int gap, std::function<void()> OnFinish) {
  if (item == nullptr) {
    return;
  }
  auto* shows = item->Get<EnvItem>();
  auto* image = item->Get<EnvItemImage>();
  if (shows == nullptr || image == nullptr) {
    return;
  }
  // The state shown is that of `item`, not of the object this is called on. On this and the
  // earlier returns OnFinish is dropped uncalled.
  auto range = image->Range(shows->state);
  if (!range) {
    return;
  }
  auto animation = std::make_shared<ImageAnimation>();
  animation->ImageList = std::move(*range);
  animation->item = item;
  animation->delay = delay;
  animation->loop = loop;
  animation->gap = gap;
  animation->OnFinish = std::move(OnFinish);
  // With three pictures, no delay and a gap of 333, the pictures come at about 0, 333 and 666 ms,
  // and OnFinish runs in the tick that shows the third.
  ImageAnimationControl::AddAnimation(world(), std::move(animation));
}

}  // namespace er
