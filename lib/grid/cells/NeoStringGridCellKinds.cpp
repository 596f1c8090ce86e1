// TNeoStringGrid: the kind of graphic a cell carries.
#include "lib/grid/core/NeoStringGrid.h"

// The kind of the cell's graphic: ctEmpty while cells carry none.
TCellType TNeoStringGrid::GetCellType(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
  return ctEmpty;
}
