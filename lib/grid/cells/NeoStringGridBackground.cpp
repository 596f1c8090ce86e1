// TNeoStringGrid: the background picture and gradient, as each cell's share and over the empty
// area right of the last column and below the last row. A tiled picture runs on from cell to cell
// without a seam (each cell starts the pattern where its column and row lie in the grid); a
// gradient is laid over the grid's whole width or height, each cell painting its own stretch.
#include <algorithm>

#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoCellPaintContext.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/win/GdiScope.h"
#include "platform/win/WinGdi.h"

namespace {

constexpr Integer GradientSteps = 128;

bool PictureShown(TBitmap* Picture) {
  return Picture && !Picture->GetEmpty() && Picture->GetWidth() > 0 && Picture->GetHeight() > 0;
}

bool IsGradient(TBackGroundDisplay Display) { return Display == bdGradientHorz || Display == bdGradientVert; }

// A non-negative remainder: where Value falls within a picture of Size.
Integer Wrap(Int64 Value, Integer Size) {
  const Int64 m = Value % Size;
  return static_cast<Integer>(m < 0 ? m + Size : m);
}

// The part of Picture whose top-left lies at client point Origin, copied where it overlaps R.
void PlacePicture(TCanvas* Canvas, TBitmap* Picture, const TRect& R, TPoint Origin) {
  const TRect placed{Origin.x, Origin.y, Origin.x + Picture->GetWidth(), Origin.y + Picture->GetHeight()};
  TRect part{};
  if (!IntersectRect(&part, &placed, &R)) return;
  BitBlt(Canvas->GetHandle(), part.left, part.top, part.right - part.left, part.bottom - part.top,
         Picture->GetCanvas()->GetHandle(), part.left - Origin.x, part.top - Origin.y, SRCCOPY);
}

// Copies of Picture laid edge to edge over R, one of them with its top-left at client point
// Origin (anywhere, inside R or not).
void TilePicture(TCanvas* Canvas, TBitmap* Picture, const TRect& R, TPoint Origin) {
  const Integer w = Picture->GetWidth(), h = Picture->GetHeight();
  const Integer x0 = R.left - Wrap(R.left - Origin.x, w), y0 = R.top - Wrap(R.top - Origin.y, h);
  for (Integer y = y0; y < R.bottom; y += h)
    for (Integer x = x0; x < R.right; x += w) PlacePicture(Canvas, Picture, R, TPoint{x, y});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A cell's share
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::BackGroundMatchesCell(const TCellPaintContext& C) {
  const TBackGroundCells cells = Grid->GetBackGround()->GetCells();
  return cells == bcAll || (cells == bcFixed) == C.IsFixedCell;
}

void TNeoStringGrid::TState::PaintCellBackground(TCellPaintContext& C, const TRect& TR) {
  TBackGround* back = Grid->GetBackGround();
  if (!BackGroundMatchesCell(C)) return;
  const bool shown = Grid->IsSelectionShown();
  const bool ownColour = Grid->GetColors(C.RealCol, C.Row) != clNone;
  const Integer line = Grid->GetGridLineWidth();
  if (PictureShown(back->GetBitmap()) && !ownColour && !(C.State.Contains(gdSelected) && shown)) {
    const TRect r{TR.left - (line - 1), TR.top - (line - 1), TR.right, TR.bottom};
    if (back->GetDisplay() == bdTile)
      PaintCellBackgroundTiled(C, r);
    else
      PaintCellBackgroundFixed(C, r);
  }
  if (!IsGradient(back->GetDisplay())) return;
  static const TCellTypes controls{ctCheckBox, ctDataCheckBox, ctRadio,     ctButton,
                                   ctBitButton, ctRadioButton, ctVirtButton};
  const bool control = C.Graphic && controls.Contains(C.Graphic->GetCellType());
  const bool selectedLook = C.State.Contains(gdSelected) ||
                            (C.State.Contains(gdFocused) && Grid->GetOptions().Contains(goDrawFocusSelected));
  if ((ownColour && !control) || (selectedLook && shown)) return;
  PaintCellBackgroundGradient(C, TRect{TR.left - 1, TR.top - line, TR.right, TR.bottom + line - 1});
}

void TNeoStringGrid::TState::PaintCellBackgroundFixed(TCellPaintContext& C, TRect R) {
  TBackGround* back = Grid->GetBackGround();
  PlacePicture(C.Canvas, back->GetBitmap(), R, TPoint{back->GetLeft(), back->GetTop()});
}

void TNeoStringGrid::TState::PaintCellBackgroundTiled(TCellPaintContext& C, TRect R) {
  TBitmap* picture = Grid->GetBackGround()->GetBitmap();
  const bool normal = Grid->GetBackGround()->GetCells() == bcNormal;
  // Where the cell lies in the pattern: the grid's extent before it, from the first non-fixed
  // column and row for the non-fixed cells' picture, else from the grid's corner.
  const Int64 x = Grid->ColOffset(C.DisplayCol) - Grid->ColOffset(normal ? Grid->GetFixedCols() : 0);
  const Int64 y = Grid->RowOffset(C.Row) - Grid->RowOffset(normal ? Grid->GetFixedRows() : 0);
  const Integer px = Wrap(x, picture->GetWidth()), py = Wrap(y, picture->GetHeight());
  TilePicture(C.Canvas, picture, R, TPoint{R.left - px, R.top - py});
}

void TNeoStringGrid::TState::PaintCellBackgroundGradient(TCellPaintContext& C, TRect R) {
  TBackGround* back = Grid->GetBackGround();
  const bool horizontal = back->GetDisplay() == bdGradientHorz;
  const Integer from = horizontal ? R.left : R.top, to = horizontal ? R.right : R.bottom;
  const Integer extent = horizontal ? Grid->GetWidth() : Grid->GetHeight();
  const TColor c1 = BlendStepColor(back->GetColor(), back->GetColorTo(), 0, from, extent);
  const TColor c2 = BlendStepColor(back->GetColor(), back->GetColorTo(), 0, to, extent);
  TCanvas* canvas = C.Canvas;
  canvas->GetBrush()->SetColor(c2);
  canvas->GetPen()->SetColor(c2);
  if (!Grid->GetOptions().Contains(goHorzLine)) R.bottom += 1;
  PaintDropDownGradient(canvas, c1, c2, horizontal, R, GradientSteps);
}

// ---------------------------------------------------------------------------------------------
// The empty area
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::PaintEmptyArea() {
  TBackGround* back = Grid->GetBackGround();
  TBitmap* picture = back->GetBitmap();
  const bool gradient = IsGradient(back->GetDisplay());
  // Without a picture only a gradient display paints the area (ColorTo has a colour by default).
  if ((gradient && back->GetColorTo() == clNone) || (!PictureShown(picture) && !gradient)) return;
  const TRect client = Grid->GetClientRect();
  const Integer line = Grid->GetGridLineWidth();
  const Integer lastCol = Grid->GetColCount() - 1, lastRow = Grid->GetRowCount() - 1;
  const TRect colRect = Grid->TCustomGrid::CellRect(lastCol, std::max(0, Grid->GetTopRow())),
              rowRect = Grid->TCustomGrid::CellRect(std::max(0, Grid->GetLeftCol()), lastRow);
  const bool colShown = colRect.right > colRect.left, rowShown = rowRect.bottom > rowRect.top;
  if (!colShown && !rowShown) return;

  // The strip past the last column (right of it; right to left, where the columns run leftwards,
  // left of it) and the one below the last row, each painted on its own (their union is no
  // rectangle).
  TRect strips[2]{};
  if (colShown && Grid->UseRightToLeftAlignment()) {
    if (colRect.left - line > client.left) strips[0] = TRect{client.left, 0, colRect.left, client.bottom};
  } else if (colShown && colRect.right + line < client.right) {
    strips[0] = TRect{colRect.right, 0, client.right, client.bottom};
  }
  if (rowShown && rowRect.bottom + line < client.bottom) strips[1] = TRect{0, rowRect.bottom, client.right, client.bottom};
  const Integer footer = Grid->GetFloatingFooter()->GetVisible() ? Grid->GetSearchFooterHeight() : 0;
  for (TRect& strip : strips) {
    strip.bottom -= footer;
    if (strip.right > strip.left && strip.bottom > strip.top) PaintEmptyStrip(strip);
  }
}

void TNeoStringGrid::TState::PaintEmptyStrip(const TRect& Strip) {
  TBackGround* back = Grid->GetBackGround();
  TBitmap* picture = back->GetBitmap();
  const TRect client = Grid->GetClientRect();
  TCanvas* canvas = Grid->GetCanvas();
  TDCStateScope clip(canvas->GetHandle(), Strip);
  if (!PictureShown(picture)) {
    PaintDropDownGradient(canvas, back->GetColor(), back->GetColorTo(), back->GetDisplay() == bdGradientHorz, client,
                          GradientSteps);
  } else if (back->GetDisplay() != bdTile) {
    PaintBackgroundFixed(client);
  } else if (back->GetCells() != bcFixed) {
    // The pattern starts where the cells' pattern starts: at the first non-fixed cell (or the
    // grid's corner for bcAll) as the cells lie scrolled, then by XYOffset.
    const bool normal = back->GetCells() == bcNormal;
    const Integer leftCol = std::max(Grid->GetLeftCol(), Grid->GetFixedCols()), topRow = std::max(Grid->GetTopRow(), Grid->GetFixedRows());
    const TRect first = Grid->TCustomGrid::CellRect(leftCol, topRow);
    TRect r = client;
    r.left = first.left - static_cast<Integer>(Grid->ColOffset(leftCol) - Grid->ColOffset(normal ? Grid->GetFixedCols() : 0)) +
             FXYOffset.x;
    r.top = first.top - static_cast<Integer>(Grid->RowOffset(topRow) - Grid->RowOffset(normal ? Grid->GetFixedRows() : 0)) +
            FXYOffset.y;
    // Right to left the normal cells run leftwards from the first one: the pattern lies left of
    // its right edge, as it lies right of its left edge left to right.
    if (Grid->UseRightToLeftAlignment()) {
      r.right = first.right;
      r.left = client.left;
    }
    PaintBackgroundTiled(r);
  }
}

void TNeoStringGrid::TState::PaintBackgroundFixed(TRect R) {
  TBackGround* back = Grid->GetBackGround();
  PlacePicture(Grid->GetCanvas(), back->GetBitmap(), R, TPoint{back->GetLeft(), back->GetTop()});
}

// The first copy lies whole at (R.Left - 1, R.Top - 1); the last ones are cut at R's right and
// bottom.
void TNeoStringGrid::TState::PaintBackgroundTiled(TRect R) {
  TilePicture(Grid->GetCanvas(), Grid->GetBackGround()->GetBitmap(), TRect{R.left - 1, R.top - 1, R.right, R.bottom},
              TPoint{R.left - 1, R.top - 1});
}
