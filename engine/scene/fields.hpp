#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/scene/math.hpp"
#include "engine/scene/object.hpp"

namespace er {

class FieldVisitor;
class ListenerListBase;
struct RoutineHandle;

// A file under assets/pictures/ or assets/sounds/; the loader checks it exists.
struct Picture {
  std::string file;
  friend bool operator==(const Picture&, const Picture&) = default;
};
struct SoundClip {
  std::string file;
};

// Integer keys to integer lists (the ceiling's lines); dumped as a JSON object.
using IntListMap = std::map<int, std::vector<int>>;

// Object identity to flag, as a list so references stay safe.
using ObjectFlags = std::vector<std::pair<ObjRef, bool>>;

// A list of plain records (each with its own Fields), seen through one interface.
class RecordList {
 public:
  virtual ~RecordList() = default;
  [[nodiscard]] virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  virtual void Visit(std::size_t index, FieldVisitor& visitor) = 0;
};

template <class T>
class RecordListOf final : public RecordList {
 public:
  explicit RecordListOf(std::vector<T>& list) : list_(list) {}
  [[nodiscard]] std::size_t Size() const override { return list_.size(); }
  void Resize(std::size_t size) override { list_.resize(size); }
  void Visit(std::size_t index, FieldVisitor& visitor) override { list_[index].Fields(visitor); }

 private:
  std::vector<T>& list_;
};

// Each behaviour declares its fields once, under the game's names; the scene
// loader, clone and the state dump are all visitors of that one declaration.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void operator()(std::string_view name, bool& value) = 0;
  virtual void operator()(std::string_view name, int& value) = 0;
  virtual void operator()(std::string_view name, std::int64_t& value) = 0;
  virtual void operator()(std::string_view name, float& value) = 0;
  virtual void operator()(std::string_view name, std::string& value) = 0;
  virtual void operator()(std::string_view name, Vec2& value) = 0;
  virtual void operator()(std::string_view name, Vec3& value) = 0;
  virtual void operator()(std::string_view name, Color& value) = 0;
  virtual void operator()(std::string_view name, ObjRef& value) = 0;
  virtual void operator()(std::string_view name, std::vector<ObjRef>& value) = 0;
  virtual void operator()(std::string_view name, std::vector<int>& value) = 0;
  virtual void operator()(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void operator()(std::string_view name, IntListMap& value) = 0;
  virtual void operator()(std::string_view name, Picture& value) = 0;
  virtual void operator()(std::string_view name, std::vector<Picture>& value) = 0;
  virtual void operator()(std::string_view name, SoundClip& value) = 0;
  virtual void operator()(std::string_view name, AudioChannel& value) = 0;
  virtual void operator()(std::string_view name, ObjectFlags& value) = 0;
  virtual void operator()(std::string_view name, RecordList& value) = 0;
  // Run-time state that the scene cannot set; shown in the dump only.
  virtual void operator()(std::string_view name, ListenerListBase& value) = 0;
  virtual void operator()(std::string_view name, RoutineHandle& value) = 0;

  template <class T>
  void operator()(std::string_view name, std::vector<T>& records) requires requires(T t, FieldVisitor& v) {
    t.Fields(v);
  }
  {
    RecordListOf<T> list(records);
    (*this)(name, static_cast<RecordList&>(list));
  }
};

}  // namespace er
