// One frame of a busy scene, and loading the real scene.
#include <benchmark/benchmark.h>

#include "game/room/env_item.hpp"
#include "game/room/image_animation.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// 1,000 objects, 500 of them animating their pictures forever, 200 tweening.
void BM_FrameOfABusyScene(benchmark::State& state) {
  test::TestWorld t;
  GameObject& root = t.Root("root");
  t.Add<ImageAnimationControl>(root);
  for (int i = 0; i < 1000; ++i) {
    std::string name = "o";
    name += std::to_string(i);
    GameObject& o = root.AddChild(name);
    o.size = {10, 10};
    o.image.emplace();
    if (i < 500) {
      t.Add<EnvItem>(o);
      auto& image = t.Add<EnvItemImage>(o);
      image.ImageList = {{"a.svg"}, {"b.svg"}, {"c.svg"}};
      image.ImageIndexList = {2};
    }
  }
  t.Wake(root);
  t.Frames(1);
  for (int i = 0; i < 500; ++i) {
    GameObject* o = root.Children()[static_cast<std::size_t>(i)].get();
    o->Get<EnvItem>()->PlayImageListInfinite(o);
  }
  for (int i = 500; i < 700; ++i) {
    t->StartTween({.target = root.Children()[static_cast<std::size_t>(i)].get(),
                   .property = TweenProperty::LocalPosition,
                   .to = {100, 100, 0},
                   .duration = 1.0,
                   .loops = -1,
                   .loopKind = LoopKind::Yoyo});
  }
  for (auto _ : state) {
    t.Frames(1);
  }
  state.counters["animations"] = static_cast<double>(ImageAnimationControl::animationList(t.world()).size());
  state.counters["tweens"] = static_cast<double>(t->tweens().Count());
}
BENCHMARK(BM_FrameOfABusyScene)->Unit(benchmark::kMicrosecond);

void BM_LoadMainScene(benchmark::State& state) {
  for (auto _ : state) {
    test::TestWorld t;
    if (!t.Load("mainScene")) {
      state.SkipWithError(t.loadError.c_str());
      break;
    }
    benchmark::DoNotOptimize(t->Roots().size());
  }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace er

BENCHMARK_MAIN();
