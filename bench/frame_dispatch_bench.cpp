// Frame dispatch: Engine::Step over 10,000 active behaviours that override Update and 10,000
// routines waiting on NextFrame, against a plain loop making the same virtual calls and
// resuming as many bare coroutines. Goals: the whole frame within 1.5x of the plain loop, and
// routines alone within 2x of the bare resumes.
// The plain loop runs twice: with its coroutine frames allocated between the objects, as a
// game allocates routines (the like-for-like case), and with them all allocated in a row after
// the objects, which no engine keeping routines beside their owners can match in cache misses.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registration.h"
#include "engine/time/clock.h"

namespace frame_bench {

constexpr int kCount = 10'000;
constexpr double kDt = 1.0 / 60.0;

class Mover : public engine::Behaviour {
  ENGINE_TYPE(Mover, engine::Behaviour)
 public:
  int64_t updates = 0;
  void Update() override { ++updates; }
};

/// Owns routines only: the frame skips it in Update.
class Idle : public engine::Behaviour {
  ENGINE_TYPE(Idle, engine::Behaviour)
};

engine::Routine Loop(int64_t* steps) {
  for (;;) {
    ++*steps;
    co_await engine::NextFrame{};
  }
}

/// A bare coroutine, resumed by hand and suspended after every step.
struct PlainLoop {
  struct promise_type {
    PlainLoop get_return_object() {
      return {std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

PlainLoop PlainSteps(int64_t* steps) {
  for (;;) {
    ++*steps;
    co_await std::suspend_always{};
  }
}

using PlainHandle = std::coroutine_handle<PlainLoop::promise_type>;

/// 10,000 objects, each with a behaviour (with or without Update) and optionally a routine, or
/// a bare coroutine allocated right after it into `plain`.
struct World {
  World(bool updates, bool routines, std::vector<PlainHandle>* plain = nullptr,
        int64_t* plainSteps = nullptr)
      : engine(std::make_unique<engine::ManualClock>()) {
    engine.scenes().CreateScene("Scenes/Bench");
    behaviours.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
      engine::GameObject& go = engine::GameObject::Create("Mover");
      engine::Behaviour* b = updates ? static_cast<engine::Behaviour*>(go.AddComponent<Mover>())
                                     : static_cast<engine::Behaviour*>(go.AddComponent<Idle>());
      behaviours.push_back(b);
      if (routines) (void)b->StartCoroutine(Loop(&routineSteps));
      if (plain) plain->push_back(PlainSteps(plainSteps).handle);
    }
    engine.Step(kDt);  // runs Start, so every later frame is a plain one
  }

  engine::Engine engine;
  std::vector<engine::Behaviour*> behaviours;
  int64_t routineSteps = 0;
};

void EngineStep(benchmark::State& state) {
  World world(state.range(0) != 0, state.range(1) != 0);
  for (auto _ : state)
    world.engine.Step(kDt);
  state.SetItemsProcessed(state.iterations() * kCount * (state.range(0) + state.range(1)));
  benchmark::DoNotOptimize(world.routineSteps);
}

void PlainDispatch(benchmark::State& state, bool interleaved) {
  const bool updates = state.range(0) != 0;
  const bool routines = state.range(1) != 0;
  int64_t steps = 0;
  std::vector<PlainHandle> handles;
  World world(updates, false, routines && interleaved ? &handles : nullptr, &steps);
  if (routines && !interleaved)
    for (int i = 0; i < kCount; ++i)
      handles.push_back(PlainSteps(&steps).handle);
  for (auto _ : state) {
    if (updates)
      for (engine::Behaviour* b : world.behaviours)
        b->Update();
    for (auto h : handles)
      h.resume();
    benchmark::ClobberMemory();
  }
  for (auto h : handles)
    h.destroy();
  state.SetItemsProcessed(state.iterations() * kCount * (state.range(0) + state.range(1)));
  benchmark::DoNotOptimize(steps);
}

// {updates, routines}: both is the goal's case; each alone shows where the time goes.
BENCHMARK(EngineStep)->ArgNames({"updates", "routines"})->Args({1, 1})->Args({1, 0})->Args({0, 1});
BENCHMARK_CAPTURE(PlainDispatch, interleaved, true)
    ->ArgNames({"updates", "routines"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1});
BENCHMARK_CAPTURE(PlainDispatch, in_a_row, false)
    ->ArgNames({"updates", "routines"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1});

}  // namespace frame_bench

ENGINE_REGISTER_TYPE(frame_bench::Mover, "Bench.Mover")
ENGINE_REGISTER_TYPE(frame_bench::Idle, "Bench.Idle")
