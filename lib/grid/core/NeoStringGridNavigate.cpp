// TNeoStringGrid: moving the current cell under program control. The grid's cell-selection query
// (asked by the platform grid before every move), the current column with a synchronised grid,
// going to and editing cells, the searches for the cells where navigation may stop, and the
// advance after Enter in its four directions.
#include <algorithm>

#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/editing/NeoEditorKinds.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// The cell-selection query
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoCellChanging(Integer ACol, Integer ARow, bool& Allow) {
  // While the flag is set no handler is asked and Allow keeps the value the caller passed in.
  if (St().FBlockCellChanging) return;
  Integer oldCol = GetCol(), oldRow = GetRow();
  // The handlers share one Allow, so a later one sees the earlier answer and can overturn it.
  // FDisableChange silences only OnCellChanging; the column and row events still run. Note the
  // argument order: OnCellChanging takes the row before the column.
  if (ACol != oldCol && OnColChanging) OnColChanging(this, oldCol, ACol, Allow);
  if (ARow != oldRow && OnRowChanging) OnRowChanging(this, oldRow, ARow, Allow);
  if ((ACol != oldCol || ARow != oldRow) && !St().FDisableChange && OnCellChanging)
    OnCellChanging(this, oldRow, oldCol, ARow, ACol, Allow);
}

// Answers whether (ACol, ARow), a displayed column and a row, may become current. It is more than
// a question: on the way it scrolls, ends or validates an edit in progress, switches goEditing and
// repaints. The current cell is still the old one throughout, except where a merged block
// redirects the move.
bool TNeoStringGrid::SelectCell(Integer ACol, Integer ARow) {
  TGridRect oldSel = GetSelection();
  if (ACol < 0 || ARow < 0) return false;
  bool indicator = !St().FRowIndicator->GetEmpty() && GetFixedCols() > 0;
  // GetRow() still gives the row being left, so both the old and the new indicator cell are
  // redrawn.
  auto repaintIndicator = [&] {
    if (!indicator) return;
    RepaintCell(0, GetRow());
    RepaintCell(0, ARow);
  };
  // A forced selection, as SimulateCellClick makes it, passes before the refusals below, including
  // the one for a pending invalid value.
  if (St().FForceSel) {
    repaintIndicator();
    return true;
  }
  // A refused value is still waiting for its editor, so no other cell may become current until the
  // flag is cleared.
  if (St().FInvalidSel) return false;
  if (!GetParent()) return true;

  bool allow = true;
  St().FEditText = GetCells(ACol, ARow);

  // A floating footer: the last row of the fixed-last-row style is never current, and rows
  // under the footer scroll up into view.
  if (GetFloatingFooter()->GetVisible()) {
    bool lastRowStyle = GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow;
    // The fixed-last-row style uses the last grid row as its footer, so that row's height counts;
    // otherwise it is the panel's height, or 0 without a panel.
    Integer footerHeight = lastRowStyle ? GetRowHeights(GetRowCount() - 1) : (St().FFooterPanel ? St().FFooterPanel->GetHeight() : 0);
    // A cell with an empty rectangle does not count as covered. With a client height of 300 and a
    // footer of 20, a cell is covered once its bottom lies beyond 282.
    auto underFooter = [&] {
      TRect r = CellRect(ACol, ARow);
      return r.bottom > r.top && r.bottom > GetClientHeight() - footerHeight + 2;
    };
    if (!lastRowStyle) {
      if (St().FFooterPanel) St().FFooterPanel->Invalidate();
      if (underFooter() && ARow < GetRowCount()) SetTopRow(GetTopRow() + 1);
    } else {
      if (!KeepTopRow()) {
        // With one fixed row, ten visible rows and row 15 asked for, the top row becomes 15 + 1 -
        // 10 = 6. The maximum keeps the top row from landing on a fixed row.
        if (ARow >= GetTopRow() + GetVisibleRowCount())
          SetTopRow(std::max(GetFixedRows(), ARow + GetFixedRows() - GetVisibleRowCount()));
        if (underFooter() && ARow < GetRowCount() - 1) SetTopRow(GetTopRow() + 1);
      }
      if (ARow == GetRowCount() - 1) return false;
    }
  }

  // A cell inside a merged block: the block's base cell becomes current instead, unless its
  // column is hidden; then the cell shown is current itself.
  Integer rc = DisplToRealCol(ACol);
  // Merged blocks are looked up by real column, while moving and repainting take displayed
  // columns, hence the conversions both ways.
  TPoint base = BaseCell(rc, ARow);
  if ((base.x != rc || base.y != ARow) && !IsHiddenColumn(base.x)) {
    Integer baseCol = RealToDisplCol(base.x);
    MoveColRow(baseCol, base.y, true, true);
    RepaintCell(baseCol, base.y);
    if (St().FMouseActions->GetDirectEdit() || (GetControlLook()->GetDropDownAlwaysVisible() && DoHasComboBox(base.x, base.y, edNone)))
      ShowEditor();
    // False because the move has already been made to the base cell; True would let the grid go on
    // to the covered cell.
    return false;
  }
  // Column 0 cannot be current in a grid with nodes unless whole rows are selected; FirstNormalCol
  // starts at column 1 to match.
  if (ACol == 0 && HasNodes() && !GetOptions().Contains(goRowSelect)) return false;
  if (St().FUseEnabledRows && St().FNavigation->GetSkipDisabledRows() && !GetRowEnabled(ARow)) return false;

  Integer oldCol = GetCol(), oldRow = GetRow();
  String newText = GetCells(rc, ARow);

  // goEditing follows the cell being entered. Ending the edit in progress asks this query for the
  // current cell, which validates the value: a refused value reopens its editor there (or waits for
  // "GridEditInvalid" to do so), and the current cell stays.
  TGridOptions opts = GetOptions();
  // Gives True when no editor was shown, or when it closed without its value being refused.
  // FEditMode is read first because hiding the editor can change it, and the text is read again
  // because ending the edit can change the cell.
  auto endEdit = [&] {
    const bool shown = St().FEditMode;
    HideInplaceEdit();
    newText = GetCells(rc, ARow);
    return !shown || (!St().FInvalidSel && !St().FEditMode);
  };
  if (IsControlCell(rc, ARow)) {
    bool can = true;
    CanEditCell(rc, ARow, can);
    // Set here but not cleared: it records that editing is held back for this cell although the
    // grid allows it.
    if (!St().FEditDisable)
      St().FEditDisable = !can && (opts.Contains(goEditing) || St().FMouseActions->GetRangeSelectAndEdit());
    if (!opts.Contains(goEditing) && !opts.Contains(goRowSelect) && can) {
      St().FEditChange = true;
      opts.Include(goEditing);
      SetOptions(opts);
    }
  } else {
    // FEditDisable means this query took goEditing off for an earlier read-only cell. Without it,
    // one visit to such a cell would leave the following cells without editing.
    bool can = opts.Contains(goEditing) || St().FEditDisable;
    CanEditCell(rc, ARow, can);
    if (can && St().FMouseActions->GetDirectEdit()) {
      TEditorType kind = St().FDefaultEditor;
      if (DoGetEditorTypeOnShow(rc, ARow, kind)) can = false;
    }
    if (St().FMouseActions->GetEditOnDblClickOnly()) can = false;
    if (can) {
      St().FEditDisable = false;
      if (!opts.Contains(goEditing)) {
        St().FEditChange = true;
        // An edit in progress still needs the old value stored for its own cell, so that value is
        // not overwritten.
        if (!St().FEditing) StoreOldCellValue(ACol, ARow);
        if (opts.Contains(goRowSelect) && St().FMouseActions->GetRangeSelectAndEdit()) opts.Exclude(goRowSelect);
        opts.Include(goEditing);
        SetOptions(opts);
      }
      if (St().FEditing && !endEdit()) return false;
    } else {
      // The edit ends before goEditing is taken off. If its value is refused, the option stays on
      // and the editor can open again.
      if (St().FEditing && !endEdit()) return false;
      if (opts.Contains(goEditing)) {
        St().FEditMode = false;
        St().FEditDisable = true;
        St().FEditChange = true;
        opts.Exclude(goEditing);
        SetOptions(opts);
        SetEditorMode(false);
      }
    }
  }

  // Leaving the cell. An edit in progress is validated here unless the default editor has the
  // focus (it validates on its own keys).
  TInplaceEdit* editor = GetInplaceEditor();
  // HandleAllocated comes first so that an editor without a window is not asked for the focus.
  bool editorFocused = editor && editor->HandleAllocated() && editor->Focused();
  bool dbControl = St().FIsDBVersion && IsControlCell(DisplToRealCol(GetCol()), GetRow());
  bool answer;
  if (!St().FEditing || editorFocused || dbControl) {
    // The editor closes before the handlers are asked, so they do not run with an edit still open.
    if (St().FEditMode && (St().FNavigation->GetAlwaysEdit() || OnCellChanging)) HideInplaceEdit();
    DoCellChanging(ACol, ARow, allow);
    // A fixed cell is accepted with goRowSelect if no handler objected, or when FFixedRowAlways is
    // set and the grid has nothing but fixed rows. The base grid is not asked in this branch.
    if (IsFixed(ACol, ARow) || !allow)
      answer = (allow && GetOptions().Contains(goRowSelect)) || (St().FFixedRowAlways && GetRowCount() == GetFixedRows());
    else
      answer = TBaseGrid::SelectCell(ACol, ARow);
  } else {
    String current = GetCurrentCell();
    bool valid = IsWideCell(DisplToRealCol(GetCol()), GetRow()) ? ValidateCellWide(St().FEditWideText) : ValidateCell(current);
    // The handlers start from the result of the validation.
    allow = valid;
    DoCellChanging(ACol, ARow, allow);
    // Both must hold, so a handler that sets Allow to True cannot push a refused value through.
    answer = valid && allow;
    if (answer) {
      answer = TBaseGrid::SelectCell(ACol, ARow);
    } else {
      // Only a refused value is handed back to its editor; a move vetoed by OnCellChanging is not.
      if (!valid && !St().FInvalidEntryTitle.empty()) {
        // The refused text goes back into the cell it was typed in, not into the cell asked for.
        St().FInvalidCache = current;
        // Set before the message goes out, so that every unforced move is refused meanwhile.
        // Posting lets this query return before the editor is reopened; the message carries the
        // current cell, which is the one holding the bad value.
        St().FInvalidSel = true;
        PostMessage(GetHandle(), NeoGridShared().EditInvalid, static_cast<WPARAM>(GetCol()),
                    static_cast<LPARAM>(GetRow()));
      }
      // Keeps the assignment to FCellCache at the end from replacing the cached text when the move
      // is refused.
      newText = St().FCellCache;
    }
  }

  repaintIndicator();
  if (St().FISelect) St().FISelect->SelectionChange(GetCol(), ARow);
  if (St().FActiveCellShow) {
    RepaintActiveHeaders(oldCol, oldRow, ACol, ARow);
    // Needed only when the old selection's corner differs from the old current cell in both column
    // and row, since its headers were then not covered by the call above.
    if (oldSel.Left != oldCol && oldSel.Top != oldRow) RepaintActiveHeaders(oldSel.Left, oldSel.Top, ACol, ARow);
  }
  if (GetActiveRowShow()) {
    RepaintRow(ARow);
    RepaintRow(oldSel.Top);
  }
  if (St().FSelectionRectangle) RepaintRect(TRect{oldSel.Left, oldSel.Top, oldSel.Right, oldSel.Bottom});
  // A merged block reaches beyond a single row, so repainting rows one by one would leave parts of
  // it stale.
  if (MaxRowSpan(oldSel.Top) > 0 || MaxRowSpan(ARow) > 0) Invalidate();
  // Only a move that happens is a row change to report.
  if (answer && !GetComponentState().Contains(csLoading) && ARow != St().FOldRowSel && OnRowUpdate) {
    // FOldRowSel is the row last reported, not the row last visited. It changes only after the
    // handler has been told, so refused moves and moves during loading leave it alone.
    OnRowUpdate(this, St().FOldRowSel, ARow);
    St().FOldRowSel = ARow;
  }
  if (OnGetCellBorder)
    RepaintRect(TRect{GetFixedCols(), oldSel.Top, GetFixedCols() + GetVisibleColCount(), oldSel.Bottom});
  St().FCellCache = newText;
  return answer;
}

// ---------------------------------------------------------------------------------------------
// The current cell
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetCol(Integer Value) {
  // The move may be refused, so the column is compared before and after, and the partner grid
  // follows only a real change.
  Integer oldCol = GetCol();
  TBaseGrid::SetCol(Value);
  St().FDisSelection = GetSelection();
  // Forgets the start cell of an advance; -1 matches no cell. AdvanceOnEnterKey therefore has to
  // use these fields before it calls SetCol.
  St().FAECol = -1;
  St().FAERow = -1;
  if (GetCol() != oldCol) St().SyncPartner(true);
}

// Two separate moves, row first: going from (2, 3) to (5, 7) passes through (2, 7), and either
// half can be refused on its own. MoveToCell does it in one move.
void TNeoStringGrid::GotoCell(Integer ACol, Integer ARow) {
  SetRowEx(ARow);
  SetCol(ACol);
}

// If the move is refused, the current cell is another one when the editor is asked to show, so a
// caller must not take for granted that (ACol, ARow) is being edited.
void TNeoStringGrid::EditCell(Integer ACol, Integer ARow) {
  if (CanFocus()) SetFocus();
  GotoCell(ACol, ARow);
  ShowInplaceEdit();
}

void TNeoStringGrid::MoveToCell(Integer ACol, Integer ARow) { MoveColRow(ACol, ARow, true, true); }

// Plays a left click two pixels inside the cell. The selection is forced and the user's mouse
// handlers are detached meanwhile; the guard puts them back even if the click throws. With Release
// False no button release follows.
void TNeoStringGrid::SimulateCellClick(Integer ACol, Integer ARow, bool Release) {
  TFlagScope force(St().FForceSel, true);
  TMouseEvent down = OnMouseDown, up = OnMouseUp;
  OnMouseDown = nullptr;
  OnMouseUp = nullptr;
  TScopeGuard restore([&] {
    OnMouseDown = down;
    OnMouseUp = up;
  });
  TRect r = CellRect(ACol, ARow);
  TBaseGrid::MouseDown(mbLeft, TShiftState{}, r.left + 2, r.top + 2);
  if (Release) TBaseGrid::MouseUp(mbLeft, TShiftState{}, r.left + 2, r.top + 2);
}

// ---------------------------------------------------------------------------------------------
// Where navigation may stop
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::FirstNormalCol() { return GetFixedCols() == 0 && HasNodes() ? 1 : GetFixedCols(); }

// Counts the fixed right columns still shown. With 10 columns in all, 3 of them fixed right and
// column 8 hidden, it checks 9, 8 and 7 and gives 2.
Integer TNeoStringGrid::VisibleFixedRightCols() {
  if (St().FColMap.HiddenCount() == 0) return St().FFixedRightCols;
  Integer last = TotalColCount() - 1, shown = 0;
  for (Integer k = 0; k < St().FFixedRightCols; ++k)
    if (!IsHiddenColumn(last - k)) ++shown;
  return shown;
}

// Takes a real column. A cell in a merged block is judged by its base cell, and the fixed-cell
// query needs that cell's displayed column.
bool TNeoStringGrid::IsCellEditable(Integer ACol, Integer ARow) {
  Integer bc = ACol, br = ARow;
  ResolveBaseCell(ACol, ARow, bc, br);
  bool can = true;
  CanEditCell(bc, br, can);
  bool fixed = false;
  DoIsFixedCell(RealToDisplCol(bc), br, fixed);
  return can && !fixed;
}

bool TNeoStringGrid::IsEditable(Integer ACol, Integer ARow) {
  // FEditDisable counts as enabled because goEditing may be off only on account of the present
  // read-only cell.
  bool enabled =
      GetOptions().Contains(goEditing) || St().FMouseActions->GetRangeSelectAndEdit() || St().FEditDisable;
  return enabled && IsCellEditable(ACol, ARow);
}

// Takes a displayed column. OnSelectCell has the last word and can turn the result either way; it
// is called here as a probe, without a move following, and the searches below call it for each
// cell they try.
bool TNeoStringGrid::CanGotoCell(Integer ACol, Integer ARow) {
  bool result = GetOptions().Contains(goEditing) || St().FEditDisable ? IsEditable(DisplToRealCol(ACol), ARow)
                                                                  : !IsFixed(ACol, ARow);
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, result);
  return result;
}

Integer TNeoStringGrid::FirstCellInRow(Integer ARow) {
  for (Integer c = 0; c < GetColCount(); ++c)
    if (CanGotoCell(c, ARow)) return c;
  return -1;
}

Integer TNeoStringGrid::LastCellInRow(Integer ARow) {
  for (Integer c = GetColCount() - 1; c >= 0; --c)
    if (CanGotoCell(c, ARow)) return c;
  return -1;
}

// The direction comes from the current row: below it the search runs down, otherwise up. With the
// current row 3 and rows 5 and 6 of zero height, row 5 gives 7. Downwards, ARow itself comes back
// when nothing is found, even if hidden.
Integer TNeoStringGrid::NextVisibleRow(Integer ARow) {
  // std::clamp needs its bounds in order, so the grid must have at least one row that is not
  // fixed.
  ARow = std::clamp(ARow, GetFixedRows(), GetRowCount() - 1);
  Integer rc = DisplToRealCol(GetCol());
  if (GetRow() < ARow) {
    Integer end = GetRowCount() - St().FFixedFooters;
    Integer r = ARow + std::max<Integer>(0, CellSpan(rc, ARow).y);
    while (r < end && GetRowHeights(r) == 0) ++r;
    return r >= end ? ARow : r;
  }
  // Upwards from the first row of a merged block.
  Integer r = std::min<Integer>(ARow, BaseCell(rc, ARow).y);
  while (r >= GetFixedRows() && GetRowHeights(r) == 0) --r;
  // Upwards without a hit: ARow if it is shown, otherwise -1, which a caller must not use as a
  // row.
  if (r < GetFixedRows()) return GetRowHeights(ARow) != 0 ? ARow : -1;
  return r;
}

// Returns an unmerged column unchanged if it has a width. With columns 4 and 5 of zero width, 4
// gives 6 forwards and 3 backwards. If no shown column is left on that side, ACol comes back as it
// was, so the result can still be hidden.
Integer TNeoStringGrid::SkipHiddenCol(Integer ACol, bool Forward) {
  ACol = std::clamp(ACol, GetFixedCols(), GetColCount() - 1);
  // The span is taken in the current row, so the result depends on where the current cell is.
  Integer span = std::max<Integer>(0, CellSpan(DisplToRealCol(ACol), GetRow()).x);
  if (Forward) {
    Integer end = GetColCount() - St().FFixedRightCols;
    Integer c = ACol + span;
    while (c < end && GetColWidths(c) == 0) ++c;
    return c >= end ? ACol : c;
  }
  Integer c = ACol - span;
  while (c >= GetFixedCols() && GetColWidths(c) == 0) --c;
  return c < GetFixedCols() ? ACol : c;
}

Integer TNeoStringGrid::NextVisibleCol(Integer ACol) {
  ACol = std::clamp(ACol, GetFixedCols(), GetColCount() - 1);
  return SkipHiddenCol(ACol, GetCol() < ACol);
}

Integer TNeoStringGrid::GotoFirstVisibleRow() {
  Integer r = GetFixedRows();
  if (GetRowHeights(r) > 0) return r;
  // Making the hidden first row current puts it above r + 1, which is what makes NextVisibleRow
  // search downwards. The row found is only returned, not entered.
  SetRowEx(r);
  return NextVisibleRow(r + 1);
}

Integer TNeoStringGrid::GotoFirstVisibleCol() {
  Integer c = GetFixedCols();
  if (GetColWidths(c) > 0) return c;
  SetCol(c);
  return SkipHiddenCol(c + 1, true);
}

Integer TNeoStringGrid::GotoLastVisibleRow() {
  Integer r = GetRowCount() - St().FFixedFooters - 1;
  if (GetRowHeights(r) > 0) return r;
  // With the hidden last row current, r - 1 lies above it and NextVisibleRow searches upwards.
  SetRowEx(r);
  return NextVisibleRow(r - 1);
}

Integer TNeoStringGrid::GotoLastVisibleCol() {
  Integer c = GetColCount() - St().FFixedRightCols - 1;
  if (GetColWidths(c) > 0) return c;
  SetCol(c);
  return NextVisibleCol(c - 1);
}

// Walks in the advance direction to the next cell CanGotoCell accepts, or leaves (-1, -1). The
// start cell is not tested, and the walk ends at the last data cell instead of starting over. Left
// to right with last column 4 and last row 9, (4, 8) is followed by the first unfixed column of
// row 9.
void TNeoStringGrid::FindNextStopCell(Integer ACol, Integer ARow, TPoint& Cell) {
  Cell = TPoint{-1, -1};
  TAdvanceDirection dir = St().FNavigation->GetAdvanceDirection();
  bool down = dir == adTopBottom || dir == adTopBottomInCol;
  Integer lastCol = GetColCount() - VisibleFixedRightCols() - 1;
  Integer lastRow = GetRowCount() - St().FFixedFooters - 1;
  Integer c = ACol, r = ARow;
  while (!(c >= lastCol && r >= lastRow)) {
    // The step is part of the condition: down directions advance only r here, the others only c in
    // the next branch.
    if (down && ++r > lastRow) {
      if (dir == adTopBottomInCol) return;
      r = GetFixedRows();
      c = c + 1 > lastCol ? GetFixedCols() : c + 1;
    } else if (!down && ++c > lastCol) {
      if (dir == adLeftRightInRow) return;
      c = GetFixedCols();
      r = r + 1 > lastRow ? GetFixedRows() : r + 1;
    }
    if (CanGotoCell(c, r)) {
      Cell = TPoint{c, r};
      return;
    }
  }
}

void TNeoStringGrid::DoCanAddRow(bool& CanAdd) {
  // Without a handler CanAdd keeps the caller's value, which is True in AdvanceStep.
  if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void TNeoStringGrid::DoCanAddCol(bool& CanAdd) {
  if (OnCanAddCol) OnCanAddCol(this, CanAdd);
}

// ---------------------------------------------------------------------------------------------
// Advancing after Enter
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::RowHasEditableCell(Integer ARow) {
  for (Integer c = Grid->GetFixedCols(); c < Grid->GetColCount(); ++c)
    if (Grid->IsEditable(c, ARow)) return true;
  return false;
}

bool TNeoStringGrid::TState::ColHasEditableCell(Integer ACol) {
  Integer rc = Grid->DisplToRealCol(ACol);
  for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount(); ++r)
    if (Grid->IsEditable(rc, r)) return true;
  return false;
}

// Gives the displayed column where the merged block at the cell ends, or ACol if it spans no
// further columns. With nothing hidden, a block based at column 2 with a span of 2 ends at 4:
// column 5 follows, less one. With column 1 hidden everything shifts left and the result is 3.
Integer TNeoStringGrid::TState::BlockLastShownCol(Integer ACol, Integer ARow) {
  const Integer real = Grid->DisplToRealCol(ACol);
  const Integer spanX = Grid->CellSpan(real, ARow).x;
  if (spanX <= 0) return ACol;
  const Integer realLast = Grid->BaseCell(real, ARow).x + spanX;
  const Integer shown = Grid->GetColCount();
  const Integer after = realLast + 1 < Grid->TotalColCount() ? Grid->RealToDisplCol(realLast + 1) : shown;
  // Keeps the result from falling before ACol or beyond the last shown column.
  return std::clamp(after - 1, ACol, shown - 1);
}

// One step from (ACol, ARow) in the advance direction; False when the advance stops here.
bool TNeoStringGrid::TState::AdvanceStep(Integer& ACol, Integer& ARow, bool Forward) {
  // Changes ACol and ARow only; it does not move the current cell. The target may be hidden or
  // read-only, which AdvanceOnEnterKey sorts out afterwards.
  TAdvanceDirection dir = FNavigation->GetAdvanceDirection();
  bool loop = FNavigation->GetAdvanceOnEnterLoop();
  bool insert = FNavigation->GetAdvanceInsert();
  const Integer blockLast = BlockLastShownCol(ACol, ARow);
  Integer lastDataRow = Grid->GetRowCount() - FFixedFooters - 1;
  // Appends a row and tells so; False when the new row has nothing to edit.
  auto appendRow = [&] {
    Grid->AddRow();
    // Only called from the last data row, so the next index is the row just added.
    ARow += 1;
    if (Grid->OnAutoAddRow) Grid->OnAutoAddRow(Grid, Grid->GetRowCount() - FFixedFooters - 1);
    return RowHasEditableCell(ARow);
  };
  if (!Forward) {
    if (dir == adLeftRight) {
      if (ACol > Grid->FirstNormalCol()) {
        ACol -= 1;
      } else {
        // Stepping back from the first cell wraps to the last data row without asking the loop
        // option.
        ARow = ARow > Grid->GetFixedRows() ? ARow - 1 : lastDataRow;
        ACol = Grid->GetColCount() - FFixedRightCols - 1;
      }
    } else if (dir == adTopBottom) {
      if (ARow > Grid->GetFixedRows()) {
        ARow -= 1;
      } else {
        ACol = ACol > Grid->FirstNormalCol() ? ACol - 1 : Grid->GetColCount() - FFixedRightCols - 1;
        ARow = lastDataRow;
      }
    }
    return true;
  }
  if (dir == adLeftRight || dir == adLeftRightInRow) {
    // Measured from the end of the merged block, so its covered cells are not visited one by one.
    if (blockLast < Grid->GetColCount() - Grid->VisibleFixedRightCols() - 1) {
      ACol = blockLast + 1;
    } else if (dir == adLeftRightInRow) {
      if (!loop) return false;
      ACol = Grid->FirstNormalCol();
    } else if (ARow + 1 == Grid->GetRowCount() - FFixedFooters) {
      // Inserting takes precedence over looping. If the new row is refused, the advance goes to
      // the first normal column of the same row.
      if (insert) {
        bool canAdd = true;
        Grid->DoCanAddRow(canAdd);
        ACol = Grid->FirstNormalCol();
        if (canAdd && !appendRow()) return false;
      } else {
        if (!loop) return false;
        ARow = Grid->GetFixedRows();
        ACol = Grid->FirstNormalCol();
      }
    } else {
      ARow += 1;
      ACol = Grid->FirstNormalCol();
    }
    return true;
  }
  if (ARow + 1 < Grid->GetRowCount() - FFixedFooters) {
    ARow += 1;
  } else if (dir == adTopBottomInCol) {
    if (insert) {
      bool canAdd = true;
      Grid->DoCanAddRow(canAdd);
      if (canAdd && !appendRow()) return false;
    } else {
      if (!loop) return false;
      ARow = Grid->GetFixedRows();
    }
  } else {
    if (ACol + 1 == Grid->GetColCount() - FFixedRightCols) {
      if (insert) {
        bool canAdd = true;
        Grid->DoCanAddCol(canAdd);
        if (canAdd) {
          // blockLast was worked out before the column count grew, so the column after it is the
          // new one when no right columns are fixed.
          Grid->SetColCount(Grid->GetColCount() + 1);
          ACol = blockLast + 1;
          ARow = Grid->GetFixedRows();
          if (Grid->OnAutoInsertCol) Grid->OnAutoInsertCol(Grid, Grid->GetColCount() - FFixedRightCols - 1);
          // A new column with nothing to edit would be followed by another one, without end.
          if (!ColHasEditableCell(ACol)) return false;
        }
      } else {
        if (!loop) return false;
        ARow = Grid->GetFixedRows();
        ACol = Grid->FirstNormalCol();
      }
    } else {
      ARow = Grid->GetFixedRows();
      ACol += 1;
      if (ACol >= Grid->GetColCount()) ACol = Grid->FirstNormalCol();
    }
    Grid->Invalidate();
  }
  return true;
}

// Steps until it reaches a cell where the advance may stop, moves there, then gives that cell its
// editor or control if asked to. Force overrides the advance-on-enter option, and FromEditor opens
// an editor only together with the auto-edit option.
void TNeoStringGrid::AdvanceOnEnterKey(Integer ACol, Integer ARow, bool Force, bool FromEditor, bool Forward,
                                       bool Continue, bool ShowEditor) {
  TPoint origin{ACol, ARow};
  Integer rc = DisplToRealCol(ACol);
  // The repetition over read-only cells ends at the origin; a pass over every cell ends it too.
  Int64 steps = 0;
  for (;;) {
    if (!St().FNavigation->GetAdvanceOnEnter() && !Force) return;
    if (St().FMouseActions->GetRangeSelectAndEdit() && !GetOptions().Contains(goEditing)) {
      TGridOptions opts = GetOptions();
      opts.Include(goEditing);
      SetOptions(opts);
    }
    // The first pass records the start cell; later passes run with Continue True and stop on
    // coming back to it. A caller that passes True itself goes on from the start recorded earlier.
    if (!Continue) {
      St().FAECol = ACol;
      St().FAERow = ARow;
    } else if (ACol == St().FAECol && ARow == St().FAERow) {
      // Covers a start cell that is never met again: with 100 rows and 10 columns the repetition
      // ends after 1000 steps.
      return;
    } else if (++steps > static_cast<Int64>(GetRowCount()) * GetColCount()) {
      return;
    }
    // Renewed on each pass, so origin is the cell before the latest step, while FAECol and FAERow
    // keep the start of the whole advance.
    origin = TPoint{ACol, ARow};
    St().FStartEditChar = 0;
    if (!St().AdvanceStep(ACol, ARow, Forward)) return;
    if (Forward) ACol = SkipHiddenCol(ACol, St().FNavigation->GetAdvanceDirection() == adLeftRight);

    rc = DisplToRealCol(ACol);
    bool canEdit = !IsFixed(ACol, ARow);
    CanEditCell(rc, ARow, canEdit);
    if (canEdit) {
      bool allow = true;
      if (OnAutoAdvance) OnAutoAdvance(this, St().FAERow, St().FAECol, ARow, ACol, allow);
      // Asked once here for the whole move. SetCol and SetRowEx below would otherwise ask again
      // for the cell in between, so FDisableChange is set around them.
      if (allow && OnCellChanging) OnCellChanging(this, St().FAERow, St().FAECol, ARow, ACol, allow);
      TFlagScope disable(St().FDisableChange, true);
      if (allow) {
        SetCol(ACol);
        SetRowEx(ARow);
      } else {
        // Runs the query without moving, which fits goEditing to the origin again after the
        // refused target.
        SelectCell(origin.x, origin.y);
      }
      rc = DisplToRealCol(ACol);
      break;
    }
    // Without looping, the search jumps straight to the next possible stop. With looping, the
    // outer loop takes single steps and so can wrap round.
    if (!St().FNavigation->GetAdvanceOnEnterLoop()) {
      TPoint cell;
      FindNextStopCell(ACol, ARow, cell);
      if (cell.x == -1) return;
      // CanGotoCell may have been overruled by OnSelectCell, so the cell found is checked again
      // for being fixed or read-only.
      bool take = !IsFixed(cell.x, cell.y);
      if (take) CanEditCell(DisplToRealCol(cell.x), cell.y, take);
      if (take) {
        ACol = cell.x;
        ARow = cell.y;
        rc = DisplToRealCol(ACol);
        canEdit = true;
      }
    }
    // With skipping off, the advance stops even on a read-only cell.
    if (!St().FNavigation->GetAdvanceSkipReadOnlyCells() || canEdit) {
      SetCol(ACol);
      SetRowEx(ARow);
      FocusCell(ACol, ARow);
      break;
    }
    Continue = true;
  }

  if (!ShowEditor) return;
  // rc must match ACol here, since cell controls are looked up by real column; that is why it is
  // renewed after each change of ACol.
  if (TControl* control = GetCellControls(rc, ARow)) {
    bool can = true;
    CanEditCell(rc, ARow, can);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (can && windowed) {
      if (windowed->CanFocus()) windowed->SetFocus();
      GotoCell(origin.x, origin.y);
      return;
    }
  }
  bool controlCell = IsControlCell(rc, ARow);
  if ((FromEditor && St().FNavigation->GetAdvanceAutoEdit()) || controlCell) {
    if (!IsEditable(rc, ARow)) return;
    SetEditorMode(true);
    if (controlCell) {
      {
        // Going back and forth enters the control cell afresh. OnCellChanging is kept quiet for
        // these moves and called once after the block.
        TFlagScope disable(St().FDisableChange, true);
        GotoCell(origin.x, origin.y);
        GotoCell(ACol, ARow);
        if (!IsControlCell(DisplToRealCol(origin.x), origin.y)) {
          TRect r = CellRect(ACol, ARow);
          MouseDown(mbLeft, TShiftState{}, r.left + 2, r.top + 2);
          MouseUp(mbLeft, TShiftState{}, r.left + 2, r.top + 2);
          if (St().FNavigation->GetAdvanceDirection() != adLeftRight) SetEditorMode(false);
        }
      }
      bool allow = true;
      if (OnCellChanging) OnCellChanging(this, origin.y, origin.x, GetRow(), GetCol(), allow);
      TEditorType kind = St().FDefaultEditor;
      DoGetEditorType(DisplToRealCol(origin.x), origin.y, kind);
      if (!IsTextKind(kind)) SetEditorMode(false);
    }
  }
  // The row selection follows the advance: earlier selected rows are dropped and only the current
  // row is selected.
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    ResetRowSelect();
    SetRowSelect(GetRow(), true);
  }
}
