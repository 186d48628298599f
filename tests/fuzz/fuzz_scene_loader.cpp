// libFuzzer: the input is a scene file. It is loaded from a scenes folder that
// also holds every shipped scene file (so includes reach the real walls),
// beside the real pictures and sounds; a scene that loads then runs for two
// seconds of game time. Refusing a broken file is fine, crashing is not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tests/support/test_world.hpp"

namespace {

namespace fs = std::filesystem;

// In the build folder, shared by parallel fuzzing processes: each writes its
// input under a scene name of its own, so a crash leaves one small file behind.
const fs::path kRoot = ER_FUZZ_WORK;

std::string& SceneName() {
  static std::string name = "fuzz-" + std::to_string(getpid());
  return name;
}

void RemoveInput() {
  std::error_code ec;
  fs::remove(kRoot / "scenes" / (SceneName() + ".json"), ec);
}

// Links to the shipped files; a link another process made first is as good.
bool MakeRoot() {
  const fs::path source = fs::path(ER_SOURCE_DIR) / "assets";
  std::error_code ec;
  fs::create_directories(kRoot / "scenes", ec);
  auto link = [](const fs::path& to, const fs::path& at, bool folder) {
    std::error_code linkError;
    if (fs::is_symlink(at, linkError)) {
      return true;
    }
    folder ? fs::create_directory_symlink(to, at, linkError) : fs::create_symlink(to, at, linkError);
    return !linkError || linkError == std::errc::file_exists;
  };
  bool ok = !ec;
  for (const char* folder : {"pictures", "sounds", "video"}) {
    ok = link(source / folder, kRoot / folder, true) && ok;
  }
  for (const auto& entry : fs::directory_iterator(source / "scenes", ec)) {
    ok = link(entry.path(), kRoot / "scenes" / entry.path().filename(), false) && ok;
  }
  std::atexit(RemoveInput);
  return ok && !ec;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!MakeRoot()) {
    std::fprintf(stderr, "fuzz_scene_loader: cannot make its assets folder\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(kRoot / "scenes" / (SceneName() + ".json"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
      std::abort();  // a full disk would make every later run meaningless
    }
  }
  er::test::TestWorld t(er::Assets{kRoot});
  if (t.Load(SceneName())) {
    t.Frames(120);
  }
  return 0;
}
