#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/room/image_animation.hpp"
#include "game/room/shelf_item.hpp"
#include "game/shell/badges.hpp"
#include "game/south/brew.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

using Names = std::vector<std::string>;
const Names kRecipe1{"rabbiteye", "batwing", "lava"};
const Names kRecipe2{"batwing", "coral", "snacktongue"};
const Names kRecipe3{"snacktongue", "octopus", "coral"};
const Names kIngredients{"rabbiteye", "batwing", "lava", "coral", "snacktongue", "octopus"};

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

// The south wall: the pot with the stick's picture and its two effects, the
// three hidden potions, six ingredient places, and the badge notice.
class BrewTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    for (const char* name : {"brewstick", "brewwrong", "drop", "badge"}) {
      rig->audio->sfxSounds.push_back({name, {std::string(name) + ".ogg"}});
    }
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    stickEntry = &bags->Entry("stick");
    for (const std::string& name : kIngredients) {
      entries[name] = &bags->Entry(name);
    }
    for (int k = 1; k <= 3; ++k) {
      potionEntries.push_back(&bags->Entry("potion" + std::to_string(k)));
    }
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "stick,rabbiteye,batwing,lava,coral,snacktongue,octopus");
    }
    GameObject& wall = rig->views["south"]->AddChild("wall");
    wall.size = {1660, 1080};

    potObject = &AddPicture(wall, "pot", {0, -150, 0}, {280, 200}, true);
    pot = &t.Add<SouthBrew>(*potObject);
    BindClick(*potObject, *potObject, "SouthBrew", "OnClick");
    pot->stick = stickEntry;
    pot->potion1List = kRecipe1;
    pot->potion2List = kRecipe2;
    pot->potion3List = kRecipe3;
    container = &potObject->AddChild("itemContainer");
    container->localPosition = {-84, 448, 0};
    stickObject = &AddPicture(*potObject, "brewstick", {0, 40, 0}, {200, 200});
    t.Add<EnvItem>(*stickObject);
    auto& stickFrames = t.Add<EnvItemImage>(*stickObject);
    stickFrames.ImageList = {{"nostick.svg"}, {"rest.svg"}, {"stir1.svg"}, {"stir2.svg"}};
    stickFrames.ImageIndexList = {0, 1, 3};
    pot->brewStick = stickObject;
    for (const char* name : {"right", "wrong"}) {
      GameObject& effect = AddPicture(*potObject, name, {0, 60, 0}, {260, 200});
      t.Add<EnvItem>(effect);
      auto& frames = t.Add<EnvItemImage>(effect);
      frames.ImageList = {{std::string(name) + "0.svg"}, {std::string(name) + "1.svg"}, {std::string(name) + "2.svg"}};
      frames.ImageIndexList = {0, 2};
      (std::string(name) == "right" ? pot->right : pot->wrong) = &effect;
    }

    GameObject& potions = wall.AddChild("potions");
    potions.localPosition = {0, -400, 0};
    for (int k = 0; k < 3; ++k) {
      GameObject& p = AddPicture(potions, "potion" + std::to_string(k + 1),
                                 {-90.0F + 90.0F * static_cast<float>(k), 250, 0}, {90, 130});
      auto& shelf = t.Add<ShelfEnvItem>(p);
      shelf.bagItem = potionEntries[static_cast<std::size_t>(k)];
      shelf.bag = bags->bagObject;
      auto& frames = t.Add<EnvItemImage>(p);
      frames.ImageList = {{"hidden.svg"}, {"potion.svg"}};
      frames.ImageIndexList = {0, 1};
      BindClick(p, p, "ShelfEnvItem", "OnClick");
      potionObjects.push_back(&p);
    }
    pot->potion1 = potionObjects[0];
    pot->potion2 = potionObjects[1];
    pot->potion3 = potionObjects[2];

    for (std::size_t k = 0; k < kIngredients.size(); ++k) {
      const std::string& name = kIngredients[k];
      GameObject& place = AddPicture(
          wall, name, {-600.0F + 80.0F * static_cast<float>(k % 3), k < 3 ? 210.0F : -20.0F, 0}, {76, 76}, true);
      auto& item = t.Add<SouthMixItem>(place);
      item.Brew = potObject;
      item.bagItem = entries[name];
      auto& frames = t.Add<EnvItemImage>(place);
      frames.ImageList = {{"empty_place.svg"}, {name + ".svg"}};
      frames.ImageIndexList = {0, 1};
      BindClick(place, place, "SouthMixItem", "OnClick");
      places[name] = &place;
    }

    badgeObject = &AddPicture(*rig->canvas, "badge", {0, 0, 0}, {2340, 1080});
    badgeObject->image->color = {0, 0, 0, 0};
    badges = &t.Add<BadgeControl>(*badgeObject);
    pot->badge = badgeObject;

    rig->Wake();
    rig->Enter();
    rig->GoTo("south");
  }

  void Relaunch() {
    t.Restart();
    entries.clear();
    places.clear();
    potionEntries.clear();
    potionObjects.clear();
    Launch();
  }

  void PutStickIn() {
    BagRig::Select(*stickEntry);
    t.Tap(*potObject);
    t.Wait(0.5);
  }
  // Each ingredient from the bag onto its place.
  void PlaceAll() {
    for (const std::string& name : kIngredients) {
      BagRig::Select(*entries[name]);
      t.Tap(*places[name]);
      t.Wait(0.5);
    }
  }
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
  [[nodiscard]] std::vector<int> PotionStates() const {
    std::vector<int> s;
    for (const GameObject* p : potionObjects) {
      s.push_back(p->Get<ShelfEnvItem>()->state);
    }
    return s;
  }
  [[nodiscard]] bool AllAtFullOpacity() const {
    return std::all_of(places.begin(), places.end(), [](const auto& p) { return p.second->image->color.a == 1.0F; });
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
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
  BagRig::Select(*entries["lava"]);
  t.Tap(*potObject);
  t.Wait(0.5);
  EXPECT_EQ(pot->state, 0);
  EXPECT_EQ(t.SoundCount("tap_object"), 2);
  EXPECT_FALSE(t.Sounded("brewstick"));
  EXPECT_TRUE(bags->InBag(*stickEntry));
  EXPECT_TRUE(bags->InBag(*entries["lava"]));
}

TEST_F(BrewTest, TheStickGoesInAndAnEmptyPotOnlyStirs) {
  PutStickIn();
  EXPECT_EQ(t.store.GetInt("south|wall|pot"), 1);
  EXPECT_FALSE(bags->InBag(*stickEntry));
  EXPECT_EQ(stickObject->image->picture, "rest.svg");
  t.Tap(*potObject);
  t.Wait(0.4);
  EXPECT_EQ(stickObject->Get<EnvItem>()->state, 2);
  t.Wait(2.0);
  EXPECT_EQ(stickObject->Get<EnvItem>()->state, 1);
  EXPECT_EQ(stickObject->image->picture, "rest.svg");
  EXPECT_EQ(t.SoundCount("brewstick"), 1);
  EXPECT_FALSE(t.Sounded("bling"));
  EXPECT_FALSE(t.Sounded("brewwrong"));
  // The stick stays in after a restart.
  Relaunch();
  t.Wait(0.5);
  EXPECT_EQ(stickObject->image->picture, "rest.svg");
}

TEST_F(BrewTest, EachRecipeInAnyOrderBrewsItsPotion) {
  PutStickIn();
  PlaceAll();
  EXPECT_EQ(bags->Saved(), "");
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
  EXPECT_TRUE(bags->InBag(*potionEntries[0]));
  Drop(kRecipe1);
  Stir();
  EXPECT_EQ(PotionStates()[0], 2);
  EXPECT_EQ(t.SoundCount("bling"), 4);
}

TEST_F(BrewTest, MixesThatAreNoRecipeFail) {
  PutStickIn();
  PlaceAll();
  const Names mixes[] = {{"rabbiteye", "batwing"},
                         {"rabbiteye", "batwing", "lava", "coral"},
                         {"rabbiteye", "coral", "octopus"},
                         {"rabbiteye", "batwing", "lava", "coral", "snacktongue"}};
  int failures = 0;
  for (const Names& mix : mixes) {
    SCOPED_TRACE(testing::PrintToString(mix));
    Drop(mix);
    Stir();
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
  for (int round = 0; round < 2; ++round) {
    Drop({"octopus", "lava", "coral", "rabbiteye", "snacktongue", "batwing"});
    Stir();
    EXPECT_TRUE(pot->mixList.empty());
    EXPECT_TRUE(AllAtFullOpacity());
  }
  EXPECT_EQ(t.store.GetInt("badge3"), 1);
  EXPECT_EQ(t.SoundCount("badge"), 1);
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
  EXPECT_EQ(places["lava"]->Get<SouthMixItem>()->state, 1);
}

}  // namespace
}  // namespace er
