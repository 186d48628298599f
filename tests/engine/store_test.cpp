/*
 * Checks a key-value store that keeps its entries in an SQLite file: what it holds in memory, what
 * reaches the file, and what happens when the file, its companions or the disk are bad. Most file
 * tests follow one path: prepare a save in a temporary folder, open it through the store, then
 * compare the entries, the logged errors and the bytes on disk. Results are read back by a
 * separate SQLite connection or by opening the store again, so a store that merely remembers its
 * values does not pass. Kills are played by child processes that exit without closing, and disk
 * failures by a replacement SQLite VFS whose settings are shared statics.
 */
#include "engine/store/store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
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

// A file that cannot be opened reads as an empty string, just like an empty one, so a comparison
// proves that the file exists only when the expected content is not empty.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when this returns. Old content is dropped, not overwritten in part.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A second connection, as another process would see the file.
void Sql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // The create flag lets a test build a database from nothing. A failed ASSERT leaves just this
  // helper; the calling test runs on, already marked as failed.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // If this is the last connection to a WAL database, closing it also merges the -wal, so the
  // change then stands in the main file.
  sqlite3_close(db);
}

// First column of each row, read by a second connection.
std::vector<std::string> Rows(const fs::path& path, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Any result other than a row ends the loop, an error included, so a failed read shows up as
  // missing rows in the caller's comparison.
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    rows.emplace_back(text != nullptr ? text : "");
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Sees what is committed, not what a store still holds back for the current frame. Whatever is not
// an integer is taken as text, so the table may hold just these two kinds of value.
StoreEntries ReadBySecondConnection(const fs::path& path) {
  StoreEntries entries;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr), SQLITE_OK);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // The length comes from SQLite rather than from a terminating zero, so keys and texts with a
    // NUL inside compare in full.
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

// Keeps the lines of level Error, in log order. Notices such as the one that writing works again
// are left out, which lets tests demand exactly one error even after a recovery.
std::vector<std::string> Errors(const Log& log) {
  std::vector<std::string> errors;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error) {
      errors.push_back(line.text);
    }
  }
  return errors;
}

// Everything in `dir` by name, with the size and a hash of each file; -shm
// files, which SQLite may rebuild from the -wal at any read, by name only.
std::map<std::string, std::string> Folder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // A name has to be longer than the suffix itself to count as an index file; shorter names
    // would also make the substr start wrap around.
    const bool index = name.size() > 4 && name.substr(name.size() - 4) == "-shm";
    // Every -shm file gets the size and hash of an empty string, so two snapshots differ when one
    // appears or vanishes but not when its content changes.
    const std::string bytes = index ? std::string() : ReadBytes(entry.path());
    files[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// Runs `body` in a child process and returns its exit status; the child ends
// with _exit, as if killed, so nothing is closed or merged.
template <typename Body>
int InChild(Body&& body) {
  const pid_t child = fork();
  if (child == 0) {
    // _exit skips destructors and exit handlers, so the child neither commits an open store nor
    // runs the test framework's own ending.
    _exit(body());
  }
  int status = 0;
  // A failed fork or wait, or a child ended by a signal, gives -1. Exit statuses lie between 0 and
  // 255, so callers cannot mistake it for one.
  if (child == -1 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

// Leaves a save whose last frames are only in its -wal, as a game killed
// while playing leaves it; one frame per entry, in order.
void SaveLeftInTheWal(const fs::path& path, const std::vector<std::pair<std::string, StoreValue>>& frames) {
  // The child reports through its exit status, because a failed expectation inside it would not be
  // counted by the parent process.
  ASSERT_EQ(InChild([&] {
              Log log;
              log.SetEcho(false);
              auto store = KeyValueStore::OpenFile(path, log);
              for (const auto& [key, value] : frames) {
                if (const auto* number = std::get_if<std::int64_t>(&value)) {
                  store->SetInt(key, static_cast<int>(*number));
                } else {
                  store->SetString(key, std::get<std::string>(value));
                }
                store->EndFrame();
              }
              // Leaves while the store is still alive, so its destructor cannot merge the -wal.
              // The return after it just gives the lambda its int result.
              _exit(Errors(log).empty() ? 0 : 1);  // killed: nothing is closed
              return 1;
            }),
            0);
  // Makes sure the setup did its job: with an empty -wal the tests built on it would prove
  // nothing.
  ASSERT_GT(fs::file_size(path.string() + "-wal"), 0U);
}

// Stands in for the disk below SQLite while it lives: the default VFS with
// writes refused as a full disk or a read-only folder would refuse them, or
// failing as a disk with a bad moment does (EIO). Tests run as root, for whom
// file permissions refuse nothing. With `refusals`, only that many writes
// that grow a file (or maps of the -wal's index) are refused, and the disk
// works again after them.
class RefusingDisk {
 public:
  // Full and Failing refuse the writes that grow a file and differ in the error code. ReadOnly
  // refuses all writing, truncating, deleting and creating, whatever the refusal count says.
  enum class Kind { Full, ReadOnly, Failing };

  explicit RefusingDisk(Kind kind, int refusals = -1) {
    kind_ = kind;
    refusals_ = refusals;
    real_ = sqlite3_vfs_find(nullptr);
    // Starts from a copy of the default VFS, so everything but opening and deleting goes straight
    // to the real functions.
    vfs_ = *real_;
    vfs_.zName = "refusing-disk";
    // SQLite allocates this many bytes for each open file: the wrapper first, then room for the
    // real VFS's own file object right behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    // The 1 makes this the default VFS, so connections that name no VFS go through it from here
    // on. Those opened earlier keep the real one.
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Connections opened meanwhile still point to this VFS, so they must be closed first. The tests
  // see to that by declaring the disk before the store in the same scope.
  ~RefusingDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite keeps the address of vfs_, so the object must stay where it was registered.
  RefusingDisk(const RefusingDisk&) = delete;
  RefusingDisk& operator=(const RefusingDisk&) = delete;
  // The disk works again from here on.
  void GiveBack() { refusals_ = 0; }

 private:
  // SQLite hands back a pointer to base. Since base is the first member, that pointer can be cast
  // to the whole File, and from there real leads to the wrapped file.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<File*>(file);
    // SQLite calls xClose after a failed open only if pMethods is set. Leaving it null until the
    // end means that a refused or failed open has nothing to close.
    shim->base.pMethods = nullptr;
    // One File further on is the space that szOsFile reserved for the real VFS.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    struct stat info {};
    // A null name, which SQLite uses for temporary files, counts as not existing and is therefore
    // refused on a read-only disk.
    const bool exists = name != nullptr && stat(name, &info) == 0;
    if (kind_ == Kind::ReadOnly) {
      if (!exists) {
        return SQLITE_CANTOPEN;
      }
      // An existing file still opens, but with the write and create flags swapped for the
      // read-only one, so SQLite learns that it cannot write instead of failing to open.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = real_->xOpen(real_, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
      return rc;
    }
    // One table serves every wrapped file, since the lambdas capture nothing and find their file
    // through the argument.
    static sqlite3_io_methods methods = [] {
      sqlite3_io_methods m{};
      // Version 3 tells SQLite that the shared-memory methods, which WAL needs, and the fetch
      // methods are present.
      m.iVersion = 3;
      m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
      m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), p, n, at);
      };
      m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        sqlite3_int64 size = 0;
        Real(f)->pMethods->xFileSize(Real(f), &size);
        if (kind_ == Kind::ReadOnly) {
          return SQLITE_READONLY;
        }
        // A full disk still accepts writes inside a file's present size. With a size of 4096,
        // writing 4096 bytes at 0 ends at 4096 and passes; the same write at 4096 would end at
        // 8192 and is refused.
        if (at + n > size && refusals_ != 0) {
          // A count of 1 drops to 0 and later writes pass. A count of -1 would become -2 but is
          // held at -1, so it never runs out.
          refusals_ = std::max(-1, refusals_ - 1);
          return kind_ == Kind::Failing ? SQLITE_IOERR_WRITE : SQLITE_FULL;
        }
        return Real(f)->pMethods->xWrite(Real(f), p, n, at);
      };
      m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return kind_ == Kind::ReadOnly ? SQLITE_READONLY : Real(f)->pMethods->xTruncate(Real(f), size);
      };
      m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
      m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
      m.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
      m.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
      m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
      };
      m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
      };
      m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
      m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
      // The -wal's index lives in a file beside the save, which cannot be made or grown.
      m.xShmMap = [](sqlite3_file* f, int page, int size, int grow, void volatile** at) {
        if (refusals_ != 0) {
          // Draws on the same count as refused writes, so a disk with a single refusal spends it
          // on whichever comes first. This applies to each kind of disk, the read-only one
          // included.
          refusals_ = std::max(-1, refusals_ - 1);
          return SQLITE_IOERR_SHMOPEN;
        }
        return Real(f)->pMethods->xShmMap(Real(f), page, size, grow, at);
      };
      m.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), at, n, flags);
      };
      m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      m.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
      m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, p);
      };
      m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
      };
      return m;
    }();
    shim->base.pMethods = &methods;
    return SQLITE_OK;
  }
  static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return kind_ == Kind::ReadOnly ? SQLITE_IOERR_DELETE : real_->xDelete(real_, name, syncDir);
  }

  // The file methods receive just a sqlite3_file, not this object, so the settings are static.
  // Hence one disk at a time: a second one would overwrite the kind and count of the first.
  static inline Kind kind_ = Kind::Full;
  // Below zero refuses without end, zero refuses nothing more, and a positive number counts down
  // with each refusal.
  static inline int refusals_ = -1;
  static inline sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

// A key holds one value of one kind. Setting the other kind replaces it, and reading it as the
// wrong kind gives the caller's fallback, not a conversion.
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

  // The empty string is a valid key and a valid value: a stored empty text must win over the
  // fallback.
  store.SetString("", "");
  EXPECT_TRUE(store.HasKey(""));
  EXPECT_EQ(store.GetString("", "none"), "");
  // The three sets of "door" left a single entry; the other one is the empty key.
  EXPECT_EQ(store.Entries().size(), 2U);
}

// Stored integers have 64 bits but are read as int. 2^40 does not fit and gives the fallback 9
// instead of a cut-off number, while INT_MAX is the largest that still passes.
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
  // The store stays usable after a wipe, and a key that was removed can be set again.
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a"), 4);
}

// The store owns its journal, so the calls are written to a list that belongs to the test and can
// be read there. That list must outlive the store.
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
  // A wipe reaches the journal as one clear, not as a removal per key, and keeps its place between
  // the puts around it.
  store.DeleteAll();
  store.SetInt("b", 2);
  store.EndFrame();
  // Nothing changed since the last frame, yet the commit is still passed on: skipping empty frames
  // is left to the journal.
  store.EndFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"put a 1", "put a x", "clear", "put b 2", "commit", "commit"}));
}

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "store_test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs the string's own
    // buffer. Each test gets a folder of its own.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "save.db";
    log_.SetEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form keeps a failed cleanup from throwing out of the teardown.
    fs::remove_all(dir_, ec);
  }

  // Reads path_ at the time of the call, so a test may point it elsewhere first. Used as a
  // temporary, the store closes again at the end of the full statement.
  std::unique_ptr<KeyValueStore> Open() { return KeyValueStore::OpenFile(path_, log_); }

  fs::path dir_;
  fs::path path_;
  Log log_;
};

TEST_F(StoreFileTest, ValuesSurviveReopen) {
  path_ = dir_ / "saves" / "slot 1" / "save.db";  // folders are made as needed
  // Picked for what a round trip could spoil: both ends of int, digits that must stay text, an
  // empty key and value, a multi-byte key, a NUL inside a value and a key that reads like SQL. The
  // s suffix keeps "a\0b" at three bytes.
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
  // Closed before the next open, so the values below come from the file and not from a store still
  // in memory.
  store.reset();

  store = Open();
  EXPECT_EQ(store->Entries(), expected);
  EXPECT_EQ(store->GetString("digits"), "42");
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_TRUE(Errors(log_).empty());
}

// The store stays open while the second connection asks, so the marks and the WAL mode must
// already be in the file after opening, before any value is set.
TEST_F(StoreFileTest, NewFileIsMarkedAsOursAndUsesWal) {
  auto store = Open();
  EXPECT_EQ(Rows(path_, "PRAGMA application_id"), std::vector<std::string>{std::to_string(kSaveApplicationId)});
  EXPECT_EQ(Rows(path_, "PRAGMA user_version"), std::vector<std::string>{std::to_string(kSaveFormat)});
  EXPECT_EQ(Rows(path_, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(StoreFileTest, DestructorCommitsPendingWrites) {
  auto store = Open();
  store->SetInt("coins", 3);
  // No frame was ended here, so the write reaches the file through the destructor alone.
  store.reset();
  EXPECT_EQ(Open()->GetInt("coins"), 3);
}

TEST_F(StoreFileTest, FrameReachesTheFileOnlyAtEndFrame) {
  auto store = Open();
  store->SetInt("a", 1);
  store->EndFrame();
  store->SetInt("a", 2);
  store->SetString("b", "x");
  // The second frame is still open: neither the new value of "a" nor the new key "b" may show.
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"a", 1}}));
  store->EndFrame();
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"a", 2}, {"b", "x"s}}));

  store->DeleteAll();
  store->SetInt("c", 3);
  // A wipe belongs to its frame as well. Other readers keep seeing the old rows until the frame
  // ends, then find the wipe and the new key together.
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"a", 2}, {"b", "x"s}}));
  store->EndFrame();
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"c", 3}}));
}

TEST_F(StoreFileTest, KillMidFrameLeavesTheLastWholeFrame) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log childLog;
    childLog.SetEcho(false);
    auto store = KeyValueStore::OpenFile(path_, childLog);
    store->SetInt("frame", 1);
    store->SetString("note", "whole");
    store->EndFrame();
    // From here on the frame is left unfinished: an overwrite, a wipe and a new key, none of which
    // may be found afterwards.
    store->SetInt("frame", 2);
    store->DeleteAll();
    store->SetInt("half", 1);
    // A nonzero status tells the parent that the store had logged errors, so a broken setup is not
    // taken for a passed test.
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
  // An immediate transaction holds the write lock while others may still read, so the store's
  // commits fail although the file itself is fine.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
            SQLITE_OK);  // holds the write lock

  store->SetInt("a", 1);
  store->EndFrame();
  store->SetInt("b", 2);
  store->EndFrame();
  EXPECT_EQ(store->GetInt("b"), 2);
  // Two frames failed by now, but just the first failure is logged; otherwise every frame under a
  // lasting lock would add a line.
  ASSERT_EQ(Errors(log_).size(), 1U);
  EXPECT_NE(Errors(log_)[0].find("could not be written"), std::string::npos) << Errors(log_)[0];

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  // This frame brings no change of its own. It has to write what the two failed frames left over,
  // so "a" and "b" both arrive.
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
  // Three rows the store cannot represent: a real number, a NULL, and an integer under a blob key,
  // which is of the wrong kind even though its value would fit.
  Sql(path_, "INSERT INTO kv VALUES('pi', 3.25), ('nothing', NULL), (x'6869', 5)");

  store = Open();
  EXPECT_EQ(store->Entries(), (StoreEntries{{"kept", 1}}));
  ASSERT_EQ(Errors(log_).size(), 1U);
  EXPECT_NE(Errors(log_)[0].find("3 entries"), std::string::npos) << Errors(log_)[0];
  store->SetInt("more", 2);
  store.reset();
  // Joining with || turns the blob key into text, so it is listed as "hi". Sorting by the output
  // column fixes the order for the comparison.
  EXPECT_EQ(Rows(path_, "SELECT key || ':' || typeof(value) FROM kv ORDER BY 1"),
            (std::vector<std::string>{"hi:integer", "kept:integer", "more:integer", "nothing:null", "pi:real"}));
}

// A regular file sits where the folder should be, so the folder cannot be made. The caller still
// gets a working store, with one error, and the file in the way is not touched.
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

// The name doubles as the case's folder. After make has run, a made-up file is written for each
// suffix in companions, and reasonPart must occur in the reason the error gives in parentheses.
struct DamagedCase {
  const char* name;
  void (*make)(const fs::path& path);  // leaves the damaged save at `path`, or nothing
  std::vector<std::string> companions;
  const char* reasonPart;
};

void MakeTruncated(const fs::path& path) {
  {
    Log log;
    auto store = KeyValueStore::OpenFile(path, log);
    // Enough rows to spread over many pages, so that cutting the file in half loses some. The
    // inner scope closes the store, which brings all of them into the main file before it is read.
    for (int i = 0; i < 2000; ++i) {
      store->SetString("key " + std::to_string(i), std::string(100, 'v'));
    }
  }
  const std::string whole = ReadBytes(path);
  // The first half keeps the file header, so the file still passes for an SQLite database and the
  // damage shows only in its structure.
  WriteBytes(path, whole.substr(0, whole.size() / 2));
}

// Each case leaves something at the path that is not a usable save. The empty file counts as
// damage here because companions lie beside it; an empty file alone is simply laid out, as a later
// test shows.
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
    // In the case with only a -wal there is no main file, so nothing is expected under the bare
    // name.
    if (fs::exists(path_)) {
      originals.emplace_back("", ReadBytes(path_));
    }
    for (const std::string& suffix : c.companions) {
      // Each companion's content names its suffix and case, so a file moved to the wrong name
      // would be noticed.
      originals.emplace_back(suffix, suffix + " of " + c.name);
      WriteBytes(path_.string() + suffix, originals.back().second);
    }

    Log log;
    log.SetEcho(false);
    auto store = KeyValueStore::OpenFile(path_, log);
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 1U);
    const std::string& line = errors[0];
    const std::string head = "save file " + path_.string() + " could not be read (";
    const std::string movedTo = "; moved aside to ";
    const std::string tail = ", starting fresh";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with head.
    ASSERT_EQ(line.rfind(head, 0), 0U) << line;
    ASSERT_GE(line.size(), tail.size());
    ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    const std::size_t at = line.find(movedTo);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_NE(line.substr(head.size(), at - head.size()).find(c.reasonPart), std::string::npos) << line;
    // The new name is what stands between movedTo and the tail: the line's length less the tail,
    // the start of movedTo and its own length.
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
    // Opening once more shows that the replacement is a real save: it holds what was set after the
    // move, and no second error is logged.
    EXPECT_EQ(KeyValueStore::OpenFile(path_, again)->Entries(), (StoreEntries{{"fresh", 1}}));
    EXPECT_TRUE(Errors(again).empty());
  }
}

TEST_F(StoreFileTest, ADiskThatCannotBeWrittenNeverSetsAGoodSaveAside) {
  struct Case {
    const char* name;
    RefusingDisk::Kind disk;
    // Without a -wal the values can be read from the main file alone. With one, they must be
    // gathered from the -wal although its index cannot be mapped.
    bool merged;  // the last run quit (its -wal merged) rather than being killed
  };
  const Case cases[] = {
      {"a full disk", RefusingDisk::Kind::Full, false},
      {"a full disk, the -wal merged", RefusingDisk::Kind::Full, true},
      {"a read-only folder", RefusingDisk::Kind::ReadOnly, false},
      {"a read-only folder, the -wal merged", RefusingDisk::Kind::ReadOnly, true},
  };
  const StoreEntries saved{{"lamp", 1}, {"bag", "bulb"s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    path_ = folder / "save.db";
    if (c.merged) {
      // This store closes at the end of the block, which merges its -wal. The two values then
      // stand in the main file.
      auto store = Open();
      store->SetInt("lamp", 1);
      store->SetString("bag", "bulb");
    } else {
      SaveLeftInTheWal(path_, {{"lamp", 1}, {"bag", "bulb"s}});
    }
    // Taken after the setup and before the disk fails, so that later even a new or a vanished file
    // counts as a difference.
    const auto before = Folder(folder);

    Log log;
    log.SetEcho(false);
    {
      const RefusingDisk disk(c.disk);
      auto store = KeyValueStore::OpenFile(path_, log);
      // The disk also refuses to map the index of the -wal, yet the values must come out complete.
      EXPECT_EQ(store->Entries(), saved);
      store->SetInt("lamp", 7);  // kept in memory only, and no harm done
      store->EndFrame();
      EXPECT_EQ(store->GetInt("lamp"), 7);
    }
    // The failed frame adds no second error; the one given at opening covers the whole run.
    ASSERT_EQ(Errors(log).size(), 1U);
    EXPECT_NE(Errors(log)[0].find("saved values but without saving"), std::string::npos) << Errors(log)[0];
    EXPECT_NE(Errors(log)[0].find("left as it is"), std::string::npos) << Errors(log)[0];
    EXPECT_EQ(Folder(folder), before);

    Log later;
    later.SetEcho(false);
    // With the real disk back, lamp is 1 again and not 7: the change made during the failure
    // stayed in memory.
    EXPECT_EQ(KeyValueStore::OpenFile(path_, later)->Entries(), saved);
    EXPECT_TRUE(Errors(later).empty());
  }
}

// Here there is no earlier save to protect, so the store must not stay in memory for good. It has
// to retry, and then write everything set since the start of the run.
TEST_F(StoreFileTest, AFirstSaveThatFailsToBeLaidOutIsCreatedAgainAndSavesTheWholeRun) {
  struct Case {
    const char* name;
    RefusingDisk::Kind disk;
    int refusals;    // writes refused; -1: until the disk is given back
    int framesDown;  // frames played while the disk refuses
  };
  // The first two cases spend their single refusal while the store opens. The third keeps refusing
  // through 300 frames, which is five seconds at 60 frames a second.
  const Case cases[] = {
      {"one failed write (EIO)", RefusingDisk::Kind::Failing, 1, 0},
      {"one write into a full disk", RefusingDisk::Kind::Full, 1, 0},
      {"a disk full for five seconds", RefusingDisk::Kind::Full, -1, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    path_ = folder / "save.db";
    Log log;
    log.SetEcho(false);
    {
      RefusingDisk disk(c.disk, c.refusals);
      auto store = KeyValueStore::OpenFile(path_, log);
      ASSERT_EQ(Errors(log).size(), 1U);
      EXPECT_NE(Errors(log)[0].find("could not be created"), std::string::npos) << Errors(log)[0];
      store->SetInt("lamp", 1);
      store->SetString("bag", "bulb");
      for (int frame = 0; frame < c.framesDown; ++frame) {
        store->EndFrame();
      }
      disk.GiveBack();
      // Laid out again within a few seconds of play, with everything of the run.
      for (int frame = 0; frame < 600; ++frame) {
        store->EndFrame();
      }
      // Changed after the recovery, so the file must show 0 and not the 1 set while it could not
      // be written. "bag" was set before the recovery and not touched since.
      store->SetInt("lamp", 0);
      store->EndFrame();
      store.reset();
    }
    EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"lamp", 0}, {"bag", "bulb"s}}));
    // Every failed retry stays silent; the error from opening remains the only one.
    EXPECT_EQ(Errors(log).size(), 1U) << Errors(log).back();
    std::size_t again = 0;
    for (const LogLine& line : log.Lines()) {
      again += line.text.find("saving works again") != std::string::npos ? 1 : 0;
    }
    // The recovery is announced once, not again with each later frame that succeeds.
    EXPECT_EQ(again, 1U);
  }
}

TEST_F(StoreFileTest, AFullDiskForRealLeavesTheSaveAsItWas) {
  SaveLeftInTheWal(path_, {{"lamp", 1}, {"bag", "bulb"s}});
  const auto before = Folder(dir_);
  // No file may grow by a byte in the child, as on a disk with no room left.
  const int status = InChild([&] {
    // A write beyond the limit raises this signal, which would end the child. Ignored, it lets the
    // write return an error that SQLite can pass on.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    Log log;
    log.SetEcho(false);
    auto store = KeyValueStore::OpenFile(path_, log);
    const bool values = store->Entries() == StoreEntries{{"lamp", 1}, {"bag", "bulb"s}};
    store->SetInt("lamp", 0);
    store->EndFrame();
    // Closed before the errors are collected, so a complaint made while closing would be counted
    // too.
    store.reset();
    const std::vector<std::string> errors = Errors(log);
    const bool oneMessage = errors.size() == 1 && errors[0].find("without saving") != std::string::npos;
    // Each check has its own bit, so a status of 3 means that both failed.
    return (values ? 0 : 1) | (oneMessage ? 0 : 2);
  });
  EXPECT_EQ(status, 0) << "1: the saved values were not read; 2: not the one message";
  EXPECT_EQ(Folder(dir_), before);
  EXPECT_EQ(Open()->Entries(), (StoreEntries{{"lamp", 1}, {"bag", "bulb"s}}));
  EXPECT_TRUE(Errors(log_).empty());
}

// What a kill leaves while a launch writes through a -journal: the very first
// launch lays the file out that way, and turns it to WAL the same way.
TEST_F(StoreFileTest, AChangeCutShortInTheJournalIsRolledBackNotSetAside) {
  // Starts a transaction in a child and exits before the commit. That leaves changed pages in the
  // file and, beside it, the -journal with which the next opener can undo them.
  const auto cutShort = [](const fs::path& path, const std::string& sql) {
    return InChild([&] {
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      // A one-page cache makes SQLite write into the file before the commit.
      sqlite3_exec(db, ("PRAGMA cache_size = 1; BEGIN IMMEDIATE; " + sql).c_str(), nullptr, nullptr, nullptr);
      _exit(0);
      return 0;
    });
  };
  std::string rows;
  // About 60,000 bytes of values, far more than one cached page can hold, so SQLite has to write
  // to the file in mid-transaction.
  for (int i = 0; i < 300; ++i) {
    rows += "INSERT INTO kv VALUES('filler " + std::to_string(i) + "', '" + std::string(200, 'x') + "');";
  }

  // The first launch, killed while laying the file out.
  ASSERT_EQ(cutShort(path_, "PRAGMA application_id = " + std::to_string(kSaveApplicationId) +
                                "; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;" + rows),
            0);
  // Both checks confirm that the kill came at the intended moment: the journal is there, and pages
  // have already reached the file.
  ASSERT_TRUE(fs::exists(path_.string() + "-journal"));
  ASSERT_GT(fs::file_size(path_), 0U);
  auto store = Open();
  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("lamp", 1);
  store.reset();
  EXPECT_EQ(Open()->Entries(), (StoreEntries{{"lamp", 1}}));

  // A save in a rollback journal (as when WAL is not available), killed in a change.
  Sql(path_, "PRAGMA journal_mode = DELETE");
  ASSERT_EQ(cutShort(path_, rows), 0);
  ASSERT_TRUE(fs::exists(path_.string() + "-journal"));
  // The filler rows are undone and the value from before the change is still there.
  EXPECT_EQ(Open()->Entries(), (StoreEntries{{"lamp", 1}}));

  EXPECT_TRUE(Errors(log_).empty()) << Errors(log_)[0];
  // No file was moved aside either: an interrupted change is ordinary recovery, not damage.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

TEST_F(StoreFileTest, AnEmptyFileIsLaidOutInPlace) {
  WriteBytes(path_, "");  // a first launch killed before it wrote a page
  auto store = Open();
  store->SetString("bag", "bulb");
  store.reset();
  EXPECT_EQ(Open()->Entries(), (StoreEntries{{"bag", "bulb"s}}));
  EXPECT_TRUE(Errors(log_).empty());
  // One file in the folder means that no copy was set aside and that closing left no companions
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(StoreFileTest, DamageInTheWalIsReportedOnceAndKeptInACopy) {
  // Each frame of the store is one frame of the -wal here: the kv table's one page.
  constexpr std::size_t kFrame = 24 + 4096;
  struct Case {
    const char* name;
    std::size_t frame;  // whose page gets a flipped byte (1-based; 0 for the -wal's header)
    // The entries of the frames before the damaged one. Checksums in a -wal build on each other,
    // so a bad second frame also costs the third, although its bytes are intact.
    StoreEntries kept;
    bool reported;
  };
  const Case cases[] = {
      {"the header", 0, {}, true},
      {"the first of three", 1, {}, true},
      {"the second of three", 2, {{"a", 1}}, true},
      // Just what a kill between the last frame's header and its page leaves.
      {"the last", 3, {{"a", 1}, {"b", 2}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    path_ = folder / "save.db";
    SaveLeftInTheWal(path_, {{"a", 1}, {"b", 2}, {"c", 3}});
    const fs::path wal = path_.string() + "-wal";
    // The offsets below rest on this layout. Should a store frame ever take more than one -wal
    // frame, the test stops here rather than damage the wrong place.
    ASSERT_EQ(fs::file_size(wal), 32 + 3 * kFrame);
    std::string bytes = ReadBytes(wal);
    // Byte 17 lies in the file's header. Otherwise the byte at offset 100 of the chosen page is
    // hit: for frame 2 that is 32 + 4120 + 24 + 100 = 4276.
    bytes[c.frame == 0 ? 17 : 32 + (c.frame - 1) * kFrame + 24 + 100] ^= 0x5A;
    WriteBytes(wal, bytes);
    const std::string db = ReadBytes(path_);

    Log log;
    log.SetEcho(false);
    EXPECT_EQ(KeyValueStore::OpenFile(path_, log)->Entries(), c.kept);
    const std::vector<std::string> errors = Errors(log);
    // A damaged last frame looks the same as one a kill cut short, so it is dropped without an
    // error.
    if (!c.reported) {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1U);
    const std::string damage = c.frame == 0 ? "the header of its -wal is damaged"
                                            : "frame " + std::to_string(c.frame) + " of its -wal is damaged";
    EXPECT_NE(errors[0].find(damage), std::string::npos) << errors[0];
    const std::string marker = "is kept at ";
    const std::size_t at = errors[0].find(marker);
    ASSERT_NE(at, std::string::npos) << errors[0];
    // The name runs to the end of the message, so nothing may follow it there.
    const std::string copy = errors[0].substr(at + marker.size());
    EXPECT_EQ(copy.rfind(path_.string() + ".damaged-", 0), 0U) << copy;
    // The copy has to hold the damaged bytes and the main file as they were before opening, not
    // what the recovery made of them.
    EXPECT_EQ(ReadBytes(copy + "-wal"), bytes);
    EXPECT_EQ(ReadBytes(copy), db);

    Log again;
    again.SetEcho(false);
    // The first open settled the damage: the same entries come back and it is not reported a
    // second time.
    EXPECT_EQ(KeyValueStore::OpenFile(path_, again)->Entries(), c.kept);
    EXPECT_TRUE(Errors(again).empty());
  }
}

// SQLite ignores a -wal whose header it does not accept. That header is only
// damage where it hides committed changes the file lacks: SQLite writes a new
// header when it starts the log's next round, after every frame behind it was
// merged, and a kill can cut that write short.
TEST_F(StoreFileTest, AHeaderWrittenByHalfIsNoDamageWhereNothingIsLost) {
  struct Case {
    const char* name;
    bool merged;        // the frames behind the header are already in the file
    std::size_t keep;   // bytes of the -wal left (0: all)
    std::size_t first;  // header bytes [first, 32) keep their old values; before them zeros
    bool reported;
  };
  const Case cases[] = {
      {"cut short before any frame", true, 16, 16, false},
      {"cut short in a first launch", false, 20, 20, false},
      {"its first half torn over merged frames", true, 0, 16, false},
      {"its first half torn over changes the file lacks", false, 0, 16, true},
  };
  const StoreEntries all{{"a", 1}, {"b", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    path_ = folder / "save.db";
    SaveLeftInTheWal(path_, {{"a", 1}, {"b", 2}});
    if (c.merged) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
      // Closing the last connection would otherwise merge and delete the -wal, and this case needs
      // it to stay, frames and all.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      int logged = 0;
      int merged = 0;
      // sqlite3_open reads nothing yet; this query makes the connection open the file and its -wal
      // before the checkpoint.
      EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr), SQLITE_OK);
      EXPECT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &merged), SQLITE_OK);
      // A passive checkpoint may stop early when others use the file, so the test makes sure that
      // every frame was merged. The next line rules out that there were none.
      EXPECT_EQ(merged, logged);
      EXPECT_GT(merged, 0);
      sqlite3_close(db);
    }
    const fs::path wal = path_.string() + "-wal";
    std::string bytes = ReadBytes(wal);
    if (c.keep != 0) {
      bytes.resize(c.keep);
    }
    // With first at 16 and nothing cut off, bytes 0 to 15 become zero and 16 to 31 keep their
    // values. In the shortened cases first equals the length, so all that is left is zeros.
    std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.first), '\0');
    WriteBytes(wal, bytes);

    Log log;
    log.SetEcho(false);
    const StoreEntries entries = KeyValueStore::OpenFile(path_, log)->Entries();
    const std::vector<std::string> errors = Errors(log);
    if (c.reported) {
      ASSERT_EQ(errors.size(), 1U);
      EXPECT_NE(errors[0].find("the header of its -wal is damaged"), std::string::npos) << errors[0];
      // What this case is about is the report; the copies made for damage are covered by the test
      // above.
      continue;
    }
    // Merged frames are found in the main file. In the shortened case without a merge no frame is
    // left in the -wal and the file has none of the rows, so an empty store is the right answer.
    EXPECT_EQ(entries, c.merged ? all : StoreEntries{});
    EXPECT_TRUE(errors.empty()) << errors[0];
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(StoreFileTest, TheFormatIsKeptAndANewerOneIsLeftUntouched) {
  auto store = Open();
  store->SetInt("lamp", 1);
  store.reset();
  EXPECT_EQ(Rows(path_, "PRAGMA user_version"), std::vector<std::string>{std::to_string(kSaveFormat)});

  // A save from before the format was kept has the same layout.
  Sql(path_, "PRAGMA user_version = 0");
  EXPECT_EQ(Open()->Entries(), (StoreEntries{{"lamp", 1}}));
  EXPECT_EQ(Rows(path_, "PRAGMA user_version"), std::vector<std::string>{std::to_string(kSaveFormat)});
  EXPECT_TRUE(Errors(log_).empty());

  // The format is one above the known one, and an extra row makes sure that the file differs from
  // what this store wrote itself.
  Sql(path_, "PRAGMA user_version = " + std::to_string(kSaveFormat + 1) + "; INSERT INTO kv VALUES('new', 'x')");
  const auto before = Folder(dir_);
  store = Open();
  // The values are not read from a newer format, even though the table looks familiar. The store
  // starts empty and works in memory.
  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("lamp", 0);
  store->EndFrame();
  store.reset();
  ASSERT_EQ(Errors(log_).size(), 1U);
  EXPECT_NE(Errors(log_)[0].find("newer version"), std::string::npos) << Errors(log_)[0];
  EXPECT_NE(Errors(log_)[0].find("without saving"), std::string::npos) << Errors(log_)[0];
  // Neither the change, the ended frame nor the closing may have touched the folder.
  EXPECT_EQ(Folder(dir_), before);
  EXPECT_EQ(ReadBySecondConnection(path_), (StoreEntries{{"lamp", 1}, {"new", "x"s}}));
}

TEST_F(StoreFileTest, TheWalIsMergedIntoTheFileOnceTheGameRests) {
  // What the file alone holds, without its -wal.
  const auto fileAlone = [this] {
    // The copy has another name, so SQLite finds no -wal for it and shows just what has been
    // merged.
    const fs::path copy = dir_ / "alone.db";
    fs::copy_file(path_, copy, fs::copy_options::overwrite_existing);
    StoreEntries entries = ReadBySecondConnection(copy);
    fs::remove(copy);
    return entries;
  };
  auto store = Open();
  store->SetInt("lamp", 1);
  store->EndFrame();
  for (int frame = 0; frame < 30; ++frame) {
    store->EndFrame();
  }
  // After 30 idle frames the value is still in the -wal alone, so play is not held up by a merge
  // right after each change.
  EXPECT_TRUE(fileAlone().empty());
  for (int frame = 0; frame < 30; ++frame) {
    store->EndFrame();
  }
  // After 60 idle frames it stands in the main file. The store is still open, so the merge came
  // from the idle frames and not from closing.
  EXPECT_EQ(fileAlone(), (StoreEntries{{"lamp", 1}}));
}

TEST_F(StoreFileTest, AsideNameNeverReusesATakenName) {
  EXPECT_EQ(PickAsideName(path_, "20261223-101500"), dir_ / "save.db.damaged-20261223-101500");
  WriteBytes(dir_ / "save.db.damaged-20261223-101500", "older");
  WriteBytes(dir_ / "save.db.damaged-20261223-101500-2-shm", "older");
  // The plain name is taken. The one ending in -2 has just a -shm, but that counts as taken too,
  // since a companion moved there would collide with it, so -3 is the first free one.
  EXPECT_EQ(PickAsideName(path_, "20261223-101500"), dir_ / "save.db.damaged-20261223-101500-3");
}

}  // namespace
}  // namespace er
