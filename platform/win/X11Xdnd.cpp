// XDND version 5 for the X11 back end. As a source: our drag owns XdndSelection, lists its types
// in XdndTypeList, sends XdndEnter / XdndPosition / XdndLeave / XdndDrop to the XDND-aware window
// under the pointer (ours as well as other programs') and waits for each XdndStatus and for
// XdndFinished, answering the target's selection requests from the data object meanwhile. As a
// target: the messages reach the registered IDropTarget of the window under the point, with a data
// object that converts XdndSelection when read. The transfers themselves (INCR for large data)
// belong to the selection unit the clipboard shares.
#include "platform/win/X11Xdnd.h"

#include "platform/win/ComObject.h"
#include "platform/win/MimeFormats.h"
#include "platform/win/Ole2.h"
#include "platform/win/WinCore.h"
#include "platform/win/X11Selection.h"

#include "platform/rtl/ScopeGuard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace wincore;

namespace {

constexpr long kVersion = 5;
constexpr int kStatusWaitMs = 3000;          // for the target's XdndStatus
constexpr int kFinishWaitMs = 30000;         // for XdndFinished: the target reads the data first

using TClock = std::chrono::steady_clock;

POINTL ToPointL(POINT p) { return POINTL{p.x, p.y}; }

class TXdndImpl;

// A drag of ours as an XDND source.
class TXdndSource final : public TDragTransport {
public:
  TXdndSource(TXdndImpl& x, IDataObject* data, DWORD okEffects);
  ~TXdndSource() override;
  DWORD Move(POINT screen, DWORD keyState, DWORD okEffects) override;
  DWORD Drop(POINT screen, DWORD keyState, DWORD okEffects) override;
  void Cancel() override;

  void OnStatus(const XClientMessageEvent& m);
  void OnFinished(const XClientMessageEvent& m);
  // The target was handed the data in one of the drag's types.
  void Delivered() { FDelivered = true; }

  IDataObject* Data() const { return FData.Get(); }
  const std::vector<UINT>& Formats() const { return FFormats; }
  const std::vector<Atom>& Types() const { return FTypes; }

private:
  ::Window TargetAt(POINT screen, long* version);
  void Leave();

  TXdndImpl& X;
  TComRef<IDataObject> FData;
  std::vector<UINT> FFormats;
  std::vector<Atom> FTypes;
  Time FStamp = CurrentTime;
  ::Window FTarget = 0;
  long FTargetVersion = 0;
  bool FTargetOwn = false;    // a window of ours: its drop reads the data object itself
  bool FDelivered = false;    // the (other program's) target read the data
  bool FWaitingStatus = false;
  bool FAccepted = false;
  bool FWantPositions = true;
  XRectangle FQuiet{};        // where the target wants no further positions
  DWORD FKeys = 0;            // the key state of the last position sent
  DWORD FEffect = DROPEFFECT_NONE;
  bool FFinished = false;
  bool FFinishedOk = false;
  Atom FFinishedAction = 0;
};

// A drag from some XDND source over one of our windows.
struct TIncoming {
  ::Window Source = 0;
  ::Window TopXid = 0;
  HWND Top = nullptr;
  TComRef<IDataObject> Data;
  HWND Window = nullptr;
  TComRef<IDropTarget> Target;
  DWORD Effect = DROPEFFECT_NONE;
  DWORD Allowed = DROPEFFECT_COPY;
  POINT Pt{};
};

class TXdndImpl final : public TXdnd {
public:
  TXdndImpl(Display* d, ::Window root, ::Window helper, THost& host, TSelectionTransfer& selections)
      : D(d), Root(root), Helper(helper), Host(host), Sel(selections) {}

  // ---------------------------------------------------------------------------------------------
  // Atoms and messages

  ::Atom A(const std::string& name) { return Sel.Intern(name); }
  std::string AtomName(::Atom a) { return Sel.AtomName(a); }

  void Send(::Window to, const char* type, long l0, long l1, long l2 = 0, long l3 = 0, long l4 = 0) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = D;
    e.xclient.window = to;
    e.xclient.message_type = A(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(D, to, 0, NoEventMask, &e);
    XFlush(D);
  }

  ::Atom ActionOf(DWORD effect) {
    if (effect & DROPEFFECT_COPY) return A("XdndActionCopy");
    if (effect & DROPEFFECT_MOVE) return A("XdndActionMove");
    if (effect & DROPEFFECT_LINK) return A("XdndActionLink");
    return 0;
  }

  DWORD EffectOf(::Atom action) {
    if (action == A("XdndActionMove") || action == A("XdndActionPrivate")) return DROPEFFECT_MOVE;
    if (action == A("XdndActionLink")) return DROPEFFECT_LINK;
    return DROPEFFECT_COPY;   // copy, ask, or an action of the other program's own
  }

  std::vector<::Atom> AtomList(::Window w, ::Atom property) {
    std::vector<::Atom> atoms;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(D, w, property, 0, 0x8000, 0, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
      const auto* a = reinterpret_cast<const ::Atom*>(data);
      atoms.assign(a, a + count);
    }
    if (data) XFree(data);
    return atoms;
  }

  void SetAtomList(::Window w, ::Atom property, const std::vector<::Atom>& atoms) {
    XChangeProperty(D, w, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
  }

  // Handles X events until `done` answers true or the time runs out.
  bool WaitFor(const std::function<bool()>& done, int ms) {
    auto until = TClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      Host.PumpEvents();
      if (done()) return true;
      if (TClock::now() >= until) return false;
      XFlush(D);
      pollfd fd{ConnectionNumber(D), POLLIN, 0};
      poll(&fd, 1, 10);
    }
  }

  // The MK_* state from the pointer's modifier mask.
  DWORD PointerKeys() {
    ::Window r, c;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(D, Root, &r, &c, &rx, &ry, &wx, &wy, &mask);
    DWORD keys = 0;
    if (mask & Button1Mask) keys |= MK_LBUTTON;
    if (mask & Button2Mask) keys |= MK_MBUTTON;
    if (mask & Button3Mask) keys |= MK_RBUTTON;
    if (mask & ShiftMask) keys |= MK_SHIFT;
    if (mask & ControlMask) keys |= MK_CONTROL;
    if (mask & Mod1Mask) keys |= MK_ALT;
    return keys;
  }

  // Whether a window (its attributes `a`, a child of the root) covers the screen point: inside its
  // border and, where it is shaped, inside its shape as shown and as taking input. The pop-ups cut to
  // a small figure (the insertion arrows of a grid) leave the rest of their rectangle to what lies below.
  bool Covers(::Window w, const XWindowAttributes& a, POINT screen) {
    if (screen.x < a.x || screen.y < a.y || screen.x >= a.x + a.width + 2 * a.border_width ||
        screen.y >= a.y + a.height + 2 * a.border_width)
      return false;
    if (!ShapeKnown()) return true;
    // Shape rectangles are relative to the inside corner of the border.
    const int x = screen.x - a.x - a.border_width, y = screen.y - a.y - a.border_width;
    for (int kind : {ShapeBounding, ShapeInput}) {
      if (kind == ShapeInput && !FInputShapes) continue;
      int count = 0, ordering = 0;
      XRectangle* rects = XShapeGetRectangles(D, w, kind, &count, &ordering);
      const bool inside = std::any_of(rects, rects + (rects ? count : 0), [x, y](const XRectangle& r) {
        return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
      });
      if (rects) XFree(rects);
      if (!inside) return false;
    }
    return true;
  }

  // Whether the server shapes windows (asked once); FInputShapes: whether it has input shapes too.
  bool ShapeKnown() {
    if (!FShapeAsked) {
      FShapeAsked = true;
      int event = 0, error = 0, major = 0, minor = 0;
      FShapes = XShapeQueryExtension(D, &event, &error) && XShapeQueryVersion(D, &major, &minor);
      FInputShapes = FShapes && (major > 1 || (major == 1 && minor >= 1));
    }
    return FShapes;
  }

  // ---------------------------------------------------------------------------------------------
  // TXdnd

  void MakeAware(unsigned long xid) override {
    ::Atom version = kVersion;
    XChangeProperty(D, xid, A("XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&version), 1);
  }

  bool HandleEvent(const void* xevent) override {
    const XEvent& e = *static_cast<const XEvent*>(xevent);
    switch (e.type) {
      case ClientMessage: return OnClientMessage(e.xclient);
      case SelectionRequest:
        if (e.xselectionrequest.selection != A("XdndSelection")) return false;
        Sel.Serve(&e.xselectionrequest, [this](unsigned long requestor, unsigned long property, unsigned long target) {
          return FSource && Answer(requestor, property, target);
        });
        return true;
      default: return false;
    }
  }

  std::unique_ptr<TDragTransport> BeginDrag(IDataObject* data, DWORD okEffects) override;

  // ---------------------------------------------------------------------------------------------
  // Messages to our windows and to the source window

  bool OnClientMessage(const XClientMessageEvent& m) {
    ::Atom t = m.message_type;
    if (t == A("XdndStatus")) {
      if (FSource) FSource->OnStatus(m);
    } else if (t == A("XdndFinished")) {
      if (FSource) FSource->OnFinished(m);
    } else if (t == A("XdndEnter")) {
      OnEnter(m);
    } else if (t == A("XdndPosition")) {
      OnPosition(m);
    } else if (t == A("XdndLeave")) {
      if (FIn && static_cast<::Window>(m.data.l[0]) == FIn->Source) LeaveTarget();
      FIn.reset();
    } else if (t == A("XdndDrop")) {
      OnDrop(m);
    } else {
      return false;
    }
    return true;
  }

  void OnEnter(const XClientMessageEvent& m) {
    HWND top = Host.OwnWindow(m.window);
    if (FIn) LeaveTarget();
    FIn.reset();
    if (!top) return;
    auto in = std::make_shared<TIncoming>();
    in->Source = static_cast<::Window>(m.data.l[0]);
    in->TopXid = m.window;
    in->Top = top;
    std::vector<::Atom> types;
    if (m.data.l[1] & 1)
      types = AtomList(in->Source, A("XdndTypeList"));
    else
      for (int i = 2; i < 5; ++i)
        if (m.data.l[i]) types.push_back(static_cast<::Atom>(m.data.l[i]));
    if (in->Source == Helper && FSource) {
      // Our own drag: the data object itself, without a round trip through the server.
      in->Data.Reset(FSource->Data());
    } else {
      std::vector<std::string> mimes;
      for (::Atom a : types) mimes.push_back(AtomName(a));
      in->Data.Reset(NewMimeDataObject(mimes, [this](const std::string& mime) { return Convert(mime); }), true);
    }
    in->Allowed = DROPEFFECT_NONE;
    for (::Atom a : AtomList(in->Source, A("XdndActionList"))) in->Allowed |= EffectOf(a);
    FIn = std::move(in);
  }

  void OnPosition(const XClientMessageEvent& m) {
    if (!FIn || static_cast<::Window>(m.data.l[0]) != FIn->Source) return;
    // The target's calls may run messages, and with them a leave or another drag: kept alive.
    std::shared_ptr<TIncoming> keep = FIn;
    TIncoming& in = *keep;
    in.Pt = POINT{static_cast<LONG>((m.data.l[2] >> 16) & 0xFFFF), static_cast<LONG>(m.data.l[2] & 0xFFFF)};
    FConvertTime = static_cast<Time>(m.data.l[3]);
    DWORD allowed = in.Allowed | EffectOf(static_cast<::Atom>(m.data.l[4]));
    DWORD keys = PointerKeys();
    HWND window = nullptr;
    // A pop-up of ours the drag sees through (a drag picture, an insertion arrow) passes the drag on
    // to our window below it, as it does for a drag of this program.
    IDropTarget* target = DropTargetAt(in.Pt, &window, LetsDragsThrough(in.Top, in.Pt) ? nullptr : in.Top);
    DWORD effect = allowed;
    if (window != in.Window || target != in.Target.Get()) {
      LeaveTarget();
      if (target) {
        in.Window = window;
        in.Target.Reset(target);
        TComRef<IDropTarget> entered(target);
        entered->DragEnter(in.Data.Get(), keys, ToPointL(in.Pt), &effect);
      } else {
        effect = DROPEFFECT_NONE;
      }
    } else if (in.Target) {
      TComRef<IDropTarget> over(in.Target.Get());
      over->DragOver(keys, ToPointL(in.Pt), &effect);
    } else {
      effect = DROPEFFECT_NONE;
    }
    if (FIn != keep) return;   // left while the target ran
    in.Effect = effect & allowed;
    // Positions always wanted: the target's answer may change anywhere (scrolling, cells).
    Send(in.Source, "XdndStatus", static_cast<long>(in.TopXid), (in.Effect ? 1 : 0) | 2, 0, 0,
         static_cast<long>(ActionOf(in.Effect)));
  }

  void OnDrop(const XClientMessageEvent& m) {
    if (!FIn || static_cast<::Window>(m.data.l[0]) != FIn->Source) return;
    std::shared_ptr<TIncoming> in = std::move(FIn);
    FConvertTime = static_cast<Time>(m.data.l[2]);
    DWORD effect = DROPEFFECT_NONE;
    // The source hears how the drop ended even when the target's drop throws (the exception goes on
    // to the program): as nothing taken then.
    const auto finished = ScopeExit([&] {
      Send(in->Source, "XdndFinished", static_cast<long>(in->TopXid), effect ? 1 : 0, static_cast<long>(ActionOf(effect)));
    });
    if (in->Target && in->Effect != DROPEFFECT_NONE) {
      DWORD taken = in->Allowed | in->Effect;
      if (FAILED(in->Target->Drop(in->Data.Get(), PointerKeys(), ToPointL(in->Pt), &taken))) taken = DROPEFFECT_NONE;
      effect = taken & (in->Allowed | in->Effect);
    } else if (in->Target) {
      in->Target->DragLeave();
    }
  }

  void LeaveTarget() {
    if (!FIn || !FIn->Target) return;
    TComRef<IDropTarget> left(FIn->Target.Get());
    FIn->Target.Reset();
    FIn->Window = nullptr;
    left->DragLeave();
  }

  // ---------------------------------------------------------------------------------------------
  // Selection transfers

  // The bytes the source offers as `mime`: XdndSelection converted onto the helper window.
  std::optional<std::string> Convert(const std::string& mime) {
    return Sel.Receive(A("XdndSelection"), A(mime), FConvertTime);
  }

  bool Answer(::Window requestor, ::Atom property, ::Atom target) {
    if (target == A("TARGETS")) {
      std::vector<unsigned long> targets(FSource->Types().begin(), FSource->Types().end());
      targets.push_back(A("TARGETS"));
      Sel.SendAtoms(requestor, property, targets);
      return true;
    }
    std::optional<std::string> bytes = DataObjectBytes(FSource->Data(), FSource->Formats(), AtomName(target));
    if (!bytes) return false;
    Sel.SendBytes(requestor, property, target, std::move(*bytes));
    FSource->Delivered();
    return true;
  }

  Display* D;
  ::Window Root;
  ::Window Helper;
  THost& Host;
  TSelectionTransfer& Sel;
  TXdndSource* FSource = nullptr;        // our drag while it runs
  std::shared_ptr<TIncoming> FIn;        // a drag over one of our windows
  Time FConvertTime = CurrentTime;
  bool FShapeAsked = false;
  bool FShapes = false;
  bool FInputShapes = false;

  friend class TXdndSource;
};

// ---------------------------------------------------------------------------------------------
// The source

TXdndSource::TXdndSource(TXdndImpl& x, IDataObject* data, DWORD okEffects) : X(x) {
  FData.Reset(data);
  FFormats = FormatsOfDataObject(data);
  for (const std::string& mime : MimeTypesOfFormats(FFormats)) FTypes.push_back(X.A(mime));
  std::vector<Atom> actions;
  for (DWORD e : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
    if (okEffects & e) actions.push_back(X.ActionOf(e));
  X.SetAtomList(X.Helper, X.A("XdndTypeList"), FTypes);
  X.SetAtomList(X.Helper, X.A("XdndActionList"), actions);
  FStamp = X.Sel.ServerTime();
  XSetSelectionOwner(X.D, X.A("XdndSelection"), X.Helper, FStamp);
  X.FSource = this;
  X.Host.DragGrab(true);
}

TXdndSource::~TXdndSource() {
  Leave();
  X.Host.DragGrab(false);
  if (XGetSelectionOwner(X.D, X.A("XdndSelection")) == X.Helper) XSetSelectionOwner(X.D, X.A("XdndSelection"), 0, FStamp);
  X.FSource = nullptr;
  XFlush(X.D);
}

::Window TXdndSource::TargetAt(POINT screen, long* version) {
  *version = 0;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(X.D, X.Root, &root, &parent, &children, &count)) return 0;
  std::vector<::Window> order(children, children + count);
  if (children) XFree(children);
  // Top-most first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(X.D, *it, &a) || a.map_state != IsViewable || a.c_class == InputOnly ||
        !X.Covers(*it, a, screen))
      continue;
    if (HWND own = X.Host.OwnWindow(*it)) {
      if (LetsDragsThrough(own, screen)) continue;
      *version = kVersion;
      return *it;
    }
    // Another program's window: XdndAware on it or on the window under the point inside it (the
    // client window inside a window manager's frame).
    ::Window w = *it;
    for (int depth = 0; w && depth < 8; ++depth) {
      std::vector<Atom> aware = X.AtomList(w, X.A("XdndAware"));
      if (!aware.empty() && static_cast<long>(aware[0]) >= 3) {
        *version = std::min<long>(static_cast<long>(aware[0]), kVersion);
        return w;
      }
      int cx, cy;
      ::Window child = 0;
      if (!XTranslateCoordinates(X.D, X.Root, w, screen.x, screen.y, &cx, &cy, &child)) break;
      w = child;
    }
    return 0;   // covered by a window that takes no drops
  }
  return 0;
}

DWORD TXdndSource::Move(POINT screen, DWORD keyState, DWORD okEffects) {
  long version = 0;
  ::Window target = TargetAt(screen, &version);
  if (target != FTarget) {
    Leave();
    if (!target) return DROPEFFECT_NONE;
    FTarget = target;
    FTargetVersion = version;
    FTargetOwn = X.Host.OwnWindow(target) != nullptr;
    FDelivered = false;
    FAccepted = false;
    FWantPositions = true;
    FEffect = DROPEFFECT_NONE;
    long more = FTypes.size() > 3 ? 1 : 0;
    long t[3] = {0, 0, 0};
    for (std::size_t i = 0; i < FTypes.size() && i < 3; ++i) t[i] = static_cast<long>(FTypes[i]);
    X.Send(FTarget, "XdndEnter", static_cast<long>(X.Helper), (version << 24) | more, t[0], t[1], t[2]);
  } else if (!FWantPositions && keyState == FKeys && screen.x >= FQuiet.x && screen.y >= FQuiet.y &&
             screen.x < FQuiet.x + FQuiet.width && screen.y < FQuiet.y + FQuiet.height) {
    return FEffect;   // the target asked to hear nothing while the pointer stays here
  }
  DWORD wanted = (keyState & MK_CONTROL) && (okEffects & DROPEFFECT_COPY) ? DROPEFFECT_COPY
                 : (okEffects & DROPEFFECT_MOVE)                          ? DROPEFFECT_MOVE
                 : (okEffects & DROPEFFECT_COPY)                          ? DROPEFFECT_COPY
                                                                          : DROPEFFECT_LINK;
  FKeys = keyState;
  FWaitingStatus = true;
  X.Send(FTarget, "XdndPosition", static_cast<long>(X.Helper), 0, (static_cast<long>(screen.x) << 16) | (screen.y & 0xFFFF),
         static_cast<long>(FStamp), static_cast<long>(X.ActionOf(wanted)));
  if (!X.WaitFor([this] { return !FWaitingStatus || !FTarget; }, kStatusWaitMs)) {
    FWaitingStatus = false;
    FAccepted = false;
    FEffect = DROPEFFECT_NONE;
  }
  return FEffect & okEffects;
}

void TXdndSource::OnStatus(const XClientMessageEvent& m) {
  if (!FTarget || static_cast<::Window>(m.data.l[0]) != FTarget) return;
  FWaitingStatus = false;
  FAccepted = (m.data.l[1] & 1) != 0;
  FWantPositions = (m.data.l[1] & 2) != 0;
  FQuiet = XRectangle{static_cast<short>((m.data.l[2] >> 16) & 0xFFFF), static_cast<short>(m.data.l[2] & 0xFFFF),
                      static_cast<unsigned short>((m.data.l[3] >> 16) & 0xFFFF),
                      static_cast<unsigned short>(m.data.l[3] & 0xFFFF)};
  FEffect = !FAccepted ? DROPEFFECT_NONE : m.data.l[4] ? X.EffectOf(static_cast<Atom>(m.data.l[4])) : DROPEFFECT_COPY;
}

void TXdndSource::OnFinished(const XClientMessageEvent& m) {
  if (!FTarget || static_cast<::Window>(m.data.l[0]) != FTarget) return;
  FFinished = true;
  FFinishedOk = FTargetVersion < 5 || (m.data.l[1] & 1) != 0;
  FFinishedAction = static_cast<Atom>(m.data.l[2]);
}

DWORD TXdndSource::Drop(POINT screen, DWORD keyState, DWORD okEffects) {
  DWORD effect = Move(screen, keyState, okEffects);
  if (!FTarget) return DROPEFFECT_NONE;
  if (effect == DROPEFFECT_NONE) {
    Leave();
    return DROPEFFECT_NONE;
  }
  FFinished = false;
  X.Send(FTarget, "XdndDrop", static_cast<long>(X.Helper), 0, static_cast<long>(FStamp));
  bool finished = X.WaitFor([this] { return FFinished || !FTarget; }, kFinishWaitMs);
  FTarget = 0;
  if (!finished || !FFinishedOk) return DROPEFFECT_NONE;
  // Another program that says it took the drop without having read the data took nothing: a
  // move would lose what was dragged.
  if (!FTargetOwn && !FDelivered) return DROPEFFECT_NONE;
  if (FTargetVersion >= 5 && FFinishedAction) effect = X.EffectOf(FFinishedAction);
  return effect & okEffects;
}

void TXdndSource::Cancel() { Leave(); }

void TXdndSource::Leave() {
  if (!FTarget) return;
  X.Send(FTarget, "XdndLeave", static_cast<long>(X.Helper), 0);
  FTarget = 0;
  FWaitingStatus = false;
  // Our own window hears of it now, while the drag still runs.
  X.Host.PumpEvents();
}

std::unique_ptr<TDragTransport> TXdndImpl::BeginDrag(IDataObject* data, DWORD okEffects) {
  return std::make_unique<TXdndSource>(*this, data, okEffects);
}

}  // namespace

namespace wincore {

std::unique_ptr<TXdnd> TXdnd::Create(void* display, unsigned long root, unsigned long helper, THost& host,
                                     TSelectionTransfer& selections) {
  return std::make_unique<TXdndImpl>(static_cast<Display*>(display), root, helper, host, selections);
}

}  // namespace wincore
