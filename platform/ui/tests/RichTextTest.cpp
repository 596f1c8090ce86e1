// The rich document and the Rich Text Format: reading hand-written RTF, round trips, editing
// runs, and input that is broken on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

#include "platform/ui/RichText.h"

namespace {

// Heights here are ten times RTF's half-point sizes: \fs20 gives 200, and this 160 would be \fs16.
// Text without an RTF header takes this size, while RTF that sets no size starts at 24 half
// points, so a 16 or a 24 in the results tells which default applied.
TRichFormat Base() {
  TRichFormat f;
  f.Name = u"Tahoma";
  f.Height = 160;
  return f;
}

// The runs of a paragraph as "text|attributes" pieces, for compact comparisons.
std::vector<std::string> Runs(const TRichDocument& D, Integer Para) {
  std::vector<std::string> out;
  const TRichParagraph& p = D.Paragraph(Para);
  for (std::size_t r = 0; r < p.Runs.size(); ++r) {
    // A run holds an index into its own document's formats. Spelling the format out by value lets
    // runs of two documents be compared even if their indexes differ.
    const TRichFormat& f = D.Format(p.Runs[r].Format);
    std::string s = UTF8Encode(p.Text.substr(static_cast<std::size_t>(p.Runs[r].Start),
                                             static_cast<std::size_t>(p.RunEnd(r) - p.Runs[r].Start)));
    // Dividing by ten gives back the number written after \fs.
    s += "|" + UTF8Encode(f.Name) + "," + std::to_string(f.Height / 10);
    if (f.Bold) s += ",b";
    if (f.Italic) s += ",i";
    if (f.Underline) s += ",u";
    if (f.StrikeOut) s += ",s";
    // The colour appears as its plain number, red in the low byte: 255 is pure red, and blue 128
    // gives 128 * 65536 = 8388608.
    if (!f.AutoColor) s += ",c" + std::to_string(f.Color);
    if (f.Offset) s += ",o" + std::to_string(f.Offset);
    if (f.Script == rsSubscript) s += ",sub";
    if (f.Script == rsSuperscript) s += ",super";
    out.push_back(s);
  }
  return out;
}

using V = std::vector<std::string>;

}  // namespace

TEST(RichText, HandWrittenRtfReadsWithItsRuns) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}"
      "{\\f2\\fnil\\fcharset238 Tahoma;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
      "{\\*\\generator Hand 1.0;}{\\info{\\title ignored}}\\viewkind4\\uc1\r\n"
      "\\pard\\qc\\f0\\fs20 Plain \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  \\strike gone\\strike0\\par\r\n"
      "\\pard\\qr\\f1\\fs28\\cf1 red {\\cf2 navy} back\\cf0  auto\\par\r\n"
      "\\pard\\qj x\\super 2\\nosupersub  H\\sub 2\\nosupersub O \\up6 up\\up0  \\dn4 dn\\dn0\\par\r\n"
      "\\pard\\f0\\fs20 caf\\'e9 \\f2\\'b9 \\u8364?\\u-3972? tab\\tab line\\line end\\unknownword99 \\{x\\}\\\\\\par\r\n"
      "\\pard\\ql{\\fs40 big}\\par\r\n"
      "last}";
  TRichDocument d = TRichDocument::FromRtf(rtf, Base());
  // Five \par words end five paragraphs, and the text after the last of them makes the sixth. The
  // line breaks in the source add nothing.
  ASSERT_EQ(d.ParagraphCount(), 6);
  // The first blank after a control word belongs to the word and a second one is text, hence the
  // runs of one blank. The parentheses around V{...} keep the macro from splitting its argument at
  // the commas.
  EXPECT_EQ(Runs(d, 0), (V{"Plain |Arial,20", "bold|Arial,20,b", " |Arial,20", "italic|Arial,20,i", " |Arial,20",
                           "under|Arial,20,u", " |Arial,20", "gone|Arial,20,s"}));
  EXPECT_EQ(d.Paragraph(0).Align, taCenter);
  // Closing the group around "navy" brings back colour 1, and \cf0 returns to the automatic
  // colour, which prints no ",c" part.
  EXPECT_EQ(Runs(d, 1), (V{"red |Times New Roman,28,c255", "navy|Times New Roman,28,c8388608",
                           " back|Times New Roman,28,c255", " auto|Times New Roman,28"}));
  EXPECT_EQ(d.Paragraph(1).Align, taRightJustify);
  EXPECT_EQ(Runs(d, 2), (V{"x|Times New Roman,28", "2|Times New Roman,28,super", " H|Times New Roman,28",
                           "2|Times New Roman,28,sub", "O |Times New Roman,28", "up|Times New Roman,28,o60",
                           " |Times New Roman,28", "dn|Times New Roman,28,o-40"}));
  EXPECT_TRUE(d.Paragraph(2).Justify);
  // Code pages: the document's (1252) and the font's (charset 238: 1250, where B9 is a-ogonek).
  EXPECT_EQ(d.Paragraph(3).Text, u"café \u0105 \u20AC\uF07C tab\tline\u000Bend{x}\\");
  EXPECT_EQ(Runs(d, 3).size(), 2u);
  EXPECT_EQ(d.Format(d.Paragraph(3).Runs[1].Format).Name, u"Tahoma");
  // \pard resets the paragraph, not the characters: the font stays.
  EXPECT_EQ(Runs(d, 4), (V{"big|Tahoma,40"}));
  EXPECT_EQ(d.Paragraph(4).Align, taLeftJustify);
  // \fs40 ended with its group, so the size is back at 20, while \f2 was set outside a group and
  // still holds.
  EXPECT_EQ(Runs(d, 5), (V{"last|Tahoma,20"}));
  EXPECT_EQ(d.Text(u"\n").substr(0, 5), u"Plain");
}

TEST(RichText, WhatIsWrittenReadsBackUnchanged) {
  TRichDocument d;
  d.Clear(Base());
  d.Insert(0, u"Erste Zeile mit Ümlaut und {Klammern} \\ und €\rzweite\tZeile\u000Bweiter\r\rletzte", 0);
  TRichFormat f = Base();
  f.Bold = true;
  // The mask names the attributes a call is about. That matters because f keeps collecting
  // changes: it is still bold when the next call passes rfColor.
  d.ApplyFormat(0, 5, rfBold, f);
  f.Color = RGB(0, 128, 0);
  f.AutoColor = false;
  d.ApplyFormat(6, 11, rfColor, f);
  f.Script = rsSuperscript;
  d.ApplyFormat(12, 15, rfScript, f);
  f.Offset = -40;
  d.ApplyFormat(16, 22, rfOffset, f);
  f.Name = u"Courier New";
  f.Height = 300;
  f.Italic = f.Underline = f.StrikeOut = true;
  // A paragraph break takes one position, so the second paragraph starts at 46 and this range
  // covers "te", the tab and "Zei".
  d.ApplyFormat(50, 56, rfFace | rfSize | rfItalic | rfUnderline | rfStrikeOut, f);
  d.SetAlignment(50, 50, taCenter);
  // Position 66 is the empty paragraph between the two breaks, so alignment must survive where
  // there is no text to carry it.
  d.SetAlignment(66, 66, taRightJustify);
  d.SetAlignment(0, 0, taLeftJustify, true);
  std::string rtf = d.ToRtf();
  TRichDocument back = TRichDocument::FromRtf(rtf, Base());
  // Fatal on a mismatch, because the loop below uses the same index in both documents.
  ASSERT_EQ(back.ParagraphCount(), d.ParagraphCount());
  for (Integer p = 0; p < d.ParagraphCount(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Runs(back, p), Runs(d, p));
    EXPECT_EQ(back.Paragraph(p).Align, d.Paragraph(p).Align);
    EXPECT_EQ(back.Paragraph(p).Justify, d.Paragraph(p).Justify);
  }
  EXPECT_EQ(back.ToRtf(), rtf);
}

TEST(RichText, TextWithoutRtfHeaderLoadsAsPlainText) {
  const struct {
    std::string In;
    String Text;
  } cases[] = {
      {"zwei\r\nZeilen", u"zwei\nZeilen"},
      {"\xEF\xBB\xBF{\\rtf1 utf8 bom}", u"{\\rtf1 utf8 bom}"},
      {"caf\xE9", u"café"},
      {"  {\\rtf1 Text}", u"Text"},
      {"{\\rtf", u""},
  };
  // Blanks before the header are allowed, but a UTF-8 byte order mark makes the whole input plain
  // text, header included. A bare "{\rtf" still counts as RTF and yields an empty text. The byte
  // E9 is not valid UTF-8 there and is read as a single-byte character.
  for (const auto& c : cases) {
    TRichDocument d = TRichDocument::FromRtf(c.In, Base());
    EXPECT_EQ(d.Text(u"\n"), c.Text) << c.In;
  }
  // Plain text takes the default format.
  TRichDocument d = TRichDocument::FromRtf("plain", Base());
  EXPECT_EQ(Runs(d, 0), (V{"plain|Tahoma,16"}));
}

TEST(RichText, BrokenInputLoadsWhatItCan) {
  // None of these groups is closed, so the reader has to cope with both the depth and the missing
  // ends. The blank after each \b ends the word and adds no text.
  std::string deep = "{\\rtf1 start";
  for (int i = 0; i < 10000; ++i) deep += "{\\b ";
  deep += "deep";
  const struct {
    std::string In;
    String Text;
  } cases[] = {
      {"{\\rtf1 abc {\\b bold", u"abc bold"},                                      // truncated
      {"{\\rtf1 a}}}} b {", u"a"},                                                // unbalanced
      {deep, u"startdeep"},                                                       // 10,000 groups deep
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f7 x\\cf9 y\\fs-5 z}", u"xyz"},             // unknown font and colour
      {"{\\rtf1 \\'4", u"4"},                                                      // cut hex
      {"{\\rtf1 \\'zz ok}", u"zz ok"},                                             // bad hex
      {"{\\rtf1 \\u \\u99999999999 a\\uc5\\u65 bcdefg}", u"aAg"},                    // odd \u
      {"{\\rtf1\\ansicpg99999 \\'e9}", u"é"},                                     // unknown code page
      {"{\\rtf1\\ansicpg932 \\'82\\'a0 \\'82}", u"\u3042 ?"},                     // DBCS, cut pair
      {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop1 x}", u"x"},          // overlong word
      {std::string("{\\rtf1 a\0b}", 11), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    // Cut short because the deep case is about 40,000 characters long.
    SCOPED_TRACE(c.In.substr(0, 60));
    TRichDocument d = TRichDocument::FromRtf(c.In, Base());
    EXPECT_EQ(d.Text(u"\n"), c.Text);
  }
  TRichDocument d = TRichDocument::FromRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f7 x\\cf9 y}", Base());
  // An unknown font number leaves the base font and an unknown colour the automatic one, so both
  // letters share one run. The size is RTF's default of 24, not the 16 of Base().
  EXPECT_EQ(Runs(d, 0), (V{"xy|Tahoma,24"}));
}

// Random nesting of groups, each setting bold, italic and the size or not, read against a plain model in
// which every group keeps its own copy of the state it began with.
TEST(RichText, NestedGroupsGiveBackTheStateTheyBeganWith) {
  struct TLook {
    bool Bold = false, Italic = false;
    int Size = 24;   // half points
  };
  // A fixed seed, and plain remainders instead of the library's distributions, give the same
  // documents with each standard library.
  std::mt19937 random(20261217);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string rtf = "{\\rtf1 ";
    std::vector<std::pair<char, TLook>> expected;
    std::vector<TLook> open;
    TLook look;
    for (int step = 0; step < 400; ++step) {
      switch (random() % 8) {
        case 0: case 1: rtf += '{'; open.push_back(look); break;
        case 2:
          // A brace closing more than was opened would end the document early, and the letters
          // after it would be missing from the text.
          if (open.empty()) break;
          rtf += '}';
          look = open.back();
          open.pop_back();
          break;
        case 3: look.Bold = !look.Bold; rtf += look.Bold ? "\\b " : "\\b0 "; break;
        case 4: look.Italic = !look.Italic; rtf += look.Italic ? "\\i " : "\\i0 "; break;
        // Gives 32, 36 or 40, so a size set here can't be mistaken for the default of 24.
        case 5: look.Size = 32 + 4 * static_cast<int>(random() % 3); rtf += "\\fs" + std::to_string(look.Size) + ' '; break;
        default: {
          const char c = static_cast<char>('a' + random() % 26);
          rtf += c;
          expected.emplace_back(c, look);
        }
      }
    }
    rtf += std::string(open.size(), '}') + "z}";
    // The "z" stands after all groups are closed, so it has the look from before the outermost
    // open group, at the bottom of the stack. With no group open, the current look already fits.
    if (!open.empty()) look = open.front();
    expected.emplace_back('z', look);
    const TRichDocument d = TRichDocument::FromRtf(rtf, Base());
    ASSERT_EQ(d.ParagraphCount(), 1);
    const TRichParagraph& p = d.Paragraph(0);
    // Must hold before the loops, which use text positions as indexes into expected.
    ASSERT_EQ(p.Text.size(), expected.size()) << rtf;
    for (std::size_t r = 0; r < p.Runs.size(); ++r) {
      const TRichFormat& f = d.Format(p.Runs[r].Format);
      for (auto i = static_cast<std::size_t>(p.Runs[r].Start); i < static_cast<std::size_t>(p.RunEnd(r)); ++i) {
        const TLook& want = expected[i].second;
        ASSERT_EQ(p.Text[i], static_cast<Char>(expected[i].first)) << rtf;
        ASSERT_EQ(f.Bold, want.Bold) << i << ' ' << rtf;
        ASSERT_EQ(f.Italic, want.Italic) << i << ' ' << rtf;
        ASSERT_EQ(f.Height, want.Size * 10) << i << ' ' << rtf;
      }
    }
  }
}

TEST(RichText, EditsKeepRunsAndParagraphs) {
  TRichDocument d;
  d.Clear(Base());
  d.Insert(0, u"Hallo Welt", 0);
  TRichFormat bold = Base();
  bold.Bold = true;
  d.ApplyFormat(6, 10, rfBold, bold);
  EXPECT_EQ(Runs(d, 0), (V{"Hallo |Tahoma,16", "Welt|Tahoma,16,b"}));
  // Typing at the end continues the last run; a paragraph break splits runs and paragraphs.
  d.Insert(10, u"!\r\nNeu", d.FormatIndexAt(10));
  ASSERT_EQ(d.ParagraphCount(), 2);
  EXPECT_EQ(Runs(d, 0), (V{"Hallo |Tahoma,16", "Welt!|Tahoma,16,b"}));
  EXPECT_EQ(Runs(d, 1), (V{"Neu|Tahoma,16,b"}));
  EXPECT_EQ(d.Length(), 15);
  // Deleting across the paragraph end joins the paragraphs.
  d.Delete(9, 13);
  EXPECT_EQ(d.ParagraphCount(), 1);
  EXPECT_EQ(Runs(d, 0), (V{"Hallo |Tahoma,16", "Weleu|Tahoma,16,b"}));
  // A copy carries formats; inserting it elsewhere brings them along.
  TRichDocument piece = d.Copy(4, 8);
  EXPECT_EQ(Runs(piece, 0), (V{"o |Tahoma,16", "We|Tahoma,16,b"}));
  d.InsertDocument(0, piece);
  EXPECT_EQ(Runs(d, 0), (V{"o |Tahoma,16", "We|Tahoma,16,b", "Hallo |Tahoma,16", "Weleu|Tahoma,16,b"}));
  // Receives the attributes that are uniform over the range. "o We" is partly bold, so rfBold is
  // clear, while the font name is the same throughout.
  DWORD same = 0;
  d.FormatOfRange(0, 4, same);
  EXPECT_EQ(same & rfBold, 0u);
  EXPECT_NE(same & rfFace, 0u);
  EXPECT_EQ(d.TextRange(2, 9), u"WeHallo");
}

TEST(RichText, WrittenRtfIsStableForAnyInput) {
  const std::string inputs[] = {
      "", "plain", "{\\rtf1}", "{\\rtf1{\\fonttbl{\\f0 A;B;}}\\f0 x}",
      "{\\rtf1\\fs1 tiny\\fs99999 huge}", "{\\rtf1 a\\par\\par}",
      // font names with characters beyond ASCII, a ';', blanks or nothing
      "{\\rtf1{\\fonttbl{\\f0 Schrift \\u196?;}{\\f1 A\\'3bB  ;}{\\f2;}}\\f0 x\\f1 y\\f2 z}",
      // a font taken up at a paragraph break but first used after another
      // one; a name of control characters only
      "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}{\\f2 C;}}\\f0 a\\f2\\par\\f1 b\\f2 c}",
      "{\\rtf1{\\fonttbl{\\f2\\fcharset0 \\'0d;}{\\f1\\fcharset0 \\'85;}{\\f3 Arial;}"
      "{\\f0\\fcharset2 Arial;}}\\f3 d\\f2 c\\f0\\par\\f1 z\\f3 d\\f0 a}"};
  std::vector<std::string> all(std::begin(inputs), std::end(inputs));
  // The fuzz target's seeds (findings among them) as well.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZELK_TEST_DATA) + "/../../fuzz/corpus")) {
    // Binary mode keeps line ends and control bytes as they are in the file.
    std::ifstream file(entry.path(), std::ios::binary);
    all.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // Fails if the directory added no file, as the test would otherwise pass on the built-in inputs
  // alone.
  ASSERT_GT(all.size(), std::size(inputs));
  for (const std::string& in : all) {
    SCOPED_TRACE(in.substr(0, 80));
    TRichDocument d = TRichDocument::FromRtf(in, Base());
    std::string once = d.ToRtf();
    TRichDocument back = TRichDocument::FromRtf(once, Base());
    // The reference is the first output, not the input, since reading may drop or replace parts of
    // what it was given.
    EXPECT_EQ(back.ToRtf(), once);
    // Equal RTF alone would not show text lost in the first writing, because both outputs would
    // lack it.
    EXPECT_EQ(back.Text(), d.Text());
  }
}
