#pragma once
// The grid's own check box and radio button glyphs of the csNeo and csWinXP looks: 16 x 16
// bitmaps whose bottom-left pixel is the transparent colour, drawn by the library itself and put
// into the program's resource table.
#include <array>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

// Check boxes: csNeo checked, unchecked, checked disabled, unchecked disabled; then csWinXP the same.
inline constexpr std::array<const Char*, 8> NeoGridCheckGlyphs = {
    u"NSGCHK01", u"NSGCHK02", u"NSGCHK03", u"NSGCHK04", u"NSGCHK05", u"NSGCHK06", u"NSGCHK07", u"NSGCHK08"};
// Radio buttons: csNeo selected, not selected, selected disabled, not selected disabled; then csWinXP.
inline constexpr std::array<const Char*, 8> NeoGridRadioGlyphs = {
    u"NSGRAD01", u"NSGRAD02", u"NSGRAD03", u"NSGRAD04", u"NSGRAD05", u"NSGRAD06", u"NSGRAD07", u"NSGRAD08"};

// The transparent colour in the glyphs' corners.
inline constexpr TColor NeoGridCheckGlyphMask = TColor(0xFF00FF);

// The index into either list: Neo (else WinXP), on, enabled.
constexpr std::size_t NeoGridCheckGlyphIndex(bool Neo, bool On, bool Enabled) {
  return (Neo ? 0 : 4) + (Enabled ? 0 : 2) + (On ? 0 : 1);
}

// Registers the sixteen glyphs as RT_BITMAP resources (once; later calls do nothing).
void RegisterNeoGridCheckGlyphResources();
