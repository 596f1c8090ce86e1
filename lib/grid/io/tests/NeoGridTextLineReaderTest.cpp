// The chunked line reader against a string list loading the same bytes whole: every chunk size
// from one byte up, so that a chunk ends inside a UTF-8 sequence, inside a UTF-16 unit or pair,
// inside a byte-order mark and between CR and LF.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/io/NeoGridTextEncoding.h"
#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "platform/rtl/StringLists.h"

namespace text_line_reader_test {

std::vector<String> WholeLines(const std::string& Bytes, TEncoding* Encoding) {
  TBytesStream stream(TBytes(Bytes.begin(), Bytes.end()));
  TStringList list;
  list.LoadFromStream(&stream, Encoding);
  return list.ToStringArray();
}

std::vector<String> ChunkedLines(const std::string& Bytes, TEncoding* Encoding, std::size_t ChunkBytes) {
  TBytesStream stream(TBytes(Bytes.begin(), Bytes.end()));
  TTextLineReader reader(&stream, Encoding, ChunkBytes);
  std::vector<String> lines;
  StringView line;
  while (reader.Next(line)) lines.emplace_back(line);
  EXPECT_FALSE(reader.Next(line)) << "the end is lasting";
  return lines;
}

TEST(TextLineReader, GivesTheLinesOfTheWholeTextForEveryChunkSize) {
  struct Case {
    const char* Name;
    std::string Bytes;
    TEncoding* Encoding;
  };
  const std::string utf16le("\xFF\xFE" "a\0,\0\xAC\x20\r\0\n\0\x3D\xD8\x1E\xDD\r\0\r\0\n\0z\0", 24);
  const Case cases[] = {
      {"CR LF", "a,b\r\nc,d\r\n", nullptr},
      {"LF, CR and LF CR", "a\nb\rc\n\rd", nullptr},
      {"empty lines and a last line without its end", "\r\n\r\n\n\rx", nullptr},
      {"a lone CR", "\r", nullptr},
      {"nothing", "", nullptr},
      {"a quoted line break", "a,\"l1\r\nl2\",z\r\n\"q\"\"\r\n\"\r\n", nullptr},
      {"UTF-8 with its mark", "\xEF\xBB\xBF\xC3\xA9,\xE2\x82\xAC\r\n\xF0\x9D\x84\x9E\xE4\xB8\xAD\r\n", nullptr},
      {"UTF-8 runs without ASCII", "\xEF\xBB\xBF\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\r\n", nullptr},
      {"broken UTF-8", "\xEF\xBB\xBF\x80\xE2\x82" "A\xC3\r\n\xF0\x9D\x84", nullptr},
      {"only part of a mark", "\xEF\xBB", nullptr},
      {"UTF-16LE with pairs and CR LF", utf16le, nullptr},
      {"UTF-16LE with a dangling byte", utf16le + "\x41", nullptr},
      {"UTF-16BE", std::string("\xFE\xFF\0a\x20\xAC\0\r\0\n\xD8\x3D\xDD\x1E", 14), nullptr},
      {"ANSI without a mark", "\xE9,\x80\r\n\xFF\r", nullptr},
      {"UTF-8 given, no mark", "\xC3\xA9\r\n\xE2\x82\xAC", TEncoding::UTF8()},
      {"UTF-8 given, with its mark", "\xEF\xBB\xBF\xC3\xA9\n", TEncoding::UTF8()},
      {"ANSI given over a UTF-8 mark", "\xEF\xBB\xBFx\r\n", TEncoding::ANSI()},
      {"ASCII given", "a\xE9\r\nb", TEncoding::ASCII()},
      {"UTF-8 between ASCII runs longer than eight bytes",
       "\xEF\xBB\xBF" "abcdefghijkl\xC3\xA9mnopqrstuvwx\xE2\x82\xAC\xF0\x9F\x98\x80yz0123456789\r\nABCDEFGHIJ\xE4\xB8\xAD", nullptr},
      {"broken UTF-8 between ASCII runs", "\xEF\xBB\xBF" "abcdefghij\xE2\x82klmnopqrst\x80\x80uvwxyz01234\xC3", nullptr},
      {"ANSI between ASCII runs", "abcdefghij\xE9klmnopqrstuvw\x80\x81xyz0123456789\r\n", TEncoding::ANSI()},
      {"ASCII given, other bytes between runs", "abcdefghij\xE9\xFCklmnopqrs\r\n", TEncoding::ASCII()},
      {"the OEM code page", "abcdefghij\x84\x94\x81klmnopqrs\r\n\xDB", TEncoding::GetEncoding(437)},
  };
  for (const Case& c : cases) {
    const std::vector<String> expected = WholeLines(c.Bytes, c.Encoding);
    for (std::size_t chunk = 1; chunk <= c.Bytes.size() + 1; ++chunk)
      EXPECT_EQ(ChunkedLines(c.Bytes, c.Encoding, chunk), expected) << c.Name << ", chunks of " << chunk;
    EXPECT_EQ(ChunkedLines(c.Bytes, c.Encoding, TTextLineReader::DefaultChunkBytes), expected) << c.Name;
  }
}

// Random texts of ASCII, characters of two to four bytes, and every kind of malformed sequence
// (a lone continuation byte, an overlong form, an encoded surrogate, a value past U+10FFFF, a
// character cut short by a line break or by the end), read as UTF-8 in chunks of several sizes,
// give the lines of the whole text decoded at once.
TEST(TextLineReader, RandomUtf8GivesTheLinesOfTheWholeText) {
  const std::vector<std::string> pieces = {
      "a", "bcdefghijk", ",", "\"", "\r\n", "\n", "\r", "\xC3\xA4", "\xC2\x80", "\xDF\xBF", "\xE2\x82\xAC",
      "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEF\xBF\xBF", "\xE4\xB8\xAD", "\xF0\x90\x80\x80", "\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF", "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80", "\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC3\xC3\xA4"};
  std::mt19937 random(20261216);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = round % 2 ? "\xEF\xBB\xBF" : "";
    const int count = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < count; ++i)
      bytes += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    const std::vector<String> expected = WholeLines(bytes, TEncoding::UTF8());
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{7}, std::size_t{64}})
      ASSERT_EQ(ChunkedLines(bytes, TEncoding::UTF8(), chunk), expected) << "round " << round << ", chunks of " << chunk;
  }
}

// Without a byte-order mark a text is UTF-8 when every byte of it is valid UTF-8, else ANSI, also
// when the fault comes long after the reader's first chunk; a mark decides as before.
TEST(TextLineReader, UnmarkedTextIsUtf8WhenItsBytesAreValidUtf8) {
  struct Case {
    const char* Name;
    std::string Bytes;
    TEncoding* Expected;
  };
  const Case cases[] = {
      {"ASCII", "a,b\r\n", TEncoding::UTF8()},
      {"umlaut, emoji and CJK", "\xC3\x84pfel,\xF0\x9F\x98\x80\r\n\xE4\xB8\xAD\r\n", TEncoding::UTF8()},
      {"an ANSI umlaut", "\xC4pfel\r\n", TEncoding::ANSI()},
      {"an overlong form", "a\xC0\xAF", TEncoding::ANSI()},
      {"an encoded surrogate", "\xED\xA0\x80", TEncoding::ANSI()},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", TEncoding::ANSI()},
      {"a character cut by the end", "ab\xE2\x82", TEncoding::ANSI()},
      {"a UTF-8 mark", "\xEF\xBB\xBF\xC4", TEncoding::UTF8()},
      {"a UTF-16 mark", std::string("\xFF\xFEx\0", 4), TEncoding::Unicode()},
      {"valid for 200,000 bytes, then ANSI", std::string(200000, 'a') + "\xC3\xA4\r\n\xC4\r\n", TEncoding::ANSI()},
      {"valid to the end of 200,000 bytes", std::string(200000, 'a') + "\xC3\xA4\r\n", TEncoding::UTF8()},
  };
  for (const Case& c : cases) {
    TBytesStream stream(TBytes(c.Bytes.begin(), c.Bytes.end()));
    EXPECT_EQ(TextStreamEncoding(&stream), c.Expected) << c.Name;
    EXPECT_EQ(stream.GetPosition(), 0) << c.Name;
    const std::vector<String> expected = WholeLines(c.Bytes, c.Expected);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, TTextLineReader::DefaultChunkBytes})
      EXPECT_EQ(ChunkedLines(c.Bytes, nullptr, chunk), expected) << c.Name << ", chunks of " << chunk;
  }
  EXPECT_EQ(ChunkedLines("\xC3\x84pfel", nullptr, 2), std::vector<String>{u"\u00C4pfel"});
}

// A character split between the pieces fed is checked as a whole.
TEST(TextLineReader, Utf8ValidatorTakesPiecesOfAnySize) {
  const std::string text = "\xC3\x84 \xE2\x82\xAC \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    TUtf8Validator check;
    for (std::size_t at = 0; at < text.size(); at += piece)
      check.Feed(reinterpret_cast<const Byte*>(text.data()) + at, std::min(piece, text.size() - at));
    EXPECT_TRUE(check.Valid()) << piece;
    EXPECT_TRUE(check.BeyondAscii()) << piece;
  }
  // A fault or a character at every place of the bytes looked at together.
  for (std::size_t at = 0; at < 20; ++at) {
    const std::string before(at, 'a'), after(20, 'b');
    TUtf8Validator wrong, right;
    const std::string bad = before + "\xC4" + after, good = before + "\xC3\xA4" + after;
    wrong.Feed(reinterpret_cast<const Byte*>(bad.data()), bad.size());
    right.Feed(reinterpret_cast<const Byte*>(good.data()), good.size());
    EXPECT_TRUE(wrong.Failed()) << at;
    EXPECT_TRUE(right.Valid()) << at;
    EXPECT_TRUE(right.BeyondAscii()) << at;
  }
  TUtf8Validator open;
  open.Feed(reinterpret_cast<const Byte*>(text.data()), 1);
  EXPECT_FALSE(open.Valid());
  EXPECT_FALSE(open.Failed());
}

// The searches that look at four characters together find what find finds: a character in each
// place of a group, from every start, past the groups' end, next to characters that differ from
// it by one bit or by a borrow (one below, 0xFFFF), and none at all.
TEST(TextLineReader, SearchesFindWhatFindFinds) {
  const String texts[] = {u"",
                          u"a",
                          u"abcdefgh,ijklmnop",
                          u"\x2B\x2D\x2C\xFFFF\x2C\x012C,\x2C00",
                          u"\u00E9\U0001F600,\"\x0B\"\u4E2D",
                          u"line\rnext\nlast\r\nend",
                          u"\x0C\x0E\x0D\x0B\x0A\x0D\x0A\x09",
                          u"no such character here at all"};
  for (const String& t : texts) {
    const StringView text(t);
    for (std::size_t from = 0; from <= text.size() + 1; ++from) {
      for (Char c : {u',', u'"', Char(11), u'\r', u'\n', Char(0xFFFF), u'z'})
        EXPECT_EQ(FindChar(text, c, from), text.find(c, from)) << "from " << from << ", char " << int(c);
      EXPECT_EQ(FindLineBreak(text, from), text.find_first_of(u"\r\n", from)) << "from " << from;
    }
  }
}

// The searches take eight characters at a time where they can, then four, then one: the character
// sought at each place of texts of every length up to three groups of eight and a tail, among
// characters that share a byte with it (its bytes swapped, its low byte under another high one),
// found from every start as find finds it.
TEST(TextLineReader, SearchesFindEachPlaceOfTheirGroups) {
  for (const Char sought : {u',', u'\r', u'\n', Char(0xFFFF)}) {
    const Char fillers[] = {static_cast<Char>((sought << 8) | (sought >> 8)), static_cast<Char>(0x2100 | (sought & 0xFF)),
                            static_cast<Char>(sought ^ 1)};
    for (std::size_t length = 0; length <= 27; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        String text(length, fillers[(length + at) % std::size(fillers)]);
        if (at < length) text[at] = sought;
        // A second one further on: a search from past the first finds it.
        if (at + 9 < length) text[at + 9] = sought;
        const StringView view(text);
        for (std::size_t from = 0; from <= length + 1; ++from) {
          ASSERT_EQ(FindChar(view, sought, from), view.find(sought, from)) << length << " " << at << " " << from;
          ASSERT_EQ(FindLineBreak(view, from), view.find_first_of(u"\r\n", from)) << length << " " << at << " " << from;
        }
      }
  }
}

// The narrowing of ASCII takes sixteen characters at a time where it can, then one: a character
// beyond ASCII (its low byte ASCII under a high one, the first beyond ASCII, a surrogate, the
// highest unit) at each place of texts of every length up to three groups of sixteen and a tail,
// narrowed from every start, stops where the first such character stands and writes each unit
// before it as its byte, no byte after it.
TEST(TextLineReader, NarrowsAsciiUpToTheFirstCharacterBeyondIt) {
  for (const Char beyond : {Char(0x0141), Char(0x0080), Char(0x00FF), Char(0xD83D), Char(0xFFFF)})
    for (std::size_t length = 0; length <= 52; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        String text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<Char>(i % 2 ? 0x7F - i % 13 : 0x20 + i);
        if (at < length) text[at] = beyond;
        const StringView view(text);
        for (std::size_t from = 0; from <= length; ++from) {
          std::string bytes(length + 1, '#');
          const std::size_t end = NarrowAscii(view, from, bytes.data());
          const std::size_t expected = at < from ? length : at;
          ASSERT_EQ(end, expected) << length << " " << at << " " << from;
          for (std::size_t i = from; i < end; ++i) ASSERT_EQ(bytes[i - from], static_cast<char>(text[i])) << i;
          ASSERT_EQ(bytes[end - from], '#') << "a byte past the stop: " << length << " " << at << " " << from;
        }
      }
}

// A long text: lines that run across many chunks, and chunk ends at every offset of a line.
TEST(TextLineReader, LinesLongerThanAChunk) {
  std::string bytes = "\xEF\xBB\xBF";
  for (int i = 0; i < 40; ++i) bytes += std::string(static_cast<std::size_t>(i * 7), 'x') + "\xE2\x82\xAC\r\n";
  const std::vector<String> expected = WholeLines(bytes, nullptr);
  for (std::size_t chunk : {5u, 13u, 64u, 333u}) EXPECT_EQ(ChunkedLines(bytes, nullptr, chunk), expected) << chunk;
}

TEST(TextLineReader, ReadsFromTheStreamPosition) {
  TBytesStream stream(TBytes{'s', 'k', 'i', 'p', 0xEF, 0xBB, 0xBF, 'a', '\r', '\n', 'b'});
  stream.SetPosition(4);
  TTextLineList lines;
  ReadTextLines(&stream, nullptr, lines);
  EXPECT_EQ(lines.ToStringArray(), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());
}

// The block list edited like a string list: the same lines after every step, lines longer than a
// block, and the list's index error.
TEST(TextLineList, EditsLikeAStringList) {
  TTextLineList blocks;
  TStringList plain;
  const String longLine(70000, u'x');
  const auto both = [&](const std::function<void(TStrings&)>& Edit) {
    Edit(blocks);
    Edit(plain);
    EXPECT_EQ(blocks.ToStringArray(), plain.ToStringArray());
  };
  both([](TStrings& L) { L.Add(u"a"); L.Add(u""); L.Add(u"c"); });
  both([&](TStrings& L) { L.Insert(1, longLine); L.Insert(0, u"first"); });
  both([](TStrings& L) { L.Delete(2); L.Delete(0); });
  both([](TStrings& L) { L.SetStrings(1, u"put"); L.Add(u"\u00E9\U0001D11E"); });
  both([&](TStrings& L) {
    L.Clear();
    L.Add(longLine + u"y");
    L.Add(u"after");
  });
  EXPECT_THROW(blocks.Delete(2), EStringListError);
  EXPECT_THROW(blocks.Insert(3, u"x"), EStringListError);
  EXPECT_THROW(blocks.GetStrings(-1), EStringListError);
}

}  // namespace text_line_reader_test
