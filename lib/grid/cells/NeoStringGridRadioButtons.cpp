// TNeoStringGrid: radio button groups in cells.
#include "lib/grid/core/NeoStringGrid.h"

// Moves the cell's radio group to its next button: False (no group) until radio cells exist.
bool TNeoStringGrid::CycleRadioGroup(Integer ACol, Integer ARow, bool FromUser) {
  (void)ACol;
  (void)ARow;
  (void)FromUser;
  return false;
}

// Whether the cell holds a radio group of kind Group: none until radio cells exist.
bool TNeoStringGrid::HasRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group) {
  (void)ACol;
  (void)ARow;
  (void)Group;
  return false;
}

// Selects button Index of the radio group across row ARow: nothing until radio cells exist.
void TNeoStringGrid::SetRadioButtonRowIndex(Integer ARow, Integer Index) {
  (void)ARow;
  (void)Index;
}

// Selects button Index of the radio group down column ACol: nothing until radio cells exist.
void TNeoStringGrid::SetRadioButtonColumnIndex(Integer ACol, Integer Index) {
  (void)ACol;
  (void)Index;
}

// No radio group in any cell.
bool TNeoStringGrid::IsRadio(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
  return false;
}

// No radio group: False, no items, no index.
bool TNeoStringGrid::GetRadioGroup(Integer ACol, Integer ARow, TStrings*& Items, bool& Horizontal, Integer*& Index) {
  (void)ACol;
  (void)ARow;
  Items = nullptr;
  Horizontal = false;
  Index = nullptr;
  return false;
}

// Nothing to toggle without a radio button.
void TNeoStringGrid::ToggleRadioButton(Integer ACol, Integer ARow) {
  (void)ACol;
  (void)ARow;
}

// Nothing to select without a radio group.
void TNeoStringGrid::SetRadioIdx(Integer ACol, Integer ARow, Integer Idx) {
  (void)ACol;
  (void)ARow;
  (void)Idx;
}
