// TNeoStringGrid: single radio buttons (ctRadioButton, exclusive within a run of the column or the
// row) and radio groups (ctRadio: one cell holding a list of items and the selected index).
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/StringLists.h"

// ---------------------------------------------------------------------------------------------
// Single radio buttons
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AddRadioButton(Integer ACol, Integer ARow, bool State) {
  // With rgCol, ToggleRadioButton later clears neighbouring buttons above and below this cell.
  AddRadioButtonGroup(ACol, ARow, rgCol, State);
}

// Stores the given state for this cell alone. Nothing here unchecks the neighbours, so adding two
// checked buttons to one run leaves that to the caller.
void TNeoStringGrid::AddRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group,
                                         bool State) {
  St().RequireCellAddress(ACol, ARow);
  CreateCellGraphic(ACol, ARow)->SetRadioButton(State, true, haBeforeText, St().ControlVAlign(), Group);
  St().ShowCellGraphic(ACol, ARow);
}

// Fixed rows are left out, and each button starts unchecked.
void TNeoStringGrid::AddRadioButtonColumn(Integer ACol) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
    AddRadioButtonGroup(ACol, r, rgCol, false);
}

// The buttons stand in one column but exclude each other across the row: calling this for columns
// 2, 3 and 4 gives every non-fixed row its own one-of-three choice.
void TNeoStringGrid::AddRadioButtonGroupColumn(Integer ACol) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
    AddRadioButtonGroup(ACol, r, rgRow, false);
}

void TNeoStringGrid::RemoveRadioButton(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctRadioButton);
}

void TNeoStringGrid::RemoveRadioButtonColumn(Integer ACol) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
    if (HasRadioButton(ACol, r)) RemoveRadioButton(ACol, r);
}

// Gives null both for a cell without a graphic and for one of another type, so callers need a
// single test.
TCellGraphic* TNeoStringGrid::TState::BaseRadioButton(Integer ACol, Integer ARow) {
  TCellGraphic* g = BaseGraphicForKind(ACol, ARow);
  return g && g->GetCellType() == ctRadioButton ? g : nullptr;
}

bool TNeoStringGrid::HasRadioButton(Integer ACol, Integer ARow) {
  return St().BaseRadioButton(ACol, ARow) != nullptr;
}

// For a radio button the cell angle holds the group, and ToggleRadioButton reads it to choose the
// direction to clear.
bool TNeoStringGrid::HasRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group) {
  TCellGraphic* g = St().BaseRadioButton(ACol, ARow);
  return g && g->GetCellAngle() == Group;
}

// False also covers a cell without a radio button; HasRadioButton tells the two apart.
bool TNeoStringGrid::IsRadioButtonChecked(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().BaseRadioButton(ACol, ARow);
  return g && g->GetCellBoolean();
}

// Changes this cell only, with no clearing of neighbours and no UserMayToggle check. The result
// says whether the cell has a radio button, not whether its state changed.
bool TNeoStringGrid::SetRadioButtonState(Integer ACol, Integer ARow, bool State) {
  TCellGraphic* g = St().BaseRadioButton(ACol, ARow);
  if (!g) return false;
  if (g->GetCellBoolean() != State) {
    g->SetCellBoolean(State);
    St().ShowCellGraphic(ACol, ARow);
  }
  return true;
}

// Index is a grid column, fixed columns included: with one fixed column the first button is 1. An
// index matching no button, such as -1, unchecks the whole row.
void TNeoStringGrid::SetRadioButtonRowIndex(Integer ARow, Integer Index) {
  for (Integer c = GetFixedCols(); c < GetColCount(); ++c) SetRadioButtonState(c, ARow, c == Index);
}

void TNeoStringGrid::SetRadioButtonColumnIndex(Integer ACol, Integer Index) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) SetRadioButtonState(ACol, r, r == Index);
}

// Returns a grid row, the same numbering SetRadioButtonColumnIndex takes. If separate runs each
// have a checked button, the topmost wins.
Integer TNeoStringGrid::GetRadioButtonColumnIndex(Integer ACol) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
    if (IsRadioButtonChecked(ACol, r)) return r;
  return -1;
}

// Clears the checked buttons from (ACol + DCol, ARow + DRow) on in steps of (DCol, DRow), up to the
// first cell without a radio button or the index Limit of the walk's direction (exclusive).
void TNeoStringGrid::TState::ClearRadioRun(Integer ACol, Integer ARow, Integer DCol, Integer DRow,
                                   Integer Limit) {
  // The walk starts one step away, so the button just checked is kept. From column 3 of 6, a step
  // of 1 visits 4 and 5; a step of -1 visits 2, 1 and 0 and ends at the zero test.
  for (Integer c = ACol + DCol, r = ARow + DRow; c >= 0 && r >= 0 && (DCol ? c : r) < Limit;
       c += DCol, r += DRow) {
    TCellGraphic* g = CellGraphicOfType(c, r, ctRadioButton);
    // A gap separates groups: with buttons in rows 1 to 3 and 5 to 7, checking row 2 never reaches
    // row 5.
    if (!g) return;
    if (!g->GetCellBoolean()) continue;
    g->SetCellBoolean(false);
    ShowCellGraphic(c, r);
  }
}

// True means the toggle was permitted. A button already checked stays checked, since only another
// button of its run can clear it here.
bool TNeoStringGrid::ToggleRadioButton(Integer ACol, Integer ARow, bool FromUser) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctRadioButton);
  if (!g || !St().UserMayToggle(ACol, ARow, FromUser, GetControlLook()->GetRadioAlwaysActive())) return false;
  if (!g->GetCellBoolean()) {
    g->SetCellBoolean(true);
    St().ShowCellGraphic(ACol, ARow);
    if (g->GetCellAngle() == rgCol) {
      St().ClearRadioRun(ACol, ARow, 0, 1, GetRowCount());
      St().ClearRadioRun(ACol, ARow, 0, -1, GetRowCount());
    } else if (g->GetCellAngle() == rgRow) {
      St().ClearRadioRun(ACol, ARow, 1, 0, GetAllColCount());
      St().ClearRadioRun(ACol, ARow, -1, 0, GetAllColCount());
    }
  }
  St().FModified = true;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Radio groups
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio,
                              TStrings* sl) {
  // The graphic's general fields are reused: the bitmap holds the item list, the angle its count
  // at this moment, the boolean the direction (nonzero is horizontal).
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCellType(ctRadio);
  g->SetCellBitmap(sl);
  g->SetCellAngle(sl ? sl->GetCount() : 0);
  g->SetCellBoolean(DirRadio != 0);
  g->SetCellIndex(IdxRadio);
  St().ShowCellGraphic(ACol, ARow);
}

TStrings* TNeoStringGrid::CreateRadio(Integer ACol, Integer ARow, Integer DirRadio,
                                      Integer IdxRadio) {
  // Tested before allocating, so a bad address creates no list.
  if (!St().IsCellAddress(ACol, ARow)) return nullptr;
  auto* items = new TStringList();
  AddRadio(ACol, ARow, DirRadio, IdxRadio, items);
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  // Marks the list as made here, unlike one a caller passes to AddRadio. The graphic exists only
  // after that call.
  g->SetCellCreated(true);
  return items;
}

void TNeoStringGrid::RemoveRadio(Integer ACol, Integer ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctRadio);
}

bool TNeoStringGrid::IsRadio(Integer ACol, Integer ARow) {
  return HasCellTypeIn(ACol, ARow, {ctRadio});
}

// IdxRadio is meaningful only when the result is true; without a graphic it is left untouched.
bool TNeoStringGrid::GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio) {
  TCellGraphic* g = St().BaseCellGraphic(ACol, ARow);
  if (!g) return false;
  IdxRadio = g->GetCellIndex();
  return g->GetCellType() == ctRadio;
}

bool TNeoStringGrid::SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return false;
  g->SetCellIndex(IdxRadio);
  // CycleRadioGroup looks up the text when the index is negative, so old text would make it
  // continue from the deselected item.
  if (IdxRadio == -1) SetCellEx(ACol, ARow, String());
  St().ShowCellGraphic(ACol, ARow);
  return g->GetCellType() == ctRadio;
}

TStrings* TNeoStringGrid::GetRadioStrings(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().BaseGraphicForKind(ACol, ARow);
  return g && g->GetCellType() == ctRadio ? dynamic_cast<TStrings*>(g->GetCellBitmap()) : nullptr;
}

// The outputs are set only on success, and Items can still be null then.
bool TNeoStringGrid::TState::GetRadioGroup(Integer ACol, Integer ARow, TStrings*& Items, bool& Horizontal,
                                   Integer& Index) {
  TCellGraphic* g = BaseGraphicForKind(ACol, ARow);
  if (!g || g->GetCellType() != ctRadio) return false;
  Items = dynamic_cast<TStrings*>(g->GetCellBitmap());
  Horizontal = g->GetCellBoolean();
  Index = g->GetCellIndex();
  return true;
}

// The index comes from the text's place among the items while CellIndex is negative; an index
// below -1 stays as it is (the cell's text and CellVar follow the selection).
bool TNeoStringGrid::CycleRadioGroup(Integer ACol, Integer ARow, bool FromUser) {
  TCellGraphic* g = St().CellGraphicOfType(ACol, ARow, ctRadio);
  if (!g || !St().UserMayToggle(ACol, ARow, FromUser, GetControlLook()->GetRadioAlwaysActive())) return false;
  auto* items = dynamic_cast<TStrings*>(g->GetCellBitmap());
  if (!items || items->GetCount() == 0) return false;
  // With items A, B, C, index -1 and text B, IndexOf gives 1 and next is 2. Text not in the list
  // gives -1, so next is 0, the first item.
  Integer next =
      g->GetCellIndex() < 0 ? items->IndexOf(GetCellEx(ACol, ARow)) + 1 : g->GetCellIndex() + 1;
  if (next >= items->GetCount()) next = 0;
  // An index of -1 is replaced here, and from then on the index, not the text, drives the cycle.
  if (g->GetCellIndex() >= -1) g->SetCellIndex(next);
  g->SetCellVar(Variant(next));
  SetCellEx(ACol, ARow, items->GetStrings(next));
  return false;
}
