// The clipboard's text of 1,000,000 rows x 10 columns, the grid class against a hand-written loop
// over Qt's QString in the same run.
//
//   Copy:  the grid's GetSelectionAsText of the whole grid (the text every copy puts: TAB between
//          cells, CR LF after every row, multi-line cells quoted); Qt: the same text joined from a
//          vector of cells.
//   Paste: the grid's PasteText of that text into a grid of as many rows (every cell offered to the
//          paste events and stored with undo checks); Qt: the text split at TAB and line ends into a
//          vector of cells.
//
//   build/release/bench/bench_neogrid_clipboard_bench
#include <benchmark/benchmark.h>

#include <QString>
#include <QVector>

#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/win/Headless.h"

namespace {

constexpr int Rows = 1000000, Cols = 10;

String CellText(int Row, int Col) { return u"R" + IntToStr(Row) + u"C" + IntToStr(Col); }

QString ToQt(const String& S) { return QString::fromUtf16(S.data(), static_cast<int>(S.size())); }

std::unique_ptr<TNeoStringGrid> NewGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  TGridOptions o = grid->GetOptions();
  o.Include(goEditing);
  grid->SetOptions(o);
  return grid;
}

std::unique_ptr<TNeoStringGrid> FilledGrid() {
  auto grid = NewGrid();
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  grid->SetSelection(GridRectOf(0, 0, Cols - 1, Rows - 1));
  return grid;
}

QVector<QString> FilledCells() {
  QVector<QString> cells(Rows * Cols);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) cells[r * Cols + c] = ToQt(CellText(r, c));
  return cells;
}

QString QtText(const QVector<QString>& Cells) {
  QString text;
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) {
      text += Cells[r * Cols + c];
      if (c + 1 < Cols) text += QLatin1Char('\t');
    }
    text += QLatin1String("\r\n");
  }
  return text;
}

QVector<QString> QtCells(const QString& Text) {
  QVector<QString> cells;
  cells.reserve(Rows * Cols);
  const int n = Text.size();
  int start = 0;
  for (int i = 0; i < n; ++i) {
    const QChar ch = Text[i];
    if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
      if (ch != QLatin1Char('\n') || i == 0 || Text[i - 1] != QLatin1Char('\r')) cells.push_back(Text.mid(start, i - start));
      start = i + 1;
    }
  }
  return cells;
}

void BM_CopyText_TNeoStringGrid(benchmark::State& State) {
  const auto grid = FilledGrid();
  for (auto _ : State) {
    String text = grid->GetSelectionAsText();
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_CopyText_QString(benchmark::State& State) {
  const QVector<QString> cells = FilledCells();
  for (auto _ : State) {
    QString text = QtText(cells);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_PasteText_TNeoStringGrid(benchmark::State& State) {
  const String text = FilledGrid()->GetSelectionAsText();
  for (auto _ : State) {
    State.PauseTiming();
    auto grid = NewGrid();
    State.ResumeTiming();
    Integer cols = 0, rows = 0;
    grid->PasteText(0, 0, text, cols, rows);
    State.PauseTiming();   // checking and freeing the grid is not pasting
    if (rows != Rows || grid->GetCells(7, Rows - 1) != CellText(Rows - 1, 7)) State.SkipWithError("pasted wrong");
    grid.reset();
    State.ResumeTiming();
  }
}

void BM_PasteText_QString(benchmark::State& State) {
  const QString text = QtText(FilledCells());
  for (auto _ : State) {
    QVector<QString> cells = QtCells(text);
    State.PauseTiming();
    if (cells.size() != Rows * Cols || cells[7] != ToQt(CellText(0, 7))) State.SkipWithError("split wrong");
    cells = QVector<QString>();
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_CopyText_TNeoStringGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyText_QString)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteText_TNeoStringGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteText_QString)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
