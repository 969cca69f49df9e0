#include <new>

#include "engine/core/routine.h"
#include "engine/core/slab_pool_private.h"

namespace engine::detail {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame is its own allocation, so misuse of a freed frame is caught.
void* AllocateRoutineFrame(std::size_t size) {
  return ::operator new(size);
}
void FreeRoutineFrame(void* frame, std::size_t) noexcept {
  ::operator delete(frame);
}
#else
namespace {
struct RoutineFrames;
SlabPool& Pool() {
  return LastingPool<RoutineFrames>();
}
}  // namespace

// Frames of one routine function are one size, so routines started one after another are
// resumed one after another in memory.
void* AllocateRoutineFrame(std::size_t size) {
  return Pool().Allocate(size);
}
void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  Pool().Free(frame, size);
}
#endif

}  // namespace engine::detail
