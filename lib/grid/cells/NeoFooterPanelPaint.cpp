// TFooterPanel: painting in the four footer styles. Cell rectangles are laid out left to right and
// mirrored by the panel for right-to-left; the grid's cell painters are told not to mirror again.
#include "lib/grid/cells/NeoFooterPanel.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr TColor FooterEdgeDark = 0x808080;
constexpr TColor FooterEdgeLight = clWhite;

void Line(TCanvas* Canvas, TPoint From, TPoint To) {
  Canvas->MoveTo(From.x, From.y);
  Canvas->LineTo(To.x, To.y);
}

}  // namespace

void TFooterPanel::Paint() {
  // Taken from the grid at each paint, so a change of its reading direction needs no separate
  // notice to the panel.
  SetBiDiMode(FGrid->GetBiDiMode());
  Integer width = 0;
  switch (FGrid->GetFloatingFooter()->GetFooterStyle()) {
    case fsFixedLastRow: width = PaintFixedLastRow(); break;
    case fsColumnPreview: width = PaintColumnPreview(); break;
    case fsCustomPreview: width = PaintCustomPreview(); break;
    case fsCustomPaint: width = PaintCustom(); break;
  }
  // The border comes after the style's painting, whose fills would cover it. Its length is the
  // width the style answered; clNone means no border.
  const TColor border = FGrid->GetFloatingFooter()->GetBorderColor();
  if (border == clNone) return;
  TCanvas* canvas = GetCanvas();
  canvas->GetPen()->SetColor(border);
  canvas->GetPen()->SetWidth(1);
  Line(canvas, TPoint{0, 0}, TPoint{width, 0});
}

bool TFooterPanel::HighlightedLook() const {
  const TGridLook look = FGrid->GetLook();
  return (look == glSoft || look == glNeo || look == glXP || look == glVista) && !FGrid->GetFlat();
}

void TFooterPanel::FillStrip(Integer W, TColor Rest) {
  TCanvas* canvas = GetCanvas();
  const TRect client = GetClientRect();
  const TRect strip = MirrorRect(TRect{0, client.top, W, client.bottom});
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(Rest);
  // The whole client area is filled first and the strip over it. The brush and pen are left in the
  // footer's color for the steps that follow.
  canvas->FillRect(client);
  const TColor color = FGrid->GetFloatingFooter()->GetColor();
  canvas->GetBrush()->SetColor(color);
  canvas->GetPen()->SetColor(color);
  canvas->FillRect(strip);
}

// ---------------------------------------------------------------------------------------------
// fsFixedLastRow
// ---------------------------------------------------------------------------------------------
Integer TFooterPanel::PaintFixedLastRow() {
  // The order matters: the fill would erase the separators, and the cells are laid out afterwards
  // in the room beside the lines.
  FillStrip(GetColumnsWidth(), FGrid->GetColor());
  PaintSeparators();

  const TGridOptions options = FGrid->GetOptions();
  const bool widen = options.Contains(goFixedHorzLine) && HighlightedLook();
  const Integer row = FGrid->GetRowCount() - 1, fixedCols = FGrid->GetFixedCols();
  TRect r = GetClientRect();
  if (options.Contains(goFixedHorzLine)) r.top += 1;
  // The rectangles are already mirrored by MirrorRect when they reach DrawGridCell; a second
  // mirroring there would put the cells back on the wrong side. The guard clears the flag on every
  // way out.
  FGrid->SetNoRTLOrientation(true);
  TScopeGuard unmirrored([this] { FGrid->SetNoRTLOrientation(false); });
  ForFooterColumns([&](Integer c) {
    const bool fixed = c < fixedCols;
    if (!fixed && FGrid->GetColWidths(c) == 0) return true;
    // A merged cell reaches to the right edge of its whole merge, so the columns it covers find no
    // room left after it.
    r.right = FGrid->IsMergedCell(FGrid->RealColIndex(c), row) ? FGrid->VirtualMergedCellRect(c, row).right - 1
                                                                 : r.left + FGrid->GetColWidths(c) - 1;
    // The widened layout leaves a pixel free on both sides of a cell. With widths 50 and 60 the
    // cells span 1 to 49 and 51 to 109, right edges excluded: pixels 0 and 50 stay free for the
    // highlight, 49 and 109 for the separator. Without widening, a scrolled column gets back the
    // pixel subtracted above.
    if (widen)
      r.left += 1;
    else if (!fixed)
      r.right += 1;
    PaintLastRowCell(c, r, fixed);
    r.left = r.right + (widen ? 1 : 0);
    return true;
  });
  // The left edge for a next cell is the end of the last one, which Paint uses as the length of
  // the border.
  return r.left;
}

void TFooterPanel::PaintLastRowCell(Integer ACol, const TRect& R, bool Fixed) {
  TCanvas* canvas = GetCanvas();
  const Integer row = FGrid->GetRowCount() - 1;
  const TRect mirrored = MirrorRect(R);
  const TPoint base = FGrid->St().BaseCellOf(ACol, row);
  const bool baseCell = base == TPoint{ACol, row};
  // Fixed columns skip the color steps and OnFooterPaint and go straight to the grid's own cell
  // painting.
  if (!Fixed) {
    const Integer dataCol = FGrid->RealColIndex(base.x);
    TBrush* brush = canvas->GetBrush();
    if (FGrid->OnGetCellColor) {
      // clNone marks "no answer": if the handler leaves the brush alone, nothing is filled.
      brush->SetColor(clNone);
      FGrid->OnGetCellColor(FGrid, row, dataCol, TGridDrawState{gdFixed}, brush, canvas->GetFont());
      if (brush->GetColor() != clNone) canvas->FillRect(mirrored);
    }
    // Filled after the handler's color, so a color set for the cell itself wins over it.
    const TColor own = FGrid->GetColors(dataCol, row);
    if (own != clNone) {
      brush->SetColor(own);
      canvas->FillRect(mirrored);
    }
    // The handler replaces the grid's painting of this cell. It runs only for the base cell of a
    // merge, so a merge is not painted once per covered column; the covered ones get at most a
    // background.
    if (baseCell && FGrid->OnFooterPaint) {
      FGrid->OnFooterPaint(this, ACol, canvas, mirrored);
      return;
    }
  }
  if (baseCell) FGrid->DrawGridCell(canvas, ACol, row, mirrored, TGridDrawState{gdFixed});
}

void TFooterPanel::PaintSeparators() {
  TCanvas* canvas = GetCanvas();
  TPen* pen = canvas->GetPen();
  pen->SetWidth(1);
  const TGridOptions options = FGrid->GetOptions();
  const bool vert = options.Contains(goFixedVertLine), horz = options.Contains(goFixedHorzLine);
  const bool highlight = vert && HighlightedLook();
  const TRect client = GetClientRect();
  const Integer top = client.top, bottom = client.bottom, fixedCols = FGrid->GetFixedCols();
  const bool rtl = FGrid->UseRightToLeftAlignment();
  const Integer width = GetClientWidth();
  // Mirrors a pixel, not an edge, hence the extra 1 compared with MirrorRect: in a client width of
  // 300, pixel 0 becomes 299.
  auto x = [&](Integer X) { return rtl ? width - 1 - X : X; };
  Integer x0 = 0;
  ForFooterColumns([&](Integer c) {
    const Integer w = FGrid->GetColWidths(c);
    // A hidden column would otherwise draw its right line at x0 - 1, over the separator of the
    // column before it.
    if (w == 0) return true;
    const Integer x1 = x0 + w;
    if (highlight) {
      pen->SetColor(FooterEdgeLight);
      Line(canvas, TPoint{x(x0), bottom}, TPoint{x(x0), top});
    }
    pen->SetColor(FGrid->GetGridLineColor());
    if (horz) Line(canvas, TPoint{x(x0), top}, TPoint{x(x1 - 1), top});
    // Changed only after the horizontal line is drawn, which keeps the grid's line color. The
    // right line turns dark for scrolled columns, except in the glVista look; fixed columns keep
    // the line color.
    if (c >= fixedCols && FGrid->GetLook() != glVista) pen->SetColor(FooterEdgeDark);
    if (vert) Line(canvas, TPoint{x(x1 - 1), top}, TPoint{x(x1 - 1), bottom});
    x0 = x1;
    return true;
  });
}

// ---------------------------------------------------------------------------------------------
// The previews and the application's painting
// ---------------------------------------------------------------------------------------------
TRect TFooterPanel::PreviewStrip(Integer W) {
  TCanvas* canvas = GetCanvas();
  const TRect client = GetClientRect();
  const TColor color = FGrid->GetFloatingFooter()->GetColor();
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(color);
  // Unlike FillStrip, the area beside the strip gets the footer's color too.
  canvas->FillRect(client);
  const TRect strip = MirrorRect(TRect{0, client.top, W, client.bottom});
  TPen* pen = canvas->GetPen();
  pen->SetWidth(1);
  // Light on the left and top, dark on the right and bottom makes the strip look raised.
  pen->SetColor(FooterEdgeLight);
  canvas->Polyline({{strip.left, strip.bottom - 1}, {strip.left, strip.top}, {strip.right - 1, strip.top}});
  pen->SetColor(FooterEdgeDark);
  canvas->Polyline({{strip.right - 1, strip.top}, {strip.right - 1, strip.bottom - 1}, {strip.left, strip.bottom - 1}});
  return strip;
}

namespace {

// The grid's SelectionTextColor black while a preview paints, restored after.
class TBlackSelectionText {
public:
  // Keeps a reference, so the field must outlive this object. The destructor restores it on early
  // returns and exceptions too.
  explicit TBlackSelectionText(TColor& Field) : FField(Field), FSaved(Field) { FField = clBlack; }
  ~TBlackSelectionText() { FField = FSaved; }
  // Not copyable, as each copy would write the saved color back at its own end.
  TBlackSelectionText(const TBlackSelectionText&) = delete;
  TBlackSelectionText& operator=(const TBlackSelectionText&) = delete;

private:
  TColor& FField;
  TColor FSaved;
};

}  // namespace

Integer TFooterPanel::PaintColumnPreview() {
  const Integer width = GetColumnsWidth();
  const TRect strip = PreviewStrip(width);
  TBlackSelectionText black(FGrid->St().FSelectionTextColor);
  // One cell, this column in the grid's current row, is stretched over the whole strip;
  // OnFooterPaint takes over its painting when assigned.
  const Integer column = FGrid->GetFloatingFooter()->GetColumn();
  if (FGrid->OnFooterPaint)
    FGrid->OnFooterPaint(this, column, GetCanvas(), strip);
  else
    FGrid->DrawGridCell(GetCanvas(), column, FGrid->GetRow(), strip, TGridDrawState());
  return width;
}

Integer TFooterPanel::PaintCustomPreview() {
  const Integer width = GetColumnsWidth();
  TRect strip = PreviewStrip(width);
  TBlackSelectionText black(FGrid->St().FSelectionTextColor);
  TCanvas* canvas = GetCanvas();
  // A clear brush keeps the text output from filling over the strip just painted.
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->SetFont(FGrid->GetFont());
  const String& text = FGrid->GetFloatingFooter()->GetCustomTemplate();
  // The designer shows the template as written, with its tags unexpanded.
  if (FGrid->GetComponentState().Contains(csDesigning)) {
    canvas->TextRect(strip, strip.left, strip.top, text);
    return width;
  }
  OffsetRect(&strip, 0, 2);
  THtmlDrawParams p;
  p.ACanvas = canvas;
  p.AText = ExpandTemplate(text);
  p.ARect = strip;
  p.AImages = FGrid->GetGridImages();
  p.AURLColor = FGrid->GetURLColor();
  p.APictureContainer = FGrid->GetPictureContainer();
  p.APictureCache = FGrid->St().GetImageCache();
  p.AWordWrap = !FGrid->GetEnhTextSize();
  // The handle is passed only if it exists already, so that painting does not ask for a window to
  // be created.
  p.AWinHandle = HandleAllocated() ? GetHandle() : nullptr;
  p.ARightToLeft = FGrid->GetBiDiMode();
  DrawHtmlText(p);
  return width;
}

// Nothing is filled here: the background is up to the handler, which gets the whole client area.
// The client width is answered, so the border runs across the full panel.
Integer TFooterPanel::PaintCustom() {
  if (FGrid->OnFooterPaint) FGrid->OnFooterPaint(this, FGrid->GetFloatingFooter()->GetColumn(), GetCanvas(), GetClientRect());
  return GetClientWidth();
}
