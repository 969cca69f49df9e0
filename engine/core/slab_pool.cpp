/*
 * Sizes are rounded up to whole granules, and that count picks the free list both when a block is
 * handed out and when it comes back, so Free must be given the size that Allocate got.
 */
#include <new>

#include "engine/core/slab_pool_private.h"

namespace engine::detail {

namespace {

// 65 bytes take 2 granules; size 0 takes 1, so the index granules - 1 never wraps.
std::size_t GranulesOf(std::size_t size) {
  return size == 0 ? 1 : (size + SlabPool::kGranule - 1) / SlabPool::kGranule;
}

}  // namespace

void* SlabPool::Allocate(std::size_t size) {
  const std::size_t granules = GranulesOf(size);
  if (granules > kClasses) return ::operator new(size);
  FreeBlock*& free = free_[granules - 1];
  if (FreeBlock* block = free) {
    free = block->next;
    return block;
  }
  if (left_ < granules) {
    // The tail of the previous slab is given up.
    slabs_.push_back(std::make_unique<Granule[]>(kSlabGranules));
    cursor_ = slabs_.back().get();
    left_ = kSlabGranules;
  }
  void* block = cursor_;
  cursor_ += granules;
  left_ -= granules;
  return block;
}

void SlabPool::Free(void* block, std::size_t size) noexcept {
  const std::size_t granules = GranulesOf(size);
  if (granules > kClasses) {
    ::operator delete(block);
    return;
  }
  // The link is written into the freed block itself, so the lists need no memory of their own.
  auto* b = static_cast<FreeBlock*>(block);
  b->next = free_[granules - 1];
  free_[granules - 1] = b;
}

}  // namespace engine::detail
