// Loading scenes far larger than the game's own: many namesakes side by side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_world.hpp"

namespace er {
namespace {

// A scene of `count` objects under one parent, all named "o", every other
// one with a child of its own and a reference to the namesake before it;
// written once into a temporary assets folder.
class WideScene {
 public:
  explicit WideScene(int count)
      : root_(std::filesystem::temp_directory_path() / ("er-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "pictures");
    std::string children;
    for (int i = 0; i < count; ++i) {
      children += i > 0 ? "," : "";
      children += i % 2 == 0 ? std::string(R"({"name": "o"})")
                             : R"({"name": "o", "behaviours": [{"type": "ViewChange", "fields": {"nextView": "a/o[)" +
                                   std::to_string(i - 1) + R"(]"}}], "children": [{"name": "leaf"}]})";
    }
    std::ofstream(root_ / "scenes" / "wide.json")
        << R"({"scene": "wide", "objects": [{"name": "a", "children": [)" << children << "]}]}";
  }
  ~WideScene() { std::filesystem::remove_all(root_); }
  WideScene(const WideScene&) = delete;
  WideScene& operator=(const WideScene&) = delete;
  [[nodiscard]] Assets assets() const { return Assets{root_}; }

 private:
  std::filesystem::path root_;
};

void BM_LoadManyNamesakes(benchmark::State& state) {
  const WideScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    test::TestWorld t(scene.assets());
    if (!t.Load("wide")) {
      state.SkipWithError(t.loadError.c_str());
      break;
    }
    benchmark::DoNotOptimize(t->Roots().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadManyNamesakes)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace er
