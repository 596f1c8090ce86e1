#pragma once
// The editor kinds of a cell (TEditorType, NeoBaseGrid.h): which kinds edit as text in the default
// inplace editor, and which control class serves each kind.
#include <iterator>

#include "lib/grid/core/NeoBaseGrid.h"

// The text kinds: edited in the default inplace editor, which filters the typed characters by kind.
// Every test that separates text kinds from the other kinds asks this one.
constexpr bool IsTextKind(TEditorType Kind) {
  switch (Kind) {
    case edNormal: case edNumeric: case edPositiveNumeric: case edFloat: case edCapital: case edMixedCase:
    case edPassword: case edLowerCase: case edUpperCase: case edValidChars: case edPositiveFloat:
      return true;
    default:
      return false;
  }
}

// The class of the control that serves a kind; empty where no control of its own is shown
// (edDataCheckBox edits without one, edNone is not edited).
struct TEditorKindServer {
  TEditorType Kind;
  const char16_t* ClassName;
};

inline constexpr TEditorKindServer EditorKindServers[] = {
    {edNormal, u"TNeoInplaceEdit"},
    {edSpinEdit, u"TGridSpin"},
    {edComboEdit, u"TGridCombo"},
    {edComboList, u"TGridCombo"},
    {edEditBtn, u"TGridEditBtn"},
    {edCheckBox, u"TGridCheckBox"},
    {edDateEdit, u"TGridDatePicker"},
    {edDateEditUpDown, u"TGridDatePicker"},
    {edTimeEdit, u"TGridDatePicker"},
    {edButton, u"TGridButton"},
    {edDataCheckBox, u""},
    {edNumeric, u"TNeoInplaceEdit"},
    {edPositiveNumeric, u"TNeoInplaceEdit"},
    {edFloat, u"TNeoInplaceEdit"},
    {edCapital, u"TNeoInplaceEdit"},
    {edMixedCase, u"TNeoInplaceEdit"},
    {edPassword, u"TNeoInplaceEdit"},
    {edUnitEditBtn, u"TGridUnitEditBtn"},
    {edLowerCase, u"TNeoInplaceEdit"},
    {edUpperCase, u"TNeoInplaceEdit"},
    {edFloatSpinEdit, u"TGridSpin"},
    {edTimeSpinEdit, u"TGridSpin"},
    {edDateSpinEdit, u"TGridSpin"},
    {edNumericEditBtn, u"TGridEditBtn"},
    {edFloatEditBtn, u"TGridEditBtn"},
    {edCustom, u"TEditLink"},
    {edRichEdit, u"TNeoRichEdit"},
    {edNone, u""},
    {edDateTimeEdit, u"TGridDateTimePicker"},
    {edValidChars, u"TNeoInplaceEdit"},
    {edTrackbarDropDown, u"TGridTrackbarDropDown"},
    {edMemoDropDown, u"TGridMemoDropDown"},
    {edCalculatorDropDown, u"TGridCalculatorDropDown"},
    {edTimePickerDropDown, u"TGridTimepickerDropDown"},
    {edDetailDropDown, u"TGridDetailPickerDropDown"},
    {edGridDropDown, u"TGridGridDropDown"},
    {edColorPickerDropDown, u"TGridColorDropDown"},
    {edImagePickerDropDown, u"TGridImageDropDown"},
    {edNeoGridDropDown, u"TGridNeoGridDropDown"},
    {edControlDropDown, u"TGridControlDropDown"},
    {edPositiveFloat, u"TNeoInplaceEdit"},
    {edNumericUnitEditBtn, u"TGridUnitEditBtn"},
    {edFloatUnitEditBtn, u"TGridUnitEditBtn"},
    {edMaskEditBtn, u"TGridEditBtn"},
};

namespace neo_editor_kinds {
constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < std::size(EditorKindServers); ++i)
    if (static_cast<std::size_t>(EditorKindServers[i].Kind) != i) return false;
  return true;
}
}  // namespace neo_editor_kinds

static_assert(std::size(EditorKindServers) == edMaskEditBtn + 1, "one entry per editor kind");
static_assert(neo_editor_kinds::InEnumerationOrder(), "entries in the enumeration's order");

// Empty for a value outside the enumeration.
constexpr const char16_t* EditorKindServer(TEditorType Kind) {
  return Kind >= edNormal && Kind <= edMaskEditBtn ? EditorKindServers[Kind].ClassName : u"";
}
