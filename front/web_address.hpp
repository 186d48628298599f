#pragma once

// Which addresses the game may hand to the system's browser: plain web pages
// only, so a scene can never make the desktop open a file, a program or a
// mail client. No SDL here, so the unit tests can check it.

#include <cctype>
#include <string_view>

namespace er::front {

// True for "http://host..." and "https://host..." (scheme in any case) with a
// host made of letters, digits, dots and dashes (or a bracketed IPv6 address),
// an optional port, and no blanks, control characters or login part.
inline bool IsWebAddress(std::string_view url) {
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '\\') {
      return false;
    }
  }
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos) {
    return false;
  }
  std::string_view scheme = url.substr(0, colon);
  auto is = [&scheme](std::string_view want) {
    if (scheme.size() != want.size()) {
      return false;
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(scheme[i])) != want[i]) {
        return false;
      }
    }
    return true;
  };
  if (!is("http") && !is("https")) {
    return false;
  }
  const std::string_view rest = url.substr(colon + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) {
    return false;
  }
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos || close == 1) {
      return false;
    }
    for (const char c : host.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
        return false;
      }
    }
    port = host.substr(close + 1);
    if (!port.empty() && port.front() != ':') {
      return false;
    }
  } else {
    const std::size_t p = host.find(':');
    if (p != std::string_view::npos) {
      port = host.substr(p);
      host = host.substr(0, p);
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') {
      return false;
    }
    for (const char c : host) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') {
        return false;
      }
    }
  }
  if (!port.empty()) {
    port.remove_prefix(1);
    if (port.empty() || port.size() > 5) {
      return false;
    }
    for (const char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace er::front
