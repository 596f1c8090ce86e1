// Variant: the kinds it holds, its text and its equality across kinds.
#include "platform/rtl/Variants.h"

#include <gtest/gtest.h>

#include "platform/rtl/ScopeGuard.h"

namespace {

TEST(Variants, TextOfEveryKindFollowsTheFormatSettingsAtTheCall) {
  struct Case {
    Variant Value;
    TVariantKind Kind;
    const Char* Us;
    const Char* German;
  };
  const Case cases[] = {
      {Variant(), varEmpty, u"", u""},
      {Variant(true), varBoolean, u"True", u"True"},
      {Variant(false), varBoolean, u"False", u"False"},
      {Variant(-42), varInteger, u"-42", u"-42"},
      {Variant(2.5), varDouble, u"2.5", u"2,5"},
      {Variant(u"Grüße"), varString, u"Grüße", u"Grüße"},
  };
  // FormatSettings is global, so the guard puts the old value back however the test ends, and
  // later tests do not inherit the German comma.
  TFormatSettings saved = FormatSettings;
  const auto restore = ScopeExit([&] { FormatSettings = saved; });
  for (const Case& c : cases) {
    // The kind and the text are checked on the same stored value; only the settings change between
    // the two conversions, so 2.5 must be formatted at the call.
    EXPECT_EQ(c.Value.Kind(), c.Kind);
    FormatSettings = TFormatSettings::USEnglish();
    EXPECT_EQ(VarToStr(c.Value), c.Us);
    FormatSettings = TFormatSettings::German();
    EXPECT_EQ(VarToStr(c.Value), c.German);
  }
}

TEST(Variants, EqualityComparesNumbersByValueAndOtherKindsStrictly) {
  struct Case {
    Variant A, B;
    bool Equal;
  };
  // Integer and double compare by value, so 3 equals 3.0. An empty variant differs from 0 and from
  // an empty text, and True differs from 1.
  const Case cases[] = {
      {Variant(), Variant(), true},
      {Variant(), Variant(0), false},
      {Variant(), Variant(u""), false},
      {Variant(3), Variant(3.0), true},
      {Variant(3), Variant(3.5), false},
      {Variant(true), Variant(true), true},
      {Variant(true), Variant(1), false},
      {Variant(u"1"), Variant(1), false},
      {Variant(u"a"), Variant(u"a"), true},
      {Variant(u"a"), Variant(u"A"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.A == c.B, c.Equal) << UTF8Encode(VarToStr(c.A)) << " / " << UTF8Encode(VarToStr(c.B));
    // Equality has to hold the same way with the operands swapped.
    EXPECT_EQ(c.B == c.A, c.Equal);
  }
}

TEST(Variants, ReadingAnotherKindRaisesAndClearingEmpties) {
  Variant v(7);
  EXPECT_EQ(v.AsInteger(), 7);
  // An integer widens to a double, but 1.5 is not read as an integer, and an empty variant raises
  // instead of giving 0.
  EXPECT_EQ(v.AsDouble(), 7.0);
  EXPECT_THROW(v.AsBoolean(), EVariantError);
  EXPECT_THROW(v.AsString(), EVariantError);
  EXPECT_THROW(Variant(1.5).AsInteger(), EVariantError);
  EXPECT_THROW(Variant().AsDouble(), EVariantError);
  v = u"x";
  EXPECT_EQ(v.AsString(), u"x");
  v.Clear();
  EXPECT_TRUE(VarIsEmpty(v));
  EXPECT_TRUE(v == Unassigned());
}

}  // namespace
