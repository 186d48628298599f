#pragma once

#include <string>
#include <vector>

#include "game/room/image_animation.hpp"
#include "tests/support/room_rig.hpp"

namespace er::test {

// Frames for an item built in code: `counts[s]` pictures for state s, named
// "NAME_sS_K.svg", so a test can tell from the picture which state was drawn.
inline EnvItemImage& AddFrames(TestWorld& t, GameObject& item, const std::vector<int>& counts) {
  auto& frames = t.Add<EnvItemImage>(item);
  int last = -1;
  for (std::size_t s = 0; s < counts.size(); ++s) {
    for (int k = 0; k < counts[s]; ++k) {
      frames.ImageList.push_back({item.name + "_s" + std::to_string(s) + "_" + std::to_string(k) + ".svg"});
    }
    last += counts[s];
    frames.ImageIndexList.push_back(last);
  }
  return frames;
}

// The picture that the last frame of state `s` shows, as AddFrames names it.
inline std::string LastFrame(const GameObject& item, int s, int count) {
  return item.name + "_s" + std::to_string(s) + "_" + std::to_string(count - 1) + ".svg";
}

inline void AddSounds(AudioManager& audio, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    audio.sfxSounds.push_back({n, {std::string(n) + ".ogg"}});
  }
}

}  // namespace er::test
