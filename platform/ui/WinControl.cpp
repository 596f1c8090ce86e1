// TWinControl: the window, its children, tab order and focus, painting, alignment and the key
// path (CN_KEYDOWN, the form's dialog keys, KeyDown / KeyPress / KeyUp).
#include <algorithm>
#include <set>

#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

// A count rather than a flag, so that one RecreateWnd running inside another leaves it above zero
// until the outer one ends.
extern Integer gRecreatingWindows;

namespace {

// The window property that holds the TWinControl pointer. ControlWndProc sets it at WM_NCCREATE
// and removes it at WM_NCDESTROY; FindControl reads it in between.
const Char kControlProp[] = u"ZelkControl";

// Every control window has this procedure; the object is found through the window's property.
std::set<String>& RegisteredClasses() {
  // Built on the first call, so it is ready even if a control is created while other static
  // objects are still being set up.
  static std::set<String> names;
  return names;
}

// Registers a window class once per name. The first caller's WindowClassStyle stands for later
// windows of that name; a different style asked for afterwards has no effect.
void RegisterControlClass(const TCreateParams& Params, WNDPROC Proc) {
  if (RegisteredClasses().count(Params.WinClassName)) return;
  WNDCLASSEX wc;
  wc.style = Params.WindowClassStyle;
  wc.lpfnWndProc = Proc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = Params.WinClassName.c_str();
  RegisterClassEx(&wc);
  RegisteredClasses().insert(Params.WinClassName);
}

// Must be called from inside a catch block: the bare throw raises the current exception again so
// that its type can be sorted out here, and with no exception active it would end the program.
void HandleWndProcException(TObject* Sender) {
  try {
    throw;
  } catch (Exception& E) {
    if (Application) Application->HandleException(Sender, E);
  } catch (std::exception& e) {
    // Wrapped in an Exception, so that the application's handler deals with one type whatever the
    // source.
    Exception E(UTF8ToString(e.what()));
    if (Application) Application->HandleException(Sender, E);
  }
}

}  // namespace

// Finds the object of a window and gives it the message as a TMessage, whose Result becomes the
// return value. Exceptions are caught here so that they do not unwind through the system code that
// called the procedure; Result then keeps whatever was set before the throw.
LRESULT ControlWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* control = static_cast<TWinControl*>(GetProp(h, kControlProp));
  if (!control) {
    // A window can receive messages before WM_NCCREATE, such as WM_GETMINMAXINFO for a top-level
    // one. No object is known yet, so they get the default treatment.
    if (msg != WM_NCCREATE) return DefWindowProc(h, msg, wParam, lParam);
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    control = static_cast<TWinControl*>(cs->lpCreateParams);
    if (!control) return DefWindowProc(h, msg, wParam, lParam);
    // Stored while CreateWindowEx is still running, so that the handlers of WM_CREATE, WM_SIZE and
    // the like already find a valid FHandle.
    control->FHandle = h;
    SetProp(h, kControlProp, control);
  }
  TMessage m{msg, wParam, lParam, 0};
  try {
    // WindowProc, when set, stands in front of WndProc and sees the message first.
    if (control->WindowProc) control->WindowProc(m);
    else control->WndProc(m);
  } catch (...) {
    HandleWndProcException(control);
  }
  // The last message of a window, so the link to the object is cut after it was handled. FHandle
  // is cleared only if it still names this window, which keeps the handle of a successor.
  if (msg == WM_NCDESTROY) {
    RemoveProp(h, kControlProp);
    if (control->FHandle == h) control->FHandle = nullptr;
  }
  return m.Result;
}

// Gives null for a null handle and for a window without the property, which includes the utility
// windows below, as they use another one.
TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  return static_cast<TWinControl*>(GetProp(Handle, kControlProp));
}

// ---------------------------------------------------------------------------------------------
// Utility windows

namespace {

// Kept apart from kControlProp, because the pointer behind it is a std::function and not a
// TWinControl.
const Char kUtilProp[] = u"ZelkUtilWindow";

// Once the method is attached it receives the messages in full: nothing is passed to DefWindowProc
// afterwards, so the method has to do that itself for messages it leaves alone.
LRESULT UtilWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* method = static_cast<std::function<void(TMessage&)>*>(GetProp(h, kUtilProp));
  if (!method) return DefWindowProc(h, msg, wParam, lParam);
  TMessage m{msg, wParam, lParam, 0};
  try {
    (*method)(m);
  } catch (...) {
    HandleWndProcException(nullptr);
  }
  return m.Result;
}

}  // namespace

// Makes an invisible window whose messages go to Method. The caller ends it with DeallocateHWnd,
// which also frees the copy of Method held for it.
HWND AllocateHWnd(std::function<void(TMessage&)> Method) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = UtilWndProc;
    wc.lpszClassName = u"TPUtilWindow";
    RegisterClassEx(&wc);
    registered = true;
  }
  // No WS_VISIBLE and no size, so nothing shows; the tool window style keeps it off the taskbar.
  HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, u"TPUtilWindow", u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                          nullptr);
  // A property holds just a pointer, so the function lives on the heap. It is attached after
  // CreateWindowEx has returned, hence Method does not see the creation messages.
  SetProp(h, kUtilProp, new std::function<void(TMessage&)>(std::move(Method)));
  return h;
}

// The property comes off first, so the messages sent by DestroyWindow find no method and get
// default handling; after that the function can be deleted.
void DeallocateHWnd(HWND Wnd) {
  if (!Wnd) return;
  auto* method = static_cast<std::function<void(TMessage&)>*>(RemoveProp(Wnd, kUtilProp));
  DestroyWindow(Wnd);
  delete method;
}

// ---------------------------------------------------------------------------------------------
// TWinControl: life cycle and the window

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
  // Gives the brush that WMEraseBkgnd fills with the starting colour; CMColorChanged keeps the two
  // in step later.
  FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
  // Leaves the parent while still a window control, so that the parent's tab list forgets it too
  // (TControl's destructor can no longer tell that it was one).
  if (FParent) FParent->RemoveControl(this);
  // RemoveControl has already destroyed the window of a control that had a parent; this serves one
  // without.
  DestroyHandle();
  // The children go with their parent.
  while (!FControls.empty()) {
    // Taken out of the list before the delete: the child then has no parent, so its destructor
    // does not call back into this half-destroyed one, and the loop moves towards its end.
    TControl* c = FControls.back();
    RemoveControl(c);
    delete c;
  }
}

// Asking for the handle creates the window if there is none, together with missing parent windows.
// Code that must not cause this reads FHandle.
HWND TWinControl::GetHandle() {
  HandleNeeded();
  return FHandle;
}

// Works from the outermost parent inwards, as a child window needs its parent's handle. The second
// test of FHandle is needed because a parent's CreateHandle also makes the windows of its visible
// children, perhaps this one.
void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  if (!FHandle) CreateHandle();
}

// The foreign window matters just while there is no FParent, since CreateParams prefers the
// latter; an existing window is rebuilt to move under the new parent.
void TWinControl::SetParentWindow(HWND Value) {
  if (FParentWindow == Value) return;
  FParentWindow = Value;
  if (!FParent && FHandle) RecreateWnd();
}

// Describes the window from the current fields without creating anything. GetClientRect and
// SetClientSize use it too, to learn the frame, so it has to work before a window exists.
void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  // WS_CLIPCHILDREN keeps the container from painting over its child windows; WS_EX_CONTROLPARENT
  // lets the system's dialog navigation go into it.
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!FEnabled) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  if (FVisible) Params.Style |= WS_VISIBLE;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Reads FHandle directly, so the parent's window is not created here. If it is missing,
  // CreateWnd refuses a child style.
  Params.WndParent = FParent ? FParent->FHandle : FParentWindow;
  // Travels through CREATESTRUCT to ControlWndProc, which takes the object from it.
  Params.Param = this;
  Params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // One window class per control class name, which is what RegisterControlClass goes by.
  Params.WinClassName = ClassName();
}

// Describes, checks, registers, creates, in that order: the window class must exist before
// CreateWindowEx names it. Throws if the window could not be made.
void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  if ((p.Style & WS_CHILD) && !p.WndParent) throw EInvalidOperation(u"Control '%s' has no parent window", {GetName()});
  RegisterControlClass(p, ControlWndProc);
  CreateWindowHandle(p);
  if (!FHandle) throw EInvalidOperation(u"Error creating window");
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  HWND h = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
                          Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, nullptr, Params.Param);
  // FHandle was normally set at WM_NCCREATE already. A null result is not stored here; CreateWnd
  // detects the failure by an empty FHandle.
  if (h) FHandle = h;
}

// Creates this window and then those of the visible children, which do the same for theirs, so a
// whole tree comes up from one call.
void TWinControl::CreateHandle() {
  if (FHandle) return;
  {
    FControlState.Include(csCreating);
    // Clears the flag also when CreateWnd throws; the inner block ends before the children are
    // created.
    const auto undo = ScopeExit([&] { FControlState.Exclude(csCreating); });
    CreateWnd();
  }
  // The children's windows follow, in z-order.
  for (TControl* c : std::vector<TControl*>(FControls))
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FVisible && !w->FHandle) w->CreateHandle();
  // Repeated now that the real client area can be measured instead of being worked out from the
  // styles.
  AlignChildren();
}

void TWinControl::DestroyWnd() {
  // The text is fetched while the window still exists, so that CreateParams can give it to the
  // next window as its caption.
  FText = GetText();
  DestroyWindowHandle();
}

// Works on a local copy of the handle, because handling WM_NCDESTROY clears FHandle before
// DestroyWindow returns.
void TWinControl::DestroyWindowHandle() {
  HWND h = FHandle;
  if (!h) return;
  FControlState.Include(csDestroyingHandle);
  // Has to come before DestroyWindow, while h still names a window.
  FreeDeviceContexts(h);
  DestroyWindow(h);
  FControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
}

// Children first: destroying this window would take their windows with it, and they would miss the
// DestroyWnd that saves their text.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
}

// Replaces the window so that changed creation parameters take effect. Does nothing without a
// window, as the next creation reads the new values anyway.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // Asked before the window goes, since the focus is lost with it.
  bool focused = Focused();
  FControlState.Include(csRecreating);
  ++gRecreatingWindows;
  // Undoes the count and the flag on leaving, by an exception as well.
  struct TGuard {
    TWinControl* C;
    ~TGuard() {
      --gRecreatingWindows;
      C->FControlState.Exclude(csRecreating);
    }
  } guard{this};
  DestroyHandle();
  UpdateShowing();
  // UpdateShowing creates windows for visible controls; a hidden one that had a window gets its
  // new one here.
  if (!FHandle && FParent && FParent->FHandle) CreateHandle();
  if (focused && FHandle && CanFocus()) ::SetFocus(FHandle);
}

// Brings the window in line with FVisible, creating it if it must show and a parent window exists.
// Hiding keeps the window.
void TWinControl::UpdateShowing() {
  // A popup without parent control shows and hides the window it has.
  bool canCreate = FParent ? FParent->FHandle != nullptr : FParentWindow != nullptr;
  bool show = FVisible && (canCreate || (!FParent && FHandle));
  if (show && !FHandle) CreateHandle();
  if (!FHandle) return;
  // Looks at the window's own style bit: IsWindowVisible would also be false because of a hidden
  // ancestor, and the comparison with FVisible would go wrong.
  bool visible = (GetWindowLong(FHandle, GWL_STYLE) & WS_VISIBLE) != 0;
  if (show == visible) return;
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// True only if the parent windows are visible too, unlike FVisible, which is this control's own
// wish.
bool TWinControl::GetShowing() const { return FHandle && IsWindowVisible(FHandle); }

// ---------------------------------------------------------------------------------------------
// Children

void TWinControl::InsertControl(TControl* AControl) {
  // Set before the notifications below, so that their handlers can reach the new parent.
  AControl->FParent = this;
  FControls.push_back(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(w);
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  if (AControl->FParentShowHint) AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // Without a window of its own the parent creates nothing; CreateHandle makes the child's
    // window later.
    if (FHandle) w->UpdateShowing();
  } else {
    AControl->Invalidate();
  }
  AlignChildren();
}

// Detaches the child without deleting it; its owner or the caller still has to. A control of
// another parent is left alone.
void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl->FParent != this) return;
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // Done while the child is still linked to the form, so that the form does not keep a control
    // that is no longer on it.
    if (TCustomForm* f = GetParentForm(this)) f->DefocusControl(w);
    w->DestroyHandle();
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
  } else {
    // Must precede the loss of FParent, as the pixels to be repainted belong to the parent.
    AControl->Invalidate();
  }
  FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  AControl->FParent = nullptr;
  // A parent being destroyed does not lay out the children it is about to delete.
  if (!FComponentState.Contains(csDestroying)) AlignChildren();
}

// Climbs the parent chain from Control. A control contains itself; null is contained nowhere.
bool TWinControl::ContainsControl(const TControl* Control) const {
  while (Control && Control != this) Control = Control->GetParent();
  return Control == this;
}

// Searches from the back, because later children are painted over earlier ones and the topmost has
// to win. Pos is in client coordinates, and a point on a child's right or bottom edge is outside
// it.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    bool isWin = dynamic_cast<TWinControl*>(c) != nullptr;
    if (isWin && !AllowWinControls) continue;
    if (!c->FVisible || (!AllowDisabled && !c->GetEnabled())) continue;
    TRect r = c->GetBoundsRect();
    if (PtInRect(&r, Pos)) return c;
  }
  return nullptr;
}

// Offers the message to the children until one sets a nonzero Result. It walks a copy of the list,
// since a handler may add or remove children.
void TWinControl::Broadcast(TMessage& Message) {
  for (TControl* c : std::vector<TControl*>(FControls)) {
    c->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

// Unlike Broadcast it does not stop at a Result. One record serves the whole round, so what a
// child leaves in it is seen by the next.
void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  for (TControl* c : std::vector<TControl*>(FControls)) c->WindowProc(m);
}

// ---------------------------------------------------------------------------------------------
// Tab order and focus

Integer TWinControl::GetTabOrder() const {
  // The order is simply the index in the parent's tab list; -1 stands for no parent or not listed.
  if (!FParent) return -1;
  auto& v = FParent->FTabList;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<Integer>(it - v.begin());
}

// The control leaves the list before Value is limited to its size. With A, B, C and A set to 1,
// the list shrinks to B, C and becomes B, A, C. A negative or too large Value puts it last.
void TWinControl::SetTabOrder(Integer Value) {
  if (!FParent) return;
  auto& v = FParent->FTabList;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  std::size_t at = Value < 0 ? v.size() : std::min<std::size_t>(static_cast<std::size_t>(Value), v.size());
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  if (FHandle) {
    // The style of a living window is patched directly, which spares a RecreateWnd.
    LONG s = GetWindowLong(FHandle, GWL_STYLE);
    SetWindowLong(FHandle, GWL_STYLE, Value ? (s | static_cast<LONG>(WS_TABSTOP)) : (s & ~static_cast<LONG>(WS_TABSTOP)));
  }
}

// Needs a form, and this control and the parents up to the form must be visible and enabled. The
// form itself is tested last, through its own getters.
bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (TWinControl* c = this; c && c != form; c = c->FParent)
    if (!c->FVisible || !c->GetEnabled()) return false;
  return form->GetVisible() && form->GetEnabled();
}

// True for this window alone; focus in a child window does not count.
bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

// Goes through the form when there is one, so that it can keep track of its focused control. Under
// a foreign parent window the system is asked directly, creating the window if necessary.
void TWinControl::SetFocus() {
  if (TCustomForm* f = GetParentForm(this)) {
    f->FocusControl(this);
  } else if (FParentWindow) {
    ::SetFocus(GetHandle());
  } else {
    ValidParentForm(this);
  }
}

// Lists a control and then its whole subtree before its next sibling: A with child A1, followed by
// B, gives A, A1, B.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : FTabList) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

// Walks the flattened tab list as a ring, beginning beside CurControl. CurControl itself is tested
// last, so it is returned when nothing else qualifies; null means that not even it does.
// CheckParent limits the result to direct children.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  auto n = static_cast<std::ptrdiff_t>(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  // An unknown or null CurControl starts one step outside the range: going forward from n - 1 the
  // first candidate is 0, going back from 0 it is n - 1.
  std::ptrdiff_t start = found == list.end() ? (GoForward ? n - 1 : 0) : found - list.begin();
  std::ptrdiff_t i = start;
  do {
    // Adding n - 1 instead of subtracting 1 keeps the remainder from turning negative: with n = 3,
    // 0 goes to 2.
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // When tab stops are not asked for, the search stays among the direct children.
  TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (next) next->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Bounds, alignment, painting

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Negative sizes count as zero. Unchanged bounds return early, which also ends the chain of
  // calls that aligning could otherwise keep going.
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FHandle) {
    // SetWindowPos sends WM_SIZE and WM_MOVE before it returns. The flag makes UpdateBounds ignore
    // them, as the fields already hold the new values.
    FUpdatingBounds = true;
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    FUpdatingBounds = false;
  }
  UpdateAnchorRules();
  RequestAlign();
  // A mere move leaves the children where they are, since their positions are relative to this
  // control.
  if (resized) {
    Realign();
    Resize();
  }
}

// The opposite direction of SetBounds: takes over a position or size that the window got from
// elsewhere, such as the user dragging its border.
void TWinControl::UpdateBounds() {
  if (!FHandle || FUpdatingBounds) return;
  RECT r;
  GetWindowRect(FHandle, &r);
  // GetWindowRect gives screen coordinates, while a child's bounds are relative to its parent.
  // With the parent's client origin at (100, 50), a window at (110, 70) gets Left 10 and Top 20.
  if (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) {
    HWND parent = ::GetParent(FHandle);
    POINT tl{r.left, r.top};
    ::ScreenToClient(parent, &tl);
    r = RECT{tl.x, tl.y, tl.x + (r.right - r.left), tl.y + (r.bottom - r.top)};
  }
  bool resized = r.right - r.left != FWidth || r.bottom - r.top != FHeight;
  if (r.left == FLeft && r.top == FTop && !resized) return;
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.right - r.left;
  FHeight = r.bottom - r.top;
  UpdateAnchorRules();
  if (resized) {
    Realign();
    Resize();
  }
}

// Asks the window if there is one; otherwise subtracts the frame that its styles would give it, so
// that layout works before creation.
TRect TWinControl::GetClientRect() {
  if (FHandle) {
    RECT r;
    ::GetClientRect(FHandle, &r);
    return r;
  }
  TCreateParams p;
  CreateParams(p);
  RECT frame{0, 0, 0, 0};
  // Growing an empty rectangle yields the frame alone. With 2 pixels on either side it runs from
  // -2 to 2, so an FWidth of 100 leaves 96.
  AdjustWindowRectEx(&frame, p.Style, FALSE, p.ExStyle);
  return TRect{0, 0, std::max(0, FWidth - (frame.right - frame.left)), std::max(0, FHeight - (frame.bottom - frame.top))};
}

void TWinControl::SetClientSize(Integer AWidth, Integer AHeight) {
  // The frame of the window's styles around the wanted client area.
  TCreateParams p;
  CreateParams(p);
  // After the adjustment left and top may be negative, hence the differences below: 200 by 100
  // with a 2 pixel frame asks for bounds of 204 by 104.
  RECT r{0, 0, AWidth, AHeight};
  AdjustWindowRectEx(&r, p.Style, FALSE, p.ExStyle);
  SetBounds(FLeft, FTop, r.right - r.left, r.bottom - r.top);
}

// In screen coordinates. Creates the window if there is none, as it goes through GetHandle.
TPoint TWinControl::GetClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(GetHandle(), &p);
  return p;
}

void TWinControl::Invalidate() {
  // An opaque control covers its whole area itself, so its background is not erased first, which
  // would flicker.
  if (FHandle) InvalidateRect(FHandle, nullptr, FControlStyle.Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

// Paints before returning, where Invalidate alone waits for the next WM_PAINT.
void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

// Calls nest and have to be paired with EnableAlign; while the level is above zero AlignChildren
// just notes that work is due.
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  // Only the outermost call lays out the children, and just if something asked for it in the
  // meantime.
  if (--FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  // Cleared before the call, because AlignChildren sets it again if alignment is still disabled.
  FControlState.Exclude(csAlignmentNeeded);
  AlignChildren();
}

// Lays out the children in the client area, or leaves a note for EnableAlign when that is not
// possible now.
void TWinControl::AlignChildren() {
  if (FAlignLevel > 0 || FComponentState.Contains(csDestroying)) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  // Moving a child asks its parent to align again; a request arriving during the layout is dropped
  // here instead of recursing.
  if (FControlState.Contains(csAligning)) return;
  TRect r = GetClientRect();
  // The raw size, taken before AdjustClientRect can change the rectangle, because WMSize compares
  // it with the raw size in its message.
  FAlignedClientSize = TPoint{r.right - r.left, r.bottom - r.top};
  AdjustClientRect(r);
  FControlState.Include(csAligning);
  const auto undo = ScopeExit([&] { FControlState.Exclude(csAligning); });
  AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect&) {}

// Places anchored children first, then gives the aligned ones their strips. Rect shrinks with
// every strip and, being a reference, returns to the caller as the space left over.
void TWinControl::AlignControls(TControl*, TRect& Rect) {
  Integer cw = Rect.right - Rect.left, ch = Rect.bottom - Rect.top;
  // Anchors: right and bottom edges keep their distance, both sides stretch.
  for (TControl* c : FControls) {
    // Aligned children are handled further down. A child without a recorded parent size has
    // nothing to measure its distances from.
    if (c->FAlign != alNone || (c->FOriginalParentSize.x <= 0 && c->FOriginalParentSize.y <= 0)) continue;
    // Starts from the explicit bounds and the parent size that belongs to them, not from the
    // current bounds, so that rounding does not add up over many resizes.
    TRect e = c->FExplicit;
    Integer dx = cw - c->FOriginalParentSize.x, dy = ch - c->FOriginalParentSize.y;
    Integer l = e.left, t = e.top, w = e.right - e.left, h = e.bottom - e.top;
    // With a parent grown from 200 to 260, dx is 60: right and left anchors widen the child by 60,
    // right alone moves it by 60, neither moves it by 30.
    if (c->FAnchors.Contains(akRight)) {
      if (c->FAnchors.Contains(akLeft)) w += dx;
      else l += dx;
    } else if (!c->FAnchors.Contains(akLeft)) {
      l += dx / 2;
    }
    if (c->FAnchors.Contains(akBottom)) {
      if (c->FAnchors.Contains(akTop)) h += dy;
      else t += dy;
    } else if (!c->FAnchors.Contains(akTop)) {
      t += dy / 2;
    }
    c->SetBounds(l, t, w, h);
  }
  // Aligned sides in the order top, bottom, left, right, client.
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    // Hidden children are not collected and so take up no space.
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->FAlign == a && c->FVisible) list.push_back(c);
    // The child nearest the edge in question gets its strip first. The sort is stable, so children
    // at equal positions keep their order in FControls instead of changing places from one layout
    // to the next.
    std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
      switch (a) {
        case alTop: return x->FTop < y->FTop;
        case alBottom: return x->FTop + x->FHeight > y->FTop + y->FHeight;
        case alLeft: return x->FLeft < y->FLeft;
        case alRight: return x->FLeft + x->FWidth > y->FLeft + y->FWidth;
        default: return false;
      }
    });
    for (TControl* c : list) {
      Integer w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
      switch (a) {
        case alTop:
          // The height is read again after SetBounds, so a child that settles on another height
          // takes exactly that much. In an area 300 high, a top child of 20 and a bottom child of
          // 30 leave 250 for the left and right ones.
          c->SetBounds(Rect.left, Rect.top, w, c->FHeight);
          Rect.top += c->FHeight;
          break;
        case alBottom:
          c->SetBounds(Rect.left, Rect.bottom - c->FHeight, w, c->FHeight);
          Rect.bottom -= c->FHeight;
          break;
        case alLeft:
          c->SetBounds(Rect.left, Rect.top, c->FWidth, h);
          Rect.left += c->FWidth;
          break;
        case alRight:
          c->SetBounds(Rect.right - c->FWidth, Rect.top, c->FWidth, h);
          Rect.right -= c->FWidth;
          break;
        default:
          // Rect is not reduced here, so several client-aligned children all get the same area and
          // lie on top of one another.
          c->SetBounds(Rect.left, Rect.top, w, h);
          break;
      }
    }
  }
}

void TWinControl::ScaleControls(Integer M, Integer D) {
  for (TControl* c : std::vector<TControl*>(FControls)) c->ChangeScale(M, D);
}

// Holds back alignment until the children and this control's own bounds are both scaled; a layout
// in between would mix old and new sizes.
void TWinControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  DisableAlign();
  ScaleControls(M, D);
  TControl::ChangeScale(M, D);
  EnableAlign();
}

void TWinControl::PaintWindow(HDC DC) {
  // Goes straight to DefaultHandler with the DC in WParam. Sent through Dispatch, it would come
  // back to WMPaint.
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(m);
}

// Paints the visible windowless children, later ones over earlier ones, from First on; a null or
// unknown First means from the start. Child windows paint themselves.
void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = FControls.begin();
  if (First) {
    it = std::find(FControls.begin(), FControls.end(), First);
    if (it == FControls.end()) it = FControls.begin();
  }
  RECT clip;
  GetClipBox(DC, &clip);
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) || !c->FVisible) continue;
    TRect r = c->GetBoundsRect(), tmp;
    // Children wholly outside the area to be painted are skipped.
    if (!IntersectRect(&tmp, &r, &clip)) continue;
    int saved = SaveDC(DC);
    // Puts the child's top left corner at (0, 0). The clipping that follows is in these shifted
    // coordinates, so the order matters, and RestoreDC undoes both.
    OffsetViewportOrgEx(DC, c->FLeft, c->FTop, nullptr);
    IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

void TWinControl::PaintHandler(TMessage& Message) {
  PAINTSTRUCT ps;
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // BeginPaint is for a real paint request; a DC that came with the message belongs to the sender
  // and is not ended here either.
  if (!dc) dc = BeginPaint(FHandle, &ps);
  const auto undo = ScopeExit([&] { if (!Message.WParam) EndPaint(FHandle, &ps); });
  int saved = SaveDC(dc);
  // Windowed children keep their own pixels in the window's paint and in its double buffer (marked
  // by lParam = wParam). A DC handed in by anyone else (PaintTo, a transparent child asking for
  // what lies beneath it) gets the whole picture.
  const bool ownPaint = !Message.WParam || Message.LParam == static_cast<LPARAM>(Message.WParam);
  for (TControl* c : FControls) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (ownPaint && w && w->FVisible && w->FHandle)
      ExcludeClipRect(dc, w->FLeft, w->FTop, w->FLeft + w->FWidth, w->FTop + w->FHeight);
  }
  PaintWindow(dc);
  // Lifts the exclusions and whatever PaintWindow changed on the DC, so the windowless children
  // start from a fresh state.
  RestoreDC(dc, saved);
  PaintControls(dc, nullptr);
}

void TWinControl::WMPaint(TMessage& Message) {
  // A DC handed in is drawn on directly: buffering is of use only on the way to the screen.
  if (Message.WParam || !FDoubleBuffered) {
    PaintHandler(Message);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  RECT client;
  ::GetClientRect(FHandle, &client);
  HDC mem = CreateCompatibleDC(dc);
  // At least one pixel each way, so that an empty client area still gets a bitmap.
  HBITMAP bmp = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  HGDIOBJ old = SelectObject(mem, bmp);
  // The old bitmap must be back in the memory DC before bmp can be deleted. EndPaint comes last,
  // after the copy to the screen.
  const auto undo = ScopeExit([&] {
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(FHandle, &ps);
  });
  // The bitmap starts with undefined contents, so the background is drawn into it as well.
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
  // The DC in LParam too is the mark by which PaintHandler knows the control's own buffer and
  // leaves out the child windows.
  TMessage inner{WM_PAINT, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem), 0};
  PaintHandler(inner);
  BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) return;
  RECT r;
  ::GetClientRect(FHandle, &r);
  FillRect(dc, &r, FBrush->GetHandle());
  // Reports the background as erased; without a DC the Result stays as it came.
  Message.Result = 1;
}

// Draws the control and its child windows onto another DC with the top left corner at (X, Y). A
// control without a window draws nothing.
void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
  if (!FHandle) return;
  int saved = SaveDC(DC);
  OffsetViewportOrgEx(DC, X, Y, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  // LParam 0 makes PaintHandler treat the DC as foreign and leave no holes for child windows; the
  // loop below paints them on top.
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  // The origin goes back before the children are drawn, since they get their full offset from X
  // and Y.
  RestoreDC(DC, saved);
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FVisible) w->PaintTo(DC, X + w->FLeft, Y + w->FTop);
}

// ---------------------------------------------------------------------------------------------
// Messages

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      // The form can refuse the focus; the message then goes no further.
      if (TCustomForm* form = GetParentForm(this); form && !form->SetFocusedControl(this)) return;
      break;
    case WM_KILLFOCUS:
      // A focus loss that happens while csFocusing is set is swallowed, so no handler reacts to
      // it.
      if (FControlState.Contains(csFocusing)) return;
      break;
    case WM_CANCELMODE:
      // The system knows of captures by windows only, so a windowless child holding the mouse is
      // told from here.
      if (TControl* c = GetCaptureControl(); c && c != this && c->GetParent() == this) c->Perform(WM_CANCELMODE, 0, 0);
      break;
    default:
      // Wheel messages are left out because their position is in screen coordinates, unlike that
      // of the other mouse messages.
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
          Message.Msg != WM_MOUSEHWHEEL) {
        // Mouse messages over windowless children go to them.
        TControl* target = nullptr;
        // During a capture the child holding it gets the mouse even outside its bounds, and the
        // others get nothing.
        if (FHandle && GetCapture() == FHandle) {
          TControl* cc = GetCaptureControl();
          if (cc && cc->GetParent() == this && cc != this) target = cc;
        } else {
          // Disabled children are not found, so a click on one is handled by this control.
          target = ControlAtPos(MessagePos(Message), false);
        }
        if (target) {
          TPoint p = MessagePos(Message);
          // Moves the point into the child's coordinates: (30, 40) over a child at (10, 15)
          // arrives as (20, 25).
          TMessage m{Message.Msg, Message.WParam, PointToLParam(TPoint{p.x - target->FLeft, p.y - target->FTop}), 0};
          target->WindowProc(m);
          Message.Result = m.Result;
          return;
        }
      }
      break;
  }
  TControl::WndProc(Message);
}

// Sends a message to its handler; what is not listed goes to the inherited Dispatch. WndProc has
// run before and may have kept a message from getting here.
void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); return;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); return;
    case WM_COMMAND: WMCommand(Message); return;
    case WM_NOTIFY: WMNotify(Message); return;
    case WM_HSCROLL: case WM_VSCROLL: case WM_DRAWITEM: case WM_MEASUREITEM: case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN: case WM_CTLCOLORSTATIC: case WM_CTLCOLORSCROLLBAR:
      WMScroll(Message);
      return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case WM_KEYDOWN: WMKeyDown(Message); return;
    case WM_SYSKEYDOWN: WMSysKeyDown(Message); return;
    case WM_KEYUP: case WM_SYSKEYUP: WMKeyUp(Message); return;
    case WM_CHAR: WMChar(Message); return;
    case WM_SIZE: WMSize(Message); return;
    case WM_MOVE: WMMove(Message); return;
    case WM_SETCURSOR: WMSetCursor(Message); return;
    case WM_NCDESTROY: WMNCDestroy(Message); return;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); return;
    case CN_KEYDOWN: case CN_SYSKEYDOWN: CNKeyDown(Message); return;
    case CN_KEYUP: CNKeyUp(Message); return;
    case CN_CHAR: case CN_SYSCHAR: CNChar(Message); return;
    case CM_CHILDKEY: CMChildKey(Message); return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_ENTER: CMEnter(Message); return;
    case CM_EXIT: CMExit(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_COLORCHANGED: CMColorChanged(Message); return;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    default: inherited::Dispatch(Message); return;
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  // With a window the system's default answer becomes the Result; the inherited handler is for the
  // time without one.
  if (FHandle) {
    Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TControl::DefaultHandler(Message);
}

// Reflects a notification that a child window sent to its parent back to the child, with CN_BASE
// added, so WM_HSCROLL arrives as CN_HSCROLL. True means it was delivered, not that the child
// acted on it.
bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message) {
  TWinControl* c = FindControl(ControlHandle);
  // A foreign window has no control, and a message naming this very window must not be reflected
  // to itself.
  if (!c || c == this) return false;
  Message.Result = c->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
  return true;
}

void TWinControl::SendNotify(WORD Code) {
  if (!FHandle) return;
  HWND parent = ::GetParent(FHandle);
  // For a popup GetParent may return the owner, which is not meant to get these notifications, so
  // the child style is required.
  if (!parent || !(GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD)) return;
  // Sent like a standard control's notification, so a TWinControl parent reflects it back to this
  // control through WMCommand.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(FHandle)), Code),
              reinterpret_cast<LPARAM>(FHandle));
}

void TWinControl::WMCommand(TMessage& Message) {
  // Commands from menus and accelerators carry no window in LParam and so fall through to the
  // default.
  if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage& Message) {
  // The NMHDR's first field is the sending window.
  auto* from = reinterpret_cast<HWND*>(Message.LParam);
  if (!from || !DoControlMsg(*from, Message)) DefaultHandler(Message);
}

void TWinControl::WMScroll(TMessage& Message) {
  // For the scroll messages LParam is null when they come from the window's own scroll bars; those
  // get default handling.
  if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMSetFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMSize(TMessage& Message) {
  UpdateBounds();
  // The client area also changes with the window's size unchanged: scroll bars came or went.
  const TPoint client{LOWORD(static_cast<std::uintptr_t>(Message.LParam)), HIWORD(static_cast<std::uintptr_t>(Message.LParam))};
  // Minimized windows are skipped, as their empty client area would squash the children. If
  // UpdateBounds has just realigned, the sizes already agree and the work is not done twice.
  if (Message.WParam != SIZE_MINIMIZED && client != FAlignedClientSize) Realign();
  DefaultHandler(Message);
}

void TWinControl::WMMove(TMessage& Message) {
  UpdateBounds();
  DefaultHandler(Message);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  // Comes first because DefaultHandler needs FHandle to reach DefWindowProc.
  DefaultHandler(Message);
  FHandle = nullptr;
}

// Picks the cursor in order of rank: the screen-wide one, that of the windowless child under the
// mouse, this control's own. If these are all crDefault the system decides.
void TWinControl::WMSetCursor(TMessage& Message) {
  // Windows also pass this message up from child windows, and for hits on the frame; neither
  // concerns the client area's cursor.
  if (reinterpret_cast<HWND>(Message.WParam) == FHandle &&
      static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(Message.LParam))) == HTCLIENT) {
    TCursor cursor = Screen ? Screen->GetCursor() : crDefault;
    if (cursor == crDefault) {
      POINT p;
      GetCursorPos(&p);
      ::ScreenToClient(FHandle, &p);
      TControl* c = ControlAtPos(p, false);
      cursor = c ? c->FCursor : crDefault;
      if (cursor == crDefault) cursor = FCursor;
    }
    if (cursor != crDefault && Screen) {
      ::SetCursor(Screen->GetCursors(cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMMouseWheel(TMessage& Message) {
  // OnMouseWheel first; unhandled, the control's own scrolling, else the parent window's.
  if (Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam)) {
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

// ---- keys

LRESULT TWinControl::DialogCode() { return Perform(WM_GETDLGCODE, 0, 0); }

// Decides before normal key handling whether a key belongs to the surroundings. Result 1 means it
// was used up, 0 that the control should get it.
void TWinControl::CNKeyDown(TMessage& Message) {
  Message.Result = 1;
  // This control and, through CMChildKey, its parents may claim the key first; LParam says which
  // control it was meant for.
  if (Perform(CM_CHILDKEY, Message.WParam, reinterpret_cast<LPARAM>(this))) return;
  LRESULT mask = 0;
  switch (Message.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
  }
  // Only keys with a mask can be dialog keys. Tab, for instance, goes to the form unless the
  // control claims it through CM_WANTSPECIALKEY or answers DLGC_WANTTAB.
  if (mask && !Perform(CM_WANTSPECIALKEY, Message.WParam, 0) && !(DialogCode() & mask)) {
    if (TCustomForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam))
      return;
  }
  Message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& Message) { Message.Result = 0; }

// Same results as CNKeyDown. Alt with the space bar is left alone, because the system opens the
// window menu with it.
void TWinControl::CNChar(TMessage& Message) {
  Message.Result = 1;
  if (Message.Msg == CN_SYSCHAR) {
    // Alt with a letter: the accelerators of the form's controls.
    if (Message.WParam != VK_SPACE)
      if (TCustomForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam))
        return;
    Message.Result = 0;
    return;
  }
  // A control that wants characters, such as an edit field, keeps them; elsewhere a plain letter
  // can act as an accelerator without Alt.
  if (!(DialogCode() & DLGC_WANTCHARS))
    if (TCustomForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam))
      return;
  Message.Result = 0;
}

void TWinControl::CMChildKey(TMessage& Message) {
  // Climbs parent by parent until one answers; at the top, without a parent, Result stays as it
  // came.
  if (FParent) Message.Result = FParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam);
}

// Reaches the whole subtree, because windowed children broadcast it in turn, and ends at the first
// nonzero Result.
void TWinControl::CMDialogKey(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMDialogChar(TMessage& Message) { Broadcast(Message); }

// The common path of key down and key up. True means the key is used up, and the callers then skip
// DefaultHandler.
bool TWinControl::DoKeyEvent(TMessage& Message, bool (TWinControl::*FormHandler)(TMessage&),
                             void (TWinControl::*Handler)(Word&, TShiftState)) {
  TCustomForm* form = GetParentForm(this);
  // With key preview the form runs its own handler first. There form equals this, so the call does
  // not repeat itself.
  if (form && form != this && form->GetKeyPreview() && (form->*FormHandler)(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto key = static_cast<Word>(Message.WParam);
    (this->*Handler)(key, KeyDataToShiftState(Message.LParam));
    // The handler gets the key by reference: a changed key goes on to the default handling, and 0
    // ends its way here.
    Message.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  return DoKeyEvent(Message, &TWinControl::DoKeyDown, &TWinControl::KeyDown);
}

bool TWinControl::DoKeyUp(TMessage& Message) { return DoKeyEvent(Message, &TWinControl::DoKeyUp, &TWinControl::KeyUp); }

// The same path for characters, apart from DoKeyEvent because the handler takes a Char and no
// shift state.
bool TWinControl::DoKeyPress(TMessage& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->GetKeyPreview() && form->DoKeyPress(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto ch = static_cast<Char>(Message.WParam);
    KeyPress(ch);
    Message.WParam = ch;
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::WMKeyDown(TMessage& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TMessage& Message) {
  // The default handling includes the system's Alt shortcuts, such as Alt+F4, so a handler that
  // sets the key to 0 suppresses those as well.
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(Message);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

// ---- state changes

void TWinControl::CMEnabledChanged(TMessage&) {
  if (!GetEnabled() && FParent) {
    // The focus is taken away before the window is disabled, since a disabled window gets no
    // keyboard input.
    if (TCustomForm* f = GetParentForm(this)) f->DefocusControl(this);
  }
  if (FHandle) EnableWindow(FHandle, GetEnabled() ? TRUE : FALSE);
  Invalidate();
}

void TWinControl::CMVisibleChanged(TMessage&) {
  // Takes the focus off a control about to vanish, before UpdateShowing hides the window; a form
  // is not asked to defocus itself.
  if (!FVisible)
    if (TCustomForm* f = GetParentForm(this); f && f != this) f->DefocusControl(this);
  UpdateShowing();
}

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  // Sent after the control's own handling, so that children following the parent's font find the
  // new one.
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
  // The brush changes first, so that a repaint caused by the steps below already uses the new
  // colour.
  FBrush->SetColor(FColor);
  TControl::CMColorChanged(Message);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

// Passed down the tree in the way of CMDialogKey, so a child that sets a nonzero Result ends the
// round.
void TWinControl::CMFocusChanged(TMessage& Message) { Broadcast(Message); }
