// Forms: border and window styles, showing and positioning, activation and the focus chain,
// closing, modal loops; frames.
#include "platform/ui/Forms.h"

#include "platform/rtl/Threads.h"

#include <algorithm>

namespace {

// A static inside the function is constructed at first use, whatever the order in which other
// globals are initialized.
TDialogObserver& DialogObserver() {
  static TDialogObserver observer;
  return observer;
}

// Focus moves made while a focus message is handled; a handler that moves the focus elsewhere
// ends the chain of CM_EXIT / CM_ENTER messages in progress.
Integer gFocusCount = 0;

// Returns false when SetFocusedControl ran during the message. If the count was 7 and a handler
// moves the focus, it is 8 afterwards, and the caller must give up its now outdated chain.
bool SendFocusMessage(TWinControl* Control, UINT Msg) {
  Integer count = gFocusCount;
  Control->Perform(Msg, 0, 0);
  return gFocusCount == count;
}

}  // namespace

// Above 0, SetFocusedControl reports success without touching the focus chain.
Integer gRecreatingWindows = 0;

void SetDialogObserver(TDialogObserver Observer) { DialogObserver() = std::move(Observer); }

// ---------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FParentFont = false;
  FColor = clBtnFace;
  // FColor was set as a field, without a setter, so the brush has to be brought in line here.
  FBrush->SetColor(FColor);
  FWidth = 320;
  FHeight = 240;
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // The order matters: OnDestroy still finds the window and the form in Screen's list. The window
  // then goes while this class's part of the object is alive, so messages sent during its
  // destruction still reach TCustomForm's handlers.
  Destroying();
  if (OnDestroy) {
    // An exception leaving a destructor would end the program, so it is handed to the application
    // here.
    try {
      OnDestroy(this);
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
  }
  DestroyHandle();
  if (Screen) Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  if (FCreated) return;
  // Set before the event: a handler that makes the window comes back here through CreateWnd and
  // must not start OnCreate again.
  FCreated = true;
  if (OnCreate) OnCreate(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border flags are only read in CreateParams, so a change needs a new window.
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  FFormStyle = Value;
  // Staying on top can be changed on a living window. Without one the field is enough, as
  // CreateParams reads it.
  if (FHandle)
    SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
  // For a hidden form the state is only noted; SetVisible picks the matching show command later.
  FWindowState = Value;
  if (FHandle && GetShowing())
    ShowWindow(FHandle, Value == wsMaximized ? SW_SHOWMAXIMIZED : Value == wsMinimized ? SW_SHOWMINIMIZED : SW_RESTORE);
}

namespace {

// A top-level form with AlphaBlend is a layered window shown at AlphaBlendValue; without, it is
// not layered.
void ApplyAlphaBlend(HWND Handle, bool AlphaBlend, Byte Value) {
  LONG ex = GetWindowLong(Handle, GWL_EXSTYLE);
  if (AlphaBlend) {
    // The layered style has to be there first, because SetLayeredWindowAttributes fails on a
    // window without it. An alpha of 255 is opaque, 0 invisible.
    SetWindowLong(Handle, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(Handle, 0, Value, LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLong(Handle, GWL_EXSTYLE, ex & ~static_cast<LONG>(WS_EX_LAYERED));
  }
}

}  // namespace

void TCustomForm::SetAlphaBlend(bool Value) {
  if (FAlphaBlend == Value) return;
  FAlphaBlend = Value;
  if (FHandle && !FParent) ApplyAlphaBlend(FHandle, FAlphaBlend, FAlphaBlendValue);
}

void TCustomForm::SetAlphaBlendValue(Byte Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  // While blending is off the value is only kept; SetAlphaBlend applies it when switched on.
  if (FHandle && !FParent && FAlphaBlend) ApplyAlphaBlend(FHandle, FAlphaBlend, FAlphaBlendValue);
}

TMonitor* TCustomForm::GetMonitor() {
  if (!Screen) return nullptr;
  // Before there is a window, the bounds decide which monitor the form would be on.
  if (FHandle) return Screen->MonitorFromWindow(FHandle);
  return Screen->MonitorFromRect(GetBoundsRect());
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (FParent) return;   // a form inside another control is a child window
  // Takes back what a child control's window has. WS_VISIBLE goes because SetVisible shows the
  // window itself, after OnShow; WS_DISABLED is put back below if the form is disabled.
  Params.Style &= ~(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED);
  Params.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  Params.ExStyle &= ~WS_EX_CONTROLPARENT;
  if (!FEnabled) Params.Style |= WS_DISABLED;
  switch (FBorderStyle) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle: Params.Style |= WS_CAPTION; break;
    case bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      Params.Style |= WS_CAPTION;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  // Windows shows the minimize and maximize boxes only together with WS_SYSMENU, so they depend on
  // biSystemMenu too. Dialogs and tool windows never get them.
  if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu)) {
    Params.Style |= WS_SYSMENU;
    bool small = FBorderStyle == bsDialog || FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin;
    if (!small && FBorderIcons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (!small && FBorderIcons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  // Secondary forms are owned by the main form (they stay above it), modal ones by the active one.
  Params.WndParent = FParentWindow;
  // Only used when FParentWindow is empty: ShowModal sets it to the active window, which then
  // takes precedence. The main form's window is not created for this purpose.
  if (!Params.WndParent && Application && Application->FMainForm && Application->FMainForm != this &&
      Application->FMainForm->HandleAllocated())
    Params.WndParent = Application->FMainForm->FHandle;
}

void TCustomForm::CreateWnd() {
  // OnCreate runs at the latest here, so sizes and styles set by its handler go into the window
  // about to be made.
  AfterConstruction();
  if (FScaled && Screen && !FParent) {
    Integer ppi = Screen->GetPixelsPerInch();
    if (ppi != FPixelsPerInch) {
      // Done before the window exists, so that it is created at its final size: from 96 to 144
      // pixels per inch a width of 320 becomes 480. Storing the new value keeps a recreated window
      // from being scaled twice.
      ScaleBy(ppi, FPixelsPerInch);
      FPixelsPerInch = ppi;
    }
  }
  TWinControl::CreateWnd();
  // CreateParams does not include the layered style, so each new window needs it again.
  if (FAlphaBlend && !FParent) ApplyAlphaBlend(FHandle, FAlphaBlend, FAlphaBlendValue);
}

bool TCustomForm::GetShowing() const {
  if (FParent) return TWinControl::GetShowing();
  // Asks Windows rather than FVisible, which SetVisible changes before the window is really shown.
  return FHandle && IsWindowVisible(FHandle);
}

void TCustomForm::ApplyPosition() {
  if (FPositioned || FParent) return;
  // The form is centered at its first showing only; when shown again it stays where it was left.
  FPositioned = true;
  TRect area;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      area = Screen ? Screen->GetWorkAreaRect() : TRect{0, 0, 1024, 768};
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // An owner that is no form falls back to the main form; if that is missing, hidden or this
      // very form, the work area is used.
      TCustomForm* center = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(GetOwner()) : nullptr;
      if (!center && Application) center = Application->FMainForm;
      if (center && center != this && center->GetVisible()) area = center->GetBoundsRect();
      else area = Screen ? Screen->GetWorkAreaRect() : TRect{0, 0, 1024, 768};
      break;
    }
    default:
      return;
  }
  // Half of the free space goes to the left: an area 1024 wide and a form of 320 give 352. A form
  // of 1200 would get -88, so the position is held at the area's edge and the top left corner
  // stays in sight.
  Integer l = area.left + (area.right - area.left - FWidth) / 2;
  Integer t = area.top + (area.bottom - area.top - FHeight) / 2;
  SetBounds(std::max<Integer>(l, area.left), std::max<Integer>(t, area.top), FWidth, FHeight);
}

void TCustomForm::SetVisible(bool Value) {
  if (FParent) {
    TWinControl::SetVisible(Value);
    return;
  }
  if (FVisible == Value) return;
  FVisible = Value;
  if (Value) {
    // Position first, then the window, so that it is created in its place.
    ApplyPosition();
    HandleNeeded();
    DoShow();
    // FVisible was set before OnShow, so a handler that hides the form again is noticed here and
    // the window does not flash up.
    if (!FVisible) return;
    ShowWindow(FHandle, FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                        : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                      : SW_SHOWNORMAL);
    // Needed only if ShowWindow did not already activate the form through WM_ACTIVATE.
    if (FHandle && !FActive && IsWindowEnabled(FHandle)) SetActiveWindow(FHandle);
  } else {
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
    DoHide();
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  if (FHandle && !FParent) SetForegroundWindow(FHandle);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Resize() { TWinControl::Resize(); }

void TCustomForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  HWND h = GetHandle();
  if (FParent) {
    ::SetFocus(h);
    return;
  }
  // Activating the window brings WM_ACTIVATE, and WMActivate chooses the control. An already
  // active window gets no such message, so the focus is given directly.
  if (GetActiveWindow() != h) SetActiveWindow(h);
  else if (FActiveControl && FActiveControl->FHandle) ::SetFocus(FActiveControl->FHandle);
  else ::SetFocus(h);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  // A hidden form also accepts a control that cannot take the focus yet; WMActivate checks it
  // again later.
  if (Control && (Control == this || !ContainsControl(Control) || (GetVisible() && !Control->CanFocus())))
    throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (FActive && Control && GetVisible()) ::SetFocus(Control->GetHandle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  // Both states are taken before SetActiveControl, which changes FActiveControl and may run focus
  // handlers.
  bool wasActive = FActive;
  // A new active control was given the focus by SetActiveControl; a control that refused to
  // let it go (its exit failed) keeps it.
  bool focusGiven = FActiveControl != Control && FActive && Control && GetVisible();
  SetActiveControl(Control);
  if (!wasActive && GetVisible()) SetFocus();
  else if (!focusGiven && Control && Control->FHandle && GetFocus() != Control->FHandle && FActive)
    ::SetFocus(Control->FHandle);
}

void TCustomForm::DefocusControl(TWinControl* Control) {
  if (Control == this) return;
  // The chain now ends at the parent, so a later focus change sends no CM_EXIT to the control
  // being dropped or to anything inside it.
  if (FFocusedControl && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->GetParent();
  if (FActiveControl && Control->ContainsControl(FActiveControl)) {
    FActiveControl = nullptr;
    HWND focus = GetFocus();
    TWinControl* f = FindControl(focus);
    // The window focus is moved only if it lies inside the control; focus held elsewhere is not
    // disturbed.
    if (f && Control->ContainsControl(f) && FHandle) ::SetFocus(FHandle);
  }
  if (Screen && Screen->FActiveControl && Control->ContainsControl(Screen->FActiveControl)) Screen->FActiveControl = nullptr;
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  // Counted before any return, so that a SendFocusMessage further up the stack learns of this call
  // even if it does nothing else.
  ++gFocusCount;
  if (FComponentState.Contains(csDestroying)) return false;
  // A control making a new window keeps its place in the focus chain: no exit, no enter.
  if (gRecreatingWindows > 0) return true;
  FActiveControl = Control != this ? Control : nullptr;
  if (Screen) {
    Screen->SetActiveControl(Control);
    Screen->SetActiveForm(this);
  }
  // A handler of this control that focuses it again would otherwise start a second chain inside
  // the first.
  if (Control->FControlState.Contains(csFocusing)) return false;
  Control->FControlState.Include(csFocusing);
  struct TGuard {
    TWinControl* C;
    ~TGuard() { C->FControlState.Exclude(csFocusing); }
  } guard{Control};
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != Control) {
    // Leaves from the inside out, up to the first parent shared with Control, then enters from
    // there inwards. From an edit on panel A to a button on panel B: CM_EXIT to the edit and to A,
    // CM_ENTER to B and to the button. FFocusedControl is moved before each message, so a nested
    // call starts from a correct place.
    while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
      TWinControl* leaving = FFocusedControl;
      FFocusedControl = FFocusedControl->GetParent();
      if (!SendFocusMessage(leaving, CM_EXIT)) return false;
    }
    while (FFocusedControl != Control) {
      // There are only links to parents, so each round climbs from Control to the child just below
      // FFocusedControl.
      TWinControl* entering = Control;
      while (entering->GetParent() != FFocusedControl) entering = entering->GetParent();
      FFocusedControl = entering;
      if (!SendFocusMessage(entering, CM_ENTER)) return false;
    }
    // Sent only when the whole chain went through; an interrupted one leaves this to the call that
    // interrupted it.
    TMessage m{CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control), 0};
    WindowProc(m);
  }
  return true;
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
  // A modal form is not closed here: the loop in ShowModal sees the result, then asks CloseQuery
  // and DoClose itself.
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // For the main form every action except caNone ends the application.
  if (Application && Application->FMainForm == this) {
    Application->Terminate();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

void TCustomForm::Release() {
  // The deletion is posted so that handlers now running on this form can return first. Without a
  // window no message can arrive, and the form is deleted at once.
  if (FHandle) PostMessage(FHandle, CM_RELEASE, 0, 0);
  else delete this;
}

// No member may be used after this; Dispatch returns right behind the call.
void TCustomForm::CMRelease(TMessage&) { delete this; }

Integer TCustomForm::ShowModal() {
  if (GetVisible() || !GetEnabled() || FFormState.Contains(fsModal) || FParent)
    throw EInvalidOperation(u"Cannot make a visible window modal");
  // A drag in progress is cancelled first, or the mouse would stay with a window that is about to
  // be disabled.
  if (HWND capture = GetCapture()) {
    SendMessage(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
  }
  FFormState.Include(fsModal);
  HWND activeBefore = GetActiveWindow();
  // Owned by the active window, so that it stays above it.
  if (!FParentWindow && activeBefore && !FHandle) FParentWindow = activeBefore;
  // Holds only the windows disabled by this call. If dialog B opens over dialog A, closing B
  // enables A but not the main form, which A had disabled.
  std::vector<HWND> disabled;
  if (Screen)
    for (TCustomForm* f : Screen->FForms)
      if (f != this && f->FHandle && !f->FParent && IsWindowVisible(f->FHandle) && IsWindowEnabled(f->FHandle)) {
        EnableWindow(f->FHandle, FALSE);
        disabled.push_back(f->FHandle);
      }
  auto restore = [&] {
    if (FHandle) {
      ShowWindow(FHandle, SW_HIDE);
      FVisible = false;
      DoHide();
    }
    // A window may have been destroyed while the dialog ran. They are enabled before the earlier
    // window is activated, since a disabled one takes no input.
    for (HWND h : disabled)
      if (IsWindow(h)) EnableWindow(h, TRUE);
    if (activeBefore && IsWindow(activeBefore) && IsWindowVisible(activeBefore)) SetActiveWindow(activeBefore);
    FFormState.Exclude(fsModal);
    if (Application) --Application->FModalLevel;
  };
  if (Application) ++Application->FModalLevel;
  Integer result = mrNone;
  try {
    Show();
    // Clears an old result after OnShow has run. The observer comes later, so a result it sets
    // counts, and the loop then starts without waiting for a message.
    FModalResult = mrNone;
    // A copy: the observer may replace itself while it runs.
    if (TDialogObserver observer = DialogObserver()) observer(this);
    while (true) {
      if (FModalResult == mrNone) Application->HandleMessage();
      // Once the application is terminating the dialog ends with mrCancel, and neither CloseQuery
      // nor OnClose is asked.
      if (Application->GetTerminated()) FModalResult = mrCancel;
      else if (FModalResult != mrNone) {
        // The form may refuse to close, or be freed on closing.
        TCloseAction action = caNone;
        if (CloseQuery()) {
          action = caHide;
          DoClose(action);
        }
        // A refusal clears the result, and the loop goes on waiting for messages.
        if (action == caNone) FModalResult = mrNone;
      }
      if (FModalResult != mrNone) break;
    }
    result = FModalResult;
  } catch (...) {
    // The other windows must be enabled again after an exception too, or the program could no
    // longer be used.
    restore();
    throw;
  }
  restore();
  return result;
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(Message); return;
    case WM_DPICHANGED: WMDpiChanged(Message); return;
    case WM_CLOSE: WMClose(Message); return;
    case WM_SYSCOMMAND: WMSysCommand(Message); return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_RELEASE: CMRelease(Message); return;
    case WM_NEXTDLGCTL: WMNextDlgCtl(Message); return;
    case WM_WINDOWPOSCHANGING: WMFormMoved(Message); return;
    case WM_MOUSEACTIVATE:
      DefaultHandler(Message);
      return;
    default: inherited::Dispatch(Message); return;
  }
}

void TCustomForm::WMDpiChanged(TMessage& Message) {
  Integer dpi = LOWORD(Message.WParam);
  Message.Result = 0;
  if (!FScaled || FParent || dpi <= 0 || dpi == FPixelsPerInch) return;
  ScaleForDpiChange(dpi, FPixelsPerInch);
  // Kept as the base of the next change: after 96 to 144, a move to 192 scales by 192/144.
  FPixelsPerInch = dpi;
}

void TCustomForm::WMActivate(TMessage& Message) {
  bool active = LOWORD(Message.WParam) != WA_INACTIVE;
  if (FParent) {
    DefaultHandler(Message);
    return;
  }
  FActive = active;
  if (!active) {
    Deactivate();
    Message.Result = 0;
    return;
  }
  if (Screen) Screen->SetActiveForm(this);
  Activate();
  // The OnActivate handler may have closed the form or activated another one; the focus must not
  // be pulled back then.
  if (!FHandle || !FActive) return;
  TWinControl* target = FActiveControl;
  // The remembered control may have been hidden or disabled since, so another one is looked for
  // before the form takes the focus itself.
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
  if (target && target->CanFocus()) ::SetFocus(target->GetHandle());
  else ::SetFocus(FHandle);
  Message.Result = 0;
}

void TCustomForm::WMClose(TMessage&) { Close(); }

namespace {

// The shown popup windows (not forms) whose component owners lead to a control on Form: the
// dropped lists of Form's controls.
std::vector<HWND> DroppedPopupsOf(TCustomForm* Form) {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM out) {
        // The callback can capture nothing, so the list travels through the LPARAM.
        if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  std::vector<HWND> popups;
  for (HWND h : windows) {
    TControl* popup = FindControl(h);
    if (!popup || popup->GetParent() || dynamic_cast<TCustomForm*>(popup)) continue;
    // Owners that are no controls are passed over; the first control found decides whether the
    // popup belongs to Form.
    for (TComponent* o = popup->GetOwner(); o; o = o->GetOwner())
      if (auto* c = dynamic_cast<TControl*>(o)) {
        if (GetParentForm(c) == Form) popups.push_back(h);
        break;
      }
  }
  return popups;
}

}  // namespace

void TCustomForm::WMFormMoved(TMessage& Message) {
  // Handlers may still change the new position, so they run before it is compared.
  inherited::Dispatch(Message);
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  if (FParent || !FHandle || !pos || (pos->flags & SWP_NOMOVE)) return;
  RECT now;
  // The message comes before the move, so the window still has its old place here. A mere change
  // of size or order leaves the lists open.
  if (!GetWindowRect(FHandle, &now) || (pos->x == now.left && pos->y == now.top)) return;
  // One list closing may take another with it: each is looked up again.
  for (HWND h : DroppedPopupsOf(this))
    if (TControl* popup = FindControl(h)) popup->Perform(WM_CANCELMODE, 0, 0);
}

void TCustomForm::WMNextDlgCtl(TMessage& Message) {
  Message.Result = 0;
  // With a nonzero low word WParam is the handle of the window to focus; otherwise 0 means the
  // next control and anything else the previous one.
  if (LOWORD(Message.LParam) != 0) {
    TWinControl* target = FindControl(reinterpret_cast<HWND>(Message.WParam));
    if (target && target->CanFocus()) target->SetFocus();
    return;
  }
  SelectNext(FActiveControl, Message.WParam == 0, true);
}

void TCustomForm::WMSysCommand(TMessage& Message) {
  // Windows uses the low four bits itself: a double click on the caption sends 0xF032, which the
  // mask turns into SC_MAXIMIZE, 0xF030. Only the state is noted here; DefaultHandler changes the
  // window.
  if ((Message.WParam & 0xFFF0) == SC_MINIMIZE) FWindowState = wsMinimized;
  else if ((Message.WParam & 0xFFF0) == SC_MAXIMIZE) FWindowState = wsMaximized;
  else if ((Message.WParam & 0xFFF0) == SC_RESTORE) FWindowState = wsNormal;
  DefaultHandler(Message);
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  // GetKeyState is negative while a key is down, so this means Alt is not pressed.
  if (GetKeyState(VK_MENU) >= 0) {
    switch (Message.WParam) {
      case VK_TAB:
        // Ctrl+Tab is not used here and goes on to the inherited handling.
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        // The search starts at the active control's parent, not at the form, so arrow keys move
        // among the controls beside it. Without an active control the key is left unhandled.
        if (FActiveControl && FActiveControl->GetParent()) {
          FActiveControl->GetParent()->SelectNext(FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN,
                                                  false);
          Message.Result = 1;
        }
        return;
    }
  }
  inherited::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// TFrame

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 320;
  FHeight = 240;
  FColor = clBtnFace;
  FParentColor = true;
  // As in TCustomForm, the color was set without a setter, so the brush is set by hand.
  FBrush->SetColor(FColor);
}
