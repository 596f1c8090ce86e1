// The default page's clipboard commands as a person meets them at N = 1,000,000 rows: the grid
// built as the page builds it (BuildDefaultPageCells: 12 columns of texts, a merged header and a
// merged block, then the page's options, its undo component and clipboard settings), shown,
// untimed; then one command timed as its menu runs it, the repaint that follows included:
//
//   PageCopyCell:       a click on cell 2,3, then Copy (CopySelectionToClipboard of that cell).
//   PageCutCell:        Cut after that click (CutSelectionToClipboard): the click picks its row
//                       apart on this page, and the cut takes that row.
//   PageUndoCut:        Undo of that cut (the undo component's Undo).
//   PagePasteCell:      Copy of cell 2,3 and a click on cell 3,5 (untimed), then Paste there
//                       (PasteSelectionFromClipboard).
//   PageSelectAllCopy:  Ctrl+A (untimed), then Copy of every row.
//
// The limit of the machine for Select all + Copy (PageLimitSelectAllCopy) is plain C++: the same
// clipboard text joined from the cell texts copied once (untimed) and copied into a block of its
// own, as the clipboard keeps it. Every command checks what it did: the clipboard's text against
// the cell (or against the limit's text, character for character), the cut cell emptied, the undo
// giving its text back, the pasted cell holding it. The counter "MB" is the peak growth of the
// process's resident memory over the timed command.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_clipboardpage_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/lib_grid/DefaultPageView.h"
#include "bench/lib_grid/GridBenchView.h"
#include "bench/support/PeakMemory.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "platform/win/Headless.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int PageRows = 1000000;

TNeoGridUndoRedo* PageUndo = nullptr;

// The page's grid on a borderless form, shown, with the page's settings: one for every benchmark,
// each leaving it as it found it.
TNeoStringGrid* PageGrid() {
  static TNeoStringGrid* grid = [] {
    TNeoStringGrid* g = gridbench::NewDefaultPageView(PageRows);
    SetDefaultPageSelecting(*g);
    g->GetNavigation()->SetAllowClipboardAlways(true);
    PageUndo = new TNeoGridUndoRedo(g->GetOwner());
    g->SetUndoRedo(PageUndo);
    g->SetFocus();
    Headless::RunUntilIdle();
    return g;
  }();
  return grid;
}

void Pump() { Headless::RunUntilIdle(); }

// A click in the middle of the cell, as the mouse gives it, a second after anything before it (no
// double click).
void ClickCell(TNeoStringGrid* G, Integer ACol, Integer ARow) {
  Headless::AdvanceClock(1000);
  const TRect r = G->CellRect(ACol, ARow);
  const TPoint p = G->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  Headless::Click(p.x, p.y);
  Pump();
}

void CtrlKey(UINT Key) {
  Headless::KeyDown(VK_CONTROL);
  Headless::KeyPress(Key);
  Headless::KeyUp(VK_CONTROL);
  Pump();
}

// The page's Copy command: a block of cells copies as the block, also where the grid selects rows
// apart, which copies the rows picked apart whole.
void PageCopy(TNeoStringGrid* G) {
  TMouseActions* mouse = G->GetMouseActions();
  const TGridRect s = G->GetSelection();
  const bool block = mouse->GetDisjunctRowSelect() && G->GetRowSelectCount() <= s.Bottom - s.Top + 1;
  if (block) mouse->SetDisjunctRowSelect(false);
  G->CopySelectionToClipboard();
  if (block) mouse->SetDisjunctRowSelect(true);
}

String ClipText() {
  if (!OpenClipboard(nullptr)) return {};
  String text;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    const auto* p = static_cast<const Char*>(GlobalLock(h));
    text.assign(p, GlobalSize(h) / sizeof(Char));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text.substr(0, text.find(Char(0)));
}

template <class TStep>
void TimeOnce(benchmark::State& State, TStep Step) {
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const TPeakGrowth growth;
    State.ResumeTiming();
    Step();
    Pump();
    mb = growth.MB();
  }
  State.counters["MB"] = mb;
}

constexpr Integer CopiedCol = 2, CopiedRow = 3, PastedCol = 3, PastedRow = 5;

// A cell's text as the clipboard carries it: a text holding a TAB, a line break or a double quote
// in quotes (inner quotes doubled, line breaks as LF).
std::u16string ClipboardField(const std::u16string& S) {
  if (S.find_first_of(u"\t\r\n\"") == std::u16string::npos) return S;
  std::u16string out = u"\"";
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n') continue;
    if (S[i] == u'"') out += u'"';
    out += S[i] == u'\r' ? u'\n' : S[i];
  }
  return out + u"\"";
}

// The clipboard text of a row copied whole: its cells from the first column after the fixed one
// to the last, TAB between them, CR LF after.
std::u16string RowText(TNeoStringGrid* G, Integer ARow) {
  std::u16string text;
  for (Integer c = G->GetFixedCols(); c < G->GetColCount() - G->GetFixedRightCols(); ++c) {
    if (c > G->GetFixedCols()) text += u'\t';
    text += ClipboardField(G->SaveCell(G->DisplToRealCol(c), ARow));
  }
  return text + u"\r\n";
}

bool RowEmpty(TNeoStringGrid* G, Integer ARow) {
  for (Integer c = G->GetFixedCols(); c < G->GetColCount(); ++c)
    if (!G->GetCells(c, ARow).empty()) return false;
  return true;
}

void BM_PageCopyCell(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickCell(g, CopiedCol, CopiedRow);
  TimeOnce(State, [&] { PageCopy(g); });
  if (ClipText() != g->GetCells(CopiedCol, CopiedRow)) State.SkipWithError("the clipboard holds another text");
}

void BM_PageCutCell(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickCell(g, CopiedCol, CopiedRow);
  const std::u16string text = RowText(g, CopiedRow);
  TimeOnce(State, [&] { g->CutSelectionToClipboard(); });
  if (ClipText() != text || !RowEmpty(g, CopiedRow)) State.SkipWithError("the cut went wrong");
  PageUndo->Undo();
  Pump();
}

void BM_PageUndoCut(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickCell(g, CopiedCol, CopiedRow);
  const std::u16string text = RowText(g, CopiedRow);
  g->CutSelectionToClipboard();
  Pump();
  TimeOnce(State, [&] { PageUndo->Undo(); });
  if (RowText(g, CopiedRow) != text) State.SkipWithError("the undo did not give the row back");
}

void BM_PagePasteCell(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickCell(g, CopiedCol, CopiedRow);
  PageCopy(g);
  ClickCell(g, PastedCol, PastedRow);
  const String before = g->GetCells(PastedCol, PastedRow);
  TimeOnce(State, [&] { g->PasteSelectionFromClipboard(); });
  if (g->GetCells(PastedCol, PastedRow) != g->GetCells(CopiedCol, CopiedRow)) State.SkipWithError("pasted wrong");
  PageUndo->Undo();
  Pump();
  if (g->GetCells(PastedCol, PastedRow) != before) State.SkipWithError("the paste's undo went wrong");
}

// The texts of the copied cells, copied once from the grid, row after row, as the clipboard
// carries each. Ctrl+A on the page selects every row apart: the copy takes the
// selected rows whole, from the first column after the fixed one to the last.
struct TCopiedCells {
  Integer Left = 0, Right = 0;
  std::vector<Integer> Rows;
  std::vector<std::u16string> Texts;
};

const TCopiedCells& CopiedCells() {
  static const TCopiedCells cells = [] {
    TNeoStringGrid* g = PageGrid();
    ClickCell(g, CopiedCol, CopiedRow);
    CtrlKey('A');
    TCopiedCells c;
    c.Left = g->GetFixedCols();
    c.Right = g->GetColCount() - g->GetFixedRightCols() - 1;
    for (Integer r = g->SaveStartRow(); r <= g->SaveEndRow(); ++r) {
      if (!g->GetRowSelect(r)) continue;
      c.Rows.push_back(r);
      for (Integer col = c.Left; col <= c.Right; ++col)
        c.Texts.push_back(ClipboardField(g->SaveCell(g->DisplToRealCol(col), r)));
    }
    return c;
  }();
  return cells;
}

// The clipboard text of the copied cells, joined from their texts.
std::u16string PlainClipboardText() {
  const TCopiedCells& c = CopiedCells();
  const std::size_t cols = static_cast<std::size_t>(c.Right - c.Left + 1);
  std::u16string text;
  std::size_t i = 0;
  for (std::size_t r = 0; r < c.Rows.size(); ++r) {
    for (std::size_t col = 0; col < cols; ++col, ++i) {
      text += c.Texts[i];
      if (col + 1 < cols) text += u'\t';
    }
    text += u"\r\n";
  }
  return text;
}

void BM_PageLimitSelectAllCopy(benchmark::State& State) {
  CopiedCells();
  std::u16string text;
  TimeOnce(State, [&] {
    text = PlainClipboardText();
    void* block = std::malloc((text.size() + 1) * sizeof(char16_t));
    std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    benchmark::DoNotOptimize(block);
    std::free(block);
  });
}

void BM_PageSelectAllCopy(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  const TCopiedCells& cells = CopiedCells();
  CtrlKey('A');
  TimeOnce(State, [&] { PageCopy(g); });
  if (cells.Rows.size() != static_cast<std::size_t>(PageRows) || ClipText() != PlainClipboardText())
    State.SkipWithError("the clipboard's text differs from the limit's");
  ClickCell(g, CopiedCol, CopiedRow);
}

}  // namespace

BENCHMARK(BM_PageCopyCell)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageCutCell)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageUndoCut)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PagePasteCell)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimitSelectAllCopy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSelectAllCopy)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv,
                                    {{"BM_PageSelectAllCopy", "BM_PageLimitSelectAllCopy", "Select all + Copy vs limit"}});
}
