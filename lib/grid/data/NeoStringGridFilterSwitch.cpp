// TNeoStringGrid: switching the filter on and off and undoing its levels.
//
// Levels only grow through ftHide applications and only shrink through RemoveLastFilter; switching
// the filter off puts the last level's rows back but keeps the count, so that RemoveAllFilters
// still walks every level.
#include "lib/base/NeoSetter.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

void TNeoStringGrid::TState::RestoreLastFilterLevel() {
  if (FFilterType == ftSuppress)
    Grid->UnSuppressAllRows();
  else
    Grid->UnHideRowList();
}

void TNeoStringGrid::SetFilterActive(bool Value) {
  if (GetComponentState().Contains(csLoading)) return;
  if (AssignChanged(St().FFilterActive, Value)) {
    if (Value) {
      if (GetRow() >= GetRowCount() || GetCol() >= GetColCount()) FocusCell(GetFixedCols(), GetFixedRows());
      BeginUpdate();
      {
        const auto endUpdate = ScopeExit([&] { EndUpdate(); });
        ApplyFilter();
      }
      St().EndSelectionPark();
    } else {
      St().RestoreLastFilterLevel();
      SetFixedRows(St().FFilterFixedRows);
      if (St().FSelHidden) UnHideSelection();
    }
    SetTopRow(GetFixedRows());
  }
  CalcFooter(-1);
}

bool TNeoStringGrid::RemoveLastFilter() {
  if (St().FFilterLevel > 0) {
    St().RestoreLastFilterLevel();
    SetFixedRows(St().FFilterFixedRows);
    if (St().FSelHidden) UnHideSelection();
    CalcFooter(-1);
    --St().FFilterLevel;
    if (St().FFilter->GetCount() > 0) St().FFilter->Delete(St().FFilter->GetCount() - 1);
  }
  St().FIsNarrowDown = false;
  return St().FFilterLevel > 1;
}

// A level may hold several conditions: the filter is emptied once every level is undone, so that
// no removed condition comes back with the next FilterActive.
void TNeoStringGrid::RemoveAllFilters() {
  while (St().FFilterLevel > 0) RemoveLastFilter();
  St().FFilter->Clear();
  St().FIsNarrowDown = false;
}
