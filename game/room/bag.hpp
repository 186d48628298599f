#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The inventory bar: the scrolling content of "Scroll View". Entries move
// between the shelf and the bar; the bar's content is saved under "bag".
class Bag final : public Behaviour {
  ER_BEHAVIOUR(Bag)

 public:
  ObjRef shelf;
  ObjRef empty;
  std::vector<ObjRef> list;
  // The sign below the bar that more entries lie beyond its five slots, with
  // their number in its child "count": a bar that scrolls must say so.
  ObjRef more;

  void Fields(FieldVisitor& v) override;
  void Start() override;

  void AddItem(GameObject* item, GameObject* pickItem);
  void RemoveItem(GameObject* item);

 private:
  [[nodiscard]] std::vector<std::string> GetData() const;
  void SaveData();
  void InitData();
  void FixUIList();
  void ShowMore();
  [[nodiscard]] Vec3 GetBagFirstItemPosition() const;
};

// One object that can be in the bag; tapping it in the bar selects it.
class BagItem final : public BaseItem {
  ER_BEHAVIOUR(BagItem)

 public:
  bool active = false;
  ObjRef Scroll;  // NOLINT(readability-identifier-naming)

  void Fields(FieldVisitor& v) override;
  void Start() override;

  void OnSelected();
  void ActiveUI(bool seleced);
  void Remove();

  [[nodiscard]] bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  // The selected entry was held out to a wall item: unless that item takes it
  // in the same tap, the entry shakes in the bag.
  void AwaitUse();

 private:
  friend BagItem* SelectedEntry(const ObjRef& ref);
  friend class Bag;
  Routine AnswerUnlessUsed();
  Routine Shake();
  bool asked_ = false;  // a puzzle asked for this entry since it was last held out
  RoutineHandle answer_;
  RoutineHandle shake_;
};

// A tap on a wall item: the entry selected in the bag, if any, waits to see
// whether the item takes it (every puzzle asks for its entry through
// SelectedEntry), and shakes when it does not, so a refusal is never silent.
void AnswerIfRefused(World& world);

// How a wall object gives the player something: `item` takes `takenState`
// (saved) and `entry` flies from `pickItem` into the bag on `bag`. With no bag
// or no entry to receive it, nothing changes and the error is logged: taking
// it then would lose the object for good.
// `what` names the object in that error ("lamp").
bool TakeIntoBag(EnvItem& item, std::string_view what, const ObjRef& bag, const ObjRef& entry, GameObject* pickItem,
                 int takenState);

// The look of something to pick up: state 0 not there yet, 1 shown and
// tappable, 2 taken (the object leaves the wall). Not there yet means not
// tappable either, not even for the tap sound.
void ShowPickUp(EnvItem& item);

// Whether the saved bag holds the entry named `name` (read from the store, so
// also before the bag's first frame).
bool SavedInBag(World& world, std::string_view name);

// For an item mended from a damaged save: whether its story used `entry`
// up, as the save says it is no longer in the bag. (So does an entry not
// given yet; taking that one for used loses nothing: given later, it is one
// to spare.) A game that never changed its bag has used nothing.
bool SavedAsUsed(World& world, const ObjRef& entry);

// The bag entry that `ref` names when it is the one selected in the bag (the
// player means to use it on what they tap next), else null.
BagItem* SelectedEntry(const ObjRef& ref);

}  // namespace er
