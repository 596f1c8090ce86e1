// TNeoStringGrid: nodes: rows heading a block of rows that contracts out of view and expands back,
// nested by level, with their child rows, the parent query and the glyph hit test.
//
// A node's block is the real rows from its own row over its span, so a block holds the same rows
// whatever else is hidden: contracting hides the shown rows of the block, expanding brings back the
// rows that nodes hid there (rows a filter level took away stay hidden).
#include <algorithm>
#include <memory>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoNodeMarkInternal.h"
#include "lib/grid/cells/NeoSummaryMarkInternal.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/grid/core/NeoStringGridPressInternal.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// Settings and queries
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetCellNode(TCellNode* Value) { St().FCellNode->Assign(Value); }

Integer TNeoStringGrid::GetNodeColumn() { return St().FCellNode->GetNodeColumn(); }

namespace {

// The node level of hidden real row Real, read from the cells its entry keeps.
Integer HiddenRowNodeLevel(TNeoStringGrid& Grid, Integer Real) {
  const Integer col = Grid.GetNodeColumn();
  for (Integer i = Grid.St().FGridItems.LowerBound(Real); i < Grid.St().FGridItems.Count(); ++i) {
    TGridItem* item = Grid.St().FGridItems.At(i);
    if (item->GetIdx() != Real) break;
    TStrings* cells = item->GetItems();
    if (const auto* props = col < cells->GetCount() ? dynamic_cast<const TCellProperties*>(cells->GetObjects(col)) : nullptr)
      return props->GetNodeLevel();
    return col == TBaseGrid::RowLevelCol ? item->GetRowLevel() : 0;
  }
  return 0;
}

// The cell's graphic when it is of kind Kind, as GetCellGraphic gives it (in column 0 under
// HotmailRowSelect that is the shared row check box, never a node or summary mark), with one look
// into the store: grouping asks this of every row.
TCellGraphic* RowMarkGraphic(TNeoStringGrid& Grid, bool HotmailRowSelect, Integer ACol, Integer ARow,
                             TCellType Kind) {
  if (ARow < 0 || ARow >= Grid.GetRowCount() || ACol < 0) return nullptr;
  auto* graphic = dynamic_cast<TCellGraphic*>(Grid.GetGraphicObjectEx(ACol, ARow));
  if (!graphic || (ACol == 0 && HotmailRowSelect)) return nullptr;
  return graphic->GetCellType() == Kind ? graphic : nullptr;
}

}  // namespace

TCellGraphic* TNeoStringGrid::TState::NodeGraphic(Integer ARow) {
  return RowMarkGraphic(*Grid, FMouseActions->GetHotmailRowSelect(), Grid->GetNodeColumn(), ARow, ctNode);
}

// The node's state where it is held: in the node cell's own graphic, or beside the node mark
// where the cell keeps it (its properties, or its row beside a shared look).
TCellProperties::TNodeFields TNeoStringGrid::TState::NodeFieldsIn(Integer ACol, Integer ARow,
                                                                  const TCellGraphic& Held) {
  if (&Held == NodeMark()) return Grid->CellNodeFields(ACol, ARow);
  return {Held.GetCellIndex(), Held.GetCellErrFrom(), Held.GetCellAngle(), Held.GetCellBoolean()};
}

void TNeoStringGrid::TState::SetNodeFieldsIn(Integer ACol, Integer ARow, TCellGraphic& Held,
                                             const TCellProperties::TNodeFields& Value) {
  if (&Held == NodeMark()) {
    Grid->SetCellNodeFields(ACol, ARow, Value);
    return;
  }
  Held.SetCellIndex(Value.Span);
  Held.SetCellErrFrom(Value.SubNodes);
  Held.SetCellAngle(Value.Row);
  Held.SetCellBoolean(Value.Collapsed);
}

TCellProperties::TNodeFields TNeoStringGrid::TState::NodeFields(Integer ARow) {
  const TCellGraphic* graphic = NodeGraphic(ARow);
  return graphic ? NodeFieldsIn(Grid->GetNodeColumn(), ARow, *graphic) : TCellProperties::TNodeFields{};
}

void TNeoStringGrid::TState::SetNodeFields(Integer ARow, const TCellProperties::TNodeFields& Value) {
  if (TCellGraphic* graphic = NodeGraphic(ARow)) SetNodeFieldsIn(Grid->GetNodeColumn(), ARow, *graphic, Value);
}

bool TNeoStringGrid::IsNode(Integer ARow) { return St().NodeGraphic(ARow) != nullptr; }

bool TNeoStringGrid::IsSummary(Integer ARow) {
  return RowMarkGraphic(*this, St().FMouseActions->GetHotmailRowSelect(), 0, ARow, ctSummary) != nullptr;
}

// The cell gets its properties as for a graphic of its own, and the shared summary mark in place
// of that graphic: the rows of a million groups hold one mark between them.
void TNeoStringGrid::MarkSummaryRow(Integer ARowReal) {
  const Integer row = RealToDisplRow(ARowReal);
  if (St().IsCellAddress(0, row)) St().PlaceCellGraphic(0, row, SummaryMark());
}

bool TNeoStringGrid::GetNodeState(Integer ARow) { return St().NodeFields(ARow).Collapsed; }

void TNeoStringGrid::SetNodeState(Integer ARow, bool Value) {
  if (!IsNode(ARow) || GetNodeState(ARow) == Value) return;
  if (Value)
    ContractNode(DisplToRealRow(ARow));
  else
    ExpandNode(DisplToRealRow(ARow));
}

Integer TNeoStringGrid::GetNodeLevel(Integer ARow) {
  return IsNode(ARow) ? GetCellNodeLevel(GetNodeColumn(), ARow) : -1;
}

Integer TNeoStringGrid::GetNodeSpan(Integer ARow) { return IsNode(ARow) ? St().NodeFields(ARow).Span : -1; }

void TNeoStringGrid::SetNodeSpan(Integer ARow, Integer Span) {
  if (!IsNode(ARow)) return;
  St().ChangeNodeFields(ARow, [Span](TCellProperties::TNodeFields& node) { node.Span = Span; });
  const Integer level = GetNodeLevel(ARow);
  for (Integer r = ARow; r < ARow + Span && r < GetRowCount(); ++r) SetCellNodeLevel(GetNodeColumn(), r, level);
  InvalidateCol(RealToDisplCol(GetNodeColumn()));
}

Integer TNeoStringGrid::GetSubNodeCount(Integer ARow) { return St().NodeFields(ARow).SubNodes; }

void TNeoStringGrid::TState::ChangeNodeCounts(Integer ARow, Integer Delta) {
  ChangeNodeFields(ARow, [Delta](TCellProperties::TNodeFields& node) {
    node.Span += Delta;
    node.SubNodes += Delta;
  });
}

Integer TNeoStringGrid::GetNodeSpanType(Integer ARow) {
  if (IsNode(ARow)) return 0;
  const Integer col = GetNodeColumn();
  const Integer level = GetCellNodeLevel(col, ARow);
  if (ARow < GetRowCount() - GetFixedFooters() - 1 && HasCellPropertiesOrLevel(col, ARow + 1) &&
      GetCellNodeLevel(col, ARow + 1) >= level)
    return 2;
  return 1;
}

Integer TNeoStringGrid::TState::NextNodeRow(Integer ARow) {
  for (Integer r = ARow + 1; r < Grid->GetRowCount(); ++r)
    if (Grid->IsNode(r)) return r;
  return Grid->GetRowCount();
}

Integer TNeoStringGrid::TState::NodeBlockLast(Integer ARow) {
  const Integer span = Grid->GetNodeSpan(ARow);
  if (span < 1) return Grid->DisplToRealRow(NextNodeRow(ARow)) - 1;
  return Grid->DisplToRealRow(ARow) + span - 1;
}

void TNeoStringGrid::TState::SetNodeCollapsed(Integer ARow, bool Collapsed) {
  if (!NodeGraphic(ARow)) return;
  ChangeNodeFields(ARow, [Collapsed](TCellProperties::TNodeFields& node) { node.Collapsed = Collapsed; });
  for (Integer c = 0; c < Grid->GetColCount(); ++c) {
    if (!Grid->HasCellProperties(c, ARow)) continue;
    if (TObject* shared = Grid->GetGridObject(c, ARow); IsSharedCellLook(shared))
      Grid->SetGridObject(c, ARow, SharedCellLookCollapsed(shared, Collapsed));
    else
      Grid->GetCellProperties(c, ARow)->SetMergeCollaps(Collapsed);
  }
}

// ---------------------------------------------------------------------------------------------
// Making and removing nodes
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AddNode(Integer ARowReal, Integer Span) {
  if (Span <= 0) return;
  const Integer row = RealToDisplRow(ARowReal), col = GetNodeColumn();
  if (row < 0 || row >= GetRowCount()) return;
  if (!St().IsCellAddress(col, row)) return;
  // The node mark and the node's state beside it: the cell's own graphic is made when a caller
  // asks for it.
  St().PlaceCellGraphic(col, row, NodeMark());
  // Written where the node is held now (a reader on the way may have given the cell its graphic).
  if (TCellGraphic* held = St().HeldCellGraphic(col, row); held && held->GetCellType() == ctNode)
    St().SetNodeFieldsIn(col, row, *held, {Span, 0, row, false});
  // The rows in view among the node's (its span counts real rows) go one level down.
  St().ShiftNodeLevels(col, row, RealToDisplRow(ARowReal + Span), 1);
  // A node holding the node mark, its level set, takes the look that nodes alike share, its state
  // kept with its row, where it can.
  if (St().HeldCellGraphic(col, row) == NodeMark()) ShareNodeCellLook(col, row);
  if (St().FNumNodes == 0) InvalidateCol(RealToDisplCol(col));
  ++St().FNumNodes;
  if (GetCol() == 0 && GetColCount() > 1) SetCol(1);
}

void TNeoStringGrid::TState::TakeAlikeNode(Integer ARow, Integer Span) {
  const Integer col = Grid->GetNodeColumn();
  Grid->SetCellNodeFields(col, ARow, {Span, 0, ARow, false});
  ShiftNodeLevels(col, ARow + 1, Grid->RealToDisplRow(Grid->DisplToRealRow(ARow) + Span), 1);
  ++FNumNodes;
}

void TNeoStringGrid::TState::ShiftNodeLevels(Integer ACol, Integer From, Integer To, Integer Delta) {
  for (Integer r = From; r < To && r < Grid->GetRowCount(); ++r)
    Grid->SetCellNodeLevel(ACol, r, std::max(Grid->GetCellNodeLevel(ACol, r) + Delta, 0));
}

void TNeoStringGrid::TState::DropNode(Integer ARow) {
  const Integer span = Grid->GetNodeSpan(ARow), col = Grid->GetNodeColumn();
  ShiftNodeLevels(col, ARow, ARow + span, -1);
  Grid->RemoveCellGraphicOfType(col, ARow, ctNode);
  if (FNumNodes > 0) --FNumNodes;
}

void TNeoStringGrid::TState::LetGoOfNode(Integer ARow) {
  ShiftNodeLevels(Grid->GetNodeColumn(), ARow + 1, ARow + Grid->GetNodeSpan(ARow), -1);
  if (FNumNodes > 0) --FNumNodes;
}

void TNeoStringGrid::RemoveNode(Integer ARowReal) {
  ExpandNodeRows(ARowReal);
  const Integer row = RealToDisplRow(ARowReal);
  if (!IsNode(row)) return;
  St().DropNode(row);
  Invalidate();
}

void TNeoStringGrid::RemoveAllNodes() {
  for (Integer r = 0; r < GetRowCount(); ++r) {
    if (!IsNode(r)) continue;
    ExpandNode(DisplToRealRow(r));
    St().DropNode(r);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Expanding and contracting
// ---------------------------------------------------------------------------------------------
namespace {

// The display rows that contracting every node takes, each row taken once: Next skips the rows
// already taken (a find with path halving), so gathering nested blocks stays one pass.
class TRowCover {
public:
  explicit TRowCover(Integer Count) : FNext(static_cast<std::size_t>(Count) + 1) {
    for (std::size_t i = 0; i < FNext.size(); ++i) FNext[i] = static_cast<Integer>(i);
  }
  // The first row from Row on not taken yet (the count when none is).
  Integer Next(Integer Row) {
    auto at = [this](Integer R) -> Integer& { return FNext[static_cast<std::size_t>(R)]; };
    while (at(Row) != Row) {
      at(Row) = at(at(Row));
      Row = at(Row);
    }
    return Row;
  }
  void Take(Integer Row) { FNext[static_cast<std::size_t>(Row)] = Row + 1; }
  bool Taken(Integer Row) const { return FNext[static_cast<std::size_t>(Row)] != Row; }

private:
  std::vector<Integer> FNext;
};

// A node met bottom up and the rows of its block it took.
struct TNodeBlock {
  Integer Row;
  Integer Taken;
};

// The listed rows (ascending) out of a per-row vector, in one pass.
template <typename T>
void EraseListed(std::vector<T>& Values, const std::vector<Integer>& Rows) {
  std::size_t w = 0, p = 0;
  for (std::size_t i = 0; i < Values.size(); ++i) {
    if (p < Rows.size() && static_cast<std::size_t>(Rows[p]) == i) {
      ++p;
      continue;
    }
    Values[w++] = Values[i];
  }
  Values.resize(w);
}

}  // namespace

void TNeoStringGrid::ExpandNode(Integer ARowReal) {
  if (St().FCellNode->GetExpandOne()) {
    const Integer count = GetRowCount();
    for (Integer r = GetFixedRows(); r < count; ++r)
      if (IsNode(r) && !GetNodeState(r)) ContractNode(DisplToRealRow(r));
  }
  ExpandNodeRows(ARowReal);
}

void TNeoStringGrid::ExpandNodeRows(Integer ARowReal) {
  const Integer row = RealToDisplRow(ARowReal);
  if (!GetNodeState(row)) return;
  St().SetNodeCollapsed(row, false);
  const Integer first = ARowReal + 1, last = St().NodeBlockLast(row), span = GetNodeSpan(row);
  const Integer top = GetTopRow(), current = GetRow();
  const bool disjunct = St().FMouseActions->GetDisjunctRowSelect(), rowSelect = GetOptions().Contains(goRowSelect);
  const bool bracket = St().FNumCellControls == 0;
  {
    const auto restore = ScopeExit([&] {
      St().FMouseActions->SetDisjunctRowSelect(disjunct);
      if (bracket) EndUpdate();
    });
    St().FMouseActions->SetDisjunctRowSelect(false);
    if (rowSelect) SetOptions(GetOptions() - goRowSelect);
    if (bracket) BeginUpdate();
    if (St().FFilterType == ftSuppress) {
      UnSuppressRows(row + 1, row + span - 1);
      for (Integer r = row + 1; r < row + span && r < GetRowCount(); ++r)
        if (GetNodeState(r)) St().SetNodeCollapsed(r, false);
    } else {
      St().MergeBackHidden(St().FGridItems.ExtractIfWithin(first, last, [](const TGridItem& Item) { return !Item.GetFiltered(); }));
    }
    if (rowSelect) {
      SetOptions(GetOptions() + goRowSelect);
      SetRowEx(current);
      SetTopRow(top);
    }
  }
  CalcFooter(-1);
}

void TNeoStringGrid::ContractNode(Integer ARowReal) {
  HideInplaceEdit();
  const auto unforce = ScopeExit([&] { St().FForceSel = false; });
  St().FForceSel = true;
  const Integer row = RealToDisplRow(ARowReal);
  if (!IsNode(row) || GetNodeState(row)) return;
  const Integer last = St().NodeBlockLast(row);
  St().SetNodeCollapsed(row, true);
  if (St().FFilterType == ftSuppress) {
    SuppressRows(row + 1, RealToDisplRow(last + 1) - 1);
  } else {
    // A contracted node inside the block keeps its rows hidden and reads as expanded: expanding this
    // node later shows every row of the block.
    const Integer end = std::min(RealToDisplRow(last + 1), GetRowCount());
    for (Integer b = row + 1; b < end; ++b) {
      if (!GetNodeState(b)) continue;
      St().SetNodeCollapsed(b, false);
      if (TControl* control = GetCellControls(1, b + 1)) control->SetVisible(false);
    }
    HideRows(ARowReal + 1, last);
  }
  CalcFooter(-1);
}

void TNeoStringGrid::ToggleNode(Integer ARowReal) {
  const Integer row = RealToDisplRow(ARowReal);
  if (!IsNode(row)) return;
  if (GetNodeState(row))
    ExpandNode(ARowReal);
  else
    ContractNode(ARowReal);
}

void TNeoStringGrid::ExpandAll() {
  if (St().FFilterType == ftSuppress) {
    for (Integer r = GetFixedRows(); r < GetAllRowCount(); ++r)
      if (IsNode(r)) ExpandNode(DisplToRealRow(r));
    return;
  }
  RestoreAllHiddenRows();
  BeginUpdate();
  {
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
      if (IsNode(r)) St().SetNodeCollapsed(r, false);
  }
  if (GetSearchFooter()->GetVisible()) {
    SetWidth(GetWidth() + 1);
    SetWidth(GetWidth() - 1);
  }
  if (GetFloatingFooter()->GetVisible()) CalcFooter(-1);
}

void TNeoStringGrid::ContractAll() {
  // Takes the listed display rows (ascending) out as contracting takes a node's rows, in one pass:
  // the filter levels' compacting hide moves them, then their entries read as a node's again.
  const auto hideNodeRows = [this](const std::vector<Integer>& Rows) {
    if (Rows.empty()) return;
    const bool disjunct = St().FMouseActions->GetDisjunctRowSelect(), blocked = St().FBlockCellChanging;
    const auto unblock = ScopeExit([&] { St().FBlockCellChanging = blocked; });
    St().FBlockCellChanging = true;
    St().RunRowRemoval(true, [&] {
      const Integer top = GetTopRow(), current = GetRow();
      // HideRowList takes the rows' modified and disabled marks out.
      if (disjunct) EraseListed(St().FRowSelect, Rows);
      std::unique_ptr<TIntList> list(new TIntList(0, 0));
      list->SetCapacity(static_cast<Integer>(Rows.size()));
      for (const Integer r : Rows) list->Add(r);
      HideRowList(list.get());
      const Integer level = --St().FFilterLevel;
      for (Integer i = 0; i < St().FGridItems.Count(); ++i) {
        TGridItem* item = St().FGridItems.At(i);
        if (!item->GetFiltered() || item->GetLevel() != level) continue;
        item->SetFiltered(false);
        item->SetLevel(0);
      }
      St().FMaxRowCount = std::max(St().FMaxRowCount - static_cast<Integer>(Rows.size()), GetRowCount());
      St().PlaceRowAfterRemoval(current, top);
    });
  };
  if (St().FFilterType == ftSuppress) {
    for (Integer r = GetFixedRows(); r < GetAllRowCount(); ++r)
      if (IsNode(r)) ContractNode(DisplToRealRow(r));
    return;
  }
  bool expanded = false;
  for (Integer r = GetFixedRows(); r < GetRowCount() && !expanded; ++r) expanded = IsNode(r) && !GetNodeState(r);
  if (!expanded) return;
  BeginUpdate();
  {
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    // Only what nodes hid comes back: rows a filter level took away stay hidden.
    St().MergeBackHidden(St().FGridItems.ExtractIf([](const TGridItem& Item) { return !Item.GetFiltered(); }));
    // The node rows, in one pass over the rows that has the rows ahead read meanwhile (each row is
    // a block of memory of its own): a million rows are walked once, not once for each step below.
    std::vector<Integer> nodes;
    {
      grids::TCellStore::TColumnCursor ahead = ColumnCursor(GetNodeColumn());
      for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
        ahead.ReadAhead(r);
        if (IsNode(r)) nodes.push_back(r);
      }
    }
    for (const Integer r : nodes) St().SetNodeCollapsed(r, false);
    // Cell controls follow each node's own contraction; without them every block goes in one pass.
    // Bottom up either way: contracting a node moves no row above it.
    if (St().FNumCellControls > 0) {
      for (auto r = nodes.rbegin(); r != nodes.rend(); ++r) ContractNode(DisplToRealRow(*r));
    } else {
      // As node by node: each node takes the rows of its block no node below it took.
      const Integer count = GetRowCount();
      TRowCover cover(count);
      std::vector<TNodeBlock> blocks;
      for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        const Integer r = *node;
        const Integer end = std::min(RealToDisplRow(St().NodeBlockLast(r) + 1), count);
        Integer taken = 0;
        for (Integer x = cover.Next(r + 1); x < end; x = cover.Next(x)) {
          cover.Take(x);
          ++taken;
        }
        blocks.push_back({r, taken});
      }
      // A node inside another's block keeps its rows hidden and reads as expanded.
      for (const TNodeBlock& b : blocks) St().SetNodeCollapsed(b.Row, !cover.Taken(b.Row));
      std::vector<Integer> rows;
      for (Integer x = GetFixedRows(); x < count; ++x)
        if (cover.Taken(x)) rows.push_back(x);
      HideInplaceEdit();
      const auto unforce = ScopeExit([&] { St().FForceSel = false; });
      St().FForceSel = true;
      hideNodeRows(rows);
      // Each node tells of its rows as it would alone: from the row below it, bottom up.
      for (const TNodeBlock& b : blocks)
        if (b.Taken > 0) DoCellsChanged(TRect{0, b.Row + 1, GetColCount() - 1, b.Row + 1 + b.Taken});
    }
  }
  CellControlsUpdate(false);
  if (GetSearchFooter()->GetVisible()) {
    SetWidth(GetWidth() + 1);
    SetWidth(GetWidth() - 1);
  }
  CalcFooter(-1);
}

// ---------------------------------------------------------------------------------------------
// Parents and child rows
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::GetParentRow(Integer ARow) {
  if (!HasNodes()) return -1;
  Integer limit = 65535, fallback = -1;
  if (IsNode(ARow)) {
    limit = GetNodeLevel(ARow);
    fallback = ARow;
  }
  // Contracted nodes met on the way count their hidden rows out of the shown distance.
  Integer hidden = 0;
  for (Integer r = std::min(ARow, GetRowCount() - 1); r >= GetFixedRows(); --r) {
    if (!IsNode(r) || GetNodeLevel(r) >= limit) continue;
    const Integer span = GetNodeSpan(r);
    if (GetNodeState(r)) hidden += span - 1;
    if (ARow < r + span - hidden) return r;
  }
  return fallback;
}

void TNeoStringGrid::InsertNormalRow(Integer ARowReal) { InsertRows(RealToDisplRow(ARowReal), 1); }

void TNeoStringGrid::RemoveNormalRow(Integer ARow) {
  RemoveRows(ARow, 1);
  St().FMaxRowCount = std::max(St().FMaxRowCount - 1, GetRowCount());
}

// Each node the row joins shows its own rows first and then takes the row into its span, so that
// the expansion shows no row hidden otherwise just below its block.
void TNeoStringGrid::InsertChildRow(Integer ARowReal, Integer InsertAt) {
  Integer row = RealToDisplRow(ARowReal);
  Integer parent = IsNode(row) ? row : GetParentRow(row);
  const Integer parentReal = parent < 0 ? -1 : DisplToRealRow(parent);
  Integer level = 1;
  if (parent != -1) {
    ExpandNode(parentReal);
    parent = RealToDisplRow(parentReal);
    St().ChangeNodeCounts(parent, 1);
    level = GetNodeLevel(parent);
  }
  // Every enclosing node of a lower level grows by the row too.
  for (Integer a = parent, l = level; l > 1 && a != -1 && a >= GetFixedRows();) {
    a = GetParentRow(a - 1);
    if (a != -1 && GetNodeLevel(a) >= l) continue;
    l = 0;
    if (a == -1) break;
    const Integer real = DisplToRealRow(a);
    ExpandNode(real);
    a = RealToDisplRow(real);
    St().ChangeNodeCounts(a, 1);
    l = GetNodeLevel(a);
  }
  row = RealToDisplRow(ARowReal);
  const bool atNode = IsNode(row) && InsertAt == 0;
  const Integer at = atNode ? row + 1 : row + InsertAt;
  {
    // The new row opens right after the row in view above its place: the rows hidden there stay
    // below it (one may lie past the node's block), but for those of a block deeper than the new
    // row's (a contracted node's rows), which stay in their block above it.
    Integer after = DisplToRealRow(at - 1);
    while (IsHiddenRow(after + 1) && HiddenRowNodeLevel(*this, after + 1) > (parent != -1 ? level : 0)) ++after;
    St().ShiftHiddenRows(after, 1);
    const bool keep = St().FKeepHiddenIdx;
    const auto renumber = ScopeExit([&] { St().FKeepHiddenIdx = keep; });
    St().FKeepHiddenIdx = true;
    InsertRows(at, 1);
  }
  if (atNode) {
    // The node row's content moves into its first child; column 0 keeps its object.
    for (Integer c = 0; c < GetColCount(); ++c) {
      const Integer rc = DisplToRealCol(c);
      SetGridCell(rc, row + 1, GetGridCell(rc, row));
      SetGridCell(rc, row, String());
      if (rc == 0) continue;
      SetObjectEx(rc, row + 1, GetObjectEx(rc, row));
      SetObjectEx(rc, row, 0);
    }
  }
  if (parent != -1) SetCellNodeLevel(GetNodeColumn(), at, level);
}

void TNeoStringGrid::RemoveChildRow(Integer ARowReal) {
  const Integer row = RealToDisplRow(ARowReal);
  St().ShiftCellControlRows(DisplToRealRow(row), -1);
  Integer parent = GetParentRow(row);
  if (parent != -1) {
    const Integer level = GetNodeLevel(parent);
    if (GetNodeSpan(parent) > 1) St().ChangeNodeCounts(parent, -1);
    for (;;) {
      ExpandNode(DisplToRealRow(parent));
      if (GetNodeLevel(parent) <= 1) break;
      parent = GetParentRow(parent);
      if (parent == -1 || GetNodeLevel(parent) >= level) break;
      if (GetNodeSpan(parent) > 1) St().ChangeNodeCounts(parent, -1);
    }
  }
  DeleteRowRange(row, 1);
  St().FMaxRowCount = std::max(St().FMaxRowCount - 1, GetRowCount());
}

// ---------------------------------------------------------------------------------------------
// The glyph and the click on it
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::IsInNodeGlyph(Integer ARow, Integer X) {
  if (!FMouseActions->GetPreciseNodeClick()) return true;
  const TRect cell = Grid->CellRect(Grid->RealToDisplCol(Grid->GetNodeColumn()), 0);
  const Integer level = Grid->GetNodeLevel(ARow), indent = Grid->GetCellNode()->GetNodeIndent();
  Integer extent = 4, offset = 4;
  switch (Grid->GetCellNode()->GetNodeType()) {
    case cn3D: extent = 6; offset = 0; break;
    case cnGlyph: {
      TBitmap* glyph = Grid->GetCellNode()->GetExpandGlyph();
      const bool empty = glyph->GetEmpty();
      extent = empty ? 0 : glyph->GetWidth() / 2;
      offset = empty ? 0 : 2;
      break;
    }
    case cnLeaf: extent = 8; offset = 2; break;
    default: break;
  }
  // Right to left the glyph stands at the mirror of its place, the vertical scroll bar at the
  // client area's left: X is taken where the left-to-right layout of the cell has it, and the
  // glyph's left offset is not used.
  const Integer d = LayoutX(cell, X) - cell.left;
  if (MirrorsCells()) return (level - 1) * indent < d && d < extent + level * indent;
  return offset + (level - 1) * indent < d && d < extent + level * indent;
}

// Step: node glyphs expand and contract (all of them from a header node cell).
bool TNeoStringGrid::TState::PressNode(TPress& P) {
  if (P.RealCol != Grid->GetNodeColumn() || !Grid->IsNode(P.ARow) || !IsInNodeGlyph(P.ARow, P.X)) return false;
  if (P.ARow < Grid->GetFixedRows()) {
    if (FMouseActions->GetNodeAllExpandContract()) {
      bool contracted = GetHeaderNodeState(P.ARow);
      if (contracted)
        Grid->ExpandAll();
      else
        Grid->ContractAll();
      SetHeaderNodeState(P.ARow, !contracted);
    }
    return false;
  }
  Grid->St().FireMouseDown(P.Shift, P.X, P.Y);
  Grid->DoClickCell(P.ARow, P.ACol);
  Integer real = Grid->DisplToRealRow(P.ARow);
  bool allow = true;
  if (Grid->GetNodeState(P.ARow)) {
    if (Grid->OnBeforeExpandNode) Grid->OnBeforeExpandNode(Grid, P.ARow, real, allow);
    if (allow) {
      Grid->ExpandNode(real);
      if (Grid->OnExpandNode) Grid->OnExpandNode(Grid, P.ARow, real);
    }
  } else {
    if (Grid->OnBeforeContractNode) Grid->OnBeforeContractNode(Grid, P.ARow, real, allow);
    if (allow) {
      Grid->ContractNode(real);
      if (Grid->OnContractNode) Grid->OnContractNode(Grid, P.ARow, real);
    }
  }
  if (FMouseActions->GetMoveRowOnNodeClick()) Grid->SetRowEx(P.ARow);
  return true;
}

// No header node is contracted.
bool TNeoStringGrid::TState::GetHeaderNodeState(Integer ARow) {
  (void)ARow;
  return false;
}

// Nothing to store without header nodes.
void TNeoStringGrid::TState::SetHeaderNodeState(Integer ARow, bool Contracted) {
  (void)ARow;
  (void)Contracted;
}

TCellNodeLook TNeoStringGrid::TState::GetCellNodeLook() {
  TCellNode* node = Grid->GetCellNode();
  TCellNodeLook look;
  look.NodeType = node->GetNodeType();
  look.Color = node->GetColor();
  look.NodeColor = node->GetNodeColor();
  look.ShowTree = node->GetShowTree();
  look.TreeColor = node->GetTreeColor();
  look.ExpandGlyph = node->GetExpandGlyph();
  look.ContractGlyph = node->GetContractGlyph();
  return look;
}
