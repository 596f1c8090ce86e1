#pragma once
// Saves a canvas's pen and brush (and, when asked, its font) for the scope and puts them back on
// every exit: for a routine that draws on a canvas it was lent. The GDI scopes of
// platform/win/GdiScope.h work below this, on a DC; the canvas would select its own pen and brush
// again over what they restore.
#include <memory>

#include "platform/ui/Graphics.h"

class TCanvasStateScope {
public:
  enum TParts { PenAndBrush, PenBrushAndFont };

  explicit TCanvasStateScope(TCanvas* ACanvas, TParts AParts = PenAndBrush) : FCanvas(ACanvas) {
    FPen.Assign(ACanvas->GetPen());
    FBrush.Assign(ACanvas->GetBrush());
    if (AParts != PenBrushAndFont) return;
    // Kept at the canvas font's own resolution, so that its height comes back exactly rather
    // than through whole points (a printer's font in 0.1 mm would lose its size).
    FFont = std::make_unique<TFont>();
    FFont->SetPixelsPerInch(ACanvas->GetFont()->GetPixelsPerInch());
    FFont->Assign(ACanvas->GetFont());
  }
  ~TCanvasStateScope() {
    FCanvas->GetPen()->Assign(&FPen);
    FCanvas->GetBrush()->Assign(&FBrush);
    if (FFont) FCanvas->GetFont()->Assign(FFont.get());
  }
  TCanvasStateScope(const TCanvasStateScope&) = delete;
  TCanvasStateScope& operator=(const TCanvasStateScope&) = delete;

private:
  TCanvas* FCanvas;
  TPen FPen;
  TBrush FBrush;
  std::unique_ptr<TFont> FFont;   // only when the font is saved too
};
