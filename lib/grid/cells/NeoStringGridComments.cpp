// TNeoStringGrid: comments on cells.
#include "lib/grid/core/NeoStringGrid.h"

// No comment in any cell: False, empty text.
bool TNeoStringGrid::IsComment(Integer ACol, Integer ARow, String& Comment) {
  (void)ACol;
  (void)ARow;
  Comment.clear();
  return false;
}
