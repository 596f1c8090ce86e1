#include "lib/gridutil/NeoGridUtilFilter.h"

#include <optional>
#include <random>
#include <vector>

#include "lib/gridutil/tests/LocaleFixture.h"

namespace {

using GridFilter = LocaleTest;

struct TFilterCase {
  const Char* Expression;
  const Char* Text;
  bool Matches;
};

void ExpectFilter(const TFilterCase& Case, bool CaseSensitive = false) {
  EXPECT_EQ(EvalFilterExpression(Case.Expression, Case.Text, CaseSensitive), Case.Matches)
      << U8(Case.Expression) << " on \"" << U8(Case.Text) << "\"";
}

TEST_F(GridFilter, ExpressionsCombineOperandsAndGroups) {
  Use(tlEnglish);
  const TFilterCase cases[] = {
      {u">10&<20", u"15", true},      {u">10&<20", u"25", false},    {u">10 & <20", u"10", false},
      {u">=10&<=20", u"10", true},    {u">=10&<=20", u"20", true},   {u">1,000", u"999.5", false},
      {u"A*|B*", u"B2", true},        {u"A*|B*", u"C2", false},      {u"A*;B*", u"apple", true},
      {u"A*^B*", u"b", true},         {u"=A*", u"Apple", true},      {u"  a*  ", u"Apple", true},
      {u"(A*|B*)&*2", u"B2", true},   {u"(A*|B*)&*2", u"B3", false}, {u"(A*|B*)&*2", u"C2", false},
      {u"(A*|B*)", u"B3", true},      {u"(A*|B*)", u"C3", false},    {u"*2&(A*|B*)", u"A2", true},
      {u"*2&(A*|B*)", u"C2", false},  {u"((A*))", u"Ax", true},      {u"(A*|(B*&*9))", u"B9", true},
      {u"(A*|(B*&*9))", u"B8", false}, {u"(A*)|C*", u"Cx", true},     {u"C*|(A*)", u"Ax", true},
      {u"\"\"", u"", true},            {u"\"\"", u"x", false},        {u"A*|\"\"", u"", true},
      {u"", u"", true},                {u"", u"x", false},
      {u"!A*", u"Apple", false},       {u"!A*", u"Pear", true},
      {u"\"a*b\"", u"a*b", true},      {u"\"a*b\"", u"axxb", false},  {u"\"!x\"", u"!x", true},
      {u"\"!x\"", u"x", false},        {u"\"a|b\"", u"a|b", true},     {u"\"a b\"", u"a b", true},
      {u"x\"\"y", u"x\"y", true},      {u"?b*", u"ab", true},         {u"?b*", u"b", false},
      {u"**a**", u"bab", true},        {u"*a*b*c*", u"xaybzc", true}, {u"*a*b*c*", u"xaybz", false},
  };
  for (const TFilterCase& c : cases) ExpectFilter(c);
  ExpectFilter({u"a*", u"Apple", false}, true);
  ExpectFilter({u"A*", u"Apple", true}, true);
}

TEST_F(GridFilter, BadExpressionsEvaluateWithoutFailing) {
  Use(tlEnglish);
  // Unbalanced parentheses and quotes, empty operands: each is read as far as it goes.
  const TFilterCase cases[] = {
      {u"(A*|B*", u"A", false},   {u"A*|B*)", u"B*)", true},   {u")(", u")(", true},
      {u"\"abc", u"abc", true},   {u"A*|", u"Apple", true},   {u"&A*", u"Apple", false},
      {u"|", u"", true},          {u"(", u"(", true},         {u"()", u"", true},
      {u">", u"a", true},         {u"<", u"a", false},        {u"!", u"!", true},
  };
  for (const TFilterCase& c : cases) ExpectFilter(c);
  // Nesting deeper than groups go is matched as text, not by recursion.
  const String deep = String(5000, u'(') + u"A*" + String(5000, u')');
  EXPECT_FALSE(EvalFilterExpression(deep, u"Apple", false));
  EXPECT_TRUE(EvalFilterExpression(String(40, u'(') + u"A*" + String(40, u')'), u"Apple", false));
}

// Long expressions of parentheses (200,000 of them open, nested or side by side) give the answers
// the rules give short ones, evaluated and compiled alike: an open '(' before an operand is an
// operand of its own, groups deeper than groups go are text, and groups side by side are joined.
TEST_F(GridFilter, LongExpressionsOfParenthesesFollowTheRules) {
  Use(tlEnglish);
  constexpr std::size_t n = 200000;
  String sideBySide;
  for (std::size_t i = 0; i < n / 5; ++i) sideBySide += u"(C*)|";
  sideBySide += u"(A*)";
  const struct {
    const char* What;
    String Expression;
    String Text;
    bool Matches;
  } cases[] = {
      {"open parentheses before an operand", String(n, u'(') + u"A*", u"Apple", true},
      {"open parentheses before an operand", String(n, u'(') + u"A*", u"Pear", false},
      {"nested deeper than groups go", String(n, u'(') + u"A*" + String(n, u')'), u"Apple", false},
      {"closing parentheses alone", String(n, u')'), String(n, u')'), true},
      {"groups side by side", sideBySide, u"Apple", true},
      {"groups side by side", sideBySide, u"Cx", true},
      {"groups side by side", sideBySide, u"Pear", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvalFilterExpression(c.Expression, c.Text, false), c.Matches) << c.What << " on " << U8(c.Text).substr(0, 10);
    EXPECT_EQ(MatchCompiled(CompileFilterExpression(c.Expression, false), c.Text), c.Matches)
        << c.What << ", compiled, on " << U8(c.Text).substr(0, 10);
  }
}

TEST_F(GridFilter, ComparisonsAreNumericDateOrTextual) {
  struct Case { TTestLocale Locale; const Char* Pattern; const Char* Text; bool Matches; };
  const Case cases[] = {
      {tlEnglish, u">9", u"10", true},   // numbers by value ...
      {tlEnglish, u">b", u"c", true},    // ... texts by character
      {tlEnglish, u">9", u"x", true},
      {tlEnglish, u">1,000.5", u"1,200", true},
      {tlGerman, u">1.000,5", u"1.200", true},
      {tlGerman, u"<1,5", u"1,25", true},
      {tlEnglish, u">\"a b\"", u"a c", true},
      {tlEnglish, u">=12/31/2020", u"12/31/2020", true},
      {tlEnglish, u">1/1/2020&<12/31/2020", u"6/15/2020", true},
      {tlEnglish, u">1/1/2020&<12/31/2020", u"1/15/2021", false},
      {tlEnglish, u">1/1/2020&<12/31/2020", u"12/31/2020", false},
      {tlGerman, u">1.1.2020&<31.12.2020", u"15.6.2020", true},
      {tlGerman, u">1.1.2020&<31.12.2020", u"15.6.2021", false},
      {tlGerman, u">\"1.1.2020 08:00\"&<\"1.1.2020 12:00\"", u"1.1.2020 09:30", true},
      {tlGerman, u">\"1.1.2020 08:00\"&<\"1.1.2020 12:00\"", u"1.1.2020 12:30", false},
      {tlGerman, u"<1.1.2020 12:00", u"1.1.2020 09:30", false},   // a blank ends an unquoted value
      {tlEnglish, u"<5^>10", u"12", true},   // either-or
      {tlEnglish, u"<5^>10", u"7", false},
      {tlEnglish, u">5&<10", u"7", true},    // a range in one pattern
      {tlEnglish, u">5&<10", u"12", false},
      {tlEnglish, u"\">5\"", u">5", true},   // quoted: a literal, not a comparison
      // Whole numbers, read directly up to 15 digits, and what is not one.
      {tlEnglish, u">=123456789012345", u"123456789012345", true},
      {tlEnglish, u"<123456789012346", u"123456789012345", true},
      {tlEnglish, u">9007199254740992", u"9007199254740993", false},   // both the same double
      {tlEnglish, u"<0", u"-7", true},
      {tlEnglish, u"<1&>-1", u"-0", true},
      {tlEnglish, u">6&<8", u"007", true},
      {tlEnglish, u">4", u"+5", true},
      {tlEnglish, u">-1", u"-", false},     // a lone minus is text
      {tlEnglish, u">-1", u"", false},
      {tlGerman, u">1199", u"1.200", true},
  };
  for (const Case& c : cases) {
    Use(c.Locale);
    EXPECT_EQ(MatchFilterPattern(c.Pattern, c.Text), c.Matches)
        << LocaleName(c.Locale) << " " << U8(c.Pattern) << " on " << U8(c.Text);
  }
  // The same ranges through whole expressions under both locales.
  Use(tlGerman);
  ExpectFilter({u">=1.1.2020 & <=31.12.2020", u"31.12.2020", true});
  ExpectFilter({u">=1.1.2020 & <=31.12.2020", u"1.1.2021", false});
  Use(tlEnglish);
  ExpectFilter({u">=1/1/2020 & <=12/31/2020", u"12/31/2020", true});
  ExpectFilter({u">=1/1/2020 & <=12/31/2020", u"1/1/2021", false});
}

// Plain numbers in cells (digits, a minus, the locale's separators) are read by value exactly as
// the general reading reads the same number written another way (an exponent, more digits than a
// quick reading takes): each text is equal to its value, neither above nor below it.
TEST_F(GridFilter, PlainNumbersAreReadAsExactlyAsAnyOtherForm) {
  struct Case { TTestLocale Locale; const Char* Text; const Char* Value; };
  const Case cases[] = {
      {tlEnglish, u"0.1", u"1e-1"},
      {tlEnglish, u"0.3", u"3e-1"},
      {tlEnglish, u"0.7", u"0.70000000000000000"},
      {tlEnglish, u"-2.5", u"-25e-1"},
      {tlEnglish, u".5", u"5e-1"},
      {tlEnglish, u"5.", u"5e0"},
      {tlEnglish, u"-.25", u"-2.5e-1"},
      {tlEnglish, u"1,234.5", u"1.2345e3"},
      {tlEnglish, u"1,2,3", u"123e0"},   // thousand separators go wherever they stand
      {tlEnglish, u",-5", u"-5e0"},
      {tlEnglish, u"0.123456789012345", u"0.1234567890123450"},
      {tlEnglish, u"123456.789012345", u"1.23456789012345e5"},
      {tlEnglish, u"999999999999999", u"9.99999999999999e14"},
      {tlEnglish, u"0.000000000000001", u"1e-15"},
      {tlEnglish, u"000000000000009.5", u"9.5e0"},   // more than 15 digits: the general reading
      {tlEnglish, u"33.333333333333", u"3.3333333333333e1"},
      {tlGerman, u"0,1", u"1e-1"},
      {tlGerman, u"-1234,56", u"-1,23456e3"},
      {tlGerman, u"1.234,5", u"1,2345e3"},   // the date separator: the general reading
  };
  for (const Case& c : cases) {
    Use(c.Locale);
    for (const Char* op : {u">=", u"<="})
      EXPECT_TRUE(MatchFilterPattern(String(op) + c.Value, c.Text))
          << LocaleName(c.Locale) << " " << U8(c.Text) << " " << U8(op) << " " << U8(c.Value);
    for (const Char* op : {u">", u"<"})
      EXPECT_FALSE(MatchFilterPattern(String(op) + c.Value, c.Text))
          << LocaleName(c.Locale) << " " << U8(c.Text) << " " << U8(op) << " " << U8(c.Value);
  }
}

// The compiled form agrees with the reference evaluation on every condition and text of the
// table, in both locales and both case modes; the table mixes operators, groups, wildcards,
// quotes, case, accents, numbers, dates, empty texts and malformed conditions.
TEST_F(GridFilter, CompiledExpressionsMatchAsTheReference) {
  const Char* const conditions[] = {
      u"",          u"=",          u"\"\"",        u"a*",          u"A*",           u"*abc*",
      u"*b?c",      u"?",          u"**",          u"*",           u"!A*",          u"!",
      u"!\"\"",     u"\"!x\"",     u"\"a*b\"",     u"\"a b\"",     u"x\"\"y",       u"\"",
      u"\"a",       u"a\"b\"c",    u"A*|B*",       u"A*;B*",       u"A*^B*",        u"A*&*2",
      u"(A*|B*)&*2", u"*2&(A*|B*)", u"((A*))",     u"(A*|(B*&*9))", u"(A*)|C*",     u"C*|(A*)",
      u"(",         u")",          u"((",          u"())",         u"(a*)x",        u"a(b)",
      u"|",         u"&&",         u"a||b",        u"^",           u"&",            u";;a",
      u">10",       u">=10",       u"<10",         u"<=10",        u"> 500",        u">10&<20",
      u">=10&<=20", u">1,000",     u">1.5",        u"<1,5",        u">abc",         u"<\"b c\"",
      u">",         u"<",          u">=",          u"><",          u">10^<5",       u"!>10",
      u"!10&>5",    u">10 | <2",   u"=>5",         u">1/1/2020",   u"<=12/31/2020", u">01.01.2020",
      u">=1/1/2020 & <=12/31/2020", u">2020-01-01", u"\u00E4*",     u"*\u00C9T\u00C9*", u"*\u00DF*",
      u"  a*  ",    u"a b",        u"\"(a)\"",     u"(\"a|b\")",   u"*)*",          u"\"a\"\"b\"",
      u"!*abc*",    u"*bc*",       u"*\"a b\"*",   u"*a?c*",       u"**b**",        u"*a*c*",
      u">-2.5",     u"<=1,234.5",  u">=0.1",       u"<1.5e2",      u">+3",          u">1.200",
      u"<-0",       u">=.5",       u">1,5",        u"<=999999999999999", u">-1&<1", u">12/1",
  };
  const Char* const texts[] = {
      u"",        u" ",          u"a",          u"A",          u"abc",       u"xabcz",       u"ABC",
      u"Apple",   u"apple",      u"B2",         u"b2",         u"B9",        u"B8",          u"C2",
      u"Ax",      u"x\"y",       u"a*b",        u"a b",        u"!x",        u"x",           u"(a)",
      u"a|b",     u"5",          u"10",         u"15",         u"20",        u"25",          u"500",
      u"501",     u"999.5",      u"1,000",      u"1.000",      u"1,5",       u"1.5",         u"-3",
      u"1e3",     u"abc1",       u"b c",        u"1/1/2020",   u"12/31/2020", u"1/1/2021",   u"01.01.2020",
      u"2.2.2020", u"2020-01-01", u"\u00C4pfel", u"\u00E4pfel", u"caf\u00E9t\u00E9", u"STRA\u00DFE", u"\u00E9",
      // Numbers in every form a quick reading takes or leaves to the general one.
      u"-2.5",    u"1,234.5",    u"1.234,5",    u"0.1",        u".5",        u"5.",          u"-.5",
      u"1,2,3",   u",-5",        u"--5",        u"1.2.3",      u"1,,000",    u"+3",          u" 12",
      u"12 ",     u"1-2",        u"-",          u".",          u",",         u"-0",          u"007",
      u"123456789012345", u"1234567890123456", u"999999999999999.5", u"0.000000000000001", u"1.5e2",
      u"12/1",    u"1.1",        u"1,1",        u"1e",         u"\u0661\u0662",
  };
  for (const TTestLocale locale : {tlEnglish, tlGerman}) {
    Use(locale);
    for (const bool caseSensitive : {false, true})
      for (const Char* condition : conditions) {
        const TCompiledFilter compiled = CompileFilterExpression(condition, caseSensitive);
        for (const Char* text : texts)
          EXPECT_EQ(MatchCompiled(compiled, text), EvalFilterExpression(condition, text, caseSensitive))
              << U8(condition) << " on \"" << U8(text) << "\", " << LocaleName(locale)
              << (caseSensitive ? ", case-sensitive" : "");
      }
  }
}

// A "*text*" pattern is found wherever its text stands in a longer text: at every place, across
// the blocks a search reads at once, also among many places that start like it; a text with the
// first and the last character of it at the right distance but another middle, or none of it,
// does not match. Both case modes, each answer also the reference evaluation's.
TEST_F(GridFilter, InfixPatternsAreFoundAtEveryPlaceOfLongTexts) {
  for (const StringView infix : {u"a", u"ab", u"abc", u"abcdefgh", u"aXXXXXXXXb"}) {
    const String pattern = u"*" + String(infix) + u"*";
    for (const bool caseSensitive : {false, true}) {
      const TCompiledFilter compiled = CompileFilterExpression(pattern, caseSensitive);
      const auto expect = [&](const String& Text, bool Matches) {
        EXPECT_EQ(MatchCompiled(compiled, Text), Matches) << U8(pattern) << " on \"" << U8(Text) << "\"";
        EXPECT_EQ(EvalFilterExpression(pattern, Text, caseSensitive), Matches) << U8(pattern) << " on \"" << U8(Text) << "\"";
      };
      for (const Char filler : {u'.', infix.front()}) {
        for (std::size_t length = infix.size(); length <= infix.size() + 20; ++length) {
          const String blank(length, filler);
          if (filler == u'.') expect(blank, false);
          for (std::size_t place = 0; place + infix.size() <= length; ++place) {
            String text = blank;
            text.replace(place, infix.size(), infix);
            expect(text, true);
            if (filler == u'.') {
              text[place + (infix.size() >= 3 ? 1 : infix.size() - 1)] = u'#';   // the middle, or the last
              expect(text, false);
            }
          }
        }
      }
    }
  }
}

// The plain conditions a narrowing and a column filter make ("*text*", and "=text*" from the
// start), which the compiled form answers without the general matching: on texts with umlauts,
// the sharp s, the dotted and dotless i, the long s, the Kelvin sign, combining marks, emoji, lone
// surrogates and pair-encoding marks, in both case modes, every answer is the reference
// evaluation's, also negated and quoted.
TEST_F(GridFilter, PlainConditionsMatchAsTheReferenceOnEveryKindOfText) {
  Use(tlEnglish);
  const String texts[] = {
      u"",           u"m",            u"M",            u"mika",         u"MIKA",         u"abmikazo",
      u"xx mi ka",   u"  mika  ",     u"Stra\u00DFe",   u"STRASSE",      u"stra\u1E9Ee",   u"\u00C4pfel",
      u"\u00E4pfel",  u"apfel",        u"A\u0308pfel",   u"caf\u00E9",     u"cafe\u0301",    u"CAF\u00C9",
      u"\u0131stanbul", u"\u0130stanbul", u"istanbul",   u"ISTANBUL",     u"d\u0131\u015F",  u"\u017Fo",
      u"so",         u"SO",           u"\u212Aelvin",   u"kelvin",       u"\U0001F600mika", u"mi\U0001F600ka",
      u"\U00010428x", u"\U00010400X",   String(u"m\xD801") + u"ka", String(u"\xDC28") + u"mika", u"|\\mika",
      u"m|\\ika",    u"\u03C3\u03BF\u03C2", u"\u03A3\u039F\u03A3", u"\u01C6", u"\u01C4", u"\u00FF\u0178",
      u"A\"B",       u"a b c",        u"MIKAMIKAMIKAMIKAMIKA mika", u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxm",
  };
  const Char* const values[] = {
      u"m",      u"mi",      u"mika",    u"MIKA",    u"a",       u"i",       u"I",       u"s",
      u"ss",     u"k",       u"e",       u"\u00E4",  u"\u00C4",  u"\u00DF",  u"\u0131",  u"\u0130",
      u"\u017F", u"\u212A", u"\u0301", u"e\u0301", u"\U0001F600", u"\U00010428", u"\u03C3", u"\u03C2",
      u"\u01C5", u"|",       u"-",       u"xm",      u"\"a b\"",  u"A\"\"B",
  };
  for (const bool caseSensitive : {false, true})
    for (const Char* value : values)
      for (const String& condition : {u"*" + String(value) + u"*", u"=" + String(value) + u"*", String(value) + u"*",
                                       u"*" + String(value) + u"*!", String(value) + u"*!"}) {
        const TCompiledFilter compiled = CompileFilterExpression(condition, caseSensitive);
        for (const String& text : texts)
          EXPECT_EQ(MatchCompiled(compiled, text), EvalFilterExpression(condition, text, caseSensitive))
              << U8(condition) << " on \"" << U8(text) << "\"" << (caseSensitive ? ", case-sensitive" : "");
      }
}

// The infix a plain "*text*" condition is answered by: given for that form alone (negated by a '!'
// at its end), upper-cased without case, nothing for any other form; and where given, whether the
// text (upper-cased without case) holds it is the compiled answer, on texts of every kind.
TEST_F(GridFilter, APlainInfixIsGivenForThatFormAloneAndAnswersAsTheCompiledForm) {
  Use(tlEnglish);
  const struct {
    const Char* Condition;
    bool CaseSensitive;
    const Char* Infix;   // nullptr: none given
    bool Negate;
  } cases[] = {
      {u"*mi*", false, u"MI", false},          {u"*mi*", true, u"mi", false},
      {u" * m i * ", false, u"MI", false},     {u"=*\u00E4*", false, u"\u00C4", false},
      {u"*\u00DF*", false, u"\u00DF", false}, {u"*mi*!", false, u"MI", true},
      {u"*\"a b\"*", true, u"a b", false},    {u"mi*", false, nullptr, false},
      {u"*mi", false, nullptr, false},         {u"*m?i*", false, nullptr, false},
      {u"*m*i*", false, nullptr, false},       {u"!*mi*", false, nullptr, false},
      {u">5", false, nullptr, false},          {u"*mi*|*ka*", false, nullptr, false},
      {u"\"\"", false, nullptr, false},        {u"mi", false, nullptr, false},
  };
  const String texts[] = {u"",         u"mika",         u"MIKA",          u"  mi  ",     u"\u0131mi",
                          u"\u0131",   u"M\u0131",      u"\u00E4pfel",    u"\u00C4",     u"stra\u00DFe",
                          u"STRASSE",  u"\U0001F600mi", u"x|\\mi",        u"a b",        u"A B"};
  for (const auto& c : cases) {
    const TCompiledFilter compiled = CompileFilterExpression(c.Condition, c.CaseSensitive);
    const std::optional<TPlainInfix> plain = PlainInfixOf(compiled);
    ASSERT_EQ(plain.has_value(), c.Infix != nullptr) << U8(c.Condition);
    if (!plain) continue;
    EXPECT_EQ(String(plain->Infix), String(c.Infix)) << U8(c.Condition);
    EXPECT_EQ(plain->CaseSensitive, c.CaseSensitive) << U8(c.Condition);
    EXPECT_EQ(plain->Negate, c.Negate) << U8(c.Condition);
    for (const String& text : texts) {
      const String subject = c.CaseSensitive ? text : AnsiUpperCase(text);
      EXPECT_EQ(MatchCompiled(compiled, text), (subject.find(plain->Infix) != String::npos) != plain->Negate)
          << U8(c.Condition) << " on \"" << U8(text) << "\"";
    }
  }
}

// Random texts and plain conditions of ASCII letters in either case, blanks and now and then one of
// the characters that case-fold specially: the compiled answers are the reference evaluation's.
// Seeded, so that a failure repeats.
TEST_F(GridFilter, PlainConditionsMatchAsTheReferenceOnRandomTexts) {
  Use(tlEnglish);
  std::mt19937 random(31);
  const auto below = [&](std::size_t N) { return static_cast<std::size_t>(random() % N); };
  const String units = u"mMiIkKaAsS -\u0131\u0130\u017F\u00DF\u212A\u00E4\u00C4\u0301";
  const auto some = [&](std::size_t Length, bool Special) {
    String text;
    for (std::size_t i = 0; i < Length; ++i) text += units[below(Special ? units.size() : 12)];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const bool special = below(3) == 0;
    const String text = some(below(30), special);
    String value = some(1 + below(3), special && below(2) == 0);
    if (!text.empty() && below(2) == 0) {
      const std::size_t from = below(text.size());
      value = text.substr(from, 1 + below(std::min<std::size_t>(text.size() - from, 4)));
    }
    if (value.find(u' ') != String::npos) value = u"\"" + value + u"\"";
    const bool caseSensitive = below(4) == 0;
    const String condition = below(2) == 0 ? u"*" + value + u"*" : u"=" + value + u"*";
    EXPECT_EQ(MatchCompiled(CompileFilterExpression(condition, caseSensitive), text),
              EvalFilterExpression(condition, text, caseSensitive))
        << U8(condition) << " on \"" << U8(text) << "\"" << (caseSensitive ? ", case-sensitive" : "");
  }
}

// Whether Pattern ('*' any run, '?' any one character, every other character itself) covers all
// of Text: the plain table of which pattern starts cover which text starts.
bool WildcardModel(StringView Pattern, StringView Text) {
  std::vector<std::vector<bool>> covers(Pattern.size() + 1, std::vector<bool>(Text.size() + 1, false));
  covers[0][0] = true;
  for (std::size_t p = 1; p <= Pattern.size(); ++p)
    for (std::size_t t = 0; t <= Text.size(); ++t) {
      const Char c = Pattern[p - 1];
      if (c == u'*')
        covers[p][t] = covers[p - 1][t] || (t > 0 && covers[p][t - 1]);
      else
        covers[p][t] = t > 0 && covers[p - 1][t - 1] && (c == u'?' || c == Text[t - 1]);
    }
  return covers[Pattern.size()][Text.size()];
}

// Wildcard patterns against texts that hold their pieces almost everywhere (mostly 'a', now and
// then 'b'), long enough that a search gives up trying every place and finds a piece by its
// table: every answer, also the compiled one, is the model's. Seeded, so that a failure repeats.
TEST(GridFilterWildcards, PatternsMatchAsThePlainModelAlsoWhereTheirPiecesAlmostStandEverywhere) {
  std::mt19937 random(7);
  const auto below = [&](std::size_t N) { return static_cast<std::size_t>(random() % N); };
  const auto letters = [&](std::size_t Length, std::size_t OneInB) {
    String text;
    for (std::size_t i = 0; i < Length; ++i) text += below(OneInB) == 0 ? u'b' : u'a';
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const bool longTexts = round % 2 == 0;
    const String text = letters(longTexts ? 100 + below(400) : below(12), longTexts ? 40 + below(200) : 3);
    String pattern;
    for (std::size_t piece = 0, pieces = 1 + below(4); piece < pieces; ++piece) {
      if (below(4) != 0) pattern += u'*';
      pattern += longTexts ? letters(1 + below(60), 20) : letters(below(4), 2);
      if (below(5) == 0) pattern.insert(pattern.size() - (pattern.empty() ? 0 : below(pattern.size()) / 2), u"?");
    }
    if (below(2) == 0) pattern += u'*';
    const bool expected = WildcardModel(pattern, text);
    EXPECT_EQ(MatchFilterPattern(pattern, text), expected) << U8(pattern) << " on \"" << U8(text) << "\"";
    EXPECT_EQ(EvalFilterExpression(pattern, text, true), expected) << U8(pattern) << " on \"" << U8(text) << "\"";
    EXPECT_EQ(MatchCompiled(CompileFilterExpression(pattern, true), text), expected)
        << U8(pattern) << " on \"" << U8(text) << "\"";
  }
}

TEST(GridFilterParts, OperatorsParenthesesAndQuotes) {
  Integer pos = 0;
  EXPECT_EQ(FindFilterOperator(u"&|", u"a&b", pos), u'&');
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(FindFilterOperator(u"&|", u"\"a&b\"|c", pos), u'|');
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(FindFilterOperator(u"&|", u"(a&b)|c", pos), u'|');
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(FindFilterOperator(u"(&", u"((a", pos), u'(');   // depth two is even
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(FindFilterOperator(u"&", u"(a&b", pos), Char(0));
  EXPECT_EQ(pos, -1);

  EXPECT_EQ(MatchingParenPos(u"(a(b)c)d"), 7);
  EXPECT_EQ(MatchingParenPos(u"(a(b)c"), 0);
  EXPECT_EQ(MatchingParenPos(u"a)"), 0);
  EXPECT_EQ(FindCharOutsideQuotes(u"\"a>b\">c", u'>'), 6);
  EXPECT_EQ(FindCharOutsideQuotes(u"\"a>b", u'>'), 0);
  EXPECT_EQ(StripBlanksOutsideQuotes(u" a & \"b c\" | d "), u"a&\"b c\"|d");
  EXPECT_TRUE(EvalFilterOperand(u"\"\"", u"", true));
  EXPECT_FALSE(EvalFilterOperand(u"\"\"", u" ", true));
  EXPECT_TRUE(EvalFilterOperand(u"\u00E4*", u"\u00C4pfel", false));
}

}  // namespace
