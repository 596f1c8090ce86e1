// TDateTime: encoding, the clock, FormatDateTime, date and time parsing, and the DateUtils helpers.
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/RtlInternal.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace {

// Row 0 holds common years and row 1 leap years, so the bool from IsLeapYear picks the row
// directly; the month index is zero-based.
constexpr Word MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// A date plus a time of day; dates before 1899-12-30 carry the time as a subtracted fraction.
TDateTime CombineDateTime(TDateTime DatePart, TDateTime TimePart) {
  // DatePart must be whole and TimePart a non-negative fraction. Day -2 at 06:00 is -2.25; adding
  // instead would give -1.75, which reads as 18:00 on day -1. Day 0 takes the plain sum.
  return DatePart < 0 ? DatePart - TimePart : DatePart + TimePart;
}

// Milliseconds since 0001-01-01 00:00: an exact, monotonic scale for arithmetic on moments.
Int64 DateTimeToMSecs(TDateTime Value) {
  // The day number is widened before the multiplication, because 25 days in milliseconds already
  // exceed a 32-bit integer.
  const TTimeStamp TS = DateTimeToTimeStamp(Value);
  return static_cast<Int64>(TS.Date) * MSecsPerDay + TS.Time;
}

TDateTime MSecsToDateTime(Int64 MSecs) {
  Int64 Days = MSecs / MSecsPerDay, Rest = MSecs % MSecsPerDay;
  // C++ division truncates toward zero, so a negative count leaves a negative remainder. Borrowing
  // a day keeps the time of day in range: -1 ms becomes day -1 with 86,399,999 ms.
  if (Rest < 0) {
    Rest += MSecsPerDay;
    --Days;
  }
  return TimeStampToDateTime({static_cast<Integer>(Rest), static_cast<Integer>(Days)});
}

// Reads the system clock as local wall time, cut to whole milliseconds. It is the default behind
// Now.
TDateTime SystemNow() {
  timespec TS{};
  clock_gettime(CLOCK_REALTIME, &TS);
  std::tm Local{};
  const time_t Seconds = TS.tv_sec;
  localtime_r(&Seconds, &Local);
  const TDateTime D = EncodeDate(static_cast<Word>(Local.tm_year + 1900), static_cast<Word>(Local.tm_mon + 1),
                                 static_cast<Word>(Local.tm_mday));
  // tm_sec may be 60 in a leap second, which EncodeTime would refuse with an exception, so it is
  // held at 59.
  const TDateTime T = EncodeTime(static_cast<Word>(Local.tm_hour), static_cast<Word>(Local.tm_min),
                                 static_cast<Word>(std::min(Local.tm_sec, 59)),
                                 static_cast<Word>(TS.tv_nsec / 1000000));
  return D + T;
}

// Atomic so that the source can be swapped while other threads read the clock. It is never null,
// since SetNowSource puts SystemNow in place of a null source, and Now can therefore call it
// unchecked.
std::atomic<TNowFunc> NowSource{&SystemNow};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Encoding and decoding

bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

// Gives 0 for a month outside 1..12 instead of indexing past the table.
Word DaysInAMonth(Word Year, Word Month) {
  if (Month < 1 || Month > 12) return 0;
  return MonthDays[IsLeapYear(Year)][Month - 1];
}

// Accepts years 1 to 9999 and leaves Date untouched when it returns false.
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
    return false;
  Integer Days = Day;
  for (Word M = 1; M < Month; ++M) Days += DaysInAMonth(Year, M);
  const Integer Y = Year - 1;
  // Counts days so that 0001-01-01 is day 1: the days of the full years before, plus their leap
  // days. For 2000-03-01 the month loop gives 1 + 31 + 29 = 61, and 1999 full years give 729635 +
  // 499 - 19 + 4 = 730119, so the sum is 730180. Subtracting DateDelta then moves zero to
  // 1899-12-30.
  Days += Y * 365 + Y / 4 - Y / 100 + Y / 400;
  Date = Days - DateDelta;
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime D;
  if (!TryEncodeDate(Year, Month, Day, D)) throw EConvertError(String(u"Invalid argument to date encode"));
  return D;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
  // The result lies from 0 up to but not including 1: 18:00 is 64,800,000 of 86,400,000 ms, or
  // 0.75. The double divisor is needed because integer division would give 0 here.
  Time = (((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime T;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, T)) throw EConvertError(String(u"Invalid argument to time encode"));
  return T;
}

TTimeStamp DateTimeToTimeStamp(TDateTime DateTime) {
  // The whole value is rounded to milliseconds before it is split, so a carry reaches the day:
  // half a millisecond or less before midnight becomes 00:00 of the next day for positive values.
  // Working on the magnitude suits negative dates, whose fraction is still a forward time of day:
  // -1.25 gives one day before day zero and 06:00.
  const Int64 MS = std::llround(std::fabs(DateTime) * MSecsPerDay);
  const Int64 Days = MS / MSecsPerDay;
  return {static_cast<Integer>(MS % MSecsPerDay),
          static_cast<Integer>((DateTime < 0 ? -Days : Days) + DateDelta)};
}

TDateTime TimeStampToDateTime(const TTimeStamp& TimeStamp) {
  return CombineDateTime(TimeStamp.Date - DateDelta, TimeStamp.Time / static_cast<double>(MSecsPerDay));
}

// The result says whether the year is a leap year, not whether decoding succeeded.
bool DecodeDateFully(TDateTime Date, Word& Year, Word& Month, Word& Day, Word& DOW) {
  return DecodeDays(DateTimeToTimeStamp(Date).Date, Year, Month, Day, DOW);
}

// Turns a day number, with 0001-01-01 as day 1, into a calendar date by peeling off 400, 100, 4
// and 1 year cycles. It returns the leap flag; a day number of zero or less sets the fields to 0
// and returns false, so test Year or Month to tell that from a common year.
bool DecodeDays(Integer T, Word& Year, Word& Month, Word& Day, Word& DOW) {
  // Cycle lengths in days: 1461 for 4 years, 36524 for a century without its final leap day, and
  // 146097 for 400 years, which regains that day.
  constexpr Integer D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
  if (T <= 0) {
    Year = Month = Day = DOW = 0;
    return false;
  }
  // Sunday is 1 and Saturday 7. Day 1 was a Monday and gives 2. This must be taken before T is
  // made zero-based below.
  DOW = static_cast<Word>(T % 7 + 1);
  --T;
  Integer Y = 1;
  Y += (T / D400) * 400;
  T %= D400;
  Integer I = T / D100, D = T % D100;
  // The last day of a 400-year cycle, such as 2000-12-31, divides into a fifth century (146096 /
  // 36524 = 4). It belongs to the fourth, so the century is given back and its days return to D.
  if (I == 4) {
    --I;
    D += D100;
  }
  Y += I * 100;
  I = D / D4;
  D %= D4;
  Y += I * 4;
  I = D / D1;
  D %= D1;
  // The same correction for the last day of a leap year: 1460 / 365 = 4, though the day is still
  // day 365, counted from zero, of the fourth year.
  if (I == 4) {
    --I;
    D += D1;
  }
  Y += I;
  Year = static_cast<Word>(Y);
  const bool Leap = IsLeapYear(Year);
  // D is now the zero-based day of the year. In a leap year 60 loses 31 and then 29, leaving 0 in
  // month index 2, which is 1 March. D is below the year's length, so the loop ends before the row
  // does.
  Word M = 0;
  while (D >= MonthDays[Leap][M]) D -= MonthDays[Leap][M++];
  Month = static_cast<Word>(M + 1);
  Day = static_cast<Word>(D + 1);
  return Leap;
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
  Word DOW;
  DecodeDateFully(Date, Year, Month, Day, DOW);
}

// Uses the same millisecond rounding as DecodeDate, so the two agree on one value: when the time
// rounds up to 00:00, the date has already moved to the next day.
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  Integer MS = DateTimeToTimeStamp(Time).Time;
  MSec = static_cast<Word>(MS % 1000);
  MS /= 1000;
  Sec = static_cast<Word>(MS % 60);
  MS /= 60;
  Min = static_cast<Word>(MS % 60);
  Hour = static_cast<Word>(MS / 60);
}

// Sunday is 1 and Saturday 7, as in DecodeDays, for day numbers above zero.
Word DayOfWeek(TDateTime Date) { return static_cast<Word>(DateTimeToTimeStamp(Date).Date % 7 + 1); }

// ---------------------------------------------------------------------------------------------------
// The clock

void SetNowSource(TNowFunc Source) { NowSource.store(Source ? Source : &SystemNow); }
TDateTime Now() { return NowSource.load()(); }
// Date and Time each read the clock anew. Code that needs a matching pair should call Now once and
// split it with DateOf and TimeOf, or midnight may fall between the two readings.
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }
TDateTime GetTime() { return Time(); }

// ---------------------------------------------------------------------------------------------------
// Month arithmetic

void IncAMonth(Word& Year, Word& Month, Word& Day, Integer NumberOfMonths) {
  // Months are counted on one line from year 0, so the carry into years is a plain division.
  // 2024-01-31 plus one month: 24288 + 1 = 24289, which gives year 2024 and month 2, and the day
  // is then cut to 29. The bounds below hold the result between January of year 1 and December
  // 9999.
  Int64 Total = static_cast<Int64>(Year) * 12 + (Month - 1) + NumberOfMonths;
  if (Total < 12) Total = 12;                       // not before year 1
  if (Total > 9999LL * 12 + 11) Total = 9999LL * 12 + 11;
  Year = static_cast<Word>(Total / 12);
  Month = static_cast<Word>(Total % 12 + 1);
  Day = std::min(Day, DaysInAMonth(Year, Month));
}

// A date before year 1 decodes to day 0, which EncodeDate refuses with EConvertError.
TDateTime IncMonth(TDateTime Date, Integer NumberOfMonths) {
  Word Y, M, D;
  DecodeDate(Date, Y, M, D);
  IncAMonth(Y, M, D, NumberOfMonths);
  // The magnitude of the fraction is the time of day on both sides of day zero. CombineDateTime
  // gives it the sign that the new date needs, which matters when the month step crosses
  // 1899-12-30.
  const TDateTime TimePart = std::fabs(Date - std::trunc(Date));
  return CombineDateTime(EncodeDate(Y, M, D), TimePart);
}

void ReplaceTime(TDateTime& DateTime, TDateTime NewTime) {
  // The date in NewTime is ignored. On a negative date the time is subtracted: -3.25 with a new
  // time of 0.5 becomes -3.5.
  DateTime = CombineDateTime(std::trunc(DateTime), std::fabs(NewTime - std::trunc(NewTime)));
}

void ReplaceDate(TDateTime& DateTime, TDateTime NewDate) {
  DateTime = CombineDateTime(std::trunc(NewDate), std::fabs(DateTime - std::trunc(DateTime)));
}

// ---------------------------------------------------------------------------------------------------
// FormatDateTime

namespace {

// Folds ASCII letters only; other characters come back unchanged.
Char Lower(Char C) { return (C >= u'A' && C <= u'Z') ? static_cast<Char>(C + 32) : C; }

// Token must be given in lower case, since just the text side is folded.
bool MatchesAt(StringView S, std::size_t I, StringView Token) {
  if (I + Token.size() > S.size()) return false;
  for (std::size_t K = 0; K < Token.size(); ++K)
    if (Lower(S[I + K]) != Token[K]) return false;
  return true;
}

// Looks for an am/pm marker outside quoted text. It runs over the whole format before tokens are
// made, because the hour usually stands ahead of the marker that turns it into a 12-hour one.
bool HasAmPm(StringView F) {
  for (std::size_t I = 0; I < F.size();) {
    if (F[I] == u'\'' || F[I] == u'"') {
      I = SkipQuoted(F, I);
    } else {
      if (MatchesAt(F, I, u"am/pm") || MatchesAt(F, I, u"a/p") || MatchesAt(F, I, u"ampm")) return true;
      ++I;
    }
  }
  return false;
}

// Value with at least Digits digits, zeros in front.
void AppendNumber(String& Out, unsigned Value, int Digits) {
  Char Text[12];
  int Length = 0;
  // Digits come out lowest first and are written back in reverse. The do-while makes zero yield
  // one digit.
  do {
    Text[Length++] = static_cast<Char>(u'0' + Value % 10);
    Value /= 10;
  } while (Value != 0);
  for (int I = Length; I < Digits; ++I) Out += u'0';
  while (Length > 0) Out += Text[--Length];
}

}  // namespace

TDecodedDateTime TDecodedDateTime::Decode(TDateTime DateTime, bool WithDate) {
  TDecodedDateTime P;
  const TTimeStamp TS = DateTimeToTimeStamp(DateTime);
  // Without WithDate the calendar arithmetic is skipped and the date fields are not filled in;
  // FUsesDate on a pattern records whether it may need them.
  if (WithDate) DecodeDays(TS.Date, P.Year, P.Month, P.Day, P.DOW);
  Integer MS = TS.Time;
  // Judged on the rounded milliseconds, so a trace of time that rounds to midnight counts as no
  // time. The c format relies on this to leave the time out.
  P.HasTime = MS != 0;
  P.MSec = static_cast<Word>(MS % 1000);
  MS /= 1000;
  P.Sec = static_cast<Word>(MS % 60);
  MS /= 60;
  P.Min = static_cast<Word>(MS % 60);
  P.Hour = static_cast<Word>(MS / 60);
  return P;
}

// Splits the format once into tokens that hold positions in FFormat, so one pattern can be applied
// to many values without scanning again. An empty format stands for c.
TDateTimePattern::TDateTimePattern(StringView Format) : FFormat(Format.empty() ? StringView(u"c") : Format) {
  const StringView F = FFormat;
  FHour12 = HasAmPm(F);
  // Decides what m means: in "hh:mm" it is minutes, in "mm/dd" the month. Runs of three or more
  // stay month names even after an hour, and quoted text leaves the flag as it was.
  bool AfterHour = false;
  for (std::size_t I = 0; I < F.size();) {
    const Char C = F[I];
    if (C == u'\'' || C == u'"') {
      const std::size_t End = SkipQuoted(F, I);
      // Drops the closing quote if there is one; unclosed text runs to the end of the format. The
      // End > I + 1 test keeps a lone quote at the very end from being taken as its own closing
      // quote, which would make the length below wrap around.
      const std::size_t Close = (End > I + 1 && F[End - 1] == C) ? End - 1 : End;
      FTokens.push_back({tkLiteral, 0, I + 1, Close - I - 1});
      I = End;
      continue;
    }
    const Char L = Lower(C);
    std::size_t Count = 1;
    while (I + Count < F.size() && Lower(F[I + Count]) == L) ++Count;
    TToken T{tkLiteral, static_cast<int>(Count), I, Count};
    switch (L) {
      case u'y': T.Kind = tkYear; break;
      case u'm': T.Kind = AfterHour && Count <= 2 ? tkMinute : tkMonth; break;
      case u'd': T.Kind = tkDay; break;
      // The cap leaves the rest of a long run for the next pass, so "hhh" becomes hh followed by
      // h.
      case u'h': Count = std::min<std::size_t>(Count, 2); T.Kind = tkHour; break;
      case u'n': Count = std::min<std::size_t>(Count, 2); T.Kind = tkMinute; break;
      case u's': Count = std::min<std::size_t>(Count, 2); T.Kind = tkSecond; break;
      case u'z': Count = std::min<std::size_t>(Count, 3); T.Kind = tkMSec; break;
      case u't': Count = std::min<std::size_t>(Count, 2); T.Kind = tkTimeFormat; break;
      case u'c': Count = 1; T.Kind = tkDateTime; break;
      case u'/': Count = 1; T.Kind = tkDateSeparator; break;
      case u':': Count = 1; T.Kind = tkTimeSeparator; break;
      case u'a':
        // am/pm and a/p are written in the case the format uses, ampm with the settings' strings;
        // any other 'a' is a literal.
        if (MatchesAt(F, I, u"am/pm")) Count = 5, T.Kind = tkAmPm;
        else if (MatchesAt(F, I, u"a/p")) Count = 3, T.Kind = tkAP;
        else if (MatchesAt(F, I, u"ampm")) Count = 4, T.Kind = tkAmPmSettings;
        else Count = 1;
        break;
      default: break;
    }
    T.Count = static_cast<int>(Count);
    // The settings' own patterns (c, t, tt) may show anything.
    FUsesDate = FUsesDate || T.Kind == tkYear || T.Kind == tkMonth || T.Kind == tkDay || T.Kind == tkDateTime ||
                T.Kind == tkTimeFormat;
    // Count may have shrunk since the token was made: in "aa" the run is 2, but each a is a
    // literal of its own. Keeping the old length would write characters twice.
    if (T.Kind == tkLiteral) T.Length = Count;
    FTokens.push_back(T);
    // A letter token other than h ends the "minutes follow the hour" context; separators keep it.
    if (L == u'h') AfterHour = true;
    else if (L >= u'a' && L <= u'z') AfterHour = false;
    I += Count;
  }
}

void TDateTimePattern::AppendTo(String& Out, TDateTime DateTime, const TFormatSettings& Settings) const {
  AppendTo(Out, TDecodedDateTime::Decode(DateTime), Settings);
}

void TDateTimePattern::AppendTo(String& Out, const TDecodedDateTime& P, const TFormatSettings& Settings) const {
  AppendTo(Out, P, Settings, 0);
}

String TDateTimePattern::Format(TDateTime DateTime, const TFormatSettings& Settings) const {
  String Out;
  AppendTo(Out, DateTime, Settings);
  return Out;
}

void TDateTimePattern::AppendTo(String& Out, const TDecodedDateTime& P, const TFormatSettings& FS, int Depth) const {
  if (Depth > 2) return;   // a format naming itself through ddddd or t stops here
  // Writes one of the settings' patterns in place. An empty one must be skipped here, because the
  // constructor would read it as c and write the date and time instead.
  const auto Nested = [&](StringView Format) {
    if (!Format.empty()) TDateTimePattern(Format).AppendTo(Out, P, FS, Depth + 1);
  };
  const StringView F = FFormat;
  for (const TToken& T : FTokens) {
    switch (T.Kind) {
      case tkLiteral: Out.append(F.substr(T.Start, T.Length)); break;
      // One or two letters give two digits, three or more give at least four: 2005 is "05" for yy
      // and "2005" for yyy.
      case tkYear: AppendNumber(Out, T.Count <= 2 ? P.Year % 100 : P.Year, T.Count <= 2 ? 2 : 4); break;
      case tkMonth:
        if (T.Count <= 2) AppendNumber(Out, P.Month, T.Count);
        else if (P.Month >= 1) Out += (T.Count == 3 ? FS.ShortMonthNames : FS.LongMonthNames)[P.Month - 1];
        break;
      case tkDay:
        if (T.Count <= 2) AppendNumber(Out, P.Day, T.Count);
        else if (T.Count <= 4) {
          // A date that could not be decoded has DOW 0, which would index before the first name.
          // The month names above are guarded in the same way.
          if (P.DOW >= 1) Out += (T.Count == 3 ? FS.ShortDayNames : FS.LongDayNames)[P.DOW - 1];
        } else {
          // Five letters stand for the short date format, six or more for the long one.
          Nested(T.Count == 5 ? FS.ShortDateFormat : FS.LongDateFormat);
        }
        break;
      case tkHour: {
        // On a 12-hour clock both midnight and noon read 12, and 13 becomes 1.
        const unsigned H = FHour12 ? (P.Hour % 12 == 0 ? 12 : P.Hour % 12) : P.Hour;
        AppendNumber(Out, H, T.Count);
        break;
      }
      case tkMinute: AppendNumber(Out, P.Min, T.Count); break;
      case tkSecond: AppendNumber(Out, P.Sec, T.Count); break;
      // A single z is not padded: 5 ms is "5" for z but "005" for zz and zzz.
      case tkMSec: AppendNumber(Out, P.MSec, T.Count == 1 ? 1 : 3); break;
      case tkTimeFormat: Nested(T.Count == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat); break;
      case tkDateTime:
        Nested(FS.ShortDateFormat);
        if (P.HasTime) {
          Out += u' ';
          Nested(FS.LongTimeFormat);
        }
        break;
      // The marker is cut from the format itself, which keeps its case: in "AM/PM" the second half
      // starts three characters on. The a/p form below picks one letter, two characters on.
      case tkAmPm: Out.append(F.substr(P.Hour >= 12 ? T.Start + 3 : T.Start, 2)); break;
      case tkAP: Out += F[P.Hour >= 12 ? T.Start + 2 : T.Start]; break;
      case tkAmPmSettings: Out += P.Hour >= 12 ? FS.TimePMString : FS.TimeAMString; break;
      case tkDateSeparator: Out += FS.DateSeparator; break;
      case tkTimeSeparator: Out += FS.TimeSeparator; break;
    }
  }
}

String FormatDateTime(StringView Format, TDateTime DateTime) {
  return FormatDateTime(Format, DateTime, FormatSettings);
}

String FormatDateTime(StringView Format, TDateTime DateTime, const TFormatSettings& Settings) {
  return TDateTimePattern(Format).Format(DateTime, Settings);
}

// The format names lead to the settings: ddddd to ShortDateFormat, tt to LongTimeFormat, and c to
// both, with the time left out at midnight.
String DateToStr(TDateTime Date) { return FormatDateTime(u"ddddd", Date); }
String TimeToStr(TDateTime Time) { return FormatDateTime(u"tt", Time); }
String DateTimeToStr(TDateTime DateTime) { return FormatDateTime(u"c", DateTime); }
String DateToStr(TDateTime Date, const TFormatSettings& Settings) { return FormatDateTime(u"ddddd", Date, Settings); }
String TimeToStr(TDateTime Time, const TFormatSettings& Settings) { return FormatDateTime(u"tt", Time, Settings); }
String DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings) {
  return FormatDateTime(u"c", DateTime, Settings);
}

// ---------------------------------------------------------------------------------------------------
// Parsing

TDateOrder DateOrder(StringView ShortDateFormat) {
  // The first d, m or y outside quotes decides the order, so "dd.mm.yyyy" is day first. With none
  // of them the order is month, day, year.
  for (std::size_t I = 0; I < ShortDateFormat.size();) {
    const Char C = ShortDateFormat[I];
    if (C == u'\'' || C == u'"') {
      I = SkipQuoted(ShortDateFormat, I);
      continue;
    }
    switch (Lower(C)) {
      case u'd': return doDMY;
      case u'm': return doMDY;
      case u'y': return doYMD;
      default: ++I;
    }
  }
  return doMDY;
}

namespace {

// A cursor over the text: the readers move FPos past what they accept, and may also move it when
// they fail, so a caller must restore it or give up. Both the text and the settings are referred
// to, not copied, and must outlive the scanner. Success covers just the part that was read; the
// caller still has to skip blanks and check AtEnd.
class TDateScanner {
public:
  TDateScanner(StringView S, const TFormatSettings& FS) : FText(S), FSettings(FS) {}

  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == u' ') ++FPos;
  }
  bool AtEnd() const { return FPos >= FText.size(); }

  // Up to MaxDigits digits; Digits receives how many were read.
  bool Number(Word& Value, int& Digits, int MaxDigits = 4) {
    SkipBlanks();
    Digits = 0;
    unsigned V = 0;
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9') {
      // A run that is too long fails as a whole rather than being split into two numbers. With at
      // most four digits the value fits a Word.
      if (++Digits > MaxDigits) return false;
      V = V * 10 + (FText[FPos++] - u'0');
    }
    Value = static_cast<Word>(V);
    return Digits > 0;
  }

  bool Separator(Char Sep) {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == Sep) {
      ++FPos;
      return true;
    }
    return false;
  }

  bool Date(TDateTime& Value) {
    Word N1, N2, N3 = 0;
    int L1, L2, L3 = 0;
    const Char Sep = FSettings.DateSeparator;
    if (!Number(N1, L1) || !Separator(Sep) || !Number(N2, L2)) return false;
    bool Three = false;
    // Separator skips blanks even when it finds no match, so the position is saved to hand them
    // back untouched.
    const std::size_t Mark = FPos;
    if (Separator(Sep)) {
      const std::size_t AfterSep = FPos;
      if (Number(N3, L3)) Three = true;
      else FPos = AfterSep;   // "24.12." : a trailing separator closes a date without a year
    } else {
      FPos = Mark;
    }
    Word Y = 0, M, D;
    int YearDigits = 4;
    switch (DateOrder(FSettings.ShortDateFormat)) {
      case doMDY:
        M = N1, D = N2;
        if (Three) Y = N3, YearDigits = L3;
        break;
      case doDMY:
        D = N1, M = N2;
        if (Three) Y = N3, YearDigits = L3;
        break;
      // In year-first order two numbers alone are month and day, since the year is the part left
      // out.
      default:
        if (Three) Y = N1, M = N2, D = N3, YearDigits = L1;
        else
          M = N1, D = N2;
        break;
    }
    // The clock is read only for a date without its year or with two digits of it (reading it
    // costs more than the rest of the parse).
    if (!Three)
      Y = YearOf(Now());
    else if (YearDigits <= 2)
      Y = ExpandTwoDigitYear(Y, YearOf(Now()));
    // Month and day ranges are checked here. A date without its year is tested against the current
    // year, so 29 February is accepted just when that is a leap year.
    return TryEncodeDate(Y, M, D, Value);
  }

  bool Time(TDateTime& Value) {
    Word H, N = 0, S = 0, MS = 0;
    int Digits;
    int Marker = AmPm();   // some locales write the marker first
    if (!Number(H, Digits, 2)) return false;
    bool HasMinutes = false;
    if (Separator(FSettings.TimeSeparator)) {
      if (!Number(N, Digits, 2)) return false;
      HasMinutes = true;
      if (Separator(FSettings.TimeSeparator)) {
        if (!Number(S, Digits, 2)) return false;
        // A point is accepted whatever the settings' decimal separator is. It must follow the
        // seconds directly, with no blank between.
        if (FPos < FText.size() && (FText[FPos] == u'.' || FText[FPos] == FSettings.DecimalSeparator)) {
          ++FPos;
          if (!Fraction(MS)) return false;
        }
      }
    }
    if (!Marker) {
      const std::size_t Save = FPos;
      Marker = AmPm();
      if (!Marker) FPos = Save;
    }
    if (!HasMinutes && !Marker) return false;   // a bare number is no time
    if (Marker) {
      if (H > 12) return false;
      // 12 AM is hour 0 and 12 PM stays 12, while 1 to 11 PM gain 12. A marker also makes minutes
      // optional, so "5 pm" is 17:00.
      if (Marker == 1 && H == 12) H = 0;
      else if (Marker == 2 && H < 12) H = static_cast<Word>(H + 12);
    }
    return TryEncodeTime(H, N, S, MS, Value);
  }

private:
  StringView FText;
  const TFormatSettings& FSettings;
  std::size_t FPos = 0;

  Word ExpandTwoDigitYear(Word Y, Word CurrentYear) const {
    const int Window = FSettings.TwoDigitYearCenturyWindow;
    if (Window == 0) return static_cast<Word>(Y + CurrentYear / 100 * 100);
    // Places the year in the hundred years that start at Pivot. With a window of 50 in 2024 the
    // pivot is 1974: 80 gives 1980, while 30 first gives 1930, lies below the pivot and becomes
    // 2030. A window of 0 takes the current century instead.
    const int Pivot = CurrentYear - Window;
    int Result = Y + Pivot / 100 * 100;
    if (Result < Pivot) Result += 100;
    return static_cast<Word>(Result);
  }

  // Digits after the decimal point of the seconds, as milliseconds.
  bool Fraction(Word& MS) {
    int Digits = 0;
    unsigned V = 0;
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9') {
      // Digits past the third are consumed but dropped, not rounded, and short fractions are
      // scaled up below: ".5" is 500 ms and ".12345" is 123 ms.
      if (Digits < 3) V = V * 10 + (FText[FPos] - u'0');
      ++Digits;
      ++FPos;
    }
    for (int K = Digits; K < 3; ++K) V *= 10;
    MS = static_cast<Word>(V);
    return Digits > 0;
  }

  // 0: no marker; 1: AM; 2: PM. Tries the settings' strings, then "AM"/"PM", then "A"/"P".
  int AmPm() {
    SkipBlanks();
    // Order matters twice: AM forms sit at even positions and PM forms at odd ones, which the
    // return value relies on, and "am" comes before "a", since a match on "a" would leave the m
    // behind as stray text.
    const StringView Candidates[6] = {FSettings.TimeAMString, FSettings.TimePMString, u"am", u"pm", u"a", u"p"};
    for (int K = 0; K < 6; ++K) {
      const StringView T = Candidates[K];
      // An empty settings string would match at once without consuming text, so it is passed over.
      if (T.empty() || FPos + T.size() > FText.size()) continue;
      bool Match = true;
      for (std::size_t J = 0; J < T.size() && Match; ++J) Match = Lower(FText[FPos + J]) == Lower(T[J]);
      if (!Match) continue;
      FPos += T.size();
      return K % 2 == 0 ? 1 : 2;
    }
    return 0;
  }
};

[[noreturn]] void RaiseDate(StringView S, const char16_t* What) {
  throw EConvertError(u"'" + String(S) + u"' is not a valid " + What);
}

}  // namespace

// Value is written after the whole text has been accepted. Trailing blanks are allowed, but a time
// after the date makes the parse fail.
bool TryStrToDate(StringView S, TDateTime& Value, const TFormatSettings& Settings) {
  TDateScanner Scan(S, Settings);
  TDateTime D;
  if (!Scan.Date(D)) return false;
  Scan.SkipBlanks();
  if (!Scan.AtEnd()) return false;
  Value = D;
  return true;
}

bool TryStrToTime(StringView S, TDateTime& Value, const TFormatSettings& Settings) {
  TDateScanner Scan(S, Settings);
  TDateTime T;
  if (!Scan.Time(T)) return false;
  Scan.SkipBlanks();
  if (!Scan.AtEnd()) return false;
  Value = T;
  return true;
}

bool TryStrToDateTime(StringView S, TDateTime& Value, const TFormatSettings& Settings) {
  TDateScanner Scan(S, Settings);
  TDateTime D, T = 0;
  // Text that does not begin with a date is read again from its start as a time alone, by a new
  // scanner because this one has moved. "10:30" then gives 0.4375, on day zero.
  if (!Scan.Date(D)) return TryStrToTime(S, Value, Settings);
  Scan.SkipBlanks();
  if (!Scan.AtEnd()) {
    // Whatever follows the date must be a time; a date alone keeps T at 0, midnight.
    if (!Scan.Time(T)) return false;
    Scan.SkipBlanks();
    if (!Scan.AtEnd()) return false;
  }
  Value = CombineDateTime(D, T);
  return true;
}

bool TryStrToDate(StringView S, TDateTime& Value) { return TryStrToDate(S, Value, FormatSettings); }
bool TryStrToTime(StringView S, TDateTime& Value) { return TryStrToTime(S, Value, FormatSettings); }
bool TryStrToDateTime(StringView S, TDateTime& Value) { return TryStrToDateTime(S, Value, FormatSettings); }

TDateTime StrToDate(StringView S) {
  TDateTime V;
  if (!TryStrToDate(S, V)) RaiseDate(S, u"date");
  return V;
}

TDateTime StrToTime(StringView S) {
  TDateTime V;
  if (!TryStrToTime(S, V)) RaiseDate(S, u"time");
  return V;
}

TDateTime StrToDateTime(StringView S) {
  TDateTime V;
  if (!TryStrToDateTime(S, V)) RaiseDate(S, u"date and time");
  return V;
}

TDateTime StrToDateDef(StringView S, TDateTime Default) {
  TDateTime V;
  return TryStrToDate(S, V) ? V : Default;
}

TDateTime StrToTimeDef(StringView S, TDateTime Default) {
  TDateTime V;
  return TryStrToTime(S, V) ? V : Default;
}

TDateTime StrToDateTimeDef(StringView S, TDateTime Default) {
  TDateTime V;
  return TryStrToDateTime(S, V) ? V : Default;
}

// ---------------------------------------------------------------------------------------------------
// DateUtils

bool TryEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second, Word MilliSecond,
                       TDateTime& Value) {
  TDateTime D, T;
  // Both parts are checked before Value is written, so a failure leaves it as it was.
  if (!TryEncodeDate(Year, Month, Day, D) || !TryEncodeTime(Hour, Minute, Second, MilliSecond, T)) return false;
  Value = CombineDateTime(D, T);
  return true;
}

TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Minute, Word Second, Word MilliSecond) {
  return CombineDateTime(EncodeDate(Year, Month, Day), EncodeTime(Hour, Minute, Second, MilliSecond));
}

void DecodeDateTime(TDateTime Value, Word& Year, Word& Month, Word& Day, Word& Hour, Word& Minute, Word& Second,
                    Word& MilliSecond) {
  DecodeDate(Value, Year, Month, Day);
  DecodeTime(Value, Hour, Minute, Second, MilliSecond);
}

Word WeekOfTheYear(TDateTime Value) {
  // The week's Thursday decides the year the week belongs to.
  const Integer IsoDay = (DayOfWeek(Value) + 5) % 7;   // 0 Monday .. 6 Sunday
  // Moves to the Thursday of the same Monday-based week, then counts full weeks from 1 January of
  // that Thursday's year. For Friday 2021-01-01 IsoDay is 4, the Thursday is 2020-12-31, and 365 /
  // 7 + 1 gives week 53.
  const TDateTime Thursday = DateOf(Value) - IsoDay + 3;
  const TDateTime YearStart = EncodeDate(YearOf(Thursday), 1, 1);
  return static_cast<Word>(std::lround(Thursday - YearStart) / 7 + 1);
}

Word DaysInMonth(TDateTime Value) {
  Word Y, M, D;
  DecodeDate(Value, Y, M, D);
  return DaysInAMonth(Y, M);
}

Word DaysInYear(TDateTime Value) { return IsLeapYear(YearOf(Value)) ? 366 : 365; }

// Gives 0 for a date before year 1, as MonthOf and DayOf do.
Word YearOf(TDateTime Value) {
  Word Y, M, D;
  DecodeDate(Value, Y, M, D);
  return Y;
}

Word MonthOf(TDateTime Value) {
  Word Y, M, D;
  DecodeDate(Value, Y, M, D);
  return M;
}

Word DayOf(TDateTime Value) {
  Word Y, M, D;
  DecodeDate(Value, Y, M, D);
  return D;
}

Word HourOf(TDateTime Value) { return static_cast<Word>(DateTimeToTimeStamp(Value).Time / 3600000); }
// Example: 12:34:56.789 is 45,296,789 ms; divided by 60000 that is 754 minutes, and 754 % 60
// leaves 34.
Word MinuteOf(TDateTime Value) { return static_cast<Word>(DateTimeToTimeStamp(Value).Time / 60000 % 60); }
Word SecondOf(TDateTime Value) { return static_cast<Word>(DateTimeToTimeStamp(Value).Time / 1000 % 60); }
Word MilliSecondOf(TDateTime Value) { return static_cast<Word>(DateTimeToTimeStamp(Value).Time % 1000); }

// Goes through the time stamp rather than truncating, so it rounds like TimeOf and gives a whole
// number, which IsSameDay can compare exactly.
TDateTime DateOf(TDateTime Value) { return DateTimeToTimeStamp(Value).Date - DateDelta; }

TDateTime TimeOf(TDateTime Value) { return DateTimeToTimeStamp(Value).Time / static_cast<double>(MSecsPerDay); }

TDateTime Today() { return Date(); }

bool IsSameDay(TDateTime Value, TDateTime Basis) { return DateOf(Value) == DateOf(Basis); }

// Twelve months a year, so 29 February moves to 28 February when the target year is not a leap
// year.
TDateTime IncYear(TDateTime Value, Integer NumberOfYears) { return IncMonth(Value, NumberOfYears * 12); }
TDateTime IncWeek(TDateTime Value, Integer NumberOfWeeks) { return IncDay(Value, NumberOfWeeks * 7); }
// Works in milliseconds because adding days to the raw value goes wrong across day zero: -1.25 is
// 06:00 on 1899-12-29, and two days later is 1.25, not 0.75.
TDateTime IncDay(TDateTime Value, Integer NumberOfDays) {
  return IncMilliSecond(Value, static_cast<Int64>(NumberOfDays) * MSecsPerDay);
}
namespace {
// Value moved by Count units of UnitMSecs milliseconds; a moment whose day number no longer fits
// the time stamp raises instead of wrapping.
TDateTime IncUnits(TDateTime Value, Int64 Count, Int64 UnitMSecs) {
  Int64 Delta = 0, MSecs = 0;
  // The day limits stay one inside the Integer range because MSecsToDateTime may take one more day
  // off a negative count. The overflow checks must come first, since the divisions rely on a valid
  // MSecs.
  if (__builtin_mul_overflow(Count, UnitMSecs, &Delta) ||
      __builtin_add_overflow(DateTimeToMSecs(Value), Delta, &MSecs) ||
      MSecs / MSecsPerDay > std::numeric_limits<Integer>::max() - 1 ||
      MSecs / MSecsPerDay < std::numeric_limits<Integer>::min() + 1)
    throw EConvertError(String(u"Date-time value out of range"));
  return MSecsToDateTime(MSecs);
}
}  // namespace

TDateTime IncHour(TDateTime Value, Int64 NumberOfHours) { return IncUnits(Value, NumberOfHours, 3600000); }
TDateTime IncMinute(TDateTime Value, Int64 NumberOfMinutes) { return IncUnits(Value, NumberOfMinutes, 60000); }
TDateTime IncSecond(TDateTime Value, Int64 NumberOfSeconds) { return IncUnits(Value, NumberOfSeconds, 1000); }
TDateTime IncMilliSecond(TDateTime Value, Int64 NumberOfMilliSeconds) { return IncUnits(Value, NumberOfMilliSeconds, 1); }

// The distance is absolute, so the order of the two moments does not matter.
Int64 MilliSecondsBetween(TDateTime Now, TDateTime Then) {
  const Int64 D = DateTimeToMSecs(Now) - DateTimeToMSecs(Then);
  return D < 0 ? -D : D;
}
Int64 SecondsBetween(TDateTime Now, TDateTime Then) { return MilliSecondsBetween(Now, Then) / 1000; }
// Counts full 24-hour spans, not changes of date: from 23:00 to 01:00 the next day is 0 days.
Integer DaysBetween(TDateTime Now, TDateTime Then) {
  return static_cast<Integer>(MilliSecondsBetween(Now, Then) / MSecsPerDay);
}

// No time zone is applied here or in DateTimeToUnix, so the caller must supply or expect values in
// the zone that is meant.
TDateTime UnixToDateTime(Int64 AValue) { return IncSecond(UnixDateDelta, AValue); }

Int64 DateTimeToUnix(TDateTime AValue) {
  const Int64 MS = DateTimeToMSecs(AValue) - DateTimeToMSecs(UnixDateDelta);
  // Plain division would round moments before 1970 up toward zero. Adding 999 first rounds them
  // down: -1 ms gives -1, -1000 ms gives -1 and -1001 ms gives -2.
  return MS >= 0 ? MS / 1000 : -((-MS + 999) / 1000);   // whole seconds, rounded down
}

void DateTimeToSystemTime(TDateTime DateTime, SYSTEMTIME& SystemTime) {
  Word DOW;
  DecodeDateFully(DateTime, SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay, DOW);
  // SYSTEMTIME counts weekdays from 0 for Sunday, DecodeDays from 1.
  SystemTime.wDayOfWeek = static_cast<Word>(DOW - 1);
  DecodeTime(DateTime, SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond, SystemTime.wMilliseconds);
}

// wDayOfWeek is ignored, and fields out of range raise EConvertError.
TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime) {
  return EncodeDateTime(SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay, SystemTime.wHour,
                        SystemTime.wMinute, SystemTime.wSecond, SystemTime.wMilliseconds);
}

bool VarDateFromStr(StringView S, Cardinal Locale, Cardinal Flags, TDateTime& Value) {
  if (Flags != 0) return false;
  static const TFormatSettings us = TFormatSettings::USEnglish();
  // Locale selects the fixed US English settings or, for other values, the current global
  // FormatSettings.
  const TFormatSettings& fs = Locale == LocaleUSEnglish ? us : FormatSettings;
  if (TryStrToDateTime(S, Value, fs)) return true;
  // A month name: the text becomes numeric first, the month's number, then the two numbers around
  // the name as day and year.
  const String t(S);
  const String upper = UpperCase(t);
  for (Integer m = 0; m < 12; ++m) {
    // The long name is tried before the short one: finding "Mar" inside "March" would leave "ch"
    // in the text.
    for (const String& name : {fs.LongMonthNames[m], fs.ShortMonthNames[m]}) {
      const String key = UpperCase(name);
      const auto at = upper.find(key);
      // An empty name would be found at position 0 and taken for a match, so it is skipped.
      if (key.empty() || at == String::npos) continue;
      // The position comes from the upper-cased copy but cuts the original, so both must have the
      // same length. The blank keeps the text on either side of the name apart.
      String rest = t.substr(0, at) + u" " + t.substr(at + key.size());
      for (Char& c : rest)
        if (c == u',') c = u' ';
      std::vector<String> parts;
      String cur;
      // The added blank closes the last word, which would otherwise never reach parts.
      for (Char c : rest + u" ") {
        if (c == u' ') {
          if (!cur.empty()) parts.push_back(cur);
          cur.clear();
        } else {
          cur.push_back(c);
        }
      }
      if (parts.size() < 2) return false;
      // Example: "24 December 2024 10:30" leaves the parts 24, 2024 and 10:30, and becomes
      // "12/24/2024 10:30". Words after the second are passed on as the time.
      String numeric = IntToStr(m + 1) + u"/" + parts[0] + u"/" + parts[1];
      for (std::size_t k = 2; k < parts.size(); ++k) numeric += u" " + parts[k];
      // The text was just built as month/day/year, so it is read with the US settings even when
      // the month name came from another locale. The first name found settles the result; later
      // months are not tried if this fails.
      return TryStrToDateTime(numeric, Value, us);
    }
  }
  return false;
}
