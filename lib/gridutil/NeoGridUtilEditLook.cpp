/*
 * Pure arithmetic places a control's label, and GDI calls paint its flat border. The two functions
 * share no state: the first only computes a point, while the second draws at once on the caller's
 * DC and returns the shrunken rectangle.
 */
#include "lib/gridutil/NeoGridUtilEditLook.h"

#include "platform/win/WinUser.h"

TPoint ControlLabelOrigin(TLabelPosition Position, const TRect& Bounds, Integer LW, Integer LH, Integer TW, Integer M,
                          Integer B) {
  const Integer l = Bounds.left, t = Bounds.top, w = Bounds.right - Bounds.left, h = Bounds.bottom - Bounds.top;
  // With t = 10, h = 21, B = 3 and LH = 13 the offset is 5 / 2 = 2, so the label starts at 12.
  const Integer centre = LH < h ? t + (h - B - LH) / 2 : t - (LH - h + B) / 2;
  const Integer bottom = t + h - LH, above = t - LH - M, below = t + h + M;
  // beside uses the caption width TW, not LW: l = 100, TW = 40, M = 4 give 56.
  const Integer beside = l - TW - M, centredLeft = l + (w - LW) / 2, right = l + w + M, rightAligned = l + w - LW;
  switch (Position) {
    case lpLeftTop: return TPoint{beside, t};
    case lpLeftCenter: return TPoint{beside, centre};
    case lpLeftBottom: return TPoint{beside, bottom};
    case lpTopLeft: return TPoint{l, above};
    case lpBottomLeft: return TPoint{l, below};
    // These three subtract only the margin, so the label's width does not move its left edge.
    case lpLeftTopLeft: return TPoint{l - M, t};
    case lpLeftCenterLeft: return TPoint{l - M, centre};
    case lpLeftBottomLeft: return TPoint{l - M, bottom};
    case lpTopCenter: return TPoint{centredLeft, above};
    case lpBottomCenter: return TPoint{centredLeft, below};
    case lpRightTop: return TPoint{right, t};
    case lpRightCenter: return TPoint{right, centre};
    case lpRighBottom: return TPoint{right, bottom};
    case lpTopRight: return TPoint{rightAligned, above};
    case lpBottomRight: return TPoint{rightAligned, below};
  }
  return TPoint{l, t};
}

TRect DrawFlatControlFrame(HDC DC, TRect R, bool FocusBorder, TColor Outer, TColor Inner, Integer ButtonWidth) {
  const TSolidBrush outer(Outer), inner(Inner);
  // ButtonWidth plays no part in this branch.
  if (FocusBorder) {
    DrawEdge(DC, &R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FrameRect(DC, &R, outer.Get());
    InflateRect(&R, -1, -1);
    FrameRect(DC, &R, inner.Get());
    return R;
  }
  FrameRect(DC, &R, outer.Get());
  InflateRect(&R, -1, -1);
  // For right = 100 and ButtonWidth = 17 the edge goes 99, 82, 81, and ends at 98.
  R.right -= ButtonWidth;
  FrameRect(DC, &R, outer.Get());
  InflateRect(&R, -1, -1);
  FrameRect(DC, &R, inner.Get());
  R.right += ButtonWidth;
  return R;
}
