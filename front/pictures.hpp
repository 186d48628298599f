#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/media/log.hpp"
#include "engine/scene/world.hpp"
#include "front/picture_disk.hpp"

namespace er::front {

// SVG pictures as textures. A picture is rasterised when it is first drawn,
// at the size it is drawn at, and kept; it is drawn anew only when its size on
// screen changes by more than a step of about a fifth (a zoom, a resized
// window). With a folder on disk, rasterised pixels are kept there too, so a
// later launch reads them back instead, and a large picture is first looked
// at at its own size (once per picture ever): one that is a single colour (an
// overlay, a backdrop) becomes a texture of one pixel. A picture that cannot
// be read is reported once, naming the file, and then draws nothing. Pictures
// about to be drawn can be rasterised ahead, on a thread of their own, into
// the folder on disk.
class PictureCache {
 public:
  // `disk`: where rasterised pictures are kept between launches; empty: nowhere.
  PictureCache(SDL_Renderer* renderer, Assets assets, Log& log, const std::filesystem::path& disk = {});
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture for drawing at `width` x `height` pixels, or null.
  SDL_Texture* Get(const std::string& picture, float width, float height);
  // Whether no pixel of the picture, at its own size (its viewBox), is
  // see-through, so that covering the canvas it hides all under it. Decided
  // once per picture content and kept on disk; when the picture is about to
  // be drawn at that very size, the one rasterising serves both.
  bool Opaque(const std::string& picture, float width, float height);
  // Rasterises into the folder on disk, on a thread of its own, what drawing
  // these pictures at these sizes would rasterise, so that drawing them later
  // only reads them back. Drawing one of them meanwhile waits for the thread.
  // Without a folder on disk it does nothing.
  struct Wanted {
    std::string picture;
    float width = 0.0F;
    float height = 0.0F;
  };
  void Prepare(const std::vector<Wanted>& pictures);
  // Called after each drawn frame: lets go of textures not drawn for a few
  // seconds of wall time.
  void EndFrame();
  // Seconds from now until a texture not drawn in the last frame is let go
  // (the window wakes for it); negative when no such texture is held.
  [[nodiscard]] double NextTrimIn() const;
  [[nodiscard]] std::size_t Count() const { return textures_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    double lastUsed = 0.0;  // wall time, in seconds
    std::uint64_t lastFrame = 0;
  };
  using Key = std::pair<std::string, int>;  // picture and size step
  using Look = PictureDiskCache::Look;
  // The SVG's text, checked; empty (and reported once) when it is damaged.
  std::optional<std::string> Read(const std::string& picture);
  // How the picture looks at its own size: remembered, kept on disk, or
  // found by rasterising it at that size, which then also serves as the
  // texture for `key` when the picture is drawn at that very size.
  const Look* LookOf(const std::string& picture, const std::string& text, std::uint64_t content, const Key& key,
                     std::pair<int, int> drawn);
  SDL_Texture* Keep(const Key& key, SDL_Surface* surface, const std::string& picture);
  bool Broken(const std::string& picture, const std::string& why);
  [[nodiscard]] std::pair<int, int> PixelSize(float width, float height) const;
  static Key KeyFor(const std::string& picture, float width, float height);
  // Waits for the thread getting pictures ready, when `picture` is one of them.
  void AwaitPrepared(const std::string& picture);

  SDL_Renderer* renderer_;
  Assets assets_;
  Log& log_;
  PictureDiskCache disk_;
  int maxSide_ = 4096;
  std::uint64_t frame_ = 0;
  std::map<Key, Entry> textures_;
  std::map<std::string, Look, std::less<>> looks_;  // by picture, once known
  std::set<std::string, std::less<>> broken_;
  std::thread preparing_;
  std::set<std::string, std::less<>> prepared_;  // the pictures it works on
};

}  // namespace er::front
