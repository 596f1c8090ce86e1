// Check boxes in cells: every state operation on each of the six kinds, plainly, with a hidden row
// (ARow then a real row) and narrowed down; the edge cases of adding, toggling and checking all;
// the check boxes of a node's group; the veto and the edit permission; undo of a toggle.
#include <gtest/gtest.h>

#include <vector>

#include "lib/grid/cells/testsupport/CheckBoxTestSupport.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"

namespace check_boxes_test {

// Every event of the check boxes, in order.
struct TCheckEvents {
  std::vector<bool> Asked;    // OnCheckBoxCanToggle's state
  std::vector<bool> Changed;  // OnCheckBoxChange's state
  void Wire(TNeoStringGrid* G) {
    G->OnCheckBoxCanToggle = [this](TObject*, Integer, Integer, bool State, bool&) {
      Asked.push_back(State);
    };
    G->OnCheckBoxChange = [this](TObject*, Integer, Integer, bool State) {
      Changed.push_back(State);
    };
  }
};

enum TScenario { scPlain, scHiddenRow, scNarrowed };

class CheckBoxes : public TGridTest<TCheckProbe> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    Form = NewForm(500, 300);
  }
  // A grid of 6 columns and 8 rows (one fixed row and column) holding an unchecked box of Kind in
  // column 2 (column 0 for row check boxes) at display row 3: real row 4 under scHiddenRow, where
  // row 2 is hidden; under scNarrowed the grid is narrowed down to the rows whose column 5 holds
  // "keep", which hides row 6.
  TCheckProbe* MakeCase(TCellType Kind, TScenario Scenario, Integer& Col, Integer& RealRow) {
    G = AddGrid({.Bounds = {0, 0, 480, 200},
                 .ColCount = 6,
                 .RowCount = 8,
                 .ColWidth = 60,
                 .RowHeight = 20});
    G->SetFixedRows(1);
    G->SetFixedCols(1);
    Col = Kind == ctRowCheckBox ? 0 : 2;
    RealRow = Scenario == scHiddenRow ? 4 : 3;
    switch (Kind) {
      case ctCheckBox: G->AddCheckBox(Col, RealRow, false, false); break;
      case ctDataCheckBox: G->AddCheckBox(Col, RealRow, false, true); break;
      case ctTriStateCheckBox: G->AddCheckBox(Col, RealRow, cbUnchecked); break;
      case ctRadioButton: G->AddRadioButton(Col, RealRow, false); break;
      case ctVirtCheckBox:
        G->VirtualCol = Col;
        G->SetCells(Col, RealRow, u"N");
        break;
      default: G->GetMouseActions()->SetHotmailRowSelect(true); break;
    }
    if (Scenario == scHiddenRow) G->HideRow(2);
    if (Scenario == scNarrowed) {
      for (Integer r = 1; r < 8; ++r) G->SetCells(5, r, r == 6 ? u"drop" : u"keep");
      G->NarrowDown(u"keep", 5);
    }
    return G;
  }
};

// What each operation answers, run in this order on an unchecked box: the Boolean and the
// TCheckBoxState getter (the Boolean state starts true and the other cbGrayed, so that an
// untouched one shows), SetCheckBoxState true and IsChecked after it, SetCheckBoxStateNotify false
// twice (events counted), ToggleCellCheck (the states its events report) and IsChecked after it.
struct TKindCase {
  TCellType Kind;
  TScenario Scenario;
  bool GetBool, BoolState, GetState;
  TCheckBoxState State;
  bool Set, CheckedAfterSet, Notify;
  size_t NotifyEvents;
  bool Toggle, ToggledTo, CheckedAfterToggle;
};

TEST_F(CheckBoxes, EveryStateOperationOnEveryKindPlainWithAHiddenRowAndNarrowedDown) {
  const TKindCase cases[] = {
      {ctCheckBox, scPlain, true, false, true, cbUnchecked, true, true, true, 1, true, true, true},
      {ctDataCheckBox, scPlain, true, false, true, cbUnchecked, true, true, true, 1, true, true,
       true},
      {ctVirtCheckBox, scPlain, true, false, true, cbUnchecked, true, true, true, 1, true, true,
       true},
      // The row box reads and sets the row selection but toggles its text.
      {ctRowCheckBox, scPlain, true, false, true, cbUnchecked, true, true, true, 1, true, true,
       false},
      // The Boolean reader passes a tri-state box over; a toggle grays it.
      {ctTriStateCheckBox, scPlain, false, true, true, cbUnchecked, true, false, false, 0, true,
       false, false},
      {ctRadioButton, scPlain, false, true, false, cbGrayed, false, false, false, 0, false, false,
       false},

      {ctCheckBox, scHiddenRow, true, false, true, cbUnchecked, true, true, true, 1, true, true,
       true},
      {ctDataCheckBox, scHiddenRow, true, false, true, cbUnchecked, true, true, true, 1, true, true,
       true},
      {ctVirtCheckBox, scHiddenRow, true, false, true, cbUnchecked, true, true, true, 1, true, true,
       true},
      {ctRowCheckBox, scHiddenRow, true, false, true, cbUnchecked, true, true, true, 1, true, true,
       false},
      // By real row the Boolean reader compares a tri-state box's text with the check-true text.
      {ctTriStateCheckBox, scHiddenRow, true, false, true, cbUnchecked, true, false, false, 0, true,
       false, false},
      {ctRadioButton, scHiddenRow, false, true, false, cbGrayed, false, false, false, 0, false,
       false, false},

      // Narrowed down the plain, data and virtual boxes keep their state in CellBoolean, the
      // Boolean reader answers false, and the setters fire nothing; a toggle still goes by kind.
      {ctCheckBox, scNarrowed, false, false, true, cbUnchecked, true, true, true, 0, true, true,
       true},
      {ctDataCheckBox, scNarrowed, false, false, true, cbUnchecked, true, true, true, 0, true, true,
       false},
      {ctVirtCheckBox, scNarrowed, false, false, true, cbUnchecked, true, true, true, 0, true, true,
       false},
      {ctRowCheckBox, scNarrowed, true, false, true, cbUnchecked, false, false, false, 0, true,
       true, false},
      {ctTriStateCheckBox, scNarrowed, false, true, true, cbUnchecked, false, false, false, 0, true,
       false, false},
      {ctRadioButton, scNarrowed, false, true, false, cbGrayed, false, false, false, 0, false,
       false, false},
  };
  for (const TKindCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " scenario " << c.Scenario);
    Integer col = 0, real = 0;
    TCheckProbe* g = MakeCase(c.Kind, c.Scenario, col, real);
    const Integer shown = 3;
    TCheckEvents events;
    events.Wire(g);
    bool state = true;
    EXPECT_EQ(g->GetCheckBoxState(col, real, state), c.GetBool);
    EXPECT_EQ(state, c.BoolState);
    TCheckBoxState triState = cbGrayed;
    EXPECT_EQ(g->GetCheckBoxState(col, real, triState), c.GetState);
    EXPECT_EQ(triState, c.State);

    EXPECT_EQ(g->SetCheckBoxState(col, real, true), c.Set);
    EXPECT_EQ(g->IsChecked(col, real), c.CheckedAfterSet);
    EXPECT_EQ(g->SetCheckBoxStateNotify(col, shown, false), c.Notify);
    g->SetCheckBoxStateNotify(col, shown, false);
    EXPECT_EQ(events.Changed.size(), c.NotifyEvents);
    EXPECT_FALSE(g->IsChecked(col, real));

    events.Changed.clear();
    EXPECT_EQ(g->ToggleCellCheck(col, shown, false), c.Toggle);
    EXPECT_EQ(events.Asked, std::vector<bool>{false});
    EXPECT_EQ(events.Changed, c.Toggle ? std::vector<bool>{c.ToggledTo} : std::vector<bool>{});
    EXPECT_EQ(g->IsChecked(col, real), c.CheckedAfterToggle);
    EXPECT_EQ(g->GetGridModified(), c.Toggle);
  }
}

TEST_F(CheckBoxes, TheEdgeCasesOfAddingTogglingAndCheckingAll) {
  Integer col = 0, real = 0;
  TCheckProbe* g = MakeCase(ctCheckBox, scPlain, col, real);
  // A data box over another text takes the check text of its state; over a check text it keeps it.
  g->SetCells(3, 1, u"abc");
  g->AddCheckBox(3, 1, false, true);
  EXPECT_EQ(g->GetCells(3, 1), u"N");
  g->SetCells(3, 2, u"Y");
  g->AddCheckBox(3, 2, false, true);
  EXPECT_EQ(g->GetCells(3, 2), u"Y");
  EXPECT_TRUE(g->IsChecked(3, 2));
  TCellGraphic* added = g->GetCellGraphic(3, 2);
  EXPECT_EQ(added->GetCellHAlign(), haBeforeText);
  EXPECT_TRUE(added->GetCellTransparent());

  // Tri-state cycles: through cbGrayed with tsAllStates, straight back with tsCheckUnCheck.
  struct Cycle {
    TToggleTriStateCheck Mode;
    std::vector<TCheckBoxState> States;
  };
  for (const Cycle& c : {Cycle{tsAllStates, {cbGrayed, cbChecked, cbUnchecked}},
                         Cycle{tsCheckUnCheck, {cbChecked, cbUnchecked, cbChecked}}}) {
    g->GetNavigation()->SetToggleTriStateCheck(c.Mode);
    g->AddCheckBox(4, 4, cbUnchecked);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
      g->ToggleCellCheck(4, 4, false);
      TCheckBoxState s = cbUnchecked;
      g->GetCheckBoxState(4, 4, s);
      seen.push_back(s);
    }
    EXPECT_EQ(seen, c.States) << c.Mode;
  }

  // CheckAll fires only for the boxes it changes; UnCheckAll then for all of them.
  g->AddCheckBoxColumn(5, false, false);
  g->SetCheckBoxState(5, 2, true);
  TCheckEvents events;
  events.Wire(g);
  g->CheckAll(5);
  EXPECT_EQ(events.Changed.size(), 6u);
  g->UnCheckAll(5);
  EXPECT_EQ(events.Changed.size(), 13u);
  g->RemoveCheckBoxColumn(5);
  EXPECT_FALSE(g->HasCheckBox(5, 3));
  // RemoveCheckBox takes a box with the balloon it carries, and leaves a radio button alone.
  g->AddCheckBox(5, 3, true, false);
  g->AddBalloon(5, 3, u"title", u"text", biInfo);
  g->RemoveCheckBox(5, 3);
  String title, text;
  TBalloonIcon icon = biNone;
  EXPECT_FALSE(g->IsBalloon(5, 3, title, text, icon));
  EXPECT_EQ(g->GetCellType(5, 3), ctEmpty);
  g->AddRadioButton(5, 4, true);
  g->RemoveCheckBox(5, 4);
  EXPECT_TRUE(g->HasRadioButton(5, 4));

  // CycleRadioGroup: from the text's item on, wrapping after the last item to the first.
  TStrings* items = g->CreateRadio(1, 5, 1, -1);
  for (const Char* item : {u"red", u"green", u"blue"}) items->Add(item);
  g->SetCells(1, 5, u"green");
  std::vector<String> texts;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(g->CycleRadioGroup(1, 5, false));
    texts.push_back(g->GetCells(1, 5));
  }
  EXPECT_EQ(texts, (std::vector<String>{u"blue", u"red", u"green"}));
  Integer idx = -5;
  EXPECT_TRUE(g->GetRadioIdx(1, 5, idx));
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(g->GetCellGraphic(1, 5)->GetCellVar().AsInt64(), 1);
}

TEST_F(CheckBoxes, ARowBoxReadsTheSelectionWhileItsToggleFlipsItsText) {
  Integer col = 0, real = 0;
  TCheckProbe* g = MakeCase(ctRowCheckBox, scPlain, col, real);
  TCheckEvents events;
  events.Wire(g);
  g->ToggleCellCheck(0, 3, false);
  g->ToggleCellCheck(0, 3, false);
  // The second toggle starts from the text "Y" the first wrote, not from the unselected row.
  EXPECT_EQ(events.Asked, (std::vector<bool>{false, true}));
  EXPECT_EQ(events.Changed, (std::vector<bool>{true, false}));
  EXPECT_EQ(g->GetCells(0, 3), u"N");
  EXPECT_FALSE(g->GetRowSelect(3));
  g->SetRowSelect(3, true);
  EXPECT_TRUE(g->IsChecked(0, 3));
  // Column 0 carries no added boxes under HotmailRowSelect.
  g->AddCheckBoxColumn(0, true, false);
  EXPECT_EQ(g->GetCells(0, 4), u"");
  EXPECT_FALSE(g->HasCellTypeIn(0, 4, {ctCheckBox}));
}

TEST_F(CheckBoxes, CheckAllCheckPutsTheColumnsFirstBoxInTheLastFixedRowAndNodesGetTriStateBoxes) {
  Integer col = 0, real = 0;
  TCheckProbe* g = MakeCase(ctCheckBox, scPlain, col, real);
  g->GetMouseActions()->SetCheckAllCheck(true);
  g->AddNode(5, 2);
  g->SetFixedFooters(1);
  g->AddCheckBoxColumn(4, true, true);
  EXPECT_EQ(g->GetCellType(4, 0), ctDataCheckBox);
  EXPECT_EQ(g->GetCellType(4, 5), ctTriStateCheckBox);
  EXPECT_EQ(g->GetCellType(4, 6), ctDataCheckBox);
  EXPECT_EQ(g->GetCellType(4, 7), ctEmpty);  // the footer row
  TCheckBoxState s = cbUnchecked;
  EXPECT_TRUE(g->GetCheckBoxState(4, 5, s));
  EXPECT_EQ(s, cbChecked);
  EXPECT_TRUE(g->HasDataCheckBoxColumn(4));
  EXPECT_FALSE(g->HasDataCheckBoxColumn(2));
}

// Grouped on column 1 with AutoCheckGroup, its texts "a" (row 1), "b" (rows 2 .. 4) and "c"
// (rows 5 .. 7): the group "b" has its header (a node) at row 3 and three rows (4 .. 6) under it,
// the next header at row 7; a box on every row of column 2; Contract hides the rows of "b".
class NodeCheckBoxes : public CheckBoxes {
protected:
  TCheckProbe* MakeGroup(bool Contract) {
    Integer col = 0, real = 0;
    TCheckProbe* g = MakeCase(ctCheckBox, scPlain, col, real);
    g->RemoveCheckBox(2, 3);
    g->GetGrouping()->SetAutoCheckGroup(true);
    for (Integer r = 1; r < 8; ++r) g->SetCells(1, r, r == 1 ? u"a" : r <= 4 ? u"b" : u"c");
    g->Group(1);
    EXPECT_EQ(g->GetGroupColumn(), 1);
    EXPECT_TRUE(g->IsNode(3));
    EXPECT_EQ(g->GetNodeSpan(3), 4);
    g->AddCheckBoxColumn(2, false, false);
    if (Contract) g->ContractNode(3);
    return g;
  }
  static std::vector<bool> Children(TCheckProbe* G) {
    std::vector<bool> states;
    for (Integer r : {4, 5, 6}) {
      bool s = false;
      G->GetCheckBoxState(2, r, s);
      states.push_back(s);
    }
    return states;
  }
};

TEST_F(NodeCheckBoxes, TogglingTheNodeChecksItsRowsContractedOrExpanded) {
  for (bool contract : {false, true}) {
    SCOPED_TRACE(contract ? "contracted" : "expanded");
    TCheckProbe* g = MakeGroup(contract);
    EXPECT_EQ(Children(g), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(g->ToggleCellCheck(2, 3, false));
    EXPECT_EQ(Children(g), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(g->IsChecked(2, 7));  // the row after the node stays
  }
}

TEST_F(NodeCheckBoxes, AChildGraysItsNodeAndAllChildrenCheckIt) {
  TCheckProbe* g = MakeGroup(false);
  TCheckBoxState node = cbUnchecked;
  g->ToggleCellCheck(2, 5, false);
  g->GetCheckBoxState(2, 3, node);
  EXPECT_EQ(node, cbGrayed);
  g->ToggleCellCheck(2, 4, false);
  g->ToggleCellCheck(2, 6, false);
  g->GetCheckBoxState(2, 3, node);
  EXPECT_EQ(node, cbChecked);
  g->ToggleCellCheck(2, 4, false);
  g->ToggleCellCheck(2, 5, false);
  g->ToggleCellCheck(2, 6, false);
  g->GetCheckBoxState(2, 3, node);
  EXPECT_EQ(node, cbUnchecked);
  // Without AutoCheckGroup the node is left alone.
  g->GetGrouping()->SetAutoCheckGroup(false);
  g->ToggleCellCheck(2, 5, false);
  g->GetCheckBoxState(2, 3, node);
  EXPECT_EQ(node, cbUnchecked);
}

TEST_F(CheckBoxes, AVetoKeepsTheStateAndAUsersToggleNeedsTheEditPermission) {
  Integer col = 0, real = 0;
  TCheckProbe* g = MakeCase(ctCheckBox, scPlain, col, real);
  g->AddRadioButton(3, 3, false);
  bool allow = false;
  g->OnCheckBoxCanToggle = [&](TObject*, Integer, Integer, bool, bool& Allow) { Allow = allow; };
  EXPECT_FALSE(g->ToggleCellCheck(2, 3, false));
  EXPECT_FALSE(g->IsChecked(2, 3));
  allow = true;
  struct Case {
    bool Editing, ReadOnly, AlwaysActive, FromUser, Toggles;
  };
  const Case cases[] = {
      {false, false, false, false, true},  // not from the user: no permission asked
      {false, false, false, true, false},  // the grid does not edit
      {true, false, false, true, true},    //
      {true, true, false, true, false},    // a read-only cell
      {true, true, true, true, true},      // CheckAlwaysActive / RadioAlwaysActive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Editing << c.ReadOnly << c.AlwaysActive << c.FromUser);
    SetGridOptions({}, {goEditing});
    if (c.Editing) SetGridOptions({goEditing});
    for (Integer column : {2, 3}) g->GetCellProperties(column, 3)->SetReadOnly(c.ReadOnly);
    g->GetControlLook()->SetCheckAlwaysActive(c.AlwaysActive);
    g->GetControlLook()->SetRadioAlwaysActive(c.AlwaysActive);
    const bool before = g->IsChecked(2, 3);
    EXPECT_EQ(g->ToggleCellCheck(2, 3, c.FromUser), c.Toggles);
    EXPECT_EQ(g->IsChecked(2, 3), before != c.Toggles);
    g->SetRadioButtonState(3, 3, false);
    EXPECT_EQ(g->ToggleRadioButton(3, 3, c.FromUser), c.Toggles);
    EXPECT_EQ(g->IsRadioButtonChecked(3, 3), c.Toggles);
  }
}

TEST_F(CheckBoxes, UndoAndRedoOfAToggleRestoreTheCheckTextsAndStates) {
  Integer col = 0, real = 0;
  TCheckProbe* g = MakeCase(ctDataCheckBox, scPlain, col, real);
  g->AddCheckBox(3, 3, false, false);
  TNeoGridUndoRedo undo(nullptr);
  g->SetUndoRedo(&undo);
  g->ToggleCellCheck(2, 3, false);
  g->ToggleCellCheck(3, 3, false);
  ASSERT_EQ(undo.GetItems()->GetCount(), 2);
  EXPECT_EQ(undo.GetItems()->Item(0)->GetOrigValue(), u"N");
  EXPECT_EQ(undo.GetItems()->Item(0)->GetValue(), u"Y");
  undo.Undo();
  undo.Undo();
  EXPECT_EQ(g->GetCells(2, 3), u"N");
  EXPECT_FALSE(g->IsChecked(2, 3));
  EXPECT_FALSE(g->IsChecked(3, 3));
  EXPECT_EQ(g->GetCells(3, 3), u"");  // a plain box keeps its state out of the text
  undo.Redo();
  undo.Redo();
  EXPECT_EQ(g->GetCells(2, 3), u"Y");
  EXPECT_TRUE(g->IsChecked(3, 3));
  g->SetUndoRedo(nullptr);
}

}  // namespace check_boxes_test
