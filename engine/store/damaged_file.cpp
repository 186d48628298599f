/*
 * Sets a save file aside under a fresh name, together with files SQLite keeps beside it. Both
 * entry points take a stamped name from PickAsideName, then copy or rename one file at a time and
 * undo the finished steps when a later one fails. The result carries either the new path or an
 * error text.
 */
#include "engine/store/damaged_file.hpp"

#include <array>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace er {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  // Appending with += adds no path separator, so "save.db" and "-wal" give "save.db-wal" in the
  // same directory.
  result += std::string(suffix);
  return result;
}

bool PathTaken(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  // A missing entry may show up as an error code or only as the status type, so both are tested.
  return ec ? ec != std::errc::no_such_file_or_directory : status.type() != fs::file_type::not_found;
}

namespace {

bool IsFree(const fs::path& candidate) {
  if (PathTaken(candidate)) {
    return false;
  }
  // A leftover companion counts too: SQLite would take an old "x-wal" for part of the database
  // placed at "x".
  for (std::string_view suffix : kSaveCompanionSuffixes) {
    if (PathTaken(WithSuffix(candidate, suffix))) {
      return false;
    }
  }
  return true;
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::array<char, 32> text{};
  // The stamp needs 15 characters and a terminator, which fits the buffer. If the time cannot be
  // had, the fixed text still gives a usable name, and the counter in PickAsideName keeps repeats
  // apart.
  if (localtime_r(&now, &local) == nullptr || std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local) == 0) {
    return "unknown-time";
  }
  return text.data();
}

}  // namespace

fs::path PickAsideName(const fs::path& file, std::string_view stamp) {
  fs::path base = WithSuffix(file, ".damaged-" + std::string(stamp));
  if (IsFree(base)) {
    return base;
  }
  constexpr int kMaxTries = 10000;
  // If the plain name and "-2" are taken, "-3" is tried next.
  for (int counter = 2; counter <= kMaxTries; ++counter) {
    // Appended rather than "-" + to_string(): GCC 12 at -O3 warns falsely on that form.
    std::string suffix = "-";
    suffix += std::to_string(counter);
    fs::path candidate = WithSuffix(base, suffix);
    if (IsFree(candidate)) {
      return candidate;
    }
  }
  return {};
}

MoveAsideResult CopyFileAside(const fs::path& file) {
  const fs::path target = PickAsideName(file, LocalStamp());
  if (target.empty()) {
    return {{}, "no free name to copy it to"};
  }
  std::vector<fs::path> made;
  // The empty suffix stands for the file itself, which is copied unconditionally so that its
  // absence is reported as an error.
  for (std::string_view suffix : {std::string_view(), std::string_view("-wal")}) {
    const fs::path from = WithSuffix(file, suffix);
    if (suffix.empty() || PathTaken(from)) {
      const fs::path to = WithSuffix(target, suffix);
      std::error_code ec;
      fs::copy_file(from, to, fs::copy_options::none, ec);
      if (ec) {
        std::error_code ignored;
        // If the target already existed, it is not this call's copy and must not be removed.
        if (ec != std::errc::file_exists) {
          fs::remove(to, ignored);  // a copy cut short by a full disk
        }
        for (const fs::path& done : made) {
          fs::remove(done, ignored);
        }
        return {{}, "copying " + from.string() + " failed: " + ec.message()};
      }
      made.push_back(to);
    }
  }
  return {target, {}};
}

MoveAsideResult MoveFileAside(const fs::path& file) {
  const fs::path target = PickAsideName(file, LocalStamp());
  if (target.empty()) {
    return {{}, "no free name to move it to"};
  }
  // Companions go first: a -wal or -journal left behind without its database
  // would be replayed into the fresh file that takes this name.
  std::vector<std::pair<fs::path, fs::path>> moves;
  for (std::string_view suffix : kSaveCompanionSuffixes) {
    fs::path from = WithSuffix(file, suffix);
    if (PathTaken(from)) {
      moves.emplace_back(std::move(from), WithSuffix(target, suffix));
    }
  }
  // The file may be missing while companions remain; then they are moved alone.
  if (PathTaken(file)) {
    moves.emplace_back(file, target);
  }
  for (std::size_t done = 0; done < moves.size(); ++done) {
    std::error_code ec;
    fs::rename(moves[done].first, moves[done].second, ec);
    if (ec) {
      std::string error = "renaming " + moves[done].first.string() + " failed: " + ec.message();
      // Walks back over the finished renames only: if entry 2 failed, entries 1 and 0 are
      // restored, in that order.
      while (done-- > 0) {
        std::error_code undo;
        fs::rename(moves[done].second, moves[done].first, undo);
        if (undo) {
          error += "; " + moves[done].first.string() + " stays at " + moves[done].second.string();
        }
      }
      return {{}, error};
    }
  }
  return {target, {}};
}

}  // namespace er
