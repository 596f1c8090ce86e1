// TNeoStringGrid: check boxes in cells.
#include "lib/grid/core/NeoStringGrid.h"

// Whether the cell shows a check box: none until check-box cells exist.
bool TNeoStringGrid::CellHasCheckBox(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
  return false;
}

// Sets the cell's check box from a text (import, paste): nothing until check-box cells exist.
void TNeoStringGrid::SetCheckBoxFromText(Integer ACol, Integer ARow, const String& Value) {
  (void)ACol;
  (void)ARow;
  (void)Value;
}

// Whether (X, Y) is on the cell's check box: anywhere unless the precise check asks for the box.
bool TNeoStringGrid::IsInCheckBox(Integer ACol, Integer ARow, Integer X, Integer Y) {
  (void)ACol;
  (void)ARow;
  (void)X;
  (void)Y;
  return !FMouseActions->GetPreciseCheckBoxCheck();
}

// No check box: False, unchecked.
bool TNeoStringGrid::GetCheckBoxState(Integer ACol, Integer ARow, bool& State) {
  (void)ACol;
  (void)ARow;
  State = false;
  return false;
}

// Nothing to set without a check box.
void TNeoStringGrid::SetCheckBoxState(Integer ACol, Integer ARow, bool State) {
  (void)ACol;
  (void)ARow;
  (void)State;
}

// No check box changes: False.
bool TNeoStringGrid::ToggleCellCheck(Integer ACol, Integer ARow, bool FromEdit) {
  (void)ACol;
  (void)ARow;
  (void)FromEdit;
  return false;
}
