#pragma once
// The grid's state: every data member of TNeoStringGrid that is not an event. Only the grid's own
// sources and tests include this header; they reach the state through `St()` (const in const
// members). The members keep their names, their order (construction and destruction follow it) and
// their defaults; the comments beside them are the fields' contracts.
//
// Notes on the design
// - Largest counts. FMaxRowCount / FMaxColCount remember the largest counts the grid ever had, so
//   that the destructor can reach every cell the platform store still keeps past the counts and
//   free its properties object (cut rows keep their cells in the store).
#include "lib/grid/core/NeoStringGrid.h"

struct TNeoStringGrid::TState {
  TState();
  ~TState();
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;

  // ---- rows and nodes
  Integer FCompares = 0;
  Integer FSwaps = 0;
  Integer FSortRow = -1;
  Integer FSortDir = 1;
  bool FSizeGrowOnly = false;
  Integer FAutoNumberStart = 0;
  Integer FAutoNumberOffset = 0;
  TSortDirection FAutoNumberDirection = sdAscending;
  // ---- cell texts, colours by row, links and small setters of the cell access (data/)
  // Set while rows leave for the store or pass through the row-move hook on their way out of the
  // grid: the removal or the move renumbers no hidden row.
  bool FKeepHiddenIdx = false;
  std::unique_ptr<TCellNode> FCellNode;
  bool FUseHTMLHints = false;
  // ---- search footer (data/NeoStringGridSearchFooter.cpp)
  TFindParams FFindParams;
  String FSearchCache;
  String FSearchCacheWide;
  TPoint FSearchCell{-1, -1};
  Integer FFindCol = 0;
  Integer FFindRow = 0;
  bool FFindBusy = false;
  std::vector<String> FConditions;
  std::vector<Integer> FColumns;
  std::vector<bool> FCase;
  bool FIgnoreHTMLMulti = false;
  // ---- the clipboard (lib/grid/io/NeoStringGridClipboard.cpp)
  TPoint FClipTopLeft{-1, -1};
  TClipOperation FClipLastOp = coCopy;
  bool FPasteAll = false;
  bool FOemConvert = false;
  bool FSaveWithRTF = false;
  bool FFileLoading = false;

  // ---- companion controls
  TGridTransEdit* FEditTrans = nullptr;
  TGridTransCombo* FComboTrans = nullptr;
  TControlEdit* FControlEdit = nullptr;
  TControlCombo* FControlCombo = nullptr;
  TNeoRichEdit* FRichEdit = nullptr;
  TNeoRichEdit* FInplaceRichEdit = nullptr;
  // ---- typed editors (owned by the grid as components)
  TGridCheckBox* FEditCheck = nullptr;
  TGridButton* FGridButton = nullptr;
  TGridCombo* FEditCombo = nullptr;
  TGridEditBtn* FEditBtn = nullptr;
  TGridUnitEditBtn* FUnitEditBtn = nullptr;
  TGridSpin* FEditSpin = nullptr;
  TGridTrackbarDropDown* FEditTrackBar = nullptr;
  TGridMemoDropDown* FEditMemo = nullptr;
  TGridCalculatorDropDown* FEditCalculator = nullptr;
  TGridTimepickerDropDown* FEditTimePicker = nullptr;
  TGridDetailPickerDropDown* FEditDetailPicker = nullptr;
  TGridGridDropDown* FEditGridPicker = nullptr;
  TGridColorDropDown* FEditColorPicker = nullptr;
  TGridImageDropDown* FEditImagePicker = nullptr;
  TGridNeoGridDropDown* FEditNeoGridPicker = nullptr;
  TGridControlDropDown* FEditControlPicker = nullptr;
  TGridDatePicker* FEditDate = nullptr;
  TGridDateTimePicker* FEditDateTime = nullptr;
  TDateTime FOriginalDateTime = 0;
  // The edit link control's own window procedure while EditControlWndProc replaces it.
  std::function<void(TMessage&)> FGridControlWndProc;
  bool FNoAutoAdvance = false;
  // ---- cell objects: the shared row check box (a shared owner, incomplete here) and the ids
  // GetCellImageIdx gives bitmaps and icons
  std::shared_ptr<TCellGraphic> FRowCheckGraphic;
  std::unordered_map<const TObject*, Integer> FImageIds;
  Integer FLastImageId = 0;
  // Owned option groups whose classes other folders declare (complete where the grid is destroyed).
  std::unique_ptr<TSizeWhileTyping> FSizeWhileTyping;
  std::unique_ptr<THoverButtons> FHoverButtons;
  std::unique_ptr<TDragScrollOptions> FDragScrollOptions;
  std::shared_ptr<TDragDropSettings> FDragDropSettings;
  Integer FLastDragEffect = 0;
  Integer FFixedColEdit = -1;
  Integer FFixedRowEdit = -1;
  Integer FCurrentControlID = 0;
  bool FMultilineCells = false;
  String FInvalidEntryText;

  // The cell whose in-cell scroll bar shows (real column, row), set by the cell that shows it.
  Integer FScrollCol = -1;
  Integer FScrollRow = -1;
  // The nodes the node folder has made and not removed.
  Integer FNumNodes = 0;
  // Filter levels applied with HideRowList and not yet undone (the filter lowers it).
  Integer FFilterLevel = 0;
  // The hidden-row store: one entry per hidden row, ascending real index.
  TGridItems FGridItems;
  TGridFilterType FFilterType = ftHide;
  // ---- filtering
  std::unique_ptr<TFilter> FFilter;
  bool FFilterActive = false;
  // Fixed rows to restore when a filter is removed.
  Integer FFilterFixedRows = 0;
  // The previous narrow-down condition, and whether a narrow-down is in force.
  String FLastFilter;
  bool FIsNarrowDown = false;
  bool FNarrowDownFromStart = false;
  // Per column, hidden ones included: the print width and offset the print layout last computed
  // (empty until a layout is made).
  std::vector<Integer> FPrintColWidths;
  std::vector<Integer> FPrintColOffsets;

  // ---- owned option groups
  std::unique_ptr<TFocusHelper> FFocusHelper;
  std::unique_ptr<TSearchFooter> FSearchFooter;
  std::unique_ptr<TNavigation> FNavigation;
  std::unique_ptr<TColumnSize> FColumnSize;
  std::unique_ptr<TBands> FBands;
  std::unique_ptr<TMouseActions> FMouseActions;
  std::unique_ptr<TSyncGrid> FSyncGrid;
  std::unique_ptr<THTMLPictureCache> FImageCache;
  std::unique_ptr<TNeoHintInfo> FOfficeHint;
  // ---- fonts, string lists, lists
  std::unique_ptr<TFont> FFixedFont;
  std::unique_ptr<TFont> FActiveCellFont;
  std::unique_ptr<TFont> FScratchFont;
  std::unique_ptr<TStringList> FColumnHeaders;
  std::unique_ptr<TStringList> FRowHeaders;
  std::unique_ptr<TStringList> FSortlist;
  std::unique_ptr<TStringList> FLookupItems;
  bool FLookup = false;
  bool FLookupCaseSensitive = false;
  bool FLookupHistory = false;
  std::unique_ptr<TStringList> FFilterList;
  std::unique_ptr<TFilterDropDown> FFilterDropDown;
  std::unique_ptr<TFilterEdit> FFilterEdit;
  TDropList* FFilterDropList = nullptr;
  TDropCheckList* FFilterCheckList = nullptr;
  bool FFilterDropDownAuto = false;
  bool FFilterDropDownCheck = false;
  String FFilterDropDownCheckUnCheckAll;
  // While set the value list is not rebuilt.
  bool FBlockFilterUpdate = false;
  bool FDoAutoEditFilter = true;
  // The filter edit result OnFilterEditDone reports after the posted message.
  String FEditFilterCondition;
  TFilterType FEditFilterType{};
  Integer FEditFilterColumn = -1;
  // Disjunct row and column flags (1 selected): they only grow.
  std::vector<Byte> FRowSelect;
  std::vector<Byte> FColSelect;
  std::vector<TGridChangeNotifier*> FNotifierList;
  std::shared_ptr<ITNeoStringGridSelect> FISelect;
  std::unique_ptr<TNeoControlList> FControlList;
  std::unique_ptr<TIntList> FCacheRowHeights;
  std::unique_ptr<TIntList> FOrigColSizes;
  std::unique_ptr<TIntList> FSuppressColSizes;
  std::unique_ptr<TIntList> FSuppressRowSizes;
  std::unique_ptr<TIntList> FIgnoreColumns;
  std::unique_ptr<TSortIndexList> FSortIndexes;
  std::unique_ptr<TIntList> FSortRowXRef;
  std::unique_ptr<TIntList> FUnSortRowXRef;
  std::unique_ptr<TIntList> FMergedColumns;
  TGridCellList FSelectedCells;
  std::unique_ptr<TIntList> FSelectedRows;
  std::unique_ptr<TIntList> FModifiedRows;
  std::unique_ptr<TIntList> FEnabledRows;
  std::unique_ptr<TIntList> FColumnOrder;
  std::unique_ptr<TBitmap> FRowIndicator;
  std::unique_ptr<TImageList> FFltrList;
  // ---- child controls (owned by the grid as components)
  TPanel* FFooterPanel = nullptr;
  bool FNoRTLOrientation = false;
  TPanel* FSearchPanel = nullptr;
  TGridFocusWindow* FFocusWindow = nullptr;
  TScrollBar* FScrollBar = nullptr;
  TScrollBar* FPaintScrollBar = nullptr;
  TForm* FButtonForm = nullptr;

  // ---- sizes
  Integer FMaxRowCount = 0;
  Integer FMaxColCount = 0;
  Integer FFixedRowHeight = 0;
  Integer FFixedRowsMin = 0;
  Integer FFixedColsMin = 0;
  // The fixed rows a row operation took down to the last row (0: none); see
  // SetRowCountKeepingFixedRows.
  Integer FFixedRowsKept = 0;
  Integer FOldLeftCol = 0;
  Double FDPIScale = 1.0;
  Integer FScrollWidth = 0;
  TPoint FXYOffset{2, 2};
  TPoint FXYRTFOffset{0, 0};
  bool FSelectionRTFKeep = false;
  Integer FZoomFactor = 0;
  Integer FMinRowHeight = 0;
  Integer FMaxRowHeight = 0;
  Integer FMinColWidth = 0;
  Integer FMaxColWidth = 0;
  bool FIntegralHeight = false;
  Integer FUpdateCount = 0;
  UINT FWheelMsg = 0;
  Integer FWheelScrollLines = 0;
  bool FWheelPan = false;
  // ---- look and colours
  TGridLook FLook = glXP;
  TColor FNeoGradFrom = 0xFFFFFF;
  TColor FNeoGradTo = 0;
  TColor FNeoGradMirrorFrom = clNone;
  TColor FNeoGradMirrorTo = clNone;
  TColor FNeoGradHoverFrom = 0;
  TColor FNeoGradHoverTo = 0;
  TColor FNeoGradHoverMirrorFrom = clNone;
  TColor FNeoGradHoverMirrorTo = clNone;
  TColor FNeoGradHoverBorder = 0;
  TColor FNeoGradDownFrom = 0;
  TColor FNeoGradDownTo = 0;
  TColor FNeoGradDownMirrorFrom = clNone;
  TColor FNeoGradDownMirrorTo = clNone;
  TColor FNeoGradDownBorder = 0;
  TColor FBorderColor = 0x808080;
  bool FIsFlat = false;
  TScrollType FScrollType = ssNormal;
  TColor FScrollColor = clNone;
  bool FUseStyleServices = true;
  bool FUseScrollStyles = false;
  TColor FHintColor = clInfoBk;
  TColor FHighlightColor = clHighlight;
  TColor FHighLightTextColor = clHighlightText;
  TColor FSelectionColor = 0xEACAB6;
  TColor FSelectionColorTo = clNone;
  TColor FSelectionMirrorColor = clNone;
  TColor FSelectionMirrorColorTo = clNone;
  TColor FSelectionTextColor = 0;
  bool FUseSelectionTextColor = true;
  Integer FSelectionColorMixerFactor = 50;
  bool FShowFocusedSelectionColor = true;
  TColor FSelectionRectangleColor = 0;
  TColor FActiveCellColor = 0x808080;
  TColor FActiveCellColorTo = clNone;
  TColor FDisabledFontColor = 0xC0C0C0;
  bool FUseDisabledFont = true;
  TColor FURLColor = 0xFF0000;
  // ---- text and formats
  String FFloatFormat = u"%.2f";
  String FCheckTrue = u"Y";
  String FCheckFalse = u"N";
  String FXMLEncoding = u"ISO-8859-1";
  String FFilterDropDownClear = u"(All)";
  Char FPasswordChar = u'*';
  TGridEncoding FEncoding = geUTF8;
  Char FDelimiter = 0;
  bool FJavaCSV = false;
  bool FQuoteEmptyCells = true;
  bool FQuoteQuoteCells = true;
  bool FAlwaysQuotes = false;
  bool FCSVMultilineCellImport = true;
  bool FCSVTrimSpaces = true;
  bool FLoadFirstRow = true;
  bool FSaveWithHTML = true;
  bool FHTMLKeepLinebreak = true;
  bool FEnableHTML = true;
  bool FFixDecSep = true;
  // ---- saving
  bool FSaveFixedCells = true;
  bool FSaveFixedRows = false;
  bool FSaveFixedCols = false;
  bool FSaveHiddenCells = false;
  bool FSaveVirtCells = true;
  bool FSaveMergedCells = true;
  bool FInWorkbook = false;
  bool FSaveFormula = false;
  bool FExcelClipboardFormat = false;
  // ---- behaviour
  bool FUseFixedFont = true;
  bool FShowColNrs = true;
  bool FFitCellsInGrid = true;
  bool FFilterNormalCellsOnly = true;
  bool FAutoFilterUpdate = true;
  TFilterDropDownColumns FFilterDropDownColumns = fdNormal;
  bool FFilterDropDownMultiCol = true;
  bool FFilterIncremental = false;
  Integer FFilterCol = -1;
  bool FShowDesignHelper = true;
  bool FEnhRowColMove = true;
  TEditorType FDefaultEditor = edNormal;
  TAlignment FDefaultAlignment = taLeftJustify;
  TVAlignment FVAlignment = vtaTop;
  bool FShowSelection = true;
  bool FHideFocusRect = false;
  // The cell paint pipeline's switches.
  bool FNoDefaultDraw = false;
  bool FNoImageAndText = false;
  bool FEnhTextSize = false;
  bool FFixedAsButtons = false;
  bool FEnableWheel = true;
  bool FWordWrapEx = true;
  bool FIntelliZoom = true;
  bool FShowNullDates = true;
  bool FXYOffsetTopLeftOnly = false;
  TInvalidEntryIcon FInvalidEntryIcon = ieWarning;
  THintLargeTextPos FHintShowLargeTextPos = hpCell;
  bool FUseInternalHintClass = true;
  Integer FGroupColumn = -1;
  // What Group (and SubGroup for the second level) took away and UnGroup (SubUnGroup) puts back.
  struct TGroupRecord {
    Integer Column = -1;
    Integer Width = 0;
    String Caption, Footer;
  };
  TGroupRecord FGroupRecord, FSubGroupRecord;
  bool FIsGrouping = false;
  TOfficeTheme FOldOfficeTheme = otUnknown;
  TNeoStyle FUIStyle = tsCustom;
  // No tones until a styler gives some: the buttons of a flat grid keep their own look.
  TColorTones FColorTones{{clNone, clNone, clNone}, {clNone, clNone, clNone}, {clNone, clNone, clNone},
                          {clNone, clNone, clNone}, {clNone, clNone, clNone}};
  Integer FLastScrollCode = 255;
  Integer FComboIdx = -1;
  Integer FPrintPageFrom = 1;
  Integer FPrintPageTo = 1;
  Integer FPrintPageNum = 0;
  // The print range (display cells), the page rectangle the driver hands to the layout, and the
  // layout's results (io/NeoStringGridPrint.cpp).
  TGridRect FPrintRange{};
  TRect FPrintPageRectangle{};
  TRect FPrintPageRect{};
  Integer FPrintPageWidth = 0;
  Integer FPrintColStart = 0;
  Integer FPrintColEnd = 0;
  bool FFastPrint = false;
  bool FPrintPreviewing = false;
  TNeoGridIndexMap FColMap;  // which real columns are shown
  std::vector<Integer> FAllColWidths;
  Integer FFixedRightCols = 0;
  Integer FFixedFooters = 0;
  UINT FVAlign = 0;
  bool FSelectionColorMixer = false;
  bool FSelectionRectangle = false;
  bool FSelectionResizer = false;
  bool FHovering = false;
  Integer FMaxEditLength = 0;
  bool FSizeWithForm = false;
  bool FSpreadSheet = false;
  bool FAutoSizeEx = false;
  TCustomImageList* FGridImages = nullptr;
  TComponent* FCellChecker = nullptr;
  TPopupMenu* FFixedDropDownMenu = nullptr;
  // Parked selection and the selection copies of the selection folder.
  TGridRect FOldSelection{0, 0, 0, 0};
  bool FSelHidden = false;
  TGridRect FDisSelection{0, 0, 0, 0};
  Integer FAECol = -1;
  Integer FAERow = -1;
  Integer FOldRowSel = -1;
  // Set while a floating footer's row is moved: cell objects are not freed.
  bool FNilObjects = false;
  bool FUsePlatformStyles = false;
  Integer FOldCol = -1;
  Integer FOldRow = -1;
  String FOldCellText;
  bool FOldModifiedValue = false;
  bool FModified = false;
  bool FOwnsObjects = false;
  bool FClearTextOnly = false;
  bool FFixedRowAlways = false;
  bool FFixedColAlways = false;
  bool FActiveCellShow = false;
  bool FEditDisable = false;
  bool FAutoThemeAdapt = false;
  // ---- state
  bool FDesignTime = false;
  bool FLoaded = false;
  bool FEditChange = false;
  bool FGridDestroying = false;
  Integer FHoverCol = -1;
  Integer FHoverRowPos = -1;
  // The cell a Tab step works on; -1 while none runs.
  Integer FLastTabCol = -1;
  Integer FLastTabRow = -1;
  Integer FMouseSelectCol = -1;
  Integer FMouseSelectRow = -1;
  Integer FOldSize = -1;
  TRect FDisjunctRect{-1, -1, -1, -1};
  bool FIsWinXP = false;
  bool FIsWin7 = false;
  bool FIsComCtl6 = false;
  bool FIsWinVista = false;
  TCursor FOldCursor = 0;
  bool FIsColChanging = false;
  bool FFocusShown = false;
  bool FSelChange = false;
  Integer FPaintCount = 0;
  // ---- window procedure, timers, focus
  Integer FTimerTicks = 0;
  bool FGridBlink = false;
  bool FEnableBlink = false;
  String FSearchInc;
  Integer FSearchTics = 0;
  bool FShowEditProcess = false;
  bool FEditStart = false;
  bool FComboChangeReported = false;
  String FInvalidEntryTitle;
  bool FBlockKill = false;
  bool FBlockFocus = false;
  bool FInvokedFocusChange = false;
  THoverFixedCells FHoverFixedCells = hfNone;
  Integer FHoverFixedX = -1;
  Integer FHoverFixedY = -1;
  bool FNoMouseLeave = false;
  bool FSizeFixed = false;
  bool FSizeFixedR = false;
  bool FEntered = false;
  // ---- selection and navigation state
  bool FRowSelMod = false;
  bool FUseEnabledRows = false;
  bool FForceSel = false;
  bool FInvalidSel = false;
  bool FDisableChange = false;
  bool FBlockCellChanging = false;
  bool FEditing = false;
  bool FEditMode = false;
  TEditorType FEditControl = edNormal;
  // ---- editors and editing state (editing/NeoStringGridEditState.cpp)
  TWinControl* FEditCtrl = nullptr;
  TEditLink* FEditLink = nullptr;
  String FEditMask;
  Integer FMaxComboLength = 0;
  bool FForceComboSel = false;
  String FValidChars;
  TValidCharSet FValidCharSet;
  bool FSpecialEditor = false;
  bool FEditActive = false;
  bool FGetEditTextAlign = false;
  bool FNoEditChange = false;
  bool FAutoHideSelection = false;
  bool FVirtualEdit = false;
  bool FEditWithTags = false;
  bool FIsDBVersion = false;
  Char FStartEditChar = 0;
  String FCellCache;
  String FEditText;
  // The wide text of the edit in progress in a wide-text cell.
  String FEditWideText;
  String FInvalidCache;
  // ---- starting and ending an edit (editing/NeoStringGridEditStart.cpp, NeoStringGridEditEnd.cpp)
  bool FValidating = false;
  bool FLastValidation = true;
  bool FValidateDblClick = false;
  // A refusal parked EditOnDblClickOnly in FValidateDblClick.
  bool FValidateDblClickParked = false;
  bool FDoneEditing = false;
  bool FIsEditHiding = false;
  bool FAlwaysValidate = false;
  String FNewCellText;
  String FOldCellTextWide;
  std::shared_ptr<INeoCellValidate> FICellValidate;
  std::vector<Integer> FInitialColSizes;
  // ---- scrolling (NeoStringGridScroll.cpp)
  TScrollStyle FScrollBarsCopy = ssBoth;
  TScrollHintType FScrollHints = shNone;
  TScrollBarAlways FScrollBarAlways = saNone;
  bool FScrollProportional = false;
  bool FScrollSynch = false;
  bool FScrollLock = false;
  bool FFlat = false;
  THintWindow* FScrollHintWnd = nullptr;
  bool FScrollHintShow = false;
  Integer FOldTopRow = 0;
  TDragScrollDirections FDragScrollDirection;
  TTimer* FDragTmr = nullptr;
  TScrollControl* vscrlctrl = nullptr;
  TScrollControl* hscrlctrl = nullptr;
  TTimer* FScrollTimer = nullptr;
  Integer FScrollSteps = 0;
  Integer FScrollDelta = 0;
  bool FScrollVert = false;
  bool FScrollEnd = false;
  // ---- sizing (NeoStringGridSizing.cpp)
  bool FColchgFlg = false;
  bool FColSizeFlg = false;
  bool FColSized = false;
  bool FRowSized = false;
  Integer FColclicked = -1;
  Integer FRowclicked = -1;
  Integer FColclickedsize = 0;
  Integer FRowclickedsize = 0;
  bool FInWMSize = false;
  bool FDisableSize = false;
  // ---- cell controls (NeoStringGridCellControls.cpp)
  Integer FNumCellControls = 0;
  bool FCcuCall = true;
  // ---- cell helpers (NeoStringGridCellHelpers.cpp)
  Integer FOleDragCol = -1;
  Integer FOleDragIndex = -1;
  TCustomListBox* FOleDragList = nullptr;
  // ---- balloon tooltip window (NeoStringGridBalloon.cpp)
  std::unique_ptr<TBalloonSettings> FBalloon;  // made by MakeState()
  // Bitmaps, icons, pictures and string lists read from binary cell streams: the cells refer to them
  // as to a caller's objects; they live as long as the grid.
  std::vector<std::unique_ptr<TObject>> FLoadedPayloads;
  HWND FHToolTip = nullptr;
  // ---- markup pictures
  TPictureContainer* FPictureContainer = nullptr;
  // ---- keyboard and character input (NeoStringGridKeys.cpp)
  bool FExcelStyleDecimalSeparator = false;
  bool FForceDecimalSeparator = false;
  // The selection when the key went down, and the current cell before the platform's navigation.
  TGridRect FMoveSelection{-1, -1, -1, -1};
  TGridCoord FLastKeyCell{-1, -1};
  // The selection when the last key went down, kept past the change notification.
  TGridRect FKeyDownSelection{-1, -1, -1, -1};
  bool FBlockSelChange = false;
  // ---- mouse wheel, IntelliPan and zoom (NeoStringGridWheel.cpp)
  TIntelliPan FIntelliPan = ipVertical;
  TPoint FWheelPanPos{0, 0};
  HCURSOR FICursor = nullptr;
  HCURSOR FPrevCursor = nullptr;
  // ---- mouse button down and form controls in cells (NeoStringGridMouseDown.cpp)
  bool FDoOnClick = false;
  bool FMouseDownMove = false;
  bool FMouseKeepDown = false;
  bool FSpinUpClick = false;
  bool FSpinDnClick = false;
  bool FAnchorClick = false;
  bool FSelectionClick = false;
  bool FDeselectState = false;
  bool FMouseDown = false;
  bool FMouseResize = false;
  TGridRect FOrigSelection{-1, -1, -1, -1};
  // The selection a header press replaced by its column's (AnchoredSelection): a press that turns
  // into a column move gives it back, as a move selects nothing.
  TGridRect FPressSelection{-1, -1, -1, -1};
  // The view (left column, top row) when a move by the mouse was armed: a move that moves
  // nothing leaves the view there again.
  TGridCoord FMoveTopLeft{-1, -1};
  // The selection grabbed by its resize handle: the release fills the grown selection from it.
  TGridRect FDropSelection{-1, -1, -1, -1};
  Integer FMoveColInd = -1;
  Integer FMoveRowInd = -1;
  TPoint FPushedCellButton{-1, -1};
  TRect FPushedFixedCell{};
  bool FFixedCellPushed = false;
  Integer FOldKeepLeftCol = 0;
  Integer Clickposx = 0;
  Integer Clickposy = 0;
  Integer Clickposdx = 0;
  Integer Clickposdy = 0;
  Integer Movecell = -1;
  Integer MoveOfsX = 0;
  Integer MoveOfsY = 0;
  TMouseSelectMode FMouseSelectMode = msNormal;
  bool FCellSelectorMode = false;
  Integer FMouseSelectStart = -1;
  bool FSizingFixed = false;
  Integer FSizingFixedCol = -1;
  Integer FSizeFixedX = 0;
  bool FSizingFixedR = false;
  Integer FSizingFixedRow = -1;
  Integer FSizeFixedY = 0;
  bool LButFlg = false;
  TPoint FCtrlXY{-1, -1};
  bool FCtrlDown = false;
  String FCtrlDownId;
  TPoint FMouseDownPt{-1, -1};
  Integer FFltrPopPressCol = -1;
  bool FDropDownDown = false;
  bool FScrollStart = false;
  Cardinal FTimeStart = 0;
  TPoint ptdown{0, 0};
  Integer FTopDown = 0;
  Integer FLeftRight = 0;
  bool FURLShow = false;
  // Form controls in markup cells.
  String FCtrlID;
  String FCtrlType;
  bool FCtrlEditing = false;
  // ---- mouse move, hover and cell hints (NeoStringGridMouseMove.cpp)
  // Set just before the grid changes its own cursor, so that the cursor-changed notification
  // keeps the pending selection mode.
  bool Invokedchange = false;
  TPoint FHotFixedCell{-1, -1};
  TPoint FHoverButton{-1, -1};
  TPoint FHoverCell{-1, -1};
  Integer FHoverlink = -1;
  String FAnchor;
  String FLastAnchorHint;
  Integer FHoverButtonRow = -1;
  TGridRect FSizeSelection{-1, -1, -1, -1};
  TPoint FLastHintPos{-1, -1};
  TPoint FLastBalloonPos{-1, -1};
  String FBalloonTipText;   // the text handed to the tooltip for the shown balloon
  Integer FLastDesignChoice = -1;
  TPopupMenu* FDesignLookMenu = nullptr;   // owned as a component
  // The row drag selection scrolled up at its last step.
  bool FSelectScrolledUp = false;
  // Moving feedback: drag picture, header drag button and the up, down, left and right arrows.
  TForm* MoveForm = nullptr;
  THeaderDragButton* MoveButton = nullptr;
  TArrowWindow* Arrows[4] = {nullptr, nullptr, nullptr, nullptr};
  bool FURLUnderlineOnHover = false;
  bool FAnchorHint = false;
  bool FHintShowCells = false;
  bool FHintShowLargeText = false;
  bool FHTMLHint = false;
  bool FHintShowSizing = false;
  TNeoGridPopup* FToolBarPopup = nullptr;
  TPopupToolBarMode FPopupToolBarMode = tbNone;
  // None until the tool bar first pops up, so that hovering any cell can show it.
  TGridCoord FToolBarPopupCell{-1, -1};
  // ---- print and HTML settings (io/NeoPrintSettings.cpp)
  std::unique_ptr<TPrintSettings> FPrintSettings;
  // ---- the print run under way (io/NeoGridPrintRun.h), made on first use
  std::shared_ptr<TPrintRun> FPrintRun;
  bool FPrinterDriverFix = false;
  std::unique_ptr<THTMLSettings> FHTMLSettings;
  // ---- mouse button up, sorting, double and right clicks (NeoStringGridMouseUp.cpp)
  std::unique_ptr<TSortSettings> FSortSettings;
  Cardinal FSortTime = 0;
  bool FDblClk = false;
  bool MovedNow = false;
  Integer FFilterDropDownRow = 0;
  bool FURLEdit = false;
  TPopupMenu* FFltrPopup = nullptr;
  // ---- moving columns and rows, visual settings (NeoStringGridColumnMove.cpp)
  bool ColMoveFlg = false;
  // Set on the partner grid while it repeats a move, so that it does not echo it back.
  bool FSyncedMove = false;
  // Set while MoveColumn / MoveRow run the move hooks: the platform grid has not moved widths,
  // heights or the current cell then.
  bool FOwnMove = false;
  // Owned groups whose classes other folders declare (complete where the grid is destroyed).
  std::unique_ptr<TFloatingFooter> FFloatingFooter;
  std::unique_ptr<TControlLook> FControlLook;
  std::unique_ptr<TBackGround> FBackGround;
  std::unique_ptr<TGrouping> FGrouping;
  std::unique_ptr<TShowModified> FShowModified;
  std::unique_ptr<TAutoColor> FAutoColor;
  std::unique_ptr<TGridProgressAppearance> FProgressAppearance;
  bool FURLShowInText = false;
  bool FURLFull = false;
  // ---- visual properties, alignment, formatted text and measuring
  bool FAutoNumAlign = false;
  TFormatType FFormatType = ftPlatform;
  bool FStyleBackground = false;
};  // struct TNeoStringGrid::TState
