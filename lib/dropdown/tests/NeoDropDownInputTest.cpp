// The dropdown edit's input through its window: typed characters by edit type, the prefix and
// suffix fences, the sign, the decimals and thousand separators, change notifications and the
// modified flag, under two sets of separators and once with a German C locale; keys, the
// clipboard with its events, the numbers and hostile input.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/dropdown/NeoDropDown.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

// Opens the protected members a test drives.
class TInputDropDown : public TNeoDropDown {
public:
  using TNeoDropDown::TNeoDropDown;
  using TNeoCustomDropDown::SetEditType;
};

// Separators swapped for a second locale: rows are written with DS ',' and TS '.'.
String Localized(const String& S, bool Swap) {
  if (!Swap) return S;
  String out = S;
  // Both separators are exchanged in one pass, so a comma that has just become a point is not
  // turned back: "1.234,50" becomes "1,234.50". Any other comma or point in the text is swapped
  // too.
  for (Char& c : out) c = c == u',' ? u'.' : c == u'.' ? u',' : c;
  return out;
}

// Cuts each UTF-16 unit down to one byte so that failures print as ordinary strings. The result is
// for comparing, not for display: é becomes the single byte 0xE9, and two units that differ just
// in their upper byte would compare equal.
std::string Narrow(const String& S) { return std::string(S.begin(), S.end()); }

void PutClipboardText(HWND Owner, const String& Text) {
  // The extra unit carries the terminating null, by which readers of CF_UNICODETEXT find the end
  // of the text. The block has to be movable, as the clipboard requires.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(Char));
  std::memcpy(GlobalLock(mem), Text.c_str(), (Text.size() + 1) * sizeof(Char));
  GlobalUnlock(mem);
  // A failed assertion returns from this helper alone; the test that called it goes on.
  ASSERT_TRUE(OpenClipboard(Owner));
  EmptyClipboard();
  // From here on the system owns the memory block, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
}

String ClipboardString(HWND Owner) {
  String text;
  // A clipboard that can't be opened and one without Unicode text both give an empty string, so a
  // caller can't tell them apart.
  if (!OpenClipboard(Owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const Char*>(GlobalLock(data))) text = p;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// Common ground of the tests below: a shown form with the edit under test focused and a second
// edit to move the focus to. The helpers send messages straight to the edit's window, so their
// effects are there when the call returns.
class DropDownInputBase : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // FormatSettings is global and tests change its separators, so it is saved here and put back
    // in TearDown. A second SetUp within a test saves again, and therefore has to run before the
    // separators are touched.
    FSaved = FormatSettings;
    Form = NewForm(300, 120);
    Edit = Add<TInputDropDown>(Form, 10, 10, 150, 21);
    Other = Add<TEdit>(Form, 10, 50, 100, 21);
    // Counts notifications from creation on, those caused by preparing the edit included; a test
    // that checks the count zeroes it after its preparation.
    Edit->OnChange = [this](TObject*) { ++Changes; };
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  void TearDown() override {
    FormatSettings = FSaved;
    UiTest::TearDown();
  }
  // The method hides the character type of the same name inside the class, hence the ::Char
  // spelling. The default key data means a repeat count of 1 and scan code 0, which is no keypad
  // key.
  void Char(::Char C, LPARAM KeyData = 0x00000001) { SendMessage(Edit->GetHandle(), WM_CHAR, C, KeyData); }
  void Chars(const String& S) {
    for (::Char c : S) Char(c);
  }
  // Sends the key-down message alone; no WM_CHAR follows from it. Keys that act through their
  // character, such as Backspace, therefore have to be sent with Char.
  void Key(WPARAM Vk) { SendMessage(Edit->GetHandle(), WM_KEYDOWN, Vk, 0x00000001); }
  void Paste(const String& S) {
    PutClipboardText(Form->GetHandle(), S);
    SendMessage(Edit->GetHandle(), WM_PASTE, 0, 0);
  }
  // Positions count in the raw text, prefix included: with prefix "$" and value "hello", Select(1,
  // 3) covers "hel".
  void Select(Integer Start, Integer Length) {
    Edit->SetSelStart(Start);
    Edit->SetSelLength(Length);
  }

  TForm* Form = nullptr;
  TInputDropDown* Edit = nullptr;
  TEdit* Other = nullptr;
  Integer Changes = 0;

private:
  TFormatSettings FSaved;
};

// ---------------------------------------------------------------------------------------------
// The typing table

enum TStepKind { skChars, skKeypadChars, skKey, skPaste, skLeave };

// One input and the full state expected after it. Text is compared with the edit's value, Raw with
// what its window holds, prefix and suffix included: "12" and "$12".
struct TStep {
  TStepKind Kind;
  String Input;   // characters, or the clipboard text
  WPARAM Vk;
  // After the step (DS ',' TS '.' notation):
  String Text, Raw;
  // A negative SelStart means that the selection isn't checked after this step.
  Integer SelStart, SelLength;
  // Checked apart from the change count because the two can differ: in the range row a refused ';'
  // in an empty edit sets the flag while the count stays 0.
  bool Modified;
  // The count runs on over the steps: a refused input repeats the number of the step before it.
  Integer Changes;   // since the row's start
};

// The settings of one edit, its starting text and selection, and the steps that run on it one
// after the other, each starting from the state the previous one left.
struct TRow {
  const char* Name;
  TDropDownEditType Type;
  SmallInt Precision;
  bool Signed;
  String Prefix, Suffix;
  SmallInt LengthLimit;
  bool Excel, EditorEnabled;
  // The setter formats it before the first step: "1,5" with precision 2 starts as "1,50", which is
  // why that row places the caret at 4.
  String Initial;   // through the Text setter
  Integer SelStart, SelLength;
  std::vector<TStep> Steps;
};

TStep Type(const String& In, const String& Text, const String& Raw, Integer S, Integer L, bool M, Integer C) {
  return {skChars, In, 0, Text, Raw, S, L, M, C};
}
// Uses Text for the raw text as well, so it fits rows without prefix and suffix. PasteStep and
// Leave do the same.
TStep Keypad(const String& In, const String& Text, Integer S, bool M, Integer C) {
  return {skKeypadChars, In, 0, Text, Text, S, 0, M, C};
}
TStep Press(WPARAM Vk, const String& Text, const String& Raw, Integer S, Integer L, bool M, Integer C) {
  return {skKey, String(), Vk, Text, Raw, S, L, M, C};
}
TStep PasteStep(const String& Clip, const String& Text, Integer S, Integer L, bool M, Integer C) {
  return {skPaste, Clip, 0, Text, Text, S, L, M, C};
}
// The -1 pair switches off the selection check, since the focus is in the other edit by then.
TStep Leave(const String& Text, bool M, Integer C) { return {skLeave, String(), 0, Text, Text, -1, -1, M, C}; }

// One character with code 8, the form in which Backspace arrives in WM_CHAR. As a string it can be
// joined with others: BS + u"9" deletes, then types 9.
const String BS(1, 8);

// How to read a row: in "DS only three places from a thousand separator", Backspace clears the
// selected "0,00" and four characters follow, five changes. The comma is then refused, as two
// digits stand behind the point, and the count stays 5. After "4" three digits stand there, the
// comma is taken, and the count is 7 with "1.234,".
std::vector<TRow> TypingRows() {
  return {
      {"numeric unsigned: '-' refused, 12 pasted into 34, -5 refused", etNumeric, 0, false, u"", u"", 0, false, true,
       u"34", 1, 0,
       {Type(u"-", u"34", u"34", 1, 0, false, 0), PasteStep(u"12", u"3124", 3, 0, true, 1),
        PasteStep(u"-5", u"3124", 3, 0, true, 1), Type(u"x", u"3124", u"3124", 3, 0, true, 1)}},
      {"numeric signed: '-' toggles the sign", etNumeric, 0, true, u"", u"", 0, false, true, u"12", 2, 0,
       {Type(u"-", u"-12", u"-12", 3, 0, true, 1), Type(u"-", u"12", u"12", 2, 0, true, 2)}},
      {"numeric signed: '-' over the whole text", etNumeric, 0, true, u"", u"", 0, false, true, u"12", 0, 2,
       {Type(u"-", u"-", u"-", 1, 0, true, 1), Type(u"7", u"-7", u"-7", 2, 0, true, 2)}},
      {"float precision 2: the digit after full decimals is dropped, one among them overwrites", etFloat, 2, false,
       u"", u"", 0, false, true, u"1,5", 4, 0,
       {Type(u"7", u"1,50", u"1,50", 4, 0, false, 0), Type(u",", u"1,50", u"1,50", 2, 0, false, 0),
        Type(u"7", u"1,70", u"1,70", 3, 0, true, 1)}},
      {"float: DS into an empty text gives 0 and DS", etFloat, 2, false, u"", u"", 0, false, true, u"0", 0, 4,
       {Type(BS, u"", u"", 0, 0, true, 1), Type(u",", u"0,", u"0,", 2, 0, true, 2),
        Type(u"5", u"0,5", u"0,5", 3, 0, true, 3), Leave(u"0,50", true, 4)}},
      {"float: DS only three places from a thousand separator", etFloat, 2, false, u"", u"", 0, false, true, u"0", 0,
       4,
       {Type(BS + u"1.23", u"1.23", u"1.23", 4, 0, true, 5), Type(u",", u"1.23", u"1.23", 4, 0, true, 5),
        Type(u"4,", u"1.234,", u"1.234,", 6, 0, true, 7), Type(u".", u"1.234,", u"1.234,", 6, 0, true, 7)}},
      {"float signed with a prefix keeps the prefix when the sign toggles", etFloat, 2, true, u"$", u"", 0, false,
       true, u"5", 5, 0,
       {Type(u"-", u"-5,00", u"$-5,00", 6, 0, true, 1), Type(u"-", u"5,00", u"$5,00", 5, 0, true, 2)}},
      {"money: 1234 shows 1.234, leaving adds the decimals", etMoney, 2, false, u"", u"", 0, false, true, u"0", 0, 4,
       {Type(BS, u"", u"", 0, 0, true, 1), Type(u"123", u"123", u"123", 3, 0, true, 4),
        Type(u"4", u"1.234", u"1.234", 5, 0, true, 5), Type(u"5", u"12.345", u"12.345", 6, 0, true, 6),
        Type(u",", u"12.345,", u"12.345,", 7, 0, true, 7), Type(u"6", u"12.345,6", u"12.345,6", 8, 0, true, 8),
        Leave(u"12.345,60", true, 9)}},
      {"money: a second DS moves behind the separator", etMoney, 2, false, u"", u"", 0, false, true, u"1234", 1, 0,
       {Type(u",", u"1.234,00", u"1.234,00", 6, 0, false, 0), Type(u"x", u"1.234,00", u"1.234,00", 6, 0, false, 0)}},
      {"range: a separator never follows another", etRange, 0, false, u"", u"", 0, false, true, u"", 0, 0,
       {Type(u";", u"", u"", 0, 0, true, 0), Type(u"1-", u"1-", u"1-", 2, 0, true, 2),
        Type(u";", u"1-", u"1-", 2, 0, true, 2), Type(u"5;7", u"1-5;7", u"1-5;7", 5, 0, true, 5)}},
      {"hex: letters upper-cased by the setter, 'g' dropped", etHex, 0, false, u"", u"", 0, false, true, u"ff", 2, 0,
       {Type(u"g", u"FF", u"FF", 2, 0, false, 0), Type(u"a", u"FFa", u"FFa", 3, 0, true, 1)}},
      {"pick-only: every character is ignored", etString, 0, false, u"", u"", 0, false, false, u"ab", 2, 0,
       {Type(u"xy" + BS, u"ab", u"ab", 2, 0, false, 0)}},
      {"prefix: Left and Backspace stop right after $", etNumeric, 0, false, u"$", u"", 0, false, true, u"12", 1, 0,
       {Press(VK_LEFT, u"12", u"$12", 1, 0, false, 0), Type(BS, u"12", u"$12", 1, 0, false, 0),
        Press(VK_HOME, u"12", u"$12", 1, 0, false, 0), Type(u"9", u"912", u"$912", 2, 0, true, 1)}},
      {"suffix: Right, End and Delete stop before the suffix", etNumeric, 0, false, u"", u" kg", 0, false, true, u"12",
       1, 0,
       {Press(VK_END, u"12", u"12 kg", 2, 0, false, 0), Press(VK_RIGHT, u"12", u"12 kg", 2, 0, false, 0),
        Press(VK_DELETE, u"12", u"12 kg", 2, 0, false, 0), Type(BS, u"1", u"1 kg", 1, 0, true, 1)}},
      {"a refused character over the whole text swallows no later change", etNumeric, 0, false, u"", u"", 0, false,
       true, u"12", 0, 2,
       {Type(u"x", u"12", u"12", 0, 2, false, 0), Press(VK_END, u"12", u"12", 2, 0, false, 0),
        Type(u"3", u"123", u"123", 3, 0, true, 1)}},
      {"typing over the whole text notifies once", etString, 0, false, u"", u"", 0, false, true, u"abc", 0, 3,
       {Type(u"x", u"x", u"x", 1, 0, true, 1)}},
      {"length limit: the integer part takes no more digits", etFloat, 2, false, u"", u"", 3, false, true, u"123", 3,
       0, {Type(u"4", u"123,00", u"123,00", 3, 0, false, 0), Type(BS + u"9", u"129,00", u"129,00", 3, 0, true, 2)}},
      {"keypad decimal key types the locale's DS", etString, 0, false, u"", u"", 0, true, true, u"1", 1, 0,
       {Keypad(u".", u"1,", 2, true, 1), Type(u".", u"1,.", u"1,.", 3, 0, true, 2)}},
      {"case types", etUppercase, 0, false, u"", u"", 0, false, true, u"", 0, 0,
       {Type(u"aé", u"AÉ", u"AÉ", 2, 0, true, 2)}},
      {"mixed case", etMixedCase, 0, false, u"", u"", 0, false, true, u"", 0, 0,
       {Type(u"john smith", u"John Smith", u"John Smith", 10, 0, true, 10)}},
      {"alphanumeric", etAlphaNumeric, 0, false, u"", u"", 0, false, true, u"", 0, 0,
       {Type(u"a-1 é", u"a1", u"a1", 2, 0, true, 2)}},
  };
}

struct TLocaleCase {
  const char* Name;
  bool Swap;         // DS '.' TS ',' instead of DS ',' TS '.'
  bool GermanC;      // the C library's locale set to de_DE.UTF-8 meanwhile
};

// Runs the table once for each pair of separators. The base's set-up comes first because it saves
// the separators that are replaced here, and its TearDown puts them back.
class DropDownTyping : public DropDownInputBase, public ::testing::WithParamInterface<TLocaleCase> {
protected:
  void SetUp() override {
    DropDownInputBase::SetUp();
    FormatSettings.DecimalSeparator = GetParam().Swap ? u'.' : u',';
    FormatSettings.ThousandSeparator = GetParam().Swap ? u',' : u'.';
    // A fatal failure inside the call marks the set-up as failed, and the test framework then
    // skips the test body.
    if (GetParam().GermanC) UseGermanCLocale();
  }
  void TearDown() override {
    // The C locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, "C");
    DropDownInputBase::TearDown();
  }
  // Builds the German locale from the system's locale sources into the test output folder.
  static void UseGermanCLocale() {
    const std::string dir = OutputPath("locale");
    // The command's result is ignored and its messages are dropped; whether the locale is usable
    // is decided by setlocale below.
    const std::string build = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' 2>/dev/null";
    (void)std::system(build.c_str());
    // Must come before setlocale, which looks in this folder for the locale just built.
    setenv("LOCPATH", dir.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "no de_DE locale could be built";
    // Makes sure that the C library really writes a decimal comma; without that, the German case
    // would prove nothing beyond the plain one.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  // Applies a row's settings, then performs and checks its steps. The order matters: type, prefix,
  // suffix and precision have to stand before the text is set, since the setter formats by them,
  // and the selection comes last because it refers to the formatted text.
  void RunRow(const TRow& Row) {
    const bool swap = GetParam().Swap;
    Edit->SetEditType(Row.Type);
    Edit->SetSigned(Row.Signed);
    Edit->SetPrefix(Row.Prefix);
    Edit->SetSuffix(Row.Suffix);
    Edit->SetLengthLimit(Row.LengthLimit);
    Edit->SetExcelStyleDecimalSeparator(Row.Excel);
    Edit->SetPrecision(Row.Precision);
    Edit->SetText(Localized(Row.Initial, swap));
    Edit->SetEditorEnabled(Row.EditorEnabled);
    Select(Row.SelStart, Row.SelLength);
    // Drops the notifications of the preparation, so that the steps count from zero.
    Changes = 0;
    // A text set by the program must not count as modified, or the flags expected in the steps
    // would mean nothing.
    ASSERT_FALSE(Edit->GetModified());
    for (std::size_t i = 0; i < Row.Steps.size(); ++i) {
      const TStep& s = Row.Steps[i];
      const String input = Localized(s.Input, swap);
      switch (s.Kind) {
        case skChars: Chars(input); break;
        case skKeypadChars:
          // Bits 16 to 23 of the key data hold the scan code, here 0x53, the keypad's decimal key.
          // That is the sole difference from a typed point: after "1" the keypad gives "1,", while
          // the plain "." that follows is entered as it is, "1,.".
          for (::Char c : input) Char(c, 0x00530001);
          break;
        case skKey: Key(s.Vk); break;
        case skPaste: Paste(input); break;
        case skLeave:
          // Taking the focus away is what makes the edit format its text, as in "0,5" to "0,50".
          Other->SetFocus();
          Pump();
          break;
      }
      // Names the row and the step, counted from 1, in each failure below it.
      SCOPED_TRACE(std::string(Row.Name) + ", step " + std::to_string(i + 1));
      EXPECT_EQ(Narrow(Edit->GetText()), Narrow(Localized(s.Text, swap)));
      EXPECT_EQ(Narrow(Edit->GetEditText()), Narrow(Localized(s.Raw, swap)));
      if (s.SelStart >= 0) {
        EXPECT_EQ(Edit->GetSelStart(), s.SelStart);
        EXPECT_EQ(Edit->GetSelLength(), s.SelLength);
      }
      EXPECT_EQ(Edit->GetModified(), s.Modified);
      EXPECT_EQ(Changes, s.Changes);
    }
  }
};

}  // namespace

TEST_P(DropDownTyping, EveryRowOfTheTable) {
  for (const TRow& row : TypingRows()) {
    // A fresh edit per row, so that no state leaks from one row to the next.
    delete Edit;
    // Settings such as type, prefix and limit start from their defaults again. The new edit needs
    // its own handler, and the focus too, since a leaving step expects to take it away.
    Edit = Add<TInputDropDown>(Form, 10, 10, 150, 21);
    Edit->OnChange = [this](TObject*) { ++Changes; };
    Edit->SetFocus();
    Pump();
    RunRow(row);
    // A fatal assertion in RunRow leaves just that function, so the loop has to stop itself.
    // Failed EXPECT checks let the remaining rows run.
    if (HasFatalFailure()) return;
  }
}

// The German locale is paired with the decimal point on purpose: there the C library's comma
// contradicts FormatSettings, so a conversion that follows the C locale shows up. With a decimal
// comma both would agree and hide it. The names become part of the test names, so they have to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Separators, DropDownTyping,
                         ::testing::Values(TLocaleCase{"CommaDecimal", false, false},
                                           TLocaleCase{"PointDecimal", true, false},
                                           TLocaleCase{"PointDecimalUnderGermanCLocale", true, true}),
                         [](const ::testing::TestParamInfo<TLocaleCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------------------------------------
// Clipboard

namespace {

// Starts from "$hello" with "hel" selected and "old" on the clipboard, so a clipboard that was
// left alone can be told from one that took the selection.
class DropDownClipboard : public DropDownInputBase {
protected:
  void SetUp() override {
    DropDownInputBase::SetUp();
    Edit->SetPrefix(u"$");
    Edit->SetText(u"hello");
    Select(1, 3);   // "hel"
    PutClipboardText(Form->GetHandle(), u"old");
    // Setting prefix and text may have notified; the count has to start after them.
    Changes = 0;
  }
  String Clipboard() { return ClipboardString(Form->GetHandle()); }
};

}  // namespace

// Each event sees the selected part of the value and can veto; a cut never reports a copy.
TEST_F(DropDownClipboard, CutCopyAndPasteWithTheirEventsAllowingAndVetoing) {
  struct TCase {
    UINT Message;
    bool Allow;
    const char16_t* Text;      // afterwards
    const char16_t* Clip;      // the clipboard afterwards
    const char16_t* Seen;      // what the event was given
    Integer SelStart, SelLength;
  };
  // Cut and copy hand their event the selected "hel". Paste hands over the whole value as it would
  // be afterwards: "old" in place of "hel" gives "oldlo". A veto leaves text, selection and
  // clipboard alone, and an allowed paste leaves the pasted part selected.
  const TCase cases[] = {
      {WM_CUT, true, u"lo", u"hel", u"hel", 1, 0},     {WM_CUT, false, u"hello", u"old", u"hel", 1, 3},
      {WM_COPY, true, u"hello", u"hel", u"hel", 1, 3}, {WM_COPY, false, u"hello", u"old", u"hel", 1, 3},
      {WM_PASTE, true, u"oldlo", u"old", u"oldlo", 1, 3}, {WM_PASTE, false, u"hello", u"old", u"oldlo", 1, 3},
  };
  for (const TCase& c : cases) {
    // Runs the set-up again so that each case has its own form, edit, selection and clipboard
    // text. Form and Edit point to the new objects from here on, so handlers are set after it.
    SetUp();
    String seen;
    Integer copies = 0;
    auto handler = [&](TObject*, const String& Value, bool& Allow) {
      seen = Value;
      Allow = c.Allow;
    };
    Edit->OnClipboardCut = Edit->OnClipboardPaste = nullptr;
    // Stays in place for the cut and paste cases, where it has to count nothing; it would reveal a
    // cut that is carried out by way of a copy.
    Edit->OnClipboardCopy = [&](TObject*, const String&, bool&) { ++copies; };
    if (c.Message == WM_CUT) Edit->OnClipboardCut = handler;
    // The copy case needs both the count and the recording handler, so it wraps the two in one.
    if (c.Message == WM_COPY) Edit->OnClipboardCopy = [&](TObject* S, const String& V, bool& A) { ++copies; handler(S, V, A); };
    if (c.Message == WM_PASTE) Edit->OnClipboardPaste = handler;
    SendMessage(Edit->GetHandle(), c.Message, 0, 0);
    SCOPED_TRACE(std::to_string(c.Message) + (c.Allow ? " allowed" : " vetoed"));
    EXPECT_EQ(Narrow(Edit->GetText()), Narrow(c.Text));
    EXPECT_EQ(Narrow(Clipboard()), Narrow(c.Clip));
    EXPECT_EQ(Narrow(seen), Narrow(c.Seen));
    EXPECT_EQ(Edit->GetSelStart(), c.SelStart);
    EXPECT_EQ(Edit->GetSelLength(), c.SelLength);
    EXPECT_EQ(copies, c.Message == WM_COPY ? 1 : 0) << "a cut reports no copy";
    // An allowed cut or paste is one change, although it both removes and inserts text or moves it
    // to the clipboard; a copy and a vetoed action are none.
    EXPECT_EQ(Changes, c.Allow && c.Message != WM_COPY ? 1 : 0);
  }
}

// A paste over MaxLength and one the edit type refuses leave text and selection as they were; a
// read-only edit and an empty clipboard take no paste.
TEST_F(DropDownClipboard, RefusedPastesLeaveTextAndSelection) {
  struct TCase {
    const char* Name;
    TDropDownEditType Type;
    Integer MaxLength;
    bool ReadOnly;
    const char16_t* Clip;   // nullptr: an empty clipboard
  };
  // In the first case one of the five characters of "hello" is selected, so pasting "ab" would
  // give six, over the limit of 5. A MaxLength of 0 sets no limit, which leaves the type, the
  // read-only state or the clipboard as the reason for refusal.
  const TCase cases[] = {
      {"over MaxLength", etString, 5, false, u"ab"},  {"no integer", etNumeric, 0, false, u"x"},
      {"no number", etFloat, 0, false, u"1x"},         {"range takes no paste", etRange, 0, false, u"1"},
      {"hex takes no paste", etHex, 0, false, u"A"},  {"not alphanumeric", etAlphaNumeric, 0, false, u"a b"},
      {"read-only", etString, 0, true, u"ab"},         {"empty clipboard", etString, 0, false, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    Edit->SetEditType(c.Type);
    Edit->SetMaxLength(c.MaxLength);
    // The starting text has to suit the type; otherwise the setter could change it and the
    // selection below would cover something else.
    Edit->SetText(c.Type == etString || c.Type == etAlphaNumeric ? u"hello" : u"12345");
    Edit->SetReadOnly(c.ReadOnly);
    Select(2, 1);
    // Read back from the edit instead of taken from the literal, because it includes the prefix
    // and any formatting by type.
    const String before = Edit->GetEditText();
    if (c.Clip) {
      PutClipboardText(Form->GetHandle(), c.Clip);
    } else {
      ASSERT_TRUE(OpenClipboard(Form->GetHandle()));
      EmptyClipboard();
      CloseClipboard();
    }
    Changes = 0;
    SendMessage(Edit->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Narrow(Edit->GetEditText()), Narrow(before));
    EXPECT_EQ(Edit->GetSelStart(), 2);
    EXPECT_EQ(Edit->GetSelLength(), 1);
    EXPECT_EQ(Changes, 0);
  }
}

// Pasted numbers are formatted; a money text longer than three characters ends selected.
TEST_F(DropDownClipboard, PastedNumbersFollowTheirType) {
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ThousandSeparator = u'.';
  // Without the prefix, raw positions and positions in the value are the same, so the selection
  // can be given from 0.
  Edit->SetPrefix(String());
  Edit->SetEditType(etMoney);
  Edit->SetPrecision(2);
  Edit->SetText(u"0");
  // The "0" just set stands as "0,00", so four characters cover it all and the paste replaces the
  // whole text.
  Select(0, 4);
  Paste(u"1234,5");
  EXPECT_EQ(Narrow(Edit->GetText()), "1.234,50");
  EXPECT_EQ(Edit->GetSelStart(), 0);
  // "1.234,50" has eight characters, all of them selected.
  EXPECT_EQ(Edit->GetSelLength(), 8);
  EXPECT_TRUE(Edit->GetModified());

  Edit->SetEditType(etMixedCase);
  Edit->SetText(String());
  Paste(u"anna smith");
  EXPECT_EQ(Narrow(Edit->GetText()), "Anna Smith");
  // Unlike the money text, this one ends with the caret behind its ten characters.
  EXPECT_EQ(Edit->GetSelStart(), 10);
  EXPECT_TRUE(Edit->GetModified());
}

// ---------------------------------------------------------------------------------------------
// Numbers

// What the grid's editors rely on: Text keeps the thousand separators, GetFloatValue strips them.
TEST_F(DropDownInputBase, MoneyTextKeepsSeparatorsAndReadsAsNumber) {
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ThousandSeparator = u'.';
  Edit->SetEditType(etMoney);
  Edit->SetPrecision(2);
  Edit->SetText(u"1234");
  EXPECT_EQ(Narrow(Edit->GetText()), "1.234,00");
  // The number is read although the text holds a point, which is the thousand separator here; a
  // plain conversion would stop at it or take it for a decimal sign.
  EXPECT_DOUBLE_EQ(Edit->GetFloatValue(), 1234);
}

TEST_F(DropDownInputBase, NumbersAreWrittenAndReadByEditType) {
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ThousandSeparator = u'.';
  struct TCase {
    const char* Name;
    TDropDownEditType Type;
    SmallInt Precision;
    const char16_t* Set;   // through the Text setter
    const char16_t* Text;
    Double Value;
  };
  // The value is read from the text as shown, not as set: "1.234,567" is rounded to "1234,57" and
  // reads 1234.57. Float drops the thousand separators while money adds them. Nine hex digits need
  // 36 bits and read as 0, yet their text stays.
  const TCase cases[] = {
      {"empty float, no decimals", etFloat, 0, u"", u"0", 0},
      {"empty float, two decimals", etFloat, 2, u"", u"0,00", 0},
      {"float with separators", etFloat, 2, u"1.234,567", u"1234,57", 1234.57},
      {"float reads Error as 0", etFloat, 0, u"Error", u"Error", 0},
      {"float reads a lone sign as 0", etFloat, 0, u"-", u"-", 0},
      {"float reads an unreadable text as 0", etFloat, 0, u"1,2,3", u"1,2,3", 0},
      {"money drops a trailing DS", etMoney, 0, u"1.234,", u"1.234,", 1234},
      {"money, two decimals", etMoney, 2, u"-1234567,891", u"-1.234.567,89", -1234567.89},
      {"numeric", etNumeric, 0, u"", u"0", 0},
      {"hex upper-cased", etHex, 0, u"-ff", u"-FF", -255},
      {"hex beyond 32 bits", etHex, 0, u"FFFFFFFFF", u"FFFFFFFFF", 0},
      {"string reads the leading number", etString, 0, u"12abc", u"12abc", 12},
      {"string keeps an empty text", etString, 2, u"", u"", 0},
      {"other types read 0", etUppercase, 0, u"12", u"12", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Type and precision come before the text so that the setter formats by them.
    Edit->SetEditType(c.Type);
    Edit->SetPrecision(c.Precision);
    Edit->SetText(c.Set);
    EXPECT_EQ(Narrow(Edit->GetText()), Narrow(c.Text));
    // Values such as 1234.57 have no exact binary form, hence the small tolerance.
    EXPECT_NEAR(Edit->GetFloatValue(), c.Value, 1e-9);
    EXPECT_FALSE(Edit->GetModified());
  }
}

TEST_F(DropDownInputBase, ValuesSetAsNumbersAndTypeChanges) {
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ThousandSeparator = u'.';
  Edit->SetEditType(etHex);
  // Setting a number marks the edit as modified, whereas setting Text does not.
  Edit->SetIntValue(255);
  EXPECT_EQ(Narrow(Edit->GetText()), "FF");
  EXPECT_TRUE(Edit->GetModified());
  // Truncation gives -31, in 32 bits FFFFFFE1; rounding would give -32 and FFFFFFE0.
  Edit->SetFloatValue(-31.9);
  EXPECT_EQ(Narrow(Edit->GetText()), "FFFFFFE1") << "IntToHex of Trunc, the edit's 32 bits";

  Edit->SetEditType(etMoney);
  EXPECT_EQ(Narrow(Edit->GetText()), "0") << "a hexadecimal text is no money value";
  Edit->SetIntValue(-1234567);
  EXPECT_EQ(Narrow(Edit->GetText()), "-1.234.567");
  // Changing the precision reformats the text already there, without a new value being set.
  Edit->SetPrecision(2);
  EXPECT_EQ(Narrow(Edit->GetText()), "-1.234.567,00");

  Edit->SetEditType(etFloat);
  // A negative precision asks for no fixed number of decimals, so 0.5 is written with just the
  // digit it needs.
  Edit->SetPrecision(-1);
  Edit->SetFloatValue(0.5);
  EXPECT_EQ(Narrow(Edit->GetText()), "0,5") << "%g";
  Edit->SetText(u"abc");
  Edit->SetEditType(etNumeric);
  EXPECT_EQ(Narrow(Edit->GetText()), "0");
  // The -1 expected next is still the one from the float part above; a numeric edit ignores the
  // new value.
  Edit->SetPrecision(3);
  EXPECT_EQ(Edit->GetPrecision(), -1) << "a numeric edit keeps its precision";

  Edit->SetEditType(etPassword);
  EXPECT_EQ(Edit->GetPasswordChar(), u'*');
  EXPECT_FALSE(Edit->GetCanUndo());
  Edit->SetEditType(etString);
  EXPECT_EQ(Edit->GetPasswordChar(), 0);
}

// Leaving the edit formats it, keeping the modified flag; an empty number becomes the minimum,
// or 0 (a new value), unless empty is allowed.
// A hexadecimal edit reads and writes one width, 32 bits in two's complement: the value a text
// shows survives being read and set again, and the text written the first time stays.
TEST_F(DropDownInputBase, HexValuesSurviveGetAndSet) {
  // Set is the text given, Value the number read from it, and Written the text after that number
  // has been set again.
  struct TCase {
    const char16_t* Set;
    Double Value;
    const char* Written;
  };
  // The sign and the top bit lead to the same number: "-1" and "FFFFFFFF" both read -1. "-FF" is
  // -255 and comes back as FFFFFF01, since 2^32 - 255 is FFFFFF01. "100000000" needs 33 bits, so
  // it reads 0 and is written as "0".
  const TCase cases[] = {
      {u"-1", -1, "FFFFFFFF"},          {u"FFFFFFFF", -1, "FFFFFFFF"},   {u"80000000", INT32_MIN, "80000000"},
      {u"-80000000", INT32_MIN, "80000000"}, {u"7FFFFFFF", INT32_MAX, "7FFFFFFF"}, {u"-7fffffff", -INT32_MAX, "80000001"},
      {u"-FF", -255, "FFFFFF01"},       {u"0", 0, "0"},                  {u"100000000", 0, "0"},
  };
  Edit->SetEditType(etHex);
  for (const TCase& c : cases) {
    SCOPED_TRACE(Narrow(c.Set));
    Edit->SetText(c.Set);
    // Compared exactly, because a double holds any 32-bit integer without loss.
    EXPECT_EQ(Edit->GetFloatValue(), c.Value);
    Edit->SetFloatValue(Edit->GetFloatValue());
    EXPECT_EQ(Narrow(Edit->GetText()), c.Written);
    EXPECT_EQ(Edit->GetFloatValue(), c.Value);
    // The second round starts from the written text instead of the original one, and has to change
    // nothing.
    Edit->SetFloatValue(Edit->GetFloatValue());
    EXPECT_EQ(Narrow(Edit->GetText()), c.Written);
  }
  // Values beyond 32 bits keep their low 32 bits, as the integer setter does.
  Edit->SetFloatValue(4294967296.0 + 255);
  EXPECT_EQ(Narrow(Edit->GetText()), "FF");
  Edit->SetIntValue(-2);
  EXPECT_EQ(Narrow(Edit->GetText()), "FFFFFFFE");
  EXPECT_EQ(Edit->GetFloatValue(), -2);
}

TEST_F(DropDownInputBase, LeavingFormatsTheNumber) {
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ThousandSeparator = u'.';
  struct TCase {
    TDropDownEditType Type;
    SmallInt Precision;
    bool AllowNull;
    const char16_t* Raw;
    const char16_t* After;
    bool Modified;
  };
  // With two decimals an empty float becomes "0,00" and stays unmodified, while without decimals
  // it becomes "0" and counts as modified. Where null is allowed, the empty text stays.
  const TCase cases[] = {
      {etFloat, 2, false, u"1,5", u"1,50", false}, {etFloat, 2, true, u"", u"", false},
      {etFloat, 2, false, u"", u"0,00", false},    {etFloat, 0, false, u"", u"0", true},
      {etNumeric, 0, false, u"", u"0", false},     {etNumeric, 0, true, u"", u"", false},
      {etMoney, 2, false, u"1234", u"1.234,00", false},
  };
  for (const TCase& c : cases) {
    Edit->SetEditType(c.Type);
    Edit->SetPrecision(c.Precision);
    Edit->SetAllowNumericNullValue(c.AllowNull);
    // The previous case ended with the focus in the other edit; leaving needs it here first.
    Edit->SetFocus();
    Pump();
    // Writes the raw text past the value setter, which would already have formatted it: "1,5" has
    // to be there unformatted when the edit is left.
    Edit->SetEditText(c.Raw);
    // Cleared after the text is written, so that a set flag can come from the leaving alone.
    Edit->SetModified(false);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(Narrow(Edit->GetText()), Narrow(c.After)) << Narrow(c.Raw);
    EXPECT_EQ(Edit->GetModified(), c.Modified) << Narrow(c.Raw);
  }
}

// ---------------------------------------------------------------------------------------------
// Keys through the application's key routing

TEST_F(DropDownInputBase, EscapeSelectsTheValueAndClearsModified) {
  Edit->SetPrefix(u"$");
  Edit->SetText(u"ab");
  // Raw position 3 is the end of "$ab", so the typed character is appended.
  Edit->SetSelStart(3);
  Type(u"c");
  ASSERT_TRUE(Edit->GetModified());
  Press(VK_ESCAPE);
  EXPECT_EQ(Narrow(Edit->GetText()), "abc") << "the text stays; the popup's cancel restores old text";
  // The selection starts behind the prefix: position 1, three characters, the value "abc".
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 3);
  EXPECT_FALSE(Edit->GetModified());
}

TEST_F(DropDownInputBase, EnterWithReturnIsTabMovesTheFocusOn) {
  for (bool pickOnly : {false, true}) {
    Edit->SetEditorEnabled(!pickOnly);
    Edit->SetReturnIsTab(true);
    // The first pass has moved the focus to the other edit, so it is brought back before Enter is
    // pressed again.
    Edit->SetFocus();
    Pump();
    Press(VK_RETURN);
    EXPECT_TRUE(Other->Focused()) << (pickOnly ? "pick-only" : "editable");
  }
}

TEST_F(DropDownInputBase, WithoutDefaultHandlingEnterAndEscapeGoToTheParent) {
  std::vector<Word> keys;
  // With the preview on, the form would see keys before the edit does; off, a key it records is
  // one that was handed on to it.
  Form->SetKeyPreview(false);
  Form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); };
  Edit->SetDefaultHandling(false);
  Edit->SetCanUndo(false);
  // Enter and Esc go in as characters, yet the form has to receive them as key-down messages, once
  // each and in this order.
  Char(13);
  Char(27);
  Pump();
  EXPECT_EQ(keys, (std::vector<Word>{VK_RETURN, VK_ESCAPE}));
}

// ---------------------------------------------------------------------------------------------
// Hostile input

TEST_F(DropDownInputBase, LongPastesControlCharactersAndLoneSurrogatesAreSafe) {
  String digits(10000, u'7');
  String junk;
  for (Integer i = 0; i < 10000; ++i) {
    const ::Char pick[] = {u'1', u',', u'.', u'-', 0xD800, 0xDFFF, u'\t', u'\r', u'\n', u'a', 0, 0xFFFF};
    // Walks through the twelve characters again and again: digits and separators mixed with halves
    // of surrogate pairs, control characters, a null and 0xFFFF.
    junk += pick[i % 12];
  }
  // Covers the edit types by their enumerator values, so it relies on these being contiguous and
  // on etValidChars being the last one; a type added behind it needs a new bound.
  for (Integer type = etString; type <= etValidChars; ++type) {
    for (Integer maxLength : {0, 40}) {
      SCOPED_TRACE(std::to_string(type) + " max " + std::to_string(maxLength));
      Edit->SetEditType(static_cast<TDropDownEditType>(type));
      // Set for each type, though it is the valid-characters type that depends on it; the list
      // admits some of the pasted characters and refuses others.
      Edit->SetValidChars(u"17,.-");
      Edit->SetPrecision(2);
      Edit->SetMaxLength(maxLength);
      Edit->SetText(String());
      for (const String* clip : {&digits, &junk}) {
        Paste(*clip);
        if (maxLength > 0) {
          // The limit applies to the whole raw text, separators and decimals added by formatting
          // included.
          EXPECT_LE(Edit->GetEditText().size(), 40u);
        }
        Select(1, 0);
        // Sends all 32 control characters, among them Backspace, Tab, Enter and Esc, with the
        // caret inside the pasted text. Most of this test checks simply that the edit survives.
        for (::Char c = 0; c < 0x20; ++c) Char(c);
        for (::Char c : {::Char(0xD800), ::Char(0xDC00), ::Char(0xFFFF), u'-', u',', u'.'}) Char(c);
        if (maxLength > 0) {
          EXPECT_LE(Edit->GetEditText().size(), 40u);
        }
        (void)Edit->GetFloatValue();
      }
      // Leaving runs the formatting on whatever text is left; the focus then returns for the next
      // round.
      Other->SetFocus();
      Pump();
      Edit->SetFocus();
      Pump();
    }
  }
}

// Key strokes through the application with the prefix and suffix fences, selection keys, and
// Delete's rules.
TEST_F(DropDownInputBase, SelectionKeysKeepToTheValue) {
  Edit->SetPrefix(u"$");
  Edit->SetSuffix(u" kg");
  Edit->SetText(u"123");
  // The raw text is "$123 kg": the prefix at 0, the value from 1 to 4, the suffix behind it. The
  // caret stands between 1 and 2.
  Select(2, 0);
  Chord(VK_CONTROL, 'A');
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 3) << "Ctrl+A selects the value only";
  Select(2, 0);
  // From position 2, plain Shift+Home would take just the "1"; here the whole value is selected,
  // whatever the caret's place.
  Chord(VK_SHIFT, VK_HOME);
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 3) << "Shift+Home selects from the prefix's end to the value's";
  Select(1, 0);
  Chord(VK_SHIFT, VK_END);
  EXPECT_EQ(Edit->GetSelStart(), 1);
  // Worked out: the value has length 3 and the caret stands at raw position 1, so 3 - 1 = 2
  // characters are selected, "12", and the "3" is left out.
  EXPECT_EQ(Edit->GetSelLength(), 2) << "Length(Text) - SelStart, raw and value positions mixed as specified";
  EXPECT_EQ(Narrow(Edit->GetEditText()), "$123 kg");
}

TEST_F(DropDownInputBase, DeleteReformatsMoneyAndKeepsTheLengthLimit) {
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ThousandSeparator = u'.';
  Edit->SetEditType(etMoney);
  Edit->SetIntValue(1234);
  EXPECT_EQ(Narrow(Edit->GetText()), "1.234");
  // The caret stands behind "1.", so Delete removes the 2. What is left, "1.34", is grouped anew
  // and loses its separator: "134".
  Select(2, 0);
  Press(VK_DELETE);
  EXPECT_EQ(Narrow(Edit->GetText()), "134");
  EXPECT_TRUE(Edit->GetModified());

  Edit->SetEditType(etNumeric);
  Edit->SetLengthLimit(3);
  // The setter takes more digits than the limit; Delete is what checks it. Of five digits four
  // would remain, over 3, so the key is refused. Of the four set below three remain, and the key
  // works.
  Edit->SetText(u"12345");
  Select(0, 0);
  Press(VK_DELETE);
  EXPECT_EQ(Narrow(Edit->GetText()), "12345") << "what is left would still exceed the limit";
  Edit->SetText(u"1234");
  Select(0, 0);
  Press(VK_DELETE);
  EXPECT_EQ(Narrow(Edit->GetText()), "234");
}

// A press inside the selection keeps it until the release puts the caret there; a press on the
// prefix selects the value.
TEST_F(DropDownInputBase, MouseSelectionKeepsOffThePrefix) {
  Edit->SetPrefix(u"$");
  Edit->SetText(u"hello");
  Select(1, 5);
  // The result packs x and y just as mouse messages expect them. Index 3 is the first "l" of
  // "$hello", so the caret ends up at 3 after the release.
  const LPARAM middle = Edit->Perform(EM_POSFROMCHAR, 3, 0);
  SendMessage(Edit->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, middle);
  EXPECT_EQ(Edit->GetSelLength(), 5) << "the selection survives the press";
  SendMessage(Edit->GetHandle(), WM_LBUTTONUP, 0, middle);
  EXPECT_EQ(Edit->GetSelStart(), 3);
  EXPECT_EQ(Edit->GetSelLength(), 0);
  // Index 0 is the prefix itself. The click there has to give the five characters behind it, not a
  // caret in front of the "$".
  const LPARAM start = Edit->Perform(EM_POSFROMCHAR, 0, 0);
  SendMessage(Edit->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, start);
  SendMessage(Edit->GetHandle(), WM_LBUTTONUP, 0, start);
  EXPECT_EQ(Edit->GetSelStart(), 1);
  EXPECT_EQ(Edit->GetSelLength(), 5);
}
