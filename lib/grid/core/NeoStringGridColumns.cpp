// TNeoStringGrid: hidden columns and the real/display index maps, the current and top row in
// display rows, and the selection helpers (parking the selection, focusing one cell).
//
// A hidden column keeps its cells where they are in the store (addressed by real column) and
// takes one column off ColCount. FColMap says which real columns are shown and always holds
// ColCount + its hidden count entries; FAllColWidths keeps the width a hidden column had.
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

// ---------------------------------------------------------------------------------------------
// Index maps
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::DisplToRealCol(Integer ACol) {
  if (ACol >= TotalColCount() || St().FColMap.HiddenCount() == 0) return ACol;
  Integer real = St().FColMap.DisplToReal(ACol);
  return real < 0 ? ACol : real;
}

Integer TNeoStringGrid::RealToDisplCol(Integer ACol) {
  if (ACol < 0 || ACol >= TotalColCount() || St().FColMap.HiddenCount() == 0) return ACol;
  return St().FColMap.RealToDispl(ACol);
}

bool TNeoStringGrid::IsHiddenColumn(Integer ColIndex) const { return St().FColMap.IsHidden(ColIndex); }

bool TNeoStringGrid::GetVisibleCol(Integer Pos) const { return !IsHiddenColumn(Pos); }

void TNeoStringGrid::SetVisibleCol(Integer Pos, bool Value) { St().FColMap.SetHidden(Pos, !Value); }

Integer TNeoStringGrid::GetAllColWidths(Integer Index) {
  if (IsHiddenColumn(Index)) return St().FAllColWidths[static_cast<std::size_t>(Index)];
  return GetColWidths(RealToDisplCol(Index));
}

void TNeoStringGrid::SetAllColWidths(Integer Index, Integer Value) {
  if (Index >= 0 && Index < static_cast<Integer>(St().FAllColWidths.size()))
    St().FAllColWidths[static_cast<std::size_t>(Index)] = Value;
  if (!IsHiddenColumn(Index)) SetColWidths(RealToDisplCol(Index), Value);
}

// ---------------------------------------------------------------------------------------------
// Hiding and showing columns
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::HideColumns(Integer FromCol, Integer ToCol) {
  HideInplaceEdit();
  for (Integer c = FromCol; c <= ToCol; ++c) {
    if (c < 0 || IsHiddenColumn(c) || c >= TotalColCount() || GetColCount() <= 1) continue;
    Integer d = RealToDisplCol(c);
    St().FAllColWidths[static_cast<std::size_t>(c)] = GetColWidths(d);
    for (Integer k = d; k <= GetColCount() - 2; ++k) SetColWidths(k, GetColWidths(k + 1));
    // Hidden first, so that the map keeps its length when ColCount drops below.
    St().FColMap.SetHidden(c, true);
    if (GetCol() == GetColCount() - 1) SetCol(GetCol() - 1);
    bool parked = IsSelectionHidden();
    if (parked) UnHideSelection();
    SetColCount(GetColCount() - 1);
    if (parked) HideSelection();
  }
  Invalidate();
}

void TNeoStringGrid::UnHideColumns(Integer FromCol, Integer ToCol) {
  HideInplaceEdit();
  if (St().FGridDestroying) return;
  for (Integer c = FromCol; c <= ToCol; ++c) {
    if (!IsHiddenColumn(c)) continue;
    St().FColMap.SetHidden(c, false);
    SetColCount(GetColCount() + 1);
    for (Integer k = GetColCount() - 1; k >= RealToDisplCol(c + 1) && k > 0; --k) SetColWidths(k, GetColWidths(k - 1));
    SetColWidths(RealToDisplCol(c), St().FAllColWidths[static_cast<std::size_t>(c)]);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Current and top row
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetTopRowEx(Integer Value) {
  if (Value >= GetFixedRows() && Value <= GetRowCount() - 1) SetTopRow(Value);
}

void TNeoStringGrid::SetRowEx(Integer Value) {
  if (GetCol() >= GetColCount() || GetCol() < 0) {
    FocusCell(GetFixedCols(), Value);
    if (GetOptions().Contains(goRowSelect))
      SetSelection(TGridRect{GetFixedCols(), Value, GetColCount() - 1, Value});
  }
  Value = std::max(Value, GetFixedRows());
  Integer oldRow = GetRow();
  SetRow(Value);
  St().FAECol = -1;
  St().FAERow = -1;
  if (GetRow() != St().FOldRowSel && OnRowUpdate) {
    OnRowUpdate(this, St().FOldRowSel, GetRow());
    St().FOldRowSel = GetRow();
  }
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    // The copy is no move of the user's: no cell-changing events.
    bool blocked = St().FBlockCellChanging;
    St().FBlockCellChanging = true;
    TScopeGuard unblock([&] { St().FBlockCellChanging = blocked; });
    SelectionToRowSelect(false);
  }
  if (GetRow() != oldRow) St().SyncPartner(false);
  St().FDisSelection = GetSelection();
}

// ---------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::RepaintSelectionMarks(const TGridRect& Value) {
  if (FActiveCellShow) {
    Grid->RepaintRow(0);
    Grid->RepaintCol(0);
  }
  if (Grid->GetActiveRowShow()) Grid->RepaintRow(Value.Bottom);
}

void TNeoStringGrid::SetSelection(const TGridRect& Value) {
  St().EndSelectionPark();
  TCustomGrid::SetSelection(Value);
  St().RepaintSelectionMarks(Value);
}

// The cell comes into view as by Col and Row (writing Selection does not scroll, since a range's
// current corner, the last column of a row selection, is no place to go). The view moves first,
// so that a view that takes the current row along (MoveRowOnScroll) leaves this cell current.
void TNeoStringGrid::FocusCell(Integer ACol, Integer ARow) {
  if (ACol >= 0 && ACol < GetColCount() && ARow >= 0 && ARow < GetRowCount()) ClampInView(TGridCoord{ACol, ARow});
  SetSelection(TGridRect{ACol, ARow, ACol, ARow});
  St().FDisSelection = GetSelection();
  St().FAECol = -1;
  St().FAERow = -1;
}

// The platform grid keeps its selection inside the cells, so a parked selection is kept here:
// the platform's stays where it was, unpainted, and Selection reads the cell just outside the
// grid.
void TNeoStringGrid::HideSelection() {
  if (St().FSelHidden) return;
  St().FOldSelection = GetSelection();
  St().FSelHidden = true;
  FShowSel = false;
  Invalidate();
}

void TNeoStringGrid::TState::EndSelectionPark() {
  if (!FSelHidden) return;
  FSelHidden = false;
  Grid->FShowSel = FShowSelection;
  Grid->Invalidate();
}

void TNeoStringGrid::UnHideSelection() {
  St().EndSelectionPark();
  if (St().FOldSelection.Top < GetRowCount() && St().FOldSelection.Left < GetColCount()) {
    SetSelection(St().FOldSelection);
    return;
  }
  Integer r = St().FFixedRowAlways && GetFixedRows() == GetRowCount() ? 0 : GetFixedRows();
  Integer c = St().FFixedColAlways && GetFixedCols() == GetColCount() ? 0 : GetFixedCols();
  SetSelection(TGridRect{c, r, c, r});
}

TGridRect TNeoStringGrid::GetSelection() const {
  if (!St().FSelHidden) return TCustomGrid::GetSelection();
  Integer c = GetColCount(), r = GetRowCount();
  return TGridRect{c, r, c, r};
}

bool TNeoStringGrid::IsSelectionHidden() const {
  TGridRect s = GetSelection();
  Integer c = GetColCount(), r = GetRowCount();
  return s.Left == c && s.Top == r && s.Right == c && s.Bottom == r;
}
