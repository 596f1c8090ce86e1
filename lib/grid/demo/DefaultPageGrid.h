#pragma once
// The default page's cells, built by one routine for the page and its benchmark: 12 columns of
// Rows data rows under a header row, every data row holding the texts ComputedText gives it, the
// header merged over name, number and date, and a 2 x 2 merged block.
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/demo/DemoData.h"

inline constexpr Integer DefaultPageCols = 12;
inline constexpr Integer DefaultPageWidths[DefaultPageCols] = {50, 50, 120, 80, 90, 90, 100, 80, 90, 110, 80, 140};
inline constexpr const Char* DefaultPageHeaders[DefaultPageCols] = {
    u"Nr", u"Aktiv", u"Person", u"", u"", u"Betrag", u"Ort", u"Aktion", u"Land", u"Telefon", u"Status", u"Notiz"};

// The grid gets the page's columns and Rows + 1 rows; rows 1 .. Rows every text they show, a row
// at a time from its first column (the row then takes the grid's width at once); then the column
// widths, the headers and the merged cells.
inline void BuildDefaultPageCells(TNeoStringGrid& Grid, Integer Rows) {
  Grid.SetColCount(DefaultPageCols);
  Grid.SetRowCount(Rows + 1);
  for (Integer r = 1; r <= Rows; ++r)
    for (Integer c = 0; c < DefaultPageCols; ++c)
      if (const String text = ComputedText(c, r); !text.empty()) Grid.SetCells(c, r, text);
  for (Integer c = 0; c < DefaultPageCols; ++c) {
    Grid.SetColWidths(c, DefaultPageWidths[c]);
    if (DefaultPageHeaders[c][0]) Grid.SetCells(c, 0, DefaultPageHeaders[c]);
  }
  Grid.SetCells(5, 3, u"Block 2 x 2");
  // The header over name, number and date, and the 2 x 2 block.
  Grid.MergeCells(2, 0, 3, 1);
  Grid.MergeCells(5, 3, 2, 2);
}

// The page's ways of editing and selecting: cells edited in place, columns sized and moved, ranges
// selected, Ctrl+click picking rows apart, a click on a column's header selecting the column, the
// selection drawn as Windows 7 draws it, the row under the mouse and the current row marked, and
// the clipboard's short cuts.
inline void SetDefaultPageSelecting(TNeoStringGrid& Grid) {
  Grid.SetOptions(Grid.GetOptions() + goEditing + goColSizing + goColMoving + goRangeSelect + goThumbTracking);
  Grid.GetMouseActions()->SetDisjunctRowSelect(true);
  Grid.GetMouseActions()->SetColSelect(true);
  Grid.GetMouseActions()->SetRangeSelectAndEdit(true);
  Grid.SetSelectionStyle(ssWin7);
  Grid.SetHoverRow(true);
  Grid.SetActiveRowShow(true);
  Grid.GetNavigation()->SetAllowClipboardShortCuts(true);
}
