// The grouping page's commands as a person meets them at N = 1,000,000 rows: the grid built as the
// page builds it (BuildGroupPageRows: Item, Region, Amount; grouped on Region with merged, coloured
// headers, summary rows and sums, every group contracted), untimed, then one command timed, as its
// menu runs it:
//
//   PageGroup/N:      Group on Item (the page's grouping given back first, then every row a group
//                     of its own under a merged header, a summary row after it).
//   PageContract/N:   Contract all after that Group (Group untimed).
//   PageExpand/N:     Expand all after Group and Contract all (both untimed).
//   PageUnGroup/N:    Ungroup after Group, Contract all and Expand all (all untimed).
//   PageStartExpand/N:  Expand all on the page as it starts (10,000 contracted groups).
//   PageStartUnGroup/N: Ungroup on the page as it starts.
//   PageLimit/N:      the limit of the machine in plain C++ for what Group on Item shows: the item
//                     and amount texts copied once, std::stable_sort of the row indexes by the item,
//                     then one pass copying a header text and summing the amounts of each run.
//
// Each side checks its result untimed: the grouped sides their header texts in order, each with
// its group's amount, against the limit's; Contract all and Expand all the rows they leave shown;
// the ungrouped sides every row's texts in the order the grouping left them. The counter "MB" is
// the peak growth of the process's resident memory over the timed command.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_grouppage_bench --benchmark_repetitions=1
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "bench/lib_grid/GridBenchView.h"
#include "bench/support/PeakMemory.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/demo/GroupPageGrid.h"

namespace {

// The groups a person sees after Group on Item: each header's text and its group's amount.
using TGroups = std::vector<std::pair<String, long long>>;

// The limit's work: the item and amount texts copied once, a stable sort of the row indexes by the
// item, then a header text and a sum for each run of equal items.
TGroups PlainGroups(int Rows) {
  std::vector<String> item(static_cast<std::size_t>(Rows)), amount(static_cast<std::size_t>(Rows));
  for (int r = 0; r < Rows; ++r) {
    item[static_cast<std::size_t>(r)] = GroupPageItem(r + 1);
    amount[static_cast<std::size_t>(r)] = IntToStr(GroupPageAmount(r + 1));
  }
  std::vector<uint32_t> order(static_cast<std::size_t>(Rows));
  for (int r = 0; r < Rows; ++r) order[static_cast<std::size_t>(r)] = static_cast<uint32_t>(r);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t A, uint32_t B) { return item[A] < item[B]; });
  TGroups groups;
  groups.reserve(static_cast<std::size_t>(Rows));
  for (uint32_t r : order) {
    if (groups.empty() || item[r] != groups.back().first) groups.emplace_back(item[r], 0);
    groups.back().second += StrToInt(amount[r]);
  }
  return groups;
}

// The limit's groups, worked out once (untimed) for the sides that check against them.
const TGroups& LimitGroups(int Rows) {
  static std::map<int, TGroups> limits;
  TGroups& groups = limits[Rows];
  if (groups.empty()) groups = PlainGroups(Rows);
  return groups;
}

// The page's grid on a borderless form, shown, as the page builds it.
TNeoStringGrid* PageGrid(int Rows) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(520, 500);
  grid->SetDefaultRowHeight(22);
  grid->SetColCount(4);
  grid->SetRowCount(Rows + 1);
  const Char* titles[] = {u"", u"Item", u"Region", u"Amount"};
  const Integer widths[] = {40, 150, 150, 150};
  for (Integer c = 0; c < 4; ++c) {
    grid->SetCells(c, 0, titles[c]);
    grid->SetColWidths(c, widths[c]);
  }
  static_cast<TForm*>(grid->GetOwner())->Show();
  Headless::RunUntilIdle();
  BuildGroupPageRows(*grid, Rows);
  Headless::RunUntilIdle();
  return grid;
}

// Grouped on Item: the header's text (the item) stands in column 1, the amount of its one row in
// column 2 of the row below it.
TGroups GroupsOf(TNeoStringGrid* Grid) {
  TGroups groups;
  for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount(); ++r) {
    if (!Grid->IsNode(r)) continue;
    long long sum = 0;
    for (Integer k = r + 1; k < r + Grid->GetNodeSpan(r); ++k) sum += StrToInt(Grid->GetCells(2, k));
    groups.emplace_back(Grid->GetCells(1, r), sum);
  }
  return groups;
}

void CheckGroups(benchmark::State& State, const TGroups& Groups) {
  if (Groups != LimitGroups(static_cast<int>(State.range(0))))
    State.SkipWithError("the groups or their amounts differ from the limit's");
}

// One command on a fresh page per iteration: Prepare untimed, Step timed with its memory growth,
// Look at the result untimed; the page freed.
template <class TPrepare, class TStep, class TLook>
void TimePageStep(benchmark::State& State, TPrepare Prepare, TStep Step, TLook Look) {
  const int rows = static_cast<int>(State.range(0));
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TNeoStringGrid* grid = PageGrid(rows);
    Prepare(grid);
    const TPeakGrowth growth;
    State.ResumeTiming();
    Step(grid);
    mb = growth.MB();
    State.PauseTiming();
    Look(grid);
    delete grid->GetOwner();
    State.ResumeTiming();
  }
  State.counters["MB"] = mb;
}

// The commands as the page's menu runs them (Group on the clicked Item column).
void Group(TNeoStringGrid* Grid) { Grid->Group(1); }
void Contract(TNeoStringGrid* Grid) { Grid->ContractAll(); }
void Expand(TNeoStringGrid* Grid) { Grid->ExpandAll(); }
void UnGroup(TNeoStringGrid* Grid) { Grid->UnGroup(); }

void BM_PageGroup(benchmark::State& State) {
  TGroups groups;
  TimePageStep(State, [](TNeoStringGrid*) {}, Group, [&](TNeoStringGrid* G) { groups = GroupsOf(G); });
  CheckGroups(State, groups);
}

void BM_PageContract(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  Integer shown = 0, contracted = 0;
  TimePageStep(State, Group, Contract, [&](TNeoStringGrid* G) {
    shown = G->GetRowCount() - G->GetFixedRows();
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) contracted += G->IsNode(r) && G->GetNodeState(r);
  });
  if (shown != 2 * rows || contracted != rows) State.SkipWithError("contracting left another number of rows shown");
}

void BM_PageExpand(benchmark::State& State) {
  TGroups groups;
  TimePageStep(
      State,
      [](TNeoStringGrid* G) {
        Group(G);
        Contract(G);
      },
      Expand, [&](TNeoStringGrid* G) { groups = GroupsOf(G); });
  CheckGroups(State, groups);
}

// The rows back in the grouped order (the limit's, by item), every text of the page's row.
bool UngroupedInOrder(TNeoStringGrid* Grid, const std::vector<Integer>& Order) {
  if (Grid->GetRowCount() != static_cast<Integer>(Order.size()) + 1 || Grid->GetColCount() != 4) return false;
  for (std::size_t k = 0; k < Order.size(); ++k) {
    const Integer r = Order[k], at = static_cast<Integer>(k) + 1;
    if (Grid->GetCells(1, at) != GroupPageItem(r) || Grid->GetCells(2, at) != GroupPageRegion(r) ||
        Grid->GetCells(3, at) != IntToStr(GroupPageAmount(r)) || Grid->IsNode(at) || Grid->IsSummary(at))
      return false;
  }
  return true;
}

// The page's data rows (1 = the first) in the order of their item texts, ties in their order.
std::vector<Integer> ItemOrder(int Rows) {
  std::vector<Integer> order(static_cast<std::size_t>(Rows));
  for (int r = 0; r < Rows; ++r) order[static_cast<std::size_t>(r)] = r + 1;
  std::stable_sort(order.begin(), order.end(), [](Integer A, Integer B) { return GroupPageItem(A) < GroupPageItem(B); });
  return order;
}

void BM_PageUnGroup(benchmark::State& State) {
  const std::vector<Integer> order = ItemOrder(static_cast<int>(State.range(0)));
  bool right = true;
  TimePageStep(
      State,
      [](TNeoStringGrid* G) {
        Group(G);
        Contract(G);
        Expand(G);
      },
      UnGroup, [&](TNeoStringGrid* G) { right = right && UngroupedInOrder(G, order); });
  if (!right) State.SkipWithError("ungrouping did not put the rows back");
}

void BM_PageStartExpand(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  Integer shown = 0;
  TimePageStep(State, [](TNeoStringGrid*) {}, Expand, [&](TNeoStringGrid* G) { shown = G->GetRowCount() - G->GetFixedRows(); });
  if (shown != rows + 2 * ((rows + 99) / 100)) State.SkipWithError("expanding left another number of rows shown");
}

void BM_PageStartUnGroup(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  std::vector<Integer> order(static_cast<std::size_t>(rows));
  bool right = true;
  TimePageStep(State, [](TNeoStringGrid*) {}, UnGroup, [&](TNeoStringGrid* G) {
    // The page's grouping sorted each region's rows; they stay in that order: read it back and
    // check every row's texts against the row its item names.
    right = G->GetRowCount() == rows + 1;
    for (Integer at = 1; right && at <= rows; ++at) {
      const String item = G->GetCells(1, at);
      const Integer r = StrToIntDef(item.substr(5), 0);
      right = r >= 1 && r <= rows && item == GroupPageItem(r) && G->GetCells(2, at) == GroupPageRegion(r) &&
              G->GetCells(3, at) == IntToStr(GroupPageAmount(r));
    }
  });
  if (!right) State.SkipWithError("ungrouping did not put the rows back");
}

void BM_PageLimit(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TGroups groups;
  double mb = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const TPeakGrowth growth;
    State.ResumeTiming();
    groups = PlainGroups(rows);
    benchmark::DoNotOptimize(groups.data());
    mb = growth.MB();
  }
  State.counters["MB"] = mb;
  CheckGroups(State, groups);
}

void PageArgs(benchmark::internal::Benchmark* B) { B->Arg(1000000); }

}  // namespace

BENCHMARK(BM_PageLimit)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageGroup)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageContract)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageExpand)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageUnGroup)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageStartExpand)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageStartUnGroup)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv, {{"BM_PageGroup", "BM_PageLimit", "Group on Item vs limit"},
                                               {"BM_PageContract", "BM_PageLimit", "Contract all vs limit"},
                                               {"BM_PageExpand", "BM_PageLimit", "Expand all vs limit"},
                                               {"BM_PageUnGroup", "BM_PageLimit", "Ungroup vs limit"}});
}
