// Flat functions that libgdiplus lacks or answers unlike GDI+: integer region bounds, cached
// bitmaps, point transforms between coordinate spaces, comments, and font families by name.
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "platform/gdiplus/GdiPlusInternal.h"
#include "platform/win/WinGdi.h"

namespace gdip::bridge {

namespace {

Status GetRegionBoundsI(GpRegion* ARegion, GpGraphics* AGraphics, GpRect* ARect) {
  if (!ARegion || !AGraphics || !ARect) return InvalidParameter;
  RectF bounds;
  Status status = Lib().GdipGetRegionBounds(ARegion, AGraphics, &bounds);
  if (status != Ok) return status;
  // The smallest integer rectangle that holds the float one.
  const double left = std::floor(bounds.X), top = std::floor(bounds.Y);
  ARect->X = static_cast<INT>(left);
  ARect->Y = static_cast<INT>(top);
  // The width comes from the rounded edges, not from rounding the width itself. X = 0.5 with Width
  // = 2 spans 0.5 to 2.5, so the result is X = 0 and Width = 3. Adding in double keeps the right
  // edge from being rounded to float before ceil sees it.
  ARect->Width = static_cast<INT>(std::ceil(static_cast<double>(bounds.X) + bounds.Width) - left);
  ARect->Height = static_cast<INT>(std::ceil(static_cast<double>(bounds.Y) + bounds.Height) - top);
  return Ok;
}

// ---- Cached bitmaps: a premultiplied copy, drawn at whole pixels ----
struct TCachedBitmap : GpCachedBitmap {
  // Owned by this object and released by DeleteCachedBitmap; there is no destructor that does it.
  GpBitmap* Copy = nullptr;
};

// The handles given out and not yet deleted. Lock guards every access to Live.
struct TCachedTable {
  std::mutex Lock;
  std::unordered_set<TCachedBitmap*> Live;
};

TCachedTable& Cached() {
  // Never deleted, so the table can still be used while other statics are being destroyed.
  static auto* table = new TCachedTable();
  return *table;
}

TCachedBitmap* CachedOf(GpCachedBitmap* ACached) {
  // The cast does not read the object, so a stale or foreign pointer can be looked up by its value
  // alone and comes back as null. The lock covers the lookup, not the later use of the result.
  auto* cached = static_cast<TCachedBitmap*>(ACached);
  std::lock_guard guard(Cached().Lock);
  return Cached().Live.count(cached) ? cached : nullptr;
}

// The copy is taken at once, so later changes to ABitmap do not show in it. AGraphics is only
// checked for null; the pixel format is fixed and does not depend on it.
Status CreateCachedBitmap(GpBitmap* ABitmap, GpGraphics* AGraphics, GpCachedBitmap** AResult) {
  if (!AResult) return InvalidParameter;
  *AResult = nullptr;
  if (!ABitmap || !AGraphics) return InvalidParameter;
  UINT w = 0, h = 0;
  Status status = Lib().GdipGetImageWidth(ABitmap, &w);
  if (status == Ok) status = Lib().GdipGetImageHeight(ABitmap, &h);
  auto cached = std::make_unique<TCachedBitmap>();
  if (status == Ok)
    status = Lib().GdipCloneBitmapAreaI(0, 0, static_cast<INT>(w), static_cast<INT>(h), PixelFormat32bppPARGB, ABitmap,
                                        &cached->Copy);
  // The unique_ptr frees the wrapper here, and the caller's result stays null.
  if (status != Ok) return status;
  std::lock_guard guard(Cached().Lock);
  Cached().Live.insert(cached.get());
  *AResult = cached.release();
  return Ok;
}

Status DeleteCachedBitmap(GpCachedBitmap* ACached) {
  auto* cached = static_cast<TCachedBitmap*>(ACached);
  {
    std::lock_guard guard(Cached().Lock);
    // Erasing tests and unregisters in one step under the lock. If the same handle is deleted
    // twice, one call goes on to free it and the other gets InvalidParameter.
    if (!cached || !Cached().Live.erase(cached)) return InvalidParameter;
  }
  Lib().GdipDisposeImage(cached->Copy);
  delete cached;
  return Ok;
}

Status DrawCachedBitmap(GpGraphics* AGraphics, GpCachedBitmap* ACached, INT X, INT Y) {
  TCachedBitmap* cached = CachedOf(ACached);
  if (!AGraphics || !cached) return InvalidParameter;
  return Lib().GdipDrawImageI(AGraphics, cached->Copy, X, Y);
}

// ---- Transforms between world, page and device space ----
// Device pixels per page unit.
double UnitScale(Unit AUnit, double ADpi) {
  // At 96 dpi a point is 96 / 72 = 1.33 pixels, a document unit 0.32 and a millimetre about 3.78.
  switch (AUnit) {
    case UnitPoint: return ADpi / 72.0;
    case UnitInch: return ADpi;
    case UnitDocument: return ADpi / 300.0;
    case UnitMillimeter: return ADpi / 25.4;
    default: return 1.0;   // world, display and pixel units are device pixels
  }
}

// The transform from ASpace to device space.
Status ToDevice(GpGraphics* AGraphics, CoordinateSpace ASpace, TAffine& AResult) {
  // The identity. Elements 0 to 3 are the linear part and 4 and 5 the offset, with x' = m[0] * x +
  // m[2] * y + m[4].
  AResult = {1, 0, 0, 1, 0, 0};
  if (ASpace == CoordinateSpaceDevice) return Ok;
  Unit unit = UnitPixel;
  REAL scale = 1, dpiX = 96, dpiY = 96;
  Status status = Lib().GdipGetPageUnit(AGraphics, &unit);
  if (status == Ok) status = Lib().GdipGetPageScale(AGraphics, &scale);
  if (status == Ok) status = Lib().GdipGetDpiX(AGraphics, &dpiX);
  if (status == Ok) status = Lib().GdipGetDpiY(AGraphics, &dpiY);
  if (status != Ok) return status;
  // Page scale and unit multiply, separately for each axis: inches with scale 2 at 96 dpi give 192
  // pixels per unit.
  TAffine page{scale * UnitScale(unit, dpiX), 0, 0, scale * UnitScale(unit, dpiY), 0, 0};
  if (ASpace == CoordinateSpacePage) {
    AResult = page;
    return Ok;
  }
  GpMatrix* matrix = nullptr;
  REAL e[6] = {1, 0, 0, 1, 0, 0};
  status = Lib().GdipCreateMatrix(&matrix);
  if (status == Ok) status = Lib().GdipGetWorldTransform(AGraphics, matrix);
  if (status == Ok) status = Lib().GdipGetMatrixElements(matrix, e);
  // Reached whether or not the calls above succeeded, so the matrix is freed before the status is
  // tested.
  if (matrix) Lib().GdipDeleteMatrix(matrix);
  if (status != Ok) return status;
  // World comes first, then page. A world shift of 10 under a page factor of 2 moves the origin to
  // pixel 20; the reverse order would give 10.
  AResult = Multiply(TAffine{e[0], e[1], e[2], e[3], e[4], e[5]}, page);
  return Ok;
}

// Goes from source to device space and back out to the destination, so only the two transforms to
// device space are needed. AResult is written on success only.
Status Between(GpGraphics* AGraphics, CoordinateSpace ADest, CoordinateSpace ASource, TAffine& AResult) {
  if (!AGraphics || ADest < CoordinateSpaceWorld || ADest > CoordinateSpaceDevice || ASource < CoordinateSpaceWorld ||
      ASource > CoordinateSpaceDevice)
    return InvalidParameter;
  TAffine from, to;
  Status status = ToDevice(AGraphics, ASource, from);
  if (status == Ok) status = ToDevice(AGraphics, ADest, to);
  if (status != Ok) return status;
  // A destination transform that flattens the plane, such as one with page scale 0, has no way
  // back from device space.
  if (!Invert(to)) return InvalidParameter;
  AResult = Multiply(from, to);
  return Ok;
}

// Shared by the float and integer versions, which differ in ARound. The points are changed in
// place, and only once the matrix is known, so an error leaves them untouched.
template <class TPointType, class TRound>
Status TransformAll(GpGraphics* AGraphics, CoordinateSpace ADest, CoordinateSpace ASource, TPointType* APoints,
                    INT ACount, TRound ARound) {
  if (!APoints || ACount <= 0) return InvalidParameter;
  TAffine m;
  Status status = Between(AGraphics, ADest, ASource, m);
  if (status != Ok) return status;
  for (INT i = 0; i < ACount; ++i) {
    // Both coordinates are read first because the new Y still needs the old X.
    double x = APoints[i].X, y = APoints[i].Y;
    APoints[i].X = ARound(m[0] * x + m[2] * y + m[4]);
    APoints[i].Y = ARound(m[1] * x + m[3] * y + m[5]);
  }
  return Ok;
}

Status TransformPoints(GpGraphics* AGraphics, CoordinateSpace ADest, CoordinateSpace ASource, GpPointF* APoints,
                       INT ACount) {
  return TransformAll(AGraphics, ADest, ASource, APoints, ACount, [](double v) { return static_cast<REAL>(v); });
}

Status TransformPointsI(GpGraphics* AGraphics, CoordinateSpace ADest, CoordinateSpace ASource, GpPoint* APoints,
                        INT ACount) {
  // Halves round upwards, also below zero: 2.5 becomes 3 and -2.5 becomes -2. A plain cast would
  // cut towards zero.
  return TransformAll(AGraphics, ADest, ASource, APoints, ACount,
                      [](double v) { return static_cast<INT>(std::floor(v + 0.5)); });
}

// Comments only mean something in metafiles, which the bridge does not record.
Status Comment(GpGraphics*, UINT, const BYTE*) { return NotImplemented; }

}  // namespace

// The result applies A first and B second, so the arguments cannot be swapped. A's offset passes
// through B's linear part before B's offset is added.
TAffine Multiply(const TAffine& A, const TAffine& B) {
  return {A[0] * B[0] + A[1] * B[2],        A[0] * B[1] + A[1] * B[3],
          A[2] * B[0] + A[3] * B[2],        A[2] * B[1] + A[3] * B[3],
          A[4] * B[0] + A[5] * B[2] + B[4], A[4] * B[1] + A[5] * B[3] + B[5]};
}

// Inverts in place and leaves A unchanged when it returns false. A scale of 2 with offset 20
// becomes a scale of 0.5 with offset -10, which takes 30 back to 5.
bool Invert(TAffine& A) {
  double det = A[0] * A[3] - A[1] * A[2];
  // The finite test also rejects elements that are NaN or so large that the determinant overflows.
  if (det == 0 || !std::isfinite(det)) return false;
  TAffine r{A[3] / det, -A[1] / det, -A[2] / det, A[0] / det, 0, 0};
  r[4] = -(A[4] * r[0] + A[5] * r[2]);
  r[5] = -(A[4] * r[1] + A[5] * r[3]);
  A = r;
  return true;
}

Status FamilyFromName(const WCHAR* AName, GpFontCollection* ACollection, GpFontFamily** AFamily) {
  if (!AFamily) return InvalidParameter;
  *AFamily = nullptr;
  if (!AName) return InvalidParameter;
  // A private collection knows its own families.
  if (ACollection) return Lib().GdipCreateFontFamilyFromName(AName, ACollection, AFamily);
  // The platform's table first, as GDI reads it: a face it names is drawn alike on every machine.
  String name(AName);
  // A substitute is taken without asking whether the original face exists. Only a name with no
  // substitute must be a known family, and it is cleared otherwise.
  if (std::optional<String> substitute = GdiFontSubstitute(name)) name = *substitute;
  else if (!GdiFontFamilyExists(name)) name.clear();
  // libgdiplus is not asked about an unknown face, so it cannot answer with a choice of its own.
  if (name.empty()) return FontFamilyNotFound;
  return Lib().GdipCreateFontFamilyFromName(name.c_str(), nullptr, AFamily);
}

// Pairs each exported flat name with its replacement above. The string has to match the name
// callers look up exactly.
std::vector<TOverride> EmulatedOverrides() {
  return {Override("GdipGetRegionBoundsI", &GetRegionBoundsI),
          Override("GdipCreateCachedBitmap", &CreateCachedBitmap),
          Override("GdipDeleteCachedBitmap", &DeleteCachedBitmap),
          Override("GdipDrawCachedBitmap", &DrawCachedBitmap),
          Override("GdipTransformPoints", &TransformPoints),
          Override("GdipTransformPointsI", &TransformPointsI),
          Override("GdipComment", &Comment),
          Override("GdipCreateFontFamilyFromName", &FamilyFromName)};
}

}  // namespace gdip::bridge
