// TNeoStringGrid: the disjunct row, column and cell selections beside the platform grid's range
// selection, the row flags for modified and disabled rows, the selection-change relay and the
// registration of selection listeners and change notifiers.
//
// The flag lists only grow. Operations that copy a selection into the flags visit only the rows
// of the selection, so that a grid of a million rows moves its current row as fast as a small one.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Grows a flag list with cleared flags to at least Size entries.
void GrowFlags(std::vector<Byte>& Flags, Integer Size) {
  if (Size > static_cast<Integer>(Flags.size())) Flags.resize(static_cast<std::size_t>(Size), 0);
}

// Takes the flags of Count entries from Index on out of a flag list (those past its end hold none).
void EraseFlags(std::vector<Byte>& Flags, Integer Index, Integer Count) {
  if (Index >= static_cast<Integer>(Flags.size())) return;
  const auto from = Flags.begin() + Index;
  Flags.erase(from, from + std::min<std::ptrdiff_t>(Count, Flags.end() - from));
}

bool FlagAt(const std::vector<Byte>& Flags, Integer Index) {
  return Index >= 0 && Index < static_cast<Integer>(Flags.size()) && Flags[static_cast<std::size_t>(Index)] != 0;
}

Integer CountFlags(const std::vector<Byte>& Flags, Integer Limit) {
  auto end = Flags.begin() + std::clamp<Integer>(Limit, 0, static_cast<Integer>(Flags.size()));
  return static_cast<Integer>(std::count_if(Flags.begin(), end, [](Byte B) { return B != 0; }));
}

// The first set flag at or after From (Flags.size() when there is none). A set flag is 1.
std::size_t NextSetFlag(const std::vector<Byte>& Flags, std::size_t From) {
  if (From >= Flags.size()) return Flags.size();
  const void* at = std::memchr(Flags.data() + From, 1, Flags.size() - From);
  return at ? static_cast<std::size_t>(static_cast<const Byte*>(at) - Flags.data()) : Flags.size();
}

// The list of rows picked apart gets the row at its end unless it holds it; its flag tells without
// a search.
void ListSelectedRow(TNeoStringGrid::TState& S, Integer ARow) {
  if (FlagAt(S.FSelectedRowsListed, ARow)) return;
  S.FSelectedRows->Add(ARow);
  GrowFlags(S.FSelectedRowsListed, ARow + 1);
  S.FSelectedRowsListed[static_cast<std::size_t>(ARow)] = 1;
}

// The row taken out of the list of rows picked apart; the list is searched only when it holds it.
void UnlistSelectedRow(TNeoStringGrid::TState& S, Integer ARow) {
  if (!FlagAt(S.FSelectedRowsListed, ARow)) return;
  S.FSelectedRows->DeleteValue(ARow);
  S.FSelectedRowsListed[static_cast<std::size_t>(ARow)] = 0;
}

// Grows an integer list with Fill entries to at least Size entries.
void GrowIntList(TIntList& List, Integer Size, Integer Fill) {
  while (List.GetCount() < Size) List.Add(Fill);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Row and column flags
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::GetRowSelect(Integer ARow) {
  bool outside = ARow < 0 || ARow >= GetRowCount() + NumHiddenRows();
  if (outside && !St().FMouseActions->GetRowSelectPersistent())
    throw ENeoGridError(u"Invalid row " + IntToStr(ARow) + u" accessed");
  if (ARow < 0) return false;
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    if (static_cast<Integer>(St().FRowSelect.size()) < ARow + 1) GrowFlags(St().FRowSelect, std::max(GetRowCount(), ARow + 1));
    return FlagAt(St().FRowSelect, ARow);
  }
  TGridRect s = GetSelection();
  return ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

void TNeoStringGrid::SetRowSelect(Integer ARow, bool State) { St().PutRowFlag(ARow, State, true); }

// Sets or clears the flag with its events; a refused change returns false. With RepaintNow the
// row (when its flag changed) and, with ShowFocusedSelectionColor, the grid are repainted on the
// way; without, the caller repaints once for a run of rows.
bool TNeoStringGrid::TState::PutRowFlag(Integer ARow, bool State, bool RepaintNow) {
  FRowSelMod = false;
  if ((ARow >= Grid->GetRowCount() + Grid->NumHiddenRows() && Grid->GetFixedRows() < Grid->GetRowCount()) || ARow < 0)
    throw ENeoGridError(u"Invalid row accessed");
  const bool was = FlagAt(FRowSelect, ARow);
  // A row past the list is not selected: selecting it is a change like any other.
  const bool changed = was != State;
  if (changed && Grid->OnRowDisjunctSelect) {
    bool allow = true;
    Grid->OnRowDisjunctSelect(Grid, ARow, State, allow);
    if (!allow) return false;
  }
  GrowFlags(FRowSelect, ARow + 1);
  if (changed && RepaintNow) Grid->RepaintRow(ARow);
  FRowSelMod = changed;
  FRowSelect[static_cast<std::size_t>(ARow)] = State ? 1 : 0;
  if (!State)
    UnlistSelectedRow(*this, ARow);
  else if (ARow >= Grid->GetFixedRows())
    ListSelectedRow(*this, ARow);
  if (ARow == Grid->GetRow() && FMouseActions->GetDisjunctRowSelect() && !FBlockCellChanging && Grid->OnSelectionChanged)
    Grid->OnSelectionChanged(Grid, 0, ARow, Grid->GetColCount() - 1, ARow);
  if (FShowFocusedSelectionColor && RepaintNow) Grid->Invalidate();
  if (changed && Grid->OnRowDisjunctSelected) Grid->OnRowDisjunctSelected(Grid, ARow);
  return true;
}

void TNeoStringGrid::TState::DropPickedRows(Integer RowIndex, Integer RCount) {
  EraseFlags(FRowSelect, RowIndex, RCount);
  EraseFlags(FSelectedRowsListed, RowIndex, RCount);
  Integer kept = 0;
  for (Integer i = 0; i < FSelectedRows->GetCount(); ++i) {
    const Integer row = FSelectedRows->GetInteger(i);
    if (row >= RowIndex && row < RowIndex + RCount) continue;
    FSelectedRows->SetInteger(kept++, row < RowIndex ? row : row - RCount);
  }
  while (FSelectedRows->GetCount() > kept) FSelectedRows->Delete(FSelectedRows->GetCount() - 1);
}

// Every row of the run picked as SetRowSelect picks it, in order and with its events; the grid is
// invalidated once at the end instead of row by row, so that a million rows pick at once.
void TNeoStringGrid::TState::PickRows(Integer First, Integer Last, bool RealRows) {
  if (Last < First) return;
  GrowFlags(FRowSelect, Last + 1);
  GrowFlags(FSelectedRowsListed, Last + 1);
  FSelectedRows->SetCapacity(FSelectedRows->GetCount() + Last - First + 1);
  bool picked = false, changed = false;
  for (Integer r = First; r <= Last; ++r) {
    const Integer row = RealRows ? Grid->DisplToRealRow(r) : r;
    if (row >= Grid->GetRowCount() || !PutRowFlag(row, true, false)) continue;
    picked = true;
    changed = changed || FRowSelMod;
  }
  if (changed || (picked && FShowFocusedSelectionColor)) Grid->Invalidate();
}

bool TNeoStringGrid::GetColSelect(Integer ACol) {
  if (ACol < 0 || ACol >= GetColCount() + NumHiddenColumns()) throw ENeoGridError(u"Invalid column accessed");
  GrowFlags(St().FColSelect, ACol + 1);
  return FlagAt(St().FColSelect, ACol);
}

void TNeoStringGrid::SetColSelect(Integer ACol, bool State) {
  if (ACol >= GetColCount() || ACol < 0) throw ENeoGridError(u"Invalid column accessed");
  bool was = FlagAt(St().FColSelect, ACol);
  bool changed = was != State;
  if (changed && OnColDisjunctSelect) {
    bool allow = true;
    OnColDisjunctSelect(this, ACol, State, allow);
    if (!allow) return;
  }
  GrowFlags(St().FColSelect, ACol + 1);
  if (changed) RepaintCol(ACol);
  St().FColSelect[static_cast<std::size_t>(ACol)] = State ? 1 : 0;
  if (changed && OnColDisjunctSelected) OnColDisjunctSelected(this, ACol);
}

// ---------------------------------------------------------------------------------------------
// Runs of rows and columns
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SelectRows(Integer RowIndex, Integer RCount) {
  if (RowIndex + RCount > GetRowCount()) RCount = GetRowCount() - RowIndex;
  if (!St().FMouseActions->GetDisjunctRowSelect()) {
    if (St().FIsDBVersion) SelectCell(GetFixedCols(), RowIndex);
    SetSelection(TGridRect{GetFixedCols(), RowIndex, GetColCount() - 1, RowIndex + RCount - 1});
  } else {
    St().PickRows(RowIndex, RowIndex + RCount - 1, St().FMouseActions->GetRowSelectPersistent());
  }
  if (!St().FRowIndicator->GetEmpty()) RepaintCol(0);
  St().FSelChange = false;
}

void TNeoStringGrid::UnSelectRows(Integer RowIndex, Integer RCount) {
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    bool persistent = St().FMouseActions->GetRowSelectPersistent();
    for (Integer r = RowIndex; r < RowIndex + RCount; ++r) {
      Integer index = persistent ? DisplToRealRow(r) : r;
      if (index < GetRowCount()) SetRowSelect(index, false);
    }
  }
  St().FSelChange = false;
}

void TNeoStringGrid::SelectAll() { SelectRows(GetFixedRows(), GetRowCount() - GetFixedRows()); }

void TNeoStringGrid::SelectCols(Integer ColIndex, Integer CCount) {
  if (!St().FMouseActions->GetDisjunctColSelect()) {
    SetSelection(TGridRect{ColIndex, GetFixedRows(), ColIndex + CCount - 1, GetRowCount() - 1});
    return;
  }
  for (Integer c = ColIndex; c < ColIndex + CCount && c < GetColCount(); ++c) SetColSelect(c, true);
}

void TNeoStringGrid::UnSelectCols(Integer ColIndex, Integer CCount) {
  if (!St().FMouseActions->GetDisjunctColSelect()) return;
  for (Integer c = ColIndex; c < ColIndex + CCount && c < GetColCount(); ++c) SetColSelect(c, false);
}

void TNeoStringGrid::SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow) {
  SetRowEx(ToRow);
  SetCol(ToCol);
  SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

// ---------------------------------------------------------------------------------------------
// Clearing and copying the disjunct selections
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ResetRowSelect() {
  // Every key that moves the current row comes here: the flags, as long as the rows once read, are
  // searched for the set ones rather than visited one by one. More rows than the view shows (a
  // million after Ctrl+A) repaint the grid once instead of row by row.
  const Integer rowRepaints = GetVisibleRowCount() + 1;
  Integer cleared = 0;
  for (std::size_t i = NextSetFlag(St().FRowSelect, 0); i < St().FRowSelect.size(); i = NextSetFlag(St().FRowSelect, i + 1)) {
    const auto row = static_cast<Integer>(i);
    if (++cleared <= rowRepaints) RepaintRow(row);
    St().FRowSelect[i] = 0;
    if (OnRowDisjunctSelected) OnRowDisjunctSelected(this, row);
  }
  if (cleared > rowRepaints) Invalidate();
  St().FSelectedRows->Clear();
  St().FSelectedRowsListed.clear();
}

void TNeoStringGrid::ClearRowSelect() {
  ResetRowSelect();
  if (!St().FMouseActions->GetDisjunctRowSelect()) HideSelection();
  Invalidate();
}

void TNeoStringGrid::ClearColSelect() {
  for (Integer i = 0; i < static_cast<Integer>(St().FColSelect.size()); ++i) {
    if (!St().FColSelect[static_cast<std::size_t>(i)]) continue;
    RepaintCol(i);
    St().FColSelect[static_cast<std::size_t>(i)] = 0;
    if (OnColDisjunctSelected) OnColDisjunctSelected(this, i);
  }
}

bool TNeoStringGrid::SelectionToRowSelect(bool All) {
  TGridRect s = GetSelection();
  if (s.Top == St().FDisSelection.Top) return false;
  Integer bottom = std::min(s.Bottom, GetRowCount() - St().FFixedFooters - 1);
  bool persistent = St().FMouseActions->GetRowSelectPersistent();
  bool result = false;
  auto copy = [&](Integer r) {
    SetRowSelect(persistent ? DisplToRealRow(r) : r, r >= s.Top && r <= bottom);
    result = result || St().FRowSelMod;
  };
  if (All) {
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) copy(r);
  } else {
    // Only the rows inside the selection: the same result without walking the grid.
    for (Integer r = std::max(s.Top, GetFixedRows()); r <= std::min(bottom, GetRowCount() - 1); ++r) copy(r);
  }
  if (St().HasHiddenRows()) Invalidate();
  St().FDisSelection = s;
  return result;
}

void TNeoStringGrid::SelectionToColSelect(bool All) {
  TGridRect s = GetSelection();
  for (Integer c = GetFixedCols(); c < GetColCount(); ++c) {
    bool inside = c >= s.Left && c <= s.Right;
    if (inside || All) SetColSelect(c, inside);
  }
}

Integer TNeoStringGrid::GetRowSelectCount() {
  if (St().FMouseActions->GetDisjunctRowSelect()) return CountFlags(St().FRowSelect, GetRowCount() + NumHiddenRows());
  if (!GetOptions().Contains(goRowSelect)) return 0;
  TGridRect s = GetSelection();
  return s.Top < GetRowCount() ? std::abs(s.Bottom - s.Top) + 1 : 0;
}

Integer TNeoStringGrid::GetColSelectCount() {
  if (St().FMouseActions->GetDisjunctColSelect()) return CountFlags(St().FColSelect, static_cast<Integer>(St().FColSelect.size()));
  TGridRect s = GetSelection();
  return s.Right - s.Left + 1;
}

// ---------------------------------------------------------------------------------------------
// Modified and disabled rows
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::GetRowModified(Integer ARow) const {
  return ARow >= 0 && ARow < St().FModifiedRows->GetCount() && St().FModifiedRows->GetInteger(ARow) == 1;
}

void TNeoStringGrid::SetRowModified(Integer ARow, bool Value) {
  if (ARow < 0) throw ENeoGridError(u"Invalid row accessed");
  GrowIntList(*St().FModifiedRows, ARow + 1, 0);
  St().FModifiedRows->SetInteger(ARow, Value ? 1 : 0);
  RepaintCell(0, RealToDisplRow(ARow));
}

Integer TNeoStringGrid::ModifiedRowCount() const {
  Integer n = 0;
  for (Integer i = 0; i < St().FModifiedRows->GetCount(); ++i)
    if (St().FModifiedRows->GetInteger(i) == 1) ++n;
  return n;
}

bool TNeoStringGrid::GetRowEnabled(Integer ARow) const {
  return ARow < 0 || ARow >= St().FEnabledRows->GetCount() || St().FEnabledRows->GetInteger(ARow) == 0;
}

void TNeoStringGrid::SetRowEnabled(Integer ARow, bool Value) {
  if (ARow < 0) throw ENeoGridError(u"Invalid row accessed");
  if (ARow == GetRow()) {
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
      if (r == ARow || !GetRowEnabled(r)) continue;
      SetRowEx(r);
      break;
    }
  }
  St().FUseEnabledRows = true;
  GrowIntList(*St().FEnabledRows, ARow + 1, 0);
  St().FEnabledRows->SetInteger(ARow, Value ? 0 : 1);
  RepaintRow(ARow);
}

// ---------------------------------------------------------------------------------------------
// Disjunct cells
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::GetSelectedCells(Integer ACol, Integer ARow) {
  if (St().FMouseActions->GetDisjunctCellSelect()) return St().FSelectedCells.Has(ACol, ARow);
  TGridRect s = GetSelection();
  return ACol >= std::min(s.Left, s.Right) && ACol <= std::max(s.Left, s.Right) &&
         ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

void TNeoStringGrid::SetSelectedCells(Integer ACol, Integer ARow, bool Value) {
  bool changed = Value ? St().FSelectedCells.Add(ACol, ARow) : St().FSelectedCells.Remove(ACol, ARow);
  if (changed) RepaintCell(ACol, ARow);
}

Integer TNeoStringGrid::GetSelectedCellsCount() {
  if (St().FMouseActions->GetDisjunctCellSelect()) return St().FSelectedCells.Count();
  St().FSelectedCells.Clear();
  TGridRect s = GetSelection();
  if (s.Left == s.Right && s.Top == s.Bottom) {
    St().FSelectedCells.Add(GetCol(), GetRow());
  } else {
    for (Integer c = s.Left; c <= s.Right; ++c)
      for (Integer r = s.Top; r <= s.Bottom; ++r) St().FSelectedCells.Add(c, r);
  }
  return St().FSelectedCells.Count();
}

void TNeoStringGrid::ClearSelectedCells() {
  SetSelection(TGridRect{GetFixedCols(), GetFixedRows(), GetFixedCols(), GetFixedRows()});
  St().FSelectedCells.Clear();
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// The selection-change relay, listeners and notifiers
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  if (St().FLook == glVista || St().FLook == glWin7 || St().FLook == glOffice2007) RepaintRect(TRect{ALeft, ATop, ARight, ABottom});
  St().FSelChange = true;
  St().FDisSelection = GetSelection();
  if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}

void TNeoStringGrid::RegisterNotifier(TGridChangeNotifier* Item) {
  if (Item && std::find(St().FNotifierList.begin(), St().FNotifierList.end(), Item) == St().FNotifierList.end())
    St().FNotifierList.push_back(Item);
}

void TNeoStringGrid::UnRegisterNotifier(TGridChangeNotifier* Item) {
  auto it = std::find(St().FNotifierList.begin(), St().FNotifierList.end(), Item);
  if (it != St().FNotifierList.end()) St().FNotifierList.erase(it);
}
