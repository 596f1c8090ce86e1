// The editor registry: for every editor kind, the step that shows its editor over the cell, the
// step that writes the value back when the edit ends and the step that lays the open editor over
// its cell. ShowSpecialEditor, HideSpecialEditor and UpdateCellEditor ask it; a new editor kind is
// one entry here.
#include "lib/grid/editing/NeoGridEditorRegistry.h"

#include <iterator>

#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

const TNeoStringGrid::TSpecialEditorSteps& TNeoStringGrid::SpecialEditorSteps(TEditorType Kind) {
  using G = TNeoStringGrid;
  static constexpr TSpecialEditorSteps Steps[] = {
      {edNormal, nullptr, nullptr, nullptr},
      {edSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor, &G::PlaceSpecialEditor},
      {edComboEdit, &G::ShowComboEditor, &G::HideComboEditor, &G::PlaceComboEditor},
      {edComboList, &G::ShowComboEditor, &G::HideComboEditor, &G::PlaceComboEditor},
      {edEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor, &G::PlaceSpecialEditor},
      {edCheckBox, &G::ShowCheckEditor, &G::HideCheckEditor, &G::PlaceSpecialEditor},
      {edDateEdit, &G::ShowDateEditor, &G::HideDateEditor, &G::PlaceSpecialEditor},
      {edDateEditUpDown, &G::ShowDateEditor, &G::HideDateEditor, &G::PlaceSpecialEditor},
      {edTimeEdit, &G::ShowTimeEditor, &G::HideTimeEditor, &G::PlaceSpecialEditor},
      {edButton, &G::ShowButtonEditor, &G::HideButtonEditor, &G::PlaceButtonEditor},
      // No editor is shown, so none is read: the cell keeps its value.
      {edDataCheckBox, nullptr, nullptr, nullptr},
      {edNumeric, nullptr, nullptr, nullptr},
      {edPositiveNumeric, nullptr, nullptr, nullptr},
      {edFloat, nullptr, nullptr, nullptr},
      {edCapital, nullptr, nullptr, nullptr},
      {edMixedCase, nullptr, nullptr, nullptr},
      {edPassword, nullptr, &G::HidePasswordEditor, nullptr},
      {edUnitEditBtn, &G::ShowUnitEditBtnEditor, &G::HideUnitEditBtnEditor, &G::PlaceSpecialEditor},
      {edLowerCase, nullptr, nullptr, nullptr},
      {edUpperCase, nullptr, nullptr, nullptr},
      {edFloatSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor, &G::PlaceSpecialEditor},
      {edTimeSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor, &G::PlaceSpecialEditor},
      {edDateSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor, &G::PlaceSpecialEditor},
      {edNumericEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor, &G::PlaceSpecialEditor},
      {edFloatEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor, &G::PlaceSpecialEditor},
      {edCustom, &G::ShowCustomEditor, &G::HideCustomEditor, &G::PlaceCustomEditor},
      {edRichEdit, &G::ShowRichEditor, &G::HideRichEditor, &G::PlaceRichEditor},
      {edNone, nullptr, nullptr, nullptr},
      {edDateTimeEdit, &G::ShowDateTimeEditor, &G::HideDateTimeEditor, &G::PlaceDateTimeEditor},
      {edValidChars, nullptr, nullptr, nullptr},
      {edTrackbarDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edMemoDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edCalculatorDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edTimePickerDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edDetailDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edGridDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edColorPickerDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edImagePickerDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edNeoGridDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edControlDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor, &G::PlaceSpecialEditor},
      {edPositiveFloat, nullptr, nullptr, nullptr},
      {edNumericUnitEditBtn, &G::ShowUnitEditBtnEditor, &G::HideUnitEditBtnEditor, &G::PlaceSpecialEditor},
      {edFloatUnitEditBtn, &G::ShowUnitEditBtnEditor, &G::HideUnitEditBtnEditor, &G::PlaceSpecialEditor},
      {edMaskEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor, &G::PlaceSpecialEditor},
  };
  static_assert(std::size(Steps) == edMaskEditBtn + 1, "one entry per editor kind");
  static_assert(
      [] {
        for (std::size_t i = 0; i < std::size(Steps); ++i)
          if (static_cast<std::size_t>(Steps[i].Kind) != i) return false;
        return true;
      }(),
      "entries in the enumeration's order");
  static constexpr TSpecialEditorSteps None{edNone, nullptr, nullptr, nullptr};
  return Kind >= edNormal && Kind <= edMaskEditBtn ? Steps[Kind] : None;
}

// ---------------------------------------------------------------------------------------------
// What every kind's steps share
// ---------------------------------------------------------------------------------------------
void TGridEditorSteps::Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const {
  PlaceInCell(Grid, AEditor, Frame);
}

TWinControl* TGridEditorSteps::ShownEditor(TNeoStringGrid&) const { return nullptr; }

TNeoStringGrid::TState& TGridEditorSteps::St(TNeoStringGrid& Grid) { return Grid.St(); }

String TGridEditorSteps::EditText(TNeoStringGrid& Grid, const TFrame& Frame) {
  const bool align = Grid.St().FGetEditTextAlign;
  Grid.St().FGetEditTextAlign = true;
  const auto restore = ScopeExit([&] { Grid.St().FGetEditTextAlign = align; });
  return Grid.GetEditText(Grid.RealToDisplCol(Frame.RealCol), Frame.Row);
}

String TGridEditorSteps::EditMask(TNeoStringGrid& Grid, Integer ACol, Integer ARow) { return Grid.GetEditMask(ACol, ARow); }

Integer TGridEditorSteps::EditLimit(TNeoStringGrid& Grid) { return Grid.GetEditLimit(); }

void TGridEditorSteps::PostStartEditChar(TNeoStringGrid& Grid, TWinControl* AEditor) {
  if (Grid.St().FStartEditChar != 0 && AEditor)
    PostMessage(AEditor->GetHandle(), WM_CHAR, Grid.St().FStartEditChar, 0);
}

void TGridEditorSteps::PlaceInCell(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) {
  AEditor->GetFont()->Assign(Grid.GetCanvas()->GetFont());
  AEditor->SetBounds(Frame.R.left, Frame.R.top, Frame.W, Frame.H);
}

void TGridEditorSteps::PutAway(TWinControl* AEditor) {
  AEditor->SetVisible(false);
  AEditor->SetEnabled(false);
}
