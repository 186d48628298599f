#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/room/image_animation.hpp"
#include "game/south/fire.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;

class FireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = std::make_unique<test::RoomRig>(t);
    fireObject = &AddPicture(*rig->views["south"], "fire", {0, -350, 0}, {480, 280});
    auto& fire = t.Add<SouthFire>(*fireObject);
    fire.container = rig->views["south"];
    auto& frames = t.Add<EnvItemImage>(*fireObject);
    frames.ImageList = {{"fire1.svg"}, {"fire2.svg"}, {"fire3.svg"}};
    frames.ImageIndexList = {2};
    rig->Wake();
    rig->Enter();
  }

  [[nodiscard]] bool Looping() {
    const auto& list = ImageAnimationControl::animationList(t.world());
    return std::any_of(list.begin(), list.end(), [this](const auto& a) { return a->item.get() == fireObject; });
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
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
  for (int k = 0; k < 7; ++k) {
    t.Wait(1.0 / 3.0);
    seen += fireObject->image->picture.substr(4, 1);
  }
  EXPECT_EQ(seen.size(), 7U);
  EXPECT_NE(seen.find("1231"), std::string::npos) << seen;

  rig->dir->ChangeScene(rig->views["north"]);
  t.Wait(0.7);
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
