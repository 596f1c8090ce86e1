// The grid's combo editor through the real key path: how it opens for edComboEdit and edComboList,
// the preferred item, completion from the items and the lookup list, the keys that stay in the
// combo and those that end the edit and move the grid, the wheel, the list's width, the balloon of
// a refused value, and the combo item operations of the grid.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/base/NeoStyleIF.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/editing/NeoGridComboEditor.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

namespace combotest {

// Drives the grid's combo with simulated keys, mouse and wheel, then compares the cell, the grid's
// position and the combo's state. The fixture refills the combo from Items whenever the grid asks
// for editor properties, so a test changes Items before it opens the editor, or empties it to keep
// items it added itself. Open sets the kind and the cell text and starts the edit, and the key
// helpers then act on that edit until it is committed or cancelled. The two recorders append to
// vectors of the fixture and hear only what happens after they are installed.
struct TMessageRecord {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// One call of the grid's OnComboChange. Selection is a copy, because the handler gets the text by
// reference and the tests read it after the event.
struct TComboChange {
  Integer Col;
  Integer Row;
  Integer Index;
  String Selection;
};

class ComboEditor : public TGridEditTest {
protected:
  void SetUp() override {
    TGridEditTest::SetUp();
    // Every combo cell offers the same items, filled as an application fills them.
    G->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
      // Counted ahead of the early return, so PropCalls also rises when Items is empty.
      ++PropCalls;
      // With no Items the combo keeps what a test added directly; going on would clear it.
      if (Items.empty()) return;
      // The event comes again with later edits, so without clearing first the items would pile up.
      G->ClearComboString();
      for (const String& s : Items) G->AddComboString(s);
    };
  }
  TGridCombo* Combo() { return G->GetCombobox(); }
  // The kind and the text have to be in place before the editor opens, because the combo takes its
  // style, text and selected item from them. The kind is the grid's default and stays set for
  // later edits.
  void Open(TEditorType Kind, Integer ACol, Integer ARow, const String& Text) {
    G->SetDefaultEditor(Kind);
    G->SetCells(ACol, ARow, Text);
    OpenEditor(ACol, ARow);
  }
  // The messages the combo receives from now on.
  void RecordComboMessages() {
    // The earlier procedure is kept and called after the message is stored, so the combo still
    // works as usual. A second call would wrap the wrapper and store each message twice.
    auto previous = Combo()->WindowProc;
    Combo()->WindowProc = [this, previous](TMessage& Message) {
      Messages.push_back({Message.Msg, Message.WParam, Message.LParam});
      previous(Message);
    };
  }
  std::vector<TMessageRecord> MessagesOf(UINT Msg) const {
    std::vector<TMessageRecord> found;
    for (const TMessageRecord& m : Messages)
      if (m.Msg == Msg) found.push_back(m);
    return found;
  }
  void RecordComboChanges() {
    G->OnComboChange = [this](TObject* Sender, Integer ACol, Integer ARow, Integer AIndex, const String& ASelection) {
      EXPECT_EQ(Sender, G);
      Changes.push_back({ACol, ARow, AIndex, ASelection});
    };
  }

  // "Abc" and "abd" share their first two letters in different case, which the completion and
  // search tests build on.
  std::vector<String> Items{u"Abc", u"abd", u"Xyz"};
  Integer PropCalls = 0;
  std::vector<TMessageRecord> Messages;
  std::vector<TComboChange> Changes;
};

// ---------------------------------------------------------------------------------------------
// The editor and the item operations
// ---------------------------------------------------------------------------------------------
TEST_F(ComboEditor, TheGridMakesItsComboHiddenAndDisabledWithItsLookFlags) {
  TGridCombo* combo = Combo();
  ASSERT_NE(combo, nullptr);
  // The three accessors have to lead to one object, so that items and settings made through one
  // are seen through the others.
  EXPECT_EQ(G->GetUniCombo(), combo);
  EXPECT_EQ(G->GetEditCombo(), combo);
  EXPECT_FALSE(combo->GetVisible());
  // Opening an edit turns both states on; until then the combo must neither show nor take input.
  EXPECT_FALSE(combo->GetEnabled());
  EXPECT_EQ(combo->GetOwner(), G);
  EXPECT_EQ(combo->GetParent(), G);
  // The look flags as the grid's constructor found them (the window's theme check comes later).
  EXPECT_EQ(combo->GetIsWinXP(), IsWindowsXPOrNewer());
  EXPECT_EQ(combo->GetIsVista(), G->St().GetIsWinVista());
  EXPECT_EQ(combo->GetButtonWidth(), 16);
  // Starting states of two flags that typing changes: a completion sets ItemChange, and a deletion
  // clears WorkMode.
  EXPECT_TRUE(combo->GetWorkMode());
  EXPECT_FALSE(combo->GetItemChange());
  // The constructor needs a grid as its owner, so a form is refused with an exception.
  EXPECT_THROW(TGridCombo other(Form), EInvalidCast);
}

TEST_F(ComboEditor, TheItemOperationsActOnTheSharedItems) {
  G->AddComboString(u"Abc");
  // The items hold just the pointer. The object stays on the test's stack and outlives them, since
  // they are cleared before the test ends.
  TObject marker;
  G->AddComboStringObject(u"abd", &marker);
  G->AddComboString(u"Xyz");
  EXPECT_EQ(G->GetComboCount(), 3);
  EXPECT_EQ(Combo()->GetItems()->GetObjects(1), &marker);

  EXPECT_FALSE(G->RemoveComboString(u"none"));
  EXPECT_EQ(G->GetComboCount(), 3);
  EXPECT_TRUE(G->RemoveComboString(u"XYZ"));   // the items' own search ignores case
  EXPECT_EQ(G->GetComboCount(), 2);

  // The result tells whether the text was found; like the removal above, the search takes "ABD"
  // for "abd".
  EXPECT_FALSE(G->SetComboSelectionString(u"none"));
  EXPECT_TRUE(G->SetComboSelectionString(u"ABD"));

  Items.clear();   // the handler leaves the items as they are
  G->SetCells(2, 3, u"other");
  PropCalls = 0;
  // Reading the index first raises the editor property event for the cell, hence the one call. The
  // items are now Abc and abd, so "other" gives -1.
  EXPECT_EQ(G->GetComboIndex(2, 3), -1);
  EXPECT_EQ(PropCalls, 1);
  G->SetComboIndex(2, 3, 1);
  EXPECT_EQ(PropCalls, 2);
  EXPECT_EQ(G->GetCells(2, 3), u"abd");
  EXPECT_EQ(G->GetComboIndex(2, 3), 1);
  // The two items have indexes 0 and 1, so these values lie just outside on either side. Even -1,
  // which the getter returns for no match, is refused by the setter, and the cell keeps its text.
  for (Integer bad : {-1, 2}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(G->SetComboIndex(2, 3, bad), EStringListError);
    EXPECT_EQ(G->GetCells(2, 3), u"abd");
  }
  G->ClearComboString();
  EXPECT_EQ(G->GetComboCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------
TEST_F(ComboEditor, AnEditableComboOpensOverTheCellOnItsText) {
  G->SetMaxComboLength(12);
  // Making the window beforehand keeps the messages of its creation out of the count below.
  Combo()->HandleNeeded();
  RecordComboMessages();
  Open(edComboEdit, 2, 3, u"abd");
  TGridCombo* combo = Combo();
  const TRect r = G->CellRect(2, 3);
  // The combo leaves the cell's last pixel row and column free. A cell 20 pixels high gives h = 19
  // and a selection field of 19 - 6 = 13.
  const Integer h = r.bottom - r.top - 1;
  EXPECT_TRUE(combo->GetVisible());
  EXPECT_TRUE(combo->GetEnabled());
  EXPECT_TRUE(combo->Focused());
  EXPECT_EQ(G->GetEditCtrl(), combo);
  EXPECT_EQ(combo->GetStyle(), csDropDown);
  EXPECT_EQ(combo->GetText(), u"abd");
  EXPECT_EQ(combo->GetItemIndex(), 1);
  EXPECT_EQ(combo->GetMaxLength(), 12);
  // The right edge comes to r.right - 1; the left edge is added and taken away again.
  EXPECT_EQ(combo->GetBoundsRect(), (TRect{r.left, r.top, r.left + r.right - r.left - 1, r.top + h}));
  EXPECT_EQ(combo->GetDropDownCount(), G->GetControlLook()->GetDropDownCount());
  // The selection field's height, set before the list height and again once the combo is shown.
  const auto heights = MessagesOf(CB_SETITEMHEIGHT);
  ASSERT_EQ(heights.size(), 2u);
  for (const TMessageRecord& m : heights) {
    // For CB_SETITEMHEIGHT the index -1 means the selection field, while 0 and above mean list
    // items.
    EXPECT_EQ(static_cast<Integer>(m.WParam), -1);
    EXPECT_EQ(m.LParam, h - 6);
  }
}

TEST_F(ComboEditor, DirectComboDropOpensTheListAndSkipsTheSecondHeight) {
  G->GetMouseActions()->SetDirectComboDrop(true);
  Combo()->HandleNeeded();
  RecordComboMessages();
  Open(edComboEdit, 2, 3, u"abd");
  EXPECT_TRUE(Combo()->GetDroppedDown());
  EXPECT_EQ(MessagesOf(CB_SETITEMHEIGHT).size(), 2u);   // its own and the drop-down's
  // The combo's own state could say dropped with nothing on screen, so the list window is asked as
  // well.
  EXPECT_TRUE(IsWindowVisible(Combo()->GetListWindow()->GetHandle()));
}

TEST_F(ComboEditor, ThePreferredItemServesAnEditableComboOnlyWhenTheTextSelectsNone) {
  // Index 2 is "Xyz", but the cell text "abd" matches item 1, and a match wins over the
  // preference.
  G->SetComboSelection(2);
  Open(edComboEdit, 2, 3, u"abd");
  EXPECT_EQ(Combo()->GetItemIndex(), 1);
  Press(VK_ESCAPE);
  // The preferred index keeps its value from edit to edit.
  Open(edComboEdit, 2, 2, u"none of them");
  // This text matches no item, so the preference set before the first edit now applies and
  // replaces it.
  EXPECT_EQ(Combo()->GetItemIndex(), 2);
  EXPECT_EQ(Combo()->GetText(), u"Xyz");
  Press(VK_ESCAPE);
  // A preferred index the items do not have leaves the cell's text alone.
  G->SetComboSelection(7);
  // With three items, index 7 selects nothing, and Enter then writes the unchanged text back.
  Open(edComboEdit, 2, 2, u"kept");
  EXPECT_EQ(Combo()->GetText(), u"kept");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"kept");
}

TEST_F(ComboEditor, AListComboSelectsTheStoredTextCaseSensitivelyThenIgnoringCase) {
  // A search that ignored case from the start would stop at item 0. Getting 1 shows that the exact
  // comparison runs first.
  Items = {u"abd", u"ABD"};
  Open(edComboList, 2, 3, u"ABD");
  EXPECT_EQ(Combo()->GetStyle(), csDropDownList);
  EXPECT_EQ(Combo()->GetItemIndex(), 1);
  Press(VK_ESCAPE);
  // Now no item equals "ABD" exactly, so the search that ignores case finds "abd" at 1.
  Items = {u"Abc", u"abd"};
  Open(edComboList, 2, 3, u"ABD");
  EXPECT_EQ(Combo()->GetItemIndex(), 1);
}

TEST_F(ComboEditor, AutoComboSelectOpensOnTheFirstItemAndReportsIt) {
  RecordComboChanges();
  // The test relies on this option being on by default and stops here if that changes.
  ASSERT_TRUE(G->GetNavigation()->GetAutoComboSelect());
  Open(edComboList, 2, 3, u"not an item");
  EXPECT_EQ(Combo()->GetItemIndex(), 0);
  // The count is asserted before the element is read, since indexing an empty vector is undefined.
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0].Col, 2);
  EXPECT_EQ(Changes[0].Row, 3);
  EXPECT_EQ(Changes[0].Index, 0);
  EXPECT_EQ(Changes[0].Selection, u"Abc");
}

TEST_F(ComboEditor, SetComboSelectionFromTheEditorPropForcesTheItemBeforehandItOnlyPrefers) {
  G->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
    G->ClearComboString();
    for (const String& s : Items) G->AddComboString(s);
    // Called inside the event, the selection is binding: item 2 is taken although the cell text
    // "Abc" is item 0.
    G->SetComboSelection(2);
  };
  Open(edComboList, 2, 3, u"Abc");
  EXPECT_EQ(Combo()->GetItemIndex(), 2);
  Press(VK_ESCAPE);
  G->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
    G->ClearComboString();
    for (const String& s : Items) G->AddComboString(s);
  };
  // Called before the edit opens, the same index is only a preference, so the match of "abd" at
  // item 1 wins.
  G->SetComboSelection(2);
  Open(edComboList, 2, 3, u"abd");
  EXPECT_EQ(Combo()->GetItemIndex(), 1);
}

// ---------------------------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------------------------
TEST_F(ComboEditor, TypingCompletesFromTheItemsAndDeletingDoesNotCompleteAgain) {
  G->SetLookup(true);
  Items = {u"Abc", u"abd"};
  Open(edComboEdit, 2, 3, u"");
  Type(u"ab");
  TGridCombo* combo = Combo();
  // The typed letters keep their case and just the rest comes from the item: "ab" takes the "c" of
  // "Abc". That added letter is selected, from position 2 with length 1, so further typing
  // replaces it.
  EXPECT_EQ(combo->GetText(), u"abc");
  EXPECT_EQ(combo->GetSelStart(), 2);
  EXPECT_EQ(combo->GetSelLength(), 1);
  EXPECT_EQ(combo->GetItemIndex(), 0);
  EXPECT_EQ(combo->GetItemIdx(), 0);
  EXPECT_TRUE(combo->GetItemChange());
  // Backspace removes the selected "c". WorkMode goes off with it, because completing "ab" again
  // at once would make deleting impossible.
  Press(VK_BACK);
  EXPECT_EQ(combo->GetText(), u"ab");
  EXPECT_FALSE(combo->GetWorkMode());
  Type(u"d");
  EXPECT_EQ(combo->GetText(), u"abd");
}

TEST_F(ComboEditor, TheLookupListCompletesWhatTheItemsDoNot) {
  G->SetLookup(true);
  G->SetLookupCaseSensitive(true);
  G->GetLookupItems()->Add(u"Quebec");
  G->GetLookupItems()->Add(u"quartz");
  Open(edComboEdit, 2, 3, u"");
  // With case respected, "qu" passes over "Quebec" at 0 and completes from "quartz" at 1.
  Type(u"qu");
  EXPECT_EQ(Combo()->GetText(), u"quartz");
  // Here ItemIdx is the position in the lookup list, while ItemIndex stays -1 because no combo
  // item is selected.
  EXPECT_EQ(Combo()->GetItemIdx(), 1);
  EXPECT_EQ(Combo()->GetItemIndex(), -1);
}

TEST_F(ComboEditor, ATypedValueIsRememberedWithLookupHistory) {
  G->SetLookupHistory(true);
  // Items has to be empty here: otherwise the second opening would refill the combo and lose the
  // remembered "Zeta".
  Items.clear();
  G->AddComboString(u"Abc");
  Open(edComboEdit, 2, 3, u"");
  Type(u"Zeta");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"Zeta");
  Open(edComboEdit, 2, 2, u"");
  EXPECT_GE(Combo()->GetItems()->IndexOf(u"Zeta"), 0);
  // One item added by hand and one remembered: the typed value is stored once.
  EXPECT_EQ(G->GetComboCount(), 2);
}

TEST_F(ComboEditor, AHundredThousandItemsOpenAndComplete) {
  Items.clear();
  // Items stays empty, so the combo is filled this one time and not again when the edit opens.
  for (Integer i = 0; i < 100000; ++i) G->AddComboString(u"item " + IntToStr(i));
  G->SetLookup(true);
  Open(edComboEdit, 2, 3, u"");
  Type(u"item 9999");
  EXPECT_EQ(Combo()->GetText(), u"item 9999");
  // "item 99990" and its followers also begin with the typed text but stand later in the list, so
  // the first match is the exact one and nothing is appended.
  EXPECT_EQ(Combo()->GetItemIndex(), 9999);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"item 9999");
}

TEST_F(ComboEditor, TheCaretGoesToTheEndOrUnderTheClickThatStartedTheEdit) {
  // Without select-all the edit opens with a bare caret, here after the sixth character.
  G->GetNavigation()->SetEditSelectAll(false);
  Open(edComboEdit, 2, 3, u"abcdef");
  TGridCombo* combo = Combo();
  EXPECT_EQ(combo->GetSelStart(), 6);
  EXPECT_EQ(combo->GetSelLength(), 0);
  // The focus arriving in the field after a click: the caret under the mouse, the click consumed.
  TCustomEdit* edit = combo->GetEditControl();
  // EM_POSFROMCHAR returns x in the low word, signed, hence the cast. One pixel more puts the
  // mouse just inside the character at index 2, so the caret belongs before it.
  const LRESULT at = SendMessage(edit->GetHandle(), EM_POSFROMCHAR, 2, 0);
  const TPoint p = edit->ClientToScreen(TPoint{static_cast<SHORT>(LOWORD(at)) + 1, edit->GetHeight() / 2});
  Headless::MouseMove(p.x, p.y);
  Pump();
  // The flag stands for a click that started the edit. The focus handler uses it once and clears
  // it, so a later focus change does not move the caret to the mouse.
  G->SetLButFlg(true);
  SendMessage(edit->GetHandle(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(combo->GetSelStart(), 2);
  EXPECT_FALSE(G->GetLButFlg());
}

TEST_F(ComboEditor, EnterFiresOnReturnKeyAndTheGridsKeyEventsHearTheOtherKeys) {
  Integer returns = 0;
  Combo()->OnReturnKey = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Combo());
    ++returns;
  };
  std::vector<Word> downs;
  G->OnKeyDown = [&](TObject* Sender, Word& Key, TShiftState) {
    EXPECT_EQ(Sender, G);
    downs.push_back(Key);
  };
  Open(edComboEdit, 2, 3, u"abd");
  // The cell text is selected on opening, so "q" replaces "abd" and does not extend it.
  Type(u"q");
  Press(VK_RETURN);
  EXPECT_EQ(returns, 1);
  ASSERT_FALSE(downs.empty());
  // Key events carry virtual key codes, and a letter's code is its capital, even for a typed "q".
  EXPECT_EQ(downs.front(), static_cast<Word>('Q'));
  EXPECT_EQ(G->GetCells(2, 3), u"q");
}

// ---------------------------------------------------------------------------------------------
// Keys that end the edit
// ---------------------------------------------------------------------------------------------
TEST_F(ComboEditor, DownStepsAClosedListButEndsAnEditableCombo) {
  std::vector<String> validated;
  G->OnCellValidate = [&](TObject*, Integer, Integer, String& Value, bool&) { validated.push_back(Value); };
  Open(edComboList, 2, 2, u"Abc");
  // A closed list uses Down itself: the item goes from 0 to 1 and the grid stays on its row.
  // Escape then drops that choice.
  Press(VK_DOWN);
  EXPECT_TRUE(Combo()->GetVisible());
  EXPECT_EQ(Combo()->GetItemIndex(), 1);
  EXPECT_EQ(G->GetRow(), 2);
  Press(VK_ESCAPE);
  EXPECT_EQ(G->GetCells(2, 2), u"Abc");

  Open(edComboEdit, 2, 2, u"Abc");
  Type(u"new");
  // An editable combo gives Down to the grid, so the typed text is validated and written in row 2
  // before the row becomes 3.
  Press(VK_DOWN);
  EXPECT_EQ(G->GetCells(2, 2), u"new");
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_FALSE(Combo()->GetVisible());
  ASSERT_FALSE(validated.empty());
  EXPECT_EQ(validated.back(), u"new");
}

TEST_F(ComboEditor, UpWithoutComboGetUpDownMovesTheGridOnceAndCommitsNothingThere) {
  G->GetNavigation()->SetComboGetUpDown(false);
  Open(edComboEdit, 2, 3, u"Abc");
  Type(u"typed");
  Press(VK_UP);
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_EQ(G->GetCells(2, 3), u"typed");
  // "b2" is the text the fixture gave this cell. It must survive, since the typed value belongs to
  // row 3, where the edit began.
  EXPECT_EQ(G->GetCells(2, 2), u"b2");
  EXPECT_FALSE(Combo()->GetVisible());
}

TEST_F(ComboEditor, EscBringsTheCellTextBack) {
  Open(edComboEdit, 2, 3, u"abd");
  Type(u"zz");
  Press(VK_ESCAPE);
  EXPECT_EQ(G->GetCells(2, 3), u"abd");
  EXPECT_FALSE(Combo()->GetVisible());
  // The hidden combo must hand the focus back, or the next keys would not reach the grid.
  EXPECT_TRUE(G->Focused());
}

TEST_F(ComboEditor, TheOpenListTakesRightAsThePickAndTheGridMovesRight) {
  Open(edComboList, 2, 3, u"Abc");
  // Alt+Down opens the list. After that Down moves within it, from "Abc" to "abd", and Right both
  // takes that item and moves the grid on.
  Chord(VK_MENU, VK_DOWN);
  ASSERT_TRUE(Combo()->GetDroppedDown());
  Press(VK_DOWN);
  Press(VK_RIGHT);
  EXPECT_EQ(G->GetCells(2, 3), u"abd");
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_FALSE(Combo()->GetDroppedDown());
}

TEST_F(ComboEditor, AltDownDownEnterPicksAnItem) {
  Open(edComboEdit, 2, 3, u"Abc");
  Chord(VK_MENU, VK_DOWN);
  ASSERT_TRUE(Combo()->GetDroppedDown());
  // Each Down moves one item on from the cell's "Abc": to 1, then to 2, which is "Xyz".
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"Xyz");
  EXPECT_FALSE(Combo()->GetVisible());
}

TEST_F(ComboEditor, TabWithGoTabsWritesAndMovesToTheNextCell) {
  SetGridOptions({goTabs});
  Open(edComboEdit, 2, 3, u"Abc");
  Type(u"tabbed");
  Press(VK_TAB);
  // The text has to land in column 2, where it was typed, although the grid is in column 3 by now.
  EXPECT_EQ(G->GetCells(2, 3), u"tabbed");
  EXPECT_EQ(G->GetCol(), 3);
}

TEST_F(ComboEditor, LeftAtTheStartOfTheFirstColumnWalksToThePreviousRowsLastCell) {
  G->GetNavigation()->SetCursorWalkEditor(true);
  Open(edComboEdit, 1, 3, u"a3");
  // Home brings the caret to the start of the text; only there does Left leave the editor.
  Press(VK_HOME);
  Press(VK_LEFT);
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_EQ(G->GetCol(), 4);
}

TEST_F(ComboEditor, ARefusedValueKeepsTheEditorAndTheGridWhereTheyAre) {
  G->OnCellValidate = [](TObject*, Integer, Integer, String&, bool& Valid) { Valid = false; };
  Open(edComboEdit, 2, 3, u"abd");
  Type(u"x");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_TRUE(Combo()->GetVisible());
  // The refused "x" must not reach the cell, while the editor stays open for a correction.
  EXPECT_EQ(G->GetCells(2, 3), u"abd");
}

// The balloon of a refused value: the edit field of an editable combo, the combo window of a list.
TEST_F(ComboEditor, TheBalloonGoesToTheEditFieldOrToTheListCombo) {
  G->SetInvalidEntryTitle(u"Wrong");
  G->OnCellValidate = [](TObject*, Integer, Integer, String&, bool& Valid) { Valid = false; };
  for (TEditorType kind : {edComboEdit, edComboList}) {
    SCOPED_TRACE(kind);
    std::vector<HWND> targets;
    // The hook returns the procedure it replaced. It has to be put back before the round ends,
    // because the wrapper refers to targets, a vector that lives for one round only.
    auto hook = [&](TWinControl* Control) {
      auto previous = Control->WindowProc;
      Control->WindowProc = [&targets, Control, previous](TMessage& Message) {
        if (Message.Msg == EM_SHOWBALLOONTIP) targets.push_back(Control->GetHandle());
        previous(Message);
      };
      return previous;
    };
    Open(kind, 2, 3, u"abd");
    TCustomEdit* edit = Combo()->GetEditControl();
    auto comboProc = hook(Combo());
    // A list combo has no edit field, so edit is null there and an empty function takes the place
    // of the saved procedure.
    auto editProc = edit ? hook(edit) : std::function<void(TMessage&)>();
    // Each kind gets a change first, by its own means, so that Enter has a new value to refuse.
    if (kind == edComboList) Press(VK_DOWN);
    else Type(u"x");
    Press(VK_RETURN);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], kind == edComboEdit ? edit->GetHandle() : Combo()->GetHandle());
    Combo()->WindowProc = comboProc;
    if (edit) edit->WindowProc = editProc;
    // Validation is off while Escape leaves the edit and comes back for the next kind.
    G->OnCellValidate = nullptr;
    Press(VK_ESCAPE);
    G->OnCellValidate = [](TObject*, Integer, Integer, String&, bool& Valid) { Valid = false; };
  }
}

// ---------------------------------------------------------------------------------------------
// The wheel and the list's width
// ---------------------------------------------------------------------------------------------
TEST_F(ComboEditor, TheWheelStepsTheItemAndStopsAtTheEnds) {
  RecordComboChanges();
  std::vector<String> edits;
  G->OnEditChange = [&](TObject*, Integer, Integer, String& Value) { edits.push_back(Value); };
  Open(edComboList, 2, 3, u"abd");
  // Opening can report a selection too, so the records are emptied to count the wheel alone.
  Changes.clear();
  edits.clear();
  const TPoint p = Combo()->ClientToScreen(TPoint{5, 5});
  Headless::Wheel(p.x, p.y, -1);
  Pump();
  EXPECT_EQ(Combo()->GetItemIndex(), 2);
  Headless::Wheel(p.x, p.y, -1);
  Pump();
  EXPECT_EQ(Combo()->GetItemIndex(), 2);   // the last item stays
  Headless::Wheel(p.x, p.y, 1);
  Pump();
  EXPECT_EQ(Combo()->GetItemIndex(), 1);
  // Three notches give three reports: the second, at the last item, leaves the index at 2 but is
  // still reported.
  ASSERT_EQ(Changes.size(), 3u);
  EXPECT_EQ(Changes[1].Index, 2);
  EXPECT_EQ(Changes[1].Selection, u"Xyz");
  EXPECT_EQ(Changes[2].Selection, u"abd");
  EXPECT_EQ(edits.size(), 3u);
  // Sent directly, one notch up is 120 in the high word of WPARAM. The result 0 marks the message
  // as handled, and the item goes from 1 to 0.
  const LRESULT result = SendMessage(Combo()->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Combo()->GetItemIndex(), 0);
}

// A text whose width on the grid's canvas is exactly Width pixels: repeated characters of two
// widths.
String TextOfWidth(TCanvas* Canvas, Integer Width) {
  for (Char wide : String(u"WMmwHNO0")) {
    for (Char narrow : String(u"il.:|'!")) {
      // For each pair of characters, n wide ones are filled up with narrow ones until Width is
      // reached or passed. With widths 10 and 3 and a target of 40, n = 0 overshoots to 42, while
      // n = 1 fits as 10 + 10 * 3.
      for (Integer n = 0; n < 40; ++n) {
        String s(static_cast<std::size_t>(n), wide);
        while (Canvas->TextWidth(s) < Width) s += narrow;
        if (Canvas->TextWidth(s) == Width) return s;
      }
    }
  }
  // Empty means that no pair hits the width in this font; the caller asserts against it.
  return String();
}

TEST_F(ComboEditor, TheListIsSizedToItsItemsOnTheGridsFont) {
  TGridCombo* combo = Combo();
  combo->HandleNeeded();
  combo->SetWidth(60);
  combo->SetDropDownCount(8);
  TCanvas* canvas = G->GetCanvas();
  // Text widths depend on the font, so the canvas needs the grid's font before the texts are
  // built.
  canvas->GetFont()->Assign(G->GetFont());
  const String w100 = TextOfWidth(canvas, 100), w40 = TextOfWidth(canvas, 40), w30 = TextOfWidth(canvas, 30);
  ASSERT_FALSE(w100.empty());
  ASSERT_FALSE(w40.empty());
  ASSERT_FALSE(w30.empty());
  RecordComboMessages();
  for (const String& s : {w100, w40, w30}) combo->GetItems()->Add(s);
  combo->SizeDropDownWidth();
  // Nine more make twelve items, above the drop-down count of 8, while the widest text stays at
  // 100.
  for (Integer i = 0; i < 9; ++i) combo->GetItems()->Add(w30);
  combo->SizeDropDownWidth();
  const auto widths = MessagesOf(CB_SETDROPPEDWIDTH);
  ASSERT_EQ(widths.size(), 2u);
  // The widest item decides: 100 + 8 = 108. With more items than the list shows at once, the width
  // is 17 greater, 125.
  EXPECT_EQ(widths[0].WParam, 108u);
  EXPECT_EQ(widths[1].WParam, 125u);
  // Never narrower than the combo.
  combo->GetItems()->Clear();
  combo->GetItems()->Add(u"i");
  combo->SizeDropDownWidth();
  // A single "i" needs far less than the combo's own width of 60, so that width is the lower
  // limit.
  EXPECT_EQ(MessagesOf(CB_SETDROPPEDWIDTH).back().WParam, 60u);
}

}  // namespace combotest
