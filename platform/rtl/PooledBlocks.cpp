#include "platform/rtl/PooledBlocks.h"

#include <sys/mman.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <new>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/rtl/HugePages.h"

namespace pooledblocks {

namespace {

// One lock guards the lists: a block is made or freed far less often than what it holds is read.
constexpr std::size_t BlockGranule = 32;
constexpr std::size_t RegionBytes = std::size_t(32) << 20;
// From the pool's second region on, the next region is made ahead on a thread of its own, its pages
// filled there: a pool taking region after region (a million rows or group rows made at once)
// finds the next one ready rather than waiting for the kernel to clear each of its pages. A process
// whose blocks fit in one region makes none ahead.
constexpr std::size_t AheadFrom = 2;

struct TBlockPool {
  std::mutex Lock;
  void* Free[LargestPooled / BlockGranule + 1] = {};   // by size in granules, linked through the blocks
  char* Next = nullptr;   // the unused end of the newest region
  char* End = nullptr;
  std::size_t Regions = 0;      // the regions taken so far
  std::future<char*> Ahead;     // the next region while one is made ahead
};

TBlockPool& BlockPool() {
  static auto* pool = new TBlockPool();   // never freed: a block may outlive the statics
  return *pool;
}

// A region on huge pages, or nullptr when the system has no memory for it.
char* NewRegion() {
  auto* region = static_cast<char*>(hugepages::Map(RegionBytes));
  if (!region) return nullptr;
#if defined(__SANITIZE_ADDRESS__)
  // What the blocks hold (a row's texts and extras) is reached through the region: the leak check
  // looks there too.
  __lsan_register_root_region(region, RegionBytes);
  ASAN_POISON_MEMORY_REGION(region, RegionBytes);
#endif
  return region;
}

// A new region with its pages filled in where the system can (else they fill in on first use).
char* NewFilledRegion() {
  char* region = NewRegion();
  if (region) madvise(region, RegionBytes, MADV_POPULATE_WRITE);
  return region;
}

// The pool's next region: the one made ahead if there is one, else one made now; from the
// AheadFrom-th region on, the one after it is started on another thread (made here later, should
// the system refuse the thread). nullptr when the system has no memory for it.
char* TakeRegion(TBlockPool& Pool) {
  char* region = Pool.Ahead.valid() ? Pool.Ahead.get() : nullptr;
  if (!region) region = NewRegion();
  if (!region) return nullptr;
  if (++Pool.Regions >= AheadFrom) {
    try {
      Pool.Ahead = std::async(std::launch::async, NewFilledRegion);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }
  return region;
}

// The granules of a block of Bytes: at least one, so that no two blocks share an address.
std::size_t GranulesOf(std::size_t Bytes) { return Bytes == 0 ? 1 : (Bytes + BlockGranule - 1) / BlockGranule; }

}  // namespace

void* Allocate(std::size_t Bytes) noexcept {
  if (Bytes > LargestPooled) return std::malloc(Bytes);
  const std::size_t granules = GranulesOf(Bytes), size = granules * BlockGranule;
  TBlockPool& pool = BlockPool();
  void* block = nullptr;
  {
    const std::lock_guard<std::mutex> lock(pool.Lock);
    if (void* free = pool.Free[granules]) {
#if defined(__SANITIZE_ADDRESS__)
      ASAN_UNPOISON_MEMORY_REGION(free, sizeof(void*));
#endif
      pool.Free[granules] = *static_cast<void**>(free);
      block = free;
    } else {
      if (static_cast<std::size_t>(pool.End - pool.Next) < size) {
        char* region = TakeRegion(pool);
        if (!region) return nullptr;
        pool.Next = region;
        pool.End = region + RegionBytes;
      }
      block = pool.Next;
      pool.Next += size;
    }
  }
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(block, Bytes);
#endif
  return block;
}

// Bytes is the size the block was asked for with.
void Free(void* Block, std::size_t Bytes) noexcept {
  if (!Block) return;
  if (Bytes > LargestPooled) {
    std::free(Block);
    return;
  }
  const std::size_t granules = GranulesOf(Bytes);
  TBlockPool& pool = BlockPool();
  const std::lock_guard<std::mutex> lock(pool.Lock);
#if defined(__SANITIZE_ADDRESS__)
  // A block asked for with fewer bytes than a pointer still holds the link (its granule does).
  ASAN_UNPOISON_MEMORY_REGION(Block, sizeof(void*));
#endif
  *static_cast<void**>(Block) = pool.Free[granules];
  pool.Free[granules] = Block;
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(Block, granules * BlockGranule);
  ASAN_UNPOISON_MEMORY_REGION(Block, sizeof(void*));
#endif
}

void* AllocateObject(std::size_t Bytes) {
#if defined(__SANITIZE_ADDRESS__)
  return ::operator new(Bytes);
#else
  void* object = Allocate(Bytes);
  if (!object) throw std::bad_alloc();
  return object;
#endif
}

void FreeObject(void* Object, std::size_t Bytes) noexcept {
#if defined(__SANITIZE_ADDRESS__)
  ::operator delete(Object, Bytes);
#else
  Free(Object, Bytes);
#endif
}

}  // namespace pooledblocks
