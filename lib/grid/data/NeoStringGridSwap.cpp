// TNeoStringGrid: running numbers written into a column or a row, and two columns or rows
// changing places. The swaps move whole cells (texts with their properties objects), so nothing
// is copied, freed or left shared.
#include <algorithm>
#include <utility>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Swaps two entries of a per-row flag list; an entry past its end counts as Fill.
void SwapListEntries(TIntList& List, Integer A, Integer B, Integer Fill) {
  // The longer of the two positions decides the length: with 3 entries, A = 1 and B = 5, the list
  // is padded to 6 entries before the swap.
  const Integer size = std::max(A, B) + 1;
  // With both entries past the end both count as Fill, so swapping them would change nothing and
  // the list stays short.
  if (A < 0 || B < 0 || (A >= List.GetCount() && B >= List.GetCount())) return;
  while (List.GetCount() < size) List.Add(Fill);
  // Taken after the padding, because adding entries can move the array. Both values are read
  // before either is written.
  const Pointer* items = List.List();
  const Integer a = TIntList::FromItem(items[A]), b = TIntList::FromItem(items[B]);
  List.SetInteger(A, b);
  List.SetInteger(B, a);
}

// Unlike SwapListEntries this extends the flags even when both positions lie past the end; new
// flags are 0.
void SwapFlags(std::vector<Byte>& Flags, Integer A, Integer B) {
  if (A < 0 || B < 0) return;
  const auto need = static_cast<std::size_t>(std::max(A, B) + 1);
  if (Flags.size() < need) Flags.resize(need, 0);
  std::swap(Flags[static_cast<std::size_t>(A)], Flags[static_cast<std::size_t>(B)]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Numbering
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AutoNumberCol(Integer ACol) {
  if (GetRowCount() <= 0) return;
  const Integer n = GetRowCount() - GetFixedRows() - GetFixedFooters();
  // A negative start counts as 0. With 10 rows, 1 fixed row, 1 footer and offset 0, n is 8:
  // ascending, row 1 gets 1 and row 8 gets 8; descending, row 8 gets 1. A start of 2 leaves the
  // first two cells in that direction untouched and begins with the number 3.
  for (Integer k = std::max(0, St().FAutoNumberStart); k < n; ++k) {
    const Integer row = St().FAutoNumberDirection == sdAscending ? GetFixedRows() + k : GetFixedRows() + n - 1 - k;
    SetInts(ACol, row, k + 1 + St().FAutoNumberOffset);
  }
}

void TNeoStringGrid::AutoNumberRow(Integer ARow) {
  if (GetRowCount() <= 0) return;
  const Integer n = GetColCount() - GetFixedCols() - GetFixedRightCols();
  // The same count as in AutoNumberCol, run across the columns between the fixed left and fixed
  // right ones; nothing is written when no column lies there.
  for (Integer k = std::max(0, St().FAutoNumberStart); k < n; ++k) {
    const Integer col = St().FAutoNumberDirection == sdAscending ? GetFixedCols() + k : GetFixedCols() + n - 1 - k;
    SetInts(col, ARow, k + 1 + St().FAutoNumberOffset);
  }
}

// ---------------------------------------------------------------------------------------------
// Swapping
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::SwapCellControls(Integer From, Integer To, bool Columns) {
  if (FNumCellControls <= 0) return;
  for (Integer i = 0; i < FControlList->GetCount(); ++i) {
    TControlItem* item = FControlList->GetControl(i);
    const Integer at = Columns ? item->GetX() : item->GetY();
    // One decision per control, so a control moved from From to To is not moved back by the second
    // comparison.
    const Integer moved = at == From ? To : at == To ? From : at;
    if (moved == at) continue;
    if (Columns)
      item->SetX(moved);
    else
      item->SetY(moved);
  }
  Grid->CellControlsUpdate();
}

void TNeoStringGrid::SwapColumns(Integer ACol1, Integer ACol2) {
  if (ACol1 == ACol2 || ACol1 < 0 || ACol2 < 0 || ACol1 >= GetColCount() || ACol2 >= GetColCount()) return;
  // Cells and cell controls are addressed by real column, widths and the sort column by display
  // column, so both kinds of index are needed.
  const Integer real1 = DisplToRealCol(ACol1), real2 = DisplToRealCol(ACol2);
  for (Integer r = 0; r < GetRowCount(); ++r) SwapCells(TGridCoord{real1, r}, TGridCoord{real2, r});
  const Integer width = GetColWidths(ACol1);
  SetColWidths(ACol1, GetColWidths(ACol2));
  SetColWidths(ACol2, width);
  TSortSettings* sort = GetSortSettings();
  // The sort column follows its data to the new position.
  if (sort->GetColumn() == ACol1)
    sort->SetColumn(ACol2);
  else if (sort->GetColumn() == ACol2)
    sort->SetColumn(ACol1);
  St().SwapCellControls(real1, real2, true);
  Invalidate();
}

void TNeoStringGrid::SwapRows(Integer ARow1, Integer ARow2) {
  if (ARow1 == ARow2 || ARow1 < 0 || ARow2 < 0 || ARow1 >= GetRowCount() || ARow2 >= GetRowCount()) return;
  BeginUpdate();
  // EndUpdate runs on every way out, after the two repaints below.
  const auto bracket = ScopeExit([this] { EndUpdate(); });
  ExchangeStoredRows(ARow1, ARow2);
  const Integer height = GetRowHeights(ARow1);
  SetRowHeights(ARow1, GetRowHeights(ARow2));
  SetRowHeights(ARow2, height);
  St().SwapCellControls(RealRowIndex(ARow1), RealRowIndex(ARow2), false);
  RepaintRow(ARow1);
  RepaintRow(ARow2);
}

// Touches no data; the range test keeps the address within the cross-reference list.
void TNeoStringGrid::TState::PrefetchSortRow(Integer ARow) const {
  if (ARow >= 0 && ARow < FSortRowXRef->GetCount()) grids::Prefetch(FSortRowXRef->List() + ARow);
  Grid->PrefetchStoredRow(ARow);
}

// Row indexes are not checked against the row count here, as SwapRows does; that is left to the
// caller.
void TNeoStringGrid::SortSwapRows(Integer ARow1, Integer ARow2) {
  // Counted even when both rows are the same.
  ++St().FSwaps;
  if (ARow1 == ARow2) return;
  // Swapped only when both rows have an entry, so the list is never padded with made-up
  // references.
  if (ARow1 < St().FSortRowXRef->GetCount() && ARow2 < St().FSortRowXRef->GetCount()) SwapListEntries(*St().FSortRowXRef, ARow1, ARow2, 0);
  if (St().FEnabledRows->GetCount() > 0) SwapListEntries(*St().FEnabledRows, ARow1, ARow2, 0);
  TSortSettings* sort = GetSortSettings();
  // In single-column mode only that column's cells change places; heights, selection, modified
  // flags and FSortRow stay where they are.
  if (sort->GetSingleColumn()) {
    Integer column = sort->GetColumn();
    if (column < 0 && sort->GetIndexShow() && St().FSortIndexes->GetCount() > 0)
      column = static_cast<Integer>(static_cast<Cardinal>(St().FSortIndexes->GetInteger(0)) & 0xFFFF);
    if (column >= 0) SwapCells(TGridCoord{column, ARow1}, TGridCoord{column, ARow2});
    return;
  }
  const Integer height1 = GetRowHeights(ARow1), height2 = GetRowHeights(ARow2);
  if (height1 != height2) {
    SetRowHeights(ARow1, height2);
    SetRowHeights(ARow2, height1);
  }
  ExchangeStoredRows(ARow1, ARow2);
  // Otherwise the selection stays at its position while the rows move beneath it.
  if (GetMouseActions()->GetDisjunctRowSelect() && St().FNavigation->GetMoveRowOnSort())
    SwapFlags(St().FRowSelect, RealRowIndex(ARow1), RealRowIndex(ARow2));
  if (GetShowModified()->GetEnabled()) SwapListEntries(*St().FModifiedRows, ARow1, ARow2, 0);
  // FSortRow keeps pointing at the same row's data after the exchange.
  if (St().FSortRow == ARow1)
    St().FSortRow = ARow2;
  else if (St().FSortRow == ARow2)
    St().FSortRow = ARow1;
}
