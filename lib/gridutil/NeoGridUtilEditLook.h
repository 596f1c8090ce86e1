#pragma once
// The look the edit controls of the dropdowns and of the grid's editors share around themselves:
// where their label sits, and the flat frame that stands in for a 3-D border.
#include "platform/ui/Graphics.h"
#include "platform/win/WinGdi.h"

// A solid GDI brush for the scope of the object.
class TSolidBrush {
public:
  explicit TSolidBrush(TColor AColor) : FBrush(CreateSolidBrush(ColorToRGB(AColor))) {}
  ~TSolidBrush() { DeleteObject(FBrush); }
  TSolidBrush(const TSolidBrush&) = delete;
  TSolidBrush& operator=(const TSolidBrush&) = delete;
  HBRUSH Get() const { return FBrush; }

private:
  HBRUSH FBrush;
};

// Where a control's label sits around it (lpRighBottom is the published spelling). A unit whose
// own positions are a prefix of these in the same order converts its values by their number.
enum TLabelPosition {
  lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft, lpLeftCenterLeft, lpLeftBottomLeft,
  lpTopCenter, lpBottomCenter, lpRightTop, lpRightCenter, lpRighBottom, lpTopRight, lpBottomRight
};

// The label's top-left corner for a control at Bounds, a label of LW x LH whose caption measures
// TW wide, the margin M and the border allowance B (what the control's border takes from its
// height when the label is centred beside it). Centred vertically: T + (H - B - LH) div 2 when
// LH < H, else T - (LH - H + B) div 2; centred horizontally: L + (W - LW) div 2; every div
// truncates toward zero. An unknown position gives the control's own corner.
TPoint ControlLabelOrigin(TLabelPosition Position, const TRect& Bounds, Integer LW, Integer LH, Integer TW, Integer M,
                          Integer B);

// The frame a flat control with a drop-down button draws in place of its 3-D border, on DC over R
// (the window rectangle at the origin). With FocusBorder: a sunken outer edge (R moved in by it),
// a frame in Outer, one pixel in, a frame in Inner. Without: a frame in Outer, one pixel in, the
// right edge pulled in by ButtonWidth, a frame in Outer, one pixel in, a frame in Inner, and the
// right edge put back, so that the button area keeps its own face. Returns the rectangle of the
// innermost frame, its right edge at the control's (not the button's) side.
TRect DrawFlatControlFrame(HDC DC, TRect R, bool FocusBorder, TColor Outer, TColor Inner, Integer ButtonWidth);
