#include "platform/rtl/PooledBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A block handed out, and the byte it was filled with.
struct TLiveBlock {
  unsigned char* Memory;
  std::size_t Bytes;
  unsigned char Fill;
};

bool HoldsFill(const TLiveBlock& Block) {
  for (std::size_t i = 0; i < Block.Bytes; ++i)
    if (Block.Memory[i] != Block.Fill) return false;
  return true;
}

}  // namespace

// Blocks of every size made and freed at random, far past several of the pool's regions (whose next
// ones are made ahead on another thread): each block, filled with a byte of its own, still holds it
// when it is freed and when the run ends, so no two live blocks overlap, and each is aligned for any
// object of up to 16 bytes.
TEST(PooledBlocks, RandomBlocksOverManyRegionsKeepWhatTheyHold) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<std::size_t> size(0, pooledblocks::LargestPooled + 64);
  std::vector<TLiveBlock> live;
  std::size_t made = 0, liveBytes = 0;
  const std::size_t runBytes = std::size_t(160) << 20, liveLimit = std::size_t(96) << 20;
  unsigned char fill = 0;
  while (made < runBytes) {
    const bool freeOne = !live.empty() && (liveBytes > liveLimit || random() % 4 == 0);
    if (freeOne) {
      const std::size_t k = random() % live.size();
      ASSERT_TRUE(HoldsFill(live[k])) << "block of " << live[k].Bytes << " bytes overwritten";
      pooledblocks::Free(live[k].Memory, live[k].Bytes);
      liveBytes -= live[k].Bytes;
      live[k] = live.back();
      live.pop_back();
      continue;
    }
    const std::size_t bytes = size(random);
    auto* memory = static_cast<unsigned char*>(pooledblocks::Allocate(bytes));
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 16, 0u);
    fill = static_cast<unsigned char>(fill % 255 + 1);
    std::memset(memory, fill, bytes);
    live.push_back({memory, bytes, fill});
    made += bytes;
    liveBytes += bytes;
  }
  for (const TLiveBlock& block : live) {
    EXPECT_TRUE(HoldsFill(block)) << "block of " << block.Bytes << " bytes overwritten";
    pooledblocks::Free(block.Memory, block.Bytes);
  }
}

// A freed block is given out again to the next request of its size, before any new room.
TEST(PooledBlocks, AFreedBlockIsTheNextOfItsSize) {
  void* first = pooledblocks::Allocate(100);
  ASSERT_NE(first, nullptr);
  pooledblocks::Free(first, 100);
  void* again = pooledblocks::Allocate(120);   // the same granules
  EXPECT_EQ(again, first);
  pooledblocks::Free(again, 120);
}
