#include "front/renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/media/video_player.hpp"
#include "front/frame_plan.hpp"

namespace er::front {

namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const float x = std::max(a.x, b.x);
  const float y = std::max(a.y, b.y);
  const float r = std::min(a.x + a.w, b.x + b.w);
  const float btm = std::min(a.y + a.h, b.y + b.h);
  return {x, y, std::max(0.0F, r - x), std::max(0.0F, btm - y)};
}

SDL_FRect Sdl(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const Assets& assets, const std::filesystem::path& font, Log& log,
                             const std::filesystem::path& rasterFolder)
    : renderer_(renderer), pictures_(renderer, assets, log, rasterFolder), texts_(renderer, font, log) {}

SceneRenderer::~SceneRenderer() {
  SDL_DestroyTexture(videoTexture_);
}

void SceneRenderer::SetClip(const PixelRect& clip) {
  const int x = static_cast<int>(std::floor(clip.x));
  const int y = static_cast<int>(std::floor(clip.y));
  const SDL_Rect r{x, y, static_cast<int>(std::ceil(clip.x + clip.w)) - x,
                   static_cast<int>(std::ceil(clip.y + clip.h)) - y};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SceneRenderer::Draw(const World& world, const FfmpegVideo* video) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  box_ = FitCanvas(static_cast<float>(width), static_cast<float>(height));
  video_ = video;

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Nothing of the scene shows in the bars, not even what lies off the canvas.
  const PixelRect canvas{box_.x, box_.y, box_.Width(), box_.Height()};
  items_.clear();
  for (const auto& root : world.Roots()) {
    Collect(*root, canvas);
  }
  const std::size_t first = FirstShown(items_, canvas, [this](const Item& item) { return Hides(item); });
  drewSomething_ = false;
  bool videoPlaced = false;
  const PixelRect* clip = nullptr;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    videoPlaced = videoPlaced || item.video;
    if (i < first) {
      continue;
    }
    if (clip == nullptr || clip->x != item.clip.x || clip->y != item.clip.y || clip->w != item.clip.w ||
        clip->h != item.clip.h) {
      SetClip(item.clip);
      clip = &item.clip;
    }
    drewSomething_ = DrawImage(*item.object, item.rect, item.flip) || drewSomething_;
    if (item.video) {
      drewSomething_ = DrawVideo(item.rect) || drewSomething_;
    }
    drewSomething_ = DrawText(*item.object, item.rect) || drewSomething_;
  }
  if (!videoPlaced) {
    // A clip whose player lies nowhere on screen still shows, over the whole canvas.
    SetClip(canvas);
    drewSomething_ = DrawVideo(canvas) || drewSomething_;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (videoTexture_ != nullptr && (video_ == nullptr || !video_->Playing())) {
    // The intro's frames are not needed once it is over.
    SDL_DestroyTexture(videoTexture_);
    videoTexture_ = nullptr;
    videoWidth_ = 0;
    videoHeight_ = 0;
  }
  pictures_.EndFrame();
  texts_.EndFrame();
}

void SceneRenderer::Collect(const GameObject& object, const PixelRect& clip) {
  if (!object.ActiveSelf() || object.Destroyed()) {
    return;
  }
  const PixelRect rect = ToWindow(box_, object.WorldRect());
  if (Overlaps(rect, clip)) {
    const auto* player = video_ != nullptr && video_->Playing() ? object.Get<VideoPlayer>() : nullptr;
    const bool video = player != nullptr && player->clip == video_->Clip();
    const bool image = object.image && !object.image->picture.empty() && object.image->color.a > 0.0F;
    const bool text = object.text && !object.text->value.empty() && object.text->color.a > 0.0F;
    if (image || text || video) {
      const Vec3 scale = object.WorldScale();
      const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
      items_.push_back({&object, rect, clip, static_cast<SDL_RendererFlip>(flip), video});
    }
  }
  // A scroll view shows its content only within its own frame.
  const PixelRect inner = object.scroll ? Intersect(clip, rect) : clip;
  for (const auto& child : object.Children()) {
    Collect(*child, inner);
  }
}

void SceneRenderer::Prepare(const GameObject& object) {
  std::vector<PictureCache::Wanted> wanted;
  CollectPictures(object, wanted);
  pictures_.Prepare(wanted);
}

void SceneRenderer::CollectPictures(const GameObject& object, std::vector<PictureCache::Wanted>& into) const {
  if (object.Destroyed()) {
    return;
  }
  if (object.image && !object.image->picture.empty() && object.image->color.a > 0.0F) {
    const PixelRect rect = ToWindow(box_, object.WorldRect());
    into.push_back({object.image->picture, rect.w, rect.h});
  }
  for (const auto& child : object.Children()) {
    if (child->ActiveSelf()) {
      CollectPictures(*child, into);
    }
  }
}

// An item already known to span the canvas: whether nothing under it shows.
bool SceneRenderer::Hides(const Item& item) {
  if (item.video && video_ != nullptr && video_->Picture()) {
    return true;
  }
  const GameObject& o = *item.object;
  return o.image && !o.image->picture.empty() && o.image->color.a >= 1.0F &&
         pictures_.Opaque(o.image->picture, item.rect.w, item.rect.h);
}

bool SceneRenderer::DrawImage(const GameObject& object, const PixelRect& rect, SDL_RendererFlip flip) {
  if (!object.image || object.image->picture.empty() || object.image->color.a <= 0.0F) {
    return false;
  }
  SDL_Texture* texture = pictures_.Get(object.image->picture, rect.w, rect.h);
  if (texture == nullptr) {
    return false;
  }
  const Color& c = object.image->color;
  SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(texture, Channel(c.a));
  const SDL_FRect to = Sdl(rect);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &to, 0.0, nullptr, flip);
  return true;
}

bool SceneRenderer::DrawText(const GameObject& object, const PixelRect& rect) {
  if (!object.text || object.text->value.empty() || object.text->color.a <= 0.0F) {
    return false;
  }
  const Text& text = *object.text;
  const float pixels = text.fontSize * box_.scale * std::abs(object.WorldScale().y);
  const auto label =
      texts_.Get(text.value, static_cast<int>(std::lround(pixels)), static_cast<int>(std::floor(rect.w)));
  if (label.texture == nullptr) {
    return false;
  }
  SDL_SetTextureColorMod(label.texture, Channel(text.color.r), Channel(text.color.g), Channel(text.color.b));
  SDL_SetTextureAlphaMod(label.texture, Channel(text.color.a));
  const auto w = static_cast<float>(label.width);
  const auto h = static_cast<float>(label.height);
  const SDL_FRect to{std::round(rect.x + (rect.w - w) / 2.0F), std::round(rect.y + (rect.h - h) / 2.0F), w, h};
  SDL_RenderCopyF(renderer_, label.texture, nullptr, &to);
  return true;
}

bool SceneRenderer::DrawVideo(const PixelRect& rect) {
  if (video_ == nullptr) {
    return false;
  }
  const auto picture = video_->Picture();
  if (!picture) {
    return false;
  }
  if (videoTexture_ == nullptr || videoWidth_ != picture->width || videoHeight_ != picture->height) {
    SDL_DestroyTexture(videoTexture_);
    videoTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, picture->width,
                                      picture->height);
    videoWidth_ = picture->width;
    videoHeight_ = picture->height;
    videoSerial_ = 0;
    if (videoTexture_ == nullptr) {
      return false;
    }
    SDL_SetTextureScaleMode(videoTexture_, SDL_ScaleModeLinear);
  }
  if (videoSerial_ != picture->serial) {
    SDL_UpdateYUVTexture(videoTexture_, nullptr, picture->planes[0], picture->pitches[0], picture->planes[1],
                         picture->pitches[1], picture->planes[2], picture->pitches[2]);
    videoSerial_ = picture->serial;
  }
  const SDL_FRect to = Sdl(rect);
  SDL_RenderCopyF(renderer_, videoTexture_, nullptr, &to);
  return true;
}

}  // namespace er::front
