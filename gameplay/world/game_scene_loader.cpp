/*
 * Asks the scene manager to load the configured scene on start, logging an error if that is
 * refused and doing nothing without a current engine.
 */
#include "gameplay/world/game_scene_loader.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"

namespace Gameplay {

void GameSceneLoader::Start() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  if (!engine->scenes().LoadScene(scene))
    engine::Log::Error("The game scene " + scene + " is not in the build list");
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::GameSceneLoader, "Gameplay.GameSceneLoader")
