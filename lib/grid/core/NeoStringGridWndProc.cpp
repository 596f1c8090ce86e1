// TNeoStringGrid: the window procedure's order of work (the registered messages through which
// editors report back, the combo editor's notifications, the live copy of edited text, theme
// changes, the border, reflection to child controls, a synchronised row) and the two timers: the
// base grid's selection auto-scroll and the grid's own 500 ms timer (incremental search reset,
// hover selection, blinking text).
#include <algorithm>

#include "lib/base/NeoThemeNotifier.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/editing/NeoEditorKinds.h"
#include "lib/grid/editing/NeoGridEditBtnEditor.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/core/NeoStringGridMoveInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysInfo.h"
#include "platform/win/WinUser.h"

using NeoGridMove::BaseMoveTimerId;

namespace {

bool IsRowChangingInput(UINT Msg) {
  switch (Msg) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN: case WM_LBUTTONDOWN: case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

constexpr UINT_PTR GridTimerId = 111;
constexpr UINT OfficeThemeMessage = 2993;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window procedure
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WndProc(TMessage& Message) {
  if (Message.Msg == WM_DESTROY) {
    if (!IsLibrary && !St().FDesignTime && St().FAutoThemeAdapt) ThemeNotifierInstance(this)->UnRegisterWindow(GetHandle());
    St().FDragDropSettings->RevokeWindow();
    KillTimer(GetHandle(), GridTimerId);
    if (St().FFocusHelper->GetEnabled()) St().HideFocusWindow();
  }
  if (GetComponentState().Contains(csDestroying)) {
    TBaseGrid::WndProc(Message);
    return;
  }
  // While rows are being grouped, the user's keys, clicks and wheel turns (which could edit, move,
  // sort or regroup rows in the middle of the scan) are dropped.
  if (St().FIsGrouping && IsRowChangingInput(Message.Msg)) return;
  Integer oldRow = GetRow();
  if (St().FilterListKey(Message)) return;
  if (St().HandleRegisteredMessage(Message)) return;
  // Before the switch: a press or key that stops panning goes on to its own case.
  if (St().WheelWndProc(Message)) {
    if (GetRow() != oldRow) St().SyncPartner(false);
    return;
  }
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_STYLECHANGED: St().CMStyleChanged(Message); return;
    case CM_HINTSHOW: CMHintShow(Message); return;
    case WM_SETCURSOR: WMSetCursor(Message); return;
    case CM_CURSORCHANGED: St().CMCursorChanged(Message); return;
    case WM_CANCELMODE:
      if ((FGridState == gsRowMoving || FGridState == gsColMoving) && St().FEnhRowColMove) {
        Screen->SetCursor(crDefault);
        KillTimer(GetHandle(), BaseMoveTimerId);
        FGridState = gsNormal;
      }
      break;
    case WM_SIZE:
    case WM_LBUTTONUP:
    case CM_UIACTIVATE:
      if (!St().FDesignTime) {
        St().UpdateProportionalVertScroll();
        St().UpdateProportionalHorzScroll();
      }
      if (Message.Msg == WM_LBUTTONUP) {
        WMLButtonUp(Message);
        return;
      }
      break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); return;
    case WM_RBUTTONUP: WMRButtonUp(Message); return;
    case WM_THEMECHANGED:
    case OfficeThemeMessage:
      if (St().FAutoThemeAdapt) ApplyOfficeTheme();
      break;
    case CM_BIDIMODECHANGED:
      St().PlaceVertScrollBar();
      break;
    case WM_NCPAINT:
      TBaseGrid::WndProc(Message);
      if (!IsUpdating()) {
        PaintBorder();
        Message.Result = 0;
      }
      return;
    case WM_COMMAND:
      if (St().HandleEditChange(Message)) return;
      break;
    case WM_GETDLGCODE: St().WMGetDlgCode(Message); return;
    case WM_NOTIFY: WMNotify(Message); return;
    case CM_DESIGNHITTEST: St().CMDesignHitTest(Message); return;
    case WM_CHAR: WMChar(Message); return;
    case WM_KEYDOWN: WMKeyDown(Message); return;
    case WM_KEYUP: WMKeyUp(Message); return;
    default:
      break;
  }
  // Notifications and scroll messages of child controls go back to them too.
  bool fromChild = Message.LParam != 0 && reinterpret_cast<HWND>(Message.LParam) != GetHandle();
  if (fromChild && (Message.Msg == WM_COMMAND || Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL))
    SendMessage(reinterpret_cast<HWND>(Message.LParam), Message.Msg, Message.WParam, Message.LParam);
  if (Message.Msg == WM_COMMAND) St().HandleComboNotification(Message);
  TBaseGrid::WndProc(Message);
  if (GetRow() != oldRow) St().SyncPartner(false);
}

bool TNeoStringGrid::TState::HandleRegisteredMessage(TMessage& Message) {
  const TNeoGridShared& shared = NeoGridShared();
  if (Message.Msg == 0) return false;
  auto col = static_cast<Integer>(Message.WParam), row = static_cast<Integer>(Message.LParam);
  if (Message.Msg == shared.EditShow) {
    Grid->ShowInplaceEdit();
  } else if (Message.Msg == shared.EditDone) {
    if (Grid->OnEditCellDone) Grid->OnEditCellDone(Grid, col, row);
    if (FMouseActions->GetEditOnDblClickOnly()) {
      Grid->HideInplaceEdit();
      FEditMode = false;
      TGridOptions o = Grid->GetOptions();
      o.Exclude(goEditing);
      Grid->SetOptions(o);
    }
    if (!EditorOpen() && FFocusHelper->GetEnabled()) HideFocusWindow();
  } else if (Message.Msg == shared.EditInvalid) {
    // Back to the cell whose entry was refused, with the refused text selected in the editor.
    Grid->FocusCell(col, row);
    Grid->SetCells(Grid->DisplToRealCol(col), row, FInvalidCache);
    Grid->ShowInplaceEdit();
    Grid->ValidateCell(FInvalidCache);
    if (TInplaceEdit* editor = Grid->GetInplaceEditor()) {
      editor->SetText(FInvalidCache);
      editor->SelectAll();
    }
    FInvalidSel = false;
  } else if (Message.Msg == shared.FilterEditUpdate) {
    FilterEditUpdateMessage();
  } else {
    return false;
  }
  return true;
}

namespace {

// The editor whose text the cell shows while typing: the default editor for the text kinds, the
// spin editor for the spin kinds, the edit-button editor for its four kinds; none for the others.
TWinControl* EditedTextSource(TNeoStringGrid* Grid) {
  const TEditorType kind = Grid->GetCurrentEditor();
  if (IsTextKind(kind)) return Grid->GetNormalEdit();
  switch (kind) {
    case edSpinEdit: case edFloatSpinEdit: case edTimeSpinEdit: case edDateSpinEdit: return Grid->GetSpinEdit();
    case edEditBtn: case edNumericEditBtn: case edFloatEditBtn: case edMaskEditBtn:
      return Grid->GetBtnEdit();
    default: return nullptr;
  }
}

}  // namespace

bool TNeoStringGrid::TState::EditorOpen() const { return FEditMode || Grid->GetEditorMode(); }

// EN_CHANGE of a child edit: the edit hears of it again; with ShowEditProcess the edited text
// shows in the cell at once and the message ends here.
bool TNeoStringGrid::TState::HandleEditChange(TMessage& Message) {
  if (HIWORD(Message.WParam) != EN_CHANGE || Message.LParam == 0) return false;
  // Without ShowEditProcess the reflection of the base window procedure tells the edit.
  if (!FShowEditProcess) return false;
  SendMessage(reinterpret_cast<HWND>(Message.LParam), CN_COMMAND, Message.WParam, Message.LParam);
  TInplaceEdit* editor = Grid->GetInplaceEditor();
  if (editor && editor->HandleAllocated()) SendMessage(editor->GetHandle(), WM_SETREDRAW, 0, 0);
  if (!FEditStart && EditorOpen())
    if (TWinControl* source = EditedTextSource(Grid)) Grid->SetEditText(Grid->GetCol(), Grid->GetRow(), source->GetText());
  if (editor && editor->HandleAllocated()) SendMessage(editor->GetHandle(), WM_SETREDRAW, 1, 0);
  return true;
}

void TNeoStringGrid::TState::HandleComboNotification(TMessage& Message) {
  TCustomComboBox* combo = Grid->GetEditCombo();
  WORD code = HIWORD(Message.WParam);
  bool fromCombo = combo && combo->HandleAllocated() && reinterpret_cast<HWND>(Message.LParam) == combo->GetHandle();
  bool reported = false;
  Integer realCol = Grid->RealColIndex(Grid->GetCol());
  auto report = [&](Integer Index) {
    String text = Index == -1 ? combo->GetText() : combo->GetItems()->GetStrings(Index);
    if (Grid->OnComboChange) {
      reported = true;
      Grid->OnComboChange(Grid, realCol, Grid->GetRow(), Index, text);
    }
    if (Grid->OnComboObjectChange)
      Grid->OnComboObjectChange(Grid, realCol, Grid->GetRow(), Index, text,
                          Index == -1 ? nullptr : combo->GetItems()->GetObjects(Index));
  };
  if (fromCombo && EditorOpen()) {
    switch (code) {
      case CBN_SELCHANGE:
      case CBN_EDITCHANGE:
        report(combo->GetItemIndex());
        break;
      case CBN_CLOSEUP:
        if (FMouseActions->GetDirectComboClose()) {
          Integer index = combo->GetItemIndex();
          if (index >= 0) combo->SetText(combo->GetItems()->GetStrings(index));
          if (combo->GetText() != FCellCache) report(index);
          FEditMode = true;
          bool directEdit = FMouseActions->GetDirectEdit();
          FMouseActions->SetDirectEdit(false);
          Grid->HideInplaceEdit();
          FMouseActions->SetDirectEdit(directEdit);
          if (Grid->CanFocus()) Grid->SetFocus();
        }
        Grid->DoComboCloseUp(Grid->GetRow(), realCol);
        break;
      case CBN_DROPDOWN:
        Grid->DoComboDropDown(Grid->GetRow(), realCol);
        break;
      default:
        break;
    }
  }
  if (code == CBN_EDITCHANGE && !reported && Grid->OnComboChange && combo)
    Grid->OnComboChange(Grid, Grid->GetCol(), Grid->GetRow(), -1, combo->GetText());
}

void TNeoStringGrid::TState::SyncPartner(bool ByColumn) {
  TNeoStringGrid* partner = FSyncGrid->GetGrid();
  if (!partner || !(ByColumn ? FSyncGrid->GetSelectionColumn() : FSyncGrid->GetSelectionRow())) return;
  // The partner's click handler must not run for a move it did not make.
  TNotifyEvent click = partner->OnClick;
  partner->OnClick = nullptr;
  TScopeGuard restore([&] { partner->OnClick = click; });
  if (ByColumn)
    partner->SetCol(Grid->GetCol());
  else
    partner->SetRowEx(Grid->GetRow());
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::WMTimer(TMessage& Message) {
  if (Message.WParam == GridTimerId)
    GridTimerTick();
  else
    AutoScrollTick(Message);
}

// The base grid's selection auto-scroll, kept from growing past a partly shown last row and from
// scrolling sideways in row selection when asked.
void TNeoStringGrid::TState::AutoScrollTick(TMessage& Message) {
  Integer top = Grid->GetTopRow(), row = Grid->GetRow();
  if (FMouseActions->GetNoAutoRangeScroll()) {
    POINT p{};
    GetCursorPos(&p);
    TPoint c = Grid->ScreenToClient(TPoint{p.x, p.y});
    Integer mc = -1, mr = -1;
    Grid->MouseToCell(c.x, c.y, mc, mr);
    if (mr >= 0 && mr >= top + Grid->GetVisibleRowCount() - 1 && Grid->CellRect(mc, mr).bottom > Grid->GetClientHeight())
      Grid->FGridState = gsNormal;
  }
  auto keepsLeft = [&] {
    return Grid->FGridState == gsSelecting && FNavigation->GetKeepHorizScroll() && Grid->GetOptions().Contains(goRowSelect) &&
           Grid->GetLeftCol() != FOldLeftCol;
  };
  bool began = keepsLeft();
  if (began) Grid->BeginUpdate();
  Grid->TBaseGrid::Dispatch(Message);
  if (FMouseActions->GetNoScrollOnPartialRow()) {
    if (Grid->GetTopRow() != top) Grid->SetTopRow(top);
    if (Grid->GetRow() != row && row < Grid->GetRowCount()) Grid->SetRow(row);
  }
  if (keepsLeft()) Grid->SetLeftCol(FOldLeftCol);
  if (began) Grid->EndUpdate();
}

void TNeoStringGrid::TState::GridTimerTick() {
  ++FTimerTicks;
  FDragDropSettings->HoverTick();
  if (FNavigation->GetAutoGotoIncremental() && FSearchTics++ == 3) {
    FSearchInc.clear();
    FSearchTics = 0;
  }
  if (FHovering && !FDesignTime) {
    POINT p{};
    GetCursorPos(&p);
    if (WindowFromPoint(p) == Grid->GetHandle()) {
      TPoint c = Grid->ScreenToClient(TPoint{p.x, p.y});
      Integer col = -1, row = -1;
      TRect client = Grid->GetClientRect();
      if (PtInRect(&client, POINT{c.x, c.y})) Grid->MouseToCell(c.x, c.y, col, row);
      if (col >= Grid->GetFixedCols() && row >= Grid->GetFixedRows() && col < Grid->GetColCount() && row < Grid->GetRowCount() &&
          !Grid->IsFixed(col, row)) {
        if (Grid->CanFocus()) Grid->SetFocus();
        Grid->SetRowEx(row);
        Grid->SetCol(col);
      }
    }
  }
  if (FEnableBlink) {
    FGridBlink = !FGridBlink;
    RepaintBlinkingCells();
  }
}

// Cells whose text holds a blink tag, over the visible area and the fixed rows and columns beside
// it. Columns are real indexes, repainted where they show.
void TNeoStringGrid::TState::RepaintBlinkingCells() {
  auto blinks = [this](Integer RealCol, Integer Row) {
    return UpperCase(Grid->CellView(RealCol, Row)).find(u"<BLI") != String::npos;
  };
  Integer firstRow = Grid->GetTopRow(), lastRow = std::min(Grid->GetRowCount() - 1, firstRow + Grid->GetVisibleRowCount() - 1);
  Integer firstCol = Grid->GetLeftCol();
  Integer lastCol = std::min(Grid->TotalColCount() - 1, firstCol + Grid->GetVisibleColCount() + FColMap.HiddenCount() - 1);
  auto visit = [&](Integer RealCol, Integer Row) {
    if (blinks(RealCol, Row)) Grid->RepaintCell(Grid->RealToDisplCol(RealCol), Row);
  };
  for (Integer r = firstRow; r <= lastRow; ++r)
    for (Integer c = firstCol; c <= lastCol; ++c) visit(c, r);
  for (Integer r = 0; r < Grid->GetFixedRows(); ++r)
    for (Integer c = firstCol; c <= lastCol; ++c) visit(c, r);
  for (Integer c = 0; c < Grid->GetFixedCols(); ++c)
    for (Integer r = firstRow; r <= lastRow; ++r) visit(c, r);
}

void TNeoStringGrid::TState::CMStyleChanged(TMessage& Message) {
  (void)Message;
  Grid->AdaptStyleServicesColors(true);
}
