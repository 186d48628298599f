#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/scene/world.hpp"
#include "front/frame_plan.hpp"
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
// video covering it (the intro) is neither rasterised nor drawn. What each
// frame drew where is kept: a frame that looks like the last one draws
// nothing, and on a target that keeps its pixels (SDL's software renderer)
// only the part that changed is drawn again. The window and the screenshots
// share it.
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
  // Returns whether anything was drawn, that is, whether the frame needs
  // presenting: false when it looks as the last one did.
  bool Draw(const World& world, const FfmpegVideo* video);
  // Whether the target keeps its pixels from one frame to the next, so that
  // a frame can be read back after a Draw that drew nothing or only a part.
  [[nodiscard]] bool KeepsPixels() const { return keepsPixels_; }
  // The part of the target the last Draw drew.
  [[nodiscard]] const PixelBounds& Painted() const { return painted_; }
  // The next frame is drawn whole: what was on the target is lost (a
  // resized or exposed window, a back buffer of unknown content).
  void Invalidate() { whole_ = true; }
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
  // Whether the frame on screen shows anything at all (a picture, a text, the video).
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
  // Each adds what the item shows to the frame's looks, if anything.
  void LookImage(const Item& item);
  void LookText(const Item& item);
  void LookVideo(const PixelRect& rect, const PixelRect& clip);
  void Add(DrawnLook look, SDL_Texture* texture);
  // Draws the frame's looks within `area`, over black.
  void Paint(const PixelBounds& area);
  void SetClip(const PixelBounds& clip);

  SDL_Renderer* renderer_;
  PictureCache pictures_;
  TextCache texts_;
  Letterbox box_;
  const FfmpegVideo* video_ = nullptr;
  std::vector<Item> items_;
  std::vector<DrawnLook> looks_;        // this frame's, in drawing order
  std::vector<DrawnLook> onTarget_;     // those of the frame on the target
  std::vector<SDL_Texture*> textures_;  // beside looks_
  std::vector<bool> scaled_;            // beside looks_: not drawn at the texture's own size
  bool keepsPixels_ = false;            // the target keeps its pixels from frame to frame
  bool whole_ = true;
  PixelBounds painted_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  SDL_Texture* videoTexture_ = nullptr;
  int videoWidth_ = 0;
  int videoHeight_ = 0;
  std::uint64_t videoSerial_ = 0;
  bool drewSomething_ = false;
};

}  // namespace er::front
