// Spreadsheet number formats. A format splits into at most four sections; conditions and the
// value's sign choose one; the chosen section is then read pass by pass, each pass trying in a
// fixed order a locale code, an elapsed-time code, bracket text, one literal, a run of date/time
// codes and a run of number codes. A pass that recognises nothing gives up: the whole output
// becomes the value's plain text.
#include "lib/gridutil/NeoGridUtilExcel.h"

#include <array>
#include <cmath>

namespace {

// One record per section: the sign rule of its condition and whether the condition held.
struct TResultCondition {
  bool SupressNeg = false;       // the minus sign goes when this section is chosen by its condition
  bool SupressNegComp = false;   // the sign rule of section 2 when this first section's condition fails
  bool Complement = false;       // the condition did not hold
  bool Assigned = false;         // the section carries a condition
};

// A format split into sections, with the section whose condition held first (1-based, 0 none).
struct TSplitFormat {
  std::array<StringView, 4> Sections;
  std::array<TResultCondition, 4> Conditions;
  int Count = 0;
  int Matched = 0;
};

const String NoSectionText(19, u'#');
const String DateFailureText = u"##";

Char Upper(Char C) { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C; }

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
bool ReadCondition(StringView Format, std::size_t Open, double X, TResultCondition& R) {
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
  bool Holds = false;
  if (Op == u'=') {
    Holds = X == F;
    R.SupressNeg = true;
    R.SupressNegComp = false;
  } else if (Op == u'<') {
    Holds = Second == u'>' ? X != F : Second == u'=' ? X <= F : X < F;
    R.SupressNeg = Second != u'>' && F <= 0;
    R.SupressNegComp = true;
  } else {
    Holds = Second == u'=' ? X >= F : X > F;
    R.SupressNeg = false;
    R.SupressNegComp = F <= 0;
  }
  R.Complement = !Holds;
  R.Assigned = true;
  return true;
}

TSplitFormat SplitFormat(StringView Format, double X) {
  TSplitFormat S;
  std::size_t Start = 0, I = 0;
  bool Quoted = false;
  while (I < Format.size() && S.Count < 4) {
    const Char C = Format[I];
    if (Quoted || C == u'"') {
      if (C == u'"') Quoted = !Quoted;
      ++I;
    } else if (C == u'\\') {
      I += 2;
    } else if (C == u'[') {
      TResultCondition& R = S.Conditions[static_cast<std::size_t>(S.Count)];
      if (I + 3 < Format.size() && ReadCondition(Format, I, X, R) && !R.Complement && S.Matched == 0)
        S.Matched = S.Count + 1;
      I = std::min(Format.find(u']', I + 1), Format.size() - 1) + 1;
    } else if (C == u';') {
      S.Sections[static_cast<std::size_t>(S.Count++)] = Format.substr(Start, I - Start);
      Start = ++I;
    } else {
      ++I;
    }
  }
  if (S.Count < 4) S.Sections[static_cast<std::size_t>(S.Count++)] = Format.substr(std::min(Start, Format.size()));
  return S;
}

// The chosen section (1-based, 0 none) and whether the value's sign is suppressed.
int ChooseSection(const TSplitFormat& S, double X, bool& Suppress) {
  const auto& C = S.Conditions;
  const int N = S.Count;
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

// ---- pieces shared by the formatter

bool InDateRange(double X) { return X >= -693593.0 && X < 2958466.0; }

String FormatDate(StringView Pattern, double X, const TFormatSettings& Settings) {
  if (!InDateRange(X)) return DateFailureText;
  try {
    return FormatDateTime(Pattern, X, Settings);
  } catch (const Exception&) {
    return DateFailureText;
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
bool IsDateChar(Char C) { return StringView(u"./:ACDHMNPQSTWY\\").find(Upper(C)) != StringView::npos; }
bool IsNumberChar(Char C) { return StringView(u" \"#%*+,-.0?Ee\\").find(C) != StringView::npos; }

// Whole units of an elapsed time: the days are taken to whole milliseconds first, so that 13
// minutes held as 13/1440 of a day count as 13 and not 12.999...
double ElapsedUnits(double Days, Int64 MSecsPerUnit) {
  const double MSecs = Days * MSecsPerDay;
  if (std::fabs(MSecs) < 9.0e15) return static_cast<double>(std::llround(MSecs) / MSecsPerUnit);
  return std::trunc(MSecs / static_cast<double>(MSecsPerUnit));
}

struct TFormatOutput {
  TColor& Color;
  bool& IsDate;
  bool& IsTime;
};

// Formats one section of a format, pass by pass. In text mode (a string value) only the colour,
// bracket text, literals and '@' are recognised.
class TSectionFormatter {
public:
  TSectionFormatter(const Variant& Value, double X, bool Suppress, bool Is1904, TFormatOutput& Output)
      : FValue(Value), FX(X), FSuppress(Suppress), FDateOffset(Is1904 ? 1462 : 0), FOutput(Output) {}

  String Format(StringView Section, bool TextMode) {
    FSection = Section;
    FPos = 0;
    FOut.clear();
    std::size_t After = 0;
    if (ColourCode(Section, FOutput.Color, After)) FPos = After;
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
      if (FPos == Before) return PlainText();
    }
    return FOut;
  }

private:
  const Variant& FValue;
  const double FX;
  const bool FSuppress;
  const double FDateOffset;
  TFormatOutput& FOutput;
  StringView FSection;
  std::size_t FPos = 0;
  String FOut;
  bool FHour = false;

  bool At(Char C) const { return FPos < FSection.size() && FSection[FPos] == C; }
  std::size_t CloseBracket() const { return FSection.find(u']', FPos + 1); }

  String PlainText() const {
    if (!FSuppress || !(FX < 0)) return VarToStr(FValue);
    if (VarType(FValue) == varDate) return VarToStr(Variant::FromDate(-FX));
    return FloatToStr(-FX);
  }

  void AppendNumber(StringView Pattern, double X) {
    if (FSuppress && X < 0) X = -X;
    if (!Pattern.empty()) FOut += FormatFloat(Pattern, X, FormatSettings);
  }

  // "[$symbol-locale]": the symbol is written, the locale identifier passed over.
  void LocaleCode() {
    if (!(FPos + 3 < FSection.size() && FSection[FPos] == u'[' && FSection[FPos + 1] == u'$')) return;
    const std::size_t End = FSection.find_first_of(u"-]", FPos + 2);
    if (End == StringView::npos) {
      FPos = FSection.size();
      return;
    }
    FOut.append(FSection.substr(FPos + 2, End - FPos - 2));
    const std::size_t Close = FSection[End] == u']' ? End : FSection.find(u']', End);
    FPos = Close == StringView::npos ? FSection.size() : Close + 1;
  }

  // "[h]", "[mm]", "[ss]": the whole time in one unit, not reduced to a day. True for hours.
  bool ElapsedTime() {
    if (!At(u'[')) return false;
    const std::size_t Close = CloseBracket();
    if (Close == StringView::npos || Close == FPos + 1) return false;
    const StringView Code = FSection.substr(FPos + 1, Close - FPos - 1);
    const Char Unit = Upper(Code[0]);
    if (Unit != u'H' && Unit != u'M' && Unit != u'S') return false;
    for (const Char C : Code)
      if (Upper(C) != Unit) return false;
    FOutput.IsTime = true;
    const Int64 MSecsPerUnit = Unit == u'H' ? Int64{3600000} : Unit == u'M' ? Int64{60000} : Int64{1000};
    AppendNumber(String(Code.size(), u'0'), ElapsedUnits(FX, MSecsPerUnit));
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
      FOut.append(FSection.substr(FPos + 2, End - FPos - 2));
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
      FOut += C;
      ++FPos;
    } else if (C == u'\\' || C == u'*' || C == u'_') {
      if (HasNext) FOut += C == u'_' ? u' ' : FSection[FPos + 1];
      FPos = std::min(FPos + 2, FSection.size());
    } else if (C == u'"') {
      const std::size_t Close = std::min(FSection.find(u'"', FPos + 1), FSection.size());
      FOut.append(FSection.substr(FPos + 1, Close - FPos - 1));
      FPos = std::min(Close + 1, FSection.size());
    }
  }

  void TextPlaceholder() {
    if (!At(u'@')) return;
    FOut += VarToStr(FValue);
    ++FPos;
  }

  bool AmPmSlash(std::size_t I) const {
    return I >= 2 && Upper(FSection[I - 2]) == u'A' && Upper(FSection[I - 1]) == u'M' && I + 2 < FSection.size() &&
           Upper(FSection[I + 1]) == u'P' && Upper(FSection[I + 2]) == u'M';
  }

  // The longest run of date and time codes, rendered with the runtime's date pattern language.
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
      const Char U = Upper(C);
      if (U == u'/' && AmPmSlash(I)) {
        Pattern += u"PM";
        FOutput.IsTime = true;
        I += 3;
      } else if (U == u'M' && FHour) {
        while (I < FSection.size() && Upper(FSection[I]) == u'M') {
          Pattern += u'n';
          ++I;
        }
        FOutput.IsTime = true;
        FHour = false;
      } else {
        if (U == u'C' || U == u'D' || U == u'Y' || U == u'M') FOutput.IsDate = true;
        if (U == u'H' || U == u'N' || U == u'S') FOutput.IsTime = true;
        if (U == u'H') FHour = true;
        Pattern += C;
        ++I;
      }
    }
    FPos = I;
    if (!Pattern.empty()) FOut += FormatDate(Pattern, FX + FDateOffset, DefaultFormatSettings());
  }

  // The longest run of number codes, rendered with the runtime's floating-point pattern language.
  void NumberRun() {
    if (FPos >= FSection.size() || !IsNumberChar(FSection[FPos])) return;
    String Pattern;
    double Copy = FX;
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
        Copy *= 100;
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
    AppendNumber(Pattern, Copy);
  }
};

String NumericPath(const Variant& Value, StringView Format, bool Is1904, const TFormatSettings* Settings,
                   TFormatOutput& Output) {
  const double X = Value.AsDouble();
  const TSplitFormat Split = SplitFormat(Format, X);
  bool Suppress = false;
  const int Chosen = ChooseSection(Split, X, Suppress);
  if (Chosen == 0) return NoSectionText;
  const StringView Section = Split.Sections[static_cast<std::size_t>(Chosen - 1)];
  const String Upper = UpperCase(Section);
  const bool LongDate = Upper.find(u"[$-F800]") != String::npos;
  if (LongDate || Upper.find(u"[$-F400]") != String::npos) {
    const TFormatSettings& Patterns = Settings ? *Settings : DefaultFormatSettings();
    (LongDate ? Output.IsDate : Output.IsTime) = true;
    return FormatDate(LongDate ? Patterns.LongDateFormat : Patterns.LongTimeFormat, X + (Is1904 ? 1462 : 0),
                      FormatSettings);
  }
  if (VarType(Value) == varDate && X < 0) return NoSectionText;
  return TSectionFormatter(Value, X, Suppress, Is1904, Output).Format(Section, false);
}

String TextPath(const Variant& Value, StringView Format, TFormatOutput& Output) {
  const TSplitFormat Split = SplitFormat(Format, 0);
  StringView Section;
  if (Split.Count == 4) Section = Split.Sections[3];
  else if (Split.Sections[0].find(u'@') != StringView::npos) Section = Split.Sections[0];
  else {
    TColor Color = Output.Color;
    std::size_t After = 0;
    if (ColourCode(Split.Sections[0], Color, After)) {
      const StringView Rest = Split.Sections[0].substr(After);
      if (Rest.empty() || UpperCase(Rest) == u"GENERAL") Output.Color = Color;
    }
    return VarToStr(Value);
  }
  return TSectionFormatter(Value, 0, false, false, Output).Format(Section, true);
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
