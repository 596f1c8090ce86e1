// A key typed into the search footer, and a key typed while narrowing down, at 100,000, 1,000,000
// and 3,000,000 rows. The words are those of the grid demo's search and filter pages: two to four
// syllables picked from the row number ("ka" is one syllable of eight).
//
//   FooterKey/<text>/<rows>: the search page's columns (Nr, Word and Amount), their texts computed
//     when read (OnGetDisplText), the search footer shown and its results counted: the footer's
//     edit gets the text (k, ka, kax), which finds the first match and counts all of them; the
//     edit is emptied again untimed.
//   FooterTyping/<key>/<rows>: the same grid, the footer's edit focused and the letters k, a, x typed
//     as keys (key down, character, key up through the edit's own messages): the letters before
//     the measured one are typed untimed, then that one key is timed until the window is idle
//     (its search, count, label and repaint); the edit is emptied again untimed.
//   MemmemLimit/<text>/<rows>: the limit of the machine: the same three columns' texts in one
//     UTF-8 buffer, one memmem pass counting the cells that hold the text. Both counts are checked
//     equal inside the benchmark.
//   NarrowKey/<key>/<rows>: the filter page's grid (the words stored in column 1): the keys before
//     the measured one are typed untimed (each a narrowing level), then the key is timed; Backspace
//     back to the start untimed. Keys: m, mi, mik, mika (0 .. 3) and mikax, which leaves no row (4).
//   QtNarrowKey/<key>/<rows>: the same words in a QStringListModel under a QSortFilterProxyModel,
//     whose fixed-string filter (case ignored, as ours) follows the typed text, the proxy's rows
//     built anew for each key (see NarrowProxyKey). The rows left are checked equal to ours.
//   NarrowRowKey/<key>/<rows>: the search page's columns (Nr, Word, Amount) stored, narrowed down
//     on the whole row as the search footer does with no search column (accents folded, case
//     ignored); the keys as NarrowKey's.
//   QtNarrowRowKey/<key>/<rows>: the same three columns in a table model under a proxy that filters
//     on every column (filterKeyColumn -1), built anew for each key as QtNarrowKey's.
//   FirstNarrowKey/0/<rows>: the key m typed the first time into a grid built as the filter page
//     builds it (Nr, Word and Amount stored), in a process of its own for each iteration (see
//     FreshProcessStep): the grid made and shown untimed, then NarrowDown on the word column timed
//     until the window is idle.
//   FirstFilter/0/<rows>: the same, the filter "*m*" on the word column switched on (FilterActive)
//     the first time.
//   QtFirstNarrowKey/0/<rows>: the peer in a process of its own: the three columns in a table
//     model, a proxy filtering the word column on m (case ignored) given the model, its rows built.
//   NarrowLimit/0/<rows>: the limit in plain C++, in a process of its own: the words copied once
//     (untimed), one pass keeping the numbers of the rows whose word holds m. The rows left are
//     checked equal on every side.
//   FirstFooterKey/0/<rows>: the key m typed the first time as the demo's search page takes it, in
//     a process of its own: the grid built as the page builds it (the three columns stored, the
//     search footer with its captions and results, undo and redo, a cell-click handler), switched
//     to narrowing down as its Narrow down command does and shown (untimed); then the footer's edit
//     gets m, which narrows the whole rows down (accents folded, case ignored), timed until the
//     window is idle.
//   QtFirstRowKey/0/<rows>: its peer in a process of its own: the three columns in a table model, a
//     proxy filtering every column on m (case ignored) given the model, its rows built.
//   RowLimit/0/<rows>: its limit in plain C++, in a process of its own: each row's three texts
//     copied once (untimed) into one UTF-8 buffer, one memmem pass over the rows writing a byte per
//     row (whether it holds m). The rows left are checked equal on every side.
//   EmptyingKey/0/<rows>: a first key that leaves no row (q) typed as the demo's filter page takes
//     it, in a process of its own: the grid built as the page builds it (Nr, Word and Amount
//     stored, the header's filter buttons on) and shown, untimed; then NarrowDown on the word
//     column, timed until the window is idle (the header's filter buttons painted over no row).
//   EmptyingLimit/0/<rows>: its limit as NarrowLimit's, with the key q: no row kept.
//   FirstSearchKey/0/<rows>: the key m typed the first time into the search footer of the demo's
//     search page as it starts (finding, not narrowing down), in a process of its own: the grid
//     built as FirstFooterKey's, left searching, and shown (untimed); then the footer's edit gets
//     m, which finds the first match and counts them all, timed until the window is idle.
//   SearchLimit/0/<rows>: its limit as MemmemLimit's, in a process of its own: the three columns'
//     texts in one UTF-8 buffer (untimed), one memmem pass counting the cells that hold m. The
//     counts are checked equal on both sides.
//
//   build/release/bench/bench_neogrid_search_bench   (5 repetitions, interleaved; ratios at the end)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/lib_grid/GridBenchView.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoSearchPanel.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStringListModel>

namespace {

const int RowCounts[] = {100000, 1000000, 3000000};
const char16_t* const FooterTexts[] = {u"k", u"ka", u"kax"};
const char16_t* const NarrowKeys[] = {u"m", u"mi", u"mik", u"mika", u"mikax"};
// A first key no word holds.
const char16_t* const EmptyingKey = u"q";

// The demo's word of a row: two to four syllables.
std::u16string Word(unsigned R) {
  static constexpr const char16_t* Syllables[] = {u"ab", u"ka", u"lo", u"mi", u"ne", u"ru", u"ta", u"zo"};
  std::u16string w;
  for (unsigned v = R * 2654435761u, n = 2 + v % 3; n > 0; --n, v /= 8) w += Syllables[(v >> 3) % 8];
  return w;
}

// The rows of 1 .. Rows whose word holds Text: also those whose Nr, Word or Amount does, for a text
// of small letters, case ignored (the numbers hold none).
Integer WordsHolding(Integer Rows, const std::u16string& Text) {
  Integer count = 0;
  for (Integer r = 1; r <= Rows; ++r) count += Word(static_cast<unsigned>(r)).find(Text) != std::u16string::npos;
  return count;
}

String Amount(Integer R) { return IntToStr(static_cast<Integer>(static_cast<long long>(R) * 37 % 10000)); }

// A cell of the search page's three columns: the header row's names, then Nr, Word and Amount.
String SearchPageText(Integer ACol, Integer ARow) {
  if (ARow == 0) return ACol == 0 ? u"Nr" : ACol == 1 ? u"Word" : u"Amount";
  return ACol == 0 ? IntToStr(ARow) : ACol == 1 ? String(Word(static_cast<unsigned>(ARow))) : Amount(ARow);
}

// A grid of Cols columns and a header row over Rows rows, filling a form of its own.
TNeoStringGrid* NewGrid(Integer Cols, Integer Rows) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 640, 480);
  auto* g = new TNeoStringGrid(form);
  g->SetParent(form);
  g->SetAlign(alClient);
  g->SetColCount(Cols);
  g->SetRowCount(Rows + 1);
  return g;
}

void Show(TNeoStringGrid* G) {
  GetParentForm(G)->Show();
  Application->ProcessMessages();
}

// A grid of the search page's columns over Rows rows, its texts computed when read, made once per
// count.
TNeoStringGrid* FooterGrid(int Rows) {
  static std::map<int, TNeoStringGrid*> grids;
  TNeoStringGrid*& g = grids[Rows];
  if (g) return g;
  g = NewGrid(3, Rows);
  g->OnGetDisplText = [](TObject*, Integer ACol, Integer ARow, String& Value) { Value = SearchPageText(ACol, ARow); };
  TSearchFooter* f = g->GetSearchFooter();
  f->SetShowResults(true);
  f->SetVisible(true);
  Show(g);
  return g;
}

void BM_FooterKey(benchmark::State& State) {
  const String text = FooterTexts[State.range(0)];
  const int rows = static_cast<int>(State.range(1));
  TNeoStringGrid* g = FooterGrid(rows);
  TRetEdit* edit = g->GetSearchPanelControl()->GetEdit();
  Integer count = 0;
  for (auto _ : State) {
    edit->SetText(text);
    Application->ProcessMessages();
    count = g->GetSearchFooter()->ResultTot;
    State.PauseTiming();
    edit->SetText(String());
    Application->ProcessMessages();
    State.ResumeTiming();
  }
  State.counters["matches"] = count;
  if (count != WordsHolding(rows, text)) State.SkipWithError("the footer counted another number of matches");
}

void BM_FooterTyping(benchmark::State& State) {
  static constexpr char16_t Letters[] = u"kax";
  const auto key = static_cast<std::size_t>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  TNeoStringGrid* g = FooterGrid(rows);
  TRetEdit* edit = g->GetSearchPanelControl()->GetEdit();
  // Each row count has a form of its own: the one typed into is made the active window first.
  Headless::Activate(GetParentForm(g)->GetHandle());
  Headless::RunUntilIdle();
  edit->SetFocus();
  Headless::RunUntilIdle();
  Integer count = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Headless::TypeText(StringView(Letters, key));
    Headless::RunUntilIdle();
    State.ResumeTiming();
    Headless::TypeText(StringView(Letters + key, 1));
    Headless::RunUntilIdle();
    count = g->GetSearchFooter()->ResultTot;
    State.PauseTiming();
    if (edit->GetText() != String(Letters, key + 1)) State.SkipWithError("the edit did not take the typed keys");
    edit->SetText(String());
    Headless::RunUntilIdle();
    State.ResumeTiming();
  }
  State.counters["matches"] = count;
  if (count != WordsHolding(rows, std::u16string(Letters, key + 1))) State.SkipWithError("the footer counted another number of matches");
}

// The search page's three columns as UTF-8, each cell ended by a line feed.
const std::string& Utf8Cells(int Rows) {
  static std::map<int, std::string> texts;
  std::string& t = texts[Rows];
  if (!t.empty()) return t;
  for (Integer r = 1; r <= Rows; ++r) {
    t += UTF8Encode(IntToStr(r)) + '\n';
    for (char16_t c : Word(static_cast<unsigned>(r))) t += static_cast<char>(c);
    t += '\n';
    t += UTF8Encode(Amount(r)) + '\n';
  }
  return t;
}

void BM_MemmemLimit(benchmark::State& State) {
  const std::string needle = UTF8Encode(String(FooterTexts[State.range(0)]));
  const std::string& t = Utf8Cells(static_cast<int>(State.range(1)));
  long count = 0;
  for (auto _ : State) {
    count = 0;
    const char* p = t.data();
    const char* end = t.data() + t.size();
    while (const void* hit = memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size())) {
      ++count;
      // On past the end of the cell that holds it: a cell counts once.
      const char* at = static_cast<const char*>(hit);
      const void* eol = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
      p = eol ? static_cast<const char*>(eol) + 1 : end;
    }
    benchmark::DoNotOptimize(count);
  }
  State.counters["matches"] = static_cast<double>(count);
  if (count != WordsHolding(static_cast<Integer>(State.range(1)), FooterTexts[State.range(0)])) State.SkipWithError("the limit counted another number of matches");
}

// The filter page's grid: the words stored in column 1 under a fixed header row.
TNeoStringGrid* NarrowGrid(int Rows) {
  static std::map<int, TNeoStringGrid*> grids;
  TNeoStringGrid*& g = grids[Rows];
  if (g) return g;
  g = NewGrid(2, Rows);
  g->SetColWidths(1, 240);
  g->SetCells(1, 0, u"Word");
  for (Integer r = 1; r <= Rows; ++r) g->SetCells(1, r, String(Word(static_cast<unsigned>(r))));
  Show(g);
  return g;
}

// Times the key State.range(0) typed into G after the keys before it (untimed), narrowing down
// on Column; each iteration goes back to the start untimed.
void NarrowGridKey(benchmark::State& State, TNeoStringGrid* G, TNarrowDownOptions Options, Integer Column) {
  const auto key = static_cast<std::size_t>(State.range(0));
  const auto rows = static_cast<Integer>(State.range(1));
  const auto narrow = [&](const String& Text) {
    G->NarrowDown(Text, Options, Column);
    Application->ProcessMessages();
  };
  Integer shown = 0;
  for (auto _ : State) {
    State.PauseTiming();
    for (std::size_t k = 0; k < key; ++k) narrow(NarrowKeys[k]);
    State.ResumeTiming();
    narrow(NarrowKeys[key]);
    shown = G->GetRowCount() - G->GetFixedRows();
    State.PauseTiming();
    for (std::size_t k = key; k-- > 0;) narrow(NarrowKeys[k]);
    narrow(String());
    State.ResumeTiming();
  }
  State.counters["shown"] = static_cast<double>(shown);
  if (shown != WordsHolding(rows, NarrowKeys[key])) State.SkipWithError("narrowed to another number of rows");
  if (G->GetRowCount() != rows + 1) State.SkipWithError("the rows did not all come back");
}

void BM_NarrowKey(benchmark::State& State) {
  NarrowGridKey(State, NarrowGrid(static_cast<int>(State.range(1))), TNarrowDownOptions{}, 1);
}

// Times the key State.range(0) as NarrowGridKey does, on a proxy over Model filtering on Column
// (-1: every column), case ignored. The filter is set while the proxy has no source, and the
// source then given back: the proxy builds its rows anew in one pass. Changing the filter of a
// proxy with its source takes the failing rows away range by range, each step moving the rest of
// its mapping (a 100,000-row key did not end within minutes).
void NarrowProxyKey(benchmark::State& State, QAbstractItemModel& Model, int Column) {
  const auto key = static_cast<std::size_t>(State.range(0));
  QSortFilterProxyModel proxy;
  proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
  proxy.setFilterKeyColumn(Column);
  const auto narrow = [&](const char16_t* Text) {
    proxy.setSourceModel(nullptr);
    proxy.setFilterFixedString(QString::fromUtf16(Text));
    proxy.setSourceModel(&Model);
    return proxy.rowCount();
  };
  int shown = 0;
  for (auto _ : State) {
    State.PauseTiming();
    for (std::size_t k = 0; k < key; ++k) narrow(NarrowKeys[k]);
    State.ResumeTiming();
    shown = narrow(NarrowKeys[key]);
    State.PauseTiming();
    narrow(u"");
    State.ResumeTiming();
  }
  State.counters["shown"] = shown;
  if (shown != WordsHolding(static_cast<Integer>(State.range(1)), NarrowKeys[key]))
    State.SkipWithError("narrowed to another number of rows");
}

void BM_QtNarrowKey(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(1));
  static std::map<int, std::unique_ptr<QStringListModel>> models;
  std::unique_ptr<QStringListModel>& model = models[rows];
  if (!model) {
    QStringList words;
    words.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
      const std::u16string w = Word(static_cast<unsigned>(r));
      words.append(QString::fromUtf16(w.data(), static_cast<int>(w.size())));
    }
    model = std::make_unique<QStringListModel>(words);
  }
  NarrowProxyKey(State, *model, 0);
}

// The search page's grid with its texts stored (as the demo's page fills it).
TNeoStringGrid* RowGrid(int Rows) {
  static std::map<int, TNeoStringGrid*> grids;
  TNeoStringGrid*& g = grids[Rows];
  if (g) return g;
  g = NewGrid(3, Rows);
  g->SetColWidths(1, 240);
  for (Integer r = 0; r <= Rows; ++r)
    for (Integer c = 0; c < 3; ++c) g->SetCells(c, r, SearchPageText(c, r));
  Show(g);
  return g;
}

void BM_NarrowRowKey(benchmark::State& State) {
  NarrowGridKey(State, RowGrid(static_cast<int>(State.range(1))), TNarrowDownOptions{ndRemoveAccented}, -1);
}

// The search page's three columns as QStrings.
class TWordTable : public QAbstractTableModel {
public:
  explicit TWordTable(int Rows) {
    FCells.reserve(static_cast<std::size_t>(Rows) * 3);
    for (int r = 1; r <= Rows; ++r)
      for (int c = 0; c < 3; ++c) {
        const String t = SearchPageText(c, r);
        FCells.push_back(QString::fromUtf16(t.data(), static_cast<int>(t.size())));
      }
  }
  int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : static_cast<int>(FCells.size() / 3); }
  int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    return FCells[static_cast<std::size_t>(Index.row()) * 3 + static_cast<std::size_t>(Index.column())];
  }

private:
  std::vector<QString> FCells;
};

void BM_QtNarrowRowKey(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(1));
  static std::map<int, std::unique_ptr<TWordTable>> models;
  std::unique_ptr<TWordTable>& model = models[rows];
  if (!model) model = std::make_unique<TWordTable>(rows);
  NarrowProxyKey(State, *model, -1);
}

// A new grid of the search page's columns stored over Rows rows, shown.
std::unique_ptr<TForm> FreshRowGrid(int Rows, TNeoStringGrid*& Grid) {
  Grid = NewGrid(3, Rows);
  Grid->SetColWidths(1, 240);
  for (Integer r = 0; r <= Rows; ++r)
    for (Integer c = 0; c < 3; ++c) Grid->SetCells(c, r, SearchPageText(c, r));
  Show(Grid);
  return std::unique_ptr<TForm>(static_cast<TForm*>(GetParentForm(Grid)));
}

// A new grid as the demo's filter page builds it over Rows rows (the search page's columns stored,
// the header's filter buttons on), shown.
std::unique_ptr<TForm> FreshFilterPage(int Rows, TNeoStringGrid*& Grid) {
  std::unique_ptr<TForm> form = FreshRowGrid(Rows, Grid);
  Grid->SetFilterDropDownAuto(true);
  Application->ProcessMessages();
  return form;
}

// A new grid as the demo's search page builds it over Rows rows, its search footer switched to
// narrowing down as the page's Narrow down command does (unless Narrow is off), shown.
std::unique_ptr<TForm> FreshSearchPage(int Rows, TNeoStringGrid*& Grid, bool Narrow = true) {
  Grid = NewGrid(3, Rows);
  const Integer widths[] = {80, 240, 120};
  for (Integer c = 0; c < 3; ++c) Grid->SetColWidths(c, widths[c]);
  for (Integer r = 0; r <= Rows; ++r)
    for (Integer c = 0; c < 3; ++c) Grid->SetCells(c, r, SearchPageText(c, r));
  TForm* form = static_cast<TForm*>(GetParentForm(Grid));
  Grid->GetNavigation()->SetAllowClipboardAlways(true);
  Grid->SetUndoRedo(new TNeoGridUndoRedo(form));
  Integer clicked = 0;
  Grid->OnClickCell = [clicked](TObject*, Integer, Integer ACol) mutable { clicked = ACol; };
  TSearchFooter* f = Grid->GetSearchFooter();
  f->SetFindNextCaption(u"Find &next");
  f->SetFindPrevCaption(u"Find &previous");
  f->SetHighLightCaption(u"&Highlight");
  f->SetMatchCaseCaption(u"Match case");
  f->SetShowResults(true);
  f->SetResultFormat(u"%d of %d");
  f->SetVisible(true);
  if (Narrow) f->SetSearchType(stNarrowDown);
  Show(Grid);
  Grid->GetSearchPanelControl()->GetEdit()->SetFocus();
  Application->ProcessMessages();
  return std::unique_ptr<TForm>(form);
}

// The first key as a user types it: each iteration runs in a process of its own (this program
// started again with --fresh=<case>:<rows>), which builds what the case needs untimed, times the one
// step and writes the milliseconds and the rows left; nothing of an earlier iteration (memory
// freed back to the allocator, buffers kept by a grid) makes the step cheaper.

// The steps a fresh process times, by name: each builds its side untimed, then calls Timed with
// the step, and returns the rows left.
using TTimed = std::function<void(const std::function<void()>&)>;

Integer FreshGridStep(int Rows, const TTimed& Timed, const std::function<void(TNeoStringGrid*)>& Step) {
  TNeoStringGrid* grid = nullptr;
  std::unique_ptr<TForm> form = FreshRowGrid(Rows, grid);
  Timed([&] {
    Step(grid);
    Application->ProcessMessages();
  });
  return grid->GetRowCount() - grid->GetFixedRows();
}

// The search page's three columns in a table model, the proxy's filter on Column (-1: every
// column) set while it has no source, as NarrowProxyKey does; the rows it keeps.
Integer QtFirstKey(int Rows, int Column, const TTimed& Timed) {
  TWordTable model(Rows);
  QSortFilterProxyModel proxy;
  proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
  proxy.setFilterKeyColumn(Column);
  int shown = 0;
  Timed([&] {
    proxy.setFilterFixedString(QString::fromUtf16(NarrowKeys[0]));
    proxy.setSourceModel(&model);
    shown = proxy.rowCount();
  });
  return shown;
}

Integer FreshStep(const std::string& Case, int Rows, const TTimed& Timed) {
  if (Case == "FirstNarrowKey")
    return FreshGridStep(Rows, Timed, [](TNeoStringGrid* G) { G->NarrowDown(NarrowKeys[0], TNarrowDownOptions{}, 1); });
  if (Case == "FirstFilter")
    return FreshGridStep(Rows, Timed, [](TNeoStringGrid* G) {
      TFilterData* item = G->GetFilter()->Add();
      item->SetColumn(1);
      item->SetCondition(u"*" + String(NarrowKeys[0]) + u"*");
      G->SetFilterActive(true);
    });
  if (Case == "FirstFooterKey") {
    TNeoStringGrid* grid = nullptr;
    std::unique_ptr<TForm> form = FreshSearchPage(Rows, grid);
    Timed([&] {
      grid->GetSearchPanelControl()->GetEdit()->SetText(NarrowKeys[0]);
      Application->ProcessMessages();
    });
    return grid->GetRowCount() - grid->GetFixedRows();
  }
  if (Case == "FirstSearchKey") {
    TNeoStringGrid* grid = nullptr;
    std::unique_ptr<TForm> form = FreshSearchPage(Rows, grid, false);
    Timed([&] {
      grid->GetSearchPanelControl()->GetEdit()->SetText(NarrowKeys[0]);
      Application->ProcessMessages();
    });
    return grid->GetSearchFooter()->ResultTot;
  }
  if (Case == "SearchLimit") {
    const std::string& cells = Utf8Cells(Rows);
    const std::string key = UTF8Encode(String(NarrowKeys[0]));
    long count = 0;
    Timed([&] {
      const char* p = cells.data();
      const char* end = cells.data() + cells.size();
      while (const void* hit = memmem(p, static_cast<std::size_t>(end - p), key.data(), key.size())) {
        ++count;
        const char* at = static_cast<const char*>(hit);
        const void* eol = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        p = eol ? static_cast<const char*>(eol) + 1 : end;
      }
      benchmark::DoNotOptimize(count);
    });
    return static_cast<Integer>(count);
  }
  if (Case == "EmptyingKey") {
    TNeoStringGrid* grid = nullptr;
    std::unique_ptr<TForm> form = FreshFilterPage(Rows, grid);
    Timed([&] {
      grid->NarrowDown(EmptyingKey, TNarrowDownOptions{}, 1);
      Application->ProcessMessages();
    });
    return grid->GetRowCount() - grid->GetFixedRows();
  }
  if (Case == "QtFirstRowKey") return QtFirstKey(Rows, -1, Timed);
  if (Case == "RowLimit") {
    // Each row's texts, joined by commas as the whole-row text joins them, copied once; the
    // numbers hold no letter and the words no capital, so the key is searched as typed.
    std::string texts;
    std::vector<std::size_t> starts;
    starts.reserve(static_cast<std::size_t>(Rows) + 1);
    for (Integer r = 1; r <= Rows; ++r) {
      starts.push_back(texts.size());
      texts += UTF8Encode(SearchPageText(0, r) + u"," + SearchPageText(1, r) + u"," + SearchPageText(2, r));
    }
    starts.push_back(texts.size());
    const std::string key = UTF8Encode(String(NarrowKeys[0]));
    std::vector<unsigned char> holds;
    Timed([&] {
      holds.resize(static_cast<std::size_t>(Rows));
      for (std::size_t r = 0; r < holds.size(); ++r)
        holds[r] = memmem(texts.data() + starts[r], starts[r + 1] - starts[r], key.data(), key.size()) != nullptr;
      benchmark::DoNotOptimize(holds.data());
    });
    Integer shown = 0;
    for (const unsigned char h : holds) shown += h;
    return shown;
  }
  if (Case == "QtFirstNarrowKey") return QtFirstKey(Rows, 1, Timed);
  // The limit: the words copied once, one pass keeping the numbers of the rows whose word holds
  // the key.
  std::vector<std::u16string> words(static_cast<std::size_t>(Rows));
  for (int r = 1; r <= Rows; ++r) words[static_cast<std::size_t>(r - 1)] = Word(static_cast<unsigned>(r));
  const std::u16string key = Case == "EmptyingLimit" ? EmptyingKey : NarrowKeys[0];
  std::vector<int> kept;
  Timed([&] {
    for (int r = 0; r < Rows; ++r)
      if (words[static_cast<std::size_t>(r)].find(key) != std::u16string::npos) kept.push_back(r + 1);
    benchmark::DoNotOptimize(kept.data());
  });
  return static_cast<Integer>(kept.size());
}

// The process's processor time in milliseconds.
double ProcessorMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The child's side: "<milliseconds> <rows left> <processor milliseconds>" on standard output. On
// a machine busy with other work the wall time holds the time the step waited for a processor;
// the processor time does not.
int RunFreshStep(const std::string& Spec) {
  const std::size_t colon = Spec.find(':');
  const std::string name = Spec.substr(0, colon);
  const int rows = std::atoi(Spec.c_str() + colon + 1);
  double ms = -1, cpu = -1;
  const Integer shown = FreshStep(name, rows, [&](const std::function<void()>& Step) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorMilliseconds();
    Step();
    cpu = ProcessorMilliseconds() - cpuStart;
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  });
  std::printf("%.3f %d %.3f\n", ms, static_cast<int>(shown), cpu);
  return 0;
}

// The parent's side: one fresh process per iteration, its time taken as the iteration's; the
// processor time of the steps in the counter cpu_ms (their mean). The rows left are checked against
// those whose word holds Key.
void FreshProcessStep(benchmark::State& State, const char* Case, const char16_t* Key = NarrowKeys[0]) {
  const int rows = static_cast<int>(State.range(1));
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
    State.SkipWithError("the program's own path is unknown");
    return;
  }
  const std::string command = std::string("'") + self + "' --fresh=" + Case + ":" + std::to_string(rows);
  int shown = -1;
  double cpuTotal = 0;
  int steps = 0;
  for (auto _ : State) {
    double ms = -1, cpu = 0;
    if (FILE* child = popen(command.c_str(), "r")) {
      if (std::fscanf(child, "%lf %d %lf", &ms, &shown, &cpu) != 3) ms = -1;
      pclose(child);
    }
    if (ms < 0) {
      State.SkipWithError("the fresh process gave no time");
      return;
    }
    State.SetIterationTime(ms / 1000);
    cpuTotal += cpu;
    ++steps;
  }
  State.counters["shown"] = shown;
  State.counters["cpu_ms"] = steps > 0 ? cpuTotal / steps : 0;
  if (shown != WordsHolding(rows, Key)) State.SkipWithError("narrowed to another number of rows");
}

void BM_FirstNarrowKey(benchmark::State& State) { FreshProcessStep(State, "FirstNarrowKey"); }
void BM_FirstFilter(benchmark::State& State) { FreshProcessStep(State, "FirstFilter"); }
void BM_QtFirstNarrowKey(benchmark::State& State) { FreshProcessStep(State, "QtFirstNarrowKey"); }
void BM_NarrowLimit(benchmark::State& State) { FreshProcessStep(State, "NarrowLimit"); }
void BM_FirstFooterKey(benchmark::State& State) { FreshProcessStep(State, "FirstFooterKey"); }
void BM_QtFirstRowKey(benchmark::State& State) { FreshProcessStep(State, "QtFirstRowKey"); }
void BM_RowLimit(benchmark::State& State) { FreshProcessStep(State, "RowLimit"); }
void BM_FirstSearchKey(benchmark::State& State) { FreshProcessStep(State, "FirstSearchKey"); }
void BM_SearchLimit(benchmark::State& State) { FreshProcessStep(State, "SearchLimit"); }
void BM_EmptyingKey(benchmark::State& State) { FreshProcessStep(State, "EmptyingKey", EmptyingKey); }
void BM_EmptyingLimit(benchmark::State& State) { FreshProcessStep(State, "EmptyingLimit", EmptyingKey); }

void FirstKeyArgs(benchmark::internal::Benchmark* B) {
  for (int rows : RowCounts) B->Args({0, rows});
}

void TextArgs(benchmark::internal::Benchmark* B) {
  for (int rows : RowCounts)
    for (int t = 0; t < 3; ++t) B->Args({t, rows});
}

void KeyArgs(benchmark::internal::Benchmark* B) {
  for (int rows : RowCounts)
    for (int k = 0; k < 5; ++k) B->Args({k, rows});
}

}  // namespace

BENCHMARK(BM_FooterKey)->Apply(TextArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FooterTyping)->Apply(TextArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemmemLimit)->Apply(TextArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NarrowKey)->Apply(KeyArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtNarrowKey)->Apply(KeyArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NarrowRowKey)->Apply(KeyArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtNarrowRowKey)->Apply(KeyArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstNarrowKey)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_FirstFilter)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_QtFirstNarrowKey)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_NarrowLimit)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_FirstFooterKey)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_QtFirstRowKey)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_RowLimit)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_FirstSearchKey)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_SearchLimit)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_EmptyingKey)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_EmptyingLimit)->Apply(FirstKeyArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Five repetitions of each, interleaved at random, unless the command line says otherwise; with
// --fresh=<case>:<rows> one step of a fresh process (see FreshProcessStep).
int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--fresh=", 8) == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Headless::Use();
    return RunFreshStep(argv[1] + 8);
  }
  return gridbench::RunWithQtRatios(argc, argv,
                                    {{"BM_FooterKey", "BM_MemmemLimit", "FooterKey over the memmem limit"},
                                     {"BM_FooterTyping", "BM_MemmemLimit", "FooterTyping over the memmem limit"},
                                     {"BM_NarrowKey", "BM_QtNarrowKey", "NarrowKey over Qt"},
                                     {"BM_NarrowRowKey", "BM_QtNarrowRowKey", "NarrowRowKey over Qt"},
                                     {"BM_FirstNarrowKey", "BM_QtFirstNarrowKey", "FirstNarrowKey over Qt"},
                                     {"BM_FirstFilter", "BM_QtFirstNarrowKey", "FirstFilter over Qt"},
                                     {"BM_FirstNarrowKey", "BM_NarrowLimit", "FirstNarrowKey over the limit"},
                                     {"BM_FirstFilter", "BM_NarrowLimit", "FirstFilter over the limit"},
                                     {"BM_FirstFooterKey", "BM_QtFirstRowKey", "FirstFooterKey over Qt"},
                                     {"BM_FirstFooterKey", "BM_RowLimit", "FirstFooterKey over the limit"},
                                     {"BM_FirstSearchKey", "BM_SearchLimit", "FirstSearchKey over the limit"},
                                     {"BM_EmptyingKey", "BM_EmptyingLimit", "EmptyingKey over the limit"}});
}
