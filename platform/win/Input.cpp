// Focus, activation, capture, the key state tables, mouse tracking and cursors, and the turning
// of device input into keyboard and mouse messages.
#include "platform/win/Backend.h"
#include "platform/win/DragTransport.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinIcon.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/Threads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <span>

using namespace wincore;

namespace {

// Tells the back end which top-level window holds the mouse now.
void CapturePointer(HWND h) {
  // A captured child is reported as its root window, and null reports that the capture has ended.
  if (BackendStarted()) Backend().PointerCaptured(h ? FromHandle(GetAncestor(h, GA_ROOT)) : nullptr);
}

// Windows are kept as handles, not pointers, because a message handler may destroy one at any
// time; FromHandle then tells whether it still exists. Sync changes as input is turned into
// messages, Async through RecordAsyncKey, so the two can differ while input waits in the queue.
struct TInputState {
  HWND Focus = nullptr;
  HWND Active = nullptr;
  HWND Capture = nullptr;
  BYTE Sync[256] = {};    // as of the messages retrieved
  BYTE Async[256] = {};   // the device now
  POINT Cursor{};
  HCURSOR CurrentCursor = nullptr;
  UINT DoubleClickTime = 500;
  // The last button press, for double clicks.
  HWND ClickWnd = nullptr;
  int ClickButton = 0;
  DWORD ClickTime = 0;
  POINT ClickPt{};
  bool ClickWasDouble = false;
  // Mouse tracking
  HWND Tracked = nullptr;       // TME_LEAVE
  HWND HoverWnd = nullptr;      // TME_HOVER
  std::uint64_t HoverStart = 0;
  DWORD HoverTime = 400;
  POINT HoverPt{};
  // The top-level window each held key's press went to (by its generic virtual key).
  HWND KeyPressedIn[256] = {};
};

TInputState& S() {
  static TInputState s;
  return s;
}

bool Down(BYTE s) { return (s & 0x80) != 0; }

void SetKey(BYTE* table, UINT vk, bool down) {
  if (down) {
    // Repeats find the high bit already set and leave the toggle alone: 0x00 becomes 0x81 on the
    // press, stays so through repeats, and becomes 0x01 on release.
    if (!Down(table[vk])) table[vk] ^= 0x01;   // the toggle flips on each press
    table[vk] |= 0x80;
  } else {
    table[vk] &= static_cast<BYTE>(~0x80);
  }
}

// The left/right key behind a generic one.
UINT SideKey(UINT vk, UINT scan, bool extended) {
  // The Shift keys are told apart by scan code, Ctrl and Alt by the extended flag. Zero means that
  // vk is not a generic modifier.
  switch (vk) {
    case VK_SHIFT: return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
    default: return 0;
  }
}

UINT GenericKey(UINT vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

void UpdateKeyTable(BYTE* table, UINT vk, UINT scan, bool extended, bool down) {
  SetKey(table, vk, down);
  if (UINT side = SideKey(vk, scan, extended)) {
    SetKey(table, side, down);
    // The generic key is down while either side is.
    UINT l = side == VK_RSHIFT || side == VK_LSHIFT ? VK_LSHIFT : side == VK_RCONTROL || side == VK_LCONTROL ? VK_LCONTROL : VK_LMENU;
    // When one Shift comes up while the other is held, the first SetKey has just cleared the
    // generic key, so it is set again here. The bit is set directly because SetKey would flip the
    // toggle. The l + 1 works because each right-hand code directly follows its left-hand one.
    if (Down(table[l]) || Down(table[l + 1])) table[vk] |= 0x80;
  }
}

WPARAM MouseKeys(const BYTE* t) {
  WPARAM mk = 0;
  if (Down(t[VK_LBUTTON])) mk |= MK_LBUTTON;
  if (Down(t[VK_RBUTTON])) mk |= MK_RBUTTON;
  if (Down(t[VK_MBUTTON])) mk |= MK_MBUTTON;
  if (Down(t[VK_XBUTTON1])) mk |= MK_XBUTTON1;
  if (Down(t[VK_XBUTTON2])) mk |= MK_XBUTTON2;
  if (Down(t[VK_SHIFT])) mk |= MK_SHIFT;
  if (Down(t[VK_CONTROL])) mk |= MK_CONTROL;
  return mk;
}

// WM_xBUTTONDOWN for a button; UP is +1, DBLCLK +2; the non-client ones are at WM_NC... likewise.
UINT ButtonMessage(int button, bool client) {
  switch (button) {
    case 1: return client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
    case 2: return client ? WM_MBUTTONDOWN : WM_NCMBUTTONDOWN;
    case 3: return client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN;
    default: return client ? WM_XBUTTONDOWN : WM_NCXBUTTONDOWN;
  }
}

// Going through WORD keeps negative coordinates, which occur under capture or on a screen left of
// the primary one: (-5, 10) packs to 0x000AFFFB, and the receiver must read the halves as signed.
LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

MSG Make(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, const TRawInput& in) {
  MSG m;
  m.hwnd = h;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = in.Time;
  // Key messages carry the current cursor position; the others carry the point recorded with the
  // input, which may be older than the cursor by now.
  m.pt = in.Kind == TRawInput::riKey ? S().Cursor : in.Pt;
  return m;
}

// The window that gets mouse input at the cursor, and the hit-test code.
TWindow* MouseTarget(POINT pt, LRESULT* hit) {
  // A capturing window counts as hit in its client area wherever the pointer is, so it goes on
  // getting client messages from outside its bounds.
  if (TWindow* c = FromHandle(S().Capture)) {
    *hit = HTCLIENT;
    return c;
  }
  return WindowAt(pt, true, hit);
}

void UpdateLeaveTracking(TWindow* target, LRESULT hit) {
  TInputState& s = S();
  if (!s.Tracked) return;
  if (target && target->Handle == s.Tracked && hit == HTCLIENT) return;
  HWND gone = s.Tracked;
  // Tracking is one-shot: it is cleared before the message is posted, and the window must call
  // TrackMouseEvent again for another WM_MOUSELEAVE.
  s.Tracked = nullptr;
  if (TWindow* w = FromHandle(gone)) w->TrackLeave = false;
  PostMessage(gone, WM_MOUSELEAVE, 0, 0);
}

// A key pressed in a window that closed before the key came up (Return or Escape answering a
// dialog) belongs to that window alone: its repeats and its release do not reach the window that
// holds the focus now, which never saw it pressed. A window that merely gave the focus to another
// one of its own top-level window (an inplace editor closing into its grid) passes the rest of the
// key on. Remembers the top-level window a first press goes to; true for a message to drop.
bool KeyOfClosedWindow(UINT vk, bool firstPress, TWindow* target) {
  HWND& pressedIn = S().KeyPressedIn[vk];
  TWindow* top = target ? TopLevelOf(target) : nullptr;
  if (firstPress) {
    pressedIn = top ? top->Handle : nullptr;
    return false;
  }
  TWindow* was = FromHandle(pressedIn);
  // Example: Return goes down in a dialog, which closes, and the focus returns to its owner. The
  // recorded handle differs from the owner's and is dead or hidden, so the rest of that key is
  // dropped. If the recorded window is still visible, the key passes on.
  const bool closed = pressedIn && (!top || top->Handle != pressedIn) && (!was || !IsVisibleDeep(was));
  // KeyMessage has updated Sync by now, so a key that reads as up here is on its release, and the
  // record ends with it.
  if (!Down(S().Sync[vk])) pressedIn = nullptr;
  return closed;
}

void KeyMessage(TThreadQueue& q, const TRawInput& in, std::vector<MSG>& out) {
  TInputState& s = S();
  UINT vk = GenericKey(in.Vk);
  // Both are read before the tables change. Releasing Alt must still count as a system key
  // although Alt is up afterwards, and wasDown tells a first press from a repeat.
  bool altBefore = Down(s.Sync[VK_MENU]);
  bool wasDown = Down(s.Sync[vk]);
  UpdateKeyTable(s.Sync, vk, in.Scan, in.Extended, in.Down);
  if (vk != in.Vk) UpdateKeyTable(s.Sync, in.Vk, in.Scan, in.Extended, in.Down);
  bool alt = Down(s.Sync[VK_MENU]);
  bool ctrl = Down(s.Sync[VK_CONTROL]);
  TWindow* target = FromHandle(s.Focus);
  bool sys;
  if (in.Down)
    sys = (alt && !ctrl) || vk == VK_F10;
  else
    sys = (altBefore && !ctrl) || vk == VK_F10;
  // The context bit needs Alt to be down after the update, so the release of Alt itself is a
  // WM_SYSKEYUP with bit 29 clear.
  bool context = sys && alt;
  // With no focus window the key goes to the active window, and then as a system key whatever the
  // modifiers are.
  if (!target) {
    target = FromHandle(s.Active);
    sys = true;
    context = alt;
  }
  // This runs before the null check so that a first press without a target still overwrites the
  // record of an earlier one.
  if (KeyOfClosedWindow(vk, in.Down && !wasDown, target)) return;
  if (!target) return;
  // The repeat count in the low word is fixed at 1. For scan code 0x1E without Alt, a first press
  // gives 0x001E0001, a repeat 0x401E0001 and the release 0xC01E0001.
  LPARAM lp = 1 | (static_cast<LPARAM>(in.Scan & 0xFF) << 16);
  if (in.Extended) lp |= LPARAM{1} << 24;
  if (context) lp |= LPARAM{1} << 29;
  if (wasDown || !in.Down) lp |= LPARAM{1} << 30;
  if (!in.Down) lp |= LPARAM{1} << 31;
  // Cuts the value to its low 32 bits, so that bit 31 does not spread into the upper half where
  // LPARAM is 64 bits wide.
  lp = static_cast<LPARAM>(static_cast<std::uint32_t>(lp));
  UINT msg = sys ? (in.Down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (in.Down ? WM_KEYDOWN : WM_KEYUP);
  out.push_back(Make(target->Handle, msg, vk, lp, in));
  // A release leaves LastKey as it was. Text supplied with the input wins; otherwise it is worked
  // out from the Sync table, which already includes this press and its modifiers.
  if (in.Down) {
    q.LastKey.Valid = true;
    q.LastKey.Hwnd = target->Handle;
    q.LastKey.Message = msg;
    q.LastKey.WParam = vk;
    q.LastKey.LParam = lp;
    q.LastKey.Text = in.HasText ? in.Text : CharsForKey(vk, s.Sync);
  }
}

void MouseMoveMessage(const TRawInput& in, std::vector<MSG>& out) {
  TInputState& s = S();
  LRESULT hit = HTNOWHERE;
  TWindow* target = MouseTarget(in.Pt, &hit);
  UpdateLeaveTracking(target, hit);
  // Jitter of up to 2 pixels on either axis does not restart the hover time; a larger move
  // restarts it from the new point.
  if (s.HoverWnd && (std::abs(in.Pt.x - s.HoverPt.x) > 2 || std::abs(in.Pt.y - s.HoverPt.y) > 2)) {
    s.HoverPt = in.Pt;
    s.HoverStart = ClockMs();
  }
  if (!target || hit == HTERROR) return;
  HWND h = target->Handle;
  // A window holding the capture keeps whatever cursor it set. Otherwise the handler of
  // WM_SETCURSOR may destroy the window, hence the second lookup.
  if (!s.Capture) {
    SendTo(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(WM_MOUSEMOVE)));
    if (!(target = FromHandle(h))) return;
  }
  if (hit == HTCLIENT) {
    POINT o = ClientOriginOnScreen(target);
    out.push_back(Make(h, WM_MOUSEMOVE, MouseKeys(s.Sync), PointParam(POINT{in.Pt.x - o.x, in.Pt.y - o.y}), in));
  } else {
    out.push_back(Make(h, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PointParam(in.Pt), in));
  }
}

void ButtonMessages(const TRawInput& in, std::vector<MSG>& out) {
  TInputState& s = S();
  UINT vk = ButtonVk(in.Button);
  // Buttons without a virtual key are dropped, so ButtonMessage's default case is reached only by
  // buttons 8 and 9.
  if (!vk) return;
  // Sync changes before any early return, so the key state follows the button even if no message
  // results. It also means that a press carries its own MK_ flag and the release does not.
  SetKey(s.Sync, vk, in.Down);
  LRESULT hit = HTNOWHERE;
  TWindow* target = MouseTarget(in.Pt, &hit);
  if (!target) {
    // A press outside every window of ours takes the activation from a popup, as a click on
    // another program would: the popup learns it lost the activation to no window of ours.
    TWindow* active = FromHandle(s.Active);
    if (in.Down && active && IsCaptionlessPopup(active)) SetActive(nullptr, WA_INACTIVE);
    return;
  }
  HWND h = target->Handle;
  bool client = hit == HTCLIENT;
  UINT downMsg = ButtonMessage(in.Button, client);
  // A press on such a window only sets the cursor and beeps, and a release does nothing; no button
  // message is made.
  if (hit == HTERROR) {
    if (in.Down) {
      SendTo(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(downMsg)));
      MessageBeep(MB_OK);
    }
    return;
  }
  // Presses under capture skip activation and WM_SETCURSOR and go straight to the capturing
  // window.
  if (in.Down && !s.Capture) {
    TWindow* top = TopLevelOf(target);
    bool eat = false;
    if (top && top->Handle != s.Active) {
      LRESULT r = SendTo(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->Handle),
                         MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(downMsg)));
      // The reply holds two separate decisions: whether to activate, and whether to swallow the
      // press. MA_NOACTIVATE does neither, so the window gets the click while another one stays
      // active.
      eat = r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
      if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) && (top = TopLevelOf(FromHandle(h))) &&
          !(top->ExStyle & WS_EX_NOACTIVATE))
        SetActive(top, WA_CLICKACTIVE);
    }
    // WM_MOUSEACTIVATE and the activation run program code that may have destroyed the window, so
    // the old pointer cannot be used.
    if (!(target = FromHandle(h))) return;
    SendTo(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(downMsg)));
    // Returning before the click is recorded keeps a swallowed press from counting as the first
    // half of a double click.
    if (eat || !(target = FromHandle(h))) return;
  }
  // Relies on the order of the message numbers: WM_LBUTTONDOWN is 0x0201, the release 0x0202 and
  // the double click 0x0203.
  UINT msg = downMsg + (in.Down ? 0 : 1);
  // ClickWasDouble stops a third quick press from pairing with the second: four quick presses give
  // down, double, down, double. The unsigned time difference stays right when the 32-bit clock
  // wraps.
  if (in.Down) {
    // A second press of the same button on the same window, soon enough and near enough.
    bool dbl = (target->Class->Style & CS_DBLCLKS) && s.ClickWnd == h && s.ClickButton == in.Button &&
               !s.ClickWasDouble && in.Time - s.ClickTime <= s.DoubleClickTime &&
               std::abs(in.Pt.x - s.ClickPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(in.Pt.y - s.ClickPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) msg = downMsg + 2;
    s.ClickWnd = h;
    s.ClickButton = in.Button;
    s.ClickTime = in.Time;
    s.ClickPt = in.Pt;
    s.ClickWasDouble = dbl;
  }
  WPARAM wParam;
  LPARAM lParam;
  if (client) {
    POINT o = ClientOriginOnScreen(target);
    wParam = MouseKeys(s.Sync);
    lParam = PointParam(POINT{in.Pt.x - o.x, in.Pt.y - o.y});
  } else {
    wParam = static_cast<WPARAM>(hit);
    lParam = PointParam(in.Pt);
  }
  // The X buttons share one message, so the high word names the button. The low word keeps the MK_
  // flags in the client area and the hit code outside it.
  if (in.Button >= 8) {
    WORD which = in.Button == 8 ? XBUTTON1 : XBUTTON2;
    wParam = client ? MAKEWPARAM(static_cast<WORD>(wParam), which) : MAKEWPARAM(static_cast<WORD>(hit), which);
  }
  out.push_back(Make(h, msg, wParam, lParam, in));
}

void WheelMessage(const TRawInput& in, std::vector<MSG>& out) {
  TInputState& s = S();
  TWindow* target = FromHandle(s.Capture);
  // The wheel goes to the capturing window, then to the window under the pointer, then to the
  // focus. A disabled window under the pointer is passed over in favour of the focus.
  if (!target) {
    LRESULT hit;
    target = WindowAt(in.Pt, false, &hit);
    if (target && (target->Style & WS_DISABLED)) target = nullptr;
  }
  if (!target) target = FromHandle(s.Focus);
  if (!target) return;
  // The delta is signed and sits in the high word: -120 is stored as 0xFF88. The point stays in
  // screen coordinates, unlike in the client button messages.
  WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeys(s.Sync)), static_cast<WORD>(static_cast<SHORT>(in.Delta)));
  out.push_back(Make(target->Handle, in.Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, PointParam(in.Pt), in));
}

}  // namespace

namespace wincore {

UINT ButtonVk(int button) {
  switch (button) {
    case 1: return VK_LBUTTON;
    case 2: return VK_MBUTTON;
    case 3: return VK_RBUTTON;
    case 8: return VK_XBUTTON1;
    case 9: return VK_XBUTTON2;
    default: return 0;
  }
}

void PushInput(TRawInput in) {
  // The time is stamped on entry to the queue, so double clicks are measured by when the presses
  // arrived, not by when they were processed.
  in.Time = static_cast<DWORD>(ClockMs());
  std::lock_guard<std::mutex> lock(Lock());
  TThreadQueue* q = QueueOf(BackendThread());
  if (!q) return;
  // Only a move directly after another move is merged, which keeps moves in order with presses:
  // move, move, press, move leaves three entries, the first holding the second move's point.
  if (in.Kind == TRawInput::riMouseMove && !q->Input.empty() && q->Input.back().Kind == TRawInput::riMouseMove)
    q->Input.back() = in;
  else
    q->Input.push_back(in);
  Wake(*q);
}

void ProcessRawInput(TThreadQueue& q, const TRawInput& in, std::vector<MSG>& out) {
  // The first of these three that claims the input ends its processing, and no message is added to
  // out.
  if (DragLoopInput(in)) return;          // a running drag and drop takes every input
  if (ScrollBarTrackInput(in)) return;   // a held scroll bar takes the mouse
  if (FrameDragInput(in)) return;         // so does a window being moved or sized
  switch (in.Kind) {
    case TRawInput::riKey: KeyMessage(q, in, out); break;
    case TRawInput::riMouseMove: MouseMoveMessage(in, out); break;
    case TRawInput::riMouseButton: ButtonMessages(in, out); break;
    case TRawInput::riWheel: WheelMessage(in, out); break;
  }
}

void RecordAsyncKey(UINT vk, bool down) {
  SetKey(S().Async, vk, down);
  UINT g = GenericKey(vk);
  // The generic key stays down while the opposite side is held: releasing VK_LSHIFT looks at vk +
  // 1, VK_RSHIFT, and releasing the right one looks at vk - 1.
  if (g != vk) SetKey(S().Async, g, down || Down(S().Async[vk == VK_LSHIFT || vk == VK_LCONTROL || vk == VK_LMENU ? vk + 1 : vk - 1]));
}

POINT CursorPos() { return S().Cursor; }

void SetCursorPosInternal(POINT p) { S().Cursor = p; }

void ResetInputState() {
  TInputState& s = S();
  // The pointer's position is the one thing that survives a reset; the double-click time, for
  // example, goes back to 500.
  POINT cursor = s.Cursor;
  s = TInputState();
  s.Cursor = cursor;
}

// Moves the activation to w, or to no window when it is null. The old window hears of it first,
// then Active changes, then the new window is raised and told. Each step that sends messages may
// destroy windows, so they are looked up again by handle between steps.
void SetActive(TWindow* w, WORD how) {
  TInputState& s = S();
  HWND newH = w ? w->Handle : nullptr;
  HWND old = s.Active;
  if (old == newH) return;
  if (FromHandle(old)) {
    SendTo(old, WM_NCACTIVATE, FALSE, 0);
    SendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(newH));
  } else {
    // An old window that no longer exists counts as none, so the new one gets a null handle and
    // WM_ACTIVATEAPP is sent.
    old = nullptr;
  }
  // WM_ACTIVATEAPP marks only the change between no active window and some active window;
  // switching between two live windows sends none.
  if (!old && newH) {
    for (TWindow* t : std::vector<TWindow*>(Desktop()->Children))
      if (t->ThreadId == w->ThreadId) SendTo(t->Handle, WM_ACTIVATEAPP, TRUE, 0);
  } else if (old && !newH) {
    for (TWindow* t : std::vector<TWindow*>(Desktop()->Children))
      if (t->ThreadId == GetCurrentThreadId()) SendTo(t->Handle, WM_ACTIVATEAPP, FALSE, 0);
  }
  // Set only after the old window was told, so GetActiveWindow called from its deactivation
  // handlers still returns the old one.
  s.Active = newH;
  if (BackendStarted()) Backend().ActiveChanged(FromHandle(newH));
  // Reached for a null target and also for one destroyed during the messages above. With nothing
  // active, the focus is taken away too.
  if (!(w = FromHandle(newH))) {
    s.Active = nullptr;
    if (HWND f = s.Focus) {
      s.Focus = nullptr;
      SendTo(f, WM_KILLFOCUS, 0, 0);
    }
    return;
  }
  // SWP_NOACTIVATE restricts this call to the z-order, since the activation is handled here.
  SetWindowPos(newH, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!(w = FromHandle(newH))) return;
  Backend().Activate(w);
  SendTo(newH, WM_NCACTIVATE, TRUE, 0);
  SendTo(newH, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(newH) ? 1 : 0), reinterpret_cast<LPARAM>(old));
  // The focus never stays in a window that is no longer active.
  TWindow* focus = FromHandle(s.Focus);
  // Active is compared again because a WM_ACTIVATE handler may have activated yet another window,
  // whose focus must not be disturbed.
  if (focus && s.Active == newH && !IsAncestor(FromHandle(newH), focus)) {
    s.Focus = nullptr;
    SendTo(focus->Handle, WM_KILLFOCUS, 0, 0);
  }
}

// Takes capture, focus and activation away from a window being hidden, in that order. The first
// two also apply when a descendant holds them. The window is looked up again after each step that
// sends messages.
void OnWindowHidden(TWindow* w) {
  TInputState& s = S();
  HWND h = w->Handle;
  TWindow* capture = FromHandle(s.Capture);
  if (capture && IsAncestor(w, capture)) ReleaseCapture();
  if (!(w = FromHandle(h))) return;
  TWindow* focus = FromHandle(s.Focus);
  if (focus && IsAncestor(w, focus)) {
    // A hidden child gives the focus to its parent if that can be seen; otherwise no window has
    // it.
    if (w->IsChild() && IsVisibleDeep(w->Parent))
      SetFocus(w->Parent->Handle);
    else
      SetFocus(nullptr);
    if (!(w = FromHandle(h))) return;
  }
  if (s.Active == h) {
    // Activation passes to the owner, or else to the next window in z-order that can take it.
    TWindow* next = nullptr;
    // A disabled or hidden owner is passed over, and the search below looks for another window of
    // the same thread, leaving out tool popups and windows that refuse activation.
    if (w->Owner && IsVisibleDeep(w->Owner) && !(w->Owner->Style & WS_DISABLED)) next = w->Owner;
    if (!next)
      for (TWindow* t : Desktop()->Children)
        if (t != w && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED) && !(t->ExStyle & WS_EX_NOACTIVATE) &&
            !((t->Style & WS_POPUP) && (t->ExStyle & WS_EX_TOOLWINDOW)) && t->ThreadId == w->ThreadId) {
          next = t;
          break;
        }
    // With no candidate, next is null and the program is left without an active window.
    SetActive(next, WA_ACTIVE);
  }
}

// Drops every reference to the window without sending it messages. KeyPressedIn is deliberately
// kept, since KeyOfClosedWindow recognizes a closed window by its dead handle.
void OnWindowDestroyed(TWindow* w) {
  TInputState& s = S();
  HWND h = w->Handle;
  if (s.Focus == h) s.Focus = nullptr;
  if (s.Active == h) s.Active = nullptr;
  if (s.Capture == h) {
    s.Capture = nullptr;
    CapturePointer(nullptr);
  }
  if (s.Tracked == h) s.Tracked = nullptr;
  if (s.HoverWnd == h) s.HoverWnd = nullptr;
  if (s.ClickWnd == h) s.ClickWnd = nullptr;
  OnCaretWindowGone(h);
}

LRESULT DefaultSetCursor(TWindow* w, LPARAM lParam) {
  HWND h = w->Handle;
  if ((w->Style & WS_CHILD) && w->Parent && w->Parent != Desktop()) {
    // The parent gets the first say, and a nonzero answer means it has set the cursor. wParam
    // still names the child the pointer is over.
    if (SendMessage(w->Parent->Handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), lParam)) return TRUE;
    if (!(w = FromHandle(h))) return FALSE;
  }
  // Hit codes can be negative, so the low word is read as signed: 0xFFFE becomes -2, HTERROR.
  SHORT hit = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  LPCWSTR shape = IDC_ARROW;
  switch (hit) {
    case HTCLIENT:
      if (w->Class->Cursor) {
        SetCursor(w->Class->Cursor);
        return TRUE;
      }
      break;
    case HTLEFT: case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP: case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT: case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT: case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
  }
  // Still returns FALSE, so that a parent answering through this function leaves the child free to
  // set its own cursor.
  SetCursor(LoadCursor(nullptr, shape));
  return FALSE;
}

LRESULT DefaultMouseActivate(TWindow* w, WPARAM wParam, LPARAM lParam) {
  // The parent decides first.
  if ((w->Style & WS_CHILD) && w->Parent && w->Parent != Desktop()) {
    LRESULT r = SendMessage(w->Parent->Handle, WM_MOUSEACTIVATE, wParam, lParam);
    // Zero means that the parent made no decision, and the default of activating applies.
    if (r) return r;
  }
  return MA_ACTIVATE;
}

void CheckHover(TThreadQueue&) {
  TInputState& s = S();
  if (!s.HoverWnd || ClockMs() < s.HoverStart + s.HoverTime) return;
  HWND h = s.HoverWnd;
  // Hovering is one-shot like leaving: it is cleared before the message is posted and must be
  // requested again.
  s.HoverWnd = nullptr;
  TWindow* w = FromHandle(h);
  if (!w) return;
  w->TrackHover = false;
  POINT o = ClientOriginOnScreen(w);
  PostMessage(h, WM_MOUSEHOVER, MouseKeys(s.Sync), PointParam(POINT{s.Cursor.x - o.x, s.Cursor.y - o.y}));
}

// Gives the time, in ClockMs terms, from which CheckHover will fire: a start at 1000 with a hover
// time of 400 gives 1400. Empty when nothing is tracked.
std::optional<std::uint64_t> HoverDue() {
  TInputState& s = S();
  if (!s.HoverWnd) return std::nullopt;
  return s.HoverStart + s.HoverTime;
}

}  // namespace wincore

// ---------------------------------------------------------------------------------------------
// Focus and activation

HWND SetFocus(HWND h) {
  // Returns the previous focus window, or null when h is refused for being dead, the desktop or
  // another thread's. A null h just removes the focus.
  TInputState& s = S();
  TWindow* w = nullptr;
  if (h) {
    w = FromHandle(h);
    if (!w || w == Desktop() || w->ThreadId != GetCurrentThreadId()) return nullptr;
    TWindow* top = TopLevelOf(w);
    // The top-level window is activated first, since SetActive takes the focus from a window
    // outside the active one.
    if (top && top->Handle != s.Active) {
      SetActive(top, WA_ACTIVE);
      if (!(w = FromHandle(h))) return nullptr;
    }
  }
  // Read only after the activation, whose handlers may have moved the focus already.
  HWND old = s.Focus;
  if (old == h) return old;
  if (FromHandle(old)) SendTo(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  // The focus moves whatever WM_KILLFOCUS did, unless the new window is gone meanwhile.
  if (h && !FromHandle(h)) {
    // The old window has been told that it lost the focus, so it cannot keep it. A focus set
    // elsewhere by its handler is left in place.
    if (s.Focus == old) s.Focus = nullptr;
    return old;
  }
  s.Focus = h;
  if (h) SendTo(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(FromHandle(old) ? old : nullptr), 0);
  return old;
}

HWND GetFocus() {
  // A handle whose window is gone is reported as no focus.
  HWND f = S().Focus;
  return FromHandle(f) ? f : nullptr;
}

HWND GetActiveWindow() {
  HWND a = S().Active;
  return FromHandle(a) ? a : nullptr;
}

HWND SetActiveWindow(HWND h) {
  HWND old = GetActiveWindow();
  TWindow* w = FromHandle(h);
  if (!w) return old;
  w = TopLevelOf(w);
  // A disabled top-level window is not activated, and the caller just gets the present active
  // window back.
  if (!w || (w->Style & WS_DISABLED)) return old;
  SetActive(w, WA_ACTIVE);
  return old;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND h) {
  TWindow* w = FromHandle(h);
  if (!w || !(w = TopLevelOf(w))) return FALSE;
  SetActive(w, WA_ACTIVE);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Capture

HWND SetCapture(HWND h) {
  TInputState& s = S();
  HWND old = GetCapture();
  // A null or dead handle leaves the current capture in place; ReleaseCapture is the call that
  // ends it.
  if (!FromHandle(h)) return old;
  s.Capture = h;
  CapturePointer(h);
  // Sent after the change, so the old window sees the new holder if it calls GetCapture. Capturing
  // the same window again sends nothing.
  if (old && old != h) SendTo(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
  return old;
}

BOOL ReleaseCapture() {
  TInputState& s = S();
  HWND old = GetCapture();
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no holder and
  // the calls do not loop.
  s.Capture = nullptr;
  CapturePointer(nullptr);
  if (old) SendTo(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  HWND c = S().Capture;
  return FromHandle(c) ? c : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Key state

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE b = S().Sync[vk];
  // A held key gives a negative result, so callers may test the sign: down with the toggle set is
  // 0xFF81, up with the toggle set is 1.
  return static_cast<SHORT>((Down(b) ? 0xFF80 : 0) | (b & 1));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  // Only the down bit is reported; the toggle in the Async table is left out.
  return static_cast<SHORT>(Down(S().Async[vk]) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::memcpy(state, S().Sync, 256);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Mouse tracking and cursors

BOOL TrackMouseEvent(TRACKMOUSEEVENT* t) {
  if (!t) return FALSE;
  TInputState& s = S();
  // A query overwrites the caller's flags with what is tracked. There is one hwndTrack for both
  // kinds, so the hover window wins if they differ.
  if (t->dwFlags & TME_QUERY) {
    t->dwFlags = 0;
    if (s.Tracked) {
      t->dwFlags |= TME_LEAVE;
      t->hwndTrack = s.Tracked;
    }
    if (s.HoverWnd) {
      t->dwFlags |= TME_HOVER;
      t->hwndTrack = s.HoverWnd;
      t->dwHoverTime = s.HoverTime;
    }
    return TRUE;
  }
  TWindow* w = FromHandle(t->hwndTrack);
  if (!w) return FALSE;
  if (t->dwFlags & TME_CANCEL) {
    // Cancelling works only for the window that is tracked; a request naming another one changes
    // nothing and still returns TRUE.
    if ((t->dwFlags & TME_LEAVE) && s.Tracked == t->hwndTrack) { s.Tracked = nullptr; w->TrackLeave = false; }
    if ((t->dwFlags & TME_HOVER) && s.HoverWnd == t->hwndTrack) { s.HoverWnd = nullptr; w->TrackHover = false; }
    return TRUE;
  }
  if (t->dwFlags & TME_LEAVE) {
    // Leaving is reported at once when the pointer is not over the window's client area now.
    LRESULT hit = HTNOWHERE;
    TWindow* under = WindowAt(s.Cursor, false, &hit);
    if (under != w || hit != HTCLIENT) {
      PostMessage(t->hwndTrack, WM_MOUSELEAVE, 0, 0);
    } else {
      // Only one window is tracked for leaving. A new request displaces the earlier window, whose
      // flag is cleared without a message.
      if (s.Tracked && s.Tracked != t->hwndTrack)
        if (TWindow* o = FromHandle(s.Tracked)) o->TrackLeave = false;
      s.Tracked = t->hwndTrack;
      w->TrackLeave = true;
    }
  }
  if (t->dwFlags & TME_HOVER) {
    s.HoverWnd = t->hwndTrack;
    s.HoverTime = t->dwHoverTime == HOVER_DEFAULT ? 400 : t->dwHoverTime;
    // A repeated request restarts the waiting time from now, at the present cursor position.
    s.HoverStart = ClockMs();
    s.HoverPt = s.Cursor;
    w->TrackHover = true;
  }
  return TRUE;
}

BOOL GetCursorPos(POINT* p) {
  if (!p) return FALSE;
  *p = S().Cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  S().Cursor = POINT{x, y};
  Backend().WarpPointer(POINT{x, y});
  return TRUE;
}

HCURSOR LoadCursor(HINSTANCE, LPCWSTR name) {
  // Standard cursors are handles numbered as their resource ids; the back end draws them.
  auto id = reinterpret_cast<std::uintptr_t>(name);
  if (IS_INTRESOURCE(name) && id >= 32512 && id <= 32651) return reinterpret_cast<HCURSOR>(id);
  // A null name passes the IS_INTRESOURCE test with id 0, so it ends here rather than in the
  // resource lookup.
  if (!name) return nullptr;
  // The program's cursors: made once from the resource table and shared for the program's life.
  String key = IS_INTRESOURCE(name) ? ResourceIdName(static_cast<Integer>(id)) : String(name);
  static std::mutex lock;
  static auto* loaded = new std::map<String, HCURSOR>();
  std::lock_guard guard(lock);
  auto it = loaded->find(key);
  if (it != loaded->end()) return it->second;
  std::span<const Byte> data;
  if (!FindResourceData(key, RT_GROUP_CURSOR, data)) return nullptr;
  HCURSOR cursor = CreateIconFromFileData(data.data(), data.size());
  // Only successes are stored, so a missing or unreadable cursor is looked up again on the next
  // call.
  if (cursor) loaded->emplace(key, cursor);
  return cursor;
}

HCURSOR SetCursor(HCURSOR c) {
  TInputState& s = S();
  HCURSOR old = s.CurrentCursor;
  // The back end hears only of real changes, because WM_SETCURSOR asks for the same shape on
  // nearly every move.
  if (c != old) {
    s.CurrentCursor = c;
    if (BackendStarted()) Backend().SetCursorShape(c);
  }
  return old;
}

HCURSOR GetCursor() { return S().CurrentCursor; }

UINT GetDoubleClickTime() { return S().DoubleClickTime; }

BOOL SetDoubleClickTime(UINT ms) {
  // Zero restores the default of 500 milliseconds.
  S().DoubleClickTime = ms ? ms : 500;
  return TRUE;
}

