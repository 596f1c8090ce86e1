// TNsgSpinEdit: the text is the value; the getters parse it, the setters clamp and format it, and
// the spin button and the arrow and page keys step it by the field under the caret.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "lib/grid/editing/NsgGdiScopeInternal.h"
#include "lib/grid/editing/NsgSpin.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Messages.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

// Implements an edit control for integers, floats, dates or times, with a spin button as its child
// window. FSpinType selects the getter and setter pair: a step reads the text through the getter,
// adds the increment and hands the sum to the setter, which writes the text back. Typed characters
// are filtered by IsValidChar, but the range is enforced only when a setter runs or the focus
// leaves. Dispatch takes the stepping keys before the base class sees them and lays the button out
// again after a resize. Dates and times set while a form loads are kept in fields until Loaded
// shows them.
ZELK_ENUM_INFO(TNsgSpinType, sptNormal, sptFloat, sptDate, sptTime)
ZELK_ENUM_INFO(TSpinDirection, spVertical, spHorizontal)
ZELK_ENUM_INFO(TEditAlign, eaLeft, eaRight, eaCenter)

namespace {

// The 1-based positions of the first separator in Text and of the next one after it (0: none).
std::pair<Integer, Integer> SeparatorPositions(Char Separator, const String& Text) {
  // "15.03.2024" with a dot gives {3, 6}; "8:30" with a colon gives {2, 0}.
  const Integer p1 = Pos(Separator, Text);
  const Integer p2 = p1 > 0 ? Pos(Separator, Text, p1 + 1) : 0;
  return {p1, p2};
}

Integer CountOf(Char C, const String& Text) { return static_cast<Integer>(std::count(Text.begin(), Text.end(), C)); }

bool OneOf(Char C, std::initializer_list<Char> Set) { return std::find(Set.begin(), Set.end(), C) != Set.end(); }

}  // namespace

void RegisterNsgSpinRtti() {
  // Every constructor calls this, so the flag keeps the class from being published and registered
  // again.
  static std::once_flag once;
  std::call_once(once, [] {
    using E = TNsgSpinEdit;
    Publish<E>()
        .Property(u"AllowEmptyValue", &E::GetAllowEmptyValue, &E::SetAllowEmptyValue).Default(false)
        .Property(u"DateValue", &E::GetDateValue, &E::SetDateValue).Type(u"TDateTime")
        .Property(u"Direction", &E::GetDirection, &E::SetDirection).Default(spVertical)
        .Property(u"EditAlign", &E::GetEditAlign, &E::SetEditAlign).Default(eaLeft)
        .Property(u"EditorEnabled", &E::GetEditorEnabled, &E::SetEditorEnabled).Default(true)
        .Property(u"ExcelStyleDecimalSeparator", &E::GetExcelStyleDecimalSeparator, &E::SetExcelStyleDecimalSeparator)
        .Default(false)
        .Property(u"FloatValue", &E::GetFloatValue, &E::SetFloatValue)
        .Property(u"Increment", &E::GetIncrement, &E::SetIncrement).Default(1)
        .Property(u"IncrementFloat", &E::GetIncrementFloat, &E::SetIncrementFloat)
        .Property(u"IncrementFloatPage", &E::GetIncrementFloatPage, &E::SetIncrementFloatPage)
        .Property(u"IncrementHours", &E::GetIncrementHours, &E::SetIncrementHours).Default(1)
        .Property(u"IncrementMinutes", &E::GetIncrementMinutes, &E::SetIncrementMinutes).Default(1)
        .Property(u"IncrementSeconds", &E::GetIncrementSeconds, &E::SetIncrementSeconds).Default(1)
        .Property(u"MaxDateValue", &E::GetMaxDateValue, &E::SetMaxDateValue).Type(u"TDateTime")
        .Property(u"MaxFloatValue", &E::GetMaxFloatValue, &E::SetMaxFloatValue)
        .Property(u"MaxValue", &E::GetMaxValue, &E::SetMaxValue).Default(100)
        .Property(u"MinDateValue", &E::GetMinDateValue, &E::SetMinDateValue).Type(u"TDateTime")
        .Property(u"MinFloatValue", &E::GetMinFloatValue, &E::SetMinFloatValue)
        .Property(u"MinValue", &E::GetMinValue, &E::SetMinValue).Default(0)
        .Property(u"Precision", &E::GetPrecision, &E::SetPrecision).Default(0)
        .Property(u"ReturnIsTab", &E::GetReturnIsTab, &E::SetReturnIsTab).Default(false)
        .Property(u"ShowSeconds", &E::GetShowSeconds, &E::SetShowSeconds).Default(true)
        .Property(u"SpinFlat", &E::GetSpinFlat, &E::SetSpinFlat).Default(false)
        .Property(u"SpinTransparent", &E::GetSpinTransparent, &E::SetSpinTransparent).Default(false)
        .Property(u"SpinType", &E::GetSpinType, &E::SetSpinType).Default(sptNormal)
        .Property(u"TimeValue", &E::GetTimeValue, &E::SetTimeValue).Type(u"TDateTime")
        .Property(u"Value", &E::GetValue, &E::SetValue);
    RegisterClasses({TNsgSpinEdit::StaticClass()});
  });
}

TNsgSpinEdit::TNsgSpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  RegisterNsgSpinRtti();
  TControlStyle style = GetControlStyle();
  // With csSetCaption in the style, naming the control could also put the name into its text,
  // which here is the value.
  style.Exclude(csSetCaption);
  SetControlStyle(style);
  FButton = new TNsgSpinButton(this);
  FButton->SetBounds(0, 0, 15, 17);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->SetFocusControl(this);
  // Virtual calls, so that a descendant's override receives every click.
  FButton->OnUpClick = [this](TObject* Sender) { UpClick(Sender); };
  FButton->OnDownClick = [this](TObject* Sender) { DownClick(Sender); };
  SetText(u"0");
}

TNsgSpinEdit::~TNsgSpinEdit() {
  // The button is an owned component, freed with the others.
  FButton = nullptr;
}

// ---- clamping

namespace {

// Equal bounds mean no limit; otherwise below the minimum gives the minimum, above the maximum the
// maximum (reversed bounds thus always give one of them).
template <class T> T Limited(T Value, T Min, T Max) {
  // With reversed bounds 10 and 5, 7 is below the minimum and gives 10, while 12 is above the
  // maximum and gives 5.
  if (Min == Max) return Value;
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}

}  // namespace

Integer TNsgSpinEdit::CheckValue(Integer Value) const { return Limited(Value, FMinValue, FMaxValue); }
Double TNsgSpinEdit::CheckFloatValue(Double Value) const { return Limited(Value, FMinFloatValue, FMaxFloatValue); }
TDateTime TNsgSpinEdit::CheckDateValue(TDateTime Value) const { return Limited(Value, FMinDateValue, FMaxDateValue); }

// ---- values

Integer TNsgSpinEdit::GetValue() {
  // Empty text counts as 0, and text that is no integer as the minimum. The result is not clamped:
  // a typed 500 comes back as 500 until a setter or ClampOnExit limits it.
  const String s = Trim(GetText());
  if (s.empty()) return 0;
  Integer v = 0;
  return TryStrToInt(s, v) ? v : FMinValue;
}

void TNsgSpinEdit::SetValue(Integer Value) {
  SetText(IntToStr(CheckValue(Value)));
  // Without typing the caret has no use, so the whole number is shown selected.
  if (!FEditorEnabled) SelectAll();
}

Double TNsgSpinEdit::GetFloatValue() {
  Double v = 0;
  return TryStrToFloat(GetText(), v) ? v : static_cast<Double>(FMinValue);
}

void TNsgSpinEdit::SetFloatValue(Double Value) {
  const Double v = CheckFloatValue(Value);
  // Precision 0 means the general format with up to 15 significant digits, not zero decimals: 3.5
  // stays 3.5. Precision 2 shows it with two decimals, as 3.50.
  SetText(FPrecision == 0 ? FloatToStrF(v, ffGeneral, 15, 0) : FloatToStrF(v, ffFixed, 15, FPrecision));
}

TDateTime TNsgSpinEdit::GetDateValue() {
  const String s = GetText();
  // "0" is the text the constructor sets, so a control switched to dates before any input starts
  // from the current moment.
  if (s.empty() || s == u"0") return Now();
  TDateTime v = 0;
  return TryStrToDate(s, v) ? v : FMinDateValue;
}

void TNsgSpinEdit::SetDateValue(TDateTime Value) {
  // The field keeps the value unclamped, even during loading, when the bounds may not have been
  // read yet; Loaded reads it from here.
  FDateValue = Value;
  if (Loading()) return;
  ShowKeepingCaret(DateToStr(CheckDateValue(Value)));
}

TDateTime TNsgSpinEdit::GetTimeValue() {
  TDateTime v = 0;
  return TryStrToTime(GetText(), v) ? v : 0;
}

void TNsgSpinEdit::SetTimeValue(TDateTime Value) {
  FTimeValue = Value;
  if (Loading()) return;
  // Times share the date bounds; there is no separate pair for them.
  ShowKeepingCaret(TimeText(CheckDateValue(Value)));
}

String TNsgSpinEdit::TimeText(TDateTime Value) const {
  // In these format strings nn is the minutes and the colon stands for the locale's time
  // separator, the one StepTime looks for.
  return FShowSeconds ? FormatDateTime(FormatSettings.LongTimeFormat, Value) : FormatDateTime(u"h:nn", Value);
}

void TNsgSpinEdit::ShowKeepingCaret(const String& AText) {
  // StepDate and StepTime pick the field by the caret, and setting the text would move it. Putting
  // it back lets repeated clicks go on stepping the same field.
  const Integer caret = GetSelStart();
  SetText(AText);
  SetSelStart(caret);
}

void TNsgSpinEdit::ReshowValue() {
  // Reading and writing back parses the current text by the current type, then clamps and formats
  // it. Text that the new type cannot parse becomes that getter's fallback.
  switch (FSpinType) {
    case sptNormal: SetValue(GetValue()); break;
    case sptFloat: SetFloatValue(GetFloatValue()); break;
    case sptDate: SetDateValue(GetDateValue()); break;
    case sptTime: SetTimeValue(GetTimeValue()); break;
  }
}

void TNsgSpinEdit::SetSpinType(TNsgSpinType Value) {
  FSpinType = Value;
  ReshowValue();
}

void TNsgSpinEdit::SetPrecision(Integer Value) {
  FPrecision = std::max(0, Value);
  ReshowValue();
}

void TNsgSpinEdit::Loaded() {
  // The inherited call comes first because it ends the loading state, in which the date and time
  // setters show nothing. The text must then be filled from the stored fields before SetSpinType,
  // which takes the value from the text.
  inherited::Loaded();
  if (FSpinType == sptDate) SetText(DateToStr(FDateValue));
  if (FSpinType == sptTime) SetText(TimeText(FTimeValue));
  SetSpinType(FSpinType);
}

// ---- stepping

void TNsgSpinEdit::UpClick(TObject*) { SpinUp(false); }
void TNsgSpinEdit::DownClick(TObject*) { SpinDown(false); }
void TNsgSpinEdit::SpinUp(bool Page) { Step(true, Page); }
void TNsgSpinEdit::SpinDown(bool Page) { Step(false, Page); }

void TNsgSpinEdit::Step(bool Up, bool Page) {
  // Read-only stops the button and the keys alike, since both end up here.
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  const Integer sign = Up ? 1 : -1;
  switch (FSpinType) {
    // The setter clamps the sum, so with a maximum of 100 a step up from 100 stays at 100. Page
    // makes a difference for floats only.
    case sptNormal: SetValue(GetValue() + sign * FIncrement); break;
    case sptFloat: SetFloatValue(GetFloatValue() + sign * (Page ? FIncrementFloatPage : FIncrementFloat)); break;
    case sptDate: SetDateValue(StepDate(GetDateValue(), sign)); break;
    case sptTime: SetTimeValue(StepTime(GetTimeValue(), Up)); break;
  }
}

TDateTime TNsgSpinEdit::StepDate(TDateTime Value, Integer Sign) {
  const String format = UpperCase(FormatSettings.ShortDateFormat);
  // "dd.MM.yyyy" has M at 4 and D at 1, so the day comes first; "M/d/yyyy" has M at 1 and D at 3,
  // so the month does.
  FUsDates = Pos(u'M', format) < Pos(u'D', format);
  const auto [p1, p2] = SeparatorPositions(FormatSettings.DateSeparator, GetText());
  const Integer c = GetSelStart();
  // The caret counts the characters before it. In "15.03.2024" the separators are at 3 and 6, so
  // carets 0 to 2 mean the first field, 3 to 5 the second and 6 onwards the year.
  const Integer field = c < p1 ? 0 : c < p2 ? 1 : 2;
  const bool monthField = FUsDates ? field == 0 : field == 1;
  if (field == 2) {
    // The same month and day a year on; 29 February becomes 28 February in a common year.
    Word y, m, d;
    DecodeDate(Value, y, m, d);
    const auto year = static_cast<Word>(y + Sign);
    const Word day = std::min(d, DaysInAMonth(year, m));
    // A date before 30 December 1899 is negative, yet its fraction still counts forward from
    // midnight: -1.25 is 29 December, 06:00. The time is therefore taken without its sign and
    // applied again in the direction of the new date's sign.
    const TDateTime time = std::fabs(Value - std::trunc(Value));
    const TDateTime date = EncodeDate(year, m, day);
    return date >= 0 ? date + time : date - time;
  }
  // IncMonth limits the day to the length of the new month, so 31 January steps up to the last day
  // of February.
  if (monthField) return IncMonth(Value, Sign);
  return Value + Sign;
}

TDateTime TNsgSpinEdit::StepTime(TDateTime Value, bool Up) {
  // In "8:30:00" the separators are at 2 and 5: carets 0 and 1 step the hours, 2 to 4 the minutes,
  // 5 onwards the seconds. In "8:30" the second position is 0, which every caret reaches, so only
  // the FShowSeconds test keeps the minutes from being stepped as seconds.
  const auto [p1, p2] = SeparatorPositions(FormatSettings.TimeSeparator, GetText());
  const Integer c = GetSelStart();
  TDateTime step;
  if (c < p1)
    step = EncodeTime(static_cast<Word>(FIncrementHours), 0, 0, 0);
  else if (FShowSeconds && c >= p2)
    step = EncodeTime(0, 0, static_cast<Word>(FIncrementSeconds), 0);
  else
    step = EncodeTime(0, static_cast<Word>(FIncrementMinutes), 0, 0);
  if (Up) return Value + step;
  // The added day keeps the result from going negative. One hour down from 0:30 gives about 0.979,
  // which is 23:30; from 8:30 it gives 1.3125, and taking the day off again leaves 7:30.
  TDateTime v = Value + 1.0 - step;
  if (v > 1.0) v -= 1.0;
  return v;
}

// ---- key filter

bool TNsgSpinEdit::IsValidChar(Char& Key) {
  // Backspace deletes text, so it depends on the editor being enabled and skips all the rules
  // below.
  if (Key == 8) return FEditorEnabled;
  const TFormatSettings& fs = FormatSettings;
  // The first, broad choice; the tests below can only narrow it. Enter is left out, since the edit
  // is created multi-line and could take it as a line break.
  bool ok = OneOf(Key, {fs.DecimalSeparator, fs.ThousandSeparator, fs.TimeSeparator, fs.DateSeparator, u'-'}) ||
            IsNumberChar(Key) || (Key < 32 && Key != 13);
  auto collides = [&](Char Separator) {
    return OneOf(Separator, {fs.DecimalSeparator, fs.ThousandSeparator, u'-', u'+'});
  };
  // A date or time separator belongs to its own type, unless the locale uses the same character in
  // numbers. Where the date separator is a minus, for example, it must stay typable as the sign of
  // an integer or float.
  if (Key == fs.TimeSeparator && FSpinType != sptTime) {
    if (!collides(fs.TimeSeparator) || FSpinType == sptDate) ok = false;
  }
  if (Key == fs.DateSeparator && FSpinType != sptDate) {
    if (!collides(fs.DateSeparator) || FSpinType == sptTime) ok = false;
  }
  const String text = GetText();
  const Integer selStart = GetSelStart();
  // A minus is accepted only at the very start, and when the text already has one, only if the
  // selection covers it and typing replaces it.
  if (Key == u'-') {
    if (Pos(u'-', text) == 0)
      ok = ok && selStart == 0;
    else
      ok = ok && Pos(u'-', GetSelText()) > 0 && selStart == 0;
  }
  if (FSpinType == sptNormal && !IsNumberChar(Key) && Key != u'-') ok = false;
  if (FSpinType == sptFloat && Key != 27 && Key != 13 && Key != 8) {
    const Integer p = Pos(fs.DecimalSeparator, text);
    if (Key == fs.ThousandSeparator) ok = false;
    // A second decimal separator passes only when the selection includes the first one.
    if (Key == fs.DecimalSeparator && p > 0 && Pos(fs.DecimalSeparator, GetSelText()) == 0) ok = false;
    // Stops typing once the decimals are full. With precision 2 and "1,25" the separator is at 2
    // and the length 4 reaches 2 + 2, so a digit behind the separator is refused; one before it,
    // or one replacing a selection, is not.
    if (FPrecision > 0 && p > 0 && selStart >= p && GetSelLength() == 0 && ok &&
        static_cast<Integer>(text.size()) >= FPrecision + p)
      ok = false;
  }
  // Two separators are enough for hours, minutes and seconds.
  if (FSpinType == sptTime && Key == fs.TimeSeparator && CountOf(fs.TimeSeparator, text) >= 2) ok = false;
  if (!FEditorEnabled && ok && Key >= 32) ok = false;
  return ok;
}

void TNsgSpinEdit::KeyPress(Char& Key) {
  if (!IsValidChar(Key)) {
    // A zero key drops the character, and returning here keeps the inherited handler from seeing
    // it.
    Key = 0;
    MessageBeep(0);
    return;
  }
  inherited::KeyPress(Key);
}

void TNsgSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FReturnIsTab) {
    Key = VK_TAB;
    // The posted Tab goes through the message queue like a typed one; changing Key alone affects
    // only the rest of this call.
    PostMessage(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  }
  // Delete arrives as a key and not as a character, so IsValidChar cannot stop it.
  if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
  inherited::KeyDown(Key, Shift);
}

// ---- messages

void TNsgSpinEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      // The stepping keys are consumed here and never reach KeyDown or the edit, which would
      // otherwise move the caret and so change the field being stepped.
      switch (Message.WParam) {
        case VK_PRIOR: SpinUp(true); break;
        case VK_NEXT: SpinDown(true); break;
        case VK_UP: UpClick(this); break;
        case VK_DOWN: DownClick(this); break;
        default: inherited::Dispatch(Message); return;
      }
      Message.Result = 0;
      return;
    case WM_CHAR:
      // The keypad's decimal key (scan code bit 6, key data bit 22) types the locale's separator.
      if (FExcelStyleDecimalSeparator && Message.WParam == u'.' && (Message.LParam & (1 << 22)) != 0)
        Message.WParam = FormatSettings.DecimalSeparator;
      break;
    case WM_PASTE:
    case WM_CUT:
      // Paste and cut change the text without passing through KeyPress, so they are dropped here.
      if (!FEditorEnabled || GetReadOnly()) return;
      break;
    case CM_ENTER:
      // GetKeyState is negative while the button is down. Entering by a click leaves the caret
      // where the user clicked, unless the editor is disabled and the caret has no use.
      if (GetAutoSelect() && (GetKeyState(VK_LBUTTON) >= 0 || !FEditorEnabled)) SelectAll();
      break;
    case CM_EXIT:
      inherited::Dispatch(Message);
      ClampOnExit();
      return;
    case WM_SIZE:
      inherited::Dispatch(Message);
      WMSize(Message);
      return;
    case CM_ENABLEDCHANGED:
      if (FButton) FButton->SetEnabled(GetEnabled());
      break;
    default: break;
  }
  inherited::Dispatch(Message);
}

void TNsgSpinEdit::ClampOnExit() {
  // The text is rewritten only when its value is out of range, so a valid entry such as "007"
  // stays as typed.
  switch (FSpinType) {
    case sptNormal:
      if (const Integer v = GetValue(); CheckValue(v) != v) SetValue(v);
      break;
    case sptFloat:
      if (const Double v = GetFloatValue(); CheckFloatValue(v) != v) SetFloatValue(v);
      break;
    case sptDate:
      if (const TDateTime v = GetDateValue(); CheckDateValue(v) != v) SetDateValue(v);
      break;
    case sptTime:
      if (const TDateTime v = GetTimeValue(); CheckDateValue(v) != v) SetTimeValue(v);
      break;
  }
}

// ---- layout

void TNsgSpinEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Multi-line only so that the formatting rectangle can be set; the edit stays one line.
  Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
  // Both alignment bits are cleared first, so that whatever the base class set cannot mix with
  // FEditAlign.
  Params.Style &= ~static_cast<DWORD>(ES_RIGHT | ES_CENTER);
  if (FEditAlign == eaRight) Params.Style |= ES_RIGHT;
  if (FEditAlign == eaCenter) Params.Style |= ES_CENTER;
}

void TNsgSpinEdit::CreateWnd() {
  inherited::CreateWnd();
  // The formatting rectangle belongs to the window, so it must be set again each time the window
  // is created, including after RecreateWnd.
  SetEditRect();
}

void TNsgSpinEdit::SetEditRect() {
  if (!HandleAllocated() || !FButton) return;
  const Integer edge = GetBorderStyle() == bsNone ? 3 : 0;
  const TRect client = GetClientRect();
  // Keeps the text clear of the button. With a client width of 100, a 15 pixel button and no
  // border, the right edge is 100 - 15 - 2 - 3 = 80.
  RECT r{edge, edge, client.right - FButton->GetWidth() - 2 - edge, client.bottom + 1};
  SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

Integer TNsgSpinEdit::GetMinHeight() {
  const TFontHeights heights = MeasureFontHeights(GetFont());
  // With a font height of 16 and a system height of 13 this is 16 + 3 + 2 = 21, and a single
  // border adds four border widths.
  Integer result = heights.Font + std::min(heights.Font, heights.System) / 4 + 2;
  if (GetBorderStyle() == bsSingle) result += GetSystemMetrics(SM_CYBORDER) * 4;
  return result;
}

void TNsgSpinEdit::WMSize(TMessage&) {
  if (!FButton) return;
  const Integer minHeight = GetMinHeight();
  if (GetHeight() < minHeight) {
    // The new height brings another WM_SIZE, which does the layout, so this pass stops here.
    SetBounds(GetLeft(), GetTop(), GetWidth(), minHeight);
    return;
  }
  // The class library's controls are new-style and sunken (Ctl3D) here.
  const Integer m = GetBorderStyle() == bsSingle ? 5 : 1;
  // The button keeps its width and moves to the right edge: at width 100 with a single border and
  // a 15 pixel button, its left is 80. The text rectangle follows, as it depends on the button's
  // width.
  FButton->SetBounds(GetWidth() - FButton->GetWidth() - m, 0, FButton->GetWidth(), GetHeight() - m);
  SetEditRect();
}

void TNsgSpinEdit::Relayout() {
  // Each width change causes a WM_SIZE and with it a new layout; the second one restores the
  // original width.
  SetWidth(GetWidth() + 1);
  SetWidth(GetWidth() - 1);
}

void TNsgSpinEdit::SetDirection(TSpinDirection Value) {
  if (FDirection == Value) return;
  FDirection = Value;
  FButton->SetDirection(Value);
  Relayout();
}

void TNsgSpinEdit::SetSpinTransparent(bool Value) {
  FSpinTransparent = Value;
  FButton->GetUpButton()->SetTransparent(Value);
  FButton->GetDownButton()->SetTransparent(Value);
  Relayout();
}

void TNsgSpinEdit::SetSpinFlat(bool Value) {
  FSpinFlat = Value;
  FButton->GetUpButton()->SetFlat(Value);
  FButton->GetDownButton()->SetFlat(Value);
}

void TNsgSpinEdit::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  FButton->SetIsWinXP(Value);
}

void TNsgSpinEdit::SetEditAlign(TEditAlign Value) {
  if (FEditAlign == Value) return;
  FEditAlign = Value;
  // Indexed by TEditAlign, so the entries must keep its order: left, right, center.
  static constexpr TAlignment Alignments[] = {taLeftJustify, taRightJustify, taCenter};
  SetAlignment(Alignments[Value]);
  // CreateParams turns the alignment into window styles, so the window has to be created anew to
  // show it.
  RecreateWnd();
}
