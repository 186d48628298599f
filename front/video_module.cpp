#include "front/video_module.hpp"

#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "front/window.hpp"
#endif

namespace er::front {

#ifdef __EMSCRIPTEN__

std::unique_ptr<VideoModule> VideoModule::Open(std::string& /*error*/) {
  return std::unique_ptr<VideoModule>(new VideoModule(nullptr, er_clip_codec()));
}

VideoModule::~VideoModule() = default;

#else

namespace {

// Where the module may lie, in the order looked at: beside the program (a
// build), the installed game's library folder, the build tree it was made in.
std::vector<std::filesystem::path> Places() {
  std::vector<std::filesystem::path> places;
  if (const std::filesystem::path folder = ProgramFolder(); !folder.empty()) {
    places.push_back(folder / ER_VIDEO_MODULE_NAME);
    places.push_back((folder / ER_VIDEO_MODULE_FROM_PROGRAM / ER_VIDEO_MODULE_NAME).lexically_normal());
  }
  places.emplace_back(ER_VIDEO_MODULE_BUILT);
  return places;
}

}  // namespace

std::unique_ptr<VideoModule> VideoModule::Open(std::string& error) {
  std::error_code ec;
  for (const std::filesystem::path& place : Places()) {
    if (!std::filesystem::is_regular_file(place, ec)) {
      continue;
    }
    // The first one there is the one used: a damaged module is named, not
    // quietly replaced by one of another build.
    void* handle = SDL_LoadObject(place.string().c_str());
    if (handle == nullptr) {
      error = "its decoder " + place.string() + " cannot be loaded (" + SDL_GetError() + ")";
      return nullptr;
    }
    using Entry = const ErClipCodec* (*)();
    auto entry = reinterpret_cast<Entry>(SDL_LoadFunction(handle, ER_CLIP_CODEC_ENTRY));
    const ErClipCodec* codec = entry != nullptr ? entry() : nullptr;
    if (codec == nullptr || codec->version != kErClipCodecVersion) {
      SDL_UnloadObject(handle);
      error = "its decoder " + place.string() + " is not this game's";
      return nullptr;
    }
    return std::unique_ptr<VideoModule>(new VideoModule(handle, codec));
  }
  error = std::string("its decoder " ER_VIDEO_MODULE_NAME " is not installed");
  return nullptr;
}

namespace {

// Under AddressSanitizer the module stays loaded: its leak check cannot look
// into an unloaded library, and what some of FFmpeg's libraries allocate once
// when they load and never free (pixman's tables, behind the SVG decoder)
// would be reported as lost.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnload = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnload = false;
#else
constexpr bool kUnload = true;
#endif
#else
constexpr bool kUnload = true;
#endif

}  // namespace

VideoModule::~VideoModule() {
  if (!kUnload) {
    return;
  }
  SDL_UnloadObject(handle_);
}

#endif

}  // namespace er::front
