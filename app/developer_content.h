// Developer mode (--dev): the content only a developer's run gets, the on-screen console, the
// frame-time label and the bottom menu's cheats. A player's run never builds any of it, so app/
// code that adds developer content asks DeveloperMode() first or adds it inside
// InstallDeveloperContent, which runs only in developer mode.
#pragma once

namespace engine {
class Engine;
}

namespace app {

/// True when the run was started with --dev.
bool DeveloperMode();
/// Switched on by the command line (and by tests of the developer content).
void SetDeveloperMode(bool on);

/// Adds the developer content to the engine before the first scene loads; does nothing unless
/// DeveloperMode() is on.
void InstallDeveloperContent(engine::Engine& engine);

}  // namespace app
