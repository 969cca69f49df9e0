#include "app/developer_content.h"

#include <atomic>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "sdk/tools/console_on_screen.h"
#include "sdk/tools/fps_on_screen.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_cheats.h"

namespace app {
namespace {

std::atomic<bool> developerMode{false};

// Across scene loads, from before the first one, so that the console holds the whole run.
void AddDiagnostics(engine::Engine& engine) {
  auto& console = engine::GameObject::Create("Console");
  console.SetActive(false);  // set up before it wakes
  auto& onScreen = *console.AddComponent<Tolvenex::ConsoleOnScreen>();
  // Hidden until asked for (the back-quote key), so the game shows; long runs log a lot, so the
  // oldest lines go first.
  onScreen.openOnStart = false;
  onScreen.restrictLogCount = true;
  engine.scenes().DontDestroyOnLoad(console);
  console.SetActive(true);
  auto& frameTime = engine::GameObject::Create("FrameTime");
  frameTime.AddComponent<Tolvenex::FPSOnScreen>();
  engine.scenes().DontDestroyOnLoad(frameTime);
}

}  // namespace

bool DeveloperMode() {
  return developerMode.load();
}

void SetDeveloperMode(bool on) {
  developerMode.store(on);
}

void InstallDeveloperContent(engine::Engine& engine) {
  if (!DeveloperMode()) return;
  engine::Log::Info("Developer mode is on.");
  UI::Menu::Menu::AddSections = &UI::Menu::MenuBodyCheats::AddSection;
  AddDiagnostics(engine);
}

}  // namespace app
