// TNeoStringGrid: the editors and the editing state that the editing parts share: the edit mask
// per cell, the editor of the current cell, and the form a control lies on.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

String TNeoStringGrid::GetEditMask(Integer ACol, Integer ARow) {
  String mask = St().FEditMask;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
  return mask;
}

TWinControl* TNeoStringGrid::GetCellEditor() {
  if (!St().FEditMode || St().BeingDestroyed()) return nullptr;
  return St().FEditCtrl ? St().FEditCtrl : GetNormalEdit();
}

TCustomForm* TNeoStringGrid::ParentFormOf(TControl* AControl) {
  for (TControl* c = AControl; c; c = c->GetParent())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  return nullptr;
}
