/*
 * Paints small cell graphics on a TCanvas (gradients, bordered rectangles, tab outlines, bars,
 * pies and simple figures) and computes the blended colours that go with them. Colour arithmetic
 * splits a TColor into channels with RgbOf, works on signed integers and rebuilds it with ColorOf,
 * which clips whatever left the range 0 to 255. Flat and gradient fills go through a short-lived
 * TFills, which sets the canvas brush once, when it is destroyed; the pie and the cell figures use
 * the canvas pen and brush directly. Rectangles exclude their right and bottom edges, and widths
 * and heights are mostly worked out in 64 bits so that extreme coordinates do not overflow.
 */
#include "lib/gridutil/NeoGridUtilPaint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>
#include <utility>

#include "lib/gridutil/NeoGridUtilInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

// Channels are signed so that differences between two colours may be negative and a blend may
// overshoot until ColorOf clips it.
struct TRgb {
  Integer R, G, B;
};

// ColorToRGB first turns a system colour into its actual value; the lowest byte is red, so
// 0x0000FF gives R 255, G 0, B 0. Callers handle clNone themselves where it has a meaning of its
// own.
TRgb RgbOf(TColor Color) {
  COLORREF c = ColorToRGB(Color);
  return TRgb{static_cast<Integer>(c & 0xFF), static_cast<Integer>((c >> 8) & 0xFF),
              static_cast<Integer>((c >> 16) & 0xFF)};
}

// Each channel is clipped before it is shifted; otherwise a value such as 300 would spill into the
// next channel and a negative one would set bits across the others.
TColor ColorOf(Integer R, Integer G, Integer B) {
  auto clip = [](Integer v) { return static_cast<TColor>(std::clamp(v, 0, 255)); };
  return clip(R) | (clip(G) << 8) | (clip(B) << 16);
}

// Plain fills on a canvas in changing colours, each through the DC's own brush colour; the canvas
// brush is left as a fill per colour through it would leave it: solid, in the last colour filled.
class TFills {
public:
  explicit TFills(TCanvas* ACanvas) : FCanvas(ACanvas) {}
  // Nothing was filled when FLast is empty, and the brush then stays as the caller had it. The
  // canvas must outlive this object, since it is used here once more.
  ~TFills() {
    if (!FLast) return;
    FCanvas->GetBrush()->SetStyle(bsSolid);
    FCanvas->GetBrush()->SetColor(*FLast);
  }
  // A copy would carry its own FLast, and its destructor would set the brush a second time,
  // possibly to an older colour.
  TFills(const TFills&) = delete;
  TFills& operator=(const TFills&) = delete;

  void Fill(const TRect& Rect, TColor Color) {
    // A canvas brush already solid in Color fills as it is (a cell's plain background).
    const TBrush* brush = FCanvas->GetBrush();
    if (brush->GetStyle() == bsSolid && brush->GetColor() == Color && !brush->GetBitmap())
      FCanvas->FillRect(Rect);
    else
      FCanvas->FillRectColor(Rect, Color);
    FLast = Color;
  }
  // Rect's part inside AWithin (nullptr: all of it); the brush is left in Color even when that part
  // is empty, as after a fill of all of Rect.
  void FillWithin(TRect Rect, TColor Color, const TRect* AWithin) {
    FLast = Color;
    // Intersects the two rectangles. Without AWithin there is no test for an empty Rect, so
    // callers passing nullptr make sure of that themselves.
    if (AWithin) {
      Rect.left = std::max(Rect.left, AWithin->left);
      Rect.top = std::max(Rect.top, AWithin->top);
      Rect.right = std::min(Rect.right, AWithin->right);
      Rect.bottom = std::min(Rect.bottom, AWithin->bottom);
      if (Rect.right <= Rect.left || Rect.bottom <= Rect.top) return;
    }
    Fill(Rect, Color);
  }
  void HLine(Integer X1, Integer X2, Integer Y, TColor Color) {
    if (X2 > X1) Fill(TRect{X1, Y, X2, Y + 1}, Color);
  }
  void VLine(Integer X, Integer Y1, Integer Y2, TColor Color) {
    if (Y2 > Y1) Fill(TRect{X, Y1, X + 1, Y2}, Color);
  }

private:
  TCanvas* FCanvas;
  std::optional<TColor> FLast;
};

// Paints steps + 1 bands from ColorFrom to ColorTo, left to right or top to bottom. The bands are
// laid out over the whole of Rect and Within only cuts what is painted, so a partial repaint gives
// each pixel the same colour as a full one. A Rect upside down is turned over, one without width
// or height paints nothing.
void GradientBands(TFills& Fills, TColor ColorFrom, TColor ColorTo, bool Horizontal, TRect Rect, Integer Steps,
                   const TRect* Within) {
  if (Rect.bottom == Rect.top || Rect.right <= Rect.left) return;
  if (Rect.bottom < Rect.top) std::swap(Rect.top, Rect.bottom);
  // With one colour missing the other fills Rect evenly; with both missing nothing is painted.
  if (ColorFrom == clNone || ColorTo == clNone) {
    TColor c = ColorFrom == clNone ? ColorTo : ColorFrom;
    if (c != clNone) Fills.FillWithin(Rect, c, Within);
    return;
  }
  TRgb from = RgbOf(ColorFrom), to = RgbOf(ColorTo);
  // Offsets in 64 bits: a rect may span nearly the whole integer range.
  const Int64 first = Horizontal ? Rect.left : Rect.top, end = Horizontal ? Rect.right : Rect.bottom;
  // The distance from the first pixel to the last, so that the final band starts on the last pixel
  // and shows ColorTo exactly. Steps is held between 1 and this distance, which also keeps the
  // divisions below away from zero.
  const Int64 size = end - first - 1;
  const Int64 steps = std::max<Int64>(1, std::min<Int64>(Steps, size));
  // The whole part of size / steps plus 1, enough to reach the next band's start. For 100 pixels
  // and 16 steps: size 99, length 7, bands starting at 0, 6, 12, 18, 24, 30 and so on up to 99,
  // where the last one is cut to a single pixel by end.
  const auto length = static_cast<Int64>(static_cast<Double>(size) / static_cast<Double>(steps) + 1);
  // Each band starts where the one before ends or inside it and paints over it; a band of the colour
  // of the one before lengthens it. A band is filled once it is known where the next colour starts,
  // up to there: every pixel is painted once, in the colour the last band over it gives.
  TColor runColor = clNone;
  Int64 runStart = 0, runStop = 0;
  // Paints the open run up to Stop; clNone in runColor means that no run has been opened yet. A
  // run covered completely by its successor has Stop at runStart and is dropped: a gradient one
  // pixel long therefore shows ColorTo alone.
  auto flush = [&](Int64 Stop) {
    if (runColor == clNone || Stop <= runStart) return;
    const auto a = static_cast<Integer>(runStart), z = static_cast<Integer>(Stop);
    Fills.FillWithin(Horizontal ? TRect{a, Rect.top, z, Rect.bottom} : TRect{Rect.left, a, Rect.right, z}, runColor,
                     Within);
  };
  for (Int64 i = 0; i <= steps; ++i) {
    auto blend = [&](Integer a, Integer b) {
      return a + static_cast<Integer>(Round(Double(i) * (b - a) / Double(steps)));
    };
    TColor c = ColorOf(blend(from.R, to.R), blend(from.G, to.G), blend(from.B, to.B));
    const Int64 start = first + i * size / steps, stop = std::min(end, start + length);
    if (stop <= start) continue;
    if (c == runColor && start <= runStop) {
      runStop = std::max(runStop, stop);
      continue;
    }
    // The new colour wins from its start onwards, so the earlier run ends there even if its last
    // band reached further.
    flush(std::min(runStop, start));
    runColor = c;
    runStart = start;
    runStop = stop;
  }
  // The last run has no successor to end it, so it is painted here to its full length.
  flush(runStop);
}

}  // namespace

void PaintGradientRect(TCanvas* Canvas, TColor ColorFrom, TColor ColorTo, bool Horizontal, TRect Rect, Integer Steps,
                       const TRect* Within) {
  if (!Canvas) return;
  TFills fills(Canvas);
  GradientBands(fills, ColorFrom, ColorTo, Horizontal, Rect, Steps, Within);
}

// Fills Rect with a gradient, or with two stacked ones when MirrorFrom is given, then draws a
// border one pixel wide. A ColorTo of clNone makes the fill plain, and a BorderColor of clNone
// leaves the border out. An empty Rect returns before TFills exists, so the canvas brush is not
// touched.
void PaintFacedRect(TCanvas* Canvas, TRect Rect, TColor Color, bool AFill, bool VerticalLinesOnly, TColor BorderColor,
                    bool Horizontal, TColor MirrorFrom, TColor MirrorTo, TColor ColorTo, const TRect* Within) {
  if (!Canvas || Rect.bottom == Rect.top || Rect.right <= Rect.left) return;
  if (Rect.bottom < Rect.top) std::swap(Rect.top, Rect.bottom);
  TFills fills(Canvas);
  if (AFill && Color != clNone) {
    // The fill stays inside the border, which is drawn over the same rectangle.
    TRect inside = Within ? *Within : Rect;
    // Only the clipping rectangle shrinks; the gradients below still get the full Rect, so their
    // colours do not shift when a border is added. With VerticalLinesOnly the fill keeps the top
    // and bottom rows, as no line will cover them.
    if (BorderColor != clNone) {
      inside.left = std::max(inside.left, Rect.left + 1);
      inside.right = std::min(inside.right, Rect.right - 1);
      if (!VerticalLinesOnly) {
        inside.top = std::max(inside.top, Rect.top + 1);
        inside.bottom = std::min(inside.bottom, Rect.bottom - 1);
      }
    }
    if (MirrorFrom != clNone) {
      TRect upper = Rect, lower = Rect;
      upper.bottom = lower.top = GridUtilInternal::Middle(Rect.top, Rect.bottom);
      GradientBands(fills, Color, ColorTo, Horizontal, upper, 128, &inside);
      GradientBands(fills, MirrorFrom, MirrorTo, Horizontal, lower, 128, &inside);
    } else {
      GradientBands(fills, Color, ColorTo, Horizontal, Rect, 128, &inside);
    }
  }
  if (BorderColor == clNone) return;
  // The test is needed because FillWithin does not check for emptiness without Within: in a Rect
  // one or two pixels wide nothing remains between the side lines.
  auto line = [&](const TRect& Line) {
    if (Line.right > Line.left && Line.bottom > Line.top) fills.FillWithin(Line, BorderColor, Within);
  };
  line(TRect{Rect.left, Rect.top, Rect.left + 1, Rect.bottom});
  line(TRect{Rect.right - 1, Rect.top, Rect.right, Rect.bottom});
  if (VerticalLinesOnly) return;
  // Between the side lines, which hold the corners.
  line(TRect{Rect.left + 1, Rect.top, Rect.right - 1, Rect.top + 1});
  line(TRect{Rect.left + 1, Rect.bottom - 1, Rect.right - 1, Rect.bottom});
}

// Draws a tab with an outline, a line inside it and a filled middle. Kind 0 curves both sides, 1
// the left, 2 the right, and other values neither. MirrorTo comes before MirrorFrom in this
// parameter list, the reverse of PaintFacedRect. Less than 5 pixels of width or 6 of height paints
// nothing.
void PaintTabShape(TCanvas* Canvas, TColor Color, TColor ColorTo, Integer Kind, TRect Rect, TColor InnerLowerColor,
                   TColor CornerColor, TColor OuterColor, TColor InnerUpperColor, TColor BorderColor, TColor MirrorTo,
                   TColor MirrorFrom) {
  if (!Canvas || Int64(Rect.right) - 1 - Rect.left < 4 || Int64(Rect.bottom) - 2 - Rect.top < 4) return;
  bool left = Kind == 0 || Kind == 1, right = Kind == 0 || Kind == 2;
  TFills fills(Canvas);
  // From here b is the row of the bottom outline itself, while r stays one past the right outline.
  // The last row and the last column of the caller's Rect are left unpainted.
  Rect.bottom -= 2;
  Rect.right -= 1;
  Integer l = Rect.left, t = Rect.top, r = Rect.right, b = Rect.bottom;
  Integer mid = GridUtilInternal::Middle(t, b);
  // Inner lines.
  fills.HLine(l, r, t + 1, InnerUpperColor);
  fills.VLine(l + 1, t + 1, mid, InnerUpperColor);
  fills.VLine(r - 2, t + 1, mid, InnerUpperColor);
  fills.HLine(l, r, b - 1, InnerLowerColor);
  fills.VLine(l + 1, mid, b, InnerLowerColor);
  fills.VLine(r - 2, mid, b, InnerLowerColor);
  // The outline, shortened at the curved sides.
  Integer x1 = l + (left ? 2 : 0), x2 = r - (right ? 2 : 0);
  fills.HLine(x1, x2, t, BorderColor);
  fills.HLine(x1, x2, b, BorderColor);
  fills.VLine(l, t + 2, b, BorderColor);
  fills.VLine(r - 1, t + 2, b, BorderColor);
  // Works on the two pixels next to the side at the top and again at the bottom: the outermost one
  // gets OuterColor, the other three CornerColor. Inward is 1 on the left and -1 on the right. It
  // must run after the lines, whose ends it paints over.
  auto corners = [&](Integer X, Integer Inward) {
    Canvas->SetPixels(X + Inward, t, CornerColor);
    Canvas->SetPixels(X, t + 1, CornerColor);
    Canvas->SetPixels(X + Inward, t + 1, CornerColor);
    Canvas->SetPixels(X, t, OuterColor);
    Canvas->SetPixels(X + Inward, b, CornerColor);
    Canvas->SetPixels(X, b - 1, CornerColor);
    Canvas->SetPixels(X + Inward, b - 1, CornerColor);
    Canvas->SetPixels(X, b, OuterColor);
  };
  if (left) corners(l, 1);
  if (right) corners(r - 1, -1);
  // The inside.
  TRect inside{l + 2, t + 2, r - 2, b - 1};
  // A tab at the smallest width has only its lines, with no column left between them.
  if (inside.right <= inside.left || inside.bottom <= inside.top) return;
  if (ColorTo == clNone) {
    fills.Fill(inside, Color);
  } else if (MirrorFrom == clNone && MirrorTo == clNone) {
    GradientBands(fills, Color, ColorTo, false, inside, 16, nullptr);
  } else {
    // One mirror colour is enough to split the middle into halves; if the other is clNone,
    // GradientBands fills the lower half evenly.
    TRect upper = inside, lower = inside;
    upper.bottom = lower.top = GridUtilInternal::Middle(inside.top, inside.bottom);
    GradientBands(fills, Color, ColorTo, false, upper, 16, nullptr);
    GradientBands(fills, MirrorFrom, MirrorTo, false, lower, 16, nullptr);
  }
}

// Equal First and Last would divide by zero, so they give ColorFrom, as does a missing ColorTo. In
// that case the colour comes back as passed in, with a system colour not resolved.
TColor BlendStepColor(TColor ColorFrom, TColor ColorTo, Integer First, Integer Value, Integer Last) {
  if (ColorTo == clNone || Last == First) return ColorFrom;
  TRgb from = RgbOf(ColorFrom), to = RgbOf(ColorTo);
  auto blend = [&](Integer a, Integer b) {
    return a + static_cast<Integer>(Round(Double(b - a) / (Last - First) * Value));
  };
  return ColorOf(blend(from.R, to.R), blend(from.G, to.G), blend(from.B, to.B));
}

TColor HalveColor(TColor Color) {
  TRgb c = RgbOf(Color);
  return ColorOf(c.R / 2, c.G / 2, c.B / 2);
}

// Percent is the share of Color1: 25 percent of a channel at 200 with one at 100 gives 125. The
// limits are tested before clNone, so at 100 or more Color1 is returned even if it is clNone, and
// at 0 or less Color2 likewise; in between, a missing colour yields the other one.
TColor MixColors(TColor Color1, TColor Color2, Integer Percent) {
  if (Percent >= 100) return Color1;
  if (Percent <= 0 || Color1 == clNone) return Color2;
  if (Color2 == clNone) return Color1;
  TRgb a = RgbOf(Color1), b = RgbOf(Color2);
  const Double p = Percent / 100.0;
  auto mix = [p](Integer c1, Integer c2) { return std::min<Integer>(255, static_cast<Integer>(Round(p * c1 + (1 - p) * c2))); };
  return ColorOf(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
}

// The contrast ratio as WCAG defines it, from the relative luminance of both colours. The order of
// the arguments does not matter; equal colours give 1, black and white give 1.05 / 0.05 = 21.
Double ContrastRatio(TColor Color1, TColor Color2) {
  auto luminance = [](TColor Color) {
    auto linear = [](Integer V) {
      const Double c = V / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const TRgb c = RgbOf(Color);
    return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
  };
  const Double a = luminance(Color1), b = luminance(Color2);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor MixSelectionColor(TColor SelectionColor, TColor CellColor, bool Mixer, Integer Percent) {
  return Mixer ? MixColors(SelectionColor, CellColor, Percent) : SelectionColor;
}

// Changes each channel by Percent of its own value: 100 becomes 150 at 50 and 50 at -50, while 200
// at 50 would be 300 and is clipped to 255. Black stays black at any percentage.
TColor ShiftColorPercent(TColor Color, Integer Percent) {
  TRgb c = RgbOf(Color);
  auto shift = [&](Integer v) { return static_cast<Integer>(Round(Double(v) * Percent / 100 + v)); };
  return ColorOf(shift(c.R), shift(c.G), shift(c.B));
}

void FillRectColor(TCanvas* Canvas, TRect Rect, TColor Color) {
  if (!Canvas || Color == clNone || Rect.right <= Rect.left || Rect.bottom <= Rect.top) return;
  // The temporary TFills is destroyed at the end of this statement, which leaves the brush solid
  // in Color.
  TFills(Canvas).Fill(Rect, Color);
}

void PaintDropTriangle(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
  if (!Canvas) return;
  TFills fills(Canvas);
  // Three rows of 6, 4 and 2 pixels, each a pixel further in on both sides, form a triangle
  // pointing down.
  for (Integer row = 0; row < 3; ++row) fills.HLine(X + row, X + 6 - row, Y + row, Color);
}

// Draws a bar from the middle of Rect, to the right for a positive Value and to the left for a
// negative one. With 100 pixels left after the inset and a Maximum of 100, a Value of 30 gives a
// bar of 15 pixels, as each side has 50.
void PaintBalanceBar(TCanvas* Canvas, TRect Rect, Integer Value, TColor PositiveColor, TColor NegativeColor,
                     bool ShowText, Integer Maximum) {
  if (!Canvas || Maximum <= 0) return;
  if (!GridUtilInternal::Shrink(Rect, 2)) return;
  // Limited before both uses, so the bar stays inside Rect and the text shows the limited number:
  // 150 with a Maximum of 100 reads "100".
  Value = std::clamp(Value, -Maximum, Maximum);
  Integer half = static_cast<Integer>((Int64(Rect.right) - Rect.left) / 2), centre = Rect.left + half;
  Integer width = static_cast<Integer>(Round(Double(half) * Value / Maximum));
  if (width > 0) FillRectColor(Canvas, TRect{centre, Rect.top, centre + width, Rect.bottom}, PositiveColor);
  if (width < 0) FillRectColor(Canvas, TRect{centre + width, Rect.top, centre, Rect.bottom}, NegativeColor);
  if (!ShowText) return;
  // A clear brush keeps the text's background from covering the bar just drawn.
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextRect(Rect, IntToStr(Value), TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  Canvas->GetBrush()->SetStyle(bsSolid);
}

// Draws the circle and two radii in grey, then flood-fills the sector between them. The sector
// starts at the top and runs clockwise with FloodUp, counterclockwise without it. At 25 percent
// with FloodUp the second radius points right; at 100 both coincide at the top and the whole
// circle is filled.
void PaintPieChart(TCanvas* Canvas, TRect Rect, TColor Color, bool FloodUp, Integer Percentage) {
  if (!Canvas || Int64(Rect.right) - Rect.left < 3 || Int64(Rect.bottom) - Rect.top < 3) return;
  const TColor grey = 0x808080;
  Canvas->GetPen()->SetColor(grey);
  Canvas->GetPen()->SetWidth(1);
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->Ellipse(Rect);
  Integer cx = GridUtilInternal::Middle(Rect.left, Rect.right), cy = GridUtilInternal::Middle(Rect.top, Rect.bottom);
  Double rx = (Double(Rect.right) - Rect.left) / 2.0, ry = (Double(Rect.bottom) - Rect.top) / 2.0;
  Canvas->MoveTo(cx, cy);
  Canvas->LineTo(cx, Rect.top);
  Percentage = std::clamp(Percentage, 0, 100);
  Double sign = FloodUp ? 1.0 : -1.0;
  // Angle is measured from straight up and Part is the share of the radius; sign mirrors the point
  // to the other side of the vertical line.
  auto at = [&](Double Angle, Double Part) {
    return TPoint{cx + static_cast<Integer>(Round(sign * std::sin(Angle) * rx * Part)),
                  cy - static_cast<Integer>(Round(std::cos(Angle) * ry * Part))};
  };
  Double angle = Percentage * 2 * std::numbers::pi / 100;
  TPoint end = at(angle, 1.0);
  Canvas->MoveTo(cx, cy);
  Canvas->LineTo(end.x, end.y);
  Canvas->GetBrush()->SetStyle(bsSolid);
  if (Percentage == 0) return;
  // Half the angle and half the radius lie in the middle of the sector, away from its edges.
  TPoint seed = at(angle / 2, 0.5);
  if (Canvas->GetPixels(seed.x, seed.y) == grey) return;  // sector too thin to hold a seed
  Canvas->GetBrush()->SetColor(Color);
  // The fill spreads over every colour until it meets grey, so the outline and both radii have to
  // be complete before this call.
  Canvas->FloodFill(seed.x, seed.y, grey, fsBorder);
}

namespace {

// The ten points of a star inside Box, the first straight up, stepping clockwise by pi / 5.
std::vector<TPoint> StarPoints(const TRect& Box) {
  // The box excludes its right and bottom edges, hence the - 1: a box from 0 to 11 has its centre
  // at 5 and a radius of 5, so the tips stay on pixels 0 to 10.
  Double cx = (Double(Box.left) + Box.right - 1) / 2.0, cy = (Double(Box.top) + Box.bottom - 1) / 2.0;
  Double rx = (Double(Box.right) - Box.left - 1) / 2.0, ry = (Double(Box.bottom) - Box.top - 1) / 2.0;
  std::vector<TPoint> points;
  for (Integer k = 0; k < 10; ++k) {
    // Even points are the tips, odd ones the notches at 0.4 of the radius. Point 0 is the top tip
    // and point 5 the notch straight below the centre, which the half star relies on.
    Double part = k % 2 == 0 ? 1.0 : 0.4, angle = k * std::numbers::pi / 5;
    points.push_back(TPoint{static_cast<Integer>(Round(cx + std::sin(angle) * rx * part)),
                            static_cast<Integer>(Round(cy - std::cos(angle) * ry * part))});
  }
  return points;
}

// An arrow filling Box pointing up, turned by Turn quarter turns clockwise.
std::vector<TPoint> ArrowPoints(const TRect& Box, Integer Turn) {
  // Unit outline (x, y in 0..6, pointing up): head over the upper half, shaft a third wide.
  static const Integer unit[7][2] = {{3, 0}, {6, 3}, {4, 3}, {4, 6}, {2, 6}, {2, 3}, {0, 3}};
  const Int64 w = Int64(Box.right) - Box.left - 1, h = Int64(Box.bottom) - Box.top - 1;
  std::vector<TPoint> points;
  for (const auto& p : unit) {
    Integer x = p[0], y = p[1];
    // One quarter turn takes the tip from (3, 0) to (6, 3), that is from up to right. The pair is
    // built from the old x and y before either is overwritten.
    for (Integer i = 0; i < Turn; ++i) std::tie(x, y) = std::pair{6 - y, x};
    points.push_back(TPoint{static_cast<Integer>(Box.left + x * w / 6), static_cast<Integer>(Box.top + y * h / 6)});
  }
  return points;
}

}  // namespace

void PaintCellShape(TCanvas* Canvas, TRect Rect, TColor PenColor, TColor BrushColor, TCellShape Shape, Integer Width,
                    Integer Height) {
  if (!Canvas || Width <= 0 || Height <= 0 || Rect.right <= Rect.left || Rect.bottom <= Rect.top) return;
  // These shapes need equal sides, so the smaller one is used for both.
  if (Shape == csCircle || Shape == csSquare || Shape == csRoundSquare) Width = Height = std::min(Width, Height);
  // A figure larger than its cell is cut at the cell's edges.
  Width = static_cast<Integer>(std::min<Int64>(Width, Int64(Rect.right) - Rect.left));
  Height = static_cast<Integer>(std::min<Int64>(Height, Int64(Rect.bottom) - Rect.top));
  GridUtilInternal::TClipTo clip(Canvas, Rect);
  Integer left = static_cast<Integer>(Rect.left + (Int64(Rect.right) - Rect.left - Width) / 2);
  Integer top = static_cast<Integer>(Rect.top + (Int64(Rect.bottom) - Rect.top - Height) / 2);
  TRect box{left, top, left + Width, top + Height};
  // r and b are the last pixels inside the box, for the polygon corners. Rectangle, Ellipse and
  // RoundRect take the exclusive box instead, and the straight lines run to box.right or
  // box.bottom because LineTo leaves out its end point.
  Integer r = box.right - 1, b = box.bottom - 1, cx = left + (Width - 1) / 2, cy = top + (Height - 1) / 2;
  // Without a pen colour the outline takes the fill's colour; without a brush colour only the
  // outline is drawn.
  Canvas->GetPen()->SetColor(PenColor == clNone ? BrushColor : PenColor);
  Canvas->GetPen()->SetWidth(1);
  Canvas->GetBrush()->SetStyle(BrushColor == clNone ? bsClear : bsSolid);
  if (BrushColor != clNone) Canvas->GetBrush()->SetColor(BrushColor);
  Integer corner = std::max(2, std::min(Width, Height) / 3);
  switch (Shape) {
    case csRectangle:
    case csSquare: Canvas->Rectangle(box); break;
    case csCircle:
    case csEllips: Canvas->Ellipse(box); break;
    case csRoundRect:
    case csRoundSquare: Canvas->RoundRect(box, corner, corner); break;
    case csTriangleLeft: Canvas->Polygon({{r, box.top}, {r, b}, {box.left, cy}}); break;
    case csTriangleRight: Canvas->Polygon({{box.left, box.top}, {box.left, b}, {r, cy}}); break;
    case csTriangleUp: Canvas->Polygon({{box.left, b}, {r, b}, {cx, box.top}}); break;
    case csTriangleDown: Canvas->Polygon({{box.left, box.top}, {r, box.top}, {cx, b}}); break;
    case csDiamond: Canvas->Polygon({{cx, box.top}, {r, cy}, {cx, b}, {box.left, cy}}); break;
    case csLineVert:
      Canvas->MoveTo(cx, box.top);
      Canvas->LineTo(cx, box.bottom);
      break;
    case csLineHorz:
      Canvas->MoveTo(box.left, cy);
      Canvas->LineTo(box.right, cy);
      break;
    case csStar: Canvas->Polygon(StarPoints(box)); break;
    case csHalfStar: {
      // The left half: from the inner point straight down round to the top point.
      std::vector<TPoint> star = StarPoints(box);
      Canvas->Polygon({star[5], star[6], star[7], star[8], star[9], star[0]});
      break;
    }
    case csArrowUp: Canvas->Polygon(ArrowPoints(box, 0)); break;
    case csArrowRight: Canvas->Polygon(ArrowPoints(box, 1)); break;
    case csArrowDown: Canvas->Polygon(ArrowPoints(box, 2)); break;
    case csArrowLeft: Canvas->Polygon(ArrowPoints(box, 3)); break;
  }
  // Undoes a clear style set above, so that later fills with this brush are solid.
  Canvas->GetBrush()->SetStyle(bsSolid);
}

// The monitor's pixels per inch relative to 96, for example 1.5 at 144. It is 1 without a control,
// a parent form or a monitor, and for a form that is not scaled.
Single ControlDpiScale(TControl* Control) {
  TCustomForm* form = Control ? GetParentForm(Control) : nullptr;
  if (!form || !form->GetScaled()) return 1;
  TMonitor* monitor = form->GetMonitor();
  return monitor ? static_cast<Single>(monitor->GetPixelsPerInch()) / 96 : 1;
}
