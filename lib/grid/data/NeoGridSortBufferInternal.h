#pragma once
// The memory of a sort's big buffers (the keys, the row order, the merge buffer, the move's maps).
//
// A buffer from 32 MB on is mapped afresh by malloc at each sort, and every page of it then costs a
// fault when it is first written: at millions of rows the faults took more time than the reading
// of the keys. Such a buffer is therefore mapped here with its pages filled in one call
// (MADV_POPULATE_WRITE), on huge pages where the system grants them (fewer faults, and fewer TLB
// misses while the merge and the move jump about). A smaller buffer comes from the heap as usual,
// which hands the next sort the block the last one freed, its pages already there; from 1 MB on its
// pages are filled in one call as well, for a first sort.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/rtl/HugePages.h"

namespace neogridsort {

// Buffers from this size on are mapped; below it they come from the heap, which keeps a freed
// block of that size for the next sort (malloc maps a block from 32 MB on afresh each time).
inline constexpr std::size_t MapFrom = std::size_t(32) << 20;
// The size mapped for a buffer of Bytes: whole huge pages.
constexpr std::size_t MapBytes(std::size_t Bytes) { return hugepages::WholePages(Bytes); }

// Bytes (what MapBytes gives) of zeroed memory on huge pages, every page already there (where the
// system can: else they fault in on first use, as heap memory does).
inline void* MapPrefilled(std::size_t Bytes) {
  void* memory = hugepages::Map(Bytes);
  if (!memory) throw std::bad_alloc();
  madvise(memory, Bytes, MADV_POPULATE_WRITE);
  return memory;
}

inline void UnmapPrefilled(void* Memory, std::size_t Bytes) noexcept { hugepages::Unmap(Memory, Bytes); }

// Buffers from this size up to MapFrom come from the heap with their whole pages filled in one call:
// the heap maps such a block afresh for the first sort too, and a fault per page cost more than
// the call.
inline constexpr std::size_t FillFrom = std::size_t(1) << 20;

// Fills in the pages that lie wholly within Bytes from Memory (heap memory: the ends share pages
// with other blocks, which are there already). Memory whose pages cannot be filled so fills in on
// first use.
inline void FillPages(void* Memory, std::size_t Bytes) noexcept {
  constexpr std::uintptr_t Page = 4096;
  const auto start = reinterpret_cast<std::uintptr_t>(Memory);
  const std::uintptr_t first = (start + Page - 1) & ~(Page - 1), last = (start + Bytes) & ~(Page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

// An allocator for std::vector whose big blocks are mapped with their pages filled. Stateless: any
// two compare equal, and a block goes back the way its size says it came.
template <class T>
class TPrefilledAllocator {
public:
  using value_type = T;
  TPrefilledAllocator() noexcept = default;
  template <class U>
  TPrefilledAllocator(const TPrefilledAllocator<U>&) noexcept {}

  T* allocate(std::size_t Count) {
    // std::allocator refuses a count too large for memory.
    if (Count < MapFrom / sizeof(T) || Count > SIZE_MAX / 2 / sizeof(T)) {
      T* memory = std::allocator<T>().allocate(Count);
      if (Count >= FillFrom / sizeof(T)) FillPages(memory, Count * sizeof(T));
      return memory;
    }
    return static_cast<T*>(MapPrefilled(MapBytes(Count * sizeof(T))));
  }
  void deallocate(T* Memory, std::size_t Count) noexcept {
    if (Count < MapFrom / sizeof(T)) return std::allocator<T>().deallocate(Memory, Count);
    UnmapPrefilled(Memory, MapBytes(Count * sizeof(T)));
  }
  template <class U>
  bool operator==(const TPrefilledAllocator<U>&) const noexcept {
    return true;
  }
};

// A sort buffer: reserve it at its full size once, so that it is mapped once.
template <class T>
using TSortVector = std::vector<T, TPrefilledAllocator<T>>;

}  // namespace neogridsort
