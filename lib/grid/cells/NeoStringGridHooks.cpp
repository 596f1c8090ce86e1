// TNeoStringGrid: small hooks other parts call by name: the sort-indicator cell test, the repaint
// of the fixed cells that mark the current row and column, and the handlers the constructor wires
// to the grid's lists and controls.
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

bool TNeoStringGrid::IsSortIndicatorCell(Integer ACol, Integer ARow) {
  TSortSettings* sort = GetSortSettings();
  const Integer sortRow = sort->GetRow();
  bool onRow = ARow == sortRow;
  if (!onRow && IsMergedCell(ACol, ARow)) onRow = sortRow >= ARow && sortRow <= ARow + CellSpan(ACol, ARow).y;
  return onRow && sort->GetShow() && GetFixedRows() + 1 < GetRowCount();
}

void TNeoStringGrid::RepaintActiveHeaders(Integer OldCol, Integer OldRow, Integer NewCol, Integer NewRow) {
  for (const TPoint at : {TPoint{OldCol, OldRow}, TPoint{NewCol, NewRow}}) {
    for (Integer r = 0; r < GetFixedRows(); ++r) RepaintCell(at.x, r);
    for (Integer c = 0; c < GetFixedCols(); ++c) RepaintCell(c, at.y);
  }
}

void TNeoStringGrid::HideHoverButtonForm() {
  if (St().FButtonForm && St().FButtonForm->HandleAllocated() && IsWindowVisible(St().FButtonForm->GetHandle()))
    ShowWindow(St().FButtonForm->GetHandle(), SW_HIDE);
}

void TNeoStringGrid::SplitAllColumnCells() {
  for (Integer c = 0; c < GetColCount(); ++c) SplitColumnCells(c);
}

void TNeoStringGrid::ApplyMergedColumns() {
  for (Integer i = 0; i < St().FMergedColumns->GetCount(); ++i) MergeColumnCells(St().FMergedColumns->GetInteger(i), i == 0);
}

void TNeoStringGrid::TState::MergedColumnsChanged(TObject* Sender) {
  (void)Sender;
  Grid->SplitAllColumnCells();
  Grid->ApplyMergedColumns();
}

void TNeoStringGrid::TState::RichEditSelectionChange(TObject* Sender) {
  if (Grid->OnRichEditSelectionChange) Grid->OnRichEditSelectionChange(Sender);
}

void TNeoStringGrid::TState::CellScrollBarMouseLeave(TObject* Sender) {
  (void)Sender;
  if (FScrollBar) FScrollBar->SetVisible(false);
}
