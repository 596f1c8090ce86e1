// TNeoStringGrid: check boxes in cells: adding and removing them (one cell or a column), the kind
// tests, and the hit test of a box.
#include <algorithm>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"

namespace {

constexpr TCellTypes CheckBoxKinds{ctCheckBox, ctDataCheckBox, ctVirtCheckBox, ctRowCheckBox,
                                   ctTriStateCheckBox};

}  // namespace

void TNeoStringGrid::TState::RequireCellAddress(Integer ACol, Integer ARow) {
  if (!IsCellAddress(ACol, ARow)) throw Exception(u"Invalid cell");
}

TCellVAlign TNeoStringGrid::TState::ControlVAlign() {
  switch (FVAlignment) {
    case vtaTop: return vaTop;
    case vtaBottom: return vaBottom;
    default: return vaCenter;
  }
}

Integer TNeoStringGrid::TState::CheckColumnStartRow() {
  if (!FMouseActions->GetCheckAllCheck()) return Grid->GetFixedRows();
  return std::max(0, Grid->GetFixedRows() - 1);
}

void TNeoStringGrid::AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data) {
  TCellGraphic* g = CreateCellGraphic(ACol, ARow);
  if (!g) return;
  g->SetCheckBox(State, Data, true, haBeforeText, St().ControlVAlign());
  if (Data) {
    const String text = GetCellEx(ACol, ARow);
    if (text != St().FCheckTrue && text != St().FCheckFalse)
      SetCellEx(ACol, ARow, State ? St().FCheckTrue : St().FCheckFalse);
  }
  St().ShowCellGraphic(ACol, ARow);
}

void TNeoStringGrid::AddCheckBox(Integer ACol, Integer ARow, TCheckBoxState State) {
  St().RequireCellAddress(ACol, ARow);
  CreateCellGraphic(ACol, ARow)->SetCheckBox(State, true, haBeforeText, St().ControlVAlign());
  St().ShowCellGraphic(ACol, ARow);
}

void TNeoStringGrid::AddCheckBoxColumn(Integer ACol, bool DefaultState, bool DataCheckBox) {
  if (ACol == 0 && St().FMouseActions->GetHotmailRowSelect()) return;
  for (Integer r = St().CheckColumnStartRow(); r < GetRowCount() - St().FFixedFooters; ++r) {
    if (IsSummary(r)) continue;
    if (IsNode(r))
      AddCheckBox(ACol, r, BoolToCheckBoxState(DefaultState));
    else
      AddCheckBox(ACol, r, DefaultState, DataCheckBox);
  }
}

void TNeoStringGrid::AddTriStateCheckBoxColumn(Integer ACol, TCheckBoxState State) {
  for (Integer r = St().CheckColumnStartRow(); r < GetRowCount(); ++r) AddCheckBox(ACol, r, State);
}

void TNeoStringGrid::RemoveCheckBoxColumn(Integer ACol) {
  for (Integer r = St().CheckColumnStartRow(); r < GetRowCount(); ++r)
    if (HasCheckBox(ACol, r)) RemoveCheckBox(ACol, r);
}

// The graphic frees a balloon its box carries.
void TNeoStringGrid::RemoveCheckBox(Integer ACol, Integer ARow) {
  TCellGraphic* g = St().OwnCellGraphic(ACol, ARow);
  if (g && TCellTypes{ctCheckBox, ctDataCheckBox, ctTriStateCheckBox}.Contains(g->GetCellType()))
    RemoveCellGraphic(ACol, ARow);
}

bool TNeoStringGrid::HasCheckBox(Integer ACol, Integer ARow) {
  return HasCellTypeIn(ACol, ARow, CheckBoxKinds);
}

bool TNeoStringGrid::CellHasCheckBox(Integer ACol, Integer ARow) { return HasCheckBox(ACol, ARow); }

bool TNeoStringGrid::HasDataCheckBox(Integer ACol, Integer ARow) {
  return HasCellTypeIn(ACol, ARow, {ctDataCheckBox, ctVirtCheckBox, ctRowCheckBox});
}

bool TNeoStringGrid::HasDataCheckBoxColumn(Integer ACol) {
  const Integer first = GetFixedRows();
  return HasDataCheckBox(ACol, first) && first + 1 < GetRowCount() &&
         HasDataCheckBox(ACol, first + 1);
}

// The box is where the content painter puts it: M pixels in from the cell's edges (or centred),
// before the text by the text's alignment, of the painted size K (a radio button: RadioSize + 4).
bool TNeoStringGrid::IsInCheckBox(Integer ACol, Integer ARow, Integer X, Integer Y) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (!g || !(CheckBoxKinds.Contains(g->GetCellType()) || g->GetCellType() == ctRadioButton))
    return false;
  if (!St().FMouseActions->GetPreciseCheckBoxCheck()) return true;
  const Double scale = GetDPIScale();
  const TRect r = CellRect(RealToDisplCol(ACol), ARow);
  const Integer m = static_cast<Integer>(Round(2 * scale));
  const Integer k = g->GetCellType() == ctRadioButton
                        ? GetControlLook()->GetRadioSize() + 4
                        : static_cast<Integer>(Round(GetControlLook()->GetCheckSize() * scale));
  // The box's own vertical placement, which the alignment event may change; the horizontal one
  // follows the text's alignment (the event asked already).
  TVAlignment valign = g->GetCellVAlign() == vaTop      ? vtaTop
                       : g->GetCellVAlign() == vaBottom ? vtaBottom
                                                        : vtaCenter;
  const TCellAlignment text = ResolveCellAlignment(ACol, ARow);
  TAlignment halign = text.HAlign;
  if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, halign, valign);
  const Integer top = valign == vtaTop      ? r.top + m
                      : valign == vtaBottom ? r.bottom - m - k
                                            : r.top + (r.bottom - r.top - k) / 2;
  const Integer textWidth =
      GetCellEx(ACol, ARow).empty() ? 0 : GetCellTextSize(ACol, ARow, false, false).cx;
  const Integer left = text.HAlign == taLeftJustify ? r.left + m
                       : text.HAlign == taRightJustify
                           ? r.right - m - k - textWidth
                           : r.left + (r.right - r.left - textWidth - k) / 2;
  const Integer x = St().LayoutX(r, X);   // right to left the box is mirrored in the cell
  return x >= left && x < left + k && Y >= top && Y < top + k;
}
