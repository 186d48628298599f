#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/north/moon.hpp"
#include "game/room/view_scale.hpp"
#include "tests/support/room_rig.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

using test::Near;

constexpr int kTargetX = 2;
constexpr int kTargetY = 5;

// The shipped north wall's window: its tap area, the close-up with the moon,
// its four arrows and the cover, the bat with the window's background, and
// the wing.
class MoonTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  // The moon's column and row are never saved: each launch starts them where
  // the scene does, here put at (startX, startY) as a scene starting them
  // there would.
  void Launch(int startX = 2, int startY = 4) {
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "");  // without the book a new game starts with
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch();
    wingEntry = &rig->Entry("batwing");
    wall = &rig->View("north", "wall");
    window = &rig->View("north", "wall/moonwindow");
    moonObject = &rig->View("north", "wall/moon");
    zoom = moonObject->Get<ViewScale>();
    moon = moonObject->Get<NorthMoon>();
    ASSERT_TRUE(zoom != nullptr && moon != nullptr && moon->moonPattern && moon->windowCover);
    pattern = moon->moonPattern.get();
    moon->stateX = startX;
    moon->stateY = startY;
    pattern->localPosition = NorthMoon::PatternPosition(startX, startY);
    const ObjRef* refs[] = {&moon->up, &moon->down, &moon->left, &moon->right};
    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(*refs[k]);
      arrows[k] = refs[k]->get();
    }
    cover = moon->windowCover.get();
    bgObject = &rig->Takeable("north", "wall/batsky");
    background = bgObject->Get<EnvItem>();
    batObject = &rig->Takeable("north", "wall/bat");
    bat = batObject->Get<NorthWindowBat>();
    wingObject = &rig->Takeable("north", "wall/batwing");
    wing = wingObject->Get<NorthBatwing>();
    ASSERT_TRUE(background != nullptr && bat != nullptr && wing != nullptr);
    nouse = &rig->At("Canvas/room/nouse");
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
  std::unique_ptr<test::SceneRig> rig;
  GameObject* nouse = nullptr;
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
  EXPECT_EQ(batObject->Parent(), nouse);
  EXPECT_EQ(Stored("north|wall|batwing"), 1);
  EXPECT_EQ(wingObject->image->picture, "north/batwing.svg");
  EXPECT_TRUE(wingObject->image->clickable);

  t.Tap(*wingObject);
  t.Wait(1.0);
  EXPECT_EQ(Stored("north|wall|batwing"), 2);
  EXPECT_TRUE(rig->InBag(*wingEntry));
  EXPECT_EQ(rig->Saved(), "batwing");

  // Zooming in again: the cover hides but the arrows stay off for good.
  ZoomIn();
  EXPECT_EQ(cover->image->color.a, 0.0F);
  EXPECT_FALSE(ArrowsClickable());

  Relaunch();
  EXPECT_EQ(moon->state, 1);
  EXPECT_FALSE(ArrowsClickable());
  EXPECT_EQ(batObject->Parent(), nouse);
  EXPECT_EQ(wingObject->Parent(), nouse);
  EXPECT_EQ(bgObject->image->picture, "north/batsky_after.svg");
  EXPECT_TRUE(rig->InBag(*wingEntry));
}

TEST_F(MoonTest, LeavingTheCloseUpDuringTheWaitStillSolvesWithoutASecondZoomOut) {
  ZoomIn();
  Press(1);
  rig->dir->OnDown();
  t.Wait(2.0);
  EXPECT_EQ(moon->state, 1);
  EXPECT_EQ(rig->dir->currentScene.get(), &rig->View("north"));
  EXPECT_EQ(t.SoundCount("zoom"), 1);
  EXPECT_EQ(t.SoundCount("bat"), 1);
}

// A quit while the bat plays its scene: the moon is saved as solved, the bat
// and the wing are not. The next launch still leads to the wing, and the
// background ends two states above its start, not four.
TEST_F(MoonTest, AQuitDuringTheBatsSceneStillLeadsToTheWing) {
  struct Case {
    const char* when;
    double after;  // seconds of the scene before the quit; 0: the frame the background's step is saved
    int savedSky;  // the background's saved state at the quit
  };
  for (const Case c : {Case{"while the bat flies in", 0.8, 0}, Case{"after the background's saved step", 0, 2}}) {
    SCOPED_TRACE(c.when);
    t.store.DeleteAll();
    Relaunch();
    Solve();
    if (c.after > 0) {
      t.Wait(c.after);
    }
    for (int frame = 0; c.after == 0 && frame < 60 * 20 && Stored("north|wall|batsky") != c.savedSky; ++frame) {
      t.Frames(1);
    }
    ASSERT_EQ(Stored("north|wall|bat"), 0);
    ASSERT_EQ(Stored("north|wall|batsky"), c.savedSky);

    Relaunch();
    EXPECT_EQ(moon->state, 1);
    t.Wait(4.0);
    EXPECT_EQ(Stored("north|wall|bat"), 2);
    EXPECT_EQ(Stored("north|wall|batsky"), 2);
    EXPECT_EQ(Stored("north|wall|batwing"), 1);
    EXPECT_TRUE(wingObject->image->clickable);
    EXPECT_EQ(batObject->Parent(), nouse);
  }
}

}  // namespace
}  // namespace er
