// The grid class against QTableView in the same run.
//
//   Page:   a grid of 1,000,000 rows x 8 columns of texts in a 1000 x 700 view, paged from top to
//           bottom (wrapping round), one full repaint per page; QTableView over a model of the
//           same texts, scrolled and repainted the same way on Qt's offscreen platform.
//   Create: a grid made, given Arg rows and freed: time grows with the rows, not their square.
//   Read:   every text of a grid of Arg rows x 10 columns read back once, as the library's sort,
//           filter, search and export read them: through the view of the stored text (CellView)
//           and, for comparison, through the published GetCells that returns a copy; against the
//           same texts in the lean Qt model, read as a program holding them reads them (Get: a
//           reference to the stored QString) and as a Qt view reads them (data()).
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_bench
#include "bench/lib_grid/GridBenchView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVector>

#include <cstdlib>
#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int Rows = 1000000, Cols = 8, ReadCols = 10;
constexpr int ViewWidth = 1000, ViewHeight = 700, RowHeight = 22, ColWidth = 110;


void BM_Page_TNeoStringGrid(benchmark::State& State) {
  TNeoStringGrid* grid = gridbench::NewViewGrid(ViewWidth, ViewHeight);
  TForm* form = static_cast<TForm*>(grid->GetOwner());
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetDefaultRowHeight(RowHeight);
  grid->SetDefaultColWidth(ColWidth);
  char16_t buf[9];
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      gridbench::CellText(r, c, Cols, buf);
      grid->SetCells(c, r, String(buf, 9));
    }
  form->Show();
  Headless::RunUntilIdle();
  HWND h = grid->GetHandle();
  Integer page = grid->GetVisibleRowCount(), top = 0;
  for (auto _ : State) {
    top = top + page >= Rows - page ? 0 : top + page;
    grid->SetTopRow(top);
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
  }
  delete form;
}

class TLeanModel : public QAbstractTableModel {
public:
  TLeanModel(int ARows, int Columns) : FRows(ARows), FCols(Columns), FTexts(ARows * Columns) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return FRows; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return FCols; }
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override {
    if (Role != Qt::DisplayRole) return QVariant();
    return FTexts[Index.row() * FCols + Index.column()];
  }
  void Set(int Row, int Col, QString Text) { FTexts[Row * FCols + Col] = std::move(Text); }
  const QString& Get(int Row, int Col) const { return FTexts[Row * FCols + Col]; }
  // Rows x Columns distinct texts of 9 characters.
  void Fill() {
    char16_t buf[9];
    for (int r = 0; r < FRows; ++r)
      for (int c = 0; c < FCols; ++c) {
        gridbench::CellText(r, c, FCols, buf);
        Set(r, c, QString(reinterpret_cast<const QChar*>(buf), 9));
      }
  }

private:
  int FRows, FCols;
  QVector<QString> FTexts;
};

void BM_Page_QTableView(benchmark::State& State) {
  TLeanModel model(Rows, Cols);
  model.Fill();
  QTableView view;
  view.setModel(&model);
  gridbench::PageQtView(State, view, Rows, RowHeight, ColWidth, ViewWidth, ViewHeight);
}

// A grid of ARows x ReadCols distinct texts of 9 characters, no fixed cells.
std::unique_ptr<TNeoStringGrid> FilledGrid(int ARows) {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetColCount(ReadCols);
  grid->SetRowCount(ARows);
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  char16_t buf[9];
  for (int r = 0; r < ARows; ++r)
    for (int c = 0; c < ReadCols; ++c) {
      gridbench::CellText(r, c, ReadCols, buf);
      grid->SetCells(c, r, String(buf, 9));
    }
  return grid;
}

// Reads every cell of ARows x ReadCols through Read (its text's length summed, so that nothing is
// left out), once per iteration. Out of line, so that callgrind can count it alone
// (--toggle-collect='*ReadEveryCell*').
template <class TRead>
[[gnu::noinline]] void ReadEveryCell(benchmark::State& State, int ARows, TRead Read) {
  std::size_t n = 0;
  for (auto _ : State) {
    for (int r = 0; r < ARows; ++r)
      for (int c = 0; c < ReadCols; ++c) n += Read(c, r);
    benchmark::DoNotOptimize(n);
  }
  const auto cells = static_cast<double>(ARows) * ReadCols;
  if (n != static_cast<std::size_t>(State.iterations() * cells * 9)) State.SkipWithError("a text read back wrong");
  State.counters["cells/s"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Read_TNeoStringGrid_CellView(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  const std::unique_ptr<TNeoStringGrid> grid = FilledGrid(rows);
  const TNeoStringGrid& g = *grid;
  ReadEveryCell(State, rows, [&g](int C, int R) { return g.CellView(C, R).size(); });
}

void BM_Read_TNeoStringGrid_GetCells(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  const std::unique_ptr<TNeoStringGrid> grid = FilledGrid(rows);
  const TNeoStringGrid& g = *grid;
  ReadEveryCell(State, rows, [&g](int C, int R) { return g.GetCells(C, R).size(); });
}

void BM_Read_QtLeanModel_Get(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TLeanModel model(rows, ReadCols);
  model.Fill();
  ReadEveryCell(State, rows, [&model](int C, int R) { return static_cast<std::size_t>(model.Get(R, C).size()); });
}

void BM_Read_QtLeanModel_Data(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TLeanModel model(rows, ReadCols);
  model.Fill();
  ReadEveryCell(State, rows, [&model](int C, int R) {
    return static_cast<std::size_t>(model.data(model.index(R, C)).toString().size());
  });
}

void BM_Create_TNeoStringGrid(benchmark::State& State) {
  for (auto _ : State) {
    auto grid = std::make_unique<TNeoStringGrid>(nullptr);
    grid->SetRowCount(static_cast<Integer>(State.range(0)));
    benchmark::DoNotOptimize(grid.get());
  }
}

}  // namespace

BENCHMARK(BM_Page_TNeoStringGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Page_QTableView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Create_TNeoStringGrid)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read_TNeoStringGrid_CellView)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_TNeoStringGrid_GetCells)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_QtLeanModel_Get)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_QtLeanModel_Data)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return gridbench::RunWithQt(argc, argv); }
