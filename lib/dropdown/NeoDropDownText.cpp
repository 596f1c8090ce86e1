// The dropdown edit's text model: the value between Prefix and Suffix, the edit types, numbers
// read and written with the current FormatSettings (never the C locale), the modified flag and
// the selections the input rules rely on. Nothing here raises on what a user typed: a text that
// is no number reads 0.
#include <cmath>

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool IsNumberType(TDropDownEditType T) { return T == etNumeric || T == etFloat || T == etMoney; }

bool Contains(const String& S, Char C) { return S.find(C) != String::npos; }

// 1-based position of C in S, 0 when absent.
Integer PosOf(Char C, const String& S) {
  std::size_t i = S.find(C);
  return i == String::npos ? 0 : static_cast<Integer>(i) + 1;
}

// A precision of 2 and the type n give "%.2n". Callers must not pass a negative precision;
// SetFloatValue switches to "%g" for those.
String PrecisionFormat(SmallInt Precision, Char Type) {
  return u"%." + IntToStr(static_cast<Integer>(Precision)) + String(1, Type);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text

String TNeoCustomDropDown::GetText() {
  String s = TCustomMaskEdit::GetText();
  if (!FPrefix.empty() && s.compare(0, FPrefix.size(), FPrefix) == 0) s.erase(0, FPrefix.size());
  // The suffix is cut off by length alone, without a comparison, so whatever writes the raw text
  // has to keep the suffix at its end. Raw text no longer than the suffix reads as empty.
  if (!FSuffix.empty()) s.resize(s.size() > FSuffix.size() ? s.size() - FSuffix.size() : 0);
  return s;
}

void TNeoCustomDropDown::SetText(const String& Value) {
  String v = Value;
  // A blank number becomes "0" before any formatting. With type etMoney, precision 2 and US
  // settings, "1234.5" then turns into "1,234.50". "Error" is let through as a message, because
  // ParseFloat would turn it into 0.
  if (v.empty() && (IsNumberType(FEditType) || FEditType == etHex)) v = u"0";
  if (FPrecision > 0 && !v.empty() && v != u"Error") {
    if (FEditType == etMoney) v = Format(PrecisionFormat(FPrecision, u'n'), {ParseFloat(v)});
    else if (FEditType == etFloat) v = Format(PrecisionFormat(FPrecision, u'f'), {ParseFloat(v)});
  }
  if (FEditType == etHex) v = AnsiUpperCase(v);
  SetEditText(RawText(v));
  // The text a cancelled popup restores is the one it opened with: a value shown while it is
  // open (a picker previewing its choice) does not replace it.
  if (!FDroppedDown) FOldText = v;
  // Setting the text counts as a fresh value, not as an edit. SetFloatValue and SetIntValue
  // therefore raise the flag again after calling this method.
  SetModified(false);
}

String TNeoCustomDropDown::SelectedValueText() {
  const String text = GetText();
  const Integer from = std::max(0, ValueOffset(GetSelStart()));
  // A start at or past the end returns early, since substr throws when it begins beyond the text.
  // It also stops at the end of the value, so a selection running into the suffix yields value
  // characters only.
  if (from >= static_cast<Integer>(text.size())) return String();
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(GetSelLength()));
}

// ---------------------------------------------------------------------------------------------
// Edit type and precision

void TNeoCustomDropDown::SetEditType(TDropDownEditType Value) {
  if (!AssignChanged(FEditType, Value)) return;
  if (Value == etPassword) {
    SetPasswordChar(u'*');
    FCanUndo = false;
    RecreateWnd();
  } else {
    SetPasswordChar(0);
  }
  // Text the new type can hold is kept, anything else is reset to 0. "1.5" is kind 1, so it
  // survives a switch to etFloat but not to etNumeric; "FF" is kind 5 and survives only as etHex.
  // The setters format by FEditType, which must already hold the new type here.
  const Byte kind = NumberTextKind(GetText());
  switch (Value) {
    case etNumeric:
      if (kind != 0) SetIntValue(0);
      break;
    case etFloat: case etMoney:
      if (kind > 1) SetFloatValue(0);
      break;
    case etHex:
      if (kind != 0 && kind != 5) SetIntValue(0);
      break;
    default: break;
  }
  if (FDesignTime && Value == etFloat && FPrecision == 0) FPrecision = 2;
}

void TNeoCustomDropDown::SetPrecision(SmallInt Value) {
  if (Value == FPrecision) return;
  if (FEditType != etString && FEditType != etFloat && FEditType != etMoney && FEditType != etValidChars) return;
  FPrecision = Value;
  // The value is written again so that the text shows the new number of decimals: with precision
  // 3, "1.5" becomes "1.500". Text that is no plain number is replaced by 0. Both paths leave the
  // control marked as modified.
  if (NumberTextKind(GetText()) > 1) SetFloatValue(0);
  else SetFloatValue(GetFloatValue());
}

// ---------------------------------------------------------------------------------------------
// Numbers

Double TNeoCustomDropDown::ParseFloat(const String& S) {
  // TryStrToFloat rejects thousand separators, so they are removed first. The check for a finite
  // value keeps infinities and NaN away from callers that go on calculating.
  String s = Contains(S, LocaleThousandSeparator()) ? StripThousandSeparators(S) : S;
  Double value = 0;
  if (!TryStrToFloat(s, value, FormatSettings) || !std::isfinite(value)) return 0;
  return value;
}

Double TNeoCustomDropDown::GetFloatValue() {
  const String text = GetText();
  switch (FEditType) {
    case etString: {
      Double value = 0;
      Integer code = 0;
      Val(text, value, code);
      return std::isfinite(value) ? value : 0;
    }
    case etNumeric: case etFloat: case etValidChars:
      if (text.empty() || text == u"Error" || text == u"-") return 0;
      return ParseFloat(text);
    case etMoney: {
      if (text.empty()) return 0;
      String s = StripThousandSeparators(text);
      // Half-typed amounts have to read sensibly: "12." loses its trailing separator and reads 12,
      // and a lone minus reads 0.
      if (!s.empty() && s.back() == LocaleDecimalSeparator()) s.pop_back();
      if (s.empty() || s == u"-") return 0;
      return ParseFloat(s);
    }
    case etHex: return text.empty() ? 0 : HexTextToInt(text);
    default: return 0;
  }
}

void TNeoCustomDropDown::SetFloatValue(Double Value) {
  const bool general = FPrecision < 0;
  switch (FEditType) {
    case etString: case etFloat: case etValidChars:
      SetText(general ? Format(u"%g", {Value}) : Format(PrecisionFormat(FPrecision, u'f'), {Value}));
      break;
    case etNumeric:
      SetText(general ? Format(u"%g", {Value}) : Format(PrecisionFormat(FPrecision, u'n'), {Value}));
      break;
    case etMoney:
      SetText(general ? Format(u"%g", {Value}) : Format(PrecisionFormat(FPrecision, u'f'), {Value}));
      // With a positive precision SetText has already grouped the digits. This call rebuilds the
      // integer part according to FAutoThousandSeparator, so the grouping disappears again when
      // that option is off.
      AutoSeparators();
      break;
    // As an example, -1 is shown as FFFFFFFF, which HexTextToInt turns back into -1.
    case etHex:
      // The low 32 bits of Trunc(Value), the width HexTextToInt reads back; a value beyond 64 bits
      // has no such integer and shows 0.
      SetText(std::fabs(Value) < 9.2e18
                  ? IntToHex(static_cast<Cardinal>(static_cast<UInt64>(static_cast<Int64>(std::trunc(Value)))), 0)
                  : String(u"0"));
      break;
    default: break;
  }
  // This has to follow SetText, which clears the flag.
  SetModified(true);
}

void TNeoCustomDropDown::SetIntValue(Integer Value) {
  switch (FEditType) {
    case etNumeric: case etFloat: SetText(IntToStr(Value)); break;
    case etMoney:
      SetText(IntToStr(Value));
      AutoSeparators();
      break;
    case etHex: SetText(IntToHex(Value, 0)); break;
    default: break;
  }
  SetModified(true);
}

void TNeoCustomDropDown::SetModified(bool Value) {
  // While loading, with the editor disabled or when read-only, both flags keep their former state,
  // even if SetText has just changed the text.
  if (GetComponentState().Contains(csLoading) || !FEditorEnabled || GetReadOnly()) return;
  TCustomMaskEdit::SetModified(Value);
  FIsModified = Value;
}

// ---------------------------------------------------------------------------------------------
// Selections and positions

void TNeoCustomDropDown::SelectAll() {
  const auto length = static_cast<Integer>(GetText().size());
  SetSelStart(0);
  SetSelLength(length);
  // The length counts the value alone, so moving the start behind the prefix leaves prefix and
  // suffix unselected. The length is set a second time because moving the start collapses the
  // selection.
  if ((!FPrefix.empty() && GetSelStart() < PrefixLength()) || !FSuffix.empty()) {
    SetSelStart(PrefixLength());
    SetSelLength(length);
  }
}

// PosOf counts from 1 and the caret from 0, so the position of the separator is also the caret
// place right behind it. In "12.5" that is 3, and SelectBeforeDecimal uses 3 - 1 = 2. Without a
// separator both go to the start of the value.
void TNeoCustomDropDown::SelectAfterDecimal() {
  const Integer p = PosOf(LocaleDecimalSeparator(), GetText());
  SetSelStart(p == 0 ? PrefixLength() : RawOffset(p));
}

void TNeoCustomDropDown::SelectBeforeDecimal() {
  const Integer p = PosOf(LocaleDecimalSeparator(), GetText());
  SetSelStart(p == 0 ? PrefixLength() : RawOffset(p - 1));
}

// Gives the 1-based position after the last integer digit, counting neither thousand separators
// nor, for signed number types, the minus. "1,234.5" and "-1,234.5" both give 5.
Integer TNeoCustomDropDown::IntegerPartEnd(const String& S) {
  const String s = StripThousandSeparators(S);
  const Integer p = PosOf(LocaleDecimalSeparator(), s);
  Integer end = p > 0 ? p : static_cast<Integer>(s.size()) + 1;
  if (FSigned && IsNumberType(FEditType) && Contains(s, u'-')) --end;
  return end;
}

Integer TNeoCustomDropDown::DecimalPosition() {
  const String text = GetText();
  const Integer p = PosOf(LocaleDecimalSeparator(), text);
  if (p > 0) return RawOffset(p);
  // Without a separator the result lies one past the whole raw text, suffix included, so every
  // caret position compares as being before the decimals.
  return PrefixLength() + static_cast<Integer>(text.size() + FSuffix.size()) + 1;
}

bool TNeoCustomDropDown::IsSignKey(Char C) const { return FSigned && IsNumberType(FEditType) && C == u'-'; }

bool TNeoCustomDropDown::DecimalsFull() {
  const String text = GetText();
  const Integer k = ValueOffset(GetSelStart());
  const Integer p = PosOf(LocaleDecimalSeparator(), text);
  const auto length = static_cast<Integer>(text.size());
  if (FPrecision <= 0 || length - k > FPrecision || p == 0) return false;
  // True when the caret is behind the separator and no decimal place is left. In "1.25" with
  // precision 2, caret 2 gives true, while caret 1 is still in the integer part and gives false.
  return k >= p && length - p >= FPrecision;
}

bool TNeoCustomDropDown::SeparatorTooClose() {
  String rest = GetText();
  const Char ts = LocaleThousandSeparator();
  if (!Contains(rest, ts)) return false;
  Integer k = ValueOffset(GetSelStart());
  auto nearest = static_cast<Integer>(rest.size());
  // Each round cuts the text behind the separator found and moves k along with it, so distances
  // stay relative to the remainder. In "1,234" caret 5 is 3 away from the separator, which is
  // acceptable; caret 4 is only 2 away and returns true. A nearest distance above 3 also counts as
  // misplaced.
  for (Integer q = PosOf(ts, rest); q > 0; q = PosOf(ts, rest)) {
    const Integer distance = std::abs(q - k);
    nearest = std::min(nearest, distance);
    if (distance < 3) return true;
    if (q < k) k -= q;
    rest.erase(0, static_cast<std::size_t>(q));
  }
  return nearest > 3;
}

void TNeoCustomDropDown::RewriteEditText(const String& Raw) {
  // The edit reports the change at once (EN_CHANGE is sent, not posted); the flag never outlives
  // the rewrite, so a rewrite that changes nothing swallows no later notification.
  FBlockChange = true;
  SetEditText(Raw);
  FBlockChange = false;
}

// Only the integer part is generated anew; sign and fraction are carried over as typed, so
// trailing zeros survive. "-1234.50" splits into the minus, 1234 and ".50" and becomes
// "-1,234.50". The sign must be kept apart because the absolute value drops it, which matters for
// "-0.5".
void TNeoCustomDropDown::AutoSeparators() {
  const String text = GetText();
  if (text.empty()) return;
  String value = text;
  const bool negative = value[0] == u'-';
  if (negative) value.erase(0, 1);
  const Integer p = PosOf(LocaleDecimalSeparator(), value);
  const String fraction = p > 0 ? value.substr(static_cast<std::size_t>(p - 1), 255) : String();
  const Double whole = std::trunc(std::fabs(GetFloatValue()));
  String integer = Format(FAutoThousandSeparator ? u"%n" : u"%f", {whole});
  if (const Integer ds = PosOf(LocaleDecimalSeparator(), integer); ds > 0) integer.resize(static_cast<std::size_t>(ds - 1));
  const String raw = RawText((negative ? u"-" : u"") + integer + fraction);
  const Integer selStart = GetSelStart();
  const auto oldLength = static_cast<Integer>(text.size());
  if (raw != TCustomMaskEdit::GetText()) RewriteEditText(raw);
  const auto newLength = static_cast<Integer>(GetText().size());
  // Shifting the caret by the change in length keeps its distance from the end of the text: a
  // caret at 8 behind "-1234.50" moves to 9.
  SetSelStart(std::max(0, selStart + newLength - oldLength));
  SetSelLength(0);
}

// Writes through SetEditText instead of SetText, so a half-typed number is not reformatted and
// FOldText stays as it is. The caret moves with the inserted or removed minus but never into the
// prefix. Removal takes the first character, which relies on the minus standing in front.
void TNeoCustomDropDown::ToggleSign() {
  const Integer p = GetSelStart();
  String text = GetText();
  if (!Contains(text, u'-')) {
    SetEditText(RawText(u"-" + text));
    SetSelStart(p + 1);
  } else {
    text.erase(0, 1);
    SetEditText(RawText(text));
    SetSelStart(p >= 1 && p > PrefixLength() ? p - 1 : PrefixLength());
  }
  SetSelLength(0);
  SetModified(true);
}
