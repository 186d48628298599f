// libFuzzer: the input is a scene file. It is loaded as the scene "fuzz" from a
// scenes folder that also holds every shipped scene file (so includes reach the
// real walls) beside the real pictures and sounds; a scene that loads then runs
// for two seconds of game time. Refusing a broken file is fine, crashing is not.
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

fs::path& FuzzRoot() {
  static fs::path root;
  return root;
}

void RemoveFuzzRoot() {
  std::error_code ec;
  fs::remove_all(FuzzRoot(), ec);
}

// A private assets folder: links to the shipped files, and the input as scenes/fuzz.json.
bool MakeFuzzRoot() {
  const fs::path source = fs::path(ER_SOURCE_DIR) / "assets";
  std::string pattern = (fs::temp_directory_path() / "er-fuzz-scene-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return false;
  }
  FuzzRoot() = pattern;
  std::atexit(RemoveFuzzRoot);
  std::error_code ec;
  fs::create_directory(FuzzRoot() / "scenes", ec);
  for (const char* folder : {"pictures", "sounds", "video"}) {
    fs::create_directory_symlink(source / folder, FuzzRoot() / folder, ec);
  }
  for (const auto& entry : fs::directory_iterator(source / "scenes", ec)) {
    fs::create_symlink(entry.path(), FuzzRoot() / "scenes" / entry.path().filename(), ec);
  }
  return !ec;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!MakeFuzzRoot()) {
    std::fprintf(stderr, "fuzz_scene_loader: cannot make its assets folder\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(FuzzRoot() / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
      std::abort();  // a full /tmp would make every later run meaningless
    }
  }
  er::test::TestWorld t(er::Assets{FuzzRoot()});
  if (t.Load("fuzz")) {
    t.Frames(120);
  }
  return 0;
}
