/*
 * Turns texts into textures and keeps them for reuse, keyed by text, pixel size and wrap width.
 * Get finds or renders a label, opening one font per size on the way, and stamps it with the time
 * and the frame number. EndFrame, called once after each frame, advances that number and frees
 * labels left undrawn, then fonts no label uses. Once a font fails to open, broken_ turns off all
 * further text.
 */
#include "front/text.hpp"

#include <algorithm>

#include "front/late_libraries.hpp"

namespace er::front {

namespace {

// Labels not drawn for this long are let go; wall time, so a game at rest does too.
constexpr double kKeepSeconds = 4.0;

double Now() {
  return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}
constexpr int kLargestPixels = 512;

}  // namespace

// A chosen font that is not a regular file is an error, with no fallback to the shipped one.
// Failure is an empty path with `error` filled in, and TextCache draws nothing when given such a
// path.
std::filesystem::path FindFont(const std::optional<std::filesystem::path>& chosen, const Assets& assets,
                               std::string& error) {
  std::error_code ec;
  if (chosen) {
    if (!std::filesystem::is_regular_file(*chosen, ec)) {
      error = "font " + chosen->string() + " cannot be read";
      return {};
    }
    return *chosen;
  }
  // The game brings its own font: phones and browsers have no font service to ask.
  std::filesystem::path shipped = assets.root / "fonts" / "DejaVuSans.ttf";
  if (!std::filesystem::is_regular_file(shipped, ec)) {
    error = "no font for the texts: " + shipped.string() + " is missing; name one with --font";
    return {};
  }
  return shipped;
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path font, Log& log)
    : renderer_(renderer), file_(std::move(font)), log_(log) {
  broken_ = file_.empty();
}

TextCache::~TextCache() {
  for (auto& [key, entry] : labels_) {
    SDL_DestroyTexture(entry.label.texture);
  }
  for (auto& [size, font] : fonts_) {
    CloseFont(font);
  }
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
    return it->second;
  }
  TTF_Font* font = OpenFont(file_.string().c_str(), pixelSize);
  if (font == nullptr) {
    broken_ = true;
    log_.Error("font " + file_.string() + " cannot be used, texts are not drawn (" + SDL_GetError() + ")");
    return nullptr;
  }
  fonts_.emplace(pixelSize, font);
  return font;
}

TextCache::Label TextCache::Get(const std::string& text, int pixelSize, int wrapWidth) {
  if (broken_ || text.empty() || pixelSize < 1) {
    return {};
  }
  // Limits are applied before the key is built, so requests for 600 and 512 pixels share one
  // label.
  pixelSize = std::min(pixelSize, kLargestPixels);
  wrapWidth = std::max(wrapWidth, 1);
  const auto key = std::make_tuple(text, pixelSize, wrapWidth);
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.lastUsed = Now();
    it->second.lastFrame = frame_;
    return it->second.label;
  }
  TTF_Font* font = Font(pixelSize);
  if (font == nullptr) {
    return {};
  }
  // Rendered in white, which takes on any colour modulation unchanged; colour is therefore no part
  // of the key.
  SDL_Surface* surface =
      RenderWrappedText(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (surface == nullptr) {
    // Recorded anyway, so a text that cannot be drawn is reported once.
    log_.Error("text \"" + text.substr(0, 40) + "\" cannot be drawn (" + SDL_GetError() + ")");
    labels_[key] = {{}, Now(), frame_};
    return {};
  }
  Label label{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (label.texture != nullptr) {
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
  }
  labels_[key] = {label, Now(), frame_};
  return label;
}

// Returns how many labels and fonts were let go. Fonts are looked at only when a label went, as
// only then can a size fall out of use.
std::size_t TextCache::EndFrame() {
  const double now = Now();
  ++frame_;
  const std::size_t labels = std::erase_if(labels_, [now](auto& item) {
    if (now - item.second.lastUsed <= kKeepSeconds) {
      return false;
    }
    SDL_DestroyTexture(item.second.label.texture);
    return true;
  });
  if (labels == 0) {
    return 0;
  }
  // A size no label is drawn at any more needs no font open (its glyphs are cached in it).
  return labels + std::erase_if(fonts_, [this](auto& item) {
           const bool used = std::any_of(labels_.begin(), labels_.end(),
                                         [&item](const auto& label) { return std::get<1>(label.first) == item.first; });
           if (!used) {
             CloseFont(item.second);
           }
           return !used;
         });
}

// Labels drawn in the frame just ended are skipped: one stamped 7 is passed over while frame_ is 8
// and counts from 9 on. A label last used at 10.0 and asked about at 12.5 gives 1.51 seconds; the
// extra 0.01 carries the wait past the limit, because EndFrame still keeps a label at exactly 4
// seconds.
double TextCache::NextTrimIn() const {
  double soonest = -1.0;
  for (const auto& [key, entry] : labels_) {
    if (entry.lastFrame + 1 < frame_) {
      const double at = entry.lastUsed + kKeepSeconds;
      soonest = soonest < 0.0 ? at : std::min(soonest, at);
    }
  }
  return soonest < 0.0 ? -1.0 : std::max(0.0, soonest - Now()) + 0.01;
}

}  // namespace er::front
