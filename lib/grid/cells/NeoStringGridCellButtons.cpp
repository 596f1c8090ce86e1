// TNeoStringGrid: buttons and expand glyphs in cells. The button operations that take a display
// column act on the graphic of its real column.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

#include "platform/rtl/Math.h"

// ACol goes to CreateCellGraphic as it is, while SetButtonText and PushButton first turn a display
// column into a real one. If no graphic can be made, no button is set.
void TNeoStringGrid::AddButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption,
                               TCellHAlign hal, TCellVAlign val) {
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetButton(bw, bh, Caption, hal, val);
  St().ShowCellGraphic(ACol, ARow);
}

// Glyph is the caller's bitmap, so the graphic does not get the created flag that CreateBitButton
// sets for its own.
void TNeoStringGrid::AddBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption,
                                  TBitmap* Glyph, TCellHAlign hal, TCellVAlign val) {
  if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetBitButton(bw, bh, Caption, Glyph, hal, val);
  St().ShowCellGraphic(ACol, ARow);
}

// Gives the button a new, still empty bitmap and returns it for the caller to fill. Without a
// graphic the result is null and no bitmap is allocated.
TBitmap* TNeoStringGrid::CreateBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption,
                                         TCellHAlign hal, TCellVAlign val) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return nullptr;
  auto* glyph = new TBitmap();
  g->SetBitButton(bw, bh, Caption, glyph, hal, val);
  g->SetCellCreated(true);
  St().ShowCellGraphic(ACol, ARow);
  return glyph;
}

void TNeoStringGrid::SetButtonText(Integer ACol, Integer ARow, const String& Caption) {
  TCellGraphic* g = GetCellGraphic(DisplToRealCol(ACol), ARow);
  if (!g) return;
  g->SetCellText(Caption);
  // The graphic was looked up by real column, but the repaint takes the display column.
  RepaintCell(ACol, ARow);
}

// The graphic's type is not checked: the text of whatever graphic the cell holds comes back, or an
// empty string if it has none.
String TNeoStringGrid::GetButtonText(Integer ACol, Integer ARow) {
  TCellGraphic* g = GetCellGraphic(DisplToRealCol(ACol), ARow);
  return g ? g->GetCellText() : String();
}

void TNeoStringGrid::PushButton(Integer ACol, Integer ARow, bool Down) {
  TCellGraphic* g = GetCellGraphic(DisplToRealCol(ACol), ARow);
  // A node's CellBoolean is left as it is. Other types are accepted, and PressCellGraphic relies
  // on this to push expand glyphs as well as buttons.
  if (!g || g->GetCellType() == ctNode) return;
  g->SetCellBoolean(Down);
  RepaintCell(ACol, ARow);
}

bool TNeoStringGrid::HasButton(Integer ACol, Integer ARow) {
  return HasCellTypeIn(ACol, ARow, {ctButton, ctBitButton, ctVirtButton});
}

void TNeoStringGrid::RemoveButton(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctButton);
  RemoveCellGraphicOfType(ACol, ARow, ctBitButton);
}

void TNeoStringGrid::RemoveBitButton(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctBitButton); }

void TNeoStringGrid::RemoveAllButtons() {
  St().ForEveryCell([this](Integer c, Integer r) {
    if (HasButton(c, r)) RemoveButton(c, r);
  });
}

// The button's drawn offset is packed in CellValue: x in the low 16 bits, y in the high 16 bits
// of its whole-number value; its size in CellIndex the same way. The offset is the left-to-right
// layout's: right to left the button stands at its mirror in the cell.
TRect TNeoStringGrid::GetCellButtonRect(Integer ACol, Integer ARow) {
  TRect result{};
  TCellGraphic* g = GetCellGraphic(DisplToRealCol(ACol), ARow);
  if (!g) return result;
  TRect cell = CellRect(ACol, ARow);
  // For example, a CellValue of 196613 is 3 * 65536 + 5, an offset of x 5 and y 3.
  auto packed = static_cast<Cardinal>(static_cast<Int64>(g->GetCellValue()));
  auto size = static_cast<Cardinal>(g->GetCellIndex());
  Double scale = GetDPIScale();
  result.left = cell.left + static_cast<Integer>(packed & 0xFFFF);
  result.top = cell.top + static_cast<Integer>(packed >> 16);
  // Only the size is scaled, as the offset is already the drawn one. A CellIndex of 1310780 is 60
  // wide and 20 high, which at a scale of 1.5 gives 90 x 30.
  result.right = result.left + static_cast<Integer>(Round((size & 0xFFFF) * scale));
  result.bottom = result.top + static_cast<Integer>(Round((size >> 16) * scale));
  // A full alignment replaces the stored offset and size on its own axis; with both, the button is
  // the whole cell.
  if (g->GetCellVAlign() == vaFull) {
    result.top = cell.top;
    result.bottom = cell.bottom;
  }
  if (g->GetCellHAlign() == haFull) {
    result.left = cell.left;
    result.right = cell.right;
  }
  // Mirroring has to come last, since everything above is worked out in the left-to-right layout.
  return St().MirroredInCell(cell, result);
}

// Stores both heights in the graphic for GetExpandHeight: ExpandedHeight in CellAngle, the row's
// present height in CellIndex. With a row of 22 and an ExpandedHeight of 80 it later returns 22
// contracted and 80 expanded. The glyph starts contracted and the row's height is not changed
// here.
void TNeoStringGrid::AddExpand(Integer ACol, Integer ARow, Integer ExpandedHeight) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctExpand);
  g->SetCellAngle(ExpandedHeight);
  g->SetCellIndex(GetRowHeights(ARow));
  g->SetCellVar(Variant(false));
  St().ShowCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::HasExpand(Integer ACol, Integer ARow) { return HasCellTypeIn(ACol, ARow, {ctExpand}); }

// Flips the stored state and returns the new one; it neither resizes the row nor repaints. False
// means contracted now, or no graphic in the cell.
bool TNeoStringGrid::ToggleExpand(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().BaseCellGraphic(ACol, ARow);
  if (!g) return false;
  bool expanded = !CellExpanded(g);
  g->SetCellVar(Variant(expanded));
  return expanded;
}

bool TNeoStringGrid::GetExpandState(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().BaseCellGraphic(ACol, ARow);
  return g && CellExpanded(g);
}

// Without a graphic both states give the default row height.
Integer TNeoStringGrid::GetExpandHeight(Integer ACol, Integer ARow, bool Expanded) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return GetDefaultRowHeight();
  return Expanded ? g->GetCellAngle() : g->GetCellIndex();
}

void TNeoStringGrid::RemoveExpand(Integer ACol, Integer ARow) { RemoveCellGraphicOfType(ACol, ARow, ctExpand); }

TRect TNeoStringGrid::GetExpandGlyphRect(Integer ACol, Integer ARow) {
  if (!HasExpand(ACol, ARow)) return TRect{};
  // ACol is a real column here, so it is converted for CellRect. The glyph is an 11 x 11 box near
  // the top right: a cell with right 180 and top 40 gives x 167 to 178 and y 42 to 53.
  const TRect cell = CellRect(RealToDisplCol(ACol), ARow);
  return St().MirroredInCell(cell, TRect{cell.right - 13, cell.top + 2, cell.right - 2, cell.top + 13});
}
