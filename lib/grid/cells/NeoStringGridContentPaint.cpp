// TNeoStringGrid: the cell content painter. It places a cell's graphic by its alignment against
// the cell and against the text the text painter measured, draws it by kind and adds the comment
// mark. The figures, buttons, rotated text and node glyphs live in the neighbouring files.
#include <algorithm>
#include <cmath>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoCellPaintContext.h"
#include "lib/grid/cells/NeoGridCellPainter.h"
#include "lib/grid/cells/NeoMirroredLayerInternal.h"
#include "lib/grid/cells/NeoStringGridCellsInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/PictureContainer.h"
#include "platform/ui/ImgList.h"

namespace {

// The kinds PaintCellContent moves along with the text when the cell's vertical alignment differs
// from the grid's.
constexpr TCellTypes CheckKinds{ctCheckBox,    ctDataCheckBox, ctVirtCheckBox,
                                ctRowCheckBox, ctRadioButton,  ctTriStateCheckBox};
// The kinds whose content rectangle is the cell itself, not inset by the text offset.
constexpr TCellTypes UninsetKinds{ctNode, ctProgress, ctRangeIndicator, ctXPProgress};
// The check kinds that stand for the cell's value and show no text beside them.
constexpr TCellTypes ValueCheckKinds{ctDataCheckBox, ctVirtCheckBox, ctRowCheckBox};

// The graphic's horizontal span of S pixels in R by its alignment; TW is the text's width (with
// the painter's margin), TA the text's alignment.
void PlaceHorizontally(TRect& IR, const TRect& R, TCellHAlign Align, TAlignment TA, Integer S, Integer TW) {
  const Integer width = R.right - R.left;
  // The starting value also serves haLeft, text that leaves no room, and a centred graphic that is
  // too wide.
  Integer left = R.left + 1;
  switch (Align) {
    case haLeft: break;
    case haRight: left = R.right - 1 - S; break;
    case haCenter:
      if (S < width) left = R.left + (width - S) / 2;
      break;
    case haBeforeText:
      // The graphic ends where the text begins. With a width of 100, text of 40 and a graphic of
      // 16, centred text gives (100 - 40 - 16) / 2 = 22, so the graphic spans 22 .. 38. For
      // left-justified text it stays at the left edge.
      if (TA == taRightJustify) left = R.right - TW - S;
      else if (TA == taCenter) left = R.left + (width - TW - S) / 2;
      // Long text would push the graphic out of the cell on the left.
      if (left < R.left) left = R.left + 1;
      break;
    case haAfterText:
      // Mirrors haBeforeText: with the same centred figures the graphic starts at 40 + 22 = 62,
      // right after the text, which takes 22 .. 62.
      if (TA == taLeftJustify) left = R.left + TW;
      else if (TA == taRightJustify) left = R.right - 1 - S;
      else left = R.left + TW + (width - TW - S) / 2;
      if (left < R.left) left = R.left + 1;
      break;
    // Takes the cell's full width and ignores S, hence the early return past the common ending.
    case haFull:
      IR.left = R.left;
      IR.right = R.right;
      return;
  }
  IR.left = left;
  IR.right = left + S;
}

// The vertical counterpart for a graphic H pixels high. vaBottom keeps one pixel clear of the edge
// while vaUnderText sits right on it, and a centred graphic that is too high starts one pixel
// below the top.
void PlaceVertically(TRect& IR, const TRect& R, TCellVAlign Align, Integer H) {
  const Integer height = R.bottom - R.top;
  switch (Align) {
    case vaTop:
    case vaAboveText: IR.top = R.top + 1; break;
    case vaBottom: IR.top = R.bottom - 1 - H; break;
    case vaCenter: IR.top = H < height ? R.top + (height - H) / 2 : R.top + 1; break;
    case vaUnderText: IR.top = R.bottom - H; break;
    case vaFull:
      IR.top = R.top;
      IR.bottom = R.bottom;
      return;
  }
  IR.bottom = IR.top + H;
}

// Turns the text's vertical alignment into a graphic's, so a check box can follow its text;
// whatever is neither top nor bottom counts as centre.
TCellVAlign CheckVAlignOf(TVAlignment Align) {
  return Align == vtaTop ? vaTop : Align == vtaBottom ? vaBottom : vaCenter;
}

// Every paint leaves the grid's canvas settings as it found them.
class TContentCanvasState {
public:
  // Saves the colours and the brush style only. The pen's width is not saved but set to 1 at the
  // end, and a painter that changes other font settings must restore them itself.
  explicit TContentCanvasState(TCanvas* Canvas)
      : FCanvas(Canvas), FPen(Canvas->GetPen()->GetColor()), FBrush(Canvas->GetBrush()->GetColor()),
        FBrushStyle(Canvas->GetBrush()->GetStyle()), FFont(Canvas->GetFont()->GetColor()) {}
  ~TContentCanvasState() {
    FCanvas->GetPen()->SetColor(FPen);
    FCanvas->GetPen()->SetWidth(1);
    FCanvas->GetBrush()->SetColor(FBrush);
    FCanvas->GetBrush()->SetStyle(FBrushStyle);
    FCanvas->GetFont()->SetColor(FFont);
  }
  TContentCanvasState(const TContentCanvasState&) = delete;
  TContentCanvasState& operator=(const TContentCanvasState&) = delete;

private:
  TCanvas* FCanvas;
  TColor FPen, FBrush;
  TBrushStyle FBrushStyle;
  TColor FFont;
};

// The kinds that keep their own orientation right to left: pictures and icons stand at their
// mirrored place the right way round, text turned by an angle and what an application's object
// draws stay as they are.
constexpr TCellTypes UprightKinds{ctIcon, ctPicture, ctFilePicture, ctDataPicture, ctRotated, ctInterface};

// Follows the same rule as IsComment, so the mark shows on the cells for which IsComment answers
// true.
bool HasCommentMark(const TCellGraphic* G) {
  return !G->GetCellComment().empty() || (G->GetCellType() == ctPicture && !G->GetCellText().empty());
}

}  // namespace

// A cell's text may be no number, and an exception must not break off the painting; Fallback is
// the value to draw with instead.
Integer TNeoStringGrid::TState::PaintInt(Integer ACol, Integer ARow, Integer Fallback) {
  try {
    return Grid->GetInts(ACol, ARow);
  } catch (const Exception&) {
    return Fallback;
  }
}

Double TNeoStringGrid::TState::PaintFloat(Integer ACol, Integer ARow) {
  Double value = 0;
  try {
    value = Grid->GetFloats(ACol, ARow);
  } catch (const Exception&) {
    return 0;
  }
  // Infinities and NaN become 0, because the callers round the value to pixels or compare it with
  // star numbers.
  return std::isfinite(value) ? value : 0;
}

// A cell painter set for the cell replaces everything else, the comment mark included. Otherwise
// the graphic is inset, placed across and down, drawn by kind, and the mark goes on last so that
// it lies on top.
void TNeoStringGrid::TState::PaintCellContent(TCellPaintContext& C, TRect Rect, TCellGraphic* Graphic,
                                      TVAlignment TextVAlign) {
  if (TNeoGridCellPainter* painter = CellPainterAt(C.DisplayCol, C.Row)) {
    painter->Paint(Grid, C.Canvas, C.DisplayCol, C.Row, Rect, C.State);
    return;
  }
  if (!Graphic) return;
  // Stands before any drawing, so every return below puts the canvas settings back.
  TContentCanvasState keep(C.Canvas);
  const TCellType kind = Graphic->GetCellType();
  TRect R = Rect;
  // The inset is one less than the text offset: an offset of 2 moves each edge in by 1.
  if (!UninsetKinds.Contains(kind)) InflateRect(&R, 1 - FXYOffset.x, 1 - FXYOffset.y);
  const Integer S = C.GraphicWidth, H = C.GraphicHeight;
  // Adds the text painter's margin of 2 only where there is text, so a graphic without text is
  // placed as if alone.
  const Integer TW = C.TextWidth > 0 ? C.TextWidth + 2 : C.TextWidth;

  TRect IR{};
  PlaceHorizontally(IR, R, Graphic->GetCellHAlign(), C.HAlign, S, TW);
  TCellVAlign valign = Graphic->GetCellVAlign();
  // A text alignment other than the grid's own means that this cell was given a special one; the
  // check box then follows the text, not its own setting.
  if (CheckKinds.Contains(kind) && TextVAlign != FVAlignment) valign = CheckVAlignOf(TextVAlign);
  PlaceVertically(IR, R, valign, H);

  // Left to right, or with an empty rectangle, the content is drawn directly without a mirrored
  // layer.
  if (!MirrorsCells() || Rect.right <= Rect.left || Rect.bottom <= Rect.top) {
    PaintContentKind(C, Graphic, R, IR, TextVAlign);
    PaintContentComment(C, Graphic, R);
    return;
  }
  const bool upright = UprightKinds.Contains(kind);
  // Must run before the layer exists, so that the picture is drawn the right way round at its
  // mirrored place.
  if (upright) PaintContentKind(C, Graphic, R, MirroredInCell(Rect, IR), TextVAlign);
  // Spares the layer when nothing is left to draw in it.
  if (upright && !HasCommentMark(Graphic)) return;
  // Declared after keep and so destroyed before it: the layer is finished first and the canvas
  // settings go back afterwards.
  TMirroredLayer layer(C.Canvas, Rect);
  if (!upright) PaintContentKind(C, Graphic, R, IR, TextVAlign);
  PaintContentComment(C, Graphic, R);
}

void TNeoStringGrid::TState::PaintContentKind(TCellPaintContext& C, TCellGraphic* Graphic, const TRect& R,
                                              const TRect& IR, TVAlignment TextVAlign) {
  switch (Graphic->GetCellType()) {
    case ctBitmap:
    case ctIcon:
    case ctImageList:
    case ctDataImage:
    case ctImages:
    case ctPicture:
    case ctFilePicture:
    case ctDataPicture:
      PaintContentPicture(C, Graphic, IR);
      break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton:
    case ctTriStateCheckBox:
      PaintContentCheck(C, Graphic, R, IR);
      break;
    case ctNode:
      PaintContentNode(C, Graphic, R);
      break;
    case ctProgress:
      PaintContentProgress(C, Graphic, R);
      break;
    case ctXPProgress:
      PaintContentLevelBar(C, Graphic, R);
      break;
    case ctButton:
    case ctBitButton:
    case ctExpand:
    case ctVirtButton:
      PaintContentButton(C, Graphic, R, IR);
      break;
    case ctRotated:
      PaintContentRotated(C, Graphic, R, IR, TextVAlign);
      break;
    // Takes the remaining figures and also kinds with nothing to draw, such as ctEmpty and
    // ctBalloon, which PaintContentFigure passes over in its own default. Their comment mark is
    // still painted by the caller.
    default:
      PaintContentFigure(C, Graphic, R, IR);
      break;
  }
}

// Pictures, icons and image-list images at IR's top-left.
void TNeoStringGrid::TState::PaintContentPicture(TCellPaintContext& C, TCellGraphic* G, const TRect& IR) {
  TCanvas* canvas = C.Canvas;
  switch (G->GetCellType()) {
    case ctBitmap: {
      auto* bitmap = dynamic_cast<TBitmap*>(G->GetCellBitmap());
      if (!bitmap || bitmap->GetEmpty()) return;
      if (!G->GetCellTransparent()) {
        canvas->Draw(IR.left, IR.top, bitmap);
        return;
      }
      // Transparency is a setting of the bitmap, not of the drawing call, so it is switched on for
      // this one draw and then put back as it was.
      const bool wasTransparent = bitmap->GetTransparent();
      const TTransparentMode mode = bitmap->GetTransparentMode();
      bitmap->SetTransparentMode(tmAuto);
      bitmap->SetTransparent(true);
      canvas->Draw(IR.left, IR.top, bitmap);
      bitmap->SetTransparent(wasTransparent);
      bitmap->SetTransparentMode(mode);
      return;
    }
    case ctIcon:
      if (TIcon* icon = G->GetCellIcon(); icon && !icon->GetEmpty()) canvas->Draw(IR.left, IR.top, icon);
      return;
    case ctImageList:
      if (TCustomImageList* list = Grid->GetCellImageList())
        if (G->GetCellIndex() >= 0 && G->GetCellIndex() < list->GetCount())
          list->Draw(canvas, IR.left, IR.top, G->GetCellIndex(), true);
      return;
    case ctDataImage: {
      TCustomImageList* list = Grid->GetCellImageList();
      if (!list) return;
      // An empty cell and one whose text is no number both give -1 and so no image; falling back
      // to 0 would show the list's first image.
      const Integer index = Grid->GetCellEx(C.RealCol, C.Row).empty() ? -1 : PaintInt(C.RealCol, C.Row, -1);
      if (index >= 0 && index < list->GetCount()) list->Draw(canvas, IR.left, IR.top, index, true);
      return;
    }
    case ctImages: {
      TCustomImageList* list = Grid->GetCellImageList();
      auto* indexes = dynamic_cast<TIntList*>(G->GetCellBitmap());
      if (!list || !indexes) return;
      Integer x = IR.left, y = IR.top;
      // CellBoolean lays the images out in a row, otherwise in a column. An index outside the list
      // draws nothing but still takes its place, so the later images keep their positions.
      for (Integer i = 0; i < indexes->GetCount(); ++i) {
        const Integer index = indexes->GetInteger(i);
        if (index >= 0 && index < list->GetCount()) list->Draw(canvas, x, y, index, true);
        if (G->GetCellBoolean())
          x += list->GetWidth();
        else
          y += list->GetHeight();
      }
      return;
    }
    case ctPicture: {
      auto* picture = dynamic_cast<TPicture*>(G->GetCellBitmap());
      TGraphic* graphic = picture ? picture->GetGraphic() : nullptr;
      if (!graphic || graphic->GetEmpty()) return;
      TRect PR = IR;
      const TGridOptions o = Grid->GetOptions();
      // Where the grid has no lines the picture moves into the room the lines would have taken, 1
      // pixel left and 2 up.
      if (!o.Contains(goVertLine)) PR.left -= 1;
      if (!o.Contains(goHorzLine)) PR.top -= 2;
      // For pictures CellAngle is no angle: any value but 0 means stretched to the rectangle
      // instead of drawn at its own size.
      if (G->GetCellAngle() != 0)
        canvas->StretchDraw(PR, graphic);
      else
        canvas->Draw(PR.left, PR.top, graphic);
      return;
    }
    case ctFilePicture:
      if (auto* file = dynamic_cast<TFilePicture*>(G->GetCellBitmap())) file->DrawPicture(canvas, IR);
      return;
    case ctDataPicture:
      // The cell's text is the key by which the container finds the picture; no match or an empty
      // picture leaves the cell without one.
      if (TPictureContainer* container = Grid->GetPictureContainer())
        if (TGraphic* graphic = container->FindPicture(Grid->GetCellEx(C.RealCol, C.Row)); graphic && !graphic->GetEmpty())
          canvas->Draw(IR.left, IR.top, graphic);
      return;
    default:
      return;
  }
}

// Check boxes and radio buttons: by the text's alignment when an alignment handler decides it.
void TNeoStringGrid::TState::PaintContentCheck(TCellPaintContext& C, TCellGraphic* G, const TRect& R, TRect IR) {
  const TCellType kind = G->GetCellType();
  const Integer S = C.GraphicWidth;
  const Integer TW = C.TextWidth > 0 ? C.TextWidth + 2 : C.TextWidth;
  // PaintCellContent placed IR by the graphic's own alignment. With an alignment handler or hook
  // the box goes by C.HAlign instead; only the horizontal place is replaced.
  if (Grid->OnGetAlignment || Grid->AlignmentHook()) {
    const Integer width = R.right - R.left;
    const bool ownValue = ValueCheckKinds.Contains(kind);
    Integer left = R.left + 1;
    // The box stands left of right-justified text: in 0 .. 100 with text of 30 and a box of 14 it
    // starts at 100 - 30 - 14 - 1 = 55. A kind without text beside it starts at 85.
    if (C.HAlign == taRightJustify) {
      left = std::max(R.left + 1, (ownValue ? R.right : R.right - TW) - S - 1);
    } else if (C.HAlign == taCenter) {
      // Alone, a box of 14 is centred at 43 in a width of 100. With text of 30 the text starts at
      // 35 and the box just before it at 21.
      if (ownValue || TW < 1)
        left = R.left + std::max(0, width - S) / 2;
      else
        left = std::max(R.left + 1, R.left - S + std::max(0, width - TW) / 2);
    }
    IR.left = left;
    IR.right = left + S;
  }
  // Asked on every paint, so the box is shown disabled as soon as the cell may no longer be
  // edited.
  bool editable = true;
  Grid->CanEditCell(C.RealCol, C.Row, editable);
  const TGridControlStyle style = Grid->GetControlLook()->GetControlStyle();
  switch (kind) {
    case ctCheckBox:
    case ctRowCheckBox:
      Grid->DrawCheckBox(IR, G->GetCellBoolean(), editable, G->GetCellAngle() > 0, style, false, cbUnchecked, C.Canvas);
      return;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
      String checkTrue;
      Grid->DoGetCheckTrue(C.RealCol, C.Row, checkTrue);
      // Checked means that the cell's text equals the check-true string exactly; any other text,
      // an empty one included, shows unchecked.
      Grid->DrawCheckBox(IR, Grid->GetCellEx(C.RealCol, C.Row) == checkTrue, editable, false, style, false, cbUnchecked, C.Canvas);
      return;
    }
    case ctTriStateCheckBox:
      Grid->DrawCheckBox(IR, false, editable, G->GetCellAngle() > 0, style, true, G->GetCellCheckBoxState(), C.Canvas);
      return;
    case ctRadioButton: {
      // A single button is drawn as a group of one: item 0 is chosen when CellBoolean is set, and
      // -1 means none. The rectangle becomes a square of RadioSize, shifted by the text offset.
      IR.left += FXYOffset.x;
      const Integer side = Grid->GetControlLook()->GetRadioSize();
      IR.right = IR.left + side;
      IR.bottom = IR.top + side;
      Grid->DrawRadioGroup(C.Canvas, IR, 1, G->GetCellBoolean() ? 0 : -1, false, !editable, nullptr, false, C.RealCol,
                     C.Row, style, 1, false);
      return;
    }
    default:
      return;
  }
}

// Radio groups, pies, range bars, shapes, ratings and interface-drawn objects.
void TNeoStringGrid::TState::PaintContentFigure(TCellPaintContext& C, TCellGraphic* G, const TRect& R, const TRect& IR) {
  TCanvas* canvas = C.Canvas;
  switch (G->GetCellType()) {
    case ctRadio: {
      bool editable = true;
      Grid->CanEditCell(C.RealCol, C.Row, editable);
      TStrings* captions = Grid->GetRadioStrings(C.RealCol, C.Row);
      // Without captions the group has no items, which keeps the null list from being counted.
      const Integer count = captions ? captions->GetCount() : 0;
      const bool selected = C.State.Contains(gdSelected) && Grid->IsSelectionShown();
      Grid->DrawRadioGroup(canvas, R, count, G->GetCellIndex(), G->GetCellBoolean(), !editable, captions, selected,
                     C.RealCol, C.Row, Grid->GetControlLook()->GetControlStyle(), 1, false);
      return;
    }
    case ctProgressPie:
      // The pie has a fixed size of 20 by 20 whatever the graphic's measured size, and its colour
      // is kept in CellErrFrom.
      PaintPieChart(canvas, TRect{IR.left, IR.top, IR.left + 20, IR.top + 20}, static_cast<TColor>(G->GetCellErrFrom()),
                    false, G->GetCellAngle());
      return;
    case ctRangeIndicator: {
      TRect bar = R;
      InflateRect(&bar, -Grid->GetControlLook()->GetProgressMarginX(), -Grid->GetControlLook()->GetProgressMarginY());
      PaintBalanceBar(canvas, bar, PaintInt(C.RealCol, C.Row), G->GetCellIconColor(), G->GetCellBitmapColor(),
                      G->GetCellBoolean(), G->GetCellIndex());
      return;
    }
    case ctInterface:
      // Nothing is drawn when the graphic holds no such object. The object gets R widened by a
      // pixel at the left and top.
      if (IInterfacedCell* cell = InterfaceOf(G))
        cell->Draw(canvas, TRect{R.left - 1, R.top - 1, R.right, R.bottom}, C.RealCol, C.Row,
                   C.State.Contains(gdSelected), Grid);
      return;
    case ctShape: {
      // One pixel less each way than the placed rectangle; a shape with no size left is skipped.
      const Integer w = IR.right - IR.left - 1, h = IR.bottom - IR.top - 1;
      if (w <= 0 || h <= 0) return;
      // CellIndex holds the second colour, and only the low byte of CellAngle selects the shape.
      PaintCellShape(canvas, TRect{IR.left, IR.top, IR.left + w, IR.top + h}, G->GetCellBitmapColor(),
                     static_cast<TColor>(G->GetCellIndex()), static_cast<TCellShape>(G->GetCellAngle() & 0xFF), w, h);
      return;
    }
    case ctRating: {
      // Whole and half stars: 3.7 shows three full stars and a half one.
      const Double half = std::trunc(PaintFloat(C.RealCol, C.Row) * 2) / 2;
      const auto fill = static_cast<TColor>(G->GetCellIndex()), empty = G->GetCellBitmapColor();
      // CellAngle is the number of stars, each 16 wide with a gap of 2.
      for (Integer i = 0; i < G->GetCellAngle(); ++i) {
        const TRect star{IR.left + 18 * i, IR.top, IR.left + 18 * i + 16, IR.top + 16};
        const TColor color = half >= i + 1 ? fill : empty;
        PaintCellShape(canvas, star, color, color, csStar, 16, 16);
        // For 3.7, half is trunc(7.4) / 2 = 3.5: stars 0 to 2 are full, and star 3 is drawn empty
        // first and then gets the half star on top.
        if (half > i && half < i + 1) PaintCellShape(canvas, star, fill, fill, csHalfStar, 16, 16);
      }
      return;
    }
    default:
      return;
  }
}

// The comment triangle in the top-right corner, 7 to 2 pixels left of the cell's right edge.
void TNeoStringGrid::TState::PaintContentComment(TCellPaintContext& C, TCellGraphic* G, const TRect& R) {
  if (!HasCommentMark(G)) return;
  // Tells a real comment from a picture's caption: a caption is marked in the look's colour and
  // cannot bring its own.
  const bool comment = !G->GetCellComment().empty();
  // Node glyphs drawn from bitmaps carry no mark.
  if (G->GetCellType() == ctNode) {
    const TNodeType type = GetCellNodeLook().NodeType;
    if (type == cnLeaf || type == cnXP || type == cnGlyph) return;
  }
  TColor color = Grid->GetControlLook()->GetCommentColor();
  // The comment's own colour applies unless CellIndex holds clNone, in which case the look's
  // colour stays.
  if (G->GetCellIndex() != static_cast<Integer>(clNone) && comment) color = G->GetCommentColor();
  // A colour of clNone switches the mark off.
  if (color == clNone) return;
  TCanvas* canvas = C.Canvas;
  canvas->GetPen()->SetColor(color);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(color);
  // Takes back the inset made in PaintCellContent. With an offset of 2 and a cell ending at 100,
  // R.right is 99 and x is 101, so the triangle spans 93 .. 98, with its top on the cell's first
  // row.
  const Integer x = R.right + FXYOffset.x, y = R.top - FXYOffset.y;
  canvas->Polygon({{x - 8, y + 1}, {x - 3, y + 1}, {x - 3, y + 6}});
  canvas->GetBrush()->SetColor(Grid->GetColor());
}
