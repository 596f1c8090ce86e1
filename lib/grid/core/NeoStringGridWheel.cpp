// TNeoStringGrid: the mouse wheel, IntelliPan and zoom. A wheel notch either scrolls the view or
// moves the current row (over rows of height 0 and in steps of its own size past rows that refuse
// the selection); Ctrl+wheel zooms every column width and row height; a middle press starts a pan
// whose direction and cursor follow the pointer's offset from the anchor drawn at the press.
//
// All of it runs in the window procedure (WheelWndProc), ahead of the message handlers of the
// other input folders: a press or key that stops panning is then handled as usual.
#include <algorithm>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT_PTR PanTimerId = 999;
constexpr UINT PanTimerMs = 10;
constexpr Integer MaxZoom = 20;
constexpr Integer PanDeadZone = 5;
constexpr Integer AnchorSize = 32;

// The pan cursors by direction: H = -1 left, +1 right; V = -1 up, +1 down.
WORD PanCursorId(Integer H, Integer V) {
  static const WORD ids[3][3] = {
      // H:  -1    0     +1
      {8006, 8004, 8005},   // V = -1 (up)
      {8002, 8000, 8003},   // V = 0
      {8008, 8001, 8007},   // V = +1 (down)
  };
  return ids[V + 1][H + 1];
}

const Char* AnchorBitmapName(TIntelliPan Pan) {
  switch (Pan) {
    case ipVertical: return u"INTLI3";
    case ipHorizontal: return u"INTLI2";
    case ipBoth: return u"INTLI1";
    default: return nullptr;
  }
}

bool IsSpinEditor(TEditorType Kind) {
  return Kind == edSpinEdit || Kind == edFloatSpinEdit || Kind == edTimeSpinEdit || Kind == edDateSpinEdit;
}

bool SameRect(const TGridRect& A, const TGridRect& B) {
  return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Zoom
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Zoom(Integer Delta) {
  Integer z = St().FZoomFactor + Delta;
  if (z > MaxZoom || z < -MaxZoom) return;
  St().FScrollLock = true;
  St().FZoomFactor = z;
  BeginUpdate();
  {
    TScopeGuard done([this] {
      St().FScrollLock = false;
      EndUpdate();
    });
    for (Integer c = 0; c < GetColCount(); ++c) {
      Integer w = GetColWidths(c);
      if (w > 0 && w + Delta > 0) SetColWidths(c, w + Delta);
    }
    GrowRowHeights(Delta);
  }
  if (St().FScrollProportional && St().FScrollType != ssMetro) {
    St().UpdateProportionalVertScroll();
    St().UpdateProportionalHorzScroll();
  }
  // An open editor takes its cell's zoomed font and rectangle; what it holds stays.
  St().UpdateCellEditor();
}

void TNeoStringGrid::ZoomReset() { Zoom(-St().FZoomFactor); }

// ---------------------------------------------------------------------------------------------
// The window procedure's steps
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::TState::WheelWndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
      if (FWheelPan) {
        StopIntelliPan();
        // The press that stopped the pan is handled as usual, a middle press too.
        return false;
      }
      if (Message.Msg == WM_MBUTTONDOWN) StartIntelliPan(Message);
      return false;
    case WM_TIMER:
      if (!FWheelPan || FIntelliPan == ipNone || Message.WParam != PanTimerId) return false;
      PanStep();
      return true;
    default:
      break;
  }
  if (FWheelMsg == 0 || Message.Msg != FWheelMsg || FWheelPan || FDesignTime) return false;
  TGridRect before = Grid->GetSelection();
  WheelNotch(Message);
  if (Message.Result == -1) {
    // The grid handed the notch to the class library's wheel handling.
    Message.Result = 0;
    return false;
  }
  TGridRect after = Grid->GetSelection();
  if (!SameRect(before, after)) Grid->SelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
  return true;
}

// ---------------------------------------------------------------------------------------------
// IntelliPan
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::StartIntelliPan(TMessage& Message) {
  if (FWheelMsg == 0 || FWheelPan || FIntelliPan == ipNone || Grid->GetRowCount() <= Grid->GetFixedRows()) return;
  FICursor = LoadCursor(nullptr, MAKEINTRESOURCE(8000));
  FPrevCursor = ::SetCursor(FICursor);
  FWheelPan = true;
  SetTimer(Grid->GetHandle(), PanTimerId, PanTimerMs, nullptr);
  FWheelPanPos = TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  SetCapture(Grid->GetHandle());
  Grid->SetShowHint(false);
  DrawPanAnchor();
}

void TNeoStringGrid::TState::StopIntelliPan() {
  ReleaseCapture();
  KillTimer(Grid->GetHandle(), PanTimerId);
  ::SetCursor(FPrevCursor);
  Grid->SetShowHint(true);
  FWheelPan = false;
  ErasePanAnchor();
}

void TNeoStringGrid::TState::PanStep() {
  TGridRect before = Grid->GetSelection();
  POINT sp{};
  GetCursorPos(&sp);
  TPoint p = Grid->ScreenToClient(TPoint{sp.x, sp.y});
  TPoint a = FWheelPanPos;
  Integer v = p.y < a.y - PanDeadZone ? -1 : p.y > a.y + PanDeadZone ? 1 : 0;
  if (FIntelliPan == ipHorizontal) v = 0;
  Integer h = 0;
  if (FIntelliPan != ipVertical) h = p.x > a.x + PanDeadZone ? 1 : p.x < a.x - PanDeadZone ? -1 : 0;
  WORD cursorId = PanCursorId(h, v);

  // The current cell back inside the normal area first.
  Integer lastRow = Grid->GetRowCount() - Grid->GetFixedFooters() - 1;
  Integer lastCol = Grid->GetColCount() - FFixedRightCols - 1;
  if (Grid->GetRow() > lastRow) Grid->SetRow(lastRow);
  if (Grid->GetRow() < Grid->GetFixedRows()) Grid->SetRow(Grid->GetFixedRows());
  if (Grid->GetCol() > lastCol) Grid->SetCol(lastCol);
  if (Grid->GetCol() < Grid->GetFixedCols()) Grid->SetCol(Grid->GetFixedCols());

  if (FMouseActions->GetWheelAction() == waScroll) {
    Integer maxLeft = Grid->GetColCount() - Grid->GetVisibleColCount();
    Integer maxTop = Grid->GetRowCount() - Grid->GetVisibleRowCount();
    if (h == -1 && Grid->GetLeftCol() > Grid->GetFixedCols()) {
      ErasePanAnchor();
      Grid->SetLeftCol(std::max(Grid->GetLeftCol() - 1, Grid->GetFixedCols()));
    } else if (h == 1 && Grid->GetLeftCol() < maxLeft) {
      ErasePanAnchor();
      Grid->SetLeftCol(std::min(Grid->GetLeftCol() + 1, maxLeft));
    }
    if (v == -1 && Grid->GetTopRow() > Grid->GetFixedRows()) {
      ErasePanAnchor();
      Grid->SetTopRow(std::max(Grid->GetTopRow() - 1, Grid->GetFixedRows()));
    } else if (v == 1 && Grid->GetTopRow() < maxTop) {
      ErasePanAnchor();
      Grid->SetTopRow(std::min(Grid->GetTopRow() + 1, maxTop));
    }
  } else {
    PanMoveSelection(h, v);
  }

  ::SetCursor(cursorId == 8000 ? FICursor : LoadCursor(nullptr, MAKEINTRESOURCE(cursorId)));
  DrawPanAnchor();
  TGridRect after = Grid->GetSelection();
  if (!SameRect(before, after)) Grid->SelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
}

// One cell in each panned direction; the anchor is erased when the view must scroll to the cell.
void TNeoStringGrid::TState::PanMoveSelection(Integer H, Integer V) {
  auto colInView = [this](Integer C) { return C >= Grid->GetLeftCol() && C < Grid->GetLeftCol() + Grid->GetVisibleColCount(); };
  auto rowInView = [this](Integer R) { return R >= Grid->GetTopRow() && R < Grid->GetTopRow() + Grid->GetVisibleRowCount(); };
  if (H == -1 && Grid->GetCol() > Grid->GetFixedCols()) {
    if (!colInView(Grid->GetCol() - 1)) ErasePanAnchor();
    if (Grid->GetCol() - 1 >= Grid->GetFixedCols()) Grid->SetCol(Grid->GetCol() - 1);
  } else if (H == 1 && Grid->GetCol() < Grid->GetColCount() - FFixedRightCols - 1) {
    if (!colInView(Grid->GetCol() + 1)) ErasePanAnchor();
    if (Grid->GetCol() + 1 <= Grid->GetColCount() - 1) Grid->SetCol(Grid->GetCol() + 1);
  }
  if (V == -1 && Grid->GetRow() > Grid->GetFixedRows()) {
    if (!rowInView(Grid->GetRow() - 1)) ErasePanAnchor();
    if (Grid->GetRow() - 1 >= 0) Grid->SetRow(Grid->GetRow() - 1);
  } else if (V == 1 && Grid->GetRow() < Grid->GetRowCount() - Grid->GetFixedFooters() - 1) {
    if (!rowInView(Grid->GetRow() + 1)) ErasePanAnchor();
    if (Grid->GetRow() + 1 <= Grid->GetRowCount() - 1) Grid->SetRow(Grid->GetRow() + 1);
  }
}

void TNeoStringGrid::TState::DrawPanAnchor() {
  const Char* name = AnchorBitmapName(FIntelliPan);
  if (!name || !Grid->HandleAllocated()) return;
  TBitmap loaded;
  try {
    loaded.LoadFromResourceName(nullptr, name);
  } catch (const Exception&) {
    return;   // a program without the anchor pictures pans without an anchor
  }
  Integer w = loaded.GetWidth(), h = loaded.GetHeight();
  if (w <= 0 || h <= 0) return;
  // The colour of the top-left pixel counts as transparent: white in the copy.
  TBitmap shown;
  shown.SetPixelFormat(pf24bit);
  shown.SetSize(w, h);
  TColor key = loaded.GetCanvas()->GetPixels(0, 0);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      TColor c = loaded.GetCanvas()->GetPixels(x, y);
      shown.GetCanvas()->SetPixels(x, y, c == key ? clWhite : c);
    }
  Grid->GetCanvas()->Draw(FWheelPanPos.x, FWheelPanPos.y, &shown);
}

void TNeoStringGrid::TState::ErasePanAnchor() {
  if (!Grid->HandleAllocated()) return;
  RECT r{FWheelPanPos.x, FWheelPanPos.y, FWheelPanPos.x + AnchorSize, FWheelPanPos.y + AnchorSize};
  InvalidateRect(Grid->GetHandle(), &r, FALSE);
}

// ---------------------------------------------------------------------------------------------
// The wheel notch
// ---------------------------------------------------------------------------------------------
// Result -1 hands the message to the inherited window procedure.
void TNeoStringGrid::TState::WheelNotch(TMessage& Message) {
  Message.Result = 0;
  if (FScrollBar && FScrollBar->GetVisible()) FScrollBar->SetVisible(false);
  TPoint screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  if (FMouseActions->GetWheelActive() == waMouseOver) {
    TPoint c = Grid->ScreenToClient(screen);
    TRect client = Grid->GetClientRect();
    if (c.x < client.left || c.x >= client.right || c.y < client.top || c.y >= client.bottom) return;
  }
  if (Grid->GetParent() && !Grid->Focused() && Grid->GetParent()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam) != 0) return;
  bool down = static_cast<SHORT>(HIWORD(Message.WParam)) < 0;
  if ((LOWORD(Message.WParam) & MK_CONTROL) && FIntelliZoom) {
    Grid->Zoom(down ? -FWheelScrollLines : FWheelScrollLines);
    Grid->DoIntelliZoom();
    return;
  }
  if (!FEnableWheel) {
    Message.Result = -1;
    return;
  }
  if (FFixedRowAlways && Grid->GetRowCount() == 1) return;
  bool handled = false;
  TShiftState shift = KeyboardStateToShiftState();
  TPoint mousePos = Grid->ScreenToClient(screen);
  if (down && Grid->OnMouseWheelDown) Grid->OnMouseWheelDown(Grid, shift, mousePos, handled);
  if (!down && Grid->OnMouseWheelUp) Grid->OnMouseWheelUp(Grid, shift, mousePos, handled);
  if (handled) {
    Message.Result = 1;
    return;
  }

  Integer r = Grid->GetRow();
  Integer f = FMouseActions->GetWheelIncrement();
  if (f < 1) f = FWheelScrollLines;
  if (EditorOpen() && (FEditControl == edCustom || IsSpinEditor(FEditControl)) && Grid->CanFocus()) Grid->SetFocus();

  bool moveSelection = FMouseActions->GetWheelAction() == waMoveSelection;
  if (!moveSelection) {
    // The last page's top row: scrolling never leaves blank space below the last row.
    Integer maxTop = std::max(Grid->MaxTopRow(), Grid->GetFixedRows());
    Integer top = Grid->GetTopRow();
    if (down) {
      if (top < Grid->GetRowCount() - Grid->GetVisibleRowCount() && top + f >= Grid->GetFixedRows())
        Grid->SetTopRow(std::min(top + f, std::max(maxTop, top)));
    } else {
      f = std::min(f, top - Grid->GetFixedRows());
      if (top > Grid->GetFixedRows() && top - f >= Grid->GetFixedRows()) Grid->SetTopRow(top - f);
    }
  } else if (down) {
    r = Grid->GetRow() + f;
    while (r < Grid->GetRowCount() && Grid->IsSuppressedRow(r)) ++r;
  } else {
    r = Grid->GetRow() - f;
    while (r > Grid->GetFixedRows() && Grid->IsSuppressedRow(r)) --r;
  }

  r = std::clamp(r, Grid->GetFixedRows(), std::max(Grid->GetFixedRows(), Grid->GetRowCount() - Grid->GetFixedFooters() - 1));
  if (Grid->GetCol() > Grid->GetColCount() - 1 && Grid->GetRow() > Grid->GetRowCount() - 1) Grid->FocusCell(Grid->GetColCount() - 1, Grid->GetRowCount() - 1);
  if (Grid->GetCol() > Grid->GetColCount() - 1) Grid->SetCol(Grid->GetColCount() - 1);
  if (Grid->GetCol() < Grid->GetFixedCols()) Grid->SetCol(Grid->GetFixedCols());

  Integer x = Grid->GetLeftCol();
  Integer delta = 0;
  if (r >= 0 && r < Grid->GetRowCount()) {
    bool keepLeft = Grid->GetOptions().Contains(goRowSelect) && FNavigation->GetKeepHorizScroll();
    if (keepLeft)
      Grid->BeginUpdate();
    else
      Grid->StartUpdate();
    delta = r - Grid->GetRow();
    if (FMouseActions->GetDisjunctRowSelect() && moveSelection && delta != 0) Grid->ClearRowSelect();
    if (moveSelection) WheelMoveSelection(r, down);
    if (keepLeft) {
      Grid->SetLeftCol(x);
      Grid->EndUpdate();
    } else {
      Grid->ResetUpdate();
    }
  }

  handled = false;
  Grid->DoWheelScrolled(delta, handled);
  if (!handled) return;
  Message.Result = 1;
  if (FUseScrollStyles) {
    Integer row = Grid->GetRow();
    Grid->TBaseGrid::WndProc(Message);
    if (FMouseActions->GetWheelIncrement() > 0) {
      if (FMouseActions->GetDisjunctRowSelect()) Grid->ClearRowSelect();
      Grid->SetRow(row);
    }
  }
}

// Makes R current; a row that refuses is passed in steps of the same size, and when none takes
// the selection the row halfway does, with the view one row further in the notch's direction.
void TNeoStringGrid::TState::WheelMoveSelection(Integer& R, bool Down) {
  Grid->SetRow(R);
  if (Grid->GetRow() != R) {
    Integer step = R - Grid->GetRow();
    auto inside = [&](Integer Row) { return Down ? Row < Grid->GetRowCount() : Row >= Grid->GetFixedRows(); };
    while (Grid->GetRow() != R) {
      R += step;
      if (!inside(R)) break;
      Grid->SetRow(R);
    }
  }
  if (Grid->GetRow() == R) return;
  Integer half = Grid->GetRow() + static_cast<Integer>(Round((R - Grid->GetRow()) / 2.0));
  if (half >= Grid->GetFixedRows() && half < Grid->GetRowCount()) Grid->SetRow(half);
  if (Down) {
    if (Grid->GetTopRow() + Grid->GetVisibleRowCount() < Grid->GetRowCount()) Grid->SetTopRow(Grid->GetTopRow() + 1);
  } else if (Grid->GetTopRow() > Grid->GetFixedRows()) {
    Grid->SetTopRow(Grid->GetTopRow() - 1);
  }
}

void TNeoStringGrid::DoWheelScrolled(Integer RowDelta, bool& Handled) {
  (void)RowDelta;
  Handled = true;
}

// ---------------------------------------------------------------------------------------------
// The class library's wheel methods (reached when EnableWheel is off)
// ---------------------------------------------------------------------------------------------
bool TNeoStringGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) { return St().DoWheelStep(true, Shift, MousePos); }

bool TNeoStringGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) { return St().DoWheelStep(false, Shift, MousePos); }

bool TNeoStringGrid::TState::DoWheelStep(bool Down, TShiftState Shift, TPoint MousePos) {
  // The filter drop-down's lists, which take the wheel while they show, belong to the filter
  // folder: none shows yet.
  if (FMouseActions->GetWheelAction() == waScroll || !FEnableWheel) {
    bool handled = false;
    const TMouseWheelUpDownEvent& event = Down ? Grid->OnMouseWheelDown : Grid->OnMouseWheelUp;
    if (event) event(Grid, Shift, MousePos, handled);
    return handled;
  }
  auto base = [&] {
    return Down ? Grid->TBaseGrid::DoMouseWheelDown(Shift, MousePos) : Grid->TBaseGrid::DoMouseWheelUp(Shift, MousePos);
  };
  bool directEdit = FMouseActions->GetDirectEdit();
  FMouseActions->SetDirectEdit(false);
  TScopeGuard restore([&] { FMouseActions->SetDirectEdit(directEdit); });
  if (Grid->GetOptions().Contains(goRowSelect) && FNavigation->GetKeepHorizScroll()) {
    Grid->StartUpdate();
    Integer left = Grid->GetLeftCol();
    bool result = base();
    Grid->SetLeftCol(left);
    Grid->ResetUpdate();
    return result;
  }
  bool editorOpen = EditorOpen();
  if (editorOpen && IsSpinEditor(FEditControl)) Grid->HideInplaceEdit();
  bool result = true;
  if (Down || (Grid->GetCol() < Grid->GetColCount() && Grid->GetRow() < Grid->GetRowCount())) result = base();
  if (editorOpen && Grid->CanFocus()) Grid->SetFocus();
  return result;
}
