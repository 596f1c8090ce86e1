#include "platform/rtl/HugePages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Whether every page of the Bytes from Memory is mapped.
bool PagesMapped(void* Memory, std::size_t Bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> present((Bytes + page - 1) / page);
  return mincore(Memory, Bytes, present.data()) == 0;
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
