#pragma once
// Room of a big buffer about to be written whole (the rows a filter level finds failing, the rows
// it takes, the hidden-row entries it builds).
//
// Room reserved afresh costs a page fault per page when it is first written, and a fault costs
// much (tens of microseconds in a virtual machine): on the first key that narrows a million rows
// down, the faults of those buffers took longer than testing the rows. The room is therefore asked
// for on huge pages, one fault for 512 pages, and its pages filled in one call, where the system
// grants them. A huge page must lie wholly within the block: a big buffer is reserved at the
// capacity RoomFor gives, which makes its block whole huge pages (less what the allocator keeps
// beside it), and the C library maps such a block on its own, from a huge-page boundary, so that
// every page of it can be huge. A block laid out otherwise (a small one, another allocator) has
// the huge pages lying wholly within it readied, and the rest faults in on first use as before.
// Room already there (a buffer kept from an earlier level) is left as it is: the calls find its
// pages present.
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/rtl/Sanitizers.h"

namespace neogridmemory {

inline constexpr std::size_t HugePage = std::size_t(2) << 20;
// What the allocator keeps before a block (its header) and with it (the header and the rounding
// of its size): a block of whole huge pages less this takes exactly those pages.
inline constexpr std::size_t BlockHeader = 16, BlockOverhead = 24;
// MADV_COLLAPSE (Linux 6.1), which not every C library's headers name yet.
inline constexpr int CollapseAdvice = 25;

// The capacity to reserve for Count elements of T: as many as fill whole huge pages with the
// allocator's overhead when Count of them take half a huge page or more, Count otherwise.
template <class T>
std::size_t RoomFor(std::size_t Count) {
  const std::size_t bytes = Count * sizeof(T);
  if (bytes < HugePage / 2) return Count;
  const std::size_t pages = (bytes + BlockOverhead + HugePage - 1) / HugePage;
  return (pages * HugePage - BlockOverhead) / sizeof(T);
}

// The pages from First to Last (page boundaries) present and writable, in one call rather than a
// fault each. The content stays.
inline void Populate(std::uintptr_t First, std::uintptr_t Last) noexcept {
  if (First < Last) madvise(reinterpret_cast<void*>(First), Last - First, MADV_POPULATE_WRITE);
}

// Whether a block of Bytes from AllocateRoom lies on a mapping of its own (MappedBytes long). Under
// AddressSanitizer every block comes from the heap, where each access to it is checked.
inline bool OnOwnMapping([[maybe_unused]] std::size_t Bytes) {
#if ZELK_ADDRESS_SANITIZER
  return false;
#else
  return Bytes >= HugePage / 2;
#endif
}
inline std::size_t MappedBytes(std::size_t Bytes) { return (Bytes + HugePage - 1) & ~(HugePage - 1); }

// The mapping of its own that AllocateRoom gives a big block, Bytes (whole huge pages) long, from a
// huge-page boundary, asked for huge pages. A block of half a region of the block pool or more
// starts on the pages of the region the pool makes ahead whenever it is making one, ready or not
// (pooledblocks::TakeAheadRegion): the pages its thread filled already, from the region's start,
// take no fresh memory when the block's start is written, and the rest is readied as a fresh block
// is. A block no larger than the region is the region itself, what it does not need given back; a
// larger one has the region's pages moved to its start. Goes back with munmap(Block, Bytes).
void* MapBigRoom(std::size_t Bytes);

// Readies for writing the room from Start, Bytes long, within a block on a mapping of its own
// (AllocateRoom): the mapping asked for huge pages before any page of it was touched, so the pages
// the room lies on come as whole huge pages and none needs merging. The content stays.
inline void PrepareOwnForWrite(void* Start, std::size_t Bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(Start);
  const std::uintptr_t pageMask = ~(std::uintptr_t{4096} - 1);
  Populate(start & pageMask, (start + Bytes + 4095) & pageMask);
}

// Readies for writing the room from Start, Bytes long, within Block (a buffer as the allocator
// gave it, its header before it): the huge pages that the room lies on, as far as they lie wholly
// within the block, and the plain pages of the room outside them (the ends of a block laid out
// otherwise). The first huge page may hold pages already (the header, what the buffer holds
// before the room): it becomes one huge page with them. The content stays.
inline void PrepareForWrite(const void* Block, void* Start, std::size_t Bytes) noexcept {
  if (!Block || Bytes == 0) return;
  const auto block = reinterpret_cast<std::uintptr_t>(Block), start = reinterpret_cast<std::uintptr_t>(Start);
  const std::uintptr_t mask = ~(std::uintptr_t{HugePage} - 1), pageMask = ~(std::uintptr_t{4096} - 1);
  const std::uintptr_t low = block - std::min<std::uintptr_t>(block, BlockHeader);
  const std::uintptr_t high = block + malloc_usable_size(const_cast<void*>(Block));
  const std::uintptr_t first = std::max(start & mask, (low + HugePage - 1) & mask);
  const std::uintptr_t last = std::min((start + Bytes + HugePage - 1) & mask, high & mask);
  const std::uintptr_t roomFirst = start & pageMask, roomLast = (start + Bytes + 4095) & pageMask;
  if (last <= first) {
    Populate(roomFirst, roomLast);
    return;
  }
  void* const from = reinterpret_cast<void*>(first);
  madvise(from, last - first, MADV_HUGEPAGE);
  if (first < start) madvise(from, HugePage, CollapseAdvice);
  Populate(std::min(roomFirst, first), last);
  Populate(std::max(roomFirst, last), roomLast);
}

// The same for a buffer whose block AllocateRoom gave, Capacity bytes long: a block on a mapping
// of its own holds huge pages and nothing else from its first page on.
inline void PrepareRoomForWrite(const void* Block, std::size_t Capacity, void* Start, std::size_t Bytes) noexcept {
  if (OnOwnMapping(Capacity))
    PrepareOwnForWrite(Start, Bytes);
  else
    PrepareForWrite(Block, Start, Bytes);
}

}  // namespace neogridmemory
