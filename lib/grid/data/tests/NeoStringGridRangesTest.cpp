// Removing, hiding and clearing by selection in the range, disjunct row and disjunct column modes,
// with RowSelectPersistent, hidden rows, a hidden column and footer rows; removing checked and
// duplicate rows; trimming, colouring, splitting and merging ranges; finding cells. The grid is
// 6 x 9 with one fixed row and column, every cell holding "column id:row id" and an object.
#include <gtest/gtest.h>

#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace ranges_test {

// Each test changes the grid that SetUp builds and then checks what is left. Every cell text names
// its original column and row, so RowIds and ColIds can read from column 0 and row 0 which rows
// and columns survived, and in what order. Reports from OnCellsChanged collect in Changed, which
// the first test uses to check how many removals ran and in what order. Tests that need several
// starting states call Rebuild between them and must then set modes, flags, footers and hidden
// rows again. In GetCells the column index counts hidden columns too, while the row index is a
// display row.
constexpr Integer Cols = 6, Rows = 9;

String CellId(Integer ColId, Integer RowId) { return IntToStr(ColId) + u":" + IntToStr(RowId); }

class RangeOperations : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 600, .Bounds = {0, 0, 560, 260}, .ColCount = Cols, .RowCount = Rows});
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) G->SetCells(c, r, CellId(c, r));
    // Attached after the filling loop, so the 54 cell writes leave nothing in Changed. The removal
    // test relies on this when it expects exactly two reports.
    G->OnCellsChanged = [&](TObject*, TRect R) { Changed.push_back(R); };
    ShowGrid();
  }
  // Changed is emptied between TearDown and SetUp, so counting starts afresh with the new grid.
  void Rebuild() {
    TearDown();
    Form = nullptr;
    G = nullptr;
    Changed.clear();
    SetUp();
  }
  TMouseActions* Mouse() { return G->GetMouseActions(); }
  // The row ids of the shown rows (read from column 0), and the column ids (read from row 0) of
  // every stored column, hidden ones included.
  std::vector<Integer> RowIds() {
    std::vector<Integer> ids;
    // The column id is a single 0, so substr(2) skips "0:" and "0:7" gives 7. This needs the text
    // in column 0 intact in every shown row, so it cannot be used once a test has emptied a cell
    // there.
    for (Integer r = 0; r < G->GetRowCount(); ++r) ids.push_back(StrToInt(G->GetCells(0, r).substr(2)));
    return ids;
  }
  std::vector<Integer> ColIds() {
    std::vector<Integer> ids;
    // Taking one character is enough only while Cols is at most 10.
    for (Integer c = 0; c < G->TotalColCount(); ++c) ids.push_back(StrToInt(G->GetCells(c, 0).substr(0, 1)));
    return ids;
  }
  std::vector<TRect> Changed;
};

// ---------------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------------
TEST_F(RangeOperations, RemoveSelectedRowsTakesDisjunctRunsFromTheBottomUp) {
  Mouse()->SetDisjunctRowSelect(true);
  for (Integer r : {2, 3, 5}) G->SetRowSelect(r, true);
  G->RemoveSelectedRows();
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 1, 4, 6, 7, 8}));
  // One removal per run: row 5, then rows 2 and 3.
  ASSERT_EQ(Changed.size(), 2u);
  // The bottom of a reported rect is one past the last removed row: 5 to 6 for row 5 alone, 2 to 4
  // for rows 2 and 3. Because the lower run goes first, rows 2 and 3 are still at their old places
  // when their turn comes.
  EXPECT_EQ(Changed[0].top, 5);
  EXPECT_EQ(Changed[0].bottom, 6);
  EXPECT_EQ(Changed[1].top, 2);
  EXPECT_EQ(Changed[1].bottom, 4);
  EXPECT_EQ(G->GetSelectedRowCount(), 0);
  // The flags must not stay at their old indexes, where they would select the rows that moved up.
  for (Integer r = 0; r < G->GetRowCount(); ++r) EXPECT_FALSE(G->GetRowSelect(r)) << r;

  // A run that reaches the first normal row.
  Rebuild();
  Mouse()->SetDisjunctRowSelect(true);
  for (Integer r : {1, 2, 8}) G->SetRowSelect(r, true);
  G->RemoveSelectedRows();
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 3, 4, 5, 6, 7}));

  // The range selection's rows.
  Rebuild();
  // The rect is left, top, right, bottom, and here both pairs are inverted. Rows 4 to 6 must go
  // all the same.
  G->SetSelection(TGridRect{3, 6, 2, 4});
  G->RemoveSelectedRows();
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 1, 2, 3, 7, 8}));
}

TEST_F(RangeOperations, PersistentRowFlagsBelongToRealRowsPastHiddenRows) {
  Mouse()->SetDisjunctRowSelect(true);
  Mouse()->SetRowSelectPersistent(true);
  G->HideRow(2);
  // Real rows 4 and 5 are display rows 3 and 4.
  G->SetRowSelect(4, true);
  G->SetRowSelect(5, true);
  // IsSelected takes display rows where SetRowSelect took real ones: display row 3 shows real row
  // 4, which is flagged, and display row 5 shows real row 6, which is not.
  EXPECT_TRUE(G->IsSelected(1, 3));
  EXPECT_FALSE(G->IsSelected(1, 5));
  // The range lies on row 1, yet the copied text comes from rows 4 and 5: the range gives only the
  // columns 1 and 2, and the flags give the rows.
  G->SetSelection(TGridRect{1, 1, 2, 1});
  EXPECT_EQ(G->GetSelectedText(), u"1:4\t2:4\r\n1:5\t2:5\r\n");
  G->HideSelectedRows();
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 1, 3, 6, 7, 8}));
  G->UnHideRowsAll();
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

  Rebuild();
  Mouse()->SetDisjunctRowSelect(true);
  Mouse()->SetRowSelectPersistent(true);
  G->HideRow(2);
  G->SetRowSelect(4, true);
  G->SetRowSelect(5, true);
  G->RemoveSelectedRows();
  G->UnHideRowsAll();
  // Hidden row 2 was not flagged, so it outlives the removal and comes back in its place.
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 1, 2, 3, 6, 7, 8}));
}

TEST_F(RangeOperations, HidingBySelectionReadsDisplayRowFlagsWithoutPersistence) {
  struct TCase {
    bool Selected;
    std::vector<Integer> Shown;
  };
  // Row 2 is hidden beforehand, and fixed row 0 and footer rows 7 and 8 stay in both cases. Of the
  // remaining rows 1, 3, 4, 5 and 6, the first case hides 4 and 6, the second 1, 3 and 5.
  const TCase cases[] = {{true, {0, 1, 3, 5, 7, 8}}, {false, {0, 4, 6, 7, 8}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Selected ? "selected" : "unselected");
    Rebuild();
    Mouse()->SetDisjunctRowSelect(true);
    G->SetFixedFooters(2);
    G->HideRow(2);
    // Display rows 3 and 5 show real rows 4 and 6.
    G->SetRowSelect(3, true);
    G->SetRowSelect(5, true);
    if (c.Selected)
      G->HideSelectedRows();
    else
      G->HideUnSelectedRows();
    EXPECT_EQ(RowIds(), c.Shown);
  }
}

TEST_F(RangeOperations, RemoveUnSelectedRowsKeepsTheFooterRows) {
  G->SetFixedFooters(1);
  G->SetSelection(TGridRect{1, 3, 2, 4});
  G->RemoveUnSelectedRows();
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 3, 4, 8}));

  Rebuild();
  G->SetFixedFooters(1);
  Mouse()->SetDisjunctRowSelect(true);
  for (Integer r : {2, 5}) G->SetRowSelect(r, true);
  G->RemoveUnSelectedRows();
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 2, 5, 8}));
  EXPECT_EQ(G->GetSelectedRowCount(), 0);

  // With persistent flags every row left is selected afterwards.
  Rebuild();
  Mouse()->SetDisjunctRowSelect(true);
  Mouse()->SetRowSelectPersistent(true);
  for (Integer r : {2, 5}) G->SetRowSelect(r, true);
  G->RemoveUnSelectedRows();
  // No footer is set after this rebuild, so row 8 goes as well. Rows 2 and 5 now stand at 1 and 2,
  // and their flags have moved with them.
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 2, 5}));
  EXPECT_TRUE(G->GetRowSelect(1));
  EXPECT_TRUE(G->GetRowSelect(2));
}

TEST_F(RangeOperations, ClearSelectionEmptiesTheSelectedCellsOfEachMode) {
  G->HideColumn(2);
  G->SetSelection(TGridRect{2, 3, 3, 4});   // display columns 2 and 3: real 3 and 4
  G->ClearSelection();
  for (Integer r = 1; r < Rows; ++r)
    for (Integer c = 1; c < Cols; ++c) {
      const bool cleared = (c == 3 || c == 4) && (r == 3 || r == 4);
      EXPECT_EQ(G->GetCells(c, r), cleared ? String() : CellId(c, r)) << c << "," << r;
    }
  EXPECT_FALSE(G->GetSaveHiddenCells());

  Rebuild();
  Mouse()->SetDisjunctRowSelect(true);
  G->SetRowSelect(6, true);
  G->ClearSelection();
  // A flagged row is emptied across its whole width, fixed column 0 included, hence the loop from
  // 0. A flagged column likewise loses its fixed cell in row 0, as checked further down.
  for (Integer c = 0; c < Cols; ++c) EXPECT_EQ(G->GetCells(c, 6), u"") << c;
  EXPECT_EQ(G->GetCells(1, 5), CellId(1, 5));

  Rebuild();
  Mouse()->SetDisjunctColSelect(true);
  G->SetColSelect(4, true);
  G->ClearSelection();
  EXPECT_EQ(G->GetCells(4, 0), u"");
  EXPECT_EQ(G->GetCells(4, 7), u"");
  EXPECT_EQ(G->GetCells(3, 7), CellId(3, 7));
}

TEST_F(RangeOperations, RemoveCheckedRowsTakesTheRowsInTheAskedState) {
  // Rows 3 and 6 start checked. Fixed row 0 gets no check box and stays through both removals.
  for (Integer r = 1; r < Rows; ++r) G->AddCheckBox(5, r, r % 3 == 0, false);
  G->RemoveCheckedRows(5, true);
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 1, 2, 4, 5, 7, 8}));
  // After the first removal display row 3 holds original row 4, so that is the row that survives
  // the removal of unchecked ones.
  G->SetCheckBoxState(5, 3, true);
  G->RemoveCheckedRows(5, false);
  EXPECT_EQ(RowIds(), (std::vector<Integer>{0, 4}));
}

TEST_F(RangeOperations, RemoveDuplicatesKeepsTheFirstOfEqualTexts) {
  struct TCase {
    bool DoCase;
    std::vector<Integer> Kept;
  };
  // Ignoring case, row 3 repeats row 2, row 5 repeats row 1 and row 6 repeats row 4. With case,
  // "abc" differs from "ABC" and row 3 stays.
  const TCase cases[] = {{false, {0, 1, 2, 4, 7, 8}}, {true, {0, 1, 2, 3, 4, 7, 8}}};
  const String texts[] = {u"a", u"ABC", u"abc", u"b", u"a", u"b", u"", u""};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.DoCase ? "case-sensitive" : "any case");
    Rebuild();
    G->SetFixedFooters(1);
    for (Integer r = 1; r < Rows; ++r) G->SetCells(3, r, texts[r - 1]);
    // This also replaces the second empty text, so row 7 holds the only one and stays.
    G->SetCells(3, 8, u"a");   // a footer row is never a duplicate
    G->RemoveDuplicates(3, c.DoCase);
    EXPECT_EQ(RowIds(), c.Kept);
  }
}

// ---------------------------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------------------------
TEST_F(RangeOperations, RemovingColumnsBySelectionKeepsFixedAndHiddenColumns) {
  struct TCase {
    const char* Name;
    bool Disjunct;
    bool Selected;
    std::vector<Integer> Left;
  };
  // Column 4 is hidden: display columns 1, 2, 3, 4 hold real columns 1, 2, 3, 5.
  const TCase cases[] = {
      {"selected range", false, true, {0, 1, 4, 5}},
      {"unselected range", false, false, {0, 2, 3, 4}},
      {"selected flags", true, true, {0, 1, 3, 4}},
      {"unselected flags", true, false, {0, 2, 4, 5}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Rebuild();
    G->HideColumn(4);
    Mouse()->SetDisjunctColSelect(c.Disjunct);
    if (c.Disjunct) {
      // The flags count display columns, so 2 and 4 mean real columns 2 and 5.
      G->SetColSelect(2, true);
      G->SetColSelect(4, true);
    }
    // Set in all four cases to show that flags win over the range: column 3 lies inside the range,
    // yet it stays when selected flags are removed and goes when unselected ones are.
    G->SetSelection(TGridRect{2, 1, 3, 2});
    if (c.Selected)
      G->RemoveSelectedCols();
    else
      G->RemoveUnSelectedCols();
    EXPECT_EQ(ColIds(), c.Left);
    EXPECT_EQ(G->NumHiddenColumns(), 1);
  }
  // A fixed right column is no unselected column.
  Rebuild();
  G->SetFixedRightCols(1);
  G->SetSelection(TGridRect{2, 1, 3, 2});
  G->RemoveUnSelectedCols();
  EXPECT_EQ(ColIds(), (std::vector<Integer>{0, 2, 3, 5}));
}

// ---------------------------------------------------------------------------------------------
// Trimming, colouring, merging
// ---------------------------------------------------------------------------------------------
TEST_F(RangeOperations, TrimmingTakesBlanksAndControlCharactersFromBothEnds) {
  const String texts[] = {u"  inner  blanks ", u"   ", u"\t\r\nx\r\n", u"plain"};
  for (Integer i = 0; i < 4; ++i) G->SetCells(i + 1, 2, texts[i]);
  G->SetCells(1, 5, u" five ");
  G->TrimRow(2);
  EXPECT_EQ(G->GetCells(1, 2), u"inner  blanks");
  EXPECT_EQ(G->GetCells(2, 2), u"");
  EXPECT_EQ(G->GetCells(3, 2), u"x");
  EXPECT_EQ(G->GetCells(4, 2), u"plain");
  // TrimRow must leave other rows alone; this cell is trimmed only by the TrimColumn call below.
  EXPECT_EQ(G->GetCells(1, 5), u" five ");
  G->TrimColumn(1);
  EXPECT_EQ(G->GetCells(1, 5), u"five");
  G->SetCells(5, 8, u" last ");
  G->TrimAll();
  EXPECT_EQ(G->GetCells(5, 8), u"last");
}

TEST_F(RangeOperations, ColorRectColoursTheInclusiveRangeOnly) {
  G->ColorRect(2, 3, 3, 5, clRed);
  G->ColorRect(4, 2, 3, 2, clBlue);   // inverted: nothing
  for (Integer r = 0; r < Rows; ++r)
    for (Integer c = 0; c < Cols; ++c) {
      const bool inside = c >= 2 && c <= 3 && r >= 3 && r <= 5;
      EXPECT_EQ(G->GetColors(c, r), inside ? clRed : clNone) << c << "," << r;
    }
}

TEST_F(RangeOperations, MergeColumnCellsMergesRunsOfEqualTexts) {
  const String texts[] = {u"A", u"A", u"B", u"B", u"B", u"C", u"D", u"D"};
  for (Integer r = 1; r < Rows; ++r) G->SetCells(2, r, texts[r - 1]);
  G->SetFixedFooters(1);   // the footer row's D does not join
  G->MergeColumnCells(2, true);
  // CellSpan counts the cells beyond the base one, so rows 1 and 2 give 1 and rows 3 to 5 give 2.
  EXPECT_EQ(G->CellSpan(2, 1), (TPoint{0, 1}));
  EXPECT_EQ(G->CellSpan(2, 3), (TPoint{0, 2}));
  EXPECT_EQ(G->BaseCell(2, 5), (TPoint{2, 3}));
  EXPECT_FALSE(G->IsMergedCell(2, 6));
  EXPECT_FALSE(G->IsMergedCell(2, 7));
  EXPECT_FALSE(G->IsMergedCell(2, 8));

  G->SplitColumnCells(2);
  for (Integer r = 0; r < Rows; ++r) EXPECT_FALSE(G->IsYMergedCell(2, r)) << r;
  EXPECT_EQ(G->GetCellEx(2, 4), u"B");
}

TEST_F(RangeOperations, MergeRowCellsMergesEveryEndedRunAndALastRunOfTwo) {
  const String texts[] = {u"x", u"x", u"y", u"z", u"z"};
  for (Integer c = 1; c < Cols; ++c) G->SetCells(c, 4, texts[c - 1]);
  G->MergeRowCells(4, true);
  EXPECT_EQ(G->CellSpan(1, 4), (TPoint{1, 0}));
  // A single cell that ends a run becomes a merge of its own.
  ASSERT_TRUE(G->HasCellProperties(3, 4));
  EXPECT_EQ(G->GetCellProperties(3, 4)->GetCellSpanX(), 0);
  EXPECT_EQ(G->CellSpan(4, 4), (TPoint{1, 0}));

  G->SetCells(2, 6, u"q");
  G->SetCells(3, 6, u"q");
  G->MergeRowCells(6, true);   // runs 1:6 | q q | 4:6 | 5:6: the last single cell stays alone
  EXPECT_EQ(G->GetCellProperties(1, 6)->GetCellSpanX(), 0);
  EXPECT_EQ(G->CellSpan(2, 6), (TPoint{1, 0}));
  // A cell without properties passes too; the first test guards the second from asking for
  // properties that are not there.
  EXPECT_FALSE(G->HasCellProperties(5, 6) && G->GetCellProperties(5, 6)->InMerge());

  G->SplitRowCells(4);
  for (Integer c = 0; c < Cols; ++c) EXPECT_FALSE(G->IsMergedCell(c, 4)) << c;
  // MergeCells takes a column, a row and the numbers of columns and rows covered. The merges of
  // row 6 are still in place, so SplitAllCells has those to undo as well.
  G->MergeCells(1, 1, 2, 2);
  G->SplitAllCells();
  for (Integer r = 0; r < Rows; ++r)
    for (Integer c = 0; c < Cols; ++c) EXPECT_FALSE(G->IsMergedCell(c, r)) << c << "," << r;
}

TEST_F(RangeOperations, MergeColsJoinsTheTextsAndRemovesTheSecondColumn) {
  G->SetCells(2, 3, u"");
  G->SetCells(4, 3, u" tail ");
  G->MergeCols(2, 4, u" - ");
  EXPECT_EQ(G->GetCells(2, 1), u"2:1 - 4:1");
  // The joined text is trimmed at its ends: an empty text, " - " and " tail " give " -  tail ",
  // which becomes "-  tail" with both inner blanks kept.
  EXPECT_EQ(G->GetCells(2, 3), u"-  tail");
  EXPECT_EQ(G->GetCells(2, 0), CellId(2, 0));   // fixed rows stay
  EXPECT_EQ(ColIds(), (std::vector<Integer>{0, 1, 2, 3, 5}));
}

TEST_F(RangeOperations, IsCellFindsTheFirstStoredTextInRowMajorOrder) {
  Integer col = -7, row = -7;
  EXPECT_TRUE(G->IsCell(u"3:0", col, row));   // a fixed cell
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 0);
  G->SetCells(4, 2, u"twice");
  G->SetCells(1, 3, u"twice");
  EXPECT_TRUE(G->IsCell(u"twice", col, row));
  // Row 2 is searched before row 3, so column 4 wins over the lower column 1.
  EXPECT_EQ(col, 4);
  EXPECT_EQ(row, 2);
  // The stored text of a merged cell, not its base's.
  G->MergeCells(1, 5, 2, 1);
  ASSERT_EQ(G->GetCellEx(2, 5), u"1:5");
  EXPECT_TRUE(G->IsCell(u"2:5", col, row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 5);
  EXPECT_FALSE(G->IsCell(u"nowhere", col, row));
  // A failed search leaves both results as the previous hit set them.
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 5);
}

TEST_F(RangeOperations, IsWideCellTellsPairEncodedTextsThroughMerges) {
  G->SetWideCells(2, 3, u"\u0416\u0436");
  EXPECT_TRUE(G->IsWideCell(2, 3));
  EXPECT_FALSE(G->IsWideCell(3, 3));
  G->SetCells(3, 3, u"|");
  EXPECT_FALSE(G->IsWideCell(3, 3));
  G->MergeCells(2, 3, 2, 1);
  // The covered cell still has its own plain "|", but the answer now comes from the base cell at
  // column 2.
  EXPECT_TRUE(G->IsWideCell(3, 3));
}

}  // namespace ranges_test
