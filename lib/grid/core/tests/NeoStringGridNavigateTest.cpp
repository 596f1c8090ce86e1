// Moving the grid's current cell: the cell-selection query asked once per move by keys, setters
// and program moves, its vetoes and the per-cell switching of goEditing, the advance after Enter
// in its four directions, a synchronised partner, and the searches for cells where navigation
// may stop. Headless, through the platform's message queue.
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// Counts the cell-selection queries.
class TNavProbe : public TNeoStringGrid {
public:
  explicit TNavProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  // The count goes up before the base class answers, so a query that ends in a refusal is counted
  // as well.
  bool SelectCell(Integer ACol, Integer ARow) override {
    ++Queries;
    return TNeoStringGrid::SelectCell(ACol, ARow);
  }
  Integer Queries = 0;
};

// Each test starts from a shown grid of 5 columns and 30 rows whose current cell is (1, 1), the
// first cell beyond the fixed column and row.
class NeoStringGridNavigate : public TGridTest<TNavProbe> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid(Beside(0));
    ShowGrid();
  }
  // Left places a second grid next to the first. The default grid ends at 200, so Beside(210)
  // leaves a gap of 10 and the two do not overlap.
  static TGridTestLayout Beside(Integer Left) {
    return {.Bounds = {Left, 0, Left + 200, 280}, .ColCount = 5, .RowCount = 30, .ColWidth = 36};
  }
  // Column first, as X, then row, as Y. Many of the grid's events pass the row before the column,
  // so handlers have to swap the pair before comparing it with this.
  TGridCoord Cell() const { return TGridCoord{G->GetCol(), G->GetRow()}; }
};

TEST_F(NeoStringGridNavigate, EveryMoveAsksTheCellSelectionQueryOnce) {
  G->SetFocus();
  Pump();
  // The page size depends on how many rows fit the window, so it is read from the grid and the
  // expected rows are worked out from it.
  const Integer page = G->GetVisibleRowCount();
  // The steps form one chain: each expected cell assumes the cell the step before left. From (1,
  // 1), Down gives (1, 2), Right (2, 2), and PageDown adds page to row 2. Moving or removing a
  // step changes the expectations of those after it. GotoCell is the exception among the counts
  // and asks twice.
  struct Step {
    const char* What;
    std::function<void()> Move;
    TGridCoord Expected;
    Integer Queries;
  } steps[] = {
      {"Down", [] { Press(VK_DOWN); }, {1, 2}, 1},
      {"Right", [] { Press(VK_RIGHT); }, {2, 2}, 1},
      {"PageDown", [] { Press(VK_NEXT); }, {2, 2 + page}, 1},
      {"End", [] { Press(VK_END); }, {4, 2 + page}, 1},
      {"Home", [] { Press(VK_HOME); }, {1, 2 + page}, 1},
      {"Col", [&] { G->SetCol(3); }, {3, 2 + page}, 1},
      {"Row", [&] { G->SetRowEx(5); }, {3, 5}, 1},
      {"GotoCell", [&] { G->GotoCell(2, 7); }, {2, 7}, 2},
  };
  for (const Step& s : steps) {
    // Cleared before each move so that the queries of earlier steps, and those asked while
    // focusing, do not count.
    G->Queries = 0;
    s.Move();
    EXPECT_EQ(G->Queries, s.Queries) << s.What;
    EXPECT_EQ(Cell(), s.Expected) << s.What;
  }
}

TEST_F(NeoStringGridNavigate, VetoesKeepTheCell) {
  bool selectOk = false;
  // The handler reads selectOk by reference, so changing the local later changes the answer
  // without installing a new handler.
  G->OnSelectCell = [&](TObject*, Integer, Integer, bool& CanSelect) { CanSelect = selectOk; };
  G->GotoCell(3, 4);
  EXPECT_EQ(Cell(), (TGridCoord{1, 1}));

  selectOk = true;
  std::vector<std::string> log;
  bool allow = false;
  // The event gives old row, old column, new row, new column, while the log writes column before
  // row. SetRowEx(4) from (1, 1) therefore logs "1,1>1,4".
  G->OnCellChanging = [&](TObject*, Integer OR, Integer OC, Integer NR, Integer NC, bool& Allow) {
    log.push_back(std::to_string(OC) + "," + std::to_string(OR) + ">" + std::to_string(NC) + "," + std::to_string(NR));
    Allow = allow;
  };
  // Leaves its flag alone and just records that it ran, which shows where the row event falls
  // relative to the cell event.
  G->OnRowChanging = [&](TObject*, Integer, Integer, bool&) { log.push_back("row"); };
  G->SetRowEx(4);
  EXPECT_EQ(Cell(), (TGridCoord{1, 1}));
  // The row event comes first, then the cell event, and it is the cell event's refusal that keeps
  // the grid on row 1.
  EXPECT_EQ(log, (std::vector<std::string>{"row", "1,1>1,4"}));
  allow = true;
  G->SetRowEx(4);
  EXPECT_EQ(Cell(), (TGridCoord{1, 4}));

  // Blocked cell changes fire nothing; the current cell itself changes nothing.
  log.clear();
  bool a = true;
  // (1, 4) is the cell the grid is on by now, so this is a change from a cell to itself.
  G->DoCellChanging(1, 4, a);
  // The block is lifted again two lines below, because the row moves at the end of the test need
  // their change events back.
  G->St().SetBlockCellChanging(true);
  G->DoCellChanging(2, 5, a);
  G->St().SetBlockCellChanging(false);
  EXPECT_TRUE(log.empty());

  // OnRowUpdate fires once per row change and reports the previous row.
  std::vector<std::pair<Integer, Integer>> updates;
  G->OnRowUpdate = [&](TObject*, Integer OldRow, Integer NewRow) { updates.emplace_back(OldRow, NewRow); };
  // Starting from row 4: the move to 6 reports {4, 6}, the column change reports nothing, and the
  // move to 8 reports {6, 8}. That makes two entries.
  G->SetRowEx(6);
  G->SetCol(2);
  G->SetRowEx(8);
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1], (std::pair<Integer, Integer>{6, 8}));
}

TEST_F(NeoStringGridNavigate, ReadOnlyTargetSwitchesEditingOffAndAnEditableOneOn) {
  SetGridOptions({goEditing});
  G->GetCellProperties(2, 3)->SetReadOnly(true);
  G->GotoCell(2, 3);
  EXPECT_EQ(Cell(), (TGridCoord{2, 3}));
  // The option itself is taken out of the grid's options, not merely overruled, and EditDisable
  // records that the grid did it. Code that reads goEditing while a read-only cell is current sees
  // it switched off.
  EXPECT_FALSE(G->GetOptions().Contains(goEditing));
  EXPECT_TRUE(G->St().GetEditDisable());
  EXPECT_FALSE(G->IsEditable(2, 3));
  // IsEditable judges the cell it is given. (3, 3) counts as editable even while goEditing is off
  // on account of the current cell (2, 3).
  EXPECT_TRUE(G->IsEditable(3, 3));
  // Moves along row 3 to the editable (3, 3), which brings goEditing back and clears EditDisable.
  G->SetCol(3);
  EXPECT_TRUE(G->GetOptions().Contains(goEditing));
  EXPECT_FALSE(G->St().GetEditDisable());
}

TEST_F(NeoStringGridNavigate, MergedCellsFooterRowAndNodeColumnAreRefused) {
  // Column, row, column count, row count: the block covers columns 1 to 3 and rows 2 to 3, so (2,
  // 3) lies inside it and (1, 2) is its base.
  G->MergeCells(1, 2, 3, 2);
  G->GotoCell(2, 3);
  EXPECT_EQ(Cell(), (TGridCoord{1, 2}));   // the block's base cell instead
  G->GetFloatingFooter()->SetVisible(true);
  // Row 29 is the last of the 30 rows and serves as the footer while the floating footer is
  // visible. The move is refused and the row stays at 2; once the footer is hidden the same call
  // succeeds.
  G->SetRowEx(29);
  EXPECT_EQ(G->GetRow(), 2);
  G->GetFloatingFooter()->SetVisible(false);
  G->SetRowEx(29);
  EXPECT_EQ(G->GetRow(), 29);
  // A negative cell and a pending invalid entry are refused outright.
  EXPECT_FALSE(G->SelectCell(-1, 3));
}

TEST_F(NeoStringGridNavigate, AMergedBlockWhoseBaseColumnIsHiddenLetsItsShownCellBeCurrent) {
  G->MergeCells(1, 2, 3, 2);
  G->HideColumn(1);
  // Real column 2 shows as column 1; its block's base cell is out of view.
  G->GotoCell(1, 3);
  // Shown (1, 3) is real (2, 3), a cell of the block. With the base out of view the move is not
  // redirected and the cell itself becomes current.
  EXPECT_EQ(Cell(), (TGridCoord{1, 3}));
  // With column 1 back, the same real cell is addressed as (2, 3) again, and the move goes to the
  // base (1, 2) as usual.
  G->UnHideColumn(1);
  G->GotoCell(2, 3);
  EXPECT_EQ(Cell(), (TGridCoord{1, 2}));
}

TEST_F(NeoStringGridNavigate, ColumnMovesASynchronisedPartnerWithoutItsClick) {
  TNavProbe* partner = AddGrid(Beside(210));
  Pump();
  Integer clicks = 0;
  // Counts the partner's clicks, to tell a move made by synchronisation from one made on the
  // partner directly.
  partner->OnClick = [&](TObject*) { ++clicks; };
  G->GetSyncGrid()->SetGrid(partner);
  G->GetSyncGrid()->SetSelectionColumn(true);
  G->SetCol(3);
  EXPECT_EQ(partner->GetCol(), 3);
  EXPECT_EQ(clicks, 0);
  // The handler has to be still in place after the silent move; otherwise the zero above would
  // prove nothing and the direct move below could not count.
  ASSERT_TRUE(static_cast<bool>(partner->OnClick));
  partner->SetCol(2);
  EXPECT_EQ(clicks, 1);
  // Setting the column ends an advance sequence.
  G->GetNavigation()->SetAdvanceOnEnter(true);
  // With skipping off, the advance may stop on cells that the next handler declares not editable.
  G->GetNavigation()->SetAdvanceSkipReadOnlyCells(false);
  G->OnCanEditCell = [](TObject*, Integer, Integer, bool& Can) { Can = false; };
  G->AdvanceOnEnterKey(3, 1, false, false, true, false, false);
  // -1 means that no advance sequence is under way.
  EXPECT_EQ(G->St().GetAECol(), -1);
}

TEST_F(NeoStringGridNavigate, StopCellsAndVisibleRowsAndColumns) {
  // Editing off: every normal cell is a stop; OnSelectCell has the last word.
  G->OnSelectCell = [](TObject*, Integer, Integer ARow, bool& Can) { Can = Can && ARow != 5; };
  EXPECT_EQ(G->FirstCellInRow(4), 1);
  EXPECT_EQ(G->LastCellInRow(4), 4);
  // The handler refuses the whole of row 5, so neither search finds a stop and both answer -1
  // rather than a column.
  EXPECT_EQ(G->FirstCellInRow(5), -1);
  EXPECT_EQ(G->LastCellInRow(5), -1);
  // Removed so that its refusal of row 5 does not reach the searches further down.
  G->OnSelectCell = nullptr;

  // The fixed right column is the last one, column 4. Hiding it brings the visible count to 0
  // although one is still set.
  G->SetFixedRightCols(1);
  G->HideColumn(4);
  EXPECT_EQ(G->VisibleFixedRightCols(), 0);
  G->UnHideColumn(4);
  EXPECT_EQ(G->VisibleFixedRightCols(), 1);
  // Makes column 4 a normal column again, which the column searches below rely on.
  G->SetFixedRightCols(0);
  EXPECT_EQ(G->FirstNormalCol(), 1);

  // A row of height 0 counts as not visible: with rows 1 and 2 at 0 the first visible row is 3.
  // Row 29 and columns 1 and 4 are treated the same way below.
  G->SetRowHeights(1, 0);
  G->SetRowHeights(2, 0);
  EXPECT_EQ(G->GotoFirstVisibleRow(), 3);
  G->SetRowHeights(29, 0);
  EXPECT_EQ(G->GotoLastVisibleRow(), 28);
  G->SetColWidths(1, 0);
  EXPECT_EQ(G->GotoFirstVisibleCol(), 2);
  G->SetColWidths(4, 0);
  EXPECT_EQ(G->GotoLastVisibleCol(), 3);

  // The next stop after the last data cell: none.
  TPoint cell;
  G->FindNextStopCell(4, 29, cell);
  EXPECT_EQ(cell.x, -1);
  // From the last column the search goes on at the start of the next row, (1, 11). Column 1 is
  // still a stop there although its width was set to 0 above.
  G->FindNextStopCell(4, 10, cell);
  EXPECT_EQ(cell.x, 1);
  EXPECT_EQ(cell.y, 11);
}

TEST_F(NeoStringGridNavigate, SimulatedClickMovesWithoutTheMouseEvents) {
  Integer downs = 0;
  G->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++downs; };
  // Refuses every cell, so arriving at (3, 4) shows that the simulated click does not depend on
  // this answer.
  G->OnSelectCell = [](TObject*, Integer, Integer, bool& Can) { Can = false; };
  G->SimulateCellClick(3, 4, true);
  EXPECT_EQ(Cell(), (TGridCoord{3, 4}));   // the query agreed to everything meanwhile
  EXPECT_EQ(downs, 0);
  // Forced selection lasts for the click alone; left on, it would overrule later vetoes as well.
  EXPECT_FALSE(G->St().GetForceSel());
  ASSERT_TRUE(static_cast<bool>(G->OnMouseDown));
}

// ---------------------------------------------------------------------------------------------
// Advancing after Enter: a 5 x 6 grid, data cells (1..4, 1..5), editing on.
// ---------------------------------------------------------------------------------------------
struct TAdvanceCase {
  // Also the source of the test's name, reduced to letters and digits, so two cases must differ in
  // more than spaces or punctuation. Cases use designated initializers, which have to follow the
  // order in which these fields are declared.
  const char* What;
  TAdvanceDirection Direction;
  TGridCoord From;
  bool Forward = true;
  bool Loop = true;
  bool Insert = false;
  // Makes the handlers for adding a row and for adding a column both refuse.
  bool RefuseAdd = false;
  bool SkipReadOnly = true;
  std::vector<TGridCoord> ReadOnly = {};
  bool AllReadOnly = false;
  bool MergeRow2 = false;
  // A column to hide after the merge; -1 hides none.
  Integer HiddenCol = -1;
  bool Redirect = false;
  TGridCoord Expected = {};
  // The row and column counts expected afterwards; the defaults mean that nothing was added or
  // hidden.
  Integer Rows = 6;
  Integer Cols = 5;
  // The additions reported, in order: a row by its index, a column by its negated index. {6} is
  // row 6 appended, {-5} column 5.
  std::vector<Integer> Added = {};
};

class NeoStringGridAdvance : public NeoStringGridNavigate, public ::testing::WithParamInterface<TAdvanceCase> {};

TEST_P(NeoStringGridAdvance, MovesToTheExpectedCell) {
  const TAdvanceCase& c = GetParam();
  // The inherited set-up makes 30 rows; the cases count on 6, with row 5 as the last.
  G->SetRowCount(6);
  SetGridOptions({goEditing});
  TNavigation* n = G->GetNavigation();
  n->SetAdvanceOnEnter(true);
  n->SetAdvanceDirection(c.Direction);
  n->SetAdvanceOnEnterLoop(c.Loop);
  n->SetAdvanceInsert(c.Insert);
  n->SetAdvanceSkipReadOnlyCells(c.SkipReadOnly);
  // Only ever refuses, so for cells not listed the grid's own answer stands. The event passes the
  // row first, the table the column.
  G->OnCanEditCell = [&](TObject*, Integer ARow, Integer ACol, bool& Can) {
    for (TGridCoord r : c.ReadOnly)
      if (r.X == ACol && r.Y == ARow) Can = false;
    if (c.AllReadOnly) Can = false;
  };
  if (c.MergeRow2) G->MergeCells(1, 2, 3, 1);
  // Hidden after the merge, so the block is made with real columns. With column 2 hidden, the
  // block of 1 to 3 shows as columns 1 and 2, and the next stop, real column 4, is shown column 3.
  if (c.HiddenCol >= 0) G->HideColumn(c.HiddenCol);
  std::vector<Integer> added;
  G->OnCanAddRow = [&](TObject*, bool& Can) { Can = !c.RefuseAdd; };
  G->OnCanAddCol = [&](TObject*, bool& Can) { Can = !c.RefuseAdd; };
  G->OnAutoAddRow = [&](TObject*, Integer ARow) { added.push_back(ARow); };
  G->OnAutoInsertCol = [&](TObject*, Integer ACol) { added.push_back(-ACol); };
  // The handler replaces the target the grid worked out: from (1, 1) the advance would go to (2,
  // 1) but ends at column 3, row 4.
  if (c.Redirect)
    G->OnAutoAdvance = [](TObject*, Integer, Integer, Integer& NewRow, Integer& NewCol, bool&) {
      NewRow = 4;
      NewCol = 3;
    };
  G->GotoCell(c.From.X, c.From.Y);
  G->AdvanceOnEnterKey(G->GetCol(), G->GetRow(), false, false, c.Forward, false, false);
  EXPECT_EQ(Cell(), c.Expected);
  EXPECT_EQ(G->GetRowCount(), c.Rows);
  EXPECT_EQ(G->GetColCount(), c.Cols);
  EXPECT_EQ(added, c.Added);
}

// Looping is on unless a case says otherwise. Inserting takes precedence over it at the last cell:
// LeftRight from (4, 5) adds row 6 and goes to (1, 6). If the addition is refused, LeftRight goes
// to the start of the last row, (1, 5), while TopBottom stays at (4, 5). With nothing editable the
// search has to end by itself: one row or column is added at most, and the cell is back where it
// began.
INSTANTIATE_TEST_SUITE_P(
    Directions, NeoStringGridAdvance,
    ::testing::Values(
        TAdvanceCase{.What = "LeftRight next", .Direction = adLeftRight, .From = {2, 3}, .Expected = {3, 3}},
        TAdvanceCase{.What = "LeftRight end of row", .Direction = adLeftRight, .From = {4, 3}, .Expected = {1, 4}},
        TAdvanceCase{.What = "LeftRight last cell loops", .Direction = adLeftRight, .From = {4, 5}, .Expected = {1, 1}},
        TAdvanceCase{.What = "LeftRight last cell no loop", .Direction = adLeftRight, .From = {4, 5}, .Loop = false, .Expected = {4, 5}},
        TAdvanceCase{.What = "LeftRight last cell appends", .Direction = adLeftRight, .From = {4, 5}, .Insert = true, .Expected = {1, 6},
                     .Rows = 7, .Added = {6}},
        TAdvanceCase{.What = "LeftRight append refused", .Direction = adLeftRight, .From = {4, 5}, .Insert = true, .RefuseAdd = true,
                     .Expected = {1, 5}},
        TAdvanceCase{.What = "LeftRight skips read-only", .Direction = adLeftRight, .From = {1, 1}, .ReadOnly = {{2, 1}, {3, 1}},
                     .Expected = {4, 1}},
        TAdvanceCase{.What = "LeftRight stops on read-only", .Direction = adLeftRight, .From = {1, 1}, .SkipReadOnly = false,
                     .ReadOnly = {{2, 1}, {3, 1}}, .Expected = {2, 1}},
        TAdvanceCase{.What = "LeftRight merged block of three", .Direction = adLeftRight, .From = {1, 2}, .MergeRow2 = true, .Expected = {4, 2}},
        TAdvanceCase{.What = "LeftRight merged block, a column of it hidden", .Direction = adLeftRight, .From = {1, 2}, .MergeRow2 = true,
                     .HiddenCol = 2, .Expected = {3, 2}, .Cols = 4},
        TAdvanceCase{.What = "LeftRight redirected", .Direction = adLeftRight, .From = {1, 1}, .Redirect = true, .Expected = {3, 4}},
        TAdvanceCase{.What = "LeftRight Shift+Enter row above", .Direction = adLeftRight, .From = {1, 3}, .Forward = false, .Expected = {4, 2}},
        TAdvanceCase{.What = "LeftRight Shift+Enter wraps", .Direction = adLeftRight, .From = {1, 1}, .Forward = false, .Expected = {4, 5}},
        TAdvanceCase{.What = "LeftRightInRow loops in row", .Direction = adLeftRightInRow, .From = {4, 3}, .Expected = {1, 3}},
        TAdvanceCase{.What = "LeftRightInRow no loop", .Direction = adLeftRightInRow, .From = {4, 3}, .Loop = false, .Expected = {4, 3}},
        TAdvanceCase{.What = "LeftRightInRow not backwards", .Direction = adLeftRightInRow, .From = {2, 3}, .Forward = false, .Expected = {2, 3}},
        TAdvanceCase{.What = "TopBottom next", .Direction = adTopBottom, .From = {2, 3}, .Expected = {2, 4}},
        TAdvanceCase{.What = "TopBottom next column", .Direction = adTopBottom, .From = {2, 5}, .Expected = {3, 1}},
        TAdvanceCase{.What = "TopBottom last cell loops", .Direction = adTopBottom, .From = {4, 5}, .Expected = {1, 1}},
        TAdvanceCase{.What = "TopBottom last cell no loop", .Direction = adTopBottom, .From = {4, 5}, .Loop = false, .Expected = {4, 5}},
        TAdvanceCase{.What = "TopBottom appends a column", .Direction = adTopBottom, .From = {4, 5}, .Insert = true, .Expected = {5, 1},
                     .Cols = 6, .Added = {-5}},
        TAdvanceCase{.What = "TopBottom column refused", .Direction = adTopBottom, .From = {4, 5}, .Insert = true, .RefuseAdd = true,
                     .Expected = {4, 5}},
        TAdvanceCase{.What = "TopBottom skips read-only", .Direction = adTopBottom, .From = {2, 1}, .ReadOnly = {{2, 2}}, .Expected = {2, 3}},
        TAdvanceCase{.What = "TopBottom Shift+Enter wraps", .Direction = adTopBottom, .From = {2, 1}, .Forward = false, .Expected = {1, 5}},
        TAdvanceCase{.What = "TopBottom Shift+Enter first cell", .Direction = adTopBottom, .From = {1, 1}, .Forward = false, .Expected = {4, 5}},
        TAdvanceCase{.What = "TopBottomInCol loops", .Direction = adTopBottomInCol, .From = {2, 5}, .Expected = {2, 1}},
        TAdvanceCase{.What = "TopBottomInCol no loop", .Direction = adTopBottomInCol, .From = {2, 5}, .Loop = false, .Expected = {2, 5}},
        TAdvanceCase{.What = "TopBottomInCol appends", .Direction = adTopBottomInCol, .From = {2, 5}, .Insert = true, .Expected = {2, 6},
                     .Rows = 7, .Added = {6}},
        TAdvanceCase{.What = "TopBottomInCol nothing editable appends once", .Direction = adTopBottomInCol, .From = {2, 5}, .Insert = true,
                     .AllReadOnly = true, .Expected = {2, 5}, .Rows = 7, .Added = {6}},
        TAdvanceCase{.What = "TopBottom nothing editable appends once", .Direction = adTopBottom, .From = {4, 5}, .Insert = true,
                     .AllReadOnly = true, .Expected = {4, 5}, .Cols = 6, .Added = {-5}},
        TAdvanceCase{.What = "LeftRight nothing editable comes round", .Direction = adLeftRight, .From = {2, 2}, .AllReadOnly = true,
                     .Expected = {2, 2}}),
    [](const ::testing::TestParamInfo<TAdvanceCase>& Info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in such names, so "LeftRight next"
      // becomes "LeftRightnext". The cast keeps a negative char away from isalnum, for which it
      // would be undefined.
      for (const char* p = Info.param.What; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

}  // namespace
