// TNeoStringGrid: what a release completes after a press (touch scrolling, fixed-cell sizing,
// pressed buttons, disjunct selections, column and row moves, the selection resize, cell
// mouse-up events), the class library's MouseUp override (disjunct cells), double clicks (node
// toggling, auto-sizing from a header border, editing) and the right button.
//
// The release runs in a fixed order; the parts below keep that order and each answers whether the
// handler ends with it. What a header click does to the sort and the filter (sorting by the sort
// row, the filter glyph menu, the filter drop-down) is data/NeoStringGridHeaderClick.cpp's: the
// handlers here hand it the cell under the pointer.
#include <algorithm>
#include <cmath>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoArrowWindow.h"
#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

namespace {

// The comparison is strict: a swipe released after 499 ms can start the flick, one released after
// 500 ms cannot.
constexpr Cardinal FlickTimeMs = 500;
constexpr Integer AutoSizeReach = 3;     // a double click this close to a header border sizes

// The right and bottom edges lie outside, so a rectangle from 10 to 30 holds X 10 to 29, and an
// empty rectangle holds no point.
bool InRect(const TRect& R, Integer X, Integer Y) { return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom; }

bool IsCheckBoxKind(TCellType Kind) {
  return Kind == ctCheckBox || Kind == ctDataCheckBox || Kind == ctVirtCheckBox || Kind == ctRowCheckBox ||
         Kind == ctTriStateCheckBox;
}

// ctExpand is left out on purpose of these tests: expandable cells are recognised by their glyph
// rectangle in OnButtonOrGlyph and ReleaseCellButton.
bool IsButtonKind(TCellType Kind) { return Kind == ctButton || Kind == ctBitButton || Kind == ctVirtButton; }

// Mouse messages carry the key state in WParam, so this is the state at the time of the message,
// not at the time of handling.
TShiftState ShiftOf(const TMessage& M) { return KeysToShiftState(static_cast<WORD>(M.WParam)); }

}  // namespace

// What the release handler works with: the point, the keys, the cell under the point.
struct TNeoStringGrid::TState::TRelease {
  Integer X = 0;
  Integer Y = 0;
  TShiftState Shift;
  // The cell stays -1, -1 until WMLButtonUp calls MouseToCell. ReleaseTouchScroll and
  // ReleaseFixedSizing run before that and may use only X, Y and Shift.
  Integer ACol = -1;
  Integer ARow = -1;
  // Judged once from the cursor before the base release, and used to keep the end of a column
  // sizing from counting as a click on the header.
  bool OnSizingBorder = false;
  // Set by ReleaseDisjunctRows when the release took a row out of the selection; WMLButtonUp reads
  // it after the base release to clear FSelChange.
  bool Deselected = false;
  bool Valid() const { return ACol >= 0 && ARow >= 0; }
};

// ---------------------------------------------------------------------------------------------
// Small relays
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoEndBlockFocus() {
  if (OnEndBlockFocus) OnEndBlockFocus(this);
}

// Runs Action so that it cannot leave the grid scrolled sideways. This matters only when
// KeepHorizScroll and goRowSelect are both on; otherwise Action runs as it is.
void TNeoStringGrid::TState::KeepingLeftCol(const std::function<void()>& Action) {
  if (!(FNavigation->GetKeepHorizScroll() && Grid->GetOptions().Contains(goRowSelect))) {
    Action();
    return;
  }
  Grid->BeginUpdate();
  Integer left = Grid->GetLeftCol();
  // The guard also runs when Action throws, so BeginUpdate is always matched. The column goes back
  // before EndUpdate, while the update is still held.
  auto restore = ScopeExit([&] {
    Grid->SetLeftCol(left);
    Grid->EndUpdate();
  });
  Action();
}

// ---------------------------------------------------------------------------------------------
// Left button up
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMLButtonUp(TMessage& Message) {
  // Collects the state of this release step by step. Several steps return early and then skip the
  // base release, so state that must not survive the button going up has to be reset before the
  // first of them.
  TState::TRelease r;
  r.X = MessageXPos(Message);
  r.Y = MessageYPos(Message);
  r.Shift = ShiftOf(Message);
  // ColMoveFlg and FColSizeFlg are cleared here and tested again near the end: found set there,
  // they were set during this very release, and the cell events and the header sort are skipped.
  St().ColMoveFlg = false;
  St().FColSizeFlg = false;
  St().FMouseDown = false;
  St().FMouseKeepDown = false;
  St().FMouseSelectMode = msNormal;
  // A press that was taken as an anchor click ends here with result 1; no button, selection or
  // click handling follows, and the base grid does not see the release.
  if (St().FAnchorClick) {
    St().FAnchorClick = false;
    Message.Result = 1;
    return;
  }
  // The result is always false, so the remaining steps run after a touch scroll as well.
  if (St().FScrollStart) St().ReleaseTouchScroll(r);
  if (St().FCtrlDown) {
    St().FCtrlDown = false;
    RepaintCell(St().FCtrlXY.x, St().FCtrlXY.y);
  }
  St().FMouseDownMove = false;
  if (St().FLook == glListView) {
    RepaintRow(0);
    if (GetFixedCols() > 0) RepaintCol(0);
  }
  St().FMouseSelectStart = -1;
  if (!St().FDesignTime)
    for (TArrowWindow* arrow : St().Arrows)
      if (arrow) arrow->Hide();
  // This must come before MouseToCell below: the new width or height moves the cell borders, and
  // the cell under the pointer has to be looked up with the final sizes.
  St().ReleaseFixedSizing(r);
  // The raised edge is drawn straight onto the window over the cell that was drawn pushed.
  // DrawEdge takes a pointer to a writable rectangle, hence the local copy.
  if (St().FFixedCellPushed) {
    HDC dc = GetDC(GetHandle());
    RECT pushed = St().FPushedFixedCell;
    DrawEdge(dc, &pushed, BDR_RAISEDINNER, BF_RECT);
    ReleaseDC(GetHandle(), dc);
    St().FFixedCellPushed = false;
  }
  MouseToCell(r.X, r.Y, r.ACol, r.ARow);
  // Runs before the OnButtonOrGlyph return below, since a release on a button ends the handler
  // there and the pressed button would otherwise never come up.
  St().ReleaseCellButton(r);
  if ((St().FDesignTime || St().FHintShowSizing) && St().FScrollHintShow) St().HideScrollHint();

  const bool pointerMove = FGridState == gsRowMoving || FGridState == gsColMoving;
  bool movingDone = (Screen->GetCursor() == crDrag || Screen->GetCursor() == crNoDrop) &&
                    pointerMove && St().FEnhRowColMove;
  // The base grid's own move (EnhRowColMove off) ends in its release below; a release back on the
  // pressed header is a click.
  const bool baseMove = pointerMove && !St().FEnhRowColMove && TPoint{r.ACol, r.ARow} != St().FMouseDownPt;
  const bool moveGesture = movingDone || baseMove;
  // A release on a button or glyph ends here, without base release or selection. A move is exempt,
  // so a column dropped on a header that has a button still completes.
  if (r.Valid() && !moveGesture && St().OnButtonOrGlyph(r.ACol, r.ARow, r.X, r.Y)) return;
  r.OnSizingBorder = r.ARow >= 0 && r.ARow < GetFixedRows() && GetOptions().Contains(goColSizing) &&
                     GetCursor() == crHSplit;
  bool inFixedArea = r.Valid() && (r.ARow < GetFixedRows() || r.ACol < GetFixedCols());
  // FDoOnClick is good for one release: it is dropped below whether or not OnClick fired. A
  // release that ends a column sizing does not count as a click.
  if (OnClick && St().FDoOnClick && !r.OnSizingBorder && inFixedArea) OnClick(this);
  St().FDoOnClick = false;
  // The state leaves gsSelecting before Click, so handlers called from it find the grid in
  // gsNormal, and the base release below no longer meets a selection in progress.
  if (FGridState == gsSelecting) {
    SetGridState(gsNormal);
    Click();
  }
  // True means a disjunct row was toggled and OnMouseUp already raised; running on would handle
  // the same release twice.
  if (St().ReleaseSelectionClick(r)) return;
  // A column (row) move selects nothing: the rows and columns selected apart stay as they are.
  if (!moveGesture) {
    St().ReleaseDisjunctRows(r);
    St().ReleaseGroupSelect(r);
    St().ReleaseDisjunctCols(r);
  }
  if (movingDone) St().ReleaseMoving(r.ACol, r.ARow);

  TBaseGrid::WndProc(Message);

  // Both the cell and inFixedArea date from before the base release, so the event names the cell
  // that was under the pointer even if the base grid has moved columns since.
  if (inFixedArea && !r.OnSizingBorder && OnFixedCellClick) OnFixedCellClick(this, r.ACol, r.ARow);
  if (r.Deselected) St().FSelChange = false;
  if (FGridState == gsSelecting) SetGridState(gsNormal);
  if (St().FMouseResize) St().ReleaseSelectionResize();
  if (St().ColMoveFlg || St().FColSizeFlg || !r.Valid()) return;
  St().ReleaseCellEvents(r);
}

// Touch scrolling ends: a fast swipe that scrolled starts the flick, a tap acts on the cell.
bool TNeoStringGrid::TState::ReleaseTouchScroll(TRelease& R) {
  FScrollStart = false;
  // The longer distance decides the axis, and a tie counts as vertical. With dx = 30 and dy = -80
  // the swipe is vertical, and since the pointer went up, delta is 1. A tap without movement has
  // dx = dy = 0 and takes the vertical branch too.
  Integer dx = R.X - ptdown.x, dy = R.Y - ptdown.y;
  bool quick = GetTickCount() - FTimeStart < FlickTimeMs;
  Integer acol = -1, arow = -1;
  Grid->MouseToCell(R.X, R.Y, acol, arow);
  bool valid = acol >= 0 && arow >= 0;
  if (std::abs(dy) >= std::abs(dx)) {
    Integer delta = R.Y > ptdown.y ? -1 : 1;
    // FTopDown is compared with the present top row to tell a scroll from a tap. A quick release
    // after scrolling flicks, a slow one just stops, and an unchanged top row means a tap.
    if (quick && Grid->GetTopRow() != FTopDown) {
      StartFlickScroll(true, delta);
    } else if (Grid->GetTopRow() == FTopDown) {
      if (valid && !Grid->GetOptions().Contains(goRowSelect)) {
        Grid->FocusCell(acol, arow);
        Grid->SelectCell(acol, arow);
      }
      // Focusing a cell can scroll the grid, so the top row is put back to keep the tapped cell in
      // place.
      Grid->SetTopRow(FTopDown);
      if (valid) TouchTap(R, acol, arow);
    }
    FScrollDelta = delta;
    ptdown.y = -1;
  } else {
    Integer delta = R.X > ptdown.x ? -1 : 1;
    if (quick && Grid->GetLeftCol() != FLeftRight) {
      StartFlickScroll(false, delta);
    } else if (Grid->GetLeftCol() == FLeftRight) {
      if (valid) {
        Grid->FocusCell(acol, arow);
        Grid->SelectCell(acol, arow);
      }
      // The left column is never set below the first scrollable one: with 2 fixed columns and
      // FLeftRight at 0, column 2 is used.
      Grid->SetLeftCol(std::max(Grid->GetFixedCols(), FLeftRight));
      if (valid) TouchTap(R, acol, arow);
    }
    FScrollDelta = delta;
  }
  ptdown = TPoint{-1, -1};
  Grid->SetMouseCapture(false);
  ReleaseCapture();
  if (Grid->CanFocus()) Grid->SetFocus();
  if (Grid->GetActiveRowShow()) Grid->Invalidate();
  return false;
}

// A tap toggles a check box or fires the button of an editable cell.
void TNeoStringGrid::TState::TouchTap(TRelease& R, Integer ACol, Integer ARow) {
  (void)R;
  bool canEdit = true;
  // Cell data is addressed by the real column, while the click events below get the display
  // column. The two differ once columns are hidden or moved, so they must not be swapped.
  Integer rcol = Grid->DisplToRealCol(ACol);
  Grid->CanEditCell(rcol, ARow, canEdit);
  if (!canEdit) return;
  TCellType kind = Grid->GetCellType(rcol, ARow);
  if (IsCheckBoxKind(kind)) {
    Grid->ToggleCheckBox(rcol, ARow);
    // The state is read back after the toggle because the event reports the new state.
    bool state = false;
    Grid->GetCheckBoxState(rcol, ARow, state);
    Grid->DoCheckBoxClick(ACol, ARow, state);
  } else if (IsButtonKind(kind)) {
    Grid->DoButtonClick(ACol, ARow);
  }
}

// Fixed column (row) sizing ends at the release: the new size runs from the column's start to X
// (never below 0), then OnEndColumnSize and OnUpdateColumnSize, which may change it.
void TNeoStringGrid::TState::ReleaseFixedSizing(TRelease& R) {
  if (FSizingFixed) {
    FSizeFixed = false;
    FSizingFixed = false;
    if (FSizingFixedCol >= 0) {
      // Fixed columns start at the left edge and do not scroll, so the widths before the column
      // give its start. With widths 20 and 50, releasing column 1 at X = 95 gives 95 - 20 = 75; at
      // X = 12 the result -8 becomes 0.
      Integer start = 0;
      for (Integer c = 0; c < FSizingFixedCol; ++c) start += Grid->GetColWidths(c);
      Integer width = std::max(0, R.X - start);
      Grid->SetColWidths(FSizingFixedCol, width);
      if (Grid->OnEndColumnSize) Grid->OnEndColumnSize(Grid, FSizingFixedCol);
      // DoUpdateColumnSize may change the value it is given; the width is set a second time only
      // if it did.
      Integer updated = width;
      Grid->DoUpdateColumnSize(FSizingFixedCol, updated);
      if (updated != width) Grid->SetColWidths(FSizingFixedCol, updated);
    }
  }
  // Rows work the same way along Y, but have only the end event and no update step. Both parts are
  // tested independently.
  if (FSizingFixedR) {
    FSizeFixedR = false;
    FSizingFixedR = false;
    if (FSizingFixedRow >= 0) {
      Integer start = 0;
      for (Integer r = 0; r < FSizingFixedRow; ++r) start += Grid->GetRowHeights(r);
      Grid->SetRowHeights(FSizingFixedRow, std::max(0, R.Y - start));
      if (Grid->OnEndRowSize) Grid->OnEndRowSize(Grid, FSizingFixedRow);
    }
  }
}

// The point lies on the button of a cell, or on the glyph of an expandable cell.
bool TNeoStringGrid::TState::OnButtonOrGlyph(Integer ACol, Integer ARow, Integer X, Integer Y) {
  // The point may lie on a cell that belongs to a base cell elsewhere; button and glyph are looked
  // up on that base cell.
  TPoint base = Grid->BaseCell(ACol, ARow);
  Integer rcol = Grid->DisplToRealCol(base.x);
  if (InRect(Grid->GetCellButtonRect(base.x, base.y), X, Y)) return true;   // a display column
  return Grid->GetCellType(rcol, base.y) == ctExpand && InRect(Grid->GetExpandGlyphRect(rcol, base.y), X, Y);
}

// A pressed cell button comes up: OnButtonClick when released on it, and an expandable cell
// toggles its state.
void TNeoStringGrid::TState::ReleaseCellButton(TRelease& R) {
  // -1 in either coordinate means no button is held down, and the capture is left alone.
  if (FPushedCellButton.x < 0 || FPushedCellButton.y < 0) return;
  const TPoint pushed = FPushedCellButton;
  // goEditing is only the starting value. Unless NoDisabledButtonLook is on, a valid cell under
  // the pointer replaces it with its own editability; with that setting on, the test below passes
  // anyway.
  bool enabled = Grid->GetOptions().Contains(goEditing);
  TPoint base{-1, -1};
  bool expand = false;
  if (R.Valid()) {
    base = Grid->BaseCell(R.ACol, R.ARow);
    if (!Grid->GetControlLook()->GetNoDisabledButtonLook()) enabled = Grid->IsCellEditable(Grid->DisplToRealCol(R.ACol), R.ARow);
    expand = Grid->GetCellType(Grid->DisplToRealCol(base.x), base.y) == ctExpand;
  }
  // Judged by the pressed cell, not by the one under the pointer: buttons in fixed cells work even
  // where editing is off.
  bool pushedFixed = pushed.x < Grid->GetFixedCols() || pushed.y < Grid->GetFixedRows();
  if (enabled || FFixedAsButtons || Grid->GetControlLook()->GetNoDisabledButtonLook() || expand || pushedFixed) {
    if (!Grid->IsNode(pushed.y)) Grid->PushButton(pushed.x, pushed.y, false);
    if (R.Valid()) {
      Integer rcol = Grid->DisplToRealCol(base.x);
      // With FFixedAsButtons or a pressed fixed cell the button rectangle is not required, so a
      // release on any valid cell fires the click.
      if (InRect(Grid->GetCellButtonRect(base.x, base.y), R.X, R.Y) || FFixedAsButtons || pushedFixed)
        Grid->DoButtonClick(pushed.x, pushed.y);
      bool onGlyph = InRect(Grid->GetExpandGlyphRect(rcol, base.y), R.X, R.Y) || pushed.y < Grid->GetFixedRows() ||
                     (FFixedAsButtons && pushed.x < Grid->GetFixedCols());
      // ToggleExpand runs as the argument, so the state is switched first and the event receives
      // its result.
      if (expand && onGlyph) Grid->DoExpandClick(pushed.x, pushed.y, Grid->ToggleExpand(pushed.x, pushed.y));
    }
  }
  // Reset on every path, including a release outside the cells or on a disabled button; otherwise
  // the next release would act on this button again.
  FPushedCellButton = TPoint{-1, -1};
  Grid->SetMouseCapture(false);
}

// A release after a press on a selected cell (from which a drag could have started).
bool TNeoStringGrid::TState::ReleaseSelectionClick(TRelease& R) {
  // The flag lasts for one release and is dropped before any other test, so a release outside the
  // cells uses it up as well.
  if (!FSelectionClick) return false;
  FSelectionClick = false;
  if (!R.Valid() || Grid->IsFixed(R.ACol, R.ARow)) return false;
  bool ctrl = R.Shift.Contains(ssCtrl);
  bool dragRows = FMouseActions->GetDisjunctRowSelect() && MoveDragSettings().OleDropSource;
  // Without Ctrl the other rows go first. The toggle below then finds the row unselected and turns
  // it on, leaving just this row; with Ctrl only this row flips.
  if (dragRows && !ctrl) Grid->ClearRowSelect();
  if (dragRows && (ctrl || FMouseActions->GetDisjunctRowSelectNoCtrl())) {
    Grid->SetRowSelect(R.ARow, !Grid->GetRowSelect(R.ARow));
    // Returning true makes WMLButtonUp end before the base release, so OnMouseUp has to be raised
    // here.
    if (Grid->OnMouseUp) Grid->OnMouseUp(Grid, mbLeft, TShiftState{ssCtrl}, R.ACol, R.ARow);
    return true;
  }
  bool indicator = !FRowIndicator->GetEmpty() && Grid->GetFixedCols() > 0;
  // Column 0 is repainted for the current row before and after the selection moves: the first call
  // covers the row losing the indicator, the second the row gaining it.
  if (indicator) Grid->RepaintCell(0, Grid->GetRow());
  if (Grid->GetOptions().Contains(goRowSelect))
    Grid->SetSelection(GridRectOf(Grid->GetFixedCols(), R.ARow, Grid->GetColCount() - 1, R.ARow));
  else
    Grid->SetSelection(GridRectOf(R.ACol, R.ARow, R.ACol, R.ARow));
  if (indicator) Grid->RepaintCell(0, Grid->GetRow());
  return false;
}

// The range selection goes into the disjunct row selection; a row marked by the press for
// removal leaves it.
void TNeoStringGrid::TState::ReleaseDisjunctRows(TRelease& R) {
  if (!FMouseActions->GetDisjunctRowSelect() || !R.Valid()) return;
  // A release in column 0 of a node row concerns the node, so it leaves the row selection and
  // FDeselectState untouched.
  if (R.ACol == 0 && Grid->IsNode(R.ARow)) return;
  const TGridRect none = GridRectOf(-1, -1, -1, -1);
  bool allow = true;
  // A refusal through allow only stops the range from being merged; taking out a row marked by
  // FDeselectState still goes ahead.
  if (Grid->OnSelectCell) Grid->OnSelectCell(Grid, R.ACol, R.ARow, allow);
  if (R.Shift.Contains(ssCtrl) || R.Shift.Contains(ssShift)) FDisSelection = none;
  bool hotmail = FMouseActions->GetHotmailRowSelect();
  // Press and release both on fixed cells is a header click and must not turn the present range
  // into selected rows. A drag from a header into the cells still counts.
  bool bothFixed = Grid->IsFixed(R.ACol, R.ARow) && Grid->IsFixed(FMouseDownPt.x, FMouseDownPt.y);
  if ((R.ACol != 0 || FMouseDownPt.x != 0 || !hotmail) && allow && !bothFixed) {
    FDisSelection = none;
    {
      // FBlockCellChanging is held while the rows are marked, and the guard releases it even if a
      // handler throws.
      FBlockCellChanging = true;
      auto unblock = ScopeExit([this] { FBlockCellChanging = false; });
      Grid->SelectionToRowSelect(false);
    }
    if (Grid->OnCheckBoxChange) Grid->OnCheckBoxChange(Grid, R.ACol, R.ARow, true);
  }
  if (FMouseActions->GetRowSelect()) FDisSelection = none;
  // Header and footer rows are never taken out. With 20 rows, 1 fixed row and 2 footers the valid
  // rows are 1 to 17.
  if (R.ARow >= Grid->GetFixedRows() && R.ARow <= Grid->GetRowCount() - FFixedFooters - 1 && FDeselectState) {
    // A persistent row selection is kept by real row, so the display row has to be converted
    // first.
    Integer row = FMouseActions->GetRowSelectPersistent() ? Grid->DisplToRealRow(R.ARow) : R.ARow;
    Grid->SetRowSelect(row, false);
    R.Deselected = true;
    if (hotmail) Grid->RepaintCell(0, 0);
  }
  FDeselectState = false;
}

// An expanded node row selects its child rows with Grouping.AutoSelectGroup.
void TNeoStringGrid::TState::ReleaseGroupSelect(TRelease& R) {
  // GetNodeState is true for a contracted node, so the early return leaves only expanded ones.
  // Column 0 is excluded as well.
  if (!R.Valid() || R.ACol <= 0 || !Grid->IsNode(R.ARow) || Grid->GetNodeState(R.ARow) || !Grid->GetGrouping()->GetAutoSelectGroup()) return;
  // The span counts the node row itself: a node on row 5 with span 4 has its children on rows 6 to
  // 8. The disjunct branch marks those three, the range branch selects rows 5 to 8, both limited
  // to the last row.
  Integer span = Grid->GetNodeSpan(R.ARow);
  if (FMouseActions->GetDisjunctRowSelect()) {
    for (Integer r = R.ARow + 1; r < R.ARow + span && r < Grid->GetRowCount(); ++r) Grid->SetRowSelect(Grid->DisplToRealRow(r), true);
  } else {
    Grid->SetSelection(GridRectOf(Grid->GetFixedCols(), R.ARow, Grid->GetColCount() - 1, std::min(R.ARow + span - 1, Grid->GetRowCount() - 1)));
  }
}

// Turns the selected range into disjunct columns, then takes out the column under the pointer if
// the press marked it for removal. An invalid cell has column -1 and fails the lower bound, so no
// separate check is needed.
void TNeoStringGrid::TState::ReleaseDisjunctCols(TRelease& R) {
  if (!FMouseActions->GetDisjunctColSelect()) return;
  Grid->SelectionToColSelect(false);
  if (R.ACol >= Grid->GetFixedCols() && R.ACol < Grid->GetColCount() - FFixedRightCols && FDeselectState)
    Grid->SetColSelect(R.ACol, false);
  FDeselectState = false;
}

// The selection grown by its handle is filled from the grabbed cells.
void TNeoStringGrid::TState::ReleaseSelectionResize() {
  TGridRect grown = Grid->GetSelection();
  if (Grid->OnSelectionResize) Grid->OnSelectionResize(Grid, FDropSelection, grown);
  if (FNavigation->GetAllowSmartClipboard()) {
    // Editing is disabled during the fill; the guard puts back the earlier value instead of false,
    // in case it was already disabled.
    bool old = FEditDisable;
    FEditDisable = true;
    auto restore = ScopeExit([&] { FEditDisable = old; });
    SmartFillSelection(FDropSelection, grown);
  }
  FMouseResize = false;
  if (Grid->OnSelectionResized) Grid->OnSelectionResized(Grid, FDropSelection, grown);
}

// Check-box and radio mouse-up events, then sorting by the sort row.
void TNeoStringGrid::TState::ReleaseCellEvents(TRelease& R) {
  Integer rcol = Grid->DisplToRealCol(R.ACol);
  TCellType kind = Grid->GetCellType(rcol, R.ARow);
  bool state = false;
  if (IsCheckBoxKind(kind)) {
    Grid->GetCheckBoxState(rcol, R.ARow, state);
    if (Grid->OnCheckBoxMouseUp) Grid->OnCheckBoxMouseUp(Grid, rcol, R.ARow, state);
  } else if (kind == ctRadio) {
    TStrings* items = nullptr;
    bool horizontal = false;
    Integer index = -1;
    // GetRadioGroup fills items, horizontal and index; when it returns false there is no group to
    // report, and no event is raised.
    if (GetRadioGroup(rcol, R.ARow, items, horizontal, index) && Grid->OnRadioMouseUp)
      Grid->OnRadioMouseUp(Grid, rcol, R.ARow, index);
  }
  // Must stay last: the sort can reorder rows, after which R.ARow would no longer name the cell
  // the events above are about.
  HeaderClickSort(R.ACol, R.ARow, R.X, R.Y, R.Shift);
}

// ---------------------------------------------------------------------------------------------
// The class library's button up
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // At design time the base release is followed only by the design helper; no selection, filter or
  // events of the running grid.
  if (St().FDesignTime) {
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    DesignHelperClick(X, Y);
    return;
  }
  Integer acol = -1, arow = -1;
  MouseToCell(X, Y, acol, arow);
  bool valid = acol >= 0 && arow >= 0;
  bool changed = false;
  // Compared twice: with FOrigSelection for a change made before this call, and with the selection
  // after the base release for a change made by it. Each difference is reported separately.
  TGridRect oldSel = GetSelection();
  if (!(oldSel == St().FOrigSelection))
    changed = Button == mbLeft ||
              (Button == mbRight && St().FMouseActions->GetSelectOnRightClick() && valid && !IsFixed(acol, arow));
  // Taken before HeaderClickFilter is called, so the filter can tell a sizing release from a click
  // on the header.
  bool sizingCols = FGridState == gsColSizing;
  if (St().HeaderClickFilter(acol, arow, X, Y, sizingCols)) return;
  St().FDropDownDown = false;
  // A sizing released beyond the client area is dropped: the state returns to normal and the base
  // MouseUp is not called.
  if ((FGridState == gsColSizing && X > GetClientWidth()) || (FGridState == gsRowSizing && Y > GetClientHeight())) {
    SetGridState(gsNormal);
    return;
  }
  if (St().FMouseActions->GetDisjunctCellSelect() && Button == mbLeft && valid) {
    if (!St().DisjunctCellUp(acol, arow, Shift)) return;
    // The disjunct cells may have changed although the rectangle is the same, so the comparison
    // with FOrigSelection is not enough here.
    changed = true;
  }
  if (changed && !St().FBlockSelChange) SelectionChanged(oldSel.Left, oldSel.Top, oldSel.Right, oldSel.Bottom);
  // A right release must not end a column move that the left button is carrying out.
  if (FGridState == gsColMoving && Button == mbRight) return;
  TBaseGrid::MouseUp(Button, Shift, X, Y);
  if (valid && arow == GetFixedRows() - 1 && IsFixedHoverCell(acol, arow) && GetControlLook()->GetFixedGradientDownTo() != clNone)
    RepaintCell(acol, arow);
  TGridRect sel = GetSelection();
  if (!(sel == oldSel)) SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
}

// Disjunct cell selection at the release; False when OnSelectCell refused the cell.
bool TNeoStringGrid::TState::DisjunctCellUp(Integer ACol, Integer ARow, TShiftState Shift) {
  TPoint base = Grid->BaseCell(ACol, ARow);
  // A fixed base cell is never added. If the cell under the pointer is itself not fixed, a release
  // without Ctrl still clears the selection, and the release continues normally.
  if (Grid->IsFixed(base.x, base.y)) {
    if (!Shift.Contains(ssCtrl) && !Grid->IsFixed(ACol, ARow)) {
      FSelectedCells.Clear();
      Grid->Invalidate();
    }
    return true;
  }
  bool allow = true;
  if (Grid->OnSelectCell) Grid->OnSelectCell(Grid, base.x, base.y, allow);
  if (!allow) return false;
  if (Shift.Contains(ssShift)) {
    FSelectedCells.Add(ACol, ARow);
  } else if (Shift.Contains(ssCtrl)) {
    // Ctrl toggles: Remove reports whether the cell was in the list, and only a cell that was not
    // gets added.
    if (!FSelectedCells.Remove(base.x, base.y)) FSelectedCells.Add(base.x, base.y);
  } else {
    // The old cells are repainted before the list is cleared, because afterwards their positions
    // are lost.
    for (Integer i = 0; i < FSelectedCells.Count(); ++i) Grid->RepaintCell(FSelectedCells.Item(i).X, FSelectedCells.Item(i).Y);
    FSelectedCells.Clear();
    FSelectedCells.Add(base.x, base.y);
  }
  TGridRect sel = Grid->GetSelection();
  // A dragged range adds its remaining cells. The base cell was settled above and is skipped, or a
  // Ctrl release that just removed it would add it again. For columns 2 to 3, rows 4 to 5 and base
  // (3, 5), this adds (2, 4), (2, 5) and (3, 4).
  if (sel.Left != sel.Right || sel.Top != sel.Bottom) {
    for (Integer c = sel.Left; c <= sel.Right; ++c)
      for (Integer r = sel.Top; r <= sel.Bottom; ++r)
        if (!(c == base.x && r == base.y)) FSelectedCells.Add(c, r);
    for (Integer i = 0; i < FSelectedCells.Count(); ++i) Grid->RepaintCell(FSelectedCells.Item(i).X, FSelectedCells.Item(i).Y);
  }
  Grid->RepaintCell(ACol, ARow);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Double click
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMLButtonDblClk(TMessage& Message) {
  Integer x = MessageXPos(Message), y = MessageYPos(Message);
  Integer acol = -1, arow = -1;
  MouseToCell(x, y, acol, arow);
  if (St().FMouseActions->GetRangeSelectAndEdit() && acol >= 0 && arow >= 0 && !IsControlCell(acol, arow)) St().FForceSel = true;
  // A point in a row but right of the last column is treated as the header of that column, so a
  // double click past the last border can still size it. With FFixedRowAlways the base grid takes
  // the message instead.
  if (acol < 0 && arow >= 0 && x >= 0) {
    if (St().FFixedRowAlways) {
      TBaseGrid::WndProc(Message);
      return;
    }
    acol = GetColCount() - 1;
    arow = 0;
  }
  bool valid = acol >= 0 && arow >= 0;
  if (valid && St().FMouseActions->GetToggleNodeOnDblClick() && IsNode(arow) && acol >= GetFixedCols()) {
    // IsNode and GetNodeState take the display row, ExpandNode and ContractNode the real one. The
    // toggle ends the handler, so OnDblClickCell is not raised for it.
    Integer real = DisplToRealRow(arow);
    if (GetNodeState(arow))
      ExpandNode(real);
    else
      ContractNode(real);
    return;
  }
  // Sizing is tested before buttons, so a button reaching up to the header border does not block
  // it. DblClickAutoSize passes the message to the base grid itself, hence the plain return.
  if (valid && St().DblClickAutoSize(Message, acol, arow, x)) return;
  if (valid && St().OnButtonOrGlyph(acol, arow, x, y)) return;
  TBaseGrid::WndProc(Message);
  if (!valid) {
    St().FForceSel = false;
    return;
  }
  if (OnDblClickCell) OnDblClickCell(this, arow, acol);
  TCellType kind = GetCellType(DisplToRealCol(acol), arow);
  // Control cells such as check boxes handle clicks themselves and open no editor; button cells
  // are let through.
  if (IsControlCell(acol, arow) && !IsButtonKind(kind)) return;
  St().DblClickEdit(acol, arow);
  St().FForceSel = false;
  // Rows are tested first, so a corner cell that qualifies both ways starts its editor once.
  if (arow < GetFixedRows() && St().FMouseActions->GetFixedRowsEdit() == fceDblClick)
    StartFixedCellEdit(acol, arow, false);
  else if (acol < GetFixedCols() && St().FMouseActions->GetFixedColsEdit() == fceDblClick)
    StartFixedCellEdit(acol, arow, false);
}

// A double click near a header border sizes the column left of it (or the column whose right
// border it is) to its content, and the release that follows does not sort.
bool TNeoStringGrid::TState::DblClickAutoSize(TMessage& Message, Integer ACol, Integer ARow, Integer X) {
  if (ARow >= Grid->GetFixedRows() || !Grid->GetOptions().Contains(goColSizing) || !FMouseActions->GetAutoSizeColOnDblClick())
    return false;
  TRect cell = Grid->CellRect(ACol, ARow);
  Integer target = -1;
  // For a cell from 100 to 180, X = 102 is 2 from the left border and sizes the column before it;
  // X = 177 is 2 from the last pixel, 179, and sizes the cell's own column; X = 176 is 3 away and
  // sizes nothing.
  if (X - cell.left < AutoSizeReach) {
    target = ACol - 1;
    // A neighbour suppressed to width 0 cannot be seen, so the border belongs to the column before
    // it. Only one such column is stepped over.
    if (target >= 0 && target < FSuppressColSizes->GetCount() && FSuppressColSizes->GetInteger(target) > 0 &&
        Grid->GetColWidths(target) == 0)
      --target;
  } else if (cell.right - 1 - X < AutoSizeReach && ACol >= Grid->GetFixedCols()) {
    target = ACol;
  } else {
    return false;
  }
  FDblClk = true;
  // A fixed or missing target is not sized, but the double click still counts as used up.
  if (target >= Grid->GetFixedCols()) {
    bool allow = true;
    if (Grid->OnColumnSize) Grid->OnColumnSize(Grid, target, allow);
    if (allow) {
      Grid->AutoSizeCol(target, 0);
      if (Grid->OnEndColumnSize) Grid->OnEndColumnSize(Grid, target);
    }
  }
  FForceSel = false;
  Grid->TBaseGrid::WndProc(Message);
  return true;
}

// Editing on a double click: EditOnDblClickOnly opens the editor on an editable cell; with
// RangeSelectAndEdit a press is simulated inside the cell.
void TNeoStringGrid::TState::DblClickEdit(Integer ACol, Integer ARow) {
  // GetOptions is copied, changed and set back as a whole. goEditing stays on after the double
  // click; nothing here turns it off.
  auto editingOn = [this] {
    TGridOptions o = Grid->GetOptions();
    o.Include(goEditing);
    Grid->SetOptions(o);
  };
  if (FMouseActions->GetEditOnDblClickOnly()) {
    // RangeSelectAndEdit is switched on only while the cell is tested and its editor opened; the
    // guard restores the user's setting on every way out.
    bool old = FMouseActions->GetRangeSelectAndEdit();
    FMouseActions->SetRangeSelectAndEdit(true);
    auto restore = ScopeExit([&] { FMouseActions->SetRangeSelectAndEdit(old); });
    if (Grid->IsEditable(ACol, ARow)) {
      editingOn();
      FOldCol = Grid->GetCol();
      FOldRow = Grid->GetRow();
      Grid->ShowInplaceEdit();
    }
  } else if (FMouseActions->GetRangeSelectAndEdit() && Grid->IsEditable(ACol, ARow)) {
    editingOn();
    TPoint base = Grid->BaseCell(ACol, ARow);
    TRect r = Grid->CellRect(base.x, base.y);
    // The point 4 pixels in from the top left corner keeps the simulated press clear of the cell
    // borders, and the empty shift state keeps keys held by the user from extending the selection.
    Grid->MouseDown(mbLeft, TShiftState{}, r.left + 4, r.top + 4);
  }
}

// ---------------------------------------------------------------------------------------------
// Right button
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMRButtonDown(TMessage& Message) {
  // The base grid gets the press first; the cell is looked up afterwards, so any scrolling it
  // caused is taken into account.
  TBaseGrid::WndProc(Message);
  Integer x = MessageXPos(Message), y = MessageYPos(Message);
  Integer acol = -1, arow = -1;
  MouseToCell(x, y, acol, arow);
  TShiftState shift = ShiftOf(Message);
  if (St().FMouseActions->GetSelectOnRightClick() && St().RightClickSelect(acol, arow, x, y, shift)) return;
  if (OnRightClickCell) OnRightClickCell(this, arow, acol);
  // With FURLShow and FURLEdit on, a cell whose text contains "://" is opened for editing by the
  // right button.
  if (St().FURLShow && St().FURLEdit && acol >= 0 && arow >= 0 && GetCells(acol, arow).find(u"://") != String::npos) {
    FocusCell(acol, arow);
    ShowEditor();
  }
}

// SelectOnRightClick: the right press selects like a left one. True when the handler ends.
bool TNeoStringGrid::TState::RightClickSelect(Integer ACol, Integer ARow, Integer X, Integer Y, TShiftState Shift) {
  bool validRow = ARow >= Grid->GetFixedRows() && ARow < Grid->GetRowCount();
  // A right press on a fixed column selects the whole row and is reported to OnMouseDown as a left
  // press. Returning true here and below means OnRightClickCell is not raised.
  if (ACol >= 0 && ACol < Grid->GetFixedCols() && validRow && FMouseActions->GetRowSelect()) {
    if (Grid->OnMouseDown) Grid->OnMouseDown(Grid, mbLeft, Shift, X, Y);
    Grid->SetRowEx(ARow);
    Grid->DoClickCell(ARow, Grid->GetFixedCols());
    return true;
  }
  // Nothing is selected on fixed cells or outside the grid, but false lets the caller still raise
  // OnRightClickCell.
  if (ACol < 0 || ARow < 0 || Grid->IsFixed(ACol, ARow)) return false;
  // Read before the simulated press below, which may change the selection; the later branches need
  // the state the user clicked on.
  bool selected = Grid->IsSelected(ACol, ARow);
  if (selected && FMouseActions->GetSelectOnRightClickNewSelectionOnly()) return true;
  if (FMouseActions->GetHotmailRowSelect() && Shift.Contains(ssShift)) {
    // The range runs between the current row and the clicked one in either direction: current row
    // 8 and a click on row 5 mark rows 5 to 8.
    for (Integer r = std::min(Grid->GetRow(), ARow); r <= std::max(Grid->GetRow(), ARow); ++r) Grid->SetRowSelect(r, true);
    Grid->DoClickCell(ARow, Grid->GetFixedCols());
    if (Grid->OnCheckBoxChange) Grid->OnCheckBoxChange(Grid, Grid->GetFixedCols(), ARow, true);
    return true;
  }
  if (FMouseActions->GetDisjunctCellSelect() && selected) return false;
  // Control cells are skipped, so a right click does not operate a check box or button. With
  // OnRightClickCell assigned the cell only gets the focus; otherwise a left press and release run
  // the normal selection path.
  if (!Grid->IsControlCell(ACol, ARow)) {
    if (Grid->OnRightClickCell) {
      Grid->FocusCell(ACol, ARow);
    } else {
      KeepingLeftCol([&] {
        Grid->MouseDown(mbLeft, TShiftState{}, X, Y);
        Grid->MouseUp(mbLeft, TShiftState{}, X, Y);
      });
    }
  }
  if (selected && !Grid->GetOptions().Contains(goRowSelect)) {
    bool can = true;
    if (Grid->OnSelectCell) Grid->OnSelectCell(Grid, ACol, ARow, can);
  } else {
    TPoint base = Grid->BaseCell(ACol, ARow);
    KeepingLeftCol([&] { Grid->FocusCell(base.x, base.y); });
  }
  if (FMouseActions->GetDisjunctRowSelect()) {
    if (Shift.Contains(ssCtrl) || FMouseActions->GetDisjunctRowSelectNoCtrl()) {
      Grid->SetRowSelect(ARow, !Grid->GetRowSelect(ARow));
    } else if (Grid->GetRowSelectCount() < 2 || !Grid->GetPopupMenu() || !Grid->GetRowSelect(ARow)) {
      Grid->ClearRowSelect();
      Grid->SetRowSelect(ARow, true);
    }
  }
  return false;
}

void TNeoStringGrid::WMRButtonUp(TMessage& Message) {
  // While an enhanced move is under way the right release is swallowed, so the base grid cannot
  // end or alter the move.
  if ((FGridState == gsColMoving || FGridState == gsRowMoving) && St().FEnhRowColMove) {
    Message.Result = 0;
    return;
  }
  TBaseGrid::WndProc(Message);
}
