// Planning a frame: under a layer that hides the whole canvas nothing is
// rasterised (nothing below it is even asked about) nor drawn.
#include "front/frame_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace er {
namespace {

using front::FirstShown;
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

}  // namespace
}  // namespace er
