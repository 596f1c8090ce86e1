// TNeoStringGrid: searching the cells.
#include "lib/grid/core/NeoStringGrid.h"

// The first row whose cells hold S: -1 (none found) until searching exists.
Integer TNeoStringGrid::Search(const String& S) {
  (void)S;
  return -1;
}
