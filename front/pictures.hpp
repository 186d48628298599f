#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/media/log.hpp"
#include "engine/scene/world.hpp"

namespace er::front {

// SVG pictures as textures. A picture is rasterised at the size it is drawn
// at, rounded up to a step of about a fifth, and kept; it is drawn anew only
// when its size on screen changes by more than a step (a zoom, a resized
// window). A picture that cannot be read is reported once, naming the file,
// and then draws nothing.
class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, Assets assets, Log& log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture for drawing at `width` x `height` pixels, or null.
  SDL_Texture* Get(const std::string& picture, float width, float height);
  // Whether the picture at that size hides everything under it (no pixel of it
  // is see-through). Rasterises it if need be.
  bool Opaque(const std::string& picture, float width, float height);
  // Called after each drawn frame: lets go of textures not drawn for a while.
  void EndFrame();
  [[nodiscard]] std::size_t Count() const { return textures_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    std::uint64_t lastUsed = 0;
  };
  Entry* Find(const std::string& picture, float width, float height);
  bool Rasterise(const std::string& picture, int width, int height, Entry& into);

  SDL_Renderer* renderer_;
  Assets assets_;
  Log& log_;
  int maxSide_ = 4096;
  std::uint64_t frame_ = 0;
  std::map<std::pair<std::string, int>, Entry> textures_;  // by picture and size step
  std::set<std::string, std::less<>> broken_;
};

}  // namespace er::front
