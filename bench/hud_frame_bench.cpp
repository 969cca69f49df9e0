// The game screen's interface on the main thread: one frame of the game scene with the whole
// HUD (header, counters, gesture layer, swarm) against the same frame with the interface
// switched off, without drawing (the canvases' layout, mesh rebuilds and batching are run as
// before a draw). Idle: nothing on screen changes. Busy: a big swarm of 250 bees flies and the
// counters count. The game runs against the local services in-process, on a manual clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/io/storage.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/web/web_service.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "tools/local-services/local_services.h"
#include "ui/hud/loading.h"
#include "ui/hud/swarm.h"

namespace hud_frame_bench {

namespace fs = std::filesystem;

fs::path TempDir(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

struct Game {
  fs::path state = TempDir("hud-bench-state");
  fs::path content = TempDir("hud-bench-content");
  fs::path data = TempDir("hud-bench-data");
  std::unique_ptr<local_services::LocalServices> services;
  std::unique_ptr<engine::Engine> engine;

  Game() {
    local_services::Options options;
    options.gameServerPort = 0;
    options.webApiPort = 0;
    options.tlsDirectory = state / "tls";
    options.databaseFile = state / "services.sqlite3";
    std::string error;
    services = local_services::LocalServices::Start(std::move(options), &error);
    if (!services) std::abort();
    fs::copy("content", content,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(content / "resources/User/UserController.json")
        << R"({"type": "User.UserController", "scheme": "https", "host": "127.0.0.1", "port": )"
        << services->GameServerPort()
        << R"(, "serverKey": "idletowerdevkey1", "timeoutSeconds": 10})";
    std::ofstream(content / "resources/Common/SyncTime.json")
        << R"({"name": "SyncTime", "components": [{"type": "Common.SyncTime", "timeServiceHost": )"
        << R"("http://127.0.0.1:)" << services->WebApiPort() << R"(", "requestTimeout": 10}]})";
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(),
                                              engine::Engine::Options{content});
    engine::Storage::SetDataDirectory(*engine, data);
    engine::Web()->SetCaFile(services->CertificateFile());
    if (!engine->scenes().LoadBuildList() || !engine->scenes().LoadScene(0)) std::abort();
    for (int i = 0; i < 60 * 60; ++i) {
      Frame();
      auto* controller = engine->scenes().FindObjectOfType<Gameplay::GameplayController>();
      UI::Loading* loading = UI::Loading::Kept();
      if (controller && Common::InitFramework::IsInitialized(*controller) && loading &&
          !loading->gameObject().activeSelf())
        break;
      ::usleep(2000);
    }
    for (int i = 0; i < 120; ++i)
      Frame();
  }
  ~Game() {
    engine.reset();
    services.reset();
    for (const fs::path& dir : {state, content, data})
      fs::remove_all(dir);
  }
  void Frame() {
    engine->Step(1.0 / 60.0);
    engine::ui::Canvas::ForceUpdateCanvases();
  }
  void SetInterface(bool on) {
    if (auto* ui = engine::GameObject::Find("/UI")) ui->SetActive(on);
    if (UI::Swarm* swarm = UI::Swarm::Instance()) swarm->gameObject().SetActive(on);
  }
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
