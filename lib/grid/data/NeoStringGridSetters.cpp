// TNeoStringGrid: small property setters held with the cell access (hint window class, integral
// height, style services) and the sizing-state hook that lets OnColumnSize and OnRowSize refuse a
// border the platform grid would size.
#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

void TNeoStringGrid::SetUseHTMLHints(bool Value) {
  St().FUseHTMLHints = Value;
  Application->SetHintWindowClass(Value ? THTMLHintWindow::StaticClass() : THintWindow::StaticClass());
}

void TNeoStringGrid::SetIntegralHeight(bool Value) {
  St().FIntegralHeight = Value;
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TNeoStringGrid::SetUseStyleServices(bool Value) {
  SetChanged(St().FUseStyleServices, Value, [this] { AdaptStyleServicesColors(true); });
}

// The cell a little before the border under (X, Y) decides whose event is asked.
void TNeoStringGrid::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                     Integer& SizingOfs) {
  TBaseGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs);
  const TGridCoord colCell = MouseCoord(X - 6, Y);
  if (colCell.Y >= 0 && colCell.Y < GetFixedRows() && colCell.X >= 0 && OnColumnSize &&
      GetOptions().Contains(goColSizing)) {
    bool allow = true;
    OnColumnSize(this, colCell.X, allow);
    if (!allow) {
      State = gsNormal;
      St().FSizeFixed = false;
    }
  }
  const TGridCoord rowCell = MouseCoord(X, Y - 6);
  if (rowCell.X >= 0 && rowCell.X < GetFixedCols() && OnRowSize && GetOptions().Contains(goRowSizing)) {
    bool allow = true;
    OnRowSize(this, rowCell.Y, allow);
    if (!allow) State = gsNormal;
  }
}
