#include "front/resident.hpp"

#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace er::front {

long GiveBackLibraryPages(std::initializer_list<std::string_view> names) {
#if defined(__linux__) && defined(MADV_PAGEOUT)
  std::ifstream maps("/proc/self/maps");
  long advised = 0;
  std::string line;
  while (std::getline(maps, line)) {
    // "start-end perms offset dev inode path"
    std::istringstream fields(line);
    std::string range;
    std::string perms;
    std::string offset;
    std::string dev;
    std::string inode;
    std::string path;
    fields >> range >> perms >> offset >> dev >> inode >> path;
    // Only pages read from the file and never written: nothing is lost.
    if (path.empty() || perms.size() < 4 || perms[1] == 'w' || perms[3] != 'p') {
      continue;
    }
    const std::string_view file = std::string_view(path).substr(path.rfind('/') + 1);
    bool wanted = false;
    for (std::string_view name : names) {
      wanted = wanted || file.rfind(name, 0) == 0;
    }
    const std::size_t dash = range.find('-');
    if (!wanted || dash == std::string::npos) {
      continue;
    }
    const unsigned long start = std::stoul(range.substr(0, dash), nullptr, 16);
    const unsigned long end = std::stoul(range.substr(dash + 1), nullptr, 16);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the address comes from the kernel's own map
    if (madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT) == 0) {
      advised += static_cast<long>(end - start);
    }
  }
  return advised;
#else
  (void)names;
  return 0;
#endif
}

}  // namespace er::front
