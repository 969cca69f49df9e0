// StateSource: where a loaded copy of the saved state came from. Stored as its number.
#pragma once

#include <cstdint>

namespace Data::progress {

enum class StateSource : int32_t { Local = 0, Remote = 1 };

}  // namespace Data::progress
