// Preloaded into the game by the kill test: counts every change the program
// makes to the files of one folder (creating, writing, syncing, truncating,
// renaming, deleting) and kills it with SIGKILL just before the N-th, so that
// the test can stop the game at each moment of a save, inside its writes too.
//
//   ER_KILL_DIR=/abs/folder ER_KILL_AT=N LD_PRELOAD=liber_kill_shim.so enchanted-room ...
//
// With ER_KILL_AT unset or 0 nothing is killed, and the count is written at
// exit to the file ER_KILL_COUNT names.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long g_count = 0;

const std::string& Folder() {
  static const std::string folder = [] {
    const char* dir = std::getenv("ER_KILL_DIR");
    return dir != nullptr ? std::string(dir) + "/" : std::string();
  }();
  return folder;
}

long KillAt() {
  static const long at = [] {
    const char* n = std::getenv("ER_KILL_AT");
    return n != nullptr ? std::strtol(n, nullptr, 10) : 0L;
  }();
  return at;
}

bool InFolder(const char* path) {
  return path != nullptr && !Folder().empty() && std::strncmp(path, Folder().c_str(), Folder().size()) == 0;
}

bool FdInFolder(int fd) {
  if (fd <= 2 || Folder().empty()) {
    return false;
  }
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) {
    return false;
  }
  target[n] = '\0';
  return InFolder(target);
}

// One more change to the folder is about to happen.
void Change() {
  ++g_count;
  if (KillAt() > 0 && g_count >= KillAt()) {
    kill(getpid(), SIGKILL);
  }
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct CountAtExit {
  ~CountAtExit() {
    const char* file = std::getenv("ER_KILL_COUNT");
    if (file != nullptr && KillAt() == 0) {
      if (FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%ld\n", g_count);
        std::fclose(out);
      }
    }
  }
} g_countAtExit;

// Creating a file in the save's folder is a change; the mode is read only
// when the flags say one was passed.
int OpenCounted(const char* name, const char* path, int flags, mode_t mode) {
  if ((flags & O_CREAT) != 0 && InFolder(path) && access(path, F_OK) != 0) {
    Change();
  }
  return Next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

mode_t ModeArgument(int flags, va_list args) {
  return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
  if (FdInFolder(fd)) {
    Change();
  }
  return Next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  if (FdInFolder(fd)) {
    Change();
  }
  return Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
  if (FdInFolder(fd)) {
    Change();
  }
  return Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, buf, n, at);
}
int fsync(int fd) {
  if (FdInFolder(fd)) {
    Change();
  }
  return Next<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd) {
  if (FdInFolder(fd)) {
    Change();
  }
  return Next<int (*)(int)>("fdatasync")(fd);
}
int ftruncate(int fd, off_t size) {
  if (FdInFolder(fd)) {
    Change();
  }
  return Next<int (*)(int, off_t)>("ftruncate")(fd, size);
}
int ftruncate64(int fd, off64_t size) {
  if (FdInFolder(fd)) {
    Change();
  }
  return Next<int (*)(int, off64_t)>("ftruncate64")(fd, size);
}
int unlink(const char* path) {
  if (InFolder(path)) {
    Change();
  }
  return Next<int (*)(const char*)>("unlink")(path);
}
int rename(const char* from, const char* to) {
  if (InFolder(from) || InFolder(to)) {
    Change();
  }
  return Next<int (*)(const char*, const char*)>("rename")(from, to);
}
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  return OpenCounted("open", path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  return OpenCounted("open64", path, flags, mode);
}

}  // extern "C"
