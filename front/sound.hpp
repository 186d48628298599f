#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/media/log.hpp"
#include "engine/scene/world.hpp"

namespace er::front {

// The sound device on SDL2_mixer: the music channel is the mixer's music
// stream, the mix channel a reserved mixer channel, and effects take the
// other channels, so they overlap. A clip is decoded whole when it is first
// played and kept while it is in use: a clip that has not sounded for a few
// seconds of game time is let go (a whole game plays every clip once), and a
// piece of music is let go once another takes its place. Without a sound card
// (or with a clip that cannot be read) it stays quiet and the game goes on.
class MixerAudio final : public AudioDevice {
 public:
  MixerAudio(Assets assets, Log& log);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // False (reported on the log) when no sound device could be opened.
  bool Open();
  [[nodiscard]] bool IsOpen() const { return open_; }

  void Play(AudioChannel channel, const std::string& name, const std::string& clip, bool loop) override;
  void Stop(AudioChannel channel) override;
  void PlayOneShot(const std::string& name, const std::string& clip) override;
  void SetVolume(AudioChannel channel, float volume) override;
  [[nodiscard]] float Volume(AudioChannel channel) const override;
  // Lets go of the clips that have not sounded lately.
  void Update(double now) override;
  // Whether a clip or a piece of music was let go since the last call.
  bool TakeLetGo() { return std::exchange(letGo_, false); }

  // While the window is away (focus lost, app in the background) nothing sounds.
  void Pause(bool paused);

  // A video clip's soundtrack, decoded at the mixer's format, plays on a
  // channel of its own at the music's volume (it is the intro's music).
  void PlayClipSound(std::vector<std::int16_t> samples);
  void StopClipSound();
  // The mixer's rate and channel count, for decoding into them.
  [[nodiscard]] int Rate() const { return rate_; }
  [[nodiscard]] int Channels() const { return channels_; }
  // Clips held decoded, and pieces of music held open.
  [[nodiscard]] std::size_t HeldClips() const { return chunks_.size(); }
  [[nodiscard]] std::size_t HeldMusic() const { return music_.size(); }

 private:
  struct Held {
    Mix_Chunk* chunk = nullptr;
    double lastStarted = 0.0;  // frame clock, in seconds
  };
  Mix_Chunk* Chunk(const std::string& clip);
  Mix_Music* Music(const std::string& clip);
  [[nodiscard]] bool Sounding(const Mix_Chunk* chunk) const;
  void Failed(const std::string& clip, const char* what);

  Assets assets_;
  Log& log_;
  bool open_ = false;
  bool paused_ = false;
  float musicVolume_ = 1.0F;
  float mixVolume_ = 1.0F;
  float sfxVolume_ = 1.0F;
  double now_ = 0.0;
  bool letGo_ = false;
  std::map<std::string, Held, std::less<>> chunks_;
  std::map<std::string, Mix_Music*, std::less<>> music_;
  std::set<std::string, std::less<>> failed_;  // reported once each
  int rate_ = 44100;
  int channels_ = 2;
  std::vector<std::int16_t> clipSamples_;
  Mix_Chunk* clipChunk_ = nullptr;
};

}  // namespace er::front
