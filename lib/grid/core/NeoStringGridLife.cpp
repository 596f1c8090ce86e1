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
#include "platform/rtl/Classes.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Units.h"
#include "platform/win/WinScroll.h"
#include "platform/win/WinUser.h"

namespace {
constexpr UINT_PTR GridTimerId = 111;
constexpr UINT GridTimerMs = 500;
constexpr Integer GridScrollBarWidth = 17;
constexpr UINT WheelPageScroll = 0xFFFFFFFF;   // SPI_GETWHEELSCROLLLINES: a page per notch
}  // namespace

// ---------------------------------------------------------------------------------------------
// Window creation
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::CreateHandle() {
  TBaseGrid::CreateHandle();
  FDragDropSettings->RegisterWindow();
}

void TNeoStringGrid::CreateWnd() {
  if (FGridDestroying) return;
  bool loading = GetComponentState().Contains(csLoading);
  TBaseGrid::CreateWnd();

  if (GetParent() && !GetComponentState().Contains(csDesigning)) {
    if (!loading) AdaptStyleServicesColors(false);
    if (FScrollHints != shNone && !FScrollHintWnd) FScrollHintWnd = new THTMLHintWindow(this);
    if (FScrollType == ssMetro) CreateScrollControls();
    for (TScrollBar* bar : {FScrollBar, FPaintScrollBar}) {
      if (!bar) continue;
      bar->SetKind(sbVertical);
      bar->SetVisible(false);
      bar->SetTabStop(false);
      bar->SetParent(this);
      bar->SetWidth(GridScrollBarWidth);
    }
    FDPIScale = ControlScaleFactor(this, nullptr);
  }

  if (FFooterPanel) {
    FFooterPanel->SetParent(this);
    FFooterPanel->SetVisible(FloatingFooterVisible());
  }
  if (FSearchPanel) {
    FSearchPanel->SetParent(this);
    bool visible = FSearchFooter->GetVisible();
    FSearchPanel->SetVisible(visible);
    FSearchPanel->SetHeight(visible ? GetSearchFooterHeight() : 0);
  }

  // A rich edit made before the grid had a window could not take its transparent style then.
  if (FRichEdit) SetWindowTransparentStyle(FRichEdit->GetHandle());
  if (FColumnSize->GetSave()) LoadColSizes();
  SetTimer(GetHandle(), GridTimerId, GridTimerMs, nullptr);
  if (FBalloon->GetEnable()) BalloonInit();

  if (FDesignTime && !FLoaded && !loading) {
    GetFont()->SetName(u"Tahoma");
    SetParentFont(true);
  }
  FIsWinXP = FIsWinXP && NeoXPVS::IsThemeActive && NeoXPVS::IsThemeActive();
  InitWheelScrollLines(true);
  if (FScrollType != ssNormal && !loading) {
    if (FScrollType != ssMetro) InitFlatScrollBars();
    UpdateFlatScrollBars();
  }
}

void TNeoStringGrid::DestroyWnd() {
  if (HandleAllocated()) KillTimer(GetHandle(), GridTimerId);
  TBaseGrid::DestroyWnd();
  if (!FDesignTime) BalloonDone();
}

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Loaded() {
  TBaseGrid::Loaded();
  FOldCursor = GetCursor();
  FDragDropSettings->CopyAcceptFlags();
  for (Integer i = 0; i < FColumnHeaders->GetCount(); ++i) SetCells(i, 0, FColumnHeaders->GetStrings(i));
  for (Integer i = 0; i < FRowHeaders->GetCount(); ++i) SetCells(0, i, FRowHeaders->GetStrings(i));
  if (FColumnSize->GetSave()) LoadColSizes();

  FFixedRowsMin = GetFixedRows();
  FFixedColsMin = GetFixedCols();
  FOldLeftCol = GetFixedCols();
  FMinRowHeight = GetDefaultRowHeight();
  FMinColWidth = 10;
  FMaxColCount = GetColCount();
  FMaxRowCount = GetRowCount();
  FLoaded = true;
  AdaptStyleServicesColors(false);

  if (GetOptions().Contains(goAlwaysShowEditor)) {
    FNavigation->SetAlwaysEdit(true);
    SetOptions(GetOptions() - goAlwaysShowEditor);
  }
  if (FSearchFooter->OnChange) FSearchFooter->OnChange(FSearchFooter.get());
  UpdateScrollBars(false);
  FDisjunctRect = TRect{-1, -1, -1, -1};
  FInitialColSizes.resize(static_cast<std::size_t>(GetColCount()));
  for (Integer c = 0; c < GetColCount(); ++c) FInitialColSizes[static_cast<std::size_t>(c)] = GetColWidths(c);
  FColumnOrder->Clear();
  for (Integer c = 0; c < GetColCount(); ++c) FColumnOrder->Add(c);
  if (FSearchPanel && FSearchFooter->GetVisible() && HandleAllocated()) FSearchPanel->SetVisible(true);
  if (FBalloon->GetEnable() && HandleAllocated()) BalloonInit();
}

// ---------------------------------------------------------------------------------------------
// Assignment
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TNeoStringGrid*>(Source);
  if (!s) return;
  GetFont()->Assign(s->GetFont());
  FActiveCellColor = s->FActiveCellColor;
  FActiveCellColorTo = s->FActiveCellColorTo;
  FActiveCellFont->Assign(s->FActiveCellFont.get());
  FActiveCellShow = s->FActiveCellShow;
  FAutoColor->Assign(s->FAutoColor.get());
  SetActiveRowShow(s->GetActiveRowShow());
  SetAlign(s->GetAlign());
  FFilterDropDown->Assign(s->FFilterDropDown.get());
  FAnchorHint = s->FAnchorHint;
  // The switch alone: the columns are sized when the switch is set, not from the cells to come.
  FAutoSizeEx = s->FAutoSizeEx;
  FMouseActions->Assign(s->FMouseActions.get());
  FNavigation->Assign(s->FNavigation.get());
  FGrouping->Assign(s->FGrouping.get());
  FSearchFooter->Assign(s->FSearchFooter.get());
  GetPrintSettings()->Assign(s->GetPrintSettings());
  FFilter->Assign(s->FFilter.get());
  GetHTMLSettings()->Assign(s->GetHTMLSettings());
  FBands->Assign(s->FBands.get());
  FBackGround->Assign(s->FBackGround.get());
  FCellNode->Assign(s->FCellNode.get());
  FSortSettings->Assign(s->FSortSettings.get());
  FDragScrollOptions->Assign(s->FDragScrollOptions.get());
  FDragDropSettings->Assign(s->FDragDropSettings.get());
  FProgressAppearance->Assign(s->FProgressAppearance.get());
  FColumnSize->Assign(s->FColumnSize.get());
  FSyncGrid->Assign(s->FSyncGrid.get());
  FFocusHelper->Assign(s->FFocusHelper.get());
  FFilterEdit->Assign(s->FFilterEdit.get());
  FHoverButtons->Assign(s->FHoverButtons.get());
  FShowModified->Assign(s->FShowModified.get());
  FControlLook->Assign(s->FControlLook.get());
  FBalloon->Assign(s->FBalloon.get());
  FOfficeHint->Assign(s->FOfficeHint.get());
  FFixedRowAlways = s->FFixedRowAlways;
  AssignSettings(s);
  AssignCells(s);
}

void TNeoStringGrid::AssignSettings(TNeoStringGrid* s) {
  SetColCount(s->GetColCount());
  SetRowCount(s->GetRowCount());
  SetFixedRows(s->GetFixedRows());
  SetFixedCols(s->GetFixedCols());
  SetDefaultColWidth(s->GetDefaultColWidth());
  SetDefaultRowHeight(s->GetDefaultRowHeight());
  SetFixedRowHeight(s->GetFixedRowHeight());
  SetFixedColWidth(s->GetFixedColWidth());
  FInvalidEntryTitle = s->FInvalidEntryTitle;
  FInvalidEntryIcon = s->FInvalidEntryIcon;
  FInvalidEntryText = s->FInvalidEntryText;
  SetOptions(s->GetOptions());
  for (Integer c = 0; c < GetColCount(); ++c)
    if (GetColWidths(c) != s->GetColWidths(c)) SetColWidths(c, s->GetColWidths(c));
  FColumnHeaders->Assign(s->FColumnHeaders.get());
  // A million rows of the default height cost nothing: only heights that differ are written.
  for (Integer r = 0; r < GetRowCount(); ++r)
    if (GetRowHeights(r) != s->GetRowHeights(r)) SetRowHeights(r, s->GetRowHeights(r));
  FScrollProportional = s->FScrollProportional;
  FScrollSynch = s->FScrollSynch;
  FScrollWidth = s->FScrollWidth;
  FScrollHints = s->FScrollHints;
  FScrollBarAlways = s->FScrollBarAlways;
  SetScrollBars(s->GetScrollBars());
  FScrollColor = s->FScrollColor;
  FScrollType = s->FScrollType;
  FLook = s->FLook;
  SetBorderColor(s->FBorderColor);
  FSelectionColor = s->FSelectionColor;
  FSelectionColorTo = s->FSelectionColorTo;
  FSelectionMirrorColor = s->FSelectionMirrorColor;
  FSelectionMirrorColorTo = s->FSelectionMirrorColorTo;
  FSelectionTextColor = s->FSelectionTextColor;
  FSelectionRTFKeep = s->FSelectionRTFKeep;
  FSelectionResizer = s->FSelectionResizer;
  FAutoFilterUpdate = s->FAutoFilterUpdate;
  FAutoHideSelection = s->FAutoHideSelection;
  FAutoNumAlign = s->FAutoNumAlign;
  FAutoThemeAdapt = s->FAutoThemeAdapt;
  FDefaultEditor = s->FDefaultEditor;
  FDisabledFontColor = s->FDisabledFontColor;
  FEditWithTags = s->FEditWithTags;
  FEnableHTML = s->FEnableHTML;
  FEnableBlink = s->FEnableBlink;
  FEnhRowColMove = s->FEnhRowColMove;
  FEnhTextSize = s->FEnhTextSize;
  FExcelStyleDecimalSeparator = s->FExcelStyleDecimalSeparator;
  SetFilterDropDownAuto(s->GetFilterDropDownAuto());
  SetFilterDropDownCheck(s->GetFilterDropDownCheck());
  GetFilterDropDown()->SetTextChecked(s->GetFilterDropDown()->GetTextChecked());
  GetFilterDropDown()->SetTextUnChecked(s->GetFilterDropDown()->GetTextUnChecked());
  FFilterDropDownCheckUnCheckAll = s->FFilterDropDownCheckUnCheckAll;
  FFilterDropDownClear = s->FFilterDropDownClear;
  FFilterDropDownColumns = s->FFilterDropDownColumns;
  FFilterDropDownMultiCol = s->FFilterDropDownMultiCol;
  SetFilterDropDownRow(s->GetFilterDropDownRow());
  FFixedAsButtons = s->FFixedAsButtons;
  SetFixedFooters(s->GetFixedFooters());
  SetFixedRightCols(s->GetFixedRightCols());
  SetGridLineColor(s->GetGridLineColor());
  SetGridLineWidth(s->GetGridLineWidth());
  FHighlightColor = s->FHighlightColor;
  FHighLightTextColor = s->FHighLightTextColor;
  FHintColor = s->FHintColor;
  FHintShowCells = s->FHintShowCells;
  FHintShowLargeText = s->FHintShowLargeText;
  FHintShowLargeTextPos = s->FHintShowLargeTextPos;
  FHintShowSizing = s->FHintShowSizing;
  FHovering = s->FHovering;
  SetHoverRow(s->GetHoverRow());
  SetHoverRowColor(s->GetHoverRowColor());
  SetHoverRowColorTo(s->GetHoverRowColorTo());
  SetHoverRowCells(s->GetHoverRowCells());
  FIntelliZoom = s->FIntelliZoom;
  FIntelliPan = s->FIntelliPan;
  FIntegralHeight = s->FIntegralHeight;
  FHTMLHint = s->FHTMLHint;
  FHTMLKeepLinebreak = s->FHTMLKeepLinebreak;
  FLookup = s->FLookup;
  FLookupCaseSensitive = s->FLookupCaseSensitive;
  FLookupHistory = s->FLookupHistory;
  FLookupItems->Assign(s->FLookupItems.get());
  FMaxComboLength = s->FMaxComboLength;
  SetMaxEditLength(s->GetMaxEditLength());
  SetMultilineCells(s->GetMultilineCells());
}

void TNeoStringGrid::AssignCells(TPersistent* Source) {
  auto* s = dynamic_cast<TNeoStringGrid*>(Source);
  if (!s) return;
  TMemoryStream stream;
  s->SaveToStream(&stream);
  stream.SetPosition(0);
  // Every cell arrives whole, whether or not either grid shows multi-line cells: the stream is read
  // as multi-line, and the grid's own setting comes back after.
  const bool multiline = FMultilineCells;
  FMultilineCells = true;
  const auto restore = ScopeExit([this, multiline] { FMultilineCells = multiline; });
  LoadFromStream(&stream);
}

// ---------------------------------------------------------------------------------------------
// Painting, resizing, bounds
// ---------------------------------------------------------------------------------------------
void TNeoStringGrid::Invalidate() {
  if (FEditChange) {
    FEditChange = false;
    return;
  }
  TBaseGrid::Invalidate();
  if (!GetComponentState().Contains(csLoading) && FloatingFooterVisible() && FFooterPanel) FFooterPanel->Invalidate();
}

void TNeoStringGrid::Resize() {
  TBaseGrid::Resize();
  if (OnGridResize) OnGridResize(this);
  if (BackGroundIsGradient()) Invalidate();
  UpdateScrollBars(false);
  CellControlsUpdate();
  // Right to left every cell moves with the grid's width.
  UpdateCellEditor();
  InitWheelScrollLines(false);
  if (GetComponentState().Contains(csDesigning)) Invalidate();
}

void TNeoStringGrid::UpdateScrollBars(bool Force) {
  if (!HandleAllocated()) return;
  HWND h = GetHandle();
  bool rowsFit = GetVisibleRowCount() + GetFixedRows() >= GetRowCount();
  bool colsFit = GetVisibleColCount() + GetFixedCols() >= GetColCount();
  TScrollStyle bars = GetScrollBars();
  bool hasVert = bars == ssVertical || bars == ssBoth;
  bool hasHorz = bars == ssHorizontal || bars == ssBoth;
  if (FScrollBarAlways != saNone) {
    if (rowsFit && hasVert) ShowScrollBar(h, SB_VERT, FScrollBarAlways == saVert || FScrollBarAlways == saBoth);
    if (colsFit && hasHorz) ShowScrollBar(h, SB_HORZ, FScrollBarAlways == saHorz || FScrollBarAlways == saBoth);
    EnableScrollBar(h, SB_VERT, rowsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    EnableScrollBar(h, SB_HORZ, colsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  } else if (Force) {
    if (rowsFit) ShowScrollBar(h, SB_VERT, FALSE);
    if (colsFit) ShowScrollBar(h, SB_HORZ, FALSE);
  }
}

void TNeoStringGrid::RepaintBorder() {
  if (GetParent() && GetParent()->HandleAllocated() && HandleAllocated())
    RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TNeoStringGrid::SetBorderColor(TColor Value) {
  SetChanged(FBorderColor, Value, [this] { RepaintBorder(); });
}

void TNeoStringGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  Integer rowHeight = GetDefaultRowHeight();
  if (FIntegralHeight && FUpdateCount == 0 && rowHeight > 0) {
    bool allCols = GetVisibleColCount() + GetFixedCols() >= GetColCount();
    Integer a = allCols ? 0 : GetSystemMetrics(SM_CYHSCROLL);
    Integer b = GetBorderStyle() == bsSingle ? 2 : 0;
    AHeight = AHeight + b - ((AHeight - a - b) % rowHeight);
  }
  TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  RepaintBorder();
}

// The mouse-wheel driver of systems before Windows 98 and NT 4 needs no branch: the platform
// reports Windows 10, so the wheel message is always WM_MOUSEWHEEL.
void TNeoStringGrid::InitWheelScrollLines(bool UseOldMouse) {
  (void)UseOldMouse;
  FWheelMsg = 0;
  FWheelScrollLines = 0;
  FWheelPan = false;
  FWheelMsg = WM_MOUSEWHEEL;
  UINT lines = 0;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  FWheelScrollLines = lines == WheelPageScroll ? GetVisibleRowCount() : static_cast<Integer>(lines);
}

// ---------------------------------------------------------------------------------------------
// The unit
// ---------------------------------------------------------------------------------------------
void RegisterNeoStringGridUnit() { RegisterUnit(u"NeoGrid", &NeoGridStartUp, &NeoGridShutDown); }
