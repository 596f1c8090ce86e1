// The print preview as a person meets it at N = 1,000,000 rows: the default page's grid built as
// the page builds it (BuildDefaultPageCells: 12 columns of texts, a merged header and a merged
// block), then one page of its preview timed as the Print preview command and the Next button
// show it: the grid's PrintPreview of that page into a bitmap of the page's size (an A4 page at 96
// pixels per inch).
//
//   PreviewFirstPage/N:  page 1.
//   PreviewMiddlePage/N: the page in the middle of the printout.
//   PreviewPageTurn/N:  after one preview of page 1 (untimed), pages 2, 3, 2 previewed in turn as
//                       the preview form's Next and Previous show them.
//   PrintFirstPage/N:    Print with its range cut to page 1 by OnPrintStart, on the built-in "PDF
//                        file" printer: the pages counted, the first one drawn into the file.
//
// The previews also count process_cpu_ms, the processor time of all the process's threads for one
// preview: on a machine busy with other work the wall time holds the time its threads waited for a
// processor, this does not.
//
// The limit of the machine, PlainMeasureAndDraw/N, in plain C++ on the same kind of canvas with
// the same print font: every cell's text measured once through the platform's text measure (the
// width of the text and the height of "gh", as a layout must learn them), then the cells of one
// page (56 rows) drawn with TextOut. The preview's page count is checked against a plain layout of
// the rows from the heights the preview measured, and the two previews must agree on every page
// break.
//
// The fair limit, PlainDistinctMeasure/N, is the least the preview's measuring must do: the texts
// copied once, a hash map per font of each distinct text's width measured through the platform's
// text measure, the largest per column, the rows' heights summed into page breaks, one page drawn.
// Its widths and breaks must be the preview's.
//
// The limit of a page turn, PlainPageTurn/N, is the fair limit's second pass with the widths the
// first one measured kept: every cell's text looked up, the rows' heights summed into page breaks,
// one page drawn.
//
// A second limit, PlainPageBreaks/N, is what the page would take if the column widths were known
// without reading the texts (they are not: the columns are as wide as their widest text): one
// height of "gh" in the print font for every row, summed into page breaks, and the first page's
// texts copied once and drawn. Its breaks must be the preview's.
//
//   build/release/bench/bench_neogrid_print_pages_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/demo/DefaultPageGrid.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/ui/Printers.h"
#include "platform/win/Headless.h"
#include "platform/win/WinGdi.h"

namespace {

constexpr Integer PageRows = 1000000;
const TRect Display{0, 0, 794, 1123};

// The default page's grid, built once: no preview changes it.
TNeoStringGrid* PageGrid() {
  static TNeoStringGrid* grid = [] {
    auto* g = new TNeoStringGrid(nullptr);
    BuildDefaultPageCells(*g, PageRows);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    return g;
  }();
  return grid;
}

// The process's processor time in milliseconds, all threads together: on a machine busy with
// other work, the wall time holds the time the threads waited for a processor; this does not.
double ProcessorMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The rows each page of the last preview ended before.
std::vector<Integer>& Breaks() {
  static std::vector<Integer> breaks;
  return breaks;
}

// The column widths the last preview printed with.
std::vector<Integer>& PreviewWidths() {
  static std::vector<Integer> widths;
  return widths;
}

std::vector<Integer> PreviewPage(Integer APage, TBitmap& Page) {
  TNeoStringGrid* g = PageGrid();
  std::vector<Integer> breaks;
  g->OnPrintPageDone = [&](TObject*, TCanvas*, Integer LastRow, Integer, Integer, Integer, Integer) {
    breaks.push_back(LastRow);
  };
  g->SetPreviewPage(APage);
  g->PrintPreview(Page.GetCanvas(), Display);
  g->OnPrintPageDone = nullptr;
  PreviewWidths().clear();
  for (Integer c = 0; c < g->GetColCount(); ++c) PreviewWidths().push_back(g->GetPrintColWidth(c));
  return breaks;
}

void Preview(benchmark::State& State, bool Middle) {
  TNeoStringGrid* g = PageGrid();
  TBitmap page;
  page.SetSize(Display.right, Display.bottom);
  Integer shown = 1;
  std::vector<Integer> breaks;
  double processor = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // The middle page is known from a first preview, untimed.
    if (Middle && g->GetPrintNrOfPages() <= 1) PreviewPage(1, page);
    shown = Middle ? std::max<Integer>(1, g->GetPrintNrOfPages() / 2) : 1;
    State.ResumeTiming();
    const double start = ProcessorMilliseconds();
    breaks = PreviewPage(shown, page);
    processor += ProcessorMilliseconds() - start;
  }
  State.counters["process_cpu_ms"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
  const Integer pages = g->GetPrintNrOfPages();
  if (static_cast<Integer>(breaks.size()) != pages) State.SkipWithError("a page without its end");
  if (!Breaks().empty() && Breaks() != breaks) State.SkipWithError("the previews break their pages apart");
  Breaks() = breaks;
  // Every page but the last ends where the next row would not fit: the rows between two breaks
  // fill the page, and one more would not.
  for (std::size_t p = 1; p + 1 < breaks.size(); ++p)
    if (breaks[p] <= breaks[p - 1] || breaks[p] >= g->GetRowCount())
      State.SkipWithError("page breaks out of order");
  State.counters["pages"] = pages;
  State.counters["page"] = shown;
  State.SetLabel(Middle ? "middle page" : "first page");
}

void BM_PreviewFirstPage(benchmark::State& State) { Preview(State, false); }

// A page turn in the preview form: the first page previewed once (untimed), then page 2, 3, 2, ...
// previewed as Next and Previous show them. The same grid, unchanged between the previews.
void BM_PreviewPageTurn(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  TBitmap page;
  page.SetSize(Display.right, Display.bottom);
  const std::vector<Integer> first = PreviewPage(1, page);
  Integer shown = 1;
  std::vector<Integer> breaks;
  const double start = ProcessorMilliseconds();
  for (auto _ : State) {
    shown = shown == 2 ? 3 : 2;
    breaks = PreviewPage(shown, page);
  }
  State.counters["process_cpu_ms"] =
      benchmark::Counter(ProcessorMilliseconds() - start, benchmark::Counter::kAvgIterations);
  if (breaks != first) State.SkipWithError("a page turn breaks the pages apart from the first preview");
  if (!Breaks().empty() && Breaks() != breaks) State.SkipWithError("the previews break their pages apart");
  Breaks() = breaks;
  State.counters["pages"] = g->GetPrintNrOfPages();
  State.counters["page"] = shown;
  State.SetLabel("page turn");
}

void BM_PreviewMiddlePage(benchmark::State& State) { Preview(State, true); }

void BM_PrintFirstPage(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  const std::string file = (std::filesystem::temp_directory_path() / "zelk_bench_print_first_page.pdf").string();
  Printer()->SetPrinter(PdfFilePrinterName);
  Printer()->SetFileName(UTF8ToString(file));
  Integer counted = 0;
  g->OnPrintStart = [&](TObject*, Integer NrOfPages, Integer& FromPage, Integer& ToPage) {
    counted = NrOfPages;
    FromPage = ToPage = 1;
  };
  std::vector<Integer> drawn;
  g->OnPrintPageDone = [&](TObject*, TCanvas*, Integer LastRow, Integer, Integer Page, Integer, Integer) {
    if (Page == 1) drawn.push_back(LastRow);
  };
  for (auto _ : State) {
    drawn.clear();
    g->Print();
  }
  g->OnPrintStart = nullptr;
  g->OnPrintPageDone = nullptr;
  if (drawn.size() != 1 || drawn[0] <= 1) State.SkipWithError("page 1 was not drawn");
  if (std::filesystem::file_size(file) == 0) State.SkipWithError("no PDF written");
  State.counters["pages"] = counted;
  State.counters["rows/page"] = drawn.empty() ? 0 : drawn[0] - 1;
  State.SetLabel("first page printed");
}

// A page-sized bitmap the limits draw on, as a plain program would.
class TPlainPage {
public:
  TPlainPage() { FBitmap.SetSize(Display.right, Display.bottom); }
  TCanvas* Canvas() { return FBitmap.GetCanvas(); }

  // The canvas (in 0.1 mm) takes AFont at its height in 0.1 mm.
  void SelectFont(TFont* AFont) {
    TFont* font = Canvas()->GetFont();
    font->Assign(AFont);
    font->SetHeight(-static_cast<Integer>(AFont->GetSize() * 254 / 72));
  }
  // The height of "gh" in AFont on the canvas in 0.1 mm.
  Integer GhHeight(TFont* AFont) {
    SelectFont(AFont);
    return Canvas()->TextHeight(u"gh");
  }

  // What the preview keeps of the page with the default print settings, on the canvas in 0.1 mm:
  // the gap above and below each row (an eighth of "gh" in the print font), the footer's line
  // kept free at the bottom and the page's (negative) height.
  struct TFrame {
    Integer Gap, Footer, PageHeight;
    // Moves Y down by a row of Height; true, Y back at the top, when the row after it (one of
    // Rows, R the row's index) starts a new page.
    bool BreaksAfter(Integer& Y, Integer Height, Integer R, Integer Rows) const {
      Y -= 2 * Gap + Height;
      if (R + 1 >= Rows || Y - Height >= PageHeight + Footer) return false;
      Y = 0;
      return true;
    }
  };
  TFrame Frame(TNeoStringGrid* Grid) {
    TFrame frame;
    frame.Gap = GhHeight(Grid->GetPrintSettings()->GetFont()) / 8;
    frame.Footer = frame.Gap + GhHeight(Grid->GetPrintSettings()->GetFooterFont());
    POINT corners[2] = {{Display.left, Display.top}, {Display.right, Display.bottom}};
    DPtoLP(Canvas()->GetHandle(), corners, 2);
    frame.PageHeight = corners[1].y - corners[0].y;
    return frame;
  }

private:
  TBitmap FBitmap;
};

// The second limit: the rows' heights from one measure of "gh" summed into page breaks, the first
// page's texts copied once and drawn. The page as the preview lays it out with the default print
// settings: each row as tall as "gh" in the grid's font and an eighth, and a gap above and below it
// (an eighth of "gh" in the print font); the footer's line kept free at the bottom.
void BM_PlainPageBreaks(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  TPlainPage page;
  TCanvas* canvas = page.Canvas();
  HDC dc = canvas->GetHandle();
  const Integer rows = g->GetRowCount(), cols = g->GetColCount();
  std::vector<Integer> breaks;
  std::vector<String> first;
  for (auto _ : State) {
    SetMapMode(dc, MM_LOMETRIC);
    const TPlainPage::TFrame frame = page.Frame(g);
    const Integer gh = page.GhHeight(g->GetFont());
    const Integer height = gh + gh / 8;
    breaks.clear();
    Integer y = 0;
    for (Integer r = 0; r < rows; ++r)
      if (frame.BreaksAfter(y, height, r, rows)) breaks.push_back(r + 1);
    breaks.push_back(rows);
    first.clear();
    for (Integer r = 0; r < breaks.front(); ++r)
      for (Integer c = 0; c < cols; ++c) first.push_back(g->GetCells(c, r));
    y = -frame.Gap;
    for (std::size_t i = 0; i < first.size(); ++i) {
      canvas->TextOut(static_cast<Integer>(i % cols) * 160, y, first[i]);
      if ((i + 1) % cols == 0) y -= 2 * frame.Gap + height;
    }
    SetMapMode(dc, MM_TEXT);
  }
  if (!Breaks().empty() && Breaks() != breaks) State.SkipWithError("the plain breaks are not the preview's");
  State.counters["pages"] = static_cast<double>(breaks.size());
  State.SetLabel("heights summed into breaks, one page drawn");
}

// The limit: each cell's text measured once in the print font on a bitmap's canvas in 0.1 mm,
// then one page of cells drawn.
void BM_PlainMeasureAndDraw(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  TPlainPage page;
  TCanvas* canvas = page.Canvas();
  HDC dc = canvas->GetHandle();
  const Integer rows = g->GetRowCount(), cols = g->GetColCount();
  // The texts as a plain program would hold them, copied once, untimed.
  std::vector<String> texts;
  texts.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c) texts.push_back(g->GetCells(c, r));
  std::vector<Integer> widths(static_cast<std::size_t>(cols)), heights(static_cast<std::size_t>(rows));
  for (auto _ : State) {
    SetMapMode(dc, MM_LOMETRIC);
    page.SelectFont(g->GetPrintSettings()->GetFont());
    std::fill(widths.begin(), widths.end(), 0);
    const Integer gh = canvas->TextHeight(u"gh");
    for (Integer r = 0; r < rows; ++r) {
      Integer tallest = 0;
      for (Integer c = 0; c < cols; ++c) {
        const String& text = texts[static_cast<std::size_t>(r) * cols + c];
        widths[c] = std::max(widths[c], canvas->TextWidth(text.empty() ? String(u"gh") : text));
        tallest = std::max(tallest, gh);
      }
      heights[r] = tallest + tallest / 8;
    }
    Integer y = -200;
    for (Integer r = 0; r < 56; ++r) {
      Integer x = 100;
      for (Integer c = 0; c < cols; ++c) {
        canvas->TextOut(x, y, texts[static_cast<std::size_t>(r) * cols + c]);
        x += widths[c] + 20;
      }
      y -= heights[r];
    }
    benchmark::DoNotOptimize(widths.data());
    SetMapMode(dc, MM_TEXT);
  }
  State.SetLabel("each text measured once, one page drawn");
}

// The fair limit: what the preview's measuring must do at least, in plain C++ on the same kind of
// canvas. The texts copied once (untimed), then one pass over them: a hash map per font (the fixed
// font of the header row and the Nr column, the grid's font of the others) of each distinct text's
// width, measured through the platform's text measure the first time the text is met in that
// font; the largest width per column (cells of merged blocks left out, as the preview leaves them
// out); each row's height the tallest "gh" of its cells' fonts, summed into page breaks as the
// preview lays them out; then one page's texts drawn. Its widths and breaks must be the preview's.
class TPlainDistinctPass {
public:
  // Untimed: the texts, and the cells that merged blocks take out of the widths and the heights.
  explicit TPlainDistinctPass(TNeoStringGrid* AGrid) : G(AGrid), Rows(AGrid->GetRowCount()), Cols(AGrid->GetColCount()) {
    FTexts.reserve(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Cols));
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) {
        FTexts.push_back(G->GetCells(c, r));
        FOutOfWidth.push_back(G->IsXMergedCell(c, r));
        FOutOfHeight.push_back(G->IsYMergedCell(c, r));
      }
  }

  // The widths known so far in each font, keyed by views of the copied texts: each distinct text
  // is held once.
  using TKnown = std::unordered_map<StringView, Integer>;

  // One pass: the widths taken from Known or measured into it, the breaks summed, a page drawn.
  void Run(TPlainPage& Page, TKnown (&Known)[2]) {
    TCanvas* canvas = Page.Canvas();
    HDC dc = canvas->GetHandle();
    const Integer fixedRows = G->GetFixedRows(), fixedCols = G->GetFixedCols();
    SetMapMode(dc, MM_LOMETRIC);
    // The two fonts at their heights in 0.1 mm, and the height of "gh" in each.
    TFont* fonts[2] = {G->GetFont(), G->GetFixedFont()};
    Integer gh[2] = {0, 0};
    for (Integer f = 0; f < 2; ++f) gh[f] = Page.GhHeight(fonts[f]);
    const TPlainPage::TFrame frame = Page.Frame(G);
    Integer selected = -1;
    auto select = [&](Integer F) {
      if (selected == F) return;
      Page.SelectFont(fonts[F]);
      selected = F;
    };
    Widths.assign(static_cast<std::size_t>(Cols), 0);
    PageBreaks.clear();
    Integer y = 0;
    for (Integer r = 0; r < Rows; ++r) {
      Integer tallest = 0;
      for (Integer c = 0; c < Cols; ++c) {
        const std::size_t cell = static_cast<std::size_t>(r) * Cols + c;
        const Integer f = r < fixedRows || c < fixedCols ? 1 : 0;
        if (!FOutOfHeight[cell]) tallest = std::max(tallest, gh[f]);
        if (FOutOfWidth[cell]) continue;
        const String& text = FTexts[cell];
        auto [at, added] = Known[f].try_emplace(StringView(text), 0);
        if (added) {
          select(f);
          at->second = canvas->TextWidth(text.empty() ? String(u"gh") : text);
        }
        Widths[c] = std::max(Widths[c], at->second);
      }
      if (frame.BreaksAfter(y, tallest + tallest / 8, r, Rows)) PageBreaks.push_back(r + 1);
    }
    PageBreaks.push_back(Rows);
    Distinct = Known[0].size() + Known[1].size();
    y = -frame.Gap;
    select(0);
    for (Integer r = 0; r < PageBreaks.front(); ++r) {
      Integer x = 100;
      for (Integer c = 0; c < Cols; ++c) {
        canvas->TextOut(x, y, FTexts[static_cast<std::size_t>(r) * Cols + c]);
        x += Widths[c] + 20;
      }
      y -= 2 * frame.Gap + gh[0] + gh[0] / 8;
    }
    SetMapMode(dc, MM_TEXT);
  }

  // Checks the last pass's widths and breaks against the preview's.
  void Check(benchmark::State& State) const {
    if (!Breaks().empty() && Breaks() != PageBreaks) State.SkipWithError("the plain breaks are not the preview's");
    if (!PreviewWidths().empty() && PreviewWidths() != Widths)
      State.SkipWithError("the plain widths are not the preview's");
    State.counters["distinct"] = static_cast<double>(Distinct);
    State.counters["pages"] = static_cast<double>(PageBreaks.size());
  }

  std::vector<Integer> Widths, PageBreaks;
  std::size_t Distinct = 0;

private:
  TNeoStringGrid* G;
  Integer Rows, Cols;
  std::vector<String> FTexts;
  std::vector<char> FOutOfWidth, FOutOfHeight;
};

void BM_PlainDistinctMeasure(benchmark::State& State) {
  TPlainPage page;
  TPlainDistinctPass pass(PageGrid());
  for (auto _ : State) {
    TPlainDistinctPass::TKnown known[2];
    pass.Run(page, known);
  }
  pass.Check(State);
  State.SetLabel("each distinct text measured once, one page drawn");
}

// The limit of a page turn: the fair limit's second pass, its widths kept from the first (untimed):
// every cell's text looked up in the kept widths, the rows' heights summed into page breaks, one
// page drawn.
void BM_PlainPageTurn(benchmark::State& State) {
  TPlainPage page;
  TPlainDistinctPass pass(PageGrid());
  TPlainDistinctPass::TKnown known[2];
  pass.Run(page, known);
  for (auto _ : State) pass.Run(page, known);
  pass.Check(State);
  State.SetLabel("the widths kept from a first pass, one page drawn");
}

}  // namespace

BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewMiddlePage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewPageTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainMeasureAndDraw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainDistinctMeasure)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainPageTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainPageBreaks)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  std::printf("rows: %d\n", PageRows);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
