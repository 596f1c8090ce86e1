// TNeoStringGrid: filter levels: hiding a list of display rows as one level in one compacting pass,
// and merging hidden rows back in one bottom-up pass (the last level, or every hidden row).
//
// Rows move between display positions as whole stored rows, never cell by cell: the cell store takes
// the listed rows out and closes up, or spreads the rows to let the returning ones in, in one pass.
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "platform/rtl/ScopeGuard.h"

void TNeoStringGrid::HideRowList(TIntList* RowList) {
  if (!RowList) return;
  if (FFilterType == ftSuppress) {
    for (Integer i = 0; i < RowList->GetCount(); ++i) SuppressRow(RowList->GetInteger(i));
    CellControlsUpdate(false);
    return;
  }
  // The grid never loses all its rows: the first listed row stays.
  if (RowList->GetCount() > 0 && RowList->GetCount() == GetRowCount()) RowList->Delete(0);
  const Integer count = GetRowCount();
  // Rows that do not exist or break the ascending order are passed over.
  std::vector<Integer> listed;
  listed.reserve(static_cast<std::size_t>(RowList->GetCount()));
  for (Integer i = 0; i < RowList->GetCount(); ++i) {
    const Integer r = RowList->GetInteger(i);
    if (r < 0 || r >= count || (!listed.empty() && r <= listed.back())) continue;
    listed.push_back(r);
  }
  // Each entry takes the real index and the height its row had before any row moved (while no row
  // is hidden the real index is the display row); the listed rows leave the store whole and the
  // others close up, in one pass.
  std::vector<Integer> reals;
  if (!FGridItems.Empty()) {
    reals.resize(listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k) reals[k] = DisplToRealRow(listed[k]);
  }
  std::vector<TGridItem::TDetachedRow> rows = ExtractStoredRows(listed, count);
  const Integer columns = TotalColCount(), level = FFilterLevel;
  FGridItems.MergeMade(listed.size(), [&](std::size_t K) {
    TGridItem item(std::move(rows[K]), columns, reals.empty() ? listed[K] : reals[K], GetRowHeights(listed[K]));
    item.SetLevel(level);
    item.SetFiltered(true);
    return item;
  });
  ++FFilterLevel;
  BeginUpdate();
  {
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    // The heights of the rows that stay follow their rows up.
    Integer w = listed.empty() ? count : listed.front();
    for (Integer i = w, p = 0; i < count; ++i) {
      if (p < static_cast<Integer>(listed.size()) && listed[static_cast<std::size_t>(p)] == i) {
        ++p;
        continue;
      }
      if (i != w) SetRowHeights(w, GetRowHeights(i));
      ++w;
    }
    SetRowCountAsPlaced(w);
  }
  CellControlsUpdate(false);
}

void TNeoStringGrid::UnHideRowList() {
  const Integer level = FFilterLevel - 1;
  if (level < 0) return;
  MergeBackHidden(
      FGridItems.ExtractIf([level](const TGridItem& Item) { return Item.GetFiltered() && Item.GetLevel() == level; }));
}

void TNeoStringGrid::RestoreAllHiddenRows() {
  MergeBackHidden(FGridItems.ExtractIf([](const TGridItem&) { return true; }));
}

void TNeoStringGrid::MergeBackHidden(std::vector<TGridItem> Returning) {
  const auto m = static_cast<Integer>(Returning.size());
  if (m == 0) {
    // With nothing hidden at all there is nothing to update either.
    if (!FGridItems.Empty()) CellControlsUpdate(false);
    return;
  }
  // Each returning row lands at its real index less the rows that stay hidden below it.
  std::vector<Integer> target(Returning.size());
  for (Integer i = 0, q = 0; i < m; ++i) {
    const Integer idx = Returning[static_cast<std::size_t>(i)].GetIdx();
    while (q < FGridItems.Count() && FGridItems.At(q)->GetIdx() < idx) ++q;
    target[static_cast<std::size_t>(i)] = idx - q;
  }
  if (GetRow() >= GetRowCount()) FocusCell(GetFixedCols(), GetFixedRows());
  const Integer r0 = GetRowCount();
  const bool footer = FloatingFooterVisible();
  BeginUpdate();
  {
    // The whole grid is repainted when the bracket closes.
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    // What the store keeps past the count belongs to no row.
    FreeRowObjects(r0, m);
    ResetStoredRows(r0, m);
    SetRowCountAsPlaced(r0 + m);
    Integer limit = GetRowCount(), s = r0 - 1;
    if (footer) {
      ExchangeStoredRows(s, limit - 1);
      SetRowHeights(limit - 1, GetRowHeights(s));
      --limit;
      --s;
    }
    // Rows of an index past the grid's end come last, in their order.
    for (Integer i = 0; i < m; ++i) {
      Integer& t = target[static_cast<std::size_t>(i)];
      if (i > 0) t = std::max(t, target[static_cast<std::size_t>(i - 1)] + 1);
      t = std::min(t, limit - m + i);
    }
    // The heights from the bottom: every row above the next target is either a returning row or a
    // shown row moving down; the store then places the rows the same way in one pass.
    for (Integer t = limit - 1, q = m - 1, from = s; q >= 0; --t) {
      if (target[static_cast<std::size_t>(q)] == t)
        SetRowHeights(t, Returning[static_cast<std::size_t>(q--)].GetHeight());
      else
        SetRowHeights(t, GetRowHeights(from--));
    }
    std::vector<TGridItem::TDetachedRow> rows(Returning.size());
    for (std::size_t q = 0; q < Returning.size(); ++q)
      if (TGridItem::TDetachedRow* whole = Returning[q].WholeRow()) rows[q] = std::move(*whole);
    MergeStoredRows(s + 1, target, rows);
    for (std::size_t q = 0; q < Returning.size(); ++q)
      if (!Returning[q].WholeRow()) ItemCellsToRow(Returning[q], target[q]);
  }
  FGridItems.KeepBuffer(std::move(Returning));
  CellControlsUpdate(false);
}
