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
