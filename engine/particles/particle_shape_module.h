// ParticleShapeModule: where new particles start and which way they move, in the system's
// frame. Disabled, particles start at the origin and move along +z.
#pragma once

#include "engine/math/vector3.h"
#include "engine/particles/particle_system_enums.h"

namespace engine {

struct ParticleShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1.0f;
  /// Share of the radius that emits, from the rim inwards: 1 the whole volume, 0 the surface.
  float radiusThickness = 1.0f;
  /// Cone spread in degrees, 0..90: particles at the rim tilt outwards by this much.
  float angle = 25.0f;
  /// Placement of the shape in the system's frame (rotation as Euler angles in degrees).
  Vector3 position;
  Vector3 rotation;
  Vector3 scale = Vector3::one;

  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("shapeType", shapeType);
    v("radius", radius);
    v("radiusThickness", radiusThickness);
    v("angle", angle);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

}  // namespace engine
