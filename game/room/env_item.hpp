#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/scene/behaviour.hpp"

namespace er {

// An integer state, and the value last written for it.
class BaseItem : public Behaviour {
 public:
  int state = 0;
  int StoreState = 0;  // NOLINT(readability-identifier-naming): the game's own name

  void BaseFields(FieldVisitor& v) override;

  void SetState(int v) { SetState(v, true); }
  void SetState(int v, bool enableSave);
  // A step never wraps around: at the end of int the state stays where it is.
  void IncreaseState() { IncreaseState(true); }
  void IncreaseState(bool enableSave) {
    SetState(state < std::numeric_limits<int>::max() ? state + 1 : state, enableSave);
  }
  void DecreaseState() { DecreaseState(true); }
  void DecreaseState(bool enableSave) {
    SetState(state > std::numeric_limits<int>::min() ? state - 1 : state, enableSave);
  }

 protected:
  virtual void Save();
};

// Every object on a wall whose condition survives a restart: its state is
// saved under a key made of its place in the scene tree below "content".
class EnvItem : public BaseItem {
  ER_BEHAVIOUR(EnvItem)

 public:
  int ViewState = 0;  // NOLINT(readability-identifier-naming)
  std::string clickSound = "tap_object";
  std::string storeKey;

  void BaseFields(FieldVisitor& v) override;
  // Loading the saved state is the one creation step of every item.
  void Awake() final;
  // Shows the state's pictures; items with their own first-frame step replace it.
  void Start() override;

  [[nodiscard]] bool HandlesPointer() const override { return true; }
  void OnPointerUp() final;

  // Takes the item out of its view into "nouse".
  void Remove();

  // Whether a saved `v` is one this item's frames and rules can go on from.
  // A loaded state that is not (only an edited or damaged save holds one)
  // is replaced by the scene's state, which always counts as reachable, and
  // the fix is saved. A plain item (one that carries no class of its own)
  // only goes through the states its pictures show, as another item moves
  // it; one without pictures keeps its scene state. A class of its own
  // declares its states here: until it does, every state counts.
  [[nodiscard]] virtual bool CanReachState(int v) const;
  // The state a mended item starts from: the scene's, unless what the rest
  // of the save holds says the item's story went further (the holder whose
  // book is no longer in the bag), as starting over would lose it for good.
  [[nodiscard]] virtual int MendedState(int sceneState) const;
  // The same for a plain item this one drives (a part whose state belongs to
  // this item's story), or nothing when this item does not speak for it.
  [[nodiscard]] virtual std::optional<int> MendedStateOf(const GameObject& part) const {
    (void)part;
    return std::nullopt;
  }
  // Whether the save says this item took the bag entry `entry` for good
  // (the pot's shelf place its ingredient), for a mend of the one who gave it.
  [[nodiscard]] virtual bool SavedAsTaking(const GameObject& entry) const {
    (void)entry;
    return false;
  }

  void PlayImageList(GameObject* item) { PlayImageList(item, 0, 1, 333, nullptr); }
  void PlayImageList(GameObject* item, int loop) { PlayImageList(item, 0, loop, 333, nullptr); }
  void PlayImageList(GameObject* item, int delay, int loop) { PlayImageList(item, delay, loop, 333, nullptr); }
  void PlayImageList(GameObject* item, int delay, int loop, std::function<void()> OnFinish) {
    PlayImageList(item, delay, loop, 333, std::move(OnFinish));
  }
  void PlayImageList(GameObject* item, int delay, int loop, int gap, std::function<void()> OnFinish);
  void PlayImageListInfinite(GameObject* item) { PlayImageList(item, 0, -1, 333, nullptr); }

 protected:
  void Save() override;

 private:
  [[nodiscard]] std::string GetStoreKey() const;
  [[nodiscard]] int GetStoreValue() const;
  [[nodiscard]] bool IsReachable(int v, int sceneState) const { return v == sceneState || CanReachState(v); }
  Routine SettleInNouse();
};

// For CanReachState: `v` lies in [first, last].
[[nodiscard]] constexpr bool StateIn(int v, int first, int last) {
  return v >= first && v <= last;
}

// The store key of an item at this place in the tree, as GetStoreKey derives it.
std::string DeriveStoreKey(const GameObject& item);

// The value saved for the item on `object`, read from the store (so also
// before that item has loaded it), or `fallback` when there is none.
int SavedStateOf(World& world, const GameObject* object, int fallback);

// Whether some item of the room says the save has it holding `entry` (SavedAsTaking).
bool SavedAsTakenByAnyone(World& world, const GameObject& entry);

}  // namespace er
