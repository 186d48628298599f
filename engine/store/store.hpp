#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace er {

class Log;

using StoreValue = std::variant<std::int64_t, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

// Where the store's changes go to last beyond the run. The store calls it for
// every change and once at the end of each frame.
class StoreJournal {
 public:
  virtual ~StoreJournal() = default;
  virtual void Put(std::string_view key, const StoreValue& value) = 0;
  virtual void Clear() = 0;
  // Makes everything put since the last commit durable, all or nothing.
  virtual void Commit() = 0;
};

// The game's persistent key-value store. Reads come from memory, so every
// write is visible at once; the journal (if any) makes the writes durable.
class KeyValueStore {
 public:
  KeyValueStore() = default;  // in memory only, for tests
  KeyValueStore(StoreEntries entries, std::unique_ptr<StoreJournal> journal);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (or creates) the SQLite save file at `path`. Only a file proven not
  // ours or damaged is moved aside (with its companions, under a new name,
  // reported once on `log`) for a fresh store. A disk or folder that cannot be
  // written, or a save of a newer format, leaves every file as it is: the
  // game plays without saving, with the saved values where they can be used.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& path, Log& log);

  [[nodiscard]] bool HasKey(std::string_view key) const;
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteAll();
  // Called by the engine once at the end of every frame.
  void EndFrame();
  [[nodiscard]] const StoreEntries& Entries() const { return entries_; }

 private:
  void Put(std::string_view key, StoreValue value);

  StoreEntries entries_;
  std::unique_ptr<StoreJournal> journal_;
};

}  // namespace er
