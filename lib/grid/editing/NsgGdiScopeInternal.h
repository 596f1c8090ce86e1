#pragma once
// GDI objects held for a scope by the editing controls' painting, and font heights they measure.
#include "lib/gridutil/NeoGridUtilEditLook.h"
#include "platform/ui/Graphics.h"
#include "platform/win/GdiScope.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

// A pen and a brush of one colour selected into a DC for the scope of the object.
class TSolidFill {
public:
  TSolidFill(HDC ADC, TColor AColor)
      : FPen(ADC, CreatePen(PS_SOLID, 1, ColorToRGB(AColor))), FBrush(ADC, CreateSolidBrush(ColorToRGB(AColor))) {}

private:
  TOwnedObjectScope FPen;
  TOwnedObjectScope FBrush;
};

// The window DC of a window for the scope of the object.
class TWindowDC {
public:
  explicit TWindowDC(HWND AWindow) : FWindow(AWindow), FDC(GetWindowDC(AWindow)) {}
  ~TWindowDC() {
    if (FDC) ReleaseDC(FWindow, FDC);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Get() const { return FDC; }

private:
  HWND FWindow;
  HDC FDC;
};

// The character height of a font and of the system font, which the edits' least heights build on.
struct TFontHeights {
  Integer Font = 0;
  Integer System = 0;
};
inline TFontHeights MeasureFontHeights(TFont* AFont) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICW system{}, metrics{};
  GetTextMetrics(dc, &system);
  HGDIOBJ saved = SelectObject(dc, AFont->GetHandle());
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, saved);
  ReleaseDC(nullptr, dc);
  return TFontHeights{static_cast<Integer>(metrics.tmHeight), static_cast<Integer>(system.tmHeight)};
}
