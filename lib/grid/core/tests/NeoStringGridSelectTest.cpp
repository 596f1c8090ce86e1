// The grid's selection models: disjunct row, column and cell flags beside the range selection,
// their errors and vetoes, the counts in every mode, copying the range into the row flags, the
// modified and disabled rows, listeners and change notifiers. One 5 x 10 grid on a headless form.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

class NeoStringGridSelect : public TGridTest<TNeoStringGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.Bounds = {0, 0, 400, 280}, .ColCount = 5, .RowCount = 10});
    ShowGrid();
    G->OnRowDisjunctSelected = [this](TObject*, Integer ARow) { RowEvents.push_back(ARow); };
    G->OnColDisjunctSelected = [this](TObject*, Integer ACol) { ColEvents.push_back(ACol); };
  }
  bool Pending() {
    RECT r{};
    return GetUpdateRect(G->GetHandle(), &r, FALSE) != 0;
  }
  std::vector<Integer> SelectedRows() {
    std::vector<Integer> rows;
    for (Integer i = 0; i < G->GetSelectedRowListCount(); ++i) rows.push_back(G->GetSelectedRowListItem(i));
    return rows;
  }
  std::vector<Integer> RowEvents, ColEvents;
};

// Runs Action and returns the message of the ENeoGridError it raises ("" when none).
String GridError(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const ENeoGridError& e) {
    return e.Message;
  }
  return u"";
}

// Rows selected apart by clicks, as the mouse makes them: a plain click on FirstRow, then a Ctrl+click
// on each of CtrlRows.
void ClickRowsApart(TNeoStringGrid* Grid, Integer FirstRow, std::initializer_list<Integer> CtrlRows) {
  auto click = [&](Integer ARow, bool Ctrl) {
    TRect c = Grid->CellRect(1, ARow);
    TPoint p = Grid->ClientToScreen(TPoint{c.left + 5, c.top + 5});
    if (Ctrl) Headless::KeyDown(VK_CONTROL);
    Headless::AdvanceClock(1000);   // no double click
    Headless::Click(p.x, p.y);
    if (Ctrl) Headless::KeyUp(VK_CONTROL);
    Application->ProcessMessages();
  };
  click(FirstRow, false);
  for (Integer row : CtrlRows) click(row, true);
}

// Every row selected apart paints selected across all its normal cells, the current one too, in the
// plain selection colour and in a selection style; rows between them and a current row whose
// selection a Ctrl+click took back do not, nor do the fixed cells of a selected row.
TEST_F(NeoStringGridSelect, RowsSelectedApartArePaintedSelected) {
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  for (Integer r = 1; r < 10; ++r) G->SetCells(2, r, u"r" + IntToStr(r));
  auto shade = [&](Integer ACol, Integer ARow) {
    TRect c = G->CellRect(ACol, ARow);
    return Headless::ClientPixel(G->GetHandle(), c.right - 3, c.bottom - 3);
  };
  for (TGridSelectionStyle style : {ssDefault, ssWin7}) {
    SCOPED_TRACE(style);
    G->SetSelectionStyle(style);
    G->ResetRowSelect();
    ClickRowsApart(G, 2, {5, 8});
    ASSERT_EQ(SelectedRows(), (std::vector<Integer>{2, 5, 8}));
    UpdateWindow(G->GetHandle());
    const COLORREF plain = shade(3, 3);
    for (Integer row : {2, 5, 8})
      for (Integer col : {1, 3, 4}) EXPECT_NE(shade(col, row), plain) << "row " << row << " col " << col;
    for (Integer row : {1, 4, 6, 9}) EXPECT_EQ(shade(3, row), plain) << "row " << row;
    EXPECT_EQ(shade(3, 2), shade(3, 5));
    EXPECT_EQ(shade(0, 2), shade(0, 3));   // the fixed column stays as it is
    if (style == ssDefault) {
      // The current row in the selection colour, the other selected rows 10 % darker.
      EXPECT_EQ(shade(3, 8), ColorToRGB(G->GetSelectionColor()));
      EXPECT_EQ(shade(3, 2), ColorToRGB(ShiftColorPercent(G->GetSelectionColor(), -10)));
    }

    // A Ctrl+click on the current row takes it out again: its current cell no longer shows selected.
    ClickRowsApart(G, 2, {5, 8, 8});
    UpdateWindow(G->GetHandle());
    EXPECT_EQ(SelectedRows(), (std::vector<Integer>{2, 5}));
    EXPECT_EQ(shade(1, 8), plain);
    EXPECT_EQ(shade(3, 8), plain);
  }
  ClickRowsApart(G, 2, {5, 8});
  ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/grid/rows_selected_apart.png",
                            "rows_selected_apart.png");
}

TEST_F(NeoStringGridSelect, FlagAccessOutsideTheGridRaisesWithItsText) {
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->GetMouseActions()->SetDisjunctColSelect(true);
  struct Case {
    const char* What;
    std::function<void()> Action;
    String Message;
  } cases[] = {
      {"read row RowCount", [&] { G->GetRowSelect(10); }, u"Invalid row 10 accessed"},
      {"read row -1", [&] { G->GetRowSelect(-1); }, u"Invalid row -1 accessed"},
      {"write row RowCount", [&] { G->SetRowSelect(10, true); }, u"Invalid row accessed"},
      {"write row -1", [&] { G->SetRowSelect(-1, false); }, u"Invalid row accessed"},
      {"read column ColCount", [&] { G->GetColSelect(5); }, u"Invalid column accessed"},
      {"write column -1", [&] { G->SetColSelect(-1, true); }, u"Invalid column accessed"},
      {"write column ColCount", [&] { G->SetColSelect(5, true); }, u"Invalid column accessed"},
      {"read last row", [&] { G->GetRowSelect(9); }, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(GridError(c.Action), c.Message) << c.What;

  // Persistent row flags read False outside, a negative row too.
  G->GetMouseActions()->SetRowSelectPersistent(true);
  EXPECT_FALSE(G->GetRowSelect(10));
  EXPECT_FALSE(G->GetRowSelect(-1));

  // A hidden column may be read but not written.
  G->HideColumn(2);
  ASSERT_EQ(G->GetColCount(), 4);
  EXPECT_EQ(GridError([&] { EXPECT_FALSE(G->GetColSelect(4)); }), u"");
  EXPECT_EQ(GridError([&] { G->SetColSelect(4, true); }), u"Invalid column accessed");
  EXPECT_EQ(GridError([&] { G->GetColSelect(5); }), u"Invalid column accessed");
}

TEST_F(NeoStringGridSelect, VetoKeepsFlagsListsAndRepaintState) {
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetShowFocusedSelectionColor(false);
  bool allowRow = false, allowCol = false;
  G->OnRowDisjunctSelect = [&](TObject*, Integer, bool, bool& Allow) { Allow = allowRow; };
  G->OnColDisjunctSelect = [&](TObject*, Integer, bool, bool& Allow) { Allow = allowCol; };
  Pump();
  ASSERT_FALSE(Pending());

  G->SetRowSelect(3, true);
  G->SetColSelect(2, true);
  EXPECT_FALSE(G->GetRowSelect(3));
  EXPECT_FALSE(G->GetColSelect(2));
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_TRUE(RowEvents.empty());
  EXPECT_TRUE(ColEvents.empty());
  EXPECT_FALSE(Pending());

  allowRow = allowCol = true;
  G->SetRowSelect(3, true);
  G->SetColSelect(2, true);
  EXPECT_TRUE(G->GetRowSelect(3));
  EXPECT_TRUE(G->GetColSelect(2));
  EXPECT_EQ(SelectedRows(), std::vector<Integer>{3});
  EXPECT_EQ(RowEvents, std::vector<Integer>{3});
  EXPECT_EQ(ColEvents, std::vector<Integer>{2});
  EXPECT_TRUE(Pending());
}

TEST_F(NeoStringGridSelect, SelectingPastTheFlagListIsAChange) {
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  std::vector<Integer> asked;
  G->OnRowDisjunctSelect = [&](TObject*, Integer ARow, bool, bool&) { asked.push_back(ARow); };
  // The list is empty: row 0 is exactly at its length, row 6 past it.
  G->SetRowSelect(0, true);
  G->SetRowSelect(6, true);
  EXPECT_EQ(asked, (std::vector<Integer>{0, 6}));
  EXPECT_EQ(RowEvents, (std::vector<Integer>{0, 6}));
  // Fixed rows are flagged but not listed; rows are listed in the order selected.
  G->SetRowSelect(2, true);
  EXPECT_EQ(SelectedRows(), (std::vector<Integer>{6, 2}));
  // Clearing a flag that was never set is no change.
  G->SetRowSelect(8, false);
  EXPECT_EQ(asked.size(), 3u);
  G->SetRowSelect(6, false);
  EXPECT_EQ(SelectedRows(), std::vector<Integer>{2});
}

TEST_F(NeoStringGridSelect, RowAndColumnCountsInEveryMode) {
  TMouseActions* m = G->GetMouseActions();
  // Range selection without goRowSelect: no rows count.
  G->SetSelection(TGridRect{1, 3, 3, 5});
  EXPECT_EQ(G->GetRowSelectCount(), 0);
  EXPECT_EQ(G->GetColSelectCount(), 3);
  // With goRowSelect the selection's rows; a parked selection counts none.
  TGridOptions o = G->GetOptions();
  o.Include(goRowSelect);
  G->SetOptions(o);
  G->SetSelection(TGridRect{1, 3, 4, 5});
  EXPECT_EQ(G->GetRowSelectCount(), 3);
  G->HideSelection();
  EXPECT_EQ(G->GetRowSelectCount(), 0);
  G->UnHideSelection();
  // Disjunct modes count the set flags.
  m->SetDisjunctRowSelect(true);
  m->SetDisjunctColSelect(true);
  for (Integer r : {2, 4, 6}) G->SetRowSelect(r, true);
  G->SetRowSelect(4, false);
  G->SelectCols(1, 2);
  EXPECT_EQ(G->GetRowSelectCount(), 2);
  EXPECT_EQ(G->GetColSelectCount(), 2);
  G->UnSelectCols(2, 5);
  EXPECT_EQ(G->GetColSelectCount(), 1);
  G->ClearColSelect();
  EXPECT_EQ(G->GetColSelectCount(), 0);
  EXPECT_EQ(ColEvents, (std::vector<Integer>{1, 2, 2, 1}));
}

TEST_F(NeoStringGridSelect, RunsOfRowsAndColumnsInRangeMode) {
  G->SelectRows(7, 10);   // cut at the end
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 7, 4, 9}));
  G->SelectAll();
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 1, 4, 9}));
  G->SelectCols(2, 2);
  EXPECT_EQ(G->GetSelection(), (TGridRect{2, 1, 3, 9}));
  G->SelectRange(1, 3, 2, 4);
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 2, 3, 4}));
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 4);
  // Unselecting rows in range mode leaves the selection alone.
  G->UnSelectRows(2, 2);
  EXPECT_EQ(G->GetSelection(), (TGridRect{1, 2, 3, 4}));
}

TEST_F(NeoStringGridSelect, CopyingTheRangeIntoRowFlags) {
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetSelection(TGridRect{1, 2, 4, 4});
  EXPECT_TRUE(G->SelectionToRowSelect(false));
  EXPECT_EQ(SelectedRows(), (std::vector<Integer>{2, 3, 4}));
  // Nothing moved: the second copy changes nothing.
  RowEvents.clear();
  EXPECT_FALSE(G->SelectionToRowSelect(false));
  EXPECT_TRUE(RowEvents.empty());
  // All clears the rows outside a moved selection.
  G->SetSelection(TGridRect{1, 6, 4, 6});
  EXPECT_TRUE(G->SelectionToRowSelect(true));
  EXPECT_EQ(SelectedRows(), std::vector<Integer>{6});
  EXPECT_EQ(G->GetRowSelectCount(), 1);

  // Moving the current row copies it into the flags; clearing fires once per set flag.
  G->SetRowEx(8);
  EXPECT_TRUE(G->GetRowSelect(8));
  RowEvents.clear();
  G->ClearRowSelect();
  EXPECT_EQ(RowEvents, (std::vector<Integer>{6, 8}));
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_FALSE(G->IsSelectionHidden());
}

// The list of rows picked apart keeps the order they were picked in, each row once, below the fixed
// rows only; unpicking takes a row out and a reset empties it. Removing a row takes its entry out
// and moves the later rows' entries up with their flags: the list names the picked rows and no
// others. A random sequence against a plain list.
TEST_F(NeoStringGridSelect, RowsPickedApartAreListedOnceInTheirOrder) {
  G->SetRowCount(40);
  G->SetFixedRows(1);
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  std::vector<Integer> model;
  std::mt19937 random(20261216);
  for (int step = 0; step < 600; ++step) {
    const unsigned what = random() % 20;
    if (what == 0) {
      G->ResetRowSelect();
      model.clear();
    } else if (what == 1 && G->GetRowCount() > 30) {
      // The rows after a removed one move up, their flags and their entries with them.
      const auto removed = static_cast<Integer>(1 + random() % 20);
      G->RemoveRows(removed, 1);
      std::erase(model, removed);
      for (Integer& row : model) row -= row > removed ? 1 : 0;
    } else {
      const auto row = static_cast<Integer>(random() % static_cast<unsigned>(G->GetRowCount()));
      const bool state = random() % 3 != 0;
      G->SetRowSelect(row, state);
      const auto at = std::find(model.begin(), model.end(), row);
      if (!state && at != model.end()) model.erase(at);
      if (state && row >= 1 && at == model.end()) model.push_back(row);
    }
    ASSERT_EQ(SelectedRows(), model) << "step " << step;
    // The list names the picked rows and no others.
    for (Integer r = 1; r < G->GetRowCount(); ++r)
      ASSERT_EQ(G->GetRowSelect(r), std::find(model.begin(), model.end(), r) != model.end()) << "step " << step << " row " << r;
  }
}

// SelectAll where rows are picked apart picks the rows in order from the top as SetRowSelect picks
// them, with their events; with RowSelectPersistent the real rows of the shown rows (those below
// RowCount). The repaint covers the grid. A reset reports every picked row in order and repaints
// the grid too. Against a plain model, hidden rows or not, a row picked before or not.
TEST_F(NeoStringGridSelect, SelectAllPicksTheShownRowsAsAPlainModelDoes) {
  G->SetRowCount(40);
  G->SetFixedRows(1);
  G->SetShowFocusedSelectionColor(false);
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  for (const bool persistent : {false, true})
    for (const bool hidden : {false, true}) {
      SCOPED_TRACE(std::string(persistent ? "persistent" : "display rows") + (hidden ? ", hidden rows" : ""));
      G->UnHideRowsAll();
      G->GetMouseActions()->SetRowSelectPersistent(persistent);
      G->ResetRowSelect();
      if (hidden) G->HideRows(3, 8);
      G->SetRowSelect(20, true);
      std::vector<Integer> listed{20}, expectedEvents;
      std::vector<bool> model(static_cast<std::size_t>(G->GetAllRowCount()));
      model[20] = true;
      for (Integer r = 1; r < G->GetRowCount(); ++r) {
        const Integer row = persistent ? G->DisplToRealRow(r) : r;
        if (row >= G->GetRowCount() || model[static_cast<std::size_t>(row)]) continue;
        model[static_cast<std::size_t>(row)] = true;
        listed.push_back(row);
        expectedEvents.push_back(row);
      }
      Pump();
      ASSERT_FALSE(Pending());
      RowEvents.clear();
      G->SelectAll();
      EXPECT_EQ(RowEvents, expectedEvents);
      EXPECT_EQ(SelectedRows(), listed);
      for (Integer r = 0; r < G->GetAllRowCount(); ++r) EXPECT_EQ(G->GetRowSelect(r), model[static_cast<std::size_t>(r)]) << r;
      RECT pending{}, client{};
      GetUpdateRect(G->GetHandle(), &pending, FALSE);
      GetClientRect(G->GetHandle(), &client);
      EXPECT_EQ(pending, client);

      Pump();
      std::vector<Integer> picked;
      for (Integer r = 0; r < static_cast<Integer>(model.size()); ++r)
        if (model[static_cast<std::size_t>(r)]) picked.push_back(r);
      RowEvents.clear();
      G->ResetRowSelect();
      EXPECT_EQ(RowEvents, picked);
      EXPECT_TRUE(SelectedRows().empty());
      GetUpdateRect(G->GetHandle(), &pending, FALSE);
      EXPECT_EQ(pending, client);
    }
}

TEST_F(NeoStringGridSelect, DisjunctCellsOfAMillionRowGridDoNotCollide) {
  G->GetMouseActions()->SetDisjunctCellSelect(true);
  G->SetRowCount(100000);
  G->SetSelectedCells(1, 70000, true);
  // 70,000 and 4,464 share their low 16 bits.
  EXPECT_FALSE(G->GetSelectedCells(1, 4464));
  G->SetSelectedCells(1, 4464, true);
  G->SetSelectedCells(1, 4464, true);
  EXPECT_EQ(G->GetSelectedCellsCount(), 2);
  G->SetSelectedCells(1, 70000, false);
  EXPECT_TRUE(G->GetSelectedCells(1, 4464));
  EXPECT_FALSE(G->GetSelectedCells(1, 70000));
  EXPECT_EQ(G->GetSelectedCell(0), (TGridCoord{1, 4464}));
  G->ClearSelectedCells();
  EXPECT_EQ(G->GetSelectedCellsCount(), 0);

  // In range mode the count walks the selection column by column.
  G->GetMouseActions()->SetDisjunctCellSelect(false);
  G->SetSelection(TGridRect{1, 2, 2, 3});
  EXPECT_EQ(G->GetSelectedCellsCount(), 4);
  EXPECT_EQ(G->GetSelectedCell(1), (TGridCoord{1, 3}));
  EXPECT_TRUE(G->GetSelectedCells(2, 2));
}

TEST_F(NeoStringGridSelect, ModifiedAndDisabledRows) {
  G->SetRowModified(4, true);
  G->SetRowModified(7, true);
  G->SetRowModified(4, false);
  EXPECT_FALSE(G->GetRowModified(4));
  EXPECT_TRUE(G->GetRowModified(7));
  EXPECT_FALSE(G->GetRowModified(50));
  EXPECT_FALSE(G->GetRowModified(-1));
  EXPECT_EQ(G->ModifiedRowCount(), 1);

  // Disabling the current row moves to the first enabled normal row; enabling it does too.
  G->SetRowEnabled(1, false);
  G->SetRowEx(3);
  G->SetRowEnabled(3, false);
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_FALSE(G->GetRowEnabled(3));
  EXPECT_TRUE(G->GetRowEnabled(60));
  G->SetRowEnabled(2, true);
  EXPECT_EQ(G->GetRow(), 4);
  // A disabled row cannot become current while SkipDisabledRows is on.
  G->SetRowEx(3);
  EXPECT_EQ(G->GetRow(), 4);
  G->GetNavigation()->SetSkipDisabledRows(false);
  G->SetRowEx(3);
  EXPECT_EQ(G->GetRow(), 3);
}

class TCountingNotifier : public TGridChangeNotifier {
public:
  using TGridChangeNotifier::TGridChangeNotifier;
  void CellsChanged(TRect R) override { Seen.push_back(R); }
  std::vector<TRect> Seen;
};

class TSelListener : public ITNeoStringGridSelect {
public:
  void SelectionChange(Integer ACol, Integer ARow) override { Seen.push_back(TGridCoord{ACol, ARow}); }
  std::vector<TGridCoord> Seen;
};

TEST_F(NeoStringGridSelect, NotifiersAndTheSelectionListener) {
  TCountingNotifier n(nullptr);
  G->RegisterNotifier(&n);
  G->RegisterNotifier(&n);
  EXPECT_EQ(G->St().NotifierCount(), 1);
  G->ClearRect(1, 1, 2, 2);
  ASSERT_EQ(n.Seen.size(), 1u);
  EXPECT_EQ(n.Seen[0], (TRect{1, 1, 2, 2}));
  G->UnRegisterNotifier(&n);
  G->ClearRect(1, 1, 2, 2);
  EXPECT_EQ(n.Seen.size(), 1u);

  auto listener = std::make_shared<TSelListener>();
  G->RegisterSelListener(listener);
  G->SetRowEx(5);
  ASSERT_FALSE(listener->Seen.empty());
  EXPECT_EQ(listener->Seen.back().Y, 5);
  G->UnRegisterSelListener(nullptr);
  G->SetRowEx(6);
  EXPECT_EQ(listener->Seen.back().Y, 5);

  // The selection-change relay reports and takes the selection as the copy's base.
  std::vector<Integer> seen;
  G->OnSelectionChanged = [&](TObject*, Integer L, Integer T, Integer R, Integer B) { seen = {L, T, R, B}; };
  G->SelectionChanged(1, 2, 3, 4);
  EXPECT_EQ(seen, (std::vector<Integer>{1, 2, 3, 4}));
}

}  // namespace
