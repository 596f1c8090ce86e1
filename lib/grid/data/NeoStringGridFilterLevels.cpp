// TNeoStringGrid: filter levels: hiding a list of display rows as one level in one compacting pass,
// and merging hidden rows back in one bottom-up pass (the last level, or every hidden row).
//
// Rows move between display positions as whole stored rows (pointer exchanges), never cell by cell.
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
  // The entries take the real index of each listed row, read before any row leaves; rows that do
  // not exist or break the ascending order are passed over.
  std::vector<Integer> listed;
  std::vector<std::unique_ptr<TGridItem>> items;
  listed.reserve(static_cast<std::size_t>(RowList->GetCount()));
  items.reserve(static_cast<std::size_t>(RowList->GetCount()));
  for (Integer i = 0; i < RowList->GetCount(); ++i) {
    const Integer r = RowList->GetInteger(i);
    if (r < 0 || r >= count || (!listed.empty() && r <= listed.back())) continue;
    listed.push_back(r);
    items.push_back(RowToItem(r, DisplToRealRow(r)));
    items.back()->SetLevel(FFilterLevel);
    items.back()->SetFiltered(true);
  }
  ++FFilterLevel;
  BeginUpdate();
  Integer w = 0;
  {
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    std::size_t p = 0;
    for (Integer i = 0; i < count; ++i) {
      if (p < listed.size() && listed[p] == i) {
        ++p;
        continue;
      }
      if (i != w) {
        ExchangeStoredRows(w, i);
        SetRowHeights(w, GetRowHeights(i));
      }
      ++w;
    }
    FGridItems.Merge(std::move(items));
    // The rows past the new count hold the hidden rows' cells, whose objects the entries now hold.
    ResetStoredRows(w, count - w);
    SetRowCountAsPlaced(w);
  }
  CellControlsUpdate(false);
}

void TNeoStringGrid::UnHideRowList() {
  const Integer level = FFilterLevel - 1;
  if (level < 0) return;
  MergeBackHidden([level](const TGridItem& Item) { return Item.GetFiltered() && Item.GetLevel() == level; });
}

void TNeoStringGrid::RestoreAllHiddenRows() {
  MergeBackHidden([](const TGridItem&) { return true; });
}

void TNeoStringGrid::MergeBackHidden(const std::function<bool(const TGridItem&)>& Returns) {
  if (FGridItems.Empty()) return;
  auto back = FGridItems.ExtractIf(Returns);
  const auto m = static_cast<Integer>(back.size());
  if (m == 0) {
    CellControlsUpdate(false);
    return;
  }
  // Each returning row lands at its real index less the rows that stay hidden below it.
  std::vector<Integer> target(back.size());
  for (Integer i = 0, q = 0; i < m; ++i) {
    const Integer idx = back[static_cast<std::size_t>(i)]->GetIdx();
    while (q < FGridItems.Count() && FGridItems.At(q)->GetIdx() < idx) ++q;
    target[static_cast<std::size_t>(i)] = idx - q;
  }
  if (GetRow() >= GetRowCount()) FocusCell(GetFixedCols(), GetFixedRows());
  const Integer r0 = GetRowCount();
  const bool footer = FloatingFooterVisible();
  BeginUpdate();
  {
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
    // From the bottom: every row above the next target is either a returning row or a shown row
    // moving down; the rows a move leaves behind are empty ones from the end.
    for (Integer t = limit - 1, q = m - 1; t >= 0 && q >= 0; --t) {
      if (target[static_cast<std::size_t>(q)] == t) {
        ItemToRow(*back[static_cast<std::size_t>(q)], t);
        --q;
      } else {
        ExchangeStoredRows(s, t);
        SetRowHeights(t, GetRowHeights(s));
        --s;
      }
    }
  }
  CellControlsUpdate(false);
}
