// The default page's clipboard commands as a person meets them at N = 1,000,000 rows: the grid
// built as the page builds it (of a class of the program's that follows the sizes, as the page's;
// BuildDefaultPageCells: 12 columns of texts, a merged header and a merged block, then the page's
// options, its undo component and clipboard settings), shown, untimed; then one command timed as
// its menu runs it, the repaint that follows included:
//
//   PageCopyCell:       a click on cell 2,3, then Copy (CopySelectionToClipboard of that cell).
//   PageCutCell:        Cut after that click (CutSelectionToClipboard): the click picks its row
//                       apart on this page, and the cut takes that row.
//   PageUndoCut:        Undo of that cut (the undo component's Undo).
//   PagePasteCell:      Copy of cell 2,3 and a click on cell 3,5 (untimed), then Paste there
//                       (PasteSelectionFromClipboard).
//   PageSelectAll:      the click on cell 2,3 (untimed), then Ctrl+A, which picks every row apart.
//   PageSelectAllCopy:  that click and Ctrl+A (untimed), then Copy of every row.
//
// Every case starts from a fresh click, whatever the case before left: an open cell editor is
// closed (Esc), and when the cell to click is the current one the click goes to the row below it
// first, since a press on the current cell opens its editor on this page (it edits in place), and
// Ctrl+A would then select the editor's text instead of the rows. The messages left over from
// before a timed step are pumped untimed, so each side times its own step and its own repaint.
//
// Ctrl+A runs against QTableView (PageQtSelectAll): a view of the page's size over a model of the
// same rows and columns whose data() computes each text as the page does, rows selected apart
// (SelectRows, ExtendedSelection); its row 2,3 made current and selected (untimed), then Ctrl+A as
// a key event and the repaint it asks for. The limit of the machine (PageLimitSelectAll) is plain
// C++: a byte per row set and the rows listed in the order picked, the clicked row first.
//
// The limit for Select all + Copy (PageLimitSelectAllCopy) is plain C++: the same clipboard text
// joined into one string, reserved after a size pass, from the cell texts copied once (untimed),
// and copied into a block of its own, as the clipboard keeps it. Every command checks what it did:
// the clipboard's text against the cell (or against the limit's text, character for character),
// the cut cell emptied, the undo giving its text back, the pasted cell holding it, every row picked
// and listed in the order a plain list gives. The counter "MB" is the peak growth of the process's
// resident memory over the timed command.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_clipboardpage_bench
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include <cstdlib>
#include <cstring>
#include <numeric>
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

// A click that makes the cell current anew and picks its row alone, whatever the case before left:
// an open editor closed first, and the current cell left first when it is the one to click (a
// press on the current cell opens its editor on this page).
void ClickFresh(TNeoStringGrid* G, Integer ACol, Integer ARow) {
  if (G->GetEditorMode()) {
    Headless::KeyPress(VK_ESCAPE);
    Pump();
  }
  if (G->GetCol() == ACol && G->GetRow() == ARow) ClickCell(G, ACol, ARow + 1);
  ClickCell(G, ACol, ARow);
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
    Pump();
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
  ClickFresh(g, CopiedCol, CopiedRow);
  TimeOnce(State, [&] { PageCopy(g); });
  if (ClipText() != g->GetCells(CopiedCol, CopiedRow)) State.SkipWithError("the clipboard holds another text");
}

void BM_PageCutCell(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickFresh(g, CopiedCol, CopiedRow);
  const std::u16string text = RowText(g, CopiedRow);
  TimeOnce(State, [&] { g->CutSelectionToClipboard(); });
  if (ClipText() != text || !RowEmpty(g, CopiedRow)) State.SkipWithError("the cut went wrong");
  PageUndo->Undo();
  Pump();
}

void BM_PageUndoCut(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickFresh(g, CopiedCol, CopiedRow);
  const std::u16string text = RowText(g, CopiedRow);
  g->CutSelectionToClipboard();
  Pump();
  TimeOnce(State, [&] { PageUndo->Undo(); });
  if (RowText(g, CopiedRow) != text) State.SkipWithError("the undo did not give the row back");
}

void BM_PagePasteCell(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickFresh(g, CopiedCol, CopiedRow);
  PageCopy(g);
  ClickFresh(g, PastedCol, PastedRow);
  const String before = g->GetCells(PastedCol, PastedRow);
  TimeOnce(State, [&] { g->PasteSelectionFromClipboard(); });
  if (g->GetCells(PastedCol, PastedRow) != g->GetCells(CopiedCol, CopiedRow)) State.SkipWithError("pasted wrong");
  PageUndo->Undo();
  Pump();
  if (g->GetCells(PastedCol, PastedRow) != before) State.SkipWithError("the paste's undo went wrong");
}

// The rows picked apart in the order the grid lists them.
std::vector<Integer> ListedRows(TNeoStringGrid* G) {
  std::vector<Integer> rows(static_cast<std::size_t>(G->GetSelectedRowListCount()));
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = G->GetSelectedRowListItem(static_cast<Integer>(i));
  return rows;
}

// What Ctrl+A after the click on row Clicked leaves, as a plain list gives it: every data row
// picked, listed in the order picked, the clicked row first and then the others from the top.
std::vector<Integer> AllRowsPickedAfter(Integer Clicked) {
  std::vector<Integer> rows{Clicked};
  for (Integer r = 1; r <= PageRows; ++r)
    if (r != Clicked) rows.push_back(r);
  return rows;
}

bool EveryRowPicked(TNeoStringGrid* G) {
  for (Integer r = 1; r <= PageRows; ++r)
    if (!G->GetRowSelect(r)) return false;
  return !G->GetRowSelect(0) && ListedRows(G) == AllRowsPickedAfter(CopiedRow);
}

// The fresh click on cell 2,3 and Ctrl+A: every row picked apart.
void SelectAllAfterClick(TNeoStringGrid* G) {
  ClickFresh(G, CopiedCol, CopiedRow);
  CtrlKey('A');
}

void BM_PageSelectAll(benchmark::State& State) {
  TNeoStringGrid* g = PageGrid();
  ClickFresh(g, CopiedCol, CopiedRow);
  TimeOnce(State, [&] { CtrlKey('A'); });
  if (!EveryRowPicked(g)) State.SkipWithError("Ctrl+A did not pick every row in order");
}

// The page's rows for QTableView: data() computes each text as the page does (row R of the view is
// the page's data row R + 1).
class TPageModel : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : PageRows; }
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override { return Parent.isValid() ? 0 : DefaultPageCols; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole) return {};
    const String text = ComputedText(Index.column(), Index.row() + 1);
    return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
  }
};

// The view of the page's size, rows selected apart, shown once for every run.
QTableView* QtPageView() {
  static QTableView* view = [] {
    auto* v = new QTableView;
    v->setModel(new TPageModel);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int c = 0; c < DefaultPageCols; ++c) v->setColumnWidth(c, DefaultPageWidths[c]);
    v->resize(760, 480);
    v->show();
    QApplication::processEvents();
    return v;
  }();
  return view;
}

void SendQtKey(QWidget* To, int Key, Qt::KeyboardModifiers Modifiers) {
  QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
  QApplication::sendEvent(To, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Modifiers);
  QApplication::sendEvent(To, &release);
}

void BM_PageQtSelectAll(benchmark::State& State) {
  QTableView* view = QtPageView();
  QItemSelectionModel* selection = view->selectionModel();
  selection->setCurrentIndex(view->model()->index(CopiedRow - 1, CopiedCol),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QApplication::processEvents();
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const TPeakGrowth growth;
    State.ResumeTiming();
    SendQtKey(view, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    mb = growth.MB();
  }
  State.counters["MB"] = mb;
  for (int r = 0; r < PageRows; ++r)
    if (!selection->isRowSelected(r, QModelIndex())) {
      State.SkipWithError("Ctrl+A did not select every row of the view");
      break;
    }
}

void BM_PageLimitSelectAll(benchmark::State& State) {
  std::vector<Byte> picked;
  std::vector<Integer> listed;
  TimeOnce(State, [&] {
    picked.assign(static_cast<std::size_t>(PageRows) + 1, 1);
    picked[0] = 0;
    listed.resize(static_cast<std::size_t>(PageRows));
    listed[0] = CopiedRow;
    std::iota(listed.begin() + 1, listed.begin() + CopiedRow, 1);
    std::iota(listed.begin() + CopiedRow, listed.end(), CopiedRow + 1);
    benchmark::DoNotOptimize(picked.data());
    benchmark::DoNotOptimize(listed.data());
  });
  if (listed != AllRowsPickedAfter(CopiedRow)) State.SkipWithError("the limit listed other rows");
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
    SelectAllAfterClick(g);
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

// The clipboard text of the copied cells, joined from their texts into one string reserved after a
// size pass: a TAB after every text but a row's last, CR LF after that.
std::u16string PlainClipboardText() {
  const TCopiedCells& c = CopiedCells();
  const std::size_t cols = static_cast<std::size_t>(c.Right - c.Left + 1);
  std::size_t size = 2 * c.Rows.size();
  for (const std::u16string& t : c.Texts) size += t.size() + 1;
  std::u16string text;
  text.reserve(size);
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
  SelectAllAfterClick(g);
  if (!EveryRowPicked(g)) State.SkipWithError("Ctrl+A did not pick every row in order");
  TimeOnce(State, [&] { PageCopy(g); });
  if (cells.Rows.size() != static_cast<std::size_t>(PageRows) || ClipText() != PlainClipboardText())
    State.SkipWithError("the clipboard's text differs from the limit's");
}

}  // namespace

BENCHMARK(BM_PageCopyCell)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageCutCell)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageUndoCut)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PagePasteCell)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSelectAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageQtSelectAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimitSelectAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageLimitSelectAllCopy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSelectAllCopy)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv,
                                    {{"BM_PageSelectAll", "BM_PageQtSelectAll", "Ctrl+A vs Qt"},
                                     {"BM_PageSelectAll", "BM_PageLimitSelectAll", "Ctrl+A vs limit"},
                                     {"BM_PageSelectAllCopy", "BM_PageLimitSelectAllCopy", "Select all + Copy vs limit"}});
}
