// The date-time picker's field model: format parsing, the locale's formats in the picker's
// language, field texts, stepping and typing.
#include "platform/ui/DateTimeFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win/WinUser.h"

namespace {

// Turns a date format into a list of fields, renders each from a value held as separate parts, and
// edits that value one field at a time. A format in the runtime's language is first rewritten by
// PickerFormatFromLocale, then split by ParseDateTimeFormat. The editor holds the parts, the
// focused index and the digits typed so far; a completed number goes from TypeChar through Apply
// into the parts, and ClampToRange then pulls the date into the range. A pending entry belongs to
// the focused field, so it has to be ended before the focus or the field list changes.
bool IsLetter(Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }
Char Lower(Char C) { return (C >= u'A' && C <= u'Z') ? static_cast<Char>(C + 32) : C; }

// Appends a literal to the fields, joining it with a literal before it.
void AddLiteral(std::vector<TDateTimeField>& Fields, StringView Text) {
  if (Text.empty()) return;
  // Neighbouring literals become one field: d 'of' M gives the day, a single literal " of " and
  // the month.
  if (!Fields.empty() && Fields.back().Kind == dtfLiteral) {
    Fields.back().Literal += Text;
    return;
  }
  TDateTimeField f;
  f.Literal = String(Text);
  Fields.push_back(f);
}

// The text of a quoted section starting at I (the quote); I moves past the closing quote.
String Quoted(StringView F, std::size_t& I) {
  String out;
  Char q = F[I++];
  while (I < F.size()) {
    if (F[I] == q) {
      if (I + 1 < F.size() && F[I + 1] == q) {   // a doubled quote stands for itself
        out += q;
        I += 2;
        continue;
      }
      ++I;
      return out;
    }
    out += F[I++];
  }
  return out;
}

String Padded(Integer Value, Integer Digits) {
  String s = IntToStr(Value);
  if (static_cast<Integer>(s.size()) < Digits) s.insert(0, static_cast<std::size_t>(Digits) - s.size(), u'0');
  return s;
}

// A literal in the picker's language: quoted when it holds letters or quotes.
String QuoteLiteral(StringView Text) {
  // Text without ASCII letters or apostrophes means the same unquoted, so a dot or a space passes
  // as it is, while o'clock becomes 'o''clock', the form that Quoted reads back.
  if (std::none_of(Text.begin(), Text.end(), [](Char c) { return IsLetter(c) || c == u'\''; })) return String(Text);
  String out = u"'";
  for (Char c : Text) {
    if (c == u'\'') out += u'\'';
    out += c;
  }
  return out + u"'";
}

bool MatchesAt(StringView S, std::size_t I, StringView Token) {
  if (I + Token.size() > S.size()) return false;
  for (std::size_t k = 0; k < Token.size(); ++k)
    if (Lower(S[I + k]) != Token[k]) return false;
  return true;
}

bool HasAmPmToken(StringView F) {
  for (std::size_t i = 0; i < F.size(); ++i)
    if (MatchesAt(F, i, u"am/pm") || MatchesAt(F, i, u"a/p") || MatchesAt(F, i, u"ampm")) return true;
  return false;
}

// One or two typed digits of a full year: the year ending so within the century window.
Word ExpandShortYear(Integer Short) {
  Word now = YearOf(Now());
  Word window = FormatSettings.TwoDigitYearCenturyWindow;
  if (window == 0) return static_cast<Word>(now / 100 * 100 + Short);
  Integer last = now + window;   // the window is the 100 years ending here
  Integer year = last / 100 * 100 + Short;
  // In 2024 with a window of 50 the last year is 2074: 30 gives 2030, but 80 gives 2080, which is
  // past it and becomes 1980.
  if (year > last) year -= 100;
  return static_cast<Word>(std::clamp<Integer>(year, MinPickerYear, MaxPickerYear));
}

void ConvertLocale(String& Out, StringView F, const TFormatSettings& S, int Depth) {
  // A format can name another one (c, t, ddddd), and a ShortDateFormat that holds c would name
  // itself without end. The top call has depth 0, so two levels of nesting are written and a
  // deeper one adds nothing.
  if (Depth > 2) return;
  // Looked up ahead of the loop because the marker can follow the hour: h:nn am/pm has to write h,
  // but h:nn alone H. A nested format is judged by its own marker.
  const bool hour12 = HasAmPmToken(F);
  bool afterHour = false;
  for (std::size_t i = 0; i < F.size();) {
    Char c = F[i];
    if (c == u'\'' || c == u'"') {
      Out += QuoteLiteral(Quoted(F, i));
      continue;
    }
    if (MatchesAt(F, i, u"am/pm") || MatchesAt(F, i, u"ampm")) {
      Out += u"tt";
      i += MatchesAt(F, i, u"ampm") ? 4 : 5;
      continue;
    }
    if (MatchesAt(F, i, u"a/p")) {
      Out += u"t";
      i += 3;
      continue;
    }
    Char l = Lower(c);
    std::size_t n = 1;
    while (i + n < F.size() && Lower(F[i + n]) == l) ++n;
    bool hour = false;
    auto letters = [&](Char Letter, std::size_t Count) { Out.append(Count, Letter); };
    switch (l) {
      case u'd':
        if (n <= 4) letters(u'd', n);
        else ConvertLocale(Out, n == 5 ? S.ShortDateFormat : S.LongDateFormat, S, Depth + 1);
        break;
      case u'm':
        // hh:mm writes minutes because the colon leaves afterHour set, while dd/mm writes a month.
        // Three or more letters are a month name even after an hour.
        if (afterHour && n <= 2) letters(u'm', n);
        else letters(u'M', std::min<std::size_t>(n, 4));
        break;
      case u'n': letters(u'm', std::min<std::size_t>(n, 2)); break;
      // The picker reads a single y as a one-digit year, so y is widened to yy here; three letters
      // or more give the full year.
      case u'y': letters(u'y', n <= 2 ? 2 : 4); break;
      case u'h':
        letters(hour12 ? u'h' : u'H', std::min<std::size_t>(n, 2));
        hour = true;
        break;
      case u's': letters(u's', std::min<std::size_t>(n, 2)); break;
      case u'z': break;   // the picker has no millisecond field
      case u't':
        ConvertLocale(Out, n == 1 ? S.ShortTimeFormat : S.LongTimeFormat, S, Depth + 1);
        break;
      case u'c':
        ConvertLocale(Out, S.ShortDateFormat, S, Depth + 1);
        Out += u' ';
        ConvertLocale(Out, S.LongTimeFormat, S, Depth + 1);
        break;
      case u'/': Out += QuoteLiteral(String(1, S.DateSeparator)); n = 1; break;
      case u':': Out += QuoteLiteral(String(1, S.TimeSeparator)); n = 1; break;
      default:
        if (IsLetter(c)) Out += QuoteLiteral(F.substr(i, n));
        else Out.append(F.substr(i, n));
        break;
    }
    // Quoted text and AM/PM markers jump back with continue and do not get here, so h 'h' mm still
    // has minutes. A letter other than h ends the hour's reach: after h:mm a further m is a month.
    if (hour) afterHour = true;
    else if (IsLetter(c)) afterHour = false;
    i += n;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Formats

std::vector<TDateTimeField> ParseDateTimeFormat(StringView F) {
  std::vector<TDateTimeField> fields;
  for (std::size_t i = 0; i < F.size();) {
    Char c = F[i];
    if (c == u'\'') {
      AddLiteral(fields, Quoted(F, i));
      continue;
    }
    std::size_t n = 1;
    while (i + n < F.size() && F[i + n] == c) ++n;
    TDateTimeField f;
    auto take = [&](TDateTimeFieldKind Kind, std::size_t Max) {
      f.Kind = Kind;
      // A run longer than the field allows is cut and the rest is read as a new field: ddddd gives
      // the long day name and then the one-letter day.
      n = std::min(n, Max);
      f.Letters = static_cast<Integer>(n);
    };
    switch (c) {
      case u'd':
        if (n >= 3) take(dtfDayName, 4);
        else take(dtfDay, 2);
        break;
      case u'M': take(dtfMonth, 4); break;
      case u'y': take(dtfYear, 4); break;
      case u'h': take(dtfHour12, 2); break;
      case u'H': take(dtfHour24, 2); break;
      case u'm': take(dtfMinute, 2); break;
      case u's': take(dtfSecond, 2); break;
      case u't': take(dtfAmPm, 2); break;
      default: AddLiteral(fields, F.substr(i, n)); i += n; continue;
    }
    fields.push_back(f);
    i += n;
  }
  return fields;
}

String PickerFormatFromLocale(StringView LocaleFormat, const TFormatSettings& Settings) {
  String out;
  ConvertLocale(out, LocaleFormat, Settings, 0);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Parts

TDateTime TDateTimeParts::ToDateTime() const {
  TDateTime v = 0;
  TryEncodeDateTime(Year, Month, Day, Hour, Minute, Second, MSec, v);
  return v;
}

SYSTEMTIME TDateTimeParts::ToSystemTime() const {
  SYSTEMTIME st{};
  st.wYear = Year;
  st.wMonth = Month;
  st.wDay = Day;
  st.wHour = Hour;
  st.wMinute = Minute;
  st.wSecond = Second;
  st.wMilliseconds = MSec;
  // DayOfWeek counts from 1 and SYSTEMTIME from 0, both starting at Sunday: a Saturday goes from 7
  // to 6.
  st.wDayOfWeek = static_cast<Word>(DayOfWeek(ToDateTime()) - 1);
  return st;
}

TDateTimeParts TDateTimeParts::FromDateTime(TDateTime Value) {
  TDateTimeParts p;
  // NaN compares false with both limits below and would slip through the clamping. It gives the
  // default parts instead, 1899-12-30 at midnight, the zero of TDateTime.
  if (!std::isfinite(Value)) return p;
  static const TDateTime low = EncodeDate(MinPickerYear, 1, 1);
  static const TDateTime high = EncodeDateTime(MaxPickerYear, 12, 31, 23, 59, 59, 999);
  if (Value < low) Value = low;
  if (Value > high) Value = high;
  DecodeDateTime(Value, p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MSec);
  return p;
}

bool TDateTimeParts::FromSystemTime(const SYSTEMTIME& ST, TDateTimeParts& Parts) {
  TDateTime v;
  // TDateTime reaches further back than 1601, hence the separate test of the year. The encoding
  // serves only as a check; wDayOfWeek is not looked at, and Parts is written once the record has
  // passed.
  if (ST.wYear < MinPickerYear || !TryEncodeDateTime(ST.wYear, ST.wMonth, ST.wDay, ST.wHour, ST.wMinute, ST.wSecond,
                                                       ST.wMilliseconds, v))
    return false;
  Parts = TDateTimeParts{ST.wYear, ST.wMonth, ST.wDay, ST.wHour, ST.wMinute, ST.wSecond, ST.wMilliseconds};
  return true;
}

int TDateTimeParts::CompareDates(const TDateTimeParts& A, const TDateTimeParts& B) {
  // The factors exceed the largest month and day, so the key sorts as the date does: 2024-01-31
  // gives 842047 and 2024-02-01 gives 842049.
  auto key = [](const TDateTimeParts& P) { return (P.Year * 13 + P.Month) * 32 + P.Day; };
  return key(A) < key(B) ? -1 : key(A) > key(B) ? 1 : 0;
}

String DateTimeFieldText(const TDateTimeField& Field, const TDateTimeParts& P, const TFormatSettings& S) {
  bool two = Field.Letters >= 2;
  switch (Field.Kind) {
    case dtfLiteral: return Field.Literal;
    case dtfDay: return Padded(P.Day, two ? 2 : 1);
    case dtfDayName: {
      Word dow = DayOfWeek(P.ToDateTime());   // 1 = Sunday
      return (Field.Letters == 3 ? S.ShortDayNames : S.LongDayNames)[dow - 1];
    }
    case dtfMonth:
      if (Field.Letters >= 3) return (Field.Letters == 3 ? S.ShortMonthNames : S.LongMonthNames)[P.Month - 1];
      return Padded(P.Month, two ? 2 : 1);
    case dtfYear:
      if (Field.Letters == 1) return IntToStr(P.Year % 10);
      if (Field.Letters == 2) return Padded(P.Year % 100, 2);
      return Padded(P.Year, 4);
    case dtfHour12: return Padded(P.Hour % 12 == 0 ? 12 : P.Hour % 12, two ? 2 : 1);
    case dtfHour24: return Padded(P.Hour, two ? 2 : 1);
    case dtfMinute: return Padded(P.Minute, two ? 2 : 1);
    case dtfSecond: return Padded(P.Second, two ? 2 : 1);
    case dtfAmPm: {
      const String& s = P.Hour >= 12 ? S.TimePMString : S.TimeAMString;
      return two || s.empty() ? s : s.substr(0, 1);
    }
  }
  return String();
}

// ---------------------------------------------------------------------------------------------
// The editor

TDateTimeFieldEditor::TDateTimeFieldEditor() = default;

void TDateTimeFieldEditor::SetFormat(StringView Format) {
  // The entry is ended while FFields is still the list that FFocused points into, because Apply
  // looks the field up there.
  Commit(true);
  TDateTimeFieldKind kind = FFocused >= 0 ? FFields[static_cast<std::size_t>(FFocused)].Kind : dtfLiteral;
  FFields = ParseDateTimeFormat(Format);
  FFocused = -1;
  for (std::size_t i = 0; i < FFields.size(); ++i)
    if (FFields[i].Editable() && FFields[i].Kind == kind) {
      FFocused = static_cast<Integer>(i);
      return;
    }
  FFocused = NextEditable(-1, 1);
}

void TDateTimeFieldEditor::SetValue(TDateTime Value) { SetParts(TDateTimeParts::FromDateTime(Value)); }

void TDateTimeFieldEditor::SetParts(const TDateTimeParts& Parts) {
  FTyped.clear();
  FTypedApplied = false;
  FParts = Parts;
  ClampToRange();
}

void TDateTimeFieldEditor::SetMin(bool Has, const TDateTimeParts& Min) {
  FHasMin = Has;
  FMin = Min;
  // The bound set last wins: with a maximum of 2024-03-01, a minimum of 2024-06-01 moves the
  // maximum there too. The bounds thus stay in order, which ClampToRange relies on when it tests
  // one after the other.
  if (Has && FHasMax && TDateTimeParts::CompareDates(FMin, FMax) > 0) FMax = FMin;
  ClampToRange();
}

void TDateTimeFieldEditor::SetMax(bool Has, const TDateTimeParts& Max) {
  FHasMax = Has;
  FMax = Max;
  if (Has && FHasMin && TDateTimeParts::CompareDates(FMin, FMax) > 0) FMin = FMax;
  ClampToRange();
}

bool TDateTimeFieldEditor::ClampToRange() {
  const TDateTimeParts* bound = nullptr;
  if (FHasMin && TDateTimeParts::CompareDates(FParts, FMin) < 0) bound = &FMin;
  else if (FHasMax && TDateTimeParts::CompareDates(FParts, FMax) > 0) bound = &FMax;
  if (!bound) return false;
  // Only the date is replaced: 2024-05-10 14:30 with a minimum of 2024-05-12 becomes 2024-05-12
  // 14:30.
  FParts.Year = bound->Year;
  FParts.Month = bound->Month;
  FParts.Day = bound->Day;
  return true;
}

Integer TDateTimeFieldEditor::NextEditable(Integer From, Integer Direction) const {
  auto n = static_cast<Integer>(FFields.size());
  for (Integer i = From + Direction; i >= 0 && i < n; i += Direction)
    if (FFields[static_cast<std::size_t>(i)].Editable()) return i;
  return -1;
}

void TDateTimeFieldEditor::Focus(Integer Index) {
  // Apply writes to the focused field, so typed digits have to land before FFocused moves.
  Commit(true);
  auto n = static_cast<Integer>(FFields.size());
  Index = std::clamp(Index, 0, std::max(0, n - 1));
  if (n == 0) return;
  if (FFields[static_cast<std::size_t>(Index)].Editable()) {
    FFocused = Index;
    return;
  }
  Integer after = NextEditable(Index, 1), before = NextEditable(Index, -1);
  // At equal distance the right-hand field wins: in dd/MM, index 1 (the slash) goes to the month.
  // With no editable field the focus stays as it is.
  if (after >= 0 && (before < 0 || after - Index <= Index - before)) FFocused = after;
  else if (before >= 0) FFocused = before;
}

TDateTimeFieldEditor::TLimits TDateTimeFieldEditor::Limits(const TDateTimeField& Field) const {
  switch (Field.Kind) {
    case dtfDay: return {1, DaysInAMonth(FParts.Year, FParts.Month), 2};
    case dtfMonth: return {1, 12, 2};
    case dtfYear:
      if (Field.Letters == 1) return {0, 9, 1};
      if (Field.Letters == 2) return {0, 99, 2};
      return {MinPickerYear, MaxPickerYear, 4};
    case dtfHour12: return {1, 12, 2};
    case dtfHour24: return {0, 23, 2};
    case dtfMinute: case dtfSecond: return {0, 59, 2};
    default: return {0, 0, 0};
  }
}

bool TDateTimeFieldEditor::Apply(Integer Number, Integer Digits, bool EndEntry) {
  const TDateTimeField& f = FFields[static_cast<std::size_t>(FFocused)];
  TLimits lim = Limits(f);
  TDateTimeParts old = FParts;
  switch (f.Kind) {
    case dtfDay:
      if (Number < 1) return false;
      FParts.Day = static_cast<Word>(std::min(Number, lim.High));
      break;
    case dtfMonth:
      if (Number < 1) return false;
      FParts.Month = static_cast<Word>(std::min(Number, 12));
      // The day has to fit the new month: 31 January with month 2 typed becomes 29 February in
      // 2024.
      FParts.Day = std::min(FParts.Day, DaysInAMonth(FParts.Year, FParts.Month));
      break;
    case dtfYear: {
      // With 2024 as the value, a one-letter year typed as 7 gives 2027 and a two-letter one typed
      // as 85 gives 2085. A full year takes four digits as they are; at the end of the entry three
      // digits are a plain number too, so 202 is clamped to 1601.
      Integer year;
      if (f.Letters == 1) year = FParts.Year / 10 * 10 + Number;
      else if (f.Letters == 2) year = FParts.Year / 100 * 100 + Number;
      else if (Digits == 4) year = Number;
      else if (!EndEntry) return false;   // a partial full year is no year yet
      else year = Digits <= 2 ? ExpandShortYear(Number) : Number;
      FParts.Year = static_cast<Word>(std::clamp<Integer>(year, MinPickerYear, MaxPickerYear));
      FParts.Day = std::min(FParts.Day, DaysInAMonth(FParts.Year, FParts.Month));
      break;
    }
    case dtfHour12:
      if (Number < 1) return false;
      // The half of the day stays: 4 typed at 15:00 gives 16. The remainder turns 12 into 0, so 12
      // means midnight in the AM half and noon in the PM half.
      FParts.Hour = static_cast<Word>((FParts.Hour >= 12 ? 12 : 0) + std::min(Number, 12) % 12);
      break;
    case dtfHour24: FParts.Hour = static_cast<Word>(std::min(Number, lim.High)); break;
    case dtfMinute: FParts.Minute = static_cast<Word>(std::min(Number, lim.High)); break;
    case dtfSecond: FParts.Second = static_cast<Word>(std::min(Number, lim.High)); break;
    default: return false;
  }
  ClampToRange();
  // TDateTimeParts is seven Words in a row without padding, so a bytewise comparison is exact. It
  // runs after the clamping: an entry that the range undoes counts as no change.
  return std::memcmp(&old, &FParts, sizeof old) != 0;
}

bool TDateTimeFieldEditor::Commit(bool EndEntry) {
  if (FTyped.empty()) return false;
  bool changed = false;
  if (!FTypedApplied && FFocused >= 0) {
    const TDateTimeField& f = FFields[static_cast<std::size_t>(FFocused)];
    auto digits = static_cast<Integer>(FTyped.size());
    bool partialYear = f.Kind == dtfYear && f.Letters >= 3 && digits < 4;
    if (EndEntry || !partialYear) {
      changed = Apply(StrToIntDef(FTyped, 0), digits, EndEntry);
      FTypedApplied = true;
    }
  }
  // Without EndEntry the digits stay: a 1 typed in a month and then read gives January, and a 2
  // after it still makes 12.
  if (EndEntry) {
    FTyped.clear();
    FTypedApplied = false;
  }
  return changed;
}

bool TDateTimeFieldEditor::TypeChar(Char C, bool& Changed) {
  Changed = false;
  if (FFocused < 0) return false;
  const TDateTimeField& f = FFields[static_cast<std::size_t>(FFocused)];
  if (f.Kind == dtfAmPm) {
    auto starts = [&](const String& S) { return !S.empty() && CharUpper(S[0]) == CharUpper(C); };
    bool am = starts(FormatSettings.TimeAMString), pm = starts(FormatSettings.TimePMString);
    if (!am && !pm) return false;
    // The hour moves between the halves: with AM and PM as the strings, p at 3 gives 15 and a at
    // 15 gives 3. When both strings start with the same letter, AM is chosen. The date does not
    // change, so no clamping is needed.
    Word hour = static_cast<Word>(FParts.Hour % 12 + (pm && !am ? 12 : 0));
    Changed = hour != FParts.Hour;
    FParts.Hour = hour;
    return true;
  }
  if (C < u'0' || C > u'9' || !f.Editable()) return false;
  TLimits lim = Limits(f);
  if (static_cast<Integer>(FTyped.size()) >= lim.Digits) FTyped.clear();
  FTyped += C;
  FTypedApplied = false;
  Integer number = StrToIntDef(FTyped, 0);
  // A digit that takes a short field past its highest value starts the entry over ("13" in a
  // month is 3).
  if (FTyped.size() > 1 && lim.Digits < 4 && number > lim.High) {
    FTyped = String(1, C);
    number = C - u'0';
  }
  auto digits = static_cast<Integer>(FTyped.size());
  // In a 24-hour field 3 is complete at once, as 30 is past 23, while 2 and 0 wait for a second
  // digit. A full year is completed by its fourth digit. The entry is cleared even when Apply
  // refuses it, such as 00 in a month.
  bool complete = digits >= lim.Digits || (lim.Digits < 4 && number * 10 > lim.High);
  if (complete) {
    Changed = Apply(number, digits, true);
    FTyped.clear();
  }
  return true;
}

bool TDateTimeFieldEditor::Step(Integer Delta) {
  if (FFocused < 0) return false;
  const TDateTimeField& f = FFields[static_cast<std::size_t>(FFocused)];
  TDateTimeParts old = FParts;
  auto wrap = [](Integer Value, Integer Low, Integer High) {
    Integer span = High - Low + 1;
    // In C++ the remainder of a negative value is negative, so span is added and the remainder
    // taken again: minute 0 stepped by -1 gives (-1 + 60) % 60 = 59.
    return static_cast<Word>(Low + ((Value - Low) % span + span) % span);
  };
  switch (f.Kind) {
    case dtfDay: FParts.Day = wrap(FParts.Day + Delta, 1, DaysInAMonth(FParts.Year, FParts.Month)); break;
    case dtfMonth:
      FParts.Month = wrap(FParts.Month + Delta, 1, 12);
      FParts.Day = std::min(FParts.Day, DaysInAMonth(FParts.Year, FParts.Month));
      break;
    case dtfYear:
      FParts.Year = static_cast<Word>(std::clamp<Integer>(FParts.Year + Delta, MinPickerYear, MaxPickerYear));
      FParts.Day = std::min(FParts.Day, DaysInAMonth(FParts.Year, FParts.Month));
      break;
    // Steps inside the half of the day: 23 stepped up gives 12, not 0, so the AM/PM text stays.
    case dtfHour12: FParts.Hour = static_cast<Word>(FParts.Hour / 12 * 12 + wrap(FParts.Hour % 12 + Delta, 0, 11)); break;
    case dtfHour24: FParts.Hour = wrap(FParts.Hour + Delta, 0, 23); break;
    case dtfMinute: FParts.Minute = wrap(FParts.Minute + Delta, 0, 59); break;
    case dtfSecond: FParts.Second = wrap(FParts.Second + Delta, 0, 59); break;
    case dtfAmPm: FParts.Hour = static_cast<Word>((FParts.Hour + 12) % 24); break;
    default: return false;
  }
  ClampToRange();
  return std::memcmp(&old, &FParts, sizeof old) != 0;
}

bool TDateTimeFieldEditor::KeyDown(UINT Key) {
  // The entry ends before the key acts, so Up after a typed 5 steps on from 5.
  bool changed = Commit(true);
  Integer last = NextEditable(static_cast<Integer>(FFields.size()), -1);
  switch (Key) {
    case VK_LEFT:
      if (Integer i = NextEditable(FFocused, -1); i >= 0) FFocused = i;
      break;
    case VK_RIGHT:
      if (Integer i = NextEditable(FFocused, 1); i >= 0) FFocused = i;
      break;
    case VK_HOME: FFocused = NextEditable(-1, 1); break;
    case VK_END: FFocused = last; break;
    case VK_UP: case VK_PRIOR: changed |= Step(1); break;
    case VK_DOWN: case VK_NEXT: changed |= Step(-1); break;
    default: break;
  }
  return changed;
}

String TDateTimeFieldEditor::FieldDisplay(Integer Index) const {
  if (Index == FFocused && !FTyped.empty() && !FTypedApplied) return FTyped;
  return DateTimeFieldText(FFields[static_cast<std::size_t>(Index)], FParts, FormatSettings);
}

String TDateTimeFieldEditor::Text() const {
  String out;
  for (std::size_t i = 0; i < FFields.size(); ++i) out += FieldDisplay(static_cast<Integer>(i));
  return out;
}
