#pragma once
// Texts measured together: many texts in one font at once, on several threads, where measuring
// them one by one through GetTextExtentPoint32 would keep one core busy.
#include <cstddef>

#include "platform/win/WinGdi.h"

// The widths GetTextExtentPoint32 gives ATexts in the DC's font, into AWidths: measured together on
// several threads, each with a copy of the font of its own, the same widths whatever the threads.
// FALSE for a bad DC, or texts or widths missing. An error on a thread is raised on the caller's.
BOOL GetTextExtentWidths(HDC ADC, const StringView* ATexts, std::size_t ACount, int* AWidths);
