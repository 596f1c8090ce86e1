// Ending an edit: validation with its refusals and replacements, the notifications after storing,
// the write-back of the kinds served here, and the editing-done protocol with its posted message.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

namespace {

// Most tests here edit cell (2, 3), whose text is b3: a column letter, with column 1 as a, and
// then the row number. They call ValidateCell directly after preparing the edit, so its answer and
// the state it leaves can be checked without a key or a focus change ending the edit first.
class NeoStringGridEditEnd : public TGridEditTest {
protected:
  // Opens the default editor on the cell and types Text over its content.
  void EditTo(Integer ACol, Integer ARow, const String& Text) {
    // Opening loads the cell's text into the editor, so the new text has to be set afterwards or
    // it would be overwritten.
    OpenEditor(ACol, ARow);
    G->GetNormalEdit()->SetText(Text);
  }
  // A refusal has to restore all of this together: the current cell, the editing state and the
  // visible editor. Any one of them can hold without the others.
  bool EditorBackOn(Integer ACol, Integer ARow) const {
    return G->GetCol() == ACol && G->GetRow() == ARow && G->GetEditing() && DefaultEditorVisible();
  }
  Integer Validations = 0;
  // Installs the validation handler in place of an earlier one and leaves the counter as it is.
  // Handler is copied into the closure, but whatever it captures by reference must live as long as
  // validations can run. Value and Valid are passed on by reference, so its changes reach the
  // grid. Each validation must report cell (2, 3); a test that edits another cell can't use this
  // helper.
  void CountValidations(std::function<void(String& Value, bool& Valid)> Handler = nullptr) {
    G->OnCellValidate = [this, Handler](TObject*, Integer ACol, Integer ARow, String& Value, bool& Valid) {
      ++Validations;
      EXPECT_EQ(ACol, 2);
      EXPECT_EQ(ARow, 3);
      if (Handler) Handler(Value, Valid);
    };
  }
};

// Text equal to the old content is accepted without asking the handler, unless AlwaysValidate is
// set.
TEST_F(NeoStringGridEditEnd, AnUnchangedTextIsValidatedOnlyWithAlwaysValidate) {
  CountValidations();
  EditTo(2, 3, u"b3");
  EXPECT_TRUE(G->ValidateCell(u"b3"));
  EXPECT_EQ(Validations, 0);
  G->SetAlwaysValidate(true);
  EditTo(2, 3, u"b3");
  EXPECT_TRUE(G->ValidateCell(u"b3"));
  // The counter is not reset between the halves, so 1 stands for the second validation alone.
  EXPECT_EQ(Validations, 1);
}

TEST_F(NeoStringGridEditEnd, AValidValueIsStoredAndTheEditEnds) {
  CountValidations();
  EditTo(2, 3, u"new");
  EXPECT_TRUE(G->ValidateCell(u"new"));
  EXPECT_EQ(Validations, 1);
  EXPECT_EQ(G->GetCells(2, 3), u"new");
  EXPECT_FALSE(G->GetEditing());
  // The flag has to fall again after a validation: while one runs, CanEditShow answers false and a
  // nested ValidateCell does nothing.
  EXPECT_FALSE(G->St().GetValidating());
  EXPECT_TRUE(G->GetGridModified());
  EXPECT_TRUE(G->GetRowModified(3));
  // The remembered old text has moved on from b3 to the stored value.
  EXPECT_EQ(G->St().GetOldCellText(), u"new");
}

// A refusal makes ValidateCell return false in both cases, but a replacement is still written.
// With "bad" typed, the cell and the reopened editor show b3 if the handler only refuses, and
// "fixed" if it also replaces the value.
TEST_F(NeoStringGridEditEnd, ARefusalSendsTheUserBackWithTheOldTextOrTheReplacement) {
  struct TCase {
    const char16_t* Replacement;   // nullptr: the handler only refuses
    const char16_t* Shown;
  };
  for (TCase c : {TCase{nullptr, u"b3"}, TCase{u"fixed", u"fixed"}}) {
    SCOPED_TRACE(c.Replacement ? "replaced" : "refused");
    G->SetCells(2, 3, u"b3");
    // Cleared after the cell is written, so that only the validation can account for the flag
    // checked at the end of the round.
    G->SetGridModified(false);
    CountValidations([&](String& Value, bool& Valid) {
      if (c.Replacement) Value = c.Replacement;
      Valid = false;
    });
    EditTo(2, 3, u"bad");
    EXPECT_FALSE(G->ValidateCell(u"bad"));
    EXPECT_EQ(G->GetCells(2, 3), c.Shown);
    EXPECT_TRUE(EditorBackOn(2, 3));
    EXPECT_EQ(G->GetNormalEdit()->GetText(), c.Shown);
    EXPECT_FALSE(G->St().GetLastValidation());
    // Even the written replacement does not count as a modification when the value was refused.
    EXPECT_FALSE(G->GetGridModified());
    // The refusal left the editor open; closing it lets the next round start without a running
    // edit.
    G->HideInplaceEdit();
  }
}

// The row's own mark and the count of modified rows are kept apart from the grid-wide flag, so
// both are checked after the refused text is taken back.
TEST_F(NeoStringGridEditEnd, ARevertedRefusalLeavesTheRowUnmodified) {
  CountValidations([](String&, bool& Valid) { Valid = false; });
  EditTo(2, 3, u"bad");
  EXPECT_FALSE(G->ValidateCell(u"bad"));
  EXPECT_FALSE(G->GetRowModified(3));
  EXPECT_EQ(G->ModifiedRowCount(), 0);
}

TEST_F(NeoStringGridEditEnd, AValidReplacementGoesIntoTheBaseCellOfAMergedBlock) {
  // The block starts at column 1, row 3 and is two columns wide and one row high, so (2, 3) is
  // covered by it and (1, 3) is its base cell.
  G->MergeCells(1, 3, 2, 1);
  ASSERT_EQ(G->BaseCell(2, 3), (TPoint{1, 3}));
  G->SetEditing(true);
  // No editor is opened here, so the editing state and the old text that ValidateCell compares
  // with are set by hand.
  G->StoreOldCellValue(2, 3);
  // The handler is still told (2, 3), the cell being edited, although the result is stored in (1,
  // 3). It leaves Valid alone, and the true answer shows that Valid arrives as true.
  CountValidations([](String& Value, bool&) { Value = u"merged"; });
  EXPECT_TRUE(G->ValidateCell(u"typed"));
  EXPECT_EQ(G->GetCells(1, 3), u"merged");
}

// The inner call returns true at once, without asking the handler or storing "inner". Without that
// guard the handler would call itself again and again through ValidateCell.
TEST_F(NeoStringGridEditEnd, AValidationInsideAValidationChangesNothing) {
  bool nested = false;
  CountValidations([&](String&, bool&) { nested = G->ValidateCell(u"inner"); });
  EditTo(2, 3, u"outer");
  EXPECT_TRUE(G->ValidateCell(u"outer"));
  EXPECT_TRUE(nested);
  EXPECT_EQ(Validations, 1);
  EXPECT_EQ(G->GetCells(2, 3), u"outer");
}

// The grid switches AdvanceOnEnter off while the handler runs. An exception must still pass
// through to the caller with that setting restored and the validating flag cleared, or later edits
// would stay blocked.
TEST_F(NeoStringGridEditEnd, ARaisingHandlerLeavesTheGridAsItWas) {
  G->GetNavigation()->SetAdvanceOnEnter(true);
  CountValidations([&](String&, bool&) {
    EXPECT_FALSE(G->GetNavigation()->GetAdvanceOnEnter());
    throw std::runtime_error("handler");
  });
  EditTo(2, 3, u"x");
  EXPECT_THROW(G->ValidateCell(u"x"), std::runtime_error);
  EXPECT_TRUE(G->GetNavigation()->GetAdvanceOnEnter());
  EXPECT_FALSE(G->St().GetValidating());
}

TEST_F(NeoStringGridEditEnd, TheFooterAndTheNotifiersReadTheStoredText) {
  String seen;
  // Reads the cell at the moment of the notification: a call made before storing would see b3
  // instead of the new text.
  G->OnCellsChanged = [&](TObject*, TRect R) { seen = G->GetCells(R.left, R.top); };
  EditTo(2, 3, u"stored");
  EXPECT_TRUE(G->ValidateCell(u"stored"));
  EXPECT_EQ(seen, u"stored");
  ASSERT_EQ(G->FooterCalls.size(), 1u);
  EXPECT_EQ(G->FooterCalls[0], u"stored");
}

// The setting is switched off by a refusal and has to stay off until a later validation passes, so
// the cycle is followed through one unchanged edit, one refusal and one more unchanged edit.
TEST_F(NeoStringGridEditEnd, EditOnDblClickOnlyComesBackAfterARefusalOnly) {
  TMouseActions* m = G->GetMouseActions();
  m->SetEditOnDblClickOnly(true);
  // An unchanged edit leaves the setting alone.
  G->SetEditing(true);
  G->StoreOldCellValue(2, 3);
  EXPECT_TRUE(G->ValidateCell(u"b3"));
  EXPECT_TRUE(m->GetEditOnDblClickOnly());
  // A refusal parks it; the next unchanged validation restores it.
  CountValidations([](String&, bool& Valid) { Valid = false; });
  G->SetEditing(true);
  G->StoreOldCellValue(2, 3);
  EXPECT_FALSE(G->ValidateCell(u"bad"));
  EXPECT_FALSE(m->GetEditOnDblClickOnly());
  G->SetEditing(true);
  // The handler still refuses everything. This passes because the refusal put b3 back, so the text
  // counts as unchanged and the handler is not asked.
  EXPECT_TRUE(G->ValidateCell(u"b3"));
  EXPECT_TRUE(m->GetEditOnDblClickOnly());
}

TEST_F(NeoStringGridEditEnd, EditorWantsTabWithTabsOrAValidationHandler) {
  EXPECT_FALSE(G->EditorWantsTab());
  SetGridOptions({goTabs});
  EXPECT_TRUE(G->EditorWantsTab());
  // The second list removes options, so from here on only the handler can account for the answer.
  SetGridOptions({}, {goTabs});
  G->OnCellValidateWide = [](TObject*, Integer, Integer, String&, bool&) {};
  EXPECT_TRUE(G->EditorWantsTab());
}

// ---------------------------------------------------------------------------------------------
// Write-back and the editing-done protocol

class NeoStringGridEditDone : public TGridEditTest {
protected:
  // The two events differ in timing: OnEditingDone comes during the call that ends the edit, while
  // OnEditCellDone follows from a posted message and needs the queue to be pumped. Separate
  // records let the tests check each stage.
  void SetUp() override {
    TGridEditTest::SetUp();
    G->OnEditingDone = [this](TObject*) { ++EditingDone; };
    G->OnEditCellDone = [this](TObject*, Integer ACol, Integer ARow) { CellDone.push_back(TPoint{ACol, ARow}); };
  }
  Integer EditingDone = 0;
  std::vector<TPoint> CellDone;
};

// Three ways of ending a rich edit must give the same result: one EditingDone, one posted
// OnEditCellDone, and the editor hidden with its content stored.
TEST_F(NeoStringGridEditDone, ARichEditEndsWithOneEditingDoneAndOnePostedCellDone) {
  G->SetDefaultEditor(edRichEdit);
  G->HideColumns(1, 1);   // display column 1 is real column 2
  struct TEnd {
    const char* Name;
    std::function<void()> Action;
    bool Pumps;   // the action pumps the queue itself
  };
  for (const TEnd& end : {TEnd{"Enter", [&] { G->DoneInplaceEdit(VK_RETURN, TShiftState()); }, false},
                          TEnd{"hidden from outside", [&] { G->HideInplaceEdit(); }, false},
                          TEnd{"click on a fixed cell", [&] { ClickAt(G, 5, 5); }, true}}) {
    SCOPED_TRACE(end.Name);
    EditingDone = 0;
    CellDone.clear();
    // Opened by display column 1; the stored cell and the reported cell are both expected under
    // real column 2.
    OpenEditor(1, 2);
    TNeoRichEdit* rich = G->GetInplaceRichEdit();
    ASSERT_TRUE(rich->GetVisible());
    rich->SetText(u"rich");
    end.Action();
    EXPECT_EQ(EditingDone, 1);
    // The click handles messages itself, so the posted one may already have arrived and an empty
    // list can't be expected.
    if (!end.Pumps) {
      EXPECT_TRUE(CellDone.empty());
    }
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_FALSE(rich->GetVisible());
    // The cell holds the editor's content as rich text.
    EXPECT_EQ(G->GetCells(2, 2), G->RichToString(rich));
    // The closing brace shows that the cell received rich-text markup and not the bare word.
    EXPECT_NE(G->GetCells(2, 2).find(u" rich}"), String::npos);
    Pump();
    // Checked after a further pump, so a second message still waiting in the queue would be
    // counted as well.
    ASSERT_EQ(CellDone.size(), 1u);
    EXPECT_EQ(CellDone[0], (TPoint{2, 2}));
    G->SetFocus();   // the user is back on the grid
    Pump();
  }
}

// This kind has no text to write back, so the end of the edit is reported in full while the cell's
// text stays untouched.
TEST_F(NeoStringGridEditDone, ADataCheckBoxEditEndsOnceAndKeepsItsText) {
  G->SetCells(3, 2, u"kept");
  G->SetDefaultEditor(edDataCheckBox);
  OpenEditor(3, 2);
  ASSERT_TRUE(G->GetEditMode());
  EXPECT_FALSE(DefaultEditorVisible());
  G->HideInplaceEdit();
  EXPECT_EQ(EditingDone, 1);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(3, 2), u"kept");
  Pump();
  EXPECT_EQ(CellDone.size(), 1u);
}

TEST_F(NeoStringGridEditDone, PlainTextKindsDoNotPostButOtherTextKindsDo) {
  struct TCase {
    TEditorType Kind;
    bool Posts;
    // The kind left in EditControl once the edit is hidden. A password edit falls back to
    // edNormal; the other kinds listed keep theirs.
    TEditorType After;
  };
  for (TCase c : {TCase{edNormal, false, edNormal}, TCase{edCapital, false, edCapital},
                  TCase{edValidChars, false, edValidChars}, TCase{edPassword, false, edNormal},
                  TCase{edNumeric, true, edNumeric}}) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    EditingDone = 0;
    G->SetEditControl(c.Kind);
    G->ShowSpecialEditor(2, 2);   // the typed frame marks the edit active
    G->SetEditMode(true);
    G->HideCellEdit();
    EXPECT_EQ(EditingDone, c.Posts ? 1 : 0);
    EXPECT_FALSE(G->St().GetEditActive());
    EXPECT_EQ(G->GetEditControl(), c.After);
  }
}

TEST_F(NeoStringGridEditDone, EnterFromAnEditorAdvancesWithoutReopeningTheEdit) {
  G->GetNavigation()->SetAdvanceOnEnter(true);
  // With this off, the advance moves to the next cell without opening an editor there.
  G->GetNavigation()->SetAdvanceAutoEdit(false);
  G->SetDefaultEditor(edRichEdit);
  OpenEditor(2, 2);
  G->DoneInplaceEdit(VK_RETURN, TShiftState());
  // Folds column and row into one number, 202 for the starting cell, so a move in either direction
  // is noticed: (3, 2) would give 302.
  EXPECT_NE(G->GetCol() * 100 + G->GetRow(), 2 * 100 + 2);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_FALSE(G->St().GetBlockFocus());
  EXPECT_FALSE(G->GetNavigation()->GetAlwaysEdit());
  EXPECT_TRUE(G->Focused());
}

TEST_F(NeoStringGridEditDone, AnArrowFromTheLastRowAppendsWithAppendOnArrowDown) {
  G->GetNavigation()->SetAppendOnArrowDown(true);
  G->SetDefaultEditor(edRichEdit);
  // Row 4 is the last of five rows, so the down arrow has nowhere to go until a sixth row, index
  // 5, is appended.
  OpenEditor(2, 4);
  G->DoneInplaceEdit(VK_DOWN, TShiftState());
  EXPECT_EQ(G->GetRowCount(), 6);
  EXPECT_EQ(G->GetRow(), 5);
}

// ---------------------------------------------------------------------------------------------
// The invalid-entry balloon

class NeoStringGridEditBalloon : public TGridEditTest {
protected:
  // The handler refuses every value, so each ValidateCell call in these tests reaches the point
  // where a balloon may be shown.
  void SetUp() override {
    TGridEditTest::SetUp();
    G->SetInvalidEntryTitle(u"Wrong");
    G->SetInvalidEntryText(u"Digits only");
    G->SetInvalidEntryIcon(ieError);
    G->OnCellValidate = [](TObject*, Integer, Integer, String&, bool& Valid) { Valid = false; };
  }
  // A typed edit on (2, 3) whose editor is AEditor: the frame of a kind without an editor of its
  // own, then AEditor in its place.
  void OpenTypedEdit(TWinControl* AEditor) {
    G->SetDefaultEditor(edDataCheckBox);
    OpenEditor(2, 3);
    ASSERT_TRUE(G->St().GetSpecialEditor());
    // Set only after opening, when the typed frame exists, so that the refusal finds this control
    // as the cell's editor.
    G->SetEditCtrl(AEditor);
  }
};

// Records the balloon messages a window receives.
class TBalloonProbe : public TEdit {
public:
  explicit TBalloonProbe(TComponent* AOwner) : TEdit(AOwner) {}
  // Copies the structure while the message is being handled, because its string pointers belong to
  // the sender and need not stay valid afterwards. The message then goes on to TEdit as usual.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == EM_SHOWBALLOONTIP) {
      const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(Message.LParam);
      Size = tip->cbStruct;
      Title = tip->pszTitle;
      Text = tip->pszText;
      Icon = tip->ttiIcon;
    }
    TEdit::Dispatch(Message);
  }
  DWORD Size = 0;
  String Title, Text;
  // No tooltip icon constant is negative, so -1 means that no balloon message has arrived.
  int Icon = -1;
};

TEST_F(NeoStringGridEditBalloon, ARefusalShowsTheBalloonOnTheDefaultEditor) {
  OpenEditor(2, 3);
  G->GetNormalEdit()->SetText(u"abc");
  EXPECT_FALSE(G->ValidateCell(u"abc"));
  ASSERT_TRUE(DefaultEditorVisible());
  HWND balloon = G->GetNormalEdit()->BalloonWindow();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(IsWindowVisible(balloon));
  ExpectWindowMatchesGolden(balloon, std::string(ZELK_TEST_DATA) + "/invalid-entry-balloon.png",
                            "invalid-entry-balloon.png");
}

TEST_F(NeoStringGridEditBalloon, ATypedEditorGetsTheBalloonOnItsOwnWindow) {
  auto* typed = Add<TBalloonProbe>(G, 0, 0, 40, 20);
  OpenTypedEdit(typed);
  EXPECT_FALSE(G->ValidateCell(u"abc"));
  // Two 4-byte integers and two 4-byte pointers make 16, the size of the structure with 32-bit
  // pointers.
  EXPECT_EQ(typed->Size, 16u);
  EXPECT_EQ(typed->Title, u"Wrong");
  EXPECT_EQ(typed->Text, u"Digits only");
  EXPECT_EQ(typed->Icon, TTI_ERROR);
}

TEST_F(NeoStringGridEditBalloon, AComboWithAnEditFieldGetsTheBalloonOnTheField) {
  auto* combo = Add<TComboBox>(G, 0, 0, 80, 20);
  // This style gives the combo an edit field of its own. The balloon message is one that edit
  // controls understand, so it must go to the field and not to the combo's window.
  combo->SetStyle(csDropDown);
  OpenTypedEdit(combo);
  EXPECT_FALSE(G->ValidateCell(u"abc"));
  TCustomEdit* field = combo->GetEditControl();
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->BalloonWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(field->BalloonWindow()));
}

TEST_F(NeoStringGridEditBalloon, NoTitleAndNoTextMeanASilentRefusal) {
  G->SetInvalidEntryTitle(u"");
  G->SetInvalidEntryText(u"");
  auto* typed = Add<TBalloonProbe>(G, 0, 0, 40, 20);
  OpenTypedEdit(typed);
  EXPECT_FALSE(G->ValidateCell(u"abc"));
  // The icon is still at its starting value, so no balloon message reached the probe, although
  // SetUp did choose an icon.
  EXPECT_EQ(typed->Icon, -1);
}

}  // namespace
