// AutoRotation: turns its object at a constant rate, chosen once at start within
// rotationVelocity .. rotationVelocity + randomizeVelocity (degrees per second about x, y, z).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector3.h"

namespace Utils {

class AutoRotation : public engine::Behaviour {
  ENGINE_TYPE(AutoRotation, engine::Behaviour)

 public:
  engine::Vector3 rotationVelocity;
  /// Each component at least 0 (a negative one counts as 0).
  engine::Vector3 randomizeVelocity;
  bool unscaledTime = false;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("rotationVelocity", rotationVelocity);
    v("randomizeVelocity", randomizeVelocity);
    v("unscaledTime", unscaledTime);
  }
  void Start() override;
  void Update() override;
};

}  // namespace Utils
