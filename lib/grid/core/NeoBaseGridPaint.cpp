// TBaseGrid painting: every cell painted by the grid itself (background, hover and active-row
// colours, selection styles, its own grid lines, the content through DrawGridCell).
#include <algorithm>
#include <optional>
#include <span>

#include "lib/grid/core/NeoBaseGrid.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/win/GdiScope.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

namespace {

// Whether assigning ASource to ATarget would leave ATarget as it is.
bool SameFont(const TFont& ATarget, const TFont& ASource) {
  return ATarget.GetName() == ASource.GetName() && ATarget.GetHeight() == ASource.GetHeight() &&
         ATarget.GetPixelsPerInch() == ASource.GetPixelsPerInch() && ATarget.GetStyle() == ASource.GetStyle() &&
         ATarget.GetColor() == ASource.GetColor() && ATarget.GetCharset() == ASource.GetCharset() &&
         ATarget.GetOrientation() == ASource.GetOrientation() && ATarget.GetPitch() == ASource.GetPitch() &&
         ATarget.GetQuality() == ASource.GetQuality();
}

// The parts of a cell's rectangle R that its own grid lines (drawn next) leave uncovered: Main and,
// where it is not empty, Corner. A solid pen one pixel wide paints the rectangle's right column with
// vertical lines and its bottom row but for the last pixel with horizontal ones. Otherwise all of R:
// wider or patterned lines, lines that mix with what is under them, or right-to-left alignment
// (the vertical line lies right of the cell).
struct TUncovered {
  TRect Main, Corner;
};

TUncovered UncoveredByOwnLines(const TRect& R, Integer Width, bool Horz, bool Vert, bool RightToLeft, TPen& Pen) {
  if (Width != 1 || RightToLeft || Pen.GetStyle() != psSolid || Pen.GetMode() != pmCopy) return {R, TRect{}};
  const TRect main{R.left, R.top, R.right - (Vert ? 1 : 0), R.bottom - (Horz ? 1 : 0)};
  return {main, Horz && !Vert ? TRect{R.right - 1, R.bottom - 1, R.right, R.bottom} : TRect{}};
}

// Colours of a selection style: fill from / to, lower half from / to, border, inner upper and
// lower lines, corner pixels.
struct TSelectionColors {
  TColor From, To, MirrorFrom, MirrorTo, Border, InnerUpper, InnerLower, Corner;
};

const TSelectionColors& SelectionColors(TGridSelectionStyle Style, bool Focused) {
  static const TSelectionColors vista{0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDDE99, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB};
  static const TSelectionColors win7{0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE};
  static const TSelectionColors office{0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0x8DD7D3, 0xF4FEFF, 0xCAF8FF, 0xC3D9DF};
  static const TSelectionColors grey{0xF8F8F8, 0xE5E5E5, clNone, clNone, 0xD9D9D9, 0xFBFAFA, 0xF0F0F0, 0xEFEFEF};
  if (!Focused) return grey;
  switch (Style) {
    case ssWin7: return win7;
    case ssOffice2007: return office;
    default: return vista;
  }
}

}  // namespace

void TBaseGrid::Paint() {
  TObjStringGrid::Paint();
  ++FPaintID;
}

void TBaseGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  PaintCellCore(GetCanvas(), ACol, ARow, ARect, AState, true);
}

void TBaseGrid::PaintCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  PaintCellCore(Canvas, ACol, ARow, ARect, AState, true);
}

void TBaseGrid::PaintCellExt(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  PaintCellCore(Canvas, ACol, ARow, ARect, AState, false);
}

TBaseGrid::TFixedCellCover TBaseGrid::FixedCellCover(Integer ACol, Integer ARow, const TRect& AContent) {
  (void)ACol;
  (void)ARow;
  (void)AContent;
  return TFixedCellCover{};
}

void TBaseGrid::DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  (void)AState;
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextRect(ARect, GetCellEx(RealColIndex(ACol), ARow), TTextFormat{tfSingleLine, tfVerticalCenter, tfCenter});
}

void TBaseGrid::PaintCellCore(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState,
                              bool WithContent) {
  // 1, 2: the hidden last row is a blank area; a row of height 0 paints nothing.
  if (ARow == GetRowCount() - 1 && FHideLastRow) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(GetColor());
    Canvas->GetPen()->SetColor(GetColor());
    Canvas->Rectangle(ARect);
    return;
  }
  if (GetRowHeights(ARow) == 0) return;

  // 3: a block is painted once per pass, as its base cell, by whichever of its cells comes first.
  if (TCellProperties* p = PropsOrNull(RealColIndex(ACol), ARow); p && p->InMerge()) {
    TPoint b = p->BaseOf(RealColIndex(ACol), ARow);
    TCellProperties* bp = GetCellProperties(b.x, b.y);
    if (bp->GetPaintID() == FPaintID) return;
    bp->SetPaintID(FPaintID);
    if (b.x != RealColIndex(ACol) || b.y != ARow) {
      ACol = DisplColIndex(b.x);
      ARow = b.y;
      WithContent = true;
    }
  }

  // 4, 5
  bool fixedCell = IsFixed(ACol, ARow);
  if (fixedCell && WithContent) {
    AState.Include(gdFixed);
    AState.Exclude(gdSelected);
  }
  TRect r = WithContent ? CellRect(ACol, ARow) : ARect;

  // 6: a block scrolled partly under the fixed cells stays off them: the strip of the fixed
  // columns and the band of the fixed rows, where the grid places them (right to left the fixed
  // columns stand at the right), are left out of the clip.
  const bool fixedCol = ACol < GetFixedCols(), fixedRow = ARow < GetFixedRows();
  std::optional<TDCStateScope> clip;
  const auto keepOff = [&](const TRect& Fixed) {
    TRect overlap{};
    if (!IntersectRect(&overlap, &r, &Fixed)) return;
    if (!clip) clip.emplace(Canvas->GetHandle());
    ExcludeClipRect(Canvas->GetHandle(), Fixed.left, Fixed.top, Fixed.right, Fixed.bottom);
  };
  if (!fixedCol && GetFixedCols() > 0) keepOff(Mirror(TRect{0, 0, FixedColsWidth(), GetHeight()}));
  if (!fixedRow && GetFixedRows() > 0) keepOff(TRect{0, 0, GetWidth(), FixedRowsHeight()});

  // 7: visual properties.
  TPen* pen = Canvas->GetPen();
  TBrush* brush = Canvas->GetBrush();
  pen->SetWidth(1);
  // The cell before most often left the grid's font on the canvas: it stays selected in the DC.
  if (!SameFont(*Canvas->GetFont(), *GetFont())) Canvas->GetFont()->Assign(GetFont());
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = GetDefaultAlignment();
  TVAlignment vAlign = vtaTop;
  bool wordWrap = FWordWrap;
  TCellGradientDirection direction = GradientVertical;
  GetVisualProperties(ACol, ARow, AState, false, true, true, brush, colorTo, mirror, mirrorTo, Canvas->GetFont(),
                      hAlign, vAlign, wordWrap, direction);
  pen->SetColor(brush->GetColor());

  // 8, 9: hover colours.
  bool excluded = (AState.Contains(gdSelected) && !FHoverRowCells.Contains(hcSelected)) ||
                  (AState.Contains(gdFixed) && !FHoverRowCells.Contains(hcFixed)) ||
                  (HasNodes() && ((IsNode(ARow) && !FHoverRowCells.Contains(hcGroupHeader)) ||
                                  (IsSummary(ARow) && !FHoverRowCells.Contains(hcGroupSummary))));
  const bool hovered = ARow == FHoverRowIdx && FHoverRow && !excluded;
  if (hovered) {
    brush->SetColor(FHoverRowColor);
    colorTo = FHoverRowColorTo;
    mirror = mirrorTo = clNone;
    direction = GradientVertical;
  }
  // 10: active-row colours win over hover.
  bool activeRow = FActiveRowShow && ARow == GetRow() && !fixedCell && ACol >= GetFixedCols() &&
                   (ACol != GetCol() || !FShowSel || GetOptions().Contains(goRowSelect));
  if (activeRow || (!WithContent && AState.Contains(gdSelected))) {
    brush->SetColor(FActiveRowColor);
    colorTo = FActiveRowColorTo;
    mirror = FActiveRowMirrorColor;
    mirrorTo = FActiveRowMirrorColorTo;
  }
  pen->SetColor(brush->GetColor());

  // The content's rectangle inside the lines.
  TRect content = r;
  if (AState.Contains(gdFixed)) {
    content.right -= 1;
    content.bottom -= 2;
  } else {
    InflateRect(&content, -FGridLineWidth, -FGridLineWidth);
  }

  // Each pixel once: the fill and the lines leave out what a fixed cell's face and edges paint over.
  const bool fixedLines = AState.Contains(gdFixed);
  const TFixedCellCover cover = fixedLines && WithContent ? FixedCellCover(ACol, ARow, content) : TFixedCellCover{};

  // 11: background.
  bool selected = AState.Contains(gdSelected);
  const bool selectionShape = selected && FSelectionStyle != ssDefault && FShowSel;
  // The selection's text colour belongs to the selection colour: a selected cell filled otherwise
  // (a selection style's light shape, the hover or the active-row colour) shows its text as an
  // unselected cell does.
  if (selected && WithContent && (selectionShape || hovered || activeRow)) AState.Exclude(gdSelected);
  if (selectionShape) {
    PaintSelectionShape(Canvas, ACol, r);
  } else if (!(UsesPlatformStyles() && (AState.Contains(gdFixed) || selected))) {
    // The fill leaves out what the cell's own lines paint next.
    const TGridOptions options = GetOptions();
    const TUncovered unlined = UncoveredByOwnLines(r, fixedLines ? FGridFixedLineWidth : FGridLineWidth,
                                                     options.Contains(fixedLines ? goFixedHorzLine : goHorzLine),
                                                     options.Contains(fixedLines ? goFixedVertLine : goVertLine),
                                                     UseRightToLeftAlignment(), *pen);
    const TColor from = brush->GetColor();
    auto fill = [&](const TRect& Part) {
      if (mirrorTo != clNone)
        PaintFacedRect(Canvas, r, from, true, false, clNone, false, mirror, mirrorTo, colorTo, &Part);
      else
        PaintGradientRect(Canvas, from, colorTo, direction == GradientHorizontal, r, 64, &Part);
    };
    for (const TRect& part : {unlined.Main, unlined.Corner}) ForEachPartOutside(part, cover, fill);
  }

  // 12: lines.
  PaintLinesOf(Canvas, r, fixedLines, cover);

  // 13: content.
  if (WithContent) DrawGridCell(Canvas, ACol, ARow, content, AState);

  // 14
  clip.reset();
  brush->SetStyle(bsSolid);
  pen->SetStyle(psSolid);
}

void TBaseGrid::PaintSelectionShape(TCanvas* Canvas, Integer ACol, TRect R) {
  TGridOptions options = GetOptions();
  if (!options.Contains(goHorzLine)) R.bottom += 1;
  if (!options.Contains(goVertLine)) R.right += 1;
  if (UseRightToLeftAlignment()) {
    R.right += 1;
    R.bottom += 1;
  }
  TGridRect sel = GetSelection();
  Integer left = std::min(sel.Left, sel.Right), right = std::max(sel.Left, sel.Right);
  Integer kind = 0;
  if (left < right) kind = ACol == left ? 1 : ACol == right ? 2 : 3;
  bool focused = IsActiveControl() || options.Contains(goDrawFocusSelected);
  const TSelectionColors& c = SelectionColors(FSelectionStyle, focused);
  PaintTabShape(Canvas, c.From, c.To, kind, R, c.InnerLower, c.Corner, GetColor(), c.InnerUpper, c.Border, c.MirrorTo,
                c.MirrorFrom);
}

void TBaseGrid::PaintLinesOf(TCanvas* Canvas, const TRect& R, bool Fixed, std::span<const TRect> Covered) {
  TPen* pen = Canvas->GetPen();
  Integer width = Fixed ? FGridFixedLineWidth : FGridLineWidth;
  if (width > 0) pen->SetColor(Fixed ? FGridFixedLineColor : FGridLineColor);
  pen->SetWidth(width);
  Integer d = (width + 1) / 2;
  // A solid line one pixel wide is drawn in the pieces Covered leaves of it; others whole.
  const bool inPieces = width == 1 && pen->GetStyle() == psSolid;
  TGridOptions options = GetOptions();
  if (options.Contains(Fixed ? goFixedHorzLine : goHorzLine)) {
    const Integer y = R.bottom - d;
    auto line = [&](const TRect& Piece) {
      Canvas->MoveTo(Piece.left, y);
      Canvas->LineTo(Piece.right, y);
    };
    const TRect whole{R.left - d, y, R.right - d, y + 1};
    if (inPieces)
      ForEachPartOutside(whole, Covered, line);
    else
      line(whole);
  }
  if (options.Contains(Fixed ? goFixedVertLine : goVertLine)) {
    const Integer x = R.right - d + (UseRightToLeftAlignment() ? 1 : 0);
    // Drawn upwards, from the cell's bottom to its top.
    auto line = [&](const TRect& Piece) {
      Canvas->MoveTo(x, Piece.bottom - 1);
      Canvas->LineTo(x, Piece.top - 1);
    };
    const TRect whole{x, R.top - d + 1, x + 1, R.bottom - d + 1};
    if (inPieces)
      ForEachPartOutside(whole, Covered, line);
    else
      line(whole);
  }
}
