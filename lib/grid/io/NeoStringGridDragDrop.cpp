// TNeoStringGrid: dragging cell text and columns out of the grid to other applications.
#include "lib/grid/core/NeoStringGrid.h"

// Drags the text (and the cells) out of the grid: cancelled until drag and drop exists.
Integer TNeoStringGrid::DragCellText(const String& Text, const String& RichText, TStream* Cells, DWORD Effects) {
  (void)Text;
  (void)RichText;
  (void)Cells;
  (void)Effects;
  return DRAGDROP_S_CANCEL;
}

// Drags a column out of the grid: cancelled until drag and drop exists.
Integer TNeoStringGrid::DragGridColumn(DWORD Effects) {
  (void)Effects;
  return DRAGDROP_S_CANCEL;
}
