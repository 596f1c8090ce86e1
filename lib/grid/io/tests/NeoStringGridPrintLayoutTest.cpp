// The print layout of a 5,000-row grid, as the preview lays it out page after page and as a print
// lays it out: the page count, the row each page ends before, the column widths and the row
// heights, under a few settings (row heights of one to four lines, word wrap in a column, hidden
// rows, a merged block, fitting to the page, repeated fixed rows, a wide column cut over page
// columns). The expected layouts were taken from the engine as it measured every cell anew for
// every run; the preview of any page lays out the same pages, and a change to the grid or the
// settings between two pages shows on the next one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGridRoutinesInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridPrintRun.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/win/Surface.h"
#include "platform/win/WinGdi.h"

namespace print_layout_test {

constexpr Integer DataRows = 5000;
constexpr Integer Cols = 6;
const TRect Display{0, 0, 794, 1123};

// What one preview or print laid out: per page the row that follows its last row, the column
// widths and the printed rows' heights.
struct TLayout {
  Integer Pages = 0;
  std::vector<Integer> NextRows;
  std::vector<Integer> Widths;
  std::vector<Integer> Heights;
  bool operator==(const TLayout&) const = default;
};

// FNV-1a over the numbers: a short fingerprint of a long list.
std::uint64_t Fingerprint(const std::vector<Integer>& Values) {
  std::uint64_t h = 1469598103934665603ull;
  for (Integer v : Values)
    for (int b = 0; b < 4; ++b) {
      h ^= (static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFF;
      h *= 1099511628211ull;
    }
  return h;
}

std::string Describe(const TLayout& L) {
  std::string s = "pages " + std::to_string(L.Pages) + " widths";
  for (Integer w : L.Widths) s += " " + std::to_string(w);
  s += " breaks " + std::to_string(Fingerprint(L.NextRows)) + " heights " + std::to_string(Fingerprint(L.Heights));
  return s;
}

class TPrintLayoutTest : public TGridTest<> {
protected:
  // The grid's, its fixed cells' and the print's fonts DejaVu Sans of 8 points.
  // A grid of 3,001 rows (one fixed) without a fixed column: row numbers, Text in column 1 every
  // 700th row and a short text elsewhere, numbers in column 2.
  void MakeEvery700thGrid(const String& Text) {
    MakeGrid(TGridTestLayout{.ColCount = 3, .RowCount = 3001});
    G->SetFixedCols(0);
    G->SetFixedRows(1);
    UseSmallFonts();
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      G->SetCells(0, r, IntToStr(r));
      G->SetCells(1, r, r % 700 == 9 ? Text : String(u"Anna"));
      G->SetCells(2, r, IntToStr(r * 37 % 1000));
    }
  }

  // The rows ahead, read on the caller's thread and on several, lay out as each cell alone, and the
  // next preview alike.
  void ExpectRowsAheadLayOutAsEachCellAlone() {
    TPrintRun& run = G->St().GetPrintRun();
    for (const Integer threadRows : {1, 0}) {
      SCOPED_TRACE(threadRows);
      run.AheadThreadRows = threadRows;
      run.TextWidths = TPrintTextWidths();
      const TLayout layout = Preview(1);
      ExpectEachCellAlone(layout);
      EXPECT_EQ(Preview(2), layout);
    }
    run.AheadThreadRows = TPrintRun().AheadThreadRows;
  }

  void UseSmallFonts() {
    for (TFont* f : {G->GetFont(), G->GetFixedFont(), S()->GetFont()}) {
      f->SetName(u"DejaVu Sans");
      f->SetSize(8);
    }
  }

  // Four columns of 3,000 rows in one font sharing their texts (numbers ending in Suffix) laid out
  // cell by cell (a handler keeps the rows ahead from being read), then with the rows ahead read on
  // the caller's thread and on several, twice each: every layout alike, and Check given the count
  // of texts each kept against the count measured cell by cell kept.
  void ExpectSharedTextsLaidOutAlike(const String& Suffix, const std::function<void(std::size_t, std::size_t)>& Check) {
    MakeGrid(TGridTestLayout{.ColCount = 4, .RowCount = 3001});
    G->SetFixedCols(0);
    G->SetFixedRows(1);
    UseSmallFonts();
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      for (Integer c = 0; c < G->GetColCount(); ++c) G->SetCells(c, r, IntToStr((r * (c + 1)) % 2500) + Suffix);
    TPrintRun& run = G->St().GetPrintRun();
    TPrintTextWidths& kept = run.TextWidths;
    kept = TPrintTextWidths();
    G->OnGetAlignment = [](TObject*, Integer, Integer, TAlignment&, TVAlignment&) {};
    const TLayout alone = Preview(1);
    G->OnGetAlignment = nullptr;
    const std::size_t distinct = kept.Count();
    ASSERT_GT(distinct, 2000u);
    for (const Integer threadRows : {0, 1}) {
      SCOPED_TRACE(threadRows);
      run.AheadThreadRows = threadRows;
      kept = TPrintTextWidths();
      EXPECT_EQ(Preview(1), alone);
      Check(kept.Count(), distinct);
      EXPECT_EQ(Preview(2), alone);
      Check(kept.Count(), distinct);
    }
    run.AheadThreadRows = TPrintRun().AheadThreadRows;
  }

  // 5,000 rows under a fixed header row: numbers, names of varied length, texts of one to four
  // lines in column 3, a long word-wrapped note in column 4 every seventh row.
  void MakeBigGrid() {
    MakeGrid(TGridTestLayout{.ColCount = Cols, .RowCount = DataRows + 1});
    G->SetFixedCols(0);
    G->SetFixedRows(1);
    G->SetMultilineCells(true);
    for (TFont* f : {G->GetFont(), G->GetPrintSettings()->GetFont()}) {
      f->SetName(u"DejaVu Sans");
      f->SetSize(8);
    }
    static const Char* const Heads[Cols] = {u"Nr", u"Name", u"Ort", u"Zeilen", u"Notiz", u"Betrag"};
    static const Char* const Names[] = {u"Anna", u"Ben Huber", u"Clara Keller-Schmid", u"Do"};
    for (Integer c = 0; c < Cols; ++c) {
      G->SetCells(c, 0, Heads[c]);
      G->SetColWidths(c, 70);
    }
    for (Integer r = 1; r <= DataRows; ++r) {
      G->SetCells(0, r, IntToStr(r));
      G->SetCells(1, r, Names[r % 4]);
      G->SetCells(2, r, String(1 + r % 9, u'w'));
      String lines = u"a";
      for (Integer i = 0; i < r % 4; ++i) lines += u"\r\nline " + IntToStr(i);
      G->SetCells(3, r, lines);
      if (r % 7 == 0) G->SetCells(4, r, u"a longer note that wraps over a few lines in its column " + IntToStr(r));
      G->SetCells(5, r, IntToStr(r * 37 % 1000) + u"." + IntToStr(r % 100));
    }
  }

  // Page APage previewed on a page-sized bitmap whose device has Dpi pixels per inch (0: the
  // screen's).
  TLayout Preview(Integer APage, Integer Dpi = 0) {
    TLayout layout;
    G->OnPrintPageDone = [&](TObject*, TCanvas*, Integer LastRow, Integer, Integer, Integer, Integer) {
      layout.NextRows.push_back(LastRow);
    };
    TBitmap page;
    page.SetSize(Display.right, Display.bottom);
    if (Dpi > 0) SetDCResolution(page.GetCanvas()->GetHandle(), Dpi, Dpi);
    G->SetPreviewPage(APage);
    G->PrintPreview(page.GetCanvas(), Display);
    G->OnPrintPageDone = nullptr;
    layout.Pages = G->GetPrintNrOfPages();
    for (Integer c = 0; c < G->GetColCount(); ++c) layout.Widths.push_back(G->GetPrintColWidth(c));
    const TPrintRun& run = G->St().GetPrintRun();
    layout.Heights.assign(run.RowHeights.begin(), run.RowHeights.end());
    return layout;
  }

  TPrintSettings* S() { return G->GetPrintSettings(); }

  // The layout's row heights and (unless the grid's widths are printed) column widths are those of
  // each cell measured alone (each in a pass of its own), on a canvas set up as the layout sets its
  // own up: the display columns and rows of the whole grid, as the preview prints them.
  void ExpectEachCellAlone(const TLayout& Layout) {
    TBitmap page;
    page.SetSize(Display.right, Display.bottom);
    TCanvas* canvas = page.GetCanvas();
    SetMapMode(canvas->GetHandle(), MM_LOMETRIC);
    canvas->GetFont()->Assign(S()->GetFont());
    canvas->GetFont()->SetHeight(G->St().MapFontHeight(S()->GetFont()->GetSize()));
    TPrintRun& run = G->St().GetPrintRun();
    run.Canvas = canvas;
    run.FontScale = 1.0;
    ASSERT_EQ(run.MeasurePass, nullptr);
    // Every text measured anew: none of the widths the layout kept.
    run.TextWidths = TPrintTextWidths(0, 0);
    const Integer cols = G->GetColCount();
    std::vector<Integer> widths(cols, 0);
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      Integer largest = 0, last = 0;
      for (Integer j = 0; j < cols; ++j) {
        const Integer c = G->DisplToRealCol(j);
        const TPoint size = G->St().MeasurePrintCell(c, r);
        if (!G->IsXMergedCell(c, r)) widths[j] = std::max(widths[j], size.x);
        if (G->IsYMergedCell(c, r)) continue;
        last = size.y;
        largest = std::max(largest, last);
      }
      const Integer height = largest > 0 ? largest : last;
      SCOPED_TRACE(r);
      ASSERT_LT(r, static_cast<Integer>(Layout.Heights.size()));
      EXPECT_EQ(Layout.Heights[r], height + height / 8);
    }
    // Without sizing the columns take the grid's widths.
    if (S()->GetNoAutoSize()) return;
    for (Integer j = 0; j < cols; ++j) EXPECT_EQ(Layout.Widths[j], widths[j]) << "column " << j;
  }
};

struct TLayoutCase {
  const char* Name;
  std::function<void(TNeoStringGrid*, TPrintSettings*)> Setup;
  const char* Expected;
};

// The layouts under each setting; page 1 and a page in the middle lay out the same pages.
TEST_F(TPrintLayoutTest, PreviewLayoutOfEachSettingIsTheMeasuredOne) {
  const std::vector<TLayoutCase> cases = {
      {"natural", [](TNeoStringGrid*, TPrintSettings*) {}, "pages 179 widths 74 273 214 79 841 101 breaks 10840881954698807220 heights 2135126243938042453"},
      {"repeated header, page numbers",
       [](TNeoStringGrid*, TPrintSettings* s) {
         s->SetRepeatFixedRows(true);
         s->SetPageNr(ppBottomCenter);
         s->SetTitle(ppTopCenter);
         s->SetTitleText(u"People");
       },
       "pages 188 widths 74 273 214 79 841 101 breaks 15164843275568334404 heights 2135126243938042453"},
      {"word wrap in the note column",
       [](TNeoStringGrid* g, TPrintSettings* s) {
         s->SetNoAutoSize(true);
         g->OnGetWordWrap = [](TObject*, Integer ACol, Integer, bool& W) { W = ACol == 4; };
       },
       "pages 205 widths 196 196 196 196 196 196 breaks 11119147302968151515 heights 14714748017821871886"},
      {"fit always", [](TNeoStringGrid*, TPrintSettings* s) { s->SetFitToPage(fpAlways); }, "pages 235 widths 86 346 267 103 1057 118 breaks 4259236191365665266 heights 6725487769606849454"},
      {"hidden rows and a merged block",
       [](TNeoStringGrid* g, TPrintSettings*) {
         g->MergeCells(1, 10, 2, 3);
         g->HideRows(100, 400);
       },
       "pages 168 widths 74 273 214 79 841 101 breaks 17392782961668134822 heights 4201291859968061106"},
      {"a wide column over page columns",
       [](TNeoStringGrid* g, TPrintSettings*) { g->SetCells(2, 2500, String(300, u'x')); }, "pages 537 widths 74 273 4763 79 841 101 breaks 109043601041486728 heights 2135126243938042453"},
      {"fixed sizes",
       [](TNeoStringGrid*, TPrintSettings* s) {
         s->SetNoAutoSize(true);
         s->SetNoAutoSizeRow(true);
       },
       "pages 120 widths 196 196 196 196 196 196 breaks 15484379175419323033 heights 1469598103934665603"},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeBigGrid();
    c.Setup(G, S());
    const TLayout first = Preview(1);
    EXPECT_EQ(Describe(first), c.Expected);
    const TLayout middle = Preview(first.Pages / 2);
    EXPECT_EQ(middle, first);
    const TLayout last = Preview(first.Pages);
    EXPECT_EQ(last, first);
  }
}

// What changes between two pages of a preview shows on the next page shown: a wider text widens
// its column, a taller one moves the breaks after it, and a setting changes the layout.
TEST_F(TPrintLayoutTest, ChangesBetweenTwoPagesShowOnTheNextOne) {
  MakeBigGrid();
  const TLayout before = Preview(1);
  G->SetCells(1, 4000, String(60, u'W'));
  const TLayout wider = Preview(2);
  EXPECT_GT(wider.Widths[1], before.Widths[1]);
  EXPECT_EQ(wider.Heights, before.Heights);
  G->SetCells(2, 10, u"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");
  const TLayout taller = Preview(2);
  ASSERT_FALSE(taller.NextRows.empty());
  EXPECT_LT(taller.NextRows.front(), before.NextRows.front());
  S()->SetFitToPage(fpAlways);
  const TLayout fitted = Preview(2);
  EXPECT_NE(fitted.Widths, taller.Widths);
}

// The widths of texts kept from one preview to the next are those of the texts in their fonts on
// their device: a preview after a change lays out what a grid made with the change lays out in its
// first preview. Each change alters a width the first preview kept: a text of the same length, the
// font's size, style or name, a device of another resolution.
TEST_F(TPrintLayoutTest, WidthsKeptFromAnEarlierPreviewAreThoseOfTheTextsAsTheyStand) {
  struct TKeptCase {
    const char* Name;
    std::function<void(TNeoStringGrid*)> Change;
    Integer Dpi;
  };
  const std::vector<TKeptCase> cases = {
      {"a text of the same length", [](TNeoStringGrid* g) { g->SetCells(1, 30, u"WWWWWWWWWWWWWWWW"); }, 0},
      {"the font's size", [](TNeoStringGrid* g) { g->GetFont()->SetSize(11); }, 0},
      {"the font's style", [](TNeoStringGrid* g) { g->GetFont()->SetStyle(TFontStyles{fsBold}); }, 0},
      {"the font's name", [](TNeoStringGrid* g) { g->GetFont()->SetName(u"DejaVu Serif"); }, 0},
      {"a device of another resolution", [](TNeoStringGrid*) {}, 300},
  };
  const TGridTestLayout small{.ColCount = 3, .RowCount = 61};
  auto build = [](TNeoStringGrid* g) {
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    for (TFont* f : {g->GetFont(), g->GetPrintSettings()->GetFont()}) {
      f->SetName(u"DejaVu Sans");
      f->SetSize(8);
    }
    for (Integer r = 0; r < g->GetRowCount(); ++r) {
      g->SetCells(0, r, IntToStr(r % 20));
      g->SetCells(1, r, r == 30 ? String(16, u'i') : String(1 + r % 9, u'n'));
      g->SetCells(2, r, u"item " + IntToStr(r % 7));
    }
  };
  for (const TKeptCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNeoStringGrid* fresh = AddGrid(small);
    build(fresh);
    c.Change(fresh);
    G = fresh;
    const TLayout expected = Preview(1, c.Dpi);

    MakeGrid(small);
    build(G);
    const TLayout before = Preview(1);
    ASSERT_NE(before.Widths, expected.Widths);
    c.Change(G);
    EXPECT_EQ(Preview(1, c.Dpi), expected);
    EXPECT_EQ(Preview(2, c.Dpi), expected);
  }
}

// Widths kept within a bound: a bound passed drops them all and keeps on from the text that passed
// it, a font beyond the bound takes the place of one the pass has not met or is measured each time.
// Under bounds of a few texts and fonts, the layouts of a grid with many texts in several fonts
// are those under the usual bounds, preview after preview, and the widths kept stay within them.
TEST_F(TPrintLayoutTest, WidthsKeptWithinATinyBoundLayOutAsUnbounded) {
  struct TBoundCase {
    const char* Name;
    std::size_t Texts, Chars, Fonts;
  };
  const std::vector<TBoundCase> cases = {
      {"five texts", 5, 1000, 16},
      {"forty characters", 1000, 40, 16},
      {"one font", 1000, 1000, 1},
      {"nothing kept", 0, 0, 16},
  };
  auto build = [this] {
    MakeBigGrid();
    for (Integer r = 1; r <= DataRows; r += 11) G->SetFontSizes(2, r, 6 + r % 5);
    for (Integer r = 3; r <= DataRows; r += 13) G->SetFontStyles(1, r, TFontStyles{fsItalic});
  };
  build();
  const TLayout expected = Preview(1);
  S()->SetFitToPage(fpAlways);
  const TLayout expectedFitted = Preview(1);
  for (const TBoundCase& c : cases) {
    SCOPED_TRACE(c.Name);
    build();
    TPrintTextWidths& kept = G->St().GetPrintRun().TextWidths;
    kept = TPrintTextWidths(c.Texts, c.Chars, c.Fonts);
    EXPECT_EQ(Preview(1), expected);
    EXPECT_LE(kept.Count(), c.Texts);
    EXPECT_EQ(Preview(3), expected);
    S()->SetFitToPage(fpAlways);
    EXPECT_EQ(Preview(2), expectedFitted);
    EXPECT_LE(kept.Count(), c.Texts);
  }
}

// The layout measures the cells of a pass one after the other on one canvas: each cell measures as
// it does alone, whatever font, markup, turn or lines the cell before it had. Rows mix bold and
// large cells, markup after a large cell, a turned cell before a plain one, lines and links, so a
// font left over from one cell would widen or narrow the next; the first column holds one text in
// three fonts, so a width kept from one font would be wrong in the others.
TEST_F(TPrintLayoutTest, CellsMeasuredInOnePassMeasureAsEachAlone) {
  MakeGrid(TGridTestLayout{.ColCount = 4, .RowCount = 13});
  G->SetFixedCols(0);
  G->SetFixedRows(1);
  G->SetMultilineCells(true);
  G->SetURLShow(true);
  G->SetURLFull(false);
  for (TFont* f : {G->GetFont(), S()->GetFont()}) {
    f->SetName(u"DejaVu Sans");
    f->SetSize(8);
  }
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    G->SetCells(0, r, u"Wide text");
    G->SetCells(1, r, r % 3 == 1 ? String(u"<b>Markup</b> text") : u"plain " + IntToStr(r));
    G->SetCells(2, r, r % 4 == 2 ? String(u"one\r\ntwo lines") : String(u"http://example.com/x"));
    G->SetCells(3, r, u"after " + IntToStr(r));
    if (r % 3 == 1) G->SetFontSizes(0, r, 16);
    if (r % 3 == 2) G->SetFontStyles(0, r, TFontStyles{fsBold, fsItalic});
    if (r % 5 == 3) G->SetFontNames(3, r, u"DejaVu Serif");
  }
  G->AddRotated(2, 5, 90, u"Turned up");
  G->AddRotated(2, 9, 45, u"Turned");
  G->MergeCells(1, 7, 2, 2);
  const TLayout layout = Preview(1);
  ASSERT_GE(layout.Pages, 1);

  ExpectEachCellAlone(layout);
}

// A grid class of a program's that prints every tenth row's cells in a font twice as large.
class TLargeTenthRowGrid : public TNeoStringGrid {
  ZELK_CLASS(TLargeTenthRowGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;

protected:
  void DoGetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override {
    TNeoStringGrid::DoGetCellPrintColor(ACol, ARow, AState, ABrush, AFont);
    if (ARow % 10 == 5) AFont->SetSize(AFont->GetSize() * 2);
  }
};

struct TColumnLookCase {
  const char* Name;
  std::function<void(TNeoStringGrid*)> Setup;
  bool OwnClass = false;
};

// Cells of a column without properties of their own share its font in the layout's pass; a cell
// or a row whose font differs in any other way still measures as it does alone: through its own
// properties (one cell in the middle of a column, a merged block), through a handler or a grid
// class of a program's (the rows' heights and widths differ only there), as a fixed cell (the
// header, the first column, a footer row, a fixed right column, also after the first column was
// hidden) and between hidden rows. The grid is laid out like the demo's page: a fixed header row
// and a fixed first column over rows of numbers and names.
TEST_F(TPrintLayoutTest, ColumnsOfPlainCellsMeasureAsEachCellAlone) {
  const std::vector<TColumnLookCase> cases = {
      {"a larger font in one cell", [](TNeoStringGrid* g) { g->SetFontSizes(2, 77, 20); }},
      {"a bold cell at the column's end", [](TNeoStringGrid* g) { g->SetFontStyles(3, 119, TFontStyles{fsBold}); }},
      {"a handler enlarging some rows",
       [](TNeoStringGrid* g) {
         g->OnGetCellPrintColor = [](TObject*, Integer ARow, Integer, TGridDrawState, TBrush*, TFont* AFont) {
           if (ARow % 10 == 5) AFont->SetSize(AFont->GetSize() * 2);
         };
       }},
      {"a program's grid class enlarging some rows", [](TNeoStringGrid*) {}, true},
      {"a handler wrapping a column",
       [](TNeoStringGrid* g) {
         g->GetPrintSettings()->SetNoAutoSize(true);
         g->OnGetWordWrap = [](TObject*, Integer ACol, Integer, bool& W) { W = ACol == 2; };
       }},
      {"a larger fixed font", [](TNeoStringGrid* g) { g->GetFixedFont()->SetSize(14); }},
      {"a fixed footer and a fixed right column",
       [](TNeoStringGrid* g) {
         g->GetFixedFont()->SetStyle(TFontStyles{fsBold});
         g->SetFixedFooters(1);
         g->SetFixedRightCols(1);
       }},
      {"the fixed first column hidden",
       [](TNeoStringGrid* g) {
         g->GetFixedFont()->SetSize(12);
         g->HideColumn(0);
       }},
      {"hidden rows and a merged block",
       [](TNeoStringGrid* g) {
         g->SetFontSizes(1, 50, 16);
         g->HideRows(30, 45);
         g->MergeCells(2, 60, 2, 3);
       }},
  };
  for (const TColumnLookCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TGridTestLayout layout{.ColCount = 5, .RowCount = 121};
    if (c.OwnClass)
      G = AddGrid<TLargeTenthRowGrid>(layout);
    else
      MakeGrid(layout);
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    UseSmallFonts();
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      G->SetCells(0, r, IntToStr(r));
      G->SetCells(1, r, r % 3 ? String(u"Anna") : String(u"Clara Keller"));
      G->SetCells(2, r, u"a note of row " + IntToStr(r * 7 % 50));
      G->SetCells(3, r, String(1 + r % 5, u'W'));
      G->SetCells(4, r, IntToStr(r * 37 % 1000));
    }
    c.Setup(G);
    ExpectEachCellAlone(Preview(1));
  }
}

// Random texts of the characters a grid holds, and of those the platform shapes otherwise:
// digits, Latin words, Latin-1, Greek, Hebrew, CJK, an emoji, a combining mark, a tab.
String RandomCellText(std::mt19937& Rng) {
  static const String pool = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-:/()%#"
                             u"\u00E4\u00F6\u00FC\u00DF\u00E9\u00A0\u2014\u20AC\u03A9\u05E9\u65E5\u0301\t";
  String text;
  const std::size_t length = Rng() % 20;
  const std::size_t from = Rng() % 4 == 0 ? pool.size() : 72;
  for (std::size_t i = 0; i < length; ++i) text.push_back(pool[Rng() % from]);
  if (Rng() % 32 == 0) text += u"\U0001F600";
  return text;
}

struct TAheadCase {
  const char* Name;
  std::function<void(TNeoStringGrid*, TPrintSettings*)> Setup;
  Integer Dpi = 0;
  // The rows read ahead at a time, and after rows without new texts (0: the run's own).
  Integer AheadRows = 0, KnownAheadRows = 0;
};

// The column widths measure the texts of the rows ahead together, in their columns' fonts, on
// several threads: the layout is the one of every cell measured on its own through the canvas
// (a handler keeps the pass reading each cell's look, so that it measures nothing ahead, and no
// width is kept), under fonts that differ by column, row kind and cell, a fitted font scale, a
// printer's resolution and cells of several lines; and the same again from widths kept. Rows whose
// every cell the rows ahead sized are not measured again: rows of empty, turned, check box and
// formula cells, markup met halfway through a block (the cells read their looks from there on), and
// rows the rows ahead size only in part lay out as each cell measured alone.
TEST_F(TPrintLayoutTest, TextsMeasuredAheadLayOutAsEachCellMeasuredOnItsOwn) {
  const std::vector<TAheadCase> cases = {
      {"natural", [](TNeoStringGrid*, TPrintSettings*) {}},
      {"fitted to the page", [](TNeoStringGrid*, TPrintSettings* s) { s->SetFitToPage(fpAlways); }},
      {"a printer's resolution", [](TNeoStringGrid*, TPrintSettings*) {}, 600},
      {"fixed cells in a larger bold font and cells of their own",
       [](TNeoStringGrid* g, TPrintSettings*) {
         g->GetFixedFont()->SetSize(12);
         g->GetFixedFont()->SetStyle(TFontStyles{fsBold});
         for (Integer r = 5; r < g->GetRowCount(); r += 11) g->SetFontStyles(2, r, TFontStyles{fsItalic});
         for (Integer r = 9; r < g->GetRowCount(); r += 13) g->SetFontNames(3, r, u"DejaVu Serif");
       }},
      {"word wrap", [](TNeoStringGrid* g, TPrintSettings*) { g->SetWordWrap(true); }},
      {"merged blocks across the blocks read ahead",
       [](TNeoStringGrid* g, TPrintSettings*) {
         g->MergeCells(1, 20, 2, 3);
         g->MergeCells(3, 98, 1, 5);
         g->MergeCells(2, 700, 3, 1);
       },
       0, 50, 7},
      {"hidden rows and columns",
       [](TNeoStringGrid* g, TPrintSettings*) {
         g->HideRows(40, 160);
         g->HideColumn(2);
       },
       0, 64, 5},
      {"fixed rows, a footer and a fixed right column",
       [](TNeoStringGrid* g, TPrintSettings* s) {
         g->SetFixedRows(3);
         g->SetFixedFooters(2);
         g->SetFixedRightCols(1);
         g->GetFixedFont()->SetStyle(TFontStyles{fsBold});
         s->SetRepeatFixedRows(true);
       },
       0, 33, 3},
      {"fonts by cell every few rows, fitted, blocks of one row",
       [](TNeoStringGrid* g, TPrintSettings* s) {
         for (Integer r = 2; r < g->GetRowCount(); r += 7) g->SetFontSizes(1, r, 12);
         for (Integer r = 4; r < g->GetRowCount(); r += 9) g->SetFontStyles(4, r, TFontStyles{fsBold});
         s->SetFitToPage(fpAlways);
       },
       0, 1, 1},
      {"empty cells, turned cells, check boxes and a formula among the rows ahead",
       [](TNeoStringGrid* g, TPrintSettings*) {
         // Column 2 is as wide as its empty cells, which the rows ahead size (the first rows, which
         // teach the pass the columns' fonts, and the rows measured cell by cell are odd; no text is
         // a link or markup): "gh" is wider than "i".
         for (Integer r = 0; r < g->GetRowCount(); ++r) {
           g->SetCells(1, r, u"name " + IntToStr(r % 50));
           g->SetCells(2, r, r % 2 || r <= 2 ? String(u"i") : String());
           g->SetCells(3, r, IntToStr(r * 13 % 777));
         }
         for (Integer r = 3; r < g->GetRowCount(); r += 11) g->SetCells(3, r, String());
         for (Integer r = 6; r < g->GetRowCount(); r += 13) g->SetCells(1, r, String());
         for (Integer r = 9; r < g->GetRowCount(); r += 98) g->AddRotated(3, r, 90, u"Turned " + IntToStr(r));
         g->AddCheckBox(4, 41, true, true);
         g->AddCheckBox(4, 43, false, false);
         g->SetCells(4, 431, u"=1+2");
       },
       0, 200, 100},
      {"markup met in the middle of a block",
       [](TNeoStringGrid* g, TPrintSettings*) {
         g->SetCells(1, 777, u"<b>bold</b> and a much longer plain text after it");
         g->SetCells(3, 900, u"a longer text after the markup than any before " + String(20, u'W'));
       },
       0, 500, 300},
      {"a wide text in a row whose other cells the rows ahead cannot size",
       [](TNeoStringGrid* g, TPrintSettings*) {
         g->SetFontSizes(2, 1200, 14);
         g->SetCells(4, 1200, String(60, u'M'));
         g->SetCells(1, 1201, String(50, u'W'));
       },
       0, 4096, 4096},
  };
  for (const TAheadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeGrid(TGridTestLayout{.ColCount = 5, .RowCount = 1501});
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    G->SetMultilineCells(true);
    UseSmallFonts();
    std::mt19937 rng(20261217);
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      G->SetCells(0, r, IntToStr(r));
      G->SetCells(1, r, RandomCellText(rng));
      G->SetCells(2, r, r % 3 ? String(u"Anna") : String(u"Clara Keller"));
      G->SetCells(3, r, r % 17 == 0 ? u"two\r\nlines " + IntToStr(r) : RandomCellText(rng));
      // Texts beyond printable ASCII: measured ahead and kept, not summed from their pairs.
      G->SetCells(4, r, IntToStr(r * 37 % 1000) + u"." + IntToStr(r % 97) + u" \u00B0");
    }
    c.Setup(G, S());
    TPrintRun& run = G->St().GetPrintRun();
    if (c.AheadRows > 0) run.AheadRows = c.AheadRows;
    if (c.KnownAheadRows > 0) run.KnownAheadRows = c.KnownAheadRows;
    TPrintTextWidths& kept = run.TextWidths;
    kept = TPrintTextWidths(0, 0);
    G->OnGetAlignment = [](TObject*, Integer, Integer, TAlignment&, TVAlignment&) {};
    const TLayout alone = Preview(1, c.Dpi);
    G->OnGetAlignment = nullptr;
    ASSERT_GT(alone.Pages, 1);
    // The rows ahead read on several threads, then on the caller's (as the previews after), each
    // time from no width kept.
    for (const Integer threadRows : {1, 0}) {
      SCOPED_TRACE(threadRows);
      run.AheadThreadRows = threadRows;
      kept = TPrintTextWidths();
      const TLayout ahead = Preview(1, c.Dpi);
      EXPECT_EQ(Describe(ahead), Describe(alone));
      EXPECT_EQ(ahead, alone);
      EXPECT_GT(kept.Count(), 1000u);
    }
    // A later preview finds every width kept, and reads the rows ahead in the smaller blocks.
    EXPECT_EQ(Preview(2, c.Dpi), alone);
    // A text edited between two previews, and one that takes the widest width of its column, are
    // measured anew on the next one, and found kept on the one after, in whatever block they fall
    // (each cell's width its own text's: the column's widest text is one cell's).
    for (Integer r : {1, 300, G->GetRowCount() - 1}) G->SetCells(4, r, u"edited " + IntToStr(r));
    G->SetCells(2, 300, u"Clara Keller-Schmid von Wattenwyl");
    kept = TPrintTextWidths(0, 0);
    G->OnGetAlignment = [](TObject*, Integer, Integer, TAlignment&, TVAlignment&) {};
    const TLayout editedAlone = Preview(1, c.Dpi);
    G->OnGetAlignment = nullptr;
    kept = TPrintTextWidths();
    EXPECT_EQ(Preview(1, c.Dpi), editedAlone);
    EXPECT_EQ(Preview(3, c.Dpi), editedAlone);
    run.AheadRows = TPrintRun().AheadRows;
    run.KnownAheadRows = TPrintRun().KnownAheadRows;
    run.AheadThreadRows = TPrintRun().AheadThreadRows;
  }
}

// Columns in one font that share their texts keep each text once, as the pass measuring cell by
// cell keeps it: a column's rows ahead read before another column of the block kept some of their
// texts find them kept, whether read on the caller's thread or on several.
TEST_F(TPrintLayoutTest, TextsSharedByColumnsAreKeptOnce) {
  ExpectSharedTextsLaidOutAlike(u"\u00B0", [](std::size_t Kept, std::size_t Distinct) { EXPECT_EQ(Kept, Distinct); });
}

// Printable ASCII texts read ahead take the widths their face's pairs give them (DejaVu Sans leaves
// digits and points to them), the same as each cell measured on its own, and are not kept:
// measuring them again costs less than keeping them.
TEST_F(TPrintLayoutTest, PlainTextsReadAheadAreMeasuredWithoutBeingKept) {
  ExpectSharedTextsLaidOutAlike(u".5", [](std::size_t Kept, std::size_t Distinct) { EXPECT_LT(Kept, Distinct / 10); });
}

// A grid class of a program's that counts more columns than the grid's own routine would.
class TCountingColumnsGrid : public TNeoStringGrid {
  ZELK_CLASS(TCountingColumnsGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  Integer TotalColCount() override { return TNeoStringGrid::TotalColCount(); }
};

// A grid class of a program's that gives cells graphics of its own.
class TOwnGraphicsGrid : public TNeoStringGrid {
  ZELK_CLASS(TOwnGraphicsGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow) override {
    return TNeoStringGrid::GetCellGraphic(ACol, ARow);
  }
};

// The rows ahead are read on other threads only while no code of a program's can run there: not
// under a handler the pass calls, nor in a grid class that overrides a routine reading a cell
// reaches; a grid of the grid's own class reads them there where the compiler names the routines.
TEST_F(TPrintLayoutTest, RowsAheadAreReadOnThreadsOnlyWithoutProgramCode) {
  MakeGrid(TGridTestLayout{.ColCount = 3, .RowCount = 10});
  EXPECT_EQ(PrintReadsAheadOnThreads(G), GridRoutinesKnown);
  G->OnGetDisplText = [](TObject*, Integer, Integer, String&) {};
  EXPECT_FALSE(PrintReadsAheadOnThreads(G));
  G->OnGetDisplText = nullptr;
  G->OnCustomCellSize = [](TObject*, TCanvas*, Integer, Integer, TPoint&, bool) {};
  EXPECT_FALSE(PrintReadsAheadOnThreads(G));
  EXPECT_FALSE(PrintReadsAheadOnThreads(AddGrid<TCountingColumnsGrid>(TGridTestLayout{.ColCount = 3, .RowCount = 10})));
  EXPECT_FALSE(PrintReadsAheadOnThreads(AddGrid<TOwnGraphicsGrid>(TGridTestLayout{.ColCount = 3, .RowCount = 10})));
}

// A grid class of a program's that shows a data check box in every fifth data row of column 1, in
// cells that hold no properties: their texts do not print.
class TDataCheckBoxGrid : public TNeoStringGrid {
  ZELK_CLASS(TDataCheckBoxGrid, TNeoStringGrid)
public:
  using TNeoStringGrid::TNeoStringGrid;
  TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow) override {
    if (ACol != 1 || ARow == 0 || ARow % 5 != 0) return TNeoStringGrid::GetCellGraphic(ACol, ARow);
    FLent.SetCellType(ctDataCheckBox);
    return &FLent;
  }

private:
  TCellGraphic FLent;
};

// The rows ahead of a grid whose class gives cells graphics of its own read the cells' texts as
// each cell reads its own: a cell under a data graphic measures no text, though it holds no
// properties (its column's widest text is under one).
TEST_F(TPrintLayoutTest, RowsAheadOfAProgramsGraphicsMeasureAsEachCellAlone) {
  G = AddGrid<TDataCheckBoxGrid>(TGridTestLayout{.ColCount = 3, .RowCount = 3001});
  G->SetFixedCols(0);
  G->SetFixedRows(1);
  UseSmallFonts();
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    G->SetCells(0, r, IntToStr(r));
    G->SetCells(1, r, r % 5 == 0 ? String(40, u'W') : String(u"Anna"));
    G->SetCells(2, r, IntToStr(r * 37 % 1000));
  }
  const TLayout layout = Preview(1);
  ExpectEachCellAlone(layout);
  EXPECT_EQ(Preview(2), layout);
}

// The rows ahead read the texts a grid shows as each cell reads its own, also where they differ
// from those it stores: links shown in their texts print as markup (where "&lt;" shows as one
// character), also those without a scheme, so a column whose widest text is a link is as wide as the link printed as markup,
// from whatever row it is met in, whether
// the rows ahead are read on the caller's thread or on several; the next preview lays out alike.
TEST_F(TPrintLayoutTest, RowsAheadOfLinksShownInTheirTextsMeasureAsEachCellAlone) {
  MakeEvery700thGrid(u"&lt;&lt;&lt;&lt; see www.example.com/" + String(30, u'w'));
  G->SetURLShowInText(true);
  ExpectRowsAheadLayOutAsEachCellAlone();
}

// The rows ahead take as plain one-line texts only those each cell measures as such: texts holding
// a character that may begin another kind (a formula's "=", markup's "<", rich text's "{", a
// colon) or a line break print as each cell alone prints them, whether the rows ahead are read on
// the caller's thread or on several. Each stands in a column of short texts, every 700th row, and
// is its column's widest text if taken as it stands; the next preview lays out alike.
TEST_F(TPrintLayoutTest, RowsAheadTakeAsPlainOnlyTheTextsEachCellMeasuresAsPlain) {
  const String wide(30, u'W');
  const std::vector<std::pair<const char*, String>> cases = {
      {"a formula", u"=1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18"},
      {"a formula with a closing tag: markup", u"=a</b>" + wide},
      {"markup", u"<b>bold</b> " + wide},
      {"a tag opened alone", u"x <br" + wide},
      {"rich text", u"{\\rtf1\\ansi " + wide + u"}"},
      {"pair encoded", u"|\\a=" + wide},
      {"a colon without a scheme", u"time: " + wide},
      {"a link", u"see http://example.com/" + wide},
      {"a mail link", u"mailto:" + wide},
      {"two lines", wide + u"\r\nand a second line"},
      {"a lone carriage return", u"a\r" + wide},
      {"a less-than sign without a tag", u"1 < 2 " + wide},
      {"plain", u"plain " + wide},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    MakeEvery700thGrid(text);
    G->SetMultilineCells(true);
    ExpectRowsAheadLayOutAsEachCellAlone();
  }
}

// The widths a pass keeps, against a plain map: texts of every length added and found again in
// turn, some of them under one hash so that they meet in the table, while it grows past thousands.
TEST(TKnownTextWidthsTest, FindsWhatWasAddedAsAMapWould) {
  struct TKept {
    std::size_t Hash;
    Integer Width;
  };
  TKnownTextWidths known;
  std::unordered_map<String, TKept> model;
  std::mt19937 random(12345);
  auto next = [&random] { return static_cast<std::uint32_t>(random()); };
  for (Integer step = 0; step < 20000; ++step) {
    String text(next() % 12, u'a');
    for (Char& ch : text) ch = static_cast<Char>(u'a' + next() % 4);
    if (const auto kept = model.find(text); kept != model.end()) {
      ASSERT_EQ(known.Find(text, kept->second.Hash), kept->second.Width);
      continue;
    }
    // One new text in eight takes the hash they all share: they are told apart by their characters.
    const std::size_t hash = next() % 8 == 0 ? std::size_t{42} : std::hash<StringView>()(text);
    ASSERT_EQ(known.Find(text, hash), -1);
    const Integer width = static_cast<Integer>(next() % 5000);
    ASSERT_TRUE(known.Add(text, hash, width));
    model.emplace(text, TKept{hash, width});
  }
  ASSERT_GT(model.size(), 2000u);
  for (const auto& [text, kept] : model) EXPECT_EQ(known.Find(text, kept.Hash), kept.Width);
  EXPECT_EQ(known.Find(u"not added", 42), -1);
  // A text longer than a block of the table is not kept.
  const String longText(std::size_t{1} << 15, u'x');
  EXPECT_FALSE(known.Add(longText, 7, 1));
  EXPECT_EQ(known.Find(longText, 7), -1);
}

// Texts looked up together find what each finds alone: kept texts, texts not kept, texts under a
// hash they share with others, and any table size, also an empty one.
TEST(TKnownTextWidthsTest, FindsTogetherWhatEachFindsAlone) {
  std::mt19937 random(424242);
  auto next = [&random] { return static_cast<std::uint32_t>(random()); };
  for (const std::size_t added : {std::size_t{0}, std::size_t{1}, std::size_t{700}, std::size_t{30000}}) {
    SCOPED_TRACE(added);
    TKnownTextWidths known;
    auto hashOf = [](const String& Text) {
      return Text.size() % 5 == 0 ? std::size_t{99} : std::hash<StringView>()(Text);
    };
    for (std::size_t i = 0; i < added; ++i) {
      const String text = u"t" + IntToStr(static_cast<Integer>(next() % 50000));
      if (known.Find(text, hashOf(text)) < 0) known.Add(text, hashOf(text), static_cast<Integer>(next() % 9000));
    }
    std::vector<String> texts;
    for (std::size_t i = 0; i < 5000; ++i) texts.push_back(u"t" + IntToStr(static_cast<Integer>(next() % 60000)));
    texts.push_back(String());
    const std::vector<StringView> views(texts.begin(), texts.end());
    std::vector<std::size_t> hashes;
    for (const String& text : texts) hashes.push_back(hashOf(text));
    std::vector<Integer> together(texts.size(), -7);
    known.FindAll(views.data(), hashes.data(), views.size(), together.data());
    std::size_t found = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(together[i], known.Find(texts[i], hashes[i])) << i;
      found += together[i] >= 0 ? 1 : 0;
    }
    if (added > 1000) {
      EXPECT_GT(found, 100u);
    }
  }
}

}  // namespace print_layout_test
