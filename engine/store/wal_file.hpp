#pragma once

#include <filesystem>
#include <string>

namespace er {

// What SQLite's own recovery would silently drop from a -wal file.
struct WalCheck {
  bool readable = true;  // false: the -wal could not be read (the error is in `damage`)
  std::string damage;    // empty when nothing saved would be lost
};

// Reads the -wal beside a database, as SQLite's recovery does, and tells
// whether it holds saved changes that the recovery would drop: a frame that
// fails its checksum with a later committed change behind it, or a damaged
// header in front of committed changes that the database file lacks. What a
// kill leaves (a torn last transaction, frames of a rolled-back one, frames
// of an earlier round, a header torn or cut short while being written) is no
// damage.
[[nodiscard]] WalCheck CheckWalFile(const std::filesystem::path& wal);

}  // namespace er
