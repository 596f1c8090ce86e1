// TNeoStringGrid: switching the filter on and off and undoing its levels.
//
// Levels only grow through ftHide applications and only shrink through RemoveLastFilter; switching
// the filter off puts the last level's rows back but keeps the count, so that RemoveAllFilters
// still walks every level.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "platform/rtl/ScopeGuard.h"

void TNeoStringGrid::RestoreLastFilterLevel() {
  if (FFilterType == ftSuppress)
    UnSuppressAllRows();
  else
    UnHideRowList();
}

void TNeoStringGrid::SetFilterActive(bool Value) {
  if (GetComponentState().Contains(csLoading)) return;
  if (Value != FFilterActive) {
    FFilterActive = Value;
    if (Value) {
      if (GetRow() >= GetRowCount() || GetCol() >= GetColCount()) FocusCell(GetFixedCols(), GetFixedRows());
      BeginUpdate();
      {
        const auto endUpdate = ScopeExit([&] { EndUpdate(); });
        ApplyFilter();
      }
      EndSelectionPark();
    } else {
      RestoreLastFilterLevel();
      SetFixedRows(FFilterFixedRows);
      if (FSelHidden) UnHideSelection();
    }
    SetTopRow(GetFixedRows());
  }
  CalcFooter(-1);
}

bool TNeoStringGrid::RemoveLastFilter() {
  if (FFilterLevel > 0) {
    RestoreLastFilterLevel();
    SetFixedRows(FFilterFixedRows);
    if (FSelHidden) UnHideSelection();
    CalcFooter(-1);
    --FFilterLevel;
    if (FFilter->GetCount() > 0) FFilter->Delete(FFilter->GetCount() - 1);
  }
  FIsNarrowDown = false;
  return FFilterLevel > 1;
}

// A level may hold several conditions: the filter is emptied once every level is undone, so that
// no removed condition comes back with the next FilterActive.
void TNeoStringGrid::RemoveAllFilters() {
  while (FFilterLevel > 0) RemoveLastFilter();
  FFilter->Clear();
  FIsNarrowDown = false;
}
