// TNeoStringGrid: the editors and the editing state that the editing parts share: the edit mask
// per cell, the editor of the current cell, and the form a control lies on.
#include "lib/grid/core/NeoStringGrid.h"

String TNeoStringGrid::GetEditMask(Integer ACol, Integer ARow) {
  String mask = FEditMask;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
  return mask;
}

TWinControl* TNeoStringGrid::GetCellEditor() {
  if (!FEditMode || BeingDestroyed()) return nullptr;
  return FEditCtrl ? FEditCtrl : GetNormalEdit();
}

TCustomForm* TNeoStringGrid::ParentFormOf(TControl* AControl) {
  for (TControl* c = AControl; c; c = c->GetParent())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  return nullptr;
}
