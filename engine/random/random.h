// Random: the engine's shared source of random draws, one RandomStream for the whole program.
// Seeded from the system at start; InitState fixes it so that a run repeats (tests, the
// app's --seed). Main thread only, like the rest of the frame; a worker keeps its own stream.
#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/random/random_stream.h"

namespace engine {

class Random {
 public:
  /// Starts the shared sequence of `seed`: every draw after it repeats from run to run.
  static void InitState(int32_t seed) { Shared().Seed(seed); }
  /// The whole state, to put back later with SetState (a draw in between is then undone).
  static RandomStream state() { return Shared(); }
  static void SetState(const RandomStream& state) { Shared() = state; }

  /// A uniform float in 0..1, both ends included.
  static float value() { return Shared().value(); }
  /// A uniform float between min and max, both included.
  static float Range(float min, float max) { return Shared().Range(min, max); }
  /// A uniform integer from min (included) to max (excluded); min when they are equal.
  static int32_t Range(int32_t min, int32_t max) { return Shared().Range(min, max); }
  static Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }
  static Vector3 onUnitSphere() { return Shared().onUnitSphere(); }
  static Vector2 insideUnitCircle() { return Shared().insideUnitCircle(); }
  static Quaternion rotation() { return Shared().rotation(); }

  /// The shared stream itself, for code that takes a generator (the list helpers, <random>).
  static RandomStream& Shared();
};

}  // namespace engine
