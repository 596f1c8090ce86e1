#pragma once
// Memory for large buffers written soon after they are made. Room taken afresh costs a page fault
// for each 4 KB page when it is first written, and a fault costs much (tens of microseconds in a
// virtual machine); a huge page faults once for 512 of them. The system grants huge pages where it
// can: where it does not, the pages fault in one by one as heap memory does.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace hugepages {

inline constexpr std::size_t PageBytes = std::size_t(2) << 20;

// Bytes rounded up to whole huge pages.
constexpr std::size_t WholePages(std::size_t Bytes) { return (Bytes + PageBytes - 1) & ~(PageBytes - 1); }

// Bytes (whole huge pages) of zeroed memory mapped on a huge-page boundary and advised onto huge
// pages; nullptr when the system has no room for it. Goes back with Unmap and the same Bytes.
void* Map(std::size_t Bytes) noexcept;
void Unmap(void* Memory, std::size_t Bytes) noexcept;

// Faults in the pages of a region on a thread of its own, ahead of a writer that fills the region
// from its start, so that the writer finds its pages present rather than waiting at each first
// touch for the system to find and clear a fresh page. The thread stays at most AheadBytes beyond
// the point the writer last reported, so that a region larger than what is written (a buffer
// grown by doubling) is not faulted in much beyond it. Faulting a page in leaves its content as
// it is, whatever the writer writes meanwhile. Where the system cannot fault pages in so, the
// writer faults them in itself, as it would without this.
class TFaultAhead {
public:
  static constexpr std::size_t AheadBytes = 8 * PageBytes;
  TFaultAhead() = default;
  TFaultAhead(const TFaultAhead&) = delete;
  TFaultAhead& operator=(const TFaultAhead&) = delete;
  ~TFaultAhead();
  // Pages of the Bytes from Memory are faulted in from Written on (the first Written bytes are
  // written), the region replacing any given before (Stop first). The region must stay mapped
  // until Stop returns.
  void Start(void* Memory, std::size_t Bytes, std::size_t Written);
  // The writer has filled the region up to Written.
  void Reached(std::size_t Written);
  // Returns once no page of the region is being faulted in: the region may then move or go.
  void Stop();

private:
  void Run();

  std::mutex FMutex;
  std::condition_variable FWake, FIdle;
  std::thread FThread;
  char* FMemory = nullptr;    // the region; nullptr while there is none
  std::size_t FBytes = 0, FWritten = 0, FDone = 0;   // FDone: the pages before it are faulted in
  bool FBusy = false;         // the thread is faulting pages of the region in
  bool FQuit = false;
};

// An allocator for the lists a pass over a million rows makes and drops (the rows it found, where
// rows go in): a block of a huge page or more is mapped (Map) and goes back to the system the
// moment it is freed. From the heap, such a block would stay with the process once freed whenever
// the heap's threshold for mapping blocks has grown past it, as it does with every larger block
// freed before. Smaller blocks come from the heap. Stateless: a block goes back the way its size
// says it came.
template <class T>
class TMappedAllocator {
public:
  using value_type = T;
  TMappedAllocator() noexcept = default;
  template <class U>
  TMappedAllocator(const TMappedAllocator<U>&) noexcept {}

  T* allocate(std::size_t Count) {
    // std::allocator refuses a count too large for memory.
    if (!Mapped(Count)) return std::allocator<T>().allocate(Count);
    void* memory = Map(WholePages(Count * sizeof(T)));
    if (!memory) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* Memory, std::size_t Count) noexcept {
    if (!Mapped(Count)) return std::allocator<T>().deallocate(Memory, Count);
    Unmap(Memory, WholePages(Count * sizeof(T)));
  }
  template <class U>
  bool operator==(const TMappedAllocator<U>&) const noexcept {
    return true;
  }

private:
  static bool Mapped(std::size_t Count) { return Count >= PageBytes / sizeof(T) && Count <= SIZE_MAX / 2 / sizeof(T); }
};

template <class T>
using TMappedVector = std::vector<T, TMappedAllocator<T>>;

}  // namespace hugepages
