// The Tab step after an edit: where Tab and Shift+Tab go in each advance direction, the events on
// the way, rows appended at the end, the Tab handed to the next control of the form, cells stepped
// over, and grids with nowhere to go; the step that moves an edit on from a cell, and the search
// for the next cell an advance stops at.
#include <functional>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilterDropDown.h"

namespace tabstep {

// Column first, then row, so cell (3, 2) reads "3,2". The same form serves the cells' contents,
// the logged moves and the traces, so a text found in an editor tells which cell it came from.
std::string CellText(Integer ACol, Integer ARow) { return std::to_string(ACol) + "," + std::to_string(ARow); }

// Widens the text one character at a time, which is enough for the ASCII digits and comma it
// holds.
String CellString(Integer ACol, Integer ARow) {
  const std::string text = CellText(ACol, ARow);
  return String(text.begin(), text.end());
}

// A form with a 6 x 5 grid (a fixed row and column, editing on) and a button after it in the tab
// order; the grid's navigation events are logged.
class GridTabStep : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    Build();
  }
  // Also called by the tests that run many cases, so that merges, hidden columns, appended rows
  // and handlers of one case do not reach the next. StopKey and AllowAdd belong to the fixture and
  // keep their values here; a test that changes them must reset them itself.
  void Build() {
    delete Form;
    Form = nullptr;
    Log.clear();
    MakeGrid({.Bounds = {0, 0, 380, 130}, .ColCount = 6, .RowCount = 5, .ColWidth = 60, .RowHeight = 22});
    Button = Add<TButton>(Form, 390, 10, 24, 24);
    for (Integer c = 1; c < 6; ++c)
      for (Integer r = 1; r < 5; ++r) G->SetCells(c, r, CellString(c, r));
    SetGridOptions({goEditing});
    // The key is logged before StopKey clears it, so a stopped step still leaves "key 9" (Tab) in
    // the log.
    G->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
      Log.push_back("key " + std::to_string(Key) + (Shift.Contains(ssShift) ? " shift" : ""));
      if (StopKey) Key = 0;
    };
    G->OnRowChanging = [this](TObject*, Integer From, Integer To, bool&) {
      Log.push_back("row " + std::to_string(From) + ">" + std::to_string(To));
    };
    G->OnColChanging = [this](TObject*, Integer From, Integer To, bool&) {
      Log.push_back("col " + std::to_string(From) + ">" + std::to_string(To));
    };
    // This event passes the row before the column; the log turns each pair round to column, row.
    G->OnCellChanging = [this](TObject*, Integer OldRow, Integer OldCol, Integer NewRow, Integer NewCol, bool&) {
      Log.push_back("cell " + CellText(OldCol, OldRow) + ">" + CellText(NewCol, NewRow));
    };
    // Logged before the answer is given, so a refused append shows in the log as well.
    G->OnCanAddRow = [this](TObject*, bool& CanAdd) {
      Log.push_back("can add");
      CanAdd = AllowAdd;
    };
    G->OnAutoAddRow = [this](TObject*, Integer ARow) { Log.push_back("added " + std::to_string(ARow)); };
    ShowGrid(true);
  }
  // Goes to the cell without logging the move.
  void Start(Integer ACol, Integer ARow) {
    G->GotoCell(ACol, ARow);
    Pump();
    // Cleared only after the pump, so that events raised by messages still pending from the move
    // are dropped too.
    Log.clear();
  }
  TGridCoord Cell() const { return TGridCoord{G->GetCol(), G->GetRow()}; }

  TButton* Button = nullptr;
  std::vector<std::string> Log;
  bool StopKey = false;
  bool AllowAdd = true;
};

// ---------------------------------------------------------------------------------------------
// Where Tab goes
// ---------------------------------------------------------------------------------------------
TEST_F(GridTabStep, TabAndShiftTabTable) {
  using TSetup = std::function<void()>;
  // Setup runs on the freshly built grid before the start cell is taken. Events must match in
  // number and order. Result is what AdvanceAfterEdit returns: true when the grid keeps the Tab,
  // false when the Tab is to go on to the next control.
  struct Case {
    const char* Name;
    TSetup Setup;
    TGridCoord From;
    bool Backward;
    TGridCoord To;
    std::vector<std::string> Events;
    bool Result;
  };
  // The logs tell one move from two. A plain wrap from (5, 2) is a single move with one cell
  // event, "cell 5,2>1,3". After an append the row changes first and the column second, so there
  // are two cell events: "cell 5,4>5,5", then "cell 5,5>1,5".
  const std::vector<Case> cases = {
      {"next cell in the row", nullptr, {2, 2}, false, {3, 2}, {"key 9", "col 2>3", "cell 2,2>3,2"}, true},
      {"row end wraps to the next row", nullptr, {5, 2}, false, {1, 3},
       {"key 9", "row 2>3", "cell 5,2>1,3", "col 5>1"}, true},
      {"appends a row at the end",
       [this] { G->GetNavigation()->SetAdvanceInsert(true); }, {5, 4}, false, {1, 5},
       {"key 9", "can add", "added 5", "row 4>5", "cell 5,4>5,5", "col 5>1", "cell 5,5>1,5"}, true},
      {"a refused append wraps to the first data row",
       [this] {
         G->GetNavigation()->SetAdvanceInsert(true);
         AllowAdd = false;
       },
       {5, 4}, false, {1, 1}, {"key 9", "can add", "row 4>1", "cell 5,4>5,1", "col 5>1", "cell 5,1>1,1"}, true},
      {"TabToNextAtEnd wraps and passes the Tab on",
       [this] {
         // TabToNextAtEnd wins over AdvanceInsert: OnCanAddRow is not asked and no row is added,
         // though appending is switched on.
         G->GetNavigation()->SetAdvanceInsert(true);
         G->GetNavigation()->SetTabToNextAtEnd(true);
       },
       {5, 4}, false, {1, 1}, {"key 9", "row 4>1", "cell 5,4>5,1", "col 5>1", "cell 5,1>1,1"}, false},
      {"Key := 0 stops the step", [this] { StopKey = true; }, {2, 2}, false, {2, 2}, {"key 9"}, true},
      {"adLeftRightInRow moves down the column",
       [this] { G->GetNavigation()->SetTabAdvanceDirection(adLeftRightInRow); }, {2, 2}, false, {2, 3},
       {"key 9", "row 2>3", "cell 2,2>2,3"}, true},
      {"down the column, the bottom goes to the next column's top",
       [this] { G->GetNavigation()->SetTabAdvanceDirection(adTopBottom); }, {2, 4}, false, {3, 1},
       {"key 9", "row 4>1", "cell 2,4>2,1", "col 2>3", "cell 2,1>3,1"}, true},
      {"Shift+Tab up the column, the top goes to the previous column's bottom",
       [this] { G->GetNavigation()->SetTabAdvanceDirection(adTopBottomInCol); }, {3, 1}, true, {2, 4},
       {"key 9 shift", "row 1>4", "cell 3,1>3,4", "col 3>2", "cell 3,4>2,4"}, true},
      {"Shift+Tab in the row", nullptr, {3, 2}, true, {2, 2}, {"key 9 shift", "col 3>2", "cell 3,2>2,2"}, true},
      {"Shift+Tab from the first cell lands on the last", nullptr, {1, 1}, true, {5, 4},
       {"key 9 shift", "row 1>4", "cell 1,1>1,4", "col 1>5", "cell 1,4>5,4"}, true},
      {"a read-only cell in the row is skipped",
       [this] {
         // The row comes before the column in this event. With column 3 refused the step goes from
         // 2 to 4 in one move, without touching column 3.
         G->OnCanEditCell = [](TObject*, Integer, Integer ACol, bool& Can) { Can = ACol != 3; };
       },
       {2, 2}, false, {4, 2}, {"key 9", "col 2>4", "cell 2,2>4,2"}, true},
      {"a read-only cell down the column is stepped over by a second run",
       [this] {
         G->GetNavigation()->SetTabAdvanceDirection(adTopBottom);
         // Only (2, 3) is refused. Unlike the skip along a row, the step first lands on that cell
         // and then runs again from it, so the log holds a second "key 9".
         G->OnCanEditCell = [](TObject*, Integer ARow, Integer ACol, bool& Can) { Can = !(ACol == 2 && ARow == 3); };
       },
       {2, 2}, false, {2, 4}, {"key 9", "row 2>3", "cell 2,2>2,3", "key 9", "row 3>4", "cell 2,3>2,4"}, true},
      {"a merged block is passed as one cell",
       [this] { G->MergeCells(2, 2, 2, 1); }, {2, 2}, false, {4, 2},
       {"key 9", "col 2>4", "cell 2,2>4,2"}, true},
      {"a merged block with a hidden column is passed as one cell",
       [this] {
         // The block covers real columns 2 to 4. With real column 3 hidden it shows in display
         // columns 2 and 3, so the next stop is display column 4.
         G->MergeCells(2, 2, 3, 1);
         G->HideColumn(3);
       },
       {2, 2}, false, {4, 2}, {"key 9", "col 2>4", "cell 2,2>4,2"}, true},
      {"a merged block is entered at its base",
       [this] { G->MergeCells(2, 2, 2, 1); }, {1, 2}, false, {2, 2},
       {"key 9", "col 1>2", "cell 1,2>2,2"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build();
    StopKey = false;
    AllowAdd = true;
    // Cases without a setup hold an empty function, and calling one would throw.
    if (c.Setup) c.Setup();
    Start(c.From.X, c.From.Y);
    EXPECT_EQ(G->AdvanceAfterEdit(c.Backward), c.Result);
    EXPECT_EQ(Cell(), c.To);
    EXPECT_EQ(Log, c.Events);
    // Only the append case ends in row 5, which needs a sixth row; every other case must leave the
    // five rows as they were.
    EXPECT_EQ(G->GetRowCount(), c.To.Y == 5 ? 6 : 5);
  }
}

TEST_F(GridTabStep, TheCellReachedOpensItsEditor) {
  Start(2, 2);
  EXPECT_TRUE(G->AdvanceAfterEdit(false));
  EXPECT_TRUE(G->GetEditorMode());
  ASSERT_NE(G->GetInplaceEditor(), nullptr);
  // The text is the content Build gave cell (3, 2), so the editor opened on the cell reached and
  // not on the one left.
  EXPECT_EQ(G->GetInplaceEditor()->GetText(), u"3,2");
  // Without AdvanceAutoEdit the grid only moves.
  G->SetEditorMode(false);
  G->GetNavigation()->SetAdvanceAutoEdit(false);
  EXPECT_TRUE(G->AdvanceAfterEdit(false));
  EXPECT_EQ(Cell(), (TGridCoord{4, 2}));
  EXPECT_FALSE(G->GetEditorMode());
}

TEST_F(GridTabStep, TabToNextAtEndGivesTheFocusToTheNextControl) {
  G->GetNavigation()->SetTabToNextAtEnd(true);
  Start(5, 4);
  ASSERT_TRUE(G->Focused());
  EXPECT_FALSE(G->AdvanceAfterEdit(false));
  Pump();
  EXPECT_TRUE(Button->Focused());
  EXPECT_EQ(Cell(), (TGridCoord{1, 1}));
  // Alone on its form the grid keeps the Tab.
  delete Button;
  Button = nullptr;
  // The first half left the focus on the button, so the grid has to take it back before the second
  // step.
  G->SetFocus();
  Start(5, 4);
  EXPECT_TRUE(G->AdvanceAfterEdit(false));
  EXPECT_EQ(Cell(), (TGridCoord{1, 1}));
}

TEST_F(GridTabStep, ShiftTabWrappingToTheLastRowCentresIt) {
  G->SetRowCount(60);
  G->GetNavigation()->SetAdvanceAutoEdit(false);
  Start(1, 1);
  G->AdvanceAfterEdit(true);
  EXPECT_EQ(Cell(), (TGridCoord{5, 59}));
  // Row 59 is the last of 60. The two bounds check that it lies between the top row and one row
  // past the visible count.
  EXPECT_GE(59, G->GetTopRow());
  EXPECT_LT(59, G->GetTopRow() + G->GetVisibleRowCount() + 1);
}

// An event handler that presses Tab again while the step for the same cell runs changes nothing.
TEST_F(GridTabStep, ATabFromInsideTheStepForTheSameCellIsIgnored) {
  G->GetNavigation()->SetAdvanceAutoEdit(false);
  Integer inner = 0;
  G->OnColChanging = [&](TObject*, Integer, Integer, bool&) {
    // Only the first event calls back into the step, so the test would still end if the nested
    // step did move.
    if (inner++ == 0) G->AdvanceAfterEdit(false);
  };
  Start(1, 2);
  // Reset after Start, so that only events of the step itself are counted.
  inner = 0;
  G->AdvanceAfterEdit(false);
  // A nested step that took effect would have gone on to (3, 2) and raised the event a second
  // time.
  EXPECT_EQ(Cell(), (TGridCoord{2, 2}));
  EXPECT_EQ(inner, 1);
}

// ---------------------------------------------------------------------------------------------
// Nowhere to go
// ---------------------------------------------------------------------------------------------
TEST_F(GridTabStep, GridsWithNoCellToStopAtKeepTheirCell) {
  using TSetup = std::function<void()>;
  struct Case {
    const char* Name;
    TSetup Setup;
  };
  const std::vector<Case> cases = {
      {"every cell fixed",
       [this] { G->OnIsFixedCell = [](TObject*, Integer, Integer, bool& Fixed) { Fixed = true; }; }},
      {"every cell read-only",
       [this] { G->OnCanEditCell = [](TObject*, Integer, Integer, bool& Can) { Can = false; }; }},
  };
  // Two setups, four directions and both ways give sixteen runs, each on a new grid.
  for (const Case& c : cases)
    for (TAdvanceDirection dir : {adLeftRight, adTopBottom, adLeftRightInRow, adTopBottomInCol})
      for (bool backward : {false, true}) {
        SCOPED_TRACE(std::string(c.Name) + " direction " + std::to_string(dir) + (backward ? " backward" : ""));
        Build();
        Start(2, 3);
        // Set up after Start, unlike in the Tab table: the grid reaches (2, 3) while its cells can
        // still be stopped at, and only then are they all closed.
        c.Setup();
        G->GetNavigation()->SetTabAdvanceDirection(dir);
        // Even with appending switched on, the step must not leave the cell.
        G->GetNavigation()->SetAdvanceInsert(true);
        G->AdvanceAfterEdit(backward);
        EXPECT_EQ(Cell(), (TGridCoord{2, 3}));
      }
  // No columns at all.
  Build();
  G->SetColCount(0);
  const TGridCoord before = Cell();
  EXPECT_TRUE(G->AdvanceAfterEdit(false));
  EXPECT_TRUE(G->AdvanceAfterEdit(true));
  EXPECT_EQ(Cell(), before);
}

// ---------------------------------------------------------------------------------------------
// Moving an edit on and the next stop
// ---------------------------------------------------------------------------------------------
TEST_F(GridTabStep, NextEditableCellPerDirection) {
  struct Case {
    TAdvanceDirection Dir;
    TGridCoord From, To;
  };
  // (-1, -1) means there is no next cell: the search neither wraps from the last cell to the first
  // nor appends a row. The InRow direction ends at the row's end and the InCol one at the column's
  // bottom. Here adLeftRightInRow runs along the row, (2, 2) to (3, 2), while the Tab step with
  // the same value goes down the column.
  const std::vector<Case> cases = {
      {adLeftRight, {2, 2}, {3, 2}},       {adLeftRight, {5, 2}, {1, 3}},      {adLeftRight, {5, 4}, {-1, -1}},
      {adLeftRightInRow, {5, 2}, {-1, -1}}, {adLeftRightInRow, {2, 2}, {3, 2}}, {adTopBottom, {2, 4}, {3, 1}},
      {adTopBottomInCol, {2, 4}, {-1, -1}}, {adTopBottom, {5, 4}, {-1, -1}},   {adTopBottomInCol, {2, 2}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Dir) + " from " + CellText(c.From.X, c.From.Y));
    // The search follows AdvanceDirection; the Tab step has its own setting, TabAdvanceDirection.
    G->GetNavigation()->SetAdvanceDirection(c.Dir);
    Integer col = 0, row = 0;
    G->NextEditableCell(c.From.X, c.From.Y, col, row);
    EXPECT_EQ((TGridCoord{col, row}), c.To);
  }
  // A read-only column is passed by.
  G->GetNavigation()->SetAdvanceDirection(adLeftRight);
  G->OnCanEditCell = [](TObject*, Integer, Integer ACol, bool& Can) { Can = ACol != 3; };
  Integer col = 0, row = 0;
  G->NextEditableCell(2, 2, col, row);
  EXPECT_EQ((TGridCoord{col, row}), (TGridCoord{4, 2}));
}

TEST_F(GridTabStep, NextEditMovesLikeEnterWithoutOpeningTheEditor) {
  // NextEdit moves even with AdvanceOnEnter off.
  G->GetNavigation()->SetAdvanceOnEnter(false);
  Start(2, 2);
  G->NextEdit(2, 2, true);
  EXPECT_EQ(Cell(), (TGridCoord{3, 2}));
  G->NextEdit(3, 2, false);
  EXPECT_EQ(Cell(), (TGridCoord{2, 2}));
  EXPECT_FALSE(G->GetEditorMode());
}

TEST_F(GridTabStep, NextEditOnTheFilterRowOpensTheNeighboursFilterEditor) {
  G->GetFilterEdit()->SetRow(1);
  G->GetFilterEdit()->SetEnabled(true);
  // The focus starts outside the grid, so the last check of each case shows that NextEdit brought
  // it in.
  Button->SetFocus();
  Pump();
  struct Case {
    Integer From;
    bool Forward;
    Integer Opened;
  };
  // Going back from column 1, the first data column, wraps to column 5, the last one, within the
  // filter row.
  for (const Case& c : {Case{2, true, 3}, Case{2, false, 1}, Case{1, false, 5}}) {
    SCOPED_TRACE(c.From);
    G->NextEdit(c.From, 1, c.Forward);
    ASSERT_NE(G->GetEditTrans(), nullptr);
    EXPECT_TRUE(G->GetEditTrans()->GetVisible());
    EXPECT_EQ(G->GetEditTrans()->GetCol(), c.Opened);
    EXPECT_TRUE(G->Focused() || G->GetEditTrans()->Focused());
  }
}

}  // namespace tabstep
