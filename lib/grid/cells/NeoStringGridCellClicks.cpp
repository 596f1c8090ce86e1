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
bool TNeoStringGrid::PressCellGraphic(TPress& P) {
  TCellType type = GetCellType(P.RealCol, P.ARow);
  bool button = type == ctButton || type == ctBitButton || type == ctVirtButton;
  bool rating = type == ctRating;
  if (HasNodes() && P.ACol == 0 && P.ARow >= GetFixedRows() && !St().FMouseActions->GetRowSelect() &&
      !HasOption(this, goRowSizing) && !button && !rating) {
    FireMouseDown(P.Shift, P.X, P.Y);
    DoClickCell(P.ARow, P.ACol);
    return true;
  }
  TRect cell = CellRect(P.ACol, P.ARow);
  bool awayFromBorders = P.X - cell.left >= 4 && cell.right - P.X >= 4;
  bool headerSelect = St().FMouseActions->GetColSelect() || St().FMouseActions->GetAllSelect();
  if ((IsSelected(P.ACol, P.ARow) || (P.ARow < GetFixedRows() && !St().FEnhRowColMove)) && !button &&
      !CellHasCheckBox(P.RealCol, P.ARow) && GetDragDropSettings()->GetOleDropSource() && !(headerSelect && P.ARow < GetFixedRows()) &&
      P.ACol >= GetFixedCols() && (awayFromBorders || !HasOption(this, goColSizing))) {
    SetFocus();
    FireMouseDown(P.Shift, P.X, P.Y);
    St().FSelectionClick = true;
    if (!HasOption(this, goEditing)) {
      DoClickCell(P.ARow, P.ACol);
      return true;
    }
  }
  if (rating && IsEditable(P.RealCol, P.ARow)) {
    HideInplaceEdit();
    Double rate = static_cast<Integer>((P.X - cell.left) / 9) / 2.0;
    bool allow = true;
    DoRatingChange(P.ACol, P.ARow, rate, allow);
    if (allow) {
      SetRating(P.RealCol, P.ARow, rate);
      RepaintCell(P.ACol, P.ARow);
    }
    return true;
  }
  if (!button && type != ctExpand) return false;
  HideInplaceEdit();
  if (!IsFixed(P.ACol, P.ARow)) {
    St().FForceSel = true;
    SelectCell(P.ACol, P.ARow);
    St().FForceSel = false;
  }
  // The button operations take the display column.
  TRect glyph = button ? GetCellButtonRect(P.ACol, P.ARow) : GetExpandGlyphRect(P.RealCol, P.ARow);
  if (Inside(glyph, P.X, P.Y)) {
    PushButton(P.ACol, P.ARow, true);
    St().FPushedCellButton = TPoint{P.ACol, P.ARow};
    if (button) SetMouseCapture(true);
    DoClickCell(P.ARow, P.ACol);
    if (!button) SetMouseCapture(true);
    return true;
  }
  if (GetDoubleBuffered() && !St().FMouseActions->GetDisjunctRowSelect()) {
    FocusCell(P.ACol, P.ARow);
    SetFocus();
    if (HasOption(this, goEditing)) return true;
  }
  return false;
}

// Step: check boxes and single radio buttons.
bool TNeoStringGrid::PressCheckBox(TPress& P) {
  TCellType type = GetCellType(P.RealCol, P.ARow);
  bool radio = type == ctRadioButton;
  bool check = CellHasCheckBox(P.RealCol, P.ARow);
  bool active = radio ? GetControlLook()->GetRadioAlwaysActive() : GetControlLook()->GetCheckAlwaysActive();
  TMouseActions* m = St().FMouseActions.get();
  bool hotmail = P.ACol == 0 && m->GetHotmailRowSelect();
  if (P.ACol >= GetColCount() || P.ARow >= GetRowCount()) return false;
  if (!(P.CanEdit || active || hotmail) || !(check || radio)) return false;

  bool keepScroll = HasOption(this, goRowSelect) && St().FNavigation->GetKeepHorizScroll();
  if (keepScroll) BeginUpdate();
  if (St().FEditDisable) {
    SetOption(this, goEditing, true);
    St().FEditDisable = false;
  }
  HideInplaceEdit();
  SetFocus();
  Integer realRow = DisplToRealRow(P.ARow);
  bool fixedRow = P.ARow < GetFixedRows();
  bool onGlyph = IsInCheckBox(P.RealCol, P.ARow, P.X, P.Y);
  bool toggled = true;
  if (onGlyph) {
    if (radio) {
      ToggleRadioButton(P.RealCol, P.ARow, false);
      if (OnRadioButtonClick) OnRadioButtonClick(this, P.ACol, P.ARow);
    } else {
      toggled = ToggleCellCheck(P.RealCol, P.ARow, false) || (fixedRow && m->GetCheckAllCheck());
    }
  }
  if (toggled) {
    if (GetShowModified()->GetEnabled()) {
      SetRowModified(realRow, true);
      RepaintCell(0, P.ARow);
    }
    if (P.ACol == 0 && m->GetHotmailRowSelect()) {
      SetSelection(GridRectOf(GetFixedCols(), P.ARow, GetColCount() - 1, P.ARow));
      SetRowSelect(realRow, !GetRowSelect(realRow));
      if (realRow != P.ARow) RepaintCell(0, P.ARow);
      if (P.ARow == GetRow() && !GetRowSelect(realRow) && !P.Has(ssCtrl)) HideSelection();
      St().FSelHidden = false;
    }
    bool state = false;
    GetCheckBoxState(P.RealCol, realRow, state);
    if (!St().FNavigation->GetAlwaysEdit() && P.ACol >= GetFixedCols() && P.ARow >= GetFixedRows())
      FocusCell(P.ACol, P.ARow);
    if (onGlyph) DoCheckBoxClick(P.ACol, P.ARow, state);
    if (St().FHideFocusRect) RepaintCell(P.ACol, P.ARow);
    if (fixedRow && m->GetCheckAllCheck() && onGlyph) {
      if (m->GetHotmailRowSelect()) {
        for (Integer i = GetFixedRows(); i < GetRowCount(); ++i) SetRowSelect(DisplToRealRow(i), state);
      } else {
        for (Integer i = GetFixedRows(); i < GetRowCount(); ++i) {
          if (GetRowHeights(i) == 0) continue;
          Integer row = GetCellType(P.RealCol, i) == ctDataCheckBox ? i : DisplToRealRow(i);
          SetCheckBoxState(P.RealCol, row, state);
        }
        if (OnCheckBoxChange) OnCheckBoxChange(this, P.RealCol, P.ARow, state);
      }
      Invalidate();
    }
  }
  if (OnMouseDown) OnMouseDown(this, mbLeft, KeyboardShift(), P.X, P.Y);
  Click();
  if (keepScroll) {
    SetLeftCol(P.OldLeft);
    EndUpdate();
  }
  return true;
}
