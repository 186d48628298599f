/*
 * Reads, creates and writes the save file, an SQLite database with one key/value table.
 * ReadSaveFile inspects an existing file read-only and sorts it into missing, ours or unreadable,
 * and Open then makes a second, writable connection whose statements are prepared up front. From
 * there a change goes through Put or Clear into the current transaction and also into frame_, and
 * Commit ends both together. If SQLite refuses a step, Fail rolls back and the journal works from
 * frame_ alone until one Commit manages to write all of it.
 */
#include "engine/store/sqlite_journal.hpp"

#include <sqlite3.h>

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

// Runs a constant statement and hands each row to `row`; returns the error, empty on success.
template <typename Row>
std::string EachRow(sqlite3* db, const char* sql, Row&& row) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    return sqlite3_errmsg(db);
  }
  // Owns the statement from here on, so it is finalized on each way out, also when `row` throws.
  // The error text is copied into the returned string before that happens.
  const SqliteStatement statement(raw);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    row(raw);
  }
  return rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
}

// Decides from the first 100 bytes alone, so that files of other programs are
// never opened by SQLite (which may write to a database's -wal and -shm).
std::string CheckHeader(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    return ec.message();
  }
  if (size == 0) {
    return "the file is empty";
  }
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 100> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  if (!in) {
    return "not an SQLite database";
  }
  // The length is given explicitly because the terminating null is part of the 16-byte signature.
  constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) {
    return "not an SQLite database";
  }
  // SQLite stores the application id big-endian at offset 68, so the bytes 45 6E 52 6D give
  // 0x456E526D, the id of our saves.
  const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                           (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
  if (id != static_cast<std::uint32_t>(kSaveApplicationId)) {
    std::array<char, 80> text{};
    std::snprintf(text.data(), text.size(), "belongs to another program: application_id 0x%08X",
                  static_cast<unsigned>(id));
    return text.data();
  }
  return {};
}

}  // namespace

SaveFileContents ReadSaveFile(const fs::path& path) {
  SaveFileContents contents;
  // Also drops what was collected so far, so an error halfway through the rows does not pass on a
  // partial set of entries.
  const auto unreadable = [&contents](std::string reason) {
    contents.state = SaveFileContents::State::Unreadable;
    contents.reason = std::move(reason);
    contents.entries.clear();
    contents.skippedKeys.clear();
    return contents;
  };

  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before `ec`, because a missing file may set an error code as well and would otherwise
  // be reported as unreadable.
  if (status.type() == fs::file_type::not_found) {
    // Left over from a database that is gone: a fresh file must not inherit them.
    for (std::string_view suffix : kSaveCompanionSuffixes) {
      if (PathTaken(WithSuffix(path, suffix))) {
        return unreadable("the file is missing but its " + std::string(suffix) + " file is there");
      }
    }
    return contents;
  }
  if (ec) {
    return unreadable(ec.message());
  }
  if (status.type() != fs::file_type::regular) {
    return unreadable("not a regular file");
  }
  if (std::string reason = CheckHeader(path); !reason.empty()) {
    return unreadable(std::move(reason));
  }

  // Read-only and without the checkpoint on close, so the file and its -wal
  // stay exactly as found if they have to be moved aside. SQLite may still
  // rebuild the -shm, which is only an index of the -wal. (Its "readonly_shm"
  // mode would spare the -shm but stalls for seconds on a damaged -wal.)
  const std::string uri = ToUri(path) + "?mode=ro";
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  // Takes ownership before the result is checked: SQLite usually hands out a connection even when
  // opening fails, and that one must be closed too.
  const SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    return unreadable(ErrorText(raw, rc));
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::vector<std::string> check;
  if (std::string error =
          EachRow(raw, "PRAGMA quick_check", [&](sqlite3_stmt* row) { check.push_back(ColumnText(row, 0)); });
      !error.empty()) {
    return unreadable(std::move(error));
  }
  // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
  // the first one becomes the reason.
  if (check != std::vector<std::string>{"ok"}) {
    return unreadable("damaged: " + (check.empty() ? std::string("no check result") : check.front()));
  }

  // pk is the column's 1-based place in the primary key, or 0 outside it, so our table reads as
  // key 1, value 0. A missing table gives no rows and fails the same comparison, as does an
  // additional column.
  std::vector<std::pair<std::string, int>> columns;
  if (std::string error =
          EachRow(raw, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid",
                  [&](sqlite3_stmt* row) { columns.emplace_back(ColumnText(row, 0), sqlite3_column_int(row, 1)); });
      !error.empty()) {
    return unreadable(std::move(error));
  }
  if (columns != std::vector<std::pair<std::string, int>>{{"key", 1}, {"value", 0}}) {
    return unreadable("belongs to another program: it has no kv table of ours");
  }

  std::string error = EachRow(raw, "SELECT key, value FROM kv", [&](sqlite3_stmt* row) {
    // Types first: reading a column as text converts it.
    const int keyType = sqlite3_column_type(row, 0);
    const int valueType = sqlite3_column_type(row, 1);
    std::string key = ColumnText(row, 0);
    // A blob, real or NULL value lands in skippedKeys, as does a row whose key is not text; the
    // key's text form is kept only for reporting.
    if (keyType != SQLITE_TEXT || (valueType != SQLITE_INTEGER && valueType != SQLITE_TEXT)) {
      contents.skippedKeys.push_back(std::move(key));
    } else if (valueType == SQLITE_INTEGER) {
      contents.entries.emplace(std::move(key), StoreValue{std::int64_t{sqlite3_column_int64(row, 1)}});
    } else {
      contents.entries.emplace(std::move(key), StoreValue{ColumnText(row, 1)});
    }
  });
  if (!error.empty()) {
    return unreadable(std::move(error));
  }
  contents.state = SaveFileContents::State::Ours;
  return contents;
}

SqliteJournal::SqliteJournal(SqliteDb db, fs::path path, Log& log)
    : db_(std::move(db)), path_(std::move(path)), log_(log) {}

SqliteJournal::OpenResult SqliteJournal::Open(const fs::path& path, bool create, Log& log) {
  // Without the create flag a file that has vanished since it was read is an error, not a new
  // empty database without our table.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | (create ? SQLITE_OPEN_CREATE : 0);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(ToUri(path).c_str(), &raw, flags, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    return {nullptr, ErrorText(raw, rc)};
  }
  sqlite3_extended_result_codes(raw, 1);
  // SQLite falls back to a read-only connection when the file is write-protected and still reports
  // success, so this has to be asked separately.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    return {nullptr, "the file is read-only"};
  }
  const auto exec = [raw](const std::string& sql) {
    return sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? std::string()
                                                                                  : std::string(sqlite3_errmsg(raw));
  };
  if (create) {
    // Marked and laid out in one transaction, before the switch to WAL, so a
    // new file is either complete or empty. The id is our own constant, not input.
    std::string error = exec("BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kSaveApplicationId) + "; " +
                             kCreateTable + "; COMMIT");
    // sqlite3_exec stops at the first statement that fails, which can leave the transaction open.
    // If BEGIN itself failed there is nothing to roll back, so the result of the rollback is
    // ignored.
    if (!error.empty()) {
      (void)exec("ROLLBACK");
      return {nullptr, error};
    }
  }
  std::string mode;
  if (std::string error =
          EachRow(raw, "PRAGMA journal_mode=WAL", [&mode](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
      !error.empty()) {
    return {nullptr, error};
  }
  if (mode != "wal") {
    log.Info("save file " + path.string() + " keeps a " + mode + " journal: WAL is not available here");
  }
  // In WAL mode FULL syncs the log at each commit, so a committed frame also survives a power cut.
  if (std::string error = exec("PRAGMA synchronous=FULL"); !error.empty()) {
    return {nullptr, error};
  }
  std::unique_ptr<SqliteJournal> journal(new SqliteJournal(std::move(db), path, log));
  if (std::string error = journal->PrepareStatements(); !error.empty()) {
    return {nullptr, error};
  }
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

// Suppose a=1 is put and the commit fails: frame_ keeps it. In the next frame b=2 goes to frame_
// only, and this call writes a and b in one transaction. frame_ is emptied only after success, so
// another failure repeats the same set plus newer changes.
void SqliteJournal::Commit() {
  if (!inTransaction_ && !failing_) {
    return;  // nothing changed this frame
  }
  if (!(failing_ ? WriteWholeFrame() : Step(commit_.get()))) {
    Fail();
    return;
  }
  inTransaction_ = false;
  frame_.clear();
  frameCleared_ = false;
  if (failing_) {
    failing_ = false;
    log_.Info("save file " + path_.string() + " is written again");
  }
}

}  // namespace er
