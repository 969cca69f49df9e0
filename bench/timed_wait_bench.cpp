// A frame while N routines sleep in WaitForSeconds or WaitForSecondsRealtime, or N delayed calls
// are pending, none of them due: the frame should cost the same at every N.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registration.h"
#include "engine/time/clock.h"

namespace timed_wait_bench {

class Sleeper : public engine::Behaviour {
  ENGINE_TYPE(Sleeper, engine::Behaviour)
 public:
  void Wake() {}
};

engine::Routine Sleep(bool realtime) {
  for (;;) {
    if (realtime)
      co_await engine::WaitForSecondsRealtime{1e6f};
    else
      co_await engine::WaitForSeconds{1e6f};
  }
}

enum Kind { kScaled, kRealtime, kInvoke };

void FrameWhileSleeping(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const auto kind = static_cast<Kind>(state.range(1));
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  // A few behaviours own all the sleepers, as a tower's pieces would share their building's.
  std::vector<Sleeper*> owners;
  for (int i = 0; i < 10; ++i)
    owners.push_back(engine::GameObject::Create("Owner").AddComponent<Sleeper>());
  for (int i = 0; i < count; ++i) {
    Sleeper* owner = owners[static_cast<size_t>(i) % owners.size()];
    if (kind == kInvoke)
      owner->Invoke(&Sleeper::Wake, 1e6f);
    else
      (void)owner->StartCoroutine(Sleep(kind == kRealtime));
  }
  engine.Step(1.0 / 60.0);
  for (auto _ : state)
    engine.Step(1.0 / 60.0);
}

BENCHMARK(FrameWhileSleeping)
    ->ArgNames({"n", "kind"})
    ->ArgsProduct({{100, 1000, 10'000, 100'000}, {kScaled, kRealtime, kInvoke}});

}  // namespace timed_wait_bench

ENGINE_REGISTER_TYPE(timed_wait_bench::Sleeper, "Bench.Sleeper")
