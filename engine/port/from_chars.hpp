#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace er {

// std::from_chars, also for floating-point numbers where the standard library has only the integer
// forms (libc++ before 17, as emscripten ships). The fallback reads what from_chars would read (an
// optional minus, digits with an optional fraction and exponent, or inf / infinity / nan), no more.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    const char* p = first;
    auto digits = [&p, last] {
      const char* from = p;
      while (p != last && std::isdigit(static_cast<unsigned char>(*p)) != 0) {
        ++p;
      }
      return p != from;
    };
    auto word = [&p, last](const char* w) {
      const char* q = p;
      for (; *w != '\0'; ++w, ++q) {
        if (q == last || std::tolower(static_cast<unsigned char>(*q)) != *w) {
          return false;
        }
      }
      p = q;
      return true;
    };
    if (p != last && *p == '-') {
      ++p;
    }
    if (!word("infinity") && !word("inf") && !word("nan")) {
      bool any = digits();
      if (p != last && *p == '.') {
        ++p;
        any = digits() || any;
      }
      if (!any) {
        return {first, std::errc::invalid_argument};
      }
      if (p != last && (*p == 'e' || *p == 'E')) {
        const char* mark = p++;
        if (p != last && (*p == '+' || *p == '-')) {
          ++p;
        }
        if (!digits()) {
          p = mark;
        }
      }
    }
    const std::string text(first, p);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE) {
      return {p, std::errc::result_out_of_range};
    }
    value = static_cast<T>(read);
    return {p, std::errc()};
  } else {
    return std::from_chars(first, last, value);
  }
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace er
