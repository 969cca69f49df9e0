// Time: the frame's time values, set by the engine at the start of each frame and read by game
// code through the static accessors (they read the running engine).
#pragma once

#include <cstdint>

namespace engine {

/// Waits given in single-precision seconds count as over this close to their end, so that
/// 3 frames of 0.1 s end a wait of 0.3 s.
inline constexpr double kTimeTolerance = 1e-5;

struct FrameTime {
  double time = 0.0;       ///< Scaled seconds since start-up, at the start of this frame.
  float deltaTime = 0.0f;  ///< Scaled seconds of this frame (capped by maximumDeltaTime).
  float smoothDeltaTime = 0.0f;
  double unscaledTime = 0.0;
  float unscaledDeltaTime = 0.0f;
  double fixedTime = 0.0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  int64_t frameCount = 0;  ///< Frames begun so far; 0 before the first.
  bool inFixedStep = false;
};

class Time {
 public:
  static double time();
  static float deltaTime();
  static float smoothDeltaTime();
  static double unscaledTime();
  static float unscaledDeltaTime();
  static double fixedTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  /// Seconds of the engine's clock since the engine started, whatever the time scale.
  static double realtimeSinceStartup();
};

}  // namespace engine
