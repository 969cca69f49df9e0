// SceneWatchdog: placed in a building scene, it guarantees that the scene named `scene` (the
// game scene) is loaded: when a building scene runs by itself, it loads the game scene
// additively. Either way it then removes its own object.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"

namespace Gameplay {

class SceneWatchdog : public engine::Behaviour {
  ENGINE_TYPE(SceneWatchdog, engine::Behaviour)
 public:
  std::string scene;

  template <class V>
  void Fields(V& v) {
    v("scene", scene);
  }

  void Start() override;

 private:
  engine::Routine Watch();
};

}  // namespace Gameplay
