#pragma once

#include <memory>
#include <string>

#include "front/clip_codec.hpp"

namespace er::front {

// The video decoder's module, open for as long as this lives. On the desktop
// it is a shared object found beside the program, in the installed game's
// library folder or in the build tree it came from, and when it is let go,
// what it loaded goes with it (but for the few libraries the system loader
// never unloads); the web page links the decoder in. Opening it is safe on
// any thread.
class VideoModule {
 public:
  // Null, with `error` saying why, when no module can be opened.
  static std::unique_ptr<VideoModule> Open(std::string& error);
  ~VideoModule();
  VideoModule(const VideoModule&) = delete;
  VideoModule& operator=(const VideoModule&) = delete;

  [[nodiscard]] const ErClipCodec& Codec() const { return *codec_; }

 private:
  VideoModule(void* handle, const ErClipCodec* codec) : handle_(handle), codec_(codec) {}

  [[maybe_unused]] void* handle_;  // none where the decoder is linked in
  const ErClipCodec* codec_;
};

}  // namespace er::front
