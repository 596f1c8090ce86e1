#pragma once
// For drag-and-drop tests on a real X server: a probe window of this program whose left press runs
// a handler (where a test starts its drag), and a drag by xdotool from one screen point to another.
#include "platform/win/WinUser.h"
#include "platform/win/testsupport/BackgroundPrograms.h"

#include <cstdint>
#include <functional>
#include <string>

namespace x11test {

// What a press in a probe window does (start a drag); nothing when empty.
inline std::function<void(HWND)>& OnProbePress() {
  static std::function<void(HWND)> f;
  return f;
}

inline LRESULT XdndProbeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_LBUTTONDOWN && OnProbePress()) {
    OnProbePress()(h);
    return 0;
  }
  return DefWindowProc(h, msg, w, l);
}

// A 200 x 150 probe window at (x, y), shown without activation: the drags need no focus.
inline HWND XdndProbeWindow(int x, int y) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    WNDCLASSEX wc;
    wc.lpfnWndProc = XdndProbeProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = u"XdndProbe";
    RegisterClassEx(&wc);
  }
  HWND h = CreateWindowEx(0, u"XdndProbe", u"xdnd", WS_OVERLAPPED | WS_CAPTION, x, y, 200, 150, nullptr, nullptr,
                          nullptr, nullptr);
  ShowWindow(h, SW_SHOWNOACTIVATE);
  return h;
}

// xdotool presses at AFrom, moves in 20 steps to ATo and lets go there; AEndMark when it is done.
inline void XdoDrag(POINT AFrom, POINT ATo, const std::string& AEndMark) {
  std::string cmd = "xdotool mousemove " + std::to_string(AFrom.x) + " " + std::to_string(AFrom.y) +
                    " sleep 0.2 mousedown 1 sleep 0.3";
  for (int i = 1; i <= 20; ++i)
    cmd += " mousemove " + std::to_string(AFrom.x + (ATo.x - AFrom.x) * i / 20) + " " +
           std::to_string(AFrom.y + (ATo.y - AFrom.y) * i / 20) + " sleep 0.05";
  StartInBackground(cmd + " sleep 0.3 mouseup 1", AEndMark);
}

}  // namespace x11test
