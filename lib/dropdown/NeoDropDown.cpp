/*
 * Implements an edit window that carries a drop button, an optional label beside it, a frame of
 * its own and a popup form created at run time. The constructor sets up the state, the popup and
 * the button; after that, loading, window creation and size messages bring the layout up to date
 * through ResizeEdit and SetEditRect. Dispatch routes window messages to the painting, input and
 * focus handlers. FDPIScale is shared by layout and painting and is measured again in SetEditRect
 * and ChangeScale, while widths and font heights are kept unscaled beside it.
 */
#include "lib/dropdown/NeoDropDown.h"

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Filer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

namespace {

// Text-metrics height of the font selected into the screen's device context (the DC's default
// font when Font is nullptr).
Integer ScreenLineHeight(TFont* Font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = Font ? SelectObject(dc, Font->GetHandle()) : nullptr;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // The font handle belongs to Font, so it has to leave the device context before the context is
  // given back. When no font was passed, old is null and there is nothing to restore.
  if (old) SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

// Horizontal pixels per logical inch of the screen; SetControl falls back on it when the edit has
// no parent form or the form has no monitor.
Integer ScreenPixelsPerInch() {
  HDC dc = GetDC(nullptr);
  Integer ppi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  return ppi;
}

Integer RoundTo(Double Value) { return static_cast<Integer>(Round(Value)); }

// The right and bottom edges lie outside: in an area 200 wide that starts at 0, x = 199 is inside
// and x = 200 is not.
bool RectContains(const TRect& R, TPoint P) { return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TNeoCustomDropDown::TNeoCustomDropDown(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // SetControl divides by the scale and the button layout multiplies with it, so it starts at 1
  // until SetEditRect or ChangeScale measures the real one.
  FDPIScale = 1.0F;
  FBorderColor = clNone;
  FFocusBorderColor = clNone;
  FDisabledBorder = true;
  FDropDownBorderColor = 0;
  FDropDownGradient = gdHorizontal;
  FDropDownColor = static_cast<TColor>(0xFFFFFF);
  FDropDownColorTo = clNone;
  FDropDownHeight = 0;
  FDropDownWidth = 0;
  FDropDownBorderWidth = 1;
  FDropDownSizeable = FDropDownShadow = FEditorEnabled = FDropDownEnabled = true;
  FEditType = etString;
  SetBounds(GetLeft(), GetTop(), 200, 21);
  FButtonWidth = 17;
  // A virtual call in a constructor runs this class's version, not the override of a descendant,
  // so a descendant has to add its popup contents from its own constructor. At design time there
  // is no popup and FDropDownForm stays null.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
  CreateDropDownButton();
  TControlStyle style = GetControlStyle();
  // With csSetCaption the control's name would be copied into its text when it is placed on a
  // form.
  style.Exclude(csSetCaption);
  SetControlStyle(style);
  SetReadOnly(false);
  FDropPosition = dpAuto;
  SetText(String());
  FOldText.clear();
  // -1 stands for no remembered size; ResetDropDownSize and a change of DropDownWidth or
  // DropDownHeight return to it.
  FUserDropDownWidth = FUserDropDownHeight = -1;
  FDropDownHeader = std::make_unique<THeaderAppearance>(this);
  FDropDownHeader->OnChange = [this](TObject* Sender) { HeaderChanged(Sender); };
  FDropDownHeader->OnButtonsChanged = [this](TObject* Sender) { HeaderChanged(Sender); };
  FDropDownFooter = std::make_unique<TFooterAppearance>(this);
  FDropDownFooter->OnChange = [this](TObject* Sender) { FooterChanged(Sender); };
  FDropDownFooter->OnButtonsChanged = [this](TObject* Sender) { FooterChanged(Sender); };
  FButtonAppearance = std::make_unique<TNeoButtonAppearance>();
  FDefaultHandling = true;
  OSVERSIONINFOW version{};
  // GetVersionExW fails unless the structure states its own size. For the flag below, 5.0 gives
  // false, while 5.1 and 6.0 give true.
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  FIsWinXP = version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion > 0);
  FIsThemed = ComCtlV6Available();
  FCanUndo = FAutoThousandSeparator = FFocusDraw = true;
  TComponent* owner = GetOwner();
  // True for an edit newly placed in the designer, false while its owner is being read or loaded.
  // In the second case stored properties are on their way, and the selection style set below is
  // not imposed on them.
  FDesignTime = GetComponentState().Contains(csDesigning) &&
                !(owner && (owner->GetComponentState().Contains(csReading) ||
                            owner->GetComponentState().Contains(csLoading)));
  if (FDesignTime) SetSelectionColorStyle(scWindows7);
  FNeoStyle = tsCustom;
  FLabelFont = std::make_unique<TFont>();
  FLabelFont->SetHeight(-11);
  FLblFntHeight = FLabelFont->GetHeight();
  // Bound after the first height is set, so LabelFontChanged, which can switch ParentFont off at
  // design time, does not run during construction.
  FLabelFont->OnChange = [this](TObject* Sender) { LabelFontChanged(Sender); };
  RegisterNeoDropDownRtti();
}

TNeoCustomDropDown::~TNeoCustomDropDown() {
  // The label and the drop button are owned components; the owner frees them after this body.
  // The popup goes first, with its events unbound, so that hiding it calls nothing of a
  // half-destroyed edit.
  if (FDropDownForm) {
    TDropDownForm* form = FDropDownForm;
    // The field is cleared before the delete, so code that asks for the popup while it is being
    // destroyed finds none.
    FDropDownForm = nullptr;
    form->OnHide = nullptr;
    form->OnDestroy = nullptr;
    form->OnSize = form->OnSizing = nullptr;
    form->SetNeoDropDown(nullptr);
    delete form;
  }
  // The font and the appearance objects are members and live on until this body has ended. Their
  // handlers capture this, so they are unbound before the members start to go.
  FLabelFont->OnChange = nullptr;
  FDropDownHeader->OnChange = nullptr;
  FDropDownHeader->OnButtonsChanged = nullptr;
  FDropDownFooter->OnChange = nullptr;
  FDropDownFooter->OnButtonsChanged = nullptr;
}

TNeoDropDown::TNeoDropDown(TComponent* AOwner) : TNeoCustomDropDown(AOwner) {}

Integer TNeoCustomDropDown::GetVersionNr() { return 0x01050506; }

String TNeoCustomDropDown::GetVersion() {
  // Each part takes one byte, highest first: 0x01050506 gives 1.5.5.6. The unsigned type keeps a
  // top byte of 0x80 or more from bringing in sign bits when it is shifted down.
  auto nr = static_cast<Cardinal>(GetVersionNr());
  return IntToStr(static_cast<Integer>(nr >> 24)) + u"." + IntToStr(static_cast<Integer>((nr >> 16) & 0xFF)) + u"." +
         IntToStr(static_cast<Integer>((nr >> 8) & 0xFF)) + u"." + IntToStr(static_cast<Integer>(nr & 0xFF));
}

void TNeoCustomDropDown::CreateDropDownButton() {
  // A second call keeps the existing button.
  if (FButton) return;
  FButton = new TDropDownEditButton(this);
  FButton->SetParent(this);
  FButton->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
  UpdateDropDownButton();
  if (GetComponentState().Contains(csDesigning)) FButton->SetColor(clBtnFace);
}

void TNeoCustomDropDown::UpdateDropDownButton() {
  if (!FButton) return;
  // A starting size in unscaled pixels. ChangeScale sets the scaled width later, and ResizeEdit
  // fits the height to the edit.
  FButton->SetWidth(FButtonWidth);
  FButton->SetHeight(17);
  FButton->SetVisible(true);
  FButton->SetFocusControl(this);
}

// ---------------------------------------------------------------------------------------------
// The operations the popup's life cycle, input and painting complete

void TNeoCustomDropDown::DoLabelClick() {
  if (OnLabelClick) OnLabelClick(this);
}

void TNeoCustomDropDown::DoLabelDblClick() {
  if (OnLabelDblClick) OnLabelDblClick(this);
}

void TNeoCustomDropDown::DoBeforeDropDown() {
  if (OnBeforeDropDown) OnBeforeDropDown(this);
}

void TNeoCustomDropDown::ConstrainDropDownHeight(Integer&) {}

// The highlight of a focused pick-only edit: a black-framed clHighlight bar left of the drop button
// with the text on it, on the whole window.
void TNeoCustomDropDown::DrawFocusRect() {
  if (FEditorEnabled || !HandleAllocated() || !Focused() || GetComponentState().Contains(csDesigning) || !FFocusDraw)
    return;
  // The window device context includes the frame, so coordinates count from the window's corner
  // and GetWidth and GetHeight are the matching limits.
  HDC dc = GetWindowDC(GetHandle());
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    // For an edit 200 by 21 with a 17 pixel button at scale 1, the bar runs from x 2 to 182 and y
    // 2 to 19, and the text from x 4 to 179. At scale 2 the button takes 34 and the bar ends at
    // 165.
    TRect r{2, 2, GetWidth() - RoundTo(FButtonWidth * static_cast<Double>(FDPIScale)) - 1, GetHeight() - 2};
    canvas.GetPen()->SetColor(clBlack);
    canvas.GetBrush()->SetColor(clHighlight);
    canvas.Rectangle(r);
    r.left += 2;
    r.right -= 3;
    canvas.GetFont()->Assign(GetFont());
    canvas.GetFont()->SetColor(clHighlightText);
    canvas.GetBrush()->SetStyle(bsClear);
    const String text = GetText();
    DrawTextW(canvas.GetHandle(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    // The canvas lets go of the borrowed device context before the block destroys it, which leaves
    // ReleaseDC as the single release. DrawEmptyText and DrawBorders follow the same order.
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(GetHandle(), dc);
}

// The grey hint of an empty edit, over the client area after the edit painted itself.
void TNeoCustomDropDown::DrawEmptyText() {
  // Text in the edit, or an empty hint, ends the method before a device context is taken. A
  // focused edit shows the hint only when FEmptyTextFocused is set.
  if (!HandleAllocated() || FEmptyText.empty() || !GetText().empty() || (Focused() && !FEmptyTextFocused)) return;
  HDC dc = GetDC(GetHandle());
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    // The solid brush fills the background behind the letters; the clear one leaves what the edit
    // has painted there.
    if (HasLocaleInfoEx()) {
      canvas.GetBrush()->SetColor(GetColor());
    } else {
      canvas.GetBrush()->SetStyle(bsClear);
    }
    canvas.GetFont()->Assign(GetFont());
    canvas.GetFont()->SetStyle(FEmptyTextStyle);
    canvas.GetFont()->SetColor(static_cast<TColor>(0x808080));
    canvas.TextOut(FCtl3D ? 3 : 6, 2, FEmptyText);
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(GetHandle(), dc);
}

// ---------------------------------------------------------------------------------------------
// Style colours

void TNeoCustomDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  FSelectionColorStyle = Value;
  switch (Value) {
    case scOffice2007:
      FSelectionColor = static_cast<TColor>(0xD7FFFD);
      FSelectionColorTo = static_cast<TColor>(0x58D4FC);
      break;
    case scWindowsVista:
      FSelectionColor = static_cast<TColor>(0xFDF8F1);
      FSelectionColorTo = static_cast<TColor>(0xFCEFD5);
      break;
    case scWindows7:
      FSelectionColor = static_cast<TColor>(0xFCEBDC);
      FSelectionColorTo = static_cast<TColor>(0xFCDBC1);
      break;
    // The colours in force are kept, so a change from a preset to scCustom starts with that
    // preset's pair.
    case scCustom: break;
  }
}

void TNeoCustomDropDown::SetSelectionColor(TColor Value) {
  FSelectionColor = Value;
  // An explicit colour ends the preset; otherwise DrawSelection would go on using the preset's
  // outline. FSelectionColorTo keeps its value, and the custom style does not paint with it.
  FSelectionColorStyle = scCustom;
}

void TNeoCustomDropDown::DrawSelection(TCanvas* Canvas, TRect R, Integer ShapeKind, Integer Extra) {
  (void)Extra;
  struct TOutline { TColor InnerLower, Corner, Outer, InnerUpper, Border, MirrorTo; };
  auto c = [](Cardinal V) { return static_cast<TColor>(V); };
  // Filled by the preset cases. The custom style paints a flat rectangle and returns before the
  // outline is needed.
  TOutline o{};
  switch (FSelectionColorStyle) {
    case scCustom:
      Canvas->GetBrush()->SetColor(FSelectionColor);
      Canvas->GetPen()->SetColor(FSelectionColor);
      Canvas->FillRect(R);
      return;
    case scOffice2007: o = {c(0xC3D9DF), c(0x8DD7D3), c(0xCAF8FF), c(0xF4FEFF), c(0xB3F1FC), c(0x58D4FC)}; break;
    case scWindowsVista: o = {c(0xFCEDCB), c(0xFDDE99), c(0xFDF5E7), c(0xFDFBF6), clNone, clNone}; break;
    case scWindows7: o = {c(0xE0C5AE), c(0xCEA27D), c(0xFDEADB), c(0xFDF4EB), clNone, clNone}; break;
  }
  PaintTabShape(Canvas, FSelectionColor, FSelectionColorTo, ShapeKind, R, o.InnerLower, o.Corner, o.Outer,
                o.InnerUpper, o.Border, o.MirrorTo, clNone);
}

void TNeoCustomDropDown::DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, TGradientDirection Direction,
                                      TRect R, Integer Steps) {
  PaintDropDownGradient(Canvas, FromColor, ToColor, Direction == gdHorizontal, R, Steps);
}

// ---------------------------------------------------------------------------------------------
// Properties

void TNeoCustomDropDown::SetBorderColor(TColor Value) {
  if (!AssignChanged(FBorderColor, Value)) return;
  Invalidate();
  if (Value == clNone) {
    // Makes the window system repaint the non-client frame.
    SetWidth(GetWidth() + 1);
    SetWidth(GetWidth() - 1);
  }
  if (FButton) FButton->Invalidate();
}

void TNeoCustomDropDown::SetEmptyText(const String& Value) {
  FEmptyText = Value;
  Invalidate();
}

void TNeoCustomDropDown::SetEmptyTextStyle(TFontStyles Value) {
  FEmptyTextStyle = Value;
  Invalidate();
}

void TNeoCustomDropDown::SetDisabledBorder(bool Value) {
  if (AssignChanged(FDisabledBorder, Value)) Invalidate();
}

void TNeoCustomDropDown::SetDropDownWidth(Integer Value) {
  // A new width from the program replaces the remembered one.
  if (AssignChanged(FDropDownWidth, Value)) FUserDropDownWidth = -1;
}

void TNeoCustomDropDown::SetDropDownHeight(Integer Value) {
  // A negative height is ignored. 0 is accepted and makes GetDropDownSize pass over the two size
  // properties.
  if (Value < 0 || FDropDownHeight == Value) return;
  FDropDownHeight = Value;
  FUserDropDownHeight = -1;
}

void TNeoCustomDropDown::ResetDropDownSize() { FUserDropDownWidth = FUserDropDownHeight = -1; }

// Takes the first source that applies: the popup itself if it is sizeable, then the two properties
// if both are non-zero, then the hosted control, and finally 0 by 0. With DropDownWidth 300,
// DropDownHeight 0 and a popup that is not sizeable, the result is the control's size, and the 300
// is not used.
TSize TNeoCustomDropDown::GetDropDownSize() {
  if (FDropDownForm && FDropDownSizeable) return TSize{FDropDownForm->GetWidth(), FDropDownForm->GetHeight()};
  if (FDropDownWidth != 0 && FDropDownHeight != 0) return TSize{FDropDownWidth, FDropDownHeight};
  if (FControl) return TSize{FControl->GetWidth(), FControl->GetHeight()};
  return TSize{0, 0};
}

void TNeoCustomDropDown::SetDropDownEnabled(bool Value) {
  FDropDownEnabled = Value;
  if (FButton) FButton->SetEnabled(Value);
}

void TNeoCustomDropDown::SetDropDownButtonWidth(Integer Value) {
  if (!FButton || FButtonWidth == Value) return;
  // The field keeps the unscaled width and the button gets the scaled one: 20 at a scale of 1.5
  // makes the button 30 wide. ChangeScale starts from the unscaled value again.
  FButtonWidth = Value;
  FButton->SetBWidth(RoundTo(Value * static_cast<Double>(FDPIScale)));
  FButton->SetWidth(FButton->GetBWidth());
  if (FButton->HandleAllocated()) ResizeEdit();
}

void TNeoCustomDropDown::SetDropDownButtonHint(const String& Value) {
  FButtonHint = Value;
  if (!FButton) return;
  FButton->SetHint(Value);
  FButton->SetShowHint(!Value.empty());
}

// Glyph and caption are stored in the button alone, so these four accessors need it to exist; the
// constructor creates it.
TBitmap* TNeoCustomDropDown::GetDropDownButtonGlyph() const { return FButton->GetGlyph(); }
void TNeoCustomDropDown::SetDropDownButtonGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
String TNeoCustomDropDown::GetDropDownButtonCaption() const { return FButton->GetButtonCaption(); }
void TNeoCustomDropDown::SetDropDownButtonCaption(const String& Value) { FButton->SetButtonCaption(Value); }

void TNeoCustomDropDown::SetEditorEnabled(bool Value) {
  FEditorEnabled = Value;
  // Without csDoubleClicks the second press of a quick double click arrives as a plain button
  // press, so on a pick-only edit it reaches WMLButtonDown like the first.
  TControlStyle style = GetControlStyle();
  if (Value) style.Include(csDoubleClicks);
  else style.Exclude(csDoubleClicks);
  SetControlStyle(style);
}

void TNeoCustomDropDown::SetImages(TCustomImageList* Value) {
  FImages = Value;
  // The list is not owned. This request makes Notification clear FImages when the list is freed
  // elsewhere.
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TNeoCustomDropDown::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TNeoCustomDropDown::SetFlat(bool Value) {
  if (!AssignChanged(FFlat, Value)) return;
  if (HandleAllocated()) ResizeEdit();
}

// ---------------------------------------------------------------------------------------------
// Frames

bool TNeoCustomDropDown::OwnBordersWanted() const {
  // Decides whether a paint message is followed by a frame of the edit's own. An enabled edit that
  // is not flat and has neither border colour keeps the frame the window system drew.
  return FBorderColor != clNone || FFocusBorderColor != clNone || FFlat || (!GetEnabled() && FDisabledBorder);
}

bool TNeoCustomDropDown::IsActive() const {
  if (GetComponentState().Contains(csDesigning)) return false;
  // Either the mouse over the edit or the focus in it is enough. The mouse handlers therefore set
  // FMouseInControl before they paint.
  return FMouseInControl || (Screen && Screen->GetActiveControl() == this);
}

bool TNeoCustomDropDown::GetButtonFocused() const {
  if (GetComponentState().Contains(csDesigning)) return GetEnabled();
  return IsActive();
}

void TNeoCustomDropDown::UpdateButtonFocus() {
  if (FButton) FButton->GetButton()->SetFocused(GetButtonFocused());
}

void TNeoCustomDropDown::PaintBorders() {
  // Tested here too, because the mouse and focus handlers call PaintBorders without asking
  // OwnBordersWanted first.
  if (GetEnabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
  DrawBorders();
  UpdateButtonFocus();
}

// Draws one frame, chosen in this order: grey for a disabled edit under themes, FBorderColor
// unless the edit is focused and has a focus colour, the focus colour, and last the flat look that
// depends on IsActive. With a focus colour alone, an unfocused edit gets no frame from here.
void TNeoCustomDropDown::DrawBorders() {
  if (!HandleAllocated() || GetComponentState().Contains(csDesigning)) return;
  HDC dc = GetWindowDC(GetHandle());
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    TRect r{0, 0, GetWidth(), GetHeight()};
    auto frame = [&canvas, &r](TColor Color) {
      canvas.GetBrush()->SetColor(Color);
      canvas.FrameRect(r);
    };
    const bool focused = Focused();
    if (!GetEnabled() && FIsThemed && FDisabledBorder) {
      frame(static_cast<TColor>(0xC0C0C0));
    } else if (FBorderColor != clNone && (!focused || FFocusBorderColor == clNone)) {
      frame(FBorderColor);
    } else if (FFocusBorderColor != clNone) {
      if (focused) frame(FFocusBorderColor);
    } else {
      const bool active = IsActive();
      // An inactive edit takes its parent's colour so that the frame blends into the surroundings;
      // without a parent the button face colour serves.
      const TColor c = active || !GetParent() ? clBtnFace : GetParent()->GetBrush()->GetColor();
      if (active) {
        // BF_ADJUST shrinks r by the edge just drawn, so the frame that follows lies inside it.
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        frame(c);
        InflateRect(&r, -1, -1);
      } else {
        // Two rings of one pixel cover the edge and the inner frame of the active look, which
        // would otherwise stay visible after mouse and focus have left.
        for (int i = 0; i < 2; ++i) {
          frame(c);
          InflateRect(&r, -1, -1);
        }
      }
    }
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(GetHandle(), dc);
}

void TNeoCustomDropDown::CMMouseEnter(TMessage& Message) {
  const bool was = FMouseInControl;
  inherited::Dispatch(Message);
  // The inherited handling may run other code, so the flag is put back and the test below goes by
  // the state before this message.
  FMouseInControl = was;
  if (was || !GetEnabled()) return;
  DrawFocusRect();
  DrawEmptyText();
  // Set before painting, because DrawBorders asks IsActive, which reads this flag.
  FMouseInControl = true;
  PaintBorders();
}

void TNeoCustomDropDown::CMMouseLeave(TMessage& Message) {
  const bool was = FMouseInControl;
  inherited::Dispatch(Message);
  FMouseInControl = was;
  if (!was || !GetEnabled()) return;
  // Cleared first, so that PaintBorders sees the edit as inactive unless it still has the focus.
  FMouseInControl = false;
  PaintBorders();
}

void TNeoCustomDropDown::RepaintFrame() {
  // RDW_FRAME together with RDW_INVALIDATE is what brings a WM_NCPAINT; invalidating the client
  // area alone would leave the frame as it is.
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

bool TNeoCustomDropDown::HasBorderOrBevel() const { return GetBorderStyle() != bsNone || FBevelKind != bkNone; }

void TNeoCustomDropDown::SetCtl3D(bool Value) {
  if (!AssignChanged(FCtl3D, Value)) return;
  if (HandleAllocated()) {
    // CreateParams turns Ctl3D into window styles, so the window has to be made anew before the
    // layout is computed.
    RecreateWnd();
    ResizeEdit();
  }
}

void TNeoCustomDropDown::SetBevelKind(TBevelKind Value) {
  if (!AssignChanged(FBevelKind, Value)) return;
  if (HandleAllocated()) ResizeEdit();
}

void TNeoCustomDropDown::SetControl(TControl* Value) {
  // The edit cannot host itself in its own popup. Assigning the present control again changes
  // nothing, the recorded original size included.
  if (Value == FControl || Value == this) return;
  if (FControl) {
    // The former control is detached and hidden, not freed.
    FControl->SetAlign(alNone);
    FControl->Hide();
  }
  FControl = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // The original size is stored unscaled: a control 300 wide at a scale of 1.5 is recorded as 200.
  const Double scale = FDPIScale;
  FOrigCtrlW = RoundTo(Value->GetWidth() / scale);
  FOrigCtrlH = RoundTo(Value->GetHeight() / scale);
  // With no set width, a control narrower than the edit is recorded at the edit's width less a
  // vertical scroll bar. An edit of 200 with a 17 pixel scroll bar at scale 1 gives 183.
  if (FDropDownWidth == 0 && FOrigCtrlW < GetWidth()) {
    TCustomForm* form = GetParentForm(this);
    TMonitor* monitor = form ? form->GetMonitor() : nullptr;
    Integer ppi = monitor ? monitor->GetPixelsPerInch() : ScreenPixelsPerInch();
    FOrigCtrlW = RoundTo((GetWidth() - GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(ppi))) / scale);
  }
  if (!FDesignTime) Value->Hide();
}

// ---------------------------------------------------------------------------------------------
// The label

String TNeoCustomDropDown::GetLabelCaption() const { return FLabel ? FLabel->GetCaption() : String(); }

void TNeoCustomDropDown::SetLabelCaption(const String& Value) {
  if (!FLabel) {
    // Created on the first caption. The edit owns the label, but the label's parent is the edit's
    // parent, since it stands beside the edit and not in it.
    FLabel = new TLabel(this);
    FLabel->SetParent(GetParent());
    FLabel->SetFocusControl(this);
    FLabel->GetFont()->Assign(FLabelFont.get());
    FLabel->OnClick = [this](TObject*) { DoLabelClick(); };
    FLabel->OnDblClick = [this](TObject*) { DoLabelDblClick(); };
    FLabel->SetParentFont(GetParentFont());
  }
  FLabel->SetCaption(Value);
  UpdateLabel();
}

void TNeoCustomDropDown::SetLabelPosition(TLabelPosition Value) {
  FLabelPosition = Value;
  UpdateLabel();
}

void TNeoCustomDropDown::SetLabelMargin(Integer Value) {
  FLabelMargin = Value;
  UpdateLabel();
}

void TNeoCustomDropDown::SetLabelTransparent(bool Value) {
  FLabelTransparent = Value;
  UpdateLabel();
}

void TNeoCustomDropDown::SetLabelFont(TFont* Value) {
  // While the parent's font is in use, an assigned label font is ignored.
  if (!GetParentFont()) FLabelFont->Assign(Value);
}

void TNeoCustomDropDown::LabelFontChanged(TObject*) {
  UpdateLabel();
  // A label font changed in the designer detaches the edit from its parent's font; during loading
  // the stored setting is left alone.
  if (FDesignTime && !GetComponentState().Contains(csLoading)) SetParentFont(false);
  // FLblFntHeight is the unscaled base height. ChangeScale sets FLblUpdate around its own change;
  // without that, a base of -11 scaled by 2 would be stored as -22 and doubled again at the next
  // scaling.
  if (!FLblUpdate) FLblFntHeight = FLabelFont->GetHeight();
}

void TNeoCustomDropDown::UpdateLabel() {
  if (!FLabel) return;
  FLabel->SetTransparent(FLabelTransparent);
  FLabel->GetFont()->Assign(FParentFnt ? GetFont() : FLabelFont.get());
  // Measuring needs the parent's window. Until there is one the text width counts as 0, and
  // CreateWnd updates the label again.
  Integer w = 0;
  if (FLabel->GetParent() && FLabel->GetParent()->HandleAllocated()) {
    TCanvas* canvas = FLabel->GetCanvas();
    canvas->GetFont()->Assign(FLabel->GetFont());
    TRect r{0, 0, 1000, 255};
    String caption = FLabel->GetCaption();
    // DT_CALCRECT draws nothing and fits r to the text. DT_HIDEPREFIX still treats the ampersand
    // as a prefix, so it adds no width.
    DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT | DT_HIDEPREFIX);
    w = r.right - r.left;
  }
  const TPoint p = ControlLabelOrigin(FLabelPosition, GetBoundsRect(), FLabel->GetWidth(), FLabel->GetHeight(), w,
                                     FLabelMargin, 0);
  FLabel->SetTop(p.y);
  FLabel->SetLeft(p.x);
  FLabel->SetVisible(GetVisible());
}

// ---------------------------------------------------------------------------------------------
// Sizing

Integer TNeoCustomDropDown::GetMinHeight() {
  const Integer fh = ScreenLineHeight(GetFont());
  const Integer sh = ScreenLineHeight(nullptr);
  // Line height plus a quarter of the smaller of the two heights: a font of 20 against a default
  // of 16 gives 20 + 4 = 24.
  return fh + std::min(fh, sh) / 4;
}

void TNeoCustomDropDown::ResizeEdit() {
  const Integer b = HasBorderOrBevel() ? 4 : 2;
  const Integer minHeight = GetMinHeight();
  if (GetHeight() < minHeight) {
    // The button is not placed in this pass. With a window, the new height brings a WM_SIZE, which
    // calls this method again, now tall enough to take the other branch.
    SetHeight(minHeight);
  } else if (FButton) {
    const Integer bw = FButton->GetBWidth(), w = GetWidth(), h = GetHeight();
    // For an edit 200 by 21 with a 17 pixel button, Ctl3D and a border, the button lies at 179, 0
    // and is 17 high; flat, it lies at 180, 2 and is 18 high. In the other layout it is 19 high
    // from y 1, at x 183 with Ctl3D and 181 without.
    if (FCtl3D && HasBorderOrBevel())
      FButton->SetBounds(w - bw - (FFlat ? 3 : b), FFlat ? 2 : 0, bw, h - (FFlat ? 3 : b));
    else
      FButton->SetBounds(w - bw - (FCtl3D ? 0 : 2), 1, bw, h - 2);
    SetEditRect();
  }
  Invalidate();
}

void TNeoCustomDropDown::SetEditRect() {
  // The edit keeps its formatting rectangle in the window, so there is nothing to set before the
  // handle exists.
  if (!HandleAllocated()) return;
  TRect r{};
  Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  FDPIScale = DropDownDPIScale(this);
  const Double s = FDPIScale;
  r.bottom = GetClientHeight() + 1;
  // The holder's width is already scaled (FBWidth): it is subtracted as it stands.
  r.right = GetClientWidth() - (FButton ? FButton->GetWidth() : 0) - 3;
  if (HasBorderOrBevel()) {
    r.left = r.top = RoundTo(s);
  } else {
    r.left = RoundTo(2 * s);
    r.top = RoundTo(3 * s);
  }
  // Kept without the extra left margin that an edit without Ctl3D gets in the next step.
  FEditRect = r;
  if (!FCtl3D) r.left += RoundTo(s);
  // EM_SETRECTNP works on multiline edits alone and does not repaint; callers that need a repaint
  // invalidate the edit themselves.
  Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TNeoCustomDropDown::ChangeScale(Integer M, Integer D) {
  inherited::ChangeScale(M, D);
  FDPIScale = ControlScaleFactor(this, FLabel ? FLabel->GetCanvas() : nullptr);
  if (FButton) {
    // Computed from the unscaled width each time, so rounding does not build up over several
    // changes of scale.
    FButton->SetBWidth(RoundTo(FButtonWidth * static_cast<Double>(FDPIScale)));
    ResizeEdit();
  }
  FLblUpdate = true;
  FLabelFont->SetHeight(RoundTo(FLblFntHeight * static_cast<Double>(FDPIScale)));
  FLblUpdate = false;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void TNeoCustomDropDown::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // ES_MULTILINE is needed for the formatting rectangle that keeps text clear of the button, and
  // WS_CLIPCHILDREN keeps the edit from painting over the button.
  Params.Style |= WS_CLIPCHILDREN | ES_MULTILINE;
  // Without Ctl3D the sunken client edge gives way to a thin border.
  if (!FCtl3D && (Params.ExStyle & WS_EX_CLIENTEDGE)) {
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    Params.Style |= WS_BORDER;
  }
}

void TNeoCustomDropDown::CreateWnd() {
  inherited::CreateWnd();
  if (FDesignTime) SetComponentStyle(FormStylerStyle(GetOwner(), tsCustom));
  // A newly created window starts with a default formatting rectangle, so it is set again after
  // each creation, RecreateWnd included.
  SetEditRect();
  UpdateLabel();
}

void TNeoCustomDropDown::Loaded() {
  inherited::Loaded();
  // Taken before UpdateLabel runs below, which picks the edit's font or the label's own by this
  // flag.
  FParentFnt = GetParentFont();
  SetEditRect();
  ResizeEdit();
  if (FButton) FButton->SetEnabled(GetEnabled());
  if (FLabel && !FLabelAlwaysEnabled) FLabel->SetEnabled(GetEnabled());
  UpdateLabel();
  if (GetParentFont()) FLabelFont->Assign(GetFont());
  FLblFntHeight = FLabelFont->GetHeight();
}

void TNeoCustomDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The popup may go first (a program freeing every form): the edit then has none.
  if (Operation == opRemove && AComponent == FDropDownForm) FDropDownForm = nullptr;
  // The popup was dealt with above this test, so its pointer is cleared even while the edit is
  // being destroyed.
  if (Operation != opRemove || GetComponentState().Contains(csDestroying)) return;
  if (AComponent == FImages) {
    FImages = nullptr;
    Invalidate();
  }
  if (AComponent == FControl) FControl = nullptr;
  if (AComponent == FFocusControl) FFocusControl = nullptr;
  if (AComponent == FLabel) FLabel = nullptr;
}

void TNeoCustomDropDown::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Last is the highest value accepted. A negative or larger number in the stream raises
  // EReadError and does not reach the field.
  auto ordinal = [](TReader* Reader, Integer Last) {
    const Int64 value = Reader->ReadInteger();
    if (value < 0 || value > Last) throw EReadError(u"Invalid property value");
    return static_cast<Integer>(value);
  };
  Filer->DefineProperty(
      u"SelectionColorStyle",
      [this, ordinal](TReader* Reader) { FSelectionColorStyle = static_cast<TSelectionColorStyle>(ordinal(Reader, scWindows7)); },
      [this](TWriter* Writer) { Writer->WriteInteger(FSelectionColorStyle); }, true);
  Filer->DefineProperty(
      u"NeoStyle",
      [this, ordinal](TReader* Reader) {
        FNeoStyle = static_cast<TNeoStyle>(ordinal(Reader, EnumTypeInfo<TNeoStyle>()->MaxValue()));
      },
      [this](TWriter* Writer) { Writer->WriteInteger(FNeoStyle); }, true);
}

void TNeoCustomDropDown::SetParent(TWinControl* AParent) {
  inherited::SetParent(AParent);
  // The label is a sibling of the edit, so it has to follow to the new parent and be placed again
  // there.
  if (FLabel) {
    FLabel->SetParent(AParent);
    UpdateLabel();
  }
}

void TNeoCustomDropDown::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FLabel && FLabel->GetParent()) UpdateLabel();
}

void TNeoCustomDropDown::DoEnter() {
  inherited::DoEnter();
  SetEditRect();
}

bool TNeoCustomDropDown::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool result = inherited::DoMouseWheelDown(Shift, MousePos);
  // With the popup open the wheel works wherever the mouse is; closed, it must be over the client
  // area. The result is the inherited one, whether or not the hook acted.
  if (FDroppedDown || RectContains(GetClientRect(), ScreenToClient(MousePos))) DoDropDownWheelDown();
  return result;
}

bool TNeoCustomDropDown::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool result = inherited::DoMouseWheelUp(Shift, MousePos);
  if (FDroppedDown || RectContains(GetClientRect(), ScreenToClient(MousePos))) DoDropDownWheelUp();
  return result;
}

void TNeoCustomDropDown::WndProc(TMessage& Message) {
  inherited::WndProc(Message);
  if (Message.Msg == EM_SETREADONLY && FButton) FButton->Invalidate();
}

// A case that ends in break goes on to the inherited handling at the bottom. One that returns has
// called it already, passed the message to its own handler, or withheld it from the base class.
void TNeoCustomDropDown::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      inherited::Dispatch(Message);
      ResizeEdit();
      return;
    case WM_PAINT:
      // The edit paints first; the focus bar, the hint and the frame go on top and would be erased
      // in the reverse order.
      inherited::Dispatch(Message);
      DrawFocusRect();
      DrawEmptyText();
      if (OwnBordersWanted()) PaintBorders();
      return;
    case WM_NCPAINT:
      inherited::Dispatch(Message);
      if (OwnBordersWanted()) PaintBorders();
      return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(Message);
      if (FButton) FButton->SetEnabled(GetEnabled());
      return;
    case CM_VISIBLECHANGED:
      inherited::Dispatch(Message);
      // A label without a caption is left as it is when the edit is shown or hidden.
      if (FLabel && !FLabel->GetCaption().empty()) FLabel->SetVisible(GetVisible());
      return;
    case CM_FONTCHANGED:
      inherited::Dispatch(Message);
      if (HandleAllocated()) SetEditRect();
      return;
    case CM_PARENTFONTCHANGED:
      inherited::Dispatch(Message);
      if (FLabel && GetParentFont()) {
        FLabel->GetFont()->Assign(GetFont());
        UpdateLabel();
      }
      return;
    case WM_SETCURSOR:
      // A pick-only edit shows the control's own cursor in place of the text beam. The result 1
      // tells the window system that the cursor is set.
      if (FEditorEnabled) break;
      ::SetCursor(Screen->GetCursors(GetCursor()));
      Message.Result = 1;
      return;
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
    case WM_LBUTTONUP: WMLButtonUp(Message); return;
    case WM_KEYDOWN: WMKeyDown(Message); return;
    case WM_KEYUP:
      // The keyboard's own release (a handed-on key carries no key data) ends the Esc hand-on.
      if (Message.WParam == VK_ESCAPE && Message.LParam != 0) FEscapeHandedOn = false;
      break;
    case WM_CHAR: WMChar(Message); return;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(Message); return;
    case WM_CUT: WMCut(Message); return;
    case WM_COPY: WMCopy(Message); return;
    case WM_PASTE: WMPaste(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case CN_COMMAND:
      // The rewrite the input rules made themselves reports no change of its own.
      if (HIWORD(Message.WParam) == EN_CHANGE && FBlockChange) {
        // The flag covers a single notification. Code that sets it must cause exactly one
        // EN_CHANGE, or the next real change would be swallowed.
        FBlockChange = false;
        return;
      }
      break;
    case CM_ENTER:
      // When the focus comes from a mouse press the text is not selected, so that the click can
      // place the caret.
      if (GetAutoSelect() && !GetControlState().Contains(csLButtonDown)) SelectAll();
      inherited::Dispatch(Message);
      // The invalidated frame is repainted later, while PaintBorders shows the new focus state at
      // once.
      RepaintFrame();
      PaintBorders();
      return;
    case CM_EXIT:
      inherited::Dispatch(Message);
      RepaintFrame();
      PaintBorders();
      return;
    default: break;
  }
  inherited::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// Assignment

void TNeoCustomDropDown::Assign(TPersistent* Source) {
  // A null source or one of another class is ignored without an error. Text, label, border colours
  // and events are not copied.
  auto* s = dynamic_cast<TNeoCustomDropDown*>(Source);
  if (!s) return;
  FFocusDraw = s->FFocusDraw;
  FForceShadow = s->FForceShadow;
  FDropDownEnabled = s->FDropDownEnabled;
  FDropDownColor = s->FDropDownColor;
  FDropDownColorTo = s->FDropDownColorTo;
  FDropDownGradient = s->FDropDownGradient;
  FDropDownBorderColor = s->FDropDownBorderColor;
  FDropDownBorderWidth = s->FDropDownBorderWidth;
  FDropDownShadow = s->FDropDownShadow;
  FDropDownWidth = s->FDropDownWidth;
  FDropDownHeight = s->FDropDownHeight;
  FDropDownSizeable = s->FDropDownSizeable;
  FEditType = s->FEditType;
  FReturnIsTab = s->FReturnIsTab;
  FLengthLimit = s->FLengthLimit;
  FPrecision = s->FPrecision;
  FPrefix = s->FPrefix;
  FSuffix = s->FSuffix;
  FDefaultHandling = s->FDefaultHandling;
  FCanUndo = s->FCanUndo;
  FExcelStyleDecimalSeparator = s->FExcelStyleDecimalSeparator;
  FValidChars = s->FValidChars;
  FSigned = s->FSigned;
  FAutoThousandSeparator = s->FAutoThousandSeparator;
  // The contents are copied and the objects stay separate, so each edit keeps the handlers bound
  // in its own constructor.
  FButtonAppearance->Assign(s->FButtonAppearance.get());
  FDropDownHeader->Assign(s->FDropDownHeader.get());
  FDropDownFooter->Assign(s->FDropDownFooter.get());
  FDropPosition = s->FDropPosition;
  FFlat = s->FFlat;
  // Goes through the setter because the button holds a scaled width of its own. FFlat is copied
  // before this, since the resize that may follow reads it.
  SetDropDownButtonWidth(s->FButtonWidth);
  SetDropDownButtonHint(s->FButtonHint);
  FEditorEnabled = s->FEditorEnabled;
  if (FButton && s->FButton) {
    FButton->GetGlyph()->Assign(s->FButton->GetGlyph());
    FButton->SetButtonCaption(s->FButton->GetButtonCaption());
  }
  FEtched = s->FEtched;
  FImages = s->FImages;
  // Both edits now point to the same list, so this one has to ask for its own notice of the list's
  // end.
  if (FImages) FImages->FreeNotification(this);
  // Style and colours are copied as fields; SetSelectionColor would turn a copied preset into
  // scCustom.
  FSelectionColorStyle = s->FSelectionColorStyle;
  FSelectionColor = s->FSelectionColor;
  FSelectionColorTo = s->FSelectionColorTo;
}
