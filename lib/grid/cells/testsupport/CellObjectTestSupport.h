#pragma once
// Helpers of the cell-object tests: a grid that opens the protected core operations, and pictures
// that count their destruction, so that a test sees which object a cell freed.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

class TCellObjectGrid : public TNeoStringGrid {
public:
  explicit TCellObjectGrid(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  using TNeoStringGrid::CreateCellGraphic;
  using TNeoStringGrid::HasCellTypeIn;
  using TNeoStringGrid::RemoveCellGraphic;
  using TNeoStringGrid::RemoveCellGraphicOfType;
};

// Adds one to *Counter when destroyed.
template <class TBase>
class TCountedObject : public TBase {
public:
  explicit TCountedObject(Integer* Counter) : FCounter(Counter) {}
  ~TCountedObject() override { ++*FCounter; }

private:
  Integer* FCounter;
};
using TCountedBitmap = TCountedObject<TBitmap>;
using TCountedPicture = TCountedObject<TPicture>;

// A grid of 6 columns and 6 rows, 60 x 20 pixel cells, cells (1, 1) .. (2, 2) merged with the
// base cell's text "base".
class CellObjectTest : public TGridTest<TCellObjectGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 500, .FormHeight = 300, .Bounds = {0, 0, 480, 200}, .ColCount = 6, .RowCount = 6,
              .ColWidth = 60, .RowHeight = 20});
    G->MergeCells(1, 1, 2, 2);
    G->SetCells(1, 1, u"base");
    ShowGrid();
  }
};
