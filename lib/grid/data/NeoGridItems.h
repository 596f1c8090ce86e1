#pragma once
// The hidden-row store of the grid: one TGridItem per row taken out of the grid, holding the row's
// cells, its height, its real row index and, for rows a filter level took away, that level.
//
// A row leaves the grid whole (the grid's own stored row, texts and objects together) and goes
// back whole, so hiding and showing rows copies no text. Only a caller that asks for the cells as
// strings (GetItems) turns the entry into one string per real column, the string's object the
// cell's stored object; such an entry goes back cell by cell.
//
// The entries are held by value in one vector: a filter level takes a million rows away and puts
// them back at once, and one heap block per row would cost more than the moves themselves. Fresh
// memory costs most of all (every page is faulted in and zeroed), so an entry is 16 bytes (the
// row, its index and the number of its shape: height, width, level and marks, which a level's rows
// share), a level is built in place after the entries already there, and every buffer of a move
// keeps its capacity for the next one: the entries' vector when its entries leave, and a vector of
// row numbers the moves back borrow (a level's rows come as marks, a bit a row, see TLevelRows). An
// apply/remove cycle repeated on the same grid therefore takes no fresh memory after the first; the
// buffers stay at the size of the largest level while the grid lives. A big buffer lies on a
// mapping of its own asked for huge pages before any page of it is touched (TRoomAllocator), so
// that its room is readied a huge page at a time with no page to merge first; one of half the
// block pool's region or more starts on the pages of the region the pool makes ahead, filled as
// far as its thread got, ready or not (neogridmemory::MapBigRoom), so that a level hiding most of a
// million rows writes its entries on few fresh pages or none. A pointer to an entry lasts until the store
// next changes; the strings of GetItems last as long as their entry.
//
// Every entry's Idx is a real row index, and the store keeps its entries in ascending Idx with no
// index twice, whichever way the rows left (by range, by node contraction or by a filter level).
// So the sorted Idx values are the whole of the mapping between real and display rows, and a
// filter level is undone by merging back exactly its own entries.
//
// The vector holds a gap of unused entries where the last block went in or came out: a node's
// block that goes in next to the one before (nodes contracted one by one, up or down the grid) or
// comes out there costs its own entries and no move of the others. Positions (At, LowerBound,
// Extract) count the entries alone, the gap left out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/StringLists.h"
#include "platform/ui/Grids.h"

namespace neogridmemory {

// A block for a big buffer of the hidden-row store (its entries, see TGridItems): one of half a
// huge page or more lies on a mapping of its own, from a huge-page boundary and whole huge pages
// long, asked for huge pages before any of its pages is touched, so that readying its room for
// writing takes whole huge pages at once and never has to merge pages already there into one (a
// block the C library maps has its header on its first page); a smaller one comes from the heap.
void* AllocateRoom(std::size_t Bytes);
void FreeRoom(void* Block, std::size_t Bytes) noexcept;

template <class T>
struct TRoomAllocator {
  using value_type = T;
  TRoomAllocator() = default;
  template <class U>
  TRoomAllocator(const TRoomAllocator<U>&) noexcept {}
  T* allocate(std::size_t Count) { return static_cast<T*>(AllocateRoom(Count * sizeof(T))); }
  void deallocate(T* Block, std::size_t Count) noexcept { FreeRoom(Block, Count * sizeof(T)); }
  template <class U>
  bool operator==(const TRoomAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace neogridmemory

class TGridItem {
public:
  using TDetachedRow = grids::TCellStore::TDetachedRow;

  TGridItem() = default;
  // An entry holding a whole row of the grid, Columns real columns wide.
  TGridItem(TDetachedRow Row, Integer Columns, Integer Idx, Integer Height)
      : FCells(Row.Release()), FIdx(Idx), FShape(ShapeOf({Height, Columns, 0, false, false})) {}
  // The same for a row taken away by filter level Level.
  TGridItem(TDetachedRow Row, Integer Columns, Integer Idx, Integer Height, Integer Level)
      : FCells(Row.Release()), FIdx(Idx), FShape(ShapeOf({Height, Columns, Level, true, false})) {}
  TGridItem(TGridItem&& Other) noexcept
      : FCells(std::exchange(Other.FCells, nullptr)), FIdx(Other.FIdx), FShape(Other.FShape) {}
  TGridItem& operator=(TGridItem&& Other) noexcept {
    if (this != &Other) {
      Free();
      FCells = std::exchange(Other.FCells, nullptr);
      FIdx = Other.FIdx;
      FShape = Other.FShape;
    }
    return *this;
  }
  ~TGridItem() { Free(); }

  Integer GetIdx() const { return FIdx; }
  void SetIdx(Integer Value) { FIdx = Value; }
  Integer GetHeight() const { return Shape().Height; }
  void SetHeight(Integer Value) { Reshape(&TShape::Height, Value); }
  // The row's cells, one string per real column; the objects are not owned: they go back into the
  // grid with the row. The first call turns the held row into these strings for good.
  TStrings* GetItems() const;
  // The level the row keeps in the grid's store (its node level, see TBaseGrid::RowLevelCol); it
  // stays when the cells are turned into strings.
  Integer GetRowLevel() const;
  // The same for the two numbers the row keeps (TCellStore::RowTag).
  grids::TCellStore::TRowTag GetRowTag() const;
  // Whether the entry holds the whole row to put back as it is (false once the cells were asked
  // for as strings). While it does, TakeWholeRow takes the row out and PutWholeRow puts one in.
  bool HoldsWholeRow() const { return !Shape().Strings; }
  TDetachedRow TakeWholeRow() { return TDetachedRow::Adopt(std::exchange(FCells, nullptr)); }
  void PutWholeRow(TDetachedRow Row) {
    Free();
    FCells = Row.Release();
  }
  Integer GetLevel() const { return Shape().Level; }
  void SetLevel(Integer Value) { Reshape(&TShape::Level, Value); }
  // Taken away by a filter level (HideRowList) rather than by range or node contraction.
  bool GetFiltered() const { return Shape().Filtered; }
  void SetFiltered(bool Value) { Reshape(&TShape::Filtered, Value); }

  // What an entry holds besides its row and its index. A million entries share a handful of
  // shapes (the rows of a level mostly have one height), so each entry keeps the number of its
  // shape in a table of the distinct ones: an entry is 16 bytes, and hiding a million rows writes
  // 16 MB less than with the shape in every entry.
  struct TShape {
    Integer Height = 0;
    Integer Columns = 0;
    Integer Level = 0;
    bool Filtered = false;
    bool Strings = false;   // the cells are held as strings (GetItems), not as the whole row
    bool operator==(const TShape&) const = default;
  };

private:
  // The shapes met so far, each once, for every store of the process (grids live on the UI
  // thread); the table only grows, by the distinct shapes, a few for each height and level.
  // Never freed: an entry may outlive the statics of the process (a grid freed at exit).
  static std::vector<TShape>& Shapes() {
    static auto* shapes = new std::vector<TShape>{TShape{}};
    return *shapes;
  }
  // The number of Shape in the table, taken in when new. The two shapes asked for last are
  // answered at once: a level asks for one shape a million times, and a pass that changes the
  // marks of many entries goes between two.
  static std::uint32_t ShapeOf(const TShape& Shape) {
    std::vector<TShape>& shapes = Shapes();
    if (shapes[FLastShapes[0]] == Shape) return FLastShapes[0];
    if (shapes[FLastShapes[1]] == Shape) return FLastShapes[1];
    return FindShape(Shape);
  }
  static std::uint32_t FindShape(const TShape& Shape);
  const TShape& Shape() const { return Shapes()[FShape]; }
  template <class TValue>
  void Reshape(TValue TShape::*Field, TValue Value) const {
    TShape shape = Shape();
    shape.*Field = Value;
    FShape = ShapeOf(shape);
  }
  void Free() noexcept;

  inline static std::uint32_t FLastShapes[2] = {0, 0};   // the last found first
  // The row (a TDetachedRow's), or with the shape's Strings the cells as strings (see GetItems);
  // nullptr for a row that held nothing.
  mutable void* FCells = nullptr;
  Integer FIdx = 0;
  mutable std::uint32_t FShape = 0;
};

class TGridItems {
public:
  // The store's own vector of entries, which a filter level's undoing takes whole (ExtractIf) and
  // gives back (KeepBuffer).
  using TEntries = std::vector<TGridItem, neogridmemory::TRoomAllocator<TGridItem>>;
  // The row numbers of a move (see LendNumbers), a million of them for a filter level.
  using TNumbers = std::vector<Integer, neogridmemory::TRoomAllocator<Integer>>;

  Integer Count() const { return static_cast<Integer>(FItems.size() - FGapLength); }
  bool Empty() const { return Count() == 0; }
  TGridItem* At(Integer Index) { return &FItems[Place(Index)]; }
  const TGridItem* At(Integer Index) const { return &FItems[Place(Index)]; }
  // The position of the first entry whose Idx is at least Idx (Count() when none is).
  Integer LowerBound(Integer Idx) const;
  // The entry whose Idx is Idx; nullptr when that row is shown.
  const TGridItem* Find(Integer Idx) const;
  // Takes Item in at its sorted place; the caller makes sure no entry has its Idx yet.
  void Insert(TGridItem Item);
  // Takes a batch in (ascending Idx, none already present): at the gap when no entry falls among
  // the batch's (a node's block), else in one merging pass.
  void Merge(std::vector<TGridItem>&& Items);
  // As Merge for at most Count entries that Build makes, in order, through the adder it receives
  // (which takes an entry or the arguments of TGridItem's constructor): built in place after the
  // entries there, then merged with them (nothing to merge while the store was empty or the batch
  // comes after every entry). While Build runs the entries already there stay where they are, and
  // Build may read them (At(0) .. At(Count() - 1) as it was before).
  template <class TBuild>
  void MergeBuilt(std::size_t Count, TBuild Build);
  // Makes room for Total entries in all, taking none in: batches to come find their room there
  // rather than moving every entry to a larger block. Room not yet written takes no memory.
  void Reserve(std::size_t Total) {
    CloseGap();
    FItems.reserve(Total);
  }
  // Readies the room reserved past the last entry for Count entries to be written (see
  // neogridmemory): its pages present and writable in one call, on huge pages where the system
  // grants them. Nothing changes.
  void ReadyRoom(std::size_t Count);
  // Takes out the entries from position First, Count of them, in their order.
  TEntries Extract(Integer First, Integer Count);
  // Takes out every entry Pred holds for, in their order, in one pass. When every entry goes, the
  // store's own vector goes with them; KeepBuffer takes it back.
  template <class TPred>
  TEntries ExtractIf(TPred Pred);
  // As ExtractIf for the entries whose Idx lies in From .. To alone: the others are not visited.
  template <class TPred>
  TEntries ExtractIfWithin(Integer From, Integer To, TPred Pred);
  // The vector of entries handed out, done with: an empty store keeps the larger of the two
  // buffers for the entries to come.
  void KeepBuffer(TEntries Used);
  // Adds Delta to the Idx of every entry whose Idx is above After.
  void Shift(Integer After, Integer Delta);
  void Clear() {
    FItems.clear();
    FGap = FGapLength = 0;
  }

  // The number of shown rows before real row Real (Real itself need not be shown): Real less the
  // hidden rows below it.
  Integer RealToDispl(Integer Real) const;
  // The real index of shown row Displ; -1 for a negative Displ. Past the last hidden row every
  // display row maps on by the hidden count, whatever the grid's row count.
  Integer DisplToReal(Integer Displ) const;

  // An empty vector for the row numbers of one move between the grid and the store (the rows a
  // level takes, the slots rows go back to), in the buffer of the moves before; KeepNumbers takes
  // it back afterwards. A move that starts while another holds the buffer gets a fresh vector.
  TNumbers LendNumbers();
  void KeepNumbers(TNumbers Used);

private:
  // The vector index of the entry at position Index.
  std::size_t Place(Integer Index) const {
    const auto i = static_cast<std::size_t>(Index);
    return i < FGap ? i : i + FGapLength;
  }
  // The first position in First .. Last whose entry Below does not hold for (Last when none).
  template <class TBelow>
  std::size_t Partition(std::size_t First, std::size_t Last, TBelow Below) const;
  // Moves the gap to position At (the entries from there follow it).
  void MoveGap(std::size_t At);
  // Makes the gap at least Length long, where it is.
  void WidenGap(std::size_t Length);
  // Moves the gap past the last entry and lets it go: the entries stand at the vector's start.
  void CloseGap();
  // Merges the entries from vector index Old on (ascending Idx) with those before them, in the
  // vector's own room through a buffer kept for the next merge: no fresh memory once the buffer
  // has the size of the largest batch.
  void MergeTail(std::size_t Old);

  TEntries FItems;   // ascending Idx, the gap left out
  std::size_t FGap = 0;            // the vector index of the gap's first entry
  std::size_t FGapLength = 0;
  TNumbers FNumbers;
  std::vector<TGridItem> FMerging;   // empty between merges
};

template <class TBuild>
void TGridItems::MergeBuilt(std::size_t Count, TBuild Build) {
  if (Count == 0) return;
  CloseGap();
  const std::size_t old = FItems.size();
  FItems.reserve(old + Count);
  // Within the reserved room no entry moves; a batch larger than announced merges all the same.
  Build([this](auto&&... Made) { FItems.emplace_back(std::forward<decltype(Made)>(Made)...); });
  if (old > 0 && FItems.size() > old && FItems[old].GetIdx() < FItems[old - 1].GetIdx()) MergeTail(old);
}

template <class TPred>
TGridItems::TEntries TGridItems::ExtractIf(TPred Pred) {
  CloseGap();
  TEntries taken;
  // Undoing the only filter level takes every entry: the vector changes hands whole.
  const auto count = static_cast<std::size_t>(
      std::count_if(FItems.begin(), FItems.end(), [&](const TGridItem& Item) { return Pred(Item); }));
  if (count == FItems.size()) {
    taken.swap(FItems);
    return taken;
  }
  taken.reserve(count);
  std::size_t w = 0;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (Pred(std::as_const(FItems[i])))
      taken.push_back(std::move(FItems[i]));
    else if (w++ != i)
      FItems[w - 1] = std::move(FItems[i]);
  }
  FItems.resize(w);
  return taken;
}

template <class TPred>
TGridItems::TEntries TGridItems::ExtractIfWithin(Integer From, Integer To, TPred Pred) {
  TEntries taken;
  const auto first = static_cast<std::size_t>(LowerBound(From));
  const auto last = static_cast<std::size_t>(LowerBound(To + 1));
  if (first >= last) return taken;
  // The range stands right before the gap: the entries that stay close up, and the gap takes the
  // room of those that go.
  MoveGap(last);
  std::size_t w = first;
  for (std::size_t i = first; i < last; ++i) {
    if (Pred(std::as_const(FItems[i])))
      taken.push_back(std::move(FItems[i]));
    else if (w++ != i)
      FItems[w - 1] = std::move(FItems[i]);
  }
  FGap = w;
  FGapLength += last - w;
  return taken;
}
