// The string grid's cell store: texts and objects by (column, row), independent of the counts.
//
// Rows live in pages of PageRows row slots, made on the first write into the page. A row is one
// block: a header and then its low columns' cells, made as wide as the grid at the first write. Any
// far column (a write far beyond the low cells) goes to a sorted list, so one write at column 10^9
// costs one cell, and objects to a sorted list of their own; both lists sit in an extra block that
// most rows never have. A row whose cells are all empty is freed, and so is an empty page.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "platform/rtl/PooledBlocks.h"
#include "platform/ui/Grids.h"
#include "platform/ui/GridIndexMove.h"

namespace grids {

namespace {

// The store's blocks (rows, their extras, and texts held apart from their cells) come from the
// pooled blocks on huge pages: a file of a million rows otherwise takes its hundreds of megabytes
// a 4 KB page at a time.
void* AllocateStoreBlock(std::size_t Bytes) { return pooledblocks::Allocate(Bytes); }
void FreeStoreBlock(void* Block, std::size_t Bytes) { pooledblocks::Free(Block, Bytes); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCellText

TCellText::TCellText(TCellText&& Other) noexcept : FLength(Other.FLength) {
  if (FLength <= InlineChars)
    std::memcpy(FInline, Other.FInline, sizeof(Char) * FLength);
  else
    FHeap = Other.FHeap;
  Other.FLength = 0;
}

TCellText& TCellText::operator=(TCellText&& Other) noexcept {
  if (this == &Other) return *this;
  Free();
  FLength = Other.FLength;
  if (FLength <= InlineChars)
    std::memcpy(FInline, Other.FInline, sizeof(Char) * FLength);
  else
    FHeap = Other.FHeap;
  Other.FLength = 0;
  return *this;
}

void TCellText::Free() {
  if (FLength > InlineChars) FreeStoreBlock(FHeap, sizeof(Char) * FLength);
  FLength = 0;
}

void TCellText::Assign(StringView Text) {
  auto length = static_cast<std::uint32_t>(Text.size());
  if (length <= InlineChars) {
    Free();
    std::memcpy(FInline, Text.data(), sizeof(Char) * length);
    FLength = length;
    return;
  }
  // A text of the same length takes the room of the one before (a replace, an undo).
  if (length == FLength) {
    std::memmove(FHeap, Text.data(), sizeof(Char) * length);
    return;
  }
  auto* heap = static_cast<Char*>(AllocateStoreBlock(sizeof(Char) * length));
  if (!heap) throw std::bad_alloc();
  std::memcpy(heap, Text.data(), sizeof(Char) * length);
  Free();
  FHeap = heap;
  FLength = length;
}

// ---------------------------------------------------------------------------------------------
// Rows and pages

namespace {
constexpr Integer PageBits = TCellStore::PageBits;
constexpr Integer PageRows = TCellStore::PageRows;
// A write this far beyond the dense columns goes to the far list instead of growing them.
constexpr Integer DenseReach = 64;
// The most objects a row's list makes room for at its first: a row holding a single object among
// many columns keeps a small list.
constexpr Integer FirstObjectsRoom = 4;
// What each object takes of its row's extras: the object and its column.
constexpr std::size_t ObjectBytes = sizeof(TObject*) + sizeof(Integer);
}  // namespace

std::size_t TCellStore::TExtras::Bytes(std::uint32_t Room, bool Shared) {
  return sizeof(TExtras) + ObjectBytes * Room + (Shared ? sizeof(std::uint32_t) : 0);
}

TCellStore::TExtras* TCellStore::TExtras::Make(std::uint32_t Room, bool Shared) {
  void* block = AllocateStoreBlock(Bytes(Room, Shared));
  if (!block) throw std::bad_alloc();
  auto* extras = new (block) TExtras();
  extras->Room = Room;
  extras->Shared = Shared;
  if (Shared) extras->Holders() = 1;
  return extras;
}

void TCellStore::TExtras::Free(TExtras* Extras) noexcept {
  if (!Extras) return;
  if (Extras->Shared && --Extras->Holders() != 0) return;
  delete Extras->Far;
  const std::size_t bytes = Bytes(Extras->Room, Extras->Shared);
  Extras->~TExtras();
  FreeStoreBlock(Extras, bytes);
}

TCellStore::TExtras* TCellStore::TExtras::Own(TExtras* Extras) {
  if (!Extras || !Extras->Shared) return Extras;
  TExtras* own = Make(Extras->Room);
  own->Count = Extras->Count;
  std::copy_n(Extras->Objects(), Extras->Count, own->Objects());
  std::copy_n(Extras->Cols(), Extras->Count, own->Cols());
  Free(Extras);
  return own;
}

TCellStore::TExtras* TCellStore::TExtras::Moved(TExtras* Old, std::uint32_t Room) {
  TExtras* moved = Make(Room);
  if (!Old) return moved;
  Old = Own(Old);
  moved->Far = std::exchange(Old->Far, nullptr);
  moved->Count = Old->Count;
  std::copy_n(Old->Objects(), Old->Count, moved->Objects());
  std::copy_n(Old->Cols(), Old->Count, moved->Cols());
  Free(Old);
  return moved;
}

void TCellStore::TExtras::SortByColumn() {
  Integer* cols = Cols();
  TObject** objects = Objects();
  for (std::uint32_t k = 1; k < Count; ++k) {
    const Integer col = cols[k];
    TObject* object = objects[k];
    std::uint32_t at = k;
    for (; at > 0 && cols[at - 1] > col; --at) {
      cols[at] = cols[at - 1];
      objects[at] = objects[at - 1];
    }
    cols[at] = col;
    objects[at] = object;
  }
}

const TCellText* TCellStore::TRow::FindFar(Integer ACol) const {
  if (!Extras->Far) return nullptr;
  const auto& far = *Extras->Far;
  auto it = std::lower_bound(far.begin(), far.end(), ACol, [](const auto& e, Integer c) { return e.first < c; });
  return it != far.end() && it->first == ACol ? &it->second : nullptr;
}

void TCellStore::TRowFree::operator()(TRow* Row) const noexcept {
  if (!Row) return;
  TCellText* cells = Row->Cells();
  for (std::uint32_t c = 0; c < Row->Width; ++c) cells[c].~TCellText();
  TExtras::Free(Row->Extras);
  const std::size_t bytes = sizeof(TRow) + sizeof(TCellText) * Row->Capacity;
  Row->~TRow();
  FreeStoreBlock(Row, bytes);
}

TCellStore::TRowPtr TCellStore::TRow::Make(std::uint32_t Capacity) {
  void* block = AllocateStoreBlock(sizeof(TRow) + sizeof(TCellText) * Capacity);
  if (!block) throw std::bad_alloc();
  TRowPtr row(new (block) TRow());
  row->Capacity = Capacity;
  return row;
}

namespace {

// The room a row needs for a write at column ACol beyond its Width cells, Capacity the room it
// has: a row takes the grid's width at once; beyond it, and when the grid widens a column at a
// time (a file read column by column), it grows by doubling, never by one.
std::uint32_t RoomFor(Integer ACol, std::uint32_t Width, std::uint32_t Capacity, Integer WidthHint) {
  const Integer grown = ACol < WidthHint ? WidthHint : static_cast<Integer>(Width) * 2;
  const auto want = static_cast<std::uint32_t>(std::max<Integer>(ACol + 1, grown));
  return Capacity >= want ? Capacity : std::max(want, Capacity * 2);
}

}  // namespace

TCellText& TCellStore::TRow::Slot(TRow*& Row, Integer ACol, Integer WidthHint) {
  const auto width = static_cast<Integer>(Row->Width);
  if (ACol < width) return Row->Cells()[ACol];
  if (ACol < width + DenseReach) {
    if (const std::uint32_t room = RoomFor(ACol, Row->Width, Row->Capacity, WidthHint); room > Row->Capacity) {
      // The row moves to a larger block: its cells move over (a move copies a text's pointer, never
      // the text) and the slot takes the new block.
      TRowPtr grown = Make(room);
      TRow& to = *grown;
      TCellText* cells = Row->Cells();
      for (std::uint32_t c = 0; c < Row->Width; ++c) new (&to.Cells()[c]) TCellText(std::move(cells[c]));
      to.Width = Row->Width;
      to.Extras = std::exchange(Row->Extras, nullptr);
      to.Texts = Row->Texts;
      to.Level = Row->Level;
      to.Tag = Row->Tag;
      TRowFree()(std::exchange(Row, grown.release()));
    }
    TCellText* cells = Row->Cells();
    for (auto c = Row->Width; c <= static_cast<std::uint32_t>(ACol); ++c) new (&cells[c]) TCellText();
    Row->Width = static_cast<std::uint32_t>(ACol + 1);
    // Far cells now within the low cells move over.
    if (TExtras* extras = Row->Extras; extras && extras->Far) {
      auto& far = *extras->Far;
      auto end = far.begin();
      while (end != far.end() && end->first < ACol + 1) {
        cells[end->first] = std::move(end->second);
        ++end;
      }
      far.erase(far.begin(), end);
      Row->DropEmptyExtras();
    }
    return cells[ACol];
  }
  if (!Row->Extras) Row->Extras = TExtras::Make(0);
  Row->Extras = TExtras::Own(Row->Extras);
  if (!Row->Extras->Far) Row->Extras->Far = new TExtras::TFarCells();
  auto& far = *Row->Extras->Far;
  auto it = std::lower_bound(far.begin(), far.end(), ACol, [](const auto& e, Integer c) { return e.first < c; });
  if (it == far.end() || it->first != ACol) it = far.emplace(it, ACol, TCellText());
  return it->second;
}

TObject* TCellStore::TRow::FindObject(Integer ACol) const {
  if (!Extras || Extras->Count == 0) return nullptr;
  const Integer* cols = Extras->Cols();
  const std::uint32_t count = Extras->Count;
  // A row whose columns from 0 on all hold objects has column ACol at place ACol: no search.
  if (static_cast<std::uint32_t>(ACol) < count && cols[ACol] == ACol) return Extras->Objects()[ACol];
  const Integer* at = std::lower_bound(cols, cols + count, ACol);
  return at != cols + count && *at == ACol ? Extras->Objects()[at - cols] : nullptr;
}

void TCellStore::TRow::DropEmptyFar(Integer ACol) {
  if (!Extras) return;
  if (TExtras::TFarCells* far = Extras->Far) {
    auto it = std::lower_bound(far->begin(), far->end(), ACol, [](const auto& e, Integer c) { return e.first < c; });
    if (it != far->end() && it->first == ACol && it->second.Empty()) far->erase(it);
    if (far->empty()) delete std::exchange(Extras->Far, nullptr);
  }
  DropEmptyExtras();
}

void TCellStore::TRow::DropEmptyExtras() {
  if (Extras && Extras->Empty()) TExtras::Free(std::exchange(Extras, nullptr));
}

TCellStore::TCellStore() = default;

namespace {

// Rows freed together: their blocks go back to the pool from the highest address down. Its lists
// give the last block freed out first, so the rows made next (a grid built anew after a sorted one
// was freed, a file opened into a grid cleared after a sort) come in rising addresses as freshly
// made ones do, rather than in the order a sort left them in, which scatters every pass over the
// rows across the memory. A row that finds no room in the list goes at once.
template <class TRow, class TFree>
class TRowsFreedTogether {
public:
  // Rows, and room for More to come.
  TRowsFreedTogether(std::vector<TRow*>&& Rows, std::size_t More) noexcept : FRows(std::exchange(Rows, {})) {
    try {
      FRows.reserve(FRows.size() + More);
    } catch (const std::bad_alloc&) {
    }
  }
  ~TRowsFreedTogether() {
    // Rows never moved stand in rising addresses already.
    if (!std::is_sorted(FRows.begin(), FRows.end(), std::less<>())) std::sort(FRows.begin(), FRows.end(), std::less<>());
    for (auto row = FRows.rbegin(); row != FRows.rend(); ++row) TFree()(*row);
  }
  TRowsFreedTogether(const TRowsFreedTogether&) = delete;
  TRowsFreedTogether& operator=(const TRowsFreedTogether&) = delete;
  void Add(TRow* Row) noexcept {
    if (!Row) return;
    try {
      FRows.push_back(Row);
    } catch (const std::bad_alloc&) {
      TFree()(Row);
    }
  }

private:
  std::vector<TRow*> FRows;
};

}  // namespace

TCellStore::~TCellStore() {
  TRowsFreedTogether<TRow, TRowFree> freed(std::move(FHeld), static_cast<std::size_t>(FFilledRows));
  for (const std::unique_ptr<TPage>& page : FPages) {
    if (!page) continue;
    for (TRow*& row : page->Slots) freed.Add(std::exchange(row, nullptr));
  }
}

TCellStore::THeldRows::~THeldRows() {
  if (--FStore.FHolding > 0) return;
  const TRowsFreedTogether<TRow, TRowFree> freed(std::move(FStore.FHeld), 0);
}

TCellStore::TRow*& TCellStore::RowForWrite(Integer ARow, std::uint32_t Capacity) {
  auto page = static_cast<std::size_t>(ARow >> PageBits);
  if (page >= FPages.size()) FPages.resize(page + 1);
  if (!FPages[page]) FPages[page] = std::make_unique<TPage>();
  TPage& p = *FPages[page];
  TRow*& row = p.At(ARow & (PageRows - 1));
  if (!row) {
    row = TRow::Make(Capacity).release();
    ++p.Used;
    ++FFilledRows;
  }
  return row;
}

void TCellStore::DropTrailingPages() {
  while (!FPages.empty() && !FPages.back()) FPages.pop_back();
}

void TCellStore::ReleaseIfEmpty(Integer ARow, const TRow& Row) {
  if (!Row.Empty()) return;
  auto page = static_cast<std::size_t>(ARow >> PageBits);
  TPage& p = *FPages[page];
  TRow* row = std::exchange(p.At(ARow & (PageRows - 1)), nullptr);
  if (FHolding > 0) {
    try {
      FHeld.push_back(row);
      row = nullptr;
    } catch (const std::bad_alloc&) {
    }
  }
  TRowFree()(row);
  --FFilledRows;
  if (--p.Used == 0) FPages[page].reset();
  DropTrailingPages();
}

void TCellStore::TColumnCursor::ReadAheadCell(Integer ARow, Integer Near) const {
  if (FCol < 0 || ARow < 0) return;
  const TPage* page = FStore->FindPage(ARow >> PageBits);
  const TRow* row = page ? page->At(ARow & (PageRows - 1)) : nullptr;
  if (!row) return;
  if (Near >= 2) {
    Prefetch(row);
    Prefetch(TRow::CellAddress(row, 1));   // the first cells, past the header's line
    return;
  }
  const TCellText* cell = row->Find(FCol);
  if (!cell) return;
  if (Near == 1)
    Prefetch(cell);
  else if (!cell->Empty())
    Prefetch(cell->View().data());
}

TObject* TCellStore::Object(Integer ACol, Integer ARow) const {
  if (ACol < 0) return nullptr;
  const TRow* row = FindRow(ARow);
  return row ? row->FindObject(ACol) : nullptr;
}

bool TCellStore::ShareObjects(Integer From, Integer To, Integer Columns) {
  if (From < 0 || To < 0) throw EInvalidGridOperation(u"Grid index out of range");
  // Extras holding objects below Columns alone, and no far cells.
  const auto plain = [Columns](const TExtras* Extras) {
    return !Extras || (!Extras->Far && (Extras->Count == 0 || Extras->Cols()[Extras->Count - 1] < Columns));
  };
  TRow* from = FindRow(From);
  if (From == To || !from || !from->HasObjects() || !plain(from->Extras)) return false;
  if (const TRow* to = FindRow(To); to && !plain(to->Extras)) return false;
  if (!from->Extras->Shared) {
    TExtras* shared = TExtras::Make(from->Extras->Count, true);
    shared->Count = from->Extras->Count;
    std::copy_n(from->Extras->Objects(), shared->Count, shared->Objects());
    std::copy_n(from->Extras->Cols(), shared->Count, shared->Cols());
    TExtras::Free(std::exchange(from->Extras, shared));
  }
  TRow* to = RowForWrite(To, 0);
  ++from->Extras->Holders();
  TExtras::Free(std::exchange(to->Extras, from->Extras));
  return true;
}

std::vector<std::pair<Integer, Integer>> TCellStore::ObjectCells() const {
  std::vector<std::pair<Integer, Integer>> cells;
  for (std::size_t page = 0; page < FPages.size(); ++page) {
    if (!FPages[page]) continue;
    for (Integer i = 0; i < PageRows; ++i)
      if (const TRow* row = FPages[page]->At(i); row && row->Extras)
        for (std::uint32_t k = 0; k < row->Extras->Count; ++k)
          cells.emplace_back(row->Extras->Cols()[k], static_cast<Integer>(page << PageBits) + i);
  }
  return cells;
}

void TCellStore::SetText(Integer ACol, Integer ARow, StringView Value) {
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (Value.empty()) {
    TRow* row = FindRow(ARow);
    if (!row) return;
    const TCellText* cell = row->Find(ACol);
    if (!cell || cell->Empty()) return;
    const_cast<TCellText*>(cell)->Assign(Value);
    --row->Texts;
    row->DropEmptyFar(ACol);
    ReleaseIfEmpty(ARow, *row);
    return;
  }
  // A new row's block takes the room its first write asks for at once.
  TRow*& row = RowForWrite(ARow, ACol < DenseReach ? RoomFor(ACol, 0, 0, FWidthHint) : 0);
  TCellText& cell = TRow::Slot(row, ACol, FWidthHint);
  if (cell.Empty()) ++row->Texts;
  cell.Assign(Value);
}

void TCellStore::SetRowLevel(Integer ARow, Integer Value) {
  if (ARow < 0) throw EInvalidGridOperation(u"Grid index out of range");
  TRow* row = Value ? RowForWrite(ARow, 0) : FindRow(ARow);
  if (!row) return;
  row->Level = Value;
  ReleaseIfEmpty(ARow, *row);
}

void TCellStore::SetRowTag(Integer ARow, TRowTag Value) {
  if (ARow < 0) throw EInvalidGridOperation(u"Grid index out of range");
  TRow* row = Value != TRowTag{} ? RowForWrite(ARow, 0) : FindRow(ARow);
  if (!row) return;
  row->Tag = Value;
  ReleaseIfEmpty(ARow, *row);
}

void TCellStore::SetObject(Integer ACol, Integer ARow, TObject* Value) {
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(u"Grid index out of range");
  TRow* row = Value ? RowForWrite(ARow, 0) : FindRow(ARow);
  if (!row) return;
  if (!row->Extras && !Value) return;   // no object there to take out
  TExtras* extras = row->Extras;
  if (extras && extras->Shared) {
    // A row of shared objects changing one of them takes a list of its own.
    if (TObject* held = row->FindObject(ACol); held == Value) return;
    row->Extras = extras = TExtras::Own(extras);
  }
  const std::uint32_t count = extras ? extras->Count : 0;
  const Integer* cols = extras ? extras->Cols() : nullptr;
  const auto at = static_cast<std::uint32_t>(std::lower_bound(cols, cols + count, ACol) - cols);
  const bool found = at < count && cols[at] == ACol;
  if (Value) {
    if (found) {
      extras->Objects()[at] = Value;
      return;
    }
    // A row's first object makes room for the objects of its other low columns: the cells of a
    // row given a look each (a group's header or summary row) fill one block, not one grown three
    // times.
    if (!extras || count == extras->Room) {
      const auto first = static_cast<std::uint32_t>(std::clamp<Integer>(FWidthHint, 1, FirstObjectsRoom));
      row->Extras = extras = TExtras::Moved(extras, count == 0 ? first : count * 2);
    }
    TObject** objects = extras->Objects();
    Integer* into = extras->Cols();
    std::copy_backward(objects + at, objects + count, objects + count + 1);
    std::copy_backward(into + at, into + count, into + count + 1);
    objects[at] = Value;
    into[at] = ACol;
    ++extras->Count;
    return;
  }
  if (found) {
    TObject** objects = extras->Objects();
    Integer* from = extras->Cols();
    std::copy(objects + at + 1, objects + count, objects + at);
    std::copy(from + at + 1, from + count, from + at);
    --extras->Count;
  }
  row->DropEmptyExtras();
  ReleaseIfEmpty(ARow, *row);
}

}  // namespace grids

// ---------------------------------------------------------------------------------------------
// Moving rows and columns

namespace grids {

TCellStore::TRowPtr TCellStore::TakeRow(Integer ARow) {
  auto page = static_cast<std::size_t>(ARow >> PageBits);
  if (page >= FPages.size() || !FPages[page]) return nullptr;
  TPage& p = *FPages[page];
  TRowPtr row(std::exchange(p.At(ARow & (PageRows - 1)), nullptr));
  if (row && --p.Used == 0) FPages[page].reset();
  return row;
}

void TCellStore::PutRow(Integer ARow, TRowPtr Row) {
  if (!Row) return;
  auto page = static_cast<std::size_t>(ARow >> PageBits);
  if (page >= FPages.size()) FPages.resize(page + 1);
  if (!FPages[page]) FPages[page] = std::make_unique<TPage>();
  FPages[page]->At(ARow & (PageRows - 1)) = Row.release();
  ++FPages[page]->Used;
}

void TCellStore::MoveRow(Integer From, Integer To) {
  if (From < 0 || To < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (From == To) return;
  // The rows between slide over by one in page-sized blocks.
  if (From < To)
    RotateRows(From, From + 1, To + 1);
  else
    RotateRows(To, From, From + 1);
}

namespace {

// The page holding the row; with Make a missing one is made. (Pages: the store's page list.)
template <class TPages>
auto* PageOf(TPages& Pages, Integer ARow, bool Make) {
  auto page = static_cast<std::size_t>(ARow >> PageBits);
  if (page >= Pages.size()) {
    if (!Make) return static_cast<decltype(Pages[0].get())>(nullptr);
    Pages.resize(page + 1);
  }
  if (!Pages[page] && Make) Pages[page] = std::make_unique<typename TPages::value_type::element_type>();
  return Pages[page].get();
}

// Count row pointers copied from the slots at From to those at To, within one page each; a row
// landing on another page is counted out of its page and into the other. The slots copied from
// keep what they held, or (a whole page turned) what the page had at its other end: either way
// rows already copied elsewhere, or empty slots; SlideRows writes over or empties them.
template <class TPages>
void CopySlots(TPages& Pages, Integer From, Integer To, Integer Count) {
  auto* source = PageOf(Pages, From, false);
  const Integer from = From & (PageRows - 1), to = To & (PageRows - 1);
  if ((From >> PageBits) == (To >> PageBits)) {
    if (!source) return;
    if (std::min(from, to) == 0 && Count == PageRows - std::abs(To - From)) {
      source->Turn(To - From);   // the rows run from one end of the page to the other
    } else if (To < From) {
      for (Integer k = 0; k < Count; ++k) source->At(to + k) = source->At(from + k);
    } else {
      for (Integer k = Count - 1; k >= 0; --k) source->At(to + k) = source->At(from + k);
    }
    return;
  }
  Integer moved = 0;
  if (source)
    for (Integer k = 0; k < Count; ++k) moved += source->At(from + k) != nullptr;
  auto* target = PageOf(Pages, To, moved > 0);
  if (!target) return;   // nothing to write over, nothing written
  for (Integer k = 0; k < Count; ++k) target->At(to + k) = source ? source->At(from + k) : nullptr;
  target->Used += moved;
  if (source) source->Used -= moved;
}

// Rows From .. To-1 move by Shift slots (either way) onto slots that are empty outside the run:
// page-sized pieces in the order memmove would take (a whole page turned, not copied); the slots
// left behind are emptied and a page left without rows goes.
template <class TPages>
void SlideRows(TPages& Pages, Integer From, Integer To, Integer Shift) {
  if (From >= To || Shift == 0) return;
  for (Integer done = 0; done < To - From;) {
    const Integer left = To - From - done;
    if (Shift < 0) {
      const Integer s = From + done, d = s + Shift;
      const Integer n = std::min({left, PageRows - (s & (PageRows - 1)), PageRows - (d & (PageRows - 1))});
      CopySlots(Pages, s, d, n);
      done += n;
    } else {
      const Integer end = To - done;
      const Integer n = std::min({left, ((end - 1) & (PageRows - 1)) + 1, ((end + Shift - 1) & (PageRows - 1)) + 1});
      CopySlots(Pages, end - n, end - n + Shift, n);
      done += n;
    }
  }
  const Integer leftFrom = Shift < 0 ? std::max(From, To + Shift) : From;
  const Integer leftTo = Shift < 0 ? To : std::min(To, From + Shift);
  for (Integer r = leftFrom; r < leftTo; r = (r | (PageRows - 1)) + 1)
    if (auto* p = PageOf(Pages, r, false)) {
      const Integer at = r & (PageRows - 1), n = std::min(leftTo - r, PageRows - at);
      for (Integer k = at; k < at + n; ++k) p->At(k) = nullptr;
    }
  const auto first = static_cast<std::size_t>(std::min(From, From + Shift) >> PageBits);
  const auto last = static_cast<std::size_t>((std::max(To, To + Shift) - 1) >> PageBits);
  for (std::size_t page = first; page <= last && page < Pages.size(); ++page)
    if (Pages[page] && Pages[page]->Used == 0) Pages[page].reset();
}

}  // namespace

void TCellStore::RotateRows(Integer First, Integer Middle, Integer Last) {
  if (First < 0 || Middle < First || Last < Middle) throw EInvalidGridOperation(u"Grid index out of range");
  if (First == Middle || Middle == Last) return;
  // The shorter part waits aside while the longer one slides over by its length.
  const Integer front = Middle - First, back = Last - Middle;
  const bool frontAside = front <= back;
  const Integer asideFrom = frontAside ? First : Middle, asideCount = frontAside ? front : back;
  std::vector<TRowPtr> aside;
  aside.reserve(static_cast<std::size_t>(asideCount));
  for (Integer i = 0; i < asideCount; ++i) aside.push_back(TakeRow(asideFrom + i));
  if (frontAside)
    SlideRows(FPages, Middle, Last, -front);
  else
    SlideRows(FPages, First, Middle, back);
  const Integer putFrom = frontAside ? Last - front : First;
  for (Integer i = 0; i < asideCount; ++i) PutRow(putFrom + i, std::move(aside[static_cast<std::size_t>(i)]));
  DropTrailingPages();
}

void TCellStore::ExchangeRows(Integer A, Integer B) {
  if (A < 0 || B < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (A == B) return;
  const auto pageA = static_cast<std::size_t>(A >> PageBits), pageB = static_cast<std::size_t>(B >> PageBits);
  if (pageA < FPages.size() && pageB < FPages.size() && FPages[pageA] && FPages[pageB]) {
    TRow*& a = FPages[pageA]->At(A & (PageRows - 1));
    TRow*& b = FPages[pageB]->At(B & (PageRows - 1));
    // Two filled rows change places and no page changes its count (the sorts' common case).
    if (a && b) {
      std::swap(a, b);
      return;
    }
  }
  TRowPtr a = TakeRow(A);
  PutRow(A, TakeRow(B));
  PutRow(B, std::move(a));
  DropTrailingPages();
}

void TCellStore::ResetRows(Integer First, Integer Count) {
  if (First < 0) throw EInvalidGridOperation(u"Grid index out of range");
  TRowsFreedTogether<TRow, TRowFree> freed({}, static_cast<std::size_t>(std::clamp<Integer>(Count, 0, FFilledRows)));
  for (Integer r = First; r < First + Count; ++r) {
    // Whole empty pages are passed over at once.
    auto page = static_cast<std::size_t>(r >> PageBits);
    if (page >= FPages.size()) break;
    if (!FPages[page]) {
      r |= PageRows - 1;
      continue;
    }
    if (TRowPtr row = TakeRow(r)) {
      --FFilledRows;
      freed.Add(row.release());
    }
  }
  DropTrailingPages();
}

StringView TCellStore::TDetachedRow::Text(Integer ACol) const {
  const TCellText* cell = FRow && ACol >= 0 ? FRow->Find(ACol) : nullptr;
  return cell ? cell->View() : StringView();
}

TObject* TCellStore::TDetachedRow::Object(Integer ACol) const { return FRow ? FRow->FindObject(ACol) : nullptr; }

Integer TCellStore::TDetachedRow::Level() const { return FRow ? FRow->Level : 0; }

TCellStore::TRowTag TCellStore::TDetachedRow::Tag() const { return FRow ? FRow->Tag : TRowTag{}; }

void TCellStore::TDetachedRow::DropCells() {
  const Integer level = Level();
  const TRowTag tag = Tag();
  FRow.reset();
  if (level == 0 && tag == TRowTag{}) return;
  FRow = TRow::Make(0);
  FRow->Level = level;
  FRow->Tag = tag;
}

TCellStore::TDetachedRow TCellStore::DetachRow(Integer ARow) {
  if (ARow < 0) throw EInvalidGridOperation(u"Grid index out of range");
  TDetachedRow detached;
  detached.FRow = TakeRow(ARow);
  if (detached.FRow) --FFilledRows;
  DropTrailingPages();
  return detached;
}

bool TCellStore::AttachRow(Integer ARow, TDetachedRow& Row) {
  if (ARow < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (FindRow(ARow)) return false;
  if (Row.FRow) {
    PutRow(ARow, std::move(Row.FRow));
    ++FFilledRows;
  }
  return true;
}

namespace {

// The slots a pass over the rows walks through one way: a page is looked up again only when the
// pass enters another one, and with Make a missing page is made. Nothing frees a page during the
// pass (DropEmptyPages does afterwards), so a page stays valid while the pass holds it.
template <class TPages>
class TSlotCursor {
public:
  TSlotCursor(TPages& Pages, bool Make) : FPages(Pages), FMake(Make) {}
  // The page of the row; nullptr when it is missing (and not made).
  auto* Page(Integer ARow) {
    if ((ARow >> PageBits) != FIndex || (!FPage && FMake)) {
      FIndex = ARow >> PageBits;
      FPage = PageOf(FPages, ARow, FMake);
    }
    return FPage;
  }

private:
  TPages& FPages;
  bool FMake;
  Integer FIndex = -1;
  decltype(PageOf(std::declval<TPages&>(), 0, false)) FPage = nullptr;
};

// The pages of rows From .. To-1 that hold no row go.
template <class TPages>
void DropEmptyPages(TPages& Pages, Integer From, Integer To) {
  const auto first = static_cast<std::size_t>(std::max<Integer>(From, 0) >> PageBits);
  const auto last = static_cast<std::size_t>((To - 1) >> PageBits);
  for (std::size_t page = first; page <= last && page < Pages.size(); ++page)
    if (Pages[page] && Pages[page]->Used == 0) Pages[page].reset();
}

}  // namespace

std::vector<TCellStore::TDetachedRow> TCellStore::ExtractRows(const std::vector<Integer>& Rows, Integer Count) {
  std::vector<TDetachedRow> taken(Rows.size());
  ExtractRows(Rows, Count, [&](std::size_t K, TDetachedRow&& Row) { taken[K] = std::move(Row); });
  return taken;
}

void TCellStore::ExtractRows(std::span<const Integer> Rows, Integer Count,
                             TBorrowedFn<void(std::size_t, TDetachedRow&&)> Take) {
  for (std::size_t k = 0; k < Rows.size(); ++k)
    if (Rows[k] < 0 || Rows[k] >= Count || (k > 0 && Rows[k] <= Rows[k - 1]))
      throw EInvalidGridOperation(u"Grid index out of range");
  if (Rows.empty()) return;
  std::size_t p = 0;
  const auto listed = [&](Integer ARow) {
    if (p == Rows.size() || Rows[p] != ARow) return false;
    ++p;
    return true;
  };
  ExtractFrom(Rows.front(), Count, listed, Take);
}

void TCellStore::ExtractMarkedRows(std::span<const std::uint64_t> Marks, Integer Count,
                                   TBorrowedFn<void(std::size_t, TDetachedRow&&)> Take) {
  const auto marked = [&](Integer ARow) {
    return (Marks[static_cast<std::size_t>(ARow) >> 6] >> (static_cast<std::size_t>(ARow) & 63) & 1) != 0;
  };
  Integer first = -1;
  for (std::size_t k = 0; k < Marks.size(); ++k) {
    if (Marks[k] == 0) continue;
    const Integer last = static_cast<Integer>(k * 64) + 63 - std::countl_zero(Marks[k]);
    if (Count < 0 || last >= Count) throw EInvalidGridOperation(u"Grid index out of range");
    if (first < 0) first = static_cast<Integer>(k * 64) + std::countr_zero(Marks[k]);
  }
  if (first >= 0) ExtractFrom(first, Count, marked, Take);
}

template <class TLeaves>
void TCellStore::ExtractFrom(Integer First, Integer Count, TLeaves Leaves,
                             TBorrowedFn<void(std::size_t, TDetachedRow&&)> Take) {
  TSlotCursor from(FPages, false), to(FPages, true);
  Integer w = First;
  std::size_t k = 0;
  for (Integer i = First; i < Count; ++i) {
    TPage* source = from.Page(i);
    TRow* row = source ? std::exchange(source->At(i & (PageRows - 1)), nullptr) : nullptr;
    if (row) --source->Used;
    if (Leaves(i)) {
      TDetachedRow leaving;
      leaving.FRow.reset(row);
      if (row) --FFilledRows;
      Take(k++, std::move(leaving));
      continue;
    }
    if (row) {
      TPage* target = to.Page(w);
      target->At(w & (PageRows - 1)) = row;
      ++target->Used;
    }
    ++w;
  }
  DropEmptyPages(FPages, First, Count);
  DropTrailingPages();
}

void TCellStore::MergeRows(Integer Count, const std::vector<Integer>& Targets, std::vector<TDetachedRow>& Rows) {
  if (Targets.size() != Rows.size()) throw EInvalidGridOperation(u"Grid index out of range");
  MergeRows(Count, Targets, [&](std::size_t K) { return std::move(Rows[K]); });
}

void TCellStore::MergeRows(Integer Count, std::span<const Integer> Targets, TBorrowedFn<TDetachedRow(std::size_t)> Give) {
  const auto m = static_cast<Integer>(Targets.size());
  bool valid = Count >= 0;
  for (std::size_t k = 0; valid && k < Targets.size(); ++k)
    valid = Targets[k] >= 0 && Targets[k] < Count + m && (k == 0 || Targets[k] > Targets[k - 1]);
  TSlotCursor check(FPages, false);
  for (Integer r = Count; valid && r < Count + m; ++r) {
    const TPage* page = check.Page(r);
    valid = !page || !page->At(r & (PageRows - 1));
  }
  if (!valid) throw EInvalidGridOperation(u"Grid index out of range");
  if (m == 0) return;
  TSlotCursor to(FPages, true);
  // A row (or none) into the empty slot Slot.
  const auto place = [&](TRow* Row, Integer Slot) {
    if (!Row) return;
    TPage* target = to.Page(Slot);
    target->At(Slot & (PageRows - 1)) = Row;
    ++target->Used;
  };
  const auto give = [&](std::size_t K, Integer Slot) {
    TRow* row = Give(K).FRow.release();
    if (row) ++FFilledRows;
    place(row, Slot);
  };
  // The incoming rows in one block (a node expanded, a range shown again): the rows from there on
  // slide over it in page-sized pieces.
  if (const Integer first = Targets.front(); Targets.back() - first == m - 1) {
    SlideRows(FPages, first, Count, m);
    for (Integer q = m - 1; q >= 0; --q) give(static_cast<std::size_t>(q), first + q);
    DropTrailingPages();
    return;
  }
  // From the bottom: each slot takes the incoming row aimed at it, or else the lowest row not yet
  // moved, which lies above it.
  TSlotCursor from(FPages, false);
  Integer s = Count - 1;
  for (Integer t = Count + m - 1, q = m - 1; q >= 0; --t) {
    if (Targets[static_cast<std::size_t>(q)] == t) {
      give(static_cast<std::size_t>(q--), t);
      continue;
    }
    TPage* source = from.Page(s);
    TRow* row = source ? std::exchange(source->At(s & (PageRows - 1)), nullptr) : nullptr;
    if (row) --source->Used;
    --s;
    place(row, t);
  }
  DropEmptyPages(FPages, s + 1, Count + m);
  DropTrailingPages();
}

void TCellStore::MoveColumn(Integer From, Integer To) {
  if (From < 0 || To < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (From == To) return;
  Integer lo = std::min(From, To), hi = std::max(From, To);
  std::vector<std::pair<Integer, TCellText>> texts;  // one row's at a time
  for (std::size_t page = 0; page < FPages.size(); ++page) {
    if (!FPages[page]) continue;
    for (Integer i = 0; i < PageRows; ++i) {
      TRow*& row = FPages[page]->At(i);
      if (!row) continue;
      // Texts: the cells in lo .. hi taken out and written back at their new columns.
      texts.clear();
      for (Integer c = lo; c <= hi; ++c) {
        const TCellText* cell = row->Find(c);
        if (cell && !cell->Empty()) texts.emplace_back(IndexAfterMove(c, From, To), std::move(*const_cast<TCellText*>(cell)));
      }
      for (Integer c = lo; c <= hi; ++c) row->DropEmptyFar(c);
      for (auto& [c, text] : texts) TRow::Slot(row, c, FWidthHint) = std::move(text);
      if (!row->HasObjects()) continue;
      // Objects keep their order by column (a row holding shared ones takes its own when any moves).
      const Integer* cols = row->Extras->Cols();
      if (row->Extras->Shared && std::none_of(cols, cols + row->Extras->Count, [&](Integer c) { return c >= lo && c <= hi; }))
        continue;
      row->Extras = TExtras::Own(row->Extras);
      TExtras& extras = *row->Extras;
      bool moved = false;
      for (std::uint32_t k = 0; k < extras.Count; ++k)
        if (Integer& c = extras.Cols()[k]; c >= lo && c <= hi) {
          c = IndexAfterMove(c, From, To);
          moved = true;
        }
      if (moved) extras.SortByColumn();
    }
  }
}

}  // namespace grids
