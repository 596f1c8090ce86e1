// TNsgCustomCombo: look selection, button and border painting, mouse and focus tracking, the flat
// look, and the attached label.
#include "lib/grid/editing/NsgCombo.h"

#include <mutex>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/editing/NsgGdiScopeInternal.h"
#include "lib/gridutil/NeoGridUtilEditLook.h"
#include "lib/gridutil/NeoGridUtilUnit.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GraphicsRtti.h"
#include "platform/win/Messages.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

// Implements a combo box that replaces parts of the native look. Dispatch routes messages to the
// handlers. Mouse and focus handlers update FButtonHover, FMouseInControl and FHasFocus, which the
// painting code reads to choose colours. WMPaint draws the button, lets the inherited code paint
// the contents into the same DC and then calls DrawBorders, which works on the window DC and is
// also run directly by focus, mouse and non-client messages. The label is a sibling control on the
// parent, so changes of bounds, parent, font or visibility have to be passed on to it, mostly
// through UpdateLabel.
template <> const TEnumInfo* EnumTypeInfo<NsgCombo::TLabelPosition>() {
  // The names stand in the order of the enum's values, so a new position needs the same place in
  // both lists.
  static const TEnumInfo info(u"TLabelPosition",
                              "lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft, "
                              "lpLeftCenterLeft, lpLeftBottomLeft, lpTopCenter, lpBottomCenter, lpRightTop, "
                              "lpRightCenter, lpRighBottom");
  return &info;
}

namespace {

// The frame of a disabled, themed combo box without DisabledBorder.
constexpr TColor DisabledFrameColor = static_cast<TColor>(0xB99D7F);

// AColor, or AFallback when AColor is not set.
TColor Either(TColor AColor, TColor AFallback) { return AColor != clNone ? AColor : AFallback; }

}  // namespace

// The combo box's label: tells the combo box first when it is freed, as freeing it re-aligns its
// parent's controls, the combo box among them, while it is half destroyed.
class TNsgComboLabel : public TLabel {
  ZELK_CLASS(TNsgComboLabel, TLabel)
public:
  explicit TNsgComboLabel(TNsgCustomCombo* ACombo) : TLabel(ACombo), FCombo(ACombo) {}
  ~TNsgComboLabel() override { FCombo->LabelDestroying(); }

private:
  // Not owned. The combo box owns the label and deletes it at the start of its own destruction, so
  // this pointer is still valid when the label's destructor uses it.
  TNsgCustomCombo* FCombo;
};

namespace {

// Runs from each constructor; the once flag makes the second and later combo boxes skip the
// registration.
void RegisterNsgComboRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    using C = TNsgCustomCombo;
    // Published on TNsgComboBox, although the accessors belong to the base class. A default should
    // agree with the value a new control starts with, since streaming commonly leaves out values
    // equal to the default.
    Publish<TNsgComboBox>()
        .Property(u"AutoFocus", &C::GetAutoFocus, &C::SetAutoFocus).Default(false)
        .Property(u"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(u"TColor").Default(clNone)
        .Property(u"ButtonWidth", &C::GetButtonWidth, &C::SetButtonWidth).Default(19)
        .Property(u"Color", &C::GetColor, &C::SetColor).Type(u"TColor").Default(clWindow)
        .Property(u"DisabledBorder", &C::GetDisabledBorder, &C::SetDisabledBorder).Default(true)
        .Property(u"DropWidth", &C::GetDropWidth, &C::SetDropWidth).Default(0)
        .Property(u"Etched", &C::GetEtched, &C::SetEtched).Default(false)
        .Property(u"Flat", &C::GetFlat, &C::SetFlat).Default(false)
        .Property(u"FlatLineColor", &C::GetFlatLineColor, &C::SetFlatLineColor).Type(u"TColor").Default(clNone)
        .Property(u"FlatParentColor", &C::GetFlatParentColor, &C::SetFlatParentColor).Default(true)
        .Property(u"FocusBorder", &C::GetFocusBorder, &C::SetFocusBorder).Default(false)
        .Property(u"FocusBorderColor", &C::GetFocusBorderColor, &C::SetFocusBorderColor).Type(u"TColor").Default(clNone)
        .Property(u"FocusColor", &C::GetFocusColor, &C::SetFocusColor).Type(u"TColor").Default(clNone)
        .Property(u"FocusLabel", &C::GetFocusLabel, &C::SetFocusLabel).Default(false)
        .Property(u"LabelAlwaysEnabled", &C::GetLabelAlwaysEnabled, &C::SetLabelAlwaysEnabled).Default(false)
        .Property(u"LabelCaption", &C::GetLabelCaption, &C::SetLabelCaption)
        .Property(u"LabelFont", &C::GetLabelFont, &C::SetLabelFont)
        .Property(u"LabelMargin", &C::GetLabelMargin, &C::SetLabelMargin).Default(4)
        .Property(u"LabelPosition", &C::GetLabelPosition, &C::SetLabelPosition).Default(NsgCombo::lpLeftTop)
        .Property(u"LabelTransparent", &C::GetLabelTransparent, &C::SetLabelTransparent).Default(false)
        .Property(u"DropDownCount", &C::GetDropDownCount, &C::SetDropDownCount).Default(8)
        .Property(u"ItemIndex", &C::GetItemIndex, &C::SetItemIndex).Default(-1)
        .Property(u"Items", &C::GetItems, &C::SetItems)
        .Property(u"Sorted", &C::GetSorted, &C::SetSorted).Default(false);
    RegisterClasses({TNsgComboBox::StaticClass()});
  });
}

}  // namespace

TPoint NsgCombo::LabelOrigin(TLabelPosition Position, const TRect& Combo, Integer LW, Integer LH, Integer TW,
                             Integer M) {
  // The cast goes by number, so both enums must keep the same order: lpLeftTop is 0 and
  // lpRighBottom is 12 in each.
  return ControlLabelOrigin(static_cast<::TLabelPosition>(Position), Combo, LW, LH, TW, M, 0);
}
static_assert(static_cast<int>(NsgCombo::lpRighBottom) == static_cast<int>(::lpRighBottom),
              "the combo's positions are the first of the shared ones, in their order");

// ---------------------------------------------------------------------------------------------
// Life cycle

TNsgCustomCombo::TNsgCustomCombo(TComponent* AOwner) : TCustomComboBox(AOwner), FLabelFont(std::make_unique<TFont>()) {
  RegisterNsgComboRtti();
  // Stored directly: the setter's range does not apply to the system's scroll-bar width.
  FButtonWidth = GetSystemMetrics(SM_CXVSCROLL) + 2;
  const Integer version = GetFileVersion(u"COMCTL32.DLL");
  // The major version sits in the high word: 6.0 is 0x00060000, which shifts down to 6 and passes.
  // A negative result counts as not themed.
  FIsThemed = version >= 0 && (version >> 16) > 5;
  FLabelFont->SetHeight(-11);
  // Hooked up after the height is set, so that this first change does not run LabelFontChanged on
  // a half-built control.
  FLabelFont->OnChange = [this](TObject* Sender) { LabelFontChanged(Sender); };
}

TNsgCustomCombo::~TNsgCustomCombo() {
  // The font is a member and outlives this body; unhooking it first keeps a late change from
  // calling back into a control being destroyed.
  FLabelFont->OnChange = nullptr;
  delete FLabel;   // forgets itself first
}

TNsgComboBox::TNsgComboBox(TComponent* AOwner) : TNsgCustomCombo(AOwner) {}

void TNsgCustomCombo::CreateParams(TCreateParams& Params) {
  TCustomComboBox::CreateParams(Params);
  // The sunken edge is a window style fixed here at creation, which is why SetCtl3D has to
  // recreate the window to change it.
  if (!FCtl3D) Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TNsgCustomCombo::Loaded() {
  TCustomComboBox::Loaded();
  if (FDropWidth > 0) Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(FDropWidth), 0);
  // CMEnabledChanged does nothing while loading. A flat combo box loaded as disabled has therefore
  // saved no colour, and this gives it one to return to when it is first enabled.
  FOldColor = FLoadedColor;
  // Skipped just for a non-flat combo box with FlatParentColor on, the default pair. A flat one
  // gets its loaded colour back here, even with FlatParentColor on.
  if (!(FFlatParentColor && !FFlat)) SetColor(FLoadedColor);
  if (FLabel) {
    if (!FLabelAlwaysEnabled) FLabel->SetEnabled(GetEnabled());
    if (GetParentFont()) LabelTakesComboFont();
  }
  UpdateLabel();
  // Comes last, so that the colour remembered as normal is the final one after loading.
  Init();
}

void TNsgCustomCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomComboBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FLabel) FLabel = nullptr;
}

void TNsgCustomCombo::Init() { FNormalColor = GetColor(); }

void TNsgCustomCombo::SelectItem(const String& AText) {
  for (Integer i = 0; i < GetItems()->GetCount(); ++i)
    if (GetItems()->GetStrings(i) == AText) {
      SetItemIndex(i);
      return;
    }
}

// ---------------------------------------------------------------------------------------------
// Properties

void TNsgCustomCombo::SetColorAndRepaint(TColor& AField, TColor Value) {
  AField = Value;
  Invalidate();
}

void TNsgCustomCombo::SetColor(TColor Value) {
  // FLoadedColor changes only during loading. SetFlat returns to it, so a colour set later at run
  // time is not the one that comes back when the flat look is turned off.
  if (Loading()) FLoadedColor = Value;
  TCustomComboBox::SetColor(Value);
}

void TNsgCustomCombo::SetCtl3D(bool Value) {
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  RecreateWnd();
}

void TNsgCustomCombo::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  // The flat look and the sunken edge exclude each other, so this overrides a Ctl3D value set
  // earlier.
  SetCtl3D(!Value);
  if (FFlat && FFlatParentColor) {
    // Without a parent the present colour stays.
    if (GetParent()) SetColor(GetParent()->GetBrush()->GetColor());
  } else {
    SetColor(FLoadedColor);
  }
  Invalidate();
}

void TNsgCustomCombo::SetEtched(bool Value) {
  FEtched = Value;
  Invalidate();
}

void TNsgCustomCombo::SetFlatLineColor(TColor Value) { SetColorAndRepaint(FFlatLineColor, Value); }

void TNsgCustomCombo::SetFlatParentColor(bool Value) {
  // Only stored and repainted: the colour itself is not switched until Flat next changes.
  FFlatParentColor = Value;
  Invalidate();
}

void TNsgCustomCombo::SetButtonWidth(Integer Value) {
  if (Value < 14 || Value > 32) return;
  FButtonWidth = Value;
  Invalidate();
}

void TNsgCustomCombo::SetDropWidth(Integer Value) {
  FDropWidth = Value;
  // A value of 0 or less is stored but not sent, so the list keeps the width it was last given.
  if (Value > 0) Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

void TNsgCustomCombo::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  // Sent directly rather than queued, so WMNCPaint redraws the border before the setter returns.
  // Without a window there is nothing to repaint yet.
  if (HandleAllocated()) SendMessage(GetHandle(), WM_NCPAINT, 0, 0);
}

void TNsgCustomCombo::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The label is not a child of the combo box and would stay behind when the combo box moves.
  UpdateLabel();
}

void TNsgCustomCombo::SetParent(TWinControl* AParent) {
  TCustomComboBox::SetParent(AParent);
  if (FLabel) {
    FLabel->SetParent(AParent);
    UpdateLabel();
  }
}

void TNsgCustomCombo::SetEnabled(bool Value) {
  // Compared before the inherited call, which changes the value that GetEnabled returns.
  const bool changed = Value != GetEnabled();
  TCustomComboBox::SetEnabled(Value);
  if (!changed || Loading() || Designing()) return;
  if (FLabel && !FLabelAlwaysEnabled) FLabel->SetEnabled(Value);
  UpdateLabel();
}

void TNsgCustomCombo::SetVisible(bool Value) {
  TCustomComboBox::SetVisible(Value);
  if (FLabel) FLabel->SetVisible(Value);
}

// ---------------------------------------------------------------------------------------------
// State queries

bool TNsgCustomCombo::Themed() const {
  // IsThemeActive is a function pointer that can be null, so it is tested before it is called.
  return FIsThemed && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive();
}

// Asks for FIsThemed, not Themed(), so the frame is also chosen when no theme is active.
bool TNsgCustomCombo::DisabledFramed() const { return !GetEnabled() && FIsThemed && !FDisabledBorder; }

bool TNsgCustomCombo::IsActiveControl() const {
  TWinControl* active = Screen ? Screen->GetActiveControl() : nullptr;
  return active && (active == this || active == GetEditControl());
}

bool TNsgCustomCombo::HasWindowFocus() { return HandleAllocated() && Focused(); }

bool TNsgCustomCombo::MouseButtonDown() {
  // The high bit means the button is down at this moment; the other bits are masked out.
  return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
}

bool TNsgCustomCombo::UsesCustomPainting() {
  // The focus border colour counts only while focused. Without the focus, and with no other
  // setting that asks for it, the contents are painted natively.
  return FFlat || FButtonColor != clNone || FBorderColor != clNone || (FFocusBorderColor != clNone && FHasFocus) ||
         (!GetEnabled() && Themed() && !FDisabledBorder);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TNsgCustomCombo::WMPaint(TMessage& Message) {
  if ((FIsVista && FButtonColor == clNone) || !UsesCustomPainting()) {
    inherited::Dispatch(Message);
    return;
  }
  PAINTSTRUCT ps;
  // A DC in WParam belongs to the sender. BeginPaint and EndPaint are used only when there is
  // none.
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  const bool ownDC = dc == nullptr;
  if (ownDC) dc = BeginPaint(GetHandle(), &ps);
  // Ends the paint cycle on every way out of the function, after the borders are drawn.
  struct TEndPaint {
    HWND Window;
    PAINTSTRUCT* Paint;
    bool Own;
    ~TEndPaint() {
      if (Own) EndPaint(Window, Paint);
    }
  } endPaint{GetHandle(), &ps, ownDC};
  const bool leftToRight = !UseRightToLeftAlignment();
  // Paired with RestoreDC below, which undoes the clip that PaintButton cuts out before the DC
  // goes back to its owner.
  const int saved = SaveDC(dc);
  if (GetStyle() != csSimple) {
    TRect client = GetClientRect();
    FillRect(dc, &client, GetBrush()->GetHandle());
    // The button and border geometry assumes a button on the right. With right-to-left alignment
    // both are left out, and as no clip is cut the inherited painting shows its own button.
    if (leftToRight) PaintButton(dc);
  }
  // Handing over the DC makes the inherited code paint into it, with the button strip clipped out.
  // It goes to the inherited Dispatch, so WMPaint is not entered again.
  TMessage contents{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  inherited::Dispatch(contents);
  RestoreDC(dc, saved);
  if (leftToRight) DrawBorders();
}

void TNsgCustomCombo::PaintButton(HDC DC) {
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // With a window of 145 x 21, a client width of 141 and a button of 19, the left edge is 141 - 19
  // + 2 = 124. After the inflate the rectangle is (125, 1, 144, 20).
  TRect r{cw - FButtonWidth + 2, 0, GetWidth(), GetHeight()};
  InflateRect(&r, -1, -1);
  if (FButtonColor != clNone) {
    // A set ButtonColor wins over the theme. The classic frame control is the last resort, used
    // when no theme is active or PaintThemedButton returns false.
    PaintColoredButton(DC, r);
  } else if (!(Themed() && PaintThemedButton(DC, r))) {
    r.left -= 4;
    r.top += 1;
    r.bottom -= 1;
    DrawFrameControl(DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (GetEnabled() ? DFCS_FLAT : DFCS_INACTIVE));
  }
  // Must follow the button's own drawing, which it would otherwise clip away. With a client width
  // of 141 and a button of 19, it removes x from 118 up to 143.
  ExcludeClipRect(DC, cw - FButtonWidth - 4, 0, cw + 2, ch);
}

void TNsgCustomCombo::PaintColoredButton(HDC DC, TRect R) {
  const bool down = MouseButtonDown();
  TColor back = FButtonColor;
  // Missing colours fall back step by step: pressed to hot, hot to the plain button colour. Away
  // from the button strip the plain colour is used even while a mouse button is down.
  if (FButtonHover) back = down ? Either(FButtonColorDown, Either(FButtonColorHot, FButtonColor)) : Either(FButtonColorHot, FButtonColor);
  {
    TSolidFill fill(DC, back);
    Rectangle(DC, R.left + 1, R.top - 1, R.right - 1, R.bottom - 1);
  }
  if (FButtonBorderColor != clNone) {
    TSolidFill line(DC, FButtonBorderColor);
    MoveToEx(DC, R.left, R.top - 1, nullptr);
    LineTo(DC, R.left, R.bottom - 1);
  }
  const TColor arrow = Either(down ? Either(FButtonTextColorDown, FButtonTextColor) : FButtonTextColor, clBtnText);
  TSolidFill fill(DC, arrow);
  // A downward triangle at fixed offsets from the top left, not centred. For R at (125, 1) the
  // corners are (129, 8), (135, 8) and (132, 11).
  POINT points[3] = {{R.left + 4, R.top + 7}, {R.left + 10, R.top + 7}, {R.left + 7, R.top + 10}};
  Polygon(DC, points, 3);
}

bool TNsgCustomCombo::PaintThemedButton(HDC DC, const TRect& R) {
  // The theme functions are pointers that can be null. Returning false, here or for a missing
  // theme handle, makes PaintButton draw the classic button.
  if (!NeoXPVS::OpenThemeData || !NeoXPVS::DrawThemeBackground || !NeoXPVS::CloseThemeData) return false;
  HTHEME theme = NeoXPVS::OpenThemeData(GetHandle(), u"combobox");
  if (!theme) return false;
  const bool down = MouseButtonDown(), dropped = GetDroppedDown();
  // The first matching case wins, and disabled comes before the rest. The initial 2 remains for an
  // enabled, hovered button with no mouse button down and the list closed.
  int state = 2;
  if (!GetEnabled()) state = 4;
  else if (down && dropped) state = 3;
  else if (down || !FButtonHover || dropped) state = 1;
  NeoXPVS::DrawThemeBackground(theme, DC, CP_DROPDOWNBUTTON, state, &R, nullptr);
  NeoXPVS::CloseThemeData(theme);
  return true;
}

void TNsgCustomCombo::DrawBorders() {
  if (!HandleAllocated()) return;
  // An enabled, non-flat combo box without border colours keeps its native border.
  if (GetEnabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
  if (FIsVista && FBorderColor == clNone) return;
  TWindowDC dc(GetHandle());
  if (!dc.Get()) return;
  TRect whole{0, 0, GetWidth(), GetHeight()};
  const TColor frame = FrameColor(dc.Get(), whole);
  // FrameColor may already have drawn the 3-D replacement itself; clNone then ends the work here.
  if (frame == clNone) return;
  TSolidBrush brush(frame);
  FrameRect(dc.Get(), &whole, brush.Get());
  if (GetStyle() != csSimple && !(FIsWinXP && Themed())) FlattenButton(dc.Get());
}

TColor TNsgCustomCombo::FrameColor(HDC DC, const TRect& Whole) {
  if (DisabledFramed()) return DisabledFrameColor;
  // With both colours set, BorderColor shows without the focus and FocusBorderColor with it. With
  // only FocusBorderColor set, an unfocused combo box gets no frame, and the 3-D replacement is
  // not drawn either.
  if (FBorderColor != clNone && (!FHasFocus || FFocusBorderColor == clNone)) return FBorderColor;
  if (FFocusBorderColor != clNone) return FHasFocus ? FFocusBorderColor : clNone;
  Draw3DReplacement(DC, Whole);
  return clNone;
}

void TNsgCustomCombo::Draw3DReplacement(HDC DC, TRect R) {
  // FocusBorder shows for the mouse as well as for the active control, but not at design time.
  const bool focusBorder = !Designing() && (FMouseInControl || IsActiveControl()) && FFocusBorder;
  const TColor parentColor = GetParent() ? GetParent()->GetColor() : clBtnFace;
  // R becomes the rectangle the helper returns, and the flat line below takes its ends from that,
  // not from the whole window.
  R = DrawFlatControlFrame(DC, R, focusBorder, focusBorder ? clBtnFace : parentColor, GetColor(), FButtonWidth);
  if (FFlat && FFlatLineColor != clNone) {
    TSolidFill line(DC, FFlatLineColor);
    // The window's bottom row: y is 20 for a height of 21. LineTo leaves out its end point.
    const Integer y = GetHeight() - 1;
    MoveToEx(DC, R.left - 2, y, nullptr);
    LineTo(DC, R.right - FButtonWidth - 1, y);
  }
}

void TNsgCustomCombo::FlattenButton(HDC DC) {
  // The button's numbers are client coordinates: move the window DC's origin onto the client.
  POINT client{0, 0};
  ::ClientToScreen(GetHandle(), &client);
  RECT window{};
  GetWindowRect(GetHandle(), &window);
  // With the window at (100, 50) and its client area at (102, 52) on the screen, the origin moves
  // by (2, 2).
  OffsetViewportOrgEx(DC, client.x - window.left, client.y - window.top, nullptr);
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // Keeps the middle of the button from being painted over, so the fill below reaches only its
  // rim. With a client area of 141 x 17 and a button of 19, the spared part is (126, 4, 137, 13).
  ExcludeClipRect(DC, cw - FButtonWidth + 4, 4, cw - 4, ch - 4);
  TRect r{cw - FButtonWidth - 2, 0, GetWidth(), GetHeight()};
  InflateRect(&r, -2, -2);
  // At run time the rim is covered while the combo box is neither under the mouse nor active; at
  // design time, while it is disabled.
  const bool plain = Designing() ? !GetEnabled() : !(FMouseInControl || IsActiveControl());
  if (plain) {
    TRect face{r.left, r.top + 1, r.right - 1, r.bottom - 1};
    FillRect(DC, &face, GetSysColorBrush(COLOR_BTNFACE));
  }
  ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
}

void TNsgCustomCombo::WMNCPaint(TMessage& Message) {
  // The native border is painted first, so that the control's own frame ends up on top.
  inherited::Dispatch(Message);
  if (FFlat || DisabledFramed()) DrawBorders();
  if ((FFocusBorderColor != clNone && HasWindowFocus()) || FBorderColor != clNone) DrawBorders();
}

// ---------------------------------------------------------------------------------------------
// Mouse, focus, notifications

void TNsgCustomCombo::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomComboBox::MouseMove(Shift, X, Y);
  // Both ends are exclusive: with a width of 145 and a button of 19, X from 127 to 144 counts as
  // hover.
  const bool hover = GetWidth() - FButtonWidth < X && X < GetWidth();
  // Repaints only when the state flips, not on every mouse move.
  if (hover == FButtonHover) return;
  FButtonHover = hover;
  Invalidate();
}

void TNsgCustomCombo::CMMouseEnter(TMessage& Message) {
  inherited::Dispatch(Message);
  // The edit part is a child window of its own: entering it is entering the combo box.
  const auto* from = reinterpret_cast<TControl*>(Message.LParam);
  if (from && from != GetEditControl()) return;
  FMouseInControl = true;
  if (GetEnabled()) DrawBorders();
  if (FAutoFocus && !Designing()) {
    TCustomForm* form = GetParentForm(this);
    // With a parent form, the focus is taken only if that form is the active window, so moving the
    // mouse over an inactive form does not pull the focus to it.
    if (!form || (form->HandleAllocated() && GetActiveWindow() == form->GetHandle()))
      if (CanFocus()) SetFocus();
  }
  if (FIsWinXP) Invalidate();
}

void TNsgCustomCombo::CMMouseLeave(TMessage& Message) {
  inherited::Dispatch(Message);
  const auto* from = reinterpret_cast<TControl*>(Message.LParam);
  if (from && from != GetEditControl()) return;
  FMouseInControl = false;
  if (GetEnabled()) DrawBorders();
  // Once the mouse has left, no further MouseMove comes to clear the hover state, so it is cleared
  // here.
  FButtonHover = false;
  if (FIsWinXP) Invalidate();
}

// Both CMEnter and WMSetFocus call this. A second call does no harm, because the normal colour is
// taken only while it is still clNone and so is not overwritten by the focus colour.
void TNsgCustomCombo::TakeFocusColor() {
  if (FFocusColor == clNone) return;
  // A combo box made in code has no normal colour until Init: take the present one first, or
  // the focus colour would stay after the focus leaves.
  if (FNormalColor == clNone) Init();
  SetColor(FFocusColor);
}

void TNsgCustomCombo::RestoreNormalColor() {
  // FNormalColor is set only by Init. Code that changes the colour later must call Init as well,
  // or this brings back the older colour when a FocusColor is in use.
  if (FFocusColor != clNone && FNormalColor != clNone) SetColor(FNormalColor);
}

void TNsgCustomCombo::SetLabelBold(bool Value) {
  if (!FLabel) return;
  TFontStyles style = FLabel->GetFont()->GetStyle();
  if (Value) style.Include(fsBold);
  else style.Exclude(fsBold);
  FLabel->GetFont()->SetStyle(style);
}

void TNsgCustomCombo::CMEnter() {
  if (Designing()) return;
  // Set before DrawBorders, since FrameColor reads it to choose between the border and focus
  // colours.
  FHasFocus = true;
  DrawBorders();
  TakeFocusColor();
  if (FFocusLabel) SetLabelBold(true);
}

void TNsgCustomCombo::RepaintFrame() {
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TNsgCustomCombo::CMExit() {
  if (Designing()) return;
  FHasFocus = false;
  // A focus frame lies on the window's border: the border is painted again without it.
  if (FFocusBorderColor != clNone) RepaintFrame();
  DrawBorders();
  RestoreNormalColor();
  // Done whatever FocusLabel says, so that turning the option off while focused does not leave the
  // label bold.
  SetLabelBold(false);
}

void TNsgCustomCombo::WMSetFocus(TMessage& Message) {
  inherited::Dispatch(Message);
  if (FFocusBorderColor != clNone) Invalidate();
  // Repeats part of CMEnter, because the window focus can leave and return while the combo box
  // stays the form's active control, as when switching between applications.
  TakeFocusColor();
  if (FFocusLabel) SetLabelBold(true);
}

void TNsgCustomCombo::WMKillFocus(TMessage& Message) {
  inherited::Dispatch(Message);
  // The combo box hands the focus on to its own edit part: the focus has not left.
  if (auto* edit = GetEditControl(); edit && edit->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == edit->GetHandle())
    return;
  RestoreNormalColor();
  SetLabelBold(false);
  Invalidate();
}

void TNsgCustomCombo::CNCommand(TMessage& Message) {
  inherited::Dispatch(Message);
  const WORD code = HIWORD(Message.WParam);
  if (code != CBN_DROPDOWN && code != CBN_CLOSEUP) return;
  if (HandleAllocated()) {
    TRect button = GetClientRect();
    // Only the button strip is repainted when the list opens or closes: x from 122 to 141 for a
    // client width of 141 and a button of 19.
    button.left = button.right - FButtonWidth;
    InvalidateRect(GetHandle(), &button, FALSE);
  }
  if (code == CBN_CLOSEUP && OnDropUp) OnDropUp(this);
}

void TNsgCustomCombo::CMEnabledChanged(TMessage& Message) {
  if (FFlat && !Loading()) {
    if (!GetEnabled()) {
      // Both values are saved before SetParentColor replaces the colour with the parent's.
      FOldParentColor = GetParentColor();
      FOldColor = GetColor();
      SetParentColor(true);
    } else {
      // The colour goes first, because setting a colour commonly turns ParentColor off; the saved
      // flag is then put back over that.
      SetColor(FOldColor);
      SetParentColor(FOldParentColor);
    }
  }
  inherited::Dispatch(Message);
}

void TNsgCustomCombo::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); return;
    case WM_NCPAINT: WMNCPaint(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_ENTER:
      // Runs before the inherited handling, which therefore already finds FHasFocus up to date.
      // CM_EXIT keeps the same order.
      CMEnter();
      inherited::Dispatch(Message);
      return;
    case CM_EXIT:
      CMExit();
      inherited::Dispatch(Message);
      return;
    case CN_COMMAND: CNCommand(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_FONTCHANGED:
      inherited::Dispatch(Message);
      // At run time a change of the combo box's own font does not reach the label through this
      // message; a change passed down from the parent does, in the next case.
      if ((Designing() || Loading()) && FLabel && FLabel->GetParentFont()) LabelTakesComboFont();
      return;
    case CM_PARENTFONTCHANGED:
      inherited::Dispatch(Message);
      if (FLabel && FLabel->GetParentFont()) LabelTakesComboFont();
      return;
    default: inherited::Dispatch(Message); return;
  }
}

// ---------------------------------------------------------------------------------------------
// The label

String TNsgCustomCombo::GetLabelCaption() const { return FLabel ? FLabel->GetCaption() : String(); }

void TNsgCustomCombo::SetLabelCaption(const String& Value) {
  // The first call creates the label, even for an empty caption; later calls reuse it.
  if (!FLabel) {
    FLabel = new TNsgComboLabel(this);
    FLabel->SetParent(GetParent());
    FLabel->SetFocusControl(this);
    FLabel->GetFont()->Assign(FLabelFont.get());
    // Set after the font is assigned, since assigning a font commonly turns ParentFont off.
    FLabel->SetParentFont(GetParentFont());
  }
  FLabel->SetCaption(Value);
  UpdateLabel();
}

void TNsgCustomCombo::SetLabelPosition(TLabelPosition Value) {
  FLabelPosition = Value;
  UpdateLabel();
}

void TNsgCustomCombo::SetLabelMargin(Integer Value) {
  FLabelMargin = Value;
  UpdateLabel();
}

void TNsgCustomCombo::SetLabelTransparent(bool Value) {
  FLabelTransparent = Value;
  UpdateLabel();
}

void TNsgCustomCombo::SetLabelAlwaysEnabled(bool Value) {
  FLabelAlwaysEnabled = Value;
  if (FLabel) FLabel->SetEnabled(Value || GetEnabled());
  UpdateLabel();
}

void TNsgCustomCombo::LabelFontChanged(TObject*) {
  UpdateLabel();
  // UpdateLabel applies FLabelFont only while ParentFont is off, so editing the label font at
  // design time turns it off. Loading a stored font is not such an edit.
  if (Designing() && !Loading()) SetParentFont(false);
}

void TNsgCustomCombo::LabelTakesComboFont() {
  // The callers check that FLabel exists. The font taken here lasts only while ParentFont is on;
  // otherwise UpdateLabel assigns FLabelFont over it.
  FLabel->GetFont()->Assign(GetFont());
  UpdateLabel();
}

// Can be called at any time, as it does nothing without a label. The font is set before measuring,
// because both the text width and the position depend on it.
void TNsgCustomCombo::UpdateLabel() {
  if (!FLabel) return;
  FLabel->SetTransparent(FLabelTransparent);
  if (!GetParentFont()) FLabel->GetFont()->Assign(FLabelFont.get());
  // The caption's width as drawn, measured on a memory DC in the label's font.
  Integer textWidth = 0;
  // If no DC can be made, the width stays 0 and the label is still placed.
  if (HDC dc = CreateCompatibleDC(nullptr)) {
    {
      // The inner scope ends before DeleteDC, so the font is no longer selected when the DC is
      // deleted.
      ControlPaint::TSelectFont font(dc, FLabel->GetFont());
      const String caption = FLabel->GetCaption();
      TRect r{0, 0, 1000, 255};
      // DT_CALCRECT draws nothing and only adjusts r to the text. The prefix flag leaves the
      // accelerator mark out, so "&Name" measures as "Name".
      DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT | DT_HIDEPREFIX);
      textWidth = r.right - r.left;
    }
    DeleteDC(dc);
  }
  const TPoint p = NsgCombo::LabelOrigin(FLabelPosition, GetBoundsRect(), FLabel->GetWidth(), FLabel->GetHeight(),
                                         textWidth, FLabelMargin);
  // Moves the label but keeps its size.
  FLabel->SetBounds(p.x, p.y, FLabel->GetWidth(), FLabel->GetHeight());
  FLabel->SetVisible(GetVisible());
}
