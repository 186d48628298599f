#pragma once

#include <string>

#include "engine/media/log.hpp"
#include "engine/media/video.hpp"

namespace er::front {

// Opens web pages in the system's browser. Anything but an http or https
// address is refused and reported, never handed to the desktop.
class SdlBrowser final : public Browser {
 public:
  explicit SdlBrowser(Log& log) : log_(log) {}
  void OpenUrl(const std::string& url) override;

 private:
  Log& log_;
};

}  // namespace er::front
