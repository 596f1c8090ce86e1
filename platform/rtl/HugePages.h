#pragma once
// Memory for large buffers written soon after they are made. Room taken afresh costs a page fault
// for each 4 KB page when it is first written, and a fault costs much (tens of microseconds in a
// virtual machine); a huge page faults once for 512 of them. The system grants huge pages where it
// can: where it does not, the pages fault in one by one as heap memory does.
#include <cstddef>

namespace hugepages {

inline constexpr std::size_t PageBytes = std::size_t(2) << 20;

// Bytes rounded up to whole huge pages.
constexpr std::size_t WholePages(std::size_t Bytes) { return (Bytes + PageBytes - 1) & ~(PageBytes - 1); }

// Bytes (whole huge pages) of zeroed memory mapped on a huge-page boundary and advised onto huge
// pages; nullptr when the system has no room for it. Goes back with Unmap and the same Bytes.
void* Map(std::size_t Bytes) noexcept;
void Unmap(void* Memory, std::size_t Bytes) noexcept;

}  // namespace hugepages
