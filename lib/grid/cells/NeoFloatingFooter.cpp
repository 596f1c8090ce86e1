// TFloatingFooter: the floating footer's settings and the rows it takes; the grid's footer panel.
#include "lib/base/NeoSetter.h"
#include "lib/grid/cells/NeoFooterPanel.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"

namespace {

bool RunTime(TNeoStringGrid* Grid) { return !Grid->GetComponentState().Contains(csDesigning); }

}  // namespace

// FVisible goes last and through its setter, because SetVisible reads FFooterStyle, which must
// already hold the source's value. A null source or one of another type changes nothing.
void TFloatingFooter::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TFloatingFooter*>(Source);
  if (!source) return;
  FCalculateHiddenRows = source->FCalculateHiddenRows;
  FColor = source->FColor;
  FColumn = source->FColumn;
  FCustomTemplate = source->FCustomTemplate;
  FFooterStyle = source->FFooterStyle;
  FShowHint = source->FShowHint;
  SetVisible(source->FVisible);
}

// The calculation type is kept as a property of the cell in the grid's last row; a column whose
// last cell has no properties answers acNONE.
TColumnCalcType TFloatingFooter::GetColumnCalc(Integer ACol) {
  const Integer row = FGrid->GetRowCount() - 1;
  return FGrid->HasCellProperties(ACol, row) ? FGrid->GetCellProperties(ACol, row)->GetCalcType() : acNONE;
}

void TFloatingFooter::SetColumnCalc(Integer ACol, TColumnCalcType Value) {
  FGrid->GetCellProperties(ACol, FGrid->GetRowCount() - 1)->SetCalcType(Value);
  FGrid->CalcFooter(ACol);
}

void TFloatingFooter::Invalidate() {
  if (TPanel* panel = FGrid->GetFooterPanel()) panel->Invalidate();
}

// One pixel comes off before scaling: a height of 19 at scale 1.25 gives 18 * 1.25 = 22.5, which
// Round takes to the even 22.
Integer TFloatingFooter::PanelHeight(Integer AHeight) const {
  return static_cast<Integer>(Round((AHeight - 1) * FGrid->GetDPIScale()));
}

void TFloatingFooter::SetVisible(bool Value) {
  if (!AssignChanged(FVisible, Value)) return;
  if (TPanel* panel = FGrid->GetFooterPanel()) {
    panel->SetHeight(Value ? PanelHeight(FHeight) : 0);
    panel->SetVisible(Value);
  }
  FGrid->SetFixedFooters(Value && FFooterStyle == fsFixedLastRow ? 1 : 0);
  // In the designer the row count stays as it is; the extra row belongs to the running program
  // only.
  if (RunTime(FGrid)) {
    AdjustRowCount();
    if (FGrid->GetFixedRows() > 0) FGrid->SetFixedRowAlways(true);
  }
  FGrid->SetHideLastRow(Value && FFooterStyle == fsFixedLastRow);
  FGrid->FloatingFooterHook();
  FGrid->Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value) {
  FFooterStyle = Value;
  if (RunTime(FGrid)) AdjustRowCount();
  FGrid->SetHideLastRow(FVisible);
  FGrid->Invalidate();
  Invalidate();
}

// While visible, the styles other than fsFixedLastRow take one extra row at the grid's end.
// FDidInc remembers that the row was added, so repeated calls neither add a second one nor remove
// a row of the application. With 10 rows, showing fsColumnPreview gives 11, and hiding it or
// changing to fsFixedLastRow gives 10 again.
void TFloatingFooter::AdjustRowCount() {
  if (FFooterStyle == fsFixedLastRow || !FVisible) {
    if (!FDidInc) return;
    FDidInc = false;
    FGrid->SetRowCount(FGrid->GetRowCount() - 1);
  } else if (!FDidInc) {
    FDidInc = true;
    FGrid->SetRowCount(FGrid->GetRowCount() + 1);
  }
}

void TFloatingFooter::SetShowHint(bool Value) {
  FShowHint = Value;
  if (TPanel* panel = FGrid->GetFooterPanel()) panel->SetShowHint(Value);
}

void TFloatingFooter::SetHeight(Integer Value) {
  FHeight = Value;
  TPanel* panel = FGrid->GetFooterPanel();
  // A value of 0 or less is stored but does not resize the panel.
  if (panel && Value > 0) panel->SetHeight(PanelHeight(Value));
}

// ---------------------------------------------------------------------------------------------
// The grid's side
// ---------------------------------------------------------------------------------------------
TPanel* TNeoStringGrid::CreateFooterPanel() { return new TFooterPanel(this); }

void TNeoStringGrid::UpdateFooter() {
  if (St().FFooterPanel) St().FFooterPanel->Invalidate();
}
