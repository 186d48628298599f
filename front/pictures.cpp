/*
 * Turns SVG files into SDL textures and keeps them under picture name and size step. Get and
 * Opaque both go through Find, which returns a kept entry or has Rasterise read, check and draw
 * the file. A failure puts the name in broken_, and later lookups return null without reading the
 * file again. EndFrame advances the counter that Find stamps on entries and destroys those whose
 * stamp has grown old. The renderer has to outlive the cache, because the destructor still
 * destroys textures made with it.
 */
#include "front/pictures.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace er::front {

namespace {

// Sizes come in steps of 2^(1/4): a texture is at most 19% larger than drawn.
constexpr float kStepsPerDoubling = 4.0F;
// Textures not drawn for this many frames are let go (about ten seconds of motion).
constexpr std::uint64_t kKeepFrames = 600;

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

// True when no pixel lets anything under it show through.
bool FullyOpaque(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  // Pixels are read as Uint32 below, so other sizes get the cautious answer: what lies underneath
  // is then still drawn.
  if (format.BytesPerPixel != 4) {
    return false;
  }
  if (format.Amask == 0) {
    return true;
  }
  for (int y = 0; y < surface.h; ++y) {
    // Rows are stepped by `pitch`, which counts bytes and may exceed four times the width.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] & format.Amask) != format.Amask) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, Assets assets, Log& log)
    : renderer_(renderer), assets_(std::move(assets)), log_(log) {
  // A failed query, or a limit reported as 0, leaves maxSide_ at its default.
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
  for (auto& [key, entry] : textures_) {
    SDL_DestroyTexture(entry.texture);
  }
}

// The returned pointer stays good until EndFrame erases the entry, since map nodes do not move
// when others are added.
PictureCache::Entry* PictureCache::Find(const std::string& picture, float width, float height) {
  if (picture.empty() || width < 0.5F || height < 0.5F || broken_.contains(picture)) {
    return nullptr;
  }
  const float longest = std::max(width, height);
  const int step = SizeStep(longest);
  const auto key = std::make_pair(picture, step);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  const float side = std::min(std::exp2(static_cast<float>(step) / kStepsPerDoubling), static_cast<float>(maxSide_));
  // One factor for both sides keeps the proportions: 100 x 50 has k of about 1.076 and is
  // rasterised at 108 x 54.
  const float k = side / longest;
  Entry made;
  if (!Rasterise(picture, std::max(1, static_cast<int>(std::ceil(width * k))),
                 std::max(1, static_cast<int>(std::ceil(height * k))), made)) {
    return nullptr;
  }
  made.lastUsed = frame_;
  return &(textures_[key] = made);
}

SDL_Texture* PictureCache::Get(const std::string& picture, float width, float height) {
  Entry* entry = Find(picture, width, height);
  return entry != nullptr ? entry->texture : nullptr;
}

bool PictureCache::Opaque(const std::string& picture, float width, float height) {
  Entry* entry = Find(picture, width, height);
  return entry != nullptr && entry->opaque;
}

bool PictureCache::Rasterise(const std::string& picture, int width, int height, Entry& into) {
  const std::filesystem::path file = assets_.Picture(picture);
  // Marks the name as broken for every size, not only the one asked for.
  auto broken = [&](const std::string& why) {
    broken_.insert(picture);
    log_.Error("picture " + file.string() + " cannot be drawn: " + why);
    return false;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return broken("the file cannot be read");
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (const std::string why = CheckSvg(text); !why.empty()) {
    return broken(why);
  }
  // SDL reads straight from `text` without copying it, so the string must live until the source is
  // closed.
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = source != nullptr ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr;
  if (source != nullptr) {
    SDL_RWclose(source);
  }
  if (surface == nullptr) {
    return broken(std::string("it cannot be read as SVG (") + IMG_GetError() + ")");
  }
  // Opacity is worked out here because the pixels are gone once the surface is freed.
  into.opaque = FullyOpaque(*surface);
  into.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (into.texture == nullptr) {
    return broken(std::string("no texture could be made for it (") + SDL_GetError() + ")");
  }
  // Without blending, neither the picture's own alpha nor the alpha set at draw time would show.
  SDL_SetTextureBlendMode(into.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(into.texture, SDL_ScaleModeLinear);
  return true;
}

void PictureCache::EndFrame() {
  ++frame_;
  // An entry last used in frame 10 stays while the counter is at most 610 and goes at 611. Its
  // texture is destroyed by hand because Entry holds a plain pointer.
  std::erase_if(textures_, [this](auto& item) {
    if (frame_ - item.second.lastUsed <= kKeepFrames) {
      return false;
    }
    SDL_DestroyTexture(item.second.texture);
    return true;
  });
}

}  // namespace er::front
