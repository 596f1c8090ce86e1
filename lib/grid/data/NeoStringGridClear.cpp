// TNeoStringGrid: the clearing family: rows, columns, the normal cells, the whole grid and every
// cell the store ever had, each a rectangle for ClearRect; and the modified-rows marks.
#include "lib/grid/core/NeoStringGrid.h"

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
  if (CanClear(1)) ClearRect(0, 0, FMaxColCount - 1, FMaxRowCount - 1);
  SetSearchInc(String());
  for (Integer i = 0; i < NumHiddenRows(); ++i) HiddenRowCellsAt(i)->Clear();
  if (NumHiddenColumns() > 0) Invalidate();
}

void TNeoStringGrid::ClearModifiedRows() {
  FModifiedRows->Clear();
  Invalidate();
}
