// Sizing every column to its content over 100,000 rows x 10 columns of texts (every row measured)
// against QHeaderView::resizeSections(ResizeToContents) with a resize precision of -1 on a
// QTableView over the same texts, offscreen, in the same run.
//
//   AutoSizeColumns: the grid's AutoSizeColumns over all columns.
//   QtResizeToContents: the horizontal header's sections resized to their contents.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_autosize_bench
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/lib_grid/GridBenchView.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

constexpr int Rows = 100000, Cols = 10;
constexpr int ViewWidth = 800, ViewHeight = 500;

// Texts of a few lengths, so that the widest differs per column.
String CellText(int Row, int Col) {
  String t = u"R" + IntToStr(Row) + u"C" + IntToStr(Col);
  for (int i = (Row * 7 + Col) % 5; i > 0; --i) t += u" word";
  return t;
}


void BM_AutoSizeColumns(benchmark::State& State) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(ViewWidth, ViewHeight);
  TForm* form = static_cast<TForm*>(grid->GetOwner());
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  form->Show();
  Headless::RunUntilIdle();
  for (auto _ : State) grid->AutoSizeColumns(true, 0);
  State.counters["col0"] = grid->GetColWidths(0);
  delete form;
}

class TTextModel : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& = QModelIndex()) const override { return Rows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    const String t = CellText(Index.row(), Index.column());
    return QString::fromUtf16(t.data(), static_cast<int>(t.size()));
  }
};

void BM_QtResizeToContents(benchmark::State& State) {
  TTextModel model;
  QTableView view;
  view.setModel(&model);
  view.horizontalHeader()->setResizeContentsPrecision(-1);
  view.horizontalHeader()->hide();
  view.verticalHeader()->hide();
  view.resize(ViewWidth, ViewHeight);
  view.show();
  QApplication::processEvents();
  for (auto _ : State) view.horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
  State.counters["col0"] = view.columnWidth(0);
}

}  // namespace

BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtResizeToContents)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return gridbench::RunWithQt(argc, argv); }
