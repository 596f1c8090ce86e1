// TNeoStringGrid: buttons and expand glyphs in cells.
#include "lib/grid/core/NeoStringGrid.h"

// No cell button: an empty rectangle.
TRect TNeoStringGrid::GetCellButtonRect(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
  return TRect{};
}

// Nothing is pushed without a cell button.
void TNeoStringGrid::PushButton(Integer ACol, Integer ARow, bool Down) {
  (void)ACol;
  (void)ARow;
  (void)Down;
}

// No expand glyph: an empty rectangle.
TRect TNeoStringGrid::GetExpandGlyphRect(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
  return TRect{};
}

// No expand glyph toggles: False.
bool TNeoStringGrid::ToggleExpand(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
  return false;
}
