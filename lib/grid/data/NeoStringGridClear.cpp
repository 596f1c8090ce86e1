// TNeoStringGrid: the clearing family: rows, columns, the normal cells, the whole grid and every
// cell the store ever had, each a rectangle for ClearRect; and the modified-rows marks.
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

void TNeoStringGrid::FreeCellObjects(Integer ACol, Integer ARow, bool KeepProperties) {
  if (St().FOwnsObjects) {
    if (const NativeUInt object = GetObjectEx(ACol, ARow)) {
      SetObjectEx(ACol, ARow, 0);
      delete reinterpret_cast<TObject*>(object);
    }
  }
  if (KeepProperties) return;
  // A cell without an object may still keep a node level with its row: freeing drops it.
  if (GetGridObject(ACol, ARow) && !BeingDestroyed()) RemoveCellGraphic(ACol, ARow);
  FreeCellProperties(ACol, ARow);
}

void TNeoStringGrid::FreeRowObjects(Integer RowIndex, Integer RCount) {
  if (!FHasCellProps) return;
  for (Integer r = RowIndex; r < RowIndex + RCount; ++r)
    for (Integer c = 0; c < TotalColCount(); ++c) FreeCellObjects(c, r, false);
}

void TNeoStringGrid::ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  for (Integer r = ARow1; r <= ARow2; ++r) {
    for (Integer c = ACol1; c <= ACol2; ++c) {
      const Integer rc = St().FSaveHiddenCells ? DisplToRealCol(c) : c;
      // Cells moved elsewhere (the row and column swaps, the footer row) only let go of what the
      // other cell now holds.
      if (St().FNilObjects)
        SetCellSlot(rc, r, {});
      else
        FreeCellObjects(rc, r, St().FClearTextOnly);
      if (!St().FGridDestroying && !CellView(rc, r).empty()) {
        SetCells(rc, r, String());
        if (rc != c) RepaintCell(c, r);
      }
    }
  }
  if (!St().FSaveHiddenCells && NumHiddenColumns() > 0) Invalidate();
  // The record that some cell has properties ends only when none can be left: every stored column
  // and row was freed, not just emptied or let go.
  const bool everyColumn = St().FSaveHiddenCells ? NumHiddenColumns() == 0 && ACol2 >= GetColCount() - 1 : ACol2 >= TotalColCount() - 1;
  if (!St().FClearTextOnly && !St().FNilObjects && ACol1 <= 0 && ARow1 <= 0 && everyColumn &&
      ARow2 >= std::max(GetRowCount(), St().FMaxRowCount) - 1)
    FHasCellProps = false;
  if (!St().FGridDestroying) DoCellsChanged(TRect{DisplToRealCol(ACol1), ARow1, DisplToRealCol(ACol2), ARow2});
}

bool TNeoStringGrid::CanClear(Integer Count) const { return Count > 0 && GetRowCount() > 0 && GetColCount() > 0; }

void TNeoStringGrid::ClearRows(Integer RowIndex, Integer RCount) {
  if (CanClear(RCount)) ClearRect(0, RowIndex, TotalColCount() - 1, RowIndex + RCount - 1);
}

void TNeoStringGrid::ClearCols(Integer ColIndex, Integer CCount) {
  if (CanClear(CCount)) ClearRect(ColIndex, 0, ColIndex + CCount - 1, GetRowCount() - 1);
}

void TNeoStringGrid::ClearNormalCols(Integer ColIndex, Integer CCount) {
  if (CanClear(CCount))
    ClearRect(ColIndex, GetFixedRows(), ColIndex + CCount - 1, GetRowCount() - GetFixedFooters() - 1);
}

void TNeoStringGrid::ClearNormalRows(Integer RowIndex, Integer RCount) {
  if (CanClear(RCount))
    ClearRect(GetFixedCols(), RowIndex, TotalColCount() - GetFixedRightCols() - 1, RowIndex + RCount - 1);
}

void TNeoStringGrid::ClearNormalCells() {
  if (CanClear(1))
    ClearRect(GetFixedCols(), GetFixedRows(), TotalColCount() - GetFixedRightCols() - 1,
              GetRowCount() - GetFixedFooters() - 1);
}

void TNeoStringGrid::Clear() {
  if (HasNodes()) ExpandAll();
  StopFixedCellEdit();
  if (!BeingDestroyed()) RemoveAllNodes();
  if (CanClear(1)) ClearRect(0, 0, TotalColCount() - 1, GetRowCount() - 1);
  SetSearchInc(String());
  if (NumHiddenColumns() > 0) Invalidate();
}

void TNeoStringGrid::ClearAll() {
  if (BeingDestroyed()) return;
  if (HasNodes()) {
    ExpandAll();
    RemoveAllNodes();
  }
  UnHideColumnsAll();
  UnHideRowsAll();
  if (CanClear(1)) ClearRect(0, 0, St().FMaxColCount - 1, St().FMaxRowCount - 1);
  SetSearchInc(String());
  for (Integer i = 0; i < NumHiddenRows(); ++i) HiddenRowCellsAt(i)->Clear();
  if (NumHiddenColumns() > 0) Invalidate();
}

void TNeoStringGrid::ClearModifiedRows() {
  St().FModifiedRows->Clear();
  Invalidate();
}
