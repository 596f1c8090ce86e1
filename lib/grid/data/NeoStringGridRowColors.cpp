// TNeoStringGrid: one colour for every cell of a row (brush, gradient end, font), from FixedCols
// over every stored column.
//
// Resetting a colour to clNone also gives back the properties objects it leaves with nothing to
// hold: a cell whose brush reads clNone, whose text is empty, with no user object and not merged.
// Any other cell keeps its object (its merge, read-only flag, font, graphic and user object) and
// only has the colour reset.
#include "lib/grid/core/NeoStringGrid.h"

bool TNeoStringGrid::CellHoldsNothingButColours(Integer ACol, Integer ARow) {
  TCellProperties* props = GetCellProperties(ACol, ARow);
  return props->GetBrushColor() == clNone && GetGridCell(ACol, ARow).empty() && props->GetCellObject() == 0 &&
         !IsMergedCell(ACol, ARow);
}

void TNeoStringGrid::ApplyRowColor(Integer ARow, TColor AColor, void (TCellProperties::*Set)(TColor)) {
  for (Integer c = GetFixedCols(); c < TotalColCount(); ++c) {
    if (AColor != clNone) {
      (GetCellProperties(c, ARow)->*Set)(AColor);
    } else if (HasCellProperties(c, ARow)) {
      (GetCellProperties(c, ARow)->*Set)(clNone);
      if (CellHoldsNothingButColours(c, ARow)) FreeCellProperties(c, ARow);
    }
  }
  RepaintRow(ARow);
}

void TNeoStringGrid::SetRowColor(Integer ARow, TColor AColor) { ApplyRowColor(ARow, AColor, &TCellProperties::SetBrushColor); }

void TNeoStringGrid::SetRowColorTo(Integer ARow, TColor AColor) {
  ApplyRowColor(ARow, AColor, &TCellProperties::SetBrushColorTo);
}

void TNeoStringGrid::SetRowFontColor(Integer ARow, TColor AColor) {
  ApplyRowColor(ARow, AColor, &TCellProperties::SetFontColor);
}
