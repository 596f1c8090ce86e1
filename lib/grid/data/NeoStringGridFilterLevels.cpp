// TNeoStringGrid: filter levels: hiding a list of display rows as one level in one compacting pass,
// and merging hidden rows back in one bottom-up pass (the last level, or every hidden row).
//
// Rows move between display positions as whole stored rows, never cell by cell: the cell store takes
// the listed rows out and closes up, or spreads the rows to let the returning ones in, in one pass.
#include <algorithm>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoGridFreshMemoryInternal.h"
#include "lib/grid/data/NeoLevelRowsInternal.h"
#include "lib/grid/data/NeoRowSideListsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

void TNeoStringGrid::HideRowList(TIntList* RowList) {
  if (!RowList) return;
  const bool hide = St().FFilterType != ftSuppress;
  // The grid never loses all its rows: the first listed row stays.
  if (hide && RowList->GetCount() > 0 && RowList->GetCount() == GetRowCount()) RowList->Delete(0);
  // Suppressing takes each listed row, in the list's order.
  if (!hide) {
    for (const Pointer item : *RowList) SuppressRow(TIntList::FromItem(item));
    CellControlsUpdate(false);
    return;
  }
  // Rows that do not exist or break the ascending order are passed over.
  const Integer count = GetRowCount();
  TLevelRows listed(count);
  for (Integer i = 0, last = -1; i < RowList->GetCount(); ++i) {
    const Integer r = RowList->GetInteger(i);
    if (r < 0 || r >= count || r <= last) continue;
    listed.Add(r);
    last = r;
  }
  St().HideLevel(listed);
}

void TNeoStringGrid::TState::HideLevel(TLevelRows& Listed) {
  if (FFilterType == ftSuppress) {
    Listed.ForEach([this](Integer R) { Grid->SuppressRow(R); });
    Grid->CellControlsUpdate(false);
    return;
  }
  const Integer count = Grid->GetRowCount();
  if (!Listed.Empty() && Listed.Count() == count) Listed.RemoveFirst();
  const TLevelRows& listed = Listed;
  const auto taken = static_cast<std::size_t>(listed.Count());
  // The listed rows leave the cell store whole and the others close up, in one pass; each row goes
  // straight into its entry, with the real index and the height it had before any row moved.
  // The listed rows ascend, so the entries already there below each of them (a display row is its
  // real row less the hidden rows below it) are found onward from those of the row before, in
  // steps that double: a level costs its rows and a search among the entries, not a walk over
  // every entry hidden before it.
  const Integer before = FGridItems.Count(), columns = RowColumns(), level = FFilterLevel;
  const bool ownHeights = Grid->HasOwnRowHeights();
  const Integer defaultHeight = Grid->GetDefaultRowHeight();
  Integer below = 0;
  const auto realRow = [&](Integer Display) {
    const auto hiddenBelow = [&](Integer At) { return FGridItems.At(At)->GetIdx() - At <= Display; };
    Integer step = 1;
    while (below + step <= before && hiddenBelow(below + step - 1)) {
      below += step;
      step *= 2;
    }
    for (Integer hi = std::min(below + step - 1, before); below < hi;) {
      const Integer mid = below + (hi - below) / 2;
      if (hiddenBelow(mid))
        below = mid + 1;
      else
        hi = mid;
    }
    return Display + below;
  };
  // Room for the entries on whole huge pages (see neogridmemory); the block is made room for the
  // levels to come as well (the next keys typed), the rows shown now being the most they take away,
  // so that they neither copy the entries into a larger block nor take more fresh memory than
  // their own entries.
  if (taken > 0) FGridItems.Reserve(neogridmemory::RoomFor<TGridItem>(static_cast<std::size_t>(before + count)));
  const std::size_t room = taken == 0 ? 0 : neogridmemory::RoomFor<TGridItem>(before + taken) - before;
  FGridItems.ReadyRoom(room);
  FGridItems.MergeBuilt(room, [&](auto Add) {
    // The entries first, in one plain loop; then each row into its entry as the store hands it out.
    listed.ForEach([&](Integer Display) {
      Add(TGridItem::TDetachedRow(), columns, realRow(Display), ownHeights ? Grid->GetRowHeights(Display) : defaultHeight, level);
    });
    TGridItem* entries = FGridItems.At(before);
    Grid->ExtractMarkedStoredRows(listed.Words(), count, [entries](std::size_t K, TGridItem::TDetachedRow&& Row) {
      entries[K].PutWholeRow(std::move(Row));
    });
  });
  // The rows leave their modified and disabled marks behind: the rows below keep their own.
  if (Grid->GetShowModified()->GetEnabled()) row_side_lists::DropListedEntries(*FModifiedRows, listed);
  row_side_lists::DropListedEntries(*FEnabledRows, listed);
  ++FFilterLevel;
  Grid->BeginUpdate();
  {
    const auto endUpdate = ScopeExit([&] { Grid->EndUpdate(); });
    // The heights of the rows that stay follow their rows up (all of them the default height
    // unless some row has its own).
    if (ownHeights) {
      Integer w = listed.Empty() ? count : listed.First();
      for (Integer i = w; i < count; ++i) {
        if (listed.Has(i)) continue;
        if (i != w) Grid->SetRowHeights(w, Grid->GetRowHeights(i));
        ++w;
      }
    }
    SetRowCountAsPlaced(count - listed.Count());
  }
  Grid->CellControlsUpdate(false);
}

void TNeoStringGrid::UnHideRowList() {
  const Integer level = St().FFilterLevel - 1;
  if (level < 0) return;
  St().MergeBackHidden(
      St().FGridItems.ExtractIf([level](const TGridItem& Item) { return Item.GetFiltered() && Item.GetLevel() == level; }));
}

void TNeoStringGrid::RestoreAllHiddenRows() {
  St().MergeBackHidden(St().FGridItems.ExtractIf([](const TGridItem&) { return true; }));
}

void TNeoStringGrid::TState::MergeBackHidden(TGridItems::TEntries Returning) {
  const auto m = static_cast<Integer>(Returning.size());
  if (m == 0) {
    // With nothing hidden at all there is nothing to update either.
    if (!FGridItems.Empty()) Grid->CellControlsUpdate(false);
    return;
  }
  // Each returning row lands at its real index less the rows that stay hidden below it.
  TGridItems::TNumbers target = FGridItems.LendNumbers();
  const auto keepTarget = ScopeExit([&] { FGridItems.KeepNumbers(std::move(target)); });
  target.reserve(Returning.size());
  const Integer staying = FGridItems.Count();
  // The entries that stay below the first returning row are counted by a search, not a walk: a
  // node's block going back costs its own rows.
  for (Integer i = 0, q = FGridItems.LowerBound(Returning.front().GetIdx()); i < m; ++i) {
    const Integer idx = Returning[static_cast<std::size_t>(i)].GetIdx();
    while (q < staying && FGridItems.At(q)->GetIdx() < idx) ++q;
    target.push_back(idx - q);
  }
  if (Grid->GetRow() >= Grid->GetRowCount()) Grid->FocusCell(Grid->GetFixedCols(), Grid->GetFixedRows());
  const Integer r0 = Grid->GetRowCount();
  const bool footer = Grid->GetFloatingFooter()->GetVisible();
  Grid->BeginUpdate();
  {
    // The whole grid is repainted when the bracket closes.
    const auto endUpdate = ScopeExit([&] { Grid->EndUpdate(); });
    // What the store keeps past the count belongs to no row.
    FreeRowObjects(r0, m);
    Grid->ResetStoredRows(r0, m);
    SetRowCountAsPlaced(r0 + m);
    Integer limit = Grid->GetRowCount(), s = r0 - 1;
    if (footer) {
      Grid->ExchangeStoredRows(s, limit - 1);
      Grid->SetRowHeights(limit - 1, Grid->GetRowHeights(s));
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
    // shown row moving down; the store then places the rows the same way in one pass. While no row
    // has a height of its own the rows moving down keep the default, and only a returning row of
    // another height needs one (a row written here is never read as a row moving down: those lie
    // above every target still to come).
    if (Grid->HasOwnRowHeights()) {
      for (Integer t = limit - 1, q = m - 1, from = s; q >= 0; --t) {
        if (target[static_cast<std::size_t>(q)] == t)
          Grid->SetRowHeights(t, Returning[static_cast<std::size_t>(q--)].GetHeight());
        else
          Grid->SetRowHeights(t, Grid->GetRowHeights(from--));
      }
    } else {
      const Integer defaultHeight = Grid->GetDefaultRowHeight();
      for (std::size_t q = Returning.size(); q-- > 0;)
        if (Returning[q].GetHeight() != defaultHeight) Grid->SetRowHeights(target[q], Returning[q].GetHeight());
    }
    bool cellByCell = false;
    Grid->MergeStoredRows(s + 1, target, [&](std::size_t Q) {
      if (Returning[Q].HoldsWholeRow()) return Returning[Q].TakeWholeRow();
      cellByCell = true;
      return TGridItem::TDetachedRow();
    });
    for (std::size_t q = 0; cellByCell && q < Returning.size(); ++q)
      if (!Returning[q].HoldsWholeRow()) ItemCellsToRow(Returning[q], target[q]);
    // The rows come back unmarked; the others keep their marks.
    if (Grid->GetShowModified()->GetEnabled()) row_side_lists::SpreadZeros(*FModifiedRows, target);
    row_side_lists::SpreadZeros(*FEnabledRows, target);
  }
  FGridItems.KeepBuffer(std::move(Returning));
  Grid->CellControlsUpdate(false);
}
