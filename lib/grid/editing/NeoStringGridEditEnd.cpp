// TNeoStringGrid: ending an edit. Validation of the typed value (refused values send the user back
// to the cell), hiding the editor and writing its value back per kind, the editing-done step with
// its posted message, and the end of an edit by a navigation key of an editor.
#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridCheck.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "lib/grid/editing/NeoGridEditorRegistry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/win/ComboBoxInfo.h"
#include "platform/win/DateTimeCtrl.h"
#include "platform/win/WinUser.h"

namespace {

// The balloon record's size as the message defines it.
constexpr DWORD EditBalloonTipSize = 16;

int BalloonIcon(TInvalidEntryIcon Icon) {
  switch (Icon) {
    case ieInfo: return TTI_INFO;
    case ieWarning: return TTI_WARNING;
    case ieError: return TTI_ERROR;
    default: return TTI_NONE;
  }
}

// The window that takes the typing of a typed editor: a combo with an edit field its field, a date
// picker its edit part, any other editor its own window.
HWND TypedEditorBalloonWindow(TWinControl* Editor) {
  if (auto* combo = dynamic_cast<TCustomComboBox*>(Editor); combo && combo->GetStyle() != csDropDownList) {
    COMBOBOXINFO info;
    info.cbSize = COMBOBOXINFO_LEGACY_SIZE;
    return GetComboBoxInfo(combo->GetHandle(), &info) ? info.hwndItem : nullptr;
  }
  if (dynamic_cast<TDateTimePicker*>(Editor)) {
    DATETIMEPICKERINFO info;
    info.cbSize = DATETIMEPICKERINFO_LEGACY_SIZE;
    SendMessage(Editor->GetHandle(), DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.hwndEdit;
  }
  return Editor->GetHandle();
}

// The form that counts for activity: the grid's form, or the form that form is parented in.
TCustomForm* OutermostForm(TControl* Control) {
  TCustomForm* form = TNeoStringGrid::ParentFormOf(Control);
  while (form && form->GetParent()) {
    TCustomForm* outer = TNeoStringGrid::ParentFormOf(form->GetParent());
    if (!outer) break;
    form = outer;
  }
  return form;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Validation
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::ValidateCell(const String& NewValue) {
  if (!St().FEditing || St().FValidating) return true;
  St().FEditing = false;
  St().FValidating = true;
  bool valid = true;
  try {
    valid = St().ValidateEditedValue(NewValue);
  } catch (...) {
    StoreOldCellValue(GetCol(), GetRow());
    St().FValidating = false;
    throw;
  }
  StoreOldCellValue(GetCol(), GetRow());
  St().FValidating = false;
  if (valid) St().HideFocusWindow();
  return valid;
}

bool TNeoStringGrid::TState::ValidateEditedValue(const String& NewValue) {
  // The edit's snapshot as the validation found it: hiding the default editor hands the focus to
  // the grid, whose entering takes a new snapshot of the current cell.
  const TEditSnapshot edit{FOldCol, FOldRow, FOldCellText, FOldModifiedValue};
  const Integer rc = Grid->DisplToRealCol(edit.Col);
  FNewCellText = NewValue;
  const bool changed = NewValue != edit.Text;
  if (!changed && !FAlwaysValidate) {
    if (FValidateDblClickParked) FMouseActions->SetEditOnDblClickOnly(FValidateDblClick);
    FValidateDblClickParked = false;
    return true;
  }
  bool valid = true;
  String value = NewValue;
  {
    // Enter must not advance while the handlers run (a handler may move the focus).
    const bool advance = FNavigation->GetAdvanceOnEnter();
    FNavigation->SetAdvanceOnEnter(false);
    const auto restoreAdvance = ScopeExit([&] { FNavigation->SetAdvanceOnEnter(advance); });
    auto* checker = dynamic_cast<TNeoStringGridCheck*>(FCellChecker);
    if (checker && checker->GetAutoCorrect()) value = checker->Correct(rc, edit.Row, value);
    if (Grid->OnCellValidate) Grid->OnCellValidate(Grid, rc, edit.Row, value, valid);
    if (FICellValidate) FICellValidate->ValidateCell(rc, edit.Row, value, valid);
    const bool markErrors = checker && checker->GetAutoMarkError();
    if (markErrors) value = checker->MarkError(rc, edit.Row, value);
    // Marked as modified only when a different text is stored: a valid one, or a handler's
    // replacement of a refused one.
    if (value != edit.Text && (valid || value != NewValue)) MarkEditModified();
    if (markErrors) value = checker->MarkError(rc, edit.Row, value);
    if (valid) {
      // Stored before anything is told, so that the footer and the notifiers read the new text.
      StoreValidatedValue(rc, edit.Row, value);
      Grid->UpdateFooterColumn(rc);
      if (TNeoGridUndoRedo* undo = Grid->GetUndoRedo())
        undo->RegisterChange(rc, Grid->DisplToRealRow(edit.Row), edit.Text, value);
      if (changed) Grid->DoCellsChanged(TRect{rc, edit.Row, rc, edit.Row});
    }
  }
  FNewCellText = value;
  if (!valid) RejectEditedValue(edit, NewValue, value);
  FOldCellText = Grid->GetCellEx(rc, edit.Row);
  return valid;
}

void TNeoStringGrid::TState::MarkEditModified() {
  FModified = true;
  if (Grid->GetFixedCols() <= 0) return;
  Grid->SetRowModified(Grid->DisplToRealRow(Grid->GetRow()), true);
  if (Grid->GetShowModified()->GetEnabled()) Grid->RepaintCell(0, Grid->GetRow());
}

void TNeoStringGrid::TState::StoreValidatedValue(Integer ACol, Integer ARow, const String& Value) {
  Grid->SetCellEx(ACol, ARow, Value);
  const TPoint base = Grid->BaseCell(ACol, ARow);
  if (base.x != ACol || base.y != ARow) Grid->SetCellEx(base.x, base.y, Value);
}

// The refused value never stays: the cell gets the handler's replacement or its old text back,
// and the user is sent back to it with the editor open.
void TNeoStringGrid::TState::RejectEditedValue(const TEditSnapshot& Edit, const String& NewValue, const String& Value) {
  FLastValidation = false;
  if (!FValidateDblClickParked) FValidateDblClick = FMouseActions->GetEditOnDblClickOnly();
  FValidateDblClickParked = true;
  FMouseActions->SetEditOnDblClickOnly(false);
  const bool replaced = Value != NewValue;
  Grid->HideEditor();
  Grid->SetCellEx(Grid->DisplToRealCol(Edit.Col), Edit.Row, replaced ? Value : Edit.Text);
  Grid->FocusCell(Edit.Col, Edit.Row);
  // The gate refuses every editor while a validation runs: it is opened for the way back.
  FValidating = false;
  FEditing = true;
  Grid->ShowInplaceEdit();
  FValidating = true;
  if (!replaced && Grid->GetCol() != Edit.Col) UpdateCellEditor();
  FModified = Edit.Modified;
  if (!FInvalidEntryText.empty() || !FInvalidEntryTitle.empty()) ShowInvalidEntryBalloon();
}

void TNeoStringGrid::TState::ShowInvalidEntryBalloon() {
  HWND target = nullptr;
  TCustomForm* form = OutermostForm(Grid);
  TInplaceEdit* normal = Grid->GetNormalEdit();
  if (!FSpecialEditor && FEditMode && (!form || form->GetActive())) {
    if (normal) target = normal->GetHandle();
  } else if (FEditCtrl) {
    target = TypedEditorBalloonWindow(FEditCtrl);
  }
  if (!target) return;
  EDITBALLOONTIP tip;
  tip.cbStruct = EditBalloonTipSize;
  tip.pszTitle = FInvalidEntryTitle.c_str();
  tip.pszText = FInvalidEntryText.c_str();
  tip.ttiIcon = BalloonIcon(FInvalidEntryIcon);
  SendMessage(target, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

bool TNeoStringGrid::ValidateCellWide(const String& NewValue) {
  if (!St().FEditing || St().FValidating) return true;
  St().FEditing = false;
  St().FValidating = true;
  const auto done = ScopeExit([this] {
    StoreOldCellValue(GetCol(), GetRow());
    St().FValidating = false;
  });
  const Integer rc = DisplToRealCol(St().FOldCol);
  St().FNewCellText = NewValue;
  bool valid = true;
  if (NewValue == St().FOldCellTextWide && !St().FAlwaysValidate) return true;
  String value = NewValue;
  {
    const bool advance = St().FNavigation->GetAdvanceOnEnter();
    St().FNavigation->SetAdvanceOnEnter(false);
    const auto restoreAdvance = ScopeExit([&] { St().FNavigation->SetAdvanceOnEnter(advance); });
    UpdateFooterColumn(rc);
    if (OnCellValidateWide) OnCellValidateWide(this, rc, St().FOldRow, value, valid);
    if (value != St().FOldCellTextWide && (valid || value != NewValue)) {
      St().FModified = true;
      if (GetFixedCols() > 0 && GetShowModified()->GetEnabled()) {
        SetRowModified(St().FOldRow, true);
        RepaintCell(0, GetRow());
      }
    }
    if (valid) {
      SetWideCells(rc, St().FOldRow, value);
      if (NewValue != St().FOldCellTextWide) DoCellsChanged(TRect{rc, St().FOldRow, rc, St().FOldRow});
    }
  }
  St().FNewCellText = value;
  if (!valid) {
    HideEditor();
    SetWideCells(rc, St().FOldRow, value != NewValue ? value : St().FOldCellTextWide);
    FocusCell(St().FOldCol, St().FOldRow);
    St().FValidating = false;
    St().FEditing = true;
    ShowInplaceEdit();
    St().FValidating = true;
    St().FModified = St().FOldModifiedValue;
  }
  St().FOldCellTextWide = GetWideCells(rc, St().FOldRow);
  return valid;
}

bool TNeoStringGrid::EditorWantsTab() {
  return GetOptions().Contains(goTabs) || OnCellValidate || OnCellValidateWide;
}

// ---------------------------------------------------------------------------------------------
// Hiding the editor and writing back
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::HideInplaceEdit() {
  if (!St().FEditMode) return;
  St().FIsEditHiding = true;
  const auto done = ScopeExit([this] { St().FIsEditHiding = false; });
  HideEditor();
  St().HideSpecialEditor(GetCol(), GetRow());
  St().FEditMode = false;
  if (!St().FDoneEditing) SelectCell(GetCol(), GetRow());
}

void TNeoStringGrid::HideCellEdit() { St().HideSpecialEditor(GetCol(), GetRow()); }

void TNeoStringGrid::TState::HideSpecialEditor(Integer ACol, Integer ARow) {
  if (BeingDestroyed()) return;
  FSpecialEditor = false;
  FBlockKill = true;
  const auto unblock = ScopeExit([this] {
    FBlockKill = false;
    FEditActive = false;
  });
  FEditCtrl = nullptr;
  if (FFocusHelper->GetEnabled()) HideFocusWindow();
  const Integer rc = Grid->DisplToRealCol(ACol);
  FStartEditChar = 0;
  // Kinds without steps (the text kinds other than edPassword, edDataCheckBox, edNone) write nothing.
  if (const TGridEditorSteps* steps = GridEditorSteps(FEditControl)) steps->End(*Grid, rc, ARow);
  const bool posts = FEditControl != edNormal && FEditControl != edCapital && FEditControl != edValidChars;
  if (posts && FEditActive) {
    // Off before the editing-done step, which hides the editor again.
    FEditMode = false;
    PostEditDone(rc, ARow);
  }
}

// ---------------------------------------------------------------------------------------------
// The steps of edPassword: nothing to show (the default editor edits it); the end makes it edNormal
// and takes the password character from the default editor
// ---------------------------------------------------------------------------------------------
class TPasswordEditorSteps final : public TGridEditorSteps {
public:
  void Begin(TNeoStringGrid&, const TFrame&) const override {}
  void End(TNeoStringGrid& Grid, Integer ACol, Integer ARow) const override;
  void Place(TNeoStringGrid&, TControl*, const TFrame&) const override {}
};

void TPasswordEditorSteps::End(TNeoStringGrid& Grid, Integer, Integer) const {
  St(Grid).FEditControl = edNormal;
  if (TInplaceEdit* normal = Grid.GetNormalEdit(); normal && normal->HandleAllocated())
    SendMessage(normal->GetHandle(), EM_SETPASSWORDCHAR, 0, 0);
}

const TGridEditorSteps& PasswordEditorSteps() {
  static const TPasswordEditorSteps Steps;
  return Steps;
}

void TNeoStringGrid::SetEditCellText(Integer ACol, Integer ARow, const String& Value) {
  SetEditText(RealToDisplCol(ACol), ARow, Value);
  SetCellEx(ACol, ARow, Value);
}

void TNeoStringGrid::TState::PostEditDone(Integer ACol, Integer ARow) {
  const bool helper = FFocusHelper->GetEnabled();
  if (helper) HideFocusWindow();
  if (Grid->OnEditingDone) Grid->OnEditingDone(Grid);
  if (helper) ShowFocusWindow(Grid->CellRect(Grid->GetCol(), Grid->GetRow()));
  Grid->HideInplaceEdit();
  PostMessage(Grid->GetHandle(), NeoGridShared().EditDone, static_cast<WPARAM>(ACol), static_cast<LPARAM>(ARow));
}

// ---------------------------------------------------------------------------------------------
// A navigation key ends the edit
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoneInplaceEdit(Word Key, TShiftState Shift) {
  St().FBlockFocus = true;
  const auto unblock = ScopeExit([this] { St().FBlockFocus = false; });
  St().FEditing = false;
  HideInplaceEdit();
  if (St().FNavigation->GetAppendOnArrowDown() && Key == VK_DOWN && IsLastDataRow()) AutoAppendRow();
  if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) {
    Word key = Key;
    KeyDown(key, Shift);
  }
  const bool alwaysEdit = St().FNavigation->GetAlwaysEdit();
  St().FNavigation->SetAlwaysEdit(false);
  const auto restore = ScopeExit([&] { St().FNavigation->SetAlwaysEdit(alwaysEdit); });
  if (CanFocus()) SetFocus();
  if (OnEnter) OnEnter(this);
  if (Key == VK_RETURN)
    AdvanceOnEnterKey(GetCol(), GetRow(), false, true, !Shift.Contains(ssShift), false,
                      St().FNavigation->GetAdvanceAutoEdit());
}
