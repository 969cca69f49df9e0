// GameSceneLoader: the boot scene's last step. It replaces the boot scene with the game scene
// (`scene`, "Game" by default) once it starts; what must run before the game (the SDK's
// start-up) comes before it in the boot scene.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"

namespace Gameplay {

class GameSceneLoader : public engine::Behaviour {
  ENGINE_TYPE(GameSceneLoader, engine::Behaviour)
 public:
  std::string scene = "Game";

  template <class V>
  void Fields(V& v) {
    v("scene", scene);
  }

  void Start() override;
};

}  // namespace Gameplay
