/*
 * Checks one script expectation against the JSON dump. CheckExpectation splits the line at its
 * operator, rejects malformed brackets and values, and picks a root: the session dump, or a fresh
 * DumpObject entry when the subject is object(...). Walk then follows the path to a value, which
 * Same, Contains or a numeric comparison judges. A line that cannot be read sets syntaxError,
 * while a failed check leaves held false with the finding in message.
 */
#include "engine/headless/expect.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/headless/dump.hpp"
#include "engine/headless/target.hpp"
#include "engine/scene/paths.hpp"

namespace er {

namespace {

// Absolute, not scaled to the values: 0.5 and 0.5004 match, 0.5 and 0.502 do not.
constexpr double kTolerance = 1e-3;

// Recurses so that the tolerance also reaches numbers nested in arrays and objects. Values of
// different kinds fall through to plain ==, so 1 and "1" differ.
bool Same(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    return std::abs(a.get<double>() - b.get<double>()) <= kTolerance;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) {
      return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Same(a[i], b[i])) {
        return false;
      }
    }
    return true;
  }
  if (a.is_object() && b.is_object()) {
    // With equal sizes, finding each key of a in b proves the key sets equal, so b needs no second
    // pass.
    if (a.size() != b.size()) {
      return false;
    }
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key()) || !Same(*it, b[it.key()])) {
        return false;
      }
    }
    return true;
  }
  return a == b;
}

bool Contains(const Json& haystack, const Json& needle) {
  if (haystack.is_string() && needle.is_string()) {
    return haystack.get<std::string>().find(needle.get<std::string>()) != std::string::npos;
  }
  if (haystack.is_array()) {
    for (const Json& e : haystack) {
      // Entries also match through their text or name: `log contains "saved"` finds a line by part
      // of its text, while `audio.sfx.played contains "click"` needs the whole name.
      if (Same(e, needle) || (e.is_object() && e.contains("text") && Contains(e["text"], needle)) ||
          (e.is_object() && e.contains("name") && Same(e["name"], needle))) {
        return true;
      }
    }
  }
  if (haystack.is_object() && needle.is_string()) {
    return haystack.contains(needle.get<std::string>());
  }
  return false;
}

// Walks a dotted path; `behaviours.Type` selects by type name. Store keys may
// hold dots or bars, so a step that names a key whole is tried first.
const Json* Walk(const Json& root, std::string_view path, std::string& error) {
  const Json* at = &root;
  while (!path.empty()) {
    if (at->is_object()) {
      // The longest prefix of the rest that is a key wins ("store.east|box").
      bool matched = false;
      // Only lengths that end at the end of the path or just before '.' or '[' are tried. With
      // keys "a" and "a.b", the path "a.b.c" takes "a.b" and leaves ".c".
      for (std::size_t len = path.size(); len > 0; --len) {
        if (len < path.size() && path[len] != '.' && path[len] != '[') {
          continue;
        }
        const std::string key(path.substr(0, len));
        auto it = at->find(key);
        if (it != at->end()) {
          at = &*it;
          path.remove_prefix(len);
          matched = true;
          break;
        }
      }
      if (!matched) {
        error = "no '" + std::string(path.substr(0, path.find_first_of(".["))) + "'";
        return nullptr;
      }
    } else if (at->is_array() && path.starts_with('[')) {
      const auto close = path.find(']');
      if (close == std::string_view::npos) {
        error = "no ']' after " + std::string(path);
        return nullptr;
      }
      std::size_t k = 0;
      auto [p, ec] = std::from_chars(path.data() + 1, path.data() + close, k);
      // The whole text between the brackets must be an index inside the array; "[]", "[1x]" and an
      // index equal to the size fail here.
      if (ec != std::errc() || p != path.data() + close || k >= at->size()) {
        error = "no entry " + std::string(path.substr(0, close + 1));
        return nullptr;
      }
      at = &(*at)[k];
      path.remove_prefix(close + 1);
    } else if (at->is_array() && path.starts_with('.') == false) {
      // A behaviour list: pick the one of that type.
      const auto end = path.find_first_of(".[");
      const std::string type(path.substr(0, end));
      const Json* found = nullptr;
      // The first behaviour of the type is taken, and the step lands in its fields, so a field
      // name can follow directly.
      for (const Json& b : *at) {
        if (b.is_object() && b.value("type", "") == type) {
          found = &b["fields"];
          break;
        }
      }
      if (found == nullptr) {
        error = "no behaviour " + type;
        return nullptr;
      }
      at = found;
      // end is npos when the type is the last step, and remove_prefix must not go beyond the path.
      path.remove_prefix(std::min(end, path.size()));
    } else {
      error = "cannot step into " + std::string(path);
      return nullptr;
    }
    if (path.starts_with('.')) {
      path.remove_prefix(1);
    }
  }
  return at;
}

// Every '[' of the subject's path closes before the next one opens, and
// object( closes; an open one is a mistake in the script, not a failed check.
std::string BracketError(std::string_view subject) {
  std::string_view path = subject;
  if (subject.starts_with("object(")) {
    const auto close = subject.find_last_of(')');
    if (close == std::string_view::npos) {
      return "no ')' closes object( in " + std::string(subject);
    }
    path = subject.substr(close + 1);
  }
  bool open = false;
  for (const char c : path) {
    if (c == '[') {
      if (open) {
        return "a '[' opens inside another in " + std::string(subject);
      }
      open = true;
    } else if (c == ']') {
      open = false;
    }
  }
  return open ? "no ']' closes the last '[' in " + std::string(subject) : "";
}

}  // namespace

ExpectResult CheckExpectation(const Json& dump, World& world, std::string_view line) {
  ExpectResult r;
  static constexpr std::array<std::string_view, 9> kOps = {" == ", " != ",       " <= ",    " >= ",    " < ",
                                                           " > ",  " contains ", " exists", " missing"};
  // The subject may hold spaces inside object(...), so look for the operator after it.
  std::size_t searchFrom = 0;
  // Counting parentheses keeps operator-like text in the target from being taken for the operator.
  // In `object(A (1)).active == true` the search starts at the second ')'.
  if (line.starts_with("object(")) {
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '(') {
        ++depth;
      } else if (line[i] == ')' && --depth == 0) {
        searchFrom = i;
        break;
      }
    }
  }
  std::size_t at = std::string_view::npos;
  std::string_view op;
  // The earliest operator wins, so one inside the value is left alone: `log contains "a == b"`
  // splits at contains.
  for (std::string_view candidate : kOps) {
    const auto found = line.find(candidate, searchFrom);
    if (found != std::string_view::npos && (at == std::string_view::npos || found < at)) {
      at = found;
      op = candidate;
    }
  }
  if (at == std::string_view::npos) {
    r.syntaxError = true;
    r.message = "expected SUBJECT OP VALUE with OP one of == != < <= > >= contains exists missing";
    return r;
  }
  const std::string_view subject = line.substr(0, at);
  const std::string_view valueText = line.substr(at + op.size());
  // Must come before the walk: `missing` counts an unresolved path as success, so `log[0 missing`
  // would otherwise hold. It also guarantees the ')' that the object branch looks for.
  if (const std::string bad = BracketError(subject); !bad.empty()) {
    r.syntaxError = true;
    r.message = bad;
    return r;
  }
  // Strips the padding: in " <= " the last non-space is at 2, and substr(1, 2) gives "<=".
  const std::string opName(op.substr(1, op.find_last_not_of(' ')));
  Json expected;
  if (opName != "exists" && opName != "missing") {
    // Parsing without exceptions returns a discarded value for bad JSON. Strings need their
    // quotes, so a bare word is a syntax error.
    expected = Json::parse(valueText, nullptr, false);
    if (expected.is_discarded()) {
      r.syntaxError = true;
      r.message = "the value is not JSON: " + std::string(valueText);
      return r;
    }
  }
  Json objectEntry;
  const Json* root = &dump;
  std::string_view path = subject;
  if (subject.starts_with("object(")) {
    const auto close = subject.find_last_of(')');
    const std::string target(subject.substr(7, close - 7));
    std::string error;
    GameObject* o = ResolveTarget(world, target, error);
    if (o == nullptr) {
      // A target that does not resolve satisfies `missing`; with other operators the check fails,
      // but it is not a syntax error.
      if (opName == "missing") {
        r.held = true;
        return r;
      }
      r.message = error;
      return r;
    }
    // Kept in a variable that outlives the walk, because root and actual point into it.
    objectEntry = DumpObject(*o);
    root = &objectEntry;
    path = subject.substr(close + 1);
    if (path.starts_with('.')) {
      path.remove_prefix(1);
    }
  }
  std::string error;
  const Json* actual = Walk(*root, path, error);
  if (opName == "missing") {
    r.held = actual == nullptr;
    r.message = actual == nullptr ? "missing" : "found " + DumpText(*actual);
    return r;
  }
  if (actual == nullptr) {
    r.message = error;
    return r;
  }
  r.message = "found " + DumpText(*actual);
  if (opName == "exists") {
    r.held = true;
  } else if (opName == "==") {
    r.held = Same(*actual, expected);
  } else if (opName == "!=") {
    r.held = !Same(*actual, expected);
  } else if (opName == "contains") {
    r.held = Contains(*actual, expected);
  } else if (actual->is_number() && expected.is_number()) {
    const double a = actual->get<double>();
    const double e = expected.get<double>();
    // The tolerance widens <= and >= but not < and >, so 1.0005 satisfies both <= 1 and > 1.
    r.held = opName == "<" ? a < e : opName == "<=" ? a <= e + kTolerance : opName == ">" ? a > e : a + kTolerance >= e;
  } else {
    r.message += "; only numbers compare with " + opName;
  }
  return r;
}

}  // namespace er
