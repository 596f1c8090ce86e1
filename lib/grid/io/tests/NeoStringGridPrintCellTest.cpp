// Printed cells, header and footer: cell print sizes against their formulas at 96 and 600 dpi,
// printed rows drawn into a 96-dpi image and into the PDF printer (rasterised and compared with
// golden pictures), border sets, blocks cut at the bottom margin, header and footer texts read
// back with pdftotext, and password cells printing their mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridLists.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridPrintRun.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "lib/gridutil/testsupport/GridUtilGolden.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/testsupport/PosixRegex.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/PngImage.h"
#include "platform/ui/Printers.h"
#include "platform/win/Surface.h"
#include "platform/win/WinGdi.h"

namespace print_cell_test {

namespace fs = std::filesystem;

// The grid with its state, and so its print layout's column widths and indents, in reach.
class TPrintProbe : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::St;
};

std::string CommandOutput(const std::string& ACommand) {
  std::string out;
  if (FILE* p = popen(ACommand.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

#define PRINTCELL_EXPECT_MATCH(Text, Pattern) \
  EXPECT_TRUE(TPosixRegex(Pattern).Matches(Text)) << "\"" << (Text) << "\" does not match " << (Pattern)

bool HavePoppler() { return !CommandOutput("command -v pdftotext && command -v pdftoppm").empty(); }

Integer Rnd(Double Value) { return static_cast<Integer>(Round(Value)); }

// A white image in MM_LOMETRIC: the preview's canvas at 96 dpi, a printer's page at Dpi.
struct TImagePage {
  TBitmap Bitmap;
  TImagePage(Integer Width, Integer Height, Integer Dpi = 96) {
    Bitmap.SetSize(Width, Height);
    Bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    Bitmap.GetCanvas()->FillRect(TRect{0, 0, Width, Height});
    SetDCResolution(Bitmap.GetCanvas()->GetHandle(), Dpi, Dpi);
    SetMapMode(Bitmap.GetCanvas()->GetHandle(), MM_LOMETRIC);
  }
  TCanvas* Canvas() { return Bitmap.GetCanvas(); }
  // A device pixel; the canvas reads pixels in its mapping mode's units.
  TColor Pixel(Integer X, Integer Y) {
    HDC dc = Bitmap.GetCanvas()->GetHandle();
    const int mode = SetMapMode(dc, MM_TEXT);
    const TColor c = ColorToRGB(Bitmap.GetCanvas()->GetPixels(X, Y)) & 0xFFFFFF;
    SetMapMode(dc, mode);
    return c;
  }
  // Back to device pixels, for saving and comparing.
  TBitmap& Done() {
    SetMapMode(Bitmap.GetCanvas()->GetHandle(), MM_TEXT);
    return Bitmap;
  }
};

// A one-page document of the built-in PDF printer in MM_LOMETRIC.
struct TPdfPage {
  std::string Dir, Path;
  std::unique_ptr<TPrinter> Printer;
  TPdfPage() {
    char pattern[] = "/tmp/zelk-printcell-XXXXXX";
    Dir = mkdtemp(pattern);
    Path = Dir + "/out.pdf";
    setenv("CUPS_SERVER", (Dir + "/no-cups.sock").c_str(), 1);   // only the built-in printer
    Printer = std::make_unique<TPrinter>();
    Printer->SetPrinter(PdfFilePrinterName);
    Printer->SetFileName(UTF8ToString(Path));
    Printer->BeginDoc();
    SetMapMode(Printer->GetHandle(), MM_LOMETRIC);
  }
  ~TPdfPage() { fs::remove_all(Dir); }
  TCanvas* Canvas() { return Printer->GetCanvas(); }
  Integer Width() { return Rnd(254.0 / TPrinter::Resolution * Printer->GetPageWidth()); }
  Integer Height() { return Rnd(254.0 / TPrinter::Resolution * Printer->GetPageHeight()); }
  std::string Text() {
    Printer->EndDoc();
    return CommandOutput("pdftotext -layout " + Path + " -");
  }
  // The page rasterised at 150 dpi, cut to its top Height pixels.
  void Rasterise(TBitmap& Out, Integer Height) {
    Printer->EndDoc();
    ASSERT_EQ(std::system(("pdftoppm -r 150 -png -singlefile " + Path + " " + Dir + "/page").c_str()), 0);
    TPngImage png;
    png.LoadFromFile(UTF8ToString(Dir + "/page.png"));
    TBitmap full;
    full.Assign(&png);
    Out.SetSize(full.GetWidth(), Height);
    Out.GetCanvas()->CopyRect(TRect{0, 0, full.GetWidth(), Height}, full.GetCanvas(),
                              TRect{0, 0, full.GetWidth(), Height});
  }
};

class TPrintCellTest : public TGridTest<TPrintProbe> {
protected:
  void MakePrintGrid(Integer Cols, Integer Rows) {
    MakeGrid(TGridTestLayout{.ColCount = Cols, .RowCount = Rows});
    G->SetFixedCols(0);
    G->SetFixedRows(0);
    // The cells print in the grid's font, the print font gives the gap and the text inset.
    for (TFont* f : {G->GetFont(), G->GetPrintSettings()->GetFont()}) {
      f->SetName(u"DejaVu Sans");
      f->SetSize(10);
    }
  }
  // Starts a run on Canvas as the print layout does for one page column of the whole grid: the
  // print font's gap and text inset, and every column as wide as its widest cell.
  TPrintRun& StartRun(TCanvas* Canvas, Integer Mode, Integer PageWidth, Integer PageHeight) {
    TPrintRun& run = G->St().GetPrintRun();
    run = TPrintRun{};
    run.Canvas = Canvas;
    run.Mode = Mode;
    run.PageWidth = PageWidth;
    run.PageHeight = -PageHeight;
    run.RangeLeft = 0;
    run.RangeRight = G->GetColCount() - 1;
    TPrintSettings* s = G->GetPrintSettings();
    run.Spacing = s->GetColumnSpacing() + 20;
    run.HeaderSize = s->GetHeaderSize();
    run.FooterSize = s->GetFooterSize();
    run.TotalPages = 1;
    TFont* font = Canvas->GetFont();
    for (TFont* f : {s->GetHeaderFont(), s->GetFooterFont(), s->GetFont()}) {
      font->Assign(f);
      font->SetHeight(G->St().MapFontHeight(f->GetSize()));
      const Integer gh = Canvas->TextHeight(u"gh");
      if (f == s->GetHeaderFont()) run.HeaderTextHeight = gh;
      if (f == s->GetFooterFont()) run.FooterTextHeight = gh;
    }
    run.Gap = Canvas->TextHeight(u"gh") / 8;
    run.TextInset = Canvas->TextWidth(u"g") / 2;
    const Integer all = G->GetAllColCount() + 1;
    G->St().FPrintColWidths.assign(all, 0);
    G->St().FPrintColOffsets.assign(all + 1, 0);
    for (Integer c = 0; c < G->GetColCount(); ++c)
      for (Integer r = 0; r < G->GetRowCount(); ++r)
        if (!G->IsXMergedCell(G->DisplToRealCol(c), r))
          G->St().FPrintColWidths[c] = std::max(G->St().FPrintColWidths[c], G->St().MeasurePrintCell(G->DisplToRealCol(c), r).x);
    G->St().FPrintColOffsets[0] = s->GetLeftSize();
    for (Integer c = 0; c < G->GetColCount(); ++c)
      G->St().FPrintColOffsets[c + 1] = G->St().FPrintColOffsets[c] + G->St().FPrintColWidths[c] + run.Spacing;
    return run;
  }
  // Prints every row into a white 96-dpi image of Pixels (the preview of a page of Tenths, in 0.1
  // mm) and onto the PDF printer rasterised at 150 dpi, each compared with its golden picture
  // Name-preview.png and Name-pdf.png.
  void ExpectPrintedGoldens(const std::string& Name, TPoint Pixels, TPoint Tenths) {
    TImagePage image(Pixels.x, Pixels.y);
    StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, Tenths.x, Tenths.y);
    PrintRows(-20);
    gridutil_test::ExpectGolden(image.Done(), Name + "-preview.png", 48);
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    TPdfPage pdf;
    StartRun(pdf.Canvas(), TPrintRun::pmPrintDraw, pdf.Width(), pdf.Height());
    PrintRows(-20);
    TBitmap raster;
    pdf.Rasterise(raster, 150);
    gridutil_test::ExpectGolden(raster, Name + "-pdf.png", 48);
  }
  // Pictures the grid's cells show (the grid does not own them); freed after the grid.
  std::vector<std::unique_ptr<TBitmap>> Pictures;
  // Prints every row from the top of the page down; the y of the next row.
  Integer PrintRows(Integer Top) {
    Integer y = Top;
    for (Integer r = 0; r < G->GetRowCount(); ++r) y -= G->PrintCell(y, 0, G->GetColCount() - 1, r);
    return y;
  }
};

// ---------------------------------------------------------------------------------------------
// Fonts and sizes
// ---------------------------------------------------------------------------------------------
TEST_F(TPrintCellTest, MapFontHeightTruncatesTheScaledTenthsOfMillimetres) {
  MakePrintGrid(1, 1);
  EXPECT_EQ(G->St().MapFontHeight(10), -35);   // 2540 / 72 = 35.3
  EXPECT_EQ(G->St().MapFontHeight(12), -42);   // 42.3
  G->St().GetPrintRun().FontScale = 0.5;
  EXPECT_EQ(G->St().MapFontHeight(10), -17);
  G->St().GetPrintRun().FontScale = 1.0;
  EXPECT_EQ(G->St().MapFontSize(35), 9);
  EXPECT_EQ(G->St().MapFontSize(42), 11);
}

// One measuring case: the cell's set-up and the size the formulas give from the canvas's font.
struct TMeasureCase {
  const char* Name;
  std::function<void(TPrintProbe*)> Setup;
  // Width and height from the widths of texts and the height of "gh" in the mapped print font.
  std::function<TPoint(TCanvas*, Integer Gh)> Expected;
};

TEST_F(TPrintCellTest, MeasuredSizesFollowTheFormulasAt96And600Dpi) {
  const String longText = u"a long text that wraps over several lines in its narrow column";
  TBitmap* bitmap = Pictures.emplace_back(std::make_unique<TBitmap>()).get();
  bitmap->SetSize(16, 12);
  auto turned = [](TCanvas* C, Integer Gh, const String& Text, Integer Angle) {
    const Double a = Angle * M_PI / 180.0;
    const Integer w = C->TextWidth(Text);
    return TPoint{std::abs(Rnd(std::cos(a) * w)) + std::abs(Rnd(std::sin(a) * Gh)),
                  std::abs(Rnd(std::sin(a) * w)) + std::abs(Rnd(std::cos(a) * Gh))};
  };
  const std::vector<TMeasureCase> cases = {
      {"plain", [](TPrintProbe* G) { G->SetCells(0, 0, u"Hello"); },
       [](TCanvas* C, Integer Gh) { return TPoint{C->TextWidth(u"Hello"), Gh}; }},
      {"empty counts as gh", [](TPrintProbe*) {}, [](TCanvas* C, Integer Gh) { return TPoint{C->TextWidth(u"gh"), Gh}; }},
      {"three lines", [](TPrintProbe* G) {
         G->SetMultilineCells(true);
         G->SetCells(0, 0, u"one\r\ntwo\r\nthree");
       },
       [](TCanvas* C, Integer Gh) { return TPoint{C->TextWidth(u"three"), 3 * Gh}; }},
      {"url shown short", [](TPrintProbe* G) {
         G->SetURLShow(true);
         G->SetURLFull(false);
         G->SetCells(0, 0, u"http://example.com");
       },
       [](TCanvas* C, Integer Gh) { return TPoint{C->TextWidth(u"example.com"), Gh}; }},
      {"url shown full", [](TPrintProbe* G) {
         G->SetURLShow(true);
         G->SetURLFull(true);
         G->SetCells(0, 0, u"http://example.com");
       },
       [](TCanvas* C, Integer Gh) { return TPoint{C->TextWidth(u"http://example.com"), Gh}; }},
      {"word wrap without NoAutoSize stays on one line", [longText](TPrintProbe* G) {
         G->SetWordWrap(true);
         G->SetCells(0, 0, longText);
       },
       [longText](TCanvas* C, Integer Gh) { return TPoint{C->TextWidth(longText), Gh}; }},
      {"word wrap with NoAutoSize lays out in the print width", [longText](TPrintProbe* G) {
         G->SetWordWrap(true);
         G->GetPrintSettings()->SetNoAutoSize(true);
         G->St().FPrintColWidths.assign(4, 400);
         G->SetCells(0, 0, longText);
       },
       [longText](TCanvas* C, Integer) {
         RECT r{0, 0, 400, 0};
         const Integer h = DrawText(C->GetHandle(), longText.c_str(), static_cast<int>(longText.size()), &r, 0x0C10);
         return TPoint{400, h};
       }},
      {"rotated 0", [](TPrintProbe* G) { G->AddRotated(0, 0, 0, u"Turned"); },
       [turned](TCanvas* C, Integer Gh) { return turned(C, Gh, u"Turned", 0); }},
      {"rotated 45", [](TPrintProbe* G) { G->AddRotated(0, 0, 45, u"Turned"); },
       [turned](TCanvas* C, Integer Gh) { return turned(C, Gh, u"Turned", 45); }},
      {"rotated 90", [](TPrintProbe* G) { G->AddRotated(0, 0, 90, u"Turned"); },
       [turned](TCanvas* C, Integer Gh) { return turned(C, Gh, u"Turned", 90); }},
      {"rotated 180", [](TPrintProbe* G) { G->AddRotated(0, 0, 180, u"Turned"); },
       [turned](TCanvas* C, Integer Gh) { return turned(C, Gh, u"Turned", 180); }},
      {"rotated 270", [](TPrintProbe* G) { G->AddRotated(0, 0, 270, u"Turned"); },
       [turned](TCanvas* C, Integer Gh) { return turned(C, Gh, u"Turned", 270); }},
      {"graphics off: a check box does not widen", [](TPrintProbe* G) {
         G->SetCells(0, 0, u"Hello");
         G->AddCheckBox(0, 0, true, false);
       },
       [](TCanvas* C, Integer Gh) { return TPoint{C->TextWidth(u"Hello"), Gh}; }},
      {"graphics on: the check box's pixels widen", [](TPrintProbe* G) {
         G->SetCells(0, 0, u"Hello");
         G->AddCheckBox(0, 0, true, false);
         G->GetPrintSettings()->SetPrintGraphics(true);
       },
       [](TCanvas*, Integer) { return TPoint{-1, -1}; }},
      {"graphics on: a bitmap left of its text widens by its own pixels", [bitmap](TPrintProbe* G) {
         G->SetCells(0, 0, u"Hello");
         G->AddBitmap(0, 0, bitmap, false, haLeft, vaTop);
         G->GetPrintSettings()->SetPrintGraphics(true);
       },
       [](TCanvas*, Integer) { return TPoint{-1, -1}; }},
      {"custom size has the last word", [](TPrintProbe* G) {
         G->SetCells(0, 0, u"Hello");
         G->OnCustomCellSize = [](TObject*, TCanvas*, Integer, Integer, TPoint& Size, bool Printing) {
           if (Printing) Size = TPoint{Size.x + 1000, 777};
         };
       },
       [](TCanvas* C, Integer) { return TPoint{C->TextWidth(u"Hello") + 1000, 777}; }},
  };
  for (const bool printer : {false, true}) {
    for (const TMeasureCase& test : cases) {
      SCOPED_TRACE(std::string(printer ? "600 dpi: " : "96 dpi: ") + test.Name);
      MakePrintGrid(2, 2);
      test.Setup(G);
      std::unique_ptr<TPdfPage> pdf;
      std::unique_ptr<TImagePage> image;
      TCanvas* canvas;
      if (printer) {
        pdf = std::make_unique<TPdfPage>();
        canvas = pdf->Canvas();
      } else {
        image = std::make_unique<TImagePage>(100, 100);
        canvas = image->Canvas();
      }
      TPrintRun& run = G->St().GetPrintRun();
      run.Canvas = canvas;
      const TPoint got = G->St().MeasurePrintCell(0, 0);
      canvas->GetFont()->Assign(G->GetFont());
      canvas->GetFont()->SetHeight(G->St().MapFontHeight(G->GetFont()->GetSize()));
      Integer angle = 0;
      if (G->IsRotated(0, 0, angle)) canvas->GetFont()->SetOrientation(10 * angle);
      const Integer gh = canvas->TextHeight(u"gh");
      TPoint want = test.Expected(canvas, gh);
      if (want.x < 0) {
        const TPoint pixels = G->GetCellGraphicPrintSize(0, 0, 0, 0, 1.0);
        ASSERT_GT(pixels.x, 0);
        want = TPoint{canvas->TextWidth(u"Hello") + Rnd(pixels.x * run.PixelFactor),
                      std::max(gh, Rnd(pixels.y * run.PixelFactor))};
      }
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      if (pdf) pdf->Printer->Abort();
    }
  }
}

TEST_F(TPrintCellTest, MarkupIsMeasuredInDevicePixelsAndComesBackInTenthsOfMillimetres) {
  MakePrintGrid(2, 1);
  G->SetCells(0, 0, u"<b>Bold words</b>");
  G->SetCells(1, 0, u"Bold words");
  TImagePage image(100, 100);
  TPrintRun& run = StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 2100, 2970);
  const TPoint markup = G->St().MeasurePrintCell(0, 0), plain = G->St().MeasurePrintCell(1, 0);
  // The bold markup is at least as wide as the plain text, and one line high less the gap.
  EXPECT_GE(markup.x, plain.x);
  EXPECT_LT(markup.x, 2 * plain.x);
  EXPECT_GT(markup.y, plain.y / 2);
  EXPECT_LT(markup.y, 2 * plain.y);
  EXPECT_EQ(run.FontScale, 1.0);
}

// ---------------------------------------------------------------------------------------------
// Row advance, counting and page range
// ---------------------------------------------------------------------------------------------
TEST_F(TPrintCellTest, RowAdvanceIsTwoGapsTheHeightAndTheSpacingAndCountingDrawsNothing) {
  MakePrintGrid(2, 2);
  G->SetCells(0, 0, u"Hello");
  G->SetCells(1, 1, u"World");
  G->GetPrintSettings()->SetRowSpacing(15);
  TImagePage image(300, 120);
  TPrintRun& run = StartRun(image.Canvas(), TPrintRun::pmPreviewCount, 2100, 2970);
  const Integer h = G->St().PrintRowHeight(0);
  const Integer gh = G->St().MeasurePrintCell(0, 0).y;
  EXPECT_EQ(h, gh + gh / 8);
  EXPECT_EQ(G->PrintCell(-10, 0, 1, 0), 2 * run.Gap + h + 15);
  // Counting and pages outside the range paint nothing at all.
  Integer ink = 0;
  for (Integer y = 0; y < 120; ++y)
    for (Integer x = 0; x < 300; ++x) ink += image.Pixel(x, y) != 0xFFFFFF;
  EXPECT_EQ(ink, 0);
  run.Mode = TPrintRun::pmPreviewDraw;
  run.Page = 3;   // page 4, outside the range 1 .. 1
  EXPECT_EQ(G->PrintCell(-10, 0, 1, 0), 2 * run.Gap + h + 15);
  for (Integer y = 0; y < 120; ++y)
    for (Integer x = 0; x < 300; ++x) ink += image.Pixel(x, y) != 0xFFFFFF;
  EXPECT_EQ(ink, 0);
  // The row-height cache answers once it is on; OnPrintSetRowHeight has the last word otherwise.
  run.UseRowCache = true;
  G->OnPrintSetRowHeight = [](TObject*, Integer, Integer& Height) { Height = 999; };
  EXPECT_EQ(G->St().PrintRowHeight(0), h);
  run.UseRowCache = false;
  EXPECT_EQ(G->St().PrintRowHeight(1), 999);
}

// ---------------------------------------------------------------------------------------------
// Borders
// ---------------------------------------------------------------------------------------------
// Which sides of the cell box (Left, Top) - (Right, Bottom) in device pixels carry dark ink (or the
// colour Ink, 0x00BBGGRR).
struct TSides {
  bool Left, Top, Right, Bottom;
  bool operator==(const TSides&) const = default;
};

TSides InkedSides(TImagePage& Page, const TRect& Box, TColor Ink = 0) {
  auto dark = [&](Integer X, Integer Y) {
    for (Integer dx = -1; dx <= 1; ++dx)
      for (Integer dy = -1; dy <= 1; ++dy) {
        const TColor c = Page.Pixel(X + dx, Y + dy);
        if (Ink == 0 ? (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80 : c == Ink)
          return true;
      }
    return false;
  };
  const Integer mx = (Box.left + Box.right) / 2, my = (Box.top + Box.bottom) / 2;
  return TSides{dark(Box.left, my), dark(mx, Box.top), dark(Box.right, my), dark(mx, Box.bottom)};
}

// The device box of display column Col of a printed row at Y, Height high.
TRect DeviceBox(TPrintProbe* G, TImagePage& Page, Integer Col, Integer Span, Integer Y, Integer Height) {
  const Integer left = G->St().FPrintColOffsets[Col];
  const Integer right = G->St().FPrintColOffsets[Col + Span];
  POINT p[2] = {{left, Y}, {right, Y - Height}};
  LPtoDP(Page.Canvas()->GetHandle(), p, 2);
  return TRect{p[0].x, p[0].y, p[1].x, p[1].y};
}

TEST_F(TPrintCellTest, BorderSetsFollowTheBordersValueAndTheHandler) {
  struct TBorderCase {
    TPrintBorders Borders;
    TSides Want;
  };
  const TBorderCase cases[] = {
      {pbNoborder, {false, false, false, false}},       {pbSingle, {true, true, true, true}},
      {pbDouble, {true, true, true, true}},             {pbVertical, {true, false, true, false}},
      {pbHorizontal, {false, true, false, true}},       {pbAround, {false, false, false, false}},
      {pbAroundVertical, {true, false, true, false}},   {pbAroundHorizontal, {false, true, false, true}},
      {pbCustom, {false, false, false, false}},
  };
  for (const TBorderCase& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.Borders));
    MakePrintGrid(3, 1);
    G->SetCells(1, 0, u"Cell");
    G->GetPrintSettings()->SetBorders(test.Borders);
    TImagePage image(300, 80);
    StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 2100, 2970);
    const Integer advance = G->PrintCell(-50, 1, 1, 0);
    const TRect box = DeviceBox(G, image, 1, 1, -50, advance);
    EXPECT_TRUE(InkedSides(image, box) == test.Want);
  }
  // The handler chooses the sides and the pen.
  MakePrintGrid(3, 1);
  G->SetCells(1, 0, u"Cell");
  G->OnGetCellPrintBorder = [](TObject*, Integer, Integer ACol, TPen* APen, TCellBorders& Borders) {
    if (ACol != 1) return;
    Borders = TCellBorders{cbLeft, cbBottom};
    APen->SetColor(0x0000FF);
    APen->SetWidth(5);
  };
  TImagePage image(300, 80);
  StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 2100, 2970);
  const Integer advance = G->PrintCell(-50, 1, 1, 0);
  const TSides red = InkedSides(image, DeviceBox(G, image, 1, 1, -50, advance), 0x0000FF);
  EXPECT_TRUE(red == (TSides{true, false, false, true}));
}

TEST_F(TPrintCellTest, MergedBlocksSpanTheirColumnsAndACutBlockLosesItsBottomLine) {
  MakePrintGrid(3, 3);
  G->SetCells(0, 0, u"B");
  G->MergeCells(0, 0, 2, 2);
  G->SetCells(2, 0, u"x");
  TImagePage page(400, 200);
  TPrintRun& run = StartRun(page.Canvas(), TPrintRun::pmPreviewDraw, 2100, 2970);
  const Integer a = G->PrintCell(-20, 0, 2, 0);
  G->PrintCell(-20 - a, 0, 2, 1);
  // One box around the 2 x 2 block: no line between its columns or its rows.
  const TRect block = DeviceBox(G, page, 0, 2, -20, 2 * a);
  EXPECT_TRUE(InkedSides(page, block) == (TSides{true, true, true, true}));
  const TRect inner = DeviceBox(G, page, 0, 1, -20, a);
  EXPECT_TRUE(InkedSides(page, TRect{inner.left, inner.top, inner.right, inner.bottom}).Right == false);
  EXPECT_TRUE(InkedSides(page, TRect{block.left, block.top, block.right, inner.bottom}).Bottom == false);

  // The same block reaching below the bottom margin ends after one row, without its bottom line.
  MakePrintGrid(3, 3);
  G->SetCells(0, 0, u"B");
  G->MergeCells(0, 0, 2, 2);
  TImagePage cut(400, 200);
  TPrintRun& second = StartRun(cut.Canvas(), TPrintRun::pmPreviewDraw, 2100, 0);
  second.PageHeight = -20 - a - a / 2;   // the block's second row would cross it
  (void)run;
  G->PrintCell(-20, 0, 2, 0);
  const TRect one = DeviceBox(G, cut, 0, 2, -20, a);
  const TSides sides = InkedSides(cut, one);
  EXPECT_TRUE(sides.Left && sides.Top && sides.Right);
  EXPECT_FALSE(sides.Bottom);
  const TRect two = DeviceBox(G, cut, 0, 2, -20, 2 * a);
  EXPECT_FALSE(InkedSides(cut, two).Bottom);
}

// ---------------------------------------------------------------------------------------------
// Printed rows as pictures
// ---------------------------------------------------------------------------------------------
// A row of each kind of text and a row of each graphic type.
void FillKinds(TPrintProbe* G) {
  G->SetMultilineCells(true);
  G->SetCells(0, 0, u"Plain");
  G->SetCells(1, 0, u"12.50");
  G->SetAlignments(1, 0, taRightJustify);
  G->SetCells(2, 0, u"one\r\ntwo");
  G->SetCells(3, 0, u"<b>Bold</b> <i>it</i>");
  G->AddRotated(4, 0, 90, u"Up");
  G->SetCells(5, 0, u"Shaded");
  G->SetColors(5, 0, 0xFFE0C0);
  G->SetColorsTo(5, 0, 0x80C0FF);
  G->AddCheckBox(0, 1, true, false);
  G->SetCells(0, 1, u"On");
  G->AddRadioButton(1, 1, true);
  G->AddProgress(2, 1, clNavy, clWhite);
  G->SetInts(2, 1, 60);
  G->AddProgressPie(3, 1, clRed, 30);
  G->AddShape(4, 1, csCircle, clLime, clGreen, haLeft, vaTop);
  G->AddComment(5, 1, u"note");
  G->SetCells(5, 1, u"Note");
  G->GetPrintSettings()->SetPrintGraphics(true);
}

TEST_F(TPrintCellTest, PrintedRowsMatchTheirGoldenPicturesInThePreviewAndOnThePrinter) {
  MakePrintGrid(6, 2);
  FillKinds(G);
  TImagePage image(600, 120);
  TPrintRun& run = StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 1580, 300);
  run.PixelFactor = 254.0 / 96;
  PrintRows(-20);
  gridutil_test::ExpectGolden(image.Done(), "printed-cells-preview.png", 48);

  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  TPdfPage pdf;
  StartRun(pdf.Canvas(), TPrintRun::pmPrintDraw, pdf.Width(), pdf.Height());
  PrintRows(-20);
  TBitmap raster;
  pdf.Rasterise(raster, 200);
  gridutil_test::ExpectGolden(raster, "printed-cells-pdf.png", 48);
}

TEST_F(TPrintCellTest, BitmapsButtonsNodesAndRichTextMatchTheirGoldenPictures) {
  MakePrintGrid(4, 2);
  auto& bitmap = Pictures.emplace_back(std::make_unique<TBitmap>());
  bitmap->SetSize(16, 16);
  bitmap->GetCanvas()->GetBrush()->SetColor(clRed);
  bitmap->GetCanvas()->FillRect(TRect{0, 0, 16, 16});
  bitmap->GetCanvas()->GetBrush()->SetColor(clBlue);
  bitmap->GetCanvas()->FillRect(TRect{4, 4, 12, 12});
  G->AddNode(0, 2);
  G->SetCells(0, 0, u"Node");
  G->AddBitmap(1, 0, bitmap.get(), false, haLeft, vaTop);
  G->SetCells(1, 0, u"Pic");
  G->AddButton(2, 0, 40, 20, u"Go", haLeft, vaTop);
  G->SetCells(3, 0, u"{\\rtf1\\ansi {\\b Rich} text}");
  G->SetCells(0, 1, u"below");
  G->SetCells(3, 1, u"room for the rich text");
  G->GetPrintSettings()->SetPrintGraphics(true);
  ExpectPrintedGoldens("printed-graphics", TPoint{400, 100}, TPoint{1050, 260});
}

// A picture, a picture read from its file, an icon with alpha and a radio group across, printed as
// the cells show them.
TEST_F(TPrintCellTest, PicturesIconsAndRadioGroupsMatchTheirGoldenPictures) {
  MakePrintGrid(4, 1);
  auto& bitmap = Pictures.emplace_back(std::make_unique<TBitmap>());
  bitmap->SetSize(24, 16);
  bitmap->GetCanvas()->GetBrush()->SetColor(clGreen);
  bitmap->GetCanvas()->FillRect(TRect{0, 0, 24, 16});
  bitmap->GetCanvas()->GetBrush()->SetColor(clYellow);
  bitmap->GetCanvas()->FillRect(TRect{6, 4, 18, 12});
  TPicture picture;
  picture.Assign(bitmap.get());
  G->AddPicture(0, 0, &picture, false, noStretch, 2, haLeft, vaTop);
  const String file = UTF8ToString(std::string(ZELK_TEST_OUTPUT) + "/printed-filepicture.bmp");
  bitmap->SaveToFile(file);
  TFilePicture filePicture;
  filePicture.SetFilename(file);
  G->AddFilePicture(1, 0, &filePicture, false, noStretch, 0, haLeft, vaTop);
  const std::string data = ZELK_TEST_DATA;
  TIcon icon;
  icon.LoadFromFile(UTF8ToString(data.substr(0, data.rfind("/lib/grid/")) + "/platform/ui/tests/data/alpha-icon.ico"));
  G->AddIcon(2, 0, &icon, haLeft, vaTop);
  TStringList items;
  items.Add(u"One");
  items.Add(u"Two");
  G->AddRadio(3, 0, 1, 1, &items);
  G->GetPrintSettings()->SetPrintGraphics(true);
  ExpectPrintedGoldens("printed-pictures", TPoint{400, 80}, TPoint{1050, 210});
}

// Where the ink of one colour lies in a part of a page, in device pixels (empty: none).
struct TInk {
  TRect Bounds{0, 0, 0, 0};
  Integer Count = 0;
};

template <class TIsInk>
TInk InkIn(TImagePage& Page, const TRect& Area, TIsInk IsInk) {
  TInk ink{TRect{Area.right, Area.bottom, Area.left, Area.top}, 0};
  for (Integer y = Area.top; y < Area.bottom; ++y)
    for (Integer x = Area.left; x < Area.right; ++x)
      if (IsInk(Page.Pixel(x, y))) {
        ++ink.Count;
        ink.Bounds = TRect{std::min(ink.Bounds.left, x), std::min(ink.Bounds.top, y), std::max(ink.Bounds.right, x + 1),
                           std::max(ink.Bounds.bottom, y + 1)};
      }
  return ink;
}

bool IsDark(TColor C) { return (C & 0xFF) < 0x80 && ((C >> 8) & 0xFF) < 0x80 && ((C >> 16) & 0xFF) < 0x80; }

// A picture beside its text prints at its own size, on its side of the cell, and the text beside
// it; a picture with text over it is no picture stretched over the text.
TEST_F(TPrintCellTest, APictureBesideItsTextPrintsAtItsSizeAndLeavesTheTextInView) {
  auto& red = Pictures.emplace_back(std::make_unique<TBitmap>());
  red->SetSize(16, 16);
  red->GetCanvas()->GetBrush()->SetColor(clRed);
  red->GetCanvas()->FillRect(TRect{0, 0, 16, 16});
  TPicture picture;
  picture.Assign(red.get());
  struct TCase {
    const char* Name;
    std::function<void(TPrintProbe*)> Add;
    bool TextLeft;   // the text left of the picture, else right of it
  };
  const TCase cases[] = {
      {"bitmap left", [&](TPrintProbe* G) { G->AddBitmap(0, 0, red.get(), false, haLeft, vaTop); }, false},
      {"bitmap right", [&](TPrintProbe* G) { G->AddBitmap(0, 0, red.get(), false, haRight, vaTop); }, true},
      {"picture as it is", [&](TPrintProbe* G) { G->AddPicture(0, 0, &picture, false, noStretch, 0, haLeft, vaTop); },
       false},
      {"picture shrunk only when too large",
       [&](TPrintProbe* G) { G->AddPicture(0, 0, &picture, false, ShrinkWithAspectRatio, 0, haLeft, vaTop); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakePrintGrid(1, 1);
    G->SetCells(0, 0, u"Text");
    c.Add(G);
    G->GetPrintSettings()->SetPrintGraphics(true);
    G->GetPrintSettings()->SetBorders(pbNoborder);
    TImagePage image(200, 60);
    StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 520, 150);
    const Integer advance = G->PrintCell(-20, 0, 0, 0);
    const TRect box = DeviceBox(G, image, 0, 1, -20, advance);
    const TInk pic = InkIn(image, box, [](TColor C) { return C == clRed; });
    const TInk text = InkIn(image, box, IsDark);
    // 16 screen pixels are 42 tenths of a millimetre, 16 pixels of the 96-dpi page again.
    EXPECT_NEAR(pic.Bounds.right - pic.Bounds.left, 16, 1);
    EXPECT_NEAR(pic.Bounds.bottom - pic.Bounds.top, 16, 1);
    EXPECT_GT(text.Count, 20) << "the text is printed and not covered";
    if (c.TextLeft) {
      EXPECT_LE(text.Bounds.right, pic.Bounds.left);
      EXPECT_NEAR(pic.Bounds.right, box.right, 2) << "the picture at the cell's right edge";
    } else {
      EXPECT_GE(text.Bounds.left, pic.Bounds.right);
      EXPECT_NEAR(pic.Bounds.left, box.left, 2) << "the picture at the cell's left edge";
    }
    image.Done();
  }
}

// A progress bar's percentage prints in the cell's font as large as the cell's text prints, on
// the 96-dpi preview and on a 600-dpi page alike, and inside the bar's frame.
TEST_F(TPrintCellTest, AProgressBarsPercentagePrintsAsLargeAsTheCellsTextInsideTheBar) {
  const auto width = [](const TRect& R) { return R.right - R.left; };
  const auto height = [](const TRect& R) { return R.bottom - R.top; };
  for (const Integer dpi : {96, 600}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    MakePrintGrid(2, 1);
    G->SetCells(0, 0, u"0%");
    G->AddProgress(1, 0, clNavy, clWhite);   // at 0 the bar is white and its text "0%" black
    G->GetPrintSettings()->SetPrintGraphics(true);
    G->GetPrintSettings()->SetBorders(pbNoborder);
    const TPoint tenths{600, 150};
    TImagePage image(Rnd(tenths.x * dpi / 254.0), Rnd(tenths.y * dpi / 254.0), dpi);
    StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, tenths.x, tenths.y);
    const Integer advance = G->PrintCell(-20, 0, 1, 0);
    const TInk plain = InkIn(image, DeviceBox(G, image, 0, 1, -20, advance), IsDark);
    const TRect cell = DeviceBox(G, image, 1, 1, -20, advance);
    const TInk frame = InkIn(image, cell, [](TColor C) { return C == 0x808080; });
    const TInk percent = InkIn(image, cell, IsDark);
    ASSERT_GT(plain.Count, 0);
    ASSERT_GT(frame.Count, 0) << "the bar's frame";
    ASSERT_GT(percent.Count, 0) << "the bar's text";
    EXPECT_NEAR(height(percent.Bounds), height(plain.Bounds), 2);
    EXPECT_NEAR(width(percent.Bounds), width(plain.Bounds), 2);
    EXPECT_GT(percent.Bounds.left, frame.Bounds.left);
    EXPECT_GT(percent.Bounds.top, frame.Bounds.top);
    EXPECT_LT(percent.Bounds.right, frame.Bounds.right);
    EXPECT_LT(percent.Bounds.bottom, frame.Bounds.bottom);
    image.Done();
  }
}

// The object of an interfaced cell: a green square with a red left half.
class TPrintedCellObject : public TInterfacedPersistent, public IInterfacedCell {
public:
  void Draw(TCanvas* Canvas, const TRect& R, Integer, Integer, bool, TNeoStringGrid*) override {
    Canvas->GetBrush()->SetColor(clLime);
    Canvas->FillRect(R);
    Canvas->GetBrush()->SetColor(clRed);
    Canvas->FillRect(TRect{R.left, R.top, (R.left + R.right) / 2, R.bottom});
  }
  Integer GetWidth() override { return 20; }
  Integer GetHeight() override { return 20; }
  bool IsBackground() override { return false; }
};

TEST_F(TPrintCellTest, AnInterfacedCellsObjectDrawsItsPicture) {
  MakePrintGrid(1, 1);
  static TPrintedCellObject object;   // the caller's, and so outliving the grid
  G->AddInterfacedCell(0, 0, &object);
  G->GetPrintSettings()->SetPrintGraphics(true);
  TImagePage image(200, 100);
  StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 500, 250);
  PrintRows(-20);
  Integer red = 0, green = 0, redRight = 0, greenLeft = 200;
  for (Integer y = 0; y < 100; ++y)
    for (Integer x = 0; x < 200; ++x) {
      const TColor c = image.Pixel(x, y);
      if (c == clRed) {
        ++red;
        redRight = std::max(redRight, x);
      } else if (c == clLime) {
        ++green;
        greenLeft = std::min(greenLeft, x);
      }
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 50);
  EXPECT_LE(redRight, greenLeft) << "the object's left half is red";
  image.Done();
}

// A cell's list of image-list images prints them one after the other, as the cell shows them:
// across, or one under the other.
TEST_F(TPrintCellTest, ImageListsOfACellPrintTheirImagesInTheirOrder) {
  MakePrintGrid(2, 1);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  for (TColor colour : {TColor(clRed), TColor(clBlue)}) {
    auto& b = Pictures.emplace_back(std::make_unique<TBitmap>());
    b->SetSize(16, 16);
    b->GetCanvas()->GetBrush()->SetColor(colour);
    b->GetCanvas()->FillRect(TRect{0, 0, 16, 16});
    images.Add(b.get(), nullptr);
  }
  G->SetGridImages(&images);
  G->AddMultiImage(0, 0, 0, haLeft, vaTop);   // across
  G->AddMultiImage(1, 0, 1, haLeft, vaTop);   // one under the other
  for (Integer c : {0, 1}) {
    G->GetCellImages(c, 0)->Add(1);
    G->GetCellImages(c, 0)->Add(0);
  }
  G->GetPrintSettings()->SetPrintGraphics(true);
  TImagePage image(300, 120);
  StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 780, 300);
  PrintRows(-20);
  // The device pixels of each colour in a column's part of the page: their boxes' centres.
  const auto centre = [&](TColor Colour, Integer FromX, Integer ToX) {
    Integer n = 0;
    Double x = 0, y = 0;
    for (Integer py = 0; py < 120; ++py)
      for (Integer px = FromX; px < ToX; ++px)
        if (image.Pixel(px, py) == Colour) {
          ++n;
          x += px;
          y += py;
        }
    EXPECT_GT(n, 100) << "colour " << Colour << " in x " << FromX << " .. " << ToX;
    return TPoint{n ? Rnd(x / n) : -1, n ? Rnd(y / n) : -1};
  };
  const Integer split = Rnd((G->St().FPrintColOffsets[1] - G->St().GetPrintRun().Spacing / 2) * 96 / 254.0);
  const TPoint blueA = centre(clBlue, 0, split), redA = centre(clRed, 0, split);
  EXPECT_LT(blueA.x, redA.x) << "across: the first index comes first";
  EXPECT_NEAR(blueA.y, redA.y, 1);
  const TPoint blueD = centre(clBlue, split, 300), redD = centre(clRed, split, 300);
  EXPECT_LT(blueD.y, redD.y) << "down: the first index on top";
  EXPECT_NEAR(blueD.x, redD.x, 1);
  image.Done();
}

// One image of the grid's image list and data images whose index is their cell's value (written
// by the call into an empty cell, read from the cell's text otherwise), each at its own size.
TEST_F(TPrintCellTest, AnImageIndexAndDataImagesMatchTheirGoldenPictures) {
  MakePrintGrid(3, 1);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  for (auto [outer, inner] : {std::pair{TColor(clRed), TColor(clBlue)}, std::pair{TColor(clGreen), TColor(clYellow)}}) {
    auto& b = Pictures.emplace_back(std::make_unique<TBitmap>());
    b->SetSize(16, 16);
    b->GetCanvas()->GetBrush()->SetColor(outer);
    b->GetCanvas()->FillRect(TRect{0, 0, 16, 16});
    b->GetCanvas()->GetBrush()->SetColor(inner);
    b->GetCanvas()->FillRect(TRect{4, 4, 12, 12});
    images.Add(b.get(), nullptr);
  }
  G->SetGridImages(&images);
  G->AddImageIdx(0, 0, 1, haLeft, vaTop);
  G->AddDataImage(1, 0, 0, haLeft, vaTop);
  G->SetCells(2, 0, u"1");
  G->AddDataImage(2, 0, 0, haLeft, vaTop);
  G->GetPrintSettings()->SetPrintGraphics(true);
  ExpectPrintedGoldens("printed-image-index", TPoint{400, 60}, TPoint{1050, 160});
  G->SetGridImages(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Header and footer
// ---------------------------------------------------------------------------------------------
TEST_F(TPrintCellTest, PageNumberTextsWithTotalAloneAndByPageColumn) {
  MakePrintGrid(1, 1);
  TImagePage image(10, 10);
  TPrintRun& run = StartRun(image.Canvas(), TPrintRun::pmPreviewDraw, 2100, 2970);
  struct TCase {
    Integer Page, Total, PageRow, PageColumn;
    bool Several;
    const char16_t* Want;
  };
  const TCase cases[] = {
      {1, 5, 0, 1, false, u"2/5"}, {0, 1, 0, 1, false, u"1"},   {0, -1, 0, 1, false, u"1"},
      {0, 6, 0, 1, true, u"1-1"},  {1, 6, 1, 1, true, u"2-1"}, {2, 6, 0, 2, true, u"1-2"},
  };
  for (const TCase& c : cases) {
    run.Page = c.Page;
    run.TotalPages = c.Total;
    run.PageRow = c.PageRow;
    run.PageColumn = c.PageColumn;
    run.SeveralPageColumns = c.Several;
    EXPECT_EQ(G->St().PrintPageNumberText(), String(c.Want));
  }
  // Offsets and the event.
  run.SeveralPageColumns = false;
  run.PageColumn = 1;
  run.Page = 1;
  run.TotalPages = 5;
  G->GetPrintSettings()->SetPageNumberOffset(10);
  G->GetPrintSettings()->SetMaxPagesOffset(20);
  EXPECT_EQ(G->St().PrintPageNumberText(), u"12/25");
  G->OnPrintGetPageNum = [](TObject*, Integer PageNum, Integer PageColNum, String& Text) {
    Text += u" (" + IntToStr(PageNum) + u"," + IntToStr(PageColNum) + u")";
  };
  EXPECT_EQ(G->St().PrintPageNumberText(), u"12/25 (2,1)");
}

// The non-empty lines of pdftotext's layout.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : Text + "\n") {
    if (ch != '\n' && ch != '\f') {
      line += ch;
      continue;
    }
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    line.clear();
  }
  return lines;
}

TEST_F(TPrintCellTest, HeaderAndFooterOrderTheirItemsByPositionAndTitleLinesPushTheRows) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  MakePrintGrid(1, 1);
  TPrintSettings* s = G->GetPrintSettings();
  s->SetDateFormat(u"yyyy");
  s->SetHeaderSize(100);
  s->SetFooterSize(100);
  s->SetLeftSize(100);
  s->SetRightSize(100);
  s->SetTime(ppTopLeft);
  s->SetDate(ppTopLeft);
  s->SetPageNr(ppTopLeft);
  s->SetPagePrefix(u"Page");
  s->SetTitle(ppBottomRight);
  s->SetTitleText(u"Report");
  {
    TPdfPage pdf;
    TPrintRun& run = StartRun(pdf.Canvas(), TPrintRun::pmPrintDraw, pdf.Width(), pdf.Height());
    run.Page = 1;
    run.TotalPages = 5;
    EXPECT_EQ(G->St().PrintPageHeaderFooter(), 0);   // page 2 is outside the page range 1 .. 1
    run.Page = 0;
    EXPECT_EQ(G->St().PrintPageHeaderFooter(), 0);
    const std::vector<std::string> lines = Lines(pdf.Text());
    ASSERT_EQ(lines.size(), 2u);
    // Left: title, page, date, time; the footer's right text at the right.
    PRINTCELL_EXPECT_MATCH(lines[0], "^ *Page 1/5 +[0-9]{4} [0-9]{2}:[0-9]{2} *$");
    PRINTCELL_EXPECT_MATCH(lines[1], "^ {10,}Report *$");
  }
  s->SetTime(ppTopRight);
  s->SetDate(ppTopRight);
  s->SetPageNr(ppTopRight);
  s->SetTitle(ppTopCenter);
  s->SetTitleText(u"");
  s->GetTitleLines()->SetText(u"First title line\r\nSecond title line");
  {
    TPdfPage pdf;
    TPrintRun& run = StartRun(pdf.Canvas(), TPrintRun::pmPrintDraw, pdf.Width(), pdf.Height());
    run.TotalPages = 1;
    pdf.Canvas()->GetFont()->Assign(s->GetHeaderFont());
    pdf.Canvas()->GetFont()->SetHeight(G->St().MapFontHeight(s->GetHeaderFont()->GetSize()));
    const Integer gh = pdf.Canvas()->TextHeight(u"gh");
    EXPECT_EQ(G->St().PrintPageHeaderFooter(), gh);   // one extra title line
    const std::vector<std::string> lines = Lines(pdf.Text());
    ASSERT_EQ(lines.size(), 2u);
    // Right: time, date, page (one page: no total); the title centred, its second line below.
    PRINTCELL_EXPECT_MATCH(lines[0], "^ +First title line +[0-9]{2}:[0-9]{2} [0-9]{4} Page 1 *$");
    PRINTCELL_EXPECT_MATCH(lines[1], "^ *Second title line *$");
  }
}

TEST_F(TPrintCellTest, PasswordCellsPrintTheirMask) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  MakePrintGrid(2, 1);
  G->SetCells(0, 0, u"visible");
  G->SetCells(1, 0, u"secret");
  G->OnIsPasswordCell = [](TObject*, Integer, Integer ACol, bool& Value) { Value = ACol == 1; };
  TPdfPage pdf;
  StartRun(pdf.Canvas(), TPrintRun::pmPrintDraw, pdf.Width(), pdf.Height());
  PrintRows(-200);
  const std::string text = pdf.Text();
  EXPECT_NE(text.find("visible"), std::string::npos);
  EXPECT_NE(text.find("******"), std::string::npos);
  EXPECT_EQ(text.find("secret"), std::string::npos);
}

}  // namespace print_cell_test
