// TNeoStringGrid: the selection queries across the four selection modes (the range selection,
// disjunct rows, columns and cells): whether a cell is selected, selecting a range in code, the
// counts and rows of the selection, repainting a range and the selection as text.
#include <algorithm>
#include <cstdlib>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/ui/ComCtrls.h"

namespace {

// Answers what is selected in the grid and turns the selection into counts, row numbers or text.
// The mouse settings pick the source: a disjunct mode reads its own store of marked cells, rows or
// columns, and otherwise the platform's selection rectangle decides. Positions arrive as displayed
// ones, so columns are translated to real ones before merged cells, cell text or column marks are
// looked up.
const String SelectedLineBreak = u"\r\n";

}  // namespace

// Fixed cells and positions outside the grid are refused before any mode is asked. The disjunct
// modes are then tried as cells, rows, columns, and the first one switched on gives the answer
// alone.
bool TNeoStringGrid::IsSelected(Integer ACol, Integer ARow) {
  if (ACol < GetFixedCols() || ARow < GetFixedRows() || ACol >= GetColCount() || ARow >= GetRowCount()) return false;
  if (St().FMouseActions->GetDisjunctCellSelect()) return St().FSelectedCells.Has(ACol, ARow);
  if (St().FMouseActions->GetDisjunctRowSelect()) return St().IsDisplRowSelected(ARow);
  if (St().FMouseActions->GetDisjunctColSelect()) return GetColSelect(DisplToRealCol(ACol));
  // The platform keeps the corners ordered whichever way the selection was dragged.
  return GetSelection().Contains(ACol, ARow);
}

// Persistent row marks are looked up by real row, the others by displayed row.
bool TNeoStringGrid::TState::IsDisplRowSelected(Integer ARow) {
  return Grid->GetRowSelect(FMouseActions->GetRowSelectPersistent() ? Grid->DisplToRealRow(ARow) : ARow);
}

void TNeoStringGrid::SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  if (St().FMouseActions->GetDisjunctCellSelect()) {
    // Earlier marks go first, so the range replaces the selection. The loops need From <= To; with
    // reversed corners nothing is marked.
    ClearSelectedCells();
    for (Integer c = FromCol; c <= ToCol; ++c)
      for (Integer r = FromRow; r <= ToRow; ++r) SetSelectedCells(c, r, true);
    return;
  }
  const Integer col = GetCol(), row = GetRow();
  const bool oneCell = FromCol == ToCol && FromRow == ToRow;
  if (oneCell && col >= 0 && row >= 0 && col < GetColCount() - 1 && row < GetRowCount() - 1) {
    MoveToCell(ToCol, ToRow);
    return;
  }
  SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

Integer TNeoStringGrid::GetSelectedRowCount() {
  if (St().FMouseActions->GetDisjunctRowSelect()) return St().FSelectedRows->GetCount();
  if (IsSelectionHidden()) return 0;
  const TGridRect s = GetSelection();
  Integer bottom = s.Bottom;
  // Footer rows do not count while the floating footer is hidden: with 10 rows and 1 footer, a
  // bottom of 9 becomes 8.
  if (bottom >= GetRowCount() - St().FFixedFooters && !GetFloatingFooter()->GetVisible()) bottom = GetRowCount() - St().FFixedFooters - 1;
  const Integer rows = std::abs(s.Top - bottom) + 1, left = DisplToRealCol(s.Left);
  if (IsMergedCell(left, s.Top)) {
    const Integer span = CellSpan(left, s.Top).y;
    // CellSpan gives the rows beyond the first. With Top 2 and span 2, a selection ending at row 3
    // lies inside the merged cell and counts as 3 rows, not 2.
    return bottom < s.Top + span ? span + 1 : rows;
  }
  if (IsMergedCell(left, bottom)) return rows + CellSpan(left, bottom).y;
  return rows;
}

Integer TNeoStringGrid::GetSelectedColCount() {
  if (St().FMouseActions->GetDisjunctColSelect()) return GetColSelectCount();
  const TGridRect s = GetSelection();
  const Integer cols = std::abs(s.Left - s.Right) + 1, left = DisplToRealCol(s.Left), right = DisplToRealCol(s.Right);
  if (IsMergedCell(left, s.Top)) {
    const Integer span = CellSpan(left, s.Top).x;
    return s.Right < s.Left + span ? span + 1 : cols;
  }
  // A merged cell at the right edge adds its extra columns: columns 1 to 3 with a span of 1 there
  // give 4.
  if (IsMergedCell(right, s.Top)) return cols + CellSpan(right, s.Top).x;
  return cols;
}

// Index counts from 0, and -1 means no such row. For a range of rows 3 to 5, Index 2 gives 5 and
// Index 3 gives -1.
Integer TNeoStringGrid::GetSelectedRow(Integer Index) {
  if (Index < 0) return -1;
  if (St().FMouseActions->GetDisjunctRowSelect()) return Index < St().FSelectedRows->GetCount() ? St().FSelectedRows->GetInteger(Index) : -1;
  const TGridRect s = GetSelection();
  const Integer row = std::min(s.Top, s.Bottom) + Index;
  return row <= std::max(s.Top, s.Bottom) ? row : -1;
}

void TNeoStringGrid::InvalidateCellRange(const TGridRect& Rect) {
  if (!HandleAllocated()) return;
  const TRect first = CellRect(Rect.Left, Rect.Top), last = CellRect(Rect.Right, Rect.Bottom);
  // Minimum and maximum of both cells cover the range whichever corner comes first.
  const TRect both{std::min(first.left, last.left), std::min(first.top, last.top), std::max(first.right, last.right),
                   std::max(first.bottom, last.bottom)};
  InvalidateRect(GetHandle(), &both, FALSE);
}

String TNeoStringGrid::GetSelectedText() {
  TGridRect s = GetSelection();
  if (St().MoveDragSettings().OleEntireRows) {
    s.Left = 0;
    s.Right = GetColCount() - 1;
  }
  // With hidden cells saved, the loop runs over real columns, so the end moves right: 5 shown and
  // 2 hidden columns, taken as entire rows, give 0 to 6.
  if (St().FSaveHiddenCells) s.Right += NumHiddenColumns();
  auto cellText = [&](Integer ACol, Integer ARow) {
    const Integer col = St().FSaveHiddenCells ? ACol : DisplToRealCol(ACol);
    String text = GetCellEx(col, ARow);
    // Text holding an RTF group start goes through the grid's rich edit, so that its markup stays
    // out of the result.
    if (text.find(u"{\\") != String::npos) {
      TNeoRichEdit* rich = GetRichEdit();
      CellToRich(col, ARow, rich);
      text = rich->GetPlainTextContent();
    }
    // Quoting keeps a cell's own line breaks from reading as new rows.
    if (St().FExcelClipboardFormat && TextLineCount(text, St().FMultilineCells) > 1) QuoteMultiLineText(text);
    return text;
  };
  auto rowText = [&](Integer ARow) {
    String line;
    for (Integer c = s.Left; c <= s.Right; ++c) {
      if (c > s.Left) line += u'\t';
      line += cellText(c, ARow);
    }
    return line;
  };
  String text;
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    // Here each row ends with a break, the last included: rows a and b give "a\r\nb\r\n", where
    // the range below gives "a\r\nb".
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
      if (St().IsDisplRowSelected(r)) text += rowText(r) + SelectedLineBreak;
    return text;
  }
  if (IsSelectionHidden()) return text;
  for (Integer r = s.Top; r <= s.Bottom; ++r) {
    if (r > s.Top) text += SelectedLineBreak;
    text += rowText(r);
  }
  return text;
}
