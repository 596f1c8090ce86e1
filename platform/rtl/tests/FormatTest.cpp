// Float text, FormatFloat and Format under the US and German settings.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/testsupport/FormatSettingsFixture.h"

using FloatText = FormatSettingsTest;
using FormatText = FormatSettingsTest;

TEST_F(FloatText, FloatToStrIsShortestGeneralText) {
  struct Case { double Value; String US, German; };
  // Plain digits are used from 1E-4 up to below 1E15, an exponent outside: 0.0001 stays plain
  // while 0.00001 becomes 1E-5. Thousands are not grouped, and negative zero loses its sign.
  const Case Cases[] = {
      {0, u"0", u"0"},
      {1.5, u"1.5", u"1,5"},
      {-2.25, u"-2.25", u"-2,25"},
      {0.1, u"0.1", u"0,1"},
      {0.1 + 0.2, u"0.30000000000000004", u"0,30000000000000004"},   // reads back exactly
      {100, u"100", u"100"},
      {1234567.125, u"1234567.125", u"1234567,125"},
      {1e15, u"1E15", u"1E15"},
      {123456789012345.0, u"123456789012345", u"123456789012345"},
      {1e20, u"1E20", u"1E20"},
      {-1.5e-7, u"-1.5E-7", u"-1,5E-7"},
      {0.0001, u"0.0001", u"0,0001"},
      {0.00001, u"1E-5", u"1E-5"},
      {1.7976931348623157e308, u"1.7976931348623157E308", u"1,7976931348623157E308"},
      {-0.0, u"0", u"0"},
  };
  for (const auto& C : Cases) {
    UseUS();
    EXPECT_EQ(FloatToStr(C.Value), C.US) << C.Value;
    UseGerman();
    EXPECT_EQ(FloatToStr(C.Value), C.German) << C.Value;
  }
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), u"INF");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), u"-INF");
  EXPECT_EQ(FloatToStr(std::nan("")), u"NAN");
}

TEST_F(FloatText, FloatToStrRoundTripsRandomValues) {
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 Rng(12345);
  for (const auto& Settings : {TFormatSettings::USEnglish(), TFormatSettings::German()}) {
    FormatSettings = Settings;
    for (int I = 0; I < 2000; ++I) {
      // Random bits instead of random numbers reach all exponents alike, from denormal values to
      // the largest ones.
      const UInt64 Bits = Rng();
      double V;
      std::memcpy(&V, &Bits, sizeof V);
      // Bits with the highest exponent are infinities or NaN, whose texts TryStrToFloat refuses.
      if (!std::isfinite(V)) continue;
      const String Text = FloatToStr(V);
      double Back = 0;
      ASSERT_TRUE(TryStrToFloat(Text, Back)) << UTF8Encode(Text);
      EXPECT_EQ(Back, V) << UTF8Encode(Text);
    }
  }
}

// FloatToStr as the rule states it: the shortest digits that read back, with an exponent below
// 1E-4 and from 1E15 on, without one between; built here from the shortest scientific text.
String ShortestGeneralText(double V, Char Separator) {
  // True for -0.0 as well, so zero never gets a sign.
  if (V == 0) return u"0";
  char Buf[64];
  // Without a precision std::to_chars writes the fewest digits that read back to the same double.
  // The sign is left out here and added below.
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, std::fabs(V), std::chars_format::scientific);
  std::string digits;
  const char* P = Buf;
  for (; *P != 'e'; ++P)
    if (*P != '.') digits += *P;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exp = 0;
  // std::from_chars takes a minus but no plus, so "e+03" is read from behind its sign and "e-05"
  // from the sign on.
  std::from_chars(P + (P[1] == '+' ? 2 : 1), R.ptr, exp);
  std::string text = std::signbit(V) ? "-" : "";
  // The number of digits before the decimal point: 1234.5 is 1.2345e+03, so point is 4. For values
  // below 0.1 it is negative.
  const int point = exp + 1;
  // 1E15 has point 16 and takes the exponent form; 0.0001 has point -3 and stays plain, 0.00001
  // has -4 and does not.
  if (point > 15 || point < -3) {
    text += digits[0];
    if (digits.size() > 1) text += '.' + digits.substr(1);
    text += 'E' + std::to_string(exp);
  } else if (point <= 0) {
    // For 0.0001 the digits are "1" and point is -3, which gives "0." plus three zeros plus "1".
    text += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    // Whole numbers get back the zeros stripped above: 100 has the digits "1" and point 3, so two
    // zeros follow.
    text += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(point)) + '.' + digits.substr(static_cast<std::size_t>(point));
  }
  String result = UTF8ToString(text);
  for (Char& C : result)
    if (C == u'.') C = Separator;
  return result;
}

TEST_F(FloatText, FloatToStrLaysOutTheShortestDigitsByTheirExponent) {
  std::vector<double> values;
  // Each side of the edges of the plain layout, and of every power of ten between.
  for (int e = -6; e <= 17; ++e) {
    const double p = std::pow(10.0, e);
    // The nearest doubles below and above each power show whether the layout is chosen from the
    // exact value; the last two factors give long runs of nines and zeros.
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 9.999999999999999 * p, 1.0000000000000002 * p})
      values.insert(values.end(), {v, -v});
  }
  std::mt19937_64 rng(20261214);
  std::uniform_real_distribution<double> mantissa(1, 10);
  // The range goes past both edges of the plain layout, 1E-4 and 1E15.
  std::uniform_int_distribution<int> exponent(-7, 17);
  for (int i = 0; i < 20000; ++i) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    values.push_back(i % 2 ? v : -v);
    values.push_back(std::round(v));   // whole numbers, with no fraction to show
  }
  for (const auto& Settings : {TFormatSettings::USEnglish(), TFormatSettings::German()}) {
    FormatSettings = Settings;
    // An assertion stops at the first difference; with some 80000 comparisons, going on would
    // flood the output.
    for (double v : values) ASSERT_EQ(FloatToStr(v), ShortestGeneralText(v, Settings.DecimalSeparator)) << v;
  }
}

TEST_F(FloatText, FloatToStrFFormats) {
  struct Case { double Value; TFloatFormat Format; int Precision, Digits; String US, German; };
  // Precision counts significant digits. Digits means decimals in the fixed, number and currency
  // forms, but the least number of exponent digits in ffExponent: 2 gives E+03, 0 gives E-4. A
  // whole part longer than the precision forces an exponent, as with 1234.5678 at 3 digits or 1e20
  // at 15. 2.675 is stored slightly below its text, and still gives 2.68 because it is rounded to
  // 15 digits first.
  const Case Cases[] = {
      {1234.5678, ffGeneral, 15, 0, u"1234.5678", u"1234,5678"},
      {1234.5678, ffGeneral, 3, 0, u"1.23E3", u"1,23E3"},
      {1234.5678, ffExponent, 4, 2, u"1.235E+03", u"1,235E+03"},
      {-0.000123, ffExponent, 3, 0, u"-1.23E-4", u"-1,23E-4"},
      {1234.5678, ffFixed, 15, 2, u"1234.57", u"1234,57"},
      {2.675, ffFixed, 15, 2, u"2.68", u"2,68"},            // decimal halves away from zero
      {0.125, ffFixed, 15, 2, u"0.13", u"0,13"},
      {-0.001, ffFixed, 15, 2, u"0.00", u"0,00"},           // no negative zero
      {1234567.891, ffNumber, 15, 2, u"1,234,567.89", u"1.234.567,89"},
      {999.999, ffNumber, 15, 2, u"1,000.00", u"1.000,00"},
      {-1234.5, ffNumber, 15, 0, u"-1,235", u"-1.235"},
      {1234.5, ffCurrency, 15, 2, u"$1,234.50", u"1.234,50 \u20AC"},
      {-1234.5, ffCurrency, 15, 2, u"($1,234.50)", u"-1.234,50 \u20AC"},
      {1e20, ffFixed, 15, 2, u"1E20", u"1E20"},
  };
  for (const auto& C : Cases) {
    UseUS();
    EXPECT_EQ(FloatToStrF(C.Value, C.Format, C.Precision, C.Digits), C.US) << C.Value << " " << C.Format;
    UseGerman();
    EXPECT_EQ(FloatToStrF(C.Value, C.Format, C.Precision, C.Digits), C.German) << C.Value << " " << C.Format;
  }
}

TEST_F(FloatText, FormatFloatSectionsPlaceholdersAndLiterals) {
  struct Case { String Format; double Value; String US, German; };
  // Up to three sections serve positive, negative and zero values. The section for zero is also
  // used when the value only rounds to zero, as -0.001 does; an empty negative section falls back
  // to the first one with a minus. "0" forces a digit while "#" drops it, so zero under "#" gives
  // an empty text. Whole digits beyond the placeholders are still shown: ".00" turns 12.5 into
  // 12.50. An empty format means the general form.
  const Case Cases[] = {
      {u"0.00", 3.14159, u"3.14", u"3,14"},
      {u"0.00", -0.004, u"0.00", u"0,00"},
      {u"#.##", 0.5, u".5", u",5"},
      {u"0.##", 1, u"1", u"1"},
      {u"0.0#", 1.25, u"1.25", u"1,25"},
      {u"#,##0.00", 1234567.891, u"1,234,567.89", u"1.234.567,89"},
      {u"#,##0", 999, u"999", u"999"},
      {u"000", 7, u"007", u"007"},
      {u"00-00", 1234, u"12-34", u"12-34"},
      {u"#", 0, u"", u""},
      {u"0", 2.5, u"3", u"3"},
      {u"0.00E+00", 1234.5, u"1.23E+03", u"1,23E+03"},
      {u"0.0E-0", 0.000123, u"1.2E-4", u"1,2E-4"},
      {u"0.0E-0", 1230, u"1.2E3", u"1,2E3"},
      {u"0.00;(0.00)", -5.5, u"(5.50)", u"(5,50)"},
      {u"0.00;(0.00);'zero'", 0, u"zero", u"zero"},
      {u"0.00;(0.00);'zero'", -0.001, u"zero", u"zero"},
      {u"0.00;;'zero'", -2, u"-2.00", u"-2,00"},
      {u"'Sum: '0.0\" kg\"", 12.34, u"Sum: 12.3 kg", u"Sum: 12,3 kg"},
      {u"0.0 'a;b'", 1, u"1.0 a;b", u"1,0 a;b"},
      {u"", 1.5, u"1.5", u"1,5"},
      {u"0", 1e20, u"100000000000000000000", u"100000000000000000000"},
      // Digits laid out at once between literal text, and too many digits for that.
      {u"0,000", 12, u"0,012", u"0.012"},
      {u".00", 12.5, u"12.50", u"12,50"},
      {u"'$'#,##0.00", -1234.5, u"-$1,234.50", u"-$1.234,50"},
      {u"0 'pcs'", 3, u"3 pcs", u"3 pcs"},
      {u"#,##0", 1e60,
       u"1,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000",
       u"1.000.000.000.000.000.000.000.000.000.000.000.000.000.000.000.000.000.000.000.000"},
      // Placeholders after the exponent are not digits of the number; the literals stay.
      {u"0E+ 00000", 1234.5, u"1E+3 ", u"1E+3 "},
      {u"0E+ 0000000000000000", 0, u"0E+0 ", u"0E+0 "},
      {u"0E+0 #x0E-0", 5, u"5E+0 xE-", u"5E+0 xE-"},
  };
  for (const auto& C : Cases) {
    UseUS();
    EXPECT_EQ(FormatFloat(C.Format, C.Value), C.US) << UTF8Encode(C.Format) << " " << C.Value;
    UseGerman();
    EXPECT_EQ(FormatFloat(C.Format, C.Value), C.German) << UTF8Encode(C.Format) << " " << C.Value;
  }
}

// The exponent form shows the value correctly rounded to its placeholders' digits, halves to
// even, as std::to_chars rounds: over random values of every size the two agree, and on exact ties
// and next to powers of ten.
String ScientificByToChars(double Value, int Significant) {
  char Buf[64];
  // The precision of std::to_chars counts the digits after the point, one less than the
  // significant ones.
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::scientific, Significant - 1);
  const std::string Text(Buf, R.ptr);
  const std::size_t E = Text.find('e');
  const int Exp = std::stoi(Text.substr(E + 1));
  std::string Digits = std::to_string(std::abs(Exp));
  // std::to_chars writes at least two exponent digits, while the patterns ask for three: 3 becomes
  // "003", and 308 stays.
  Digits.insert(0, Digits.size() < 3 ? 3 - Digits.size() : 0, '0');
  return UTF8ToString(Text.substr(0, E) + (Exp < 0 ? "E-" : "E+") + Digits);
}

TEST_F(FloatText, FormatFloatExponentFormRoundsCorrectly) {
  // The expected text always has a point, so the settings must use one too.
  UseUS();
  struct Pattern { StringView Format; int Significant; };
  // Significant has to equal the number of placeholders before the E, or the two sides round at
  // different places.
  const Pattern Patterns[] = {{u"0.00000000000000E+000", 15}, {u"0.000000E+000", 7}, {u"0.00E+000", 3},
                              {u"0E+000", 1}};
  // Picked for ties, carries and limits: 1.125 at three digits is an exact tie and goes to the
  // even 1.12, 999999999999999.5 at 15 digits carries into a new power of ten, and the list holds
  // the smallest and largest positive doubles.
  std::vector<double> Values = {1234567890123455.0, 999999999999999.5, 99999999999999.95, 1e15, 1e14, 1e-8,
                                1.125, 1.375, 2.5, 0.125, 9.5, 0.95, 1e22, 1e23, 5e-324, 1.7976931348623157e308,
                                std::nextafter(1e15, 0.0), std::nextafter(1e14, 0.0), std::nextafter(1e-8, 1.0)};
  std::mt19937_64 Random(11);
  std::uniform_int_distribution<std::uint64_t> Bits(0, (std::uint64_t{1} << 52) - 1);
  std::uniform_int_distribution<int> Scale(-30, 30);
  for (int I = 0; I < 100000; ++I) {
    // 52 random bits divided by 2^52 fill the whole fraction of a double, so the sum lies from 1
    // to below 2 and is exact.
    const double Mantissa = 1.0 + static_cast<double>(Bits(Random)) / static_cast<double>(std::uint64_t{1} << 52);
    Values.push_back((I % 2 ? -1.0 : 1.0) * Mantissa * std::pow(10.0, Scale(Random)));
  }
  // The step ends in zeros, so each N keeps its final 5. The bound lies below 2^53, so the cast to
  // double is exact and the ties stay ties.
  for (std::uint64_t N = 1000000000000005; N < 9000000000000000; N += 137000000000000) {
    Values.push_back(static_cast<double>(N));                 // 16 digits ending in 5: ties at 15
    Values.push_back(static_cast<double>(N) / 1024);          // and the same, shifted by exact halvings
  }
  for (const Pattern& P : Patterns)
    for (const double Value : Values)
      ASSERT_EQ(FormatFloat(P.Format, Value), ScientificByToChars(Value, P.Significant))
          << UTF8Encode(P.Format) << " " << Value;
}

// The fixed form rounds twice: to 15 significant digits (as std::to_chars does), then to its
// decimals with halves away from zero. This oracle does both on the printed digits.
String FixedByToChars(double Value, int Decimals) {
  char Buf[64];
  // The first rounding: 14 digits after the point make 15 significant ones. The sign is left to
  // the end, so that halves go away from zero on both sides.
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, std::fabs(Value), std::chars_format::scientific, 14);
  const std::string Text(Buf, R.ptr);
  const std::size_t E = Text.find('e');
  // Joins the digit before the point with those after it, which leaves 15 digits without a point.
  const std::string Digits = Text.substr(0, 1) + Text.substr(2, E - 2);
  const int Point = std::stoi(Text.substr(E + 1)) + 1;   // digits before the decimal point
  std::string Int, Frac;
  // Places beyond the 15 known digits are filled with zeros, as for 1e17.
  for (int I = 0; I < std::max(Point, 0); ++I) Int += I < 15 ? Digits[static_cast<std::size_t>(I)] : '0';
  // Below 0.1 Point is negative and the loop first adds the zeros after the decimal point: 0.06
  // has Point -1, so Frac starts with "06".
  for (int I = Point; I < 15; ++I) Frac += I < 0 ? '0' : Digits[static_cast<std::size_t>(I)];
  // The second rounding looks at the first dropped digit alone, so it must be read before the
  // resize cuts it off.
  const bool Up = static_cast<int>(Frac.size()) > Decimals && Frac[static_cast<std::size_t>(Decimals)] >= '5';
  Frac.resize(static_cast<std::size_t>(Decimals), '0');
  // The leading zero leaves room for a carry. 0.995 at two decimals gives "099", which the loop
  // turns into "100", so the result is 1.00.
  std::string Number = "0" + Int + Frac;
  // Runs from the last digit to the left: nines turn to zero, and the first other digit takes the
  // carry and ends the loop.
  for (std::size_t I = Number.size(); Up && I-- > 0;) {
    if (Number[I] == '9') {
      Number[I] = '0';
    } else {
      ++Number[I];
      break;
    }
  }
  Int = Number.substr(0, Number.size() - static_cast<std::size_t>(Decimals));
  // Removes leading zeros but keeps one digit. For zeros only, the search returns npos and the
  // minimum leaves the last of them.
  Int.erase(0, std::min(Int.find_first_not_of('0'), Int.size() - 1));
  Frac = Number.substr(Number.size() - static_cast<std::size_t>(Decimals));
  // A value rounded to nothing loses its minus: -0.004 at two decimals is 0.00.
  const bool Zero = Int == "0" && Frac.find_first_not_of('0') == std::string::npos;
  return UTF8ToString((Value < 0 && !Zero ? "-" : "") + Int + (Decimals > 0 ? "." + Frac : ""));
}

TEST_F(FloatText, FormatFloatFixedFormRoundsTwice) {
  UseUS();
  // 1.005 shows why two roundings matter: the double lies just below it, so rounding once to two
  // decimals gives 1.00, while 15 digits first restore 1.00500000000000, and then the half goes up
  // to 1.01.
  std::vector<double> Values = {0.125, 1.005, 2.675, 0.5, 1.5, 2.5, 0.0049999999999999999, 999999999999999.5,
                                0.06, 0.004, 0.006, 1e-9, 123456789012345.67, 9.9999999999999995, 0.995};
  std::mt19937_64 Random(5);
  std::uniform_int_distribution<std::uint64_t> Bits(0, (std::uint64_t{1} << 52) - 1);
  // The powers run from values that vanish at five decimals to numbers with more than 15 whole
  // digits.
  std::uniform_int_distribution<int> Scale(-12, 17);
  for (int I = 0; I < 100000; ++I) {
    const double Mantissa = 1.0 + static_cast<double>(Bits(Random)) / static_cast<double>(std::uint64_t{1} << 52);
    Values.push_back((I % 2 ? -1.0 : 1.0) * Mantissa * std::pow(10.0, Scale(Random)));
  }
  for (int K = 0; K < 2000; ++K) Values.push_back(K / 1000.0 + 0.0005);   // halves at three decimals
  const std::pair<StringView, int> Patterns[] = {{u"0", 0}, {u"0.00", 2}, {u"0.000", 3}, {u"0.00000", 5}};
  for (const auto& [Format, Decimals] : Patterns)
    for (const double Value : Values)
      ASSERT_EQ(FormatFloat(Format, Value), FixedByToChars(Value, Decimals)) << UTF8Encode(Format) << " " << Value;
}

TEST_F(FloatText, StrToFloatUsesTheDecimalSeparatorOfTheSettings) {
  struct Case { String Text; bool UsOk; double UsValue; bool GermanOk; double GermanValue; };
  // Grouped digits are not read, so "1,000.5" fails under both settings. Too large a number is
  // refused, too small a one becomes 0. "INF" and "NAN" are refused although FloatToStr writes
  // them.
  const Case Cases[] = {
      {u"1.5", true, 1.5, false, 0},      {u"1,5", false, 0, true, 1.5},
      {u"  -2.5e3  ", true, -2500, false, 0},   {u"-2,5E-3", false, 0, true, -0.0025},
      {u".5", true, 0.5, false, 0},       {u"5.", true, 5, false, 0},
      {u"12", true, 12, true, 12},        {u"+7", true, 7, true, 7},
      {u"1e400", false, 0, false, 0},     {u"1e-400", true, 0, true, 0},
      {u"", false, 0, false, 0},          {u".", false, 0, false, 0},
      {u"1e", false, 0, false, 0},        {u"1,000.5", false, 0, false, 0},
      {u"INF", false, 0, false, 0},       {u"NAN", false, 0, false, 0},
      {u"1 2", false, 0, false, 0},
  };
  for (const auto& C : Cases) {
    double V = -1;
    UseUS();
    EXPECT_EQ(TryStrToFloat(C.Text, V), C.UsOk) << UTF8Encode(C.Text);
    if (C.UsOk) {
      EXPECT_EQ(V, C.UsValue) << UTF8Encode(C.Text);
    }
    UseGerman();
    EXPECT_EQ(TryStrToFloat(C.Text, V), C.GermanOk) << UTF8Encode(C.Text);
    if (C.GermanOk) {
      EXPECT_EQ(V, C.GermanValue) << UTF8Encode(C.Text);
    }
  }
  UseGerman();
  try {
    StrToFloat(u"1.5x");
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message, u"'1.5x' is not a valid floating point value");
  }
  EXPECT_EQ(StrToFloatDef(u"x", 2.5), 2.5);
  // The settings passed in win over the German ones still active here.
  EXPECT_EQ(StrToFloat(u"1.5", TFormatSettings::USEnglish()), 1.5);
  Single S = 0;
  // 1e39 fits a double but exceeds the Single limit of about 3.4e38, and is refused, not turned
  // into infinity.
  EXPECT_FALSE(TryStrToFloat(u"1e39", S));
}

TEST(FloatVal, ValReadsWithAPointAndReportsThePosition) {
  struct Case { String Text; double Value; Integer Code; };
  // Code is 0 on success, otherwise the position, counted from 1, of the character that stopped
  // the reading. The value read up to there is kept: "1.5x" gives 1.5 and 4. For text that ends
  // too early the position is one past its end, as in "1.5e" with 5.
  const Case Cases[] = {
      {u"1.5", 1.5, 0}, {u" 2.5e2", 250, 0}, {u"1.5x", 1.5, 4}, {u"1,5", 1, 2},
      {u"", 0, 1},      {u"abc", 0, 1},      {u"1.5e", 1.5, 5}, {u"-", 0, 2},
  };
  for (const auto& C : Cases) {
    double V = -1;
    Integer Code = -1;
    Val(C.Text, V, Code);
    EXPECT_EQ(V, C.Value) << UTF8Encode(C.Text);
    EXPECT_EQ(Code, C.Code) << UTF8Encode(C.Text);
  }
}

TEST_F(FormatText, ConversionsWidthPrecisionAndIndexes) {
  struct Case { String Format; std::vector<TVarRec> Args; String US, German; };
  int Dummy = 0;
  // A "*" takes its number from the arguments, ahead of the value. An index moves the position for
  // what follows: after "%0:s" a plain "%s" takes argument 1. The precision of "%d" is a least
  // number of digits without the sign, that of "%s" cuts the text. The argument's size counts for
  // "%u" and "%x": -1 as an int gives 4294967295, as an Int64 sixteen F.
  const Case Cases[] = {
      {u"%d", {42}, u"42", u"42"},
      {u"%5d|%-5d|", {42, -42}, u"   42|-42  |", u"   42|-42  |"},
      {u"%.5d", {-42}, u"-00042", u"-00042"},
      {u"%*d", {6, 42}, u"    42", u"    42"},
      {u"%-*d|", {4, 7}, u"7   |", u"7   |"},
      {u"%d", {Int64(-9000000000)}, u"-9000000000", u"-9000000000"},
      {u"%u", {-1}, u"4294967295", u"4294967295"},
      {u"%x %X %.4x", {255, 255, 10}, u"FF FF 000A", u"FF FF 000A"},
      {u"%x", {Int64(-1)}, u"FFFFFFFFFFFFFFFF", u"FFFFFFFFFFFFFFFF"},
      {u"%s and %s", {u"this", StringView(u"that")}, u"this and that", u"this and that"},
      {u"%.3s|%6s|%-6s|", {u"abcdef", u"ab", u"cd"}, u"abc|    ab|cd    |", u"abc|    ab|cd    |"},
      {u"%s", {u'c'}, u"c", u"c"},
      {u"%1:s %0:s %s", {u"a", u"b"}, u"b a b", u"b a b"},
      {u"%f", {1.0 / 3}, u"0.33", u"0,33"},
      {u"%.3f", {2.0005}, u"2.001", u"2,001"},
      {u"%.0f", {2.5}, u"3", u"3"},
      {u"%8.2f|", {-3.14159}, u"   -3.14|", u"   -3,14|"},
      {u"%.*f", {1, 2.25}, u"2.3", u"2,3"},
      {u"%e", {1234.5}, u"1.23450000000000E+003", u"1,23450000000000E+003"},
      {u"%.3e", {-0.00012345}, u"-1.23E-004", u"-1,23E-004"},
      {u"%g", {0.5}, u"0.5", u"0,5"},
      {u"%g", {1234567.0}, u"1234567", u"1234567"},
      {u"%.3g", {1234567.0}, u"1.23E006", u"1,23E006"},
      {u"%n", {1234567.891}, u"1,234,567.89", u"1.234.567,89"},
      {u"%.0n", {1234.5}, u"1,235", u"1.235"},
      {u"%m", {-1234.5}, u"($1,234.50)", u"-1.234,50 \u20AC"},
      {u"100%% %d%%", {5}, u"100% 5%", u"100% 5%"},
      {u"%p", {static_cast<const void*>(nullptr)}, u"0000000000000000", u"0000000000000000"},
      {u"%d", {Dummy}, u"0", u"0"},
  };
  for (const auto& C : Cases) {
    UseUS();
    EXPECT_EQ(Format(C.Format, C.Args.data(), C.Args.size(), FormatSettings), C.US) << UTF8Encode(C.Format);
    UseGerman();
    EXPECT_EQ(Format(C.Format, C.Args.data(), C.Args.size(), FormatSettings), C.German) << UTF8Encode(C.Format);
  }
  EXPECT_EQ(Format(u"%s=%d", {u"x", 3}), u"x=3");
}

TEST_F(FormatText, WrongOrMissingArgumentsRaiseEConvertError) {
  struct Case { String Format; std::vector<TVarRec> Args; };
  // Arguments are not converted: "%f" refuses an integer, "%s" a number and "%d" a bool. "%" and
  // "%5" end before their conversion letter, and "%3:d" points past the only argument.
  const Case Cases[] = {
      {u"%d", {1.5}},   {u"%d", {u"12"}},     {u"%f", {1}},        {u"%s", {42}},
      {u"%x", {2.0}},   {u"%d", {true}},      {u"%p", {1}},        {u"%*d", {u"w", 1}},
      {u"%k", {1}},     {u"%", {1}},          {u"%5", {1}},        {u"%d %d", {1}},
      {u"%d", {}},      {u"%3:d", {1}},
      // Widths and precisions a program cannot mean: refused, never allocated.
      {u"%2147483647d", {1}},  {u"%.2147483647d", {1}},  {u"%*d", {0x7FFFFFFF, 1}},
      {u"%-*d", {std::numeric_limits<Int64>::min(), 1}},  {u"%*d", {std::numeric_limits<Int64>::max(), 1}},
  };
  for (const auto& C : Cases)
    EXPECT_THROW(Format(C.Format, C.Args.data(), C.Args.size(), FormatSettings), EConvertError) << UTF8Encode(C.Format);
  try {
    Format(u"%d items", {u"many"});
    FAIL();
  } catch (const EConvertError& E) {
    // An argument of the wrong type and a missing one have different messages; both quote the
    // whole format, not just the failing part.
    EXPECT_EQ(E.Message, u"Format '%d items' invalid or incompatible with argument");
  }
  try {
    Format(u"%d %d", {1});
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message, u"No argument for format '%d %d'");
  }
}
