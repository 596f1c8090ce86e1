// TNeoStringGrid: window creation, loading, assignment, resizing, bounds, scroll bars and the
// wheel; the unit's start-up.
#include <algorithm>

#include "lib/base/NeoStyleIF.h"
#include "lib/base/NeoXPVS.h"
#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/cells/NeoGridProgressAppearance.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/NeoStringGridUnitInternal.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Units.h"
#include "platform/win/WinScroll.h"
#include "platform/win/WinUser.h"

namespace {
// CreateWnd starts the timer under this id and DestroyWnd stops it by the same id, so the two must
// agree. Timer ids are local to a window.
constexpr UINT_PTR GridTimerId = 111;
constexpr UINT GridTimerMs = 500;
// Given to both FScrollBar and FPaintScrollBar in CreateWnd as it stands, with no scaling by
// FDPIScale.
constexpr Integer GridScrollBarWidth = 17;
constexpr UINT WheelPageScroll = 0xFFFFFFFF;   // SPI_GETWHEELSCROLLLINES: a page per notch
}  // namespace

// ---------------------------------------------------------------------------------------------
// Window creation
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::CreateHandle() {
  // The base call comes first because RegisterWindow needs the window to exist. It runs for each
  // handle made here, so a recreated window is registered again.
  TBaseGrid::CreateHandle();
  St().FDragDropSettings->RegisterWindow();
}

// Runs for each window the grid gets, not once per grid, so each step must bear repeating. Objects
// that outlive the window, such as the scroll hint window, are made only when absent, while panels
// and scroll bars are parented again.
void TNeoStringGrid::CreateWnd() {
  // A grid being destroyed gets no window here, so code that runs after this call must not count
  // on a handle.
  if (St().FGridDestroying) return;
  // Taken once at the start. While the grid is loading, colours, the default font and the flat
  // scroll bars are left alone; Loaded makes the colour call itself once the stored properties are
  // in.
  bool loading = GetComponentState().Contains(csLoading);
  TBaseGrid::CreateWnd();
  St().PlaceVertScrollBar();

  if (GetParent() && !GetComponentState().Contains(csDesigning)) {
    if (!loading) AdaptStyleServicesColors(false);
    if (St().FScrollHints != shNone && !St().FScrollHintWnd) St().FScrollHintWnd = new THTMLHintWindow(this);
    if (St().FScrollType == ssMetro) St().CreateScrollControls();
    // Either bar may be null. Each is made invisible before it gets its parent, so it does not
    // show up when it joins the grid's window.
    for (TScrollBar* bar : {St().FScrollBar, St().FPaintScrollBar}) {
      if (!bar) continue;
      bar->SetKind(sbVertical);
      bar->SetVisible(false);
      bar->SetTabStop(false);
      bar->SetParent(this);
      bar->SetWidth(GridScrollBarWidth);
    }
    St().FDPIScale = ControlScaleFactor(this, nullptr);
  }

  if (St().FFooterPanel) {
    St().FFooterPanel->SetParent(this);
    St().FFooterPanel->SetVisible(GetFloatingFooter()->GetVisible());
  }
  if (St().FSearchPanel) {
    St().FSearchPanel->SetParent(this);
    bool visible = St().FSearchFooter->GetVisible();
    St().FSearchPanel->SetVisible(visible);
    // A hidden search panel gets height 0, so its height alone tells that it takes no room.
    St().FSearchPanel->SetHeight(visible ? GetSearchFooterHeight() : 0);
  }

  // A rich edit made before the grid had a window could not take its transparent style then.
  if (St().FRichEdit) SetWindowTransparentStyle(St().FRichEdit->GetHandle());
  if (St().FColumnSize->GetSave()) LoadColSizes();
  SetTimer(GetHandle(), GridTimerId, GridTimerMs, nullptr);
  if (St().FBalloon->GetEnable()) BalloonInit();

  // True only for a grid newly placed in the designer. One read from a form has FLoaded set by
  // Loaded, or is still loading, and so keeps its stored font.
  if (St().FDesignTime && !St().FLoaded && !loading) {
    GetFont()->SetName(u"Tahoma");
    SetParentFont(true);
  }
  // The flag can only drop here: once false, it stays false when the window is made again.
  // NeoXPVS::IsThemeActive is a function pointer that may be null, so it is tested before the
  // call.
  St().FIsWinXP = St().FIsWinXP && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive();
  InitWheelScrollLines(true);
  if (St().FScrollType != ssNormal && !loading) {
    // Metro is left out of InitFlatScrollBars because it has its own controls, made above by
    // CreateScrollControls. UpdateFlatScrollBars runs for both kinds.
    if (St().FScrollType != ssMetro) St().InitFlatScrollBars();
    St().UpdateFlatScrollBars();
  }
}

void TNeoStringGrid::DestroyWnd() {
  // The timer has to go while the handle is still valid, so this precedes the base call.
  // HandleAllocated is asked first because GetHandle would otherwise create a window just to stop
  // a timer.
  if (HandleAllocated()) KillTimer(GetHandle(), GridTimerId);
  TBaseGrid::DestroyWnd();
  if (!St().FDesignTime) BalloonDone();
}

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Loaded() {
  // The base call comes first, so the rest works on a grid whose stored properties are complete.
  // What follows takes the loaded state as the starting point for later changes.
  TBaseGrid::Loaded();
  St().FOldCursor = GetCursor();
  St().FDragDropSettings->CopyAcceptFlags();
  for (Integer i = 0; i < St().FColumnHeaders->GetCount(); ++i) SetCells(i, 0, St().FColumnHeaders->GetStrings(i));
  // Column headers go into row 0 and row headers into column 0. Both loops write cell (0, 0) when
  // both lists have entries, and the row header wins because it is written last.
  for (Integer i = 0; i < St().FRowHeaders->GetCount(); ++i) SetCells(0, i, St().FRowHeaders->GetStrings(i));
  // Must come before FInitialColSizes is filled below, so that widths changed here count as the
  // initial ones.
  if (St().FColumnSize->GetSave()) LoadColSizes();

  St().FFixedRowsMin = GetFixedRows();
  St().FFixedColsMin = GetFixedCols();
  St().FOldLeftCol = GetFixedCols();
  St().FMinRowHeight = GetDefaultRowHeight();
  St().FMinColWidth = 10;
  St().FMaxColCount = GetColCount();
  St().FMaxRowCount = GetRowCount();
  St().FLoaded = true;
  AdaptStyleServicesColors(false);

  if (GetOptions().Contains(goAlwaysShowEditor)) {
    // The option is turned into the navigation setting and then taken out of the options, so after
    // loading FNavigation alone holds this choice.
    St().FNavigation->SetAlwaysEdit(true);
    SetOptions(GetOptions() - goAlwaysShowEditor);
  }
  // Calls the handler by hand so that it sees the search footer's settings as loaded. The handler
  // may be unset.
  if (St().FSearchFooter->OnChange) St().FSearchFooter->OnChange(St().FSearchFooter.get());
  UpdateScrollBars(false);
  // No cell has a negative index, so this rectangle stands for no cells at all.
  St().FDisjunctRect = TRect{-1, -1, -1, -1};
  // Sized before the loop because the loop writes by index. Entry c holds the width of column c as
  // it was at load time.
  St().FInitialColSizes.resize(static_cast<std::size_t>(GetColCount()));
  for (Integer c = 0; c < GetColCount(); ++c) St().FInitialColSizes[static_cast<std::size_t>(c)] = GetColWidths(c);
  // Starts as the identity order: three columns give 0, 1, 2. The list is cleared first so that
  // entries already there do not shift the positions.
  St().FColumnOrder->Clear();
  for (Integer c = 0; c < GetColCount(); ++c) St().FColumnOrder->Add(c);
  // Without a window this step and the balloon set-up are skipped; CreateWnd does both when it
  // makes one.
  if (St().FSearchPanel && St().FSearchFooter->GetVisible() && HandleAllocated()) St().FSearchPanel->SetVisible(true);
  if (St().FBalloon->GetEnable() && HandleAllocated()) BalloonInit();
}

// ---------------------------------------------------------------------------------------------
// Assignment
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TNeoStringGrid*>(Source);
  if (!s) return;
  GetFont()->Assign(s->GetFont());
  St().FActiveCellColor = s->St().FActiveCellColor;
  St().FActiveCellColorTo = s->St().FActiveCellColorTo;
  St().FActiveCellFont->Assign(s->St().FActiveCellFont.get());
  St().FActiveCellShow = s->St().FActiveCellShow;
  St().FAutoColor->Assign(s->St().FAutoColor.get());
  SetActiveRowShow(s->GetActiveRowShow());
  SetAlign(s->GetAlign());
  St().FFilterDropDown->Assign(s->St().FFilterDropDown.get());
  St().FAnchorHint = s->St().FAnchorHint;
  // The switch alone: the columns are sized when the switch is set, not from the cells to come.
  St().FAutoSizeEx = s->St().FAutoSizeEx;
  St().FMouseActions->Assign(s->St().FMouseActions.get());
  St().FNavigation->Assign(s->St().FNavigation.get());
  St().FGrouping->Assign(s->St().FGrouping.get());
  St().FSearchFooter->Assign(s->St().FSearchFooter.get());
  GetPrintSettings()->Assign(s->GetPrintSettings());
  St().FFilter->Assign(s->St().FFilter.get());
  GetHTMLSettings()->Assign(s->GetHTMLSettings());
  St().FBands->Assign(s->St().FBands.get());
  St().FBackGround->Assign(s->St().FBackGround.get());
  St().FCellNode->Assign(s->St().FCellNode.get());
  St().FSortSettings->Assign(s->St().FSortSettings.get());
  St().FDragScrollOptions->Assign(s->St().FDragScrollOptions.get());
  St().FDragDropSettings->Assign(s->St().FDragDropSettings.get());
  St().FProgressAppearance->Assign(s->St().FProgressAppearance.get());
  St().FColumnSize->Assign(s->St().FColumnSize.get());
  St().FSyncGrid->Assign(s->St().FSyncGrid.get());
  St().FFocusHelper->Assign(s->St().FFocusHelper.get());
  St().FFilterEdit->Assign(s->St().FFilterEdit.get());
  St().FHoverButtons->Assign(s->St().FHoverButtons.get());
  St().FShowModified->Assign(s->St().FShowModified.get());
  St().FControlLook->Assign(s->St().FControlLook.get());
  St().FBalloon->Assign(s->St().FBalloon.get());
  St().FOfficeHint->Assign(s->St().FOfficeHint.get());
  St().FFixedRowAlways = s->St().FFixedRowAlways;
  St().AssignSettings(s);
  AssignCells(s);
}

// Mixes two ways of copying. Values written straight to a field run no setter code, while those
// set through Grid do whatever the setter does. Swapping one form for the other changes what
// happens during an assignment.
void TNeoStringGrid::TState::AssignSettings(TNeoStringGrid* s) {
  // The counts come first: the width and height loops below run to this grid's counts and read the
  // source at the same indexes, so they rely on both grids being the same size.
  Grid->SetColCount(s->GetColCount());
  Grid->SetRowCount(s->GetRowCount());
  Grid->SetFixedRows(s->GetFixedRows());
  Grid->SetFixedCols(s->GetFixedCols());
  // Default sizes are set before single widths and heights, so a default that resets the sizes
  // cannot undo the copied ones.
  Grid->SetDefaultColWidth(s->GetDefaultColWidth());
  Grid->SetDefaultRowHeight(s->GetDefaultRowHeight());
  Grid->SetFixedRowHeight(s->GetFixedRowHeight());
  Grid->SetFixedColWidth(s->GetFixedColWidth());
  FInvalidEntryTitle = s->St().FInvalidEntryTitle;
  FInvalidEntryIcon = s->St().FInvalidEntryIcon;
  FInvalidEntryText = s->St().FInvalidEntryText;
  Grid->SetOptions(s->GetOptions());
  // With a default width of 64 in both grids and one source column at 120, only that column is
  // written.
  for (Integer c = 0; c < Grid->GetColCount(); ++c)
    if (Grid->GetColWidths(c) != s->GetColWidths(c)) Grid->SetColWidths(c, s->GetColWidths(c));
  FColumnHeaders->Assign(s->St().FColumnHeaders.get());
  // A million rows of the default height cost nothing: only heights that differ are written.
  for (Integer r = 0; r < Grid->GetRowCount(); ++r)
    if (Grid->GetRowHeights(r) != s->GetRowHeights(r)) Grid->SetRowHeights(r, s->GetRowHeights(r));
  FScrollProportional = s->St().FScrollProportional;
  FScrollSynch = s->St().FScrollSynch;
  FScrollWidth = s->St().FScrollWidth;
  FScrollHints = s->St().FScrollHints;
  FScrollBarAlways = s->St().FScrollBarAlways;
  Grid->SetScrollBars(s->GetScrollBars());
  FScrollColor = s->St().FScrollColor;
  FScrollType = s->St().FScrollType;
  FLook = s->St().FLook;
  Grid->SetBorderColor(s->St().FBorderColor);
  FSelectionColor = s->St().FSelectionColor;
  FSelectionColorTo = s->St().FSelectionColorTo;
  FSelectionMirrorColor = s->St().FSelectionMirrorColor;
  FSelectionMirrorColorTo = s->St().FSelectionMirrorColorTo;
  FSelectionTextColor = s->St().FSelectionTextColor;
  FSelectionRTFKeep = s->St().FSelectionRTFKeep;
  FSelectionResizer = s->St().FSelectionResizer;
  FAutoFilterUpdate = s->St().FAutoFilterUpdate;
  FAutoHideSelection = s->St().FAutoHideSelection;
  FAutoNumAlign = s->St().FAutoNumAlign;
  FAutoThemeAdapt = s->St().FAutoThemeAdapt;
  FDefaultEditor = s->St().FDefaultEditor;
  FDisabledFontColor = s->St().FDisabledFontColor;
  FEditWithTags = s->St().FEditWithTags;
  FEnableHTML = s->St().FEnableHTML;
  FEnableBlink = s->St().FEnableBlink;
  FEnhRowColMove = s->St().FEnhRowColMove;
  FEnhTextSize = s->St().FEnhTextSize;
  FExcelStyleDecimalSeparator = s->St().FExcelStyleDecimalSeparator;
  Grid->SetFilterDropDownAuto(s->GetFilterDropDownAuto());
  Grid->SetFilterDropDownCheck(s->GetFilterDropDownCheck());
  Grid->GetFilterDropDown()->SetTextChecked(s->GetFilterDropDown()->GetTextChecked());
  Grid->GetFilterDropDown()->SetTextUnChecked(s->GetFilterDropDown()->GetTextUnChecked());
  FFilterDropDownCheckUnCheckAll = s->St().FFilterDropDownCheckUnCheckAll;
  FFilterDropDownClear = s->St().FFilterDropDownClear;
  FFilterDropDownColumns = s->St().FFilterDropDownColumns;
  FFilterDropDownMultiCol = s->St().FFilterDropDownMultiCol;
  Grid->SetFilterDropDownRow(s->GetFilterDropDownRow());
  FFixedAsButtons = s->St().FFixedAsButtons;
  Grid->SetFixedFooters(s->GetFixedFooters());
  Grid->SetFixedRightCols(s->GetFixedRightCols());
  Grid->SetGridLineColor(s->GetGridLineColor());
  Grid->SetGridLineWidth(s->GetGridLineWidth());
  FHighlightColor = s->St().FHighlightColor;
  FHighLightTextColor = s->St().FHighLightTextColor;
  FHintColor = s->St().FHintColor;
  FHintShowCells = s->St().FHintShowCells;
  FHintShowLargeText = s->St().FHintShowLargeText;
  FHintShowLargeTextPos = s->St().FHintShowLargeTextPos;
  FHintShowSizing = s->St().FHintShowSizing;
  FHovering = s->St().FHovering;
  Grid->SetHoverRow(s->GetHoverRow());
  Grid->SetHoverRowColor(s->GetHoverRowColor());
  Grid->SetHoverRowColorTo(s->GetHoverRowColorTo());
  Grid->SetHoverRowCells(s->GetHoverRowCells());
  FIntelliZoom = s->St().FIntelliZoom;
  FIntelliPan = s->St().FIntelliPan;
  FIntegralHeight = s->St().FIntegralHeight;
  FHTMLHint = s->St().FHTMLHint;
  FHTMLKeepLinebreak = s->St().FHTMLKeepLinebreak;
  FLookup = s->St().FLookup;
  FLookupCaseSensitive = s->St().FLookupCaseSensitive;
  FLookupHistory = s->St().FLookupHistory;
  FLookupItems->Assign(s->St().FLookupItems.get());
  FMaxComboLength = s->St().FMaxComboLength;
  Grid->SetMaxEditLength(s->GetMaxEditLength());
  Grid->SetMultilineCells(s->GetMultilineCells());
}

// Copies the cells by saving the source to a memory stream and loading that stream here, so for a
// moment the whole saved text is held in memory as well. A source of another type is ignored.
void TNeoStringGrid::AssignCells(TPersistent* Source) {
  auto* s = dynamic_cast<TNeoStringGrid*>(Source);
  if (!s) return;
  TMemoryStream stream;
  s->SaveToStream(&stream);
  // Saving leaves the position at the end of the stream; without the rewind the load would find
  // nothing to read.
  stream.SetPosition(0);
  // Every cell arrives whole, whether or not either grid shows multi-line cells: the stream is read
  // as multi-line, and the grid's own setting comes back after.
  const bool multiline = St().FMultilineCells;
  St().FMultilineCells = true;
  // The guard restores the setting on every way out, also when LoadFromStream throws. When called
  // from Assign, the value restored is the source's, since AssignSettings has already copied it.
  const auto restore = ScopeExit([this, multiline] { St().FMultilineCells = multiline; });
  LoadFromStream(&stream);
}

// ---------------------------------------------------------------------------------------------
// Painting, resizing, bounds
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Invalidate() {
  // FEditChange swallows exactly one call: it is cleared here and the next Invalidate paints as
  // usual. The skipped call leaves out the footer panel too. Code that sets the flag should expect
  // the very next Invalidate to use it up.
  if (St().FEditChange) {
    St().FEditChange = false;
    return;
  }
  TBaseGrid::Invalidate();
  if (!GetComponentState().Contains(csLoading) && GetFloatingFooter()->GetVisible() && St().FFooterPanel) St().FFooterPanel->Invalidate();
}

void TNeoStringGrid::Resize() {
  TBaseGrid::Resize();
  // The handler runs before the grid's own updates, so column or row changes it makes are already
  // counted when the scroll bars and cell controls are brought up to date.
  if (OnGridResize) OnGridResize(this);
  // A gradient is stretched over the grid's size, so a new size changes it everywhere and not just
  // in the uncovered strip.
  if (St().BackGroundIsGradient()) Invalidate();
  UpdateScrollBars(false);
  CellControlsUpdate();
  // Right to left every cell moves with the grid's width.
  St().UpdateCellEditor();
  // When the system scrolls a page per notch, the line count is taken from the visible rows, which
  // a new height can change.
  InitWheelScrollLines(false);
  if (GetComponentState().Contains(csDesigning)) Invalidate();
}

// Works in two ways. With FScrollBarAlways set, bars are shown, hidden and greyed by that setting.
// With saNone, bars whose cells all fit are hidden, and only when Force is true; Loaded and Resize
// pass false and so change nothing in that case.
void TNeoStringGrid::UpdateScrollBars(bool Force) {
  // Leaves early because GetHandle would otherwise create the window.
  if (!HandleAllocated()) return;
  HWND h = GetHandle();
  // Fixed rows are added because the visible count covers only the scrolling ones: 20 visible and
  // 1 fixed fit a grid of 21 rows, but not one of 22.
  bool rowsFit = GetVisibleRowCount() + GetFixedRows() >= GetRowCount();
  bool colsFit = GetVisibleColCount() + GetFixedCols() >= GetColCount();
  TScrollStyle bars = GetScrollBars();
  bool hasVert = bars == ssVertical || bars == ssBoth;
  bool hasHorz = bars == ssHorizontal || bars == ssBoth;
  if (St().FScrollBarAlways != saNone) {
    // When everything fits, saVert keeps the vertical bar on screen, greyed by EnableScrollBar
    // below, while a horizontal bar that is not needed is hidden. Bars that are needed are not
    // shown or hidden here, only enabled.
    if (rowsFit && hasVert) ShowScrollBar(h, SB_VERT, St().FScrollBarAlways == saVert || St().FScrollBarAlways == saBoth);
    if (colsFit && hasHorz) ShowScrollBar(h, SB_HORZ, St().FScrollBarAlways == saHorz || St().FScrollBarAlways == saBoth);
    EnableScrollBar(h, SB_VERT, rowsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    EnableScrollBar(h, SB_HORZ, colsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  } else if (Force) {
    if (rowsFit) ShowScrollBar(h, SB_VERT, FALSE);
    if (colsFit) ShowScrollBar(h, SB_HORZ, FALSE);
  }
}

// The border lies in the non-client area, which a plain invalidation does not reach; RDW_FRAME
// does, and it works only together with RDW_INVALIDATE. The handle tests keep this from creating
// windows, so it does nothing before the grid and its parent have theirs.
void TNeoStringGrid::TState::RepaintBorder() {
  if (Grid->GetParent() && Grid->GetParent()->HandleAllocated() && Grid->HandleAllocated())
    RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TNeoStringGrid::SetBorderColor(TColor Value) {
  SetChanged(St().FBorderColor, Value, [this] { St().RepaintBorder(); });
}

void TNeoStringGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  Integer rowHeight = GetDefaultRowHeight();
  // During a batch of updates the height is taken as asked. The test on rowHeight also keeps the
  // remainder below from dividing by zero.
  if (St().FIntegralHeight && St().FUpdateCount == 0 && rowHeight > 0) {
    bool allCols = GetVisibleColCount() + GetFixedCols() >= GetColCount();
    Integer a = allCols ? 0 : GetSystemMetrics(SM_CYHSCROLL);
    Integer b = GetBorderStyle() == bsSingle ? 2 : 0;
    // Cuts the part of a row that would show at the bottom. With rows of 22, no border and all
    // columns fitting, 250 leaves 250 % 22 = 8 and becomes 242, which is 11 rows. With a 17-pixel
    // scroll bar, 233 % 22 = 13 gives 237, or 17 plus 10 rows. A bordered grid without the bar
    // goes from 250 to 250 + 2 - 6 = 246. The remainder keeps its sign, so a height below a + b
    // grows: 10 with a = 17 and b = 0 becomes 17.
    AHeight = AHeight + b - ((AHeight - a - b) % rowHeight);
  }
  TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Follows the base call so that the frame is redrawn at its new size.
  St().RepaintBorder();
}

// The mouse-wheel driver of systems before Windows 98 and NT 4 needs no branch: the platform
// reports Windows 10, so the wheel message is always WM_MOUSEWHEEL.
void TNeoStringGrid::InitWheelScrollLines(bool UseOldMouse) {
  (void)UseOldMouse;
  St().FWheelMsg = 0;
  St().FWheelScrollLines = 0;
  St().FWheelPan = false;
  St().FWheelMsg = WM_MOUSEWHEEL;
  // Starts at 0 so that a failed system call leaves a defined value, no lines per notch.
  UINT lines = 0;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // The page value is tested before the cast, as it would turn into -1 in an Integer. It is
  // replaced by the rows visible now, so the result goes stale when the height changes, until
  // Resize calls this again. An ordinary setting such as 3 is kept as it is.
  St().FWheelScrollLines = lines == WheelPageScroll ? GetVisibleRowCount() : static_cast<Integer>(lines);
}

// ---------------------------------------------------------------------------------------------
// The unit
// ---------------------------------------------------------------------------------------------
void RegisterNeoStringGridUnit() { RegisterUnit(u"NeoGrid", &NeoGridStartUp, &NeoGridShutDown); }
