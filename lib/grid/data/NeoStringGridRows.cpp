// TNeoStringGrid: inserting and removing rows and columns.
//
// A row carries its cells' texts with their properties references (which hold the user objects,
// graphics, colours and merges), its height, its entries in the modified-rows, enabled-rows and
// disjunct row-selection lists, and the cell controls recorded on its real row. The cell store
// addresses every stored column, hidden ones included, so rows and columns move by moving texts
// and references over all of them; a vacated cell drops its reference without freeing it (the
// object lives on where it was moved to).
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoRowSideListsInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoCellNode.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Count zero entries at Index of a per-row list, while Index is below the list's count.
void InsertZeros(TIntList& List, Integer Index, Integer Count) {
  if (Index < 0 || Index >= List.GetCount()) return;
  for (Integer i = 0; i < Count; ++i) List.Insert(Index, 0);
}

// The rows of Targets (ascending, where they stand once all are open) that open before the row in
// view Shown (of those in view before they open): the k-th stands before the one that was at
// Targets[k] - k.
Integer OpenedAbove(std::span<const Integer> Targets, Integer Shown) {
  Integer lo = 0, hi = static_cast<Integer>(Targets.size());
  while (lo < hi) {
    const Integer k = lo + (hi - lo) / 2;
    if (Targets[static_cast<std::size_t>(k)] - k < Shown) lo = k + 1;
    else hi = k;
  }
  return lo;
}

// The Count entries from Index of a per-row list, as far as the list reaches.
void DeleteEntries(TIntList& List, Integer Index, Integer Count) {
  for (Integer i = 0; i < Count && Index >= 0 && Index < List.GetCount(); ++i) List.Delete(Index);
}

// A node's row goes alone, as everywhere a node's row is removed: a contracted node among the
// display rows RowIndex .. RowIndex + RCount - 1 opens first, its block stays and shows. The rows
// to remove then stand in these display runs, the lowest first; one run, the rows asked for, when
// no node among them was contracted.
std::vector<std::pair<Integer, Integer>> OpenContractedNodes(TNeoStringGrid& Grid, Integer RowIndex, Integer RCount) {
  std::vector<Integer> reals;
  bool contracted = false;
  for (Integer d = RowIndex; d < RowIndex + RCount; ++d) {
    reals.push_back(Grid.DisplToRealRow(d));
    contracted = contracted || (Grid.IsNode(d) && Grid.GetNodeState(d));
  }
  if (!contracted) return {{RowIndex, RCount}};
  // From the bottom: opening a node moves no row above it, and real indexes do not move at all.
  for (Integer i = RCount - 1; i >= 0; --i)
    if (Grid.IsNode(RowIndex + i) && Grid.GetNodeState(RowIndex + i)) Grid.ExpandNodeRows(reals[static_cast<std::size_t>(i)]);
  std::vector<std::pair<Integer, Integer>> runs;
  for (const Integer real : reals) {
    const Integer d = Grid.RealToDisplRow(real);
    if (!runs.empty() && runs.back().first + runs.back().second == d)
      ++runs.back().second;
    else
      runs.emplace_back(d, 1);
  }
  std::reverse(runs.begin(), runs.end());
  return runs;
}

// A merged block met by a removal, as it stood before: its base cell and its spans.
struct TCutBlock {
  Integer Col, Row, SpanX, SpanY;
};

// Every merged block with a cell in the rows RowIndex .. RowIndex + RCount - 1 (over every stored
// column), split, so that no cell keeps an offset to a removed or foreign cell while the rows go.
std::vector<TCutBlock> SplitCutBlocks(TNeoStringGrid& Grid, Integer RowIndex, Integer RCount) {
  std::vector<TCutBlock> blocks;
  for (Integer r = RowIndex; r < RowIndex + RCount; ++r)
    for (Integer c = 0; c < Grid.TotalColCount(); ++c) {
      if (!Grid.IsMergedCell(c, r)) continue;
      const TPoint base = Grid.BaseCell(c, r), span = Grid.CellSpan(c, r);
      if (span.x <= 0 && span.y <= 0) continue;
      blocks.push_back({base.x, base.y, span.x, span.y});
      Grid.SplitCells(base.x, base.y);
    }
  return blocks;
}

// The blocks SplitCutBlocks split merged again over the rows of theirs that stayed: a removal
// shrinks a block, whichever of its rows it takes, and a block left one cell is a plain cell.
void MergeCutBlocks(TNeoStringGrid& Grid, const std::vector<TCutBlock>& Blocks, Integer RowIndex, Integer RCount) {
  for (const TCutBlock& b : Blocks) {
    const Integer last = b.Row + b.SpanY;
    const Integer cut = std::min(last, RowIndex + RCount - 1) - std::max(b.Row, RowIndex) + 1;
    const Integer height = b.SpanY + 1 - cut;
    if (height <= 0 || (height == 1 && b.SpanX == 0)) continue;
    Grid.MergeCells(b.Col, std::min(b.Row, RowIndex), b.SpanX + 1, height);
  }
}

// True when the rows went run by run through Remove, contracted nodes among them opened first;
// false when nothing was opened and the rows are still to be removed as asked.
template <class TRemove>
bool RemoveAroundOpenedNodes(TNeoStringGrid& Grid, Integer RowIndex, Integer RCount, TRemove Remove) {
  if (!Grid.HasNodes()) return false;
  const auto runs = OpenContractedNodes(Grid, RowIndex, RCount);
  if (runs.size() == 1 && runs.front() == std::pair{RowIndex, RCount}) return false;
  for (const auto& [at, count] : runs) Remove(at, count);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Moving cells
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::MoveCell(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  Grid->SetCells(ToCol, ToRow, Grid->GetCells(FromCol, FromRow));
  Grid->SetCellSlot(ToCol, ToRow, Grid->GetCellSlot(FromCol, FromRow));
}

void TNeoStringGrid::TState::DropCell(Integer ACol, Integer ARow) {
  Grid->SetCells(ACol, ARow, String());
  Grid->SetCellSlot(ACol, ARow, {});
}

void TNeoStringGrid::TState::CloseStoredRows(Integer RowIndex, Integer RCount, bool MoveHeights) {
  const Integer count = Grid->GetRowCount();
  Grid->ResetStoredRows(RowIndex, RCount);
  Grid->RotateStoredRows(RowIndex, RowIndex + RCount, count);
  if (MoveHeights) Grid->RotateRowHeights(RowIndex, RowIndex + RCount, count);
}

void TNeoStringGrid::TState::CloseHiddenRowGaps(Integer RowIndex, Integer RCount) {
  if (!Grid->St().HasHiddenRows() || FKeepHiddenIdx) return;
  // From the bottom, so that the real index of each row above is still the one it had.
  for (Integer r = RowIndex + RCount - 1; r >= RowIndex; --r) ShiftHiddenRows(Grid->DisplToRealRow(r), -1);
}

// The new rows take the real index of the row now at RowIndex (past every hidden row when RowIndex
// is the row count): the hidden rows from there on move down with the rows they sit among, those
// before it (the block of a contracted node just above, say) stay.
void TNeoStringGrid::TState::OpenHiddenRowGap(Integer RowIndex, Integer RCount) {
  if (!Grid->St().HasHiddenRows() || FKeepHiddenIdx) return;
  ShiftHiddenRows(Grid->DisplToRealRow(RowIndex) - 1, RCount);
}

void TNeoStringGrid::TState::ShiftCellControlRows(Integer FromReal, Integer Delta) {
  for (Integer i = 0; i < FControlList->GetCount(); ++i) {
    TControlItem* item = FControlList->GetControl(i);
    if (item->GetY() >= FromReal) item->SetY(item->GetY() + Delta);
  }
}

void TNeoStringGrid::TState::DropCellControlsOfRows(Integer RowIndex, Integer RCount) {
  if (FNumCellControls <= 0) return;
  for (Integer i = FControlList->GetCount() - 1; i >= 0; --i) {
    TControlItem* item = FControlList->GetControl(i);
    const Integer displ = Grid->RealToDisplRow(item->GetY());
    if (displ < RowIndex || displ >= RowIndex + RCount || Grid->IsHiddenRow(item->GetY())) continue;
    item->GetControl()->SetVisible(false);
    FControlList->RemoveControl(i);
  }
}

// ---------------------------------------------------------------------------------------------
// Inserting rows
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::InsertRows(Integer RowIndex, Integer RCount) {
  if (RowIndex < 0 || RCount <= 0) return;
  RowIndex = std::min(RowIndex, St().LastOpeningRow());
  St().OpenHiddenRowGap(RowIndex, RCount);
  St().InsertRowsAt(RowIndex, RCount, true);
}

void TNeoStringGrid::TState::InsertRowsAt(Integer RowIndex, Integer RCount, bool UpdateCellControls) {
  if (RowIndex < 0 || RCount <= 0) return;
  RowIndex = std::min(RowIndex, LastOpeningRow());
  const Integer leftCol = Grid->GetLeftCol();
  if (Grid->IsSelectionHidden() || Grid->GetCol() >= Grid->GetColCount() || Grid->GetRow() >= Grid->GetRowCount()) Grid->UnHideSelection();
  // What the store still keeps past the count belongs to no row: it is freed before the rows it
  // sits in come back as new ones (or as the floating footer's).
  FreeRowObjects(Grid->GetRowCount(), RCount);
  Grid->SetRowCount(Grid->GetRowCount() + RCount);
  if (FNavigation->GetKeepHorizScroll()) Grid->SetLeftCol(leftCol);
  // A visible floating footer has moved to the new last row; the rows opened before it (past the
  // old count, or the footer's old row) are emptied and turned round to RowIndex.
  const Integer last = LastOpeningRow();
  Grid->ResetStoredRows(last - RCount, RCount);
  Grid->RotateStoredRows(RowIndex, last - RCount, last);
  Grid->RotateRowHeights(RowIndex, last - RCount, last);
  for (Integer r = RowIndex; r < RowIndex + RCount; ++r) Grid->SetRowHeights(r, Grid->GetDefaultRowHeight());
  if (Grid->GetShowModified()->GetEnabled()) InsertZeros(*FModifiedRows, RowIndex, RCount);
  InsertZeros(*FEnabledRows, RowIndex, RCount);
  if (UpdateCellControls && FNumCellControls > 0) {
    ShiftCellControlRows(Grid->DisplToRealRow(RowIndex), RCount);
    Grid->CellControlsUpdate();
  }
  if (!BeingDestroyed()) Grid->DoCellsChanged(TRect{0, RowIndex, Grid->GetColCount() - 1, RowIndex + RCount});
}

// Rows asked for further on open there.
Integer TNeoStringGrid::TState::LastOpeningRow() const {
  return Grid->GetRowCount() - (Grid->GetFloatingFooter()->GetVisible() ? 1 : 0);
}

void TNeoStringGrid::TState::OpenRows(std::span<const Integer> Targets, bool HiddenRowGaps) {
  const auto m = static_cast<Integer>(Targets.size());
  if (m == 0 || Targets.front() < 0) return;
  const bool footer = Grid->GetFloatingFooter()->GetVisible();
  // Rows asked for past the last opening row open there, one after the other (before a visible
  // floating footer, which keeps the last row).
  const Integer count = LastOpeningRow();
  std::vector<Integer> clamped;
  if (Targets.back() >= count + m) {
    clamped.assign(Targets.begin(), Targets.end());
    for (Integer k = 0; k < m; ++k) clamped[static_cast<std::size_t>(k)] = std::min(clamped[static_cast<std::size_t>(k)], count + k);
    Targets = clamped;
  }
  if (FNumCellControls > 0 && HasHiddenRows() && FKeepHiddenIdx) {
    for (const Integer t : Targets) InsertRowsAt(t, 1, true);
    return;
  }
  // Each cell control moves down by the rows opened before a row in view at or above its real
  // row, found before anything moves; the entries of the rows out of view likewise.
  std::vector<std::pair<TControlItem*, Integer>> controls;
  for (Integer i = 0; FNumCellControls > 0 && i < FControlList->GetCount(); ++i) {
    TControlItem* item = FControlList->GetControl(i);
    controls.emplace_back(item, OpenedAbove(Targets, Grid->RealToDisplRow(item->GetY() + 1)));
  }
  if (HiddenRowGaps && !FKeepHiddenIdx)
    for (Integer i = 0; i < FGridItems.Count(); ++i) {
      TGridItem* item = FGridItems.At(i);
      item->SetIdx(item->GetIdx() + OpenedAbove(Targets, item->GetIdx() - i));
    }
  const Integer leftCol = Grid->GetLeftCol();
  if (Grid->IsSelectionHidden() || Grid->GetCol() >= Grid->GetColCount() || Grid->GetRow() >= Grid->GetRowCount()) Grid->UnHideSelection();
  const Integer r0 = Grid->GetRowCount();
  FreeRowObjects(r0, m);
  // A visible floating footer moves to the new last row; the row it left is emptied with the new
  // ones and takes part as one of them.
  Grid->SetRowCount(r0 + m);
  if (FNavigation->GetKeepHorizScroll()) Grid->SetLeftCol(leftCol);
  Grid->ResetStoredRows(count, m);
  // From the bottom, as the store places the rows: each slot takes a new row or the lowest row in
  // view not yet moved.
  if (Grid->HasOwnRowHeights()) {
    for (Integer t = count + m - 1, q = m - 1, from = count - 1; q >= 0; --t) {
      if (Targets[static_cast<std::size_t>(q)] == t) {
        Grid->SetRowHeights(t, Grid->GetDefaultRowHeight());
        --q;
      } else {
        Grid->SetRowHeights(t, Grid->GetRowHeights(from--));
      }
    }
    if (footer) Grid->SetRowHeights(count + m, Grid->GetDefaultRowHeight());
  }
  Grid->MergeStoredRows(count, Targets, [](std::size_t) { return grids::TCellStore::TDetachedRow(); });
  if (Grid->GetShowModified()->GetEnabled()) row_side_lists::SpreadZeros(*FModifiedRows, Targets);
  row_side_lists::SpreadZeros(*FEnabledRows, Targets);
  if (!controls.empty()) {
    // The positions were found by the real rows before any moved: they are set only now.
    for (const auto& [item, shift] : controls) item->SetY(item->GetY() + shift);
    Grid->CellControlsUpdate();
  }
  if (BeingDestroyed()) return;
  // Each row opened is told of as it stands; the footer's calculation, which reads every row, runs
  // once after them (by the outermost opening where one runs inside another).
  const auto tell = [&] {
    for (const Integer t : Targets) Grid->DoCellsChanged(TRect{0, t, Grid->GetColCount() - 1, t + 1});
  };
  if (FFooterHeld) return tell();
  FFooterHeld = true;
  FFooterWaiting = false;
  {
    const auto release = ScopeExit([&] { FFooterHeld = false; });
    tell();
  }
  if (std::exchange(FFooterWaiting, false)) Grid->CalcFooter(-1);
}

void TNeoStringGrid::AddRow() {
  if (GetFloatingFooter()->GetVisible()) {
    InsertRows(GetRowCount() - 1, 1);
    if (GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow) ClearRows(GetRowCount() - 2, 1);
  } else {
    InsertRows(GetRowCount(), 1);
    ClearRows(GetRowCount() - 1, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Removing rows
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::RunRowRemoval(bool NoFooters, const std::function<void()>& Removal) {
  const bool entered = FEntered, cellControls = FCcuCall, hideLastRow = Grid->GetHideLastRow();
  const bool disjunct = FMouseActions->GetDisjunctRowSelect(), footer = Grid->GetFloatingFooter()->GetVisible();
  const Integer fixedFooters = FFixedFooters;
  const auto restore = ScopeExit([&] {
    Grid->EndUpdate();
    Grid->SetHideLastRow(hideLastRow);
    FMouseActions->SetDisjunctRowSelect(disjunct);
    if (footer) Grid->GetFloatingFooter()->SetVisible(true);
    FFixedFooters = fixedFooters;
    FCcuCall = cellControls;
    FEntered = entered;
  });
  FEntered = false;
  if (footer) Grid->GetFloatingFooter()->SetVisible(false);
  FMouseActions->SetDisjunctRowSelect(false);
  if (NoFooters) {
    FFixedFooters = 0;
    FCcuCall = false;
  }
  Grid->BeginUpdate();
  Removal();
}

void TNeoStringGrid::TState::PlaceRowAfterRemoval(Integer OldRow, Integer OldTop) {
  const Integer lastNormal = Grid->GetRowCount() - Grid->GetFixedFooters() - 1;
  if (OldRow >= Grid->GetFixedRows() && OldRow <= lastNormal) {
    Grid->SetRow(OldRow);
    Grid->SetTopRow(OldTop);
  } else if (lastNormal >= Grid->GetFixedRows()) {
    Grid->SetRow(lastNormal);
  } else {
    Grid->HideSelection();
  }
}

void TNeoStringGrid::RemoveRows(Integer RowIndex, Integer RCount) {
  // Only rows that exist are taken out: the count does not reach past the last row.
  RCount = std::min(RCount, GetRowCount() - RowIndex);
  if (RowIndex < 0 || RCount <= 0) return;
  if (RemoveAroundOpenedNodes(*this, RowIndex, RCount, [this](Integer At, Integer N) { RemoveRows(At, N); })) return;
  if (St().FNumCellControls > 0) St().ShiftCellControlRows(DisplToRealRow(RowIndex + RCount), -RCount);
  const std::vector<TCutBlock> blocks = FMergeCount > 0 ? SplitCutBlocks(*this, RowIndex, RCount) : std::vector<TCutBlock>{};
  St().FreeRowObjects(RowIndex, RCount);
  if (GetRowCount() > GetFixedRows() && GetColCount() > GetFixedCols())
    SelectCell(std::clamp(GetCol(), GetFixedCols(), GetColCount() - 1),
               std::clamp(GetRow(), GetFixedRows(), GetRowCount() - 1));
  const bool disjunct = St().FMouseActions->GetDisjunctRowSelect();
  St().RunRowRemoval(false, [&] {
    const Integer top = GetTopRow(), row = GetRow();
    St().CloseHiddenRowGaps(RowIndex, RCount);
    St().DropRowSideEntries(RowIndex, RCount, disjunct);
    St().CloseStoredRows(RowIndex, RCount, true);
    St().SetRowCountKeepingFixedRows(GetRowCount() - RCount);
    St().FMaxRowCount = std::max(St().FMaxRowCount - RCount, GetRowCount());
    St().PlaceRowAfterRemoval(row, top);
  });
  MergeCutBlocks(*this, blocks, RowIndex, RCount);
  DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
  const Integer lastTop = GetRowCount() + GetFixedRows() - GetVisibleRowCount() - 2;
  if (GetTopRow() >= lastTop && GetRowCount() - GetVisibleRowCount() - 1 > 0) SetTopRow(lastTop);
  if (St().FNumCellControls > 0) CellControlsUpdate();
  UpdateSearchPanel();
}

void TNeoStringGrid::TState::DropRowSideEntries(Integer RowIndex, Integer RCount, bool Disjunct) {
  if (Grid->GetShowModified()->GetEnabled()) DeleteEntries(*FModifiedRows, RowIndex, RCount);
  DeleteEntries(*FEnabledRows, RowIndex, RCount);
  if (Disjunct) DropPickedRows(RowIndex, RCount);
}

// The rows' cells stay with the hidden-row entries that took them: the store only lets go of them,
// and the cell controls stay recorded on their real rows.
void TNeoStringGrid::TState::CutDisplayRows(Integer RowIndex, Integer RCount) {
  const bool disjunct = FMouseActions->GetDisjunctRowSelect();
  RunRowRemoval(true, [&] {
    const Integer top = Grid->GetTopRow(), row = Grid->GetRow();
    DropRowSideEntries(RowIndex, RCount, disjunct);
    CloseStoredRows(RowIndex, RCount, true);
    SetRowCountKeepingFixedRows(Grid->GetRowCount() - RCount);
    FMaxRowCount = std::max(FMaxRowCount - RCount, Grid->GetRowCount());
    PlaceRowAfterRemoval(row, top);
  });
  Grid->DoCellsChanged(TRect{0, RowIndex, Grid->GetColCount() - 1, RowIndex + RCount});
}

void TNeoStringGrid::RemoveRowsEx(Integer RowIndex, Integer RCount) {
  RCount = std::min(RCount, GetRowCount() - RowIndex);
  if (RowIndex < 0 || RCount <= 0) return;
  const Integer row = GetRow(), top = GetTopRow();
  St().CloseHiddenRowGaps(RowIndex, RCount);
  BeginUpdate();
  {
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    St().CloseStoredRows(RowIndex, RCount, false);
    St().DropRowSideEntries(RowIndex, RCount, St().FMouseActions->GetDisjunctRowSelect());
    St().SetRowCountKeepingFixedRows(GetRowCount() - RCount);
    St().FMaxRowCount = std::max(St().FMaxRowCount - RCount, GetRowCount());
    if (row < GetRowCount()) {
      SetRow(row);
      SetTopRow(top);
    } else if (GetRowCount() > GetFixedRows()) {
      SetRow(GetFixedRows());
      SetTopRow(GetFixedRows());
    }
  }
  DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
}

// OnRowChanging is asked before anything is freed (not while grouping): a veto leaves every row as
// it was, but for contracted nodes among them, which are open by then.
void TNeoStringGrid::DeleteRowRange(Integer RowIndex, Integer RCount) {
  RCount = std::min(RCount, GetRowCount() - RowIndex);
  if (RowIndex < 0 || RCount <= 0) return;
  if (RemoveAroundOpenedNodes(*this, RowIndex, RCount, [this](Integer At, Integer N) { DeleteRowRange(At, N); })) return;
  const bool rowSelect = GetOptions().Contains(goRowSelect);
  const bool disjunct = St().FMouseActions->GetDisjunctRowSelect();
  bool removed = false;
  std::vector<TCutBlock> blocks;
  St().RunRowRemoval(true, [&] {
    const Integer top = GetTopRow(), row = GetRow();
    bool allow = true;
    if (row == GetRowCount() - 1 && OnRowChanging && !St().FIsGrouping) OnRowChanging(this, row, row - RCount, allow);
    if (!allow) return;
    removed = true;
    St().DropRowSideEntries(RowIndex, RCount, disjunct);
    St().DropCellControlsOfRows(RowIndex, RCount);
    if (FMergeCount > 0) blocks = SplitCutBlocks(*this, RowIndex, RCount);
    St().FreeRowObjects(RowIndex, RCount);
    if (rowSelect && GetFixedRows() < GetRowCount() - 1) SetOptions(GetOptions() - goRowSelect);
    if (HasNodes() && GetRow() < GetRowCount()) SetCol(GetFixedCols());
    St().CloseHiddenRowGaps(RowIndex, RCount);
    // The class library's row deletion, with the count going through the grid's writer; the rows
    // passing through the row-move hook on their way out renumber no hidden row.
    const bool keep = St().FKeepHiddenIdx;
    const auto renumber = ScopeExit([&] { St().FKeepHiddenIdx = keep; });
    St().FKeepHiddenIdx = true;
    for (Integer i = 0; i < RCount; ++i) {
      TCustomGrid::MoveRow(RowIndex, GetRowCount() - 1);
      St().SetRowCountKeepingFixedRows(GetRowCount() - 1);
    }
    St().FMaxRowCount = std::max(St().FMaxRowCount - RCount, GetRowCount());
    St().PlaceRowAfterRemoval(row, top);
  });
  MergeCutBlocks(*this, blocks, RowIndex, RCount);
  DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
  if (GetTopRow() >= GetRowCount() - 1) SetTopRow(GetRowCount() - 1);
  if (removed && GetRow() >= GetRowCount() && GetRowCount() > GetFixedRows()) {
    FocusCell(GetFixedCols(), GetFixedRows());
    HideSelection();
  }
  if (rowSelect && !GetOptions().Contains(goRowSelect) && GetRowCount() > GetFixedRows())
    SetOptions(GetOptions() + goRowSelect);
  if (St().FNumCellControls > 0) CellControlsUpdate();
}

void TNeoStringGrid::RemoveRowList(TIntList* RowList) {
  if (!RowList || RowList->GetCount() == 0) return;
  const Integer count = GetRowCount(), cols = TotalColCount();
  std::vector<Integer> heights(static_cast<std::size_t>(count));
  for (Integer r = 0; r < count; ++r) heights[static_cast<std::size_t>(r)] = GetRowHeights(r);
  Integer w = 0, next = 0;
  for (Integer r = 0; r < count; ++r) {
    if (next < RowList->GetCount() && RowList->GetInteger(next) == r) {
      ++next;
      continue;
    }
    if (r != w) {
      for (Integer c = 0; c < cols; ++c) {
        SetCellEx(c, w, GetCellEx(c, r));
        const NativeUInt kept = GetObjectEx(c, w), moved = GetObjectEx(c, r);
        if (kept == moved) continue;
        SetObjectEx(c, w, moved);
        SetObjectEx(c, r, kept);
      }
      SetRowHeights(w, heights[static_cast<std::size_t>(r)]);
    }
    ++w;
  }
  // The rows left past the new count hold copies of texts and the removed rows' objects: they go.
  St().FreeRowObjects(w, count - w);
  ResetStoredRows(w, count - w);
  St().SetRowCountKeepingFixedRows(w);
  if (St().FNumCellControls > 0) CellControlsUpdate();
}

// ---------------------------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::AddColumn() { InsertCols(GetColCount(), 1); }

void TNeoStringGrid::InsertCols(Integer ColIndex, Integer CCount) {
  if (ColIndex < 0 || ColIndex > TotalColCount() || CCount <= 0) return;
  const Integer rows = GetRowCount();
  const Integer oldAll = TotalColCount();
  // The cells parked past the columns while grouped stay past them (the column they leave comes
  // in below, emptied).
  if (St().FGroupRecord.Parked)
    for (Integer r = 0; r < rows; ++r) St().MoveCell(oldAll, r, oldAll + CCount, r);
  TCustomGrid::SetColCount(GetColCount() + CCount);
  // The new columns are shown ones at the real index.
  for (Integer i = 0; i < CCount; ++i) {
    St().FColMap.Insert(ColIndex, false);
    St().FAllColWidths.insert(St().FAllColWidths.begin() + ColIndex, GetDefaultColWidth());
  }
  if (ColIndex > RowLevelCol) {
    // Whole stored columns move over, rows past the count with them. Each row's level belongs to
    // the first column, which stays where it is.
    for (Integer i = 0; i < CCount; ++i) MoveStoredColumn(oldAll + i, ColIndex + i);
  } else {
    for (Integer c = oldAll - 1; c >= ColIndex; --c)
      for (Integer r = 0; r < rows; ++r) St().MoveCell(c, r, c + CCount, r);
  }
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c)
    for (Integer r = 0; r < rows; ++r) St().DropCell(c, r);
  // Display widths shift right from the first new column; the new ones take the default width or
  // their recorded suppression size.
  const Integer first = RealToDisplCol(ColIndex);
  for (Integer k = GetColCount() - 1; k >= first + CCount; --k) SetColWidths(k, GetColWidths(k - CCount));
  for (Integer k = first; k < first + CCount; ++k) {
    const Integer recorded = k < St().FSuppressColSizes->GetCount() ? St().FSuppressColSizes->GetInteger(k) : 0;
    SetColWidths(k, recorded != 0 ? recorded : GetDefaultColWidth());
  }
  for (Integer h = 0; h < NumHiddenRows(); ++h) {
    TStrings* cells = St().HiddenRowCellsAt(h);
    for (Integer i = 0; i < CCount && ColIndex <= cells->GetCount(); ++i) cells->InsertObject(ColIndex, String(), nullptr);
  }
  if (ColIndex <= GetNodeColumn()) GetCellNode()->FollowNodesTo(GetNodeColumn() + CCount);
  SetColCount(GetColCount());
}

void TNeoStringGrid::RemoveCols(Integer ColIndex, Integer CCount) {
  if (ColIndex < 0 || ColIndex >= TotalColCount() || CCount <= 0) return;
  CCount = std::min(CCount, TotalColCount() - ColIndex);
  const Integer rows = GetRowCount();
  const Integer oldAll = TotalColCount();
  {
    // The removed cells lose their objects whatever the clearing flags say, and by real column.
    const bool textOnly = St().FClearTextOnly, saveHidden = St().FSaveHiddenCells;
    const auto restore = ScopeExit([&] {
      St().FClearTextOnly = textOnly;
      St().FSaveHiddenCells = saveHidden;
    });
    St().FClearTextOnly = false;
    St().FSaveHiddenCells = false;
    ClearCols(ColIndex, CCount);
  }
  if (ColIndex > RowLevelCol) {
    // Whole stored columns move over, the emptied ones to the end (as InsertCols moves them in).
    for (Integer i = 0; i < CCount; ++i) MoveStoredColumn(ColIndex, oldAll - 1);
  } else {
    for (Integer c = ColIndex; c + CCount < oldAll; ++c)
      for (Integer r = 0; r < rows; ++r) St().MoveCell(c + CCount, r, c, r);
  }
  for (Integer c = oldAll - CCount; c < oldAll; ++c)
    for (Integer r = 0; r < rows; ++r) St().DropCell(c, r);
  // The cells parked past the columns while grouped stay just past them.
  if (St().FGroupRecord.Parked)
    for (Integer r = 0; r < rows; ++r) {
      St().MoveCell(oldAll, r, oldAll - CCount, r);
      St().DropCell(oldAll, r);
    }
  // Display widths of the shown columns removed close up.
  Integer shownRemoved = 0;
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c) shownRemoved += !St().FColMap.IsHidden(c);
  const Integer first = RealToDisplCol(ColIndex);
  for (Integer k = first; k + shownRemoved < GetColCount(); ++k) SetColWidths(k, GetColWidths(k + shownRemoved));
  for (Integer i = 0; i < CCount; ++i) {
    St().FColMap.Remove(ColIndex);
    St().FAllColWidths.erase(St().FAllColWidths.begin() + ColIndex);
  }
  // The hidden rows' cells of the removed columns are freed too, each by the routine that frees a
  // shown cell, through a store row past every row the grid ever had.
  const Integer spare = std::max(GetRowCount(), St().FMaxRowCount);
  for (Integer h = 0; h < NumHiddenRows(); ++h) {
    TStrings* cells = St().HiddenRowCellsAt(h);
    for (Integer i = 0; i < CCount && ColIndex < cells->GetCount(); ++i) {
      if (TObject* object = cells->GetObjects(ColIndex)) {
        SetGridObject(ColIndex, spare, object);
        St().FreeCellObjects(ColIndex, spare, false);
        SetGridObject(ColIndex, spare, nullptr);
      }
      cells->Delete(ColIndex);
    }
  }
  if (ColIndex + CCount <= GetNodeColumn()) GetCellNode()->FollowNodesTo(GetNodeColumn() - CCount);
  TCustomGrid::SetColCount(GetColCount() - shownRemoved);
  SetColCount(GetColCount());
  DoCellsChanged(TRect{ColIndex, 0, ColIndex + CCount, rows - 1});
}
