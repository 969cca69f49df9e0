#include "engine/core/routine.h"
#include "engine/core/slab_pool_private.h"

namespace engine::detail {

namespace {
struct RoutineFrames;
}

// Frames of one routine function are one size, so routines started one after another are
// resumed one after another in memory.
void* AllocateRoutineFrame(std::size_t size) {
  return PooledNew<RoutineFrames>(size);
}
void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  PooledDelete<RoutineFrames>(frame, size);
}

}  // namespace engine::detail
