// TNeoStringGrid: toggling a check box as a click or key press does: the veto and permission, the
// next state of each kind, the check boxes of a node's group, the change event and undo.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// A tri-state box's next state: a node row's never grays; another row's grays first with
// tsAllStates.
TCheckBoxState NextTriState(TCheckBoxState State, bool NodeRow, TToggleTriStateCheck Mode) {
  switch (State) {
    case cbUnchecked: return NodeRow || Mode == tsCheckUnCheck ? cbChecked : cbGrayed;
    case cbChecked: return cbUnchecked;
    default: return cbChecked;
  }
}

}  // namespace

bool TNeoStringGrid::TState::UserMayToggle(Integer ACol, Integer ARow, bool FromUser, bool AlwaysActive) {
  if (!FromUser || AlwaysActive) return true;
  bool can = true;
  Grid->CanEditCell(ACol, ARow, can);
  return can;
}

bool TNeoStringGrid::ToggleCellCheck(Integer ACol, Integer ARow, bool FromUser) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g) return false;
  const TCellType kind = g->GetCellType();
  // Data and row boxes toggle their text, so the text is their state before the toggle.
  const bool textBox = kind == ctDataCheckBox || kind == ctVirtCheckBox || kind == ctRowCheckBox;
  const bool old = textBox ? GetCellEx(ACol, ARow) == St().CheckText(ACol, ARow, true)
                   : kind == ctTriStateCheckBox ? g->GetCellCheckBoxState() == cbChecked
                                                : g->GetCellBoolean();
  if (OnCheckBoxCanToggle) {
    bool allow = true;
    OnCheckBoxCanToggle(this, ACol, ARow, old, allow);
    if (!allow) return false;
  }
  if (!textBox && kind != ctCheckBox && kind != ctTriStateCheckBox) return false;
  if (!St().UserMayToggle(ACol, ARow, FromUser, GetControlLook()->GetCheckAlwaysActive())) return false;

  bool now = !old;
  if (kind == ctCheckBox) {
    g->SetCellBoolean(now);
  } else if (kind == ctTriStateCheckBox) {
    const TCheckBoxState next = NextTriState(g->GetCellCheckBoxState(), IsNode(ARow),
                                             St().FNavigation->GetToggleTriStateCheck());
    g->SetCellCheckBoxState(next);
    now = next == cbChecked;
  } else {
    SetCellEx(ACol, ARow, St().CheckText(ACol, ARow, now));
  }
  RepaintCell(RealToDisplCol(ACol), ARow);
  St().PropagateGroupCheck(ACol, ARow, now);
  DoCheckBoxChange(ACol, ARow, now);
  St().FModified = true;
  if (TNeoGridUndoRedo* undo = GetUndoRedo())
    undo->RegisterChange(ACol, DisplToRealRow(ARow), St().CheckText(ACol, ARow, old),
                         St().CheckText(ACol, ARow, now));
  return true;
}

// With Grouping.AutoCheckGroup on a grouped grid: a node row's box sets the boxes of its rows (by
// real row while it is contracted, else the displayed rows below it); a child's box makes its
// node's tri-state box checked, unchecked or grayed by the children's states.
void TNeoStringGrid::TState::PropagateGroupCheck(Integer ACol, Integer ARow, bool NewState) {
  if (!Grid->GetGrouping()->GetAutoCheckGroup() || Grid->GetGroupColumn() == -1 || ARow < Grid->GetFixedRows())
    return;
  if (Grid->IsNode(ARow)) {
    const Integer span = Grid->GetNodeSpan(ARow);
    const bool contracted = Grid->GetNodeState(ARow);
    const Integer real = Grid->DisplToRealRow(ARow);
    for (Integer i = 1; i < span; ++i)
      Grid->SetCheckBoxState(ACol, contracted ? real + i : Grid->DisplToRealRow(ARow + i), NewState);
    return;
  }
  const Integer parent = Grid->GetParentRow(ARow);
  if (parent < 0) return;
  const Integer span = Grid->GetNodeSpan(parent);
  bool any = false;
  bool all = true;
  for (Integer r = parent + 1; r < parent + span; ++r) {
    bool state = false;
    Grid->GetCheckBoxState(ACol, Grid->DisplToRealRow(r), state);
    any = any || state;
    all = all && state;
  }
  Grid->SetCheckBoxState(ACol, Grid->DisplToRealRow(parent), all ? cbChecked : any ? cbGrayed : cbUnchecked);
}
