#pragma once
// Texts measured together: many texts in one font at once, on several threads, where measuring
// them one by one through GetTextExtentPoint32 would keep one core busy.
#include <cstddef>

#include "platform/win/WinGdi.h"

// The widths GetTextExtentPoint32 gives ATexts in the DC's font, into AWidths: measured together on
// several threads, each with a copy of the font of its own, the same widths whatever the threads.
// FALSE for a bad DC, or texts or widths missing. An error on a thread is raised on the caller's.
BOOL GetTextExtentWidths(HDC ADC, const StringView* ATexts, std::size_t ACount, int* AWidths);

namespace gdi {
class TPairWidths;
}

// The widths of plain texts in a DC's font, taken without the DC: on any thread, at the cost of a
// look-up in a small table a character. A text of printable ASCII characters in a face whose layout
// tables leave such texts to their glyphs' advances and adjustments for the glyphs beside them has
// the width GetTextExtentPoint32 gives it, summed from widths the face's shaping gave each character
// before each other one (read once a font); other texts are not measured here.
class TPlainTextMeasure {
public:
  // Measures in the DC's font and mapping mode as they are now; nothing for a bad DC.
  explicit TPlainTextMeasure(HDC ADC);
  // The width of AText into AWidth; false when it is not measured here (then AWidth is left).
  bool Width(StringView AText, int& AWidth) const;

private:
  // The font's, which stay while the program runs: for texts with a Latin letter, and for others.
  const gdi::TPairWidths* FLatin = nullptr;
  const gdi::TPairWidths* FCommon = nullptr;
  double FScale = 1;   // device pixels a logical unit
};
