/*
 * Notes requested sounds instead of making them: music and mix each hold one state that the next
 * Play overwrites, while effects pile up in a list. Start times are taken from the latest Update.
 */
#include "engine/media/audio.hpp"

namespace er {

RecordedChannel& RecordingAudio::Channel(AudioChannel channel) {
  // Anything but Mix maps to music, so callers must deal with Sfx first.
  return channel == AudioChannel::Mix ? mix_ : music_;
}

void RecordingAudio::Play(AudioChannel channel, const std::string& name, const std::string& clip, bool loop) {
  if (channel == AudioChannel::Sfx) {
    PlayOneShot(name, clip);
    return;
  }
  RecordedChannel& c = Channel(channel);
  c.name = name;
  c.clip = clip;
  c.loop = loop;
  c.playing = true;
  c.startedAt = now_;
}

void RecordingAudio::Stop(AudioChannel channel) {
  // Effects have no playing state to clear; a stopped channel keeps its clip and volume.
  if (channel != AudioChannel::Sfx) {
    Channel(channel).playing = false;
  }
}

void RecordingAudio::PlayOneShot(const std::string& name, const std::string& /*clip*/) {
  effects_.push_back({name, now_});
}

void RecordingAudio::SetVolume(AudioChannel channel, float volume) {
  if (channel == AudioChannel::Sfx) {
    sfxVolume_ = volume;
  } else {
    Channel(channel).volume = volume;
  }
}

float RecordingAudio::Volume(AudioChannel channel) const {
  switch (channel) {
    case AudioChannel::Music: return music_.volume;
    case AudioChannel::Mix: return mix_.volume;
    case AudioChannel::Sfx: return sfxVolume_;
  }
  return 1.0F;
}

}  // namespace er
