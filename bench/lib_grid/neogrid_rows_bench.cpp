// Inserting and removing rows in the grid class against QStandardItemModel in the same run.
//
//   RemoveRows: 1,000 rows taken out of the middle of 1,000,000 rows x 2 columns of texts (the
//               rows put back untimed before the next round); QStandardItemModel::removeRows on a
//               model of the same texts.
//   InsertRows: 1,000 empty rows opened in the middle of the same grid (taken out again untimed);
//               QStandardItemModel::insertRows.
//
//   build/release/bench/bench_neogrid_rows_bench
#include <benchmark/benchmark.h>

#include <QStandardItemModel>

#include <memory>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/win/Headless.h"

namespace {

constexpr int Rows = 1000000, Cols = 2, Block = 1000, Middle = Rows / 2;

String CellText(int Row, int Col) { return u"R" + IntToStr(Row) + u"C" + IntToStr(Col); }

std::unique_ptr<TNeoStringGrid> FilledGrid() {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) grid->SetCells(c, r, CellText(r, c));
  return grid;
}

std::unique_ptr<QStandardItemModel> FilledModel() {
  auto model = std::make_unique<QStandardItemModel>(Rows, Cols);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      const String text = CellText(r, c);
      model->setItem(r, c, new QStandardItem(QString::fromUtf16(text.data(), static_cast<int>(text.size()))));
    }
  return model;
}

// Times Timed and undoes it with Undo outside the timing, each round; the row count is checked
// at the end.
template <class TTimed, class TUndo, class TCount>
void Rounds(benchmark::State& State, TTimed Timed, TUndo Undo, TCount Count) {
  for (auto _ : State) {
    Timed();
    State.PauseTiming();
    Undo();
    State.ResumeTiming();
  }
  if (Count() != Rows) State.SkipWithError("the row count did not come back");
}

void BM_RemoveRows_TNeoStringGrid(benchmark::State& State) {
  const auto grid = FilledGrid();
  Rounds(State, [&] { grid->RemoveRows(Middle, Block); }, [&] { grid->InsertRows(Middle, Block); },
         [&] { return grid->GetRowCount(); });
}

void BM_RemoveRows_QStandardItemModel(benchmark::State& State) {
  const auto model = FilledModel();
  Rounds(State, [&] { model->removeRows(Middle, Block); }, [&] { model->insertRows(Middle, Block); },
         [&] { return model->rowCount(); });
}

void BM_InsertRows_TNeoStringGrid(benchmark::State& State) {
  const auto grid = FilledGrid();
  Rounds(State, [&] { grid->InsertRows(Middle, Block); }, [&] { grid->RemoveRows(Middle, Block); },
         [&] { return grid->GetRowCount(); });
}

void BM_InsertRows_QStandardItemModel(benchmark::State& State) {
  const auto model = FilledModel();
  Rounds(State, [&] { model->insertRows(Middle, Block); }, [&] { model->removeRows(Middle, Block); },
         [&] { return model->rowCount(); });
}

}  // namespace

BENCHMARK(BM_RemoveRows_TNeoStringGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveRows_QStandardItemModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertRows_TNeoStringGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertRows_QStandardItemModel)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
