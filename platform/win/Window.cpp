// Window classes and windows: creation and destruction, the window tree and z-order, styles and
// window data, position and size, visibility, text, regions and hit testing.
#include "platform/win/Backend.h"
#include "platform/win/DragTransport.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinGdi.h"

#include "platform/rtl/Threads.h"

#include <algorithm>
#include <cstring>

#include "platform/win/ToolTips.h"

using namespace wincore;

namespace {

// Guards gClasses and gNextAtom. It is a plain std::mutex, which one thread can't lock twice, so
// code that needs FindClass calls it before taking the lock itself.
std::mutex gClassMutex;
// Owns the registered classes. Windows and callers hold raw TWindowClass pointers into it; the
// unique_ptr keeps those addresses stable when the vector grows.
std::vector<std::unique_ptr<TWindowClass>> gClasses;
// The next atom to hand out: the first class gets 0xC100, the second 0xC101. Unregistering a class
// doesn't give its atom back.
ATOM gNextAtom = 0xC100;

// Accepts either a string or an atom packed into the pointer. Strings are compared in lower case,
// so "Edit" and "EDIT" name the same class. The lock is released on return, and the pointer stays
// good only while the class is registered.
TWindowClass* FindClass(LPCWSTR name) {
  if (!name) return nullptr;
  std::lock_guard<std::mutex> lock(gClassMutex);
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& c : gClasses)
      if (c->Atom == atom) return c.get();
    return nullptr;
  }
  String key = ToLower(name);
  for (auto& c : gClasses)
    if (ToLower(c->Name) == key) return c.get();
  return nullptr;
}

// Resolves a handle for operations that must not touch the desktop window. The desktop and an
// unknown handle both give null, so callers need a single test.
TWindow* Checked(HWND h) {
  TWindow* w = FromHandle(h);
  return w == Desktop() ? nullptr : w;
}

// Inserts w among its siblings: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or after a
// sibling. Top-level windows keep the topmost band above the others and owned windows above their
// owners. Returns whether the order changed.
bool Restack(TWindow* w, HWND after, bool moveOwned) {
  // Children runs from the front of the z-order to the back. w must already be in this list,
  // because the erase below relies on finding it.
  auto& sib = w->Parent->Children;
  std::vector<TWindow*> before = sib;
  bool top = w->IsTopLevel();
  if (top && after == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
  if (top && after == HWND_NOTOPMOST) {
    // Leaving the topmost band means something only for a window that is in it. Returning here
    // keeps a normal window from jumping to the top of its own band.
    if (!(w->ExStyle & WS_EX_TOPMOST)) return false;
    w->ExStyle &= ~WS_EX_TOPMOST;
  }
  if (top && after == HWND_BOTTOM) w->ExStyle &= ~WS_EX_TOPMOST;
  sib.erase(std::find(sib.begin(), sib.end(), w));
  // The first index w may occupy: 0 for children and topmost windows, otherwise the number of
  // topmost siblings in front. It is evaluated after w has been taken out. With T1 and T2 topmost,
  // raising B in [T1, T2, A, B] gives index 2 and the order [T1, T2, B, A].
  auto bandStart = [&]() -> std::size_t {
    if (!top || (w->ExStyle & WS_EX_TOPMOST)) return 0;
    std::size_t i = 0;
    while (i < sib.size() && (sib[i]->ExStyle & WS_EX_TOPMOST)) ++i;
    return i;
  };
  std::size_t index;
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    index = bandStart();
  } else if (after == HWND_BOTTOM) {
    index = sib.size();
  } else {
    // Places w directly behind the given sibling, or at the start of its band when the handle
    // isn't among the siblings. The clamps that follow hold w inside its band: a normal window
    // placed after T1 in [T1, T2, A] would get index 1 and is moved to 2.
    auto it = std::find_if(sib.begin(), sib.end(), [&](TWindow* s) { return s->Handle == after; });
    index = it == sib.end() ? bandStart() : static_cast<std::size_t>(it - sib.begin()) + 1;
    if (top) index = std::max(index, bandStart());
    if (top && (w->ExStyle & WS_EX_TOPMOST)) {
      std::size_t end = 0;
      while (end < sib.size() && (sib[end]->ExStyle & WS_EX_TOPMOST)) ++end;
      // A topmost window placed behind a normal one stops at the end of the topmost band, so the
      // band stays in one piece.
      index = std::min(index, end);
    }
  }
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), w);
  // Only windows owned directly by w are gathered here. The XOR picks those whose topmost bit
  // equals w's. For example [A, w, O1, B, O2] becomes [A, O1, O2, w, B].
  if (top && moveOwned) {
    // Windows owned by w go right above it, in their order, when they are in the same band.
    std::vector<TWindow*> owned;
    for (TWindow* s : sib)
      if (s != w && s->Owner == w && ((s->ExStyle ^ w->ExStyle) & WS_EX_TOPMOST) == 0) owned.push_back(s);
    for (TWindow* o : owned) sib.erase(std::find(sib.begin(), sib.end(), o));
    // The erasures have shifted the list, so w's place is looked up again instead of reusing
    // index.
    auto pos = std::find(sib.begin(), sib.end(), w);
    sib.insert(pos, owned.begin(), owned.end());
  }
  // Compares the whole order with the copy taken at the start, so a request that ends where it
  // began reports false and SetWindowPos can treat it as no z-order change.
  return sib != before;
}

// Declared ahead of its definition because CreateWindowEx uses it to take down a window whose
// creation was refused.
void DestroyTree(HWND h);

}  // namespace

namespace wincore {

// Rect is relative to the parent's client area, so this and ClientOriginOnScreen call each other
// up the tree until the desktop. A child at left 10, in a parent at left 100 whose client area
// starts 8 further in, comes out at 118.
RECT WindowRectOnScreen(const TWindow* w) {
  if (w == Desktop()) return w->Rect;
  POINT o = ClientOriginOnScreen(w->Parent);
  return Offset(w->Rect, o.x, o.y);
}

// Client is relative to the window's own top left corner, hence the addition. The desktop's client
// origin is the screen origin, which ends the recursion.
POINT ClientOriginOnScreen(const TWindow* w) {
  if (w == Desktop()) return POINT{0, 0};
  RECT r = WindowRectOnScreen(w);
  return POINT{r.left + w->Client.left, r.top + w->Client.top};
}

RECT ClientRectOnScreen(const TWindow* w) {
  RECT r = WindowRectOnScreen(w);
  return Offset(w->Client, r.left, r.top);
}

// Climbs to the ancestor directly below the desktop. A top-level window returns itself, while null
// and the desktop give null.
TWindow* TopLevelOf(TWindow* w) {
  while (w && w->Parent && w->Parent != Desktop()) w = w->Parent;
  return w == Desktop() ? nullptr : w;
}

// A window counts as visible only if it and its ancestors below the desktop have WS_VISIBLE. A
// chain that ends without reaching the desktop counts as hidden.
bool IsVisibleDeep(const TWindow* w) {
  for (; w && w != Desktop(); w = w->Parent)
    if (!(w->Style & WS_VISIBLE)) return false;
  return w != nullptr;
}

// A window counts as its own ancestor. SetParent depends on that to refuse making a window its own
// parent, as well as putting it under one of its descendants.
bool IsAncestor(const TWindow* ancestor, const TWindow* w) {
  for (; w; w = w->Parent)
    if (w == ancestor) return true;
  return false;
}

// Asks the window procedure how much of windowRect is client area and returns it relative to the
// window's corner. If 100,100,500,400 comes back as 108,130,492,392, the result is 8,30,392,292.
// The message runs window code that may destroy w, so SetWindowPos looks its handle up again
// before storing the result.
RECT ComputeClientRect(TWindow* w, const RECT& windowRect) {
  RECT r = windowRect;
  // With wParam FALSE, lParam points to a single RECT instead of an NCCALCSIZE_PARAMS;
  // DefWindowProc tells the two apart by the same flag.
  SendToWindow(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return Offset(r, -windowRect.left, -windowRect.top);
}

namespace {

// Whether screen point pt lies inside w's window rectangle and window region.
bool HitsWindow(const TWindow* w, POINT pt) {
  RECT r = WindowRectOnScreen(w);
  if (!Contains(r, pt)) return false;
  // Window regions are kept relative to the window's top left corner, so the screen point is
  // shifted before the test.
  if (w->Region) return PtInRegion(w->Region, pt.x - r.left, pt.y - r.top) != FALSE;
  return true;
}

// Descends front to back and takes the first child that is hit. Hidden, disabled and excluded
// children are passed over, so the point falls to what lies behind them or to w itself. A point on
// w's frame stays with w, as children live in its client area.
TWindow* DeepestAt(TWindow* w, POINT pt, const std::vector<TWindow*>& excluded) {
  if (!Contains(ClientRectOnScreen(w), pt)) return w;
  for (TWindow* c : w->Children) {
    if (!(c->Style & WS_VISIBLE) || (c->Style & WS_DISABLED)) continue;
    if (std::find(excluded.begin(), excluded.end(), c) != excluded.end()) continue;
    if (HitsWindow(c, pt)) return DeepestAt(c, pt, excluded);
  }
  return w;
}

}  // namespace

// Finds the window under a screen point and, through hit when it is given, the hit-test code. With
// sendHitTest, a window answering HTTRANSPARENT is added to excluded and the search starts over,
// so the point reaches the sibling behind it, its parent or a lower top-level window. The number
// of passes is capped at 64, after which the result is HTNOWHERE.
TWindow* WindowAt(POINT pt, bool sendHitTest, LRESULT* hit) {
  std::vector<TWindow*> excluded;
  for (int attempt = 0; attempt < 64; ++attempt) {
    TWindow* top = nullptr;
    for (TWindow* t : Desktop()->Children) {
      if (!(t->Style & WS_VISIBLE) || t->Minimized) continue;
      if (std::find(excluded.begin(), excluded.end(), t) != excluded.end()) continue;
      if (HitsWindow(t, pt)) { top = t; break; }
    }
    if (!top) {
      if (hit) *hit = HTNOWHERE;
      return nullptr;
    }
    // A disabled top-level window still covers what is behind it. It is returned with HTERROR,
    // without a search of its children.
    if (top->Style & WS_DISABLED) {
      if (hit) *hit = HTERROR;
      return top;
    }
    TWindow* w = DeepestAt(top, pt, excluded);
    if (!sendHitTest) {
      if (hit) *hit = Contains(ClientRectOnScreen(w), pt) ? HTCLIENT : HTNOWHERE;
      return w;
    }
    // WM_NCHITTEST is sent only to windows of the calling thread. A window of another thread is
    // reported as HTCLIENT without being asked.
    if (w->ThreadId != GetCurrentThreadId()) {
      if (hit) *hit = HTCLIENT;
      return w;
    }
    // The handle is kept because the hit test runs window code that may destroy the window. If it
    // did, the next pass searches the tree as it then stands.
    HWND h = w->Handle;
    LRESULT ht = SendToWindow(w, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    w = FromHandle(h);
    if (!w) continue;
    if (ht != HTTRANSPARENT) {
      if (hit) *hit = ht;
      return w;
    }
    excluded.push_back(w);
  }
  if (hit) *hit = HTNOWHERE;
  return nullptr;
}

}  // namespace wincore

// ---------------------------------------------------------------------------------------------
// Classes

ATOM RegisterClassEx(const WNDCLASSEX* c) {
  // Rejects a class that could not work: no name, no procedure or a negative extra size. Negative
  // sizes must stop here because they are cast to an unsigned size further down.
  if (!c || !c->lpszClassName || !c->lpfnWndProc || c->cbWndExtra < 0 || c->cbClsExtra < 0) return 0;
  if (FindClass(c->lpszClassName)) return 0;   // already registered
  auto cls = std::make_unique<TWindowClass>();
  // Keeps its own copy of the name, so the caller's string need not outlive the call.
  cls->Name = IS_INTRESOURCE(c->lpszClassName) ? String() : String(c->lpszClassName);
  cls->Style = c->style;
  cls->Proc = c->lpfnWndProc;
  cls->WndExtra = c->cbWndExtra;
  cls->ClassExtra.assign(static_cast<std::size_t>(c->cbClsExtra), 0);
  cls->Instance = c->hInstance;
  cls->Icon = c->hIcon;
  cls->IconSm = c->hIconSm;
  cls->Cursor = c->hCursor;
  cls->Background = c->hbrBackground;
  std::lock_guard<std::mutex> lock(gClassMutex);
  cls->Atom = gNextAtom++;
  ATOM atom = cls->Atom;
  gClasses.push_back(std::move(cls));
  return atom;
}

ATOM RegisterClass(const WNDCLASS* c) {
  if (!c) return 0;
  WNDCLASSEX x;
  x.style = c->style;
  x.lpfnWndProc = c->lpfnWndProc;
  x.cbClsExtra = c->cbClsExtra;
  x.cbWndExtra = c->cbWndExtra;
  x.hInstance = c->hInstance;
  x.hIcon = c->hIcon;
  x.hCursor = c->hCursor;
  x.hbrBackground = c->hbrBackground;
  x.lpszMenuName = c->lpszMenuName;
  x.lpszClassName = c->lpszClassName;
  return RegisterClassEx(&x);
}

// A class with live windows can't go, because each TWindow keeps a raw pointer to it.
// CreateWindowEx raises the Windows count and DestroyTree lowers it. The instance is ignored,
// since the class list has one set of names for all modules.
BOOL UnregisterClass(LPCWSTR name, HINSTANCE) {
  TWindowClass* cls = FindClass(name);
  if (!cls || cls->Windows > 0) return FALSE;
  std::lock_guard<std::mutex> lock(gClassMutex);
  gClasses.erase(std::find_if(gClasses.begin(), gClasses.end(), [&](auto& c) { return c.get() == cls; }));
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCWSTR name, WNDCLASSEX* out) {
  TWindowClass* cls = FindClass(name);
  if (!cls || !out) return FALSE;
  out->style = cls->Style;
  out->lpfnWndProc = cls->Proc;
  out->cbClsExtra = static_cast<int>(cls->ClassExtra.size());
  out->cbWndExtra = cls->WndExtra;
  out->hInstance = cls->Instance;
  out->hIcon = cls->Icon;
  out->hIconSm = cls->IconSm;
  out->hCursor = cls->Cursor;
  out->hbrBackground = cls->Background;
  out->lpszMenuName = nullptr;
  // Points into the class's own string, so the pointer is good only until the class is
  // unregistered.
  out->lpszClassName = cls->Name.c_str();
  return TRUE;
}

namespace {

// Copies at most max - 1 characters, terminates the result and returns the length without the
// terminator. "Window" with max 4 gives "Win" and 3.
int CopyOut(const String& s, LPWSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  int n = std::min(static_cast<int>(s.size()), max - 1);
  std::copy_n(s.data(), n, buf);
  buf[n] = 0;
  return n;
}

}  // namespace

int GetClassName(HWND h, LPWSTR buf, int max) {
  TWindow* w = FromHandle(h);
  return w ? CopyOut(w->Class->Name, buf, max) : 0;
}

ULONG_PTR GetClassLongPtr(HWND h, int index) {
  TWindow* w = FromHandle(h);
  if (!w) return 0;
  TWindowClass* c = w->Class;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->Background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->Cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->Icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->IconSm);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->Instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->Proc);
    case GCL_STYLE: return c->Style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->WndExtra);
    case GCL_CBCLSEXTRA: return c->ClassExtra.size();
    default:
      // Non-negative indexes are byte offsets into the class's extra bytes, and the whole value
      // must fit. With 16 extra bytes and 8-byte values, offset 8 is accepted and 9 gives 0. The
      // memcpy allows offsets that aren't aligned.
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(ULONG_PTR) <= c->ClassExtra.size()) {
        ULONG_PTR v;
        std::memcpy(&v, c->ClassExtra.data() + index, sizeof v);
        return v;
      }
      return 0;
  }
}

// Changes the class shared by its windows and returns the previous value. Zero can therefore mean
// a failure or an old value of zero. A new GCLP_WNDPROC reaches only windows created later,
// because CreateWindowEx copies the procedure into the window.
ULONG_PTR SetClassLongPtr(HWND h, int index, LONG_PTR value) {
  TWindow* w = FromHandle(h);
  if (!w) return 0;
  TWindowClass* c = w->Class;
  ULONG_PTR old = GetClassLongPtr(h, index);
  switch (index) {
    case GCLP_HBRBACKGROUND: c->Background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c->Cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c->Icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c->IconSm = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c->Proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->Style = static_cast<UINT>(value); break;
    default:
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= c->ClassExtra.size())
        std::memcpy(c->ClassExtra.data() + index, &value, sizeof value);
      else
        return 0;
  }
  return old;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parentHandle, HMENU menu, HINSTANCE instance, void* param) {
  // The window is linked into the tree and has a handle before the first message, so its procedure
  // can already use that handle. WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE follow
  // in that order, and showing comes last. Since any of them may destroy the window, w is looked
  // up again after the sends.
  TWindowClass* cls = FindClass(className);
  if (!cls) {
    // The common controls' classes are there from the first window that asks for one.
    RegisterToolTipClass();
    cls = FindClass(className);
  }
  if (!cls) return nullptr;
  Backend();   // the back end starts with the first window
  TWindow* parent = Desktop();
  TWindow* owner = nullptr;
  // For a WS_CHILD window the handle is the parent and must resolve. Otherwise it names an owner,
  // and the top-level window containing it is stored, so passing a button's handle makes the
  // button's top-level window the owner.
  if (style & WS_CHILD) {
    parent = FromHandle(parentHandle);
    if (!parent) return nullptr;
  } else if (parentHandle) {
    TWindow* given = FromHandle(parentHandle);
    if (!given) return nullptr;
    owner = TopLevelOf(given);
  }
  bool topLevel = parent == Desktop();
  if (topLevel) {
    // CW_USEDEFAULT in x decides both coordinates and in cx both sizes; whatever came in y or cy
    // is then replaced.
    if (x == CW_USEDEFAULT) { x = 100; y = 100; }
    if (cx == CW_USEDEFAULT) { cx = 800; cy = 600; }
  } else {
    if (x == CW_USEDEFAULT) { x = 0; y = 0; }
    if (cx == CW_USEDEFAULT) { cx = 0; cy = 0; }
  }
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  // A window with a caption or a frame of its own has WS_CLIPSIBLINGS, as on the platform.
  if (!(style & WS_CHILD)) style |= WS_CLIPSIBLINGS;
  if ((style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD)) exStyle |= WS_EX_WINDOWEDGE;

  auto obj = std::make_unique<TWindow>();
  obj->Class = cls;
  obj->ThreadId = GetCurrentThreadId();
  obj->Parent = parent;
  obj->Owner = owner;
  // WS_VISIBLE is held back until ShowWindow at the end. If it were set now, SetWindowPos would
  // take the window for already shown and drop the show request.
  obj->Style = style & ~WS_VISIBLE;
  obj->ExStyle = exStyle;
  obj->Proc = cls->Proc;
  // For a child window the menu argument carries the control id instead of a menu.
  obj->Id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
  obj->Instance = instance;
  obj->Extra.assign(static_cast<std::size_t>(cls->WndExtra), 0);
  obj->Rect = RECT{x, y, x + cx, y + cy};
  // Until WM_NCCALCSIZE has been answered, the client area is taken to be the whole window.
  obj->Client = RECT{0, 0, cx, cy};
  // The raw pointer is taken before RegisterWindow receives ownership of the object.
  TWindow* w = obj.get();
  HWND h = RegisterWindow(std::move(obj));
  cls->Windows++;
  CurrentQueue();
  if (topLevel) {
    // Restack expects w among its siblings, so it is inserted first and then moved to the front of
    // its band.
    parent->Children.insert(parent->Children.begin(), w);
    Restack(w, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP, false);
    // The surface is at least 1 by 1, even for a window with no width or height.
    w->Surface = std::make_unique<TSurface>(std::max(cx, 1), std::max(cy, 1));
    Backend().CreateNative(w);
  } else {
    parent->Children.insert(parent->Children.begin(), w);
  }

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parentHandle;
  cs.cx = cx;
  cs.cy = cy;
  cs.x = x;
  cs.y = y;
  // The creation messages see the style with WS_VISIBLE as requested, although the window's own
  // Style doesn't have it yet.
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  // A zero answer to WM_NCCREATE refuses the window. DestroyTree then undoes the linking, the
  // native window and the class count, and sends WM_DESTROY and WM_NCDESTROY on the way.
  if (!SendTo(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyTree(h);
    return nullptr;
  }
  if (!(w = FromHandle(h))) return nullptr;
  if (topLevel) Backend().SetTitle(w);   // the window manager learns the name WM_NCCREATE stored
  w->Client = ComputeClientRect(w, w->Rect);
  // Here only -1 refuses the window; zero and other answers let creation go on.
  if (SendTo(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyTree(h);
    return nullptr;
  }
  if (!(w = FromHandle(h))) return nullptr;
  SendTo(h, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(w->Client.right - w->Client.left), static_cast<WORD>(w->Client.bottom - w->Client.top)));
  if (!(w = FromHandle(h))) return nullptr;
  SendTo(h, WM_MOVE, 0,
         MAKELPARAM(static_cast<WORD>(w->Rect.left + w->Client.left), static_cast<WORD>(w->Rect.top + w->Client.top)));
  if (!(w = FromHandle(h))) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return IsWindow(h) ? h : nullptr;
}

namespace {

// WM_DESTROY to the window, then the same for its children, then WM_NCDESTROY children first.
void DestroyTree(HWND h) {
  // Each message may run code that destroys this window or others, so the function works by handle
  // and stops as soon as the handle no longer resolves.
  TWindow* w = FromHandle(h);
  if (!w) return;
  w->Destroying = true;
  SendTo(h, WM_DESTROY, 0, 0);
  if (!(w = FromHandle(h))) return;
  // Destroying a child removes it from Children, so the handles are copied first.
  std::vector<HWND> children;
  for (TWindow* c : w->Children) children.push_back(c->Handle);
  for (HWND c : children) DestroyTree(c);
  if (!(w = FromHandle(h))) return;
  SendTo(h, WM_NCDESTROY, 0, 0);
  if (!(w = FromHandle(h))) return;
  // From here on no further window message is sent by this function; what remains is releasing
  // what refers to w. The window stayed linked through WM_NCDESTROY, so its procedure could still
  // ask for its parent.
  OnWindowDestroyed(w);
  OnDropTargetWindowDestroyed(h);
  RemoveWindowTimers(w);
  for (TWindow* c : std::vector<TWindow*>(w->Children)) c->Parent = Desktop();   // not reached normally
  auto& sib = w->Parent->Children;
  sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
  // Owners are raw pointers, so windows still owned by w must forget it before it goes.
  for (TWindow* t : Desktop()->Children)
    if (t->Owner == w) t->Owner = nullptr;
  if (w->IsTopLevel() || w->Native) Backend().DestroyNative(w);
  if (w->Region) DeleteObject(w->Region);
  // Lets UnregisterClass succeed once the last window of the class is gone. Unregistering the
  // window comes last because the steps before it still use w.
  w->Class->Windows--;
  UnregisterWindow(h);
}

}  // namespace

BOOL DestroyWindow(HWND h) {
  TWindow* w = Checked(h);
  // Only the thread that created a window may destroy it.
  if (!w || w->ThreadId != GetCurrentThreadId()) return FALSE;
  // A second call from inside WM_DESTROY or while owned windows are going ends here with TRUE, so
  // the teardown isn't started twice.
  if (w->Destroying) return TRUE;
  w->Destroying = true;
  // Owned windows go first.
  std::vector<HWND> owned;
  for (TWindow* t : Desktop()->Children)
    if (t->Owner == w) owned.push_back(t->Handle);
  // Each owned window takes its own owned windows along through the recursion. One that belongs to
  // another thread is refused and survives; DestroyTree then clears its owner.
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = FromHandle(h))) return TRUE;
  // A visible window is hidden through SetWindowPos, which calls OnWindowHidden itself. One that
  // is already hidden gets that call directly, so both ways reach it before the messages of
  // DestroyTree.
  if (w->Style & WS_VISIBLE)
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else if ((w = FromHandle(h)))
    OnWindowHidden(w);
  DestroyTree(h);
  return TRUE;
}

BOOL IsWindow(HWND h) {
  TWindow* w = FromHandle(h);
  return w != nullptr;
}

BOOL IsChild(HWND parentHandle, HWND h) {
  TWindow* p = FromHandle(parentHandle);
  TWindow* w = FromHandle(h);
  if (!p || !w || p == w) return FALSE;
  // The climb passes only through WS_CHILD windows. A popup ends it, so the contents of an owned
  // dialog don't count as children of the dialog's owner.
  for (; w && (w->Style & WS_CHILD); w = w->Parent)
    if (w->Parent == p) return TRUE;
  return FALSE;
}

// Answers with the parent for a child window and with the owner, or null, for others. A top-level
// window never reports the desktop unless it carries WS_CHILD.
HWND GetParent(HWND h) {
  TWindow* w = Checked(h);
  if (!w) return nullptr;
  if (w->Style & WS_CHILD) return w->Parent->Handle;
  return w->Owner ? w->Owner->Handle : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  TWindow* w = Checked(child);
  if (!w) return nullptr;
  // A null parent means the desktop, which makes the window top-level. Moving a window under
  // itself or a descendant is refused, since it would close the parent chain into a loop.
  TWindow* p = newParent ? FromHandle(newParent) : Desktop();
  if (!p || IsAncestor(w, p)) return nullptr;
  TWindow* old = w->Parent;
  if (old == p) return old->Handle;
  bool visible = (w->Style & WS_VISIBLE) != 0;
  // The window is hidden while it changes parents and shown again without activation afterwards.
  if (visible) ShowWindow(child, SW_HIDE);
  if (!(w = FromHandle(child))) return nullptr;
  bool wasTop = w->IsTopLevel();
  // Keep the screen position.
  RECT screen = WindowRectOnScreen(w);
  auto& sib = old->Children;
  sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
  w->Parent = p;
  p->Children.insert(p->Children.begin(), w);
  POINT o = ClientOriginOnScreen(p);
  // Turns the screen rectangle into the new parent's client coordinates. A window at screen left
  // 300 under a client origin of 108 gets left 192.
  w->Rect = Offset(screen, -o.x, -o.y);
  bool nowTop = w->IsTopLevel();
  // Only top-level windows have a surface and a native window, so both are created when a child
  // moves to the desktop and dropped when a top-level window becomes a child.
  if (nowTop && !wasTop) {
    Restack(w, HWND_TOP, false);
    w->Surface = std::make_unique<TSurface>(std::max<int>(screen.right - screen.left, 1),
                                            std::max<int>(screen.bottom - screen.top, 1));
    Backend().CreateNative(w);
  } else if (!nowTop && wasTop) {
    Backend().DestroyNative(w);
    w->Surface.reset();
  }
  if (visible) ShowWindow(child, SW_SHOWNA);
  return old == Desktop() ? nullptr : old->Handle;
}

HWND GetAncestor(HWND h, UINT flags) {
  TWindow* w = Checked(h);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->Parent ? w->Parent->Handle : nullptr;
    case GA_ROOT: return TopLevelOf(w)->Handle;
    // Owners are stored as top-level windows by CreateWindowEx and SetWindowLongPtr, so following
    // Owner is enough and no further climbing through parents is needed. TopLevelOf can't give
    // null here, because Checked has ruled out the desktop.
    case GA_ROOTOWNER: {
      TWindow* t = TopLevelOf(w);
      while (t->Owner) t = t->Owner;
      return t->Handle;
    }
    default: return nullptr;
  }
}

HWND GetWindow(HWND h, UINT cmd) {
  TWindow* w = FromHandle(h);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->Handle;
  if (cmd == GW_OWNER) return w->Owner ? w->Owner->Handle : nullptr;
  if (cmd == GW_ENABLEDPOPUP) {
    for (TWindow* t : Desktop()->Children)
      if (t->Owner == w && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED)) return t->Handle;
    return nullptr;
  }
  // The remaining commands look among siblings, and the desktop has none. GW_HWNDNEXT is the next
  // window further back, GW_HWNDPREV the next one further forward; at either end the answer is
  // null.
  if (!w->Parent) return nullptr;
  auto& sib = w->Parent->Children;
  auto it = std::find(sib.begin(), sib.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->Handle;
    case GW_HWNDLAST: return sib.back()->Handle;
    case GW_HWNDNEXT: return (it + 1) == sib.end() ? nullptr : (*(it + 1))->Handle;
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : (*(it - 1))->Handle;
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND h) { return GetWindow(h ? h : Desktop()->Handle, GW_CHILD); }

HWND GetDesktopWindow() { return Desktop()->Handle; }

namespace {

// Visits a window before its descendants. The handles are copied first because the callback may
// create, destroy or reorder windows; those destroyed meanwhile are skipped. A child's own
// children are listed after its callback, so ones added there are visited too. A false answer ends
// the whole walk.
bool EnumTree(TWindow* w, WNDENUMPROC fn, LPARAM lp) {
  std::vector<HWND> kids;
  for (TWindow* c : w->Children) kids.push_back(c->Handle);
  for (HWND k : kids) {
    if (!IsWindow(k)) continue;
    if (!fn(k, lp)) return false;
    TWindow* c = FromHandle(k);
    if (c && !EnumTree(c, fn, lp)) return false;
  }
  return true;
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lp) {
  TWindow* w = parent ? FromHandle(parent) : Desktop();
  if (!w || !fn) return FALSE;
  return EnumTree(w, fn, lp) ? TRUE : FALSE;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM lp) {
  std::vector<HWND> tops;
  for (TWindow* t : Desktop()->Children) tops.push_back(t->Handle);
  for (HWND t : tops)
    if (IsWindow(t) && !fn(t, lp)) return FALSE;
  return TRUE;
}

// The thread filter is applied when the list is made, so windows the callback creates are not
// visited.
BOOL EnumThreadWindows(DWORD thread, WNDENUMPROC fn, LPARAM lp) {
  std::vector<HWND> tops;
  for (TWindow* t : Desktop()->Children)
    if (t->ThreadId == thread) tops.push_back(t->Handle);
  for (HWND t : tops)
    if (IsWindow(t) && !fn(t, lp)) return FALSE;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND h, DWORD* process) {
  TWindow* w = FromHandle(h);
  // All windows belong to one process here, given the id 1; a handle that doesn't resolve gives 0.
  if (process) *process = w ? 1 : 0;
  return w ? w->ThreadId : 0;
}

// ---------------------------------------------------------------------------------------------
// Window data

LONG_PTR GetWindowLongPtr(HWND h, int index) {
  TWindow* w = FromHandle(h);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->Proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->Instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(h));
    // The style passes through LONG, so WS_POPUP (0x80000000) comes back as a negative number.
    // Callers testing bits should cast the result to DWORD.
    case GWL_STYLE: return static_cast<LONG>(w->Style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ExStyle);
    case GWLP_USERDATA: return w->UserData;
    case GWLP_ID: return w->Id;
    default:
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->Extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->Extra.data() + index, sizeof v);
        return v;
      }
      return 0;
  }
}

namespace {

// Lets the procedure edit styleNew through WM_STYLECHANGING, stores the outcome and reports it
// with WM_STYLECHANGED. The handle must resolve on entry, as SetWindowLongPtr ensures. Nothing
// here recomputes the client area: a new frame takes effect through SetWindowPos with
// SWP_FRAMECHANGED.
void ChangeStyle(HWND h, int index, DWORD value) {
  TWindow* w = FromHandle(h);
  STYLESTRUCT ss;
  ss.styleOld = index == GWL_STYLE ? w->Style : w->ExStyle;
  ss.styleNew = value;
  SendTo(h, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  if (!(w = FromHandle(h))) return;
  if (index == GWL_STYLE) {
    // WS_VISIBLE and WS_CHILD change through ShowWindow and SetParent only.
    w->Style = (ss.styleNew & ~(WS_VISIBLE)) | (w->Style & WS_VISIBLE);
  } else {
    // Clearing the layered bit forgets how the window was layered.
    if ((w->ExStyle & WS_EX_LAYERED) && !(ss.styleNew & WS_EX_LAYERED)) {
      w->LayeredByAttributes = false;
      w->LayeredPicture.reset();
    }
    w->ExStyle = ss.styleNew;
  }
  SendTo(h, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}

}  // namespace

LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value) {
  TWindow* w = FromHandle(h);
  if (!w || w == Desktop()) return 0;
  // Read before the switch, since the new value overwrites it and a style change may even destroy
  // the window.
  LONG_PTR old = GetWindowLongPtr(h, index);
  switch (index) {
    // Subclassing: the caller keeps the returned procedure and passes messages on to it through
    // CallWindowProc.
    case GWLP_WNDPROC: w->Proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->Instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
      // The owner can be changed only on a window without WS_CHILD. For a child the value is
      // ignored and its parent is still returned; moving it takes SetParent.
      if (!(w->Style & WS_CHILD)) {
        TWindow* o = FromHandle(reinterpret_cast<HWND>(value));
        w->Owner = o ? TopLevelOf(o) : nullptr;
      }
      break;
    case GWL_STYLE: ChangeStyle(h, index, static_cast<DWORD>(value)); break;
    case GWL_EXSTYLE: ChangeStyle(h, index, static_cast<DWORD>(value)); break;
    case GWLP_USERDATA: w->UserData = value; break;
    case GWLP_ID: w->Id = value; break;
    default:
      if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->Extra.size())
        std::memcpy(w->Extra.data() + index, &value, sizeof value);
      else
        return 0;
  }
  return old;
}

LONG GetWindowLong(HWND h, int index) { return static_cast<LONG>(GetWindowLongPtr(h, index)); }

LONG SetWindowLong(HWND h, int index, LONG value) {
  // Styles are bit masks, so they are widened without sign: 0x80000000 stays 2147483648. Other
  // values keep their sign, so an id of -1 is stored as -1.
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtr(h, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  return static_cast<LONG>(SetWindowLongPtr(h, index, value));
}

int GetDlgCtrlID(HWND h) {
  TWindow* w = FromHandle(h);
  return w && (w->Style & WS_CHILD) ? static_cast<int>(w->Id) : 0;
}

// Searches direct children only, front to back. If an id occurs twice, the child nearer the front
// of the z-order is found.
HWND GetDlgItem(HWND dlg, int id) {
  TWindow* w = FromHandle(dlg);
  if (!w) return nullptr;
  for (TWindow* c : w->Children)
    if (c->Id == id) return c->Handle;
  return nullptr;
}

BOOL SetProp(HWND h, LPCWSTR name, HANDLE data) {
  TWindow* w = FromHandle(h);
  if (!w || !name) return FALSE;
  // Names are lower-cased in all three property functions, so they match regardless of case.
  // Setting a name again replaces its value.
  w->Props[ToLower(name)] = data;
  return TRUE;
}

HANDLE GetProp(HWND h, LPCWSTR name) {
  TWindow* w = FromHandle(h);
  if (!w || !name) return nullptr;
  auto it = w->Props.find(ToLower(name));
  return it == w->Props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND h, LPCWSTR name) {
  TWindow* w = FromHandle(h);
  if (!w || !name) return nullptr;
  auto it = w->Props.find(ToLower(name));
  if (it == w->Props.end()) return nullptr;
  HANDLE v = it->second;
  w->Props.erase(it);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Position, size, z-order and visibility

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  TWindow* w = Checked(h);
  if (!w) return FALSE;
  WINDOWPOS wp;
  wp.hwnd = h;
  wp.hwndInsertAfter = after;
  // Unchanged parts are filled with the current values, so a WM_WINDOWPOSCHANGING handler sees the
  // full geometry and not the caller's unused arguments.
  wp.x = (flags & SWP_NOMOVE) ? w->Rect.left : x;
  wp.y = (flags & SWP_NOMOVE) ? w->Rect.top : y;
  wp.cx = (flags & SWP_NOSIZE) ? w->Rect.right - w->Rect.left : std::max(cx, 0);
  wp.cy = (flags & SWP_NOSIZE) ? w->Rect.bottom - w->Rect.top : std::max(cy, 0);
  wp.flags = flags;
  bool visible = (w->Style & WS_VISIBLE) != 0;
  // Showing a visible window or hiding a hidden one is dropped, so shown and hidden below stand
  // for real transitions.
  if ((flags & SWP_SHOWWINDOW) && visible) wp.flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !visible) wp.flags &= ~SWP_HIDEWINDOW;
  if (!(wp.flags & SWP_NOSENDCHANGING)) {
    SendTo(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = FromHandle(h))) return FALSE;
  }
  // The handler may have edited wp, so the sizes are limited to zero or more once again.
  RECT newRect{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
  bool moved = !(wp.flags & SWP_NOMOVE) && (newRect.left != w->Rect.left || newRect.top != w->Rect.top);
  bool resized = !(wp.flags & SWP_NOSIZE) && (newRect.right - newRect.left != w->Rect.right - w->Rect.left ||
                                              newRect.bottom - newRect.top != w->Rect.bottom - w->Rect.top);
  bool frameChanged = (wp.flags & SWP_FRAMECHANGED) != 0;
  // DefWindowProc derives WM_MOVE and WM_SIZE from these flags, so a step without effect must be
  // marked.
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!resized) wp.flags |= SWP_NOSIZE;
  // Taken before Rect changes, because the repaint step needs to know the area the window used to
  // cover.
  RECT oldScreen = WindowRectOnScreen(w);
  if (moved || resized || frameChanged) {
    // Puts the old position back when only the size changes, and below the old size when only the
    // position changes. With the window at 10,10 and a requested rectangle of 50,50,150,150
    // without a move, the result is 10,10,110,110.
    if (!moved) newRect = Offset(newRect, w->Rect.left - newRect.left, w->Rect.top - newRect.top);
    if (!resized) {
      newRect.right = newRect.left + (w->Rect.right - w->Rect.left);
      newRect.bottom = newRect.top + (w->Rect.bottom - w->Rect.top);
    }
    w->Rect = newRect;
    RECT client = ComputeClientRect(w, newRect);
    // WM_NCCALCSIZE ran window code, so the window may be gone by now.
    if (!(w = FromHandle(h))) return FALSE;
    w->Client = client;
    if (w->Surface && resized) {
      w->Surface->Resize(std::max<int>(newRect.right - newRect.left, 1), std::max<int>(newRect.bottom - newRect.top, 1));
      w->Dirty = RECT{};
    }
  }
  bool restacked = false;
  // A null insert-after handle equals HWND_TOP, so a caller that leaves out SWP_NOZORDER raises
  // the window to the front of its band.
  if (!(wp.flags & SWP_NOZORDER)) restacked = Restack(w, wp.hwndInsertAfter, !(wp.flags & SWP_NOOWNERZORDER));
  if (!restacked) wp.flags |= SWP_NOZORDER;
  bool shown = false, hidden = false;
  if (wp.flags & SWP_SHOWWINDOW) {
    w->Style |= WS_VISIBLE;
    shown = true;
  } else if (wp.flags & SWP_HIDEWINDOW) {
    w->Style &= ~WS_VISIBLE;
    hidden = true;
  }
  bool topLevel = w->IsTopLevel();
  if (topLevel) {
    if (moved || resized) Backend().MoveNative(w);
    if (restacked) Backend().RestackNative();
  }
  if (!(wp.flags & SWP_NOREDRAW)) {
    if (moved || resized || restacked || hidden || shown || frameChanged) OnWindowMovedOrResized(w, oldScreen, resized || shown || frameChanged);
  }
  if (topLevel && (shown || hidden)) Backend().ShowNative(w, shown, shown && !(wp.flags & SWP_NOACTIVATE));
  if (hidden) {
    OnWindowHidden(w);
    if (!(w = FromHandle(h))) return TRUE;
  }
  // Activation doesn't depend on a change: an unmoved top-level window is activated too unless
  // SWP_NOACTIVATE is given. Hidden, disabled and WS_EX_NOACTIVATE windows are left out.
  bool activate = topLevel && !(wp.flags & SWP_NOACTIVATE) && (w->Style & WS_VISIBLE) &&
                  !(w->ExStyle & WS_EX_NOACTIVATE) && !(w->Style & WS_DISABLED);
  if (activate && GetActiveWindow() != h) {
    SetActive(w, WA_ACTIVE);
    if (!(w = FromHandle(h))) return TRUE;
  }
  bool changed = moved || resized || restacked || shown || hidden || frameChanged;
  // The message carries the final geometry and is left out if nothing changed, so a repeated
  // identical call doesn't send WM_MOVE or WM_SIZE again.
  if (changed) {
    wp.x = w->Rect.left;
    wp.y = w->Rect.top;
    wp.cx = w->Rect.right - w->Rect.left;
    wp.cy = w->Rect.bottom - w->Rect.top;
    SendTo(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  }
  return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before, not whether the call succeeded. The state is
// worked out here and the change itself goes through SetWindowPos.
BOOL ShowWindow(HWND h, int cmd) {
  TWindow* w = Checked(h);
  if (!w) return FALSE;
  bool wasVisible = (w->Style & WS_VISIBLE) != 0;
  bool topLevel = w->IsTopLevel();
  UINT flags = SWP_NOMOVE | SWP_NOSIZE;
  // Showing a child doesn't reorder it among its siblings. A top-level window keeps both flags
  // clear and so comes forward and is activated, unless the command says otherwise.
  if (!topLevel) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendTo(h, WM_SHOWWINDOW, FALSE, 0);
      if (!IsWindow(h)) return TRUE;
      SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE:
      flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_MAXIMIZE:
    case SW_MINIMIZE:
    case SW_RESTORE:
    case SW_SHOWMINIMIZED:
    case SW_SHOW:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      break;
    default:
      return wasVisible;
  }
  if (!wasVisible) {
    SendTo(h, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = FromHandle(h))) return FALSE;
  }
  bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
  if (topLevel && (cmd == SW_MAXIMIZE || minimize || cmd == SW_RESTORE || cmd == SW_SHOWNORMAL)) {
    bool wantMax = cmd == SW_MAXIMIZE;
    // Entered only if the maximized or minimized state really changes. A second SW_MAXIMIZE falls
    // through to a plain show, so it can't overwrite RestoreRect with the maximized rectangle.
    if (wantMax != w->Maximized || minimize != w->Minimized) {
      w->Minimized = minimize;
      if (wantMax != w->Maximized) {
        w->Maximized = wantMax;
        // The rectangle is saved on the way into the maximized state and used on the way out: a
        // window at 100,100,900,700 fills the work area and later returns to exactly that place.
        if (wantMax) w->RestoreRect = w->Rect;
        RECT target = w->RestoreRect;
        if (wantMax) SystemParametersInfo(SPI_GETWORKAREA, 0, &target, 0);
        // NOMOVE and NOSIZE are cleared so the target takes effect. SWP_FRAMECHANGED makes
        // DefWindowProc send WM_MOVE and WM_SIZE with the new state even if the rectangle happens
        // to stay the same.
        SetWindowPos(h, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        return wasVisible;
      }
      if (minimize) flags |= SWP_NOACTIVATE;
    }
  }
  SetWindowPos(h, nullptr, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
  return wasVisible;
}

BOOL IsWindowVisible(HWND h) {
  TWindow* w = FromHandle(h);
  return w && IsVisibleDeep(w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND h) {
  TWindow* w = FromHandle(h);
  return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before. Calls that don't change the state send nothing.
BOOL EnableWindow(HWND h, BOOL enable) {
  TWindow* w = Checked(h);
  if (!w) return FALSE;
  bool wasDisabled = (w->Style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->Style &= ~WS_DISABLED;
    SendTo(h, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent while the window is still enabled, so it can end a drag or capture. The handler may
    // destroy the window, hence the lookup after it.
    SendTo(h, WM_CANCELMODE, 0, 0);
    if (!(w = FromHandle(h))) return FALSE;
    w->Style |= WS_DISABLED;
    // A disabled window loses the keyboard focus.
    HWND focus = GetFocus();
    // The focus is also taken from a descendant, because a child of a disabled window would
    // otherwise go on receiving keys.
    if (focus == h || IsChild(h, focus)) SetFocus(nullptr);
    if (GetCapture() == h) ReleaseCapture();
    SendTo(h, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsIconic(HWND h) {
  TWindow* w = FromHandle(h);
  return w && w->Minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) {
  TWindow* w = FromHandle(h);
  return w && w->Maximized ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND h, RECT* r) {
  TWindow* w = FromHandle(h);
  if (!w || !r) return FALSE;
  *r = WindowRectOnScreen(w);
  return TRUE;
}

BOOL GetClientRect(HWND h, RECT* r) {
  TWindow* w = FromHandle(h);
  if (!w || !r) return FALSE;
  *r = RECT{0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
  return TRUE;
}

namespace wincore {

// The frame thickness of a window style on each side, as DefWindowProc's WM_NCCALCSIZE removes it.
RECT FrameOf(DWORD style, DWORD exStyle) {
  // One of the three frame kinds applies, the sizing frame first, then the dialog frame, then the
  // thin border; client and static edges are added on top. If the sizing frame is 4, the caption
  // 20 and the edge 2, a captioned window with a client edge gets 26 at the top and 6 on the other
  // sides.
  RECT f{};
  int frame = 0;
  if (style & WS_THICKFRAME)
    frame = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    frame = GetSystemMetrics(SM_CXBORDER);
  f = RECT{frame, frame, frame, frame};
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Testing for both keeps a plain
  // bordered window from getting a caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    f.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (exStyle & WS_EX_CLIENTEDGE) {
    int e = GetSystemMetrics(SM_CXEDGE);
    f.left += e; f.top += e; f.right += e; f.bottom += e;
  }
  if (exStyle & WS_EX_STATICEDGE) {
    int e = GetSystemMetrics(SM_CXBORDER);
    f.left += e; f.top += e; f.right += e; f.bottom += e;
  }
  return f;
}

}  // namespace wincore

// Grows a client rectangle to the window rectangle that yields it, the reverse of the frame part
// of WM_NCCALCSIZE. Scroll bars are not included, and the menu argument has no effect.
BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL, DWORD exStyle) {
  if (!r) return FALSE;
  RECT f = FrameOf(style, exStyle);
  r->left -= f.left;
  r->top -= f.top;
  r->right += f.right;
  r->bottom += f.bottom;
  return TRUE;
}

namespace {

// Moves p by the window's client origin on the screen, ASign times.
BOOL OffsetByClientOrigin(HWND h, POINT* p, int ASign) {
  TWindow* w = FromHandle(h);
  if (!w || !p) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  p->x += ASign * o.x;
  p->y += ASign * o.y;
  return TRUE;
}

}  // namespace

BOOL ClientToScreen(HWND h, POINT* p) { return OffsetByClientOrigin(h, p, 1); }

BOOL ScreenToClient(HWND h, POINT* p) { return OffsetByClientOrigin(h, p, -1); }

// A null window stands for the screen. The shift is the difference of the client origins: from an
// origin of 108 to one of 58, the x coordinates grow by 50. The result packs the x shift in the
// low word and the y shift in the high word, so 0 means either failure or equal origins.
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
  TWindow* a = from ? FromHandle(from) : Desktop();
  TWindow* b = to ? FromHandle(to) : Desktop();
  if (!a || !b) return 0;
  POINT oa = ClientOriginOnScreen(a), ob = ClientOriginOnScreen(b);
  int dx = oa.x - ob.x, dy = oa.y - ob.y;
  for (UINT i = 0; i < count; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<WORD>(dx)) |
                          (static_cast<std::uint32_t>(static_cast<WORD>(dy)) << 16));
}

HWND WindowFromPoint(POINT pt) {
  TWindow* w = WindowAt(pt, true, nullptr);
  return w ? w->Handle : nullptr;
}

// Takes a point in the parent's client coordinates and looks at direct children only. Outside the
// client area the answer is null; inside it, with no child hit, it is the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  TWindow* p = FromHandle(parent);
  if (!p) return nullptr;
  RECT client{0, 0, p->Client.right - p->Client.left, p->Client.bottom - p->Client.top};
  if (!Contains(client, pt)) return nullptr;
  POINT o = ClientOriginOnScreen(p);
  POINT screen{pt.x + o.x, pt.y + o.y};
  for (TWindow* c : p->Children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (HitsWindow(c, screen)) return c->Handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

// ---------------------------------------------------------------------------------------------
// Text and region

BOOL SetWindowText(HWND h, LPCWSTR text) {
  return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

int GetWindowText(HWND h, LPWSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  // Terminated up front, so the caller gets a valid empty string even if the window procedure
  // writes nothing.
  buf[0] = 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND h) { return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0)); }

// The window takes over rgn: it is deleted when another replaces it or the window is destroyed, so
// the caller must not delete it afterwards. A null region removes the shape.
int SetWindowRgn(HWND h, HRGN rgn, BOOL redraw) {
  TWindow* w = Checked(h);
  if (!w) return 0;
  RECT oldScreen = WindowRectOnScreen(w);
  if (w->Region) DeleteObject(w->Region);
  w->Region = rgn;
  if (w->IsTopLevel()) Backend().SetShape(w);
  if (redraw) OnWindowMovedOrResized(w, oldScreen, true);
  return 1;
}

int GetWindowRgn(HWND h, HRGN rgn) {
  TWindow* w = FromHandle(h);
  if (!w || !w->Region || !rgn) return ERROR;
  // Copies into the caller's region, so the window's own one is never handed out.
  return CombineRgn(rgn, w->Region, nullptr, RGN_COPY);
}

// ---------------------------------------------------------------------------------------------
// Default window procedure

namespace {

// Works from the inside out: client area, sizing frame, caption and its close button, scroll bars.
// The first match wins and what is left is plain border.
LRESULT DefNcHitTest(TWindow* w, POINT pt) {
  RECT wr = WindowRectOnScreen(w);
  if (!Contains(wr, pt)) return HTNOWHERE;
  RECT cr = ClientRectOnScreen(w);
  if (Contains(cr, pt)) return HTCLIENT;
  if (w->Style & WS_THICKFRAME) {
    int f = GetSystemMetrics(SM_CXFRAME);
    // Corners reach further along the edges than the frame is thick, which makes them easier to
    // grab. With a frame of 4 and a caption of 20, a point 10 from the left and 2 from the top is
    // HTTOPLEFT; 40 from the left it is HTTOP.
    int corner = GetSystemMetrics(SM_CYCAPTION);
    bool left = pt.x < wr.left + f, right = pt.x >= wr.right - f;
    bool top = pt.y < wr.top + f, bottom = pt.y >= wr.bottom - f;
    bool nearLeft = pt.x < wr.left + corner, nearRight = pt.x >= wr.right - corner;
    bool nearTop = pt.y < wr.top + corner, nearBottom = pt.y >= wr.bottom - corner;
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  if ((w->Style & WS_CAPTION) == WS_CAPTION) {
    // Masking out WS_CAPTION also clears the border and dialog frame bits, so only a sizing frame
    // insets the caption strip.
    RECT f = FrameOf(w->Style & ~WS_CAPTION, 0);
    int capH = GetSystemMetrics((w->ExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    RECT cap{wr.left + f.left, wr.top + f.top, wr.right - f.right, wr.top + f.top + capH};
    if (Contains(cap, pt)) {
      if (w->Style & WS_SYSMENU) {
        // The close button takes the last capH + 2 pixels: with a height of 20 and a right edge at
        // 400 it runs from 378 to 400.
        RECT close{cap.right - capH - 2, cap.top, cap.right, cap.bottom};
        if (Contains(close, pt)) return HTCLOSE;
      }
      return HTCAPTION;
    }
  }
  if ((w->Style & WS_VSCROLL) && Contains(ScrollBarRect(w, cr, SB_VERT), pt)) return HTVSCROLL;
  if ((w->Style & WS_HSCROLL) && Contains(ScrollBarRect(w, cr, SB_HORZ), pt)) return HTHSCROLL;
  return HTBORDER;
}

}  // namespace

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(h, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* w = FromHandle(h);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // This is where the creation name becomes the window's text. A procedure that answers
      // WM_NCCREATE without calling DefWindowProc leaves the text empty.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->Text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      RECT f = FrameOf(w->Style, w->ExStyle);
      // Scroll bars are outside the client area, so their thickness joins the frame, on the left
      // or the right for the vertical one.
      if (w->Style & WS_VSCROLL) (VertBarAtLeft(w) ? f.left : f.right) += ScrollBarThickness(w, SB_VERT);
      if (w->Style & WS_HSCROLL) f.bottom += ScrollBarThickness(w, SB_HORZ);
      r->left += f.left;
      r->top += f.top;
      r->right -= f.right;
      r->bottom -= f.bottom;
      // A window smaller than its frame gets an empty client area instead of an inverted one.
      if (r->right < r->left) r->right = r->left;
      if (r->bottom < r->top) r->bottom = r->top;
      return 0;
    }
    case WM_NCHITTEST:
      return DefNcHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      DefaultNcPaint(w);
      return 0;
    case WM_NCACTIVATE:
      w->ActiveCaption = wParam != 0;
      if ((w->Style & WS_CAPTION) == WS_CAPTION) {
        w->FramePending = true;
        DefaultNcPaint(w);
        w->FramePending = false;
      }
      return TRUE;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Returning 0 tells the caller that the background was not erased.
      if (!dc || !w->Class->Background) return 0;
      EraseWithClassBrush(w, dc);
      return 1;
    }
    case WM_PAINT: {
      if (wParam) return 0;   // painting into a given DC is the window procedure's own business
      PAINTSTRUCT ps;
      // The empty pair validates the update region. Without it the window would stay invalid and
      // WM_PAINT would keep coming.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETREDRAW:
      w->Redraw = wParam != 0;
      return 0;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      w->Text = text ? String(text) : String();
      if (w->IsTopLevel()) {
        Backend().SetTitle(w);
        // The caption shows the text, so the frame needs repainting when the text changes.
        if ((w->Style & WS_CAPTION) == WS_CAPTION) InvalidateWindow(w, nullptr, false, true, false);
      }
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyOut(w->Text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->Text.size());
    case WM_CLOSE:
      // Destruction is only the default answer. A window can refuse to close by handling WM_CLOSE
      // and not passing it on.
      DestroyWindow(h);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of the command, so 0xF063 still
      // compares equal to SC_CLOSE (0xF060).
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(h, WM_CLOSE, 0, 0);
      else if ((wParam & 0xFFF0) == SC_MINIMIZE) ShowWindow(h, SW_MINIMIZE);
      else if ((wParam & 0xFFF0) == SC_MAXIMIZE) ShowWindow(h, SW_MAXIMIZE);
      else if ((wParam & 0xFFF0) == SC_RESTORE) ShowWindow(h, SW_RESTORE);
      else FrameDragCommand(w, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      // 0x2000 in the high word is bit 29 of lParam, set while Alt is held. The command goes to
      // the top-level window, so Alt+F4 in a control closes the whole window.
      if (wParam == VK_F4 && (HIWORD(static_cast<std::uintptr_t>(lParam)) & 0x2000)) {
        TWindow* top = TopLevelOf(w);
        if (top) SendMessage(top->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        ScrollBarPress(w, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      // The close button and the frame go through WM_SYSCOMMAND, so a window can intercept them
      // there. A drag command of 0 means this hit starts no drag, and nothing is sent.
      if (msg == WM_NCLBUTTONDOWN && wParam == HTCLOSE) SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, lParam);
      else if (WPARAM drag = msg == WM_NCLBUTTONDOWN ? FrameDragHitCommand(w, static_cast<LRESULT>(wParam)) : 0)
        SendMessage(h, WM_SYSCOMMAND, drag, lParam);
      return 0;
    case WM_SETCURSOR:
      return DefaultSetCursor(w, lParam);
    case WM_CANCELMODE:
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_MOUSEACTIVATE:
      return DefaultMouseActivate(w, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !w->Minimized) SetFocus(h);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      // WM_MOVE and WM_SIZE come from here, so a procedure that handles WM_WINDOWPOSCHANGED
      // without passing it on gets neither after creation. A frame change sends both, since the
      // client area may have moved inside an unchanged window.
      if (!(wp->flags & SWP_NOMOVE) || (wp->flags & SWP_FRAMECHANGED))
        SendMessage(h, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(w->Rect.left + w->Client.left), static_cast<WORD>(w->Rect.top + w->Client.top)));
      // WM_MOVE may have destroyed the window. wp itself stays usable, as it belongs to the
      // sender's call.
      if (!(w = FromHandle(h))) return 0;
      if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED))
        SendMessage(h, WM_SIZE, w->Maximized ? SIZE_MAXIMIZED : w->Minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(w->Client.right - w->Client.left),
                               static_cast<WORD>(w->Client.bottom - w->Client.top)));
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* mm = reinterpret_cast<MINMAXINFO*>(lParam);
      if (!mm) return 0;
      RECT work;
      SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
      mm->ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
      mm->ptMaxPosition = POINT{work.left, work.top};
      mm->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
      mm->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Unhandled wheel messages go up to the parent.
      if ((w->Style & WS_CHILD) && w->Parent) return SendMessage(w->Parent->Handle, msg, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_CONTEXTMENU carries screen coordinates while the button message has client ones.
      // Negative values, as on a screen left of the main one, survive as 16-bit words and are
      // sign-extended by GET_X_LPARAM.
      ClientToScreen(h, &p);
      SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h),
                  MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
      return 0;
    }
    case WM_CONTEXTMENU:
      // wParam is passed on unchanged, so an ancestor still learns which window was clicked.
      if ((w->Style & WS_CHILD) && w->Parent) return SendMessage(w->Parent->Handle, msg, wParam, lParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Edit fields and lists get the window colour, the others the button face colour. The text
      // background and the returned brush use the same colour, so text doesn't stand out in a box.
      bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    default:
      return 0;
  }
}
