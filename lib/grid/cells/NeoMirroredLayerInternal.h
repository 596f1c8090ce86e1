#pragma once
// The layer the cell painters paint a cell's graphics on right to left.
#include "platform/ui/Graphics.h"
#include "platform/win/GdiMirror.h"

// Right to left a cell's graphic is the mirror image of its left-to-right one: it is painted left
// to right on a layer that holds the pixels of R turned over, and the layer goes back onto R turned
// over again, so that what was there comes back as it was and the graphic lands mirrored. Text on
// the layer is drawn turned over, so that it reads as it should once back. For its life the layer
// stands in for Canvas (with Canvas's font, brush and pen) in the coordinates of Canvas.
class TMirroredLayer {
public:
  TMirroredLayer(TCanvas*& Canvas, const TRect& R)
      : FCanvasRef(Canvas), FTarget(Canvas), FR(R), FWidth(R.right - R.left), FHeight(R.bottom - R.top) {
    FLayer.SetPixelFormat(pf32bit);
    FLayer.SetSize(FWidth, FHeight);
    TCanvas* layer = FLayer.GetCanvas();
    const HDC dc = layer->GetHandle();
    MirrorBlt(dc, 0, 0, FWidth, FHeight, FTarget->GetHandle(), R.left, R.top);
    layer->GetFont()->Assign(FTarget->GetFont());
    layer->GetBrush()->Assign(FTarget->GetBrush());
    layer->GetPen()->Assign(FTarget->GetPen());
    SetBkMode(dc, GetBkMode(FTarget->GetHandle()));
    SetWindowOrgEx(dc, R.left, R.top, nullptr);
    SetTextTurnedOver(dc, TRUE);
    Canvas = layer;
  }
  ~TMirroredLayer() {
    FCanvasRef = FTarget;
    const HDC dc = FLayer.GetCanvas()->GetHandle();
    SetWindowOrgEx(dc, 0, 0, nullptr);
    MirrorBlt(FTarget->GetHandle(), FR.left, FR.top, FWidth, FHeight, dc, 0, 0);
  }
  TMirroredLayer(const TMirroredLayer&) = delete;
  TMirroredLayer& operator=(const TMirroredLayer&) = delete;

private:
  TCanvas*& FCanvasRef;
  TCanvas* FTarget;
  TRect FR;
  Integer FWidth, FHeight;
  TBitmap FLayer;
};

