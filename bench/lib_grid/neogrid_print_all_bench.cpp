// Printing the default page whole into a PDF file as the user waits for File > Print on the built-in
// "PDF file" printer, against the limit of the machine in the same run: the page's grid built as
// the page builds it (12 columns, a merged header, a merged block) at N rows, printed with the
// page's print settings (every cell framed, the columns centred on A4 paper).
//
//   PrintAll/N:   Print: the pages counted, then every page drawn into the file; a grid of its own,
//                 so that the print is the first it makes.
//   PlainCairo/N: the limit, plain C++ on Cairo's PDF surface at the printer's 600 dots per inch:
//                 the same pages (the rows each page of the print took, the columns as wide as the
//                 print made them), each page's cells framed by a line per row and per column
//                 boundary and their texts placed as glyphs of the print font, each text turned into
//                 glyphs by the font once and written through cairo_show_glyphs. The layout is
//                 given (taken from the print), not measured: the limit does none of the print's
//                 measuring.
//
// Both files must have the same number of pages and the same words on their first, middle and last
// pages, as pdftotext reads them (checked once both ran).
//
//   flock /tmp/zelk-bench.lock build/release/bench/bench_neogrid_print_all_bench
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/lib_grid/DefaultPageCells.h"
#include "bench/support/RatioReporter.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "platform/ui/Printers.h"
#include "platform/win/Headless.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
  const fs::path dir = fs::temp_directory_path() / "neogrid-bench-print-all";
  fs::create_directories(dir);
  return dir;
}

// What a print laid out, in 0.1 mm: the rows each page ended before, the columns' left edges, the
// rows' advance (from a full page of data rows), the page size; the print font's height and name.
struct TLayout {
  std::vector<Integer> Breaks, Indents;
  Integer RowAdvance = 0, PageWidth = 0, PageHeight = 0, FontHeight = 0;
  std::string Font;
};

std::map<int, TLayout>& Layouts() {
  static std::map<int, TLayout> layouts;
  return layouts;
}

// The words of pages From..To of a PDF file as pdftotext reads them, sorted.
std::vector<std::string> PageWords(const fs::path& Pdf, int Page) {
  const std::string command = "pdftotext -f " + std::to_string(Page) + " -l " + std::to_string(Page) + " '" +
                              Pdf.string() + "' - 2>/dev/null";
  std::string text;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    pclose(p);
  }
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::sort(words.begin(), words.end());
  return words;
}

int PageCount(const fs::path& Pdf) {
  int pages = 0;
  if (std::FILE* p = popen(("pdfinfo '" + Pdf.string() + "' 2>/dev/null").c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p))
      if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
    pclose(p);
  }
  return pages;
}

fs::path PdfOf(const char* Side, int Rows) { return BenchFolder() / (std::string(Side) + std::to_string(Rows) + ".pdf"); }

void CompareWhenBothRan(benchmark::State& State, int Rows) {
  const fs::path ours = PdfOf("ours-", Rows), plain = PdfOf("plain-", Rows);
  if (!fs::exists(ours) || !fs::exists(plain)) return;
  const int pages = PageCount(ours);
  State.counters["pages"] = pages;
  if (pages <= 1 || PageCount(plain) != pages) {
    State.SkipWithError("the files have different page counts");
    return;
  }
  for (const int page : {1, pages / 2, pages}) {
    const std::vector<std::string> a = PageWords(ours, page), b = PageWords(plain, page);
    if (a == b) continue;
    std::vector<std::string> onlyOurs, onlyPlain;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyOurs));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyPlain));
    const std::string first = (onlyOurs.empty() ? "-" : onlyOurs[0]) + " / " + (onlyPlain.empty() ? "-" : onlyPlain[0]);
    State.SkipWithError(("page " + std::to_string(page) + " holds different words (print / plain: " + first + ")").c_str());
    return;
  }
}

void BM_PrintAll(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  const fs::path file = PdfOf("ours-", rows);
  TLayout layout;
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = gridbench::NewDefaultPageCells(rows);
    std::vector<Integer> breaks, ends;
    grid->OnPrintPageDone = [&](TObject*, TCanvas*, Integer LastRow, Integer LastRowOffset, Integer, Integer, Integer) {
      breaks.push_back(LastRow);
      ends.push_back(LastRowOffset);
    };
    Printer()->SetPrinter(PdfFilePrinterName);
    Printer()->SetFileName(UTF8ToString(file.string()));
    State.ResumeTiming();
    grid->Print();
    State.PauseTiming();
    layout.Breaks = breaks;
    const Integer cols = grid->GetColCount();
    for (Integer c = 0; c < cols; ++c) layout.Indents.push_back(grid->GetPrintColOffset(c));
    // The last column's right edge: its left edge, its width and the spacing after each column.
    const Integer spacing = layout.Indents[1] - layout.Indents[0] - grid->GetPrintColWidth(0);
    layout.Indents.push_back(layout.Indents[cols - 1] + grid->GetPrintColWidth(cols - 1) + spacing);
    const TRect page = grid->GetPrintPageRect();
    layout.PageWidth = page.right;
    layout.PageHeight = -page.bottom;
    // The second page holds data rows alone, from the page's top.
    if (breaks.size() > 2) layout.RowAdvance = -ends[1] / (breaks[1] - breaks[0]);
    layout.FontHeight = grid->GetPrintSettings()->GetFont()->GetSize() * 254 / 72;
    // The family the platform draws the print font with (its file embeds it).
    layout.Font = "Liberation Sans";
    grid.reset();
    State.ResumeTiming();
  }
  Layouts()[rows] = layout;
  CompareWhenBothRan(State, rows);
  State.SetLabel(std::to_string(rows) + " rows x 12 columns, all pages");
}

// Cairo's PDF surface in 0.1 mm, y downward from the page's top.
void BM_PlainCairo(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  if (!Layouts().count(rows)) {
    State.SkipWithError("PrintAll of this size runs first (--benchmark_enable_random_interleaving=false)");
    return;
  }
  const TLayout& layout = Layouts()[rows];
  const auto grid = gridbench::NewDefaultPageCells(rows);
  const Integer cols = grid->GetColCount();
  // The texts as a program holds them, in UTF-8; a merged cell's text where its block starts.
  std::vector<std::string> texts(static_cast<std::size_t>(grid->GetRowCount()) * cols);
  for (Integer r = 0; r < grid->GetRowCount(); ++r)
    for (Integer c = 0; c < cols; ++c)
      if (!grid->IsMergedNonBaseCell(c, r)) texts[static_cast<std::size_t>(r) * cols + c] = UTF8Encode(grid->GetCells(c, r));
  const fs::path file = PdfOf("plain-", rows);
  const double points = 72.0 / 254.0;   // a tenth of a millimetre in points
  for (auto _ : State) {
    cairo_surface_t* surface = cairo_pdf_surface_create(file.string().c_str(), layout.PageWidth * points,
                                                        layout.PageHeight * points);
    cairo_surface_set_fallback_resolution(surface, Printer()->Resolution, Printer()->Resolution);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, points, points);
    cairo_select_font_face(cr, layout.Font.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, layout.FontHeight);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    cairo_set_line_width(cr, 1);
    Integer from = 0;
    for (const Integer to : layout.Breaks) {
      // The fixed row heads the first page alone: the page's settings repeat no rows.
      const Integer left = layout.Indents[0], right = layout.Indents[cols];
      double y = 0;
      const Integer count = to - from;
      for (Integer i = 0; i <= count; ++i) {
        cairo_move_to(cr, left, y + i * layout.RowAdvance);
        cairo_line_to(cr, right, y + i * layout.RowAdvance);
      }
      for (Integer c = 0; c <= cols; ++c) {
        cairo_move_to(cr, layout.Indents[c], y);
        cairo_line_to(cr, layout.Indents[c], y + count * layout.RowAdvance);
      }
      cairo_stroke(cr);
      for (Integer r = from; r < to; ++r, y += layout.RowAdvance)
        for (Integer c = 0; c < cols; ++c) {
          const std::string& text = texts[static_cast<std::size_t>(r) * cols + c];
          if (text.empty()) continue;
          cairo_glyph_t* glyphs = nullptr;
          int count = 0;
          cairo_scaled_font_text_to_glyphs(font, layout.Indents[c] + 10, y + extents.ascent, text.data(),
                                           static_cast<int>(text.size()), &glyphs, &count, nullptr, nullptr, nullptr);
          cairo_show_glyphs(cr, glyphs, count);
          cairo_glyph_free(glyphs);
        }
      cairo_show_page(cr);
      from = to;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CompareWhenBothRan(State, rows);
  State.SetLabel(std::to_string(rows) + " rows x 12 columns, the print's layout given");
}

}  // namespace

BENCHMARK(BM_PrintAll)->Arg(20000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PlainCairo)->Arg(20000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) {
  Headless::Use();
  std::vector<char*> args(argv, argv + argc);
  std::string once = "--benchmark_repetitions=1", ordered = "--benchmark_enable_random_interleaving=false";
  args.push_back(once.data());
  args.push_back(ordered.data());
  const int status = RunWithRatios(static_cast<int>(args.size()), args.data(), {{"BM_PrintAll", "BM_PlainCairo", "print"}});
  fs::remove_all(BenchFolder());
  return status;
}
