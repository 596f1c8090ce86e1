// The grid's default inplace editor: characters typed into each text kind (what stays, what is
// dropped, what beeps) in a US and a German locale, pasted text per kind, Esc, Ctrl+Enter and the
// clipboard events.
#include <cstring>
#include <string>
#include <vector>

#include "lib/grid/editing/NeoInplaceEdit.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "platform/rtl/SysUtils.h"

namespace inplaceedit {

void PutClipboardText(const String& Text) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(Char));
  std::memcpy(GlobalLock(mem), Text.c_str(), (Text.size() + 1) * sizeof(Char));
  GlobalUnlock(mem);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
}

// Sets the locale's decimal and thousand separators for the life of the guard.
class TSeparators {
public:
  TSeparators(Char Decimal, Char Thousand)
      : FDecimal(FormatSettings.DecimalSeparator), FThousand(FormatSettings.ThousandSeparator) {
    FormatSettings.DecimalSeparator = Decimal;
    FormatSettings.ThousandSeparator = Thousand;
  }
  ~TSeparators() {
    FormatSettings.DecimalSeparator = FDecimal;
    FormatSettings.ThousandSeparator = FThousand;
  }
  TSeparators(const TSeparators&) = delete;
  TSeparators& operator=(const TSeparators&) = delete;

private:
  Char FDecimal, FThousand;
};

class NeoInplaceEdit : public TGridEditTest {
protected:
  // The default editor of kind Kind opened on (2, 3) and emptied.
  TInplaceEdit* OpenEmpty(TEditorType Kind) {
    G->SetDefaultEditor(Kind);
    OpenEditor(2, 3);
    TInplaceEdit* editor = G->GetNormalEdit();
    if (!editor) return nullptr;
    editor->SetText(String());
    editor->SetSelStart(0);
    Headless::ClearBeeps();
    return editor;
  }
};

TEST_F(NeoInplaceEdit, TheDefaultEditorIsTheGridsOwn) {
  OpenEditor(2, 3);
  EXPECT_NE(dynamic_cast<TNeoInplaceEdit*>(G->GetNormalEdit()), nullptr);
}

TEST_F(NeoInplaceEdit, TypedCharactersPerKind) {
  struct Case {
    bool German;
    TEditorType Kind;
    String Typed, Text;
    std::size_t Beeps;
  };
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
  G->SetValidChars(u"0123456789");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Kind << (c.German ? " de " : " us ") << std::string(c.Typed.begin(), c.Typed.end()));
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

TEST_F(NeoInplaceEdit, PastedTextPerKind) {
  struct Case {
    const char* Name;
    TEditorType Kind;
    String Pasted, Text;
    bool Refused;
  };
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
    Headless::ClearBeeps();
    SendMessage(editor->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(editor->GetText(), c.Text);
    EXPECT_EQ(G->GetCells(2, 3), c.Text);
    EXPECT_EQ(Headless::Beeps().size(), c.Refused ? 1u : 0u);
    G->HideInplaceEdit();
  }
}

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

TEST_F(NeoInplaceEdit, EscBringsBackTheTextTheEditBeganWith) {
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  editor->SetSelStart(2);
  Type(u"xyz");
  ASSERT_EQ(editor->GetText(), u"b3xyz");
  Press(VK_ESCAPE);
  EXPECT_FALSE(DefaultEditorVisible());
  EXPECT_EQ(G->GetCells(2, 3), u"b3");
}

TEST_F(NeoInplaceEdit, CtrlEnterInASingleLineGridGoesToOnKeyDown) {
  std::vector<std::pair<Word, bool>> keys;
  G->OnKeyDown = [&](TObject*, Word& Key, TShiftState Shift) { keys.emplace_back(Key, Shift.Contains(ssCtrl)); };
  G->SetWordWrap(false);
  G->SetMultilineCells(false);
  G->SetDefaultEditor(edNormal);
  OpenEditor(2, 3);
  TInplaceEdit* editor = G->GetNormalEdit();
  ASSERT_NE(editor, nullptr);
  keys.clear();
  Chord(VK_CONTROL, VK_RETURN);
  EXPECT_EQ(keys, (std::vector<std::pair<Word, bool>>{{VK_RETURN, true}}));
  EXPECT_EQ(editor->GetText(), u"b3");
  EXPECT_TRUE(DefaultEditorVisible());
}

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

}  // namespace inplaceedit
