// Where a pop-up of the class library opens beside its control.
#include "platform/ui/PopupPlacementInternal.h"

#include <algorithm>

#include "platform/win/WinUser.h"

TRect PopupPlacement(const TRect& Anchor, Integer W, Integer H, bool AlignRight) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT work{};
  if (!GetMonitorInfo(MonitorFromRect(&Anchor, MONITOR_DEFAULTTONEAREST), &info) || IsRectEmpty(&info.rcWork))
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  else
    work = info.rcWork;
  Integer left = AlignRight ? Anchor.right - W : Anchor.left;
  Integer top = Anchor.bottom;
  if (top + H > work.bottom && Anchor.top - H >= work.top) top = Anchor.top - H;
  // Shifted back onto the work area; where it is larger than the area, its top left stays on it.
  left = std::max<Integer>(std::min<Integer>(left, work.right - W), work.left);
  top = std::max<Integer>(std::min<Integer>(top, work.bottom - H), work.top);
  return TRect{left, top, left + W, top + H};
}
