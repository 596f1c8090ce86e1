// Spreadsheet number formats. A format splits into at most four sections; conditions and the
// value's sign choose one; the chosen section is then read pass by pass, each pass trying in a
// fixed order a locale code, an elapsed-time code, bracket text, one literal, a run of date/time
// codes and a run of number codes. A pass that recognises nothing gives up: the whole output
// becomes the value's plain text.
//
// Reading a section depends on the format alone, so each format is read once into a list of steps
// (literal text, date patterns, number patterns) kept in a small per-thread cache; formatting a
// value runs the steps of the section its conditions choose.
#include "lib/gridutil/NeoGridUtilExcel.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/rtl/UnicodeCase.h"

namespace {

// One record per section: the sign rule of its condition and whether the condition held.
struct TResultCondition {
  bool SupressNeg = false;       // the minus sign goes when this section is chosen by its condition
  bool SupressNegComp = false;   // the sign rule of section 2 when this first section's condition fails
  bool Complement = false;       // the condition did not hold
  bool Assigned = false;         // the section carries a condition
};

// A bracketed condition of a format: "[<=5]" is '<', '=', 5.
struct TCondition {
  int Section = 0;   // 0-based
  Char Op = 0;
  Char Second = 0;
  double Operand = 0;
};

// The conditions evaluated against a value, with the section whose condition held first (1-based,
// 0 none).
struct TConditionResults {
  std::array<TResultCondition, 4> Conditions;
  int Matched = 0;
};

const String NoSectionText(19, u'#');
const String DateFailureText = u"##";

// The module's own settings for date/time runs, from the locale on first use. Their AM and PM
// strings are filled in once, before any run reads them.
const TFormatSettings& DefaultFormatSettings() {
  static const TFormatSettings Settings = [] {
    TFormatSettings S = TFormatSettings::USEnglish();
    if (S.TimeAMString.empty()) S.TimeAMString = u"AM";
    if (S.TimePMString.empty()) S.TimePMString = u"PM";
    return S;
  }();
  return Settings;
}

// ---- splitting

// Reads the condition of the bracket at Format[Open]; false when the bracket is none.
bool ReadCondition(StringView Format, std::size_t Open, TCondition& C) {
  std::size_t I = Open + 1;
  const Char Op = Format[I++];
  if (Op != u'<' && Op != u'=' && Op != u'>') return false;
  Char Second = 0;
  if (I < Format.size() && ((Op == u'<' && (Format[I] == u'=' || Format[I] == u'>')) || (Op == u'>' && Format[I] == u'=')))
    Second = Format[I++];
  const std::size_t Close = std::min(Format.find(u']', I), Format.size());
  double F = 0;
  Integer Code = 0;
  Val(Format.substr(I, Close - I), F, Code);
  if (Code != 0 || Close == I) return false;
  C.Op = Op;
  C.Second = Second;
  C.Operand = F;
  return true;
}

void ApplyCondition(const TCondition& C, double X, TResultCondition& R) {
  const double F = C.Operand;
  bool Holds = false;
  if (C.Op == u'=') {
    Holds = X == F;
    R.SupressNeg = true;
    R.SupressNegComp = false;
  } else if (C.Op == u'<') {
    Holds = C.Second == u'>' ? X != F : C.Second == u'=' ? X <= F : X < F;
    R.SupressNeg = C.Second != u'>' && F <= 0;
    R.SupressNegComp = true;
  } else {
    Holds = C.Second == u'=' ? X >= F : X > F;
    R.SupressNeg = false;
    R.SupressNegComp = F <= 0;
  }
  R.Complement = !Holds;
  R.Assigned = true;
}

// A format split into its sections (views into Text) and the conditions they carry, in order.
struct TSplitFormat {
  std::array<StringView, 4> Sections;
  std::vector<TCondition> Conditions;
  int Count = 0;

  explicit TSplitFormat(StringView Format) {
    std::size_t Start = 0, I = 0;
    bool Quoted = false;
    while (I < Format.size() && Count < 4) {
      const Char C = Format[I];
      if (Quoted || C == u'"') {
        if (C == u'"') Quoted = !Quoted;
        ++I;
      } else if (C == u'\\') {
        I += 2;
      } else if (C == u'[') {
        TCondition Condition;
        Condition.Section = Count;
        if (I + 3 < Format.size() && ReadCondition(Format, I, Condition)) Conditions.push_back(Condition);
        I = std::min(Format.find(u']', I + 1), Format.size() - 1) + 1;
      } else if (C == u';') {
        Sections[static_cast<std::size_t>(Count++)] = Format.substr(Start, I - Start);
        Start = ++I;
      } else {
        ++I;
      }
    }
    if (Count < 4) Sections[static_cast<std::size_t>(Count++)] = Format.substr(std::min(Start, Format.size()));
  }

  // A later condition of a section overwrites its record; the first section whose condition holds
  // is the matched one.
  TConditionResults Evaluate(double X) const {
    TConditionResults R;
    for (const TCondition& C : Conditions) {
      TResultCondition& Record = R.Conditions[static_cast<std::size_t>(C.Section)];
      ApplyCondition(C, X, Record);
      if (!Record.Complement && R.Matched == 0) R.Matched = C.Section + 1;
    }
    return R;
  }
};

// The chosen section (1-based, 0 none) and whether the value's sign is suppressed.
int ChooseSection(const TConditionResults& S, int N, double X, bool& Suppress) {
  const auto& C = S.Conditions;
  int Chosen = 2;
  Suppress = false;
  if (S.Matched != 0) {
    Chosen = S.Matched;
    Suppress = C[static_cast<std::size_t>(Chosen - 1)].SupressNeg;
  } else if (!C[0].Assigned && (X > 0 || std::isnan(X) || N <= 1 || (X == 0 && N <= 2))) {
    Chosen = 1;
  } else if (C[1].Assigned || (X >= 0 && N > 2)) {
    Chosen = C[2].Assigned ? 4 : 3;
  } else {
    Suppress = N == 2 && C[0].Assigned ? C[0].SupressNegComp : true;
  }
  return Chosen > N ? 0 : Chosen;
}

// ---- pieces shared by the reader and the formatter

bool InDateRange(double X) { return X >= -693593.0 && X < 2958466.0; }

// Appends X as a date with the pattern, or "##" when the date/time formatter cannot show it.
// Moment holds X decoded, on first use.
void AppendDate(String& Out, const TDateTimePattern& Pattern, double X, std::optional<TDecodedDateTime>& Moment,
                bool WithDate, const TFormatSettings& Settings) {
  if (!InDateRange(X)) {
    Out += DateFailureText;
    return;
  }
  const std::size_t Length = Out.size();
  try {
    if (!Moment) Moment = TDecodedDateTime::Decode(X, WithDate);
    Pattern.AppendTo(Out, *Moment, Settings);
  } catch (const Exception&) {
    Out.resize(Length);
    Out += DateFailureText;
  }
}

// The colour named by the bracket that opens a section; After is the position behind its ']'.
bool ColourCode(StringView Section, TColor& Color, std::size_t& After) {
  static constexpr std::pair<StringView, TColor> Names[] = {
      {u"Black", 0x000000}, {u"Cyan", 0xFFFF00},    {u"Blue", 0xFF0000},  {u"Green", 0x008000},
      {u"Magenta", 0xFF00FF}, {u"Red", 0x0000FF}, {u"White", 0xFFFFFF}, {u"Yellow", 0x00FFFF}};
  if (Section.empty() || Section[0] != u'[') return false;
  const std::size_t Close = Section.find(u']');
  if (Close == StringView::npos) return false;
  for (const auto& [Name, Value] : Names)
    if (Section.substr(1, Close - 1) == Name) {
      Color = Value;
      After = Close + 1;
      return true;
    }
  return false;
}

bool IsLiteralChar(Char C) { return StringView(u" !$&'()<=>^{}~\u00B4").find(C) != StringView::npos; }
bool IsDateChar(Char C) {
  return StringView(u"./:ACDHMNPQSTWY\\").find(AsciiUpper(C)) != StringView::npos;
}
bool IsNumberChar(Char C) { return StringView(u" \"#%*+,-.0?Ee\\").find(C) != StringView::npos; }

// Whole units of an elapsed time: the days are taken to whole milliseconds first, so that 13
// minutes held as 13/1440 of a day count as 13 and not 12.999...
double ElapsedUnits(double Days, Int64 MSecsPerUnit) {
  const double MSecs = Days * MSecsPerDay;
  if (std::fabs(MSecs) < 9.0e15) return static_cast<double>(std::llround(MSecs) / MSecsPerUnit);
  return std::trunc(MSecs / static_cast<double>(MSecsPerUnit));
}

// ---- a section read into steps

struct TTextStep {
  String Text;
};
struct TDateStep {
  TDateTimePattern Pattern;   // with the module's settings, the value as a serial date
};
struct TNumberStep {
  TFloatPattern Pattern;   // with the application's settings
  int Percents = 0;        // the value is multiplied by 100 this often first
};
struct TElapsedStep {
  TFloatPattern Pattern;
  Int64 MSecsPerUnit = 0;
};
struct TValueTextStep {};   // '@': the value's text
using TStep = std::variant<TTextStep, TDateStep, TNumberStep, TElapsedStep, TValueTextStep>;

// What a section gives whatever the value: its steps, or the plain text when a pass recognised
// nothing, and the colour and flags that reading it set.
struct TSectionSteps {
  std::vector<TStep> Steps;
  bool Plain = false;
  std::optional<TColor> Color;
  bool IsDate = false;
  bool IsTime = false;
  bool DatesUseDay = false;   // a date step shows a date field, not only the clock
};

// Reads one section of a format, pass by pass, into steps. In text mode (a string value) only the
// colour, bracket text, literals and '@' are recognised.
class TSectionReader {
public:
  explicit TSectionReader(StringView Section) : FSection(Section) {}

  TSectionSteps Read(bool TextMode) {
    TColor Color = 0;
    std::size_t After = 0;
    if (ColourCode(FSection, Color, After)) {
      FResult.Color = Color;
      FPos = After;
    }
    while (FPos < FSection.size()) {
      const std::size_t Before = FPos;
      if (TextMode) {
        BracketText();
        Literal();
        TextPlaceholder();
      } else {
        LocaleCode();
        FHour = ElapsedTime();
        BracketText();
        Literal();
        DateTimeRun();
        NumberRun();
      }
      if (FPos == Before) {
        FResult.Plain = true;
        FResult.Steps.clear();
        break;
      }
    }
    return std::move(FResult);
  }

private:
  StringView FSection;
  std::size_t FPos = 0;
  bool FHour = false;
  TSectionSteps FResult;

  bool At(Char C) const { return FPos < FSection.size() && FSection[FPos] == C; }
  std::size_t CloseBracket() const { return FSection.find(u']', FPos + 1); }

  // Literal text joins the text step before it.
  void AppendText(StringView Text) {
    if (Text.empty()) return;
    if (FResult.Steps.empty() || !std::holds_alternative<TTextStep>(FResult.Steps.back()))
      FResult.Steps.emplace_back(TTextStep{});
    std::get<TTextStep>(FResult.Steps.back()).Text.append(Text);
  }
  void AppendText(Char C) { AppendText(StringView(&C, 1)); }

  // "[$symbol-locale]": the symbol is written, the locale identifier passed over.
  void LocaleCode() {
    if (!(FPos + 3 < FSection.size() && FSection[FPos] == u'[' && FSection[FPos + 1] == u'$')) return;
    const std::size_t End = FSection.find_first_of(u"-]", FPos + 2);
    if (End == StringView::npos) {
      FPos = FSection.size();
      return;
    }
    AppendText(FSection.substr(FPos + 2, End - FPos - 2));
    const std::size_t Close = FSection[End] == u']' ? End : FSection.find(u']', End);
    FPos = Close == StringView::npos ? FSection.size() : Close + 1;
  }

  // "[h]", "[mm]", "[ss]": the whole time in one unit, not reduced to a day. True for hours.
  bool ElapsedTime() {
    if (!At(u'[')) return false;
    const std::size_t Close = CloseBracket();
    if (Close == StringView::npos || Close == FPos + 1) return false;
    const StringView Code = FSection.substr(FPos + 1, Close - FPos - 1);
    const Char Unit = AsciiUpper(Code[0]);
    if (Unit != u'H' && Unit != u'M' && Unit != u'S') return false;
    for (const Char C : Code)
      if (AsciiUpper(C) != Unit) return false;
    FResult.IsTime = true;
    const Int64 MSecsPerUnit = Unit == u'H' ? Int64{3600000} : Unit == u'M' ? Int64{60000} : Int64{1000};
    FResult.Steps.emplace_back(TElapsedStep{TFloatPattern(String(Code.size(), u'0')), MSecsPerUnit});
    FPos = Close + 1;
    return Unit == u'H';
  }

  // Any other bracket: conditions, colours not at the start and unknown codes give nothing; "[$x"
  // gives its symbol.
  void BracketText() {
    if (!At(u'[')) return;
    const std::size_t Close = CloseBracket();
    if (Close == StringView::npos) return;
    if (FSection[FPos + 1] == u'$') {
      const std::size_t End = std::min(FSection.find(u'-', FPos + 2), Close);
      AppendText(FSection.substr(FPos + 2, End - FPos - 2));
    }
    FPos = Close + 1;
  }

  // One literal item: a plain literal character, an escaped or fill character, a padding space,
  // or quoted text.
  void Literal() {
    if (FPos >= FSection.size()) return;
    const Char C = FSection[FPos];
    const bool HasNext = FPos + 1 < FSection.size();
    if (IsLiteralChar(C)) {
      AppendText(C);
      ++FPos;
    } else if (C == u'\\' || C == u'*' || C == u'_') {
      if (HasNext) AppendText(C == u'_' ? u' ' : FSection[FPos + 1]);
      FPos = std::min(FPos + 2, FSection.size());
    } else if (C == u'"') {
      const std::size_t Close = std::min(FSection.find(u'"', FPos + 1), FSection.size());
      AppendText(FSection.substr(FPos + 1, Close - FPos - 1));
      FPos = std::min(Close + 1, FSection.size());
    }
  }

  void TextPlaceholder() {
    if (!At(u'@')) return;
    FResult.Steps.emplace_back(TValueTextStep{});
    ++FPos;
  }

  bool AmPmSlash(std::size_t I) const {
    return I >= 2 && AsciiUpper(FSection[I - 2]) == u'A' && AsciiUpper(FSection[I - 1]) == u'M' &&
           I + 2 < FSection.size() && AsciiUpper(FSection[I + 1]) == u'P' &&
           AsciiUpper(FSection[I + 2]) == u'M';
  }

  // The longest run of date and time codes, a pattern of the runtime's date pattern language.
  void DateTimeRun() {
    if (FPos >= FSection.size() || !IsDateChar(FSection[FPos])) return;
    String Pattern;
    std::size_t I = FPos;
    while (I < FSection.size() && IsDateChar(FSection[I])) {
      if (FSection[I] == u'\\' && ++I == FSection.size()) {
        FPos = I;   // a trailing '\' abandons the run
        return;
      }
      const Char C = FSection[I];
      const Char U = AsciiUpper(C);
      if (U == u'/' && AmPmSlash(I)) {
        Pattern += u"PM";
        FResult.IsTime = true;
        I += 3;
      } else if (U == u'M' && FHour) {
        while (I < FSection.size() && AsciiUpper(FSection[I]) == u'M') {
          Pattern += u'n';
          ++I;
        }
        FResult.IsTime = true;
        FHour = false;
      } else {
        if (U == u'C' || U == u'D' || U == u'Y' || U == u'M') FResult.IsDate = true;
        if (U == u'H' || U == u'N' || U == u'S') FResult.IsTime = true;
        if (U == u'H') FHour = true;
        Pattern += C;
        ++I;
      }
    }
    FPos = I;
    if (Pattern.empty()) return;
    TDateTimePattern Read(Pattern);
    FResult.DatesUseDay = FResult.DatesUseDay || Read.UsesDate();
    FResult.Steps.emplace_back(TDateStep{std::move(Read)});
  }

  // The longest run of number codes, a pattern of the runtime's floating-point pattern language.
  void NumberRun() {
    if (FPos >= FSection.size() || !IsNumberChar(FSection[FPos])) return;
    String Pattern;
    int Percents = 0;
    std::size_t I = FPos;
    while (I < FSection.size() && IsNumberChar(FSection[I])) {
      Char C = FSection[I];
      if (C == u'"' && I != FPos) {
        for (++I; I < FSection.size() && FSection[I] != u'"'; ++I)
          if (FSection[I] != u'\\') Pattern += FSection[I];
        ++I;
        continue;
      }
      if (C == u'%') {
        ++Percents;
      } else if (C == u'\\') {
        if (++I == FSection.size()) break;
        C = FSection[I];
      }
      if (C == u'?') {
        Pattern += u'#';
      } else if (C == u'*') {
        if (I + 1 < FSection.size()) Pattern += FSection[++I];
      } else {
        Pattern += C;
      }
      ++I;
    }
    FPos = std::min(I, FSection.size());
    if (!Pattern.empty()) FResult.Steps.emplace_back(TNumberStep{TFloatPattern(Pattern), Percents});
  }
};

// ---- formats read once

// A format with its sections read as needed, for numbers and for text.
class TReadFormat {
public:
  explicit TReadFormat(StringView Format) : FFormat(Format), FSplit(FFormat) {
    for (int I = 0; I < FSplit.Count; ++I) {
      const String Upper = UpperCase(Section(I));
      FLongDate[static_cast<std::size_t>(I)] = Upper.find(u"[$-F800]") != String::npos;
      FLongTime[static_cast<std::size_t>(I)] = Upper.find(u"[$-F400]") != String::npos;
    }
  }
  TReadFormat(const TReadFormat&) = delete;
  TReadFormat& operator=(const TReadFormat&) = delete;

  StringView Format() const { return FFormat; }
  const TSplitFormat& Split() const { return FSplit; }
  StringView Section(int I) const { return FSplit.Sections[static_cast<std::size_t>(I)]; }
  bool LongDate(int I) const { return FLongDate[static_cast<std::size_t>(I)]; }
  bool LongTime(int I) const { return FLongTime[static_cast<std::size_t>(I)]; }

  const TSectionSteps& Steps(int I, bool TextMode) {
    auto& Slot = (TextMode ? FTextSteps : FNumberSteps)[static_cast<std::size_t>(I)];
    if (!Slot) Slot = TSectionReader(Section(I)).Read(TextMode);
    return *Slot;
  }

private:
  String FFormat;
  TSplitFormat FSplit;   // views into FFormat
  std::array<bool, 4> FLongDate{}, FLongTime{};
  std::array<std::optional<TSectionSteps>, 4> FNumberSteps, FTextSteps;
};

// The formats used last on this thread, read once each.
class TFormatCache {
public:
  TReadFormat& Get(StringView Format) {
    for (std::size_t I = 0; I < FEntries.size(); ++I) {
      const std::size_t K = (FLast + I) % FEntries.size();
      if (FEntries[K] && FEntries[K]->Format() == Format) return *FEntries[FLast = K];
    }
    FLast = FNext;
    FNext = (FNext + 1) % FEntries.size();
    FEntries[FLast] = std::make_unique<TReadFormat>(Format);
    return *FEntries[FLast];
  }

private:
  std::array<std::unique_ptr<TReadFormat>, 16> FEntries;
  std::size_t FLast = 0, FNext = 0;
};

TReadFormat& ReadFormat(StringView Format) {
  thread_local TFormatCache Cache;
  return Cache.Get(Format);
}

// ---- formatting a value

struct TFormatOutput {
  TColor& Color;
  bool& IsDate;
  bool& IsTime;
};

// The value's plain text, of its magnitude when the sign is suppressed.
String PlainText(const Variant& Value, double X, bool Suppress) {
  if (!Suppress || !(X < 0)) return VarToStr(Value);
  if (VarType(Value) == varDate) return VarToStr(Variant::FromDate(-X));
  return FloatToStr(-X);
}

String RunSteps(const TSectionSteps& Section, const Variant& Value, double X, bool Suppress, bool Is1904,
                TFormatOutput& Output) {
  if (Section.Color) Output.Color = *Section.Color;
  Output.IsDate = Output.IsDate || Section.IsDate;
  Output.IsTime = Output.IsTime || Section.IsTime;
  if (Section.Plain) return PlainText(Value, X, Suppress);
  const auto Magnitude = [Suppress](double V) { return Suppress && V < 0 ? -V : V; };
  const double Serial = X + (Is1904 ? 1462 : 0);
  std::optional<TDecodedDateTime> Moment;
  String Out;
  for (const TStep& Step : Section.Steps) {
    if (const auto* Text = std::get_if<TTextStep>(&Step)) {
      Out += Text->Text;
    } else if (const auto* Date = std::get_if<TDateStep>(&Step)) {
      AppendDate(Out, Date->Pattern, Serial, Moment, Section.DatesUseDay, DefaultFormatSettings());
    } else if (const auto* Number = std::get_if<TNumberStep>(&Step)) {
      double Copy = X;
      for (int I = 0; I < Number->Percents; ++I) Copy *= 100;
      Number->Pattern.AppendTo(Out, Magnitude(Copy), FormatSettings);
    } else if (const auto* Elapsed = std::get_if<TElapsedStep>(&Step)) {
      Elapsed->Pattern.AppendTo(Out, Magnitude(ElapsedUnits(X, Elapsed->MSecsPerUnit)), FormatSettings);
    } else {
      Out += VarToStr(Value);
    }
  }
  return Out;
}

String NumericPath(const Variant& Value, StringView Format, bool Is1904, const TFormatSettings* Settings,
                   TFormatOutput& Output) {
  const double X = Value.AsDouble();
  TReadFormat& Read = ReadFormat(Format);
  bool Suppress = false;
  const int Chosen = ChooseSection(Read.Split().Evaluate(X), Read.Split().Count, X, Suppress);
  if (Chosen == 0) return NoSectionText;
  const int Index = Chosen - 1;
  if (Read.LongDate(Index) || Read.LongTime(Index)) {
    const TFormatSettings& Patterns = Settings ? *Settings : DefaultFormatSettings();
    const bool LongDate = Read.LongDate(Index);
    (LongDate ? Output.IsDate : Output.IsTime) = true;
    const double Serial = X + (Is1904 ? 1462 : 0);
    std::optional<TDecodedDateTime> Moment;
    String Out;
    AppendDate(Out, TDateTimePattern(LongDate ? Patterns.LongDateFormat : Patterns.LongTimeFormat), Serial, Moment,
               true, FormatSettings);
    return Out;
  }
  if (VarType(Value) == varDate && X < 0) return NoSectionText;
  return RunSteps(Read.Steps(Index, false), Value, X, Suppress, Is1904, Output);
}

String TextPath(const Variant& Value, StringView Format, TFormatOutput& Output) {
  TReadFormat& Read = ReadFormat(Format);
  int Index = 0;
  if (Read.Split().Count == 4) Index = 3;
  else if (Read.Section(0).find(u'@') == StringView::npos) {
    TColor Color = Output.Color;
    std::size_t After = 0;
    if (ColourCode(Read.Section(0), Color, After)) {
      const StringView Rest = Read.Section(0).substr(After);
      if (Rest.empty() || UpperCase(Rest) == u"GENERAL") Output.Color = Color;
    }
    return VarToStr(Value);
  }
  return RunSteps(Read.Steps(Index, true), Value, 0, false, false, Output);
}

}  // namespace

String ExcelFormatValue(const Variant& Value, StringView Format, bool Is1904, const TFormatSettings* Settings,
                        TColor& Color, bool& IsDate, bool& IsTime) {
  IsDate = false;
  IsTime = false;
  TFormatOutput Output{Color, IsDate, IsTime};
  switch (VarType(Value)) {
    case varEmpty: case varNull:
      return String();
    default:
      break;
  }
  if (Format.empty()) return VarToStr(Value);
  switch (VarType(Value)) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varByte:
    case varInt64: case varDate:
      return NumericPath(Value, Format, Is1904, Settings, Output);
    case varOleStr: case varString: case varUString:
      return TextPath(Value, Format, Output);
    case varBoolean:
      return Value.AsBoolean() ? u"TRUE" : u"FALSE";
    default:
      return VarToStr(Value);
  }
}

String ExcelFormatValue(const Variant& Value, StringView Format) {
  TColor Color = 0;
  bool IsDate = false, IsTime = false;
  return ExcelFormatValue(Value, Format, false, nullptr, Color, IsDate, IsTime);
}
