// The date-time picker: fields under three locales driven by keys through the message queue, the
// commit-before-a-posted-message contract, the check box, free text, the DTM_* messages, bad input
// and the look (golden pictures, themed and classic).
#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/testsupport/DateTimePickerSupport.h"
#include "platform/ui/testsupport/UiTestSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/DateTimePicker.h"
#include "platform/ui/MonthCalendar.h"
#include "platform/win/UxTheme.h"

namespace {

// Records the notifications the class library receives as CN_NOTIFY; a user-string answer can be
// set in place of the library's own parsing.
class TLoggingPicker : public TDateTimePicker {
  // The overridden Dispatch below notes a notification first and chains afterwards, so an entry is
  // in Log before the inherited handler runs.
  ZELK_CLASS(TLoggingPicker, TDateTimePicker)
public:
  using TDateTimePicker::TDateTimePicker;
  // Flags holds dwFlags for a date change and 0 for other codes. Text is the picker's text at the
  // moment of a change, the typed text for a user string, and empty for the rest.
  struct TEntry {
    UINT Code;
    DWORD Flags;
    String Text;
  };
  // Entries stand in order of arrival and pile up until a test clears them, so a test that reads a
  // fixed index such as Log[0] has to clear the log first.
  std::vector<TEntry> Log;
  // Covers wide user-string notifications only. While it is set, Answer and AnswerTime are the
  // whole reply, so neither the library's parsing nor OnUserInput has a say.
  bool AnswerUserString = false;
  DWORD Answer = 0;
  SYSTEMTIME AnswerTime{};

  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CN_NOTIFY) {
      auto* h = reinterpret_cast<NMHDR*>(Message.LParam);
      if (h->code == DTN_DATETIMECHANGE) {
        // The text is read inside the notification, so the entry shows the value as it stood then,
        // even if later keys change it. The posted-message test relies on this to see 03.01.2023
        // and then 31.01.2023.
        Log.push_back({h->code, reinterpret_cast<NMDATETIMECHANGE*>(h)->dwFlags, GetText()});
      } else if (h->code == DTN_USERSTRINGW) {
        auto* n = reinterpret_cast<NMDATETIMESTRINGW*>(h);
        Log.push_back({h->code, 0, n->pszUserString});
        if (AnswerUserString) {
          n->dwFlags = Answer;
          n->st = AnswerTime;
          // Returning here keeps the inherited handler from writing its own reply over these two
          // fields.
          return;
        }
      } else {
        Log.push_back({h->code, 0, String()});
      }
    }
    TDateTimePicker::Dispatch(Message);
  }
};

// Fills the fields without checking them, which lets the bad-input test build records such as
// month 13 or hour 24. Day of week and milliseconds stay 0.
SYSTEMTIME MakeTime(Word Y, Word M, Word D, Word H = 0, Word N = 0, Word S = 0) {
  SYSTEMTIME st{};
  st.wYear = Y;
  st.wMonth = M;
  st.wDay = D;
  st.wHour = H;
  st.wMinute = N;
  st.wSecond = S;
  return st;
}

}  // namespace

// The fixture starts each test with German settings, a shown form and the focus on the picker, so
// keys can be pressed at once. Other exists to take the focus away, which ends a pending entry, a
// free text, a balloon or an open calendar.
class DateTimePickerTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // FormatSettings is global, so the old value is kept here and put back in TearDown. Without
    // that, the German formats would leak into tests that run later in the same process.
    Saved = FormatSettings;
    FormatSettings = TFormatSettings::German();
    Form = NewForm(300, 200);
    Picker = Add<TLoggingPicker>(Form, 10, 10, 180, 23);
    Other = Add<TEdit>(Form, 10, 100, 100, 22);
    Form->Show();
    Pump();
    Picker->SetFocus();
    Pump();
  }
  void TearDown() override {
    // The picture test ends with the classic look, so themes are switched on again here for
    // whichever test comes next.
    SetThemeActive(true);
    FormatSettings = Saved;
    UiTest::TearDown();
  }
  // The shown text with the focused field in brackets.
  String Marked() { return MarkedFields(*Picker); }
  // Keys of a script: L R H E U D PU PD (arrows, Home, End, Up, Down, PgUp, PgDn), T (Tab away
  // and back), or characters typed.
  void Key(const String& Token) {
    // A token has to equal a name exactly, including case. "PU" presses Page Up, while the "p" of
    // the US time case matches nothing and is typed, which switches AM to PM.
    static const struct {
      const Char* Name;
      UINT Vk;
    } keys[] = {{u"L", VK_LEFT}, {u"R", VK_RIGHT}, {u"H", VK_HOME}, {u"E", VK_END}, {u"U", VK_UP},
                {u"D", VK_DOWN}, {u"PU", VK_PRIOR}, {u"PD", VK_NEXT}};
    for (const auto& k : keys)
      if (Token == k.Name) {
        Press(k.Vk);
        return;
      }
    Type(Token);
  }
  // Focuses the picker, opens its calendar with F4 and gives the calendar's window rectangle
  // and the picker's.
  struct TDropRects {
    // Both rectangles are in screen coordinates, so the edges of popup and picker can be compared
    // directly.
    RECT Popup{}, Picker{};
  };
  // If the calendar does not open, the returned rectangles are all zero. Callers therefore assert
  // GetDroppedDown before they compare edges.
  TDropRects OpenCalendar() {
    Picker->SetFocus();
    Pump();
    Press(VK_F4);
    TDropRects r;
    if (!Picker->GetDroppedDown()) return r;
    // The calendar is a child of the popup window. Its parent is measured, because that is the
    // window placed against the picker.
    GetWindowRect(GetParent(Picker->GetCalendar()->GetHandle()), &r.Popup);
    GetWindowRect(Picker->GetHandle(), &r.Picker);
    return r;
  }
  TFormatSettings Saved;
  TForm* Form = nullptr;
  TLoggingPicker* Picker = nullptr;
  TEdit* Other = nullptr;
};

// The cases share one picker, so each sets the settings, kind, format and value again before its
// steps. The shown text is checked after every key, the stored value and the window text once at
// the end of a case.
TEST_F(DateTimePickerTest, FieldsFollowTheKeysUnderThreeLocales) {
  struct TStep {
    const Char* Key;
    const Char* Shown;   // focused field in brackets
  };
  struct TCase {
    const char* Name;
    TFormatSettings Settings;
    TDateTimeKind Kind;
    const Char* Format;
    TDateTime Start;
    std::vector<TStep> Steps;
    // The full value, including parts that are not shown. The German time case starts on 6 May
    // 2023 and must still be on that day after its hours, minutes and seconds have changed.
    TDateTime End;
  };
  TFormatSettings de = TFormatSettings::German(), us = TFormatSettings::USEnglish();
  // A digit stays pending while another could follow. In the day field "1" shows [1], "5"
  // completes [15], and "7" then starts anew and is complete at once as [07], since no day begins
  // with 7. A shorter month cuts the day for good: 31 January, Up gives 28 February, and Down
  // gives 28 January, not the 31st. A short year is completed on leaving the field: "99" and Left
  // give 1999.
  const TCase cases[] = {
      {"day wraps without carry", de, dtkDate, u"", EncodeDate(2023, 1, 31),
       {{u"U", u"[01].01.2023"}, {u"D", u"[31].01.2023"}, {u"PU", u"[01].01.2023"}, {u"PD", u"[31].01.2023"}},
       EncodeDate(2023, 1, 31)},
      {"month limits the day", de, dtkDate, u"", EncodeDate(2023, 1, 31),
       {{u"R", u"31.[01].2023"}, {u"U", u"28.[02].2023"}, {u"D", u"28.[01].2023"}, {u"D", u"28.[12].2023"},
        {u"U", u"28.[01].2023"}},
       EncodeDate(2023, 1, 28)},
      {"two digits commit, nothing moves", de, dtkDate, u"", EncodeDate(2023, 1, 31),
       {{u"1", u"[1].01.2023"}, {u"5", u"[15].01.2023"}, {u"7", u"[07].01.2023"}},
       EncodeDate(2023, 1, 7)},
      {"a month digit that ends the field", de, dtkDate, u"", EncodeDate(2023, 1, 31),
       {{u"R", u"31.[01].2023"}, {u"4", u"30.[04].2023"}, {u"1", u"30.[1].2023"}, {u"2", u"30.[12].2023"}},
       EncodeDate(2023, 12, 30)},
      {"moving between fields", de, dtkDate, u"", EncodeDate(2023, 1, 31),
       {{u"L", u"[31].01.2023"}, {u"E", u"31.01.[2023]"}, {u"R", u"31.01.[2023]"}, {u"H", u"[31].01.2023"},
        {u"R", u"31.[01].2023"}, {u"R", u"31.01.[2023]"}},
       EncodeDate(2023, 1, 31)},
      {"year digits and a short year", de, dtkDate, u"", EncodeDate(2023, 1, 31),
       {{u"E", u"31.01.[2023]"}, {u"2", u"31.01.[2]"}, {u"0", u"31.01.[20]"}, {u"2", u"31.01.[202]"},
        {u"4", u"31.01.[2024]"}, {u"9", u"31.01.[9]"}, {u"9", u"31.01.[99]"}, {u"L", u"31.[01].1999"}},
       EncodeDate(1999, 1, 31)},
      {"a leap day and the year", de, dtkDate, u"", EncodeDate(2024, 2, 29),
       {{u"E", u"29.02.[2024]"}, {u"U", u"28.02.[2025]"}},
       EncodeDate(2025, 2, 28)},
      {"German time", de, dtkTime, u"", EncodeDateTime(2023, 5, 6, 9, 30, 0, 0),
       {{u"2", u"[2]:30:00"}, {u"L", u"[02]:30:00"}, {u"D", u"[01]:30:00"}, {u"D", u"[00]:30:00"},
        {u"D", u"[23]:30:00"}, {u"R", u"23:[30]:00"}, {u"7", u"23:[07]:00"}, {u"E", u"23:07:[00]"},
        {u"D", u"23:07:[59]"}},
       EncodeDateTime(2023, 5, 6, 23, 7, 59, 0)},
      {"US date", us, dtkDate, u"", EncodeDate(2023, 1, 31),
       {{u"R", u"1/[31]/2023"}, {u"U", u"1/[1]/2023"}, {u"L", u"[1]/1/2023"}, {u"1", u"[1]/1/2023"},
        {u"2", u"[12]/1/2023"}},
       EncodeDate(2023, 12, 1)},
      {"US time with AM and PM", us, dtkTime, u"", EncodeDateTime(2023, 5, 6, 13, 5, 9, 0),
       {{u"U", u"[2]:05:09 PM"}, {u"D", u"[1]:05:09 PM"}, {u"D", u"[12]:05:09 PM"}, {u"D", u"[11]:05:09 PM"},
        {u"E", u"11:05:09 [PM]"}, {u"U", u"11:05:09 [AM]"}, {u"p", u"11:05:09 [PM]"}, {u"H", u"[11]:05:09 PM"},
        {u"0", u"[0]:05:09 PM"}, {u"3", u"[3]:05:09 PM"}},
       EncodeDateTime(2023, 5, 6, 15, 5, 9, 0)},
      {"custom date and time", de, dtkDate, u"yyyy-MM-dd HH:mm", EncodeDateTime(2023, 1, 31, 8, 15, 0, 0),
       {{u"H", u"[2023]-01-31 08:15"}, {u"R", u"2023-[01]-31 08:15"}, {u"R", u"2023-01-[31] 08:15"},
        {u"R", u"2023-01-31 [08]:15"}, {u"2", u"2023-01-31 [2]:15"}, {u"3", u"2023-01-31 [23]:15"},
        {u"R", u"2023-01-31 23:[15]"}, {u"U", u"2023-01-31 23:[16]"}},
       EncodeDateTime(2023, 1, 31, 23, 16, 0, 0)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FormatSettings = c.Settings;
    Picker->SetKind(c.Kind);
    Picker->SetFormat(c.Format);
    Picker->SetDateTime(c.Start);
    Picker->SetFocus();
    Pump();
    // The last case may have ended in any field. Home makes the first one the starting point that
    // the steps count from: "R" in a German date has to land on the month.
    Press(VK_HOME);
    for (const TStep& s : c.Steps) {
      SCOPED_TRACE(UTF8Encode(s.Key));
      Key(s.Key);
      EXPECT_EQ(UTF8Encode(Marked()), UTF8Encode(s.Shown));
    }
    // A TDateTime is a double that counts days, with the time of day as its fraction, so values
    // with a time are compared with floating-point tolerance.
    EXPECT_DOUBLE_EQ(Picker->GetDateTime(), c.End);
    // The window text is the shown value (typed digits applied).
    Char buf[64];
    GetWindowText(Picker->GetHandle(), buf, 64);
    String marked = Marked(), plain;
    // Dropping the brackets from the marked text leaves what the window should report. This works
    // because none of the formats in the table contains a bracket itself.
    for (Char ch : marked)
      if (ch != u'[' && ch != u']') plain += ch;
    EXPECT_EQ(UTF8Encode(buf), UTF8Encode(plain));
  }
}

// Code that posts a message while a digit is being typed must find that digit in the value when
// the message arrives, even if the entry could still grow.
TEST_F(DateTimePickerTest, ADigitIsVisibleToAMessagePostedAfterIt) {
  UINT shift = RegisterWindowMessage(u"DTPShiftFocus");
  Picker->SetDateTime(EncodeDate(2023, 1, 15));
  std::vector<TDateTime> seen;
  auto inherited = Picker->WindowProc;
  // The date is read before the message goes on to the old procedure. This read is what applies
  // the pending digit: in the OnChange test nothing reads the date, and there a pending digit is
  // not notified until the focus leaves.
  Picker->WindowProc = [&](TMessage& M) {
    if (M.Msg == shift) seen.push_back(Picker->GetDate());
    inherited(M);
  };
  // OnKeyPress runs before the picker has taken the character. A posted message waits in the queue
  // until the key is done, whereas a sent one would arrive too early and read the old day.
  Picker->OnKeyPress = [&](TObject*, Char& Key) {
    if (Key >= u'0' && Key <= u'9') PostMessage(Picker->GetHandle(), shift, 0, 0);
  };
  Type(u"3");   // "3" could still become 30 or 31: an incomplete entry
  ASSERT_EQ(seen.size(), 1u);
  // 15 January has become the 3rd, so the pending "3" counts as a full day for whoever reads the
  // value.
  EXPECT_DOUBLE_EQ(seen[0], EncodeDate(2023, 1, 3));
  // The entry goes on after the read: "1" makes it 31.
  Type(u"1");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[1], EncodeDate(2023, 1, 31));
  // A posted VK_RIGHT moves one field, as the grid's editors post it.
  PostMessage(Picker->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
  Pump();
  EXPECT_EQ(UTF8Encode(Marked()), "31.[01].2023");
  // The replacement procedure refers to local variables of this test, so the old one goes back
  // while they still exist.
  Picker->WindowProc = inherited;
  // Each applied change was notified, in order.
  std::vector<String> changes;
  // Other notifications may be in the log as well, so only the date changes are compared.
  for (auto& e : Picker->Log)
    if (e.Code == DTN_DATETIMECHANGE) changes.push_back(e.Text);
  EXPECT_EQ(changes, (std::vector<String>{u"03.01.2023", u"31.01.2023"}));
}

// A digit that would take a field past its highest value starts the entry over at that digit.
TEST_F(DateTimePickerTest, ADigitPastTheFieldsHighestValueStartsTheEntryOver) {
  // In the month, "13" starts with a pending 1. The 3 would make 13, past 12, so it starts over
  // and gives March. In the day, "35" ends as the 5th because 35 is past 31, while "31" fits. In
  // "011" the 01 already fills the field, so the third digit starts a new entry and gives January.
  struct TCase {
    Integer Field;   // 0 day, 1 month
    const char16_t* Typed;
    TDateTime Want;
  } cases[] = {{1, u"13", EncodeDate(2023, 3, 15)}, {1, u"12", EncodeDate(2023, 12, 15)},
               {0, u"35", EncodeDate(2023, 1, 5)},  {0, u"31", EncodeDate(2023, 1, 31)},
               {1, u"011", EncodeDate(2023, 1, 15)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(UTF8Encode(c.Typed));
    Picker->SetDateTime(EncodeDate(2023, 1, 15));
    Picker->SetFocus();
    Pump();
    Press(VK_HOME);
    // Home and then Field presses of Right reach the wanted field. The fresh value and focus
    // before that keep a pending digit of the last case out of this one.
    for (Integer i = 0; i < c.Field; ++i) Press(VK_RIGHT);
    Type(c.Typed);
    EXPECT_DOUBLE_EQ(Picker->GetDate(), c.Want);
  }
}

// The date and the check mark are separate. Unchecking makes DTM_GETSYSTEMTIME answer GDT_NONE but
// leaves the date stored, and Space, a click on the box and DTM_SETSYSTEMTIME all change the same
// mark.
TEST_F(DateTimePickerTest, CheckBoxSaysWhetherThereIsADate) {
  Picker->SetShowCheckbox(true);
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  Picker->SetFocus();
  Pump();
  // Taken after the check box is switched on, and asked for again after it is switched off below,
  // so the test does not depend on one window handle outliving a change of style.
  HWND h = Picker->GetHandle();
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & DTS_SHOWNONE);
  SYSTEMTIME st{};
  EXPECT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
  EXPECT_EQ(st.wDay, 4);
  Press(VK_SPACE);
  EXPECT_FALSE(Picker->GetChecked());
  EXPECT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_NONE);
  ASSERT_FALSE(Picker->Log.empty());
  EXPECT_EQ(Picker->Log.back().Code, DTN_DATETIMECHANGE);
  // Unchecking is reported as a date change too. A listener tells it from a new date by the
  // GDT_NONE flag.
  EXPECT_EQ(Picker->Log.back().Flags, static_cast<DWORD>(GDT_NONE));
  // Unchecked, field keys change nothing.
  Press(VK_UP);
  Type(u"9");
  // Neither Up nor the digit reached the day field: the 4th is still stored and would come back
  // with the check mark.
  EXPECT_DOUBLE_EQ(Picker->GetDate(), EncodeDate(2023, 3, 4));
  // A click on the box checks it again.
  TRect box = Picker->CheckRect();
  ClickAt(Picker, box.left + 5, box.top + 5);
  EXPECT_TRUE(Picker->GetChecked());
  EXPECT_EQ(Picker->Log.back().Flags, static_cast<DWORD>(GDT_VALID));
  // A press on the box must not leave the mouse captured once the button is up, or later clicks on
  // other controls would still go to the picker.
  EXPECT_EQ(GetCapture(), nullptr);
  ClickAt(Picker, box.left + 5, box.top + 5);
  EXPECT_FALSE(Picker->GetChecked());
  Press(VK_SPACE);
  EXPECT_TRUE(Picker->GetChecked());
  // DTM_SETSYSTEMTIME: GDT_NONE unchecks, a value checks.
  EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, GDT_NONE, 0), TRUE);
  EXPECT_FALSE(Picker->GetChecked());
  SYSTEMTIME set = MakeTime(2022, 12, 24);
  EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&set)), TRUE);
  EXPECT_TRUE(Picker->GetChecked());
  EXPECT_EQ(Picker->GetText(), u"24.12.2022");
  // Without the box, GDT_NONE is refused.
  Picker->SetShowCheckbox(false);
  // With no box there is no way to show that a date is absent, so the message fails and the picker
  // stays checked.
  EXPECT_EQ(SendMessage(Picker->GetHandle(), DTM_SETSYSTEMTIME, GDT_NONE, 0), FALSE);
  EXPECT_TRUE(Picker->GetChecked());
}

// Values set by code stay silent. User input fires once for each applied change, not once for each
// key.
TEST_F(DateTimePickerTest, OnChangeFiresForUserChangesOnly) {
  int changes = 0;
  Picker->OnChange = [&](TObject*) { ++changes; };
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  Picker->SetDate(EncodeDate(2023, 3, 5));
  EXPECT_EQ(changes, 0);
  Press(VK_UP);
  EXPECT_EQ(changes, 1);
  Press(VK_RIGHT);   // moving changes nothing
  EXPECT_EQ(changes, 1);
  // The focus is in the month, where "1" could still become 10, 11 or 12. Leaving applies it as
  // January, and with the day stepped from 5 to 6 by the Up above, the text ends as 06.01.2023.
  Type(u"1");        // incomplete: applied when the focus leaves
  EXPECT_EQ(changes, 1);
  Other->SetFocus();
  Pump();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Picker->GetText(), u"06.01.2023");
}

// With ParseInput on, F2 or a character that no field takes turns the picker into a text entry.
// Enter or losing the focus hands the text over for an answer, and Esc drops it and shows the old
// date again.
TEST_F(DateTimePickerTest, FreeTextGoesToTheOwnerAsUserString) {
  Picker->SetParseInput(true);
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  Picker->SetFocus();
  Pump();
  EXPECT_TRUE(GetWindowLong(Picker->GetHandle(), GWL_STYLE) & DTS_APPCANPARSE);
  struct TCase {
    const char* Name;
    DWORD Answer;
    TDateTime Expected;
  };
  const TCase cases[] = {
      {"valid takes the answer", static_cast<DWORD>(GDT_VALID), EncodeDateTime(2020, 2, 29, 0, 0, 0, 0)},
      {"none keeps the value", static_cast<DWORD>(GDT_NONE), EncodeDate(2023, 3, 4)},
      {"error keeps the value", static_cast<DWORD>(GDT_ERROR), EncodeDate(2023, 3, 4)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Picker->SetDateTime(EncodeDate(2023, 3, 4));
    // Setting the date and earlier cases may have left entries behind. After clearing, Log[0] is
    // the user string, and a change, if there is one, follows it.
    Picker->Log.clear();
    Picker->AnswerUserString = true;
    Picker->Answer = c.Answer;
    Picker->AnswerTime = MakeTime(2020, 2, 29);
    Press(VK_F2);
    EXPECT_TRUE(Picker->GetTypingUserString());
    Type(u"morgen");   // replaces the selected text
    EXPECT_EQ(Picker->GetText(), u"morgen");
    // Backspace takes off one character of the free text, so the string handed over is "morge". A
    // field entry would not treat the text as a whole like this.
    Press(VK_BACK);
    Press(VK_RETURN);
    EXPECT_FALSE(Picker->GetTypingUserString());
    ASSERT_FALSE(Picker->Log.empty());
    EXPECT_EQ(Picker->Log[0].Code, DTN_USERSTRINGW);
    EXPECT_EQ(Picker->Log[0].Text, u"morge");
    EXPECT_DOUBLE_EQ(Picker->GetDateTime(), c.Expected);
    // The change notification comes after the user string, and only for GDT_VALID. The other two
    // answers end the text entry with the old value and no change.
    bool changed = Picker->Log.size() > 1 && Picker->Log[1].Code == DTN_DATETIMECHANGE;
    EXPECT_EQ(changed, c.Answer == static_cast<DWORD>(GDT_VALID));
  }
  // The class library parses with the locale; OnUserInput may refuse. A key no field takes starts
  // the text; Esc drops it.
  Picker->AnswerUserString = false;
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  Type(u"x");
  EXPECT_EQ(Picker->GetText(), u"x");
  Press(VK_ESCAPE);
  EXPECT_EQ(Picker->GetText(), u"04.03.2023");
  Press(VK_F2);
  Type(u"24.12.2021");
  Press(VK_RETURN);
  EXPECT_DOUBLE_EQ(Picker->GetDate(), EncodeDate(2021, 12, 24));
  std::vector<String> inputs;
  // The handler has the last word in both directions. "01.01.2000" is a proper date but is refused
  // through Allow, and "bald" is no date at all but is accepted with the Value given here.
  Picker->OnUserInput = [&](TObject*, const String& Text, TDateTime& Value, bool& Allow) {
    inputs.push_back(Text);
    Allow = Text != u"01.01.2000";
    if (Text == u"bald") {
      Value = EncodeDate(2030, 6, 1);
      Allow = true;
    }
  };
  Press(VK_F2);
  Type(u"01.01.2000");
  Press(VK_RETURN);
  // A refused text leaves the date of the previous entry, 24.12.2021, in place.
  EXPECT_DOUBLE_EQ(Picker->GetDate(), EncodeDate(2021, 12, 24));
  Press(VK_F2);
  Type(u"bald");
  Other->SetFocus();   // leaving ends the text like Enter
  Pump();
  EXPECT_DOUBLE_EQ(Picker->GetDate(), EncodeDate(2030, 6, 1));
  EXPECT_EQ(inputs, (std::vector<String>{u"01.01.2000", u"bald"}));
  // The ANSI notification is answered the same way.
  Picker->OnUserInput = nullptr;
  // The record is built by hand and given straight to the picker as CN_NOTIFY, because its own
  // free text is sent as the wide notification. The handler was removed above, so the answer comes
  // from the locale's parsing alone.
  NMDATETIMESTRINGA a;
  a.nmhdr.code = DTN_USERSTRINGA;
  a.pszUserString = "24.12.2021";
  Picker->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&a));
  EXPECT_EQ(a.dwFlags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(a.st.wYear, 2021);
  EXPECT_EQ(a.st.wDay, 24);
  a.pszUserString = "Unsinn";
  Picker->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&a));
  // Text that cannot be parsed is answered with GDT_ERROR in the same record, which still held
  // GDT_VALID from the call before.
  EXPECT_EQ(a.dwFlags, static_cast<DWORD>(GDT_ERROR));
}

// Steps through the window's message interface on one picker. The parts build on each other: the
// text set in one part is the value that the range in the next one clamps.
TEST_F(DateTimePickerTest, MessagesAndParts) {
  HWND h = Picker->GetHandle();
  Char cls[64];
  GetClassName(h, cls, 64);
  EXPECT_EQ(String(cls), u"SysDateTimePick32");
  // The picker asks for arrows and characters but not for all keys, so Tab and Enter stay with the
  // form's dialog handling.
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
  EXPECT_EQ(SendMessage(h, DTM_GETMONTHCAL, 0, 0), 0);
  // DTM_SETFORMAT, wide and ANSI; nullptr goes back to the locale's.
  Picker->SetDateTime(EncodeDateTime(2023, 3, 4, 5, 6, 7, 0));
  SendMessage(h, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"'Tag' d. MMMM yyyy, dddd"));
  // Text in single quotes is copied literally, so the "T" and "g" of Tag are not read as format
  // letters. Day and month names come from the German settings.
  EXPECT_EQ(Picker->GetText(), u"Tag 4. März 2023, Samstag");
  SendMessage(h, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("HH:mm"));
  EXPECT_EQ(Picker->GetText(), u"05:06");
  SendMessage(h, DTM_SETFORMATW, 0, 0);
  EXPECT_EQ(Picker->GetText(), u"04.03.2023");
  // The window text sets the value through the locale's parsing.
  Picker->SetText(u"01.02.2003");
  // Text without a time sets the time to midnight, so the 05:06:07 from before is gone.
  EXPECT_DOUBLE_EQ(Picker->GetDateTime(), EncodeDateTime(2003, 2, 1, 0, 0, 0, 0));
  // WM_SETTEXT reports failure for text that is no date, and the old value stays.
  EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"kein Datum")), FALSE);
  EXPECT_EQ(Picker->GetText(), u"01.02.2003");
  // Range.
  SYSTEMTIME range[2] = {MakeTime(2020, 1, 1), MakeTime(2020, 12, 31)};
  EXPECT_EQ(SendMessage(h, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)), TRUE);
  // Setting a range clamps the current value at once: 01.02.2003 lies below the minimum and
  // becomes 01.01.2020.
  EXPECT_EQ(Picker->GetText(), u"01.01.2020");
  SYSTEMTIME got[2];
  EXPECT_EQ(SendMessage(h, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)), static_cast<LRESULT>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(got[0].wYear, 2020);
  EXPECT_EQ(got[1].wMonth, 12);
  EXPECT_DOUBLE_EQ(Picker->GetMinDate(), EncodeDate(2020, 1, 1));
  // Neither limit is flagged, which removes both, so DTM_GETRANGE then answers 0.
  EXPECT_EQ(SendMessage(h, DTM_SETRANGE, 0, 0), TRUE);
  EXPECT_EQ(SendMessage(h, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)), 0);
  // The parts, for cbSize 56 and for the record's own size; any other size is refused.
  Picker->SetShowCheckbox(true);
  // The handle is read again after the change of style, in case the picker now has a new window.
  h = Picker->GetHandle();
  DATETIMEPICKERINFO info;
  info.cbSize = 56;
  EXPECT_EQ(SendMessage(h, DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
  // The picker has no edit child. It names itself as the edit window, so edit messages such as the
  // balloon tip ones go to the picker.
  EXPECT_EQ(info.hwndEdit, h);
  EXPECT_EQ(info.stateCheck, STATE_SYSTEM_CHECKED);
  EXPECT_EQ(info.rcCheck, Picker->CheckRect());
  EXPECT_EQ(info.rcButton, Picker->ButtonRect());
  EXPECT_EQ(info.stateButton, 0u);
  EXPECT_EQ(info.hwndDropDown, nullptr);
  // The mouse over the drop button makes it hot.
  TRect button = Picker->ButtonRect();
  TPoint over = ScreenPoint(Picker, button.left + 3, button.top + 3), away = ScreenPoint(Picker, 30, 5);
  Headless::MouseMove(over.x, over.y);
  Pump();
  SendMessage(h, DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.stateButton, STATE_SYSTEM_HOTTRACKED);
  Headless::MouseMove(away.x, away.y);
  Pump();
  SendMessage(h, DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.stateButton, 0u);
  DATETIMEPICKERINFO bad;
  bad.cbSize = 12;
  EXPECT_EQ(SendMessage(h, DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&bad)), FALSE);
  // A refused record is left unwritten, so the window field is still null.
  EXPECT_EQ(bad.hwndEdit, nullptr);
  Picker->SetDateMode(dmUpDown);
  info.cbSize = sizeof info;
  SendMessage(Picker->GetHandle(), DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info));
  // An up-down picker has a spin part in place of the drop button, so the button is reported as
  // invisible.
  EXPECT_EQ(info.stateButton, STATE_SYSTEM_INVISIBLE);
}

// The picker's edit window (itself) shows a balloon tip under the focused field; the picker keeps
// the focus, and a key, EM_HIDEBALLOONTIP or the focus leaving hides it.
TEST_F(DateTimePickerTest, BalloonTipUnderTheFocusedField) {
  // The focus is moved to the month, so the position check below can tell the focused field from
  // the first one.
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  Press(VK_HOME);
  Press(VK_RIGHT);
  DATETIMEPICKERINFO info;
  info.cbSize = 56;
  SendMessage(Picker->GetHandle(), DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Found through the message, as an outside caller would find it, rather than by assuming that it
  // is the picker's own handle.
  HWND edit = info.hwndEdit;
  EDITBALLOONTIP tip;
  tip.cbStruct = 16;
  tip.pszTitle = u"Ungültig";
  tip.pszText = u"Der Monat liegt außerhalb des Bereichs.";
  tip.ttiIcon = TTI_ERROR;
  EXPECT_EQ(SendMessage(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)), TRUE);
  Pump();
  HWND balloon = Picker->BalloonWindow();
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(Picker->BalloonText(), tip.pszText);
  EXPECT_EQ(GetFocus(), Picker->GetHandle());
  RECT r;
  GetWindowRect(balloon, &r);
  // FieldRect counts the separators too: 0 is the day, 1 the dot and 2 the month. The balloon's
  // top left corner belongs at the left edge of that field and the bottom of the client area, in
  // screen coordinates.
  TPoint month = Picker->ClientToScreen(TPoint{Picker->FieldRect(2).left, Picker->GetClientRect().bottom});
  EXPECT_EQ(r.left, month.x);
  EXPECT_EQ(r.top, month.y);
  EXPECT_GT(r.right - r.left, 100);
  ASSERT_TRUE(Headless::SaveWindowPng(balloon, OutputPath("datetimepicker-balloon.png")));
  // The loops look at 16 by 16 pixels, 256 in all. A disc filling that square would cover about
  // 200, so a bound of 80 leaves room for a symbol drawn over the red.
  int red = 0;   // the error icon: a red disc at (8, 8)
  for (int x = 8; x < 24; ++x)
    for (int y = 8; y < 24; ++y) red += Headless::ClientPixel(balloon, x, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 80);
  // Starts at x = 32, right of the icon, and keeps 8 pixels off the edges, so neither the icon nor
  // the border is counted as text.
  int ink = 0;
  for (int x = 32; x < r.right - r.left - 8; ++x)
    for (int y = 8; y < r.bottom - r.top - 8; ++y) ink += Headless::ClientPixel(balloon, x, y) == RGB(0, 0, 0);
  EXPECT_GT(ink, 50);   // title and text
  // A key hides it (and still does its work).
  Press(VK_UP);
  EXPECT_EQ(Picker->BalloonWindow(), nullptr);
  EXPECT_EQ(Picker->GetText(), u"04.04.2023");
  // The key has already hidden the balloon, so there is nothing left to hide and the message
  // answers FALSE.
  EXPECT_EQ(SendMessage(edit, EM_HIDEBALLOONTIP, 0, 0), FALSE);
  // Shown again without title and icon; EM_HIDEBALLOONTIP hides it; so does leaving.
  tip.pszTitle = nullptr;
  tip.ttiIcon = TTI_NONE;
  EXPECT_EQ(SendMessage(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)), TRUE);
  EXPECT_NE(Picker->BalloonWindow(), nullptr);
  EXPECT_EQ(SendMessage(edit, EM_HIDEBALLOONTIP, 0, 0), TRUE);
  EXPECT_EQ(Picker->BalloonWindow(), nullptr);
  SendMessage(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Picker->BalloonWindow(), nullptr);
  // Records of another size, or none, are refused.
  tip.cbStruct = 12;
  // The size is checked before the record is used, and a null pointer is refused as well. Neither
  // call brings up a balloon.
  EXPECT_EQ(SendMessage(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)), FALSE);
  EXPECT_EQ(SendMessage(edit, EM_SHOWBALLOONTIP, 0, 0), FALSE);
  EXPECT_EQ(Picker->BalloonWindow(), nullptr);
}

TEST_F(DateTimePickerTest, PostedClicksFocusTheFirstFieldAndLeaveNothingPressed) {
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  for (bool box : {false, true}) {
    SCOPED_TRACE(box ? "check box" : "no check box");
    Picker->SetShowCheckbox(box);
    Picker->SetFocus();
    Pump();
    // End puts the focus on the year, so the jump to the day can only come from the posted click.
    Press(VK_END);
    // A button press is posted with no release after it. The picker therefore must not take the
    // capture for it, since nothing would ever give the capture back.
    PostMessage(Picker->GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(box ? 24 : 2, 2));
    Pump();
    EXPECT_EQ(UTF8Encode(Marked()), "[04].03.2023");
    EXPECT_TRUE(Picker->GetChecked());   // (24, 2) is past the box
    EXPECT_EQ(GetCapture(), nullptr);
    // A real click on a field focuses it.
    TRect r = Picker->FieldRect(4);   // day, ".", month, ".", year
    ClickAt(Picker, r.left + 2, r.top + 2);
    EXPECT_EQ(UTF8Encode(Marked()), "04.03.[2023]");
    EXPECT_EQ(GetCapture(), nullptr);
  }
  // The spin part steps the focused field while pressed, and lets go on release.
  Picker->SetDateMode(dmUpDown);
  Picker->SetShowCheckbox(false);
  Picker->SetFocus();
  Pump();
  TRect b = Picker->ButtonRect();
  TPoint up = ScreenPoint(Picker, b.left + 3, b.top + 2);
  // The year is still focused from the click on it in the loop, so the press on the upper half
  // steps 2023 to 2024. The capture is held only until the release.
  Headless::ButtonDown(1, up.x, up.y);
  Pump();
  EXPECT_EQ(GetCapture(), Picker->GetHandle());
  EXPECT_EQ(Picker->GetText(), u"04.03.2024");
  Headless::ButtonUp(1, up.x, up.y);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  // Two clicks on the lower half take 2024 down to 2022, one year for each press.
  ClickAt(Picker, b.left + 3, b.bottom - 3);
  ClickAt(Picker, b.left + 3, b.bottom - 3);
  EXPECT_EQ(Picker->GetText(), u"04.03.2022");
}

// Whatever arrives by message, by code or by typing, the picker keeps a date from 1601 to 9999
// that also lies within its limits. Messages with bad records fail and change nothing, while dates
// set by code are clamped.
TEST_F(DateTimePickerTest, BadInputKeepsAValidValue) {
  HWND h = Picker->GetHandle();
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  // Records the picker refuses.
  SYSTEMTIME bad[] = {MakeTime(2023, 13, 1), MakeTime(0, 1, 1), MakeTime(10000, 1, 1), MakeTime(2023, 2, 30),
                      MakeTime(2023, 1, 1, 24)};
  // The records hold a month 13, the years 0 and 10000, a 30 February and an hour 24. The text is
  // checked after each, so a partly applied record would show.
  for (SYSTEMTIME& st : bad) {
    EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)), FALSE);
    EXPECT_EQ(Picker->GetText(), u"04.03.2023");
  }
  EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, 0), FALSE);
  EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, 7, reinterpret_cast<LPARAM>(&bad[0])), FALSE);
  SYSTEMTIME reversed[2] = {MakeTime(2024, 1, 1), MakeTime(2020, 1, 1)};
  // A minimum later than the maximum is refused as a whole, unlike SetMinDate below, which moves
  // the maximum along.
  EXPECT_EQ(SendMessage(h, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(reversed)), FALSE);
  EXPECT_EQ(SendMessage(h, DTM_SETRANGE, GDTR_MIN, 0), FALSE);
  // Years outside the supported ones are clamped; so is anything that is not a number.
  Picker->SetDateTime(EncodeDate(1, 1, 1));
  EXPECT_EQ(Picker->GetText(), u"01.01.1601");
  Picker->SetDateTime(1e9);
  EXPECT_EQ(Picker->GetText(), u"31.12.9999");
  // NaN fails every ordinary comparison, so clamping by comparison alone would let it through. It
  // ends as day 0 of TDateTime, which is 30.12.1899, and not at either limit.
  Picker->SetDateTime(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Picker->GetText(), u"30.12.1899");
  // Year typing stops at the last year; Up on it stays.
  Picker->SetDateTime(EncodeDate(9999, 12, 31));
  Press(VK_END);
  // The year does not wrap as the day and month do: Up on 9999 stays there.
  Press(VK_UP);
  EXPECT_EQ(Picker->GetText(), u"31.12.9999");
  // Four zeros give year 0, which is raised to the first supported year, 1601.
  Type(u"0000");
  EXPECT_EQ(Picker->GetText(), u"31.12.1601");
  // Limits: inclusive clamping; MinDate above MaxDate moves MaxDate.
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  Picker->SetMinDate(EncodeDate(2023, 1, 10));
  Picker->SetMaxDate(EncodeDate(2023, 1, 20));
  // 4 March lies past the new maximum, so setting the limit moves the value to 20 January.
  EXPECT_EQ(Picker->GetText(), u"20.01.2023");
  Picker->SetDateTime(EncodeDateTime(2023, 1, 10, 8, 0, 0, 0));
  // The limit takes in its own day, and the time of 8:00 survives because nothing had to be
  // clamped.
  EXPECT_DOUBLE_EQ(Picker->GetDateTime(), EncodeDateTime(2023, 1, 10, 8, 0, 0, 0));
  Press(VK_HOME);
  Press(VK_DOWN);   // 9th: below the range
  EXPECT_EQ(Picker->GetText(), u"10.01.2023");
  Picker->SetMinDate(EncodeDate(2023, 2, 1));
  // The new minimum, 1 February, is later than the maximum of 20 January, so the maximum follows
  // it. With both limits on one day, only that day is left.
  EXPECT_DOUBLE_EQ(Picker->GetMaxDate(), EncodeDate(2023, 2, 1));
  EXPECT_EQ(Picker->GetText(), u"01.02.2023");
  Picker->SetMaxDate(0);
  Picker->SetMinDate(0);
  // Twenty digits into the day, then the year.
  Picker->SetDateTime(EncodeDate(2023, 3, 4));
  Press(VK_HOME);
  // Many more digits than the field holds: full or overflowing entries keep starting over, so the
  // day remains valid throughout.
  Type(u"12345678901234567890");
  Press(VK_END);
  Type(u"98765432109876543210");
  // Left ends the year entry, so a short year still pending is completed and applied before the
  // value is read.
  Press(VK_LEFT);
  TDateTime v = Picker->GetDateTime();
  EXPECT_GE(v, EncodeDate(1601, 1, 1));
  EXPECT_LE(v, EncodeDate(9999, 12, 31));
  // Formats without fields, unterminated quotes, names only: keys do nothing harmful.
  for (const Char* f : {u"xyz", u"'unterminated", u"dddd", u"''", u"ddddddd MMMMMM yyyyyyy"}) {
    SCOPED_TRACE(UTF8Encode(f));
    Picker->SetFormat(f);
    for (UINT k : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END}) Press(k);
    Type(u"42");
    // The array is only a buffer here, and its first record is overwritten. The bad records are no
    // longer needed at this point.
    EXPECT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(bad)), GDT_VALID);
  }
  Picker->SetFormat(u"'unterminated");
  // A quote that is never closed takes the rest of the format as literal text, and the quote
  // itself is not shown.
  EXPECT_EQ(Picker->GetText(), u"unterminated");
}

// The look: date combo, time up-down, the check box checked and unchecked, a focused field and a
// disabled picker; themed and classic.
TEST_F(DateTimePickerTest, LooksMatchTheGoldenPictures) {
  // The fixture's form gives way to one laid out for the picture, and its controls go with it.
  // Picker and Other must not be used in the rest of this test.
  delete Form;
  Form = NewForm(220, 190);
  auto add = [&](Integer Y) {
    auto* p = Add<TDateTimePicker>(Form, 10, Y, 200, 23);
    // A fixed date and time, so the pictures do not depend on the day the test runs.
    p->SetDateTime(EncodeDateTime(2024, 2, 29, 14, 5, 0, 0));
    return p;
  };
  TDateTimePicker* focused = add(10);
  add(40)->SetKind(dtkTime);
  TDateTimePicker* checked = add(70);
  checked->SetShowCheckbox(true);
  TDateTimePicker* unchecked = add(100);
  unchecked->SetShowCheckbox(true);
  unchecked->SetChecked(false);
  add(130)->SetEnabled(false);
  TDateTimePicker* up = add(160);
  up->SetDateMode(dmUpDown);
  up->SetCtl3D(false);
  Form->Show();
  Pump();
  focused->SetFocus();
  Pump();
  // Moves the highlight from the day to the month, so the picture shows a focused field that is
  // not simply the first.
  Press(VK_RIGHT);
  for (bool themed : {true, false}) {
    SetThemeActive(themed);
    // Asks for a fresh paint after the theme switch, so pixels drawn under the other look are not
    // compared.
    Form->Invalidate();
    const char* name = themed ? "datetimepicker-themed.png" : "datetimepicker-classic.png";
    ExpectWindowMatchesGolden(Form->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + name, name);
  }
}

// F4 sends DTN_DROPDOWN with the calendar already there to be styled and sized, shows it under the
// picker without taking the focus, and every close sends DTN_CLOSEUP; a chosen day keeps the time.
TEST_F(DateTimePickerTest, TheCalendarDropsDownAndChoosesADay) {
  HWND h = Picker->GetHandle();
  // The time of 9:30 is there to be kept: the days chosen further down must change the date alone.
  Picker->SetDateTime(EncodeDateTime(2024, 1, 17, 9, 30, 0, 0));
  std::vector<String> log;
  HWND seen = nullptr;
  RECT wanted{};
  SYSTEMTIME today{};
  DateTimeToSystemTime(EncodeDate(2024, 1, 17), today);
  // The handler works on the calendar before it is shown. The order matters: week numbers make it
  // wider, so the style is set before the minimum size is asked for, and the window is sized from
  // that answer.
  Picker->OnDropDown = [&](TObject*) {
    seen = reinterpret_cast<HWND>(SendMessage(h, DTM_GETMONTHCAL, 0, 0));
    log.push_back(u"dropdown");
    // Without a calendar the remaining calls would run on a null window. Returning early leaves
    // the failure to the ASSERT_NE after F4.
    if (!seen) return;
    SetWindowLong(seen, GWL_STYLE, GetWindowLong(seen, GWL_STYLE) | static_cast<LONG>(MCS_WEEKNUMBERS));
    SendMessage(seen, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    SendMessage(seen, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&wanted));
    SetWindowPos(seen, nullptr, 0, 0, wanted.right + 2, wanted.bottom + 2, SWP_NOZORDER);
  };
  Picker->OnCloseUp = [&](TObject*) { log.push_back(u"closeup"); };
  Picker->OnChange = [&](TObject*) { log.push_back(u"change " + Picker->GetText()); };
  EXPECT_EQ(SendMessage(h, DTM_GETMONTHCAL, 0, 0), 0);
  Press(VK_F4);
  ASSERT_TRUE(Picker->GetDroppedDown());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(h, DTM_GETMONTHCAL, 0, 0)), seen);
  DATETIMEPICKERINFO info;
  info.cbSize = 56;
  SendMessage(h, DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info));
  HWND popup = info.hwndDropDown;
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_EQ(info.stateButton, STATE_SYSTEM_PRESSED);
  EXPECT_TRUE(GetWindowLong(seen, GWL_STYLE) & MCS_WEEKNUMBERS);
  RECT pr, br;
  GetWindowRect(popup, &pr);
  GetWindowRect(h, &br);
  EXPECT_EQ(pr.right - pr.left, wanted.right + 2);   // the handler's size, not the default one
  EXPECT_EQ(pr.bottom - pr.top, wanted.bottom + 2);
  EXPECT_EQ(pr.left, br.left);
  EXPECT_EQ(pr.top, br.bottom);
  // Focus and activation stay with the picker and its form, so the keys below reach the calendar
  // by way of the picker.
  EXPECT_EQ(GetFocus(), h);
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  // Down moves one week, from the 17th to the 24th. Enter takes that day and closes the calendar.
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(Picker->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_EQ(SendMessage(h, DTM_GETMONTHCAL, 0, 0), 0);
  EXPECT_EQ(GetFocus(), h);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_DOUBLE_EQ(Picker->GetDateTime(), EncodeDateTime(2024, 1, 24, 9, 30, 0, 0));
  // The change is reported before the close, so a close-up handler already finds the new date.
  EXPECT_EQ(log, (std::vector<String>{u"dropdown", u"change 24.01.2024", u"closeup"}));
  // Esc closes without a change; so does a press outside the calendar.
  log.clear();
  Press(VK_F4);
  // Moves the mark in the calendar before Esc, which shows that the move alone is neither applied
  // nor reported: the log below has no change in it.
  Press(VK_DOWN);
  Press(VK_ESCAPE);
  Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(Picker->GetDroppedDown());
  ClickAt(Form, 250, 150);
  EXPECT_FALSE(Picker->GetDroppedDown());
  EXPECT_EQ(GetFocus(), h);
  EXPECT_DOUBLE_EQ(Picker->GetDateTime(), EncodeDateTime(2024, 1, 24, 9, 30, 0, 0));
  EXPECT_EQ(log, (std::vector<String>{u"dropdown", u"closeup", u"dropdown", u"closeup"}));
  // The drop button opens it; a click on a day chooses that day.
  TRect b = Picker->ButtonRect();
  ClickAt(Picker, b.left + 3, b.top + 3);
  ASSERT_TRUE(Picker->GetDroppedDown());
  TMonthCalendar* cal = Picker->GetCalendar();
  // The 42 cells are six weeks of seven days. The cell is looked up by its date, so the test does
  // not depend on which weekday the month grid starts with.
  for (Integer i = 0; i < 42; ++i)
    if (cal->CellDate(i) == EncodeDate(2024, 1, 10)) {
      TRect r = cal->CellRect(i);
      ClickAt(cal, r.left + 3, r.top + 3);
      // The click has closed the calendar, so the loop must not ask it for more cells.
      break;
    }
  EXPECT_FALSE(Picker->GetDroppedDown());
  EXPECT_DOUBLE_EQ(Picker->GetDateTime(), EncodeDateTime(2024, 1, 10, 9, 30, 0, 0));
  EXPECT_EQ(GetFocus(), h);
  // Leaving the picker closes it; up-down pickers have no calendar.
  Press(VK_F4);
  Other->SetFocus();
  Pump();
  EXPECT_FALSE(Picker->GetDroppedDown());
  Picker->SetDateMode(dmUpDown);
  Picker->SetFocus();
  Pump();
  Press(VK_F4);
  EXPECT_FALSE(Picker->GetDroppedDown());
}

TEST_F(DateTimePickerTest, TheCalendarOpensRightAlignedOrAbove) {
  Picker->SetCalAlignment(dtaRight);
  EXPECT_TRUE(GetWindowLong(Picker->GetHandle(), GWL_STYLE) & DTS_RIGHTALIGN);
  // Right-aligned, the popup shares its right edge with the picker, and its top still touches the
  // picker's bottom.
  TDropRects below = OpenCalendar();
  ASSERT_TRUE(Picker->GetDroppedDown());
  EXPECT_EQ(below.Popup.right, below.Picker.right);
  EXPECT_EQ(below.Popup.top, below.Picker.bottom);
  Press(VK_ESCAPE);
  // Too close to the bottom of the work area: above the picker.
  Form->SetTop(960);
  Pump();
  TDropRects above = OpenCalendar();
  ASSERT_TRUE(Picker->GetDroppedDown());
  EXPECT_EQ(above.Popup.bottom, above.Picker.top);
  Press(VK_ESCAPE);
}

// At the right edge of the screen the calendar moves left onto the monitor's work area, at the
// left edge right, and at the bottom it still opens above.
TEST_F(DateTimePickerTest, TheCalendarStaysWithinTheWorkArea) {
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // The first position leaves only 120 pixels of the form on the screen at the right, the second
  // pushes 60 pixels of it off the left edge.
  for (Integer left : {static_cast<Integer>(work.right) - 120, static_cast<Integer>(work.left) - 60}) {
    SCOPED_TRACE(left);
    // The alignment is chosen to push the calendar over the nearby edge: left-aligned it would run
    // out at the right, right-aligned at the left. The sign of left tells the two cases apart,
    // which holds while the work area starts less than 60 pixels in.
    Picker->SetCalAlignment(left < 0 ? dtaRight : dtaLeft);
    // The form starts 150 pixels above the bottom, too little room for a calendar under the
    // picker, so it has to open above, as the last check in the loop confirms.
    Form->SetBounds(left, work.bottom - 150, Form->GetWidth(), Form->GetHeight());
    const TDropRects r = OpenCalendar();
    ASSERT_TRUE(Picker->GetDroppedDown());
    EXPECT_GE(r.Popup.left, work.left);
    EXPECT_LE(r.Popup.right, work.right);
    EXPECT_GE(r.Popup.top, work.top);
    EXPECT_LE(r.Popup.bottom, work.bottom);
    EXPECT_EQ(r.Popup.bottom, r.Picker.top);
    Press(VK_ESCAPE);
  }
}

#ifdef ZELK_PICKER_DEMO
namespace {

// The geometry is kept as text in the form used in rects.txt, so windows can be matched by
// comparing strings.
struct TXWindow {
  unsigned long Id = 0;
  std::string Geometry;   // WxH+X+Y
  bool OverrideRedirect = false;
};

// The blocks of "xwininfo -id ... -all".
std::vector<TXWindow> ReadXWindows(const std::string& FileName) {
  std::ifstream in(FileName);
  std::vector<TXWindow> out;
  std::string line;
  // These carry the numbers of the block being read. They become a Geometry only when finish runs,
  // at the next window's first line or at the end of the file.
  long x = 0, y = 0, w = 0, h = 0;
  auto finish = [&] {
    // The first window's line calls finish before there is any window to complete.
    if (out.empty()) return;
    out.back().Geometry = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y);
  };
  while (std::getline(in, line)) {
    // Reads the number behind the key, skipping blanks. The key must be in the line, which each
    // branch has checked before calling this.
    auto value = [&](const char* Key) { return std::stol(line.substr(line.find(Key) + std::strlen(Key))); };
    if (line.find("xwininfo: Window id:") != std::string::npos) {
      finish();
      out.emplace_back();
      // Base 16 accepts the 0x prefix, and parsing stops at the blank before the window's name.
      out.back().Id = std::stoul(line.substr(line.find("0x")), nullptr, 16);
    } else if (line.find("Absolute upper-left X:") != std::string::npos) {
      x = value("X:");
    } else if (line.find("Absolute upper-left Y:") != std::string::npos) {
      y = value("Y:");
    } else if (line.find("  Width:") != std::string::npos) {
      w = value("Width:");
    } else if (line.find("  Height:") != std::string::npos) {
      h = value("Height:");
    } else if (line.find("Override Redirect State:") != std::string::npos && !out.empty()) {
      out.back().OverrideRedirect = line.find("yes") != std::string::npos;
    }
  }
  // No further header follows the last block, so its geometry is filled in here.
  finish();
  return out;
}

}  // namespace

// On a real X server: the calendar pops up as an override-redirect window under the picker, the
// form keeps the X input focus, and a real press outside (xdotool) closes the calendar.
TEST(DateTimePickerX11, TheDroppedCalendarIsAnOverrideRedirectPopupAndTheFormStaysActive) {
  // A machine without these tools skips the test instead of failing it.
  if (!HaveCommands("Xvfb xwininfo xdotool")) GTEST_SKIP() << "Xvfb, xwininfo or xdotool is not installed";
  std::filesystem::path dir = std::filesystem::path(ZELK_TEST_OUTPUT) / "picker-x11";
  // Clears the results of earlier runs, so that an old rects.txt or screenshot cannot stand in for
  // one this run did not write.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::path probe = dir / "probe.sh", shot = dir / "PickerDemoScreenshot.png";
  {
    // The stream lives in its own block, so the script is completely written and closed before
    // anything runs it.
    std::ofstream s(probe);
    // The script gets the popup's and the form's geometry as its two arguments. It saves them,
    // dumps every direct child of the root window, saves the window with the input focus, and then
    // clicks at (600, 450). Windows that vanish between the listing and the dump only lose their
    // own block, as errors from that step are discarded.
    s << "#!/bin/sh\n"
         "out='" << dir.string() << "'\n"
         "echo \"$1 $2\" > \"$out/rects.txt\"\n"
         "xwininfo -root -children > \"$out/tree.txt\" || exit 1\n"
         "for id in $(awk '$1 ~ /^0x/ {print $1}' \"$out/tree.txt\"); do xwininfo -id \"$id\" -all; done "
         "> \"$out/windows.txt\" 2>/dev/null\n"
         "xdotool getwindowfocus > \"$out/focus.txt\" || exit 1\n"
         "xdotool mousemove 600 450 click 1 || exit 1\n";
  }
  std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
  // The paths are put in single quotes for the shell, so blanks in them do no harm.
  std::string cmd = LeakSuppressions() + OnXvfb("-screen 0 640x480x24") + "'" + std::string(ZELK_PICKER_DEMO) +
                    "' --screenshot '" + shot.string() + "' --probe '" + probe.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::string popupGeometry, formGeometry;
  std::ifstream(dir / "rects.txt") >> popupGeometry >> formGeometry;
  // xdotool prints the id in decimal and xwininfo in hex. Both are parsed to numbers, so they can
  // be compared. If the file cannot be read this stays 0, which matches no window.
  unsigned long focus = 0;
  std::ifstream(dir / "focus.txt") >> focus;
  const TXWindow* popup = nullptr;
  const TXWindow* form = nullptr;
  // popup and form point into this vector, so it must stay unchanged for as long as they are used.
  std::vector<TXWindow> windows = ReadXWindows((dir / "windows.txt").string());
  for (const TXWindow& w : windows) {
    if (w.Geometry == popupGeometry) popup = &w;
    if (w.Geometry == formGeometry) form = &w;
  }
  ASSERT_NE(popup, nullptr) << popupGeometry;
  ASSERT_NE(form, nullptr) << formGeometry;
  EXPECT_TRUE(popup->OverrideRedirect);
  EXPECT_FALSE(form->OverrideRedirect);
  EXPECT_EQ(focus, form->Id);
  // The screenshot shows the calendar's title band at the popup's place.
  TSurface pic;
  ASSERT_TRUE(pic.LoadFromPng(shot.string()));
  long w, h, x, y;
  ASSERT_EQ(std::sscanf(popupGeometry.c_str(), "%ldx%ld+%ld+%ld", &w, &h, &x, &y), 4);
  // The geometry counts from the corner of the root window, so x and y serve directly as picture
  // coordinates. The sampled point lies 28 pixels in and 6 down from the popup's corner, inside
  // the title band.
  EXPECT_EQ(PixelToColorRef(pic.Pixel(static_cast<int>(x + 28), static_cast<int>(y + 6))), GetSysColor(COLOR_ACTIVECAPTION));
}
#endif
