// The grid's cell text file and stream read the stored texts in place, a row at a time, where the
// grid's own SaveCell would give them unchanged: random grids of markup, rich text, line breaks,
// NULs, merges, check boxes, comments, hidden columns and rows, saved with and without their fixed
// and hidden cells, are written byte for byte as by a grid of a program's class, whose SaveCell is
// asked for every cell.
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/io/NeoGridTextFilesInternal.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/io/testsupport/GridFileTestSupport.h"
#include "platform/rtl/Streams.h"

namespace saved_texts_test {

// The texts the cells are made of: plain, empty, blank, markup, rich text, line breaks of each kind,
// a NUL and other control characters, a comma, the characters markup escapes, characters beyond
// ASCII, and a long text of them all that takes several times its length once escaped.
const String& PickText(std::mt19937& Rng) {
  static const String texts[] = {u"",
                                 u"",
                                 u"a",
                                 u"x y",
                                 u" \t ",
                                 u"a\x01z\tq",
                                 u"Tom & Jerry > Tom",
                                 [] {
                                   String text;
                                   for (int i = 0; i < 800; ++i) text += u"x&y>\r\n\u00E4 \x02";
                                   return text;
                                 }(),
                                 u"1,5",
                                 u"<b>bold</b>",
                                 u"a < b",
                                 u"{\\rtf1 plain}",
                                 u"line\r\nbreak",
                                 u"lone\nLF",
                                 u"lone\rCR",
                                 String(u"n\0l", 3),
                                 String(u"\r\n\0", 3),
                                 u"\u00E4\u00DF\u20AC",
                                 u"\U0001F600",
                                 u"a much longer text than a cell keeps in its own room"};
  return texts[std::uniform_int_distribution<std::size_t>(0, std::size(texts) - 1)(Rng)];
}

int Below(std::mt19937& Rng, int N) { return std::uniform_int_distribution<int>(0, N - 1)(Rng); }

class SavedTexts : public GridFileTest {
protected:
  // The same random grid, seeded by Round, on Grid.
  // A grid whose texts are stored and one whose texts go through the general path, filled alike.
  std::pair<TNeoStringGrid*, TRecordingGrid*> FilledPair(unsigned Round) {
    auto* stored = AddGrid<TNeoStringGrid>(TGridTestLayout{.ColWidth = 64});
    TRecordingGrid* general = MakeFileGrid(1, 1);
    Fill(stored, Round);
    Fill(general, Round);
    return {stored, general};
  }

  static void Fill(TNeoStringGrid* Grid, unsigned Round) {
    std::mt19937 rng(Round);
    const Integer cols = 1 + Below(rng, 6), rows = 1 + Below(rng, 30);
    Grid->SetColCount(cols);
    Grid->SetRowCount(rows);
    Grid->SetFixedCols(Below(rng, 2) ? std::min<Integer>(1, cols - 1) : 0);
    Grid->SetFixedRows(Below(rng, 2) ? std::min<Integer>(1, rows - 1) : 0);
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) Grid->SetCells(c, r, PickText(rng));
    // Cells with a properties object: merges (the covered cells keep their own texts), check
    // boxes (one on an empty cell saves its state's text) and comments.
    for (int i = Below(rng, 3); i > 0; --i) {
      const Integer c = Below(rng, cols), r = Below(rng, rows);
      Grid->MergeCells(c, r, 1 + Below(rng, cols - c), 1 + Below(rng, rows - r));
    }
    for (int i = Below(rng, 4); i > 0; --i) Grid->AddCheckBox(Below(rng, cols), Below(rng, rows), Below(rng, 2), false);
    for (int i = Below(rng, 3); i > 0; --i) Grid->AddComment(Below(rng, cols), Below(rng, rows), u"note");
    Grid->SetSaveMergedCells(Below(rng, 2));
    Grid->SetSaveFixedCells(Below(rng, 2));
    Grid->SetSaveHiddenCells(Below(rng, 2));
    if (cols > 1 && Below(rng, 2)) Grid->HideColumn(cols - 1 - Below(rng, 2));
    if (rows > 2 && Below(rng, 3) == 0) Grid->SetRowHeights(rows - 1, 0);   // a suppressed row
  }

  using TSave = std::function<void(TNeoStringGrid&, const String&)>;

  // Each save of Saves made by both grids gives the same bytes; false at the first that differs.
  template <std::size_t N>
  bool SavedAlike(TNeoStringGrid* Stored, TNeoStringGrid* General, const std::pair<const char*, TSave> (&Saves)[N]) {
    for (const auto& [name, save] : Saves) {
      SCOPED_TRACE(name);
      save(*Stored, Path(std::string("stored.") + name));
      save(*General, Path(std::string("general.") + name));
      const std::string stored = Bytes(std::string("stored.") + name), general = Bytes(std::string("general.") + name);
      EXPECT_EQ(stored, general);
      if (stored != general) return false;
    }
    return true;
  }

  // What a copy of the grid's selection puts on the clipboard, its markup kept or not.
  static String CopiedText(TNeoStringGrid* Grid, bool KeepTags) {
    Grid->GetNavigation()->SetCopyHTMLTagsToClipboard(KeepTags);
    PutClipboardUnicodeText(u"not copied");
    Grid->CopyToClipBoard();
    const String copied = ClipboardUnicodeText();
    EXPECT_NE(copied, u"not copied");
    return copied;
  }

  static void WriteText(const String& FileName, const String& Text) {
    std::ofstream(UTF8Encode(FileName), std::ios::binary) << UTF8Encode(Text);
  }

  static std::string StreamBytes(TNeoStringGrid* Grid) {
    TMemoryStream stream;
    Grid->SaveToStream(&stream);
    return std::string(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize()));
  }
};

TEST_F(SavedTexts, CellTextFileAndStreamAsTheGeneralPathWritesThem) {
  for (unsigned round = 1; round <= 150; ++round) {
    SCOPED_TRACE(round);
    auto [stored, general] = FilledPair(round);
    stored->SaveToFile(Path("stored.txt"), true);
    general->SaveToFile(Path("general.txt"), true);
    ASSERT_EQ(Bytes("stored.txt"), Bytes("general.txt"));
    ASSERT_EQ(StreamBytes(stored), StreamBytes(general));
    delete stored;
    delete general;
    G = nullptr;
  }
}

// Every other writer and the copy read the same random grids as the general path does: the XML
// (empty cells written or not, its columns taken once for the walk), JSON, CSV, HTML, XHTML and
// fixed-width files byte for byte, and the text Copy puts on the clipboard (each row's cells read
// with the row looked up once; with the tags stripped, a cell holding "</" read through the grid).
TEST_F(SavedTexts, EveryFileAndTheCopyAsTheGeneralPathMakeThem) {
  const std::pair<const char*, TSave> saves[] = {
      {"xml", [](TNeoStringGrid& G, const String& F) { G.SaveToXML(F, u"grid", u"row", nullptr, true); }},
      {"sparse.xml", [](TNeoStringGrid& G, const String& F) { G.SaveToXML(F, u"grid", u"row", nullptr, false); }},
      {"json", [](TNeoStringGrid& G, const String& F) { G.SaveToJSON(F, u"row", nullptr); }},
      {"csv", [](TNeoStringGrid& G, const String& F) { G.SaveToCSV(F, true); }},
      {"html", [](TNeoStringGrid& G, const String& F) { G.SaveToHTML(F, false, true); }},
      {"xhtml",
       [](TNeoStringGrid& G, const String& F) {
         G.GetHTMLSettings()->SetXHTML(true);
         G.SaveToHTML(F, false, true);
         G.GetHTMLSettings()->SetXHTML(false);
       }},
      // The document as a text keeps the cells' line feeds as they stand.
      {"html.text", [](TNeoStringGrid& G, const String& F) { WriteText(F, G.SaveToHTMLString(u"")); }},
      {"xhtml.text",
       [](TNeoStringGrid& G, const String& F) {
         G.GetHTMLSettings()->SetXHTML(true);
         WriteText(F, G.SaveToHTMLString(u""));
         G.GetHTMLSettings()->SetXHTML(false);
       }},
      {"fix",
       [](TNeoStringGrid& G, const String& F) {
         TIntList widths(0, 0);
         G.SaveToFixed(F, &widths);
       }},
  };
  for (unsigned round = 1; round <= 120; ++round) {
    SCOPED_TRACE(round);
    auto [stored, general] = FilledPair(round);
    ASSERT_TRUE(SavedAlike(stored, general, saves));
    for (const bool stripTags : {false, true}) {
      SCOPED_TRACE(stripTags);
      ASSERT_EQ(UTF8Encode(CopiedText(stored, !stripTags)), UTF8Encode(CopiedText(general, !stripTags)));
    }
    delete stored;
    delete general;
    G = nullptr;
  }
}

// The texts with an end tag "</b>" at every place of every length up to 30 units (a cell's own
// room, one block of units and the overlapping last one, texts on the heap), each beside a plain
// twin of the same length, and the rich text start on every length: where the stored text is read a
// block of units at a time, each is still found as markup.
std::vector<String> MarkupAtEveryPlace() {
  std::vector<String> texts;
  for (std::size_t n = 2; n <= 30; ++n) {
    texts.push_back(u"{\\" + String(n - 2, u'r'));
    for (std::size_t k = 0; k + 4 <= n; ++k) {
      texts.push_back(String(k, u'a') + u"</b>" + String(n - k - 4, u'b'));
      texts.push_back(String(k, u'a') + u"<z b" + String(n - k - 4, u'b'));
    }
  }
  return texts;
}

TEST(StoredMarkupTest, BlocksFindWhatTheWholeTextTestFinds) {
  for (const String& text : MarkupAtEveryPlace()) {
    // The units past the text's end may hold anything, a tag start too.
    for (const StringView after : {StringView(u"<<<<<<<<<<<<"), StringView(u"............")}) {
      String room = text + String(after);
      const StringView stored(room.data(), text.size());
      SCOPED_TRACE(UTF8Encode(text) + " followed by " + UTF8Encode(after));
      EXPECT_EQ(StoredMayBeMarkup(stored), MayBeMarkup(stored));
      for (std::size_t cut = 0; cut < text.size(); ++cut)
        ASSERT_EQ(StoredMayBeMarkup(stored.substr(0, cut)), MayBeMarkup(stored.substr(0, cut))) << cut;
    }
  }
}

// The same texts in the grid's cells, three to a row, saved with their markup and made plain: every
// file and the copy as the general path makes them.
TEST_F(SavedTexts, MarkupAnywhereInACellIsSavedAsTheGeneralPathSavesIt) {
  const std::vector<String> texts = MarkupAtEveryPlace();
  constexpr Integer cols = 3;
  const auto rows = static_cast<Integer>((texts.size() + cols - 1) / cols);
  auto* stored = AddGrid<TNeoStringGrid>(TGridTestLayout{.ColWidth = 64});
  TRecordingGrid* general = MakeFileGrid(1, 1);
  for (TNeoStringGrid* grid : {static_cast<TNeoStringGrid*>(stored), static_cast<TNeoStringGrid*>(general)}) {
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    for (std::size_t i = 0; i < texts.size(); ++i)
      grid->SetCells(static_cast<Integer>(i % cols), static_cast<Integer>(i / cols), texts[i]);
  }
  const std::pair<const char*, TSave> saves[] = {
      {"txt", [](TNeoStringGrid& G, const String& F) { G.SaveToFile(F, true); }},
      {"xml", [](TNeoStringGrid& G, const String& F) { G.SaveToXML(F, u"grid", u"row", nullptr, true); }},
      {"json", [](TNeoStringGrid& G, const String& F) { G.SaveToJSON(F, u"row", nullptr); }},
      {"csv", [](TNeoStringGrid& G, const String& F) { G.SaveToCSV(F, true); }},
      {"html", [](TNeoStringGrid& G, const String& F) { G.SaveToHTML(F, false, true); }},
      {"fix",
       [](TNeoStringGrid& G, const String& F) {
         TIntList widths(0, 0);
         G.SaveToFixed(F, &widths);
       }},
  };
  for (const bool withHTML : {true, false}) {
    SCOPED_TRACE(withHTML);
    stored->SetSaveWithHTML(withHTML);
    general->SetSaveWithHTML(withHTML);
    EXPECT_TRUE(SavedAlike(stored, general, saves));
  }
  stored->SelectAll();
  general->SelectAll();
  EXPECT_EQ(UTF8Encode(CopiedText(stored, false)), UTF8Encode(CopiedText(general, false)));
  delete stored;
  delete general;
  G = nullptr;
}

}  // namespace saved_texts_test
