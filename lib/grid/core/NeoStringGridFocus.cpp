// TNeoStringGrid: gaining and losing the focus (the editor opened at once with AlwaysEdit, the
// cell's value remembered, a pending range copied into the disjunct rows), clicks, the hover
// highlight of fixed cells and layered windows.
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/editing/NeoEditLink.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "platform/win/WinUser.h"

namespace {

// Decides what the grid does when it gains or loses the focus, and answers the cursor, hint and
// hover messages of the same control. Focus arrives along two paths: WMSetFocus may open the
// in-place editor, while DoEnter records the current cell's value, the snapshot that Click also
// refreshes. Leaving runs through WMKillFocus and DoExit, which both give way while FBlockKill is
// set. The paths share their flags through the state object returned by St().
bool IsTextEditorKind(TEditorType Kind) {
  return Kind == edNormal || Kind == edCapital || Kind == edMixedCase || Kind == edLowerCase ||
         Kind == edUpperCase || Kind == edValidChars;
}

}  // namespace

// The base class runs first, so the value remembered is that of the cell it leaves current.
void TNeoStringGrid::Click() {
  TBaseGrid::Click();
  St().FEntered = false;
  StoreOldCellValue(GetCol(), GetRow());
}

// The ranges are half-open: with LeftCol 2 and VisibleColCount 3, columns 2, 3 and 4 pass and
// column 5 does not. WMSetFocus asks this before it opens an editor, so gaining the focus does not
// edit a cell that is scrolled out of view.
bool TNeoStringGrid::TState::CurrentCellInView() {
  Integer c = Grid->GetCol(), r = Grid->GetRow();
  return c >= Grid->GetLeftCol() && c < Grid->GetLeftCol() + Grid->GetVisibleColCount() && r >= Grid->GetTopRow() &&
         r < Grid->GetTopRow() + Grid->GetVisibleRowCount();
}

void TNeoStringGrid::WMSetFocus(TMessage& Message) {
  // While FInvokedFocusChange is set the message is dropped before even the base class sees it.
  if (St().FInvokedFocusChange) return;
  TBaseGrid::Dispatch(Message);
  Integer col = GetCol(), row = GetRow(), realCol = RealColIndex(col);
  if (CellHasCheckBox(realCol, row)) return;
  bool can = true;
  TInplaceEdit* editor = GetInplaceEditor();
  if (editor) {
    HWND from = reinterpret_cast<HWND>(Message.WParam);
    bool moving = FGridState == gsRowMoving || FGridState == gsColMoving;
    // WParam of WM_SETFOCUS names the window that lost the focus. When that is the grid's own
    // editor, the editor is not opened again here. HandleAllocated comes first because asking a
    // control for its handle would create the window.
    bool fromEditor = editor->HandleAllocated() && from == editor->GetHandle();
    if (!fromEditor && !moving && St().FNavigation->GetAlwaysEdit() && IsTextEditorKind(St().FEditControl)) {
      CanEditCell(realCol, row, can);
      if (St().CurrentCellInView() && can) {
        ShowInplaceEdit();
        Message.Result = 0;
        return;
      }
    }
  } else if (St().FNavigation->GetAlwaysEdit()) {
    CanEditCell(realCol, row, can);
    // No editor object exists yet on this path, so the editor is opened just for cells that have a
    // combo box, and not when direct editing or permanently visible drop-downs are set.
    if (St().CurrentCellInView() && can && !St().FMouseActions->GetDirectEdit() && !GetControlLook()->GetDropDownAlwaysVisible() &&
        DoHasComboBox(col, row, edNone))
      ShowInplaceEdit();
  }
  // The span counts the cells beyond the first, so 0,0 is an unmerged cell. With col 2 and span.x
  // 3 the repaint covers columns 2 to 5.
  TPoint span = CellSpan(realCol, row);
  if (span.x > 0 || span.y > 0) RepaintRect(TRect{col, row, col + span.x, row + span.y});
}

void TNeoStringGrid::WMKillFocus(TMessage& Message) {
  // Refusing the focus loss: the window system moves the focus anyway, the grid only answers 1
  // and does nothing of its own.
  if (St().FBlockKill) {
    Message.Result = 1;
    return;
  }
  TBaseGrid::Dispatch(Message);
  // An open value list closes with the focus.
  if (St().HideFilterList()) {
    // FFilterCol still has to name the filtered column when DoFilterClose gets it, so it is reset
    // to -1 afterwards.
    DoFilterClose(St().FFilterCol);
    St().FFilterCol = -1;
  }
  if (IsMergedCell(RealColIndex(GetCol()), GetRow())) RepaintCell(GetCol(), GetRow());
}

void TNeoStringGrid::DoEnter() {
  // A custom editor that keeps the focus while it edits: the grid's focus is its own business.
  const bool linkKeepsFocus = GetEditMode() && St().FEditControl == edCustom && St().FEditLink && St().FEditLink->GetKeepFocus();
  if (linkKeepsFocus || St().FBlockFocus) return;
  auto inside = [this] {
    return GetCol() >= 0 && GetCol() < GetColCount() && GetRow() >= 0 && GetRow() < GetRowCount();
  };
  // The snapshot of the cell is taken even when entering raised; the exception goes on.
  try {
    TBaseGrid::DoEnter();
    if ((GetOptions().Contains(goEditing) || St().FMouseActions->GetRangeSelectAndEdit()) && inside())
      SelectCell(GetCol(), GetRow());
  } catch (...) {
    if (inside()) StoreOldCellValue(GetCol(), GetRow());
    throw;
  }
  if (inside()) StoreOldCellValue(GetCol(), GetRow());
  // A current column equal to ColCount lies one past the last column. inside() is false there and
  // no snapshot was taken, so the focus moves to the first cell in view.
  if (St().FMouseActions->GetHotmailRowSelect() && GetCol() == GetColCount()) FocusCell(GetLeftCol(), GetTopRow());
}

void TNeoStringGrid::DoExit() {
  if (St().FBlockKill) return;
  // The flag is cleared after the copy, so leaving again without a new selection change copies
  // nothing.
  if (St().FSelChange && St().FMouseActions->GetDisjunctRowSelect()) SelectionToRowSelect(false);
  St().FSelChange = false;
  TBaseGrid::DoExit();
}

// ---------------------------------------------------------------------------------------------
// Hover highlight of fixed cells
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::IsFixedHoverCell(Integer ACol, Integer ARow) {
  // With hfNone the event is not asked, so a handler can change the answer just when some hover
  // mode is on. It receives the row before the column.
  if (St().FHoverFixedCells == hfNone) return false;
  bool result = (ACol < GetFixedCols() && (St().FHoverFixedCells == hfAll || St().FHoverFixedCells == hfFixedColumns)) ||
                (ARow < GetFixedRows() && (St().FHoverFixedCells == hfAll || St().FHoverFixedCells == hfFixedRows));
  if (OnIsFixedHoverCell) OnIsFixedHoverCell(this, ARow, ACol, result);
  return result;
}

void TNeoStringGrid::TState::ResetFixedCellHighlight() {
  FSizeFixed = false;
  FSizeFixedR = false;
  FNoMouseLeave = false;
  if (FHoverFixedCells == hfNone || FHoverFixedX < 0 || FHoverFixedY < 0) return;
  Integer x = FHoverFixedX, y = FHoverFixedY;
  // The coordinates are cleared before the repaint, so the painting no longer finds this cell
  // recorded as hovered.
  FHoverFixedX = FHoverFixedY = -1;
  Grid->RepaintCell(x, y);
}

// ---------------------------------------------------------------------------------------------
// Layered windows
// ---------------------------------------------------------------------------------------------
void SetLayeredAlpha(HWND Window, TColor ColorKey, Byte Alpha, TRect Rect) {
  SetWindowLong(Window, GWL_EXSTYLE, GetWindowLong(Window, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  DynSetLayeredWindowAttributes(Window, static_cast<COLORREF>(ColorKey), Alpha, LWA_ALPHA);
  POINT at{Rect.left, Rect.top};
  SIZE size{Rect.right - Rect.left, Rect.bottom - Rect.top};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, Alpha, 0};
  DynUpdateLayeredWindow(Window, nullptr, &at, &size, nullptr, nullptr, static_cast<COLORREF>(ColorKey), &blend,
                         ULW_ALPHA);
}

// ---------------------------------------------------------------------------------------------
// Cursor and cell hints
// ---------------------------------------------------------------------------------------------
namespace {

// The program's cursors of the pending selection modes and of the cell selector.
constexpr WORD RowSelectCursor = 8010, ColumnSelectCursor = 8011, AllSelectCursor = 8012, CellSelectorCursor = 8014;

void SetProgramCursor(WORD Id) { ::SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(Id))); }

}  // namespace

// A pending selection mode comes first, then the cell selector, then the base class with the
// cell's own cursor. The fixed-cell sizing flags are tested after all three and so win over them.
// Result 1 tells the window system that the cursor has been set.
void TNeoStringGrid::WMSetCursor(TMessage& Message) {
  POINT p{};
  GetCursorPos(&p);
  TPoint client = ScreenToClient(TPoint{p.x, p.y});
  bool sizing = FGridState == gsRowSizing || FGridState == gsColSizing;
  if (St().FMouseSelectMode != msNormal && !sizing) {
    switch (St().FMouseSelectMode) {
      case msColumn: SetProgramCursor(ColumnSelectCursor); break;
      case msRow: SetProgramCursor(RowSelectCursor); break;
      case msAll:
      case msResize: SetProgramCursor(AllSelectCursor); break;
      default: break;
    }
    Message.Result = 1;
  } else if (St().FCellSelectorMode) {
    SetProgramCursor(CellSelectorCursor);
    Message.Result = 1;
  } else {
    TBaseGrid::WndProc(Message);
    Integer ACol = -1, ARow = -1;
    MouseToCell(client.x, client.y, ACol, ARow);
    if (ACol >= 0 && ARow >= 0) DoGetCellCursor(ACol, ARow, client.x, client.y);
  }
  if (St().FSizeFixed || St().FSizingFixed) {
    ::SetCursor(Screen->GetCursors(crHSplit));
    Message.Result = 1;
  }
  if (St().FSizeFixedR || St().FSizingFixedR) {
    ::SetCursor(Screen->GetCursors(crVSplit));
    Message.Result = 1;
  }
}

void TNeoStringGrid::TState::CMCursorChanged(TMessage& Message) {
  Grid->TBaseGrid::WndProc(Message);
  // Invokedchange protects the selection mode for one message: if it is set, the mode survives
  // this cursor change, and the flag is cleared either way.
  if (!Invokedchange) FMouseSelectMode = msNormal;
  Invokedchange = false;
}

void TNeoStringGrid::CMHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (info) FillCellHint(info->HintStr, *info);
  Message.Result = 0;
}
