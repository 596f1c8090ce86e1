// Saves that write their lines to the file as they make them: a grid of many written chunks saves
// the lines a plain model of each format makes, and a document is cut into the lines a string
// list cuts it into.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"

namespace streamed_save_test {

std::vector<String> SplitByStringList(const String& Text) {
  TStringList list;
  list.SetText(Text);
  return list.ToStringArray();
}

std::vector<String> SplitByLines(const String& Text) {
  std::vector<String> lines;
  ForEachTextLine(Text, [&lines](StringView Line) { lines.emplace_back(Line); });
  return lines;
}

TEST(TextLines, CutAsAStringListCuts) {
  const String cases[] = {u"",         u"a",       u"a\r\nb",   u"a\nb\n",     u"a\rb\r",     u"\n\r",
                          u"a\r\rb",   u"a\n\nb",  u"\r\n\r\n", u"a\n\r\nb",   u"\r",         u"ab\r\n"};
  for (const String& text : cases) EXPECT_EQ(SplitByLines(text), SplitByStringList(text)) << UTF8Encode(text);
  // Random texts of letters and breaks, against the string list.
  std::mt19937 random(7);
  const Char units[] = {u'a', u'b', u'\r', u'\n'};
  for (int round = 0; round < 2000; ++round) {
    String text;
    for (int i = std::uniform_int_distribution<int>(0, 12)(random); i > 0; --i)
      text += units[std::uniform_int_distribution<int>(0, 3)(random)];
    ASSERT_EQ(SplitByLines(text), SplitByStringList(text)) << UTF8Encode(text);
  }
}

class StreamedSave : public GridFileTest {
protected:
  static constexpr Integer Cols = 3, Rows = 30000;   // about a megabyte: many written chunks

  // Every cell "C-R" but every seventh row's middle cell, which is empty.
  static String CellText(Integer C, Integer R) { return C == 1 && R % 7 == 0 ? String() : IntToStr(C) + u"-" + IntToStr(R); }

  TRecordingGrid* ManyRows() {
    TRecordingGrid* g = MakeFileGrid(Cols, Rows);
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) g->SetCells(c, r, CellText(c, r));
    return g;
  }
};

TEST_F(StreamedSave, CellTextFileHoldsEveryCellLine) {
  ManyRows()->SaveToFile(Path("grid.txt"), true);
  std::vector<String> model{IntToStr(Cols) + u"," + IntToStr(Rows)};
  for (Integer c = 0; c < Cols; ++c) model.push_back(u"cw " + IntToStr(c) + u",64");
  for (Integer r = 0; r < Rows; ++r)
    for (Integer c = 0; c < Cols; ++c)
      if (!CellText(c, r).empty()) model.push_back(IntToStr(c) + u"," + IntToStr(r) + u"," + CellText(c, r));
  EXPECT_EQ(Lines("grid.txt"), model);
  EXPECT_EQ(Bytes("grid.txt").substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(StreamedSave, JsonFileHoldsEveryRow) {
  ManyRows()->SaveToJSON(Path("grid.json"), u"row", nullptr);
  std::vector<String> model;
  for (Integer r = 0; r < Rows; ++r) {
    String cells;
    for (Integer c = 0; c < Cols; ++c) cells += (c ? u",\"" : u"\"") + CellText(c, r) + u"\"";
    model.push_back((r ? u"," : u"{\"grid\":[") + String(u"{\"row\":[") + cells + u"]}");
  }
  model.push_back(u"]}");
  EXPECT_EQ(Lines("grid.json"), model);
}

TEST_F(StreamedSave, HtmlFileHoldsTheDocumentsLines) {
  TRecordingGrid* g = ManyRows();
  const String header = u"<p>before</p>\n<p>second\r\rline</p>";
  Write("header.html", "<!-- header file -->\r\n");
  g->GetHTMLSettings()->SetHeaderText(header);
  g->GetHTMLSettings()->SetHeaderFile(Path("header.html"));
  g->SaveToHTML(Path("grid.html"), false, true);
  std::vector<String> model{u"<!-- header file -->"};
  for (const String& line : SplitByStringList(g->SaveToHTMLString(Path("")))) model.push_back(line);
  EXPECT_EQ(Lines("grid.html"), model);
  // Appended: the lines already there, then the document's again.
  g->AppendToHTML(Path("grid.html"), false, true);
  std::vector<String> twice = model;
  twice.insert(twice.end(), model.begin(), model.end());
  EXPECT_EQ(Lines("grid.html"), twice);
}

// The line writer narrows the runs of ASCII itself and hands only the runs beyond it to the
// encoding: random lines of ASCII, Latin-1, other characters and surrogate pairs in runs of every
// length, over many chunks, are written in UTF-8, ANSI, the OEM code page, US-ASCII and UTF-16 as the
// encoding writes the whole text (after its byte-order mark).
TEST_F(StreamedSave, LineFileHoldsTheBytesTheEncodingGivesTheWholeText) {
  const String pieces[] = {u"a",     u"plain text of some length, longer than sixteen", u"\u00E4\u00DF",
                           u"\u00FF", u"\u20AC", u"\u4E2D\u6587", u"\U0001F600", u"\x7F", u"<&>\"", u""};
  std::mt19937 random(11);
  for (TEncoding* encoding : {TEncoding::UTF8(), TEncoding::ANSI(), TEncoding::OEM(), TEncoding::ASCII(),
                              TEncoding::Unicode()}) {
    SCOPED_TRACE(encoding->GetCodePage());
    String whole;
    {
      TLineFileWriter file(Path("lines.txt"), encoding);
      for (int lines = 0; lines < 6000; ++lines) {
        String line;
        for (int i = std::uniform_int_distribution<int>(0, 12)(random); i > 0; --i)
          line += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        whole += line + u"\r\n";
        file.AddLine(line);
      }
      file.Commit();
    }
    const TBytes preamble = encoding->GetPreamble(), body = encoding->GetBytes(whole);
    std::string expected(preamble.begin(), preamble.end());
    expected.append(body.begin(), body.end());
    ASSERT_GT(whole.size(), 3u * 64 * 1024) << "fewer chunks than meant";
    const std::string written = Bytes("lines.txt");
    const auto differ = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    ASSERT_EQ(written.size(), expected.size());
    ASSERT_TRUE(differ.first == written.end()) << "the bytes differ from byte " << differ.first - written.begin();
  }
}

// A large file, its chunks grown to the largest and many of that size, holds the bytes of the whole
// text, whether its lines come one by one, as a line built in place or as runs of whole lines, in
// UTF-8 and in UTF-16, with characters beyond ASCII and surrogate pairs among them.
TEST_F(StreamedSave, ALargeFileOfGrownChunksHoldsTheBytesOfTheWholeText) {
  const String pieces[] = {u"row",
                           u" of a file written in chunks that grow, ",
                           u"\u00E4\u00DF",
                           u"\u4E2D",
                           u"\U0001F600",
                           u"<&>",
                           u""};
  std::mt19937 random(20261217);
  const auto below = [&random](std::size_t N) {
    return std::uniform_int_distribution<std::size_t>(0, N - 1)(random);
  };
  for (TEncoding* encoding : {TEncoding::UTF8(), TEncoding::Unicode()}) {
    SCOPED_TRACE(encoding->GetCodePage());
    String whole;
    {
      TLineFileWriter file(Path("large.txt"), encoding);
      while (whole.size() < 6u * 1024 * 1024) {
        String lines;
        for (std::size_t n = 1 + below(4); n > 0; --n) {
          for (std::size_t i = below(10); i > 0; --i) lines += pieces[below(std::size(pieces))];
          lines += u"\r\n";
        }
        whole += lines;
        switch (below(3)) {
          case 0: file.AddLines(lines); break;
          case 1: ForEachTextLine(lines, [&file](StringView Line) { file.AddLine(Line); }); break;
          default:
            ForEachTextLine(lines, [&file](StringView Line) {
              file.Line() += Line;
              file.EndLine();
            });
        }
      }
      file.Commit();
    }
    const TBytes preamble = encoding->GetPreamble(), body = encoding->GetBytes(whole);
    std::string expected(preamble.begin(), preamble.end());
    expected.append(body.begin(), body.end());
    const std::string written = Bytes("large.txt");
    const auto differ =
        std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    ASSERT_EQ(written.size(), expected.size());
    ASSERT_TRUE(differ.first == written.end())
        << "the bytes differ from byte " << differ.first - written.begin();
  }
}

}  // namespace streamed_save_test
