#pragma once
// The default page's grid as the page shows it, for the benchmarks of the page's commands: of a
// class of the program's as the page's is (it follows the sizes of the columns and rows, where the
// page places its cell controls), on a borderless form of the page's size, shown, its cells built
// by the page's own routine under one fixed row and one fixed column.
#include "bench/lib_grid/GridBenchView.h"
#include "lib/grid/demo/DefaultPageGrid.h"

namespace gridbench {

class TPageGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  Integer SizeChanges = 0;

protected:
  void ColWidthsChanged() override {
    TNeoStringGrid::ColWidthsChanged();
    ++SizeChanges;
  }
  void RowHeightsChanged() override {
    TNeoStringGrid::RowHeightsChanged();
    ++SizeChanges;
  }
};

inline TNeoStringGrid* NewDefaultPageView(Integer Rows) {
  TNeoStringGrid* g = NewViewGrid<TPageGrid>(760, 480);
  static_cast<TForm*>(g->GetOwner())->Show();
  Headless::RunUntilIdle();
  BuildDefaultPageCells(*g, Rows);
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  return g;
}

}  // namespace gridbench
