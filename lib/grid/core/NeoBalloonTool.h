#pragma once
// The balloon tooltip window of a control and its one tool: shared by the grid and its footer
// panel, each of which answers the text requests of its own tool.
#include "platform/rtl/Types.h"
#include "platform/win/WinTypes.h"

// A topmost tooltip window (always-tip, no prefix, balloon) owned by Owner (may be nullptr);
// nullptr when it cannot be made.
HWND CreateBalloonWindow(HWND Owner);
// Registers Tool as a sub-classed tool of ToolTip over its client area with callback text, and
// sets the tooltip's title (256 characters at most) with Icon (0 .. 3; others count as 0).
void AddBalloonTool(HWND ToolTip, HWND Tool, Integer Icon, const String& Title);
