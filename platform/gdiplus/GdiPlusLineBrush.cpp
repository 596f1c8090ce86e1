// Linear gradient brushes whose transform is the caller's alone.
//
// libgdiplus keeps a line brush's direction (the angle, mode or points it was made with) in the
// brush's transform: GdipGetLineTransform of a new vertical brush answers a rotation, and setting
// or resetting the transform turns every gradient into a horizontal one. The flat API promises a
// transform of its own, the identity for a new brush, applied after the direction. The bridge
// keeps each brush's direction D (the library's transform when the brush is made) and hands the
// library D, then the caller's transform.
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/gdiplus/GdiPlusInternal.h"

namespace gdip::bridge {

namespace {

// Maps each recorded line brush to the direction it was made with. Lock guards Of, and the
// functions here hold it only around map access, not across library calls. The key is the bare
// address, so an entry has to be erased before the library frees its brush.
struct TDirections {
  std::mutex Lock;
  std::unordered_map<const GpBrush*, TAffine> Of;
};

// The table is allocated once and not destroyed, so a brush call that runs during process exit
// still finds a valid mutex and map.
TDirections& Directions() {
  static auto* table = new TDirections();
  return *table;
}

// Copies the direction out under the lock, so the caller holds no reference into the map while
// other threads change it. Returns false, with ADirection untouched, for a brush that was not
// recorded, such as one of another kind.
bool DirectionOf(const GpBrush* ABrush, TAffine& ADirection) {
  std::lock_guard guard(Directions().Lock);
  auto it = Directions().Of.find(ABrush);
  if (it == Directions().Of.end()) return false;
  ADirection = it->second;
  return true;
}

// The library fills REAL elements and they are widened to double, the type the bridge composes in.
// AResult is assigned only on Ok.
Status ReadMatrix(const GpMatrix* AMatrix, TAffine& AResult) {
  REAL e[6];
  Status status = Lib().GdipGetMatrixElements(AMatrix, e);
  if (status == Ok) AResult = {e[0], e[1], e[2], e[3], e[4], e[5]};
  return status;
}

Status WriteMatrix(GpMatrix* AMatrix, const TAffine& A) {
  return Lib().GdipSetMatrixElements(AMatrix, static_cast<REAL>(A[0]), static_cast<REAL>(A[1]), static_cast<REAL>(A[2]),
                                     static_cast<REAL>(A[3]), static_cast<REAL>(A[4]), static_cast<REAL>(A[5]));
}

// The library's whole transform of the brush.
Status LibraryTransform(GpLineGradient* ABrush, TAffine& AResult) {
  // Starts null so that the cleanup below deletes only a matrix that was created. Each later step
  // runs only if the one before succeeded, while the deletion runs either way.
  GpMatrix* matrix = nullptr;
  Status status = Lib().GdipCreateMatrix(&matrix);
  if (status == Ok) status = Lib().GdipGetLineTransform(ABrush, matrix);
  if (status == Ok) status = ReadMatrix(matrix, AResult);
  if (matrix) Lib().GdipDeleteMatrix(matrix);
  return status;
}

// Records a new brush's direction.
Status Made(Status AStatus, GpLineGradient** ABrush) {
  // A failed creation leaves no brush to record, so the pointer is not read.
  if (AStatus != Ok) return AStatus;
  TAffine direction;
  // If the transform can't be read, the brush is still returned but stays unrecorded, and later
  // transform calls on it go straight to the library.
  if (LibraryTransform(*ABrush, direction) == Ok) {
    std::lock_guard guard(Directions().Lock);
    // Assignment rather than insertion, so an entry left under the same address is replaced.
    Directions().Of[*ABrush] = direction;
  }
  return AStatus;
}

// The caller's transform of a brush whose direction is D.
Status CallerTransform(GpLineGradient* ABrush, const TAffine& ADirection, TAffine& AResult) {
  // Invert works in place, so it gets a copy of the direction.
  TAffine whole, inverse = ADirection;
  Status status = LibraryTransform(ABrush, whole);
  if (status != Ok) return status;
  if (!Invert(inverse)) return InvalidParameter;
  // The library holds whole = D, then T, so undoing D first leaves T. With D a quarter turn {0, 1,
  // -1, 0, 0, 0} and whole {0, 1, -1, 0, 10, 0}, the result is {1, 0, 0, 1, 10, 0}, a move by 10
  // in x.
  AResult = Multiply(inverse, whole);
  return Ok;
}

// Replaces the library's whole transform with the direction followed by ATransform, the product
// that CallerTransform takes apart again.
Status SetCallerTransform(GpLineGradient* ABrush, const TAffine& ADirection, const TAffine& ATransform) {
  GpMatrix* matrix = nullptr;
  Status status = Lib().GdipCreateMatrix(&matrix);
  if (status == Ok) status = WriteMatrix(matrix, Multiply(ADirection, ATransform));
  if (status == Ok) status = Lib().GdipSetLineTransform(ABrush, matrix);
  if (matrix) Lib().GdipDeleteMatrix(matrix);
  return status;
}

// Applies AStep to the caller's transform: after it (append) or before it (prepend).
Status Compose(GpLineGradient* ABrush, const TAffine& AStep, MatrixOrder AOrder) {
  // An unknown order is refused before anything is read or changed.
  if (AOrder != MatrixOrderPrepend && AOrder != MatrixOrderAppend) return InvalidParameter;
  TAffine direction, current;
  if (!DirectionOf(ABrush, direction)) return InvalidParameter;
  Status status = CallerTransform(ABrush, direction, current);
  if (status != Ok) return status;
  // With a current scale of 2 and a step moving x by 5, append gives x' = 2x + 5 and prepend gives
  // x' = 2(x + 5) = 2x + 10. The direction stays in front of both.
  return SetCallerTransform(ABrush, direction,
                            AOrder == MatrixOrderAppend ? Multiply(current, AStep) : Multiply(AStep, current));
}

Status CreateLineBrush(const GpPointF* A, const GpPointF* B, ARGB C1, ARGB C2, WrapMode W, GpLineGradient** R) {
  // The library call is an argument, so it has finished and filled R before Made reads the new
  // brush through it. The other creation functions rely on the same order.
  return Made(Lib().GdipCreateLineBrush(A, B, C1, C2, W, R), R);
}
Status CreateLineBrushI(const GpPoint* A, const GpPoint* B, ARGB C1, ARGB C2, WrapMode W, GpLineGradient** R) {
  return Made(Lib().GdipCreateLineBrushI(A, B, C1, C2, W, R), R);
}
Status CreateLineBrushFromRect(const GpRectF* A, ARGB C1, ARGB C2, LinearGradientMode M, WrapMode W,
                               GpLineGradient** R) {
  return Made(Lib().GdipCreateLineBrushFromRect(A, C1, C2, M, W, R), R);
}
Status CreateLineBrushFromRectI(const GpRect* A, ARGB C1, ARGB C2, LinearGradientMode M, WrapMode W,
                                GpLineGradient** R) {
  return Made(Lib().GdipCreateLineBrushFromRectI(A, C1, C2, M, W, R), R);
}
Status CreateLineBrushFromRectWithAngle(const GpRectF* A, ARGB C1, ARGB C2, REAL Angle, BOOL Scalable, WrapMode W,
                                        GpLineGradient** R) {
  // The angle needs no handling here, because Made reads back the direction the library derived
  // from it.
  return Made(Lib().GdipCreateLineBrushFromRectWithAngle(A, C1, C2, Angle, Scalable, W, R), R);
}
Status CreateLineBrushFromRectWithAngleI(const GpRect* A, ARGB C1, ARGB C2, REAL Angle, BOOL Scalable, WrapMode W,
                                         GpLineGradient** R) {
  return Made(Lib().GdipCreateLineBrushFromRectWithAngleI(A, C1, C2, Angle, Scalable, W, R), R);
}

Status GetLineTransform(GpLineGradient* ABrush, GpMatrix* AMatrix) {
  TAffine direction, current;
  // Null arguments and unrecorded brushes go to the library, whose status is the answer. The other
  // transform functions fall back the same way.
  if (!ABrush || !AMatrix || !DirectionOf(ABrush, direction)) return Lib().GdipGetLineTransform(ABrush, AMatrix);
  Status status = CallerTransform(ABrush, direction, current);
  return status == Ok ? WriteMatrix(AMatrix, current) : status;
}

Status SetLineTransform(GpLineGradient* ABrush, const GpMatrix* AMatrix) {
  TAffine direction, transform;
  if (!ABrush || !AMatrix || !DirectionOf(ABrush, direction)) return Lib().GdipSetLineTransform(ABrush, AMatrix);
  // The matrix is read before the brush is touched, so a failed read leaves the brush as it was.
  Status status = ReadMatrix(AMatrix, transform);
  return status == Ok ? SetCallerTransform(ABrush, direction, transform) : status;
}

Status ResetLineTransform(GpLineGradient* ABrush) {
  TAffine direction;
  if (!ABrush || !DirectionOf(ABrush, direction)) return Lib().GdipResetLineTransform(ABrush);
  // Writes the direction followed by the identity, which is the direction alone, so a vertical
  // gradient stays vertical after a reset.
  return SetCallerTransform(ABrush, direction, TAffine{1, 0, 0, 1, 0, 0});
}

Status MultiplyLineTransform(GpLineGradient* ABrush, const GpMatrix* AMatrix, MatrixOrder AOrder) {
  TAffine direction, step;
  if (!ABrush || !AMatrix || !DirectionOf(ABrush, direction))
    return Lib().GdipMultiplyLineTransform(ABrush, AMatrix, AOrder);
  Status status = ReadMatrix(AMatrix, step);
  return status == Ok ? Compose(ABrush, step, AOrder) : status;
}

Status TranslateLineTransform(GpLineGradient* ABrush, REAL DX, REAL DY, MatrixOrder AOrder) {
  TAffine direction;
  if (!ABrush || !DirectionOf(ABrush, direction)) return Lib().GdipTranslateLineTransform(ABrush, DX, DY, AOrder);
  return Compose(ABrush, TAffine{1, 0, 0, 1, DX, DY}, AOrder);
}

Status ScaleLineTransform(GpLineGradient* ABrush, REAL SX, REAL SY, MatrixOrder AOrder) {
  TAffine direction;
  if (!ABrush || !DirectionOf(ABrush, direction)) return Lib().GdipScaleLineTransform(ABrush, SX, SY, AOrder);
  return Compose(ABrush, TAffine{SX, 0, 0, SY, 0, 0}, AOrder);
}

Status RotateLineTransform(GpLineGradient* ABrush, REAL AAngle, MatrixOrder AOrder) {
  TAffine direction;
  if (!ABrush || !DirectionOf(ABrush, direction)) return Lib().GdipRotateLineTransform(ABrush, AAngle, AOrder);
  // The angle is in degrees. At 90, c is 0 and s is 1, so the point (1, 0) goes to (0, 1).
  const double a = AAngle * M_PI / 180, c = std::cos(a), s = std::sin(a);
  return Compose(ABrush, TAffine{c, s, -s, c, 0, 0}, AOrder);
}

Status CloneBrush(GpBrush* ABrush, GpBrush** AClone) {
  Status status = Lib().GdipCloneBrush(ABrush, AClone);
  TAffine direction;
  // The clone needs its own entry, or its transform would be read with the direction included.
  // DirectionOf has released the lock on return, which matters because the mutex is not recursive
  // and is taken again below.
  if (status == Ok && AClone && DirectionOf(ABrush, direction)) {
    std::lock_guard guard(Directions().Lock);
    Directions().Of[*AClone] = direction;
  }
  return status;
}

Status DeleteBrush(GpBrush* ABrush) {
  {
    // The entry goes before the brush does: once the library frees the address, another thread
    // could be given it for a new brush, and a later erase would drop that brush's direction.
    // Erasing a brush that was not recorded does nothing.
    std::lock_guard guard(Directions().Lock);
    Directions().Of.erase(ABrush);
  }
  return Lib().GdipDeleteBrush(ABrush);
}

}  // namespace

// The module matches these by name against the flat function list, so a misspelt name would leave
// the library's own function exported. Clone and delete serve brushes of every kind, not just line
// gradients.
std::vector<TOverride> LineBrushOverrides() {
  return {Override("GdipCreateLineBrush", &CreateLineBrush),
          Override("GdipCreateLineBrushI", &CreateLineBrushI),
          Override("GdipCreateLineBrushFromRect", &CreateLineBrushFromRect),
          Override("GdipCreateLineBrushFromRectI", &CreateLineBrushFromRectI),
          Override("GdipCreateLineBrushFromRectWithAngle", &CreateLineBrushFromRectWithAngle),
          Override("GdipCreateLineBrushFromRectWithAngleI", &CreateLineBrushFromRectWithAngleI),
          Override("GdipGetLineTransform", &GetLineTransform),
          Override("GdipSetLineTransform", &SetLineTransform),
          Override("GdipResetLineTransform", &ResetLineTransform),
          Override("GdipMultiplyLineTransform", &MultiplyLineTransform),
          Override("GdipTranslateLineTransform", &TranslateLineTransform),
          Override("GdipScaleLineTransform", &ScaleLineTransform),
          Override("GdipRotateLineTransform", &RotateLineTransform),
          Override("GdipCloneBrush", &CloneBrush),
          Override("GdipDeleteBrush", &DeleteBrush)};
}

}  // namespace gdip::bridge
