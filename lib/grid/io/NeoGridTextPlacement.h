#pragma once
// The small routines printing, painting and the text exports share: where rotated text starts,
// stretched bitmap output, a text join and the printer's landscape rotation.
#include "platform/ui/Graphics.h"

// The parts of a text's bounding box when turned by Angle degrees (Width x Height unturned): the
// box is C + D wide and A + B high.
struct TRotatedExtents {
  Integer A = 0;   // |trunc(cos a x Height)|
  Integer B = 0;   // |trunc(sin a x Width)|
  Integer C = 0;   // |trunc(sin a x Height)|
  Integer D = 0;   // |trunc(cos a x Width)|
};
TRotatedExtents RotatedTextExtents(Integer Width, Integer Height, Integer Angle);

// Moves Rect.Left and Rect.Top to where text turned by Angle degrees starts so that its bounding
// box is aligned in Rect. HAlign 0 left, 1 right, 2 centre; VAlign 0 top, 1 centre, 2 bottom.
void RotatedTextOrigin(TRect& Rect, Integer HAlign, Integer VAlign, Integer A, Integer B, Integer C, Integer D,
                       Integer Angle);

// The bitmap's pixels stretched into Rect with the raster operation.
void DrawBitmapStretched(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap, DWORD RasterOp = SRCCOPY);

// B when A is empty, A when B is empty, else A + " " + B.
String JoinWithSpace(const String& A, const String& B);

// The current printer's landscape rotation in degrees (90 or 270), 0 without landscape.
Integer PrinterOrientationAngle();
