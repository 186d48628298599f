// The window's side of input, without SDL: where the canvas lies in windows
// of other shapes, and that a press where an object is drawn reaches it.
#include "front/mapping.hpp"

#include <gtest/gtest.h>

#include "engine/input/pointer.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

using front::FitCanvas;
using front::Letterbox;
using front::PixelRect;
using front::ToScene;
using front::ToWindow;

struct WindowCase {
  const char* name;
  float width;
  float height;
  Letterbox expected;
};

// The default window, a window of the canvas's own shape, one too tall (bars
// above and below) and one too wide (bars left and right).
const WindowCase kWindows[] = {
    {"default", 1170, 540, {0, 0, 0.5F}},
    {"reference", 2340, 1080, {0, 0, 1.0F}},
    {"tall", 1170, 900, {0, 180, 0.5F}},
    {"wide", 3000, 1080, {330, 0, 1.0F}},
};

class WindowShapeTest : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowShapeTest, FitsTheCanvasCentredWithBars) {
  const WindowCase& c = GetParam();
  const Letterbox box = FitCanvas(c.width, c.height);
  EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
  EXPECT_FLOAT_EQ(box.x, c.expected.x);
  EXPECT_FLOAT_EQ(box.y, c.expected.y);
  // The canvas's corners: top left is (-1170, 540), bottom right (1170, -540).
  const Vec2 topLeft = ToScene(box, box.x, box.y);
  const Vec2 bottomRight = ToScene(box, box.x + box.Width(), box.y + box.Height());
  EXPECT_NEAR(topLeft.x, -1170, 1e-3);
  EXPECT_NEAR(topLeft.y, 540, 1e-3);
  EXPECT_NEAR(bottomRight.x, 1170, 1e-3);
  EXPECT_NEAR(bottomRight.y, -540, 1e-3);
}

// A press at the centre of where an object is drawn lands on it, and a press
// in a bar lands on nothing, even with a clickable background under everything.
TEST_P(WindowShapeTest, APressLandsOnTheObjectDrawnThere) {
  const WindowCase& c = GetParam();
  test::TestWorld t;
  GameObject& canvas = t.Root("Canvas");
  canvas.size = {2340, 1080};
  canvas.image = Image{.picture = "room/panel.svg", .clickable = true};
  GameObject& button = canvas.AddChild("button");
  button.localPosition = {500, 200, 0};
  button.size = {200, 100};
  button.image = Image{.picture = "room/slot.svg", .clickable = true};
  GameObject& corner = canvas.AddChild("corner");
  corner.localPosition = {-1070, -490, 0};
  corner.size = {200, 100};
  corner.localScale = {0.5F, 0.5F, 1};
  corner.image = Image{.picture = "room/slot.svg", .clickable = true};
  t.Wake(canvas);

  const Letterbox box = FitCanvas(c.width, c.height);
  for (GameObject* o : {&button, &corner}) {
    const PixelRect drawn = ToWindow(box, o->WorldRect());
    EXPECT_GT(drawn.w, 0);
    const Vec2 at = ToScene(box, drawn.x + drawn.w / 2, drawn.y + drawn.h / 2);
    EXPECT_EQ(HitTest(t.world(), at), o) << o->name << " in the " << c.name << " window";
    // Just inside its top left corner still hits it.
    EXPECT_EQ(HitTest(t.world(), ToScene(box, drawn.x + 1, drawn.y + 1)), o) << o->name;
  }
  EXPECT_EQ(HitTest(t.world(), ToScene(box, box.x + 5, box.y + 5)), &canvas);
  if (box.x > 1) {
    EXPECT_EQ(HitTest(t.world(), ToScene(box, box.x / 2, c.height / 2)), nullptr) << "left bar";
  }
  if (box.y > 1) {
    EXPECT_EQ(HitTest(t.world(), ToScene(box, c.width / 2, c.height - box.y / 2)), nullptr) << "bottom bar";
  }
}

// The real start screen: where the enter button is drawn, a press reaches it.
TEST_P(WindowShapeTest, TheStartScreensEnterButtonIsWhereItIsDrawn) {
  const WindowCase& c = GetParam();
  test::TestWorld t;
  t.store.SetInt("startvideo", 1);
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  GameObject* enter = t->FindByPath("Canvas/start/content/enter");
  ASSERT_NE(enter, nullptr);
  ASSERT_TRUE(enter->ActiveInHierarchy());
  const Letterbox box = FitCanvas(c.width, c.height);
  const PixelRect drawn = ToWindow(box, enter->WorldRect());
  const Vec2 at = ToScene(box, drawn.x + drawn.w / 2, drawn.y + drawn.h / 2);
  EXPECT_EQ(PressHandler(HitTest(t.world(), at)), enter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapeTest, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace er
