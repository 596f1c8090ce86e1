// TNeoStringGrid: suppressed rows and columns: size 0, the size to come back recorded per display
// row (column) in the suppression lists, which the count writers extend for every new row (column).
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace {
// The recorded size at Index; 0 past the list.
Integer Recorded(const TIntList& Sizes, Integer Index) {
  return Index >= 0 && Index < Sizes.GetCount() ? Sizes.GetInteger(Index) : 0;
}
}  // namespace

void TNeoStringGrid::SuppressRow(Integer Index) {
  if (Index < 0 || Index >= GetRowCount() || GetRowHeights(Index) <= 0) return;
  while (St().FSuppressRowSizes->GetCount() <= Index) St().FSuppressRowSizes->Add(0);
  St().FSuppressRowSizes->SetInteger(Index, GetRowHeights(Index));
  SetRowHeights(Index, 0);
}

void TNeoStringGrid::SuppressRows(Integer FromRow, Integer ToRow) {
  for (Integer r = FromRow; r <= ToRow; ++r) SuppressRow(r);
}

// The recorded height, whether or not the row is suppressed.
void TNeoStringGrid::UnSuppressRow(Integer Index) {
  if (Index < 0 || Index >= GetRowCount() || Index >= St().FSuppressRowSizes->GetCount()) return;
  SetRowHeights(Index, St().FSuppressRowSizes->GetInteger(Index));
}

void TNeoStringGrid::UnSuppressRows(Integer Index, Integer ToRow) {
  for (Integer r = Index; r <= ToRow; ++r) UnSuppressRow(r);
}

void TNeoStringGrid::UnSuppressAllOpenRows() {
  for (Integer r = 0; r <= GetLastRow();) {
    if (IsNode(r) && GetNodeState(r)) {
      // A contracted node keeps its block as it is; a span below 1 still moves on.
      r += std::max(GetNodeSpan(r), 1);
      continue;
    }
    const Integer recorded = Recorded(*St().FSuppressRowSizes, r);
    if (recorded > 0 && GetRowHeights(r) == 0) SetRowHeights(r, recorded);
    ++r;
  }
}

void TNeoStringGrid::UnSuppressAllRows() {
  for (Integer r = 0; r < GetRowCount(); ++r) {
    const Integer recorded = Recorded(*St().FSuppressRowSizes, r);
    if (recorded > 0 && GetRowHeights(r) == 0) SetRowHeights(r, recorded);
  }
  St().FSuppressRowSizes->Clear();
  for (Integer r = 0; r < GetRowCount(); ++r) St().FSuppressRowSizes->Add(GetRowHeights(r));
}

bool TNeoStringGrid::IsSuppressedColumn(Integer Index) {
  return Index >= 0 && Index < GetColCount() && GetColWidths(Index) == 0 && Recorded(*St().FSuppressColSizes, Index) != 0;
}

// The recorded width, whether or not the column is suppressed.
void TNeoStringGrid::UnSuppressColumn(Integer Index) {
  if (Index < 0 || Index >= GetColCount() || Index >= St().FSuppressColSizes->GetCount()) return;
  SetColWidths(Index, St().FSuppressColSizes->GetInteger(Index));
}

void TNeoStringGrid::UnSuppressAllColumns() {
  for (Integer c = 0; c < GetColCount(); ++c) {
    const Integer recorded = Recorded(*St().FSuppressColSizes, c);
    if (recorded > 0 && GetColWidths(c) == 0) SetColWidths(c, recorded);
  }
  St().FSuppressColSizes->Clear();
  for (Integer c = 0; c < GetColCount(); ++c) St().FSuppressColSizes->Add(GetColWidths(c));
}
