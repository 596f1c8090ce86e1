#pragma once
// A part of a picture turned over left to right, as a window that reads right to left shows its
// parts: drawn left to right on a DC of its own and then copied over turned. Text on such a DC is
// drawn turned over within each line's own box, so that it reads as it should once its pixels are
// turned; lines, shapes and bitmaps are drawn as they are and turn with the rest.
#include "platform/win/WinTypes.h"

// Whether ADC draws its text turned over (SaveDC and RestoreDC keep the setting). Answers the
// setting it replaces, FALSE for an unknown DC.
BOOL SetTextTurnedOver(HDC ADC, BOOL ATurned);
BOOL GetTextTurnedOver(HDC ADC);

// Copies the source rectangle (XSrc, YSrc, AWidth x AHeight) onto the destination one of the same
// size turned over left to right: the source's leftmost column lands in the destination's
// rightmost one. Within one DC the rectangles may overlap.
BOOL MirrorBlt(HDC ADest, int X, int Y, int AWidth, int AHeight, HDC ASrc, int XSrc, int YSrc);
