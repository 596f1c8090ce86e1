// TNeoStringGrid: scroll bars in cells.
#include "lib/grid/core/NeoStringGrid.h"

// Sets the position of the cell's scroll bar: nothing until scroll-bar cells exist.
void TNeoStringGrid::SetScrollPosition(Integer ACol, Integer ARow, Integer Pos) {
  (void)ACol;
  (void)ARow;
  (void)Pos;
}

// No scroll bar in any cell: False, all zero.
bool TNeoStringGrid::GetCellScrollBar(Integer ACol, Integer ARow, Integer& Range, Integer& Page, Integer& Position) {
  (void)ACol;
  (void)ARow;
  Range = Page = Position = 0;
  return false;
}
