#include "engine/store/sqlite_journal.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/media/log.hpp"
#include "engine/store/damaged_file.hpp"
#include "engine/store/wal_file.hpp"

namespace er {

namespace fs = std::filesystem;

// sqlite3_close refuses to close a connection that still has unfinalized statements, so the
// statements made on a connection have to be gone before its SqliteDb is.
void SqliteCloser::operator()(sqlite3* db) const {
  sqlite3_close(db);
}
void SqliteFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

namespace {

// ReadSaveFile compares the column names and key positions with this layout, so a change here
// needs the same change there. The value column has no declared type, which lets SQLite keep
// integers and text as they were bound.
constexpr const char* kCreateTable = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// The file name goes to SQLite as a URI, so that no character of it can be
// taken for a URI parameter (Debian's SQLite reads "file:" names as URIs).
std::string ToUri(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) {
    absolute = path;
  }
  std::string uri = absolute.is_absolute() ? "file://" : "file:";
  for (const unsigned char c : absolute.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      std::array<char, 4> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "%%%02X", static_cast<unsigned>(c));
      uri += escaped.data();
    }
  }
  return uri;
}

// A failed open can leave no connection at all, for instance when memory runs out, and then only
// the result code can be turned into a message.
std::string ErrorText(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The byte count is asked for after the text, since it then refers to the UTF-8 form just
// produced. Building the string by length keeps null characters inside it, and SQL NULL gives an
// empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  const int bytes = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                         : std::string();
}

struct SqlError {
  int rc = SQLITE_OK;
  std::string message;  // empty on success
};

// Runs a constant statement and hands each row to `row`.
template <typename Row>
SqlError EachRow(sqlite3* db, const char* sql, Row&& row) {
  sqlite3_stmt* raw = nullptr;
  if (const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) {
    return {rc, sqlite3_errmsg(db)};
  }
  const SqliteStatement statement(raw);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    row(raw);
  }
  return rc == SQLITE_DONE ? SqlError{} : SqlError{rc, sqlite3_errmsg(db)};
}

// Only these say something about the file itself; every other failure
// (I/O, a full disk, permissions, locks, memory) is the machine's.
bool SaysDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

struct Header {
  // Unwritten: the first page is all zeros, as in a file whose first change
  // was cut short before SQLite wrote it.
  enum class Kind { Ours, Empty, Unwritten, Foreign, Unreadable };
  Kind kind = Kind::Ours;
  std::string reason;
};

// Decides from the first 100 bytes alone, so that files of other programs are
// never opened by SQLite (which may write to a database's -wal and -shm).
Header CheckHeader(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    return {Header::Kind::Unreadable, ec.message()};
  }
  if (size == 0) {
    return {Header::Kind::Empty, "the file is empty"};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    return {Header::Kind::Unreadable, "it cannot be opened for reading"};
  }
  std::array<unsigned char, 100> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  if (in.bad()) {
    return {Header::Kind::Unreadable, "its first bytes cannot be read"};
  }
  constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  if (std::all_of(header.begin(), header.end(), [](unsigned char b) { return b == 0; })) {
    return {Header::Kind::Unwritten, "not an SQLite database"};
  }
  if (in.gcount() != static_cast<std::streamsize>(header.size()) ||
      std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) {
    return {Header::Kind::Foreign, "not an SQLite database"};
  }
  const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                           (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
  if (id != static_cast<std::uint32_t>(kSaveApplicationId)) {
    std::array<char, 80> text{};
    std::snprintf(text.data(), text.size(), "belongs to another program: application_id 0x%08X",
                  static_cast<unsigned>(id));
    return {Header::Kind::Foreign, text.data()};
  }
  return {};
}

struct ReadOutcome {
  enum class Kind { Read, Damaged, Newer, Unusable };
  Kind kind = Kind::Read;
  std::string reason;
};

ReadOutcome Failed(const SqlError& error) {
  return {SaysDamaged(error.rc) ? ReadOutcome::Kind::Damaged : ReadOutcome::Kind::Unusable, error.message};
}

// Reads the format, checks the file and reads its rows into `contents`.
// Read-only and without the checkpoint on close, so the file and its -wal
// stay exactly as found if they have to be moved aside or cannot be written.
// With a -wal, the ordinary way lets SQLite rebuild the -shm, which is only
// an index of the -wal (its "readonly_shm" mode would spare it but stalls for
// seconds on a damaged -wal); `withoutSharedMemory` keeps that index in
// memory instead and takes no locks, for a disk that cannot be written.
ReadOutcome ReadTables(const fs::path& path, bool withoutSharedMemory, SaveFileContents& contents) {
  contents.entries.clear();
  contents.skippedKeys.clear();
  std::string uri = ToUri(path) + "?mode=ro";
  // Even a read-only connection creates a missing -wal (and its -shm);
  // without one there is nothing but the file to read, and it is read as if on
  // read-only media.
  const bool noWal = !PathTaken(WithSuffix(path, "-wal"));
  if (noWal) {
    uri += "&immutable=1";
  } else if (withoutSharedMemory) {
    uri += "&vfs=unix-none";
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    return Failed({rc, ErrorText(raw, rc)});
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (withoutSharedMemory && !noWal) {
    // Set before the first read, exclusive mode keeps the -wal's index in memory.
    if (SqlError error = EachRow(raw, "PRAGMA locking_mode=EXCLUSIVE", [](sqlite3_stmt*) {}); error.rc != SQLITE_OK) {
      return Failed(error);
    }
  }

  std::int64_t format = 0;
  if (SqlError error =
          EachRow(raw, "PRAGMA user_version", [&](sqlite3_stmt* row) { format = sqlite3_column_int64(row, 0); });
      error.rc != SQLITE_OK) {
    return Failed(error);
  }
  if (format > kSaveFormat) {
    return {ReadOutcome::Kind::Newer, "it was saved by a newer version of the game (save format " +
                                          std::to_string(format) + "; this version knows formats up to " +
                                          std::to_string(kSaveFormat) + ")"};
  }

  std::vector<std::string> check;
  if (SqlError error =
          EachRow(raw, "PRAGMA quick_check", [&](sqlite3_stmt* row) { check.push_back(ColumnText(row, 0)); });
      error.rc != SQLITE_OK) {
    return Failed(error);
  }
  if (check != std::vector<std::string>{"ok"}) {
    return {ReadOutcome::Kind::Damaged, "damaged: " + (check.empty() ? std::string("no check result") : check.front())};
  }

  std::vector<std::pair<std::string, int>> columns;
  if (SqlError error =
          EachRow(raw, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid",
                  [&](sqlite3_stmt* row) { columns.emplace_back(ColumnText(row, 0), sqlite3_column_int(row, 1)); });
      error.rc != SQLITE_OK) {
    return Failed(error);
  }
  if (columns != std::vector<std::pair<std::string, int>>{{"key", 1}, {"value", 0}}) {
    return {ReadOutcome::Kind::Damaged, "belongs to another program: it has no kv table of ours"};
  }

  SqlError error = EachRow(raw, "SELECT key, value FROM kv", [&](sqlite3_stmt* row) {
    // Types first: reading a column as text converts it.
    const int keyType = sqlite3_column_type(row, 0);
    const int valueType = sqlite3_column_type(row, 1);
    std::string key = ColumnText(row, 0);
    if (keyType != SQLITE_TEXT || (valueType != SQLITE_INTEGER && valueType != SQLITE_TEXT)) {
      contents.skippedKeys.push_back(std::move(key));
    } else if (valueType == SQLITE_INTEGER) {
      contents.entries.emplace(std::move(key), StoreValue{std::int64_t{sqlite3_column_int64(row, 1)}});
    } else {
      contents.entries.emplace(std::move(key), StoreValue{ColumnText(row, 1)});
    }
  });
  if (error.rc != SQLITE_OK) {
    contents.entries.clear();
    contents.skippedKeys.clear();
    return Failed(error);
  }
  return {};
}

// A kill in the middle of a rollback-journal transaction leaves a hot
// -journal; SQLite rolls it back at the first read of a connection that may write.
ReadOutcome RollBackJournal(const fs::path& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(ToUri(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
  const SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    return Failed({rc, ErrorText(raw, rc)});
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (SqlError error = EachRow(raw, "SELECT count(*) FROM sqlite_schema", [](sqlite3_stmt*) {});
      error.rc != SQLITE_OK) {
    return Failed(error);
  }
  return {};
}

}  // namespace

SaveFileContents ReadSaveFile(const fs::path& path) {
  SaveFileContents contents;
  const auto finish = [&contents](SaveFileContents::State state, std::string reason) {
    contents.state = state;
    contents.reason = std::move(reason);
    if (state != SaveFileContents::State::Ours &&
        !(state == SaveFileContents::State::Unusable && contents.valuesRead)) {
      contents.entries.clear();
      contents.skippedKeys.clear();
    }
    return contents;
  };
  using State = SaveFileContents::State;

  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    // Left over from a database that is gone: a fresh file must not inherit them.
    for (std::string_view suffix : kSaveCompanionSuffixes) {
      if (PathTaken(WithSuffix(path, suffix))) {
        return finish(State::Damaged, "the file is missing but its " + std::string(suffix) + " file is there");
      }
    }
    return contents;
  }
  if (ec) {
    return finish(State::Unusable, ec.message());
  }
  if (status.type() != fs::file_type::regular) {
    return finish(State::Damaged, "not a regular file");
  }
  Header header = CheckHeader(path);
  if (header.kind == Header::Kind::Ours || header.kind == Header::Kind::Empty ||
      header.kind == Header::Kind::Unwritten) {
    if (PathTaken(WithSuffix(path, "-journal"))) {
      const ReadOutcome rolledBack = RollBackJournal(path);
      if (rolledBack.kind == ReadOutcome::Kind::Damaged) {
        return finish(State::Damaged, rolledBack.reason);
      }
      if (rolledBack.kind != ReadOutcome::Kind::Read) {
        return finish(State::Unusable,
                      "a change cut short in its -journal cannot be rolled back: " + rolledBack.reason);
      }
      header = CheckHeader(path);
    }
  }
  switch (header.kind) {
    case Header::Kind::Foreign:
    case Header::Kind::Unwritten: return finish(State::Damaged, header.reason);
    case Header::Kind::Unreadable: return finish(State::Unusable, header.reason);
    case Header::Kind::Empty: {
      // All a kill can leave before the first save is laid out: nothing was saved yet.
      std::error_code walError;
      const std::uintmax_t walSize = fs::file_size(WithSuffix(path, "-wal"), walError);
      if (!walError && walSize > 0) {
        return finish(State::Damaged, "the file is empty but its -wal is not");
      }
      return contents;
    }
    case Header::Kind::Ours: break;
  }

  const WalCheck wal = CheckWalFile(WithSuffix(path, "-wal"));
  ReadOutcome read{ReadOutcome::Kind::Unusable, wal.damage};
  if (wal.readable) {
    contents.walDamage = wal.damage;
    read = ReadTables(path, false, contents);
  }
  switch (read.kind) {
    case ReadOutcome::Kind::Read: return finish(State::Ours, {});
    case ReadOutcome::Kind::Damaged: return finish(State::Damaged, read.reason);
    case ReadOutcome::Kind::Newer: return finish(State::Newer, read.reason);
    case ReadOutcome::Kind::Unusable: break;
  }
  // The ordinary read needs to write SQLite's index of the -wal: try without it.
  if (sqlite3_vfs_find("unix-none") != nullptr) {
    const ReadOutcome again = ReadTables(path, true, contents);
    if (again.kind == ReadOutcome::Kind::Newer) {
      return finish(State::Newer, again.reason);
    }
    contents.valuesRead = again.kind == ReadOutcome::Kind::Read;
  }
  return finish(State::Unusable, read.reason);
}

SqliteJournal::SqliteJournal(SqliteDb db, fs::path path, Log& log)
    : db_(std::move(db)), path_(std::move(path)), log_(log) {}

SqliteJournal::OpenResult SqliteJournal::Open(const fs::path& path, bool create, Log& log) {
  const fs::path wal = WithSuffix(path, "-wal");
  const fs::path shm = WithSuffix(path, "-shm");
  const bool hadWal = PathTaken(wal);
  const bool hadShm = PathTaken(shm);
  OpenResult result = Connect(path, create, log);
  if (!result.journal) {
    // The attempt may have made an empty -wal and its index; they were not there.
    std::error_code ec;
    if (!hadWal && fs::file_size(wal, ec) == 0 && !ec) {
      fs::remove(wal, ec);
    }
    if (!hadShm && !PathTaken(wal)) {
      fs::remove(shm, ec);
    }
  }
  return result;
}

SqliteJournal::OpenResult SqliteJournal::Connect(const fs::path& path, bool create, Log& log) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | (create ? SQLITE_OPEN_CREATE : 0);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(ToUri(path).c_str(), &raw, flags, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    return {nullptr, ErrorText(raw, rc)};
  }
  sqlite3_extended_result_codes(raw, 1);
  // Until the journal is whole, closing must not merge or delete the -wal.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    return {nullptr, "the file is read-only"};
  }
  const auto exec = [raw](const std::string& sql) {
    return sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? std::string()
                                                                                  : std::string(sqlite3_errmsg(raw));
  };
  if (create) {
    // Marked and laid out in one transaction, before the switch to WAL, so a
    // new file is either complete or empty. The numbers are our own constants, not input.
    std::string error =
        exec("BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kSaveApplicationId) +
             "; PRAGMA user_version = " + std::to_string(kSaveFormat) + "; " + kCreateTable + "; COMMIT");
    if (!error.empty()) {
      (void)exec("ROLLBACK");
      return {nullptr, error};
    }
  }
  std::string mode;
  if (SqlError error =
          EachRow(raw, "PRAGMA journal_mode=WAL", [&mode](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
      error.rc != SQLITE_OK) {
    return {nullptr, error.message};
  }
  if (mode != "wal") {
    log.Info("save file " + path.string() + " keeps a " + mode + " journal: WAL is not available here");
  }
  if (std::string error = exec("PRAGMA synchronous=FULL"); !error.empty()) {
    return {nullptr, error};
  }
  std::int64_t format = 0;
  if (SqlError error =
          EachRow(raw, "PRAGMA user_version", [&](sqlite3_stmt* row) { format = sqlite3_column_int64(row, 0); });
      error.rc != SQLITE_OK) {
    return {nullptr, error.message};
  }
  if (format > kSaveFormat) {
    return {nullptr, "it was saved by a newer version of the game"};  // written by another launch meanwhile
  }
  if (format < kSaveFormat) {
    if (std::string error = exec("PRAGMA user_version = " + std::to_string(kSaveFormat)); !error.empty()) {
      return {nullptr, error};
    }
  }
  std::unique_ptr<SqliteJournal> journal(new SqliteJournal(std::move(db), path, log));
  if (std::string error = journal->PrepareStatements(); !error.empty()) {
    return {nullptr, error};
  }
  // From here on the -wal is merged into the file when the game quits.
  sqlite3_db_config(journal->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {std::move(journal), {}};
}

// Needs the kv table to exist already, since SQLite resolves table names while preparing. The
// persistent flag tells it that these statements are kept and reused for a long time.
std::string SqliteJournal::PrepareStatements() {
  const std::pair<SqliteStatement*, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&clear_, "DELETE FROM kv"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(db_.get());
    }
    statement->reset(raw);
  }
  return {};
}

// Commits what the last frame left open. If that fails, or an earlier failure still stands, the
// changes in frame_ are lost with this object, hence the second error message. No exception may
// leave a destructor.
SqliteJournal::~SqliteJournal() {
  try {
    Commit();
    if (failing_) {
      log_.Error("save file " + path_.string() + ": the changes of the last frames could not be saved (" + lastError_ +
                 ")");
    }
  } catch (const std::exception&) {
    // Out of memory while shutting down: the connection still closes below.
  }
}

// The message is copied before the reset, and the reset happens on failure too, so that the
// statement can be bound and run again.
bool SqliteJournal::Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) {
    lastError_ = sqlite3_errmsg(db_.get());
  }
  sqlite3_reset(statement);
  return ok;
}

// The transaction starts with the first change of a frame, so a frame without changes costs no
// disk work. IMMEDIATE takes the write lock here, so a lock held by another connection shows up
// before anything is written.
bool SqliteJournal::Begin() {
  if (!inTransaction_) {
    if (!Step(begin_.get())) {
      return false;
    }
    inTransaction_ = true;
  }
  return true;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, because the statement keeps its bindings after the
// reset while the caller's strings may be gone.
bool SqliteJournal::Write(std::string_view key, const StoreValue& value) {
  sqlite3_stmt* statement = upsert_.get();
  // A null pointer would bind SQL NULL, and an empty string_view may carry one.
  const char* keyText = key.empty() ? "" : key.data();
  int rc = sqlite3_bind_text64(statement, 1, keyText, key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc == SQLITE_OK) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(statement, 2, *number);
    } else {
      const std::string& text = std::get<std::string>(value);
      rc = sqlite3_bind_text64(statement, 2, text.c_str(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  if (rc != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_.get());
    return false;
  }
  return Step(statement);
}

// The delete must come before the puts: frame_ holds only what was put after the last Clear, and
// the other order would wipe it. On false the caller has to call Fail to end the open transaction.
bool SqliteJournal::WriteWholeFrame() {
  if (!Begin() || (frameCleared_ && !Step(clear_.get()))) {
    return false;
  }
  for (const auto& [key, value] : frame_) {
    if (!Write(key, value)) {
      return false;
    }
  }
  return Step(commit_.get());
}

void SqliteJournal::Fail() {
  // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is 0 only
  // while a transaction is still open, so a second rollback is not attempted.
  if (sqlite3_get_autocommit(db_.get()) == 0) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
  inTransaction_ = false;
  if (!failing_) {
    failing_ = true;
    log_.Error("save file " + path_.string() + " could not be written (" + lastError_ +
               "); the changes are kept in memory and written again every frame");
  }
}

// The change goes into frame_ before SQLite is tried, so it is there to be repeated if the write
// fails. While failing, nothing else happens until Commit.
void SqliteJournal::Put(std::string_view key, const StoreValue& value) {
  if (auto it = frame_.find(key); it != frame_.end()) {
    it->second = value;
  } else {
    frame_.emplace(std::string(key), value);
  }
  if (!failing_ && !(Begin() && Write(key, value))) {
    Fail();
  }
}

void SqliteJournal::Clear() {
  // Puts made earlier in the frame are void after a clear, so a rewrite needs only the flag and
  // the puts that follow.
  frame_.clear();
  frameCleared_ = true;
  if (!failing_ && !(Begin() && Step(clear_.get()))) {
    Fail();
  }
}

void SqliteJournal::Commit() {
  if (!inTransaction_ && !failing_) {
    // Nothing changed this frame. Once the game has rested a while after a
    // change, the -wal is merged, so that it does not wait for the quit.
    constexpr int kRestFrames = 60;
    if (unmerged_ && ++quietFrames_ >= kRestFrames) {
      quietFrames_ = 0;
      unmerged_ = !Checkpoint(false).empty();
    }
    return;
  }
  if (!(failing_ ? WriteWholeFrame() : Step(commit_.get()))) {
    Fail();
    return;
  }
  inTransaction_ = false;
  unmerged_ = true;
  quietFrames_ = 0;
  frame_.clear();
  frameCleared_ = false;
  if (failing_) {
    failing_ = false;
    log_.Info("save file " + path_.string() + " is written again");
  }
}

std::string SqliteJournal::Checkpoint(bool truncate) {
  const int rc = sqlite3_wal_checkpoint_v2(
      db_.get(), nullptr, truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db_.get()));
}

}  // namespace er
