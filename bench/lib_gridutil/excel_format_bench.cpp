// Formats 1,000,000 values with five common spreadsheet number formats ("0.00", "#,##0", "0%",
// "yyyy-mm-dd", "[h]:mm") through ExcelFormatValue, next to Qt's QLocale::toString and
// QDateTime::toString producing the same texts in the same run.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cmath>
#include <random>
#include <vector>

#include "lib/gridutil/NeoGridUtilExcel.h"

namespace {

// Times the two formatters over one shared list of random serials, each benchmark argument picking
// one format. Both loops add up the text lengths and hand the sum to DoNotOptimize, so the
// formatting cannot be optimized away.
constexpr int ValueCount = 1000000;
// The index is both the benchmark argument and the case number in QtFormat, so the order must
// match there.
const StringView Codes[] = {u"0.00", u"#,##0", u"0%", u"yyyy-mm-dd", u"[h]:mm"};

// Built once on first use from a fixed seed, so both sides format the same numbers.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> serial(1.0, 60000.0);
    std::vector<double> v(ValueCount);
    for (double& x : v) x = serial(rng);
    return v;
  }();
  return values;
}

void BM_ExcelFormatValue(benchmark::State& state) {
  const StringView code = Codes[state.range(0)];
  for (auto _ : state) {
    std::size_t length = 0;
    for (const double x : Values()) length += ExcelFormatValue(Variant(x), code).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetLabel(UTF8Encode(code));
  state.SetItemsProcessed(state.iterations() * ValueCount);
}

// The same texts through Qt: fixed and grouped numbers, percent, an ISO date from the serial day
// and elapsed hours with minutes.
QString QtFormat(const QLocale& locale, int code, double x) {
  // Serial 0 is this date: 2.5 gives 1900-01-01 at noon. UTC keeps daylight saving out of the
  // sums.
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  switch (code) {
    case 0: return locale.toString(x, 'f', 2);
    case 1: return locale.toString(std::round(x), 'f', 0);
    case 2: return locale.toString(x * 100, 'f', 0) + QLatin1Char('%');
    case 3: return epoch.addMSecs(static_cast<qint64>(std::llround(x * 86400000.0))).toString(QStringLiteral("yyyy-MM-dd"));
    default: {
      // Whole minutes, leftover seconds dropped; hours run past 24: 1.53125 days is 2205 minutes,
      // "36:45".
      const qint64 minutes = std::llround(x * 86400000.0) / 60000;
      return locale.toString(minutes / 60) + QLatin1Char(':') + QString::number(minutes % 60).rightJustified(2, QLatin1Char('0'));
    }
  }
}

void BM_Qt(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  QLocale locale(QLocale::English, QLocale::UnitedStates);
  // The locale groups digits by default; only "#,##0" wants that, and elapsed hours can exceed 999
  // too.
  if (code != 1) locale.setNumberOptions(QLocale::OmitGroupSeparator);
  for (auto _ : state) {
    std::size_t length = 0;
    for (const double x : Values()) length += static_cast<std::size_t>(QtFormat(locale, code, x).size());
    benchmark::DoNotOptimize(length);
  }
  state.SetLabel(UTF8Encode(Codes[state.range(0)]));
  state.SetItemsProcessed(state.iterations() * ValueCount);
}

// Both ends are included: 0 to 4 covers the five entries of Codes.
BENCHMARK(BM_ExcelFormatValue)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qt)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
