// TNeoStringGrid: the states of check boxes. A state lives in one of four places by the box's kind
// (its graphic's flag, the cell text, the row selection, the graphic's TCheckBoxState); these
// routines find the box, read and write its state, with and without the change event.
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {

// The kinds the narrowed-down grid keeps in CellBoolean.
constexpr TCellTypes NarrowedKinds{ctCheckBox, ctDataCheckBox, ctVirtCheckBox};

}  // namespace

// While rows are hidden ARow is real: the graphic of the real cell's properties object, else the
// one the grid shows for the real row (a virtual or row check box), its text read by real row.
TNeoStringGrid::TState::TStateCell TNeoStringGrid::TState::FindStateCell(Integer ACol, Integer ARow) {
  // Without hidden rows ARow is used as given and the cell's text is read through GetCellEx.
  if (!Grid->St().HasHiddenRows()) return {Grid->GetCellGraphic(ACol, ARow), false};
  // A properties object that holds no cell graphic ends the search with a null Graphic, which
  // callers treat as no box. The fallback below serves only cells without a properties object.
  if (auto* props = dynamic_cast<TCellProperties*>(Grid->GetRealRowObject(ACol, ARow)))
    return {dynamic_cast<TCellGraphic*>(props->GetGraphicObject()), true};
  return {Grid->GetCellGraphic(ACol, Grid->RealToDisplRow(ARow)), true};
}

String TNeoStringGrid::TState::StateCellText(Integer ACol, Integer ARow, const TStateCell& Cell) {
  // Must choose by ByRealRow just as SetStateCellText does, or a state would be read from one row
  // and written to another.
  return Cell.ByRealRow ? Grid->GetCellsEx(ACol, ARow) : Grid->GetCellEx(ACol, ARow);
}

// Written where it was read: a box found by real row takes its text by real row.
void TNeoStringGrid::TState::SetStateCellText(Integer ACol, Integer ARow, const TStateCell& Cell,
                                      bool Checked) {
  const String text = CheckText(ACol, ARow, Checked);
  if (Cell.ByRealRow)
    Grid->SetCellsEx(ACol, ARow, text);
  else
    Grid->SetCellEx(ACol, ARow, text);
}

// The texts that stand for checked and unchecked are asked for cell by cell, so they may differ
// between cells.
String TNeoStringGrid::TState::CheckText(Integer ACol, Integer ARow, bool Checked) {
  String text;
  if (Checked)
    Grid->DoGetCheckTrue(ACol, ARow, text);
  else
    Grid->DoGetCheckFalse(ACol, ARow, text);
  return text;
}

// Takes real column and row and turns both into display positions for RepaintCell.
void TNeoStringGrid::TState::RepaintStateCell(Integer ACol, Integer ARow) {
  Grid->RepaintCell(Grid->RealToDisplCol(ACol), Grid->RealToDisplRow(ARow));
}

// Serves both GetCheckBoxState overloads. On false State is left as the caller set it; AsBoolean
// matters only for tri-state boxes.
bool TNeoStringGrid::TState::ReadCheckState(Integer ACol, Integer ARow, TCheckBoxState& State,
                                    bool AsBoolean) {
  const TStateCell cell = FindStateCell(ACol, ARow);
  if (!cell.Graphic) return false;
  switch (cell.Graphic->GetCellType()) {
    case ctCheckBox: State = BoolToCheckBoxState(cell.Graphic->GetCellBoolean()); return true;
    case ctDataCheckBox:
    case ctVirtCheckBox:
      // Only the exact checked text counts as checked; other text reads as unchecked and is not
      // compared with the unchecked text.
      State = BoolToCheckBoxState(StateCellText(ACol, ARow, cell) == CheckText(ACol, ARow, true));
      return true;
    case ctRowCheckBox:
      // A row check box has a state only in column 0.
      if (ACol != 0) return false;
      State = BoolToCheckBoxState(Grid->GetRowSelect(ARow));
      return true;
    case ctTriStateCheckBox:
      // Only this path can yield cbGrayed. A boolean read goes by the cell text instead, and only
      // for a cell found by real row.
      if (!AsBoolean) {
        State = cell.Graphic->GetCellCheckBoxState();
        return true;
      }
      if (!cell.ByRealRow) return false;
      State = BoolToCheckBoxState(StateCellText(ACol, ARow, cell) == CheckText(ACol, ARow, true));
      return true;
    default: return false;
  }
}

bool TNeoStringGrid::GetCheckBoxState(Integer ACol, Integer ARow, bool& State) {
  if (St().HasHiddenRows()) {
    // Here the row selection itself is the state, so no graphic is looked up.
    if (ACol == 0 && St().FMouseActions->GetHotmailRowSelect()) {
      State = GetRowSelect(ARow);
      return true;
    }
    if (IsNarrowedDown()) {
      TCellGraphic* g = GetCellGraphic(ACol, ARow);
      if (g && NarrowedKinds.Contains(g->GetCellType())) State = g->GetCellBoolean();
      return false;
    }
  }
  TCheckBoxState state = cbUnchecked;
  if (!St().ReadCheckState(ACol, ARow, state, true)) return false;
  State = state == cbChecked;
  return true;
}

// Passes a tri-state box's stored state through, cbGrayed included.
bool TNeoStringGrid::GetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState& State) {
  return St().ReadCheckState(ACol, ARow, State, false);
}

// The read's result is ignored: state starts as false, so a cell without a box counts as
// unchecked.
bool TNeoStringGrid::IsChecked(Integer ACol, Integer ARow) {
  bool state = false;
  GetCheckBoxState(ACol, ARow, state);
  return state;
}

// Writes the graphic's flag only; the text of a data or virtual box stays as it is. Row and
// tri-state boxes are refused. ARow goes to RepaintCell unconverted, so it is a display row.
bool TNeoStringGrid::TState::SetNarrowedCheck(Integer ACol, Integer ARow, bool State) {
  TCellGraphic* g = Grid->GetCellGraphic(ACol, ARow);
  if (!g || !NarrowedKinds.Contains(g->GetCellType())) return false;
  g->SetCellBoolean(State);
  Grid->RepaintCell(Grid->RealToDisplCol(ACol), ARow);
  return true;
}

// Raises no change event. While rows are hidden ARow is a real row, as FindStateCell expects. The
// kinds that keep their state in the graphic go on to the repaint at the end; text and row boxes
// return at once.
bool TNeoStringGrid::SetCheckBoxState(Integer ACol, Integer ARow, bool State) {
  if (IsNarrowedDown()) return St().SetNarrowedCheck(ACol, ARow, State);
  const TState::TStateCell cell = St().FindStateCell(ACol, ARow);
  if (!cell.Graphic) return false;
  switch (cell.Graphic->GetCellType()) {
    case ctCheckBox: cell.Graphic->SetCellBoolean(State); break;
    case ctTriStateCheckBox: cell.Graphic->SetCellCheckBoxState(BoolToCheckBoxState(State)); break;
    case ctDataCheckBox:
    case ctVirtCheckBox: St().SetStateCellText(ACol, ARow, cell, State); return true;
    case ctRowCheckBox:
      if (ACol != 0) return false;
      SetRowSelect(ARow, State);
      return true;
    default: return false;
  }
  St().RepaintStateCell(ACol, ARow);
  return true;
}

bool TNeoStringGrid::SetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState State) {
  // The narrowed grid has only a flag to store, so cbGrayed becomes unchecked.
  if (IsNarrowedDown()) return St().SetNarrowedCheck(ACol, ARow, State == cbChecked);
  const TState::TStateCell cell = St().FindStateCell(ACol, ARow);
  // Other kinds of box are refused, since they could not hold cbGrayed.
  if (!cell.Graphic || cell.Graphic->GetCellType() != ctTriStateCheckBox) return false;
  cell.Graphic->SetCellCheckBoxState(State);
  St().RepaintStateCell(ACol, ARow);
  return true;
}

// The event reports the display row the caller gave.
bool TNeoStringGrid::SetCheckBoxStateNotify(Integer ACol, Integer ARow, bool Value) {
  // In a narrowed grid the flag is set without a change event.
  if (IsNarrowedDown()) return St().SetNarrowedCheck(ACol, ARow, Value);
  // FindStateCell needs the real row while rows are hidden; ARow is kept for the event.
  const Integer row = St().HasHiddenRows() ? DisplToRealRow(ARow) : ARow;
  const TState::TStateCell cell = St().FindStateCell(ACol, row);
  if (!cell.Graphic) return false;
  const TCellType kind = cell.Graphic->GetCellType();
  bool old = false;
  switch (kind) {
    case ctCheckBox:
      old = cell.Graphic->GetCellBoolean();
      // An unchanged state counts as success but causes no repaint and no event.
      if (Value == old) return true;
      cell.Graphic->SetCellBoolean(Value);
      St().RepaintStateCell(ACol, row);
      break;
    case ctTriStateCheckBox:
      // A tri-state box is set and repainted, but it raises no event and the result is false.
      cell.Graphic->SetCellCheckBoxState(BoolToCheckBoxState(Value));
      St().RepaintStateCell(ACol, row);
      return false;
    case ctDataCheckBox:
    case ctVirtCheckBox:
      // The old state must be read before the text is overwritten. The text is written even when
      // the state stays the same: with texts Y and N, a cell holding ? that is set to false
      // becomes N, and no event follows.
      old = St().StateCellText(ACol, row, cell) == St().CheckText(ACol, row, true);
      St().SetStateCellText(ACol, row, cell, Value);
      if (Value == old) return true;
      break;
    case ctRowCheckBox:
      if (ACol != 0) return false;
      if (Value == GetRowSelect(row)) return true;
      SetRowSelect(row, Value);
      break;
    default: return false;
  }
  // Reached only when the state of a plain, text or row box has really changed.
  DoCheckBoxChange(ACol, ARow, Value);
  return true;
}

// Compares with the grid's own checked text, not the cell's from CheckText. Any other value
// unchecks the box, and no event is raised.
void TNeoStringGrid::SetCheckBoxFromText(Integer ACol, Integer ARow, const String& Value) {
  SetCheckBoxState(ACol, ARow, Value == St().FCheckTrue);
}

// Counts display rows, as SetCheckBoxStateNotify expects. Rows without a box are passed over
// because its result is ignored, and boxes already checked raise no event.
void TNeoStringGrid::CheckAll(Integer ACol) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) SetCheckBoxStateNotify(ACol, r, true);
  if (NumHiddenColumns() > 0) RepaintCol(RealToDisplCol(ACol));
}

void TNeoStringGrid::UnCheckAll(Integer ACol) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) SetCheckBoxStateNotify(ACol, r, false);
}

void TNeoStringGrid::DoCheckBoxChange(Integer ACol, Integer ARow, bool State) {
  if (OnCheckBoxChange) OnCheckBoxChange(this, ACol, ARow, State);
}
