// ErrorType: what a failed save tells the player: the disk is full, something else went wrong,
// or a copy was saved by a newer version of the game (the player should update).
#pragma once

#include <cstdint>

namespace Data::progress {

enum class ErrorType : int32_t {
  Unknown = 0,
  DiskFull = 1,
  /// A destination holds a copy of a newer save version: it is neither merged nor written over.
  NewerVersion = 2,
};

}  // namespace Data::progress
