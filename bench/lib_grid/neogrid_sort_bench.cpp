// Sorting 1,000,000 rows x 5 columns (an id, an ASCII text, a number, a US date, one more text)
// by one column, ascending.
//
//   Sort/<case>: our grid sorted by the case's column (Sort), the style set in SortSettings
//     (ssAlphabetic, ssNumeric, ssDate); between iterations, untimed, QUnSort puts the rows back.
//     The counters report Compares and Swaps of one sort.
//   QtSort/<case>: a QSortFilterProxyModel over a QAbstractTableModel of the same QString texts,
//     sort(column) with a lessThan doing the same conversion (QString order, toDouble,
//     QDate::fromString "M/d/yyyy"); between iterations, untimed, sort(-1) puts the rows back.
//
// Every case runs 5 times, ours and the peer's interleaved in the one process; the report ends
// with the ratio of the medians.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build/release/bench/bench_neogrid_sort_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/RatioReporter.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QSortFilterProxyModel>

namespace {

constexpr int Rows = 1000000, Cols = 5;
enum TSortCase { scText = 1, scNumber = 2, scDate = 3 };

// The texts of the bench, row by row: the same for both sides.
const std::vector<String>& Texts() {
  static const std::vector<String> texts = [] {
    std::vector<String> t;
    t.reserve(static_cast<std::size_t>(Rows) * Cols);
    std::mt19937 rng(1234);
    for (int r = 0; r < Rows; ++r) {
      String word;
      for (int k = 0; k < 8; ++k) word.push_back(static_cast<Char>(u'a' + rng() % 26));
      String other;
      for (int k = 0; k < 6; ++k) other.push_back(static_cast<Char>(u'A' + rng() % 26));
      t.push_back(u"R" + IntToStr(r));
      t.push_back(word);
      t.push_back(IntToStr(static_cast<Integer>(rng() % 2000000) - 1000000) + u"." + IntToStr(static_cast<Integer>(rng() % 100)));
      t.push_back(IntToStr(static_cast<Integer>(1 + rng() % 12)) + u"/" + IntToStr(static_cast<Integer>(1 + rng() % 28)) + u"/" +
                  IntToStr(static_cast<Integer>(1950 + rng() % 75)));
      t.push_back(other);
    }
    return t;
  }();
  return texts;
}

TNeoStringGrid* SortGrid() {
  static TNeoStringGrid* grid = [] {
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 600, 400);
    auto* g = new TNeoStringGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 600, 400);
    g->SetColCount(Cols);
    g->SetFixedCols(0);
    g->SetRowCount(Rows + 1);
    const std::vector<String>& t = Texts();
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c) g->SetCells(c, r + 1, t[static_cast<std::size_t>(r) * Cols + static_cast<std::size_t>(c)]);
    form->Show();
    return g;
  }();
  return grid;
}

TSortStyle StyleOf(TSortCase Case) { return Case == scText ? ssAlphabetic : Case == scNumber ? ssNumeric : ssDate; }

void BM_Sort(benchmark::State& State) {
  const auto which = static_cast<TSortCase>(State.range(0));
  TNeoStringGrid* grid = SortGrid();
  TSortSettings* settings = grid->GetSortSettings();
  settings->SetAutoFormat(false);
  settings->SetDefaultFormat(StyleOf(which));
  Integer compares = 0, swaps = 0;
  for (auto _ : State) {
    State.PauseTiming();
    grid->QUnSort();
    const Integer c0 = grid->GetCompares(), s0 = grid->GetSwaps();
    State.ResumeTiming();
    grid->Sort(which, sdAscending);
    State.PauseTiming();
    compares = grid->GetCompares() - c0;
    swaps = grid->GetSwaps() - s0;
    State.ResumeTiming();
  }
  State.counters["Compares"] = compares;
  State.counters["Swaps"] = swaps;
}

class TSortModel : public QAbstractTableModel {
public:
  TSortModel() {
    const std::vector<String>& t = Texts();
    FTexts.reserve(t.size());
    for (const String& s : t) FTexts.push_back(QString(reinterpret_cast<const QChar*>(s.data()), static_cast<int>(s.size())));
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return Rows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    return FTexts[static_cast<std::size_t>(Index.row()) * Cols + static_cast<std::size_t>(Index.column())];
  }

private:
  std::vector<QString> FTexts;
};

// The conversion our styles do, per comparison.
class TSortProxy : public QSortFilterProxyModel {
protected:
  bool lessThan(const QModelIndex& Left, const QModelIndex& Right) const override {
    const QString a = sourceModel()->data(Left, Qt::DisplayRole).toString();
    const QString b = sourceModel()->data(Right, Qt::DisplayRole).toString();
    switch (Left.column()) {
      case scNumber: return a.toDouble() < b.toDouble();
      case scDate: return QDate::fromString(a, QStringLiteral("M/d/yyyy")) < QDate::fromString(b, QStringLiteral("M/d/yyyy"));
      default: return a < b;
    }
  }
};

void BM_QtSort(benchmark::State& State) {
  const int column = static_cast<int>(State.range(0));
  static TSortModel model;
  TSortProxy proxy;
  proxy.setSourceModel(&model);
  proxy.setDynamicSortFilter(false);
  for (auto _ : State) {
    State.PauseTiming();
    proxy.sort(-1);
    State.ResumeTiming();
    proxy.sort(column, Qt::AscendingOrder);
    benchmark::DoNotOptimize(proxy.index(0, 0));
  }
}

}  // namespace

BENCHMARK(BM_Sort)->Arg(scText)->Arg(scNumber)->Arg(scDate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtSort)->Arg(scText)->Arg(scNumber)->Arg(scDate)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
  auto given = [&](const char* Flag) {
    return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::strncmp(a, Flag, std::strlen(Flag)) == 0; });
  };
  if (!given("--benchmark_repetitions")) args.push_back(repetitions.data());
  if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  TRatioReporter reporter({{"BM_Sort", "BM_QtSort", "Sort"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
