// ErrorType: what a failed save tells the player: the disk is full, or something else went wrong.
#pragma once

#include <cstdint>

namespace Data::progress {

enum class ErrorType : int32_t { Unknown = 0, DiskFull = 1 };

}  // namespace Data::progress
