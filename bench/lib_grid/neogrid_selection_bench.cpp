// Selection queries and duplicate removal on a grid of 1,000,000 rows, against Qt in the same run.
//
//   IsSelected:        10,000 disjunct cells selected one every 100 rows (SelectCells / the
//                      SelectedCells writer), then 10,000 queries, half of them hits; Qt: the same
//                      cells selected one by one in a QItemSelectionModel over a table model of as
//                      many rows, and the same queries through isSelected.
//   RemoveDuplicates:  a column of 1,000,000 texts with 1,000 distinct values (and as many
//                      upper-case twins) made unique, the first of each kept; Qt: the same texts in
//                      a QStringList upper-cased into a QSet, the duplicates dropped in one pass.
//
//   build/release/bench/bench_neogrid_selection_bench
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QSet>
#include <QStringList>

#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/win/Headless.h"

namespace {

constexpr int Rows = 1000000, Cols = 4, Selected = 10000, Step = Rows / Selected;

// A table of Rows x Cols empty cells: the selection model needs indexes only.
class TEmptyTable : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& = QModelIndex()) const override { return Rows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex&, int) const override { return QVariant(); }
};

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows + 1);
  return grid;
}

void BM_NeoGrid_IsSelected_DisjunctCells(benchmark::State& State) {
  auto grid = NewGrid();
  grid->GetMouseActions()->SetDisjunctCellSelect(true);
  for (int i = 0; i < Selected; ++i) grid->SetSelectedCells(2, 1 + i * Step, true);
  Integer hits = 0;
  for (auto _ : State) {
    for (int i = 0; i < Selected; ++i) hits += grid->IsSelected(2, 1 + i * Step + (i & 1)) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  State.SetItemsProcessed(State.iterations() * Selected);
}

void BM_Qt_IsSelected_SelectionModel(benchmark::State& State) {
  TEmptyTable model;
  QItemSelectionModel selection(&model);
  for (int i = 0; i < Selected; ++i) selection.select(model.index(i * Step, 2), QItemSelectionModel::Select);
  int hits = 0;
  for (auto _ : State) {
    for (int i = 0; i < Selected; ++i) hits += selection.isSelected(model.index(i * Step + (i & 1), 2)) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  State.SetItemsProcessed(State.iterations() * Selected);
}

String Value(int Row) {
  const int v = Row % 2000;
  return (v < 1000 ? u"value " : u"VALUE ") + IntToStr(v % 1000);
}

// The grids and lists of an iteration are made and freed while the timing is paused.
void BM_NeoGrid_RemoveDuplicates(benchmark::State& State) {
  std::unique_ptr<TNeoStringGrid> grid;
  for (auto _ : State) {
    State.PauseTiming();
    grid = NewGrid();
    for (int r = 1; r <= Rows; ++r) grid->SetCells(1, r, Value(r));
    State.ResumeTiming();
    grid->RemoveDuplicates(1, false);
    benchmark::DoNotOptimize(grid->GetRowCount());
  }
  State.SetItemsProcessed(State.iterations() * Rows);
}

void BM_Qt_RemoveDuplicates(benchmark::State& State) {
  QStringList texts, kept;
  QSet<QString> seen;
  for (auto _ : State) {
    State.PauseTiming();
    texts.clear();
    kept.clear();
    seen.clear();
    texts.reserve(Rows);
    for (int r = 1; r <= Rows; ++r) {
      const String v = Value(r);
      texts.append(QString::fromUtf16(v.data(), static_cast<int>(v.size())));
    }
    State.ResumeTiming();
    for (const QString& t : texts) {
      const QString key = t.toUpper();
      if (seen.contains(key)) continue;
      seen.insert(key);
      kept.append(t);
    }
    benchmark::DoNotOptimize(kept.size());
  }
  State.SetItemsProcessed(State.iterations() * Rows);
}

}  // namespace

BENCHMARK(BM_NeoGrid_IsSelected_DisjunctCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Qt_IsSelected_SelectionModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NeoGrid_RemoveDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Qt_RemoveDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
