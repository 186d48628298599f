/*
 * Drives the badge notice and the badge icons in a small test world and reads the results back
 * from the store, the colours, the sound count and the hit test. The fixture puts a tappable
 * cabinet on the canvas with a notice covering all of it, and the tests grant badges through
 * Excute and close the notice by tap or OnClick. Open and Closed look for opposite ends of the
 * same alpha values, so a notice caught in between satisfies neither. The last test needs no
 * notice: it fills one store entry, wakes an icon and compares its look.
 */
#include "game/shell/badges.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/pointer.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BindClick;

// The badge notice over a room with one tappable thing on it.
class BadgeNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    audio = &test::AddAudio(t);
    audio->sfxSounds.push_back({"badge", {"badge.ogg"}});
    GameObject& canvas = t.Root("Canvas");
    canvas.size = {2340, 1080};
    behind = &AddPicture(canvas, "cabinet", {340, 0, 0}, {400, 400}, true);
    notice = &AddPicture(canvas, "badge", {0, 0, 0}, {2340, 1080});
    notice->image->color = {0, 0, 0, 0};
    control = &t.Add<BadgeControl>(*notice);
    BindClick(*notice, *notice, "BadgeControl", "OnClick");
    // Pictures start switched off and are listed in order, so badge k sits at index k - 1:
    // Excute(3) shows the third entry, and the list has nothing for 0 or 4.
    for (int k = 1; k <= 3; ++k) {
      GameObject& picture = AddPicture(*notice, "badge" + std::to_string(k), {340, 0, 0}, {600, 600});
      picture.SetActive(false);
      control->badgeList.emplace_back(&picture);
    }
    close = &AddPicture(*notice, "close", {700, 330, 0}, {120, 120});
    close->image->color = {1, 1, 1, 0};
    test::WakeAll(t);
    t.Frames(1);
  }

  // The store outlives the restart while the objects don't, so Launch builds the scene again and
  // resets every pointer of the fixture.
  void Relaunch() {
    t.Restart();
    Launch();
  }

  [[nodiscard]] int Count(const std::string& effect) const { return t.SoundCount(effect); }
  [[nodiscard]] bool Open() const {
    // The backdrop's alpha is compared with a margin because a fraction such as 0.8 has no exact
    // float value; the close picture's 1.0 has one.
    return notice->image->clickable && notice->image->color.a > 0.79F && close->image->color.a == 1.0F;
  }
  [[nodiscard]] bool Closed() const {
    return !notice->image->clickable && notice->image->color.a == 0.0F && close->image->color.a == 0.0F;
  }
  [[nodiscard]] std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const ObjRef& p : control->badgeList) {
      shown.push_back(p->ActiveSelf());
    }
    return shown;
  }

  test::TestWorld t;
  AudioManager* audio = nullptr;
  GameObject* behind = nullptr;
  GameObject* notice = nullptr;
  BadgeControl* control = nullptr;
  GameObject* close = nullptr;
};

TEST_F(BadgeNoticeTest, ABadgeIsGrantedOnceAndASecondGrantDoesNothingAlsoAfterARestart) {
  control->Excute(3);
  EXPECT_EQ(t.store.GetInt("badge3", 0), 1);  // stored before the call returns
  EXPECT_TRUE(Open());
  EXPECT_EQ(notice->image->color.r, 0.0F);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  // The sound is counted after a short wait, whereas the store, the colours and the pictures must
  // already be right when Excute returns.
  t.Wait(0.1);
  EXPECT_EQ(Count("badge"), 1);

  t.Tap(*notice);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));

  control->Excute(3);
  t.Wait(0.1);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Count("badge"), 1);

  Relaunch();
  control->Excute(3);
  t.Wait(0.1);
  EXPECT_TRUE(Closed());
  // The count starts from zero in the new run, so 0 means that the stored flag alone kept the
  // second grant silent.
  EXPECT_EQ(Count("badge"), 0);
  EXPECT_EQ(t.store.GetInt("badge3", 0), 1);
}

TEST_F(BadgeNoticeTest, ANumberWithoutAPictureStillSoundsStoresAndOpensTheNoticeBare) {
  // One past the list and two below it. They are stored under "badge4", "badge0" and "badge-1",
  // and OnClick closes the notice after each so that the next Open() sees a fresh opening.
  for (const int index : {4, 0, -1}) {
    SCOPED_TRACE(index);
    const int sounded = Count("badge");
    control->Excute(index);
    t.Wait(0.1);
    EXPECT_EQ(Count("badge"), sounded + 1);
    EXPECT_EQ(t.store.GetInt("badge" + std::to_string(index), 0), 1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    control->OnClick();
  }
}

TEST_F(BadgeNoticeTest, WhileOpenTheBackdropCatchesTapsAndTheFirstTapClosesEveryPicture) {
  const Vec2 onTheCabinet = behind->WorldRect().Centre();
  // Shows that the cabinet can be hit at this point beforehand; without that, the later hit on the
  // notice would prove nothing.
  ASSERT_EQ(HitTest(t.world(), onTheCabinet), behind);
  control->Excute(1);
  control->Excute(2);  // a grant while open shows its picture as well
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(HitTest(t.world(), onTheCabinet), notice);

  t.TapAt(onTheCabinet);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(HitTest(t.world(), onTheCabinet), behind);
  EXPECT_EQ(t.store.GetInt("badge1", 0), 1);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 1);
}

TEST(OrvaneBadgeTest, AnIconShowsItsEarnedLookOnlyForAStoredOne) {
  struct Case {
    const char* what;
    std::optional<int> number;
    std::optional<std::string> text;
    bool earned;
  };
  const Case cases[] = {
      {"missing", std::nullopt, std::nullopt, false},
      {"zero", 0, std::nullopt, false},
      {"one", 1, std::nullopt, true},
      {"two", 2, std::nullopt, false},
      {"a text", std::nullopt, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld t;
    if (c.number) {
      t.store.SetInt("badge2", *c.number);
    }
    // A text "1" under the same key must not count as the number 1.
    if (c.text) {
      t.store.SetString("badge2", *c.text);
    }
    GameObject& icon = AddPicture(t.Root("end"), "icon", {0, 0, 0}, {300, 300});
    auto& badge = t.Add<OrvaneBadge>(icon);
    badge.badge = "badge2";
    badge.icon = {"badge2_earned.svg"};
    badge.hasBadge = !c.earned;  // whatever the scene says, the first frame decides
    t.Wake(*icon.Parent());
    t.Frames(1);
    EXPECT_EQ(badge.hasBadge, c.earned);
    EXPECT_EQ(icon.image->picture, c.earned ? "badge2_earned.svg" : "icon.svg");
  }
}

}  // namespace
}  // namespace er
