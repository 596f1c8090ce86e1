// Grouping 1,000,000 rows (Item, Region, Amount) in 1,000 runs of 1,000 equal regions, the data
// in region order, with a summary row after each group, against Qt in the same run.
//
//   Group:   Group on the region column (one header and one summary row per run); UnGroup untimed.
//   UnGroup: UnGroup of that grouping; Group untimed.
//   QtGroup: QSortFilterProxyModel::sort on the region column of a QStandardItemModel of the same
//            texts, then one pass building a two-level QStandardItemModel (a parent per run, a
//            child per row).
//   ProcessMessages: 1,000,000 pumps of an empty queue (Group pumps once per scanned row) against
//            QCoreApplication::processEvents.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_group_bench
#include <benchmark/benchmark.h>

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include "bench/lib_grid/GridBenchView.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"

namespace {

constexpr int Rows = 1000000, Runs = 1000, RunLength = Rows / Runs, Cols = 4;

String CellText(int Row, int Col) {
  switch (Col) {
    case 1: return u"Item " + IntToStr(Row);
    case 2: return u"Region " + IntToStr(100000 + Row / RunLength);
    case 3: return IntToStr(Row * 37 % 1000);
    default: return String();
  }
}

QString QText(int Row, int Col) {
  const String t = CellText(Row, Col);
  return QString::fromUtf16(t.data(), static_cast<int>(t.size()));
}

TNeoStringGrid* GroupGrid() {
  TNeoStringGrid* grid = gridbench::NewViewGrid(600, 500);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows + 1);
  grid->SetFixedRows(1);
  for (int r = 0; r < Rows; ++r)
    for (int c = 1; c < Cols; ++c) grid->SetCells(c, r + 1, CellText(r, c));
  grid->GetGrouping()->SetSummary(true);
  grid->GetSortSettings()->SetAutoSortForGrouping(false);
  static_cast<TForm*>(grid->GetOwner())->Show();
  Headless::RunUntilIdle();
  return grid;
}

// Times Timed and undoes it untimed with Undo, each round; the grid must come back whole.
template <class TTimed, class TUndo>
void Rounds(benchmark::State& State, TNeoStringGrid* Grid, TTimed Timed, TUndo Undo) {
  for (auto _ : State) {
    Timed();
    State.PauseTiming();
    Undo();
    State.ResumeTiming();
  }
  State.counters["rows"] = Grid->GetRowCount();
}

void BM_Group(benchmark::State& State) {
  TNeoStringGrid* grid = GroupGrid();
  Integer grouped = 0;
  Rounds(State, grid, [&] { grid->Group(2); grouped = grid->GetRowCount(); }, [&] { grid->UnGroup(); });
  if (grouped != 1 + Rows + 2 * Runs || grid->GetRowCount() != Rows + 1) State.SkipWithError("grouping went wrong");
  delete grid->GetOwner();
}

void BM_UnGroup(benchmark::State& State) {
  TNeoStringGrid* grid = GroupGrid();
  grid->Group(2);
  Rounds(State, grid, [&] { grid->UnGroup(); }, [&] { grid->Group(2); });
  if (grid->GetRowCount() != 1 + Rows + 2 * Runs) State.SkipWithError("grouping went wrong");
  delete grid->GetOwner();
}

void BM_QtGroup(benchmark::State& State) {
  QStandardItemModel source(Rows, Cols);
  for (int r = 0; r < Rows; ++r)
    for (int c = 1; c < Cols; ++c) source.setItem(r, c, new QStandardItem(QText(r, c)));
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&source);
  int parents = 0;
  for (auto _ : State) {
    proxy.sort(2);
    QStandardItemModel tree;
    QStandardItem* root = tree.invisibleRootItem();
    QStandardItem* parent = nullptr;
    QString last;
    for (int r = 0; r < Rows; ++r) {
      const QString key = proxy.index(r, 2).data().toString();
      if (!parent || key != last) {
        parent = new QStandardItem(key);
        root->appendRow(parent);
        last = key;
      }
      parent->appendRow(QList<QStandardItem*>{new QStandardItem(proxy.index(r, 1).data().toString()),
                                              new QStandardItem(proxy.index(r, 3).data().toString())});
    }
    parents = tree.rowCount();
    State.PauseTiming();
    proxy.sort(-1);
    State.ResumeTiming();
  }
  if (parents != Runs) State.SkipWithError("the tree went wrong");
}

void BM_ProcessMessages(benchmark::State& State) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(600, 500);
  static_cast<TForm*>(grid->GetOwner())->Show();
  Headless::RunUntilIdle();
  for (auto _ : State)
    for (int i = 0; i < Rows; ++i) Application->ProcessMessages();
  delete grid->GetOwner();
}

void BM_QtProcessEvents(benchmark::State& State) {
  for (auto _ : State)
    for (int i = 0; i < Rows; ++i) QCoreApplication::processEvents();
}

}  // namespace

BENCHMARK(BM_Group)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnGroup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtGroup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProcessMessages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtProcessEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return gridbench::RunWithQt(argc, argv); }
