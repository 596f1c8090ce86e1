// TNeoStringGrid: sorting the normal rows by one column, by the sort list and within the children
// of nodes, restoring the unsorted order, and the range quicksorts under them.
//
// The frame of a sort: column 0 kept (NormalCellsOnly), the update bracket, the floating footer
// hidden, three spare rows at the end (the pivot is copied into the middle one), the current row
// handled, and everything restored on every way out, an exception from a handler included. The
// store addresses cells by real column, so the hidden columns take part without being shown.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/data/NeoGridSorter.h"
#include "platform/rtl/ScopeGuard.h"

// ---------------------------------------------------------------------------------------------
// Spare rows and column 0
// ---------------------------------------------------------------------------------------------
void TNeoGridSorter::EmptyRows(TNeoStringGrid* Grid, Integer From) {
  const Integer cols = Grid->TotalColCount();
  for (Integer r = From; r < Grid->GetRowCount(); ++r)
    for (Integer c = 0; c < cols; ++c) {
      if (Grid->GetGridObject(c, r)) Grid->SetGridObject(c, r, nullptr);
      if (!Grid->CellView(c, r).empty()) Grid->SetGridCell(c, r, String());
    }
}

TNeoGridSorter::TSpareRows::TSpareRows(TNeoStringGrid* Grid)
    : FGrid(Grid), FOldRowCount(Grid->GetRowCount()), FOldMaxRowCount(Grid->FMaxRowCount) {
  const bool stale = FOldRowCount < FOldMaxRowCount - Grid->NumHiddenRows();
  Grid->SetRowCount(FOldRowCount + 3);
  // Rows once used keep their cells in the store past RowCount: let go of them first.
  if (stale) TNeoGridSorter::EmptyRows(Grid, FOldRowCount);
  Grid->FNormalRowCount = FOldRowCount;
}

void TNeoGridSorter::TSpareRows::Empty() {
  TFlagScope nil(FGrid->FNilObjects, true);
  TNeoGridSorter::EmptyRows(FGrid, FOldRowCount);
}

TNeoGridSorter::TSpareRows::~TSpareRows() {
  Empty();
  FGrid->SetRowCount(FOldRowCount);
  FGrid->FMaxRowCount = FOldMaxRowCount;
}

TNeoGridSorter::TColumnZeroKeeper::TColumnZeroKeeper(TNeoStringGrid* Grid) : FGrid(Grid) {
  FCells.reserve(static_cast<std::size_t>(Grid->GetRowCount()));
  for (Integer r = 0; r < Grid->GetRowCount(); ++r) FCells.emplace_back(Grid->GetGridCell(0, r), Grid->GetGridObject(0, r));
}

TNeoGridSorter::TColumnZeroKeeper::~TColumnZeroKeeper() {
  for (Integer r = 0; r < static_cast<Integer>(FCells.size()); ++r) {
    FGrid->SetGridCell(0, r, FCells[static_cast<std::size_t>(r)].first);
    FGrid->SetGridObject(0, r, FCells[static_cast<std::size_t>(r)].second);
  }
}

void TNeoGridSorter::CopyPivotRow(TNeoStringGrid* Grid, Integer ARow) {
  const Integer pivot = Grid->GetRowCount() - 2;
  const bool cellwise = static_cast<bool>(Grid->OnGetDisplText);
  const bool shown = cellwise && Grid->GetSortSettings()->GetSortOnVirtualCells();
  for (Integer c = 0; c < Grid->TotalColCount(); ++c) {
    if (shown)
      Grid->SetCellEx(c, pivot, Grid->GetCellEx(c, ARow));
    else
      Grid->SetGridCell(c, pivot, Grid->GetGridCell(c, ARow));
    Grid->SetGridObject(c, pivot, Grid->GetGridObject(c, ARow));
  }
}

// ---------------------------------------------------------------------------------------------
// The range quicksort, over grid rows or over keys
// ---------------------------------------------------------------------------------------------
namespace {

// Hoare's partition around the middle row's copy, as both ways share it. Way answers Pivot(m)
// (prepares the pivot), PivotVs(i) and VsPivot(j) (the line comparisons against it), Differ(i, j)
// (whether a swap is worth it) and Swap(i, j).
template <class Way>
void QuickSortWith(Way& W, Integer Target, Integer Left, Integer Right) {
  while (Left < Right) {
    W.Pivot((Left + Right) / 2);
    Integer i = Left, j = Right;
    do {
      while (W.PivotVs(i) == Target && i < Right) ++i;
      while (W.VsPivot(j) == Target && j > Left) --j;
      if (i <= j) {
        if (i != j && W.Differ(i, j)) W.Swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (Left < j) QuickSortWith(W, Target, Left, j);
    Left = i;
  }
}

}  // namespace

// The grid's own comparisons: the pivot row is the spare row RowCount - 2 (or row m itself when
// the raw comparison reads display texts the spare row would not get).
class TNeoGridSorter::TGridRowsWay {
public:
  TGridRowsWay(TNeoStringGrid* Grid, bool Indexed, Integer ACol) : FGrid(Grid), FIndexed(Indexed), FCol(ACol) {
    FPivotInPlace = !Indexed && Grid->GetSortSettings()->GetSortOnVirtualCells() && Grid->OnGetDisplText &&
                    Grid->OnRawCompare;
  }
  void Pivot(Integer M) {
    TNeoGridSorter::CopyPivotRow(FGrid, M);
    FPivot = FPivotInPlace ? M : FGrid->GetRowCount() - 2;
  }
  Integer PivotVs(Integer I) { return Line(FPivot, I); }
  Integer VsPivot(Integer J) { return Line(J, FPivot); }
  bool Differ(Integer I, Integer J) { return FIndexed || Line(I, J) != 0; }
  void Swap(Integer I, Integer J) { FGrid->SortSwapRows(I, J); }

private:
  Integer Line(Integer A, Integer B) {
    return FIndexed ? FGrid->CompareLineIndexed(0, A, B) : FGrid->CompareLine(FCol, A, B);
  }
  TNeoStringGrid* FGrid;
  bool FIndexed;
  Integer FCol;
  bool FPivotInPlace = false;
  Integer FPivot = 0;
};

// Keys read once per row and column (a column's on its first comparison) and compared by the same
// routine as CompareRows; the rows move as they would, and Compares and Swaps count the same.
class TNeoGridSorter::TKeysWay {
public:
  TKeysWay(TNeoStringGrid* Grid, bool Indexed, Integer ACol, Integer Left, Integer Right)
      : FGrid(Grid), FIndexed(Indexed), FCol(ACol), FLeft(Left), FStyle(TNeoGridSorter::StartStyle(Grid)) {
    FIdOfRow.resize(static_cast<std::size_t>(Right - Left + 1));
    for (std::size_t k = 0; k < FIdOfRow.size(); ++k) FIdOfRow[k] = static_cast<uint32_t>(k);
    FKeys.resize(static_cast<std::size_t>(Grid->TotalColCount()));
  }
  void Pivot(Integer M) { FPivotId = Id(M); }
  Integer PivotVs(Integer I) { return Line(FPivotId, Id(I)); }
  Integer VsPivot(Integer J) { return Line(Id(J), FPivotId); }
  bool Differ(Integer I, Integer J) { return FIndexed || Line(Id(I), Id(J)) != 0; }
  void Swap(Integer I, Integer J) {
    FGrid->SortSwapRows(I, J);
    std::swap(FIdOfRow[static_cast<std::size_t>(I - FLeft)], FIdOfRow[static_cast<std::size_t>(J - FLeft)]);
  }

private:
  uint32_t Id(Integer Row) const { return FIdOfRow[static_cast<std::size_t>(Row - FLeft)]; }

  TSortOperand& Key(Integer ACol, uint32_t AId) {
    auto& keys = FKeys[static_cast<std::size_t>(ACol)];
    if (!keys) {
      keys = std::make_unique<std::vector<TSortOperand>>(FIdOfRow.size());
      for (std::size_t k = 0; k < FIdOfRow.size(); ++k) {
        const Integer row = FLeft + static_cast<Integer>(k);
        TSortOperand& key = (*keys)[FIdOfRow[k]];
        key = TSortOperand(FGrid, ACol, row, TNeoGridSorter::SortText(FGrid, ACol, row));
        key.Prime(FStyle);
      }
    }
    return (*keys)[AId];
  }

  Integer Compare(Integer ACol, uint32_t A, uint32_t B, TSortDirection Direction) {
    ++FGrid->FCompares;
    static const String none;
    return TNeoGridSorter::CompareOperands(FGrid, ACol, FStyle, none, none, Key(ACol, A), Key(ACol, B), Direction);
  }

  // CompareLine and CompareLineIndexed over keys.
  Integer Line(uint32_t A, uint32_t B) {
    TSortSettings* settings = FGrid->GetSortSettings();
    const bool full = settings->GetFull();
    if (FIndexed) {
      TSortIndexList* list = FGrid->GetSortIndexes();
      for (Integer i = 0; i < list->GetCount(); ++i) {
        const Cardinal entry = static_cast<Cardinal>(list->GetInteger(i));
        const Integer c = static_cast<Integer>(entry & 0x7FFFFFFFu);
        const bool descending = (entry & 0x80000000u) != 0;
        const Integer r = FGrid->IsIgnoredColumn(c) ? 0 : Compare(c, A, B, descending ? sdDescending : sdAscending);
        if (r != 0) return descending ? -r : r;
        if (!full) return 0;
      }
      return 0;
    }
    const Integer last = FGrid->TotalColCount() - 2;
    for (Integer c = FCol;; ++c) {
      const Integer r = FGrid->IsIgnoredColumn(c) ? 0 : Compare(c, A, B, settings->GetDirection());
      if (r != 0 || !full || c > last) return r;
    }
  }

  TNeoStringGrid* FGrid;
  bool FIndexed;
  Integer FCol;
  Integer FLeft;
  TSortStyle FStyle;
  uint32_t FPivotId = 0;
  std::vector<uint32_t> FIdOfRow;
  std::vector<std::unique_ptr<std::vector<TSortOperand>>> FKeys;
};

void TNeoGridSorter::SortRange(TNeoStringGrid* Grid, bool Indexed, Integer ACol, Integer Left, Integer Right) {
  if (Left >= Right || (!Indexed && (ACol < 0 || ACol >= Grid->TotalColCount()))) return;
  const Integer target = Indexed ? 1 : Grid->FSortDir;
  if (KeysAllowed(Grid)) {
    TKeysWay way(Grid, Indexed, ACol, Left, Right);
    QuickSortWith(way, target, Left, Right);
  } else {
    TGridRowsWay way(Grid, Indexed, ACol);
    QuickSortWith(way, target, Left, Right);
  }
}

void TNeoStringGrid::QuickSortRange(Integer ACol, Integer Left, Integer Right) {
  FSortDir = GetSortSettings()->GetDirection() == sdAscending ? 1 : -1;
  TNeoGridSorter::SortRange(this, false, ACol, Left, Right);
}

void TNeoStringGrid::QuickSortRangeIndexed(Integer Left, Integer Right) {
  FSortDir = GetSortSettings()->GetDirection() == sdAscending ? 1 : -1;
  TNeoGridSorter::SortRange(this, true, -1, Left, Right);
}

void TNeoStringGrid::QuickUnSortRange(Integer Left, Integer Right) {
  TIntList& xref = *FUnSortRowXRef;
  while (Left < Right) {
    const Integer v = xref.GetInteger((Left + Right) / 2);
    Integer i = Left, j = Right;
    do {
      while (xref.GetInteger(i) < v && i < Right) ++i;
      while (v < xref.GetInteger(j) && j > Left) --j;
      if (i <= j) {
        const Integer a = xref.GetInteger(i), b = xref.GetInteger(j);
        if (i != j && a != b) {
          SortSwapRows(i, j);
          xref.SetInteger(i, b);
          xref.SetInteger(j, a);
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (Left < j) QuickUnSortRange(Left, j);
    Left = i;
  }
}

void TNeoStringGrid::QuickSort(Integer ACol, Integer Left, Integer Right) {
  TNeoGridSorter::TSpareRows spare(this);
  QuickSortRange(ACol, Left, Right);
}

void TNeoStringGrid::QuickSortIndexed(Integer Left, Integer Right) {
  TNeoGridSorter::TSpareRows spare(this);
  QuickSortRangeIndexed(Left, Right);
}

// ---------------------------------------------------------------------------------------------
// The sorts
// ---------------------------------------------------------------------------------------------
// What a whole sort keeps and gives back on every way out: column 0, the top row (with
// KeepScrollOnSort), the floating footer's visibility and FixedFooters (when Footer), ClearTextOnly,
// and the update bracket.
class TNeoGridSorter::TSortFrame {
public:
  TSortFrame(TNeoStringGrid* Grid, bool Footer) : FGrid(Grid), FFooter(Footer) {
    TSortSettings* settings = Grid->GetSortSettings();
    if (settings->GetNormalCellsOnly() && Grid->GetFixedCols() > 0) FColumnZero = std::make_unique<TColumnZeroKeeper>(Grid);
    FTopRow = Grid->GetTopRowEx();
    FClearTextOnly = Grid->FClearTextOnly;
    Grid->FClearTextOnly = false;
    FFixedFooters = Grid->FFixedFooters;
    FFooterVisible = Footer && Grid->FloatingFooterVisible();
    Grid->BeginUpdate();
    if (FFooterVisible) Grid->GetFloatingFooter()->SetVisible(false);
  }
  ~TSortFrame() {
    FColumnZero.reset();
    if (FGrid->GetNavigation()->GetKeepScrollOnSort()) FGrid->SetTopRowEx(FTopRow);
    if (FFooterVisible) FGrid->GetFloatingFooter()->SetVisible(true);
    if (FFooter) FGrid->FFixedFooters = FFixedFooters;
    FGrid->FClearTextOnly = FClearTextOnly;
    FGrid->EndUpdate();
    if (!FFooter) return;
    if (FFooterVisible) FGrid->UpdateFooter();
    if (FRepaintSearch && FGrid->GetSearchFooter()->GetVisible() && FGrid->GetSearchPanel() &&
        FGrid->GetSearchPanel()->GetVisible())
      FGrid->GetSearchPanel()->Invalidate();
  }
  TSortFrame(const TSortFrame&) = delete;
  TSortFrame& operator=(const TSortFrame&) = delete;
  void RepaintSearchPanel() { FRepaintSearch = true; }

private:
  TNeoStringGrid* FGrid;
  bool FFooter;
  std::unique_ptr<TColumnZeroKeeper> FColumnZero;
  Integer FTopRow = 0;
  bool FClearTextOnly = false;
  Integer FFixedFooters = 0;
  bool FFooterVisible = false;
  bool FRepaintSearch = false;
};

namespace {

bool IsNormalRow(TNeoStringGrid* Grid, Integer ARow) {
  return ARow >= Grid->GetFixedRows() && ARow < Grid->GetRowCount();
}

}  // namespace

void TNeoStringGrid::InitSortXRef() {
  FSortRowXRef->Clear();
  for (Integer r = 0; r < GetRowCount(); ++r) FSortRowXRef->Add(r);
}

void TNeoStringGrid::QSort() {
  TSortSettings* settings = GetSortSettings();
  if (settings->GetColumn() < 0) return;
  if (FSortRowXRef->GetCount() != GetRowCount()) InitSortXRef();
  FSortIndexes->Clear();
  TNeoGridSorter::TSortFrame frame(this, true);
  const Integer current = GetRowEx();
  const bool moveRow = FNavigation->GetMoveRowOnSort();
  const bool disjunct = FMouseActions->GetDisjunctRowSelect();
  {
    TNeoGridSorter::TSpareRows spare(this);
    FSortRow = current;
    if (moveRow && !disjunct && IsNormalRow(this, GetRowCount() - 4)) {
      TFlagScope block(FBlockCellChanging, true);
      SetRowEx(GetRowCount() - 4);
    }
    QuickSortRange(settings->GetColumn(), GetFixedRows(), GetRowCount() - FFixedFooters - 4);
    spare.Empty();
    TFlagScope entered(FEntered, false);
    if (moveRow) {
      if (IsNormalRow(this, FSortRow)) {
        TFlagScope block(FBlockCellChanging, true);
        SetRowEx(FSortRow);
      }
      if (FSortRow != current && OnRowChanging) {
        bool allow = true;
        OnRowChanging(this, current, FSortRow, allow);
      }
      FOldRowSel = -1;
    } else if (current >= GetFixedRows() && current < GetRowCount() - FFixedFooters - 1 && !disjunct) {
      SetRowEx(current);
    }
  }
  if (OnRowUpdate && !moveRow) OnRowUpdate(this, current, GetRowEx());
  frame.RepaintSearchPanel();
}

void TNeoStringGrid::QSortIndexed() {
  if (FSortIndexes->GetCount() == 0) throw ENeoGridError(u"No indexes specified for indexed sort");
  if (FSortRowXRef->GetCount() != GetRowCount()) InitSortXRef();
  TNeoGridSorter::TSortFrame frame(this, true);
  const Integer current = GetRowEx();
  const bool moveRow = FNavigation->GetMoveRowOnSort();
  TNeoGridSorter::TSpareRows spare(this);
  FSortRow = current;
  if (moveRow) SetRowEx(GetRowCount() - 3);
  QuickSortRangeIndexed(GetFixedRows(), GetRowCount() - FFixedFooters - 4);
  spare.Empty();
  TFlagScope entered(FEntered, false);
  if (moveRow) {
    if (IsNormalRow(this, FSortRow)) SetRowEx(FSortRow);
    FOldRowSel = -1;
  } else if (IsNormalRow(this, current)) {
    SetRowEx(current);
  }
}

void TNeoStringGrid::QSortGroup() { QSortGroupRows(false); }

void TNeoStringGrid::QSortGroupIndexed() { QSortGroupRows(true); }

void TNeoStringGrid::QSortGroupRows(bool Indexed) {
  TSortSettings* settings = GetSortSettings();
  if (!Indexed && settings->GetColumn() < 0) return;
  if (FSortRowXRef->GetCount() != GetRowCount()) InitSortXRef();
  TNeoGridSorter::TSortFrame frame(this, false);
  TNeoGridSorter::TSpareRows spare(this);
  const Integer current = GetRowEx();
  const bool moveRow = FNavigation->GetMoveRowOnSort();
  FSortRow = current;
  if (moveRow) {
    TFlagScope block(FBlockCellChanging, true);
    SetRowEx(GetRowCount() - 3);
  }
  const Integer first = GetFixedRows(), last = GetRowCount() - 3 - FFixedFooters - 1;
  Integer deepest = -1;
  for (Integer r = first; r <= last; ++r)
    if (IsNode(r)) deepest = std::max(deepest, GetNodeLevel(r));
  for (Integer r = first; r <= last && deepest >= 0; ++r) {
    if (!IsNode(r) || GetNodeState(r) || GetNodeLevel(r) != deepest) continue;
    const Integer lastChild = std::min(r + GetNodeSpan(r) - 1, last);
    if (lastChild - r < 2) continue;
    if (Indexed)
      QuickSortRangeIndexed(r + 1, lastChild);
    else
      QuickSortRange(settings->GetColumn(), r + 1, lastChild);
  }
  spare.Empty();
  TFlagScope entered(FEntered, false);
  if (moveRow) {
    if (IsNormalRow(this, FSortRow)) {
      TFlagScope block(FBlockCellChanging, true);
      SetRowEx(FSortRow);
    }
    if (FSortRow != current && OnRowChanging) {
      bool allow = true;
      OnRowChanging(this, current, FSortRow, allow);
    }
    FOldRowSel = -1;
  } else if (IsNormalRow(this, current)) {
    SetRowEx(current);
  }
}

void TNeoStringGrid::QUnSort() {
  if (FSortRowXRef->GetCount() == 0 || HasNodes()) return;
  // Rows inserted or removed since the cross-reference was made: the order since then is the
  // unsorted one.
  if (FSortRowXRef->GetCount() != GetRowCount()) InitSortXRef();
  FUnSortRowXRef->Clear();
  for (Integer i = 0; i < FSortRowXRef->GetCount(); ++i) FUnSortRowXRef->Add(FSortRowXRef->GetInteger(i));
  TSortSettings* settings = GetSortSettings();
  {
    std::unique_ptr<TNeoGridSorter::TColumnZeroKeeper> columnZero;
    if (settings->GetNormalCellsOnly() && GetFixedCols() > 0) columnZero = std::make_unique<TNeoGridSorter::TColumnZeroKeeper>(this);
    BeginUpdate();
    const auto endUpdate = ScopeExit([this] { EndUpdate(); });
    QuickUnSortRange(0, GetRowCount() - 1);
    if (settings->GetIndexShow()) FSortIndexes->Clear();
    columnZero.reset();
  }
  settings->SetColumn(-1);
}

void TNeoStringGrid::Sort(Integer ACol, TSortDirection Direction) {
  TSortSettings* settings = GetSortSettings();
  settings->SetColumn(ACol);
  settings->SetDirection(Direction);
  QSort();
  if (FNumCellControls > 0) CellControlsUpdate(true);
}

void TNeoStringGrid::SortByColumn(Integer ACol) {
  if (GetRowCount() <= 1) return;
  GetSortSettings()->SetColumn(ACol);
  QSort();
}
