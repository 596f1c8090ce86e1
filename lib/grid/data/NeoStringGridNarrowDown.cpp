// TNeoStringGrid: narrow-down, the filter of search-as-you-type: each typed character pushes one
// level over the rows still shown, each deleted one pops it (ftHide) or rebuilds the filter.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

void TNeoStringGrid::NarrowDown(const String& ACondition, Integer AColumn) {
  NarrowDown(ACondition, TNarrowDownOptions{}, AColumn);
}

void TNeoStringGrid::NarrowDown(const String& ACondition, bool DoRemoveAccented, Integer AColumn) {
  NarrowDown(ACondition, DoRemoveAccented ? TNarrowDownOptions{ndRemoveAccented} : TNarrowDownOptions{}, AColumn);
}

// A value with a blank is quoted, so that the blank takes part in matching and the wildcards
// around it stay wildcards.
void TNeoStringGrid::TState::BuildNarrowDownItem(const String& ACondition, TNarrowDownOptions AOptions, Integer AColumn) {
  TFilter* filter = Grid->GetFilter();
  filter->Clear();
  TFilterData* item = filter->Add();
  if (AColumn == -1) {
    item->SetData(fcRow);
    item->SetCondition(ACondition);
  } else {
    const String value = ACondition.find(u' ') != String::npos ? u"\"" + ACondition + u"\"" : ACondition;
    item->SetData(fcNormal);
    item->SetCondition(FNarrowDownFromStart ? u"=" + value + u"*" : u"*" + value + u"*");
  }
  item->SetRemoveAccented(AOptions.Contains(ndRemoveAccented));
  item->SetCaseSensitive(AOptions.Contains(ndCaseSensitive));
  item->SetColumn(static_cast<SmallInt>(AColumn));
}

// Every typed character is one level, also one that leaves no row to test (the text before it
// matched nothing): a deleted character then pops exactly the level its character pushed.
void TNeoStringGrid::TState::ApplyNarrowDownItem(const String& ACondition, TNarrowDownOptions AOptions, Integer AColumn) {
  BuildNarrowDownItem(ACondition, AOptions, AColumn);
  const Integer level = FFilterLevel;
  Grid->ApplyFilter();
  if (FFilterType == ftHide && FFilterLevel == level) {
    TIntList none(0, 0);
    Grid->HideRowList(&none);
  }
}

// An empty condition ends the narrow-down by undoing the filter levels; rows hidden otherwise
// (contracted nodes, HideRows) stay hidden with their texts and objects.
void TNeoStringGrid::NarrowDown(const String& ACondition, TNarrowDownOptions AOptions, Integer AColumn) {
  const String& a = ACondition;
  // Suppressed rows outside contracted nodes come back. While every row has the grid's default
  // height, and that is not 0, no row is suppressed: the walk over every row is left out.
  const auto unSuppressOpenRows = [this] {
    if (HasOwnRowHeights() || GetDefaultRowHeight() == 0) UnSuppressAllOpenRows();
  };
  St().FIsNarrowDown = !a.empty();
  if (GetFixedRows() > 0) St().FFixedRowAlways = true;
  if (a.empty()) {
    if (St().FFilterType == ftSuppress)
      unSuppressOpenRows();
    else
      RemoveLastFilter();
  }
  const auto last = St().FLastFilter.size();
  bool done = false;
  if (!St().FLastFilter.empty() && a.size() == last + 1 && a.starts_with(St().FLastFilter)) {
    St().ApplyNarrowDownItem(a, AOptions, AColumn);
    done = true;
  } else if (!a.empty() && a.size() + 1 == last && St().FFilterLevel > 1 && St().FLastFilter.starts_with(a)) {
    if (St().FFilterType == ftHide) {
      RemoveLastFilter();
      // The filter says the text in force again, that of the level now on top.
      St().BuildNarrowDownItem(a, AOptions, AColumn);
      done = true;
    } else {
      unSuppressOpenRows();
    }
  }
  if (!done) {
    unSuppressOpenRows();
    RemoveAllFilters();
    if (!a.empty()) St().ApplyNarrowDownItem(a, AOptions, AColumn);
  }
  St().FLastFilter = a;
  St().FIsNarrowDown = !a.empty();
}
