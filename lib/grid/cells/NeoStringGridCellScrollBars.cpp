// TNeoStringGrid: scroll bars in cells. The graphic keeps the position in CellIndex, the page size
// in CellAngle, the range in CellErrFrom and the automatic range in CellBoolean; every operation
// but Add works on the base cell of a merged block.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

void TNeoStringGrid::AddScrollBar(Integer ACol, Integer ARow, bool AutoRange) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctScrollbar);
  g->SetCellAngle(0);
  g->SetCellErrFrom(100);
  g->SetCellBoolean(AutoRange);
  if (AutoRange) CellTextChanged(ACol, ARow);
  St().ShowCellGraphic(ACol, ARow);
}

TCellGraphic* TNeoStringGrid::TState::BaseScrollBar(Integer ACol, Integer ARow) {
  TCellGraphic* g = BaseGraphicForKind(ACol, ARow);
  return g && g->GetCellType() == ctScrollbar ? g : nullptr;
}

bool TNeoStringGrid::HasScrollBar(Integer ACol, Integer ARow) { return St().BaseScrollBar(ACol, ARow) != nullptr; }

bool TNeoStringGrid::HasAutoRangeScrollBar(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().BaseScrollBar(ACol, ARow);
  return g && g->GetCellBoolean();
}

void TNeoStringGrid::SetScrollPosition(Integer ACol, Integer ARow, Integer Pos) {
  TCellGraphic* g = St().BaseScrollBar(ACol, ARow);
  if (!g) return;
  g->SetCellIndex(Pos);
  TPoint b = BaseCell(ACol, ARow);
  St().ShowCellGraphic(b.x, b.y);
}

Integer TNeoStringGrid::GetScrollPosition(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().BaseScrollBar(ACol, ARow);
  return g ? g->GetCellIndex() : -1;
}

void TNeoStringGrid::SetScrollProp(Integer ACol, Integer ARow, TScrollProp Prop) {
  TCellGraphic* g = St().BaseScrollBar(ACol, ARow);
  if (!g) return;
  g->SetCellAngle(Prop.PageSize);
  g->SetCellErrFrom(Prop.Range);
}

TScrollProp TNeoStringGrid::GetScrollProp(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().BaseScrollBar(ACol, ARow);
  return g ? TScrollProp{g->GetCellAngle(), g->GetCellErrFrom()} : TScrollProp{-1, -1};
}

void TNeoStringGrid::RemoveScrollBar(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctScrollbar); }

// The range, page and position of the cell's scroll bar, as the in-cell bar control takes them.
bool TNeoStringGrid::TState::GetCellScrollBar(Integer ACol, Integer ARow, Integer& Range, Integer& Page, Integer& Position) {
  TCellGraphic* g = BaseScrollBar(ACol, ARow);
  Range = g ? g->GetCellErrFrom() : 0;
  Page = g ? g->GetCellAngle() : 0;
  Position = g ? g->GetCellIndex() : 0;
  return g != nullptr;
}

void TNeoStringGrid::CellTextChanged(Integer ACol, Integer ARow) {
  if (!HasAutoRangeScrollBar(ACol, ARow)) return;
  const TSize text = GetCellTextSize(ACol, ARow, true, true);
  SetScrollProp(ACol, ARow, TScrollProp{GetRowHeights(ARow), text.cy});
}
