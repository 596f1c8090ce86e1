#include "platform/rtl/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace hugepages {

void* Map(std::size_t Bytes) noexcept {
  // One huge page more is mapped, so that a boundary lies within; the ends around it go back.
  const std::size_t mapped = Bytes + PageBytes;
  void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  const std::uintptr_t aligned = (start + PageBytes - 1) & ~(std::uintptr_t{PageBytes} - 1);
  if (aligned > start) munmap(at, aligned - start);
  const std::uintptr_t end = aligned + Bytes;
  if (start + mapped > end) munmap(reinterpret_cast<void*>(end), start + mapped - end);
  void* memory = reinterpret_cast<void*>(aligned);
  madvise(memory, Bytes, MADV_HUGEPAGE);
  return memory;
}

void Unmap(void* Memory, std::size_t Bytes) noexcept {
  if (Memory) munmap(Memory, Bytes);
}

}  // namespace hugepages
