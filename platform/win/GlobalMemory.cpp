// Global memory blocks. A handle is the address of its data, so fixed and movable blocks are used
// alike; a registry tells valid handles from stale ones.
//
// A large block (the text of a copy of a million rows, grown as it is written) lies on huge pages
// of its own mapping: its pages fault in 512 at a time rather than one by one, and growing it
// moves its pages into a larger mapping without copying them.
#include "platform/win/WinBase.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/rtl/HugePages.h"

namespace {

// From this size on a block has a mapping of its own.
constexpr std::size_t MappedBlockBytes = std::size_t(8) << 20;

struct TBlock {
  std::size_t Size = 0;
  int Locks = 0;
  std::size_t Mapped = 0;   // the bytes of the block's own mapping (whole huge pages); 0 on the heap
};

std::mutex gMutex;
// Never destroyed: blocks still allocated at exit (the clipboard's) stay reachable.
std::unordered_map<void*, TBlock>& Blocks() {
  static auto* blocks = new std::unordered_map<void*, TBlock>();
  return *blocks;
}

// The memory of a block of Bytes that was Mapped bytes (0: on the heap) at Memory (nullptr for a new
// block), its first Kept bytes kept; nullptr, the block as it was, when there is no room. A block
// of MappedBlockBytes and more gets a mapping (the heap when the system maps none); its pages move,
// not their bytes, when it grows, and it shrinks in place. Mapped becomes the new block's.
void* Resize(void* Memory, std::size_t Kept, std::size_t Bytes, std::size_t& Mapped) {
  const std::size_t whole = std::max(hugepages::WholePages(Bytes), hugepages::PageBytes);
  if (Mapped >= whole) {
    if (Mapped > whole) munmap(static_cast<char*>(Memory) + whole, Mapped - whole);
    Mapped = whole;
    return Memory;
  }
  void* p = Bytes >= MappedBlockBytes || Mapped ? hugepages::Map(whole) : nullptr;
  if (!p) return Mapped ? nullptr : std::realloc(Memory, Bytes ? Bytes : 1);
  if (Mapped) {
    if (mremap(Memory, Mapped, Mapped, MREMAP_MAYMOVE | MREMAP_FIXED, p) == MAP_FAILED) {
      hugepages::Unmap(p, whole);
      return nullptr;
    }
  } else if (Memory) {
    std::memcpy(p, Memory, Kept);
    std::free(Memory);
  }
  Mapped = whole;
  return p;
}

void Release(void* Memory, std::size_t Mapped) {
  if (Mapped)
    hugepages::Unmap(Memory, Mapped);
  else
    std::free(Memory);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  std::size_t mapped = 0;
  void* p = Resize(nullptr, 0, bytes, mapped);
  if (!p) return nullptr;
  // A new mapping is zeroed already.
  if ((flags & GMEM_ZEROINIT) && !mapped) std::memset(p, 0, bytes ? bytes : 1);
  std::lock_guard<std::mutex> lock(gMutex);
  Blocks()[p] = TBlock{bytes, 0, mapped};
  return p;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, std::size_t bytes, UINT flags) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = Blocks().find(h);
  if (it == Blocks().end() || it->second.Locks > 0) return nullptr;
  const std::size_t old = it->second.Size;
  std::size_t mapped = it->second.Mapped;
  void* p = Resize(h, std::min(old, bytes), bytes, mapped);
  if (!p) return nullptr;
  if ((flags & GMEM_ZEROINIT) && bytes > old) std::memset(static_cast<char*>(p) + old, 0, bytes - old);
  Blocks().erase(it);   // by iterator: the old address is not looked at once it went
  Blocks()[p] = TBlock{bytes, 0, mapped};
  return p;
}

void* GlobalLock(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = Blocks().find(h);
  if (it == Blocks().end()) return nullptr;
  it->second.Locks++;
  return h;
}

BOOL GlobalUnlock(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = Blocks().find(h);
  if (it == Blocks().end() || it->second.Locks == 0) return FALSE;
  return --it->second.Locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = Blocks().find(h);
  if (it == Blocks().end()) return h;
  const std::size_t mapped = it->second.Mapped;
  Blocks().erase(it);
  Release(h, mapped);
  return nullptr;
}

std::size_t GlobalSize(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = Blocks().find(h);
  return it == Blocks().end() ? 0 : it->second.Size;
}
