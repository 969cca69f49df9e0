#include "app/developer_content.h"

#include <atomic>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_cheats.h"

namespace app {
namespace {

std::atomic<bool> developerMode{false};

}  // namespace

bool DeveloperMode() {
  return developerMode.load();
}

void SetDeveloperMode(bool on) {
  developerMode.store(on);
}

void InstallDeveloperContent(engine::Engine& /*engine*/) {
  if (!DeveloperMode()) return;
  engine::Log::Info("Developer mode is on.");
  UI::Menu::Menu::AddSections = &UI::Menu::MenuBodyCheats::AddSection;
}

}  // namespace app
