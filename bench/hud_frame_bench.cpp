// The game screen's interface on the main thread: one frame of the game scene with the whole
// HUD (header, counters, gesture layer, swarm) against the same frame with the interface
// switched off, without drawing (the canvases' layout, mesh rebuilds and batching are run as
// before a draw). Idle: nothing on screen changes. Busy: a big swarm of 250 bees flies and the
// counters count. The game runs against the local services in-process, on a manual clock.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "ui/hud/swarm.h"

namespace hud_frame_bench {

struct Game : bench_support::Game {
  void SetInterface(bool on) {
    // Kept from the first call: a path finds active objects only, so a switched-off interface
    // would never be found again.
    if (!ui) ui = engine::Ref<engine::GameObject>(engine::GameObject::Find("/UI"));
    if (engine::GameObject* root = ui.Get()) root->SetActive(on);
    if (UI::Swarm* swarm = UI::Swarm::Instance()) swarm->gameObject().SetActive(on);
  }
  engine::Ref<engine::GameObject> ui;
  /// Keeps a big swarm flying (with the interface on) and the money changing every frame.
  void Busy(bool withInterface) {
    UI::Swarm* swarm = withInterface ? UI::Swarm::Instance() : nullptr;
    if (swarm && swarm->ActiveBeesCount() < 125)
      swarm->Spawn(Common::Pledge::Soft,
                   UI::Swarm::Description(engine::Vector2(0.5f, 0.4f), std::nullopt, std::nullopt,
                                          std::nullopt, 1e20, true));
    Data::Progress* progress = Data::Progress::Instance();
    if (progress) progress->AddMoney(Common::Currency::Soft, 1e6);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

// Arg: 1 with the interface, 0 without. The difference is the interface's cost.
void Idle(benchmark::State& state) {
  Game& game = TheGame();
  game.SetInterface(state.range(0) == 1);
  for (int i = 0; i < 10; ++i)
    game.Frame();
  for (auto _ : state)
    game.Frame();
  game.SetInterface(true);
}
BENCHMARK(Idle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Busy(benchmark::State& state) {
  Game& game = TheGame();
  game.SetInterface(state.range(0) == 1);
  for (auto _ : state) {
    game.Busy(state.range(0) == 1);
    game.Frame();
  }
  if (UI::Swarm* swarm = UI::Swarm::Instance()) state.counters["bees"] = swarm->ActiveBeesCount();
  game.SetInterface(true);
}
BENCHMARK(Busy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace hud_frame_bench
