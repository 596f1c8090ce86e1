// TNeoStringGrid: moving columns and rows. By the mouse, a move is armed by a press on a header,
// followed while the mouse moves (the veto events, the drag picture or header button, the arrows
// where it lands, the view scrolling towards the mouse) and completed by the release; by program
// or on that release, MoveColumn / MoveRow apply it, and what follows a moved column or row moves
// along: the column order, widths and heights, suppression records, the hidden-column maps, the
// sort column and sort list, the current column, cell controls and a synchronised partner grid.
//
// Two kinds of move reach the hooks ColumnMoved / RowMoved. The platform grid's own moves (by the
// mouse without enhanced moving) have already moved widths or heights and the current cell when
// they call the hook. The grid's MoveColumn / MoveRow call the hook directly with FOwnMove set;
// only then does the hook move widths, heights and the current column itself.
#include <algorithm>
#include <utility>

#include "lib/grid/core/NeoArrowWindow.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridMoveInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/data/NeoCellNode.h"
#include "platform/ui/GridIndexMove.h"
#include "platform/rtl/ScopeGuard.h"

using NeoGridMove::ArwD;
using NeoGridMove::ArwL;
using NeoGridMove::ArwR;
using NeoGridMove::ArwU;
using NeoGridMove::BaseMoveTimerId;
using NeoGridMove::PlaceAt;
using NeoGridMove::ShowTopmostNoActivate;

namespace {

template <class T>
void MoveEntry(std::vector<T>& List, Integer From, Integer To) {
  Integer n = static_cast<Integer>(List.size());
  if (From < 0 || To < 0 || From >= n || To >= n || From == To) return;
  T entry = List[static_cast<std::size_t>(From)];
  List.erase(List.begin() + From);
  List.insert(List.begin() + To, entry);
}

void MoveEntry(TList* List, Integer From, Integer To) {
  Integer n = List->GetCount();
  if (From < 0 || To < 0 || From >= n || To >= n || From == To) return;
  List->Move(From, To);
}

// Moves a run of sizes read and written through Get / Set: the size at From goes to To.
template <class G, class S>
void MoveSize(Integer From, Integer To, G Get, S Set) {
  if (From == To) return;
  Integer moved = Get(From);
  Integer step = From < To ? 1 : -1;
  for (Integer i = From; i != To; i += step) Set(i, Get(i + step));
  Set(To, moved);
}

class TFlagSet {
public:
  TFlagSet(bool& Flag, bool Value) : FFlag(Flag), FOld(Flag) { Flag = Value; }
  ~TFlagSet() { FFlag = FOld; }
  TFlagSet(const TFlagSet&) = delete;
  TFlagSet& operator=(const TFlagSet&) = delete;

private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Moves by the mouse: armed, followed, completed
// ---------------------------------------------------------------------------------------------
// A press on a header above the normal columns (beside the normal rows) arms the move of its
// column (row), held at the offset of the press within the cell; a press elsewhere arms none.
void TNeoStringGrid::TState::ArmMove(Integer ACol, Integer ARow, Integer X, Integer Y) {
  Integer fc = Grid->GetFixedCols(), fr = Grid->GetFixedRows();
  TRect r = Grid->CellRect(ACol, ARow);
  Movecell = -1;
  if (ARow < fr && ACol >= fc)
    Movecell = ACol;
  else if (ACol < fc && ARow >= fr)
    Movecell = ARow;
  MoveOfsX = X - r.left;
  MoveOfsY = Y - r.top;
  FMoveTopLeft = TGridCoord{Grid->GetLeftCol(), Grid->GetTopRow()};
}

void TNeoStringGrid::TState::MoveSizingMovingStates(Integer ARow) {
  (void)ARow;   // the filter edit row, which vetoes moves over row 0, comes with its option group
  if (Grid->FGridState == gsColSizing) FColSized = true;
  if (Grid->FGridState == gsRowSizing) FRowSized = true;
  if (Grid->FGridState == gsColMoving) {
    bool allow = true;
    if (Grid->OnColumnMove) Grid->OnColumnMove(Grid, Movecell, allow);
    if (!allow) Grid->SetGridState(gsNormal);
  } else if (Grid->FGridState == gsRowMoving) {
    bool allow = true;
    if (Grid->OnRowMove) Grid->OnRowMove(Grid, Movecell, allow);
    if (!allow) Grid->SetGridState(gsNormal);
  }
}

void TNeoStringGrid::TState::ShowHeaderDragButton(const String& Caption, Integer AWidth, Integer AHeight) {
  if (!MoveButton) {
    MoveButton = new THeaderDragButton(Grid);
    MoveButton->SetGrid(Grid);
    MoveButton->SetVisible(false);
  }
  MoveButton->SetCaption(Caption);
  MoveButton->SetBounds(MoveButton->GetLeft(), MoveButton->GetTop(), AWidth, AHeight);
  MoveButton->Invalidate();
}

TArrowWindow* TNeoStringGrid::TState::ArrowWindow(Integer Index) {
  static constexpr TArrowDirection Directions[4] = {arrUp, arrDown, arrLeft, arrRight};
  if (!Arrows[Index]) Arrows[Index] = new TArrowWindow(Grid, Directions[Index]);
  return Arrows[Index];
}

void TNeoStringGrid::TState::MoveFeedback(Integer ACol, Integer ARow, Integer X, Integer Y) {
  bool colMoving = Grid->FGridState == gsColMoving, rowMoving = Grid->FGridState == gsRowMoving;
  if (!(colMoving || rowMoving) || Grid->GetRowCount() <= 1 || (X == Clickposx && Y == Clickposy) || !FEnhRowColMove ||
      FSizingFixed || FSizingFixedR)
    return;
  TMoveDragSettings drag = MoveDragSettings();
  bool moving = true;
  Grid->DoStartBlockFocus();
  if (colMoving && Movecell >= Grid->GetFixedCols() && Movecell < Grid->GetColCount() && ARow >= 0) {
    if (drag.ShowCells && !MoveForm) {
      Integer bottom = std::min(Grid->GetRowCount() - 1, Grid->GetTopRow() + Grid->GetVisibleRowCount() - Grid->GetFixedRows());
      ShowDragPicture(GridRectOf(Movecell, 0, Movecell, bottom), Grid->ClientToScreen(TPoint{X - MoveOfsX, Y - MoveOfsY}));
    }
    ShowHeaderDragButton(Grid->GetCells(Grid->DisplToRealCol(Movecell), 0), Grid->GetColWidths(Movecell), Grid->GetRowHeights(ARow));
  } else if (rowMoving && Movecell >= Grid->GetFixedRows() && Movecell < Grid->GetRowCount() && ACol >= 0) {
    if (drag.ShowCells && !MoveForm) {
      Integer right = std::min(Grid->GetColCount() - 1, Grid->GetVisibleColCount() + Grid->GetLeftCol() - Grid->GetFixedCols());
      ShowDragPicture(GridRectOf(0, Movecell, right, Movecell), Grid->ClientToScreen(TPoint{X - MoveOfsX, Y - MoveOfsY}));
    }
    ShowHeaderDragButton(Grid->GetCells(0, Movecell), Grid->GetColWidths(ACol), Grid->GetRowHeights(Movecell));
  }
  TPoint p = Grid->ClientToScreen(TPoint{X - MoveOfsX, Y - MoveOfsY});
  if (drag.ShowCells) {
    if (MoveForm) {
      PlaceDragPicture(p);
    } else {
      Grid->SetGridState(gsNormal);
      moving = false;
    }
  } else if (MoveButton) {
    PlaceAt(MoveButton, p.x, p.y);
  }

  bool validCell = ACol >= 0 && ARow >= 0;
  if (colMoving) {
    if (FMoveColInd >= Grid->GetFixedCols() && FMoveColInd < Grid->GetColCount() && validCell) {
      TRect header = Grid->CellRect(FMoveColInd, 0);
      Integer x = (FMoveColInd < Movecell ? header.left : header.right) - 5;
      TPoint up = Grid->ClientToScreen(TPoint{x, header.bottom}), down = Grid->ClientToScreen(TPoint{x, header.top - 8});
      PlaceAt(Grid->St().ArrowWindow(ArwU), up.x, up.y);
      PlaceAt(Grid->St().ArrowWindow(ArwD), down.x, down.y);
      if (FMoveColInd - Grid->GetLeftCol() < Grid->GetVisibleColCount())
        for (Integer i : {ArwU, ArwD}) ShowTopmostNoActivate(Grid->St().ArrowWindow(i));
    }
    FMoveColInd = ACol;
    FMoveRowInd = 0;
    if (Grid->OnColumnMoving) Grid->OnColumnMoving(Grid, FMoveColInd, moving);
  } else {
    bool footerRow = Grid->GetFloatingFooter()->GetVisible() && Grid->GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow &&
                     FMoveRowInd == Grid->GetRowCount() - 1;
    bool visibleRow = FMoveRowInd >= Grid->GetFixedRows() && FMoveRowInd >= Grid->GetTopRow() &&
                      FMoveRowInd - Grid->GetTopRow() < Grid->GetVisibleRowCount();
    if (!footerRow && visibleRow && validCell) {
      TRect first = Grid->CellRect(0, FMoveRowInd);
      Integer lastCol = std::min(Grid->GetColCount() - 1, Grid->GetLeftCol() + Grid->GetVisibleColCount());
      TRect last = Grid->CellRect(lastCol, FMoveRowInd);
      Integer rowRight = last.right > last.left ? last.right : first.right;
      Integer top = (FMoveRowInd >= Movecell ? first.bottom : first.top) - 5;
      TPoint left = Grid->ClientToScreen(TPoint{first.left - 10, top}), right = Grid->ClientToScreen(TPoint{rowRight, top});
      PlaceAt(Grid->St().ArrowWindow(ArwL), left.x, left.y);
      PlaceAt(Grid->St().ArrowWindow(ArwR), right.x, right.y);
      for (Integer i : {ArwL, ArwR}) ShowTopmostNoActivate(Grid->St().ArrowWindow(i));
    }
    FMoveColInd = 0;
    FMoveRowInd = ARow;
    if (Grid->OnRowMoving) Grid->OnRowMoving(Grid, FMoveRowInd, moving);
  }
  MoveAutoScroll(X, Y);

  if (MoveButton) {
    if (!MoveButton->GetVisible() && !drag.ShowCells) ShowTopmostNoActivate(MoveButton);
    if (!MoveButton->GetEnabled()) MoveButton->SetEnabled(true);
  }
  Screen->SetCursor(moving ? crDrag : crNoDrop);
  if (!moving && Grid->FGridState == gsNormal) Screen->SetCursor(FOldCursor);
}

// While moving, the view scrolls one column (row) towards a mouse over the fixed cells or past the
// control's edge.
void TNeoStringGrid::TState::MoveAutoScroll(Integer X, Integer Y) {
  if (Grid->GetVisibleColCount() + Grid->GetFixedCols() < Grid->GetColCount()) {
    if (X < Grid->FixedColsWidth() && Grid->GetLeftCol() > Grid->GetFixedCols()) {
      Grid->SetLeftCol(Grid->GetLeftCol() - 1);
      Grid->Repaint();
    } else if (X > Grid->GetClientWidth() && Grid->GetLeftCol() + Grid->GetVisibleColCount() < Grid->GetColCount()) {
      Grid->SetLeftCol(Grid->GetLeftCol() + 1);
      Grid->Repaint();
    }
  }
  if (Grid->GetVisibleRowCount() + Grid->GetFixedRows() < Grid->GetRowCount()) {
    if (Y < Grid->FixedRowsHeight() && Grid->GetTopRow() > Grid->GetFixedRows()) {
      Grid->SetTopRow(Grid->GetTopRow() - 1);
      Grid->Repaint();
    } else if (Y > Grid->GetClientHeight() && Grid->GetTopRow() + Grid->GetVisibleRowCount() < Grid->GetRowCount()) {
      Grid->SetTopRow(Grid->GetTopRow() + 1);
      Grid->Repaint();
    }
  }
}

// An enhanced column or row move ends: dropped on another normal column (row), it moves there.
void TNeoStringGrid::TState::ReleaseMoving(Integer ACol, Integer ARow) {
  if (MoveButton) {
    MoveButton->SetEnabled(false);
    MoveButton->Hide();
  }
  delete MoveForm;
  MoveForm = nullptr;
  Grid->DoEndBlockFocus();
  bool dropped = Screen->GetCursor() != crNoDrop;
  Screen->SetCursor(crDefault);
  TGridState state = Grid->FGridState;
  Grid->SetGridState(gsNormal);
  if (Grid->HandleAllocated()) KillTimer(Grid->GetHandle(), BaseMoveTimerId);
  // The column the press selected was no selection: the one before it comes back (and moves
  // with its column below).
  if (state == gsColMoving && FPressSelection.Left >= 0) {
    EndSelectionPark();
    Grid->SetSelection(FPressSelection);
  }
  FPressSelection = TGridRect{-1, -1, -1, -1};
  // The selections and pictures of the drag were painted in parts (a merged block only where a
  // selected column crossed it): the whole grid is painted anew as it now stands.
  Grid->Invalidate();
  bool moved = false;
  if (dropped) {
    if (state == gsColMoving && Movecell >= 0 && ACol >= Grid->GetFixedCols() &&
        ACol < Grid->GetColCount() - FFixedRightCols && ACol != Movecell) {
      Grid->MoveColumn(Movecell, ACol);
      moved = true;
    }
    if (state == gsRowMoving && Movecell >= 0 && ARow >= Grid->GetFixedRows() &&
        ARow < Grid->GetRowCount() - FFixedFooters && ARow != Movecell) {
      Grid->MoveRow(Movecell, ARow);
      moved = true;
    }
  } else if (state == gsColMoving) {
    Grid->RepaintRow(0);
  } else {
    Grid->RepaintCol(0);
  }
  // The view scrolled towards the mouse on the way; a move that moved nothing leaves it as the
  // press found it.
  if (!moved && FMoveTopLeft.X >= 0) {
    Grid->SetLeftCol(std::clamp(FMoveTopLeft.X, Grid->GetFixedCols(), std::max(Grid->GetFixedCols(), Grid->GetColCount() - 1)));
    Grid->SetTopRow(std::clamp(FMoveTopLeft.Y, Grid->GetFixedRows(), std::max(Grid->GetFixedRows(), Grid->GetRowCount() - 1)));
  }
  FMoveTopLeft = TGridCoord{-1, -1};
  MovedNow = true;
}

TGridRect TNeoStringGrid::TState::AnchoredSelection() const {
  const TGridRect sel = Grid->TCustomGrid::GetSelection();
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  return TGridRect{col == sel.Left ? sel.Right : sel.Left, row == sel.Top ? sel.Bottom : sel.Top, col, row};
}

// ---------------------------------------------------------------------------------------------
// The grid's own moves
// ---------------------------------------------------------------------------------------------
namespace {

// The lines between the two places of a move show other cells now: those in view (the fixed ones
// and the scrolled ones on screen) are painted anew, not the whole grid.
template <class TInvalidate>
void RepaintMovedLines(Integer FromIndex, Integer ToIndex, Integer Fixed, Integer First, Integer Shown,
                       TInvalidate Invalidate) {
  const Integer lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
  for (Integer i = lo; i <= std::min(hi, Fixed - 1); ++i) Invalidate(i);
  for (Integer i = std::max(lo, First); i <= std::min(hi, First + Shown); ++i) Invalidate(i);
}

}  // namespace

void TNeoStringGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= GetColCount() || ToIndex >= GetColCount())
    throw EInvalidGridOperation(u"Grid index out of range");
  TFlagSet enhanced(St().FEnhRowColMove, true);
  if (St().FColumnOrder->GetCount() == 0) SetColumnOrder();
  if (FromIndex == ToIndex) return;
  // Merged group rows are split for the move and merged again over the new order.
  const bool mergedGroups =
      GetGroupColumn() >= 0 && (GetGrouping()->GetMergeHeader() || GetGrouping()->GetMergeSummary());
  if (mergedGroups) SplitGroupRows();
  St().KeepGroupHeaderTexts(FromIndex, ToIndex);
  const Integer rFrom = DisplToRealCol(FromIndex), rTo = DisplToRealCol(ToIndex);
  {
    TFlagSet own(St().FOwnMove, true);
    ColumnMoved(FromIndex, ToIndex);
  }
  St().MoveFilterColumns(rFrom, rTo);
  St().MoveCellControls(true, FromIndex, ToIndex);
  if (mergedGroups) MergeGroupRows();
  RepaintMovedLines(FromIndex, ToIndex, GetFixedCols(), GetLeftCol(), GetVisibleColCount(),
                    [this](Integer C) { InvalidateCol(C); });
}

void TNeoStringGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= GetRowCount() || ToIndex >= GetRowCount())
    throw EInvalidGridOperation(u"Grid index out of range");
  if (FromIndex == ToIndex) return;
  if (GetFloatingFooter()->GetVisible() && GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow && ToIndex == GetRowCount() - 1) return;
  {
    TFlagSet own(St().FOwnMove, true);
    RowMoved(FromIndex, ToIndex);
  }
  St().MoveCellControls(false, FromIndex, ToIndex);
  RepaintMovedLines(FromIndex, ToIndex, GetFixedRows(), GetTopRow(), GetVisibleRowCount(),
                    [this](Integer R) { InvalidateRow(R); });
}

void TNeoStringGrid::TState::MoveCellControls(bool Columns, Integer FromIndex, Integer ToIndex) {
  if (FControlList->GetCount() == 0) return;
  for (Integer i = 0; i < FControlList->GetCount(); ++i) {
    TControlItem* item = FControlList->GetControl(i);
    if (Columns)
      item->SetX(IndexAfterMove(item->GetX(), FromIndex, ToIndex));
    else
      item->SetY(IndexAfterMove(item->GetY(), FromIndex, ToIndex));
  }
  Grid->CellControlsUpdate(false);
}

void TNeoStringGrid::SetColumnOrder() {
  St().FColumnOrder->Clear();
  St().FSuppressColSizes->Clear();
  for (Integer c = 0; c < GetColCount(); ++c) {
    St().FColumnOrder->Add(c);
    St().FSuppressColSizes->Add(GetColWidths(c));
  }
}

// Each pass moves every column whose recorded index lies left of it to that index; a recorded
// permutation is back in order after at most one pass per column. The passes are bounded so that
// an order list that is no permutation cannot keep the loop going.
void TNeoStringGrid::ResetColumnOrder() {
  UnHideColumnsAll();
  if (St().FColumnOrder->GetCount() == 0) {
    SetColumnOrder();
    return;
  }
  for (Integer pass = 0; pass <= GetColCount(); ++pass) {
    bool moved = false;
    for (Integer i = 0; i < GetColCount() && i < St().FColumnOrder->GetCount(); ++i) {
      Integer recorded = St().FColumnOrder->GetInteger(i);
      if (recorded < 0 || recorded >= i) continue;
      MoveColumn(i, recorded);
      moved = true;
    }
    if (!moved) break;
  }
}

void TNeoStringGrid::SuppressColumn(Integer Index) {
  if (Index < 0 || Index >= GetColCount() || GetColWidths(Index) <= 0) return;
  while (St().FSuppressColSizes->GetCount() <= Index) St().FSuppressColSizes->Add(0);
  St().FSuppressColSizes->SetInteger(Index, GetColWidths(Index));
  SetColWidths(Index, 0);
}

// ---------------------------------------------------------------------------------------------
// The move hooks
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  Integer rFrom = DisplToRealCol(FromIndex), rTo = DisplToRealCol(ToIndex);
  if (rFrom < St().FColumnOrder->GetCount() && rTo < St().FColumnOrder->GetCount()) MoveEntry(St().FColumnOrder.get(), rFrom, rTo);
  if (St().FEnhRowColMove) {
    if (St().FOwnMove)
      MoveSize(FromIndex, ToIndex, [&](Integer i) { return GetColWidths(i); },
               [&](Integer i, Integer w) { SetColWidths(i, w); });
    if (St().FSuppressColSizes->GetCount() > 0) MoveEntry(St().FSuppressColSizes.get(), FromIndex, ToIndex);
    if (St().FColMap.HiddenCount() > 0) {
      St().FColMap.Move(rFrom, rTo);
      MoveEntry(St().FAllColWidths, rFrom, rTo);
    }
    St().ColMoveFlg = true;
  }
  // Hidden columns keep their cells in the store by real column.
  if (St().FColMap.HiddenCount() > 0)
    TBaseGrid::ColumnMoved(rFrom, rTo);
  else
    TBaseGrid::ColumnMoved(FromIndex, ToIndex);
  // The cells of hidden rows come with hiding rows: no row is hidden yet.
  St().MoveSortState(rFrom, rTo);
  St().FCellNode->FollowNodesTo(IndexAfterMove(GetNodeColumn(), rFrom, rTo));
  if (St().FOwnMove && !IsSelectionHidden()) {
    // Anchor and current cell each stay with their column.
    const TGridRect sel = St().AnchoredSelection();
    const TGridRect moved{IndexAfterMove(sel.Left, FromIndex, ToIndex), sel.Top,
                          IndexAfterMove(sel.Right, FromIndex, ToIndex), sel.Bottom};
    if (!(moved == sel)) TCustomGrid::SetSelection(moved);
  }
  if (GetFloatingFooter()->GetVisible()) UpdateFooter();
  TNeoStringGrid* partner = St().FSyncGrid->GetGrid();
  if (partner && St().FSyncGrid->GetMoveColumn() && !St().FSyncedMove) {
    TFlagSet synced(partner->St().FSyncedMove, true);
    partner->MoveColumn(FromIndex, ToIndex);
  }
}

void TNeoStringGrid::TState::MoveSortState(Integer RFrom, Integer RTo) {
  TSortSettings* sort = Grid->GetSortSettings();
  Integer column = IndexAfterMove(sort->GetColumn(), RFrom, RTo);
  if (column != sort->GetColumn()) sort->SetColumn(column);
  if (!sort->GetIndexShow()) return;
  for (Integer i = 0; i < FSortIndexes->GetCount(); ++i)
    FSortIndexes->SetSortColumns(i, IndexAfterMove(FSortIndexes->GetSortColumns(i), RFrom, RTo));
}

void TNeoStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (GetFloatingFooter()->GetVisible() && GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow && ToIndex == GetRowCount() - 1) return;
  // The hidden rows stay among the shown rows they were hidden among: the moved row leaves its real
  // index and takes the one of the row it now stands before. A contracted node takes its block
  // along, and the rows of the block shown otherwise follow it (a row passing through on its way
  // out of the grid moves alone).
  const Integer count = St().FKeepHiddenIdx ? 1 : St().MovedRowCount(FromIndex, 1);
  const Integer target = std::min(ToIndex, GetRowCount() - count);
  if (!St().FKeepHiddenIdx && St().HasHiddenRows()) St().LandMovedRows(target, St().LiftMovedRows(FromIndex, count));
  {
    TMovedEvent handler = std::exchange(OnRowMoved, nullptr);
    auto reattach = ScopeExit([&] { OnRowMoved = std::move(handler); });
    // Down, the block's last row goes first, so that each row passes over the rows still to go.
    for (Integer k = 0; k < count; ++k) {
      const Integer j = target > FromIndex ? count - 1 - k : k;
      TBaseGrid::RowMoved(FromIndex + j, target + j);
      // A row passing through on its way out of the grid leaves its marks to the removal.
      if (!St().FKeepHiddenIdx) St().MoveModifiedFlag(FromIndex + j, target + j);
      if (St().FEnhRowColMove && St().FOwnMove)
        MoveSize(FromIndex + j, target + j, [&](Integer i) { return GetRowHeights(i); },
                 [&](Integer i, Integer h) { SetRowHeights(i, h); });
    }
    if (St().FEnhRowColMove) St().ColMoveFlg = true;
  }
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
  TNeoStringGrid* partner = St().FSyncGrid->GetGrid();
  if (partner && St().FSyncGrid->GetMoveRow() && !St().FSyncedMove) {
    TFlagSet synced(partner->St().FSyncedMove, true);
    partner->MoveRow(FromIndex, ToIndex);
  }
}
