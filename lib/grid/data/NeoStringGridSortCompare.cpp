// TNeoStringGrid: comparing two cells for sorting: the style (the settings, OnGetFormat, or a
// guess from the texts), the comparison by style, the place of blank cells, and the tie-breaks
// over the columns to the right or down the sort list.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lib/grid/data/NeoGridSorter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilDates.h"
#include "lib/gridutil/NeoGridUtilNumbers.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UnicodeCase.h"

namespace {

Integer Sign(double A, double B) { return A > B ? 1 : A < B ? -1 : 0; }

Integer Ordinal(StringView A, StringView B) {
  const int r = A.compare(B);
  return r > 0 ? 1 : r < 0 ? -1 : 0;
}

Integer Clamp(Integer R) { return R > 0 ? 1 : R < 0 ? -1 : 0; }

bool IsNumberClass(Integer Class) { return Class == ntInteger || Class == ntDecimal || Class == ntExponent; }

// Removes the first occurrence of Part (when not empty).
void RemoveFirst(String& S, const String& Part) {
  if (Part.empty()) return;
  const auto at = S.find(Part);
  if (at != String::npos) S.erase(at, Part.size());
}

// The standard decimal conversion: blanks before, an optional sign, digits with '.' as decimal
// point, an optional exponent; nothing may follow. The character at Point (when within S) reads as
// '.'. No copy of S is made beyond a short ASCII buffer.
bool StandardToFloat(StringView S, std::size_t Point, double& Value) {
  const auto at = [&](std::size_t I) { return I == Point ? u'.' : S[I]; };
  std::size_t i = 0;
  while (i < S.size() && at(i) == u' ') ++i;
  std::string ascii;
  ascii.reserve(S.size() - i);
  for (; i < S.size(); ++i) {
    const Char c = at(i);
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  if (first != last && *first == '+') ++first;
  if (first == last || *first == '+') return false;
  const auto [end, ec] = std::from_chars(first, last, Value, std::chars_format::general);
  return ec == std::errc() && end == last;
}

// Number text prepared as step 6 says; the currency string goes whole at each occurrence.
String PreparedNumberText(const String& Text, const String& Prefix, const String& Suffix, bool Financial) {
  String s = Text;
  RemoveFirst(s, Prefix);
  RemoveFirst(s, Suffix);
  if (Financial) {
    const String currency = LocaleCurrencyString();
    if (!currency.empty()) {
      for (auto at = s.find(currency); at != String::npos; at = s.find(currency)) {
        s.erase(at, currency.size());
        s = Trim(s);
      }
    }
  }
  return s;
}

// Whether ClassifyNumberText takes Text for an integer or a decimal number, whose thousand
// separators are no part of its value.
bool GroupedNumberText(StringView Text) {
  const Integer kind = ClassifyNumberText(Text);
  return kind == ntInteger || kind == ntDecimal;
}

// The number of a prepared text: the locale's thousand separators dropped when Financial, its
// decimal separator (the first one) read as '.'.
double ConvertNumber(StringView S, bool Financial, bool& Ok);

// The number of a text a number style compares: as the standard conversion reads it, or for a text
// it fails on that the grid takes for a number with thousand separators ("-1,234.5"), without them.
double NumberValue(StringView S, bool& Ok) {
  const double value = ConvertNumber(S, false, Ok);
  if (Ok || S.find(LocaleThousandSeparator()) == StringView::npos || !GroupedNumberText(S)) return value;
  return ConvertNumber(S, true, Ok);
}

double ConvertNumber(StringView S, bool Financial, bool& Ok) {
  String digits;
  if (Financial) {
    const Char thousand = LocaleThousandSeparator();
    digits.reserve(S.size());
    for (const Char c : S)
      if (c != thousand) digits.push_back(c);
    S = digits;
  }
  const Char decimal = LocaleDecimalSeparator();
  const std::size_t point = decimal != u'.' ? S.find(decimal) : StringView::npos;
  double v = 0;
  Ok = StandardToFloat(S, point, v);
  return Ok ? v : 0;
}

// A short date in its plainest layout, three runs of 1 to 9 digits '0'..'9' joined by two of one
// separator ('/', '.' or '-'), as ParseMDYDate (MonthFirst) or ParseDMYDate read it: the same
// value, 0 for a date that does not exist, told in one pass over the text. Nothing for any other
// text, which the general routine reads.
std::optional<TDateTime> PlainShortDate(StringView Text, bool MonthFirst) {
  const Char* at = Text.data();
  const Char* const end = at + Text.size();
  Integer part[3];
  Char separator = 0;
  for (int k = 0; k < 3; ++k) {
    const Char* const start = at;
    uint32_t value = 0;   // wraps harmlessly past 9 digits, which are refused
    for (uint32_t digit; at != end && (digit = static_cast<uint32_t>(*at - u'0')) <= 9; ++at) value = value * 10 + digit;
    if (at == start || at - start > 9) return std::nullopt;
    part[k] = static_cast<Integer>(value);
    if (k == 2) break;
    if (at == end) return std::nullopt;
    const Char c = *at++;
    if ((c != u'/' && c != u'.' && c != u'-') || (k == 1 && c != separator)) return std::nullopt;
    separator = c;
  }
  if (at != end) return std::nullopt;
  Integer year = part[2];
  // Two-digit years as ParseShortDate reads them.
  if (year < 100) year += year < 26 ? 2000 : 1900;
  const Integer month = MonthFirst ? part[0] : part[1], day = MonthFirst ? part[1] : part[0];
  if (year > 9999 || month < 1 || month > 12 || day < 1) return TDateTime(0);
  static constexpr Integer DaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  static constexpr Integer MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const Integer leapDay = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : 0;
  if (day > MonthDays[month - 1] + (month == 2 ? leapDay : 0)) return TDateTime(0);
  const Integer y = year - 1;
  const Integer dayOfYear = DaysBefore[month - 1] + (month > 2 ? leapDay : 0) + day;
  return TDateTime(dayOfYear + y * 365 + y / 4 - y / 100 + y / 400 - DateDelta);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Operands
// ---------------------------------------------------------------------------------------------
Integer TSortOperand::NumberClass() {
  if (!(FKnown & knClass)) {
    FClass = static_cast<int8_t>(ClassifyNumberText(Text));
    FKnown |= knClass;
  }
  return FClass;
}

TSortOperand::TAutoReader::TAutoReader()
    : FDecimal(LocaleDecimalSeparator()), FThousand(LocaleThousandSeparator()), FDateSeparator(LocaleDateSeparator()),
      FTimeSeparator(LocaleTimeSeparator()), FDateOrder(static_cast<uint8_t>(DateOrder(LocaleShortDateFormat()))) {}

// A text of ASCII digits in the plainest layouts, told in one pass: a number of at most 15 digits,
// a '-' or nothing before them, thousand separators where ClassifyNumberText takes them and at most
// one decimal separator (no time separator among them); or a date of one or two digits for day and
// month and three or four for the year in the locale's order, that exists. Nothing for any other
// text, which the general routines read: their answer for these texts is the one given here, but
// for a number whose thousand separators are date separators ("1.234.567" under German settings),
// which ClassifyNumberText takes for a date, and which is none (its day and month could not be
// more than three places apart).
std::optional<TSortOperand::TAutoKey> TSortOperand::TAutoReader::Plain(StringView Text) const {
  const std::size_t n = Text.size();
  const bool separatorsApart = FDecimal != FThousand && static_cast<uint32_t>(FDecimal - u'0') > 9 &&
                               static_cast<uint32_t>(FThousand - u'0') > 9 && FDecimal != u'-' && FThousand != u'-';
  // The number: digits, a thousand separator more than 3 places after the one before it (and the
  // decimal separator or the end more than 3 after the last), a decimal separator once.
  if (separatorsApart) {
    std::size_t i = n > 0 && Text[0] == u'-' ? 1 : 0;
    uint64_t mantissa = 0;
    unsigned digits = 0, fraction = 0;
    bool point = false, plain = true;
    std::size_t thousand = SIZE_MAX;
    for (; i < n && plain; ++i) {
      const Char c = Text[i];
      const uint32_t digit = static_cast<uint32_t>(c - u'0');
      if (digit <= 9) {
        mantissa = mantissa * 10 + digit;
        ++digits;
        fraction += point;
      } else if (c == FTimeSeparator) {
        plain = false;
      } else if (c == FDecimal && !point) {
        plain = thousand == SIZE_MAX || i - thousand > 3;
        point = true;
      } else if (c == FThousand && !point) {
        plain = thousand == SIZE_MAX || i - thousand > 3;
        thousand = i;
      } else {
        plain = false;
      }
    }
    if (plain && !point && thousand != SIZE_MAX) plain = n - thousand > 3;
    if (plain && digits > 0 && digits <= 15)
      return TAutoKey{akNumber, DecimalValue(mantissa, fraction, Text[0] == u'-')};
  }
  // The date: three runs of digits joined by two date separators.
  const auto order = static_cast<TDateOrder>(FDateOrder);
  if (order == doYMD || static_cast<uint32_t>(FDateSeparator - u'0') <= 9 || FDateSeparator == FTimeSeparator)
    return std::nullopt;
  unsigned part[3] = {0, 0, 0}, length[3] = {0, 0, 0};
  unsigned k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Char c = Text[i];
    const uint32_t digit = static_cast<uint32_t>(c - u'0');
    if (digit <= 9 && length[k] < 4) {
      part[k] = part[k] * 10 + digit;
      ++length[k];
    } else if (c == FDateSeparator && k < 2 && length[k] > 0) {
      ++k;
    } else {
      return std::nullopt;
    }
  }
  const unsigned month = order == doMDY ? 0 : 1, day = 1 - month;
  if (k != 2 || length[month] > 2 || length[day] > 2 || length[2] < 3) return std::nullopt;
  TDateTime value = 0;
  if (!TryEncodeDate(static_cast<Word>(part[2]), static_cast<Word>(part[month]), static_cast<Word>(part[day]), value))
    return std::nullopt;
  return TAutoKey{akDate, value};
}

TSortOperand::TAutoKey TSortOperand::TAutoReader::operator()(StringView Text) const {
  if (Text.empty()) return {akBlank, 0};
  if (const std::optional<TAutoKey> plain = Plain(Text)) return *plain;
  TDateTime value = 0;
  switch (ClassifyNumberText(Text)) {
    case ntInteger:
    case ntDecimal:
    case ntExponent: {
      // A thousand separator is none in the exponent form.
      bool ok = false;
      const double number = ConvertNumber(Text, true, ok);
      if (ok) return {akNumber, number};
      break;
    }
    case ntDate:
      if (TryStrToDate(Text, value)) return {akDate, value};
      break;
    case ntTime:
      if (TryStrToTime(Text, value)) return {akTime, value};
      break;
    default: break;
  }
  return {akText, 0};
}

const TSortOperand::TAutoKey& TSortOperand::AutoKey() {
  if (!(FKnown & knAutoKey)) {
    FAutoKey = IsCheckBoxKind() ? TAutoKey{akCheckBox, Checked() ? 1.0 : 0.0} : TAutoReader()(Text);
    FKnown |= knAutoKey;
  }
  return FAutoKey;
}

std::optional<TSortOperand::TPlainDecimal> TSortOperand::ReadPlainDecimal(StringView Text, Char Decimal, bool DotToo) {
  const Char* at = Text.data();
  const Char* const end = at + Text.size();
  const bool negative = at != end && *at == u'-';
  at += negative;
  uint64_t mantissa = 0;
  unsigned digits = 0, before = 0;
  bool point = false;
  for (; at != end; ++at) {
    const uint32_t digit = static_cast<uint32_t>(*at - u'0');
    if (digit <= 9) {
      mantissa = mantissa * 10 + digit;
      ++digits;
    } else if ((*at == Decimal || (DotToo && *at == u'.')) && !point) {
      point = true;
      before = digits;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || digits > 15) return std::nullopt;
  const auto shape = static_cast<uint16_t>(digits | before << 4 | unsigned(point) << 8 | unsigned(negative) << 9);
  return TPlainDecimal{shape, DecimalValue(mantissa, point ? digits - before : 0, negative)};
}

double TSortOperand::PlainNumber(StringView Text, bool& Ok) {
  // A number text in its plainest layout (a point being '.' or the locale's separator) has the
  // value the standard conversion gives it; a separator that is a digit or the minus reads
  // otherwise there.
  const Char decimal = LocaleDecimalSeparator();
  const bool plainSeparator = static_cast<uint32_t>(decimal - u'0') > 9 && decimal != u'-';
  const std::optional<TPlainDecimal> plain = plainSeparator ? ReadPlainDecimal(Text, decimal, true) : std::nullopt;
  if (plain) {
    Ok = true;
    return plain->Value;
  }
  return NumberValue(Text, Ok);
}

double TSortOperand::DateValue(TValueKind Kind, StringView Text) {
  TDateTime v = 0;
  switch (Kind) {
    case vkDate:
    case vkDateTime: return Text.empty() || !TryStrToDateTime(Text, v) ? 0 : v;
    case vkTime: return TryStrToTime(Text, v) ? v : 0;
    case vkDateEU:
    case vkDateUS: {
      const bool monthFirst = Kind == vkDateUS;
      if (const std::optional<TDateTime> plain = PlainShortDate(Text, monthFirst)) return *plain;
      return monthFirst ? ParseMDYDate(Text) : ParseDMYDate(Text);
    }
    case vkVarDate: return VarDateFromStr(Text, LocaleUSEnglish, 0, v) ? v : 0;
    default: return 0;
  }
}

bool TSortOperand::IsCheckBoxKind() {
  if (!(FKnown & knCheckKind)) {
    const TCellType kind = FGrid->GetCellType(FCol, FRow);
    FCheckKind = kind == ctCheckBox || kind == ctDataCheckBox || kind == ctVirtCheckBox || kind == ctRowCheckBox;
    FKnown |= knCheckKind;
  }
  return FCheckKind;
}

bool TSortOperand::Checked() {
  if (!(FKnown & knChecked)) {
    bool state = false;
    FGrid->GetCheckBoxState(FCol, FRow, state);
    FChecked = state;
    FKnown |= knChecked;
  }
  return FChecked;
}

Integer TSortOperand::ImageIndex() {
  if (!(FKnown & knImage)) {
    FImage = FGrid->GetCellImageIdx(FCol, FRow);
    FKnown |= knImage;
  }
  return FImage;
}

bool TSortOperand::ShownEmpty() {
  if (!(FKnown & knShownEmpty)) {
    FShownEmpty = FGrid->GetSortSettings()->GetSortOnVirtualCells() ? Text.empty() : FGrid->GetCellEx(FCol, FRow).empty();
    FKnown |= knShownEmpty;
  }
  return FShownEmpty;
}

const String& TSortOperand::Derived(TDerivedKind Kind) {
  if (FDerivedKind != Kind) {
    if (Kind == dkUpper) {
      FDerived = Text;
      TNeoGridSorter::UpperAscii(FDerived.data(), FDerived.size());
    } else {
      FDerived = FGrid->GetStrippedCell(FCol, FRow);
    }
    FDerivedKind = Kind;
  }
  return FDerived;
}

double TSortOperand::Value(TValueKind Kind, const String& Prefix, const String& Suffix, bool& Ok, bool& PreparedEmpty) {
  if (FValueKind != Kind) {
    FValueOk = true;
    FPreparedEmpty = Text.empty();
    switch (Kind) {
      case vkNumber:
      case vkFinancial: {
        if (Kind == vkNumber && Prefix.empty() && Suffix.empty()) {
          // Nothing to remove: the text converts as it stands.
          FValue = PlainNumber(Text, FValueOk);
        } else {
          const String s = PreparedNumberText(Text, Prefix, Suffix, Kind == vkFinancial);
          FPreparedEmpty = s.empty();
          FValue = Kind == vkFinancial ? ConvertNumber(s, true, FValueOk) : NumberValue(s, FValueOk);
        }
        // A cell that shows nothing counts as 0.
        if (!FValueOk && ShownEmpty()) {
          FValue = 0;
          FValueOk = true;
        }
        break;
      }
      case vkDate: {
        String s = Text;
        RemoveFirst(s, Prefix);
        RemoveFirst(s, Suffix);
        FPreparedEmpty = s.empty();
        FValue = DateValue(Kind, s);
        break;
      }
      case vkDateTime:
      case vkTime:
      case vkDateEU:
      case vkDateUS:
      case vkVarDate: FValue = DateValue(Kind, Text); break;
      case vkNone: FValue = 0; break;
    }
    FValueKind = Kind;
  }
  Ok = FValueOk;
  PreparedEmpty = FPreparedEmpty;
  return FValue;
}

void TSortOperand::Prime(TSortStyle Style) {
  switch (Style) {
    case ssAutomatic: AutoKey(); break;
    case ssNumeric:
    case ssFinancial:
    case ssAlphaNumeric:
    case ssAlphaNumericNoCase: ShownEmpty(); break;
    case ssHTML: Derived(dkStripped); break;
    case ssImages: ImageIndex(); break;
    case ssCheckBox: Checked(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// The comparison by style
// ---------------------------------------------------------------------------------------------
TSortStyle TNeoGridSorter::StartStyle(TNeoStringGrid* Grid) {
  TSortSettings* s = Grid->GetSortSettings();
  if (s->GetAutoFormat()) return ssAutomatic;
  return s->GetIgnoreCase() ? ssAlphaNoCase : s->GetDefaultFormat();
}

String TNeoGridSorter::SortText(TNeoStringGrid* Grid, Integer ACol, Integer ARow) {
  return Grid->GetSortSettings()->GetSortOnVirtualCells() ? Grid->GetCellEx(ACol, ARow) : Grid->GetGridCell(ACol, ARow);
}

void TNeoGridSorter::UpperAscii(Char* Text, std::size_t Length) {
  for (Char* c = Text; c != Text + Length; ++c) *c = AsciiUpper(*c);
}

TSortOperand::TValueKind TNeoGridSorter::ValueKindOf(TSortStyle Style, bool& Numbers) {
  Numbers = Style == ssNumeric || Style == ssFinancial;
  switch (Style) {
    case ssNumeric: return TSortOperand::vkNumber;
    case ssFinancial: return TSortOperand::vkFinancial;
    case ssDate: return TSortOperand::vkDate;
    case ssDateTime: return TSortOperand::vkDateTime;
    case ssTime: return TSortOperand::vkTime;
    case ssShortDateEU: return TSortOperand::vkDateEU;
    case ssShortDateUS: return TSortOperand::vkDateUS;
    case ssVarDate: return TSortOperand::vkVarDate;
    default: return TSortOperand::vkNone;
  }
}

Integer TNeoGridSorter::PlaceBlanks(TSortSettings* Settings, TSortDirection Direction, bool Empty1, bool Empty2, Integer R) {
  if (!Settings->GetIgnoreBlanks() || Empty1 == Empty2) return R;
  // The sorts negate the result of a descending pass.
  const bool first = Settings->GetBlankPos() == blFirst;
  const bool ascending = Direction == sdAscending;
  const Integer emptyFirst = (first == ascending) ? -1 : 1;
  return Empty1 ? emptyFirst : -emptyFirst;
}

TSortStyle TNeoGridSorter::AutoKindStyle(TSortOperand::TAutoKind Kind, bool IgnoreCase) {
  switch (Kind) {
    case TSortOperand::akCheckBox: return ssCheckBox;
    case TSortOperand::akNumber: return ssNumeric;
    case TSortOperand::akDate: return ssDate;
    case TSortOperand::akTime: return ssTime;
    default: return IgnoreCase ? ssAlphaNoCase : ssAlphabetic;
  }
}

namespace {

// The automatic style's comparison: by kind, then within one kind by state, value or text.
Integer CompareAuto(TSortOperand& A, TSortOperand& B, bool IgnoreCase) {
  const TSortOperand::TAutoKey a = A.AutoKey(), b = B.AutoKey();
  if (a.Kind != b.Kind) return a.Kind < b.Kind ? -1 : 1;
  if (a.Kind != TSortOperand::akText) return Sign(a.Value, b.Value);
  if (IgnoreCase) return Ordinal(A.Derived(TSortOperand::dkUpper), B.Derived(TSortOperand::dkUpper));
  return Ordinal(A.Text, B.Text);
}

}  // namespace

Integer TNeoGridSorter::CompareOperands(TNeoStringGrid* Grid, Integer ACol, TSortStyle Style, const String& Prefix,
                                        const String& Suffix, TSortOperand& A, TSortOperand& B,
                                        TSortDirection Direction) {
  TSortSettings* settings = Grid->GetSortSettings();
  if (Style == ssAutomatic)
    return PlaceBlanks(settings, Direction, A.Text.empty(), B.Text.empty(), CompareAuto(A, B, settings->GetIgnoreCase()));
  if (Style == ssAlphaNumeric || Style == ssAlphaNumericNoCase) {
    const bool numbers = IsNumberClass(A.NumberClass()) && IsNumberClass(B.NumberClass());
    Style = numbers ? ssNumeric : Style == ssAlphaNumeric ? ssAlphabetic : ssAlphaNoCase;
  }
  Integer r = 0;
  bool empty1 = A.Text.empty(), empty2 = B.Text.empty();
  bool numbers = false;
  if (const TSortOperand::TValueKind kind = ValueKindOf(Style, numbers); kind != TSortOperand::vkNone) {
    bool ok1 = false, ok2 = false;
    const double v1 = A.Value(kind, Prefix, Suffix, ok1, empty1);
    const double v2 = B.Value(kind, Prefix, Suffix, ok2, empty2);
    return PlaceBlanks(settings, Direction, empty1, empty2, CompareValues(v1, ok1, v2, ok2, numbers));
  }
  switch (Style) {
    case ssAlphabetic:
    case ssAlphaCase: r = Ordinal(A.Text, B.Text); break;
    case ssAlphaNoCase:
    case ssAlphaNumericNoCase:
      r = Ordinal(A.Derived(TSortOperand::dkUpper), B.Derived(TSortOperand::dkUpper));
      break;
    case ssAnsiAlphaCase: r = Clamp(AnsiCompareStr(A.Text, B.Text)); break;
    case ssAnsiAlphaNoCase: r = Clamp(AnsiCompareText(A.Text, B.Text)); break;
    case ssNatural: r = StrCmpLogicalW(A.Text, B.Text); break;
    case ssHTML: {
      const String& s1 = A.Derived(TSortOperand::dkStripped);
      const String& s2 = B.Derived(TSortOperand::dkStripped);
      empty1 = s1.empty();
      empty2 = s2.empty();
      r = Ordinal(s1, s2);
      break;
    }
    case ssImages: r = Sign(A.ImageIndex(), B.ImageIndex()); break;
    case ssCheckBox: r = Sign(A.Checked() ? 1 : 0, B.Checked() ? 1 : 0); break;
    case ssCustom:
      if (Grid->OnCustomCompare) Grid->OnCustomCompare(Grid, A.Text, B.Text, r);
      break;
    case ssRaw:
      if (Grid->OnRawCompare) Grid->OnRawCompare(Grid, ACol, A.Row(), B.Row(), r);
      break;
    default: break;   // the value styles, compared above; ssAutomatic and the alphanumeric ones, resolved above
  }
  return PlaceBlanks(settings, Direction, empty1, empty2, r);
}

bool TNeoGridSorter::KeysAllowed(TNeoStringGrid* Grid) {
  return !Grid->OnCustomCompare && !Grid->OnRawCompare && !Grid->GetSortSettings()->GetSingleColumn();
}

// ---------------------------------------------------------------------------------------------
// The grid's comparisons
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoGetFormat(Integer ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix) {
  if (OnGetFormat) OnGetFormat(this, ACol, AStyle, APrefix, ASuffix);
}

Integer TNeoStringGrid::CompareRows(Integer ACol, Integer Row1, Integer Row2, TSortDirection Direction) {
  ++St().FCompares;
  TSortStyle style = TNeoGridSorter::StartStyle(this);
  String prefix, suffix;
  DoGetFormat(ACol, style, prefix, suffix);
  TSortOperand a(this, ACol, Row1, TNeoGridSorter::SortText(this, ACol, Row1));
  TSortOperand b(this, ACol, Row2, TNeoGridSorter::SortText(this, ACol, Row2));
  return TNeoGridSorter::CompareOperands(this, ACol, style, prefix, suffix, a, b, Direction);
}

Integer TNeoStringGrid::CompareLine(Integer ACol, Integer Row1, Integer Row2) {
  TSortSettings* settings = GetSortSettings();
  const Integer last = TotalColCount() - 2;
  for (Integer c = ACol;; ++c) {
    const Integer r = IsIgnoredColumn(c) ? 0 : CompareRows(c, Row1, Row2, settings->GetDirection());
    if (r != 0 || !settings->GetFull() || c > last) return r;
  }
}

Integer TNeoStringGrid::CompareLineIndexed(Integer Index, Integer Row1, Integer Row2) {
  const bool full = GetSortSettings()->GetFull();
  for (Integer i = Index; i < St().FSortIndexes->GetCount(); ++i) {
    const Cardinal entry = static_cast<Cardinal>(St().FSortIndexes->GetInteger(i));
    const Integer c = static_cast<Integer>(entry & 0x7FFFFFFFu);
    const bool descending = (entry & 0x80000000u) != 0;
    const Integer r = IsIgnoredColumn(c) ? 0 : CompareRows(c, Row1, Row2, descending ? sdDescending : sdAscending);
    if (r != 0) return descending ? -r : r;
    if (!full) return 0;
  }
  return 0;
}

bool TNeoStringGrid::SortLine(Integer ACol, Integer ARow1, Integer ARow2) {
  const Integer last = TotalColCount() - 1;
  for (Integer c = ACol;; ++c) {
    const Integer r = CompareRows(c, ARow1, ARow2, GetSortSettings()->GetDirection());
    if (r != 0 && r == St().FSortDir) {
      SortSwapRows(ARow1, ARow2);
      return true;
    }
    if (r != 0 || c >= last) return false;
  }
}

TColumnType TNeoStringGrid::ColumnType(Integer ACol) {
  const Integer r1 = GetFixedRows(), r2 = GetFixedRows() + 1;
  if (HasCheckBox(ACol, r1) && HasCheckBox(ACol, r2)) return ctBoolean;
  const Integer k1 = ClassifyNumberText(GetCellEx(ACol, r1));
  const Integer k2 = ClassifyNumberText(GetCellEx(ACol, r2));
  if (k1 != k2) return ctAlpha;
  switch (k1) {
    case ntInteger: return ctNumeric;
    case ntDecimal: return ctFloat;
    case ntDate: return ctDate;
    case ntTime: return ctTime;
    default: return ctAlpha;
  }
}
