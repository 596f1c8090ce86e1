// TNeoStringGrid: inserting and removing rows and columns, normal and child rows of nodes.
//
// A row carries its cells' texts with their properties references (which hold the user objects,
// graphics, colours and merges), its height, its entries in the modified-rows, enabled-rows and
// disjunct row-selection lists, and the cell controls recorded on its real row. The cell store
// addresses every stored column, hidden ones included, so rows and columns move by moving texts
// and references over all of them; a vacated cell drops its reference without freeing it (the
// object lives on where it was moved to).
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Count zero entries at Index of a per-row list, while Index is below the list's count.
void InsertZeros(TIntList& List, Integer Index, Integer Count) {
  if (Index < 0 || Index >= List.GetCount()) return;
  for (Integer i = 0; i < Count; ++i) List.Insert(Index, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Moving cells
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MoveCell(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  SetCells(ToCol, ToRow, GetCells(FromCol, FromRow));
  SetObjects(ToCol, ToRow, GetObjects(FromCol, FromRow));
}

void TNeoStringGrid::DropCell(Integer ACol, Integer ARow) {
  SetCells(ACol, ARow, String());
  SetObjects(ACol, ARow, nullptr);
}

void TNeoStringGrid::MoveRowCells(Integer From, Integer To) {
  for (Integer c = 0; c < TotalColCount(); ++c) MoveCell(c, From, c, To);
}

void TNeoStringGrid::DropRowCells(Integer ARow) {
  for (Integer c = 0; c < TotalColCount(); ++c) DropCell(c, ARow);
}

// ---------------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::InsertRows(Integer RowIndex, Integer RCount) { InsertRowsAt(RowIndex, RCount, true); }

void TNeoStringGrid::InsertRowsAt(Integer RowIndex, Integer RCount, bool UpdateCellControls) {
  if (RowIndex < 0 || RCount <= 0) return;
  const Integer leftCol = GetLeftCol();
  if (IsSelectionHidden() || GetCol() >= GetColCount() || GetRow() >= GetRowCount()) UnHideSelection();
  SetRowCount(GetRowCount() + RCount);
  if (FNavigation->GetKeepHorizScroll()) SetLeftCol(leftCol);
  // A visible floating footer keeps the last row.
  const Integer last = GetRowCount() - (FloatingFooterVisible() ? 2 : 1);
  for (Integer r = last; r >= RowIndex + RCount; --r) {
    MoveRowCells(r - RCount, r);
    SetRowHeights(r, GetRowHeights(r - RCount));
  }
  for (Integer r = RowIndex; r < RowIndex + RCount; ++r) {
    DropRowCells(r);
    SetRowHeights(r, GetDefaultRowHeight());
  }
  if (ShowModifiedEnabled()) InsertZeros(*FModifiedRows, RowIndex, RCount);
  InsertZeros(*FEnabledRows, RowIndex, RCount);
  if (UpdateCellControls && FNumCellControls > 0) {
    const Integer real = DisplToRealRow(RowIndex);
    for (Integer i = 0; i < FControlList->GetCount(); ++i) {
      TControlItem* item = FControlList->GetControl(i);
      if (item->GetY() >= real) item->SetY(item->GetY() + RCount);
    }
    CellControlsUpdate();
  }
  if (!BeingDestroyed()) DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
}

void TNeoStringGrid::RemoveRowsEx(Integer RowIndex, Integer RCount) {
  if (RowIndex < 0 || RowIndex >= GetRowCount() || RCount <= 0) return;
  RCount = std::min(RCount, GetRowCount() - RowIndex);
  const Integer row = GetRow(), top = GetTopRow();
  BeginUpdate();
  {
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    const Integer count = GetRowCount();
    for (Integer r = RowIndex; r + RCount < count; ++r) MoveRowCells(r + RCount, r);
    // The rows past the new count keep no second reference to what moved up.
    for (Integer r = count - RCount; r < count; ++r) DropRowCells(r);
    if (FMouseActions->GetDisjunctRowSelect() && RowIndex < static_cast<Integer>(FRowSelect.size())) {
      const auto from = FRowSelect.begin() + RowIndex;
      FRowSelect.erase(from, from + std::min<std::ptrdiff_t>(RCount, FRowSelect.end() - from));
    }
    SetRowCount(count - RCount);
    FMaxRowCount = std::max(FMaxRowCount - RCount, GetRowCount());
    if (row < GetRowCount()) {
      SetRow(row);
      SetTopRow(top);
    } else if (GetRowCount() > GetFixedRows()) {
      SetRow(GetFixedRows());
      SetTopRow(GetFixedRows());
    }
  }
  ShiftHiddenRows(RowIndex + RCount - 1, -RCount);
  DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
}

void TNeoStringGrid::AddRow() {
  if (FloatingFooterVisible()) {
    InsertRows(GetRowCount() - 1, 1);
    if (FloatingFooterStyle() == fsFixedLastRow) ClearRows(GetRowCount() - 2, 1);
  } else {
    InsertRows(GetRowCount(), 1);
    ClearRows(GetRowCount() - 1, 1);
  }
}

// Removes RCount rows from RowIndex on: nothing is removed until rows can be.
void TNeoStringGrid::DeleteRowRange(Integer RowIndex, Integer RCount) {
  (void)RowIndex;
  (void)RCount;
}

// ---------------------------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AddColumn() { InsertCols(GetColCount(), 1); }

void TNeoStringGrid::InsertCols(Integer ColIndex, Integer CCount) {
  if (ColIndex < 0 || ColIndex > TotalColCount() || CCount <= 0) return;
  const Integer rows = GetRowCount();
  const Integer oldAll = TotalColCount();
  TCustomGrid::SetColCount(GetColCount() + CCount);
  // The new columns are shown ones at the real index.
  for (Integer i = 0; i < CCount; ++i) {
    FColMap.Insert(ColIndex, false);
    FAllColWidths.insert(FAllColWidths.begin() + ColIndex, GetDefaultColWidth());
  }
  for (Integer c = oldAll - 1; c >= ColIndex; --c)
    for (Integer r = 0; r < rows; ++r) MoveCell(c, r, c + CCount, r);
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c)
    for (Integer r = 0; r < rows; ++r) DropCell(c, r);
  // Display widths shift right from the first new column; the new ones take the default width or
  // their recorded suppression size.
  const Integer first = RealToDisplCol(ColIndex);
  for (Integer k = GetColCount() - 1; k >= first + CCount; --k) SetColWidths(k, GetColWidths(k - CCount));
  for (Integer k = first; k < first + CCount; ++k) {
    const Integer recorded = k < FSuppressColSizes->GetCount() ? FSuppressColSizes->GetInteger(k) : 0;
    SetColWidths(k, recorded != 0 ? recorded : GetDefaultColWidth());
  }
  for (Integer h = 0; h < NumHiddenRows(); ++h) {
    TStrings* cells = HiddenRowCellsAt(h);
    for (Integer i = 0; i < CCount && ColIndex <= cells->GetCount(); ++i) cells->InsertObject(ColIndex, String(), nullptr);
  }
  SetColCount(GetColCount());
}

void TNeoStringGrid::RemoveCols(Integer ColIndex, Integer CCount) {
  if (ColIndex < 0 || ColIndex >= TotalColCount() || CCount <= 0) return;
  CCount = std::min(CCount, TotalColCount() - ColIndex);
  const Integer rows = GetRowCount();
  const Integer oldAll = TotalColCount();
  {
    // The removed cells lose their objects whatever the clearing flags say, and by real column.
    const bool textOnly = FClearTextOnly, saveHidden = FSaveHiddenCells;
    const auto restore = ScopeExit([&] {
      FClearTextOnly = textOnly;
      FSaveHiddenCells = saveHidden;
    });
    FClearTextOnly = false;
    FSaveHiddenCells = false;
    ClearCols(ColIndex, CCount);
  }
  for (Integer c = ColIndex; c + CCount < oldAll; ++c)
    for (Integer r = 0; r < rows; ++r) MoveCell(c + CCount, r, c, r);
  for (Integer c = oldAll - CCount; c < oldAll; ++c)
    for (Integer r = 0; r < rows; ++r) DropCell(c, r);
  // Display widths of the shown columns removed close up.
  Integer shownRemoved = 0;
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c) shownRemoved += !FColMap.IsHidden(c);
  const Integer first = RealToDisplCol(ColIndex);
  for (Integer k = first; k + shownRemoved < GetColCount(); ++k) SetColWidths(k, GetColWidths(k + shownRemoved));
  for (Integer i = 0; i < CCount; ++i) {
    FColMap.Remove(ColIndex);
    FAllColWidths.erase(FAllColWidths.begin() + ColIndex);
  }
  for (Integer h = 0; h < NumHiddenRows(); ++h) {
    TStrings* cells = HiddenRowCellsAt(h);
    for (Integer i = 0; i < CCount && ColIndex < cells->GetCount(); ++i) cells->Delete(ColIndex);
  }
  TCustomGrid::SetColCount(GetColCount() - shownRemoved);
  SetColCount(GetColCount());
  DoCellsChanged(TRect{ColIndex, 0, ColIndex + CCount, rows - 1});
}

// Inserts a row outside any node before ARow: nothing until rows can be inserted.
void TNeoStringGrid::InsertNormalRow(Integer ARow) { (void)ARow; }

// Inserts a child row of the node at ARow at position InsertAt: nothing until nodes exist.
void TNeoStringGrid::InsertChildRow(Integer ARow, Integer InsertAt) {
  (void)ARow;
  (void)InsertAt;
}

// Removes the row ARow outside any node: nothing until rows can be removed.
void TNeoStringGrid::RemoveNormalRow(Integer ARow) { (void)ARow; }

// Removes the child row ARow of its node: nothing until nodes exist.
void TNeoStringGrid::RemoveChildRow(Integer ARow) { (void)ARow; }
