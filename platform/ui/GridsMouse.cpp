// TCustomGrid and the mouse: selecting cells (with an auto-scroll timer while the pointer is past
// the cells), sizing columns and rows at the borders of fixed cells (a dotted XOR line follows the
// pointer), moving columns and rows by their fixed cells, and clicks on fixed cells. Also the moves
// of columns and rows themselves.
#include <algorithm>

#include "platform/ui/Grids.h"
#include "platform/ui/GridIndexMove.h"

namespace {
// Mouse work is a state machine held in FGridState: MouseDown picks sizing, selecting or moving,
// MouseMove and the timer tick carry it on, and MouseUp applies the result. While sizing or
// moving, sizes and order stay as they are until the release; EndMouseState clears the state
// without applying it. FLineShown pairs each drawing of the XOR line with its erasing, so the line
// must be hidden before the position or state it was drawn from changes. Horizontal positions are
// mirrored in right-to-left grids, so the arithmetic is the same for both directions.
constexpr UINT_PTR ScrollTimerId = 1;   // auto-scroll while selecting or moving
constexpr UINT ScrollTimerMs = 60;
constexpr Integer SizingReach = 7;      // pixels around a border that start sizing
}  // namespace

// ---------------------------------------------------------------------------------------------
// Moves

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  // Both indexes are checked before anything changes, so the exception leaves the grid as it was.
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= GetColCount() || ToIndex >= GetColCount())
    throw EInvalidGridOperation(u"Grid index out of range");
  if (FromIndex == ToIndex) return;
  // The sizes travel with their columns: moving 1 to 3 turns widths 10, 20, 30, 40 into 10, 30,
  // 40, 20. FCurrent and FAnchor are then mapped through the same move.
  FCols.Move(FromIndex, ToIndex);
  FCurrent.X = IndexAfterMove(FCurrent.X, FromIndex, ToIndex);
  FAnchor.X = IndexAfterMove(FAnchor.X, FromIndex, ToIndex);
  // Only the columns between the two places change; those beyond keep their offsets.
  InvalidateBox(std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex), GetRowCount() - 1);
  // Called once sizes and current cell are in their new places, and before UpdateEdit puts an open
  // editor over the current cell's new rectangle.
  ColumnMoved(FromIndex, ToIndex);
  UpdateEdit();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= GetRowCount() || ToIndex >= GetRowCount())
    throw EInvalidGridOperation(u"Grid index out of range");
  if (FromIndex == ToIndex) return;
  // Same order as in MoveColumn: sizes, current cell and anchor, repaint, RowMoved, editor.
  FRows.Move(FromIndex, ToIndex);
  FCurrent.Y = IndexAfterMove(FCurrent.Y, FromIndex, ToIndex);
  FAnchor.Y = IndexAfterMove(FAnchor.Y, FromIndex, ToIndex);
  InvalidateBox(0, std::min(FromIndex, ToIndex), GetColCount() - 1, std::max(FromIndex, ToIndex));
  RowMoved(FromIndex, ToIndex);
  UpdateEdit();
}

void TCustomGrid::DeleteColumn(Integer ACol) {
  // The column goes to the end, then the count drops by one: deleting 1 of 5 shifts columns 2, 3
  // and 4 to 1, 2 and 3, and index 4 is cut off. A bad index throws in MoveColumn, before the
  // count changes.
  MoveColumn(ACol, GetColCount() - 1);
  SetColCount(GetColCount() - 1);
}

void TCustomGrid::DeleteRow(Integer ARow) {
  // RowMoved is called on the way, except when ARow is already the last row.
  MoveRow(ARow, GetRowCount() - 1);
  SetRowCount(GetRowCount() - 1);
}

void TCustomGrid::RotateRowHeights(Integer First, Integer Middle, Integer Last) {
  // The range is First up to but not including Last, and Middle's height lands at First: 1, 3, 5
  // turns the heights of rows 1 2 3 4 into those of 3 4 1 2. With default heights alone there is
  // nothing to rotate. FCurrent, FAnchor and RowMoved are not involved.
  if (First < 0 || Middle <= First || Last <= Middle || Last > GetRowCount() || !FRows.HasCustomSizes()) return;
  FRows.Rotate(First, Middle, Last);
  RowHeightsChanged();
}

void TCustomGrid::ColumnMoved(Integer, Integer) {}
void TCustomGrid::RowMoved(Integer, Integer) {}
void TCustomGrid::FixedCellClick(Integer, Integer) {}

// ---------------------------------------------------------------------------------------------
// Sizing

void TCustomGrid::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                  Integer& SizingOfs) {
  // State and Index are set on every call, SizingPos and SizingOfs only when a border is hit, so
  // callers look at State first.
  State = gsNormal;
  Index = -1;
  TAxisView h = HorzView(), v = VertView();
  // From here X counts from the right edge in a right-to-left grid: an extent of 300 turns 10 into
  // 289.
  if (UseRightToLeftAlignment()) X = static_cast<Integer>(h.Extent) - 1 - X;
  // The border nearest to Pos among the cells in view, within reach.
  auto border = [](const grids::TGridAxis& Axis, const TAxisView& View, Integer Fixed, Integer Line, Integer Pos,
                   Integer& AIndex, Integer& APos) {
    // Centres the reach on the grid line, which starts at the cell's end. A line of 1 gives back =
    // 3 and accepts end - 3 to end + 4; a line of 9 gives 0 and accepts end to end + 9.
    Integer back = (std::max(SizingReach, Line) - Line) / 2;
    auto test = [&](Integer I) {
      // A scrolling cell is placed relative to the first one in view: with FixedBoundary 50,
      // Offset(First) 200 and Offset(I) 260 it starts at 110.
      Int64 start = I < Fixed ? Axis.Offset(I) : View.FixedBoundary + Axis.Offset(I) - Axis.Offset(View.First);
      Int64 end = start + std::max(Axis.Size(I), 0);
      if (end > View.GridBoundary) return false;
      if (Pos >= end - back && Pos <= end - back + std::max(SizingReach, Line)) {
        AIndex = I;
        APos = static_cast<Integer>(end);
        return true;
      }
      return false;
    };
    // Cells are tried in index order and the first match wins where reaches overlap, as they do
    // beside a column of width 0.
    for (Integer i = 0; i < Fixed; ++i)
      if (test(i)) return true;
    for (Integer i = View.First; i <= View.LastPartial; ++i)
      if (test(i)) return true;
    return false;
  };
  Integer pos = 0;
  // Columns are tried first, so in the fixed corner a column border wins over a row border.
  if (FOptions.Contains(goColSizing) && Y < v.FixedBoundary &&
      border(FCols, h, FFixedCols, FOptions.Contains(goVertLine) ? FGridLineWidth : 0, X, Index, pos)) {
    State = gsColSizing;
    SizingPos = pos;
    // The pointer's distance from the border, added back on later moves so that the line does not
    // jump: a border at 120 pressed at 118 gives 2.
    SizingOfs = pos - X;
  } else if (FOptions.Contains(goRowSizing) && X < h.FixedBoundary &&
             border(FRows, v, FFixedRows, FOptions.Contains(goHorzLine) ? FGridLineWidth : 0, Y, Index, pos)) {
    State = gsRowSizing;
    SizingPos = pos;
    SizingOfs = pos - Y;
  }
}

// A one-pixel dotted line across the grid, drawn by XOR: drawing it twice leaves no trace.
void TCustomGrid::XorLine(Integer Pos, bool Vertical) {
  if (!HandleAllocated()) return;
  TRect client = GetClientRect();
  HDC dc = GetDC(FHandle);
  if (!dc) return;
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  int rop = SetROP2(dc, R2_XORPEN);
  // XOR with black leaves a pixel alone and XOR with white inverts it. The visible part is
  // therefore the gaps of the dotted pen, which are painted only in OPAQUE mode.
  SetBkMode(dc, OPAQUE);
  COLORREF bk = SetBkColor(dc, RGB(255, 255, 255));
  if (Vertical) {
    Integer x = UseRightToLeftAlignment() ? client.right - 1 - Pos : Pos;
    MoveToEx(dc, x, client.top, nullptr);
    LineTo(dc, x, client.bottom);
  } else {
    MoveToEx(dc, client.left, Pos, nullptr);
    LineTo(dc, client.right, Pos);
  }
  SetBkColor(dc, bk);
  SetROP2(dc, rop);
  // The pen has to leave the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
  ReleaseDC(FHandle, dc);
}

void TCustomGrid::ShowSizingLine(bool Show) {
  // A second XOR would erase the line, so a repeated call must draw nothing.
  if (FLineShown == Show) return;
  FLineShown = Show;
  DrawSizingLine(FSizingPos, FGridState == gsColSizing);
}

// The move target: the border before the column (row) the moved one would land on.
Integer TCustomGrid::MoveLinePos() {
  bool cols = FGridState == gsColMoving;
  TAxisView view = cols ? HorzView() : VertView();
  const grids::TGridAxis& axis = cols ? FCols : FRows;
  // Moving forward, the column lands after the one under the pointer: index 2 dragged to 5 marks
  // the border before 6, dragged to 1 the border before 1. The clamp below keeps the line among
  // the cells in view.
  Integer target = FMovePos > FMoveIndex ? FMovePos + 1 : FMovePos;
  target = std::clamp(target, view.First, view.LastPartial + 1);
  return static_cast<Integer>(view.FixedBoundary + axis.Offset(target) - axis.Offset(view.First));
}

void TCustomGrid::ShowMoveLine(bool Show) {
  if (FLineShown == Show) return;
  FLineShown = Show;
  // Kept for hiding: by then the view may have scrolled, and a freshly computed position would
  // miss the drawn line.
  if (Show) FShownLine = MoveLinePos();
  XorLine(FShownLine, FGridState == gsColMoving);
}

void TCustomGrid::ShowStateLine(bool Show) {
  if (FGridState == gsColMoving || FGridState == gsRowMoving)
    ShowMoveLine(Show);
  else
    ShowSizingLine(Show);
}

// ---------------------------------------------------------------------------------------------
// Press, move, release

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Forgets an earlier press, so that it cannot count as a click at this release.
  FFixedPress = TGridCoord{-1, -1};
  if (CanFocus() && !Focused()) {
    bool editing = FInplaceEdit && FInplaceEdit->Focused();
    SetFocus();
    // The editor kept the focus (its text is not valid): the press ends here. A grid that cannot
    // take the focus at all (in a window that is never activated) goes on.
    if (editing && FInplaceEdit->Focused()) {
      SetMouseCapture(false);
      FControlState.Exclude(csClicked);
      return;
    }
  }
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
    if (FOptions.Contains(goEditing) && MouseCoord(X, Y) == FCurrent) ShowEditor();
  } else if (Button == mbLeft) {
    // Borders are tested before cells, because the reach of a border lies partly over the cells
    // beside it.
    CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs);
    if (FGridState != gsNormal) {
      // The cell's near edge, from which MouseUp measures the new size: a border at 120 and a
      // width of 80 give 40.
      FSizingStart = FSizingPos - (FGridState == gsColSizing ? GetColWidths(FSizingIndex) : GetRowHeights(FSizingIndex));
      Update();   // pending paints first: they would cut into the XOR line
      ShowSizingLine(true);
    } else {
      TGridCoord hit = MouseCoord(X, Y);
      if (hit.X >= FFixedCols && hit.Y >= FFixedRows && FOptions.Contains(goEditing)) {
        // An editing grid: a click on the current cell opens the editor, on another moves there.
        if (hit == FCurrent)
          ShowEditor();
        else
          MoveColRow(hit.X, hit.Y, true, true);
        Click();
      } else if (hit.X >= FFixedCols && hit.Y >= FFixedRows) {
        // Without goRangeSelect, Shift makes no difference and the press selects like a plain one.
        bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
        FGridState = gsSelecting;
        // A pointer resting past the cells sends no mouse moves, so the timer keeps the scrolling
        // going.
        SetTimer(GetHandle(), ScrollTimerId, ScrollTimerMs, nullptr);
        MoveColRow(hit.X, hit.Y, !extend, true);
      } else if (hit.X >= 0 && hit.Y >= 0) {
        FFixedPress = hit;
        // The corner cells, fixed both ways, start no move but can still be clicked.
        if (FOptions.Contains(goColMoving) && hit.Y < FFixedRows && hit.X >= FFixedCols) {
          FGridState = gsColMoving;
          // Both start equal, so a release without dragging moves nothing and still counts as a
          // click.
          FMoveIndex = FMovePos = hit.X;
        } else if (FOptions.Contains(goRowMoving) && hit.X < FFixedCols && hit.Y >= FFixedRows) {
          FGridState = gsRowMoving;
          FMoveIndex = FMovePos = hit.Y;
        }
        if (FGridState != gsNormal) {
          Update();
          ShowMoveLine(true);
          SetTimer(GetHandle(), ScrollTimerId, ScrollTimerMs, nullptr);
        }
      }
    }
  }
  // Runs last, so the inherited handling already finds the new state and current cell.
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  switch (FGridState) {
    case gsSelecting: {
      TGridCoord hit = MouseCoord(X, Y);
      // Fixed cells and places outside the cells are ignored here; the timer tick deals with them.
      if (hit.X >= FFixedCols && hit.Y >= FFixedRows && !(hit == FCurrent)) MoveColRow(hit.X, hit.Y, false, false);
      break;
    }
    case gsColSizing:
    case gsRowSizing: {
      bool cols = FGridState == gsColSizing;
      Integer pos = cols ? (UseRightToLeftAlignment() ? GetClientRect().right - 1 - X : X) : Y;
      // Erased before FSizingPos changes, since the XOR has to hit the same pixels again.
      ShowSizingLine(false);
      FSizingPos = pos + FSizingOfs;
      ShowSizingLine(true);
      break;
    }
    case gsColMoving:
    case gsRowMoving: {
      TGridCoord hit = MouseCoord(X, Y);
      bool cols = FGridState == gsColMoving;
      Integer at = cols ? hit.X : hit.Y, fixed = cols ? FFixedCols : FFixedRows;
      // Fixed cells are no target, and the line is redrawn only when the target changes.
      if (at >= fixed && at != FMovePos) {
        ShowMoveLine(false);
        FMovePos = at;
        ShowMoveLine(true);
      }
      break;
    }
    default: break;
  }
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // EndMouseState resets FGridState, and both the choice of column or row and the click test below
  // still need the old value.
  TGridState state = FGridState;
  if (Button == mbLeft) {
    switch (state) {
      case gsSelecting:
        // Takes the release point into the selection before the state ends.
        MouseMove(Shift, X, Y);
        EndMouseState();
        Click();
        break;
      case gsColSizing:
      case gsRowSizing: {
        // The line has to go before the new size repaints the cells, or erasing it would leave a
        // trace.
        EndMouseState();
        bool cols = state == gsColSizing;
        Integer pos = cols ? (UseRightToLeftAlignment() ? GetClientRect().right - 1 - X : X) : Y;
        // With FSizingStart 40 and FSizingOfs 2, a release at 150 gives 112; dragging past the
        // near edge gives a negative size, cut to 0 below.
        Integer size = pos + FSizingOfs - FSizingStart;
        if (cols)
          SetColWidths(FSizingIndex, std::max(size, 0));
        else
          SetRowHeights(FSizingIndex, std::max(size, 0));
        break;
      }
      case gsColMoving:
      case gsRowMoving: {
        Integer from = FMoveIndex, to = FMovePos;
        EndMouseState();
        if (from != to) {
          if (state == gsColMoving)
            MoveColumn(from, to);
          else
            MoveRow(from, to);
        }
        break;
      }
      default: break;
    }
  }
  // Copied and cleared before the inherited call, so code run from there finds no press pending.
  TGridCoord pressed = FFixedPress;
  FFixedPress = TGridCoord{-1, -1};
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // A click on a fixed cell: pressed and released on it without moving anything.
  if (Button == mbLeft && pressed.X >= 0 && (state == gsNormal || FMoveIndex == FMovePos) && MouseCoord(X, Y) == pressed) {
    // A corner cell answers to either option, but FixedCellClick is still called once.
    bool colClick = pressed.Y < FFixedRows && FOptions.Contains(goFixedColClick);
    bool rowClick = pressed.X < FFixedCols && FOptions.Contains(goFixedRowClick);
    if (colClick || rowClick) FixedCellClick(pressed.X, pressed.Y);
  }
}

void TCustomGrid::SetGridState(TGridState Value) {
  // Going back to normal has to erase the line and stop the timer; another value is only stored
  // and starts neither.
  if (Value == gsNormal)
    EndMouseState();
  else
    FGridState = Value;
}

// Ends selecting, sizing or moving without applying anything (WM_CANCELMODE, lost capture).
void TCustomGrid::EndMouseState() {
  // The line is erased while FGridState still tells its kind and direction, so the reset comes
  // last. If no line is shown these calls draw nothing.
  if (FGridState == gsColSizing || FGridState == gsRowSizing) ShowSizingLine(false);
  if (FGridState == gsColMoving || FGridState == gsRowMoving) ShowMoveLine(false);
  if (HandleAllocated()) KillTimer(FHandle, ScrollTimerId);
  FGridState = gsNormal;
}

// While selecting with the pointer past the cells: one row (column) a tick towards it, the
// selection following.
void TCustomGrid::SelectingTick() {
  // A timer tick carries no pointer position, so it is asked from the system.
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(FHandle, &p);
  TAxisView h = HorzView(), v = VertView();
  Integer x = UseRightToLeftAlignment() ? static_cast<Integer>(h.Extent) - 1 - p.x : p.x;
  auto direction = [](const TAxisView& View, Integer Pos) {
    if (Pos < View.FixedBoundary) return -1;
    // Scrolling on starts past the cells, or at the window's edge if that comes first or no cell
    // fits fully: with GridBoundary 280 and Extent 300, position 285 gives 1 and 279 gives 0.
    Int64 full = View.LastFull >= View.First ? View.GridBoundary : View.Extent;
    return Pos >= std::min(full, View.Extent) ? 1 : 0;
  };
  Integer dx = direction(h, x), dy = direction(v, p.y);
  // A column move scrolls sideways only, a row move up and down only.
  if (FGridState == gsColMoving) dy = 0;
  if (FGridState == gsRowMoving) dx = 0;
  if (dx == 0 && dy == 0) return;
  Integer maxLeft = std::max(MaxLeftCol(), FFixedCols), maxTop = std::max(MaxTopRow(), FFixedRows);
  TGridCoord tl{std::clamp(FTopLeft.X + dx, FFixedCols, maxLeft), std::clamp(FTopLeft.Y + dy, FFixedRows, maxTop)};
  if (FGridState == gsSelecting) {
    TGridCoord next{std::clamp(FCurrent.X + dx, FFixedCols, GetColCount() - 1),
                    std::clamp(FCurrent.Y + dy, FFixedRows, GetRowCount() - 1)};
    MoveTopLeft(tl.X, tl.Y);
    // At the last cell next equals FCurrent and only the view is asked to move.
    if (!(next == FCurrent)) MoveColRow(next.X, next.Y, false, true);
  } else {
    MoveTopLeft(tl.X, tl.Y);
  }
}
