/*
 * Turns declared fields into JSON and back, one overload per kind of field. Writing puts each
 * value under its name in one object, with a fresh writer for each nested record. Reading goes the
 * other way: each overload takes its key, checks the value, then assigns it or adds an error and
 * carries on, so one pass gathers the problems of a whole object. Taken keys are remembered, and
 * Errors compares them with the input to find names that nothing declared, so it is to be called
 * after the fields have been visited.
 */
#include "engine/scene/fields_json.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/scene/listeners.hpp"

namespace er {

namespace {
// The reader of AudioChannel below matches these same strings, so a name changed here must change
// there too.
std::string_view ChannelName(AudioChannel c) {
  switch (c) {
    case AudioChannel::Music: return "music";
    case AudioChannel::Mix: return "mix";
    case AudioChannel::Sfx: return "sfx";
  }
  return "music";
}
}  // namespace

bool ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) {
    return false;
  }
  const double v = j.get<double>();
  // The comparison is made in double, before narrowing: 1e39 is above the largest float (about
  // 3.4e38) and is refused here. It is written as a negated <= so that NaN, which fails every
  // comparison, is refused as well.
  if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool ReadInteger(const Json& j, std::int64_t lowest, std::int64_t highest, std::int64_t& out) {
  // The unsigned case comes first because is_number_integer is also true for unsigned numbers, and
  // reading a huge one as int64 would wrap: 18446744073709551615 would become -1. A negative
  // `highest` is ruled out before the cast, which would turn it into a huge limit.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (highest < 0 || v > static_cast<std::uint64_t>(highest)) {
      return false;
    }
    out = static_cast<std::int64_t>(v);
    return true;
  }
  // A number written with a fraction or exponent, such as 3.0, is stored as floating point and is
  // refused even when its value is whole.
  if (!j.is_number_integer()) {
    return false;
  }
  const auto v = j.get<std::int64_t>();
  if (v < lowest || v > highest) {
    return false;
  }
  out = v;
  return true;
}

// `out` needs room for maxCount floats. Places past the end of a shorter array are left alone, so
// the caller's starting values act as defaults. A failure midway leaves the earlier elements
// written, which is why the callers below read into a scratch array and copy it only on success.
bool ReadFloats(const Json& j, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!ReadFloat(j[i], out[i])) {
      return false;
    }
  }
  return true;
}

Json ToJson(Vec2 v) {
  return Json::array({v.x, v.y});
}
Json ToJson(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}
Json ToJson(Color c) {
  return Json::array({c.r, c.g, c.b, c.a});
}

// ---- writing ----

void FieldsToJson::operator()(std::string_view name, Vec2& value) {
  out_[std::string(name)] = ToJson(value);
}
void FieldsToJson::operator()(std::string_view name, Vec3& value) {
  out_[std::string(name)] = ToJson(value);
}
void FieldsToJson::operator()(std::string_view name, Color& value) {
  out_[std::string(name)] = ToJson(value);
}
void FieldsToJson::operator()(std::string_view name, ObjRef& value) {
  out_[std::string(name)] = ref_(value.get());
}

void FieldsToJson::operator()(std::string_view name, std::vector<ObjRef>& value) {
  Json list = Json::array();
  for (const ObjRef& r : value) {
    list.push_back(ref_(r.get()));
  }
  out_[std::string(name)] = std::move(list);
}

void FieldsToJson::operator()(std::string_view name, IntListMap& value) {
  // JSON keys are strings: 3 becomes "3".
  Json map = Json::object();
  for (const auto& [key, list] : value) {
    map[std::to_string(key)] = list;
  }
  out_[std::string(name)] = std::move(map);
}

void FieldsToJson::operator()(std::string_view name, std::vector<Picture>& value) {
  Json list = Json::array();
  for (const Picture& p : value) {
    list.push_back(p.file);
  }
  out_[std::string(name)] = std::move(list);
}

void FieldsToJson::operator()(std::string_view name, AudioChannel& value) {
  Put(name, ChannelName(value));
}

void FieldsToJson::operator()(std::string_view name, ObjectFlags& value) {
  Json list = Json::array();
  for (const auto& [object, flag] : value) {
    list.push_back(Json::array({ref_(object.get()), flag}));
  }
  out_[std::string(name)] = std::move(list);
}

void FieldsToJson::operator()(std::string_view name, RecordList& value) {
  Json list = Json::array();
  for (std::size_t i = 0; i < value.Size(); ++i) {
    // Each record gets its own writer and so its own object; with a shared one, the equal field
    // names of two records would overwrite each other.
    FieldsToJson inner(ref_);
    value.Visit(i, inner);
    list.push_back(inner.Result());
  }
  out_[std::string(name)] = std::move(list);
}

// Listener lists and routine handles are written for the dump only. The reader refuses both, so a
// dump holding them does not read back without errors.
void FieldsToJson::operator()(std::string_view name, ListenerListBase& value) {
  Put(name, value.Describe());
}
void FieldsToJson::operator()(std::string_view name, RoutineHandle& value) {
  Put(name, static_cast<bool>(value));
}

// ---- reading ----

const Json* FieldsFromJson::Take(std::string_view name) {
  // Null means the key is absent, and the callers then leave the field as it was. A key that is
  // found counts as taken even if its value proves wrong, so a bad value gives its own error and
  // not "no such field" on top. The pointer leads into the input and is good only as long as that
  // lives unchanged.
  auto it = in_.find(name);
  if (it == in_.end()) {
    return nullptr;
  }
  taken_.emplace(name);
  return &*it;
}

void FieldsFromJson::Fail(std::string_view name, std::string_view what) {
  errors_.push_back("field '" + prefix_ + std::string(name) + "': " + std::string(what));
}

std::vector<std::string> FieldsFromJson::Errors() const {
  std::vector<std::string> all = errors_;
  // Walking by key needs the input to be an object. A misspelt field shows up here, since no
  // declaration took it.
  for (auto it = in_.begin(); it != in_.end(); ++it) {
    if (!taken_.contains(it.key())) {
      all.push_back("field '" + prefix_ + it.key() + "': no such field");
    }
  }
  return all;
}

bool FieldsFromJson::CheckPicture(std::string_view name, const std::string& file) {
  // Without a pictureExists_ function, every file name is accepted.
  if (pictureExists_ && !pictureExists_(file)) {
    Fail(name, "picture file '" + file + "' not found");
    return false;
  }
  return true;
}

void FieldsFromJson::operator()(std::string_view name, bool& value) {
  if (const Json* j = Take(name)) {
    // The void cast gives both branches of the conditional the same type, as Fail returns void;
    // the overloads below use the same form.
    j->is_boolean() ? void(value = j->get<bool>()) : Fail(name, "expected true or false");
  }
}

void FieldsFromJson::operator()(std::string_view name, int& value) {
  if (const Json* j = Take(name)) {
    std::int64_t v = 0;
    ReadInteger(*j, INT32_MIN, INT32_MAX, v) ? void(value = static_cast<int>(v))
                                             : Fail(name, "expected a 32-bit integer");
  }
}

void FieldsFromJson::operator()(std::string_view name, std::int64_t& value) {
  if (const Json* j = Take(name)) {
    // The field can be passed straight in, because ReadInteger writes its result only on success.
    ReadInteger(*j, INT64_MIN, INT64_MAX, value) ? void() : Fail(name, "expected a 64-bit integer");
  }
}

void FieldsFromJson::operator()(std::string_view name, float& value) {
  if (const Json* j = Take(name)) {
    if (!j->is_number()) {
      Fail(name, "expected a number");
    } else if (!ReadFloat(*j, value)) {
      Fail(name, "number out of range for a float");
    }
  }
}

void FieldsFromJson::operator()(std::string_view name, std::string& value) {
  if (const Json* j = Take(name)) {
    j->is_string() ? void(value = j->get<std::string>()) : Fail(name, "expected a string");
  }
}

void FieldsFromJson::operator()(std::string_view name, Vec2& value) {
  if (const Json* j = Take(name)) {
    float v[2] = {};
    ReadFloats(*j, 2, 2, v) ? void(value = {v[0], v[1]}) : Fail(name, "expected [x, y], numbers a float can hold");
  }
}

void FieldsFromJson::operator()(std::string_view name, Vec3& value) {
  if (const Json* j = Take(name)) {
    float v[3] = {};
    // Two numbers are enough: [4, 5] becomes (4, 5, 0), as the third place keeps its zero.
    ReadFloats(*j, 2, 3, v) ? void(value = {v[0], v[1], v[2]})
                            : Fail(name, "expected [x, y] or [x, y, z], numbers a float can hold");
  }
}

void FieldsFromJson::operator()(std::string_view name, Color& value) {
  if (const Json* j = Take(name)) {
    // Alpha starts at 1, so [0.5, 0, 0] reads as an opaque colour; black needs its three zeros
    // written out.
    float v[4] = {1, 1, 1, 1};
    ReadFloats(*j, 3, 4, v) ? void(value = {v[0], v[1], v[2], v[3]})
                            : Fail(name, "expected [r, g, b, a], numbers a float can hold");
  }
}

void FieldsFromJson::operator()(std::string_view name, ObjRef& value) {
  if (const Json* j = Take(name)) {
    // The JSON of a reference is not checked here. The reader receives it with the full field
    // path, such as "items[2].target", to tell where it stood.
    ref_(*j, value, prefix_ + std::string(name));
  }
}

void FieldsFromJson::operator()(std::string_view name, std::vector<ObjRef>& value) {
  if (const Json* j = Take(name)) {
    if (!j->is_array()) {
      Fail(name, "expected a list of object paths");
      return;
    }
    // The list gets its full size before the first ref_ call, because the reader may fill a
    // reference later; growing the list inside the loop could move elements it still points to.
    value.assign(j->size(), ObjRef());
    for (std::size_t i = 0; i < j->size(); ++i) {
      ref_((*j)[i], value[i], prefix_ + std::string(name) + "[" + std::to_string(i) + "]");
    }
  }
}

void FieldsFromJson::operator()(std::string_view name, std::vector<int>& value) {
  ReadList(name, value, "32-bit integers", [](const Json& e) {
    // This only tests the range and drops `v`; ReadList converts the whole list once every element
    // has passed, so a single bad element leaves the field unchanged.
    std::int64_t v = 0;
    return ReadInteger(e, INT32_MIN, INT32_MAX, v);
  });
}

void FieldsFromJson::operator()(std::string_view name, std::vector<std::string>& value) {
  ReadList(name, value, "strings", [](const Json& e) { return e.is_string(); });
}

void FieldsFromJson::operator()(std::string_view name, IntListMap& value) {
  const Json* j = Take(name);
  if (j == nullptr) {
    return;
  }
  // Entries gather in a local map, so an error anywhere leaves the field as it was.
  IntListMap read;
  bool ok = j->is_object();
  for (auto it = ok ? j->begin() : j->end(); ok && it != j->end(); ++it) {
    const std::string& key = it.key();
    int k = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), k);
    // The whole key must be a number: for "3x" from_chars reads 3 but stops at the x, so `end`
    // falls short and the map is refused. The first bad entry also ends the loop.
    ok = error == std::errc() && end == key.data() + key.size() && it->is_array() &&
         std::all_of(it->begin(), it->end(), [](const Json& e) {
           std::int64_t v = 0;
           return ReadInteger(e, INT32_MIN, INT32_MAX, v);
         });
    if (ok) {
      read[k] = it->get<std::vector<int>>();
    }
  }
  if (!ok) {
    Fail(name, "expected a map from integers to lists of integers, e.g. {\"1\": [2, 3]}");
    return;
  }
  value = std::move(read);
}

void FieldsFromJson::operator()(std::string_view name, Picture& value) {
  if (const Json* j = Take(name)) {
    if (!j->is_string()) {
      Fail(name, "expected a picture file name");
    } else if (CheckPicture(name, j->get<std::string>())) {
      value.file = j->get<std::string>();
    }
  }
}

void FieldsFromJson::operator()(std::string_view name, std::vector<Picture>& value) {
  std::vector<std::string> files;
  if (ReadList(name, files, "picture file names", [](const Json& e) { return e.is_string(); })) {
    value.clear();
    for (const std::string& file : files) {
      // Files that are not found are left out, each with its own error, while the others keep
      // their order. If "b" is missing from ["a", "b", "c"], the field becomes a, c.
      if (CheckPicture(name, file)) {
        value.push_back({file});
      }
    }
  }
}

void FieldsFromJson::operator()(std::string_view name, SoundClip& value) {
  // A missing clip is not fatal: the sound service reports the name when asked.
  if (const Json* j = Take(name)) {
    j->is_string() ? void(value.file = j->get<std::string>()) : Fail(name, "expected a sound file name");
  }
}

void FieldsFromJson::operator()(std::string_view name, AudioChannel& value) {
  if (const Json* j = Take(name)) {
    const std::string s = j->is_string() ? j->get<std::string>() : "";
    // Names must match exactly, so "Music" is an error and the field keeps its channel.
    if (s == "music") {
      value = AudioChannel::Music;
    } else if (s == "mix") {
      value = AudioChannel::Mix;
    } else if (s == "sfx") {
      value = AudioChannel::Sfx;
    } else {
      Fail(name, "expected \"music\", \"mix\" or \"sfx\"");
    }
  }
}

void FieldsFromJson::operator()(std::string_view name, ObjectFlags& value) {
  if (const Json* j = Take(name)) {
    if (!j->is_array()) {
      Fail(name, "expected a list of [object, flag] pairs");
      return;
    }
    // Sized up front for the same reason as the reference list above. If a malformed pair ends the
    // loop, earlier pairs stay set and the rest keep a default reference and false.
    value.assign(j->size(), {ObjRef(), false});
    for (std::size_t i = 0; i < j->size(); ++i) {
      const Json& e = (*j)[i];
      if (!e.is_array() || e.size() != 2 || !e[1].is_boolean()) {
        Fail(name, "expected a list of [object, flag] pairs");
        return;
      }
      ref_(e[0], value[i].first, prefix_ + std::string(name) + "[" + std::to_string(i) + "]");
      value[i].second = e[1].get<bool>();
    }
  }
}

void FieldsFromJson::operator()(std::string_view name, RecordList& value) {
  if (const Json* j = Take(name)) {
    if (!j->is_array()) {
      Fail(name, "expected a list of records");
      return;
    }
    // Records that already exist keep their values for any field the input omits; surplus ones are
    // dropped.
    value.Resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
      if (!(*j)[i].is_object()) {
        Fail(name, "expected a list of records");
        return;
      }
      FieldsFromJson inner((*j)[i], ref_, pictureExists_);
      // The prefix grows with each level, so a bad field deep inside is reported as, say,
      // "items[2].size".
      inner.prefix_ = prefix_ + std::string(name) + "[" + std::to_string(i) + "].";
      value.Visit(i, inner);
      for (const std::string& e : inner.Errors()) {
        // These messages already carry the full prefix, so they are added directly; Fail would put
        // this level's prefix in front again.
        errors_.push_back(e);
      }
    }
  }
}

void FieldsFromJson::operator()(std::string_view name, ListenerListBase& /*value*/) {
  // Taking the key first makes this the only error for it; otherwise Errors would also call it an
  // unknown field.
  if (Take(name) != nullptr) {
    Fail(name, "is run-time state and cannot be set in a scene");
  }
}

void FieldsFromJson::operator()(std::string_view name, RoutineHandle& /*value*/) {
  if (Take(name) != nullptr) {
    Fail(name, "is run-time state and cannot be set in a scene");
  }
}

}  // namespace er
