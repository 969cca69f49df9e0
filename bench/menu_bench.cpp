// The bottom menu on the main thread, in the real game scene against the local services.
// Hold: frames at 60 fps with the first element row's buy button held by a pointer (the
// purchases, the rows following each step, the tab's badge), in holds of 10 s, against the same
// frames with nothing held; the difference is what holding costs a frame. The held element is
// set back to no steps, untimed, before it runs out. Refill: the elements body rebuilt for the
// current building, as on a building change (rows made, sorted, laid out and meshed in the next
// canvas update).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "bench/bench_game.h"
#include "data/progress/progress.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "gameplay/world/building.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/widgets/holdable_button.h"

namespace menu_bench {

using UI::Menu::MenuBodyElements;
using UI::Menu::MenuBodyRowElement;

struct Game : bench_support::Game {
  UI::Menu::Menu* Menu() { return engine->scenes().FindObjectOfType<UI::Menu::Menu>(); }
  MenuBodyElements* Elements() {
    UI::Menu::Menu* menu = Menu();
    return menu ? dynamic_cast<MenuBodyElements*>(menu->Body(UI::Menu::TabType::Elements))
                : nullptr;
  }
  MenuBodyRowElement* FirstRow() {
    MenuBodyElements* body = Elements();
    return body && !body->Rows().empty() ? body->Rows().front().Get() : nullptr;
  }
  static engine::Vector2 Centre(engine::ui::RectTransform& rect) {
    std::array<engine::Vector3, 4> corners;
    rect.GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

/// Sets the row's element back to no steps when fewer than `room` are left to buy.
void MakeRoom(MenuBodyRowElement& row, int32_t room) {
  if (row.StepsCount() - row.CurrentStep() >= room) return;
  Gameplay::Building* building = row.CurrentBuilding();
  if (!building) return;
  // Taking steps away leaves the saved ones to the caller.
  building->SetSteps(row.GetElement(), 0, false, false);
  Data::Progress::Instance()->SetElementStep(building->name(), row.GetElement(), 0);
}

// Arg: 1 with the buy button held, 0 without.
void Hold(benchmark::State& state) {
  Game& game = TheGame();
  MenuBodyRowElement* row = game.FirstRow();
  if (!row || !row->buySoft.Get()) {
    state.SkipWithError("no element row");
    return;
  }
  Data::Progress::Instance()->AddMoney(Common::Currency::Soft, 1e30);
  MakeRoom(*row, row->StepsCount());
  for (int i = 0; i < 30; ++i)
    game.Frame();
  const bool held = state.range(0) == 1;
  const engine::Vector2 at = Game::Centre(*row->buySoft->rectTransform());
  if (held) engine::Input::State()->PointerDown(0, at);
  Data::Progress& progress = *Data::Progress::Instance();
  int64_t purchases = 0;
  const engine::ListenerToken token = progress.OnElementStepChanged.AddListener(
      [&purchases](const std::string&, Data::Element*, int32_t) { ++purchases; });
  const UI::Menu::Menu* menu = game.Menu();
  int64_t frames = 0;
  int64_t busyFrames = 0;
  for (auto _ : state) {
    // A hold of 10 s at most, as a player's: the rate grows without end while held.
    if (held && ++frames % 600 == 0) {
      state.PauseTiming();
      engine::Input::State()->PointerUp(0, at);
      game.Frame();
      engine::Input::State()->PointerDown(0, at);
      state.ResumeTiming();
    }
    if (row->StepsCount() - row->CurrentStep() < 10) {
      state.PauseTiming();
      MakeRoom(*row, 10);
      state.ResumeTiming();
    }
    game.Frame();
    if (menu->IsUIBusy()) ++busyFrames;
  }
  frames = std::max<int64_t>(state.iterations(), 1);
  state.counters["busy"] = static_cast<double>(busyFrames) / static_cast<double>(frames);
  progress.OnElementStepChanged.RemoveListener(token);
  state.counters["purchases/frame"] = static_cast<double>(purchases) / static_cast<double>(frames);
  if (held) engine::Input::State()->PointerUp(0, at);
  game.Frame();
}
BENCHMARK(Hold)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void Refill(benchmark::State& state) {
  Game& game = TheGame();
  MenuBodyElements* body = game.Elements();
  Gameplay::Building* building = game.FirstRow() ? game.FirstRow()->CurrentBuilding() : nullptr;
  if (!body || !building) {
    state.SkipWithError("no elements body");
    return;
  }
  for (auto _ : state) {
    body->SetBuilding(building);
    engine::ui::Canvas::ForceUpdateCanvases();
    state.PauseTiming();
    game.Frame();  // the replaced rows go at the end of the frame
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(body->Rows().size());
}
BENCHMARK(Refill)->Unit(benchmark::kMillisecond);

}  // namespace menu_bench
