// Leaving a cell while an edit is in progress: the edited value is validated before the move
// unless the default editor has the focus; a refused value with an invalid-entry title blocks
// every move until the grid has handed the value back to its editor; a move that OnCellChanging
// vetoes hands nothing back.
#include <string>
#include <vector>

#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"

namespace leavecell {

class GridLeaveCell : public TGridEditTest {
protected:
  void SetUp() override {
    TGridEditTest::SetUp();
    G->OnCellValidate = [this](TObject*, Integer, Integer, String& Value, bool& Valid) {
      ++Validated;
      Valid = !Value.empty() && Value.find_first_not_of(u"0123456789") == String::npos;
    };
    G->OnCellChanging = [this](TObject*, Integer, Integer, Integer, Integer, bool& Allow) {
      ++Changing;
      if (Veto) Allow = false;
    };
  }
  // An edit of (2, 3) in a typed editor of the probe's own, holding the focus, whose value Text
  // has been written into the cell.
  void EditTyped(const String& Text) {
    G->SetDefaultEditor(edDataCheckBox);
    OpenEditor(2, 3);
    Typed = Add<TEdit>(G, 0, 0, 40, 20);
    G->SetEditCtrl(Typed);
    Typed->SetFocus();
    Pump();
    G->SetCells(2, 3, Text);
    Validated = Changing = 0;
  }
  bool InvalidPosted() {
    MSG msg{};
    return PeekMessage(&msg, G->GetHandle(), NeoGridShared().EditInvalid, NeoGridShared().EditInvalid, PM_NOREMOVE);
  }
  TGridCoord Cell() const { return TGridCoord{G->GetCol(), G->GetRow()}; }

  TEdit* Typed = nullptr;
  Integer Validated = 0, Changing = 0;
  bool Veto = false;
};

TEST_F(GridLeaveCell, ATypedEditorsValueIsValidatedOnLeaving) {
  struct Case {
    const char* Name;
    String Value, Title;
    bool Veto;
    bool Moves, Posted;
    Integer Changes;
  };
  const std::vector<Case> cases = {
      {"a valid value moves on", u"12", u"Wrong", false, true, false, 1},
      {"a refused value with a title is handed back", u"1x", u"Wrong", false, false, true, 0},
      {"a refused value without a title stays refused", u"1x", u"", false, false, false, 0},
      {"a veto of OnCellChanging hands nothing back", u"12", u"Wrong", true, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case on a new form.
    TearDown();
    SetUp();
    Veto = c.Veto;
    G->SetInvalidEntryTitle(c.Title);
    EditTyped(c.Value);
    G->SetCol(4);
    EXPECT_EQ(Cell(), c.Moves ? (TGridCoord{4, 3}) : (TGridCoord{2, 3}));
    EXPECT_EQ(Validated, 1);
    EXPECT_EQ(Changing, c.Changes);
    EXPECT_EQ(G->St().GetInvalidSel(), c.Posted);
    EXPECT_EQ(InvalidPosted(), c.Posted);
    Pump();
    EXPECT_FALSE(G->St().GetInvalidSel());
  }
}

TEST_F(GridLeaveCell, EveryMoveIsRefusedUntilTheRefusalIsHandled) {
  G->SetInvalidEntryTitle(u"Wrong");
  EditTyped(u"abc");
  G->SetCol(4);
  ASSERT_TRUE(G->St().GetInvalidSel());
  Validated = Changing = 0;
  G->SetCol(1);
  G->SetRowEx(1);
  G->MoveToCell(3, 4);
  EXPECT_EQ(Cell(), (TGridCoord{2, 3}));
  EXPECT_EQ(Validated, 0);
  EXPECT_EQ(Changing, 0);
  Pump();
  EXPECT_FALSE(G->St().GetInvalidSel());
  EXPECT_EQ(Cell(), (TGridCoord{2, 3}));
  EXPECT_EQ(G->GetCells(2, 3), u"abc");
}

// With the default editor in focus the query leaves the validation to ending the edit: the value
// is validated once, and OnCellChanging fires once.
TEST_F(GridLeaveCell, TheDefaultEditorsValueIsValidatedOnceOnTheWay) {
  OpenEditor(2, 3);
  ASSERT_TRUE(G->GetInplaceEditor());
  G->GetInplaceEditor()->SetFocus();
  Pump();
  ASSERT_TRUE(G->GetInplaceEditor()->Focused());
  G->SetCells(2, 3, u"12");
  Validated = Changing = 0;
  G->SetCol(4);
  EXPECT_EQ(Cell(), (TGridCoord{4, 3}));
  EXPECT_EQ(Changing, 1);
  EXPECT_EQ(Validated, 1);
}

}  // namespace leavecell
