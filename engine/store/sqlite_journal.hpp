#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace er {

// Marks a database file as a save of this game ("EnRm").
inline constexpr std::int32_t kSaveApplicationId = 0x456E526D;

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// What an existing save file holds, read without changing it or its companions.
struct SaveFileContents {
  enum class State { Missing, Ours, Unreadable };
  State state = State::Missing;
  std::string reason;  // why it is unreadable
  StoreEntries entries;
  // Keys of rows whose key or value is of a kind the store does not hold; they
  // are left in the file untouched.
  std::vector<std::string> skippedKeys;
};

[[nodiscard]] SaveFileContents ReadSaveFile(const std::filesystem::path& path);

// Writes the store's changes to the save file, one transaction per frame.
// A failed write is reported once and the whole frame is written again at
// every later commit until it succeeds, so nothing is lost while the game runs.
class SqliteJournal final : public StoreJournal {
 public:
  struct OpenResult {
    std::unique_ptr<SqliteJournal> journal;
    std::string error;
  };
  // `create` makes a new save at a path that must not exist yet; otherwise the
  // file must be one ReadSaveFile found to be ours. `log` must outlive the journal.
  [[nodiscard]] static OpenResult Open(const std::filesystem::path& path, bool create, Log& log);

  ~SqliteJournal() override;
  SqliteJournal(const SqliteJournal&) = delete;
  SqliteJournal& operator=(const SqliteJournal&) = delete;

  void Put(std::string_view key, const StoreValue& value) override;
  void Clear() override;
  void Commit() override;

 private:
  SqliteJournal(SqliteDb db, std::filesystem::path path, Log& log);

  [[nodiscard]] std::string PrepareStatements();
  [[nodiscard]] bool Step(sqlite3_stmt* statement);
  [[nodiscard]] bool Begin();
  [[nodiscard]] bool Write(std::string_view key, const StoreValue& value);
  [[nodiscard]] bool WriteWholeFrame();
  void Fail();

  // Declared before the statements so that they are finalized before it closes.
  SqliteDb db_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement upsert_;
  SqliteStatement clear_;
  std::filesystem::path path_;
  Log& log_;
  std::string lastError_;
  bool inTransaction_ = false;
  bool failing_ = false;
  // The changes since the last successful commit, to write again after a failure.
  StoreEntries frame_;
  bool frameCleared_ = false;
};

}  // namespace er
