/*
 * Draws the dropdown's button and turns a mouse release on it into a click for the edit. The
 * holder creates the speed button as its child and sizes it; the speed button draws everything
 * visible and climbs back through its parent to the holder, and through the holder's owner to the
 * edit, for colours, font and enabled or dropped state. Either link may be absent, so the paint
 * code tests both. Size requests pass through AdjustWinSize, which fixes the width and lays out
 * the speed button. Mouse-up events travel the other way: speed button, ButtonMouseUp, focus
 * change, then the holder's OnClick.
 */
#include "lib/dropdown/NeoDropDownEditButton.h"

#include "lib/base/ATXPVS.h"
#include "lib/base/NeoSetter.h"
#include "lib/base/NeoStyleIF.h"
#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "platform/rtl/Math.h"

// ---------------------------------------------------------------------------------------------
// TNeoDropDownSpeedButton

TNeoDropDownSpeedButton::TNeoDropDownSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  // Asked once per button; whether a theme is active is asked again at each paint in
  // DoVisualStyles.
  FIsWinXP = ComCtlV6Available();
}

void TNeoDropDownSpeedButton::SetButtonStyle(TButtonStyle Value) {
  FButtonStyle = Value;
  Invalidate();
}

void TNeoDropDownSpeedButton::SetEtched(bool Value) {
  if (AssignChanged(FEtched, Value)) Invalidate();
}

void TNeoDropDownSpeedButton::SetFocused(bool Value) {
  if (AssignChanged(FFocused, Value)) Invalidate();
}

// The base class handles the message first; then entering sets the hot flag and leaving clears it,
// with a repaint either way.
void TNeoDropDownSpeedButton::Dispatch(TMessage& Message) {
  inherited::Dispatch(Message);
  if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    FHot = Message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
}

bool TNeoDropDownSpeedButton::Pressed() const {
  return (GetState() == bsDown || GetState() == bsExclusive) && !FUp;
}

void TNeoDropDownSpeedButton::Paint() {
  if (FButtonStyle == bsDropDown) PaintDropDownButton();
  else PaintPushButton();
}

TDropDownEditButton* TNeoDropDownSpeedButton::Holder() const { return dynamic_cast<TDropDownEditButton*>(GetParent()); }

// Goes by the holder's owner, not its parent, because the edit is the component passed to the
// holder's constructor.
TNeoCustomDropDown* TNeoDropDownSpeedButton::Edit() const {
  TDropDownEditButton* holder = Holder();
  return holder ? dynamic_cast<TNeoCustomDropDown*>(holder->GetOwner()) : nullptr;
}

bool TNeoDropDownSpeedButton::DoVisualStyles() const {
  // The order matters: the IsThemeActive pointer is tested before it is called, and the remaining
  // pointers are tested so that OpenTheme and the paint methods can call them without checks.
  return FIsWinXP && ATXPVS::IsThemeActive && ATXPVS::IsThemeActive() && ATXPVS::OpenThemeData &&
         ATXPVS::DrawThemeBackground && ATXPVS::CloseThemeData;
}

// The caller must close a non-null handle with CloseThemeData. The HandleAllocated test keeps
// painting from creating the parent's window as a side effect of GetHandle.
HTHEME TNeoDropDownSpeedButton::OpenTheme(const Char* ClassName) const {
  TWinControl* parent = GetParent();
  if (!parent || !parent->HandleAllocated()) return nullptr;
  return ATXPVS::OpenThemeData(parent->GetHandle(), ClassName);
}

void TNeoDropDownSpeedButton::PaintDropDownButton() {
  TDropDownEditButton* holder = Holder();
  // An explicit button colour takes precedence over a glyph, the theme and the classic look;
  // clNone means no explicit colour.
  if (holder && holder->GetButtonColor() != clNone) {
    PaintColoredDropDownButton(holder);
    return;
  }
  TCanvas* canvas = GetCanvas();
  const TRect client = GetClientRect();
  const Integer w = GetWidth(), h = GetHeight();
  TBitmap* glyph = GetGlyph();
  if (glyph && !glyph->GetEmpty()) {
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->GetPen()->SetColor(static_cast<TColor>(0x808080));
    canvas->Rectangle(client);
    glyph->SetTransparent(true);
    // Centres the glyph: 10 pixels wide in a 16 pixel button gives x = 3. A glyph as large as the
    // button or larger starts at 0 and is cut at the right or bottom.
    const Integer x = glyph->GetWidth() < w ? (w - glyph->GetWidth()) / 2 : 0;
    const Integer y = glyph->GetHeight() < h ? (h - glyph->GetHeight()) / 2 : 0;
    canvas->Draw(x, y, glyph);
    return;
  }
  TNeoCustomDropDown* edit = Edit();
  // A missing holder or edit does not disable the look, while a read-only edit shows the button as
  // disabled.
  const bool enabled = (!holder || holder->GetEnabled()) && (!edit || (edit->GetEnabled() && !edit->GetReadOnly()));
  const bool dropped = edit && edit->GetDroppedDown();
  if (DoVisualStyles() && holder && holder->HandleAllocated()) {
    TRect r = client;
    // For a 16 by 25 client area the first branch gives left 1, top 0, right 16, bottom 25; the
    // second gives 1, -1, 17, 26. Both leave the leftmost pixel column free.
    if (HasLocaleInfoEx()) {
      r.left += 1;
    } else {
      InflateRect(&r, 1, 1);
      r.left += 2;
    }
    int part = CP_DROPDOWNBUTTON;
    // The background is filled before the rectangle grows by one pixel at the right, top and
    // bottom, so the part's outermost pixels on those sides fall outside the client area.
    if (IsWindows10() || IsWindows6x()) {
      canvas->GetBrush()->SetColor(clWindow);
      canvas->GetPen()->SetColor(clWindow);
      canvas->Rectangle(r);
      r.right += 1;
      r.top -= 1;
      r.bottom += 1;
      part = CP_DROPDOWNBUTTONRIGHT;
    }
    int state = CBXS_DISABLED;
    // Disabled wins over everything, and an open list keeps the button pressed after the mouse is
    // released; hot shows only when neither applies.
    if (enabled) state = Pressed() || dropped ? CBXS_PRESSED : FHot ? CBXS_HOT : CBXS_NORMAL;
    if (HTHEME theme = OpenTheme(u"combobox")) {
      ATXPVS::DrawThemeBackground(theme, canvas->GetHandle(), part, state, &r, nullptr);
      ATXPVS::CloseThemeData(theme);
    }
    return;
  }
  inherited::Paint();
  canvas->GetPen()->SetWidth(1);
  canvas->GetPen()->SetColor(clBtnFace);
  // Draws over the top and left edges of the base class's button, first the outer line, then the
  // inner one.
  canvas->Polyline({TPoint{w - 2, 0}, TPoint{0, 0}, TPoint{0, h - 1}});
  canvas->GetPen()->SetColor(clWhite);
  canvas->Polyline({TPoint{w - 3, 1}, TPoint{1, 1}, TPoint{1, h - 2}});
  canvas->GetBrush()->SetColor(clBlack);
  canvas->GetPen()->SetColor(clBlack);
  // The arrow sits at fixed pixels, with its base from x 5 to 11 and its tip at x 8, the middle of
  // the default 16 pixel width.
  canvas->Polygon({TPoint{5, 7}, TPoint{11, 7}, TPoint{8, 10}});
}

void TNeoDropDownSpeedButton::PaintPushButton() {
  TCanvas* canvas = GetCanvas();
  // The font must be set before any text is drawn, since both caption paths below use the canvas
  // font.
  if (TNeoCustomDropDown* edit = Edit()) canvas->GetFont()->Assign(edit->GetFont());
  const TRect bounds{0, 0, GetWidth(), GetHeight()};
  const TRect client = GetClientRect();
  const bool down = Pressed();
  if (DoVisualStyles()) {
    canvas->FillRect(bounds);
    TRect r{0, 0, GetWidth() + 1, GetHeight() + 1};
    // Later tests override earlier ones, so the priority is disabled, then pressed, then hot, then
    // normal.
    int state = PBS_NORMAL;
    if (FHot) state = PBS_HOT;
    if (down) state = PBS_PRESSED;
    if (!GetEnabled()) state = PBS_DISABLED;
    if (HTHEME theme = OpenTheme(u"button")) {
      ATXPVS::DrawThemeBackground(theme, canvas->GetHandle(), BP_PUSHBUTTON, state, &r, nullptr);
      ATXPVS::CloseThemeData(theme);
    }
    TRect inner = client;
    InflateRect(&inner, -2, -2);
    PaintThemedPushContent(inner, down);
    return;
  }
  // The etched or raised edge and the caption drawing below apply to flat buttons; otherwise the
  // base class paints the whole button.
  if (!GetFlat()) {
    inherited::Paint();
    return;
  }
  canvas->FillRect(bounds);
  canvas->GetBrush()->SetColor(clBtnFace);
  canvas->FillRect(bounds);
  TRect edge = client;
  edge.right += 1;
  edge.bottom += 1;
  DrawEdge(canvas->GetHandle(), &edge, FEtched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT | (down ? BF_FLAT : 0));
  // Glyph and caption move one pixel right and down while pressed.
  const Integer shift = down ? 1 : 0;
  TBitmap* glyph = GetGlyph();
  if (glyph && !glyph->GetEmpty()) {
    TRect r = client;
    InflateRect(&r, -3, -3);
    OffsetRect(&r, shift, shift);
    DrawTransparentBitmap(canvas, glyph, clBtnFace, r);
  }
  const String caption = GetCaption();
  if (!caption.empty()) {
    TRect r = client;
    InflateRect(&r, -3, -1);
    OffsetRect(&r, shift, shift);
    // A clear brush keeps the text from painting a background box over the button face. DT_VCENTER
    // takes effect only together with DT_SINGLELINE.
    canvas->GetBrush()->SetStyle(bsClear);
    DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void TNeoDropDownSpeedButton::PaintThemedPushContent(TRect Inner, bool Down) {
  TCanvas* canvas = GetCanvas();
  const String caption = GetCaption();
  const Integer shift = Down ? 1 : 0;
  TBitmap* glyph = GetGlyph();
  const bool hasGlyph = glyph && !glyph->GetEmpty();
  Integer glyphWidth = 0;
  if (hasGlyph) {
    glyphWidth = glyph->GetWidth();
    const Integer iw = Inner.right - Inner.left, ih = Inner.bottom - Inner.top;
    Integer x = Inner.left, y = Inner.top;
    // A glyph beside a caption starts 2 pixels into Inner, and a lone glyph is centred. In a 40
    // pixel wide button Inner runs from 2 to 38, so a 16 pixel glyph starts at 4 with a caption
    // and at 12 without one.
    if (!caption.empty()) x = Inner.left + 2;
    else if (glyphWidth < iw) x = Inner.left + (iw - glyphWidth) / 2;
    if (glyph->GetHeight() < ih) y = Inner.top + (ih - glyph->GetHeight()) / 2;
    glyph->SetTransparent(true);
    canvas->Draw(x + shift, y + shift, glyph);
  }
  if (caption.empty()) return;
  canvas->GetBrush()->SetStyle(bsClear);
  TRect r;
  UINT format = DT_VCENTER | DT_SINGLELINE;
  if (hasGlyph) {
    // Text starts where the glyph ends: with Inner.left 2 and a 16 pixel glyph, that is x = 20.
    r = TRect{Inner.left + glyphWidth + 2, Inner.top - 1, Inner.right, Inner.bottom - 1};
    format |= DT_LEFT;
  } else {
    // Without a glyph the caption is centred in the client rectangle, not in Inner, with the same
    // margins as the flat look.
    r = GetClientRect();
    InflateRect(&r, -3, -1);
    OffsetRect(&r, shift, shift);
    format |= DT_CENTER;
  }
  DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &r, format);
}

void TNeoDropDownSpeedButton::PaintColoredDropDownButton(TDropDownEditButton* Holder) {
  TCanvas* canvas = GetCanvas();
  FDPIScale = ControlScaleFactor(this, canvas);
  const Double s = FDPIScale;
  const TRect r = GetClientRect();
  const bool pressed = Pressed();
  // Pressed overrides hot, as it does for the arrow colour below. The hot and down colours are
  // used as they stand, with no fallback to the normal colour.
  TColor fill = Holder->GetButtonColor();
  if (FHot) fill = Holder->GetButtonColorHot();
  if (pressed) fill = Holder->GetButtonColorDown();
  canvas->GetBrush()->SetColor(fill);
  canvas->GetPen()->SetColor(fill);
  canvas->FillRect(r);
  auto* edit = dynamic_cast<TNeoCustomDropDown*>(Holder->GetOwner());
  // The line down the left side separates the button from the text area in the edit's border
  // colour.
  if (edit && edit->GetBorderColor() != clNone) {
    canvas->GetPen()->SetColor(edit->GetBorderColor());
    canvas->MoveTo(r.left, r.top);
    canvas->LineTo(r.left, r.bottom);
  }
  TColor arrow = Holder->GetButtonTextColor();
  if (FHot) arrow = Holder->GetButtonTextColorHot();
  if (pressed) arrow = Holder->GetButtonTextColorDown();
  canvas->GetPen()->SetColor(arrow);
  canvas->GetPen()->SetWidth(static_cast<Integer>(Trunc(s)));
  const Integer cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
  auto scaled = [s](Integer X) { return static_cast<Integer>(Round(s * X)); };
  // The chevron's shape depends on whether the rounded scale is even. At scale 1 it runs from
  // (cx-3, cy-1) through (cx, cy+2) to (cx+4, cy-2). Polyline leaves out its final pixel, so the
  // end point lies one step further and the visible arm stops at (cx+3, cy-1), mirroring the left
  // one.
  if (static_cast<Integer>(Round(s)) % 2 == 0)
    canvas->Polyline({TPoint{cx - scaled(4), cy - scaled(2)}, TPoint{cx, cy + scaled(1) + 1},
                      TPoint{cx + scaled(4) + 1, cy - scaled(2) - 1}});
  else
    canvas->Polyline({TPoint{cx - scaled(3), cy - scaled(1)}, TPoint{cx, cy + scaled(2)},
                      TPoint{cx + scaled(3) + 1, cy - scaled(1) - 1}});
  canvas->GetPen()->SetWidth(1);
}

// ---------------------------------------------------------------------------------------------
// TDropDownEditButton

TDropDownEditButton::TDropDownEditButton(TComponent* AOwner) : TWinControl(AOwner) {
  TControlStyle style = GetControlStyle();
  style.Exclude(csAcceptsControls);
  style.Exclude(csSetCaption);
  style.Include(csOpaque);
  SetControlStyle(style);
  // The speed button must exist before SetBounds below, because AdjustWinSize lays it out and does
  // nothing without it.
  CreateButton();
  FButton->SetButtonStyle(bsDropDown);
  // An owner that is not a windowed control leaves this null, and a click can then focus the
  // holder itself.
  FFocusControl = dynamic_cast<TWinControl*>(AOwner);
  SetBounds(GetLeft(), GetTop(), 16, 25);
}

void TDropDownEditButton::CreateButton() {
  // The holder owns the speed button and frees it as its component, so the handler may capture
  // this.
  FButton = new TNeoDropDownSpeedButton(this);
  FButton->OnClick = [](TObject*) {};
  FButton->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    ButtonMouseUp(Sender, Button, Shift, X, Y);
  };
  FButton->SetVisible(true);
  FButton->SetEnabled(GetEnabled());
  FButton->SetParent(this);
  FButton->SetCaption(String());
}

void TDropDownEditButton::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  // Asks to be told when the control is destroyed, so that Notification can clear the pointer.
  // Null is accepted and just removes the target.
  if (Value) Value->FreeNotification(this);
}

// Glyph, glyph count and caption are stored in the speed button alone; the holder keeps no copy.
TBitmap* TDropDownEditButton::GetGlyph() const { return FButton->GetGlyph(); }
void TDropDownEditButton::SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
TNumGlyphs TDropDownEditButton::GetNumGlyphs() const { return FButton->GetNumGlyphs(); }
void TDropDownEditButton::SetNumGlyphs(TNumGlyphs Value) { FButton->SetNumGlyphs(Value); }
String TDropDownEditButton::GetButtonCaption() const { return FButton->GetCaption(); }
void TDropDownEditButton::SetButtonCaption(const String& Value) { FButton->SetCaption(Value); }

// W is overwritten and H is kept: a request for 40 by 21 with FBWidth at 16 becomes 16 by 21.
void TDropDownEditButton::AdjustWinSize(Integer& W, Integer& H) {
  if (!FButton) return;
  // While a form loads at run time the sizes pass unchanged; Loaded applies the fixed width
  // afterwards.
  if (GetComponentState().Contains(csLoading) && !GetComponentState().Contains(csDesigning)) return;
  W = FBWidth;
  FButton->SetBounds(0, 0, W, H);
}

void TDropDownEditButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  Integer w = AWidth, h = AHeight;
  AdjustWinSize(w, h);
  inherited::SetBounds(ALeft, ATop, w, h);
}

void TDropDownEditButton::Loaded() {
  inherited::Loaded();
  Integer w = GetWidth(), h = GetHeight();
  AdjustWinSize(w, h);
  // Calls the inherited SetBounds because w and h are already adjusted.
  if (w != GetWidth() || h != GetHeight()) inherited::SetBounds(GetLeft(), GetTop(), w, h);
}

void TDropDownEditButton::ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button != mbLeft) return;
  // Focus moves before OnClick runs, so the click handler finds it already settled. CanFocus is
  // tested because SetFocus fails on a hidden or disabled control.
  if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
    FFocusControl->SetFocus();
  else if (GetTabStop() && !Focused() && CanFocus())
    SetFocus();
  if (Sender == FButton && OnClick) OnClick(this);
}

void TDropDownEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Without this, a later click would use a destroyed control.
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TDropDownEditButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE: {
      Integer w = GetWidth(), h = GetHeight();
      AdjustWinSize(w, h);
      // Setting the bounds can raise another WM_SIZE; once the width equals FBWidth there is
      // nothing left to correct, and the chain ends.
      if (w != GetWidth() || h != GetHeight()) inherited::SetBounds(GetLeft(), GetTop(), w, h);
      Message.Result = 0;
      return;
    }
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(Message);
      // The speed button follows the holder's enabled state after the base class has handled the
      // change; in the designer it is left as it is.
      if (FButton && !GetComponentState().Contains(csDesigning)) FButton->SetEnabled(GetEnabled());
      return;
    default: inherited::Dispatch(Message);
  }
}
