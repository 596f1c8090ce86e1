// Global memory blocks against a plain model: a random run of allocations, growths and shrinks
// across the size from which a block has a mapping of its own (8 MB), with and without zeroed
// growth, keeps every block's bytes as a byte string the same steps change keeps them; a locked
// block is not moved, and every block goes back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/win/WinBase.h"

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

struct TModelBlock {
  HGLOBAL Handle;
  std::string Bytes;  // what the block holds
};

// Whether the block holds the model's bytes, and no more.
bool Holds(const TModelBlock& Block) {
  if (GlobalSize(Block.Handle) != Block.Bytes.size()) return false;
  const auto* p = static_cast<const char*>(GlobalLock(Block.Handle));
  const bool same = std::memcmp(p, Block.Bytes.data(), Block.Bytes.size()) == 0;
  GlobalUnlock(Block.Handle);
  return same;
}

// Fills the From .. To bytes of the block and of its model with one byte value.
void Fill(TModelBlock& Block, std::size_t From, std::size_t To, char Value) {
  auto* p = static_cast<char*>(GlobalLock(Block.Handle));
  std::memset(p + From, Value, To - From);
  GlobalUnlock(Block.Handle);
  std::fill(Block.Bytes.begin() + static_cast<std::ptrdiff_t>(From),
            Block.Bytes.begin() + static_cast<std::ptrdiff_t>(To), Value);
}

}  // namespace

TEST(GlobalMemory, BlocksAcrossTheMappedSizeKeepTheirBytesAsAModel) {
  std::mt19937 rng(1712);
  const auto below = [&rng](std::size_t N) {
    return std::uniform_int_distribution<std::size_t>(0, N - 1)(rng);
  };
  // Sizes around the heap's and the mapping's limits, and a mapping's whole huge pages.
  const std::size_t sizes[] = {0,      1,          100,     64 * 1024,   8 * MB - 1,
                               8 * MB, 8 * MB + 1, 10 * MB, 12 * MB - 3, 21 * MB};
  std::vector<TModelBlock> blocks;
  for (int step = 0; step < 80; ++step) {
    SCOPED_TRACE(step);
    const std::size_t op = below(4);
    if (blocks.size() < 2 || (op == 0 && blocks.size() < 5)) {
      const std::size_t size = sizes[below(std::size(sizes))];
      const bool zeroed = below(2) == 1;
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | (zeroed ? GMEM_ZEROINIT : 0), size);
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(GlobalSize(h), size);
      blocks.push_back(TModelBlock{h, std::string(size, '\0')});
      if (!zeroed) Fill(blocks.back(), 0, size, static_cast<char>('a' + below(26)));
    } else if (op == 1 || op == 2) {
      TModelBlock& b = blocks[below(blocks.size())];
      const std::size_t size = sizes[below(std::size(sizes))];
      const bool zeroed = below(2) == 1;
      HGLOBAL moved = GlobalReAlloc(b.Handle, size, GMEM_MOVEABLE | (zeroed ? GMEM_ZEROINIT : 0));
      ASSERT_NE(moved, nullptr);
      const std::size_t kept = std::min(size, b.Bytes.size());
      b.Handle = moved;
      b.Bytes.resize(size, '\0');
      EXPECT_EQ(GlobalSize(moved), size);
      if (!zeroed && size > kept) Fill(b, kept, size, static_cast<char>('A' + below(26)));
      // Some bytes of the kept ones changed, to tell the blocks' pages apart after the next move.
      if (kept > 0) Fill(b, below(kept), kept, static_cast<char>('0' + below(10)));
    } else {
      const std::size_t k = below(blocks.size());
      EXPECT_EQ(GlobalFree(blocks[k].Handle), nullptr);
      blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(k));
    }
    for (const TModelBlock& b : blocks) ASSERT_TRUE(Holds(b)) << "a block of " << b.Bytes.size();
  }
  for (const TModelBlock& b : blocks) EXPECT_EQ(GlobalFree(b.Handle), nullptr);
}

TEST(GlobalMemory, ALockedBlockStaysWhereItIsAndAFreedOneIsNoLongerABlock) {
  for (const std::size_t size : {std::size_t(16), 9 * MB}) {
    SCOPED_TRACE(size);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<char*>(GlobalLock(h));
    p[size - 1] = 'x';
    EXPECT_EQ(GlobalReAlloc(h, 3 * size, GMEM_MOVEABLE), nullptr);
    EXPECT_FALSE(GlobalUnlock(h));
    HGLOBAL grown = GlobalReAlloc(h, 3 * size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(grown, nullptr);
    TModelBlock model{grown, std::string(3 * size, '\0')};
    model.Bytes[size - 1] = 'x';
    EXPECT_TRUE(Holds(model));
    EXPECT_EQ(GlobalFree(grown), nullptr);
    EXPECT_EQ(GlobalSize(grown), 0u);
    EXPECT_EQ(GlobalFree(grown), grown);
  }
}
