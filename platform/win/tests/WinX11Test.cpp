// The X11 back end's input path on a real X server: the test runs itself again on Xvfb with
// ZELK_BACKEND=x11, sends X key and button events to its own window and checks the messages, and
// reads back the server's image of a cursor made from a picture.
#include "platform/win/Windows.h"
#include "platform/win/WinIcon.h"
#include "platform/rtl/testsupport/Command.h"

// From platform/win/WinSystem.h, whose runtime header declares Time(), which Xlib's Time type hides.
void InitWindowSystem();
const char* WindowSystemBackendName();

#include <gtest/gtest.h>

// Xlib's Time type under another name: compiled together with tests that see the runtime's Time().
#define Time XlibTime
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#undef Time

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <cstdint>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// The messages the probe windows took (key, character, button, wheel, and the start and end of a
// frame drag).
std::vector<MSG>& Seen() {
  static std::vector<MSG> seen;
  return seen;
}

LRESULT Record(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_LBUTTONDOWN || msg == WM_MOUSEWHEEL || msg == WM_ENTERSIZEMOVE ||
      msg == WM_EXITSIZEMOVE || msg == WM_DPICHANGED) {
    MSG m;
    m.hwnd = h;
    m.message = msg;
    m.wParam = w;
    m.lParam = l;
    Seen().push_back(m);
  }
  return DefWindowProc(h, msg, w, l);
}

void PumpFor(int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Pumps messages until ADone answers true (checked before each round), for at most ATimeoutMs. The
// server and this program run side by side: what a step waits for arrives when it arrives, late
// on a loaded machine, so every wait is for its event, never for a fixed time.
template <class TDone>
bool PumpUntil(TDone ADone, int ATimeoutMs = 10000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  while (!ADone()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    PumpFor(10);
  }
  return true;
}

// The top-level window the server shows at (x, y), 0 for none.
::Window TopWindowAt(Display* d, int x, int y) {
  ::Window root = DefaultRootWindow(d), child = 0;
  int cx, cy;
  XTranslateCoordinates(d, root, root, x, y, &cx, &cy, &child);
  return child;
}

std::atomic<bool>& WatchdogDone() {
  static std::atomic<bool> done{false};
  return done;
}

bool SeenMessage(UINT AMessage) {
  for (const MSG& m : Seen())
    if (m.message == AMessage) return true;
  return false;
}

void SendKey(Display* d, ::Window w, KeySym sym, unsigned state) {
  XEvent e{};
  e.xkey.display = d;
  e.xkey.window = w;
  e.xkey.root = DefaultRootWindow(d);
  e.xkey.time = CurrentTime;
  e.xkey.same_screen = 1;
  e.xkey.state = state;
  e.xkey.keycode = XKeysymToKeycode(d, sym);
  e.type = KeyPress;
  XSendEvent(d, w, 1, KeyPressMask, &e);
  e.type = KeyRelease;
  XSendEvent(d, w, 1, KeyReleaseMask, &e);
}

void RegisterProbeClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = Record;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"X11Probe";
  RegisterClassEx(&wc);
}

// Whether the cursor probe has learnt that the pointer is inside it.
bool& CursorProbeEntered() {
  static bool entered = false;
  return entered;
}

LRESULT CursorProbeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_SETCURSOR) {
    CursorProbeEntered() = true;
    return TRUE;   // the cursor stays the one the test sets
  }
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

// Runs in the child process only: the x11 back end, driven by events sent through a second
// connection to the same server.
TEST(WinX11Child, KeysAndButtons) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  InitWindowSystem();
  ASSERT_STREQ(WindowSystemBackendName(), "x11");
  RegisterProbeClass();
  HWND h = CreateWindowEx(0, u"X11Probe", u"probe", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 30, 200, 120,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  SetFocus(h);
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  ::Window focus = 0;
  int revert;
  // Our window takes the focus (None is 0, PointerRoot 1).
  ASSERT_TRUE(PumpUntil([&] {
    XGetInputFocus(d, &focus, &revert);
    return focus > 1;
  }));

  SendKey(d, focus, XK_KP_Decimal, Mod2Mask);   // NumLock on
  SendKey(d, focus, XK_period, 0);
  SendKey(d, focus, XK_a, ShiftMask);
  SendKey(d, focus, XK_Delete, 0);
  POINT client{0, 0};
  ClientToScreen(h, &client);
  XEvent b{};
  b.type = ButtonPress;
  b.xbutton.display = d;
  b.xbutton.window = focus;
  b.xbutton.root = DefaultRootWindow(d);
  b.xbutton.button = Button1;
  b.xbutton.same_screen = 1;
  b.xbutton.x_root = client.x + 7;
  b.xbutton.y_root = client.y + 9;
  XSendEvent(d, focus, 1, ButtonPressMask, &b);
  b.xbutton.button = Button5;
  XSendEvent(d, focus, 1, ButtonPressMask, &b);
  XFlush(d);
  PumpUntil([] { return Seen().size() >= 9; });
  PumpFor(50);   // nothing more comes

  std::vector<MSG> keys, chars, other;
  for (const MSG& m : Seen())
    (m.message == WM_KEYDOWN ? keys : m.message == WM_CHAR ? chars : other).push_back(m);
  ASSERT_EQ(keys.size(), 4u);
  auto scan = [](const MSG& m) { return (static_cast<std::uint32_t>(m.lParam) >> 16) & 0x1FF; };   // with the extended bit
  EXPECT_EQ(keys[0].wParam, VK_DECIMAL);
  EXPECT_EQ(scan(keys[0]), 0x53u);
  EXPECT_EQ(keys[1].wParam, VK_OEM_PERIOD);
  EXPECT_EQ(scan(keys[1]), 0x34u);
  EXPECT_EQ(keys[2].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(scan(keys[2]), 0x1Eu);
  EXPECT_EQ(keys[3].wParam, VK_DELETE);
  EXPECT_EQ(scan(keys[3]), 0x153u);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('.'));
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('.'));
  EXPECT_EQ(chars[2].wParam, static_cast<WPARAM>('A'));
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(other[0].lParam, MAKELPARAM(7, 9));
  EXPECT_EQ(other[1].message, WM_MOUSEWHEEL);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(other[1].wParam), -WHEEL_DELTA);
  DestroyWindow(h);
  // Gone from the server before the next test looks for its own windows there.
  EXPECT_TRUE(PumpUntil([&] { return TopWindowAt(d, client.x + 7, client.y + 9) != focus; }));
}

namespace {

// A probe window holding the keyboard focus, and a connection of the test's own to the server that
// sends it key events.
struct TFocusedProbe {
  HWND Window = nullptr;
  std::unique_ptr<Display, int (*)(Display*)> Conn{nullptr, XCloseDisplay};
  ::Window Focus = 0;   // the X window that holds the focus
};

bool OpenFocusedProbe(const char16_t* ACaption, TFocusedProbe& AProbe) {
  InitWindowSystem();
  RegisterProbeClass();
  AProbe.Window = CreateWindowEx(0, u"X11Probe", ACaption, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 30, 200, 120,
                                 nullptr, nullptr, nullptr, nullptr);
  if (!AProbe.Window) return false;
  SetFocus(AProbe.Window);
  PumpFor(100);
  AProbe.Conn.reset(XOpenDisplay(nullptr));
  if (!AProbe.Conn) return false;
  int revert = 0;
  XGetInputFocus(AProbe.Conn.get(), &AProbe.Focus, &revert);
  return AProbe.Focus > 1;
}

}  // namespace

// F1 .. F12 from real X key events: each a WM_KEYDOWN (F10 the system key) with its virtual key.
TEST(WinX11Child, FunctionKeysArriveWithTheirVirtualKeys) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  TFocusedProbe probe;
  ASSERT_TRUE(OpenFocusedProbe(u"keys", probe));
  HWND h = probe.Window;
  Display* d = probe.Conn.get();
  const ::Window focus = probe.Focus;
  Seen().clear();
  for (KeySym k = XK_F1; k <= XK_F12; ++k) SendKey(d, focus, k, 0);
  XFlush(d);
  for (int i = 0; i < 100 && Seen().size() < 11; ++i) PumpFor(20);
  std::vector<WPARAM> keys;
  for (const MSG& m : Seen())
    if (m.message == WM_KEYDOWN) keys.push_back(m.wParam);
  std::vector<WPARAM> want;
  for (WPARAM vk = VK_F1; vk <= VK_F12; ++vk)
    if (vk != VK_F10) want.push_back(vk);   // F10 is the menu key: WM_SYSKEYDOWN, not recorded
  EXPECT_EQ(keys, want);
  DestroyWindow(h);
}

namespace {

// A keycode the server's layout leaves empty, 0 when there is none.
KeyCode SpareKeycode(Display* d) {
  int first = 0, last = 0, per = 0;
  XDisplayKeycodes(d, &first, &last);
  std::unique_ptr<KeySym, int (*)(void*)> map(XGetKeyboardMapping(d, static_cast<KeyCode>(first), last - first + 1, &per),
                                              XFree);
  for (int code = last; code >= first; --code) {
    const KeySym* syms = map.get() + (code - first) * per;
    if (std::all_of(syms, syms + per, [](KeySym s) { return s == NoSymbol; })) return static_cast<KeyCode>(code);
  }
  return 0;
}

void BindKeycode(Display* d, KeyCode code, KeySym sym) {
  XChangeKeyboardMapping(d, code, 1, &sym, 1);
  XSync(d, False);
}

}  // namespace

// A character outside the layout, typed as tools type it: bound to a spare key for the moment of the
// key press, unbound again afterwards. The whole character arrives, as its two UTF-16 halves.
TEST(WinX11Child, ACharacterBoundToASpareKeyForAMomentArrivesWhole) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  TFocusedProbe probe;
  ASSERT_TRUE(OpenFocusedProbe(u"typed", probe));
  HWND h = probe.Window;
  Display* d = probe.Conn.get();
  const ::Window focus = probe.Focus;
  KeyCode spare = SpareKeycode(d);
  ASSERT_NE(spare, 0);
  const struct {
    char32_t Code;
    std::vector<WPARAM> Units;
  } cases[] = {{U'\U0001F600', {0xD83D, 0xDE00}}, {U'\U00020BB7', {0xD842, 0xDFB7}}, {U'\u00E9', {0xE9}}};
  for (const auto& c : cases) {
    Seen().clear();
    BindKeycode(d, spare, 0x1000000 + c.Code);
    XEvent e{};
    e.xkey.display = d;
    e.xkey.window = focus;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.same_screen = 1;
    e.xkey.keycode = spare;
    e.type = KeyPress;
    XSendEvent(d, focus, 1, KeyPressMask, &e);
    e.type = KeyRelease;
    XSendEvent(d, focus, 1, KeyReleaseMask, &e);
    XFlush(d);
    std::vector<WPARAM> chars;
    PumpUntil([&] {
      chars.clear();
      for (const MSG& m : Seen())
        if (m.message == WM_CHAR) chars.push_back(m.wParam);
      return chars.size() >= c.Units.size();
    });
    BindKeycode(d, spare, NoSymbol);
    PumpFor(50);
    EXPECT_EQ(chars, c.Units) << "U+" << std::hex << static_cast<std::uint32_t>(c.Code);
  }
  DestroyWindow(h);
}

// Two windows shown and activated one after the other: without a window manager the server's focus
// events for the first arrive after the second took the focus. Acting on those stale events made
// the windows take the focus from each other without end; the queue must go quiet with the second
// active.
int& Activations() {
  static int count = 0;
  return count;
}

LRESULT CountActivations(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE) ++Activations();
  return DefWindowProc(h, msg, w, l);
}

TEST(WinX11Child, WindowsActivatedOneAfterTheOtherSettle) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  InitWindowSystem();
  WNDCLASSEX wc;
  wc.style = 0;
  wc.lpfnWndProc = CountActivations;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"X11Activations";
  RegisterClassEx(&wc);
  std::thread watchdog([] {
    for (int i = 0; i < 300 && !WatchdogDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!WatchdogDone()) {
      std::fprintf(stderr, "the message queue never went quiet\n");
      std::_Exit(1);
    }
  });
  HWND first = CreateWindowEx(0, u"X11Activations", u"first", WS_OVERLAPPED | WS_CAPTION, 20, 30, 200, 120, nullptr,
                              nullptr, nullptr, nullptr);
  HWND second = CreateWindowEx(0, u"X11Activations", u"second", WS_OVERLAPPED | WS_CAPTION, 260, 30, 200, 120, nullptr,
                               nullptr, nullptr, nullptr);
  ShowWindow(first, SW_SHOW);
  ShowWindow(second, SW_SHOW);
  PumpFor(1000);
  WatchdogDone() = true;
  watchdog.join();
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_LT(Activations(), 10);
  DestroyWindow(second);
  DestroyWindow(first);
}

namespace {

LRESULT FollowTheThumb(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_VSCROLL && (LOWORD(w) == SB_THUMBTRACK || LOWORD(w) == SB_THUMBPOSITION)) {
    SetScrollPos(h, SB_VERT, HIWORD(w), TRUE);
    return 0;
  }
  return DefWindowProc(h, msg, w, l);
}

// A pointer event at a screen point, as the server would deliver it to the window.
void SendPointer(Display* d, ::Window w, int Type, POINT Screen) {
  XEvent e{};
  e.type = Type;
  if (Type == MotionNotify) {
    e.xmotion.display = d;
    e.xmotion.window = w;
    e.xmotion.root = DefaultRootWindow(d);
    e.xmotion.same_screen = 1;
    e.xmotion.state = Button1Mask;
    e.xmotion.x_root = Screen.x;
    e.xmotion.y_root = Screen.y;
  } else {
    e.xbutton.display = d;
    e.xbutton.window = w;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.button = Button1;
    e.xbutton.same_screen = 1;
    e.xbutton.state = Type == ButtonRelease ? Button1Mask : 0;
    e.xbutton.x_root = Screen.x;
    e.xbutton.y_root = Screen.y;
  }
  long mask = Type == MotionNotify ? PointerMotionMask : Type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
  XSendEvent(d, w, 1, mask, &e);
  XFlush(d);
  PumpFor(60);
}

}  // namespace

// Two drags of a window scroll bar's thumb with real pointer events: the second starts where the
// first left the thumb.
TEST(WinX11Child, TheSecondThumbDragStartsWhereTheThumbIs) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  InitWindowSystem();
  WNDCLASSEX wc;
  wc.lpfnWndProc = FollowTheThumb;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"X11Scroller";
  RegisterClassEx(&wc);
  HWND h = CreateWindowEx(0, u"X11Scroller", u"scroller", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 30, 220, 300,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 127;
  si.nPage = 0;
  si.nPos = 0;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  PumpFor(150);
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  ::Window xid = 0;
  int revert;
  XGetInputFocus(d, &xid, &revert);
  ASSERT_GT(xid, 1u);
  RECT c;
  GetClientRect(h, &c);
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  const int span = c.bottom - 3 * arrow;   // the square thumb's room to move
  auto barPoint = [&](int Y) {
    POINT p{c.right + arrow / 2, Y};
    ClientToScreen(h, &p);
    return p;
  };
  auto thumbMiddle = [&] { return arrow + (GetScrollPos(h, SB_VERT) * span + 63) / 127 + arrow / 2; };
  auto drag = [&](int By) {
    int from = thumbMiddle();
    SendPointer(d, xid, ButtonPress, barPoint(from));
    SendPointer(d, xid, MotionNotify, barPoint(from + By));
    SendPointer(d, xid, ButtonRelease, barPoint(from + By));
  };
  drag(60);
  int first = GetScrollPos(h, SB_VERT);
  EXPECT_NEAR(first, (60 * 127 + span / 2) / span, 1);
  drag(6);
  EXPECT_NEAR(GetScrollPos(h, SB_VERT), first + (6 * 127 + span / 2) / span, 1);
  drag(-6);
  EXPECT_NEAR(GetScrollPos(h, SB_VERT), first, 1);
  DestroyWindow(h);
}

namespace {

// The window's name as the window manager reads it: WM_NAME and _NET_WM_NAME (UTF-8).
std::pair<std::string, std::string> TitleOf(Display* d, ::Window xid) {
  std::string legacy, utf8;
  char* name = nullptr;
  if (XFetchName(d, xid, &name) && name) {
    legacy = name;
    XFree(name);
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, xid, XInternAtom(d, "_NET_WM_NAME", 0), 0, 1024, 0, XInternAtom(d, "UTF8_STRING", 0), &type,
                         &format, &count, &after, &data) == Success &&
      data) {
    utf8.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return {legacy, utf8};
}

}  // namespace

TEST(WinX11Child, TitlesReachTheWindowManagerAndTheCaptionDragsTheWindow) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  InitWindowSystem();
  ASSERT_STREQ(WindowSystemBackendName(), "x11");
  RegisterProbeClass();
  HWND h = CreateWindowEx(0, u"X11Probe", u"Update R29", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  ::Window xid = 0;
  ASSERT_TRUE(PumpUntil([&] { return (xid = TopWindowAt(d, 60, 60)) != 0; }));
  EXPECT_EQ(TitleOf(d, xid), (std::pair<std::string, std::string>{"Update R29", "Update R29"}));
  SetWindowText(h, u"Grüße");
  EXPECT_TRUE(PumpUntil([&] { return TitleOf(d, xid).second == "Grüße"; })) << TitleOf(d, xid).second;

  // Xvfb runs no window manager: the window follows a caption drag itself.
  RECT before;
  GetWindowRect(h, &before);
  int x = (before.left + before.right) / 2, y = before.top + GetSystemMetrics(SM_CYFRAME) + 5;
  ASSERT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTCAPTION);
  // One pointer event at (px, py) as the server would send it to the window, handled before the
  // next is sent.
  auto send = [&](int type, long mask, int px, int py, auto AHandled) {
    XEvent e{};
    e.type = type;
    e.xbutton.display = d;
    e.xbutton.window = xid;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.same_screen = 1;
    if (type != MotionNotify) e.xbutton.button = Button1;
    e.xbutton.x_root = px;
    e.xbutton.y_root = py;
    XSendEvent(d, xid, 1, mask, &e);
    XFlush(d);
    EXPECT_TRUE(PumpUntil(AHandled)) << "event " << type;
  };
  RECT after = before;
  auto moved = [&] {
    GetWindowRect(h, &after);
    return !EqualRect(&after, &before);
  };
  send(ButtonPress, ButtonPressMask, x, y, [] { return SeenMessage(WM_ENTERSIZEMOVE); });
  send(MotionNotify, PointerMotionMask, x + 70, y + 40, moved);
  send(ButtonRelease, ButtonReleaseMask, x + 70, y + 40, [] { return SeenMessage(WM_EXITSIZEMOVE); });
  GetWindowRect(h, &after);
  EXPECT_EQ(after.left - before.left, 70);
  EXPECT_EQ(after.top - before.top, 40);
  // The X window moved with it.
  EXPECT_TRUE(PumpUntil([&] { return TopWindowAt(d, after.left + 10, after.top + 10) == xid; }));
  EXPECT_NE(TopWindowAt(d, before.left + 10, before.top + 10), xid);
  DestroyWindow(h);
  EXPECT_TRUE(PumpUntil([&] { return TopWindowAt(d, after.left + 10, after.top + 10) != xid; }));
}

// A popup without a caption is override-redirect: no window manager looks after it, so while it
// holds the capture it holds the pointer (another client cannot grab it); a captioned window does
// not.
TEST(WinX11Child, CaptureOnAPopupHoldsThePointer) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  InitWindowSystem();
  RegisterProbeClass();
  HWND popup = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"X11Probe", u"", WS_POPUP | WS_VISIBLE,
                              100, 100, 80, 60, nullptr, nullptr, nullptr, nullptr);
  HWND normal = CreateWindowEx(0, u"X11Probe", u"normal", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 300, 100, 120, 80,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(popup && normal);
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  // The server grabs the pointer only for a window it shows.
  ASSERT_TRUE(PumpUntil([&] { return TopWindowAt(d, 110, 110) != 0 && TopWindowAt(d, 310, 110) != 0; }));
  auto otherCanGrab = [&] {
    XSync(d, 0);
    int r = XGrabPointer(d, DefaultRootWindow(d), 0, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
    if (r == GrabSuccess) XUngrabPointer(d, CurrentTime);
    XSync(d, 0);
    return r == GrabSuccess;
  };
  // The back end's grab is a round trip, done when SetCapture returns; its ungrab reaches the
  // server when it does.
  SetCapture(popup);
  EXPECT_FALSE(otherCanGrab());
  ReleaseCapture();
  EXPECT_TRUE(PumpUntil(otherCanGrab));
  SetCapture(normal);
  PumpFor(20);
  EXPECT_TRUE(otherCanGrab());
  SetCapture(popup);
  DestroyWindow(popup);   // the grab ends with the window
  EXPECT_TRUE(PumpUntil(otherCanGrab));
  DestroyWindow(normal);
  EXPECT_TRUE(PumpUntil([&] { return TopWindowAt(d, 110, 110) == 0 && TopWindowAt(d, 310, 110) == 0; }));
}

// A window region reaches the X server as the window's bounding shape: the server lists the same
// rectangles as the region (a seven-point arrow, as the grid's column move arrows are cut).
TEST(WinX11Child, AWindowRegionIsTheXWindowsShape) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  InitWindowSystem();
  RegisterProbeClass();
  HWND popup = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"X11Probe", u"", WS_POPUP, 200, 150, 21, 21, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  const POINT arrow[] = {{0, 10}, {10, 0}, {20, 10}, {14, 10}, {14, 20}, {6, 20}, {6, 10}};
  auto polygon = [&] { return CreatePolygonRgn(arrow, 7, WINDING); };
  SetWindowRgn(popup, polygon(), TRUE);   // the window owns this region now
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  ::Window xid = 0;
  ASSERT_TRUE(PumpUntil([&] { return (xid = TopWindowAt(d, 210, 165)) != 0; }));   // the arrow's shaft
  EXPECT_NE(TopWindowAt(d, 201, 151), xid);   // the corner left of the arrow's point is cut away

  HRGN expected = polygon();
  std::vector<char> buffer(GetRegionData(expected, 0, nullptr));
  ASSERT_GT(buffer.size(), sizeof(RGNDATAHEADER));
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  ASSERT_NE(GetRegionData(expected, static_cast<DWORD>(buffer.size()), data), 0u);
  DeleteObject(expected);
  const RECT* want = reinterpret_cast<const RECT*>(data->Buffer);
  int count = 0, ordering = 0;
  XRectangle* got = XShapeGetRectangles(d, xid, ShapeBounding, &count, &ordering);
  ASSERT_NE(got, nullptr);
  std::vector<RECT> shape;
  for (int i = 0; i < count; ++i)
    shape.push_back(RECT{got[i].x, got[i].y, got[i].x + got[i].width, got[i].y + got[i].height});
  XFree(got);
  ASSERT_EQ(shape.size(), data->rdh.nCount);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shape[i].left, want[i].left);
    EXPECT_EQ(shape[i].top, want[i].top);
    EXPECT_EQ(shape[i].right, want[i].right);
    EXPECT_EQ(shape[i].bottom, want[i].bottom);
  }
  DestroyWindow(popup);
}

TEST(WinX11Child, APictureCursorIsAnArgbXCursor) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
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
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  int event = 0, error = 0;
  ASSERT_TRUE(XFixesQueryExtension(d, &event, &error));
  ASSERT_TRUE(PumpUntil([&] { return TopWindowAt(d, 120, 100) != 0; }));
  XWarpPointer(d, 0, DefaultRootWindow(d), 0, 0, 0, 0, 120, 100);
  XSync(d, 0);
  ASSERT_TRUE(PumpUntil([] { return CursorProbeEntered(); }));   // the window learns that the pointer is inside it
  HCURSOR cursor = ColourCursor();
  ASSERT_NE(cursor, nullptr);
  SetCursor(cursor);
  EXPECT_TRUE(PumpUntil([&] {
    XFixesCursorImage* now = XFixesGetCursorImage(d);
    const bool ours = now && now->width == 24 && now->height == 16;
    if (now) XFree(now);
    return ours;
  }));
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

// Another client (as xrdb does) rewrites the root window's resources: each new "Xft.dpi" reaches the
// window as a DPI change and becomes the system's resolution; a value that is no resolution changes
// nothing, and removing the resources returns to 96.
TEST(WinX11Child, AnXftDpiResourceChangeIsADpiChange) {
  if (!std::getenv("ZELK_X11_CHILD")) GTEST_SKIP() << "runs inside WinX11.KeyAndButtonEventsBecomeWindowsMessages";
  InitWindowSystem();
  RegisterProbeClass();
  HWND h = CreateWindowEx(0, u"X11Probe", u"dpi", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 100, 60, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  std::unique_ptr<Display, int (*)(Display*)> conn(XOpenDisplay(nullptr), XCloseDisplay);
  Display* d = conn.get();
  ASSERT_NE(d, nullptr);
  Atom resources = XInternAtom(d, "RESOURCE_MANAGER", 0);
  auto setResources = [&](const std::string& AText) {
    XChangeProperty(d, DefaultRootWindow(d), resources, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(AText.data()), static_cast<int>(AText.size()));
    XFlush(d);
  };
  // The resolutions the window was told of, in order.
  auto told = [] {
    std::vector<int> dpis;
    for (const MSG& m : Seen())
      if (m.message == WM_DPICHANGED) dpis.push_back(LOWORD(m.wParam));
    return dpis;
  };
  Seen().clear();
  setResources("Xcursor.size:\t24\nXft.dpi:\t144\n");
  ASSERT_TRUE(PumpUntil([&] { return told().size() == 1; }));
  EXPECT_EQ(told()[0], 144);
  EXPECT_EQ(GetDpiForSystem(), 144u);

  setResources("Xft.dpi: lots\n");   // no resolution: as if absent, so back to 96
  ASSERT_TRUE(PumpUntil([&] { return told().size() == 2; }));
  EXPECT_EQ(told()[1], 96);
  setResources("Xft.dpi:\t120.4\n");
  ASSERT_TRUE(PumpUntil([&] { return told().size() == 3; }));
  EXPECT_EQ(told()[2], 120);

  setResources("Xft.dpi:\t120\nXft.antialias:\t1\n");   // the same resolution: no change
  XDeleteProperty(d, DefaultRootWindow(d), resources);
  XFlush(d);
  ASSERT_TRUE(PumpUntil([&] { return told().size() == 4; }));
  EXPECT_EQ(told()[3], 96);
  EXPECT_EQ(GetDpiForSystem(), 96u);
  DestroyWindow(h);
}

TEST(WinX11, KeyAndButtonEventsBecomeWindowsMessages) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const std::string env = "ZELK_X11_CHILD=1 ZELK_BACKEND=x11 " + LeakSuppressions();
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  std::string cmd = "env " + env + OnXvfb("-screen 0 640x480x24") + "'" + self +
                    "' --gtest_filter=WinX11Child.* > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the child's output: run " << cmd << " without the redirection";
}
