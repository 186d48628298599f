/*
 * Plays the ceiling puzzle from end to end in launched scenes. Finishing the west lamp and turning
 * on the north switch lights the ceiling; taps on its bulbs then build lightConfig, which maps a
 * bulb's number to the sorted numbers of the bulbs it is joined to. Entering the ball's view with
 * the light on turns that map into lineState and a copy of the line pictures, and spells tapped
 * there gather in currentPassword until they light a crystal. So the order is light, lines, a
 * fresh entry to the ball, then spells. The fixture's pointers belong to the current launch and
 * are looked up again after a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/ceiling/ball.hpp"
#include "game/ceiling/lights.hpp"
#include "game/north/light.hpp"
#include "game/west/light.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped north switch, the west lamp, the ceiling with its six bulbs and
// fifteen line pictures, and the crystal ball's own view below the north wall.
class CeilingTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch();
    lightSwitch = rig->View("north", "wall/switch").Get<NorthSwitch>();
    lamp = rig->View("west", "wall/lamp").Get<WestLight>();
    lightObject = &rig->View("top", "light");
    ceiling = lightObject->Get<TopLight>();
    ASSERT_TRUE(lightSwitch != nullptr && lamp != nullptr && ceiling != nullptr);
    lines = &rig->View("top", "light/line");
    // Slot 0 stays null, so that an index is the bulb's own number, as in its object name and in
    // lightConfig.
    for (int n = 1; n <= 6; ++n) {
      bulbs[n] = &rig->View("top", "light/bulb" + std::to_string(n));
    }
    ballView = &rig->View("ball");
    ballObject = &rig->View("ball", "crystalball");
    ball = ballObject->Get<BallBall>();
    ASSERT_TRUE(ball != nullptr && ball->ring && ball->crystal1 && ball->crystal2 && ball->crystal3);
    ring = ball->ring.get();
    crystals[1] = ball->crystal1.get();
    crystals[2] = ball->crystal2.get();
    crystals[3] = ball->crystal3.get();
    // The map still holds pointers into the previous launch's scene when this runs from Relaunch.
    spells.clear();
    // Spells are keyed by object name because the ball's password lists name them that way.
    // Children without a BallSpell, such as the glass and the ring, are left out.
    for (const auto& o : ballView->Children()) {
      if (o->Get<BallSpell>() != nullptr) {
        spells[o->name] = o.get();
      }
    }
  }

  // The store outlives the restart, so saved progress such as the repaired bulb 2 stays, while the
  // lines, the selected bulb and the light itself start afresh. A test must call LightOn again
  // before it taps bulbs.
  void Relaunch() {
    t.Restart();
    Launch();
  }

  // The lamp finishes (as the bulb going in would make it) and the switch goes on.
  void FinishLamp() {
    lamp->SetState(1);
    lamp->ChangeInfo();
  }
  void LightOn() {
    FinishLamp();
    // OnClick toggles, so calling it with the switch already on would put the light out.
    if (lightSwitch->state == 0) {
      lightSwitch->OnClick();
    }
  }

  // A tap joins the bulb to the one selected before it, so a path reads as a pen stroke: {1, 3, 4}
  // draws 1-3 and then 3-4.
  void TapBulbs(const std::vector<int>& path) {
    for (const int n : path) {
      t.Tap(*bulbs[n]);
    }
  }
  void TapSpells(const std::vector<std::string>& names) {
    for (const auto& n : names) {
      t.Tap(*spells[n]);
    }
  }
  // 0 is a dead bulb, 1 a working bulb that is dark, and 2 one that is lit because it is selected
  // or has a line.
  [[nodiscard]] int Bulb(int n) const { return bulbs[n]->Get<TopBulb>()->state; }
  [[nodiscard]] static float Alpha(const GameObject* o) { return o->image->color.a; }

  // Symmetric, no bulb joined to itself, no repeats, at most two, sorted; and
  // exactly the joined pairs' pictures shown.
  void ExpectSoundLines() const {
    for (const auto& [a, list] : ceiling->lightConfig) {
      EXPECT_LE(list.size(), 2U) << a;
      EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << a;
      // Looking at neighbours is enough to find a repeat only because the list is sorted, as the
      // line above checks.
      EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << a;
      for (const int b : list) {
        EXPECT_NE(a, b);
        const auto& back = ceiling->lightConfig.at(b);
        EXPECT_NE(std::find(back.begin(), back.end(), a), back.end()) << a << "-" << b;
      }
    }
    for (int a = 1; a <= 6; ++a) {
      // Starting at a + 1 visits the fifteen pairs once with the smaller number first, which is
      // how the pictures are named: line13 exists for bulbs 1 and 3, with no line31.
      for (int b = a + 1; b <= 6; ++b) {
        const auto& list = ceiling->lightConfig.at(a);
        const bool joined = std::find(list.begin(), list.end(), b) != list.end();
        EXPECT_EQ(Alpha(lines->Child("line" + std::to_string(a) + std::to_string(b))), joined ? 1.0F : 0.0F)
            << a << "-" << b;
      }
    }
  }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  NorthSwitch* lightSwitch = nullptr;
  WestLight* lamp = nullptr;
  GameObject* lightObject = nullptr;
  TopLight* ceiling = nullptr;
  GameObject* lines = nullptr;
  GameObject* bulbs[7] = {};
  GameObject* ballView = nullptr;
  GameObject* ballObject = nullptr;
  BallBall* ball = nullptr;
  GameObject* ring = nullptr;
  GameObject* crystals[4] = {};
  std::map<std::string, GameObject*> spells;
};

// Two triangles. The strokes 1-3, 3-5 and 5-1 close the first; bulb 1 then has two lines, so going
// on to 2 joins nothing and only moves the selection, and 2-4, 4-6 and 6-2 close the second.
const std::vector<int> kShape1 = {1, 3, 5, 1, 2, 4, 6, 2};
// The ring of six, closed by the last tap on bulb 1.
const std::vector<int> kShape2 = {1, 2, 3, 4, 5, 6, 1};
const std::vector<int> kShape3 = {2, 3, 5, 6, 2, 1, 4};

TEST_F(CeilingTest, JoinAndClearRules) {
  struct Case {
    const char* what;
    std::vector<int> taps;
    // Only bulbs that have lines are listed; the loop below fills in empty lists for the others.
    IntListMap lines;
    // The bulb left selected, or 0 after a clear, which also drops the selection.
    int selected;
    std::vector<int> bulbStates;  // bulbs 1 to 6
  };
  // The clear in the ring shows both rules at once: bulb 4 holds {3, 5}, so tapping it removes 4
  // from the lists of 3 and 5. These keep {2} and {6} and stay lit, while 4 goes dark and nothing
  // is selected.
  const Case cases[] = {
      {"a first tap only selects", {3}, {}, 3, {1, 1, 2, 1, 1, 1}},
      {"two bulbs are joined, the second stays selected", {1, 3}, {{1, {3}}, {3, {1}}}, 3, {2, 1, 2, 1, 1, 1}},
      {"the path goes on from the last bulb", {1, 3, 4}, {{1, {3}}, {3, {1, 4}}, {4, {3}}}, 4, {2, 1, 2, 2, 1, 1}},
      {"the selected bulb again adds nothing", {1, 1}, {}, 1, {2, 1, 1, 1, 1, 1}},
      {"an existing line is not drawn twice", {1, 3, 1}, {{1, {3}}, {3, {1}}}, 1, {2, 1, 2, 1, 1, 1}},
      {"from a bulb with two lines nothing is joined",
       {1, 3, 4, 1, 5},
       {{1, {3, 4}}, {3, {1, 4}}, {4, {1, 3}}},
       5,
       {2, 1, 2, 2, 2, 1}},
      {"the ring of six closes",
       kShape2,
       {{1, {2, 6}}, {2, {1, 3}}, {3, {2, 4}}, {4, {3, 5}}, {5, {4, 6}}, {6, {1, 5}}},
       1,
       {2, 2, 2, 2, 2, 2}},
      {"a bulb with two lines is cleared; neighbours keep their light only with a line left",
       {1, 3, 4, 3},
       {},
       0,
       {1, 1, 1, 1, 1, 1}},
      {"a clear in the ring leaves its neighbours lit",
       {1, 2, 3, 4, 5, 6, 1, 4},
       {{1, {2, 6}}, {2, {1, 3}}, {3, {2}}, {5, {6}}, {6, {1, 5}}},
       0,
       {2, 2, 2, 1, 2, 2}},
      {"after a clear the next tap only selects", {1, 3, 4, 3, 5}, {}, 5, {1, 1, 1, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A restart drops the previous case's lines and selection, and leaves the ceiling dark, so the
    // light has to come on before the taps.
    Relaunch();
    LightOn();
    TapBulbs(c.taps);
    // lightConfig keeps an entry for a bulb without lines, so the comparison needs the empty lists
    // too.
    IntListMap expected{{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}};
    for (const auto& [k, list] : c.lines) {
      expected[k] = list;
    }
    EXPECT_EQ(ceiling->lightConfig, expected);
    EXPECT_EQ(ceiling->currentSelect, c.selected);
    for (int n = 1; n <= 6; ++n) {
      EXPECT_EQ(Bulb(n), c.bulbStates[n - 1]) << "bulb " << n;
    }
    ExpectSoundLines();
  }
}

TEST_F(CeilingTest, RandomTappingKeepsTheLinesSound) {
  LightOn();
  // The fixed seed gives the same taps on each run, so a failure can be repeated from the tap
  // number it reports.
  std::mt19937 random(7103);
  for (int i = 0; i < 400; ++i) {
    ceiling->OnSelect(bulbs[1 + static_cast<int>(random() % 6)]);
    ExpectSoundLines();
    // The checks inside ExpectSoundLines don't end the test, so the loop stops here at the first
    // bad tap instead of reporting its consequences hundreds of times.
    if (HasFailure()) {
      FAIL() << "after tap " << i;
    }
  }
}

TEST_F(CeilingTest, TheDarkCeilingTakesNoTapsAndKeepsItsLines) {
  FinishLamp();
  TapBulbs({1, 3});
  EXPECT_EQ(ceiling->state, 0);
  EXPECT_EQ(ceiling->currentSelect, 0);
  EXPECT_EQ(Bulb(1), 1);
  // Gives the effect of the refused taps time to sound; the dark ceiling still answers with the
  // ordinary tap sound.
  t.Wait(0.1);
  EXPECT_TRUE(t.Sounded("tap_object"));

  lightSwitch->OnClick();
  EXPECT_EQ(ceiling->state, 1);
  EXPECT_EQ(Alpha(lightObject->Child("bg")), 1.0F);
  EXPECT_EQ(Alpha(lightObject->Child("ring")), 1.0F);
  TapBulbs({1, 3});
  lightSwitch->OnClick();
  EXPECT_EQ(ceiling->state, 0);
  EXPECT_EQ(Alpha(lightObject->Child("ring")), 0.0F);
  EXPECT_EQ(ceiling->lightConfig.at(1), (std::vector<int>{3}));
  EXPECT_EQ(Alpha(lines->Child("line13")), 1.0F);
}

TEST_F(CeilingTest, BulbTwoIsDeadUntilTheLampIsFinishedAndThenForGood) {
  lightSwitch->OnClick();
  EXPECT_EQ(ceiling->state, 0);
  EXPECT_EQ(Bulb(2), 0);
  // The default of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(t.store.GetInt("top|light|bulb2", -1), 0);

  // The lamp repairs it before the light can come on.
  FinishLamp();
  EXPECT_EQ(Bulb(2), 1);
  EXPECT_EQ(t.store.GetInt("top|light|bulb2", -1), 1);
  // The switch was already on, so finishing the lamp is enough to light the ceiling without
  // another click.
  EXPECT_EQ(ceiling->state, 1);
  TapBulbs({1, 2});
  EXPECT_EQ(ceiling->lightConfig.at(2), (std::vector<int>{1}));
  // Every recomputation draws bulb 2 dark again, lines or not.
  EXPECT_EQ(Bulb(2), 2);
  lightSwitch->OnClick();
  // Dark but working: switching off takes bulb 2 from 2 to 1, not back to the dead 0.
  EXPECT_EQ(Bulb(2), 1);

  Relaunch();
  EXPECT_EQ(Bulb(2), 1);
  EXPECT_EQ(ceiling->lightConfig.at(1), (std::vector<int>{}));
  EXPECT_EQ(ceiling->currentSelect, 0);
}

TEST_F(CeilingTest, ADeadBulbIgnoresTaps) {
  t.store.SetInt("west|wall|lamp", 0);
  LightOn();  // repairs bulb 2; kill it again to see a dead bulb's tap
  // Set after LightOn, since finishing the lamp would bring the bulb back to life.
  bulbs[2]->Get<TopBulb>()->state = 0;
  TapBulbs({1, 2, 3});
  EXPECT_EQ(Bulb(2), 0);
  EXPECT_EQ(ceiling->lightConfig.at(2), (std::vector<int>{}));
  // The tap on 2 left the selection at 1, so the tap on 3 joins 1 and 3 directly.
  EXPECT_EQ(ceiling->lightConfig.at(1), (std::vector<int>{3}));
}

// Each shape drawn on the ceiling lights only its own crystal, and only for its own spells.
TEST_F(CeilingTest, TheBallRecognisesEachShapeOnlyForItsOwnSequence) {
  const std::vector<int>* shapes[] = {&kShape1, &kShape2, &kShape3};
  for (int shape = 1; shape <= 3; ++shape) {
    Relaunch();
    LightOn();
    rig->GoTo("top");
    TapBulbs(*shapes[shape - 1]);
    rig->GoTo("north");
    rig->dir->ChangeScene(ballView);
    t.Wait(0.7);
    ASSERT_EQ(ball->lineState, shape);
    const std::vector<std::vector<std::string>> all = {ball->password1, ball->password2, ball->password3};
    for (int tried = 1; tried <= 3; ++tried) {
      SCOPED_TRACE("shape " + std::to_string(shape) + ", sequence " + std::to_string(tried));
      // Leaving and coming back empties the spells tapped so far. It also brings back the ring and
      // the line copy that a solved sequence takes away: with shape 1 they vanish after sequence 1
      // and must be there again for sequence 2.
      rig->dir->ChangeScene(&rig->View("north"));
      t.Wait(0.7);
      rig->dir->ChangeScene(ballView);
      t.Wait(0.7);
      EXPECT_EQ(Alpha(ring), 1.0F);
      ASSERT_NE(ballObject->Child("line"), nullptr);
      TapSpells(all[tried - 1]);
      for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Alpha(crystals[k]) > 0, k == shape && tried == shape) << "crystal " << k;
      }
      if (tried == shape) {
        // The crystal pulses from 0.4 up to 0.7 at about 0.8 s and is back at 0.4 by 1.7 s. The
        // tolerance is wide while the alpha moves and narrow once it rests.
        EXPECT_NEAR(Alpha(crystals[shape]), 0.4F, 0.05F);
        t.Wait(0.8);
        EXPECT_NEAR(Alpha(crystals[shape]), 0.7F, 0.05F);
        t.Wait(0.9);
        EXPECT_NEAR(Alpha(crystals[shape]), 0.4F, 0.001F);
        EXPECT_EQ(Alpha(ring), 0.0F);
        EXPECT_EQ(ballObject->Child("line"), nullptr);
        // A fifth tap lights its spell and changes nothing else.
        for (const auto& [name, s] : spells) {
          // The spell must lie outside the sequence, because tapping one that is already lit adds
          // nothing.
          if (std::find(all[tried - 1].begin(), all[tried - 1].end(), name) == all[tried - 1].end()) {
            t.Tap(*s);
            EXPECT_EQ(s->Get<BallSpell>()->state, 1);
            break;
          }
        }
        EXPECT_NEAR(Alpha(crystals[shape]), 0.4F, 0.001F);
      }
    }
  }
}

TEST_F(CeilingTest, NoLinesAndAWrongFirstTapLightNothingUntilTheNextVisit) {
  LightOn();
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  EXPECT_EQ(ball->lineState, 0);
  EXPECT_EQ(Alpha(ring), 1.0F);
  ASSERT_NE(ballObject->Child("line"), nullptr);
  // Even a right sequence has no crystal to light while lineState is 0.
  TapSpells(ball->password1);
  EXPECT_EQ(Alpha(crystals[1]), 0.0F);

  rig->GoTo("north");
  rig->GoTo("top");
  TapBulbs(kShape1);
  rig->GoTo("north");
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  // Leaving put every spell out; a wrong first tap spoils this visit.
  for (const auto& [name, s] : spells) {
    EXPECT_EQ(s->Get<BallSpell>()->state, 0) << name;
  }
  // A spell of no part of the first sequence.
  std::string outside;
  for (const auto& [name, spell] : spells) {
    if (outside.empty() && std::find(ball->password1.begin(), ball->password1.end(), name) == ball->password1.end()) {
      outside = name;
    }
  }
  ASSERT_FALSE(outside.empty());
  TapSpells({outside});
  TapSpells(ball->password1);
  EXPECT_EQ(Alpha(crystals[1]), 0.0F);
  t.Tap(*spells[ball->password1.front()]);  // already lit: a second tap adds nothing
  // The outside spell and the four of the sequence make 5; the repeated tap would make it 6 if it
  // counted.
  EXPECT_EQ(ball->currentPassword.size(), 5U);
  rig->GoTo("north");
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  EXPECT_TRUE(ball->currentPassword.empty());
  TapSpells(ball->password1);
  EXPECT_NEAR(Alpha(crystals[1]), 0.4F, 0.05F);
}

TEST_F(CeilingTest, TheLineCopyIsFrozenBetweenEntries) {
  LightOn();
  rig->GoTo("top");
  TapBulbs({1, 3});
  rig->GoTo("north");
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  GameObject* copy = ballObject->Child("line");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->localPosition.y, 92.0F);
  EXPECT_EQ(copy->localScale.x, 0.7F);
  EXPECT_EQ(Alpha(copy->Child("line13")), 1.0F);
  EXPECT_EQ(Alpha(copy->Child("line34")), 0.0F);

  // Lines drawn later show only at the next lit entry.
  rig->GoTo("north");
  rig->GoTo("top");
  // Bulb 3 is still selected from before the visit to the ball, so this one tap draws 3-4.
  TapBulbs({4});
  EXPECT_EQ(Alpha(lines->Child("line34")), 1.0F);
  EXPECT_EQ(Alpha(copy->Child("line34")), 0.0F);
  EXPECT_EQ(ball->lineState, 0);

  // An entry in the dark keeps the copy and the shape of the last lit one.
  TapBulbs({3});  // a clear of bulb 3 takes every line away
  TapBulbs(kShape1);
  ASSERT_EQ(ceiling->lightConfig, ball->lineState1Config);
  rig->GoTo("north");
  lightSwitch->OnClick();
  EXPECT_EQ(Alpha(ring), 0.0F);
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  EXPECT_EQ(ball->lineState, 0);
  ASSERT_EQ(ballObject->Child("line"), copy);
  EXPECT_EQ(Alpha(copy->Child("line34")), 0.0F);

  rig->GoTo("north");
  lightSwitch->OnClick();
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  ASSERT_EQ(ball->lineState, 1);
  GameObject* fresh = ballObject->Child("line");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, copy);
  EXPECT_EQ(Alpha(fresh->Child("line24")), 1.0F);
  // Child gives back a single object, so only a count shows that the new copy replaced the old one
  // instead of joining it.
  EXPECT_EQ(std::count_if(ballObject->Children().begin(), ballObject->Children().end(),
                          [](const auto& c) { return c->name == "line"; }),
            1);

  // In the dark again, the spells still light the crystal of that last lit shape.
  rig->GoTo("north");
  lightSwitch->OnClick();
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  TapSpells(ball->password1);
  EXPECT_NEAR(Alpha(crystals[1]), 0.4F, 0.05F);
}

TEST_F(CeilingTest, LeavingDuringThePulsePutsTheCrystalOut) {
  LightOn();
  rig->GoTo("top");
  TapBulbs(kShape2);
  rig->GoTo("north");
  rig->dir->ChangeScene(ballView);
  t.Wait(0.7);
  TapSpells(ball->password2);
  t.Wait(0.3);
  rig->dir->ChangeScene(&rig->View("north"));
  // Longer than the whole 1.7 s pulse, so a pulse that ran on after leaving would have brought the
  // crystal back to 0.4 by now.
  t.Wait(2);
  EXPECT_EQ(Alpha(crystals[2]), 0.0F);
}

TEST_F(CeilingTest, TheBallGlowsWithTheLightAndStartsDarkAfterARestart) {
  GameObject* glass = ballObject->Child("ball");
  EXPECT_EQ(glass->Get<EnvItem>()->state, 0);
  LightOn();
  EXPECT_EQ(glass->Get<EnvItem>()->state, 1);
  EXPECT_EQ(t.store.GetInt("ball|crystalball|ball", -1), 1);
  EXPECT_EQ(Alpha(ring), 1.0F);
  Relaunch();
  // Relaunch renews only the fixture's own pointers; this local one still points into the scene
  // before the restart.
  glass = ballObject->Child("ball");
  EXPECT_TRUE(ball->lightComplete);
  EXPECT_EQ(glass->Get<EnvItem>()->state, 0);
  EXPECT_EQ(t.store.GetInt("ball|crystalball|ball", -1), 0);
  EXPECT_EQ(Alpha(ring), 0.0F);
}

}  // namespace
}  // namespace er
