/*
 * Draws a check box with its caption and turns mouse, keyboard and accelerator input into state
 * changes. The input handlers keep the pressed, hot and focus flags, and Paint later combines them
 * with FState to choose the picture. A completed click, a released space bar and the caption's
 * accelerator all go through Toggle, which ends in SetState. In transparent mode the background
 * comes from DrawParentImage, either directly or through FBkgBmp, whose content counts just while
 * FBkgCache is true. Paint has to set FDPIScale before anything is laid out, and it draws
 * background, box and caption in that order.
 */
#include "lib/grid/core/NeoCheckBox.h"

#include <memory>

#include "lib/base/NeoSetter.h"
#include "lib/base/NeoStyleIF.h"
#include "lib/base/NeoXPVS.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/Themes.h"

namespace {

// Added to a fixed 4 pixels in PaintCaption, so 9 unscaled pixels in all.
constexpr Integer CaptionGap = 5;
constexpr Integer BoxStrip = 20;

// The file version of a module as the class library reads it: major in the high word;
// 0xFFFFFFFF when it cannot be read.
DWORD FileVersionOf(const Char* FileName) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(FileName, &handle);
  if (size == 0) return 0xFFFFFFFF;
  std::unique_ptr<Byte[]> data(new Byte[size]);
  void* info = nullptr;
  UINT len = 0;
  // The root block "\\" holds the VS_FIXEDFILEINFO structure; info then points into data, so it
  // must be read before the buffer is freed on return.
  if (!GetFileVersionInfoW(FileName, handle, size, data.get()) || !VerQueryValueW(data.get(), u"\\", &info, &len) || !info)
    return 0xFFFFFFFF;
  return static_cast<VS_FIXEDFILEINFO*>(info)->dwFileVersionMS;
}

// Row: unchecked, checked, mixed; column: disabled, pressed, hot, normal.
constexpr TThemedButton CheckElements[3][4] = {
    {tbCheckBoxUncheckedDisabled, tbCheckBoxUncheckedPressed, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedNormal},
    {tbCheckBoxCheckedDisabled, tbCheckBoxCheckedPressed, tbCheckBoxCheckedHot, tbCheckBoxCheckedNormal},
    {tbCheckBoxMixedDisabled, tbCheckBoxMixedPressed, tbCheckBoxMixedHot, tbCheckBoxMixedNormal}};
// Same rows and columns as CheckElements, holding the state numbers of the theme part: 4 * row + 4
// - column. Checked and pressed is row 1, column 1, which gives 7. FState is the row index in both
// tables.
constexpr Integer CheckStates[3][4] = {{4, 3, 2, 1}, {8, 7, 6, 5}, {12, 11, 10, 9}};

}  // namespace

bool IsThemedWinXP() {
  // IsThemeActive is a function pointer, tested for null before it is called.
  bool themed = IsWindowsXPOrNewer() && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive() != 0;
  // Version 6.10 reads as 0x0006000A, whose high word is 6 and passes. The unreadable value
  // 0xFFFFFFFF gives 255 and passes too.
  bool comctl = ((FileVersionOf(u"COMCTL32.DLL") >> 16) & 0xFF) > 5;
  return themed && comctl;
}

void DrawParentImage(TControl* Control, TCanvas* Canvas) {
  TWinControl* parent = Control ? Control->GetParent() : nullptr;
  if (!parent || !Canvas) return;
  HDC dc = Canvas->GetHandle();
  int saved = SaveDC(dc);
  // Moves the origin so that the parent's own coordinates fit: for a control at (30, 50), the
  // parent's pixel (30, 50) lands on (0, 0) of Canvas.
  OffsetViewportOrgEx(dc, -Control->GetLeft(), -Control->GetTop(), nullptr);
  // Must follow the shift, since the rectangle is given in the parent's client coordinates.
  IntersectClipRect(dc, 0, 0, parent->GetClientWidth(), parent->GetClientHeight());
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  // Undoes both the shifted origin and the clipping.
  RestoreDC(dc, saved);
  // The device context was used behind the canvas's back, so the canvas must select its own pen,
  // brush and font again.
  Canvas->Refresh();
}

TNeoCheckBox::TNeoCheckBox(TComponent* AOwner) : TCustomControl(AOwner), FBkgBmp(std::make_unique<TBitmap>()) {
  SetParentColor(true);   // as every control of the class library starts
  SetBounds(FLeft, FTop, 98, 20);
  FCaption = ClassName();
  FIsWinXP = IsWindowsXPOrNewer();
  // MouseUp calls Click itself; with this style left on, the base class would raise a second
  // click.
  FControlStyle.Exclude(csClickEvents);
}

TNeoCheckBox::~TNeoCheckBox() = default;

void TNeoCheckBox::SetState(TCheckBoxState Value) {
  if (!AssignChanged(FState, Value)) return;
  // Without a window there is nothing to repaint; the stored state shows at the first paint.
  if (!HandleAllocated()) return;
  TRect r = GetClientRect();
  if (FAlignment == taRightJustify) r.left = r.right - BoxStrip;
  else r.right = r.left + BoxStrip;
  InvalidateRect(FHandle, &r, TRUE);
}

void TNeoCheckBox::SetChecked(bool Value) {
  // Toggle comes through here, so user input gives checked or unchecked; the grayed state has to
  // be set through SetState.
  SetState(Value ? cbChecked : cbUnchecked);
  Invalidate();
}

void TNeoCheckBox::Toggle() {
  if (!FReadOnly) SetChecked(!GetChecked());
}

void TNeoCheckBox::SetDown(bool Value) { FDown = Value; }

void TNeoCheckBox::SetAlignment(TAlignment Value) {
  if (AssignChanged(FAlignment, Value)) Invalidate();
}

void TNeoCheckBox::SetButtonVertAlign(TTextLayout Value) {
  if (AssignChanged(FBtnVAlign, Value)) Invalidate();
}

void TNeoCheckBox::SetEllipsis(bool Value) {
  if (AssignChanged(FEllipsis, Value)) Invalidate();
}

void TNeoCheckBox::SetCaption(const String& Value) {
  // Before the window exists the text is just kept in FCaption; Paint hands it to the base class
  // later.
  if (HandleAllocated()) TControl::SetText(Value);
  FCaption = Value;
  Invalidate();
}

void TNeoCheckBox::SetTransparent(bool Value) {
  if (AssignChanged(FTransparent, Value)) FBkgCache = false;
  Invalidate();
}

void TNeoCheckBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FTransparent) {
    // At a new place or size the control covers another part of the parent, so the cached picture
    // no longer fits.
    FBkgCache = false;
    Invalidate();
  }
}

void TNeoCheckBox::DoEnter() {
  TCustomControl::DoEnter();
  FFocused = true;
  Invalidate();
}

void TNeoCheckBox::DoExit() {
  TCustomControl::DoExit();
  FFocused = false;
  Invalidate();
}

void TNeoCheckBox::InvalidateHotSquare(bool Erase) {
  if (!HandleAllocated()) return;
  RECT r{0, 0, 16, 16};
  InvalidateRect(FHandle, &r, Erase ? TRUE : FALSE);
}

void TNeoCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FMouseDown = true;
  if (!FFocused) {
    SetFocus();
    // MouseUp accepts a click just when this is set.
    FFocused = true;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // With the capture, the release arrives here even when the pointer has left the control.
  SetCapture(GetHandle());
  SetDown(true);
  if (FIsWinXP) InvalidateHotSquare(false);
}

void TNeoCheckBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // While the button is held, dragging out lifts the box and dragging back presses it again.
  if (HandleAllocated() && GetCapture() == FHandle) SetDown(InsideClient(X, Y));
  TCustomControl::MouseMove(Shift, X, Y);
}

void TNeoCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  ReleaseCapture();
  SetDown(false);
  // A click counts if the press began here and the release is inside. Toggle runs before Click, so
  // a click handler sees the new state; for a read-only box Click still runs, with the state
  // unchanged.
  if (InsideClient(X, Y) && FFocused && FMouseDown) {
    FClicksDisabled = true;
    Toggle();
    FClicksDisabled = false;
    Click();
  }
  FMouseDown = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FIsWinXP) InvalidateHotSquare(true);
}

void TNeoCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FReturnIsTab) {
    Key = VK_TAB;
    // Posted, so that it passes through the message loop like a real key press, where Tab
    // navigation is handled.
    PostMessage(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (Key == VK_SPACE) SetDown(true);
  TCustomControl::KeyDown(Key, Shift);
}

void TNeoCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  // Acting on release gives one toggle per press, however often a held key repeats KeyDown.
  if (Key == VK_SPACE) {
    SetDown(false);
    Toggle();
    Click();
  }
  TCustomControl::KeyUp(Key, Shift);
}

void TNeoCheckBox::WMEraseBkgnd(TMessage& Message) {
  if (FTransparent) {
    // Reports the background as erased, because PaintBackground supplies it; a normal erase would
    // first fill over the parent's image.
    Message.Result = 1;
    return;
  }
  inherited::Dispatch(Message);
}

void TNeoCheckBox::CMDialogChar(TMessage& Message) {
  // CanFocus keeps a disabled or hidden box from reacting to its accelerator.
  if (IsAccel(static_cast<Word>(Message.WParam), FCaption) && CanFocus()) {
    Toggle();
    if (FTabStop) SetFocus();
    Message.Result = 1;
    return;
  }
  inherited::Dispatch(Message);
}

void TNeoCheckBox::CMMouseEnterLeave(TMessage&, bool Hot) {
  FHot = Hot;
  InvalidateHotSquare(true);
}

void TNeoCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: WMEraseBkgnd(Message); return;
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(Message);
      // Both the box picture and the caption style depend on the enabled state.
      Invalidate();
      return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_MOUSEENTER: CMMouseEnterLeave(Message, true); return;
    case CM_MOUSELEAVE: CMMouseEnterLeave(Message, false); return;
    default: inherited::Dispatch(Message); return;
  }
}

void TNeoCheckBox::PaintBackground() {
  if (!FTransparent) return;
  TCanvas* canvas = GetCanvas();
  if (!FTransparentCaching) {
    DrawParentImage(this, canvas);
    return;
  }
  // The picture is taken once and reused until SetBounds or SetTransparent clears the flag.
  if (!FBkgCache) {
    FBkgBmp->SetSize(GetWidth(), GetHeight());
    DrawParentImage(this, FBkgBmp->GetCanvas());
    FBkgCache = true;
  }
  canvas->Draw(0, 0, FBkgBmp.get());
}

TRect TNeoCheckBox::StyledBoxRect(Integer S) {
  TRect client = GetClientRect();
  Integer t = 4;
  // With a height of 20 and S = 13, centred gives 10 - 6 = 4 and bottom gives 7. Right-justified
  // in a width of 98, the box spans 84 to 97.
  if (FBtnVAlign == tlCenter) t = (client.bottom - client.top) / 2 - 6;
  else if (FBtnVAlign == tlBottom) t = client.bottom - S;
  Integer l = FAlignment == taRightJustify ? client.right - S - 1 : 0;
  return TRect{l, t, l + S, t + S};
}

TRect TNeoCheckBox::ClassicBoxRect(Integer S) {
  TRect client = GetClientRect();
  Integer t = 4;
  if (FBtnVAlign == tlCenter) t = (client.bottom - client.top) / 2 - 6;
  else if (FBtnVAlign == tlBottom) t = client.bottom - S - 3;
  // Same example: the classic box spans 86 to 98, one pixel narrower than S.
  Integer l = FAlignment == taRightJustify ? client.right - S + 1 : 0;
  return TRect{l, t, l + S - 1, t + S - 1};
}

void TNeoCheckBox::PaintCaption(TColor Color) {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  if (FAlignment == taRightJustify) {
    r.left = 0;
    r.right = r.right - 4 - CaptionGap;
  } else {
    r.left += 4 + CaptionGap;
  }
  r.top += 4;
  // With the box at the left and scale 1, the text starts at 4 + 5 + 10 = 19, clear of the
  // 13-pixel box.
  r.left += Round(10 * FDPIScale);
  // Text must not fill its background, or it would cover the parent's image.
  canvas->GetBrush()->SetStyle(bsClear);
  TTextFormat format;
  if (FEllipsis) format.Include(tfEndEllipsis);
  if (GetEnabled()) {
    canvas->GetFont()->SetColor(Color);
    TRect t = r;
    canvas->TextRect(t, FCaption, format);
  } else {
    // Disabled text is drawn twice, white one pixel down and right, then grey on top, for an
    // engraved look.
    TRect shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    canvas->GetFont()->SetColor(0xFFFFFF);
    canvas->TextRect(shifted, FCaption, format);
    canvas->GetFont()->SetColor(0x808080);
    TRect t = r;
    canvas->TextRect(t, FCaption, format);
  }
  if (FFocused) {
    canvas->GetBrush()->SetStyle(bsSolid);
    TSize size = canvas->TextExtent(FCaption);
    r.right = r.left + size.cx + 1;
    r.bottom = r.top + size.cy + 1;
    // Widened to the left last, since the right edge was measured from the text start.
    r.left -= 2;
    canvas->DrawFocusRect(r);
  }
}

void TNeoCheckBox::Paint() {
  FDPIScale = ControlDpiScale(this);
  Integer s = Round(13 * FDPIScale);
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  TColor captionColor = GetFont()->GetColor();
  PaintBackground();
  TControl::SetText(FCaption);

  // The first match wins: disabled, then pressed, then hot, then normal.
  Integer column = !GetEnabled() ? 0 : FDown ? 1 : FHot ? 2 : 3;
  TCustomStyleServices* style = StyleServices();
  if (IsCustomVclStyleActive(style, false)) {
    HDC dc = canvas->GetHandle();
    int saved = SaveDC(dc);
    TThemedElementDetails details = style->GetElementDetails(CheckElements[FState][column]);
    style->DrawElement(dc, details, StyledBoxRect(s));
    TColor c = clNone;
    // The style's text colour replaces the font's just when it supplies a real one.
    if (style->GetElementColor(details, ecTextColor, c) && c != clNone) captionColor = c;
    RestoreDC(dc, saved);
  } else if (IsThemedWinXP()) {
    if (HTHEME theme = NeoXPVS::OpenThemeData(GetHandle(), u"button")) {
      RECT r = StyledBoxRect(s);
      NeoXPVS::DrawThemeBackground(theme, canvas->GetHandle(), BP_CHECKBOX, CheckStates[FState][column], &r, nullptr);
      NeoXPVS::CloseThemeData(theme);
    }
  } else {
    UINT flags = DFCS_BUTTONCHECK;
    // The classic control shows the grayed state as inactive; hover and press do not change its
    // flags.
    if (!GetEnabled() || FState == cbGrayed) flags |= DFCS_INACTIVE;
    if (FState == cbChecked) flags |= DFCS_CHECKED;
    RECT r = ClassicBoxRect(s);
    DrawFrameControl(canvas->GetHandle(), &r, DFC_BUTTON, flags);
  }
  // The box was drawn straight to the device context, so the canvas must reselect its objects
  // before the caption.
  canvas->Refresh();
  PaintCaption(captionColor);
}
