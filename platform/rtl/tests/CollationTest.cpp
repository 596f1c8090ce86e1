// The locale collation switch of AnsiCompareStr / AnsiCompareText: a locale's own order of
// accented letters, case ignored or not, and the runtime's own order when it is off.
#include <gtest/gtest.h>

#include "platform/rtl/Collation.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace collation_test {

TEST(Collation, ALocaleOrdersItsLettersAndTheSwitchGoesBack) {
  const auto off = ScopeExit([] { SetLocaleCollation(false); });
  EXPECT_FALSE(GetLocaleCollation());
  const Integer own = AnsiCompareStr(u"\u00e4", u"z");
  SetLocaleCollation(true, "de_DE");
  EXPECT_TRUE(GetLocaleCollation());
  EXPECT_EQ(AnsiCompareStr(u"\u00e4", u"b"), -1);   // German: a-umlaut sorts with a
  EXPECT_EQ(AnsiCompareStr(u"\u00e4", u"z"), -1);
  EXPECT_EQ(AnsiCompareText(u"r\u00e9sum\u00e9", u"RESUME"), 1);   // accents still count
  EXPECT_EQ(AnsiCompareText(u"abc", u"ABC"), 0);
  EXPECT_EQ(AnsiCompareStr(u"abc", u"ABC"), -1);    // lower case first
  SetLocaleCollation(true, "sv_SE");
  EXPECT_EQ(AnsiCompareStr(u"\u00e4", u"z"), 1);    // Swedish: a-umlaut after z
  SetLocaleCollation(false);
  EXPECT_FALSE(GetLocaleCollation());
  EXPECT_EQ(AnsiCompareStr(u"\u00e4", u"z"), own);
}

}  // namespace collation_test
