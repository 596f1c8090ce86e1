// Starting an edit: the gate (control and form cells, the kind, the application's veto), the public
// starters, and the frame and rich-edit row of a typed editor.
#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

namespace {

using NeoStringGridEditStart = TGridEditTest;

// Opening copies the cell's text to three places: the cell cache, the edit's start text and the
// editor itself. All three must agree before anything is typed.
TEST_F(NeoStringGridEditStart, ATextKindOpensTheDefaultEditorWithTheCellCached) {
  OpenEditor(2, 3);
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_TRUE(G->GetEditing());
  EXPECT_TRUE(G->St().GetEntered());
  EXPECT_TRUE(G->GetShowEditProcess());
  EXPECT_TRUE(DefaultEditorVisible());
  EXPECT_EQ(G->St().GetCellCache(), u"b3");
  EXPECT_EQ(G->St().GetEditStartText(), u"b3");
  EXPECT_EQ(G->GetNormalEdit()->GetText(), u"b3");
}

TEST_F(NeoStringGridEditStart, ControlAndFormCellsNeverOpenWhateverTheKind) {
  G->AddCheckBox(1, 1, false, false);
  G->SetCells(2, 2, u"<CONTROL TYPE=\"EDIT\" ID=\"E1\" VALUE=\"x\">");
  // One plain text kind, one with an editor of its own and one that only has a typed frame, so
  // each way of opening is tried on both cells.
  for (TEditorType kind : {edNormal, edRichEdit, edDataCheckBox}) {
    SCOPED_TRACE(static_cast<int>(kind));
    G->SetDefaultEditor(kind);
    for (TPoint cell : {TPoint{1, 1}, TPoint{2, 2}}) {
      OpenEditor(cell.x, cell.y);
      EXPECT_FALSE(G->GetEditMode());
      EXPECT_FALSE(DefaultEditorVisible());
      EXPECT_EQ(G->GetEditCtrl(), nullptr);
    }
  }
}

// Allow is true in the edNone row, so only the kind can stop that edit; in the other two rows only
// the application's veto can.
TEST_F(NeoStringGridEditStart, EdNoneAndARefusalLeaveEditModeOff) {
  struct TCase {
    TEditorType Kind;
    bool Allow;
  };
  Integer asked = 0;
  for (TCase c : {TCase{edNone, true}, TCase{edNormal, false}, TCase{edRichEdit, false}}) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    G->OnGetEditorType = [&](TObject*, Integer, Integer, TEditorType& AEditor) { AEditor = c.Kind; };
    // This event passes the row before the column, unlike OnGetEditorType above.
    G->OnBeforeEdit = [&](TObject*, Integer ARow, Integer ACol, bool& Allow) {
      ++asked;
      EXPECT_EQ(ACol, 3);
      EXPECT_EQ(ARow, 2);
      Allow = c.Allow;
    };
    OpenEditor(3, 2);
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_FALSE(DefaultEditorVisible());
    EXPECT_FALSE(G->GetInplaceRichEdit()->GetVisible());
  }
  // edNone refuses before the application is asked.
  EXPECT_EQ(asked, 2);
}

TEST_F(NeoStringGridEditStart, NoEditorOpensWhileAValidationRuns) {
  G->OnCellValidate = [&](TObject*, Integer, Integer, String&, bool&) { EXPECT_FALSE(G->CanEditShow()); };
  OpenEditor(1, 1);
  // The text has to differ from the cell's content, because an unchanged value would not reach the
  // handler that holds the check.
  G->ValidateCell(u"other");
}

TEST_F(NeoStringGridEditStart, LaunchEditShowsTheEditorOnlyOnceTheQueueIsPumped) {
  // The current cell moves during the call, but the editor opens only from the queue, so code that
  // needs the editor must let messages run first.
  G->LaunchEdit(3, 4);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 4);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_FALSE(DefaultEditorVisible());
  Pump();
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_TRUE(DefaultEditorVisible());
  EXPECT_EQ(G->GetNormalEdit()->GetText(), u"c4");
}

// A cell launched for editing comes into view, so that the editor opens over it; a cell in view
// leaves the view where it is.
TEST_F(NeoStringGridEditStart, LaunchEditBringsTheCellIntoViewAndOpensTheEditorOverIt) {
  G->SetRowCount(1000);
  G->SetCells(2, 900, u"far");
  struct TCase {
    Integer Row;
    bool Scrolls;
  };
  for (TCase c : {TCase{3, false}, TCase{900, true}}) {
    SCOPED_TRACE(c.Row);
    // Ends the edit of the previous round, so that an editor seen later belongs to this launch.
    G->HideInplaceEdit();
    const Integer top = G->GetTopRow();
    G->LaunchEdit(2, c.Row);
    Pump();
    ASSERT_TRUE(DefaultEditorVisible());
    // Row 3 is already in view and must leave the top row alone; row 900 of 1000 can only be shown
    // by scrolling.
    EXPECT_EQ(G->GetTopRow() != top, c.Scrolls);
    EXPECT_GE(c.Row, G->GetTopRow());
    EXPECT_LT(c.Row, G->GetTopRow() + G->GetVisibleRowCount());
    const TRect cell = G->CellRect(2, c.Row);
    // An empty rectangle would mean that the cell is not on screen, and the bounds check below
    // would then prove nothing.
    EXPECT_GT(cell.right, cell.left);
    EXPECT_GT(cell.bottom, cell.top);
    // The editor covers the cell up to its grid lines, as in view.
    EXPECT_EQ(G->GetNormalEdit()->GetBoundsRect(), (TRect{cell.left, cell.top, cell.right - 1, cell.bottom - 1}));
    EXPECT_EQ(G->GetNormalEdit()->GetText(), G->GetCells(2, c.Row));
  }
}

TEST_F(NeoStringGridEditStart, RangeSelectAndEditSwitchesEditingOnForTheStarters) {
  G->GetMouseActions()->SetRangeSelectAndEdit(true);
  // Takes goEditing away, so that finding it set afterwards shows that the starter switched it on.
  SetGridOptions({}, {goEditing});
  OpenEditor(2, 2);
  EXPECT_TRUE(G->GetOptions().Contains(goEditing));
  EXPECT_TRUE(DefaultEditorVisible());

  G->HideInplaceEdit();
  // The first starter left goEditing on, so it is removed again before ShowCellEdit is tried.
  SetGridOptions({}, {goEditing});
  G->FocusCell(4, 1);
  G->ShowCellEdit();
  Pump();
  EXPECT_TRUE(G->GetOptions().Contains(goEditing));
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_EQ(G->GetNormalEdit()->GetText(), u"d1");
}

TEST_F(NeoStringGridEditStart, ShowInplaceEditScrollsTheCurrentCellBackIntoView) {
  G->SetRowCount(40);
  G->FocusCell(1, 2);
  // Pushes the current cell, in row 2, out of view above the top. ShowInplaceEdit must scroll back
  // until row 2 is the top row.
  G->SetTopRow(20);
  G->ShowInplaceEdit();
  EXPECT_EQ(G->GetTopRow(), 2);
  EXPECT_TRUE(DefaultEditorVisible());
}

TEST_F(NeoStringGridEditStart, ARichEditCellOpensItsEditorOverTheCell) {
  G->SetDefaultEditor(edRichEdit);
  Integer props = 0;
  G->OnGetEditorPropInt = [&](TObject*, Integer ACol, Integer ARow) {
    ++props;
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 3);
  };
  OpenEditor(2, 3);
  TNeoRichEdit* rich = G->GetInplaceRichEdit();
  const TRect cell = G->CellRect(2, 3);
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_FALSE(DefaultEditorVisible());
  EXPECT_EQ(G->GetEditCtrl(), rich);
  EXPECT_TRUE(G->St().GetSpecialEditor());
  EXPECT_TRUE(G->St().GetEditActive());
  EXPECT_TRUE(G->St().GetLastValidation());
  // The application gets one chance per opening to set the editor's properties.
  EXPECT_EQ(props, 1);
  EXPECT_TRUE(rich->GetVisible());
  EXPECT_FALSE(rich->GetLocked());
  EXPECT_EQ(rich->GetBoundsRect(), (TRect{cell.left, cell.top, cell.right - 1, cell.bottom - 1}));
  EXPECT_EQ(rich->GetText(), u"b3");
  // Both characters of b3 are selected, so typing replaces the text.
  EXPECT_EQ(rich->GetSelLength(), 2);   // EditSelectAll
  RECT format{};
  SendMessage(rich->GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // The formatting rectangle is in the editor's own coordinates, so it depends on the cell's size
  // and not its position. It starts at (2, 2) and ends 2 pixels short of the cell's width and
  // height: a cell 64 wide gives a right edge of 62.
  EXPECT_EQ(format, (RECT{2, 2, cell.right - cell.left - 2, cell.bottom - cell.top - 2}));
}

TEST_F(NeoStringGridEditStart, TheCharacterThatStartsATypedEditIsTypedIntoItsEditor) {
  G->SetDefaultEditor(edRichEdit);
  G->FocusCell(1, 2);
  // No editor is open yet; the key itself opens it. The x must then replace b-style cell content
  // entirely instead of being lost or added to it.
  Type(u"x");
  TNeoRichEdit* rich = G->GetInplaceRichEdit();
  ASSERT_TRUE(rich->GetVisible());
  EXPECT_EQ(rich->GetText(), u"x");
}

}  // namespace
