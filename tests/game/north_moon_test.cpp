#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/north/moon.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/view_scale.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;
using test::Near;

constexpr int kTargetX = 2;
constexpr int kTargetY = 5;

// The north wall's window: its tap area, the close-up with the moon, its four
// arrows and the cover, the bat with the window's background, and the wing.
class MoonTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch(int startX = 2, int startY = 4) {
    rig = std::make_unique<test::RoomRig>(t);
    rig->audio->sfxSounds.push_back({"bat", {"bat.ogg"}});
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    wingEntry = &bags->Entry("batwing");
    wall = &rig->views["north"]->AddChild("wall");
    wall->size = {1660, 1080};

    window = &AddPicture(*wall, "moonwindow", {-340, 130, 0}, {540, 560}, true);
    auto& viewMoon = t.Add<NorthViewMoon>(*window);
    BindClick(*window, *window, "NorthViewMoon", "OnClick");

    moonObject = &wall->AddChild("moon");
    moonObject->localPosition = {-340, 125, 0};
    moonObject->size = {480, 510};
    zoom = &t.Add<ViewScale>(*moonObject);
    zoom->control = &rig->dir->gameObject();
    zoom->container = wall;
    zoom->scale = 1.7F;
    zoom->position = {578, -212.5F};
    zoom->triggerDisableList = {ObjRef(window)};
    viewMoon.moon = moonObject;
    moon = &t.Add<NorthMoon>(*moonObject);
    pattern = &AddPicture(*moonObject, "pattern", NorthMoon::PatternPosition(startX, startY), {90, 90});
    moon->moonPattern = pattern;
    moon->stateX = startX;
    moon->stateY = startY;
    const char* names[] = {"up", "down", "left", "right"};
    const char* ops[] = {"MoonUp", "MoonDown", "MoonLeft", "MoonRight"};
    for (int k = 0; k < 4; ++k) {
      GameObject& arrow = AddPicture(*moonObject, names[k], {150, 60.0F - 40.0F * static_cast<float>(k), 0}, {36, 36});
      BindClick(arrow, *moonObject, "NorthMoon", ops[k]);
      arrows[k] = &arrow;
    }
    moon->up = arrows[0];
    moon->down = arrows[1];
    moon->left = arrows[2];
    moon->right = arrows[3];
    cover = &AddPicture(*moonObject, "cover", {0, 0, 0}, {480, 510});
    moon->windowCover = cover;
    moon->control = &rig->dir->gameObject();

    bgObject = &AddPicture(*wall, "batsky", {-340, 125, 0}, {480, 510});
    background = &t.Add<EnvItem>(*bgObject);
    auto& bgFrames = t.Add<EnvItemImage>(*bgObject);
    bgFrames.ImageList = {{"sky0.svg"}, {"sky1.svg"}, {"sky2.svg"}};
    bgFrames.ImageIndexList = {0, 1, 2};

    batObject = &AddPicture(*wall, "bat", {-340, 125, 0}, {300, 300});
    bat = &t.Add<NorthWindowBat>(*batObject);
    auto& batFrames = t.Add<EnvItemImage>(*batObject);
    batFrames.ImageList = {{"bat0.svg"}, {"bat1.svg"}, {"bat2.svg"}};
    batFrames.ImageIndexList = {0, 2};
    bat->bg = bgObject;
    moon->bat = batObject;

    wingObject = &AddPicture(*wall, "batwing", {-190, -110, 0}, {120, 80});
    wing = &t.Add<NorthBatwing>(*wingObject);
    auto& wingFrames = t.Add<EnvItemImage>(*wingObject);
    wingFrames.ImageList = {{"wing_none.svg"}, {"wing.svg"}};
    wingFrames.ImageIndexList = {0, 1};
    BindClick(*wingObject, *wingObject, "NorthBatwing", "OnClick");
    wing->bag = bags->bagObject;
    wing->batwing = wingEntry;
    bat->batwing = wingObject;

    rig->Wake();
    rig->Enter();
  }

  void Relaunch() {
    t.Restart();
    Launch();
  }

  void ZoomIn() {
    t.Tap(*window);
    t.Frames(2);
  }
  // A tap on one of the close-up's arrows, then the slide.
  void Press(int arrow) {
    t.Tap(*arrows[arrow]);
    t.Wait(0.5);
  }
  [[nodiscard]] bool ArrowsClickable() const {
    bool all = true;
    bool any = false;
    for (GameObject* a : arrows) {
      all = all && a->image->clickable;
      any = any || a->image->clickable;
    }
    EXPECT_EQ(all, any) << "the arrows take taps together or not at all";
    return all;
  }
  [[nodiscard]] int Stored(const std::string& key) const { return t.store.GetInt(key, -1); }

  // Solves the moon from its start one step above the target, in the close-up.
  void Solve() {
    ZoomIn();
    Press(1);
    t.Wait(2.1);
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  GameObject* wingEntry = nullptr;
  GameObject* wall = nullptr;
  GameObject* window = nullptr;
  GameObject* moonObject = nullptr;
  ViewScale* zoom = nullptr;
  NorthMoon* moon = nullptr;
  GameObject* pattern = nullptr;
  GameObject* arrows[4] = {};
  GameObject* cover = nullptr;
  GameObject* bgObject = nullptr;
  EnvItem* background = nullptr;
  GameObject* batObject = nullptr;
  NorthWindowBat* bat = nullptr;
  GameObject* wingObject = nullptr;
  NorthBatwing* wing = nullptr;
};

TEST_F(MoonTest, TheCloseUpUncoversTheWindowAndTheArrowsSlideThePattern) {
  EXPECT_FALSE(ArrowsClickable());
  EXPECT_EQ(cover->image->color.a, 1.0F);
  ZoomIn();
  EXPECT_EQ(moon->ViewState, 1);
  EXPECT_EQ(cover->image->color.a, 0.0F);
  EXPECT_TRUE(ArrowsClickable());
  Press(2);  // left: one column further
  EXPECT_EQ(moon->stateX, 3);
  EXPECT_TRUE(Near(pattern->localPosition, {124 - 62 * 3, 308 - 61.2F * 4, 0}));
  Press(0);  // up
  EXPECT_EQ(moon->stateY, 3);
  EXPECT_TRUE(Near(pattern->localPosition, {124 - 62 * 3, 308 - 61.2F * 3, 0}));
  // Neither column nor row is ever saved.
  EXPECT_EQ(Stored("north|wall|moon"), 0);
  rig->dir->OnDown();
  EXPECT_EQ(cover->image->color.a, 1.0F);
  EXPECT_FALSE(ArrowsClickable());
}

TEST_F(MoonTest, ArrowsAtTheGridsEdgesDoNothing) {
  struct Case {
    int x, y, arrow;
  };
  // up at row 0, down at row 10, left at column 4, right at column 0
  for (const Case c : {Case{1, 0, 0}, Case{3, 10, 1}, Case{4, 7, 2}, Case{0, 2, 3}}) {
    SCOPED_TRACE(testing::Message() << "column " << c.x << " row " << c.y << " arrow " << c.arrow);
    t.Restart();
    Launch(c.x, c.y);
    ZoomIn();
    Press(c.arrow);
    EXPECT_EQ(moon->stateX, c.x);
    EXPECT_EQ(moon->stateY, c.y);
    EXPECT_TRUE(Near(pattern->localPosition, NorthMoon::PatternPosition(c.x, c.y)));
    EXPECT_FALSE(moon->checkClock);
  }
}

TEST_F(MoonTest, LeavingTheTargetWithinTwoSecondsCancelsAndComingBackWaitsAfresh) {
  ZoomIn();
  Press(1);
  EXPECT_EQ(moon->stateX, kTargetX);
  EXPECT_EQ(moon->stateY, kTargetY);
  EXPECT_TRUE(moon->checkClock);
  t.Wait(1.0);
  Press(0);  // away again, 1.5 s after arriving
  EXPECT_FALSE(moon->checkClock);
  t.Wait(1.0);
  Press(1);     // back
  t.Wait(1.4);  // 1.9 s after the return, 4.4 s after the first arrival
  EXPECT_EQ(moon->state, 0);
  EXPECT_EQ(rig->dir->downScale.get(), moonObject);
  t.Wait(0.2);
  EXPECT_EQ(moon->state, 1);
}

TEST_F(MoonTest, SolvedTheCloseUpClosesTheBatComesAndLeavesTheWing) {
  Solve();
  EXPECT_EQ(Stored("north|wall|moon"), 1);
  EXPECT_EQ(rig->dir->downScale.get(), nullptr);
  EXPECT_EQ(cover->image->color.a, 1.0F);
  EXPECT_FALSE(ArrowsClickable());
  EXPECT_EQ(bat->state, 1);
  // The bat's sound replaces the zoom-out's: only one is heard.
  EXPECT_EQ(t.SoundCount("bat"), 1);
  EXPECT_EQ(t.SoundCount("zoom"), 0);
  EXPECT_EQ(Stored("north|wall|bat"), 0);
  EXPECT_EQ(wing->state, 0);
  EXPECT_FALSE(wingObject->image->clickable);

  t.Wait(3.5);
  EXPECT_EQ(Stored("north|wall|bat"), 2);
  EXPECT_EQ(Stored("north|wall|batsky"), 2);
  EXPECT_EQ(batObject->Parent(), rig->nouse);
  EXPECT_EQ(Stored("north|wall|batwing"), 1);
  EXPECT_EQ(wingObject->image->picture, "wing.svg");
  EXPECT_TRUE(wingObject->image->clickable);

  t.Tap(*wingObject);
  t.Wait(1.0);
  EXPECT_EQ(Stored("north|wall|batwing"), 2);
  EXPECT_TRUE(bags->InBag(*wingEntry));
  EXPECT_EQ(bags->Saved(), "batwing");

  // Zooming in again: the cover hides but the arrows stay off for good.
  ZoomIn();
  EXPECT_EQ(cover->image->color.a, 0.0F);
  EXPECT_FALSE(ArrowsClickable());

  Relaunch();
  EXPECT_EQ(moon->state, 1);
  EXPECT_FALSE(ArrowsClickable());
  EXPECT_EQ(batObject->Parent(), rig->nouse);
  EXPECT_EQ(wingObject->Parent(), rig->nouse);
  EXPECT_EQ(bgObject->image->picture, "sky2.svg");
  EXPECT_TRUE(bags->InBag(*wingEntry));
}

TEST_F(MoonTest, LeavingTheCloseUpDuringTheWaitStillSolvesWithoutASecondZoomOut) {
  ZoomIn();
  Press(1);
  rig->dir->OnDown();
  t.Wait(2.0);
  EXPECT_EQ(moon->state, 1);
  EXPECT_EQ(rig->dir->currentScene.get(), rig->views["north"]);
  EXPECT_EQ(t.SoundCount("zoom"), 1);
  EXPECT_EQ(t.SoundCount("bat"), 1);
}

// A quit while the bat plays its scene: the moon is saved as solved, the bat
// and the wing are not. The next launch still leads to the wing, and the
// background ends two states above its start, not four.
TEST_F(MoonTest, AQuitDuringTheBatsSceneStillLeadsToTheWing) {
  struct Case {
    const char* when;
    double after;  // seconds of the scene before the quit
    int savedSky;  // the background's saved state at the quit
  };
  for (const Case c : {Case{"while the bat flies in", 0.8, 0}, Case{"after the background's saved step", 2.0, 2}}) {
    SCOPED_TRACE(c.when);
    t.store.DeleteAll();
    Relaunch();
    Solve();
    t.Wait(c.after);
    ASSERT_EQ(Stored("north|wall|bat"), 0);
    ASSERT_EQ(Stored("north|wall|batsky"), c.savedSky);

    Relaunch();
    EXPECT_EQ(moon->state, 1);
    t.Wait(4.0);
    EXPECT_EQ(Stored("north|wall|bat"), 2);
    EXPECT_EQ(Stored("north|wall|batsky"), 2);
    EXPECT_EQ(Stored("north|wall|batwing"), 1);
    EXPECT_TRUE(wingObject->image->clickable);
    EXPECT_EQ(batObject->Parent(), rig->nouse);
  }
}

}  // namespace
}  // namespace er
