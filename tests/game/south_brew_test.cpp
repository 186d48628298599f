/*
 * Brews in the shipped south wall and checks the pot, the potions, the sounds and the store. The
 * usual path is to put the stick in the pot, move the ingredients from the bag to their places,
 * tap places to drop them into the mix, and tap the pot to stir. The order matters: without the
 * stick the pot does nothing, and a place has to be filled before it can be dropped from. After a
 * stir the mix is empty again, whether it brewed a potion, failed or granted the badge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/room/shelf_item.hpp"
#include "game/shell/badges.hpp"
#include "game/south/brew.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

using Names = std::vector<std::string>;
const Names kRecipe1{"rabbiteye", "batwing", "lava"};
const Names kRecipe2{"batwing", "coral", "snacktongue"};
const Names kRecipe3{"snacktongue", "octopus", "coral"};
const Names kIngredients{"rabbiteye", "batwing", "lava", "coral", "snacktongue", "octopus"};

// A mix matches by size and content, not by order. With rabbiteye, batwing and coral the size of 3
// is right but lava is missing; with coral added to the full recipe everything needed is there but
// the size is 4. Both fail.
TEST(CheckMixTest, SameSizeWithEveryIngredientOfTheRecipe) {
  struct Case {
    Names mix;
    bool match;
  };
  const Case cases[] = {
      {{"rabbiteye", "batwing", "lava"}, true},           {{"lava", "rabbiteye", "batwing"}, true},
      {{"batwing", "lava", "rabbiteye"}, true},           {{"rabbiteye", "batwing"}, false},
      {{"rabbiteye", "batwing", "lava", "coral"}, false}, {{"coral", "lava", "batwing", "rabbiteye"}, false},
      {{"rabbiteye", "batwing", "coral"}, false},         {{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SouthBrew::CheckMix(kRecipe1, c.mix), c.match) << testing::PrintToString(c.mix);
  }
}

// The shipped south wall: the pot with the stick's picture and its two
// effects, the three hidden potions, six ingredient places, and the badge
// notice.
class BrewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fills the bag through the store before the launch, so the scene starts with the stick and
    // all six ingredients already collected.
    t.store.SetString("bag", "stick,rabbiteye,batwing,lava,coral,snacktongue,octopus");
    Launch();
  }

  // Looks up every object the tests use. The pointers belong to the scene just loaded and have to
  // be fetched again after a restart.
  void Launch() {
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("south");
    stickEntry = &rig->Entry("stick");
    for (const std::string& name : kIngredients) {
      entries[name] = &rig->Entry(name);
      places[name] = &rig->View("south", "wall/" + name);
    }
    potObject = &rig->View("south", "wall/pot");
    pot = potObject->Get<SouthBrew>();
    container = &rig->View("south", "wall/pot/itemContainer");
    stickObject = &rig->View("south", "wall/pot/brewstick");
    for (int k = 1; k <= 3; ++k) {
      potionEntries.push_back(&rig->Entry("potion" + std::to_string(k)));
      potionObjects.push_back(&rig->View("south", "wall/potions/potion" + std::to_string(k)));
    }
    badgeObject = &rig->At("Canvas/badge");
    badges = badgeObject->Get<BadgeControl>();
    ASSERT_NE(pot, nullptr);
    ASSERT_NE(badges, nullptr);
  }

  // The two potion vectors must be emptied because Launch appends to them: otherwise they would
  // hold six entries, and the first three would point into the world before the restart.
  void Relaunch() {
    t.Restart();
    entries.clear();
    places.clear();
    potionEntries.clear();
    potionObjects.clear();
    Launch();
  }

  // Needs the stick in the bag, and half a second for the pot to take it.
  void PutStickIn() {
    rig->Select(*stickEntry);
    t.Tap(*potObject);
    t.Wait(0.5);
  }
  // Each ingredient from the bag onto its place.
  void PlaceAll() {
    for (const std::string& name : kIngredients) {
      rig->Select(*entries[name]);
      t.Tap(*places[name]);
      t.Wait(0.5);
    }
  }
  // Taps places, not bag entries, so PlaceAll has to come first.
  void Drop(const Names& names) {
    for (const std::string& name : names) {
      t.Tap(*places[name]);
      t.Frames(2);
    }
  }
  // Stirs, and lets the stir, the check and its effect run out.
  void Stir() {
    t.Tap(*potObject);
    t.Wait(4.0);
  }
  // In the order potion1 to potion3: 0 is still hidden, 1 is brewed and waiting on the shelf, 2 is
  // taken into the bag.
  [[nodiscard]] std::vector<int> PotionStates() const {
    std::vector<int> s;
    for (const GameObject* p : potionObjects) {
      s.push_back(p->Get<ShelfEnvItem>()->state);
    }
    return s;
  }
  // An exact comparison is enough: a place whose ingredient is in the mix is drawn at 0.3, and
  // emptying the pot sets it back to 1.
  [[nodiscard]] bool AllAtFullOpacity() const {
    return std::all_of(places.begin(), places.end(), [](const auto& p) { return p.second->image->color.a == 1.0F; });
  }

  // Declared before the rig, which uses it, so that the rig is destroyed first.
  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* stickEntry = nullptr;
  std::map<std::string, GameObject*> entries;
  std::vector<GameObject*> potionEntries;
  GameObject* potObject = nullptr;
  SouthBrew* pot = nullptr;
  GameObject* container = nullptr;
  GameObject* stickObject = nullptr;
  std::vector<GameObject*> potionObjects;
  std::map<std::string, GameObject*> places;
  GameObject* badgeObject = nullptr;
  BadgeControl* badges = nullptr;
};

TEST_F(BrewTest, WithoutTheStickThePotDoesNothing) {
  t.Tap(*potObject);
  t.Wait(0.5);
  rig->Select(*entries["lava"]);
  t.Tap(*potObject);
  t.Wait(0.5);
  EXPECT_EQ(pot->state, 0);
  // One for each tap on the pot: it answers the same with nothing selected and with an ingredient
  // selected, and takes nothing from the bag.
  EXPECT_EQ(t.SoundCount("tap_object"), 2);
  EXPECT_FALSE(t.Sounded("brewstick"));
  EXPECT_TRUE(rig->InBag(*stickEntry));
  EXPECT_TRUE(rig->InBag(*entries["lava"]));
}

TEST_F(BrewTest, TheStickGoesInAndAnEmptyPotOnlyStirs) {
  PutStickIn();
  EXPECT_EQ(t.store.GetInt("south|wall|pot"), 1);
  EXPECT_FALSE(rig->InBag(*stickEntry));
  EXPECT_EQ(stickObject->image->picture, "south/stick_rest.svg");
  t.Tap(*potObject);
  t.Wait(0.4);
  // The stick is in state 2 while it stirs and goes back to 1 when it rests.
  EXPECT_EQ(stickObject->Get<EnvItem>()->state, 2);
  t.Wait(2.0);
  EXPECT_EQ(stickObject->Get<EnvItem>()->state, 1);
  EXPECT_EQ(stickObject->image->picture, "south/stick_rest.svg");
  EXPECT_EQ(t.SoundCount("brewstick"), 1);
  // An empty pot is stirred without a verdict, so neither the sound of success nor that of failure
  // is heard.
  EXPECT_FALSE(t.Sounded("bling"));
  EXPECT_FALSE(t.Sounded("brewwrong"));
  // The stick stays in after a restart.
  Relaunch();
  t.Wait(0.5);
  EXPECT_EQ(stickObject->image->picture, "south/stick_rest.svg");
}

TEST_F(BrewTest, EachRecipeInAnyOrderBrewsItsPotion) {
  PutStickIn();
  PlaceAll();
  // The stick and all six ingredients have left the bag.
  EXPECT_EQ(rig->Saved(), "");
  // Each row is one recipe in a changed order, with row k belonging to potion k + 1. Batwing,
  // coral and snacktongue are used twice, which works because a place keeps its ingredient after a
  // brew.
  const Names orders[] = {
      {"lava", "rabbiteye", "batwing"}, {"snacktongue", "coral", "batwing"}, {"coral", "octopus", "snacktongue"}};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    Drop(orders[k]);
    EXPECT_EQ(places[orders[k][0]]->image->color.a, 0.3F);
    EXPECT_EQ(pot->mixList.size(), 3U);
    Stir();
    EXPECT_EQ(PotionStates()[k], 1);
    EXPECT_EQ(t.store.GetInt("south|wall|potions|potion" + std::to_string(k + 1)), 1);
    EXPECT_NEAR(potionObjects[k]->localPosition.y, 600.0F, 1e-3);
    EXPECT_TRUE(potionObjects[k]->image->clickable);
    EXPECT_EQ(pot->output.get(), potionObjects[k]);
    EXPECT_TRUE(pot->mixList.empty());
    EXPECT_TRUE(AllAtFullOpacity());
  }
  EXPECT_EQ(t.SoundCount("bling"), 3);
  EXPECT_FALSE(t.Sounded("brewwrong"));
  // The brewed potion is taken into the bag; brewing it again does not bring it back.
  t.Tap(*potionObjects[0]);
  t.Wait(1.0);
  EXPECT_TRUE(rig->InBag(*potionEntries[0]));
  Drop(kRecipe1);
  Stir();
  EXPECT_EQ(PotionStates()[0], 2);
  // Three first brews and this repeat: a matching mix still sounds like a success even when its
  // potion is already in the bag and stays in state 2.
  EXPECT_EQ(t.SoundCount("bling"), 4);
}

TEST_F(BrewTest, MixesThatAreNoRecipeFail) {
  PutStickIn();
  PlaceAll();
  // In turn: a recipe with one ingredient short, a recipe with one too many, the right number
  // taken from different recipes, and five of the six.
  const Names mixes[] = {{"rabbiteye", "batwing"},
                         {"rabbiteye", "batwing", "lava", "coral"},
                         {"rabbiteye", "coral", "octopus"},
                         {"rabbiteye", "batwing", "lava", "coral", "snacktongue"}};
  int failures = 0;
  for (const Names& mix : mixes) {
    SCOPED_TRACE(testing::PrintToString(mix));
    Drop(mix);
    Stir();
    // Raised by one for each mix, so every stir must sound exactly one failure.
    EXPECT_EQ(t.SoundCount("brewwrong"), ++failures);
    EXPECT_EQ(PotionStates(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(pot->mixList.empty());
    EXPECT_TRUE(AllAtFullOpacity());
  }
  EXPECT_FALSE(t.Sounded("bling"));
}

TEST_F(BrewTest, AllSixGrantBadgeThreeOnceAndEmptyThePotSilently) {
  PutStickIn();
  PlaceAll();
  // The second round repeats the full mix with the badge already granted: the pot still empties,
  // but the badge sound stays at one.
  for (int round = 0; round < 2; ++round) {
    Drop({"octopus", "lava", "coral", "rabbiteye", "snacktongue", "batwing"});
    Stir();
    EXPECT_TRUE(pot->mixList.empty());
    EXPECT_TRUE(AllAtFullOpacity());
    t.Tap(*badgeObject);  // the notice covers the room until tapped
  }
  EXPECT_EQ(t.store.GetInt("badge3"), 1);
  EXPECT_EQ(t.SoundCount("badge"), 1);
  // Six ingredients match no recipe, yet this mix must not count as a failed one.
  EXPECT_FALSE(t.Sounded("brewwrong"));
  EXPECT_FALSE(t.Sounded("bling"));
  EXPECT_EQ(PotionStates(), (std::vector<int>{0, 0, 0}));
}

TEST_F(BrewTest, AnIngredientTappedTwiceCountsOnceAndFallsOnce) {
  PutStickIn();
  PlaceAll();
  GameObject& lava = *places["lava"];
  t.Tap(lava);
  t.Wait(0.1);
  EXPECT_EQ(container->Children().size(), 1U);
  t.Tap(lava);
  t.Wait(0.1);
  // The second tap brings the place back to full opacity and sounds again, but it neither removes
  // the ingredient from the mix nor adds it once more, and no second picture falls.
  EXPECT_EQ(lava.image->color.a, 1.0F);
  EXPECT_EQ(t.SoundCount("drop"), 2);
  EXPECT_EQ(pot->mixList.size(), 1U);
  EXPECT_EQ(container->Children().size(), 1U);
  // The falling picture takes no taps and is gone when it reaches the pot.
  EXPECT_FALSE(container->Children()[0]->image->clickable);
  t.Wait(0.6);
  EXPECT_TRUE(container->Children().empty());
  // The mix is not saved: a restart finds the pot empty and every place at full opacity.
  t.Tap(lava);
  t.Frames(2);
  Relaunch();
  EXPECT_TRUE(pot->mixList.empty());
  EXPECT_TRUE(AllAtFullOpacity());
  // Fetched from the map again, because the reference taken above belongs to the scene before the
  // restart. State 1 shows that the ingredient's place is kept even though the mix is not.
  EXPECT_EQ(places["lava"]->Get<SouthMixItem>()->state, 1);
}

}  // namespace
}  // namespace er
