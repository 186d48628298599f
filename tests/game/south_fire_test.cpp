/*
 * Checks that the fire's picture loop and its crackling on the ambient layer start when the south
 * wall is shown and stop when it is left. The rig launches elsewhere and then walks to south, to
 * north and back, so both the first start and a later one are covered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/room/image_animation.hpp"
#include "game/south/fire.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

class FireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch();
    fireObject = &rig->View("south", "wall/fire");
    ASSERT_NE(fireObject->Get<SouthFire>(), nullptr);
  }

  // Looks for the fire among the animations registered with the world, so it sees a loop that is
  // still running even if the picture has not changed yet.
  [[nodiscard]] bool Looping() {
    const auto& list = ImageAnimationControl::animationList(t.world());
    return std::any_of(list.begin(), list.end(), [this](const auto& a) { return a->item.get() == fireObject; });
  }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* fireObject = nullptr;
};

TEST_F(FireTest, TheFireBurnsAndCracklesOnlyWhileTheSouthWallIsShown) {
  EXPECT_FALSE(Looping());
  EXPECT_FALSE(t.audio.Mix().playing);

  rig->GoTo("south");
  EXPECT_TRUE(Looping());
  EXPECT_TRUE(t.audio.Mix().playing);
  EXPECT_EQ(t.audio.Mix().name, "fire");
  EXPECT_TRUE(t.audio.Mix().loop);
  // Its frames go round without end.
  std::string seen;
  // Takes the frame digit seven times, a third of a second apart. Wherever the cycle is met, seven
  // steps such as 2312312 contain 1231, the wrap from the last frame to the first.
  for (int k = 0; k < 7; ++k) {
    t.Wait(1.0 / 3.0);
    seen += fireObject->image->picture.substr(std::string("south/fire").size(), 1);
  }
  EXPECT_EQ(seen.size(), 7U);
  EXPECT_NE(seen.find("1231"), std::string::npos) << seen;

  rig->GoTo("north");
  EXPECT_FALSE(Looping());
  EXPECT_FALSE(t.audio.Mix().playing);
  // Nothing of the fire is due any more: a resting game may sleep.
  const std::string shown = fireObject->image->picture;
  t.Wait(2.0);
  EXPECT_EQ(fireObject->image->picture, shown);

  rig->GoTo("south");
  EXPECT_TRUE(Looping());
  EXPECT_EQ(t.audio.Mix().name, "fire");
  EXPECT_TRUE(t.audio.Mix().playing);
}

}  // namespace
}  // namespace er
