// TControl: bounds, parent, font, colour, text, mouse handling and the message entry.
#include "platform/ui/Controls.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace {

// Set only for a control without a window of its own: the system capture then belongs to the
// parent's window, and this remembers which child it is meant for. It stays null while a windowed
// control has the capture.
TControl* gCaptureControl = nullptr;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shift states

TShiftState KeysToShiftState(WORD Keys) {
  // Shift, Ctrl and the buttons come from the flags the mouse message carries. There is no MK_
  // flag for Alt, so its state is asked for separately; a negative GetKeyState means the key is
  // down.
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  // Bit 29 of a key message's LPARAM is the context code, which is set when Alt was held as the
  // key was pressed.
  if (KeyData & (LPARAM{1} << 29)) s.Include(ssAlt);
  return s;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Utilities

TCustomForm* GetParentForm(TControl* Control) {
  // Climbs to the topmost parent and gives null if that is no form. A form without a parent is its
  // own answer.
  if (!Control) return nullptr;
  while (Control->GetParent()) Control = Control->GetParent();
  return dynamic_cast<TCustomForm*>(Control);
}

// For callers that can't go on without a form: it throws where GetParentForm would give null, and
// a null Control is reported with an empty name.
TCustomForm* ValidParentForm(TControl* Control) {
  TCustomForm* f = GetParentForm(Control);
  if (!f) throw EInvalidOperation(u"Control '%s' has no parent window", {Control ? Control->GetName() : String()});
  return f;
}

TControl* GetCaptureControl() {
  if (gCaptureControl) {
    TWinControl* p = gCaptureControl->GetParent();
    // The capture can move to another window without SetCaptureControl being called. The
    // remembered child therefore counts only while its parent's window still holds the capture,
    // and is forgotten otherwise.
    if (!p || !p->HandleAllocated() || GetCapture() != p->GetHandle()) gCaptureControl = nullptr;
  }
  if (gCaptureControl) return gCaptureControl;
  return FindControl(GetCapture());
}

void SetCaptureControl(TControl* Control) {
  // The old capture is dropped first in every case, so passing null simply releases it, and a
  // windowless control without a parent ends up with no capture at all.
  ReleaseCapture();
  gCaptureControl = nullptr;
  if (!Control) return;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    SetCapture(w->GetHandle());
    return;
  }
  if (Control->GetParent()) {
    SetCapture(Control->GetParent()->GetHandle());
    gCaptureControl = Control;
  }
}

// Pos is in screen coordinates. The window under it is found first, then the child control at that
// point; where no child is hit, the window's own control is the target.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  HWND h = WindowFromPoint(Pos);
  TWinControl* w = FindControl(h);
  if (!w) return nullptr;
  TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled);
  return c ? c : w;
}

String GetShortHint(const String& Hint) {
  // Positions count from 1 and 0 means not found. For "Open|Opens a file" the bar is at 5, so the
  // short hint is characters 1 to 4, "Open". Without a bar the whole text serves as both short and
  // long hint.
  Integer i = Pos(u'|', Hint);
  return i == 0 ? Hint : Copy(Hint, 1, i - 1);
}

String GetLongHint(const String& Hint) {
  Integer i = Pos(u'|', Hint);
  return i == 0 ? Hint : Copy(Hint, i + 1);
}

bool IsAccel(Word VK, const String& Str) {
  // Writing i + 1 < size keeps an empty string out of the loop, where size - 1 would wrap around,
  // and ignores a lone ampersand at the end.
  for (std::size_t i = 0; i + 1 < Str.size(); ++i) {
    if (Str[i] != u'&') continue;
    // A doubled ampersand stands for a literal one, so both are skipped. In "Cut && &Paste" the
    // pair is passed over and P is the accelerator.
    if (Str[i + 1] == u'&') {
      ++i;
      continue;
    }
    // The first single ampersand decides the answer; later ones aren't looked at.
    return CharUpper(Str[i + 1]) == CharUpper(static_cast<Char>(VK));
  }
  return false;
}

namespace ControlPaint {

// The font that was selected before is kept and put back by the destructor, so the life of this
// object is the span in which the DC uses Font.
TSelectFont::TSelectFont(HDC DC, TFont* Font) : FDC(DC), FOld(SelectObject(DC, Font->GetHandle())) {}
TSelectFont::~TSelectFont() { SelectObject(FDC, FOld); }

void FillColor(HDC DC, const TRect& Rect, TColor Color) {
  HBRUSH b = CreateSolidBrush(ColorToRGB(Color));
  FillRect(DC, &Rect, b);
  // The brush is made for this one call and has to be deleted here, or each fill would leak a GDI
  // object.
  DeleteObject(b);
}

void DrawDisabledText(HDC DC, const String& Text, TRect& Rect, UINT Flags) {
  int oldMode = SetBkMode(DC, TRANSPARENT);
  COLORREF old = SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
  // The highlight copy is drawn one pixel right and down, then the grey text over it, which gives
  // the embossed look. The shift is made on a copy so that the second pass uses the caller's Rect
  // unmoved.
  TRect r = Rect;
  OffsetRect(&r, 1, 1);
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &r, Flags);
  SetTextColor(DC, GetSysColor(COLOR_GRAYTEXT));
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Flags);
  SetTextColor(DC, old);
  SetBkMode(DC, oldMode);
}

void DrawCaption(HDC DC, TFont* Font, const String& Text, TRect& Rect, UINT Flags, bool Enabled) {
  TSelectFont sel(DC, Font);
  // With DT_CALCRECT nothing is drawn and only Rect is updated, so a disabled caption is measured
  // on the plain path below.
  if (!Enabled && !(Flags & DT_CALCRECT)) {
    DrawDisabledText(DC, Text, Rect, Flags);
    return;
  }
  int oldMode = SetBkMode(DC, TRANSPARENT);
  COLORREF old = SetTextColor(DC, ColorToRGB(Font->GetColor()));
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Flags);
  SetTextColor(DC, old);
  SetBkMode(DC, oldMode);
}

}  // namespace ControlPaint

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  // Perform sends messages through WindowProc, so code that replaces it sees them before the
  // virtual WndProc does.
  WindowProc = [this](TMessage& M) { WndProc(M); };
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // A change made directly to the font object is reported to FontChanged, which cuts the tie to
  // the parent's font.
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
}

TControl::~TControl() {
  if (gCaptureControl == this) {
    // Cleared before ReleaseCapture, because that call notifies the window losing the capture at
    // once, and code run from there must not find this half-destroyed control.
    gCaptureControl = nullptr;
    ReleaseCapture();
  }
  // The application keeps plain pointers to the control under the mouse and the one whose hint is
  // up. Both are cleared here so that they don't outlive the control.
  if (Application) {
    if (Application->FMouseControl == this) Application->FMouseControl = nullptr;
    if (Application->FHintControl == this) {
      Application->FHintControl = nullptr;
      Application->CancelHint();
    }
  }
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) {
    AParent->InsertControl(this);
    // Has to follow InsertControl, since the anchor basis is measured against the new parent's
    // client area.
    UpdateAnchorRules();
  }
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  // Unchanged bounds end here, which also stops a layout that sets the same bounds again from
  // starting another round of alignment.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool resized = AWidth != FWidth || AHeight != FHeight;
  // InvalidateControl works from the current bounds, so it is called once before the fields
  // change, for the area being left, and once after, for the area being taken.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  InvalidateControl(FVisible, false);
  // The anchor basis is renewed before the parent is asked to align, so that the layout starts
  // from the new position.
  UpdateAnchorRules();
  RequestAlign();
  if (resized) Resize();
}

TRect TControl::GetClientRect() { return TRect{0, 0, FWidth, FHeight}; }

// Recurses up the parents, each windowless level adding its own Left and Top. With the parent's
// origin at (100, 50) and this control at (8, 4) the result is (108, 54). Without a parent there
// is no screen position, hence the exception.
TPoint TControl::GetClientOrigin() {
  if (!FParent) throw EInvalidOperation(u"Control '%s' has no parent window", {GetName()});
  TPoint p = FParent->GetClientOrigin();
  return TPoint{p.x + FLeft, p.y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) {
  TPoint o = GetClientOrigin();
  return TPoint{P.x + o.x, P.y + o.y};
}

TPoint TControl::ScreenToClient(TPoint P) {
  TPoint o = GetClientOrigin();
  return TPoint{P.x - o.x, P.y - o.y};
}

TPoint TControl::ClientToParent(TPoint P, TWinControl* AParent) {
  // A null AParent means the direct parent. Each step up adds one control's position: the point
  // (1, 1) in a control at (10, 20) on a panel at (5, 5) becomes (16, 26) for the panel's parent.
  // Running past the top means AParent was no ancestor.
  if (!AParent) AParent = FParent;
  TControl* c = this;
  while (c && c != AParent) {
    P.x += c->FLeft;
    P.y += c->FTop;
    c = c->FParent;
  }
  if (!c) throw EInvalidOperation(u"Control '%s' is not a child of the given parent", {GetName()});
  return P;
}

void TControl::SetClientSize(Integer AWidth, Integer AHeight) {
  TRect r = GetClientRect();
  // The difference between outer and client size is kept as the frame. At width 200 with a client
  // width of 196, asking for 300 sets the width to 304.
  SetBounds(FLeft, FTop, FWidth - r.right + AWidth, FHeight - r.bottom + AHeight);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  TAlign old = FAlign;
  FAlign = Value;
  // An aligned side keeps its natural anchors.
  switch (Value) {
    case alTop: FAnchors = TAnchors{akLeft, akTop, akRight}; break;
    case alBottom: FAnchors = TAnchors{akLeft, akRight, akBottom}; break;
    case alLeft: FAnchors = TAnchors{akLeft, akTop, akBottom}; break;
    case alRight: FAnchors = TAnchors{akRight, akTop, akBottom}; break;
    case alClient: FAnchors = TAnchors{akLeft, akTop, akRight, akBottom}; break;
    default:
      // Only a control that was aligned before falls back to left and top. One coming from alNone
      // keeps the anchors it was given.
      if (old != alNone) FAnchors = TAnchors{akLeft, akTop};
      break;
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  // While the parent is aligning, the moves come from the layout itself. Recording them would
  // replace the basis that the anchors are worked out from.
  if (!FParent || (FParent->FControlState.Contains(csAligning))) return;
  TRect r = FParent->GetClientRect();
  FParent->AdjustClientRect(r);
  FOriginalParentSize = TPoint{r.right - r.left, r.bottom - r.top};
  FAnchorOrigin = TPoint{FLeft, FTop};
  FExplicit = TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignChildren();
}

bool TControl::GetShowing() const { return FVisible && FParent && FParent->GetShowing(); }

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  VisibleChanging();
  FVisible = Value;
  // Sent after the flag has changed, so handlers see the new state, but before the realignment.
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
  // FUpdatingFont is nonzero while this class itself copies or scales the font. Such a change must
  // not clear FParentFont, and the code making it sends CM_FONTCHANGED itself.
  if (FUpdatingFont) return;
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
  if (FAutoSize) AdjustSize();
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value && FParent) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetStyleElements(TStyleElements Value) {
  if (FStyleElements == Value) return;
  FStyleElements = Value;
  Invalidate();
}

void TControl::SetColor(TColor Value) {
  // Assigning the colour the control already has is still an explicit choice, so it ends the tie
  // to the parent's colour without a repaint.
  if (FColor == Value) {
    FParentColor = false;
    return;
  }
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (Value && FParent) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

String TControl::GetText() {
  LRESULT len = Perform(WM_GETTEXTLENGTH, 0, 0);
  if (len <= 0) return String();
  // One character more than the length, because WM_GETTEXT counts the terminating zero in the
  // buffer size but not in its result.
  String s(static_cast<std::size_t>(len) + 1, u'\0');
  LRESULT got = Perform(WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(s.data()));
  // The handler may copy less than the length announced, so the string is cut to what arrived, and
  // the clamp keeps an odd result within the buffer.
  s.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, len)));
  return s;
}

void TControl::SetText(const String& Value) {
  if (GetText() == Value) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  // An equal value is still taken when it was only inherited, as setting it must clear
  // FParentShowHint.
  if (FShowHint == Value && !FParentShowHint) return;
  FShowHint = Value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (Value && FParent) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  // Asks to be told when the menu is destroyed; Notification then clears the pointer.
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
  if (Operation == opRemove && FActionLink && AComponent == FActionLink->GetAction()) FActionLink.reset();
}

TBasicAction* TControl::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) {
    // Held by a local owner until it has its client, so an exception in AssignClient neither leaks
    // the link nor leaves a half-made one in FActionLink. A link that exists already is reused for
    // the next action.
    std::unique_ptr<TControlActionLink> link(CreateActionLink());
    link->AssignClient(this);
    FActionLink = std::move(link);
  }
  FActionLink->SetAction(Value);
  Value->FreeNotification(this);
  // During loading the action only fills in defaults, so properties set on the control itself are
  // kept.
  ActionChange(Value, GetComponentState().Contains(csLoading));
}

TControlActionLink* TControl::CreateActionLink() { return new TControlActionLink(); }

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  // With CheckDefaults a caption counts as unset when it is empty or equal to the control's name,
  // and Enabled is taken over only while it is still true. Otherwise both are copied.
  if (!CheckDefaults || GetCaption().empty() || GetCaption() == GetName()) SetCaption(action->GetCaption());
  if (!CheckDefaults || GetEnabled()) SetEnabled(action->GetEnabled());
}

bool TControl::GetMouseCapture() { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  // Passing false does nothing unless this control holds the capture, so one control can't release
  // another's by this call.
  if (GetMouseCapture() == Value) return;
  SetCaptureControl(Value ? this : nullptr);
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  // The control is painted as part of its parent's window, so its bounds are invalidated there. An
  // opaque control covers its area, so the background isn't erased.
  TRect r = GetBoundsRect();
  InvalidateRect(FParent->GetHandle(), &r, IsOpaque ? FALSE : TRUE);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& v = FParent->FControls;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // FControls is kept in z-order with the topmost control last. A control with a window must also
  // be moved among the system's windows.
  v.push_back(this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& v = FParent->FControls;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // The front of the list is the bottom of the z-order.
  v.insert(v.begin(), this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->GetHandle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A direct call, not a queued message: it works without a window, and the result is 0 unless a
  // handler sets one.
  TMessage m{Msg, WParam, LParam, 0};
  if (WindowProc) WindowProc(m);
  else WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (Message.Msg) {
        case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
          // Double click and press are 2 apart for each of the three buttons, so one subtraction
          // turns any of them into a plain press. It comes before the switch below, which then
          // sees the changed message.
          Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
          break;
      }
    }
    switch (Message.Msg) {
      case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: FControlState.Include(csLButtonDown); break;
      case WM_LBUTTONUP: FControlState.Exclude(csLButtonDown); break;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    case WM_LBUTTONUP: WMLButtonUp(Message); return;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: WMRButtonDown(Message); return;
    case WM_RBUTTONUP: WMRButtonUp(Message); return;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: WMMButtonDown(Message); return;
    case WM_MBUTTONUP: WMMButtonUp(Message); return;
    case WM_MOUSEMOVE: WMMouseMove(Message); return;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_COLORCHANGED: CMColorChanged(Message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); return;
    case CM_TEXTCHANGED: CMTextChanged(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_HINTSHOW: CMHintShow(Message); return;
    // Messages without a handler here end in DefaultHandler, which answers the text messages and
    // ignores the rest.
    default: DefaultHandler(Message); return;
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<Char*>(Message.LParam);
      std::size_t max = Message.WParam;
      if (!buf || max == 0) {
        Message.Result = 0;
        return;
      }
      // One place is kept for the terminating zero. "Caption" into a buffer of 5 copies 4
      // characters, "Capt", and returns 4.
      std::size_t n = std::min(FText.size(), max - 1);
      std::copy_n(FText.data(), n, buf);
      buf[n] = 0;
      Message.Result = static_cast<LRESULT>(n);
      return;
    }
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FText.size()); return;
    case WM_SETTEXT: {
      auto* s = reinterpret_cast<const Char*>(Message.LParam);
      FText = s ? String(s) : String();
      Message.Result = 1;
      return;
    }
    default: return;
  }
}

void TControl::SendCancelMode(TControl* Sender) {
  // A mouse press ends what other controls are in the middle of (a dropped list, a drag).
  TWinControl* top = FParent;
  while (top && top->GetParent()) top = top->GetParent();
  if (!top) top = dynamic_cast<TWinControl*>(this);
  if (top && top->HandleAllocated()) {
    HWND focus = GetFocus();
    TWinControl* f = FindControl(focus);
    // Only the focused control is told, and not when it is the sender, so a press inside a control
    // doesn't cancel its own work.
    if (f && f != Sender && f->HandleAllocated()) f->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
  }
}

bool TControl::IsParentOf(const TControl* AControl) const {
  while (AControl) {
    // Steps to the parent before comparing, so a control isn't its own parent, while indirect
    // ancestors do count.
    AControl = AControl->GetParent();
    if (AControl == this) return true;
  }
  return false;
}

namespace {

TShiftState MouseShift(const TMessage& M) { return KeysToShiftState(static_cast<WORD>(M.WParam)); }

}  // namespace

void TControl::WMLButtonDown(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  // The capture brings the button release here even if the pointer has left the control by then;
  // csClicked marks that the press began here.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  MouseDown(mbLeft, MouseShift(Message), MessageXPos(Message), MessageYPos(Message));
}

void TControl::WMLButtonDblClk(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // csClicked isn't set for the second press, so the release after a double click doesn't raise
  // another Click.
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  MouseDown(mbLeft, MouseShift(Message) + ssDouble, MessageXPos(Message), MessageYPos(Message));
}

void TControl::WMLButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  // The capture is given up before Click runs, so a handler that opens a window or a menu doesn't
  // start with the mouse still captured.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    // Cleared before Click so that messages handled inside it can't click a second time. A release
    // outside the client area gives no Click, though MouseUp still follows.
    FControlState.Exclude(csClicked);
    TRect r = GetClientRect();
    if (PtInRect(&r, MessagePos(Message))) Click();
  }
  MouseUp(mbLeft, MouseShift(Message), MessageXPos(Message), MessageYPos(Message));
}

// The right and middle buttons: no capture and no click, just the mouse virtuals.
void TControl::OtherButtonDown(TMessage& Message, TMouseButton Button) {
  SendCancelMode(this);
  DefaultHandler(Message);
  MouseDown(Button, MouseShift(Message), MessageXPos(Message), MessageYPos(Message));
}

void TControl::OtherButtonUp(TMessage& Message, TMouseButton Button) {
  DefaultHandler(Message);
  MouseUp(Button, MouseShift(Message), MessageXPos(Message), MessageYPos(Message));
}

void TControl::WMRButtonDown(TMessage& Message) { OtherButtonDown(Message, mbRight); }
void TControl::WMRButtonUp(TMessage& Message) { OtherButtonUp(Message, mbRight); }
void TControl::WMMButtonDown(TMessage& Message) { OtherButtonDown(Message, mbMiddle); }
void TControl::WMMButtonUp(TMessage& Message) { OtherButtonUp(Message, mbMiddle); }

void TControl::WMMouseMove(TMessage& Message) {
  DefaultHandler(Message);
  MouseMove(MouseShift(Message), MessageXPos(Message), MessageYPos(Message));
}

void TControl::CMMouseWheel(TMessage& Message) {
  TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
  // The delta is signed, so the cast to SHORT matters: a high word of 0xFF88 is -120, not 65416.
  auto delta = static_cast<SHORT>(HIWORD(Message.WParam));
  TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  Message.Result = DoMouseWheel(shift, delta, p) ? 1 : 0;
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // What is left of a partial turn is dropped when the wheel changes direction.
  if ((FWheelAccumulator < 0) != (WheelDelta < 0)) FWheelAccumulator = 0;
  FWheelAccumulator += WheelDelta;
  // Fine wheels send less than a notch at a time, so deltas add up until a full WHEEL_DELTA of 120
  // is reached. Three of 50 make 150: one step up, with 30 carried over. A single -240 makes two
  // steps down.
  while (FWheelAccumulator <= -WHEEL_DELTA || FWheelAccumulator >= WHEEL_DELTA) {
    bool down = FWheelAccumulator < 0;
    FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
    // The step is called before handled is tested, so a later notch still runs after an earlier
    // one was handled.
    handled = (down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  if (FBiDiMode == Value) return;
  FBiDiMode = Value;
  Perform(CM_BIDIMODECHANGED, 0, 0);
  Invalidate();
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

// Passes true because FVisible is already false when the control is being hidden, and its area
// must be redrawn then too. In that case the background is erased, even for an opaque control.
void TControl::CMVisibleChanged(TMessage& Message) { InvalidateControl(true, Message.WParam && FControlStyle.Contains(csOpaque)); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
  // Without the guard, Assign would reach FontChanged and clear FParentFont, and the control would
  // stop following its parent after the first change.
  ++FUpdatingFont;
  FFont->Assign(FParent->GetFont());
  --FUpdatingFont;
  Perform(CM_FONTCHANGED, 0, 0);
  if (FAutoSize) AdjustSize();
}

void TControl::CMParentColorChanged(TMessage&) {
  if (!FParentColor || !FParent) return;
  SetColor(FParent->GetColor());
  // SetColor has just cleared the flag as if for an explicit colour, so it is set again to keep
  // following the parent.
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent) {
    FShowHint = FParent->GetShowHint();
  }
}

void TControl::CMTextChanged(TMessage&) {
  if (FAutoSize) AdjustSize();
  Invalidate();
}

void TControl::CMMouseEnter(TMessage&) {
  FMouseInControl = true;
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&) {
  FMouseInControl = false;
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMHintShow(TMessage& Message) {
  // The hint of the control under the pointer; an empty one shows nothing.
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (info && info->HintStr.empty()) Message.Result = 1;
}

void TControl::Click() {
  // An OnClick handler takes precedence; the action is executed only when there is none.
  if (OnClick) OnClick(this);
  else if (FActionLink) FActionLink->Execute(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// The base class has no preferred size. An override writes the wanted size into the two arguments
// and returns true to have AdjustSize apply it.
bool TControl::CanAutoSize(Integer&, Integer&) { return false; }

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  if (!FAutoSize) return;
  Integer w = FWidth, h = FHeight;
  if (CanAutoSize(w, h) && (w != FWidth || h != FHeight)) SetBounds(FLeft, FTop, w, h);
}

void TControl::ScaleBy(Integer M, Integer D) { ChangeScale(M, D); }

namespace {
Integer DpiChangeDepth = 0;   // forms scaling for WM_DPICHANGED, nested
}  // namespace

bool TControl::IsDpiChange() { return DpiChangeDepth > 0; }

void TControl::ScaleForDpiChange(Integer M, Integer D) {
  ++DpiChangeDepth;
  // Lowers the depth even if ChangeScale throws; a count left too high would make IsDpiChange stay
  // true.
  const auto leave = ScopeExit([] { --DpiChangeDepth; });
  ChangeScale(M, D);
}

void TControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  // The edges are scaled and the size is taken from them, so controls that touch still touch. At
  // 4/3, left 10 and width 10 give edges 13 and 27, width 14. Scaling the width alone would give
  // 13 and leave a gap before a neighbour at 20, which moves to 27.
  Integer l = MulDiv(FLeft, M, D), t = MulDiv(FTop, M, D);
  Integer r = MulDiv(FLeft + FWidth, M, D), b = MulDiv(FTop + FHeight, M, D);
  // A font that follows the parent is left alone here, as CMParentFontChanged copies it from
  // there.
  if (!FParentFont) {
    ++FUpdatingFont;
    FFont->SetHeight(MulDiv(FFont->GetHeight(), M, D));
    --FUpdatingFont;
    Perform(CM_FONTCHANGED, 0, 0);
  }
  SetBounds(l, t, r - l, b - t);
}

// ---------------------------------------------------------------------------------------------
// Canvas of a control

namespace {

// The canvases that hold a DC of their own; the GUI thread alone uses them.
std::vector<TControlCanvas*>& CanvasesWithDC() {
  static std::vector<TControlCanvas*> canvases;
  return canvases;
}

}  // namespace

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* AControl) {
  if (FControl == AControl) return;
  // The DC held so far belongs to the old control's window, so it goes back before the control is
  // changed.
  FreeHandle();
  FControl = AControl;
}

void TControlCanvas::FreeHandle() {
  // A DC handed in through SetHandle isn't owned, and this leaves it alone.
  if (!FOwnDC) return;
  HDC dc = FOwnDC;
  // Cleared before SetHandle, so that a call back into this canvas finds no owned DC to free or
  // present again. The canvas lets go of the DC before it is released.
  FOwnDC = nullptr;
  SetHandle(nullptr);
  ReleaseDC(FWindow, dc);
  FWindow = nullptr;
  std::erase(CanvasesWithDC(), this);
}

void TControlCanvas::CreateHandle() {
  FreeHandle();
  if (!FControl) return;
  auto* w = dynamic_cast<TWinControl*>(FControl);
  // A control without a window draws on its parent's; without a parent either, the canvas stays
  // without a handle.
  TWinControl* host = w ? w : FControl->GetParent();
  if (!host) return;
  FWindow = host->GetHandle();
  FOwnDC = GetDC(FWindow);
  if (!FOwnDC) return;
  CanvasesWithDC().push_back(this);
  if (!w) {
    // The control's own rectangle of its parent's DC.
    SetViewportOrgEx(FOwnDC, FControl->GetLeft(), FControl->GetTop(), nullptr);
    // The clip rectangle is in logical coordinates, so it starts at 0, 0 only because the origin
    // was moved to the control's corner first.
    IntersectClipRect(FOwnDC, 0, 0, FControl->GetWidth(), FControl->GetHeight());
  }
  SetHandle(FOwnDC);
}

void TControlCanvas::Changed() {
  TCanvas::Changed();
  // During a paint the DC comes from outside and FOwnDC is null, so only drawing done outside a
  // paint is presented here.
  if (FOwnDC) PresentWindowDC(FOwnDC);
}

void FreeDeviceContexts(HWND Window) {
  // Walks a copy of the list, because FreeHandle removes the canvas from the original.
  for (TControlCanvas* canvas : std::vector<TControlCanvas*>(CanvasesWithDC()))
    if (canvas->FWindow == Window) canvas->FreeHandle();
}

// ---------------------------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    // The DC to paint on comes in WParam, and without one nothing is drawn.
    if (Message.WParam) {
      FCanvas->Lock();
      // A DC the canvas fetched for itself is given back before the paint DC takes its place.
      FCanvas->FreeHandle();
      FCanvas->SetHandle(reinterpret_cast<HDC>(Message.WParam));
      FCanvas->GetFont()->Assign(GetFont());
      // Runs even if Paint throws. The DC belongs to the sender, so the canvas only forgets it and
      // doesn't release it.
      const auto undo = ScopeExit([&] {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
      });
      Paint();
    }
    return;
  }
  inherited::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

// Gives back a DC the canvas may still hold before the TWinControl part is destroyed.
TCustomControl::~TCustomControl() { FCanvas->SetControl(nullptr); }

void TCustomControl::PaintWindow(HDC DC) {
  // The same steps as for a graphic control, with the brush also set to the control's colour. DC
  // stays the caller's, so it is only detached afterwards.
  FCanvas->Lock();
  FCanvas->FreeHandle();
  FCanvas->SetHandle(DC);
  FCanvas->GetFont()->Assign(GetFont());
  FCanvas->GetBrush()->SetColor(GetColor());
  const auto undo = ScopeExit([&] {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  });
  Paint();
}
