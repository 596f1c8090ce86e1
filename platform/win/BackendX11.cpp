// The X11 back end: one X window per top-level window showing its backing store, X input turned
// into device input with Windows key codes, the CLIPBOARD selection in every format, XShape for window
// regions. Xlib's headers stay in this file: their macros collide with the system's names.
#include "platform/win/Backend.h"
#include "platform/win/Headless.h"
#include "platform/win/WinCore.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinIcon.h"
#include "platform/win/X11Selection.h"
#include "platform/win/X11Xdnd.h"

#include "platform/rtl/SysInfo.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace wincore;

namespace {

// Shows each top-level window's surface in an X window of its own and turns X events into the
// calls and raw input the window core works with. Wait sleeps on the X connection and a wake pipe,
// Pump or PumpEvents lead to ReadEvents, and Handle offers each event to the selection and drag
// helpers before it translates the rest into PushInput, SetActive, SetWindowPos or a clipboard
// answer. FByXid leads from an X id to a window handle, and TWindow::Native leads back to the X
// state. CreateNative has to run before the other per-window calls have any effect. X errors are
// swallowed, because Xlib's default handler would end the process when a request names a window
// that has just vanished.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The X side of one top-level window, reached through TWindow::Native. CreateNative allocates it
// and DestroyNative deletes it and clears the pointer, so a null Native means that there is no X
// window to act on.
struct TNative {
  ::Window Xid = 0;
  // Set as soon as ShowNative has asked for the mapping, so it can be true while Viewable is still
  // false. Present and Activate test this one; only the focus request waits for Viewable.
  bool Mapped = false;
  bool Viewable = false;            // the server has mapped it (MapNotify seen)
  bool FocusWhenViewable = false;   // activated before it was viewable: the focus follows MapNotify
  // Decided once in CreateNative for captionless popups. The window manager ignores such a window,
  // so it gets no X focus here and holds the pointer by a grab instead.
  bool OverrideRedirect = false;
};

// Owns the display connection and everything made on it. It is also the host of the drag and drop
// helper, which calls back through OwnWindow, PumpEvents and DragGrab.
class TX11Backend : public TBackend, public TXdnd::THost {
public:
  explicit TX11Backend(Display* d) : FDisplay(d) {
    XSetErrorHandler(IgnoreXError);
    FScreen = DefaultScreen(d);
    FRoot = RootWindow(d, FScreen);
    FVisual = DefaultVisual(d, FScreen);
    FDepth = DefaultDepth(d, FScreen);
    GdiSetScreenSize(DisplayWidth(d, FScreen), DisplayHeight(d, FScreen));
    // True when the visual lays out pixels as 0xRRGGBB, just as the surfaces do. Present then
    // hands the surface's memory to Xlib directly; otherwise it converts each pixel with ToVisual.
    FDirectPixels = FDepth >= 24 && FVisual->red_mask == 0xFF0000 && FVisual->green_mask == 0xFF00 &&
                    FVisual->blue_mask == 0xFF;
    Bool detectable = 0;
    // With detectable auto-repeat a held key sends presses only, without a release before each
    // one. Key relies on this: a press of a key that is already down counts as a repeat.
    XkbSetDetectableAutoRepeat(d, 1, &detectable);
    FWmDelete = XInternAtom(d, "WM_DELETE_WINDOW", 0);
    FWmProtocols = XInternAtom(d, "WM_PROTOCOLS", 0);
    FMotifHints = XInternAtom(d, "_MOTIF_WM_HINTS", 0);
    FNetWmName = XInternAtom(d, "_NET_WM_NAME", 0);
    FUtf8 = XInternAtom(d, "UTF8_STRING", 0);
    FClipboard = XInternAtom(d, "CLIPBOARD", 0);
    FTargets = XInternAtom(d, "TARGETS", 0);
    FWorkArea = XInternAtom(d, "_NET_WORKAREA", 0);
    FNetActive = XInternAtom(d, "_NET_ACTIVE_WINDOW", 0);
    FWindowType = XInternAtom(d, "_NET_WM_WINDOW_TYPE", 0);
    FTypeUtility = XInternAtom(d, "_NET_WM_WINDOW_TYPE_UTILITY", 0);
    FNetSupported = XInternAtom(d, "_NET_SUPPORTED", 0);
    FNetMoveResize = XInternAtom(d, "_NET_WM_MOVERESIZE", 0);
    // The desktop's font resolution: a change of "Xft.dpi" in the root window's resources is a
    // DPI change of every window.
    FResourceManager = XInternAtom(d, "RESOURCE_MANAGER", 0);
    // Root property changes arrive as PropertyNotify, where Handle looks for RESOURCE_MANAGER.
    // Without this mask a new font resolution would go unnoticed.
    XSelectInput(d, FRoot, PropertyChangeMask);
    // Remembered so that ResourcesChanged can tell a real change of resolution from an edit of
    // some other resource.
    FXftDpi = ReadXftDpi();
    // A hidden window owns the selection and receives its replies.
    XSetWindowAttributes a;
    a.event_mask = PropertyChangeMask;
    FHelper = XCreateWindow(d, FRoot, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    if (pipe(FWakePipe) == 0) {
      // Both ends must not block: Wait reads until the pipe is empty, and Wake must return even
      // when the pipe is full. If pipe fails, the descriptors stay -1, which poll ignores.
      fcntl(FWakePipe[0], F_SETFL, O_NONBLOCK);
      fcntl(FWakePipe[1], F_SETFL, O_NONBLOCK);
    }
    // The callback tells the transfer code whether an X id is one of our own windows. It captures
    // this, so the object must not outlive the back end.
    FSelections = std::make_unique<TSelectionTransfer>(d, FHelper, [this](unsigned long xid) { return Find(xid) != nullptr; });
    FXdnd = TXdnd::Create(d, FRoot, FHelper, *this, *FSelections);
    XFlush(d);
  }

  ~TX11Backend() override {
    // The order matters. TXdnd was given a reference to the selection transfers, and both were
    // given the helper window and the display, so they go first and the connection closes after
    // the X resources are freed.
    FXdnd.reset();
    FSelections.reset();
    for (auto& [shape, c] : FCursors) XFreeCursor(FDisplay, c);
    for (auto& [icon, c] : FIconCursors) XFreeCursor(FDisplay, c);
    XDestroyWindow(FDisplay, FHelper);
    XCloseDisplay(FDisplay);
    close(FWakePipe[0]);
    close(FWakePipe[1]);
  }

  const char* Name() const override { return "x11"; }
  bool IsHeadless() const override { return false; }
  // The same clock that Wait compares its deadline with, so deadlines have to be in GetTickCount64
  // milliseconds.
  std::uint64_t NowMs() override { return GetTickCount64(); }

  // Sleeps until X has news, another thread calls Wake, or the deadline passes. The lock is
  // released meanwhile so that other threads can post, and is held again on return. A Wake that
  // comes between the unlock and poll is not lost, since its byte stays in the pipe and makes poll
  // return at once.
  void Wait(std::unique_lock<std::mutex>& lock, TThreadQueue&, std::optional<std::uint64_t> deadline) override {
    lock.unlock();
    XFlush(FDisplay);
    // XPending also counts events that Xlib has already read into its own queue. Polling the
    // socket with such events queued could sleep although there is work to do.
    if (XPending(FDisplay) == 0) {
      int timeout = -1;
      if (deadline) {
        std::uint64_t now = NowMs();
        // No deadline leaves -1, an endless wait, and a deadline already passed gives 0. A
        // deadline 250 ms ahead gives 250, and far ones are capped at 1 << 30 ms so that the value
        // fits poll's int; waking early only costs another round.
        timeout = *deadline <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*deadline - now, 1 << 30));
      }
      pollfd fds[2] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {FWakePipe[0], POLLIN, 0}};
      poll(fds, 2, timeout);
      char buf[64];
      // Drains all wake bytes at once, so several Wake calls end one sleep. A byte left behind
      // would make the next poll return immediately.
      while (read(FWakePipe[0], buf, sizeof buf) > 0) {
      }
    }
    lock.lock();
  }

  void Wake() override {
    char c = 1;
    // The result is ignored on purpose: a write that fails because the pipe is full still leaves
    // bytes there that wake the sleeper.
    [[maybe_unused]] ssize_t n = write(FWakePipe[1], &c, 1);
  }

  void Pump() override {
    // Asking the connection for news costs a system call: with no event read already, an empty
    // queue asks it once per slice of time only (Wait asks it before it sleeps).
    if (XEventsQueued(FDisplay, QueuedAlready) == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now < FNextRead) return;
    }
    ReadEvents();
  }

  // Handles every event the connection holds.
  void ReadEvents() {
    // Taken before the events are handled, so the slice runs from the start of the read. Pump
    // skips the connection until then, while PumpEvents comes straight here and is not held back.
    FNextRead = std::chrono::steady_clock::now() + kReadSlice;
    bool focusLost = false;
    while (XPending(FDisplay)) {
      XEvent e;
      XNextEvent(FDisplay, &e);
      Handle(e, focusLost);
    }
    // Judged only after the whole batch, because moving the focus between two of our windows sends
    // a FocusOut first. Deactivating at that point would make the program flicker between inactive
    // and active.
    if (focusLost) {
      // Focus went elsewhere; if not to one of ours, another program is active now.
      ::Window f = 0;
      int revert;
      XGetInputFocus(FDisplay, &f, &revert);
      if (!FByXid.count(f) && GetActiveWindow()) SetActive(nullptr, WA_INACTIVE);
    }
  }

  void CreateNative(TWindow* w) override {
    auto* n = new TNative();
    w->Native = n;
    // X fixes this at creation here, so a window whose style changes later keeps the kind it was
    // created with.
    n->OverrideRedirect = IsCaptionlessPopup(w);
    XSetWindowAttributes a;
    a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                   PointerMotionMask | StructureNotifyMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask;
    a.override_redirect = n->OverrideRedirect ? 1 : 0;
    // No background: the server leaves exposed areas alone instead of painting them, which avoids
    // a flash before Present fills them. The gravity below likewise keeps the old picture at the
    // top left during a resize.
    a.background_pixmap = 0;
    a.bit_gravity = NorthWestGravity;
    RECT r = w->Rect;
    // X refuses a window of zero width or height, so an empty Rect becomes 1 by 1. MoveNative
    // applies the same minimum.
    n->Xid = XCreateWindow(FDisplay, FRoot, r.left, r.top, static_cast<unsigned>(std::max<LONG>(r.right - r.left, 1)),
                           static_cast<unsigned>(std::max<LONG>(r.bottom - r.top, 1)), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWEventMask | CWOverrideRedirect | CWBackPixmap | CWBitGravity, &a);
    // From here on events for this id find their window. The handle is stored rather than the
    // pointer, so Find goes through FromHandle each time.
    FByXid[n->Xid] = w->Handle;
    // Announces that we handle the close request ourselves. Without it a window manager's close
    // button may cut the whole connection; with it Handle receives a ClientMessage and sends
    // SC_CLOSE.
    XSetWMProtocols(FDisplay, n->Xid, &FWmDelete, 1);
    // We draw the frame ourselves: no decorations from the window manager.
    long hints[5] = {2, 0, 0, 0, 0};
    // Data of format 32 is passed to Xlib as an array of long, even where long has 64 bits. An
    // array of 32-bit integers would be misread there.
    XChangeProperty(FDisplay, n->Xid, FMotifHints, FMotifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    if (w->ExStyle & WS_EX_TOOLWINDOW)
      XChangeProperty(FDisplay, n->Xid, FWindowType, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&FTypeUtility), 1);
    XSizeHints size;
    std::memset(&size, 0, sizeof size);
    // Both flags ask the window manager to keep the position given here instead of choosing a
    // place of its own.
    size.flags = PPosition | USPosition;
    size.x = r.left;
    size.y = r.top;
    XSetWMNormalHints(FDisplay, n->Xid, &size);
    XClassHint cls;
    cls.res_name = const_cast<char*>("zelk");
    cls.res_class = const_cast<char*>("Zelk");
    XSetClassHint(FDisplay, n->Xid, &cls);
    // One graphics context serves all windows, since they share the root's depth and visual. It
    // needs an existing drawable, hence the creation along with the first window.
    if (!FGc) FGc = XCreateGC(FDisplay, n->Xid, 0, nullptr);
    SetTitle(w);
    if (w->Region) SetShape(w);
    FXdnd->MakeAware(n->Xid);
  }

  void DestroyNative(TWindow* w) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n) return;
    // Removed before the window is destroyed, so that events still queued for this id find no
    // window and are dropped.
    FByXid.erase(n->Xid);
    XDestroyWindow(FDisplay, n->Xid);
    XFlush(FDisplay);
    delete n;
    w->Native = nullptr;
  }

  void ShowNative(TWindow* w, bool show, bool activate) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n) return;
    if (show) {
      // The window is only moved while it is mapped or about to be, so the current Rect is sent
      // first and the window appears in the right place.
      MoveNative(w);
      XMapRaised(FDisplay, n->Xid);
      n->Mapped = true;
      // Wait until the server shows it, so that what follows (focus, pictures) finds it viewable.
      XEvent e;
      // The wait is bounded: each round checks for the MapNotify and then sleeps at most 20 ms,
      // for about 500 ms in all. If the server is slower, Viewable stays false and Handle sets it
      // when the event comes.
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      while (std::chrono::steady_clock::now() < until) {
        // Takes only this window's MapNotify out of the queue; other events stay for ReadEvents.
        // Since the event is consumed here, Handle will not see it, and Viewable has to be set on
        // the spot.
        if (XCheckTypedWindowEvent(FDisplay, n->Xid, MapNotify, &e)) {
          n->Viewable = true;
          break;
        }
        XFlush(FDisplay);
        pollfd fd{ConnectionNumber(FDisplay), POLLIN, 0};
        poll(&fd, 1, 20);
      }
      // The whole surface is sent once, because drawing done while the window was hidden never
      // reached the server: Present returns early for unmapped windows.
      RECT all{0, 0, w->Surface->Width(), w->Surface->Height()};
      Present(w, all);
      if (activate && !n->OverrideRedirect) Activate(w);
    } else {
      XUnmapWindow(FDisplay, n->Xid);
      n->Mapped = false;
      n->Viewable = false;
      // Drops a focus request still pending, so that a late MapNotify cannot activate a window
      // hidden in the meantime.
      n->FocusWhenViewable = false;
    }
    XFlush(FDisplay);
  }

  void MoveNative(TWindow* w) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n) return;
    RECT r = w->Rect;
    XMoveResizeWindow(FDisplay, n->Xid, r.left, r.top, static_cast<unsigned>(std::max<LONG>(r.right - r.left, 1)),
                      static_cast<unsigned>(std::max<LONG>(r.bottom - r.top, 1)));
  }

  void RestackNative() override {
    std::vector<::Window> order;
    for (TWindow* t : Desktop()->Children)
      if (auto* n = static_cast<TNative*>(t->Native)) order.push_back(n->Xid);
    // XRestackWindows expects the topmost window first, so the order of the desktop's children is
    // taken as top to bottom. Windows without an X side are left out.
    if (!order.empty()) XRestackWindows(FDisplay, order.data(), static_cast<int>(order.size()));
  }

  void SetTitle(TWindow* w) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n) return;
    std::string utf8 = UTF8Encode(w->Text);
    // Window managers that know the newer property read the title as UTF-8 from here; XStoreName
    // below fills the older WM_NAME for the others. The length excludes the terminating null.
    XChangeProperty(FDisplay, n->Xid, FNetWmName, FUtf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XStoreName(FDisplay, n->Xid, utf8.c_str());
  }

  // Hands a move or resize over to the window manager. False means that nothing was started: the
  // window is a popup, is not mapped, or the window manager does not list the request among those
  // it supports.
  bool BeginWindowManagerDrag(TWindow* w, UINT edge, POINT screen) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n || n->OverrideRedirect || !n->Mapped || !WindowManagerSupports(FNetMoveResize)) return false;
    // _NET_WM_MOVERESIZE directions, indexed by WMSZ_* (0: move).
    static constexpr long Direction[] = {8, 7, 3, 1, 0, 2, 5, 6, 4};
    XUngrabPointer(FDisplay, CurrentTime);   // the window manager grabs the pointer itself
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = n->Xid;
    e.xclient.message_type = FNetMoveResize;
    e.xclient.format = 32;
    e.xclient.data.l[0] = screen.x;
    e.xclient.data.l[1] = screen.y;
    // Edge 0 is a plain move and gives 8; WMSZ_LEFT, which is 1, gives 7, and WMSZ_BOTTOMRIGHT,
    // which is 8, gives 4. A value beyond the table falls back to a move.
    e.xclient.data.l[2] = Direction[edge <= WMSZ_BOTTOMRIGHT ? edge : 0];
    e.xclient.data.l[3] = Button1;
    e.xclient.data.l[4] = 1;   // asked for by a normal application
    // Sent to the root window with these masks because that is where a window manager listens for
    // requests about other clients' windows.
    XSendEvent(FDisplay, FRoot, 0, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(FDisplay);
    // The release goes to the window manager, not to us.
    RecordAsyncKey(VK_LBUTTON, false);
    return true;
  }

  void SetShape(TWindow* w) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n) return;
    int ev, err;
    if (!XShapeQueryExtension(FDisplay, &ev, &err)) return;
    gdi::TRegionObj* rgn = w->Region ? gdi::RegionOf(w->Region) : nullptr;
    if (!rgn) {
      // A mask of 0 removes any earlier shape, so a window whose region was taken away becomes a
      // full rectangle again.
      XShapeCombineMask(FDisplay, n->Xid, ShapeBounding, 0, 0, 0, ShapeSet);
      return;
    }
    // The region's rectangles go over as they are, in window coordinates. Unsorted makes no
    // promise about their order, which is right for any region; a wrong promise could give an
    // error or a wrong shape.
    std::vector<XRectangle> rects;
    for (const RECT& r : rgn->Set.Rects())
      rects.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                 static_cast<unsigned short>(r.right - r.left), static_cast<unsigned short>(r.bottom - r.top)});
    XShapeCombineRectangles(FDisplay, n->Xid, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()),
                            ShapeSet, Unsorted);
  }

  // Without a compositor a layered window shows its pixels opaque, faded as a whole by its constant
  // alpha through _NET_WM_WINDOW_OPACITY and cut to its window region by the shape extension.
  void SetLayered(TWindow* w) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n) return;
    Atom opacity = XInternAtom(FDisplay, "_NET_WM_WINDOW_OPACITY", 0);
    // The alpha counts only when the window is layered and the flag for its kind is set: ULW_ALPHA
    // when it has a picture of its own, LWA_ALPHA otherwise. At 255 the property is removed rather
    // than written.
    bool faded = (w->ExStyle & WS_EX_LAYERED) && w->LayeredAlpha != 255 &&
                 (w->LayeredFlags & (w->LayeredPicture ? ULW_ALPHA : LWA_ALPHA));
    if (faded) {
      // Spreads the 8-bit alpha over the 32-bit range by repeating its byte: 128, or 0x80, becomes
      // 0x80808080, and 255 would become 0xFFFFFFFF, fully opaque.
      unsigned long value = static_cast<unsigned long>(w->LayeredAlpha) * 0x01010101ul;
      XChangeProperty(FDisplay, n->Xid, opacity, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&value), 1);
    } else {
      XDeleteProperty(FDisplay, n->Xid, opacity);
    }
    XFlush(FDisplay);
  }

  // Copies part of the window's shown surface to the screen. It is called for drawing, for Expose
  // events and after mapping, and does nothing while the window is unmapped.
  void Present(TWindow* w, const RECT& area) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n || !n->Mapped || !w->ShownSurface()) return;
    const TSurface& s = *w->ShownSurface();
    // Clipped to the surface because XPutImage reads from the same coordinates it writes to. An
    // Expose reaching to x = 500 on a surface 300 wide sends columns up to 300 only.
    RECT r = Intersect(area, RECT{0, 0, s.Width(), s.Height()});
    if (Empty(r)) return;
    const std::uint32_t* pixels = s.Pixels();
    std::vector<std::uint32_t> converted;
    int stride = s.Stride();
    if (!FDirectPixels) {
      converted.resize(static_cast<std::size_t>(s.Width()) * static_cast<std::size_t>(s.Height()));
      for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
          converted[static_cast<std::size_t>(y * s.Width() + x)] = ToVisual(s.Row(y)[x]);
      pixels = converted.data();
      stride = s.Width() * 4;
    }
    XImage* img = XCreateImage(FDisplay, FVisual, static_cast<unsigned>(FDepth), ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)),
                               static_cast<unsigned>(s.Width()), static_cast<unsigned>(s.Height()), 32, stride);
    if (!img) return;
    XPutImage(FDisplay, n->Xid, FGc, img, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top));
    // XDestroyImage would free the pixel memory too, but that belongs to the surface or to the
    // local vector. Clearing the pointer first leaves only the image header to be freed.
    img->data = nullptr;
    XDestroyImage(img);
    XFlush(FDisplay);
  }

  void Activate(TWindow* w) override {
    auto* n = static_cast<TNative*>(w->Native);
    if (!n || !n->Mapped || n->OverrideRedirect) return;
    XRaiseWindow(FDisplay, n->Xid);
    // The server refuses the focus to a window it does not show yet (a slow server maps it after
    // ShowNative stopped waiting): the focus then follows its MapNotify.
    n->FocusWhenViewable = !n->Viewable;
    if (n->Viewable) XSetInputFocus(FDisplay, n->Xid, RevertToParent, CurrentTime);
    XFlush(FDisplay);
  }

  void SetCursorShape(HCURSOR c) override {
    auto id = reinterpret_cast<std::uintptr_t>(c);
    // Values up to 0xFFFF are resource ids passed as handles, and larger ones are real icon
    // handles. When no cursor can be made from an icon, the code goes on to the switch, where such
    // a value matches no case and yields the arrow.
    if (id > 0xFFFF) {
      ::Cursor cursor = IconCursor(c);
      if (cursor && FPointerWindow) XDefineCursor(FDisplay, FPointerWindow, cursor);
      if (cursor) return;
    }
    unsigned shape = XC_left_ptr;
    switch (id) {
      case 32513: shape = XC_xterm; break;
      case 32514: case 32650: shape = XC_watch; break;
      case 32515: shape = XC_crosshair; break;
      case 32516: shape = XC_sb_up_arrow; break;
      case 32642: shape = XC_bottom_right_corner; break;
      case 32643: shape = XC_bottom_left_corner; break;
      case 32644: shape = XC_sb_h_double_arrow; break;
      case 32645: shape = XC_sb_v_double_arrow; break;
      case 32646: shape = XC_fleur; break;
      case 32648: shape = XC_X_cursor; break;
      case 32649: shape = XC_hand2; break;
      case 32651: shape = XC_question_arrow; break;
      default: break;
    }
    // Each font cursor is created once and kept until the destructor frees it. X attaches a cursor
    // to a window, so it is set on the window the pointer was last seen in, if there has been one.
    auto it = FCursors.find(shape);
    if (it == FCursors.end()) it = FCursors.emplace(shape, XCreateFontCursor(FDisplay, shape)).first;
    if (FPointerWindow) XDefineCursor(FDisplay, FPointerWindow, it->second);
  }

  // A program's cursor (an icon handle) as an X cursor of its picture, made once: in full colour
  // with its alpha where the server renders ARGB cursors, otherwise in the two colours of the core
  // protocol.
  ::Cursor IconCursor(HCURSOR c) {
    auto it = FIconCursors.find(c);
    if (it != FIconCursors.end()) return it->second;
    ICONINFO info;
    if (!GetIconInfo(c, &info)) return 0;
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    bool ok = ReadBitmapPixels(info.hbmColor, w, h, px);
    // GetIconInfo hands out bitmaps that the caller has to delete, so both are released before the
    // result is checked.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (!ok) return 0;
    // X rejects a hot spot outside the picture. In a picture 32 wide a hot spot at 40 becomes 31.
    const unsigned hotX = std::min<unsigned>(info.xHotspot, static_cast<unsigned>(w - 1));
    const unsigned hotY = std::min<unsigned>(info.yHotspot, static_cast<unsigned>(h - 1));
    ::Cursor cursor = ArgbCursor(px, w, h, hotX, hotY);
    if (!cursor) cursor = MonochromeCursor(px, w, h, hotX, hotY);
    FIconCursors.emplace(c, cursor);
    return cursor;
  }

  // A cursor of premultiplied 0xAARRGGBB pixels through XRender (0.5 and later); 0 without it.
  ::Cursor ArgbCursor(std::vector<std::uint32_t>& APixels, int w, int h, unsigned AHotX, unsigned AHotY) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRenderQueryExtension(FDisplay, &event, &error) || !XRenderQueryVersion(FDisplay, &major, &minor) ||
        (major == 0 && minor < 5))
      return 0;
    XRenderPictFormat* format = XRenderFindStandardFormat(FDisplay, PictStandardARGB32);
    if (!format) return 0;
    // The pixmap has depth 32, unlike a window of the usual depth 24, so it needs a graphics
    // context of its own below; FGc fits only drawables of the windows' depth.
    Pixmap pixmap = XCreatePixmap(FDisplay, FRoot, static_cast<unsigned>(w), static_cast<unsigned>(h), 32);
    // The image borrows the pixels; rows of host-order 32-bit words.
    XImage* image = XCreateImage(FDisplay, nullptr, 32, ZPixmap, 0, reinterpret_cast<char*>(APixels.data()),
                                 static_cast<unsigned>(w), static_cast<unsigned>(h), 32, w * 4);
    // Declares the order the words have in our memory. Xlib then swaps the bytes if the server's
    // order differs, as it may over a network.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    GC gc = XCreateGC(FDisplay, pixmap, 0, nullptr);
    XPutImage(FDisplay, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFreeGC(FDisplay, gc);
    image->data = nullptr;
    XDestroyImage(image);
    Picture picture = XRenderCreatePicture(FDisplay, pixmap, format, 0, nullptr);
    ::Cursor cursor = XRenderCreateCursor(FDisplay, picture, AHotX, AHotY);
    // The cursor lives on without its source, so the picture and the pixmap can be freed right
    // away.
    XRenderFreePicture(FDisplay, picture);
    XFreePixmap(FDisplay, pixmap);
    return cursor;
  }

  // Black where the picture is dark, white where it is light, nothing where it is transparent.
  ::Cursor MonochromeCursor(const std::vector<std::uint32_t>& APixels, int w, int h, unsigned AHotX, unsigned AHotY) {
    // Rows are padded to whole bytes: a width of 33 takes 5 bytes.
    int stride = (w + 7) / 8;
    std::vector<char> dark(static_cast<std::size_t>(stride) * h, 0), shown(dark.size(), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = APixels[static_cast<std::size_t>(y) * w + x];
        std::uint32_t a = p >> 24;
        // The core protocol knows no partial transparency, so a pixel less than half opaque is
        // left out of the mask and does not show.
        if (a < 128) continue;
        // Premultiplied channels: compare the luminance with half the alpha.
        std::uint32_t lum = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
        auto bit = static_cast<char>(1 << (x % 8));   // XBM rows: least significant bit first
        shown[static_cast<std::size_t>(y) * stride + x / 8] |= bit;
        // Alpha 255 with all channels at 100 gives luminance 100, and 200 < 255 makes it black.
        // Alpha 128 with channels at 64 gives 128 < 128, which is false, so it stays white.
        if (lum * 2 < a) dark[static_cast<std::size_t>(y) * stride + x / 8] |= bit;
      }
    Pixmap source = XCreateBitmapFromData(FDisplay, FRoot, dark.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    Pixmap mask = XCreateBitmapFromData(FDisplay, FRoot, shown.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    ::Cursor cursor = XCreatePixmapCursor(FDisplay, source, mask, &black, &white, AHotX, AHotY);
    XFreePixmap(FDisplay, source);
    XFreePixmap(FDisplay, mask);
    return cursor;
  }

  // Called with the capturing window, or null when the capture ends. Only a mapped captionless
  // popup needs the explicit grab, which lets it hear of presses outside the program's windows.
  void PointerCaptured(TWindow* w) override {
    auto* n = w ? static_cast<TNative*>(w->Native) : nullptr;
    if (n && n->Mapped && n->OverrideRedirect) {
      FCaptureGrab = Grab(n->Xid);
    } else if (FCaptureGrab) {
      FCaptureGrab = false;
      // Back to the active popup's hold, or none.
      if (!(FPopupGrab && Grab(FPopupGrab))) Ungrab();
    }
    XFlush(FDisplay);
  }

  std::unique_ptr<TDragTransport> BeginDrag(IDataObject* data, DWORD okEffects) override {
    return FXdnd->BeginDrag(data, okEffects);
  }

  // TXdnd::THost
  HWND OwnWindow(unsigned long xid) override {
    TWindow* w = Find(xid);
    return w ? w->Handle : nullptr;
  }
  void PumpEvents() override { ReadEvents(); }
  // A drag holds the pointer and the keyboard wherever the pointer goes (Escape must reach it);
  // afterwards the active popup's hold comes back.
  void DragGrab(bool on) override {
    if (on) {
      constexpr unsigned masks = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
      // Owner events are off, so all input is reported relative to the root window. Handle can
      // still use it, because it takes positions from the root coordinates and keys without regard
      // to their window.
      XGrabPointer(FDisplay, FRoot, 0, masks, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
      XGrabKeyboard(FDisplay, FRoot, 0, GrabModeAsync, GrabModeAsync, CurrentTime);
    } else {
      XUngrabKeyboard(FDisplay, CurrentTime);
      Ungrab();
      if (FPopupGrab) Grab(FPopupGrab);
    }
    XFlush(FDisplay);
  }

  void ActiveChanged(TWindow* w) override {
    auto* n = w ? static_cast<TNative*>(w->Native) : nullptr;
    if (n && n->Mapped && n->OverrideRedirect) {
      // Remembers the popup only if the grab succeeded, so a nonzero FPopupGrab names a window
      // whose hold should be restored after a capture or a drag.
      FPopupGrab = Grab(n->Xid) ? n->Xid : 0;
    } else if (FPopupGrab) {
      FPopupGrab = 0;
      // A capture still in progress keeps its hold; PointerCaptured releases it later, when it
      // finds no popup to return to.
      if (!FCaptureGrab) Ungrab();
    }
    XFlush(FDisplay);
  }

  // Holds the pointer for one of our windows with owner events: presses on our other windows still
  // reach them, presses elsewhere come to this one.
  bool Grab(::Window xid) {
    constexpr unsigned masks = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    return XGrabPointer(FDisplay, xid, 1, masks, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess;
  }
  void Ungrab() { XUngrabPointer(FDisplay, CurrentTime); }

  void WarpPointer(POINT p) override {
    XWarpPointer(FDisplay, 0, FRoot, 0, 0, 0, 0, p.x, p.y);
    XFlush(FDisplay);
  }

  void Beep(UINT) override {
    // The 0 is relative to the user's bell volume, so it rings at the normal loudness rather than
    // silently.
    XBell(FDisplay, 0);
    XFlush(FDisplay);
  }

  SIZE ScreenSize() override { return SIZE{DisplayWidth(FDisplay, FScreen), DisplayHeight(FDisplay, FScreen)}; }

  RECT WorkArea() override {
    SIZE s = ScreenSize();
    RECT r{0, 0, s.cx, s.cy};
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Reads four values: left, top, width and height of the first desktop listed. With 0, 30,
    // 1920, 1050 the result is left 0, top 30, right 1920, bottom 1080. Without a usable property
    // the whole screen is returned.
    if (XGetWindowProperty(FDisplay, FRoot, FWorkArea, 0, 4, 0, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count >= 4 && format == 32) {
      long* v = reinterpret_cast<long*>(data);
      r = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]), static_cast<LONG>(v[1] + v[3])};
    }
    if (data) XFree(data);
    return r;
  }

  void ClipboardOwned(bool owned) override {
    if (owned) {
      // Claims the selection with a real server time rather than CurrentTime, so that the server
      // can order competing claims.
      XSetSelectionOwner(FDisplay, FClipboard, FHelper, FSelections->ServerTime());
    } else if (XGetSelectionOwner(FDisplay, FClipboard) == FHelper) {
      XSetSelectionOwner(FDisplay, FClipboard, 0, CurrentTime);
    }
    XFlush(FDisplay);
  }

  bool ForeignClipboard() override {
    ::Window owner = XGetSelectionOwner(FDisplay, FClipboard);
    // The helper owns the selection on our behalf, so its id means our own data. Asking ourselves
    // for it through the server would be a needless detour.
    return owner != 0 && owner != FHelper;
  }

  std::vector<std::string> ForeignClipboardTypes() override {
    std::vector<std::string> types;
    if (!ForeignClipboard()) return types;
    std::optional<std::string> list = FSelections->Receive(FClipboard, FTargets, CurrentTime);
    if (!list) return types;
    // Format 32 data comes as longs.
    std::vector<Atom> atoms(list->size() / sizeof(long));
    std::memcpy(atoms.data(), list->data(), atoms.size() * sizeof(long));
    for (Atom a : atoms)
      if (a != FTargets) types.push_back(FSelections->AtomName(a));
    return types;
  }

  std::optional<std::string> ForeignClipboardBytes(const std::string& type) override {
    if (!ForeignClipboard()) return std::nullopt;
    return FSelections->Receive(FClipboard, FSelections->Intern(type), CurrentTime);
  }

  bool Screenshot(TSurface& out) override {
    // Makes the server carry out all drawing requested so far, so that the picture includes it.
    XSync(FDisplay, 0);
    SIZE s = ScreenSize();
    XImage* img = XGetImage(FDisplay, FRoot, 0, 0, static_cast<unsigned>(s.cx), static_cast<unsigned>(s.cy), AllPlanes, ZPixmap);
    if (!img) return false;
    out.Resize(s.cx, s.cy, false);
    for (int y = 0; y < s.cy; ++y) {
      std::uint32_t* row = out.Row(y);
      for (int x = 0; x < s.cx; ++x) {
        unsigned long p = XGetPixel(img, x, y);
        // Each channel is found by the image's own mask, which makes this work for other layouts
        // than 0xRRGGBB. The alpha is set to opaque, since the screen has none.
        row[x] = 0xFF000000u | (Channel(p, img->red_mask) << 16) | (Channel(p, img->green_mask) << 8) |
                 Channel(p, img->blue_mask);
      }
    }
    out.MarkDirty();
    XDestroyImage(img);
    return true;
  }

private:
  // How long an empty queue goes without asking the connection for events.
  static constexpr std::chrono::microseconds kReadSlice{500};
  // Scales one colour channel of a pixel to 0..255. With mask 0xF800 the shift is 11 and the
  // maximum 31, so 31 becomes 255 and 16 becomes 131. An empty mask is answered first, as the
  // search for its lowest bit would not end.
  static std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long max = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
  }

  // The reverse of Channel for each colour: with a red mask of 0xF800, 255 becomes 31 and lands at
  // 0xF800, while 128 becomes 15. The alpha is dropped.
  std::uint32_t ToVisual(std::uint32_t argb) const {
    auto place = [](std::uint32_t v, unsigned long mask) -> std::uint32_t {
      if (!mask) return 0;
      int shift = 0;
      while (!((mask >> shift) & 1)) ++shift;
      unsigned long max = mask >> shift;
      return static_cast<std::uint32_t>((v * max / 255) << shift);
    };
    return place((argb >> 16) & 0xFF, FVisual->red_mask) | place((argb >> 8) & 0xFF, FVisual->green_mask) |
           place(argb & 0xFF, FVisual->blue_mask);
  }

  // Whether a running window manager lists `what` in the root window's _NET_SUPPORTED.
  bool WindowManagerSupports(Atom what) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, FRoot, FNetSupported, 0, 4096, 0, XA_ATOM, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
      return false;
    // Xlib allocated the data, so XFree releases it on every path out, including the one where the
    // type does not match.
    std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    if (type != XA_ATOM || format != 32) return false;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    return std::find(atoms, atoms + count, what) != atoms + count;
  }

  // Null for ids that are not ours or whose window is gone, so callers have to check the result.
  TWindow* Find(::Window xid) {
    auto it = FByXid.find(xid);
    return it == FByXid.end() ? nullptr : FromHandle(it->second);
  }

  // Turns an X key event into raw key input. The key code comes from the keysym without modifiers,
  // so Shift+A and A are the same key, while the text comes from the keysym with modifiers
  // applied.
  void Key(XKeyEvent& k, bool down) {
    char buf[32];
    KeySym sym = 0;
    int n = XLookupString(&k, buf, sizeof buf, &sym, nullptr);
    KeySym base = XLookupKeysym(&k, 0);
    // The keypad's keys are named by what NumLock makes of them; other keys by their plain keysym.
    bool keypad = sym >= 0xff80 && sym <= 0xffbf;
    TKeyInfo info = KeyFromKeysym(static_cast<std::uint32_t>(keypad ? sym : base), static_cast<int>(k.keycode) - 8);
    // A second try with the modified keysym, for keys whose plain one has no Windows code. If that
    // fails as well, the event is dropped.
    if (!info.Vk) info = KeyFromKeysym(static_cast<std::uint32_t>(sym), static_cast<int>(k.keycode) - 8);
    if (!info.Vk) return;
    TRawInput in;
    in.Kind = TRawInput::riKey;
    in.Vk = info.Vk;
    in.Scan = info.Scan;
    in.Extended = info.Extended;
    in.Down = down;
    // Has to be read before RecordAsyncKey below notes this press, or the first press would
    // already look like a repeat.
    in.Repeat = down && (GetAsyncKeyState(static_cast<int>(info.Vk)) & 0x8000);
    if (!info.Types) {
      // X types DEL for Delete and the like; Windows types nothing for these keys.
    } else if (n > 0) {
      // XLookupString yields Latin-1, whose byte values equal the first 256 Unicode code points,
      // so each byte becomes one character. The cast through unsigned char keeps bytes from 0x80
      // up from turning negative.
      for (int i = 0; i < n; ++i) in.Text += static_cast<Char>(static_cast<unsigned char>(buf[i]));
    } else if (down && sym > 0xff) {
      TKeyInfo typed = KeyFromKeysym(static_cast<std::uint32_t>(sym), -1);
      if (typed.Vk == VK_PACKET) in.Text = typed.Text;
    }
    // Set even when Text is empty: X has already applied the layout, so an empty text means that
    // this key types nothing.
    in.HasText = true;
    RecordAsyncKey(info.Vk, down);
    PushInput(in);
  }

  // Whether the server's input focus is at the window now (not only when an event was sent).
  bool HoldsFocus(::Window xid) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    return focus == xid;
  }

  void Handle(XEvent& e, bool& focusLost) {
    // The helpers see each event first and claim those that belong to their transfers; a claimed
    // event must not be handled twice.
    if (FSelections->HandleEvent(&e) || FXdnd->HandleEvent(&e)) return;
    switch (e.type) {
      case Expose: {
        TWindow* w = Find(e.xexpose.window);
        if (w) Present(w, RECT{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height});
        break;
      }
      case KeyPress: Key(e.xkey, true); break;
      case KeyRelease: Key(e.xkey, false); break;
      case ButtonPress:
      case ButtonRelease: {
        bool down = e.type == ButtonPress;
        int b = static_cast<int>(e.xbutton.button);
        TRawInput in;
        in.Pt = POINT{e.xbutton.x_root, e.xbutton.y_root};
        // The recorded pointer position is updated before the input is queued, here and for moves,
        // so that it is already current when the input is handled.
        SetCursorPosInternal(in.Pt);
        if (b >= 4 && b <= 7) {
          // A wheel notch arrives as a press and a release of buttons 4 to 7. Only the press
          // counts, or each notch would scroll twice.
          if (!down) break;
          in.Kind = TRawInput::riWheel;
          in.Horizontal = b >= 6;
          // Buttons 4 and 5 are up and down, 6 and 7 left and right. So 4 gives a positive
          // vertical step, 5 a negative one, and 7 a positive horizontal one.
          in.Delta = (b == 4 || b == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
        } else {
          in.Kind = TRawInput::riMouseButton;
          in.Button = b;
          in.Down = down;
          RecordAsyncKey(ButtonVk(b), down);
        }
        PushInput(in);
        break;
      }
      case MotionNotify: {
        FPointerWindow = e.xmotion.window;
        TRawInput in;
        in.Kind = TRawInput::riMouseMove;
        in.Pt = POINT{e.xmotion.x_root, e.xmotion.y_root};
        SetCursorPosInternal(in.Pt);
        PushInput(in);
        break;
      }
      case EnterNotify:
        FPointerWindow = e.xcrossing.window;
        break;
      case LeaveNotify: {
        // Leaving all our windows: a move to where the pointer is ends tracking and hover.
        TRawInput in;
        in.Kind = TRawInput::riMouseMove;
        in.Pt = POINT{e.xcrossing.x_root, e.xcrossing.y_root};
        SetCursorPosInternal(in.Pt);
        PushInput(in);
        break;
      }
      case MapNotify: {
        TWindow* w = Find(e.xmap.window);
        auto* n = w ? static_cast<TNative*>(w->Native) : nullptr;
        // A MapNotify may arrive after the window was hidden again; it must not mark the window
        // viewable then.
        if (!n || !n->Mapped) break;
        n->Viewable = true;
        if (n->FocusWhenViewable) Activate(w);
        break;
      }
      case ConfigureNotify: {
        TWindow* w = Find(e.xconfigure.window);
        // Only a window manager moves windows behind our back, and none manages an
        // override-redirect popup: its events only echo our own moves, some of them stale.
        if (!w || static_cast<TNative*>(w->Native)->OverrideRedirect) break;
        int x = e.xconfigure.x, y = e.xconfigure.y;
        // A real event gives the position relative to the parent, which may be a frame of the
        // window manager, so it is translated to the root. An event sent by the window manager
        // already holds root coordinates.
        if (!e.xconfigure.send_event) {
          ::Window child;
          XTranslateCoordinates(FDisplay, e.xconfigure.window, FRoot, 0, 0, &x, &y, &child);
        }
        int cx = e.xconfigure.width, cy = e.xconfigure.height;
        // Compared with the known rectangle because our own moves come back as events too. Acting
        // only on a difference keeps them from being answered with yet another move.
        RECT r = w->Rect;
        if (x != r.left || y != r.top || cx != r.right - r.left || cy != r.bottom - r.top)
          SetWindowPos(w->Handle, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);   // moved by the window manager
        break;
      }
      case FocusIn: {
        // These details report focus that only follows the pointer or moves within the window's
        // own subtree, so the active window does not change.
        if (e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior) break;
        // Without a window manager the focus events of a window activated a moment ago can arrive
        // after another window took the focus; acting on them would hand the focus back and forth.
        if (!HoldsFocus(e.xfocus.window)) break;
        TWindow* w = Find(e.xfocus.window);
        if (w && GetActiveWindow() != w->Handle && IsWindowVisible(w->Handle)) SetActive(w, WA_ACTIVE);
        // A window of ours has the focus after all, which cancels a FocusOut seen earlier in the
        // same batch.
        focusLost = false;
        break;
      }
      case FocusOut:
        // Focus changes caused by a keyboard grab have another mode and are skipped, so a drag's
        // grab does not deactivate the program.
        if (e.xfocus.detail != NotifyPointer && e.xfocus.detail != NotifyInferior && e.xfocus.mode == NotifyNormal)
          focusLost = true;
        break;
      case PropertyNotify:
        if (e.xproperty.window == FRoot && e.xproperty.atom == FResourceManager) ResourcesChanged();
        break;
      case ClientMessage:
        // The close request is sent as SC_CLOSE, so the window can refuse or ask first. The window
        // may be gone when SendMessage returns, and w is not used after it.
        if (e.xclient.message_type == FWmProtocols && static_cast<Atom>(e.xclient.data.l[0]) == FWmDelete) {
          if (TWindow* w = Find(e.xclient.window)) SendMessage(w->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
      case SelectionRequest: ServeSelection(e.xselectionrequest); break;
      case SelectionClear:
        if (e.xselectionclear.selection == FClipboard) OnClipboardForeignChange();
        break;
      default: break;
    }
  }

  void ServeSelection(const XSelectionRequestEvent& r) {
    FSelections->Serve(&r, [&](unsigned long requestor, unsigned long property, unsigned long target) {
      // Only the clipboard is answered here. For any other selection the callback returns false,
      // as it does when the requested format is not available.
      return r.selection == FClipboard && AnswerClipboard(requestor, property, target);
    });
  }

  // Our clipboard data as the requested target: the list of targets, a MIME type of one of its
  // formats, or Latin-1 text for older programs.
  bool AnswerClipboard(::Window requestor, Atom property, Atom target) {
    std::vector<std::string> mimes = ClipboardMimeTypes();
    if (mimes.empty()) return false;
    bool text = std::find(mimes.begin(), mimes.end(), "UTF8_STRING") != mimes.end();
    if (target == FTargets) {
      std::vector<unsigned long> targets{FTargets};
      for (const std::string& m : mimes) targets.push_back(FSelections->Intern(m));
      // Plain text is also offered as STRING, which is converted on request below; it is listed
      // only when UTF-8 text exists to convert from.
      if (text) targets.push_back(XA_STRING);
      FSelections->SendAtoms(requestor, property, targets);
      return true;
    }
    std::optional<std::string> bytes;
    if (target == XA_STRING && text) {
      bytes = ClipboardBytes("UTF8_STRING");
      if (bytes) bytes = Latin1(UTF8ToString(*bytes));
    } else {
      bytes = ClipboardBytes(FSelections->AtomName(target));
    }
    if (!bytes) return false;
    FSelections->SendBytes(requestor, property, target, std::move(*bytes));
    return true;
  }

  static std::string Latin1(const String& text) {
    std::string latin1;
    // Characters that Latin-1 lacks become question marks: U+00E9 is kept as byte 0xE9, while
    // U+20AC becomes '?'. A character stored as two code units gives two of them.
    for (Char c : text) latin1 += c < 0x100 ? static_cast<char>(c) : '?';
    return latin1;
  }

  // "Xft.dpi" of the root window's resources, 0 where it is absent or not a resolution.
  int ReadXftDpi() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, FRoot, FResourceManager, 0, 1L << 20, 0, XA_STRING, &type, &format, &count,
                           &after, &data) != Success || !data)
      return 0;
    std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    return XftDpiOf(std::string_view(reinterpret_cast<const char*>(data), count));
  }

  static int XftDpiOf(std::string_view AResources) {
    constexpr std::string_view key = "Xft.dpi:";
    for (std::size_t at = 0; at < AResources.size();) {
      // The last line may lack a line break; find then returns npos and min turns it into the end
      // of the text. The next start lies past the end, which stops the loop.
      std::size_t end = std::min(AResources.find('\n', at), AResources.size());
      std::string_view line = AResources.substr(at, end - at);
      at = end + 1;
      if (!line.starts_with(key)) continue;
      std::string value(line.substr(key.size()));
      char* rest = nullptr;
      double dpi = std::strtod(value.c_str(), &rest);
      while (rest && (*rest == ' ' || *rest == '\t')) ++rest;
      // The line "Xft.dpi: 144" gives 144, while "144x" or an empty value gives 0. The range test
      // is written as a negation so that a NaN fails it too. The first matching line decides, even
      // if its value is unusable.
      if (rest == value.c_str() || (rest && *rest) || !(dpi >= 24 && dpi <= 960)) return 0;
      return static_cast<int>(std::lround(dpi));
    }
    return 0;
  }

  // The resources changed: a new "Xft.dpi" (its removal is a return to 96) reaches every window.
  void ResourcesChanged() {
    int dpi = ReadXftDpi();
    if (dpi == FXftDpi) return;
    FXftDpi = dpi;
    Headless::ChangeDpi(dpi > 0 ? dpi : 96);
  }

  Display* FDisplay;
  // Starts at the clock's epoch, so the first Pump reads the connection without delay.
  std::chrono::steady_clock::time_point FNextRead{};
  int FScreen = 0;
  ::Window FRoot = 0;
  ::Window FHelper = 0;
  ::Window FPointerWindow = 0;
  Visual* FVisual = nullptr;
  int FDepth = 24;
  // Whether surface pixels can be sent unconverted; set once in the constructor from the visual's
  // masks.
  bool FDirectPixels = true;
  GC FGc = nullptr;
  // Read end first, write end second. It lets other threads end Wait's poll without touching the X
  // connection.
  int FWakePipe[2] = {-1, -1};
  // Holds an entry exactly as long as the X window exists: CreateNative adds it and DestroyNative
  // removes it. ReadEvents also uses it to tell whether the focus is on one of our windows.
  std::map<::Window, HWND> FByXid;
  std::unique_ptr<TSelectionTransfer> FSelections;   // the clipboard's and drag and drop's transfers
  std::unique_ptr<TXdnd> FXdnd;
  bool FCaptureGrab = false;   // a captured popup holds the pointer (PointerCaptured)
  ::Window FPopupGrab = 0;     // the active popup holds it (ActiveChanged)
  std::map<unsigned, ::Cursor> FCursors;
  // Keyed by the icon handle, so the picture is converted only the first time the cursor is used.
  // The destructor frees the cursors.
  std::map<HCURSOR, ::Cursor> FIconCursors;
  Atom FWmDelete = 0, FWmProtocols = 0, FMotifHints = 0, FNetWmName = 0, FUtf8 = 0, FClipboard = 0, FTargets = 0,
       FWorkArea = 0, FNetActive = 0, FWindowType = 0, FTypeUtility = 0, FNetSupported = 0,
       FNetMoveResize = 0, FResourceManager = 0;
  int FXftDpi = 0;   // the resolution the resources last gave, 0 for none
};

}  // namespace

namespace wincore {

std::unique_ptr<TBackend> CreateX11Backend() {
  // Has to come before any other Xlib call, as it sets up the locking that lets several threads
  // use the connection.
  XInitThreads();
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    const char* name = std::getenv("DISPLAY");
    // DISPLAY may be unset, and building a string from a null pointer is undefined, so an empty
    // name is shown instead.
    ThrowWindowSystemError(std::string("cannot open display \"") + (name ? name : "") + "\"");
  }
  return std::make_unique<TX11Backend>(d);
}

}  // namespace wincore
