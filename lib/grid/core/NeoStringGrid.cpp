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
#include "lib/grid/core/NeoStringGridUnitInternal.h"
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

// The inherited styles are replaced, not extended, so the window becomes a pop-up placed in screen
// coordinates instead of a child clipped to the grid. WS_DISABLED keeps it from taking input, and
// WS_EX_TOOLWINDOW keeps it off the taskbar.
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

// Here the extra styles are added to those of the form. WS_EX_NOACTIVATE lets a button of the
// strip be clicked without activating the strip, so the grid's form stays the active one.
void THoverButtonForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.ExStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------
namespace {

// True while the owner is being read from a stream; a grid made without an owner counts as not
// streamed.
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
  // Narrower than csDesigning: false also in the designer while the owner is being loaded, so only
  // a newly placed grid gets the design-time font name and check texts. It has to be set before
  // CreateOptionGroups and SetDefaults, which both read it.
  St().FDesignTime = GetComponentState().Contains(csDesigning) && !OwnerStreaming(AOwner);
  St().CreateOptionGroups();
  St().CreateLists();
  // Runs after the groups and lists are made, because it writes into FFilterDropDown and changes
  // the row count, which the size lists follow.
  St().SetDefaults();
  // Tests csDesigning itself, not FDesignTime: a grid loaded in the designer gets no run-time
  // controls either, so their fields must be checked before use.
  if (!GetComponentState().Contains(csDesigning)) St().CreateRunTimeControls();
}

// The handlers set here capture the state by pointer. The groups belong to the state, so they do
// not outlive what they point to.
void TNeoStringGrid::TState::CreateOptionGroups() {
  auto invalidate = [this](TObject*) { Grid->Invalidate(); };
  FFocusHelper = std::make_unique<TFocusHelper>();
  FDragDropSettings = std::make_shared<TDragDropSettings>(Grid);
  FSearchFooter = std::make_unique<TSearchFooter>(Grid->GetComponentState().Contains(csDesigning));
  // The panel exists only at run time and is made after this handler, so a change that comes
  // before the panel or the window does nothing here. A hidden footer gets height 0 as well as
  // being invisible.
  FSearchFooter->OnChange = [this](TObject*) {
    if (!FSearchPanel || !Grid->HandleAllocated()) return;
    FSearchPanel->SetVisible(FSearchFooter->GetVisible());
    FSearchPanel->SetHeight(FSearchFooter->GetVisible() ? Grid->GetSearchFooterHeight() : 0);
    Grid->UpdateSearchPanel();
    Grid->ApplySearchFooterToPanel(Grid->GetSearchPanelControl());
  };
  FNavigation = std::make_unique<TNavigation>();
  FColumnSize = std::make_unique<TColumnSize>(Grid);
  FBands = std::make_unique<TBands>();
  FBands->OnChange = invalidate;
  FMouseActions = std::make_unique<TMouseActions>();
  FMouseActions->OnChange = invalidate;
  FMouseActions->OnInvalidate = invalidate;
  FMouseActions->OnIsDesigning = [this](TObject*) { return Grid->GetComponentState().Contains(csDesigning); };
  FSyncGrid = std::make_unique<TSyncGrid>(Grid);
  FImageCache = std::make_unique<THTMLPictureCache>();
  FOfficeHint = std::make_unique<TNeoHintInfo>();
  CreateFeatureGroups();

  FFixedFont = std::make_unique<TFont>();
  FFixedFont->SetName(u"Tahoma");
  FFixedFont->SetStyle(TFontStyles{fsBold});
  // Attached after the name and style are set, so that these first settings do not invalidate a
  // grid still under construction.
  FFixedFont->OnChange = invalidate;
  FActiveCellFont = std::make_unique<TFont>();
  FActiveCellFont->SetStyle(TFontStyles{fsBold});
  // Without FDesignTime the font keeps the default name of TFont; only the bold style is set in
  // both cases.
  if (FDesignTime) FActiveCellFont->SetName(u"Tahoma");
  FActiveCellFont->OnChange = invalidate;
  // Has no change handler, unlike the two fonts above: writing a cell's settings into it must not
  // repaint the grid.
  FScratchFont = std::make_unique<TFont>();
}

// The groups of the cells, data, io and companion-control features. The control look writes its
// state mirror colours into the grid's own gradient set as it is made.
void TNeoStringGrid::TState::CreateFeatureGroups() {
  auto invalidate = [this](TObject*) { Grid->Invalidate(); };
  FAutoColor = std::make_unique<TAutoColor>();
  FFloatingFooter = std::make_unique<TFloatingFooter>(Grid);
  FPrintSettings = std::make_unique<TPrintSettings>(Grid);
  FHTMLSettings = std::make_unique<THTMLSettings>();
  FSortSettings = std::make_unique<TSortSettings>(Grid);
  FDragScrollOptions = std::make_unique<TDragScrollOptions>();
  FControlLook = std::make_unique<TControlLook>(Grid);
  FCellNode = std::make_unique<TCellNode>(Grid);
  FSizeWhileTyping = std::make_unique<TSizeWhileTyping>();
  FGrouping = std::make_unique<TGrouping>(Grid);
  FBackGround = std::make_unique<TBackGround>(Grid);
  FProgressAppearance = std::make_unique<TGridProgressAppearance>();
  FProgressAppearance->OnChange = invalidate;
  FFilter = std::make_unique<TFilter>(Grid);
  FShowModified = std::make_unique<TShowModified>();
  FShowModified->OnChange = [this](TObject*) { Grid->RepaintCol(0); };
  FFilterDropDown = std::make_unique<TFilterDropDown>();
  FFilterDropDown->OnChange = invalidate;
  FFilterEdit = std::make_unique<TFilterEdit>(Grid);
  FHoverButtons = std::make_unique<THoverButtons>(Grid);
}

void TNeoStringGrid::TState::CreateLists() {
  FColumnHeaders = std::make_unique<TStringList>();
  FColumnHeaders->OnChange = [this](TObject* Sender) { ColumnHeadersChanged(Sender); };
  FRowHeaders = std::make_unique<TStringList>();
  FRowHeaders->OnChange = [this](TObject* Sender) { RowHeadersChanged(Sender); };
  FSortlist = std::make_unique<TStringList>();
  FLookupItems = std::make_unique<TStringList>();
  FFilterList = std::make_unique<TStringList>();
  FFilterList->SetSorted(true);
  // A string list applies its duplicates setting only while it is sorted, so both lines are
  // needed. Adding the same text twice then leaves one entry and raises nothing.
  FFilterList->SetDuplicates(dupIgnore);
  FControlList = std::make_unique<TNeoControlList>();
  auto intList = [](Integer Col, Integer Row) { return std::make_unique<TIntList>(Col, Row); };
  FCacheRowHeights = intList(0, 0);
  FOrigColSizes = intList(0, 0);
  FSuppressColSizes = intList(0, 0);
  FSuppressRowSizes = intList(0, 0);
  FIgnoreColumns = intList(-1, -1);
  FSortIndexes = std::make_unique<TSortIndexList>(0, 0);
  FSortRowXRef = intList(0, 0);
  FUnSortRowXRef = intList(0, 0);
  FMergedColumns = intList(0, 0);
  FMergedColumns->OnChange = [this](TObject* Sender, Integer, Integer) { MergedColumnsChanged(Sender); };
  FSelectedRows = intList(0, 0);
  FModifiedRows = intList(0, 0);
  FEnabledRows = intList(0, 0);
  FColumnOrder = intList(0, 0);
  FRowIndicator = std::make_unique<TBitmap>();
  // The loop below loads its glyphs by resource name, so the registrations come before it.
  RegisterNeoGridGlyphResources();
  RegisterNeoGridCheckGlyphResources();
  RegisterNeoGridNodeGlyphResources();
  // Made without an owner component, so the unique_ptr is the only one to free it.
  FFltrList = std::make_unique<TImageList>(nullptr);
  // The order of NeoGridFilterGlyphs decides the image indexes: the first name becomes image 0.
  // White pixels turn transparent, and the image list keeps its own copy, so the local bitmap may
  // go at the end of each pass.
  for (const Char* name : NeoGridFilterGlyphs) {
    TBitmap glyph;
    glyph.LoadFromResourceName(nullptr, name);
    FFltrList->AddMasked(&glyph, clWhite);
  }
}

void TNeoStringGrid::TState::SetDefaults() {
  // sizes
  Grid->SetRowCount(10);
  // The destructor grows the grid back to this largest count, so that cells of columns cut later
  // are released too.
  FMaxColCount = Grid->GetColCount();
  Grid->SetWidth(400);
  Grid->SetHeight(250);
  Grid->SetDefaultRowHeight(22);
  // Read after the default height is set, so the fixed rows start at 22 as well.
  FFixedRowHeight = Grid->GetDefaultRowHeight();
  // A grid made in code is never loaded: the fixed rows it starts with are the least it keeps.
  FFixedRowsMin = Grid->GetFixedRows();
  FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  // Qualified to reach the base control's flag: the grid's own SetAutoSize is about fitting
  // columns to their content.
  Grid->TCustomControl::SetAutoSize(false);
  // look
  FNeoGradTo = ColorToRGB(clBtnFace);
  FBorderColor = IsWindowsXPOrNewer() ? TColor(0xB99D7F) : TColor(0x808080);
  // text: the filter drop-down's check texts only at design time
  if (FDesignTime) {
    FFilterDropDown->SetTextChecked(u"Checked");
    FFilterDropDown->SetTextUnChecked(u"Unchecked");
  }
  // Both tables need one entry for each column the grid starts with; the widths start at the
  // default column width.
  FColMap.SetCount(Grid->GetColCount());
  FAllColWidths.assign(static_cast<std::size_t>(Grid->GetColCount()), Grid->GetDefaultColWidth());
  // platform
  FIsWinXP = IsWindowsXPOrNewer();
  FIsWin7 = WindowsVersionClass() >= 1;
  FIsComCtl6 = ComCtlV6Available();
  FIsWinVista = HasLocaleInfoEx();
  // Kept for the destructor, which sets this cursor again.
  FOldCursor = Grid->GetCursor();
}

// The controls made here have the grid as their owner component, which frees them; the state only
// holds plain pointers and must not delete them.
void TNeoStringGrid::TState::CreateRunTimeControls() {
  FFocusWindow = new TGridFocusWindow(Grid);
  for (TScrollBar** bar : {&FScrollBar, &FPaintScrollBar}) {
    *bar = new TScrollBar(Grid);
    (*bar)->SetVisible(false);
  }
  FScrollBar->OnMouseLeave = [this](TObject* Sender) { CellScrollBarMouseLeave(Sender); };
  FButtonForm = new THoverButtonForm(Grid);
  FButtonForm->OnMouseLeave = [this](TObject*) { Grid->HideHoverButtonForm(); };

  // This runs inside the grid's constructor, so the virtual call reaches TNeoStringGrid's own
  // CreateFooterPanel, not a descendant's override.
  FFooterPanel = Grid->CreateFooterPanel();
  auto* search = new TSearchPanel(Grid, Grid);
  search->OnForwardClick = [this](TObject* Sender) { Grid->SearchPanelNextClick(Sender); };
  search->OnBackwardClick = [this](TObject* Sender) { Grid->SearchPanelPrevClick(Sender); };
  search->OnEditChange = [this](TObject* Sender) { SearchPanelEditChange(Sender); };
  search->OnExitClick = [this](TObject* Sender) { Grid->SearchPanelCloseClick(Sender); };
  search->OnHighlightClick = [this](TObject* Sender) { Grid->SearchPanelHighlightClick(Sender); };
  search->OnMatchCaseClick = [this](TObject* Sender) { Grid->SearchPanelMatchCaseClick(Sender); };
  FSearchPanel = search;
  // Only the footer panel is aligned. The search panel is placed by UpdateSearchPanel, which has
  // to keep it above the horizontal scroll bar.
  FFooterPanel->SetAlign(alBottom);
  // Both panels start hidden and without height, so they take no room from the cells. For the
  // search panel, the OnChange handler of FSearchFooter sets both values later.
  for (TPanel* p : {FFooterPanel, FSearchPanel}) {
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
  // Must follow SaveColSizes, which stores widths by display column. With real column 1 hidden,
  // entry 1 is the width of real column 2; showing the column first would shift every later entry.
  UnHideColumnsAll();
  // Every hidden row back in one pass, so that what its cells hold is freed with the others.
  RestoreAllHiddenRows();
  // Stopped early so that no tick reaches a grid that is already partly taken down.
  St().StopDragTimer();
  BalloonDone();
  // The drop target lets go of the grid before the window goes.
  St().FDragDropSettings->RevokeWindow();
  // Set before the cells are cleared: ClearRect then leaves the texts alone, since they go with
  // the grid, and GetCellEditor answers nullptr.
  St().FGridDestroying = true;
  // Clears GFocusGrid as well, so the message hook cannot call into a freed grid.
  if (St().FocusWindowGrid() == this) St().HideFocusWindow();
  // Bring every row and column back and release every cell's object: the store keeps the cells of
  // cut rows, so the counts grow back to the largest the grid ever had first.
  St().FClearTextOnly = false;
  St().FSaveHiddenCells = false;
  if (!St().HasHiddenRows()) {
    // Qualified to bypass the grid's own SetRowCount, which would fire OnRowCountChange and move
    // the floating footer during destruction. A grid that once had 100 rows and now has 40 goes
    // back to 100, so the clearing below covers rows 0 to 99.
    if (St().FMaxRowCount > GetRowCount()) TCustomGrid::SetRowCount(St().FMaxRowCount);
    if (St().FMaxColCount > GetColCount()) TCustomGrid::SetColCount(St().FMaxColCount);
  }
  // The corners are inclusive, so an empty grid would give -1 as its last row or column. Without
  // cell properties there is nothing to release and the walk is skipped.
  if (GetRowCount() > 0 && GetColCount() > 0 && FHasCellProps)
    ClearRect(0, 0, GetColCount() - 1, GetRowCount() - 1);
  // Asking for the handle would create a window, so it is read only when one exists.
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
// The grid that last showed its focus frame, nullptr when none is tracked. It is shared by the
// whole unit because the hook procedure gets no argument that could carry a grid.
TNeoStringGrid* GFocusGrid = nullptr;
}

TNeoStringGrid* TNeoStringGrid::TState::FocusWindowGrid() { return GFocusGrid; }

// Takes a cell rectangle in client coordinates and answers the frame in screen coordinates, 4
// pixels out at the top left and 5 at the bottom right. A cell of 100 x 22 at screen (200, 300)
// gives (196, 296, 305, 327), which is 109 x 31.
TRect TNeoStringGrid::TState::FocusFrameRect(TRect R) {
  TPoint p = Grid->ClientToScreen(TPoint{R.left, R.top});
  return TRect{p.x - 4, p.y - 4, p.x - 4 + (R.right - R.left) + 9, p.y - 4 + (R.bottom - R.top) + 9};
}

bool ApplyAlphaMaskToWindow(HWND Window, TGridAlphaMask* Mask) {
  if (!Mask || Mask->GetEmpty()) return false;
  // UpdateLayeredWindow fails on a window without WS_EX_LAYERED, so the style is added first.
  SetWindowLong(Window, GWL_EXSTYLE, GetWindowLong(Window, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  SetWindowPos(Window, nullptr, 0, 0, Mask->GetWidth(), Mask->GetHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SIZE size{Mask->GetWidth(), Mask->GetHeight()};
  POINT from{0, 0};
  // AC_SRC_ALPHA uses the alpha of each pixel and expects premultiplied colours; the mask's
  // opacity then fades the whole picture on top of that.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, Mask->GetOpacity(), AC_SRC_ALPHA};
  // The null position leaves the window where it is. The function's answer is passed on, so the
  // caller learns when no picture was set.
  return DynUpdateLayeredWindow(Window, nullptr, nullptr, &size, Mask->GetCanvas()->GetHandle(), &from, 0, &blend,
                                ULW_ALPHA);
}

// The glow: a blurred white rounded rectangle as the alpha of the glow colour, shown through the
// window's layered picture; the window's region leaves the cell itself out.
void TNeoStringGrid::TState::ShowFocusWindow(TRect R) {
  if (!FFocusWindow) return;
  constexpr TColor GlowColor = 0xFDD397;
  // The added 9 must match FocusFrameRect, or the picture and region built here will not fit the
  // rectangle the window is placed at.
  const Integer cw = R.right - R.left, ch = R.bottom - R.top, w = cw + 9, h = ch + 9;
  HWND window = FFocusWindow->GetHandle();
  // Hidden while size, picture and region change, so no half-built frame shows at the old place.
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
  // About 90 % of full strength, since 255 is opaque; ApplyAlphaMaskToWindow reads it as the
  // constant alpha.
  mask.SetOpacity(230);
  // Without layered windows the glow has no picture: nothing is shown.
  if (!ApplyAlphaMaskToWindow(window, &mask)) return;
  HRGN frame = CreateRectRgn(0, 0, w, h);
  // The hole over the cell. For a cell of 100 x 22 the window is 109 x 31 and the hole runs from
  // (4, 4) to (104, 26), leaving 4 pixels at the left and top and 5 at the right and bottom.
  HRGN cell = CreateRectRgn(4, 4, 4 + cw, 4 + ch);
  CombineRgn(frame, frame, cell, RGN_DIFF);
  // CombineRgn wrote its result into frame, so this region was only an operand and is still ours
  // to delete.
  DeleteObject(cell);
  SetWindowRgn(window, frame, TRUE);   // the window owns the region from here on
  TRect f = FocusFrameRect(R);
  // SWP_NOACTIVATE leaves the keyboard focus where it is while the frame is shown above the other
  // windows.
  SetWindowPos(window, HWND_TOPMOST, f.left, f.top, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // From here on the hook can follow the cell: it needs GFocusGrid, and MoveFocusWindow needs
  // FFocusShown.
  FFocusShown = true;
  GFocusGrid = Grid;
}

// May be called when nothing is shown. It does not create a window just to hide it, and it leaves
// GFocusGrid alone when another grid has taken it over.
void TNeoStringGrid::TState::HideFocusWindow() {
  if (FFocusWindow && FFocusWindow->HandleAllocated()) ShowWindow(FFocusWindow->GetHandle(), SW_HIDE);
  FFocusShown = false;
  if (GFocusGrid == Grid) GFocusGrid = nullptr;
}

// Puts the shown frame back over the current cell after some window moved. Once the cell is out of
// view the frame is hidden and FFocusShown cleared, so scrolling back does not bring it up again;
// that takes a new ShowFocusWindow.
void TNeoStringGrid::TState::MoveFocusWindow() {
  if (!FFocusShown || !FFocusWindow || !Grid->HandleAllocated()) return;
  const Integer col = Grid->GetCol(), row = Grid->GetRow();
  // Counted from the first scrollable cell: LeftCol 3 with 5 visible columns accepts columns 3 to
  // 7. A fixed cell lies before LeftCol or TopRow and counts as out of view.
  const bool inView = col >= Grid->GetLeftCol() && col < Grid->GetLeftCol() + Grid->GetVisibleColCount() && row >= Grid->GetTopRow() &&
                      row < Grid->GetTopRow() + Grid->GetVisibleRowCount();
  if (!inView) {
    HideFocusWindow();
    return;
  }
  TRect f = FocusFrameRect(Grid->CellRect(col, row));
  // Only place and size are written here; picture and region are built in ShowFocusWindow alone.
  SetWindowPos(FFocusWindow->GetHandle(), nullptr, f.left, f.top, f.right - f.left, f.bottom - f.top,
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

// Sees messages sent to any window of the hooked thread before that window does, so the frame
// follows when the form, the grid or another window is moved or sized. Nothing is done while no
// grid shows a frame.
LRESULT NeoGridCallWndProc(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && LParam && !GPlacing) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(LParam);
    if ((msg->message == WM_WINDOWPOSCHANGING || msg->message == WM_WINDOWPOSCHANGED) && GFocusGrid) {
      // Placing the focus window moves a window too: no second placement from inside the first.
      GPlacing = true;
      // Clears the flag on every way out, an exception included; left set, it would stop the frame
      // from following for good.
      TScopeGuard reset([] { GPlacing = false; });
      GFocusGrid->St().MoveFocusWindow();
    }
  }
  // Passed on in every case, so that other hooks of the thread still get the message.
  return CallNextHookEx(GHook, Code, WParam, LParam);
}

}  // namespace

// Hooks only the calling thread, so it has to be called on the thread that runs the windows. A
// second call keeps the existing hook.
void InstallNeoGridHook() {
  if (!GHook) GHook = SetWindowsHookEx(WH_CALLWNDPROC, NeoGridCallWndProc, nullptr, GetCurrentThreadId());
}

// The hook is shared and not counted: one call ends the tracking for every grid. Clearing GHook
// allows a later install and makes a repeated removal harmless.
void RemoveNeoGridHook() {
  if (GHook) UnhookWindowsHookEx(GHook);
  GHook = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The state (NeoStringGridStateInternal.h): made and freed here, where every field's type is whole.
// ---------------------------------------------------------------------------------------------
TNeoStringGrid::TState::TState(TNeoStringGrid* AGrid) : Grid(AGrid) {}
TNeoStringGrid::TState::~TState() = default;
std::unique_ptr<TNeoStringGrid::TState> TNeoStringGrid::MakeState() {
  auto state = std::make_unique<TState>(this);
  state->FBalloon = St().MakeBalloonSettings();
  return state;
}
