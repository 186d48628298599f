#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "front/clip_codec.hpp"

namespace er::front {

// The video decoder's module, open for as long as this lives. On the desktop
// it is a shared object found beside the program, in the installed game's
// library folder or in the build tree it came from, and when it is let go,
// what it loaded goes with it; the web page links the decoder in.
class VideoModule {
 public:
  // Null, with `error` saying why, when no module can be opened.
  static std::unique_ptr<VideoModule> Open(std::string& error);
  ~VideoModule();
  VideoModule(const VideoModule&) = delete;
  VideoModule& operator=(const VideoModule&) = delete;

  [[nodiscard]] const ErClipCodec& Codec() const { return *codec_; }

 private:
  VideoModule(void* handle, const ErClipCodec* codec, std::set<std::string> before)
      : handle_(handle), codec_(codec), before_(std::move(before)) {}

  [[maybe_unused]] void* handle_;  // none where the decoder is linked in
  const ErClipCodec* codec_;
  std::set<std::string> before_;  // the libraries mapped before it was loaded
};

}  // namespace er::front
