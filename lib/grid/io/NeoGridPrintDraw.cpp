// The device-pixel helpers of the printed cells.
#include "lib/grid/io/NeoGridPrintDraw.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/CanvasScope.h"
#include "platform/win/GdiScope.h"
#include "platform/win/WinGdi.h"

namespace neoprint {

// SetMapMode returns the mode it replaces, which the destructor needs to put back.
TMapModeScope::TMapModeScope(HDC ADC, int AMode) : FDC(ADC), FOldMode(SetMapMode(ADC, AMode)) {}

TMapModeScope::~TMapModeScope() { SetMapMode(FDC, FOldMode); }

TRect LogicalToDevice(HDC ADC, const TRect& ABox) {
  POINT corners[2] = {{ABox.left, ABox.top}, {ABox.right, ABox.bottom}};
  LPtoDP(ADC, corners, 2);
  // Where logical y grows upward the mapping can swap the corners' order, so each side is picked
  // by size.
  return TRect{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
               std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

Integer DeviceToLogicalX(HDC ADC, Integer APixels) {
  // Mapping the origin too and subtracting it cancels any window or viewport offset, leaving a
  // pure length.
  POINT p[2] = {{0, 0}, {APixels, 0}};
  DPtoLP(ADC, p, 2);
  return p[1].x - p[0].x;
}

Integer LogicalToDeviceX(HDC ADC, Integer ALength) {
  POINT p[2] = {{0, 0}, {ALength, 0}};
  LPtoDP(ADC, p, 2);
  return p[1].x - p[0].x;
}

Integer LogicalToDeviceFontHeight(HDC ADC, Integer AHeight) {
  POINT p[2] = {{0, 0}, {0, AHeight}};
  LPtoDP(ADC, p, 2);
  // The y axis may flip the sign, so only the size is taken here; at 508 pixels per inch in
  // MM_LOMETRIC, -40 gives 80 and returns -80.
  const Integer pixels = std::abs(p[1].y - p[0].y);
  return AHeight < 0 ? -pixels : pixels;
}

void DrawInDevicePixels(TCanvas* ACanvas, const TRect& ABox, const std::function<void(const TRect& ADevice)>& ADraw) {
  HDC dc = ACanvas->GetHandle();
  // Converted while the caller's mapping mode still holds; after the switch to MM_TEXT the result
  // would differ.
  const TRect device = LogicalToDevice(dc, ABox);
  TCanvasStateScope state(ACanvas, TCanvasStateScope::PenBrushAndFont);
  {
    // The drawing stays inside its box.
    TDCStateScope saved(dc);
    SetMapMode(dc, MM_TEXT);
    // Clip coordinates are logical, so this must follow the mode change.
    IntersectClipRect(dc, device.left, device.top, device.right, device.bottom);
    ACanvas->Refresh();
    ADraw(device);
  }
  ACanvas->Refresh();
}

}  // namespace neoprint
