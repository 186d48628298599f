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

int SizeStep(float side) { return static_cast<int>(std::ceil(kStepsPerDoubling * std::log2(std::max(side, 1.0F)))); }

// A file cut short (or not an SVG at all) is a damaged picture, even where the
// lenient parser would still draw what it could read of it.
std::string CheckSvg(const std::string& text) {
  if (text.find("<svg") == std::string::npos) {
    return "it is not an SVG picture";
  }
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  if (last == std::string::npos || text.compare(last + 1 >= 6 ? last + 1 - 6 : 0, 6, "</svg>") != 0) {
    return "it ends before its closing </svg>";
  }
  return {};
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, Assets assets, Log& log)
    : renderer_(renderer), assets_(std::move(assets)), log_(log) {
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

SDL_Texture* PictureCache::Get(const std::string& picture, float width, float height) {
  if (picture.empty() || width < 0.5F || height < 0.5F || broken_.contains(picture)) {
    return nullptr;
  }
  const float longest = std::max(width, height);
  const int step = SizeStep(longest);
  const auto key = std::make_pair(picture, step);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  const float side = std::min(std::exp2(static_cast<float>(step) / kStepsPerDoubling), static_cast<float>(maxSide_));
  const float k = side / longest;
  SDL_Texture* texture = Rasterise(picture, std::max(1, static_cast<int>(std::ceil(width * k))),
                                   std::max(1, static_cast<int>(std::ceil(height * k))));
  if (texture == nullptr) {
    return nullptr;
  }
  textures_[key] = {texture, frame_};
  return texture;
}

SDL_Texture* PictureCache::Rasterise(const std::string& picture, int width, int height) {
  const std::filesystem::path file = assets_.Picture(picture);
  auto broken = [&](const std::string& why) -> SDL_Texture* {
    broken_.insert(picture);
    log_.Error("picture " + file.string() + " cannot be drawn: " + why);
    return nullptr;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return broken("the file cannot be read");
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (const std::string why = CheckSvg(text); !why.empty()) {
    return broken(why);
  }
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = source != nullptr ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr;
  if (source != nullptr) {
    SDL_RWclose(source);
  }
  if (surface == nullptr) {
    return broken(std::string("it cannot be read as SVG (") + IMG_GetError() + ")");
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) {
    return broken(std::string("no texture could be made for it (") + SDL_GetError() + ")");
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void PictureCache::EndFrame() {
  ++frame_;
  std::erase_if(textures_, [this](auto& item) {
    if (frame_ - item.second.lastUsed <= kKeepFrames) {
      return false;
    }
    SDL_DestroyTexture(item.second.texture);
    return true;
  });
}

}  // namespace er::front
