#pragma once
// A grid for the check-box tests whose virtual check boxes are scripted: every normal row of
// column VirtualCol shows the grid's one virtual check box.
#include "lib/grid/cells/testsupport/CellObjectTestSupport.h"

class TCheckProbe : public TCellObjectGrid {
public:
  explicit TCheckProbe(TComponent* AOwner) : TCellObjectGrid(AOwner) {
    FVirtual.SetCellType(ctVirtCheckBox);
  }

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

  Integer VirtualCol = -1;

private:
  TCellGraphic FVirtual;
};
