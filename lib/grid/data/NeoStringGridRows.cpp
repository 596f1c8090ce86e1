// TNeoStringGrid: inserting and removing rows and columns.
//
// A row carries its cells' texts with their properties references (which hold the user objects,
// graphics, colours and merges), its height, its entries in the modified-rows, enabled-rows and
// disjunct row-selection lists, and the cell controls recorded on its real row. The cell store
// addresses every stored column, hidden ones included, so rows and columns move by moving texts
// and references over all of them; a vacated cell drops its reference without freeing it (the
// object lives on where it was moved to).
#include <algorithm>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Count zero entries at Index of a per-row list, while Index is below the list's count.
void InsertZeros(TIntList& List, Integer Index, Integer Count) {
  if (Index < 0 || Index >= List.GetCount()) return;
  for (Integer i = 0; i < Count; ++i) List.Insert(Index, 0);
}

// A zero entry at each of Targets (ascending, as they stand once all are in) of a per-row list, as
// InsertZeros one by one would put them: only where the list reaches at that moment.
void SpreadZeros(TIntList& List, const std::vector<Integer>& Targets) {
  const Integer n = List.GetCount();
  if (n == 0) return;
  std::vector<Integer> spread;
  spread.reserve(static_cast<std::size_t>(n) + Targets.size());
  Integer s = 0;
  for (const Integer t : Targets) {
    while (static_cast<Integer>(spread.size()) < t && s < n) spread.push_back(List.GetInteger(s++));
    if (static_cast<Integer>(spread.size()) == t && s < n) spread.push_back(0);
  }
  while (s < n) spread.push_back(List.GetInteger(s++));
  List.Clear();
  for (const Integer v : spread) List.Add(v);
}

// The last place new rows open at: the end, or before a visible floating footer, which keeps the
// last row. Rows asked for further on open there.
Integer LastOpeningRow(Integer RowCount, bool FooterShown) { return RowCount - (FooterShown ? 1 : 0); }

// The Count entries from Index of a per-row list, as far as the list reaches.
void DeleteEntries(TIntList& List, Integer Index, Integer Count) {
  for (Integer i = 0; i < Count && Index >= 0 && Index < List.GetCount(); ++i) List.Delete(Index);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Moving cells
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MoveCell(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  SetCells(ToCol, ToRow, GetCells(FromCol, FromRow));
  SetCellSlot(ToCol, ToRow, GetCellSlot(FromCol, FromRow));
}

void TNeoStringGrid::DropCell(Integer ACol, Integer ARow) {
  SetCells(ACol, ARow, String());
  SetCellSlot(ACol, ARow, {});
}

void TNeoStringGrid::CloseStoredRows(Integer RowIndex, Integer RCount, bool MoveHeights) {
  const Integer count = GetRowCount();
  ResetStoredRows(RowIndex, RCount);
  RotateStoredRows(RowIndex, RowIndex + RCount, count);
  if (MoveHeights) RotateRowHeights(RowIndex, RowIndex + RCount, count);
}

void TNeoStringGrid::CloseHiddenRowGaps(Integer RowIndex, Integer RCount) {
  if (!HasHiddenRows() || St().FKeepHiddenIdx) return;
  // From the bottom, so that the real index of each row above is still the one it had.
  for (Integer r = RowIndex + RCount - 1; r >= RowIndex; --r) ShiftHiddenRows(DisplToRealRow(r), -1);
}

// The new rows take the real index of the row now at RowIndex (past every hidden row when RowIndex
// is the row count): the hidden rows from there on move down with the rows they sit among, those
// before it (the block of a contracted node just above, say) stay.
void TNeoStringGrid::OpenHiddenRowGap(Integer RowIndex, Integer RCount) {
  if (!HasHiddenRows() || St().FKeepHiddenIdx) return;
  ShiftHiddenRows(DisplToRealRow(RowIndex) - 1, RCount);
}

void TNeoStringGrid::ShiftCellControlRows(Integer FromReal, Integer Delta) {
  for (Integer i = 0; i < St().FControlList->GetCount(); ++i) {
    TControlItem* item = St().FControlList->GetControl(i);
    if (item->GetY() >= FromReal) item->SetY(item->GetY() + Delta);
  }
}

void TNeoStringGrid::DropCellControlsOfRows(Integer RowIndex, Integer RCount) {
  if (St().FNumCellControls <= 0) return;
  for (Integer i = St().FControlList->GetCount() - 1; i >= 0; --i) {
    TControlItem* item = St().FControlList->GetControl(i);
    const Integer displ = RealToDisplRow(item->GetY());
    if (displ < RowIndex || displ >= RowIndex + RCount || IsHiddenRow(item->GetY())) continue;
    item->GetControl()->SetVisible(false);
    St().FControlList->RemoveControl(i);
  }
}

// ---------------------------------------------------------------------------------------------
// Inserting rows
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::InsertRows(Integer RowIndex, Integer RCount) {
  if (RowIndex < 0 || RCount <= 0) return;
  RowIndex = std::min(RowIndex, LastOpeningRow(GetRowCount(), FloatingFooterVisible()));
  OpenHiddenRowGap(RowIndex, RCount);
  InsertRowsAt(RowIndex, RCount, true);
}

void TNeoStringGrid::InsertRowsAt(Integer RowIndex, Integer RCount, bool UpdateCellControls) {
  if (RowIndex < 0 || RCount <= 0) return;
  RowIndex = std::min(RowIndex, LastOpeningRow(GetRowCount(), FloatingFooterVisible()));
  const Integer leftCol = GetLeftCol();
  if (IsSelectionHidden() || GetCol() >= GetColCount() || GetRow() >= GetRowCount()) UnHideSelection();
  // What the store still keeps past the count belongs to no row: it is freed before the rows it
  // sits in come back as new ones (or as the floating footer's).
  FreeRowObjects(GetRowCount(), RCount);
  SetRowCount(GetRowCount() + RCount);
  if (St().FNavigation->GetKeepHorizScroll()) SetLeftCol(leftCol);
  // A visible floating footer has moved to the new last row; the rows opened before it (past the
  // old count, or the footer's old row) are emptied and turned round to RowIndex.
  const Integer last = LastOpeningRow(GetRowCount(), FloatingFooterVisible());
  ResetStoredRows(last - RCount, RCount);
  RotateStoredRows(RowIndex, last - RCount, last);
  RotateRowHeights(RowIndex, last - RCount, last);
  for (Integer r = RowIndex; r < RowIndex + RCount; ++r) SetRowHeights(r, GetDefaultRowHeight());
  if (ShowModifiedEnabled()) InsertZeros(*St().FModifiedRows, RowIndex, RCount);
  InsertZeros(*St().FEnabledRows, RowIndex, RCount);
  if (UpdateCellControls && St().FNumCellControls > 0) {
    ShiftCellControlRows(DisplToRealRow(RowIndex), RCount);
    CellControlsUpdate();
  }
  if (!BeingDestroyed()) DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
}

void TNeoStringGrid::OpenRows(const std::vector<Integer>& Targets) {
  // A floating footer's row and the cell controls follow each row as InsertRowsAt places it.
  if (FloatingFooterVisible() || St().FNumCellControls > 0) {
    for (const Integer t : Targets) InsertRowsAt(t, 1, true);
    return;
  }
  const auto m = static_cast<Integer>(Targets.size());
  if (m == 0 || Targets.front() < 0) return;
  const Integer leftCol = GetLeftCol();
  if (IsSelectionHidden() || GetCol() >= GetColCount() || GetRow() >= GetRowCount()) UnHideSelection();
  const Integer r0 = GetRowCount();
  FreeRowObjects(r0, m);
  SetRowCount(r0 + m);
  if (St().FNavigation->GetKeepHorizScroll()) SetLeftCol(leftCol);
  ResetStoredRows(r0, m);
  // From the bottom, as the store places the rows: each slot takes a new row or the lowest shown
  // row not yet moved.
  if (HasOwnRowHeights()) {
    for (Integer t = r0 + m - 1, q = m - 1, from = r0 - 1; q >= 0; --t) {
      if (Targets[static_cast<std::size_t>(q)] == t) {
        SetRowHeights(t, GetDefaultRowHeight());
        --q;
      } else {
        SetRowHeights(t, GetRowHeights(from--));
      }
    }
  }
  MergeStoredRows(r0, Targets, [](std::size_t) { return grids::TCellStore::TDetachedRow(); });
  if (ShowModifiedEnabled()) SpreadZeros(*St().FModifiedRows, Targets);
  SpreadZeros(*St().FEnabledRows, Targets);
  if (BeingDestroyed()) return;
  for (const Integer t : Targets) DoCellsChanged(TRect{0, t, GetColCount() - 1, t + 1});
}

void TNeoStringGrid::AddRow() {
  if (FloatingFooterVisible()) {
    InsertRows(GetRowCount() - 1, 1);
    if (FloatingFooterStyle() == fsFixedLastRow) ClearRows(GetRowCount() - 2, 1);
  } else {
    InsertRows(GetRowCount(), 1);
    ClearRows(GetRowCount() - 1, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Removing rows
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::RunRowRemoval(bool NoFooters, const std::function<void()>& Removal) {
  const bool entered = St().FEntered, cellControls = St().FCcuCall, hideLastRow = GetHideLastRow();
  const bool disjunct = St().FMouseActions->GetDisjunctRowSelect(), footer = FloatingFooterVisible();
  const Integer fixedFooters = St().FFixedFooters;
  const auto restore = ScopeExit([&] {
    EndUpdate();
    SetHideLastRow(hideLastRow);
    St().FMouseActions->SetDisjunctRowSelect(disjunct);
    if (footer) GetFloatingFooter()->SetVisible(true);
    St().FFixedFooters = fixedFooters;
    St().FCcuCall = cellControls;
    St().FEntered = entered;
  });
  St().FEntered = false;
  if (footer) GetFloatingFooter()->SetVisible(false);
  St().FMouseActions->SetDisjunctRowSelect(false);
  if (NoFooters) {
    St().FFixedFooters = 0;
    St().FCcuCall = false;
  }
  BeginUpdate();
  Removal();
}

void TNeoStringGrid::PlaceRowAfterRemoval(Integer OldRow, Integer OldTop) {
  const Integer lastNormal = GetRowCount() - GetFixedFooters() - 1;
  if (OldRow >= GetFixedRows() && OldRow <= lastNormal) {
    SetRow(OldRow);
    SetTopRow(OldTop);
  } else if (lastNormal >= GetFixedRows()) {
    SetRow(lastNormal);
  } else {
    HideSelection();
  }
}

void TNeoStringGrid::RemoveRows(Integer RowIndex, Integer RCount) {
  // Only rows that exist are taken out: the count does not reach past the last row.
  RCount = std::min(RCount, GetRowCount() - RowIndex);
  if (RowIndex < 0 || RCount <= 0) return;
  if (St().FNumCellControls > 0) ShiftCellControlRows(DisplToRealRow(RowIndex + RCount), -RCount);
  FreeRowObjects(RowIndex, RCount);
  if (GetRowCount() > GetFixedRows() && GetColCount() > GetFixedCols())
    SelectCell(std::clamp(GetCol(), GetFixedCols(), GetColCount() - 1),
               std::clamp(GetRow(), GetFixedRows(), GetRowCount() - 1));
  const bool disjunct = St().FMouseActions->GetDisjunctRowSelect();
  RunRowRemoval(false, [&] {
    const Integer top = GetTopRow(), row = GetRow();
    CloseHiddenRowGaps(RowIndex, RCount);
    DropRowSideEntries(RowIndex, RCount, disjunct);
    CloseStoredRows(RowIndex, RCount, true);
    SetRowCountKeepingFixedRows(GetRowCount() - RCount);
    St().FMaxRowCount = std::max(St().FMaxRowCount - RCount, GetRowCount());
    PlaceRowAfterRemoval(row, top);
  });
  DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
  const Integer lastTop = GetRowCount() + GetFixedRows() - GetVisibleRowCount() - 2;
  if (GetTopRow() >= lastTop && GetRowCount() - GetVisibleRowCount() - 1 > 0) SetTopRow(lastTop);
  if (St().FNumCellControls > 0) CellControlsUpdate();
  UpdateSearchPanel();
}

void TNeoStringGrid::DropRowSideEntries(Integer RowIndex, Integer RCount, bool Disjunct) {
  if (ShowModifiedEnabled()) DeleteEntries(*St().FModifiedRows, RowIndex, RCount);
  DeleteEntries(*St().FEnabledRows, RowIndex, RCount);
  if (Disjunct && RowIndex < static_cast<Integer>(St().FRowSelect.size())) {
    const auto from = St().FRowSelect.begin() + RowIndex;
    St().FRowSelect.erase(from, from + std::min<std::ptrdiff_t>(RCount, St().FRowSelect.end() - from));
  }
}

// The rows' cells stay with the hidden-row entries that took them: the store only lets go of them,
// and the cell controls stay recorded on their real rows.
void TNeoStringGrid::CutDisplayRows(Integer RowIndex, Integer RCount) {
  const bool disjunct = St().FMouseActions->GetDisjunctRowSelect();
  RunRowRemoval(true, [&] {
    const Integer top = GetTopRow(), row = GetRow();
    DropRowSideEntries(RowIndex, RCount, disjunct);
    CloseStoredRows(RowIndex, RCount, true);
    SetRowCountKeepingFixedRows(GetRowCount() - RCount);
    St().FMaxRowCount = std::max(St().FMaxRowCount - RCount, GetRowCount());
    PlaceRowAfterRemoval(row, top);
  });
  DoCellsChanged(TRect{0, RowIndex, GetColCount() - 1, RowIndex + RCount});
}

void TNeoStringGrid::RemoveRowsEx(Integer RowIndex, Integer RCount) {
  RCount = std::min(RCount, GetRowCount() - RowIndex);
  if (RowIndex < 0 || RCount <= 0) return;
  const Integer row = GetRow(), top = GetTopRow();
  CloseHiddenRowGaps(RowIndex, RCount);
  BeginUpdate();
  {
    const auto endUpdate = ScopeExit([&] { EndUpdate(); });
    CloseStoredRows(RowIndex, RCount, false);
    if (St().FMouseActions->GetDisjunctRowSelect() && RowIndex < static_cast<Integer>(St().FRowSelect.size())) {
      const auto from = St().FRowSelect.begin() + RowIndex;
      St().FRowSelect.erase(from, from + std::min<std::ptrdiff_t>(RCount, St().FRowSelect.end() - from));
    }
    SetRowCountKeepingFixedRows(GetRowCount() - RCount);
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
// it was.
void TNeoStringGrid::DeleteRowRange(Integer RowIndex, Integer RCount) {
  RCount = std::min(RCount, GetRowCount() - RowIndex);
  if (RowIndex < 0 || RCount <= 0) return;
  const bool rowSelect = GetOptions().Contains(goRowSelect);
  bool removed = false;
  RunRowRemoval(true, [&] {
    const Integer top = GetTopRow(), row = GetRow();
    bool allow = true;
    if (row == GetRowCount() - 1 && OnRowChanging && !St().FIsGrouping) OnRowChanging(this, row, row - RCount, allow);
    if (!allow) return;
    removed = true;
    DropCellControlsOfRows(RowIndex, RCount);
    FreeRowObjects(RowIndex, RCount);
    if (rowSelect && GetFixedRows() < GetRowCount() - 1) SetOptions(GetOptions() - goRowSelect);
    if (HasNodes() && GetRow() < GetRowCount()) SetCol(GetFixedCols());
    CloseHiddenRowGaps(RowIndex, RCount);
    // The class library's row deletion, with the count going through the grid's writer; the rows
    // passing through the row-move hook on their way out renumber no hidden row.
    const bool keep = St().FKeepHiddenIdx;
    const auto renumber = ScopeExit([&] { St().FKeepHiddenIdx = keep; });
    St().FKeepHiddenIdx = true;
    for (Integer i = 0; i < RCount; ++i) {
      TCustomGrid::MoveRow(RowIndex, GetRowCount() - 1);
      SetRowCountKeepingFixedRows(GetRowCount() - 1);
    }
    St().FMaxRowCount = std::max(St().FMaxRowCount - RCount, GetRowCount());
    PlaceRowAfterRemoval(row, top);
  });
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
  FreeRowObjects(w, count - w);
  ResetStoredRows(w, count - w);
  SetRowCountKeepingFixedRows(w);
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
      for (Integer r = 0; r < rows; ++r) MoveCell(c, r, c + CCount, r);
  }
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c)
    for (Integer r = 0; r < rows; ++r) DropCell(c, r);
  // Display widths shift right from the first new column; the new ones take the default width or
  // their recorded suppression size.
  const Integer first = RealToDisplCol(ColIndex);
  for (Integer k = GetColCount() - 1; k >= first + CCount; --k) SetColWidths(k, GetColWidths(k - CCount));
  for (Integer k = first; k < first + CCount; ++k) {
    const Integer recorded = k < St().FSuppressColSizes->GetCount() ? St().FSuppressColSizes->GetInteger(k) : 0;
    SetColWidths(k, recorded != 0 ? recorded : GetDefaultColWidth());
  }
  for (Integer h = 0; h < NumHiddenRows(); ++h) {
    TStrings* cells = HiddenRowCellsAt(h);
    for (Integer i = 0; i < CCount && ColIndex <= cells->GetCount(); ++i) cells->InsertObject(ColIndex, String(), nullptr);
  }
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
      for (Integer r = 0; r < rows; ++r) MoveCell(c + CCount, r, c, r);
  }
  for (Integer c = oldAll - CCount; c < oldAll; ++c)
    for (Integer r = 0; r < rows; ++r) DropCell(c, r);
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
    TStrings* cells = HiddenRowCellsAt(h);
    for (Integer i = 0; i < CCount && ColIndex < cells->GetCount(); ++i) {
      if (TObject* object = cells->GetObjects(ColIndex)) {
        SetGridObject(ColIndex, spare, object);
        FreeCellObjects(ColIndex, spare, false);
        SetGridObject(ColIndex, spare, nullptr);
      }
      cells->Delete(ColIndex);
    }
  }
  TCustomGrid::SetColCount(GetColCount() - shownRemoved);
  SetColCount(GetColCount());
  DoCellsChanged(TRect{ColIndex, 0, ColIndex + CCount, rows - 1});
}
