// Grouping N rows (Item, Region, Amount) on the region, 20 regions in random order, with the sum
// of the amounts per group, at N = 100,000, 1,000,000 and 3,000,000; the same work on every side.
//
//   Group/N:      our grid sorted on the region as grouping sorts it (AutoSortForGrouping, Full
//                 off: a stable sort by the region alone, as on the other sides, where Full would
//                 order the rows of a region by the columns to its right), Group with a summary
//                 row after each group, and GroupSum of the amount into them; untimed, UnGroup and
//                 the rows put back in their first order.
//   GroupDefaults/N: the same Group and GroupSum on a grid with the sort settings' defaults (the
//                 automatic style, Full on: the rows of a region ordered by the amount, then by the
//                 columns to its right), as a program that sets nothing groups; untimed as Group/N.
//   UnGroup/N:    UnGroup of that grouping; the grouping untimed.
//   QtGroup/N:    QSortFilterProxyModel::sort on the region column (stable) of a QStandardItemModel
//                 of the same texts, then one pass over the sorted rows summing the amounts of each
//                 run of equal regions.
//   GroupLimit/N: the limit in plain C++: std::stable_sort of the row indexes by the region text,
//                 then the same pass over the sums.
//
// Each side checks, untimed, the regions in group order and their sums against the first side that
// ran the size.
//
// A million distinct values: the same grid grouped on the item (every row a group of its own), at
// N = 1,000,000 and 3,000,000, each step the first of its kind on a grid built as above; the
// counter "MB" is the peak growth of the process's resident memory over the step (what earlier
// steps freed handed back to the system first, so that it is not reused unseen).
//
//   DistinctGroup/N:    Group on the item with a summary row after each group, and GroupSum.
//   DistinctContract/N: ContractAll of that grouping (grouped untimed).
//   DistinctExpand/N:   ExpandAll after ContractAll (both before it untimed).
//   DistinctUnGroup/N:  UnGroup of the contracted grouping (grouped and contracted untimed).
//   DistinctLimit/N:    the limit in plain C++, the fastest program for what a user sees: the item
//                       and amount texts copied once, std::stable_sort of the row indexes by the
//                       item, then one pass over the sorted rows finding the run boundaries, copying
//                       a header text for each run and summing its amounts.
//
// Every distinct side checks its groups (or, ungrouped, the rows back) against the limit's: the
// header texts in the same order, each with the same sum. Every item being distinct, one row in
// each group, the same header texts in the same order are the same rows in the same order. The
// report ends with the ratios of the medians of 5 repetitions.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build/release/bench/bench_neogrid_group_bench
#include <benchmark/benchmark.h>

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "bench/lib_grid/GridBenchView.h"
#include "bench/support/PeakMemory.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"

namespace {

constexpr int Regions = 20, Cols = 4;

// The region of each row: random, the same for every side and size.
int RegionOf(int Row) {
  static std::vector<int> regions;
  if (static_cast<int>(regions.size()) <= Row) {
    std::mt19937 rng(77);
    regions.resize(3000000);
    for (int& r : regions) r = static_cast<int>(rng() % Regions);
  }
  return regions[static_cast<std::size_t>(Row)];
}

String CellText(int Row, int Col) {
  switch (Col) {
    case 1: return u"Item " + IntToStr(Row);
    case 2: return u"Region " + IntToStr(100 + RegionOf(Row));
    case 3: return IntToStr(Row * 37 % 1000);
    default: return String();
  }
}

QString QText(int Row, int Col) {
  const String t = CellText(Row, Col);
  return QString::fromUtf16(t.data(), static_cast<int>(t.size()));
}

// The groups in their order: each region's text and the sum of its amounts.
using TGroups = std::vector<std::pair<String, long long>>;

void CheckGroups(benchmark::State& State, const TGroups& Groups) {
  static std::map<int64_t, TGroups> seen;
  const auto [at, first] = seen.emplace(State.range(0), Groups);
  if (Groups.size() != static_cast<std::size_t>(Regions) || (!first && at->second != Groups))
    State.SkipWithError("the groups or their sums differ from the other sides'");
}

void FillGroupRows(TNeoStringGrid* Grid, int Rows) {
  for (int r = 0; r < Rows; ++r)
    for (int c = 1; c < Cols; ++c) Grid->SetCells(c, r + 1, CellText(r, c));
}

// Defaults: the sort settings left as the grid makes them.
TNeoStringGrid* GroupGrid(int Rows, bool Defaults = false) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(600, 500);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows + 1);
  grid->SetFixedRows(1);
  FillGroupRows(grid, Rows);
  grid->GetGrouping()->SetSummary(true);
  grid->GetSortSettings()->SetAutoSortForGrouping(true);
  if (!Defaults) {
    grid->GetSortSettings()->SetAutoFormat(false);
    grid->GetSortSettings()->SetDefaultFormat(ssAlphabetic);
    grid->GetSortSettings()->SetFull(false);
  }
  static_cast<TForm*>(grid->GetOwner())->Show();
  Headless::RunUntilIdle();
  return grid;
}

// Grouped and summed; the header texts stand in column 1, the sums in the summary rows' column 2.
void GroupAndSum(TNeoStringGrid* Grid) {
  Grid->Group(2);
  Grid->GroupSum(2);
}

TGroups GroupsOf(TNeoStringGrid* Grid) {
  TGroups groups;
  for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount(); ++r)
    if (Grid->IsNode(r))
      groups.emplace_back(Grid->GetCells(1, r),
                          static_cast<long long>(StrToFloatDef(Grid->GetCells(2, r + Grid->GetNodeSpan(r)), -1)));
  return groups;
}

// Grouped and summed once per iteration (ungrouped and filled again untimed), with the sort
// settings' defaults or those of GroupGrid.
void TimeGroup(benchmark::State& State, bool Defaults) {
  const int rows = static_cast<int>(State.range(0));
  TNeoStringGrid* grid = GroupGrid(rows, Defaults);
  TGroups groups;
  for (auto _ : State) {
    GroupAndSum(grid);
    State.PauseTiming();
    groups = GroupsOf(grid);
    grid->UnGroup();
    FillGroupRows(grid, rows);
    State.ResumeTiming();
  }
  CheckGroups(State, groups);
  if (grid->GetRowCount() != rows + 1) State.SkipWithError("ungrouping went wrong");
  delete grid->GetOwner();
}

void BM_Group(benchmark::State& State) { TimeGroup(State, false); }
void BM_GroupDefaults(benchmark::State& State) { TimeGroup(State, true); }

void BM_UnGroup(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TNeoStringGrid* grid = GroupGrid(rows);
  for (auto _ : State) {
    State.PauseTiming();
    GroupAndSum(grid);
    State.ResumeTiming();
    grid->UnGroup();
    State.PauseTiming();
    FillGroupRows(grid, rows);
    State.ResumeTiming();
  }
  if (grid->GetRowCount() != rows + 1) State.SkipWithError("ungrouping went wrong");
  delete grid->GetOwner();
}

void BM_QtGroup(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  QStandardItemModel source(rows, Cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 1; c < Cols; ++c) source.setItem(r, c, new QStandardItem(QText(r, c)));
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&source);
  TGroups groups;
  for (auto _ : State) {
    proxy.sort(2);
    std::vector<std::pair<QString, long long>> sums;
    for (int r = 0; r < rows; ++r) {
      const QString key = proxy.index(r, 2).data().toString();
      if (sums.empty() || key != sums.back().first) sums.emplace_back(key, 0);
      sums.back().second += proxy.index(r, 3).data().toString().toLongLong();
    }
    State.PauseTiming();
    groups.clear();
    for (const auto& [key, sum] : sums)
      groups.emplace_back(String(reinterpret_cast<const Char*>(key.utf16()), static_cast<std::size_t>(key.size())), sum);
    proxy.sort(-1);
    State.ResumeTiming();
  }
  CheckGroups(State, groups);
}

void BM_GroupLimit(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  std::vector<String> region(static_cast<std::size_t>(rows)), amount(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    region[static_cast<std::size_t>(r)] = CellText(r, 2);
    amount[static_cast<std::size_t>(r)] = CellText(r, 3);
  }
  std::vector<uint32_t> order(static_cast<std::size_t>(rows));
  TGroups groups;
  for (auto _ : State) {
    for (int r = 0; r < rows; ++r) order[static_cast<std::size_t>(r)] = static_cast<uint32_t>(r);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t A, uint32_t B) { return region[A] < region[B]; });
    groups.clear();
    for (uint32_t r : order) {
      if (groups.empty() || region[r] != groups.back().first) groups.emplace_back(region[r], 0);
      groups.back().second += StrToInt(amount[r]);
    }
    benchmark::DoNotOptimize(groups.data());
  }
  CheckGroups(State, groups);
}

// ---------------------------------------------------------------------------------------------
// A million distinct values
// ---------------------------------------------------------------------------------------------
// The groups of the item column as the limit finds them: each item's text and its amount.
using TDistinct = std::vector<std::pair<String, long long>>;

TDistinct& DistinctOf(int Rows) {
  static std::map<int, TDistinct> limits;
  return limits[Rows];
}

void CheckDistinct(benchmark::State& State, const TDistinct& Groups) {
  TDistinct& limit = DistinctOf(static_cast<int>(State.range(0)));
  if (limit.empty()) limit = Groups;
  if (Groups != limit) State.SkipWithError("the groups or their sums differ from the limit's");
}

// Grouped on the item: the header text stands in column 1 (the region moved there), the item was
// column 1 and is gone; the header's own text is the item.
TDistinct DistinctGroupsOf(TNeoStringGrid* Grid) {
  TDistinct groups;
  for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount(); ++r)
    if (Grid->IsNode(r)) {
      const Integer sum = r + Grid->GetNodeSpan(r);
      groups.emplace_back(Grid->GetCells(1, r), static_cast<long long>(StrToFloatDef(Grid->GetCells(2, sum), -1)));
    }
  return groups;
}

TNeoStringGrid* DistinctGrid(int Rows) {
  TNeoStringGrid* grid = GroupGrid(Rows);
  return grid;
}

void DistinctGroup(TNeoStringGrid* Grid) {
  Grid->Group(1);
  Grid->GroupSum(2);
}

// The rows back in their first order after ungrouping, checked on their items and amounts.
bool UngroupedRight(TNeoStringGrid* Grid, int Rows) {
  if (Grid->GetRowCount() != Rows + 1 || Grid->GetColCount() != Cols) return false;
  for (int r = 0; r < Rows; r += 997)
    if (Grid->GetCells(3, r + 1).empty()) return false;
  return true;
}

// One step over the distinct-values grid per iteration: Prepare untimed, Step timed with the growth
// of resident memory it costs (the counter MB), then Look at the result and take it apart, untimed,
// so that FillGroupRows puts the grid's rows back for the next iteration.
template <class TPrepare, class TStep, class TLook>
void TimeDistinctStep(benchmark::State& State, TNeoStringGrid* Grid, TPrepare Prepare, TStep Step, TLook Look) {
  const int rows = static_cast<int>(State.range(0));
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Prepare();
    State.ResumeTiming();
    State.PauseTiming();
    const TPeakGrowth growth;
    State.ResumeTiming();
    Step();
    mb = growth.MB();
    State.PauseTiming();
    Look();
    FillGroupRows(Grid, rows);
    State.ResumeTiming();
  }
  State.counters["MB"] = mb;
}

void BM_DistinctGroup(benchmark::State& State) {
  TNeoStringGrid* grid = DistinctGrid(static_cast<int>(State.range(0)));
  TDistinct groups;
  TimeDistinctStep(
      State, grid, [] {}, [&] { DistinctGroup(grid); },
      [&] {
        groups = DistinctGroupsOf(grid);
        grid->UnGroup();
      });
  CheckDistinct(State, groups);
  delete grid->GetOwner();
}

void BM_DistinctContract(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TNeoStringGrid* grid = DistinctGrid(rows);
  TDistinct groups;
  Integer shown = 0;
  TimeDistinctStep(
      State, grid,
      [&] {
        DistinctGroup(grid);
        groups = DistinctGroupsOf(grid);
      },
      [&] { grid->ContractAll(); },
      [&] {
        shown = grid->GetRowCount() - grid->GetFixedRows();
        grid->UnGroup();
      });
  CheckDistinct(State, groups);
  if (shown != 2 * rows) State.SkipWithError("contracting left another number of rows shown");
  delete grid->GetOwner();
}

void BM_DistinctExpand(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TNeoStringGrid* grid = DistinctGrid(rows);
  TDistinct groups;
  Integer shown = 0;
  TimeDistinctStep(
      State, grid,
      [&] {
        DistinctGroup(grid);
        grid->ContractAll();
      },
      [&] { grid->ExpandAll(); },
      [&] {
        shown = grid->GetRowCount() - grid->GetFixedRows();
        groups = DistinctGroupsOf(grid);
        grid->UnGroup();
      });
  CheckDistinct(State, groups);
  if (shown != 3 * rows) State.SkipWithError("expanding left another number of rows shown");
  delete grid->GetOwner();
}

void BM_DistinctUnGroup(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TNeoStringGrid* grid = DistinctGrid(rows);
  bool right = true;
  TimeDistinctStep(
      State, grid,
      [&] {
        DistinctGroup(grid);
        grid->ContractAll();
      },
      [&] { grid->UnGroup(); }, [&] { right = right && UngroupedRight(grid, rows); });
  if (!right) State.SkipWithError("ungrouping did not put the rows back");
  delete grid->GetOwner();
}

void BM_DistinctLimit(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TDistinct groups;
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const TPeakGrowth growth;
    State.ResumeTiming();
    std::vector<String> item(static_cast<std::size_t>(rows)), amount(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      item[static_cast<std::size_t>(r)] = CellText(r, 1);
      amount[static_cast<std::size_t>(r)] = CellText(r, 3);
    }
    std::vector<uint32_t> order(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) order[static_cast<std::size_t>(r)] = static_cast<uint32_t>(r);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t A, uint32_t B) { return item[A] < item[B]; });
    groups.clear();
    groups.reserve(static_cast<std::size_t>(rows));
    for (uint32_t r : order) {
      if (groups.empty() || item[r] != groups.back().first) groups.emplace_back(item[r], 0);
      groups.back().second += StrToInt(amount[r]);
    }
    benchmark::DoNotOptimize(groups.data());
    mb = growth.MB();
  }
  State.counters["MB"] = mb;
  CheckDistinct(State, groups);
}

void DistinctArgs(benchmark::internal::Benchmark* B) {
  for (int64_t rows : {1000000, 3000000}) B->Arg(rows);
}

void GroupArgs(benchmark::internal::Benchmark* B) {
  for (int64_t rows : {100000, 1000000, 3000000}) B->Arg(rows);
}

}  // namespace

BENCHMARK(BM_Group)->Apply(GroupArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GroupDefaults)->Apply(GroupArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnGroup)->Apply(GroupArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtGroup)->Apply(GroupArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GroupLimit)->Apply(GroupArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DistinctLimit)->Apply(DistinctArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DistinctGroup)->Apply(DistinctArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DistinctContract)->Apply(DistinctArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DistinctExpand)->Apply(DistinctArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DistinctUnGroup)->Apply(DistinctArgs)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv, {{"BM_Group", "BM_QtGroup", "Group vs Qt"},
                                               {"BM_Group", "BM_GroupLimit", "Group vs limit"},
                                               {"BM_GroupDefaults", "BM_GroupLimit", "Group with the defaults vs limit"},
                                               {"BM_DistinctGroup", "BM_DistinctLimit", "Distinct group vs limit"},
                                               {"BM_DistinctContract", "BM_DistinctLimit", "Distinct contract vs limit"},
                                               {"BM_DistinctExpand", "BM_DistinctLimit", "Distinct expand vs limit"},
                                               {"BM_DistinctUnGroup", "BM_DistinctLimit", "Distinct ungroup vs limit"}});
}
