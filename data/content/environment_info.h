// EnvironmentInfo: the ground and sky colours of the scene while a building is current. A plain
// value read from the building definitions; the fog takes the ground colour.
#pragma once

#include "engine/math/color.h"

namespace Common {

struct EnvironmentInfo {
  engine::Color groundColor = engine::Color::white;
  engine::Color skyColor = engine::Color::white;

  const engine::Color& GroundColor() const { return groundColor; }
  const engine::Color& SkyColor() const { return skyColor; }
  const engine::Color& FogColor() const { return groundColor; }

  template <class V>
  void Fields(V& v) {
    v("groundColor", groundColor);
    v("skyColor", skyColor);
  }
};

}  // namespace Common
