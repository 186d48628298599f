#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/scene/behaviour.hpp"

namespace er {

// One named sound of the service's lists.
struct Sound {
  std::string name;
  SoundClip clip;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("clip", clip);
  }
};

// Plays everything the game sounds: music, an ambient mix layer and
// debounced effects. One instance serves the whole run, across scene reloads.
class AudioManager final : public Behaviour {
  ER_BEHAVIOUR(AudioManager)

 public:
  std::vector<Sound> musicSounds;
  std::vector<Sound> mixMusicSounds;
  std::vector<Sound> sfxSounds;
  AudioChannel musicSource = AudioChannel::Music;
  AudioChannel mixMusicSource = AudioChannel::Mix;
  AudioChannel sfxSource = AudioChannel::Sfx;
  std::string currentMusic;
  std::string currentMixMusic;
  RoutineHandle sfxClock;

  ~AudioManager() override;
  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // The one instance of this session, or null before it exists.
  static AudioManager* Instance(World& world);

  bool Play(const std::vector<Sound>& list, AudioChannel source, const std::string& name, bool loop,
            const std::string& type);
  void PlayMusic(const std::string& name, bool loop = true);
  void PlayMixMusic(const std::string& name);
  void StopMixMusic();
  void PlaySfx(const std::string& name);

 private:
  Routine DebounceSfx(std::string name);
  std::set<std::string, std::less<>> missingClips_;
};

// Shorthands for callers that may run before the service exists (tests).
void PlaySfx(World& world, const std::string& name);
void PlayMusic(World& world, const std::string& name, bool loop = true);

}  // namespace er
