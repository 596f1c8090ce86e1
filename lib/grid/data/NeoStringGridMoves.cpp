// TNeoStringGrid: moving blocks of rows, the column-order queries and the steps of a column or row
// move that follow the grid's data: group header texts, filter items and modified flags.
#include <algorithm>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/GridIndexMove.h"

namespace {

// The texts and properties references (with a node level the row keeps) of one row over every
// stored column.
struct TSavedRow {
  std::vector<String> Texts;
  std::vector<TBaseGrid::TCellSlot> Slots;
};

// The entries of a per-row list (0 past its end; none when it has none) as they stand once Count rows moved from From to
// To, To counted among the rows left after the move took them out.
std::vector<Integer> MovedEntries(const TIntList& List, Integer From, Integer To, Integer Count) {
  if (List.GetCount() == 0) return {};
  std::vector<Integer> entries(static_cast<std::size_t>(std::max(List.GetCount(), From + Count)), 0);
  for (Integer i = 0; i < List.GetCount(); ++i) entries[static_cast<std::size_t>(i)] = List.GetInteger(i);
  const auto first = entries.begin() + From;
  std::vector<Integer> moved(first, first + Count);
  entries.erase(first, first + Count);
  if (static_cast<Integer>(entries.size()) < To) entries.resize(static_cast<std::size_t>(To), 0);
  entries.insert(entries.begin() + To, moved.begin(), moved.end());
  return entries;
}

void SetEntries(TIntList& List, const std::vector<Integer>& Entries) {
  List.Clear();
  for (const Integer e : Entries) List.Add(e);
}

}  // namespace

// The rows leave with RemoveRowsEx, which drops their properties references without freeing them,
// and come back as fresh rows of the default height that take the saved references again; the
// hidden rows of contracted nodes among them go along, the other hidden rows stay among the rows
// they were hidden among. The removal leaves heights where they were and the insertion shifts
// them, so every other row gets its own height back afterwards.
void TNeoStringGrid::MoveRows(Integer FromIndex, Integer ToIndex, Integer Count) {
  if (FromIndex == ToIndex || Count <= 0 || FromIndex < 0 || ToIndex < 0 || FromIndex >= GetRowCount()) return;
  Count = St().MovedRowCount(FromIndex, std::min(Count, GetRowCount() - FromIndex));
  // The cells a row carries past the columns (a grouped grid keeps some there) move with it.
  const Integer cols = St().RowColumns();
  // Each row's height by the row it will show: -1 where the moved rows land.
  std::vector<Integer> heights;
  heights.reserve(static_cast<std::size_t>(GetRowCount()));
  for (Integer r = 0; r < GetRowCount(); ++r)
    if (r < FromIndex || r >= FromIndex + Count) heights.push_back(GetRowHeights(r));
  std::vector<TSavedRow> saved(static_cast<std::size_t>(Count));
  for (Integer k = 0; k < Count; ++k) {
    TSavedRow& row = saved[static_cast<std::size_t>(k)];
    for (Integer c = 0; c < cols; ++c) {
      row.Texts.push_back(GetGridCell(c, FromIndex + k));
      row.Slots.push_back(GetCellSlot(c, FromIndex + k));
    }
  }
  if (FromIndex + Count < ToIndex) ToIndex -= Count;
  const Integer landing = std::min(ToIndex, GetRowCount() - Count);
  const std::vector<Integer> modified = MovedEntries(*St().FModifiedRows, FromIndex, landing, Count);
  const std::vector<Integer> enabled = MovedEntries(*St().FEnabledRows, FromIndex, landing, Count);
  // A block of every normal row leaves the fixed rows alone for a moment, and the class library's
  // grid then lowers their count: they are fixed again once the block is back.
  const Integer fixedRows = GetFixedRows();
  TState::TLiftedRows lifted = St().LiftMovedRows(FromIndex, Count);
  {
    const bool keep = St().FKeepHiddenIdx;
    const auto renumber = ScopeExit([&] { St().FKeepHiddenIdx = keep; });
    St().FKeepHiddenIdx = true;
    RemoveRowsEx(FromIndex, Count);
    // A target past the rows left puts the block at their end.
    ToIndex = std::min(ToIndex, GetRowCount());
    St().LandMovedRows(ToIndex, std::move(lifted));
    InsertRows(ToIndex, Count);
  }
  if (GetFixedRows() < fixedRows && fixedRows < GetRowCount()) SetFixedRows(fixedRows);
  // The rows' modified and disabled marks go with them.
  if (GetShowModified()->GetEnabled()) SetEntries(*St().FModifiedRows, modified);
  SetEntries(*St().FEnabledRows, enabled);
  for (Integer k = 0; k < Count; ++k) {
    const TSavedRow& row = saved[static_cast<std::size_t>(k)];
    for (Integer c = 0; c < cols; ++c) {
      SetGridCell(c, ToIndex + k, row.Texts[static_cast<std::size_t>(c)]);
      SetCellSlot(c, ToIndex + k, row.Slots[static_cast<std::size_t>(c)]);
    }
  }
  heights.insert(heights.begin() + ToIndex, static_cast<std::size_t>(Count), -1);
  for (Integer r = 0; r < GetRowCount() && r < static_cast<Integer>(heights.size()); ++r) {
    const Integer h = heights[static_cast<std::size_t>(r)];
    if (h >= 0 && GetRowHeights(r) != h) SetRowHeights(r, h);
  }
  Invalidate();
}

Integer TNeoStringGrid::TState::MovedRowCount(Integer FromIndex, Integer Count) {
  if (!Grid->HasNodes()) return Count;
  const Integer rows = Grid->GetRowCount();
  for (Integer d = FromIndex; d < FromIndex + Count && d < rows; ++d) {
    if (!Grid->IsNode(d) || !Grid->GetNodeState(d)) continue;
    const Integer last = std::min(NodeBlockLast(d), Grid->GetAllRowCount() - 1);
    Count = std::max(Count, Grid->RealToDisplRow(last + 1) - FromIndex);
  }
  return std::min(Count, rows - FromIndex);
}

TNeoStringGrid::TState::TLiftedRows TNeoStringGrid::TState::LiftMovedRows(Integer FromIndex, Integer Count) {
  TLiftedRows lifted;
  lifted.Count = Count;
  if (!Grid->St().HasHiddenRows()) return lifted;
  // The real rows of the move, ascending: the shown ones, then the hidden rows of the blocks.
  std::vector<Integer> leaving;
  std::vector<std::pair<Integer, Integer>> blocks;
  for (Integer d = FromIndex; d < FromIndex + Count; ++d) {
    leaving.push_back(Grid->DisplToRealRow(d));
    if (Grid->IsNode(d) && Grid->GetNodeState(d)) blocks.emplace_back(leaving.back() + 1, NodeBlockLast(d));
  }
  // A block inside one taken before finds its rows gone already.
  for (const auto& [first, last] : blocks) {
    TGridItems::TEntries rows = FGridItems.ExtractIfWithin(first, last, [](const TGridItem&) { return true; });
    for (TGridItem& item : rows) lifted.Hidden.push_back(std::move(item));
  }
  const auto shown = static_cast<std::ptrdiff_t>(leaving.size());
  for (const TGridItem& item : lifted.Hidden) leaving.push_back(item.GetIdx());
  std::inplace_merge(leaving.begin(), leaving.begin() + shown, leaving.end());
  lifted.Count = static_cast<Integer>(leaving.size());
  // The hidden rows that stay close up over the rows leaving before them.
  std::size_t before = 0;
  for (Integer i = FGridItems.LowerBound(leaving.front()); i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.At(i);
    while (before < leaving.size() && leaving[before] < item->GetIdx()) ++before;
    item->SetIdx(item->GetIdx() - static_cast<Integer>(before));
  }
  for (TGridItem& item : lifted.Hidden)
    item.SetIdx(static_cast<Integer>(std::lower_bound(leaving.begin(), leaving.end(), item.GetIdx()) - leaving.begin()));
  return lifted;
}

// The rows open before the row shown at ToIndex (after the hidden rows above it, a contracted
// node's block say), or past every hidden row at the end.
void TNeoStringGrid::TState::LandMovedRows(Integer ToIndex, TLiftedRows Lifted) {
  if (FGridItems.Empty() && Lifted.Hidden.empty()) return;
  const Integer at = FGridItems.DisplToReal(ToIndex);
  FGridItems.Shift(at - 1, Lifted.Count);
  for (TGridItem& item : Lifted.Hidden) item.SetIdx(at + item.GetIdx());
  FGridItems.Merge(std::move(Lifted.Hidden));
}

Integer TNeoStringGrid::ColumnAtPosition(Integer Pos) {
  if (St().FColumnOrder->GetCount() == 0) SetColumnOrder();
  if (Pos < 0 || Pos >= St().FColumnOrder->GetCount()) return Pos;
  Integer result = St().FColumnOrder->GetInteger(Pos);
  if (GetGroupColumn() != -1 && result >= GetGroupColumn()) ++result;
  return result;
}

Integer TNeoStringGrid::ColumnByHeader(const String& AValue) {
  if (GetRowCount() == 0) return -1;
  for (Integer c = 0; c < TotalColCount(); ++c)
    if (GetCellsEx(c, 0) == AValue) return c;
  return -1;
}

// While grouped, the node rows hold the group texts in column 1, where UnGroup reads them (the
// first normal column of a grid with one fixed column): when a move brings another column to that
// place (the column moved there, or the one beside it when the column there moves away or a column
// moves past it), the texts go to that column. A node row whose cell there is empty keeps its
// cells as they are, so that no text is overwritten by an empty one.
void TNeoStringGrid::TState::KeepGroupHeaderTexts(Integer FromIndex, Integer ToIndex) {
  if (Grid->GetGroupColumn() < Grid->GetFixedCols() || FromIndex == ToIndex) return;
  const Integer place = Grid->RealToDisplCol(1);
  Integer next = place;   // the display column that comes to the place
  if (ToIndex == place) next = FromIndex;
  else if (FromIndex <= place && ToIndex > place) next = place + 1;
  else if (FromIndex >= place && ToIndex < place) next = place - 1;
  if (next == place) return;
  const Integer to = Grid->DisplToRealCol(next), from = Grid->DisplToRealCol(place);
  for (Integer r = Grid->GetFixedRows(); r < Grid->GetRowCount() - FFixedFooters; ++r) {
    if (!Grid->IsNode(r)) continue;
    String text = Grid->GetGridCell(from, r);
    if (text.empty()) continue;
    Grid->SetGridCell(to, r, std::move(text));
    Grid->SetGridCell(from, r, String());
  }
}

void TNeoStringGrid::TState::MoveFilterColumns(Integer RFrom, Integer RTo) {
  for (Integer i = 0; i < FFilter->GetCount(); ++i) {
    TFilterData* item = FFilter->GetItems(i);
    item->SetColumn(static_cast<SmallInt>(IndexAfterMove(item->GetColumn(), RFrom, RTo)));
  }
}

// The row's disabled mark goes with it too.
void TNeoStringGrid::TState::MoveModifiedFlag(Integer FromIndex, Integer ToIndex) {
  const auto move = [&](TIntList& List) {
    while (List.GetCount() <= std::max({Grid->GetRowCount(), FromIndex, ToIndex})) List.Add(0);
    List.Move(FromIndex, ToIndex);
  };
  if (Grid->GetShowModified()->GetEnabled()) move(*FModifiedRows);
  if (FEnabledRows->GetCount() > 0) move(*FEnabledRows);
}
