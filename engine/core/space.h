// Space: the frame a transform's translation or rotation is given in: the object's own frame
// or the world's.
#pragma once

#include <cstdint>

namespace engine {

enum class Space : int32_t {
  World = 0,
  Self = 1,
};

}  // namespace engine
