/*
 * Hands a web address to the desktop through SDL once IsWebAddress has accepted it; a refusal, a
 * failure and a success each leave one log line.
 */
#include "front/browser.hpp"

#include <SDL.h>

#include "front/web_address.hpp"

namespace er::front {

namespace {

// The address as it can be shown in a log line: control characters escaped.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, 200)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High half first, then low: byte 0x1B becomes \x1b, four visible characters.
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return text.size() > 200 ? out + "..." : out;
}

}  // namespace

void SdlBrowser::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    // Refused text can hold anything, so it is escaped and shortened before it is logged.
    log_.Error("address not opened, only http and https pages are: \"" + Printable(url) + "\"");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.Error("address " + url + " could not be opened (" + SDL_GetError() + ")");
    return;
  }
  log_.Info("opened " + url);
}

}  // namespace er::front
