/*
 * Runs and paints a windowless button that works as a push button, a check button or a member of a
 * group. Mouse handlers, SetDown and group messages change the shared FState, FDown and
 * FMouseInControl and ask for a repaint; Paint first reconciles that state, then draws a face and
 * lays the glyph and caption over it. Buttons of one non-zero group index stay in step through a
 * message their parent broadcasts. Colours come from a table of looks, set directly or picked from
 * the Windows theme. The action link at the end carries an action's caption, checked state and
 * group index to the button.
 */
#include "lib/grid/core/NeoGridButton.h"

#include "lib/base/NeoSetter.h"
#include "lib/base/NeoStyleIF.h"
#include "lib/base/NeoXPVS.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Themes.h"
#include "platform/win/UxTheme.h"

namespace {

constexpr Integer GradientSteps = 16;
// Width of the strip at the right edge, shared by the hit test in MouseDown, the separator line
// and the arrow.
constexpr Integer DropDownWidth = 12;
constexpr UINT WM_THEMECHANGED_ = 0x031A;

// clNone gives an invisible pen, so shapes drawn next have no outline. The width is reset because
// the canvas pen is shared by all the painting steps.
void SetPenColor(TCanvas* C, TColor Color) {
  C->GetPen()->SetWidth(1);
  if (Color == clNone) {
    C->GetPen()->SetStyle(psClear);
    return;
  }
  C->GetPen()->SetStyle(psSolid);
  C->GetPen()->SetColor(Color);
}

void FillWith(TCanvas* C, const TRect& R, TColor Color) {
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(Color);
  C->FillRect(R);
}

// The colours of one look: Color, ColorTo, Hot, HotTo, Down, DownTo, Checked, CheckedTo, the down
// and hot borders.
struct TLook {
  TColor Color, ColorTo, Hot, HotTo, Down, DownTo, Checked, CheckedTo, BorderDown, BorderHot;
};
// Indexed by the Value of SetLook, which must stay within the table. A To colour of clNone means a
// plain fill instead of a gradient. Literals hold blue in the high byte: 0xCCF4FF is red 255,
// green 244, blue 204.
constexpr TLook Looks[7] = {
    {0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE},
    {clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31},
    {0xFDEADA, 0xE4AE88, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {0xCFF0EA, 0x8CC0B1, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {0xECE2E1, 0xB39698, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone},
    {0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080}};

// The text format of DrawText flags for right-to-left reading and alignment.
TTextFormat BiDiFormat(UINT Flags) {
  TTextFormat f;
  if (Flags & DT_RIGHT) f.Include(tfRight);
  if (Flags & DT_RTLREADING) f.Include(tfRtlReading);
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Unit routines

Integer DetectXPColorScheme() {
  // The NeoXPVS entries are function pointers and may be null, so they are tested before use. Zero
  // stands both for no active theme and for a scheme name not listed here.
  if (!IsWindowsXPOrNewer()) return 0;
  if (!NeoXPVS::IsThemeActive || !NeoXPVS::IsThemeActive() || !NeoXPVS::GetCurrentThemeName) return 0;
  // Zeroed buffers with a passed length one short of their size keep a terminator at the end.
  Char file[256] = {}, color[256] = {}, size[256] = {};
  NeoXPVS::GetCurrentThemeName(file, 255, color, 255, size, 255);
  String name(color);
  if (name == u"NormalColor") return 1;
  if (name == u"HomeStead") return 2;
  if (name == u"Metallic") return 3;
  return 0;
}

// Draws the gradient as Steps solid rectangles. Band i has the start colour plus i steps, so the
// last one stops a step short of ToColor: from 0 to 160 in 16 steps it ends at 150.
void PaintGradientBands(TCanvas* Canvas, TColor FromColor, TColor ToColor, TColor BorderColor, Integer Steps,
                        TRect Rect, bool Horizontal) {
  if (!Canvas) return;
  if (Steps == 0) Steps = 1;
  // System colours such as clBtnFace have no channels of their own, so both ends are resolved to
  // RGB before the arithmetic.
  COLORREF from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  auto part = [](COLORREF c, int Shift) { return static_cast<Integer>((c >> Shift) & 0xFF); };
  double stepR = (part(to, 0) - part(from, 0)) / static_cast<double>(Steps);
  double stepG = (part(to, 8) - part(from, 8)) / static_cast<double>(Steps);
  double stepB = (part(to, 16) - part(from, 16)) / static_cast<double>(Steps);
  Integer extent = Horizontal ? Rect.right - Rect.left : Rect.bottom - Rect.top;
  double band = extent / static_cast<double>(Steps);
  // The extra pixel makes bands overlap, which hides gaps left by rounding. A side of 22 in 16
  // steps has bands 1.375 apart, drawn 2 long at offsets 0, 1, 3, 4 and so on.
  Integer length = Round(band) + 1;
  Canvas->GetBrush()->SetStyle(bsSolid);
  for (Integer i = 0; i < Steps; ++i) {
    Integer r = part(from, 0) + Round(i * stepR), g = part(from, 8) + Round(i * stepG),
            b = part(from, 16) + Round(i * stepB);
    TColor c = (b << 16) + (g << 8) + r;
    SetPenColor(Canvas, c);
    Canvas->GetBrush()->SetColor(c);
    Integer offset = Round(i * band);
    if (Horizontal) Canvas->Rectangle(Rect.left + offset, Rect.top, Rect.left + offset + length, Rect.bottom);
    else Canvas->Rectangle(Rect.left, Rect.top + offset, Rect.right, Rect.top + offset + length);
  }
  // The border comes last, with a clear brush, so that it lies over the bands without covering
  // them.
  if (BorderColor != clNone) {
    SetPenColor(Canvas, BorderColor);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->Rectangle(Rect);
  }
}

// ---------------------------------------------------------------------------------------------
// Life cycle and properties

TNeoGridButton::TNeoGridButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()), FGlyphDisabled(std::make_unique<TBitmap>()),
      FGlyphHot(std::make_unique<TBitmap>()), FGlyphDown(std::make_unique<TBitmap>()),
      FGlyphShade(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
  SetBounds(0, 0, 23, 22);
  // csCaptureMouse lets MouseUp arrive even when the button is released outside. csClickEvents is
  // left out because MouseUp calls Click itself.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  SetParentFont(true);
  SetColor(clBtnFace);
  FIsComCtl6 = ComCtlV6Available();
}

TNeoGridButton::~TNeoGridButton() = default;

void TNeoGridButton::GlyphChanged(TObject*) { Invalidate(); }

void TNeoGridButton::SetAllowAllUp(bool Value) {
  // The broadcast hands the new value to the rest of the group, as CMButtonPressed copies it from
  // the sender.
  if (AssignChanged(FAllowAllUp, Value)) NotifyGroup();
}

void TNeoGridButton::SetAutoThemeAdapt(bool Value) {
  FAutoThemeAdapt = Value;
  if (Value) AdaptToTheme();
}

void TNeoGridButton::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  Invalidate();
}

void TNeoGridButton::SetColorTo(TColor Value) {
  FColorTo = Value;
  Invalidate();
}

void TNeoGridButton::SetColorChecked(TColor Value) {
  FColorChecked = Value;
  Invalidate();
}

void TNeoGridButton::SetColorCheckedTo(TColor Value) {
  FColorCheckedTo = Value;
  Invalidate();
}

void TNeoGridButton::SetGroupIndex(Integer Value) {
  // Joining a group while down releases a member that is already down, and the members take over
  // this button's FAllowAllUp.
  if (AssignChanged(FGroupIndex, Value)) NotifyGroup();
}

void TNeoGridButton::SetDropDownButton(bool Value) {
  FDropDownButton = Value;
  Invalidate();
}

void TNeoGridButton::SetDropDownMenu(TPopupMenu* Value) {
  FDropDownMenu = Value;
  // The menu is not owned. FreeNotification makes its destruction reach Notification, which clears
  // the pointer.
  if (Value) Value->FreeNotification(this);
}

void TNeoGridButton::SetFlat(bool Value) {
  if (AssignChanged(FFlat, Value)) Invalidate();
}

void TNeoGridButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  // A grey version is derived only while no disabled glyph exists, so one already present is kept.
  if (FGlyphDisabled->GetEmpty() && !FGlyph->GetEmpty()) {
    FGlyphDisabled->Assign(FGlyph.get());
    TCanvas* c = FGlyphDisabled->GetCanvas();
    for (Integer x = 0; x < FGlyphDisabled->GetWidth(); ++x)
      for (Integer y = 0; y < FGlyphDisabled->GetHeight(); ++y) {
        COLORREF rgb = ColorToRGB(c->GetPixels(x, y));
        Integer g = static_cast<Integer>(((rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3);
        // Halving and lifting the average squeezes 0..255 into 96..223, giving a pale,
        // low-contrast picture: black becomes 96 and white 223.
        g = g / 2 + 96;
        c->SetPixels(x, y, g | (g << 8) | (g << 16));
      }
  }
  Invalidate();
}

void TNeoGridButton::SetLayout(TButtonLayout Value) {
  if (AssignChanged(FLayout, Value)) Invalidate();
}

void TNeoGridButton::SetMargin(Integer Value) {
  // -1 is the lowest value accepted and asks LayoutContent to work out the margin.
  if (FMargin == Value || Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TNeoGridButton::SetRounded(bool Value) {
  FRounded = Value;
  Invalidate();
}

void TNeoGridButton::SetShaded(bool Value) {
  FShaded = Value;
  // While the component is loading the glyph may not have been read yet, so the work is left to
  // Loaded.
  if (Value && !GetComponentState().Contains(csLoading)) BuildShadeGlyph();
}

void TNeoGridButton::SetShowCaption(bool Value) {
  if (AssignChanged(FShowCaption, Value)) Invalidate();
}

void TNeoGridButton::SetSpacing(Integer Value) {
  if (AssignChanged(FSpacing, Value)) Invalidate();
}

void TNeoGridButton::SetStyle(TNeoGridButtonStyle Value) {
  FStyle = Value;
  Invalidate();
}

// Replaces all the face colours, including ones set singly before, and forces the flat style. An
// index outside 0..6 is ignored, which protects the table access.
void TNeoGridButton::SetLook(Integer Value) {
  if (Value < 0 || Value > 6) return;
  const TLook& l = Looks[Value];
  SetColor(l.Color);
  FColorTo = l.ColorTo;
  FColorHot = l.Hot;
  FColorHotTo = l.HotTo;
  FColorDown = l.Down;
  FColorDownTo = l.DownTo;
  FColorChecked = l.Checked;
  FColorCheckedTo = l.CheckedTo;
  FBorderDownColor = l.BorderDown;
  FBorderHotColor = l.BorderHot;
  FBorderColor = clNone;
  FFlat = true;
  FRounded = Value == 0;
  FLook = Value;
  Invalidate();
}

void TNeoGridButton::AdaptToTheme() {
  // Scheme 0, meaning none or unknown, takes look 1; NormalColor takes 2, HomeStead 3 and Metallic
  // 4.
  static constexpr Integer lookOfScheme[4] = {1, 2, 3, 4};
  SetLook(lookOfScheme[DetectXPColorScheme()]);
}

// Derives a grey silhouette of the glyph for use as its shadow, on a background of the glyph's own
// transparent colour, so that automatic transparency works on it as well.
void TNeoGridButton::BuildShadeGlyph() {
  if (FGlyph->GetEmpty()) return;
  Integer w = FGlyph->GetWidth(), h = FGlyph->GetHeight();
  TRect r{0, 0, w, h};
  FGlyphShade->SetSize(w, h);
  TCanvas* shade = FGlyphShade->GetCanvas();
  shade->GetBrush()->SetStyle(bsSolid);
  shade->GetBrush()->SetColor(clBlack);
  // Copies the glyph with its transparent colour, read from the bottom left pixel, replaced by
  // black.
  shade->BrushCopy(r, FGlyph.get(), r, FGlyph->GetCanvas()->GetPixels(0, h - 1));
  // XOR with the original turns the opaque pixels black, since they are equal, and the black
  // background back into the transparent colour.
  BitBlt(shade->GetHandle(), 0, 0, w, h, FGlyph->GetCanvas()->GetHandle(), 0, 0, SRCINVERT);
  TBitmap temp;
  temp.SetSize(w, h);
  TCanvas* t = temp.GetCanvas();
  t->GetBrush()->SetStyle(bsSolid);
  t->GetBrush()->SetColor(0x808080);
  // Black, now the shape of the glyph, is replaced by grey. This goes through a second bitmap,
  // which is then copied back.
  t->BrushCopy(r, FGlyphShade.get(), r, clBlack);
  BitBlt(shade->GetHandle(), 0, 0, w, h, t->GetHandle(), 0, 0, SRCCOPY);
}

void TNeoGridButton::Loaded() {
  TGraphicControl::Loaded();
  // Makes up for SetShaded, which skips this step during loading.
  if (FShaded) BuildShadeGlyph();
  if (FAutoThemeAdapt) AdaptToTheme();
}

void TNeoGridButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

TControlActionLink* TNeoGridButton::CreateActionLink() { return new TNeoGridButtonActionLink(); }

// ---------------------------------------------------------------------------------------------
// Down state and groups

void TNeoGridButton::SetDown(bool Value) {
  // A plain push button outside any group cannot stay down.
  if (FStyle == tasButton && FGroupIndex == 0) Value = false;
  if (FStyle == tasCheck) {
    // Check buttons stand alone: no group message is sent, and the repaint happens even when the
    // value is unchanged.
    FDown = Value;
    Repaint();
    return;
  }
  // Without FAllowAllUp a button that is down cannot be released from here; that happens when
  // another member goes down and CMButtonPressed clears FDown directly.
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    // Tested before FState is overwritten. After a mouse press the state is already bsDown and the
    // pressed face has been requested.
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
    NotifyGroup();
  } else {
    FState = bsUp;
    Repaint();
  }
}

void TNeoGridButton::NotifyGroup() {
  // Group 0 means no group, so its buttons never affect each other.
  if (FGroupIndex == 0 || !FParent) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  FParent->Broadcast(m);
}

void TNeoGridButton::CMButtonPressed(TMessage& Message) {
  if (Message.WParam != static_cast<WPARAM>(FGroupIndex)) return;
  // The pointer went out as this class, so it is read as a control and then checked by
  // dynamic_cast. The sender ignores its own broadcast.
  auto* sender = dynamic_cast<TNeoGridButton*>(reinterpret_cast<TControl*>(Message.LParam));
  if (!sender || sender == this) return;
  // Both must be down for a release, so a broadcast that merely announces a new FAllowAllUp from a
  // raised button releases nobody.
  if (sender->FDown && FDown) {
    FDown = false;
    FState = bsUp;
    // The action is unchecked along with the button, so that the two do not disagree.
    if (auto* action = dynamic_cast<TCustomAction*>(GetAction())) action->SetChecked(false);
    Invalidate();
  }
  // Written to the field directly: the setter would start another broadcast.
  FAllowAllUp = sender->FAllowAllUp;
}

// ---------------------------------------------------------------------------------------------
// Mouse, keys and messages

void TNeoGridButton::Click() { TGraphicControl::Click(); }

void TNeoGridButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetEnabled()) return;
  // On a button 23 wide this takes X from 12 upwards. Returning before FDragging is set means the
  // later MouseUp does nothing, so the strip opens the menu without a click.
  if (FDropDownButton && X > GetClientWidth() - DropDownWidth) {
    FState = bsUp;
    // The event runs before the menu is tested, so a handler can still assign or fill it.
    if (OnDropDown) OnDropDown(this);
    if (FDropDownMenu) {
      TPoint p{FLeft, FTop + FHeight};
      // Left and top are relative to the parent, so the parent does the conversion; the menu opens
      // at the button's lower left corner.
      if (FParent) p = FParent->ClientToScreen(p);
      FDropDownMenu->Popup(p.x, p.y);
    }
    return;
  }
  // A button held down by its group keeps bsExclusive while it is pressed.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  if (FStyle == tasCheck) {
    FState = bsDown;
    Repaint();
  }
  FDragging = true;
}

void TNeoGridButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (FDragging) {
    // During a drag the face follows the pointer: raised outside, pressed again inside. A held
    // group button and a checked check button look the same in both places.
    TButtonState state = FDown ? bsExclusive : bsUp;
    if (Inside(X, Y)) state = FDown ? bsExclusive : bsDown;
    if (FStyle == tasCheck && FDown) state = bsDown;
    if (state != FState) {
      FState = state;
      Invalidate();
    }
  } else if (!Hovering()) {
    // Catches a pointer that is already over the button although no enter message took effect.
    RefreshHover();
  }
}

void TNeoGridButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  // Cleared before anything else, because CMMouseLeave ignores a leave while a drag is on and
  // RefreshHover below depends on it.
  FDragging = false;
  bool inside = Inside(X, Y);
  if (FGroupIndex == 0) {
    FState = bsUp;
    if (FStyle == tasCheck) {
      SetDown(!FDown);
      FState = bsUp;
    }
    if (inside) Invalidate();
  } else if (inside) {
    // SetDown may refuse, as when the down member of a group without FAllowAllUp is clicked; the
    // button then stays down.
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    if (FDown) FState = bsExclusive;
    Repaint();
  }
  // Click comes after the state change, so its handlers see the new down value.
  if (inside) Click();
  RefreshHover();
}

// Brings the hover state in line with the real cursor position, for cases where enter or leave
// messages were missed or ignored. Flat, enabled buttons need this; for others it does nothing.
void TNeoGridButton::RefreshHover() {
  if (!FFlat || !GetEnabled()) return;
  POINT p{};
  GetCursorPos(&p);
  // Asking for the control under the cursor, rather than comparing bounds, also accounts for
  // another control lying on top.
  bool under = FindDragTarget(TPoint{p.x, p.y}, true) == this;
  // Set to the opposite on purpose: the enter or leave handling below flips it and repaints.
  FMouseInControl = !under;
  Perform(under ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TNeoGridButton::CMMouseEnter(TMessage& Message) {
  inherited::Dispatch(Message);   // fires OnMouseEnter
  // No hover starts while some control has the mouse captured, so dragging from elsewhere across
  // the button does not light it up.
  if (!Hovering() && GetEnabled() && GetCapture() == nullptr) {
    FMouseInControl = true;
    Repaint();
  }
}

void TNeoGridButton::CMMouseLeave(TMessage& Message) {
  inherited::Dispatch(Message);   // fires OnMouseLeave
  // A leave during a drag is ignored here; MouseUp settles the hover state afterwards.
  if (Hovering() && !FDragging) {
    FMouseInControl = false;
    Invalidate();
  }
}

void TNeoGridButton::CMDialogChar(TMessage& Message) {
  // An accelerator key runs Click without going through SetDown. A result of 1 marks the key as
  // handled.
  if (IsAccel(static_cast<Word>(Message.WParam), GetCaption()) && GetEnabled() && GetVisible() && FParent &&
      FParent->GetShowing()) {
    Click();
    Message.Result = 1;
    return;
  }
  inherited::Dispatch(Message);
}

void TNeoGridButton::WndProc(TMessage& Message) {
  // Theme and system font changes are caught here, before the normal handling, so that the colours
  // are current for the repaint.
  if ((Message.Msg == WM_THEMECHANGED_ || Message.Msg == CM_SYSFONTCHANGED) && FAutoThemeAdapt) AdaptToTheme();
  TGraphicControl::WndProc(Message);
}

void TNeoGridButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
      inherited::Dispatch(Message);
      // The inherited handling runs first; the double click is then reported only for a button
      // that is down.
      if (FDown) DblClick();
      return;
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(Message);
      // Does nothing for a button just disabled, which is why a repaint follows in any case.
      RefreshHover();
      Repaint();
      return;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
    case CM_SYSCOLORCHANGE:
      inherited::Dispatch(Message);
      Invalidate();
      return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    default: inherited::Dispatch(Message); return;
  }
}

// ---------------------------------------------------------------------------------------------
// Painting

void TNeoGridButton::Paint() {
  // Settles FState first, then draws the face, the held colours, the arrow and the content in that
  // order. The face painters may shrink r, and the later steps work within what is left.
  TCanvas* c = GetCanvas();
  TRect r{0, 0, FWidth, FHeight};
  if (!GetEnabled()) {
    FState = bsDisabled;
    // Ending the drag keeps a button disabled in mid-press from clicking on release.
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  }
  if (FStyle == tasCheck && FDown) FState = bsDown;
  // Set on each paint, since the caption and style painters change the colour of the canvas font.
  c->SetFont(GetFont());
  bool emboss = true;
  if (FFlat) PaintFlatFace(r);
  else PaintStyledFace(r, emboss);

  Integer d = 0;
  if (PressedOrHeld()) {
    // A flat button under the mouse keeps the hover colours already painted, so the held face is
    // skipped there.
    if (FState == bsExclusive && (!FFlat || !FMouseInControl)) PaintHeldFace(r);
    // A pressed raised button moves its content 1 pixel right and down. A shaded flat one under
    // the mouse moves it 1 pixel the other way, to lift the glyph off its shadow.
    if (!FFlat && !Designing()) d = 1;
  } else if (FFlat && FMouseInControl && GetEnabled() && FShaded && !Designing()) {
    d = -1;
  }
  if (FDropDownButton) PaintDropDownArrow(r);
  UINT bidi = UseRightToLeftAlignment() ? DT_RIGHT | DT_RTLREADING : 0;
  PaintContent(r, FDown && FGroupIndex != 0 ? bsDown : FState, bidi, emboss, d);
}

void TNeoGridButton::PaintFlatFace(TRect& R) {
  TCanvas* c = GetCanvas();
  // Leaves a pixel around the fill. For the rounded form the square fill stays inside the outline,
  // which is drawn afterwards on the full rectangle.
  if (FBorderDownColor == clNone || FRounded) InflateRect(&R, -1, -1);
  if (Hovering()) {
    bool down = FState == bsDown;
    TColor brush = down ? FColorDown : FColorHot, end = down ? FColorDownTo : FColorHotTo;
    TColor border = down ? FBorderDownColor : FBorderHotColor;
    TColor pen = FRounded ? clNone : border;
    if (end != clNone) {
      PaintGradientBands(c, brush, end, pen, GradientSteps, R, false);
    } else {
      // Without a border colour the outline takes the fill colour, so the rectangle looks solid.
      SetPenColor(c, pen == clNone ? brush : pen);
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(brush);
      c->Rectangle(R);
    }
    if (FRounded) {
      InflateRect(&R, 1, 1);
      SetPenColor(c, border);
      c->GetBrush()->SetStyle(bsClear);
      c->RoundRect(R, 8, 8);
    }
    if (FDropDownButton) {
      SetPenColor(c, border);
      c->MoveTo(R.right - DropDownWidth, R.top);
      c->LineTo(R.right - DropDownWidth, R.bottom);
    }
  } else {
    if (FStyle == tasCheck && FDown) {
      if (FColorCheckedTo != clNone) {
        PaintGradientBands(c, FColorChecked, FColorCheckedTo, FBorderDownColor, GradientSteps, R, false);
      } else {
        SetPenColor(c, FBorderDownColor == clNone ? FColorChecked : FBorderDownColor);
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(FColorChecked);
        c->Rectangle(R);
      }
    } else if (FColorTo != clNone) {
      // The rounded form gets no square border from the gradient; its outline is drawn separately
      // below.
      TColor pen = FRounded ? clNone : FDown ? FBorderDownColor : FBorderColor;
      PaintGradientBands(c, GetColor(), FColorTo, pen, GradientSteps, R, false);
    } else {
      FillWith(c, R, static_cast<TColor>(ColorToRGB(GetColor())));
    }
    if (FBorderColor != clNone) {
      if (FRounded) InflateRect(&R, 1, 1);
      SetPenColor(c, FBorderColor);
      c->GetBrush()->SetStyle(bsClear);
      if (FRounded) c->RoundRect(R, 8, 8);
      else c->Rectangle(R);
    }
  }
  // Gives the content room inside the border. PaintHeldFace undoes this step before it fills.
  InflateRect(&R, -1, -1);
}

// Picks the first face available: a custom style, then the Windows theme, then the classic frame.
void TNeoGridButton::PaintStyledFace(TRect& R, bool& Emboss) {
  TCanvas* c = GetCanvas();
  TCustomStyleServices* style = StyleServices();
  if (IsCustomVclStyleActive(style, Designing())) {
    HDC dc = c->GetHandle();
    // The style may change the device context, so it is saved around the drawing. Refresh then
    // makes the canvas select its own pen, brush and font again.
    int saved = SaveDC(dc);
    TThemedButton element = !GetEnabled()     ? tbPushButtonDisabled
                            : PressedOrHeld() ? tbPushButtonPressed
                            : FMouseInControl ? tbPushButtonHot
                                              : tbPushButtonNormal;
    TThemedElementDetails details = style->GetElementDetails(element);
    style->DrawElement(dc, details, R);
    TColor text = clNone;
    if (style->GetElementColor(details, ecTextColor, text) && text != clNone) c->GetFont()->SetColor(text);
    // With embossing off, a disabled caption is drawn once in the style's colour rather than as
    // highlight and shadow.
    Emboss = false;
    RestoreDC(dc, saved);
    c->Refresh();
    return;
  }
  if (IsWindowsXPOrNewer() && FAutoXPStyle && FIsComCtl6 && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive()) {
    HTHEME theme = NeoXPVS::OpenThemeData(FParent ? FParent->GetHandle() : nullptr, u"button");
    if (theme) {
      Integer state = PressedOrHeld() ? PBS_PRESSED : FMouseInControl ? PBS_HOT : PBS_NORMAL;
      RECT r = R;
      NeoXPVS::DrawThemeBackground(theme, c->GetHandle(), BP_PUSHBUTTON, state, &r, nullptr);
      NeoXPVS::CloseThemeData(theme);
    }
    return;
  }
  RECT r = R;
  // DFCS_ADJUSTRECT shrinks r to the area inside the frame, which becomes the content area.
  DrawFrameControl(c->GetHandle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (PressedOrHeld() ? DFCS_PUSHED : 0));
  R = r;
}

void TNeoGridButton::PaintHeldFace(TRect& R) {
  TCanvas* c = GetCanvas();
  TColor pen = FDown ? FBorderDownColor : FBorderColor;
  // Grows back over the inset so the held colours reach the border. Since R is passed by
  // reference, the content is then laid out in the larger area.
  InflateRect(&R, 1, 1);
  if (FColorCheckedTo != clNone) PaintGradientBands(c, FColorChecked, FColorCheckedTo, pen, GradientSteps, R, false);
  else FillWith(c, R, FColorChecked);
}

void TNeoGridButton::PaintDropDownArrow(TRect& R) {
  TCanvas* c = GetCanvas();
  Integer mid = R.top + (R.bottom - R.top) / 2;
  TColor color = c->GetFont()->GetColor();
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(color);
  SetPenColor(c, color);
  c->Polygon({TPoint{R.right - 8, mid - 1}, TPoint{R.right - 4, mid - 1}, TPoint{R.right - 6, mid + 1}});
  // Takes the strip out of the content area, so glyph and caption are centred in the rest.
  R.right -= DropDownWidth;
}

void TNeoGridButton::LayoutContent(const TRect& Client, UINT BiDiFlags, Integer Offset, TPoint& GlyphPos,
                                   TRect& TextBounds) {
  TButtonLayout layout = FLayout;
  // Right-to-left alignment mirrors the two sideways layouts; top and bottom stay as they are.
  if (BiDiFlags & DT_RIGHT) {
    if (layout == blGlyphLeft) layout = blGlyphRight;
    else if (layout == blGlyphRight) layout = blGlyphLeft;
  }
  bool across = layout == blGlyphLeft || layout == blGlyphRight;
  Integer w = Client.right - Client.left, h = Client.bottom - Client.top;
  Integer gw = FGlyph->GetEmpty() ? 0 : FGlyph->GetWidth(), gh = FGlyph->GetEmpty() ? 0 : FGlyph->GetHeight();
  Integer tw = 0, th = 0;
  String caption = GetCaption();
  // The text is measured even when FShowCaption is off, so hiding the caption does not move the
  // glyph.
  if (!caption.empty()) {
    TRect measure{0, 0, w, 0};
    TTextFormat f = BiDiFormat(BiDiFlags);
    f.Include(tfCalcRect);
    GetCanvas()->TextRect(measure, caption, f);
    tw = measure.right - measure.left;
    th = measure.bottom - measure.top;
  }
  Integer gx = 0, gy = 0, tx = 0, ty = 0;
  // Centres both parts on the axis they do not share; the other axis is set by margin and spacing
  // below.
  if (across) {
    gy = (h - gh + 1) / 2;
    ty = (h - th + 1) / 2;
  } else {
    gx = (w - gw + 1) / 2;
    tx = (w - tw + 1) / 2;
  }
  Integer spacing = FSpacing, margin = FMargin;
  // With one part missing there is nothing to separate, and a spacing of 0 lets the automatic
  // margin centre the other.
  if (tw == 0 || gw == 0) spacing = 0;
  Integer room = across ? w : h, glyph = across ? gw : gh, text = across ? tw : th;
  // Take room 60, glyph 16 and text 20. With margin and spacing both -1, the 24 left over is split
  // in three: 8 before, between and after. With spacing 4, the margin is (60 - 40 + 1) / 2 = 10.
  if (margin == -1) {
    if (spacing == -1) {
      margin = (room - (glyph + text)) / 3;
      spacing = margin;
    } else {
      margin = (room - (glyph + spacing + text) + 1) / 2;
    }
  } else if (spacing == -1) {
    // A fixed margin with automatic spacing centres the text in what remains: margin 4 in the same
    // example gives (60 - 20 - 20) / 2 = 10.
    spacing = (room - (margin + glyph) - text) / 2;
  }
  switch (layout) {
    case blGlyphLeft:
      gx = margin;
      tx = gx + gw + spacing;
      break;
    case blGlyphRight:
      gx = w - margin - gw;
      tx = gx - spacing - tw;
      break;
    case blGlyphTop:
      gy = margin;
      ty = gy + gh + spacing;
      break;
    case blGlyphBottom:
      gy = h - margin - gh;
      ty = gy - spacing - th;
      break;
  }
  Integer dx = Client.left + Offset, dy = Client.top + Offset;
  GlyphPos = TPoint{gx + dx, gy + dy};
  TextBounds = TRect{tx + dx, ty + dy, tx + dx + tw, ty + dy + th};
}

void TNeoGridButton::PaintContent(const TRect& R, TButtonState State, UINT BiDiFlags, bool Emboss, Integer Offset) {
  TPoint glyphPos;
  TRect textBounds;
  LayoutContent(R, BiDiFlags, Offset, glyphPos, textBounds);
  // A glyph without caption is centred directly, so margin, layout and Offset have no effect on
  // it.
  if (GetCaption().empty())
    glyphPos = TPoint{(R.right - R.left - FGlyph->GetWidth()) / 2, (R.bottom - R.top - FGlyph->GetHeight()) / 2};
  PaintGlyph(glyphPos);
  bool pressed = State == bsDown || State == bsExclusive;
  // Cancels the offset of -1 that Paint passes in this state, so the caption stays still and only
  // the glyph rises.
  if (!pressed && FMouseInControl && FShaded && GetEnabled() && FFlat && !Designing()) OffsetRect(&textBounds, 1, 1);
  if (FShowCaption) PaintCaption(textBounds, State, BiDiFlags, Emboss);
}

void TNeoGridButton::PaintGlyph(TPoint Pos) {
  TBitmap* glyph = FGlyph.get();
  if (PressedOrHeld()) {
    if (!FGlyphDown->GetEmpty()) glyph = FGlyphDown.get();
  } else if (FMouseInControl && !FGlyphHot->GetEmpty() && !Designing()) {
    glyph = FGlyphHot.get();
  }
  // The disabled state overrides the down and hot choices above, falling back to the normal glyph
  // when there is no disabled one.
  if (!GetEnabled()) glyph = FGlyphDisabled->GetEmpty() ? FGlyph.get() : FGlyphDisabled.get();
  if (glyph->GetEmpty()) return;
  TCanvas* c = GetCanvas();
  // The shadow is drawn first so that the glyph covers it. Beside a caption it lies 2 pixels right
  // of and below the raised glyph.
  if (FMouseInControl && FShaded && GetEnabled() && FState != bsDown && !FGlyphShade->GetEmpty()) {
    Integer shift = GetCaption().empty() ? 0 : 2;
    FGlyphShade->SetTransparentMode(tmAuto);
    FGlyphShade->SetTransparent(true);
    c->Draw(Pos.x + shift, Pos.y + shift, FGlyphShade.get());
  }
  glyph->SetTransparentMode(tmAuto);
  glyph->SetTransparent(true);
  c->Draw(Pos.x, Pos.y, glyph);
}

void TNeoGridButton::PaintCaption(TRect TextBounds, TButtonState State, UINT BiDiFlags, bool Emboss) {
  TCanvas* c = GetCanvas();
  String caption = GetCaption();
  // A clear brush keeps the text from painting a box over the face.
  c->GetBrush()->SetStyle(bsClear);
  TTextFormat f = BiDiFormat(BiDiFlags);
  f.Include(tfCenter);
  f.Include(tfVerticalCenter);
  // The disabled look is a highlight copy 1 pixel right and down, with the shadow-coloured text
  // drawn over it.
  if (State == bsDisabled && Emboss) {
    TRect shifted = TextBounds;
    OffsetRect(&shifted, 1, 1);
    c->GetFont()->SetColor(clBtnHighlight);
    c->TextRect(shifted, caption, f);
    c->GetFont()->SetColor(clBtnShadow);
  }
  c->TextRect(TextBounds, caption, f);
}

// ---------------------------------------------------------------------------------------------
// Action link

void TNeoGridButtonActionLink::AssignClient(TObject* AClient) {
  TControlActionLink::AssignClient(AClient);
  FClient = dynamic_cast<TNeoGridButton*>(AClient);
  // Refusing other classes here lets the caption and checked tests use FClient without a null
  // check.
  if (!FClient) throw EInvalidCast(u"Invalid class typecast");
}

bool TNeoGridButtonActionLink::IsCaptionLinked() {
  auto* action = dynamic_cast<TCustomAction*>(FAction);
  // Linked means the two captions still agree, so a caption changed on the button itself is not
  // overwritten. The base test must come first, as it guards the use of action.
  return TActionLink::IsCaptionLinked() && FClient->GetCaption() == action->GetCaption();
}

bool TNeoGridButtonActionLink::IsCheckedLinked() {
  auto* action = dynamic_cast<TCustomAction*>(FAction);
  // The button follows the action only when it can go both ways: SetDown refuses to press a plain
  // button without a group, and refuses a release without FAllowAllUp.
  return TActionLink::IsCheckedLinked() && FClient->GetGroupIndex() != 0 && FClient->GetAllowAllUp() &&
         action->GetChecked() == FClient->GetDown();
}

bool TNeoGridButtonActionLink::IsGroupIndexLinked() {
  auto* action = dynamic_cast<TCustomAction*>(FAction);
  // As with the caption, a group index that differs from the action's counts as the button's own
  // and is left alone.
  return FClient && action && action->GetGroupIndex() == FClient->GetGroupIndex();
}

void TNeoGridButtonActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TNeoGridButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TNeoGridButtonActionLink::SetGroupIndex(Integer Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}
