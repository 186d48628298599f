#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace er {

// SQLite keeps a database's not-yet-merged writes and its locks in files next
// to it; they belong to that database and must travel with it.
inline constexpr std::string_view kSaveCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// `path` with `suffix` appended to its file name.
[[nodiscard]] std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);

// True if anything at all is at `path`, a dangling symlink included; an entry
// that cannot be inspected counts as there too, so it is never overwritten.
[[nodiscard]] bool PathTaken(const std::filesystem::path& path);

// `<file>.damaged-<stamp>`, or `<file>.damaged-<stamp>-<n>` with the smallest n
// from 2 up for which neither the name nor any companion of it is taken.
// Returns an empty path if none is free.
[[nodiscard]] std::filesystem::path PickAsideName(const std::filesystem::path& file, std::string_view stamp);

struct MoveAsideResult {
  std::filesystem::path newPath;  // empty if nothing was moved
  std::string error;              // empty on success
};

// Renames `file` and whichever companions exist to a fresh aside name stamped
// with the local time. Nothing is overwritten or deleted; if a rename fails,
// the ones already done are undone as far as possible.
[[nodiscard]] MoveAsideResult MoveFileAside(const std::filesystem::path& file);

// Copies `file` and its -wal (as they are) to a fresh aside name, leaving both
// in place. On failure nothing of the copy is left behind.
[[nodiscard]] MoveAsideResult CopyFileAside(const std::filesystem::path& file);

}  // namespace er
