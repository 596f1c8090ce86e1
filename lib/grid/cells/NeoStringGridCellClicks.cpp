// TNeoStringGrid: the steps of a left press that belong to cell graphics: ratings, cell buttons,
// expand glyphs, check boxes and single radio buttons.
#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridPressInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/io/NeoGridOleDrop.h"

using NeoGridPress::HasOption;
using NeoGridPress::Inside;
using NeoGridPress::KeyboardShift;
using NeoGridPress::SetOption;

// Steps: node grids without row selection, the OLE drag pre-check, ratings, cell buttons and
// expand glyphs.
bool TNeoStringGrid::TState::PressCellGraphic(TPress& P) {
  TCellType type = Grid->GetCellType(P.RealCol, P.ARow);
  bool button = type == ctButton || type == ctBitButton || type == ctVirtButton;
  bool rating = type == ctRating;
  // Column 0 of a node grid ends the press here with just the mouse-down and click events. Buttons
  // and ratings are left out of the test so that they reach their own steps below.
  if (Grid->HasNodes() && P.ACol == 0 && P.ARow >= Grid->GetFixedRows() && !FMouseActions->GetRowSelect() &&
      !HasOption(Grid, goRowSizing) && !button && !rating) {
    Grid->St().FireMouseDown(P.Shift, P.X, P.Y);
    Grid->DoClickCell(P.ARow, P.ACol);
    return true;
  }
  TRect cell = Grid->CellRect(P.ACol, P.ARow);
  // In a cell from 100 to 180 this holds for x 104 to 176. Nearer a border the press may be a
  // column resize, so with goColSizing on it is no drag candidate.
  bool awayFromBorders = P.X - cell.left >= 4 && cell.right - P.X >= 4;
  bool headerSelect = FMouseActions->GetColSelect() || FMouseActions->GetAllSelect();
  if ((Grid->IsSelected(P.ACol, P.ARow) || (P.ARow < Grid->GetFixedRows() && !FEnhRowColMove)) && !button &&
      !Grid->CellHasCheckBox(P.RealCol, P.ARow) && Grid->GetDragDropSettings()->GetOleDropSource() && !(headerSelect && P.ARow < Grid->GetFixedRows()) &&
      P.ACol >= Grid->GetFixedCols() && (awayFromBorders || !HasOption(Grid, goColSizing))) {
    Grid->SetFocus();
    Grid->St().FireMouseDown(P.Shift, P.X, P.Y);
    // Marks a press on something that may be dragged. Without goEditing the press ends here; with
    // it, the steps below still get their turn.
    FSelectionClick = true;
    if (!HasOption(Grid, goEditing)) {
      Grid->DoClickCell(P.ARow, P.ACol);
      return true;
    }
  }
  if (rating && Grid->IsEditable(P.RealCol, P.ARow)) {
    Grid->HideInplaceEdit();
    // Each 9 pixels count as half a point: 40 pixels into the cell gives 4 / 2.0 = 2.0, 50 pixels
    // gives 2.5, and the first 9 pixels give 0.
    Double rate = static_cast<Integer>((LayoutX(cell, P.X) - cell.left) / 9) / 2.0;
    bool allow = true;
    // The handler can refuse the new rating through allow; the press counts as handled either way.
    Grid->DoRatingChange(P.ACol, P.ARow, rate, allow);
    if (allow) {
      SetRating(P.RealCol, P.ARow, rate);
      Grid->RepaintCell(P.ACol, P.ARow);
    }
    return true;
  }
  if (!button && type != ctExpand) return false;
  Grid->HideInplaceEdit();
  if (!Grid->IsFixed(P.ACol, P.ARow)) {
    // Raised for this one SelectCell call only, and lowered again before anything else runs.
    FForceSel = true;
    Grid->SelectCell(P.ACol, P.ARow);
    FForceSel = false;
  }
  // The button operations take the display column.
  TRect glyph = button ? Grid->GetCellButtonRect(P.ACol, P.ARow) : Grid->GetExpandGlyphRect(P.RealCol, P.ARow);
  if (Inside(glyph, P.X, P.Y)) {
    // The pushed state and the cell are recorded before DoClickCell, so that code run by the click
    // event already finds them set.
    Grid->PushButton(P.ACol, P.ARow, true);
    FPushedCellButton = TPoint{P.ACol, P.ARow};
    if (button) Grid->SetMouseCapture(true);
    Grid->DoClickCell(P.ARow, P.ACol);
    if (!button) Grid->SetMouseCapture(true);
    return true;
  }
  // The press missed the glyph. The cell may still take the focus, and only with goEditing does
  // that finish the press; otherwise it goes on to later steps.
  if (Grid->GetDoubleBuffered() && !FMouseActions->GetDisjunctRowSelect()) {
    Grid->FocusCell(P.ACol, P.ARow);
    Grid->SetFocus();
    if (HasOption(Grid, goEditing)) return true;
  }
  return false;
}

// Step: check boxes and single radio buttons.
bool TNeoStringGrid::TState::PressCheckBox(TPress& P) {
  TCellType type = Grid->GetCellType(P.RealCol, P.ARow);
  bool radio = type == ctRadioButton;
  bool check = Grid->CellHasCheckBox(P.RealCol, P.ARow);
  bool active = radio ? Grid->GetControlLook()->GetRadioAlwaysActive() : Grid->GetControlLook()->GetCheckAlwaysActive();
  TMouseActions* m = FMouseActions.get();
  bool hotmail = P.ACol == 0 && m->GetHotmailRowSelect();
  if (P.ACol >= Grid->GetColCount() || P.ARow >= Grid->GetRowCount()) return false;
  // A cell that cannot be edited still responds if its kind is always active, or in column 0 under
  // hotmail row selection. A cell with neither glyph is passed on.
  if (!(P.CanEdit || active || hotmail) || !(check || radio)) return false;

  bool keepScroll = HasOption(Grid, goRowSelect) && FNavigation->GetKeepHorizScroll();
  // Paired with the EndUpdate at the end, so no return may be added between them while keepScroll
  // is set.
  if (keepScroll) Grid->BeginUpdate();
  if (FEditDisable) {
    SetOption(Grid, goEditing, true);
    FEditDisable = false;
  }
  Grid->HideInplaceEdit();
  Grid->SetFocus();
  Integer realRow = Grid->DisplToRealRow(P.ARow);
  bool fixedRow = P.ARow < Grid->GetFixedRows();
  bool onGlyph = Grid->IsInCheckBox(P.RealCol, P.ARow, P.X, P.Y);
  // Stays true for a press beside the glyph, so the cell still takes the focus and hotmail row
  // selection still works there.
  bool toggled = true;
  if (onGlyph) {
    if (radio) {
      Grid->ToggleRadioButton(P.RealCol, P.ARow, false);
      if (Grid->OnRadioButtonClick) Grid->OnRadioButtonClick(Grid, P.ACol, P.ARow);
    } else {
      // A check-all box in a fixed row goes on even if ToggleCellCheck reports no change.
      toggled = Grid->ToggleCellCheck(P.RealCol, P.ARow, false) || (fixedRow && m->GetCheckAllCheck());
    }
  }
  if (toggled) {
    if (Grid->GetShowModified()->GetEnabled()) {
      Grid->SetRowModified(realRow, true);
      Grid->RepaintCell(0, P.ARow);
    }
    // Each press flips the row's selected flag. If that leaves the current row unselected and Ctrl
    // is not held, the selection is hidden.
    if (P.ACol == 0 && m->GetHotmailRowSelect()) {
      Grid->SetSelection(GridRectOf(Grid->GetFixedCols(), P.ARow, Grid->GetColCount() - 1, P.ARow));
      Grid->SetRowSelect(realRow, !Grid->GetRowSelect(realRow));
      if (realRow != P.ARow) Grid->RepaintCell(0, P.ARow);
      if (P.ARow == Grid->GetRow() && !Grid->GetRowSelect(realRow) && !P.Has(ssCtrl)) Grid->HideSelection();
      FSelHidden = false;
    }
    bool state = false;
    // Read after the toggle, so the click event and the check-all loops below get the new state.
    Grid->GetCheckBoxState(P.RealCol, realRow, state);
    if (!FNavigation->GetAlwaysEdit() && P.ACol >= Grid->GetFixedCols() && P.ARow >= Grid->GetFixedRows())
      Grid->FocusCell(P.ACol, P.ARow);
    if (onGlyph) Grid->DoCheckBoxClick(P.ACol, P.ARow, state);
    if (FHideFocusRect) Grid->RepaintCell(P.ACol, P.ARow);
    // The fixed row's new state goes to every non-fixed row: as row selection under hotmail row
    // selection, otherwise as check box state.
    if (fixedRow && m->GetCheckAllCheck() && onGlyph) {
      if (m->GetHotmailRowSelect()) {
        for (Integer i = Grid->GetFixedRows(); i < Grid->GetRowCount(); ++i) Grid->SetRowSelect(Grid->DisplToRealRow(i), state);
      } else {
        for (Integer i = Grid->GetFixedRows(); i < Grid->GetRowCount(); ++i) {
          // Rows of height zero keep their state.
          if (Grid->GetRowHeights(i) == 0) continue;
          // A data check box is addressed by display row, others by real row. If display row 3
          // shows real row 7, the first gets 3 and the second 7.
          Integer row = Grid->GetCellType(P.RealCol, i) == ctDataCheckBox ? i : Grid->DisplToRealRow(i);
          Grid->SetCheckBoxState(P.RealCol, row, state);
        }
        // One event stands for the whole column, with the row of the pressed box.
        if (Grid->OnCheckBoxChange) Grid->OnCheckBoxChange(Grid, P.RealCol, P.ARow, state);
      }
      Grid->Invalidate();
    }
  }
  // Fired after the toggle, so the handler sees the new state.
  if (Grid->OnMouseDown) Grid->OnMouseDown(Grid, mbLeft, KeyboardShift(), P.X, P.Y);
  Grid->Click();
  if (keepScroll) {
    // Focusing the cell may have scrolled the grid sideways; the old left column is put back
    // before updates resume.
    Grid->SetLeftCol(P.OldLeft);
    Grid->EndUpdate();
  }
  return true;
}
