// The game scene as the benchmarks of the game screen run it: the real content against the local
// services in-process, on a manual clock, for a player past the tutorial, started and waited for
// until its loading screen goes.
// Frames are stepped without drawing; the canvases' layout, mesh rebuilds and batching run as
// before a draw.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/web/web_service.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/gameplay_controller.h"
#include "tools/local-services/local_services.h"
#include "ui/hud/loading.h"

namespace bench_support {

namespace fs = std::filesystem;

inline fs::path TempDir(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

struct Game {
  fs::path state = TempDir("bench-game-state");
  fs::path content = TempDir("bench-game-content");
  fs::path data = TempDir("bench-game-data");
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
    // A player past the tutorial: its windows and hidden objects would stand between the
    // pointer and the menu.
    for (const char* scenario :
         {"GameGoal", "HowToBuild", "HowToBuildMore", "HowToEarn", "HowToUpgrade",
          "HowToUseBoosters", "HowToDecorate", "MakingOffers"})
      engine::Storage::Prefs().SetInt(std::string("tutor_") + scenario, 1);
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
};

}  // namespace bench_support
