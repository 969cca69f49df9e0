#include <array>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/routine.h"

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

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB; larger ones use the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  std::array<FreeFrame*, kClasses> free{};
  std::vector<std::unique_ptr<std::byte[]> > slabs;
  std::byte* cursor = nullptr;
  std::size_t left = 0;
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  FramePool& pool = Pool();
  if (FreeFrame* frame = pool.free[c]) {
    pool.free[c] = frame->next;
    return frame;
  }
  const std::size_t bytes = (c + 1) * kGranule;
  if (pool.left < bytes) {
    // The tail of the previous slab is given up; slabs are kept for the run.
    pool.slabs.push_back(std::make_unique<std::byte[]>(kSlabBytes));
    pool.cursor = pool.slabs.back().get();
    pool.left = kSlabBytes;
  }
  void* frame = pool.cursor;
  pool.cursor += bytes;
  pool.left -= bytes;
  return frame;
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  FramePool& pool = Pool();
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = pool.free[c];
  pool.free[c] = f;
}
#endif

}  // namespace engine::detail
