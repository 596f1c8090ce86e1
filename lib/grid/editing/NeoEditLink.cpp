// TEditLink and the grid's part of a custom edit: the link's base behaviours (navigation keys
// handed back to the grid, the control's window procedure, the popup form's exit), the steps of
// edCustom (editing/NeoGridEditorRegistry.h) that start the edit and write its value back, and the
// window procedure the grid gives an inplace link control.
//
// EditKeyDown, for a navigation key the control does not want (Tab, Enter, Esc, PgUp, PgDn, End
// and the arrows; Home is none): Tab, Enter, Up and Down validate the value first (a refusal
// keeps the editor with the cell's text and consumes the key); Tab with TabToNextAtEnd ends the
// edit and advances; Esc brings back the text the cell had when the edit began; then the edit
// ends (the value written), and Enter advances, Tab and the arrows move the grid (with goTabs a
// Tab reopens the editor on the new cell through F2); a value refused while ending reopens the
// editor on the cell.
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/editing/NeoEditLink.h"

#include <mutex>

#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/WinUser.h"

ZELK_ENUM_INFO(TEditStyle, esInplace, esPopup)

namespace {

bool IsLinkNavigationKey(Word Key) {
  switch (Key) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_END:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return true;
    default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TEditLink
// ---------------------------------------------------------------------------------------------
TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) { RegisterEditLinkRtti(); }

TEditLink::~TEditLink() {
  // No control keeps a window procedure that leads to a grid through a freed link.
  if (FSubClassedControl) {
    FSubClassedControl->WindowProc = std::move(FControlWndProc);
    FSubClassedControl->RemoveFreeNotification(this);
    FSubClassedControl = nullptr;
  }
  // The popup form goes with the link's components; hiding it then deactivates it, and that
  // must not reach this link, which is no longer whole.
  if (FPopupForm) FPopupForm->OnDeactivate = nullptr;
}

void TEditLink::SetGrid(TNeoStringGrid* Value) {
  // The notifications stay both ways with every grid the link edited in: a grid may still refer
  // to it as its EditLink.
  FOwner = Value;
  if (FOwner) FOwner->FreeNotification(this);
}

void TEditLink::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPopupForm) FPopupForm = nullptr;
  if (FSubClassedControl && AComponent == FSubClassedControl) {
    // The grid may be the one freeing it (as its parent): the grid is not touched here; it
    // forgets the control through its own notification.
    FSubClassedControl = nullptr;
    FControlWndProc = nullptr;
    FSubClassed = false;
  }
  if (AComponent == FOwner) {
    // The grid goes: its window procedure leaves the control.
    if (FSubClassedControl) {
      FSubClassedControl->WindowProc = std::move(FControlWndProc);
      FSubClassedControl->RemoveFreeNotification(this);
      FSubClassedControl = nullptr;
      FSubClassed = false;
    }
    FOwner = nullptr;
  }
}

TWinControl* TEditLink::GetEditControl() { return nullptr; }
void TEditLink::CreateEditor(TWinControl*) {}
void TEditLink::DestroyEditor() {}
void TEditLink::SetProperties() {}
void TEditLink::SetCellProps(TColor, TFont*) {}
String TEditLink::GetEditorValue() { return String(); }
void TEditLink::SetEditorValue(const String&) {}

void TEditLink::HideEditor() {
  SetCellValue(GetEditorValue());
  if (FOwner) FOwner->HideInplaceEdit();
  RestoreWinProc();
  if (FEditStyle == esPopup && FOwner) FocusGridForced();
}

void TEditLink::SetFocus(bool Value) {
  TWinControl* control = GetEditControl();
  if (!control) return;
  if (Value) {
    if (!control->GetVisible()) control->SetVisible(true);
    if (!control->GetEnabled()) control->SetEnabled(true);
  }
  if (FEditStyle == esInplace && !FSubClassed && FOwner) {
    FControlWndProc = control->WindowProc;
    FOwner->St().FGridControlWndProc = control->WindowProc;
    control->WindowProc = [grid = FOwner](TMessage& Message) { grid->St().EditControlWndProc(Message); };
    FSubClassedControl = control;
    control->FreeNotification(this);
    FSubClassed = true;
  }
  if (Value) {
    if (control->CanFocus()) control->SetFocus();
  } else if (FOwner) {
    FocusGridForced();
  }
}

void TEditLink::SetRect(TRect R) {
  TWinControl* control = GetEditControl();
  if (!control) return;
  const Integer line = FOwner ? FOwner->GetGridLineWidth() : 0;
  control->SetBounds(R.left, R.top, R.right - R.left - line, R.bottom - R.top - line);
}

void TEditLink::SetVisible(bool Value) {
  if (TWinControl* control = GetEditControl()) control->SetVisible(Value);
}

String TEditLink::GetCellValue() {
  if (!FOwner) return String();
  return FOwner->GetRealCellText(FOwner->DisplToRealCol(FOwner->GetCol()), FOwner->GetRow());
}

void TEditLink::SetCellValue(const String& S) {
  if (FOwner) FOwner->SetEditCellText(FOwner->DisplToRealCol(FOwner->GetCol()), FOwner->GetRow(), S);
}

TWinControl* TEditLink::GetParent() {
  if (FEditStyle == esPopup) return FPopupForm;
  return FOwner;
}

void TEditLink::RestoreWinProc() {
  if (FEditStyle == esPopup || !FOwner) return;
  // The control that got the grid's procedure gets its own back, whatever GetEditControl answers
  // now.
  TWinControl* control = FSubClassedControl;
  if (control) {
    control->WindowProc = std::move(FControlWndProc);
    control->RemoveFreeNotification(this);
    FSubClassedControl = nullptr;
    FControlWndProc = nullptr;
    FOwner->St().FGridControlWndProc = nullptr;
  } else {
    control = GetEditControl();
    if (!control) return;
  }
  FSubClassed = false;
  if (control->HandleAllocated()) ShowWindow(control->GetHandle(), SW_HIDE);
}

void TEditLink::FocusGridForced() {
  const bool forced = FForcedExit;
  FForcedExit = true;
  const auto done = ScopeExit([this, forced] { FForcedExit = forced; });
  if (FOwner->CanFocus()) FOwner->SetFocus();
}

void TEditLink::EditExit(TObject*) {
  if (FEditStyle != esPopup || !FPopupForm) {
    HideEditor();
    return;
  }
  if (FOwner) FOwner->HideInplaceEdit();
  HideEditor();
  if (FOwner) FocusGridForced();
  DestroyEditor();
  if (FPopupForm) FPopupForm->Hide();
}

void TEditLink::FormExit(TObject* Sender) {
  if (!FOwner) return;
  const String value = GetEditorValue();
  if (TInplaceEdit* normal = FOwner->GetNormalEdit()) normal->SetText(value);
  if (FForcedExit) {
    SetCellValue(value);
    return;
  }
  EditExit(Sender);
  if (FOwner) FOwner->SetInvokedFocusChange(true);
}

TForm* TEditLink::PreparePopupForm(TPoint ScreenPos, Double Scale) {
  if (!FPopupForm) {
    // The link's own form: two links of one name never share or free each other's.
    auto* form = new TForm(this);
    form->SetName(u"gridform" + GetName());
    FPopupForm = form;
  }
  FPopupForm->OnDeactivate = [this](TObject* Sender) { FormExit(Sender); };
  FPopupForm->SetWidth(0);
  FPopupForm->SetHeight(0);
  FPopupForm->SetFormStyle(fsStayOnTop);
  FPopupForm->SetBorderStyle(bsNone);
  FPopupForm->Show();
  FPopupForm->SetLeft(ScreenPos.x);
  FPopupForm->SetTop(ScreenPos.y);
  FPopupForm->SetWidth(static_cast<Integer>(Round(FPopupWidth * Scale)));
  FPopupForm->SetHeight(static_cast<Integer>(Round(FPopupHeight * Scale)));
  return FPopupForm;
}

bool TEditLink::ValidateValue(Word& Key, String& Value) {
  Value = GetEditorValue();
  FOwner->SetCurrentCell(Value);
  const bool valid = FOwner->ValidateCell(Value);
  SetEditorValue(FOwner->GetCurrentCell());
  if (valid) return true;
  Key = 0;
  FOwner->St().SetNoAutoAdvance(true);
  FOwner->Repaint();
  return false;
}

void TEditLink::EditKeyDown(TObject*, Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = FOwner;
  if (!grid || !IsLinkNavigationKey(Key)) return;
  const bool wanted = (FWantKeyUpDown && (Key == VK_UP || Key == VK_DOWN)) ||
                      (FWantKeyLeftRight && (Key == VK_LEFT || Key == VK_RIGHT)) ||
                      (FWantKeyHomeEnd && Key == VK_END) || (FWantKeyPriorNext && (Key == VK_PRIOR || Key == VK_NEXT)) ||
                      (FWantKeyReturn && Key == VK_RETURN) || (FWantKeyEscape && Key == VK_ESCAPE) ||
                      (FWantTabs && Key == VK_TAB);
  if (wanted) return;
  String value;
  if ((Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) && !ValidateValue(Key, value)) return;
  if (Key == VK_TAB && grid->GetNavigation()->GetTabToNextAtEnd()) {
    FocusGridForced();
    grid->St().HideSpecialEditor(grid->GetCol(), grid->GetRow());
    if (grid->AdvanceAfterEdit(Shift.Contains(ssShift)) &&
        !grid->IsControlCell(grid->DisplToRealCol(grid->GetCol()), grid->GetRow()))
      PostMessage(grid->GetHandle(), NeoGridShared().EditShow, 0, 0);
    Key = 0;
    return;
  }
  if (Key == VK_ESCAPE) {
    value = grid->St().GetCellCache();
    SetEditorValue(value);
  }
  if (grid->St().GetEditActive()) {
    value = GetEditorValue();
    FocusGridForced();
    grid->St().HideSpecialEditor(grid->GetCol(), grid->GetRow());
  }
  if (FEditStyle == esPopup) {
    EditExit(this);
    SetCellValue(value);
  }
  grid->SetEditMode(false);
  grid->SelectCell(grid->GetCol(), grid->GetRow());
  if (!grid->St().FLastValidation) {
    // Refused while the edit ended: the editor opens again on the cell.
    grid->St().FLastValidation = true;
    grid->ShowSpecialEditor(grid->GetCol(), grid->GetRow());
    return;
  }
  if (Key == VK_RETURN) {
    grid->AdvanceOnEnterKey(grid->GetCol(), grid->GetRow(), false, true, !Shift.Contains(ssShift), false, true);
    Key = 0;
    return;
  }
  if (Key == VK_ESCAPE) {
    Key = 0;
    return;
  }
  if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) {
    Word key = Key;
    grid->St().EditorKeyDown(key, Shift);
  }
  if (TWinControl* control = GetEditControl()) control->SetEnabled(false);
  FocusGridForced();
  if (grid->GetOptions().Contains(goTabs) && Key == VK_TAB &&
      !grid->IsControlCell(grid->DisplToRealCol(grid->GetCol()), grid->GetRow()))
    PostMessage(grid->GetHandle(), WM_KEYDOWN, VK_F2, 0);
}

void RegisterEditLinkRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    using T = TEditLink;
    Publish<T>()
        .Property(u"WantKeyLeftRight", &T::GetWantKeyLeftRight, &T::SetWantKeyLeftRight)
        .Property(u"WantKeyUpDown", &T::GetWantKeyUpDown, &T::SetWantKeyUpDown)
        .Property(u"WantKeyHomeEnd", &T::GetWantKeyHomeEnd, &T::SetWantKeyHomeEnd)
        .Property(u"WantKeyPriorNext", &T::GetWantKeyPriorNext, &T::SetWantKeyPriorNext)
        .Property(u"WantKeyReturn", &T::GetWantKeyReturn, &T::SetWantKeyReturn).Default(false)
        .Property(u"WantKeyEscape", &T::GetWantKeyEscape, &T::SetWantKeyEscape).Default(false)
        .Property(u"EditStyle", &T::GetEditStyle, &T::SetEditStyle).Default(esInplace)
        .Property(u"PopupWidth", &T::GetPopupWidth, &T::SetPopupWidth).Default(0)
        .Property(u"PopupHeight", &T::GetPopupHeight, &T::SetPopupHeight).Default(0)
        .Property(u"Tag", &T::GetTag, &T::SetTag)
        .Property(u"AutoPopupWidth", &T::GetAutoPopupWidth, &T::SetAutoPopupWidth).Default(false)
        .Property(u"PopupLeft", &T::GetPopupLeft, &T::SetPopupLeft).Default(-1)
        .Property(u"PopupTop", &T::GetPopupTop, &T::SetPopupTop).Default(-1)
        .Property(u"DropDown", &T::GetDropDown, &T::SetDropDown).Default(false);
    RegisterClasses({T::StaticClass()});
  });
}

// ---------------------------------------------------------------------------------------------
// TNeoStringGrid: the custom edit
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetEditLink(TEditLink* Value) { SetReference(St().FEditLink, Value); }

void TNeoStringGrid::TState::EditControlWndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE && Grid->GetOptions().Contains(goTabs)) {
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return;
  }
  // A copy: the message may end the edit, which gives the control its procedure back.
  const std::function<void(TMessage&)> own = FGridControlWndProc;
  if (own) own(Message);
}

// ---------------------------------------------------------------------------------------------
// The steps of edCustom: the application's edit link
// ---------------------------------------------------------------------------------------------
class TCustomEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid& Grid, const TFrame& Frame) const override;
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
  // The link told the cell's colour, font and rectangle; a popup's form at the cell.
  void Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const override;
  // A popup's form shrunk to nothing: it stays active, so its deactivation does not end the edit.
  void PlaceOutOfView(TNeoStringGrid& Grid, TControl* AEditor) const override;

private:
  // The popup's screen place: the cell's top-left corner, or the link's fixed place. With
  // AutoPopupWidth the popup is as wide as the cell.
  static TPoint PopupAt(TNeoStringGrid& Grid, TEditLink* Link, const TFrame& Frame);
  // The popup's size in pixels, scaled by the grid's DPI scale.
  static TPoint PopupSize(TNeoStringGrid& Grid, TEditLink* Link);
};

TPoint TCustomEditorSteps::PopupAt(TNeoStringGrid& Grid, TEditLink* Link, const TFrame& Frame) {
  if (Link->GetAutoPopupWidth()) Link->SetPopupWidth(Frame.R.right - Frame.R.left);
  return Link->GetPopupLeft() == -1 || Link->GetPopupTop() == -1 ? Grid.ClientToScreen(TPoint{Frame.R.left, Frame.R.top})
                                                                   : TPoint{Link->GetPopupLeft(), Link->GetPopupTop()};
}

TPoint TCustomEditorSteps::PopupSize(TNeoStringGrid& Grid, TEditLink* Link) {
  const Double scale = Grid.GetDPIScale();
  return TPoint{static_cast<Integer>(Round(Link->GetPopupWidth() * scale)),
                static_cast<Integer>(Round(Link->GetPopupHeight() * scale))};
}

void TCustomEditorSteps::Begin(TNeoStringGrid& Grid, const TFrame& Frame) const {
  TEditLink* link = St(Grid).FEditLink;
  if (!link) return;
  try {
    link->SetGrid(&Grid);
    link->SetEditCell(TPoint{Frame.RealCol, Frame.Row});
    if (link->GetEditStyle() == esPopup) {
      link->CreateEditor(link->PreparePopupForm(PopupAt(Grid, link, Frame), Grid.GetDPIScale()));
      const TPoint size = PopupSize(Grid, link);
      link->SetRect(TRect{0, 0, size.x, size.y});
    } else {
      link->CreateEditor(&Grid);
    }
    Place(Grid, link->GetEditControl(), Frame);
    link->SetVisible(true);
    link->SetProperties();
    Grid.DoGetEditorProp(Frame.RealCol, Frame.Row, link);
    String text;
    {
      const bool tags = St(Grid).FEditWithTags;
      if (link->GetWantHTML()) St(Grid).FEditWithTags = true;
      const auto restore = ScopeExit([&] { St(Grid).FEditWithTags = tags; });
      text = EditText(Grid, Frame);
    }
    link->SetEditorValue(text);
    link->SetFocus(true);
    St(Grid).FEditActive = true;
    TWinControl* control = link->GetEditControl();
    PostStartEditChar(Grid, control);
    St(Grid).FEditCtrl = control;
    // The link's control may be freed while it edits.
    if (control) control->FreeNotification(&Grid);
  } catch (...) {
    // The edit does not start: nothing was written, and the control keeps no grid procedure.
    St(Grid).FEditMode = St(Grid).FEditing = St(Grid).FSpecialEditor = St(Grid).FEditActive = false;
    St(Grid).FEditCtrl = nullptr;
    if (link->GetSubClassed()) link->RestoreWinProc();
    throw;
  }
}

void TCustomEditorSteps::Place(TNeoStringGrid& Grid, TControl*, const TFrame& Frame) const {
  TEditLink* link = St(Grid).FEditLink;
  if (!link) return;
  if (link->GetEditStyle() != esPopup) {
    link->SetRect(Frame.R);
  } else if (TWinControl* form = link->GetParent()) {
    const TPoint at = PopupAt(Grid, link, Frame), size = PopupSize(Grid, link);
    form->SetBounds(at.x, at.y, size.x, size.y);
    link->SetRect(TRect{0, 0, size.x, size.y});
  }
  link->SetCellProps(Frame.Color, Grid.GetCanvas()->GetFont());
}

void TCustomEditorSteps::PlaceOutOfView(TNeoStringGrid& Grid, TControl* AEditor) const {
  TEditLink* link = St(Grid).FEditLink;
  if (!link) return;
  TControl* shown = link->GetEditStyle() == esPopup ? link->GetParent() : AEditor;
  if (shown) TGridEditorSteps::PlaceOutOfView(Grid, shown);
}

void TCustomEditorSteps::End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const {
  if (Grid.GetControlLook()->GetDropDownAlwaysVisible()) Grid.DoGetEditorType(ACol, ARow, St(Grid).FEditControl);
  if (St(Grid).FEditLink) {
    Grid.SetEditCellText(ACol, ARow, St(Grid).FEditLink->GetEditorValue());
    if (St(Grid).FEditLink->GetEditStyle() != esPopup) St(Grid).FEditLink->SetVisible(false);
    St(Grid).FEditLink->RestoreWinProc();
  }
  St(Grid).FEditMode = false;
}

const TGridEditorSteps& CustomEditorSteps() {
  static const TCustomEditorSteps Steps;
  return Steps;
}
