// A filtered grid: 1,000,000 x 10 with every other row taken away by one filter level (the hidden
// rows in the hidden-row store), scrolled from the top to the bottom in 2,000 steps, the visible
// area painted after each step. The texts are computed when shown from the real row, so every
// painted cell maps its display row to its real row.
//
//   FilteredScroll: 2,000 steps per iteration over our grid.
//   QtFilteredScroll: the same steps on a QTableView over a QSortFilterProxyModel that accepts
//     every other row of a model of the same texts, rendered into a QImage after each step.
//   DisplToRealRow: the real row of every one of the 500,000 display rows (must stay below 0.2 s).
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_filter_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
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

}  // namespace

BENCHMARK(BM_FilteredScroll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtFilteredScroll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DisplToRealRow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
