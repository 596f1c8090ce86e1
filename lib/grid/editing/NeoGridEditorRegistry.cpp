// The editor registry: for every editor kind, the step that shows its editor over the cell and the
// step that writes the value back when the edit ends. ShowSpecialEditor and HideSpecialEditor ask
// it; a new editor kind is one entry here.
#include <iterator>

#include "lib/grid/core/NeoStringGrid.h"

const TNeoStringGrid::TSpecialEditorSteps& TNeoStringGrid::SpecialEditorSteps(TEditorType Kind) {
  using G = TNeoStringGrid;
  static constexpr TSpecialEditorSteps Steps[] = {
      {edNormal, nullptr, nullptr},
      {edSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor},
      {edComboEdit, &G::ShowComboEditor, &G::HideComboEditor},
      {edComboList, &G::ShowComboEditor, &G::HideComboEditor},
      {edEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor},
      {edCheckBox, &G::ShowCheckEditor, &G::HideCheckEditor},
      {edDateEdit, &G::ShowDateEditor, &G::HideDateEditor},
      {edDateEditUpDown, &G::ShowDateEditor, &G::HideDateEditor},
      {edTimeEdit, &G::ShowTimeEditor, &G::HideTimeEditor},
      {edButton, &G::ShowButtonEditor, &G::HideButtonEditor},
      // No editor is shown, so none is read: the cell keeps its value.
      {edDataCheckBox, nullptr, nullptr},
      {edNumeric, nullptr, nullptr},
      {edPositiveNumeric, nullptr, nullptr},
      {edFloat, nullptr, nullptr},
      {edCapital, nullptr, nullptr},
      {edMixedCase, nullptr, nullptr},
      {edPassword, nullptr, &G::HidePasswordEditor},
      {edUnitEditBtn, &G::ShowUnitEditBtnEditor, &G::HideUnitEditBtnEditor},
      {edLowerCase, nullptr, nullptr},
      {edUpperCase, nullptr, nullptr},
      {edFloatSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor},
      {edTimeSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor},
      {edDateSpinEdit, &G::ShowSpinEditor, &G::HideSpinEditor},
      {edNumericEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor},
      {edFloatEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor},
      {edCustom, &G::ShowCustomEditor, &G::HideCustomEditor},
      {edRichEdit, &G::ShowRichEditor, &G::HideRichEditor},
      {edNone, nullptr, nullptr},
      {edDateTimeEdit, &G::ShowDateTimeEditor, &G::HideDateTimeEditor},
      {edValidChars, nullptr, nullptr},
      {edTrackbarDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edMemoDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edCalculatorDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edTimePickerDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edDetailDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edGridDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edColorPickerDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edImagePickerDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edNeoGridDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edControlDropDown, &G::ShowDropDownEditor, &G::HideDropDownEditor},
      {edPositiveFloat, nullptr, nullptr},
      {edNumericUnitEditBtn, &G::ShowUnitEditBtnEditor, &G::HideUnitEditBtnEditor},
      {edFloatUnitEditBtn, &G::ShowUnitEditBtnEditor, &G::HideUnitEditBtnEditor},
      {edMaskEditBtn, &G::ShowEditBtnEditor, &G::HideEditBtnEditor},
  };
  static_assert(std::size(Steps) == edMaskEditBtn + 1, "one entry per editor kind");
  static_assert(
      [] {
        for (std::size_t i = 0; i < std::size(Steps); ++i)
          if (static_cast<std::size_t>(Steps[i].Kind) != i) return false;
        return true;
      }(),
      "entries in the enumeration's order");
  static constexpr TSpecialEditorSteps None{edNone, nullptr, nullptr};
  return Kind >= edNormal && Kind <= edMaskEditBtn ? Steps[Kind] : None;
}
