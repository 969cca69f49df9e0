// Destroying N siblings one by one, in one frame and at once outside a frame: the cost per
// destroyed object should not grow with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace sibling_bench {

std::vector<engine::GameObject*> MakeChildren(engine::Transform& parent, int count) {
  std::vector<engine::GameObject*> children;
  children.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    children.push_back(&engine::GameObject::Create("Piece", &parent));
  return children;
}

/// Every child destroyed during one frame, freed in its destruction phase.
void DestroyInFrame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  engine::Transform& parent = engine::GameObject::Create("Parent").transform();
  std::vector<engine::GameObject*> children;
  const int hook = engine.AddFrameHook([&] {
    for (engine::GameObject* go : children)
      engine::Object::Destroy(go);
    children.clear();
  });
  for (auto _ : state) {
    state.PauseTiming();
    children = MakeChildren(parent, count);
    state.ResumeTiming();
    engine.Step(1.0 / 60.0);
  }
  engine.RemoveFrameHook(hook);
  state.SetItemsProcessed(state.iterations() * count);
}

/// Every child destroyed at once, first sibling first.
void DestroyImmediateFirstToLast(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  engine::Transform& parent = engine::GameObject::Create("Parent").transform();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<engine::GameObject*> children = MakeChildren(parent, count);
    state.ResumeTiming();
    for (engine::GameObject* go : children)
      engine::Object::DestroyImmediate(go);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(DestroyInFrame)
    ->ArgName("n")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DestroyImmediateFirstToLast)
    ->ArgName("n")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace sibling_bench
