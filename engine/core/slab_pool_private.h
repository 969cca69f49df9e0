// SlabPool: memory for many small objects of few sizes, handed out in order from large slabs
// and reused through one free list per size. Objects made one after another sit one after
// another, so a pass over them in creation order walks memory forwards, as a cache likes; the
// slabs are kept for the run. Main thread only, as the objects it serves.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine::detail {

class SlabPool {
 public:
  static constexpr std::size_t kGranule = 64;  ///< Also the alignment of every block.
  static constexpr std::size_t kClasses = 16;  ///< Blocks up to 1 KiB; larger ones use the heap.

  void* Allocate(std::size_t size);
  void Free(void* block, std::size_t size) noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct alignas(kGranule) Granule {
    std::byte bytes[kGranule];
  };
  static constexpr std::size_t kSlabGranules = 1024;  // 64 KiB

  std::array<FreeBlock*, kClasses> free_{};
  std::vector<std::unique_ptr<Granule[]>> slabs_;
  Granule* cursor_ = nullptr;
  std::size_t left_ = 0;  ///< Granules left in the newest slab.
};

/// One pool per tag, never destroyed: what is freed late in the exit still finds its pool.
template <class Tag>
SlabPool& LastingPool() {
  alignas(SlabPool) static std::byte storage[sizeof(SlabPool)];
  static SlabPool* const pool = ::new (storage) SlabPool();
  return *pool;
}

// The allocation functions of pooled types. Under AddressSanitizer every block is its own heap
// allocation (aligned as the slabs align), so a use after free is still caught.
template <class Tag>
void* PooledNew(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  return ::operator new (size, std::align_val_t{SlabPool::kGranule});
#else
  return LastingPool<Tag>().Allocate(size);
#endif
}

template <class Tag>
void PooledDelete(void* block, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
  (void)size;
  ::operator delete (block, std::align_val_t{SlabPool::kGranule});
#else
  LastingPool<Tag>().Free(block, size);
#endif
}

}  // namespace engine::detail
