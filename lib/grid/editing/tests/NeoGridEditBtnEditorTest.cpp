// The grid's edit-with-button editors through the real key path: the character filter per kind
// (with the beeps), paste straight into the cell, the button and F4, the caret walking into the
// neighbouring cells, and the unit editor's split, pick and write-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/editing/NeoGridEditBtnEditor.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "lib/grid/core/NeoGridWindowsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

namespace editbtntest {

// The process locale's separators, German for the scope.
class TGermanNumbers {
public:
  // FSaved is copied in the initialiser list, before the body runs, so it holds the separators as
  // they were and not the German ones.
  TGermanNumbers() : FSaved(FormatSettings) {
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
  }
  // Runs also when an ASSERT leaves the test early. FormatSettings is shared by the whole process,
  // so without this the tests that follow would run with German separators.
  ~TGermanNumbers() { FormatSettings = FSaved; }
  // A copy would put the saved settings back at its own end and so cut the German scope short.
  TGermanNumbers(const TGermanNumbers&) = delete;
  TGermanNumbers& operator=(const TGermanNumbers&) = delete;

private:
  TFormatSettings FSaved;
};

class EditBtnEditor : public TGridEditTest {
protected:
  // Kind and text are set before the editor opens, because the opening editor takes both from the
  // grid. Calling it again with another kind needs the former edit ended first, which the tests do
  // with Esc or Enter.
  void Open(TEditorType Kind, Integer ACol, Integer ARow, const String& Text) {
    G->SetDefaultEditor(Kind);
    G->SetCells(ACol, ARow, Text);
    OpenEditor(ACol, ARow);
  }
  TGridEditBtn* Edit() { return G->GetBtnEdit(); }
  TGridUnitEditBtn* Unit() { return G->GetBtnUnitEdit(); }
  // Text typed through the key path into the open editor; the number of beeps it caused.
  std::size_t TypeCountingBeeps(StringView Text) {
    // Cleared first, so that beeps from opening the editor or from earlier typing are not counted.
    Headless::ClearBeeps();
    Type(Text);
    return Headless::Beeps().size();
  }
};

// ---------------------------------------------------------------------------------------------
// The editors
// ---------------------------------------------------------------------------------------------
TEST_F(EditBtnEditor, TheGridMakesBothEditorsHiddenDisabledWithoutBorder) {
  // The two editors are different classes; the casts to their common base let one list and one set
  // of checks serve both.
  for (TNsgEditBtn* editor : {static_cast<TNsgEditBtn*>(Edit()), static_cast<TNsgEditBtn*>(Unit())}) {
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->GetVisible());
    EXPECT_FALSE(editor->GetEnabled());
    EXPECT_EQ(editor->GetOwner(), G);
    EXPECT_EQ(editor->GetParent(), G);
    EXPECT_EQ(editor->GetBorderStyle(), bsNone);
    EXPECT_EQ(editor->GetButtonCaption(), u"...");
  }
  EXPECT_TRUE(Edit()->GetWorkMode());
  EXPECT_FALSE(Edit()->GetStopEditAfterClick());
  // The grid is the owner these editors need: given the form instead, both constructors throw
  // EInvalidCast.
  EXPECT_THROW(TGridEditBtn other(Form), EInvalidCast);
  EXPECT_THROW(TGridUnitEditBtn other(Form), EInvalidCast);
  // The unit editor's unit change reaches the grid's event with the current cell.
  String unit;
  Integer col = -1;
  G->OnUnitChanged = [&](TObject*, Integer ACol, Integer, const String& NewUnit) {
    col = ACol;
    unit = NewUnit;
  };
  // The event reports the grid's current cell, so the focus has to be on column 3 before the unit
  // change is raised.
  G->FocusCell(3, 2);
  // Raised by hand on the editor, without menu or keys, so only the grid's own hook-up between the
  // two events is under test.
  Unit()->OnUnitChanged(Unit(), u"kg");
  EXPECT_EQ(unit, u"kg");
  EXPECT_EQ(col, 3);
}

TEST_F(EditBtnEditor, AnEditButtonOpensOverTheCellWithTheGridsLimitAndAlignment) {
  G->SetMaxEditLength(7);
  G->GetControlLook()->SetDropDownButtonWidth(20);
  Open(edEditBtn, 2, 3, u"text");
  const TRect r = G->CellRect(2, 3);
  EXPECT_TRUE(Edit()->GetVisible());
  EXPECT_TRUE(Edit()->Focused());
  EXPECT_EQ(G->GetEditCtrl(), Edit());
  EXPECT_EQ(Edit()->GetText(), u"text");
  EXPECT_EQ(Edit()->GetMaxLength(), 7);
  // The look's width of 20 plus 2 gives 22.
  EXPECT_EQ(Edit()->GetButtonWidth(), 22);
  // The editor leaves the last pixel column and row of the cell uncovered, so right and bottom are
  // each one less than the cell's.
  EXPECT_EQ(Edit()->GetBoundsRect(), (TRect{r.left, r.top, r.right - 1, r.bottom - 1}));
  EXPECT_EQ(Edit()->GetEditMask(), u"");
  // Ends the first edit, so that the next Open starts afresh with the mask kind and picks up the
  // new mask.
  Press(VK_ESCAPE);
  G->SetEditMask(u"00-00;1;_");
  Open(edMaskEditBtn, 2, 3, u"12-34");
  EXPECT_EQ(Edit()->GetEditMask(), u"00-00;1;_");
}

// ---------------------------------------------------------------------------------------------
// The character filter
// ---------------------------------------------------------------------------------------------
struct TFilterCase {
  TEditorType Kind;
  const char16_t* Start;   // the cell's text; the caret goes to its end
  const char16_t* Typed;
  const char16_t* Result;
  // A refused character leaves the text alone whether it is dropped or beeped at; only this count
  // tells the two apart.
  std::size_t Beeps;
};

TEST_F(EditBtnEditor, TheFilterFollowsTheKindAtTheKeystroke) {
  TGermanNumbers german;
  // The numeric kinds beep at each refused character: "1x2-" beeps for x and for the late minus
  // and leaves "12". The float kinds beep only at a misplaced minus and drop the rest silently:
  // ".,5" typed after "1" loses the thousands point, takes the comma and gives "1,5", and the
  // second comma of "2,,5" vanishes without a sound.
  const TFilterCase cases[] = {
      {edEditBtn, u"", u"a-1,x", u"a-1,x", 0},
      {edUnitEditBtn, u"", u"a-1,x", u"a-1,x", 0},
      {edNumericEditBtn, u"", u"-12a", u"-12", 1},
      {edNumericEditBtn, u"5", u"-", u"5", 1},
      {edNumericUnitEditBtn, u"", u"1x2-", u"12", 2},
      {edFloatEditBtn, u"1,5", u",", u"1,5", 0},
      {edFloatEditBtn, u"1", u".,5", u"1,5", 0},
      {edFloatEditBtn, u"12", u"-", u"12", 1},
      {edFloatEditBtn, u"", u"-3x", u"-3", 0},
      {edFloatUnitEditBtn, u"", u"2,,5", u"2,5", 0},
  };
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(UTF8Encode(String(c.Typed)) + " kind " + std::to_string(c.Kind));
    Open(c.Kind, 2, 3, c.Start);
    // The unit kinds open the unit editor and the others the edit-button editor, so the control is
    // picked by what the grid really opened.
    TCustomEdit* editor = G->GetEditCtrl() == Edit() ? static_cast<TCustomEdit*>(Edit()) : Unit();
    // Caret at the end with nothing selected; otherwise the typed text could replace the start
    // text instead of following it.
    editor->SetSelStart(static_cast<Integer>(editor->GetText().size()));
    editor->SetSelLength(0);
    EXPECT_EQ(TypeCountingBeeps(c.Typed), c.Beeps);
    EXPECT_EQ(editor->GetText(), c.Result);
    Press(VK_ESCAPE);
  }
}

TEST_F(EditBtnEditor, AFloatReplacesASelectedSeparatorAndTakesMinusOnlyAtTheStart) {
  TGermanNumbers german;
  Open(edFloatEditBtn, 2, 3, u"1,5");
  // Selects just the comma of "1,5". A second separator is normally dropped, but here the typed
  // one replaces the only one, so it passes and the caret ends behind it at 2.
  Edit()->SetSelStart(1);
  Edit()->SetSelLength(1);
  EXPECT_EQ(TypeCountingBeeps(u","), 0u);
  EXPECT_EQ(Edit()->GetText(), u"1,5");
  EXPECT_EQ(Edit()->GetSelStart(), 2);
  // At position 0 the minus is taken and gives "-1,5"; the integer kind further down beeps at it
  // because its caret stands behind "12".
  Edit()->SetSelStart(0);
  EXPECT_EQ(TypeCountingBeeps(u"-"), 0u);
  EXPECT_EQ(Edit()->GetText(), u"-1,5");
  Press(VK_ESCAPE);
  Open(edNumericEditBtn, 2, 3, u"12");
  Edit()->SetSelStart(2);
  EXPECT_EQ(TypeCountingBeeps(u"-"), 1u);
  EXPECT_EQ(Edit()->GetText(), u"12");
}

TEST_F(EditBtnEditor, TheVerdictsOfTheKindsAsATable) {
  // The verdicts for point and comma depend on FormatSettings, so the table holds only under these
  // separators.
  TGermanNumbers german;
  using V = TEditBtnChar;
  EXPECT_EQ(EditBtnCharVerdict(edMaskEditBtn, u'x', u"", 0, u"", false), V::Pass);
  // A kind without a button gets Drop, not Beep, for an ordinary letter.
  EXPECT_EQ(EditBtnCharVerdict(edNormal, u'x', u"", 0, u"", false), V::Drop);
  EXPECT_EQ(EditBtnCharVerdict(edNumericEditBtn, u'-', u"", 0, u"", false), V::Pass);
  // Position 0 is not enough when the text already has a minus: this one beeps. In the next line
  // the old minus is the selected text and would be replaced, so the new one passes.
  EXPECT_EQ(EditBtnCharVerdict(edNumericEditBtn, u'-', u"-1", 0, u"", false), V::Beep);
  EXPECT_EQ(EditBtnCharVerdict(edFloatEditBtn, u'-', u"-1", 0, u"-", false), V::Pass);
  EXPECT_EQ(EditBtnCharVerdict(edFloatEditBtn, u'.', u"1", 1, u"", false), V::Drop);
  // The last argument decides here: set, the letter passes a float kind that drops it in the next
  // line, where the flag is off.
  EXPECT_EQ(EditBtnCharVerdict(edFloatEditBtn, u'v', u"1", 1, u"", true), V::Pass);
  EXPECT_EQ(EditBtnCharVerdict(edFloatEditBtn, u'v', u"1", 1, u"", false), V::Drop);
  EXPECT_EQ(EditBtnCharVerdict(edFloatUnitEditBtn, u',', u"1,2", 1, u",", false), V::Pass);
}

// ---------------------------------------------------------------------------------------------
// Paste
// ---------------------------------------------------------------------------------------------
TEST_F(EditBtnEditor, PasteDropsTheOnlyTrailingBreakAndWritesTheCellAtOnce) {
  struct TPasteCase {
    const char16_t* Clip;
    const char16_t* Result;
  };
  // In "xy\r\n" the break at the end is the only one and goes, giving "abxy". "x\r\ny\r\n" has
  // another break inside, so the text is kept whole, its last break included.
  for (const TPasteCase& c : {TPasteCase{u"xy\r\n", u"abxy"}, TPasteCase{u"x\r\ny\r\n", u"abx\r\ny\r\n"}}) {
    Open(edEditBtn, 2, 3, u"ab");
    PutClipboardUnicodeText(c.Clip, Edit()->GetHandle());
    // Puts the caret behind "ab", so the paste is appended and does not replace the text.
    Edit()->SetSelStart(2);
    SendMessage(Edit()->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(G->GetCells(2, 3), c.Result);   // whole, before the editor is left
    // The editor shows only the first line, "abx" in the second case. Without a break find returns
    // npos, and substr then yields the whole string.
    EXPECT_EQ(Edit()->GetText(), String(c.Result).substr(0, String(c.Result).find(u'\r')));
    EXPECT_TRUE(Edit()->GetVisible());
    Press(VK_ESCAPE);
  }
}

TEST_F(EditBtnEditor, APasteReplacesTheSelectionAndTheClipboardEventsCanRefuse) {
  Open(edEditBtn, 2, 3, u"abcd");
  PutClipboardUnicodeText(u"XY", Edit()->GetHandle());
  // Start 1 and length 2 select "bc", so pasting "XY" gives "aXYd". The pasted part stays
  // selected, hence the same start and length afterwards.
  Edit()->SetSelStart(1);
  Edit()->SetSelLength(2);
  SendMessage(Edit()->GetHandle(), WM_PASTE, 0, 0);
  EXPECT_EQ(Edit()->GetText(), u"aXYd");
  EXPECT_EQ(Edit()->GetSelStart(), 1);
  EXPECT_EQ(Edit()->GetSelLength(), 2);
  G->OnClipboardBeforePasteCell = [](TObject*, Integer, Integer, String&, bool& Allow) { Allow = false; };
  SendMessage(Edit()->GetHandle(), WM_PASTE, 0, 0);
  EXPECT_EQ(Edit()->GetText(), u"aXYd");
}

TEST_F(EditBtnEditor, ALongPasteIntoALimitedEditorLosesNoCell) {
  G->SetMaxEditLength(20);
  Open(edEditBtn, 2, 3, u"ab");
  const String longText(10000, u'z');
  PutClipboardUnicodeText(longText, Edit()->GetHandle());
  Edit()->SetSelStart(2);
  SendMessage(Edit()->GetHandle(), WM_PASTE, 0, 0);
  const String cell = G->GetCells(2, 3);
  // Two outcomes are accepted: all 10002 characters, or the first 20 that the limit allows. An
  // emptied cell or a cut at some other length fails.
  EXPECT_TRUE(cell == u"ab" + longText || cell == (u"ab" + longText).substr(0, 20)) << cell.size();
  // Enter writes the cell a second time, now from the length-limited editor; this must not empty
  // it either.
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetCells(2, 3).empty());
}

// ---------------------------------------------------------------------------------------------
// The button
// ---------------------------------------------------------------------------------------------
TEST_F(EditBtnEditor, F4RunsTheButtonAndAltF4DoesNothing) {
  Integer clicks = 0;
  G->OnEllipsClick = [&](TObject*, Integer, Integer, String& Value) {
    ++clicks;
    Value = Value + u"!";
  };
  Open(edEditBtn, 2, 3, u"v");
  // F4 with Alt held, as the editor's key handling sees it (the system's own Alt+F4 would close
  // the form).
  Headless::KeyDown(VK_MENU);
  // The pending Alt key has to be processed before F4 is sent, or the editor would not see Alt as
  // held.
  Pump();
  SendMessage(Edit()->GetHandle(), WM_KEYDOWN, VK_F4, 0);
  // Alt is released and pumped again, so that the next F4 counts as a plain one.
  Headless::KeyUp(VK_MENU);
  Pump();
  EXPECT_EQ(clicks, 0);
  Press(VK_F4);
  EXPECT_EQ(clicks, 1);
  // The handler's changed Value comes back into the editor fully selected: "v" becomes "v!", two
  // characters. The editor stays open because StopEditAfterClick is off by default.
  EXPECT_EQ(Edit()->GetText(), u"v!");
  EXPECT_EQ(Edit()->GetSelLength(), 2);
  EXPECT_TRUE(Edit()->GetVisible());
}

TEST_F(EditBtnEditor, StopEditAfterClickPutsTheHandlersValueIntoTheCell) {
  G->OnEllipsClick = [](TObject*, Integer, Integer, String& Value) { Value = u"chosen"; };
  // With this on, the click also ends the edit: the value goes to the cell, the editor hides and
  // the focus returns to the grid.
  Edit()->SetStopEditAfterClick(true);
  Open(edEditBtn, 2, 3, u"v");
  Press(VK_F4);
  EXPECT_EQ(G->GetCells(2, 3), u"chosen");
  EXPECT_FALSE(Edit()->GetVisible());
  EXPECT_TRUE(G->Focused());
}

// ---------------------------------------------------------------------------------------------
// Keys and the caret walk
// ---------------------------------------------------------------------------------------------
TEST_F(EditBtnEditor, EnterWritesEscRestoresAndARefusalKeepsTheEditor) {
  Open(edEditBtn, 2, 3, u"old");
  Type(u"X");
  Press(VK_ESCAPE);
  EXPECT_EQ(G->GetCells(2, 3), u"old");
  Open(edEditBtn, 2, 3, u"old");
  Edit()->SelectAll();
  Type(u"new");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"new");
  EXPECT_FALSE(Edit()->GetVisible());
  // Set only after the two edits above, which need their values accepted. Down would leave row 2;
  // the refusal holds both the row and the open editor.
  G->OnCellValidate = [](TObject*, Integer, Integer, String&, bool& Valid) { Valid = false; };
  Open(edNumericEditBtn, 2, 2, u"1");
  Type(u"2");
  Press(VK_DOWN);
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_TRUE(Edit()->GetVisible());
  EXPECT_EQ(G->GetCurrentEditor(), edNumericEditBtn);
}

// PgUp and PgDn leave the editor without its validation step: a validator that refuses every
// value is not asked by the editor, which closes on the key, where Down keeps it open.
TEST_F(EditBtnEditor, PageKeysEndTheEditWithoutTheEditorsValidation) {
  for (const UINT key : {VK_PRIOR, VK_NEXT}) {
    SCOPED_TRACE(key);
    Integer asked = 0;
    G->OnCellValidate = [&](TObject*, Integer, Integer, String&, bool& Valid) {
      ++asked;
      Valid = false;
    };
    Open(edEditBtn, 2, 3, u"old");
    Edit()->SelectAll();
    Type(u"typed");
    Press(key);
    EXPECT_FALSE(Edit()->GetVisible());
    EXPECT_FALSE(G->GetEditMode());
    EXPECT_EQ(asked, 0);
    // The refusing validator is removed before the focus goes back to the start cell for the next
    // key, so it cannot interfere with that move.
    G->OnCellValidate = nullptr;
    G->FocusCell(2, 3);
    Pump();
  }
}

// The keys that are no navigation keys reach the grid's OnKeyDown, with the grid as the sender.
TEST_F(EditBtnEditor, TheGridHearsTheEditorsOtherKeys) {
  std::vector<Word> heard;
  G->OnKeyDown = [&](TObject* Sender, Word& Key, TShiftState) {
    EXPECT_EQ(Sender, G);
    heard.push_back(Key);
  };
  Open(edEditBtn, 2, 3, u"x");
  Press('A');
  Press(VK_HOME);
  Press(VK_DELETE);
  EXPECT_EQ(heard, (std::vector<Word>{'A', VK_HOME, VK_DELETE}));
  EXPECT_TRUE(Edit()->GetVisible());
}

// What WM_CHAR answers for Enter and Tab: the edit-button editor swallows both with 1, the unit
// editor Enter with 0; neither reaches the text.
TEST_F(EditBtnEditor, EnterAndTabCharactersAreSwallowedWithTheirResults) {
  struct TCase {
    TEditorType Kind;
    Char C;
    LRESULT Result;
  };
  const TCase cases[] = {
      {edEditBtn, u'\r', 1}, {edEditBtn, u'\t', 1}, {edNumericEditBtn, u'\r', 1}, {edFloatEditBtn, u'\t', 1},
      {edUnitEditBtn, u'\r', 0}, {edFloatUnitEditBtn, u'\r', 0},
  };
  for (const TCase& c : cases) {
    // Kind times 100 plus the character code, so the last two digits read 13 for Enter and 09 for
    // Tab.
    SCOPED_TRACE(static_cast<int>(c.Kind) * 100 + c.C);
    // With no units in the list, "12" stays plain text in the unit kinds too.
    Unit()->GetUnits()->Clear();
    Open(c.Kind, 2, 3, u"12");
    TWinControl* editor = G->GetEditCtrl();
    ASSERT_NE(editor, nullptr);
    const String before = editor->GetText();
    // Sent directly as a character, so its result can be read and no key-down comes first that
    // would commit and close the editor.
    EXPECT_EQ(SendMessage(editor->GetHandle(), WM_CHAR, c.C, 0), c.Result);
    EXPECT_EQ(editor->GetText(), before);
    Press(VK_ESCAPE);
  }
}

TEST_F(EditBtnEditor, RightAtTheEndOfTheLastColumnGoesToTheNextRowsFirstCell) {
  G->GetNavigation()->SetCursorWalkEditor(true);
  Open(edEditBtn, 4, 2, u"d2");
  // Caret behind "d2", where Right has nowhere left to go in the text. It walks from column 4 of
  // row 2 to column 1 of row 3.
  Edit()->SetSelStart(2);
  Edit()->SetSelLength(0);
  Press(VK_RIGHT);
  EXPECT_EQ(G->GetCells(4, 2), u"d2");
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_EQ(G->GetCol(), 1);
}

TEST_F(EditBtnEditor, LeftWalksOutOnlyFromTheStartWhereTheKeyWentDown) {
  G->GetNavigation()->SetCursorWalkEditor(true);
  Open(edEditBtn, 3, 2, u"c2");
  // The caret starts one character in, so the first Left only moves it to 0. Only the second,
  // pressed with the caret already at 0, leaves for column 2; judging by the position after the
  // move would leave one press too early.
  Edit()->SetSelStart(1);
  Edit()->SetSelLength(0);
  Press(VK_LEFT);
  EXPECT_EQ(Edit()->GetSelStart(), 0);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_TRUE(Edit()->GetVisible());
  Press(VK_LEFT);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(G->GetRow(), 2);
}

TEST_F(EditBtnEditor, TheLookupListCompletesTypedText) {
  G->SetLookup(true);
  G->GetLookupItems()->Add(u"Hamburg");
  Open(edEditBtn, 2, 3, u"");
  Type(u"ha");
  // The match ignores case and keeps the letters as typed: "ha" plus "mburg" from the list. The
  // added 5 characters are selected from position 2, so Backspace removes just them and does not
  // complete again.
  EXPECT_EQ(Edit()->GetText(), u"hamburg");
  EXPECT_EQ(Edit()->GetSelStart(), 2);
  EXPECT_EQ(Edit()->GetSelLength(), 5);
  Press(VK_BACK);
  EXPECT_EQ(Edit()->GetText(), u"ha");
}

TEST_F(EditBtnEditor, ChangesDoubleClicksAndTheFocusFrameReachTheGrid) {
  std::vector<String> changes;
  G->OnEditChange = [&](TObject*, Integer, Integer, String& Value) { changes.push_back(Value); };
  TPoint dbl{-1, -1};
  // This event passes the row before the column; the point is built with the column first.
  G->OnDblClickCell = [&](TObject*, Integer ARow, Integer ACol) { dbl = TPoint{ACol, ARow}; };
  G->GetFocusHelper()->SetEnabled(true);
  Open(edEditBtn, 2, 3, u"ab");
  EXPECT_TRUE(IsWindowVisible(G->St().GetFocusWindow()->GetHandle()));
  Type(u"c");
  // Stops the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(changes.empty());
  // Opening selected the cell's text, so the typed "c" replaces "ab" instead of extending it.
  EXPECT_EQ(changes.back(), u"c");
  DoubleClickAt(Edit(), 3, 3);
  EXPECT_EQ(dbl, (TPoint{2, 3}));
  // The message alone hides the frame; the focus is not really moved to another control.
  SendMessage(Edit()->GetHandle(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(IsWindowVisible(G->St().GetFocusWindow()->GetHandle()));
}

// ---------------------------------------------------------------------------------------------
// The unit editor
// ---------------------------------------------------------------------------------------------
TEST_F(EditBtnEditor, AUnitCellOpensSplitAndStoresThePickedUnit) {
  Unit()->GetUnits()->Add(u"EUR");
  Unit()->GetUnits()->Add(u"USD");
  Open(edUnitEditBtn, 2, 3, u"12,50 EUR");
  // The split keeps the space with the number. Writing back simply joins text and unit, so "12,50
  // " and "USD" give "12,50 USD".
  EXPECT_EQ(Unit()->GetText(), u"12,50 ");
  EXPECT_EQ(Unit()->GetUnitID(), u"EUR");
  EXPECT_EQ(G->GetEditCtrl(), Unit());
  Unit()->SetUnitID(u"USD");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"12,50 USD");
  EXPECT_FALSE(Unit()->GetVisible());
}

// The unit picked the way a person picks it: a click on the unit button, the menu walked by keys.
TEST_F(EditBtnEditor, AUnitPickedFromTheMenuByMouseAndKeysIsStoredOnEnter) {
  Unit()->GetUnits()->Add(u"EUR");
  Unit()->GetUnits()->Add(u"USD");
  Open(edUnitEditBtn, 2, 3, u"12,50 EUR");
  ASSERT_EQ(Unit()->GetUnitID(), u"EUR");
  // The keys wait in the queue behind the click and reach the open menu.
  const TPoint button = ScreenPoint(Unit()->GetButton()->GetButton(), 4, 4);
  Headless::Click(button.x, button.y);
  // Units appear in the order they were added: the first Down reaches EUR, the second USD, and
  // Enter picks it.
  Headless::KeyPress(VK_DOWN);
  Headless::KeyPress(VK_DOWN);
  Headless::KeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(Unit()->GetUnitID(), u"USD");
  ASSERT_TRUE(Unit()->GetVisible());
  // Focus goes back to the edit field so that the following Enter reaches the editor and commits.
  Unit()->SetFocus();
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"12,50 USD");
  EXPECT_FALSE(Unit()->GetVisible());
}

TEST_F(EditBtnEditor, EnterInTheUnitEditorAdvancesWithAdvanceOnEnter) {
  G->GetNavigation()->SetAdvanceOnEnter(true);
  Unit()->GetUnits()->Add(u"kg");
  Open(edUnitEditBtn, 2, 2, u"3 kg");
  Unit()->SelectAll();
  // The typed space matters: the unit is appended without one, so "8" alone would be stored as
  // "8kg".
  Type(u"8 ");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"8 kg");
  // The default advance direction is left to right.
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
}

TEST_F(EditBtnEditor, EscInTheUnitEditorClearsTheUnitAndShowsTheCellsText) {
  Unit()->GetUnits()->Add(u"kg");
  Open(edUnitEditBtn, 2, 3, u"3 kg");
  Type(u"9");
  Press(VK_ESCAPE);
  // Esc empties the editor's unit as well as discarding the typed 9; the cell itself keeps "3 kg".
  EXPECT_EQ(Unit()->GetUnitID(), u"");
  EXPECT_EQ(G->GetCells(2, 3), u"3 kg");
}

TEST_F(EditBtnEditor, AUnitNotInTheListKeepsTheCellWhole) {
  Unit()->GetUnits()->Add(u"kg");
  Open(edUnitEditBtn, 2, 3, u"7 lb");
  // "lb" is not in the list, so nothing is split off and Enter writes the same whole text back.
  EXPECT_EQ(Unit()->GetText(), u"7 lb");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 3), u"7 lb");
}

TEST_F(EditBtnEditor, TabWithGoTabsLeavesTheUnitEditorForTheNextCell) {
  SetGridOptions({goTabs});
  Unit()->GetUnits()->Add(u"kg");
  Open(edNumericUnitEditBtn, 2, 3, u"3kg");
  // "3kg" splits into "3" and "kg" without a space. Typing 1 behind the 3 gives "31", and the
  // write-back adds no space either: "31kg".
  Unit()->SetSelStart(1);
  Unit()->SetSelLength(0);
  Type(u"1");
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 3), u"31kg");
  EXPECT_EQ(G->GetCol(), 3);
}

}  // namespace editbtntest
