// Ease: the easing curves of the game's animations, in single precision, each going from 0 at
// the start to 1 at the end of its parameter range.
#pragma once

namespace Common::Easing {

class Ease {
 public:
  /// p squared.
  static float EaseIn(float p);
  /// -(p - 2) p.
  static float EaseOut(float p);
  /// Overshoots by an amount growing with `force` and settles at 1 at t = 1.
  static float BackOut(float t, float force);
  /// A decaying oscillation around 1 with `period` and decay rate `fade`.
  static float ElasticOut(float t, float period, float fade);
  /// Rises from 0 at t = 0 toward 1, reaching `farValue` at t = `farT`.
  static float SaturateAtInfinity(float t, float farT, float farValue);
};

}  // namespace Common::Easing
