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

constexpr Cardinal FlickTimeMs = 500;
constexpr Integer AutoSizeReach = 3;     // a double click this close to a header border sizes

bool InRect(const TRect& R, Integer X, Integer Y) { return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom; }

bool IsCheckBoxKind(TCellType Kind) {
  return Kind == ctCheckBox || Kind == ctDataCheckBox || Kind == ctVirtCheckBox || Kind == ctRowCheckBox ||
         Kind == ctTriStateCheckBox;
}

bool IsButtonKind(TCellType Kind) { return Kind == ctButton || Kind == ctBitButton || Kind == ctVirtButton; }

TShiftState ShiftOf(const TMessage& M) { return KeysToShiftState(static_cast<WORD>(M.WParam)); }

}  // namespace

// What the release handler works with: the point, the keys, the cell under the point.
struct TNeoStringGrid::TRelease {
  Integer X = 0;
  Integer Y = 0;
  TShiftState Shift;
  Integer ACol = -1;
  Integer ARow = -1;
  bool OnSizingBorder = false;
  bool Deselected = false;
  bool Valid() const { return ACol >= 0 && ARow >= 0; }
};

// ---------------------------------------------------------------------------------------------
// Small relays
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::DoEndBlockFocus() {
  if (OnEndBlockFocus) OnEndBlockFocus(this);
}

void TNeoStringGrid::KeepingLeftCol(const std::function<void()>& Action) {
  if (!(St().FNavigation->GetKeepHorizScroll() && GetOptions().Contains(goRowSelect))) {
    Action();
    return;
  }
  BeginUpdate();
  Integer left = GetLeftCol();
  auto restore = ScopeExit([&] {
    SetLeftCol(left);
    EndUpdate();
  });
  Action();
}

// ---------------------------------------------------------------------------------------------
// Left button up
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMLButtonUp(TMessage& Message) {
  TRelease r;
  r.X = MessageXPos(Message);
  r.Y = MessageYPos(Message);
  r.Shift = ShiftOf(Message);
  St().ColMoveFlg = false;
  St().FColSizeFlg = false;
  St().FMouseDown = false;
  St().FMouseKeepDown = false;
  St().FMouseSelectMode = msNormal;
  if (St().FAnchorClick) {
    St().FAnchorClick = false;
    Message.Result = 1;
    return;
  }
  if (St().FScrollStart) ReleaseTouchScroll(r);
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
  ReleaseFixedSizing(r);
  if (St().FFixedCellPushed) {
    HDC dc = GetDC(GetHandle());
    RECT pushed = St().FPushedFixedCell;
    DrawEdge(dc, &pushed, BDR_RAISEDINNER, BF_RECT);
    ReleaseDC(GetHandle(), dc);
    St().FFixedCellPushed = false;
  }
  MouseToCell(r.X, r.Y, r.ACol, r.ARow);
  ReleaseCellButton(r);
  if ((St().FDesignTime || St().FHintShowSizing) && St().FScrollHintShow) HideScrollHint();

  const bool pointerMove = FGridState == gsRowMoving || FGridState == gsColMoving;
  bool movingDone = (Screen->GetCursor() == crDrag || Screen->GetCursor() == crNoDrop) &&
                    pointerMove && St().FEnhRowColMove;
  // The base grid's own move (EnhRowColMove off) ends in its release below; a release back on the
  // pressed header is a click.
  const bool baseMove = pointerMove && !St().FEnhRowColMove && TPoint{r.ACol, r.ARow} != St().FMouseDownPt;
  const bool moveGesture = movingDone || baseMove;
  if (r.Valid() && !moveGesture && OnButtonOrGlyph(r.ACol, r.ARow, r.X, r.Y)) return;
  r.OnSizingBorder = r.ARow >= 0 && r.ARow < GetFixedRows() && GetOptions().Contains(goColSizing) &&
                     GetCursor() == crHSplit;
  bool inFixedArea = r.Valid() && (r.ARow < GetFixedRows() || r.ACol < GetFixedCols());
  if (OnClick && St().FDoOnClick && !r.OnSizingBorder && inFixedArea) OnClick(this);
  St().FDoOnClick = false;
  if (FGridState == gsSelecting) {
    SetGridState(gsNormal);
    Click();
  }
  if (ReleaseSelectionClick(r)) return;
  // A column (row) move selects nothing: the rows and columns selected apart stay as they are.
  if (!moveGesture) {
    ReleaseDisjunctRows(r);
    ReleaseGroupSelect(r);
    ReleaseDisjunctCols(r);
  }
  if (movingDone) ReleaseMoving(r.ACol, r.ARow);

  TBaseGrid::WndProc(Message);

  if (inFixedArea && !r.OnSizingBorder && OnFixedCellClick) OnFixedCellClick(this, r.ACol, r.ARow);
  if (r.Deselected) St().FSelChange = false;
  if (FGridState == gsSelecting) SetGridState(gsNormal);
  if (St().FMouseResize) ReleaseSelectionResize();
  if (St().ColMoveFlg || St().FColSizeFlg || !r.Valid()) return;
  ReleaseCellEvents(r);
}

// Touch scrolling ends: a fast swipe that scrolled starts the flick, a tap acts on the cell.
bool TNeoStringGrid::ReleaseTouchScroll(TRelease& R) {
  St().FScrollStart = false;
  Integer dx = R.X - St().ptdown.x, dy = R.Y - St().ptdown.y;
  bool quick = GetTickCount() - St().FTimeStart < FlickTimeMs;
  Integer acol = -1, arow = -1;
  MouseToCell(R.X, R.Y, acol, arow);
  bool valid = acol >= 0 && arow >= 0;
  if (std::abs(dy) >= std::abs(dx)) {
    Integer delta = R.Y > St().ptdown.y ? -1 : 1;
    if (quick && GetTopRow() != St().FTopDown) {
      StartFlickScroll(true, delta);
    } else if (GetTopRow() == St().FTopDown) {
      if (valid && !GetOptions().Contains(goRowSelect)) {
        FocusCell(acol, arow);
        SelectCell(acol, arow);
      }
      SetTopRow(St().FTopDown);
      if (valid) TouchTap(R, acol, arow);
    }
    St().FScrollDelta = delta;
    St().ptdown.y = -1;
  } else {
    Integer delta = R.X > St().ptdown.x ? -1 : 1;
    if (quick && GetLeftCol() != St().FLeftRight) {
      StartFlickScroll(false, delta);
    } else if (GetLeftCol() == St().FLeftRight) {
      if (valid) {
        FocusCell(acol, arow);
        SelectCell(acol, arow);
      }
      SetLeftCol(std::max(GetFixedCols(), St().FLeftRight));
      if (valid) TouchTap(R, acol, arow);
    }
    St().FScrollDelta = delta;
  }
  St().ptdown = TPoint{-1, -1};
  SetMouseCapture(false);
  ReleaseCapture();
  if (CanFocus()) SetFocus();
  if (GetActiveRowShow()) Invalidate();
  return false;
}

// A tap toggles a check box or fires the button of an editable cell.
void TNeoStringGrid::TouchTap(TRelease& R, Integer ACol, Integer ARow) {
  (void)R;
  bool canEdit = true;
  Integer rcol = DisplToRealCol(ACol);
  CanEditCell(rcol, ARow, canEdit);
  if (!canEdit) return;
  TCellType kind = GetCellType(rcol, ARow);
  if (IsCheckBoxKind(kind)) {
    ToggleCheckBox(rcol, ARow);
    bool state = false;
    GetCheckBoxState(rcol, ARow, state);
    DoCheckBoxClick(ACol, ARow, state);
  } else if (IsButtonKind(kind)) {
    DoButtonClick(ACol, ARow);
  }
}

// Fixed column (row) sizing ends at the release: the new size runs from the column's start to X
// (never below 0), then OnEndColumnSize and OnUpdateColumnSize, which may change it.
void TNeoStringGrid::ReleaseFixedSizing(TRelease& R) {
  if (St().FSizingFixed) {
    St().FSizeFixed = false;
    St().FSizingFixed = false;
    if (St().FSizingFixedCol >= 0) {
      Integer start = 0;
      for (Integer c = 0; c < St().FSizingFixedCol; ++c) start += GetColWidths(c);
      Integer width = std::max(0, R.X - start);
      SetColWidths(St().FSizingFixedCol, width);
      if (OnEndColumnSize) OnEndColumnSize(this, St().FSizingFixedCol);
      Integer updated = width;
      DoUpdateColumnSize(St().FSizingFixedCol, updated);
      if (updated != width) SetColWidths(St().FSizingFixedCol, updated);
    }
  }
  if (St().FSizingFixedR) {
    St().FSizeFixedR = false;
    St().FSizingFixedR = false;
    if (St().FSizingFixedRow >= 0) {
      Integer start = 0;
      for (Integer r = 0; r < St().FSizingFixedRow; ++r) start += GetRowHeights(r);
      SetRowHeights(St().FSizingFixedRow, std::max(0, R.Y - start));
      if (OnEndRowSize) OnEndRowSize(this, St().FSizingFixedRow);
    }
  }
}

// The point lies on the button of a cell, or on the glyph of an expandable cell.
bool TNeoStringGrid::OnButtonOrGlyph(Integer ACol, Integer ARow, Integer X, Integer Y) {
  TPoint base = BaseCell(ACol, ARow);
  Integer rcol = DisplToRealCol(base.x);
  if (InRect(GetCellButtonRect(base.x, base.y), X, Y)) return true;   // a display column
  return GetCellType(rcol, base.y) == ctExpand && InRect(GetExpandGlyphRect(rcol, base.y), X, Y);
}

// A pressed cell button comes up: OnButtonClick when released on it, and an expandable cell
// toggles its state.
void TNeoStringGrid::ReleaseCellButton(TRelease& R) {
  if (St().FPushedCellButton.x < 0 || St().FPushedCellButton.y < 0) return;
  const TPoint pushed = St().FPushedCellButton;
  bool enabled = GetOptions().Contains(goEditing);
  TPoint base{-1, -1};
  bool expand = false;
  if (R.Valid()) {
    base = BaseCell(R.ACol, R.ARow);
    if (!GetControlLook()->GetNoDisabledButtonLook()) enabled = IsCellEditable(DisplToRealCol(R.ACol), R.ARow);
    expand = GetCellType(DisplToRealCol(base.x), base.y) == ctExpand;
  }
  bool pushedFixed = pushed.x < GetFixedCols() || pushed.y < GetFixedRows();
  if (enabled || St().FFixedAsButtons || GetControlLook()->GetNoDisabledButtonLook() || expand || pushedFixed) {
    if (!IsNode(pushed.y)) PushButton(pushed.x, pushed.y, false);
    if (R.Valid()) {
      Integer rcol = DisplToRealCol(base.x);
      if (InRect(GetCellButtonRect(base.x, base.y), R.X, R.Y) || St().FFixedAsButtons || pushedFixed)
        DoButtonClick(pushed.x, pushed.y);
      bool onGlyph = InRect(GetExpandGlyphRect(rcol, base.y), R.X, R.Y) || pushed.y < GetFixedRows() ||
                     (St().FFixedAsButtons && pushed.x < GetFixedCols());
      if (expand && onGlyph) DoExpandClick(pushed.x, pushed.y, ToggleExpand(pushed.x, pushed.y));
    }
  }
  St().FPushedCellButton = TPoint{-1, -1};
  SetMouseCapture(false);
}

// A release after a press on a selected cell (from which a drag could have started).
bool TNeoStringGrid::ReleaseSelectionClick(TRelease& R) {
  if (!St().FSelectionClick) return false;
  St().FSelectionClick = false;
  if (!R.Valid() || IsFixed(R.ACol, R.ARow)) return false;
  bool ctrl = R.Shift.Contains(ssCtrl);
  bool dragRows = St().FMouseActions->GetDisjunctRowSelect() && MoveDragSettings().OleDropSource;
  if (dragRows && !ctrl) ClearRowSelect();
  if (dragRows && (ctrl || St().FMouseActions->GetDisjunctRowSelectNoCtrl())) {
    SetRowSelect(R.ARow, !GetRowSelect(R.ARow));
    if (OnMouseUp) OnMouseUp(this, mbLeft, TShiftState{ssCtrl}, R.ACol, R.ARow);
    return true;
  }
  bool indicator = !St().FRowIndicator->GetEmpty() && GetFixedCols() > 0;
  if (indicator) RepaintCell(0, GetRow());
  if (GetOptions().Contains(goRowSelect))
    SetSelection(GridRectOf(GetFixedCols(), R.ARow, GetColCount() - 1, R.ARow));
  else
    SetSelection(GridRectOf(R.ACol, R.ARow, R.ACol, R.ARow));
  if (indicator) RepaintCell(0, GetRow());
  return false;
}

// The range selection goes into the disjunct row selection; a row marked by the press for
// removal leaves it.
void TNeoStringGrid::ReleaseDisjunctRows(TRelease& R) {
  if (!St().FMouseActions->GetDisjunctRowSelect() || !R.Valid()) return;
  if (R.ACol == 0 && IsNode(R.ARow)) return;
  const TGridRect none = GridRectOf(-1, -1, -1, -1);
  bool allow = true;
  if (OnSelectCell) OnSelectCell(this, R.ACol, R.ARow, allow);
  if (R.Shift.Contains(ssCtrl) || R.Shift.Contains(ssShift)) St().FDisSelection = none;
  bool hotmail = St().FMouseActions->GetHotmailRowSelect();
  bool bothFixed = IsFixed(R.ACol, R.ARow) && IsFixed(St().FMouseDownPt.x, St().FMouseDownPt.y);
  if ((R.ACol != 0 || St().FMouseDownPt.x != 0 || !hotmail) && allow && !bothFixed) {
    St().FDisSelection = none;
    {
      St().FBlockCellChanging = true;
      auto unblock = ScopeExit([this] { St().FBlockCellChanging = false; });
      SelectionToRowSelect(false);
    }
    if (OnCheckBoxChange) OnCheckBoxChange(this, R.ACol, R.ARow, true);
  }
  if (St().FMouseActions->GetRowSelect()) St().FDisSelection = none;
  if (R.ARow >= GetFixedRows() && R.ARow <= GetRowCount() - St().FFixedFooters - 1 && St().FDeselectState) {
    Integer row = St().FMouseActions->GetRowSelectPersistent() ? DisplToRealRow(R.ARow) : R.ARow;
    SetRowSelect(row, false);
    R.Deselected = true;
    if (hotmail) RepaintCell(0, 0);
  }
  St().FDeselectState = false;
}

// An expanded node row selects its child rows with Grouping.AutoSelectGroup.
void TNeoStringGrid::ReleaseGroupSelect(TRelease& R) {
  if (!R.Valid() || R.ACol <= 0 || !IsNode(R.ARow) || GetNodeState(R.ARow) || !GetGrouping()->GetAutoSelectGroup()) return;
  Integer span = GetNodeSpan(R.ARow);
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    for (Integer r = R.ARow + 1; r < R.ARow + span && r < GetRowCount(); ++r) SetRowSelect(DisplToRealRow(r), true);
  } else {
    SetSelection(GridRectOf(GetFixedCols(), R.ARow, GetColCount() - 1, std::min(R.ARow + span - 1, GetRowCount() - 1)));
  }
}

void TNeoStringGrid::ReleaseDisjunctCols(TRelease& R) {
  if (!St().FMouseActions->GetDisjunctColSelect()) return;
  SelectionToColSelect(false);
  if (R.ACol >= GetFixedCols() && R.ACol < GetColCount() - St().FFixedRightCols && St().FDeselectState)
    SetColSelect(R.ACol, false);
  St().FDeselectState = false;
}

// The selection grown by its handle is filled from the grabbed cells.
void TNeoStringGrid::ReleaseSelectionResize() {
  TGridRect grown = GetSelection();
  if (OnSelectionResize) OnSelectionResize(this, St().FDropSelection, grown);
  if (St().FNavigation->GetAllowSmartClipboard()) {
    bool old = St().FEditDisable;
    St().FEditDisable = true;
    auto restore = ScopeExit([&] { St().FEditDisable = old; });
    SmartFillSelection(St().FDropSelection, grown);
  }
  St().FMouseResize = false;
  if (OnSelectionResized) OnSelectionResized(this, St().FDropSelection, grown);
}

// Check-box and radio mouse-up events, then sorting by the sort row.
void TNeoStringGrid::ReleaseCellEvents(TRelease& R) {
  Integer rcol = DisplToRealCol(R.ACol);
  TCellType kind = GetCellType(rcol, R.ARow);
  bool state = false;
  if (IsCheckBoxKind(kind)) {
    GetCheckBoxState(rcol, R.ARow, state);
    if (OnCheckBoxMouseUp) OnCheckBoxMouseUp(this, rcol, R.ARow, state);
  } else if (kind == ctRadio) {
    TStrings* items = nullptr;
    bool horizontal = false;
    Integer index = -1;
    if (GetRadioGroup(rcol, R.ARow, items, horizontal, index) && OnRadioMouseUp)
      OnRadioMouseUp(this, rcol, R.ARow, index);
  }
  HeaderClickSort(R.ACol, R.ARow, R.X, R.Y, R.Shift);
}

// ---------------------------------------------------------------------------------------------
// The class library's button up
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (St().FDesignTime) {
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    DesignHelperClick(X, Y);
    return;
  }
  Integer acol = -1, arow = -1;
  MouseToCell(X, Y, acol, arow);
  bool valid = acol >= 0 && arow >= 0;
  bool changed = false;
  TGridRect oldSel = GetSelection();
  if (!(oldSel == St().FOrigSelection))
    changed = Button == mbLeft ||
              (Button == mbRight && St().FMouseActions->GetSelectOnRightClick() && valid && !IsFixed(acol, arow));
  bool sizingCols = FGridState == gsColSizing;
  if (HeaderClickFilter(acol, arow, X, Y, sizingCols)) return;
  St().FDropDownDown = false;
  if ((FGridState == gsColSizing && X > GetClientWidth()) || (FGridState == gsRowSizing && Y > GetClientHeight())) {
    SetGridState(gsNormal);
    return;
  }
  if (St().FMouseActions->GetDisjunctCellSelect() && Button == mbLeft && valid) {
    if (!DisjunctCellUp(acol, arow, Shift)) return;
    changed = true;
  }
  if (changed && !St().FBlockSelChange) SelectionChanged(oldSel.Left, oldSel.Top, oldSel.Right, oldSel.Bottom);
  if (FGridState == gsColMoving && Button == mbRight) return;
  TBaseGrid::MouseUp(Button, Shift, X, Y);
  if (valid && arow == GetFixedRows() - 1 && IsFixedHoverCell(acol, arow) && GetControlLook()->GetFixedGradientDownTo() != clNone)
    RepaintCell(acol, arow);
  TGridRect sel = GetSelection();
  if (!(sel == oldSel)) SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
}

// Disjunct cell selection at the release; False when OnSelectCell refused the cell.
bool TNeoStringGrid::DisjunctCellUp(Integer ACol, Integer ARow, TShiftState Shift) {
  TPoint base = BaseCell(ACol, ARow);
  if (IsFixed(base.x, base.y)) {
    if (!Shift.Contains(ssCtrl) && !IsFixed(ACol, ARow)) {
      St().FSelectedCells.Clear();
      Invalidate();
    }
    return true;
  }
  bool allow = true;
  if (OnSelectCell) OnSelectCell(this, base.x, base.y, allow);
  if (!allow) return false;
  if (Shift.Contains(ssShift)) {
    St().FSelectedCells.Add(ACol, ARow);
  } else if (Shift.Contains(ssCtrl)) {
    if (!St().FSelectedCells.Remove(base.x, base.y)) St().FSelectedCells.Add(base.x, base.y);
  } else {
    for (Integer i = 0; i < St().FSelectedCells.Count(); ++i) RepaintCell(St().FSelectedCells.Item(i).X, St().FSelectedCells.Item(i).Y);
    St().FSelectedCells.Clear();
    St().FSelectedCells.Add(base.x, base.y);
  }
  TGridRect sel = GetSelection();
  if (sel.Left != sel.Right || sel.Top != sel.Bottom) {
    for (Integer c = sel.Left; c <= sel.Right; ++c)
      for (Integer r = sel.Top; r <= sel.Bottom; ++r)
        if (!(c == base.x && r == base.y)) St().FSelectedCells.Add(c, r);
    for (Integer i = 0; i < St().FSelectedCells.Count(); ++i) RepaintCell(St().FSelectedCells.Item(i).X, St().FSelectedCells.Item(i).Y);
  }
  RepaintCell(ACol, ARow);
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
    Integer real = DisplToRealRow(arow);
    if (GetNodeState(arow))
      ExpandNode(real);
    else
      ContractNode(real);
    return;
  }
  if (valid && DblClickAutoSize(Message, acol, arow, x)) return;
  if (valid && OnButtonOrGlyph(acol, arow, x, y)) return;
  TBaseGrid::WndProc(Message);
  if (!valid) {
    St().FForceSel = false;
    return;
  }
  if (OnDblClickCell) OnDblClickCell(this, arow, acol);
  TCellType kind = GetCellType(DisplToRealCol(acol), arow);
  if (IsControlCell(acol, arow) && !IsButtonKind(kind)) return;
  DblClickEdit(acol, arow);
  St().FForceSel = false;
  if (arow < GetFixedRows() && St().FMouseActions->GetFixedRowsEdit() == fceDblClick)
    StartFixedCellEdit(acol, arow, false);
  else if (acol < GetFixedCols() && St().FMouseActions->GetFixedColsEdit() == fceDblClick)
    StartFixedCellEdit(acol, arow, false);
}

// A double click near a header border sizes the column left of it (or the column whose right
// border it is) to its content, and the release that follows does not sort.
bool TNeoStringGrid::DblClickAutoSize(TMessage& Message, Integer ACol, Integer ARow, Integer X) {
  if (ARow >= GetFixedRows() || !GetOptions().Contains(goColSizing) || !St().FMouseActions->GetAutoSizeColOnDblClick())
    return false;
  TRect cell = CellRect(ACol, ARow);
  Integer target = -1;
  if (X - cell.left < AutoSizeReach) {
    target = ACol - 1;
    if (target >= 0 && target < St().FSuppressColSizes->GetCount() && St().FSuppressColSizes->GetInteger(target) > 0 &&
        GetColWidths(target) == 0)
      --target;
  } else if (cell.right - 1 - X < AutoSizeReach && ACol >= GetFixedCols()) {
    target = ACol;
  } else {
    return false;
  }
  St().FDblClk = true;
  if (target >= GetFixedCols()) {
    bool allow = true;
    if (OnColumnSize) OnColumnSize(this, target, allow);
    if (allow) {
      AutoSizeCol(target, 0);
      if (OnEndColumnSize) OnEndColumnSize(this, target);
    }
  }
  St().FForceSel = false;
  TBaseGrid::WndProc(Message);
  return true;
}

// Editing on a double click: EditOnDblClickOnly opens the editor on an editable cell; with
// RangeSelectAndEdit a press is simulated inside the cell.
void TNeoStringGrid::DblClickEdit(Integer ACol, Integer ARow) {
  auto editingOn = [this] {
    TGridOptions o = GetOptions();
    o.Include(goEditing);
    SetOptions(o);
  };
  if (St().FMouseActions->GetEditOnDblClickOnly()) {
    bool old = St().FMouseActions->GetRangeSelectAndEdit();
    St().FMouseActions->SetRangeSelectAndEdit(true);
    auto restore = ScopeExit([&] { St().FMouseActions->SetRangeSelectAndEdit(old); });
    if (IsEditable(ACol, ARow)) {
      editingOn();
      St().FOldCol = GetCol();
      St().FOldRow = GetRow();
      ShowInplaceEdit();
    }
  } else if (St().FMouseActions->GetRangeSelectAndEdit() && IsEditable(ACol, ARow)) {
    editingOn();
    TPoint base = BaseCell(ACol, ARow);
    TRect r = CellRect(base.x, base.y);
    MouseDown(mbLeft, TShiftState{}, r.left + 4, r.top + 4);
  }
}

// ---------------------------------------------------------------------------------------------
// Right button
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMRButtonDown(TMessage& Message) {
  TBaseGrid::WndProc(Message);
  Integer x = MessageXPos(Message), y = MessageYPos(Message);
  Integer acol = -1, arow = -1;
  MouseToCell(x, y, acol, arow);
  TShiftState shift = ShiftOf(Message);
  if (St().FMouseActions->GetSelectOnRightClick() && RightClickSelect(acol, arow, x, y, shift)) return;
  if (OnRightClickCell) OnRightClickCell(this, arow, acol);
  if (St().FURLShow && St().FURLEdit && acol >= 0 && arow >= 0 && GetCells(acol, arow).find(u"://") != String::npos) {
    FocusCell(acol, arow);
    ShowEditor();
  }
}

// SelectOnRightClick: the right press selects like a left one. True when the handler ends.
bool TNeoStringGrid::RightClickSelect(Integer ACol, Integer ARow, Integer X, Integer Y, TShiftState Shift) {
  bool validRow = ARow >= GetFixedRows() && ARow < GetRowCount();
  if (ACol >= 0 && ACol < GetFixedCols() && validRow && St().FMouseActions->GetRowSelect()) {
    if (OnMouseDown) OnMouseDown(this, mbLeft, Shift, X, Y);
    SetRowEx(ARow);
    DoClickCell(ARow, GetFixedCols());
    return true;
  }
  if (ACol < 0 || ARow < 0 || IsFixed(ACol, ARow)) return false;
  bool selected = IsSelected(ACol, ARow);
  if (selected && St().FMouseActions->GetSelectOnRightClickNewSelectionOnly()) return true;
  if (St().FMouseActions->GetHotmailRowSelect() && Shift.Contains(ssShift)) {
    for (Integer r = std::min(GetRow(), ARow); r <= std::max(GetRow(), ARow); ++r) SetRowSelect(r, true);
    DoClickCell(ARow, GetFixedCols());
    if (OnCheckBoxChange) OnCheckBoxChange(this, GetFixedCols(), ARow, true);
    return true;
  }
  if (St().FMouseActions->GetDisjunctCellSelect() && selected) return false;
  if (!IsControlCell(ACol, ARow)) {
    if (OnRightClickCell) {
      FocusCell(ACol, ARow);
    } else {
      KeepingLeftCol([&] {
        MouseDown(mbLeft, TShiftState{}, X, Y);
        MouseUp(mbLeft, TShiftState{}, X, Y);
      });
    }
  }
  if (selected && !GetOptions().Contains(goRowSelect)) {
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  } else {
    TPoint base = BaseCell(ACol, ARow);
    KeepingLeftCol([&] { FocusCell(base.x, base.y); });
  }
  if (St().FMouseActions->GetDisjunctRowSelect()) {
    if (Shift.Contains(ssCtrl) || St().FMouseActions->GetDisjunctRowSelectNoCtrl()) {
      SetRowSelect(ARow, !GetRowSelect(ARow));
    } else if (GetRowSelectCount() < 2 || !GetPopupMenu() || !GetRowSelect(ARow)) {
      ClearRowSelect();
      SetRowSelect(ARow, true);
    }
  }
  return false;
}

void TNeoStringGrid::WMRButtonUp(TMessage& Message) {
  if ((FGridState == gsColMoving || FGridState == gsRowMoving) && St().FEnhRowColMove) {
    Message.Result = 0;
    return;
  }
  TBaseGrid::WndProc(Message);
}
