#pragma once
// Small blocks made by the hundred thousand (a grid's rows, their texts and extras, the properties
// of a group's header cells), kept in regions that the kernel is asked to back with huge pages: a
// million of them otherwise take their hundreds of megabytes a 4 KB page at a time, and the first
// touch of each page (on a virtual machine above all) costs more than filling it. A freed block
// goes to the list of its size, which gives it out first again; the regions stay with the process,
// as the heap's memory mostly does. Blocks of more than LargestPooled bytes come from the heap.
// Safe to call from any thread.
#include <cstddef>

namespace pooledblocks {

inline constexpr std::size_t LargestPooled = 4096;
// The pool takes room from the system in regions of this size, on huge pages.
inline constexpr std::size_t RegionBytes = std::size_t(32) << 20;

// A block of at least Bytes, aligned for any object of up to 16 bytes' alignment; nullptr when the
// system has no memory for it. Goes back with Free and the same Bytes.
void* Allocate(std::size_t Bytes) noexcept;
void Free(void* Block, std::size_t Bytes) noexcept;

// The same for a class's own operator new and delete: std::bad_alloc when there is no memory.
// Under AddressSanitizer the objects come from the heap, one by one, so that the leak check still
// tells of each object that was never freed.
void* AllocateObject(std::size_t Bytes);
void FreeObject(void* Object, std::size_t Bytes) noexcept;

// The region the pool made ahead for its next blocks, its pages already filled, when one is ready
// (none is waited for): a big buffer about to be written whole (a grid's hidden rows) takes it
// rather than fresh room, whose pages the kernel would clear as each is first written. RegionBytes
// long on a huge-page boundary, owned by the caller from now on (it goes back to the system with
// hugepages::Unmap, in whole huge pages as it likes); nullptr when no region is ready. The pool makes
// its next region when it needs one.
void* TakeReadyRegion() noexcept;

// The same, but a region the pool is still making ahead is taken as it stands: its pages are filled
// from its start as far as the thread making it got (it stops at the next page), the others are
// fresh. For a buffer written from its start that is needed at once (the first key typed right after
// a large grid was built): what the thread filled is not filled again, and what it did not is left
// to the caller rather than waited for. nullptr when the pool is making no region ahead.
void* TakeAheadRegion() noexcept;

// The same, and the pool starts making its next region ahead at once, as it does when it takes one
// itself: for a caller that takes a region each time it runs (a sort's first big buffers), so that
// its next run finds one too and the pool's own next region is not made in the caller's time.
void* TakeAheadRegionMakingNext() noexcept;

}  // namespace pooledblocks
