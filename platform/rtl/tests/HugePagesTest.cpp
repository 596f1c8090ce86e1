#include "platform/rtl/HugePages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {

// Whether every page of the Bytes from Memory is mapped.
bool PagesMapped(void* Memory, std::size_t Bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> present((Bytes + page - 1) / page);
  return mincore(Memory, Bytes, present.data()) == 0;
}

// Whether the page of the system holding Address is present in memory.
bool PagePresent(const void* Address) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char present = 0;
  return mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(Address) & ~(page - 1)), 1, &present) == 0 &&
         (present & 1) != 0;
}

}  // namespace

TEST(HugePages, MappedRoomLiesOnAHugePageBoundaryZeroedAndWritableAndGoesBackWhole) {
  for (const std::size_t bytes : {hugepages::PageBytes, 3 * hugepages::PageBytes, hugepages::WholePages(1)}) {
    SCOPED_TRACE(bytes);
    auto* memory = static_cast<unsigned char*>(hugepages::Map(bytes));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % hugepages::PageBytes, 0u);
    EXPECT_TRUE(std::all_of(memory, memory + bytes, [](unsigned char B) { return B == 0; }));
    memory[0] = 1;
    memory[bytes - 1] = 2;
    EXPECT_EQ(memory[0] + memory[bytes - 1], 3);
    EXPECT_TRUE(PagesMapped(memory, bytes));
    hugepages::Unmap(memory, bytes);
    // mincore fails with ENOMEM on a range holding unmapped pages.
    EXPECT_FALSE(PagesMapped(memory, bytes));
  }
}

TEST(HugePages, RoomTheSystemCannotGiveIsNullAndNullGoesBackQuietly) {
  EXPECT_EQ(hugepages::Map(hugepages::WholePages(std::size_t(1) << 62)), nullptr);
  hugepages::Unmap(nullptr, hugepages::PageBytes);
  EXPECT_EQ(hugepages::WholePages(hugepages::PageBytes + 1), 2 * hugepages::PageBytes);
}

// The pages ahead of a writer come in on the thread while the writer reports where it stands, as
// far as AheadBytes beyond that and no further; a writer writing meanwhile finds its bytes as it
// wrote them, the thread stops for the region to move or go, and starts again on another.
TEST(HugePages, PagesComeInAheadOfTheWriterAndKeepWhatItWrites) {
  const std::size_t bytes = hugepages::TFaultAhead::AheadBytes + 4 * hugepages::PageBytes;
  hugepages::TFaultAhead ahead;
  std::mt19937 random(5);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto* memory = static_cast<unsigned char*>(hugepages::Map(bytes));
    ASSERT_NE(memory, nullptr);
    ahead.Start(memory, bytes, 0);
    // Nothing written yet: the thread goes AheadBytes far; the page after is left alone.
    const unsigned char* lastAhead = memory + hugepages::TFaultAhead::AheadBytes - 1;
    for (int wait = 0; wait < 20000 && !PagePresent(lastAhead); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ahead.Stop();
    EXPECT_TRUE(PagePresent(memory));
    EXPECT_TRUE(PagePresent(lastAhead));
    EXPECT_FALSE(PagePresent(lastAhead + 1 + hugepages::PageBytes));
    // The writer fills the region in runs of random lengths and says so now and then.
    ahead.Start(memory, bytes, 0);
    std::vector<unsigned char> expected(bytes);
    for (std::size_t at = 0; at < bytes;) {
      const std::size_t run = std::min<std::size_t>(bytes - at, 1 + random() % 300000);
      const auto value = static_cast<unsigned char>(1 + random() % 255);
      std::fill(memory + at, memory + at + run, value);
      std::fill(expected.data() + at, expected.data() + at + run, value);
      at += run;
      if (random() % 4 == 0) ahead.Reached(at);
    }
    ahead.Stop();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), memory));
    hugepages::Unmap(memory, bytes);
  }
}

// A region the writer wrote up to its end before it was given takes no page from the thread.
TEST(HugePages, ARegionWrittenWholeTakesNoPageAhead) {
  const std::size_t bytes = 2 * hugepages::PageBytes;
  auto* memory = static_cast<unsigned char*>(hugepages::Map(bytes));
  ASSERT_NE(memory, nullptr);
  hugepages::TFaultAhead ahead;
  ahead.Start(memory, bytes, bytes);
  ahead.Reached(bytes);
  ahead.Stop();
  EXPECT_FALSE(PagePresent(memory));
  EXPECT_FALSE(PagePresent(memory + bytes - 1));
  hugepages::Unmap(memory, bytes);
}

// A list of a huge page or more lies in mapped room that goes back to the system the moment the
// list lets go of it, even after the heap freed a larger block (which raises the size from which
// the heap maps blocks itself); a list growing past the page keeps its entries; a small one comes
// from the heap.
TEST(HugePages, BigListsGoBackToTheSystemWhenFreed) {
  std::free(std::malloc(std::size_t(24) << 20));
  hugepages::TMappedVector<std::uint32_t> list;
  for (std::uint32_t k = 0; k < 3 * hugepages::PageBytes / sizeof(std::uint32_t); ++k) list.push_back(k * 7);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.data()) % hugepages::PageBytes, 0u);
  for (std::size_t k = 0; k < list.size(); k += 4099) ASSERT_EQ(list[k], static_cast<std::uint32_t>(k * 7)) << k;
  void* const room = list.data();
  const std::size_t bytes = hugepages::WholePages(list.capacity() * sizeof(std::uint32_t));
  list = hugepages::TMappedVector<std::uint32_t>();
  EXPECT_FALSE(PagesMapped(room, bytes));

  const hugepages::TMappedVector<char> small(100, 'x');
  EXPECT_EQ(std::count(small.begin(), small.end(), 'x'), 100);
}
