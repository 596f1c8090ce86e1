// TNeoStringGrid: what a click on a header does to the sort and the filter. The mouse files find
// the cell under the pointer and hand the click here: a release on the sort row sorts by its
// column (one column, or the multi-column sort list with the index key); a press on a filter edit
// row's glyph arms the menu of filter types and the release on it opens the menu; a release on a
// filter button of the filter drop-down row opens the column's value list.
//
// The sorting itself is the sort's (NeoStringGridSort.cpp, through the QSort family), the value
// list and the filter types the filter drop-down's (NeoStringGridFilterDropDown.cpp,
// NeoStringGridFilterEdit.cpp).
#include <algorithm>
#include <cmath>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGridPressInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysInfo.h"

namespace {

constexpr Integer SortBorderReach = 4;   // a release this close to a header border does not sort
constexpr Integer DropButtonWidth = 16;
constexpr Integer FilterButtonInset = 3;
constexpr Integer FilterButtonHeight = 19;
constexpr Integer MaxFilterTypes = 9;

// Within Reach pixels of the left or the right border of R.
bool NearVertBorder(const TRect& R, Integer X, Integer Reach) {
  return X - R.left < Reach || R.right - 1 - X < Reach;
}

}  // namespace

void TNeoStringGrid::SetSortSettings(TSortSettings* Value) { St().FSortSettings->Assign(Value); }

void TNeoStringGrid::DoClickSort(Integer ACol) {
  if (OnClickSort) OnClickSort(this, ACol);
}

// ---------------------------------------------------------------------------------------------
// Sorting by a click on the sort row
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::HeaderClickSort(Integer ACol, Integer ARow, Integer X, Integer Y, TShiftState Shift) {
  if (ACol < Grid->GetFixedCols() && ARow < Grid->GetFixedRows() && !Grid->GetSortSettings()->GetFixedCols()) return;
  if (FDblClk) {
    FDblClk = false;
    return;
  }
  TSortSettings* settings = Grid->GetSortSettings();
  TRect cell = Grid->CellRect(ACol, ARow);
  Integer rcol = Grid->DisplToRealCol(ACol);
  if (ARow < Grid->GetFixedRows() && Grid->GetOptions().Contains(goColSizing) && NearVertBorder(cell, X, SortBorderReach))
    return;
  if (X >= cell.right - DropButtonWidth &&
      ((Grid->GetControlLook()->GetFixedDropDownButton() && Grid->DoCanShowFixedDropDown(ACol)) || Grid->BuildFilterList(rcol, true, false)))
    return;
  if (!SortAllowed(ACol, ARow, X, Y)) {
    Grid->RepaintCell(ACol, settings->GetRow());
    return;
  }
  Grid->HideInplaceEdit();
  if (FSortRowXRef->GetCount() != Grid->GetRowCount()) InitSortXRef();
  if (settings->GetAutoColumnMerge()) Grid->SplitAllColumnCells();
  KeepingLeftCol([&] {
    Cardinal start = GetTickCount();
    if (settings->GetIndexShow())
      SortByIndex(rcol, Shift);
    else
      SortByClick(rcol);
    FSortTime = GetTickCount() - start;
  });
  if (settings->GetAutoColumnMerge()) Grid->ApplyMergedColumns();
  if (FNumCellControls > 0) Grid->CellControlsUpdate();
  Grid->DoClickSort(settings->GetColumn());
}

// Press and release both in the sort row, sorting shown, more than a header and a row, nothing
// moved; IgnoreColumns and OnCanSort have the last word.
bool TNeoStringGrid::TState::SortAllowed(Integer ACol, Integer ARow, Integer X, Integer Y) {
  TSortSettings* settings = Grid->GetSortSettings();
  Integer sortRow = settings->GetRow();
  bool inSortRow = ARow == sortRow && FMouseDownPt.y == sortRow;
  if (ARow == FMouseDownPt.y && Grid->IsMergedCell(ACol, ARow)) {
    TPoint base = Grid->BaseCell(ACol, ARow);
    TPoint span = Grid->CellSpan(base.x, base.y);
    inSortRow = sortRow >= base.y && sortRow <= base.y + std::max(span.y, 0);
  }
  bool onCheckBox = Grid->CellHasCheckBox(ACol, ARow) && Grid->IsInCheckBox(Grid->DisplToRealCol(ACol), ARow, X, Y);
  if (!inSortRow || Grid->GetFixedRows() <= 0 || onCheckBox || !settings->GetShow() || MovedNow || Grid->GetRowCount() <= 2)
    return false;
  Integer rcol = Grid->DisplToRealCol(ACol);
  bool doSort = !FIgnoreColumns->HasValue(rcol);
  Grid->DoCanSort(rcol, doSort);
  return doSort;
}

// The multi-column list: with the index key the column joins (or flips its direction); without
// it the list becomes this column alone, or flips it when it already is.
void TNeoStringGrid::TState::SortByIndex(Integer ACol, TShiftState Shift) {
  TSortSettings* settings = Grid->GetSortSettings();
  bool key = Shift.Contains(settings->GetIndexSortKey() == ikShift ? ssShift : ssCtrl);
  bool ascending = settings->GetInitSortDirection() == sdAscending;
  TSortIndexList* list = FSortIndexes.get();
  if (key) {
    if (list->FindIndex(ACol) < 0)
      list->AddIndex(ACol, ascending);
    else
      list->ToggleIndex(ACol);
  } else if (list->GetCount() == 1 && list->GetSortColumns(0) == ACol) {
    list->ToggleIndex(ACol);
  } else {
    list->Clear();
    list->AddIndex(ACol, ascending);
  }
  if (Grid->HasNodes())
    Grid->QSortGroupIndexed();
  else
    Grid->QSortIndexed();
  settings->SetColumn(list->GetCount() > 0 ? (list->GetInteger(0) & 0xFFFF) : -1);
}

// One column: a new column sorts in the initial direction, the sorted one flips; with UndoSort
// the click that would return to the initial direction restores the unsorted order instead.
void TNeoStringGrid::TState::SortByClick(Integer ACol) {
  TSortSettings* settings = Grid->GetSortSettings();
  bool undo = false;
  if (ACol == settings->GetColumn()) {
    undo = settings->GetDirection() != settings->GetInitSortDirection() && settings->GetUndoSort();
    settings->ToggleDirection();
  } else {
    settings->SetDirection(settings->GetInitSortDirection());
    settings->SetColumn(ACol);
  }
  if (Grid->HasNodes()) {
    Grid->QSortGroup();
  } else if (undo) {
    Grid->QUnSort();
    settings->SetColumn(-1);
  } else {
    Grid->QSort();
  }
}

// ---------------------------------------------------------------------------------------------
// The filter glyph of the filter edit row and the filter buttons of the filter drop-down row
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::HeaderPressFilter(Integer ACol, Integer ARow, Integer X, Integer Y) {
  if (!Grid->DoHasFilterEdit(ACol, ARow)) return false;
  TRect r = Grid->CellRect(ACol, ARow);
  Integer glyph = Round(16 * FDPIScale);
  if (X >= r.left && X < r.left + glyph && Y >= r.top && Y < r.top + glyph) FFltrPopPressCol = ACol;
  Integer textLeft = Round(18 * FDPIScale);
  TRect text{r.left + 4 + textLeft, r.top + 4, r.right - 4, r.bottom - 4};
  if (NeoGridPress::Inside(text, X, Y)) Grid->StartFixedCellEdit(ACol, ARow, true);
  return true;
}

bool TNeoStringGrid::TState::HeaderClickFilter(Integer ACol, Integer ARow, Integer X, Integer Y, bool SizingCols) {
  bool valid = ACol >= 0 && ARow >= 0;
  if (valid && !SizingCols && FilterGlyphUp(ACol, ARow, X, Y)) return true;
  FilterDropDownUp(ACol, ARow, X, Y, SizingCols);
  return false;
}

// A release on the filter glyph of the cell whose glyph was pressed opens the menu of filter
// types (at most nine; OnShowFilterEdit hides single items) under the cell.
bool TNeoStringGrid::TState::FilterGlyphUp(Integer ACol, Integer ARow, Integer X, Integer Y) {
  if (!Grid->DoHasFilterEdit(ACol, ARow) || FFltrPopPressCol != ACol) return false;
  TRect cell = Grid->CellRect(ACol, ARow);
  Integer glyph = static_cast<Integer>(std::lround(16 * FDPIScale));
  if (!(X > cell.left && Y < cell.top + glyph && X < cell.left + glyph)) return false;
  ShowFilterPopup(ACol, cell);
  Grid->FGridState = gsNormal;
  return true;
}

void TNeoStringGrid::TState::ShowFilterPopup(Integer ACol, const TRect& CellR) {
  TStrings* names = Grid->GetFilterEdit()->GetTypeNames();
  Integer count = names ? std::min(names->GetCount(), MaxFilterTypes) : 0;
  if (!FFltrPopup) {
    TComponent* owner = GetParentForm(Grid);
    FFltrPopup = new TPopupMenu(owner ? owner : Grid);
    for (Integer i = 0; i < count; ++i) {
      auto* item = new TMenuItem(FFltrPopup);
      item->SetCaption((*names)[i]);
      item->SetImageIndex(i);
      item->SetTag(i);
      item->OnClick = [this](TObject* Sender) { Grid->FilterPopupClick(Sender); };
      FFltrPopup->GetItems()->Add(item);
    }
  }
  Integer rcol = Grid->DisplToRealCol(ACol);
  FFltrPopup->SetTag(rcol);
  TMenuItem* items = FFltrPopup->GetItems();
  for (Integer i = 0; i < items->GetCount() && i < count; ++i) {
    TMenuItem* item = items->GetItems(i);
    item->SetCaption((*names)[i]);
    item->SetImageIndex(i);
    bool show = true;
    if (Grid->OnShowFilterEdit) Grid->OnShowFilterEdit(Grid, ACol, i, show);
    item->SetVisible(show);
  }
  TPoint p = Grid->ClientToScreen(TPoint{CellR.left, CellR.bottom});
  FFltrPopup->Popup(p.x, p.y);
}

// The filter button of a cell of the filter drop-down row opens the column's value list;
// anywhere else a shown list closes.
void TNeoStringGrid::TState::FilterDropDownUp(Integer ACol, Integer ARow, Integer X, Integer Y, bool SizingCols) {
  bool valid = ACol >= 0 && ARow >= 0;
  if (valid && ARow == FFilterDropDownRow && ARow < Grid->GetFixedRows() && ACol != FFilterCol && !SizingCols) {
    TRect cell = Grid->CellRect(ACol, ARow);
    Integer rcol = Grid->DisplToRealCol(ACol);
    if (X > cell.right - DropButtonWidth && X < cell.right - FilterButtonInset && Y < cell.top + FilterButtonHeight &&
        Grid->BuildFilterList(rcol, false, false)) {
      FFilterCol = rcol;
      Grid->FillFilterDropDown(ACol, ARow);
      return;
    }
  }
  if (HideFilterList()) Grid->DoFilterClose(FFilterCol);
  FFilterCol = -1;
}
