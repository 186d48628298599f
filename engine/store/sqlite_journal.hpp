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
// The layout of the save, kept in its user_version: one kv table of keys and
// integer or text values. Saves from before the number was kept read 0 and
// have the same layout. A larger number is a save of a newer game.
inline constexpr std::int32_t kSaveFormat = 1;

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// What an existing save file holds.
struct SaveFileContents {
  enum class State {
    Missing,   // nothing there yet, or an empty file: a first launch killed before its first save
    Ours,      // read and checked: it can be written from now on
    Damaged,   // proven not ours, or damaged: to be moved aside
    Newer,     // a save of a newer game: to be left untouched
    Unusable,  // the disk or a permission stands in the way; `entries` holds the saved values if `valuesRead`
  };
  State state = State::Missing;
  std::string reason;  // why it is damaged, newer or unusable
  bool valuesRead = false;
  // Set when the -wal holds saved changes that SQLite's recovery drops; the
  // entries are what comes before the damage.
  std::string walDamage;
  StoreEntries entries;
  // Keys of rows whose key or value is of a kind the store does not hold; they
  // are left in the file untouched.
  std::vector<std::string> skippedKeys;
};

// Reads the save without changing it or its companions, with one exception:
// a -journal left by a kill in the middle of a change is rolled back first, as
// SQLite does before any read (only a first launch, or a file system without
// WAL, writes through a -journal). A disk that cannot be written does not stop
// the read: the values are then read without SQLite's shared-memory index.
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
  // `create` lays out a new save at a path that is free or holds an empty
  // file; otherwise the file must be one ReadSaveFile found to be ours. If
  // opening fails, the files are left as they were. `log` must outlive the journal.
  [[nodiscard]] static OpenResult Open(const std::filesystem::path& path, bool create, Log& log);

  ~SqliteJournal() override;
  SqliteJournal(const SqliteJournal&) = delete;
  SqliteJournal& operator=(const SqliteJournal&) = delete;

  void Put(std::string_view key, const StoreValue& value) override;
  void Clear() override;
  void Commit() override;

  // Merges the -wal into the file; `truncate` also empties the -wal. Returns
  // the error, empty on success.
  [[nodiscard]] std::string Checkpoint(bool truncate);

 private:
  SqliteJournal(SqliteDb db, std::filesystem::path path, Log& log);
  [[nodiscard]] static OpenResult Connect(const std::filesystem::path& path, bool create, Log& log);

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
  // Frames since the last change, and whether the -wal holds changes the file lacks.
  int quietFrames_ = 0;
  bool unmerged_ = false;
};

}  // namespace er
