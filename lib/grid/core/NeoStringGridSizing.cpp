// TNeoStringGrid: column and row sizing beyond the base grid: stretching columns to the client
// width, scaling the other columns (rows) after a mouse resize, widths that follow the grid's
// width, the count- and size-change notifications, the size message, and the search panel at
// the bottom of the client area.
#include <algorithm>
#include <cmath>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/Forms.h"
#include "platform/win/WinScroll.h"
#include "platform/win/WinUser.h"

namespace {

bool HasVertBar(TScrollStyle S) { return S == ssVertical || S == ssBoth; }
bool HasHorzBar(TScrollStyle S) { return S == ssHorizontal || S == ssBoth; }
// A missing Application counts as not terminating, so the sizing code also runs where no
// Application object exists.
bool Terminating() { return Application && Application->GetTerminated(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Stretching
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::StretchRightColumn() { St().DoStretchColumn(GetColCount() - 1, -1); }

// Both switches go on before the call because DoStretchColumn returns at once while Stretch is
// off. They stay on afterwards, so later size and width changes spread the columns again.
void TNeoStringGrid::StretchColumns() {
  St().FColumnSize->SetStretchAll(true);
  St().FColumnSize->SetStretch(true);
  St().DoStretchColumn(-1, -1);
}

// Returns without changing a width while the grid loads or is torn down, for an index out of
// range, while Stretch is off, or when a stretch is already running. With StretchAll the Index
// picks no column: all normal columns share the width.
void TNeoStringGrid::TState::DoStretchColumn(Integer Index, Integer Width) {
  TComponentState state = Grid->GetComponentState();
  if (state.Contains(csLoading) || state.Contains(csDestroying) || FGridDestroying || Terminating()) return;
  // An empty grid gets past this test with Index -1; the column count test below stops it.
  if (Index < -1 || Index >= Grid->GetColCount()) return;
  TRect client = Grid->GetClientRect();
  if (Width == -1) Width = client.right - client.left;
  if (Index == -1) Index = Grid->GetColCount() - 1;
  if (Grid->GetColCount() == 0 || !FColumnSize->GetStretch() || FIsColChanging) return;
  // Setting widths can lead back here through ColWidthsChanged. FIsColChanging refuses the nested
  // stretch, and the cleared FColchgFlg keeps ColWidthsChanged from asking for one.
  FIsColChanging = true;
  FColchgFlg = false;
  // Releases both flags on each way out, early returns included; a flag left set would block later
  // stretches.
  TScopeGuard done([this] {
    FColchgFlg = true;
    FIsColChanging = false;
  });
  if (Grid->GetColCount() == 1) {
    Grid->SetColWidths(0, client.right);
    return;
  }
  Integer last = Grid->GetColCount() - FFixedRightCols - 1;
  if (FColumnSize->GetStretchAll()) {
    // Normal columns only: the fixed columns on the left and on the right keep their widths. The
    // test below also keeps the division by n from meeting zero.
    Integer n = Grid->GetColCount() - Grid->GetFixedCols() - FFixedRightCols;
    if (n <= 0) return;
    Integer avail = Width - FixedColumnsWidth();
    // The remainder goes out one pixel at a time from the left so that the widths add up to avail.
    // With Width 500, fixed columns of 40 and three normal columns, avail is 460 and the widths
    // are 154, 153 and 153.
    for (Integer c = Grid->GetFixedCols(); c <= last; ++c)
      Grid->SetColWidths(c, avail / n + (c - Grid->GetFixedCols() < avail % n ? 1 : 0));
    return;
  }
  // Fixed columns count here too, since the stretched column gets just what all the others leave.
  Integer others = 0;
  for (Integer c = 0; c < Grid->GetColCount(); ++c)
    if (c != Index) others += Grid->GetColWidths(c);
  if (client.right < others) {
    // The other columns alone overflow: only a grid scrolled fully left gives it the default.
    if (Grid->GetLeftCol() == Grid->GetFixedCols()) Grid->SetColWidths(Index, Grid->GetDefaultColWidth());
  } else {
    // With Width 400 and others 320 the column becomes 80 wide; when the others fill Width exactly
    // it becomes 0.
    Grid->SetColWidths(Index, Width - others);
  }
}

Integer TNeoStringGrid::TState::FixedColumnsWidth() {
  Integer sum = 0;
  for (Integer c = 0; c < Grid->GetFixedCols(); ++c) sum += Grid->GetColWidths(c);
  // Starting no earlier than FixedCols keeps a column from being counted twice when the two fixed
  // ranges overlap: with 3 columns, 2 fixed left and 2 fixed right, this loop starts at 2, not 1.
  for (Integer c = std::max(Grid->GetFixedCols(), Grid->GetColCount() - FFixedRightCols); c < Grid->GetColCount(); ++c)
    sum += Grid->GetColWidths(c);
  return sum;
}

// ---------------------------------------------------------------------------------------------
// Notifications of the base grid
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::SizeChanged(Integer OldColCount, Integer OldRowCount) {
  TComponentState state = GetComponentState();
  if (!GetParent() || state.Contains(csLoading) || state.Contains(csReading) || Terminating()) {
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
    return;
  }
  // The stretch comes first, so the base grid's handling and the scroll bar tests below work with
  // the final widths.
  if (HandleAllocated() && St().FColumnSize->GetStretch()) St().DoStretchColumn(St().FColumnSize->GetStretchColumn(), -1);
  TBaseGrid::SizeChanged(OldColCount, OldRowCount);
  if (!HandleAllocated()) return;
  // Fixed rows always take up view, so they are added to the visible ones: 10 visible and 1 fixed
  // of 20 rows need a bar. The column test below works alike.
  bool rows = GetVisibleRowCount() + GetFixedRows() < GetRowCount();
  St().FlatShowScrollBar(SB_VERT, rows);
  St().SyncFlatVertScrollInfo();
  bool cols = GetVisibleColCount() + GetFixedCols() < GetColCount();
  St().FlatShowScrollBar(SB_HORZ, cols);
  St().SyncFlatHorzScrollInfo();
}

// Records what a resize starts from. ColWidthsChanged divides the new width by StartWidth to get
// the factor for the other columns, so a start width of 0 means no scaling.
void TNeoStringGrid::SetColumnSizing(Integer ACol, Integer StartWidth) {
  St().FColclicked = ACol;
  St().FColclickedsize = StartWidth;
}

// The row counterpart, read by RowHeightsChanged.
void TNeoStringGrid::SetRowSizing(Integer ARow, Integer StartHeight) {
  St().FRowclicked = ARow;
  St().FRowclickedsize = StartHeight;
}

void TNeoStringGrid::ColWidthsChanged() {
  // FColchgFlg is off while DoStretchColumn sets widths, so the stretch does not start itself
  // again.
  if (St().FColchgFlg && HandleAllocated()) St().DoStretchColumn(St().FColumnSize->GetStretchColumn(), -1);
  if (GetComponentState().Contains(csDesigning)) St().HideScrollHint();
  TBaseGrid::ColWidthsChanged();
  St().FColSizeFlg = true;
  if (St().FColSized && St().FMouseActions->GetAllColumnSize() && St().FColclickedsize > 0) {
    // Cleared while the other columns are set, so that a nested run of this method neither scales
    // again nor reports the end of the sizing. It is set again afterwards because each run of this
    // method ends by clearing it.
    St().FColSized = false;
    // A column dragged from 100 to 150 gives 1.5, so a neighbour of 80 becomes 120. The loop
    // leaves out the left fixed columns and the dragged one, which already has its width.
    Double f = static_cast<Double>(GetColWidths(St().FColclicked)) / St().FColclickedsize;
    for (Integer c = GetFixedCols(); c < GetColCount(); ++c)
      if (c != St().FColclicked) SetColWidths(c, Round(GetColWidths(c) * f));
    St().FColSized = true;
  }
  if (St().FColSized) {
    if (OnEndColumnSize) OnEndColumnSize(this, St().FColclicked);
    Integer w = GetColWidths(St().FColclicked);
    DoColumnSized(St().FColclicked, w);
    // If w and the grid's width differ after the notification, w is applied with FColSized off, so
    // the correction is not reported as a second sizing.
    if (w != GetColWidths(St().FColclicked)) {
      St().FColSized = false;
      SetColWidths(St().FColclicked, w);
    }
    if (St().FColSized) {
      St().FColclicked = -1;
      St().FRowclicked = -1;
    }
  }
  St().UpdateCellEditor();
  St().FColSized = false;
  if (CellHasCheckBox(GetCol(), GetRow())) HideEditor();
  UpdateFooter();
  CellControlsUpdate(false);
  if (St().FColumnSize->GetStretch() && St().FScrollProportional && St().FScrollType != ssMetro) St().UpdateProportionalVertScroll();
}

// Every normal row but the sized one is scaled, and then the sized height of the first normal row
// becomes the default height, which the base grid gives every normal row: the result is that
// height everywhere, so it is computed once instead of per row (a million rows stay cheap).
void TNeoStringGrid::RowHeightsChanged() {
  if (GetComponentState().Contains(csDesigning)) St().HideScrollHint();
  TBaseGrid::RowHeightsChanged();
  // A sizing that started at height 0 has no factor to scale by.
  if (St().FRowSized && St().FMouseActions->GetAllRowSize() && St().FRowclickedsize > 0 && GetFixedRows() < GetRowCount()) {
    // Off during the changes below, so that a nested run of this method does not scale or report
    // again; set back for the report that follows.
    St().FRowSized = false;
    // The current row is remembered and put back after the default height is set, in case that
    // moved it.
    Integer row = GetRow();
    BeginUpdate();
    Double f = static_cast<Double>(GetRowHeights(St().FRowclicked)) / St().FRowclickedsize;
    // Fixed rows are not scaled. Their heights are saved here and written back after the default
    // height is set, which could overwrite them.
    std::vector<Integer> fixed;
    for (Integer r = 0; r < GetFixedRows(); ++r) fixed.push_back(GetRowHeights(r));
    Integer first = GetFixedRows();
    // The sized row already has its final height, so the factor must not be applied to it again.
    // Dragging a row from 20 to 30 gives 1.5: a first normal row of 24 yields 36, but if it is the
    // dragged row itself the result is 30, not 45.
    Integer height = St().FRowclicked == first ? GetRowHeights(first) : Round(GetRowHeights(first) * f);
    SetDefaultRowHeight(height);
    for (Integer r = 0; r < static_cast<Integer>(fixed.size()); ++r) SetRowHeights(r, fixed[static_cast<std::size_t>(r)]);
    if (GetRow() != row) SetRow(row);
    EndUpdate();
    St().FRowSized = true;
  }
  if (St().FRowSized) {
    if (OnEndRowSize) OnEndRowSize(this, St().FRowclicked);
    St().FColclicked = -1;
    St().FRowclicked = -1;
  }
  St().FRowSized = false;
  St().UpdateCellEditor();
  if (CellHasCheckBox(GetCol(), GetRow())) HideEditor();
  CellControlsUpdate(false);
}

// ---------------------------------------------------------------------------------------------
// Widths that follow the grid's width
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::InitOrigColSizes() {
  // Records the widths and the reference size that SynchColumnWidths scales from. Clearing first
  // lets a repeated call start a new record. Until FOldSize is above 0, WMSize does no scaling.
  St().FOrigColSizes->Clear();
  for (Integer c = 0; c < GetColCount(); ++c) St().FOrigColSizes->Add(GetColWidths(c));
  St().FOldSize = GetBorderStyle() == bsSingle ? GetWidth() : GetWidth() + 2;
  // When fixed columns keep their widths, their share must not take part in the scaling factor.
  if (St().FColumnSize->GetSynchNormalCellsOnly()) St().FOldSize -= St().FixedColumnsWidth();
  if (GetOptions().Contains(goVertLine)) St().FOldSize += 1 - GetColCount();
}

// The widths are truncated; what truncation loses goes to the last column of the run, so the run
// keeps filling the width.
void TNeoStringGrid::TState::SynchColumnWidths(Integer AWidth) {
  bool normalOnly = FColumnSize->GetSynchNormalCellsOnly();
  Integer a = normalOnly ? FixedColumnsWidth() : 0;
  Integer b = Grid->GetOptions().Contains(goVertLine) ? Grid->GetColCount() - 1 - Grid->GetFixedCols() : 0;
  Grid->HideInplaceEdit();
  // The factor relates the new width to the recorded one and is applied to the recorded column
  // widths, not the current ones, so rounding does not build up over many resizes.
  Double f = static_cast<Double>(AWidth - a - b - (Grid->GetBorderStyle() == bsSingle ? 2 : 4)) / FOldSize;
  Integer from = normalOnly ? Grid->GetFixedCols() : 0;
  Integer to = normalOnly ? Grid->GetColCount() - FFixedRightCols - 1 : Grid->GetColCount() - 1;
  Double lost = 0;
  Integer lastSet = -1;
  // The list's count bounds the loop as well: columns added since the record was made have no
  // entry and keep their widths.
  for (Integer c = from; c <= to && c < FOrigColSizes->GetCount(); ++c) {
    Double scaled = FOrigColSizes->GetInteger(c) * f;
    auto w = static_cast<Integer>(std::trunc(scaled));
    // With a factor of 0.5, widths 50, 51 and 53 become 25, 25 and 26; the two lost halves add up
    // to 1, which makes the last one 27 and the sum 77, half of 154.
    lost += scaled - w;
    Grid->SetColWidths(c, w);
    lastSet = c;
  }
  // lastSet stays -1 when the run is empty, and then there is no column to take the lost pixels.
  if (lastSet >= 0) Grid->SetColWidths(lastSet, Grid->GetColWidths(lastSet) + static_cast<Integer>(std::trunc(lost)));
}

// ---------------------------------------------------------------------------------------------
// The size message
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::WMSize(TMessage& Message) {
  // A size message that arrives while the stretch below is running is answered as handled and
  // otherwise ignored, which prevents recursion.
  if (St().FInWMSize) {
    Message.Result = 1;
    return;
  }
  UpdateSearchPanel();
  // The low word of LParam in a size message is the new client width.
  auto width = static_cast<Integer>(LOWORD(static_cast<std::uintptr_t>(Message.LParam)));
  if (St().FOldSize > 0 && St().FColumnSize->GetSynchWithGrid()) St().SynchColumnWidths(width);
  bool proportional = St().FScrollProportional && St().FScrollType != ssMetro;
  // Without stretching, or with a horizontal bar that always shows, the base grid handles the
  // message and the columns are not stretched here.
  if (!St().FColumnSize->GetStretch() || St().FScrollBarAlways == saHorz || St().FScrollBarAlways == saBoth) {
    TBaseGrid::Dispatch(Message);
    if (proportional) {
      St().UpdateProportionalHorzScroll();
      St().UpdateProportionalVertScroll();
    }
    if (!St().FDisableSize) {
      // Showing or hiding a bar changes the client area and can send another size message; the
      // flag keeps that one from working on the bars again.
      St().FDisableSize = true;
      TScopeGuard reset([this] { St().FDisableSize = false; });
      St().ShowWindowBarsAfterSize();
    }
    return;
  }
  St().FInWMSize = true;
  Integer index = St().FColumnSize->GetStretchColumn() == -1 ? GetColCount() - 1 : St().FColumnSize->GetStretchColumn();
  Integer others = 0;
  for (Integer c = 0; c < GetColCount(); ++c)
    if (c != index) others += GetColWidths(c);
  bool stretched = false;
  // Stretching needs room left over by the other columns. Without it the widths stay as they are,
  // and OnGridResize is not fired below.
  if (others < width) {
    St().DoStretchColumn(St().FColumnSize->GetStretchColumn(), width);
    stretched = true;
  }
  St().FInWMSize = false;
  if (HandleAllocated()) {
    HWND h = GetHandle();
    // The index column's width is read after the stretch, so the bar goes away when the columns
    // now fit.
    if (HasHorzBar(St().FScrollBarsCopy) && St().FScrollBarAlways == saNone)
      ShowScrollBar(h, SB_HORZ, width < others + GetColWidths(index));
    if (HasVertBar(St().FScrollBarsCopy)) {
      if (St().FScrollBarAlways == saNone)
        ShowScrollBar(h, SB_VERT, GetVisibleRowCount() < GetRowCount() - GetFixedRows());
      else if (St().FScrollBarAlways == saVert)
        ShowScrollBar(h, SB_VERT, TRUE);
    }
  }
  if (proportional) {
    St().UpdateProportionalHorzScroll();
    St().UpdateProportionalVertScroll();
  }
  if (stretched && St().FScrollBarAlways == saNone && OnGridResize) OnGridResize(this);
  if (GetFloatingFooter()->GetVisible()) {
    TBaseGrid::Dispatch(Message);
    return;
  }
  // The base grid does not see the message; the control still takes its new size.
  UpdateBounds();
  Message.Result = 1;
}

void TNeoStringGrid::TState::ShowWindowBarsAfterSize() {
  SyncFlatVertScrollInfo();
  SyncFlatHorzScrollInfo();
  FlatShowScrollBar(SB_HORZ, Grid->GetVisibleColCount() + Grid->GetFixedCols() < Grid->GetColCount());
  FlatShowScrollBar(SB_VERT, Grid->GetVisibleRowCount() + Grid->GetFixedRows() < Grid->GetRowCount());
  if (!Grid->HandleAllocated()) return;
  // Comes last because the flat bar calls above go by cell counts alone; a bar that
  // FScrollBarsCopy does not include is hidden here whatever they did.
  if (!HasHorzBar(FScrollBarsCopy)) ShowScrollBar(Grid->GetHandle(), SB_HORZ, FALSE);
  if (!HasVertBar(FScrollBarsCopy)) ShowScrollBar(Grid->GetHandle(), SB_VERT, FALSE);
}

// ---------------------------------------------------------------------------------------------
// The search panel
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::UpdateSearchPanel() {
  if (!HandleAllocated() || !St().FSearchPanel || !St().FSearchPanel->GetVisible()) return;
  // The base rectangle is needed here: the grid's own GetClientRect is cut off at the top of the
  // panel being placed.
  TRect client = TBaseGrid::GetClientRect();
  Int64 total = ColOffset(GetColCount());
  // The list of a grid dropdown whose columns size with the popup shows no horizontal bar.
  bool sizeWithDropDown = false;
  if (GetParent())
    if (auto* dropDown = dynamic_cast<TCustomNeoGridDropDown*>(GetParent()->GetOwner()))
      sizeWithDropDown = dropDown->GetColumnSizeWithDropDown();
  Integer height = GetSearchFooterHeight();
  Integer clientWidth = client.right - client.left;
  bool barBelow = (clientWidth < total && !sizeWithDropDown) || St().FScrollBarAlways == saHorz || St().FScrollBarAlways == saBoth;
  // Measured up from the grid's full height, with room for a horizontal bar: height 300, footer 24
  // and a bar of 17 put the top at 259.
  Integer top = GetHeight() - height - (barBelow ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  St().FSearchPanel->SetBounds(client.left, top, clientWidth, St().FSearchPanel->GetHeight());
}

TRect TNeoStringGrid::GetClientRect() {
  TRect r = TBaseGrid::GetClientRect();
  // The panel takes space only while footer and panel are both visible and the panel is a child of
  // this grid. The minimum keeps a panel placed lower than the client area from enlarging it.
  if (St().FSearchFooter && St().FSearchFooter->GetVisible() && St().FSearchPanel && St().FSearchPanel->GetVisible() &&
      St().FSearchPanel->GetParent() == this)
    r.bottom = std::min(r.bottom, St().FSearchPanel->GetTop());
  return r;
}
