// TNeoStringGrid: the clearing family: rows, columns, the normal cells, the whole grid and every
// cell the store ever had, each a rectangle for ClearRect; and the modified-rows marks.
#include <algorithm>

#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

void TNeoStringGrid::TState::FreeCellObjects(Integer ACol, Integer ARow, bool KeepProperties) {
  if (FOwnsObjects) {
    if (const NativeUInt object = Grid->GetObjectEx(ACol, ARow)) {
      Grid->SetObjectEx(ACol, ARow, 0);
      delete reinterpret_cast<TObject*>(object);
    }
  }
  if (KeepProperties) return;
  // A cell without an object may still keep a node level with its row: freeing drops it.
  // A shared look is only let go of: its graphic is not the cell's own.
  TObject* object = Grid->GetGridObject(ACol, ARow);
  if (object && !IsSharedCellLook(object) && !BeingDestroyed()) Grid->RemoveCellGraphic(ACol, ARow);
  Grid->FreeCellProperties(ACol, ARow);
}

void TNeoStringGrid::TState::FreeRowObjects(Integer RowIndex, Integer RCount) {
  if (!Grid->FHasCellProps) return;
  // A row the store holds no object in has nothing to free but the level kept with it, which
  // freeing its first cell drops: the rows grouping opens past the count (two million of them)
  // are looked up once each rather than once a cell and step.
  grids::TCellStore::TRowCursor row = Grid->RowCursor();
  for (Integer r = RowIndex; r < RowIndex + RCount; ++r) {
    row.Seek(r);
    const bool objects = row.HasObjects();
    row.Reset();   // the store changes below
    if (!objects) {
      if (r >= 0 && Grid->TotalColCount() > RowLevelCol) Grid->SetStoredRowLevel(r, 0);
      continue;
    }
    for (Integer c = 0; c < Grid->TotalColCount(); ++c) FreeCellObjects(c, r, false);
  }
}

void TNeoStringGrid::ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  // The grid is drawn again once at the end, not each cell emptied (a million of them would each
  // work out where it stands on the screen). Inside a caller's bracket that end is the caller's:
  // a million rows emptied one by one (ungrouping) do not each switch the redraw off again.
  const bool bracket = St().FUpdateCount == 0;
  if (bracket) BeginUpdate();
  const auto endUpdate = ScopeExit([this, bracket] {
    if (bracket) EndUpdate();
  });
  // A sorted grid's rows, emptied here one by one, would go back to the pool in the order the sort
  // left them in and scatter the rows filled in next (a file opened) over the memory.
  const auto held = HoldEmptiedRows();
  for (Integer r = ARow1; r <= ARow2; ++r) {
    for (Integer c = ACol1; c <= ACol2; ++c) {
      const Integer rc = St().FSaveHiddenCells ? DisplToRealCol(c) : c;
      // Cells moved elsewhere (the row and column swaps, the footer row) only let go of what the
      // other cell now holds.
      if (St().FNilObjects)
        SetCellSlot(rc, r, {});
      else
        St().FreeCellObjects(rc, r, St().FClearTextOnly);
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

bool TNeoStringGrid::TState::CanClear(Integer Count) const { return Count > 0 && Grid->GetRowCount() > 0 && Grid->GetColCount() > 0; }

void TNeoStringGrid::ClearRows(Integer RowIndex, Integer RCount) {
  if (St().CanClear(RCount)) ClearRect(0, RowIndex, TotalColCount() - 1, RowIndex + RCount - 1);
}

void TNeoStringGrid::ClearCols(Integer ColIndex, Integer CCount) {
  if (St().CanClear(CCount)) ClearRect(ColIndex, 0, ColIndex + CCount - 1, GetRowCount() - 1);
}

void TNeoStringGrid::ClearNormalCols(Integer ColIndex, Integer CCount) {
  if (St().CanClear(CCount))
    ClearRect(ColIndex, GetFixedRows(), ColIndex + CCount - 1, GetRowCount() - GetFixedFooters() - 1);
}

void TNeoStringGrid::ClearNormalRows(Integer RowIndex, Integer RCount) {
  if (St().CanClear(RCount))
    ClearRect(GetFixedCols(), RowIndex, TotalColCount() - GetFixedRightCols() - 1, RowIndex + RCount - 1);
}

void TNeoStringGrid::ClearNormalCells() {
  if (St().CanClear(1))
    ClearRect(GetFixedCols(), GetFixedRows(), TotalColCount() - GetFixedRightCols() - 1,
              GetRowCount() - GetFixedFooters() - 1);
}

void TNeoStringGrid::Clear() {
  if (HasNodes()) ExpandAll();
  StopFixedCellEdit();
  if (!St().BeingDestroyed()) RemoveAllNodes();
  if (St().CanClear(1)) ClearRect(0, 0, TotalColCount() - 1, GetRowCount() - 1);
  SetSearchInc(String());
  if (NumHiddenColumns() > 0) Invalidate();
}

void TNeoStringGrid::ClearAll() {
  if (St().BeingDestroyed()) return;
  if (HasNodes()) {
    ExpandAll();
    RemoveAllNodes();
  }
  UnHideColumnsAll();
  UnHideRowsAll();
  if (St().CanClear(1)) ClearRect(0, 0, St().FMaxColCount - 1, St().FMaxRowCount - 1);
  SetSearchInc(String());
  for (Integer i = 0; i < NumHiddenRows(); ++i) St().HiddenRowCellsAt(i)->Clear();
  if (NumHiddenColumns() > 0) Invalidate();
}

void TNeoStringGrid::ClearModifiedRows() {
  St().FModifiedRows->Clear();
  Invalidate();
}
