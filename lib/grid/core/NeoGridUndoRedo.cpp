#include "lib/grid/core/NeoGridUndoRedo.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "lib/grid/core/NeoBaseGrid.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoGridRowStepsInternal.h"
#include "platform/rtl/HugePages.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"

namespace {

// Room for a long list of changes (a replace over a million cells records as many) on huge pages:
// faulting in fresh room a 4 KB page at a time took longer than the rest of recording the
// changes. A short list keeps to the heap.
constexpr std::size_t HugePage = hugepages::PageBytes;

// A block of memory: HugePage bytes on huge pages (where the system has room for them) or Bytes
// from the heap.
class TRoom {
public:
  TRoom() = default;
  explicit TRoom(std::size_t Bytes) : FBytes(Bytes) {
    if (Bytes == HugePage) FData = hugepages::Map(Bytes);
    FMapped = FData != nullptr;
    if (!FData) FData = ::operator new(Bytes);
  }
  TRoom(TRoom&& Other) noexcept
      : FData(std::exchange(Other.FData, nullptr)), FBytes(Other.FBytes), FMapped(Other.FMapped) {}
  TRoom& operator=(TRoom&& Other) noexcept {
    if (this != &Other) {
      Free();
      FData = std::exchange(Other.FData, nullptr);
      FBytes = Other.FBytes;
      FMapped = Other.FMapped;
    }
    return *this;
  }
  TRoom(const TRoom&) = delete;
  TRoom& operator=(const TRoom&) = delete;
  ~TRoom() { Free(); }

  template <class T> T* As() const { return static_cast<T*>(FData); }

private:
  void Free() noexcept {
    if (!FData) return;
    if (FMapped) hugepages::Unmap(FData, FBytes);
    else ::operator delete(FData);
    FData = nullptr;
  }

  void* FData = nullptr;
  std::size_t FBytes = 0;
  bool FMapped = false;
};

}  // namespace

// The items before anyone asks for them as items: a record per item, appended at the end and
// dropped from the front without moving the others, and the texts in blocks of characters, each
// freed once no record names it. A record's new text follows its old one in the same block.
struct TNeoGridUndoRedo::TRecords {
  struct TRecord {
    // The block and the place in it of the old text; a record without texts names the block the
    // next text goes to, so that the blocks named only grow along the records.
    std::uint32_t Block, Offset;
    // A cell's text holds at most 2^32 - 1 units (the grid's cell store counts them so).
    std::uint32_t OrigLength, ValueLength;
    Integer Col, Row;
    // The count of a step of rows, of a step of columns (see the header); 0 otherwise.
    Integer Rows, Cols;
    bool SequenceStart, SequenceStop;
  };
  // The first block of texts; the next ones a huge page each (or as long as the texts they take).
  static constexpr std::size_t BlockUnits = std::size_t{1} << 15, HugeBlockUnits = HugePage / sizeof(Char);

  // The records in chunks of a huge page, appended at the back and dropped from the front. The
  // first chunk starts small and grows to that size (the records moved along) while it is the
  // only one.
  class TRecordList {
  public:
    std::size_t Count() const { return Size; }
    bool Empty() const { return Size == 0; }
    const TRecord& operator[](std::size_t I) const {
      const std::size_t at = First + I;
      return Chunks[at / ChunkRecords].As<TRecord>()[at % ChunkRecords];
    }
    const TRecord& Front() const { return (*this)[0]; }
    void Add(const TRecord& R) {
      const std::size_t at = First + Size;
      if (Chunks.empty() || (Chunks.size() == 1 && at == Capacity && Capacity < ChunkRecords)) {
        Grow();
      } else if (at / ChunkRecords == Chunks.size()) {
        Chunks.emplace_back(HugePage);
      }
      Chunks[at / ChunkRecords].As<TRecord>()[at % ChunkRecords] = R;
      ++Size;
    }
    // The records from N on dropped.
    void DropFrom(std::size_t N) { Size = std::min(Size, N); }
    void DropFirst() {
      --Size;
      if (++First == ChunkRecords) {
        Chunks.pop_front();
        First = 0;
      }
    }
    void Clear() {
      Chunks.clear();
      First = Size = Capacity = 0;
    }
    template <class F> void ForEach(F Each) const {
      for (std::size_t i = 0; i < Size; ++i) Each((*this)[i]);
    }
    template <class F> void ForEachMutable(F Each) {
      for (std::size_t i = 0; i < Size; ++i) Each(const_cast<TRecord&>((*this)[i]));
    }

  private:
    static constexpr std::size_t ChunkRecords = HugePage / sizeof(TRecord), FirstRecords = 1024;
    // The only chunk, grown to room for twice as many records (a whole chunk at most).
    void Grow() {
      const std::size_t capacity = Chunks.empty() ? FirstRecords : std::min(2 * Capacity, ChunkRecords);
      TRoom room(capacity == ChunkRecords ? HugePage : capacity * sizeof(TRecord));
      if (!Chunks.empty()) std::copy_n(Chunks.front().As<TRecord>(), First + Size, room.As<TRecord>());
      Chunks.clear();
      Chunks.push_back(std::move(room));
      Capacity = capacity;
    }

    std::deque<TRoom> Chunks;
    // The place of the first record in the first chunk; the room of the first chunk while it is
    // the only one.
    std::size_t First = 0, Size = 0, Capacity = 0;
  };

  TRecordList Items;
  // Blocks.front() is block FirstBlock; texts go into Blocks.back() from Used on.
  std::deque<TRoom> Blocks;
  std::uint32_t FirstBlock = 0;
  std::size_t Used = 0, Size = 0;
  // Items ever appended: the collection numbers its items by it.
  Integer Appended = 0;

  void Append(Integer ACol, Integer ARow, StringView OldValue, StringView NewValue, bool Start, bool Stop,
              Integer Rows, Integer Cols) {
    const std::size_t units = OldValue.size() + NewValue.size();
    if (units > Size - Used) {
      Size = std::max(Blocks.empty() ? BlockUnits : HugeBlockUnits, units);
      Blocks.emplace_back(Size * sizeof(Char));
      Used = 0;
    }
    if (units > 0) {
      Char* at = Blocks.back().As<Char>() + Used;
      std::copy(OldValue.begin(), OldValue.end(), at);
      std::copy(NewValue.begin(), NewValue.end(), at + OldValue.size());
    }
    // Before the first block the record names the block the first text will go to.
    const std::size_t last = std::max<std::size_t>(Blocks.size(), 1) - 1;
    Items.Add(TRecord{.Block = FirstBlock + static_cast<std::uint32_t>(last),
                      .Offset = static_cast<std::uint32_t>(Used),
                      .OrigLength = static_cast<std::uint32_t>(OldValue.size()),
                      .ValueLength = static_cast<std::uint32_t>(NewValue.size()),
                      .Col = ACol,
                      .Row = ARow,
                      .Rows = Rows,
                      .Cols = Cols,
                      .SequenceStart = Start,
                      .SequenceStop = Stop});
    Used += units;
    ++Appended;
  }

  void DropFirst() {
    Items.DropFirst();
    if (Items.Empty()) return Clear();
    while (FirstBlock < Items.Front().Block) {
      Blocks.pop_front();
      ++FirstBlock;
    }
  }

  void Clear() {
    Items.Clear();
    Blocks.clear();
    FirstBlock = 0;
    Used = Size = 0;
  }

  // A record's texts; a record without texts may name a block not made yet.
  StringView Text(const TRecord& R, std::size_t From, std::uint32_t Length) const {
    return Length == 0 ? StringView() : StringView(Blocks[R.Block - FirstBlock].As<Char>() + R.Offset + From, Length);
  }
  StringView Orig(const TRecord& R) const { return Text(R, 0, R.OrigLength); }
  StringView Value(const TRecord& R) const { return Text(R, R.OrigLength, R.ValueLength); }
};

struct TNeoGridUndoRedo::TEntry {
  Integer Col, Row;
  StringView OrigValue, Value;
  bool SequenceStart, SequenceStop;
  Integer Rows, Cols;
  // A step of rows or columns, which Undo and Redo apply as a whole.
  bool Structural() const { return Rows != 0 || Cols != 0; }
};

TNeoGridUndoRedo::TNeoGridUndoRedo(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TUndoRedoCollection>()), FRecords(std::make_unique<TRecords>()) {}

// The component's own destructor tells the linked grid (free notification both ways).
TNeoGridUndoRedo::~TNeoGridUndoRedo() = default;

void TNeoGridUndoRedo::SetGrid(TBaseGrid* Value) {
  if (Value == FGrid) return;
  if (FGrid) FGrid->RemoveFreeNotification(this);
  FGrid = Value;
  if (FGrid) FGrid->FreeNotification(this);
}

void TNeoGridUndoRedo::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The list: records until the items are asked for, items from then on
// ---------------------------------------------------------------------------------------------
Integer TNeoGridUndoRedo::Count() const {
  return FRecords ? static_cast<Integer>(FRecords->Items.Count()) : FItems->GetCount();
}

TNeoGridUndoRedo::TEntry TNeoGridUndoRedo::Entry(Integer Index) const {
  if (FRecords) {
    // Out of range as the collection answers it (a handler of OnUndo may have emptied the list).
    if (Index < 0 || Index >= Count()) TList::Error(u"List index out of bounds (%d)", Index);
    const TRecords::TRecord& r = FRecords->Items[static_cast<std::size_t>(Index)];
    return TEntry{r.Col, r.Row, FRecords->Orig(r), FRecords->Value(r), r.SequenceStart, r.SequenceStop, r.Rows, r.Cols};
  }
  const TUndoRedoItem* i = FItems->Item(Index);
  return TEntry{i->GetCol(),           i->GetRow(),          i->GetOrigValue(), i->GetValue(),
                i->GetSequenceStart(), i->GetSequenceStop(), i->GetRows(),     i->GetCols()};
}

// Undone items stay below a new one, and a later Undo walks over them again: rows (columns) would be
// taken out or put in a second time, where other rows now are. Undone steps of rows or columns
// therefore go, with whatever else was undone.
void TNeoGridUndoRedo::DropUndoneRows() {
  if (FLevel < 0 || FLevel >= Count()) return;
  bool rows = false;
  for (Integer i = FLevel; i < Count() && !rows; ++i) rows = Entry(i).Structural();
  if (!rows) return;
  if (FRecords) FRecords->Items.DropFrom(static_cast<std::size_t>(FLevel));
  else
    while (FItems->GetCount() > FLevel) FItems->Delete(FItems->GetCount() - 1);
}

void TNeoGridUndoRedo::Append(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue, bool Start,
                              bool Stop, Integer Rows, Integer Cols) {
  DropUndoneRows();
  if (FRecords) {
    FRecords->Append(ACol, ARow, OldValue, NewValue, Start, Stop, Rows, Cols);
  } else {
    auto* item = static_cast<TUndoRedoItem*>(FItems->Add());
    item->SetCol(ACol);
    item->SetRow(ARow);
    item->SetValue(NewValue);
    item->SetOrigValue(OldValue);
    item->SetSequenceStart(Start);
    item->SetSequenceStop(Stop);
    item->SetRows(Rows);
    item->SetCols(Cols);
  }
  FLevel = Count();
}

// The records become items, numbered as the collection would have numbered them had it taken
// every item appended: each item dropped since took a number too.
void TNeoGridUndoRedo::MakeItems() const {
  const std::unique_ptr<TRecords> records = std::move(FRecords);
  for (Integer n = records->Appended - static_cast<Integer>(records->Items.Count()); n > 0; --n) delete FItems->Add();
  records->Items.ForEach([&](const TRecords::TRecord& r) {
    auto* item = static_cast<TUndoRedoItem*>(FItems->Add());
    item->SetCol(r.Col);
    item->SetRow(r.Row);
    item->SetValue(String(records->Value(r)));
    item->SetOrigValue(String(records->Orig(r)));
    item->SetSequenceStart(r.SequenceStart);
    item->SetSequenceStop(r.SequenceStop);
    item->SetRows(r.Rows);
    item->SetCols(r.Cols);
  });
}

TUndoRedoCollection* TNeoGridUndoRedo::GetItems() const {
  if (FRecords) MakeItems();
  return FItems.get();
}

void TNeoGridUndoRedo::AppendStep(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue,
                                  Integer Rows, Integer Cols) {
  DropUndoneRows();
  if (FMaxLevel > 0 && Count() >= FMaxLevel) {
    if (FRecords) FRecords->DropFirst();
    else FItems->Delete(0);
  }
  Append(ACol, ARow, OldValue, NewValue, false, false, Rows, Cols);
}

void TNeoGridUndoRedo::RegisterChange(Integer ACol, Integer ARow, const String& OldValue, const String& NewValue) {
  AppendStep(ACol, ARow, OldValue, NewValue, 0);
}

void TNeoGridUndoRedo::RegisterRowsCame(Integer ARow, Integer ACount, const String& Cells) {
  if (ACount > 0) AppendStep(-1, ARow, String(), Cells, ACount);
}

void TNeoGridUndoRedo::RegisterRowsWent(Integer ARow, Integer ACount, const String& Cells) {
  if (ACount > 0) AppendStep(-1, ARow, Cells, String(), -ACount);
}

void TNeoGridUndoRedo::RegisterRowsOpened(Integer ARow, Integer ACount) {
  if (ACount > 0) AppendStep(-1, ARow, String(), String(), ACount);
}

void TNeoGridUndoRedo::RegisterColsCame(Integer AColCount, Integer ACount) {
  if (ACount > 0) AppendStep(-1, AColCount, String(), String(), 0, ACount);
}

void TNeoGridUndoRedo::RowsMoved(const std::function<Integer(Integer)>& NewRow) {
  if (FRecords) {
    FRecords->Items.ForEachMutable([&](TRecords::TRecord& R) {
      if (R.Col >= 0) R.Row = NewRow(R.Row);
    });
    return;
  }
  for (Integer i = 0; i < FItems->GetCount(); ++i) {
    TUndoRedoItem* item = FItems->Item(i);
    if (item->GetCol() >= 0) item->SetRow(NewRow(item->GetRow()));
  }
}

void TNeoGridUndoRedo::StartSequence() { Append(-1, -1, String(), String(), true, false); }

void TNeoGridUndoRedo::StopSequence() { Append(-1, -1, String(), String(), false, true); }

void TNeoGridUndoRedo::Reset() {
  if (FRecords) FRecords->Clear();
  else FItems->Clear();
  FLevel = 0;
}

// ---------------------------------------------------------------------------------------------
// Undo and redo
// ---------------------------------------------------------------------------------------------
// A change names its cell by real column and real row (hidden rows counted), so that it finds
// its cell whatever rows were hidden, filtered or narrowed since: a string grid's rows out of view
// are written where they are kept. A grid of no hidden rows counts its rows as shown.
namespace {

TNeoStringGrid* StringGridOf(TBaseGrid* Grid) { return dynamic_cast<TNeoStringGrid*>(Grid); }

// The display row of real row ARow, -1 while it is out of view.
Integer ShownRow(TBaseGrid* Grid, Integer ARow) {
  TNeoStringGrid* grid = StringGridOf(Grid);
  if (!grid) return ARow;
  return grid->IsHiddenRow(ARow) ? -1 : grid->RealToDisplRow(ARow);
}

// Whether the cell is still in the grid (rows and columns removed since take their cells along).
bool HasCell(TBaseGrid* Grid, Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0 || ACol >= Grid->TotalColCount()) return false;
  TNeoStringGrid* grid = StringGridOf(Grid);
  return ARow < (grid ? grid->GetAllRowCount() : Grid->GetRowCount());
}

}  // namespace

void TNeoGridUndoRedo::WriteBack(const TNeoGridUndoRedoEvent& Event, const TEntry& Item, StringView Text,
                                 bool CheckBoxes, String& Held) {
  if (!HasCell(FGrid, Item.Col, Item.Row)) return;
  // The handler may change the list: the text is taken out of it first.
  Held.assign(Text);
  const Integer shown = ShownRow(FGrid, Item.Row);
  TNeoStringGrid* grid = StringGridOf(FGrid);
  if (Event) {
    const String current = shown >= 0 ? FGrid->GetCellEx(Item.Col, shown) : grid->GetCellsEx(Item.Col, Item.Row);
    Event(this, FGrid, Item.Col, Item.Row, current, Held);
  }
  if (shown < 0) grid->SetCellsEx(Item.Col, Item.Row, Held);
  else if (CheckBoxes && FGrid->CellHasCheckBox(Item.Col, shown)) FGrid->SetCheckBoxFromText(Item.Col, shown, Held);
  else FGrid->SetCellEx(Item.Col, shown, Held);
}

void TNeoGridUndoRedo::ApplyRows(const TEntry& Item, bool Undoing) {
  auto* grid = dynamic_cast<TNeoStringGrid*>(FGrid);
  if (!grid) return;
  const bool came = Item.Rows > 0;
  const Integer count = came ? Item.Rows : -Item.Rows;
  if (came == Undoing) gridrows::TakeRowsOut(*grid, Item.Row, count);
  else if (came && Item.Value.empty()) grid->InsertRows(Item.Row, count);   // opened empty
  else gridrows::PutRowsIn(*grid, Item.Row, String(Undoing ? Item.OrigValue : Item.Value));
}

// The columns go from the end and come back there, as long as the grid has the count the step
// names on that side (the steps after it undone, it has).
void TNeoGridUndoRedo::ApplyCols(const TEntry& Item, bool Undoing) {
  TNeoStringGrid* grid = StringGridOf(FGrid);
  if (!grid) return;
  const Integer count = grid->GetColCount();
  if (Undoing && count == Item.Row + Item.Cols) grid->SetColCount(Item.Row);
  else if (!Undoing && count == Item.Row) grid->SetColCount(Item.Row + Item.Cols);
}

// The current cell moves to the change's cell when it is in view; it returns the display row
// moved to (-1: none).
Integer TNeoGridUndoRedo::MoveTo(Integer ACol, Integer ARow) {
  const Integer shown = ShownRow(FGrid, ARow);
  if (shown < 0 || !HasCell(FGrid, ACol, ARow)) return -1;
  FGrid->SetCol(FGrid->DisplColIndex(ACol));
  FGrid->SetRow(shown);
  return shown;
}

// The changes of a sequence written back one after the other (Undo walks down, Redo up); the
// current cell then moves once, to the cell changed last, where moving with every change would
// end. Meanwhile the grid paints nothing (unless it is held so already): it is invalidated whole
// at the end, so no cell needs to be invalidated on its own. The cells of a long sequence lie all
// over the grid's store: those of the changes a few further on load while one is written back,
// in three steps (the row, its cell, the cell's text).
void TNeoGridUndoRedo::ApplySequence(bool Undoing) {
  String held;
  bool moved = false;
  Integer lastCol = 0, lastRow = 0;
  const Integer step = Undoing ? -1 : 1;
  const auto readAhead = [&](Integer Index, Integer Near) {
    if (Index < 0 || Index >= Count()) return;
    const TEntry e = Entry(Index);
    if (e.Col < 0) return;
    if (const Integer shown = ShownRow(FGrid, e.Row); shown >= 0) FGrid->ColumnCursor(e.Col).ReadAheadCell(shown, Near);
  };
  const auto write = [&](const TNeoGridUndoRedoEvent& Event, const TEntry& Item, StringView Text, Integer Index) {
    readAhead(Index + 16 * step, 2);
    readAhead(Index + 8 * step, 1);
    readAhead(Index + 4 * step, 0);
    WriteBack(Event, Item, Text, false, held);
    moved = true;
    lastCol = Item.Col;
    lastRow = Item.Row;
  };
  {
    const bool updating = FGrid->GetUpdating();
    if (!updating) FGrid->SetUpdating(true);
    const auto done = ScopeExit([&] {
      if (!updating && FGrid) FGrid->SetUpdating(false);
    });
    if (Undoing) {
      while (FLevel > 0) {
        const TEntry item = Entry(FLevel - 1);
        if (item.SequenceStart) break;
        // A marker of another sequence inside (its start dropped) changes no cell.
        if (item.Cols != 0) ApplyCols(item, true);
        else if (item.Rows != 0) ApplyRows(item, true);
        else if (item.Col >= 0) write(OnUndo, item, item.OrigValue, FLevel - 1);
        --FLevel;
      }
      // Steps over the start marker; without one the walk ended at the first item.
      FLevel = std::max(0, FLevel - 1);
    } else {
      // To just after the stop marker, or to the end of an unclosed sequence.
      while (FLevel < Count()) {
        const Integer index = FLevel++;
        const TEntry change = Entry(index);
        if (change.SequenceStop) break;
        if (change.Cols != 0) ApplyCols(change, false);
        else if (change.Rows != 0) ApplyRows(change, false);
        else if (change.Col >= 0) write(OnRedo, change, change.Value, index);
      }
    }
  }
  if (moved) MoveTo(lastCol, lastRow);
  FGrid->Invalidate();
}

void TNeoGridUndoRedo::Undo() {
  if (!FGrid || FLevel <= 0 || FLevel > Count()) return;
  const TEntry item = Entry(FLevel - 1);
  if (item.SequenceStop) {
    --FLevel;
    ApplySequence(true);
    return;
  }
  if (item.Structural()) {
    if (item.Cols != 0) ApplyCols(item, true);
    else ApplyRows(item, true);
    FGrid->Invalidate();
  } else if (item.Col >= 0) {
    String held;
    WriteBack(OnUndo, item, item.OrigValue, true, held);
    if (const Integer shown = MoveTo(item.Col, item.Row); shown >= 0) FGrid->RepaintCell(FGrid->GetCol(), shown);
  }
  --FLevel;
}

void TNeoGridUndoRedo::Redo() {
  if (!FGrid || FLevel >= Count() || FLevel < 0) return;
  ++FLevel;
  const TEntry item = Entry(FLevel - 1);
  if (item.SequenceStart) {
    ApplySequence(false);
    return;
  }
  if (item.Structural()) {
    if (item.Cols != 0) ApplyCols(item, false);
    else ApplyRows(item, false);
    FGrid->Invalidate();
    return;
  }
  if (item.Col < 0) return;
  // A check box takes its state back from the text as in Undo (a plain box keeps no text).
  String held;
  WriteBack(OnRedo, item, item.Value, true, held);
  if (MoveTo(item.Col, item.Row) >= 0) FGrid->RepaintCell(FGrid->GetCol(), FGrid->GetRow());
}

void RegisterNeoGridUndoRedoRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    using I = TUndoRedoItem;
    Publish<I>()
        .Property(u"Value", &I::GetValue, &I::SetValue)
        .Property(u"OrigValue", &I::GetOrigValue, &I::SetOrigValue)
        .Property(u"Col", &I::GetCol, &I::SetCol)
        .Property(u"Row", &I::GetRow, &I::SetRow)
        .Property(u"SequenceStart", &I::GetSequenceStart, &I::SetSequenceStart)
        .Property(u"SequenceStop", &I::GetSequenceStop, &I::SetSequenceStop);
    using U = TNeoGridUndoRedo;
    Publish<U>().Property(u"MaxLevel", &U::GetMaxLevel, &U::SetMaxLevel);
    RegisterClass(U::StaticClass());
  });
}
