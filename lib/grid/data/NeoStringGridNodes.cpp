// TNeoStringGrid: nodes: node and summary rows, their parents and glyphs.
#include "lib/grid/core/NeoStringGridPressInternal.h"

// Whether ARow is a node row: none until nodes exist.
bool TNeoStringGrid::IsNode(Integer ARow) {
  (void)ARow;
  return false;
}

// Whether ARow is a summary row of a group: none until grouping exists.
bool TNeoStringGrid::IsSummary(Integer ARow) {
  (void)ARow;
  return false;
}

// The node row ARow belongs to: -1 (none) until nodes exist.
Integer TNeoStringGrid::GetParentRow(Integer ARow) {
  (void)ARow;
  return -1;
}

// Whether X is on the node glyph of row ARow: anywhere unless the precise node click asks for the glyph.
bool TNeoStringGrid::IsInNodeGlyph(Integer ARow, Integer X) {
  (void)ARow;
  (void)X;
  return !FMouseActions->GetPreciseNodeClick();
}

// No node is contracted.
bool TNeoStringGrid::GetNodeState(Integer ARow) {
  (void)ARow;
  return false;
}

// No header node is contracted.
bool TNeoStringGrid::GetHeaderNodeState(Integer ARow) {
  (void)ARow;
  return false;
}

// Nothing to store without header nodes.
void TNeoStringGrid::SetHeaderNodeState(Integer ARow, bool Contracted) {
  (void)ARow;
  (void)Contracted;
}

// Nothing expands without nodes.
void TNeoStringGrid::ExpandNode(Integer ARow) {
  (void)ARow;
}

// Nothing contracts without nodes.
void TNeoStringGrid::ContractNode(Integer ARow) {
  (void)ARow;
}

// Every row spans one row without nodes.
Integer TNeoStringGrid::GetNodeSpan(Integer ARow) {
  (void)ARow;
  return 1;
}

// Step: node glyphs expand and contract (all of them from a header node cell).
bool TNeoStringGrid::PressNode(TPress& P) {
  if (P.RealCol != GetNodeColumn() || !IsNode(P.ARow) || !IsInNodeGlyph(P.ARow, P.X)) return false;
  if (P.ARow < GetFixedRows()) {
    if (FMouseActions->GetNodeAllExpandContract()) {
      bool contracted = GetHeaderNodeState(P.ARow);
      if (contracted)
        ExpandAll();
      else
        ContractAll();
      SetHeaderNodeState(P.ARow, !contracted);
    }
    return false;
  }
  FireMouseDown(P.Shift, P.X, P.Y);
  DoClickCell(P.ARow, P.ACol);
  Integer real = DisplToRealRow(P.ARow);
  bool allow = true;
  if (GetNodeState(P.ARow)) {
    if (OnBeforeExpandNode) OnBeforeExpandNode(this, P.ARow, real, allow);
    if (allow) {
      ExpandNode(P.ARow);
      if (OnExpandNode) OnExpandNode(this, P.ARow, real);
    }
  } else {
    if (OnBeforeContractNode) OnBeforeContractNode(this, P.ARow, real, allow);
    if (allow) {
      ContractNode(P.ARow);
      if (OnContractNode) OnContractNode(this, P.ARow, real);
    }
  }
  if (FMouseActions->GetMoveRowOnNodeClick()) SetRowEx(P.ARow);
  return true;
}

// Nothing to take away without nodes.
void TNeoStringGrid::RemoveAllNodes() {}
