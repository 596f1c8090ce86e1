#include "platform/rtl/PooledBlocks.h"
#include "platform/rtl/Sanitizers.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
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

// Blocks of Bytes each, filled with Fill, until they take Total bytes in all.
std::vector<TLiveBlock> FilledBlocks(std::size_t Bytes, std::size_t Total, unsigned char Fill) {
  std::vector<TLiveBlock> blocks;
  for (std::size_t made = 0; made < Total; made += Bytes) {
    auto* memory = static_cast<unsigned char*>(pooledblocks::Allocate(Bytes));
    if (!memory) break;
    std::memset(memory, Fill, Bytes);
    blocks.push_back({memory, Bytes, Fill});
  }
  return blocks;
}

// The region the pool made ahead, once it is ready: asked for again and again while the thread
// making it fills its pages (a generous bound, so that a busy machine does not fail the test).
void* ReadyRegionOnceMade() {
  for (int tries = 0; tries < 3000; ++tries) {
    if (void* region = pooledblocks::TakeReadyRegion()) return region;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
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

namespace {

// A region a caller took from the pool stays the caller's alone: what it writes there stays while
// the pool gives out more blocks, none of which lies in it, and the blocks given out before and
// after keep what was written into them. The blocks are freed and the region unmapped.
void ExpectTheCallersAlone(unsigned char* ARegion, const std::vector<TLiveBlock>& ABefore) {
  constexpr std::size_t Block = 4000, Region = pooledblocks::RegionBytes;
  std::memset(ARegion, 0xc3, Region);
  const std::vector<TLiveBlock> after = FilledBlocks(Block, 2 * Region, 0x3c);
  std::size_t inRegion = 0;
  for (const TLiveBlock& block : after)
    inRegion += block.Memory + block.Bytes > ARegion && block.Memory < ARegion + Region;
  EXPECT_EQ(inRegion, 0u) << "blocks given out within the ARegion taken";
  std::size_t changed = 0;
  for (std::size_t i = 0; i < Region; ++i) changed += ARegion[i] != 0xc3;
  EXPECT_EQ(changed, 0u) << "bytes of the ARegion taken overwritten";
  for (const auto* blocks : {&ABefore, &after})
    for (const TLiveBlock& block : *blocks) {
      EXPECT_TRUE(HoldsFill(block)) << "block of " << block.Bytes << " bytes overwritten";
      pooledblocks::Free(block.Memory, block.Bytes);
    }
  munmap(ARegion, Region);
}

}  // namespace

// Once the pool grew past its first regions it makes the next one ahead; a caller that takes it
// owns it alone: a region's length on a huge-page boundary, every page of it present already, and
// no block the pool gives out afterwards lies in it (what the caller wrote there stays, and the
// blocks keep theirs). The caller unmaps it.
TEST(PooledBlocks, ARegionTakenReadyIsTheCallersAlone) {
  constexpr std::size_t Block = 4000, Region = pooledblocks::RegionBytes;
  std::vector<TLiveBlock> before = FilledBlocks(Block, 2 * Region + Region / 2, 0x5a);
  auto* region = static_cast<unsigned char*>(ReadyRegionOnceMade());
  ASSERT_NE(region, nullptr) << "no region made ahead became ready";
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % (std::size_t(2) << 20), 0u);
  std::vector<unsigned char> present(Region / 4096);
  ASSERT_EQ(mincore(region, Region, present.data()), 0);
  std::size_t absent = 0;
  for (const unsigned char page : present) absent += (page & 1) == 0;
  EXPECT_EQ(absent, 0u) << "pages of the ready region not filled";
  ExpectTheCallersAlone(region, before);
}

// A region the pool is still making ahead is taken as it stands, whether or not its thread is done:
// the caller gets it whenever the pool is making one (it is, once it took a region past its first;
// here it is taken the moment the pool started making it, as it took its next region), a region's
// length on a huge-page boundary, every byte of it zero (filled or fresh), and the thread writes
// nothing more into it: what the caller writes there stays while the pool goes on taking regions
// and making new ones ahead, and no block it gives out lies in it.
TEST(PooledBlocks, ARegionTakenWhileMadeAheadIsTheCallersAlone) {
  constexpr std::size_t Block = 4000, Region = pooledblocks::RegionBytes;
  std::vector<TLiveBlock> before = FilledBlocks(Block, 2 * Region + Region / 2, 0x5a);
  // Blocks of a size of their own until one starts a region (the first block of a region lies on a
  // huge-page boundary).
  constexpr std::size_t Odd = 4064;
  for (bool started = false; !started;) {
    auto* memory = static_cast<unsigned char*>(pooledblocks::Allocate(Odd));
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 0x5b, Odd);
    before.push_back({memory, Odd, 0x5b});
    started = reinterpret_cast<std::uintptr_t>(memory) % (std::size_t(2) << 20) == 0;
  }
  auto* region = static_cast<unsigned char*>(pooledblocks::TakeAheadRegion());
  ASSERT_NE(region, nullptr) << "no region being made ahead";
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % (std::size_t(2) << 20), 0u);
  std::size_t nonZero = 0;
  for (std::size_t i = 0; i < Region; i += 64) nonZero += region[i] != 0;
  EXPECT_EQ(nonZero, 0u) << "bytes of the region taken not zero";
  ExpectTheCallersAlone(region, before);
}

// Under AddressSanitizer, with either compiler, the pool hands its blocks to the sanitizer: a write
// one byte past a block, whatever its size within its granule, or past an object the pool makes, is
// reported and stops the program, as a write past a heap block is.
TEST(PooledBlocksDeathTest, AWriteOneBytePastABlockIsCaughtUnderAddressSanitizer) {
  if (!ZELK_ADDRESS_SANITIZER) GTEST_SKIP() << "built without AddressSanitizer";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{21}, std::size_t{24}, std::size_t{100}}) {
    SCOPED_TRACE(bytes);
    EXPECT_DEATH(
        {
          auto* block = static_cast<volatile char*>(pooledblocks::Allocate(bytes));
          block[bytes - 1] = 1;
          block[bytes] = 1;
        },
        "AddressSanitizer");
  }
  EXPECT_DEATH(
      {
        auto* object = static_cast<volatile char*>(pooledblocks::AllocateObject(40));
        object[40] = 1;
      },
      "AddressSanitizer");
}
