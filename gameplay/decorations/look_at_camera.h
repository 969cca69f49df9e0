// LookAtCamera: turns its anchor toward the gameplay camera's angles (plus an offset) on the
// chosen axes, after the camera has moved each frame; the turn's weight eases toward 1 while
// active and toward 0 while not.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector3.h"

namespace Gameplay::Decorations {

class LookAtCamera : public engine::Behaviour {
  ENGINE_TYPE(LookAtCamera, engine::Behaviour)
 public:
  bool isActive = true;
  engine::Ref<engine::Transform> anchor;
  engine::Vector3 eulerOffset;
  bool axisX = true;
  bool axisY = true;
  bool axisZ = true;
  float activeRatio = 0;

  template <class V>
  void Fields(V& v) {
    v("isActive", isActive);
    v("anchor", anchor);
    v("eulerOffset", eulerOffset);
    v("axisX", axisX);
    v("axisY", axisY);
    v("axisZ", axisZ);
    v("activeRatio", activeRatio);
  }

  static void Describe(engine::TypeBuilder<LookAtCamera>& t);
  void LateUpdate() override;
};

}  // namespace Gameplay::Decorations
