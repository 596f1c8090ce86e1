// Printing a page of cell graphics into a PDF file as the user waits for File > Print: a grid of 21
// rows built as the demo's cells page builds it (check boxes, radio buttons and groups, bars,
// ratings, buttons, image lists, turned text, shapes, scroll bars, markup showing a picture file,
// expanders and file pictures), printed on the built-in "PDF file" printer; next to it the same
// grid without its graphics (PrintGraphics off), the texts alone.
//
//   build/release/bench/bench_neogrid_print_cells_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/PngImage.h"
#include "platform/ui/Printers.h"
#include "platform/win/Headless.h"

namespace {

namespace fs = std::filesystem;

// The cells page's grid on a form of its own (its scroll bars and expanders are controls): 15
// columns, a title row and 20 rows of graphics.
struct TCellsGrid {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TNeoStringGrid* Grid = new TNeoStringGrid(Form.get());
  TImageList Images{nullptr};
  TStringList Radio;
  String PictureFile;

  explicit TCellsGrid(const fs::path& Dir) {
    Images.SetWidth(16);
    Images.SetHeight(16);
    for (TColor colour : {TColor(0x2060C0), TColor(0x20A040), TColor(0x0000D0)}) {
      TBitmap glyph;
      glyph.SetPixelFormat(pf24bit);
      glyph.SetSize(16, 16);
      glyph.GetCanvas()->GetBrush()->SetColor(colour);
      glyph.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
      Images.Add(&glyph, nullptr);
      if (PictureFile.empty()) {
        PictureFile = UTF8ToString((Dir / "picture.png").string());
        TPngImage png;
        png.Assign(&glyph);
        png.SaveToFile(PictureFile);
      }
    }
    TNeoStringGrid* g = Grid;
    Form->SetBounds(0, 0, 1200, 520);
    g->SetParent(Form.get());
    g->SetBounds(0, 0, 1180, 500);
    g->SetGridImages(&Images);
    g->SetDefaultRowHeight(30);
    g->SetColCount(15);
    g->SetRowCount(21);
    g->SetMultilineCells(true);
    for (Integer c = 0; c < 15; ++c) {
      g->SetCells(c, 0, u"Title " + IntToStr(c));
      g->SetColWidths(c, c == 0 ? 40 : 96);
    }
    Radio.Add(u"A");
    Radio.Add(u"B");
    Radio.Add(u"C");
    for (Integer r = 1; r < 21; ++r) FillRow(r);
  }
  ~TCellsGrid() { Grid->SetGridImages(nullptr); }

  // A copy of FillRow in lib/grid/demo/CellsPage.cpp (the demo's pages are built into its program,
  // out of the benchmarks' reach): a change there belongs here too.
  void FillRow(Integer R) {
    TNeoStringGrid* g = Grid;
    g->SetCells(0, R, IntToStr(R));
    g->AddCheckBox(1, R, R % 3 == 0, false);
    g->SetCells(1, R, u"row " + IntToStr(R));
    g->AddRadioButtonGroup(2, R, rgCol, R == 1);
    g->AddRadio(3, R, 1, R % 3, &Radio);
    g->AddProgress(4, R, TColor(0x2E8B57), clWhite);
    g->SetCells(4, R, IntToStr(R * 5 % 101));
    g->AddNeoProgress(5, R, 0, 200);
    g->SetCells(5, R, IntToStr(R * 10 % 201));
    g->AddRating(6, R, 5, TColor(0x00A5FF), TColor(0xC0C0C0));
    g->SetCells(6, R, FloatToStr((R % 11) / 2.0));
    g->AddButton(7, R, 70, 22, R % 4 == 0 ? u"Disabled" : u"Press", haCenter, vaCenter);
    g->AddMultiImage(8, R, 0, haLeft, vaCenter);
    for (Integer i = 0; i <= R % 3; ++i) g->GetCellImages(8, R)->Add(i);
    g->AddRotated(9, R, R % 2 ? 20 : -20, u"turned");
    g->AddShape(10, R, static_cast<TCellShape>(R % 12), TColor(0xD08040), clBlack, haCenter,
                vaCenter);
    if (R % 5 == 0) g->AddComment(1, R, u"every fifth row");
    g->SetCells(11, R, u"one " + IntToStr(R) + u"\ntwo\nthree\nfour");
    g->AddScrollBar(11, R, true);
    if (R % 2) g->SetScrollPosition(11, R, 15);
    g->SetCells(12, R, u"<IMG src=\"file://" + PictureFile + u"\"> file " + IntToStr(R));
    g->SetCells(13, R, u"more\nsecond line\nthird line");
    g->AddExpand(13, R, 64);
    g->CreateFilePicture(14, R, false, ShrinkWithAspectRatio, 2, haCenter, vaCenter)->SetFilename(PictureFile);
  }
};

// 0: with the graphics (as the demo prints); 1: PrintGraphics off.
void BM_PrintCellsPage(benchmark::State& State) {
  const bool graphics = State.range(0) == 0;
  char pattern[] = "/tmp/neogrid-print-cells-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  setenv("CUPS_SERVER", (dir / "no-cups.sock").c_str(), 1);   // only the built-in printer
  auto* printer = new TPrinter;
  printer->SetPrinter(PdfFilePrinterName);
  printer->SetFileName(UTF8ToString((dir / "out.pdf").string()));
  delete SetPrinter(printer);
  TCellsGrid cells(dir);
  cells.Grid->GetPrintSettings()->SetPrintGraphics(graphics);
  for (auto _ : State) cells.Grid->Print();
  delete SetPrinter(nullptr);
  fs::remove_all(dir);
  State.SetLabel(graphics ? "cells page, graphics printed" : "cells page, texts only");
}

}  // namespace

BENCHMARK(BM_PrintCellsPage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
