#pragma once
// Fresh memory for the grid's big buffers of one pass (a filter level's entries and row numbers).
//
// The first filter level over a million rows writes tens of MB that were never touched before, and
// each 4 KB page then costs a fault of its own as the pass first writes it: the faults took most of
// the first narrowing key's time (a later key reuses the buffers, their pages there). A buffer's
// room about to be written is therefore asked for in one call, on huge pages where the system
// grants them. Only the whole pages inside the room are asked for; what the call cannot do (an old
// kernel, a refusal) is left to the faults as before.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace neogridbuffer {

// Below this a pass's faults cost less than the call.
inline constexpr std::size_t PrefillFrom = std::size_t(1) << 20;

// The pages inside Bytes from Memory filled in, their contents kept; nothing for a small room.
inline void Prefill(void* Memory, std::size_t Bytes) {
  if (!Memory || Bytes < PrefillFrom) return;
  constexpr std::uintptr_t Page = 4096;
  const auto start = (reinterpret_cast<std::uintptr_t>(Memory) + Page - 1) & ~(Page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(Memory) + Bytes) & ~(Page - 1);
  if (end <= start) return;
  void* first = reinterpret_cast<void*>(start);
  madvise(first, end - start, MADV_HUGEPAGE);
  madvise(first, end - start, MADV_POPULATE_WRITE);
}

}  // namespace neogridbuffer
