#pragma once
// The grid's own node glyphs, drawn by the library itself and put into the program's resource
// table: the leaf look "NSGLEAFOPEN" and "NSGLEAFCLOSE" (12 x 12) and the XP look "XPNODEO" and
// "XPNODEC" (10 x 10). Their top-left pixel is the transparent colour.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

// The transparent colour in the glyphs' corners.
inline constexpr TColor NeoGridNodeGlyphMask = TColor(0xFF00FF);
// The XP glyph's frame colour (its outermost drawn pixels).
inline constexpr TColor NeoGridNodeGlyphFrame = TColor(0x8F7A64);

// Registers the four glyphs as RT_BITMAP resources (once; later calls do nothing).
void RegisterNeoGridNodeGlyphResources();
