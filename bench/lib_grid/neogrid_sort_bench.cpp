// Sorting N rows x 5 columns (a row number, a US date, a number, a word, one more word; a sixth, an
// amount with thousands separators, in the amount case) by one column, ascending, as a header click
// sorts, at N = 1,000,000 and 3,000,000.
//
//   Sort/<case>/N: our grid, built as the demos build theirs, sorted by the case's column with the
//     grid's defaults (the style guessed from the texts, rows of equal keys ordered by the columns
//     to the right); each repetition times the first sort of a grid built afresh, untimed, as a
//     user's first header click meets it. The cases:
//       Word, Number, Date (1, 2, 3): every text stored, and a format handler naming the date
//         column's style (month first), as the sort page of the demo has it;
//       ShownWord, ShownNumber (11, 12): only the row numbers stored, the other texts computed
//         from them by a display-text handler when asked for, as the demo's default page has it;
//       AutoDate (4): the dates with the grid's defaults alone (no format handler: the automatic
//         style tells the dates as dates), as a user's file opened on the sort page has them;
//       Amount (5): the sixth column, amounts such as "-1,234,567.89" with thousands separators, a
//         sign on some and a blank in every hundredth row, with the grid's defaults (nothing to its
//         right breaks a tie).
//     The counters report Compares and Swaps of one sort.
//   SortRefilled/<case>/N: the same grid sorted by the case's column (untimed), then emptied as the
//     demo's Open CSV empties it (ClearAll, one row left) and filled again with the same texts, row
//     by row (untimed): the sort after it timed, as a user's header click on a file opened into a
//     grid sorted before meets it. The order is the fresh grid's.
//   QtSort/<case>/N: a QSortFilterProxyModel over a QAbstractTableModel of the same texts (for the
//     shown cases a model whose data() computes each text from the row's number as the handler
//     does), sort(column) with a lessThan doing the same conversion (QString order, toDouble, the
//     date's three numbers split at '/' into a QDate, an amount with its separators dropped, a
//     blank below every amount) and going on to the columns to the right on a tie; between
//     iterations, untimed, sort(-1) puts the rows back.
//   SortLimit/<case>/N: the limit in plain C++, the fastest program for the same order: each row's
//     key read once (a word copied into one buffer, a number or date parsed once; in the shown
//     cases each row's stored number read from a vector of them, as a plain program holds its
//     values, and its text computed once by the same routine the handler calls), std::stable_sort
//     of (key, row) entries, 16 bytes for a number, a tie going on to the columns to the right (the
//     date's tie column, the number, parsed once with the date; a word tie compares the texts where
//     they stand, or as the handler computes them; an amount parsed with its separators skipped, a
//     blank as minus infinity). The key reading is timed.
//
// All three sorts are stable and order ties alike, so they give one order: each checks, untimed, a
// hash of the row numbers in the order it shows against the first side that ran the case. Every
// case runs 5 times, the sides interleaved in the one process; the report ends with the ratios of
// the medians.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build/release/bench/bench_neogrid_sort_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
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

constexpr int Cols = 6;
enum TColumn { cnNr = 0, cnDate = 1, cnNumber = 2, cnWord = 3, cnOther = 4, cnAmount = 5 };
enum TSortCase { scWord = 1, scNumber = 2, scDate = 3, scAutoDate = 4, scAmount = 5, scShownWord = 11, scShownNumber = 12 };

TColumn ColumnOf(TSortCase Case) {
  switch (Case) {
    case scDate:
    case scAutoDate: return cnDate;
    case scAmount: return cnAmount;
    case scNumber:
    case scShownNumber: return cnNumber;
    default: return cnWord;
  }
}

bool Shown(TSortCase Case) { return Case == scShownWord || Case == scShownNumber; }

// The columns a case's grid has: the amounts only in their own case, so that the other cases sort
// the grid they always did.
int ColsOf(TSortCase Case) { return Case == scAmount ? Cols : Cols - 1; }

// An amount in cents as a user writes it: thousands separators, two decimals, a minus when below 0.
String AmountText(int64_t Cents) {
  const uint64_t magnitude = static_cast<uint64_t>(Cents < 0 ? -Cents : Cents);
  const std::string digits = std::to_string(magnitude / 100);
  String text = Cents < 0 ? u"-" : u"";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(u',');
    text.push_back(static_cast<Char>(digits[i]));
  }
  const auto fraction = static_cast<unsigned>(magnitude % 100);
  text.push_back(u'.');
  text.push_back(static_cast<Char>(u'0' + fraction / 10));
  text.push_back(static_cast<Char>(u'0' + fraction % 10));
  return text;
}

// The texts of the bench, row by row: the same for every side. One size is kept at a time.
const std::vector<String>& Texts(int Rows) {
  static std::vector<String> t;
  static int made = 0;
  if (made == Rows) return t;
  t.clear();
  t.shrink_to_fit();
  t.reserve(static_cast<std::size_t>(Rows) * Cols);
  std::mt19937 rng(1234);
  // The amounts from a sequence of their own: the other columns are the texts they always were.
  std::mt19937_64 amounts(5678);
  for (int r = 0; r < Rows; ++r) {
    String word;
    for (int k = 0; k < 8; ++k) word.push_back(static_cast<Char>(u'a' + rng() % 26));
    String other;
    for (int k = 0; k < 6; ++k) other.push_back(static_cast<Char>(u'A' + rng() % 26));
    t.push_back(IntToStr(r));
    t.push_back(IntToStr(static_cast<Integer>(1 + rng() % 12)) + u"/" + IntToStr(static_cast<Integer>(1 + rng() % 28)) + u"/" +
                IntToStr(static_cast<Integer>(1950 + rng() % 75)));
    t.push_back(IntToStr(static_cast<Integer>(rng() % 2000000) - 1000000) + u"." + IntToStr(static_cast<Integer>(rng() % 100)));
    t.push_back(word);
    t.push_back(other);
    const int64_t cents = static_cast<int64_t>(amounts() % 2000000000000ull) - 1000000000000ll;
    t.push_back(r % 100 == 99 ? String() : AmountText(cents / static_cast<int64_t>(1 + amounts() % 100000)));
  }
  made = Rows;
  return t;
}

const String& TextAt(int Rows, int Row, int Col) {
  return Texts(Rows)[static_cast<std::size_t>(Row) * Cols + static_cast<std::size_t>(Col)];
}

// What the display-text handler of the shown cases gives a cell: the text of the row whose number
// the grid row stores, computed when asked for (a copy, as a handler hands it over).
String ShownText(int Rows, int Number, int Col) { return TextAt(Rows, Number, Col); }

// The hash of the row numbers in the order a side shows them (FNV-1a over their texts).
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

// The bench's texts of a case into rows 1 .. Rows (with Shown only the row numbers).
void Fill(TNeoStringGrid* Grid, int Rows, TSortCase Case) {
  Grid->SetRowCount(Rows + 1);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < (Shown(Case) ? 1 : ColsOf(Case)); ++c) Grid->SetCells(c, r + 1, TextAt(Rows, r, c));
}

// A grid of the size and case asked for, built afresh (the one before freed first): as the sort
// page builds it, or with Shown as the default page does; the automatic cases with the grid's
// defaults alone.
TNeoStringGrid* SortGrid(int Rows, TSortCase Case) {
  const bool Shown = ::Shown(Case);
  static TForm* form = nullptr;   // the application owns it; the grid before goes with it
  delete form;
  Texts(Rows);
  form = new TForm(Application);
  form->SetBounds(0, 0, 600, 400);
  auto* grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, 600, 400);
  grid->SetColCount(ColsOf(Case));
  grid->SetFixedCols(0);
  Fill(grid, Rows, Case);
  if (Shown) {
    TNeoStringGrid* g = grid;
    grid->OnGetDisplText = [g, Rows](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (Value.empty() && ARow >= 1 && ACol > 0) Value = ShownText(Rows, StrToInt(g->GetCells(0, ARow)), ACol);
    };
  } else if (Case != scAutoDate && Case != scAmount) {
    grid->OnGetFormat = [](TObject*, Integer ACol, TSortStyle& AStyle, String&, String&) {
      if (ACol == cnDate) AStyle = ssShortDateUS;
    };
  }
  form->Show();
  return grid;
}

void BM_Sort(benchmark::State& State) {
  const auto which = static_cast<TSortCase>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  Integer compares = 0, swaps = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TNeoStringGrid* grid = SortGrid(rows, which);
    const Integer c0 = grid->GetCompares(), s0 = grid->GetSwaps();
    State.ResumeTiming();
    grid->Sort(ColumnOf(which), sdAscending);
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

void BM_SortRefilled(benchmark::State& State) {
  const auto which = static_cast<TSortCase>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  for (auto _ : State) {
    State.PauseTiming();
    TNeoStringGrid* grid = SortGrid(rows, which);
    grid->Sort(ColumnOf(which), sdAscending);
    grid->ClearAll();
    grid->SetRowCount(1);
    Fill(grid, rows, which);
    grid->SetFixedRows(1);   // one row left none fixed
    State.ResumeTiming();
    grid->Sort(ColumnOf(which), sdAscending);
    State.PauseTiming();
    TOrderHash hash;
    for (int r = 1; r <= rows; ++r) hash.Add(grid->GetCells(0, r));
    CheckOrder(State, hash.Value());
    State.ResumeTiming();
  }
}

// ---------------------------------------------------------------------------------------------
// The limit
// ---------------------------------------------------------------------------------------------
// A number text as a double: its ASCII characters handed to from_chars.
double ParseNumber(const String& Text) {
  char ascii[32];
  const std::size_t n = std::min<std::size_t>(Text.size(), sizeof ascii);
  for (std::size_t i = 0; i < n; ++i) ascii[i] = static_cast<char>(Text[i]);
  double v = 0;
  std::from_chars(ascii, ascii + n, v);
  return v;
}

// A "M/D/YYYY" text as YYYYMMDD.
int32_t ParseDate(const String& Text) {
  int32_t part[3] = {0, 0, 0};
  int k = 0;
  for (const Char c : Text) {
    if (c == u'/') ++k;
    else if (k < 3) part[k] = part[k] * 10 + (c - u'0');
  }
  return part[2] * 10000 + part[0] * 100 + part[1];
}

struct TWordEntry {
  const Char* Chars;
  uint32_t Length;
  uint32_t Row;
};

struct TValueEntry {
  double Value;
  double Tie;   // the date's tie column, the number
  uint32_t Row;
};

struct TNumberEntry {
  double Value;
  uint32_t Row;
};

// An amount text as a double: its digits, minus and point handed to from_chars, the separators
// skipped; a blank below every amount.
double ParseAmount(const String& Text) {
  if (Text.empty()) return -std::numeric_limits<double>::infinity();
  char ascii[32];
  std::size_t n = 0;
  for (const Char c : Text)
    if (c != u',' && n < sizeof ascii) ascii[n++] = static_cast<char>(c);
  double v = 0;
  std::from_chars(ascii, ascii + n, v);
  return v;
}

void BM_SortLimit(benchmark::State& State) {
  const auto which = static_cast<TSortCase>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  const auto n = static_cast<std::size_t>(rows);
  Texts(rows);
  const bool shown = Shown(which);
  // The shown cases' stored values, each row's number, held as a plain program holds them.
  std::vector<int32_t> stored;
  if (shown) {
    stored.reserve(n);
    for (int r = 0; r < rows; ++r) stored.push_back(static_cast<int32_t>(StrToInt(TextAt(rows, r, cnNr))));
  }
  // F given the text of a cell: where it stands, or as the handler computes it from the row's
  // stored number.
  const auto withText = [&](int Row, int Col, auto F) {
    if (shown) return F(ShownText(rows, stored[static_cast<std::size_t>(Row)], Col));
    return F(TextAt(rows, Row, Col));
  };
  // A tie goes on to the texts to the right of the word or number.
  const auto wordTie = [&](uint32_t A, uint32_t B) {
    if (shown) return ShownText(rows, stored[A], cnOther) < ShownText(rows, stored[B], cnOther);
    return TextAt(rows, static_cast<int>(A), cnOther) < TextAt(rows, static_cast<int>(B), cnOther);
  };
  const auto numberTie = [&](uint32_t A, uint32_t B) {
    const String a = withText(static_cast<int>(A), cnWord, [](const String& T) { return T; });
    const String b = withText(static_cast<int>(B), cnWord, [](const String& T) { return T; });
    return a != b ? a < b : wordTie(A, B);
  };
  std::vector<uint32_t> order(n);
  for (auto _ : State) {
    if (which == scWord || which == scShownWord) {
      String chars;
      std::vector<TWordEntry> entries(n);
      std::vector<std::size_t> offsets(n);
      for (std::size_t r = 0; r < n; ++r) {
        offsets[r] = chars.size();
        const std::size_t length = withText(static_cast<int>(r), cnWord, [&](const String& Word) {
          chars += Word;
          return Word.size();
        });
        entries[r] = {nullptr, static_cast<uint32_t>(length), static_cast<uint32_t>(r)};
      }
      for (std::size_t r = 0; r < n; ++r) entries[r].Chars = chars.data() + offsets[r];
      std::stable_sort(entries.begin(), entries.end(), [&](const TWordEntry& A, const TWordEntry& B) {
        const int c = std::u16string_view(A.Chars, A.Length).compare(std::u16string_view(B.Chars, B.Length));
        return c != 0 ? c < 0 : wordTie(A.Row, B.Row);
      });
      for (std::size_t r = 0; r < n; ++r) order[r] = entries[r].Row;
    } else if (which == scAmount) {
      std::vector<TNumberEntry> entries(n);
      for (std::size_t r = 0; r < n; ++r) entries[r] = {ParseAmount(TextAt(rows, static_cast<int>(r), cnAmount)), static_cast<uint32_t>(r)};
      std::stable_sort(entries.begin(), entries.end(), [](const TNumberEntry& A, const TNumberEntry& B) { return A.Value < B.Value; });
      for (std::size_t r = 0; r < n; ++r) order[r] = entries[r].Row;
    } else if (which != scDate && which != scAutoDate) {
      std::vector<TNumberEntry> entries(n);
      for (std::size_t r = 0; r < n; ++r)
        entries[r] = {withText(static_cast<int>(r), cnNumber, ParseNumber), static_cast<uint32_t>(r)};
      std::stable_sort(entries.begin(), entries.end(), [&](const TNumberEntry& A, const TNumberEntry& B) {
        return A.Value != B.Value ? A.Value < B.Value : numberTie(A.Row, B.Row);
      });
      for (std::size_t r = 0; r < n; ++r) order[r] = entries[r].Row;
    } else {
      std::vector<TValueEntry> entries(n);
      for (std::size_t r = 0; r < n; ++r) {
        const int row = static_cast<int>(r);
        entries[r] = {static_cast<double>(ParseDate(TextAt(rows, row, cnDate))), ParseNumber(TextAt(rows, row, cnNumber)),
                      static_cast<uint32_t>(r)};
      }
      std::stable_sort(entries.begin(), entries.end(), [&](const TValueEntry& A, const TValueEntry& B) {
        if (A.Value != B.Value) return A.Value < B.Value;
        if (A.Tie != B.Tie) return A.Tie < B.Tie;
        return numberTie(A.Row, B.Row);
      });
      for (std::size_t r = 0; r < n; ++r) order[r] = entries[r].Row;
    }
    benchmark::DoNotOptimize(order.data());
    State.PauseTiming();
    TOrderHash hash;
    for (uint32_t r : order) hash.Add(TextAt(rows, static_cast<int>(r), cnNr));
    CheckOrder(State, hash.Value());
    State.ResumeTiming();
  }
}

// ---------------------------------------------------------------------------------------------
// Qt
// ---------------------------------------------------------------------------------------------
QString QtText(const String& Text) { return QString(reinterpret_cast<const QChar*>(Text.data()), static_cast<int>(Text.size())); }

// The texts as QStrings, or with Shown each computed when asked for.
class TSortModel : public QAbstractTableModel {
public:
  TSortModel(int Rows, bool Shown) : FRows(Rows), FShown(Shown) {
    if (Shown) return;
    const std::vector<String>& t = Texts(Rows);
    FTexts.reserve(t.size());
    for (const String& s : t) FTexts.push_back(QtText(s));
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return FRows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return Cols; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    if (FShown) return QtText(ShownText(FRows, Index.row(), Index.column()));
    return FTexts[static_cast<std::size_t>(Index.row()) * Cols + static_cast<std::size_t>(Index.column())];
  }
  bool Shown() const { return FShown; }

private:
  int FRows;
  bool FShown;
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

// An amount with its thousands separators dropped; a blank below every amount.
double QtAmountOf(const QString& Text) {
  if (Text.isEmpty()) return -std::numeric_limits<double>::infinity();
  QString plain = Text;
  return plain.remove(QLatin1Char(',')).toDouble();
}

// The conversion our styles do, per comparison, a tie going on to the columns to the right.
class TSortProxy : public QSortFilterProxyModel {
protected:
  bool lessThan(const QModelIndex& Left, const QModelIndex& Right) const override {
    for (int c = Left.column(); c < Cols; ++c) {
      const QString a = sourceModel()->index(Left.row(), c).data().toString();
      const QString b = sourceModel()->index(Right.row(), c).data().toString();
      switch (c) {
        case cnNumber: {
          const double x = a.toDouble(), y = b.toDouble();
          if (x != y) return x < y;
          break;
        }
        case cnDate: {
          const QDate x = QtDateOf(a), y = QtDateOf(b);
          if (x != y) return x < y;
          break;
        }
        case cnAmount: {
          const double x = QtAmountOf(a), y = QtAmountOf(b);
          if (x != y) return x < y;
          break;
        }
        default:
          if (a != b) return a < b;
      }
    }
    return false;
  }
};

void BM_QtSort(benchmark::State& State) {
  const auto which = static_cast<TSortCase>(State.range(0));
  const int rows = static_cast<int>(State.range(1));
  static std::unique_ptr<TSortModel> model;
  if (!model || model->rowCount() != rows || model->Shown() != Shown(which)) {
    model.reset();
    model = std::make_unique<TSortModel>(rows, Shown(which));
  }
  TSortProxy proxy;
  proxy.setSourceModel(model.get());
  proxy.setDynamicSortFilter(false);
  for (auto _ : State) {
    State.PauseTiming();
    proxy.sort(-1);
    State.ResumeTiming();
    proxy.sort(ColumnOf(which), Qt::AscendingOrder);
    benchmark::DoNotOptimize(proxy.index(0, 0));
    State.PauseTiming();
    TOrderHash hash;
    for (int r = 0; r < rows; ++r) hash.Add(TextAt(rows, proxy.mapToSource(proxy.index(r, 0)).row(), cnNr));
    CheckOrder(State, hash.Value());
    State.ResumeTiming();
  }
}

void SortArgs(benchmark::internal::Benchmark* B) {
  for (int64_t rows : {1000000, 3000000})
    for (int64_t which : {scWord, scNumber, scDate, scAutoDate, scAmount, scShownWord, scShownNumber}) B->Args({which, rows});
}

}  // namespace

BENCHMARK(BM_Sort)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortRefilled)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtSort)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortLimit)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return gridbench::RunWithQtRatios(argc, argv, {{"BM_Sort", "BM_QtSort", "Sort vs Qt"}, {"BM_Sort", "BM_SortLimit", "Sort vs limit"},
                                            {"BM_SortRefilled", "BM_SortLimit", "Refilled sort vs limit"}});
}
