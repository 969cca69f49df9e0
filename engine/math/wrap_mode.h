// WrapMode: what a curve or an animation clip does with a time outside its keys. Stored as its
// integer value in content (Once and Clamp are one mode under two names).
#pragma once

#include <cstdint>

namespace engine {

enum class WrapMode : int32_t {
  /// Whatever the owner's default is: a clip takes its own, a curve clamps.
  Default = 0,
  /// Stops at the end: a curve holds its end value; a clip stops playing.
  Once = 1,
  Clamp = 1,
  /// Starts again from the beginning.
  Loop = 2,
  /// Runs back and forth.
  PingPong = 4,
  /// Holds the end value; a clip keeps playing at its last frame.
  ClampForever = 8,
};

}  // namespace engine
