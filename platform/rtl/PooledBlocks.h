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

// A block of at least Bytes, aligned for any object of up to 16 bytes' alignment; nullptr when the
// system has no memory for it. Goes back with Free and the same Bytes.
void* Allocate(std::size_t Bytes) noexcept;
void Free(void* Block, std::size_t Bytes) noexcept;

// The same for a class's own operator new and delete: std::bad_alloc when there is no memory.
// Under AddressSanitizer the objects come from the heap, one by one, so that the leak check still
// tells of each object that was never freed.
void* AllocateObject(std::size_t Bytes);
void FreeObject(void* Object, std::size_t Bytes) noexcept;

}  // namespace pooledblocks
