// The flat look shared by the date pickers, and the inplace date picker's own gates.
#include "lib/grid/editing/NsgDateTimePicker.h"

#include <mutex>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/editing/NsgGdiScopeInternal.h"
#include "lib/gridutil/NeoGridUtilEditLook.h"
#include "lib/gridutil/NeoGridUtilUnit.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GraphicsRtti.h"
#include "platform/win/Messages.h"
#include "platform/win/UxTheme.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

using namespace NsgDateTimePicker;

// ---------------------------------------------------------------------------------------------
// Environment tests

bool NsgDateTimePicker::IsVistaOrLater() {
  // LoadLibraryW adds a reference to the module even when it is already loaded, so a successful
  // load has to be paired with the FreeLibrary below.
  HMODULE kernel = LoadLibraryW(u"kernel32");
  if (!kernel) return false;
  const bool found = GetProcAddress(kernel, "GetLocaleInfoEx") != nullptr;
  FreeLibrary(kernel);
  return found;
}

Integer NsgDateTimePicker::GetModuleFileVersion(const String& FileName) { return GetFileVersion(FileName); }

bool NsgDateTimePicker::IsComCtl6() {
  // The high word of the version holds the major number: 0x0006000A shifted right by 16 gives 6,
  // which passes. The test for -1 is needed because as a Cardinal that value would yield 255 and
  // pass as well.
  const Integer version = GetModuleFileVersion(u"COMCTL32.DLL");
  return version != -1 && ((static_cast<Cardinal>(version) >> 16) & 0xFF) > 5;
}

bool NsgDateTimePicker::IsMouseButtonDown() {
  // Bit 0x8000 means down at this moment. The low bit is masked out, since it can tell of an
  // earlier press.
  return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0 || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

String NsgDateTimePicker::VersionNrText(Cardinal Value) {
  return IntToStr(Value >> 24) + u"." + IntToStr((Value >> 16) & 0xFF) + u"." + IntToStr((Value >> 8) & 0xFF) + u"." +
         IntToStr(Value & 0xFF);
}

namespace {

bool WindowsXPOrLater() {
  // 5.1 passes and 5.0 does not; from major version 6 on the minor number no longer counts.
  const TOSVersion v = GetVersionFacts().Reported;
  return v.Major > 5 || (v.Major == 5 && v.Minor >= 1);
}

TColor Either(TColor AColor, TColor AFallback) { return AColor != clNone ? AColor : AFallback; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TMetroDateTimePicker

TMetroDateTimePicker::TMetroDateTimePicker(TComponent* AOwner) : TDateTimePicker(AOwner) {
  // The field keeps the common controls test from construction time and does not follow a later
  // theme change. IsThemed() adds the live query, so code reading the field alone acts the same
  // with visual styles switched off.
  FIsThemed = IsComCtl6();
  FButtonWidth = GetSystemMetrics(SM_CXVSCROLL) + 2;
  FIsWinXP = WindowsXPOrLater();
  SetDoubleBuffered(true);
}

void TMetroDateTimePicker::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RepaintWithFrame();
}

void TMetroDateTimePicker::RepaintWithFrame() {
  // The borders lie on the non-client band as well: both are painted again.
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TMetroDateTimePicker::SetBorderColor(TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  RepaintWithFrame();
}

void TMetroDateTimePicker::SetMetroStyle(bool Value) {
  if (FMetroStyle == Value) return;
  FMetroStyle = Value;
  RepaintWithFrame();
}

bool TMetroDateTimePicker::IsThemed() const {
  // IsThemeActive is a function pointer here and may be null, hence the test before the call.
  return FIsThemed && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive();
}

bool TMetroDateTimePicker::IsHotOrFocused() const {
  if (Designing()) return GetEnabled();
  return FMouseInControl || (Screen && Screen->GetActiveControl() == this);
}

bool TMetroDateTimePicker::ShowFocusBorder() const {
  // FFocusBorder has the last word: while it is false, neither hover nor focus gives a focus
  // border.
  return !Designing() && (FMouseInControl || (Screen && Screen->GetActiveControl() == this)) && FFocusBorder;
}

// ---- painting

void TMetroDateTimePicker::WMPaint(TMessage& Message) {
  // The native picker paints first and everything below goes over its picture. Done the other way
  // round, the native paint would wipe out the button and borders.
  inherited::Dispatch(Message);
  // With Ctl3D on and no Metro look the native picture stays as it is. With Ctl3D off,
  // PaintOverNative and DrawBorders are still called without the Metro look; just the button is
  // left out.
  if (GetCtl3D() && !IsMetro()) return;
  if (!IsVistaOrLater() || !HandleAllocated()) return;
  {
    TWindowDC dc(GetHandle());
    if (!dc.Get()) return;
    // A picker of times shows an up-down instead of a drop-down button, so there is nothing to
    // cover or replace.
    if (IsMetro() && GetKind() != dtkTime) {
      if (IsComCtl6()) CoverNativeButton(dc.Get(), CoverCut());
      DrawDropButton(dc.Get());
    }
    PaintOverNative(dc.Get());
  }
  DrawBorders();
}

void TMetroDateTimePicker::CoverNativeButton(HDC DC, Integer ThemedCut) {
  const Integer right = GetClientWidth(), bw = FButtonWidth, h = GetHeight();
  // With a client width of 200, a button width of 19 and a cut of 15, the themed cover runs from
  // 166 to 200. Without themes it runs from 179 to 198 and leaves 4 pixels free above and below.
  const TRect r = IsThemed() ? TRect{right - bw - ThemedCut, 1, right, h} : TRect{right - bw - 2, 4, right - 2, h - 4};
  FillRect(DC, &r, GetBrush()->GetHandle());
}

void TMetroDateTimePicker::DrawDropButton(HDC DC) {
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // The left edge is counted from the client width, the right edge from the full width. With a
  // client width of 196, a control of 200 by 24 and a button width of 19, the rectangle after
  // InflateRect is (180, 1) to (199, 23).
  TRect r{cw - FButtonWidth + 2, 0, GetWidth(), GetHeight()};
  InflateRect(&r, -1, -1);
  const bool down = IsMouseButtonDown();
  if (FButtonColor != clNone) {
    TColor back = FButtonColor;
    // The down and hot colours apply while the mouse is over the button; each falls back to the
    // normal button colour when unset.
    if (FButtonHover) back = down ? Either(FButtonColorDown, FButtonColor) : Either(FButtonColorHot, FButtonColor);
    {
      TSolidFill fill(DC, back);
      // The face starts two pixels in, which leaves the column at r.left to the separator line.
      Rectangle(DC, r.left + 2, r.top, r.right, r.bottom);
    }
    if (FButtonBorderColor != clNone) {
      TSolidFill line(DC, FButtonBorderColor);
      MoveToEx(DC, r.left, r.top, nullptr);
      LineTo(DC, r.left, r.bottom);
    }
    // The colour is found in steps: the down colour while a mouse button is held, then the normal
    // text colour, then clBtnText. An unset colour therefore never reaches the fill.
    TSolidFill arrow(DC, Either(down ? Either(FButtonTextColorDown, FButtonTextColor) : FButtonTextColor, clBtnText));
    // A small triangle pointing down, at a fixed offset from the top left corner: with r starting
    // at (180, 1) its corners are (185, 8), (191, 8) and (188, 11).
    POINT points[3] = {{r.left + 5, r.top + 7}, {r.left + 11, r.top + 7}, {r.left + 8, r.top + 10}};
    Polygon(DC, points, 3);
  } else {
    bool drawn = false;
    if (IsThemed() && NeoXPVS::OpenThemeData && NeoXPVS::DrawThemeBackground && NeoXPVS::CloseThemeData) {
      if (HTHEME theme = NeoXPVS::OpenThemeData(GetHandle(), u"combobox")) {
        const bool dropped = GetDroppedDown();
        // 4 is used while disabled, 3 with a mouse button held and the calendar dropped, 2 for
        // plain hovering. Other combinations, such as a held button before the calendar drops,
        // stay at 1.
        int state = 1;
        if (!GetEnabled()) state = 4;
        else if (down && dropped) state = 3;
        else if (!down && FButtonHover && !dropped) state = 2;
        NeoXPVS::DrawThemeBackground(theme, DC, CP_DROPDOWNBUTTON, state, &r, nullptr);
        NeoXPVS::CloseThemeData(theme);
        drawn = true;
      }
    }
    // Reached without themes and also when the theme data could not be opened, so the button is
    // drawn either way.
    if (!drawn)
      DrawFrameControl(DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (GetEnabled() ? DFCS_FLAT : DFCS_INACTIVE));
  }
  // Takes the button area out of the clip region, so that PaintOverNative, which gets the same DC
  // next, cannot draw over it.
  ExcludeClipRect(DC, cw - FButtonWidth - 4, 0, cw + 2, ch);
}

void TMetroDateTimePicker::DrawBorderCases(HDC DC, TRect R, bool Focused, TColor Color) {
  // The cases are tried in order and the first that applies ends the method. This one reads the
  // field FIsThemed, so it holds even while the visual styles are off.
  if (!GetEnabled() && FIsThemed && !FDisabledBorder) {
    TSolidBrush frame(DisabledFrameColor);
    FrameRect(DC, &R, frame.Get());
    return;
  }
  // The plain colour gives way to the focus colour while focused. With a red border and a blue
  // focus border, the frame is red without focus and falls through to blue with it.
  if (Color != clNone && !(Focused && FFocusBorderColor != clNone)) {
    TSolidBrush frame(Color);
    FrameRect(DC, &R, frame.Get());
    return;
  }
  if (FFocusBorderColor != clNone) {
    // An unfocused control gets here with no plain colour set, so no frame is drawn.
    if (!Focused) return;
    TSolidBrush frame(FFocusBorderColor);
    FrameRect(DC, &R, frame.Get());
    return;
  }
  // Neither colour is set: the flat frame takes the parent's colour, or clBtnFace for the focus
  // border.
  const bool focusBorder = ShowFocusBorder();
  const TColor parentColor = GetParent() ? GetParent()->GetBrush()->GetColor() : clBtnFace;
  DrawFlatControlFrame(DC, R, focusBorder, focusBorder ? clBtnFace : parentColor, GetColor(), FButtonWidth);
}

TColor TMetroDateTimePicker::FlatBorderPenColor() const {
  if (FBorderStyle == bsNone && GetParent()) return GetParent()->GetBrush()->GetColor();
  if (FIsThemed) return DisabledFrameColor;
  return FBorderColor;
}

void TMetroDateTimePicker::DrawOutline(HDC DC, TColor Color) {
  const Integer w = GetWidth(), h = GetHeight();
  TSolidFill pen(DC, Color);
  // LineTo leaves out its end point, so each corner is drawn by the segment starting there.
  // Beginning at (0, h), one below the control, lets the first line cover (0, h - 1), which the
  // last one omits.
  MoveToEx(DC, 0, h, nullptr);
  LineTo(DC, 0, 0);
  LineTo(DC, w - 1, 0);
  LineTo(DC, w - 1, h - 1);
  LineTo(DC, 0, h - 1);
}

void TMetroDateTimePicker::DrawFlatBorder() {
  if (GetCtl3D() || !FlatBorderWanted() || !HandleAllocated()) return;
  TWindowDC dc(GetHandle());
  if (!dc.Get()) return;
  DrawOutline(dc.Get(), FlatBorderPenColor());
  if (!GetParent()) return;
  // The second line lies just inside the outline, at the left and the top. With bsSingle it has
  // the parent's colour, so the outline looks one pixel thick; otherwise it repeats the pen colour
  // and thickens those two sides.
  const TColor second = FBorderStyle == bsSingle ? GetParent()->GetBrush()->GetColor() : FlatBorderPenColor();
  const Integer w = GetWidth(), h = GetHeight();
  TSolidFill pen(dc.Get(), second);
  MoveToEx(dc.Get(), 1, h - 2, nullptr);
  LineTo(dc.Get(), 1, 1);
  LineTo(dc.Get(), w - 1, 1);
}

void TMetroDateTimePicker::ConditionalDrawBorders() {
  if (!HandleAllocated()) return;
  if (!GetEnabled() && IsThemed() && !FDisabledBorder) DrawBorders();
  // GetFocus asks the system directly, whereas FHasFocus follows CM_ENTER and CM_EXIT.
  if ((FFocusBorderColor != clNone && GetFocus() == GetHandle()) || FBorderColor != clNone) DrawBorders();
}

void TMetroDateTimePicker::WMNCPaint(TMessage& Message) {
  inherited::Dispatch(Message);
  DrawFlatBorder();
  ConditionalDrawBorders();
  NCPaintTail();
  Message.Result = 0;
}

// ---- mouse and focus

void TMetroDateTimePicker::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  // For a width of 200 and a button width of 19, X from 182 to 199 counts as hovering. Y plays no
  // part.
  const bool hover = GetWidth() - FButtonWidth < X && X < GetWidth();
  // Repaints on a change alone; otherwise every mouse move would invalidate the control.
  if (hover == FButtonHover) return;
  FButtonHover = hover;
  Invalidate();
}

void TMetroDateTimePicker::CMMouseEnter(TMessage& Message) {
  // The inherited handler may change FMouseInControl, so the earlier value is kept and put back
  // below to tell a real entry from a repeated one.
  const bool was = FMouseInControl;
  inherited::Dispatch(Message);
  // A child's entering (LParam) and design time leave the state alone.
  if (Message.LParam != 0 || (Designing() && !TracksMouseWhileDesigning())) return;
  FMouseInControl = was;
  if (was || !GetEnabled()) return;
  FMouseInControl = true;
  DrawBorders();
  if (FIsWinXP) Invalidate();
}

void TMetroDateTimePicker::CMMouseLeave(TMessage& Message) {
  const bool was = FMouseInControl;
  inherited::Dispatch(Message);
  if (Message.LParam != 0 || (Designing() && !TracksMouseWhileDesigning())) return;
  FMouseInControl = was;
  if (!was || !GetEnabled()) return;
  FMouseInControl = false;
  // Mouse moves stop once the pointer has left, so MouseMove cannot clear the hover flag itself.
  FButtonHover = false;
  DrawBorders();
  if (FIsWinXP) Invalidate();
}

void TMetroDateTimePicker::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); return;
    case WM_NCPAINT: WMNCPaint(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_ENTER: case CM_EXIT:
      if (!Designing()) {
        // The flag has to change before DrawBorders, whose border cases choose the colour by it.
        FHasFocus = Message.Msg == CM_ENTER;
        DrawBorders();
      }
      inherited::Dispatch(Message);
      return;
    default: inherited::Dispatch(Message); return;
  }
}

void TMetroDateTimePicker::WndProc(TMessage& Message) {
  inherited::WndProc(Message);
  // Draws the conditional borders once more after the whole inherited handling, so they end up on
  // top.
  if (Message.Msg == WM_NCPAINT) ConditionalDrawBorders();
}

// ---------------------------------------------------------------------------------------------
// TNsgDateTimePicker

TNsgDateTimePicker::TNsgDateTimePicker(TComponent* AOwner) : TMetroDateTimePicker(AOwner) {
  RegisterNsgDateTimePickerRtti();
  SetCtl3D(true);
  // While Ctl3D is on, DrawFlatBorder does nothing; the flat outline needs it switched off and a
  // border colour set.
  SetBorderStyle(bsSingle);
  // Written straight to the field, so the picker starts with bsNone and no further repaint is
  // asked for.
  FBorderStyle = bsNone;
}

TNsgDateTimePicker::~TNsgDateTimePicker() = default;

String TNsgDateTimePicker::GetVersion() const { return VersionNrText(GetVersionNr()); }

// At design time the native look stays, even with MetroStyle set.
bool TNsgDateTimePicker::IsMetro() const { return FMetroStyle && !Designing(); }

bool TNsgDateTimePicker::FlatBorderWanted() const { return FBorderColor != clNone; }

void TNsgDateTimePicker::DrawBorders() {
  if (!IsMetro() || !HandleAllocated()) return;
  // An enabled picker without either colour keeps its border. The last case of DrawBorderCases is
  // therefore reached from here for a disabled picker alone.
  if (GetEnabled() && FBorderColor == clNone && FFocusBorderColor == clNone) return;
  TWindowDC dc(GetHandle());
  if (!dc.Get()) return;
  DrawBorder(dc.Get());
  // With themes active from Windows XP on, the button keeps the look WMPaint gave it.
  if (!(FIsWinXP && IsThemed())) DrawButtonFrame(dc.Get());
}

void TNsgDateTimePicker::DrawBorder(HDC DC) { DrawBorderCases(DC, TRect{0, 0, GetWidth(), GetHeight()}, FHasFocus, FBorderColor); }

void TNsgDateTimePicker::DrawButtonFrame(HDC DC) {
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // Cuts out the inside of the button, so that the edge or fill below touches just its rim.
  ExcludeClipRect(DC, cw - FButtonWidth + 4, 4, cw - 4, ch - 4);
  TRect r{cw - FButtonWidth - 2, 0, GetWidth(), GetHeight()};
  InflateRect(&r, -2, -2);
  if (IsHotOrFocused()) {
    TRect edge = r;
    DrawEdge(DC, &edge, EDGE_RAISED, BF_RECT | (GetDroppedDown() ? BF_FLAT : 0));
  } else {
    const TRect face{r.left, r.top + 1, r.right - 1, r.bottom - 1};
    FillRect(DC, &face, GetSysColorBrush(COLOR_BTNFACE));
  }
  ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
}

void RegisterNsgDateTimePickerRtti() {
  // The constructor calls this for each picker; the flag lets the registration run once, even with
  // several threads.
  static std::once_flag once;
  std::call_once(once, [] {
    using T = TNsgDateTimePicker;
    Publish<T>().Property(u"Version", &T::GetVersion, &T::SetVersion);
    RegisterClasses({T::StaticClass()});
  });
}
