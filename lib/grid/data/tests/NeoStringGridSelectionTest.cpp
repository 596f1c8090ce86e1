// The selection queries over the four selection modes on a 6 x 8 grid (one fixed column, one
// fixed row) whose cells hold "c:r": selecting ranges in code, which cells count as selected, the
// counts and rows of a selection with merged cells and footer rows, disjunct cells far down a big
// grid, repainting a range without erasing, and the selection as text.
#include <gtest/gtest.h>

#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace selection_test {

constexpr Integer Cols = 6, Rows = 8;

enum TMode { mRange, mRows, mCols, mCells };

// A grid that counts the background erasures its paints ask for.
class TEraseCountingGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_ERASEBKGND) ++Erases;
    TNeoStringGrid::WndProc(Message);
  }
  Integer Erases = 0;
};

class SelectionQueries : public TGridTest<TEraseCountingGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = Cols, .RowCount = Rows, .ColWidth = 50, .RowHeight = 20});
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) G->SetCells(c, r, IntToStr(c) + u":" + IntToStr(r));
    ShowGrid();
  }
  void SetMode(TMode Mode) {
    TMouseActions* m = G->GetMouseActions();
    m->SetDisjunctRowSelect(Mode == mRows);
    m->SetDisjunctColSelect(Mode == mCols);
    m->SetDisjunctCellSelect(Mode == mCells);
  }
  std::vector<TGridCoord> SelectedCells() {
    std::vector<TGridCoord> cells;
    for (Integer i = 0; i < G->GetSelectedCellsCount(); ++i) cells.push_back(G->GetSelectedCell(i));
    return cells;
  }
};

TEST_F(SelectionQueries, FixedCellsAreNeverSelectedInAnyMode) {
  for (TMode mode : {mRange, mRows, mCols, mCells}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    SetMode(mode);
    // Everything selected the mode's way, fixed row and column included where the mode allows.
    G->SetSelection(TGridRect{0, 0, Cols - 1, Rows - 1});
    for (Integer r = 0; r < Rows; ++r) G->SetRowSelect(r, mode == mRows);
    for (Integer c = 0; c < Cols; ++c) G->SetColSelect(c, mode == mCols);
    G->ClearSelectedCells();
    if (mode == mCells)
      for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Cols; ++c) G->SetSelectedCells(c, r, true);
    if (mode == mRange) G->SetSelection(TGridRect{0, 0, Cols - 1, Rows - 1});
    for (Integer i = 0; i < Rows; ++i) EXPECT_FALSE(G->IsSelected(0, i)) << i;
    for (Integer i = 0; i < Cols; ++i) EXPECT_FALSE(G->IsSelected(i, 0)) << i;
    EXPECT_TRUE(G->IsSelected(3, 4));
    EXPECT_FALSE(G->IsSelected(Cols, 4));
  }
}

TEST_F(SelectionQueries, ARangeDraggedUpAndLeftIsSelectedLikeItsOrderedTwin) {
  G->SetSelection(TGridRect{4, 5, 2, 3});
  for (Integer r = 1; r < Rows; ++r)
    for (Integer c = 1; c < Cols; ++c)
      EXPECT_EQ(G->IsSelected(c, r), c >= 2 && c <= 4 && r >= 3 && r <= 5) << c << "," << r;
  EXPECT_EQ(G->GetSelectedRowCount(), 3);
  EXPECT_EQ(G->GetSelectedColCount(), 3);
  EXPECT_EQ(G->GetSelectedRow(0), 3);
  EXPECT_EQ(G->GetSelectedRow(2), 5);
  EXPECT_EQ(G->GetSelectedRow(3), -1);
  EXPECT_EQ(G->GetSelectedRow(-1), -1);
  EXPECT_TRUE(G->GetSelectedCells(2, 5));
}

TEST_F(SelectionQueries, SelectCellsWithDisjunctCellsReplacesTheListColumnByColumn) {
  SetMode(mCells);
  G->SetSelectedCells(4, 6, true);
  G->SelectCells(1, 1, 2, 2);
  EXPECT_EQ(SelectedCells(), (std::vector<TGridCoord>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
  EXPECT_TRUE(G->IsSelected(2, 1));
  EXPECT_FALSE(G->IsSelected(4, 6));
  // The range selection collapses to the first normal cell.
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 1, 1, 1}));

  G->SelectCells(3, 4, 3, 4);
  EXPECT_EQ(SelectedCells(), (std::vector<TGridCoord>{{3, 4}}));
  G->SelectCells(3, 4, 2, 2);   // inverted: nothing
  EXPECT_EQ(G->GetSelectedCellsCount(), 0);
  // Writing a selected cell twice keeps one entry; clearing one keeps the order of the others.
  G->SelectCells(1, 1, 1, 3);
  G->SetSelectedCells(1, 2, true);
  G->SetSelectedCells(1, 1, false);
  EXPECT_EQ(SelectedCells(), (std::vector<TGridCoord>{{1, 2}, {1, 3}}));
}

TEST_F(SelectionQueries, SelectCellsWithoutDisjunctCellsMovesTheCurrentCellOrSelectsTheRange) {
  G->FocusCell(1, 1);
  G->SelectCells(3, 4, 3, 4);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 4);
  EXPECT_EQ(G->GetSelection(), (TGridRect{3, 4, 3, 4}));
  EXPECT_EQ(SelectedCells(), (std::vector<TGridCoord>{{3, 4}}));

  G->SelectCells(1, 2, 3, 5);
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 2, 3, 5}));
  EXPECT_EQ(G->GetSelectedCellsCount(), 12);
  EXPECT_EQ(G->GetSelectedCell(0), (TGridCoord{1, 2}));
  EXPECT_EQ(G->GetSelectedCell(4), (TGridCoord{2, 2}));

  // From the last column a single cell is selected as a range, which moves the current cell too.
  G->FocusCell(Cols - 1, 2);
  G->SelectCells(2, 6, 2, 6);
  EXPECT_EQ(G->GetSelection(), (TGridRect{2, 6, 2, 6}));
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(G->GetRow(), 6);
}

TEST_F(SelectionQueries, DisjunctCellsFarDownKeepApartFromCellsNearTheTop) {
  SetMode(mCells);
  G->SetRowCount(70001);
  // 70,000 and 4,464 share their low 16 bits.
  G->SetSelectedCells(2, 70000, true);
  G->SetSelectedCells(2, 4464, true);
  G->SetSelectedCells(2, 70000, true);
  EXPECT_EQ(SelectedCells(), (std::vector<TGridCoord>{{2, 70000}, {2, 4464}}));
  EXPECT_TRUE(G->IsSelected(2, 4464));
  EXPECT_TRUE(G->IsSelected(2, 70000));
  EXPECT_FALSE(G->IsSelected(2, 4465));
  G->SetSelectedCells(2, 4464, false);
  EXPECT_EQ(SelectedCells(), (std::vector<TGridCoord>{{2, 70000}}));
}

TEST_F(SelectionQueries, RowCountsSpanMergedCellsAndStopAtTheFooterRows) {
  G->MergeCells(1, 2, 1, 3);   // rows 2 .. 4 of column 1
  struct TCase {
    TGridRect Sel;
    Integer Rows;
  };
  const TCase cases[] = {
      {{1, 2, 1, 3}, 3},   // starts on the merge, ends inside it
      {{1, 2, 1, 6}, 5},   // starts on the merge, ends below it
      {{1, 1, 1, 2}, 4},   // ends on the merge's first row: its span counts
      {{2, 2, 2, 3}, 2},   // another column: no merge
  };
  for (const TCase& c : cases) {
    G->SetSelection(c.Sel);
    EXPECT_EQ(G->GetSelectedRowCount(), c.Rows) << c.Sel.Top << ".." << c.Sel.Bottom << " col " << c.Sel.Left;
  }
  G->SetFixedFooters(2);
  G->SetSelection(TGridRect{2, 4, 2, Rows - 1});
  EXPECT_EQ(G->GetSelectedRowCount(), 2);
  G->HideSelection();
  EXPECT_EQ(G->GetSelectedRowCount(), 0);

  SetMode(mRows);
  G->UnHideSelection();
  for (Integer r : {5, 2, 3}) G->SetRowSelect(r, true);
  EXPECT_EQ(G->GetSelectedRowCount(), 3);
  EXPECT_EQ(G->GetSelectedRow(0), 5);
  EXPECT_EQ(G->GetSelectedRow(1), 2);
  EXPECT_EQ(G->GetSelectedRow(2), 3);
  EXPECT_EQ(G->GetSelectedRow(3), -1);
}

TEST_F(SelectionQueries, ColumnCountsSpanMergedCellsAndCountSetColumnFlags) {
  G->MergeCells(2, 3, 3, 1);   // columns 2 .. 4 of row 3
  struct TCase {
    TGridRect Sel;
    Integer Cols;
  };
  const TCase cases[] = {{{2, 3, 3, 3}, 3}, {{2, 3, 5, 3}, 4}, {{1, 3, 2, 3}, 4}, {{1, 4, 2, 4}, 2}};
  for (const TCase& c : cases) {
    G->SetSelection(c.Sel);
    EXPECT_EQ(G->GetSelectedColCount(), c.Cols) << c.Sel.Left << ".." << c.Sel.Right << " row " << c.Sel.Top;
  }
  SetMode(mCols);
  G->SetColSelect(1, true);
  G->SetColSelect(2, false);
  G->SetColSelect(3, true);
  EXPECT_EQ(G->GetSelectedColCount(), 2);
}

TEST_F(SelectionQueries, InvalidateCellRangeInvalidatesTheCellsWithoutErasing) {
  Pump();
  RECT pending{};
  ASSERT_FALSE(GetUpdateRect(G->GetHandle(), &pending, FALSE));
  G->InvalidateCellRange(TGridRect{2, 3, 3, 5});
  ASSERT_TRUE(GetUpdateRect(G->GetHandle(), &pending, FALSE));
  const TRect first = G->CellRect(2, 3), last = G->CellRect(3, 5);
  EXPECT_EQ(pending, (RECT{first.left, first.top, last.right, last.bottom}));
  G->Erases = 0;
  UpdateWindow(G->GetHandle());
  EXPECT_EQ(G->Erases, 0);
  EXPECT_FALSE(GetUpdateRect(G->GetHandle(), &pending, FALSE));
}

TEST_F(SelectionQueries, SelectedTextJoinsCellsWithTabsAndRowsWithLineBreaks) {
  G->SetCells(1, 1, u"a");
  G->SetCells(2, 1, u"b");
  G->SetCells(1, 2, u"c");
  G->SetCells(2, 2, u"d");
  G->SetSelection(TGridRect{1, 1, 2, 2});
  EXPECT_EQ(G->GetSelectedText(), u"a\tb\r\nc\td");

  // A rich cell gives its plain text; with the spreadsheet format a multi-line text is quoted.
  G->SetCells(2, 2, u"{\\rtf1\\ansi {\\b rich} text}");
  G->SetCells(1, 2, u"x\r\ny");
  G->SetMultilineCells(true);
  G->SetExcelClipboardFormat(true);
  G->SetSelection(TGridRect{1, 2, 2, 2});
  String text = G->GetSelectedText();
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
  EXPECT_EQ(text, u"\"x\x0By\"\trich text");

  // Disjunct rows: every selected row, in grid order, each ending with CR LF.
  SetMode(mRows);
  G->SetRowSelect(5, true);
  G->SetRowSelect(3, true);
  G->SetSelection(TGridRect{3, 3, 4, 3});
  EXPECT_EQ(G->GetSelectedText(), u"3:3\t4:3\r\n3:5\t4:5\r\n");

  // Disjunct cells: the text is the range selection's, which selecting cells collapses.
  SetMode(mCells);
  G->SelectCells(3, 3, 4, 4);
  EXPECT_EQ(G->GetSelectedText(), u"a");
}

TEST_F(SelectionQueries, SelectedTextReadsRealColumnsPastHiddenOnes) {
  G->HideColumn(2);
  G->SetSelection(TGridRect{1, 1, 2, 1});
  EXPECT_EQ(G->GetSelectedText(), u"1:1\t3:1");
  G->SetSaveHiddenCells(true);
  EXPECT_EQ(G->GetSelectedText(), u"1:1\t2:1\t3:1");
}

}  // namespace selection_test
