/*
 * Checks the conversion between UTF-16 text and bytes in the standard encodings, the detection of
 * byte order marks, and Base64. TEncoding hands out shared objects, so the tests compare encodings
 * by pointer. Tables give the bytes expected from encoding and the text expected from decoding
 * them, which differs from the input where an encoding lacks a character.
 */
#include <gtest/gtest.h>

#include "platform/rtl/NetEncoding.h"
#include "platform/rtl/SysUtils.h"

TEST(Encoding, CodePagesNameTheirEncodings) {
  for (TEncoding* E : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(), TEncoding::ASCII(),
                       TEncoding::ANSI(), TEncoding::OEM()}) {
    // Looking up a code page must return the very object the accessor gives, not an equal copy.
    EXPECT_EQ(TEncoding::GetEncoding(E->GetCodePage()), E) << E->GetCodePage();
    EXPECT_TRUE(TEncoding::IsStandardEncoding(E)) << E->GetCodePage();
  }
  EXPECT_EQ(TEncoding::OEM()->GetCodePage(), 437u);
  // An unsupported code page gives null and does not raise, so a caller has to test the result.
  EXPECT_EQ(TEncoding::GetEncoding(850), nullptr);
}

TEST(Encoding, StandardEncodingsConvertBothWays) {
  // Each character asks for more: the umlauts are missing in ASCII, the euro sign also in code
  // page 437, and the emoji takes two UTF-16 units.
  const String Text = u"Grüße € \U0001F600";
  struct Case { TEncoding* Encoding; TBytes Bytes; String Back; };
  // A character the encoding lacks becomes "?", and the emoji's surrogate pair becomes one "?",
  // not two. That loss is final, so Back differs from Text.
  const Case Cases[] = {
      {TEncoding::UTF8(), {'G', 'r', 0xC3, 0xBC, 0xC3, 0x9F, 'e', ' ', 0xE2, 0x82, 0xAC, ' ', 0xF0, 0x9F, 0x98, 0x80}, Text},
      {TEncoding::ANSI(), {'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x80, ' ', '?'}, u"Grüße € ?"},
      {TEncoding::ASCII(), {'G', 'r', '?', '?', 'e', ' ', '?', ' ', '?'}, u"Gr??e ? ?"},
      {TEncoding::OEM(), {'G', 'r', 0x81, 0xE1, 'e', ' ', '?', ' ', '?'}, u"Grüße ? ?"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(C.Encoding->GetBytes(Text), C.Bytes) << C.Encoding->GetCodePage();
    EXPECT_EQ(C.Encoding->GetString(C.Bytes), C.Back) << C.Encoding->GetCodePage();
  }
  const TBytes LE = TEncoding::Unicode()->GetBytes(u"A\u20AC");
  EXPECT_EQ(LE, (TBytes{0x41, 0x00, 0xAC, 0x20}));
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes(u"A\u20AC"), (TBytes{0x00, 0x41, 0x20, 0xAC}));
  EXPECT_EQ(TEncoding::Unicode()->GetString(LE), u"A\u20AC");
  // The last byte is half a UTF-16 unit and becomes the replacement character; it is not dropped.
  EXPECT_EQ(TEncoding::Unicode()->GetString(TBytes{0x41, 0x00, 0x42}), u"A\uFFFD");
  EXPECT_EQ(TEncoding::ASCII()->GetString(TBytes{'a', 0xE4}), u"a?");
  EXPECT_EQ(TEncoding::Default(), TEncoding::ANSI());
  // The OEM table's ends and its box drawing both ways.
  EXPECT_EQ(TEncoding::OEM()->GetString(TBytes{0x80, 0x82, 0xC9, 0xFF}), u"\u00C7\u00E9\u2554\u00A0");
  EXPECT_EQ(TEncoding::OEM()->GetBytes(u"\u00C7\u00E9\u2554\u00A0\u00E8"), (TBytes{0x80, 0x82, 0xC9, 0xFF, 0x8A}));
  // The arguments are a start index and a count. In the next check 1 + 2 passes the end of two
  // bytes and raises.
  EXPECT_EQ(TEncoding::UTF8()->GetString(TBytes{'a', 'b', 'c', 'd'}, 1, 2), u"bc");
  EXPECT_THROW(TEncoding::UTF8()->GetString(TBytes{'a', 'b'}, 1, 2), EArgumentOutOfRangeException);
}

TEST(Encoding, BufferEncodingDetectsByteOrderMarks) {
  struct Case { TBytes Buffer; TEncoding* Expected; Integer Length; };
  // Length is the number of bytes to skip before the text. A mark cut short, such as EF BB, counts
  // as none and leaves the ANSI fallback.
  const Case Cases[] = {
      {{0xEF, 0xBB, 0xBF, 'a'}, TEncoding::UTF8(), 3},
      {{0xFF, 0xFE, 'a', 0}, TEncoding::Unicode(), 2},
      {{0xFE, 0xFF, 0, 'a'}, TEncoding::BigEndianUnicode(), 2},
      {{'a', 'b'}, TEncoding::ANSI(), 0},
      {{0xEF, 0xBB}, TEncoding::ANSI(), 0},
      {{}, TEncoding::ANSI(), 0},
  };
  for (const auto& C : Cases) {
    // Null asks for detection. An encoding passed in, as further below, is kept, and the buffer is
    // tested for that encoding's mark only: FF FE gives 0 for UTF-8.
    TEncoding* E = nullptr;
    EXPECT_EQ(TEncoding::GetBufferEncoding(C.Buffer, E), C.Length);
    EXPECT_EQ(E, C.Expected);
  }
  TEncoding* Given = TEncoding::UTF8();
  EXPECT_EQ(TEncoding::GetBufferEncoding(TBytes{0xEF, 0xBB, 0xBF}, Given), 3);
  EXPECT_EQ(TEncoding::GetBufferEncoding(TBytes{0xFF, 0xFE}, Given), 0);
  EXPECT_EQ(Given, TEncoding::UTF8());
  TEncoding* Fallback = nullptr;
  TEncoding::GetBufferEncoding(TBytes{'x'}, Fallback, TEncoding::UTF8());
  EXPECT_EQ(Fallback, TEncoding::UTF8());
  EXPECT_EQ(TEncoding::UTF8()->GetPreamble(), (TBytes{0xEF, 0xBB, 0xBF}));
  EXPECT_TRUE(TEncoding::ASCII()->GetPreamble().empty());
}

TEST(Base64, RoundTripsAndKnownVectors) {
  struct Case { std::string Plain; String Encoded; };
  // One byte left over gives two characters and "==", two give three and "=". FF FE 00 splits into
  // the six-bit values 63, 63, 56 and 0, hence "//4A"; its length is passed because the zero byte
  // would end a C string.
  const Case Cases[] = {
      {"", u""}, {"f", u"Zg=="}, {"fo", u"Zm8="}, {"foo", u"Zm9v"}, {"foob", u"Zm9vYg=="}, {"fooba", u"Zm9vYmE="},
      {"foobar", u"Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), u"//4A"},
  };
  for (const auto& C : Cases) {
    const TBytes Bytes(C.Plain.begin(), C.Plain.end());
    EXPECT_EQ(TNetEncoding::Base64String().EncodeBytesToString(Bytes), C.Encoded);
    EXPECT_EQ(TNetEncoding::Base64().DecodeStringToBytes(C.Encoded), Bytes);
  }
  TBytes All(256);
  for (int I = 0; I < 256; ++I) All[I] = static_cast<Byte>(I);
  const String Wrapped = TNetEncoding::Base64().EncodeBytesToString(All);
  // Base64() breaks its lines after 76 characters, which hold 57 bytes; the 256 bytes here need
  // 344 characters.
  EXPECT_EQ(Wrapped.find(u"\r\n"), 76u);
  EXPECT_EQ(TNetEncoding::Base64().DecodeStringToBytes(Wrapped), All);
  EXPECT_EQ(TNetEncoding::Base64String().Decode(TNetEncoding::Base64String().Encode(u"Grüße €")), u"Grüße €");
  // Blanks and line breaks are skipped, and the closing "=" may be missing.
  EXPECT_EQ(TNetEncoding::Base64().DecodeStringToBytes(u" Zm9v\r\nYmE "), (TBytes{'f', 'o', 'o', 'b', 'a'}));
}

TEST(Base64, BadInputRaisesEConvertError) {
  // The refused texts include data after the padding, too much padding, the "-" of the URL
  // alphabet, and a single character left over, whose six bits cannot fill a byte.
  for (const String& Bad : {String(u"Zm9v!"), String(u"Zg==Zg=="), String(u"Z"), String(u"Zm9vY"), String(u"Zg==="),
                            String(u"===="), String(u"Zm-v"), String(u"Zm9\u00E4")})
    EXPECT_THROW(TNetEncoding::Base64().DecodeStringToBytes(Bad), EConvertError) << UTF8Encode(Bad);
  try {
    TNetEncoding::Base64().DecodeStringToBytes(u"ab*c");
    FAIL();
  } catch (const EConvertError& E) {
    // Positions count from 1: the asterisk has index 2.
    EXPECT_EQ(E.Message, u"Invalid Base64 text: character '*' at position 3");
  }
}
