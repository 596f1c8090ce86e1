#pragma once
// Room of a big buffer about to be written whole (the rows a filter level finds failing, the rows
// it takes, the hidden-row entries it builds).
//
// Room reserved afresh costs a page fault per page when it is first written: on the first key that
// narrows a million rows down, the faults of those buffers took longer than testing the rows. The
// room is therefore asked for on huge pages and its pages filled in one call, where the system
// grants them; elsewhere they fault in on first use as before. Room already there (a buffer kept
// from an earlier level) is left as it is: the call finds its pages present.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace neogridmemory {

inline constexpr std::size_t HugePage = std::size_t(2) << 20;

// Readies the huge pages lying wholly within Bytes from Start for writing; the ends around them,
// and room of less than a huge page, are left to fault in as they are written. The content stays.
inline void PrepareForWrite(void* Start, std::size_t Bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(Start);
  const std::uintptr_t first = (start + HugePage - 1) & ~(std::uintptr_t{HugePage} - 1);
  const std::uintptr_t last = (start + Bytes) & ~(std::uintptr_t{HugePage} - 1);
  if (last <= first) return;
  void* const from = reinterpret_cast<void*>(first);
  madvise(from, last - first, MADV_HUGEPAGE);
  madvise(from, last - first, MADV_POPULATE_WRITE);
}

}  // namespace neogridmemory
