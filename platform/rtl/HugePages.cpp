#include "platform/rtl/HugePages.h"

#include <sys/mman.h>

#include <algorithm>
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

TFaultAhead::~TFaultAhead() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FQuit = true;
  }
  FWake.notify_all();
  if (FThread.joinable()) FThread.join();
}

void TFaultAhead::Start(void* Memory, std::size_t Bytes, std::size_t Written) {
  Stop();
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FMemory = static_cast<char*>(Memory);
    FBytes = Bytes;
    FWritten = FDone = std::min(Written, Bytes);
  }
  if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
  FWake.notify_all();
}

void TFaultAhead::Reached(std::size_t Written) {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (!FMemory) return;
    FWritten = std::max(FWritten, std::min(Written, FBytes));
  }
  FWake.notify_all();
}

void TFaultAhead::Stop() {
  std::unique_lock<std::mutex> lock(FMutex);
  FMemory = nullptr;
  FIdle.wait(lock, [this] { return !FBusy; });
}

void TFaultAhead::Run() {
  constexpr std::uintptr_t SmallPage = 4096;
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    const auto limit = [this] { return std::min(FBytes, FWritten + AheadBytes); };
    FWake.wait(lock, [&] { return FQuit || (FMemory && FDone < limit()); });
    if (FQuit) return;
    // A huge page at a time, its bounds on whole pages of the system: a page the region shares
    // with memory around it is left to the writer.
    const std::size_t to = std::min(limit(), (FDone + PageBytes) & ~(PageBytes - 1));
    const auto start = reinterpret_cast<std::uintptr_t>(FMemory);
    const std::uintptr_t first = (start + FDone + SmallPage - 1) & ~(SmallPage - 1);
    const std::uintptr_t last = (start + to) & ~(SmallPage - 1);
    FBusy = true;
    lock.unlock();
    bool faulted = true;
    if (first < last) faulted = madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
    lock.lock();
    FBusy = false;
    // The system does not fault pages in so (too old for it, or no room): the writer does.
    FDone = faulted ? to : FBytes;
    FIdle.notify_all();
  }
}

}  // namespace hugepages
