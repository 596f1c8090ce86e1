#include "platform/rtl/UpperCaseSearch.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UnicodeCase.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Texts with the characters where upper-casing is not plain ASCII: sharp s and its capital,
// dotted and dotless i, the three sigmas, the long s, a combining acute, Deseret letters (a
// surrogate pair that changes case), an emoji (a pair that does not) and lone surrogates.
const String Texts[] = {
    u"",
    u"abc",
    u"Straße STRASSE stra\u1E9Ee",
    u"\u0130stanbul \u0131stanbul istanbul",
    u"\u03C3\u03BF\u03C6\u03CC\u03C2 \u03A3\u039F\u03A6\u039F\u03A3",
    u"\u017Fo \u017F\u017F ss",
    u"cafe\u0301 CAFE\u0301 caf\u00E9",
    u"\U00010428\U00010429x \U00010400\U00010401X",
    u"a\U0001F600b\U0001F600",
    String(u"x\xD801") + u"y" + String(u"\xDC28z"),
    String(u"\xDC28") + u"\U00010428" + String(u"\xD801"),
    u"\u01C6\u01C5\u01C4 \u00FF\u0178",
};

// The patterns: pieces that straddle each kind of character above, in any case.
const String Patterns[] = {
    u"",         u"A",            u"abc",          u"sse",        u"\u00DF",        u"STRA\u1E9E",
    u"i",        u"\u0130",       u"\u0131S",      u"\u03C3",     u"\u03C2 ",       u"\u03A3\u039F",
    u"\u017Fo",  u"S",            u"e\u0301",      u"\u00C9",     u"\U00010428",    u"\U00010400X",
    u"\U0001F600b", String(u"\xDC28"), String(u"\xD801"), String(u"\xD801\xDC28"), u"\u01C4", u"\u0178",
};

}  // namespace

TEST(UpperCaseSearch, EachUnitIsTheUnitOfTheUpperCasedText) {
  for (const String& t : Texts) {
    const String upper = AnsiUpperCase(t);
    ASSERT_EQ(upper.size(), t.size()) << UTF8Encode(t);
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(UpperUnitAt(t, i), upper[i]) << UTF8Encode(t) << " at " << i;
  }
}

TEST(UpperCaseSearch, FindsAsTheUpperCasedCopyDoes) {
  for (const String& t : Texts) {
    const String upper = AnsiUpperCase(t);
    for (const String& raw : Patterns) {
      // The pattern as callers pass it (upper-cased) and as given (its small letters never match).
      for (const String& p : {AnsiUpperCase(raw), raw}) {
        const std::string where = UTF8Encode(t) + " / " + UTF8Encode(p);
        for (std::size_t from = 0; from <= t.size() + 1; ++from)
          EXPECT_EQ(UpperCasePos(t, p, from), upper.find(p, from)) << where << " from " << from;
        EXPECT_EQ(UpperCaseStartsWith(t, p), upper.compare(0, p.size(), p) == 0 && p.size() <= upper.size()) << where;
        EXPECT_EQ(UpperCaseEquals(t, p), upper == p) << where;
        // Each text matched against its own upper-cased prefixes and whole.
        const String prefix = upper.substr(0, std::min<std::size_t>(upper.size(), p.size()));
        EXPECT_TRUE(UpperCaseStartsWith(t, prefix)) << where;
      }
    }
    EXPECT_TRUE(UpperCaseEquals(t, upper)) << UTF8Encode(t);
  }
}

// The searching reads unit I of the upper-cased text at unit I of the text: no code point may
// change its number of units when upper-cased.
TEST(UpperCaseSearch, UpperCasingKeepsEveryCodePointInItsPlane) {
  for (char32_t c = 0; c < 0x110000; ++c) {
    const char32_t upper = UnicodeToUpper(c);
    ASSERT_EQ(upper >= 0x10000, c >= 0x10000) << std::hex << static_cast<unsigned>(c);
    if (c >= 0xD800 && c <= 0xDFFF) {
      ASSERT_EQ(upper, c) << std::hex << static_cast<unsigned>(c);
    }
  }
}

// Long texts of one letter in either case, now and then another (also a sharp s, which does not
// upper-case to one unit's plain letter), searched for a run of that letter ending in another: a
// search that gives up trying every place in turn finds what the upper-cased copy finds, from any
// start. Seeded, so that a failure repeats.
TEST(UpperCaseSearch, PatternsStandingAlmostEverywhereAreFoundAsTheCopyFindsThem) {
  std::mt19937 random(11);
  const auto below = [&](std::size_t N) { return static_cast<std::size_t>(random() % N); };
  const Char letters[] = {u'a', u'A', u'b', u'\u00DF'};
  for (int round = 0; round < 400; ++round) {
    String text;
    const std::size_t oneInOther = 20 + below(400);
    for (std::size_t i = 0, n = 200 + below(2000); i < n; ++i) text += below(oneInOther) == 0 ? letters[2 + below(2)] : letters[below(2)];
    String pattern(1 + below(80), u'A');
    pattern += below(2) == 0 ? u'B' : u'A';
    const String upper = AnsiUpperCase(text);
    for (const std::size_t from : {std::size_t{0}, below(text.size()), text.size()})
      EXPECT_EQ(UpperCasePos(text, pattern, from), upper.find(pattern, from))
          << "round " << round << ", pattern of " << pattern.size() << " from " << from;
  }
}

// The units that upper-case to an ASCII character without being one: a text holding one of them
// matches an ASCII pattern only through the general search.
TEST(UpperCaseSearch, OnlyTheDotlessIAndTheLongSUpperCaseIntoAscii) {
  std::vector<char32_t> intoAscii;
  for (char32_t c = 0x80; c < 0x110000; ++c)
    if (UnicodeToUpper(c) < 0x80) intoAscii.push_back(c);
  EXPECT_EQ(intoAscii, (std::vector<char32_t>{0x131, 0x17F}));
}

// A needle answers as the upper-cased copy does, for every text and pattern of the tables above,
// and for ASCII texts long enough to be searched a block at a time with the special units (dotless
// i, long s, sharp s, an emoji) put at every place.
TEST(UpperCaseSearch, NeedlesFindAsTheUpperCasedCopyDoes) {
  const auto expectNeedle = [](const String& Text, const String& UpperPattern) {
    const String upper = AnsiUpperCase(Text);
    const TUpperCaseNeedle needle(UpperPattern);
    const std::string where = UTF8Encode(Text) + " / " + UTF8Encode(UpperPattern);
    EXPECT_EQ(needle.FoundIn(Text), upper.find(UpperPattern) != String::npos) << where;
    EXPECT_EQ(needle.Starts(Text), upper.starts_with(UpperPattern)) << where;
  };
  std::vector<String> texts(std::begin(Texts), std::end(Texts));
  const String base = u"The quick brown fox jumps over the lazy dog: MIKA, mika, Mi-Ka!";
  for (const Char special : {u'\u0131', u'\u017F', u'\u00DF', u'\u0130', u'\u212A'})
    for (std::size_t place = 0; place < base.size(); place += 3) {
      String text = base;
      text[place] = special;
      texts.push_back(text);
    }
  texts.push_back(base + u"\U0001F600");
  texts.push_back(base);
  std::vector<String> patterns;
  for (const String& raw : Patterns) patterns.insert(patterns.end(), {AnsiUpperCase(raw), raw});
  for (const Char* p : {u"MIKA", u"MI-KA!", u"THE", u"DOG:", u"I", u"S", u"SS", u"K", u"FOX J", u"Q", u"!", u"-",
                        u"mika", u"OVER THE LAZY DOG: MIKA, MIKA, MI-KA!X"})
    patterns.emplace_back(p);
  for (const String& t : texts)
    for (const String& p : patterns) expectNeedle(t, p);
}

// Random texts of ASCII letters in either case, blanks and now and then one of the units that
// upper-case specially, against random patterns cut from their upper-cased forms (or made up):
// the needle's answers are the copy's. Seeded, so that a failure repeats.
TEST(UpperCaseSearch, NeedlesAnswerAsTheCopyOnRandomTexts) {
  std::mt19937 random(23);
  const auto below = [&](std::size_t N) { return static_cast<std::size_t>(random() % N); };
  const String units = u"aAbBiIsSkK -\u0131\u017F\u00DF\u0130\u212A\u00E4\u00C4";
  for (int round = 0; round < 4000; ++round) {
    String text;
    const std::size_t special = below(4) == 0 ? units.size() : 12;   // mostly ASCII alone
    for (std::size_t i = 0, n = below(40); i < n; ++i) text += units[below(special)];
    String pattern;
    const String upper = AnsiUpperCase(text);
    if (below(3) != 0 && !upper.empty()) {
      const std::size_t from = below(upper.size());
      pattern = upper.substr(from, 1 + below(std::min<std::size_t>(upper.size() - from, 6)));
    } else {
      for (std::size_t i = 0, n = 1 + below(4); i < n; ++i) pattern += AnsiUpperCase(String(1, units[below(special)]));
    }
    const TUpperCaseNeedle needle(pattern);
    EXPECT_EQ(needle.FoundIn(text), upper.find(pattern) != String::npos) << UTF8Encode(text) << " / " << UTF8Encode(pattern);
    EXPECT_EQ(needle.Starts(text), upper.starts_with(pattern)) << UTF8Encode(text) << " / " << UTF8Encode(pattern);
  }
}

// Long ASCII texts of one letter in either case, now and then another, searched for a run of that
// letter ending in another: the needle, giving up trying every place, finds what the copy finds.
TEST(UpperCaseSearch, NeedlesFindPatternsStandingAlmostEverywhereAsTheCopyDoes) {
  std::mt19937 random(12);
  const auto below = [&](std::size_t N) { return static_cast<std::size_t>(random() % N); };
  for (int round = 0; round < 400; ++round) {
    String text;
    const std::size_t oneInOther = 20 + below(400);
    for (std::size_t i = 0, n = 200 + below(2000); i < n; ++i) text += below(oneInOther) == 0 ? u'b' : (below(2) ? u'a' : u'A');
    String pattern(1 + below(80), u'A');
    pattern += below(2) == 0 ? u'B' : u'A';
    EXPECT_EQ(TUpperCaseNeedle(pattern).FoundIn(text), AnsiUpperCase(text).find(pattern) != String::npos)
        << "round " << round << ", pattern of " << pattern.size();
  }
}
