/*
 * Start hands the check to a routine, because the load is awaited over several frames and the
 * object has to live until it ends.
 */
#include "gameplay/world/scene_watchdog.h"

#include <memory>

#include "engine/core/async_operation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"

namespace Gameplay {

void SceneWatchdog::Start() {
  StartCoroutine(Watch());
}

engine::Routine SceneWatchdog::Watch() {
  engine::Engine* engine = engine::Engine::Current();
  if (engine && !engine->scenes().GetSceneByName(scene)) {
    const std::shared_ptr<engine::AsyncOperation> operation =
        engine->scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    if (operation) {
      co_await *operation;
      engine::Log::Info("SceneWatchdog: loaded " + scene);
    }
  }
  // Comes last, since the routine runs on this object, and is reached even when no load operation
  // was returned.
  engine::Object::Destroy(&gameObject());
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::SceneWatchdog, "Gameplay.SceneWatchdog")
