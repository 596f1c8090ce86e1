// Lines, shapes, region painting, pixels, flood fill and paths with GDI's pixel rules.
#include "platform/win/GdiInternal.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace gdi {

namespace {

// A drawing target that, while the DC records a path, records instead of painting.
struct TCtx : TDrawTarget {
  // While a path is recorded, only D is set: S stays null and no draw scope is opened, so the
  // bitmap is neither pulled nor marked as changed. Otherwise the base class opens the surface for
  // drawing.
  bool Open(HDC ADC) {
    HDC__* d = DCOf(ADC);
    if (d && d->PathOpen) {   // recording: nothing is painted
      D = d;
      return true;
    }
    return TDrawTarget::Open(ADC);
  }
  // False both while recording and when the DC has no surface, so S may be used after this returns
  // true.
  bool Painting() const { return S && !D->PathOpen; }
  // The brush origin is kept in device coordinates and moved here, since painting happens in
  // surface coordinates.
  POINT BrushOrigin() const { return POINT{D->S.BrushOrg.x + D->Origin.x, D->S.BrushOrg.y + D->Origin.y}; }
};

// Rounds to a pixel as LogToDev does, but stays in doubles and does not clamp.
TPointD DevPoint(HDC__* D, int X, int Y) {
  TMapping m = MappingOf(D);
  return TPointD{std::floor(m.ToDevX(X) + 0.5), std::floor(m.ToDevY(Y) + 0.5)};
}

// Point lists of the figures a drawing call makes, kept from call to call by each user
// (thread_local): once grown they take new figures without allocating.
class TFigureStore {
public:
  void Clear() {
    // An unusually large drawing would otherwise hold its memory for the life of the thread;
    // swapping with an empty vector frees it.
    if (FLists.size() > MaxLists) std::vector<std::vector<TPointD>>().swap(FLists);
    Reused(FFigures);
  }
  // The empty point list of a new figure.
  std::vector<TPointD>& Add(bool AClosed) {
    const std::size_t i = FFigures.size();
    // Growing the outer vector may move the lists, which invalidates references returned earlier.
    // Fill one figure completely before adding the next.
    if (i == FLists.size()) FLists.emplace_back();
    FFigures.push_back(TFigure{{}, AClosed});
    return Reused(FLists[i]);
  }
  std::span<const TFigure> Figures() {
    // The spans are set only now, because the lists may still have grown or moved while they were
    // being filled. They hold until the store is next changed.
    for (std::size_t i = 0; i < FFigures.size(); ++i) FFigures[i].Points = FLists[i];
    return FFigures;
  }

private:
  static constexpr std::size_t MaxLists = 1024;
  std::vector<std::vector<TPointD>> FLists;
  std::vector<TFigure> FFigures;
};

// The figures in surface coordinates: themselves where the device's origin is the surface's.
std::span<const TFigure> ToSurface(HDC__* D, std::span<const TFigure> AFigures) {
  // The result is either the caller's own figures or the thread's store, which the next call on
  // this thread overwrites, so it must not be kept.
  if (D->Origin.x == 0 && D->Origin.y == 0) return AFigures;
  thread_local TFigureStore moved;
  moved.Clear();
  for (const TFigure& f : AFigures) {
    std::vector<TPointD>& p = moved.Add(f.Closed);
    p.assign(f.Points.begin(), f.Points.end());
    for (auto& q : p) { q.first += D->Origin.x; q.second += D->Origin.y; }
  }
  return moved.Figures();
}

// Records or draws figures given in device pixel coordinates: the brush fills the pixels whose
// centres lie inside, the pen outlines them.
void Figures(TCtx& C, std::span<const TFigure> AFigures, bool AFill, bool AStroke) {
  HDC__* D = C.D;
  // The points are copied because callers reuse their lists for the next drawing. They are
  // recorded in device pixels, so changing the mapping later does not move a path already
  // recorded.
  if (D->PathOpen) {
    for (const TFigure& f : AFigures) {
      if (f.Points.empty()) continue;
      D->Path.push_back(TPathFigure{std::vector<TPointD>(f.Points.begin(), f.Points.end()), f.Closed});
    }
    return;
  }
  if (!C.Painting()) return;
  const std::span<const TFigure> surf = ToSurface(D, AFigures);
  TPenInfo pen = PenInfoOf(D);
  // Only the clip's rows can change: outlines far beyond them are not rasterised there.
  const RECT band = C.Clip().Box();
  TPenPixels pix;
  // The pen's pixels are worked out before the brush paints, though they are painted last, because
  // the fill has to leave them out.
  if (AStroke) pix = StrokePixels(pen, surf, &band);
  if (AFill) {
    TPaint paint = BrushPaint(D, D->S.Brush, C.BrushOrigin());
    if (!paint.None) {
      TRgnSet fill = FillPolygons(surf, D->S.PolyFillMode, &band);
      // Without this a pixel on the outline would get the brush and then the pen, which gives a
      // wrong colour with raster operations such as XOR that use what is already there.
      if (!pix.Fore.Empty()) fill = TRgnSet::Combine(fill, pix.Fore, RGN_DIFF);
      PaintSetClipped(*C.S, fill, C.Clip(), paint);
    }
  }
  if (AStroke) PaintPen(D, *C.S, pix, pen, C.Clip());
}

void Figure(TCtx& C, std::span<const TPointD> APoints, bool AClosed, bool AFill, bool AStroke) {
  const TFigure figure{APoints, AClosed};
  Figures(C, {&figure, 1}, AFill, AStroke);
}

// Device bounding box of a logical rectangle, as pixel coordinates of the outline (right and
// bottom edge left out), shrunk for an inside-frame pen.
struct TBox {
  double L, T, R, B;
  // The edges are those of the last pixels, so R equal to L is still one pixel wide. A logical
  // rectangle of no width gives R = L - 1, which is empty.
  bool Empty() const { return R < L || B < T; }
};

TBox ShapeBox(HDC__* D, int ALeft, int ATop, int ARight, int ABottom) {
  RECT r = LogRectToDev(D, RECT{ALeft, ATop, ARight, ABottom});
  // The right and bottom edges are exclusive, so the outline runs through the pixels before them:
  // 0 to 10 becomes 0 to 9.
  TBox b{double(r.left), double(r.top), double(r.right - 1), double(r.bottom - 1)};
  TPenInfo pen = PenInfoOf(D);
  // The outline is moved inwards by about half the pen, so that the stroke centred on it stays
  // within the rectangle.
  if (pen.InsideFrame && pen.Wide) {
    b.L += pen.Width / 2;
    b.T += pen.Width / 2;
    b.R -= (pen.Width - 1) / 2;
    b.B -= (pen.Width - 1) / 2;
  }
  return b;
}

// The angle of a point as the ellipse's own parameter, with y turned to point upwards. Dividing by
// the radii makes the ellipse a circle: with radii 20 and 10, an offset 20 right and 10 up gives
// (1, 1), so 45 degrees. With a zero radius the division is left out.
double AngleOf(double CX, double CY, double RX, double RY, TPointD P) {
  double dx = P.first - CX, dy = CY - P.second;
  if (RX > 0 && RY > 0) { dx /= RX; dy /= RY; }
  return std::atan2(dy, dx);
}

// The arc of the ellipse in the box from the start radial to the end radial in the DC's direction.
std::vector<TPointD> ArcPoints(HDC__* D, const TBox& B, TPointD AStart, TPointD AEnd) {
  double cx = (B.L + B.R) / 2, cy = (B.T + B.B) / 2, rx = (B.R - B.L) / 2, ry = (B.B - B.T) / 2;
  double a0 = AngleOf(cx, cy, rx, ry, AStart), a1 = AngleOf(cx, cy, rx, ry, AEnd);
  // atan2 gives angles within half a turn either way, so the difference may have the wrong sign
  // for the direction. Whole turns are added or taken off until it fits: from 90 to 0 degrees is
  // -90 clockwise but 270 counterclockwise. Equal angles give a full turn, the whole ellipse.
  double sweep = a1 - a0;
  if (D->S.ArcDirection == AD_COUNTERCLOCKWISE) {
    while (sweep <= 1e-12) sweep += 2 * M_PI;
  } else {
    while (sweep >= -1e-12) sweep -= 2 * M_PI;
  }
  std::vector<TPointD> pts;
  EllipsePoints(cx, cy, rx, ry, a0, sweep, true, pts);
  return pts;
}

const std::vector<TPointD>& EllipseFigure(const TBox& B) {
  // Callers often fill an ellipse and then outline the same one: the last figure is kept.
  thread_local TBox lastBox{0, 0, -1, -1};
  thread_local std::vector<TPointD> last;
  // The start value is an empty box, which Ellipse turns away before calling, so the first call
  // does compute the points. The returned reference is good until this thread asks for another
  // box.
  if (!(B.L == lastBox.L && B.T == lastBox.T && B.R == lastBox.R && B.B == lastBox.B)) {
    last.clear();
    EllipsePoints((B.L + B.R) / 2, (B.T + B.B) / 2, (B.R - B.L) / 2, (B.B - B.T) / 2, 0, 2 * M_PI, false, last);
    lastBox = B;
  }
  return last;
}

std::array<TPointD, 4> RectFigure(const TBox& B) { return {{{B.L, B.T}, {B.R, B.T}, {B.R, B.B}, {B.L, B.B}}}; }

// The position is kept in logical units, so a change of mapping also changes the pixel at which
// the next line starts.
void SetCurrent(HDC__* D, int X, int Y) { D->S.CurPos = POINT{X, Y}; }

// The open figure a path is extending, started at the current position when there is none.
TPathFigure& OpenFigure(HDC__* D) {
  // A closed figure takes no more points, so drawing after CloseFigure begins a new one at the
  // current position.
  if (D->Path.empty() || D->Path.back().Closed) {
    TPointD p = DevPoint(D, D->S.CurPos.x, D->S.CurPos.y);
    D->Path.push_back(TPathFigure{{p}, false});
  }
  return D->Path.back();
}

// Lines from the current position through the points; the current position moves along.
BOOL LinesFromCurrent(HDC ADC, const POINT* APoints, std::size_t ACount) {
  TCtx c;
  if (!c.Open(ADC) || (!APoints && ACount)) return FALSE;
  // No points is a success that leaves the position alone, and it guards the access to the last
  // point below.
  if (!ACount) return TRUE;
  HDC__* D = c.D;
  if (D->PathOpen) {
    TPathFigure& f = OpenFigure(D);
    for (std::size_t i = 0; i < ACount; ++i) f.Points.push_back(DevPoint(D, APoints[i].x, APoints[i].y));
  } else {
    thread_local std::vector<TPointD> fig;
    Reused(fig).push_back(DevPoint(D, D->S.CurPos.x, D->S.CurPos.y));
    for (std::size_t i = 0; i < ACount; ++i) fig.push_back(DevPoint(D, APoints[i].x, APoints[i].y));
    Figure(c, fig, false, false, true);
  }
  // Taken from the caller's logical point rather than the rounded pixel, so a chain of lines
  // gathers no rounding error.
  SetCurrent(D, APoints[ACount - 1].x, APoints[ACount - 1].y);
  return TRUE;
}

// Strokes a figure in device pixels that starts at the current position; an open path takes the
// points after the first into its open figure instead.
void ContinueFigure(TCtx& C, const std::vector<TPointD>& APoints) {
  // The first point is skipped since the open figure already ends there, or has just been started
  // there. APoints must therefore hold at least one point.
  if (C.D->PathOpen) {
    TPathFigure& f = OpenFigure(C.D);
    f.Points.insert(f.Points.end(), APoints.begin() + 1, APoints.end());
  } else {
    Figure(C, APoints, false, false, true);
  }
}

// Moves the current position to a point given in device pixels.
void SetCurrentToDev(HDC__* D, const TPointD& P) {
  // The position is rounded to whole logical units. In MM_LOMETRIC at 96 DPI, pixel 10 becomes
  // 26.46 and so 26, which maps back to 9.83 and pixel 10 again.
  TMapping m = MappingOf(D);
  SetCurrent(D, static_cast<int>(std::lround(m.ToLogX(P.first))), static_cast<int>(std::lround(m.ToLogY(P.second))));
}

RECT RegionRectToSurf(HDC__* D, const RECT& R) { return LogRectToSurf(D, R); }

// A region given in logical units, in surface coordinates.
TRgnSet LogRegionToSurf(HDC__* D, const TRgnSet& ARgn) {
  // Without scaling a shift is enough, and mapping the logical zero point gives its amount,
  // origins included.
  if (MappingOf(D).Identity()) {
    TRgnSet r = ARgn;
    POINT o = LogToSurf(D, 0, 0);
    r.Offset(o.x, o.y);
    return r;
  }
  TRgnSet out;
  // With scaling each rectangle is mapped by itself, which also sorts its corners again when y is
  // flipped, and the results are joined.
  for (const RECT& r : ARgn.Rects()) out = TRgnSet::Combine(out, TRgnSet(RegionRectToSurf(D, r)), RGN_OR);
  return out;
}

// Windows allows a system colour index plus one in place of a brush handle: (HBRUSH)(COLOR_WINDOW
// + 1) is 6 and gives index 5. Values from 1 to 31 are read that way and anything else is passed
// on as a handle.
HBRUSH ResolveBrush(HBRUSH ABrush) {
  auto v = reinterpret_cast<std::uintptr_t>(ABrush);
  if (v > 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));
  return ABrush;
}

// Paints a region or a rectangle, both in logical units. ALogRect is read when ALogical is null,
// so one of them must be given. While a path is recorded the call succeeds without painting or
// recording anything.
BOOL PaintRegion(HDC ADC, const TRgnSet* ALogical, const RECT* ALogRect, HBRUSH ABrush, bool AInvert) {
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  if (!c.Painting()) return TRUE;
  const TRgnSet set = ALogical ? LogRegionToSurf(c.D, *ALogical) : TRgnSet(LogRectToSurf(c.D, *ALogRect));
  if (AInvert) {
    // XOR with all ones inverts the pixels, so the same call a second time brings the old picture
    // back.
    PaintSetClipped(*c.S, set, c.Clip(), SolidPaint(0xFFFFFFFF, R2_XORPEN));
    return TRUE;
  }
  TPaint p = BrushPaint(c.D, ResolveBrush(ABrush), c.BrushOrigin());
  // These fills replace what is there, whatever raster operation the DC has selected.
  p.Rop2 = R2_COPYPEN;
  PaintSetClipped(*c.S, set, c.Clip(), p);
  return TRUE;
}

}  // namespace

}  // namespace gdi

using namespace gdi;

BOOL MoveToEx(HDC ADC, int X, int Y, POINT* AOld) {
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  // The old position is stored before it is replaced.
  if (AOld) *AOld = c.D->S.CurPos;
  SetCurrent(c.D, X, Y);
  // A move always begins a new figure in the path, and leaves the one before it open.
  if (c.D->PathOpen) c.D->Path.push_back(TPathFigure{{DevPoint(c.D, X, Y)}, false});
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC ADC, POINT* APoint) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !APoint) return FALSE;
  *APoint = d->S.CurPos;
  return TRUE;
}

BOOL LineTo(HDC ADC, int X, int Y) {
  POINT p{X, Y};
  return LinesFromCurrent(ADC, &p, 1);
}

BOOL PolylineTo(HDC ADC, const POINT* APoints, DWORD ACount) { return LinesFromCurrent(ADC, APoints, ACount); }

namespace {

// Draws consecutive runs of logical points as figures, ACounts[i] points each; false, drawing
// nothing, when a run has fewer than two points.
template <typename TCount>
bool DrawRuns(TCtx& C, const POINT* APoints, const TCount* ACounts, TCount ARuns, bool AClosed, bool AFill) {
  // All counts are checked first, so that a bad one late in the list does not leave half a
  // drawing. This also rules out negative counts.
  for (TCount i = 0; i < ARuns; ++i)
    if (ACounts[i] < 2) return false;
  thread_local TFigureStore store;
  store.Clear();
  const POINT* p = APoints;
  for (TCount i = 0; i < ARuns; ++i) {
    std::vector<TPointD>& f = store.Add(AClosed);
    for (TCount k = 0; k < ACounts[i]; ++k) f.push_back(DevPoint(C.D, p[k].x, p[k].y));
    p += ACounts[i];
  }
  // All runs go out in one call, so overlapping polygons are filled together under the DC's fill
  // mode and can form holes.
  Figures(C, store.Figures(), AFill, true);
  return true;
}

}  // namespace

BOOL PolyPolyline(HDC ADC, const POINT* APoints, const DWORD* ACounts, DWORD APolylines) {
  TCtx c;
  if (!c.Open(ADC) || !APoints || !ACounts) return FALSE;
  return DrawRuns(c, APoints, ACounts, APolylines, false, false);
}

BOOL Polyline(HDC ADC, const POINT* APoints, int ACount) {
  // Checked before the cast, which would turn a negative count into a huge one.
  if (ACount < 2) return FALSE;
  DWORD n = static_cast<DWORD>(ACount);
  return PolyPolyline(ADC, APoints, &n, 1);
}

BOOL PolyPolygon(HDC ADC, const POINT* APoints, const int* ACounts, int APolygons) {
  TCtx c;
  if (!c.Open(ADC) || !APoints || !ACounts || APolygons <= 0) return FALSE;
  return DrawRuns(c, APoints, ACounts, APolygons, true, true);
}

BOOL Polygon(HDC ADC, const POINT* APoints, int ACount) { return PolyPolygon(ADC, APoints, &ACount, 1); }

BOOL Rectangle(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  TBox b = ShapeBox(c.D, ALeft, ATop, ARight, ABottom);
  // Nothing to draw still counts as success.
  if (b.Empty()) return TRUE;
  const std::array<TPointD, 4> corners = RectFigure(b);
  Figure(c, corners, true, true, true);
  return TRUE;
}

BOOL RoundRect(HDC ADC, int ALeft, int ATop, int ARight, int ABottom, int AWidth, int AHeight) {
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  TBox b = ShapeBox(c.D, ALeft, ATop, ARight, ABottom);
  if (b.Empty()) return TRUE;
  int w = LogLengthToDevX(c.D, AWidth), h = LogLengthToDevY(c.D, AHeight);
  // Corners this small are square. Rectangle gets the logical values again, because it maps and
  // shrinks the box itself.
  if (w <= 1 || h <= 1) return Rectangle(ADC, ALeft, ATop, ARight, ABottom);
  thread_local std::vector<TPointD> outline;
  RoundRectOutline(b.L, b.T, b.R, b.B, w - 1, h - 1, Reused(outline));
  Figure(c, outline, true, true, true);
  return TRUE;
}

BOOL Ellipse(HDC ADC, int ALeft, int ATop, int ARight, int ABottom) {
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  TBox b = ShapeBox(c.D, ALeft, ATop, ARight, ABottom);
  if (b.Empty()) return TRUE;
  Figure(c, EllipseFigure(b), true, true, true);
  return TRUE;
}

namespace {
enum TArcKind { akArc, akArcTo, akChord, akPie };

BOOL ArcShape(HDC ADC, TArcKind AKind, int ALeft, int ATop, int ARight, int ABottom, int XS, int YS, int XE, int YE) {
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  HDC__* D = c.D;
  TBox b = ShapeBox(D, ALeft, ATop, ARight, ABottom);
  if (b.Empty()) return TRUE;
  // The start and end points need not lie on the ellipse; just their direction from its centre
  // counts.
  std::vector<TPointD> pts = ArcPoints(D, b, DevPoint(D, XS, YS), DevPoint(D, XE, YE));
  switch (AKind) {
    case akArc: Figure(c, pts, false, false, true); break;
    case akArcTo: {
      // Putting the current position first makes the line that leads to the start of the arc.
      // Afterwards the position moves to the arc's last point.
      pts.insert(pts.begin(), DevPoint(D, D->S.CurPos.x, D->S.CurPos.y));
      ContinueFigure(c, pts);
      SetCurrentToDev(D, pts.back());
      break;
    }
    case akChord: Figure(c, pts, true, true, true); break;
    case akPie:
      // With the centre as first point, closing the figure supplies both straight sides of the
      // pie.
      pts.insert(pts.begin(), TPointD{std::round((b.L + b.R) / 2), std::round((b.T + b.B) / 2)});
      Figure(c, pts, true, true, true);
      break;
  }
  return TRUE;
}
}  // namespace

BOOL Arc(HDC ADC, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
  return ArcShape(ADC, akArc, L, T, R, B, XS, YS, XE, YE);
}
BOOL ArcTo(HDC ADC, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
  return ArcShape(ADC, akArcTo, L, T, R, B, XS, YS, XE, YE);
}
BOOL Chord(HDC ADC, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
  return ArcShape(ADC, akChord, L, T, R, B, XS, YS, XE, YE);
}
BOOL Pie(HDC ADC, int L, int T, int R, int B, int XS, int YS, int XE, int YE) {
  return ArcShape(ADC, akPie, L, T, R, B, XS, YS, XE, YE);
}

BOOL AngleArc(HDC ADC, int X, int Y, DWORD ARadius, float AStartAngle, float ASweepAngle) {
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  HDC__* D = c.D;
  TPointD centre = DevPoint(D, X, Y);
  // The radius is limited to 2^24 before the cast so that it fits an int. It is scaled by the
  // horizontal resolution and used for both axes, which gives a circle in pixels.
  double r = LogLengthToDevX(D, static_cast<int>(std::min<DWORD>(ARadius, 1u << 24)));
  std::vector<TPointD> pts{DevPoint(D, D->S.CurPos.x, D->S.CurPos.y)};
  // Degrees become radians, and a positive sweep runs counterclockwise; the DC's arc direction is
  // not consulted. The arc is added after the current position, which gives the line that joins
  // them.
  EllipsePoints(centre.first, centre.second, r, r, AStartAngle * M_PI / 180, ASweepAngle * M_PI / 180, true, pts);
  ContinueFigure(c, pts);
  SetCurrentToDev(D, pts.back());
  return TRUE;
}

namespace {
// Appends one cubic curve without its starting point, so curves joined end to end do not repeat
// the shared one. The length of the control polygon is at least that of the curve and sets the
// number of steps, about one per two pixels: 100 pixels give 50, within 2 to 4000. At the last
// step t is 1, which gives P3 exactly.
void BezierPoints(TPointD P0, TPointD P1, TPointD P2, TPointD P3, std::vector<TPointD>& AOut) {
  double len = std::hypot(P1.first - P0.first, P1.second - P0.second) +
               std::hypot(P2.first - P1.first, P2.second - P1.second) +
               std::hypot(P3.first - P2.first, P3.second - P2.second);
  int n = std::clamp(static_cast<int>(len / 2), 2, 4000);
  for (int i = 1; i <= n; ++i) {
    double t = double(i) / n, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    AOut.emplace_back(a * P0.first + b * P1.first + c * P2.first + d * P3.first,
                      a * P0.second + b * P1.second + c * P2.second + d * P3.second);
  }
}

BOOL Bezier(HDC ADC, const POINT* APoints, DWORD ACount, bool AFromCurrent) {
  TCtx c;
  if (!c.Open(ADC) || !APoints) return FALSE;
  HDC__* D = c.D;
  std::vector<TPointD> in;
  if (AFromCurrent) in.push_back(DevPoint(D, D->S.CurPos.x, D->S.CurPos.y));
  for (DWORD i = 0; i < ACount; ++i) in.push_back(DevPoint(D, APoints[i].x, APoints[i].y));
  // One starting point and three more per curve, so 4, 7 or 10 points; from the current position
  // the caller passes 3, 6 or 9. Any other count fails before drawing, and this also ensures that
  // the last point read below exists.
  if (in.size() < 4 || (in.size() - 1) % 3 != 0) return FALSE;
  std::vector<TPointD> pts{in[0]};
  for (std::size_t i = 0; i + 3 < in.size(); i += 3) BezierPoints(in[i], in[i + 1], in[i + 2], in[i + 3], pts);
  if (AFromCurrent) ContinueFigure(c, pts);
  else Figure(c, pts, false, false, true);
  if (AFromCurrent) SetCurrent(D, APoints[ACount - 1].x, APoints[ACount - 1].y);
  return TRUE;
}
}  // namespace

BOOL PolyBezier(HDC ADC, const POINT* APoints, DWORD ACount) { return Bezier(ADC, APoints, ACount, false); }
BOOL PolyBezierTo(HDC ADC, const POINT* APoints, DWORD ACount) { return Bezier(ADC, APoints, ACount, true); }

int FillRect(HDC ADC, const RECT* ARect, HBRUSH ABrush) {
  if (!ARect) return FALSE;
  return PaintRegion(ADC, nullptr, ARect, ABrush, false);
}

int FrameRect(HDC ADC, const RECT* ARect, HBRUSH ABrush) {
  if (!ARect) return FALSE;
  TCtx c;
  if (!c.Open(ADC)) return FALSE;
  if (!c.Painting()) return TRUE;
  RECT r = LogRectToSurf(c.D, *ARect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // The frame is one logical unit thick but at least one pixel, as a unit may round to 0 in
  // MM_LOMETRIC.
  int bx = std::max(1, LogLengthToDevX(c.D, 1)), by = std::max(1, LogLengthToDevY(c.D, 1));
  TRgnSet ring = TRgnSet::Combine(TRgnSet(r), TRgnSet(RECT{r.left + bx, r.top + by, r.right - bx, r.bottom - by}),
                                  RGN_DIFF);
  TPaint p = BrushPaint(c.D, ResolveBrush(ABrush), c.BrushOrigin());
  p.Rop2 = R2_COPYPEN;
  PaintSetClipped(*c.S, ring, c.Clip(), p);
  return TRUE;
}

BOOL InvertRect(HDC ADC, const RECT* ARect) {
  if (!ARect) return FALSE;
  return PaintRegion(ADC, nullptr, ARect, nullptr, true);
}

BOOL FillRgn(HDC ADC, HRGN ARgn, HBRUSH ABrush) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r) return FALSE;
  TRgnSet copy = r->Set;
  return PaintRegion(ADC, &copy, nullptr, ABrush, false);
}

BOOL PaintRgn(HDC ADC, HRGN ARgn) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  // Uses the DC's brush, but FillRgn paints it as a plain copy, so the DC's raster operation has
  // no effect.
  return d ? FillRgn(ADC, ARgn, d->S.Brush) : FALSE;
}

BOOL InvertRgn(HDC ADC, HRGN ARgn) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r) return FALSE;
  TRgnSet copy = r->Set;
  return PaintRegion(ADC, &copy, nullptr, nullptr, true);
}

BOOL FrameRgn(HDC ADC, HRGN ARgn, HBRUSH ABrush, int AWidth, int AHeight) {
  std::lock_guard lock(Lock());
  TRegionObj* r = RegionOf(ARgn);
  if (!r || AWidth <= 0 || AHeight <= 0) return FALSE;
  const TRgnSet& s = r->Set;
  TRgnSet inner = s;
  // A pixel belongs to the inside if it is still covered after shifting the region by the frame
  // size in each of the four directions. For a square from 0 to 10 with width 2 and height 1 the
  // inside is 2 to 8 by 1 to 9, and the rest is the frame. This works in logical units, before
  // mapping.
  for (auto [dx, dy] : {std::pair{AWidth, 0}, {-AWidth, 0}, {0, AHeight}, {0, -AHeight}}) {
    TRgnSet moved = s;
    moved.Offset(dx, dy);
    inner = TRgnSet::Combine(inner, moved, RGN_AND);
  }
  TRgnSet ring = TRgnSet::Combine(s, inner, RGN_DIFF);
  return PaintRegion(ADC, &ring, nullptr, ABrush, false);
}

COLORREF SetPixel(HDC ADC, int X, int Y, COLORREF AColor) {
  TCtx c;
  // Fails while a path is recorded, as well as outside the clip below. The result on success is
  // the requested colour without its high byte, not one read back, so it cannot be mistaken for
  // CLR_INVALID.
  if (!c.Open(ADC) || !c.Painting()) return CLR_INVALID;
  POINT p = LogToSurf(c.D, X, Y);
  if (!c.Clip().Contains(p.x, p.y)) return CLR_INVALID;
  c.S->SetPixel(p.x, p.y, ColorRefToPixel(AColor));
  return AColor & 0xFFFFFF;
}

BOOL SetPixelV(HDC ADC, int X, int Y, COLORREF AColor) { return SetPixel(ADC, X, Y, AColor) != CLR_INVALID; }

COLORREF GetPixel(HDC ADC, int X, int Y) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return CLR_INVALID;
  // Opened for reading: separate DIB bits are still pulled in first, but nothing is marked or
  // written back.
  TDrawScope scope(d, false);
  TSurface* s = scope.Surface();
  POINT p = LogToSurf(d, X, Y);
  if (!s || !EffectiveClip(d).Contains(p.x, p.y)) return CLR_INVALID;
  return PixelToColorRef(s->Pixel(p.x, p.y));
}

BOOL ExtFloodFill(HDC ADC, int X, int Y, COLORREF AColor, UINT AType) {
  TCtx c;
  if (!c.Open(ADC) || !c.Painting()) return FALSE;
  POINT start = LogToSurf(c.D, X, Y);
  const TRgnSet& clip = c.Clip();
  if (!clip.Contains(start.x, start.y)) return FALSE;
  TSurface& s = *c.S;
  COLORREF key = AColor & 0xFFFFFF;
  auto inside = [&](int x, int y) {
    if (!clip.Contains(x, y)) return false;
    COLORREF col = PixelToColorRef(s.Pixel(x, y));
    // FLOODFILLSURFACE spreads over pixels of the given colour; any other type spreads until it
    // meets that colour.
    return AType == FLOODFILLSURFACE ? col == key : col != key;
  };
  if (!inside(start.x, start.y)) return FALSE;
  // scanline fill into a visited mask over the clip box
  RECT box = clip.Box();
  int w = box.right - box.left, h = box.bottom - box.top;
  // One byte for each pixel of the clip box, offset by its corner in mark. Since inside rejects
  // points outside the clip, marked points lie within the box.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
  auto mark = [&](int x, int y) -> std::uint8_t& { return seen[static_cast<std::size_t>(y - box.top) * w + (x - box.left)]; };
  std::vector<std::pair<int, std::pair<int, int>>> spans;
  std::vector<POINT> stack{start};
  while (!stack.empty()) {
    POINT p = stack.back();
    stack.pop_back();
    // A point may have been covered by another span after it was pushed, so it is tested again
    // here.
    if (mark(p.x, p.y) || !inside(p.x, p.y)) continue;
    int x0 = p.x, x1 = p.x;
    while (x0 - 1 >= box.left && !mark(x0 - 1, p.y) && inside(x0 - 1, p.y)) --x0;
    while (x1 + 1 < box.right && !mark(x1 + 1, p.y) && inside(x1 + 1, p.y)) ++x1;
    for (int x = x0; x <= x1; ++x) mark(x, p.y) = 1;
    // Spans are stored with an exclusive end. Painting waits until the whole area is known,
    // because inside reads the surface and new colours would mislead the search.
    spans.push_back({p.y, {x0, x1 + 1}});
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < box.top || ny >= box.bottom) continue;
      // Looks for places to continue in the rows above and below, under this span. One point per
      // unbroken run is enough, since the run is widened when it is taken from the stack; this
      // keeps the stack small.
      for (int x = x0; x <= x1; ++x)
        if (!mark(x, ny) && inside(x, ny)) {
          stack.push_back(POINT{x, ny});
          while (x + 1 <= x1 && inside(x + 1, ny)) ++x;
        }
    }
  }
  TPaint paint = BrushPaint(c.D, c.D->S.Brush, c.BrushOrigin());
  paint.Rop2 = R2_COPYPEN;
  // No clipping is needed, as each span was found within the clip.
  PaintSet(s, TRgnSet::FromSpans(spans), paint);
  return TRUE;
}

BOOL FloodFill(HDC ADC, int X, int Y, COLORREF AColor) { return ExtFloodFill(ADC, X, Y, AColor, FLOODFILLBORDER); }

// ---- Paths ----

BOOL BeginPath(HDC ADC) {
  // Starts recording and drops any earlier path. PathOpen means that drawing calls are recorded,
  // PathReady that a finished path waits to be used; EndPath switches from the first to the
  // second, and AbortPath clears both.
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return FALSE;
  d->Path.clear();
  d->PathOpen = true;
  d->PathReady = false;
  return TRUE;
}

BOOL EndPath(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !d->PathOpen) return FALSE;
  d->PathOpen = false;
  d->PathReady = true;
  return TRUE;
}

BOOL AbortPath(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return FALSE;
  d->Path.clear();
  d->PathOpen = d->PathReady = false;
  return TRUE;
}

BOOL CloseFigure(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !d->PathOpen || d->Path.empty()) return FALSE;
  // Just marks the figure; the closing line is made when it is drawn. The current position does
  // not move.
  d->Path.back().Closed = true;
  return TRUE;
}

namespace {
BOOL UsePath(HDC ADC, bool AFill, bool AStroke) {
  TCtx c;
  if (!c.Open(ADC) || !c.D->PathReady) return FALSE;
  std::vector<TFigure> figures;
  // Filling closes open figures, and that also closes their outline when the path is stroked in
  // the same call. The figures refer to the points in Path, so Path is cleared after drawing.
  for (auto& f : c.D->Path) figures.push_back(TFigure{f.Points, f.Closed || AFill});
  c.D->PathReady = false;
  Figures(c, figures, AFill, AStroke);
  c.D->Path.clear();
  return TRUE;
}
}  // namespace

BOOL StrokePath(HDC ADC) { return UsePath(ADC, false, true); }
BOOL FillPath(HDC ADC) { return UsePath(ADC, true, false); }
BOOL StrokeAndFillPath(HDC ADC) { return UsePath(ADC, true, true); }

BOOL WidenPath(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !d->PathReady) return FALSE;
  // the widened outline as the pixel area the pen would cover, traced back into rectangle figures
  TPenInfo pen = PenInfoOf(d);
  std::vector<TFigure> figures;
  for (auto& f : d->Path) figures.push_back(TFigure{f.Points, f.Closed});
  // This must come before the path is cleared, since the figures refer to its points. The path
  // stays ready and can then be filled or turned into a region.
  TRgnSet area = StrokePixels(pen, figures).Fore;
  d->Path.clear();
  for (const RECT& r : area.Rects())
    d->Path.push_back(TPathFigure{{{double(r.left), double(r.top)}, {double(r.right), double(r.top)},
                                   {double(r.right), double(r.bottom)}, {double(r.left), double(r.bottom)}},
                                  true});
  return TRUE;
}

// Uses up the path and returns a new region in device coordinates, filled under the DC's polygon
// fill mode. The caller has to delete it.
HRGN PathToRegion(HDC ADC) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d || !d->PathReady) return nullptr;
  std::vector<std::vector<TPointD>> figs;
  for (auto& f : d->Path) figs.push_back(f.Points);
  d->Path.clear();
  d->PathReady = false;
  return NewRegion(FillPolygons(figs, d->S.PolyFillMode));
}

int SelectClipPath(HDC ADC, int AMode) {
  HRGN r = PathToRegion(ADC);
  if (!r) return FALSE;
  // The region is already in the device coordinates that ExtSelectClipRgn expects. That function
  // copies it, so it can be deleted right after. The path is gone even if the mode is refused.
  int result = ExtSelectClipRgn(ADC, r, AMode);
  DeleteObject(r);
  return result != ERROR;
}
