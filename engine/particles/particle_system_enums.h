// The settings of a particle system that take one of a few values. Stored as integers in
// content and records.
#pragma once

#include <cstdint>

namespace engine {

/// The frame particles live in. Local: they follow the system's object as it moves; World:
/// once emitted they stay where they are in the world.
enum class ParticleSystemSimulationSpace : int32_t {
  Local = 0,
  World = 1,
};

/// Which scale the simulation frame takes from the system's object.
enum class ParticleSystemScalingMode : int32_t {
  /// The object's world scale (parents included).
  Hierarchy = 0,
  /// The object's own local scale only.
  Local = 1,
  /// No scale in the frame: the world scale only stretches the emission shape.
  Shape = 2,
};

/// What happens once a played system has stopped and its last particle is gone.
enum class ParticleSystemStopAction : int32_t {
  None = 0,
  /// The system's object is deactivated.
  Disable = 1,
  /// The system's object is destroyed.
  Destroy = 2,
  /// OnParticleSystemStopped is raised.
  Callback = 3,
};

/// What Stop does with the particles already emitted.
enum class ParticleSystemStopBehavior : int32_t {
  StopEmittingAndClear = 0,
  StopEmitting = 1,
};

/// Where the shape module emits from.
enum class ParticleSystemShapeType : int32_t {
  /// Inside a sphere, moving outwards.
  Sphere = 0,
  /// Inside the +z half of a sphere, moving outwards.
  Hemisphere = 2,
  /// From a disc in the xy plane, moving along +z and spreading by the cone's angle.
  Cone = 4,
  /// Inside a unit box (sized by the shape's scale), moving along +z.
  Box = 5,
  /// From a disc in the xy plane, moving outwards in that plane.
  Circle = 10,
};

/// How the renderer draws each particle.
enum class ParticleSystemRenderMode : int32_t {
  /// A square of the particle's size facing the camera.
  Billboard = 0,
  /// The renderer's mesh, scaled by the particle's 3D size.
  Mesh = 4,
  /// Nothing is drawn.
  None = 5,
};

}  // namespace engine
