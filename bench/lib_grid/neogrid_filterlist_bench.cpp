// The filter drop-down's value list: the distinct values of one column of 1,000,000 rows holding
// 1,000 distinct texts ("v0" .. "v999" and plain numbers, mixed), built and sorted.
//
//   BuildFilterList: our grid's list of the column (trimmed, de-duplicated case-insensitively,
//     numbers by value, texts in natural order) per iteration.
//   QtDistinct: the same texts in a QStringList: de-duplicated case-insensitively through a
//     QSet of case-folded texts, then sorted with a QCollator in numeric mode.
//
// Every case runs 5 times, ours and the peer's interleaved in the one process.
//   build/release/bench/bench_neogrid_filterlist_bench
#include <benchmark/benchmark.h>

#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

#include <QCollator>
#include <QSet>
#include <QStringList>

namespace {

constexpr int Rows = 1000000, Distinct = 1000;

String Value(int Row) {
  const int v = Row % Distinct;
  return v % 2 ? u"v" + IntToStr(v) : IntToStr(v * 7);
}

class TListGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::BuildFilterList;
};

TListGrid* Grid() {
  static TListGrid* grid = [] {
    Headless::Use();
    auto* form = new TForm(Application);
    auto* g = new TListGrid(form);
    g->SetParent(form);
    g->SetColCount(2);
    g->SetRowCount(Rows + 1);
    for (int r = 1; r <= Rows; ++r) g->SetCells(1, r, Value(r));
    g->SetFilterDropDownAuto(true);
    return g;
  }();
  return grid;
}

void BuildFilterList(benchmark::State& State) {
  TListGrid* g = Grid();
  for (auto _ : State) {
    g->BuildFilterList(1, false, false);
    benchmark::DoNotOptimize(g->GetFilterList()->GetCount());
  }
  if (g->GetFilterList()->GetCount() != Distinct + 1) State.SkipWithError("wrong number of entries");
}

void QtDistinct(benchmark::State& State) {
  QStringList column;
  column.reserve(Rows);
  for (int r = 1; r <= Rows; ++r) {
    const std::string v = UTF8Encode(Value(r));
    column.append(QString::fromUtf8(v.data(), static_cast<int>(v.size())));
  }
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (auto _ : State) {
    QSet<QString> seen;
    QStringList list;
    for (const QString& s : column) {
      const QString t = s.trimmed();
      const QString key = t.toCaseFolded();
      if (seen.contains(key)) continue;
      seen.insert(key);
      list.append(t);
    }
    std::sort(list.begin(), list.end(), collator);
    benchmark::DoNotOptimize(list.size());
  }
}

}  // namespace

BENCHMARK(BuildFilterList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(QtDistinct)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
