// The custom editor link as a person uses it, by keys through the message queue: a test link over
// a TEdit inside the cell and over a TEdit in a popup form; which keys stay with the control and
// which end the edit and move the grid; the popup's deactivation; validation refusals; the window
// procedure the control gets and gives back; links freed or failing while they edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/editing/NeoEditLink.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/WinUser.h"

namespace edit_link_test {

// A link over a TEdit the link owns; its key-down goes to EditKeyDown.
class TEditBoxLink : public TEditLink {
public:
  explicit TEditBoxLink(TComponent* AOwner) : TEditLink(AOwner) {}
  TWinControl* GetEditControl() override {
    if (FailControl) throw Exception(u"no control");
    return Edit;
  }
  void CreateEditor(TWinControl* AParent) override {
    if (!Edit) {
      Edit = new TEdit(this);
      Edit->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); };
    }
    Edit->SetParent(AParent);
  }
  String GetEditorValue() override { return Edit ? Edit->GetText() : String(); }
  void SetEditorValue(const String& S) override {
    if (Edit) Edit->SetText(S);
  }
  TEdit* Edit = nullptr;
  bool FailControl = false;
};

// A link without a control: its value is its own.
class TNoControlLink : public TEditLink {
public:
  explicit TNoControlLink(TComponent* AOwner) : TEditLink(AOwner) {}
  String GetEditorValue() override { return Value; }
  void SetEditorValue(const String& S) override { Value = S + u"!"; }
  String Value;
};

class TLinkProbeGrid : public TEditProbeGrid {
public:
  using TEditProbeGrid::TEditProbeGrid;
  using TNeoStringGrid::DoHasComboBox;
};

class EditLinkTest : public TGridEditTest {
protected:
  void SetUp() override {
    TGridEditTest::SetUp();
    G->SetDefaultEditor(edCustom);
    G->OnEditingDone = [this](TObject*) { ++Done; };
  }
  TEditBoxLink* NewLink(TEditStyle Style = esInplace) {
    auto* link = new TEditBoxLink(Form);
    link->SetEditStyle(Style);
    link->SetPopupWidth(90);
    link->SetPopupHeight(24);
    G->SetEditLink(link);
    return link;
  }
  // F2 on the cell (2, 2).
  void Open() {
    G->SetFocus();
    G->FocusCell(2, 2);
    Pump();
    Press(VK_F2);
  }
  Integer Done = 0;
};

TEST_F(EditLinkTest, AnInplaceEditTakesTheCellTextAndWritesWhatWasTyped) {
  TEditBoxLink* link = NewLink();
  Open();
  ASSERT_TRUE(G->GetEditMode());
  EXPECT_EQ(G->GetEditCtrl(), link->Edit);
  EXPECT_EQ(link->GetGrid(), G);
  EXPECT_EQ(link->GetEditCell(), (TPoint{2, 2}));
  EXPECT_EQ(link->GetParent(), G);
  EXPECT_TRUE(link->Edit->Focused());
  EXPECT_TRUE(link->GetSubClassed());
  EXPECT_EQ(link->Edit->GetText(), u"b2");
  const TRect cell = G->CellRect(2, 2);
  EXPECT_EQ(link->Edit->GetLeft(), cell.left);
  EXPECT_EQ(link->Edit->GetWidth(), cell.right - cell.left - G->GetGridLineWidth());
  link->Edit->SelectAll();
  Type(u"new");
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"new");
  EXPECT_FALSE(link->GetSubClassed());
  EXPECT_FALSE(link->Edit->GetVisible());
  EXPECT_EQ(Done, 1);
  EXPECT_TRUE(G->Focused());
  // A typed character starts the edit and goes into the control.
  G->FocusCell(3, 3);
  Pump();
  Type(u"z");
  ASSERT_TRUE(G->GetEditMode());
  // The control selects its text when it takes the focus: the character replaces it.
  EXPECT_EQ(link->Edit->GetText(), u"z");
}

// The grid taking the focus back from another control while a custom editor is open: entering
// runs (OnEnter, the cell selected again) unless the link keeps the focus.
TEST_F(EditLinkTest, ALinkThatKeepsTheFocusSilencesTheGridsEnter) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    TEditBoxLink* link = NewLink();
    link->SetKeepFocus(keep);
    Open();
    ASSERT_TRUE(G->GetEditMode());
    ASSERT_TRUE(link->Edit->Focused());
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(0, 0, 40, 20);
    other->SetFocus();
    Pump();
    ASSERT_TRUE(G->GetEditMode());
    int enters = 0;
    G->OnEnter = [&enters](TObject*) { ++enters; };
    G->SetFocus();
    Pump();
    EXPECT_EQ(enters, keep ? 0 : 1);
    // Entering selects the cell again, which ends the edit; a link that keeps the focus stays open.
    EXPECT_EQ(G->GetEditMode(), keep);
    G->OnEnter = nullptr;
    Press(VK_ESCAPE);
    G->HideInplaceEdit();
    G->SetEditLink(nullptr);
  }
}

// Navigation keys x Want* flags: where the key goes, where the grid is afterwards, and one
// OnEditingDone per ended edit.
TEST_F(EditLinkTest, KeyTableOfNavigationKeysAndWantFlags) {
  struct TCase {
    const char* Name;
    UINT Key;
    void (TEditLink::*Want)(bool);
    bool Ends;
    Integer Col, Row;
  };
  const TCase cases[] = {
      {"Up", VK_UP, nullptr, true, 2, 1},
      {"Up wanted", VK_UP, &TEditLink::SetWantKeyUpDown, false, 2, 2},
      {"Down", VK_DOWN, nullptr, true, 2, 3},
      {"Down wanted", VK_DOWN, &TEditLink::SetWantKeyUpDown, false, 2, 2},
      {"Left", VK_LEFT, nullptr, true, 1, 2},
      {"Left wanted", VK_LEFT, &TEditLink::SetWantKeyLeftRight, false, 2, 2},
      {"Right", VK_RIGHT, nullptr, true, 3, 2},
      {"Home never ends", VK_HOME, nullptr, false, 2, 2},
      {"End", VK_END, nullptr, true, 2, 2},
      {"End wanted", VK_END, &TEditLink::SetWantKeyHomeEnd, false, 2, 2},
      {"PgUp", VK_PRIOR, nullptr, true, 2, 2},
      {"PgUp wanted", VK_PRIOR, &TEditLink::SetWantKeyPriorNext, false, 2, 2},
      {"PgDn", VK_NEXT, nullptr, true, 2, 2},
      {"PgDn wanted", VK_NEXT, &TEditLink::SetWantKeyPriorNext, false, 2, 2},
      {"Enter", VK_RETURN, nullptr, true, 2, 2},
      {"Enter wanted", VK_RETURN, &TEditLink::SetWantKeyReturn, false, 2, 2},
      {"Esc", VK_ESCAPE, nullptr, true, 2, 2},
      {"Esc wanted", VK_ESCAPE, &TEditLink::SetWantKeyEscape, false, 2, 2},
  };
  for (const TEditStyle style : {esInplace, esPopup})
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (style == esPopup ? " (popup)" : " (inplace)"));
    TEditBoxLink* link = NewLink(style);
    if (c.Want) (link->*c.Want)(true);
    Done = 0;
    Open();
    ASSERT_TRUE(G->GetEditMode());
    Press(c.Key);
    EXPECT_EQ(G->GetEditMode(), !c.Ends);
    EXPECT_EQ(G->GetCol(), c.Col);
    EXPECT_EQ(G->GetRow(), c.Row);
    EXPECT_EQ(Done, c.Ends ? 1 : 0);
    if (G->GetEditMode()) G->HideInplaceEdit();
    G->SetEditLink(nullptr);
    delete link;
    Pump();
  }
}

TEST_F(EditLinkTest, EscBringsBackTheTextTheCellHadWhenTheEditBegan) {
  TEditBoxLink* link = NewLink();
  Open();
  link->Edit->SetText(u"changed");
  Press(VK_ESCAPE);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"b2");
  EXPECT_EQ(Done, 1);
}

TEST_F(EditLinkTest, AValueRefusedOnEnterKeepsTheEditorWithTheCellsText) {
  TEditBoxLink* link = NewLink();
  G->OnCellValidate = [](TObject*, Integer, Integer, String& Value, bool& Valid) { Valid = Value != u"bad"; };
  Open();
  link->Edit->SetText(u"bad");
  Press(VK_RETURN);
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_TRUE(link->Edit->GetVisible());
  EXPECT_EQ(link->Edit->GetText(), u"b2");
  EXPECT_EQ(G->GetCells(2, 2), u"b2");
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_TRUE(G->St().GetNoAutoAdvance());
  link->Edit->SetText(u"good");
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"good");
}

TEST_F(EditLinkTest, GoTabsTabMovesAndReopensThroughF2) {
  SetGridOptions({goTabs});
  TEditBoxLink* link = NewLink();
  Open();
  // The grid's procedure tells the dialog manager that the control wants Tab and the arrows.
  EXPECT_EQ(SendMessage(link->Edit->GetHandle(), WM_GETDLGCODE, 0, 0) & 0x83, 0x83);
  link->Edit->SetText(u"tabbed");
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 2), u"tabbed");
  EXPECT_EQ(G->GetCol(), 3);
  Pump();
  ASSERT_TRUE(G->GetEditMode());
  EXPECT_EQ(link->Edit->GetText(), u"c2");
  EXPECT_TRUE(link->Edit->Focused());
  EXPECT_EQ(link->GetEditCell(), (TPoint{3, 2}));
}

TEST_F(EditLinkTest, WithoutGoTabsTheControlAnswersItsOwnDialogCode) {
  TEditBoxLink* link = NewLink();
  Open();
  const LRESULT own = SendMessage(link->Edit->GetHandle(), WM_GETDLGCODE, 0, 0);
  G->HideInplaceEdit();
  EXPECT_EQ(SendMessage(link->Edit->GetHandle(), WM_GETDLGCODE, 0, 0), own);
}

TEST_F(EditLinkTest, ALinkWithoutAControlWritesItsOwnValue) {
  auto* link = new TNoControlLink(Form);
  G->SetEditLink(link);
  Open();
  ASSERT_TRUE(G->GetEditMode());
  EXPECT_EQ(G->GetEditCtrl(), nullptr);
  EXPECT_EQ(link->Value, u"b2!");
  link->SetVisible(true);
  link->RestoreWinProc();
  G->HideInplaceEdit();
  EXPECT_EQ(G->GetCells(2, 2), u"b2!");
  // Typing on the cell starts the edit without a character to post anywhere.
  G->FocusCell(3, 3);
  Pump();
  Type(u"q");
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_EQ(link->Value, u"c3!");
}

TEST_F(EditLinkTest, DeactivatingThePopupWritesTheValueAndHidesIt) {
  TEditBoxLink* link = NewLink(esPopup);
  Open();
  ASSERT_TRUE(G->GetEditMode());
  TForm* popup = link->GetPopupForm();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetName(), u"gridform");
  EXPECT_EQ(link->GetParent(), popup);
  EXPECT_TRUE(popup->GetVisible());
  EXPECT_EQ(popup->GetWidth(), 90);
  EXPECT_EQ(popup->GetHeight(), 24);
  const TPoint at = G->ClientToScreen(TPoint{G->CellRect(2, 2).left, G->CellRect(2, 2).top});
  EXPECT_EQ(popup->GetLeft(), at.x);
  EXPECT_EQ(popup->GetTop(), at.y);
  EXPECT_EQ(link->Edit->GetParent(), popup);
  EXPECT_TRUE(link->Edit->Focused());
  link->Edit->SetText(u"popped");
  // The grid's form takes the activation back.
  Form->SetFocus();
  Pump();
  EXPECT_FALSE(popup->GetVisible());
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"popped");
  EXPECT_TRUE(G->GetInvokedFocusChange());
}

// The popup at a fixed place on the screen once both PopupLeft and PopupTop are given; one of
// them alone leaves it at the cell.
TEST_F(EditLinkTest, PopupLeftAndTopPlaceThePopupWhenBothAreGiven) {
  struct TCase {
    Integer Left, Top;
    bool Fixed;
  };
  for (const TCase& c : {TCase{300, 200, true}, TCase{300, -1, false}, TCase{-1, 200, false}}) {
    SCOPED_TRACE(c.Left * 1000 + c.Top);
    TEditBoxLink* link = NewLink(esPopup);
    link->SetPopupLeft(c.Left);
    link->SetPopupTop(c.Top);
    Open();
    ASSERT_TRUE(G->GetEditMode());
    const TPoint cell = G->ClientToScreen(TPoint{G->CellRect(2, 2).left, G->CellRect(2, 2).top});
    const TPoint want = c.Fixed ? TPoint{c.Left, c.Top} : cell;
    EXPECT_EQ(link->GetPopupForm()->GetLeft(), want.x);
    EXPECT_EQ(link->GetPopupForm()->GetTop(), want.y);
    Press(VK_ESCAPE);
    G->SetEditLink(nullptr);
    delete link;
    Pump();
  }
}

// At 144 dpi the popup's size grows by half, rounded half to even: 27 x 1.5 = 40.5 gives 40,
// 25 x 1.5 = 37.5 gives 38.
TEST_F(EditLinkTest, ThePopupSizeFollowsTheScaleRoundedHalfToEven) {
  Headless::SetDpi(144);
  const auto back = ScopeExit([] { Headless::SetDpi(96); });
  G->ChangeScale(3, 2);
  ASSERT_EQ(G->GetDPIScale(), 1.5);
  TEditBoxLink* link = NewLink(esPopup);
  link->SetPopupWidth(27);
  link->SetPopupHeight(25);
  Open();
  ASSERT_TRUE(G->GetEditMode());
  EXPECT_EQ(link->GetPopupForm()->GetWidth(), 40);
  EXPECT_EQ(link->GetPopupForm()->GetHeight(), 38);
  // The link's own sizes stay as set.
  EXPECT_EQ(link->GetPopupWidth(), 27);
  EXPECT_EQ(link->GetPopupHeight(), 25);
}

// Tab with TabToNextAtEnd writes the cell, leaves the control and opens the editor again on the
// next cell once the grid's posted message is handled.
TEST_F(EditLinkTest, TabWithTabToNextAtEndWritesAndReopensOnTheNextCell) {
  SetGridOptions({goTabs});
  G->GetNavigation()->SetTabToNextAtEnd(true);
  TEditBoxLink* link = NewLink();
  Open();
  link->Edit->SetText(u"tabbed");
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 2), u"tabbed");
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
  Pump();
  ASSERT_TRUE(G->GetEditMode());
  EXPECT_EQ(link->GetEditCell(), (TPoint{3, 2}));
  EXPECT_EQ(link->Edit->GetText(), u"c2");
}

// The cell's markup reaches the control only for a link that wants HTML.
TEST_F(EditLinkTest, WantHTMLHandsTheMarkupToTheControl) {
  for (const bool html : {false, true}) {
    SCOPED_TRACE(html);
    TEditBoxLink* link = NewLink();
    link->SetWantHTML(html);
    G->SetCells(2, 2, u"<b>bold</b> text");
    Open();
    ASSERT_TRUE(G->GetEditMode());
    EXPECT_EQ(link->Edit->GetText(), html ? u"<b>bold</b> text" : u"bold text");
    EXPECT_FALSE(G->GetEditWithTags());
    Press(VK_ESCAPE);
    G->SetEditLink(nullptr);
    delete link;
    Pump();
  }
}

TEST_F(EditLinkTest, EnterInAPopupWritesAndEndsTheEdit) {
  TEditBoxLink* link = NewLink(esPopup);
  link->SetAutoPopupWidth(true);
  Open();
  EXPECT_EQ(link->GetPopupWidth(), G->CellRect(2, 2).right - G->CellRect(2, 2).left);
  link->Edit->SetText(u"entered");
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_FALSE(link->GetPopupForm()->GetVisible());
  EXPECT_EQ(G->GetCells(2, 2), u"entered");
}

// Two links of one (empty) name: each keeps its own popup form, and freeing one leaves the other's.
TEST_F(EditLinkTest, TwoLinksOfOneNameKeepTheirOwnPopupForms) {
  auto* first = NewLink(esPopup);
  auto second = std::make_unique<TEditBoxLink>(nullptr);
  second->SetEditStyle(esPopup);
  second->SetPopupWidth(80);
  second->SetPopupHeight(20);
  for (TEditBoxLink* link : {static_cast<TEditBoxLink*>(first), second.get(), static_cast<TEditBoxLink*>(first),
                             second.get()}) {
    G->SetEditLink(link);
    Open();
    ASSERT_TRUE(G->GetEditMode());
    link->Edit->SetText(u"v");
    Press(VK_RETURN);
    EXPECT_EQ(G->GetCells(2, 2), u"v");
  }
  EXPECT_NE(first->GetPopupForm(), second->GetPopupForm());
  G->SetEditLink(second.get());
  second.reset();
  EXPECT_EQ(G->GetEditLink(), nullptr);
  G->SetEditLink(first);
  G->SetCells(2, 2, u"again");
  Open();
  ASSERT_TRUE(G->GetEditMode());
  EXPECT_TRUE(first->GetPopupForm()->GetVisible());
  first->Edit->SetText(u"kept");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"kept");
}

TEST_F(EditLinkTest, ALinkFreedWhileItEditsLeavesTheCellAndNoWindowProcedure) {
  TEditBoxLink* link = NewLink();
  Open();
  ASSERT_TRUE(G->GetEditMode());
  link->Edit->SetText(u"lost");
  delete link;
  EXPECT_EQ(G->GetEditLink(), nullptr);
  EXPECT_EQ(G->GetEditCtrl(), nullptr);
  G->HideInplaceEdit();
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"b2");
  // The grid edits on without it.
  G->SetDefaultEditor(edNormal);
  Open();
  EXPECT_TRUE(G->GetEditMode());
}

TEST_F(EditLinkTest, AControlThatRaisesLeavesNoEditAndNoWindowProcedure) {
  TEditBoxLink* link = NewLink();
  Open();
  G->HideInplaceEdit();
  link->FailControl = true;
  G->FocusCell(2, 3);
  EXPECT_THROW(G->ShowInplaceEdit(), Exception);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_FALSE(link->GetSubClassed());
  EXPECT_EQ(G->GetCells(2, 3), u"b3");
  link->FailControl = false;
  // The control answers with its own procedure: the goTabs answer of the grid is gone.
  SetGridOptions({goTabs});
  EXPECT_NE(SendMessage(link->Edit->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, DLGC_WANTTAB);
}

class EditLinkComboTest : public TGridTest<TLinkProbeGrid> {};

TEST_F(EditLinkComboTest, ACustomCellShowsADropDownWhenItsLinkSaysSo) {
  MakeGrid({.ColCount = 3, .RowCount = 3});
  ShowGrid();
  G->GetControlLook()->SetDropDownAlwaysVisible(true);
  G->SetDefaultEditor(edCustom);
  EXPECT_FALSE(G->DoHasComboBox(1, 1, edCustom));
  auto link = std::make_unique<TEditBoxLink>(nullptr);
  G->SetEditLink(link.get());
  EXPECT_FALSE(G->DoHasComboBox(1, 1, edCustom));
  link->SetDropDown(true);
  EXPECT_TRUE(G->DoHasComboBox(1, 1, edCustom));
  EXPECT_TRUE(G->DoHasComboBox(1, 1, edNone));   // DefaultEditor
  G->GetControlLook()->SetDropDownAlwaysVisible(false);
  EXPECT_FALSE(G->DoHasComboBox(1, 1, edCustom));
}

}  // namespace edit_link_test
