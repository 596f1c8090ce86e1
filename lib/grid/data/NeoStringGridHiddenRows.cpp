// TNeoStringGrid: hidden rows.
#include "lib/grid/core/NeoStringGrid.h"

// No row is hidden until rows can be.
bool TNeoStringGrid::IsHiddenRow(Integer RowIndex) {
  (void)RowIndex;
  return false;
}

// No row is hidden until rows can be.
TStrings* TNeoStringGrid::GetHiddenRowCells(Integer Idx) {
  (void)Idx;
  return nullptr;
}

// Nothing to show until rows can be hidden.
void TNeoStringGrid::UnHideRowsAll() {}

// No entry until rows can be hidden.
TStrings* TNeoStringGrid::HiddenRowCellsAt(Integer Index) {
  (void)Index;
  return nullptr;
}

// No entry to move until rows can be hidden.
void TNeoStringGrid::ShiftHiddenRows(Integer After, Integer Delta) {
  (void)After;
  (void)Delta;
}
