// An inserting paste into the default page's grid at N = 1,000,000 rows: the grid built as the page
// builds it (of a class of the program's that follows the sizes, as the page's;
// BuildDefaultPageCells: 12 columns of texts, a merged header and a merged block, then the page's
// options and its undo component), shown, untimed, with pastes inserting rows (ClipboardPasteAction
// paInsert); then one paste timed in the fresh grid, as a person waits for it:
//
//   PasteInsertFooter/MB:  PasteText of MB megabytes (UTF-8) of lines with text, each followed by an
//                          empty line, in the middle of the grid while its floating footer shows:
//                          a row opens for every line with text, the empty lines empty the row
//                          they come to.
//   PasteInsertHidden/MB:  the same with a row hidden by code above the place and one below it.
//   PasteInsertLimit/MB:   the limit of the machine in plain C++: the same text split once into a
//                          vector of rows of fields, and the rows of the grid (copied once, untimed,
//                          as a vector of rows of texts) and the pasted ones merged into a new
//                          vector of rows at the place, as the paste leaves them.
//
// Each paste checks its grid against the limit's rows: the row count, every row the paste reached
// and the rows around it, cell by cell. The counter "MB" is the peak growth of the process's
// resident memory over the timed paste. The ratios to the limit are reported per size; the times
// from 1 MB to 3 MB show whether the paste grows as the text does.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_pasteinsert_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/lib_grid/DefaultPageView.h"
#include "bench/lib_grid/GridBenchView.h"
#include "bench/support/PeakMemory.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "platform/win/Headless.h"

namespace {

constexpr int PageRows = 1000000;
// The paste's place: the middle of the grid; the rows hidden by code above and below it.
constexpr Integer PastedCol = 1, PastedRow = PageRows / 2, HiddenAbove = 1000, HiddenBelow = PageRows - 1000;

using TRow = std::vector<std::u16string>;
using TRows = std::vector<TRow>;

// About MB megabytes of UTF-8: pairs of a line of two fields and an empty line.
String PastedText(int MB) {
  String text;
  for (int i = 0; text.size() < static_cast<std::size_t>(MB) * 1000000; ++i)
    text += u"P" + IntToStr(i) + u"\tQ" + IntToStr(i) + u"\r\n\r\n";
  return text;
}

// A fresh page grid, shown, with the page's settings, pasting by inserting rows.
TNeoStringGrid* NewPageGrid() {
  TNeoStringGrid* g = gridbench::NewDefaultPageView(PageRows);
  SetDefaultPageSelecting(*g);
  g->SetUndoRedo(new TNeoGridUndoRedo(g->GetOwner()));
  g->GetNavigation()->SetClipboardPasteAction(paInsert);
  Headless::RunUntilIdle();
  return g;
}

void FreeGrid(TNeoStringGrid* G) {
  delete G->GetOwner();
  Headless::RunUntilIdle();
}

// The rows in view of the grid as texts, every column.
TRows ShownRows(TNeoStringGrid* G) {
  TRows rows(static_cast<std::size_t>(G->GetRowCount()));
  for (Integer r = 0; r < G->GetRowCount(); ++r)
    for (Integer c = 0; c < G->GetColCount(); ++c) rows[static_cast<std::size_t>(r)].push_back(G->GetCells(c, r));
  return rows;
}

// The page's rows in view, as a grid with the case's settings shows them before the paste.
const TRows& RowsBefore(bool Hidden) {
  static std::unique_ptr<TRows> rows[2];
  std::unique_ptr<TRows>& kept = rows[Hidden ? 1 : 0];
  if (!kept) {
    TNeoStringGrid* g = NewPageGrid();
    if (Hidden) {
      g->HideRow(HiddenBelow);
      g->HideRow(HiddenAbove);
    }
    kept = std::make_unique<TRows>(ShownRows(g));
    FreeGrid(g);
  }
  return *kept;
}

// The plain paste: the text split at line ends and TABs into rows of fields, then one pass that
// moves the rows before the place, puts a new row for every line with text (its fields from the
// column on), empties the fields of an empty line in the row it comes to, and moves the rest.
TRows PlainPaste(const TRows& Before, const std::u16string& Text) {
  TRows lines;
  TRow line(1);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char16_t c = Text[i];
    if (c == u'\t') {
      line.emplace_back();
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      lines.push_back(std::move(line));
      line.assign(1, std::u16string());
    } else {
      line.back() += c;
    }
  }
  TRows after;
  after.reserve(Before.size() + lines.size());
  const std::size_t width = Before.front().size();
  std::size_t from = 0;
  for (; from < static_cast<std::size_t>(PastedRow); ++from) after.push_back(Before[from]);
  for (const TRow& l : lines) {
    if (l.size() == 1 && l[0].empty()) {
      after.push_back(Before[from++]);
      after.back()[PastedCol] = std::u16string();
      continue;
    }
    TRow row(width);
    for (std::size_t f = 0; f < l.size(); ++f) row[PastedCol + f] = l[f];
    after.push_back(std::move(row));
  }
  for (; from < Before.size(); ++from) after.push_back(Before[from]);
  return after;
}

// "" when the grid's rows in view are the plain paste's: the count, and every cell of the rows
// from a little above the place to a little past the rows the paste reached, and of the footer's.
std::string Differs(TNeoStringGrid* G, const TRows& Expected, std::size_t Reached) {
  if (static_cast<std::size_t>(G->GetRowCount()) != Expected.size()) return "row count";
  const auto rowDiffers = [&](std::size_t R) {
    for (std::size_t c = 0; c < Expected[R].size(); ++c)
      if (G->GetCells(static_cast<Integer>(c), static_cast<Integer>(R)) != Expected[R][c]) return true;
    return false;
  };
  for (std::size_t r = PastedRow - 2; r < PastedRow + Reached + 2 && r < Expected.size(); ++r)
    if (rowDiffers(r)) return "row " + std::to_string(r);
  if (rowDiffers(Expected.size() - 1)) return "last row";
  return "";
}

void PasteInsert(benchmark::State& State, bool Footer, bool Hidden) {
  const int mb = static_cast<int>(State.range(0));
  const String text = PastedText(mb);
  TRows before = RowsBefore(Hidden);
  const TRows expected = PlainPaste(before, text);
  before = TRows();
  double peak = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TNeoStringGrid* g = NewPageGrid();
    g->GetFloatingFooter()->SetVisible(Footer);
    if (Hidden) {
      g->HideRow(HiddenBelow);
      g->HideRow(HiddenAbove);
    }
    Headless::RunUntilIdle();
    const TPeakGrowth growth;
    State.ResumeTiming();
    Integer cols = 0, rows = 0;
    g->PasteText(PastedCol, PastedRow, text, cols, rows);
    Headless::RunUntilIdle();
    State.PauseTiming();
    peak = growth.MB();
    if (const std::string d = Differs(g, expected, static_cast<std::size_t>(rows)); !d.empty())
      State.SkipWithError(("pasted wrong: " + d).c_str());
    FreeGrid(g);
    State.ResumeTiming();
  }
  State.counters["MB"] = peak;
}

void BM_PasteInsertFooter(benchmark::State& State) { PasteInsert(State, true, false); }
void BM_PasteInsertHidden(benchmark::State& State) { PasteInsert(State, false, true); }

void BM_PasteInsertLimit(benchmark::State& State) {
  const String text = PastedText(static_cast<int>(State.range(0)));
  const TRows& before = RowsBefore(false);
  for (auto _ : State) {
    TRows after = PlainPaste(before, text);
    benchmark::DoNotOptimize(after.data());
    State.PauseTiming();
    if (after.size() <= before.size()) State.SkipWithError("pasted nothing");
    after = TRows();
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_PasteInsertFooter)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasteInsertHidden)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasteInsertLimit)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv,
                                    {{"BM_PasteInsertFooter", "BM_PasteInsertLimit", "Floating footer vs limit"},
                                     {"BM_PasteInsertHidden", "BM_PasteInsertLimit", "Hidden rows vs limit"}});
}
