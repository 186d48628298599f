// One frame of a busy scene, and loading the real scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/room/env_item.hpp"
#include "game/room/image_animation.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// Counts the object itself and everything below it: a leaf gives 1, a parent of two leaves 3. The
// recursion goes as deep as the tree.
std::size_t CountObjects(const GameObject& o) {
  std::size_t n = 1;
  for (const auto& child : o.Children()) {
    n += CountObjects(*child);
  }
  return n;
}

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
    // Objects 0 to 499 get an animation, 500 to 699 a tween further down, and the last 300 stay
    // still.
    if (i < 500) {
      t.Add<EnvItem>(o);
      auto& image = t.Add<EnvItemImage>(o);
      image.ImageList = {{"a.svg"}, {"b.svg"}, {"c.svg"}};
      image.ImageIndexList = {2};
    }
  }
  // The objects are woken and given one frame before anything plays. All of this lies outside the
  // timed loop, so the set-up does not count.
  t.Wake(root);
  t.Frames(1);
  for (int i = 0; i < 500; ++i) {
    GameObject* o = root.Children()[static_cast<std::size_t>(i)].get();
    o->Get<EnvItem>()->PlayImageListInfinite(o);
  }
  // Endless loops keep the number of tweens steady however many iterations the benchmark runs. The
  // children are picked by index, so they must stand in the order they were added.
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
  // Reported so that a lighter load than intended shows up: 500 animations and 200 tweens are
  // expected here.
  state.counters["animations"] = static_cast<double>(ImageAnimationControl::animationList(t.world()).size());
  state.counters["tweens"] = static_cast<double>(t->tweens().Count());
}
BENCHMARK(BM_FrameOfABusyScene)->Unit(benchmark::kMicrosecond);

// One frame of the whole "mainScene" while the player rests on a wall: a
// returning player has entered the room and walked there, and nothing moves.
// "busy" stays 0 where the window may sleep between frames.
void BM_FrameAtRestOnWall(benchmark::State& state) {
  // `wall` serves both as the label of the run and as the object's name under Canvas/room/content.
  // `arrows` are tapped in order, by their names under Canvas/DirControl.
  struct Walk {
    const char* wall;
    std::vector<const char*> arrows;
  };
  static const std::vector<Walk> walks = {
      {"east", {"right"}}, {"north", {}}, {"west", {"left"}}, {"south", {"right", "right"}}, {"top", {"up"}}};
  const Walk& walk = walks[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(walk.wall);
  test::TestWorld t;
  // Stored before the load, so that the scene starts with the value already in place.
  t->store().SetInt("startvideo", 1);
  if (!t.Load("mainScene")) {
    state.SkipWithError(t.loadError.c_str());
    return;
  }
  // A path that is not found is passed over in silence, though the wait still runs. The check on
  // the wall after the walk is what catches a step that went wrong.
  auto tap = [&t](const std::string& path) {
    const GameObject* o = t->FindByPath(path);
    if (o != nullptr) {
      t.Tap(*o);
    }
    t.Wait(1.5);
  };
  t.Wait(1.0);
  tap("Canvas/start/content/enter");
  t.Wait(2.0);
  for (const char* arrow : walk.arrows) {
    tap(std::string("Canvas/DirControl/") + arrow);
  }
  const GameObject* wall = t->FindByPath(std::string("Canvas/room/content/") + walk.wall);
  // The wall must lie at a local height of exactly 0, or the run is reported as an error instead
  // of timing some other state.
  if (wall == nullptr || wall->localPosition.y != 0.0F) {
    state.SkipWithError("the walk did not end on the wall");
    return;
  }
  for (auto _ : state) {
    t.Frames(1);
  }
  state.counters["busy"] = t->Busy() ? 1 : 0;
  const GameObject* canvas = t->FindByPath("Canvas");
  state.counters["objects"] = static_cast<double>(canvas != nullptr ? CountObjects(*canvas) : 0);
}
// The arguments 0 to 4 index the five entries of `walks`, so a change in that list needs the same
// change here.
BENCHMARK(BM_FrameAtRestOnWall)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Setting up N frame animations at once (a scene full of flickering things):
// each one joins in constant time, so the whole set-up grows linearly.
void BM_SetUpAnimations(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Kept on the heap so that reset() can destroy the world while the clock is paused; only the
    // adding of animations is timed.
    auto t = std::make_unique<test::TestWorld>();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      auto a = std::make_shared<ImageAnimation>();
      a->ImageList = {{"a.svg"}, {"b.svg"}};
      // Spreads the delays over 0 to 999 and then starts again: animation 1000 has delay 0, like
      // the first.
      a->delay = i % 1000;
      ImageAnimationControl::AddAnimation(t->world(), std::move(a));
    }
    benchmark::DoNotOptimize(ImageAnimationControl::animationList(t->world()).size());
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
// The sizes are the two ends and the powers of 3 between them: 1000, 2187, 6561, 19683, 59049 and
// 81000. The times are fitted against linear growth, using the n given to SetComplexityN.
BENCHMARK(BM_SetUpAnimations)
    ->RangeMultiplier(3)
    ->Range(1000, 81000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The world is built and destroyed inside the timed loop, so both count along with the load
// itself.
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
