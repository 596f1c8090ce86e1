// The grid's index map against the plain walk over an array of shown flags, in the same run, on
// 100,000 columns with every tenth hidden:
//
//   DisplToReal / RealToDispl: 1,000 mappings of indexes spread over the columns.
//   Hide10000: hiding 10,000 more columns one by one, each finding its display index first as
//              the grid does before it shifts the widths.
//   UnhideAll: showing every hidden column the same way.
//
//   build/release/bench/bench_indexmap_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "lib/grid/core/NeoGridIndexMap.h"

namespace {

constexpr Integer BenchColumns = 100000, BenchQueries = 1000;

// The plain walk: the flags as an array, every mapping a loop from the first column.
class TPlainWalk {
public:
  void SetCount(Integer Value) { FShown.assign(static_cast<std::size_t>(Value), true); }
  Integer Count() const { return static_cast<Integer>(FShown.size()); }
  Integer HiddenCount() const { return FHidden; }
  bool IsHidden(Integer Real) const { return !FShown[static_cast<std::size_t>(Real)]; }
  void SetHidden(Integer Real, bool Hidden) {
    if (IsHidden(Real) == Hidden) return;
    FShown[static_cast<std::size_t>(Real)] = !Hidden;
    FHidden += Hidden ? 1 : -1;
  }
  Integer RealToDispl(Integer Real) const {
    Integer hidden = 0;
    for (Integer i = 0; i < Real; ++i)
      if (!FShown[static_cast<std::size_t>(i)]) ++hidden;
    return Real - hidden;
  }
  Integer DisplToReal(Integer Displ) const {
    for (Integer i = 0, shown = 0; i < Count(); ++i) {
      if (!FShown[static_cast<std::size_t>(i)]) continue;
      if (shown == Displ) return i;
      ++shown;
    }
    return -1;
  }

private:
  std::vector<bool> FShown;
  Integer FHidden = 0;
};

template <class TMap>
void FillTenthHidden(TMap& Map) {
  Map.SetCount(BenchColumns);
  for (Integer c = 5; c < BenchColumns; c += 10) Map.SetHidden(c, true);
}

template <class TMap>
void BM_DisplToReal(benchmark::State& State) {
  TMap map;
  FillTenthHidden(map);
  Integer shown = BenchColumns - map.HiddenCount();
  for (auto _ : State)
    for (Integer q = 0; q < BenchQueries; ++q) benchmark::DoNotOptimize(map.DisplToReal(q * (shown / BenchQueries)));
  State.SetItemsProcessed(State.iterations() * BenchQueries);
}

template <class TMap>
void BM_RealToDispl(benchmark::State& State) {
  TMap map;
  FillTenthHidden(map);
  for (auto _ : State)
    for (Integer q = 0; q < BenchQueries; ++q) benchmark::DoNotOptimize(map.RealToDispl(q * (BenchColumns / BenchQueries)));
  State.SetItemsProcessed(State.iterations() * BenchQueries);
}

template <class TMap>
void BM_Hide10000(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    TMap map;
    FillTenthHidden(map);
    State.ResumeTiming();
    for (Integer c = 0; c < BenchColumns; c += 10) {
      benchmark::DoNotOptimize(map.RealToDispl(c));
      map.SetHidden(c, true);
    }
  }
  State.SetItemsProcessed(State.iterations() * (BenchColumns / 10));
}

template <class TMap>
void BM_UnhideAll(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    TMap map;
    FillTenthHidden(map);
    State.ResumeTiming();
    for (Integer c = 0; c < map.Count(); ++c) {
      if (!map.IsHidden(c)) continue;
      map.SetHidden(c, false);
      benchmark::DoNotOptimize(map.RealToDispl(c));
    }
  }
  State.SetItemsProcessed(State.iterations() * (BenchColumns / 10));
}

}  // namespace

BENCHMARK_TEMPLATE(BM_DisplToReal, TNeoGridIndexMap)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DisplToReal, TPlainWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_RealToDispl, TNeoGridIndexMap)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_RealToDispl, TPlainWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Hide10000, TNeoGridIndexMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Hide10000, TPlainWalk)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_UnhideAll, TNeoGridIndexMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_UnhideAll, TPlainWalk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
