#include "platform/rtl/PooledBlocks.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <new>
#include <system_error>

#include "platform/rtl/Sanitizers.h"
#if ZELK_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/rtl/HugePages.h"

namespace pooledblocks {

namespace {

// One lock guards the lists: a block is made or freed far less often than what it holds is read.
constexpr std::size_t BlockGranule = 32;
// From the pool's second region on, the next regions are made ahead on threads of their own, their
// pages filled there: a pool taking region after region (a million rows or group rows made at once)
// mostly finds one ready rather than waiting for the kernel to clear each of its pages. A process
// whose blocks fit in one region makes none ahead; one whose pool grows past it holds at most
// AheadCount regions more than it uses.
constexpr std::size_t AheadFrom = 2;
constexpr std::size_t AheadCount = 1;

struct TBlockPool {
  std::mutex Lock;
  void* Free[LargestPooled / BlockGranule + 1] = {};   // by size in granules, linked through the blocks
  char* Next = nullptr;   // the unused end of the newest region
  char* End = nullptr;
  std::size_t Regions = 0;      // the regions taken so far
  std::future<char*> Ahead[AheadCount];   // the regions made ahead (each valid while it is)
  // Set to have the thread making the region ahead at the same place stop filling its pages.
  std::atomic<bool> AheadStop[AheadCount] = {};
};

TBlockPool& BlockPool() {
  static auto* pool = new TBlockPool();   // never freed: a block may outlive the statics
  return *pool;
}

// A region on huge pages, or nullptr when the system has no memory for it. With Stop: its pages are
// filled in here from its start, one write a page, each faulting its page in as the first use would
// (rather than one call filling them all, which holds the process's memory map meanwhile: the other
// threads' mapping and unmapping of memory would wait for it), until they all are or Stop is set;
// the pages after the last one written stay fresh.
char* NewRegion(const std::atomic<bool>* Stop) {
  auto* region = static_cast<char*>(hugepages::Map(RegionBytes));
  if (!region) return nullptr;
  constexpr std::size_t SmallPage = 4096;   // where the system grants no huge page
  for (std::size_t at = 0; Stop && at < RegionBytes && !Stop->load(std::memory_order_relaxed); at += SmallPage)
    static_cast<volatile char*>(region)[at] = 0;
#if ZELK_ADDRESS_SANITIZER
  // What the blocks hold (a row's texts and extras) is reached through the region: the leak check
  // looks there too.
  __lsan_register_root_region(region, RegionBytes);
  ASAN_POISON_MEMORY_REGION(region, RegionBytes);
#endif
  return region;
}

// A region started on another thread for each place ahead left free (none, should the system refuse
// the thread).
void MakeAhead(TBlockPool& Pool) {
  for (std::size_t k = 0; k < AheadCount; ++k) {
    if (Pool.Ahead[k].valid()) continue;
    Pool.AheadStop[k].store(false, std::memory_order_relaxed);
    try {
      Pool.Ahead[k] = std::async(std::launch::async, NewRegion, &Pool.AheadStop[k]);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }
}

// The pool's next region: one made ahead if one is ready, else one made now (those not ready yet
// stay for the next time); from the AheadFrom-th region on, the next ones are started ahead
// (MakeAhead). nullptr when the system has no memory for it.
char* TakeRegion(TBlockPool& Pool) {
  char* region = nullptr;
  for (std::future<char*>& ahead : Pool.Ahead) {
    if (region || !ahead.valid() || ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    region = ahead.get();
  }
  if (!region) region = NewRegion(nullptr);
  if (!region) return nullptr;
  if (++Pool.Regions >= AheadFrom) MakeAhead(Pool);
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
#if ZELK_ADDRESS_SANITIZER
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
#if ZELK_ADDRESS_SANITIZER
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
#if ZELK_ADDRESS_SANITIZER
  // A block asked for with fewer bytes than a pointer still holds the link (its granule does).
  ASAN_UNPOISON_MEMORY_REGION(Block, sizeof(void*));
#endif
  *static_cast<void**>(Block) = pool.Free[granules];
  pool.Free[granules] = Block;
#if ZELK_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(Block, granules * BlockGranule);
  ASAN_UNPOISON_MEMORY_REGION(Block, sizeof(void*));
#endif
}

namespace {

// The region made ahead in Pool's place K, the pool's no more (nullptr when the system had no memory
// for it); the thread making it is done with it.
char* TakeAhead(TBlockPool& Pool, std::size_t K) noexcept {
  char* const region = Pool.Ahead[K].get();
#if ZELK_ADDRESS_SANITIZER
  if (region) {
    __lsan_unregister_root_region(region, RegionBytes);
    ASAN_UNPOISON_MEMORY_REGION(region, RegionBytes);
  }
#endif
  return region;
}

}  // namespace

void* TakeReadyRegion() noexcept {
  TBlockPool& pool = BlockPool();
  const std::lock_guard<std::mutex> lock(pool.Lock);
  for (std::size_t k = 0; k < AheadCount; ++k) {
    if (!pool.Ahead[k].valid() || pool.Ahead[k].wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    if (char* const region = TakeAhead(pool, k)) return region;
  }
  return nullptr;
}

void* TakeAheadRegion() noexcept {
  TBlockPool& pool = BlockPool();
  const std::lock_guard<std::mutex> lock(pool.Lock);
  for (std::size_t k = 0; k < AheadCount; ++k) {
    if (!pool.Ahead[k].valid()) continue;
    pool.AheadStop[k].store(true, std::memory_order_relaxed);
    if (char* const region = TakeAhead(pool, k)) return region;
  }
  return nullptr;
}

void* TakeAheadRegionMakingNext() noexcept {
  void* const region = TakeAheadRegion();
  if (!region) return nullptr;
  TBlockPool& pool = BlockPool();
  const std::lock_guard<std::mutex> lock(pool.Lock);
  MakeAhead(pool);
  return region;
}

void* AllocateObject(std::size_t Bytes) {
#if ZELK_ADDRESS_SANITIZER
  return ::operator new(Bytes);
#else
  void* object = Allocate(Bytes);
  if (!object) throw std::bad_alloc();
  return object;
#endif
}

void FreeObject(void* Object, std::size_t Bytes) noexcept {
#if ZELK_ADDRESS_SANITIZER
  ::operator delete(Object, Bytes);
#else
  Free(Object, Bytes);
#endif
}

}  // namespace pooledblocks
