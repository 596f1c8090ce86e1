// TNeoStringGrid: one colour for every cell of a row (brush, gradient end, font), from FixedCols
// over every stored column.
//
// Resetting a colour to clNone also gives back the properties objects it leaves with nothing to
// hold: a cell whose brush reads clNone, whose text is empty, with no user object and not merged.
// Any other cell keeps its object (its merge, read-only flag, font, graphic and user object) and
// only has the colour reset.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

bool TNeoStringGrid::TState::CellHoldsNothingButColours(Integer ACol, Integer ARow) {
  TCellProperties* props = Grid->GetCellProperties(ACol, ARow);
  return props->GetBrushColor() == clNone && Grid->GetGridCell(ACol, ARow).empty() && props->GetCellObject() == 0 &&
         !Grid->IsMergedCell(ACol, ARow);
}

void TNeoStringGrid::TState::ApplyRowColor(Integer ARow, TColor AColor, void (TCellProperties::*Set)(TColor)) {
  for (Integer c = Grid->GetFixedCols(); c < Grid->TotalColCount(); ++c) {
    if (AColor != clNone) {
      (Grid->GetCellProperties(c, ARow)->*Set)(AColor);
    } else if (Grid->HasCellProperties(c, ARow)) {
      (Grid->GetCellProperties(c, ARow)->*Set)(clNone);
      if (CellHoldsNothingButColours(c, ARow)) Grid->FreeCellProperties(c, ARow);
    }
  }
  Grid->RepaintRow(ARow);
}

void TNeoStringGrid::SetRowColor(Integer ARow, TColor AColor) { St().ApplyRowColor(ARow, AColor, &TCellProperties::SetBrushColor); }

void TNeoStringGrid::SetRowColorTo(Integer ARow, TColor AColor) {
  St().ApplyRowColor(ARow, AColor, &TCellProperties::SetBrushColorTo);
}

void TNeoStringGrid::SetRowFontColor(Integer ARow, TColor AColor) {
  St().ApplyRowColor(ARow, AColor, &TCellProperties::SetFontColor);
}
