#include "game/room/audio_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/room_rig.hpp"

namespace er {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WakeAll(t);
    t.Frames(1);
  }
  [[nodiscard]] std::vector<std::pair<std::string, double>> Effects() const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : t.audio.Effects()) {
      out.emplace_back(e.name, e.time);
    }
    return out;
  }
  [[nodiscard]] bool LoggedError(const std::string& text) const {
    for (const auto& line : t.log.Lines()) {
      if (line.level == LogLevel::Error && line.text == text) {
        return true;
      }
    }
    return false;
  }

  test::TestWorld t;
  AudioManager& audio = test::AddAudio(t);
};

TEST_F(AudioManagerTest, OfTwoEffectsRequested20MsApartOnlyTheLastSounds50MsAfterItsRequest) {
  audio.PlaySfx("zoom");
  t.Advance(0.02);
  audio.PlaySfx("pick");
  const double asked = t->Time();
  t.Wait(0.2);
  ASSERT_EQ(Effects().size(), 1U);
  EXPECT_EQ(Effects()[0].first, "pick");
  EXPECT_NEAR(Effects()[0].second, asked + 0.05, 1e-6);
}

TEST_F(AudioManagerTest, EffectsRequestedEvery40MsSoundOnlyOnceTheRequestsStop) {
  for (const char* name : {"zoom", "pick", "bling", "drawer", "tap_object"}) {
    if (std::string(name) != "zoom") {
      t.Advance(0.04);
      EXPECT_TRUE(t.audio.Effects().empty()) << name;
    }
    audio.PlaySfx(name);
  }
  const double last = t->Time();
  t.Advance(0.049);
  EXPECT_TRUE(t.audio.Effects().empty());
  t.Advance(0.001);
  t.Wait(0.2);
  ASSERT_EQ(Effects().size(), 1U);
  EXPECT_EQ(Effects()[0].first, "tap_object");
  EXPECT_NEAR(Effects()[0].second, last + 0.05, 1e-6);
  EXPECT_FALSE(audio.sfxClock);
}

TEST_F(AudioManagerTest, ASoundingEffectIsNeverCutOffByALaterOne) {
  audio.PlaySfx("zoom");
  t.Wait(0.05);
  audio.PlaySfx("pick");
  t.Wait(0.05);
  ASSERT_EQ(Effects().size(), 2U);
  EXPECT_EQ(Effects()[0].first, "zoom");
  EXPECT_EQ(Effects()[1].first, "pick");
}

TEST_F(AudioManagerTest, PlayMusicWithTheCurrentNameDoesNotRestartItWhateverTheLooping) {
  audio.PlayMusic("room");
  const double started = t.audio.Music().startedAt;
  t.Wait(1.0);
  audio.PlayMusic("room", false);
  EXPECT_EQ(t.audio.Music().startedAt, started);
  EXPECT_TRUE(t.audio.Music().loop);
  audio.PlayMusic("end", false);
  EXPECT_EQ(t.audio.Music().name, "end");
  EXPECT_FALSE(t.audio.Music().loop);
  EXPECT_EQ(audio.currentMusic, "end");
}

TEST_F(AudioManagerTest, StopMixMusicThenPlayMixMusicWithTheSameNameRestartsIt) {
  audio.PlayMixMusic("candle");
  const double started = t.audio.Mix().startedAt;
  EXPECT_TRUE(t.audio.Mix().loop);
  t.Wait(0.5);
  audio.PlayMixMusic("candle");
  EXPECT_EQ(t.audio.Mix().startedAt, started);
  audio.StopMixMusic();
  EXPECT_FALSE(t.audio.Mix().playing);
  EXPECT_EQ(audio.currentMixMusic, "");
  t.Wait(0.5);
  audio.PlayMixMusic("candle");
  EXPECT_TRUE(t.audio.Mix().playing);
  EXPECT_TRUE(t.audio.Mix().loop);
  EXPECT_GT(t.audio.Mix().startedAt, started);
  EXPECT_EQ(audio.currentMixMusic, "candle");
  EXPECT_EQ(t.audio.Music().name, "");  // the music channel is left alone
}

TEST_F(AudioManagerTest, AnUnknownNameLogsSoundNotFoundAndChangesNothing) {
  audio.PlayMusic("room");
  audio.PlayMixMusic("fire");
  const RecordedChannel music = t.audio.Music();
  const RecordedChannel mix = t.audio.Mix();
  struct Case {
    const char* what;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"music", [&] { audio.PlayMusic("Room"); }},  // names are case-sensitive
      {"mix", [&] { audio.PlayMixMusic("room"); }},
      {"sfx", [&] { audio.PlaySfx("room"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.ask();
    t.Wait(0.1);
  }
  EXPECT_TRUE(LoggedError("sound not found Room"));
  EXPECT_TRUE(LoggedError("sound not found room"));
  EXPECT_EQ(t.log.Lines().size(), 3U);
  EXPECT_EQ(audio.currentMusic, "room");
  EXPECT_EQ(audio.currentMixMusic, "fire");
  EXPECT_EQ(t.audio.Music().name, music.name);
  EXPECT_EQ(t.audio.Music().startedAt, music.startedAt);
  EXPECT_TRUE(t.audio.Music().playing);
  EXPECT_EQ(t.audio.Mix().name, mix.name);
  EXPECT_EQ(t.audio.Mix().startedAt, mix.startedAt);
  EXPECT_TRUE(t.audio.Effects().empty());
}

TEST_F(AudioManagerTest, AnUnknownEffectStillCancelsTheOneThatIsWaiting) {
  audio.PlaySfx("zoom");
  t.Frames(1);
  audio.PlaySfx("nothing");
  t.Wait(0.2);
  EXPECT_TRUE(t.audio.Effects().empty());
  EXPECT_TRUE(LoggedError("sound not found nothing"));
}

TEST_F(AudioManagerTest, PlayLooksUpItsListAndPlaysAnEffectAsAOneShot) {
  audio.PlayMusic("room");
  EXPECT_TRUE(audio.Play(audio.sfxSounds, AudioChannel::Sfx, "zoom", false, "sfx"));
  EXPECT_EQ(t.audio.Music().name, "room");
  EXPECT_TRUE(t.audio.Music().playing);
  ASSERT_EQ(Effects().size(), 1U);
  EXPECT_TRUE(audio.Play(audio.musicSounds, AudioChannel::Music, "end", false, ""));
  EXPECT_EQ(t.audio.Music().name, "end");
  EXPECT_EQ(t.audio.Music().clip, "end.ogg");
  EXPECT_FALSE(t.audio.Music().loop);
  EXPECT_FALSE(audio.Play(audio.musicSounds, AudioChannel::Music, "zoom", true, ""));
  EXPECT_EQ(t.audio.Music().name, "end");
}

TEST(AudioManagerReloadTest, ASecondServiceRemovesItselfOnASceneReloadAndTheFirstGoesOn) {
  test::TestWorld t;
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(1);
  AudioManager* first = AudioManager::Instance(t.world());
  ASSERT_NE(first, nullptr);
  first->PlayMusic("room");
  first->PlayMixMusic("fire");
  const double started = t.audio.Music().startedAt;
  first->PlaySfx("bling");
  const double asked = t->Time();

  t->RequestSceneLoad("mainScene");
  t.Frames(3);
  EXPECT_EQ(AudioManager::Instance(t.world()), first);
  int services = 0;
  for (const auto& root : t->Roots()) {
    services += root->Get<AudioManager>() != nullptr ? 1 : 0;
  }
  EXPECT_EQ(services, 1);
  EXPECT_NE(t->FindByPath("Canvas"), nullptr);
  EXPECT_EQ(t.audio.Music().name, "room");
  EXPECT_EQ(t.audio.Music().startedAt, started);
  EXPECT_TRUE(t.audio.Music().playing);
  EXPECT_EQ(first->currentMusic, "room");
  EXPECT_EQ(first->currentMixMusic, "fire");
  ASSERT_TRUE(t.Sounded("bling"));  // the waiting effect belonged to the first service
  EXPECT_NEAR(t.audio.Effects().back().time, asked + 0.05, 1e-6);
}

TEST(AudioManagerReloadTest, CallersBeforeTheServiceExistsAreIgnored) {
  test::TestWorld t;
  EXPECT_EQ(AudioManager::Instance(t.world()), nullptr);
  PlaySfx(t.world(), "zoom");
  PlayMusic(t.world(), "room");
  t.Wait(0.1);
  EXPECT_TRUE(t.audio.Effects().empty());
  EXPECT_EQ(t.audio.Music().name, "");
}

}  // namespace
}  // namespace er
