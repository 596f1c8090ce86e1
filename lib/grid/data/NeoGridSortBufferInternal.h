#pragma once
// The memory of a sort's big buffers (the keys, the row order, the merge buffer, the move's maps).
//
// Room taken afresh costs something for each 4 KB page when it is first written. At a million rows
// the buffers are several MB each, and on the virtual machines measured the first write of a page
// cost tens of microseconds even after the pages were filled in one call (MADV_POPULATE_WRITE): a
// first sort's buffers took longer to write than its merge. A buffer of a huge page or more is
// therefore mapped on huge pages where the system grants them (a fault for 512 pages, and fewer TLB
// misses while the merge and the move jump about), with its pages filled in one call, and a block
// given back while a sort goes on is made the sort's next buffer (TBlockReuse), as are, up to twice
// a sort, the regions the block pool made ahead (their pages mostly filled on the pool's thread). A
// buffer larger than any such block is mapped afresh with the largest of them moved onto its start,
// its pages coming along. A smaller buffer comes from the heap as usual; from 1 MB on its pages are
// filled in one call as well.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/rtl/HugePages.h"
#include "platform/rtl/PooledBlocks.h"
#include "platform/rtl/Sanitizers.h"

namespace neogridsort {

// Buffers from this size on are mapped on huge pages; below it they come from the heap.
inline constexpr std::size_t MapFrom = hugepages::PageBytes;
// The size mapped for a buffer of Bytes: whole huge pages.
constexpr std::size_t MapBytes(std::size_t Bytes) { return hugepages::WholePages(Bytes); }

// The mapped blocks a sort's buffers gave back while the sort goes on (a TBlockReuse lives), kept
// for its later buffers: their pages are there already, so a buffer made in one costs no fault and
// no zeroing. A sort's keys, entries and maps of a million rows come and go by the tens of MB.
// When the sort ends, every kept block is unmapped: a grid sorted once holds no room for the next.
class TBlockReuse {
public:
  TBlockReuse() { ++State().Depth; }
  ~TBlockReuse() {
    TState& state = State();
    if (--state.Depth > 0) return;
    for (const TBlock& block : state.Kept) hugepages::Unmap(block.Memory, block.Bytes);
    state.Kept.clear();
    state.PoolRegionsTaken = 0;
  }
  TBlockReuse(const TBlockReuse&) = delete;
  TBlockReuse& operator=(const TBlockReuse&) = delete;

  // A kept block of Bytes (whole huge pages), the smallest that holds them, cut to Bytes (the rest
  // kept for the next buffers); nullptr when none is kept.
  static void* Take(std::size_t Bytes) noexcept {
    std::vector<TBlock>& kept = State().Kept;
    auto best = kept.end();
    for (auto b = kept.begin(); b != kept.end(); ++b)
      if (b->Bytes >= Bytes && (best == kept.end() || b->Bytes < best->Bytes)) best = b;
    if (best == kept.end()) return nullptr;
    const TBlock block = *best;
    if (block.Bytes == Bytes) {
      kept.erase(best);
      return block.Memory;
    }
    *best = {static_cast<char*>(block.Memory) + Bytes, block.Bytes - Bytes};
    return block.Memory;
  }
  // Keeps the region the block pool made ahead (its pages filled as far as its thread got), for a
  // buffer of Bytes, at most PoolRegionsPerSort times a sort, the pool starting its next one each
  // time: the sort's first big buffers (the keys, then the merge's, which the pool's thread had the
  // time of the keys' reading to fill) are made in memory the process holds already rather than in
  // fresh pages the kernel clears. The second only for a buffer of half a region or more: a small
  // one made while the keys are read would take it before the pool's thread filled it, and leave
  // the merge none. False when no sort goes on, the sort took its regions already, or the pool has
  // none (it makes none ahead before it grows past its first region).
  static bool KeepPoolRegion(std::size_t Bytes) noexcept {
    TState& state = State();
    if (state.Depth == 0 || state.PoolRegionsTaken >= PoolRegionsPerSort) return false;
    if (state.PoolRegionsTaken > 0 && Bytes < pooledblocks::RegionBytes / 2) return false;
    ++state.PoolRegionsTaken;
    void* const region = pooledblocks::TakeAheadRegionMakingNext();
    if (!region) return false;
    if (Keep(region, pooledblocks::RegionBytes)) return true;
    hugepages::Unmap(region, pooledblocks::RegionBytes);
    return false;
  }
  // Whether no block is kept.
  static bool NoneKept() noexcept { return State().Kept.empty(); }
  // Moves the largest kept block onto the start of Memory, a mapping of Bytes (whole huge pages)
  // larger than every kept block: the kernel moves its pages, filled already, in place of the fresh
  // ones there, without copying them. Nothing changes when no block is kept or the move fails.
  static void MoveLargestInto(void* Memory, std::size_t Bytes) noexcept {
    std::vector<TBlock>& kept = State().Kept;
    const auto largest =
        std::max_element(kept.begin(), kept.end(), [](const TBlock& A, const TBlock& B) { return A.Bytes < B.Bytes; });
    if (largest == kept.end() || largest->Bytes >= Bytes) return;
    if (mremap(largest->Memory, largest->Bytes, largest->Bytes, MREMAP_MAYMOVE | MREMAP_FIXED, Memory) == MAP_FAILED) return;
    kept.erase(largest);
  }
  // Keeps a block given back while a sort goes on; false (not kept) otherwise.
  static bool Keep(void* Memory, std::size_t Bytes) noexcept {
    TState& state = State();
    if (state.Depth == 0) return false;
    try {
      state.Kept.push_back({Memory, Bytes});
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

private:
  struct TBlock {
    void* Memory;
    std::size_t Bytes;
  };
  struct TState {
    int Depth = 0;
    std::vector<TBlock> Kept;   // empty whenever no sort goes on
    int PoolRegionsTaken = 0;
  };
  static constexpr int PoolRegionsPerSort = 2;
  static TState& State() noexcept {
    thread_local TState state;
    return state;
  }
};

// Bytes (what MapBytes gives) of memory on huge pages, every page already there (where the system
// can: else they fault in on first use, as heap memory does): a block a sort under way gave back or
// a piece of the block pool's region made ahead (the pages its thread did not fill are filled
// here), else one mapped afresh (zeroed), the largest block kept (a region taken for a buffer larger
// than a region, when none was kept) moved onto its start.
inline void* MapPrefilled(std::size_t Bytes) {
  void* kept = TBlockReuse::Take(Bytes);
  if (!kept && (Bytes <= pooledblocks::RegionBytes || TBlockReuse::NoneKept()) && TBlockReuse::KeepPoolRegion(Bytes))
    kept = TBlockReuse::Take(Bytes);
  if (kept) {
    madvise(kept, Bytes, MADV_POPULATE_WRITE);
    return kept;
  }
  void* memory = hugepages::Map(Bytes);
  if (!memory) throw std::bad_alloc();
  TBlockReuse::MoveLargestInto(memory, Bytes);
  madvise(memory, Bytes, MADV_POPULATE_WRITE);
  return memory;
}

inline void UnmapPrefilled(void* Memory, std::size_t Bytes) noexcept {
  if (!TBlockReuse::Keep(Memory, Bytes)) hugepages::Unmap(Memory, Bytes);
}

// Buffers from this size up to MapFrom come from the heap with their whole pages filled in one call:
// the heap maps such a block afresh for the first sort too.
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

// FillPages for a big heap block that some list owns (Bytes from Memory): the huge pages that lie
// wholly within it are advised first, so that its pages are filled a huge page at a time where the
// system grants them.
inline void FillHeapPages(void* Memory, std::size_t Bytes) noexcept {
  constexpr std::uintptr_t Huge = hugepages::PageBytes;
  const auto start = reinterpret_cast<std::uintptr_t>(Memory);
  const std::uintptr_t first = (start + Huge - 1) & ~(Huge - 1), last = (start + Bytes) & ~(Huge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  FillPages(Memory, Bytes);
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
    if (!Mapped(Count)) {
      T* memory = std::allocator<T>().allocate(Count);
      if (Count >= FillFrom / sizeof(T)) FillPages(memory, Count * sizeof(T));
      return memory;
    }
    return static_cast<T*>(MapPrefilled(MapBytes(Count * sizeof(T))));
  }
  void deallocate(T* Memory, std::size_t Count) noexcept {
    if (!Mapped(Count)) return std::allocator<T>().deallocate(Memory, Count);
    UnmapPrefilled(Memory, MapBytes(Count * sizeof(T)));
  }
  template <class U>
  bool operator==(const TPrefilledAllocator<U>&) const noexcept {
    return true;
  }

private:
  // Whether a block of Count is mapped. std::allocator refuses a count too large for memory. Under
  // AddressSanitizer every block comes from the heap, where each access to it is checked.
  static bool Mapped(std::size_t Count) noexcept {
    return !ZELK_ADDRESS_SANITIZER && Count >= MapFrom / sizeof(T) && Count <= SIZE_MAX / 2 / sizeof(T);
  }
};

// A sort buffer: reserve it at its full size once, so that it is mapped once.
template <class T>
using TSortVector = std::vector<T, TPrefilledAllocator<T>>;

}  // namespace neogridsort
