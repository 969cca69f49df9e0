// World values of transforms: reading the world position of the deepest object of a chain of
// depth 1 to 32, and of N objects under one parent, while nothing moves (should cost the same at
// every depth and per object at every N); and after the chain's root moved each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace transform_bench {

struct Chain {
  explicit Chain(int depth) : engine(std::make_unique<engine::ManualClock>()) {
    engine.scenes().CreateScene("Scenes/Bench");
    engine::Transform* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
      engine::GameObject& go = engine::GameObject::Create("Link", parent);
      go.transform().localPosition = {1.0f, 0.5f, 0.25f};
      go.transform().localRotation = engine::Quaternion::Euler({0.0f, 10.0f, 5.0f});
      go.transform().localScale = {1.01f, 0.99f, 1.0f};
      if (!root) root = &go.transform();
      parent = &go.transform();
    }
    leaf = parent;
  }
  engine::Engine engine;
  engine::Transform* root = nullptr;
  engine::Transform* leaf = nullptr;
};

void LeafPositionAtDepth(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(chain.leaf->position());
}

void LeafPositionAfterRootMoved(benchmark::State& state) {
  Chain chain(static_cast<int>(state.range(0)));
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.001f;
    chain.root->localPosition = {x, 0.0f, 0.0f};
    benchmark::DoNotOptimize(chain.leaf->position());
  }
}

void ChildPositions(benchmark::State& state) {
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  engine::Transform& parent = engine::GameObject::Create("Parent").transform();
  parent.localPosition = {3.0f, 2.0f, 1.0f};
  std::vector<engine::Transform*> children;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::Transform& t = engine::GameObject::Create("Piece", &parent).transform();
    t.localPosition = {static_cast<float>(i), 0.0f, 0.0f};
    children.push_back(&t);
  }
  for (auto _ : state)
    for (engine::Transform* t : children)
      benchmark::DoNotOptimize(t->position());
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(LeafPositionAtDepth)->ArgName("depth")->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(LeafPositionAfterRootMoved)->ArgName("depth")->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(ChildPositions)->ArgName("n")->Arg(100)->Arg(1000)->Arg(10'000)->Arg(100'000);

}  // namespace transform_bench
