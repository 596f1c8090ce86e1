/*
 * Runs a colour drop-down whose popup holds one of four contents: a list, a grid of boxes, a
 * hexagon cube or a spectrum panel. A content is made when its style first needs it, and
 * DoBeforeDropDown loads the current colour into it and connects its event. A choice comes back
 * through SelectorItemSelect, ColorSelectorSelect or PanelSelect, which update the colour and
 * index and hide the popup. FInternalCall is held while keys or the wheel move a selection, so
 * that the popup stays open. The closed edit is painted over the normal paint by
 * DrawSelectedColor.
 */
#include "lib/dropdown/NeoColorPickerDropDown.h"

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/dropdown/NeoHeader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Themes.h"
#include "platform/ui/WebColors.h"

namespace {

// Dispatch keeps these keys from the base class and moves the selection itself. Left and Right are
// not among them and reach the base class first.
bool IsListMoveKey(Word Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colour items

void TColorItem::SetColor(TColor Value) {
  if (AssignChanged(FColor, Value)) Changed();
}

void TColorItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColorItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  // Goes through the setters, so a colour that differs is reported by Changed.
  SetCaption(s->GetCaption());
  SetColor(s->FColor);
  SetEnabled(s->GetEnabled());
  SetHint(s->GetHint());
}

// ---------------------------------------------------------------------------------------------
// Construction

TNeoColorPickerDropDown::TNeoColorPickerDropDown(TComponent* AOwner)
    : TNeoCustomDropDown(AOwner),
      FColors(std::make_unique<TColorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)),
      FSearch(this) {
  RegisterNeoColorPickerDropDownRtti();
  // Changing a colour does not update the list by itself. CopyColorsToSelector does that, called
  // from EndUpdate, UpdateItemSelector, Loaded and CreateWnd.
  FColors->OnChange = [](TObject*) {};
  SetAutoSize(false);
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  SetDropDownHeight(200);
  GetDropDownHeader()->SetVisible(false);
  GetDropDownFooter()->SetVisible(false);
  SetCursor(crArrow);
  // The base constructor built the popup before this class existed: add the content now.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
}

TNeoColorPickerDropDown::~TNeoColorPickerDropDown() {
  // The handlers capture this object, while the contents are components it owns and can outlive
  // this body. They are disconnected first so that no late event calls into a half-destroyed
  // drop-down.
  if (FItemSelector) {
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->OnDrawItem = nullptr;
  }
  if (FColorSelector) FColorSelector->OnItemSelect = nullptr;
  if (FColorCubePanel) FColorCubePanel->OnSelect = nullptr;
  if (FSpectrumPanel) FSpectrumPanel->OnSelect = nullptr;
}

// A content freed by someone else must not leave a dangling pointer; a null one is created again
// by CreateContentOfStyle.
void TNeoColorPickerDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FItemSelector) FItemSelector = nullptr;
  if (AComponent == FColorSelector) FColorSelector = nullptr;
  if (AComponent == FColorCubePanel) FColorCubePanel = nullptr;
  if (AComponent == FSpectrumPanel) FSpectrumPanel = nullptr;
}

void TNeoColorPickerDropDown::CreateDropDownForm() {
  // The base class comes first because the contents take FDropDownForm as their parent.
  inherited::CreateDropDownForm();
  if (!FColors) return;   // the base constructor's call
  CreateContentOfStyle();
}

void TNeoColorPickerDropDown::CreateContentOfStyle() {
  // Creates only the content of the current style. The other pointers may stay null, so code that
  // uses them has to check.
  switch (FColorSelectionStyle) {
    case csList: CreateItemSelector(); break;
    case csDiscrete: CreateColorSelector(); break;
    case csColorCube: CreateColorCube(); break;
    case csSpectrum: CreateSpectrumPanel(); break;
  }
}

// Each content is made once, owned by the drop-down, on the popup at (0, 0).
template <class T> static T* NewContent(TNeoColorPickerDropDown* Owner, TWinControl* Popup, TColor Color) {
  auto* c = new T(Owner);
  // Without a popup the content is still created and owned, but has no parent yet.
  if (Popup) c->SetParent(Popup);
  c->SetLeft(0);
  c->SetTop(0);
  c->SetColor(Color);
  return c;
}

void TNeoColorPickerDropDown::CreateItemSelector() {
  if (!FItemSelector) {
    FItemSelector = NewContent<TNeoCustomItemSelector>(this, FDropDownForm, GetDropDownColor());
    FItemSelector->SetSelectorType(stColor);
    FItemSelector->SetHeight(150);
    FItemSelector->UpdateSelectorPanel();
  }
  // Runs on every call, not only after creation, so the popup switches to this content when the
  // style comes back to it.
  SetControl(FItemSelector);
}

void TNeoColorPickerDropDown::CreateColorSelector() {
  if (!FColorSelector) {
    FColorSelector = NewContent<TCustomColorSelector>(this, FDropDownForm, GetDropDownColor());
    // The boxes must exist before ArrangeItems, which gives an empty grid only a placeholder size.
    FColorSelector->InitDefaultColorBoxes();
    FColorSelector->ArrangeItems();
  }
  SetControl(FColorSelector);
}

void TNeoColorPickerDropDown::CreateColorCube() {
  if (!FColorCubePanel) {
    FColorCubePanel = NewContent<TNeoColorCubePanel>(this, FDropDownForm, GetDropDownColor());
    FColorCubePanel->SetHeight(160);
  }
  SetControl(FColorCubePanel);
}

void TNeoColorPickerDropDown::CreateSpectrumPanel() {
  if (!FSpectrumPanel) FSpectrumPanel = NewContent<TNeoColorSpectrumPanel>(this, FDropDownForm, GetDropDownColor());
  SetControl(FSpectrumPanel);
}

// Gives null when the content of the current style has not been created, or went away with its
// popup.
TControl* TNeoColorPickerDropDown::ContentOfStyle() const {
  switch (FColorSelectionStyle) {
    case csList: return FItemSelector;
    case csDiscrete: return FColorSelector;
    case csColorCube: return FColorCubePanel;
    case csSpectrum: return FSpectrumPanel;
  }
  return nullptr;
}

void TNeoColorPickerDropDown::DropDownFormDestroy() {
  inherited::DropDownFormDestroy();
  // While the drop-down itself is being destroyed the pointers are kept, since its destructor
  // still uses them to disconnect the handlers.
  if (GetComponentState().Contains(csDestroying)) return;
  // The popup frees its children with itself.
  FItemSelector = nullptr;
  FColorCubePanel = nullptr;
  FSpectrumPanel = nullptr;
  // With the pointers null, the next CreateContentOfStyle builds new contents on the new popup
  // instead of using freed ones.
  FColorSelector = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Colours and selection

void TNeoColorPickerDropDown::AddDefaultColors() {
  struct TNamed {
    const char16_t* Caption;
    unsigned Color;
  };
  // The values hold red in the low byte, so Maroon is 0x000080 and Navy is 0x800000.
  static const TNamed defaults[] = {
      {u"Black", 0x000000},  {u"Maroon", 0x000080}, {u"Green", 0x008000},  {u"Olive", 0x008080},
      {u"Navy", 0x800000},   {u"Purple", 0x800080}, {u"Teal", 0x808000},   {u"Gray", 0x808080},
      {u"Silver", 0xC0C0C0}, {u"Red", 0x0000FF},    {u"Lime", 0x00FF00},   {u"Yellow", 0x00FFFF},
      {u"Blue", 0xFF0000},   {u"Fuchsia", 0xFF00FF}, {u"Aqua", 0xFFFF00}, {u"White", 0xFFFFFF}};
  FColors->BeginUpdate();
  // The palette is replaced, not extended: colours already present are lost.
  FColors->Clear();
  for (const TNamed& d : defaults) {
    TColorItem* item = FColors->Add();
    item->SetCaption(d.Caption);
    item->SetColor(static_cast<TColor>(d.Color));
  }
  FColors->EndUpdate();
}

void TNeoColorPickerDropDown::EndUpdate() {
  // An EndUpdate without a matching begin is ignored, so the count never goes negative. With
  // nested pairs only the outermost one copies the colours.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) CopyColorsToSelector();
}

void TNeoColorPickerDropDown::CopyColorsToSelector() {
  // Without a list there is nothing to refresh; UpdateItemSelector copies the colours before the
  // popup opens.
  if (!FItemSelector) return;
  TSelectorItems* items = FItemSelector->GetItems();
  items->BeginUpdate();
  items->Clear();
  // List item i stands for colour i. SelectorItemSelect depends on this when it uses the list's
  // index as its own.
  for (Integer i = 0; i < FColors->GetCount(); ++i) {
    TColorItem* c = FColors->GetItems(i);
    TSelectorItem* s = items->Add();
    s->SetCaption(c->GetCaption());
    s->SetColor(c->GetColor());
    s->SetHint(c->GetHint());
  }
  items->EndUpdate();
}

void TNeoColorPickerDropDown::SetItemIndex(Integer Value) {
  // An index past the end is ignored, while a negative one means no item.
  if (Value >= FColors->GetCount()) return;
  FItemIndex = Value < 0 ? -1 : Value;
  // With -1 the colour is kept, so a colour from the grid, cube or spectrum can be selected
  // without belonging to the palette.
  if (FItemIndex >= 0) FSelectedColor = FColors->GetItems(FItemIndex)->GetColor();
  Invalidate();
  // Raised for every accepted call, also for an unchanged index or -1. ColorSelectorSelect and
  // PanelSelect rely on this to report colours that are not in the palette.
  if (OnSelect) OnSelect(this);
}

void TNeoColorPickerDropDown::SetSelectedColor(TColor Value) {
  if (Value == FSelectedColor) return;
  // System colours are turned into their RGB value, so that they compare equal to a palette entry
  // of the same shade.
  FSelectedColor = Value == clNone ? clNone : static_cast<TColor>(ColorToRGB(Value));
  for (Integer i = 0; i < FColors->GetCount(); ++i) {
    const TColor c = FColors->GetItems(i)->GetColor();
    // The first palette entry of the same shade wins. SetItemIndex then replaces FSelectedColor
    // with that entry's own value and raises OnSelect. Without a match the index stays as it was
    // and no event is raised.
    if (c != clNone && static_cast<TColor>(ColorToRGB(c)) == FSelectedColor) {
      SetItemIndex(i);
      break;
    }
  }
  Invalidate();
}

String TNeoColorPickerDropDown::GetSelectedColorText() {
  // A list selection shows its caption, whatever FColorValueText says.
  if (FColorSelectionStyle == csList && FItemIndex >= 0) return FColors->GetItems(FItemIndex)->GetCaption();
  // No colour has no value to show.
  if (FSelectedColor == clNone) return String();
  const auto value = static_cast<unsigned>(FSelectedColor);
  const auto rgb = static_cast<unsigned>(ColorToRGB(FSelectedColor));
  const Integer r = static_cast<Integer>(rgb & 0xFF), g = static_cast<Integer>((rgb >> 8) & 0xFF),
                b = static_cast<Integer>((rgb >> 16) & 0xFF);
  switch (FColorValueText) {
    case cvtNone: return String();
    // Prints the stored value, which has blue first, while cvtHTML puts red first: pure red gives
    // "0000FF" here and "#FF0000" there.
    case cvtHex: return Format(u"%.6X", {Integer(value)});
    case cvtWebName: return ColorToWebColorName(FSelectedColor);
    case cvtRGB: return Format(u"Red:%d,Green:%d,Blue:%d", {r, g, b});
    case cvtHTML: return Format(u"#%.2X%.2X%.2X", {r, g, b});
  }
  return String();
}

void TNeoColorPickerDropDown::SelectStep(TSelectStep Step) {
  const Integer target = SelectStepTarget(Step, FItemIndex, FColors->GetCount());
  // A negative target means there is nowhere to go, and the selection stays.
  if (target >= 0) SetItemIndex(target);
}

bool TNeoColorPickerDropDown::PopupOpen() const {
  return FDroppedDown && FDropDownForm && FDropDownForm->GetVisible();
}

void TNeoColorPickerDropDown::SelectorItemSelect() {
  // Both indexes mean the same colour because CopyColorsToSelector keeps the order.
  SetItemIndex(FItemSelector->GetItemIndex());
  // A click or Enter closes the popup; a move by arrow key or wheel sets FInternalCall and leaves
  // it open.
  if (!FInternalCall) DoHideDropDown(false);
}

void TNeoColorPickerDropDown::ColorSelectorSelect() {
  SetSelectedColor(FColorSelector->GetSelectedColor());
  // A box has no palette index. This comes after the colour is set, because SetSelectedColor may
  // have picked a palette entry of the same shade; clearing the index keeps the colour.
  SetItemIndex(-1);
  if (!FInternalCall) DoHideDropDown(false);
}

void TNeoColorPickerDropDown::PanelSelect(TColor Color) {
  SetSelectedColor(Color);
  SetItemIndex(-1);
  // Hides without looking at FInternalCall: Dispatch and WheelStep do not move the selection in
  // the cube or the spectrum, so a selection there closes the popup.
  DoHideDropDown(false);
}

// ---------------------------------------------------------------------------------------------
// The popup

void TNeoColorPickerDropDown::UpdateItemSelector() {
  if (!FItemSelector) return;
  TNeoCustomItemSelector* s = FItemSelector;
  // Disconnected while the list is refilled, so that the SetItemIndex below is not taken for a
  // choice, which would raise OnSelect and hide the popup.
  s->OnItemSelect = nullptr;
  s->SetColumns(FColumns);
  s->SetImages(GetImages());
  s->SetItemLayout(FLayout);
  s->SetColor(GetDropDownColor());
  CopyColorsToSelector();
  s->SetColorBoxHeight(FColorBoxHeight);
  s->SetColorBoxWidth(FColorBoxWidth);
  s->SetItemAppearance(FItemAppearance.get());
  s->UpdateSelectorPanel();
  // Must follow CopyColorsToSelector, which clears the items and with them anything this index
  // could refer to.
  s->SetItemIndex(FItemIndex);
  s->OnItemSelect = [this](TObject*) { SelectorItemSelect(); };
  s->SetShowHint(GetShowHint());
}

void TNeoColorPickerDropDown::PrepareContent() {
  // Makes sure the content exists, so the cases below can use its pointer without a check.
  CreateContentOfStyle();
  for (TControl* c : std::initializer_list<TControl*>{FItemSelector, FColorSelector, FColorCubePanel, FSpectrumPanel})
    if (c && c != ContentOfStyle()) c->SetVisible(false);
  switch (FColorSelectionStyle) {
    case csList:
      UpdateItemSelector();
      if (OnDrawColor)
        FItemSelector->OnDrawItem = [this](TObject*, TCanvas* Canvas, TRect R, Integer Index) {
          if (OnDrawColor) OnDrawColor(this, Canvas, R, Index);
        };
      else
        FItemSelector->OnDrawItem = nullptr;
      // Remembered for DoHideDropDown, which returns to this index when the popup is cancelled.
      FOldItemIndex = FItemIndex;
      break;
    case csDiscrete:
      FColorSelector->SetSelectedColor(FSelectedColor);
      FColorSelector->ArrangeItems();
      FColorSelector->OnItemSelect = [this](TObject*) { ColorSelectorSelect(); };
      FColorSelector->SetItemColorStyle(GetSelectionColorStyle());
      FColorSelector->SetVisible(true);
      break;
    case csColorCube:
      FColorCubePanel->SetSelectedColor(FSelectedColor);
      // Sets each cell's place and colour from the built-in table again, so every opening starts
      // with the same cube.
      FColorCubePanel->InitCubeCells();
      // Drops the hot cell left from the last time the popup was open and sets the panel's size.
      FColorCubePanel->ResetHot();
      FColorCubePanel->OnSelect = [this](TObject*) { PanelSelect(FColorCubePanel->GetSelectedColor()); };
      FColorCubePanel->SetVisible(true);
      break;
    case csSpectrum:
      FSpectrumPanel->SetSelectedColor(FSelectedColor);
      FSpectrumPanel->LayoutPanel();
      FSpectrumPanel->OnSelect = [this](TObject*) { PanelSelect(FSpectrumPanel->GetSelectedColor()); };
      FSpectrumPanel->SetVisible(true);
      break;
  }
}

void TNeoColorPickerDropDown::DoBeforeDropDown() {
  inherited::DoBeforeDropDown();
  PrepareContent();
  // Taken after the content is prepared, as the colour a cancelled grid goes back to.
  FOldSelectedColor = FSelectedColor;
}

void TNeoColorPickerDropDown::SizeListPopup() {
  if (!FItemSelector) return;
  // An aligned control takes its size from its parent, so alignment is switched off before the
  // list gets its own size.
  FItemSelector->SetAlign(alNone);
  const TSize panel = FItemSelector->GetPanelSize();
  // A drop-down width or height below 1 means "fit the content"; a larger one leaves the list's
  // size alone.
  if (GetDropDownWidth() < 1) FItemSelector->SetWidth(panel.cx);
  if (GetDropDownHeight() < 1) FItemSelector->SetHeight(panel.cy);
  inherited::UpdateDropDownSize();
  // Checked after sizing, when it is known whether the list scrolls. The popup grows by the width
  // of the bar, at the monitor's DPI, so that the items keep their room.
  if (FDropDownForm && FItemSelector->GetVertScrollBar()->IsScrollBarVisible())
    FDropDownForm->SetWidth(FDropDownForm->GetWidth() +
                            GetSystemMetricsForDpi(SM_CXVSCROLL, ControlPixelsPerInch(this)));
}

void TNeoColorPickerDropDown::UpdateDropDownSize() {
  if (!FDropDownForm) return;
  if (!IsPanelStyle()) {
    if (FItemSelector) SizeListPopup();
    else inherited::UpdateDropDownSize();
    return;
  }
  const Integer border = 2 * GetDropDownBorderWidth();
  TControl* content = ContentOfStyle();
  const bool shown = content && content->GetVisible();
  // The panel at its own size for the display's scale, not the size the popup's client area (which
  // the form's own scaling may have enlarged) aligned it to.
  TSize size{0, 0};
  if (auto* panel = dynamic_cast<TNeoCustomColorSelectorPanel*>(content)) {
    // The alignment is lifted only for measuring and put back afterwards; otherwise the popup
    // would dictate the size that is being asked for.
    const TAlign align = panel->GetAlign();
    panel->SetAlign(alNone);
    panel->LayoutAtDisplayScale();
    size = TSize{panel->GetWidth(), panel->GetHeight()};
    panel->SetAlign(align);
  } else if (content) {
    size = TSize{content->GetWidth(), content->GetHeight()};
  }
  // The popup has to hold the border on both sides, the visible header and footer, and the
  // content. A border of 1 around a 182 by 160 cube without header or footer gives 184 by 162.
  Integer h = border;
  if (GetDropDownHeader()->GetVisible()) h += GetDropDownHeader()->GetHeight();
  if (GetDropDownFooter()->GetVisible()) h += GetDropDownFooter()->GetHeight();
  if (shown) h += size.cy;
  // Without visible content the popup takes the width of the edit.
  const Integer w = shown ? size.cx + border : GetWidth();
  FDropDownForm->SetBounds(FDropDownForm->GetLeft(), FDropDownForm->GetTop(), w, h);
}

void TNeoColorPickerDropDown::PlaceDropDownControl() {
  inherited::PlaceDropDownControl();
  // Only the list can be resized; the panels have a fixed size that the popup follows.
  if (FDropDownForm) FDropDownForm->SetSizeable(!IsPanelStyle() && GetDropDownSizeable());
}

void TNeoColorPickerDropDown::DoHideDropDown(bool Cancel) {
  // Only a popup that was open has a choice to go back to; Esc on the closed edit keeps it.
  const bool wasOpen = PopupOpen();
  // Whether the popup was open has to be read before this call, which hides it.
  inherited::DoHideDropDown(Cancel);
  // Cube and spectrum need no branch below, since a choice there closes the popup at once and
  // leaves nothing to cancel. For the grid, the old colour travels back through its OnItemSelect
  // when a box has that colour.
  if (!Cancel || !wasOpen) return;
  // Only a choice made while open is taken back: a cancel with none says nothing.
  if (FColorSelectionStyle == csList && FItemIndex != FOldItemIndex) SetItemIndex(FOldItemIndex);
  else if (FColorSelectionStyle == csDiscrete && FColorSelector) FColorSelector->SetSelectedColor(FOldSelectedColor);
}

void TNeoColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle Value) {
  if (!AssignChanged(FColorSelectionStyle, Value)) return;
  ResetDropDownSize();
  // Without a popup nothing needs building now; DoBeforeDropDown prepares the content of the new
  // style later.
  if (FDesignTime || !FDropDownForm) return;
  PrepareContent();
  TControl* content = ContentOfStyle();
  // PrepareContent shows the three panels but not the list, so the content is made visible here
  // for all styles.
  content->SetVisible(true);
  if (Value == csList) {
    SizeListPopup();
  } else {
    // The content is measured unaligned and set to fill the popup only after the popup has its
    // size. Aligning it first would measure the old popup instead.
    content->SetAlign(alNone);
    UpdateDropDownSize();
  }
  content->SetAlign(alClient);
  FOldSelectedColor = FSelectedColor;
  FDropDownForm->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Loading and styles

void TNeoColorPickerDropDown::Loaded() {
  inherited::Loaded();
  if (FDesignTime) AddDefaultColors();
  CopyColorsToSelector();
  if (FItemSelector) FItemSelector->UpdateSelectorPanel();
  // Builds the content of the stored style by leaving it and coming back through a valid style.
  const TColorSelectionStyle stored = FColorSelectionStyle;
  // The detour is needed because the setter ignores an unchanged value: setting the stored style
  // directly would do nothing.
  SetColorSelectionStyle(stored == csList ? csDiscrete : csList);
  SetColorSelectionStyle(stored);
}

void TNeoColorPickerDropDown::CreateWnd() {
  inherited::CreateWnd();
  if (!FDesignTime || FColors->GetCount() > 0) return;
  // Clearing the flag makes this filling happen once. It also lets SetColorSelectionStyle build
  // contents from now on, as that returns early while the flag is set.
  FDesignTime = false;
  AddDefaultColors();
  CopyColorsToSelector();
}

void TNeoColorPickerDropDown::SetComponentStyle(TNeoStyle AStyle) {
  inherited::SetComponentStyle(AStyle);
  SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TNeoColorPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  inherited::SetSelectionColorStyle(Value);
  if (FItemAppearance) FItemAppearance->SetColorStyle(Value);
  // The list has an appearance of its own, so it is updated as well and an existing list does not
  // keep the old colours.
  if (FItemSelector) FItemSelector->GetItemAppearance()->SetColorStyle(Value);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TNeoColorPickerDropDown::DrawFocusRect() {
  // DrawSelectedColor shows the focus by its highlight fill. The base class's rectangle is needed
  // only when there is neither a colour nor a custom painter.
  if (FSelectedColor == clNone && !OnDrawSelectedColor)
    inherited::DrawFocusRect();
  else
    DrawSelectedColor();
}

void TNeoColorPickerDropDown::DrawSelectedColor() {
  if (!HandleAllocated()) return;
  // A window DC covers the whole window including its border, so the coordinates below count from
  // the window's corner and not from the client area.
  HDC dc = GetWindowDC(GetHandle());
  if (!dc) return;
  {
    TCanvas canvas;
    canvas.SetHandle(dc);
    // Leaves out the border and the button: an edit 100 by 24 with a button of 17 gives the area
    // from (1, 1) to (81, 22).
    TRect r{1, 1, GetWidth() - GetDropDownButtonWidth() - 2, GetHeight() - 2};
    // A custom painter replaces the fill, the swatch and the text, and is called for clNone too.
    if (OnDrawSelectedColor) {
      OnDrawSelectedColor(this, &canvas, r);
    } else if (FSelectedColor != clNone) {
      // The edit shows no text of its own: the highlight, or the edit's colour, covers it.
      const bool focusLook = Focused() && !GetEditorEnabled();
      const TColor fill = focusLook ? clHighlight : GetColor();
      canvas.GetPen()->SetColor(fill);
      canvas.GetBrush()->SetColor(fill);
      canvas.Rectangle(TRect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
      // Centres the swatch by the height of the edit: with height 24 and a box height of 12 it
      // runs from y = 1 + 6 = 7 to 19.
      const TRect swatch{r.left + 4, r.top + (GetHeight() - FColorBoxHeight) / 2, r.left + 4 + FColorBoxWidth,
                         r.top + (GetHeight() - FColorBoxHeight) / 2 + FColorBoxHeight};
      canvas.GetPen()->SetColor(FColorBoxBorderColor);
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(FSelectedColor);
      canvas.Rectangle(swatch);
      if (FShowText) {
        canvas.GetFont()->Assign(GetFont());
        TCustomStyleServices* style = StyleServices();
        if (style && style->GetEnabled() && !style->IsSystemStyle()) canvas.GetFont()->SetColor(clWindowText);
        // Set after the themed colour so that the highlight text colour wins while the edit has
        // the focus.
        if (focusLook) canvas.GetFont()->SetColor(clHighlightText);
        if (focusLook) {
          canvas.GetBrush()->SetColor(clHighlight);
        } else {
          canvas.GetBrush()->SetStyle(bsClear);
        }
        const String text = GetSelectedColorText();
        TRect tr{swatch.right + 4, r.top, r.right, r.bottom};
        // A closing tag marks the text as HTML. Plain text is drawn on one line, centred
        // vertically and cut with an ellipsis.
        if (text.find(u"</") != String::npos) {
          TPoint size{};
          DrawHTMLItemText(&canvas, text, tr, size, GetHandle(), true, GetImages());
        } else {
          RECT rc = tr;
          DrawText(canvas.GetHandle(), text.c_str(), static_cast<int>(text.size()), &rc,
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        }
      }
    }
    // The DC is detached before the canvas goes out of scope and before ReleaseDC, so the canvas
    // never holds a released handle.
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(GetHandle(), dc);
}

// ---------------------------------------------------------------------------------------------
// Keys and wheel

bool TNeoColorPickerDropDown::TakeHotItem(Word Key) {
  // Enter in an open popup takes the item under the hot frame. The result tells the caller that
  // the key has already made a choice, so that OnSelect is not raised a second time.
  if (Key != VK_RETURN || !GetEnabled() || !FDroppedDown) return false;
  if (FColorSelectionStyle == csList && FItemSelector && FItemSelector->GetItemHot() >= 0) {
    FItemSelector->SetItemIndex(FItemSelector->GetItemHot());
    return true;
  }
  if (FColorSelectionStyle == csDiscrete && FColorSelector && FColorSelector->GetItemHot() >= 0) {
    FColorSelector->SetItemIndex(FColorSelector->GetItemHot());
    return true;
  }
  return false;
}

void TNeoColorPickerDropDown::ListKey(Word Key, bool Handled) {
  TNeoCustomItemSelector* s = FItemSelector;
  const bool open = PopupOpen();
  switch (Key) {
    case VK_RETURN:
      // Enter without a hot item confirms the current selection by reporting it again.
      if (!Handled && OnSelect) OnSelect(this);
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      // Before the first opening the list may not hold the colours yet, and paging needs its
      // items; a differing count shows that it is out of date.
      if (s->GetItems()->GetCount() != FColors->GetCount()) UpdateItemSelector();
      const Integer target = PageTarget(s, Key == VK_NEXT, FColors->GetCount());
      if (target >= 0) SelectInSelector(s, target, FInternalCall);
      break;
    }
    case VK_END:
    case VK_HOME:
      if (open) {
        // Held during the move so that SelectorItemSelect takes the new index without hiding the
        // popup.
        TInternalCall internal(FInternalCall);
        if (Key == VK_END) s->SelectLast();
        else s->SelectFirst();
      } else {
        // With the popup closed the palette index moves directly, without going through the list.
        SelectStep(Key == VK_END ? TSelectStep::Last : TSelectStep::First);
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (!GetEditorEnabled() && open) {
        TInternalCall internal(FInternalCall);
        if (Key == VK_LEFT) s->SelectPrevious();
        else s->SelectNext();
      }
      break;
    case VK_UP:
    case VK_DOWN:
      if (open) {
        const Integer current = s->GetItemIndex();
        // Up and Down move a whole row in the open list. With 8 columns, Down from item 2 goes to
        // 10, and Up gives -6, which is ignored. With nothing selected, both start at item 0.
        const Integer index = current < 0 ? 0 : current + (Key == VK_DOWN ? FColumns : -FColumns);
        if (index >= 0) SelectInSelector(s, index, FInternalCall);
      } else {
        SelectStep(Key == VK_DOWN ? TSelectStep::Next : TSelectStep::Previous);
      }
      break;
    default:
      // Other keys feed the type-ahead search, except with Ctrl held, so shortcuts do not select
      // colours.
      if (!CtrlDown() && FSearch.AddKey(Key, true)) {
        TInternalCall internal(FInternalCall);
        // A found item reaches ItemIndex through the list's selection event once the popup has
        // opened; before that the list is not wired, and the index is taken here.
        if (s->LookupItem(FSearch.GetText()) && s->GetItemIndex() != FItemIndex) SetItemIndex(s->GetItemIndex());
      }
      break;
  }
}

void TNeoColorPickerDropDown::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN: {
      if (FDesignTime) break;
      const auto key = static_cast<Word>(Message.WParam);
      // Runs before the base class sees Enter, because the hot item can be taken only while the
      // popup still counts as dropped down.
      const bool handled = TakeHotItem(key);
      if (!IsListMoveKey(key)) inherited::Dispatch(Message);
      if (!GetEnabled() || AltDown()) return;
      if (FColorSelectionStyle == csList && FItemSelector) {
        ListKey(key, handled);
      } else if (FColorSelectionStyle == csDiscrete && FColorSelector) {
        {
          // Covers only the key handling, so moving through the boxes keeps the popup open.
          TInternalCall internal(FInternalCall);
          FColorSelector->HandleKey(key, GetEditorEnabled(), FDroppedDown);
        }
        if (key == VK_RETURN && !handled && OnSelect) OnSelect(this);
      }
      return;
    }
    case WM_PAINT:
      inherited::Dispatch(Message);
      // Painted after the base class, which would otherwise cover the swatch with the edit's own
      // content.
      DrawSelectedColor();
      return;
    default: break;
  }
  inherited::Dispatch(Message);
}

void TNeoColorPickerDropDown::WheelStep(bool Down) {
  if (!GetEnabled() || GetReadOnly()) return;
  const bool open = PopupOpen();
  if (FColorSelectionStyle == csList && FItemSelector) {
    // In an open popup the wheel moves only the hot frame and the colour stays; Enter then takes
    // it through TakeHotItem. With the popup closed, the wheel changes the selection itself.
    if (open) {
      if (Down) FItemSelector->HotNext();
      else FItemSelector->HotPrevious();
      return;
    }
    TInternalCall internal(FInternalCall);
    if (Down) FItemSelector->SelectNext();
    else FItemSelector->SelectPrevious();
  } else if (FColorSelectionStyle == csDiscrete && FColorSelector) {
    if (open) {
      if (Down) FColorSelector->HotNext();
      else FColorSelector->HotPrevious();
      return;
    }
    TInternalCall internal(FInternalCall);
    if (Down) FColorSelector->SelectNext();
    else FColorSelector->SelectPrevious();
  }
}
