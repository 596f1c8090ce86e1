// The editor registry: for every editor kind the object that owns its steps (the step that shows
// its editor over the cell, the step that writes the value back when the edit ends and the step
// that lays the open editor over its cell). ShowSpecialEditor, HideSpecialEditor and
// UpdateCellEditor ask it; a new editor kind is one entry here.
#include "lib/grid/editing/NeoGridEditorRegistry.h"

#include <iterator>

#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

namespace {

// Steps holds a function and not an object, so the table can be a compile-time constant and a
// kind's steps object is reached only when GridEditorSteps looks it up.
struct TEditorKindSteps {
  TEditorType Kind;
  // nullptr where the kind has no steps.
  const TGridEditorSteps& (*Steps)();
};

// GridEditorSteps indexes this table directly with the kind's value, so an entry's position is
// what selects it; Kind is there for the check below. Kinds that share an editor name the same
// function, and that steps object has to tell them apart itself where they differ.
constexpr TEditorKindSteps KindSteps[] = {
    {edNormal, nullptr},
    {edSpinEdit, &SpinEditorSteps},
    {edComboEdit, &ComboEditorSteps},
    {edComboList, &ComboEditorSteps},
    {edEditBtn, &EditBtnEditorSteps},
    {edCheckBox, &CheckEditorSteps},
    {edDateEdit, &DateEditorSteps},
    {edDateEditUpDown, &DateEditorSteps},
    {edTimeEdit, &TimeEditorSteps},
    {edButton, &ButtonEditorSteps},
    // No editor is shown, so none is read: the cell keeps its value.
    {edDataCheckBox, nullptr},
    {edNumeric, nullptr},
    {edPositiveNumeric, nullptr},
    {edFloat, nullptr},
    {edCapital, nullptr},
    {edMixedCase, nullptr},
    {edPassword, &PasswordEditorSteps},
    {edUnitEditBtn, &UnitEditBtnEditorSteps},
    {edLowerCase, nullptr},
    {edUpperCase, nullptr},
    {edFloatSpinEdit, &SpinEditorSteps},
    {edTimeSpinEdit, &SpinEditorSteps},
    {edDateSpinEdit, &SpinEditorSteps},
    {edNumericEditBtn, &EditBtnEditorSteps},
    {edFloatEditBtn, &EditBtnEditorSteps},
    {edCustom, &CustomEditorSteps},
    {edRichEdit, &RichEditorSteps},
    {edNone, nullptr},
    {edDateTimeEdit, &DateTimeEditorSteps},
    {edValidChars, nullptr},
    {edTrackbarDropDown, &DropDownEditorSteps},
    {edMemoDropDown, &DropDownEditorSteps},
    {edCalculatorDropDown, &DropDownEditorSteps},
    {edTimePickerDropDown, &DropDownEditorSteps},
    {edDetailDropDown, &DropDownEditorSteps},
    {edGridDropDown, &DropDownEditorSteps},
    {edColorPickerDropDown, &DropDownEditorSteps},
    {edImagePickerDropDown, &DropDownEditorSteps},
    {edNeoGridDropDown, &DropDownEditorSteps},
    {edControlDropDown, &DropDownEditorSteps},
    {edPositiveFloat, nullptr},
    {edNumericUnitEditBtn, &UnitEditBtnEditorSteps},
    {edFloatUnitEditBtn, &UnitEditBtnEditorSteps},
    {edMaskEditBtn, &EditBtnEditorSteps},
};
// edMaskEditBtn stands for the last kind here and in the range test of GridEditorSteps. A kind
// added after it has to replace it in both places, or the lookup answers nullptr for the new kind.
static_assert(std::size(KindSteps) == edMaskEditBtn + 1, "one entry per editor kind");
// The count alone would not notice two swapped entries, which would give both kinds the wrong
// editor. The loop runs at compile time and compares each entry's Kind with its index.
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(KindSteps); ++i)
        if (static_cast<std::size_t>(KindSteps[i].Kind) != i) return false;
      return true;
    }(),
    "entries in the enumeration's order");

}  // namespace

const TGridEditorSteps* GridEditorSteps(TEditorType Kind) {
  // The range test must come before the indexing, because a value cast to the enumeration can lie
  // outside the table.
  if (Kind < edNormal || Kind > edMaskEditBtn) return nullptr;
  const auto steps = KindSteps[Kind].Steps;
  return steps ? &steps() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// What every kind's steps share
// ---------------------------------------------------------------------------------------------
void TGridEditorSteps::Place(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) const {
  PlaceInCell(Grid, AEditor, Frame);
}

void TGridEditorSteps::PlaceOutOfView(TNeoStringGrid&, TControl* AEditor) const {
  // Left and top are passed back unchanged, so only the size collapses. Visible and Enabled stay
  // untouched, which is what keeps the focus on the editor.
  AEditor->SetBounds(AEditor->GetLeft(), AEditor->GetTop(), 0, 0);
}

TWinControl* TGridEditorSteps::ShownEditor(TNeoStringGrid&) const { return nullptr; }

bool CellInGridView(TNeoStringGrid& Grid, Integer ACol, Integer ARow) {
  // The qualified name bypasses the grid's own CellRect and calls the base class directly. Both
  // sides must be positive: a rectangle 40 wide and 0 high counts as out of view.
  const TRect r = Grid.TCustomGrid::CellRect(ACol, ARow);
  return r.right > r.left && r.bottom > r.top;
}

TNeoStringGrid::TState& TGridEditorSteps::St(TNeoStringGrid& Grid) { return Grid.St(); }

String TGridEditorSteps::EditText(TNeoStringGrid& Grid, const TFrame& Frame) {
  // The flag belongs to the grid and other reads depend on it, so its earlier value is put back on
  // every way out, including an exception from GetEditText.
  const bool align = Grid.St().FGetEditTextAlign;
  Grid.St().FGetEditTextAlign = true;
  const auto restore = ScopeExit([&] { Grid.St().FGetEditTextAlign = align; });
  // The frame carries a real column while GetEditText takes a display column, hence the
  // conversion; the two differ once columns are hidden or moved.
  return Grid.GetEditText(Grid.RealToDisplCol(Frame.RealCol), Frame.Row);
}

String TGridEditorSteps::EditMask(TNeoStringGrid& Grid, Integer ACol, Integer ARow) {
  return Grid.GetEditMask(ACol, ARow);
}

Integer TGridEditorSteps::EditLimit(TNeoStringGrid& Grid) { return Grid.GetEditLimit(); }

void TGridEditorSteps::PostStartEditChar(TNeoStringGrid& Grid, TWinControl* AEditor) {
  // Posted and not sent, so the character is handled only when the message loop runs again, after
  // the step that called this has returned. Zero means that no character started the edit.
  if (Grid.St().FStartEditChar != 0 && AEditor)
    PostMessage(AEditor->GetHandle(), WM_CHAR, Grid.St().FStartEditChar, 0);
}

void TGridEditorSteps::PlaceInCell(TNeoStringGrid& Grid, TControl* AEditor, const TFrame& Frame) {
  // The font goes first because a new font can make an auto-sizing control change its height; the
  // bounds set afterwards then decide the size.
  AEditor->GetFont()->Assign(Grid.GetCanvas()->GetFont());
  AEditor->SetBounds(Frame.R.left, Frame.R.top, Frame.W, Frame.H);
}

void TGridEditorSteps::PutAway(TWinControl* AEditor) {
  // Both flags are cleared, so a step that shows the same editor again has to set both.
  AEditor->SetVisible(false);
  AEditor->SetEnabled(false);
}
