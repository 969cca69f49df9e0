// ParticleMainModule: the settings every particle system has: how long a cycle lasts, what each
// particle starts with, how many may live at once and what happens when the system ends.
// Start values are drawn once per particle at its birth, at the system's normalised cycle time.
#pragma once

#include <cstdint>

#include "engine/math/min_max_curve.h"
#include "engine/math/min_max_gradient.h"
#include "engine/particles/particle_system_enums.h"

namespace engine {

struct ParticleMainModule {
  /// Seconds of one emission cycle.
  float duration = 5.0f;
  /// Starts the next cycle when one ends; otherwise emission ends with the first cycle.
  bool loop = true;
  /// Seconds each particle lives.
  MinMaxCurve startLifetime = 5.0f;
  /// Units per second along the shape's direction.
  MinMaxCurve startSpeed = 5.0f;
  /// With startSize3D, sizes are drawn per axis from startSizeX/Y/Z; else one startSize.
  bool startSize3D = false;
  MinMaxCurve startSize = 1.0f;
  MinMaxCurve startSizeX = 1.0f;
  MinMaxCurve startSizeY = 1.0f;
  MinMaxCurve startSizeZ = 1.0f;
  MinMaxGradient startColor = Color::white;
  /// Scales the world's gravity (0, -9.81, 0) acting on every particle.
  float gravityModifier = 0.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  /// Scales the frame time the system simulates with.
  float simulationSpeed = 1.0f;
  ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
  /// Plays each time the system's object becomes active.
  bool playOnAwake = true;
  /// The capacity: more particles are never alive at once (below 0 counts as 0).
  int32_t maxParticles = 1000;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  /// Particles reaching their end stay, frozen where they ended, until cleared.
  bool keepExpired = false;

  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize3D", startSize3D);
    v("startSize", startSize);
    v("startSizeX", startSizeX);
    v("startSizeY", startSizeY);
    v("startSizeZ", startSizeZ);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("simulationSpeed", simulationSpeed);
    v("scalingMode", scalingMode);
    v("playOnAwake", playOnAwake);
    v("maxParticles", maxParticles);
    v("stopAction", stopAction);
    v("keepExpired", keepExpired);
  }
};

}  // namespace engine
