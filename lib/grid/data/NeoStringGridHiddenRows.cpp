// TNeoStringGrid: hidden rows: the real/display row maps of the hidden-row store, hiding rows by
// real range and showing them again.
#include <algorithm>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoRowSideListsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

// ---------------------------------------------------------------------------------------------
// Mapping and queries
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::DisplToRealRow(Integer ARow) { return St().FGridItems.DisplToReal(ARow); }

Integer TNeoStringGrid::RealToDisplRow(Integer ARow) { return St().FGridItems.RealToDispl(ARow); }

// RowIndex is a real row number, since the store is keyed by real rows.
bool TNeoStringGrid::IsHiddenRow(Integer RowIndex) { return St().FGridItems.Find(RowIndex) != nullptr; }

// Meant for many queries in a row: the first call, with ListHidden null, copies the hidden real
// indexes into a new list, and later calls search that copy. The list passes to the caller through
// the reference and does not follow rows hidden or shown afterwards. The binary-style lookup
// relies on the store handing out its items in ascending real order.
bool TNeoStringGrid::IsHiddenRow(Integer RowIndex, TIntList*& ListHidden) {
  if (!ListHidden) {
    ListHidden = new TIntList(0, 0);
    for (Integer i = 0; i < St().FGridItems.Count(); ++i) ListHidden->Add(St().FGridItems.At(i)->GetIdx());
  }
  return ListHidden->SortedIndexOf(RowIndex) >= 0;
}

Integer TNeoStringGrid::NumHiddenRows() { return St().FGridItems.Count(); }

bool TNeoStringGrid::IsIgnoredColumn(Integer ACol) const { return St().FIgnoreColumns->HasValue(ACol); }

// Idx is a real row; a row that is not hidden gives null.
TStrings* TNeoStringGrid::GetHiddenRowCells(Integer Idx) {
  const TGridItem* item = St().FGridItems.Find(Idx);
  return item ? item->GetItems() : nullptr;
}

// Index is a position in the store, not a row number as in GetHiddenRowCells; out of range gives
// null.
TStrings* TNeoStringGrid::TState::HiddenRowCellsAt(Integer Index) {
  return Index >= 0 && Index < FGridItems.Count() ? FGridItems.At(Index)->GetItems() : nullptr;
}

void TNeoStringGrid::TState::ShiftHiddenRows(Integer After, Integer Delta) { FGridItems.Shift(After, Delta); }

// ---------------------------------------------------------------------------------------------
// Moves between the grid and the store
// ---------------------------------------------------------------------------------------------
TGridItem TNeoStringGrid::TState::RowToItem(Integer ARow, Integer RealRow) {
  // The display row gives up its stored cells here but still counts as a row, so the caller must
  // cut it from the grid afterwards. The real index and the height travel with the item.
  return TGridItem(Grid->DetachStoredRow(ARow), RowColumns(), RealRow, Grid->GetRowHeights(ARow));
}

void TNeoStringGrid::TState::ItemToRow(TGridItem& Item, Integer ARow) {
  Grid->SetRowHeights(ARow, Item.GetHeight());
  if (Item.HoldsWholeRow()) {
    TGridItem::TDetachedRow whole = Item.TakeWholeRow();
    if (Grid->AttachStoredRow(ARow, whole)) {
      Grid->InvalidateRow(ARow);
      return;
    }
    // A refused attach hands the row back to the item, so that the cell-by-cell copy below has
    // something to read.
    Item.PutWholeRow(std::move(whole));
  }
  ItemCellsToRow(Item, ARow);
}

// Copies at most as many columns as both the item and the grid have. Empty texts and null objects
// are skipped rather than written, so ARow has to be blank beforehand, as a newly inserted row is.
void TNeoStringGrid::TState::ItemCellsToRow(const TGridItem& Item, Integer ARow) {
  const TStrings* cells = Item.GetItems();
  const Integer cols = std::min(cells->GetCount(), RowColumns());
  for (Integer c = 0; c < cols; ++c) {
    const String text = cells->GetStrings(c);
    if (!text.empty()) Grid->SetGridCell(c, ARow, text);
    if (TObject* object = cells->GetObjects(c)) Grid->SetGridObject(c, ARow, object);
  }
  // The node state the row kept beside a shared look in its first cell goes back with that cell.
  if (const auto node = Item.GetRowTag(); node != grids::TCellStore::TRowTag{} && RowLevelCol < cols)
    Grid->SetCellSlot(RowLevelCol, ARow, {Grid->GetGridObject(RowLevelCol, ARow), 0, node});
  if (const Integer level = Item.GetRowLevel()) Grid->SetCellNodeLevel(RowLevelCol, ARow, level);
}

// Takes the shown rows of a real range out of the grid as items and sets D to the display row of
// the first one. With real rows 2, 3 and 6 hidden, the range 5..8 gives LowerBound 2 and D = 5 - 2
// = 3; real rows 5, 7 and 8 are taken from display rows 3, 4 and 5. The store is not changed here;
// callers merge the items and then remove the display rows.
std::vector<TGridItem> TNeoStringGrid::TState::ShownRowsToItems(Integer FromRow, Integer ToRow, Integer& D) {
  FromRow = std::max(FromRow, 0);
  ToRow = std::min(ToRow, Grid->GetAllRowCount() - 1);
  Integer next = FGridItems.LowerBound(FromRow);
  // The shown rows of the range are consecutive display rows from here; one display row stays.
  D = FromRow - next;
  std::vector<Integer> reals;
  // Capped by the display rows from D on and by all rows but one: with five rows and none hidden,
  // hiding 0..4 takes 0..3 and leaves row 4.
  const auto most = static_cast<std::size_t>(std::max(std::min(Grid->GetRowCount() - D, Grid->GetRowCount() - 1), 0));
  for (Integer r = FromRow; r <= ToRow && reals.size() < most; ++r) {
    if (next < FGridItems.Count() && FGridItems.At(next)->GetIdx() == r) {
      ++next;
      continue;
    }
    reals.push_back(r);
  }
  std::vector<TGridItem> items;
  items.reserve(reals.size());
  // Detaching does not renumber the display rows, so D + i stays right throughout the loop.
  for (std::size_t i = 0; i < reals.size(); ++i) items.push_back(RowToItem(D + static_cast<Integer>(i), reals[i]));
  return items;
}

void TNeoStringGrid::TState::SetRowCountAsPlaced(Integer Value) {
  const bool footer = Grid->GetFloatingFooter()->GetVisible();
  const auto restore = ScopeExit([&] {
    if (footer) Grid->GetFloatingFooter()->SetVisible(true);
  });
  if (footer) Grid->GetFloatingFooter()->SetVisible(false);
  SetRowCountKeepingFixedRows(Value);
}

// ---------------------------------------------------------------------------------------------
// Hiding by real range
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::HideRows(Integer FromRow, Integer ToRow) {
  // A range starting on a hidden row still works: first is then the next shown row's display
  // position.
  Integer first = 0;
  auto items = St().ShownRowsToItems(FromRow, ToRow, first);
  if (items.empty()) return;
  const auto count = static_cast<Integer>(items.size());
  const bool blocked = St().FBlockCellChanging;
  // Puts back the earlier value rather than false, so a caller that had already blocked cell
  // changes keeps its block.
  const auto unblock = ScopeExit([&] { St().FBlockCellChanging = blocked; });
  St().FBlockCellChanging = true;
  // Looked up before the cut, while first still names the row being hidden.
  if (TControl* control = GetCellControls(1, first)) control->SetVisible(false);
  St().FGridItems.Merge(std::move(items));
  St().CutDisplayRows(first, count);
  CellControlsUpdate(false);
}

void TNeoStringGrid::HideRowsEx(Integer FromRow, Integer ToRow) {
  // Unlike HideRows, does nothing at all when the range starts on a hidden row.
  if (IsHiddenRow(FromRow)) return;
  Integer first = 0;
  auto items = St().ShownRowsToItems(FromRow, ToRow, first);
  if (items.empty()) return;
  const auto count = static_cast<Integer>(items.size());
  St().FGridItems.Merge(std::move(items));
  {
    const auto renumber = ScopeExit([&] { St().FKeepHiddenIdx = false; });
    // The merged items already carry their final real indexes, so the removal below must not
    // renumber them as if the rows were deleted. The inner block drops the flag before the cell
    // controls are updated.
    St().FKeepHiddenIdx = true;
    RemoveRowsEx(first, count);
  }
  CellControlsUpdate(false);
}

// ---------------------------------------------------------------------------------------------
// Showing by real range
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::ShowHiddenRange(Integer FromRow, Integer ToRow) {
  // The range has to begin on a hidden row; otherwise nothing is shown, even if later rows of it
  // are hidden.
  if (!Grid->IsHiddenRow(FromRow)) return false;
  const bool cellControls = FCcuCall;
  const bool showModified = FShowModified->GetEnabled();
  const auto restore = ScopeExit([&] {
    if (showModified) FShowModified->SetEnabled(true);
    FCcuCall = cellControls;
  });
  FCcuCall = false;
  if (showModified) FShowModified->SetEnabled(false);
  // The position is searched afresh each time because Extract has removed the previous run from
  // the store.
  for (Integer pos = FGridItems.LowerBound(FromRow); pos < FGridItems.Count() && FGridItems.At(pos)->GetIdx() <= ToRow;
       pos = FGridItems.LowerBound(FromRow)) {
    // One run of consecutive real rows: its display rows follow one another from D.
    Integer last = pos;
    while (last + 1 < FGridItems.Count() && FGridItems.At(last + 1)->GetIdx() == FGridItems.At(last)->GetIdx() + 1 &&
           FGridItems.At(last + 1)->GetIdx() <= ToRow)
      ++last;
    // Exactly pos hidden rows lie before this run, so its display row is the real index less pos.
    // With 2, 3 and 6 hidden, showing 2..6 opens two rows at 2 - 0 = 2; then 6 is at position 0
    // and opens at display row 6. This must be worked out before Extract changes the positions.
    const Integer display = FGridItems.At(pos)->GetIdx() - pos, count = last - pos + 1;
    auto run = FGridItems.Extract(pos, count);
    InsertRowsAt(display, count, false);
    for (Integer i = 0; i < count; ++i) ItemToRow(run[static_cast<std::size_t>(i)], display + i);
    // The rows come back unmodified; the rows below keep their own marks.
    if (showModified) {
      std::vector<Integer> opened(static_cast<std::size_t>(count));
      for (Integer i = 0; i < count; ++i) opened[static_cast<std::size_t>(i)] = display + i;
      row_side_lists::SpreadZeros(*FModifiedRows, opened);
    }
  }
  return true;
}

void TNeoStringGrid::UnHideRow(Integer RowIndex) {
  if (St().ShowHiddenRange(RowIndex, RowIndex)) {
    for (Integer i = 0; i < St().FControlList->GetCount(); ++i) {
      TControlItem* item = St().FControlList->GetControl(i);
      if (item->GetY() == RowIndex) item->GetControl()->SetVisible(true);
    }
  }
  CellControlsUpdate(false);
}

void TNeoStringGrid::UnHideRows(Integer FromRow, Integer ToRow) {
  if (St().ShowHiddenRange(FromRow, ToRow)) {
    // FromRow is shown by now, so it has a display row of its own; the control that HideRows hid
    // in column 1 is placed there and made visible.
    const Integer row = RealToDisplRow(FromRow);
    if (TControl* control = GetCellControls(1, row)) {
      const TRect r = CellRect(1, row);
      control->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top - 1);
      control->SetVisible(true);
    }
  }
  CellControlsUpdate(false);
}

void TNeoStringGrid::UnHideRowsAll() {
  // Each run costs a shift of the rows below it: past a few runs one merging pass does the same.
  constexpr Integer ManyRuns = 64;
  Integer runs = 0;
  // Counting stops at 65, enough to choose the merging pass. Hidden rows 2, 3, 6, 7 and 9 make
  // three runs.
  for (Integer i = 0; i < St().FGridItems.Count() && runs <= ManyRuns; ++i)
    if (i == 0 || St().FGridItems.At(i)->GetIdx() != St().FGridItems.At(i - 1)->GetIdx() + 1) ++runs;
  if (runs > ManyRuns) {
    RestoreAllHiddenRows();
    return;
  }
  // Each pass shows the run at the front of the store, which removes it, so the loop ends when the
  // store is empty. The range starts on a hidden row, as ShowHiddenRange requires.
  while (!St().FGridItems.Empty()) {
    Integer last = 0;
    while (last + 1 < St().FGridItems.Count() && St().FGridItems.At(last + 1)->GetIdx() == St().FGridItems.At(last)->GetIdx() + 1) ++last;
    UnHideRows(St().FGridItems.At(0)->GetIdx(), St().FGridItems.At(last)->GetIdx());
  }
}
