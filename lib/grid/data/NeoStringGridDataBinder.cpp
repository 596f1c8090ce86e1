// TNeoStringGrid: the data-binder interface, the cells-changed notification and the footer
// recalculations it ends with.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// ---------------------------------------------------------------------------------------------
// Cells-changed notification
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoCellsChanged(TRect R) {
  // A copy: a notifier may unregister itself while it is told.
  const std::vector<TGridChangeNotifier*> notifiers = St().FNotifierList;
  for (TGridChangeNotifier* n : notifiers) n->CellsChanged(R);
  if (OnCellsChanged) OnCellsChanged(this, R);
  // Runs last, so the footer is worked out from whatever the notifiers and the handler left in the
  // cells.
  CalcFooter(-1);
}

void TNeoStringGrid::UpdateFooterAll() { CalcFooter(-1); }

void TNeoStringGrid::UpdateFooterColumn(Integer ACol) { CalcFooter(ACol); }

// ---------------------------------------------------------------------------------------------
// Data binder
// ---------------------------------------------------------------------------------------------
HRESULT TNeoStringGrid::QueryInterface(const ::IID& Iid, void** Object) {
  if (!Object) return E_POINTER;
  *Object = nullptr;
  // All three ids yield the same pointer; the cast selects the binder base within the grid object.
  if (Iid == IID_IUnknown || Iid == IID_INeoDataBinderBase || Iid == IID_INeoDataBinderGrid) {
    *Object = static_cast<INeoDataBinderGrid*>(this);
    return S_OK;
  }
  return E_NOINTERFACE;
}

// No reference count is kept: AddRef and Release return a constant, so releasing an interface
// pointer never deletes the grid.
ULONG TNeoStringGrid::AddRef() { return static_cast<ULONG>(-1); }

ULONG TNeoStringGrid::Release() { return static_cast<ULONG>(-1); }

void TNeoStringGrid::BindSetColCount(Integer ACount) { SetColCount(ACount + GetFixedCols() + GetFixedRightCols()); }

// The binder counts data rows only: 10 rows with one fixed row and one footer make a grid of 12,
// from which BindGetRowCount gives 10 again.
void TNeoStringGrid::BindSetRowCount(Integer ACount) { SetRowCount(ACount + GetFixedRows() + GetFixedFooters()); }

void TNeoStringGrid::BindClear() {
  if (!St().BeingDestroyed()) Clear();
}

Integer TNeoStringGrid::BindGetRowCount() { return GetRowCount() - GetFixedRows() - GetFixedFooters(); }

// Indexes are zero-based within the data: with one fixed column and one fixed row, (0, 0) writes
// grid cell (1, 1).
void TNeoStringGrid::BindSetCell(Integer ACol, Integer ARow, const String& Value) {
  SetCellEx(ACol + GetFixedCols(), ARow + GetFixedRows(), Value);
}

// Headers go to grid row 0, however many fixed rows there are.
void TNeoStringGrid::BindSetHeader(Integer ACol, const String& Value) { SetCellEx(ACol + GetFixedCols(), 0, Value); }
