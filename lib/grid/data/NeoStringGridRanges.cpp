// TNeoStringGrid: operations on the rows, columns and cells picked by the selection, by a check box
// column or by equal texts, and the range operations that trim, colour, split and merge cells.
//
// Row and column flags are read before anything is removed, so that a removal never shifts the
// flags the rest of the walk reads. Disjunct row flags belong to real rows with
// RowSelectPersistent and to display rows without (IsDisplRowSelected).
#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/io/NeoGridRowStepsInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Runs of equal neighbours from First to Last: Continues(i) tells whether index i continues the
// run of i - 1; Ended(first, length, last) receives every run, the last one with last set.
void WalkRuns(Integer First, Integer Last, const std::function<bool(Integer)>& Continues,
              const std::function<void(Integer, Integer, bool)>& Ended) {
  if (Last < First) return;
  Integer start = First;
  for (Integer i = First + 1; i <= Last; ++i) {
    if (Continues(i)) continue;
    Ended(start, i - start, false);
    start = i;
  }
  Ended(start, Last - start + 1, true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rows by selection
// ---------------------------------------------------------------------------------------------
std::vector<bool> TNeoStringGrid::TState::NormalRowFlags() {
  const Integer first = Grid->GetFixedRows(), last = Grid->GetRowCount() - FFixedFooters - 1;
  std::vector<bool> flags;
  for (Integer r = first; r <= last; ++r) flags.push_back(IsDisplRowSelected(r));
  return flags;
}

void TNeoStringGrid::RemoveSelectedRows() {
  BeginUpdate();
  const auto endUpdate = ScopeExit([&] { EndUpdate(); });
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    gridrows::ForRunsSelectedApart(*this, [this](Integer At, Integer N) { DeleteRowRange(At, N); });
    ResetRowSelect();
    return;
  }
  if (IsSelectionHidden()) return;
  const TGridRect s = GetSelection();
  for (Integer r = s.Bottom; r >= s.Top; --r) DeleteRowRange(r, 1);
}

// The footer rows (totals, a floating footer row) are no unselected rows: they stay.
void TNeoStringGrid::RemoveUnSelectedRows() {
  BeginUpdate();
  const auto endUpdate = ScopeExit([&] { EndUpdate(); });
  const Integer first = GetFixedRows();
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    const std::vector<bool> selected = St().NormalRowFlags();
    for (Integer r = first + static_cast<Integer>(selected.size()) - 1; r >= first; --r)
      if (!selected[static_cast<std::size_t>(r - first)]) DeleteRowRange(r, 1);
  } else {
    const Integer footers = GetRowCount() - St().FFixedFooters;
    const TGridRect s = GetSelection();
    const Integer top = std::min(s.Top, footers);
    if (s.Bottom + 1 < footers) RemoveRows(s.Bottom + 1, footers - s.Bottom - 1);
    if (first < top) RemoveRows(first, top - first);
  }
  if (St().FMouseActions->GetRowSelectPersistent())
    SelectRows(first, GetRowCount() - first);
  else
    ResetRowSelect();
}

void TNeoStringGrid::HideSelectedRows() { St().HideRowsBySelection(true); }

void TNeoStringGrid::HideUnSelectedRows() { St().HideRowsBySelection(false); }

void TNeoStringGrid::TState::HideRowsBySelection(bool Selected) {
  Grid->BeginUpdate();
  const auto endUpdate = ScopeExit([&] { Grid->EndUpdate(); });
  const std::vector<bool> flags = NormalRowFlags();
  TIntList rows(0, 0);
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] == Selected) rows.Add(Grid->GetFixedRows() + static_cast<Integer>(i));
  // An empty list would still count a filter level that hides nothing.
  if (rows.GetCount() > 0) Grid->HideRowList(&rows);
}

void TNeoStringGrid::ClearSelection() {
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
      if (St().IsDisplRowSelected(r)) ClearRows(r, 1);
    return;
  }
  // ClearRect maps the display columns of the selection to real columns only with this flag.
  const bool saveHidden = St().FSaveHiddenCells;
  St().FSaveHiddenCells = true;
  const auto restore = ScopeExit([&] { St().FSaveHiddenCells = saveHidden; });
  if (St().FMouseActions->GetDisjunctColSelect()) {
    for (Integer c = GetFixedCols(); c < GetColCount(); ++c)
      if (GetColSelect(c)) ClearCols(c, 1);
    return;
  }
  if (IsSelectionHidden()) return;
  const TGridRect s = GetSelection();
  ClearRect(s.Left, s.Top, s.Right, s.Bottom);
}

void TNeoStringGrid::RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked) {
  BeginUpdate();
  const auto endUpdate = ScopeExit([&] { EndUpdate(); });
  for (Integer r = GetRowCount() - 1; r >= GetFixedRows(); --r)
    if (IsChecked(CheckBoxColumn, r) == RemoveChecked) RemoveRows(r, 1);
}

// Without DoCase the texts are compared upper-cased, so "abc" and "ABC" are duplicates; with
// DoCase they are not.
void TNeoStringGrid::RemoveDuplicates(Integer ACol, bool DoCase) {
  BeginUpdate();
  const auto endUpdate = ScopeExit([&] { EndUpdate(); });
  const Integer col = DisplToRealCol(ACol);
  std::unordered_set<String> seen;
  TIntList rows(0, 0);
  for (Integer r = GetFixedRows(); r < GetRowCount() - St().FFixedFooters; ++r) {
    const String text = GetCellEx(col, r);
    if (!seen.insert(DoCase ? text : AnsiUpperCase(text)).second) rows.Add(r);
  }
  RemoveRowList(&rows);
}

// ---------------------------------------------------------------------------------------------
// Columns by selection
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::RemoveSelectedCols() { St().RemoveColsBySelection(true); }

void TNeoStringGrid::RemoveUnSelectedCols() {
  St().RemoveColsBySelection(false);
  ClearColSelect();
}

// The normal columns (display indexes, from the right) whose selection state is Selected go, each
// through its real column; hidden columns and the fixed columns on both sides stay.
void TNeoStringGrid::TState::RemoveColsBySelection(bool Selected) {
  Grid->BeginUpdate();
  const auto endUpdate = ScopeExit([&] { Grid->EndUpdate(); });
  const bool disjunct = FMouseActions->GetDisjunctColSelect();
  const TGridRect s = Grid->GetSelection();
  const Integer first = Grid->GetFixedCols(), last = Grid->GetColCount() - FFixedRightCols - 1;
  std::vector<bool> flags;
  for (Integer c = first; c <= last; ++c) flags.push_back(disjunct ? Grid->GetColSelect(c) : c >= s.Left && c <= s.Right);
  for (Integer c = last; c >= first; --c) {
    if (flags[static_cast<std::size_t>(c - first)] != Selected) continue;
    Grid->RemoveCols(Grid->DisplToRealCol(c), 1);
    if (disjunct && c < static_cast<Integer>(FColSelect.size())) FColSelect.erase(FColSelect.begin() + c);
  }
}

// ---------------------------------------------------------------------------------------------
// Trimming and colouring
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TrimRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  for (Integer r = ARow1; r <= ARow2; ++r)
    for (Integer c = ACol1; c <= ACol2; ++c) {
      const Integer col = St().FSaveHiddenCells ? DisplToRealCol(c) : c;
      const String text = GetCells(col, r), trimmed = Trim(text);
      if (trimmed.size() != text.size()) SetCells(col, r, trimmed);
    }
}

void TNeoStringGrid::TrimColumn(Integer ACol) { TrimRect(ACol, 0, ACol, GetRowCount() - 1); }

void TNeoStringGrid::TrimRow(Integer ARow) { TrimRect(0, ARow, GetColCount() - 1, ARow); }

void TNeoStringGrid::TrimAll() { TrimRect(0, 0, GetColCount() - 1, GetRowCount() - 1); }

void TNeoStringGrid::ColorRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2, TColor AColor) {
  for (Integer c = ACol1; c <= ACol2; ++c)
    for (Integer r = ARow1; r <= ARow2; ++r) SetColors(c, r, AColor);
}

// ---------------------------------------------------------------------------------------------
// Splitting and merging
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SplitColumnCells(Integer ColIndex) {
  Integer r = 0;
  while (r <= GetRowCount() - St().FFixedFooters - 2) {
    if (!IsYMergedCell(ColIndex, r)) {
      ++r;
      continue;
    }
    const Integer span = CellSpan(ColIndex, r).y;
    SplitCells(ColIndex, r);
    r += span + 1;
  }
}

void TNeoStringGrid::SplitRowCells(Integer RowIndex) {
  Integer c = 0;
  while (c <= GetColCount() - St().FFixedRightCols - 2) {
    const Integer span = CellSpan(c, RowIndex).x;
    if (!IsMergedCell(c, RowIndex) || span < 0) {
      ++c;
      continue;
    }
    SplitCells(c, RowIndex);
    c += span + 1;
  }
}

void TNeoStringGrid::SplitAllCells() {
  for (Integer r = 0; r < GetRowCount(); ++r)
    for (Integer c = 0; c < GetColCount(); ++c)
      if (IsMergedCell(c, r)) SplitCells(c, r);
}

void TNeoStringGrid::MergeColumnCells(Integer ColIndex, bool MainMerge) {
  WalkRuns(
      GetFixedRows(), GetRowCount() - St().FFixedFooters - 1,
      [&](Integer r) {
        return GetCellEx(ColIndex, r) == GetCellEx(ColIndex, r - 1) && (MainMerge || RowSpanIdentical(r - 1, r));
      },
      [&](Integer First, Integer Length, bool) {
        if (Length >= 2) MergeCells(ColIndex, First, 1, Length);
      });
}

// Every ended run is merged, a single cell too (a 1 x 1 merge makes the cell its own base cell);
// the last run of the row only when it holds two cells or more.
void TNeoStringGrid::MergeRowCells(Integer RowIndex, bool MainMerge) {
  WalkRuns(
      GetFixedCols(), GetColCount() - St().FFixedRightCols - 1,
      [&](Integer c) {
        return GetCellEx(c, RowIndex) == GetCellEx(c - 1, RowIndex) && (MainMerge || ColSpanIdentical(c - 1, c));
      },
      [&](Integer First, Integer Length, bool Last) {
        if (!Last || Length >= 2) MergeCells(First, RowIndex, Length, 1);
      });
}

void TNeoStringGrid::MergeCols(Integer ColIndex1, Integer ColIndex2, const String& Separator) {
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
    SetCellEx(ColIndex1, r, Trim(GetCellEx(ColIndex1, r) + Separator + GetCellEx(ColIndex2, r)));
  RemoveCols(ColIndex2, 1);
}

// ---------------------------------------------------------------------------------------------
// Finding cells
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::IsCell(const String& SubStr, Integer& ACol, Integer& ARow) {
  for (Integer r = 0; r < GetRowCount(); ++r)
    for (Integer c = 0; c < GetColCount(); ++c) {
      if (GetGridCell(c, r) != SubStr) continue;
      ACol = c;
      ARow = r;
      return true;
    }
  return false;
}

bool TNeoStringGrid::IsWideCell(Integer ACol, Integer ARow) { return GetCellEx(ACol, ARow).starts_with(u"|\\"); }
