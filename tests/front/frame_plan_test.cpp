// Planning a frame: under a layer that hides the whole canvas nothing is
// rasterised (nothing below it is even asked about) nor drawn.
#include "front/frame_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace er {
namespace {

using front::Damage;
using front::DrawnLook;
using front::FirstShown;
using front::HoldWhole;
using front::PixelBounds;
using front::PixelRect;

struct Layer {
  std::string name;
  PixelRect rect;
  PixelRect clip;
  bool opaque;
};

const PixelRect kCanvas{0, 30, 1170, 540};  // a window with bars above and below

Layer FullScreen(const std::string& name, bool opaque) {
  return {name, kCanvas, kCanvas, opaque};
}
Layer Small(const std::string& name) {
  return {name, {100, 100, 50, 50}, kCanvas, true};
}

struct Plan {
  std::string firstDrawn;
  std::vector<std::string> asked;  // whose pictures had to be looked at, in order
};

Plan PlanOf(const std::vector<Layer>& layers) {
  Plan plan;
  const std::size_t first = FirstShown(layers, kCanvas, [&plan](const Layer& l) {
    plan.asked.push_back(l.name);
    return l.opaque;
  });
  plan.firstDrawn = layers.empty() ? "" : layers[first].name;
  return plan;
}

TEST(FramePlanTest, NothingUnderAnOpaqueFullScreenPictureIsLookedAtOrDrawn) {
  using Asked = std::vector<std::string>;
  // The start screen over the room: the wall, the bag's panel and its slots
  // are neither rasterised nor drawn; the enter button over it is.
  const Plan start =
      PlanOf({FullScreen("wall", true), Small("panel"), Small("slot"), FullScreen("start", true), Small("enter")});
  EXPECT_EQ(start.firstDrawn, "start");
  EXPECT_EQ(start.asked, Asked{"start"});

  // A see-through overlay over the whole canvas hides nothing: the wall does.
  const Plan fade = PlanOf({FullScreen("wall", true), Small("panel"), FullScreen("white", false)});
  EXPECT_EQ(fade.firstDrawn, "wall");
  EXPECT_EQ(fade.asked, (Asked{"white", "wall"}));

  // Nothing hides the canvas: everything is drawn.
  EXPECT_EQ(PlanOf({Small("a"), FullScreen("glass", false), Small("b")}).firstDrawn, "a");
  EXPECT_EQ(PlanOf({}).firstDrawn, "");
}

TEST(FramePlanTest, OnlyALayerReachingEveryPixelOfTheCanvasCanHideIt) {
  struct Case {
    const char* name;
    PixelRect rect;
    PixelRect clip;
    bool hides;
  };
  const Case cases[] = {
      {"exactly the canvas", kCanvas, kCanvas, true},
      {"larger than the canvas (a zoomed wall)", {-400, -100, 2000, 800}, kCanvas, true},
      {"off by a rounding error", {0.3F, 30.2F, 1169.6F, 539.7F}, kCanvas, true},
      {"a pixel short on the right", {0, 30, 1169, 540}, kCanvas, false},
      {"a pixel short at the bottom", {0, 30, 1170, 539}, kCanvas, false},
      {"shifted down", {0, 32, 1170, 540}, kCanvas, false},
      {"inside a scroll view's frame", kCanvas, {0, 30, 600, 540}, false},
  };
  for (const Case& c : cases) {
    const Plan plan = PlanOf({FullScreen("wall", true), Layer{"over", c.rect, c.clip, true}});
    EXPECT_EQ(plan.firstDrawn, c.hides ? "over" : "wall") << c.name;
  }
}

// What a frame drew, for the damage cases: a picture at a place, within the canvas.
DrawnLook Drawn(const std::string& picture, PixelRect rect, PixelRect clip = kCanvas) {
  DrawnLook look;
  look.what = picture;
  look.color = {255, 255, 255, 255};
  look.rect = rect;
  look.clip = clip;
  return look;
}

bool Same(const PixelBounds& a, const PixelBounds& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const PixelBounds& b) {
  return b.Empty() ? "nothing"
                   : std::to_string(b.left) + "," + std::to_string(b.top) + " to " + std::to_string(b.right) + "," +
                         std::to_string(b.bottom);
}

// A wall under a fire under a frame over the canvas; each case changes the
// next frame and names the pixels that must be drawn again.
TEST(FramePlanTest, ANextFrameRedrawsOnlyWhereWhatIsDrawnChanged) {
  const DrawnLook wall = Drawn("wall", kCanvas);
  const DrawnLook fire = Drawn("fire1", {500, 300, 100, 80});
  const DrawnLook frame = Drawn("frame", {480.5F, 290.5F, 140, 100});
  const std::vector<DrawnLook> before{wall, fire, frame};
  // The fire's own pixels, a pixel wider all round.
  const PixelBounds fireArea{499, 299, 601, 381};

  auto with = [&](const DrawnLook& changed) { return std::vector<DrawnLook>{wall, changed, frame}; };
  DrawnLook nextPicture = fire;
  nextPicture.what = "fire2";
  DrawnLook dimmer = fire;
  dimmer.color[3] = 128;
  DrawnLook tinted = fire;
  tinted.color[0] = 200;
  DrawnLook flipped = fire;
  flipped.flip = 1;
  DrawnLook moved = fire;
  moved.rect.x = 700;
  DrawnLook bigger = fire;
  bigger.rect.h = 90;
  DrawnLook label;
  label.kind = DrawnLook::Kind::Text;
  label.what = "3 of 5";
  label.detail = 40;
  label.rect = {1000, 100, 90, 40};
  label.clip = kCanvas;
  DrawnLook relabelled = label;
  relabelled.what = "4 of 5";
  DrawnLook resized = label;
  resized.detail = 41;
  DrawnLook nextVideoFrame;
  nextVideoFrame.kind = DrawnLook::Kind::Video;
  nextVideoFrame.what = "intro";
  nextVideoFrame.detail = 1;
  nextVideoFrame.rect = kCanvas;
  nextVideoFrame.clip = kCanvas;
  DrawnLook videoNext = nextVideoFrame;
  videoNext.detail = 2;
  DrawnLook inScroll = Drawn("page", {100, 100, 400, 400}, {150.5F, 120, 100, 100});
  DrawnLook scrolled = inScroll;
  scrolled.rect.y = 80;

  struct Case {
    const char* name;
    std::vector<DrawnLook> before;
    std::vector<DrawnLook> now;
    PixelBounds damage;
  };
  const Case cases[] = {
      {"nothing changed", before, before, {}},
      {"the fire's next picture", before, with(nextPicture), fireArea},
      {"its alpha", before, with(dimmer), fireArea},
      {"its tint", before, with(tinted), fireArea},
      {"flipped", before, with(flipped), fireArea},
      {"moved: where it was and where it is", before, with(moved), {499, 299, 801, 381}},
      {"grown", before, with(bigger), {499, 299, 601, 391}},
      {"gone: what was under it shows", before, {wall, frame}, fireArea},
      {"come", {wall, frame}, before, fireArea},
      {"a label's text", {wall, label}, {wall, relabelled}, {999, 99, 1091, 141}},
      {"a label's size", {wall, label}, {wall, resized}, {999, 99, 1091, 141}},
      {"the video's next frame: the whole canvas", {nextVideoFrame}, {videoNext}, {0, 30, 1170, 570}},
      {"a picture that slid within a scroll view: only within its frame",
       {wall, inScroll},
       {wall, scrolled},
       {150, 120, 251, 220}},
      {"two changes: both and what lies between in the drawing order",
       {fire, wall, label},
       {nextPicture, wall, relabelled},
       {0, 30, 1170, 570}},
      {"the first frame: all it draws", {}, before, {0, 30, 1170, 570}},
  };
  for (const Case& c : cases) {
    const PixelBounds damage = Damage(c.before, c.now);
    EXPECT_TRUE(Same(damage, c.damage)) << c.name << ": " << Show(damage) << ", not " << Show(c.damage);
  }
}

// A picture drawn scaled is drawn again whole or not at all; one drawn at
// its own size may be cut anywhere.
TEST(FramePlanTest, AnAreaCuttingIntoAScaledPictureGrowsToHoldIt) {
  const std::vector<DrawnLook> looks{Drawn("wall", kCanvas), Drawn("zooming", {100, 100, 200, 100}),
                                     Drawn("bubble", {280, 180, 100, 100}), Drawn("far", {800, 400, 50, 50})};
  const PixelBounds fire{290, 190, 320, 220};
  struct Case {
    const char* name;
    std::vector<bool> scaled;
    PixelBounds area;
    PixelBounds held;
  };
  const Case cases[] = {
      {"nothing scaled", {false, false, false, false}, fire, fire},
      {"a scaled picture it cuts into", {false, true, false, false}, fire, {99, 99, 320, 220}},
      {"and one that the grown area then cuts into", {false, true, true, false}, fire, {99, 99, 381, 281}},
      {"a scaled picture it misses", {false, false, false, true}, fire, fire},
      {"nothing to draw stays nothing", {true, true, true, true}, {}, {}},
  };
  for (const Case& c : cases) {
    const PixelBounds held = HoldWhole(c.area, looks, c.scaled);
    EXPECT_TRUE(Same(held, c.held)) << c.name << ": " << Show(held) << ", not " << Show(c.held);
  }
}

}  // namespace
}  // namespace er
