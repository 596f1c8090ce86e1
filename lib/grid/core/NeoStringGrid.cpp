// TNeoStringGrid: construction with every default, destruction, and the focus window.
#include "lib/grid/core/NeoStringGrid.h"

#include <algorithm>

#include "lib/base/NeoStyleIF.h"
#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/cells/NeoGridCheckGlyphs.h"
#include "lib/grid/cells/NeoGridNodeGlyphs.h"
#include "lib/grid/cells/NeoGridProgressAppearance.h"
#include "lib/grid/core/NeoGridAlphaMask.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoGridGlyphs.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/data/NeoFilterDropDown.h"
#include "lib/grid/data/NeoSearchPanel.h"
#include "lib/grid/io/NeoGridOleDrop.h"
#include "lib/grid/io/NeoPrintSettings.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "lib/render/PictureContainer.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Threads.h"
#include "platform/win/ComCtl32.h"
#include "platform/win/WinUser.h"

// ---------------------------------------------------------------------------------------------
// TGridFocusWindow
// ---------------------------------------------------------------------------------------------
TGridFocusWindow::TGridFocusWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetWidth(0);
  SetHeight(0);
  SetColor(0x0000FF);
}

void TGridFocusWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_DISABLED;
  Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
}

// ---------------------------------------------------------------------------------------------
// THoverButtonForm
// ---------------------------------------------------------------------------------------------
THoverButtonForm::THoverButtonForm(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetBounds(0, 0, 200, 22);
  SetVisible(false);
}

void THoverButtonForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.ExStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------
namespace {

bool OwnerStreaming(TComponent* AOwner) {
  if (!AOwner) return false;
  TComponentState s = AOwner->GetComponentState();
  return s.Contains(csReading) || s.Contains(csLoading);
}

}  // namespace

TNeoStringGrid::TNeoStringGrid(TComponent* AOwner) : TBaseGrid(AOwner), FState(MakeState()) {
  RegisterNeoGridShared();
  RegisterNeoStringGridRtti();
  RegisterComCtl32Module();
  St().FDesignTime = GetComponentState().Contains(csDesigning) && !OwnerStreaming(AOwner);
  CreateOptionGroups();
  CreateLists();
  SetDefaults();
  if (!GetComponentState().Contains(csDesigning)) CreateRunTimeControls();
}

void TNeoStringGrid::CreateOptionGroups() {
  auto invalidate = [this](TObject*) { Invalidate(); };
  St().FFocusHelper = std::make_unique<TFocusHelper>();
  St().FDragDropSettings = std::make_shared<TDragDropSettings>(this);
  St().FSearchFooter = std::make_unique<TSearchFooter>(GetComponentState().Contains(csDesigning));
  St().FSearchFooter->OnChange = [this](TObject*) {
    if (!St().FSearchPanel || !HandleAllocated()) return;
    St().FSearchPanel->SetVisible(St().FSearchFooter->GetVisible());
    St().FSearchPanel->SetHeight(St().FSearchFooter->GetVisible() ? GetSearchFooterHeight() : 0);
    UpdateSearchPanel();
    ApplySearchFooterToPanel(GetSearchPanelControl());
  };
  St().FNavigation = std::make_unique<TNavigation>();
  St().FColumnSize = std::make_unique<TColumnSize>(this);
  St().FBands = std::make_unique<TBands>();
  St().FBands->OnChange = invalidate;
  St().FMouseActions = std::make_unique<TMouseActions>();
  St().FMouseActions->OnChange = invalidate;
  St().FMouseActions->OnInvalidate = invalidate;
  St().FMouseActions->OnIsDesigning = [this](TObject*) { return GetComponentState().Contains(csDesigning); };
  St().FSyncGrid = std::make_unique<TSyncGrid>(this);
  St().FImageCache = std::make_unique<THTMLPictureCache>();
  St().FOfficeHint = std::make_unique<TNeoHintInfo>();
  CreateFeatureGroups();

  St().FFixedFont = std::make_unique<TFont>();
  St().FFixedFont->SetName(u"Tahoma");
  St().FFixedFont->SetStyle(TFontStyles{fsBold});
  St().FFixedFont->OnChange = invalidate;
  St().FActiveCellFont = std::make_unique<TFont>();
  St().FActiveCellFont->SetStyle(TFontStyles{fsBold});
  if (St().FDesignTime) St().FActiveCellFont->SetName(u"Tahoma");
  St().FActiveCellFont->OnChange = invalidate;
  St().FScratchFont = std::make_unique<TFont>();
}

// The groups of the cells, data, io and companion-control features. The control look writes its
// state mirror colours into the grid's own gradient set as it is made.
void TNeoStringGrid::CreateFeatureGroups() {
  auto invalidate = [this](TObject*) { Invalidate(); };
  St().FAutoColor = std::make_unique<TAutoColor>();
  St().FFloatingFooter = std::make_unique<TFloatingFooter>(this);
  St().FPrintSettings = std::make_unique<TPrintSettings>(this);
  St().FHTMLSettings = std::make_unique<THTMLSettings>();
  St().FSortSettings = std::make_unique<TSortSettings>(this);
  St().FDragScrollOptions = std::make_unique<TDragScrollOptions>();
  St().FControlLook = std::make_unique<TControlLook>(this);
  St().FCellNode = std::make_unique<TCellNode>(this);
  St().FSizeWhileTyping = std::make_unique<TSizeWhileTyping>();
  St().FGrouping = std::make_unique<TGrouping>(this);
  St().FBackGround = std::make_unique<TBackGround>(this);
  St().FProgressAppearance = std::make_unique<TGridProgressAppearance>();
  St().FProgressAppearance->OnChange = invalidate;
  St().FFilter = std::make_unique<TFilter>(this);
  St().FShowModified = std::make_unique<TShowModified>();
  St().FShowModified->OnChange = [this](TObject*) { RepaintCol(0); };
  St().FFilterDropDown = std::make_unique<TFilterDropDown>();
  St().FFilterDropDown->OnChange = invalidate;
  St().FFilterEdit = std::make_unique<TFilterEdit>(this);
  St().FHoverButtons = std::make_unique<THoverButtons>(this);
}

void TNeoStringGrid::CreateLists() {
  St().FColumnHeaders = std::make_unique<TStringList>();
  St().FColumnHeaders->OnChange = [this](TObject* Sender) { ColumnHeadersChanged(Sender); };
  St().FRowHeaders = std::make_unique<TStringList>();
  St().FRowHeaders->OnChange = [this](TObject* Sender) { RowHeadersChanged(Sender); };
  St().FSortlist = std::make_unique<TStringList>();
  St().FLookupItems = std::make_unique<TStringList>();
  St().FFilterList = std::make_unique<TStringList>();
  St().FFilterList->SetSorted(true);
  St().FFilterList->SetDuplicates(dupIgnore);
  St().FControlList = std::make_unique<TNeoControlList>();
  auto intList = [](Integer Col, Integer Row) { return std::make_unique<TIntList>(Col, Row); };
  St().FCacheRowHeights = intList(0, 0);
  St().FOrigColSizes = intList(0, 0);
  St().FSuppressColSizes = intList(0, 0);
  St().FSuppressRowSizes = intList(0, 0);
  St().FIgnoreColumns = intList(-1, -1);
  St().FSortIndexes = std::make_unique<TSortIndexList>(0, 0);
  St().FSortRowXRef = intList(0, 0);
  St().FUnSortRowXRef = intList(0, 0);
  St().FMergedColumns = intList(0, 0);
  St().FMergedColumns->OnChange = [this](TObject* Sender, Integer, Integer) { MergedColumnsChanged(Sender); };
  St().FSelectedRows = intList(0, 0);
  St().FModifiedRows = intList(0, 0);
  St().FEnabledRows = intList(0, 0);
  St().FColumnOrder = intList(0, 0);
  St().FRowIndicator = std::make_unique<TBitmap>();
  RegisterNeoGridGlyphResources();
  RegisterNeoGridCheckGlyphResources();
  RegisterNeoGridNodeGlyphResources();
  St().FFltrList = std::make_unique<TImageList>(nullptr);
  for (const Char* name : NeoGridFilterGlyphs) {
    TBitmap glyph;
    glyph.LoadFromResourceName(nullptr, name);
    St().FFltrList->AddMasked(&glyph, clWhite);
  }
}

void TNeoStringGrid::SetDefaults() {
  // sizes
  SetRowCount(10);
  St().FMaxColCount = GetColCount();
  SetWidth(400);
  SetHeight(250);
  SetDefaultRowHeight(22);
  St().FFixedRowHeight = GetDefaultRowHeight();
  // A grid made in code is never loaded: the fixed rows it starts with are the least it keeps.
  St().FFixedRowsMin = GetFixedRows();
  St().FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  TCustomControl::SetAutoSize(false);
  // look
  St().FNeoGradTo = ColorToRGB(clBtnFace);
  St().FBorderColor = IsWindowsXPOrNewer() ? TColor(0xB99D7F) : TColor(0x808080);
  // text: the filter drop-down's check texts only at design time
  if (St().FDesignTime) {
    St().FFilterDropDown->SetTextChecked(u"Checked");
    St().FFilterDropDown->SetTextUnChecked(u"Unchecked");
  }
  St().FColMap.SetCount(GetColCount());
  St().FAllColWidths.assign(static_cast<std::size_t>(GetColCount()), GetDefaultColWidth());
  // platform
  St().FIsWinXP = IsWindowsXPOrNewer();
  St().FIsWin7 = WindowsVersionClass() >= 1;
  St().FIsComCtl6 = ComCtlV6Available();
  St().FIsWinVista = HasLocaleInfoEx();
  St().FOldCursor = GetCursor();
}

void TNeoStringGrid::CreateRunTimeControls() {
  St().FFocusWindow = new TGridFocusWindow(this);
  for (TScrollBar** bar : {&St().FScrollBar, &St().FPaintScrollBar}) {
    *bar = new TScrollBar(this);
    (*bar)->SetVisible(false);
  }
  St().FScrollBar->OnMouseLeave = [this](TObject* Sender) { CellScrollBarMouseLeave(Sender); };
  St().FButtonForm = new THoverButtonForm(this);
  St().FButtonForm->OnMouseLeave = [this](TObject*) { HideHoverButtonForm(); };

  St().FFooterPanel = CreateFooterPanel();
  auto* search = new TSearchPanel(this, this);
  search->OnForwardClick = [this](TObject* Sender) { SearchPanelNextClick(Sender); };
  search->OnBackwardClick = [this](TObject* Sender) { SearchPanelPrevClick(Sender); };
  search->OnEditChange = [this](TObject* Sender) { SearchPanelEditChange(Sender); };
  search->OnExitClick = [this](TObject* Sender) { SearchPanelCloseClick(Sender); };
  search->OnHighlightClick = [this](TObject* Sender) { SearchPanelHighlightClick(Sender); };
  search->OnMatchCaseClick = [this](TObject* Sender) { SearchPanelMatchCaseClick(Sender); };
  St().FSearchPanel = search;
  St().FFooterPanel->SetAlign(alBottom);
  for (TPanel* p : {St().FFooterPanel, St().FSearchPanel}) {
    p->SetHeight(0);
    p->SetBorderWidth(0);
    p->SetBevelOuter(bvNone);
    p->SetVisible(false);
  }
  CreateTypedEditors();
}

// ---------------------------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------------------------
TNeoStringGrid::~TNeoStringGrid() {
  // Hidden columns come back first, so that the cell rectangle cleared below reaches them.
  if (St().FColumnSize->GetSave()) SaveColSizes();
  UnHideColumnsAll();
  // Every hidden row back in one pass, so that what its cells hold is freed with the others.
  RestoreAllHiddenRows();
  StopDragTimer();
  BalloonDone();
  // The drop target lets go of the grid before the window goes.
  St().FDragDropSettings->RevokeWindow();
  St().FGridDestroying = true;
  if (FocusWindowGrid() == this) HideFocusWindow();
  // Bring every row and column back and release every cell's object: the store keeps the cells of
  // cut rows, so the counts grow back to the largest the grid ever had first.
  St().FClearTextOnly = false;
  St().FSaveHiddenCells = false;
  if (!HasHiddenRows()) {
    if (St().FMaxRowCount > GetRowCount()) TCustomGrid::SetRowCount(St().FMaxRowCount);
    if (St().FMaxColCount > GetColCount()) TCustomGrid::SetColCount(St().FMaxColCount);
  }
  if (GetRowCount() > 0 && GetColCount() > 0 && FHasCellProps)
    ClearRect(0, 0, GetColCount() - 1, GetRowCount() - 1);
  if (HandleAllocated()) KillTimer(GetHandle(), 111);
  SetCursor(St().FOldCursor);
}

// The fixed rows and columns, the fixed right columns, the footer rows, and what OnIsFixedCell
// declares fixed.
bool TNeoStringGrid::IsFixed(Integer ACol, Integer ARow) {
  bool fixed = ACol >= GetColCount() - St().FFixedRightCols || ARow >= GetRowCount() - St().FFixedFooters;
  DoIsFixedCell(ACol, ARow, fixed);
  return fixed;
}

// 34 pixels at 100 %, never less.
Integer TNeoStringGrid::GetSearchFooterHeight() { return static_cast<Integer>(Round(34 * std::max(1.0, St().FDPIScale))); }

// ---------------------------------------------------------------------------------------------
// The focus frame
// ---------------------------------------------------------------------------------------------
namespace {
TNeoStringGrid* GFocusGrid = nullptr;
}

TNeoStringGrid* TNeoStringGrid::FocusWindowGrid() { return GFocusGrid; }

TRect TNeoStringGrid::FocusFrameRect(TRect R) {
  TPoint p = ClientToScreen(TPoint{R.left, R.top});
  return TRect{p.x - 4, p.y - 4, p.x - 4 + (R.right - R.left) + 9, p.y - 4 + (R.bottom - R.top) + 9};
}

bool ApplyAlphaMaskToWindow(HWND Window, TGridAlphaMask* Mask) {
  if (!Mask || Mask->GetEmpty()) return false;
  SetWindowLong(Window, GWL_EXSTYLE, GetWindowLong(Window, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  SetWindowPos(Window, nullptr, 0, 0, Mask->GetWidth(), Mask->GetHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SIZE size{Mask->GetWidth(), Mask->GetHeight()};
  POINT from{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, Mask->GetOpacity(), AC_SRC_ALPHA};
  return DynUpdateLayeredWindow(Window, nullptr, nullptr, &size, Mask->GetCanvas()->GetHandle(), &from, 0, &blend,
                                ULW_ALPHA);
}

// The glow: a blurred white rounded rectangle as the alpha of the glow colour, shown through the
// window's layered picture; the window's region leaves the cell itself out.
void TNeoStringGrid::ShowFocusWindow(TRect R) {
  if (!St().FFocusWindow) return;
  constexpr TColor GlowColor = 0xFDD397;
  const Integer cw = R.right - R.left, ch = R.bottom - R.top, w = cw + 9, h = ch + 9;
  HWND window = St().FFocusWindow->GetHandle();
  ShowWindow(window, SW_HIDE);
  SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  TBitmap shape;
  MakeRoundRectMask(&shape, w, h, 4, 5, 3.0);
  TBitmap colour;
  colour.SetPixelFormat(pf24bit);
  colour.SetSize(w, h);
  colour.GetCanvas()->GetBrush()->SetColor(GlowColor);
  colour.GetCanvas()->FillRect(TRect{0, 0, w, h});
  TGridAlphaMask mask;
  mask.MergeMask(&shape, &colour, GlowColor);
  mask.SetOpacity(230);
  // Without layered windows the glow has no picture: nothing is shown.
  if (!ApplyAlphaMaskToWindow(window, &mask)) return;
  HRGN frame = CreateRectRgn(0, 0, w, h);
  HRGN cell = CreateRectRgn(4, 4, 4 + cw, 4 + ch);
  CombineRgn(frame, frame, cell, RGN_DIFF);
  DeleteObject(cell);
  SetWindowRgn(window, frame, TRUE);   // the window owns the region from here on
  TRect f = FocusFrameRect(R);
  SetWindowPos(window, HWND_TOPMOST, f.left, f.top, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  St().FFocusShown = true;
  GFocusGrid = this;
}

void TNeoStringGrid::HideFocusWindow() {
  if (St().FFocusWindow && St().FFocusWindow->HandleAllocated()) ShowWindow(St().FFocusWindow->GetHandle(), SW_HIDE);
  St().FFocusShown = false;
  if (GFocusGrid == this) GFocusGrid = nullptr;
}

void TNeoStringGrid::MoveFocusWindow() {
  if (!St().FFocusShown || !St().FFocusWindow || !HandleAllocated()) return;
  const Integer col = GetCol(), row = GetRow();
  const bool inView = col >= GetLeftCol() && col < GetLeftCol() + GetVisibleColCount() && row >= GetTopRow() &&
                      row < GetTopRow() + GetVisibleRowCount();
  if (!inView) {
    HideFocusWindow();
    return;
  }
  TRect f = FocusFrameRect(CellRect(col, row));
  SetWindowPos(St().FFocusWindow->GetHandle(), nullptr, f.left, f.top, f.right - f.left, f.bottom - f.top,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

// ---------------------------------------------------------------------------------------------
// Unit routines
// ---------------------------------------------------------------------------------------------
TGridRect GridRectOf(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  return TGridRect{Left, Top, Right, Bottom};
}

void SetWindowTransparentStyle(HWND Handle) {
  SetWindowLong(Handle, GWL_EXSTYLE, GetWindowLong(Handle, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TRANSPARENT));
}

namespace {

HHOOK GHook = nullptr;
bool GPlacing = false;

LRESULT NeoGridCallWndProc(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && LParam && !GPlacing) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(LParam);
    if ((msg->message == WM_WINDOWPOSCHANGING || msg->message == WM_WINDOWPOSCHANGED) && GFocusGrid) {
      // Placing the focus window moves a window too: no second placement from inside the first.
      GPlacing = true;
      TScopeGuard reset([] { GPlacing = false; });
      GFocusGrid->MoveFocusWindow();
    }
  }
  return CallNextHookEx(GHook, Code, WParam, LParam);
}

}  // namespace

void InstallNeoGridHook() {
  if (!GHook) GHook = SetWindowsHookEx(WH_CALLWNDPROC, NeoGridCallWndProc, nullptr, GetCurrentThreadId());
}

void RemoveNeoGridHook() {
  if (GHook) UnhookWindowsHookEx(GHook);
  GHook = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The state (NeoStringGridStateInternal.h): made and freed here, where every field's type is whole.
// ---------------------------------------------------------------------------------------------
TNeoStringGrid::TState::TState() = default;
TNeoStringGrid::TState::~TState() = default;
std::unique_ptr<TNeoStringGrid::TState> TNeoStringGrid::MakeState() {
  auto state = std::make_unique<TState>();
  state->FBalloon = MakeBalloonSettings();
  return state;
}
