#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/scene/world.hpp"
#include "front/mapping.hpp"
#include "front/pictures.hpp"
#include "front/text.hpp"
#include "front/video_decoder.hpp"

namespace er::front {

// Draws a world's current frame into an SDL renderer: the canvas fitted to
// the output with black bars, every active object in tree order (a parent
// before its children, later siblings on top) with its picture tinted by its
// colour, its text, and the playing video where its player lies. Each frame
// is planned before anything is rasterised: what lies under an opaque
// picture covering the whole canvas (the start screen) or under the playing
// video covering it (the intro) is neither rasterised nor drawn. The window
// and the screenshots share it.
class SceneRenderer {
 public:
  // `rasterFolder`: where rasterised pictures are kept between launches
  // (under the player's data folder); empty: nowhere.
  SceneRenderer(SDL_Renderer* renderer, const Assets& assets, const std::filesystem::path& font, Log& log,
                const std::filesystem::path& rasterFolder = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // `video` may be null (headless screenshots: nothing is decoded there).
  void Draw(const World& world, const FfmpegVideo* video);
  [[nodiscard]] const Letterbox& Box() const { return box_; }
  // Seconds until a picture or a label not drawn lately is let go, or negative.
  [[nodiscard]] double NextTrimIn() const {
    const double pictures = pictures_.NextTrimIn();
    const double texts = texts_.NextTrimIn();
    return pictures < 0.0 ? texts : texts < 0.0 ? pictures : std::min(pictures, texts);
  }
  // Gets the pictures of `object` and what lies in it ready to draw, on the
  // side, as it would be drawn in this window once switched on (itself
  // whether switched on yet or not, each child as it is now).
  void Prepare(const GameObject& object);
  // Whether the last frame drew anything at all (a picture, a text, the video).
  [[nodiscard]] bool DrewSomething() const { return drewSomething_; }

 private:
  struct Item {
    const GameObject* object;
    PixelRect rect;
    PixelRect clip;
    SDL_RendererFlip flip;
    bool video;  // the player of the clip that is playing
  };
  void Collect(const GameObject& object, const PixelRect& clip);
  void CollectPictures(const GameObject& object, std::vector<PictureCache::Wanted>& into) const;
  [[nodiscard]] bool Hides(const Item& item);
  bool DrawImage(const GameObject& object, const PixelRect& rect, SDL_RendererFlip flip);
  bool DrawText(const GameObject& object, const PixelRect& rect);
  bool DrawVideo(const PixelRect& rect);
  void SetClip(const PixelRect& clip);

  SDL_Renderer* renderer_;
  PictureCache pictures_;
  TextCache texts_;
  Letterbox box_;
  const FfmpegVideo* video_ = nullptr;
  std::vector<Item> items_;
  SDL_Texture* videoTexture_ = nullptr;
  int videoWidth_ = 0;
  int videoHeight_ = 0;
  std::uint64_t videoSerial_ = 0;
  bool drewSomething_ = false;
};

}  // namespace er::front
