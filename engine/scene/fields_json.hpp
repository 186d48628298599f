#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/fields.hpp"

namespace er {

using Json = nlohmann::json;

// Writes every declared field into a JSON object; references go through `ref`.
class FieldsToJson final : public FieldVisitor {
 public:
  using RefWriter = std::function<Json(const GameObject*)>;
  explicit FieldsToJson(RefWriter ref) : ref_(std::move(ref)) {}
  // Returns a reference into this visitor; copy the object if it must outlive the visitor. Before
  // any field is visited it is an empty object.
  [[nodiscard]] const Json& Result() const { return out_; }

  void operator()(std::string_view name, bool& value) override { Put(name, value); }
  void operator()(std::string_view name, int& value) override { Put(name, value); }
  void operator()(std::string_view name, std::int64_t& value) override { Put(name, value); }
  void operator()(std::string_view name, float& value) override { Put(name, value); }
  void operator()(std::string_view name, std::string& value) override { Put(name, value); }
  void operator()(std::string_view name, Vec2& value) override;
  void operator()(std::string_view name, Vec3& value) override;
  void operator()(std::string_view name, Color& value) override;
  void operator()(std::string_view name, ObjRef& value) override;
  void operator()(std::string_view name, std::vector<ObjRef>& value) override;
  void operator()(std::string_view name, std::vector<int>& value) override { Put(name, value); }
  void operator()(std::string_view name, std::vector<std::string>& value) override { Put(name, value); }
  void operator()(std::string_view name, IntListMap& value) override;
  void operator()(std::string_view name, Picture& value) override { Put(name, value.file); }
  void operator()(std::string_view name, std::vector<Picture>& value) override;
  void operator()(std::string_view name, SoundClip& value) override { Put(name, value.file); }
  void operator()(std::string_view name, AudioChannel& value) override;
  void operator()(std::string_view name, ObjectFlags& value) override;
  void operator()(std::string_view name, RecordList& value) override;
  void operator()(std::string_view name, ListenerListBase& value) override;
  void operator()(std::string_view name, RoutineHandle& value) override;
  using FieldVisitor::operator();

 private:
  template <class T>
  void Put(std::string_view name, const T& value) {
    // Assigning by key means a second field of the same name replaces the first, so names have to
    // be unique within one visit.
    out_[std::string(name)] = value;
  }
  RefWriter ref_;
  // Starts as an object because a default Json is null; with no fields the result is {} and not
  // null.
  Json out_ = Json::object();
};

// Reads fields from a JSON object. Every key must name a declared field of a
// settable kind and hold the right type; problems are collected, not thrown.
class FieldsFromJson final : public FieldVisitor {
 public:
  // Receives the JSON of a reference and the reference to fill (now or later).
  using RefReader = std::function<void(const Json&, ObjRef&, const std::string& field)>;
  // Keeps a reference to `in`, so the JSON must outlive the reader and a temporary must not be
  // passed. `pictureExists` may be left out; calling an empty std::function throws
  // std::bad_function_call, so test it before use.
  FieldsFromJson(const Json& in, RefReader ref, std::function<bool(const std::string&)> pictureExists = {})
      : in_(in), ref_(std::move(ref)), pictureExists_(std::move(pictureExists)) {}

  // Fields in the input that no declaration took, and type errors.
  [[nodiscard]] std::vector<std::string> Errors() const;

  void operator()(std::string_view name, bool& value) override;
  void operator()(std::string_view name, int& value) override;
  void operator()(std::string_view name, std::int64_t& value) override;
  void operator()(std::string_view name, float& value) override;
  void operator()(std::string_view name, std::string& value) override;
  void operator()(std::string_view name, Vec2& value) override;
  void operator()(std::string_view name, Vec3& value) override;
  void operator()(std::string_view name, Color& value) override;
  void operator()(std::string_view name, ObjRef& value) override;
  void operator()(std::string_view name, std::vector<ObjRef>& value) override;
  void operator()(std::string_view name, std::vector<int>& value) override;
  void operator()(std::string_view name, std::vector<std::string>& value) override;
  void operator()(std::string_view name, IntListMap& value) override;
  void operator()(std::string_view name, Picture& value) override;
  void operator()(std::string_view name, std::vector<Picture>& value) override;
  void operator()(std::string_view name, SoundClip& value) override;
  void operator()(std::string_view name, AudioChannel& value) override;
  void operator()(std::string_view name, ObjectFlags& value) override;
  void operator()(std::string_view name, RecordList& value) override;
  void operator()(std::string_view name, ListenerListBase& value) override;
  void operator()(std::string_view name, RoutineHandle& value) override;
  using FieldVisitor::operator();

 private:
  const Json* Take(std::string_view name);
  void Fail(std::string_view name, std::string_view what);
  bool CheckPicture(std::string_view name, const std::string& file);
  // A list whose every element passes `ok`; false (and an error) otherwise.
  template <class T, class Ok>
  bool ReadList(std::string_view name, std::vector<T>& value, std::string_view what, Ok ok) {
    const Json* j = Take(name);
    // Without a value there is nothing to check: the list keeps its contents and no message is
    // added at this point.
    if (j == nullptr) {
      return false;
    }
    // all_of is true for an empty list, so [] is accepted and clears the field. One bad element
    // refuses the whole list: with an integer test, [1, "a"] leaves `value` as it was.
    if (!j->is_array() || !std::all_of(j->begin(), j->end(), ok)) {
      Fail(name, "expected a list of " + std::string(what));
      return false;
    }
    // Replaces the old contents rather than appending. The conversion comes after the checks
    // because get throws on an element it cannot convert.
    value = j->get<std::vector<T>>();
    return true;
  }

  const Json& in_;
  RefReader ref_;
  std::function<bool(const std::string&)> pictureExists_;
  // std::less<> lets a string_view be looked up without building a std::string first.
  std::set<std::string, std::less<>> taken_;
  std::vector<std::string> errors_;
  std::string prefix_;
};

// A number a float can hold; anything larger is refused rather than
// turned into infinity or a wrapped value.
bool ReadFloat(const Json& j, float& out);
// An integer within [lowest, highest], whether written signed or unsigned.
bool ReadInteger(const Json& j, std::int64_t lowest, std::int64_t highest, std::int64_t& out);
// Vectors and colours in scene files: [x, y], [x, y, z], [r, g, b, a].
bool ReadFloats(const Json& j, std::size_t minCount, std::size_t maxCount, float* out);
Json ToJson(Vec2 v);
Json ToJson(Vec3 v);
Json ToJson(Color c);

}  // namespace er
