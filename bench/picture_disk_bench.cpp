// A returning launch reads its start screen's raster back from the disk cache:
// 2340 x 1080 pixels, 10 MB, mapped and checked before it becomes a texture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "front/picture_disk.hpp"

namespace er {
namespace {

void BM_ReadFullScreenRaster(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("er-bench-raster-" + std::to_string(::getpid()));
  constexpr int kWidth = 2340;
  constexpr int kHeight = 1080;
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4U);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>(i * 13U + (i >> 12U));
  }
  front::PictureDiskCache disk(folder);
  disk.Save(1, kWidth, kHeight, 0, pixels.data(), kWidth * 4);
  for (auto _ : state) {
    auto kept = disk.Load(1, kWidth, kHeight);
    if (!kept) {
      state.SkipWithError("the raster did not come back");
      break;
    }
    benchmark::DoNotOptimize(kept->bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels.size()));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFullScreenRaster)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace er
