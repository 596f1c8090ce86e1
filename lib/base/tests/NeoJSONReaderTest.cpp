/*
 * Runs TNeoJSONReader over small documents held in memory and compares the tokens, converted
 * values and exceptions with fixed expectations. Most tests build a reader from bytes with
 * ReaderOf; Trace then turns a whole document into one line of text, while ErrorOf turns a failing
 * call into its class and message, so that tables of cases can be compared as strings. The reader
 * is a forward cursor: Peek tells the kind of the next token, the matching Read call consumes it,
 * and a container must be opened before its content can be read. The last test drives the
 * character source, TNeoJSONStreamReader, directly.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lib/base/NeoJSONReader.h"

namespace {

using R = TNeoJSONReader;

// The stream is destroyed on return while the reader lives on. This works because the reader's
// source copies the bytes when it is constructed, as the CharacterSource test shows.
std::unique_ptr<TNeoJSONReader> ReaderOf(const std::string& ABytes) {
  TMemoryStream source;
  source.WriteBuffer(ABytes.data(), static_cast<Int64>(ABytes.size()));
  // Writing leaves the position at the end and the copy starts at the current position, so without
  // this the reader would see an empty document.
  source.SetPosition(0);
  return std::make_unique<TNeoJSONReader>(&source);
}

// The class of a reader exception, by name.
template <class E> bool IsA(const Exception& AError) { return dynamic_cast<const E*>(&AError); }
// The casts also accept descendants, so the first match in this order decides. A class not listed
// comes back as plain "Exception", which is what BadEscapesRaise expects for a refused escape.
std::string ClassOf(const Exception& AError) {
  if (IsA<R::EInvalidStateException>(AError)) return "EInvalidStateException";
  if (IsA<R::EUnterminatedArray>(AError)) return "EUnterminatedArray";
  if (IsA<R::EUnterminatedObject>(AError)) return "EUnterminatedObject";
  if (IsA<R::ENameExpected>(AError)) return "ENameExpected";
  if (IsA<R::EColonExpected>(AError)) return "EColonExpected";
  if (IsA<R::EMultipleRootNotAllowed>(AError)) return "EMultipleRootNotAllowed";
  if (IsA<R::EExpectedValue>(AError)) return "EExpectedValue";
  if (IsA<R::EObjectOrArrayExpected>(AError)) return "EObjectOrArrayExpected";
  if (IsA<R::ETooManyDepthLevels>(AError)) return "ETooManyDepthLevels";
  if (IsA<TNeoJSONStreamReader::EEndOfInputReached>(AError)) return "EEndOfInputReached";
  if (IsA<EConvertError>(AError)) return "EConvertError";
  return "Exception";
}

// Walks a whole document token by token: "{ n:a i:1 ... EOF", or the trace so far followed by
// "!" and the class of the error. Numbers are read with ReadString, which shows how the reader
// classified them: an Int64 comes back as its normalised decimal text.
std::string Trace(const std::string& AJson) {
  std::string out;
  // Puts a blank before every token but the first, so an error at the very start gives
  // "!EExpectedValue" without a leading blank.
  auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
  try {
    auto r = ReaderOf(AJson);
    // The loop ends at jstoEOF or by an exception. Every branch must consume the token it was
    // chosen for, or Peek would report the same one forever.
    for (;;) {
      switch (r->Peek()) {
        case jstoBeginObject: r->ReadBeginObject(); add("{"); break;
        case jstoEndObject: r->ReadEndObject(); add("}"); break;
        case jstoBeginArray: r->ReadBeginArray(); add("["); break;
        case jstoEndArray: r->ReadEndArray(); add("]"); break;
        case jstoName: add("n:" + UTF8Encode(r->ReadName())); break;
        case jstoBoolean: add(r->ReadBoolean() ? "true" : "false"); break;
        case jstoNull: r->ReadNull(); add("null"); break;
        case jstoText: add("s:" + UTF8Encode(r->ReadString())); break;
        case jstoNumber: add("#" + UTF8Encode(r->ReadString())); break;
        case jstoEOF: add("EOF"); return out;
      }
    }
  } catch (Exception& e) {
    // Tokens finished before the error stay in the trace, so a case fixes where the reader fails
    // as well as how: "[1,]" gives "[ #1 !EExpectedValue".
    add("!" + ClassOf(e));
  }
  return out;
}

struct TraceCase {
  const char* Json;
  const char* Expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the JSON text of a
// failing case instead of the bytes of the struct.
void PrintTo(const TraceCase& ACase, std::ostream* AOut) { *AOut << ACase.Json; }

class ReaderTokens : public testing::TestWithParam<TraceCase> {};

TEST_P(ReaderTokens, TraceMatches) { EXPECT_EQ(Trace(GetParam().Json), GetParam().Expected); }

// The reader is more lenient than the JSON standard: keywords may have any letter case, and a form
// feed counts as a blank. A number that fits Int64 is shown normalised, so -0 becomes #0, while
// one with a fraction or exponent keeps its spelling, as in #1E+5. Two rows end in an error: they
// show that a complete keyword is delivered first, whether "/" or the end of the input follows it.
INSTANTIATE_TEST_SUITE_P(Valid, ReaderTokens, testing::Values(
  TraceCase{R"({"a":1,"b":[true,null]})", "{ n:a #1 n:b [ true null ] } EOF"},
  TraceCase{" \t\r\n\f[ ] \r\n", "[ ] EOF"},
  TraceCase{"{}", "{ } EOF"},
  TraceCase{R"([[],{},[[]],{"x":{}}])", "[ [ ] { } [ [ ] ] { n:x { } } ] EOF"},
  TraceCase{"[TRUE,False,nUlL,true/]", "[ true false null true !EUnterminatedArray"},
  TraceCase{"[0,0.5,-0,1e5,1E+5,1e-5,-1.5E-3,12]", "[ #0 #0.5 #0 #1e5 #1E+5 #1e-5 #-1.5E-3 #12 ] EOF"},
  TraceCase{"[1 ,2\t]", "[ #1 #2 ] EOF"},
  // Runs of digits longer than one scanning step, ending just before, at and after its end.
  TraceCase{"[123456789012345,1234567890123456,12345678901234567,-0.12345678901234567e-123456789012345678]",
            "[ #123456789012345 #1234567890123456 #12345678901234567 #-0.12345678901234567e-123456789012345678 ] EOF"},
  TraceCase{R"([" a b ","",""])", "[ s: a b  s: s: ] EOF"},
  TraceCase{R"({"a":"x\"y","b\"c":"\\","\u00e9":"\u00E9\/\b\f\n\r\t"})",
            "{ n:a s:x\"y n:b\"c s:\\ n:\xC3\xA9 s:\xC3\xA9/\b\f\n\r\t } EOF"},
  TraceCase{R"(["{}[],:"])", "[ s:{}[],: ] EOF"},
  // Texts ending before, at and after one block of sixteen bytes; a backslash or a byte outside
  // ASCII just past a closing quote belongs to what follows.
  TraceCase{R"(["0123456789abcde","0123456789abcdef","0123456789abcdefg","a","\\","\u00e9",)"
            "\"\xC3\xA9\",\"x\\\"\xC3\xA9\"]",
            "[ s:0123456789abcde s:0123456789abcdef s:0123456789abcdefg s:a s:\\ s:\xC3\xA9 s:\xC3\xA9 s:x\"\xC3\xA9 ] EOF"},
  TraceCase{"[\"a\",\"\xC3\xA9\"]", "[ s:a s:\xC3\xA9 ] EOF"},
  TraceCase{"{\"a\":\"\",\"\xC3\xA9\":\"\\\\\"}", "{ n:a s: n:\xC3\xA9 s:\\ } EOF"},
  // Keywords in any case, one ending the input.
  TraceCase{"[tRuE,NULL,fAlSe]", "[ true null false ] EOF"},
  TraceCase{"[null", "[ null !EUnterminatedArray"}));

// Small differences decide the class. A number needs a character after it to be complete, so "[1"
// fails with EEndOfInputReached before #1 is delivered, whereas in "[1 2]" the blank ends the
// number and the missing comma then gives EUnterminatedArray. A keyword cut off by the end of the
// input, "[tru", is EEndOfInputReached, but one cut off by another character, "[nul]", is
// EExpectedValue. An unclosed string is still delivered: "[\"abc" gives s:abc, and the array is
// reported afterwards.
INSTANTIATE_TEST_SUITE_P(Errors, ReaderTokens, testing::Values(
  TraceCase{"", "!EObjectOrArrayExpected"},
  TraceCase{"  ", "!EObjectOrArrayExpected"},
  TraceCase{R"("abc")", "!EObjectOrArrayExpected"},
  TraceCase{"12", "!EObjectOrArrayExpected"},
  TraceCase{"true", "!EObjectOrArrayExpected"},
  TraceCase{"]", "!EExpectedValue"},
  TraceCase{"[1,]", "[ #1 !EExpectedValue"},
  TraceCase{"[,1]", "[ !EExpectedValue"},
  TraceCase{"[", "[ !EExpectedValue"},
  TraceCase{"[1,", "[ #1 !EExpectedValue"},
  TraceCase{"[1 2]", "[ #1 !EUnterminatedArray"},
  TraceCase{"[1}", "[ #1 !EUnterminatedArray"},
  TraceCase{"[1", "[ !EEndOfInputReached"},
  TraceCase{R"({"a":1,})", "{ n:a #1 !ENameExpected"},
  TraceCase{"{1:2}", "{ !ENameExpected"},
  TraceCase{"{", "{ !ENameExpected"},
  TraceCase{R"({"a":1 "b":2})", "{ n:a #1 !EUnterminatedObject"},
  TraceCase{R"({"a":1 )", "{ n:a #1 !EUnterminatedObject"},
  TraceCase{R"({"a":1)", "{ n:a !EEndOfInputReached"},
  TraceCase{R"({"a" 1})", "{ n:a !EColonExpected"},
  TraceCase{R"({"a":})", "{ n:a !EExpectedValue"},
  TraceCase{"[] []", "[ ] !EMultipleRootNotAllowed"},
  TraceCase{"{}x", "{ } !EMultipleRootNotAllowed"},
  TraceCase{"[01]", "[ !EExpectedValue"},
  TraceCase{"[-01]", "[ !EExpectedValue"},
  TraceCase{"[-]", "[ !EExpectedValue"},
  TraceCase{"[--1]", "[ !EExpectedValue"},
  TraceCase{"[1.]", "[ !EExpectedValue"},
  TraceCase{"[.5]", "[ !EExpectedValue"},
  TraceCase{"[1.5.5]", "[ !EExpectedValue"},
  TraceCase{"[1e]", "[ !EExpectedValue"},
  TraceCase{"[1e+]", "[ !EExpectedValue"},
  TraceCase{"[1e5e5]", "[ !EExpectedValue"},
  TraceCase{"[+1]", "[ !EExpectedValue"},
  TraceCase{"[1\"]", "[ !EExpectedValue"},
  TraceCase{"[12\xC3\xA9]", "[ !EExpectedValue"},
  TraceCase{"[12345678901234567890\xC3\xA9]", "[ !EExpectedValue"},
  TraceCase{"[00000000000000000000]", "[ !EExpectedValue"},
  TraceCase{"[12345678901234567890", "[ !EEndOfInputReached"},
  TraceCase{"[truex]", "[ !EExpectedValue"},
  TraceCase{"[nul]", "[ !EExpectedValue"},
  TraceCase{"[tru", "[ !EEndOfInputReached"},
  TraceCase{"[fals", "[ !EEndOfInputReached"},
  TraceCase{"[nulL0]", "[ !EExpectedValue"},
  TraceCase{"[tru e]", "[ !EExpectedValue"},
  TraceCase{"[\"abc", "[ s:abc !EUnterminatedArray"},
  TraceCase{"[x]", "[ !EExpectedValue"}));

// The message of the exception a call raises ("" when none).
std::string ErrorOf(const std::function<void()>& ACall) {
  try {
    ACall();
  } catch (Exception& e) {
    // Class and message are joined as "Class: message", so that one string comparison checks both.
    return ClassOf(e) + ": " + UTF8Encode(e.Message);
  }
  return "";
}

// Every exception class, raised by the reader on a real input, with its class and message.
TEST(NeoJSONReader, EachErrorClassFromARealInput) {
  // Reads to the end like Trace, but keeps nothing and lets the exception out to ErrorOf, which
  // needs its message.
  auto walk = [](R& r) {
    for (;;) {
      switch (r.Peek()) {
        case jstoBeginObject: r.ReadBeginObject(); break;
        case jstoEndObject: r.ReadEndObject(); break;
        case jstoBeginArray: r.ReadBeginArray(); break;
        case jstoEndArray: r.ReadEndArray(); break;
        case jstoName: r.ReadName(); break;
        case jstoBoolean: r.ReadBoolean(); break;
        case jstoNull: r.ReadNull(); break;
        // ReadString accepts numbers as well as texts, so no numeric conversion can fail here and
        // hide the syntax error a case is after.
        case jstoText:
        case jstoNumber: r.ReadString(); break;
        case jstoEOF: return;
      }
    }
  };
  struct TCase {
    std::string Json;
    std::function<void(R&)> Read;
    const char* Expected;
  };
  // The number in a state message is the ordinal of the state the call needed, not of the one it
  // found. 4294967296 is 2^32: a valid number, but too large for ReadInteger, which reports it as
  // a wrong state (11) and not as an overflow.
  const TCase cases[] = {
      {"[\"x\"]", [](R& r) { r.ReadBeginArray(); r.ReadBoolean(); },
       "EInvalidStateException: Invalid Json parser state. Expected state: 5"},
      {"[4294967296]", [](R& r) { r.ReadBeginArray(); r.ReadInteger(); },
       "EInvalidStateException: Invalid Json parser state. Expected state: 11"},
      {"[true]", [](R& r) { r.ReadBeginArray(); r.ReadDouble(); },
       "EInvalidStateException: Invalid Json parser state. Expected state: 12"},
      {"{}", [](R& r) { r.ReadBeginArray(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 3"},
      {"[1 2]", walk, "EUnterminatedArray: Unterminated array"},
      {"{\"a\":1 \"b\":2}", walk, "EUnterminatedObject: Unterminated object"},
      {"{1:2}", walk, "ENameExpected: Name expected"},
      {"{\"a\" 1}", walk, "EColonExpected: Colon expected"},
      {"{} []", walk, "EMultipleRootNotAllowed: Multiple root values not allowed"},
      {"[x]", walk, "EExpectedValue: Value expected but invalid character found"},
      {"\"text\"", walk, "EObjectOrArrayExpected: Object or array expected as top-level value"},
      {std::string(256, '['), walk, "ETooManyDepthLevels: Maximum level of nested structured reached."},
      {"[fals", walk, "EEndOfInputReached: End of JSON input reached."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Json);
    auto r = ReaderOf(c.Json);
    EXPECT_EQ(ErrorOf([&] { c.Read(*r); }), c.Expected);
  }
  // The messages carry states as bare numbers, so inserting or reordering a state would change
  // their text. These two ordinals pin the numbering.
  EXPECT_EQ(R::jstEOF, 13);
  EXPECT_EQ(R::jstDoubleQuotedName, 10);
}

TEST(NeoJSONReader, NestingToTheStackLimit) {
  // The document scope takes one of the 256 entries: 255 arrays or objects can be open at once.
  EXPECT_EQ(Trace(std::string(255, '[') + std::string(255, ']')).substr(0, 4), "[ [ ");
  // With its separator each bracket takes two characters of the trace. 255 opening and 255 closing
  // brackets fill 510 * 2 = 1020 = 255 * 4 characters, so "EOF" must start exactly there.
  EXPECT_EQ(Trace(std::string(255, '[') + std::string(255, ']')).substr(255 * 4), "EOF");
  EXPECT_EQ(ErrorOf([] {
              auto r = ReaderOf(std::string(256, '['));
              // The first 255 calls succeed, as the trace above shows; the last one finds the
              // stack full and raises.
              for (int i = 0; i < 256; ++i) r->ReadBeginArray();
            }),
            "ETooManyDepthLevels: Maximum level of nested structured reached.");
  std::string objects;
  // Objects are nested through their values, {"a":{"a": ... 1}}, to show that a name with its
  // value takes no stack entry beyond that of its object.
  for (int i = 0; i < 255; ++i) objects += "{\"a\":";
  objects += "1" + std::string(255, '}');
  auto r = ReaderOf(objects);
  // One call consumes the root with everything in it, so the reader stands at the end of the
  // document afterwards.
  r->SkipValue();
  EXPECT_TRUE(r->Eof());
  auto deep = ReaderOf(std::string(256, '[') + std::string(256, ']'));
  // Skipping is bound by the same depth limit as reading token by token.
  EXPECT_EQ(ErrorOf([&] { deep->SkipValue(); }),
            "ETooManyDepthLevels: Maximum level of nested structured reached.");
}

// One number as the different read calls see it. Text is put between brackets to form the
// document.
struct NumberCase {
  const char* Text;
  const char* AsString;   // ReadString: the normalised value for an Int64, else the text
  const char* AsInt64;    // ReadInt64, or "!" for EInvalidStateException with state 11
  const char* AsInteger;  // ReadInteger, the same way
  double AsDouble;
};
void PrintTo(const NumberCase& ACase, std::ostream* AOut) { *AOut << ACase.Text; }

class ReaderNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ReaderNumbers, TypedReads) {
  const NumberCase& c = GetParam();
  const std::string doc = std::string("[") + c.Text + "]";
  // Takes the read method as a member pointer and applies it to a new reader, because a read
  // consumes the number and the next method needs it again.
  auto read = [&](auto member) {
    auto r = ReaderOf(doc);
    r->ReadBeginArray();
    try {
      return std::to_string(((*r).*member)());
    } catch (R::EInvalidStateException& e) {
      EXPECT_EQ(e.Message, u"Invalid Json parser state. Expected state: 11");
      return std::string("!");
    }
  };
  auto r = ReaderOf(doc);
  r->ReadBeginArray();
  EXPECT_EQ(r->Peek(), jstoNumber);
  EXPECT_EQ(UTF8Encode(r->ReadString()), c.AsString);
  EXPECT_EQ(read(&R::ReadInt64), c.AsInt64);
  EXPECT_EQ(read(&R::ReadInteger), c.AsInteger);
  auto d = ReaderOf(doc);
  d->ReadBeginArray();
  // Exact comparison is intended, since the expected values are the nearest doubles. It does treat
  // -0.0 and 0.0 as equal, so the row "-0" says nothing about the sign.
  EXPECT_EQ(d->ReadDouble(), c.AsDouble);
  // Closing the array shows that ReadDouble consumed the whole number and nothing after it.
  d->ReadEndArray();
  EXPECT_TRUE(d->Eof());
}

// 9223372036854775807 is 2^63 - 1, the largest Int64; as a double it rounds up to 2^63. One more
// no longer fits, so the integer reads refuse it while ReadString still returns its text. Integer
// reads go by value and not by spelling: 2.0 gives 2 and 1e5 gives 100000, but 1.5 is refused
// instead of rounded. 1e10 fits Int64 but not Integer.
INSTANTIATE_TEST_SUITE_P(Boundaries, ReaderNumbers, testing::Values(
  NumberCase{"9223372036854775807", "9223372036854775807", "9223372036854775807", "!", 0x1p63},
  NumberCase{"9223372036854775808", "9223372036854775808", "!", "!", 0x1p63},
  NumberCase{"-9223372036854775808", "-9223372036854775808", "-9223372036854775808", "!", -0x1p63},
  NumberCase{"-9223372036854775809", "-9223372036854775809", "!", "!", -0x1p63},
  NumberCase{"99999999999999999999", "99999999999999999999", "!", "!", 1e20},
  NumberCase{"2147483647", "2147483647", "2147483647", "2147483647", 2147483647.0},
  NumberCase{"2147483648", "2147483648", "2147483648", "!", 2147483648.0},
  NumberCase{"-2147483648", "-2147483648", "-2147483648", "-2147483648", -2147483648.0},
  NumberCase{"4294967296", "4294967296", "4294967296", "!", 4294967296.0},
  NumberCase{"-0", "0", "0", "0", 0.0},
  NumberCase{"0", "0", "0", "0", 0.0},
  NumberCase{"2.0", "2.0", "2", "2", 2.0},
  NumberCase{"1.5", "1.5", "!", "!", 1.5},
  NumberCase{"2.5", "2.5", "!", "!", 2.5},
  NumberCase{"1e5", "1e5", "100000", "100000", 1e5},
  NumberCase{"1E+5", "1E+5", "100000", "100000", 1e5},
  NumberCase{"-1e3", "-1e3", "-1000", "-1000", -1e3},
  NumberCase{"1e10", "1e10", "10000000000", "!", 1e10},
  NumberCase{"1e300", "1e300", "!", "!", 1e300},
  NumberCase{"1e-5", "1e-5", "!", "!", 1e-5}));

// Random decimal texts of 1 to 20 digits, with and without fraction, sign and exponent, read as
// the correctly rounded double (the value std::from_chars finds), bit for bit.
TEST(NeoJSONReader, DecimalsReadAsTheirCorrectlyRoundedValue) {
  // The fixed seed makes every run test the same texts, so a failure can be repeated.
  std::mt19937_64 rng(42);
  // Chosen for difficult rounding: 9007199254740993 is 2^53 + 1, halfway between two doubles, and
  // must go to the even one, 9007199254740992. 1e22 is the largest power of ten a double holds
  // exactly, so 1e23 already needs rounding. 17976931348623157e292 gives the largest finite
  // double.
  std::vector<std::string> texts{"0.1", "-0.0", "9007199254740993", "9007199254740992.5e-3", "123456.78",
                                 "0.30000000000000004", "1e22", "1e23", "4.35e-22", "17976931348623157e292",
                                 // 19 digits whose value rounded to 64 bits is a midpoint between two
                                 // doubles: rounding that once more would give the wrong neighbour.
                                 "79519377037.21311188", "8403.482801745473807", "8684455.894196375273",
                                 "9163454.554631802253", "960.1271400903994504", "53922392964.73417282"};
  for (int i = 0; i < 3000; ++i) {
    std::string t = rng() % 3 == 0 ? "-" : "";
    // Up to 12 digits before the point and up to 8 after it make the 20 at most. A fraction of 0
    // leaves out the point too, since the reader refuses "1.".
    const int whole = 1 + static_cast<int>(rng() % 12), fraction = static_cast<int>(rng() % 9);
    // The first digit is 1 to 9 because the reader refuses a leading zero before another digit, as
    // in "[01]".
    t += static_cast<char>('1' + rng() % 9);
    for (int k = 1; k < whole; ++k) t += static_cast<char>('0' + rng() % 10);
    if (fraction) {
      t += '.';
      for (int k = 0; k < fraction; ++k) t += static_cast<char>('0' + rng() % 10);
    }
    // The cast comes before the subtraction: the remainder is unsigned, and 5 - 30 would wrap to a
    // huge value instead of giving -25. Exponents run from -30 to 29.
    if (rng() % 2) t += "e" + std::to_string(static_cast<int>(rng() % 60) - 30);
    texts.push_back(t);
  }
  std::string doc = "[";
  // A length of 1 means that doc holds just the bracket, so the first number gets no comma before
  // it.
  for (const std::string& t : texts) doc += (doc.size() > 1 ? "," : "") + t;
  auto r = ReaderOf(doc + "]");
  r->ReadBeginArray();
  for (const std::string& t : texts) {
    double expected = 0;
    // from_chars ignores the locale and needs no terminating zero, which makes it an independent
    // reference for the reader.
    std::from_chars(t.data(), t.data() + t.size(), expected);
    const double got = r->ReadDouble();
    // Comparing the bytes tells -0.0 from 0.0, which == would not; the text "-0.0" depends on it.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << t << " read as " << got;
  }
  r->ReadEndArray();
  EXPECT_TRUE(r->Eof());
}

TEST(NeoJSONReader, NumberLength) {
  // At most 254 characters make a number.
  const std::string longest = "1" + std::string(253, '0');
  auto r = ReaderOf("[" + longest + "]");
  r->ReadBeginArray();
  // A "1" and 253 zeros are exactly 254 characters. The value is far beyond Int64, so ReadString
  // returns the text unchanged.
  EXPECT_EQ(UTF8Encode(r->ReadString()), longest);
  r->ReadEndArray();
  EXPECT_EQ(Trace("[" + longest + "0]"), "[ !EExpectedValue");
  // "0." and 252 digits are again 254 characters, so the point counts towards the limit. The
  // expected size is that of the trace without these digits, plus 252.
  EXPECT_EQ(Trace("[0." + std::string(252, '5') + "]").size(), std::string("[ #0. ] EOF").size() + 252);
  EXPECT_EQ(Trace("[0." + std::string(253, '5') + "]"), "[ !EExpectedValue");
}

// Every document is an array that is opened first, so the call under test meets its element. The
// number in each message belongs to the method called, whatever the element is: ReadInt64 reports
// 11 on null just as ReadInteger does on an array.
TEST(NeoJSONReader, WrongStateRaisesWithTheExpectedOrdinal) {
  struct Case {
    const char* Json;
    std::function<void(TNeoJSONReader&)> Call;
    const char* Error;
  } cases[] = {
    {R"(["x"])", [](R& r) { r.ReadBoolean(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 5"},
    {"[1]", [](R& r) { r.ReadNull(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 7"},
    {"[true]", [](R& r) { r.ReadString(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 8"},
    {"[null]", [](R& r) { r.ReadInt64(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 11"},
    {"[[]]", [](R& r) { r.ReadInteger(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 11"},
    {"[false]", [](R& r) { r.ReadDouble(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 12"},
    {"[{}]", [](R& r) { r.ReadBeginArray(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 3"},
    {"[[]]", [](R& r) { r.ReadBeginObject(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 1"},
    {"[1]", [](R& r) { r.ReadEndArray(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 4"},
    {"[1]", [](R& r) { r.ReadEndObject(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 2"},
    {R"(["a"])", [](R& r) { r.ReadName(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 10"},
    {R"(["a"])", [](R& r) { r.PeekName(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 10"},
    {R"(["abc"])", [](R& r) { r.ReadInt64(); }, "EConvertError: "},
    {R"(["1.5"])", [](R& r) { r.ReadInt64(); }, "EInvalidStateException: Invalid Json parser state. Expected state: 11"},
  };
  for (const auto& c : cases) {
    auto r = ReaderOf(c.Json);
    r->ReadBeginArray();
    const std::string error = ErrorOf([&] { c.Call(*r); });
    // Compares the start of the message only, because the EConvertError row leaves its text open.
    // That row and the next show the two ways a quoted text fails ReadInt64: "abc" is no number at
    // all, while "1.5" is one but not a whole one.
    EXPECT_EQ(error.substr(0, std::string(c.Error).size()), c.Error) << c.Json;
  }
}

// The numeric reads also take quoted texts, under the same rule of whole values: "3.0" is read as
// 3. A leading blank inside the quotes is accepted.
TEST(NeoJSONReader, QuotedNumbersAndStringsOfNumbers) {
  auto r = ReaderOf(R"(["42", "-7", "2.5", " 12", "3.0"])");
  r->ReadBeginArray();
  EXPECT_EQ(r->ReadInt64(), 42);
  EXPECT_EQ(r->ReadInteger(), -7);
  EXPECT_EQ(r->ReadDouble(), 2.5);
  EXPECT_EQ(r->ReadInteger(), 12);
  EXPECT_EQ(r->ReadInt64(), 3);
  r->ReadEndArray();
  EXPECT_TRUE(r->Eof());
}

TEST(NeoJSONReader, FractionsFollowTheProcessDecimalSeparator) {
  // FormatSettings applies to the whole process, so it is put back as soon as the German case is
  // done; other tests read fractions with a point.
  const TFormatSettings saved = FormatSettings;
  FormatSettings = TFormatSettings::German();
  auto r = ReaderOf("[1.5, 2]");
  r->ReadBeginArray();
  // The German decimal separator is a comma, so the text 1.5 cannot be converted, although it is
  // valid JSON.
  EXPECT_THROW(r->ReadDouble(), EConvertError);
  FormatSettings = saved;
  // A new reader is used because the read that failed above did not get past the number.
  auto p = ReaderOf("[1.5, 2]");
  p->ReadBeginArray();
  EXPECT_EQ(p->ReadDouble(), 1.5);
  EXPECT_EQ(p->ReadDouble(), 2.0);
}

TEST(NeoJSONReader, SkipValueOverNestedValues) {
  // The text "}]\"{" holds brackets and an escaped quote. Skipping must pass over it as a string;
  // counting its brackets would end the skip too early.
  auto r = ReaderOf(R"({"a":{"x":[1,{"y":"}]\"{"},[[]],null,-2.5e3]},"b":2,"c":"s","d":[],"e":true})");
  r->ReadBeginObject();
  EXPECT_EQ(r->ReadName(), u"a");
  r->SkipValue();
  // PeekName leaves the name pending, so Peek still reports a name and ReadName returns "b" once
  // more.
  EXPECT_EQ(r->PeekName(), u"b");
  EXPECT_EQ(r->Peek(), jstoName);
  EXPECT_EQ(r->ReadName(), u"b");
  EXPECT_EQ(r->ReadInteger(), 2);
  EXPECT_EQ(r->ReadName(), u"c");
  r->SkipValue();   // a string
  r->SkipValue();   // a pending name counts as one value: "d"
  r->SkipValue();   // its array
  EXPECT_EQ(r->ReadName(), u"e");
  r->SkipValue();
  // The closing brace comes next, so the object has no further member even though the document has
  // not ended.
  EXPECT_FALSE(r->HasNext());
  r->ReadEndObject();
  EXPECT_TRUE(r->HasNext());   // also true at the end
  EXPECT_TRUE(r->Eof());
}

TEST(NeoJSONReader, PeekAndIsNull) {
  auto r = ReaderOf(R"([null, "n"])");
  EXPECT_EQ(r->Peek(), jstoBeginArray);
  // On a token of another kind IsNull answers false instead of raising, and it consumes nothing:
  // the array can still be opened below.
  EXPECT_FALSE(r->IsNull());
  r->ReadBeginArray();
  EXPECT_TRUE(r->IsNull());
  // Neither IsNull nor HasNext consumes the null, so ReadNull must still follow.
  EXPECT_TRUE(r->HasNext());
  r->ReadNull();
  EXPECT_EQ(r->Peek(), jstoText);
  EXPECT_EQ(r->ReadString(), u"n");
  EXPECT_FALSE(r->HasNext());
  // HasNext asks about the open array and Eof about the document: after the last element both are
  // false until the array is closed.
  EXPECT_FALSE(r->Eof());
  r->ReadEndArray();
  EXPECT_TRUE(r->Eof());
}

TEST(NeoJSONReader, BadEscapesRaise) {
  // A backslash that ends the input, an escape JSON does not know, a short \u escape: the
  // unescaping routine refuses them.
  for (const char* json : {"[\"abc\\", R"(["a\x"])", R"(["a\u12G4"])", R"({"a\q":1})"}) {
    const std::string trace = Trace(json);
    // Compares from the "!" on, because the tokens before it differ: one case fails in a name
    // inside an object, the others in an array.
    EXPECT_EQ(trace.substr(trace.find('!')), "!Exception") << json;
  }
  auto r = ReaderOf("[\"abc\\");
  r->ReadBeginArray();
  EXPECT_EQ(ErrorOf([&] { r->ReadString(); }), "Exception: Unexpected end of string");
}

// The fallback works byte by byte and not for the whole document: in C3 A9 E9 C3 A9 the pairs stay
// UTF-8 and just the lone E9 is read as Windows-1252. Sequences UTF-8 forbids are treated alike,
// so the overlong C0 AF becomes two characters. The byte 81, which has no Windows-1252 character,
// becomes U+0081.
TEST(NeoJSONReader, DecodesUtf8AndFallsBackToWindows1252) {
  struct Case {
    std::string Bytes;
    std::u16string Text;
  } cases[] = {
    {"caf\xC3\xA9", u"caf\u00E9"},                        // UTF-8
    {"caf\xE9", u"caf\u00E9"},                            // a lone Windows-1252 byte
    {"\x80 \x9F \x81", u"\u20AC \u0178 \u0081"},          // the 0x80 .. 0x9F row
    {"\xE2\x82\xAC", u"\u20AC"},                          // three bytes
    {"\xF0\x9F\x98\x80", u"\U0001F600"},                  // four bytes: a surrogate pair
    {"\xC0\xAF", u"\u00C0\u00AF"},                        // overlong form
    {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},              // an encoded surrogate
    {"\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},    // beyond U+10FFFF
    {"\xE2\x82", u"\u00E2\u201A"},                        // cut short
    {"\xC3\xA9\xE9\xC3\xA9", u"\u00E9\u00E9\u00E9"},      // mixed
    {"abcdefghijklmnop\xC3\xA9qrstuvwx", u"abcdefghijklmnop\u00E9qrstuvwx"},
    {"abcdefg\xE9", u"abcdefg\u00E9"},                    // the last byte of the first eight
    {"ab\xE9" "cdefghijkl", u"ab\u00E9cdefghijkl"},        // inside the first eight
  };
  // Short documents are scanned a byte at a time, long ones sixteen bytes at a time.
  for (const std::string& padding : {std::string(), std::string(40, ' ')}) {
    for (const auto& c : cases) {
      // The same bytes serve as name and as text, so that both are checked. The padding stands
      // before the closing brace, where it lengthens the document without changing its tokens.
      auto r = ReaderOf("{\"" + c.Bytes + "\":[\"" + c.Bytes + "\"]" + padding + "}");
      r->ReadBeginObject();
      EXPECT_EQ(r->ReadName(), c.Text);
      r->ReadBeginArray();
      EXPECT_EQ(r->ReadString(), c.Text);
    }
  }
  // A UTF-8 byte order mark is skipped; taken as text it would fail with EObjectOrArrayExpected
  // before the array.
  auto bom = ReaderOf("\xEF\xBB\xBF[\"x\"]");
  bom->ReadBeginArray();
  EXPECT_EQ(bom->ReadString(), u"x");
}

TEST(NeoJSONStreamReader, CharacterSource) {
  TMemoryStream source;
  source.WriteBuffer("xyab", 4);
  source.SetPosition(2);   // copied from the current position
  TNeoJSONStreamReader s(&source);
  source.WriteBuffer("zz", 2);   // later changes are not seen
  EXPECT_EQ(s.PeekChar(), u'a');
  EXPECT_EQ(s.ReadChar(), u'a');
  // Steps back one character, so the 'a' just read is delivered again.
  s.Backup();
  EXPECT_EQ(s.NextChar(), u'a');
  EXPECT_EQ(s.NextChar(), u'b');
  EXPECT_TRUE(s.Eof());
  // At the end ReadChar and PeekChar return 0, whereas NextChar raises. A caller that uses the
  // first two must check for 0 or Eof itself.
  EXPECT_EQ(s.ReadChar(), 0);
  EXPECT_EQ(s.PeekChar(), 0);
  EXPECT_THROW(s.NextChar(), TNeoJSONStreamReader::EEndOfInputReached);
  // The reads at the end did not move the position: two steps back from offset 2 reach 'a' at
  // offset 0, and moving on by 1 makes 'b' the next character.
  s.Backup();
  s.Backup();
  s.MoveNext(1);
  EXPECT_EQ(s.ReadChar(), u'b');
  // Moving further than the input reaches raises nothing and leaves the source at its end.
  s.MoveNext(10);
  EXPECT_TRUE(s.Eof());
}

}  // namespace
