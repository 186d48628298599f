/*
 * Keeps one sound service per World and plays clips by name. The first AudioManager to awake
 * registers itself and survives scene loads; a later one destroys its own object. The free
 * functions look up that instance and do nothing when there is none. Music starts at once and is
 * remembered by name, while effects wait briefly in a routine that a newer effect replaces.
 */
#include "game/room/audio_manager.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"

namespace er {

ER_REGISTER(AudioManager) {}

namespace {
struct AudioService {
  AudioManager* instance = nullptr;
};
}  // namespace

AudioManager* AudioManager::Instance(World& world) {
  return world.Service<AudioService>().instance;
}

AudioManager::~AudioManager() {
  auto& service = gameObject().world().Service<AudioService>();
  // A duplicate from a reloaded scene is destroyed too; without this test it would clear the
  // pointer to the surviving service.
  if (service.instance == this) {
    service.instance = nullptr;
  }
}

void AudioManager::Fields(FieldVisitor& v) {
  v("musicSounds", musicSounds);
  v("mixMusicSounds", mixMusicSounds);
  v("sfxSounds", sfxSounds);
  v("musicSource", musicSource);
  v("mixMusicSource", mixMusicSource);
  v("sfxSource", sfxSource);
  v("currentMusic", currentMusic);
  v("currentMixMusic", currentMixMusic);
  v("sfxClock", sfxClock);
}

void AudioManager::Awake() {
  auto& service = world().Service<AudioService>();
  if (service.instance != nullptr) {
    // The scene was reloaded: the first service goes on with its channels.
    gameObject().Destroy();
    return;
  }
  service.instance = this;
  gameObject().SurviveSceneLoads();
  // A clip whose file is missing is treated like an unknown name when asked.
  for (const auto* list : {&musicSounds, &mixMusicSounds, &sfxSounds}) {
    for (const Sound& s : *list) {
      std::error_code ec;
      // With an error_code the lookup does not throw on a file system error but returns false, so
      // that clip counts as missing.
      if (!std::filesystem::is_regular_file(world().assets().Sound(s.clip.file), ec)) {
        missingClips_.insert(s.clip.file);
      }
    }
  }
}

bool AudioManager::Play(const std::vector<Sound>& list, AudioChannel source, const std::string& name, bool loop,
                        const std::string& type) {
  const Sound* found = nullptr;
  for (const Sound& s : list) {
    if (s.name == name) {
      found = &s;
      break;
    }
  }
  if (found == nullptr || missingClips_.contains(found->clip.file)) {
    world().log().Error("sound not found " + name);
    return false;
  }
  if (type == "sfx") {
    world().audio().PlayOneShot(name, found->clip.file);
  } else {
    world().audio().Play(source, name, found->clip.file, loop);
  }
  return true;
}

void AudioManager::PlayMusic(const std::string& name, bool loop) {
  if (name == currentMusic) {
    return;
  }
  // The name is kept only on success, so a failed request can be tried again and does not hide
  // what was playing.
  if (Play(musicSounds, musicSource, name, loop, "")) {
    currentMusic = name;
  }
}

void AudioManager::PlayMixMusic(const std::string& name) {
  if (name == currentMixMusic) {
    return;
  }
  if (Play(mixMusicSounds, mixMusicSource, name, true, "")) {
    currentMixMusic = name;
  }
}

void AudioManager::StopMixMusic() {
  currentMixMusic.clear();
  world().audio().Stop(mixMusicSource);
}

// Of two effects asked for 0.03 s apart only the second is heard, 0.05 s after its own request.
void AudioManager::PlaySfx(const std::string& name) {
  StopRoutine(sfxClock);
  sfxClock = StartRoutine(DebounceSfx(name));
}

// The name is taken by value because the routine uses it after the wait, when the caller's string
// may be gone.
Routine AudioManager::DebounceSfx(std::string name) {
  co_await Wait(0.05);
  sfxClock = {};
  Play(sfxSounds, sfxSource, name, false, "sfx");
}

void PlaySfx(World& world, const std::string& name) {
  if (AudioManager* audio = AudioManager::Instance(world)) {
    audio->PlaySfx(name);
  }
}

void PlayMusic(World& world, const std::string& name, bool loop) {
  if (AudioManager* audio = AudioManager::Instance(world)) {
    audio->PlayMusic(name, loop);
  }
}

}  // namespace er
