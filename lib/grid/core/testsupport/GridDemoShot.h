#pragma once
// The grid demo's screenshot as the demo tests read it: the picture of the demo's form (placed at
// 20, 20 on the screen) and the pixels of its grid's client area; and the run that made it.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/rtl/testsupport/Command.h"

#include "platform/win/Surface.h"
#include "platform/win/WinUser.h"

class TGridDemoShot {
public:
  // A pixel of the grid's client area (below the row of command buttons a grid page has).
  COLORREF At(int X, int Y) const {
    static const int x0 = 20 + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXEDGE);
    static const int y0 = 20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYEDGE);
    return PixelToColorRef(Shot.Pixel(x0 + X, y0 + ButtonRow + Y));
  }
  // The pixels of the client-area rectangle [L, R) x [T, B) that Pred takes.
  int Count(int L, int T, int R, int B, const std::function<bool(COLORREF)>& Pred) const {
    int n = 0;
    for (int y = T; y < B; ++y)
      for (int x = L; x < R; ++x) n += Pred(At(x, y)) ? 1 : 0;
    return n;
  }

  // Runs the grid demo with Args (its page and options), Actions after --actions when there are any,
  // headless or on an X server of its own, and reads the screenshot it saves under the test output
  // as Name into Shot. Env goes before the command ("NAME=value "). False when the demo failed or
  // saved no picture; Command and Output tell.
  bool RunDemo(const std::string& Args, const std::string& Name, const std::string& Actions, bool Xvfb,
               const std::string& Env = {}) {
    const std::filesystem::path out = std::filesystem::path(ZELK_TEST_OUTPUT) / Name;
    std::filesystem::remove(out);
    const std::string run = "'" + std::string(ZELK_NEOGRID_DEMO) + "' " + Args + " --screenshot '" + out.string() + "'" +
                            (Actions.empty() ? "" : " --actions " + Actions);
    Command = LeakSuppressions() + Env + (Xvfb ? OnXvfb("-screen 0 1280x800x24") : "ZELK_BACKEND=headless ") + run;
    const TCommandRun demo = RunCommand(Command);
    Output = demo.Output;
    return demo.Succeeded() && Shot.LoadFromPng(out.string());
  }

  TSurface Shot{1, 1};
  // The height of the row of command buttons above a grid page's grid (ButtonBarHeight of the
  // demo's pages); 0 for a page without one.
  int ButtonRow = 30;
  std::string Command;   // the command that ran the demo, for the failure messages
  std::string Output;    // what the demo printed
};
