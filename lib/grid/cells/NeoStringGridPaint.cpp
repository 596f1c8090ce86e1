// TNeoStringGrid: the control's paint and the inside of one cell, step by step on one paint
// context that the text, content and border painters read and update (the order is load-bearing:
// the content painter places graphics by the width the text painter measured).
#include <algorithm>
#include <optional>
#include <span>

#include "lib/base/NeoStyleIF.h"
#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoCellPaintContext.h"
#include "lib/grid/cells/NeoMirroredLayerInternal.h"
#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/editing/NeoGridEditBtnEditor.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "lib/render/PictureContainer.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Themes.h"
#include "platform/win/GdiScope.h"
#include "platform/win/UxTheme.h"
#include "platform/win/WinGdi.h"

namespace {

// The five colours of a faced gradient of the fixed cells.
struct TFaceColors {
  // PaintFixedCellFace fills this struct by position, so the order of the fields must not change.
  TColor From, To, MirrorFrom, MirrorTo, Border;
};

// GDI's LineTo leaves out the end pixel, so callers pass an end one pixel beyond the last one they
// want.
void PenLine(TCanvas* Canvas, TColor Color, TPoint From, std::initializer_list<TPoint> To) {
  Canvas->GetPen()->SetColor(Color);
  Canvas->MoveTo(From.x, From.y);
  for (TPoint p : To) Canvas->LineTo(p.x, p.y);
}

// A line one pixel wide that fills Span, a row or a column of pixels.
void PenSpan(TCanvas* Canvas, TColor Color, const TRect& Span) {
  // Right and bottom are exclusive, which suits the end pixel LineTo leaves out: {3, 5, 10, 6}
  // colours x from 3 to 9 at y = 5.
  PenLine(Canvas, Color, {Span.left, Span.top},
          {Span.bottom - Span.top == 1 ? TPoint{Span.right, Span.top} : TPoint{Span.left, Span.bottom}});
}

// Thin black (or Color) lines just outside R: above and below with Horz, left and right with Vert.
void PaintOutsideLines(TCanvas* Canvas, const TRect& R, TColor Color, bool Horz, bool Vert) {
  Canvas->GetPen()->SetWidth(1);
  if (Horz) {
    PenLine(Canvas, Color, {R.left - 1, R.top - 1}, {{R.right + 1, R.top - 1}});
    PenLine(Canvas, Color, {R.left - 1, R.bottom}, {{R.right + 1, R.bottom}});
  }
  if (Vert) {
    PenLine(Canvas, Color, {R.left - 1, R.top - 1}, {{R.left - 1, R.bottom + 1}});
    PenLine(Canvas, Color, {R.right, R.top - 1}, {{R.right, R.bottom + 1}});
  }
}

// FixedFaceOf answers ffNone for the looks not listed here, which leaves their fixed cells without
// a gradient face.
bool IsFacedLook(TGridLook Look) {
  return Look == glNeo || Look == glXP || Look == glVista || Look == glWin7 || Look == glOffice2007;
}

// An interface-drawn graphic that is painted before the text.
bool IsBackgroundGraphic(const TCellGraphic* Graphic) {
  IInterfacedCell* cell = InterfaceOf(Graphic);
  return cell && cell->IsBackground();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The control
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Paint() {
  // Worked out afresh on each paint and before the base class paints.
  St().FStyleBackground = St().FUseStyleServices && IsCustomVclStyleActive(StyleServices(), false) &&
                     GetStyleElements().Contains(seClient);
  TCanvas* canvas = GetCanvas();
  canvas->GetPen()->SetStyle(psSolid);
  canvas->GetBrush()->SetStyle(bsSolid);
  TBaseGrid::Paint();
  // The frame around the open editor's cell; none while the cell is out of view, where CellRect
  // would give the client's top-left corner.
  const TRect shown = TCustomGrid::CellRect(GetCol(), GetRow());
  if (St().EditorOpen() && shown.right > shown.left && shown.bottom > shown.top) {
    const TGridOptions o = GetOptions();
    const bool lines = GetGridLineWidth() > 0 && (o.Contains(goHorzLine) || o.Contains(goVertLine));
    // Without grid lines the frame takes the grid's own colour and so blends into the background.
    canvas->GetPen()->SetColor(lines ? GetGridLineColor() : GetColor());
    canvas->Rectangle(CellRect(GetCol(), GetRow()));
  }
  canvas->GetPen()->SetColor(clBlack);
  TBackGround* back = GetBackGround();
  // The empty area needs its own pass only for a background bitmap with content or a second
  // background colour.
  if ((back->GetBitmap() && !back->GetBitmap()->GetEmpty()) || back->GetColorTo() != clNone) St().PaintEmptyArea();
  PaintDesignHelper();
  // The event comes last, so a handler draws over the grid and the design-time panel.
  if (OnPainted) OnPainted(this);
}

// ---------------------------------------------------------------------------------------------
// One cell
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  // One context runs through every step below. Steps that need room, such as the scroll bar, the
  // row indicator and the buttons, shrink CellRect so that later steps keep clear of them, and
  // some of that room is given back before the borders. Moving a step therefore changes the
  // rectangle the others work with, not just what lies on top.
  TCellPaintContext c;
  c.Canvas = Canvas;
  c.DisplayCol = ACol;
  c.Row = ARow;
  c.State = AState;
  c.CellRect = ARect;
  TBrush* brush = Canvas->GetBrush();
  TFont* font = Canvas->GetFont();

  const bool ctl3D = !GetFlat();
  // ACol is a display column. Content, graphics and events go by the real column, which differs
  // once columns are hidden, while fixed-cell tests and hover go by the display column.
  c.RealCol = DisplToRealCol(ACol);
  c.SelectionRow = St().FMouseActions->GetDisjunctRowSelect() && St().FMouseActions->GetRowSelectPersistent()
                       ? DisplToRealRow(ARow)
                       : ARow;
  if (ARow == St().FFilterDropDownRow) c.HasFilterGlyph = BuildFilterList(c.RealCol, true, false);
  // Comes before any background, because a cell scroll bar narrows the rectangle the other steps
  // fill.
  St().PaintCellScrollBar(c);

  // The grid's setting is the starting value that GetVisualProperties is given along with the
  // colours, font and alignment.
  c.WordWrap = TBaseGrid::GetWordWrap();
  GetVisualProperties(ACol, ARow, c.State, false, false, true, brush, c.ColorTo, c.MirrorColor, c.MirrorColorTo, font,
                      c.HAlign, c.VAlign, c.WordWrap, c.GradientDirection);
  c.Graphic = GetCellGraphicLayout(c.RealCol, ARow, c.GraphicWidth, c.GraphicHeight, c.DrawTextToo, c.GraphicHAlign,
                                   c.GraphicVAlign);
  // For a node row the width is the room for its levels and replaces the graphic's own: level 2
  // gives 2 * 12 + 4 = 28.
  if (c.RealCol == 0 && IsNode(ARow)) c.GraphicWidth = GetCellNodeLevel(0, ARow) * 12 + 4;

  // A selected cell without the focus needs a visible colour even when no selection colour is set.
  if (c.State.Contains(gdSelected) && !c.State.Contains(gdFocused) && St().FSelectionColor == clNone)
    brush->SetColor(clHighlight);
  // Zoom never takes a font below size 1.
  if (St().FZoomFactor != 0) font->SetSize(std::max(1, font->GetSize() + St().FZoomFactor));
  // Saved after the selection colour is settled, so the restore further down brings back the
  // cell's final colours and not those the canvas came with.
  c.SavedBrushColor = brush->GetColor();
  c.SavedFontColor = font->GetColor();

  c.IsFixedCell = St().IsFixedCellPainted(ACol, ARow);

  // A styled background sets StyledBackground, which makes the fixed face and the list-view header
  // step aside, so it has to run before them.
  St().PaintStyledBackground(c);
  St().PaintFixedCellFace(c);
  const Integer indicatorShift = St().PaintRowIndicator(c);
  St().PaintListViewHeader(c, ctl3D);

  // A modified row is marked by a stripe four pixels wide at the right edge of display column 0.
  if (ACol == 0 && GetShowModified()->GetEnabled() && GetRowModified(DisplToRealRow(ARow)))
    FillRectColor(Canvas, TRect{c.CellRect.right - 4, c.CellRect.top, c.CellRect.right, c.CellRect.bottom},
                  GetShowModified()->GetColor());

  if (OnCustomCellBkgDraw) OnCustomCellBkgDraw(this, Canvas, c.RealCol, ARow, c.State, c.CellRect, false);

  // Kept so that the text stops short of the buttons while the borders, drawn later, still span
  // the whole cell.
  const Integer rightBeforeButtons = c.CellRect.right;
  St().PaintAlwaysVisibleButtons(c);

  // A background graphic goes under the text and covers one pixel more on each side. The rectangle
  // is put back at once because the text step relies on it.
  if (c.Graphic && IsBackgroundGraphic(c.Graphic)) {
    InflateRect(&c.CellRect, 1, 1);
    St().PaintCellContent(c, c.CellRect, c.Graphic, c.VAlign);
    InflateRect(&c.CellRect, -1, -1);
  }

  const bool ownerDraws = OnDrawCell || OnCustomCellDraw;
  // The text is left out in two cases: a draw handler is assigned and FNoDefaultDraw is set, or
  // the cell has a graphic and FNoImageAndText is set.
  if ((!ownerDraws || !St().FNoDefaultDraw) && (!c.Graphic || !St().FNoImageAndText)) St().PaintCellText(c);

  c.CellRect.right = rightBeforeButtons;
  brush->SetColor(c.SavedBrushColor);
  font->SetColor(c.SavedFontColor);

  // Unlike the growth around a background graphic, this one stays: the edges, tree lines, graphic
  // and events after it all work with a rectangle one pixel larger on each side.
  InflateRect(&c.CellRect, 1, 1);
  St().PaintCellBorders(c, c.CellRect);
  // Undo exactly the room the row indicator took.
  c.CellRect.left -= indicatorShift;

  St().PaintFixedCellEdges(c, ctl3D);
  St().PaintRightFixedLines(c, ctl3D);
  St().PaintTreeLines(c);

  if (c.Graphic && !IsBackgroundGraphic(c.Graphic)) {
    if (c.IsFixedCell) c.CellRect.top += 1;
    St().PaintCellContent(c, c.CellRect, c.Graphic, c.VAlign);
  }

  if (OnDrawCell) {
    // OnDrawCell gets a copy without the grid lines' width at right and bottom, so c.CellRect
    // stays intact for OnCustomCellDraw and the focus rectangle.
    TRect r = c.CellRect;
    r.right -= GetGridLineWidth();
    r.bottom -= GetGridLineWidth();
    OnDrawCell(this, c.RealCol, ARow, r, c.State);
  }
  if (OnCustomCellDraw) OnCustomCellDraw(this, Canvas, c.RealCol, ARow, c.State, c.CellRect, false);

  // The focus rectangle follows the events, so that their drawing cannot cover it.
  St().PaintCellFocusRect(c);
  St().PaintDesignColumnNumber(c);
}

// One scroll bar control serves the cells in turn: it is set up with this cell's range and
// position, painted into the canvas and then reused.
void TNeoStringGrid::TState::PaintCellScrollBar(TCellPaintContext& C) {
  TScrollBar* bar = FPaintScrollBar;
  if (!bar || !Grid->HasScrollBar(C.RealCol, C.Row)) return;
  const TScrollProp prop = Grid->GetScrollProp(C.RealCol, C.Row);
  // A page as large as the range leaves nothing to scroll: a range of 100 with a page of 100 shows
  // no bar, and the cell keeps its full width.
  if (prop.Range <= 0 || prop.PageSize >= prop.Range) return;
  bar->SetPageSize(prop.PageSize);
  bar->SetParams(Grid->GetScrollPosition(C.RealCol, C.Row), 0, prop.Range);
  // Read back from the bar and not from the grid, so the context holds the position the bar really
  // took.
  C.ScrollPosition = bar->GetPosition();
  bar->SetHeight(C.CellRect.bottom - C.CellRect.top);
  // The bar takes the cell's right edge, its left one right to left; the rest is the cell's room.
  const TRect place = MirroredInCell(C.CellRect, TRect{C.CellRect.right - bar->GetWidth(), C.CellRect.top,
                                                       C.CellRect.right, C.CellRect.bottom});
  if (MirrorsCells())
    C.CellRect.left = place.right;
  else
    C.CellRect.right = place.left;
  // PaintTo needs a window, which is created only once the parent has one.
  if (!bar->HandleAllocated() && bar->GetParent() && bar->GetParent()->HandleAllocated()) bar->HandleNeeded();
  if (bar->HandleAllocated()) bar->PaintTo(C.Canvas->GetHandle(), place.left, place.top);
}

// Steps 11, 12: under a custom style that paints the client (seClient), fixed cells and shown
// selections take the style's grid element (unless the cell has its own colour), and a hidden
// selection is filled flat in the brush colour.
void TNeoStringGrid::TState::PaintStyledBackground(TCellPaintContext& C) {
  // Without a custom style this step does nothing, even for a hidden selection.
  if (!IsCustomVclStyleActive(StyleServices(), false)) return;
  TCanvas* canvas = C.Canvas;
  TRect& r = C.CellRect;
  const bool selected = C.State.Contains(gdSelected);
  const bool shown = selected && Grid->IsSelectionShown();
  // A cell's own brush colour keeps the style's element out, but not while the cell is selected.
  const bool ownColor = !selected && Grid->HasCellProperties(C.RealCol, C.Row) &&
                        Grid->GetCellProperties(C.RealCol, C.Row)->GetBrushColor() != clNone;
  if (Grid->GetStyleElements().Contains(seClient) && FUseStyleServices && !ownColor && (C.IsFixedCell || shown)) {
    const TRect element = C.IsFixedCell ? TRect{r.left, r.top, r.right + 1, r.bottom + 2}
                                        : TRect{r.left - 1, r.top - 1, r.right, r.bottom};
    {
      // The inner block ends the saved DC state before the canvas's brush is changed below.
      TDCStateScope saved(canvas->GetHandle());
      TCustomStyleServices* style = StyleServices();
      style->DrawElement(canvas->GetHandle(),
                         style->GetElementDetails(C.IsFixedCell ? tgFixedCellNormal : tgCellSelected), element);
    }
    // A clear brush keeps later drawing from filling over the element just painted.
    canvas->GetBrush()->SetStyle(bsClear);
    C.StyledBackground = true;
  }
  if (selected && !shown) {
    const TGridOptions o = Grid->GetOptions();
    // Where a grid line is switched off, the fill takes over its pixel. With both lines on, {10,
    // 10, 50, 30} is filled as {9, 9, 50, 30}; without vertical lines the right edge becomes 51.
    const TRect fill{r.left - 1, r.top - 1, r.right + (o.Contains(goVertLine) ? 0 : 1),
                     r.bottom + (o.Contains(goHorzLine) ? 0 : 1)};
    TBrush* brush = canvas->GetBrush();
    canvas->GetPen()->SetColor(brush->GetColor());
    canvas->GetPen()->SetStyle(psSolid);
    brush->SetStyle(bsSolid);
    canvas->FillRect(fill);
    brush->SetStyle(bsClear);
  }
}

// Step 13: the faced gradient of fixed cells in the Neo, XP, Vista, Win7 and Office 2007 looks,
// hovered, pressed, split for the fixed drop-down button, or highlighted as the active header.
TNeoStringGrid::TState::TFixedFace TNeoStringGrid::TState::FixedFaceOf(Integer ACol, Integer ARow, TRect R) {
  // Decides the face without painting. PaintFixedCellFace and FixedCellCover both ask here, so the
  // area reported as covered matches the area painted. The first match wins: hovered, active
  // header, sorted header, then plain.
  if (!IsFacedLook(FLook)) return {ffNone, R, false, R};
  const bool moving = Grid->GetGridState() == gsColMoving;
  // While a column is being dragged the highlight belongs to the moved column and not to the cell
  // under the mouse. At design time there is no hover.
  const bool hovered = Grid->IsFixedHoverCell(ACol, ARow) &&
                       ((FHoverFixedX == ACol && FHoverFixedY == ARow && !moving) || (moving && FMoveColInd == ACol)) &&
                       !FDesignTime;
  if (hovered) {
    R.bottom += 1;
    const bool dropDown = Grid->GetControlLook()->GetFixedDropDownButton() && Grid->DoCanShowFixedDropDown(ACol);
    // The last rectangle is the room left for content. With a drop-down button a face from 100 to
    // 200 keeps its full width, but the content ends at 184.
    return {ffHovered, R, dropDown, TRect{R.left, R.top, R.right - (dropDown ? 16 : 0), R.bottom}};
  }
  // The cells that mark the current position are the fixed columns in the current row and the
  // fixed rows in the current column.
  if (FActiveCellShow && ((ARow == Grid->GetRow() && ACol >= 0 && ACol < Grid->GetFixedCols()) ||
                          (ACol == Grid->GetCol() && ARow >= 0 && ARow < Grid->GetFixedRows())))
    return {ffActive, R, false, R};
  // Outside glXP the face stops one pixel short at right and bottom. Hovered and active cells have
  // already returned and are not affected.
  if (FLook != glXP) {
    R.right -= 1;
    R.bottom -= 1;
  }
  TSortSettings* sort = Grid->GetSortSettings();
  // A sorted header needs a sort column, a header colour and a fixed row; a fixed column also
  // needs the sort settings to allow it.
  if (sort->GetColumn() != -1 && sort->GetHeaderColor() != clNone && sort->GetColumn() == ACol && ARow >= 0 &&
      ARow < Grid->GetFixedRows() && (ACol >= Grid->GetFixedCols() || sort->GetFixedCols()))
    return {ffSorted, R, false, R};
  return {Grid->GetFlat() ? ffNone : ffPlain, R, false, R};
}

TNeoStringGrid::TState::TRaisedEdges TNeoStringGrid::TState::RaisedEdgesOf(const TRect& Frame) {
  // For a frame of {10, 10, 50, 30} the top line is {11, 10, 50, 11}, the left line {10, 10, 11,
  // 31} and the shade {9, 31, 50, 32}. The top line lies inside the frame, the left line runs one
  // pixel below it and the shade lies wholly below.
  return {TRect{Frame.left + 1, Frame.top, Frame.right, Frame.top + 1},
          TRect{Frame.left, Frame.top, Frame.left + 1, Frame.bottom + 1},
          TRect{Frame.left - 1, Frame.bottom + 1, Frame.right, Frame.bottom + 2}};
}

// The shared condition for leaving out, reporting and drawing the raised edges. Were the three to
// differ, gaps or overpainted lines would show. It takes a display column and converts it for the
// filter test.
bool TNeoStringGrid::TState::HasRaisedEdges(Integer ACol, Integer ARow) {
  return (FLook == glNeo || FLook == glXP) && !Grid->GetFlat() && Grid->GetOptions().Contains(goFixedHorzLine) &&
         !Grid->DoHasFilterEdit(Grid->DisplToRealCol(ACol), ARow);
}

// A fixed cell in the hovered row is painted like an ordinary one while the hover row includes
// fixed cells.
bool TNeoStringGrid::TState::IsFixedCellPainted(Integer ACol, Integer ARow) {
  return (Grid->IsFixed(ACol, ARow) || ACol < Grid->GetFixedCols() || ARow < Grid->GetFixedRows()) &&
         !(ARow == Grid->FHoverRowIdx && Grid->GetHoverRowCells().Contains(hcFixed));
}

// What PaintFixedCellFace and PaintFixedCellEdges cover of the cell whose content rectangle
// DrawGridCell is given, where no step before them (a styled background, a cell's scroll bar)
// changes that rectangle: the face, and the edges' lines that lie outside it.
TBaseGrid::TFixedCellCover TNeoStringGrid::FixedCellCover(Integer ACol, Integer ARow, const TRect& AContent) {
  if (!St().IsFixedCellPainted(ACol, ARow) || IsCustomVclStyleActive(StyleServices(), false) ||
      (St().FPaintScrollBar && HasScrollBar(DisplToRealCol(ACol), ARow)))
    return TFixedCellCover{};
  const TState::TFixedFace face = St().FixedFaceOf(ACol, ARow, AContent);
  // Slot 0 is the face, slot 1 the left line and slot 2 the shade. The top line is not reported
  // because it already lies within the face.
  TFixedCellCover cover{face.Kind == TState::ffNone ? TRect{} : face.Rect, TRect{}, TRect{}};
  if (St().HasRaisedEdges(ACol, ARow)) {
    const TState::TRaisedEdges edges = TState::RaisedEdgesOf(face.Frame);
    cover[1] = edges.Left;
    cover[2] = edges.Shade;
  }
  return cover;
}

void TNeoStringGrid::TState::PaintFixedCellFace(TCellPaintContext& C) {
  // A face painted here would cover the element of a custom style.
  if (!C.IsFixedCell || C.StyledBackground) return;
  TCanvas* canvas = C.Canvas;
  TRect& r = C.CellRect;
  const Integer col = C.DisplayCol;
  const TFixedFace face = FixedFaceOf(col, C.Row, r);
  // The cell takes the whole face while it is painted and the narrower frame at the end, which
  // keeps the text off the drop-down button.
  r = face.Rect;
  // The face leaves out the light lines of the raised edges, drawn over it later.
  const TRaisedEdges edges = RaisedEdgesOf(face.Frame);
  const TRect light[] = {edges.Top, edges.Left};
  // The span is empty when no raised edges follow, and the face is then painted in one piece.
  const std::span<const TRect> underEdges(light, HasRaisedEdges(col, C.Row) ? 2 : 0);
  auto paintFace = [&](const TRect& Area, const TFaceColors& F) {
    ForEachPartOutside(Area, underEdges, [&](const TRect& Part) {
      // Area stays the whole face for each part, so the gradient runs on across the pieces instead
      // of starting again in each.
      PaintFacedRect(canvas, Area, F.From, true, false, F.Border, false, F.MirrorFrom, F.MirrorTo, F.To, &Part);
    });
  };
  switch (face.Kind) {
    case ffHovered: {
      const TFaceColors down{FNeoGradDownFrom, FNeoGradDownTo, FNeoGradDownMirrorFrom, FNeoGradDownMirrorTo,
                             FNeoGradDownBorder};
      const TFaceColors hover{FNeoGradHoverFrom, FNeoGradHoverTo, FNeoGradHoverMirrorFrom, FNeoGradHoverMirrorTo,
                              FNeoGradHoverBorder};
      const bool moving = Grid->GetGridState() == gsColMoving;
      // During a column move the moved header looks pressed even when FMouseDownMove is not set.
      const bool pressed = FMouseDownMove || (moving && FMoveColInd >= 0);
      const bool dropDown = face.DropDown;
      // The button and the rest of the header are pressed separately: with FDropDownDown the last
      // 16 pixels look pressed and the rest hovered, otherwise the other way round.
      if (pressed && dropDown) {
        const TRect part{r.right - 16, r.top, r.right, r.bottom}, rest{r.left, r.top, r.right - 16, r.bottom};
        paintFace(part, FDropDownDown ? down : hover);
        paintFace(rest, FDropDownDown ? hover : down);
      } else {
        paintFace(r, pressed ? down : hover);
      }
      if (dropDown) {
        canvas->GetPen()->SetWidth(1);
        PenLine(canvas, FMouseDownMove ? FNeoGradDownBorder : FNeoGradHoverBorder, {r.right - 16, r.top},
                {{r.right - 16, r.bottom}});
        // Eight pixels from the right is the middle of the 16-pixel button.
        PaintDropTriangle(canvas, r.right - 8, r.top + 8, clBlack);
      }
      break;
    }
    case ffActive:
      // The gradient is again measured over the whole of r, while Part limits what is painted.
      ForEachPartOutside(r, underEdges, [&](const TRect& Part) {
        PaintGradientRect(canvas, FActiveCellColor, FActiveCellColorTo, false, r, 64, &Part);
      });
      break;
    case ffSorted: {
      TSortSettings* sort = Grid->GetSortSettings();
      paintFace(r, TFaceColors{sort->GetHeaderColor(), sort->GetHeaderColorTo(), sort->GetHeaderMirrorColor(),
                               sort->GetHeaderMirrorColorTo(), clNone});
      break;
    }
    case ffPlain:
      // Each part begins from the cell's colour, which painting a part leaves changed.
      paintFace(r, TFaceColors{canvas->GetBrush()->GetColor(), C.ColorTo, C.MirrorColor, C.MirrorColorTo,
                               FLook == glVista ? TColor(0xFFFFFF) : clNone});
      break;
    case ffNone:
      break;
  }
  r = face.Frame;
}

// Step 14: the row indicator left in the fixed cell of the current row. Answers how far the cell's
// left edge moved.
Integer TNeoStringGrid::TState::PaintRowIndicator(TCellPaintContext& C) {
  TBitmap* indicator = FRowIndicator.get();
  // The indicator needs real column 0, the current row and at least one fixed column. It is also
  // left out when the grid holds nothing but its fixed rows and FFixedRowAlways is set.
  if (C.RealCol != 0 || C.Row != Grid->GetRow() || Grid->GetFixedCols() <= 0 || !indicator || indicator->GetEmpty() ||
      (Grid->GetRowCount() == Grid->GetFixedRows() && FFixedRowAlways))
    return 0;
  TRect& r = C.CellRect;
  const Integer h = indicator->GetHeight();
  // Centred, an indicator 10 high in a cell from 10 to 30 starts at 10 + (20 - 10) / 2 = 15.
  const Integer y = FVAlignment == vtaCenter ? r.top + (r.bottom - r.top - h) / 2
                    : FVAlignment == vtaBottom ? r.bottom - h
                                               : r.top;
  indicator->SetTransparent(true);
  indicator->SetTransparentMode(tmAuto);
  C.Canvas->Draw(r.left + 2, y, indicator);
  // The 2 matches the gap at which the indicator is drawn: one 12 wide moves the content by 14.
  // DrawGridCell takes the same amount off again after the borders.
  const Integer shift = indicator->GetWidth() + 2;
  r.left += shift;
  return shift;
}

// Step 15: fixed cells of the list-view look, as a themed header item or a plain button face.
void TNeoStringGrid::TState::PaintListViewHeader(TCellPaintContext& C, bool Ctl3D) {
  if (!C.IsFixedCell || C.StyledBackground || FLook != glListView || !Ctl3D) return;
  TCanvas* canvas = C.Canvas;
  TRect& r = C.CellRect;
  if (ThemeActive()) {
    // The header item is one pixel taller than the cell, and the cell keeps that height once the
    // item has been painted.
    const TRect item{r.left, r.top, r.right, r.bottom + 1};
    POINT mouse{};
    GetCursorPos(&mouse);
    const TPoint client = Grid->ScreenToClient(TPoint{mouse.x, mouse.y});
    // The hot state comes from the cursor's position at paint time and not from the stored hover
    // cell.
    const bool inside = PtInRect(&item, POINT{client.x, client.y});
    const Integer part = inside ? HP_HEADERITEM : HP_HEADERITEMRIGHT;
    const Integer state = inside ? (FMouseDownMove ? HIS_PRESSED : HIS_HOT) : HIS_NORMAL;
    // When the theme part cannot be painted, control falls through to the plain button face below.
    if (PaintThemePart(canvas, Grid, u"header", part, state, item)) {
      r = item;
      canvas->GetPen()->SetWidth(1);
      PenLine(canvas, clWhite, {r.left, r.top}, {{r.right, r.top}});
      return;
    }
  }
  canvas->GetBrush()->SetColor(clBtnFace);
  canvas->GetPen()->SetColor(clWhite);
  canvas->Rectangle(r);
}

// Step 18: the combo, ellipsis and spin buttons of cells whose editor shows them always.
void TNeoStringGrid::TState::PaintAlwaysVisibleButtons(TCellPaintContext& C) {
  TControlLook* look = Grid->GetControlLook();
  const bool dropDowns = look->GetDropDownAlwaysVisible(), spins = look->GetSpinButtonsAlwaysVisible();
  // Fixed cells show no editor buttons, and without either setting the editor type need not be
  // asked for.
  if (C.IsFixedCell || (!dropDowns && !spins)) return;
  const Integer mode = CellButtonPaintMode(look->GetFlatButton(), Grid->GetFlat(), FColorTones);
  const Integer column = Grid->RealColIndex(C.DisplayCol);
  // Starts as true, so a cell is editable unless CanEditCell says otherwise.
  bool canEdit = true;
  Grid->CanEditCell(column, C.Row, canEdit);
  const Integer state = canEdit ? 0 : 3;
  // The default editor is the starting value; DoGetEditorType can name another for this cell.
  TEditorType kind = FDefaultEditor;
  Grid->DoGetEditorType(column, C.Row, kind);
  const TButtonLook colors = TonesButtonLook(FColorTones);
  TRect& r = C.CellRect;
  const Integer width = look->GetDropDownButtonWidth();
  if (dropDowns && Grid->DoHasComboBox(column, C.Row, kind)) {
    PaintComboButtonPart(C.Canvas, Grid, TRect{r.left - 2, r.top - 1, r.right + 1, r.bottom}, FDPIScale, colors, state,
                         mode);
    // Each painted button takes its width off the right edge, so the text stays clear of it. A
    // width of 16 at a scale of 1.5 takes 24 pixels; DrawGridCell restores the edge after the
    // text.
    r.right -= static_cast<Integer>(Round(width * FDPIScale));
  }
  if (dropDowns && Grid->DoHasEditBtn(column, C.Row, kind)) {
    const String caption = FEditBtn ? FEditBtn->GetButtonCaption() : String(u"...");
    PaintThemedButton(C.Canvas, Grid, TRect{r.right - width - 3, r.top - 1, r.right - 1, r.bottom - 1}, caption,
                      look->GetButtonPrefix(), colors, state, mode);
    r.right -= width;
  }
  if (spins && Grid->DoHasSpinEdit(column, C.Row, kind)) {
    PaintSpinButtonPart(C.Canvas, Grid, r, FDPIScale, colors, state, mode);
    r.right -= static_cast<Integer>(Round(16 * FDPIScale));
  }
}

// Step 23: the raised edges of fixed cells by look.
void TNeoStringGrid::TState::PaintFixedCellEdges(TCellPaintContext& C, bool Ctl3D) {
  // A cell with a filter edit keeps its plain outline, and a flat grid has no raised edges.
  if (!C.IsFixedCell || Grid->DoHasFilterEdit(C.RealCol, C.Row) || Grid->GetFlat()) return;
  TCanvas* canvas = C.Canvas;
  TRect& r = C.CellRect;
  const TGridOptions o = Grid->GetOptions();
  const bool horz = o.Contains(goFixedHorzLine), vert = o.Contains(goFixedVertLine);
  const TColor shade = HalveColor(Grid->GetFixedColor());
  canvas->GetPen()->SetWidth(1);
  switch (FLook) {
    case glClassic: {
      // The rectangle itself is moved, so the graphic and the draw events that follow are placed
      // inside the edge.
      r.top += 1;
      r.bottom += 1;
      r.left += 1;
      RECT e = r;
      DrawEdge(canvas->GetHandle(), &e, BDR_RAISEDINNER, BF_LEFT);
      DrawEdge(canvas->GetHandle(), &e, BDR_RAISEDINNER, BF_TOP);
      DrawEdge(canvas->GetHandle(), &e, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
      // The black line replaces the outermost right and bottom pixels of the edge just drawn.
      PenLine(canvas, clBlack, {r.right - 1, r.top}, {{r.right - 1, r.bottom - 1}, {r.left - 1, r.bottom - 1}});
      break;
    }
    case glNeo:
    case glXP: {
      // This pixel is why the frame below takes 2 off the bottom. A face of {10, 10, 50, 30}
      // arrives grown to {9, 9, 51, 31}, becomes {9, 9, 51, 32} here and yields {10, 10, 50, 30}
      // again. The row is added even where no raised edges are drawn, so later steps see it either
      // way.
      r.bottom += 1;
      // The same rule as the cover the cell's fill and lines leave out for these edges.
      if (!HasRaisedEdges(C.DisplayCol, C.Row)) break;
      // Round the face's frame, which the cell's rectangle holds with a pixel more on each side.
      const TRaisedEdges edges = RaisedEdgesOf(TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 2});
      PenSpan(canvas, shade, edges.Shade);
      PenSpan(canvas, clWhite, edges.Top);
      PenSpan(canvas, clWhite, edges.Left);
      break;
    }
    case glSoft:
      if (!Ctl3D) {
        PaintOutsideLines(canvas, r, clBlack, horz, vert);
        break;
      }
      // The larger rectangle is kept for the steps that follow.
      r.right += 1;
      r.bottom += 1;
      if (horz) {
        PenLine(canvas, shade, {r.left, r.bottom - 1}, {{r.right - 1, r.bottom - 1}});
        PenLine(canvas, clWhite, {r.right, r.top + 1}, {{r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 1}});
      }
      if (vert) {
        PenLine(canvas, shade, {r.right - 2, r.top}, {{r.right - 2, r.bottom - 1}});
        PenLine(canvas, clWhite, {r.right - 1, r.top}, {{r.right - 1, r.bottom - 1}});
      }
      break;
    default:
      break;
  }
}

// Step 24: the outside lines of right fixed columns without 3D edges.
void TNeoStringGrid::TState::PaintRightFixedLines(TCellPaintContext& C, bool Ctl3D) {
  // The column count leaves out hidden columns, so they are added before the real column is taken
  // off. With 10 columns shown, 2 hidden and 1 fixed at the right, real column 11 passes as 12 -
  // 11 = 1, while real column 10 gives 2 and is left out.
  if (FFixedRightCols <= 0 || FFixedRightCols < Grid->GetColCount() + Grid->NumHiddenColumns() - C.RealCol || FLook == glClassic ||
      Ctl3D)
    return;
  const TGridOptions o = Grid->GetOptions();
  PaintOutsideLines(C.Canvas, C.CellRect, Grid->GetFlat() ? TColor(0x808080) : clBlack, o.Contains(goFixedHorzLine),
                    o.Contains(goFixedVertLine));
}

// Step 25: the node tree's lines in the node column: a branch to the row's text, the stem of the
// row's own level and the stems of the outer levels that run on below the row.
void TNeoStringGrid::TState::PaintTreeLines(TCellPaintContext& C) {
  // Lines belong to the node column alone and start below the fixed rows.
  if (!Grid->HasNodes() || FCellNode->GetNodeColumn() != C.RealCol || C.Row < Grid->GetFixedRows() ||
      !FCellNode->GetShowTree())
    return;
  const Integer column = FCellNode->GetNodeColumn();
  auto levelOf = [&](Integer Row) { return Grid->GetCellNodeLevel(column, Row); };
  // Right to left the lines are turned over in the cell, with the glyphs; a line reaches 4 pixels
  // below it.
  std::optional<TMirroredLayer> layer;
  if (MirrorsCells()) layer.emplace(C.Canvas, TRect{C.CellRect.left, C.CellRect.top, C.CellRect.right, C.CellRect.bottom + 5});
  TCanvas* canvas = C.Canvas;
  TPen* pen = canvas->GetPen();
  pen->SetColor(FCellNode->GetTreeColor());
  pen->SetWidth(1);
  const TRect& r = C.CellRect;
  const Integer level = levelOf(C.Row), indent = Grid->GetNodeIndent(C.Row), step = FCellNode->GetNodeIndent();
  const Integer mid = r.top + (r.bottom - r.top) / 2;
  // The stem stands in the middle of the last indent step, two pixels to the right: an indent of
  // 32 with a step of 16 gives left + 32 + 8 - 16 + 2 = left + 26.
  const Integer treeX = r.left + indent + step / 2 - step + 2;
  // The branch runs to the cell's right edge with ShowTreeFull, otherwise just past the indent.
  if (level > 0)
    PenLine(canvas, FCellNode->GetTreeColor(), {treeX, mid},
            {{FCellNode->GetShowTreeFull() ? r.right : r.left + indent + 4, mid}});
  if (indent > 0) {
    // A span type of 1 ends the stem at the branch, as for a last child. A 2 carries it four
    // pixels below the cell, to meet the row beneath.
    const Integer span = Grid->GetNodeSpanType(C.Row);
    if (span == 1) PenLine(canvas, FCellNode->GetTreeColor(), {treeX, r.top}, {{treeX, mid}});
    if (span == 2) PenLine(canvas, FCellNode->GetTreeColor(), {treeX, r.top}, {{treeX, r.bottom + 4}});
  }
  if (Grid->HasCellPropertiesOrLevel(column, C.Row)) {
    const bool last = C.Row >= Grid->GetRowCount() - 1;
    // The last row counts as followed by level 0, and the test below then stops the stems from
    // running on.
    const Integer next = last ? 0 : levelOf(C.Row + 1);
    for (Integer i = 1; i <= level; ++i) {
      const Integer x = treeX - step * i;
      // Stems at or beyond the cell's left edge are left out.
      if (r.left >= x) continue;
      canvas->MoveTo(x, r.top);
      canvas->LineTo(x, mid);
      // A stem runs on while the next row is at least as deep as the level it stands for, and
      // otherwise turns right to the next stem unless it is the outermost. At level 3 followed by
      // level 1, i = 1 turns because 1 < 2, while i = 2 and i = 3 run on.
      if (!last && next >= level - i)
        canvas->LineTo(x, r.bottom + 4);
      else if (i < level)
        canvas->LineTo(x + step, mid);
    }
  }
  // The canvas is shared with the steps after this one, so the tree colour must not stay in the
  // pen.
  pen->SetColor(clBlack);
  pen->SetStyle(psSolid);
}

// Step 28: the dotted focus rectangle of the current cell while the grid has the focus.
void TNeoStringGrid::TState::PaintCellFocusRect(TCellPaintContext& C) {
  if (FHideFocusRect || Grid->GetRow() < Grid->GetFixedRows() || Grid->GetCol() < Grid->GetFixedCols() || !Grid->Focused()) return;
  // Comparing base cells lets a merged block that holds the current cell show the rectangle.
  if (Grid->BaseCell(C.DisplayCol, C.Row) != TPoint{Grid->GetCol(), Grid->GetRow()}) return;
  TRect r = C.CellRect;
  // A grid line width of 1 leaves the size as it is, while a width of 0 draws the rectangle in by
  // one pixel.
  InflateRect(&r, Grid->GetGridLineWidth() - 1, Grid->GetGridLineWidth() - 1);
  r.right -= 1;
  r.bottom -= 1;
  TCanvas* canvas = C.Canvas;
  canvas->GetFont()->SetColor(clBlack);
  canvas->GetBrush()->SetColor(0xFFFFFF);
  // Drawing an empty string shows nothing, but it brings the font and brush colours into the DC,
  // where DrawFocusRect finds them.
  canvas->TextOut(r.left, r.top, String());
  canvas->DrawFocusRect(r);
}

// Step 29: at design time the column numbers in row 0, bottom-right.
void TNeoStringGrid::TState::PaintDesignColumnNumber(TCellPaintContext& C) {
  if (!FDesignTime || !FShowColNrs || C.Row != 0) return;
  TCanvas* canvas = C.Canvas;
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->SetSize(8);
  canvas->GetFont()->SetStyle(TFontStyles{});
  canvas->GetFont()->SetColor(0x808080);
  TRect r = C.CellRect;
  r.right -= 2;
  // The number is the real column index, counted from 0, so hiding a column does not renumber the
  // others.
  canvas->TextRect(r, IntToStr(C.RealCol), TTextFormat{tfSingleLine, tfBottom, tfRight});
}

// ---------------------------------------------------------------------------------------------
// The graphic
// ---------------------------------------------------------------------------------------------
TCellGraphic* TNeoStringGrid::GetCellGraphicLayout(Integer ACol, Integer ARow, Integer& Width, Integer& Height,
                                                   bool& DrawText, TCellHAlign& HAlign, TCellVAlign& VAlign) {
  // The outputs are set before the graphic is looked up, so a cell without one still answers with
  // no size, text allowed and top-left alignment.
  Width = Height = 0;
  DrawText = true;
  HAlign = haLeft;
  VAlign = vaTop;
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return nullptr;
  auto square = [&](Integer Side, bool WithText) {
    Width = Height = Side;
    DrawText = WithText;
  };
  // Check boxes follow the screen scale: a size of 16 at 1.5 becomes 24.
  const Integer checkSide = static_cast<Integer>(Round(GetControlLook()->GetCheckSize() * St().FDPIScale));
  switch (g->GetCellType()) {
    case ctBitmap:
      // A bitmap that is missing or of another class leaves the size at 0 by 0.
      if (auto* b = dynamic_cast<TBitmap*>(g->GetCellBitmap())) {
        Width = b->GetWidth();
        Height = b->GetHeight();
      }
      break;
    case ctIcon:
      if (TIcon* icon = g->GetCellIcon()) {
        Width = icon->GetWidth();
        Height = icon->GetHeight();
      }
      break;
    case ctImageList:
    case ctDataImage:
      if (TCustomImageList* list = GetCellImageList()) {
        Width = list->GetWidth();
        Height = list->GetHeight();
      }
      DrawText = g->GetCellType() != ctDataImage;
      break;
    case ctCheckBox:
    case ctTriStateCheckBox:
      square(checkSide, true);
      break;
    // In these kinds the box stands in for the cell's text, which is therefore not drawn, unlike
    // with the plain check boxes above.
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
      square(checkSide, false);
      break;
    // These kinds report no size of their own and suppress the text.
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    case ctXPProgress:
      DrawText = false;
      break;
    case ctButton:
    case ctBitButton:
    case ctVirtButton:
      // A button packs its size into the cell index, width in the low 16 bits and height in the
      // high 16. 0x00140050 is 80 wide and 20 high, or 120 by 30 at a scale of 1.5.
      Width = static_cast<Integer>(Round((g->GetCellIndex() & 0xFFFF) * St().FDPIScale));
      Height = static_cast<Integer>(Round(((g->GetCellIndex() >> 16) & 0xFFFF) * St().FDPIScale));
      break;
    case ctImages: {
      const TPoint size = MultiImageSize(g, GetCellImageList());
      Width = size.x;
      Height = size.y;
      break;
    }
    case ctProgressPie:
      square(20, true);
      break;
    case ctRadioButton:
      square(GetControlLook()->GetRadioSize() + 4, true);
      break;
    case ctPicture:
    case ctFilePicture: {
      // Widths are kept by display column, so the real column is converted before the room for the
      // picture is worked out.
      const Integer col = RealToDisplCol(ACol);
      const TPoint size = g->GetPictureSize(GetColWidths(col) - GetTotalXOffset(),
                                            GetRowHeights(ARow) - GetTotalYOffset(), nullptr, true);
      Width = size.x;
      Height = size.y;
      break;
    }
    case ctInterface:
      if (IInterfacedCell* cell = InterfaceOf(g)) {
        Width = cell->GetWidth();
        Height = cell->GetHeight();
      }
      break;
    case ctShape:
      // The shape is a square fitted to the shorter side less the vertical offset at both ends: a
      // column of 64, a row of 22 and an offset of 2 give 18.
      square(std::min(GetColWidths(RealToDisplCol(ACol)), GetRowHeights(ARow)) - 2 * St().FXYOffset.y, true);
      break;
    case ctRating:
      // The cell angle serves as a count here, with 18 pixels for each: 5 gives a width of 90.
      Width = g->GetCellAngle() * 18;
      Height = 16;
      DrawText = false;
      break;
    case ctDataPicture:
      // The cell's text is the picture's name. When no container is set or no picture is found,
      // the size stays 0 and the text is drawn instead.
      if (St().FPictureContainer)
        if (TGraphic* picture = St().FPictureContainer->FindPicture(GetCellEx(ACol, ARow)); picture && !picture->GetEmpty()) {
          Width = picture->GetWidth();
          Height = picture->GetHeight();
          DrawText = false;
        }
      break;
    default:
      break;
  }
  HAlign = g->GetCellHAlign();
  VAlign = g->GetCellVAlign();
  return g;
}
