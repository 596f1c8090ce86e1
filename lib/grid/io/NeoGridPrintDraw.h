#pragma once
// Small drawing helpers of the printed cells, header and footer: a canvas in MM_LOMETRIC lends a
// box of 0.1 mm to code that draws in device pixels, and font heights are set in 0.1 mm.
#include <functional>

#include "platform/ui/Graphics.h"

namespace neoprint {

// Switches the DC to a mapping mode for the scope and back on every exit.
class TMapModeScope {
public:
  TMapModeScope(HDC ADC, int AMode);
  ~TMapModeScope();
  TMapModeScope(const TMapModeScope&) = delete;
  TMapModeScope& operator=(const TMapModeScope&) = delete;

private:
  HDC FDC;
  int FOldMode;
};

// The box given in logical units (y upward: Top above Bottom) as device pixels, top-down.
TRect LogicalToDevice(HDC ADC, const TRect& ABox);
// A length along x in device pixels as logical units, and back.
Integer DeviceToLogicalX(HDC ADC, Integer APixels);
Integer LogicalToDeviceX(HDC ADC, Integer ALength);
// A font height in logical units (0.1 mm on the page) as device pixels, its sign kept: negative
// for a character height, positive for a cell height.
Integer LogicalToDeviceFontHeight(HDC ADC, Integer AHeight);

// Runs ADraw with the canvas in the pixel mode and the box in device pixels; the mapping mode and
// the canvas's pen, brush and font come back afterwards.
void DrawInDevicePixels(TCanvas* ACanvas, const TRect& ABox, const std::function<void(const TRect& ADevice)>& ADraw);

}  // namespace neoprint
