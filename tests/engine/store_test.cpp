/*
 * Tests the key-value store on its own, through a journal, and against a real save file.
 * StoreFileTest gives each of its cases a fresh folder; a case changes the store, ends a frame or
 * destroys the store, and then compares what a second SQLite connection, a reopened store or the
 * raw bytes show. A frame is the unit of saving: changes are visible in memory at once and reach
 * the file together at EndFrame or in the destructor. Trouble with the file is expected as a line
 * in the Log, so many cases also count the errors.
 */
#include "engine/store/store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/media/log.hpp"
#include "engine/store/damaged_file.hpp"
#include "engine/store/sqlite_journal.hpp"

namespace er {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A second connection, as another process would see the file.
void Sql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // The create flag lets kDamagedCases build foreign databases with this helper. A failed ASSERT
  // leaves only this function, and the calling test goes on.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// First column of each row, read by a second connection.
std::vector<std::string> Rows(const fs::path& path, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    rows.emplace_back(text != nullptr ? text : "");
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

StoreEntries ReadBySecondConnection(const fs::path& path) {
  StoreEntries entries;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr), SQLITE_OK);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // The byte count is passed along because a key or text may contain a NUL, where a plain C
    // string would end.
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
      entries.emplace(key, StoreValue{std::int64_t{sqlite3_column_int64(statement, 1)}});
    } else {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      entries.emplace(key, StoreValue{std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)))});
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return entries;
}

std::vector<std::string> Errors(const Log& log) {
  std::vector<std::string> errors;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error) {
      errors.push_back(line.text);
    }
  }
  return errors;
}

// A value of the other kind reads as the fallback and is not converted, and setting a key again
// replaces both value and kind. The empty string is a valid key, which makes two entries at the
// end: door and the empty key.
TEST(KeyValueStoreTest, GetSetHasDefaultsAndKindReplacement) {
  KeyValueStore store;
  EXPECT_FALSE(store.HasKey("door"));
  EXPECT_EQ(store.GetInt("door"), 0);
  EXPECT_EQ(store.GetInt("door", 7), 7);
  EXPECT_EQ(store.GetString("door"), "");
  EXPECT_EQ(store.GetString("door", "shut"), "shut");

  store.SetInt("door", -3);
  EXPECT_TRUE(store.HasKey("door"));
  EXPECT_EQ(store.GetInt("door", 7), -3);
  EXPECT_EQ(store.GetString("door", "shut"), "shut");

  store.SetString("door", "open");
  EXPECT_EQ(store.GetString("door"), "open");
  EXPECT_EQ(store.GetInt("door", 7), 7);

  store.SetInt("door", 2);
  EXPECT_EQ(store.GetInt("door"), 2);
  EXPECT_EQ(store.GetString("door", "shut"), "shut");

  store.SetString("", "");
  EXPECT_TRUE(store.HasKey(""));
  EXPECT_EQ(store.GetString("", "none"), "");
  EXPECT_EQ(store.Entries().size(), 2U);
}

// 2 to the power of 40 is held as it is but does not fit an int, so GetInt gives the fallback 9;
// INT_MAX itself, 2147483647, still fits.
TEST(KeyValueStoreTest, IntegerBeyondIntReadsAsFallback) {
  const KeyValueStore store(StoreEntries{{"big", std::int64_t{1} << 40}, {"max", std::int64_t{INT_MAX}}}, nullptr);
  EXPECT_EQ(store.GetInt("big", 9), 9);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
}

TEST(KeyValueStoreTest, DeleteAllRemovesEveryKey) {
  KeyValueStore store;
  store.SetInt("a", 1);
  store.SetString("b", "x");
  store.DeleteAll();
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(store.HasKey("a"));
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a"), 4);
}

// Writes each journal call down as a line of text. The list belongs to the test, because the store
// takes over the journal; it must outlive the store, so the test declares it first.
class RecordingJournal final : public StoreJournal {
 public:
  explicit RecordingJournal(std::vector<std::string>& calls) : calls_(calls) {}
  void Put(std::string_view key, const StoreValue& value) override {
    const auto* number = std::get_if<std::int64_t>(&value);
    calls_.push_back("put " + std::string(key) + " " +
                     (number != nullptr ? std::to_string(*number) : std::get<std::string>(value)));
  }
  void Clear() override { calls_.emplace_back("clear"); }
  void Commit() override { calls_.emplace_back("commit"); }

 private:
  std::vector<std::string>& calls_;
};

TEST(KeyValueStoreTest, ForwardsEveryChangeToTheJournal) {
  std::vector<std::string> calls;
  KeyValueStore store({}, std::make_unique<RecordingJournal>(calls));
  store.SetInt("a", 1);
  store.SetInt("a", 1);  // the same value again is no change
  store.SetString("a", "x");
  store.DeleteAll();
  store.SetInt("b", 2);
  store.EndFrame();
  // A frame without changes still commits, hence the second commit in the list.
  store.EndFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"put a 1", "put a x", "clear", "put b 2", "commit", "commit"}));
}

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "store_test-XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern, so the folder name is read back from it
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "save.db";
    log_.SetEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::unique_ptr<KeyValueStore> Open() { return KeyValueStore::OpenFile(path_, log_); }

  fs::path dir_;
  fs::path path_;
  Log log_;
};

TEST_F(StoreFileTest, ValuesSurviveReopen) {
  path_ = dir_ / "saves" / "slot 1" / "save.db";  // folders are made as needed
  // Values that are easily damaged on the way: the limits of int, digits that must stay text, an
  // empty key and value, text beyond ASCII, a NUL in the middle, and a key that would break SQL
  // pasted together from strings.
  const StoreEntries expected{
      {"min", std::int64_t{INT_MIN}},
      {"max", std::int64_t{INT_MAX}},
      {"digits", "42"s},
      {"", ""s},
      {"wand \xE2\x9C\xA8", "sparkle"s},
      {"nul", "a\0b"s},
      {"quote'); DROP TABLE kv;--", 1},
  };
  auto store = Open();
  for (const auto& [key, value] : expected) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      store->SetInt(key, static_cast<int>(*number));
    } else {
      store->SetString(key, std::get<std::string>(value));
    }
  }
  store->EndFrame();
  store.reset();

  store = Open();
  EXPECT_EQ(store->Entries(), expected);
  EXPECT_EQ(store->GetString("digits"), "42");
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_TRUE(Errors(log_).empty());
}

TEST_F(StoreFileTest, NewFileIsMarkedAsOursAndUsesWal) {
  auto store = Open();
  // The application id tells a save from another program's database, a difference kDamagedCases
  // relies on; write-ahead logging lets the other cases read the file while the store is in use.
  EXPECT_EQ(Rows(path_, "PRAGMA application_id"), std::vector<std::string>{std::to_string(kSaveApplicationId)});
  EXPECT_EQ(Rows(path_, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(StoreFileTest, DestructorCommitsPendingWrites) {
  auto store = Open();
  // No EndFrame follows, so the write can reach the file only through the destructor.
  store->SetInt("coins", 3);
  store.reset();
  EXPECT_EQ(Open()->GetInt("coins"), 3);
}

TEST_F(StoreFileTest, FrameReachesTheFileOnlyAtEndFrame) {
  auto store = Open();
  store->SetInt("a", 1);
  store->EndFrame();
  store->SetInt("a", 2);
  store->SetString("b", "x");
  // The second connection still sees a = 1 and no b, because the frame holding both changes has
  // not ended.
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"a", 1}}));
  store->EndFrame();
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"a", 2}, {"b", "x"s}}));

  store->DeleteAll();
  store->SetInt("c", 3);
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"a", 2}, {"b", "x"s}}));
  store->EndFrame();
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"c", 3}}));
}

TEST_F(StoreFileTest, KillMidFrameLeavesTheLastWholeFrame) {
  // The fork comes before this process opens the save, as an SQLite connection must not be carried
  // across a fork.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log childLog;
    childLog.SetEcho(false);
    auto store = KeyValueStore::OpenFile(path_, childLog);
    store->SetInt("frame", 1);
    store->SetString("note", "whole");
    store->EndFrame();
    store->SetInt("frame", 2);
    store->DeleteAll();
    store->SetInt("half", 1);
    // _exit runs no destructors, so the store cannot commit its open frame; only the first frame,
    // with frame = 1 and note, may be found later. The exit code tells the parent whether the
    // child logged errors.
    _exit(Errors(childLog).empty() ? 0 : 1);  // killed: nothing is closed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(Open()->Entries(), (StoreEntries{{"frame", 1}, {"note", "whole"s}}));
  EXPECT_TRUE(Errors(log_).empty());
}

TEST_F(StoreFileTest, FailedWriteIsReportedOnceAndRetriedUntilItSucceeds) {
  auto store = Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
            SQLITE_OK);  // holds the write lock

  store->SetInt("a", 1);
  // Both frames fail while the other connection holds the lock. Memory still has the new values,
  // and the second failure adds no second error.
  store->EndFrame();
  store->SetInt("b", 2);
  store->EndFrame();
  EXPECT_EQ(store->GetInt("b"), 2);
  ASSERT_EQ(Errors(log_).size(), 1U);
  EXPECT_NE(Errors(log_)[0].find("could not be written"), std::string::npos) << Errors(log_)[0];

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  // Nothing was set since the failures, so this EndFrame writes a and b from the frames that could
  // not be saved, and the recovery is logged below the error level.
  store->EndFrame();
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(Errors(log_).size(), 1U);
  EXPECT_EQ(log_.Lines().back().text, "save file " + path_.string() + " is written again");
  sqlite3_close(other);
}

TEST_F(StoreFileTest, RowsOfAnotherKindAreReportedAndLeftInTheFile) {
  auto store = Open();
  store->SetInt("kept", 1);
  store.reset();
  // Three rows the store cannot hold: a real value, a NULL, and a key stored as a blob, whose
  // bytes 68 69 spell hi. They have to be counted, skipped and still be there after the next
  // write.
  Sql(path_, "INSERT INTO kv VALUES('pi', 3.25), ('nothing', NULL), (x'6869', 5)");

  store = Open();
  EXPECT_EQ(store->Entries(), (StoreEntries{{"kept", 1}}));
  ASSERT_EQ(Errors(log_).size(), 1U);
  EXPECT_NE(Errors(log_)[0].find("3 entries"), std::string::npos) << Errors(log_)[0];
  store->SetInt("more", 2);
  store.reset();
  EXPECT_EQ(Rows(path_, "SELECT key || ':' || typeof(value) FROM kv ORDER BY 1"),
            (std::vector<std::string>{"hi:integer", "kept:integer", "more:integer", "nothing:null", "pi:real"}));
}

TEST_F(StoreFileTest, UncreatableFileFallsBackToMemory) {
  WriteBytes(dir_ / "blocker", "a file where the folder should be");
  path_ = dir_ / "blocker" / "save.db";
  auto store = Open();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(Errors(log_).size(), 1U);
  EXPECT_NE(Errors(log_)[0].find("playing without saving"), std::string::npos) << Errors(log_)[0];
  store->SetInt("a", 1);
  store->EndFrame();
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where the folder should be");
}

struct DamagedCase {
  const char* name;
  void (*make)(const fs::path& path);  // leaves the damaged save at `path`, or nothing
  std::vector<std::string> companions;
  const char* reasonPart;
};

void MakeTruncated(const fs::path& path) {
  {
    // The inner block destroys the store, so its writes are committed and the file is closed
    // before it is read. The values alone take 2000 x 100 = 200000 bytes, so cutting the file in
    // half loses many whole pages while its start stays intact.
    Log log;
    auto store = KeyValueStore::OpenFile(path, log);
    for (int i = 0; i < 2000; ++i) {
      store->SetString("key " + std::to_string(i), std::string(100, 'v'));
    }
  }
  const std::string whole = ReadBytes(path);
  WriteBytes(path, whole.substr(0, whole.size() / 2));
}

const DamagedCase kDamagedCases[] = {
    {"text file",
     [](const fs::path& p) { WriteBytes(p, "not a save, just words\n"); },
     {"-wal", "-shm"},
     "not an SQLite database"},
    {"truncated database", MakeTruncated, {"-wal", "-shm"}, "malformed"},
    {"empty file", [](const fs::path& p) { WriteBytes(p, ""); }, {"-wal", "-shm"}, "empty"},
    {"another program's database",
     [](const fs::path& p) { Sql(p, "PRAGMA application_id = 7; CREATE TABLE scores(name, points)"); },
     {"-wal", "-shm", "-journal"},
     "another program"},
    {"our mark on foreign tables",
     [](const fs::path& p) {
       // The right application id is not enough: without the kv table the file is not taken as a
       // save.
       Sql(p, "PRAGMA application_id = " + std::to_string(kSaveApplicationId) + "; CREATE TABLE scores(name, points)");
     },
     {"-wal", "-shm"},
     "no kv table"},
    {"only a -wal left", [](const fs::path&) {}, {"-wal"}, "missing"},
};

TEST_F(StoreFileTest, DamagedFileIsMovedAsideWithItsCompanionsAndAFreshStoreIsUsed) {
  for (const DamagedCase& c : kDamagedCases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    path_ = folder / "save.db";
    c.make(path_);
    std::vector<std::pair<std::string, std::string>> originals;  // suffix, content
    if (fs::exists(path_)) {
      originals.emplace_back("", ReadBytes(path_));
    }
    for (const std::string& suffix : c.companions) {
      originals.emplace_back(suffix, suffix + " of " + c.name);
      WriteBytes(path_.string() + suffix, originals.back().second);
    }

    Log log;
    log.SetEcho(false);
    auto store = KeyValueStore::OpenFile(path_, log);
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 1U);
    const std::string& line = errors[0];
    // The line is taken apart as head, reason, movedTo, new name and tail; head and tail are
    // checked first because the reason and the new name are found by subtracting their lengths.
    const std::string head = "save file " + path_.string() + " could not be read (";
    const std::string movedTo = "; moved aside to ";
    const std::string tail = ", starting fresh";
    ASSERT_EQ(line.rfind(head, 0), 0U) << line;
    ASSERT_GE(line.size(), tail.size());
    ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    const std::size_t at = line.find(movedTo);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_NE(line.substr(head.size(), at - head.size()).find(c.reasonPart), std::string::npos) << line;
    // Everything up to the end of movedTo is cut off, and so is the tail. In a line of 200
    // characters with at = 100, movedTo has 17 and the tail 16, so the name starts at 117 and is
    // 200 - 16 - 100 - 17 = 67 long.
    const std::string aside = line.substr(at + movedTo.size(), line.size() - tail.size() - at - movedTo.size());
    EXPECT_EQ(aside.rfind(path_.string() + ".damaged-", 0), 0U) << aside;
    for (const auto& [suffix, content] : originals) {
      if (suffix == "-shm") {
        EXPECT_TRUE(fs::exists(aside + suffix));  // SQLite's index of the -wal; it may be rebuilt
      } else {
        EXPECT_EQ(ReadBytes(aside + suffix), content) << suffix;
      }
    }

    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("fresh", 1);
    store.reset();
    Log again;
    EXPECT_EQ(KeyValueStore::OpenFile(path_, again)->Entries(), (StoreEntries{{"fresh", 1}}));
    EXPECT_TRUE(Errors(again).empty());
  }
}

TEST_F(StoreFileTest, AsideNameNeverReusesATakenName) {
  EXPECT_EQ(PickAsideName(path_, "20261223-101500"), dir_ / "save.db.damaged-20261223-101500");
  WriteBytes(dir_ / "save.db.damaged-20261223-101500", "older");
  WriteBytes(dir_ / "save.db.damaged-20261223-101500-2-shm", "older");
  // The plain name is taken, and so is number 2, because a companion of it exists although the
  // file itself does not; 3 is the first free number.
  EXPECT_EQ(PickAsideName(path_, "20261223-101500"), dir_ / "save.db.damaged-20261223-101500-3");
}

}  // namespace
}  // namespace er
