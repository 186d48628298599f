#include "engine/store/store.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/media/log.hpp"
#include "engine/store/damaged_file.hpp"
#include "engine/store/sqlite_journal.hpp"

namespace er {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotSaving = "; playing without saving, nothing will be kept after this run";
constexpr const char* kLeftAsFound = "; the file is left as it is";

// A save that could not be laid out yet. One failed write (EIO, a disk full
// for a moment) must not cost the whole run its saving: the store's values
// are kept here and the file is laid out again after a back-off, each time
// with everything the store holds, until it works.
class PendingSave final : public StoreJournal {
 public:
  PendingSave(fs::path path, Log& log) : path_(std::move(path)), log_(log) {}
  ~PendingSave() override {
    if (!save_ && !gaveUp_) {
      log_.Error("save file " + path_.string() + " could not be created in this run; nothing of it is kept");
    }
  }
  PendingSave(const PendingSave&) = delete;
  PendingSave& operator=(const PendingSave&) = delete;

  void Put(std::string_view key, const StoreValue& value) override {
    if (save_) {
      save_->Put(key, value);
      return;
    }
    if (auto it = entries_.find(key); it != entries_.end()) {
      it->second = value;
    } else {
      entries_.emplace(std::string(key), value);
    }
  }
  void Clear() override {
    if (save_) {
      save_->Clear();
      return;
    }
    entries_.clear();
  }
  void Commit() override {
    if (save_) {
      save_->Commit();
      return;
    }
    if (gaveUp_ || ++frames_ < backOff_) {
      return;
    }
    frames_ = 0;
    // Next at 1, 2, 4 ... s of play, then every minute.
    constexpr int kLongestBackOff = 3600;
    backOff_ = std::min(backOff_ * 2, kLongestBackOff);
    TryToCreate();
  }

 private:
  void TryToCreate() {
    // Only a free path, or what a cut-short layout leaves (nothing, an empty
    // file, or the empty save laid out before the failing step), is taken: a
    // file with saved values that appeared meanwhile is somebody else's.
    const SaveFileContents found = ReadSaveFile(path_);
    const bool missing = found.state == SaveFileContents::State::Missing;
    if (!missing && !(found.state == SaveFileContents::State::Ours && found.entries.empty() &&
                      found.skippedKeys.empty() && found.walDamage.empty())) {
      gaveUp_ = true;
      log_.Error("save file " + path_.string() + " appeared meanwhile; it is left as it is" + kNotSaving);
      return;
    }
    SqliteJournal::OpenResult created = SqliteJournal::Open(path_, missing, log_);
    if (!created.journal) {
      return;
    }
    save_ = std::move(created.journal);
    for (const auto& [key, value] : entries_) {
      save_->Put(key, value);
    }
    entries_.clear();
    save_->Commit();
    log_.Info("save file " + path_.string() + " created at last; saving works again");
  }

  fs::path path_;
  Log& log_;
  StoreEntries entries_;
  std::unique_ptr<SqliteJournal> save_;
  int frames_ = 0;
  int backOff_ = 60;
  bool gaveUp_ = false;
};

std::unique_ptr<KeyValueStore> Fresh(const fs::path& path, Log& log) {
  const std::string shown = path.string();
  SqliteJournal::OpenResult created = SqliteJournal::Open(path, true, log);
  if (!created.journal) {
    log.Error("save file " + shown + " could not be created (" + created.error +
              "); playing on, and saving is tried again in a moment");
    return std::make_unique<KeyValueStore>(StoreEntries{}, std::make_unique<PendingSave>(path, log));
  }
  log.Info("save file " + shown + " created");
  return std::make_unique<KeyValueStore>(StoreEntries{}, std::move(created.journal));
}

// A save of ours: it is written from now on, or, if it cannot be, played
// with its saved values and left as it is.
std::unique_ptr<KeyValueStore> Resume(const fs::path& path, SaveFileContents contents, Log& log) {
  const std::string shown = path.string();
  const std::string entries = std::to_string(contents.entries.size()) + " saved entries";
  if (!contents.skippedKeys.empty()) {
    log.Error("save file " + shown + ": " + std::to_string(contents.skippedKeys.size()) +
              " entries of a kind the game does not store were skipped and left in the file (first key \"" +
              contents.skippedKeys.front() + "\")");
  }
  if (!contents.walDamage.empty()) {
    // SQLite would drop the damaged part without a word; keep it for whoever can mend it.
    const MoveAsideResult copied = CopyFileAside(path);
    if (!copied.error.empty()) {
      log.Error("save file " + shown + ": " + contents.walDamage + ", and no copy of it could be kept (" +
                copied.error + "); playing with the " + entries + " before the damage, without saving" + kLeftAsFound);
      return std::make_unique<KeyValueStore>(std::move(contents.entries), nullptr);
    }
    log.Error("save file " + shown + ": " + contents.walDamage + "; playing on from the " + entries +
              " before the damage, and a copy of the file with its damaged -wal is kept at " + copied.newPath.string());
  }
  SqliteJournal::OpenResult opened = SqliteJournal::Open(path, false, log);
  if (!opened.journal) {
    log.Error("save file " + shown + " could not be opened for writing (" + opened.error +
              "); playing with its saved values but without saving, changes will not be kept after this run" +
              kLeftAsFound);
    return std::make_unique<KeyValueStore>(std::move(contents.entries), nullptr);
  }
  if (!contents.walDamage.empty()) {
    // Merged and emptied now, the damaged part is not found again at the next launch.
    (void)opened.journal->Checkpoint(true);
  }
  log.Info("save file " + shown + " opened with " + std::to_string(contents.entries.size()) + " entries");
  return std::make_unique<KeyValueStore>(std::move(contents.entries), std::move(opened.journal));
}

std::unique_ptr<KeyValueStore> OpenFileOrMemory(const fs::path& path, Log& log) {
  const std::string shown = path.string();
  if (const fs::path parent = path.parent_path(); !parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      log.Error("save file " + shown + " could not be created (folder " + parent.string() + ": " + ec.message() + ")" +
                kNotSaving);
      return std::make_unique<KeyValueStore>();
    }
  }

  SaveFileContents contents = ReadSaveFile(path);
  switch (contents.state) {
    case SaveFileContents::State::Missing: return Fresh(path, log);
    case SaveFileContents::State::Ours: return Resume(path, std::move(contents), log);
    case SaveFileContents::State::Newer:
      log.Error("save file " + shown + " is refused: " + contents.reason +
                "; it is left untouched, and this run starts a new game without saving");
      return std::make_unique<KeyValueStore>();
    case SaveFileContents::State::Unusable:
      if (contents.valuesRead) {
        log.Error("save file " + shown + " cannot be written (" + contents.reason +
                  "); playing with its saved values but without saving, changes will not be kept after this run" +
                  kLeftAsFound);
        return std::make_unique<KeyValueStore>(std::move(contents.entries), nullptr);
      }
      log.Error("save file " + shown + " could not be read (" + contents.reason + ")" + kLeftAsFound +
                "; this run starts a new game without saving");
      return std::make_unique<KeyValueStore>();
    case SaveFileContents::State::Damaged: break;
  }
  const MoveAsideResult moved = MoveFileAside(path);
  if (!moved.error.empty()) {
    log.Error("save file " + shown + " could not be read (" + contents.reason + ") and could not be moved aside (" +
              moved.error + ")" + kNotSaving);
    return std::make_unique<KeyValueStore>();
  }
  log.Error("save file " + shown + " could not be read (" + contents.reason + "); moved aside to " +
            moved.newPath.string() + ", starting fresh");
  return Fresh(path, log);
}

}  // namespace

KeyValueStore::KeyValueStore(StoreEntries entries, std::unique_ptr<StoreJournal> journal)
    : entries_(std::move(entries)), journal_(std::move(journal)) {}

// Destroying the journal commits changes made since the last EndFrame.
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const fs::path& path, Log& log) {
  try {
    return OpenFileOrMemory(path, log);
  } catch (const std::exception& e) {
    // Only running out of memory gets here; the game goes on without saving.
    log.Error("save file " + path.string() + " could not be opened (" + e.what() + ")" + kNotSaving);
    return std::make_unique<KeyValueStore>();
  }
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

// A missing key, a text value and a number outside int all give the fallback: a stored 3000000000
// with fallback 7 returns 7, where a plain cast would give some other number.
int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  const auto it = entries_.find(key);
  const auto* number = it != entries_.end() ? std::get_if<std::int64_t>(&it->second) : nullptr;
  // Numbers beyond int can only come from an edited file; they are not cut down to something else.
  if (number == nullptr || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
    return fallback;
  }
  return static_cast<int>(*number);
}

// An integer is not converted to text; a key that holds one gives the fallback. The result is a
// copy and stays valid when the entry changes later.
std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = entries_.find(key);
  const auto* text = it != entries_.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return text != nullptr ? *text : std::string(fallback);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Put(key, StoreValue{std::int64_t{value}});
}

// The alternative is named because a string_view does not convert to std::string implicitly.
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, StoreValue{std::in_place_type<std::string>, value});
}

// The journal is told even if the map was already empty. Values set later in the same frame are
// kept, since the journal applies them after the clear.
void KeyValueStore::DeleteAll() {
  entries_.clear();
  if (journal_) {
    journal_->Clear();
  }
}

void KeyValueStore::EndFrame() {
  if (journal_) {
    journal_->Commit();
  }
}

// Values are equal only if their kind matches too, so replacing the number 5 with the text "5"
// counts as a change. The value is moved into the map first, which is why the journal is given the
// map's copy and not the parameter.
void KeyValueStore::Put(std::string_view key, StoreValue value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), std::move(value)).first;
  } else if (it->second == value) {
    return;  // game code sets the same value frame after frame; that is no change to save
  } else {
    it->second = std::move(value);
  }
  if (journal_) {
    journal_->Put(key, it->second);
  }
}

}  // namespace er
