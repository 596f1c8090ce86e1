// TBaseGrid navigation: the current cell kept on base cells of merged blocks by clicks, keys and
// the wheel, the merged cells repainted as the view scrolls, and a hidden last row kept out of
// reach.
#include <algorithm>

#include "lib/grid/core/NeoBaseGrid.h"
#include "platform/win/WinUser.h"

bool TBaseGrid::SelectCell(Integer ACol, Integer ARow) {
  if (UseRightToLeftAlignment()) {
    bool result = TObjStringGrid::SelectCell(ACol, ARow);
    Invalidate();
    return result;
  }
  RepaintCell(GetCol(), GetRow());
  bool result = TObjStringGrid::SelectCell(ACol, ARow);
  RepaintCell(ACol, ARow);
  return result;
}

void TBaseGrid::TopLeftChanged() {
  TObjStringGrid::TopLeftChanged();
  if (!HandleAllocated()) return;
  Integer lastRow = std::min(GetRowCount() - 1, GetTopRow() + GetVisibleRowCount());
  for (Integer c = 0; c < GetFixedCols(); ++c)
    for (Integer r = GetTopRow(); r <= lastRow; ++r)
      if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
  Integer lastCol = std::min(GetColCount() - 1, GetLeftCol() + GetVisibleColCount());
  for (Integer r = 0; r < GetFixedRows(); ++r)
    for (Integer c = GetLeftCol(); c <= lastCol; ++c)
      if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
}

void TBaseGrid::MoveToBaseCell() {
  Integer c = RealColIndex(GetCol()), r = GetRow();
  if (!HasCellProperties(c, r)) return;
  TPoint b = BaseCell(c, r);
  if (DisplColIndex(b.x) != GetCol()) SetCol(DisplColIndex(b.x));
  if (b.y != r) SetRow(b.y);
}

void TBaseGrid::KeepOffHiddenRow() {
  Integer last = GetRowCount() - 1;
  if (FHideLastRow && last > GetFixedRows() && GetRow() == last) SetRow(last - 1);
}

void TBaseGrid::StepToBlockEdge(Word Key) {
  Integer col = GetCol(), row = GetRow(), c = RealColIndex(col);
  if (!HasCellProperties(c, row)) return;
  // The current cell is put at the block's edge, so that the inherited step lands next to it.
  TPoint b = BaseCell(c, row);
  TCellProperties* bp = GetCellProperties(b.x, b.y);
  Integer bx = b.x, by = b.y, spanX = std::max(0, bp->GetCellSpanX()), spanY = std::max(0, bp->GetCellSpanY());
  switch (Key) {
    case VK_LEFT:
      if (c > bx && col > GetFixedCols() && bx > 0) SetCol(DisplColIndex(bx));
      break;
    case VK_UP:
      if (row > by && row > GetFixedRows() && by > 0) SetRow(by);
      break;
    case VK_RIGHT:
      if (bx + spanX >= c && col < GetColCount() - 1 && DisplColIndex(bx) < GetColCount() - 1 &&
          DisplColIndex(bx + spanX) < GetColCount())
        SetCol(DisplColIndex(bx + spanX));
      break;
    case VK_DOWN:
      if (by + spanY >= row && row < GetRowCount() - 1 && by < GetRowCount() - 1 && by + spanY + 1 < GetRowCount())
        SetRow(by + spanY);
      break;
    default: break;
  }
}

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_NEXT && FHideLastRow && GetRowCount() > 1 &&
      GetRowCount() == GetVisibleRowCount() + GetTopRow() - GetFixedRows() + 1)
    SetRow(GetRowCount() - 2);
  if (!Shift.Contains(ssCtrl)) StepToBlockEdge(Key);
  TObjStringGrid::KeyDown(Key, Shift);
  KeepOffHiddenRow();
  MoveToBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // As the Down key: a notch leaves a block by the row below it.
  StepToBlockEdge(VK_DOWN);
  bool result = TObjStringGrid::DoMouseWheelDown(Shift, MousePos);
  if (GetVisibleRowCount() < GetRow() - GetTopRow() && GetRow() < GetRowCount() - 1 && FHideLastRow)
    SetTopRow(GetTopRow() + 1);
  KeepOffHiddenRow();
  MoveToBaseCell();
  return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool result = TObjStringGrid::DoMouseWheelUp(Shift, MousePos);
  MoveToBaseCell();
  return result;
}
