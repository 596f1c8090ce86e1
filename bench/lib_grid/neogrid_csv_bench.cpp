// Writing and reading CSV files of 1,000,000 rows x 10 columns, the grid class against a hand-written
// loop over Qt's QTextStream with the same quoting, in the same run.
//
//   Save: the grid's SaveToCSV (UTF-8, comma); Qt: every cell written through a QTextStream, a cell
//         holding the comma or a quote enclosed in quotes with its quotes doubled, rows ended by
//         CR LF.
//   Load: the grid's LoadFromCSV of that file into an empty grid; Qt: the file read through a
//         QTextStream and split into the same cells (quoted fields, doubled quotes) into a vector.
//
//   build/release/bench/bench_neogrid_csv_bench
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTextStream>
#include <QVector>

#include <filesystem>
#include <memory>
#include <string>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/win/Headless.h"

namespace {

constexpr int Rows = 1000000, Cols = 10;

// Most cells plain; every 7th holds the delimiter and every 11th a quote.
String CellText(int Row, int Col) {
  const int n = Row * Cols + Col;
  if (n % 11 == 0) return u"say \"" + IntToStr(n) + u"\"";
  if (n % 7 == 0) return u"a," + IntToStr(n);
  return u"R" + IntToStr(Row) + u"C" + IntToStr(Col);
}

QString ToQt(const String& S) { return QString::fromUtf16(S.data(), static_cast<int>(S.size())); }

std::filesystem::path TempFile(const char* Name) { return std::filesystem::temp_directory_path() / Name; }

String Native(const std::filesystem::path& P) { return UTF8ToString(P.string()); }

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetDelimiter(u',');
  return grid;
}

std::unique_ptr<TNeoStringGrid> FilledGrid() {
  auto grid = NewGrid();
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  return grid;
}

QVector<QString> FilledCells() {
  QVector<QString> cells(Rows * Cols);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) cells[r * Cols + c] = ToQt(CellText(r, c));
  return cells;
}

void WriteQtCsv(const QString& FileName, const QVector<QString>& Cells) {
  QFile file(FileName);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QTextStream out(&file);
  out.setCodec("UTF-8");
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) {
      if (c) out << ',';
      const QString& v = Cells[r * Cols + c];
      if (v.contains(',') || v.contains('"')) {
        QString quoted = v;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        out << '"' << quoted << '"';
      } else {
        out << v;
      }
    }
    out << "\r\n";
  }
}

// Splits CSV text into cells: fields enclosed in quotes may hold commas and doubled quotes.
QVector<QString> ReadQtCsv(const QString& FileName) {
  QFile file(FileName);
  file.open(QIODevice::ReadOnly);
  QTextStream in(&file);
  in.setCodec("UTF-8");
  QVector<QString> cells;
  cells.reserve(Rows * Cols);
  QString line, field;
  while (in.readLineInto(&line)) {
    const int n = line.size();
    for (int i = 0; i <= n;) {
      field.clear();
      if (i < n && line[i] == '"') {
        for (++i; i < n; ++i) {
          if (line[i] == '"') {
            if (i + 1 < n && line[i + 1] == '"') {
              field += '"';
              ++i;
            } else {
              ++i;
              break;
            }
          } else {
            field += line[i];
          }
        }
      } else {
        const int comma = line.indexOf(',', i);
        const int end = comma < 0 ? n : comma;
        field = line.mid(i, end - i);
        i = end;
      }
      cells.push_back(field);
      i = i < n && line[i] == ',' ? i + 1 : n + 1;
    }
  }
  return cells;
}

void BM_SaveCSV_TNeoStringGrid(benchmark::State& State) {
  const auto grid = FilledGrid();
  const String file = Native(TempFile("zelk_bench_grid.csv"));
  for (auto _ : State) grid->SaveToCSV(file, true);
}

void BM_SaveCSV_QTextStream(benchmark::State& State) {
  const QVector<QString> cells = FilledCells();
  const QString file = QString::fromStdString(TempFile("zelk_bench_qt.csv").string());
  for (auto _ : State) WriteQtCsv(file, cells);
}

void BM_LoadCSV_TNeoStringGrid(benchmark::State& State) {
  const String file = Native(TempFile("zelk_bench_grid.csv"));
  FilledGrid()->SaveToCSV(file, true);
  for (auto _ : State) {
    auto grid = NewGrid();
    grid->LoadFromCSV(file);
    State.PauseTiming();   // checking and freeing the grid is not reading
    if (grid->GetRowCount() != Rows || grid->GetCells(7, 0) != CellText(0, 7)) State.SkipWithError("the file read back wrong");
    grid.reset();
    State.ResumeTiming();
  }
}

void BM_LoadCSV_QTextStream(benchmark::State& State) {
  const QString file = QString::fromStdString(TempFile("zelk_bench_qt.csv").string());
  WriteQtCsv(file, FilledCells());
  for (auto _ : State) {
    QVector<QString> cells = ReadQtCsv(file);
    State.PauseTiming();
    if (cells.size() != Rows * Cols || cells[7] != ToQt(CellText(0, 7))) State.SkipWithError("the file read back wrong");
    cells = QVector<QString>();
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_SaveCSV_TNeoStringGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveCSV_QTextStream)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadCSV_TNeoStringGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadCSV_QTextStream)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
