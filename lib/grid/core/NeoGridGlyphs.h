#pragma once
// The grid's bitmap resources: the nine filter-condition glyphs and the filter drop-down's glyph
// (16 x 16, white background as the mask colour), drawn by the library itself and put into the
// program's resource table.
#include <array>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

// The resource names in the order of the filter image list.
inline constexpr std::array<const Char*, 9> NeoGridFilterGlyphs = {
    u"BNEOGRDSTARTSWITH", u"BNEOGRDENDSWITH", u"BNEOGRDCONTAINS", u"BNEOGRDNOTCONTAINS", u"BNEOGRDEQUAL",
    u"BNEOGRDNOTEQUAL",   u"BNEOGRDLARGER",   u"BNEOGRDSMALLER",  u"BNEOGRDCLEAR"};

// The colour of the filter drop-down's own glyph "NSGFILT" (16 x 16, its bottom-left pixel white
// and transparent).
inline constexpr TColor NeoGridFilterGlyphColor = TColor(0x404040);

// Registers the glyphs, "NSGFILT" and the design-time panel's close glyph "NSGCLOSE" as RT_BITMAP
// resources (once; later calls do nothing).
void RegisterNeoGridGlyphResources();

// The flat check box and radio button glyphs of the colour tones' look, 16 x 16: "metrocheckon",
// "metrocheckoff", "metroradioon" and "metroradiooff" (once; later calls do nothing).
void RegisterNeoGridMetroGlyphResources();
