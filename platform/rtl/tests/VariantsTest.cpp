#include "platform/rtl/Variants.h"

#include <gtest/gtest.h>

#include "platform/rtl/testsupport/Utf8.h"

namespace {

TEST(Variants, EachValueKeepsItsTypeAndPlainText) {
  struct Case {
    Variant Value;
    TVarType Type;
    const char16_t* Text;
  };
  const Case cases[] = {
      {Variant(), varEmpty, u""},
      {Variant::Null(), varNull, u""},
      {Variant(42), varInteger, u"42"},
      {Variant(Int64{-9000000000}), varInt64, u"-9000000000"},
      {Variant(1.5), varDouble, u"1.5"},
      {Variant(true), varBoolean, u"True"},
      {Variant(u"abc"), varUString, u"abc"},
      {Variant::FromDate(45292.75), varDate, u"1/1/2024 6:00:00 PM"},
      {Variant::FromCurrency(12.34567), varCurrency, u"12.3457"},
      {Variant::FromError(7), varError, u"7"},
      {VarAsType(Variant(200), varByte), varByte, u"200"},
      {VarAsType(Variant(-5), varShortInt), varShortInt, u"-5"},
      {VarAsType(Variant(u"18446744073709551615"), varUInt64), varUInt64, u"18446744073709551615"},
      {VarAsType(Variant(2.5), varSingle), varSingle, u"2.5"},
      {VarAsType(Variant(7), varOleStr), varOleStr, u"7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VarType(c.Value), c.Type) << U8(c.Text);
    EXPECT_EQ(VarToStr(c.Value, TFormatSettings::USEnglish()), c.Text);
  }
  EXPECT_TRUE(VarIsNull(Variant::Null()));
  EXPECT_FALSE(VarIsNull(Variant()));
  EXPECT_TRUE(VarIsEmpty(Variant()));
  EXPECT_EQ(VarToStr(Variant(1.5), TFormatSettings::German()), u"1,5");
}

TEST(Variants, ConversionsRefuseWhatDoesNotFit) {
  EXPECT_THROW(VarAsType(Variant(300), varByte), EVariantTypeCastError);
  EXPECT_THROW(VarAsType(Variant(-1), varWord), EVariantTypeCastError);
  EXPECT_THROW(VarAsType(Variant(-1), varUInt64), EVariantTypeCastError);
  EXPECT_THROW(Variant(u"x1").AsDouble(), EVariantTypeCastError);
  EXPECT_THROW(VarToStr(VarArrayCreate({0, 1}, varVariant)), EVariantTypeCastError);
  EXPECT_EQ(Variant(u"2.5").AsDouble(), 2.5);
  EXPECT_EQ(VarAsType(Variant(2.5), varInteger).AsInt64(), 2);   // halves to even
  EXPECT_EQ(VarAsType(Variant(u"true"), varBoolean), Variant(true));
}

TEST(Variants, TwoDimensionalArraysHaveTheirBoundsAndCopyByValue) {
  Variant a = VarArrayCreate({1, 3, 0, 1}, varVariant);
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(VarType(a), varArray | varVariant);
  EXPECT_EQ(VarArrayDimCount(a), 2);
  EXPECT_EQ(VarArrayLowBound(a, 1), 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  EXPECT_EQ(VarArrayLowBound(a, 2), 0);
  EXPECT_EQ(VarArrayHighBound(a, 2), 1);
  EXPECT_THROW(VarArrayHighBound(a, 3), EVariantBadIndexError);
  a.Item({1, 0}) = Variant(u"top left");
  a.Item({3, 1}) = Variant(7.5);
  const Variant copy = a;
  a.Item({3, 1}) = Variant(0);
  EXPECT_EQ(copy.Item({1, 0}), Variant(u"top left"));
  EXPECT_EQ(copy.Item({3, 1}), Variant(7.5));
  EXPECT_TRUE(VarIsEmpty(copy.Item({2, 0})));
  EXPECT_THROW(a.Item({4, 0}), EVariantBadIndexError);
  EXPECT_THROW(a.Item({1, -1}), EVariantBadIndexError);
  EXPECT_THROW(a.Item({1}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayCreate({2, 0}, varVariant), EVariantError);
  EXPECT_THROW(VarArrayCreate({0, 1, 2}, varVariant), EVariantError);
  EXPECT_EQ(VarArrayDimCount(VarArrayCreate({0, -1}, varVariant)), 1);   // an empty array
}

}  // namespace
