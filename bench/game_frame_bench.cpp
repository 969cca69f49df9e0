// The game scene's frame (offscreen at 540x960 on Mesa's software rasteriser, through EGL): the
// real content with one finished building (the cottage, from its saves), once the loading screen
// has gone, drawn again and again; against a frame that clears and draws one full-screen shader
// (the sky alone) on the same kind of context and size. Two frames of the game: its world alone
// (sky, ground, building), whose goal is 2.5x the sky alone, and the world under the interface
// as the player sees it, whose canvases blend about one and a half screens of pixels on top.
// Only the drawing is timed, not the engine's step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/render_settings.h"
#include "engine/graphics/shader.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/time/clock.h"

namespace game_frame_bench {

constexpr int kWidth = 540, kHeight = 960;

void Measure(benchmark::State& state, engine::OffscreenRenderer& offscreen) {
  offscreen.Render();  // uploads
  for (auto _ : state)
    offscreen.Render();
  const engine::RenderStats& stats = offscreen.stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = static_cast<double>(stats.instances);
}

/// `withInterface`: the game's canvases drawn too; without, the world alone (the sky, the
/// ground, the building and what moves around it).
void GameScene(benchmark::State& state, bool withInterface) {
  const auto data =
      std::filesystem::temp_directory_path() / ("game-frame-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  std::ofstream(data / "global.slot")
      << "\xEF\xBB\xBF"
      << R"({"version": 6, "money": [1000, 10], "ownedBuildings": ["Cottage"]})";
  std::ofstream(data / "Cottage.slot")
      << "\xEF\xBB\xBF"
      << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 40}}, )"
      << R"({"e": "Wood", "d": {"step": 30}}, {"e": "Roof", "d": {"step": 20}}]})";
  {
    engine::Engine engine(std::make_unique<engine::RealClock>(),
                          engine::Engine::Options{TOWER_CONTENT_DIR});
    engine::Storage::SetDataDirectory(engine, data);
    // A player who has been through the tutorial: its windows are not the frame measured.
    for (const char* scenario :
         {"GameGoal", "HowToBuild", "HowToBuildMore", "HowToEarn", "HowToUpgrade",
          "HowToUseBoosters", "HowToDecorate", "MakingOffers"})
      engine::Storage::Prefs().SetInt(std::string("tutor_") + scenario, 1);
    std::string error;
    auto offscreen = engine::OffscreenRenderer::Create(kWidth, kHeight, &error);
    if (!offscreen) {
      state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
    } else if (!engine.scenes().LoadBuildList() || !engine.scenes().LoadScene(0)) {
      state.SkipWithError("the game's content did not load");
    } else {
      // At 60 frames a second, as the game loop runs them, until the loading screen has gone
      // (it stays at least its minimum time) and a second more.
      using clock = std::chrono::steady_clock;
      const auto start = clock::now();
      auto last = start, shownUntil = start;
      while (clock::now() - shownUntil < std::chrono::seconds(1) &&
             clock::now() - start < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const auto now = clock::now();
        engine.Step(std::chrono::duration<double>(now - last).count());
        last = now;
        const engine::GameObject* loading = engine::GameObject::Find("/Loading");
        if (loading && loading->activeInHierarchy()) shownUntil = now;
      }
      engine::GameObject* ui = engine::GameObject::Find("/UI");
      if (clock::now() - start >= std::chrono::seconds(30))
        state.SkipWithError("the loading screen did not go");
      else if (!ui)
        state.SkipWithError("the game scene has no interface");
      else {
        ui->SetActive(withInterface);
        Measure(state, *offscreen);
      }
    }
    offscreen.reset();
    engine.Quit();
  }
  std::filesystem::remove_all(data);
}

void BM_GameSceneWithOneFinishedBuilding(benchmark::State& state) {
  GameScene(state, true);
}

void BM_GameWorldWithOneFinishedBuilding(benchmark::State& state) {
  GameScene(state, false);
}

void BM_SkyAlone(benchmark::State& state) {
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  std::string error;
  auto offscreen = engine::OffscreenRenderer::Create(kWidth, kHeight, &error);
  if (!offscreen) {
    state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
    return;
  }
  engine::Shader shader;
  shader.SetProgram("sky");
  engine::Material sky(&shader);
  sky.SetColor("_Color1", {0.8f, 0.8f, 0.7f, 1});
  sky.SetColor("_Color2", {0.3f, 0.5f, 0.9f, 1});
  engine::RenderSettings::SetSkybox(&sky);
  engine::GameObject::Create("Camera").AddComponent<engine::Camera>()->SetClearFlags(
      engine::CameraClearFlags::Skybox);
  Measure(state, *offscreen);
  engine::RenderSettings::SetSkybox(nullptr);
}

BENCHMARK(BM_SkyAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameWorldWithOneFinishedBuilding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneWithOneFinishedBuilding)->Unit(benchmark::kMillisecond);

}  // namespace game_frame_bench
