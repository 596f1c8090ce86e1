// System values: metrics (scaled per DPI), parameters, the system colour table and its brushes,
// the monitor, DPI, beeps, and the rectangle helpers.
#include "platform/win/Backend.h"
#include "platform/win/Headless.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinGdi.h"

#include "platform/rtl/Math.h"

#include <algorithm>
#include <array>

using namespace wincore;

namespace {

// The platform's default colours (Windows 10), COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
constexpr std::array<COLORREF, 31> kDefaultColors = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25, unused
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// Holds the mutable state that the functions of this file read and change, in the single instance
// V() returns. ResetSystemValues restores the same defaults field by field, so a new field or a
// changed default has to be entered there too.
struct TSystemValues {
  std::array<COLORREF, 31> Colors = kDefaultColors;
  // Null until GetSysColorBrush is first asked for that index. Once made, a brush stays in its
  // slot and only its colour changes, because callers keep the handle.
  std::array<HBRUSH, 31> Brushes{};
  // SetDpi keeps this above zero. 96 is the resolution for which BaseMetric gives its sizes.
  int Dpi = 96;
  bool HighContrast = false;
  // Headless screen; the X11 back end reports its own.
  SIZE Screen{1920, 1080};
  RECT Work{0, 0, 1920, 1040};
  // Headless monitors; empty: one monitor, the screen with its work area.
  std::vector<Headless::TMonitorArea> Monitors;
  // Beep types in the order RecordBeep received them, until ClearBeeps or a reset.
  std::vector<UINT> Beeps;
  UINT WheelScrollLines = 3;
  bool SwapButtons = false;   // SwapMouseButton: the right button is the primary one
};

// The instance is built on the first call, so code that runs during static initialisation
// elsewhere can already use it.
TSystemValues& V() {
  static TSystemValues v;
  return v;
}

// Until a back end has started, the stored headless size answers. Afterwards the back end decides,
// and a later change to V().Screen shows only if that back end reads it.
SIZE ScreenSize() { return BackendStarted() ? Backend().ScreenSize() : V().Screen; }
RECT WorkArea() { return BackendStarted() ? Backend().WorkArea() : V().Work; }

// The monitors, the primary one first: the headless list when one is set, else the screen.
std::vector<Headless::TMonitorArea> Monitors() {
  // Having no back end yet counts as headless, so a list given to SetMonitors before the start is
  // honoured. A back end that is not headless makes the list irrelevant.
  bool headless = !BackendStarted() || Backend().IsHeadless();
  if (headless && !V().Monitors.empty()) return V().Monitors;
  SIZE s = ScreenSize();
  // The result always has at least one entry, which is why Fallback can return MonitorHandle(0)
  // without checking.
  return {Headless::TMonitorArea{RECT{0, 0, s.cx, s.cy}, WorkArea()}};
}

// Monitor handles are their index above a base, so that none is null.
constexpr std::uintptr_t kMonitorBase = 0x1000;
// The primary monitor is 0x1000, the second 0x1001. A handle is only a position in the current
// list, so after SetMonitors the same value can stand for another monitor.
HMONITOR MonitorHandle(std::size_t index) { return reinterpret_cast<HMONITOR>(kMonitorBase + index); }

// The bounding box of the monitors. A screen at 0..1920 with a second one at -1280..0 to its left
// gives left -1280 and a width of 3200.
RECT VirtualScreen() {
  RECT all{};
  // The first monitor replaces the empty start value instead of being joined with it, so a layout
  // away from the origin is not stretched to (0, 0).
  for (const auto& m : Monitors()) all = Empty(all) ? m.Monitor : Union(all, m.Monitor);
  return all;
}

// Squared distance from a point to the nearest point of a rectangle (0 inside).
long long Distance2(POINT p, const RECT& r) {
  // The right and bottom edges are exclusive, hence the + 1: with right at 1920, x = 1919 is
  // inside and gives 0, while x = 1920 gives 1. MonitorFromPoint relies on 0 meaning inside.
  long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  // The deltas are held as long long so that their squares do not overflow 32 bits.
  long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

// The monitor for `flags` when none holds the point or rectangle: nearest to `near`, primary or none.
HMONITOR Fallback(POINT near, DWORD flags) {
  // Only these two flags are tested; any other value takes the nearest monitor.
  if (flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
  auto monitors = Monitors();
  std::size_t best = 0;
  // The strict comparison leaves a tie with the earlier monitor, so the primary one wins against
  // an equally distant neighbour.
  for (std::size_t i = 1; i < monitors.size(); ++i)
    if (Distance2(near, monitors[i].Monitor) < Distance2(near, monitors[best].Monitor)) best = i;
  return MonitorHandle(best);
}

// Metrics in pixels at 96 dpi; sizes scale with the DPI, counts and flags do not.
int BaseMetric(int index, bool* scales) {
  *scales = true;
  // Cases in this first switch return while *scales is still true. A size that should follow the
  // DPI belongs here, a count, flag or real screen extent in the second switch.
  switch (index) {
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: case SM_CYSMCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 22;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 19;
    case SM_CXMIN: case SM_CXMINTRACK: return 136;
    case SM_CYMIN: case SM_CYMINTRACK: return 39;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 28;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 15;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    default: break;
  }
  *scales = false;
  // These values are final pixels. Those that include a caption or frame get it from
  // GetSystemMetrics, already scaled, so scaling the sum again would enlarge the work area too.
  switch (index) {
    case SM_CXSCREEN: return ScreenSize().cx;
    case SM_CYSCREEN: return ScreenSize().cy;
    case SM_XVIRTUALSCREEN: return VirtualScreen().left;
    case SM_YVIRTUALSCREEN: return VirtualScreen().top;
    case SM_CXVIRTUALSCREEN: { RECT r = VirtualScreen(); return r.right - r.left; }
    case SM_CYVIRTUALSCREEN: { RECT r = VirtualScreen(); return r.bottom - r.top; }
    case SM_CMONITORS: return static_cast<int>(Monitors().size());
    case SM_CXFULLSCREEN: { RECT w = WorkArea(); return w.right - w.left; }
    // With the default work area at 96 dpi this is 1040 - 23 = 1017.
    case SM_CYFULLSCREEN: { RECT w = WorkArea(); return w.bottom - w.top - GetSystemMetrics(SM_CYCAPTION); }
    // A maximized window hangs its frame over both sides of the work area: 1920 + 2 * 4 = 1928 at
    // 96 dpi.
    case SM_CXMAXIMIZED: case SM_CXMAXTRACK: { RECT w = WorkArea(); return w.right - w.left + 2 * GetSystemMetrics(SM_CXFRAME); }
    case SM_CYMAXIMIZED: case SM_CYMAXTRACK: { RECT w = WorkArea(); return w.bottom - w.top + 2 * GetSystemMetrics(SM_CYFRAME); }
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_CMOUSEBUTTONS: return 5;
    case SM_SWAPBUTTON: return V().SwapButtons ? 1 : 0;
    default: return 0;
  }
}

}  // namespace

namespace wincore {

int DpiValue() { return V().Dpi; }

// Returns to the defaults without sending any message, so existing windows are not told of changed
// colours or DPI.
void ResetSystemValues() {
  TSystemValues& v = V();
  v.Colors = kDefaultColors;
  for (int i = 0; i < 31; ++i) {
    // Brushes already handed out are recoloured, not dropped, because callers may still hold them.
    // Empty slots stay empty and take the default colour when first requested.
    if (!v.Brushes[static_cast<std::size_t>(i)]) continue;
    auto* b = static_cast<gdi::TBrush*>(v.Brushes[static_cast<std::size_t>(i)]);
    b->Color = kDefaultColors[static_cast<std::size_t>(i)];
  }
  v.Dpi = 96;
  // GDI is told the DPI and screen size separately, so each change here is paired with its GdiSet
  // call; otherwise the two would disagree.
  GdiSetScreenDpi(96);
  v.HighContrast = false;
  v.Screen = SIZE{1920, 1080};
  v.Work = RECT{0, 0, 1920, 1040};
  v.Monitors.clear();
  GdiSetScreenSize(1920, 1080);
  v.Beeps.clear();
  v.WheelScrollLines = 3;
  v.SwapButtons = false;
}

// This and HeadlessWorkArea read the stored values directly and never ask the back end, unlike
// ScreenSize and WorkArea.
SIZE HeadlessScreenSize() { return V().Screen; }
RECT HeadlessWorkArea() { return V().Work; }
void RecordBeep(UINT type) { V().Beeps.push_back(type); }

}  // namespace wincore

// Sizes are scaled from 96 dpi, so SM_CXICON gives 32 * 144 / 96 = 48 at 144 dpi, while
// SM_CMONITORS is the same at every DPI. An unknown index gives 0.
int GetSystemMetricsForDpi(int index, UINT dpi) {
  bool scales;
  int v = BaseMetric(index, &scales);
  return scales && dpi != 96 ? MulDiv(v, static_cast<Integer>(dpi), 96) : v;
}

// The result is the previous setting, not success or failure. The new one is visible through
// SM_SWAPBUTTON.
BOOL SwapMouseButton(BOOL fSwap) {
  BOOL was = V().SwapButtons ? TRUE : FALSE;
  V().SwapButtons = fSwap != FALSE;
  return was;
}

int GetSystemMetrics(int index) { return GetSystemMetricsForDpi(index, static_cast<UINT>(V().Dpi)); }

UINT GetDpiForSystem() { return static_cast<UINT>(V().Dpi); }

// Windows have no DPI of their own: each handle that resolves gets the system value, and one that
// does not gets 0.
UINT GetDpiForWindow(HWND h) { return FromHandle(h) ? static_cast<UINT>(V().Dpi) : 0; }

// The last argument is ignored, so a change lives only in memory and is not announced to windows.
// Actions outside the switch return FALSE.
BOOL SystemParametersInfo(UINT action, UINT param, void* pv, UINT) {
  // Both helpers report a null output pointer as FALSE, so the cases below need no check of their
  // own.
  auto setUint = [&](UINT v) {
    if (!pv) return FALSE;
    *static_cast<UINT*>(pv) = v;
    return TRUE;
  };
  auto setBool = [&](bool v) {
    if (!pv) return FALSE;
    *static_cast<BOOL*>(pv) = v ? TRUE : FALSE;
    return TRUE;
  };
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pv) return FALSE;
      *static_cast<RECT*>(pv) = WorkArea();
      return TRUE;
    case SPI_GETWHEELSCROLLLINES: return setUint(V().WheelScrollLines);
    // The new value travels in param itself; pv is not used.
    case SPI_SETWHEELSCROLLLINES:
      V().WheelScrollLines = param;
      return TRUE;
    case SPI_GETWHEELSCROLLCHARS: return setUint(3);
    case SPI_GETHIGHCONTRAST: {
      auto* hc = static_cast<HIGHCONTRAST*>(pv);
      // The structure size may be given in param; 0 is accepted as not given, any other mismatch
      // is refused.
      if (!hc || (param && param != sizeof(HIGHCONTRAST))) return FALSE;
      hc->dwFlags = V().HighContrast ? HCF_HIGHCONTRASTON : 0;
      hc->lpszDefaultScheme = nullptr;
      return TRUE;
    }
    case SPI_GETKEYBOARDDELAY: return setUint(1);
    case SPI_GETKEYBOARDSPEED: return setUint(31);
    case SPI_GETMENUSHOWDELAY: return setUint(400);
    case SPI_GETMOUSEHOVERTIME: return setUint(400);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: return setUint(4);
    case SPI_GETCARETWIDTH: return setUint(1);
    case SPI_GETBEEP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFLATMENU: return setBool(true);
    case SPI_GETKEYBOARDCUES: return setBool(false);
    default: return FALSE;
  }
}

// An index out of range gives 0, which is also black, so the result alone does not tell the two
// apart. GetSysColorBrush returns null for such an index.
DWORD GetSysColor(int index) {
  if (index < 0 || index > 30) return 0;
  return V().Colors[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > 30) return nullptr;
  // Taken by reference so that the brush created below lands in the cache. If creation fails the
  // slot stays null and the next call tries again.
  HBRUSH& b = V().Brushes[static_cast<std::size_t>(index)];
  if (!b) {
    b = CreateSolidBrush(V().Colors[static_cast<std::size_t>(index)]);
    if (b) b->Permanent = true;   // shared by everyone: DeleteObject leaves it alone
  }
  return b;
}

// Bad arguments are refused before anything changes. After that, indexes out of range are skipped
// and the rest still apply, and the broadcast goes out even for a count of 0.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!indexes || !colors))) return FALSE;
  for (int i = 0; i < count; ++i) {
    int idx = indexes[i];
    if (idx < 0 || idx > 30) continue;
    V().Colors[static_cast<std::size_t>(idx)] = colors[i];
    // Changing the brush in place lets windows that keep its handle paint in the new colour
    // without fetching it again.
    if (HBRUSH b = V().Brushes[static_cast<std::size_t>(idx)]) static_cast<gdi::TBrush*>(b)->Color = colors[i];
  }
  // The handles are copied first because a message handler may create or destroy windows and so
  // change Desktop()->Children during the loop.
  std::vector<HWND> tops;
  for (TWindow* t : Desktop()->Children) tops.push_back(t->Handle);
  for (HWND t : tops) SendMessage(t, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

// The first monitor that contains the point wins, so the primary one is preferred where monitors
// overlap, as mirrored ones do.
HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  auto monitors = Monitors();
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (Distance2(pt, monitors[i].Monitor) == 0) return MonitorHandle(i);
  return Fallback(pt, flags);
}

// Picks the monitor that shares the largest area with the rectangle; on equal areas the earlier
// one stays. A null rectangle gives null whatever the flags say.
HMONITOR MonitorFromRect(const RECT* r, DWORD flags) {
  if (!r) return nullptr;
  auto monitors = Monitors();
  long long bestArea = 0;
  HMONITOR best = nullptr;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    RECT common = Intersect(*r, monitors[i].Monitor);
    // One factor is widened before the multiplication, so the product is computed in 64 bits.
    long long area = Empty(common) ? 0 : static_cast<long long>(common.right - common.left) * (common.bottom - common.top);
    if (area > bestArea) {
      bestArea = area;
      best = MonitorHandle(i);
    }
  }
  // Without any overlap the centre stands for the rectangle: (2000, 0, 2100, 100) is judged by the
  // point (2050, 50).
  return best ? best : Fallback(POINT{(r->left + r->right) / 2, (r->top + r->bottom) / 2}, flags);
}

HMONITOR MonitorFromWindow(HWND h, DWORD flags) {
  TWindow* w = FromHandle(h);
  // An unknown window has no position to measure from, so nearest and primary both mean the first
  // monitor.
  if (!w) return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(0);
  RECT r = WindowRectOnScreen(w);
  return MonitorFromRect(&r, flags);
}

// The handle is resolved against the current list, so 0x1001 is valid only while there are at
// least two monitors. On failure info is left untouched.
BOOL GetMonitorInfo(HMONITOR m, MONITORINFO* info) {
  auto monitors = Monitors();
  auto index = reinterpret_cast<std::uintptr_t>(m) - kMonitorBase;
  if (!info || reinterpret_cast<std::uintptr_t>(m) < kMonitorBase || index >= monitors.size()) return FALSE;
  info->rcMonitor = monitors[index].Monitor;
  info->rcWork = monitors[index].Work;
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

BOOL MessageBeep(UINT type) {
  Backend().Beep(type);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Headless configuration

namespace Headless {

std::vector<UINT> Beeps() { return V().Beeps; }
void ClearBeeps() { V().Beeps.clear(); }

// The work area is not derived from the size; SetWorkArea sets it separately.
void SetScreenSize(int w, int h) {
  V().Screen = SIZE{w, h};
  GdiSetScreenSize(w, h);
}

void SetWorkArea(const RECT& r) { V().Work = r; }

// The first entry becomes the primary monitor. An empty list goes back to a single monitor made of
// the screen and its work area.
void SetMonitors(const std::vector<TMonitorArea>& AMonitors) { V().Monitors = AMonitors; }

// Zero or a negative value selects 96. Windows are not notified; ChangeDpi does that.
void SetDpi(int dpi) {
  V().Dpi = dpi > 0 ? dpi : 96;
  GdiSetScreenDpi(V().Dpi);
}

void ChangeDpi(int ADpi) {
  // The DPI is set before any message goes out, so a handler that asks for metrics or
  // GetDpiForWindow already gets the new value.
  SetDpi(ADpi);
  // Both words carry the DPI, so 144 becomes 0x00900090. It is read back from V() because SetDpi
  // may have replaced the argument.
  WPARAM dpi = MAKEWPARAM(V().Dpi, V().Dpi);
  EnumWindows(
      [](HWND Wnd, LPARAM Param) -> BOOL {
        RECT r{};
        GetWindowRect(Wnd, &r);
        // The suggested rectangle is the window's present one, so a window that adopts it keeps
        // its place and size. The message must be sent, not posted, since r lives only for this
        // call.
        SendMessage(Wnd, WM_DPICHANGED, static_cast<WPARAM>(Param), reinterpret_cast<LPARAM>(&r));
        return TRUE;
      },
      static_cast<LPARAM>(dpi));
}

void SetHighContrast(bool on) { V().HighContrast = on; }

}  // namespace Headless

// ---------------------------------------------------------------------------------------------
// Rectangles

BOOL SetRect(RECT* r, int l, int t, int rr, int b) {
  if (!r) return FALSE;
  *r = RECT{l, t, rr, b};
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) {
  if (!r) return FALSE;
  *r = RECT{};
  return TRUE;
}

BOOL CopyRect(RECT* d, const RECT* s) {
  if (!d || !s) return FALSE;
  *d = *s;
  return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->top -= dy;
  r->right += dx;
  r->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  *r = Offset(*r, dx, dy);
  return TRUE;
}

// The intersection is computed before d is written, so d may be the same rectangle as a or b.
// FALSE means there is no common area.
BOOL IntersectRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  *d = Intersect(*a, *b);
  return Empty(*d) ? FALSE : TRUE;
}

BOOL UnionRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  *d = Union(*a, *b);
  // Any empty result is stored as all zeros, whatever coordinates it had.
  if (Empty(*d)) {
    *d = RECT{};
    return FALSE;
  }
  return TRUE;
}

// With a = (0, 0, 100, 100), b = (60, 0, 200, 100) cuts the full height on the right and leaves
// (0, 0, 60, 100). A b that covers only a corner or a middle strip leaves a unchanged.
BOOL SubtractRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  RECT r = *a;
  RECT i = Intersect(*a, *b);
  // Only a cut that removes a whole side leaves a rectangle.
  if (!Empty(i)) {
    if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  // When b covers a completely, the first branch moves left to the right edge, and the empty
  // remainder is reported as zeros and FALSE.
  if (Empty(r)) {
    *d = RECT{};
    return FALSE;
  }
  *d = r;
  return TRUE;
}

// A null on either side gives FALSE, even when both are null.
BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b ? TRUE : FALSE; }

// A null pointer counts as empty.
BOOL IsRectEmpty(const RECT* r) { return !r || Empty(*r) ? TRUE : FALSE; }

BOOL PtInRect(const RECT* r, POINT p) { return r && Contains(*r, p) ? TRUE : FALSE; }
