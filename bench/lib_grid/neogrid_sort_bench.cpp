// Sorting N rows x 5 columns (an id, an ASCII text, a number, a US date, one more text) by one
// column, ascending, at N = 100,000, 1,000,000 and 3,000,000.
//
//   Sort/<case>/N: our grid sorted by the case's column (Sort), the style set in SortSettings
//     (ssAlphabetic, ssNumeric, ssDate) and Full off, so that rows of equal keys keep their order as
//     on the other sides (Full would order them by the columns to the right; the dates repeat many
//     times over, and at a million rows some words and numbers do too); between iterations,
//     untimed, QUnSort puts the rows back.
//     The counters report Compares and Swaps of one sort.
//   QtSort/<case>/N: a QSortFilterProxyModel over a QAbstractTableModel of the same QString texts,
//     sort(column) with a lessThan doing the same conversion (QString order, toDouble, the date's
//     three numbers split at '/' into a QDate: QDate::fromString with a format builds its parser
//     at every call, 70 s at 100,000 rows); between iterations, untimed, sort(-1) puts the rows back.
//   SortLimit/<case>/N: the limit in plain C++: std::stable_sort of the row indexes, for text by
//     the same ordinal comparison of the stored texts, for numbers and dates by values parsed once
//     (the parse timed with it).
//
// All three sorts are stable, so they give one order: each checks, untimed, a hash of the ids in
// the order it shows against the first side that ran the case. Every case runs 5 times, the sides
// interleaved in the one process; the report ends with the ratios of the medians.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build/release/bench/bench_neogrid_sort_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/lib_grid/GridBenchView.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QStringRef>
#include <QVector>

namespace {

constexpr int Cols = 5;
enum TSortCase { scText = 1, scNumber = 2, scDate = 3 };

// The texts of the bench, row by row: the same for every side. One size is kept at a time.
const std::vector<String>& Texts(int Rows) {
  static std::vector<String> t;
  static int made = 0;
  if (made == Rows) return t;
  t.clear();
  t.shrink_to_fit();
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
  made = Rows;
  return t;
}

const String& TextAt(int Rows, int Row, int Col) {
  return Texts(Rows)[static_cast<std::size_t>(Row) * Cols + static_cast<std::size_t>(Col)];
}

// The hash of the ids in the order a side shows them (FNV-1a over the id texts).
class TOrderHash {
public:
  void Add(const String& Id) {
    for (Char c : Id) FValue = (FValue ^ static_cast<uint64_t>(c)) * 1099511628211ull;
    FValue = (FValue ^ 0xFFFFu) * 1099511628211ull;
  }
  uint64_t Value() const { return FValue; }

private:
  uint64_t FValue = 1469598103934665603ull;
};

// The first side to sort a case sets its order; the others must show the same.
void CheckOrder(benchmark::State& State, uint64_t Hash) {
  static std::map<std::pair<int64_t, int64_t>, uint64_t> seen;
  const auto key = std::make_pair(State.range(0), State.range(1));
  const auto [at, first] = seen.emplace(key, Hash);
  if (!first && at->second != Hash) State.SkipWithError("the order differs from the other sides'");
}

// The grid of the size asked for (the one of another size freed first).
TNeoStringGrid* SortGrid(int Rows) {
  static TForm* form = nullptr;
  static TNeoStringGrid* grid = nullptr;
  static int made = 0;
  if (made == Rows) return grid;
  delete form;
  form = new TForm(Application);
  form->SetBounds(0, 0, 600, 400);
  grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, 600, 400);
  grid->SetColCount(Cols);
  grid->SetFixedCols(0);
  grid->SetRowCount(Rows + 1);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r + 1, TextAt(Rows, r, c));
  form->Show();
  made = Rows;
  return grid;
}

TSortStyle StyleOf(TSortCase Case) { return Case == scText ? ssAlphabetic : Case == scNumber ? ssNumeric : ssDate; }

void BM_Sort(benchmark::State& State) {
  const auto which = static_cast<TSortCase>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  TNeoStringGrid* grid = SortGrid(rows);
  TSortSettings* settings = grid->GetSortSettings();
  settings->SetAutoFormat(false);
  settings->SetDefaultFormat(StyleOf(which));
  settings->SetFull(false);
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
    TOrderHash hash;
    for (int r = 1; r <= rows; ++r) hash.Add(grid->GetCells(0, r));
    CheckOrder(State, hash.Value());
    State.ResumeTiming();
  }
  State.counters["Compares"] = compares;
  State.counters["Swaps"] = swaps;
}

// The value of a number or date text, parsed as our styles do.
double ValueOf(TSortCase Case, const String& Text) {
  if (Case == scNumber) return StrToFloatDef(Text, 0);
  TDateTime v = 0;
  return TryStrToDateTime(Text, v) ? v : 0;
}

void BM_SortLimit(benchmark::State& State) {
  const auto which = static_cast<TSortCase>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  Texts(rows);
  std::vector<uint32_t> order(static_cast<std::size_t>(rows));
  for (auto _ : State) {
    for (int r = 0; r < rows; ++r) order[static_cast<std::size_t>(r)] = static_cast<uint32_t>(r);
    if (which == scText) {
      std::stable_sort(order.begin(), order.end(),
                       [&](uint32_t A, uint32_t B) { return TextAt(rows, static_cast<int>(A), scText) < TextAt(rows, static_cast<int>(B), scText); });
    } else {
      std::vector<double> values(static_cast<std::size_t>(rows));
      for (int r = 0; r < rows; ++r) values[static_cast<std::size_t>(r)] = ValueOf(which, TextAt(rows, r, which));
      std::stable_sort(order.begin(), order.end(), [&](uint32_t A, uint32_t B) { return values[A] < values[B]; });
    }
    benchmark::DoNotOptimize(order.data());
    State.PauseTiming();
    TOrderHash hash;
    for (uint32_t r : order) hash.Add(TextAt(rows, static_cast<int>(r), 0));
    CheckOrder(State, hash.Value());
    State.ResumeTiming();
  }
}

class TSortModel : public QAbstractTableModel {
public:
  explicit TSortModel(int Rows) : FRows(Rows) {
    const std::vector<String>& t = Texts(Rows);
    FTexts.reserve(t.size());
    for (const String& s : t) FTexts.push_back(QString(reinterpret_cast<const QChar*>(s.data()), static_cast<int>(s.size())));
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return FRows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    return FTexts[static_cast<std::size_t>(Index.row()) * Cols + static_cast<std::size_t>(Index.column())];
  }

private:
  int FRows;
  std::vector<QString> FTexts;
};

// A "M/d/yyyy" text as a date; an invalid date for any other text.
QDate QtDateOf(const QString& Text) {
  const QVector<QStringRef> parts = Text.splitRef(QLatin1Char('/'));
  if (parts.size() != 3) return QDate();
  bool okMonth = false, okDay = false, okYear = false;
  const int month = parts[0].toInt(&okMonth), day = parts[1].toInt(&okDay), year = parts[2].toInt(&okYear);
  return okMonth && okDay && okYear ? QDate(year, month, day) : QDate();
}

// The conversion our styles do, per comparison.
class TSortProxy : public QSortFilterProxyModel {
protected:
  bool lessThan(const QModelIndex& Left, const QModelIndex& Right) const override {
    const QString a = sourceModel()->data(Left, Qt::DisplayRole).toString();
    const QString b = sourceModel()->data(Right, Qt::DisplayRole).toString();
    switch (Left.column()) {
      case scNumber: return a.toDouble() < b.toDouble();
      case scDate: return QtDateOf(a) < QtDateOf(b);
      default: return a < b;
    }
  }
};

void BM_QtSort(benchmark::State& State) {
  const int column = static_cast<int>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  static std::unique_ptr<TSortModel> model;
  if (!model || model->rowCount() != rows) {
    model.reset();
    model = std::make_unique<TSortModel>(rows);
  }
  TSortProxy proxy;
  proxy.setSourceModel(model.get());
  proxy.setDynamicSortFilter(false);
  for (auto _ : State) {
    State.PauseTiming();
    proxy.sort(-1);
    State.ResumeTiming();
    proxy.sort(column, Qt::AscendingOrder);
    benchmark::DoNotOptimize(proxy.index(0, 0));
    State.PauseTiming();
    TOrderHash hash;
    for (int r = 0; r < rows; ++r) {
      const QString id = proxy.index(r, 0).data().toString();
      hash.Add(String(reinterpret_cast<const Char*>(id.utf16()), static_cast<std::size_t>(id.size())));
    }
    CheckOrder(State, hash.Value());
    State.ResumeTiming();
  }
}

void SortArgs(benchmark::internal::Benchmark* B) {
  for (int64_t rows : {100000, 1000000, 3000000})
    for (int64_t which : {scText, scNumber, scDate}) B->Args({which, rows});
}

}  // namespace

BENCHMARK(BM_Sort)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtSort)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortLimit)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv, {{"BM_Sort", "BM_QtSort", "Sort vs Qt"}, {"BM_Sort", "BM_SortLimit", "Sort vs limit"}});
}
