// Finding a text in 1,000,000 x 10 stored cells (short numbers, so no cell holds the text searched
// for and every cell is compared).
//
//   Find/<options>: our grid's Find from (-1, -1) over all cells, per iteration; cases: without
//     options (case ignored: each stored text read in place and upper-cased unit by unit as it is
//     compared), with fnMatchCase, and with fnIgnoreHTMLTags.
//   QtMatch: the same texts in a QAbstractTableModel over a QVector<QString>: QAbstractItemModel::
//     match with Qt::MatchContains (case-insensitive) over each of the ten columns.
//   FindAll: the count of 100,000 matches (every tenth row holds "ab" in column 3).
//
// Every case runs 5 times, ours and the peer's interleaved in the one process.
//   QT_QPA_PLATFORM=offscreen taskset -c 0,1 build/release/bench/bench_neogrid_find_bench
#include <benchmark/benchmark.h>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

#include <QAbstractTableModel>
#include <QVector>

namespace {

constexpr int Rows = 1000000, Cols = 10;

// At most 7 characters: the text sits inside the string object on both sides.
int Number(int Row, int Col) { return (Row * Cols + Col) % 9999991; }

TNeoStringGrid* Grid() {
  static TNeoStringGrid* grid = [] {
    Headless::Use();
    auto* form = new TForm(Application);
    auto* g = new TNeoStringGrid(form);
    g->SetParent(form);
    g->SetFixedCols(0);
    g->SetColCount(Cols);
    g->SetRowCount(Rows + 1);
    for (int r = 1; r <= Rows; ++r)
      for (int c = 0; c < Cols; ++c) g->SetCells(c, r, IntToStr(Number(r, c)));
    return g;
  }();
  return grid;
}

void Find(benchmark::State& State) {
  TNeoStringGrid* g = Grid();
  const TFindParams options[] = {{}, {fnMatchCase}, {fnIgnoreHTMLTags}};
  const TFindParams p = options[State.range(0)];
  TPoint r{};
  for (auto _ : State) {
    g->Find(TPoint{-1, -1}, u"x", r, p);
    benchmark::DoNotOptimize(r);
  }
  if (r.x != -1) State.SkipWithError("found a cell");
  State.counters["cells"] = static_cast<double>(Rows) * Cols;
}

void FindAll(benchmark::State& State) {
  TNeoStringGrid* g = Grid();
  std::vector<String> kept;
  for (int r = 1; r <= Rows; r += 10) {
    kept.push_back(g->GetCells(3, r));
    g->SetCells(3, r, u"ab" + IntToStr(r % 100));
  }
  TPoint first{};
  Integer n = 0;
  for (auto _ : State) {
    g->FindAll(u"ab", {}, first, n);
    benchmark::DoNotOptimize(n);
  }
  if (n != Rows / 10) State.SkipWithError("wrong count");
  for (std::size_t i = 0; i < kept.size(); ++i) g->SetCells(3, static_cast<Integer>(1 + 10 * i), kept[i]);
}

class TTextModel : public QAbstractTableModel {
public:
  TTextModel() : FTexts(Rows * Cols) {
    for (int r = 1; r <= Rows; ++r)
      for (int c = 0; c < Cols; ++c) FTexts[(r - 1) * Cols + c] = QString::number(Number(r, c));
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return Rows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    return FTexts[Index.row() * Cols + Index.column()];
  }

private:
  QVector<QString> FTexts;
};

void QtMatch(benchmark::State& State) {
  static TTextModel model;
  int hits = 0;
  for (auto _ : State) {
    hits = 0;
    for (int c = 0; c < Cols; ++c)
      hits += static_cast<int>(model.match(model.index(0, c), Qt::DisplayRole, QStringLiteral("x"), 1, Qt::MatchContains).size());
    benchmark::DoNotOptimize(hits);
  }
  if (hits != 0) State.SkipWithError("found a cell");
}

}  // namespace

BENCHMARK(Find)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(QtMatch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FindAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
