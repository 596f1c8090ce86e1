// The looks an HTML export gives the cells of a grid of the grid's own class, where the plain
// cells of a column take the look its first plain cell of the same band has, against the document
// of a descendant that passes every cell through the visual properties (it overrides them with the
// grid's own): the same bytes, in a table of settings (bands, selected and current rows, footers
// and fixed right columns, looks of single cells, merges, hidden rows and columns, XHTML). A
// descendant that colours, aligns or wraps cells in a routine of its own gets the document a grid
// gets whose events do the same. A file saved of each case, and of random grids whose texts hold
// line breaks of every kind, markup and markup characters, holds the lines of the document the
// string export makes, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoPrintSettings.h"

namespace html_column_looks_test {

constexpr Integer Cols = 6, Rows = 16;

// Every cell's look worked out by the visual properties: an override that is the grid's own.
class TOwnLooksGrid : public TNeoStringGrid {
  ZELK_CLASS(TOwnLooksGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Printing, bool WithSelection,
                           bool DisplayIndex, TBrush* ABrush, TColor& ColorTo, TColor& ColorMirror,
                           TColor& ColorMirrorTo, TFont* AFont, TAlignment& HAlign, TVAlignment& VAlign,
                           bool& WordWrap, TCellGradientDirection& GradientDirection) override {
    TNeoStringGrid::GetVisualProperties(ACol, ARow, AState, Printing, WithSelection, DisplayIndex, ABrush, ColorTo,
                                        ColorMirror, ColorMirrorTo, AFont, HAlign, VAlign, WordWrap, GradientDirection);
  }
};

// Rows of every third row green, in a routine of the class's own.
class TColouringGrid : public TNeoStringGrid {
  ZELK_CLASS(TColouringGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;

protected:
  void DoGetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override {
    TNeoStringGrid::DoGetCellColor(ACol, ARow, AState, ABrush, AFont);
    if (ARow % 3 == 0) ABrush->SetColor(0x00FF00);
  }
};

// Cells of even rows right-aligned and at the bottom.
class TAligningGrid : public TNeoStringGrid {
  ZELK_CLASS(TAligningGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;

protected:
  void DoGetAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign) override {
    TNeoStringGrid::DoGetAlignment(ACol, ARow, HAlign, VAlign);
    if (ARow % 2 == 0) {
      HAlign = taRightJustify;
      VAlign = vtaBottom;
    }
  }
};

// Cells of rows 4 and beyond in column 2 wrap their words.
class TWrappingGrid : public TNeoStringGrid {
  ZELK_CLASS(TWrappingGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;

protected:
  void DoGetWordWrap(Integer ACol, Integer ARow, bool& WordWrap) override {
    TNeoStringGrid::DoGetWordWrap(ACol, ARow, WordWrap);
    if (ACol == 2 && ARow >= 4) WordWrap = true;
  }
};

class HTMLColumnLooks : public TGridTest<TNeoStringGrid> {
protected:
  // A grid of Cols x Rows cells of the class TOther with one fixed row and column, texts that need
  // escapes, empty and blank cells, and Settings applied.
  template <class TOther>
  TNeoStringGrid* MakeLooksGrid(const std::function<void(TNeoStringGrid&)>& Settings) {
    TNeoStringGrid* g = AddGrid<TOther>(TGridTestLayout{.ColCount = Cols, .RowCount = Rows, .ColWidth = 64});
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetWordWrap(false);
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) {
        String text = IntToStr(c) + u"/" + IntToStr(r);
        if ((r + c) % 5 == 0) text = String();
        if ((r + c) % 7 == 0) text = u"a<b> & \"c\"\r\nK\u00F6ln \U0001F600";
        if (r == 3 && c == 4) text = u"   ";
        g->SetCells(c, r, text);
      }
    if (Settings) Settings(*g);
    return g;
  }
  static std::string Document(TNeoStringGrid* Grid) { return UTF8Encode(Grid->SaveToHTMLString(String())); }
};

struct TLooksCase {
  const char* Name;
  std::function<void(TNeoStringGrid&)> Settings;
};

void Bands(TNeoStringGrid& G) {
  G.GetBands()->SetPrimaryColor(0xF0F0F0);
  G.GetBands()->SetSecondaryColor(0xE0FFFF);
  G.GetBands()->SetPrimaryLength(2);
  G.GetBands()->SetSecondaryLength(3);
  G.GetBands()->SetActive(true);
}

void SelectedRows(TNeoStringGrid& G) {
  G.GetMouseActions()->SetDisjunctRowSelect(true);
  G.SetRowSelect(4, true);
  G.SetRowSelect(9, true);
  G.SetRow(6);
  G.SetCol(2);
}

void OwnLooks(TNeoStringGrid& G) {
  G.GetCellProperties(2, 5)->SetBrushColor(0x00FFFF);
  G.GetCellProperties(2, 5)->SetAlignment(taRightJustify);
  G.GetCellProperties(3, 6)->SetFontStyle(TFontStyles{fsBold, fsItalic});
  G.GetCellProperties(3, 6)->SetWordWrap(true);
  G.GetCellProperties(1, 7)->SetFontColor(0x0000FF);
  G.GetCellProperties(1, 7)->SetFontSize(12);
  G.GetCellProperties(1, 7)->SetFontName(u"DejaVu Serif");
  G.GetCellProperties(4, 2)->SetVAlignment(vtaBottom);
}

const TLooksCase LooksCases[] = {
    {"plain", nullptr},
    {"bands", Bands},
    {"bands from the fixed cells", [](TNeoStringGrid& G) {
       Bands(G);
       G.SetSaveFixedCells(true);
     }},
    {"selected and current rows", SelectedRows},
    {"selected rows in bands", [](TNeoStringGrid& G) {
       SelectedRows(G);
       Bands(G);
       G.SetActiveCellShow(true);
     }},
    {"footer and fixed right column", [](TNeoStringGrid& G) {
       G.SetFixedFooters(1);
       G.SetFixedRightCols(1);
       G.SetSaveFixedCells(true);
     }},
    {"looks of single cells", OwnLooks},
    {"merged, hidden and moved", [](TNeoStringGrid& G) {
       OwnLooks(G);
       Bands(G);
       G.MergeCells(2, 0, 2, 1);
       G.MergeCells(1, 8, 2, 3);
       G.HideRow(5);
       G.HideColumn(3);
       G.MoveColumn(1, 4);
     }},
    {"rows of merged, checked and commented cells among rows without objects", [](TNeoStringGrid& G) {
       G.MergeCells(2, 4, 3, 2);
       G.MergeCells(1, 10, 1, 3);
       G.AddCheckBox(3, 12, true, false);
       G.AddComment(4, 13, u"note");
       G.GetCellProperties(5, 14)->SetBrushColor(0x00FFFF);
       G.HideRow(11);
     }},
    {"xhtml with colours off", [](TNeoStringGrid& G) {
       Bands(G);
       OwnLooks(G);
       G.GetHTMLSettings()->SetXHTML(true);
       G.GetHTMLSettings()->SetSaveColor(false);
       G.GetHTMLSettings()->GetColWidths()->Add(30);
       G.GetHTMLSettings()->GetColWidths()->Add(50);
     }},
    {"fixed always and fixed font", [](TNeoStringGrid& G) {
       Bands(G);
       G.SetFixedColAlways(true);
       G.SetFixedRowAlways(true);
       G.GetFixedFont()->SetStyle(TFontStyles{fsBold});
       G.SetSaveFixedCells(true);
     }},
};

TEST_F(HTMLColumnLooks, ColumnLooksWriteTheDocumentOfEveryCellsLooks) {
  for (const TLooksCase& c : LooksCases) {
    SCOPED_TRACE(c.Name);
    const std::string plain = Document(MakeLooksGrid<TNeoStringGrid>(c.Settings));
    const std::string own = Document(MakeLooksGrid<TOwnLooksGrid>(c.Settings));
    EXPECT_EQ(plain, own);
  }
}

class HTMLOverriddenLooks : public HTMLColumnLooks {
public:
  TNeoStringGrid* Colouring() { return MakeLooksGrid<TColouringGrid>(Bands); }
  TNeoStringGrid* Aligning() { return MakeLooksGrid<TAligningGrid>(Bands); }
  TNeoStringGrid* Wrapping() { return MakeLooksGrid<TWrappingGrid>(Bands); }
};

TEST_F(HTMLOverriddenLooks, RoutinesOfTheClassLookAsTheEventsDo) {
  const struct {
    const char* Name;
    TNeoStringGrid* (HTMLOverriddenLooks::*Make)();
    std::function<void(TNeoStringGrid&)> Events;   // the same looks given through the grid's events
  } cases[] = {
      {"colour", &HTMLOverriddenLooks::Colouring,
       [](TNeoStringGrid& G) {
         G.OnGetCellColor = [](TObject*, Integer ARow, Integer, TGridDrawState, TBrush* ABrush, TFont*) {
           if (ARow % 3 == 0) ABrush->SetColor(0x00FF00);
         };
       }},
      {"alignment", &HTMLOverriddenLooks::Aligning,
       [](TNeoStringGrid& G) {
         G.OnGetAlignment = [](TObject*, Integer ARow, Integer, TAlignment& HAlign, TVAlignment& VAlign) {
           if (ARow % 2 == 0) {
             HAlign = taRightJustify;
             VAlign = vtaBottom;
           }
         };
       }},
      {"word wrap", &HTMLOverriddenLooks::Wrapping,
       [](TNeoStringGrid& G) {
         G.OnGetWordWrap = [](TObject*, Integer ACol, Integer ARow, bool& WordWrap) {
           if (ACol == 2 && ARow >= 4) WordWrap = true;
         };
       }},
  };
  const std::string untouched = Document(MakeLooksGrid<TNeoStringGrid>(Bands));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string overridden = Document((this->*c.Make)());
    const std::string byEvents = Document(MakeLooksGrid<TNeoStringGrid>([&](TNeoStringGrid& G) {
      Bands(G);
      c.Events(G);
    }));
    EXPECT_NE(byEvents, untouched);
    EXPECT_EQ(overridden, byEvents);
  }
}

// The UTF-8 bytes of a text's lines, each ended by CR LF, split as a text list splits them: at
// CR LF, a lone CR or a lone LF, a break at the very end starting no further line.
std::string Utf8Lines(StringView Text) {
  std::string out;
  for (std::size_t p = 0; p < Text.size();) {
    std::size_t end = p;
    while (end < Text.size() && Text[end] != u'\r' && Text[end] != u'\n') ++end;
    out += UTF8Encode(String(Text.substr(p, end - p))) + "\r\n";
    p = end;
    if (p < Text.size() && Text[p] == u'\r') ++p;
    if (p < Text.size() && Text[p] == u'\n') ++p;
  }
  return out;
}

class HTMLFileLines : public HTMLColumnLooks {
protected:
  void TearDown() override {
    HTMLColumnLooks::TearDown();
    std::filesystem::remove(File);
  }
  // The file the grid saves, in HTML and then in XHTML, against the lines of the document.
  void ExpectFileHoldsDocumentLines(TNeoStringGrid* Grid) {
    for (const bool xhtml : {false, true}) {
      SCOPED_TRACE(xhtml ? "xhtml" : "html");
      Grid->GetHTMLSettings()->SetXHTML(xhtml);
      Grid->SaveToHTML(UTF8ToString(File.string()), false, true);
      std::ifstream in(File, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Utf8Lines(Grid->SaveToHTMLString(String())));
    }
  }
  // A grid without links writes its texts in one pass, one that shows links writes them the general
  // way: as no text holds a web or mail address, the documents and the files of both are the same,
  // in HTML and in XHTML.
  void ExpectWrittenAsWithLinks(TNeoStringGrid* Grid) {
    for (const bool xhtml : {false, true}) {
      SCOPED_TRACE(xhtml ? "xhtml" : "html");
      Grid->GetHTMLSettings()->SetXHTML(xhtml);
      std::string documents[2], files[2];
      for (const bool links : {false, true}) {
        Grid->SetURLShow(links);
        documents[links] = Document(Grid);
        Grid->SaveToHTML(UTF8ToString(File.string()), false, true);
        std::ifstream in(File, std::ios::binary);
        files[links].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      EXPECT_EQ(documents[0], documents[1]);
      EXPECT_EQ(files[0], files[1]);
    }
  }

  const std::filesystem::path File = std::filesystem::temp_directory_path() /
                                     ("neogrid_html_lines_" + std::to_string(::getpid()) + ".html");
};

// The rows of a file go straight into its lines: a line break of a cell's text (a CR becomes a tag,
// an LF, CR LF or a lone CR of markup ends a line) as the string export's document splits.
TEST_F(HTMLFileLines, EachCaseHoldsTheLinesOfItsDocument) {
  for (const TLooksCase& c : LooksCases) {
    SCOPED_TRACE(c.Name);
    TNeoStringGrid* g = MakeLooksGrid<TNeoStringGrid>(c.Settings);
    g->SetCells(2, 5, u"LF\nalone and\rCR alone");
    g->SetCells(3, 9, u"<b>markup\nwith an LF</b>\r\n<i>and CR LF\r</i>");
    g->SetCells(4, 10, u"a < b\n&c > d\u0001");
    g->SetCells(1, 11, u"<br>\n");
    ExpectFileHoldsDocumentLines(g);
  }
}

// Random grids of texts made of pieces that need escapes, make markup, break lines or fall outside
// ASCII, with merges, cells of their own look, selected rows and bands here and there.
TEST_F(HTMLFileLines, RandomGridsHoldTheLinesOfTheirDocuments) {
  static const char16_t* const Pieces[] = {
      u"a",          u"Z\u00FC", u" ",      u"\r",           u"\n",   u"\r\n",
      u"<",          u">",       u"&",      u"<b>",          u"</b>", u"<br>",
      u"\U0001F600", u"\t",      u"\u0007", u"http://x.org", u"\"",   u"\u4E2D"};
  std::mt19937 rng(20261217);
  const auto below = [&rng](int N) {
    return static_cast<Integer>(std::uniform_int_distribution<int>(0, N - 1)(rng));
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    TNeoStringGrid* g = MakeLooksGrid<TNeoStringGrid>([&](TNeoStringGrid& G) {
      for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Cols; ++c) {
          String text;
          for (Integer n = below(6); n > 0; --n)
            text += Pieces[below(static_cast<int>(std::size(Pieces)))];
          G.SetCells(c, r, text);
        }
      if (below(2)) Bands(G);
      if (below(2)) SelectedRows(G);
      if (below(3) == 0) G.MergeCells(1 + below(3), 1 + below(8), 2, 1 + below(3));
      for (Integer n = below(3); n > 0; --n)
        G.GetCellProperties(1 + below(Cols - 1), 1 + below(Rows - 1))->SetBrushColor(0x00FFFF);
      G.SetURLShow(below(4) == 0);
      G.GetHTMLSettings()->SetNonBreakingText(below(5) == 0);
      G.GetHTMLSettings()->SetConvertSpecialChars(below(5) == 0);
    });
    ExpectFileHoldsDocumentLines(g);
  }
}

// A grid that shows links writes every cell's text the general way, the same as the one pass for
// a text that holds no web or mail address: random texts of markup characters, markup, blanks,
// control characters, line breaks of every kind and characters beyond ASCII, now and then a long
// one among them, write the same document and file either way, in HTML and in XHTML.
TEST_F(HTMLFileLines, TextsWithoutAddressesWriteAsTheGeneralWayWrites) {
  static const char16_t* const Pieces[] = {
      u"a",  u"Z\u00FC", u" ",    u"\r",    u"\n",         u"\r\n",   u"<",
      u">",  u"&",       u"<b>",  u"</b>",  u"<br>",       u"\t",     u"\u0007",
      u"\"", u"\u4E2D",  u"\x1F", u"&amp;", u"\U0001F600", u"\u00A0x"};
  // A text that takes several times its length once escaped, longer than a row's text so far.
  String longText;
  for (int i = 0; i < 1000; ++i) longText += u"&>\r\n\u00E4\x1F \t";
  std::mt19937 rng(1217);
  const auto below = [&rng](int N) {
    return static_cast<Integer>(std::uniform_int_distribution<int>(0, N - 1)(rng));
  };
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    TNeoStringGrid* g = MakeLooksGrid<TNeoStringGrid>([&](TNeoStringGrid& G) {
      for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Cols; ++c) {
          String text;
          for (Integer n = below(5); n > 0; --n)
            text += Pieces[below(static_cast<int>(std::size(Pieces)))];
          G.SetCells(c, r, text);
        }
      if (below(2)) Bands(G);
      if (round % 3 == 0) G.SetCells(1 + below(Cols - 1), 1 + below(Rows - 1), longText);
    });
    ExpectWrittenAsWithLinks(g);
  }
}

// Each character that is escaped, breaks a line or is blank, at every place of plain texts of every
// length up to 30 units (in a block of units, in the last one that overlaps the one before, in
// texts shorter than a block), writes as the general way writes it.
TEST_F(HTMLFileLines, EscapesAtEveryPlaceWriteAsTheGeneralWayWrites) {
  std::vector<String> texts;
  for (std::size_t n = 1; n <= 30; ++n)
    for (std::size_t k = 0; k < n; ++k)
      for (const Char c : {u'&', u'<', u'>', u'\r', u'\n', u'\t', u'\x01', u' '})
        texts.push_back(String(k, u'a') + c + String(n - k - 1, u'\u00E4'));
  TNeoStringGrid* g = MakeLooksGrid<TNeoStringGrid>([&](TNeoStringGrid& G) {
    G.SetRowCount(1 + static_cast<Integer>(texts.size() / (Cols - 1)) + 1);
    for (std::size_t i = 0; i < texts.size(); ++i)
      G.SetCells(1 + static_cast<Integer>(i % (Cols - 1)), 1 + static_cast<Integer>(i / (Cols - 1)), texts[i]);
  });
  ExpectWrittenAsWithLinks(g);
}

}  // namespace html_column_looks_test
