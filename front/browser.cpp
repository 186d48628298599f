#include "front/browser.hpp"

#include <SDL.h>

#include "front/web_address.hpp"

namespace er::front {

void SdlBrowser::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    log_.Error("address not opened, only http and https pages are: \"" + url + "\"");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.Error("address " + url + " could not be opened (" + SDL_GetError() + ")");
    return;
  }
  log_.Info("opened " + url);
}

}  // namespace er::front
