#pragma once
// The grid demo's screenshot as the demo tests read it: the picture of the demo's form (placed at
// 20, 20 on the screen) and the pixels of its grid's client area.
#include <functional>
#include <string>

#include "platform/win/Surface.h"
#include "platform/win/WinUser.h"

class TGridDemoShot {
public:
  // A pixel of the grid's client area.
  COLORREF At(int X, int Y) const {
    static const int x0 = 20 + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXEDGE);
    static const int y0 = 20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYEDGE);
    return PixelToColorRef(Shot.Pixel(x0 + X, y0 + Y));
  }
  // The pixels of the client-area rectangle [L, R) x [T, B) that Pred takes.
  int Count(int L, int T, int R, int B, const std::function<bool(COLORREF)>& Pred) const {
    int n = 0;
    for (int y = T; y < B; ++y)
      for (int x = L; x < R; ++x) n += Pred(At(x, y)) ? 1 : 0;
    return n;
  }

  TSurface Shot{1, 1};
  std::string Command;   // the command that ran the demo, for the failure messages
};
