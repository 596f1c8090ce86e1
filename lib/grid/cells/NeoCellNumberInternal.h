#pragma once
// The number a cell's display text holds, for the cell painters of this folder: an empty text or a
// lone "-" reads 0; false when the text is no number.
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

inline bool TryCellFloat(TNeoStringGrid& Grid, Integer ACol, Integer ARow, Double& Value) {
  const String text = Trim(Grid.GetCellEx(ACol, ARow));
  Value = 0;
  return text.empty() || text == u"-" || TryStrToFloat(text, Value);
}

// An integer text, or a text with the locale's decimal or thousand separator read as a number and
// rounded (halves to even); false for anything else ("1e3" too).
inline bool TryCellInt(TNeoStringGrid& Grid, Integer ACol, Integer ARow, Integer& Value) {
  const String text = Trim(Grid.GetCellEx(ACol, ARow));
  Value = 0;
  if (text.empty() || text == u"-") return true;
  const bool separated = text.find(FormatSettings.DecimalSeparator) != String::npos ||
                         text.find(FormatSettings.ThousandSeparator) != String::npos;
  if (!separated) return TryStrToInt(text, Value);
  Double d = 0;
  if (!TryCellFloat(Grid, ACol, ARow, d) || d < -2147483648.0 || d > 2147483647.0) return false;
  Value = static_cast<Integer>(Round(d));
  return true;
}
