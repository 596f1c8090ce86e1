// TNeoStringGrid and the moving mouse: touch scrolling, the hover states (hover row, hovered
// fixed cell, hot cell, cell buttons, anchors, the hover-button strip), whole-row and whole-column
// drag selection, the arming of fixed-cell sizing, drags of cells and columns (the feedback of a
// column or row move is in NeoStringGridColumnMove.cpp), the pending selection mode of the next
// press, the sizing hint, the pop-up tool bar; mouse enter and leave; and the hint text of a cell.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "lib/base/NeoUtils.h"
#include "lib/grid/core/NeoArrowWindow.h"
#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridMoveInternal.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLEngine.h"
#include "platform/ui/Buttons.h"
#include "platform/win/ObjIdl.h"
#include "platform/win/ToolTips.h"
#include "platform/win/WinUser.h"

using NeoGridMove::ArwD;
using NeoGridMove::ArwU;
using NeoGridMove::PlaceAt;
using NeoGridMove::ShowTopmostNoActivate;

namespace {

constexpr Integer SizingArmReach = 3;   // a fixed border arms sizing when closer than this
constexpr Integer DragThreshold = 3;    // a drag starts when the mouse moved more than this

bool Valid(TPoint P) { return P.x >= 0 && P.y >= 0; }
bool operator!=(TPoint A, TPoint B) { return A.x != B.x || A.y != B.y; }

Integer Scaled(Integer Value, Double Scale) { return static_cast<Integer>(std::lround(Value * Scale)); }

// The primary button as the system maps the buttons is down.
bool PrimaryButtonDown() {
  int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetKeyState(vk) & 0x8000) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MouseMove, in its order
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGridRect startSelection = GetSelection();
  if (St().FMouseDownMove && St().FMouseActions->GetRangeSelectAndEdit() && GetOptions().Contains(goEditing) && !EditorOpen()) {
    TGridOptions o = GetOptions();
    o.Exclude(goEditing);
    SetOptions(o);
  }
  if (St().FScrollStart) MoveTouchScroll(X, Y);
  if (St().FSelectionRectangle && FGridState == gsSelecting && !(GetSelection() == St().FSizeSelection))
    St().FSizeSelection = GetSelection();

  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  bool validCell = ACol >= 0 && ARow >= 0;
  MovePopupToolBar(ACol, ARow);

  if (!St().FDesignTime && validCell) {
    MoveHoverRow(ARow);
    MoveCellScrollBar(ACol, ARow);
    MoveHoverButtons(ACol, ARow, X, Y);
  } else if (St().FHoverButtons->GetEnabled()) {
    HideHoverButtons();
  }
  MoveFixedHover(ACol, ARow);
  if (St().FLook == glListView) MoveHotFixedCell(ACol, ARow);
  MoveCellButtonHover(ACol, ARow, X, Y);
  MoveRowColSelect(ACol, ARow, Y);
  MoveFixedSizingArm(ACol, ARow, X, Y);
  bool overHandle = OverResizeHandle(ACol, ARow, X, Y);
  // A drag runs to its end in here: whatever follows reads the grid's state afresh.
  MoveOleDragStart(ACol, ARow, X, Y, overHandle);
  if (!St().FDesignTime) MoveSizingMovingStates(ARow);
  MoveFeedback(ACol, ARow, X, Y);

  bool modeSet = MoveSelectMode(ACol, ARow, X, Y, overHandle);
  if (MoveLinks(ACol, ARow, X, Y)) modeSet = true;
  if (!modeSet && GetCursor() != St().FOldCursor) SetGridCursor(St().FOldCursor);
  MoveHintCancel(ACol, ARow);
  if (FGridState == gsSelecting && St().FSelectionRectangle && !(GetSelection() == St().FMoveSelection)) {
    TGridRect sel = GetSelection();
    if (St().FMoveSelection.Left >= 0)
      RepaintRect(TRect{St().FMoveSelection.Left, St().FMoveSelection.Top, St().FMoveSelection.Right, St().FMoveSelection.Bottom});
    RepaintRect(TRect{sel.Left, sel.Top, sel.Right, sel.Bottom});
    St().FMoveSelection = sel;
  }

  TBaseGrid::MouseMove(Shift, X, Y);

  if (St().FNavigation->GetKeepHorizScroll() && St().FMouseKeepDown && FGridState != gsColMoving &&
      St().FOldKeepLeftCol >= GetFixedCols() && St().FOldKeepLeftCol < GetColCount() && GetLeftCol() != St().FOldKeepLeftCol) {
    StartUpdate();
    SetLeftCol(St().FOldKeepLeftCol);
    ResetUpdate();
  }
  MoveSizingEvents(X, Y, ARow);
  MoveSizingHint(X, Y);
  if (St().FEnhRowColMove && HandleAllocated()) UpdateWindow(GetHandle());
  TGridRect sel = GetSelection();
  if (!(sel == startSelection)) SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
}

// Touch scrolling: the view follows the drag from the press, one row (column) per default row
// height (column width) of distance, the division truncating toward zero.
void TNeoStringGrid::MoveTouchScroll(Integer X, Integer Y) {
  Integer dy = St().ptdown.y - Y, dx = St().ptdown.x - X;
  if (std::abs(dy) >= std::abs(dx)) {
    if (GetVisibleRowCount() + GetFixedRows() < GetRowCount() && GetDefaultRowHeight() > 0)
      SetTopRowEx(St().FTopDown + dy / GetDefaultRowHeight());
  } else if (GetVisibleColCount() + GetFixedCols() < GetColCount() && GetDefaultColWidth() > 0) {
    Integer left = std::max(GetFixedCols(), St().FLeftRight + dx / GetDefaultColWidth());
    SetLeftCol(std::min(left, GetColCount() - 1));
  }
}

// ---------------------------------------------------------------------------------------------
// The pop-up tool bar
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetPopupToolBar(TNeoGridPopup* Value) {
  if (St().FToolBarPopup == Value) return;
  if (St().FToolBarPopup) St().FToolBarPopup->RemoveFreeNotification(this);
  St().FToolBarPopup = Value;
  if (Value) Value->FreeNotification(this);
}

void TNeoStringGrid::ForgetToolBarPopup(TComponent* AComponent) {
  if (AComponent && AComponent == St().FToolBarPopup) St().FToolBarPopup = nullptr;
}

// Pops the tool bar up over the cell the mode picks and hides it over any other place. In the
// hover modes a tool bar that was visible hides first; the next move pops it up at the new cell.
void TNeoStringGrid::MovePopupToolBar(Integer ACol, Integer ARow) {
  if (!St().FToolBarPopup || St().FPopupToolBarMode == tbNone || St().FDesignTime) return;
  TGridCoord cell{ACol, ARow};
  bool valid = ACol >= 0 && ARow >= 0;
  bool visible = St().FToolBarPopup->GetVisible();
  if (St().FPopupToolBarMode == tbActiveCell) {
    bool current = valid && ACol == GetCol() && ARow == GetRow();
    if (current && !visible)
      PopupToolBarAt(cell);
    else if (!current && visible)
      St().FToolBarPopup->Hide();
    return;
  }
  bool other = !(cell == St().FToolBarPopupCell);
  bool eligible = valid && (St().FPopupToolBarMode == tbHoverCell || !IsFixed(ACol, ARow));
  if (other && eligible && !visible)
    PopupToolBarAt(cell);
  else if (other && visible)
    St().FToolBarPopup->Hide();
}

void TNeoStringGrid::PopupToolBarAt(TGridCoord Cell) {
  St().FToolBarPopupCell = Cell;
  St().FToolBarPopup->SetGrid(this);
  St().FToolBarPopup->SetGridCell(Cell);
  TRect r = CellRect(Cell.X, Cell.Y);
  St().FToolBarPopup->Show(ClientToScreen(TPoint{r.left, r.top - 44}));
}

void TNeoStringGrid::MoveHoverRow(Integer ARow) {
  if (!GetHoverRow() || ARow == FHoverRowIdx) return;
  Integer old = FHoverRowIdx;
  FHoverRowIdx = ARow;
  RepaintRow(ARow);
  if (old >= 0 && old < GetRowCount()) RepaintRow(old);
}

// The shared in-cell scroll bar sits inside the right edge of a cell that holds a scroll bar whose
// page is smaller than its range.
void TNeoStringGrid::MoveCellScrollBar(Integer ACol, Integer ARow) {
  if (!St().FScrollBar) return;
  Integer realCol = DisplToRealCol(ACol), range = 0, page = 0, position = 0;
  if (!GetCellScrollBar(realCol, ARow, range, page, position)) {
    St().FScrollBar->SetVisible(false);
    return;
  }
  St().FScrollCol = realCol;
  St().FScrollRow = ARow;
  if (page >= range) return;
  TRect r = CellRect(ACol, ARow);
  Integer line = GetGridLineWidth();
  TRect place{r.right - 17 - line, r.top + line, r.right - line, r.bottom - line};
  if (St().FScrollBar->GetParent() != this) St().FScrollBar->SetParent(this);
  bool elsewhere = St().FScrollBar->GetLeft() != place.left || St().FScrollBar->GetTop() != place.top;
  St().FScrollBar->SetBounds(place.left, place.top, 17, place.bottom - place.top);
  St().FScrollBar->SetPageSize(page);
  St().FScrollBar->SetMin(0);
  St().FScrollBar->SetMax(range);
  St().FScrollBar->SetPosition(position);
  if (!St().FScrollBar->GetVisible() || elsewhere) St().FScrollBar->SetVisible(true);
}

// ---------------------------------------------------------------------------------------------
// The hover-button strip
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MoveHoverButtons(Integer ACol, Integer ARow, Integer X, Integer Y) {
  THoverButtons* hb = St().FHoverButtons.get();
  bool allow = hb->GetRows() == hrAll || (ARow >= GetFixedRows() && Focused());
  THoverButtonsCollection* items = hb->GetButtons();
  items->SetUpdated(false);
  if (!hb->GetEnabled()) return;
  if (items->GetCount() == 0 || !allow) {
    HideHoverButtons();
    return;
  }
  DoHoverButtonsShow(X, Y, allow);
  if (!allow) {
    HideHoverButtons();
    return;
  }
  St().FHoverButtonRow = ARow;
  if (hb->GetMoveActiveRow() && ARow >= GetFixedRows() && ACol >= 0) {
    if (!GetOptions().Contains(goRowSelect) && ACol >= GetFixedCols() && ACol != GetCol()) SetCol(ACol);
    if (ARow != GetRow()) SetRowEx(ARow);
  }
  if (items->GetUpdated())
    while (St().FButtonForm->GetControlCount() > 0) delete St().FButtonForm->GetControls(0);
  if (St().FButtonForm->GetControlCount() == 0) BuildHoverButtons();
  PlaceHoverButtons(ARow);
}

// One speed button per item, left to right, Tag the item's index.
void TNeoStringGrid::BuildHoverButtons() {
  THoverButtonsCollection* items = St().FHoverButtons->GetButtons();
  Integer left = 0, height = Scaled(22, St().FDPIScale);
  for (Integer i = 0; i < items->GetCount(); ++i) {
    THoverButtonsCollectionItem* item = items->GetItems(i);
    auto* button = new TSpeedButton(St().FButtonForm);
    if (St().FGridImages && item->GetImageIndex() >= 0) St().FGridImages->GetBitmap(item->GetImageIndex(), button->GetGlyph());
    TGraphic* picture = item->GetPicture()->GetGraphic();
    if (picture && !picture->GetEmpty()) {
      button->GetGlyph()->SetSize(picture->GetWidth(), picture->GetHeight());
      button->GetGlyph()->GetCanvas()->Draw(0, 0, picture);
    }
    button->SetHint(item->GetHint());
    button->SetShowHint(!item->GetHint().empty());
    button->SetFlat(item->GetFlat());
    button->SetEnabled(item->GetEnabled());
    button->SetCaption(item->GetCaption());
    Integer width = item->GetWidth() > 0 ? Scaled(item->GetWidth(), St().FDPIScale) : button->GetWidth();
    button->SetBounds(left, 0, width, height);
    button->SetTag(i);
    button->OnClick = [this](TObject* Sender) { DoHoverButtonClick(Sender); };
    button->SetParent(St().FButtonForm);
    left += width;
  }
  if (left > 0) St().FButtonForm->SetWidth(left);
  St().FButtonForm->SetHeight(height);
}

void TNeoStringGrid::PlaceHoverButtons(Integer ARow) {
  THoverButtonPosition position = St().FHoverButtons->GetPosition();
  TRect cell = CellRect(std::clamp(St().FHoverButtons->GetColumn(), 0, GetColCount() - 1), ARow);
  bool atLeft = position == hbLeftFromColumnLeft || position == hbRightFromColumnLeft;
  TPoint p = ClientToScreen(TPoint{atLeft ? cell.left : cell.right, cell.top});
  if (position == hbLeftFromColumnLeft || position == hbLeftFromColumnRight) p.x -= St().FButtonForm->GetWidth();
  PlaceAt(St().FButtonForm, p.x, p.y);
  ShowTopmostNoActivate(St().FButtonForm);
}

void TNeoStringGrid::HideHoverButtons() {
  if (St().FHoverButtons->GetEnabled()) HideHoverButtonForm();
}

void TNeoStringGrid::DoHoverButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TSpeedButton*>(Sender);
  if (!button) RaiseInvalidCast();
  if (!OnHoverButtonClick) return;
  THoverButtonsCollection* items = St().FHoverButtons->GetButtons();
  Integer index = button->GetTag();
  if (index >= 0 && index < items->GetCount()) OnHoverButtonClick(this, St().FHoverButtonRow, items->GetItems(index));
}

// ---------------------------------------------------------------------------------------------
// Hover states of fixed cells and cell buttons
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MoveFixedHover(Integer ACol, Integer ARow) {
  if (St().FHoverFixedCells == hfNone || St().FNoMouseLeave) return;
  if (ACol == St().FHoverFixedX && ARow == St().FHoverFixedY) return;
  TPoint old{St().FHoverFixedX, St().FHoverFixedY};
  St().FHoverFixedX = ACol;
  St().FHoverFixedY = ARow;
  auto repaintFixed = [this](TPoint P) {
    if (Valid(P) && (P.y <= GetFixedRows() || P.x <= GetFixedCols())) RepaintCell(P.x, P.y);
  };
  repaintFixed(old);
  repaintFixed(TPoint{ACol, ARow});
}

void TNeoStringGrid::MoveHotFixedCell(Integer ACol, Integer ARow) {
  TPoint cell{ACol, ARow};
  if (!(cell != St().FHotFixedCell)) return;
  auto isFixed = [this](TPoint P) { return Valid(P) && (P.x < GetFixedCols() || P.y < GetFixedRows()); };
  if (isFixed(St().FHotFixedCell)) RepaintCell(St().FHotFixedCell.x, St().FHotFixedCell.y);
  St().FHotFixedCell = cell;
  if (isFixed(cell)) RepaintCell(cell.x, cell.y);
}

void TNeoStringGrid::RepaintPoint(TPoint Cell) {
  if (Valid(Cell)) RepaintCell(Cell.x, Cell.y);
}

void TNeoStringGrid::MoveCellButtonHover(Integer ACol, Integer ARow, Integer X, Integer Y) {
  TPoint pt{X, Y};
  bool onButton = false;
  if (ACol >= 0 && ARow >= 0) {
    TRect button = GetCellButtonRect(ACol, ARow), glyph = GetExpandGlyphRect(DisplToRealCol(ACol), ARow);
    onButton = PtInRect(&button, pt) || PtInRect(&glyph, pt);
  }
  TPoint cell{ACol, ARow};
  if (onButton) {
    if (cell != St().FHoverButton) {
      RepaintPoint(St().FHoverButton);
      St().FHoverButton = cell;
      RepaintPoint(cell);
    }
  } else if (Valid(St().FHoverButton)) {
    RepaintPoint(St().FHoverButton);
    St().FHoverButton = TPoint{-1, -1};
  }
}

// ---------------------------------------------------------------------------------------------
// Whole-row and whole-column drag selection
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SelectRangeRect(const TGridRect& R) {
  TGridRect old = GetSelection();
  if (old == R) return;
  SetSelection(R);
  if (St().FSelectionRectangle) {
    RepaintRect(TRect{old.Left, old.Top, old.Right, old.Bottom});
    RepaintRect(TRect{R.Left, R.Top, R.Right, R.Bottom});
    St().FSizeSelection = R;
  }
}

void TNeoStringGrid::MoveRowColSelect(Integer ACol, Integer ARow, Integer Y) {
  // A header press that moves its column (row) selects nothing over which it is dragged.
  if (St().FMouseSelectStart == -1 || FGridState == gsColMoving || FGridState == gsRowMoving) return;
  Integer lastCol = GetColCount() - 1, lastRow = GetRowCount() - 1;
  if (St().FMouseActions->GetRowSelect() && St().FMouseSelectMode == msRow) {
    if (ARow >= GetFixedRows() && ARow <= GetRowCount() - St().FFixedFooters) {
      Integer r = std::max(GetFixedRows(), ARow);
      SelectRangeRect(GridRectOf(GetFixedCols(), std::min(St().FMouseSelectStart, r), lastCol,
                                 std::min(std::max(St().FMouseSelectStart, r), lastRow)));
    }
    St().FSelectScrolledUp = false;
    if (Y > GetClientHeight() - 4) {
      if (GetTopRow() + GetVisibleRowCount() < GetRowCount()) SetTopRow(GetTopRow() + 1);
    } else if (GetFixedRows() > 0 && Y < GetRowHeights(0) && GetTopRow() > GetFixedRows()) {
      SetTopRow(GetTopRow() - 1);
      St().FSelectScrolledUp = true;
    }
  }
  if (St().FMouseActions->GetColSelect() && St().FMouseSelectMode == msColumn && ACol >= 0) {
    Integer c = std::max(GetFixedCols(), ACol);
    SelectRangeRect(GridRectOf(std::min(St().FMouseSelectStart, c), GetFixedRows(), std::max(St().FMouseSelectStart, c), lastRow));
  }
}

// ---------------------------------------------------------------------------------------------
// Fixed-cell sizing: arming and the sizing line
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MoveFixedSizingArm(Integer ACol, Integer ARow, Integer X, Integer Y) {
  bool validCell = ACol >= 0 && ARow >= 0 && !St().FDesignTime;
  St().FSizeFixed = false;
  Integer border = 0;
  for (Integer c = 0; c < GetFixedCols(); ++c) {
    Integer right = border + GetColWidths(c);
    if (std::abs(right - X) < SizingArmReach && validCell && GetOptions().Contains(goColSizing)) {
      bool allow = true;
      if (OnColumnSize) OnColumnSize(this, c, allow);
      St().FSizeFixed = St().FMouseActions->GetSizeFixedCol() && allow;
    }
    border = right + 1;
  }
  if (St().FSizingFixed) {
    XorLine(St().FSizeFixedX, true);
    XorLine(X, true);
    St().FSizeFixedX = X;
  }
  St().FSizeFixedR = false;
  border = 0;
  for (Integer r = 0; r < GetFixedRows(); ++r) {
    Integer bottom = border + GetRowHeights(r);
    if (std::abs(bottom - Y) < SizingArmReach && validCell) St().FSizeFixedR = St().FMouseActions->GetSizeFixedRow();
    border = bottom + 1;
  }
  if (St().FSizingFixedR) {
    XorLine(St().FSizeFixedY, false);
    XorLine(Y, false);
    St().FSizeFixedY = Y;
  }
}

// The selection-resize handle: the lowest and (left to right) rightmost 6 pixels of the
// selection's bottom-right cell, left of an always-visible combo button of a normal cell.
bool TNeoStringGrid::OverResizeHandle(Integer ACol, Integer ARow, Integer X, Integer Y) {
  if (!St().FSelectionResizer || !St().FSelectionRectangle) return false;
  TGridRect sel = GetSelection();
  TRect r = CellRect(sel.Right, sel.Bottom);
  if (ACol >= GetFixedCols() && ARow >= GetFixedRows() && GetControlLook()->GetDropDownAlwaysVisible() && DoHasComboBox(ACol, ARow, edNone))
    r.right -= Scaled(GetControlLook()->GetDropDownButtonWidth(), St().FDPIScale);
  Integer six = Scaled(6, St().FDPIScale);
  r.top = r.bottom - six;
  if (UseRightToLeftAlignment())
    r.right = r.left + six;
  else
    r.left = r.right - six;
  TPoint pt{X, Y};
  return PtInRect(&r, pt) != 0;
}

// ---------------------------------------------------------------------------------------------
// Drags of cells and columns
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::MoveOleDragStart(Integer ACol, Integer ARow, Integer X, Integer Y, bool OverHandle) {
  TMoveDragSettings drag = MoveDragSettings();
  if (!St().FSelectionClick || ACol < 0 || ARow < 0 || !PrimaryButtonDown()) return false;
  if (std::abs(X - St().Clickposx) <= DragThreshold && std::abs(Y - St().Clickposy) <= DragThreshold) return false;
  if (!drag.OleDropSource || FGridState == gsColSizing || OverHandle) return false;

  St().FSelectionClick = false;
  bool allow = true;
  Integer realCol = DisplToRealCol(ACol);
  if (drag.OleColumnsOnly && ARow >= GetFixedRows())
    allow = false;
  else if (OnOleDrag)
    OnOleDrag(this, ARow, realCol, GetCells(realCol, ARow), allow);
  if (!allow) {
    if (FGridState == gsNormal) FGridState = gsSelecting;
    return false;
  }

  if (OnOleDragStart) OnOleDragStart(this, ARow, ACol);
  TPoint p = ClientToScreen(TPoint{X, Y});
  DoStartBlockFocus();
  TGridRect sel = GetSelection();
  if (drag.ShowCells && !St().MoveForm) {
    TGridRect r;
    Integer lastVisibleRow = std::min(GetRowCount() - 1, GetTopRow() + GetVisibleRowCount() - 1);
    Integer lastVisibleCol = std::min(GetColCount() - 1, GetLeftCol() + GetVisibleColCount() - 1);
    if (drag.OleColumnPicker)
      r = GridRectOf(ACol, 0, ACol, 0);
    else if (drag.OleColumnDragDrop)
      r = GridRectOf(ACol, GetTopRow(), ACol, lastVisibleRow);
    else
      r = GridRectOf(std::max(sel.Left, GetLeftCol()), std::max(sel.Top, GetTopRow()),
                     std::min(sel.Right, lastVisibleCol), std::min(sel.Bottom, lastVisibleRow));
    ShowDragPicture(r, p);
  }

  HRESULT result;
  bool columnDrag = ARow < GetFixedRows() && drag.OleColumnDragDrop;
  if (columnDrag) {
    if (!drag.ShowCells) {
      ShowHeaderDragButton(GetCells(realCol, 0), GetColWidths(ACol), GetRowHeights(0));
      PlaceAt(St().MoveButton, p.x, p.y);
      ShowTopmostNoActivate(St().MoveButton);
    }
    result = DragGridColumn(realCol, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (result != DRAGDROP_S_CANCEL && OnOleDragStop) OnOleDragStop(this, DragLastEffect());
    if (St().MoveButton) St().MoveButton->SetVisible(false);
    for (Integer i : {ArwU, ArwD})
      if (St().Arrows[i]) St().Arrows[i]->SetVisible(false);
  } else {
    St().FDropSelection = sel;
    TDragDropSettings* settings = GetDragDropSettings();
    settings->SetDeltaY(0);
    settings->SetSourceY(std::min(sel.Top, sel.Bottom));
    std::unique_ptr<TMemoryStream> cells;
    if (St().FNavigation->GetAllowFmtClipboard()) {
      cells = std::make_unique<TMemoryStream>();
      TRect r = drag.OleEntireRows ? TRect{0, sel.Top, GetColCount() - 1, sel.Bottom}
                                   : TRect{sel.Left, sel.Top, sel.Right, sel.Bottom};
      WriteBinStreamRect(r, cells.get(), false, true);
    }
    result = DragCellText(GetSelectedText(), GetCells(realCol, ARow), cells.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (result != DRAGDROP_S_CANCEL) {
      Integer effect = DragLastEffect();
      if (!drag.OleCopyAlways && effect == static_cast<Integer>(DROPEFFECT_MOVE)) {
        // A drop into this grid may have inserted rows above the dragged ones.
        Integer dy = settings->GetDeltaY();
        bool disjunct = St().FMouseActions->GetDisjunctRowSelect();
        if (drag.OleRemoveRows && GetOptions().Contains(goRowSelect)) {
          if (disjunct)
            RemoveSelectedRows();
          else
            DeleteRowRange(St().FDropSelection.Top + dy, St().FDropSelection.Bottom - St().FDropSelection.Top + 1);
        } else if (disjunct) {
          ClearSelection();
        } else {
          ClearRect(St().FDropSelection.Left, St().FDropSelection.Top + dy, St().FDropSelection.Right, St().FDropSelection.Bottom + dy);
        }
      }
      if (OnOleDragStop) OnOleDragStop(this, effect);
    }
  }
  // The drag has ended: its picture goes with it.
  delete St().MoveForm;
  St().MoveForm = nullptr;
  return true;
}

void TNeoStringGrid::ShowDragPicture(TGridRect R, TPoint P) {
  HideSelection();
  St().MoveForm = SelectionToForm(R);
  UnHideSelection();
  PlaceDragPicture(P);
  ShowTopmostNoActivate(St().MoveForm);
}

void TNeoStringGrid::PlaceDragPicture(TPoint P) {
  if (!St().MoveForm) return;
  Integer left = UseRightToLeftAlignment() ? P.x + GetColWidths(0) - St().MoveForm->GetWidth() : P.x;
  PlaceAt(St().MoveForm, left, P.y);
}

void TNeoStringGrid::DoStartBlockFocus() {
  if (OnStartBlockFocus) OnStartBlockFocus(this);
}

TForm* TNeoStringGrid::SelectionToForm(TGridRect ARect) {
  TRect client = GetClientRect();
  auto whole = std::make_unique<TBitmap>();
  whole->SetPixelFormat(pf24bit);
  whole->SetSize(client.right, client.bottom);
  if (HandleAllocated()) PaintTo(whole->GetCanvas()->GetHandle(), 0, 0);
  TRect a = VirtualCellRect(ARect.Left, ARect.Top);
  TRect b = VirtualCellRect(ARect.Right, ARect.Bottom);
  if (b.left < a.left) std::swap(a, b);
  if (b.bottom < a.bottom) {
    std::swap(a.top, b.top);
    std::swap(a.bottom, b.bottom);
  }
  auto* form = new TNoActiveForm(this);
  form->SetBorderStyle(bsNone);
  form->SetFormStyle(fsStayOnTop);
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetAlign(alClient);
  TBitmap* bmp = image->GetPicture()->GetBitmap();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(b.right - a.left + 1, b.bottom - a.top + 1);
  TRect src{a.left + 1, a.top + 1, b.right + 2, b.bottom + 2};
  TRect dst{0, 0, bmp->GetWidth(), bmp->GetHeight()};
  bmp->GetCanvas()->CopyRect(dst, whole->GetCanvas(), src);
  TCanvas* c = bmp->GetCanvas();
  c->GetPen()->SetColor(GetGridFixedLineColor());
  if (ARect.Left == 0 && GetFixedCols() > 0 && GetOptions().Contains(goFixedHorzLine)) {
    c->MoveTo(0, 0);
    c->LineTo(0, bmp->GetHeight());
  }
  if (ARect.Top == 0 && GetFixedRows() > 0 && GetOptions().Contains(goFixedVertLine)) {
    c->MoveTo(0, 0);
    c->LineTo(bmp->GetWidth(), 0);
  }
  form->SetBounds(0, 0, bmp->GetWidth(), bmp->GetHeight());
  form->SetAlphaBlend(true);
  form->SetAlphaBlendValue(192);
  return form;
}

// ---------------------------------------------------------------------------------------------
// The pending selection mode, links and anchors, the cursor
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::MoveSelectMode(Integer ACol, Integer ARow, Integer X, Integer Y, bool OverHandle) {
  St().FMouseSelectMode = OverHandle ? msResize : msNormal;
  auto set = [this](TMouseSelectMode Mode) {
    St().FMouseSelectMode = Mode;
    St().Invokedchange = true;
    return true;
  };
  bool inFixedRow = ARow >= 0 && ARow < GetFixedRows();
  bool inFixedCol = ACol >= 0 && ACol < GetFixedCols();
  if (inFixedRow && (ACol == 0 || (inFixedCol && St().FMouseActions->GetAllSelectAllFixedColumns())) &&
      St().FMouseActions->GetAllSelect())
    return set(msAll);
  if (inFixedRow && ACol >= GetFixedCols() && St().FMouseActions->GetColSelect() && !IsNearSizingEdge(X, Y))
    return set(msColumn);
  Integer lastRow = GetRowCount() - 1;
  if (GetFloatingFooter()->GetVisible() && GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow) --lastRow;
  bool rowInRange = (ARow >= GetFixedRows() || (St().FSelectScrolledUp && ARow >= 0)) && ARow <= lastRow;
  if (inFixedCol && rowInRange && St().FMouseActions->GetRowSelect() && !IsNearSizingEdge(X, Y) &&
      !(IsNode(ARow) && IsInNodeGlyph(ARow, X)))
    return set(msRow);
  return false;
}

void TNeoStringGrid::SetGridCursor(TCursor Value) {
  St().Invokedchange = true;
  SetCursor(Value);
}

bool TNeoStringGrid::HitTestCellAnchor(Integer ACol, Integer ARow, Integer X, Integer Y, String& Anchor,
                                       String& AnchorHint, Integer& Link) {
  Integer realCol = DisplToRealCol(ACol);
  TRect r = CellRect(ACol, ARow);
  r.left += St().FXYOffset.x + 1;
  r.top += St().FXYOffset.y + 1;
  r.right -= St().FXYOffset.x;
  if (GetCellType(realCol, ARow) == ctCheckBox) r.left += Scaled(GetControlLook()->GetCheckSize(), St().FDPIScale);
  Integer range = 0, page = 0, position = 0;
  if (GetCellScrollBar(realCol, ARow, range, page, position)) {
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    r.bottom += position;
    Y += position;
  }
  TCanvas* canvas = GetCanvas();
  GetCellBaseFont(canvas->GetFont(), IsFixed(ACol, ARow), false);
  THtmlDrawParams p;
  p.ACanvas = canvas;
  p.AText = GetCells(realCol, ARow);
  p.ARect = r;
  p.AImages = St().FGridImages;
  p.AX = X;
  p.AY = Y;
  p.ACheckHotSpot = true;
  p.AURLColor = St().FURLColor;
  p.AWinHandle = HandleAllocated() ? GetHandle() : nullptr;
  p.APictureContainer = St().FPictureContainer;
  p.APictureCache = GetImageCache();
  bool hit = DrawHtmlText(p);
  Anchor = hit ? p.AAnchor : String();
  AnchorHint = hit ? p.ATitle : String();
  Link = hit ? p.AMouseLink : -1;
  return hit && !Anchor.empty();
}

bool TNeoStringGrid::MoveLinks(Integer ACol, Integer ARow, Integer X, Integer Y) {
  bool modeSet = false;
  bool markup = false;
  String anchor, hint;
  Integer link = -1;
  if (ACol >= 0 && ARow >= 0) {
    String text = GetCells(DisplToRealCol(ACol), ARow);
    Integer kind = DetectCellTextKind(text, St().FEnableHTML);
    markup = kind == ctkHtml;
    if (St().FURLShow && !markup && HasUrlScheme(text)) {
      modeSet = true;
      SetGridCursor(crHandPoint);
    }
    if (markup) HitTestCellAnchor(ACol, ARow, X, Y, anchor, hint, link);
  }
  TPoint cell{ACol, ARow};
  if (markup && St().FURLUnderlineOnHover && (cell != St().FHoverCell || link != St().FHoverlink)) {
    RepaintPoint(St().FHoverCell);
    St().FHoverCell = cell;
    St().FHoverlink = link;
    RepaintPoint(cell);
  } else if (!markup && St().FURLUnderlineOnHover && (Valid(St().FHoverCell) || St().FHoverlink != -1)) {
    St().FHoverlink = -1;
    RepaintPoint(St().FHoverCell);
    St().FHoverCell = TPoint{-1, -1};
  }
  if (!anchor.empty() || !hint.empty()) {
    String shown = hint.empty() ? anchor : hint;
    if (OnAnchorHint) OnAnchorHint(this, ARow, ACol, shown);
    if (shown != St().FLastAnchorHint && !St().FLastAnchorHint.empty() && anchor != St().FAnchor) {
      St().FLastAnchorHint = shown;
      Application->CancelHint();
    }
    modeSet = true;
    SetGridCursor(crHandPoint);
    if (anchor != St().FAnchor) {
      if (OnAnchorEnter) OnAnchorEnter(this, ARow, ACol, anchor);
      St().FAnchor = anchor;
    }
  } else if (!St().FAnchor.empty()) {
    // Leaving an anchor for any other place (plain text or no cell included) ends it.
    if (OnAnchorExit) OnAnchorExit(this, ARow, ACol, String());
    St().FAnchor.clear();
  }
  return modeSet;
}

TPoint TNeoStringGrid::BaseCellOf(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return TPoint{-1, -1};
  TPoint base = BaseCell(DisplToRealCol(ACol), ARow);
  return TPoint{RealToDisplCol(base.x), base.y};
}

// A hint or balloon shown for another cell than the one under the mouse goes.
void TNeoStringGrid::MoveHintCancel(Integer ACol, Integer ARow) {
  TPoint base = BaseCellOf(ACol, ARow);
  if (St().FLastHintPos != base) {
    Application->CancelHint();
    St().FLastHintPos = TPoint{-1, -1};
  }
  if (BalloonEnabled() && St().FLastBalloonPos != base) {
    if (St().FHToolTip) SendMessage(St().FHToolTip, TTM_POP, 0, 0);
    St().FLastBalloonPos = TPoint{-1, -1};
  }
}

// ---------------------------------------------------------------------------------------------
// Sizing events and the sizing hint
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MoveSizingEvents(Integer X, Integer Y, Integer ARow) {
  bool colSizing = FGridState == gsColSizing || St().FSizingFixed;
  bool rowSizing = FGridState == gsRowSizing || St().FSizingFixedR;
  if (colSizing && OnColumnSizing) {
    if (St().FSizingFixed)
      OnColumnSizing(this, 0, St().FSizeFixedX);
    else if (St().FColclicked >= 0)
      OnColumnSizing(this, St().FColclicked, X - CellRect(St().FColclicked, std::max(ARow, 0)).left - St().Clickposdx);
  }
  if (rowSizing && OnRowSizing) {
    if (St().FSizingFixedR)
      OnRowSizing(this, 0, St().FSizeFixedY);
    else if (St().FRowclicked >= 0)
      OnRowSizing(this, St().FRowclicked, Y - CellRect(0, St().FRowclicked).top - St().Clickposdy);
  }
}

void TNeoStringGrid::MoveSizingHint(Integer X, Integer Y) {
  if (!St().FDesignTime && !St().FHintShowSizing) return;
  bool colSizing = FGridState == gsColSizing || St().FSizingFixed;
  bool rowSizing = FGridState == gsRowSizing || St().FSizingFixedR;
  if (!colSizing && !rowSizing) return;
  String text;
  TRect cell;
  if (St().FSizingFixed || St().FSizingFixedR) {
    cell = CellRect(0, 0);
    text = St().FSizingFixed ? u"cw=<b>" + IntToStr(St().FSizeFixedX) : u"rh=<b>" + IntToStr(St().FSizeFixedY);
  } else {
    Integer col = St().FColclicked, row = St().FRowclicked;
    if (colSizing) {
      if (col == -1) {
        col = GetColCount() - 1;
        row = 0;
      }
      cell = CellRect(col, std::max(row, 0));
      text = u"cw=<b>" + IntToStr(X - cell.left - St().Clickposdx);
    } else {
      if (row == -1) {
        row = GetRowCount() - 1;
        col = 0;
      }
      cell = CellRect(std::max(col, 0), row);
      text = u"rh=<b>" + IntToStr(Y - cell.top - St().Clickposdy);
    }
  }
  text += u"</b>";
  TPoint p = ClientToScreen(TPoint{cell.left, cell.top});
  if (!St().FScrollHintWnd) return;
  TRect r = St().FScrollHintWnd->CalcHintRect(200, text, nullptr);
  St().FScrollHintWnd->SetCaption(text);
  St().FScrollHintWnd->SetColor(St().FHintColor);
  OffsetRect(&r, p.x, p.y);
  St().FScrollHintWnd->ActivateHint(r, text);
  St().FScrollHintShow = true;
}

// ---------------------------------------------------------------------------------------------
// Mouse enter, leave, style change
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::CMMouseEnter(TMessage& Message) {
  TBaseGrid::WndProc(Message);
  if (St().FMouseActions->GetAutoFocus() && !Focused() && CanFocus()) SetFocus();
}

void TNeoStringGrid::CMMouseLeave(TMessage& Message) {
  TBaseGrid::WndProc(Message);
  if (St().FToolBarPopup && St().FToolBarPopup->GetVisible() && !EditorOpen()) {
    POINT p{};
    GetCursorPos(&p);
    if (!St().FToolBarPopup->MouseInPopup(TPoint{p.x, p.y})) St().FToolBarPopup->Hide();
  }
  St().FMouseSelectMode = msNormal;
  St().FSizeFixed = false;
  St().FSizeFixedR = false;
  if (!St().FNoMouseLeave && (St().FHoverFixedX >= 0 || St().FHoverFixedY >= 0)) {
    TPoint old{St().FHoverFixedX, St().FHoverFixedY};
    St().FHoverFixedX = St().FHoverFixedY = -1;
    RepaintPoint(old);
  }
  if (St().FLook == glListView && Valid(St().FHotFixedCell)) {
    TPoint old = St().FHotFixedCell;
    St().FHotFixedCell = TPoint{-1, -1};
    RepaintPoint(old);
  }
  if (FHoverRowIdx >= 0) {
    Integer old = FHoverRowIdx;
    FHoverRowIdx = -1;
    if (old < GetRowCount()) RepaintRow(old);
  }
  if (St().FHoverButtons->GetEnabled() && St().FButtonForm && St().FButtonForm->HandleAllocated()) {
    POINT p{};
    GetCursorPos(&p);
    RECT strip{};
    GetWindowRect(St().FButtonForm->GetHandle(), &strip);
    if (!PtInRect(&strip, p)) HideHoverButtons();
  }
}

// ---------------------------------------------------------------------------------------------
// Cell hints
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::FillCellHint(String& HintStr, THintInfo& HintInfo) {
  if (GetControlLook()->GetHintMaxWidth() > 0) HintInfo.HintMaxWidth = GetControlLook()->GetHintMaxWidth();
  HintFontName = GetFont()->GetName();
  TPoint cursor = HintInfo.CursorPos;
  // Positions are worked out in client coordinates and go to the screen at the end.
  TPoint pos = ScreenToClient(HintInfo.HintPos);
  Integer ACol = -1, ARow = -1;
  MouseToCell(cursor.x, cursor.y, ACol, ARow);
  if (ACol >= 0 && ARow >= 0) {
    TPoint base = BaseCellOf(ACol, ARow);
    ACol = base.x;
    ARow = base.y;
    St().FLastHintPos = base;
    Integer realCol = DisplToRealCol(ACol);
    TRect r = CellRect(ACol, ARow);
    String comment;
    pos = IsComment(realCol, ARow, comment) ? TPoint{r.right, r.top} : TPoint{cursor.x, r.bottom + 6};
    String text = GetCells(realCol, ARow);
    Integer kind = DetectCellTextKind(text, St().FEnableHTML);
    if (kind == ctkHtml && St().FAnchorHint) {
      String anchor, anchorHint;
      Integer link = -1;
      if (HitTestCellAnchor(ACol, ARow, cursor.x, cursor.y, anchor, anchorHint, link)) {
        String shown = anchorHint.empty() ? anchor : anchorHint;
        if (OnAnchorHint) OnAnchorHint(this, ARow, realCol, shown);
        St().FLastAnchorHint = shown;
        HintStr = shown;
        pos = TPoint{cursor.x + 8, cursor.y - 16};
      }
    }
    bool normal = ACol >= GetFixedCols() && ARow >= GetFixedRows() && ACol < GetColCount() - St().FFixedRightCols &&
                  ARow < GetRowCount() - St().FFixedFooters;
    if (St().FHintShowCells && normal) {
      pos.y = r.top;
      if (kind == ctkPairEncoded)
        HintStr = GetWideCells(realCol, ARow);
      else
        HintStr = St().FHTMLHint ? text : GetStrippedCell(realCol, ARow);
    }
    if (St().FHintShowLargeText) {
      TPoint size{0, 0};
      MeasureCellText(ACol, realCol, ARow, true, false, false, size);
      if (size.x > r.right - r.left || size.y > r.bottom - r.top) {
        if (St().FHintShowLargeTextPos == hpCell) pos = TPoint{r.left, r.top};
        if (kind == ctkPairEncoded || St().FHTMLHint || kind != ctkHtml)
          HintStr = text;
        else
          HintStr = GetStrippedCell(realCol, ARow);
      }
    }
    if (!(ARow == GetRowCount() - 1 && GetFloatingFooter()->GetVisible())) {
      String wide;
      DoGridHint(ACol, ARow, HintStr, wide);
    }
  }
  Integer hintKind = DetectCellTextKind(HintStr, true);
  if ((hintKind == ctkHtml || hintKind == ctkPairEncoded) && St().FUseInternalHintClass) {
    HintInfo.HintWindowClass = THTMLHintWindow::StaticClass();
    HintInfo.HintData = this;
  }
  HintInfo.HintPos = ClientToScreen(pos);
  HintInfo.HintColor = St().FHintColor;
}
