#pragma once

#include <string>
#include <vector>

namespace er {

enum class AudioChannel { Music, Mix, Sfx };

// What the game's audio service asks of a sound device. `name` is the game's
// sound name (for diagnostics and the dump); `clip` is a file under
// assets/sounds/.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Music and mix: makes `clip` the channel's clip and starts it from the beginning.
  virtual void Play(AudioChannel channel, const std::string& name, const std::string& clip, bool loop) = 0;
  virtual void Stop(AudioChannel channel) = 0;
  // Effects: one-shots that may overlap; nothing already sounding is cut off.
  virtual void PlayOneShot(const std::string& name, const std::string& clip) = 0;
  virtual void SetVolume(AudioChannel channel, float volume) = 0;
  [[nodiscard]] virtual float Volume(AudioChannel channel) const = 0;
  // Called once a frame with the frame clock, so devices can notice finished clips.
  virtual void Update(double /*now*/) {}
};

struct RecordedChannel {
  std::string name;
  std::string clip;
  bool playing = false;
  bool loop = false;
  float volume = 1.0F;
  double startedAt = 0.0;
};

struct RecordedEffect {
  std::string name;
  double time = 0.0;
};

// The headless device: records what would sound, for the state dump and tests.
class RecordingAudio : public AudioDevice {
 public:
  void Play(AudioChannel channel, const std::string& name, const std::string& clip, bool loop) override;
  void Stop(AudioChannel channel) override;
  void PlayOneShot(const std::string& name, const std::string& clip) override;
  void SetVolume(AudioChannel channel, float volume) override;
  [[nodiscard]] float Volume(AudioChannel channel) const override;
  void Update(double now) override { now_ = now; }

  [[nodiscard]] const RecordedChannel& Music() const { return music_; }
  [[nodiscard]] const RecordedChannel& Mix() const { return mix_; }
  [[nodiscard]] const std::vector<RecordedEffect>& Effects() const { return effects_; }
  [[nodiscard]] float SfxVolume() const { return sfxVolume_; }

 private:
  RecordedChannel& Channel(AudioChannel channel);
  RecordedChannel music_;
  RecordedChannel mix_;
  float sfxVolume_ = 1.0F;
  std::vector<RecordedEffect> effects_;
  double now_ = 0.0;
};

}  // namespace er
