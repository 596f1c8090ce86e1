// TNeoStringGrid: the date editors. Their making, the rows that load and show each over its cell,
// the rows that write its value back when the edit ends, and the relays of their events.
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/editing/NeoGridDateEditors.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

namespace {

// The date a date editor opens at for the cell's text: the application's conversion or the
// locale's, brought inside the picker's bounds; an empty text opens at now (within the bounds).
// Throws what a conversion throws.
TDateTime DateEditorValue(TNeoStringGrid* Grid, TDateTimePicker* Picker, const String& Text) {
  const TDateTime now = Now(), minDate = Picker->GetMinDate(), maxDate = Picker->GetMaxDate();
  if (Text.empty()) {
    // Only one bound set: now is compared with that bound alone.
    if (maxDate != 0 && now > maxDate) return maxDate;
    if (minDate != 0 && now < minDate) return minDate;
    return now;
  }
  TDateTime value = now;
  if (Grid->OnCustomStrToDate) {
    Grid->OnCustomStrToDate(Grid, Text, value);
    return value;
  }
  value = StrToDateTime(Text);
  // Outside a bound: one day inside it. A value on MinDate itself is inside already.
  if (maxDate != 0 && value > maxDate) value = maxDate - 1;
  if (minDate != 0 && value < minDate) value = minDate + 1;
  return value;
}

// A text the locale reads as a date and time (a time alone, a date alone), now when it reads none.
TDateTime DateTimeOrNow(const String& Text) {
  TDateTime value = 0;
  return !Text.empty() && TryStrToDateTime(Text, value) ? value : Now();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The editors
// ---------------------------------------------------------------------------------------------
TGridDatePicker* TNeoStringGrid::EnsureDatePicker() {
  return EditorOnFirstUse(St().FEditDate, [this](TGridDatePicker* Picker) {
    Picker->SetEnabled(false);
    Picker->OnCloseUp = [this](TObject* Sender) { DatePickerCloseUp(Sender); };
    Picker->OnDropDown = [this](TObject* Sender) { DatePickerDropDown(Sender); };
    Picker->OnChange = [this](TObject* Sender) { DatePickerChange(Sender); };
  });
}

TGridDateTimePicker* TNeoStringGrid::GetDateAndTimePicker() {
  return EditorOnFirstUse(St().FEditDateTime, [this](TGridDateTimePicker* Picker) {
    Picker->SetEnabled(false);
    Picker->SetAutoTab(true);
    Picker->OnCloseUp = [this](TObject* Sender) { DatePickerCloseUp(Sender); };
    Picker->OnTimeChange = [this](TObject* Sender) { DateTimePickerTimeChange(Sender); };
  });
}

// ---------------------------------------------------------------------------------------------
// The relays
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DatePickerChange(TObject* Sender) {
  if (!OnEditChange || !St().FEditDate) return;
  auto* sender = dynamic_cast<TDateTimePicker*>(Sender);
  String value = sender && sender->GetKind() == dtkTime ? TimeToStr(St().FEditDate->GetTime()) : DateToStr(St().FEditDate->GetDate());
  OnEditChange(this, GetCol(), GetRow(), value);
}

void TNeoStringGrid::DatePickerCloseUp(TObject* Sender) {
  if (OnDatePickerCloseUp) OnDatePickerCloseUp(Sender, GetRow(), GetCol());
  if (!St().FMouseActions->GetDirectDateClose()) return;
  HideInplaceEdit();
  if (CanFocus()) SetFocus();
  // The repeat check skips the advance when this cell was the last one advanced from.
  if (St().FNavigation->GetAdvanceOnEnter()) AdvanceOnEnterKey(GetCol(), GetRow(), true, true, true, true, true);
}

void TNeoStringGrid::DatePickerDropDown(TObject* Sender) {
  auto* picker = dynamic_cast<TGridDatePicker*>(Sender);
  if (picker && picker->HandleAllocated()) {
    if (HWND calendar = reinterpret_cast<HWND>(SendMessage(picker->GetHandle(), DTM_GETMONTHCAL, 0, 0))) {
      LONG_PTR style = GetWindowLongPtr(calendar, GWL_STYLE);
      if (!picker->GetShowToday()) style |= MCS_NOTODAY;
      if (!picker->GetShowTodayCircle()) style |= MCS_NOTODAYCIRCLE;
      if (picker->GetWeeknumbers()) style |= MCS_WEEKNUMBERS;
      SetWindowLongPtr(calendar, GWL_STYLE, style);
      RECT r{0, 0, 0, 0};
      SendMessage(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r));
      MoveWindow(calendar, 0, 0, r.right - r.left + 2, r.bottom - r.top + 2, TRUE);
    }
  }
  if (OnDatePickerDropDown) OnDatePickerDropDown(Sender, GetRow(), GetCol());
}

void TNeoStringGrid::DateTimePickerTimeChange(TObject* Sender) {
  if (OnDateTimeChange && St().FEditDateTime) OnDateTimeChange(Sender, GetCol(), GetRow(), St().FEditDateTime->GetDateTime());
}

// ---------------------------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ShowDateEditor(const TSpecialEditorFrame& Frame) {
  if (!NeoGridShared().ComCtl6) return;
  TGridDatePicker* picker = EnsureDatePicker();
  picker->SetParent(this);
  picker->ReCreate();
  picker->SetEscaped(false);
  const String text = SpecialEditText(Frame);
  try {
    picker->SetDate(DateEditorValue(this, picker, text));
  } catch (const Exception&) {
    picker->SetDate(Now());
  }
  picker->SetKind(dtkDate);
  picker->SetDateMode(St().FEditControl == edDateEditUpDown ? dmUpDown : dmComboBox);
  DoGetEditorProp(Frame.RealCol, Frame.Row, St().FEditLink);
  PlaceSpecialEditor(picker, Frame);
  picker->SetEnabled(true);
  picker->SetVisible(true);
  picker->SetColor(Frame.Color);
  picker->SetFocus();
  if (St().FMouseActions->GetDirectDateDrop()) SendMessage(picker->GetHandle(), WM_KEYDOWN, VK_F4, 0);
  PostStartEditChar(picker);
  St().FEditCtrl = picker;
}

void TNeoStringGrid::ShowTimeEditor(const TSpecialEditorFrame& Frame) {
  if (!NeoGridShared().ComCtl6) return;
  TGridDatePicker* picker = EnsureDatePicker();
  picker->SetParent(this);
  picker->ReCreate();
  picker->SetEscaped(false);
  const String text = SpecialEditText(Frame);
  TDateTime time = 0;
  picker->SetTime(!text.empty() && TryStrToTime(text, time) ? time : Now());
  picker->SetKind(dtkTime);
  PlaceSpecialEditor(picker, Frame);
  picker->SetEnabled(true);
  picker->SetVisible(true);
  picker->SetColor(Frame.Color);
  DoGetEditorProp(Frame.RealCol, Frame.Row, St().FEditLink);
  picker->SetFocus();
  St().FEditCtrl = picker;
}

void TNeoStringGrid::ShowDateTimeEditor(const TSpecialEditorFrame& Frame) {
  if (!NeoGridShared().ComCtl6) return;
  TGridDateTimePicker* picker = GetDateAndTimePicker();
  picker->SetParent(this);
  St().FOriginalDateTime = DateTimeOrNow(SpecialEditText(Frame));
  picker->SetDateTime(St().FOriginalDateTime);
  picker->SetKind(dkDateTime);
  picker->SetBorderStyle(bsNone);
  PlaceDateTimeEditor(picker, Frame);
  DoGetEditorProp(Frame.RealCol, Frame.Row, St().FEditLink);
  picker->SetEnabled(true);
  picker->SetVisible(true);
  picker->SetColor(Frame.Color);
  picker->SetFocus();
}

void TNeoStringGrid::PlaceDateTimeEditor(TControl* AEditor, const TSpecialEditorFrame& Frame) {
  auto* picker = dynamic_cast<TGridDateTimePicker*>(AEditor);
  if (!picker) return;
  picker->GetFont()->Assign(GetCanvas()->GetFont());
  picker->SetTop(Frame.R.top);
  picker->SetLeft(Frame.R.left);
  const Integer minimum = picker->GetMinimumWidth();
  if (minimum >= 0 && Frame.W < minimum) {
    picker->SetWidth(minimum);
    // Shifted left so that it ends where the cell ends.
    if (picker->GetLeft() + minimum > GetClientWidth()) picker->SetLeft(Frame.R.left + Frame.W - minimum);
  } else {
    picker->SetWidth(Frame.W);
  }
  if (picker->GetHeight() < Frame.H) picker->SetHeight(Frame.H);
}

// ---------------------------------------------------------------------------------------------
// Writing back
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::HideDateEditor(Integer ACol, Integer ARow) {
  if (NeoGridShared().ComCtl6 && St().FEditDate) {
    if (St().FEditDate->GetEscaped()) {
      SetEditCellText(ACol, ARow, St().FCellCache);
    } else if (St().FEditDate->GetChecked()) {
      SYSTEMTIME st{};
      if (SendMessage(St().FEditDate->GetHandle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID &&
          st.wYear != 0 && st.wMonth != 0 && st.wDay != 0)
        SetEditCellText(ACol, ARow, DateToStr(EncodeDate(st.wYear, st.wMonth, st.wDay)));
    } else {
      SetEditCellText(ACol, ARow, String());
    }
  }
  St().FEditMode = false;
  if (!St().FEditDate) return;
  PutAwaySpecialEditor(St().FEditDate);
  if (St().FEditDate->HandleAllocated()) ShowWindow(St().FEditDate->GetHandle(), SW_HIDE);
}

void TNeoStringGrid::HideTimeEditor(Integer ACol, Integer ARow) {
  if (NeoGridShared().ComCtl6 && St().FEditDate) {
    const String longTime = FormatSettings.LongTimeFormat;
    const auto restore = ScopeExit([&] { FormatSettings.LongTimeFormat = longTime; });
    if (!St().FEditDate->GetFormat().empty()) FormatSettings.LongTimeFormat = St().FEditDate->GetFormat();
    SetEditCellText(ACol, ARow, St().FEditDate->GetEscaped() ? St().FCellCache : St().FEditDate->GetText());
  }
  St().FEditMode = false;
  if (!St().FEditDate) return;
  PutAwaySpecialEditor(St().FEditDate);
  if (St().FEditDate->HandleAllocated()) ShowWindow(St().FEditDate->GetHandle(), SW_HIDE);
}

void TNeoStringGrid::HideDateTimeEditor(Integer ACol, Integer ARow) {
  if (NeoGridShared().ComCtl6 && St().FEditDateTime) {
    const TDateTime value = St().FEditDateTime->GetDateTime();
    SetEditCellText(ACol, ARow, St().FEditDateTime->GetChecked() ? DateToStr(value) + u" " + TimeToStr(value) : String());
  }
  St().FEditMode = false;
  if (St().FEditDateTime) PutAwaySpecialEditor(St().FEditDateTime);
}
