#pragma once
// The grid controls of the class library: TCustomGrid (rows and columns, painting, the current cell,
// the selection, keys, wheel and scroll bars), TDrawGrid (cells drawn by OnDrawCell) and TStringGrid
// (a text and an object per cell).
//
// Sections of this header: vocabulary types; the cell store; the axis geometry; TCustomGrid;
// TCustomDrawGrid / TDrawGrid; TStringGrid.
//
// Notes on the design
// - Cell store. Cells are addressed by (column >= 0, row >= 0) whatever ColCount and RowCount say:
//   lowering a count drops nothing and raising it shows again what was there; cells past the counts
//   can be read and written. A row's storage is made on its first write and given back when its last
//   cell becomes empty, so memory follows the filled cells, not RowCount x ColCount. Objects are
//   never owned.
// - Geometry. Each axis keeps its sizes as a default plus, once any size differs, an array with a
//   prefix-sum (Fenwick) index, so the offset of row n and the row at a pixel offset cost O(log n)
//   with a million rows. Offsets count each cell's size and the grid line after it.
// - Scrolling. TopRow / LeftCol change through one routine that moves the pixels already painted
//   (ScrollWindowEx) when the step is smaller than the view, and calls TopLeftChanged after every
//   change. The window scroll bars run on 0..127 whatever the counts.
// - Updating. While SetUpdating(true) is in force nothing is painted and the scroll bars stay;
//   SetUpdating(false) repaints once.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/StringLists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Mask.h"

// ---------------------------------------------------------------------------------------------
// Vocabulary
// ---------------------------------------------------------------------------------------------
ZELK_DECLARE_EXCEPTION(EInvalidGridOperation, Exception)

enum TGridOption {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected, goRowSizing,
  goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking,
  goFixedColClick, goFixedRowClick, goFixedHotTrack
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed, gdHotTrack, gdPressed };
using TGridDrawState = TSet<TGridDrawStateItem>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

struct TGridCoord {
  Integer X = 0;
  Integer Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, inclusive on every side.
struct TGridRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;
  TGridCoord TopLeft() const { return TGridCoord{Left, Top}; }
  TGridCoord BottomRight() const { return TGridCoord{Right, Bottom}; }
  bool Contains(Integer ACol, Integer ARow) const { return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom; }
  bool operator==(const TGridRect&) const = default;
};

class TCustomGrid;
class TInplaceEdit;
using TSelectCellEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
using TDrawCellEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State)>;
using TMovedEvent = std::function<void(TObject* Sender, Integer FromIndex, Integer ToIndex)>;

// ---------------------------------------------------------------------------------------------
// The cell store
// ---------------------------------------------------------------------------------------------
namespace grids {

// Asks for the cache line at Address. The compiler counts a hint as no effect, so a function that
// only gives hints looked free of effects and its calls were dropped: the empty statement it must
// keep prevents that.
inline void Prefetch(const void* Address) {
  __builtin_prefetch(Address);
  asm volatile("");
}

// One cell's text: up to InlineChars UTF-16 units in place, longer texts on the heap. Twelve
// units fill the room the heap pointer's alignment leaves beside the length, so a cell takes 32
// bytes either way.
class TCellText {
public:
  static constexpr std::uint32_t InlineChars = 12;
  TCellText() = default;
  TCellText(const TCellText&) = delete;
  TCellText& operator=(const TCellText&) = delete;
  TCellText(TCellText&& Other) noexcept;
  TCellText& operator=(TCellText&& Other) noexcept;
  ~TCellText() { Free(); }

  bool Empty() const { return FLength == 0; }
  StringView View() const { return StringView(Data(), FLength); }
  void Assign(StringView Text);

private:
  const Char* Data() const { return FLength <= InlineChars ? FInline : FHeap; }
  void Free();
  std::uint32_t FLength = 0;
  union {
    Char FInline[InlineChars];
    Char* FHeap;
  };
};

static_assert(sizeof(TCellText) == 32);

// A callable lent for the length of one call: nothing copied, nothing allocated. The store's bulk
// passes hand each row to the caller (or ask the caller for it) through one, so that a million
// rows need no vector in between.
template <class TSignature>
class TBorrowedFn;
template <class TResult, class... TArgs>
class TBorrowedFn<TResult(TArgs...)> {
public:
  template <class TFn>
    requires(!std::is_same_v<std::remove_cvref_t<TFn>, TBorrowedFn> && std::is_invocable_r_v<TResult, TFn&, TArgs...>)
  TBorrowedFn(TFn&& Fn)   // not explicit: a lambda is passed as it is
      : FFn(const_cast<void*>(static_cast<const void*>(std::addressof(Fn)))),
        FCall([](void* F, TArgs... A) -> TResult {
          return (*static_cast<std::remove_reference_t<TFn>*>(F))(std::forward<TArgs>(A)...);
        }) {}
  TResult operator()(TArgs... A) const { return FCall(FFn, std::forward<TArgs>(A)...); }

private:
  void* FFn;
  TResult (*FCall)(void*, TArgs...);
};

class TCellStore {
  struct TRow;
  struct TPage;
  // Frees a row's block with its cells and its extras.
  struct TRowFree {
    void operator()(TRow* Row) const noexcept;
  };
  using TRowPtr = std::unique_ptr<TRow, TRowFree>;

public:
  // Two numbers kept with a row (RowTag).
  struct TRowTag {
    Integer First = 0;
    Integer Second = 0;
    bool operator==(const TRowTag&) const = default;
  };
  // A whole row taken out of the store: its texts and objects (not owned) travel with it, and it
  // goes back in as it is, whatever its width.
  class TDetachedRow {
  public:
    TDetachedRow();
    TDetachedRow(TDetachedRow&&) noexcept;
    TDetachedRow& operator=(TDetachedRow&&) noexcept;
    ~TDetachedRow();
    // False for a row that held nothing (or went back into a store).
    explicit operator bool() const { return FRow != nullptr; }
    StringView Text(Integer ACol) const;
    TObject* Object(Integer ACol) const;
    // The row's level and tag (see RowLevel, RowTag).
    Integer Level() const;
    TRowTag Tag() const;
    // The texts and objects leave the row (the objects are not freed); its level and tag stay.
    void DropCells();
    // The row as an opaque pointer, for an owner that packs many detached rows tightly (the
    // grid's hidden rows): Release hands it over and leaves this empty; Adopt makes a detached row
    // of such a pointer again (nullptr: an empty one). Whoever holds the pointer owns the row.
    void* Release() noexcept { return FRow.release(); }
    static TDetachedRow Adopt(void* Row) noexcept;

  private:
    friend class TCellStore;
    TRowPtr FRow;
  };

  TCellStore();
  ~TCellStore();
  TCellStore(const TCellStore&) = delete;
  TCellStore& operator=(const TCellStore&) = delete;

  // Rows live in pages of PageRows row slots.
  static constexpr Integer PageBits = 12;
  static constexpr Integer PageRows = Integer(1) << PageBits;

  // "" / nullptr for a cell never written or out of range. Text is inline: the engines that read
  // every cell (sort, filter, search, export) call it once per cell.
  StringView Text(Integer ACol, Integer ARow) const;
  TObject* Object(Integer ACol, Integer ARow) const;
  // EInvalidGridOperation for a negative index (nothing changes).
  void SetText(Integer ACol, Integer ARow, StringView Value);
  void SetObject(Integer ACol, Integer ARow, TObject* Value);
  // Row To's objects become those of row From, every column's (those To held before are let go,
  // not freed): the two rows hold one list of them until either changes, so that a million rows
  // given the same objects (a group's summary rows, each holding the same shared looks) hold one
  // list. False, nothing changed, unless both rows hold objects only below column Columns and no
  // far cells, and From holds at least one object. EInvalidGridOperation for a negative row.
  bool ShareObjects(Integer From, Integer To, Integer Columns);
  // One number the store keeps with each row for its owner (the string grid of this library keeps
  // its rows' node levels there): it travels with the row through every move, exchange, rotation,
  // detach and attach, and goes when the row goes (ResetRows included). 0 for a row never given
  // one; a row that holds only a level is kept. EInvalidGridOperation for a negative row on write.
  Integer RowLevel(Integer ARow) const {
    const TRow* row = FindRow(ARow);
    return row ? row->Level : 0;
  }
  void SetRowLevel(Integer ARow, Integer Value);
  // Two more numbers the store keeps with each row for its owner, as RowLevel is kept (the string
  // grid keeps there the span of a group header's node and the row the node was made on, while the
  // node's cell holds a look that many cells share): they travel with the row wherever the row
  // goes, stay when a detached row drops its cells, and go when the row goes. {0, 0} for a row
  // never given any; a row that holds only them is kept. EInvalidGridOperation for a negative row
  // on write. They take no room of their own: a row's block has room for them beside its level.
  TRowTag RowTag(Integer ARow) const {
    const TRow* row = FindRow(ARow);
    return row ? row->Tag : TRowTag{};
  }
  void SetRowTag(Integer ARow, TRowTag Value);
  // How many columns a new row reserves at once (the grid's ColCount).
  void SetWidthHint(Integer Value) { FWidthHint = Value; }
  // Rows holding at least one text, object or level.
  Integer FilledRows() const { return FFilledRows; }
  // The cells holding an object, past the counts too, as (column, row) by row and then column.
  std::vector<std::pair<Integer, Integer>> ObjectCells() const;
  // Takes a row / column out at From and puts it back at To, the ones between moving up by one
  // (or down); every stored row or column takes part, within the counts or not.
  void MoveRow(Integer From, Integer To);
  void MoveColumn(Integer From, Integer To);
  // The rows First .. Last-1 turn so that row Middle comes first (as std::rotate); rows are moved
  // as a whole, so the cost is the rows turned, not their cells.
  void RotateRows(Integer First, Integer Middle, Integer Last);
  // The two rows change places.
  void ExchangeRows(Integer A, Integer B);
  // A hint that row ARow is about to be exchanged (a sort's coming swap): its slot is fetched
  // into the cache. Nothing changes.
  void PrefetchRow(Integer ARow) const {
    if (const TPage* page = ARow >= 0 ? FindPage(ARow >> PageBits) : nullptr) Prefetch(&page->At(ARow & (PageRows - 1)));
  }
  // The Count rows from First lose their texts, their objects (not freed) and their levels.
  void ResetRows(Integer First, Integer Count);
  // While one lives, the rows that writes leave empty (a grid cleared cell by cell) leave the store
  // at once but their blocks wait, and go back to the pool together, in address order, when the
  // last one ends: the rows made after them then come in rising addresses, whatever order a sort
  // left the freed ones in.
  class THeldRows {
  public:
    explicit THeldRows(TCellStore& Store) noexcept : FStore(Store) { ++FStore.FHolding; }
    ~THeldRows();
    THeldRows(const THeldRows&) = delete;
    THeldRows& operator=(const THeldRows&) = delete;

  private:
    TCellStore& FStore;
  };
  // Row ARow leaves the store whole; the slot stays empty.
  TDetachedRow DetachRow(Integer ARow);
  // Row ARow becomes Row (which is left empty); false, Row kept, when ARow holds cells already.
  bool AttachRow(Integer ARow, TDetachedRow& Row);
  // The listed rows (ascending, each below Count) leave the store whole, in their order, and the
  // other rows below Count close up over them in theirs: one pass from the first listed row.
  std::vector<TDetachedRow> ExtractRows(const std::vector<Integer>& Rows, Integer Count);
  // The same two passes (ExtractRows above, MergeRows below) with the rows going straight where
  // the caller keeps them: Take(K, Row) receives the row listed at K as it leaves; Give(K) is
  // asked for the row of Targets[K] as the pass reaches its slot (the last first).
  void ExtractRows(std::span<const Integer> Rows, Integer Count, TBorrowedFn<void(std::size_t, TDetachedRow&&)> Take);
  // The same with the rows that leave marked rather than listed: bit ARow % 64 of Marks[ARow / 64]
  // marks row ARow (none at Count or past it); K counts the marked rows.
  void ExtractMarkedRows(std::span<const std::uint64_t> Marks, Integer Count,
                         TBorrowedFn<void(std::size_t, TDetachedRow&&)> Take);
  void MergeRows(Integer Count, std::span<const Integer> Targets, TBorrowedFn<TDetachedRow(std::size_t)> Give);
  // The other way: Rows[k] comes in at slot Targets[k] (ascending, below Count + Rows.size()) and
  // rows 0 .. Count-1 spread over the other slots below Count + Rows.size() in their order, in one
  // pass from the bottom. The slots from Count on must be empty; each incoming row is left empty.
  void MergeRows(Integer Count, const std::vector<Integer>& Targets, std::vector<TDetachedRow>& Rows);

  // Reads the texts of one column row by row as Text does, holding the page of the row read last:
  // rows read in ascending order look their page up once. It keeps a pointer into the store, so
  // after any change to the store it must be Reset before it reads again.
  class TColumnCursor {
  public:
    TColumnCursor(const TCellStore& Store, Integer ACol) : FStore(&Store), FCol(ACol) {}
    StringView Text(Integer ARow);
    // A hint that rows from ARow on are read next, in ascending order: the rows a few further on
    // start loading (a row's low cells lie in the row's own block, after its header), so that a
    // pass over many rows does not wait on each of them in turn. Changes nothing and reads nothing
    // out of range.
    void ReadAhead(Integer ARow) const;
    // The same for a reader that skips rows: row ARow's cell is read soon. The hint goes in three
    // steps, each given as the reading nears the row: Near 2 loads the row's header and its first
    // cells, 1 (the row loaded by then) the cell, wherever it lies, 0 (the cell loaded) a text held
    // apart from the cell.
    void ReadAheadCell(Integer ARow, Integer Near) const;
    void Reset() {
      FPageIndex = NoPage;
      FPage = nullptr;
    }

  private:
    static constexpr Integer NoPage = std::numeric_limits<Integer>::min();   // no row's page
    const TCellStore* FStore;
    Integer FCol;
    Integer FPageIndex = NoPage;
    // Page FPageIndex; nullptr when the store has none there, and for a negative row or column.
    const TPage* FPage = nullptr;
  };

  // Reads the texts of one row after another as Text does: Seek finds the row once, and every
  // column of it is then read without looking it up again. Rows sought in ascending order look
  // their page up once. Like TColumnCursor it must be Reset after any change to the store.
  class TRowCursor {
  public:
    // The units that may be read from the start of a text Text gives that is not empty, however
    // short: a text shorter than that lies in its cell's own room (the units past its end hold any
    // value), so that a scan may read a block of units at once without copying the text first.
    static constexpr std::size_t ReadableUnits = TCellText::InlineChars;

    explicit TRowCursor(const TCellStore& Store) : FStore(&Store) {}
    void Seek(Integer ARow);
    // The text of column ACol of the row sought last.
    StringView Text(Integer ACol) const { return ACol >= 0 ? RowText(FRow, ACol) : StringView(); }
    // The object of column ACol of the row sought last, and whether any of its cells holds one.
    TObject* Object(Integer ACol) const { return FRow && ACol >= 0 ? FRow->FindObject(ACol) : nullptr; }
    bool HasObjects() const { return FRow && FRow->HasObjects(); }
    // A hint that the rows from ARow on are sought next, in ascending order, and their columns
    // FirstCol .. LastCol read: those of a row a few further on start loading. Changes nothing.
    void ReadAhead(Integer ARow, Integer FirstCol, Integer LastCol) const;
    void Reset() {
      FPageIndex = NoPage;
      FPage = nullptr;
      FRow = nullptr;
    }

  private:
    static constexpr Integer NoPage = std::numeric_limits<Integer>::min();
    const TCellStore* FStore;
    Integer FPageIndex = NoPage;
    const TPage* FPage = nullptr;   // page FPageIndex, as TColumnCursor holds it
    const TRow* FRow = nullptr;     // the row sought last; nullptr for one that holds nothing
  };

private:
  // What few rows hold: cells of far columns (a write far beyond the row's low cells) and objects.
  // One block of the store's pool: this header, then room for Room objects and after them their
  // columns, so that a group's header or summary row with an object in each of its cells takes one
  // small block and no list of the heap. Extras that several rows hold (ShareObjects) hold no far
  // cells, and the count of their holders follows the columns; a row about to change its extras
  // takes a copy of its own first (Own).
  struct TExtras {
    using TFarCells = std::vector<std::pair<Integer, TCellText>>;
    TFarCells* Far = nullptr;   // owned, by column; nullptr while the row has no far cell
    std::uint32_t Count = 0;    // the objects, by column, never nullptr
    std::uint32_t Room : 31 = 0;
    std::uint32_t Shared : 1 = 0;
    TObject** Objects() { return reinterpret_cast<TObject**>(this + 1); }
    TObject* const* Objects() const { return reinterpret_cast<TObject* const*>(this + 1); }
    Integer* Cols() { return reinterpret_cast<Integer*>(Objects() + Room); }
    const Integer* Cols() const { return reinterpret_cast<const Integer*>(Objects() + Room); }
    // The rows holding shared extras.
    std::uint32_t& Holders() { return *reinterpret_cast<std::uint32_t*>(Cols() + Room); }
    bool Empty() const { return (!Far || Far->empty()) && Count == 0; }
    // The block of extras with room for Room objects.
    static std::size_t Bytes(std::uint32_t Room, bool Shared);
    // Extras with room for Room objects and nothing in them; Free frees them with their far cells
    // (shared ones: lets one holder go, and frees them with the last).
    static TExtras* Make(std::uint32_t Room, bool Shared = false);
    static void Free(TExtras* Extras) noexcept;
    // Extras holding what Old held (nullptr: nothing) with room for Room objects; Old is freed.
    static TExtras* Moved(TExtras* Old, std::uint32_t Room);
    // Extras for one row to change: Extras themselves, or, when shared, a copy of its own (one
    // holder less of the shared ones).
    static TExtras* Own(TExtras* Extras);
    // The objects put back in the order of their columns, which a move of columns changed.
    void SortByColumn();
  };
  static_assert(sizeof(TExtras) % alignof(TObject*) == 0, "the objects follow the header");
  // A row: one block of memory holding this header and, right after it, the cells of the row's
  // low columns (Width of them made, room for Capacity), so that reading a cell costs one block
  // and one lookup. Far cells and objects live in an extra block, made when the first comes. A
  // row that grows past its room moves to a larger block: whoever holds the row's pointer (its
  // page slot) takes the new one.
  struct TRow {
    TExtras* Extras = nullptr;     // owned; nullptr while the row has no far cell and no object
    std::uint32_t Width = 0;       // the cells made: columns 0 .. Width-1
    std::uint32_t Capacity = 0;    // the cells the block has room for
    Integer Texts = 0;             // non-empty texts, far ones included
    Integer Level = 0;             // RowLevel
    TRowTag Tag;                   // RowTag

    TCellText* Cells() { return std::launder(reinterpret_cast<TCellText*>(this + 1)); }
    const TCellText* Cells() const { return std::launder(reinterpret_cast<const TCellText*>(this + 1)); }
    // Where cell ACol of the row at Row lies (or would lie) in its block: for hints, which read
    // nothing of the row.
    static const void* CellAddress(const TRow* Row, Integer ACol) {
      return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(Row) + sizeof(TRow) +
                                           static_cast<std::uintptr_t>(ACol) * sizeof(TCellText));
    }
    bool HasObjects() const { return Extras && Extras->Count != 0; }
    bool Empty() const { return Texts == 0 && !HasObjects() && Level == 0 && Tag == TRowTag{}; }
    const TCellText* Find(Integer ACol) const {
      if (ACol < static_cast<Integer>(Width)) return &Cells()[ACol];
      return Extras ? FindFar(ACol) : nullptr;
    }
    const TCellText* FindFar(Integer ACol) const;
    TObject* FindObject(Integer ACol) const;
    // A row with room for Capacity cells and none made yet.
    static TRowPtr Make(std::uint32_t Capacity);
    // The cell to write in the row at Row, made when missing (Row may move to a larger block).
    static TCellText& Slot(TRow*& Row, Integer ACol, Integer WidthHint);
    // An emptied far cell at ACol goes, and the extras with the last of what they held.
    void DropEmptyFar(Integer ACol);
    void DropEmptyExtras();
  };
  static_assert(sizeof(TRow) % alignof(TCellText) == 0, "the cells follow the header");
  // The pool gives blocks in granules of 32 bytes: a header of 32 keeps a row of N cells in the
  // block it would take with a header of 24.
  static_assert(sizeof(TRow) == 32, "a row's header fills one granule of the pool");
  // Plain pointers, owned by the page. The slots form a ring: row K of the page sits in slot
  // Start + K (wrapping), so that a run of rows sliding by a few slots over whole pages turns each
  // page by its start instead of copying it (removing one row near the top of a million).
  struct TPage {
    TPage() = default;
    TPage(const TPage&) = delete;
    TPage& operator=(const TPage&) = delete;
    ~TPage() {
      for (TRow* row : Slots) TRowFree()(row);
    }
    TRow*& At(Integer K) { return Slots[(Start + K) & (PageRows - 1)]; }
    TRow* const& At(Integer K) const { return Slots[(Start + K) & (PageRows - 1)]; }
    // The rows move Shift slots on within the page (those pushed past one end come in at the
    // other); nothing is copied.
    void Turn(Integer Shift) { Start = (Start - Shift) & (PageRows - 1); }
    TRow* Slots[PageRows] = {};
    Integer Used = 0;
    Integer Start = 0;
  };
  // The page holding rows Index << PageBits on; nullptr when there is none.
  const TPage* FindPage(Integer Index) const {
    const auto page = static_cast<std::size_t>(Index);
    return Index >= 0 && page < FPages.size() ? FPages[page].get() : nullptr;
  }
  TRow* FindRow(Integer ARow) const {
    if (ARow < 0) return nullptr;
    const TPage* page = FindPage(ARow >> PageBits);
    return page ? page->At(ARow & (PageRows - 1)) : nullptr;
  }
  // The text of column ACol (>= 0) in Row; "" without a row.
  static StringView RowText(const TRow* Row, Integer ACol) {
    const TCellText* cell = Row ? Row->Find(ACol) : nullptr;
    return cell ? cell->View() : StringView();
  }
  // The slot of row ARow, a row made there when missing with room for Capacity cells.
  TRow*& RowForWrite(Integer ARow, std::uint32_t Capacity);
  TRowPtr TakeRow(Integer ARow);
  // ExtractRows' pass from row First, the first that leaves, over the rows below Count; Leaves(ARow)
  // tells whether row ARow leaves (asked once for each row, in ascending order).
  template <class TLeaves>
  void ExtractFrom(Integer First, Integer Count, TLeaves Leaves, TBorrowedFn<void(std::size_t, TDetachedRow&&)> Take);
  void PutRow(Integer ARow, TRowPtr Row);
  void ReleaseIfEmpty(Integer ARow, const TRow& Row);
  void DropTrailingPages();
  std::vector<std::unique_ptr<TPage>> FPages;
  Integer FWidthHint = 5;
  Integer FFilledRows = 0;
  // The rows left empty while THeldRows live, and how many of those live.
  std::vector<TRow*> FHeld;
  int FHolding = 0;
};

// Inline: the hidden-row store holds one per hidden row and moves and drops them by the million.
inline TCellStore::TDetachedRow::TDetachedRow() = default;
inline TCellStore::TDetachedRow::TDetachedRow(TDetachedRow&&) noexcept = default;
inline TCellStore::TDetachedRow& TCellStore::TDetachedRow::operator=(TDetachedRow&&) noexcept = default;
inline TCellStore::TDetachedRow::~TDetachedRow() = default;
inline TCellStore::TDetachedRow TCellStore::TDetachedRow::Adopt(void* Row) noexcept {
  TDetachedRow row;
  row.FRow.reset(static_cast<TRow*>(Row));
  return row;
}

inline StringView TCellStore::Text(Integer ACol, Integer ARow) const {
  if (ACol < 0) return StringView();
  return RowText(FindRow(ARow), ACol);
}

inline StringView TCellStore::TColumnCursor::Text(Integer ARow) {
  if (const Integer index = ARow >> PageBits; index != FPageIndex) {
    FPageIndex = index;
    FPage = FCol >= 0 ? FStore->FindPage(index) : nullptr;   // negative rows find no page
  }
  return FPage ? RowText(FPage->At(ARow & (PageRows - 1)), FCol) : StringView();
}

inline void TCellStore::TColumnCursor::ReadAhead(Integer ARow) const {
  // The row's header and its cell load together: where the cell lies follows from the row's
  // address alone. A column further right than a few lines is left to the row's own line.
  constexpr Integer Ahead = 12, CellsReached = 8;
  if (FCol < 0 || ARow < 0 || ARow > std::numeric_limits<Integer>::max() - Ahead) return;
  const TPage* page = FStore->FindPage((ARow + Ahead) >> PageBits);
  const TRow* row = page ? page->At((ARow + Ahead) & (PageRows - 1)) : nullptr;
  if (!row) return;
  Prefetch(row);
  if (FCol < CellsReached) Prefetch(TRow::CellAddress(row, FCol));
}

inline void TCellStore::TRowCursor::Seek(Integer ARow) {
  if (const Integer index = ARow >> PageBits; index != FPageIndex) {
    FPageIndex = index;
    FPage = FStore->FindPage(index);   // negative rows find no page
  }
  FRow = FPage ? FPage->At(ARow & (PageRows - 1)) : nullptr;
}

inline void TCellStore::TRowCursor::ReadAhead(Integer ARow, Integer FirstCol, Integer LastCol) const {
  // As TColumnCursor's: the row's header and the lines of its cells FirstCol .. LastCol (a few
  // lines at most) load together, their places known from the row's address.
  constexpr Integer Ahead = 12, CellsReached = 8;
  if (ARow < 0 || ARow > std::numeric_limits<Integer>::max() - Ahead || FirstCol < 0) return;
  const TPage* page = FStore->FindPage((ARow + Ahead) >> PageBits);
  const TRow* row = page ? page->At((ARow + Ahead) & (PageRows - 1)) : nullptr;
  if (!row) return;
  Prefetch(row);
  if (FirstCol >= CellsReached) return;
  const Integer last = LastCol < CellsReached ? LastCol : CellsReached - 1;
  constexpr std::uintptr_t Line = 64;
  const auto first = reinterpret_cast<std::uintptr_t>(TRow::CellAddress(row, FirstCol));
  const auto end = reinterpret_cast<std::uintptr_t>(TRow::CellAddress(row, last + 1));
  for (std::uintptr_t at = first; at < end; at += Line) Prefetch(reinterpret_cast<const void*>(at));
  if (first < end) Prefetch(reinterpret_cast<const void*>(end - 1));
}

// The sizes of the columns or the rows of a grid, with their offsets.
class TGridAxis {
public:
  Integer Count() const { return FCount; }
  void SetCount(Integer Value);
  Integer DefaultSize() const { return FDefault; }
  // Drops every custom size.
  void SetDefaultSize(Integer Value);
  Integer Size(Integer Index) const;
  void SetSize(Integer Index, Integer Value);
  bool HasCustomSizes() const { return !FSizes.empty(); }
  // Some cell within the count has a size of its own; without one every cell has the default.
  bool HasOwnSizes() const { return !FOwn.empty(); }
  // Adds Delta to every positive size that stays positive, the default included; the cells without
  // a size of their own follow the default. Costs the sizes of their own, not the count.
  void Grow(Integer Delta);
  // The size at From taken out and put back at To.
  void Move(Integer From, Integer To);
  // The sizes of cells First .. Last-1 turn so that the one at Middle comes first (as std::rotate).
  void Rotate(Integer First, Integer Middle, Integer Last);
  // The grid line after each fixed and each scrolling cell.
  void SetLines(Integer Fixed, Integer FixedLine, Integer Line);
  // Pixels from the start of cell 0 to the start of cell N (sizes and lines of cells 0 .. N-1).
  Int64 Offset(Integer N) const;
  // The cell whose extent (size and line) holds the offset; Count() past the end, -1 before 0.
  Integer CellAt(Int64 Offset) const;
  // The smallest First >= From such that the cells First .. Last end within Extent pixels.
  Integer FirstToShow(Integer Last, Int64 Extent, Integer From) const;

private:
  Int64 SizeSum(Integer N) const;   // sizes of cells 0 .. N-1
  void Rebuild();
  void AddToTrees(Integer Index, Int64 Size, Integer Following);
  Integer FCount = 0;
  Integer FDefault = 0;
  Integer FFixed = 0;
  Integer FFixedLine = 0;
  Integer FLine = 0;
  std::vector<Integer> FSizes;      // empty while every size is the default; FollowDefault: no size of its own
  std::vector<Integer> FOwn;        // the cells with a size of their own, in no order
  std::vector<Int64> FTree;         // Fenwick tree over max(own size, 0), 1-based
  std::vector<Integer> FFollowing;  // Fenwick tree counting the cells that follow the default
};

}  // namespace grids

// ---------------------------------------------------------------------------------------------
// TCustomGrid
// ---------------------------------------------------------------------------------------------
class TCustomGrid : public TCustomControl {
  ZELK_CLASS(TCustomGrid, TCustomControl)
public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // ---- sizes
  Integer GetColCount() const { return FCols.Count(); }
  void SetColCount(Integer Value);
  Integer GetRowCount() const { return FRows.Count(); }
  void SetRowCount(Integer Value);
  Integer GetFixedCols() const { return FFixedCols; }
  void SetFixedCols(Integer Value);
  Integer GetFixedRows() const { return FFixedRows; }
  void SetFixedRows(Integer Value);
  Integer GetDefaultColWidth() const { return FCols.DefaultSize(); }
  void SetDefaultColWidth(Integer Value);
  Integer GetDefaultRowHeight() const { return FRows.DefaultSize(); }
  void SetDefaultRowHeight(Integer Value);
  // Out of range: the default size is read and a write is ignored.
  Integer GetColWidths(Integer Index) const;
  void SetColWidths(Integer Index, Integer Value);
  Integer GetRowHeights(Integer Index) const;
  void SetRowHeights(Integer Index, Integer Value);
  // Adds Delta to every positive row height that stays positive, the default height's too, at a
  // cost that does not grow with the row count (the rows without a height of their own follow).
  void GrowRowHeights(Integer Delta);
  Integer GetGridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer Value);
  // Pixels from the start of column / row 0 to the start of column / row N, grid lines included.
  Int64 ColOffset(Integer N) const { return FCols.Offset(N); }
  Int64 RowOffset(Integer N) const { return FRows.Offset(N); }

  // ---- view
  Integer GetLeftCol() const { return FTopLeft.X; }
  void SetLeftCol(Integer Value);
  Integer GetTopRow() const { return FTopLeft.Y; }
  void SetTopRow(Integer Value);
  // Non-fixed columns / rows fully in view.
  Integer GetVisibleColCount();
  Integer GetVisibleRowCount();
  TGridOptions GetOptions() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TColor GetFixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  bool GetDefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  // With default drawing, fixed cells stand out with a raised edge on the sides that have fixed
  // lines; off, they are flat.
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  TGridState GetGridState() const { return FGridState; }
  // gsNormal ends selecting, sizing or moving as a cancel does (line erased, timer stopped); other
  // states are taken as they are.
  void SetGridState(TGridState Value);
  // While set nothing is painted and the scroll bars are left alone; clearing it repaints once.
  void SetUpdating(bool Value);
  bool GetUpdating() const { return FUpdating; }

  // ---- current cell and selection
  Integer GetCol() const { return FCurrent.X; }
  void SetCol(Integer Value);
  Integer GetRow() const { return FCurrent.Y; }
  void SetRow(Integer Value);
  TGridRect GetSelection() const;
  // The anchor goes to the top-left corner, the current cell to the bottom-right one. Unlike the
  // moves by keys, mouse, Col and Row, it does not ask SelectCell: callers that want the question
  // ask it first. (ColCount, RowCount) as a corner parks the selection outside the cells.
  void SetSelection(const TGridRect& Value);

  // ---- the inplace editor: a child edit over the current cell while EditorMode is on
  bool GetEditorMode() const { return FEditorMode; }
  void SetEditorMode(bool Value);
  TInplaceEdit* GetInplaceEditor() const { return FInplaceEdit; }
  // A character typed on a cell opens the editor with its first UTF-16 unit, which goes on to the
  // editor; the second unit of a surrogate pair was queued for the grid already and must follow it
  // there. True when WM_CHAR's character was such a unit and went to the open editor.
  bool PassLowSurrogateToEditor(const TMessage& Message);

  // ---- cells on screen
  // The cell's rectangle in client coordinates; empty when the cell is out of view.
  virtual TRect CellRect(Integer ACol, Integer ARow);
  // The cell at a client point; -1 for a coordinate outside the cells.
  virtual void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow);
  TGridCoord MouseCoord(Integer X, Integer Y);
  void InvalidateCell(Integer ACol, Integer ARow);
  void InvalidateCol(Integer ACol);
  void InvalidateRow(Integer ARow);
  void InvalidateGrid() { Invalidate(); }

  // Takes column (row) From out and puts it back at To with its size; the ones between shift by
  // one. EInvalidGridOperation for an index outside the columns (rows); nothing moves then.
  void MoveColumn(Integer FromIndex, Integer ToIndex);
  void MoveRow(Integer FromIndex, Integer ToIndex);
  // Moves the column (row) to the end and lowers the count: its cells stay past the count.
  void DeleteColumn(Integer ACol);
  void DeleteRow(Integer ARow);
  // The heights of rows First .. Last-1 turn so that the one at Middle comes first; the cells and
  // the current cell stay where they are.
  void RotateRowHeights(Integer First, Integer Middle, Integer Last);


protected:
  // Some row has a height of its own; without one every row has the default height, and moving
  // rows need not move their heights.
  bool HasOwnRowHeights() const { return FRows.HasOwnSizes(); }

  // ---- call sites for descendants
  void Paint() override;
  virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) = 0;
  // Asked before the current cell moves; false keeps it where it is.
  virtual bool SelectCell(Integer ACol, Integer ARow);
  virtual void TopLeftChanged();
  virtual void SizeChanged(Integer OldColCount, Integer OldRowCount);
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void ColumnMoved(Integer FromIndex, Integer ToIndex);
  virtual void RowMoved(Integer FromIndex, Integer ToIndex);
  // A press at (X, Y) on a border between fixed cells starts sizing with goColSizing / goRowSizing:
  // State gsColSizing / gsRowSizing, Index the cell before the border, SizingPos the border's
  // position and SizingOfs its distance from the press.
  virtual void CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                               Integer& SizingOfs);
  // A click on a fixed cell, with goFixedColClick (fixed rows) or goFixedRowClick (fixed columns).
  virtual void FixedCellClick(Integer ACol, Integer ARow);
  // The line shown while a column (Vertical) or row is sized, at client position Pos: a dotted
  // XOR line across the client area, so that drawing it again erases it.
  virtual void DrawSizingLine(Integer Pos, bool Vertical) { XorLine(Pos, Vertical); }
  // The inplace editor. CreateEditor makes the editor (the grid owns it); CanEditShow decides
  // whether it may show now; the text comes from GetEditText when it shows and goes back through
  // SetEditText on every change; GetEditMask and GetEditLimit shape it for the cell.
  virtual TInplaceEdit* CreateEditor();
  virtual bool CanEditShow();
  virtual void ShowEditor();
  virtual void HideEditor();
  virtual String GetEditText(Integer ACol, Integer ARow);
  virtual void SetEditText(Integer ACol, Integer ARow, const String& Value);
  virtual String GetEditMask(Integer ACol, Integer ARow);
  virtual Integer GetEditLimit();
  virtual bool CanEditAcceptKey(Char Key);
  virtual bool CanEditModify();
  // Places the editor over the current cell again (hidden while the cell is out of view).
  void UpdateEdit();
  void KeyPress(Char& Key) override;
  // The grid's own work on a press, a move and a release (selecting, sizing, moving), then the
  // inherited event.
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void ChangeScale(Integer M, Integer D) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;

  // Moves the current cell (asking SelectCell); MoveAnchor false extends the selection when
  // goRangeSelect is on. Then the cell is scrolled into view and Click fires.
  void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor);
  void MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
  // Scrolls so that the cell is in view.
  void ClampInView(const TGridCoord& Coord);
  void MoveTopLeft(Integer ALeft, Integer ATop);
  // The largest LeftCol / TopRow that still fills the view.
  Integer MaxLeftCol();
  Integer MaxTopRow();
  void UpdateScrollRange();
  void UpdateScrollPos();
  bool IsActiveControl();

  // A one-pixel dotted line across the grid at Pos, drawn by XOR (twice leaves no trace).
  void XorLine(Integer Pos, bool Vertical);
  // R, placed left to right, where the grid shows it: right to left mirrored over the client width.
  TRect Mirror(TRect R);

  TGridState FGridState = gsNormal;
  TColor FFixedColor = clBtnFace;

private:
  struct TAxisView {
    Int64 FixedBoundary = 0;   // pixels of the fixed cells
    Int64 Extent = 0;          // the client size
    Integer First = 0;         // LeftCol / TopRow
    Integer LastFull = 0;      // last scrolling cell wholly in view (First - 1 when none)
    Integer LastPartial = 0;   // last scrolling cell at least partly in view
    Int64 GridBoundary = 0;    // where the last cell in view ends (at most Extent)
  };
  TAxisView AxisView(const grids::TGridAxis& Axis, Integer Fixed, Integer First, Int64 Extent) const;
  TAxisView HorzView();
  TAxisView VertView();
  // Position of a cell on its axis, or false when out of view.
  bool CellSpan(const grids::TGridAxis& Axis, const TAxisView& View, Integer Fixed, Integer Index, Int64& From,
                Int64& To) const;
  Integer CellAtPixel(const grids::TGridAxis& Axis, const TAxisView& View, Integer Fixed, Int64 Pixel) const;
  void UpdateLines();
  void SizeAxis(bool Columns, Integer NewCount);
  void ScrollBy(Int64 DX, Int64 DY, const TAxisView& H, const TAxisView& V);
  void ModifyScrollBar(int Bar, WORD Code, Integer Pos);
  void InvalidateSelection(const TGridRect& Old, const TGridRect& New);
  void InvalidateBox(Integer Left, Integer Top, Integer Right, Integer Bottom);
  void PaintLines(TCanvas* C, const TAxisView& H, const TAxisView& V);
  void DrawCells(TCanvas* C, const TAxisView& H, const TAxisView& V, Integer ColFrom, Integer ColTo, Integer RowFrom,
                 Integer RowTo, bool Fixed);
  TGridDrawState CellState(Integer ACol, Integer ARow, bool Fixed, bool Focused, const TGridRect& Sel) const;
  Integer PageRows();
  // Mouse states.
  void ShowSizingLine(bool Show);
  void ShowMoveLine(bool Show);
  // The line of the sizing or moving under way.
  void ShowStateLine(bool Show);
  Integer MoveLinePos();
  void EndMouseState();
  void SelectingTick();
  Integer FSizingIndex = -1;
  Integer FSizingPos = 0;
  Integer FSizingOfs = 0;
  Integer FSizingStart = 0;   // where the sized column (row) begins
  bool FLineShown = false;
  Integer FMoveIndex = -1;
  Integer FMovePos = -1;
  Integer FShownLine = 0;
  TGridCoord FFixedPress{-1, -1};
  // The inplace editor.
  void CancelEdit();
  void ValidateEditor();
  void PlaceCurrent(TGridCoord Current, TGridCoord Anchor, bool Show);
  TInplaceEdit* FInplaceEdit = nullptr;
  bool FEditorMode = false;
  String FEditText;   // what GetEditText gave when the editor showed: Esc brings it back
  friend class TInplaceEdit;

  grids::TGridAxis FCols;
  grids::TGridAxis FRows;
  Integer FFixedCols = 1;
  Integer FFixedRows = 1;
  Integer FGridLineWidth = 1;
  TGridCoord FTopLeft{1, 1};
  TGridCoord FCurrent{1, 1};
  TGridCoord FAnchor{1, 1};
  TGridOptions FOptions;
  TScrollStyle FScrollBars = ssBoth;
  TBorderStyle FBorderStyle = bsSingle;
  bool FDefaultDrawing = true;
  bool FCtl3D = true;
  bool FUpdating = false;
  bool FInScrollUpdate = false;
};

// ---------------------------------------------------------------------------------------------
// TInplaceEdit
// ---------------------------------------------------------------------------------------------
// The editor of the current cell: a borderless masked edit, a child of its grid. Its changes reach
// the grid through SetEditText; keys that move between cells (arrows at the edge of the text,
// Up, Down, Page keys, Tab, Enter, Esc) go to the grid.
class TInplaceEdit : public TCustomMaskEdit {
  ZELK_CLASS(TInplaceEdit, TCustomMaskEdit)
public:
  explicit TInplaceEdit(TComponent* AOwner);
  TCustomGrid* GetGrid() const { return FGrid; }
  // Shows the editor at Loc (client coordinates of the grid) / hides it.
  void Move(const TRect& Loc);
  void HideEdit();
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void Change() override;
  // Loads the current cell's edit mask, length limit and text, quietly (no change reaches the
  // grid); the grid calls it as the editor moves to a cell.
  virtual void UpdateContents();
  // The editor's window has been placed over its cell (Move calls it).
  virtual void BoundsChanged() {}

private:
  TCustomGrid* FGrid = nullptr;
  friend class TCustomGrid;
};

// ---------------------------------------------------------------------------------------------
// TCustomDrawGrid, TDrawGrid
// ---------------------------------------------------------------------------------------------
class TCustomDrawGrid : public TCustomGrid {
  ZELK_CLASS(TCustomDrawGrid, TCustomGrid)
public:
  explicit TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TNotifyEvent OnTopLeftChanged;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)> OnGetEditText;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)> OnSetEditText;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)> OnGetEditMask;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow)> OnFixedCellClick;

protected:
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  void FixedCellClick(Integer ACol, Integer ARow) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  String GetEditMask(Integer ACol, Integer ARow) override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(Integer ACol, Integer ARow) override;
  void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
  ZELK_CLASS(TDrawGrid, TCustomDrawGrid)
public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// TStringGrid
// ---------------------------------------------------------------------------------------------
class TStringGrid;

// A row or a column of a string grid as a list: entry I is the cell in column (row) I, for the
// columns 0 .. ColCount-1 (rows 0 .. RowCount-1). Assign copies texts and object references.
class TStringGridStrings : public TStrings {
  ZELK_CLASS(TStringGridStrings, TStrings)
public:
  TStringGridStrings(TStringGrid* AGrid, bool AIsRow, Integer AIndex) : FGrid(AGrid), FIsRow(AIsRow), FIndex(AIndex) {}
  Integer GetCount() const override;
  void Clear() override;
  // A line of a grid neither grows nor shrinks: EInvalidGridOperation.
  void Delete(Integer Index) override;
  void Insert(Integer Index, const String& S) override;
  void Assign(TPersistent* Source) override;

protected:
  String Get(Integer Index) const override;
  void Put(Integer Index, const String& S) override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;

private:
  void Cell(Integer Index, Integer& ACol, Integer& ARow) const;
  TStringGrid* FGrid;
  bool FIsRow;
  Integer FIndex;
};

class TStringGrid : public TDrawGrid {
  ZELK_CLASS(TStringGrid, TDrawGrid)
public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  // Any column and row >= 0, within the counts or not; a negative index reads "" / nullptr, and a
  // write raises EInvalidGridOperation "Grid index out of range".
  String GetCells(Integer ACol, Integer ARow) const { return String(FStore.Text(ACol, ARow)); }
  StringView CellView(Integer ACol, Integer ARow) const { return FStore.Text(ACol, ARow); }
  // Reads column ACol's texts row by row (see TCellStore::TColumnCursor: Reset after any change).
  grids::TCellStore::TColumnCursor ColumnCursor(Integer ACol) const { return {FStore, ACol}; }
  // Reads the rows' texts row by row (see TCellStore::TRowCursor: Reset after any change).
  grids::TCellStore::TRowCursor RowCursor() const { return grids::TCellStore::TRowCursor(FStore); }
  void SetCells(Integer ACol, Integer ARow, const String& Value);
  TObject* GetObjects(Integer ACol, Integer ARow) const { return FStore.Object(ACol, ARow); }
  // The cells holding an object, within the counts or not (TCellStore::ObjectCells).
  std::vector<std::pair<Integer, Integer>> ObjectCells() const { return FStore.ObjectCells(); }
  void SetObjects(Integer ACol, Integer ARow, TObject* Value);
  // Row To's objects become row From's, held once for both (TCellStore::ShareObjects); false,
  // nothing changed, where the store cannot share them.
  bool ShareRowObjects(Integer From, Integer To, Integer Columns) { return FStore.ShareObjects(From, To, Columns); }
  // The number the store keeps with row ARow (TCellStore::RowLevel); nothing is repainted.
  Integer GetStoredRowLevel(Integer ARow) const { return FStore.RowLevel(ARow); }
  void SetStoredRowLevel(Integer ARow, Integer Value) { FStore.SetRowLevel(ARow, Value); }
  // The two numbers the store keeps with row ARow (TCellStore::RowTag); nothing is repainted.
  grids::TCellStore::TRowTag GetStoredRowTag(Integer ARow) const { return FStore.RowTag(ARow); }
  void SetStoredRowTag(Integer ARow, grids::TCellStore::TRowTag Value) { FStore.SetRowTag(ARow, Value); }
  // The line's list stays valid while the grid lives, or until 64 other lines of the same kind
  // were asked for.
  TStrings* GetRows(Integer Index);
  void SetRows(Integer Index, TStrings* Value) { GetRows(Index)->Assign(Value); }
  TStrings* GetCols(Integer Index);
  void SetCols(Integer Index, TStrings* Value) { GetCols(Index)->Assign(Value); }

protected:
  // Whole stored rows, within the counts or not, as the store's RotateRows / ExchangeRows /
  // ResetRows: the heights, the current cell and the row lists stay; nothing is repainted.
  void RotateStoredRows(Integer First, Integer Middle, Integer Last) { FStore.RotateRows(First, Middle, Last); }
  void ExchangeStoredRows(Integer A, Integer B) { FStore.ExchangeRows(A, B); }
  void PrefetchStoredRow(Integer ARow) const { FStore.PrefetchRow(ARow); }
  void ResetStoredRows(Integer First, Integer Count) { FStore.ResetRows(First, Count); }
  // The rows emptied while the result lives go back to the store's pool together when it ends
  // (TCellStore::THeldRows), so that the rows made after them come in rising addresses.
  grids::TCellStore::THeldRows HoldEmptiedRows() { return grids::TCellStore::THeldRows(FStore); }
  // A whole stored column, within the counts or not, as the store's MoveColumn: widths and the
  // current cell stay; nothing is repainted.
  void MoveStoredColumn(Integer From, Integer To) { FStore.MoveColumn(From, To); }
  grids::TCellStore::TDetachedRow DetachStoredRow(Integer ARow) { return FStore.DetachRow(ARow); }
  bool AttachStoredRow(Integer ARow, grids::TCellStore::TDetachedRow& Row) { return FStore.AttachRow(ARow, Row); }
  void ExtractStoredRows(std::span<const Integer> Rows, Integer Count,
                         grids::TBorrowedFn<void(std::size_t, grids::TCellStore::TDetachedRow&&)> Take) {
    FStore.ExtractRows(Rows, Count, Take);
  }
  void ExtractMarkedStoredRows(std::span<const std::uint64_t> Marks, Integer Count,
                               grids::TBorrowedFn<void(std::size_t, grids::TCellStore::TDetachedRow&&)> Take) {
    FStore.ExtractMarkedRows(Marks, Count, Take);
  }
  void MergeStoredRows(Integer Count, std::span<const Integer> Targets,
                       grids::TBorrowedFn<grids::TCellStore::TDetachedRow(std::size_t)> Give) {
    FStore.MergeRows(Count, Targets, Give);
  }

  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void SizeChanged(Integer OldColCount, Integer OldRowCount) override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;

private:
  struct TLineCache {
    std::unordered_map<Integer, std::unique_ptr<TStringGridStrings>> Lines;
    std::vector<Integer> Order;   // oldest first
  };
  TStrings* Line(TLineCache& Cache, bool IsRow, Integer Index);
  grids::TCellStore FStore;
  TLineCache FRowLines;
  TLineCache FColLines;
};
