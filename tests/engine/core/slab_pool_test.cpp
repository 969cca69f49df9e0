#include "engine/core/slab_pool_private.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace core_test {
namespace {

using engine::detail::SlabPool;

uintptr_t Address(void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

TEST(SlabPool, BlocksOfOneSizeFollowEachOtherAlignedAndApart) {
  SlabPool pool;
  std::vector<void*> blocks;
  for (int i = 0; i < 3000; ++i) {  // several slabs of 200-byte blocks (4 granules each)
    blocks.push_back(pool.Allocate(200));
    EXPECT_EQ(Address(blocks.back()) % SlabPool::kGranule, 0u);
    std::memset(blocks.back(), i & 0xff, 200);  // an overlap would overwrite a mark below
  }
  size_t following = 0;
  for (size_t i = 1; i < blocks.size(); ++i)
    following += Address(blocks[i]) == Address(blocks[i - 1]) + 4 * SlabPool::kGranule;
  // All but the first block of each new slab follow the one before.
  EXPECT_GE(following, blocks.size() - 1 - blocks.size() / 64);
  for (size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(*static_cast<unsigned char*>(blocks[i]), i & 0xff) << "block " << i;
  for (void* b : blocks)
    pool.Free(b, 200);
}

TEST(SlabPool, FreedBlocksAreReusedBySizeOnly) {
  SlabPool pool;
  void* a = pool.Allocate(64);
  void* b = pool.Allocate(100);  // two granules
  pool.Free(a, 64);
  EXPECT_NE(pool.Allocate(100), a);  // another size does not take it
  EXPECT_EQ(pool.Allocate(1), a);    // any size of its class does
  pool.Free(b, 128);
  EXPECT_EQ(pool.Allocate(65), b);
}

TEST(SlabPool, LargeBlocksComeFromTheHeap) {
  SlabPool pool;
  const size_t large = SlabPool::kGranule * SlabPool::kClasses + 1;
  void* p = pool.Allocate(large);
  std::memset(p, 0, large);
  pool.Free(p, large);  // AddressSanitizer checks it goes back to the heap
  std::set<void*> distinct = {pool.Allocate(0), pool.Allocate(0)};
  EXPECT_EQ(distinct.size(), 2u);  // zero-size blocks are still distinct
}

}  // namespace
}  // namespace core_test
