// Program cursors on a real X server: the test runs itself again on Xvfb with ZELK_BACKEND=x11,
// sets a cursor made from a picture over its window and reads back the server's cursor image.
#include "platform/win/Windows.h"
#include "platform/win/WinIcon.h"
#include "platform/rtl/testsupport/Command.h"

// From platform/win/WinSystem.h, whose runtime header declares Time(), which Xlib's Time type hides.
void InitWindowSystem();

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

void PumpCursorProbe(int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

LRESULT CursorProbeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_SETCURSOR) return TRUE;   // the cursor stays the one the test sets
  return DefWindowProc(h, msg, w, l);
}

// A 24 x 16 cursor picture: opaque red on the left, half-transparent blue (premultiplied) on the
// right, with its hot spot at (3, 5).
HCURSOR ColourCursor() {
  std::vector<std::uint32_t> px(24 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) px[static_cast<std::size_t>(y) * 24 + x] = x < 12 ? 0xFFFF0000u : 0x80000080u;
  ICONINFO info;
  info.fIcon = FALSE;
  info.xHotspot = 3;
  info.yHotspot = 5;
  info.hbmColor = CreateBitmapFromPixels(24, 16, px.data());
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  return cursor;
}

}  // namespace

TEST(WinX11CursorChild, APictureCursorIsAnArgbXCursor) {
  if (!std::getenv("ZELK_X11_CURSOR_CHILD")) GTEST_SKIP() << "runs inside WinX11Cursor.PictureCursorsShowTheirPicture";
  InitWindowSystem();
  WNDCLASSEX wc;
  wc.lpfnWndProc = CursorProbeProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"X11CursorProbe";
  RegisterClassEx(&wc);
  HWND window = CreateWindowEx(0, u"X11CursorProbe", u"cursor", WS_POPUP, 50, 50, 200, 150, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  PumpCursorProbe(100);
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  int event = 0, error = 0;
  ASSERT_TRUE(XFixesQueryExtension(d, &event, &error));
  XWarpPointer(d, 0, DefaultRootWindow(d), 0, 0, 0, 0, 120, 100);
  XSync(d, 0);
  PumpCursorProbe(100);   // the window learns that the pointer is inside it
  HCURSOR cursor = ColourCursor();
  ASSERT_NE(cursor, nullptr);
  SetCursor(cursor);
  PumpCursorProbe(50);
  XSync(d, 0);
  XFixesCursorImage* image = XFixesGetCursorImage(d);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 24);
  EXPECT_EQ(image->height, 16);
  EXPECT_EQ(image->xhot, 3);
  EXPECT_EQ(image->yhot, 5);
  if (image->width == 24 && image->height == 16) {
    // Premultiplied ARGB, one pixel a long.
    EXPECT_EQ(static_cast<std::uint32_t>(image->pixels[8 * 24 + 2]), 0xFFFF0000u);
    EXPECT_EQ(static_cast<std::uint32_t>(image->pixels[8 * 24 + 20]), 0x80000080u);
  }
  XFree(image);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  DestroyIcon(cursor);
  DestroyWindow(window);
}

TEST(WinX11Cursor, PictureCursorsShowTheirPicture) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const std::string env = "ZELK_X11_CURSOR_CHILD=1 ZELK_BACKEND=x11 " + LeakSuppressions();
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  std::string cmd = "env " + env + OnXvfb("-screen 0 640x480x24") + "'" + self +
                    "' --gtest_filter=WinX11CursorChild.* > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the child's output: run " << cmd << " without the redirection";
}
