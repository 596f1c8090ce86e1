// TNeoStringGrid: the filter edit row: typed values and the operator popup turned into column
// filters.
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"

// Turns text typed in the filter edit row, or an operator picked from its popup, into a column's
// filter item. Both the popup click and other callers go through ApplyFilterEdit, which switches
// filtering off, rebuilds the item from the cell text and raises OnFilterEditUpdate. Depending on
// FDoAutoEditFilter afterwards, it either filters at once or stores the result and posts a
// message, on which FilterEditUpdateMessage raises OnFilterEditDone.
void TNeoStringGrid::SetFilterEdit(TFilterEdit* Value) { St().FFilterEdit->Assign(Value); }

bool TNeoStringGrid::DoHasFilterEdit(Integer ACol, Integer ARow) {
  if (!GetFilterEdit()->GetEnabled() || ARow != GetFilterEdit()->GetRow()) return false;
  // With fdNormal, 10 columns, one fixed left and one fixed right, columns 1 to 8 qualify.
  bool result = GetFilterEdit()->GetColumns() != fdNormal ||
                (ACol >= GetFixedCols() && ACol < GetAllColCount() - St().FFixedRightCols);
  if (result && OnHasFilterEdit) OnHasFilterEdit(this, ACol, result);
  return result;
}

void TNeoStringGrid::ApplyFilterEdit(Integer ACol, TFilterType AFilterType) {
  TFilterEdit* edit = GetFilterEdit();
  SetFilterActive(false);
  const Integer row = edit->GetRow();
  const bool rowExists = row >= 0 && row < GetRowCount();
  // Clearing empties the cell first, so the condition read below is empty and the item ends up
  // disabled.
  if (AFilterType == ftClear) {
    if (rowExists) SetCells(ACol, row, String());
    AFilterType = ftContains;
  }
  TFilter* filter = GetFilter();
  const bool existed = filter->HasFilter(ACol);
  TFilterData* item = filter->GetColFilter(ACol);
  if (!existed) item->SetFilterType(ftContains);
  item->SetCaseSensitive(edit->GetCaseSensitive());
  item->SetColumn(static_cast<SmallInt>(ACol));
  // ftNone keeps the operator the item already has, or ftContains for a new item.
  if (AFilterType != ftNone) item->SetFilterType(AFilterType);
  const String v = rowExists ? GetCells(ACol, row) : String();
  item->BuildCondition(v);
  item->SetEnabled(!v.empty());
  // Set before the event, so that code run by its handler can still turn it off.
  St().FDoAutoEditFilter = true;
  DoFilterEditUpdate(ACol, v, item->GetFilterType());
  if (St().FDoAutoEditFilter) {
    DoBeforeFilter();
    SetFilterActive(true);
    RepaintRow(0);
    DoFilterDone();
    return;
  }
  // The posted message carries no data; a further call before it arrives replaces these values.
  St().FEditFilterCondition = v;
  St().FEditFilterType = item->GetFilterType();
  St().FEditFilterColumn = ACol;
  if (HandleAllocated()) PostMessage(GetHandle(), NeoGridShared().FilterEditUpdate, 0, 0);
}

void TNeoStringGrid::FilterPopupClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !St().FFltrPopup) return;
  ApplyFilterEdit(static_cast<Integer>(St().FFltrPopup->GetTag()), static_cast<TFilterType>(item->GetTag()));
}

void TNeoStringGrid::DoFilterEditUpdate(Integer ACol, const String& Condition, TFilterType AFilterType) {
  if (OnFilterEditUpdate) OnFilterEditUpdate(this, ACol, Condition, AFilterType);
}

void TNeoStringGrid::TState::FilterEditUpdateMessage() {
  if (Grid->OnFilterEditDone) Grid->OnFilterEditDone(Grid, FEditFilterColumn, FEditFilterCondition, FEditFilterType);
}
