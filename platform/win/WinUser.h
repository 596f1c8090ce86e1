/*
 * Declares the windowing interface that programs are written against: the structures passed
 * through messages, the style, flag and code constants, and the functions for windows, queues,
 * input, painting and the clipboard. A program registers a class with its WNDPROC, creates windows
 * of it, then loops over GetMessage, TranslateMessage and DispatchMessage, which brings queued
 * messages to that procedure. What the procedure does not handle goes on to DefWindowProc. Several
 * calls come in pairs that must be kept balanced, such as BeginPaint with EndPaint, GetDC with
 * ReleaseDC and OpenClipboard with CloseClipboard. Most state is reached through handles, while
 * focus, capture, caret and clipboard are shared between windows.
 */
#pragma once
// Windows, messages, input, timers, hooks, painting protocol, system values and the clipboard.
// Numbers and layouts are the platform's own, so code written against it reads unchanged.
#include "platform/win/WinTypes.h"
#include "platform/win/Messages.h"
#include "platform/win/WinBase.h"

using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// ---------------------------------------------------------------------------------------------
// Structures

struct MSG {
  // Null for a message posted to a thread with PostThreadMessage; such a message has no window
  // procedure to go to, so the message loop itself must handle it.
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  // The cursor position in screen coordinates that belongs to the message, not the position at the
  // moment the message is handled.
  POINT pt;
};
using TMsg = MSG;

struct WNDCLASSEX {
  // The size is filled in by the default initializer. Clearing the structure with memset
  // afterwards would set it to 0 and lose the tag that tells the receiver which layout it was
  // given.
  UINT cbSize = sizeof(WNDCLASSEX);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;   // a brush, or (HBRUSH)(COLOR_xxx + 1)
  LPCWSTR lpszMenuName = nullptr;
  LPCWSTR lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};
// The shorter form for RegisterClass: the same fields in the same order as WNDCLASSEX, but without
// cbSize in front and hIconSm at the end. The missing first field shifts the offsets, so a pointer
// to one cannot be cast to the other.
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCWSTR lpszMenuName = nullptr;
  LPCWSTR lpszClassName = nullptr;
};

// The creation arguments as the new window sees them. Size and position stand in the reverse order
// of CreateWindowEx's parameters (cy, cx, y, x), so fill and read the fields by name; a positional
// initializer in the call's order would swap width with height and x with y.
struct CREATESTRUCT {
  // Carries CreateWindowEx's lpParam. It is the way to hand an object pointer to the window
  // procedure during WM_NCCREATE or WM_CREATE, from where it can be kept under GWLP_USERDATA for
  // later messages.
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  // Signed, unlike the DWORD style given to CreateWindowEx: WS_POPUP (0x80000000) makes it
  // negative. Cast to DWORD before widening it or comparing it with the WS_ constants.
  LONG style = 0;
  LPCWSTR lpszName = nullptr;
  LPCWSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// Mirrors the arguments of SetWindowPos. The flags decide which fields count: with SWP_NOSIZE set,
// cx and cy are not a request to change the size, and with SWP_NOMOVE the same holds for x and y.
// Check them before acting on the numbers.
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// Used by WM_NCCALCSIZE when wParam is TRUE. On entry rgrc[0] is the proposed window rectangle;
// the handler shrinks it in place to the client rectangle, so whatever it cuts away becomes the
// frame. The other two rectangles describe the old window and old client area on entry.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos = nullptr;
};

// Filled with defaults before WM_GETMINMAXINFO, so a handler changes just the limits it cares
// about. ptMaxSize and ptMaxPosition concern the maximized window, while the two track sizes bound
// sizing by the user.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// Serves both style words: wParam of WM_STYLECHANGING and WM_STYLECHANGED (GWL_STYLE or
// GWL_EXSTYLE) tells which one. In the first message the handler may still edit styleNew.
struct STYLESTRUCT {
  DWORD styleOld = 0;
  DWORD styleNew = 0;
};

// Filled by BeginPaint and handed back unchanged to EndPaint, which needs it to finish the same
// paint. Drawing can be limited to rcPaint, the bounding box of what needs repainting.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;   // TRUE when the background still needs erasing (WM_ERASEBKGND returned 0)
  RECT rcPaint;
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};

// What a WH_CALLWNDPROC hook sees: lParam of the hook procedure points at it.
struct CWPSTRUCT {
  // The fields run opposite to MSG and to the window procedure's arguments (lParam first, hwnd
  // last), so a hook must read them by name and cannot treat the pointer as a MSG.
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = nullptr;
};
// WH_CALLWNDPROCRET: the same after the window procedure, with its result.
struct CWPRETSTRUCT {
  // Standing first, the result moves the other fields along, so this structure and CWPSTRUCT
  // cannot be read through each other's type; the hook kind decides which one lParam points at.
  LRESULT lResult = 0;
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = nullptr;
};

// A request lasts for one notification: once WM_MOUSELEAVE or WM_MOUSEHOVER has come, tracking is
// over and the window has to ask again, typically on its next WM_MOUSEMOVE.
struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};

// rcMonitor is the whole monitor and rcWork the part left after docked bars, both in
// virtual-screen coordinates. Either may start at negative numbers on a monitor left of or above
// the primary one.
struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags = 0;
};

struct HIGHCONTRAST {
  UINT cbSize = sizeof(HIGHCONTRAST);
  DWORD dwFlags = 0;
  LPWSTR lpszDefaultScheme = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Window styles

constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The general styles here occupy the upper 16 bits, with WS_TABSTOP and WS_MAXIMIZEBOX
// (0x00010000) the lowest. The lower 16 are left to the window class, which is why ES_PASSWORD
// (0x0020) can be joined with WS_CHILD without a clash.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits at once, so test it with (style & WS_CAPTION) == WS_CAPTION. A plain non-zero test also
// succeeds for a window that has just WS_BORDER and no title bar.
constexpr DWORD WS_CAPTION = 0x00C00000;   // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// Shares 0x00020000 with WS_MINIMIZEBOX, as WS_TABSTOP shares 0x00010000 with WS_MAXIMIZEBOX. On
// child controls the bits mean group and tab stop, on top-level windows the caption buttons, so
// look at WS_CHILD before interpreting them.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000. WS_OVERLAPPED adds nothing because it is 0, so an overlapped window is
// recognised by the absence of WS_POPUP and WS_CHILD and not by a bit of its own.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended styles form a second word, reached through dwExStyle or GWL_EXSTYLE. Their values
// overlap the WS_ ones (WS_EX_CONTROLPARENT equals WS_TABSTOP, 0x00010000), and as both are DWORD
// the compiler does not notice when one is put in the other's word.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
// Required by SetLayeredWindowAttributes and UpdateLayeredWindow; set it at creation or through
// GWL_EXSTYLE before calling either of them.
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
constexpr DWORD WS_EX_PALETTEWINDOW = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// Class styles
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;
constexpr UINT CS_DROPSHADOW = 0x00020000;

// The smallest int, chosen from outside the range of usable coordinates. The literal 0x80000000
// does not fit a signed int and is therefore unsigned, hence the explicit cast.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Get/SetWindowLong(Ptr) and Get/SetClassLong(Ptr) indexes
constexpr int GWLP_WNDPROC = -4;
// The predefined indexes are negative so that they stay apart from the offsets 0 and up, which
// address the extra bytes a class reserves with cbWndExtra.
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWLP_ID = -12;
// These older names keep the same numbers, but the function chosen matters: GetWindowLong and
// SetWindowLong carry a 32-bit LONG, which cuts a 64-bit address in half. Use the Ptr functions
// for procedures, instances, parents and user data that hold pointers.
constexpr int GWL_WNDPROC = GWLP_WNDPROC;
constexpr int GWL_HINSTANCE = GWLP_HINSTANCE;
constexpr int GWL_HWNDPARENT = GWLP_HWNDPARENT;
constexpr int GWL_USERDATA = GWLP_USERDATA;
constexpr int GWL_ID = GWLP_ID;
// Class indexes reuse the numbers of window indexes: -8 is GCLP_MENUNAME here and GWLP_HWNDPARENT
// above, -12 is GCLP_HCURSOR here and GWLP_ID above. Passing one to the wrong family of functions
// compiles and addresses a different value.
constexpr int GCLP_MENUNAME = -8;
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;
constexpr int GCLP_HMODULE = -16;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCL_CBCLSEXTRA = -20;
constexpr int GCLP_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
constexpr int GCLP_HICONSM = -34;

// GetWindow
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
// Siblings are walked in z-order: next goes towards the bottom, previous towards the top.
// Destroying or restacking windows during such a walk changes the chain, so collect the handles
// first.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GW_ENABLEDPOPUP = 6;
// GetAncestor
constexpr UINT GA_PARENT = 1;
// GA_ROOT climbs parents up to the top-level window. GA_ROOTOWNER also goes from a popup to its
// owner, so for a dialog owned by a main window the first gives the dialog and the second the main
// window.
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;
// ChildWindowFromPointEx
constexpr UINT CWP_ALL = 0x0000;
// The skip flags can be joined; all three give 0x0007. CWP_ALL is 0, the absence of them, and
// cannot be tested as a bit.
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// ShowWindow
constexpr int SW_HIDE = 0;
// Consecutive command numbers, not flags, so they must not be joined: SW_SHOWNORMAL |
// SW_SHOWMINIMIZED would be 3, which is SW_SHOWMAXIMIZED.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
// Shows the window in its normal size and place without activating it, while SW_SHOWNA keeps its
// current state. Both suit tooltips and popups that must leave the focus where it is.
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
// WM_SHOWWINDOW lParam
constexpr LPARAM SW_PARENTCLOSING = 1;
// Values for WM_SHOWWINDOW when the change comes from another window, such as the owner being
// minimized. A direct ShowWindow call gives lParam 0.
constexpr LPARAM SW_OTHERZOOM = 2;
constexpr LPARAM SW_PARENTOPENING = 3;
constexpr LPARAM SW_OTHERUNZOOM = 4;

// SetWindowPos
inline HWND const HWND_TOP = reinterpret_cast<HWND>(0);
// These are marker values and never point at a window, so they must not be dereferenced. They are
// inline const rather than constexpr because reinterpret_cast is not allowed in a constant
// expression. HWND_TOP and HWND_DESKTOP are both null, and what null means depends on the function
// it is given to.
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline HWND const HWND_MESSAGE = reinterpret_cast<HWND>(-3);
inline HWND const HWND_DESKTOP = reinterpret_cast<HWND>(0);
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);
// Most flags switch something off, so passing 0 moves, sizes, restacks and activates at once. To
// have the frame recalculated after a style change and nothing else moved, join SWP_NOSIZE,
// SWP_NOMOVE, SWP_NOZORDER and SWP_FRAMECHANGED: 0x0027.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
constexpr UINT SWP_DEFERERASE = 0x2000;
constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_ACTIVATE wParam
constexpr WORD WA_INACTIVE = 0;
// The state is in the low word of wParam, with a minimized flag in the high word. Compare
// LOWORD(wParam), as the whole value can be non-zero for a window being deactivated.
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;
// The two answers ending in ANDEAT drop the mouse message that caused the activation, so the click
// does not also press whatever lies under it.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_NCHITTEST results
constexpr LRESULT HTERROR = -2;
// Lets the search go on to the window beneath in the same thread, which makes a window or a part
// of it transparent to the mouse. It is negative, so keep hit-test results in a signed type.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
constexpr LRESULT HTSIZE = HTGROWBOX;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
// HTLEFT to HTBOTTOMRIGHT run from 10 to 17 without a gap, so a range test finds all sizing
// borders. They stand in the order of the WMSZ_ codes: subtracting 9 turns HTLEFT (10) into
// WMSZ_LEFT (1) and HTBOTTOMRIGHT (17) into WMSZ_BOTTOMRIGHT (8). Keep both lists in step.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;
constexpr LRESULT HTHELP = 21;

// WM_GETDLGCODE results
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS under a second name: used when a control claims the one message
// whose MSG is passed in lParam, not all keys.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_SIZING wParam: the edge or corner being dragged
constexpr UINT WMSZ_LEFT = 1;
constexpr UINT WMSZ_RIGHT = 2;
constexpr UINT WMSZ_TOP = 3;
constexpr UINT WMSZ_TOPLEFT = 4;
constexpr UINT WMSZ_TOPRIGHT = 5;
constexpr UINT WMSZ_BOTTOM = 6;
constexpr UINT WMSZ_BOTTOMLEFT = 7;
constexpr UINT WMSZ_BOTTOMRIGHT = 8;

// WM_SYSCOMMAND wParam
constexpr WPARAM SC_SIZE = 0xF000;
// The codes are multiples of 16 because the low four bits of wParam carry internal detail. Mask
// with 0xFFF0 before comparing: a drag by the caption can arrive as 0xF012 and must be seen as
// SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// Mouse key state in wParam of mouse messages
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;
// One notch of a wheel. Fine wheels report smaller steps, so add up the deltas and act for each
// full 120, keeping the remainder: four steps of 30 make one notch.
constexpr int WHEEL_DELTA = 120;
constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFF;   // SPI_GETWHEELSCROLLLINES: a page per notch
// The delta is the signed high word. 0xFF88 there becomes -120, a notch towards the user; reading
// it with HIWORD alone would give 65416.
inline SHORT GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<SHORT>(HIWORD(w)); }
inline WORD GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }
// Names the side button that changed, in the high word of the WM_XBUTTON messages. Buttons held
// down are reported separately by the MK_XBUTTON bits in the low word, where the first side button
// is 0x0020 and not 1.
constexpr WORD XBUTTON1 = 0x0001;
constexpr WORD XBUTTON2 = 0x0002;

// TrackMouseEvent
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
// Joined with the kind of tracking to end: TME_CANCEL | TME_LEAVE stops waiting for WM_MOUSELEAVE.
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// PeekMessage
constexpr UINT PM_NOREMOVE = 0x0000;
// PeekMessage leaves the message in the queue without this bit. A loop that peeks with PM_NOREMOVE
// and never fetches would see the same message again and again.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// GetQueueStatus
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY;
// Comes to 0x7F, all seven single bits above it. QS_INPUT (0x07) covers just mouse and keyboard,
// so waiting on that alone does not react to timers, painting or posted messages.
constexpr UINT QS_ALLINPUT = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE;

// Hooks
constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CALLWNDPROCRET = 12;
// A hook procedure acts on this code. When the code is below zero it must pass the call to
// CallNextHookEx without processing it and return that result.
constexpr int HC_ACTION = 0;

// RedrawWindow
constexpr UINT RDW_INVALIDATE = 0x0001;
// Most bits have an opposite: INVALIDATE and VALIDATE, ERASE and NOERASE, ALLCHILDREN and
// NOCHILDREN, FRAME and NOFRAME. RDW_ERASE and RDW_FRAME take effect together with RDW_INVALIDATE;
// RDW_UPDATENOW then has the painting done before the call returns.
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// WM_PRINT / WM_PRINTCLIENT lParam
constexpr LPARAM PRF_CHECKVISIBLE = 0x0001;
constexpr LPARAM PRF_NONCLIENT = 0x0002;
constexpr LPARAM PRF_CLIENT = 0x0004;
constexpr LPARAM PRF_ERASEBKGND = 0x0008;
constexpr LPARAM PRF_CHILDREN = 0x0010;
constexpr LPARAM PRF_OWNED = 0x0020;

// WM_NCCALCSIZE result
constexpr LRESULT WVR_VALIDRECTS = 0x0400;

// ---------------------------------------------------------------------------------------------
// Virtual keys

constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
// Sits at 0x03 between the mouse buttons, so a loop over 0x01 to 0x06 that means buttons must
// leave it out.
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_XBUTTON1 = 0x05;
constexpr UINT VK_XBUTTON2 = 0x06;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
// Key messages carry this side-neutral code, as they do VK_CONTROL and VK_MENU. The left and right
// codes from 0xA0 on serve queries such as GetKeyState.
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// The Alt key.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SELECT = 0x29;
constexpr UINT VK_PRINT = 0x2A;
constexpr UINT VK_EXECUTE = 0x2B;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_SLEEP = 0x5F;
// The keypad digits are contiguous, so key - VK_NUMPAD0 is the digit: 0x67 - 0x60 = 7. They differ
// from the digits of the main row, which are 0x30 to 0x39.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD1 = 0x61;
constexpr UINT VK_NUMPAD2 = 0x62;
constexpr UINT VK_NUMPAD3 = 0x63;
constexpr UINT VK_NUMPAD4 = 0x64;
constexpr UINT VK_NUMPAD5 = 0x65;
constexpr UINT VK_NUMPAD6 = 0x66;
constexpr UINT VK_NUMPAD7 = 0x67;
constexpr UINT VK_NUMPAD8 = 0x68;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
// Function keys are contiguous, so key n is VK_F1 + n - 1. F24 is 0x70 + 23 = 0x87, and F14 to
// F23, which have no names here, are found the same way.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_F13 = 0x7C;
constexpr UINT VK_F24 = 0x87;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
// The characters beside these codes are those of a US keyboard. Other layouts put different ones
// on the same keys, so take text from WM_CHAR or ToUnicode and not from the key code.
constexpr UINT VK_OEM_1 = 0xBA;        // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;     // =+
constexpr UINT VK_OEM_COMMA = 0xBC;    // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;    // -_
constexpr UINT VK_OEM_PERIOD = 0xBE;   // .>
constexpr UINT VK_OEM_2 = 0xBF;        // /?
constexpr UINT VK_OEM_3 = 0xC0;        // `~
constexpr UINT VK_OEM_4 = 0xDB;        // [{
constexpr UINT VK_OEM_5 = 0xDC;        // \|
constexpr UINT VK_OEM_6 = 0xDD;        // ]}
constexpr UINT VK_OEM_7 = 0xDE;        // '"
constexpr UINT VK_OEM_8 = 0xDF;
constexpr UINT VK_OEM_102 = 0xE2;      // <> on 102-key keyboards
// Stands in for the real key while an input method is handling it; shortcut code should let it
// pass.
constexpr UINT VK_PROCESSKEY = 0xE5;
constexpr UINT VK_PACKET = 0xE7;       // a character without a key of its own

// MapVirtualKey
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
constexpr UINT MAPVK_VSC_TO_VK_EX = 3;

// ---------------------------------------------------------------------------------------------
// System metrics, parameters, colours, monitors

constexpr int SM_CXSCREEN = 0;
// The screen size covers the primary monitor alone. For several monitors use the virtual-screen
// metrics, whose origin SM_XVIRTUALSCREEN and SM_YVIRTUALSCREEN can be negative.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXSMSIZE = 52;
constexpr int SM_CYSMSIZE = 53;
constexpr int SM_CXMENUSIZE = 54;
constexpr int SM_CYMENUSIZE = 55;
constexpr int SM_CXMINIMIZED = 57;
constexpr int SM_CYMINIMIZED = 58;
constexpr int SM_CXMAXTRACK = 59;
constexpr int SM_CYMAXTRACK = 60;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_MOUSEWHEELPRESENT = 75;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SAMEDISPLAYFORMAT = 81;
constexpr int SM_CXFOCUSBORDER = 83;
constexpr int SM_CYFOCUSBORDER = 84;
constexpr int SM_CXPADDEDBORDER = 92;

constexpr UINT SPI_GETBEEP = 0x0001;
constexpr UINT SPI_GETKEYBOARDDELAY = 0x0016;
constexpr UINT SPI_GETKEYBOARDSPEED = 0x000A;
// What pvParam points at depends on the action: a RECT for this one, a HIGHCONTRAST with its
// cbSize set for SPI_GETHIGHCONTRAST, a UINT for the wheel lines. As it is a void pointer, the
// compiler cannot catch a wrong type.
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
// Compare the answer with WHEEL_PAGESCROLL before multiplying. With 3 lines and a delta of -240 a
// view moves 240 / 120 * 3 = 6 lines down, but 0xFFFFFFFF used as a line count would overflow.
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
// uiParam: the lines a wheel notch scrolls (WHEEL_PAGESCROLL: a page), kept for the process.
constexpr UINT SPI_SETWHEELSCROLLLINES = 0x0069;
constexpr UINT SPI_GETWHEELSCROLLCHARS = 0x006C;
constexpr UINT SPI_GETMENUSHOWDELAY = 0x006A;
constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x0026;
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
constexpr UINT SPI_GETFLATMENU = 0x1022;
constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
constexpr UINT SPI_GETMOUSEHOVERWIDTH = 0x0062;
constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 0x0064;
constexpr UINT SPI_GETCARETWIDTH = 0x2006;
constexpr DWORD HCF_HIGHCONTRASTON = 0x00000001;

// System colours: GetSysColor(COLOR_xxx); TColor's system colours are 0xFF000000 + index.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
// As a class background write (HBRUSH)(COLOR_WINDOW + 1), which is 6. The added one keeps
// COLOR_SCROLLBAR, whose index is 0, apart from a null brush.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_BTNHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
// These choose the answer when a point, rectangle or window touches no monitor: null, the primary
// one or the nearest. With MONITOR_DEFAULTTONULL the caller has to check for null.
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

// MessageBeep
constexpr UINT MB_OK = 0x00000000;
// A message box type is built from separate hex digits: the buttons in the lowest, the icon in the
// next, the default button in the third. MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 is
// 0x0123.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;

// MessageBox types, default buttons and answers
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Button sets are numbers and not bits: MB_YESNOCANCEL (3) equals MB_OKCANCEL |
// MB_ABORTRETRYIGNORE. Mask the field out and compare it as a whole; the same goes for the icon,
// where MB_ICONEXCLAMATION (0x30) contains the bits of two others.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---------------------------------------------------------------------------------------------
// Standard controls: styles, notification codes and results (their messages are in Messages.h)

// Scroll bars: which bar, WM_HSCROLL/WM_VSCROLL request codes, scroll bar control styles
constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
// The vertical and horizontal names share numbers, so one handler can serve both directions. The
// request is in the low word of wParam and a thumb position in the high word, which holds just 16
// bits: position 70000 arrives as 4464. For long ranges read nTrackPos or nPos through
// GetScrollInfo.
constexpr WORD SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
               SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6,
               SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
constexpr DWORD SBS_HORZ = 0x0000, SBS_VERT = 0x0001;

// Edit controls
constexpr DWORD ES_LEFT = 0x0000, ES_CENTER = 0x0001, ES_RIGHT = 0x0002, ES_MULTILINE = 0x0004,
                ES_UPPERCASE = 0x0008, ES_LOWERCASE = 0x0010, ES_PASSWORD = 0x0020, ES_AUTOVSCROLL = 0x0040,
                ES_AUTOHSCROLL = 0x0080, ES_NOHIDESEL = 0x0100, ES_READONLY = 0x0800, ES_WANTRETURN = 0x1000;
// Notification codes are WORD because WM_COMMAND packs them in the high word of wParam, with the
// control's id in the low word and its window in lParam. Numbers repeat between kinds of control,
// so identify the sender before the code.
constexpr WORD EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300, EN_UPDATE = 0x0400,
               EN_MAXTEXT = 0x0501;

// Buttons
constexpr DWORD BS_PUSHBUTTON = 0x0000, BS_DEFPUSHBUTTON = 0x0001, BS_CHECKBOX = 0x0002,
                BS_AUTOCHECKBOX = 0x0003, BS_RADIOBUTTON = 0x0004, BS_3STATE = 0x0005, BS_AUTO3STATE = 0x0006,
                BS_GROUPBOX = 0x0007, BS_AUTORADIOBUTTON = 0x0009;
// Being 0, a click looks in the high word of WM_COMMAND's wParam like a menu choice. A non-zero
// lParam, the control's window, tells the two apart.
constexpr WORD BN_CLICKED = 0, BN_DOUBLECLICKED = 5;
// Compare with BST_CHECKED: a plain non-zero test would also take the indeterminate state (2) of a
// three-state box for checked.
constexpr WPARAM BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;

// List boxes
constexpr WORD LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;
// Also the answer for the current selection when nothing is selected. Index 0 is a valid item, so
// test against LB_ERR and not for zero.
constexpr LRESULT LB_ERR = -1;

// Combo boxes
constexpr WORD CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5,
               CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;
constexpr LRESULT CB_ERR = -1;

// ---------------------------------------------------------------------------------------------
// Cursors: LoadCursor(nullptr, IDC_xxx) for the standard ones; any other name or number is the
// program's cursor resource of that name (RT_GROUP_CURSOR, a .cur file): loaded once and shared,
// nullptr when there is none.

inline LPCWSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
// Tells a number from a name before the pointer is read as text. MAKEINTRESOURCE(32512) is address
// 0x7F00, nothing remains after shifting by 16, and so it counts as a number. A null pointer
// passes as well, so where null has its own meaning check it first.
inline bool IS_INTRESOURCE(LPCWSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
// A number wrapped as a pointer, with no text behind it: pass it to LoadCursor, but never read,
// copy or print it as a string.
inline LPCWSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCWSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCWSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCWSTR const IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCWSTR const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCWSTR const IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline LPCWSTR const IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline LPCWSTR const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCWSTR const IDC_SIZENS = MAKEINTRESOURCE(32645);
inline LPCWSTR const IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline LPCWSTR const IDC_NO = MAKEINTRESOURCE(32648);
inline LPCWSTR const IDC_HAND = MAKEINTRESOURCE(32649);
inline LPCWSTR const IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline LPCWSTR const IDC_HELP = MAKEINTRESOURCE(32651);

// ---------------------------------------------------------------------------------------------
// Clipboard formats

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
// Text in 16-bit units ended by a zero; the size of the memory block may be larger than the text,
// so the terminator sets the length.
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;
constexpr UINT CF_HDROP = 15;
constexpr UINT CF_LOCALE = 16;
constexpr UINT CF_DIBV5 = 17;

// ---------------------------------------------------------------------------------------------
// Window classes and windows

ATOM RegisterClassEx(const WNDCLASSEX* lpwcx);
// An atom of 0 means the registration failed, and windows of that class cannot then be created.
ATOM RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCWSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoEx(HINSTANCE hInstance, LPCWSTR lpszClass, WNDCLASSEX* lpwcx);
int GetClassName(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex);
// Changes the class and so affects its other windows too; for a single window use
// SetWindowLongPtr. The previous value comes back and can be kept for restoring.
ULONG_PTR SetClassLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// The window procedure runs before this returns, for WM_NCCREATE and WM_CREATE among others. Code
// reached from there must use the handle it is passed, because the variable that takes the result
// is not set yet. For a child window hMenu is not a menu but its control id, later answered by
// GetDlgCtrlID.
HWND CreateWindowEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam);
// Forwards with an extended style of 0, so windows that need one from the start, such as
// WS_EX_LAYERED, go through CreateWindowEx directly.
inline HWND CreateWindow(LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                         int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam) {
  return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu,
                        hInstance, lpParam);
}
// Sends WM_DESTROY and takes the child windows along before it returns. Handles to any of them are
// stale afterwards, and an object behind the window must survive until WM_NCDESTROY.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HWND GetParent(HWND hWnd);            // the parent of a child, the owner of a popup
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetAncestor(HWND hwnd, UINT gaFlags);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND GetDesktopWindow();
// Calls back once per window until the callback returns FALSE. The callback is a plain function
// pointer, so a lambda with captures does not fit; pass a pointer to the state in lParam, where it
// stays valid because the call is synchronous.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* lpdwProcessId);   // thread ids of platform/rtl/Threads.h

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
// Returns the previous value. When replacing GWLP_WNDPROC keep it, since the new procedure has to
// pass on the messages it does not handle through CallWindowProc.
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
int GetDlgCtrlID(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
// The window stores just the handle and does not own what it refers to. Take the entry out with
// RemoveProp by WM_NCDESTROY and free the data there.
BOOL SetProp(HWND hWnd, LPCWSTR lpString, HANDLE hData);
HANDLE GetProp(HWND hWnd, LPCWSTR lpString);
HANDLE RemoveProp(HWND hWnd, LPCWSTR lpString);

// Hands a message to the procedure saved when subclassing. Pass the saved one: fetching
// GWLP_WNDPROC at this point would give the current procedure and recurse without end.
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);   // returns TRUE when the window was disabled before
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL BringWindowToTop(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, RECT* lpRect);    // screen coordinates
BOOL GetClientRect(HWND hWnd, RECT* lpRect);    // (0, 0, width, height) of the client area
// Turns a wanted client rectangle into the window rectangle around it, in place. Left and top move
// outwards and can become negative, so use right - left and bottom - top as the size. Room for
// WS_VSCROLL or WS_HSCROLL bars is not added.
BOOL AdjustWindowRectEx(RECT* lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);
// Converts points between two windows, with null standing for the screen. A RECT is laid out as
// two POINTs, so it can be converted by passing its address and a count of 2.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, POINT* lpPoints, UINT cPoints);
// Takes screen coordinates, whereas ChildWindowFromPoint takes client coordinates of the parent.
// Convert with ClientToScreen or ScreenToClient first.
HWND WindowFromPoint(POINT Point);
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);

BOOL SetWindowText(HWND hWnd, LPCWSTR lpString);
// nMaxCount counts characters with the terminating zero included, so a buffer for the whole text
// needs GetWindowTextLength + 1 of them; a smaller one gets shortened text.
int GetWindowText(HWND hWnd, LPWSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);

// The window takes ownership of hRgn (window coordinates); nullptr removes the region.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
int GetWindowRgn(HWND hWnd, HRGN hRgn);   // copies into hRgn; ERROR (0) when the window has none

// Layered windows: top-level windows with WS_EX_LAYERED, composed over what lies beneath. The
// built-in module "user32.dll" exports both calls (see the T...Proc types), so a program can look
// them up by name; ZELK_MISSING_EXPORTS="user32.dll:UpdateLayeredWindow" takes one away.
struct BLENDFUNCTION;
// The two bits may be joined to use a colour key and a constant alpha together. They share their
// numbers with the ULW_ flags, which belong to UpdateLayeredWindow.
constexpr DWORD LWA_COLORKEY = 0x1, LWA_ALPHA = 0x2;
constexpr DWORD ULW_COLORKEY = 0x1, ULW_ALPHA = 0x2, ULW_OPAQUE = 0x4;
// The window shows its painted surface at the constant alpha bAlpha (LWA_ALPHA), with the pixels
// of colour crKey left out (LWA_COLORKEY). A picture UpdateLayeredWindow gave is dropped.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);
// Moves the window to *pptDst and sizes it to *psize (either may be null: unchanged), then shows
// the psize pixels of hdcSrc at *pptSrc (null: 0, 0) instead of what the window paints: with
// ULW_ALPHA as premultiplied pixels blended at pblend->SourceConstantAlpha, with ULW_COLORKEY the
// pixels of crKey left out, with ULW_OPAQUE plainly. hdcDst is not used. FALSE with
// ERROR_INVALID_PARAMETER for a window that is not layered and top-level or a bad source.
BOOL UpdateLayeredWindow(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                         COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags);
using TUpdateLayeredWindowProc = BOOL (*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
using TSetLayeredWindowAttributesProc = BOOL (*)(HWND, COLORREF, BYTE, DWORD);
// Registers "user32.dll" (done when the window system starts).
void RegisterUser32Module();

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues the message and returns at once, so its parameters must not point at the caller's local
// variables. SendMessage waits for the result, which makes such pointers usable there.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
// A filter of 0 to 0 lets all messages through. It returns at once when the queue has none, so a
// loop built on it needs WaitMessage or other work to keep from spinning.
BOOL PeekMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);   // FALSE on WM_QUIT
BOOL WaitMessage();
// Call it before DispatchMessage: it derives WM_CHAR from key messages by posting it, and leaves
// the MSG itself unchanged. Without it windows get key presses but no characters.
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
// Ends the message loop and not the program: GetMessage answers FALSE later, with nExitCode in the
// wParam of WM_QUIT. It is commonly called on WM_DESTROY of the main window.
void PostQuitMessage(int nExitCode);
// The same text gives the same number, but that number is known only at run time, so it has to be
// compared with if and cannot be a case label.
UINT RegisterWindowMessage(LPCWSTR lpString);
DWORD GetQueueStatus(UINT flags);
BOOL InSendMessage();
// Milliseconds in 32 bits, which wrap round after about 49.7 days. Subtract two times as unsigned
// values to get a right interval across the wrap, and do not compare them by size.
LONG GetMessageTime();
// Two packed screen coordinates; take them apart with GET_X_LPARAM and GET_Y_LPARAM so that
// negative ones on other monitors survive.
DWORD GetMessagePos();

HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
BOOL UnhookWindowsHookEx(HHOOK hhk);
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

// Reusing an id on the same window replaces that timer. With a null window the id passed is not a
// name for a new timer: keep the returned one for KillTimer. Without a procedure the timer arrives
// as WM_TIMER.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
constexpr UINT USER_TIMER_MINIMUM = 0x00000001;   // shorter intervals run at 1 ms
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// ---------------------------------------------------------------------------------------------
// Focus, activation, capture, keyboard, mouse, cursors

HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
// Mouse messages go to this window until ReleaseCapture or until another window takes the capture.
// A drag should therefore also end on WM_CAPTURECHANGED and not rely on the button-up message
// alone.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

SHORT GetKeyState(int nVirtKey);        // as of the last message retrieved; high bit down, low bit toggled
// In both functions the high bit is the sign of a SHORT, so a result below 0 means the key is
// down. Use GetKeyState while handling a message, as this one may already be ahead of the queue.
SHORT GetAsyncKeyState(int vKey);       // the state of the device now
// Each entry is one byte, so a pressed key is 0x80 here and not the high bit of a SHORT; the
// toggle is still bit 0.
BOOL GetKeyboardState(BYTE* lpKeyState);   // 256 bytes
UINT MapVirtualKey(UINT uCode, UINT uMapType);
// The characters a key gives with a keyboard state, as WM_CHAR would carry them: count of units.
int ToUnicode(UINT wVirtKey, UINT wScanCode, const BYTE* lpKeyState, LPWSTR pwszBuff, int cchBuff, UINT wFlags);
int ToAscii(UINT uVirtKey, UINT uScanCode, const BYTE* lpKeyState, WORD* lpChar, UINT uFlags);

BOOL TrackMouseEvent(TRACKMOUSEEVENT* lpEventTrack);
BOOL GetCursorPos(POINT* lpPoint);
BOOL SetCursorPos(int X, int Y);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCWSTR lpCursorName);
// Lasts until the next WM_SETCURSOR, at which DefWindowProc puts the class cursor back. For a
// lasting shape handle that message.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
UINT GetDoubleClickTime();

// The caret: one per program, blinking on the clock, hidden while its window paints.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);   // starts hidden
// As the caret is shared by the whole program, create it on WM_SETFOCUS and destroy it on
// WM_KILLFOCUS, so that it does not stay with a window that has lost the keyboard.
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);    // undoes one HideCaret; nullptr: the caret's window
// Hides add up: two calls need two ShowCaret calls before the caret is seen again, so keep them
// paired on each path.
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);   // client coordinates
BOOL GetCaretPos(POINT* lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);
BOOL SetDoubleClickTime(UINT uInterval);
// Makes the right button the primary one (GetSystemMetrics(SM_SWAPBUTTON) answers 1) or the left
// one again; whether it was swapped before. The buttons' messages and key states stay those of the
// physical buttons.
BOOL SwapMouseButton(BOOL fSwap);

// ---------------------------------------------------------------------------------------------
// Painting

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
// Adds to the area awaiting repaint and paints nothing itself; several calls are gathered into one
// later WM_PAINT. bErase asks for the background to be erased then.
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL bErase);
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
// Has WM_PAINT handled before it returns if some area awaits repaint, and does nothing otherwise,
// so invalidate first.
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// Takes the waiting area as its clip and marks it valid. A WM_PAINT handler that neither calls it
// nor validates in another way keeps getting WM_PAINT. Pair it with EndPaint even when nothing is
// drawn.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC GetDC(HWND hWnd);          // client area; nullptr = the screen
HDC GetWindowDC(HWND hWnd);    // the whole window, frame included
// For DCs of GetDC and GetWindowDC; one from BeginPaint goes back through EndPaint. Releasing also
// shows what was drawn, so a DC kept for long needs PresentWindowDC to make its output visible in
// between.
int ReleaseDC(HWND hWnd, HDC hDC);
// Shows what was drawn so far on a DC of GetDC or GetWindowDC, as ReleaseDC would, and keeps the
// DC; nothing for other DCs.
void PresentWindowDC(HDC hDC);
// Holds for one window at a time; null lifts the lock.
BOOL LockWindowUpdate(HWND hWndLock);

// ---------------------------------------------------------------------------------------------
// System values

int GetSystemMetrics(int nIndex);
// Answers the metric for the given scale, where 96 dpi is 100% and 144 is 150%. Use the same dpi
// for all measures of one layout, or frames and contents stop fitting.
int GetSystemMetricsForDpi(int nIndex, UINT dpi);
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
// The result is laid out as a COLORREF, 0x00BBGGRR, so take it apart with GetRValue, GetGValue and
// GetBValue.
DWORD GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);   // shared brushes: never delete them
// The two arrays run in parallel: entry i of the second is the colour for the index in entry i of
// the first, and both need cElements entries.
BOOL SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues);
UINT GetDpiForWindow(HWND hwnd);
UINT GetDpiForSystem();
HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
HMONITOR MonitorFromRect(const RECT* lprc, DWORD dwFlags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
// The monitor structure must come with cbSize set, which MONITORINFO's default initializer does.
BOOL GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* lpmi);
BOOL MessageBeep(UINT uType);

// ---------------------------------------------------------------------------------------------
// Clipboard. SetClipboardData takes ownership of the memory handle.

BOOL OpenClipboard(HWND hWndNewOwner);
// Must follow each successful OpenClipboard, on failure paths too, because other programs cannot
// open the clipboard in the meantime.
BOOL CloseClipboard();
// Goes between OpenClipboard and SetClipboardData when copying: it drops the old contents and
// makes the window given to OpenClipboard the owner.
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The handle stays the clipboard's: copy the data out before CloseClipboard and do not free it.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormat(LPCWSTR lpszFormat);
int GetClipboardFormatName(UINT format, LPWSTR lpszFormatName, int cchMaxCount);
int CountClipboardFormats();
// Start with 0 and feed each answer back in until 0 comes back. The clipboard must be open
// throughout the walk.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// ---------------------------------------------------------------------------------------------
// Rectangles and points

BOOL SetRect(RECT* lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(RECT* lprc);
BOOL CopyRect(RECT* lprcDst, const RECT* lprcSrc);
// Moves all four edges, so the width grows by twice dx: (10, 10, 20, 20) with dx 2 and dy 3
// becomes (8, 7, 22, 23). Negative values shrink the rectangle.
BOOL InflateRect(RECT* lprc, int dx, int dy);
BOOL OffsetRect(RECT* lprc, int dx, int dy);
// Right and bottom edges are exclusive, so rectangles that merely touch do not meet: (0, 0, 10,
// 10) and (10, 0, 20, 10) give FALSE and an empty result.
BOOL IntersectRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// Gives the smallest rectangle around both, including space that neither covers. An empty source
// is ignored.
BOOL UnionRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// Cuts only when the second rectangle spans the first fully in one direction, since the result
// must stay a rectangle. (0, 0, 10, 10) less (0, 0, 10, 4) is (0, 4, 10, 10); taking away just a
// corner leaves the first unchanged.
BOOL SubtractRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
// Also true for reversed edges, as empty means right <= left or bottom <= top.
BOOL IsRectEmpty(const RECT* lprc);
// Left and top belong to the rectangle, right and bottom do not: in (0, 0, 10, 10) the point (0,
// 5) is inside and (10, 5) outside, so neighbouring rectangles never both claim a point.
BOOL PtInRect(const RECT* lprc, POINT pt);
