#include "front/resident.hpp"

#include <fstream>
#include <functional>
#include <sstream>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace er::front {

namespace {

struct Mapping {
  unsigned long start = 0;
  unsigned long end = 0;
  std::string perms;
  std::string path;
};

// Each mapping of a shared library's file.
void ForEachLibraryMapping(const std::function<void(const Mapping&)>& visit) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // "start-end perms offset dev inode path"
    std::istringstream fields(line);
    std::string range;
    Mapping m;
    std::string offset;
    std::string dev;
    std::string inode;
    fields >> range >> m.perms >> offset >> dev >> inode >> m.path;
    const std::size_t dash = range.find('-');
    if (m.path.empty() || m.path[0] != '/' || m.path.find(".so") == std::string::npos || dash == std::string::npos) {
      continue;
    }
    m.start = std::stoul(range.substr(0, dash), nullptr, 16);
    m.end = std::stoul(range.substr(dash + 1), nullptr, 16);
    visit(m);
  }
}

}  // namespace

std::set<std::string> MappedLibraries() {
  std::set<std::string> files;
  ForEachLibraryMapping([&files](const Mapping& m) { files.insert(m.path); });
  return files;
}

long GiveBackLibraryPages(const std::set<std::string>& before) {
#if defined(__linux__) && defined(MADV_PAGEOUT)
  long advised = 0;
  ForEachLibraryMapping([&](const Mapping& m) {
    // Only pages read from the file and never written: nothing is lost.
    if (before.contains(m.path) || m.perms.size() < 4 || m.perms[1] == 'w' || m.perms[3] != 'p') {
      return;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the address comes from the kernel's own map
    if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_PAGEOUT) == 0) {
      advised += static_cast<long>(m.end - m.start);
    }
  });
  return advised;
#else
  (void)before;
  return 0;
#endif
}

}  // namespace er::front
