// TNeoStringGrid: the scroll-bar properties, the common controls' flat bars, proportional thumbs,
// the horizontal and vertical scroll messages with their hints, ScrollInView, the reaction to a
// changed top-left cell, and the flick scroll.
//
// Scroll positions of the window bars stay 0 .. 127 whatever the counts (the base grid maps them
// onto rows and columns). Proportional thumbs only widen the range and set a page so that the
// positions still end at 127. Nothing here walks all rows: row sums come from the base grid's
// offset index in O(log n).
#include <algorithm>
#include <cmath>

#include "lib/base/NeoSetter.h"
#include "lib/base/NeoStyleIF.h"
#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Modules.h"
#include "platform/ui/Themes.h"
#include "platform/win/ComCtl32.h"
#include "platform/win/WinScroll.h"
#include "platform/win/WinUser.h"

namespace {

// Keeps the scroll bars and the part of the grid in view in step. The property setters choose the
// kind of bar: the window's own, the common controls' flat ones or overlay controls. WMHScroll and
// WMVScroll turn a thumb position into a column or row, pass the message to the base grid and copy
// the outcome to the flat bars. TopLeftChanged then repaints and moves what depends on the corner
// cell. ScrollInView and the drag and flick timers work by setting the top row or left column. The
// bar code shares FScrollType, FIsFlat and FScrollBarsCopy.
constexpr Integer ScrollRange = 127;
constexpr UINT ScrollInfoMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;   // $17

// An export of the loaded common controls module, nullptr when the module or the name is missing.
template <class F>
F ComCtlProc(const char* Name) {
  // The module is only looked up, which neither loads it nor adds a reference. F must match the
  // export's real signature, as the cast checks nothing. Callers test the result and skip the call
  // when it is null.
  HMODULE module = GetModuleHandleW(u"comctl32.dll");
  return module ? reinterpret_cast<F>(GetProcAddress(module, Name)) : nullptr;
}

bool HasVertBar(TScrollStyle S) { return S == ssVertical || S == ssBoth; }
bool HasHorzBar(TScrollStyle S) { return S == ssHorizontal || S == ssBoth; }

// The proportional range of a visible fraction E: positions keep running 0 .. 127
// (nMax - nPage + 1 = 127) while nPage / (nMax + 1) = E. Single precision, as the bars expect.
struct TProportion {
  Integer Max;
  Integer Page;
};
// For E = 0.5 the quotient is 127.5 / 0.5 = 255, so Max is 255 and Page 129: the last position is
// 255 - 129 + 1 = 127 and the thumb takes 129 of 256, about half. E must stay below 1, where the
// divisor reaches zero. A negative E, from fixed cells larger than the view, can give a negative
// Page.
TProportion ProportionOf(Single E) {
  auto f = static_cast<Single>((static_cast<Double>(E) + ScrollRange) / (1.0 - static_cast<Double>(E)));
  auto max = static_cast<Integer>(std::trunc(f));
  return TProportion{max, max - (ScrollRange - 1)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SetScrollBars(TScrollStyle Value) {
  // The rest of the bar code asks this copy which bars are wanted, not the base grid. It is
  // written first, so that anything the base setter sets off already finds the new value.
  St().FScrollBarsCopy = Value;
  TCustomGrid::SetScrollBars(Value);
}

void TNeoStringGrid::SetScrollType(TScrollType Value) {
  if (AssignChanged(St().FScrollType, Value)) {
    if (Value == ssFlat || Value == ssEncarta) {
      // The order matters: InitFlatScrollBars sets FIsFlat, and the property calls made by
      // UpdateFlatScrollBars do nothing while it is false.
      St().InitFlatScrollBars();
      St().UpdateFlatScrollBars();
    } else {
      St().DoneFlatScrollBars();
    }
    if (HandleAllocated() && Value == ssMetro) {
      // The controls must be made before SetScrollBars(ssNone), which overwrites FScrollBarsCopy:
      // CreateScrollControls reads that copy to decide which of them to make. In the other order
      // neither would appear.
      St().CreateScrollControls();
      SetScrollBars(ssNone);
      // The client area grew by the bars: the overlay controls go to its new edges.
      Realign();
    } else if (HandleAllocated() && (St().vscrlctrl || St().hscrlctrl)) {
      // The change to ssMetro put ssNone into FScrollBarsCopy, so the bars to return to cannot be
      // read from it; both window bars are asked for.
      St().FreeScrollControls();
      SetScrollBars(ssBoth);
    }
  }
  St().ApplyFlatScrollStyle();
}

// Makes a control only where one is wanted and still missing, so a second call adds nothing. The
// thickness of 6 is set on the side that alignment leaves alone; the other side is stretched along
// the grid's edge.
void TNeoStringGrid::TState::CreateScrollControls() {
  auto make = [this](TScrollDirection Direction, TAlign Align) {
    auto* control = new TScrollControl(Grid);
    control->SetDirection(Direction);
    control->SetParent(Grid);
    control->SetDoubleBuffered(true);
    if (Direction == sdVertical)
      control->SetWidth(6);
    else
      control->SetHeight(6);
    control->SetAlign(Align);
    control->SetVisible(true);
    return control;
  };
  if (!vscrlctrl && HasVertBar(FScrollBarsCopy)) vscrlctrl = make(sdVertical, alRight);
  if (!hscrlctrl && HasHorzBar(FScrollBarsCopy)) hscrlctrl = make(sdHorizontal, alBottom);
}

// The pointers must be cleared: TopLeftChanged repaints whatever they point to, and
// CreateScrollControls makes a control only where the pointer is null.
void TNeoStringGrid::TState::FreeScrollControls() {
  delete vscrlctrl;
  vscrlctrl = nullptr;
  delete hscrlctrl;
  hscrlctrl = nullptr;
}

void TNeoStringGrid::SetScrollColor(TColor Value) {
  St().FScrollColor = Value;
  St().ApplyFlatScrollColor();
}

void TNeoStringGrid::SetScrollWidth(Integer Value) {
  St().FScrollWidth = Value;
  St().ApplyFlatScrollWidth();
}

void TNeoStringGrid::SetScrollHints(TScrollHintType Value) {
  if (!AssignChanged(St().FScrollHints, Value)) return;
  // The window is made on the first change to a visible hint type and kept when hints are turned
  // off again. Without a window handle none is made here, which is why the scroll handlers test
  // the pointer as well as the hint type.
  if (Value != shNone && !St().FScrollHintWnd && HandleAllocated()) St().FScrollHintWnd = new THTMLHintWindow(this);
}

// Turning the thumbs off also gives the window bars their plain page back: a page left from the
// proportional range would keep the thumb sized after the range returns to 0 .. 127.
void TNeoStringGrid::SetScrollProportional(bool Value) {
  St().FScrollProportional = Value;
  if (Value) {
    St().UpdateProportionalVertScroll();
    St().UpdateProportionalHorzScroll();
    return;
  }
  if (St().FIsFlat && St().FScrollType == ssNormal) St().DoneFlatScrollBars();
  if (!HandleAllocated()) return;
  SCROLLINFO si;
  // With SIF_PAGE alone, SetScrollInfo leaves range and position untouched. A page of 0 gives the
  // thumb its standard size.
  si.fMask = SIF_PAGE;
  si.nPage = 0;
  SetScrollInfo(GetHandle(), SB_HORZ, &si, TRUE);
  SetScrollInfo(GetHandle(), SB_VERT, &si, TRUE);
}

void TNeoStringGrid::SetScrollBarAlways(TScrollBarAlways Value) {
  St().FScrollBarAlways = Value;
  UpdateScrollBars(true);
}

// ---------------------------------------------------------------------------------------------
// The common controls' flat scroll bars
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::InitFlatScrollBars() {
  auto init = ComCtlProc<BOOL (*)(HWND)>("InitializeFlatSB");
  if (init && Grid->HandleAllocated()) init(Grid->GetHandle());
  // The flag depends on the export alone, not on the call, so it can be true before the grid has a
  // window. Code that uses the flat bars therefore also tests HandleAllocated.
  FIsFlat = init != nullptr;
}

void TNeoStringGrid::TState::DoneFlatScrollBars() {
  FIsFlat = false;
  auto done = ComCtlProc<HRESULT (*)(HWND)>("UninitializeFlatSB");
  if (done && Grid->HandleAllocated()) done(Grid->GetHandle());
}

void TNeoStringGrid::TState::FlatSetScrollProp(Integer Index, Integer Value, bool Redraw) {
  if (!FIsFlat || !Grid->HandleAllocated()) return;
  auto set = ComCtlProc<BOOL (*)(HWND, UINT, LONG_PTR, BOOL)>("FlatSB_SetScrollProp");
  if (set) set(Grid->GetHandle(), static_cast<UINT>(Index), Value, Redraw);
}

void TNeoStringGrid::TState::FlatShowScrollBar(Integer Bar, bool Show) {
  if (!FIsFlat || !Grid->HandleAllocated()) return;
  if (Bar == SB_HORZ && !HasHorzBar(FScrollBarsCopy)) return;
  if (Bar == SB_VERT && !HasVertBar(FScrollBarsCopy)) return;
  auto show = ComCtlProc<BOOL (*)(HWND, int, BOOL)>("FlatSB_ShowScrollBar");
  if (show) show(Grid->GetHandle(), Bar, Show);
}

// Does not look at FIsFlat itself; the two Sync methods test it before they call.
void TNeoStringGrid::TState::FlatSetScrollInfo(Integer Bar, const SCROLLINFO& Info, bool Redraw) {
  if (!Grid->HandleAllocated()) return;
  auto set = ComCtlProc<int (*)(HWND, int, LPCSCROLLINFO, BOOL)>("FlatSB_SetScrollInfo");
  if (set) set(Grid->GetHandle(), Bar, &Info, Redraw);
}

void TNeoStringGrid::TState::ApplyFlatScrollStyle() {
  Integer mode;
  switch (FScrollType) {
    case ssNormal: mode = FSB_REGULAR_MODE; break;
    case ssFlat: mode = FSB_FLAT_MODE; break;
    case ssEncarta: mode = FSB_ENCARTA_MODE; break;
    default: return;
  }
  FlatSetScrollProp(WSB_PROP_VSTYLE, mode, true);
  FlatSetScrollProp(WSB_PROP_HSTYLE, mode, true);
}

void TNeoStringGrid::TState::ApplyFlatScrollColor() {
  if (FScrollColor == clNone) return;
  FlatSetScrollProp(WSB_PROP_VBKGCOLOR, FScrollColor, true);
  FlatSetScrollProp(WSB_PROP_HBKGCOLOR, FScrollColor, true);
}

void TNeoStringGrid::TState::ApplyFlatScrollWidth() {
  FlatSetScrollProp(WSB_PROP_CXVSCROLL, FScrollWidth, true);
  FlatSetScrollProp(WSB_PROP_CYHSCROLL, FScrollWidth, true);
}

// The window's bar is the source and the flat bar the copy. Call this after each change to the
// window's bar, or the flat thumb stays at its old place.
void TNeoStringGrid::TState::SyncFlatVertScrollInfo() {
  if (!HasVertBar(FScrollBarsCopy) || !FIsFlat || !Grid->HandleAllocated()) return;
  SCROLLINFO si;
  si.fMask = ScrollInfoMask;
  GetScrollInfo(Grid->GetHandle(), SB_VERT, &si);
  FlatSetScrollInfo(SB_VERT, si, true);
}

void TNeoStringGrid::TState::SyncFlatHorzScrollInfo() {
  if (!HasHorzBar(FScrollBarsCopy) || !FIsFlat || !Grid->HandleAllocated()) return;
  SCROLLINFO si;
  si.fMask = ScrollInfoMask;
  GetScrollInfo(Grid->GetHandle(), SB_HORZ, &si);
  FlatSetScrollInfo(SB_HORZ, si, true);
}

void TNeoStringGrid::TState::UpdateFlatScrollBars() {
  ApplyFlatScrollStyle();
  ApplyFlatScrollColor();
  ApplyFlatScrollWidth();
  // The visible count leaves out the fixed rows, so they are added: with 20 visible and 1 fixed of
  // 21 rows, 21 < 21 is false and the bar is hidden. The columns follow the same rule. Bar data is
  // copied only for a bar that is shown.
  bool rows = Grid->GetVisibleRowCount() + Grid->GetFixedRows() < Grid->GetRowCount();
  FlatShowScrollBar(SB_VERT, rows);
  if (rows) SyncFlatVertScrollInfo();
  bool cols = Grid->GetVisibleColCount() + Grid->GetFixedCols() < Grid->GetColCount();
  FlatShowScrollBar(SB_HORZ, cols);
  if (cols) SyncFlatHorzScrollInfo();
}

// ---------------------------------------------------------------------------------------------
// Proportional thumbs
// ---------------------------------------------------------------------------------------------
Int64 TNeoStringGrid::TState::ColumnSpan(Integer From, Integer To) {
  // To is excluded, so an empty or reversed range gives 0. Each column counts with one grid line.
  // The sum is 64 bits wide because many wide columns can exceed an Integer.
  Int64 sum = 0;
  Integer line = Grid->GetGridLineWidth();
  for (Integer c = From; c < To; ++c) sum += line + Grid->GetColWidths(c);
  return sum;
}

// The base grid keeps no line in its offsets (the grid draws its own lines), so the offsets are
// the heights alone.
Int64 TNeoStringGrid::TState::RowSpan(Integer From, Integer To) {
  if (To <= From) return 0;
  // Ten rows of height 20 with a line of 1 give 10 + 200 = 210.
  return static_cast<Int64>(Grid->GetGridLineWidth()) * (To - From) + Grid->RowOffset(To) - Grid->RowOffset(From);
}

void TNeoStringGrid::TState::UpdateProportionalHorzScroll() {
  // Stands ahead of the early returns, so a visible search panel is updated even when proportional
  // thumbs are off.
  if (Grid->HandleAllocated() && FSearchPanel && FSearchPanel->GetVisible()) Grid->UpdateSearchPanel();
  TComponentState state = Grid->GetComponentState();
  if (state.Contains(csLoading) || state.Contains(csDesigning)) return;
  if (!HasHorzBar(FScrollBarsCopy) || !FScrollProportional || FScrollType == ssMetro || FScrollLock) return;
  if (!Grid->HandleAllocated()) return;
  HWND h = Grid->GetHandle();
  SCROLLINFO si;
  si.fMask = ScrollInfoMask;
  GetScrollInfo(h, SB_HORZ, &si);
  Integer line = Grid->GetGridLineWidth();
  Int64 w = Grid->GetWidth();
  if (Grid->GetVisibleRowCount() + Grid->GetFixedRows() < Grid->GetRowCount())
    w -= GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(h));
  // b is the width of the fixed columns, c that of all normal columns and d that of the normal
  // columns scrolled out on the left. With w = 400, b = 50, c = 1000 and d = 300, e is 350 / 1000
  // = 0.35, which gives Max 195 and Page 69, and the position is 300 / 600 * 128 = 64.
  Int64 b = line + ColumnSpan(0, Grid->GetFixedCols());
  Int64 c = line + ColumnSpan(Grid->GetFixedCols(), Grid->GetColCount());
  Int64 d = line + ColumnSpan(Grid->GetFixedCols(), Grid->GetLeftCol());
  // Without normal columns and without grid lines there is nothing to scroll (and nothing to
  // divide by).
  if (c == 0) return;
  auto e = static_cast<Single>(static_cast<Double>(w - b) / static_cast<Double>(c));
  // From here on the normal columns fill the view or less, and ProportionOf would divide by zero
  // or by a negative number.
  if (e >= 0.99999) return;
  Single position = static_cast<Single>(si.nPos);
  if (w < c) position = static_cast<Single>(static_cast<Double>(d) / static_cast<Double>(c - w) * 128);
  if (b + c - w < 0) return;
  TProportion p = ProportionOf(e);
  // A nearly full view makes the range explode: e = 0.99 gives Max 12799 and Page 12673. The bar
  // is then left as it is.
  if (p.Page >= 10000) return;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = p.Max;
  si.nPage = static_cast<UINT>(p.Page);
  // At the right end the quotient reaches 128 or more, since c - w leaves the fixed columns out of
  // account. The cap keeps the position within 0 .. 127.
  si.nPos = std::min(static_cast<Integer>(std::trunc(position)), ScrollRange);
  SetScrollInfo(h, SB_HORZ, &si, TRUE);
  SyncFlatHorzScrollInfo();
}

void TNeoStringGrid::TState::PlaceVertScrollBar() {
  if (!Grid->HandleAllocated()) return;
  const HWND h = Grid->GetHandle();
  const auto style = static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE));
  // Only the one style bit is changed. When it already fits, the method ends before SetWindowPos,
  // so the frame is not recalculated for nothing. SWP_FRAMECHANGED is needed because Windows does
  // not apply a changed frame style until then.
  const DWORD wanted = Grid->UseRightToLeftAlignment() ? style | WS_EX_LEFTSCROLLBAR : style & ~WS_EX_LEFTSCROLLBAR;
  if (wanted == style) return;
  SetWindowLong(h, GWL_EXSTYLE, static_cast<LONG>(wanted));
  // The client area moves over by the bar's width and keeps its size.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TNeoStringGrid::TState::UpdateProportionalVertScroll() {
  TComponentState state = Grid->GetComponentState();
  if (state.Contains(csLoading) || state.Contains(csDesigning)) return;
  if (!FScrollProportional || FScrollType == ssMetro || !HasVertBar(FScrollBarsCopy) || FScrollLock) return;
  if (!Grid->HandleAllocated() || Grid->GetVisibleRowCount() + Grid->GetFixedRows() >= Grid->GetRowCount()) return;
  HWND h = Grid->GetHandle();
  Integer line = Grid->GetGridLineWidth();
  // The horizontal bar takes its height only when the columns overflow: the visible count leaves
  // the fixed columns out, so they are added before comparing with ColCount.
  Int64 height = Grid->GetHeight();
  if (Grid->GetVisibleColCount() + Grid->GetFixedCols() < Grid->GetColCount())
    height -= GetSystemMetricsForDpi(SM_CYHSCROLL, GetDpiForWindow(h));
  Int64 b = line + RowSpan(0, Grid->GetFixedRows());
  Int64 c = line + RowSpan(Grid->GetFixedRows(), Grid->GetRowCount());
  Int64 d = line + RowSpan(Grid->GetFixedRows(), Grid->GetTopRow());
  if (c == 0) return;
  auto e = static_cast<Single>(static_cast<Double>(height - b) / static_cast<Double>(c));
  if (e >= 0.9999) return;
  // Stands when the normal rows alone would fit into the height and only the fixed rows make them
  // overflow; c - height would be zero or negative there.
  Single position = ScrollRange;
  if (height < c) position = static_cast<Single>(static_cast<Double>(d) / static_cast<Double>(c - height) * 128);
  TProportion p = ProportionOf(e);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = p.Max;
  // Fixed rows taller than the view make e negative: -0.5 gives Max 84 and Page -42. Cast to UINT
  // that would be a huge page, so 0 is sent.
  si.nPage = static_cast<UINT>(std::max(p.Page, 0));
  si.nPos = std::min(static_cast<Integer>(std::trunc(position)), ScrollRange);
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  SyncFlatVertScrollInfo();
}

// ---------------------------------------------------------------------------------------------
// Scroll messages
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::ShowScrollHint(const String& Prefix, Integer N) {
  String text = Prefix + IntToStr(N);
  if (Grid->OnScrollHint) Grid->OnScrollHint(Grid, N, text);
  TRect r = FScrollHintWnd->CalcHintRect(100, text, nullptr);
  FScrollHintWnd->SetCaption(text);
  FScrollHintWnd->SetColor(FHintColor);
  POINT p{};
  GetCursorPos(&p);
  OffsetRect(&r, p.x + 10, p.y);
  FScrollHintWnd->ActivateHint(r, text);
  FScrollHintShow = true;
}

void TNeoStringGrid::TState::HideScrollHint() {
  // Only the window handle goes; the object stays for the next drag of the thumb.
  if (FScrollHintWnd) FScrollHintWnd->ReleaseHandle();
  FScrollHintShow = false;
}

// Gives the cells under a picture at a fixed place, as column and row numbers and not pixels. A
// left of -1 means there is no such picture, and callers test for that.
TRect TNeoStringGrid::TState::BackGroundRange() {
  TBackGround* back = Grid->GetBackGround();
  TBitmap* picture = back->GetBitmap();
  if (back->GetDisplay() != bdFixed || !picture || picture->GetEmpty()) return TRect{-1, -1, -1, -1};
  const TGridCoord from = Grid->MouseCoord(back->GetLeft(), back->GetTop());
  const TGridCoord to = Grid->MouseCoord(back->GetLeft() + picture->GetWidth(), back->GetTop() + picture->GetHeight());
  return TRect{from.X, from.Y, to.X, to.Y};
}

void TNeoStringGrid::TState::WMHScroll(TMessage& Message) {
  WORD code = LOWORD(Message.WParam);
  Integer pos = HIWORD(Message.WParam);
  // With 100 columns, 1 fixed and 9 visible, 90 steps are spread over the range: position 64 gives
  // 45 + 1 = 46 and 127 gives 91, from which columns 91 .. 99 fill the view.
  auto target = [this](Integer Pos) {
    return MulDiv(Pos, Grid->GetColCount() - Grid->GetVisibleColCount() - Grid->GetFixedCols(), ScrollRange) + Grid->GetFixedCols();
  };
  if ((FScrollHints == shHorizontal || FScrollHints == shBoth) && FScrollHintWnd) {
    if (code == SB_ENDSCROLL)
      HideScrollHint();
    else if (code == SB_THUMBTRACK)
      ShowScrollHint(u"Col : ", target(pos));
  }
  if (FNavigation->GetAlwaysEdit() && EditorOpen()) Grid->HideInplaceEdit();
  if (code == SB_THUMBPOSITION && FIsFlat && Grid->GetColCount() > 0) {
    // The flat bar's thumb runs over a shorter range: map it back onto 0 .. 127.
    Integer r = Round(static_cast<Double>(Grid->GetVisibleColCount()) * 128 / Grid->GetColCount());
    if (r != 128) pos = Round(static_cast<Double>(pos) * ScrollRange / (128 - r));
    Message.WParam = MAKEWPARAM(code, static_cast<WORD>(pos));
  }
  Integer n = target(pos);
  if (code == SB_THUMBTRACK && FScrollSynch && !(FUseStyleServices && IsCustomVclStyleActive(StyleServices(), false)))
    Grid->SetLeftCol(n);
  if (Grid->GetFixedCols() == 0 && n >= Grid->GetCol()) Grid->HideInplaceEdit();
  Grid->TBaseGrid::Dispatch(Message);
  if (code == SB_ENDSCROLL) {
    if (Grid->GetBiDiMode() == bdRightToLeft && Grid->FMergeCount > 0) Grid->Invalidate();
    if (Grid->GetColCount() == 1) Grid->Repaint();
  }
  SyncFlatHorzScrollInfo();
  SyncFlatVertScrollInfo();
  if (Grid->CellHasCheckBox(Grid->GetCol(), Grid->GetRow())) Grid->HideEditor();
  Grid->UpdateFooter();
}

// The in-cell scroll bar's own messages move that bar (10 a line, 100 a page) and the cell
// follows; the grid itself does not scroll. The window procedure has already passed the message
// on to the bar.
bool TNeoStringGrid::TState::InCellScroll(TMessage& Message) {
  // For a scroll bar control LParam carries its window handle, which tells its messages from those
  // of the grid's own bar.
  if (!FScrollBar || !FScrollBar->HandleAllocated() || reinterpret_cast<HWND>(Message.LParam) != FScrollBar->GetHandle())
    return false;
  Integer old = FScrollBar->GetPosition(), pos = old;
  Integer lo = FScrollBar->GetMin(), hi = FScrollBar->GetMax();
  switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: pos = std::max(lo, old - 10); break;
    case SB_LINEDOWN: pos = std::min(hi, old + 10); break;
    case SB_PAGEUP: pos = std::max(lo, old - 100); break;
    case SB_PAGEDOWN: pos = std::min(hi, old + 100); break;
    case SB_THUMBTRACK: pos = HIWORD(Message.WParam); break;
    default: break;
  }
  FScrollBar->SetPosition(pos);
  // The position is read back from the bar, so the cell is stored, repainted and reported only
  // after a real move. At Max 250 a page down from 200 ends at 250, and another one changes
  // nothing. The message counts as handled in both cases, or the grid would scroll too.
  if (FScrollBar->GetPosition() != old) {
    Message.Result = 1;
    Grid->SetScrollPosition(FScrollCol, FScrollRow, FScrollBar->GetPosition());
    Grid->RepaintCell(Grid->RealToDisplCol(FScrollCol), FScrollRow);
    Grid->DoScrollCell(FScrollCol, FScrollRow, FScrollBar->GetMax(), FScrollBar->GetMin(), FScrollBar->GetPosition());
  }
  return true;
}

void TNeoStringGrid::TState::WMVScroll(TMessage& Message) {
  if (FDesignTime || Grid->GetComponentState().Contains(csDesigning)) {
    Grid->TBaseGrid::Dispatch(Message);
    return;
  }
  WORD code = LOWORD(Message.WParam);
  FLastScrollCode = code;
  if (InCellScroll(Message)) return;
  Integer pos = HIWORD(Message.WParam);
  // With 1000 rows, 1 fixed and 19 visible, position 64 gives 494 + 1 = 495. One thumb step then
  // covers nearly 8 rows, so not every row can be reached by the thumb.
  Integer n = MulDiv(pos, Grid->GetRowCount() - Grid->GetVisibleRowCount() - Grid->GetFixedRows(), ScrollRange) + Grid->GetFixedRows();
  if ((FScrollHints == shVertical || FScrollHints == shBoth) && FScrollHintWnd) {
    if (code == SB_ENDSCROLL)
      HideScrollHint();
    else if (code == SB_THUMBTRACK)
      ShowScrollHint(u"Row : ", n);
  }
  if (FNavigation->GetAlwaysEdit() && EditorOpen()) Grid->HideInplaceEdit();
  if (code == SB_THUMBTRACK && FScrollSynch) Grid->SetTopRow(n);
  Grid->TBaseGrid::Dispatch(Message);
  SyncFlatVertScrollInfo();
  SyncFlatHorzScrollInfo();
  if (Grid->CellHasCheckBox(Grid->GetCol(), Grid->GetRow())) Grid->HideEditor();
}

// The arguments come as maximum, minimum, position, while the event takes position, minimum,
// maximum. All three are Integers, so the compiler does not notice a mix-up.
void TNeoStringGrid::DoScrollCell(Integer ACol, Integer ARow, Integer AMax, Integer AMin, Integer APosition) {
  if (OnScrollCell) OnScrollCell(this, ACol, ARow, APosition, AMin, AMax);
}

// ---------------------------------------------------------------------------------------------
// Bringing a cell into view
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::ScrollInView(Integer ACol, Integer ARow, TScrollPosition Position) {
  if (ACol >= GetColCount() || ARow >= GetRowCount()) return;
  Integer newLeft = GetLeftCol(), newTop = GetTopRowEx();
  Integer cols = GetVisibleColCount(), rows = GetVisibleRowCount();
  // A column already in view changes neither the selected column nor the scroll position. The rows
  // are tested on their own below, so a cell can need a move in one direction only.
  if (ACol < GetLeftCol() || ACol >= GetLeftCol() + cols) {
    if (IsSelectionHidden()) UnHideSelection();
    if (ACol >= GetFixedCols() && ACol < GetAllColCount()) SetCol(ACol);
    // For column 30 with 10 columns in view the left column becomes 25 for spMiddle, 21 for
    // spTrailing and 30 for spLeading.
    switch (Position) {
      case spMiddle: newLeft = ACol - cols / 2; break;
      case spTrailing: newLeft = ACol + 1 - cols; break;
      case spLeading: newLeft = ACol; break;
    }
    newLeft = std::max(newLeft, GetFixedCols());
  }
  if (ARow < GetTopRowEx() || ARow >= GetTopRowEx() + rows) {
    if (ARow >= GetFixedRows() && ARow < GetAllRowCount()) SetRowEx(ARow);
    switch (Position) {
      case spMiddle: newTop = ARow - rows / 2; break;
      case spTrailing: newTop = ARow - rows + 1; break;
      case spLeading: newTop = ARow; break;
    }
    newTop = std::max(newTop, GetFixedRows());
  }
  // The base grid keeps the view filled: a left column or top row past the last one that fills
  // it is brought back there.
  if (newLeft > GetColCount() - cols + 1) newLeft = GetColCount() + 1 - cols;
  if (GetFixedCols() + cols < GetColCount()) SetLeftCol(std::min(newLeft, std::max(MaxLeftCol(), GetFixedCols())));
  if (newTop > GetRowCount() - rows + 1) newTop = GetRowCount() + 1 - rows;
  if (GetFixedRows() + rows >= GetRowCount()) return;
  auto setTop = [this](Integer Top) { SetTopRowEx(std::min(Top, std::max(MaxTopRow(), GetFixedRows()))); };
  if (!St().FSearchFooter->GetVisible() || GetFloatingFooter()->GetVisible()) {
    setTop(newTop);
    return;
  }
  // The search panel covers the bottom: one row up, then down until the row ends above it.
  setTop(newTop - 1);
  Integer clientBottom = GetClientRect().bottom;
  auto rowBottom = [&] {
    return RowOffset(GetFixedRows()) + RowOffset(ARow + 1) - RowOffset(GetTopRowEx());
  };
  while (rowBottom() > clientBottom && GetTopRowEx() < GetRowCount() - GetFixedRows() - St().FFixedFooters) {
    Integer top = GetTopRowEx();
    SetTopRowEx(top + 1);
    // SetTopRowEx may leave the top row where it is; without this exit the loop would then run
    // forever.
    if (GetTopRowEx() == top) break;
  }
}

// ---------------------------------------------------------------------------------------------
// The top-left cell changed
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TopLeftChanged() {
  // The cells under a fixed picture before the scroll: the range now, moved back by the scroll.
  TRect before = St().BackGroundRange();
  // A scroll from left column 3 to 5 shifts the range by -2: where columns 7 .. 9 lie under the
  // picture now, 5 .. 7 lay before. Both ranges are repainted, as the old cells carried their
  // share of the picture away with them.
  if (before.left >= 0) OffsetRect(&before, St().FOldLeftCol - GetLeftCol(), St().FOldTopRow - GetTopRow());
  TBaseGrid::TopLeftChanged();
  TGridRect sel = GetSelection();
  if (St().FSelectionRectangle && sel.Bottom > sel.Top) Invalidate();
  TRect after = St().BackGroundRange();
  if (before.left >= 0 && !(before == after)) {
    RepaintRect(before);
    RepaintRect(after);
  }
  // A tiled picture and a gradient lie over the whole grid: moved cells take new shares of them.
  TBackGround* back = GetBackGround();
  const bool tiled = back->GetDisplay() == bdTile && back->GetBitmap() && !back->GetBitmap()->GetEmpty();
  const bool gradient = (back->GetDisplay() == bdGradientHorz || back->GetDisplay() == bdGradientVert) &&
                        back->GetColorTo() != clNone;
  if (tiled || gradient) Invalidate();
  if (St().EditorOpen()) {
    // The plain text editors stay open while the grid scrolls; the other kinds are closed.
    switch (St().FEditControl) {
      case edNormal: case edCapital: case edLowerCase: case edUpperCase: case edValidChars: break;
      default: HideInplaceEdit(); break;
    }
  }
  St().SyncFlatVertScrollInfo();
  St().SyncFlatHorzScrollInfo();
  UpdateFooter();
  CellControlsUpdate(false);
  // Stored only now, because the shift of the picture's range above needs the old values. From
  // here on they serve the next scroll.
  St().FOldLeftCol = GetLeftCol();
  St().FOldTopRow = GetTopRow();
  if (GetComponentState().Contains(csDesigning)) Invalidate();
  if (TNeoStringGrid* partner = St().FSyncGrid->GetGrid()) {
    if (St().FSyncGrid->GetScrollVertical()) partner->SetTopRow(GetTopRow());
    if (St().FSyncGrid->GetScrollHorizontal()) partner->SetLeftCol(GetLeftCol());
  }
  if (St().FFocusHelper->GetEnabled() && St().CurrentCellInView() && GetEditorMode())
    St().ShowFocusWindow(CellRect(GetCol(), GetRow()));
  else
    St().MoveFocusWindow();
  for (TScrollControl* overlay : {St().vscrlctrl, St().hscrlctrl})
    if (overlay) overlay->Invalidate();
  if (St().FNavigation->GetMoveRowOnScroll()) {
    Integer top = GetTopRow(), rows = GetVisibleRowCount(), row = GetRow();
    bool atEnd = top + rows == GetRowCount();
    // With 10 rows in view and top row 20, a current row of 25 moves to 29, the last one in view,
    // and a row of 15 moves to 20. At the very top the first normal row is taken. When the view
    // ends at the last row, that row is taken even if the current one lies above the view.
    Integer target = row >= top || atEnd ? (top != GetFixedRows() ? top + rows - 1 : top) : top;
    if (target != row) SetRow(target);
  }
}

// ---------------------------------------------------------------------------------------------
// Scrolling while something is dragged near an edge
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::StopDragTimer() {
  // Clearing the pointer matters: DragOver makes a new timer only when it is null.
  delete FDragTmr;
  FDragTmr = nullptr;
}

void TNeoStringGrid::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  (void)Source;
  (void)Accept;
  TDragScrollOptions* options = GetDragScrollOptions();
  if (!options->GetActive()) {
    St().StopDragTimer();
    return;
  }
  TDragScrollDirections previous = St().FDragScrollDirection;
  St().FDragScrollDirection.Clear();
  if (State == dsDragLeave) {
    St().StopDragTimer();
    return;
  }
  TDragScrollMargins* m = options->GetMargins();
  // Up and down exclude each other, as do left and right, but a corner gives one of each. With a
  // height of 300 and a bottom margin of 20, Y = 281 scrolls down and 280 does not. Where both
  // margins overlap, up and left win.
  if (Y < m->GetTopMargin())
    St().FDragScrollDirection.Include(dsdUp);
  else if (Y > GetHeight() - m->GetBottomMargin())
    St().FDragScrollDirection.Include(dsdDown);
  if (X < m->GetLeftMargin())
    St().FDragScrollDirection.Include(dsdLeft);
  else if (X > GetWidth() - m->GetRightMargin())
    St().FDragScrollDirection.Include(dsdRight);
  if (St().FDragScrollDirection.Empty()) {
    St().StopDragTimer();
    return;
  }
  auto initial = static_cast<Cardinal>(options->GetDelays()->GetInitialDelay());
  if (!St().FDragTmr) {
    // The timer is owned by the grid's parent, which may free it; FreeNotification is there so
    // that the grid hears of it.
    St().FDragTmr = new TTimer(GetParent());
    St().FDragTmr->FreeNotification(this);
    St().FDragTmr->SetInterval(initial);
    St().FDragTmr->SetOnTimer([this](TObject* Sender) { St().DragScrollTimer(Sender); });
    St().FDragTmr->SetEnabled(true);
  } else if (!previous.Empty()) {
    St().FDragTmr->SetInterval(initial);   // starts the wait again
  }
}

void TNeoStringGrid::TState::DragScrollTimer(TObject* Sender) {
  (void)Sender;
  TDragScrollOptions* options = Grid->GetDragScrollOptions();
  if (!options->GetActive()) {
    StopDragTimer();
    return;
  }
  // The first tick came after the initial delay; from now on the shorter or longer repeat delay
  // applies, until a DragOver sets the initial one again.
  FDragTmr->SetInterval(static_cast<Cardinal>(options->GetDelays()->GetRepeatDelay()));
  // The event gets this copy, so the field stays as DragOver left it. A refusal skips this tick
  // only, and the timer goes on asking.
  TDragScrollDirections directions = FDragScrollDirection;
  if (Grid->OnDragScroll) {
    bool canScroll = true;
    Grid->OnDragScroll(Grid, Grid->GetTopRow(), Grid->GetLeftCol(), directions, canScroll);
    if (!canScroll) return;
  }
  // Each tick moves by one row or column at most in each direction. With 100 rows and 10 visible
  // the way down ends at top row 90, where 90 + 10 is no longer below 100.
  if (directions.Contains(dsdUp) && Grid->GetTopRow() > Grid->GetFixedRows()) Grid->SetTopRow(Grid->GetTopRow() - 1);
  if (directions.Contains(dsdDown) && Grid->GetTopRow() + Grid->GetVisibleRowCount() < Grid->GetRowCount()) Grid->SetTopRow(Grid->GetTopRow() + 1);
  if (directions.Contains(dsdLeft) && Grid->GetLeftCol() > Grid->GetFixedCols()) Grid->SetLeftCol(Grid->GetLeftCol() - 1);
  if (directions.Contains(dsdRight) && Grid->GetVisibleColCount() + Grid->GetLeftCol() < Grid->GetColCount())
    Grid->SetLeftCol(Grid->GetLeftCol() + 1);
}

// ---------------------------------------------------------------------------------------------
// Flick scroll
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::TState::StartFlickScroll(bool Vertical, Integer Delta) {
  // Delta is the move per tick, negative for up or left: a Delta of 2 makes 20 rows in 10 ticks,
  // about 100 ms in all. A new flick during a running one replaces its delta and starts the count
  // at 10 again, on the same timer.
  FScrollDelta = Delta;
  FScrollSteps = 10;
  if (!FScrollTimer) FScrollTimer = new TTimer(Grid);
  FScrollVert = Vertical;
  FScrollEnd = true;
  FScrollTimer->SetInterval(10);
  FScrollTimer->SetEnabled(true);
  FScrollTimer->SetOnTimer([this](TObject* Sender) { FlickScrollTimer(Sender); });
}

void TNeoStringGrid::TState::FlickScrollTimer(TObject* Sender) {
  (void)Sender;
  // A tick after the last step must not count down further: below zero the counter would miss the
  // test for 0 that stops the timer.
  if (FScrollSteps == 0) return;
  if (FScrollVert)
    Grid->SetTopRow(std::max(Grid->GetFixedRows(), Grid->GetTopRow() + FScrollDelta));
  else
    Grid->SetLeftCol(std::max(Grid->GetFixedCols(), Grid->GetLeftCol() + FScrollDelta));
  --FScrollSteps;
  FScrollEnd = false;
  if (FScrollSteps == 0 && FScrollTimer) FScrollTimer->SetEnabled(false);
}
