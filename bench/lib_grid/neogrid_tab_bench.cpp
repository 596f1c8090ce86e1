// The Tab key in a grid of a million rows whose columns 2 to 9 cannot be edited, the grid class
// against QTableView in the same run.
//
//   Tab: 1,000 Tab presses, each from the one editable cell of a row (column 1) to the same cell of
//        the next row, in rounds of eight rows from row Arg: the grid steps over the read-only
//        columns with editing on (goEditing, goTabs); QTableView over a QStandardItemModel whose
//        items in columns 0 and 2 to 9 are disabled gets the same key. Arg 10 against 999,990 shows what
//        the row's place costs.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_neogrid_tab_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdlib>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/ui/Forms.h"
#include "platform/win/Headless.h"
#include "platform/win/WinUser.h"

namespace {

// A round of Cycle presses from the start row, then back there (untimed).
constexpr int Rows = 1000000, Cols = 10, Presses = 1000, Cycle = 8, EditCol = 1;

bool ReadOnlyCol(int Col) { return Col >= 2 && Col <= 9; }

void BM_Tab_TNeoStringGrid(benchmark::State& State) {
  const int start = static_cast<int>(State.range(0));
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 640, 480);
  auto* grid = new TNeoStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, 600, 440);
  grid->SetColCount(Cols);
  grid->SetRowCount(Rows);
  TGridOptions options = grid->GetOptions();
  options.Include(goEditing);
  options.Include(goTabs);
  grid->SetOptions(options);
  grid->GetNavigation()->SetAdvanceAutoEdit(false);
  grid->OnCanEditCell = [](TObject*, Integer, Integer ACol, bool& Can) { Can = !ReadOnlyCol(ACol); };
  form->Show();
  grid->SetFocus();
  // Each round starts with its first row at the top of the view, so that no Tab scrolls.
  int row = start;
  grid->GotoCell(EditCol, row);
  grid->SetTopRow(std::min(row, grid->GetRowCount() - grid->GetVisibleRowCount()));
  Headless::RunUntilIdle();
  for (auto _ : State) {
    State.PauseTiming();
    if (row >= start + Cycle) {
      row = start;
      grid->GotoCell(EditCol, row);
      grid->SetTopRow(std::min(row, grid->GetRowCount() - grid->GetVisibleRowCount()));
      Headless::RunUntilIdle();
    }
    State.ResumeTiming();
    Headless::KeyPress(VK_TAB);
    Headless::RunUntilIdle();
    ++row;
  }
  if (grid->GetCol() != EditCol || grid->GetRow() != row)
    State.SkipWithError("the Tab did not land in the next row's editable cell");
  delete form;
}

void BM_Tab_QTableView(benchmark::State& State) {
  const int start = static_cast<int>(State.range(0));
  QStandardItemModel model(Rows, Cols);
  for (int r = start; r <= start + Cycle + 1; ++r)
    for (int c = 0; c < Cols; ++c) {
      auto* item = new QStandardItem(QString::number(r));
      // Column 0 is the grid's fixed column: no stop for the peer either.
      if (c != EditCol) item->setFlags(Qt::NoItemFlags);
      model.setItem(r, c, item);
    }
  QTableView view;
  view.setModel(&model);
  view.resize(600, 440);
  view.show();
  view.activateWindow();
  QApplication::processEvents();
  int row = start;
  view.setCurrentIndex(model.index(row, EditCol));
  for (auto _ : State) {
    State.PauseTiming();
    if (row >= start + Cycle) {
      row = start;
      view.setCurrentIndex(model.index(row, EditCol));
    }
    State.ResumeTiming();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QApplication::processEvents();
    ++row;
  }
  const QModelIndex at = view.currentIndex();
  if (at.row() != row || at.column() != EditCol) State.SkipWithError("QTableView's Tab went elsewhere");
}

}  // namespace

BENCHMARK(BM_Tab_TNeoStringGrid)->Arg(10)->Arg(Rows - 10)->Iterations(Presses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tab_QTableView)->Arg(10)->Arg(Rows - 10)->Iterations(Presses)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Headless::Use();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
