// TNeoStringGrid: highlighting ("hi" tags) and marking ("e" tags) of a search text in cells, their
// removal, and the cell checker's run over cells. Columns are real columns; only base cells of
// merged blocks are visited.
#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridCheck.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/NeoHTMLMarkup.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/ScopeGuard.h"

namespace {
constexpr const Char* HilightTag = u"hi";
constexpr const Char* MarkTag = u"e";

// Every tag of that name taken out, nothing else changed (an empty search only removes the tags).
String WithoutTag(const String& Text, const String& Tag) { return HighlightHtmlText(Text, u"", Tag, false, false); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::HilightText(bool DoCase, const String& S, const String& Text) {
  // The search text goes in as given, whereas HighlightRange encodes the entities of its search
  // text first.
  return HighlightHtmlText(S, Text, HilightTag, DoCase, false);
}

String TNeoStringGrid::UnHilightText(const String& S) { return UnhighlightHtmlText(S, HilightTag); }

String TNeoStringGrid::MarkText(bool DoCase, const String& S, const String& Text) {
  return HighlightHtmlText(S, Text, MarkTag, DoCase, false);
}

// CheckCell depends on this to get the text the checker is shown.
String TNeoStringGrid::UnMarkText(const String& S) { return UnhighlightHtmlText(S, MarkTag); }

// ---------------------------------------------------------------------------------------------
// Rectangles. The table is uneven on purpose: some operations reach the hidden columns (real
// columns ColCount .. ColCount + hidden - 1), others stop at ColCount.
// ---------------------------------------------------------------------------------------------
TGridRect TNeoStringGrid::TState::ColRange(bool DoFixed, Integer Col) {
  // Both ends of a range are inclusive, hence the - 1. With 10 rows, 1 fixed row and 2 footers,
  // DoFixed gives rows 0 to 9 and its absence rows 1 to 7.
  if (DoFixed) return TGridRect{Col, 0, Col, Grid->GetRowCount() - 1};
  return TGridRect{Col, Grid->GetFixedRows(), Col, Grid->GetRowCount() - FFixedFooters - 1};
}

TGridRect TNeoStringGrid::TState::RowRange(bool DoFixed, Integer Row, bool HiddenCols) {
  // Hidden columns extend the range at its right end: 5 columns and 2 hidden ones make 7, so the
  // last column is 6 with DoFixed.
  const Integer cols = Grid->GetColCount() + (HiddenCols ? Grid->NumHiddenColumns() : 0);
  if (DoFixed) return TGridRect{0, Row, cols - 1, Row};
  return TGridRect{Grid->GetFixedCols(), Row, cols - FFixedRightCols - 1, Row};
}

TGridRect TNeoStringGrid::TState::GridRange(bool DoFixed, bool HiddenCols) {
  const Integer cols = Grid->GetColCount() + (HiddenCols ? Grid->NumHiddenColumns() : 0);
  if (DoFixed) return TGridRect{0, 0, cols - 1, Grid->GetRowCount() - 1};
  // The fixed columns on the right are taken off after the hidden ones are added: 5 + 2 columns
  // with 1 fixed on the right end at column 5.
  return TGridRect{Grid->GetFixedCols(), Grid->GetFixedRows(), cols - FFixedRightCols - 1, Grid->GetRowCount() - FFixedFooters - 1};
}

// A cell is read as displayed when a display-text handler is assigned, else as stored.
void TNeoStringGrid::TState::HighlightRange(const TGridRect& R, const String& Tag, const String& HiText, bool DoCase,
                                    bool FullText) {
  // Cell texts are searched as markup, so the search text needs the same entity encoding to match.
  // It is the same for each cell and is therefore encoded once, outside the loop.
  const String search = EncodeHtmlEntities(HiText, false);
  ForEachCell(R, [&](Integer c, Integer r) {
    if (!Grid->IsBaseCell(c, r)) return;
    // With a handler assigned, the text written back below comes from the displayed text and so
    // replaces what was stored.
    const String text = Grid->OnGetDisplText ? Grid->GetCellEx(c, r) : Grid->GetGridCell(c, r);
    const String result = HighlightHtmlText(text, search, Tag, DoCase, FullText);
    // A cell without a match is not written, so its stored text stays as it is even when a handler
    // displays something else.
    if (result != text) Grid->SetCellEx(c, r, result);
  });
}

// Every visited cell is written, so a cell without tags also loses its entity encoding.
void TNeoStringGrid::TState::UnhighlightRange(const TGridRect& R, const String& Tag) {
  ForEachCell(R, [&](Integer c, Integer r) {
    if (!Grid->IsBaseCell(c, r)) return;
    const String text = Grid->OnGetDisplText ? Grid->GetCellEx(c, r) : Grid->GetGridCell(c, r);
    // Decoding runs first, so the tag removal works on the decoded text.
    Grid->SetCellEx(c, r, WithoutTag(DecodeHtmlEntities(text, false), Tag));
  });
}

void TNeoStringGrid::HilightInCell(bool DoCase, Integer Col, Integer Row, const String& HiText, bool FullText) {
  // A range of one cell goes through the same base cell test, so a covered cell of a merged block
  // is left unchanged.
  St().HighlightRange(TGridRect{Col, Row, Col, Row}, HilightTag, HiText, DoCase, FullText);
}

void TNeoStringGrid::HilightInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText, bool FullText) {
  St().HighlightRange(St().ColRange(DoFixed, Col), HilightTag, HiText, DoCase, FullText);
}

void TNeoStringGrid::HilightInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText, bool FullText) {
  St().HighlightRange(St().RowRange(DoFixed, Row, false), HilightTag, HiText, DoCase, FullText);
}

void TNeoStringGrid::HilightInGrid(bool DoFixed, bool DoCase, const String& HiText, bool FullText) {
  // Passing !DoFixed as the second argument makes the hidden columns part of the range only when
  // the fixed cells are left out; with DoFixed the range stops at ColCount.
  St().HighlightRange(St().GridRange(DoFixed, !DoFixed), HilightTag, HiText, DoCase, FullText);
}

void TNeoStringGrid::MarkInCell(bool DoCase, Integer Col, Integer Row, const String& HiText) {
  // Marking has no full-text option, so the Mark methods pass false for it.
  St().HighlightRange(TGridRect{Col, Row, Col, Row}, MarkTag, HiText, DoCase, false);
}

void TNeoStringGrid::MarkInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText) {
  St().HighlightRange(St().ColRange(DoFixed, Col), MarkTag, HiText, DoCase, false);
}

void TNeoStringGrid::MarkInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText) {
  St().HighlightRange(St().RowRange(DoFixed, Row, false), MarkTag, HiText, DoCase, false);
}

void TNeoStringGrid::MarkInGrid(bool DoFixed, bool DoCase, const String& HiText) {
  // Stops at ColCount with or without DoFixed, unlike HilightInGrid.
  St().HighlightRange(St().GridRange(DoFixed, false), MarkTag, HiText, DoCase, false);
}

void TNeoStringGrid::UnHilightInCell(Integer Col, Integer Row) {
  St().UnhighlightRange(TGridRect{Col, Row, Col, Row}, HilightTag);
}

void TNeoStringGrid::UnHilightInCol(bool DoFixed, Integer Col) { St().UnhighlightRange(St().ColRange(DoFixed, Col), HilightTag); }

void TNeoStringGrid::UnHilightInRow(bool DoFixed, Integer Row) {
  // Reaches the hidden columns, which HilightInRow does not.
  St().UnhighlightRange(St().RowRange(DoFixed, Row, true), HilightTag);
}

void TNeoStringGrid::UnHilightInGrid(bool DoFixed) { St().UnhighlightRange(St().GridRange(DoFixed, true), HilightTag); }

void TNeoStringGrid::TState::UnMarkInCell(Integer Col, Integer Row) { UnhighlightRange(TGridRect{Col, Row, Col, Row}, MarkTag); }

void TNeoStringGrid::TState::UnMarkInCol(bool DoFixed, Integer Col) { UnhighlightRange(ColRange(DoFixed, Col), MarkTag); }

void TNeoStringGrid::UnMarkInRow(bool DoFixed, Integer Row) { St().UnhighlightRange(St().RowRange(DoFixed, Row, true), MarkTag); }

// Covers the hidden columns too, although MarkInGrid does not write to them.
void TNeoStringGrid::UnMarkInGrid(bool DoFixed) { St().UnhighlightRange(St().GridRange(DoFixed, true), MarkTag); }

// ---------------------------------------------------------------------------------------------
// Checking. The checker sees the stored text of the base cell without its marks, never the display
// text: links and group counts the display adds must not be written into the cell. A result equal
// to the stored text is not written.
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::CheckCell(Integer Col, Integer Row) {
  // With no checker, or one of another class, the cell counts as correct and is not touched.
  auto* checker = dynamic_cast<TNeoStringGridCheck*>(St().FCellChecker);
  if (!checker) return true;
  const TPoint base = BaseCell(Col, Row);
  const String stored = GetGridCell(base.x, base.y);
  // Marks from an earlier check come off first, so the checker judges the bare text and does not
  // meet its own tags.
  const String plain = UnMarkText(stored);
  // The selection moves before the checker runs. MoveToCell takes display coordinates, while Col
  // and Row are real ones.
  if (checker->GetGotoCell()) MoveToCell(RealToDisplCol(Col), RealToDisplRow(Row));
  String value = plain;
  if (checker->GetUseCorrect()) value = checker->Correct(Col, Row, plain);
  if (checker->GetUseMarkError()) value = checker->MarkError(Col, Row, plain);
  // The comparison is with the stored text, not the bare one: if the checker now accepts a cell
  // that still carries old marks, the cell is written once more without them.
  if (value != stored) SetCellEx(Col, Row, value);
  // True means that the checker left the bare text alone. Merely dropping old marks does not count
  // as a failure.
  return value == plain;
}

bool TNeoStringGrid::CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  auto* checker = dynamic_cast<TNeoStringGridCheck*>(St().FCellChecker);
  if (!checker) return true;
  checker->StartCheck();
  // The position is kept in real coordinates and converted to display ones only on the way back.
  const Integer col = GetRealCol(), row = GetRealRow();
  // The guard covers both returns below and an exception thrown by a check, so each StartCheck
  // gets its StopCheck. The selection goes back only if the checker was moving it.
  const auto finish = ScopeExit([&] {
    checker->StopCheck();
    if (checker->GetGotoCell()) MoveToCell(RealToDisplCol(col), RealToDisplRow(row));
  });
  bool result = true;
  // Goes row by row with both bounds included. An empty range returns true, but StartCheck and
  // StopCheck still run.
  for (Integer r = FromRow; r <= ToRow; ++r) {
    for (Integer c = FromCol; c <= ToCol; ++c) {
      // CheckCell stands on the left so that it runs for each cell; with the operands swapped, the
      // first failure would keep all later cells from being checked.
      result = CheckCell(c, r) && result;
      // Any last result other than mrOk ends the whole run, not just the row. The cells after it
      // stay unchecked, and the return value covers only those visited.
      if (checker->GetLastResult() != mrOk) return result;
    }
  }
  return result;
}

bool TNeoStringGrid::CheckCol(bool DoFixed, Integer Col) {
  const TGridRect r = St().ColRange(DoFixed, Col);
  return CheckCells(r.Left, r.Top, r.Right, r.Bottom);
}

bool TNeoStringGrid::CheckRow(bool DoFixed, Integer Row) {
  // Hidden columns are left out here and in CheckGrid, so their cells do not affect the result.
  const TGridRect r = St().RowRange(DoFixed, Row, false);
  return CheckCells(r.Left, r.Top, r.Right, r.Bottom);
}

bool TNeoStringGrid::CheckGrid(bool DoFixed) {
  const TGridRect r = St().GridRange(DoFixed, false);
  return CheckCells(r.Left, r.Top, r.Right, r.Bottom);
}
