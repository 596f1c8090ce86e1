// Window scroll bars: their state, drawing in the non-client area, the mouse while one is held, the
// flat style, and ScrollWindowEx.
//
// A press on a bar (WM_NCLBUTTONDOWN with HTVSCROLL / HTHSCROLL reaching DefWindowProc) starts a
// track: until the button is released the bar takes the device's mouse input itself, before it
// becomes messages, as the platform's modal scroll loop does, so the window sees no mouse messages
// meanwhile; its repeat timer runs through a timer procedure, not the window's WM_TIMER.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/Threads.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinError.h"
#include "platform/win/Windows.h"

using namespace wincore;

namespace {

// SB_BOTH is refused because the bar number indexes Scroll; callers that accept it split it into
// two calls first.
bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }
DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Unlike MaxPosition this needs no lower limit, because SetScrollInfo caps the page at the range:
// 0 .. 9 with a page of 50 is stored with a page of 10, and the top position is 0.
int TopPos(const TScrollState& s) {
  return s.Page > 0 ? std::max(s.Min, s.Max - static_cast<int>(s.Page) + 1) : s.Max;
}
// Something to scroll: the range is wider than a page.
bool Scrollable(const TScrollState& s) {
  // Computed in 64 bits, since a range such as the whole of int would overflow an int.
  return s.Page > 0 ? static_cast<long long>(s.Max) - s.Min + 1 > static_cast<long long>(s.Page) : s.Max > s.Min;
}

// The bar's rectangle in window coordinates (beside and below the client area).
RECT BarRect(const TWindow* w, int bar) { return ScrollBarRect(w, w->Client, bar); }

// Marks the non-client area (where the bars are) for the next paint, not the client area.
void RedrawFrame(TWindow* w) {
  TRgnSet none;
  InvalidateWindow(w, &none, false, true, false);
}

// The non-client area changed its size: the client area follows.
void FrameChanged(TWindow* w) {
  SetWindowPos(w->Handle, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows or hides a bar; the client area follows.
void SetBarShown(TWindow* w, int bar, bool show) {
  DWORD bit = StyleBit(bar);
  // A bar already in the wanted state costs no frame change. Otherwise FrameChanged goes through
  // SetWindowPos, which can send the window messages, so callers look the window up again before
  // relying on it.
  if (((w->Style & bit) != 0) == show) return;
  if (show)
    w->Style |= bit;
  else
    w->Style &= ~bit;
  FrameChanged(w);
}

// The bar being held with the mouse (one at a time on the GUI thread).
struct TTrack {
  HWND Window = nullptr;
  int Bar = SB_VERT;
  TScrollBarParts Parts;
};
// The held bar of the calling thread; empty while none is held.
std::unique_ptr<TTrack>& Track() {
  static thread_local std::unique_ptr<TTrack> t;
  return t;
}

// Parts mirroring a bar's state, at its place in the window.
void SyncParts(TScrollBarParts& p, const TWindow* w, int bar) {
  // Copies only the bar's settings. The press, the drag position and the callbacks in p stay as
  // they are, so a held bar can be synced in the middle of a drag.
  const TScrollState& s = w->Scroll[bar];
  p.Vertical = bar == SB_VERT;
  p.Bounds = BarRect(w, bar);
  p.Min = s.Min;
  p.Max = s.Max;
  p.Page = static_cast<int>(s.Page);
  p.Position = s.Pos;
  // One disabled arrow does not disable the bar; ScrollBarPress tests the arrows separately.
  p.Enabled = s.Disabled != ESB_DISABLE_BOTH;
  p.Flat = w->FlatScrollBars && s.FlatStyle != FSB_REGULAR_MODE;
  p.TrackColor = w->FlatScrollBars ? s.FlatColor : CLR_INVALID;
}

// Window coordinates start at the window's outer corner, as BarRect's do, not at the client
// area's.
POINT ToWindow(const TWindow* w, POINT screen) {
  RECT wr = WindowRectOnScreen(w);
  return POINT{screen.x - wr.left, screen.y - wr.top};
}

void EndTrack() {
  // Moved out first, so that whatever runs in response to the released capture already finds no
  // track and a nested EndTrack does nothing.
  std::unique_ptr<TTrack> t = std::move(Track());
  if (!t) return;
  KillTimer(t->Window, TScrollBarParts::RepeatTimerId);
  if (GetCapture() == t->Window) ReleaseCapture();
  if (TWindow* w = FromHandle(t->Window)) {
    // With the drag over, the track position is the real position again.
    w->Scroll[t->Bar].TrackPos = w->Scroll[t->Bar].Pos;
    RedrawFrame(w);
  }
}

void RepeatTimer(HWND h, UINT, UINT_PTR, DWORD) {
  TTrack* t = Track().get();
  // A tick that arrives after its track ended, or for another window than the held one, stops its
  // own timer.
  if (!t || t->Window != h) {
    KillTimer(h, TScrollBarParts::RepeatTimerId);
    return;
  }
  t->Parts.TimerTick();
}

// The window for the bar functions, or null for an unknown handle, a bar other than the two, or a
// window of another thread; the held bar is kept per thread too.
TWindow* BarWindow(HWND h, int bar) {
  TWindow* w = FromHandle(h);
  return w && ValidBar(bar) && w->ThreadId == GetCurrentThreadId() ? w : nullptr;
}

}  // namespace

namespace wincore {

int ScrollBarThickness(const TWindow* w, int bar) {
  // The flat thickness counts only while the flat style is on, and 0 means the system's.
  const int flat = w->FlatScrollBars ? w->Scroll[bar].FlatThickness : 0;
  return flat > 0 ? flat : GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
}

bool VertBarAtLeft(const TWindow* w) { return (w->ExStyle & (WS_EX_LEFTSCROLLBAR | WS_EX_LAYOUTRTL)) != 0; }

// Takes the client rectangle as a parameter rather than reading w->Client. For a client of {0, 0,
// 200, 100}, bars 17 thick and the vertical one at the right, SB_VERT gives {200, 0, 217, 100},
// SB_HORZ {0, 100, 200, 117}, and any other value the corner between them, {200, 100, 217, 117}.
RECT ScrollBarRect(const TWindow* w, const RECT& client, int bar) {
  const int width = ScrollBarThickness(w, SB_VERT), height = ScrollBarThickness(w, SB_HORZ);
  const bool left = VertBarAtLeft(w);
  const LONG vertLeft = left ? client.left - width : client.right;
  if (bar == SB_VERT) return RECT{vertLeft, client.top, vertLeft + width, client.bottom};
  if (bar == SB_HORZ) return RECT{client.left, client.bottom, client.right, client.bottom + height};
  return RECT{vertLeft, client.bottom, vertLeft + width, client.bottom + height};
}

void PaintWindowScrollBars(TWindow* w, HDC dc) {
  TTrack* t = Track().get();
  for (int bar : {SB_VERT, SB_HORZ}) {
    if (!(w->Style & StyleBit(bar))) continue;
    // The held bar is painted by its own parts, which know the pressed arrow and the dragged
    // thumb. Any other bar needs no memory between paints and gets temporary parts.
    if (t && t->Window == w->Handle && t->Bar == bar) {
      SyncParts(t->Parts, w, bar);
      t->Parts.Paint(dc);
    } else {
      TScrollBarParts p;
      SyncParts(p, w, bar);
      p.Paint(dc);
    }
  }
  // With both bars shown, the corner where they meet belongs to neither and is filled here.
  if ((w->Style & WS_VSCROLL) && (w->Style & WS_HSCROLL)) {
    RECT box = ScrollBarRect(w, w->Client, SB_BOTH);
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Starts holding a bar. Any earlier track ends first; the new one is stored, then MouseDown makes
// the first step, and from there ScrollBarTrackInput and RepeatTimer drive it until the button is
// released.
void ScrollBarPress(TWindow* w, int bar, POINT screen) {
  EndTrack();
  HWND h = w->Handle;
  auto t = std::make_unique<TTrack>();
  t->Window = h;
  t->Bar = bar;
  SyncParts(t->Parts, w, bar);
  POINT p = ToWindow(w, screen);
  // A disabled arrow is as mute as a disabled bar.
  TScrollPart part = t->Parts.HitTest(p);
  UINT disabled = w->Scroll[bar].Disabled;
  // Returning here drops the new parts before anything was captured or stored.
  if ((part == spLineUp && (disabled & ESB_DISABLE_LTUP)) || (part == spLineDown && (disabled & ESB_DISABLE_RTDN))) return;
  t->Parts.TimerProc = RepeatTimer;
  // Captures the handle, not the window pointer: the window may be destroyed while it answers a
  // scroll message, so it is looked up at each use.
  t->Parts.OnScroll = [h, bar](WORD Code, int Pos) {
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // Stored before the message is sent, because the message carries only 16 bits of the position:
    // 70000 arrives as 4464. A handler that asks GetScrollInfo for SIF_TRACKPOS gets the full
    // value.
    if (TWindow* win = FromHandle(h); win && Code == SB_THUMBTRACK) win->Scroll[bar].TrackPos = Pos;
    SendMessage(h, msg, MAKEWPARAM(Code, static_cast<WORD>(Pos)), 0);
    // The window's answer may have moved the bar: the held parts follow it.
    TTrack* cur = Track().get();
    // The handler may have destroyed the window or ended the track, so both are checked anew.
    if (TWindow* win = FromHandle(h); win && cur && cur->Window == h) {
      SyncParts(cur->Parts, win, bar);
      RedrawFrame(win);
    }
  };
  TTrack* raw = t.get();
  // Stored before MouseDown, which may call OnScroll at once, and OnScroll finds the parts through
  // Track().
  Track() = std::move(t);
  raw->Parts.MouseDown(h, p);
  // The first step's message may have ended or replaced this track; raw then no longer belongs to
  // it and must not be used.
  if (!Track() || Track().get() != raw) return;
  // A bar that is disabled or has nothing to scroll takes the press without tracking. A track left
  // in place would go on swallowing the mouse input.
  if (!raw->Parts.Tracking()) {
    Track().reset();
    if (GetCapture() == h) ReleaseCapture();
  }
  if (TWindow* win = FromHandle(h)) RedrawFrame(win);
}

// Answers whether the held bar consumed the input; what it does not consume takes its usual way.
bool ScrollBarTrackInput(const TRawInput& in) {
  TTrack* t = Track().get();
  if (!t) return false;
  TWindow* w = FromHandle(t->Window);
  // The window is gone: the track is dropped and this input is passed on.
  if (!w) {
    Track().reset();
    return false;
  }
  switch (in.Kind) {
    case TRawInput::riMouseMove:
      // Consumed input is not handled further, so the cursor position, and below the button's
      // state, are recorded here.
      SetCursorPosInternal(in.Pt);
      t->Parts.MouseMove(ToWindow(w, in.Pt));
      RedrawFrame(w);
      return true;
    case TRawInput::riMouseButton:
      RecordAsyncKey(ButtonVk(in.Button), in.Down);
      // Only the release of button 1 ends the hold; other button input is swallowed meanwhile.
      // MouseUp goes first, since its last scroll codes need the track that EndTrack removes.
      if (in.Button == 1 && !in.Down) {
        t->Parts.MouseUp(ToWindow(w, in.Pt));
        EndTrack();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace wincore

// ---------------------------------------------------------------------------------------------
// The functions

int SetScrollInfo(HWND h, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  // The position and range setters end up here, so the limits below hold for them too. Range, page
  // and position are applied in this order because each is limited by the one before.
  TWindow* w = BarWindow(h, nBar);
  if (!w || !lpsi) return 0;
  TScrollState& s = w->Scroll[nBar];
  if (lpsi->fMask & SIF_RANGE) {
    s.Min = lpsi->nMin;
    // A reversed range shrinks to the single position nMin.
    s.Max = std::max(lpsi->nMin, lpsi->nMax);
  }
  if (lpsi->fMask & SIF_PAGE) s.Page = lpsi->nPage;
  // A page is at most the whole range: 0 .. 9 with a page of 20 stores 10.
  if (s.Page > 0 && static_cast<long long>(s.Page) > static_cast<long long>(s.Max) - s.Min + 1)
    s.Page = static_cast<UINT>(s.Max - s.Min + 1);
  if (lpsi->fMask & SIF_POS) s.Pos = lpsi->nPos;
  // Done even when no position was passed, so a smaller range or larger page pulls the old one
  // back: 95 in 0 .. 99 becomes 90 once the page is 10.
  s.Pos = std::clamp(s.Pos, s.Min, TopPos(s));
  // While this very bar is held, its track position belongs to the drag and is left alone.
  if (!Track() || Track()->Window != h || Track()->Bar != nBar) s.TrackPos = s.Pos;
  if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
    bool need = Scrollable(s);
    if (need) {
      // AutoDisabled marks a bar that was disabled here for lack of anything to scroll. Only such
      // a bar is enabled again; one disabled through EnableScrollBar stays disabled.
      if (s.AutoDisabled) {
        s.AutoDisabled = false;
        s.Disabled = ESB_ENABLE_BOTH;
      }
      SetBarShown(w, nBar, true);
    } else if (lpsi->fMask & SIF_DISABLENOSCROLL) {
      // A bar already fully disabled by EnableScrollBar does not get the mark, so a later wider
      // range will not enable it.
      s.AutoDisabled = s.Disabled != ESB_DISABLE_BOTH || s.AutoDisabled;
      s.Disabled = ESB_DISABLE_BOTH;
      SetBarShown(w, nBar, true);
    } else {
      SetBarShown(w, nBar, false);
    }
    // Showing or hiding the bar can run the window's own code, which may destroy it.
    if (!(w = FromHandle(h))) return 0;
  }
  if (redraw) RedrawFrame(w);
  // The position after limiting, which may differ from the one passed.
  return w->Scroll[nBar].Pos;
}

BOOL GetScrollInfo(HWND h, int nBar, LPSCROLLINFO lpsi) {
  TWindow* w = BarWindow(h, nBar);
  // A mask that asks for none of the values fails and leaves the structure untouched.
  if (!w || !lpsi || !(lpsi->fMask & SIF_ALL)) return FALSE;
  const TScrollState& s = w->Scroll[nBar];
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = s.Min;
    lpsi->nMax = s.Max;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = s.Page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = s.Pos;
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = s.TrackPos;
  return TRUE;
}

int SetScrollPos(HWND h, int nBar, int nPos, BOOL redraw) {
  TWindow* w = BarWindow(h, nBar);
  if (!w) return 0;
  // Read before the change: the answer is the previous position, not the new one.
  int old = w->Scroll[nBar].Pos;
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = nPos;
  SetScrollInfo(h, nBar, &si, redraw);
  return old;
}

int GetScrollPos(HWND h, int nBar) {
  TWindow* w = BarWindow(h, nBar);
  return w ? w->Scroll[nBar].Pos : 0;
}

BOOL SetScrollRange(HWND h, int nBar, int nMinPos, int nMaxPos, BOOL redraw) {
  if (!BarWindow(h, nBar)) return FALSE;
  SCROLLINFO si;
  // Only the range is passed, so the page stays, while the position is limited anew and the bar is
  // shown or hidden to suit: 0 .. 0 hides it.
  si.fMask = SIF_RANGE;
  si.nMin = nMinPos;
  si.nMax = nMaxPos;
  SetScrollInfo(h, nBar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND h, int nBar, int* lpMinPos, int* lpMaxPos) {
  TWindow* w = BarWindow(h, nBar);
  if (!w || !lpMinPos || !lpMaxPos) return FALSE;
  *lpMinPos = w->Scroll[nBar].Min;
  *lpMaxPos = w->Scroll[nBar].Max;
  return TRUE;
}

BOOL ShowScrollBar(HWND h, int wBar, BOOL show) {
  if (wBar == SB_BOTH) return ShowScrollBar(h, SB_HORZ, show) && ShowScrollBar(h, SB_VERT, show);
  TWindow* w = BarWindow(h, wBar);
  if (!w) return FALSE;
  SetBarShown(w, wBar, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND h, UINT wSBflags, UINT wArrows) {
  int bar = static_cast<int>(wSBflags);
  if (bar == SB_BOTH) return EnableScrollBar(h, SB_HORZ, wArrows) && EnableScrollBar(h, SB_VERT, wArrows);
  TWindow* w = BarWindow(h, bar);
  if (!w) return FALSE;
  TScrollState& s = w->Scroll[bar];
  // FALSE means nothing changed. The same flags on an automatically disabled bar still count as a
  // change, since they turn it into a lasting, explicit one.
  if (s.Disabled == (wArrows & ESB_DISABLE_BOTH) && !s.AutoDisabled) return FALSE;
  s.Disabled = wArrows & ESB_DISABLE_BOTH;
  s.AutoDisabled = false;
  // A bar disabled while held is let go, which stops its repeat timer and frees the mouse.
  if (s.Disabled == ESB_DISABLE_BOTH && Track() && Track()->Window == h && Track()->Bar == bar) EndTrack();
  RedrawFrame(w);
  return TRUE;
}

// Moves the pixels that can be copied, collects in exposed what must be painted anew, shifts the
// pending update area and, if asked, the children. Answers the complexity of the exposed area, or
// ERROR without a window.
int ScrollWindowEx(HWND h, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   RECT* prcUpdate, UINT flags) {
  TWindow* w = FromHandle(h);
  if (!w) return ERROR;
  RECT client{0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
  RECT src = prcScroll ? Intersect(*prcScroll, client) : client;
  RECT clip = prcClip ? Intersect(*prcClip, client) : client;
  RECT area = Intersect(src, clip);
  // Where the source lands, within the clip. A client of 100 by 100 scrolled by dy = -10 gives {0,
  // 0, 100, 90}, which leaves {0, 90, 100, 100} exposed.
  RECT dest = Intersect(Offset(src, dx, dy), clip);
  // Child windows that stay where they are share the window's pixels but are no part of what
  // scrolls: their pixels are neither moved nor painted over, and what would come from under
  // them is painted anew.
  TRgnSet covered;
  if (!(flags & SW_SCROLLCHILDREN)) {
    for (const TWindow* c : w->Children)
      if ((c->Style & WS_VISIBLE) && !Empty(Intersect(c->Rect, client)))
        covered = TRgnSet::Combine(covered, TRgnSet(Intersect(c->Rect, client)), RGN_OR);
  }
  // Where the pixels of the staying children would land: a child at {0, 50, 20, 70} with dy = -10
  // would leave its image at {0, 40, 20, 60}.
  TRgnSet fromUnder = covered.Intersect(src);
  fromUnder.Offset(dx, dy);
  const TRgnSet moved =
      TRgnSet::Combine(TRgnSet::Combine(TRgnSet(dest), covered, RGN_DIFF), fromUnder, RGN_DIFF);
  // A hidden window has no pixels to copy, but its exposed and pending areas are still worked out
  // below.
  if (IsVisibleDeep(w) && !moved.Empty()) {
    HDC dc = GetDC(h);
    if (dc) {
      // Rectangle by rectangle, each read before a rectangle written earlier could cover its
      // source: from the side the pixels move towards (a scroll moves along one axis at a time).
      std::vector<RECT> parts = moved.Rects();
      // Relies on Rects() listing the rectangles from top to bottom and left to right; for a move
      // down or right the last must go first.
      if (dy > 0 || (dy == 0 && dx > 0)) std::reverse(parts.begin(), parts.end());
      for (const RECT& r : parts)
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, dc, r.left - dx, r.top - dy, SRCCOPY);
      ReleaseDC(h, dc);
    }
  }
  // What the copy did not fill, plus the places where a child's image would have landed, less the
  // children that stay.
  TRgnSet exposed = TRgnSet::Combine(TRgnSet(area), moved, RGN_DIFF);
  exposed = TRgnSet::Combine(exposed, TRgnSet::Combine(fromUnder.Intersect(clip), covered, RGN_DIFF), RGN_OR);
  exposed = TRgnSet::Combine(exposed, covered, RGN_DIFF);
  // A part of the scrolled area still waiting to be painted moves with the pixels.
  if (!w->Update.Empty() && !Empty(src)) {
    TRgnSet moving = w->Update.Intersect(src);
    moving.Offset(dx, dy);
    moving = moving.Intersect(clip);
    // The pending part leaves its old place and is added at the new one: {0, 50, 100, 60} with dy
    // = -10 becomes {0, 40, 100, 50}. Otherwise the unpainted pixels just copied there would not
    // be marked for painting.
    w->Update = TRgnSet::Combine(TRgnSet::Combine(w->Update, TRgnSet(src), RGN_DIFF), moving, RGN_OR);
  }
  if (flags & SW_SCROLLCHILDREN) {
    // Walks a copy of the list, because moving a child can run code that changes the children. A
    // child moves whole even if only part of it lies in the scrolled area.
    for (TWindow* c : std::vector<TWindow*>(w->Children)) {
      if (!Empty(Intersect(c->Rect, src)))
        SetWindowPos(c->Handle, nullptr, c->Rect.left + dx, c->Rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!(w = FromHandle(h))) return ERROR;
  }
  // Without SW_INVALIDATE nothing is marked; the caller learns what to paint from hrgnUpdate or
  // prcUpdate.
  if (flags & SW_INVALIDATE) InvalidateWindow(w, &exposed, (flags & SW_ERASE) != 0, false, false);
  if (hrgnUpdate) {
    if (gdi::TRegionObj* r = gdi::RegionOf(hrgnUpdate)) r->Set = exposed;
  }
  if (prcUpdate) *prcUpdate = exposed.Box();
  return exposed.Complexity();
}

BOOL ScrollWindow(HWND h, int dx, int dy, const RECT* lpRect, const RECT* lpClipRect) {
  return ScrollWindowEx(h, dx, dy, lpRect, lpClipRect, nullptr, nullptr, SW_INVALIDATE | SW_ERASE) != ERROR;
}

// ---------------------------------------------------------------------------------------------
// Flat scroll bars

BOOL InitializeFlatSB(HWND h) {
  TWindow* w = FromHandle(h);
  if (!w) return FALSE;
  w->FlatScrollBars = true;
  RedrawFrame(w);
  return TRUE;
}

HRESULT UninitializeFlatSB(HWND h) {
  TWindow* w = FromHandle(h);
  if (!w) return E_FAIL;
  // The flat styles, colours and thicknesses stay stored, so InitializeFlatSB brings them back.
  w->FlatScrollBars = false;
  RedrawFrame(w);
  return S_OK;
}

BOOL FlatSB_SetScrollProp(HWND h, UINT index, LONG_PTR newValue, BOOL redraw) {
  TWindow* w = FromHandle(h);
  // Properties can be set only after InitializeFlatSB.
  if (!w || !w->FlatScrollBars) return FALSE;
  TScrollState& vert = w->Scroll[SB_VERT];
  TScrollState& horz = w->Scroll[SB_HORZ];
  switch (index) {
    case WSB_PROP_VSTYLE:
    case WSB_PROP_HSTYLE: {
      int style = static_cast<int>(newValue);
      // An unknown style falls back to the regular one.
      if (style < FSB_REGULAR_MODE || style > FSB_FLAT_MODE) style = FSB_REGULAR_MODE;
      (index == WSB_PROP_VSTYLE ? vert : horz).FlatStyle = style;
      break;
    }
    case WSB_PROP_VBKGCOLOR: vert.FlatColor = static_cast<COLORREF>(newValue); break;
    case WSB_PROP_HBKGCOLOR: horz.FlatColor = static_cast<COLORREF>(newValue); break;
    case WSB_PROP_CXVSCROLL:
    // A negative thickness is stored as 0, which ScrollBarThickness reads as the system's.
    case WSB_PROP_CYHSCROLL: {
      // A thickness changes the client area of a window that shows the bar.
      (index == WSB_PROP_CXVSCROLL ? vert : horz).FlatThickness = std::max(0, static_cast<int>(newValue));
      if (w->Style & (index == WSB_PROP_CXVSCROLL ? WS_VSCROLL : WS_HSCROLL)) FrameChanged(w);
      break;
    }
    default:
      // An index with a known property bit but no case above succeeds without storing anything;
      // one with no such bit fails.
      if (!(index & WSB_PROP_MASK)) return FALSE;
      break;
  }
  if (redraw) RedrawFrame(w);
  return TRUE;
}

// Works without InitializeFlatSB too; the thicknesses are then the system's, as ScrollBarThickness
// gives them.
BOOL FlatSB_GetScrollProp(HWND h, UINT index, int* pValue) {
  TWindow* w = FromHandle(h);
  if (!w || !pValue) return FALSE;
  switch (index) {
    case WSB_PROP_VSTYLE: *pValue = w->Scroll[SB_VERT].FlatStyle; return TRUE;
    case WSB_PROP_HSTYLE: *pValue = w->Scroll[SB_HORZ].FlatStyle; return TRUE;
    case WSB_PROP_CXVSCROLL: *pValue = ScrollBarThickness(w, SB_VERT); return TRUE;
    case WSB_PROP_CYHSCROLL: *pValue = ScrollBarThickness(w, SB_HORZ); return TRUE;
    case WSB_PROP_CYVSCROLL: *pValue = GetSystemMetrics(SM_CYVSCROLL); return TRUE;
    case WSB_PROP_CXHSCROLL: *pValue = GetSystemMetrics(SM_CXHSCROLL); return TRUE;
    case WSB_PROP_VBKGCOLOR: *pValue = static_cast<int>(w->Scroll[SB_VERT].FlatColor); return TRUE;
    case WSB_PROP_HBKGCOLOR: *pValue = static_cast<int>(w->Scroll[SB_HORZ].FlatColor); return TRUE;
    case WSB_PROP_WINSTYLE: *pValue = static_cast<int>(w->Style & (WS_HSCROLL | WS_VSCROLL)); return TRUE;
    default: return FALSE;
  }
}

// The flat variants share the plain functions' state and code: the flat look is chosen in
// SyncParts and ScrollBarThickness, not here.
int FlatSB_SetScrollInfo(HWND h, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) { return SetScrollInfo(h, nBar, lpsi, redraw); }
BOOL FlatSB_GetScrollInfo(HWND h, int nBar, LPSCROLLINFO lpsi) { return GetScrollInfo(h, nBar, lpsi); }
int FlatSB_SetScrollPos(HWND h, int nBar, int nPos, BOOL redraw) { return SetScrollPos(h, nBar, nPos, redraw); }
int FlatSB_GetScrollPos(HWND h, int nBar) { return GetScrollPos(h, nBar); }
BOOL FlatSB_SetScrollRange(HWND h, int nBar, int nMinPos, int nMaxPos, BOOL redraw) {
  return SetScrollRange(h, nBar, nMinPos, nMaxPos, redraw);
}
BOOL FlatSB_ShowScrollBar(HWND h, int wBar, BOOL show) { return ShowScrollBar(h, wBar, show); }
BOOL FlatSB_EnableScrollBar(HWND h, UINT wSBflags, UINT wArrows) { return EnableScrollBar(h, wSBflags, wArrows); }
