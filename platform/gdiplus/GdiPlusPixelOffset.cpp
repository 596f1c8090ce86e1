// Strokes placed by the graphics' pixel offset mode.
//
// libgdiplus keeps the pixel offset mode a caller sets but draws as if it were None where it
// looks at pixels at all: while the world transform only translates and page units are pixels,
// an antialiased stroke has its pixel centres at whole coordinates (a 2-pixel line at x = 10
// covers 9.5 to 11.5). Its strokes under any other transform, its aliased strokes and all its
// fills already cover what mode Half gives (9 to 11). Under Half and HighQuality the bridge draws
// those antialiased strokes half a pixel up and to the left in device space, where GDI+ puts them
// and where they meet the fills.
#include <array>

#include "platform/gdiplus/GdiPlusInternal.h"

namespace gdip::bridge {

namespace {

bool HalfPixelMode(GpGraphics* AGraphics) {
  PixelOffsetMode offset = PixelOffsetModeInvalid;
  SmoothingMode smoothing = SmoothingModeInvalid;
  if (Lib().GdipGetPixelOffsetMode(AGraphics, &offset) != Ok || Lib().GdipGetSmoothingMode(AGraphics, &smoothing) != Ok)
    return false;
  const bool half = offset == PixelOffsetModeHalf || offset == PixelOffsetModeHighQuality;
  // The library antialiases in these two modes only.
  const bool antialiased = smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality;
  return half && antialiased;
}

// Whether the library moves the graphics' antialiased strokes by half a pixel: the world
// transform AWorld only translates, and a page unit is a pixel.
bool LibraryMovesStrokes(GpGraphics* AGraphics, GpMatrix* AWorld) {
  std::array<REAL, 6> m{};
  GpUnit unit = UnitWorld;
  REAL scale = 0;
  if (Lib().GdipGetMatrixElements(AWorld, m.data()) != Ok || Lib().GdipGetPageUnit(AGraphics, &unit) != Ok ||
      Lib().GdipGetPageScale(AGraphics, &scale) != Ok)
    return false;
  return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && (unit == UnitDisplay || unit == UnitPixel) && scale == 1;
}

// While it lives, the graphics' world transform is followed by a move of half a pixel up and to
// the left when its strokes are drawn at half pixels and the library would not put them there;
// the transform is put back after.
class THalfPixelStroke {
public:
  explicit THalfPixelStroke(GpGraphics* AGraphics) : FGraphics(AGraphics) {
    if (!AGraphics || !HalfPixelMode(AGraphics) || Lib().GdipCreateMatrix(&FSaved) != Ok) return;
    FShifted = Lib().GdipGetWorldTransform(AGraphics, FSaved) == Ok && LibraryMovesStrokes(AGraphics, FSaved) &&
               Lib().GdipTranslateWorldTransform(AGraphics, -0.5f, -0.5f, MatrixOrderAppend) == Ok;
  }
  ~THalfPixelStroke() {
    if (FShifted) Lib().GdipSetWorldTransform(FGraphics, FSaved);
    if (FSaved) Lib().GdipDeleteMatrix(FSaved);
  }
  THalfPixelStroke(const THalfPixelStroke&) = delete;
  THalfPixelStroke& operator=(const THalfPixelStroke&) = delete;

private:
  GpGraphics* FGraphics;
  GpMatrix* FSaved = nullptr;
  bool FShifted = false;
};

// The library's stroke function Member, drawn where the pixel offset mode places it.
template <auto Member>
struct TStroke;
template <class... A, Status (*TLibrary::*Member)(GpGraphics*, A...)>
struct TStroke<Member> {
  static Status Call(GpGraphics* AGraphics, A... AArgs) {
    const THalfPixelStroke placement(AGraphics);
    return (Lib().*Member)(AGraphics, AArgs...);
  }
};

// No replacement where the library lacks the function.
template <auto Member>
TOverride StrokeOverride(const char* AName) {
  return TOverride{AName, Lib().*Member ? reinterpret_cast<void*>(&TStroke<Member>::Call) : nullptr};
}

}  // namespace

std::vector<TOverride> PixelOffsetOverrides() {
#define ZELK_STROKE(Name) StrokeOverride<&TLibrary::Name>(#Name)
  return {ZELK_STROKE(GdipDrawLine), ZELK_STROKE(GdipDrawLineI), ZELK_STROKE(GdipDrawLines),
          ZELK_STROKE(GdipDrawLinesI), ZELK_STROKE(GdipDrawArc), ZELK_STROKE(GdipDrawArcI),
          ZELK_STROKE(GdipDrawBezier), ZELK_STROKE(GdipDrawBezierI), ZELK_STROKE(GdipDrawBeziers),
          ZELK_STROKE(GdipDrawBeziersI), ZELK_STROKE(GdipDrawRectangle), ZELK_STROKE(GdipDrawRectangleI),
          ZELK_STROKE(GdipDrawRectangles), ZELK_STROKE(GdipDrawRectanglesI), ZELK_STROKE(GdipDrawEllipse),
          ZELK_STROKE(GdipDrawEllipseI), ZELK_STROKE(GdipDrawPie), ZELK_STROKE(GdipDrawPieI),
          ZELK_STROKE(GdipDrawPolygon), ZELK_STROKE(GdipDrawPolygonI), ZELK_STROKE(GdipDrawPath),
          ZELK_STROKE(GdipDrawCurve), ZELK_STROKE(GdipDrawCurveI), ZELK_STROKE(GdipDrawCurve2),
          ZELK_STROKE(GdipDrawCurve2I), ZELK_STROKE(GdipDrawCurve3), ZELK_STROKE(GdipDrawCurve3I),
          ZELK_STROKE(GdipDrawClosedCurve), ZELK_STROKE(GdipDrawClosedCurveI), ZELK_STROKE(GdipDrawClosedCurve2),
          ZELK_STROKE(GdipDrawClosedCurve2I)};
#undef ZELK_STROKE
}

}  // namespace gdip::bridge
