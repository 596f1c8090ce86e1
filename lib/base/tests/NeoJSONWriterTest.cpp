/*
 * Builds JSON through chained writer calls and compares the bytes that land in a stream with exact
 * expected text. Written carries the shared path: it runs a lambda against a fresh writer, flushes
 * it and returns the stream's content, so a test needs just the calls and the result. The misuse
 * table runs valid calls with and without one refused call and expects equal bytes. Later tests
 * work on the streams themselves, to pin down when text arrives and at what position. The last
 * test turns a TValue tree into text with WriteValue, reads it back with ReadValue and compares
 * the trees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lib/base/NeoJSONReader.h"
#include "lib/base/NeoJSONWriter.h"

namespace {

using W = TNeoJSONWriter;

// Copies by size, not up to a terminator, so zero bytes in the stream survive, and the stream's
// position plays no part.
std::string Contents(TMemoryStream& AStream) {
  return std::string(static_cast<const char*>(AStream.Memory()), static_cast<std::size_t>(AStream.GetSize()));
}

// The bytes a writer hands to its target when it is flushed.
std::string Written(const std::function<void(W&)>& ABuild, Integer AIndent = 0) {
  // Declared before the writer so that it is destroyed after it; the writer keeps using this
  // stream until it goes.
  TMemoryStream target;
  W w(&target);
  w.SetIndentLength(AIndent);
  ABuild(w);
  // Flush without Close lets a lambda stop inside an open array or object and still have its
  // partial text compared.
  w.Flush();
  return Contents(target);
}

TEST(NeoJSONWriter, CompactAndIndentedOutputByteForByte) {
  auto example = [](W& w) {
    w.WriteBeginObject().WriteName(u"a").WriteInteger(1).WriteName(u"b").WriteBeginArray();
    w.WriteBoolean(true).WriteNull().WriteEndArray().WriteEndObject();
    w.Close();
  };
  EXPECT_EQ(Written(example), R"({"a":1,"b":[true,null]})");
  EXPECT_EQ(Written(example, 2),
            "{\r\n  \"a\": 1,\r\n  \"b\": [\r\n    true,\r\n    null\r\n  ]\r\n}");
  // A negative indent counts as 0 and gives compact output.
  EXPECT_EQ(Written(example, 0), Written(example, -3));

  auto empties = [](W& w) {
    w.WriteBeginArray().WriteBeginArray().WriteEndArray().WriteBeginObject().WriteEndObject();
    w.WriteBeginObject().WriteName(u"x").WriteBeginObject().WriteEndObject().WriteEndObject();
    w.WriteEndArray();
  };
  EXPECT_EQ(Written(empties), R"([[],{},{"x":{}}])");
  // Empty arrays and objects stay on one line even when indented; a line break appears only around
  // content.
  EXPECT_EQ(Written(empties, 1), "[\r\n [],\r\n {},\r\n {\r\n  \"x\": {}\r\n }\r\n]");
}

TEST(NeoJSONWriter, IndentLengthProperty) {
  TMemoryStream target;
  W w(&target);
  EXPECT_EQ(w.GetIndentLength(), 0);
  w.SetIndentLength(4);
  EXPECT_EQ(w.GetIndentLength(), 4);
  w.SetIndentLength(-1);
  EXPECT_EQ(w.GetIndentLength(), 0);
}

TEST(NeoJSONWriter, ValuesAndEscapes) {
  EXPECT_EQ(Written([](W& w) {
              w.WriteBeginArray();
              w.WriteString(u"caf\u00E9").WriteString(u"a\"b\\c/d").WriteString(u"\b\f\n\r\t\x01");
              w.WriteString(u"\U0001F600").WriteString(u"").WriteRawString(u"r\u00E9\"\u4E2D");
              w.WriteInteger(std::numeric_limits<Int64>::min()).WriteInteger(std::numeric_limits<Int64>::max());
              w.WriteDouble(1.5).WriteDouble(-0.25).WriteDouble(1e20).WriteBoolean(false).WriteNull();
              w.WriteEndArray();
            }),
            "[\"caf\\u00E9\",\"a\\u0022b\\u005Cc/d\",\"\\u0008\\u000C\\u000A\\u000D\\u0009\x01\","
            "\"\\uD83D\\uDE00\",\"\",\"r\xE9\"?\","
            "-9223372036854775808,9223372036854775807,"
            "1.5,-0.25,1E20,false,null]");
  EXPECT_EQ(Written([](W& w) { w.WriteBeginObject().WriteName(u"\u00E9\"").WriteInteger(0).WriteEndObject(); }),
            R"({"\u00E9\u0022":0})");
}

TEST(NeoJSONWriter, DoublesAlwaysUseAPointAndRefuseNaNAndInfinities) {
  const TFormatSettings saved = FormatSettings;
  // With a decimal comma 1.5 would become 1,5, which JSON reads as two array elements.
  FormatSettings = TFormatSettings::German();
  const std::string text = Written([](W& w) { w.WriteBeginArray().WriteDouble(1.5).WriteDouble(-1234.5).WriteEndArray(); });
  // FormatSettings is shared by the whole process, so it goes back before later tests format
  // numbers.
  FormatSettings = saved;
  EXPECT_EQ(text, "[1.5,-1234.5]");

  for (Double bad : {std::numeric_limits<Double>::quiet_NaN(), std::numeric_limits<Double>::infinity(),
                     -std::numeric_limits<Double>::infinity()}) {
    EXPECT_EQ(Written([bad](W& w) {
                w.WriteBeginObject().WriteName(u"a");
                try {
                  // The number must be refused before the writer gives up the pending name or
                  // emits text; otherwise the WriteNull below would fail or leave stray output.
                  w.WriteDouble(bad);
                  ADD_FAILURE() << "no exception";
                } catch (W::EInvalidNumber& e) {
                  EXPECT_FALSE(e.Message.empty());
                }
                w.WriteNull().WriteEndObject();   // the name still waits for its value
              }),
              R"({"a":null})");
  }
}

// The pointer form of dynamic_cast yields null on a mismatch, so this tests the type without
// throwing.
template <class E> bool IsWriterError(const Exception& AError) { return dynamic_cast<const E*>(&AError); }
// The first match wins, so a class derived from another one in this list has to be tested before
// its base.
std::string WriterErrorClass(const Exception& AError) {
  if (IsWriterError<W::ECannotWriteName>(AError)) return "ECannotWriteName";
  if (IsWriterError<W::EMultipleRootNotAllowed>(AError)) return "EMultipleRootNotAllowed";
  if (IsWriterError<W::EObjectOrArrayExpected>(AError)) return "EObjectOrArrayExpected";
  if (IsWriterError<W::EInvalidNesting>(AError)) return "EInvalidNesting";
  if (IsWriterError<W::EMissingValue>(AError)) return "EMissingValue";
  if (IsWriterError<W::ETooManyDepthLevels>(AError)) return "ETooManyDepthLevels";
  if (IsWriterError<W::EEmptyJson>(AError)) return "EEmptyJson";
  if (IsWriterError<W::EEmptyName>(AError)) return "EEmptyName";
  return "Exception";
}

// The fixed message of each class the writer raises.
std::string MessageOf(const std::string& AClass) {
  static const std::pair<const char*, const char*> Messages[] = {
      {"ECannotWriteName", "Cannot write name in current Json scope"},
      {"EMultipleRootNotAllowed", "Multiple root values not allowed"},
      {"EObjectOrArrayExpected", "Object or array expected as top-level value"},
      {"EInvalidNesting", "Invalid nesting. Not all arrays/objects were properly closed."},
      {"EMissingValue", "Json value missing"},
      {"ETooManyDepthLevels", "Maximum level of nested structured reached."},
      {"EEmptyName", "Cannot write empty name"}};
  for (const auto& [cls, message] : Messages)
    if (AClass == cls) return message;
  // A class without an entry gets a text that no listed message equals.
  return "?";
}

// Each class is raised by a real misuse, with its message; the refused call writes nothing.
TEST(NeoJSONWriter, MisuseRaisesAndWritesNothing) {
  struct Case {
    const char* Name;
    // A name in an array or at the root is accepted here too: WriteName does not refuse it, and
    // ECannotWriteName comes with the value that follows. A second name in a row is refused at
    // once.
    std::function<void(W&)> Before;   // valid calls
    std::function<void(W&)> Misuse;   // the refused call
    const char* Error;
  } cases[] = {
    {"scalar as root", [](W&) {}, [](W& w) { w.WriteInteger(1); }, "EObjectOrArrayExpected"},
    {"string as root", [](W&) {}, [](W& w) { w.WriteString(u"x"); }, "EObjectOrArrayExpected"},
    {"second root", [](W& w) { w.WriteBeginArray().WriteEndArray(); }, [](W& w) { w.WriteBeginObject(); }, "EMultipleRootNotAllowed"},
    {"name twice", [](W& w) { w.WriteBeginObject().WriteName(u"a"); }, [](W& w) { w.WriteName(u"b"); }, "EMissingValue"},
    {"end after name", [](W& w) { w.WriteBeginObject().WriteName(u"a"); }, [](W& w) { w.WriteEndObject(); }, "EMissingValue"},
    {"name in array", [](W& w) { w.WriteBeginArray().WriteInteger(1).WriteName(u"a"); }, [](W& w) { w.WriteInteger(2); }, "ECannotWriteName"},
    {"name at root", [](W& w) { w.WriteName(u"a"); }, [](W& w) { w.WriteBeginObject(); }, "ECannotWriteName"},
    {"empty name", [](W& w) { w.WriteBeginObject(); }, [](W& w) { w.WriteName(u""); }, "EEmptyName"},
    {"value without name", [](W& w) { w.WriteBeginObject().WriteName(u"a").WriteInteger(1); }, [](W& w) { w.WriteInteger(2); }, "EInvalidNesting"},
    {"array end in object", [](W& w) { w.WriteBeginObject(); }, [](W& w) { w.WriteEndArray(); }, "EInvalidNesting"},
    {"object end in array", [](W& w) { w.WriteBeginArray(); }, [](W& w) { w.WriteEndObject(); }, "EInvalidNesting"},
    {"end at root", [](W&) {}, [](W& w) { w.WriteEndArray(); }, "EInvalidNesting"},
    {"close untouched", [](W&) {}, [](W& w) { w.Close(); }, "EInvalidNesting"},
    {"close open array", [](W& w) { w.WriteBeginArray(); }, [](W& w) { w.Close(); }, "EInvalidNesting"},
    {"too deep", [](W& w) { for (int i = 0; i < 255; ++i) w.WriteBeginArray(); }, [](W& w) { w.WriteBeginArray(); }, "ETooManyDepthLevels"},
    {"too deep, named", [](W& w) { for (int i = 0; i < 255; ++i) w.WriteBeginObject().WriteName(u"n"); }, [](W& w) { w.WriteBeginArray(); }, "ETooManyDepthLevels"},
  };
  for (const auto& c : cases) {
    // With indent 2 the comparison also catches a line break or indentation written ahead of the
    // refusal.
    for (Integer indent : {0, 2}) {
      const std::string before = Written(c.Before, indent);
      // Stays "none" if the misuse is accepted, which fails the comparison below.
      std::string error = "none";
      const std::string after = Written(
          [&](W& w) {
            // Outside the try, so an exception from the preparation fails the test instead of
            // passing for the expected one.
            c.Before(w);
            try {
              c.Misuse(w);
            } catch (Exception& e) {
              error = WriterErrorClass(e) + ": " + UTF8Encode(e.Message);
            }
          },
          indent);
      // The full text is compared, for example "EEmptyName: Cannot write empty name".
      EXPECT_EQ(error, c.Error + std::string(": ") + MessageOf(c.Error)) << c.Name;
      EXPECT_EQ(after, before) << c.Name;
    }
  }
}

TEST(NeoJSONWriter, NestingToTheStackLimitAndClose) {
  // 255 open arrays fit beside the document scope.
  const std::string deep = Written([](W& w) {
    for (int i = 0; i < 255; ++i) w.WriteBeginArray();
    for (int i = 0; i < 255; ++i) w.WriteEndArray();
    w.Close();
  });
  EXPECT_EQ(deep, std::string(255, '[') + std::string(255, ']'));
}

TEST(NeoJSONStreamWriter, TextReachesTheTargetOnlyOnFlush) {
  TMemoryStream target;
  // Moves the position to 5, so the flushed text follows these bytes.
  target.WriteBuffer("head:", 5);
  {
    W w(&target);
    // 1,572,864 characters, enough to show that a large text is also held back until Flush.
    w.WriteBeginArray().WriteString(std::u16string(3 * 1048576 / 2, u'x')).WriteEndArray();
    EXPECT_EQ(target.GetSize(), 5);
    w.Flush();
    w.Flush();   // the text went once
  }
  const std::string text = Contents(target);
  // 5 bytes of "head:", 2 for the opening bracket and quote, 2 for the closing ones, plus the x
  // characters. ASSERT leaves the test on a mismatch, before substr could be given a start outside
  // a short text.
  ASSERT_EQ(text.size(), 5 + 2 + 2 + 3 * 1048576 / 2);
  EXPECT_EQ(text.substr(0, 8), "head:[\"x");
  EXPECT_EQ(text.substr(text.size() - 3), "x\"]");

  TMemoryStream direct;
  {
    TNeoJSONStreamWriter s(&direct);
    s.Write(u"a\u00E9\u20AC\u4E2D");
    s.Flush();
  }
  // One byte per character: E9 for U+00E9, 80 for the euro sign as in Windows-1252, and a question
  // mark for U+4E2D.
  EXPECT_EQ(Contents(direct), "a\xE9\x80?");

  // A writer destroyed without Flush (as when its document failed) leaves the target alone.
  TMemoryStream untouched;
  {
    W w(&untouched);
    w.WriteBeginArray().WriteNull();
  }
  EXPECT_EQ(untouched.GetSize(), 0);
}

// A text of several blocks lands at the memory stream's position wherever that stands: at its end,
// over bytes it already holds (those past the text stay), or past its end (the gap reads as zero).
TEST(NeoJSONStreamWriter, TextOfManyBlocksLandsAtTheMemoryStreamsPosition) {
  // 2,621,440 bytes; brackets and quotes bring json to 2,621,444.
  const std::string body(5 * 1048576 / 2, 'y');
  const std::string json = "[\"" + body + "\"]";
  const struct {
    std::string Held;
    Int64 Position;
    // In the second case the stream holds 5 + json + 10 bytes. Writing from 2 replaces "ad:" and
    // as many hyphens as needed, leaving 5 + 10 - 2 = 13 hyphens behind the text.
    std::string Expected;
  } cases[] = {
      {"head:", 5, "head:" + json},
      {"head:" + std::string(json.size() + 10, '-'), 2, "he" + json + std::string(13, '-')},
      {"head:", 9, "head:" + std::string(4, '\0') + json},
      {"", 0, json},
  };
  for (const auto& c : cases) {
    TMemoryStream target;
    if (!c.Held.empty()) target.WriteBuffer(c.Held.data(), static_cast<Int64>(c.Held.size()));
    // Comes after WriteBuffer, which moves the position itself.
    target.SetPosition(c.Position);
    {
      W w(&target);
      w.WriteBeginArray().WriteString(std::u16string(body.begin(), body.end())).WriteEndArray();
      w.Flush();
    }
    // EXPECT_EQ would print megabytes of text on a failure.
    EXPECT_TRUE(Contents(target) == c.Expected) << "held " << c.Held.size() << " bytes, position " << c.Position;
    // The position ends right behind the new text, which in the second case is 13 bytes before the
    // stream's end.
    EXPECT_EQ(target.GetPosition(), c.Position + static_cast<Int64>(json.size()));
  }
}

TEST(NeoJSONStreamWriter, AFullDeviceRaisesEWriteErrorFromFlush) {
  // On Linux this device opens normally but fails writes as if the disk were full, so the error
  // surfaces in Flush and not in the calls before it.
  TFileStream full(u"/dev/full", fmOpenWrite);
  W w(&full);
  w.WriteBeginArray().WriteString(u"x").WriteEndArray();
  EXPECT_THROW(w.Flush(), EWriteError);
}

// ---------------------------------------------------------------------------------------------
// Round trip: writer output read back through the reader gives the same values.

struct TValue {
  enum TKind { vkObject, vkArray, vkString, vkInteger, vkDouble, vkBoolean, vkNull };
  TValue(TKind AKind = vkNull) : Kind(AKind) {}
  TKind Kind;
  String Text;
  // Also carries a boolean, as 0 or 1.
  Int64 Integer = 0;
  Double Float = 0;
  // A vector rather than a map, so the order of members is part of the comparison.
  std::vector<std::pair<String, TValue>> Items;   // names empty in arrays

  // Compares fields the kind does not use as well, so whoever builds a value must leave those at
  // their defaults. Doubles must match exactly.
  bool operator==(const TValue&) const = default;
};

// Writes one complete value and recurses for items. Inside an object the caller must have written
// the name first.
void WriteValue(W& w, const TValue& v) {
  switch (v.Kind) {
    case TValue::vkObject:
      w.WriteBeginObject();
      for (const auto& [name, item] : v.Items) {
        w.WriteName(name);
        WriteValue(w, item);
      }
      w.WriteEndObject();
      break;
    case TValue::vkArray:
      w.WriteBeginArray();
      for (const auto& item : v.Items) WriteValue(w, item.second);
      w.WriteEndArray();
      break;
    case TValue::vkString: w.WriteString(v.Text); break;
    case TValue::vkInteger: w.WriteInteger(v.Integer); break;
    case TValue::vkDouble: w.WriteDouble(v.Float); break;
    case TValue::vkBoolean: w.WriteBoolean(v.Integer != 0); break;
    case TValue::vkNull: w.WriteNull(); break;
  }
}

// Reads a value as the writer's caller would: integers where the text is an integer.
TValue ReadValue(TNeoJSONReader& r) {
  TValue v;
  // Peek leaves the token in place, so each branch still has to consume it.
  switch (r.Peek()) {
    case jstoBeginObject:
      v.Kind = TValue::vkObject;
      r.ReadBeginObject();
      while (r.HasNext()) {
        // Read in its own statement because the evaluation order of function arguments is
        // unspecified; inside emplace_back the value could be read before its name.
        String name = r.ReadName();
        v.Items.emplace_back(std::move(name), ReadValue(r));
      }
      r.ReadEndObject();
      break;
    case jstoBeginArray:
      v.Kind = TValue::vkArray;
      r.ReadBeginArray();
      while (r.HasNext()) v.Items.emplace_back(String(), ReadValue(r));
      r.ReadEndArray();
      break;
    case jstoText: v.Kind = TValue::vkString; v.Text = r.ReadString(); break;
    case jstoNumber: {
      // Taking the number as text keeps large integers exact; a double could not hold
      // 9223372036854775807.
      const String text = r.ReadString();
      Int64 i;
      // A point or exponent makes it a double, so 1E20 never reaches the integer conversion.
      // Digits too large for Int64, such as 9223372036854775808, fail the conversion and become a
      // double too.
      if (text.find_first_of(u".eE") == String::npos && TryStrToInt64(text, i)) {
        v.Kind = TValue::vkInteger;
        v.Integer = i;
      } else {
        v.Kind = TValue::vkDouble;
        v.Float = StrToFloat(text);
      }
      break;
    }
    case jstoBoolean: v.Kind = TValue::vkBoolean; v.Integer = r.ReadBoolean(); break;
    case jstoNull: v.Kind = TValue::vkNull; r.ReadNull(); break;
    // ADD_FAILURE does not stop the test; the caller gets a null value.
    default: ADD_FAILURE() << "unexpected token"; break;
  }
  return v;
}

TValue Str(const String& s) {
  TValue v(TValue::vkString);
  v.Text = s;
  return v;
}
TValue Int(Int64 i) {
  TValue v(TValue::vkInteger);
  v.Integer = i;
  return v;
}
// Such a value survives the round trip only if its text has a point or exponent or exceeds Int64;
// the text 2 would come back as vkInteger and compare unequal.
TValue Dbl(Double d) {
  TValue v(TValue::vkDouble);
  v.Float = d;
  return v;
}
TValue Bool(bool b) {
  TValue v(TValue::vkBoolean);
  v.Integer = b;
  return v;
}

TEST(NeoJSONWriter, RoundTripThroughTheReader) {
  TValue inner(TValue::vkArray);
  // Edge values: the empty string, control characters, a surrogate without its partner, both Int64
  // limits, and 5e-324, the smallest positive double.
  for (const TValue& v : {Str(u""), Str(u" leading and trailing "), Str(u"x\"y\\z/"), Str(u"\b\f\n\r\t\x01\x1F"),
                          Str(u"caf\u00E9 \u20AC \u4E2D \U0001F600"), Str(String(1, Char(0xD800))),
                          Int(0), Int(-1), Int(std::numeric_limits<Int64>::max()),
                          Int(std::numeric_limits<Int64>::min()), Dbl(0.1), Dbl(-2.5e-7), Dbl(1e300),
                          Dbl(5e-324), Dbl(123456.789), Bool(true), Bool(false), TValue()})
    inner.Items.emplace_back(String(), v);
  TValue nested(TValue::vkArray);
  nested.Items.emplace_back(String(), TValue(TValue::vkArray));
  TValue doc(TValue::vkObject);
  doc.Items.emplace_back(u"values", inner);
  // Names need the same escaping as strings, and this one holds both a quote and a non-ASCII
  // letter.
  doc.Items.emplace_back(u"na\u00EFve \"name\"", TValue(TValue::vkObject));
  doc.Items.emplace_back(u"nested", nested);

  for (Integer indent : {0, 2}) {
    TMemoryStream stream;
    {
      W w(&stream);
      w.SetIndentLength(indent);
      WriteValue(w, doc);
      // Close raises if an array or object is still open, so it also checks that WriteValue
      // balanced its calls.
      w.Close();
      w.Flush();
    }
    const std::string text = Contents(stream);
    // Unsigned, because with a signed char a byte such as E9 would be negative and pass the test.
    for (unsigned char c : text) EXPECT_LT(c, 0x80) << "escaped output is ASCII";
    // Flush left the position behind the text, where the reader would find nothing.
    stream.SetPosition(0);
    TNeoJSONReader r(&stream);
    EXPECT_EQ(ReadValue(r), doc) << text;
    // Nothing may remain after the root value.
    EXPECT_TRUE(r.Eof());
  }
}

}  // namespace
