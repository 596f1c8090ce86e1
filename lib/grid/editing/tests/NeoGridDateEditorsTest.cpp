// The grid's date editors as a person uses them, by keys through the message queue: the caret
// moving on after the digit that changed a field, the keys that end and leave an edit, the value
// each kind opens at (bounds, empty and unreadable cells) and writes back, the calendar's drop and
// the date-picker relays; under a German and a US locale.
#include <gtest/gtest.h>

#include "lib/grid/editing/NeoGridDateEditors.h"
#include "lib/grid/editing/testsupport/GridEditFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/Math.h"
#include "platform/ui/MonthCalendar.h"
#include "platform/win/WinUser.h"

namespace grid_date_editors_test {

// Each test runs under German format settings, with the global FormatSettings put back afterwards.
// A test sets options, handlers or picker properties first, opens an editor with Open, drives it
// with Press, Type and Chord, then compares the picker's state, the edit mode and the cell's text.
class GridDateEditors : public TGridEditTest {
protected:
  // The settings are saved before they are replaced, and the unit is started before the base class
  // sets up. The column is widened last because G is used there.
  void SetUp() override {
    Saved = FormatSettings;
    FormatSettings = TFormatSettings::German();
    // The unit's start-up tells the common controls' version, which the date kinds need.
    NeoGridStartUp();
    TGridEditTest::SetUp();
    G->SetColWidths(2, 150);
  }
  // Undoes SetUp in reverse: the base class first, then the unit, and the global format settings
  // last, so both still run under the test's locale while they end.
  void TearDown() override {
    TGridEditTest::TearDown();
    NeoGridShutDown();
    FormatSettings = Saved;
  }
  // Opens the editor of Kind on cell (2, 2) holding Text, by F2 on the focused grid.
  void Open(TEditorType Kind, const String& Text) {
    G->SetDefaultEditor(Kind);
    G->SetCells(2, 2, Text);
    G->FocusCell(2, 2);
    // Handles the messages waiting from the focus change before F2 goes out, so the key meets a
    // grid that is already on the cell.
    Pump();
    Press(VK_F2);
  }
  // The one picker behind the date, up-down date and time kinds. Tests may call this before Open:
  // bounds, week numbers and the like set here are still in force when the editor opens.
  TGridDatePicker* Picker() { return G->EnsureDatePicker(); }
  // The kind of the picker's focused field.
  TDateTimeFieldKind FocusedField() {
    const auto& fields = Picker()->Fields();
    // Focused() is negative when no field has the caret. dtfLiteral then stands for "none", which
    // avoids indexing with -1 and makes a comparison with a real field fail.
    return fields.Focused() < 0 ? dtfLiteral : fields.Fields()[static_cast<std::size_t>(fields.Focused())].Kind;
  }
  static TDateTime Today() { return static_cast<TDateTime>(Trunc(Now())); }
  // A TDateTime counts days, with the time of day as the fraction, so Trunc leaves midnight:
  // 45413.75 (1 May 2024, 18:00) becomes 45413. Without this a picker that also carries a time
  // would not equal an EncodeDate value.
  static TDateTime DayOf(TDateTime Value) { return static_cast<TDateTime>(Trunc(Value)); }

  TFormatSettings Saved;
};

// ---------------------------------------------------------------------------------------------
// The digit-driven field advance
// ---------------------------------------------------------------------------------------------
TEST_F(GridDateEditors, TheDigitThatChangesTheDayMovesToTheMonthTheYearMovesNothing) {
  Open(edDateEdit, u"01.05.2024");
  ASSERT_TRUE(Picker()->Focused());
  ASSERT_EQ(FocusedField(), dtfDay);
  Type(u"1");   // day 01 stays 01: the caret stays
  EXPECT_EQ(FocusedField(), dtfDay);
  Type(u"5");   // day 15
  EXPECT_EQ(FocusedField(), dtfMonth);
  // Both digits have to land in the month: 0 leaves the caret there, and 7 turns 05 into 07 and
  // moves it on. Had the 0 moved it, the 7 would have gone into the year and the cell would not
  // end as 15.07.2025.
  Type(u"07");
  EXPECT_EQ(FocusedField(), dtfYear);
  Type(u"2025");
  EXPECT_EQ(FocusedField(), dtfYear);
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"15.07.2025");
}

// Here month and day follow the year, so the caret staying put is a rule about the year field and
// not just the lack of a next field.
TEST_F(GridDateEditors, ALocaleFormatBeginningWithTheYearStaysInTheYear) {
  // The slash in a format stands for DateSeparator, so with '-' this format reads and writes
  // 2024-05-01.
  FormatSettings.ShortDateFormat = u"yyyy/MM/dd";
  FormatSettings.DateSeparator = u'-';
  Open(edDateEdit, u"2024-05-01");
  ASSERT_EQ(FocusedField(), dtfYear);
  Type(u"2031");
  EXPECT_EQ(FocusedField(), dtfYear);
  // Month and day are still 5 and 1, which shows that none of the four digits spilled into the
  // next field.
  EXPECT_EQ(DayOf(Picker()->GetDate()), EncodeDate(2031, 5, 1));
}

TEST_F(GridDateEditors, UsMonthFirstMovesAfterTheFirstChangingDigit) {
  FormatSettings = TFormatSettings::USEnglish();
  Open(edDateEdit, u"5/1/2024");
  ASSERT_EQ(FocusedField(), dtfMonth);
  Type(u"1");   // May becomes January at once
  EXPECT_EQ(FocusedField(), dtfDay);
  // Typing 1 and 2 therefore does not give December: the 1 has already set January and moved on,
  // so the 2 goes to the day, changes 1 to 2 and moves on again.
  Type(u"2");
  EXPECT_EQ(FocusedField(), dtfYear);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"1/2/2024");
}

TEST_F(GridDateEditors, ACustomFormatEndingInTheYearNeverMovesPastIt) {
  // The handler runs while the editor is being opened, so the custom format is in place before the
  // first key. It puts the month first although the locale is German, and two steps right reach
  // the year.
  G->OnGetEditorProp = [&](TObject*, Integer, Integer, TEditLink*) { Picker()->SetFormat(u"MM/dd/yyyy"); };
  Open(edDateEdit, u"01.05.2024");
  // Into the year field, then its four digits.
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  ASSERT_EQ(FocusedField(), dtfYear);
  Type(u"1999");
  EXPECT_EQ(FocusedField(), dtfYear);
  // A fifth digit, after the year is complete, neither moves the caret nor ends the edit.
  Type(u"2");
  EXPECT_EQ(FocusedField(), dtfYear);
  EXPECT_TRUE(G->GetEditMode());
}

// What counts is whether the field's value changes, not how many digits it has had: 1 typed on
// hour 10 gives 1 and moves on, while 1 typed on day 01 in the first test leaves the value alone
// and stays.
TEST_F(GridDateEditors, TimeDigitsMoveOnOnlyWhenTheyChangeAField) {
  Open(edTimeEdit, u"10:30:00");
  ASSERT_EQ(Picker()->GetKind(), dtkTime);
  ASSERT_EQ(FocusedField(), dtfHour24);
  Type(u"1");   // 10 becomes 1: changed
  EXPECT_EQ(FocusedField(), dtfMinute);
  Type(u"3");   // 30 becomes 3
  EXPECT_EQ(FocusedField(), dtfSecond);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"01:03:00");
}

// ---------------------------------------------------------------------------------------------
// Keys that end or stay
// ---------------------------------------------------------------------------------------------
TEST_F(GridDateEditors, UpAndDownStepTheFieldAndNeverLeave) {
  Open(edDateEdit, u"10.05.2024");
  Press(VK_UP);
  Press(VK_UP);
  Press(VK_DOWN);
  EXPECT_TRUE(G->GetEditMode());
  // The row has to stay 2: the arrows belong to the picker while it edits and must not reach the
  // grid as well. Two up and one down from 10 May give 11 May.
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_EQ(DayOf(Picker()->GetDate()), EncodeDate(2024, 5, 11));
  Press(VK_TAB);   // without goTabs or a validation handler Tab is the form's: the edit ends
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"11.05.2024");
}

TEST_F(GridDateEditors, EnterRefusedByValidationKeepsTheEditorOnTheCell) {
  G->OnCellValidate = [](TObject*, Integer, Integer, String& Value, bool& Valid) {
    // Refuses just the one date that two steps up from the 10th arrive at.
    Valid = Value != u"12.05.2024";
  };
  Open(edDateEdit, u"10.05.2024");
  Press(VK_UP);
  Press(VK_UP);
  Press(VK_RETURN);
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_TRUE(Picker()->GetVisible());
  // The refused date stays in the picker and the cell keeps its old text, so the user can correct
  // the value or leave with Esc.
  EXPECT_EQ(G->GetCells(2, 2), u"10.05.2024");
  EXPECT_TRUE(G->St().GetNoAutoAdvance());
}

TEST_F(GridDateEditors, TabWithGoTabsWritesAndMovesToTheNextCell) {
  // With goTabs the grid handles Tab itself: it writes the value as in the test above without
  // goTabs, and also moves from column 2 to column 3.
  SetGridOptions({goTabs});
  Open(edDateEdit, u"10.05.2024");
  Press(VK_UP);
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 2), u"11.05.2024");
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
}

// Cells the locale cannot read as a date: the picker opens at today, no exception escapes, and
// Esc leaves the text as it was (the picker showing today must not be written).
TEST_F(GridDateEditors, UnreadableCellsOpenAtTodayAndEscKeepsTheirText) {
  for (bool us : {false, true}) {
    FormatSettings = us ? TFormatSettings::USEnglish() : TFormatSettings::German();
    // Each text is tried under both locales: a day February does not have, in German and US order,
    // plain text, and the years 0 and 10000, which lie just outside the 1 to 9999 that a TDateTime
    // can be encoded from.
    for (const Char* text : {u"31.02.2024", u"2/31/2024", u"n/a", u"01.01.0000", u"1/1/0000", u"01.01.10000",
                             u"1/1/10000"}) {
      SCOPED_TRACE(UTF8Encode(String(text)) + (us ? " US" : " DE"));
      Open(edDateEdit, text);
      ASSERT_TRUE(G->GetEditMode());
      EXPECT_EQ(DayOf(Picker()->GetDate()), Today());
      Press(VK_ESCAPE);
      EXPECT_FALSE(G->GetEditMode());
      EXPECT_EQ(G->GetCells(2, 2), text);
      // The picker still shows today while the cell has its old text, so Esc ends the edit without
      // writing the picker's value.
      EXPECT_EQ(DayOf(Picker()->GetDate()), Today());
    }
  }
}

TEST_F(GridDateEditors, EscOnAReadableDateKeepsTheCellAsItWas) {
  // The text lacks the leading zeros the editor writes, so even writing back the same date would
  // show up as 01.05.2024.
  Open(edDateEdit, u"1.5.2024");
  Type(u"2");
  Press(VK_ESCAPE);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"1.5.2024");
}

// ---------------------------------------------------------------------------------------------
// The value a date editor opens at, and what it writes
// ---------------------------------------------------------------------------------------------
TEST_F(GridDateEditors, BoundsEmptyCellsAndTheCheckBox) {
  const TDateTime minDate = EncodeDate(2024, 1, 10), maxDate = EncodeDate(2024, 12, 20);
  // The bounds for empty cells are set relative to today, so "past" and "future" hold on whatever
  // day the test runs.
  const TDateTime today = Today(), past = today - 10, future = today + 30;
  struct TCase {
    const char* Name;
    const Char* Text;
    // 0 means no bound on that side.
    TDateTime Min, Max;
    TDateTime Expected;
  };
  // A date outside the bounds opens one day inside the bound it crossed: 24.12.2024 against
  // 20.12.2024 gives 19.12.2024, and 01.01.2024 against 10.01.2024 gives 11.01.2024. A date equal
  // to a bound stays. An empty cell opens at today if the bounds allow it, otherwise exactly at
  // the bound nearest to today.
  const TCase cases[] = {
      {"later than MaxDate", u"24.12.2024", minDate, maxDate, maxDate - 1},
      {"before MinDate", u"01.01.2024", minDate, maxDate, minDate + 1},
      {"exactly MinDate stays", u"10.01.2024", minDate, maxDate, minDate},
      {"exactly MaxDate stays", u"20.12.2024", minDate, maxDate, maxDate},
      {"inside", u"05.06.2024", minDate, maxDate, EncodeDate(2024, 6, 5)},
      {"empty without bounds", u"", 0, 0, today},
      {"empty, both bounds in the past", u"", past - 10, past, past},
      {"empty, both bounds in the future", u"", future, future + 10, future},
      {"empty, only MaxDate in the past", u"", 0, past, past},
      {"empty, only MinDate in the future", u"", future, 0, future},
      {"empty, only MaxDate in the future", u"", 0, future, today},
      {"empty, only MinDate in the past", u"", past, 0, today},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    G->OnGetEditorProp = nullptr;
    // Both bounds are cleared before the new pair is set. Otherwise a case with a future MinDate
    // that follows one with a past MaxDate would for a moment have its minimum above its maximum.
    Picker()->SetMinDate(0);
    Picker()->SetMaxDate(0);
    Picker()->SetMinDate(c.Min);
    Picker()->SetMaxDate(c.Max);
    Open(edDateEdit, c.Text);
    EXPECT_EQ(DayOf(Picker()->GetDate()), c.Expected);
    Press(VK_RETURN);
    // Enter without any change still writes what the picker shows, so an empty cell receives a
    // date and an out-of-range one is replaced.
    EXPECT_EQ(G->GetCells(2, 2), DateToStr(c.Expected));
  }
  Picker()->SetMinDate(0);
  Picker()->SetMaxDate(0);
  // An unchecked picker writes the empty text.
  G->OnGetEditorProp = [&](TObject*, Integer, Integer, TEditLink*) {
    Picker()->SetShowCheckbox(true);
    Picker()->SetChecked(false);
  };
  // The cell holds a readable date, so the empty result can come from nothing but the cleared
  // check box.
  Open(edDateEdit, u"05.06.2024");
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"");
}

TEST_F(GridDateEditors, TheApplicationsConversionIsTakenUnbounded) {
  // The handler returns its date through ADate. The locale cannot read "xmas", so a picker at 25
  // December 2030 proves that the handler's value was taken.
  G->OnCustomStrToDate = [](TObject*, const String& Value, TDateTime& ADate) {
    if (Value == u"xmas") ADate = EncodeDate(2030, 12, 25);
  };
  Picker()->SetMaxDate(EncodeDate(2031, 1, 1));
  Open(edDateEditUpDown, u"xmas");
  EXPECT_EQ(Picker()->GetDateMode(), dmUpDown);
  EXPECT_EQ(DayOf(Picker()->GetDate()), EncodeDate(2030, 12, 25));
  Press(VK_ESCAPE);
  // A conversion that raises opens at today.
  G->OnCustomStrToDate = [](TObject*, const String&, TDateTime&) { throw EConvertError(u"no date"); };
  // The exception must not leave the opening of the editor: the edit starts as it does for an
  // unreadable cell.
  Open(edDateEdit, u"xmas");
  EXPECT_TRUE(G->GetEditMode());
  EXPECT_EQ(DayOf(Picker()->GetDate()), Today());
}

TEST_F(GridDateEditors, ATimeEditorWritesWithThePickersFormatAndPutsTheLocaleBack) {
  // The picker's own format decides the written text: Up turns hour 8 into 9, and the cell gets
  // 09:15 without the seconds that LongTimeFormat would add.
  G->OnGetEditorProp = [&](TObject*, Integer, Integer, TEditLink*) { Picker()->SetFormat(u"HH:mm"); };
  Open(edTimeEdit, u"08:15:00");
  Press(VK_UP);
  Press(VK_RETURN);
  EXPECT_EQ(G->GetCells(2, 2), u"09:15");
  // FormatSettings is global, so a picker format left in it would change how every later time is
  // written.
  EXPECT_EQ(FormatSettings.LongTimeFormat, TFormatSettings::German().LongTimeFormat);
}

// ---------------------------------------------------------------------------------------------
// The calendar
// ---------------------------------------------------------------------------------------------
TEST_F(GridDateEditors, DirectDateDropOpensTheCalendarWithWeekNumbersAndEnterTakesItsDay) {
  G->GetMouseActions()->SetDirectDateDrop(true);
  Picker()->SetWeeknumbers(true);
  Picker()->SetShowToday(false);
  Integer drops = 0;
  G->OnDatePickerDropDown = [&](TObject*, Integer ARow, Integer ACol) {
    ++drops;
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 2);
  };
  Open(edDateEdit, u"01.05.2024");
  ASSERT_TRUE(Picker()->GetDroppedDown());
  EXPECT_TRUE(Picker()->GetOldDropped());
  EXPECT_EQ(drops, 1);
  TMonthCalendar* calendar = Picker()->GetCalendar();
  ASSERT_NE(calendar, nullptr);
  const LONG_PTR style = GetWindowLongPtr(calendar->GetHandle(), GWL_STYLE);
  EXPECT_TRUE(style & MCS_WEEKNUMBERS);
  // ShowToday(false) removes the today line at the bottom and must leave the circle around today's
  // date alone, which has a style bit of its own.
  EXPECT_TRUE(style & MCS_NOTODAY);
  EXPECT_FALSE(style & MCS_NOTODAYCIRCLE);
  RECT least{};
  SendMessage(calendar->GetHandle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&least));
  // The control reports the smallest rectangle that shows a whole month, and the calendar is made
  // two pixels wider than that.
  EXPECT_EQ(calendar->GetWidth(), least.right - least.left + 2);
  EXPECT_EQ(calendar->GetLeft(), 0);
  // Down a week in the calendar, Enter closes it on that day; the edit stays until Enter again.
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(Picker()->GetDroppedDown());
  EXPECT_FALSE(Picker()->GetOldDropped());
  EXPECT_TRUE(G->GetEditMode());
  Press(VK_RETURN);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"08.05.2024");
}

TEST_F(GridDateEditors, F4DownEnterWithDirectDateCloseWritesTheNextWeekAndAdvances) {
  // With DirectDateClose the Enter that takes the calendar's day also ends the edit, where the
  // test above needs a second Enter.
  G->GetMouseActions()->SetDirectDateClose(true);
  G->GetNavigation()->SetAdvanceOnEnter(true);
  // Without this the editor would open again on row 3, and the grid would not have the focus
  // checked at the end.
  G->GetNavigation()->SetAdvanceAutoEdit(false);
  G->GetNavigation()->SetAdvanceDirection(adTopBottom);
  Integer closes = 0;
  G->OnDatePickerCloseUp = [&](TObject*, Integer, Integer) { ++closes; };
  Open(edDateEdit, u"01.05.2024");
  Press(VK_F4);
  ASSERT_TRUE(Picker()->GetDroppedDown());
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"08.05.2024");
  EXPECT_EQ(G->GetRow(), 3);
  EXPECT_TRUE(G->Focused());
}

TEST_F(GridDateEditors, ChangesReachOnEditChangeAsTheLocalesText) {
  std::vector<String> changes;
  G->OnEditChange = [&](TObject* Sender, Integer ACol, Integer ARow, String& Value) {
    EXPECT_EQ(Sender, G);
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 2);
    changes.push_back(Value);
  };
  Open(edDateEdit, u"10.05.2024");
  Press(VK_UP);
  // One key may report more than one change, so the test fixes the last text and not the number of
  // calls.
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), u"11.05.2024");
  Press(VK_RETURN);
  Open(edTimeEdit, u"10:00:00");
  Press(VK_UP);
  EXPECT_EQ(changes.back(), u"11:00:00");
}

// ---------------------------------------------------------------------------------------------
// The date-and-time editor
// ---------------------------------------------------------------------------------------------
TEST_F(GridDateEditors, DateTimeTabMovesToTheTimePartThenWritesAndMovesOn) {
  SetGridOptions({goTabs});
  Open(edDateTimeEdit, u"10.05.2024 08:30:00");
  TGridDateTimePicker* picker = G->GetDateAndTimePicker();
  ASSERT_TRUE(picker->GetVisible());
  // The date-and-time picker is not handed out as the grid's edit control, so code that relies on
  // GetEditCtrl has to allow for null while this editor is open.
  EXPECT_EQ(G->GetEditCtrl(), nullptr);
  // Date and time of day add up to one value: 08:30 is 8.5 / 24, about 0.354 of a day.
  EXPECT_EQ(picker->GetDateTime(), EncodeDate(2024, 5, 10) + EncodeTime(8, 30, 0, 0));
  ASSERT_TRUE(picker->Focused());
  Press(VK_UP);
  // The first Tab stays inside the editor and goes from the date part to the time part. Just the
  // Tab pressed in the time part writes and leaves the cell.
  Press(VK_TAB);
  ASSERT_TRUE(picker->GetTimePicker()->Focused());
  EXPECT_TRUE(G->GetEditMode());
  // Shift+Tab from the time part goes back to the date part.
  Chord(VK_SHIFT, VK_TAB);
  EXPECT_TRUE(picker->Focused());
  EXPECT_TRUE(G->GetEditMode());
  Press(VK_TAB);
  ASSERT_TRUE(picker->GetTimePicker()->Focused());
  Press(VK_UP);
  Press(VK_TAB);
  EXPECT_EQ(G->GetCells(2, 2), u"11.05.2024 09:30:00");
  // The next cell; AdvanceAutoEdit opens its editor.
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_TRUE(picker->Focused());
  EXPECT_EQ(DayOf(G->St().GetOriginalDateTime()), Today());   // "c2" is no date
}

TEST_F(GridDateEditors, DateTimeShiftTabFromTheDatePartLeavesBackwards) {
  SetGridOptions({goTabs});
  Open(edDateTimeEdit, u"10.05.2024 08:30:00");
  // Keeps the editor from opening again in column 1, so the grid itself has the focus at the end.
  G->GetNavigation()->SetAdvanceAutoEdit(false);
  Chord(VK_SHIFT, VK_TAB);
  EXPECT_FALSE(G->GetEditMode());
  EXPECT_EQ(G->GetCells(2, 2), u"10.05.2024 08:30:00");
  EXPECT_EQ(G->GetCol(), 1);
  EXPECT_TRUE(G->Focused());
}

TEST_F(GridDateEditors, DateTimeEscPutsBackTheDateButKeepsAChangedTimeOfDay) {
  std::vector<TDateTime> changes;
  G->OnDateTimeChange = [&](TObject*, Integer, Integer, TDateTime Value) { changes.push_back(Value); };
  Open(edDateTimeEdit, u"10.05.2024 08:30:00");
  TGridDateTimePicker* picker = G->GetDateAndTimePicker();
  // The value read at opening is kept aside, and Esc takes the date from it.
  EXPECT_EQ(G->St().GetOriginalDateTime(), EncodeDate(2024, 5, 10) + EncodeTime(8, 30, 0, 0));
  Press(VK_UP);
  Press(VK_UP);
  picker->GetTimePicker()->SetFocus();
  Pump();
  Press(VK_UP);
  EXPECT_FALSE(changes.empty());
  Press(VK_ESCAPE);
  EXPECT_FALSE(G->GetEditMode());
  // The two halves part ways: the date went from 10 to 12 May and returns to 10 May, while the
  // time went from 08:30 to 09:30 and stays, so Esc does change the cell here.
  EXPECT_EQ(G->GetCells(2, 2), u"10.05.2024 09:30:00");
}

TEST_F(GridDateEditors, DateTimeMinimumWidthShiftsLeftAtTheClientEdge) {
  const Integer lastCol = 4;
  G->SetColWidths(2, 60);
  G->GetDateAndTimePicker()->SetMinimumWidth(220);
  G->SetDefaultEditor(edDateTimeEdit);
  // Opened by hand because Open works on cell (2, 2), and the shift needs the last column.
  G->FocusCell(lastCol, 1);
  Pump();
  Press(VK_F2);
  TGridDateTimePicker* picker = G->GetDateAndTimePicker();
  const TRect cell = G->CellRect(lastCol, 1);
  EXPECT_EQ(picker->GetWidth(), 220);
  // A picker wider than its cell is lined up with the cell's right edge, less one pixel, and grows
  // to the left. A cell from 300 to 364 would put it at 300 + 63 - 220 = 143.
  EXPECT_EQ(picker->GetLeft(), cell.left + (cell.right - cell.left - 1) - 220);
  Press(VK_RETURN);
  // An unreadable cell opens at now.
  Open(edDateTimeEdit, u"n/a");
  EXPECT_EQ(DayOf(picker->GetDateTime()), Today());
}

}  // namespace grid_date_editors_test
