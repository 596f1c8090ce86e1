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
#include <span>

#include "lib/grid/core/NeoGridWindowsInternal.h"
#include "lib/grid/core/NeoStringGrid.h"

class TControlEdit;
class TControlCombo;
class TTextLineReader;
class TLevelRows;

struct TNeoStringGrid::TState {
  explicit TState(TNeoStringGrid* AGrid);
  ~TState();
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;

  // The grid this state belongs to: the helpers below reach the grid's members through it.
  TNeoStringGrid* const Grid;

  // ---- the grid's own types and the small steps tied to them, by the topic that uses them
  // -- cell paint
  // The face a fixed cell (ACol display) gets on content rectangle R in the faced looks: the
  // rectangle it covers, and the one the steps after it go on with and the raised edges go round
  // (Frame: Rect less the part of a hovered cell's fixed drop-down button).
  enum TFixedFaceKind { ffNone, ffHovered, ffActive, ffSorted, ffPlain };
  struct TFixedFace {
    TFixedFaceKind Kind;
    TRect Rect;
    bool DropDown;
    TRect Frame;
  };
  // The raised edges of a fixed cell in the Neo and XP looks, one pixel wide, round Frame: light
  // along its top and down its left side to a pixel below it, shade a pixel lower from a pixel
  // left of it; whether cell (ACol display, ARow) has them.
  struct TRaisedEdges {
    TRect Top, Left, Shade;
  };
  static TRaisedEdges RaisedEdgesOf(const TRect& Frame);
  // -- check boxes and radio buttons (cells/NeoStringGridCheckBoxes.cpp and its siblings)
  // The graphic a state operation works on and whether its text goes by real row.
  struct TStateCell {
    TCellGraphic* Graphic = nullptr;
    bool ByRealRow = false;
  };
  // -- keyboard
  using TClipboardEvent = std::function<void(TObject* Sender, const String& Value, bool& Allow)>;
  using TCellRectEvent = std::function<void(TObject* Sender, TGridRect CellRect)>;
  struct TKeyDownState;
  // The Tab step: one run from the current cell, and whether it must run again from the cell it
  // reached (and in which direction).
  enum class TTabRerun { None, Forward, Backward };
  // -- mouse button down
  // The left-button press, step by step (each part answers whether the press ends there).
  struct TPress;
  void InheritedLButtonDown(TMessage& Message) { Grid->TBaseGrid::WndProc(Message); }
  void FireMouseDown(TShiftState Shift, Integer X, Integer Y) {
    if (Grid->OnMouseDown) Grid->OnMouseDown(Grid, mbLeft, Shift, X, Y);
  }
  // -- mouse move
  // The drag-and-drop settings the move and the release read (DragDropSettings.OleDropSource and
  // the rest as they stand).
  struct TMoveDragSettings {
    bool OleDropSource = false;
    bool OleColumnsOnly = false;
    bool OleColumnDragDrop = false;
    bool OleColumnPicker = false;
    bool OleEntireRows = false;
    bool OleCopyAlways = false;
    bool OleRemoveRows = false;
    bool ShowCells = true;
  };
  // -- mouse button up
  struct TRelease;
  // -- editing
  // What the frame of ShowSpecialEditor hands each kind's steps: the cell rectangle (its left edge
  // one in for right-to-left), the real column and row, the editor's width and height (one less
  // than the cell's), the cell colour, font colour and horizontal alignment.
  struct TSpecialEditorFrame {
    TRect R{0, 0, 0, 0};
    Integer RealCol = 0;
    Integer Row = 0;
    Integer W = 0;
    Integer H = 0;
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    TAlignment HAlign = taLeftJustify;
  };
  // The edited cell (display column, row), its text and the grid's modified flag when it began.
  struct TEditSnapshot {
    Integer Col = -1;
    Integer Row = -1;
    String Text;
    bool Modified = false;
  };
  // The editor in Field, made on first use: owned by the grid, hidden, its parent the grid; Setup
  // then runs once on it.
  template <class T, class S>
  T* EditorOnFirstUse(T*& Field, S Setup) {
    if (!Field) {
      Field = new T(Grid);
      Field->SetVisible(false);
      Field->SetParent(Grid);
      Setup(Field);
    }
    return Field;
  }
  // -- moving rows
  // A contracted node moves as one block with its whole span: a move of display rows takes, with
  // every contracted node among them, the hidden rows of its block (and the rows of the block shown
  // otherwise); the other hidden rows stay among the rows they were hidden among.
  struct TLiftedRows {
    std::vector<TGridItem> Hidden;   // the hidden rows going along, Idx their place in the move
    Integer Count = 0;               // every row of the move, shown and hidden
  };
  // -- find
  struct TFindArea;
  // -- clipboard and automation
  // The clipboard's routines that need the grid's own members (defined beside the public ones).
  struct TClipboardWork;
  // A cell stream as a paste or a drop takes it: a block of Cols x Rows cells placed relative to
  // its first cell, whatever its whole-grid flag says.
  struct TCellStreamBlock {
    Integer Cols = 0;
    Integer Rows = 0;
    Int64 ID = 0;
    String RowHeights;
  };
  // The automation exchange's routines that need the grid's own members (NeoStringGridOffice.cpp).
  struct TOfficeWork;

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
  // Set while rows open in one pass and tell of each row: the floating footer's calculation, which
  // reads every row, waits (FFooterWaiting once asked for) and runs once at the end.
  bool FFooterHeld = false, FFooterWaiting = false;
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
  // The graphic CellGraphicToRead last gave for a node holding the node mark (a shared owner too).
  std::shared_ptr<TCellGraphic> FNodeView;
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
  // The rows picked apart, in the order they were picked, and a flag per row telling whether it
  // is in that list (1 listed), so that picking a row never searches the list.
  std::unique_ptr<TIntList> FSelectedRows;
  std::vector<Byte> FSelectedRowsListed;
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
  // Parked: rows were out of view when Group ran; they take no part in the groups, and each keeps
  // its own cell of the group column just past the grouped grid's last column (RowColumns), for
  // UnGroup to give back.
  struct TGroupRecord {
    Integer Column = -1;
    Integer Width = 0;
    String Caption, Footer;
    bool Parked = false;
  };
  TGroupRecord FGroupRecord, FSubGroupRecord;
  // The columns a row carries wherever it goes (into the hidden-row store and back, past column
  // moves): the grid's columns, and the column parked past them while grouped (TGroupRecord).
  Integer RowColumns() const;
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

  // ---------------------------------------------------------------------------------------------
  // The grid's private helpers, by the topic of the grid they serve. They reach the grid through
  // Grid; the grid reaches them through St().
  // ---------------------------------------------------------------------------------------------
  // ===== private helpers of the life cycle =====
  // Repaints the highlighted fixed row and column (ActiveCellShow) and the active row.
  void RepaintSelectionMarks(const TGridRect& Value);
  TEditorType EditorKindFor(Integer ACol, Integer ARow, TEditorType AEditor, bool Ex);
  // Ends a parked selection: the platform grid's selection is shown again.
  void EndSelectionPark();
  void CreateOptionGroups();
  void CreateFeatureGroups();
  void CreateLists();
  void CreateRunTimeControls();
  void SetDefaults();
  // The frame's screen rectangle around a client cell rectangle.
  TRect FocusFrameRect(TRect R);
  void RepaintBorder();
  // The window procedure's parts: the registered messages, the combo editor's notifications, the
  // live copy of edited text, and the two timers.
  bool HandleRegisteredMessage(TMessage& Message);
  void HandleComboNotification(TMessage& Message);
  bool HandleEditChange(TMessage& Message);
  void GridTimerTick();
  void WMTimer(TMessage& Message);
  // An inplace editor is open (the grid's own flag or the platform's editor mode).
  bool EditorOpen() const;
  // The synchronised grid follows the current column (row) with its OnClick detached.
  void SyncPartner(bool ByColumn);
  void AutoScrollTick(TMessage& Message);
  void RepaintBlinkingCells();
  // The current cell lies in the scrolled view.
  bool CurrentCellInView();
  // Advancing after Enter: one step in the advance direction (False stops the advance), and
  // whether an appended row or column has a cell to edit.
  bool AdvanceStep(Integer& ACol, Integer& ARow, bool Forward);
  // The display column of the last shown column of the merged block holding display cell (ACol,
  // ARow); ACol when the cell is in no block. Hidden columns in a block take no place on screen.
  Integer BlockLastShownCol(Integer ACol, Integer ARow);
  bool RowHasEditableCell(Integer ARow);
  bool ColHasEditableCell(Integer ACol);
  // Copies the grid's own settings of Assign (everything but the option groups and the cells).
  void AssignSettings(TNeoStringGrid* Source);
  // ===== column and row sizing (NeoStringGridSizing.cpp) =====
  void SynchColumnWidths(Integer AWidth);
  void ShowWindowBarsAfterSize();
  // Stretches column Index (-1 the last) to Width (-1 the client width), or all normal columns
  // with StretchAll.
  void DoStretchColumn(Integer Index, Integer Width);
  // Widths of the fixed columns and of the fixed right columns.
  Integer FixedColumnsWidth();
  // ===== scrolling and scroll bars (NeoStringGridScroll.cpp) =====
  // The window's vertical scroll bar stands at the client area's left right to left, at its right
  // left to right (the window's WS_EX_LEFTSCROLLBAR); called when the window is made and when the
  // direction changes.
  void PlaceVertScrollBar();
  void FreeScrollControls();
  void StopDragTimer();
  void WMHScroll(TMessage& Message);
  void WMVScroll(TMessage& Message);
  bool InCellScroll(TMessage& Message);
  void ShowScrollHint(const String& Prefix, Integer N);
  void HideScrollHint();
  // The cells (left, top, right, bottom) under the points BackGround.(Left, Top) and that plus the
  // picture's size, for a picture shown fixed; (-1, -1, -1, -1) otherwise.
  TRect BackGroundRange();
  // Places the in-cell scroll bar at the current cell's right edge (height 0 out of view).
  void PlaceCellScrollBar();
  void PlaceCellControl(TControlItem* Item);
  bool CellInView(Integer ACol, Integer ARow);
  // Sums of (line + size) over a run of columns (rows) [From, To).
  Int64 ColumnSpan(Integer From, Integer To);
  Int64 RowSpan(Integer From, Integer To);
  // While set (zooming) the proportional bars are left alone.
  bool GetScrollLock() const;
  void SetScrollLock(bool Value);
  // The common controls' flat bars are initialised on the window.
  bool GetIsFlat() const;
  THintWindow* GetScrollHintWindow() const;
  bool GetScrollHintShow() const;
  Integer GetLastScrollCode() const;
  TTimer* GetDragTimer() const;
  TDragScrollDirections GetDragScrollDirection() const;
  // Ten steps of Delta rows (columns), one every 10 ms, as after a fast touch swipe.
  void StartFlickScroll(bool Vertical, Integer Delta);
  TTimer* GetFlickTimer() const;
  Integer GetFlickSteps() const;
  TScrollControl* GetVertScrollControl() const;
  TScrollControl* GetHorzScrollControl() const;
  // The cell whose in-cell scroll bar shows (real column, row); -1 when none.
  Integer GetScrollCol() const;
  Integer GetScrollRow() const;
  // Range, page and position of the window bars so that the thumb shows the visible fraction
  // while positions stay 0 .. 127. Sums over the columns (rows) run only on the events that
  // change them, never per scroll step; the row sums come from the base grid's offset index.
  void UpdateProportionalHorzScroll();
  void UpdateProportionalVertScroll();
  // The common controls' flat scroll bars, looked up by name in "comctl32.dll" at each call
  // (nothing when the module or the function is missing).
  void InitFlatScrollBars();
  void DoneFlatScrollBars();
  void UpdateFlatScrollBars();
  void ApplyFlatScrollStyle();
  void ApplyFlatScrollColor();
  void ApplyFlatScrollWidth();
  void SyncFlatVertScrollInfo();
  void SyncFlatHorzScrollInfo();
  void FlatShowScrollBar(Integer Bar, bool Show);
  void FlatSetScrollInfo(Integer Bar, const SCROLLINFO& Info, bool Redraw);
  void FlatSetScrollProp(Integer Index, Integer Value, bool Redraw);
  // One tick of the drag timer: OnDragScroll may change the directions or veto this step.
  void DragScrollTimer(TObject* Sender);
  // One tick of the flick scroll; the button-up handler sets it up (StartFlickScroll).
  void FlickScrollTimer(TObject* Sender);
  // The metro kind's overlay scroll controls: one per bar of ScrollBars, made once, 6 pixels
  // thick along the right (bottom) edge.
  void CreateScrollControls();
  // ===== mouse wheel, IntelliPan and zoom (NeoStringGridWheel.cpp) =====
  void StartIntelliPan(TMessage& Message);
  void StopIntelliPan();
  void PanStep();
  void PanMoveSelection(Integer H, Integer V);
  void WheelNotch(TMessage& Message);
  void WheelMoveSelection(Integer& R, bool Down);
  bool DoWheelStep(bool Down, TShiftState Shift, TPoint MousePos);
  // Panning is active, from the middle press at the anchor (client coordinates).
  bool GetWheelPan() const;
  TPoint GetWheelPanPos() const;
  // The window procedure's pan and wheel steps; true when the message is done with.
  bool WheelWndProc(TMessage& Message);
  // The anchor bitmap of the pan direction, its top-left pixel's colour shown white, at the anchor.
  void DrawPanAnchor();
  // Invalidates the 32 x 32 square at the anchor.
  void ErasePanAnchor();
  // ===== moving columns and rows (NeoStringGridColumnMove.cpp) =====
  // A move by the mouse: armed by the press at (X, Y) on cell (ACol, ARow), vetoed by the move
  // events, followed with its picture or header button and its arrows while the view scrolls
  // towards the mouse, completed by the release over cell (ACol, ARow).
  void ArmMove(Integer ACol, Integer ARow, Integer X, Integer Y);
  void MoveSizingMovingStates(Integer ARow);
  void MoveFeedback(Integer ACol, Integer ARow, Integer X, Integer Y);
  void ShowHeaderDragButton(const String& Caption, Integer AWidth, Integer AHeight);
  void MoveAutoScroll(Integer X, Integer Y);
  void ReleaseMoving(Integer ACol, Integer ARow);
  // The selection as anchor (Left, Top) and current cell (Right, Bottom), as SetSelection takes it.
  TGridRect AnchoredSelection() const;
  // The sort column and the sort list follow a column moved from real RFrom to RTo.
  void MoveSortState(Integer RFrom, Integer RTo);
  // Cell controls re-indexed for a column (row) move.
  void MoveCellControls(bool Columns, Integer FromIndex, Integer ToIndex);
  // The steps of MoveColumn beside the hook (data/NeoStringGridMoves.cpp): the group header texts
  // of node rows stay with their column when a column moves to the first normal position; filter
  // items follow the real column moved from RFrom to RTo.
  void KeepGroupHeaderTexts(Integer FromIndex, Integer ToIndex);
  void MoveFilterColumns(Integer RFrom, Integer RTo);
  // The modified flag of display row FromIndex moves to ToIndex with its row.
  void MoveModifiedFlag(Integer FromIndex, Integer ToIndex);
  class TArrowWindow* ArrowWindow(Integer Index);
  // ===== cell objects: attach, query and remove cell graphics (cells/NeoStringGridCell*.cpp) =====
  // The graphic of the cell's slot when it is a TCellGraphic (no shared row check box), as held:
  // the shared node mark for a node no caller took the graphic of (for its kind, or to let go of).
  TCellGraphic* HeldCellGraphic(Integer ACol, Integer ARow);
  // The same, the cell's own: a node holding the node mark gets its graphic first.
  TCellGraphic* OwnCellGraphic(Integer ACol, Integer ARow);
  // Held (the cell's held graphic) or, for the node mark, the graphic of the cell's own made for
  // it from the node's state in the cell's properties, which the graphic holds from then on.
  TCellGraphic* OwnedGraphic(Integer ACol, Integer ARow, TCellGraphic* Held);
  // The cell's graphic for a reader that writes nothing through it, as GetCellGraphic gives it,
  // but for a node holding the node mark: a graphic of the state's own made as the cell's own
  // would be, valid until the next call (no graphic of the cell's own is made).
  TCellGraphic* CellGraphicToRead(Integer ACol, Integer ARow);
  // The base cell's graphic for a look at its kind alone: as BaseCellGraphic gives it, but the
  // node mark itself where a node holds it (no graphic of the cell's own made; write nothing).
  TCellGraphic* BaseGraphicForKind(Integer ACol, Integer ARow);
  // The state of the node in the cell (ACol, ARow) that holds Held (a ctNode graphic) and the
  // same written there: in the graphic, or beside the node mark in the cell's properties.
  TCellProperties::TNodeFields NodeFieldsIn(Integer ACol, Integer ARow, const TCellGraphic& Held);
  void SetNodeFieldsIn(Integer ACol, Integer ARow, TCellGraphic& Held, const TCellProperties::TNodeFields& Value);
  // The graphic of the addressed cell when it is of kind T.
  TCellGraphic* CellGraphicOfType(Integer ACol, Integer ARow, TCellType T);
  TCellGraphic* BaseCellGraphic(Integer ACol, Integer ARow);
  // Frees a graphic the cell owned and forgets the ids of the objects it frees with it.
  void FreeCellGraphic(TCellGraphic* Graphic);
  // Puts Graphic (the caller's to own or a shared one) into the cell of a stored address in place
  // of the graphic the cell owned, which is freed: the cell gets its properties as for a graphic.
  void PlaceCellGraphic(Integer ACol, Integer ARow, TCellGraphic* Graphic);
  // Runs Action on every cell (all columns, all rows).
  void ForEveryCell(const std::function<void(Integer, Integer)>& Action);
  TCellGraphic* RowCheckGraphic();
  TCellGraphic* BaseScrollBar(Integer ACol, Integer ARow);
  // A stored cell: a real column below the count of all columns, a row below all rows.
  bool IsCellAddress(Integer ACol, Integer ARow);
  // Repaints the cell of a real column where it shows.
  void ShowCellGraphic(Integer ACol, Integer ARow);
  TCellGraphic* StartProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor, Integer Min, Integer Max);
  TStateCell FindStateCell(Integer ACol, Integer ARow);
  // The state of the cell's box; false for a kind the reader does not understand. AsBoolean
  // passes a tri-state box over unless it was found by real row.
  bool ReadCheckState(Integer ACol, Integer ARow, TCheckBoxState& State, bool AsBoolean);
  String StateCellText(Integer ACol, Integer ARow, const TStateCell& Cell);
  void SetStateCellText(Integer ACol, Integer ARow, const TStateCell& Cell, bool Checked);
  // The check-true or check-false text of a cell (the relays).
  String CheckText(Integer ACol, Integer ARow, bool Checked);
  bool SetNarrowedCheck(Integer ACol, Integer ARow, bool State);
  void RepaintStateCell(Integer ACol, Integer ARow);
  bool UserMayToggle(Integer ACol, Integer ARow, bool FromUser, bool AlwaysActive);
  void PropagateGroupCheck(Integer ACol, Integer ARow, bool NewState);
  Integer CheckColumnStartRow();
  // Raises Exception "Invalid cell" unless (ACol, ARow) is a stored cell.
  void RequireCellAddress(Integer ACol, Integer ARow);
  // The vertical placement of added boxes: VAlignment's.
  TCellVAlign ControlVAlign();
  void ClearRadioRun(Integer ACol, Integer ARow, Integer DCol, Integer DRow, Integer Limit);
  TCellGraphic* BaseRadioButton(Integer ACol, Integer ARow);
  // The items, layout and selected index of the base cell's radio group; false without one.
  bool GetRadioGroup(Integer ACol, Integer ARow, TStrings*& Items, bool& Horizontal, Integer& Index);
  // Whether the shown text (GetCellEx) of each cell of column ACol without a properties object
  // (which may merge it into another cell) is its stored text: no display-text handler, no link
  // and no group count.
  bool ShowsStoredTexts(Integer ACol);
  // ===== highlighting, marking and checking (cells/NeoStringGridHighlight.cpp) =====
  // The rectangles of the operations above, and the walks over their base cells.
  TGridRect ColRange(bool DoFixed, Integer Col);
  TGridRect RowRange(bool DoFixed, Integer Row, bool HiddenCols);
  TGridRect GridRange(bool DoFixed, bool HiddenCols);
  void HighlightRange(const TGridRect& R, const String& Tag, const String& HiText, bool DoCase, bool FullText);
  void UnhighlightRange(const TGridRect& R, const String& Tag);
  // A properties writer's repaint of the cell: unless updating, or Always.
  void RepaintCellProps(Integer ACol, Integer ARow, bool Always);
  void ColumnHeadersChanged(TObject* Sender);
  void RowHeadersChanged(TObject* Sender);
  void UnMarkInCell(Integer Col, Integer Row);
  void UnMarkInCol(bool DoFixed, Integer Col);
  const TColorTones& GetColorTones() const;
  // ===== keyboard and character input (NeoStringGridKeys.cpp) =====
  bool EnterKeyPress(Char& Key);
  void IncrementalSearch(Char Key);
  void AddSelectionToCells(TGridCoord Skip);
  void ToggleDisjunctCell(bool Ctrl);
  void FireKeyDown(Word& Key, TShiftState Shift);
  // Selection changed since the key went down: SelectionChanged (not with disjunct rows).
  void NotifyKeySelection();
  void MoveByKey(Integer ACol, Integer ARow);
  void FocusSearchEdit();
  bool ScrollOnlyKey(Word Key);
  bool EnterOrF2Rules(TKeyDownState& K);
  void ControlCellKey(TKeyDownState& K);
  bool HomeEndMove(TKeyDownState& K);
  void RowChangeByKey(TKeyDownState& K, Integer ARow);
  bool NodeRowKey(TKeyDownState& K);
  bool RowSelectScrollKey(TKeyDownState& K);
  void TabOrSkipKey(TKeyDownState& K);
  TTabRerun RunTabStep(bool Backward, bool& Passed);
  void TabBackAlongColumn();
  void TabBackAlongRow();
  void TabForwardAlongColumn(bool& Passed);
  TTabRerun TabForwardAlongRow(bool& Passed);
  TTabRerun TabFromRowEnd(bool& Passed);
  // The column after the last one the Tab step stops in: fixed right columns shown are left out.
  Integer TabRightLimit();
  Integer LastDataRow();
  // OnRowChanging, OnCellChanging and OnColChanging for a Tab move to the next row; the answer.
  bool FireTabChanging(Integer NewCol, Integer NewRow);
  // A move every cell-selection query agrees to.
  void ForcedGotoCell(Integer ACol, Integer ARow);
  // With TabToNextAtEnd, a parent and a form of more than one control: posts Tab to the parent.
  void PassTabOnAtEnd(bool& Passed);
  bool PassKeyDownOn(TKeyDownState& K);
  void KeyCommands(TKeyDownState& K);
  Integer KeyRowIndex();
  void ClipboardKey(const TClipboardEvent& Ask, void (TNeoStringGrid::*Action)(), const TCellRectEvent* Done);
  void InsertRowByKey();
  void DeleteRowByKey();
  void SelectAllByKey();
  void DisjunctNavigation(bool Shift, bool Ctrl);
  void TabWrap(TKeyDownState& K);
  void MoveRowsByKey(Word Key);
  void CursorAdvanceByKey(Word Key);
  void SkipDisabledRow(bool Down);
  // The character that started the edit (0: none).
  Char GetStartEditChar() const;
  void SetStartEditChar(Char Value);
  // The window procedure's key messages.
  void WMGetDlgCode(TMessage& Message);
  // ===== mouse move, hover and cell hints (NeoStringGridMouseMove.cpp) =====
  // The parts of MouseMove in their order (each named after what it looks after).
  void MoveTouchScroll(Integer X, Integer Y);
  void MovePopupToolBar(Integer ACol, Integer ARow);
  void PopupToolBarAt(TGridCoord Cell);
  // Called on the removal of AComponent: a removed tool bar is forgotten.
  void ForgetToolBarPopup(TComponent* AComponent);
  void MoveHoverRow(Integer ARow);
  void MoveCellScrollBar(Integer ACol, Integer ARow);
  void MoveHoverButtons(Integer ACol, Integer ARow, Integer X, Integer Y);
  void BuildHoverButtons();
  void PlaceHoverButtons(Integer ARow);
  void MoveFixedHover(Integer ACol, Integer ARow);
  void MoveHotFixedCell(Integer ACol, Integer ARow);
  void MoveCellButtonHover(Integer ACol, Integer ARow, Integer X, Integer Y);
  void MoveRowColSelect(Integer ACol, Integer ARow, Integer Y);
  void SelectRangeRect(const TGridRect& R);
  void MoveFixedSizingArm(Integer ACol, Integer ARow, Integer X, Integer Y);
  bool OverResizeHandle(Integer ACol, Integer ARow, Integer X, Integer Y);
  bool MoveOleDragStart(Integer ACol, Integer ARow, Integer X, Integer Y, bool OverHandle);
  void ShowDragPicture(TGridRect R, TPoint P);
  void PlaceDragPicture(TPoint P);
  bool MoveSelectMode(Integer ACol, Integer ARow, Integer X, Integer Y, bool OverHandle);
  bool MoveLinks(Integer ACol, Integer ARow, Integer X, Integer Y);
  void SetGridCursor(TCursor Value);
  void MoveHintCancel(Integer ACol, Integer ARow);
  void MoveSizingEvents(Integer X, Integer Y, Integer ARow);
  void MoveSizingHint(Integer X, Integer Y);
  TPoint BaseCellOf(Integer ACol, Integer ARow);
  void RepaintPoint(TPoint Cell);
  // Hover state of the last move.
  TPoint GetHoverButton() const;
  TPoint GetHoverCell() const;
  Integer GetHoverLink() const;
  const String& GetLastAnchorHint() const;
  Integer GetHoverButtonRow() const;
  TPoint GetHotFixedCell() const;
  bool GetSizeFixed() const;
  bool GetSizeFixedR() const;
  TPoint GetLastHintPos() const;
  // The hover-button strip's window.
  TForm* GetHoverButtonForm() const;
  TGridCoord GetToolBarPopupCell() const;
  THintLargeTextPos GetHintShowLargeTextPos() const;
  void SetHintShowLargeTextPos(THintLargeTextPos Value);
  bool GetCellScrollBar(Integer ACol, Integer ARow, Integer& Range, Integer& Page, Integer& Position);
  // The drag-and-drop group's settings, and the drags (io/NeoStringGridDragDrop.cpp): DragCellText
  // drags the text, the rich text and the cells of Cells (may be nullptr), DragGridColumn the real
  // column Column, each with the grid's drop source; the result of the drag, DRAGDROP_S_CANCEL
  // when it ended over nothing that takes it.
  TMoveDragSettings MoveDragSettings();
  // The last copy or move effect the target under the cursor took during the last drag
  // (DROPEFFECT_NONE when none).
  Integer DragLastEffect() const;
  // The markup engine's hit test of the cell at the client point: anchor, its hint text and the
  // link index (-1 when the point is on no link). False when the point is on no anchor.
  bool HitTestCellAnchor(Integer ACol, Integer ARow, Integer X, Integer Y, String& Anchor, String& AnchorHint,
                         Integer& Link);
  void CMStyleChanged(TMessage& Message);
  void CMCursorChanged(TMessage& Message);
  // ===== balloon tooltip window (NeoStringGridBalloon.cpp) =====
  std::unique_ptr<TBalloonSettings> MakeBalloonSettings();
  bool ReleaseTouchScroll(TRelease& R);
  void TouchTap(TRelease& R, Integer ACol, Integer ARow);
  void ReleaseFixedSizing(TRelease& R);
  void ReleaseCellButton(TRelease& R);
  bool OnButtonOrGlyph(Integer ACol, Integer ARow, Integer X, Integer Y);
  bool ReleaseSelectionClick(TRelease& R);
  void ReleaseDisjunctRows(TRelease& R);
  void ReleaseGroupSelect(TRelease& R);
  void ReleaseDisjunctCols(TRelease& R);
  void ReleaseSelectionResize();
  void ReleaseCellEvents(TRelease& R);
  bool DisjunctCellUp(Integer ACol, Integer ARow, TShiftState Shift);
  bool DblClickAutoSize(TMessage& Message, Integer ACol, Integer ARow, Integer X);
  void DblClickEdit(Integer ACol, Integer ARow);
  bool RightClickSelect(Integer ACol, Integer ARow, Integer X, Integer Y, TShiftState Shift);
  // The left column kept over Action with Navigation.KeepHorizScroll in row-select mode.
  void KeepingLeftCol(const std::function<void()>& Action);
  // What a click on display cell (ACol, ARow) at client point (X, Y) does to the sort and the
  // filter (data/NeoStringGridHeaderClick.cpp). HeaderClickSort: a left release sorts by the
  // column when it is a click on the sort row that nothing refuses. HeaderPressFilter: a press on
  // a cell of the filter edit row arms its glyph's menu or opens its editor; True for such a cell.
  // HeaderClickFilter: a release on the armed glyph opens the menu of filter types (True: the
  // release ends there), on a filter button of the filter drop-down row the column's value list;
  // anywhere else a shown value list closes.
  void HeaderClickSort(Integer ACol, Integer ARow, Integer X, Integer Y, TShiftState Shift);
  bool HeaderPressFilter(Integer ACol, Integer ARow, Integer X, Integer Y);
  bool HeaderClickFilter(Integer ACol, Integer ARow, Integer X, Integer Y, bool SizingCols);
  bool SortAllowed(Integer ACol, Integer ARow, Integer X, Integer Y);
  void SortByIndex(Integer ACol, TShiftState Shift);
  void SortByClick(Integer ACol);
  bool FilterGlyphUp(Integer ACol, Integer ARow, Integer X, Integer Y);
  void ShowFilterPopup(Integer ACol, const TRect& CellR);
  void FilterDropDownUp(Integer ACol, Integer ARow, Integer X, Integer Y, bool SizingCols);
  bool BalloonEnabled() const;
  // The balloon's answer to the tooltip's text request for the cell under the mouse.
  void BalloonNeedText(NMTTDISPINFOW& Info);
  // The answer for cell (RealCol, ARow) (a base cell, RealCol a real column): its text by the
  // balloon rules (or a balloon cell's, or what OnCellBalloon makes of it) kept in Buffer and
  // handed to Info, the title, icon, width and colours set on HToolTip when there is one. The
  // grid's and the footer panel's balloons both answer through it.
  void BalloonAnswer(Integer RealCol, Integer ARow, HWND HToolTip, String& Buffer, NMTTDISPINFOW& Info);
  // A double click on a header border sized a column: the next button up does not sort.
  bool GetDblClk() const;
  Integer GetFilterCol() const;
  // The menu of filter types a filter glyph opens (nullptr until first shown).
  TPopupMenu* GetFilterPopup() const;
  bool HideFilterList();
  // The filter type of column ACol (real) as an index into the filter images and the type names:
  // Filter.HasFilterType, so 2, "contains", for a column without a filter.
  Integer FilterTypeOf(Integer ACol);
  // The grown selection filled from the cells of Source, as a smart paste from memory
  // (io/NeoStringGridClipboard.cpp). The clipboard is not touched.
  void SmartFillSelection(const TGridRect& Source, const TGridRect& Target);
  // Records the current row order as the unsorted one.
  void InitSortXRef();
  // ===== rows and nodes =====
  // The selection flag of every normal row, read before rows go (IsDisplRowSelected).
  std::vector<bool> NormalRowFlags();
  // The normal rows (columns) whose selection state is Selected are hidden (removed).
  void HideRowsBySelection(bool Selected);
  void RemoveColsBySelection(bool Selected);
  // The cell text an item tests in display row ARow (before trimming and folding). An empty shown
  // text asks DoGetFormat for the column's style, which gives the prefix and suffix to strip in
  // place of the item's (Affixes); an image style tests the image-list index instead.
  String FilterCellText(const TFilterData& Item, Integer ARow, std::optional<std::pair<String, String>>& Affixes);
  // Puts back the rows the last level took away (every suppressed row with ftSuppress).
  void RestoreLastFilterLevel();
  // Narrow-down: the one item for ACondition on AColumn, in place of the filter's items; applied,
  // as one new level.
  void BuildNarrowDownItem(const String& ACondition, TNarrowDownOptions AOptions, Integer AColumn);
  void ApplyNarrowDownItem(const String& ACondition, TNarrowDownOptions AOptions, Integer AColumn);
  // The open list control, nullptr when none is shown.
  TWinControl* ShownFilterList() const;
  // The column's allowance for a node, a drop-down button, a filter button and a sort glyph.
  Integer ColumnContentExtra(Integer ACol, Integer ARow);
  // The rows AutoSizeColumnToContent measures, by ColumnSize.Rows (inclusive).
  void ColumnSizeRowRange(Integer& FromRow, Integer& ToRow);
  // The canvas font made the cell's base font, adjusted by DoGetCellColor and ZoomFactor.
  void SetMeasureFont(Integer ACol, Integer ARow);
  // The widest node indent of column 0 over all rows.
  Integer NodeIndentWidth();
  Integer LimitColWidth(Integer Value) const;
  Integer LimitRowHeight(Integer Value) const;
  // Moves every cell control of column (row) From to To and To to From.
  void SwapCellControls(Integer From, Integer To, bool Columns);
  // The same, leaving the hidden rows' indexes as they are: for rows coming back from the store,
  // whose indexes are already counted.
  void InsertRowsAt(Integer RowIndex, Integer RCount, bool UpdateCellControls);
  // One empty row at each of the display rows Targets (ascending, each where the row stands once
  // all are open), as InsertRowsAt would open them one by one, in one pass over the rows: a row
  // asked for past the last place rows open at (see LastOpeningRow) opens there. With
  // HiddenRowGaps the rows out of view keep their places among the rows in view, as InsertRows
  // keeps them: a row opened before a row in view comes after the rows out of view just above it
  // (nothing moves while the hidden rows keep their indexes).
  void OpenRows(std::span<const Integer> Targets, bool HiddenRowGaps);
  // The last display row new rows open at: the row count, or the row of a visible floating footer,
  // which stays the last row.
  Integer LastOpeningRow() const;
  // The strings of the Index-th entry; every entry whose index is above After moves by Delta.
  TStrings* HiddenRowCellsAt(Integer Index);
  void ShiftHiddenRows(Integer After, Integer Delta);
  bool GetIsGrouping() const;
  void DoFilterProgress(SmallInt Progress);
  // The posted "FilterEditUpdate": OnFilterEditDone with the deferred filter edit result.
  void FilterEditUpdateMessage();
  // A key for the open value list (the grid keeps the focus while it is open): True when taken.
  bool FilterListKey(TMessage& Message);
  // A hint that SortSwapRows will soon swap row ARow: what it reads of the row is fetched into
  // the cache. Nothing changes.
  void PrefetchSortRow(Integer ARow) const;
  // ===== cell texts, colours by row, links and small setters of the cell access (data/) =====
  // Texts and references: moved cell to cell, or dropped (not freed); rows over every stored column.
  void MoveCell(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  void DropCell(Integer ACol, Integer ARow);
  // Rows RowIndex .. RowIndex+RCount-1 of the store emptied (references dropped) and the rows
  // below up to the row count moved up over them; the heights with them when asked.
  void CloseStoredRows(Integer RowIndex, Integer RCount, bool MoveHeights);
  // The cell's own object when the grid owns objects, and unless KeepProperties its properties
  // object with its graphic; FreeRowObjects does it over every stored column of the rows.
  void FreeCellObjects(Integer ACol, Integer ARow, bool KeepProperties);
  void FreeRowObjects(Integer RowIndex, Integer RCount);
  // The hidden rows after each of the RCount display rows from RowIndex move up by one per row,
  // before those rows go.
  void CloseHiddenRowGaps(Integer RowIndex, Integer RCount);
  // The hidden rows at and after the real index that RCount rows opening at display row RowIndex
  // take move down by RCount, before those rows open.
  void OpenHiddenRowGap(Integer RowIndex, Integer RCount);
  // A new entry for display row ARow (real RealRow): the stored row itself, taken out whole (the
  // slot is left empty), and its height.
  TGridItem RowToItem(Integer ARow, Integer RealRow);
  // Display row ARow (emptied before) takes the entry's texts, objects and height.
  void ItemToRow(TGridItem& Item, Integer ARow);
  // Display row ARow takes the strings of an entry whose cells were asked for as strings, cell by
  // cell over what the row holds.
  void ItemCellsToRow(const TGridItem& Item, Integer ARow);
  // Entries for the shown rows among real FromRow .. ToRow (cut to the real rows), at most all but
  // one of the display rows; D is the display row of the first, the others follow it.
  std::vector<TGridItem> ShownRowsToItems(Integer FromRow, Integer ToRow, Integer& D);
  // Takes display rows RowIndex .. RowIndex+RCount-1 out of the grid, their objects kept for the
  // entries that now hold them, with the side lists and the current row as a row removal keeps
  // them; no hidden row is renumbered.
  void CutDisplayRows(Integer RowIndex, Integer RCount);
  // The entries taken out of the store (FGridItems.ExtractIf) come back, in one bottom-up pass, each
  // at its real index less the entries that stay hidden below it; a visible floating footer stays
  // last.
  void MergeBackHidden(TGridItems::TEntries Returning);
  // One filter level over the marked display rows (each below RowCount): HideRowList's work once
  // its list is read (the first row stays when all are marked). With ftSuppress the rows are
  // suppressed instead.
  void HideLevel(TLevelRows& Listed);
  // RowCount through its writer with the floating footer's row move off: the caller places rows.
  void SetRowCountAsPlaced(Integer Value);
  // The row count a removal or a hiding leaves. When it falls to the fixed rows the class library
  // lowers them to keep a row below; the grid keeps them as fixed rows (FixedRows and the fixed
  // look) and gives them back to the class library once rows come back.
  void SetRowCountKeepingFixedRows(Integer Value);
  // The hidden rows among real FromRow .. ToRow back through InsertRows, a run of consecutive
  // real rows at a time, with ShowModified off and the cell-control update held meanwhile; false
  // when FromRow is not hidden (nothing comes back then).
  bool ShowHiddenRange(Integer FromRow, Integer ToRow);
  // The display rows a move of Count rows from FromIndex takes: Count grown over the shown rows of
  // the blocks of the contracted nodes among them.
  Integer MovedRowCount(Integer FromIndex, Integer Count);
  // Before display rows FromIndex .. FromIndex + Count - 1 leave: the hidden rows going with them
  // come out of the store, and the rows after them close up over the whole move.
  TLiftedRows LiftMovedRows(Integer FromIndex, Integer Count);
  // Before the rows lifted open at display row ToIndex (counted without them): the hidden rows
  // from there on make room for the whole move, and the lifted ones go back into it.
  void LandMovedRows(Integer ToIndex, TLiftedRows Lifted);
  // The ctNode graphic of display row ARow's node-column cell as held (the node mark for a node
  // whose state its cell's properties keep); nullptr when the row is no node.
  TCellGraphic* NodeGraphic(Integer ARow);
  // The state of the node at display row ARow wherever it is held (all zero for no node), and
  // the same written there: every node routine reads and writes a node through these.
  TCellProperties::TNodeFields NodeFields(Integer ARow);
  void SetNodeFields(Integer ARow, const TCellProperties::TNodeFields& Value);
  // The node's state read, changed by Change and written back where it is held.
  template <class Change>
  void ChangeNodeFields(Integer ARow, Change&& AChange) {
    TCellProperties::TNodeFields node = NodeFields(ARow);
    AChange(node);
    SetNodeFields(ARow, node);
  }
  // The node's state and the merge collapse of its row's cells.
  void SetNodeCollapsed(Integer ARow, bool Collapsed);
  // The first node row after display row ARow; RowCount when none.
  Integer NextNodeRow(Integer ARow);
  // The last real row of the block of the node at display row ARow.
  Integer NodeBlockLast(Integer ARow);
  // Span and sub-node count of the node at display row ARow move by Delta.
  void ChangeNodeCounts(Integer ARow, Integer Delta);
  // Every node row's level and graphic gone (the node expanded first), the count lowered.
  void DropNode(Integer ARow);
  // The node at display row ARow over Span rows from it, its cell given the look of a node made
  // alike (the shared look AddNode left such a node with, its level within): the node's state kept
  // in its row, the levels of the rows under it raised, the node counted, as AddNode does.
  void TakeAlikeNode(Integer ARow, Integer Span);
  // The node at display row ARow let go of where its row goes next, emptied and removed (ungrouping):
  // the rows under it a level up, the count lowered; the row's own cell is left to its emptying.
  void LetGoOfNode(Integer ARow);
  // The node levels in column ACol of the display rows From .. To - 1 (within the rows) moved by
  // Delta, none below 0.
  void ShiftNodeLevels(Integer ACol, Integer From, Integer To, Integer Delta);
  // The modified-rows, enabled-rows and (with Disjunct) row-selection entries of the RCount display
  // rows from RowIndex taken out.
  void DropRowSideEntries(Integer RowIndex, Integer RCount, bool Disjunct);
  // Cell controls on real rows from FromReal on move by Delta rows.
  void ShiftCellControlRows(Integer FromReal, Integer Delta);
  // The cell controls on the RCount display rows from RowIndex hidden and taken out of the list.
  void DropCellControlsOfRows(Integer RowIndex, Integer RCount);
  // Runs Removal with the entered flag cleared, the floating footer hidden, DisjunctRowSelect off
  // and an update bracket open; with NoFooters also FixedFooters 0 and the cell-control update off.
  // Everything comes back afterwards, also when an exception leaves.
  void RunRowRemoval(bool NoFooters, const std::function<void()>& Removal);
  // After a removal: the remembered row again while it is a normal row (with its top row), else
  // the last normal row; with no normal row left the selection is hidden.
  void PlaceRowAfterRemoval(Integer OldRow, Integer OldTop);
  bool CanClear(Integer Count) const;
  void ApplyRowColor(Integer ARow, TColor AColor, void (TCellProperties::*Set)(TColor));
  bool CellHoldsNothingButColours(Integer ACol, Integer ARow);
  // ===== search footer (data/NeoStringGridSearchFooter.cpp) =====
  TFindArea FindAreaOf(TFindParams FindParams);
  bool WalkRows(TFindArea& A, bool Wide, TPoint& Found, Integer* Count);
  bool WalkColumns(TFindArea& A, bool Wide, TPoint& Found, Integer* Count);
  bool WalkMarkedColumns(TFindArea& A, TPoint& Found, Integer* Count);
  // Makes a found cell current (expanding the contracted node that holds a hidden hit).
  void GotoFoundCell(TPoint Hit, TFindParams FindParams);
  // The cell selected with DisjunctCellSelect and the grid scrolled on when the current row lies
  // near the bottom.
  void AfterFindGoto();
  bool MultiRowMatches(Integer ARow);
  // The search footer's options shared by the first search and the steps.
  TFindParams SearchFooterOptions(bool Step);
  void ShowSearchResult(bool Found);
  void SetSearchEditColors(TColor Color, TColor TextColor);
  void SearchFooterStep(bool Next, bool Wrapped);
  void RepaintForSearch();
  void SearchPanelEditChange(TObject* Sender);
  // ===== the clipboard (lib/grid/io/NeoStringGridClipboard.cpp) =====
  // The block of the stream that starts at Stream's position 0, to be placed at At. EReadError,
  // before anything changes, when a count is negative, exceeds the sizes the stream lists, or
  // reaches with At or with the rows it may insert beyond the largest index, and the stream
  // reader's error when a record is damaged (every record is read through once). The position is
  // left at 0.
  TCellStreamBlock ReadCellStreamBlock(TStream* Stream, TPoint At);
  // LoadAtPointFromBinStream placing only the cells Accept agrees to (all with an empty Accept);
  // with a Block, only the block's cells relative to its first cell, the counts left alone. Without
  // a Block the stream is read through once first, so that a damaged one changes nothing; a Block
  // comes from ReadCellStreamBlock, which has done so.
  void LoadBinStreamAt(TPoint Point, TStream* Stream, const TCellStreamBlock* Block,
                       const std::function<bool(Integer, Integer)>& Accept);
  // LoadBinStreamAt's reading; without Apply it reads every image and changes nothing.
  void ReadBinStreamAt(TPoint Point, TStream* Stream, const TCellStreamBlock* Block,
                       const std::function<bool(Integer, Integer)>& Accept, bool Apply);
  // SaveRectToBinStream; Relative (the clipboard's and the drag's stream) reaches 65,535 columns and
  // rows from the rectangle's top-left instead of from index 0.
  void WriteBinStreamRect(const TRect& Rect, TStream* Stream, bool SaveHidden, bool Relative);
  void WriteHTML(const String& FileName, bool Show, bool Unicode, bool Append);
  void WriteASCII(const String& FileName, bool Unicode, bool Append);
  // The aligned lines of one row (row line and continuation lines) for the columns' text widths.
  void AddASCIIRow(TStrings& Lines, Integer ARow, const std::vector<Integer>& RealCols,
                   const std::vector<Integer>& Widths);
  // ARect nullptr: the grid's save range, read once SaveHiddenCells has opened the contracted
  // nodes, so that their rows are written too.
  void WriteCSV(const String& FileName, const TGridRect* ARect, TEncoding* AEncoding, bool Append);
  // The lines are read as the rows fill, so that the file's text is never held whole.
  void ReadCSV(TTextLineReader& Reader, Integer MaxRows, Integer IgnoreRows, bool Inserting);
  void ReadCSVLine(StringView Line, Integer ARow, Integer StartCol, String& Field);
  // The top-left of the last copied rectangle and the last operation (cut or copy).
  TPoint GetClipTopLeft() const;
  TClipOperation GetClipLastOp() const;
  Integer GetOleDragCol() const;
  Integer GetOleDragIndex() const;
  TCustomListBox* GetOleDragList() const;
  // ===== window procedure, registered messages and timers =====
  // Ticks of the grid's 500 ms timer since its window was made.
  Integer GetTimerTicks() const;
  // Toggled every tick while EnableBlink: blinking text shows while set.
  bool GetGridBlink() const;
  bool GetEditStart() const;
  void SetEditStart(bool Value);
  void CMDesignHitTest(TMessage& Message);
  // ===== dimensions =====
  Integer GetMaxRowCount() const;
  Integer GetMaxColCount() const;
  // ===== fonts, headers, lists =====
  TNeoControlList* GetControlList() const;
  TIntList* GetCacheRowHeights() const;
  // The nine filter-condition glyphs, in the order of NeoGridFilterGlyphs.
  TImageList* GetFilterImages() const;
  // ===== look and behaviour properties =====
  bool GetEditDisable() const;
  void SetEditDisable(bool Value);
  Integer GetFixedRowsMin() const;
  Integer GetFixedColsMin() const;
  bool GetIsLoaded() const;
  bool GetDesignTime() const;
  bool GetIsWin7() const;
  bool GetIsWinVista() const;
  void UpdateXYOffset(Integer X, Integer Y);
  // ===== cell fonts, kinds and painters =====
  // The painter registered for the kind of cell (ACol display, ARow); nullptr when none is.
  TNeoGridCellPainter* CellPainterAt(Integer ACol, Integer ARow);
  // Whether P (client coordinates) falls on the graphic of cell (ACol display, ARow) as the painter
  // of its kind sees it; false without a painter.
  bool HitCellGraphic(Integer ACol, Integer ARow, TPoint P);
  // ===== the cell paint pipeline (cells/NeoStringGridPaint.cpp, cells/NeoStringGridTextPaint.cpp) =====
  // The parts of PaintCellContent. R is the content rectangle, IR the graphic's own rectangle.
  void PaintContentPicture(TCellPaintContext& C, TCellGraphic* G, const TRect& IR);
  void PaintContentCheck(TCellPaintContext& C, TCellGraphic* G, const TRect& R, TRect IR);
  void PaintContentFigure(TCellPaintContext& C, TCellGraphic* G, const TRect& R, const TRect& IR);
  void PaintContentNode(TCellPaintContext& C, TCellGraphic* G, TRect R);
  void PaintContentProgress(TCellPaintContext& C, TCellGraphic* G, TRect R);
  void PaintContentLevelBar(TCellPaintContext& C, TCellGraphic* G, TRect R);
  void PaintContentButton(TCellPaintContext& C, TCellGraphic* G, const TRect& R, TRect IR);
  void PaintContentRotated(TCellPaintContext& C, TCellGraphic* G, TRect R, const TRect& IR, TVAlignment TextVAlign);
  void PaintContentComment(TCellPaintContext& C, TCellGraphic* G, const TRect& R);
  // The graphic of a kind in its place (R, IR as above), without the comment mark.
  void PaintContentKind(TCellPaintContext& C, TCellGraphic* G, const TRect& R, const TRect& IR, TVAlignment TextVAlign);
  // A cell's number as the painters read it: GetInts / GetFloats, but 0 (Fallback) for a text
  // that is no number or a value that is not finite.
  Integer PaintInt(Integer ACol, Integer ARow, Integer Fallback = 0);
  Double PaintFloat(Integer ACol, Integer ARow);
  // The node glyph look the content painter uses: CellNode's settings.
  TCellNodeLook GetCellNodeLook();
  // The steps of DrawGridCell that draw around the text: the custom style's cell elements, the
  // faced fixed cells, the row indicator (answering how far the cell's left edge moved), the
  // list-view header, the always-visible editor buttons, the fixed cells' edges, the right fixed
  // columns' lines, the node tree's lines, the focus rectangle and the design-time column number.
  void PaintStyledBackground(TCellPaintContext& C);
  void PaintFixedCellFace(TCellPaintContext& C);
  TFixedFace FixedFaceOf(Integer ACol, Integer ARow, TRect R);
  bool HasRaisedEdges(Integer ACol, Integer ARow);
  // Whether DrawGridCell paints cell (ACol display, ARow) as a fixed cell: one of the fixed cells,
  // columns or rows, unless the hover colour takes fixed cells of the hovered row.
  bool IsFixedCellPainted(Integer ACol, Integer ARow);
  // The cell's scroll bar, when its page is smaller than its range: painted by the paint-time bar
  // inside the cell's right edge, which moves in by its width; the text moves up by its position.
  void PaintCellScrollBar(TCellPaintContext& C);
  Integer PaintRowIndicator(TCellPaintContext& C);
  void PaintListViewHeader(TCellPaintContext& C, bool Ctl3D);
  void PaintAlwaysVisibleButtons(TCellPaintContext& C);
  void PaintFixedCellEdges(TCellPaintContext& C, bool Ctl3D);
  void PaintRightFixedLines(TCellPaintContext& C, bool Ctl3D);
  void PaintTreeLines(TCellPaintContext& C);
  void PaintCellFocusRect(TCellPaintContext& C);
  void PaintDesignColumnNumber(TCellPaintContext& C);
  // The parts of PaintCellText: the selection rectangle and resizer, the plain text (HintText: the
  // filter edit row's type name, shown while the text is empty) and markup with the sort
  // indicator beside them, and the cell's share of the background (TR: the text rectangle).
  void PaintSelectionFrame(TCellPaintContext& C);
  void PaintPlainText(TCellPaintContext& C, String Text, TRect TR, const TRect& SR, Integer ImageOffset,
                      TColor URLColour, Integer ErrPos, Integer ErrLen, const String& HintText);
  void PaintMarkupText(TCellPaintContext& C, const String& Text, TRect TR, TColor URLColour);
  bool HasSortIndicator(Integer ACol, Integer ARow);
  Integer SortIndicatorX(const TCellPaintContext& C, Integer X);
  // Whether the search's matches are marked in cell (ACol real, ARow).
  bool SearchHighlightsCell(Integer ACol, Integer ARow);
  // BackGround in the cells: whether BackGround.Cells takes in the cell; its picture or gradient
  // share (TR: the text rectangle); the picture placed, tiled seamlessly from the cell's place in
  // the grid, or the gradient's stretch over R.
  bool BackGroundMatchesCell(const TCellPaintContext& C);
  void PaintCellBackground(TCellPaintContext& C, const TRect& TR);
  void PaintEmptyStrip(const TRect& Strip);
  // The pictures markup text loads by URL ("file://", "http://"), kept for the grid's life.
  THTMLPictureCache* GetImageCache() const;
  // The graphic into Rect (cells/NeoStringGridContentPaint.cpp and its neighbours
  // NeoStringGridContent*.cpp): placed by its alignment against the cell and the measured text, drawn
  // by kind, then the comment mark. A painter registered for the kind draws in its place. Never
  // raises: unreadable cell values draw as 0.
  void PaintCellContent(TCellPaintContext& C, TRect Rect, TCellGraphic* Graphic, TVAlignment TextVAlign);
  // The text of the cell and its decorations (selection colours, filter glyph, selection frame,
  // sort indicator); leaves TextWidth and TextHeight in C.
  void PaintCellText(TCellPaintContext& C);
  // The sides OnGetCellBorder asks for, in the pens OnGetCellBorderProp gives.
  void PaintCellBorders(TCellPaintContext& C, TRect Rect);
  // The sort triangle, glyph or numbered index of column ACol (real) around (X, Y).
  void DrawSortIndicator(TCanvas* Canvas, Integer ACol, Integer X, Integer Y);
  void PaintCellBackgroundFixed(TCellPaintContext& C, TRect R);
  void PaintCellBackgroundTiled(TCellPaintContext& C, TRect R);
  void PaintCellBackgroundGradient(TCellPaintContext& C, TRect R);
  // BackGround right of the last column and below the last row; the picture placed at
  // (BackGround.Left, BackGround.Top) over R, or tiled over R from (R.Left - 1, R.Top - 1).
  void PaintEmptyArea();
  void PaintBackgroundFixed(TRect R);
  void PaintBackgroundTiled(TRect R);
  // The sort indicator's centre line in R by the vertical alignment; its X in the cell as
  // DrawSortIndicator takes it (right to left: mirrored within the cell, as the text is).
  static Integer SortIndicatorY(TVAlignment VAlign, const TRect& R);
  // ===== visual properties, alignment, formatted text and measuring =====
  // PrintSettings.FixedFont (Fixed) or PrintSettings.Font (io/NeoPrintSettings.cpp).
  void AssignPrintFont(TFont* AFont, bool Fixed);
  // ===== cell controls (NeoStringGridCellControls.cpp) =====
  Integer GetNumCellControls() const;
  // Placement allowed (bulk row operations switch it off around their work).
  bool GetCellControlsActive() const;
  void SetCellControlsActive(bool Value);
  // ===== hooks and small helpers (cells/NeoStringGridHooks.cpp) =====
  // The handlers the constructor wires: MergedColumns changed (split every column, merge the
  // listed ones again), the rich edit's selection, the mouse leaving the in-cell scroll bar.
  void MergedColumnsChanged(TObject* Sender);
  void RichEditSelectionChange(TObject* Sender);
  void CellScrollBarMouseLeave(TObject* Sender);
  // ===== selection =====
  TScrollBar* GetScrollBarControl() const;
  TScrollBar* GetPaintScrollBar() const;
  // The search panel's state that cells read: its highlight button down, its match-case box
  // checked, its edit's text (up, unchecked and empty while the panel has no controls).
  bool SearchPanelHighlightDown();
  bool SearchPanelMatchCase();
  TForm* GetButtonForm() const;
  // ===== selection models (display rows unless said otherwise) =====
  // The disjunct row flag of display row ARow: of its real row with RowSelectPersistent.
  bool IsDisplRowSelected(Integer ARow);
  // The disjunct flag of row ARow set or cleared with its events (SetRowSelect); false when a
  // handler refused it. RepaintNow repaints as it goes; without it the caller repaints.
  bool PutRowFlag(Integer ARow, bool State, bool RepaintNow);
  // Rows First .. Last picked apart one after another (with RealRows their real rows, those below
  // RowCount), the grid invalidated once.
  void PickRows(Integer First, Integer Last, bool RealRows);
  // RCount rows from RowIndex on went away (the rows after them moved up): their pick flags leave
  // the flag lists, and the list of picked rows follows, the removed rows' entries out and the
  // later rows' renumbered, in the order they were picked.
  void DropPickedRows(Integer RowIndex, Integer RCount);
  Integer NotifierCount() const;
  // ===== cell navigation (display indexes) =====
  bool GetEditChange() const;
  bool GetForceSel() const;
  bool GetBlockCellChanging() const;
  void SetBlockCellChanging(bool Value);
  bool GetDisableChange() const;
  bool GetInvalidSel() const;
  Integer GetAECol() const;
  Integer GetAERow() const;
  const String& GetCellCache() const;
  // ===== the focus frame =====
  TGridFocusWindow* GetFocusWindow() const;
  // Shows the focus glow around the cell rectangle R (client coordinates): a window 9 pixels wider
  // and higher placed 4 up and left of the cell, showing the blurred glow mask at opacity 230 in a
  // frame-shaped region (4 pixels left and top, 5 right and bottom), without activation; this grid
  // becomes the one the unit's window hook re-places.
  void ShowFocusWindow(TRect R);
  // Hides the focus window; the unit's window hook no longer moves it.
  void HideFocusWindow();
  // Places the focus window over the current cell again while that cell lies in the visible
  // columns and rows; otherwise hides it (nothing while it is hidden).
  void MoveFocusWindow();
  // The grid whose focus window is shown (nullptr when none).
  static TNeoStringGrid* FocusWindowGrid();
  // ===== overlays: border, sizing lines, balloons, fixed-cell editor (cells/NeoStringGridOverlays.cpp) =====
  // The text a balloon shows for the cell (real column): markup and rich text as plain text, pair
  // encoded text decoded, tabs as blanks, leading line breaks and tabs dropped, at most 2048
  // characters (a longer text ends in "...").
  String BalloonCellText(Integer ACol, Integer ARow);
  // The look menu the panel drops down (nullptr until it was first shown).
  TPopupMenu* GetDesignLookMenu() const;
  // The dotted XOR lines shown while a column (at X) or a row (at Y) is sized: across the whole
  // client area or the cells, whichever reaches further. Drawing a line twice leaves no trace.
  void DrawColSizingLine(Integer X);
  void DrawRowSizingLine(Integer Y);
  Integer DesignHelperHitTest(Integer X, Integer Y);
  // ===== focus, cursor and hover =====
  bool GetBlockKill() const;
  void SetBlockKill(bool Value);
  bool GetBlockFocus() const;
  void SetBlockFocus(bool Value);
  // Ends fixed sizing and the hover highlight of a fixed cell.
  void ResetFixedCellHighlight();
  // ===== mouse button down and form controls in cells (NeoStringGridMouseDown.cpp) =====
  // The node state of a fixed row's node cell (NodeAllExpandContract), and its inversion.
  bool GetHeaderNodeState(Integer ARow);
  void SetHeaderNodeState(Integer ARow, bool Contracted);
  // Stores a rating cell's value as its text in FloatFormat (SetFloats).
  void SetRating(Integer ACol, Integer ARow, Double Value);
  // The radio group's item gap: ControlLook.RadioSize for csClassic and csFlat, else 16
  // (NeoGridLookSettings.cpp).
  Integer RadioGap();
  TMouseSelectMode GetMouseSelectMode() const;
  void SetMouseSelectMode(TMouseSelectMode Value);
  // Fixed sizing armed by the mouse move.
  void SetSizeFixed(bool Value);
  void SetSizeFixedR(bool Value);
  // What the last press left for the move and the release.
  bool GetDeselectState() const;
  bool GetMouseDownState() const;
  bool GetMouseResize() const;
  TGridRect GetDropSelection() const;
  bool GetSelectionClick() const;
  bool GetAnchorClick() const;
  bool GetSizingFixed() const;
  Integer GetSizingFixedCol() const;
  bool GetSizingFixedR() const;
  Integer GetSizingFixedRow() const;
  TPoint GetPushedCellButton() const;
  bool GetSpinUpClick() const;
  bool GetSpinDnClick() const;
  bool GetCtrlDown() const;
  TPoint GetCtrlXY() const;
  const String& GetCtrlDownId() const;
  bool GetScrollStart() const;
  Integer GetMouseSelectStart() const;
  Integer GetFltrPopPressCol() const;
  TPoint GetMouseDownPt() const;
  bool GetCtrlEditing() const;
  bool PressResizeHandle(TPress& P);
  bool PressTouchScroll(TPress& P);
  void GrabSelection(TPress& P);
  bool PressFixedSizing(TPress& P);
  void PressFixedButton(TPress& P);
  bool PressNode(TPress& P);
  bool PressCellGraphic(TPress& P);
  bool PressDisjunct(TPress& P, bool Repeat);
  bool PressAnchor(TPress& P);
  void PressFormControl(TPress& P, const String& CtrlID, const String& CtrlType, String CtrlVal, TRect CtrlRect);
  void FollowAnchor(const String& Anchor);
  bool PressFixedSelect(TPress& P);
  bool PressCheckBox(TPress& P);
  bool PressEditButton(TPress& P);
  bool PressLeaveEditor(TPress& P);
  void PressFinal(TPress& P);
  bool FixedMouseDown(TMouseButton Button, Integer X, Integer Y);
  bool FixedDropDownPress(Integer X, Integer Y);
  // Picks the item of the radio group in a cell (ACol real) at (DX, DY) from the cell's top-left.
  void RadioClick(Integer ACol, Integer ARow, Integer DX, Integer DY);
  // True when X lies on the node glyph of the node column; always without PreciseNodeClick.
  bool IsInNodeGlyph(Integer ARow, Integer X);
  // Hides the active typed editor and writes its value back (ACol a display column;
  // editing/NeoStringGridEditEnd.cpp).
  void HideSpecialEditor(Integer ACol, Integer ARow);
  // Form controls in markup cells (NeoStringGridFormControls.cpp). Text is the cell's markup, R
  // the control's rectangle (client coordinates), ARow/RealCol the cell, ACol its display column.
  void StartCellControlEdit(const String& Text, const String& CtrlType, Integer ARow, Integer RealCol, Integer ACol,
                            TRect R, const String& CtrlVal, const String& CtrlID);
  // Writes the open control editor's value into the cell's markup and hides it.
  void HideCellControlEditor(TObject* Sender = nullptr);
  void DoControlComboSelect(TObject* Sender);
  // Anchors the grid opens itself: http, https and mailto only.
  static bool IsOpenableAnchor(const String& Anchor);
  // ===== companion controls: fixed-cell and form-control editors, rich edits =====
  Integer GetFixedColEdit() const;
  Integer GetFixedRowEdit() const;
  Integer GetCurrentControlID() const;
  // Opens the editor of the first editable form control after CurrentID (the first one when
  // empty) in the markup of a cell (real column); focuses the grid when there is none.
  void FocusNextFormControl(Integer ACol, Integer ARow, const String& CurrentID);
  // The fixed-cell editors' OnChange: OnEditChange with the fixed cell and the edit's text; the
  // combo's OnSelect: OnComboChange with its item index and the selected item's text.
  void FixedEditChange(TObject* Sender);
  void FixedComboSelect(TObject* Sender);
  class TControlEdit* GetControlEdit();
  class TControlCombo* GetControlCombo();
  // ===== the edited cell and the editor limits =====
  const String& GetOldCellText() const;
  void SetOldCellText(const String& Value);
  // The unit edit-button editor's unit change, reported with the current cell.
  void DoUnitChanged(TObject* Button, const String& NewUnit);
  // ===== editor kinds, the editors and the editing state (editing/NeoStringGridEditState.cpp) =====
  bool IsValidSetChar(Char C) const;
  // The edit in progress uses a typed editor; it is active (its end fires the editing-done step).
  bool GetSpecialEditor() const;
  bool GetEditActive() const;
  // The value the date-and-time editor was loaded with when its edit began (Esc brings its date
  // back).
  TDateTime GetOriginalDateTime() const;
  // Set when an editor's Enter, Up or Down was refused by validation: the grid does not move on.
  bool GetNoAutoAdvance() const;
  void SetNoAutoAdvance(bool Value);
  // Every open editor, of any kind, over its cell's rectangle now and in its cell's font: after a
  // zoom, a size change of a column, a row or the grid.
  void UpdateCellEditor();
  // The grid reads the edit text itself (for a typed editor): the default editor's alignment stays.
  bool GetGetEditTextAlign() const;
  void SetGetEditTextAlign(bool Value);
  // Set by the edit-text query: OnEditChange stays quiet while the grid fills an editor.
  bool GetNoEditChange() const;
  void SetNoEditChange(bool Value);
  // The memo editor's change relay: all its lines become the current cell's edit text.
  void MemoDropDownToCell(TObject* Sender);
  // The date-picker relays: OnEditChange with the picker's value as text; the close-up event,
  // then with DirectDateClose the edit ended and the grid advanced; the drop-down's calendar
  // styles and size, then its event; OnDateTimeChange with the date-and-time picker's value.
  void DatePickerChange(TObject* Sender);
  void DatePickerCloseUp(TObject* Sender);
  void DatePickerDropDown(TObject* Sender);
  void DateTimePickerTimeChange(TObject* Sender);
  // The window procedure the grid gives an esInplace edit link's control (editing/NeoEditLink.cpp):
  // WM_GETDLGCODE with goTabs answers DLGC_WANTARROWS, DLGC_WANTTAB and DLGC_WANTCHARS added,
  // without the control; every other message goes to the control's own procedure, which the grid
  // keeps meanwhile.
  void EditControlWndProc(TMessage& Message);
  // The grid's own key handling for a key an editor hands back: the grid moves as if the key had
  // been pressed on it.
  void EditorKeyDown(Word& Key, TShiftState Shift) { Grid->KeyDown(Key, Shift); }
  // ===== starting an edit (editing/NeoStringGridEditStart.cpp) =====
  // The edit has been entered (read by the focus handling); a typed editor passed its last
  // validation.
  bool GetEntered() const;
  bool GetLastValidation() const;
  const String& GetEditStartText() const;
  // ===== ending an edit and writing back (editing/NeoStringGridEditEnd.cpp) =====
  void SetCellValidator(std::shared_ptr<INeoCellValidate> AValidator);
  bool GetValidating() const;
  void SetValidating(bool Value);
  const String& GetNewCellText() const;
  bool GetDoneEditing() const;
  void SetDoneEditing(bool Value);
  bool GetIsEditHiding() const;
  // The editing-done step of an editor whose edit ended: OnEditingDone, the editor hidden, and
  // "GridEditDone" (ACol a real column, ARow) posted to the grid.
  void PostEditDone(Integer ACol, Integer ARow);
  // ===== the cell text of editing (editing/NeoStringGridEditText.cpp) =====
  // The frame of display cell (ACol, ARow) as it stands now; the cell's font is left on the grid
  // canvas (CellEditorLook).
  TSpecialEditorFrame SpecialEditorFrame(Integer ACol, Integer ARow);
  // The cell's colour, font colour and horizontal alignment as its editor shows them (ACol a
  // display column); the cell's font is left on the grid canvas.
  void CellEditorLook(Integer ACol, Integer ARow, TSpecialEditorFrame& Frame);
  // Makes EditCheck and GridButton (run time only).
  void CreateTypedEditors();
  // Make EditCombo, and EditBtn with UnitEditBtn (run time only).
  void CreateComboEditor();
  void CreateEditBtnEditors();
  // The steps of ValidateCell between its guards: validation, storing, and the way back after a
  // refusal (the cell, the editor reopened on it, the balloon).
  bool ValidateEditedValue(const String& NewValue);
  void StoreValidatedValue(Integer ACol, Integer ARow, const String& Value);
  void RejectEditedValue(const TEditSnapshot& Edit, const String& NewValue, const String& Value);
  // The grid and, with fixed columns, the current row marked modified.
  void MarkEditModified();
  // The invalid-entry balloon on the editor that shows the refused value.
  void ShowInvalidEntryBalloon();
  // The grid is being destroyed (its own flag or its component state).
  bool BeingDestroyed() const;
  // ===== the floating footer and column aggregates =====
  // Cell rectangles are mirrored for right-to-left (and the footer panel has not done it).
  bool MirrorsCells() const;
  // Right to left a cell shows the mirror image of its left-to-right layout: R (a part of the
  // cell Cell) at its mirrored place, and the X of a point in the cell where the left-to-right
  // layout has it. Both as they are where cells are not mirrored.
  TRect MirroredInCell(const TRect& Cell, const TRect& R) const;
  Integer LayoutX(const TRect& Cell, Integer X) const;
  // OnGroupCalc's result for rows FromRow .. ToRow of column ACol, 0 without a handler.
  Double DoGroupCalc(Integer ACol, Integer FromRow, Integer ToRow);
  // ===== printed cells, header and footer (io/NeoStringGridPrintCell.cpp, io/NeoStringGridPrintPage.cpp) =====
  // The values of the print run under way that the cell and page drawing read (io/NeoGridPrintRun.h);
  // the print layout fills them in.
  TPrintRun& GetPrintRun();
  void DoCustomCellSize(TCanvas* Canvas, Integer ACol, Integer ARow, TPoint& ASize, bool Printing);
  // A font height in 0.1 mm for a point size: -trunc(PointSize x 254 / 72 x the run's font scale).
  Integer MapFontHeight(Integer PointSize);
  // The point size of a height in 0.1 mm: trunc(Height x 72 / 254).
  Integer MapFontSize(Integer Height);
  // The print size (width, height) of a cell in 0.1 mm on the run's canvas; ACol is a real column.
  TPoint MeasurePrintCell(Integer ACol, Integer ARow);
  // Draws the current page's header and footer and answers the height of the title lines after
  // the first (0 when nothing is drawn).
  Integer PrintPageHeaderFooter();
  // The page number text of the current page.
  String PrintPageNumberText();
  // The print height of a row in 0.1 mm, through the run's row-height cache while it is on.
  Integer PrintRowHeight(Integer ARow);
  // ===== the print engine and the print preview (io/NeoStringGridPrint.cpp) =====
  // True while a preview runs.
  bool GetPrintPreviewing() const;
  // ===== the owned groups and the groups of looks =====
  // The background is drawn as a horizontal or vertical gradient.
  bool BackGroundIsGradient() const;
  // ===== editing relays and simple answers (editing/NeoStringGridEditRelays.cpp) =====
  void NoEditingHook();
  // ===== columns and rows: hidden columns and the real/display maps (NeoGridIndexMap.h) =====
  bool HasHiddenRows() { return Grid->NumHiddenRows() > 0; }
};  // struct TNeoStringGrid::TState
