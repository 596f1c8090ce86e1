// TNeoStringGrid: the date editors. Their making, the relays of their events, and the steps of the
// date kinds (editing/NeoGridEditorRegistry.h): the begin step that loads and shows each over its
// cell and the end step that writes its value back when the edit ends.
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/editing/NeoGridDateEditors.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

namespace {

// The date a date editor opens at for the cell's text: the application's conversion or the
// locale's, brought inside the picker's bounds; an empty text opens at now (within the bounds).
// Throws what a conversion throws.
TDateTime DateEditorValue(TNeoStringGrid* Grid, TDateTimePicker* Picker, const String& Text) {
  // A bound of 0 counts as not set, which is why each comparison below tests for it first.
  const TDateTime now = Now(), minDate = Picker->GetMinDate(), maxDate = Picker->GetMaxDate();
  if (Text.empty()) {
    // Only one bound set: now is compared with that bound alone.
    if (maxDate != 0 && now > maxDate) return maxDate;
    // An empty text lands exactly on the bound, unlike a typed date outside it, which is moved a
    // day inside.
    if (minDate != 0 && now < minDate) return minDate;
    return now;
  }
  // The value starts at now, so a handler that leaves it alone opens the picker at the present
  // moment. What the handler answers is returned as it is; the bounds further down apply to the
  // locale's conversion.
  TDateTime value = now;
  if (Grid->OnCustomStrToDate) {
    Grid->OnCustomStrToDate(Grid, Text, value);
    return value;
  }
  // Throws on a text the locale can't read; TDateEditorSteps::Begin catches that and opens at now.
  value = StrToDateTime(Text);
  // Outside a bound: one day inside it. A value on MinDate itself is inside already.
  if (maxDate != 0 && value > maxDate) value = maxDate - 1;
  // With MinDate at 1 March, a text of 15 February opens the picker at 2 March.
  if (minDate != 0 && value < minDate) value = minDate + 1;
  return value;
}

// A text the locale reads as a date and time (a time alone, a date alone), now when it reads none.
TDateTime DateTimeOrNow(const String& Text) {
  // The Try form reports failure instead of throwing, so callers need no handler for a cell that
  // holds ordinary text.
  TDateTime value = 0;
  return !Text.empty() && TryStrToDateTime(Text, value) ? value : Now();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The editors
// ---------------------------------------------------------------------------------------------
TGridDatePicker* TNeoStringGrid::EnsureDatePicker() {
  // One picker serves the date kinds and the time kind, so each Begin has to set the kind, the
  // value and the escaped mark again. It starts disabled and is enabled by Begin once it has been
  // placed.
  return St().EditorOnFirstUse(St().FEditDate, [this](TGridDatePicker* Picker) {
    Picker->SetEnabled(false);
    Picker->OnCloseUp = [this](TObject* Sender) { St().DatePickerCloseUp(Sender); };
    Picker->OnDropDown = [this](TObject* Sender) { St().DatePickerDropDown(Sender); };
    Picker->OnChange = [this](TObject* Sender) { St().DatePickerChange(Sender); };
  });
}

// A second picker with its own field, separate from the one EnsureDatePicker makes. It shares the
// close-up relay with that one, but reports its changes through DateTimePickerTimeChange.
TGridDateTimePicker* TNeoStringGrid::GetDateAndTimePicker() {
  return St().EditorOnFirstUse(St().FEditDateTime, [this](TGridDateTimePicker* Picker) {
    Picker->SetEnabled(false);
    Picker->SetAutoTab(true);
    Picker->OnCloseUp = [this](TObject* Sender) { St().DatePickerCloseUp(Sender); };
    Picker->OnTimeChange = [this](TObject* Sender) { St().DateTimePickerTimeChange(Sender); };
  });
}

// ---------------------------------------------------------------------------------------------
// The relays
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::DatePickerChange(TObject* Sender) {
  if (!Grid->OnEditChange || !FEditDate) return;
  auto* sender = dynamic_cast<TDateTimePicker*>(Sender);
  // The sender's kind decides which half is reported: a time picker gives its time as text,
  // anything else the date. The value itself is read from FEditDate.
  String value = sender && sender->GetKind() == dtkTime ? TimeToStr(FEditDate->GetTime()) : DateToStr(FEditDate->GetDate());
  Grid->OnEditChange(Grid, Grid->GetCol(), Grid->GetRow(), value);
}

// The application's handler runs first, while the edit is still open, and takes the row before the
// column, the reverse of OnEditChange. Without DirectDateClose the edit then simply stays open.
void TNeoStringGrid::TState::DatePickerCloseUp(TObject* Sender) {
  if (Grid->OnDatePickerCloseUp) Grid->OnDatePickerCloseUp(Sender, Grid->GetRow(), Grid->GetCol());
  if (!FMouseActions->GetDirectDateClose()) return;
  // Hiding runs the kind's End step, which writes the picked value to the cell. It has to come
  // before the advance below, which moves away from the current cell.
  Grid->HideInplaceEdit();
  if (Grid->CanFocus()) Grid->SetFocus();
  // The repeat check skips the advance when Grid cell was the last one advanced from.
  if (FNavigation->GetAdvanceOnEnter()) Grid->AdvanceOnEnterKey(Grid->GetCol(), Grid->GetRow(), true, true, true, true, true);
}

// The drop-down calendar is a window of its own that exists while it is dropped down, so its
// styles and size are set at each drop rather than once when the picker is made.
void TNeoStringGrid::TState::DatePickerDropDown(TObject* Sender) {
  auto* picker = dynamic_cast<TGridDatePicker*>(Sender);
  if (picker && picker->HandleAllocated()) {
    if (HWND calendar = reinterpret_cast<HWND>(SendMessage(picker->GetHandle(), DTM_GETMONTHCAL, 0, 0))) {
      LONG_PTR style = GetWindowLongPtr(calendar, GWL_STYLE);
      // The first two styles are negative flags, set when the property is off; week numbers are a
      // positive one. Bits are added here and none is cleared.
      if (!picker->GetShowToday()) style |= MCS_NOTODAY;
      if (!picker->GetShowTodayCircle()) style |= MCS_NOTODAYCIRCLE;
      if (picker->GetWeeknumbers()) style |= MCS_WEEKNUMBERS;
      SetWindowLongPtr(calendar, GWL_STYLE, style);
      RECT r{0, 0, 0, 0};
      // Asked after the styles are set, because week numbers and the today line change the room a
      // month needs. A required size of 180 by 160 gives a window of 182 by 162.
      SendMessage(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r));
      MoveWindow(calendar, 0, 0, r.right - r.left + 2, r.bottom - r.top + 2, TRUE);
    }
  }
  if (Grid->OnDatePickerDropDown) Grid->OnDatePickerDropDown(Sender, Grid->GetRow(), Grid->GetCol());
}

void TNeoStringGrid::TState::DateTimePickerTimeChange(TObject* Sender) {
  // The value comes from FEditDateTime, not from Sender, and the handler takes the column before
  // the row.
  if (Grid->OnDateTimeChange && FEditDateTime) Grid->OnDateTimeChange(Sender, Grid->GetCol(), Grid->GetRow(), FEditDateTime->GetDateTime());
}

// ---------------------------------------------------------------------------------------------
// The steps of the date kinds
// ---------------------------------------------------------------------------------------------
// edDateEdit and edDateEditUpDown.
class TDateEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
};

// The time kind. It borrows the date kinds' picker, switched to dtkTime.
class TTimeEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
};

// The date-and-time picker is shown without being the edit control; it is at least its minimum
// width, ending where the cell ends.
class TDateTimeEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
  void Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const override;
  // Begin leaves FEditCtrl alone for this kind, so the picker is named here; asking for it makes
  // it if it does not exist yet.
  TWinControl* ShownEditor(TNeoStringGrid& Grid) const override { return Grid.GetDateAndTimePicker(); }
};

void TDateEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  // Without ComCtl6 no picker is shown, and End tests the same flag so that it writes nothing to
  // the cell.
  if (!NeoGridShared().ComCtl6) return;
  TGridDatePicker* picker = Grid.EnsureDatePicker();
  picker->SetParent(&Grid);
  picker->ReCreate();
  // The picker is reused between edits. A mark left by an earlier Esc would make End put back the
  // cached text instead of the new date.
  picker->SetEscaped(false);
  const String text = EditText(Grid, Frame);
  // A text that is no date must not stop the edit from opening: any Exception from the conversion
  // or from setting the date falls back to now.
  try {
    picker->SetDate(DateEditorValue(&Grid, picker, text));
  } catch (const Exception&) {
    picker->SetDate(Now());
  }
  // The time kind may have left the shared picker at dtkTime.
  picker->SetKind(dtkDate);
  picker->SetDateMode(St(Grid).FEditControl == edDateEditUpDown ? dmUpDown : dmComboBox);
  // Runs once date, kind and mode are set, so what it changes of those stands; the colour is still
  // taken from the frame afterwards.
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  PlaceInCell(Grid, picker, Frame);
  picker->SetEnabled(true);
  picker->SetVisible(true);
  picker->SetColor(Frame.Color);
  // A disabled or hidden window can't take the focus, so this follows the two calls above.
  picker->SetFocus();
  // F4 is the key that drops a date picker's calendar; sending it opens the calendar as if the
  // user had pressed it.
  if (St(Grid).FMouseActions->GetDirectDateDrop()) SendMessage(picker->GetHandle(), WM_KEYDOWN, VK_F4, 0);
  PostStartEditChar(Grid, picker);
  // ShowInvalidEntryBalloon finds the window for its balloon through this field, and
  // HideSpecialEditor clears it.
  St(Grid).FEditCtrl = picker;
}

void TTimeEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  if (!NeoGridShared().ComCtl6) return;
  TGridDatePicker* picker = Grid.EnsureDatePicker();
  picker->SetParent(&Grid);
  picker->ReCreate();
  picker->SetEscaped(false);
  const String text = EditText(Grid, Frame);
  TDateTime time = 0;
  // An empty text or one that is no time, such as "abc", opens at the current time.
  picker->SetTime(!text.empty() && TryStrToTime(text, time) ? time : Now());
  picker->SetKind(dtkTime);
  PlaceInCell(Grid, picker, Frame);
  picker->SetEnabled(true);
  picker->SetVisible(true);
  picker->SetColor(Frame.Color);
  // Called after the colour is set, so a colour chosen here stands, unlike in the date kinds'
  // Begin.
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  picker->SetFocus();
  St(Grid).FEditCtrl = picker;
}

void TDateTimeEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  if (!NeoGridShared().ComCtl6) return;
  TGridDateTimePicker* picker = Grid.GetDateAndTimePicker();
  picker->SetParent(&Grid);
  // Converted once and kept, so that the stored original and the picker hold the same moment even
  // when the text is unreadable and the clock is read.
  St(Grid).FOriginalDateTime = DateTimeOrNow(EditText(Grid, Frame));
  picker->SetDateTime(St(Grid).FOriginalDateTime);
  picker->SetKind(dkDateTime);
  picker->SetBorderStyle(bsNone);
  Place(Grid, picker, Frame);
  Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, St(Grid).FEditLink);
  picker->SetEnabled(true);
  picker->SetVisible(true);
  picker->SetColor(Frame.Color);
  picker->SetFocus();
}

void TDateTimeEditorSteps::Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const {
  auto* picker = dynamic_cast<TGridDateTimePicker*>(AEditor);
  if (!picker) return;
  picker->GetFont()->Assign(Grid.GetCanvas()->GetFont());
  picker->SetTop(Frame.R.top);
  picker->SetLeft(Frame.R.left);
  // A negative minimum counts as none, and the picker then takes the cell's width.
  const Integer minimum = picker->GetMinimumWidth();
  if (minimum >= 0 && Frame.W < minimum) {
    // The shift happens only when the widened picker would pass the client area. A cell at 500, 80
    // wide, with a minimum of 200 reaches 700: in a client width of 600 the picker moves to 380
    // and ends at 580 with the cell; in one of 800 it stays at 500.
    picker->SetWidth(minimum);
    // Shifted left so that it ends where the cell ends.
    if (picker->GetLeft() + minimum > Grid.GetClientWidth()) picker->SetLeft(Frame.R.left + Frame.W - minimum);
  } else {
    picker->SetWidth(Frame.W);
  }
  // The height is raised to the cell's but not lowered, so a picker taller than the row keeps its
  // height.
  if (picker->GetHeight() < Frame.H) picker->SetHeight(Frame.H);
}

// Three outcomes: after Esc the cell gets the cached text back, a checked picker writes its date,
// and an unchecked one empties the cell.
void TDateEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (NeoGridShared().ComCtl6 && St(Grid).FEditDate) {
    if (St(Grid).FEditDate->GetEscaped()) {
      Grid.SetEditCellText(ACol, ARow, St(Grid).FCellCache);
    } else if (St(Grid).FEditDate->GetChecked()) {
      SYSTEMTIME st{};
      const HWND picker = St(Grid).FEditDate->GetHandle();
      // The control is asked directly. If it reports no valid date, or a zero year, month or day,
      // nothing is written and the cell keeps its text.
      if (SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID && st.wYear != 0 &&
          st.wMonth != 0 && st.wDay != 0)
        Grid.SetEditCellText(ACol, ARow, DateToStr(EncodeDate(st.wYear, st.wMonth, st.wDay)));
    } else {
      Grid.SetEditCellText(ACol, ARow, String());
    }
  }
  St(Grid).FEditMode = false;
  if (!St(Grid).FEditDate) return;
  PutAway(St(Grid).FEditDate);
  // Reading the handle of a control without a window would create one, hence the test.
  if (St(Grid).FEditDate->HandleAllocated()) ShowWindow(St(Grid).FEditDate->GetHandle(), SW_HIDE);
}

void TTimeEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (NeoGridShared().ComCtl6 && St(Grid).FEditDate) {
    // FormatSettings is shared by the whole program. The picker's own format stands in for the
    // long time format during the write, and the guard puts the old one back even if the write
    // throws.
    const String longTime = FormatSettings.LongTimeFormat;
    const auto restore = ScopeExit([&] { FormatSettings.LongTimeFormat = longTime; });
    if (!St(Grid).FEditDate->GetFormat().empty()) FormatSettings.LongTimeFormat = St(Grid).FEditDate->GetFormat();
    TGridDatePicker* picker = St(Grid).FEditDate;
    Grid.SetEditCellText(ACol, ARow, picker->GetEscaped() ? St(Grid).FCellCache : picker->GetText());
  }
  St(Grid).FEditMode = false;
  if (!St(Grid).FEditDate) return;
  PutAway(St(Grid).FEditDate);
  if (St(Grid).FEditDate->HandleAllocated()) ShowWindow(St(Grid).FEditDate->GetHandle(), SW_HIDE);
}

void TDateTimeEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (NeoGridShared().ComCtl6 && St(Grid).FEditDateTime) {
    const TDateTime value = St(Grid).FEditDateTime->GetDateTime();
    const bool checked = St(Grid).FEditDateTime->GetChecked();
    // Date and time are formatted separately, so midnight is written with its time too. The next
    // Begin reads this text back through DateTimeOrNow.
    Grid.SetEditCellText(ACol, ARow, checked ? DateToStr(value) + u" " + TimeToStr(value) : String());
  }
  St(Grid).FEditMode = false;
  if (St(Grid).FEditDateTime) PutAway(St(Grid).FEditDateTime);
}

// One instance serves every grid: the steps hold no fields, and what an edit needs to remember
// lives in the grid's state.
const TGridEditorSteps& DateEditorSteps() {
  static const TDateEditorSteps Steps;
  return Steps;
}

const TGridEditorSteps& TimeEditorSteps() {
  static const TTimeEditorSteps Steps;
  return Steps;
}

const TGridEditorSteps& DateTimeEditorSteps() {
  static const TDateTimeEditorSteps Steps;
  return Steps;
}
