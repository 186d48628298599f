/*
 * Turns a tree of game objects into SDL draw calls, painting only when the result would differ
 * from what the target already shows. Draw flattens the tree into items in painting order, drops
 * those under an item that hides the whole canvas, and turns the rest into looks: plain records of
 * texture content, colour, place and clip. Comparing these with the last frame's looks in
 * onTarget_ gives the area that Paint redraws. looks_, textures_ and scaled_ run in parallel, one
 * entry a look, so they must be cleared together and grow only together.
 */
#include "front/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/media/video_player.hpp"

namespace er::front {

namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

// Rects that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30 give x
// 20 and width 0.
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
    : renderer_(renderer), pictures_(renderer, assets, log, rasterFolder), texts_(renderer, font, log) {
  SDL_RendererInfo info;
  // Only SDL's software renderer is taken to keep its pixels from frame to frame; with any other,
  // a single change repaints the whole output.
  keepsPixels_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr && std::string_view(info.name) == "software";
}

// The video texture is owned here, while the pointers gathered in textures_ are merely borrowed
// from the caches.
SceneRenderer::~SceneRenderer() {
  SDL_DestroyTexture(videoTexture_);
}

void SceneRenderer::SetClip(const PixelBounds& clip) {
  const SDL_Rect r{clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top};
  SDL_RenderSetClipRect(renderer_, &r);
}

bool SceneRenderer::Draw(const World& world, const FfmpegVideo* video) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // After a resize the old pixels are no use even if the looks compare equal, so whole_ forces a
  // full repaint.
  if (width != outputWidth_ || height != outputHeight_) {
    outputWidth_ = width;
    outputHeight_ = height;
    whole_ = true;
  }
  box_ = FitCanvas(static_cast<float>(width), static_cast<float>(height));
  video_ = video;

  // Nothing of the scene shows in the bars, not even what lies off the canvas.
  const PixelRect canvas{box_.x, box_.y, box_.Width(), box_.Height()};
  items_.clear();
  for (const auto& root : world.Roots()) {
    Collect(*root, canvas);
  }
  const std::size_t first = FirstShown(items_, canvas, [this](const Item& item) { return Hides(item); });
  looks_.clear();
  textures_.clear();
  scaled_.clear();
  bool videoPlaced = false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    // Noted before hidden items are skipped: a player covered by something else still counts as
    // placed, or its clip would be laid over the whole canvas below.
    videoPlaced = videoPlaced || item.video;
    if (i < first) {
      continue;
    }
    // Within one item the image lies lowest, then the video, then the text.
    LookImage(item);
    if (item.video) {
      LookVideo(item.rect, item.clip);
    }
    LookText(item);
  }
  if (!videoPlaced) {
    // A clip whose player lies nowhere on screen still shows, over the whole canvas.
    LookVideo(canvas, canvas);
  }
  // Must be read before the swap below, which leaves the previous frame's looks in looks_.
  drewSomething_ = !looks_.empty();

  const PixelBounds output{0, 0, width, height};
  painted_ = {};
  if (whole_ || looks_ != onTarget_) {
    // Where the target keeps its pixels, only what changed is drawn again.
    painted_ = whole_ || !keepsPixels_ ? output : HoldWhole(Damage(onTarget_, looks_), looks_, scaled_).Meet(output);
    if (!painted_.Empty()) {
      Paint(painted_);
    }
  }
  whole_ = false;
  std::swap(onTarget_, looks_);
  // Done after Paint, because textures_ may hold this same pointer.
  if (videoTexture_ != nullptr && (video_ == nullptr || !video_->Playing())) {
    // The intro's frames are not needed once it is over.
    SDL_DestroyTexture(videoTexture_);
    videoTexture_ = nullptr;
    videoWidth_ = 0;
    videoHeight_ = 0;
  }
  // Looking up a picture's texture renews it even in a frame that paints nothing, so what is on
  // show survives this trim. Pictures skipped as hidden are not renewed and go in time.
  pictures_.EndFrame();
  texts_.EndFrame();
  return !painted_.Empty();
}

void SceneRenderer::Paint(const PixelBounds& area) {
  SetClip(area);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (area.left == 0 && area.top == 0 && area.right == outputWidth_ && area.bottom == outputHeight_) {
    SDL_RenderClear(renderer_);
  } else {
    // The fill has to replace the old pixels, whatever blend mode was set before.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect black{area.left, area.top, area.right - area.left, area.bottom - area.top};
    SDL_RenderFillRect(renderer_, &black);
  }
  PixelBounds clip = area;
  for (std::size_t i = 0; i < looks_.size(); ++i) {
    const DrawnLook& look = looks_[i];
    const PixelBounds touched = Touched(look);
    if (!touched.Overlaps(area)) {
      continue;
    }
    // The look's clip is widened to whole pixels, then held within the area: x 10.4 with width
    // 20.2 becomes 10 to 31. Without the second step a partial repaint would blend again over
    // pixels that were not blacked out.
    const PixelBounds within =
        PixelBounds{static_cast<int>(std::floor(look.clip.x)), static_cast<int>(std::floor(look.clip.y)),
                    static_cast<int>(std::ceil(look.clip.x + look.clip.w)),
                    static_cast<int>(std::ceil(look.clip.y + look.clip.h))}
            .Meet(area);
    // `clip` follows what SDL has set, so neighbours sharing a clip cost one call.
    if (within.left != clip.left || within.top != clip.top || within.right != clip.right ||
        within.bottom != clip.bottom) {
      SetClip(within);
      clip = within;
    }
    SDL_Texture* texture = textures_[i];
    // Set before each copy, since objects showing the same picture at a like size share one cached
    // texture and may differ in colour.
    SDL_SetTextureColorMod(texture, look.color[0], look.color[1], look.color[2]);
    SDL_SetTextureAlphaMod(texture, look.color[3]);
    const SDL_FRect to = Sdl(look.rect);
    if (look.kind == DrawnLook::Kind::Picture) {
      SDL_RenderCopyExF(renderer_, texture, nullptr, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(look.flip));
    } else {
      SDL_RenderCopyF(renderer_, texture, nullptr, &to);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::Add(DrawnLook look, SDL_Texture* texture) {
  looks_.push_back(std::move(look));
  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  // Whether SDL stretches it, however it rounds the size; a single colour
  // stretched is that colour everywhere.
  auto stretched = [](float drawn, int own) {
    // Both ways of rounding must give the texture's own size: 99.6 drawn from 100 rounds to 100
    // but truncates to 99, so it counts as stretched.
    return static_cast<int>(drawn) != own || static_cast<int>(std::lround(drawn)) != own;
  };
  scaled_.push_back((w > 1 || h > 1) && (stretched(looks_.back().rect.w, w) || stretched(looks_.back().rect.h, h)));
  textures_.push_back(texture);
}

// Parents are added before their children, which makes the list's order the painting order. An
// inactive or destroyed object takes its whole subtree with it.
void SceneRenderer::Collect(const GameObject& object, const PixelRect& clip) {
  if (!object.ActiveSelf() || object.Destroyed()) {
    return;
  }
  const PixelRect rect = ToWindow(box_, object.WorldRect());
  // Falling outside the clip drops this object alone; its children are still visited, as they may
  // lie elsewhere.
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

// Unlike Collect, this accepts a starting object that is inactive, so a screen can be prepared
// before it is shown, and it ignores clipping. Sizes follow box_ as Draw last set it.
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
  // Any see-through tint lets things below show, however opaque the picture. Opaque comes last
  // because it may have to read and rasterise the file.
  return o.image && !o.image->picture.empty() && o.image->color.a >= 1.0F &&
         pictures_.Opaque(o.image->picture, item.rect.w, item.rect.h);
}

void SceneRenderer::LookImage(const Item& item) {
  const GameObject& object = *item.object;
  if (!object.image || object.image->picture.empty() || object.image->color.a <= 0.0F) {
    return;
  }
  SDL_Texture* texture = pictures_.Get(object.image->picture, item.rect.w, item.rect.h);
  if (texture == nullptr) {
    return;
  }
  const Color& c = object.image->color;
  Add({DrawnLook::Kind::Picture,
       object.image->picture,
       0,
       {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)},
       item.flip,
       item.rect,
       item.clip},
      texture);
}

void SceneRenderer::LookText(const Item& item) {
  const GameObject& object = *item.object;
  if (!object.text || object.text->value.empty() || object.text->color.a <= 0.0F) {
    return;
  }
  const Text& text = *object.text;
  const PixelRect& rect = item.rect;
  // A mirrored object has a negative scale, and the absolute value keeps its font size positive:
  // font size 24 at box scale 1.5 and world scale -1 gives 36.
  const float pixels = text.fontSize * box_.scale * std::abs(object.WorldScale().y);
  const int size = static_cast<int>(std::lround(pixels));
  const int wrap = static_cast<int>(std::floor(rect.w));
  const auto label = texts_.Get(text.value, size, wrap);
  if (label.texture == nullptr) {
    return;
  }
  const auto w = static_cast<float>(label.width);
  const auto h = static_cast<float>(label.height);
  // Centred, then moved to whole pixels: a label 40 wide in a rect at 10, 101 wide, starts at
  // 40.5, rounded to 41. A label larger than the rect sticks out evenly on both sides.
  const PixelRect to{std::round(rect.x + (rect.w - w) / 2.0F), std::round(rect.y + (rect.h - h) / 2.0F), w, h};
  // Size in the high half, wrap width in the low, so the same words laid out differently compare
  // as a change. The 32-bit cast keeps a negative wrap from spilling into the size.
  const std::uint64_t detail =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 32U) | static_cast<std::uint32_t>(wrap);
  Add({DrawnLook::Kind::Text,
       text.value,
       detail,
       {Channel(text.color.r), Channel(text.color.g), Channel(text.color.b), Channel(text.color.a)},
       SDL_FLIP_NONE,
       to,
       item.clip},
      label.texture);
}

void SceneRenderer::LookVideo(const PixelRect& rect, const PixelRect& clip) {
  if (video_ == nullptr) {
    return;
  }
  const auto picture = video_->Picture();
  if (!picture) {
    return;
  }
  if (videoTexture_ == nullptr || videoWidth_ != picture->width || videoHeight_ != picture->height) {
    SDL_DestroyTexture(videoTexture_);
    videoTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, picture->width,
                                      picture->height);
    videoWidth_ = picture->width;
    videoHeight_ = picture->height;
    videoSerial_ = 0;
    // The pointer stays null on failure, so the next call tries again.
    if (videoTexture_ == nullptr) {
      return;
    }
    SDL_SetTextureScaleMode(videoTexture_, SDL_ScaleModeLinear);
  }
  // A frame already uploaded is not sent again when something else causes the repaint.
  if (videoSerial_ != picture->serial) {
    SDL_UpdateYUVTexture(videoTexture_, nullptr, picture->planes[0], picture->pitches[0], picture->planes[1],
                         picture->pitches[1], picture->planes[2], picture->pitches[2]);
    videoSerial_ = picture->serial;
  }
  // The serial serves as the detail, so each new video frame makes the looks differ and gets
  // painted.
  Add({DrawnLook::Kind::Video, video_->Clip(), picture->serial, {255, 255, 255, 255}, SDL_FLIP_NONE, rect, clip},
      videoTexture_);
}

}  // namespace er::front
