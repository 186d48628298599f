#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/media/log.hpp"
#include "engine/scene/world.hpp"

namespace er::front {

// The font for text labels: `chosen` when given, else the DejaVu Sans among
// the assets (fonts/). Empty with `error` set when there is none.
std::filesystem::path FindFont(const std::optional<std::filesystem::path>& chosen, const Assets& assets,
                               std::string& error);

// Text labels as white textures (tinted when drawn), one per text, pixel size
// and wrapping width, kept while they are drawn.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::filesystem::path font, Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Label {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  // `text` centred line by line, its lines broken at "\n" and wrapped to
  // `wrapWidth` pixels; an empty label when it cannot be drawn.
  Label Get(const std::string& text, int pixelSize, int wrapWidth);
  // After each drawn frame: lets go of labels not drawn for a few seconds.
  // Returns how many it let go.
  std::size_t EndFrame();
  // Seconds until a label not drawn in the last frame is let go, or negative.
  [[nodiscard]] double NextTrimIn() const;

 private:
  TTF_Font* Font(int pixelSize);
  struct Entry {
    Label label;
    double lastUsed = 0.0;  // wall time, in seconds
    std::uint64_t lastFrame = 0;
  };

  SDL_Renderer* renderer_;
  std::filesystem::path file_;
  Log& log_;
  bool broken_ = false;
  std::uint64_t frame_ = 0;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, Entry> labels_;
};

}  // namespace er::front
