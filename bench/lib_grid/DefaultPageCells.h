#pragma once
// The default page's cells in a grid of no window, for the benchmarks of work that needs no
// screen (a print, a save): built by the page's own routine under one fixed row and one fixed
// column.
#include <memory>

#include "lib/grid/demo/DefaultPageGrid.h"

namespace gridbench {

inline std::unique_ptr<TNeoStringGrid> NewDefaultPageCells(Integer Rows) {
  auto grid = std::make_unique<TNeoStringGrid>(nullptr);
  BuildDefaultPageCells(*grid, Rows);
  grid->SetFixedRows(1);
  grid->SetFixedCols(1);
  return grid;
}

}  // namespace gridbench
