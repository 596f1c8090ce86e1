// TNeoStringGrid: the progress bars the content painter draws: the plain or themed bar of a
// ctProgress cell and the level bar of a ctXPProgress cell.
#include <algorithm>
#include <cmath>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoCellPaintContext.h"
#include "lib/grid/cells/NeoGridProgressAppearance.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/Math.h"
#include "platform/win/UxTheme.h"

namespace {

Double ClampPercent(Double Value) { return std::clamp(Value, 0.0, 100.0); }

// The share of Value in Minimum .. Maximum in whole per cent, 0 .. 100; 0 for an empty range.
Integer RangePercent(Integer Value, Integer Minimum, Integer Maximum) {
  // Guards the division below against an empty range.
  if (Maximum == Minimum) return 0;
  // The conversion to Double comes before the subtraction, so ranges near the Integer limits do
  // not overflow. 30 in 20 .. 60 gives 10 / 40, or 25 per cent. A reversed range works too: 25 in
  // 100 .. 0 gives -75 / -100, or 75 per cent.
  const Double share = (Double(Value) - Minimum) / (Double(Maximum) - Minimum) * 100;
  return static_cast<Integer>(Round(ClampPercent(share)));
}

}  // namespace

// The bar's room: 2 pixels in from R, or ProgressHeight (scaled) high from the top.
void TNeoStringGrid::TState::PaintContentProgress(TCellPaintContext& C, TCellGraphic* G, TRect R) {
  TControlLook* look = Grid->GetControlLook();
  TCanvas* canvas = C.Canvas;
  auto barRoom = [&](TRect& Bar) {
    // A ProgressHeight below 1 means that the bar fills the cell's height. Otherwise a height of
    // 10 at a scale of 1.5 gives a bar of 15 pixels, which may be less or more than the cell has.
    if (look->GetProgressHeight() < 1)
      InflateRect(&Bar, -2, -2);
    else
      Bar = TRect{Bar.left + 2, Bar.top + 2, Bar.right - 2,
                  Bar.top + 2 + static_cast<Integer>(Round(look->GetProgressHeight() * FDPIScale))};
  };
  const TGridControlStyle style = look->GetControlStyle();
  // The themed bar needs a themed control style, an active theme and ProgressXP together. If the
  // theme cannot paint the bar part, control falls through to the plain bar.
  if ((style == csWinXP || style == csTheme) && ThemeActive() && look->GetProgressXP()) {
    InflateRect(&R, -look->GetProgressMarginX(), -look->GetProgressMarginY());
    if (PaintThemePart(canvas, Grid, u"Progress", PP_BAR, 0, R)) {
      barRoom(R);
      const Double percent = ClampPercent(PaintFloat(C.RealCol, C.Row));
      // The filled share of the room: 25 per cent of 200 pixels gives a chunk 50 wide. A chunk
      // rounded down to no width is not painted.
      const TRect chunk{R.left, R.top, R.left + static_cast<Integer>(Round(percent * (R.right - R.left) / 100)),
                        R.bottom};
      if (chunk.right > chunk.left) PaintThemePart(canvas, Grid, u"Progress", PP_CHUNK, 1, chunk);
      return;
    }
  }
  barRoom(R);
  TColor colorFG = G->GetCellBitmapColor(), colorBK = G->GetCellIconColor();
  // Flipping all 24 colour bits gives a text colour that differs from its background: 0x000080
  // becomes 0xFFFF7F.
  TColor textFG = static_cast<TColor>(colorFG ^ 0xFFFFFF), textBK = static_cast<TColor>(colorBK ^ 0xFFFFFF);
  // CellBoolean says that the cell brings its own text colours; CellIndex and CellAngle then hold
  // colours, not an index and an angle.
  if (G->GetCellBoolean()) {
    textFG = static_cast<TColor>(G->GetCellIndex());
    textBK = static_cast<TColor>(G->GetCellAngle());
  }
  // Called once the defaults are settled and just before painting, so it sees the colours the cell
  // itself asks for.
  Grid->DoProgressColor(C.RealCol, C.Row, colorFG, colorBK, textFG, textBK);
  PaintProgressCell(canvas, R, colorFG, false, look->GetProgressBorderColor(), G->GetCellText(), G->GetCellValue(),
                    G->GetCellErrFrom(), G->GetCellErrLen(), PaintFloat(C.RealCol, C.Row), look->GetProgressMarginX(),
                    look->GetProgressMarginY(), textFG, textBK, colorBK);
}

// The level bar in ProgressAppearance's colours over the range CellErrFrom .. CellErrLen.
void TNeoStringGrid::TState::PaintContentLevelBar(TCellPaintContext& C, TCellGraphic* G, TRect R) {
  TGridProgressAppearance* a = Grid->GetProgressAppearance();
  TLevelProgressSettings s;
  s.Level0Color = a->GetLevel0Color();
  s.Level0ColorTo = a->GetLevel0ColorTo();
  s.Level1Color = a->GetLevel1Color();
  s.Level1ColorTo = a->GetLevel1ColorTo();
  s.Level2Color = a->GetLevel2Color();
  s.Level2ColorTo = a->GetLevel2ColorTo();
  s.Level3Color = a->GetLevel3Color();
  s.Level3ColorTo = a->GetLevel3ColorTo();
  s.Level1Perc = a->GetLevel1Perc();
  s.Level2Perc = a->GetLevel2Perc();
  s.ShowBorder = a->GetShowBorder();
  s.BorderColor = a->GetBorderColor();
  s.Stacked = a->GetStacked();
  s.ShowPercentage = a->GetShowPercentage();
  s.CompletionSmooth = a->GetCompletionSmooth();
  s.ShowGradient = a->GetShowGradient();
  // The percentage in the grid's font as zoomed, as every cell's text is.
  TFont font;
  // A local copy, so zooming does not alter the grid's own font. The size stops at 1: size 8 with
  // a zoom of -10 would otherwise go negative.
  font.Assign(Grid->GetFont());
  if (FZoomFactor != 0) font.SetSize(std::max(1, font.GetSize() + FZoomFactor));
  // Points at the local font, so the settings must not be used after this method returns.
  s.Font = &font;
  s.CompleteFontColor = a->GetCompleteFontColor();
  s.Steps = a->GetSteps();
  // clNone means that the uncompleted part takes the brush colour the canvas has at this moment,
  // so the brush must not be changed before this line.
  s.UnCompleteColor = a->GetUnCompleteColor() == clNone ? C.Canvas->GetBrush()->GetColor() : a->GetUnCompleteColor();
  TControlLook* look = Grid->GetControlLook();
  InflateRect(&R, -look->GetProgressMarginX(), -look->GetProgressMarginY());
  R.right -= 1;
  R.bottom -= 1;
  // Margins can use up a small cell; nothing is painted then.
  if (R.right <= R.left || R.bottom <= R.top) return;
  // The range ends come from CellErrFrom and CellErrLen, and a cell whose text is no number goes
  // by PaintInt's fallback.
  PaintLevelProgressBar(C.Canvas, R, RangePercent(PaintInt(C.RealCol, C.Row), G->GetCellErrFrom(), G->GetCellErrLen()),
                        s);
}
