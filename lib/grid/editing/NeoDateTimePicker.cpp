// TCustomDateTimePicker: the flat look's second variant, auto tab for times, Tab for the grid,
// and the resolution routines the date-time picker control scales with.
#include "lib/grid/editing/NeoDateTimePicker.h"

#include <mutex>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/editing/NeoToolTip.h"
#include "lib/grid/editing/NsgGdiScopeInternal.h"
#include "lib/gridutil/NeoGridUtilEditLook.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GraphicsRtti.h"
#include "platform/win/Messages.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

using namespace NsgDateTimePicker;

// The names stand in the order of the enum's values, since a name's place in the list is its
// value. The function-local static gives all callers the same object.
template <> const TEnumInfo* EnumTypeInfo<NeoDateTimePicker::TLabelPosition>() {
  static const TEnumInfo info(u"TLabelPosition",
                              "lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft, "
                              "lpLeftCenterLeft, lpLeftBottomLeft, lpTopCenter, lpBottomCenter, lpRightTop, "
                              "lpRightCenter, lpRighBottom, lpTopRight, lpBottomRight");
  return &info;
}

template <> const TEnumInfo* EnumTypeInfo<TNeoDateTimeKind>() {
  static const TEnumInfo info(u"TNeoDateTimeKind", "dkDate, dkTime, dkDateTime");
  return &info;
}

// ---------------------------------------------------------------------------------------------
// Shared routines

UINT NeoDateTimePicker::DTPShiftFocusMessage() {
  // Windows returns the same id for the same string throughout a session, so registering once and
  // keeping the result is enough.
  static const UINT message = RegisterWindowMessage(u"DTPShiftFocus");
  return message;
}

// Measures the height in pixels of a "0" in the default font at 9 points. The resolution is set
// before the size because points turn into pixels through it: 9 points are 12 pixels at 96 ppi and
// 18 at 144. The inner block ends the font selection before the screen DC is released.
Integer NeoDateTimePicker::TextHeightAtPpi(Integer PixelsPerInch) {
  TFont font;
  font.SetPixelsPerInch(PixelsPerInch);
  font.SetSize(9);
  HDC dc = GetDC(nullptr);
  SIZE size{};
  {
    ControlPaint::TSelectFont selected(dc, &font);
    GetTextExtentPoint32(dc, u"0", 1, &size);
  }
  ReleaseDC(nullptr, dc);
  return size.cy;
}

// Pads a single digit for comparison with typed keys: 5 gives "05", while 12 stays "12".
String NeoDateTimePicker::TwoDigitText(Word Value) {
  const String text = IntToStr(Value);
  return text.size() == 1 ? u"0" + text : text;
}

namespace {
// The layout's state switches on the visual styles themselves, not on the control's flag.
bool StylesActive() { return NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive(); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomDateTimePicker

TCustomDateTimePicker::TCustomDateTimePicker(TComponent* AOwner) : TMetroDateTimePicker(AOwner) {
  NeoDateTimePicker::DTPShiftFocusMessage();
  FBorderColor = clBlack;
  SetCtl3D(false);
}

void TCustomDateTimePicker::SetAutoTab(bool Value) { FAutoTab = Value; }

void TCustomDateTimePicker::SetAutoTabToNext(bool Value) { FAutoTabToNext = Value; }

// The scale is a ratio of measured text heights, not of resolutions, so it can differ slightly
// from ppi / 96: heights of 15 and 23 pixels would give 1.53 rather than 1.5. A scaled form uses
// the resolution of its monitor, anything else that of the screen. At 96 ppi nothing is measured.
double TCustomDateTimePicker::GetDpiScale() {
  TCustomForm* form = GetParentForm(this);
  Integer ppi = Screen->GetPixelsPerInch();
  if (auto* scaled = dynamic_cast<TForm*>(form); scaled && scaled->GetScaled())
    if (TMonitor* monitor = scaled->GetMonitor()) ppi = monitor->GetPixelsPerInch();
  if (ppi == 96) return 1.0;
  return static_cast<double>(NeoDateTimePicker::TextHeightAtPpi(ppi)) / NeoDateTimePicker::TextHeightAtPpi(96);
}

// Works before the control has a window: GetWindowDC(nullptr) returns the DC of the whole screen.
// DT_CALCRECT draws nothing and only fits the rectangle to the text. The DC must be released with
// the same window value it was obtained with.
TSize TCustomDateTimePicker::MeasureText(const String& Text, TFont* AFont) {
  HWND window = HandleAllocated() ? GetHandle() : nullptr;
  HDC dc = GetWindowDC(window);
  TRect r{0, 0, 1000, 200};
  {
    ControlPaint::TSelectFont selected(dc, AFont);
    DrawText(dc, Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  }
  ReleaseDC(window, dc);
  return TSize{r.right - r.left, r.bottom - r.top};
}

// WM_NEXTDLGCTL with both parameters zero moves the focus to the next tab stop of the form. A
// picker without a window or not visible leaves the focus where it is.
void TCustomDateTimePicker::FocusNextControl() {
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, 0, 0);
}

// The native picker moves to its next field on the Right key. The key is posted, so it is handled
// only after the message now being processed.
void TCustomDateTimePicker::PostRightArrow() {
  if (HandleAllocated()) PostMessage(GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
}

// Auto tab works by comparison: the time before the digit is stored in Fh, Fm and Fs, the digit is
// processed, and a posted message then has ShiftFocus check what changed. Posting matters, because
// the native control must take in the key first. Other characters, and digits while auto tab is
// off, go straight to the inherited handler.
void TCustomDateTimePicker::KeyPress(Char& Key) {
  if (Key < u'0' || Key > u'9' || !FAutoTab) {
    inherited::KeyPress(Key);
    return;
  }
  if (TDateTimePicker::GetKind() == dtkTime) DecodeTime(TDateTimePicker::GetDateTime(), Fh, Fm, Fs, Fms);
  // Key is passed by reference and the inherited handler may change it, so the typed digit is
  // copied first.
  const Char digit = Key;
  inherited::KeyPress(Key);
  FLast2Keys += digit;
  FLast4Keys += digit;
  if (HandleAllocated()) PostMessage(GetHandle(), NeoDateTimePicker::DTPShiftFocusMessage(), 0, 0);
}

// Compares the current time with the one stored by KeyPress. From 08:30:00, a new hour or minute,
// such as 12:30:00, sends the Right key to reach the next field. If only the seconds differ, the
// last field is done, and with AutoTabToNext the focus goes to the next control. An unchanged time
// moves nothing.
void TCustomDateTimePicker::ShiftFocus() {
  if (TDateTimePicker::GetKind() != dtkTime) return;
  Word h, m, s, ms;
  DecodeTime(TDateTimePicker::GetDateTime(), h, m, s, ms);
  if (h == Fh && m == Fm && s == Fs) return;
  if (h == Fh && m == Fm && FAutoTabToNext) FocusNextControl();
  else PostRightArrow();
}

void TCustomDateTimePicker::WndProc(TMessage& Message) {
  if (Message.Msg == NeoDateTimePicker::DTPShiftFocusMessage()) {
    ShiftFocus();
    return;
  }
  // With auto tab on, gaining the focus posts a click near the left edge so that entry starts in
  // the first field. With a checkbox the click lands at x = 24 instead of 2, to pass over the box.
  if (Message.Msg == WM_SETFOCUS && FAutoTab && HandleAllocated())
    PostMessage(GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(GetShowCheckbox() ? 24 : 2, 2));
  inherited::WndProc(Message);
}

// The inherited handler runs first because this only adds a flag to its answer. The outer picker
// asks for Tab only while Shift is down, and the inner one only while it is up. Tab from the date
// and Shift+Tab from the time therefore stay with the form's own navigation, which moves between
// the two parts.
void TCustomDateTimePicker::Dispatch(TMessage& Message) {
  inherited::Dispatch(Message);
  if (Message.Msg != WM_GETDLGCODE || !FGridTabhandling) return;
  const bool shiftDown = GetKeyState(VK_SHIFT) < 0;
  if (IsInnerPicker() != shiftDown) Message.Result |= DLGC_WANTTAB;
}

// Draws the flat border on top of what the native control painted; with Ctl3D on, the native
// border stays. When visual styles are inactive, a second line one pixel inside the outline covers
// the native edge as well.
void TCustomDateTimePicker::PaintOverNative(HDC DC) {
  if (GetCtl3D()) return;
  const TColor pen = FlatBorderPenColor();
  DrawOutline(DC, pen);
  if (StylesActive()) return;
  const Integer w = GetWidth(), h = GetHeight();
  TSolidFill line(DC, pen);
  MoveToEx(DC, 1, h, nullptr);
  LineTo(DC, 1, 1);
  LineTo(DC, w - 2, 1);
  LineTo(DC, w - 2, h - 2);
  LineTo(DC, 0, h - 2);
}

// The inner time picker lies within the outer one, so it redraws the border of its parent rather
// than one of its own. The window DC is needed because the border includes the non-client area.
void TCustomDateTimePicker::DrawBorders() {
  TWinControl* target = IsInnerPicker() ? GetParent() : this;
  if (!target || !target->HandleAllocated()) return;
  TWindowDC dc(target->GetHandle());
  if (dc.Get()) DrawBorder(dc.Get());
}

// An inner picker passes on the size, focus state and colour of its parent, so the border looks
// the same whichever of the two triggered the drawing. A disabled inner picker, or one whose
// parent is of another class, draws nothing.
void TCustomDateTimePicker::DrawBorder(HDC DC) {
  if (!IsInnerPicker()) {
    DrawBorderCases(DC, TRect{0, 0, GetWidth(), GetHeight()}, FHasFocus, FBorderColor);
    return;
  }
  auto* parent = dynamic_cast<TCustomDateTimePicker*>(GetParent());
  if (!GetEnabled() || !parent) return;
  DrawBorderCases(DC, TRect{0, 0, parent->GetWidth(), parent->GetHeight()}, parent->FHasFocus, parent->FBorderColor);
}

// ---------------------------------------------------------------------------------------------
// Label placement and the inner picker's layout

TPoint NeoDateTimePicker::LabelOrigin(TLabelPosition Position, const TRect& Bounds, Integer LW, Integer LH, Integer TW,
                                      Integer A, Integer B) {
  // The cast carries the number over unchanged, so both enums must keep the same members in the
  // same order.
  return ControlLabelOrigin(static_cast<::TLabelPosition>(Position), Bounds, LW, LH, TW, A, B);
}
static_assert(static_cast<int>(NeoDateTimePicker::lpBottomRight) == static_cast<int>(::lpBottomRight),
              "the picker's positions are the shared ones, in their order");

// The tests run from the oldest platform to the newest, and the first that fails decides.
// IsThemeActive is a function pointer that can be null, so it is tested before it is called. Metro
// makes a difference only when visual styles are active.
NeoDateTimePicker::TPlatformState NeoDateTimePicker::CurrentPlatformState(bool Metro) {
  if (!IsVistaOrLater()) return psBeforeVista;
  if (!IsComCtl6() || !NeoXPVS::IsThemeActive) return psNoComCtl6;
  if (!NeoXPVS::IsThemeActive()) return psStylesInactive;
  return Metro ? psThemedMetro : psThemed;
}

// Places the time part against the right side, leaving C pixels for the drop-down button. With W
// 200, H 21, Width 70, C 21 and B 0, psThemedMetro gives left 109, top 1, height 19. psThemed
// moves 13 pixels further left to 96, and psStylesInactive gives left 109, top 2, height 17. The
// older states start at top -2 with the full height of 21.
TRect NeoDateTimePicker::InnerPickerBounds(TPlatformState State, Integer W, Integer H, Integer Width, Integer C,
                                           Integer B) {
  auto bounds = [Width](Integer left, Integer top, Integer height) { return TRect{left, top, left + Width, top + height}; };
  switch (State) {
    case psThemedMetro: return bounds(W - Width - C - B, 1, H - 2 - B);
    case psThemed: return bounds(W - Width - C - 13 - B, 1, H - 2 - B);
    case psStylesInactive: return bounds(W - Width - C - B, 2, H - B - 4);
    case psNoComCtl6: return bounds(W - Width - C - B - 2, -2, H - B);
    case psBeforeVista: return bounds(W - Width - C, -2, H);
  }
  return bounds(0, 0, H);
}

// ---------------------------------------------------------------------------------------------
// TNeoDateTimePicker

// The control's label: tells the control first when it is freed.
class TNeoPickerLabel : public TLabel {
  ZELK_CLASS(TNeoPickerLabel, TLabel)
public:
  // The picker is the label's owner, but the label's parent is the picker's own parent (see
  // CreateLabel). It is therefore freed with the picker and yet drawn beside it.
  explicit TNeoPickerLabel(TNeoDateTimePicker* APicker) : TLabel(APicker), FPicker(APicker) {}
  ~TNeoPickerLabel() override { FPicker->LabelDestroying(); }

private:
  TNeoDateTimePicker* FPicker;
};

TNeoDateTimePicker::TNeoDateTimePicker(TComponent* AOwner)
    : TCustomDateTimePicker(AOwner), FLabelFont(std::make_unique<TFont>()) {
  RegisterNeoDateTimePickerRtti();
  // The unscaled height is noted before the change handler is attached. Later scaling starts from
  // this number, not from the font's current height.
  FLblFntHeight = FLabelFont->GetHeight();
  FLabelFont->OnChange = [this](TObject* Sender) { LabelFontChanged(Sender); };
  FOldCheck = GetChecked();
  SetBorderStyle(bsSingle);
  SetCtl3D(true);
}

// The font's handler is removed before the label goes, so no font change can reach UpdateLabel
// during teardown. The tooltip belongs to someone else and is only unsubscribed from, while its
// window, the label and the inner picker are deleted here.
TNeoDateTimePicker::~TNeoDateTimePicker() {
  Destroying();
  delete FToolTipWindow;
  FToolTipWindow = nullptr;
  if (FToolTip) FToolTip->RemoveFreeNotification(this);
  FLabelFont->OnChange = nullptr;
  delete FLabel;   // forgets itself first
  delete FTimePicker;
  FTimePicker = nullptr;
}

String TNeoDateTimePicker::GetVersion() const { return VersionNrText(GetVersionNr()); }

void TNeoDateTimePicker::DoCheckClick() {
  if (OnCheckClick) OnCheckClick(this);
}

void TNeoDateTimePicker::DoChange() {
  if (OnChange) OnChange(this);
}

void TNeoDateTimePicker::DoClick() {
  if (OnClick) OnClick(this);
}

void TNeoDateTimePicker::TimePickerKeyPress(TObject*, Char&) {}

// Clears the pointer to any helper that is freed elsewhere, so later calls find null. The tooltip
// is not owned by the picker, and its removal is reported only because SetToolTip asked for a free
// notification.
void TNeoDateTimePicker::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomDateTimePicker::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FToolTip) FToolTip = nullptr;
  if (AComponent == FTimePicker) FTimePicker = nullptr;
  if (AComponent == FToolTipWindow) FToolTipWindow = nullptr;
  if (AComponent == FLabel) FLabel = nullptr;
}

// ---- kind and the inner picker

void TNeoDateTimePicker::SetKind(TNeoDateTimeKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  // The native control knows only dates and times. dkDateTime is therefore a date picker with a
  // second, inner picker laid over it for the time.
  TDateTimePicker::SetKind(Value == dkTime ? dtkTime : dtkDate);
  if (Value == dkDateTime) {
    // The value is read before the inner picker is created, because GetDateTime takes the time
    // from the inner picker as soon as there is one. SetDateTime then writes the remembered value
    // to both parts.
    const TDateTime remembered = GetDateTime();
    CreateTimePicker();
    SetDateTime(remembered);
  }
  UpdateTimePicker();
}

void TNeoDateTimePicker::CreateWnd() {
  TCustomDateTimePicker::CreateWnd();
  // SetKind returns at once when the kind is unchanged. Resetting the field to dkDate first makes
  // it run in full for the other two kinds, now that a window exists.
  const TNeoDateTimeKind kind = FKind;
  FKind = dkDate;
  SetKind(kind);
  FOldCheck = GetChecked();
  if (!Designing() && !GetParentFont() && !GetLabelCaption().empty()) {
    // FLblUpdate tells LabelFontChanged that this height is a scaled one and not a new design
    // height. Without it, a height of -12 at scale 1.5 would be stored as -18 and scaled to -27
    // the next time.
    FLblUpdate = true;
    FLabelFont->SetHeight(static_cast<Integer>(Round(GetDpiScale() * FLblFntHeight)));
    FLblUpdate = false;
  }
  // The platform sends no showing change: the window's creation is when the control starts
  // showing, and the label takes its place then.
  UpdateLabel();
}

// Can be called at any time: it does nothing if the inner picker exists or the kind has no time
// part. The new picker stays hidden until UpdateTimePicker shows and places it. During loading in
// the designer it gets no parent yet; UpdateTimePicker sets that later.
void TNeoDateTimePicker::CreateTimePicker() {
  if (FTimePicker || FKind != dkDateTime) return;
  auto* inner = new TCustomDateTimePicker(this);
  FTimePicker = inner;
  if (!(Loading() && Designing())) inner->SetParent(this);
  inner->SetName(u"TimePicker1");
  inner->SetBounds(0, 0, 90, 17);
  inner->SetIsTimePicker(true);
  inner->SetVisible(false);
  inner->SetEnabled(GetEnabled());
  inner->TDateTimePicker::SetKind(dtkTime);
  inner->SetTabStop(GetTabStop());
  inner->OnChange = [this](TObject* Sender) { TimePickerChange(Sender); };
  inner->OnClick = [this](TObject*) { DoClick(); };
  inner->OnKeyPress = [this](TObject* Sender, Char& Key) { TimePickerKeyPress(Sender, Key); };
  inner->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { TimePickerKeyDown(Sender, Key, Shift); };
  inner->OnExit = [this](TObject*) { Invalidate(); };
  inner->SetAutoTabToNext(FAutoTabToNext);
  inner->SetGridTabhandling(FGridTabhandling);
}

// Keys pressed in the time part run through the outer picker's KeyDown, so to its user both parts
// act as one control.
void TNeoDateTimePicker::TimePickerKeyDown(TObject*, Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }

// Brings the inner picker in line with the outer one, and is called after each change that affects
// it: kind, size, colour, font, format or enabled state. When the kind no longer has a time part,
// it removes the inner picker, except while a form loads at run time.
void TNeoDateTimePicker::UpdateTimePicker() {
  if (!FTimePicker) return;
  TCustomDateTimePicker* inner = FTimePicker;
  if (inner->GetParent() != this && !(Loading() && Designing())) inner->SetParent(this);
  inner->SetColor(GetColor());
  // With a checkbox shown, the time can be edited only while the box is ticked.
  inner->SetEnabled(GetEnabled() && (GetChecked() || !GetShowCheckbox()));
  const bool visible = FKind == dkDateTime;
  inner->SetVisible(visible);
  // Only the time of day counts in the inner picker. Its date is always set to today.
  inner->TDateTimePicker::SetDateTime(Date() + Frac(TDateTimePicker::GetDateTime()));
  inner->TDateTimePicker::SetFormat(FTimeFormat);
  inner->GetFont()->Assign(GetFont());
  if (visible || (Loading() && !Designing())) {
    LayoutTimePicker();
  } else {
    // The member is cleared before the delete, so code that runs during destruction no longer
    // finds the picker.
    FTimePicker = nullptr;
    delete inner;
  }
}

// The button's width is 21 pixels at 96 dpi and scales with the form's DC: at 144 dpi, 31.5 rounds
// to 32. The inner picker is as wide as its current text plus the button plus 10 pixels, so it is
// laid out again when the format or font changes.
void TNeoDateTimePicker::LayoutTimePicker() {
  Integer c = 21;
  if (TCustomForm* form = GetParentForm(this); form && form->HandleAllocated()) {
    HDC dc = GetDC(form->GetHandle());
    c = static_cast<Integer>(Round(GetDeviceCaps(dc, LOGPIXELSY) * 21.0 / 96.0));
    ReleaseDC(form->GetHandle(), dc);
  }
  const Integer w = MeasureText(FTimePicker->GetText(), GetFont()).cx + c + 10;
  // The platform picker has no bevel: nothing to leave room for.
  const Integer b = 0;
  const TRect r = NeoDateTimePicker::InnerPickerBounds(NeoDateTimePicker::CurrentPlatformState(IsMetro()), GetWidth(),
                                                       GetHeight(), w, c, b);
  FTimePicker->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// OnChange is raised before the time is limited, OnTimeChange after it. The pointer is tested
// again after DoChange because a handler may have changed Kind, which can remove the inner picker.
void TNeoDateTimePicker::TimePickerChange(TObject*) {
  DoChange();
  if (FTimePicker) {
    TDateTime limited;
    if (LimitTime(FTimePicker->TDateTimePicker::GetDateTime(), limited)) FTimePicker->TDateTimePicker::SetTime(limited);
  }
  if (OnTimeChange) OnTimeChange(this);
}

// Equal limits mean no limit. Only times of day are compared: with limits of 08:00 and 17:00,
// 18:30 gives 17:00. For a time within the range the result is false and Limited is left
// untouched, so callers may read it only on true.
bool TNeoDateTimePicker::LimitTime(TDateTime Value, TDateTime& Limited) const {
  if (FMinTime == FMaxTime) return false;
  const TDateTime t = Frac(Value), low = Frac(FMinTime), high = Frac(FMaxTime);
  if (t < low) Limited = low;
  else if (t > high) Limited = high;
  else return false;
  return true;
}

// ---- values

TDateTime TNeoDateTimePicker::GetDateTime() {
  // Setting an equal time would end an entry being typed in the date part.
  if (FTimePicker) {
    // Reading the value has a side effect: the inner picker's time is first copied into the native
    // control, so that date and time come from one place.
    const TDateTime time = FTimePicker->TDateTimePicker::GetTime();
    if (TDateTimePicker::GetTime() != time) TDateTimePicker::SetTime(time);
  }
  return TDateTimePicker::GetDateTime();
}

TDateTime TNeoDateTimePicker::GetDate() { return static_cast<TDateTime>(Trunc(GetDateTime())); }

// Replaces the day and keeps the time, dropping milliseconds. Setting 45000.75 while the picker
// shows 06:00 gives 45000.25, as the time within Value is ignored.
void TNeoDateTimePicker::SetDate(TDateTime Value) {
  Word h, m, s, ms;
  DecodeTime(GetDateTime(), h, m, s, ms);
  SetDateTime(static_cast<TDateTime>(Trunc(Value)) + EncodeTime(h, m, s, 0));
}

TDateTime TNeoDateTimePicker::GetTime() {
  if (FKind == dkDateTime && FTimePicker) return FTimePicker->TDateTimePicker::GetTime();
  return TDateTimePicker::GetTime();
}

void TNeoDateTimePicker::SetTime(TDateTime Value) {
  TDateTimePicker::SetTime(Value);
  UpdateTimePicker();
}

void TNeoDateTimePicker::SetDateTime(TDateTime Value) {
  InternalSetDateTime(Value);
  // A value set from outside counts as a real one, so DoExit must not replace it with the null
  // date.
  FInternalChangedFlag = false;
}

// The time of day is taken out before the date limits apply, so limiting moves the day only: with
// a minimum of 45000, a value of 44999.25 becomes 45000.25. A limit of 0 means none. If
// FNullDateIsToday is set, day 0 is replaced by today, so 0.25 shows today at 06:00.
void TNeoDateTimePicker::InternalSetDateTime(TDateTime Value) {
  Word h, m, s, ms;
  DecodeTime(Value, h, m, s, ms);
  const TDateTime timeOfDay = EncodeTime(h, m, s, 0);
  CreateTimePicker();
  if (GetMinDate() != 0 && GetMinDate() > Value) Value = GetMinDate();
  if (GetMaxDate() != 0 && GetMaxDate() < Value) Value = GetMaxDate();
  const auto days = static_cast<TDateTime>(Trunc(Value));
  if (days != 0 || !FNullDateIsToday) NativeSetDateTime(days + timeOfDay);
  else NativeSetDateTime(Date() + timeOfDay);
  if (FTimePicker) FTimePicker->TDateTimePicker::SetDateTime(Date() + timeOfDay);
  ApplyNullDateFormat();
}

void TNeoDateTimePicker::NativeSetDateTime(TDateTime Value) {
  TDateTimePicker::SetDateTime(Value);
  if (GetShowCheckbox() && FTimePicker) CoupleInnerPickerToCheck();
}

void TNeoDateTimePicker::CoupleInnerPickerToCheck() {
  FTimePicker->SetEnabled(GetEnabled() && GetChecked());
  // The skip flag would take the enabled state here, to pass over the change notification a
  // programmatic value causes. The platform picker sends none for it, so a set flag would swallow
  // the user's next tick or untick instead: it stays clear.
  FIgnoreTimePickerCheck = false;
}

// An edit by the user clears the flag, so the new value survives DoExit. Limits are applied here
// only for a pure time picker; with dkDateTime the inner picker's change handler does it.
void TNeoDateTimePicker::Change() {
  TCustomDateTimePicker::Change();
  FInternalChangedFlag = false;
  TDateTime limited;
  if (FKind == dkTime && LimitTime(TDateTimePicker::GetDateTime(), limited)) SetDateTime(limited);
}

// ---- formats and the null date

void TNeoDateTimePicker::SetFormat(const String& Value) {
  // The null format is never recorded as the original, otherwise RestoreFormats could not bring
  // the normal format back.
  if (Value != FNullDateFormat) FOriginalFormat = Value;
  TDateTimePicker::SetFormat(Value);
}

void TNeoDateTimePicker::SetTimeFormat(const String& Value) {
  if (Value != FNullDateFormat) FOriginalTimeFormat = Value;
  if (FTimePicker) FTimePicker->TDateTimePicker::SetFormat(Value);
  if (FKind == dkTime) SetFormat(Value);
  FTimeFormat = Value;
  UpdateTimePicker();
}

void TNeoDateTimePicker::SetNullDateFormat(const String& Value) {
  FNullDateFormat = Value;
  ApplyNullDateFormat();
}

void TNeoDateTimePicker::SetNullDateDate(TDateTime Value) {
  FNullDateDate = Value;
  ApplyNullDateFormat();
}

// The null format applies only if the whole value equals the null date, time included, and a null
// format has been set. In all other cases the original formats return.
void TNeoDateTimePicker::ApplyNullDateFormat() {
  if (GetDateTime() == FNullDateDate && !FNullDateFormat.empty()) {
    SetFormat(FNullDateFormat);
    SetTimeFormat(FNullDateFormat);
  } else {
    RestoreFormats();
  }
}

void TNeoDateTimePicker::RestoreFormats() {
  SetFormat(FOriginalFormat);
  SetTimeFormat(FOriginalTimeFormat);
}

// A null value becomes today on entry, to give the user something to edit, and the flag remembers
// that nobody chose it. If the user leaves without a change, DoExit puts the null date back; an
// edit clears the flag through Change and the new date stays. While focused, the picker uses its
// normal formats.
void TNeoDateTimePicker::DoEnter() {
  FInternalChangedFlag = false;
  if (GetDateTime() == FNullDateDate) {
    InternalSetDateTime(Date());
    FInternalChangedFlag = true;
  }
  RestoreFormats();
  TCustomDateTimePicker::DoEnter();
}

void TNeoDateTimePicker::DoExit() {
  if (FInternalChangedFlag) {
    FInternalChangedFlag = false;
    SetDateTime(FNullDateDate);
  }
  ApplyNullDateFormat();
  // A label update between the focus leaving and this exit may have made the label bold again.
  if (FFocusLabel) SetLabelBold(false);
  TCustomDateTimePicker::DoExit();
}

void TNeoDateTimePicker::Loaded() {
  TCustomDateTimePicker::Loaded();
  // The formats read from the form become the originals that RestoreFormats returns to.
  FOriginalFormat = GetFormat();
  FOriginalTimeFormat = FTimeFormat;
  if (!GetParentFont()) {
    FLblUpdate = true;
    FLabelFont->SetHeight(static_cast<Integer>(Round(GetDpiScale() * FLblFntHeight)));
    FLblUpdate = false;
  }
  FParentFnt = GetParentFont();
  if (Designing()) return;
  // A custom visual style of the class library would make the label transparent here; the
  // platform has none.
  CreateTimePicker();
  UpdateTimePicker();
  if (!GetChecked()) {
    SetChecked(false);
    if (FTimePicker) FTimePicker->SetEnabled(false);
  }
}

// ---- auto tab for dates

void TNeoDateTimePicker::SetAutoTab(bool Value) {
  TCustomDateTimePicker::SetAutoTab(Value);
  if (FTimePicker) FTimePicker->SetAutoTab(Value);
}

void TNeoDateTimePicker::SetAutoTabToNext(bool Value) {
  TCustomDateTimePicker::SetAutoTabToNext(Value);
  if (FTimePicker) FTimePicker->SetAutoTabToNext(Value);
}

void TNeoDateTimePicker::SetBorderStyle(TBorderStyle Value) {
  TCustomDateTimePicker::SetBorderStyle(Value);
  UpdateTimePicker();
}

void TNeoDateTimePicker::KeyPress(Char& Key) {
  // The date before the digit is stored here for ShiftFocus. The base class does the same for the
  // time, but only in a time picker.
  if (Key >= u'0' && Key <= u'9' && FAutoTab) DecodeDate(GetDateTime(), Fy, Fm, Fd);
  TCustomDateTimePicker::KeyPress(Key);
}

// Decides where entry goes after a digit, by comparing the date with the one KeyPress stored. A
// time picker leaves this to the base class.
void TNeoDateTimePicker::ShiftFocus() {
  if (FKind == dkTime) {
    TCustomDateTimePicker::ShiftFocus();
    return;
  }
  Word y, m, d;
  DecodeDate(GetDateTime(), y, m, d);
  const bool dayChanged = d != Fd, monthChanged = m != Fm, yearChanged = y != Fy;
  const String format = GetFormat();
  if (!format.empty()) {
    const Char last = format.back();
    // The last letter of the format names the field that ends the entry. With "dd.MM.yyyy" a
    // changed year is the end, and the focus moves to the time part if that can take it. A changed
    // day or month only sends the Right key.
    const bool lastFieldDone = (dayChanged && (last == u'D' || last == u'd')) ||
                               (monthChanged && (last == u'M' || last == u'm')) ||
                               (yearChanged && (last == u'Y' || last == u'y'));
    if (lastFieldDone) {
      if (FTimePicker && FTimePicker->CanFocus()) FTimePicker->SetFocus();
    } else if (dayChanged || monthChanged || yearChanged) {
      PostRightArrow();
    }
    return;
  }
  // Without a format of its own the picker follows the system's field order, which is not looked
  // up here; the year is treated as the last field.
  if (dayChanged || monthChanged) {
    PostRightArrow();
  } else if (yearChanged) {
    if (FKind == dkDate) FocusNextControl();
    else if (FTimePicker && FTimePicker->CanFocus()) FTimePicker->SetFocus();
  } else {
    using NeoDateTimePicker::TwoDigitText;
    // Typing a value equal to the old one changes nothing in the date, so the digits themselves
    // are compared. With the 5th as the day, typing "05" matches TwoDigitText(5) and moves on. The
    // four-digit buffer is then emptied, so that these keys do not count towards a year.
    if (FLast2Keys.size() == 2 && (FLast2Keys == TwoDigitText(Fd) || FLast2Keys == TwoDigitText(Fm))) {
      FLast4Keys.clear();
      PostRightArrow();
    }
    if (FLast4Keys.size() == 4 && FLast4Keys == IntToStr(Fy) && FKind == dkDateTime) FocusNextControl();
  }
  // A full buffer is emptied, so the next field's digits start a new group.
  if (FLast2Keys.size() == 2) FLast2Keys.clear();
  if (FLast4Keys.size() == 4) FLast4Keys.clear();
}

// ---- messages

void TNeoDateTimePicker::NCPaintTail() {
  TCustomDateTimePicker::NCPaintTail();
  // Runs after the non-client area has been painted, since an earlier border would be painted
  // over. clNone means no border colour is set.
  if (FFocusBorderColor != clNone || FBorderColor != clNone || (!GetEnabled() && FDisabledBorder)) DrawBorders();
}

void TNeoDateTimePicker::CNNotify(TMessage& Message) {
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  const UINT code = header ? header->code : 0;
  switch (code) {
    case DTN_DATETIMECHANGE:
      // The inherited handler comes first, because it updates the value and the checked state that
      // are read below.
      inherited::Dispatch(Message);
      if (GetShowCheckbox()) {
        if (FTimePicker && !FIgnoreTimePickerCheck) {
          if (GetEnabled() && GetChecked()) FTimePicker->SetEnabled(true);
          if (reinterpret_cast<NMDATETIMECHANGE*>(Message.LParam)->dwFlags == static_cast<DWORD>(GDT_NONE))
            FTimePicker->SetEnabled(false);
        }
        FIgnoreTimePickerCheck = false;
      }
      break;
    case DTN_USERSTRINGA: case DTN_USERSTRINGW:
      // The platform parses with the locale and asks OnUserInput; text that does not parse is an
      // error and leaves the value as it is.
      inherited::Dispatch(Message);
      FIgnoreTimePickerCheck = false;
      break;
    case DTN_DROPDOWN: case DTN_CLOSEUP: inherited::Dispatch(Message); break;
    default:
      FIgnoreTimePickerCheck = false;
      inherited::Dispatch(Message);
      break;
  }
  // The native control has no notification of its own for the checkbox, so the state is compared
  // after every notification. FOldCheck is updated before the event is raised, so a handler that
  // causes another notification does not get the same click twice.
  if (GetChecked() != FOldCheck) {
    FOldCheck = GetChecked();
    DoCheckClick();
  }
}

void TNeoDateTimePicker::WndProc(TMessage& Message) {
  TCustomDateTimePicker::WndProc(Message);
  // A program that unticks the box sends GDT_NONE to the control, and no change notification
  // follows. The inner picker's enabled state is therefore adjusted here, after the message has
  // taken effect.
  if (Message.Msg == DTM_SETSYSTEMTIME && Message.WParam == static_cast<WPARAM>(GDT_NONE) && GetShowCheckbox() &&
      !Designing() && FTimePicker)
    CoupleInnerPickerToCheck();
}

void TNeoDateTimePicker::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: CNNotify(Message); return;
    case WM_PAINT:
      // The inner picker is brought up to date once more before the first paint.
      if (FFirstRun) {
        FFirstRun = false;
        UpdateTimePicker();
      }
      inherited::Dispatch(Message);
      return;
    case WM_SIZE: case CM_COLORCHANGED:
      inherited::Dispatch(Message);
      UpdateTimePicker();
      return;
    case WM_KEYUP:
      // Ctrl+Delete empties the picker, but only if a null format exists to show the empty state.
      if (Message.WParam == VK_DELETE && GetKeyState(VK_CONTROL) < 0 && !FNullDateFormat.empty()) SetDateTime(0);
      inherited::Dispatch(Message);
      return;
    case WM_SETFOCUS:
      if (!Loading()) {
        if (FFocusLabel) SetLabelBold(true);
        // The border depends on the focus, so a non-client repaint is posted to run after the
        // focus change is complete. The digit buffers are emptied so that keys from an earlier
        // visit do not join the new ones.
        PostMessage(GetHandle(), WM_NCPAINT, 0, 0);
        FLast2Keys.clear();
        FLast4Keys.clear();
      }
      inherited::Dispatch(Message);
      return;
    case WM_KILLFOCUS:
      if (Loading()) {
        inherited::Dispatch(Message);
        return;
      }
      SetLabelBold(false);
      inherited::Dispatch(Message);
      if (HandleAllocated()) PostMessage(GetHandle(), WM_NCPAINT, 0, 0);
      return;
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(Message);
      // The label follows the picker's enabled state unless it was asked to stay enabled.
      if (FLabel && !FLabelAlwaysEnabled) FLabel->SetEnabled(GetEnabled());
      UpdateTimePicker();
      return;
    case CM_VISIBLECHANGED: case CM_SHOWINGCHANGED:
      inherited::Dispatch(Message);
      if (FLabel) {
        FLabel->SetVisible(GetVisible());
        UpdateLabel();
      }
      return;
    case CM_FONTCHANGED:
      inherited::Dispatch(Message);
      if ((Designing() || Loading()) && FLabel && GetParentFont()) FLabel->GetFont()->Assign(GetFont());
      return;
    case CM_PARENTFONTCHANGED:
      inherited::Dispatch(Message);
      if (FLabel && GetParentFont()) {
        FLabel->GetFont()->Assign(GetFont());
        UpdateLabel();
      }
      return;
    default: inherited::Dispatch(Message); return;
  }
}

// ---- label

String TNeoDateTimePicker::GetLabelCaption() const { return FLabel ? FLabel->GetCaption() : String(); }

void TNeoDateTimePicker::CreateLabel() {
  FLabel = new TNeoPickerLabel(this);
  FLabel->SetParent(GetParent());
  FLabel->SetFocusControl(this);
  FLabel->GetFont()->Assign(FLabelFont.get());
  FLabel->OnClick = [this](TObject*) {
    if (OnLabelClick) OnLabelClick(this);
  };
  FLabel->OnDblClick = [this](TObject*) {
    if (OnLabelDblClick) OnLabelDblClick(this);
  };
  FLabel->SetParentFont(FParentFnt);
}

// The label is created when a caption is first set. The other label setters only store their value
// until then, because UpdateLabel returns early without a label.
void TNeoDateTimePicker::SetLabelCaption(const String& Value) {
  if (!FLabel) CreateLabel();
  FLabel->SetCaption(Value);
  UpdateLabel();
}

void TNeoDateTimePicker::SetLabelPosition(TLabelPosition Value) {
  FLabelPosition = Value;
  UpdateLabel();
}

void TNeoDateTimePicker::SetLabelMargin(Integer Value) {
  FLabelMargin = Value;
  UpdateLabel();
}

void TNeoDateTimePicker::SetLabelTransparent(bool Value) {
  FLabelTransparent = Value;
  UpdateLabel();
}

void TNeoDateTimePicker::SetLabelAlwaysEnabled(bool Value) {
  FLabelAlwaysEnabled = Value;
  if (FLabel && Value) FLabel->SetEnabled(true);
  UpdateLabel();
}

// Any change to the label font reaches the label at once. The height becomes the new design height
// only if the change came from outside, not from the picker's own scaling.
void TNeoDateTimePicker::LabelFontChanged(TObject*) {
  UpdateLabel();
  if (Designing() && !Loading()) SetParentFont(false);
  if (!FLblUpdate) FLblFntHeight = FLabelFont->GetHeight();
}

void TNeoDateTimePicker::SetLabelBold(bool Value) {
  if (!FLabel) return;
  TFontStyles style = FLabel->GetFont()->GetStyle();
  if (Value) style.Include(fsBold);
  else style.Exclude(fsBold);
  FLabel->GetFont()->SetStyle(style);
}

// The order matters: assigning the font overwrites the bold style, so bold is set again from the
// focus state, and the position is worked out last because it depends on the text's width in that
// font. Positioning waits until the parent has a window.
void TNeoDateTimePicker::UpdateLabel() {
  if (!FLabel || !FLabel->GetParent()) return;
  FLabel->SetTransparent(FLabelTransparent);
  FLabel->GetFont()->Assign(FParentFnt ? GetFont() : FLabelFont.get());
  if (FFocusLabel) SetLabelBold(FHasFocus);
  if (FLabel->GetParent()->HandleAllocated()) UpdateLabelPos();
  FLabel->Invalidate();
}

// Measures the caption in a memory DC, so no window is needed; if none can be made, the width
// stays 0. DT_HIDEPREFIX leaves out the ampersand of a shortcut, so "&Name" is as wide as "Name".
// The margin grows with the scale: 4 becomes 6 at 1.5.
void TNeoDateTimePicker::UpdateLabelPos() {
  Integer textWidth = 0;
  if (HDC dc = CreateCompatibleDC(nullptr)) {
    {
      ControlPaint::TSelectFont font(dc, FLabel->GetFont());
      const String caption = FLabel->GetCaption();
      TRect r{0, 0, 1000, 255};
      DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_HIDEPREFIX);
      textWidth = r.right - r.left;
    }
    DeleteDC(dc);
  }
  const auto a = static_cast<Integer>(Round(GetDpiScale() * FLabelMargin));
  const Integer b = FBorderStyle == bsSingle ? 2 : 0;
  const TPoint p = NeoDateTimePicker::LabelOrigin(FLabelPosition, GetBoundsRect(), FLabel->GetWidth(),
                                                  FLabel->GetHeight(), textWidth, a, b);
  FLabel->SetBounds(p.x, p.y, FLabel->GetWidth(), FLabel->GetHeight());
  FLabel->SetVisible(GetVisible());
}

// An aligned picker gives up some of its own space so that the label stays visible. With a label
// 40 wide and a margin of 4 at scale 1, alTop at left 0 and width 200 becomes left 44 and width
// 156 for a label on the left; on the right only the width shrinks. A label on top moves the
// picker down by its height. The label is placed last, from the final bounds.
void TNeoDateTimePicker::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (FLabel && GetAlign() != alNone) {
    const Integer a = static_cast<Integer>(Round(GetDpiScale() * FLabelMargin));
    const TAlign align = GetAlign();
    const bool topBottomClient = align == alTop || align == alBottom || align == alClient;
    switch (static_cast<::TLabelPosition>(FLabelPosition)) {
      case lpLeftTop: case lpLeftCenter: case lpLeftBottom:
        if (topBottomClient) {
          ALeft += FLabel->GetWidth() + a;
          AWidth -= FLabel->GetWidth() + a;
        }
        break;
      case lpTopLeft: case lpTopCenter: case lpTopRight:
        if (align == alTop || align == alLeft || align == alRight || align == alClient) ATop += FLabel->GetHeight();
        break;
      case lpRightTop: case lpRightCenter: case lpRighBottom:
        if (topBottomClient) AWidth -= FLabel->GetWidth() + a;
        break;
      default: break;
    }
  }
  TCustomDateTimePicker::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateLabel();
}

// The label is a sibling of the picker, so it has to move to the new parent along with it.
void TNeoDateTimePicker::SetParent(TWinControl* AParent) {
  TCustomDateTimePicker::SetParent(AParent);
  if (FLabel) {
    FLabel->SetParent(AParent);
    FLabel->SetVisible(GetVisible());
    UpdateLabel();
  }
}

void TNeoDateTimePicker::ChangeScale(Integer M, Integer D) {
  TCustomDateTimePicker::ChangeScale(M, D);
  if (Loading()) return;
  // The platform scales a form when its window is made, after loading: the size taken here is not
  // a designed one, or the label font would be scaled a second time from it.
  FLblUpdate = true;
  FLabelFont->SetSize(GetFont()->GetSize());
  FLblUpdate = false;
}

// ---- validation balloon

void TNeoDateTimePicker::SetToolTip(TNeoToolTip* Value) {
  // The subscription moves from the old tooltip to the new one, so Notification hears when the
  // current one is freed and clears the pointer.
  if (FToolTip == Value) return;
  if (FToolTip) FToolTip->RemoveFreeNotification(this);
  FToolTip = Value;
  if (FToolTip) FToolTip->FreeNotification(this);
}

void TNeoDateTimePicker::ShowValidation(const String& Text) {
  // The balloon window is created at the first message and reused until HideValidation deletes it.
  if (!FToolTipWindow) FToolTipWindow = new TNeoToolTipWindow(this);
  FToolTipWindow->SetText(Text);
  FToolTipWindow->Show(this, FToolTip);
}

void TNeoDateTimePicker::HideValidation() {
  // The member is cleared before the delete, so nothing can reach the window while it is being
  // destroyed. Without a window, deleting null does nothing.
  TNeoToolTipWindow* window = FToolTipWindow;
  FToolTipWindow = nullptr;
  delete window;
}

// ---------------------------------------------------------------------------------------------
// Published properties

void RegisterNeoDateTimePickerRtti() {
  // Each picker's constructor calls this, and the flag makes the registration happen only once,
  // even with several threads.
  static std::once_flag once;
  std::call_once(once, [] {
    using C = TCustomDateTimePicker;
    using T = TNeoDateTimePicker;
    Publish<C>()
        .Property(u"AutoTab", &C::GetAutoTab, &C::SetAutoTab).Default(false)
        .Property(u"AutoTabToNext", &C::GetAutoTabToNext, &C::SetAutoTabToNext).Default(true);
    // A declared default must match what a new picker starts with: clBlack, for example, repeats
    // the colour set in the TCustomDateTimePicker constructor.
    Publish<T>()
        .Property(u"BorderColor", &T::GetBorderColor, &T::SetBorderColor).Type(u"TColor").Default(clBlack)
        .Property(u"Kind", &T::GetKind, &T::SetKind).Default(dkDateTime)
        .Property(u"TimeFormat", &T::GetTimeFormat, &T::SetTimeFormat)
        .Property(u"NullDateFormat", &T::GetNullDateFormat, &T::SetNullDateFormat)
        .Property(u"LabelCaption", &T::GetLabelCaption, &T::SetLabelCaption)
        .Property(u"LabelFont", &T::GetLabelFont, &T::SetLabelFont)
        .Property(u"LabelPosition", &T::GetLabelPosition, &T::SetLabelPosition).Default(NeoDateTimePicker::lpLeftTop)
        .Property(u"LabelMargin", &T::GetLabelMargin, &T::SetLabelMargin).Default(4)
        .Property(u"LabelTransparent", &T::GetLabelTransparent, &T::SetLabelTransparent).Default(false)
        .Property(u"FocusLabel", &T::GetFocusLabel, &T::SetFocusLabel).Default(false)
        .Property(u"LabelAlwaysEnabled", &T::GetLabelAlwaysEnabled, &T::SetLabelAlwaysEnabled).Default(false)
        .Property(u"Version", &T::GetVersion, &T::SetVersion);
    RegisterClasses({T::StaticClass()});
  });
}
