/*
 * Runs ExcelFormatValue over a table of formats read from a data file, then over small cases for
 * the short call, repeated use of a format and elapsed time. Each table row becomes a TExcelCase,
 * its value is turned into a Variant of the stated type, and the result is written back into a
 * copy of the row for comparison. The locale comes from the row's note and is set before the call,
 * because formatting reads the process-wide settings.
 */
#include "lib/gridutil/NeoGridUtilExcel.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "lib/gridutil/tests/LocaleFixture.h"

namespace {

// One line of the format table: value, its Variant type, the format, what the format rules give
// (text, colour or "-" when none is set, the date and time flags), what LibreOffice's TEXT gives,
// and a note. A note starting with "Part" marks a line where the rules differ from LibreOffice;
// "[de-DE]" runs it with German settings (application and caller), "[1904]" with the 1904 system.
struct TExcelCase {
  // The order is that of the table's columns; ReadExcelCases fills the fields by position.
  std::string Value, Type, Format, Text, Colour, IsDate, IsTime, LibreOffice, Note;

  // Joins the row again with tabs, so that one comparison covers text, colour and flags and a
  // failure shows the whole line.
  std::string Line() const {
    return Value + "\t" + Type + "\t" + Format + "\t" + Text + "\t" + Colour + "\t" + IsDate + "\t" + IsTime + "\t" +
           LibreOffice + "\t" + Note;
  }
};

std::vector<TExcelCase> ReadExcelCases() {
  // A file that cannot be opened yields no lines and thus an empty list, which the table test
  // rejects.
  std::ifstream In(ZELK_TEST_DATA "/excel-formats.tsv");
  std::vector<TExcelCase> Cases;
  for (std::string Line; std::getline(In, Line);) {
    if (Line.empty() || Line[0] == '#') continue;
    std::vector<std::string> F;
    std::stringstream Fields(Line);
    for (std::string Field; std::getline(Fields, Field, '\t');) F.push_back(Field);
    // Reading up to a tab yields no field after a trailing one, so a row with an empty note gives
    // fewer than nine; padding keeps F[8] valid.
    F.resize(9);
    Cases.push_back({F[0], F[1], F[2], F[3], F[4], F[5], F[6], F[7], F[8]});
  }
  return Cases;
}

Variant ExcelCaseValue(const TExcelCase& C) {
  static const std::pair<const char*, TVarType> Types[] = {
      {"Smallint", varSmallint}, {"Integer", varInteger}, {"Single", varSingle},     {"Double", varDouble},
      {"Currency", varCurrency}, {"Date", varDate},       {"ShortInt", varShortInt}, {"Byte", varByte},
      {"Word", varWord},         {"LongWord", varLongWord}, {"Int64", varInt64},     {"OleStr", varOleStr},
      {"String", varString},     {"UString", varUString}};
  const String Text = UTF8ToString(C.Value);
  if (C.Type == "Null") return Variant::Null();
  if (C.Type == "Empty") return Variant();
  if (C.Type == "Boolean") return Variant(C.Value == "True");
  // Converted straight from the text: a Double holds whole numbers exactly only up to
  // 9007199254740992, too few for this type.
  if (C.Type == "UInt64") return VarAsType(Variant(Text), varUInt64);
  for (const auto& [Name, Type] : Types)
    if (C.Type == Name)
      return VarAsType(Type == varOleStr || Type == varString || Type == varUString ? Variant(Text)
                                                                                     : Variant(StrToFloat(Text, TFormatSettings::USEnglish())),
                       Type);
  // Reports the row and returns an empty value, so that the rest of the table still runs.
  ADD_FAILURE() << "unknown type " << C.Type;
  return Variant();
}

// The hexadecimal digits are in TColor order, blue, green, red: clRed becomes 0x0000FF.
std::string ColourText(TColor Colour) {
  if (Colour == clNone) return "-";
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "0x%06X", static_cast<unsigned>(Colour));
  return Buffer;
}

using ExcelFormats = LocaleTest;

TEST_F(ExcelFormats, EveryLineOfTheTableGivesItsTextColourAndFlags) {
  const std::vector<TExcelCase> Cases = ReadExcelCases();
  ASSERT_FALSE(Cases.empty());
  const TFormatSettings German = TFormatSettings::German();
  for (const TExcelCase& C : Cases) {
    const bool InGerman = C.Note.find("[de-DE]") != std::string::npos;
    Use(InGerman ? tlGerman : tlEnglish);
    TColor Colour = clNone;
    // Preset to true, so a call that left the flags unwritten would fail on rows that expect 0.
    bool IsDate = true, IsTime = true;
    // Only the four result fields are replaced below; the others stay equal and serve as context
    // in the message.
    TExcelCase Got = C;
    Got.Text = U8(ExcelFormatValue(ExcelCaseValue(C), UTF8ToString(C.Format), C.Note.find("[1904]") != std::string::npos,
                                   InGerman ? &German : nullptr, Colour, IsDate, IsTime));
    Got.Colour = ColourText(Colour);
    Got.IsDate = IsDate ? "1" : "0";
    Got.IsTime = IsTime ? "1" : "0";
    EXPECT_EQ(Got.Line(), C.Line());
    // True unless the note begins with "Part"; such rows must agree with LibreOffice too.
    if (C.Note.rfind("Part", 0) != 0) {
      EXPECT_EQ(C.Text, C.LibreOffice) << "LibreOffice differs: " << C.Line();
    }
  }
}

TEST_F(ExcelFormats, TheGridEntryGivesTheTextOfTheFullForm) {
  EXPECT_EQ(ExcelFormatValue(Variant(1234.5), u"[Red]#,##0.00"), u"1,234.50");
  // Day 45292 is 2024-01-01; the .75 is 18:00, which this format does not show.
  EXPECT_EQ(ExcelFormatValue(Variant::FromDate(45292.75), u"yyyy-mm-dd"), u"2024-01-01");
  EXPECT_EQ(ExcelFormatValue(Variant(u"abc"), u"\"<\"@\">\""), u"<abc>");
}

// Formats are read once and kept: a kept format still takes each call's value and the settings of
// the moment, and a format read again after many others gives the same text.
TEST_F(ExcelFormats, AKeptFormatFollowsEachCallsValueAndSettings) {
  struct Case { StringView Format; double Value; StringView English, German; };
  // 0.125 is exact in binary, so 0.13 shows that halves round away from zero; rounding to even
  // would give 0.12.
  const Case Cases[] = {
      {u"#,##0.00", 1234.5, u"1,234.50", u"1.234,50"},
      {u"#,##0.00", 0.125, u"0.13", u"0,13"},
      {u"0%;(0%)", -0.25, u"(25%)", u"(25%)"},
      {u"yyyy-mm-dd", 45292.75, u"2024-01-01", u"2024-01-01"},
      {u"[h]:mm", 1.5, u"36:00", u"36:00"},
  };
  for (int Round = 0; Round < 2; ++Round)
    for (const TTestLocale Locale : {tlEnglish, tlGerman}) {
      Use(Locale);
      for (const Case& C : Cases)
        EXPECT_EQ(ExcelFormatValue(Variant(C.Value), C.Format), Locale == tlEnglish ? C.English : C.German)
            << U8(String(C.Format)) << " " << C.Value << " " << LocaleName(Locale) << " round " << Round;
      // Forty further formats between the rounds; three zeros, for example, show 7 as 007.
      for (std::size_t Zeros = 1; Zeros <= 40; ++Zeros)
        EXPECT_EQ(ExcelFormatValue(Variant(7.0), String(Zeros, u'0')), String(Zeros - 1, u'0') + u"7");
    }
}

TEST_F(ExcelFormats, ElapsedTimeCountsWholeUnitsOfExactValues) {
  // 13.0 / 1440 is not exact and may come back just under 13, where plain truncation would show
  // 12. The 12.5 below must still give 12, so rounding to the nearest is no way out.
  EXPECT_EQ(ExcelFormatValue(Variant(13.0 / 1440), u"[m]"), u"13");
  EXPECT_EQ(ExcelFormatValue(Variant(12.5 / 1440), u"[m]"), u"12");
  EXPECT_EQ(ExcelFormatValue(Variant(-13.0 / 1440), u"[m]"), u"-13");
  int Wrong = 0;
  for (int K = 1; K <= 100000; ++K) {
    const String Shown = ExcelFormatValue(Variant(1.0 / 86400 * K), u"[s]");
    // Wrong grows only on a mismatch, and just the first five are reported to keep the output
    // short.
    if (Shown != IntToStr(K) && ++Wrong <= 5) ADD_FAILURE() << K << " seconds show as " << U8(Shown);
  }
}

}  // namespace
