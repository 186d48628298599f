#include "front/pictures.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "front/late_libraries.hpp"

namespace er::front {

namespace {

// Sizes come in steps of 2^(1/4): a picture drawn within a fifth of the size
// it was rasterised at is not rasterised again.
constexpr float kStepsPerDoubling = 4.0F;
// Textures not drawn for this long are let go (the start screen, once the
// player is in the room). Wall time, so that a game at rest lets go too.
constexpr double kKeepSeconds = 4.0;
// Pictures drawn this large (in pixels) are looked at at their own size first.
constexpr int kLookedAtArea = 512 * 512;

double Now() {
  return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// A side of 100 gives ceil(4 * 6.644) = 27, and 2^(27/4) is about 107.6 pixels, so rounding goes
// up. Sides below 1 count as 1, which keeps the logarithm from going negative.
int SizeStep(float side) {
  return static_cast<int>(std::ceil(kStepsPerDoubling * std::log2(std::max(side, 1.0F))));
}

// A file cut short (or not an SVG at all) is a damaged picture, even where the
// lenient parser would still draw what it could read of it.
std::string CheckSvg(const std::string& text) {
  if (text.find("<svg") == std::string::npos) {
    return "it is not an SVG picture";
  }
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  // `last + 1` is the length without trailing blanks. Below six characters the comparison starts
  // at 0, which cannot match and keeps the unsigned subtraction from wrapping.
  if (last == std::string::npos || text.compare(last + 1 >= 6 ? last + 1 - 6 : 0, 6, "</svg>") != 0) {
    return "it ends before its closing </svg>";
  }
  return {};
}

// Whether any pixel lets what is under it show through, and whether all are one.
PictureDiskCache::Look LookAt(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  PictureDiskCache::Look look;
  if (format.BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0) {
    return look;
  }
  const Uint32 alpha = format.Amask;
  const Uint32 first = *static_cast<const Uint32*>(surface.pixels);
  look.opaque = true;
  look.plain = true;
  for (int y = 0; y < surface.h && (look.opaque || look.plain); ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      look.opaque = look.opaque && (row[x] & alpha) == alpha;
      look.plain = look.plain && row[x] == first;
    }
  }
  look.pixel = first;
  look.format = format.format;
  return look;
}

// Whether every pixel is `pixel`; it stops at the first that is not.
bool OneColour(const SDL_Surface& surface, Uint32& pixel) {
  if (surface.format->BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0) {
    return false;
  }
  pixel = *static_cast<const Uint32*>(surface.pixels);
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface.pitch);
    if (std::any_of(row, row + surface.w, [pixel](Uint32 p) { return p != pixel; })) {
      return false;
    }
  }
  return true;
}

// `width` and `height` 0: at the picture's own size.
SDL_Surface* RasteriseSvg(const std::string& text, int width, int height) {
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (source == nullptr) {
    return nullptr;
  }
  SDL_Surface* surface = RasteriseSvgSource(source, width, height);
  SDL_RWclose(source);
  return surface;
}

#ifndef __EMSCRIPTEN__
// What drawing the picture at `drawn` pixels rasterises, done ahead into the
// folder on disk: how it looks at its own size when it is drawn large, and its
// pixels at that size unless it is one colour. Runs on a thread of its own,
// touching nothing but the disk, and reports nothing: drawing it later does.
void PrepareOnDisk(PictureDiskCache& disk, const std::filesystem::path& file, std::pair<int, int> drawn) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!CheckSvg(text).empty()) {
    return;
  }
  const std::uint64_t content = PictureDiskCache::Hash(text);
  const auto [w, h] = drawn;
  if (w * h >= kLookedAtArea) {
    std::optional<PictureDiskCache::Look> look = disk.LookOf(content);
    if (!look) {
      SDL_Surface* own = RasteriseSvg(text, 0, 0);
      if (own == nullptr) {
        return;
      }
      look = LookAt(*own);
      disk.SaveLook(content, *look);
      const bool serves = !look->plain && drawn == std::make_pair(own->w, own->h);
      if (serves) {
        disk.Save(content, own->w, own->h, own->format->format, own->pixels, own->pitch);
      }
      SDL_FreeSurface(own);
      if (serves) {
        return;
      }
    }
    if (look->plain) {
      return;
    }
  }
  if (disk.Load(content, w, h)) {
    return;
  }
  if (SDL_Surface* surface = RasteriseSvg(text, w, h)) {
    disk.Save(content, surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch);
    SDL_FreeSurface(surface);
  }
}
#endif

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, Assets assets, Log& log, const std::filesystem::path& disk)
    : renderer_(renderer), assets_(std::move(assets)), log_(log), disk_(disk) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) {
      maxSide_ = std::min(maxSide_, info.max_texture_width);
    }
    if (info.max_texture_height > 0) {
      maxSide_ = std::min(maxSide_, info.max_texture_height);
    }
  }
}

PictureCache::~PictureCache() {
  if (preparing_.joinable()) {
    preparing_.join();
  }
  for (auto& [key, entry] : textures_) {
    SDL_DestroyTexture(entry.texture);
  }
}

PictureCache::Key PictureCache::KeyFor(const std::string& picture, float width, float height) {
  return {picture, SizeStep(std::max(width, height))};
}

// The drawn size in whole pixels, within what the renderer can hold.
std::pair<int, int> PictureCache::PixelSize(float width, float height) const {
  const float k = std::min(1.0F, static_cast<float>(maxSide_) / std::max(width, height));
  return {std::max(1, static_cast<int>(std::lround(width * k))),
          std::max(1, static_cast<int>(std::lround(height * k)))};
}

bool PictureCache::Broken(const std::string& picture, const std::string& why) {
  broken_.insert(picture);
  log_.Error("picture " + assets_.Picture(picture).string() + " cannot be drawn: " + why);
  return false;
}

std::optional<std::string> PictureCache::Read(const std::string& picture) {
  std::ifstream in(assets_.Picture(picture), std::ios::binary);
  if (!in) {
    Broken(picture, "the file cannot be read");
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (const std::string why = CheckSvg(text); !why.empty()) {
    Broken(picture, why);
    return std::nullopt;
  }
  return text;
}

SDL_Texture* PictureCache::Keep(const Key& key, SDL_Surface* surface, const std::string& picture) {
  // A picture of one colour (a blank placeholder) is that colour at any size:
  // one pixel stretched draws it, where a raster at the drawn size held megabytes.
  Uint32 pixel = 0;
  SDL_Surface* one = (surface->w > 1 || surface->h > 1) && OneColour(*surface, pixel)
                         ? SDL_CreateRGBSurfaceWithFormatFrom(&pixel, 1, 1, 32, 4, surface->format->format)
                         : nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, one != nullptr ? one : surface);
  SDL_FreeSurface(one);
  if (texture == nullptr) {
    Broken(picture, std::string("no texture could be made for it (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures_[key] = {texture, Now(), frame_};
  return texture;
}

const PictureCache::Look* PictureCache::LookOf(const std::string& picture, const std::string& text,
                                               std::uint64_t content, const Key& key, std::pair<int, int> drawn) {
  if (auto it = looks_.find(picture); it != looks_.end()) {
    return &it->second;
  }
  if (auto known = disk_.LookOf(content)) {
    return &(looks_[picture] = *known);
  }
  // At its own size, a picture that fills its viewBox has no half-covered
  // edge pixel, whatever size it is drawn at.
  SDL_Surface* surface = RasteriseSvg(text, 0, 0);
  if (surface == nullptr) {
    Broken(picture, std::string("it cannot be read as SVG (") + SDL_GetError() + ")");
    return nullptr;
  }
  const Look look = LookAt(*surface);
  disk_.SaveLook(content, look);
  if (!look.plain && drawn == std::make_pair(surface->w, surface->h) && !textures_.contains(key)) {
    disk_.Save(content, surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch);
    Keep(key, surface, picture);
  }
  SDL_FreeSurface(surface);
  return &(looks_[picture] = look);
}

void PictureCache::Prepare(const std::vector<Wanted>& pictures) {
#ifndef __EMSCRIPTEN__
  if (disk_.Folder().empty()) {
    return;
  }
  if (preparing_.joinable()) {
    preparing_.join();
  }
  prepared_.clear();
  std::vector<std::pair<std::filesystem::path, std::pair<int, int>>> work;
  for (const Wanted& p : pictures) {
    if (p.picture.empty() || p.width < 0.5F || p.height < 0.5F || broken_.contains(p.picture) ||
        textures_.contains(KeyFor(p.picture, p.width, p.height))) {
      continue;
    }
    prepared_.insert(p.picture);
    work.emplace_back(assets_.Picture(p.picture), PixelSize(p.width, p.height));
  }
  if (work.empty()) {
    return;
  }
  try {
    preparing_ = std::thread([disk = disk_, work = std::move(work)]() mutable {
      // What plays meanwhile (the intro's frames) goes first.
      SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
      for (const auto& [file, drawn] : work) {
        PrepareOnDisk(disk, file, drawn);
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: each picture is rasterised when it is drawn, as without this.
    prepared_.clear();
  }
#else
  // The page keeps no pictures on disk.
  (void)pictures;
#endif
}

void PictureCache::AwaitPrepared(const std::string& picture) {
  if (preparing_.joinable() && prepared_.contains(picture)) {
    preparing_.join();
    prepared_.clear();
  }
}

SDL_Texture* PictureCache::Get(const std::string& picture, float width, float height) {
  if (picture.empty() || width < 0.5F || height < 0.5F || broken_.contains(picture)) {
    return nullptr;
  }
  const Key key = KeyFor(picture, width, height);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = Now();
    it->second.lastFrame = frame_;
    return it->second.texture;
  }
  AwaitPrepared(picture);
  const auto text = Read(picture);
  if (!text) {
    return nullptr;
  }
  const auto drawn = PixelSize(width, height);
  const auto [w, h] = drawn;
  const std::uint64_t content = PictureDiskCache::Hash(*text);
  // Looking costs a rasterising at the picture's own size; with a folder on
  // disk that happens once per picture ever, without one (screenshots) it is
  // left to the pictures that cover the canvas.
  if ((w * h >= kLookedAtArea && !disk_.Folder().empty()) || looks_.contains(picture)) {
    const Look* look = LookOf(picture, *text, content, key, drawn);
    if (look == nullptr) {
      return nullptr;
    }
    if (look->plain) {
      // One colour stretched over any size is that colour.
      Uint32 pixel = look->pixel;
      SDL_Surface* one = SDL_CreateRGBSurfaceWithFormatFrom(&pixel, 1, 1, 32, 4, look->format);
      SDL_Texture* texture = one != nullptr ? Keep(key, one, picture) : nullptr;
      SDL_FreeSurface(one);
      return texture;
    }
    if (auto it = textures_.find(key); it != textures_.end()) {
      return it->second.texture;
    }
  }
  if (auto kept = disk_.Load(content, w, h)) {
    // Only read from, straight out of the file's mapping.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(kept->bytes.data()), w, h, 32,
                                                              w * 4, kept->format);
    if (surface != nullptr) {
      SDL_Texture* texture = Keep(key, surface, picture);
      SDL_FreeSurface(surface);
      return texture;
    }
  }
  SDL_Surface* surface = RasteriseSvg(*text, w, h);
  if (surface == nullptr) {
    Broken(picture, std::string("it cannot be read as SVG (") + SDL_GetError() + ")");
    return nullptr;
  }
  disk_.Save(content, surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch);
  SDL_Texture* texture = Keep(key, surface, picture);
  SDL_FreeSurface(surface);
  return texture;
}

bool PictureCache::Opaque(const std::string& picture, float width, float height) {
  if (auto it = looks_.find(picture); it != looks_.end()) {
    return it->second.opaque;
  }
  if (picture.empty() || broken_.contains(picture)) {
    return false;
  }
  AwaitPrepared(picture);
  const auto text = Read(picture);
  if (!text) {
    return false;
  }
  const Look* look =
      LookOf(picture, *text, PictureDiskCache::Hash(*text), KeyFor(picture, width, height), PixelSize(width, height));
  return look != nullptr && look->opaque;
}

std::size_t PictureCache::EndFrame() {
  const double now = Now();
  ++frame_;
  return std::erase_if(textures_, [now](auto& item) {
    if (now - item.second.lastUsed <= kKeepSeconds) {
      return false;
    }
    SDL_DestroyTexture(item.second.texture);
    return true;
  });
}

double PictureCache::NextTrimIn() const {
  double soonest = -1.0;
  for (const auto& [key, entry] : textures_) {
    // What the last frame drew is drawn again by the frame the window wakes for.
    if (entry.lastFrame + 1 < frame_) {
      const double at = entry.lastUsed + kKeepSeconds;
      soonest = soonest < 0.0 ? at : std::min(soonest, at);
    }
  }
  return soonest < 0.0 ? -1.0 : std::max(0.0, soonest - Now()) + 0.01;
}

}  // namespace er::front
