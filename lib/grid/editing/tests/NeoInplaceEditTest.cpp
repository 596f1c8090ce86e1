// The grid's default inplace editor: characters typed into each text kind (what stays, what is
// dropped, what beeps) in a US and a German locale, pasted text per kind, Esc, Ctrl+Enter, the
// clipboard events, completion, placement over the cell, the focus and its editing-done events,
// the navigation keys and the hooks.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/editing/NeoInplaceEdit.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinUser.h"

namespace inplaceedit {

// Embedded NULs reach the clipboard because the block is sized and copied by Text.size(), not by
// searching for a terminator. The ASSERT_TRUE returns from this helper alone: the calling test
// runs on, with the failure already recorded.
void PutClipboardText(const String& Text) {
  // The extra character is the terminator CF_UNICODETEXT needs. String(u"ab\0cd", 5) therefore
  // takes 6 characters, with the NUL in the middle and "cd" still behind it.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(Char));
  std::memcpy(GlobalLock(mem), Text.c_str(), (Text.size() + 1) * sizeof(Char));
  GlobalUnlock(mem);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Once this call succeeds the system owns the block, so it is not freed here. EmptyClipboard has
  // to come first, as it makes this process the one that may set data.
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
}

// Sets the locale's decimal and thousand separators for the life of the guard.
class TSeparators {
public:
  // The initialisers save the old separators before the body overwrites them. FormatSettings is
  // shared state, so what a guard sets holds for the grid, the editor and the test alike until the
  // guard's scope ends.
  TSeparators(Char Decimal, Char Thousand)
      : FDecimal(FormatSettings.DecimalSeparator), FThousand(FormatSettings.ThousandSeparator) {
    FormatSettings.DecimalSeparator = Decimal;
    FormatSettings.ThousandSeparator = Thousand;
  }
  ~TSeparators() {
    FormatSettings.DecimalSeparator = FDecimal;
    FormatSettings.ThousandSeparator = FThousand;
  }
  // A copy would write the saved separators back a second time at the end of its own life,
  // possibly over those of a later guard.
  TSeparators(const TSeparators&) = delete;
  TSeparators& operator=(const TSeparators&) = delete;

private:
  Char FDecimal, FThousand;
};

// The tests work on the grid G and on Button, a second control that takes the focus away, both
// from the base fixture. Cells start with the column's letter and the row's number, so (2, 3)
// holds "b3". Googletest builds a new fixture for each test, but the rows of a case table inside
// one test share a grid and must reset what they change.
class NeoInplaceEdit : public TGridEditTest {
protected:
  // The default editor of kind Kind opened on (2, 3) and emptied.
  // A column width and row height that no sizing gives.
  static constexpr Integer Unsized = 7;
  // The width of column Index (IsCol) or the height of row Index that Size gives from Unsized; it
  // differs from Unsized.
  Integer SizedBy(const std::function<void()>& Size, Integer Index, bool IsCol) {
    // Starting from 7 proves that Size did something: a Size without effect would leave 7 and fail
    // the EXPECT_NE below. The call overwrites the grid's present width or height, so a caller
    // that wants to compare a size must read it before calling.
    if (IsCol)
      G->SetColWidths(Index, Unsized);
    else
      G->SetRowHeights(Index, Unsized);
    Size();
    const Integer sized = IsCol ? G->GetColWidths(Index) : G->GetRowHeights(Index);
    EXPECT_NE(sized, Unsized);
    return sized;
  }
  // The kind is set before the editor opens, so that it opens with that kind. The result is null
  // when the grid has no editor, and callers assert on it before they use it.
  TInplaceEdit* OpenEmpty(TEditorType Kind) {
    G->SetDefaultEditor(Kind);
    OpenEditor(2, 3);
    TInplaceEdit* editor = G->GetNormalEdit();
    if (!editor) return nullptr;
    editor->SetText(String());
    editor->SetSelStart(0);
    // Cleared last, so that a beep from opening or emptying the editor is not counted as one for
    // the characters typed afterwards.
    Headless::ClearBeeps();
    return editor;
  }
};

TEST_F(NeoInplaceEdit, TheDefaultEditorIsTheGridsOwn) {
  OpenEditor(2, 3);
  EXPECT_NE(dynamic_cast<TNeoInplaceEdit*>(G->GetNormalEdit()), nullptr);
}

// Each row types its characters one by one into an empty editor. A character that does not fit is
// dropped by itself and the rest still goes in: "1a2" in edNumeric ends as "12" with one beep.
// This differs from a paste, which is refused as a whole.
TEST_F(NeoInplaceEdit, TypedCharactersPerKind) {
  struct Case {
    bool German;
    TEditorType Kind;
    String Typed, Text;
    std::size_t Beeps;
  };
  // The beep depends on the kind as well as on the character. The two integer kinds and
  // edValidChars beep for a dropped one. edFloat drops a letter, a thousand separator or a second
  // decimal separator in silence, so "1.2.3" becomes "1.23" with 0 beeps, but it beeps for a
  // second minus. edPositiveFloat drops the minus silently.
  const std::vector<Case> cases = {
      {false, edNormal, u"a-1,.", u"a-1,.", 0},
      {false, edPassword, u"pw", u"pw", 0},
      {false, edNumeric, u"-1-", u"-1", 1},
      {false, edNumeric, u"1a2", u"12", 1},
      {false, edPositiveNumeric, u"-5", u"5", 1},
      {false, edFloat, u"1.2.3", u"1.23", 0},
      {false, edFloat, u"1,5x", u"15", 0},
      {false, edFloat, u"-2-", u"-2", 1},
      {false, edPositiveFloat, u"-1.5", u"1.5", 0},
      {true, edFloat, u"1,2,3", u"1,23", 0},
      {true, edFloat, u"1.5", u"15", 0},
      {true, edPositiveFloat, u"3,5-", u"3,5", 0},
      {false, edCapital, u"abc", u"ABC", 0},
      {false, edUpperCase, u"aB1", u"AB1", 0},
      {false, edLowerCase, u"AbC", u"abc", 0},
      {false, edMixedCase, u"john smith", u"John Smith", 0},
      {false, edValidChars, u"1a2", u"12", 1},
  };
  // Set once for the whole table, although just the edValidChars row depends on it: edNormal still
  // takes "a-1,." in full while the digits are set.
  G->SetValidChars(u"0123456789");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Kind << (c.German ? " de " : " us ") << std::string(c.Typed.begin(), c.Typed.end()));
    // Declared before the editor opens and alive to the end of the loop body, so that opening,
    // typing and hiding see the same separators. The next row starts with the old ones restored.
    TSeparators locale(c.German ? u',' : u'.', c.German ? u'.' : u',');
    TInplaceEdit* editor = OpenEmpty(c.Kind);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->Focused());
    Type(c.Typed);
    EXPECT_EQ(editor->GetText(), c.Text);
    EXPECT_EQ(Headless::Beeps().size(), c.Beeps);
    G->HideInplaceEdit();
  }
}

// With a limit of 3 the "d" of "abcd" finds no room and "abc" stays. After the two control
// characters, Backspace from caret position 1 removes the "a"; the result "bc" shows that nothing
// but typed letters was in the text and that the Backspace key still edits.
TEST_F(NeoInplaceEdit, LengthLimitAndDroppedControlCharacters) {
  G->SetMaxEditLength(3);
  TInplaceEdit* editor = OpenEmpty(edNormal);
  ASSERT_NE(editor, nullptr);
  Type(u"abcd");
  EXPECT_EQ(editor->GetText(), u"abc");
  // Ctrl+A's character and a line feed in a single-line grid are not text.
  SendMessage(editor->GetHandle(), WM_CHAR, 1, 0);
  SendMessage(editor->GetHandle(), WM_CHAR, 10, 0);
  editor->SetSelStart(1);
  Press(VK_BACK);
  EXPECT_EQ(editor->GetText(), u"bc");
}

// The paste lands behind a typed "7", so a refused one is seen by the lone "7" that remains. A
// paste is taken or refused as a whole: "12a" into edValidChars does not leave "712", as typing
// the same characters would.
TEST_F(NeoInplaceEdit, PastedTextPerKind) {
  struct Case {
    const char* Name;
    TEditorType Kind;
    String Pasted, Text;
    bool Refused;
  };
  // The strings with a NUL need their length given, because a String built from the bare literal
  // would end at the NUL. The line break row shows a clean-up before the check: "12\r\n" loses its
  // ending, is then an integer and gives "712".
  const std::vector<Case> cases = {
      {"one trailing line break goes", edNumeric, u"12\r\n", u"712", false},
      {"not an integer", edNumeric, u"1a", u"7", true},
      {"no minus in a positive kind", edPositiveNumeric, u"-3", u"7", true},
      {"a decimal number", edFloat, u"2.5", u"72.5", false},
      {"valid characters only", edValidChars, u"12a", u"7", true},
      {"case kinds convert", edUpperCase, u"ab", u"7AB", false},
      {"mixed case", edMixedCase, u" new york", u"7 New York", false},
      {"a NUL ends the text", edNormal, String(u"ab\0cd", 5), u"7ab", false},
      {"a lone surrogate", edNormal, String(u"a") + Char(0xD800) + u"b", u"7", true},
  };
  G->SetValidChars(u"0123456789");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TInplaceEdit* editor = OpenEmpty(c.Kind);
    ASSERT_NE(editor, nullptr);
    Type(u"7");
    PutClipboardText(c.Pasted);
    // Comes after the typing and the clipboard call, so that the count below holds the beeps of
    // the paste alone.
    Headless::ClearBeeps();
    SendMessage(editor->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(editor->GetText(), c.Text);
    // Checked while the editor is still open: an edit is written through to the cell as it
    // happens, not first when the editor closes. In the refused rows the cell likewise already
    // holds the typed "7".
    EXPECT_EQ(G->GetCells(2, 3), c.Text);
    EXPECT_EQ(Headless::Beeps().size(), c.Refused ? 1u : 0u);
    G->HideInplaceEdit();
  }
}

// The caret stands behind "b3", so a limit of 10 leaves room for 8 characters. The 1,048,576
// pasted ones are not cut down to those 8; nothing is inserted and there is one beep.
TEST_F(NeoInplaceEdit, APasteBeyondTheLimitIsRefusedAndTheCellKeepsItsText) {
  G->SetMaxEditLength(10);
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  editor->SetSelStart(2);
  PutClipboardText(String(1 << 20, u'x'));
  Headless::ClearBeeps();
  SendMessage(editor->GetHandle(), WM_PASTE, 0, 0);
  EXPECT_EQ(editor->GetText(), u"b3");
  EXPECT_EQ(G->GetCells(2, 3), u"b3");
  EXPECT_EQ(Headless::Beeps().size(), 1u);
}

// Typed text goes into the cell while the editor is open, so Esc has to put the old text back into
// the cell and not merely close the editor.
TEST_F(NeoInplaceEdit, EscBringsBackTheTextTheEditBeganWith) {
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  editor->SetSelStart(2);
  Type(u"xyz");
  // A precondition: had the typing changed nothing, the check for "b3" after Esc would pass
  // without showing anything.
  ASSERT_EQ(editor->GetText(), u"b3xyz");
  Press(VK_ESCAPE);
  EXPECT_FALSE(DefaultEditorVisible());
  EXPECT_EQ(G->GetCells(2, 3), u"b3");
}

// Word wrap and multi-line cells are both off, because either of them lets Ctrl+Enter type a line
// break.
TEST_F(NeoInplaceEdit, CtrlEnterInASingleLineGridGoesToOnKeyDown) {
  std::vector<std::pair<Word, bool>> keys;
  G->OnKeyDown = [&](TObject*, Word& Key, TShiftState Shift) { keys.emplace_back(Key, Shift.Contains(ssCtrl)); };
  G->SetWordWrap(false);
  G->SetMultilineCells(false);
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  // Drops what the opening may have reported. The list must then hold exactly one entry, Enter
  // with Ctrl down; the press of Ctrl itself must not show up in it.
  keys.clear();
  Chord(VK_CONTROL, VK_RETURN);
  EXPECT_EQ(keys, (std::vector<std::pair<Word, bool>>{{VK_RETURN, true}}));
  EXPECT_EQ(editor->GetText(), u"b3");
  EXPECT_TRUE(DefaultEditorVisible());
}

// Both handlers read the local variable allow by reference, so changing it later changes their
// answer. The events come before the action and also fire for a refused one: of the two cuts the
// first is refused and the second allowed, and cut lists "b3" twice.
TEST_F(NeoInplaceEdit, ClipboardEventsCanRefuseCopyAndCut) {
  bool allow = false;
  std::vector<String> copied, cut;
  G->OnClipboardCopy = [&](TObject*, const String& Value, bool& Allow) {
    copied.push_back(Value);
    Allow = allow;
  };
  G->OnClipboardCut = [&](TObject*, const String& Value, bool& Allow) {
    cut.push_back(Value);
    Allow = allow;
  };
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  PutClipboardText(u"before");
  // The later messages build on this one selection. A refused copy or cut has to leave it in
  // place, or the allowed cut would not empty the editor.
  editor->SelectAll();
  SendMessage(editor->GetHandle(), WM_COPY, 0, 0);
  SendMessage(editor->GetHandle(), WM_CUT, 0, 0);
  EXPECT_EQ(editor->GetText(), u"b3");
  allow = true;
  SendMessage(editor->GetHandle(), WM_CUT, 0, 0);
  EXPECT_EQ(editor->GetText(), u"");
  EXPECT_EQ(copied, std::vector<String>{u"b3"});
  EXPECT_EQ(cut, (std::vector<String>{u"b3", u"b3"}));
}

// The kind is edNormal, so the full stop turns into the locale's comma even in plain text that is
// not checked as a number.
TEST_F(NeoInplaceEdit, ForceDecimalSeparatorTurnsEveryFullStop) {
  TSeparators locale(u',', u'.');
  G->SetForceDecimalSeparator(true);
  TInplaceEdit* editor = OpenEmpty(edNormal);
  ASSERT_NE(editor, nullptr);
  Type(u"1.5");
  EXPECT_EQ(editor->GetText(), u"1,5");
  G->HideInplaceEdit();
  // Must be off for the second half: while it is on, the plain full stop would become a comma too,
  // and the two messages below could not be told apart. With it off they give "." and then ",".
  G->SetForceDecimalSeparator(false);
  G->SetExcelStyleDecimalSeparator(true);
  editor = OpenEmpty(edNormal);
  // Only the keypad's decimal key (bit 22 of the key data) types the separator.
  SendMessage(editor->GetHandle(), WM_CHAR, u'.', 0);
  SendMessage(editor->GetHandle(), WM_CHAR, u'.', LPARAM{1} << 22);
  EXPECT_EQ(editor->GetText(), u".,");
}

// "br" fits Brown but not Black. The typed letters keep their case and the item supplies the rest,
// so the text is "brown" and not "Brown". The completed "own" is selected, from 2 with length 3,
// so that the next key replaces it.
TEST_F(NeoInplaceEdit, LookupCompletesKeepingTheTypedCase) {
  G->SetLookup(true);
  G->GetLookupItems()->Add(u"Black");
  G->GetLookupItems()->Add(u"Brown");
  TInplaceEdit* editor = OpenEmpty(edNormal);
  ASSERT_NE(editor, nullptr);
  Type(u"br");
  EXPECT_EQ(editor->GetText(), u"brown");
  EXPECT_EQ(editor->GetSelStart(), 2);
  EXPECT_EQ(editor->GetSelLength(), 3);
  // Backspace takes the completion back and completes nothing.
  Press(VK_BACK);
  EXPECT_EQ(editor->GetText(), u"br");
  // With case sensitivity "br" matches no item; the caret inside the text completes nothing.
  G->SetLookupCaseSensitive(true);
  Type(u"o");
  EXPECT_EQ(editor->GetText(), u"bro");
  G->SetLookupCaseSensitive(false);
  // The caret moves from 1 to 2 inside the three letters of "bro". Brown matches once more, so a
  // completion here would show as added text.
  editor->SetSelStart(1);
  Press(VK_RIGHT);
  EXPECT_EQ(editor->GetText(), u"bro");
}

// The text enters the list when the edit ends, here because the button takes the focus. Index 0
// means that "Green" is the first item.
TEST_F(NeoInplaceEdit, LookupHistoryRemembersEditedTexts) {
  G->SetLookupHistory(true);
  TInplaceEdit* editor = OpenEmpty(edNormal);
  ASSERT_NE(editor, nullptr);
  Type(u"Green");
  Button->SetFocus();
  Pump();
  EXPECT_EQ(G->GetLookupItems()->IndexOf(u"Green"), 0);
}

// Normally the loss of the focus ends the edit, as LeavingByFocusEndsTheEditOnce shows. While
// Alt+Backspace is down the editor's AltBack flag is set and the edit stays open in spite of it.
TEST_F(NeoInplaceEdit, AltBackspaceHeldKeepsTheEditOpen) {
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  SendMessage(editor->GetHandle(), WM_SYSKEYDOWN, VK_BACK, 0);
  ASSERT_TRUE(dynamic_cast<TNeoInplaceEdit*>(editor)->GetAltBack());
  Button->SetFocus();
  Pump();
  EXPECT_TRUE(DefaultEditorVisible());
  EXPECT_TRUE(G->GetEditMode());
  // Sent straight to the editor's window, because the button has the focus by now. Releasing the
  // key must clear the flag.
  SendMessage(editor->GetHandle(), WM_SYSKEYUP, VK_BACK, 0);
  EXPECT_FALSE(dynamic_cast<TNeoInplaceEdit*>(editor)->GetAltBack());
}

// Each pass edits its own row, 2 and then 3, so that the second one meets a cell the first has not
// changed. The counters restart in each pass, and the expected 1 means exactly one OnEditingDone
// and one OnEditCellDone for the cell that was left.
TEST_F(NeoInplaceEdit, LeavingByFocusEndsTheEditOnce) {
  Integer editingDone = 0;
  std::vector<std::pair<Integer, Integer>> cellDone;
  G->OnEditingDone = [&](TObject*) { ++editingDone; };
  G->OnEditCellDone = [&](TObject*, Integer ACol, Integer ARow) { cellDone.emplace_back(ACol, ARow); };
  G->SetDefaultEditor(edNormal);
  // The editor as it opens, placed once it has the focus; and the editor told of its focus again
  // after it was placed (it then still holds that focus as it loses it: the case that ended the
  // edit twice).
  for (const bool focusAgain : {false, true}) {
    const Integer row = focusAgain ? 3 : 2;
    SCOPED_TRACE(focusAgain ? "focus again" : "focused as it opens");
    editingDone = 0;
    cellDone.clear();
    // The previous pass left the focus on the button; both passes should open the editor from the
    // grid.
    G->SetFocus();
    Pump();
    OpenEditor(2, row);
    TInplaceEdit* editor = G->GetNormalEdit();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->Focused());
    if (focusAgain) editor->Perform(WM_SETFOCUS, 0, 0);
    // Set after the extra WM_SETFOCUS, since gaining the focus can itself set the selection. At 2
    // the "x" goes behind the old text.
    editor->SetSelStart(2);
    Type(u"x");
    Button->SetFocus();
    Pump();
    EXPECT_EQ(editingDone, 1);
    EXPECT_EQ(cellDone, (std::vector<std::pair<Integer, Integer>>{{2, row}}));
    EXPECT_FALSE(DefaultEditorVisible());
    // The sum of a character and an integer is an integer, hence the cast. It works for one-digit
    // rows: row 3 gives "b3x".
    EXPECT_EQ(G->GetCells(2, row), String(1, u'b') + static_cast<Char>(u'0' + row) + u"x");
  }
}

// The editor opens twice. The first time serves to measure where "d" is drawn; the second happens
// with the mouse at that point and the flag set that marks a click. Selecting everything on entry
// is off, because it would hide where the caret went.
TEST_F(NeoInplaceEdit, ClickedEditPutsTheCaretUnderTheMouse) {
  G->GetNavigation()->SetEditSelectAll(false);
  G->SetCells(2, 3, u"abcdef");
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  // A pixel of "d", just right of its left edge.
  const auto from = static_cast<DWORD>(SendMessage(editor->GetHandle(), EM_POSFROMCHAR, 3, 0));
  const Integer x = static_cast<SHORT>(LOWORD(from)) + 1;
  const Integer y = static_cast<SHORT>(HIWORD(from)) + 2;
  G->HideInplaceEdit();
  G->SetFocus();
  Pump();
  // The point is computed from the editor's place in the first opening. It still hits "d" because
  // the second opening puts the editor over the same cell with the same text.
  const TPoint screen = editor->ClientToScreen(TPoint{x, y});
  SetCursorPos(screen.x, screen.y);
  // Tells the grid that a mouse click opens the editor. The opening uses the flag up: it must be
  // false afterwards, so that an edit opened later by key does not look for the mouse.
  G->SetLButFlg(true);
  OpenEditor(2, 3);
  ASSERT_TRUE(editor->Focused());
  EXPECT_EQ(editor->GetSelStart(), 3);
  EXPECT_EQ(editor->GetSelLength(), 0);
  EXPECT_FALSE(G->GetLButFlg());
}

// Entering "b3" without select-all puts the caret at the end, position 2, with nothing selected;
// with it both characters are selected. The editor pointer from the first opening is used after
// the second too, so the grid has to keep the same editor object when it hides it.
TEST_F(NeoInplaceEdit, TheFocusSetsTheLimitAndTheCaret) {
  G->SetMaxEditLength(5);
  G->SetDefaultEditor(edNormal);
  G->GetNavigation()->SetEditSelectAll(false);
  G->SetFocus();
  Pump();
  OpenEditor(2, 3);
  auto* editor = dynamic_cast<TNeoInplaceEdit*>(G->GetNormalEdit());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetLengthLimit(), 5);
  EXPECT_EQ(editor->GetSelStart(), 2);
  EXPECT_EQ(editor->GetSelLength(), 0);
  G->HideInplaceEdit();
  G->GetNavigation()->SetEditSelectAll(true);
  G->SetFocus();
  Pump();
  OpenEditor(2, 3);
  EXPECT_EQ(editor->GetSelLength(), 2);
}

// The vertical alignment does not move the window, whose top stays at the cell's top in every row
// of the table. It moves the text inside the window, which is why the formatting rectangle is
// checked as well.
TEST_F(NeoInplaceEdit, PlacementOverTheCell) {
  struct Case {
    const char* Name;
    Integer LineWidth;
    TVAlignment VAlign;
    bool WordWrap;
    Integer Border;   // what the window leaves of the cell at its right and bottom
  };
  // The border follows the line width only up to 2: line widths 1, 2 and 3 leave 1, 2 and 2
  // pixels.
  const std::vector<Case> cases = {
      {"line width 1, top", 1, vtaTop, false, 1},
      {"line width 2, centre", 2, vtaCenter, false, 2},
      {"line width 3, bottom", 3, vtaBottom, false, 2},
      {"word wrap ignores the alignment", 1, vtaBottom, true, 1},
  };
  G->SetDefaultEditor(edNormal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetGridLineWidth(c.LineWidth);
    G->SetVAlignment(c.VAlign);
    G->SetWordWrap(c.WordWrap);
    G->SetDefaultRowHeight(40);
    OpenEditor(2, 3);
    auto* editor = dynamic_cast<TNeoInplaceEdit*>(G->GetNormalEdit());
    ASSERT_NE(editor, nullptr);
    const TRect cell = G->CellRect(2, 3);
    EXPECT_EQ(editor->GetLeft(), cell.left);
    EXPECT_EQ(editor->GetTop(), cell.top);
    EXPECT_EQ(editor->GetWidth(), cell.right - cell.left - c.Border);
    EXPECT_EQ(editor->GetHeight(), cell.bottom - cell.top - c.Border);
    // TextHeight measures with the canvas's current font, so the editor's font has to be assigned
    // first; otherwise the expected top would belong to another font.
    G->GetCanvas()->GetFont()->Assign(editor->GetFont());
    const Integer textHeight = G->GetCanvas()->TextHeight(u"gh"), cellHeight = cell.bottom - cell.top;
    // With a cell 40 high and text 16 high, centred text starts at (40 - 18) / 2 = 11 and
    // bottom-aligned text at 40 - 16 - 4 = 20. Top alignment and word wrap keep 1. The formatting
    // rectangle begins 2 pixels below this value.
    Integer top = 1;
    if (!c.WordWrap && c.VAlign == vtaCenter) top = (cellHeight - (textHeight + 2)) / 2;
    if (!c.WordWrap && c.VAlign == vtaBottom) top = cellHeight - textHeight - 4;
    RECT format{};
    SendMessage(editor->GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.left, 3);
    EXPECT_EQ(format.top, top + 2);
    EXPECT_EQ(format.right, editor->GetWidth() - 4);
    EXPECT_EQ(format.bottom, editor->GetHeight());
    G->HideInplaceEdit();
  }
}

// Right to left the editor of a merged block covers the block where the grid shows it: at the
// block's left-to-right place mirrored over the client, a pixel in from its left line.
TEST_F(NeoInplaceEdit, PlacementOfARightToLeftMergedCell) {
  G->MergeCells(2, 3, 2, 1);
  // Has to be read before the direction changes, as the expected places below are computed from
  // it.
  const TRect ltr = G->CellRect(2, 3);
  G->SetBiDiMode(bdRightToLeft);
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  auto* editor = dynamic_cast<TNeoInplaceEdit*>(G->GetNormalEdit());
  ASSERT_NE(editor, nullptr);
  const Integer width = G->GetClientWidth();
  // Mirroring swaps the sides. In a client 400 wide a block from 130 to 258 becomes 142 to 270.
  // The editor then starts at 143 and is 126 wide, which leaves one pixel free on either side.
  EXPECT_EQ(G->CellRect(2, 3), (TRect{width - ltr.right, ltr.top, width - ltr.left, ltr.bottom}));
  EXPECT_EQ(editor->GetLeft(), width - ltr.right + 1);
  EXPECT_EQ(editor->GetTop(), ltr.top);
  EXPECT_EQ(editor->GetWidth(), ltr.right - ltr.left - 2);
}

// Calls is the grid's log of its hooks and CallsOf picks the entries of one name from it. The log
// is cleared before each step, so each expected list is what that one key or focus change caused,
// in full: a hook called twice would fail as well.
TEST_F(NeoInplaceEdit, EditChangeAndTheHooksFollowTheKeys) {
  std::vector<String> changes;
  G->OnEditChange = [&](TObject*, Integer ACol, Integer ARow, String& Value) {
    changes.push_back(IntToStr(ACol) + u"," + IntToStr(ARow) + u" " + Value);
  };
  TInplaceEdit* editor = OpenEmpty(edNormal);
  ASSERT_NE(editor, nullptr);
  changes.clear();
  G->Calls.clear();
  Type(u"=");
  EXPECT_EQ(changes, std::vector<String>{u"2,3 ="});
  EXPECT_EQ(G->CallsOf(u"Value"), std::vector<String>{u"Value = 1 at"});
  EXPECT_EQ(G->CallsOf(u"Exit"), std::vector<String>{u"Exit ="});
  G->Calls.clear();
  // The 37 in the expected entries is VK_LEFT. An Exit entry appears for this key and for the
  // typed "=" too, both with the text "="; the entry for the loss of the focus below comes without
  // it.
  Press(VK_LEFT);
  EXPECT_EQ(G->CallsOf(u"WMKeyDown"), std::vector<String>{u"WMKeyDown 37"});
  EXPECT_EQ(G->CallsOf(u"KeyDown"), std::vector<String>{u"KeyDown 37"});
  EXPECT_EQ(G->CallsOf(u"Exit"), std::vector<String>{u"Exit ="});
  G->Calls.clear();
  Button->SetFocus();
  Pump();
  EXPECT_EQ(G->CallsOf(u"Exit"), std::vector<String>{u"Exit"});
  EXPECT_EQ(G->CallsOf(u"Value"), std::vector<String>{u"Value = -1 none"});
}

TEST_F(NeoInplaceEdit, SizeWhileTypingAsksTheGridToSize) {
  G->GetSizeWhileTyping()->SetWidth(true);
  G->GetSizeWhileTyping()->SetHeight(true);
  G->SetWordWrap(true);
  Integer endRowSize = 0;
  G->OnEndRowSize = [&](TObject*, Integer) { ++endRowSize; };
  TInplaceEdit* editor = OpenEmpty(edNormal);
  ASSERT_NE(editor, nullptr);
  // Sizes no sizing gives, so that each step shows.
  G->SetColWidths(2, Unsized);
  G->SetRowHeights(3, Unsized);
  Type(u"a");
  // Read first, because SizedBy sets both sizes back to Unsized and sizes again.
  const Integer width = G->GetColWidths(2), height = G->GetRowHeights(3);
  EXPECT_EQ(width, SizedBy([&] { G->AutoSizeColumnToContent(2, false); }, 2, true));
  EXPECT_EQ(height, SizedBy([&] { G->AutoSizeRow(3, 0); }, 3, false));
  // The count runs over the typing and the direct AutoSizeRow call together, and still one event
  // is expected in total.
  EXPECT_EQ(endRowSize, 1);
  // Ctrl+Enter in multi-line cells makes room for one more line.
  G->SetWordWrap(false);
  G->SetMultilineCells(true);
  // Back to 7, so that the height found after the key is the work of that key and not left from
  // the typing above.
  G->SetRowHeights(3, Unsized);
  Chord(VK_SHIFT, VK_RETURN);
  EXPECT_EQ(G->GetRowHeights(3), SizedBy([&] { G->SizeRowToLines(3, 2, 0); }, 3, false));
}

// The validator's answer comes from the local variable valid, so the same key is tried twice on
// the same text. Refused, the Tab leaves the editor open with "b3x"; accepted, the text is in the
// cell and the grid moves from column 2 to 3.
TEST_F(NeoInplaceEdit, TabWithAValidatorValidatesAndMovesOn) {
  bool valid = false;
  G->OnCellValidate = [&](TObject*, Integer, Integer, String&, bool& Valid) { Valid = valid; };
  SetGridOptions({goTabs});
  std::vector<Word> gridKeys;
  G->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { gridKeys.push_back(Key); };
  G->SetDefaultEditor(edNormal);
  G->SetFocus();
  Pump();
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  editor->SetSelStart(2);
  Type(u"x");
  gridKeys.clear();
  Press(VK_TAB);
  // Refused: the editor stays with its text, and the grid's OnKeyDown hears the Tab.
  EXPECT_TRUE(DefaultEditorVisible());
  EXPECT_EQ(editor->GetText(), u"b3x");
  EXPECT_EQ(gridKeys, std::vector<Word>{VK_TAB});
  valid = true;
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 3), u"b3x");
  EXPECT_EQ(G->GetCol(), 3);
}

TEST_F(NeoInplaceEdit, CursorWalkLeavesTheCellAtTheEdgeOfTheText) {
  G->GetNavigation()->SetCursorWalkEditor(true);
  G->GetNavigation()->SetCursorWalkAlwaysEdit(false);
  // Chosen to differ from the expected move: following this direction would lead down to row 4,
  // while Right at the end of the text must lead to column 3 in the same row.
  G->GetNavigation()->SetAdvanceDirection(adTopBottom);
  G->SetDefaultEditor(edNormal);
  G->SetFocus();
  Pump();
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  editor->SetSelStart(1);
  Press(VK_RIGHT);   // to the end of "b3": still in the cell
  EXPECT_TRUE(DefaultEditorVisible());
  EXPECT_EQ(G->GetCol(), 2);
  Press(VK_RIGHT);   // past the end: the next column, whatever the advance direction
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 3);
  // The walk to the right must leave the user's setting as it was.
  EXPECT_EQ(G->GetNavigation()->GetAdvanceDirection(), adTopBottom);
}

// Row 4 is the last of the five rows, 0 to 4. Down adds a sixth and moves the grid onto it, so the
// row count is 6 and the current row 5.
TEST_F(NeoInplaceEdit, DownInTheLastRowAppendsARow) {
  G->GetNavigation()->SetAppendOnArrowDown(true);
  G->SetDefaultEditor(edNormal);
  G->SetFocus();
  Pump();
  OpenEditor(2, 4);
  ASSERT_NE(G->GetNormalEdit(), nullptr);
  Press(VK_DOWN);
  EXPECT_EQ(G->GetRowCount(), 6);
  EXPECT_EQ(G->GetRow(), 5);
}

// Multi-line cells edit their lines: Up and Down move between them and leave the cell only from
// the first or the last line; the cell's text keeps its line breaks.
TEST_F(NeoInplaceEdit, UpAndDownLeaveAMultiLineCellOnlyFromItsFirstAndLastLine) {
  struct Case {
    const char* Name;
    UINT Key;
    Integer Presses;
    Integer Row;      // the grid's row after the keys
    bool Open;        // the editor still open on (2, 3)
  };
  // The caret starts at the end of "drei", the third line. Two Ups reach the first line and the
  // editor stays open; a third goes to row 2 of the grid. One Down leaves at once for row 4,
  // because there is no line below.
  const std::vector<Case> cases = {
      {"Up within the lines", VK_UP, 2, 3, true},
      {"Up past the first line", VK_UP, 3, 2, false},
      {"Down on the last line", VK_DOWN, 1, 4, false},
  };
  const String text = u"eins\r\nzwei\r\ndrei";
  G->SetMultilineCells(true);
  G->SetDefaultRowHeight(60);
  G->GetNavigation()->SetEditSelectAll(false);
  G->SetDefaultEditor(edNormal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetCells(2, 3, text);
    G->SetFocus();
    Pump();
    OpenEditor(2, 3);
    TInplaceEdit* editor = G->GetNormalEdit();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetText(), text);
    EXPECT_NE(GetWindowLong(editor->GetHandle(), GWL_STYLE) & ES_MULTILINE, 0);
    EXPECT_EQ(SendMessage(editor->GetHandle(), EM_GETLINECOUNT, 0, 0), 3);
    // Each line break counts as two characters: 4 + 2 + 4 + 2 + 4 = 16.
    EXPECT_EQ(editor->GetSelStart(), 16);   // the caret at the end, on the last line
    for (Integer i = 0; i < c.Presses; ++i) Press(c.Key);
    EXPECT_EQ(G->GetRow(), c.Row);
    EXPECT_EQ(DefaultEditorVisible(), c.Open);
    if (c.Open) {
      EXPECT_EQ(SendMessage(editor->GetHandle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    }
    EXPECT_EQ(G->GetCells(2, 3), text);
    G->HideInplaceEdit();
  }
}

// Ctrl+Enter types a line break in multi-line cells when the grid allows it, and otherwise goes to
// the grid's OnKeyDown; with LineFeedOnEnter Ctrl+Enter types one too.
TEST_F(NeoInplaceEdit, CtrlEnterInMultiLineCells) {
  struct Case {
    const char* Name;
    bool WordWrap, MultilineCells, AllowCtrlEnter, LineFeedOnEnter;
    String Text;
    Integer GridKeys;
  };
  // The caret stands between "b" and "3", so a typed break gives "b\r\n3". Word wrap alone is
  // enough for it, without multi-line cells. In the last row the key reaches OnKeyDown once
  // instead and the text stays on one line.
  const std::vector<Case> cases = {
      {"multi-line cells", false, true, true, false, u"b\r\n3", 0},
      {"word wrap", true, false, true, false, u"b\r\n3", 0},
      {"line feed on Enter", false, true, true, true, u"b\r\n3", 0},
      {"not allowed", false, true, false, false, u"b3", 1},
  };
  Integer gridKeys = 0;
  G->OnKeyDown = [&](TObject*, Word& Key, TShiftState Shift) {
    // Counts Enter with Ctrl down and nothing else, so the press of the Ctrl key does not disturb
    // the expected 0 or 1.
    if (Key == VK_RETURN && Shift.Contains(ssCtrl)) ++gridKeys;
  };
  G->SetDefaultEditor(edNormal);
  G->SetDefaultRowHeight(40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetWordWrap(c.WordWrap);
    G->SetMultilineCells(c.MultilineCells);
    G->GetNavigation()->SetAllowCtrlEnter(c.AllowCtrlEnter);
    G->GetNavigation()->SetLineFeedOnEnter(c.LineFeedOnEnter);
    G->SetCells(2, 3, u"b3");
    G->SetFocus();
    Pump();
    OpenEditor(2, 3);
    TInplaceEdit* editor = G->GetNormalEdit();
    ASSERT_NE(editor, nullptr);
    editor->SetSelStart(1);
    editor->SetSelLength(0);
    gridKeys = 0;
    Chord(VK_CONTROL, VK_RETURN);
    EXPECT_TRUE(DefaultEditorVisible());
    EXPECT_EQ(editor->GetText(), c.Text);
    EXPECT_EQ(gridKeys, c.GridKeys);
    EXPECT_EQ(SendMessage(editor->GetHandle(), EM_GETLINECOUNT, 0, 0), c.GridKeys ? 1 : 2);
    G->HideInplaceEdit();
    EXPECT_EQ(G->GetCells(2, 3), c.Text);
  }
}

// With SizeWhileTyping.Height a line typed by Ctrl+Enter in multi-line cells sizes the row: to its
// line count when the cell then has the most lines of its row, otherwise to the row's content.
TEST_F(NeoInplaceEdit, CtrlEnterSizesTheRowForTheNewLine) {
  struct Case {
    const char* Name;
    String Neighbour;   // the text of (3, 3)
    std::function<void()> Sizing;
  };
  // After the key the edited cell has two lines. Next to the one line of "c3" that is the most in
  // the row, so the row is sized to 2 lines. Next to a neighbour with three lines the row must be
  // sized by its content, or the neighbour would lose its third line.
  const std::vector<Case> cases = {
      {"the edited cell grows the row", u"c3", [&] { G->SizeRowToLines(3, 2, 0); }},
      {"a neighbour has more lines", u"1\r\n2\r\n3", [&] { G->AutoSizeRow(3, 0); }},
  };
  G->SetWordWrap(false);
  G->SetMultilineCells(true);
  G->GetSizeWhileTyping()->SetHeight(true);
  // With select-all the line break would replace "b3"; without it the caret is at the end and the
  // text becomes "b3\r\n".
  G->GetNavigation()->SetEditSelectAll(false);
  G->SetDefaultEditor(edNormal);
  Integer endRowSize = 0;
  G->OnEndRowSize = [&](TObject*, Integer) { ++endRowSize; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetCells(2, 3, u"b3");
    G->SetCells(3, 3, c.Neighbour);
    G->SetFocus();
    Pump();
    OpenEditor(2, 3);
    TInplaceEdit* editor = G->GetNormalEdit();
    ASSERT_NE(editor, nullptr);
    endRowSize = 0;
    G->SetRowHeights(3, Unsized);
    Chord(VK_CONTROL, VK_RETURN);
    // Kept before SizedBy runs the sizing of the case, which overwrites the row's height.
    const Integer height = G->GetRowHeights(3);
    EXPECT_EQ(height, SizedBy(c.Sizing, 3, false));
    EXPECT_EQ(endRowSize, 1);
    EXPECT_EQ(editor->GetText(), u"b3\r\n");
    G->HideInplaceEdit();
  }
}

// An open editor of a multi-line cell draws each line on a row of its own inside the formatting
// rectangle; the picture stays under the build folder.
TEST_F(NeoInplaceEdit, AnOpenMultiLineEditorShowsItsLines) {
  G->SetMultilineCells(true);
  G->SetDefaultRowHeight(60);
  G->GetNavigation()->SetEditSelectAll(false);
  G->SetDefaultEditor(edNormal);
  G->SetCells(2, 1, u"eins\r\nzwei\r\ndrei");
  G->SetFocus();
  Pump();
  OpenEditor(2, 1);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->Focused());
  const TRect cell = G->CellRect(2, 1);
  EXPECT_EQ(editor->GetLeft(), cell.left);
  EXPECT_EQ(editor->GetTop(), cell.top);
  ASSERT_TRUE(Headless::SaveWindowPng(Form->GetHandle(), OutputPath("NeoInplaceEditMultiLine.png")));
  RECT format{};
  SendMessage(editor->GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // A control's colour can be a system colour constant; it has to be turned into plain RGB before
  // it can be compared with a pixel.
  const COLORREF back = ColorToRGB(editor->GetColor());
  // Ink per line, within the band of its row; none above the first row.
  auto inkBetween = [&](Integer Top, Integer Bottom) {
    int ink = 0;
    for (Integer y = Top; y < Bottom; ++y)
      for (Integer x = format.left; x < format.right; ++x) ink += Headless::ClientPixel(editor->GetHandle(), x, y) != back;
    return ink;
  };
  std::vector<Integer> tops;
  // Where the lines start in the text: "eins" at 0, "zwei" at 4 + 2 = 6 and "drei" at 12.
  for (WPARAM start : {0u, 6u, 12u}) tops.push_back(static_cast<SHORT>(HIWORD(SendMessage(editor->GetHandle(), EM_POSFROMCHAR, start, 0))));
  const Integer lineHeight = tops[1] - tops[0];
  // A height of 0 would make each band below empty and its ink count meaningless, so the test
  // stops here.
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(tops[2] - tops[1], lineHeight);
  EXPECT_EQ(tops[0], format.top);
  for (Integer top : tops) EXPECT_GT(inkBetween(top, top + lineHeight), 0) << top;
  EXPECT_EQ(inkBetween(0, format.top), 0);
}

// Pastes a limited editor cannot take whole: too long, a NUL (the text ends there) or a lone
// surrogate. Refused ones beep and leave the editor and the cell as they were.
TEST_F(NeoInplaceEdit, BadPastesIntoALimitedEditor) {
  struct Case {
    const char* Name;
    String Pasted, Text;
    bool Refused;
  };
  // "b3" leaves room for 3 of the 5 characters. The text is cut at a NUL before its length is
  // checked, so "abc" fits whatever follows it, while "abcd" is one too long and nothing of it is
  // taken. The limit counts UTF-16 units: "a" and a surrogate pair make 3 and just fit.
  const std::vector<Case> cases = {
      {"1 MB", String(1 << 20, u'x'), u"b3", true},
      {"a NUL before 1 MB", String(u"abc\0", 4) + String(1 << 20, u'y'), u"b3abc", false},
      {"a NUL then too long", String(u"abcd\0e", 6), u"b3", true},
      {"a lone low surrogate", String(u"a") + Char(0xDC00), u"b3", true},
      {"a high surrogate at the end", String(u"a") + Char(0xD83D), u"b3", true},
      {"a whole pair fits", String(u"a") + Char(0xD83D) + Char(0xDE00), String(u"b3a") + Char(0xD83D) + Char(0xDE00), false},
  };
  G->SetMaxEditLength(5);
  G->SetDefaultEditor(edNormal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // An accepted paste changes the cell, so each row puts "b3" back before it opens the editor.
    G->SetCells(2, 3, u"b3");
    OpenEditor(2, 3);
    TInplaceEdit* editor = G->GetNormalEdit();
    ASSERT_NE(editor, nullptr);
    editor->SetSelStart(2);
    editor->SetSelLength(0);
    PutClipboardText(c.Pasted);
    Headless::ClearBeeps();
    SendMessage(editor->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(editor->GetText(), c.Text);
    EXPECT_EQ(G->GetCells(2, 3), c.Text);
    EXPECT_EQ(Headless::Beeps().size(), c.Refused ? 1u : 0u);
    G->HideInplaceEdit();
  }
}

}  // namespace inplaceedit
