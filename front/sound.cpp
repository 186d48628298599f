/*
 * Plays music, an ambient loop, overlapping effects and a video's soundtrack through SDL_mixer.
 * Nothing is loaded or started until Open has succeeded; before that, volumes are only remembered.
 * Play and PlayOneShot fetch a clip by name from two caches, chunks_ and music_, which load on
 * first use, while failed_ keeps a clip that would not load from being tried again. Update
 * supplies the clock that stamps each chunk and frees those long unused, so it has to be called
 * regularly.
 */
#include "front/sound.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace er::front {

namespace {

// Channel 0 carries the ambient loop, channel 1 a video's soundtrack; effects
// take any of the others.
constexpr int kMixChannel = 0;
constexpr int kClipChannel = 1;
// Also the number of channels reserved in Open: with 0 and 1 set aside, a request for any free
// channel can only land on 2 to 15, so up to 14 effects overlap.
constexpr int kFirstEffectChannel = 2;
constexpr int kChannels = 16;
// A clip that has not sounded for this long is decoded again when it is next
// played: a few milliseconds then, against its whole length in memory meanwhile.
constexpr double kKeepSeconds = 10.0;

// Out-of-range volumes are clamped before scaling: with the mixer's maximum of 128, 0.5 gives 64
// and 1.7 gives 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudio::MixerAudio(Assets assets, Log& log) : assets_(std::move(assets)), log_(log) {}

// Sound is halted before its data is freed, and the data is freed before the device closes. A
// mixer that was never opened holds no chunks or music, since loading is refused until then.
MixerAudio::~MixerAudio() {
  if (!open_) {
    return;
  }
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  if (clipChunk_ != nullptr) {
    Mix_FreeChunk(clipChunk_);
  }
  for (auto& [clip, held] : chunks_) {
    Mix_FreeChunk(held.chunk);
  }
  for (auto& [clip, music] : music_) {
    Mix_FreeMusic(music);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

bool MixerAudio::Open() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Error(std::string("no sound: the audio system could not start (") + SDL_GetError() + ")");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_.Error(std::string("no sound: no sound device could be opened (") + Mix_GetError() + ")");
    Mix_Quit();
    return false;
  }
  open_ = true;
  Uint16 format = 0;
  // The device may run at another rate or channel count than was asked for, so the real values are
  // read back; soundtracks must be decoded to these.
  Mix_QuerySpec(&rate_, &format, &channels_);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kFirstEffectChannel);
  // Volumes set before the device was open have only been stored; they reach the mixer here.
  SetVolume(AudioChannel::Music, musicVolume_);
  SetVolume(AudioChannel::Mix, mixVolume_);
  SetVolume(AudioChannel::Sfx, sfxVolume_);
  return true;
}

void MixerAudio::Failed(const std::string& clip, const char* what) {
  // The insertion succeeds only the first time, so a clip asked for again and again is logged
  // once.
  if (failed_.insert(clip).second) {
    log_.Error("sound clip " + assets_.Sound(clip).string() + " could not be played (" + what + ")");
  }
}

// The cache owns the chunk returned. A request counts as a start and renews the clip's time,
// whether it was already held or is loaded now.
Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) {
    it->second.lastStarted = now_;
    return it->second.chunk;
  }
  if (failed_.contains(clip)) {
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(assets_.Sound(clip).string().c_str());
  if (chunk == nullptr) {
    Failed(clip, Mix_GetError());
    return nullptr;
  }
  chunks_.emplace(clip, Held{chunk, now_});
  return chunk;
}

Mix_Music* MixerAudio::Music(const std::string& clip) {
  if (auto it = music_.find(clip); it != music_.end()) {
    return it->second;
  }
  if (failed_.contains(clip)) {
    return nullptr;
  }
  Mix_Music* music = Mix_LoadMUS(assets_.Sound(clip).string().c_str());
  if (music == nullptr) {
    Failed(clip, Mix_GetError());
    return nullptr;
  }
  music_.emplace(clip, music);
  return music;
}

bool MixerAudio::Sounding(const Mix_Chunk* chunk) const {
  // A paused channel counts as playing: it goes on when the window comes back.
  for (int c = 0; c < kChannels; ++c) {
    // Mix_GetChunk still names the last chunk after its channel has stopped, so the channel must
    // be playing as well.
    if (Mix_Playing(c) != 0 && Mix_GetChunk(c) == chunk) {
      return true;
    }
  }
  return false;
}

// Age counts from the last start, not from the end of the sound. A 12-second clip started at 5 is
// past its 10 seconds at 16 but still sounding, so it stays until the first update after it ends.
void MixerAudio::Update(double now) {
  now_ = now;
  std::erase_if(chunks_, [this, now](auto& item) {
    if (now - item.second.lastStarted <= kKeepSeconds || Sounding(item.second.chunk)) {
      return false;
    }
    Mix_FreeChunk(item.second.chunk);
    letGo_ = true;
    return true;
  });
}

void MixerAudio::Play(AudioChannel channel, const std::string& name, const std::string& clip, bool loop) {
  if (channel == AudioChannel::Sfx) {
    PlayOneShot(name, clip);
    return;
  }
  if (!open_) {
    return;
  }
  if (channel == AudioChannel::Music) {
    // Fetched before any other piece is let go: if it cannot be loaded, the music now playing goes
    // on.
    Mix_Music* music = Music(clip);
    if (music == nullptr) {
      return;
    }
    // 1 plays the piece once; -1 repeats it for ever.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
      Failed(clip, Mix_GetError());
    } else if (paused_) {
      Mix_PauseMusic();  // it goes on from here when the window comes back
    }
    // Only one piece plays at a time; the one it replaced is opened again if it comes back.
    std::erase_if(music_, [this, music](auto& item) {
      if (item.second == music) {
        return false;
      }
      Mix_FreeMusic(item.second);
      letGo_ = true;
      return true;
    });
    return;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) {
    return;
  }
  // For a channel the count is of extra repeats, so 0 plays once, where music needs 1.
  if (Mix_PlayChannel(kMixChannel, chunk, loop ? -1 : 0) < 0) {
    Failed(clip, Mix_GetError());
  } else if (paused_) {
    // The earlier pause reached only channels playing at that moment, so one started since is
    // paused by itself.
    Mix_Pause(kMixChannel);
  }
}

void MixerAudio::Stop(AudioChannel channel) {
  if (!open_) {
    return;
  }
  switch (channel) {
    case AudioChannel::Music: Mix_HaltMusic(); break;
    case AudioChannel::Mix: Mix_HaltChannel(kMixChannel); break;
    case AudioChannel::Sfx:
      for (int c = kFirstEffectChannel; c < kChannels; ++c) {
        Mix_HaltChannel(c);
      }
      break;
  }
}

void MixerAudio::PlayOneShot(const std::string& /*name*/, const std::string& clip) {
  // An effect asked for while the window is away would only sound late.
  if (!open_ || paused_) {
    return;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) {
    return;
  }
  // With every effect channel busy the newest effect is dropped: nothing sounding is cut off.
  Mix_PlayChannel(-1, chunk, 0);
}

// The value is stored as given and clamped only on its way to the mixer, so Volume returns exactly
// what was set. Music also governs the soundtrack's channel.
void MixerAudio::SetVolume(AudioChannel channel, float volume) {
  switch (channel) {
    case AudioChannel::Music: musicVolume_ = volume; break;
    case AudioChannel::Mix: mixVolume_ = volume; break;
    case AudioChannel::Sfx: sfxVolume_ = volume; break;
  }
  if (!open_) {
    return;
  }
  switch (channel) {
    case AudioChannel::Music:
      Mix_VolumeMusic(MixerVolume(volume));
      Mix_Volume(kClipChannel, MixerVolume(volume));
      break;
    case AudioChannel::Mix: Mix_Volume(kMixChannel, MixerVolume(volume)); break;
    case AudioChannel::Sfx:
      for (int c = kFirstEffectChannel; c < kChannels; ++c) {
        Mix_Volume(c, MixerVolume(volume));
      }
      break;
  }
}

float MixerAudio::Volume(AudioChannel channel) const {
  switch (channel) {
    case AudioChannel::Music: return musicVolume_;
    case AudioChannel::Mix: return mixVolume_;
    case AudioChannel::Sfx: return sfxVolume_;
  }
  return 1.0F;
}

void MixerAudio::Pause(bool paused) {
  if (!open_ || paused == paused_) {
    return;
  }
  paused_ = paused;
  if (paused) {
    Mix_PauseMusic();
    Mix_Pause(-1);
  } else {
    Mix_ResumeMusic();
    Mix_Resume(-1);
  }
}

// Takes over interleaved samples already in the mixer's format, as no conversion is done here. The
// previous soundtrack is stopped first, even when the new one is empty.
void MixerAudio::PlayClipSound(std::vector<std::int16_t> samples) {
  StopClipSound();
  if (!open_ || samples.empty()) {
    return;
  }
  clipSamples_ = std::move(samples);
  // The chunk points into clipSamples_ without copying, so that vector must stay untouched while
  // the chunk exists. The length is in bytes: 88200 samples make 176400.
  clipChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clipSamples_.data()),
                                 static_cast<Uint32>(clipSamples_.size() * sizeof(std::int16_t)));
  if (clipChunk_ == nullptr || Mix_PlayChannel(kClipChannel, clipChunk_, 0) < 0) {
    log_.Error(std::string("a video's sound could not be played (") + Mix_GetError() + ")");
    return;
  }
  if (paused_) {
    Mix_Pause(kClipChannel);
  }
}

// The order matters: the channel stops reading, the chunk goes, and only then the samples it
// points to. Calling this with nothing playing does no harm.
void MixerAudio::StopClipSound() {
  if (open_) {
    Mix_HaltChannel(kClipChannel);
  }
  if (clipChunk_ != nullptr) {
    Mix_FreeChunk(clipChunk_);
    clipChunk_ = nullptr;
  }
  clipSamples_.clear();
  clipSamples_.shrink_to_fit();
}

}  // namespace er::front
