// TNeoStringGrid: moving on after an edit. The Tab step (forward and backward, along the row or
// down the column, wrapping rows, appending a row at the end or handing the Tab to the next control
// of the form), and the step that moves an edit on from a given cell.
//
// The Tab step runs again from the cell it reached when that cell must be skipped (read-only while
// editing, not the base cell of a merged block). The repetition is a loop here rather than a call
// of the step by itself: a column of a million read-only rows must not cost a million stack frames.
// Each repetition is a run of its own: OnKeyDown fires again, and the cell being worked on is the
// one the run started from.
#include <algorithm>

#include "lib/grid/core/NeoFlagScopeInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

namespace {

// The controls a window holds, those of its children included; the controls inside Skip (the
// grid's own editors) are part of it and not counted.
Integer ControlsWithin(const TWinControl* Parent, const TWinControl* Skip) {
  Integer n = Parent->GetControlCount();
  for (Integer i = 0; i < Parent->GetControlCount(); ++i) {
    const auto* w = dynamic_cast<const TWinControl*>(Parent->GetControls(i));
    if (w && w != Skip) n += ControlsWithin(w, Skip);
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The frame of the step
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::AdvanceAfterEdit(bool Backward) {
  const TPoint origin{GetCol(), GetRow()};
  bool passed = false;
  // Every repetition moves to another cell; more of them than there are cells means that no cell
  // can be stopped at.
  Int64 repeats = static_cast<Int64>(std::max(GetRowCount(), 1)) * std::max(GetColCount(), 1);
  for (;;) {
    const TPoint from{GetCol(), GetRow()};
    const TState::TTabRerun rerun = St().RunTabStep(Backward, passed);
    if (rerun == TState::TTabRerun::None || passed) break;
    Backward = rerun == TState::TTabRerun::Backward;
    const TPoint at{GetCol(), GetRow()};
    if (at == from || at == origin || --repeats < 0) {
      // Nothing to stop at: the current cell stays where the step began.
      if (at != origin) {
        TFlagScope force(St().FForceSel, true);
        GotoCell(origin.x, origin.y);
      }
      break;
    }
  }
  return !passed;
}

TNeoStringGrid::TState::TTabRerun TNeoStringGrid::TState::RunTabStep(bool Backward, bool& Passed) {
  if (FNavigation->GetAlwaysEdit()) Grid->HideInplaceEdit();
  if (Grid->OnKeyDown) {
    Word key = VK_TAB;
    TShiftState shift;
    if (Backward) shift.Include(ssShift);
    FireKeyDown(key, shift);
    if (key != VK_TAB) return TTabRerun::None;
  }
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  // A Tab step for Grid cell is already running (an event handler of the step pressed Tab).
  if (col == FLastTabCol && row == FLastTabRow) return TTabRerun::None;
  if (col < 0 || col >= Grid->GetColCount() || row < 0 || row >= Grid->GetRowCount()) return TTabRerun::None;
  // A grid without data cells has nowhere to go.
  if (Grid->FirstNormalCol() >= TabRightLimit() || Grid->GetFixedRows() > LastDataRow()) return TTabRerun::None;
  const Integer outerCol = FLastTabCol, outerRow = FLastTabRow;
  FLastTabCol = col;
  FLastTabRow = row;
  const auto idle = ScopeExit([&] {
    FLastTabCol = outerCol;
    FLastTabRow = outerRow;
  });

  const bool alongRow = FNavigation->GetTabAdvanceDirection() == adLeftRight;
  TTabRerun rerun = TTabRerun::None;
  if (Backward && alongRow)
    TabBackAlongRow();
  else if (Backward)
    TabBackAlongColumn();
  else if (alongRow)
    rerun = TabForwardAlongRow(Passed);
  else
    TabForwardAlongColumn(Passed);

  // Cells that cannot be edited are stepped over while editing is on; the cell stopped at opens its
  // editor through a click of the grid's own.
  const Integer newCol = Grid->GetCol(), newRow = Grid->GetRow(), rc = Grid->DisplToRealCol(newCol);
  if (rerun == TTabRerun::None) {
    if ((Grid->GetOptions().Contains(goEditing) || FEditDisable) && !Grid->IsEditable(rc, newRow))
      rerun = Backward ? TTabRerun::Backward : TTabRerun::Forward;
    else if (FNavigation->GetAdvanceAutoEdit() && !Grid->IsControlCell(rc, newRow))
      Grid->SimulateCellClick(newCol, newRow, true);
  }

  if (Grid->IsMergedCell(Grid->DisplToRealCol(col), row)) Grid->RepaintCell(col, row);
  if (Grid->GetActiveRowShow() && newRow != row) Grid->Invalidate();
  if (FMouseActions->GetDisjunctRowSelect()) {
    Grid->ResetRowSelect();
    Grid->SetRowSelect(newRow, true);
  }
  return rerun;
}

Integer TNeoStringGrid::TState::TabRightLimit() { return Grid->GetColCount() - Grid->VisibleFixedRightCols(); }

Integer TNeoStringGrid::TState::LastDataRow() { return Grid->GetRowCount() - FFixedFooters - 1; }

bool TNeoStringGrid::TState::FireTabChanging(Integer NewCol, Integer NewRow) {
  const Integer oldCol = Grid->GetCol(), oldRow = Grid->GetRow();
  bool allow = true;
  if (Grid->OnRowChanging) Grid->OnRowChanging(Grid, oldRow, NewRow, allow);
  if (Grid->OnCellChanging) Grid->OnCellChanging(Grid, oldRow, oldCol, NewRow, NewCol, allow);
  if (Grid->OnColChanging) Grid->OnColChanging(Grid, oldCol, NewCol, allow);
  return allow;
}

void TNeoStringGrid::TState::ForcedGotoCell(Integer ACol, Integer ARow) {
  TFlagScope force(FForceSel, true);
  Grid->GotoCell(ACol, ARow);
}

void TNeoStringGrid::TState::PassTabOnAtEnd(bool& Passed) {
  if (!FNavigation->GetTabToNextAtEnd() || !Grid->GetParent()) return;
  const TCustomForm* form = GetParentForm(Grid);
  if (!form || ControlsWithin(form, Grid) < 2) return;
  PostMessage(Grid->GetParent()->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  Passed = true;
}

// ---------------------------------------------------------------------------------------------
// Backward
// ---------------------------------------------------------------------------------------------
// Up the column; above the first data row the column to the left, from its last data row.
void TNeoStringGrid::TState::TabBackAlongColumn() {
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  if (row > Grid->GetFixedRows())
    Grid->GotoCell(col, row - 1);
  else
    Grid->GotoCell(col > Grid->FirstNormalCol() ? col - 1 : TabRightLimit() - 1, LastDataRow());
}

void TNeoStringGrid::TState::TabBackAlongRow() {
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  const Integer firstRow = Grid->GetFixedRows(), lastRow = LastDataRow();
  if (col > Grid->FirstNormalCol()) {
    for (Integer c = col - 1; c >= Grid->FirstNormalCol(); --c)
      if (Grid->CanGotoCell(c, row) && Grid->IsBaseCell(Grid->DisplToRealCol(c), row)) {
        Grid->GotoCell(c, row);
        return;
      }
    const Integer r = row > firstRow ? row - 1 : lastRow;
    if (const Integer c = Grid->LastCellInRow(r); c >= 0) {
      const TPoint base = Grid->BaseCell(Grid->DisplToRealCol(c), r);
      Grid->GotoCell(Grid->RealToDisplCol(base.x), base.y);
      if (row == firstRow) Grid->ScrollInView(Grid->GetCol(), Grid->GetRow(), spMiddle);
      return;
    }
  }
  // From the first column: the rows above, each from its right end, wrapping to the last data row
  // and ending with the current row.
  auto above = [&](Integer r) { return r > firstRow ? std::min(r - 1, lastRow) : lastRow; };
  Integer r = row;
  for (Integer k = firstRow; k <= lastRow; ++k) {
    r = above(r);
    for (Integer c = TabRightLimit() - 1; c >= Grid->GetFixedCols(); --c)
      if (Grid->CanGotoCell(c, r)) {
        Grid->GotoCell(c, r);
        if (r >= row) Grid->ScrollInView(c, r, spMiddle);
        return;
      }
  }
}

// ---------------------------------------------------------------------------------------------
// Forward
// ---------------------------------------------------------------------------------------------
// Down the column past a merged block; below the last data row the next column from the top, and
// after the last column the first one, where the Tab may go on to the next control.
void TNeoStringGrid::TState::TabForwardAlongColumn(bool& Passed) {
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  const Integer next = row + Grid->CellExt(Grid->DisplToRealCol(col), row).y + 1;
  if (next <= LastDataRow()) {
    Grid->GotoCell(col, next);
    return;
  }
  if (col < TabRightLimit() - 1) {
    Grid->GotoCell(col + 1, Grid->GetFixedRows());
    return;
  }
  Grid->GotoCell(Grid->FirstNormalCol(), Grid->GetFixedRows());
  PassTabOnAtEnd(Passed);
}

TNeoStringGrid::TState::TTabRerun TNeoStringGrid::TState::TabForwardAlongRow(bool& Passed) {
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  const Integer after = BlockLastShownCol(col, row) + 1;
  if (Grid->LastCellInRow(row) < after) return TabFromRowEnd(Passed);

  const Integer limit = TabRightLimit();
  Integer c = after;
  while (c < limit && !Grid->CanGotoCell(c, row)) c = BlockLastShownCol(c, row) + 1;
  if (c < limit) {
    Grid->GotoCell(c, row);
    return Grid->IsBaseCell(Grid->DisplToRealCol(Grid->GetCol()), Grid->GetRow()) ? TTabRerun::None : TTabRerun::Forward;
  }
  // The cells left to stop at lie in the fixed right columns: on to the next row.
  const Integer firstRow = Grid->GetFixedRows();
  if (row < LastDataRow()) {
    const Integer first = Grid->FirstCellInRow(row + 1);
    const Integer target = first >= 0 ? first : Grid->GetFixedCols();
    if (FireTabChanging(target, row + 1) && Grid->CanSelectOnTab()) ForcedGotoCell(target, row + 1);
    return TTabRerun::None;
  }
  if (const Integer first = Grid->FirstCellInRow(firstRow); first >= 0 && FireTabChanging(first, firstRow)) {
    TFlagScope force(FForceSel, true);
    if (FIsDBVersion)
      Grid->GotoCell(first, firstRow);
    else
      Grid->FocusCell(first, firstRow);
  }
  PassTabOnAtEnd(Passed);
  return TTabRerun::None;
}

// Tab with no cell to stop at right of the current one: the next row's first cell, or at the last
// data row a new row, the first data row or the next control of the form.
TNeoStringGrid::TState::TTabRerun TNeoStringGrid::TState::TabFromRowEnd(bool& Passed) {
  const Integer row = Grid->GetRow(), lastRow = LastDataRow();
  if (row < lastRow) {
    const Integer next = row + 1;
    for (Integer c = Grid->FirstNormalCol(); c < Grid->GetColCount(); ++c) {
      if (!Grid->CanGotoCell(c, next) || !Grid->IsBaseCell(Grid->DisplToRealCol(c), next)) continue;
      if (FireTabChanging(Grid->GetFixedCols(), next) && Grid->CanSelectOnTab()) ForcedGotoCell(c, next);
      return TTabRerun::None;
    }
    for (Integer r = next + 1; r <= lastRow; ++r)
      if (const Integer c = Grid->FirstCellInRow(r); c != -1) {
        Grid->GotoCell(std::max(c, Grid->GetFixedCols()), r);
        return TTabRerun::None;
      }
    Grid->GotoCell(TabRightLimit() - 1, lastRow);
    return TTabRerun::Backward;
  }

  Integer newRow = Grid->GetFixedRows();
  if (!FNavigation->GetTabToNextAtEnd() && FNavigation->GetAdvanceInsert()) {
    bool canAdd = true;
    Grid->DoCanAddRow(canAdd);
    if (canAdd) {
      const bool footer = Grid->GetFloatingFooter()->GetVisible();
      Grid->AddRow();
      newRow = footer ? Grid->GetRowCount() - 2 : LastDataRow();
      if (Grid->OnAutoAddRow) Grid->OnAutoAddRow(Grid, LastDataRow());
    }
  }
  Grid->GotoCell(std::max(Grid->FirstCellInRow(newRow), Grid->GetFixedCols()), newRow);
  PassTabOnAtEnd(Passed);
  return TTabRerun::None;
}

// ---------------------------------------------------------------------------------------------
// Moving an edit on from a given cell
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::NextEdit(Integer ACol, Integer ARow, bool AForward) {
  if (ARow == GetFilterEdit()->GetRow() && GetFilterEdit()->GetEnabled() && ACol < GetColCount() - 1) {
    if (CanFocus()) SetFocus();
    Integer c = AForward ? ACol + 1 : ACol - 1;
    if (c <= 0) c = GetColCount() - 1;
    StartFixedCellEdit(c, ARow, true);
    return;
  }
  AdvanceOnEnterKey(ACol, ARow, true, false, AForward, false, false);
}
