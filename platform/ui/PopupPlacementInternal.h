#pragma once
// Where a pop-up of the class library opens beside the control it belongs to.
#include "platform/win/WinTypes.h"

// A W x H pop-up under Anchor (screen coordinates), at its left edge or, AlignRight, its right
// edge; above Anchor when the room below is short and above is enough. The result lies within the
// work area of the monitor nearest to Anchor on every side, as far as it fits at all.
TRect PopupPlacement(const TRect& Anchor, Integer W, Integer H, bool AlignRight);
