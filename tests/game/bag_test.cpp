#include "game/room/bag.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/room/env_item.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::Near;
using Names = std::vector<std::string>;

Names Empties(std::size_t n) {
  return Names(n, "empty");
}
// Takes the first list by value, so only the copy grows: Then({"key"}, Empties(4)) gives five
// names.
Names Then(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The room with its bag below the canvas; `saved` is the "bag" entry of the
// store at launch, if any. Seven entries can ever be in the bag.
class BagTest : public ::testing::Test {
 protected:
  // The entry must be stored before Build wakes the room, because the bar is filled from it. No
  // value leaves the key as it is in the store, which differs from an empty string: a missing key
  // gives the spell book, an empty string gives an empty bar.
  void Launch(std::optional<std::string> saved) {
    if (saved) {
      t.store.SetString("bag", *saved);
    }
    Build();
  }
  void Build() {
    room.emplace(t);
    bagRig.emplace(t, *room->canvas);
    for (const char* name : {"orvanebook", "key", "bulb", "gem", "stick", "feather", "skull"}) {
      entries[name] = &bagRig->Entry(name);
    }
    // The wall is moved by (100, 50), so the cup at (-200, 120) lies at (-100, 170) from the view.
    // Code that mixed up local and world positions would miss it.
    GameObject& wall = room->views["north"]->AddChild("wall");
    wall.localPosition = {100, 50, 0};
    cup = &test::AddPicture(wall, "cup", {-200, 120, 0}, {80, 80}, true);
    t.Add<EnvItem>(*cup);
    room->Wake();
    t.Frames(1);
    room->Enter();
  }
  // The rigs go before the world they refer to is restarted, the bag's first since it was built on
  // the room's canvas. Build then runs without touching the store, so the bar comes from what the
  // bag itself saved.
  void Restart() {
    bagRig.reset();
    room.reset();
    entries.clear();
    t.Restart();
    Build();
  }
  // The bar from its first slot on, as the player sees it.
  [[nodiscard]] Names Slots() const {
    Names names;
    for (const auto& c : bagRig->bagObject->Children()) {
      // A destroyed child can still be in the list, and the player no longer sees it.
      if (!c->Destroyed()) {
        names.push_back(c->name);
      }
    }
    return names;
  }
  Bag& bag() { return *bagRig->bag; }
  // at() throws for an unknown name, where [] would quietly insert a null pointer.
  BagItem& Item(const std::string& name) { return *entries.at(name)->Get<BagItem>(); }
  void Add(const std::string& name) {
    bag().AddItem(entries.at(name), cup);
    t.Frames(1);
  }
  void UseUp(const std::string& name) {
    Item(name).Remove();
    t.Frames(1);
  }

  // Declared before the rigs, so it is destroyed after them: members go in reverse order.
  test::TestWorld t;
  std::optional<test::RoomRig> room;
  std::optional<test::BagRig> bagRig;
  std::map<std::string, GameObject*> entries;
  GameObject* cup = nullptr;
};

TEST_F(BagTest, TheBarIsFilledFromTheStoreAndKeepsAtLeastFiveSlots) {
  struct Case {
    const char* what;
    std::optional<std::string> saved;
    Names slots;
  };
  const Case cases[] = {
      {"no key", std::nullopt, Then({"orvanebook"}, Empties(4))},
      {"empty string", "", Empties(5)},
      {"two entries", "key,bulb", Then({"key", "bulb"}, Empties(3))},
      {"six entries", "key,gem,bulb,stick,feather,skull", {"key", "gem", "bulb", "stick", "feather", "skull"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store survives the restart, so the "no key" case needs it emptied first.
    t.store.DeleteAll();
    bagRig.reset();
    room.reset();
    t.Restart();
    Launch(c.saved);
    EXPECT_EQ(Slots(), c.slots);
    // The list holds entries but no empty slots: with "no key" that is 5 slots less 4 empty ones,
    // so 1.
    EXPECT_EQ(bag().list.size(), c.slots.size() - static_cast<std::size_t>(std::count(c.slots.begin(), c.slots.end(),
                                                                                      std::string("empty"))));
    EXPECT_EQ(t.store.HasKey("bag"), c.saved.has_value());  // loading writes nothing
  }
}

TEST_F(BagTest, AddingAndUsingUpAddOrRemoveEmptySlotsOnlyBelowFiveEntries) {
  struct Case {
    const char* what;
    const char* saved;
    bool add;  // else use up "key"
    Names slots;
  };
  // Empty slots only make up the number to five. Four entries have one, which the added fifth
  // replaces; a sixth simply lengthens the bar. Going from six to five adds none, and going from
  // five to four adds one at the end.
  const Case cases[] = {
      {"adding to five", "key,gem,bulb,stick,feather", true, {"skull", "key", "gem", "bulb", "stick", "feather"}},
      {"adding to four", "key,gem,bulb,stick", true, {"skull", "key", "gem", "bulb", "stick"}},
      {"using up one of six",
       "key,gem,bulb,stick,feather,orvanebook",
       false,
       {"gem", "bulb", "stick", "feather", "orvanebook"}},
      {"using up one of five", "key,gem,bulb,stick,feather", false, {"gem", "bulb", "stick", "feather", "empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bagRig.reset();
    room.reset();
    t.Restart();
    Launch(c.saved);
    if (c.add) {
      Add("skull");
    } else {
      UseUp("key");
    }
    EXPECT_EQ(Slots(), c.slots);
  }
}

TEST_F(BagTest, TheMostRecentObjectIsInTheFirstSlotAndFirstInTheSavedString) {
  Launch(std::nullopt);
  Add("key");
  Add("bulb");
  EXPECT_EQ(Slots(), Then({"bulb", "key", "orvanebook"}, Empties(2)));
  // The spell book, which was there only because nothing was stored, is written out with the first
  // save.
  EXPECT_EQ(t.store.GetString("bag"), "bulb,key,orvanebook");
  EXPECT_FALSE(Item("bulb").active);
  t.Wait(0.1);
  EXPECT_TRUE(t.Sounded("pick"));

  Restart();
  EXPECT_EQ(Slots(), Then({"bulb", "key", "orvanebook"}, Empties(2)));
  ASSERT_EQ(bag().list.size(), 3U);
  EXPECT_EQ(bag().list[0].get(), entries["bulb"]);
}

TEST_F(BagTest, AnEntryAddedAgainMovesToTheFirstSlotAndIsListedOnce) {
  Launch("key,bulb");
  // Putting "bulb" in front without taking out its old place would save "bulb,key,bulb".
  Add("bulb");
  EXPECT_EQ(Slots(), Then({"bulb", "key"}, Empties(3)));
  EXPECT_EQ(t.store.GetString("bag"), "bulb,key");
  Restart();
  EXPECT_EQ(Slots(), Then({"bulb", "key"}, Empties(3)));
}

TEST_F(BagTest, TheFlyingCopyStartsWhereThePickedObjectIsEvenIfItIsRemovedInTheSameFrame) {
  Launch(std::nullopt);
  const Vec3 to = entries["orvanebook"]->WorldPosition();  // the first slot, with the bar at its start
  bagRig->bagObject->localPosition = {0, 300, 0};          // the player had scrolled the bar
  const Vec3 from = cup->WorldPosition();
  GameObject& img = *entries["key"]->Child("img");

  // Called directly rather than through Add, whose frame would already move the copy before its
  // start is checked. The cup is removed before a frame runs, too, so the start must have been
  // taken during the call.
  bag().AddItem(entries["key"], cup);
  cup->Get<EnvItem>()->Remove();
  EXPECT_TRUE(Near(bagRig->bagObject->localPosition, {0, 0, 0}));
  GameObject* copy = nullptr;
  for (const auto& c : room->nouse->Children()) {
    if (c->name == "img") {
      copy = c.get();
    }
  }
  ASSERT_NE(copy, nullptr);
  // Turns false once the copy is destroyed, when the plain pointer may no longer be used.
  ObjRef flying(copy);
  EXPECT_TRUE(Near(copy->WorldPosition(), from));
  EXPECT_TRUE(Near(copy->localScale, {1, 1, 1}));
  EXPECT_EQ(copy->image->picture, "key.svg");
  EXPECT_EQ(img.image->color.a, 0.0F);

  // Half of a 0.3 s flight, so the copy is midway between the two points. The entry's own picture
  // stays transparent until the copy has landed.
  t.Wait(0.15);
  EXPECT_TRUE(Near(copy->WorldPosition(), (from + to) * 0.5F));
  EXPECT_EQ(img.image->color.a, 0.0F);
  t.Wait(0.15);
  t.Frames(1);
  EXPECT_FALSE(flying);
  EXPECT_EQ(img.image->color, (Color{1, 1, 1, 1}));
}

TEST_F(BagTest, SelectingOneEntryDeselectsEveryOther) {
  Launch("key,bulb,gem");
  // Checks on each call that the visible mark and the active flag agree, then returns the flag.
  auto selected = [this](const std::string& name) {
    const bool mark = entries[name]->Child("selected")->image->color == Color{1, 1, 1, 1};
    EXPECT_EQ(mark, Item(name).active) << name;
    return Item(name).active;
  };
  t.Tap(*entries["key"]);
  EXPECT_TRUE(selected("key"));
  t.Tap(*entries["gem"]);
  EXPECT_FALSE(selected("key"));
  EXPECT_TRUE(selected("gem"));
  EXPECT_FALSE(selected("bulb"));
  t.Tap(*entries["gem"]);
  EXPECT_TRUE(selected("gem"));

  Restart();  // the selection is not saved
  EXPECT_FALSE(selected("gem"));
}

TEST_F(BagTest, AUsedUpEntryIsDeselectedAndBackOnTheShelf) {
  Launch("key,bulb");
  // Moved off zero so that the return to the shelf has to reset the position to pass.
  entries["key"]->localPosition = {7, 7, 0};
  test::BagRig::Select(*entries["key"]);
  UseUp("key");
  EXPECT_FALSE(Item("key").active);
  EXPECT_EQ(entries["key"]->Child("selected")->image->color.a, 0.0F);
  EXPECT_EQ(entries["key"]->Parent(), bagRig->shelf);
  EXPECT_TRUE(Near(entries["key"]->localPosition, {0, 0, 0}));
  EXPECT_EQ(t.store.GetString("bag"), "bulb");
  EXPECT_EQ(Slots(), Then({"bulb"}, Empties(4)));
  UseUp("bulb");
  // Using up the last entry leaves an empty string instead of removing the key, so the next launch
  // gives an empty bar and not the spell book again.
  EXPECT_EQ(t.store.GetString("bag"), "");
  EXPECT_EQ(Slots(), Empties(5));
}

TEST_F(BagTest, ASavedNameThatIsNotOnTheShelfIsSkippedAndLoggedAndTheRestLoads) {
  Launch("key,ghost,bulb");
  EXPECT_EQ(Slots(), Then({"key", "bulb"}, Empties(3)));
  EXPECT_TRUE(t.Logged("bag: no entry \"ghost\" on the shelf; skipped"));
  Add("gem");
  // The unknown name is lost from the store with the next save.
  EXPECT_EQ(t.store.GetString("bag"), "gem,key,bulb");
}

TEST_F(BagTest, ADragThatStartsOnAnEntryScrollsTheBar) {
  Launch("key,gem,bulb,stick,feather,skull,orvanebook");
  const Vec2 at = entries["gem"]->WorldRect().Centre();
  t->PointerDown(at);
  t.Frames(1);
  t->PointerMove({at.x, at.y + 60});
  t.Frames(1);
  t->PointerMove({at.x, at.y + 100});
  t.Frames(1);
  t->PointerUp({at.x, at.y + 100});
  t.Frames(1);
  // The bar has moved by the pointer's whole travel of 100, with nothing taken off for the first
  // step of 60 that began the drag.
  EXPECT_TRUE(Near(bagRig->bagObject->localPosition, {0, 100, 0}));
}

// In the game's scene the bar shows five slots; a sign beside the last one
// counts the entries below them, and goes once five or fewer are left.
TEST(BagSceneTest, TheSignBesideTheLastSlotCountsTheEntriesBelowTheFive) {
  struct Case {
    const char* bag;
    bool shown;
    const char* count;
  };
  for (const Case& c :
       {Case{"paper1,paper2,paper3,seed,coral", false, ""}, Case{"paper1,paper2,paper3,seed,coral,bulb", true, "+1"},
        Case{"paper1,paper2,paper3,seed,coral,bulb,key1", true, "+2"}}) {
    SCOPED_TRACE(c.bag);
    test::TestWorld t;
    t.store.SetString("bag", c.bag);
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    t.Frames(2);
    GameObject* more = t->FindByPath("Canvas/panel/more");
    ASSERT_TRUE(more != nullptr);
    EXPECT_EQ(more->ActiveSelf(), c.shown);
    if (c.shown) {
      ASSERT_TRUE(more->Child("count") != nullptr && more->Child("count")->text);
      EXPECT_EQ(more->Child("count")->text->value, c.count);
    }
    if (c.shown) {
      // Using one up recounts.
      GameObject* bulb = t->FindByPath("Canvas/panel/Scroll View/bag/bulb");
      ASSERT_TRUE(bulb != nullptr);
      bulb->Get<BagItem>()->Remove();
      EXPECT_EQ(more->ActiveSelf(), std::string(c.count) == "+2");
    }
  }
}

}  // namespace
}  // namespace er
