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
    const TTabRerun rerun = RunTabStep(Backward, passed);
    if (rerun == TTabRerun::None || passed) break;
    Backward = rerun == TTabRerun::Backward;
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

TNeoStringGrid::TTabRerun TNeoStringGrid::RunTabStep(bool Backward, bool& Passed) {
  if (St().FNavigation->GetAlwaysEdit()) HideInplaceEdit();
  if (OnKeyDown) {
    Word key = VK_TAB;
    TShiftState shift;
    if (Backward) shift.Include(ssShift);
    FireKeyDown(key, shift);
    if (key != VK_TAB) return TTabRerun::None;
  }
  const Integer col = GetCol(), row = GetRow();
  // A Tab step for this cell is already running (an event handler of the step pressed Tab).
  if (col == St().FLastTabCol && row == St().FLastTabRow) return TTabRerun::None;
  if (col < 0 || col >= GetColCount() || row < 0 || row >= GetRowCount()) return TTabRerun::None;
  // A grid without data cells has nowhere to go.
  if (FirstNormalCol() >= TabRightLimit() || GetFixedRows() > LastDataRow()) return TTabRerun::None;
  const Integer outerCol = St().FLastTabCol, outerRow = St().FLastTabRow;
  St().FLastTabCol = col;
  St().FLastTabRow = row;
  const auto idle = ScopeExit([&] {
    St().FLastTabCol = outerCol;
    St().FLastTabRow = outerRow;
  });

  const bool alongRow = St().FNavigation->GetTabAdvanceDirection() == adLeftRight;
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
  const Integer newCol = GetCol(), newRow = GetRow(), rc = DisplToRealCol(newCol);
  if (rerun == TTabRerun::None) {
    if ((GetOptions().Contains(goEditing) || St().FEditDisable) && !IsEditable(rc, newRow))
      rerun = Backward ? TTabRerun::Backward : TTabRerun::Forward;
    else if (St().FNavigation->GetAdvanceAutoEdit() && !IsControlCell(rc, newRow))
      SimulateCellClick(newCol, newRow, true);
  }

  if (IsMergedCell(DisplToRealCol(col), row)) RepaintCell(col, row);
  if (GetActiveRowShow() && newRow != row) Invalidate();
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    ResetRowSelect();
    SetRowSelect(newRow, true);
  }
  return rerun;
}

Integer TNeoStringGrid::TabRightLimit() { return GetColCount() - VisibleFixedRightCols(); }

Integer TNeoStringGrid::LastDataRow() { return GetRowCount() - St().FFixedFooters - 1; }

bool TNeoStringGrid::FireTabChanging(Integer NewCol, Integer NewRow) {
  const Integer oldCol = GetCol(), oldRow = GetRow();
  bool allow = true;
  if (OnRowChanging) OnRowChanging(this, oldRow, NewRow, allow);
  if (OnCellChanging) OnCellChanging(this, oldRow, oldCol, NewRow, NewCol, allow);
  if (OnColChanging) OnColChanging(this, oldCol, NewCol, allow);
  return allow;
}

void TNeoStringGrid::ForcedGotoCell(Integer ACol, Integer ARow) {
  TFlagScope force(St().FForceSel, true);
  GotoCell(ACol, ARow);
}

void TNeoStringGrid::PassTabOnAtEnd(bool& Passed) {
  if (!St().FNavigation->GetTabToNextAtEnd() || !GetParent()) return;
  const TCustomForm* form = GetParentForm(this);
  if (!form || ControlsWithin(form, this) < 2) return;
  PostMessage(GetParent()->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  Passed = true;
}

// ---------------------------------------------------------------------------------------------
// Backward
// ---------------------------------------------------------------------------------------------
// Up the column; above the first data row the column to the left, from its last data row.
void TNeoStringGrid::TabBackAlongColumn() {
  const Integer col = GetCol(), row = GetRow();
  if (row > GetFixedRows())
    GotoCell(col, row - 1);
  else
    GotoCell(col > FirstNormalCol() ? col - 1 : TabRightLimit() - 1, LastDataRow());
}

void TNeoStringGrid::TabBackAlongRow() {
  const Integer col = GetCol(), row = GetRow();
  const Integer firstRow = GetFixedRows(), lastRow = LastDataRow();
  if (col > FirstNormalCol()) {
    for (Integer c = col - 1; c >= FirstNormalCol(); --c)
      if (CanGotoCell(c, row) && IsBaseCell(DisplToRealCol(c), row)) {
        GotoCell(c, row);
        return;
      }
    const Integer r = row > firstRow ? row - 1 : lastRow;
    if (const Integer c = LastCellInRow(r); c >= 0) {
      const TPoint base = BaseCell(DisplToRealCol(c), r);
      GotoCell(RealToDisplCol(base.x), base.y);
      if (row == firstRow) ScrollInView(GetCol(), GetRow(), spMiddle);
      return;
    }
  }
  // From the first column: the rows above, each from its right end, wrapping to the last data row
  // and ending with the current row.
  auto above = [&](Integer r) { return r > firstRow ? std::min(r - 1, lastRow) : lastRow; };
  Integer r = row;
  for (Integer k = firstRow; k <= lastRow; ++k) {
    r = above(r);
    for (Integer c = TabRightLimit() - 1; c >= GetFixedCols(); --c)
      if (CanGotoCell(c, r)) {
        GotoCell(c, r);
        if (r >= row) ScrollInView(c, r, spMiddle);
        return;
      }
  }
}

// ---------------------------------------------------------------------------------------------
// Forward
// ---------------------------------------------------------------------------------------------
// Down the column past a merged block; below the last data row the next column from the top, and
// after the last column the first one, where the Tab may go on to the next control.
void TNeoStringGrid::TabForwardAlongColumn(bool& Passed) {
  const Integer col = GetCol(), row = GetRow();
  const Integer next = row + CellExt(DisplToRealCol(col), row).y + 1;
  if (next <= LastDataRow()) {
    GotoCell(col, next);
    return;
  }
  if (col < TabRightLimit() - 1) {
    GotoCell(col + 1, GetFixedRows());
    return;
  }
  GotoCell(FirstNormalCol(), GetFixedRows());
  PassTabOnAtEnd(Passed);
}

TNeoStringGrid::TTabRerun TNeoStringGrid::TabForwardAlongRow(bool& Passed) {
  const Integer col = GetCol(), row = GetRow();
  const Integer after = col + CellExt(DisplToRealCol(col), row).x + 1;
  if (LastCellInRow(row) < after) return TabFromRowEnd(Passed);

  const Integer limit = TabRightLimit();
  Integer c = after;
  while (c < limit && !CanGotoCell(c, row)) c += CellExt(DisplToRealCol(c), row).x + 1;
  if (c < limit) {
    GotoCell(c, row);
    return IsBaseCell(DisplToRealCol(GetCol()), GetRow()) ? TTabRerun::None : TTabRerun::Forward;
  }
  // The cells left to stop at lie in the fixed right columns: on to the next row.
  const Integer firstRow = GetFixedRows();
  if (row < LastDataRow()) {
    const Integer first = FirstCellInRow(row + 1);
    const Integer target = first >= 0 ? first : GetFixedCols();
    if (FireTabChanging(target, row + 1) && CanSelectOnTab()) ForcedGotoCell(target, row + 1);
    return TTabRerun::None;
  }
  if (const Integer first = FirstCellInRow(firstRow); first >= 0 && FireTabChanging(first, firstRow)) {
    TFlagScope force(St().FForceSel, true);
    if (St().FIsDBVersion)
      GotoCell(first, firstRow);
    else
      FocusCell(first, firstRow);
  }
  PassTabOnAtEnd(Passed);
  return TTabRerun::None;
}

// Tab with no cell to stop at right of the current one: the next row's first cell, or at the last
// data row a new row, the first data row or the next control of the form.
TNeoStringGrid::TTabRerun TNeoStringGrid::TabFromRowEnd(bool& Passed) {
  const Integer row = GetRow(), lastRow = LastDataRow();
  if (row < lastRow) {
    const Integer next = row + 1;
    for (Integer c = FirstNormalCol(); c < GetColCount(); ++c) {
      if (!CanGotoCell(c, next) || !IsBaseCell(DisplToRealCol(c), next)) continue;
      if (FireTabChanging(GetFixedCols(), next) && CanSelectOnTab()) ForcedGotoCell(c, next);
      return TTabRerun::None;
    }
    for (Integer r = next + 1; r <= lastRow; ++r)
      if (const Integer c = FirstCellInRow(r); c != -1) {
        GotoCell(std::max(c, GetFixedCols()), r);
        return TTabRerun::None;
      }
    GotoCell(TabRightLimit() - 1, lastRow);
    return TTabRerun::Backward;
  }

  Integer newRow = GetFixedRows();
  if (!St().FNavigation->GetTabToNextAtEnd() && St().FNavigation->GetAdvanceInsert()) {
    bool canAdd = true;
    DoCanAddRow(canAdd);
    if (canAdd) {
      const bool footer = GetFloatingFooter()->GetVisible();
      AddRow();
      newRow = footer ? GetRowCount() - 2 : LastDataRow();
      if (OnAutoAddRow) OnAutoAddRow(this, LastDataRow());
    }
  }
  GotoCell(std::max(FirstCellInRow(newRow), GetFixedCols()), newRow);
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
