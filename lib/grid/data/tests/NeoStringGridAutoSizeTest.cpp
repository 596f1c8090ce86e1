// Auto-sizing columns and rows against the measuring formulas (plain, multi-line, node, drop-down
// and sort-indicator cells, the limits, grow-only and the width handler), spreading the width over
// the columns, the search footer's height, auto-numbering and swapping columns and rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/Headless.h"
#include "platform/win/Surface.h"
#include "platform/win/WinUser.h"

namespace autosize_test {


// Checks the sizes the grid works out for its columns, rows and footer against sizes the tests
// measure themselves, then the numbering and swapping of cells. Each test starts from a shown grid
// of 5 columns and 8 rows; tests that need another scale or grid width make a new one. The
// expected column widths start from a text width, taken by the canvas or by the grid's own cell
// measuring, and pass through one shared formula for the insets. Where numbers can't prove that
// text is whole, the dark pixels of a saved window picture are counted instead.
class AutoSize : public TGridTest<TNeoStringGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 520, .FormHeight = 400, .Bounds = {0, 0, 500, 380}, .ColCount = 5, .RowCount = 8});
    ShowGrid();
  }
  // The grid font's width of Text, as the cell measuring lays plain text out.
  Integer TextWidth(const String& Text) {
    // The canvas measures with whatever font it holds at the time, so it takes the grid's font
    // before each measurement.
    TCanvas* canvas = G->GetCanvas();
    canvas->GetFont()->Assign(G->GetFont());
    return canvas->TextWidth(Text);
  }
  // Dark pixels inside a cell as the window shows it (saved as Name under the test output).
  Integer CellInk(Integer ACol, Integer ARow, const std::string& Name) {
    // Pending messages run first, so that the picture shows the cell as last changed.
    Pump();
    const std::string out = OutputPath(Name.c_str());
    EXPECT_TRUE(Headless::SaveWindowPng(G->GetHandle(), out));
    TSurface shot(1, 1);
    EXPECT_TRUE(shot.LoadFromPng(out));
    RECT window{};
    GetWindowRect(G->GetHandle(), &window);
    // The picture covers the whole window, border included, while CellRect counts from the client
    // area. The distance between the two corners shifts cell positions into the picture.
    const TPoint origin = G->ClientToScreen(TPoint{0, 0});
    const Integer dx = origin.x - window.left, dy = origin.y - window.top;
    const TRect cell = G->CellRect(ACol, ARow);
    Integer ink = 0;
    // Both loops stop one pixel short of the cell's right and bottom edges, which keeps the
    // outermost pixels out of the count.
    for (Integer y = cell.top; y < cell.bottom - 1; ++y)
      for (Integer x = cell.left; x < cell.right - 1; ++x) {
        const COLORREF c = PixelToColorRef(shot.Pixel(x + dx, y + dy));
        // All three channels must be below 100: a pixel of 99, 99, 99 counts, a pure red one of
        // 255, 0, 0 doesn't.
        if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++ink;
      }
    return ink;
  }
  // The column width the measuring formula gives for a widest need.
  Integer Formula(Integer Need) { return Need + G->GetTotalXOffset() + 2 * G->GetGridLineWidth() + 2; }
};

// Each of columns 1 to 4 tests one allowance: the longest of several texts, the longest line
// within one text, a drop-down button beside the text, and nothing but the insets.
TEST_F(AutoSize, ColumnWidthsFollowTheFormulaWithEachAllowance) {
  G->GetColumnSize()->SetRows(arNormal);
  G->SetMultilineCells(true);
  G->SetCells(1, 2, u"short");
  G->SetCells(1, 3, u"a considerably longer text");
  G->SetCells(2, 1, u"one\nthe longest line\nx");
  G->SetCells(3, 4, u"pick");
  G->GetControlLook()->SetDropDownAlwaysVisible(true);
  // Only column 3 answers with a combo editor, so the button's width may appear in its result and
  // in no other.
  G->OnGetEditorType = [](TObject*, Integer ACol, Integer, TEditorType& AEditor) {
    if (ACol == 3) AEditor = edComboList;
  };
  G->AutoSizeColumns(false, 0);
  EXPECT_EQ(G->GetColWidths(1), Formula(TextWidth(u"a considerably longer text")));
  EXPECT_EQ(G->GetColWidths(2), Formula(TextWidth(u"the longest line")));
  EXPECT_EQ(G->GetColWidths(3), Formula(TextWidth(u"pick") + G->GetControlLook()->GetDropDownButtonWidth()));
  // An empty column needs only the insets.
  EXPECT_EQ(G->GetColWidths(4), Formula(0));

  // The sort indicator cell of the sorted column adds 10 when the header row is measured.
  G->GetColumnSize()->SetRows(arAll);
  G->SetCells(4, 0, u"Header");
  G->GetSortSettings()->SetShow(true);
  G->GetSortSettings()->SetColumn(4);
  // The header is sized with the sort column already set and shown, since the indicator's 10
  // pixels depend on both.
  G->AutoSizeCol(4, 0);
  TPoint header{0, 0};
  G->MeasureCellText(4, 4, 0, true, G->GetWordWrap(), false, header);
  EXPECT_EQ(G->GetColWidths(4), Formula(header.x + 10));
}

// Both columns have the same header, so the 16 pixels for the filter button are the only
// difference between their widths. The value "x" in column 1 is shorter than the header and
// doesn't decide the width.
TEST_F(AutoSize, TheFilterButtonRowWidensOnlyColumnsWithAValueList) {
  G->GetColumnSize()->SetRows(arAll);
  for (Integer c = 1; c <= 2; ++c) G->SetCells(c, 0, u"Head");
  G->SetCells(1, 3, u"x");
  G->SetFilterDropDownAuto(true);
  // The application takes column 2's values away, so it has no filter button.
  G->OnGetColumnFilter = [](TObject*, Integer ACol, TStrings* List) {
    if (ACol == 2) List->Clear();
  };
  TPoint header{0, 0};
  G->MeasureCellText(1, 1, 0, true, G->GetWordWrap(), false, header);
  G->AutoSizeColumns(false, 0);
  EXPECT_EQ(G->GetColWidths(1), Formula(header.x + 16));
  EXPECT_EQ(G->GetColWidths(2), Formula(header.x));
  // With the filter off again, the second sizing must also take the 16 pixels back from column 1,
  // not just leave out new ones.
  G->SetFilterDropDownAuto(false);
  G->AutoSizeColumns(false, 0);
  EXPECT_EQ(G->GetColWidths(1), Formula(header.x));
}

TEST_F(AutoSize, NodeRowsWidenColumnZeroByTheirIndentAndSixteen) {
  G->SetCells(0, 2, u"node");
  G->AddNode(2, 3);
  G->GetColumnSize()->SetRows(arNormal);
  // True is passed here because column 0 is the one checked; the calls that look only at columns
  // from 1 up pass false.
  G->AutoSizeColumns(true, 0);
  TPoint text{0, 0};
  G->MeasureCellText(0, 0, 2, true, G->GetWordWrap(), false, text);
  // Three parts add up before the insets: the width of the cell's graphic, the text, and a fixed
  // 16.
  EXPECT_EQ(G->GetColWidths(0), Formula(G->GetCellGraphicSize(0, 2).x + text.x + 16));
}

TEST_F(AutoSize, LimitsGrowOnlyPaddingAndTheWidthHandler) {
  G->GetColumnSize()->SetRows(arNormal);
  G->SetCells(1, 1, u"a rather long text for a narrow column");
  G->SetCells(2, 1, u"x");
  // The expected widths are measured before the cases run. The cases with limits rely on the long
  // text being wider than 100 and "x" plus its insets being narrower than 40.
  const Integer wide = Formula(TextWidth(u"a rather long text for a narrow column"));
  const Integer narrow = Formula(TextWidth(u"x"));
  struct Case {
    Integer Min, Max;
    bool GrowOnly;
    Integer Start1, Start2, Padding, Want1, Want2;
  };
  // The last case shows the order of the steps: padding is added first and the limit cuts
  // afterwards, so column 1 ends at 100 and not at 130, while column 2 stays below the limit and
  // keeps its full 30.
  const Case cases[] = {
      {0, 0, false, 64, 64, 0, wide, narrow},
      {40, 100, false, 64, 64, 0, 100, 40},             // both limits
      {50, 50, false, 64, 64, 0, wide, narrow},         // equal limits: none
      {0, 0, true, 64, 64, 0, wide, 64},                // grow only keeps the wider start
      {0, 0, false, 64, 64, 6, wide + 6, narrow + 6},   // padding
      {0, 100, false, 64, 64, 30, 100, narrow + 30},    // padding within the limits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Min * 1000 + c.Max);
    G->SetMinColWidth(c.Min);
    G->SetMaxColWidth(c.Max);
    G->SetSizeGrowOnly(c.GrowOnly);
    // Both widths go back to their start in each case, because grow-only compares with the current
    // width and would otherwise see the result of the case before.
    G->SetColWidths(1, c.Start1);
    G->SetColWidths(2, c.Start2);
    G->AutoSizeColumns(false, c.Padding);
    EXPECT_EQ(G->GetColWidths(1), c.Want1);
    EXPECT_EQ(G->GetColWidths(2), c.Want2);
  }
  // Limits and grow-only are cleared so that the checks below see the plain measured width.
  G->SetMinColWidth(0);
  G->SetMaxColWidth(0);
  G->SetSizeGrowOnly(false);
  // AutoGrowCol grows only, for the call.
  G->SetColWidths(2, 90);
  // The text "x" needs far less than 90, so a column that may only grow keeps its 90. The grid's
  // own setting must read false afterwards.
  G->AutoGrowCol(2, 0);
  EXPECT_EQ(G->GetColWidths(2), 90);
  EXPECT_FALSE(G->GetSizeGrowOnly());
  // The handler sees the width and may change it.
  std::vector<Integer> seen;
  G->OnUpdateColumnSize = [&](TObject*, Integer ACol, Integer& AWidth) {
    seen.push_back(AWidth);
    if (ACol == 2) AWidth = 77;
  };
  // The handler gets the measured width, not the current 90, and is called once; the 77 it puts in
  // is what the column takes.
  G->AutoSizeCol(2, 0);
  EXPECT_EQ(seen, std::vector<Integer>{narrow});
  EXPECT_EQ(G->GetColWidths(2), 77);
}

// Rows: one text line measured as "gh" plus 2 per line, and XYOffset.Y; rows of height 0 stay.
TEST_F(AutoSize, RowsTakeTheirLinesAndSuppressedRowsStay) {
  // Without word wrap, only the line breaks in the texts make lines, so the number of lines is
  // known.
  G->SetWordWrap(false);
  G->SetMultilineCells(true);
  G->SetCells(1, 2, u"one\r\ntwo\r\nthree");
  G->SetCells(1, 3, u"single");
  // Row 4 gets two lines of text but a height of 0, which sizing must not bring back into view.
  G->SetRowHeights(4, 0);
  G->SetCells(1, 4, u"a\r\nb");
  G->AutoSizeRows(false, 0);
  TCanvas* canvas = G->GetCanvas();
  canvas->GetFont()->Assign(G->GetFont());
  RECT r{0, 0, 4096, 20};
  // DT_CALCRECT only writes the needed size into r and draws nothing.
  DrawText(canvas->GetHandle(), u"gh", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const Integer line = (r.bottom - r.top) + 2;
  // The offset is added once for the row, not per line: with a text height of 13 a line takes 15,
  // and three lines take 45 plus the offset.
  EXPECT_EQ(G->GetRowHeights(2), 3 * line + G->GetXYOffset().y);
  EXPECT_EQ(G->GetRowHeights(3), line + G->GetXYOffset().y);
  EXPECT_EQ(G->GetRowHeights(4), 0);
  // With a limit the lines are cut to it before the offset is added.
  G->SetMaxRowHeight(30);
  G->SetMinRowHeight(1);
  G->AutoSizeRows(false, 0);
  EXPECT_EQ(G->GetRowHeights(2), 30 + G->GetXYOffset().y);
}

// A word-wrapped row sized to its content shows every line whole: the same ink as in a row 40
// pixels higher, at 100 % and 150 %.
TEST_F(AutoSize, AWrappedRowSizedToItsContentClipsNoText) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Form = nullptr;
    // The scale is set before the form and grid are made, so that they are built for it, and goes
    // back to 96 once they are shown.
    Headless::SetDpi(dpi);
    MakeGrid({.FormWidth = 320, .FormHeight = 300, .Bounds = {0, 0, 300, 280}, .ColCount = 2, .RowCount = 4});
    ShowGrid();
    Headless::SetDpi(96);
    G->SetWordWrap(true);
    // The column width follows the scale, 120 at 96 dpi and 180 at 144, so the text wraps in a
    // similar way at both.
    G->SetColWidths(1, 120 * dpi / 96);
    // The letters g, j, p and q reach below the base line, so a row that is too low would cut them
    // first.
    G->SetCells(1, 1, u"several words that wrap over a few lines gjpq");
    G->AutoSizeRow(1, 0);
    // The current cell elsewhere: its focus frame grows with the row.
    G->SetRow(3);
    const Integer sized = G->GetRowHeights(1);
    // A row no higher than the default would mean that the text didn't wrap and the comparison
    // below proved nothing.
    ASSERT_GT(sized, G->GetDefaultRowHeight());
    const Integer shown = CellInk(1, 1, "autosize-wrapped-" + std::to_string(dpi) + ".png");
    EXPECT_GT(shown, 0);
    // The 40 extra pixels give the text room to spare. If the sized row had cut anything off, this
    // second count would be larger.
    G->SetRowHeights(1, sized + 40);
    Pump();
    EXPECT_EQ(CellInk(1, 1, "autosize-wrapped-tall-" + std::to_string(dpi) + ".png"), shown);
  }
}

// Columns share the room by their old widths: 50 and 100 in 300 become 300 * 50 / 150 = 100 and
// 200. A fixed column left out keeps its width and takes it from the room, 340 - 40 = 300. The
// single border takes 2 pixels on each side, 304 - 4 = 300.
TEST_F(AutoSize, AutoFitColumnsSpreadsTheWidthInProportion) {
  struct Case {
    const char* Name;
    std::vector<Integer> Widths;
    Integer GridWidth, FixedCols;
    bool DoFixed, Lines, Border;
    std::vector<Integer> Want;
  };
  const Case cases[] = {
      {"50/100 in 300", {50, 100}, 300, 0, true, false, false, {100, 200}},
      {"fixed column kept", {40, 50, 100}, 340, 1, false, false, false, {40, 100, 200}},
      {"fixed column spread", {40, 60}, 300, 1, true, false, false, {120, 180}},
      {"lines give back to the widest", {50, 100}, 300, 0, true, true, false, {99, 201}},
      {"single border", {50, 100}, 304, 0, true, false, true, {100, 200}},
      {"shrinking", {200, 200, 200}, 300, 0, true, false, false, {100, 100, 100}},
      {"one column", {80}, 300, 0, true, false, false, {300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = nullptr;
    MakeGrid({.FormWidth = 400, .FormHeight = 300, .Bounds = {0, 0, c.GridWidth, 200},
              .ColCount = static_cast<Integer>(c.Widths.size()), .RowCount = 3});
    G->SetFixedCols(c.FixedCols);
    G->SetFixedRows(0);
    // Without scroll bars the room depends only on the grid's width, its border and its lines.
    G->SetScrollBars(ssNone);
    G->SetBorderStyle(c.Border ? bsSingle : bsNone);
    TGridOptions o = G->GetOptions();
    // The fixed lines are off in every case, so goVertLine alone decides whether lines count.
    o.Exclude(goFixedVertLine);
    if (c.Lines) o.Include(goVertLine); else o.Exclude(goVertLine);
    G->SetOptions(o);
    for (std::size_t i = 0; i < c.Widths.size(); ++i) G->SetColWidths(static_cast<Integer>(i), c.Widths[i]);
    G->AutoFitColumns(c.DoFixed);
    std::vector<Integer> got;
    for (Integer i = 0; i < G->GetColCount(); ++i) got.push_back(G->GetColWidths(i));
    EXPECT_EQ(got, c.Want);
  }
}

// A hundred rows don't fit into the grid's height, so the vertical bar shows. The sum is compared
// exactly: the columns must fill the rest without losing a pixel to rounding.
TEST_F(AutoSize, AutoFitColumnsLeavesRoomForTheVerticalScrollBar) {
  G->SetFixedCols(0);
  G->SetColCount(2);
  G->SetRowCount(100);
  G->SetScrollBars(ssBoth);
  G->SetBorderStyle(bsNone);
  G->SetColWidths(0, 50);
  G->SetColWidths(1, 100);
  TGridOptions o = G->GetOptions();
  o.Exclude(goVertLine);
  o.Exclude(goFixedVertLine);
  G->SetOptions(o);
  G->AutoFitColumns(true);
  EXPECT_EQ(G->GetColWidths(0) + G->GetColWidths(1), G->GetWidth() - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(AutoSize, SearchFooterHeightGrowsWithTheScaleButNotBelowOne) {
  EXPECT_EQ(G->GetSearchFooterHeight(), 34);
  Form = nullptr;
  Headless::SetDpi(144);
  MakeGrid({.ColCount = 3, .RowCount = 3});
  ShowGrid();
  Headless::SetDpi(96);
  // 51 is 34 * 1.5. The grid still answers for 144 dpi although the scale is already back at 96.
  EXPECT_EQ(G->GetSearchFooterHeight(), 51);
}

// ---------------------------------------------------------------------------------------------
// Numbering and swapping
// ---------------------------------------------------------------------------------------------
TEST_F(AutoSize, AutoNumberingFromTheStartInEitherDirection) {
  struct Case {
    Integer Start, Offset;
    TSortDirection Direction;
    std::vector<String> Want;   // column 1 of the normal rows 1 .. 7
  };
  // A row's number is its place among the normal rows, counted from the bottom when descending,
  // plus the offset. Places up to Start stay empty: descending from 2, row 5 gets 3, and rows 6
  // and 7, with places 2 and 1, get nothing.
  const Case cases[] = {
      {0, 0, sdAscending, {u"1", u"2", u"3", u"4", u"5", u"6", u"7"}},
      {2, 0, sdAscending, {u"", u"", u"3", u"4", u"5", u"6", u"7"}},
      {2, 0, sdDescending, {u"7", u"6", u"5", u"4", u"3", u"", u""}},
      {0, 10, sdAscending, {u"11", u"12", u"13", u"14", u"15", u"16", u"17"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Start * 100 + c.Offset);
    // The column is emptied first, because rows that numbering skips could otherwise still show
    // the number from the case before.
    G->ClearCols(1, 1);
    G->SetAutoNumberStart(c.Start);
    G->SetAutoNumberOffset(c.Offset);
    G->SetAutoNumberDirection(c.Direction);
    G->AutoNumberCol(1);
    std::vector<String> got;
    for (Integer r = 1; r < G->GetRowCount(); ++r) got.push_back(G->GetCells(1, r));
    EXPECT_EQ(got, c.Want);
  }
  G->SetAutoNumberStart(1);
  G->SetAutoNumberOffset(0);
  G->SetAutoNumberDirection(sdAscending);
  // Cell (1, 2) still holds "12" from the last case and has to be empty before the row is
  // numbered, as column 1 is the one that Start 1 skips.
  G->ClearCols(1, 1);
  G->AutoNumberRow(2);
  EXPECT_EQ(G->GetCells(1, 2), u"");
  EXPECT_EQ(G->GetCells(2, 2), u"2");
  EXPECT_EQ(G->GetCells(4, 2), u"4");
}

TEST_F(AutoSize, SwapColumnsMovesTextsColoursWidthsAndTheSortColumn) {
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    G->SetCells(1, r, u"a" + IntToStr(r));
    G->SetCells(3, r, u"c" + IntToStr(r));
  }
  G->SetColors(1, 2, clRed);
  G->SetColWidths(1, 41);
  G->SetColWidths(3, 73);
  // The sort column is set to one of the two swapped columns, so it must follow its data from 1 to
  // 3.
  G->GetSortSettings()->SetColumn(1);
  G->SwapColumns(1, 3);
  EXPECT_EQ(G->GetCells(1, 2), u"c2");
  EXPECT_EQ(G->GetCells(3, 2), u"a2");
  EXPECT_EQ(G->GetColors(3, 2), clRed);
  EXPECT_EQ(G->GetColors(1, 2), clNone);
  EXPECT_EQ(G->GetColWidths(1), 73);
  EXPECT_EQ(G->GetColWidths(3), 41);
  EXPECT_EQ(G->GetSortSettings()->GetColumn(), 3);
  EXPECT_EQ(G->GetColCount(), 5);
  // With a hidden column the display columns swap.
  G->HideColumn(2);
  // This undoes the first swap: the texts and the colour must return to their first places, which
  // only happens if 2 is taken as a display column.
  G->SwapColumns(1, 2);   // display 2 is real 3
  EXPECT_EQ(G->GetCells(1, 2), u"a2");
  EXPECT_EQ(G->GetCells(3, 2), u"c2");
  EXPECT_EQ(G->GetColors(1, 2), clRed);
}

TEST_F(AutoSize, SwapRowsMovesTextsObjectsAndHeights) {
  G->SetCells(1, 2, u"two");
  G->SetCells(1, 5, u"five");
  // The check box is an object held by the cell, so it shows whether objects move along with the
  // texts.
  G->AddCheckBox(2, 2, true, false);
  G->SetRowHeights(2, 30);
  G->SetRowHeights(5, 40);
  G->SwapRows(2, 5);
  EXPECT_EQ(G->GetCells(1, 2), u"five");
  EXPECT_EQ(G->GetCells(1, 5), u"two");
  EXPECT_TRUE(G->HasCheckBox(2, 5));
  EXPECT_FALSE(G->HasCheckBox(2, 2));
  EXPECT_EQ(G->GetRowHeights(2), 40);
  EXPECT_EQ(G->GetRowHeights(5), 30);
  // Swapping back frees nothing and loses nothing (ASan watches the objects).
  G->SwapRows(5, 2);
  EXPECT_TRUE(G->HasCheckBox(2, 2));
  // The rows are cleared while the check box is back in its cell, so its release is exercised too.
  G->ClearRows(0, G->GetRowCount());
}

TEST_F(AutoSize, SortSwapRowsWholeRowsOrOnlyTheSortColumn) {
  // Each text names the column and row it started in, so every check below shows where a cell came
  // from.
  for (Integer r = 0; r < G->GetRowCount(); ++r)
    for (Integer c = 0; c < G->GetColCount(); ++c) G->SetCells(c, r, IntToStr(c) + u"/" + IntToStr(r));
  G->SetColors(2, 1, clBlue);
  G->SetRowHeights(1, 31);
  G->St().InitSortXRef();
  G->SetSortRow(1);
  // The counter is compared with its value before the swaps, so the test doesn't depend on it
  // starting at 0.
  const Integer swaps = G->GetSwaps();
  G->SortSwapRows(1, 3);
  EXPECT_EQ(G->GetSwaps(), swaps + 1);
  EXPECT_EQ(G->GetCells(0, 1), u"0/3");
  EXPECT_EQ(G->GetCells(4, 3), u"4/1");
  EXPECT_EQ(G->GetColors(2, 3), clBlue);
  EXPECT_EQ(G->GetRowHeights(3), 31);
  // The sort row was 1 and row 1 went to 3, so the marked row follows its content.
  EXPECT_EQ(G->GetSortRow(), 3);

  G->GetSortSettings()->SetSingleColumn(true);
  G->GetSortSettings()->SetColumn(2);
  // After the first swap, row 3 holds the old row 1. Now only column 2 changes places, taking
  // "2/1" and its blue to row 4, while the height of 31 stays with row 3. The swap still counts as
  // one.
  G->SortSwapRows(3, 4);
  EXPECT_EQ(G->GetCells(2, 4), u"2/1");
  EXPECT_EQ(G->GetColors(2, 4), clBlue);
  EXPECT_EQ(G->GetCells(1, 4), u"1/4");   // the other columns stay
  EXPECT_EQ(G->GetCells(1, 3), u"1/1");
  EXPECT_EQ(G->GetRowHeights(3), 31);
  EXPECT_EQ(G->GetSwaps(), swaps + 2);
}

}  // namespace autosize_test
