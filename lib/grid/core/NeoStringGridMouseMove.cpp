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
#include "lib/grid/io/NeoGridRowStepsInternal.h"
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

// The comparison is strict: with a border at x = 100, positions 98 to 102 arm sizing, while 97 and
// 103, exactly three pixels away, do not.
constexpr Integer SizingArmReach = 3;   // a fixed border arms sizing when closer than this
// Exactly three pixels of travel is still a click; the fourth starts the drag.
constexpr Integer DragThreshold = 3;    // a drag starts when the mouse moved more than this

// TPoint{-1, -1} stands for "no cell" in the hover and hint fields, so a negative part marks a
// point that must not be repainted or looked up.
bool Valid(TPoint P) { return P.x >= 0 && P.y >= 0; }
bool operator!=(TPoint A, TPoint B) { return A.x != B.x || A.y != B.y; }

// lround rounds halves away from zero: 22 at a scale of 1.25 is 27.5 and gives 28.
Integer Scaled(Integer Value, Double Scale) { return static_cast<Integer>(std::lround(Value * Scale)); }

// The primary button as the system maps the buttons is down.
bool PrimaryButtonDown() {
  int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  // The high bit of GetKeyState says the key is down; the low bit is its toggle state and has to
  // be masked out.
  return (GetKeyState(vk) & 0x8000) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MouseMove, in its order
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // Taken before the steps run, so that the comparison at the end catches a selection change made
  // by a step here or by the base grid and reports it as one SelectionChanged.
  TGridRect startSelection = GetSelection();
  // With range-select-and-edit a drag has to select cells, so editing is switched off at the first
  // move after the press. An editor that is already open is left alone, and later moves skip this
  // because goEditing is gone.
  if (St().FMouseDownMove && St().FMouseActions->GetRangeSelectAndEdit() && GetOptions().Contains(goEditing) && !St().EditorOpen()) {
    TGridOptions o = GetOptions();
    o.Exclude(goEditing);
    SetOptions(o);
  }
  if (St().FScrollStart) St().MoveTouchScroll(X, Y);
  // Keeps FSizeSelection level with the live selection while a range is being selected;
  // SelectRangeRect does the same for row and column drags.
  if (St().FSelectionRectangle && FGridState == gsSelecting && !(GetSelection() == St().FSizeSelection))
    St().FSizeSelection = GetSelection();

  // Both stay -1 when the mouse is over no cell. ACol is a display column: steps that read cell
  // contents convert it with DisplToRealCol first.
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  bool validCell = ACol >= 0 && ARow >= 0;
  St().MovePopupToolBar(ACol, ARow);

  // MoveHoverRow and MoveCellScrollBar do not test their arguments, so they depend on this check
  // for a valid cell. Over no cell the button strip is taken down instead.
  if (!St().FDesignTime && validCell) {
    St().MoveHoverRow(ARow);
    St().MoveCellScrollBar(ACol, ARow);
    St().MoveHoverButtons(ACol, ARow, X, Y);
  } else if (St().FHoverButtons->GetEnabled()) {
    HideHoverButtons();
  }
  St().MoveFixedHover(ACol, ARow);
  if (St().FLook == glListView) St().MoveHotFixedCell(ACol, ARow);
  St().MoveCellButtonHover(ACol, ARow, X, Y);
  St().MoveRowColSelect(ACol, ARow, Y);
  St().MoveFixedSizingArm(ACol, ARow, X, Y);
  // Worked out once, before a drag can change the selection, and used twice: over the handle no
  // OLE drag starts, and MoveSelectMode makes the next press a resize.
  bool overHandle = St().OverResizeHandle(ACol, ARow, X, Y);
  // A drag runs to its end in here: whatever follows reads the grid's state afresh.
  St().MoveOleDragStart(ACol, ARow, X, Y, overHandle);
  // FGridState is read again in here, since MoveOleDragStart may just have turned gsNormal into
  // gsSelecting.
  if (!St().FDesignTime) St().MoveSizingMovingStates(ARow);
  St().MoveFeedback(ACol, ARow, X, Y);

  // MoveLinks is called whatever MoveSelectMode returned, because it also keeps the anchor and
  // underline state. The normal cursor comes back when neither of them claimed the mouse.
  bool modeSet = St().MoveSelectMode(ACol, ARow, X, Y, overHandle);
  if (St().MoveLinks(ACol, ARow, X, Y)) modeSet = true;
  if (!modeSet && GetCursor() != St().FOldCursor) St().SetGridCursor(St().FOldCursor);
  St().MoveHintCancel(ACol, ARow);
  // The old range is repainted as well as the new one, or cells that dropped out of the selection
  // would keep its frame. A negative Left means there is no earlier range to repaint.
  if (FGridState == gsSelecting && St().FSelectionRectangle && !(GetSelection() == St().FMoveSelection)) {
    TGridRect sel = GetSelection();
    if (St().FMoveSelection.Left >= 0)
      RepaintRect(TRect{St().FMoveSelection.Left, St().FMoveSelection.Top, St().FMoveSelection.Right, St().FMoveSelection.Bottom});
    RepaintRect(TRect{sel.Left, sel.Top, sel.Right, sel.Bottom});
    St().FMoveSelection = sel;
  }

  TBaseGrid::MouseMove(Shift, X, Y);

  // The base grid's MouseMove may have scrolled sideways; while the mouse is held, the remembered
  // left column is put back. The range test covers a remembered column that is now fixed or past
  // the last column, and a column move is exempt because it needs to scroll.
  if (St().FNavigation->GetKeepHorizScroll() && St().FMouseKeepDown && FGridState != gsColMoving &&
      St().FOldKeepLeftCol >= GetFixedCols() && St().FOldKeepLeftCol < GetColCount() && GetLeftCol() != St().FOldKeepLeftCol) {
    StartUpdate();
    SetLeftCol(St().FOldKeepLeftCol);
    ResetUpdate();
  }
  St().MoveSizingEvents(X, Y, ARow);
  St().MoveSizingHint(X, Y);
  // UpdateWindow paints the pending areas at once, so the feedback of a row or column move keeps
  // up with the mouse instead of waiting for the queue to run empty.
  if (St().FEnhRowColMove && HandleAllocated()) UpdateWindow(GetHandle());
  TGridRect sel = GetSelection();
  if (!(sel == startSelection)) SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
}

// Touch scrolling: the view follows the drag from the press, one row (column) per default row
// height (column width) of distance, the division truncating toward zero.
void TNeoStringGrid::TState::MoveTouchScroll(Integer X, Integer Y) {
  Integer dy = ptdown.y - Y, dx = ptdown.x - X;
  if (std::abs(dy) >= std::abs(dx)) {
    // Nothing scrolls when the fixed and visible rows already show the whole grid; the height test
    // guards the division below.
    if (Grid->GetVisibleRowCount() + Grid->GetFixedRows() < Grid->GetRowCount() && Grid->GetDefaultRowHeight() > 0)
      Grid->SetTopRowEx(FTopDown + dy / Grid->GetDefaultRowHeight());
  } else if (Grid->GetVisibleColCount() + Grid->GetFixedCols() < Grid->GetColCount() && Grid->GetDefaultColWidth() > 0) {
    // The result is held between the first scrollable column and the last column, however far the
    // mouse went.
    Integer left = std::max(Grid->GetFixedCols(), FLeftRight + dx / Grid->GetDefaultColWidth());
    Grid->SetLeftCol(std::min(left, Grid->GetColCount() - 1));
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

// Called with a component that is going away; one that is not the current tool bar changes
// nothing.
void TNeoStringGrid::TState::ForgetToolBarPopup(TComponent* AComponent) {
  if (AComponent && AComponent == FToolBarPopup) FToolBarPopup = nullptr;
}

// Pops the tool bar up over the cell the mode picks and hides it over any other place. In the
// hover modes a tool bar that was visible hides first; the next move pops it up at the new cell.
void TNeoStringGrid::TState::MovePopupToolBar(Integer ACol, Integer ARow) {
  if (!FToolBarPopup || FPopupToolBarMode == tbNone || FDesignTime) return;
  TGridCoord cell{ACol, ARow};
  bool valid = ACol >= 0 && ARow >= 0;
  bool visible = FToolBarPopup->GetVisible();
  // This mode compares with the grid's current cell and its visibility alone; the remembered cell
  // plays no part.
  if (FPopupToolBarMode == tbActiveCell) {
    bool current = valid && ACol == Grid->GetCol() && ARow == Grid->GetRow();
    if (current && !visible)
      PopupToolBarAt(cell);
    else if (!current && visible)
      FToolBarPopup->Hide();
    return;
  }
  // FToolBarPopupCell keeps its value after a hide. Popped up at (2,3), the bar hides on the first
  // move over (3,3) and pops up there on the second; going straight back to (2,3) after the hide
  // brings nothing up, as that is still the remembered cell.
  bool other = !(cell == FToolBarPopupCell);
  // tbHoverCell accepts fixed cells too; the remaining mode leaves them out.
  bool eligible = valid && (FPopupToolBarMode == tbHoverCell || !Grid->IsFixed(ACol, ARow));
  if (other && eligible && !visible)
    PopupToolBarAt(cell);
  else if (other && visible)
    FToolBarPopup->Hide();
}

// The grid and the cell are handed over before Show, so the tool bar knows its target when it
// appears. The remembered cell is set here and nowhere else in the pop-up code.
void TNeoStringGrid::TState::PopupToolBarAt(TGridCoord Cell) {
  FToolBarPopupCell = Cell;
  FToolBarPopup->SetGrid(Grid);
  FToolBarPopup->SetGridCell(Cell);
  TRect r = Grid->CellRect(Cell.X, Cell.Y);
  // The bar is placed 44 pixels above the top of the cell, aligned with its left edge, in screen
  // coordinates.
  FToolBarPopup->Show(Grid->ClientToScreen(TPoint{r.left, r.top - 44}));
}

// The new index is stored before the repaints, so both rows are drawn by the new state. The old
// row is checked against the row count because rows may have been deleted since the last move.
void TNeoStringGrid::TState::MoveHoverRow(Integer ARow) {
  if (!Grid->GetHoverRow() || ARow == Grid->FHoverRowIdx) return;
  Integer old = Grid->FHoverRowIdx;
  Grid->FHoverRowIdx = ARow;
  Grid->RepaintRow(ARow);
  if (old >= 0 && old < Grid->GetRowCount()) Grid->RepaintRow(old);
}

// The shared in-cell scroll bar sits inside the right edge of a cell that holds a scroll bar whose
// page is smaller than its range.
void TNeoStringGrid::TState::MoveCellScrollBar(Integer ACol, Integer ARow) {
  // One scroll bar control serves the whole grid and moves to the cell under the mouse; without it
  // there is nothing to do.
  if (!FScrollBar) return;
  Integer realCol = Grid->DisplToRealCol(ACol), range = 0, page = 0, position = 0;
  if (!GetCellScrollBar(realCol, ARow, range, page, position)) {
    FScrollBar->SetVisible(false);
    return;
  }
  // The owner cell is kept as a real column, which still names the same data when columns have
  // been moved.
  FScrollCol = realCol;
  FScrollRow = ARow;
  if (page >= range) return;
  TRect r = Grid->CellRect(ACol, ARow);
  Integer line = Grid->GetGridLineWidth();
  // Seventeen pixels wide, inside the grid lines: for a cell from x = 100 to 200 and a line of 1,
  // the bar runs from 182 to 199.
  const TRect place = MirroredInCell(r, TRect{r.right - 17 - line, r.top + line, r.right - line, r.bottom - line});
  if (FScrollBar->GetParent() != Grid) FScrollBar->SetParent(Grid);
  // Compared before SetBounds, which overwrites the very position it is compared with.
  bool elsewhere = FScrollBar->GetLeft() != place.left || FScrollBar->GetTop() != place.top;
  FScrollBar->SetBounds(place.left, place.top, 17, place.bottom - place.top);
  FScrollBar->SetPageSize(page);
  FScrollBar->SetMin(0);
  FScrollBar->SetMax(range);
  FScrollBar->SetPosition(position);
  if (!FScrollBar->GetVisible() || elsewhere) FScrollBar->SetVisible(true);
}

// ---------------------------------------------------------------------------------------------
// The hover-button strip
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::MoveHoverButtons(Integer ACol, Integer ARow, Integer X, Integer Y) {
  THoverButtons* hb = FHoverButtons.get();
  // Unless rows are set to hrAll, the strip needs a row below the fixed ones and a grid that has
  // the focus.
  bool allow = hb->GetRows() == hrAll || (ARow >= Grid->GetFixedRows() && Grid->Focused());
  THoverButtonsCollection* items = hb->GetButtons();
  // Cleared first, so that a true value at the test further down means the items changed during
  // this call, for instance in the handler of the show event.
  items->SetUpdated(false);
  if (!hb->GetEnabled()) return;
  if (items->GetCount() == 0 || !allow) {
    Grid->HideHoverButtons();
    return;
  }
  // The event can withdraw the permission, so allow is tested a second time after it.
  Grid->DoHoverButtonsShow(X, Y, allow);
  if (!allow) {
    Grid->HideHoverButtons();
    return;
  }
  // Remembered for DoHoverButtonClick: a click on the strip arrives from a button, which knows its
  // item but not its row.
  FHoverButtonRow = ARow;
  // The active row follows the mouse over normal rows. The column follows too, except with
  // goRowSelect or over a fixed column.
  if (hb->GetMoveActiveRow() && ARow >= Grid->GetFixedRows() && ACol >= 0) {
    if (!Grid->GetOptions().Contains(goRowSelect) && ACol >= Grid->GetFixedCols() && ACol != Grid->GetCol()) Grid->SetCol(ACol);
    if (ARow != Grid->GetRow()) Grid->SetRowEx(ARow);
  }
  // Destroying a control takes it out of its parent's list, so index 0 is the next one until the
  // count reaches zero. An empty form then makes the next line rebuild the strip.
  if (items->GetUpdated())
    while (FButtonForm->GetControlCount() > 0) delete FButtonForm->GetControls(0);
  if (FButtonForm->GetControlCount() == 0) BuildHoverButtons();
  PlaceHoverButtons(ARow);
}

// One speed button per item, left to right, Tag the item's index.
void TNeoStringGrid::TState::BuildHoverButtons() {
  THoverButtonsCollection* items = FHoverButtons->GetButtons();
  Integer left = 0, height = Scaled(22, FDPIScale);
  for (Integer i = 0; i < items->GetCount(); ++i) {
    THoverButtonsCollectionItem* item = items->GetItems(i);
    auto* button = new TSpeedButton(FButtonForm);
    if (FGridImages && item->GetImageIndex() >= 0) FGridImages->GetBitmap(item->GetImageIndex(), button->GetGlyph());
    TGraphic* picture = item->GetPicture()->GetGraphic();
    // Comes after the image list, so an item's own picture replaces the image-list glyph, which is
    // resized to fit it.
    if (picture && !picture->GetEmpty()) {
      button->GetGlyph()->SetSize(picture->GetWidth(), picture->GetHeight());
      button->GetGlyph()->GetCanvas()->Draw(0, 0, picture);
    }
    button->SetHint(item->GetHint());
    button->SetShowHint(!item->GetHint().empty());
    button->SetFlat(item->GetFlat());
    button->SetEnabled(item->GetEnabled());
    button->SetCaption(item->GetCaption());
    // An item width of zero or less keeps the button's default width, which is not scaled; a width
    // of 20 at scale 1.5 gives 30.
    Integer width = item->GetWidth() > 0 ? Scaled(item->GetWidth(), FDPIScale) : button->GetWidth();
    button->SetBounds(left, 0, width, height);
    // DoHoverButtonClick finds the item by this index, so the buttons must be rebuilt when items
    // are added, removed or reordered.
    button->SetTag(i);
    // The handler captures the state object, so the buttons must not outlive it.
    button->OnClick = [this](TObject* Sender) { Grid->DoHoverButtonClick(Sender); };
    button->SetParent(FButtonForm);
    left += width;
  }
  if (left > 0) FButtonForm->SetWidth(left);
  FButtonForm->SetHeight(height);
}

// Needs the final width of the form and therefore runs after BuildHoverButtons. With a column from
// 100 to 180 and a strip 60 wide, hbLeftFromColumnRight starts at 120 and hbRightFromColumnLeft at
// 100.
void TNeoStringGrid::TState::PlaceHoverButtons(Integer ARow) {
  THoverButtonPosition position = FHoverButtons->GetPosition();
  // A configured column outside the grid is pulled to the nearest existing one; clamp needs at
  // least one column for its bounds to be in order.
  TRect cell = Grid->CellRect(std::clamp(FHoverButtons->GetColumn(), 0, Grid->GetColCount() - 1), ARow);
  bool atLeft = position == hbLeftFromColumnLeft || position == hbRightFromColumnLeft;
  TPoint p = Grid->ClientToScreen(TPoint{atLeft ? cell.left : cell.right, cell.top});
  if (position == hbLeftFromColumnLeft || position == hbLeftFromColumnRight) p.x -= FButtonForm->GetWidth();
  PlaceAt(FButtonForm, p.x, p.y);
  // Shown without activation: if the strip took the focus, the Focused() test in MoveHoverButtons
  // would fail on the next move.
  ShowTopmostNoActivate(FButtonForm);
}

void TNeoStringGrid::HideHoverButtons() {
  if (St().FHoverButtons->GetEnabled()) HideHoverButtonForm();
}

// Expects the speed button as Sender and raises an invalid cast for another object. The row passed
// on is the one the strip was last shown for.
void TNeoStringGrid::DoHoverButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TSpeedButton*>(Sender);
  if (!button) RaiseInvalidCast();
  if (!OnHoverButtonClick) return;
  THoverButtonsCollection* items = St().FHoverButtons->GetButtons();
  Integer index = button->GetTag();
  // The index is checked because the items can have changed since the button was built.
  if (index >= 0 && index < items->GetCount()) OnHoverButtonClick(this, St().FHoverButtonRow, items->GetItems(index));
}

// ---------------------------------------------------------------------------------------------
// Hover states of fixed cells and cell buttons
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::MoveFixedHover(Integer ACol, Integer ARow) {
  // Called for "no cell" as well, so leaving the cells while still inside the grid also clears the
  // hover of the previous cell.
  if (FHoverFixedCells == hfNone || FNoMouseLeave) return;
  if (ACol == FHoverFixedX && ARow == FHoverFixedY) return;
  TPoint old{FHoverFixedX, FHoverFixedY};
  // Stored ahead of the repaints, so the old cell is drawn without its hover state and the new one
  // with it.
  FHoverFixedX = ACol;
  FHoverFixedY = ARow;
  auto repaintFixed = [this](TPoint P) {
    if (Valid(P) && (P.y <= Grid->GetFixedRows() || P.x <= Grid->GetFixedCols())) Grid->RepaintCell(P.x, P.y);
  };
  repaintFixed(old);
  repaintFixed(TPoint{ACol, ARow});
}

// Used for the list-view look. The field follows the mouse over normal cells too, but repaints are
// limited to fixed cells, where the hot state shows.
void TNeoStringGrid::TState::MoveHotFixedCell(Integer ACol, Integer ARow) {
  TPoint cell{ACol, ARow};
  if (!(cell != FHotFixedCell)) return;
  auto isFixed = [this](TPoint P) { return Valid(P) && (P.x < Grid->GetFixedCols() || P.y < Grid->GetFixedRows()); };
  if (isFixed(FHotFixedCell)) Grid->RepaintCell(FHotFixedCell.x, FHotFixedCell.y);
  FHotFixedCell = cell;
  if (isFixed(cell)) Grid->RepaintCell(cell.x, cell.y);
}

void TNeoStringGrid::TState::RepaintPoint(TPoint Cell) {
  if (Valid(Cell)) Grid->RepaintCell(Cell.x, Cell.y);
}

// The cell button and the expand glyph count as one target: the state is the cell, not which of
// the two is hit, so sliding between them within a cell repaints nothing.
void TNeoStringGrid::TState::MoveCellButtonHover(Integer ACol, Integer ARow, Integer X, Integer Y) {
  TPoint pt{X, Y};
  bool onButton = false;
  if (ACol >= 0 && ARow >= 0) {
    // The two calls take different columns: the button rectangle is asked for by display column,
    // the glyph by real column.
    TRect button = Grid->GetCellButtonRect(ACol, ARow), glyph = Grid->GetExpandGlyphRect(Grid->DisplToRealCol(ACol), ARow);
    onButton = PtInRect(&button, pt) || PtInRect(&glyph, pt);
  }
  TPoint cell{ACol, ARow};
  if (onButton) {
    if (cell != FHoverButton) {
      RepaintPoint(FHoverButton);
      FHoverButton = cell;
      RepaintPoint(cell);
    }
  } else if (Valid(FHoverButton)) {
    RepaintPoint(FHoverButton);
    FHoverButton = TPoint{-1, -1};
  }
}

// ---------------------------------------------------------------------------------------------
// Whole-row and whole-column drag selection
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::SelectRangeRect(const TGridRect& R) {
  TGridRect old = Grid->GetSelection();
  if (old == R) return;
  Grid->SetSelection(R);
  if (FSelectionRectangle) {
    Grid->RepaintRect(TRect{old.Left, old.Top, old.Right, old.Bottom});
    Grid->RepaintRect(TRect{R.Left, R.Top, R.Right, R.Bottom});
    FSizeSelection = R;
  }
}

void TNeoStringGrid::TState::MoveRowColSelect(Integer ACol, Integer ARow, Integer Y) {
  // A header press that moves its column (row) selects nothing over which it is dragged.
  if (FMouseSelectStart == -1 || Grid->FGridState == gsColMoving || Grid->FGridState == gsRowMoving) return;
  Integer lastCol = Grid->GetColCount() - 1, lastRow = Grid->GetRowCount() - 1;
  // FMouseSelectMode still holds what the previous move or the press left, because MoveSelectMode
  // runs later in the same MouseMove.
  if (FMouseActions->GetRowSelect() && FMouseSelectMode == msRow) {
    if (ARow >= Grid->GetFixedRows() && ARow <= Grid->GetRowCount() - FFixedFooters) {
      Integer r = std::max(Grid->GetFixedRows(), ARow);
      // The start row stays put while the other end follows the mouse: from row 5, dragging up to
      // 3 selects 3 to 5, and dragging down to 8 selects 5 to 8.
      SelectRangeRect(GridRectOf(Grid->GetFixedCols(), std::min(FMouseSelectStart, r), lastCol,
                                 std::min(std::max(FMouseSelectStart, r), lastRow)));
    }
    // True just for a move that scrolled up; MoveSelectMode reads it to let the row drag go on
    // over the fixed rows.
    FSelectScrolledUp = false;
    // In the bottom four pixels or below the grid, a move scrolls down one row, provided rows
    // remain below. Scrolling follows mouse moves, not a timer.
    if (Y > Grid->GetClientHeight() - 4) {
      if (Grid->GetTopRow() + Grid->GetVisibleRowCount() < Grid->GetRowCount()) Grid->SetTopRow(Grid->GetTopRow() + 1);
    } else if (Grid->GetFixedRows() > 0 && Y < Grid->GetRowHeights(0) && Grid->GetTopRow() > Grid->GetFixedRows()) {
      Grid->SetTopRow(Grid->GetTopRow() - 1);
      FSelectScrolledUp = true;
    }
  }
  if (FMouseActions->GetColSelect() && FMouseSelectMode == msColumn && ACol >= 0) {
    // Over a fixed column the range ends at the first normal one: starting at column 4 with one
    // fixed column, the mouse in column 0 selects 1 to 4.
    Integer c = std::max(Grid->GetFixedCols(), ACol);
    SelectRangeRect(GridRectOf(std::min(FMouseSelectStart, c), Grid->GetFixedRows(), std::max(FMouseSelectStart, c), lastRow));
  }
}

// ---------------------------------------------------------------------------------------------
// Fixed-cell sizing: arming and the sizing line
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::MoveFixedSizingArm(Integer ACol, Integer ARow, Integer X, Integer Y) {
  bool validCell = ACol >= 0 && ARow >= 0 && !FDesignTime;
  FSizeFixed = false;
  Integer border = 0;
  // Adds up the widths plus one pixel of grid line per column: widths of 20 and 30 put the borders
  // at 20 and 51. If several borders are in reach, the last one decides.
  for (Integer c = 0; c < Grid->GetFixedCols(); ++c) {
    Integer right = border + Grid->GetColWidths(c);
    if (std::abs(right - X) < SizingArmReach && validCell && Grid->GetOptions().Contains(goColSizing)) {
      bool allow = true;
      // The handler can refuse sizing for this column through allow; the fixed rows below have no
      // such event.
      if (Grid->OnColumnSize) Grid->OnColumnSize(Grid, c, allow);
      FSizeFixed = FMouseActions->GetSizeFixedCol() && allow;
    }
    border = right + 1;
  }
  // Drawing an XOR line twice erases it. The first call removes the line at the old position and
  // the second draws it at the new one, so FSizeFixedX must hold exactly where it was last drawn.
  if (FSizingFixed) {
    Grid->XorLine(FSizeFixedX, true);
    Grid->XorLine(X, true);
    FSizeFixedX = X;
  }
  FSizeFixedR = false;
  border = 0;
  for (Integer r = 0; r < Grid->GetFixedRows(); ++r) {
    Integer bottom = border + Grid->GetRowHeights(r);
    if (std::abs(bottom - Y) < SizingArmReach && validCell) FSizeFixedR = FMouseActions->GetSizeFixedRow();
    border = bottom + 1;
  }
  if (FSizingFixedR) {
    Grid->XorLine(FSizeFixedY, false);
    Grid->XorLine(Y, false);
    FSizeFixedY = Y;
  }
}

// The selection-resize handle: the lowest and (left to right) rightmost 6 pixels of the
// selection's bottom-right cell, left of an always-visible combo button of a normal cell.
bool TNeoStringGrid::TState::OverResizeHandle(Integer ACol, Integer ARow, Integer X, Integer Y) {
  if (!FSelectionResizer || !FSelectionRectangle) return false;
  TGridRect sel = Grid->GetSelection();
  TRect r = Grid->CellRect(sel.Right, sel.Bottom);
  if (ACol >= Grid->GetFixedCols() && ARow >= Grid->GetFixedRows() && Grid->GetControlLook()->GetDropDownAlwaysVisible() && Grid->DoHasComboBox(ACol, ARow, edNone))
    r.right -= Scaled(Grid->GetControlLook()->GetDropDownButtonWidth(), FDPIScale);
  Integer six = Scaled(6, FDPIScale);
  // PtInRect leaves out the right and bottom edges: for a cell ending at (200, 50) at scale 1, the
  // handle covers x 194 to 199 and y 44 to 49.
  r.top = r.bottom - six;
  if (Grid->UseRightToLeftAlignment())
    r.right = r.left + six;
  else
    r.left = r.right - six;
  TPoint pt{X, Y};
  return PtInRect(&r, pt) != 0;
}

// ---------------------------------------------------------------------------------------------
// Drags of cells and columns
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::MoveOleDragStart(Integer ACol, Integer ARow, Integer X, Integer Y, bool OverHandle) {
  TMoveDragSettings drag = MoveDragSettings();
  if (!FSelectionClick || ACol < 0 || ARow < 0 || !PrimaryButtonDown()) return false;
  // Travel along one axis is enough: four pixels sideways start a drag even with no vertical
  // movement.
  if (std::abs(X - Clickposx) <= DragThreshold && std::abs(Y - Clickposy) <= DragThreshold) return false;
  if (!drag.OleDropSource || Grid->FGridState == gsColSizing || OverHandle) return false;

  // Cleared before the handlers are asked, so one press gives one attempt; a refused drag does not
  // raise OnOleDrag again at the next move.
  FSelectionClick = false;
  bool allow = true;
  Integer realCol = Grid->DisplToRealCol(ACol);
  if (drag.OleColumnsOnly && ARow >= Grid->GetFixedRows())
    allow = false;
  else if (Grid->OnOleDrag)
    Grid->OnOleDrag(Grid, ARow, realCol, Grid->GetCells(realCol, ARow), allow);
  if (!allow) {
    // A refused drag goes on as an ordinary range selection.
    if (Grid->FGridState == gsNormal) Grid->FGridState = gsSelecting;
    return false;
  }

  if (Grid->OnOleDragStart) Grid->OnOleDragStart(Grid, ARow, ACol);
  TPoint p = Grid->ClientToScreen(TPoint{X, Y});
  Grid->DoStartBlockFocus();
  TGridRect sel = Grid->GetSelection();
  // The picture is copied from the painted client area, so its range is cut to the visible cells.
  // A selection of rows 3 to 40 with top row 10 and 15 visible rows shows rows 10 to 24.
  if (drag.ShowCells && !MoveForm) {
    TGridRect r;
    Integer lastVisibleRow = std::min(Grid->GetRowCount() - 1, Grid->GetTopRow() + Grid->GetVisibleRowCount() - 1);
    Integer lastVisibleCol = std::min(Grid->GetColCount() - 1, Grid->GetLeftCol() + Grid->GetVisibleColCount() - 1);
    if (drag.OleColumnPicker)
      r = GridRectOf(ACol, 0, ACol, 0);
    else if (drag.OleColumnDragDrop)
      r = GridRectOf(ACol, Grid->GetTopRow(), ACol, lastVisibleRow);
    else
      r = GridRectOf(std::max(sel.Left, Grid->GetLeftCol()), std::max(sel.Top, Grid->GetTopRow()),
                     std::min(sel.Right, lastVisibleCol), std::min(sel.Bottom, lastVisibleRow));
    ShowDragPicture(r, p);
  }

  HRESULT result;
  // A column is dragged by its header; the same settings over a normal row drag cell text instead.
  bool columnDrag = ARow < Grid->GetFixedRows() && drag.OleColumnDragDrop;
  if (columnDrag) {
    if (!drag.ShowCells) {
      ShowHeaderDragButton(Grid->GetCells(realCol, 0), Grid->GetColWidths(ACol), Grid->GetRowHeights(0));
      PlaceAt(MoveButton, p.x, p.y);
      ShowTopmostNoActivate(MoveButton);
    }
    result = Grid->DragGridColumn(realCol, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // A cancelled drag raises no stop event; this holds for the cell drag below too.
    if (result != DRAGDROP_S_CANCEL && Grid->OnOleDragStop) Grid->OnOleDragStop(Grid, DragLastEffect());
    // The button and arrows are hidden rather than deleted, whatever the result.
    if (MoveButton) MoveButton->SetVisible(false);
    for (Integer i : {ArwU, ArwD})
      if (Arrows[i]) Arrows[i]->SetVisible(false);
  } else {
    // The source range is kept here because a drop into this same grid can change the selection
    // before the source cells are removed.
    FDropSelection = sel;
    TDragDropSettings* settings = Grid->GetDragDropSettings();
    // Reset so that a row shift left by an earlier drop is not applied to this one.
    settings->SetDeltaY(0);
    settings->SetSourceY(std::min(sel.Top, sel.Bottom));
    std::unique_ptr<TMemoryStream> cells;
    // The formatted copy is made just when the format clipboard is allowed; otherwise the drag
    // gets a null stream. The stream is freed at the end of this branch, after the drag has ended.
    if (FNavigation->GetAllowFmtClipboard()) {
      cells = std::make_unique<TMemoryStream>();
      // Whole rows start at column 0 and so include the fixed columns.
      TRect r = drag.OleEntireRows ? TRect{0, sel.Top, Grid->GetColCount() - 1, sel.Bottom}
                                   : TRect{sel.Left, sel.Top, sel.Right, sel.Bottom};
      WriteBinStreamRect(r, cells.get(), false, true);
    }
    result = Grid->DragCellText(Grid->GetSelectedText(), Grid->GetCells(realCol, ARow), cells.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (result != DRAGDROP_S_CANCEL) {
      Integer effect = DragLastEffect();
      // The source is removed only after a move, and not when the settings ask for copies in every
      // case.
      if (!drag.OleCopyAlways && effect == static_cast<Integer>(DROPEFFECT_MOVE)) {
        // A drop into Grid grid may have inserted rows above the dragged ones.
        Integer dy = settings->GetDeltaY();
        bool disjunct = FMouseActions->GetDisjunctRowSelect();
        // Rows 5 to 6 with a shift of 2 are now rows 7 to 8: removal starts at 7 and takes 2 rows.
        // Without row removal the same shifted range is merely cleared.
        if (drag.OleRemoveRows && Grid->GetOptions().Contains(goRowSelect)) {
          // The rows that went are the grid's last undo step: Undo puts them back.
          if (disjunct)
            gridrows::TakeRowsSelectedApartOutUndoably(*Grid);
          else
            gridrows::TakeRowsOutUndoably(*Grid, FDropSelection.Top + dy, FDropSelection.Bottom - FDropSelection.Top + 1);
        } else if (disjunct) {
          Grid->ClearSelection();
        } else {
          Grid->ClearRect(FDropSelection.Left, FDropSelection.Top + dy, FDropSelection.Right, FDropSelection.Bottom + dy);
        }
      }
      if (Grid->OnOleDragStop) Grid->OnOleDragStop(Grid, effect);
    }
  }
  // The drag has ended: its picture goes with it.
  delete MoveForm;
  // The null pointer lets the next drag make a new picture, since one is made just when MoveForm
  // is empty.
  MoveForm = nullptr;
  return true;
}

// The selection is hidden while the grid is painted into the picture, so the dragged cells appear
// without highlight, and is shown again right after. MoveForm must be null on entry, as it is
// overwritten.
void TNeoStringGrid::TState::ShowDragPicture(TGridRect R, TPoint P) {
  Grid->HideSelection();
  MoveForm = Grid->SelectionToForm(R);
  Grid->UnHideSelection();
  PlaceDragPicture(P);
  ShowTopmostNoActivate(MoveForm);
}

// Right to left, the picture hangs to the left of the mouse, with its right edge one first-column
// width beyond it: at x = 500, with a first column of 20 and a picture of 200, the left edge is
// 320.
void TNeoStringGrid::TState::PlaceDragPicture(TPoint P) {
  if (!MoveForm) return;
  Integer left = Grid->UseRightToLeftAlignment() ? P.x + Grid->GetColWidths(0) - MoveForm->GetWidth() : P.x;
  PlaceAt(MoveForm, left, P.y);
}

void TNeoStringGrid::DoStartBlockFocus() {
  if (OnStartBlockFocus) OnStartBlockFocus(this);
}

// Paints the whole client area into a bitmap, cuts the range out of it and puts it on a borderless
// form. The form comes back hidden at (0, 0); the caller places, shows and deletes it, and the
// grid as its owner is the fallback.
TForm* TNeoStringGrid::SelectionToForm(TGridRect ARect) {
  TRect client = GetClientRect();
  auto whole = std::make_unique<TBitmap>();
  whole->SetPixelFormat(pf24bit);
  whole->SetSize(client.right, client.bottom);
  if (HandleAllocated()) PaintTo(whole->GetCanvas()->GetHandle(), 0, 0);
  TRect a = VirtualCellRect(ARect.Left, ARect.Top);
  TRect b = VirtualCellRect(ARect.Right, ARect.Bottom);
  // In a mirrored grid the range's first column lies to the right of its last, so the corners are
  // swapped to keep a at the left and, below, at the top.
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
  // The source is as large as the bitmap, so nothing is stretched: from a.left = 20 to b.right =
  // 99 the bitmap is 80 wide and the source runs from 21 to 101.
  TRect src{a.left + 1, a.top + 1, b.right + 2, b.bottom + 2};
  TRect dst{0, 0, bmp->GetWidth(), bmp->GetHeight()};
  bmp->GetCanvas()->CopyRect(dst, whole->GetCanvas(), src);
  TCanvas* c = bmp->GetCanvas();
  c->GetPen()->SetColor(GetGridFixedLineColor());
  // The copy starts one pixel inside the range, which can cut off the outer line of the fixed
  // cells; it is drawn again when the range begins at the first column, and below for the first
  // row.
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
  // 192 of 255 leaves the picture about three quarters opaque, so the drop target shows through.
  form->SetAlphaBlendValue(192);
  return form;
}

// ---------------------------------------------------------------------------------------------
// The pending selection mode, links and anchors, the cursor
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::MoveSelectMode(Integer ACol, Integer ARow, Integer X, Integer Y, bool OverHandle) {
  FMouseSelectMode = OverHandle ? msResize : msNormal;
  auto set = [this](TMouseSelectMode Mode) {
    FMouseSelectMode = Mode;
    Invokedchange = true;
    return true;
  };
  bool inFixedRow = ARow >= 0 && ARow < Grid->GetFixedRows();
  bool inFixedCol = ACol >= 0 && ACol < Grid->GetFixedCols();
  // The top-left corner selects everything; a further fixed column counts as corner when the mouse
  // actions say so.
  if (inFixedRow && (ACol == 0 || (inFixedCol && FMouseActions->GetAllSelectAllFixedColumns())) &&
      FMouseActions->GetAllSelect())
    return set(msAll);
  // Near a sizing edge the press has to start sizing, so no column is offered for selection there;
  // the row case below does the same.
  if (inFixedRow && ACol >= Grid->GetFixedCols() && FMouseActions->GetColSelect() && !Grid->IsNearSizingEdge(X, Y))
    return set(msColumn);
  Integer lastRow = Grid->GetRowCount() - 1;
  // A floating footer that shows the last row takes that row out of row selection.
  if (Grid->GetFloatingFooter()->GetVisible() && Grid->GetFloatingFooter()->GetFooterStyle() == fsFixedLastRow) --lastRow;
  // During an upward drag the mouse is over the fixed rows while the grid scrolls. Unless those
  // rows were accepted here, the mode would fall back to msNormal and MoveRowColSelect would stop
  // at the next move.
  bool rowInRange = (ARow >= Grid->GetFixedRows() || (FSelectScrolledUp && ARow >= 0)) && ARow <= lastRow;
  if (inFixedCol && rowInRange && FMouseActions->GetRowSelect() && !Grid->IsNearSizingEdge(X, Y) &&
      !(Grid->IsNode(ARow) && IsInNodeGlyph(ARow, X)))
    return set(msRow);
  return false;
}

void TNeoStringGrid::TState::SetGridCursor(TCursor Value) {
  Invokedchange = true;
  Grid->SetCursor(Value);
}

// Lays the cell's text out again in the rectangle used for drawing and asks what lies under the
// point. The result is true for a non-empty anchor; a hit without one still fills AnchorHint and
// Link, and a miss resets them.
bool TNeoStringGrid::TState::HitTestCellAnchor(Integer ACol, Integer ARow, Integer X, Integer Y, String& Anchor,
                                       String& AnchorHint, Integer& Link) {
  Integer realCol = Grid->DisplToRealCol(ACol);
  TRect r = Grid->CellRect(ACol, ARow);
  r.left += FXYOffset.x + 1;
  r.top += FXYOffset.y + 1;
  r.right -= FXYOffset.x;
  if (Grid->GetCellType(realCol, ARow) == ctCheckBox) r.left += Scaled(Grid->GetControlLook()->GetCheckSize(), FDPIScale);
  Integer range = 0, page = 0, position = 0;
  if (GetCellScrollBar(realCol, ARow, range, page, position)) {
    // Shifts the point into the scrolled text: at position 40, a mouse at y = 110 tests y = 150.
    // The bottom grows by the same amount, so the text scrolled into view stays inside the
    // rectangle.
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    r.bottom += position;
    Y += position;
  }
  TCanvas* canvas = Grid->GetCanvas();
  // The layout depends on the font, so the canvas must carry the cell's font before the hit test.
  Grid->GetCellBaseFont(canvas->GetFont(), Grid->IsFixed(ACol, ARow), false);
  THtmlDrawParams p;
  p.ACanvas = canvas;
  p.AText = Grid->GetCells(realCol, ARow);
  p.ARect = r;
  p.AImages = FGridImages;
  p.AX = X;
  p.AY = Y;
  p.ACheckHotSpot = true;
  p.AURLColor = FURLColor;
  p.AWinHandle = Grid->HandleAllocated() ? Grid->GetHandle() : nullptr;
  p.APictureContainer = FPictureContainer;
  p.APictureCache = GetImageCache();
  bool hit = DrawHtmlText(p);
  Anchor = hit ? p.AAnchor : String();
  AnchorHint = hit ? p.ATitle : String();
  Link = hit ? p.AMouseLink : -1;
  return hit && !Anchor.empty();
}

// Handles web addresses in plain text and anchors in markup, and returns true when it set the hand
// cursor. It runs for "no cell" too, which is how an anchor ends when the mouse leaves the cells.
bool TNeoStringGrid::TState::MoveLinks(Integer ACol, Integer ARow, Integer X, Integer Y) {
  bool modeSet = false;
  bool markup = false;
  String anchor, hint;
  Integer link = -1;
  if (ACol >= 0 && ARow >= 0) {
    String text = Grid->GetCells(Grid->DisplToRealCol(ACol), ARow);
    Integer kind = DetectCellTextKind(text, FEnableHTML);
    markup = kind == ctkHtml;
    // For plain text with a URL scheme the whole cell acts as the link, not just the letters.
    if (FURLShow && !markup && HasUrlScheme(text)) {
      modeSet = true;
      SetGridCursor(crHandPoint);
    }
    if (markup) HitTestCellAnchor(ACol, ARow, X, Y, anchor, hint, link);
  }
  TPoint cell{ACol, ARow};
  // The underline belongs to one link in one cell, so a change of either repaints the cell that
  // loses it and the cell that gains it.
  if (markup && FURLUnderlineOnHover && (cell != FHoverCell || link != FHoverlink)) {
    RepaintPoint(FHoverCell);
    FHoverCell = cell;
    FHoverlink = link;
    RepaintPoint(cell);
  } else if (!markup && FURLUnderlineOnHover && (Valid(FHoverCell) || FHoverlink != -1)) {
    FHoverlink = -1;
    RepaintPoint(FHoverCell);
    FHoverCell = TPoint{-1, -1};
  }
  if (!anchor.empty() || !hint.empty()) {
    String shown = hint.empty() ? anchor : hint;
    if (Grid->OnAnchorHint) Grid->OnAnchorHint(Grid, ARow, ACol, shown);
    // FillCellHint recorded the last anchor hint. It is cancelled when both text and anchor have
    // changed, so moving within one anchor leaves its hint up.
    if (shown != FLastAnchorHint && !FLastAnchorHint.empty() && anchor != FAnchor) {
      FLastAnchorHint = shown;
      Application->CancelHint();
    }
    modeSet = true;
    SetGridCursor(crHandPoint);
    // Anchors are compared by text, so OnAnchorEnter is not repeated while the mouse stays on one,
    // and two neighbouring links with the same anchor count as one.
    if (anchor != FAnchor) {
      if (Grid->OnAnchorEnter) Grid->OnAnchorEnter(Grid, ARow, ACol, anchor);
      FAnchor = anchor;
    }
  } else if (!FAnchor.empty()) {
    // Leaving an anchor for any other place (plain text or no cell included) ends it.
    if (Grid->OnAnchorExit) Grid->OnAnchorExit(Grid, ARow, ACol, String());
    FAnchor.clear();
  }
  return modeSet;
}

// BaseCell works with real columns, so the display column is converted on the way in and back on
// the way out. "No cell" passes through as (-1, -1).
TPoint TNeoStringGrid::TState::BaseCellOf(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return TPoint{-1, -1};
  TPoint base = Grid->BaseCell(Grid->DisplToRealCol(ACol), ARow);
  return TPoint{Grid->RealToDisplCol(base.x), base.y};
}

// A hint or balloon shown for another cell than the one under the mouse goes.
void TNeoStringGrid::TState::MoveHintCancel(Integer ACol, Integer ARow) {
  // FillCellHint stores base cells in FLastHintPos, so the mouse position has to be reduced the
  // same way before it is compared.
  TPoint base = BaseCellOf(ACol, ARow);
  if (FLastHintPos != base) {
    Application->CancelHint();
    FLastHintPos = TPoint{-1, -1};
  }
  if (BalloonEnabled() && FLastBalloonPos != base) {
    if (FHToolTip) SendMessage(FHToolTip, TTM_POP, 0, 0);
    FLastBalloonPos = TPoint{-1, -1};
  }
}

// ---------------------------------------------------------------------------------------------
// Sizing events and the sizing hint
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::MoveSizingEvents(Integer X, Integer Y, Integer ARow) {
  bool colSizing = Grid->FGridState == gsColSizing || FSizingFixed;
  bool rowSizing = Grid->FGridState == gsRowSizing || FSizingFixedR;
  if (colSizing && Grid->OnColumnSizing) {
    if (FSizingFixed)
      Grid->OnColumnSizing(Grid, 0, FSizeFixedX);
    else if (FColclicked >= 0)
      Grid->OnColumnSizing(Grid, FColclicked, X - Grid->CellRect(FColclicked, std::max(ARow, 0)).left - Clickposdx);
  }
  if (rowSizing && Grid->OnRowSizing) {
    if (FSizingFixedR)
      Grid->OnRowSizing(Grid, 0, FSizeFixedY);
    else if (FRowclicked >= 0)
      Grid->OnRowSizing(Grid, FRowclicked, Y - Grid->CellRect(0, FRowclicked).top - Clickposdy);
  }
}

// Shows the size that MoveSizingEvents reports, by the same arithmetic, as a small hint at the
// corner of the cell being sized. The designer shows it regardless of FHintShowSizing.
void TNeoStringGrid::TState::MoveSizingHint(Integer X, Integer Y) {
  if (!FDesignTime && !FHintShowSizing) return;
  bool colSizing = Grid->FGridState == gsColSizing || FSizingFixed;
  bool rowSizing = Grid->FGridState == gsRowSizing || FSizingFixedR;
  if (!colSizing && !rowSizing) return;
  String text;
  TRect cell;
  if (FSizingFixed || FSizingFixedR) {
    cell = Grid->CellRect(0, 0);
    text = FSizingFixed ? u"cw=<b>" + IntToStr(FSizeFixedX) : u"rh=<b>" + IntToStr(FSizeFixedY);
  } else {
    Integer col = FColclicked, row = FRowclicked;
    if (colSizing) {
      // With no clicked column, the last one is taken; row sizing below falls back to the last row
      // in the same way.
      if (col == -1) {
        col = Grid->GetColCount() - 1;
        row = 0;
      }
      cell = Grid->CellRect(col, std::max(row, 0));
      text = u"cw=<b>" + IntToStr(X - cell.left - Clickposdx);
    } else {
      if (row == -1) {
        row = Grid->GetRowCount() - 1;
        col = 0;
      }
      cell = Grid->CellRect(std::max(col, 0), row);
      text = u"rh=<b>" + IntToStr(Y - cell.top - Clickposdy);
    }
  }
  // Closes the bold tag that each of the texts above opened.
  text += u"</b>";
  TPoint p = Grid->ClientToScreen(TPoint{cell.left, cell.top});
  if (!FScrollHintWnd) return;
  TRect r = FScrollHintWnd->CalcHintRect(200, text, nullptr);
  FScrollHintWnd->SetCaption(text);
  FScrollHintWnd->SetColor(FHintColor);
  // CalcHintRect returns a rectangle at the origin, with the text wrapped at 200 pixels; it is
  // moved to the cell's screen position.
  OffsetRect(&r, p.x, p.y);
  FScrollHintWnd->ActivateHint(r, text);
  FScrollHintShow = true;
}

// ---------------------------------------------------------------------------------------------
// Mouse enter, leave, style change
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::CMMouseEnter(TMessage& Message) {
  TBaseGrid::WndProc(Message);
  // CanFocus is asked first because SetFocus raises an exception on a control that is hidden or
  // disabled.
  if (St().FMouseActions->GetAutoFocus() && !Focused() && CanFocus()) SetFocus();
}

// Takes back the hover states that MouseMove built up, since no further move will arrive to clear
// them.
void TNeoStringGrid::CMMouseLeave(TMessage& Message) {
  TBaseGrid::WndProc(Message);
  if (St().FToolBarPopup && St().FToolBarPopup->GetVisible() && !St().EditorOpen()) {
    POINT p{};
    GetCursorPos(&p);
    // Moving onto the tool bar is itself a leave of the grid, so the bar stays while the mouse is
    // inside it. It also stays while an editor is open.
    if (!St().FToolBarPopup->MouseInPopup(TPoint{p.x, p.y})) St().FToolBarPopup->Hide();
  }
  // The pending mode and the sizing flags describe the last mouse position and would otherwise act
  // on a press after the mouse returns.
  St().FMouseSelectMode = msNormal;
  St().FSizeFixed = false;
  St().FSizeFixedR = false;
  if (!St().FNoMouseLeave && (St().FHoverFixedX >= 0 || St().FHoverFixedY >= 0)) {
    // The old cell is saved and the field cleared before the repaint; otherwise the cell would be
    // drawn as still hovered. The hot cell and the hover row follow the same pattern.
    TPoint old{St().FHoverFixedX, St().FHoverFixedY};
    St().FHoverFixedX = St().FHoverFixedY = -1;
    St().RepaintPoint(old);
  }
  if (St().FLook == glListView && Valid(St().FHotFixedCell)) {
    TPoint old = St().FHotFixedCell;
    St().FHotFixedCell = TPoint{-1, -1};
    St().RepaintPoint(old);
  }
  if (FHoverRowIdx >= 0) {
    Integer old = FHoverRowIdx;
    FHoverRowIdx = -1;
    if (old < GetRowCount()) RepaintRow(old);
  }
  // The strip is a window of its own, so reaching for it leaves the grid; it must stay up or its
  // buttons could not be clicked. HandleAllocated comes first because GetHandle would create a
  // missing window.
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
    TPoint base = St().BaseCellOf(ACol, ARow);
    ACol = base.x;
    ARow = base.y;
    // MoveHintCancel compares this with the cell under the mouse and cancels the hint once they
    // differ.
    St().FLastHintPos = base;
    Integer realCol = DisplToRealCol(ACol);
    TRect r = CellRect(ACol, ARow);
    String comment;
    // A commented cell shows its hint at the top right corner; otherwise it goes six pixels below
    // the cell, at the mouse's x position.
    pos = IsComment(realCol, ARow, comment) ? TPoint{r.right, r.top} : TPoint{cursor.x, r.bottom + 6};
    String text = GetCells(realCol, ARow);
    Integer kind = DetectCellTextKind(text, St().FEnableHTML);
    if (kind == ctkHtml && St().FAnchorHint) {
      String anchor, anchorHint;
      Integer link = -1;
      if (St().HitTestCellAnchor(ACol, ARow, cursor.x, cursor.y, anchor, anchorHint, link)) {
        String shown = anchorHint.empty() ? anchor : anchorHint;
        if (OnAnchorHint) OnAnchorHint(this, ARow, realCol, shown);
        St().FLastAnchorHint = shown;
        HintStr = shown;
        // Up and to the right of the mouse, so that the hint does not cover the link.
        pos = TPoint{cursor.x + 8, cursor.y - 16};
      }
    }
    // Normal means clear of the fixed cells on four sides: fixed columns and rows, right-hand
    // fixed columns and footer rows.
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
      // Too large in one direction is enough. At hpCell the hint then lies over the cell, so the
      // full text starts where the cut-off text does.
      if (size.x > r.right - r.left || size.y > r.bottom - r.top) {
        if (St().FHintShowLargeTextPos == hpCell) pos = TPoint{r.left, r.top};
        // Markup is stripped only when the hint may not show HTML; plain and pair-encoded text
        // goes in unchanged.
        if (kind == ctkPairEncoded || St().FHTMLHint || kind != ctkHtml)
          HintStr = text;
        else
          HintStr = GetStrippedCell(realCol, ARow);
      }
    }
    // While the floating footer is visible, the last row does not ask DoGridHint and keeps the
    // text chosen so far.
    if (!(ARow == GetRowCount() - 1 && GetFloatingFooter()->GetVisible())) {
      String wide;
      DoGridHint(ACol, ARow, HintStr, wide);
    }
  }
  // Detection runs with HTML enabled whatever FEnableHTML says, because the hint text may come
  // from a handler rather than from the cell.
  Integer hintKind = DetectCellTextKind(HintStr, true);
  if ((hintKind == ctkHtml || hintKind == ctkPairEncoded) && St().FUseInternalHintClass) {
    HintInfo.HintWindowClass = THTMLHintWindow::StaticClass();
    // The hint window receives the grid as its data, so the grid must exist for as long as the
    // window uses it.
    HintInfo.HintData = this;
  }
  HintInfo.HintPos = ClientToScreen(pos);
  HintInfo.HintColor = St().FHintColor;
}
