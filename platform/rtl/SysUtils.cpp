/*
 * Provides the runtime's exception text, US and German format settings, UTF-16 string routines,
 * Windows-1252 conversion, and the reading and printing of integers and booleans. Public routines
 * that share logic delegate to file-local helpers: 1-based positions become clamped offsets in one
 * place, collation has one fallback, and integer text passes through a single scanner whose result
 * is then narrowed to the requested width. Parsing comes in three styles over that scanner: report
 * by bool, throw EConvertError, or substitute a default. The mutable state defined here is the
 * pair of globals FormatSettings and SysLocale, plus the text buffer each exception object keeps.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/RtlInternal.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "platform/rtl/Collation.h"
#include "platform/rtl/UnicodeCase.h"

// ---------------------------------------------------------------------------------------------------
// Exceptions

Exception::Exception(StringView Fmt, std::initializer_list<TVarRec> Args) : Message(Format(Fmt, Args)) {}

// The returned pointer refers to FWhat inside this object, so it lasts only until the next what()
// call or the object's destruction. The text is rebuilt on each call because handlers may have
// changed Message. Encoding can allocate and throw, which would terminate the program in a
// noexcept function, hence the fallback to a literal.
const char* Exception::what() const noexcept {
  try {
    FWhat = UTF8Encode(Message);
  } catch (...) {
    return "Exception";
  }
  return FWhat.c_str();
}

EAssertionFailed::EAssertionFailed(const String& Msg, const String& AUnitName, Integer ALineNumber)
    : Exception(Format(u"%s (%s, line %d)", {Msg, AUnitName, ALineNumber})),
      UnitName(AUnitName),
      LineNumber(ALineNumber) {}

void Abort() { throw EAbort(String()); }

// ---------------------------------------------------------------------------------------------------
// Format settings

namespace {

// Taking the tables as references to arrays fixes their lengths at 12 and 7, so a table of another
// size fails to compile instead of being read past its end.
void SetNames(TFormatSettings& S, const Char* const (&ShortMonths)[12], const Char* const (&LongMonths)[12],
              const Char* const (&ShortDays)[7], const Char* const (&LongDays)[7]) {
  for (int I = 0; I < 12; ++I) {
    S.ShortMonthNames[I] = ShortMonths[I];
    S.LongMonthNames[I] = LongMonths[I];
  }
  for (int I = 0; I < 7; ++I) {
    S.ShortDayNames[I] = ShortDays[I];
    S.LongDayNames[I] = LongDays[I];
  }
}

}  // namespace

TFormatSettings TFormatSettings::USEnglish() {
  TFormatSettings S;
  S.DecimalSeparator = u'.';
  S.ThousandSeparator = u',';
  S.DateSeparator = u'/';
  S.TimeSeparator = u':';
  S.ListSeparator = u',';
  S.ShortDateFormat = u"M/d/yyyy";
  S.LongDateFormat = u"dddd, MMMM d, yyyy";
  S.ShortTimeFormat = u"h:mm AMPM";
  S.LongTimeFormat = u"h:mm:ss AMPM";
  S.TimeAMString = u"AM";
  S.TimePMString = u"PM";
  S.CurrencyString = u"$";
  // Formats 0 and 0 give "$1" for positive and "($1)" for negative amounts.
  S.CurrencyFormat = 0;
  S.NegCurrFormat = 0;
  S.CurrencyDecimals = 2;
  const Char* Short[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  const Char* Long[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                          u"July",    u"August",   u"September", u"October", u"November", u"December"};
  const Char* ShortDays[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  const Char* LongDays[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  SetNames(S, Short, Long, ShortDays, LongDays);
  S.TwoDigitYearCenturyWindow = 50;
  // This counts from Monday, so 6 is Sunday, whereas the day name arrays start with Sunday at
  // index 0. The two numberings must not be mixed.
  S.FirstDayOfWeek = 6;
  return S;
}

TFormatSettings TFormatSettings::German() {
  TFormatSettings S;
  S.DecimalSeparator = u',';
  S.ThousandSeparator = u'.';
  S.DateSeparator = u'.';
  S.TimeSeparator = u':';
  S.ListSeparator = u';';
  S.ShortDateFormat = u"dd.MM.yyyy";
  S.LongDateFormat = u"dddd, d. MMMM yyyy";
  S.ShortTimeFormat = u"hh:mm";
  S.LongTimeFormat = u"hh:mm:ss";
  // The time patterns above use hh with no AM/PM token, so these strings have nothing to show.
  S.TimeAMString = u"";
  S.TimePMString = u"";
  S.CurrencyString = u"\u20AC";
  // Format 3 with negative format 8 puts the sign after the number and a space: "1 €" and "-1 €".
  S.CurrencyFormat = 3;
  S.NegCurrFormat = 8;
  S.CurrencyDecimals = 2;
  const Char* Short[12] = {u"Jan", u"Feb", u"M\u00E4r", u"Apr", u"Mai", u"Jun",
                           u"Jul", u"Aug", u"Sep",      u"Okt", u"Nov", u"Dez"};
  const Char* Long[12] = {u"Januar", u"Februar", u"M\u00E4rz",  u"April",   u"Mai",      u"Juni",
                          u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
  const Char* ShortDays[7] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
  const Char* LongDays[7] = {u"Sonntag",    u"Montag",  u"Dienstag", u"Mittwoch",
                             u"Donnerstag", u"Freitag", u"Samstag"};
  SetNames(S, Short, Long, ShortDays, LongDays);
  S.TwoDigitYearCenturyWindow = 50;
  S.FirstDayOfWeek = 0;
  return S;
}

// Filled during static initialisation, so a global initialiser in another source file cannot count
// on finding these values yet.
TFormatSettings FormatSettings = TFormatSettings::USEnglish();
TSysLocale SysLocale;

// ---------------------------------------------------------------------------------------------------
// Strings

namespace {

// Converts a 1-based Index and a Count to a clamped [Start, Start + Len) range of S. An Index
// before the first character starts at the first character, Count unchanged.
void ClampRange(std::size_t Size, Integer Index, Integer Count, std::size_t& Start, std::size_t& Len) {
  // Start never exceeds Size, so Size - Start below cannot wrap. With Size 5, Index 4 and Count 10
  // this gives Start 3 and Len 2; Index 9 gives Start 5 and Len 0, an empty range at the end.
  Start = Index < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Index) - 1, Size);
  Len = Count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Count), Size - Start);
}

template <typename F>
String MapCodePoints(StringView S, F Map) {
  String R;
  R.reserve(S.size());
  for (std::size_t I = 0; I < S.size();) AppendCodePoint(R, Map(NextCodePoint(S, I)));
  return R;
}

// Collation: primary key the base letter (case and accents ignored), then the lower-case letter
// (accents count), then for case-sensitive comparison the case (lower before upper), then ordinal.
Integer Collate(StringView A, StringView B, bool CaseSensitive) {
  // Each holds the first difference of its level, as -1 or 1, and is consulted only when the whole
  // strings tie on everything stronger. A base letter difference returns at once from inside the
  // loop.
  int Secondary = 0, Tertiary = 0;
  std::size_t I = 0, J = 0;
  while (I < A.size() && J < B.size()) {
    const char32_t CA = NextCodePoint(A, I), CB = NextCodePoint(B, J);
    if (CA == CB) continue;
    if (const int Primary = CompareLetters(CA, CB, Secondary)) return Primary;
    if (Tertiary == 0) {
      const char32_t LA = UnicodeToLower(CA);
      // Recorded only when the two differ purely by case; otherwise CompareLetters has already
      // noted a secondary difference. "a" against "A" gives -1 when case counts and 0 when it does
      // not.
      if (LA == UnicodeToLower(CB)) Tertiary = (CA == LA) ? -1 : 1;   // lower case first
    }
  }
  // Length outranks accents and case: if the base letters match as far as the shorter string goes,
  // the longer one sorts later, even when an accent seen earlier pointed the other way.
  if (I < A.size()) return 1;
  if (J < B.size()) return -1;
  if (Secondary != 0) return Secondary;
  if (CaseSensitive) return Tertiary;
  return 0;
}

}  // namespace

// Returns the base letter order, or 0 when the base letters match. Secondary is in-out: the caller
// sets it to 0 before the first letter and passes the same variable for the whole string. It is
// written only while still 0, so the first accent difference wins.
int CompareLetters(char32_t CA, char32_t CB, int& Secondary) {
  const char32_t PA = UnicodeBaseLetter(CA), PB = UnicodeBaseLetter(CB);
  if (PA != PB) return PA < PB ? -1 : 1;
  const char32_t LA = UnicodeToLower(CA), LB = UnicodeToLower(CB);
  if (Secondary == 0 && LA != LB) Secondary = LA < LB ? -1 : 1;
  return 0;
}

// An Offset past the end returns 0 like a failed search. Pos("b", "abcb", 3) searches from offset
// 2, finds offset 3 and returns 4, a position in the whole of S and not relative to Offset.
Integer Pos(StringView SubStr, StringView S, Integer Offset) {
  if (SubStr.empty() || Offset < 1 || static_cast<std::size_t>(Offset) > S.size()) return 0;
  const auto P = S.find(SubStr, static_cast<std::size_t>(Offset - 1));
  return P == StringView::npos ? 0 : static_cast<Integer>(P + 1);
}

Integer Pos(Char C, StringView S, Integer Offset) { return Pos(StringView(&C, 1), S, Offset); }

// Clamping keeps Start within the string, so substr cannot throw for an Index past the end; the
// result is then empty.
String Copy(StringView S, Integer Index, Integer Count) {
  std::size_t Start, Len;
  ClampRange(S.size(), Index, Count, Start, Len);
  return String(S.substr(Start, Len));
}

void Delete(String& S, Integer Index, Integer Count) {
  // ClampRange would move such an Index to the first character, which is right for Copy but would
  // remove text here.
  if (Index < 1) return;   // nothing is deleted from before the first character
  std::size_t Start, Len;
  ClampRange(S.size(), Index, Count, Start, Len);
  S.erase(Start, Len);
}

void Insert(StringView Source, String& S, Integer Index) {
  // An Index below 1 inserts at the front and one past the end appends, so no Index makes insert
  // throw.
  const std::size_t At = Index < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Index - 1), S.size());
  S.insert(At, Source);
}

String TrimLeft(StringView S) {
  std::size_t I = 0;
  while (I < S.size() && S[I] <= u' ') ++I;
  return String(S.substr(I));
}

String TrimRight(StringView S) {
  std::size_t N = S.size();
  while (N > 0 && S[N - 1] <= u' ') --N;
  return String(S.substr(0, N));
}

String Trim(StringView S) {
  std::size_t I = 0, N = S.size();
  while (I < N && S[I] <= u' ') ++I;
  while (N > I && S[N - 1] <= u' ') --N;
  return String(S.substr(I, N - I));
}

// Working unit by unit is enough here, because ASCII letters never occur as halves of a surrogate
// pair.
String UpperCase(StringView S) {
  String R(S);
  for (auto& C : R) C = AsciiUpper(C);
  return R;
}

String LowerCase(StringView S) {
  String R(S);
  for (auto& C : R)
    if (C >= u'A' && C <= u'Z') C = static_cast<Char>(C + 32);
  return R;
}

String AnsiUpperCase(StringView S) { return MapCodePoints(S, UnicodeToUpper); }
String AnsiLowerCase(StringView S) { return MapCodePoints(S, UnicodeToLower); }

// A mapping outside the 16-bit range cannot be held in one Char, so C comes back unchanged.
Char CharUpper(Char C) {
  const char32_t U = UnicodeToUpper(C);
  return U < 0x10000 ? static_cast<Char>(U) : C;
}

Char CharLower(Char C) {
  const char32_t L = UnicodeToLower(C);
  return L < 0x10000 ? static_cast<Char>(L) : C;
}

// The result is a difference, not just -1, 0 or 1, so callers should test its sign. Comparison is
// by unit: a surrogate pair starts at 0xD800 or above but below 0xE000, so it sorts before U+E000
// to U+FFFF although its code point is higher.
Integer CompareStr(StringView S1, StringView S2) {
  const std::size_t N = std::min(S1.size(), S2.size());
  for (std::size_t I = 0; I < N; ++I)
    if (S1[I] != S2[I]) return static_cast<Integer>(S1[I]) - static_cast<Integer>(S2[I]);
  return static_cast<Integer>(S1.size()) - static_cast<Integer>(S2.size());
}

// Folding goes to upper case, which decides where letters fall against the punctuation between 'Z'
// and 'a': "a" against "_" gives 65 - 95 = -30, so the letter sorts first.
Integer CompareText(StringView S1, StringView S2) {
  const std::size_t N = std::min(S1.size(), S2.size());
  for (std::size_t I = 0; I < N; ++I) {
    const Char A = AsciiUpper(S1[I]), B = AsciiUpper(S2[I]);
    if (A != B) return static_cast<Integer>(A) - static_cast<Integer>(B);
  }
  return static_cast<Integer>(S1.size()) - static_cast<Integer>(S2.size());
}

bool SameStr(StringView S1, StringView S2) { return S1 == S2; }

// The length test rejects unequal sizes before any character is folded.
bool SameText(StringView S1, StringView S2) {
  return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

// The locale's rules while SetLocaleCollation is on (Collation.h), else the runtime's own.
Integer AnsiCompareStr(StringView S1, StringView S2) {
  Integer r = 0;
  return LocaleCollate(S1, S2, true, r) ? r : Collate(S1, S2, true);
}
Integer AnsiCompareText(StringView S1, StringView S2) {
  Integer r = 0;
  return LocaleCollate(S1, S2, false, r) ? r : Collate(S1, S2, false);
}
bool AnsiSameStr(StringView S1, StringView S2) { return S1 == S2; }

// Compares lower-cased code points directly and does not consult the locale collation, so accents
// always count. The final test makes both strings end together; a mere prefix is not equal.
bool AnsiSameText(StringView S1, StringView S2) {
  std::size_t I = 0, J = 0;
  while (I < S1.size() && J < S2.size())
    if (UnicodeToLower(NextCodePoint(S1, I)) != UnicodeToLower(NextCodePoint(S2, J))) return false;
  return I == S1.size() && J == S2.size();
}

Integer AnsiPos(StringView SubStr, StringView S) { return Pos(SubStr, S); }

String StringReplace(StringView S, StringView OldPattern, StringView NewPattern, TReplaceFlags Flags) {
  // An empty pattern would match at From without moving it, so with rfReplaceAll the loop below
  // would never end.
  if (OldPattern.empty()) return String(S);
  const bool All = Flags.Contains(rfReplaceAll);
  // Case-insensitive search runs on upper-cased copies; the simple mapping keeps every length in
  // UTF-16 units, so positions agree with the original.
  String SearchIn, Pattern;
  StringView Hay = S, Needle = OldPattern;
  if (Flags.Contains(rfIgnoreCase)) {
    SearchIn = AnsiUpperCase(S);
    Pattern = AnsiUpperCase(OldPattern);
    Hay = SearchIn;
    Needle = Pattern;
  }
  String R;
  R.reserve(S.size());
  // Start of the text not yet copied, valid in both Hay and S. It moves past each match and
  // inserted text is never searched again: replacing all "aa" by "b" in "aaa" gives "ba".
  std::size_t From = 0;
  while (From <= Hay.size()) {
    const auto P = Hay.find(Needle, From);
    if (P == StringView::npos) break;
    // Copied from S and not from Hay, so that a case-insensitive replace keeps the original case
    // of the untouched text.
    R.append(S.substr(From, P - From));
    R.append(NewPattern);
    From = P + Needle.size();
    if (!All) break;
  }
  R.append(S.substr(std::min(From, S.size())));
  return R;
}

String StringOfChar(Char C, Integer Count) { return Count > 0 ? String(static_cast<std::size_t>(Count), C) : String(); }

String QuotedStr(StringView S) { return AnsiQuotedStr(S, u'\''); }

// A quote inside the text is written twice, which is how AnsiDequotedStr tells it from the closing
// one.
String AnsiQuotedStr(StringView S, Char Quote) {
  String R;
  R.reserve(S.size() + 2);
  R += Quote;
  for (Char C : S) {
    R += C;
    if (C == Quote) R += Quote;
  }
  R += Quote;
  return R;
}

// Text after the closing quote is dropped. Input without an opening or a closing quote comes back
// whole, so "'ab" keeps its quote, while "'it''s' x" gives "it's".
String AnsiDequotedStr(StringView S, Char Quote) {
  if (S.empty() || S[0] != Quote) return String(S);
  String R;
  std::size_t I = 1;
  while (I < S.size()) {
    if (S[I] == Quote) {
      if (I + 1 < S.size() && S[I + 1] == Quote) {
        R += Quote;
        I += 2;
        continue;
      }
      return R;   // closing quote
    }
    R += S[I++];
  }
  return String(S);   // no closing quote: not a quoted string
}

String AdjustLineBreaks(StringView S) {
  String R;
  R.reserve(S.size());
  for (std::size_t I = 0; I < S.size(); ++I) {
    if (S[I] == u'\r' || S[I] == u'\n') {
      // Consumes the LF of a CR LF pair so that it yields one break. Text already in CR LF form
      // therefore passes through unchanged, while CR CR LF counts as two breaks.
      if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n') ++I;
      R += u"\r\n";
    } else {
      R += S[I];
    }
  }
  return R;
}

bool IsDelimiter(StringView Delimiters, StringView S, Integer Index) {
  if (Index < 1 || static_cast<std::size_t>(Index) > S.size()) return false;
  return Delimiters.find(S[static_cast<std::size_t>(Index - 1)]) != StringView::npos;
}

// The result is the 1-based position of the last character of S that is in the set; 0 means there
// is none, as with an empty set.
Integer LastDelimiter(StringView Delimiters, StringView S) {
  const auto P = S.find_last_of(Delimiters);
  return P == StringView::npos ? 0 : static_cast<Integer>(P + 1);
}

// ---------------------------------------------------------------------------------------------------
// Windows-1252

namespace {

// U+0080..U+009F as CP1252 shows bytes 0x80..0x9F; the five undefined bytes keep their C1 code.
constexpr Char Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Values 0x80 to 0x9F also go through the table. U+20AC is entry 0 and becomes byte 0x80; U+0081
// stands in its own slot and becomes 0x81; U+0080 has no slot and becomes '?'.
char UnicodeToCp1252(char32_t C) {
  if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return static_cast<char>(C);
  for (int I = 0; I < 32; ++I)
    if (Cp1252High[I] == C) return static_cast<char>(0x80 + I);
  return '?';
}

}  // namespace

// Reads by code point, so a surrogate pair yields one '?' and not two.
AnsiString StringToAnsi(StringView S) {
  AnsiString R;
  R.reserve(S.size());
  for (std::size_t I = 0; I < S.size();) R += UnicodeToCp1252(NextCodePoint(S, I));
  return R;
}

String AnsiToString(std::string_view S) {
  String R;
  R.reserve(S.size());
  for (char Ch : S) {
    // Where char is signed, byte 0x80 would be negative, and both the range test and the table
    // index would go wrong without this cast.
    const auto B = static_cast<unsigned char>(Ch);
    R += (B >= 0x80 && B < 0xA0) ? Cp1252High[B - 0x80] : static_cast<Char>(B);
  }
  return R;
}

// ---------------------------------------------------------------------------------------------------
// Integers

namespace {

template <typename U>
String UnsignedToStr(U Value, bool Negative) {
  // Digits are written backwards from the end. The largest 64-bit value has 20 digits, 21
  // characters with a sign, so the buffer suffices. The do loop runs once even for 0, giving "0".
  Char Buf[24];
  Char* P = Buf + 24;
  do {
    *--P = static_cast<Char>(u'0' + Value % 10);
    Value /= 10;
  } while (Value != 0);
  if (Negative) *--P = u'-';
  return String(P, Buf + 24);
}

String HexDigits(UInt64 Value, Integer Digits) {
  Char Buf[16];
  Char* P = Buf + 16;
  do {
    *--P = u"0123456789ABCDEF"[Value & 15];
    Value >>= 4;
  } while (Value != 0);
  String R(P, Buf + 16);
  // Digits is a minimum: 255 with 4 gives "00FF", while with 1 it stays "FF". Zero or negative
  // Digits add nothing.
  if (Digits > static_cast<Integer>(R.size())) R.insert(0, static_cast<std::size_t>(Digits) - R.size(), u'0');
  return R;
}

// Integer reading shared by StrToInt, TryStrToInt and Val: leading blanks, sign, "$"/"0x" hex,
// digits. Stops at the first character that does not fit and reports its 0-based index (S.size()
// when all fits). Value keeps the digits read. Decimal values must fit within [-Limit-1, Limit];
// hexadecimal ones within the unsigned range of the width and wrap to negative, as hex literals do.
struct TIntScan {
  UInt64 Magnitude = 0;
  bool Negative = false;
  bool Hex = false;
  bool Overflow = false;
  std::size_t Stop = 0;   // index of the first bad character
  bool Ok = false;
};

TIntScan ScanInteger(StringView S, UInt64 SignedLimit, UInt64 HexLimit) {
  TIntScan R;
  std::size_t I = 0;
  while (I < S.size() && S[I] == u' ') ++I;
  if (I < S.size() && (S[I] == u'-' || S[I] == u'+')) R.Negative = S[I++] == u'-';
  if (I < S.size() && S[I] == u'$') {
    R.Hex = true;
    ++I;
  } else if (I + 1 < S.size() && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
    R.Hex = true;
    I += 2;
  }
  // Remembered so that a sign or hex prefix alone, such as "-" or "$", is refused for having no
  // digit.
  const std::size_t FirstDigit = I;
  // A negative decimal may be one larger in magnitude, which admits the smallest signed value,
  // such as -2147483648 for a limit of 2147483647.
  const UInt64 Limit = R.Hex ? HexLimit : SignedLimit + (R.Negative ? 1 : 0);
  for (; I < S.size(); ++I) {
    const Char C = S[I];
    unsigned D;
    if (C >= u'0' && C <= u'9') D = C - u'0';
    else if (R.Hex && C >= u'a' && C <= u'f') D = C - u'a' + 10;
    else if (R.Hex && C >= u'A' && C <= u'F') D = C - u'A' + 10;
    else break;
    const unsigned Base = R.Hex ? 16 : 10;
    // Tests before multiplying, so Magnitude itself never wraps. With Limit 2147483647 and
    // 214748364 read so far, digit 7 gives (Limit - 7) / 10 = 214748364 and passes; digit 8 gives
    // 214748363 and is an overflow.
    if (R.Magnitude > (Limit - D) / Base) {
      R.Overflow = true;
      break;
    }
    R.Magnitude = R.Magnitude * Base + D;
  }
  // After an overflow this is the index of the digit that did not fit, and Magnitude keeps the
  // digits before it. Trailing blanks also stop the scan, so "12 " is not Ok.
  R.Stop = I;
  R.Ok = I == S.size() && I > FirstDigit && !R.Overflow;
  return R;
}

template <typename T>
T ScanValue(const TIntScan& Scan) {
  using U = std::make_unsigned_t<T>;
  // The sign is applied in unsigned arithmetic because the magnitude of the smallest value does
  // not fit the signed type. In 32 bits, magnitude 2147483648 negates to the same bits, which read
  // as -2147483648; "$FFFFFFFF" becomes -1.
  const U M = static_cast<U>(Scan.Magnitude);
  return static_cast<T>(Scan.Negative ? static_cast<U>(0) - M : M);
}

template <typename T>
bool TryStrToIntT(StringView S, T& Value) {
  using U = std::make_unsigned_t<T>;
  // Passes two bounds, the signed maximum for decimal text and the unsigned maximum for
  // hexadecimal text. On failure Value is left untouched.
  const TIntScan Scan = ScanInteger(S, static_cast<UInt64>(std::numeric_limits<T>::max()),
                                    static_cast<UInt64>(std::numeric_limits<U>::max()));
  if (!Scan.Ok) return false;
  Value = ScanValue<T>(Scan);
  return true;
}

[[noreturn]] void RaiseInvalidInteger(StringView S) {
  // Joined by concatenation and not by Format, so a percent sign in the bad text is kept as it is.
  throw EConvertError(u"'" + String(S) + u"' is not a valid integer value");
}

template <typename T>
void ValT(StringView S, T& Value, Integer& Code) {
  using U = std::make_unsigned_t<T>;
  const TIntScan Scan = ScanInteger(S, static_cast<UInt64>(std::numeric_limits<T>::max()),
                                    static_cast<UInt64>(std::numeric_limits<U>::max()));
  // Unlike TryStrToIntT, this stores Value on failure too. "12x4" gives Value 12 and Code 3; an
  // empty string gives Value 0 and Code 1.
  Value = ScanValue<T>(Scan);
  Code = Scan.Ok ? 0 : static_cast<Integer>(Scan.Stop + 1);
}

}  // namespace

String IntToStr(Integer Value) { return IntToStr(static_cast<Int64>(Value)); }

String IntToStr(Int64 Value) {
  // Negating after the cast to unsigned avoids signed overflow for the smallest Int64, whose
  // positive counterpart does not exist.
  const UInt64 M = Value < 0 ? UInt64(0) - static_cast<UInt64>(Value) : static_cast<UInt64>(Value);
  return UnsignedToStr(M, Value < 0);
}

String IntToStr(Cardinal Value) { return UnsignedToStr(static_cast<UInt64>(Value), false); }
String IntToStr(UInt64 Value) { return UnsignedToStr(Value, false); }
String UIntToStr(UInt64 Value) { return UnsignedToStr(Value, false); }

// Converting to Cardinal first keeps the argument's own width: -1 prints as FFFFFFFF. Widening the
// signed value directly would extend the sign to 16 digits.
String IntToHex(Integer Value, Integer Digits) { return HexDigits(static_cast<Cardinal>(Value), Digits); }
String IntToHex(Int64 Value, Integer Digits) { return HexDigits(static_cast<UInt64>(Value), Digits); }
String IntToHex(Cardinal Value, Integer Digits) { return HexDigits(Value, Digits); }
String IntToHex(UInt64 Value, Integer Digits) { return HexDigits(Value, Digits); }

bool TryStrToInt(StringView S, Integer& Value) { return TryStrToIntT(S, Value); }
bool TryStrToInt(StringView S, Int64& Value) { return TryStrToIntT(S, Value); }
bool TryStrToInt64(StringView S, Int64& Value) { return TryStrToIntT(S, Value); }

Integer StrToInt(StringView S) {
  Integer V;
  if (!TryStrToIntT(S, V)) RaiseInvalidInteger(S);
  return V;
}

Int64 StrToInt64(StringView S) {
  Int64 V;
  if (!TryStrToIntT(S, V)) RaiseInvalidInteger(S);
  return V;
}

// Default stands in for every failure alike: empty text, stray characters or a value out of range.
Integer StrToIntDef(StringView S, Integer Default) {
  Integer V;
  return TryStrToIntT(S, V) ? V : Default;
}

Int64 StrToInt64Def(StringView S, Int64 Default) {
  Int64 V;
  return TryStrToIntT(S, V) ? V : Default;
}

void Val(StringView S, Integer& Value, Integer& Code) { ValT(S, Value, Code); }
void Val(StringView S, Int64& Value, Integer& Code) { ValT(S, Value, Code); }

bool TryStrToBool(StringView S, bool& Value) {
  // ScanInteger accepts leading blanks only, so trimming here is what lets " 1 " through, and
  // SameText needs the bare word.
  const String T = Trim(S);
  if (SameText(T, u"True")) {
    Value = true;
    return true;
  }
  if (SameText(T, u"False")) {
    Value = false;
    return true;
  }
  Int64 N;
  // Any non-zero integer counts as true, hexadecimal included. Value is not written when the text
  // is neither a word nor a number.
  if (TryStrToInt64(T, N)) {
    Value = N != 0;
    return true;
  }
  return false;
}

bool StrToBool(StringView S) {
  bool B;
  if (!TryStrToBool(S, B)) throw EConvertError(u"'" + String(S) + u"' is not a valid boolean value");
  return B;
}

// TryStrToBool reads both forms back: "-1" is non-zero and hence true, "0" is false. The words are
// fixed English and ignore FormatSettings.
String BoolToStr(bool B, bool UseBoolStrs) {
  if (UseBoolStrs) return B ? u"True" : u"False";
  return B ? u"-1" : u"0";
}
