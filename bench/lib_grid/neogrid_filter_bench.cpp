// A filtered grid: 1,000,000 x 10 with every other row taken away by one filter level (the hidden
// rows in the hidden-row store), scrolled from the top to the bottom in 2,000 steps, the visible
// area painted after each step. The texts are computed when shown from the real row, so every
// painted cell maps its display row to its real row.
//
//   FilteredScroll: 2,000 steps per iteration over our grid.
//   QtFilteredScroll: the same steps on a QTableView over a QSortFilterProxyModel that accepts
//     every other row of a model of the same texts, rendered into a QImage after each step.
//   DisplToRealRow: the real row of every one of the 500,000 display rows (must stay below 0.2 s).
//   ApplyFilter/<case>: 1,000,000 x 5 stored cells; per iteration the filter is applied (one hide
//     level), the viewport painted once and the filter removed. Cases: "*abc*" on column 1, "> 500"
//     on column 2, and both as a two-item AND.
//   QtApplyFilter/<case>: the same texts in a table model under a QSortFilterProxyModel: the
//     predicate set (setFilterFixedString, Qt's own call for "contains", or a filterAcceptsRow
//     override), the view rendered once, the predicate cleared; the proxy is detached from its
//     source while the predicate changes.
//
// Every case runs 5 times, ours and the peer's interleaved in the one process; the report ends
// with the ratio of the medians. Instructions per iteration under callgrind:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*ApplyOnce*'
//     build/release/bench/bench_neogrid_filter_bench --benchmark_filter='ApplyFilter/0'
//     --benchmark_repetitions=1      (one command line)
//   (ApplyOnce and QtApplyOnce appear as separate functions in callgrind_annotate's inclusive view)
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_filter_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/RatioReporter.h"
#include "bench/lib_grid/GridBenchView.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace {

constexpr int Rows = 1000000, Cols = 10, Steps = 2000;
constexpr int ViewWidth = 760, ViewHeight = 520, RowHeight = 22, ColWidth = 80;

String Text(int Row, int Col) { return u"R" + IntToStr(Row) + u"C" + IntToStr(Col); }

class TFilteredGrid {
public:
  TFilteredGrid() : FForm(new TForm(Application)) {
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(0, 0, ViewWidth, ViewHeight);
    Grid = new TNeoStringGrid(FForm);
    Grid->SetParent(FForm);
    Grid->SetBounds(0, 0, ViewWidth, ViewHeight);
    Grid->SetColCount(Cols);
    Grid->SetRowCount(Rows);
    Grid->SetFixedRows(0);
    Grid->SetFixedCols(0);
    Grid->SetDefaultRowHeight(RowHeight);
    Grid->SetDefaultColWidth(ColWidth);
    Grid->OnGetDisplText = [this](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (Value.empty()) Value = Text(Grid->DisplToRealRow(ARow), ACol);
    };
    TIntList odd(0, 0);
    for (Integer r = 1; r < Rows; r += 2) odd.Add(r);
    Grid->HideRowList(&odd);
    FForm->Show();
    Headless::RunUntilIdle();
    H = Grid->GetHandle();
  }
  ~TFilteredGrid() { delete FForm; }

  void Repaint() {
    InvalidateRect(H, nullptr, FALSE);
    UpdateWindow(H);
  }

  TNeoStringGrid* Grid;
  HWND H;

private:
  TForm* FForm;
};

void BM_FilteredScroll(benchmark::State& State) {
  TFilteredGrid g;
  const Integer shown = g.Grid->GetRowCount(), last = shown - g.Grid->GetVisibleRowCount();
  for (auto _ : State) {
    for (int step = 0; step < Steps; ++step) {
      g.Grid->SetTopRow(static_cast<Integer>(static_cast<Int64>(last) * step / (Steps - 1)));
      g.Repaint();
    }
  }
  State.counters["shown"] = shown;
  State.counters["top"] = g.Grid->GetTopRow();
}

void BM_DisplToRealRow(benchmark::State& State) {
  TFilteredGrid g;
  Int64 sum = 0;
  for (auto _ : State) {
    for (Integer d = 0; d < g.Grid->GetRowCount(); ++d) sum += g.Grid->DisplToRealRow(d);
    benchmark::DoNotOptimize(sum);
  }
  State.counters["rows"] = g.Grid->GetRowCount();
}

// ---------------------------------------------------------------------------------------------
// The Qt peer
// ---------------------------------------------------------------------------------------------
class TTextModel : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& = QModelIndex()) const override { return Rows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    String t = Text(Index.row(), Index.column());
    return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<int>(t.size()));
  }
};

class TEveryOtherRow : public QSortFilterProxyModel {
protected:
  bool filterAcceptsRow(int SourceRow, const QModelIndex&) const override { return SourceRow % 2 == 0; }
};

void BM_QtFilteredScroll(benchmark::State& State) {
  TTextModel model;
  TEveryOtherRow proxy;
  proxy.setSourceModel(&model);
  QTableView view;
  view.setModel(&proxy);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(RowHeight);
  view.horizontalHeader()->setDefaultSectionSize(ColWidth);
  view.verticalHeader()->hide();
  view.horizontalHeader()->hide();
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view.resize(ViewWidth, ViewHeight);
  view.show();
  QApplication::processEvents();
  QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = view.verticalScrollBar();
  for (auto _ : State) {
    for (int step = 0; step < Steps; ++step) {
      bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * step / (Steps - 1)));
      view.render(&image);
    }
  }
  State.counters["shown"] = proxy.rowCount();
  State.counters["top"] = bar->value();
}

// ---------------------------------------------------------------------------------------------
// Applying and removing a filter
// ---------------------------------------------------------------------------------------------
constexpr int ApplyRows = 1000000, ApplyCols = 5;
enum TApplyCase { acContains, acNumber, acBoth };

// Column 1 holds "abc" inside every seventh row's text; column 2 counts 0 .. 999.
String ApplyText(int Row, int Col) {
  switch (Col) {
    case 1: return Row % 7 == 0 ? u"xy" + IntToStr(Row) + u"abcz" : u"xy" + IntToStr(Row) + u"abz";
    case 2: return IntToStr(Row % 1000);
    default: return u"R" + IntToStr(Row) + u"C" + IntToStr(Col);
  }
}

// One iteration: the filter applied, the viewport painted, the filter removed; the rows shown while
// it was applied. Not inlined, so that callgrind can count its instructions alone
// (--toggle-collect=*ApplyOnce*).
[[gnu::noinline]] Integer ApplyOnce(TNeoStringGrid* Grid, HWND H, TApplyCase Which) {
  TFilter* filter = Grid->GetFilter();
  if (Which != acNumber) filter->Add(1, u"*abc*", foNONE);
  if (Which != acContains) filter->Add(2, u"> 500", filter->GetCount() == 0 ? foNONE : foAND);
  Grid->ApplyFilter();
  InvalidateRect(H, nullptr, FALSE);
  UpdateWindow(H);
  const Integer shown = Grid->GetRowCount();
  Grid->RemoveAllFilters();
  return shown;
}

void BM_ApplyFilter(benchmark::State& State) {
  const auto which = static_cast<TApplyCase>(State.range(0));
  TNeoStringGrid* grid = gridbench::NewViewGrid(ViewWidth, ViewHeight);
  grid->SetColCount(ApplyCols);
  grid->SetRowCount(ApplyRows + 1);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(RowHeight);
  grid->SetDefaultColWidth(ColWidth);
  for (int r = 1; r <= ApplyRows; ++r)
    for (int c = 0; c < ApplyCols; ++c) grid->SetCells(c, r, ApplyText(r - 1, c));
  auto* form = static_cast<TForm*>(grid->GetParent());
  form->Show();
  Headless::RunUntilIdle();
  const HWND h = grid->GetHandle();
  Integer shown = 0;
  for (auto _ : State) shown = ApplyOnce(grid, h, which);
  State.counters["shown"] = shown - 1;
  delete form;
}

class TApplyModel : public QAbstractTableModel {
public:
  TApplyModel() {
    FTexts.reserve(static_cast<std::size_t>(ApplyRows) * ApplyCols);
    for (int r = 0; r < ApplyRows; ++r)
      for (int c = 0; c < ApplyCols; ++c) {
        const String t = ApplyText(r, c);
        FTexts.push_back(QString(reinterpret_cast<const QChar*>(t.data()), static_cast<int>(t.size())));
      }
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return ApplyRows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return ApplyCols; }
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    return FTexts[static_cast<std::size_t>(Index.row()) * ApplyCols + static_cast<std::size_t>(Index.column())];
  }
  const QString& Text(int Row, int Col) const {
    return FTexts[static_cast<std::size_t>(Row) * ApplyCols + static_cast<std::size_t>(Col)];
  }

private:
  std::vector<QString> FTexts;
};

// The number test "> 500" on column 2 (and with Both the text test on column 1 too), on or off.
class TApplyProxy : public QSortFilterProxyModel {
public:
  void SetNumberTest(bool On, bool Both) {
    FNumber = On;
    FBoth = Both;
    invalidateFilter();
  }

protected:
  bool filterAcceptsRow(int SourceRow, const QModelIndex&) const override {
    if (!FNumber) return QSortFilterProxyModel::filterAcceptsRow(SourceRow, QModelIndex());
    const auto* m = static_cast<const TApplyModel*>(sourceModel());
    bool ok = false;
    const bool number = m->Text(SourceRow, 2).toDouble(&ok) > 500 && ok;
    return FBoth ? number && m->Text(SourceRow, 1).contains(QLatin1String("abc"), Qt::CaseSensitive) : number;
  }

private:
  bool FNumber = false, FBoth = false;
};

// One iteration of the peer: the predicate set, the view rendered, the predicate cleared; the rows
// shown meanwhile (callgrind: --toggle-collect=*QtApplyOnce*).
template <typename TChange>
[[gnu::noinline]] int QtApplyOnce(TApplyProxy& Proxy, QTableView& View, QImage& Image, TChange& Change, TApplyCase Which) {
  Change([&] {
    if (Which == acContains)
      Proxy.setFilterFixedString(QStringLiteral("abc"));
    else
      Proxy.SetNumberTest(true, Which == acBoth);
  });
  View.render(&Image);
  const int shown = Proxy.rowCount();
  Change([&] {
    if (Which == acContains)
      Proxy.setFilterFixedString(QString());
    else
      Proxy.SetNumberTest(false, false);
  });
  return shown;
}

void BM_QtApplyFilter(benchmark::State& State) {
  const auto which = static_cast<TApplyCase>(State.range(0));
  TApplyModel model;
  TApplyProxy proxy;
  proxy.setSourceModel(&model);
  proxy.setFilterKeyColumn(1);
  proxy.setFilterCaseSensitivity(Qt::CaseSensitive);
  QTableView view;
  view.setModel(&proxy);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(RowHeight);
  view.horizontalHeader()->setDefaultSectionSize(ColWidth);
  view.resize(ViewWidth, ViewHeight);
  view.show();
  QApplication::processEvents();
  QImage image(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
  int shown = 0;
  // The proxy lets go of its source while the filter changes, so that it maps the rows again in one
  // pass: a filter change on a mapped proxy removes every range of rows on its own, which takes Qt
  // minutes for a million rows.
  auto change = [&](auto Change) {
    view.setModel(nullptr);
    proxy.setSourceModel(nullptr);
    Change();
    proxy.setSourceModel(&model);
    view.setModel(&proxy);
  };
  for (auto _ : State) shown = QtApplyOnce(proxy, view, image, change, which);
  State.counters["shown"] = shown;
}

}  // namespace

BENCHMARK(BM_FilteredScroll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtFilteredScroll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DisplToRealRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilter)->Arg(acContains)->Arg(acNumber)->Arg(acBoth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtApplyFilter)->Arg(acContains)->Arg(acNumber)->Arg(acBoth)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both sides run in the one process, their repetitions interleaved at random, unless the command
// line says otherwise: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  return RunWithRatios(argc, argv,
                       {{"BM_ApplyFilter", "BM_QtApplyFilter", "ApplyFilter"}, {"BM_FilteredScroll", "BM_QtFilteredScroll", "FilteredScroll"}});
}
