// The sound device holds a decoded clip only while it is in use: a whole game
// plays every clip once, and resting afterwards holds what a fresh launch does.
// Runs on SDL's disk audio driver writing to nowhere, which mixes as fast as
// it can, so a short clip ends within moments.
#include "front/sound.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace er {
namespace {

using front::MixerAudio;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_TRUE(audio.Open()) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  void TearDown() override {
    // The device closes before the audio system does; the next test opens both anew.
    device.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Steps the frame clock at `now` until `held` clips are held, for at most a
  // few seconds of real time (the mixer thread has to play what was asked).
  std::size_t HeldBy(double now, std::size_t held) {
    audio.Update(now);
    for (int i = 0; i < 500 && audio.HeldClips() > held; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      audio.Update(now);
    }
    return audio.HeldClips();
  }

  Log log;
  std::unique_ptr<MixerAudio> device = std::make_unique<MixerAudio>(Assets{ER_SOURCE_DIR "/assets"}, log);
  MixerAudio& audio = *device;
};

TEST_F(SoundTest, AnEffectIsKeptForAWhileAfterItSoundedThenLetGo) {
  audio.Update(1.0);
  audio.PlayOneShot("tap", "tap_object.ogg");
  audio.PlayOneShot("pick", "pick.ogg");
  EXPECT_EQ(audio.HeldClips(), 2U);
  // Played again soon: the same decoded clip serves.
  audio.Update(4.0);
  audio.PlayOneShot("tap", "tap_object.ogg");
  EXPECT_EQ(audio.HeldClips(), 2U);
  audio.Update(8.0);
  EXPECT_EQ(audio.HeldClips(), 2U);
  // The first played last at 1 s, the second at 4 s.
  EXPECT_EQ(HeldBy(12.0, 1), 1U);
  EXPECT_EQ(HeldBy(30.0, 0), 0U);
}

TEST_F(SoundTest, ALoopIsHeldWhileItSoundsHoweverLongAgoItStarted) {
  audio.Update(0.0);
  audio.Play(AudioChannel::Mix, "fire", "fire.ogg", true);
  for (double now : {20.0, 60.0, 600.0}) {
    audio.Update(now);
    EXPECT_EQ(audio.HeldClips(), 1U) << now;
  }
  // Another loop in its place: the first, started long ago, goes at once.
  audio.Play(AudioChannel::Mix, "candle", "candle.ogg", true);
  audio.Update(605.0);
  EXPECT_EQ(audio.HeldClips(), 1U);
  // Back to the first: the second, started lately, has its while yet.
  audio.Play(AudioChannel::Mix, "fire", "fire.ogg", true);
  audio.Update(606.0);
  EXPECT_EQ(audio.HeldClips(), 2U);
  audio.Update(616.0);
  EXPECT_EQ(audio.HeldClips(), 1U);
  audio.Stop(AudioChannel::Mix);
  EXPECT_EQ(HeldBy(700.0, 0), 0U);
}

TEST_F(SoundTest, OnlyThePlayingPieceOfMusicIsHeldOpen) {
  for (const char* piece : {"home.ogg", "room.ogg", "end.ogg", "home.ogg", "home.ogg"}) {
    audio.Play(AudioChannel::Music, "music", piece, true);
    EXPECT_EQ(audio.HeldMusic(), 1U) << piece;
  }
}

TEST_F(SoundTest, AClipThatCannotBeReadIsReportedOnceAndHoldsNothing) {
  for (int i = 0; i < 3; ++i) {
    audio.PlayOneShot("nothing", "no-such-clip.ogg");
    audio.Update(100.0 * i);
  }
  EXPECT_EQ(audio.HeldClips(), 0U);
  EXPECT_EQ(log.Lines().size(), 1U);
}

}  // namespace
}  // namespace er
