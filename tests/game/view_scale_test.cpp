/*
 * Tests the close-up that enlarges and moves a container while some objects stop receiving taps
 * and others start. Excute(true) applies the close-up and makes its trigger the director's
 * downScale; from then on the director's OnDown, or Excute(false), puts the container back.
 * ViewScaleControl starts the zoom from a tap and mirrors it in ViewState. The fixture builds a
 * small room by hand, and tests add their own objects and listeners before EnterEast wakes it.
 */
#include "game/room/view_scale.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/room/room.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::Near;

// The east wall's cabinet opens a close-up of the wall: the cabinet itself
// stops receiving taps and the drawer beside it (with its knob) starts.
class ViewScaleTest : public ::testing::Test {
 protected:
  ViewScaleTest() {
    wall = &rig.views["east"]->AddChild("wall");
    cabinet = &test::AddPicture(*wall, "cabinet", {200, -100, 0}, {300, 400}, true);
    drawer = &test::AddPicture(*wall, "drawer", {200, -50, 0}, {200, 80});
    knob = &test::AddPicture(*drawer, "knob", {0, 0, 0}, {20, 20}, true);
    zoom = &t.Add<ViewScale>(*cabinet);
    control = &t.Add<ViewScaleControl>(*cabinet);
    test::BindClick(*cabinet, *cabinet, "ViewScaleControl", "OnClick");
    zoom->control = &rig.dir->gameObject();
    zoom->container = wall;
    // Together with the position below, this brings the cabinet's centre to the origin of the
    // wall's parent: 200 * 1.8 - 360 = 0 and -100 * 1.8 + 180 = 0.
    zoom->scale = 1.8F;
    zoom->position = {-360, 180};
    zoom->triggerDisableList = {cabinet};
    // The knob is not listed: it is switched as a descendant of the drawer.
    zoom->triggerEnableList = {drawer};
  }
  void EnterEast() {
    rig.Wake();
    t.Frames(1);
    rig.Enter();
    rig.GoTo("east");
  }

  test::TestWorld t;
  test::RoomRig rig{t};
  GameObject* wall = nullptr;
  GameObject* cabinet = nullptr;
  GameObject* drawer = nullptr;
  GameObject* knob = nullptr;
  ViewScale* zoom = nullptr;
  ViewScaleControl* control = nullptr;
};

TEST_F(ViewScaleTest, ATapZoomsInOnlyTheDownArrowShowsAndTheDownArrowZoomsOutWithoutAFade) {
  EnterEast();
  t.Tap(*cabinet);
  EXPECT_TRUE(Near(wall->localScale, {1.8F, 1.8F, 1.8F}));
  EXPECT_TRUE(Near(wall->localPosition, {-360, 180, 0}));
  // The director keeps the object that carries the ViewScale, not the wall that is scaled.
  EXPECT_EQ(rig.dir->downScale.get(), cabinet);
  EXPECT_EQ(rig.Arrows(), "D");
  EXPECT_EQ(control->ViewState, 1);
  EXPECT_FALSE(cabinet->image->clickable);
  EXPECT_TRUE(drawer->image->clickable);
  EXPECT_TRUE(knob->image->clickable);
  t.Wait(0.1);
  EXPECT_TRUE(t.Sounded("tap_object"));  // zooming in plays nothing of its own

  t.Tap(*rig.down);
  EXPECT_TRUE(Near(wall->localScale, {1, 1, 1}));
  EXPECT_TRUE(Near(wall->localPosition, {0, 0, 0}));
  EXPECT_EQ(rig.dir->downScale.get(), nullptr);
  EXPECT_EQ(rig.Arrows(), "UL");
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["east"]);
  // An overlay that takes taps would mean that a fade had started, as in a change of view.
  EXPECT_FALSE(rig.overlay->image->clickable);
  EXPECT_EQ(control->ViewState, 0);
  EXPECT_TRUE(cabinet->image->clickable);
  EXPECT_FALSE(drawer->image->clickable);
  t.Wait(0.1);
  EXPECT_EQ(t.audio.Effects().back().name, "zoom");
}

// The first call takes the x of the scale and the x and y of the position, whichever way it zooms.
// Here that is 0.5 and (10, 20); the 0.7, 2.0 and 30 are dropped.
TEST_F(ViewScaleTest, TheFirstExcuteRecordsTheNormalScaleAndPositionEvenWhenItZoomsOut) {
  wall->localScale = {0.5F, 0.7F, 2.0F};
  wall->localPosition = {10, 20, 30};
  EnterEast();
  zoom->Excute(false);
  EXPECT_EQ(zoom->currentScale, 0.5F);
  EXPECT_EQ(zoom->currentPosition, (Vec2{10, 20}));
  // The normal look comes back with the x scale on every axis and z at 0.
  EXPECT_TRUE(Near(wall->localScale, {0.5F, 0.5F, 0.5F}));
  EXPECT_TRUE(Near(wall->localPosition, {10, 20, 0}));

  wall->localScale = {3, 3, 3};  // recorded once, never again
  // Had this zoom-in recorded again, the zoom-out would give 3 on every axis instead of 0.5.
  zoom->Excute(true);
  zoom->Excute(false);
  EXPECT_TRUE(Near(wall->localScale, {0.5F, 0.5F, 0.5F}));
  EXPECT_TRUE(Near(wall->localPosition, {10, 20, 0}));
}

TEST_F(ViewScaleTest, TappingTheZoomTriggerTwiceZoomsInOnce) {
  auto& probe = t.Add<test::BoolProbe>(*rig.views["east"]);
  zoom->OnScale(&probe, &test::BoolProbe::Hear);
  // The same listener added twice is heard once, so the one entry in heard proves both this and
  // the single zoom.
  zoom->OnScale(&probe, &test::BoolProbe::Hear);
  EnterEast();
  cabinet->image->clickable = true;
  // Called directly, because the first zoom-in stops the cabinet from receiving taps. The second
  // OnClick changes nothing, unlike a second Excute(true), which records the flags anew.
  control->OnClick();
  control->OnClick();
  EXPECT_EQ(probe.heard, std::vector<bool>{true});
  EXPECT_EQ(control->ViewState, 1);
}

TEST_F(ViewScaleTest, ZoomingInTwiceRecordsTheFlagsAsTheFirstZoomInLeftThem) {
  EnterEast();
  zoom->Excute(true);
  // This call records the cabinet as off, so the zoom-out restores off. After a single zoom-in it
  // would come back on.
  zoom->Excute(true);
  rig.dir->OnDown();
  EXPECT_FALSE(cabinet->image->clickable);  // as the first zoom-in left it
  EXPECT_FALSE(drawer->image->clickable);
  EXPECT_FALSE(knob->image->clickable);
}

TEST_F(ViewScaleTest, AfterAZoomOutTheDisableTargetsAreAsBeforeAndTheEnableTargetsOff) {
  cabinet->image->clickable = false;
  drawer->image->clickable = true;  // received taps before the zoom-in
  EnterEast();
  zoom->Excute(true);
  rig.dir->OnDown();
  EXPECT_FALSE(cabinet->image->clickable);
  EXPECT_FALSE(drawer->image->clickable);
  // The knob was on before the zoom-in and is still switched off: enable targets do not get their
  // old flag back.
  EXPECT_FALSE(knob->image->clickable);
  // The maps keep their entries after a zoom-out: the cabinet in one, the drawer and the knob in
  // the other.
  EXPECT_EQ(zoom->triggerDisableMap.size(), 1U);
  EXPECT_EQ(zoom->triggerEnableMap.size(), 2U);
}

TEST_F(ViewScaleTest, TargetsAreTheListedObjectsAndTheirActiveDescendantsWithImages) {
  GameObject& plain = drawer->AddChild("plain");  // no image: nothing to switch
  GameObject& hidden = test::AddPicture(*drawer, "hidden", {}, {10, 10});
  GameObject& below = test::AddPicture(hidden, "below", {}, {10, 10});
  // The object below stays active itself but now has an inactive parent, which is enough to leave
  // it out.
  hidden.SetActive(false);
  EnterEast();
  zoom->Excute(true);
  EXPECT_FALSE(plain.image.has_value());
  EXPECT_FALSE(hidden.image->clickable);
  EXPECT_FALSE(below.image->clickable);
  EXPECT_TRUE(knob->image->clickable);
  ASSERT_EQ(zoom->triggerEnableMap.size(), 2U);
  EXPECT_EQ(zoom->triggerEnableMap[0].first.get(), drawer);
  EXPECT_EQ(zoom->triggerEnableMap[1].first.get(), knob);
}

TEST_F(ViewScaleTest, ListenersRunAfterTheContainerHasMovedAndTheFlagsHaveChanged) {
  auto& probe = t.Add<test::BoolProbe>(*rig.views["east"]);
  zoom->OnScale(&probe, &test::BoolProbe::Hear);
  std::vector<std::string> seen;
  probe.onHear = [&](bool) {
    seen.push_back(std::to_string(wall->localScale.x).substr(0, 3) + " cabinet " +
                   (cabinet->image->clickable ? "on" : "off") + " drawer " + (drawer->image->clickable ? "on" : "off"));
  };
  EnterEast();
  zoom->Excute(true);
  zoom->Excute(false);
  EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(seen, (std::vector<std::string>{"1.8 cabinet off drawer on", "1.0 cabinet on drawer off"}));
}

TEST_F(ViewScaleTest, ZoomingOutOnTheCeilingSetsTheArrowsFromTheCeilingsOwnNeighbours) {
  GameObject& lamp = test::AddPicture(*rig.views["top"], "lamp", {}, {100, 100}, true);
  auto& ceilingZoom = t.Add<ViewScale>(lamp);
  ceilingZoom.control = &rig.dir->gameObject();
  ceilingZoom.container = rig.views["top"];
  ceilingZoom.scale = 2;
  EnterEast();
  rig.GoTo("top");
  // D leads back to the east, where the director came from. The zoom-out does not restore this
  // arrow but sets new ones.
  EXPECT_EQ(rig.Arrows(), "D");
  ceilingZoom.Excute(true);
  rig.dir->OnDown();
  EXPECT_EQ(rig.Arrows(), "UL");  // the ceiling's Room: up to east, left to west
  EXPECT_EQ(rig.dir->upScene.get(), rig.views["east"]);
  EXPECT_EQ(rig.dir->leftScene.get(), rig.views["west"]);
  EXPECT_EQ(rig.dir->downScene.get(), nullptr);
}

TEST_F(ViewScaleTest, AViewChangeEndsWithTheZoomLeftAndTheArrowsOfTheViewItShows) {
  EnterEast();
  rig.dir->ChangeScene(rig.views["top"]);
  t.Wait(0.1);
  // The change has run for 0.1 s. By 0.4 s it has shown the ceiling and closed this zoom, with the
  // wall, the flags and ViewState put back.
  zoom->Excute(true);  // opened while the change runs
  EXPECT_EQ(rig.dir->downScale.get(), cabinet);
  t.Wait(0.3);
  EXPECT_TRUE(Near(rig.views["top"]->localPosition, test::kShownAt));
  EXPECT_EQ(rig.dir->downScale.get(), nullptr);
  EXPECT_EQ(rig.Arrows(), "D");
  EXPECT_EQ(rig.dir->downScene.get(), rig.views["east"]);
  EXPECT_TRUE(Near(wall->localScale, {1, 1, 1}));
  EXPECT_TRUE(cabinet->image->clickable);
  EXPECT_FALSE(drawer->image->clickable);
  EXPECT_EQ(control->ViewState, 0);

  t.Wait(0.4);
  rig.dir->OnDown();  // a way out still leads back to the wall
  t.Wait(0.7);
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["east"]);
  EXPECT_EQ(rig.Arrows(), "UL");
}

TEST_F(ViewScaleTest, ViewChangeChangesTheViewThroughTheFade) {
  GameObject& door = test::AddPicture(*rig.views["east"], "door", {}, {100, 100}, true);
  auto& change = t.Add<ViewChange>(door);
  change.control = &rig.dir->gameObject();
  change.nextView = rig.views["south"];
  auto& south = rig.Listen("south");
  EnterEast();
  // Drops what south heard while the room was entered, so that the check below sees the change
  // alone.
  south.heard.clear();
  change.Excute();
  EXPECT_TRUE(rig.overlay->image->clickable);
  t.Wait(0.3);
  EXPECT_EQ(south.heard, std::vector<bool>{true});
  EXPECT_TRUE(Near(rig.views["south"]->localPosition, test::kShownAt));
  EXPECT_TRUE(Near(rig.views["east"]->localPosition, test::kHiddenAt));
  EXPECT_EQ(rig.dir->preScene.get(), rig.views["east"]);
}

}  // namespace
}  // namespace er
