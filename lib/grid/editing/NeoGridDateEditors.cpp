// The grid's date editors: the date, time and date-and-time pickers that edit cells, with the
// digit-driven field advance, the grid's key protocol and the flat frame inside the cell.
#include "lib/grid/editing/NeoGridDateEditors.h"

#include <mutex>

#include "lib/grid/editing/NsgGdiScopeInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/WinUser.h"

namespace {

// Tab, Enter, Esc, PgUp, PgDn and End: the keys that end or leave a date edit.
bool IsDateNavigationKey(Word Key) {
  // Home and the arrow keys are not in the list, so they stay with the native picker and its
  // fields.
  switch (Key) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_END: return true;
    default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGridDatePicker
// ---------------------------------------------------------------------------------------------
TGridDatePicker::TGridDatePicker(TComponent* AOwner) : TGridEditorControl(AOwner) {
  RegisterNeoGridDateEditorsRtti();
  NeoDateTimePicker::DTPShiftFocusMessage();
}

// The inherited procedure runs first in both cases: the picker has handled the message before the
// field is advanced or the frame is drawn over its border.
void TGridDatePicker::WndProc(TMessage& Message) {
  inherited::WndProc(Message);
  if (Message.Msg == NeoDateTimePicker::DTPShiftFocusMessage()) ShiftFocus();
  else if (Message.Msg == WM_NCPAINT) PaintGridFrame();
}

void TGridDatePicker::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: {
      // The flag is set before the inherited dispatch, so code run from there already sees the
      // calendar's new state. KeyDown reads it to decide whether a key may end the edit.
      Message.Result = 0;
      const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
      if (header && header->code == DTN_DROPDOWN) FOldDropped = true;
      else if (header && header->code == DTN_CLOSEUP) FOldDropped = false;
      inherited::Dispatch(Message);
      return;
    }
    case WM_NCPAINT:
      inherited::Dispatch(Message);
      PaintGridFrame();
      return;
    default: TGridEditorControl::Dispatch(Message); return;
  }
}

// A window DC covers the border as well and has its origin at the window's corner, so the screen
// rectangle is shifted to zero: a window from (200,100) to (300,120) gives a ring on (0,0,100,20),
// then one on (1,1,99,19).
void TGridDatePicker::PaintGridFrame() {
  if (!HandleAllocated()) return;
  TWindowDC dc(GetHandle());
  if (!dc.Get()) return;
  TSolidBrush brush(clWindow);
  RECT r;
  GetWindowRect(GetHandle(), &r);
  OffsetRect(&r, -r.left, -r.top);
  FrameRect(dc.Get(), &r, brush.Get());
  InflateRect(&r, -1, -1);
  FrameRect(dc.Get(), &r, brush.Get());
}

void TGridDatePicker::KeyPress(Char& Key) {
  if (Key >= u'0' && Key <= u'9') {
    // The snapshot is taken before the digit is handled; ShiftFocus compares the picker's value
    // with these fields later.
    const TDateTime before = GetDateTime();
    DecodeTime(before, Fth, Ftm, Fts, Ftms);
    DecodeDate(before, Fy, Fm, Fd);
    inherited::KeyPress(Key);
    // Posted, not sent: the native control takes the digit after this method returns, so a direct
    // call would compare two equal values.
    if (HandleAllocated()) PostMessage(GetHandle(), NeoDateTimePicker::DTPShiftFocusMessage(), 0, 0);
  } else {
    inherited::KeyPress(Key);
  }
  FProtocol.FireKeyPress(GetGrid(), Key);
}

// A digit that leaves the value as it was moves nothing. Milliseconds are decoded but not
// compared.
void TGridDatePicker::ShiftFocus() {
  if (!HandleAllocated()) return;
  const TDateTime now = GetDateTime();
  bool moves = false;
  if (GetKind() == dtkTime) {
    Word h, m, s, ms;
    DecodeTime(now, h, m, s, ms);
    moves = h != Fth || m != Ftm || s != Fts;
  } else {
    Word y, m, d;
    DecodeDate(now, y, m, d);
    // With the format dd/MM/yyyy a day going from 3 to 12 moves on, since the last letter is y; a
    // year going from 2023 to 2024 stays. Without a format a changed year alone does not move.
    const bool day = d != Fd, month = m != Fm, year = y != Fy;
    const String format = GetFormat();
    if (!format.empty()) {
      // Typing into the format's last field never moves past it.
      const Char last = format.back();
      const bool lastField = (day && (last == u'D' || last == u'd')) || (month && (last == u'M' || last == u'm')) ||
                             (year && (last == u'Y' || last == u'y'));
      moves = !lastField && (day || month || year);
    } else {
      moves = day || month;
    }
  }
  // The right arrow is no navigation key in KeyDown, so it reaches the native control, which steps
  // to its next field.
  if (moves) PostMessage(GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
}

// The conversions report failure instead of raising, so an empty or unreadable cell text cannot
// break off the Esc key.
void TGridDatePicker::LoadCurrentCell() {
  const String text = GetGrid()->GetCurrentCell();
  TDateTime value = 0;
  if (GetKind() == dtkTime) {
    if (TryStrToTime(text, value)) SetTime(value);
    else SetDate(Now());
  } else {
    if (TryStrToDate(text, value)) SetDate(value);
    else SetDate(Now());
  }
}

// On success Key is left alone and the caller goes on; on failure the caller must return at once,
// so that the edit stays open.
bool TGridDatePicker::CommitText(Word& Key) {
  if (FProtocol.Commit(GetText())) return true;
  SetText(GetGrid()->St().GetNewCellText());
  Invalidate();
  FProtocol.Refuse(Key);
  return false;
}

void TGridDatePicker::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  // While the calendar is down the keys are the calendar's (it has the keyboard of the picker).
  if (!grid || !IsDateNavigationKey(Key) || GetDroppedDown()) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  switch (Key) {
    // The picker is set back before the edit is ended below, so by then its value is the cell's
    // again.
    case VK_ESCAPE: LoadCurrentCell(); break;
    // The arrow messages are sent, not posted, because CommitText reads the picker's text right
    // after them.
    case VK_RETURN:
      // A field still being typed is committed first.
      SendMessage(GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
      SendMessage(GetHandle(), WM_KEYUP, VK_RIGHT, 0);
      if (!CommitText(Key)) return;
      SetText(grid->GetCurrentCell());
      break;
    case VK_TAB:
      // A Tab the grid does not want still ends the edit below. With goTabs the move to the next
      // cell replaces that step; otherwise the Tab is posted, so the grid gets it after this
      // key-down is finished.
      if (!FProtocol.WantsTab(false)) break;
      if (!CommitText(Key)) return;
      if (grid->GetOptions().Contains(goTabs)) {
        FProtocol.TabToNextCell();
        return;
      }
      PostMessage(grid->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
      break;
    default: break;
  }
  if (!FOldDropped) {
    // Set before DoneInplaceEdit, so whatever runs while the edit ends can tell a cancelled edit
    // from a finished one.
    if (Key == VK_ESCAPE) FEscaped = true;
    grid->DoneInplaceEdit(Key, Shift);
  }
  FProtocol.ReopenOnAdvance();
}

// ---------------------------------------------------------------------------------------------
// TGridDateTimePicker
// ---------------------------------------------------------------------------------------------
TGridDateTimePicker::TGridDateTimePicker(TComponent* AOwner)
    : TGridEditorControl(AOwner, TGridOwnerBinding::Unchecked) {
  RegisterNeoGridDateEditorsRtti();
  // The time part carries its own flag and is set separately; a picker without one is accepted.
  SetGridTabhandling(true);
  if (GetTimePicker()) GetTimePicker()->SetGridTabhandling(true);
}

bool TGridDateTimePicker::TimePartFocused() { return GetTimePicker() && GetTimePicker()->Focused(); }

// Plain Tab in the date part gives false and the picker moves to its time part; a second Tab gives
// true if the grid wants tabs. Shift+Tab takes the same way back. Shift must be the sole modifier,
// so Ctrl+Shift+Tab does not leave. The caller has checked the grid.
bool TGridDateTimePicker::LeavesCell(Word Key, TShiftState Shift) {
  const bool timeFocused = TimePartFocused();
  if (Key == VK_TAB && GetGrid()->EditorWantsTab() && timeFocused && Shift.Empty()) return true;
  return !timeFocused && Shift == TShiftState{ssShift} &&
         (Key == VK_TAB || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END);
}

void TGridDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (!grid || !IsDateNavigationKey(Key)) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_ESCAPE) {
    // The date part only: a time of day changed during the edit stays.
    SetDate(grid->St().GetOriginalDateTime());
    FProtocol.HideAndFocusGrid();
    return;
  }
  if (Key == VK_RETURN) {
    FProtocol.HideAndFocusGrid();
    if (grid->GetNavigation()->GetAdvanceOnEnter())
      grid->AdvanceOnEnterKey(grid->GetCol(), grid->GetRow(), false, true, !Shift.Contains(ssShift), false, true);
    return;
  }
  if (LeavesCell(Key, Shift)) {
    // The value is read before the editor is hidden and written before the advance, which would
    // make another cell the current one.
    const TDateTime value = GetDateTime();
    FProtocol.HideAndFocusGrid();
    grid->SetCurrentCell(DateToStr(value) + u" " + TimeToStr(value));
    grid->AdvanceAfterEdit(Shift.Contains(ssShift));
    return;
  }
  inherited::KeyDown(Key, Shift);
}

void RegisterNeoGridDateEditorsRtti() {
  // Both constructors call this; the flag lets the registration run once, even from several
  // threads. The defaults repeat the initial values of the fields in the header and must change
  // with them.
  static std::once_flag once;
  std::call_once(once, [] {
    using D = TGridDatePicker;
    Publish<D>()
        .Property(u"Weeknumbers", &D::GetWeeknumbers, &D::SetWeeknumbers).Default(false)
        .Property(u"ShowToday", &D::GetShowToday, &D::SetShowToday).Default(true)
        .Property(u"ShowTodayCircle", &D::GetShowTodayCircle, &D::SetShowTodayCircle).Default(true);
    using T = TGridDateTimePicker;
    Publish<T>().Property(u"MinimumWidth", &T::GetMinimumWidth, &T::SetMinimumWidth).Default(-1);
    RegisterClasses({D::StaticClass(), T::StaticClass()});
  });
}
