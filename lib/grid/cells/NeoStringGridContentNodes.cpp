// TNeoStringGrid: the node glyph of a node row and its tree connectors, as the content painter
// draws them in the node column.
#include <algorithm>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoCellPaintContext.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/Math.h"
#include "platform/win/WinGdi.h"

namespace {

// LineTo leaves out the end point, so callers pass an end one pixel beyond the last one they want.
void PenLine(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

// A one-pixel raised frame: Top colour on the top and left, Bottom colour on the right and bottom.
void Frame3D(TCanvas* Canvas, const TRect& R, TColor Top, TColor Bottom) {
  // A frame needs at least two pixels each way; anything smaller is skipped.
  if (R.right - R.left < 2 || R.bottom - R.top < 2) return;
  Canvas->GetPen()->SetWidth(1);
  Canvas->GetPen()->SetColor(Top);
  Canvas->Polyline({{R.left, R.bottom - 1}, {R.left, R.top}, {R.right - 1, R.top}});
  Canvas->GetPen()->SetColor(Bottom);
  // Ends at R.left - 1 because the polyline's last pixel is not drawn; that way the bottom-left
  // corner is still covered.
  Canvas->Polyline({{R.right - 1, R.top}, {R.right - 1, R.bottom - 1}, {R.left - 1, R.bottom - 1}});
}

}  // namespace

// Draws the connectors first, then the glyph over them. The image node types return after their
// bitmap; the others end in the 8-pixel box at the bottom.
void TNeoStringGrid::TState::PaintContentNode(TCellPaintContext& C, TCellGraphic* G, TRect R) {
  TCanvas* canvas = C.Canvas;
  const TCellNodeLook look = GetCellNodeLook();
  const Integer row = C.Row, indent = Grid->GetNodeIndent(row), nodeIndent = Grid->GetCellNode()->GetNodeIndent();
  const Integer left = R.left, height = R.bottom - R.top, middle = R.top + height / 2;

  if (look.ShowTree && row >= Grid->GetFixedRows()) {
    // The connector stands in the column of the row's own level: with left 0, an indent of 20 and
    // 10 per level it is at 20 - 10 + 5 + 2 = 17.
    const Integer x = left + indent - nodeIndent + nodeIndent / 2 + 2;
    canvas->GetPen()->SetColor(look.TreeColor);
    canvas->GetPen()->SetWidth(1);
    // The lower half is drawn only if the next row is indented at all, and not when this row's
    // node state is set and the next row lies further out.
    if (row + 1 < Grid->GetRowCount()) {
      const Integer next = Grid->GetNodeIndent(row + 1);
      if (next > 0 && !(Grid->GetNodeState(row) && next < indent)) PenLine(canvas, x, middle, x, R.bottom);
    }
    // The upper half joins this row to the one above only if that row is at the same level or
    // deeper.
    if (row > 0 && Grid->GetNodeIndent(row - 1) >= indent) PenLine(canvas, x, R.top, x, middle);
  }

  R.left = left + indent - nodeIndent / 2 - 4;
  TColor back = canvas->GetBrush()->GetColor();
  // The bitmap routines need a real background colour, so clNone is replaced by the fixed colour
  // when there are fixed columns, else by the grid's colour.
  if (back == clNone) back = Grid->GetFixedCols() >= 1 ? Grid->GetFixedColor() : Grid->GetColor();
  if (Grid->IsSelectionShown()) {
    // With disjunct selection the row's own selected flag decides, not the cell's state, and then
    // only under goRowSelect and outside the fixed columns.
    const bool disjunct = FMouseActions->GetDisjunctRowSelect();
    if ((C.State.Contains(gdSelected) && !disjunct) ||
        (disjunct && Grid->GetRowSelect(C.SelectionRow) && Grid->GetOptions().Contains(goRowSelect) &&
         C.RealCol >= Grid->GetFixedCols()))
      back = FSelectionColor;
  }

  const bool contracted = G->GetCellBoolean();
  switch (look.NodeType) {
    case cnLeaf:
      OffsetRect(&R, 0, (height - 12) / 2);
      DrawResourceBitmap(canvas, back, R, static_cast<Single>(FDPIScale), contracted ? u"NSGLEAFCLOSE" : u"NSGLEAFOPEN");
      return;
    case cnXP:
      // The XP image moves back left as the scale grows: 4 pixels in at scale 1, but 2 at scale
      // 1.5.
      OffsetRect(&R, 4 - static_cast<Integer>(Round((FDPIScale - 1) * 4)), (height - 10) / 2);
      DrawResourceBitmap(canvas, back, R, static_cast<Single>(FDPIScale), contracted ? u"XPNODEC" : u"XPNODEO");
      return;
    case cnGlyph:
      // Both glyphs must be there and not empty; otherwise the node is drawn as the plain box
      // below.
      if (look.ExpandGlyph && look.ContractGlyph && !look.ExpandGlyph->GetEmpty() &&
          !look.ContractGlyph->GetEmpty()) {
        // Both states are centred by the contracted glyph's height, so the top edge stays put when
        // the node is toggled.
        OffsetRect(&R, 0, (height - look.ContractGlyph->GetHeight()) / 2);
        DrawBitmapScaled(canvas, contracted ? look.ContractGlyph : look.ExpandGlyph, back, 1, R);
        return;
      }
      break;
    case cn3D:
      FillRectColor(canvas, R, look.Color);
      Frame3D(canvas, R, clWhite, TColor(0x808080));
      break;
    case cnFlat:
      break;
  }

  // An 8 by 8 box centred in the row: a height of 18 puts it 5 down. The max keeps it at the top
  // in a row lower than 8.
  const TRect box{R.left + 4, R.top + std::max(0, height - 8) / 2, R.left + 12, R.top + std::max(0, height - 8) / 2 + 8};
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(look.Color);
  if (look.NodeType == cnFlat) {
    canvas->GetPen()->SetColor(look.NodeColor);
    // Rectangle leaves out its right and bottom edges, so the extra pixel gives a 9 by 9 frame
    // with a true middle at +4, where the bars of the minus and the plus cross.
    canvas->Rectangle(TRect{box.left, box.top, box.right + 1, box.bottom + 1});
    PenLine(canvas, box.left + 2, box.top + 4, box.left + 7, box.top + 4);
    if (contracted) PenLine(canvas, box.left + 4, box.top + 2, box.left + 4, box.top + 7);
    return;
  }
  FillRectColor(canvas, box, look.Color);
  RECT edge = box;
  // A contracted node looks raised and an expanded one pressed in.
  DrawEdge(canvas->GetHandle(), &edge, contracted ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_SOFT);
}
