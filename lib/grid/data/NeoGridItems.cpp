// The hidden-row store: entries in ascending real row index, the sorted index lookup, and the
// rank and select between real and display rows over it.
#include "lib/grid/data/NeoGridItems.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <unordered_map>

#include "lib/grid/data/NeoGridFreshMemoryInternal.h"
#include "platform/rtl/PooledBlocks.h"

// One entry per hidden row, a million of them for a filter on a large grid.
static_assert(sizeof(TGridItem) <= 16);

namespace {

// The cells of an entry as strings (GetItems), with the row left holding only its level.
struct TCellStrings {
  TStringList Items;
  TGridItem::TDetachedRow Row;
};

// What Read reads of the row at Row (a TDetachedRow's pointer), the row left where it is.
template <class TRead>
auto ReadOfRow(void* Row, TRead Read) {
  TGridItem::TDetachedRow row = TGridItem::TDetachedRow::Adopt(Row);
  const auto value = Read(row);
  row.Release();
  return value;
}

struct TShapeHash {
  std::size_t operator()(const TGridItem::TShape& S) const {
    std::uint64_t h = static_cast<std::uint32_t>(S.Height);
    h = h * 0x9E3779B97F4A7C15u ^ static_cast<std::uint32_t>(S.Columns);
    h = h * 0x9E3779B97F4A7C15u ^ static_cast<std::uint32_t>(S.Level);
    h = h * 0x9E3779B97F4A7C15u ^ (S.Filtered ? 1u : 0u) ^ (S.Strings ? 2u : 0u);
    return static_cast<std::size_t>(h ^ h >> 29);
  }
};

// Never freed: an entry may outlive the statics of the process (a grid freed at exit).
std::unordered_map<TGridItem::TShape, std::uint32_t, TShapeHash>& ShapeIndex() {
  static auto* index = new std::unordered_map<TGridItem::TShape, std::uint32_t, TShapeHash>{{TGridItem::TShape{}, 0}};
  return *index;
}

}  // namespace

namespace neogridmemory {

namespace {

// A fresh mapping of Bytes (whole huge pages) from a huge-page boundary, asked for huge pages.
void* MapRoom(std::size_t Bytes) {
  // One huge page more than the block, so that a huge-page boundary lies within the first; what
  // lies before it and after the block goes back at once.
  const std::size_t mapped = Bytes + HugePage;
  void* const map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  const auto at = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t block = (at + HugePage - 1) & ~(std::uintptr_t{HugePage} - 1);
  if (block > at) munmap(map, block - at);
  if (const std::uintptr_t end = at + mapped; end > block + Bytes)
    munmap(reinterpret_cast<void*>(block + Bytes), end - block - Bytes);
  madvise(reinterpret_cast<void*>(block), Bytes, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(block);
}

}  // namespace

void* MapBigRoom(std::size_t Bytes) {
  constexpr std::size_t region = pooledblocks::RegionBytes;
  if (Bytes < region / 2) return MapRoom(Bytes);
  if (Bytes <= region) {
    auto* const ready = static_cast<char*>(pooledblocks::TakeAheadRegion());
    if (!ready) return MapRoom(Bytes);
    if (Bytes < region) munmap(ready + Bytes, region - Bytes);
    return ready;
  }
  // The region's pages move to the start of the fresh mapping: their page tables move, nothing is
  // copied.
  void* const block = MapRoom(Bytes);
  if (void* const ready = pooledblocks::TakeAheadRegion();
      ready && mremap(ready, region, region, MREMAP_MAYMOVE | MREMAP_FIXED, block) == MAP_FAILED)
    munmap(ready, region);
  return block;
}

void* AllocateRoom(std::size_t Bytes) {
  if (!OnOwnMapping(Bytes)) return ::operator new(Bytes);
  return MapBigRoom(MappedBytes(Bytes));
}

void FreeRoom(void* Block, std::size_t Bytes) noexcept {
  if (!Block) return;
  if (OnOwnMapping(Bytes))
    munmap(Block, MappedBytes(Bytes));
  else
    ::operator delete(Block, Bytes);
}

}  // namespace neogridmemory

std::uint32_t TGridItem::FindShape(const TShape& Shape) {
  auto [at, added] = ShapeIndex().try_emplace(Shape, static_cast<std::uint32_t>(Shapes().size()));
  if (added) Shapes().push_back(Shape);
  FLastShapes[1] = FLastShapes[0];
  FLastShapes[0] = at->second;
  return at->second;
}

void TGridItem::Free() noexcept {
  if (!FCells) return;
  if (Shape().Strings)
    delete static_cast<TCellStrings*>(FCells);
  else
    TDetachedRow::Adopt(FCells);   // the row goes with the temporary
  FCells = nullptr;
}

TStrings* TGridItem::GetItems() const {
  if (!Shape().Strings) {
    TShape strings = Shape();
    strings.Strings = true;
    const std::uint32_t shape = ShapeOf(strings);
    auto cells = std::make_unique<TCellStrings>();
    cells->Row = TDetachedRow::Adopt(FCells);
    FCells = nullptr;
    const Integer columns = Shape().Columns;
    try {
      cells->Items.SetCapacity(columns);
      for (Integer c = 0; c < columns; ++c) cells->Items.AddObject(String(cells->Row.Text(c)), cells->Row.Object(c));
    } catch (...) {
      FCells = cells->Row.Release();
      throw;
    }
    cells->Row.DropCells();
    FCells = cells.release();
    FShape = shape;
  }
  return &static_cast<TCellStrings*>(FCells)->Items;
}

Integer TGridItem::GetRowLevel() const {
  if (!FCells) return 0;
  return Shape().Strings ? static_cast<TCellStrings*>(FCells)->Row.Level()
                         : ReadOfRow(FCells, [](const TDetachedRow& Row) { return Row.Level(); });
}

grids::TCellStore::TRowTag TGridItem::GetRowTag() const {
  if (!FCells) return {};
  return Shape().Strings ? static_cast<TCellStrings*>(FCells)->Row.Tag()
                         : ReadOfRow(FCells, [](const TDetachedRow& Row) { return Row.Tag(); });
}

template <class TBelow>
std::size_t TGridItems::Partition(std::size_t First, std::size_t Last, TBelow Below) const {
  while (First < Last) {
    const std::size_t mid = First + (Last - First) / 2;
    if (Below(mid, FItems[Place(static_cast<Integer>(mid))]))
      First = mid + 1;
    else
      Last = mid;
  }
  return First;
}

Integer TGridItems::LowerBound(Integer Idx) const {
  const auto below = [Idx](std::size_t, const TGridItem& Item) { return Item.GetIdx() < Idx; };
  return static_cast<Integer>(Partition(0, static_cast<std::size_t>(Count()), below));
}

const TGridItem* TGridItems::Find(Integer Idx) const {
  const Integer at = LowerBound(Idx);
  return at < Count() && At(at)->GetIdx() == Idx ? At(at) : nullptr;
}

void TGridItems::Insert(TGridItem Item) {
  const auto at = static_cast<std::size_t>(LowerBound(Item.GetIdx()));
  MoveGap(at);
  WidenGap(1);
  FItems[FGap++] = std::move(Item);
  --FGapLength;
}

void TGridItems::Merge(std::vector<TGridItem>&& Items) {
  if (Items.empty()) return;
  const auto at = static_cast<std::size_t>(LowerBound(Items.front().GetIdx()));
  const bool together = at == static_cast<std::size_t>(Count()) ||
                        At(static_cast<Integer>(at))->GetIdx() > Items.back().GetIdx();
  if (!together) {
    MergeBuilt(Items.size(), [&](auto Add) {
      for (TGridItem& item : Items) Add(std::move(item));
    });
    return;
  }
  MoveGap(at);
  WidenGap(Items.size());
  for (TGridItem& item : Items) FItems[FGap++] = std::move(item);
  FGapLength -= Items.size();
}

void TGridItems::MergeTail(std::size_t Old) {
  const auto idxBelow = [](const TGridItem& A, const TGridItem& B) { return A.GetIdx() < B.GetIdx(); };
  const auto begin = FItems.begin(), mid = begin + static_cast<std::ptrdiff_t>(Old);
  // The entries below the batch's first stay where they are.
  const std::size_t stay = static_cast<std::size_t>(std::upper_bound(begin, mid, *mid, idxBelow) - begin);
  FMerging.clear();
  FMerging.insert(FMerging.end(), std::make_move_iterator(mid), std::make_move_iterator(FItems.end()));
  // From the back: the larger Idx of the two runs goes last; once the batch is placed, the entries
  // still before the write position are already in theirs.
  std::size_t w = FItems.size(), i = Old, j = FMerging.size();
  while (j > 0) {
    if (i > stay && FItems[i - 1].GetIdx() > FMerging[j - 1].GetIdx())
      FItems[--w] = std::move(FItems[--i]);
    else
      FItems[--w] = std::move(FMerging[--j]);
  }
  FMerging.clear();
}

void TGridItems::ReadyRoom(std::size_t Count) {
  CloseGap();
  Count = std::min(Count, FItems.capacity() - FItems.size());
  if (Count == 0) return;
  TGridItem* const start = FItems.data() + FItems.size();
  const std::size_t bytes = Count * sizeof(TGridItem);
  neogridmemory::PrepareRoomForWrite(FItems.data(), FItems.capacity() * sizeof(TGridItem), start, bytes);
}

void TGridItems::KeepBuffer(TEntries Used) {
  if (!Empty() || Used.capacity() <= FItems.capacity()) return;
  Used.clear();
  FItems.swap(Used);
  FGap = FGapLength = 0;
}

TGridItems::TEntries TGridItems::Extract(Integer First, Integer Count) {
  const auto from = static_cast<std::size_t>(First), to = from + static_cast<std::size_t>(Count);
  MoveGap(to);
  TEntries taken(std::make_move_iterator(FItems.begin() + static_cast<std::ptrdiff_t>(from)),
                               std::make_move_iterator(FItems.begin() + static_cast<std::ptrdiff_t>(to)));
  FGap = from;
  FGapLength += to - from;
  return taken;
}

void TGridItems::Shift(Integer After, Integer Delta) {
  for (Integer i = LowerBound(After + 1); i < Count(); ++i) At(i)->SetIdx(At(i)->GetIdx() + Delta);
}

Integer TGridItems::RealToDispl(Integer Real) const { return Real - LowerBound(Real); }

// Display row d is real row d + j, with j the first position where Idx - j > d: the entries below
// it are exactly the hidden rows that come before it.
Integer TGridItems::DisplToReal(Integer Displ) const {
  if (Empty()) return Displ;
  if (Displ < 0) return -1;
  const auto below = [Displ](std::size_t At, const TGridItem& Item) {
    return Item.GetIdx() - static_cast<Integer>(At) <= Displ;
  };
  return Displ + static_cast<Integer>(Partition(0, static_cast<std::size_t>(Count()), below));
}

void TGridItems::MoveGap(std::size_t At) {
  if (FGapLength == 0) {
    FGap = At;
    return;
  }
  const auto begin = FItems.begin();
  const auto gap = static_cast<std::ptrdiff_t>(FGap), length = static_cast<std::ptrdiff_t>(FGapLength),
             at = static_cast<std::ptrdiff_t>(At);
  if (At < FGap)
    std::move_backward(begin + at, begin + gap, begin + gap + length);
  else if (At > FGap)
    std::move(begin + gap + length, begin + at + length, begin + gap);
  FGap = At;
}

void TGridItems::WidenGap(std::size_t Length) {
  if (FGapLength >= Length) return;
  // The gap grows by half the entries there at least, so that taking blocks in one at a time
  // moves each entry a bounded number of times on the whole.
  const std::size_t wider = std::max(Length, static_cast<std::size_t>(Count()) / 2 + 16);
  const std::size_t after = FItems.size() - FGap - FGapLength;
  if (after == 0) {
    FItems.resize(FGap + wider);
  } else {
    TEntries grown;
    grown.reserve(FGap + wider + after);
    std::move(FItems.begin(), FItems.begin() + static_cast<std::ptrdiff_t>(FGap), std::back_inserter(grown));
    grown.resize(FGap + wider);
    std::move(FItems.end() - static_cast<std::ptrdiff_t>(after), FItems.end(), std::back_inserter(grown));
    FItems.swap(grown);
  }
  FGapLength = wider;
}

void TGridItems::CloseGap() {
  MoveGap(static_cast<std::size_t>(Count()));
  FItems.resize(FGap);
  FGapLength = 0;
}

TGridItems::TNumbers TGridItems::LendNumbers() {
  TNumbers lent;
  lent.swap(FNumbers);
  lent.clear();
  return lent;
}

void TGridItems::KeepNumbers(TNumbers Used) {
  if (Used.capacity() > FNumbers.capacity()) FNumbers.swap(Used);
}
