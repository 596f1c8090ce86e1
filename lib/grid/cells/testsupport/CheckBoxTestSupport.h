#pragma once
// A grid for the check-box tests whose grouping and virtual check boxes are scripted: every normal
// row of column VirtualCol shows the grid's one virtual check box, and GroupColumn is the column
// the grid reports as grouped on.
#include "lib/grid/cells/testsupport/CellObjectTestSupport.h"

class TCheckProbe : public TCellObjectGrid {
public:
  explicit TCheckProbe(TComponent* AOwner) : TCellObjectGrid(AOwner) {
    FVirtual.SetCellType(ctVirtCheckBox);
  }

  Integer GetGroupColumn() override { return GroupColumn; }

  // Every normal row of column VirtualCol shows the grid's one virtual check box.
  TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow) override {
    if (ACol == VirtualCol && ARow >= GetFixedRows()) return &FVirtual;
    return TCellObjectGrid::GetCellGraphic(ACol, ARow);
  }
  TCellType GetCellType(Integer ACol, Integer ARow) override {
    if (ACol == VirtualCol && ARow >= GetFixedRows()) return ctVirtCheckBox;
    return TCellObjectGrid::GetCellType(ACol, ARow);
  }
  TCellGraphic* VirtualGraphic() { return &FVirtual; }

  Integer GroupColumn = -1;
  Integer VirtualCol = -1;

private:
  TCellGraphic FVirtual;
};
