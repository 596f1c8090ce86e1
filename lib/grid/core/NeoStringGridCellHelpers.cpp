// TNeoStringGrid: small services over the cells: the rectangle of used cells, the rows and
// columns exports write, points to cells, the sizing-edge test, and cell helpers (swap, date and
// time, distinct values, a column dragged to a list, a cell's text stripped of markup or
// decoded), the floating footer's calculation and the integer and float writers.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "lib/base/NeoUtils.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/SysUtils.h"

// ---------------------------------------------------------------------------------------------
// Used cells and the save range
// ---------------------------------------------------------------------------------------------
TRect TNeoStringGrid::GetUsedCells() {
  // Cells are visited row by row, so the first cell with text fixes the top for good and each
  // later hit can only lower the bottom; left and right still need min and max. All four sides are
  // inclusive cell indexes: text in column 2, row 1 and in column 0, row 3 gives left 0, top 1,
  // right 2, bottom 3. A grid with no text returns all zeros, the same answer as one where only
  // cell 0,0 is used.
  TRect r{0, 0, 0, 0};
  bool any = false;
  for (Integer row = 0; row < GetRowCount(); ++row)
    for (Integer col = 0; col < GetColCount(); ++col) {
      if (GetCellEx(col, row).empty()) continue;
      if (!any) {
        r = TRect{col, row, col, row};
        any = true;
        continue;
      }
      r.left = std::min<Integer>(r.left, col);
      r.right = std::max<Integer>(r.right, col);
      r.bottom = row;
    }
  return r;
}

// The start, end and count methods must agree: both ends are inclusive and the count is end -
// start + 1. With 10 columns, one fixed on the left and one on the right, they give 1, 8 and 8;
// with either flag set, 0, 9 and 10. Rows follow the same pattern, with the fixed footers in place
// of the right columns.
Integer TNeoStringGrid::SaveStartCol() { return St().FSaveFixedCells || St().FSaveFixedCols ? 0 : GetFixedCols(); }
Integer TNeoStringGrid::SaveStartRow() { return St().FSaveFixedCells || St().FSaveFixedRows ? 0 : GetFixedRows(); }

Integer TNeoStringGrid::SaveEndCol() {
  return St().FSaveFixedCells || St().FSaveFixedCols ? GetColCount() - 1 : GetColCount() - St().FFixedRightCols - 1;
}

Integer TNeoStringGrid::SaveEndRow() {
  return St().FSaveFixedCells || St().FSaveFixedRows ? GetRowCount() - 1 : GetRowCount() - St().FFixedFooters - 1;
}

Integer TNeoStringGrid::SaveColCount() {
  return St().FSaveFixedCells || St().FSaveFixedCols ? GetColCount() : GetColCount() - GetFixedCols() - St().FFixedRightCols;
}

Integer TNeoStringGrid::SaveRowCount() {
  return St().FSaveFixedCells || St().FSaveFixedRows ? GetRowCount() : GetRowCount() - GetFixedRows() - St().FFixedFooters;
}

// ---------------------------------------------------------------------------------------------
// Points
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ScreenToCell(TPoint Point, Integer& ACol, Integer& ARow) {
  TPoint p = ScreenToClient(Point);
  MouseToCell(p.x, p.y, ACol, ARow);
}

// A point near a column border of a cell that is also near a row border counts for either: the
// row test does not take back what the column test found.
bool TNeoStringGrid::IsNearSizingEdge(Integer X, Integer Y) {
  Integer col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  // A negative index means that no cell lies under the point, so there is no edge to test.
  if (col < 0 || row < 0) return false;
  TRect r = CellRect(col, row);
  // The limit is strict: for a cell spanning 100 to 160, positions 103 and 157 count as near, 104
  // and 156 do not.
  auto near = [](Integer P, Integer A, Integer B) { return std::abs(P - A) < 4 || std::abs(B - P) < 4; };
  bool columnEdge = row <= GetFixedRows() && GetOptions().Contains(goColSizing) && near(X, r.left, r.right);
  bool rowEdge = col <= GetFixedCols() && GetOptions().Contains(goRowSizing) && near(Y, r.top, r.bottom);
  return columnEdge || rowEdge;
}

// ---------------------------------------------------------------------------------------------
// Cell helpers
// ---------------------------------------------------------------------------------------------
Double TNeoStringGrid::GetDateTimes(Integer ACol, Integer ARow) {
  String text = GetCellEx(ACol, ARow);
  TDateTime value = 0;
  // Empty or unreadable text yields 0, which is also a valid date-time value, so a caller cannot
  // tell the two apart from the result.
  if (text.empty() || !TryStrToDateTime(text, value)) return 0;
  return value;
}

void TNeoStringGrid::SwapCells(TGridCoord FromCell, TGridCoord ToCell) {
  // The first cell's text and slot are held in locals because the next writes overwrite them
  // before the second cell is filled.
  String text = GetCells(FromCell.X, FromCell.Y);
  const TCellSlot slot = GetCellSlot(FromCell.X, FromCell.Y);
  SetCells(FromCell.X, FromCell.Y, GetCells(ToCell.X, ToCell.Y));
  SetCellSlot(FromCell.X, FromCell.Y, GetCellSlot(ToCell.X, ToCell.Y));
  SetCells(ToCell.X, ToCell.Y, text);
  SetCellSlot(ToCell.X, ToCell.Y, slot);
}

// The rows held aside by filtering come with the filter; none are held aside yet.
std::unique_ptr<TStringList> TNeoStringGrid::DistinctValues(Integer ACol, bool CaseSensitive) {
  auto list = std::make_unique<TStringList>();
  list->SetCaseSensitive(CaseSensitive);
  list->SetSorted(true);
  list->SetDuplicates(dupIgnore);
  std::unordered_set<String> seen;
  for (Integer row = GetFixedRows(); row < GetRowCount() - St().FFixedFooters; ++row) {
    String text = SaveCell(ACol, row);
    // The set, not the list, decides what is a repeat. Without case sensitivity its key is
    // upper-cased while the list gets the text as found, so "Paris" followed by "PARIS" leaves
    // only "Paris".
    if (seen.insert(CaseSensitive ? text : AnsiUpperCase(text)).second) list->Add(text);
  }
  return list;
}

void TNeoStringGrid::OleColumnDragStart(Integer ACol, Integer AIndex, TCustomListBox* AList) {
  St().FOleDragCol = ACol;
  St().FOleDragIndex = AIndex;
  // Only the pointer is stored, so the list box must outlive any use of it.
  St().FOleDragList = AList;
}

void TNeoStringGrid::LastRowChanged() {
  TBaseGrid::LastRowChanged();
  UpdateFooter();
}

// ---------------------------------------------------------------------------------------------
// The floating footer's calculation
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::CalcFooter(Integer ACol) { DoCalcFooter(ACol); }

void TNeoStringGrid::DoCalcFooter(Integer ACol) {
  // While the footer is held, only the fact that a calculation was asked for is kept, not which
  // column asked.
  if (St().FFooterHeld) {
    St().FFooterWaiting = true;
    return;
  }
  TFloatingFooter* footer = GetFloatingFooter();
  if (!footer->GetVisible() || footer->GetFooterStyle() != fsFixedLastRow || !footer->GetEnableCalculation()) return;
  // -1 selects all columns, hidden ones included in the count.
  Integer first = ACol == -1 ? 0 : ACol, last = ACol == -1 ? GetAllColCount() - 1 : ACol;
  Integer row = GetRowCount() - 1;
  for (Integer c = first; c <= last; ++c) {
    if (!HasCellProperties(c, row)) continue;
    TColumnCalcType type = GetCellProperties(c, row)->GetCalcType();
    if (type == acNONE || type == acSPREAD) continue;
    Integer hidden = footer->GetCalculateHiddenRows() ? NumHiddenRows() : 0;
    // The last row holds the results, so the data ends one row above it, extended by the hidden
    // rows when they count. With 10 rows, one of them fixed, and 3 hidden, the range is 1 to 11;
    // without the hidden rows it is 1 to 8.
    Integer lastRow = GetRowCount() - 2 + hidden;
    switch (type) {
      case acSUM: SetFloats(c, row, ColumnSum(c, GetFixedRows(), lastRow)); break;
      case acAVG: SetFloats(c, row, ColumnAvg(c, GetFixedRows(), lastRow)); break;
      case acMIN: SetFloats(c, row, ColumnMin(c, GetFixedRows(), lastRow)); break;
      case acMAX: SetFloats(c, row, ColumnMax(c, GetFixedRows(), lastRow)); break;
      case acDISTINCT: SetFloats(c, row, ColumnDistinct(c, GetFixedRows(), lastRow)); break;
      case acSTDDEV: SetFloats(c, row, ColumnStdDev(c, GetFixedRows(), lastRow)); break;
      // The count comes from row numbers alone, so empty cells count too: 3 + 10 - 1 - 1 = 11 in
      // that example.
      case acCOUNT: SetInts(c, row, hidden + GetRowCount() - GetFixedRows() - 1); break;
      case acCUSTOM: {
        String value;
        // The grid's own handler takes precedence and the footer's is then not called. Both
        // receive the row shifted by the hidden rows, while the result goes to the unshifted one.
        // With no handler the value stays empty and clears the cell's text.
        if (FOnCalcFooter)
          FOnCalcFooter(this, c, row + hidden, value);
        else if (footer->OnCalcFooter)
          footer->OnCalcFooter(this, c, row + hidden, value);
        SetCells(c, row, value);
        break;
      }
      default: break;
    }
  }
}
