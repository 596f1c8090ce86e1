// TNeoStringGrid: the relays of the cell painters and of the rating press.
#include "lib/grid/core/NeoStringGrid.h"

void TNeoStringGrid::DoProgressColor(Integer ACol, Integer ARow, TColor& ColorFG, TColor& ColorBK, TColor& TextColorFG,
                                     TColor& TextColorBK) {
  if (OnProgressColor) OnProgressColor(this, ACol, ARow, ColorFG, ColorBK, TextColorFG, TextColorBK);
}

bool TNeoStringGrid::DoRatingChange(Integer ACol, Integer ARow, Double& NewRate) {
  bool allow = true;
  DoRatingChange(ACol, ARow, NewRate, allow);
  return allow;
}
