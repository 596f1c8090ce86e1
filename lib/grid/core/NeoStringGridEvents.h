#pragma once
// The events of TNeoStringGrid, by topic: a handler assigned to one of them is called where the
// topic's note in NeoStringGrid.h says. The grid derives from this struct, so a program writes
// Grid->OnGetDisplText = ... as on any field of the grid.
#include "lib/grid/core/NeoStringGridTypes.h"

struct TNeoStringGridEvents {
  // ===== window procedure, registered messages and timers =====
  TColRowEvent OnEditCellDone;
  TComboChangeEvent OnComboChange;
  TComboObjectChangeEvent OnComboObjectChange;

  // ===== column and row sizing (NeoStringGridSizing.cpp) =====
  TColEvent OnEndColumnSize;

  // ===== scrolling and scroll bars (NeoStringGridScroll.cpp) =====
  TScrollHintEvent OnScrollHint;
  TDragScrollEvent OnDragScroll;
  TScrollCellEvent OnScrollCell;

  // ===== the cell paint pipeline (cells/NeoStringGridPaint.cpp, cells/NeoStringGridTextPaint.cpp) =====
  TCustomCellDrawEvent OnCustomCellBkgDraw;
  TCustomCellDrawEvent OnCustomCellDraw;
  TNotifyEvent OnPainted;
  TCellBorderPropEvent OnGetCellBorderProp;

  // ===== visual properties, alignment, formatted text and measuring =====
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, TColor& Color, TColor& ColorTo,
                     TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD)>
      OnGetCellGradient;

  // ===== cell objects: attach, query and remove cell graphics (cells/NeoStringGridCell*.cpp) =====
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, TColor& ColorFG, TColor& ColorBK,
                     TColor& TextColorFG, TColor& TextColorBK)>
      OnProgressColor;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State, bool& Allow)> OnCheckBoxCanToggle;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat, String& FloatFormat)> OnGetFloatFormat;

  // ===== hooks and small helpers (cells/NeoStringGridHooks.cpp) =====
  TNotifyEvent OnRichEditSelectionChange;

  // ===== cell navigation (display indexes) =====
  TDisjunctSelectEvent OnRowDisjunctSelect;
  TRowEvent OnRowDisjunctSelected;
  TDisjunctSelectEvent OnColDisjunctSelect;
  TColEvent OnColDisjunctSelected;
  TSelectionChangedEvent OnSelectionChanged;
  TAutoAdvanceEvent OnAutoAdvance;
  TCellChangingEvent OnCellChanging;
  TIndexChangingEvent OnRowChanging;
  TIndexChangingEvent OnColChanging;
  TRowEvent OnAutoAddRow;
  TColEvent OnAutoInsertCol;
  TBoolEvent OnCanAddRow;
  TBoolEvent OnCanAddCol;

  // ===== overlays: border, sizing lines, balloons, fixed-cell editor (cells/NeoStringGridOverlays.cpp) =====
  TDateTimeChangeEvent OnDateTimeChange;
  TCellBalloonEvent OnCellBalloon;

  // ===== focus, cursor and hover =====
  TRowColBoolEvent OnIsFixedHoverCell;

  // ===== keyboard and character input (NeoStringGridKeys.cpp) =====
  std::function<void(TObject* Sender, Integer ARow, bool& CanInsert)> OnCanInsertRow;
  TRowEvent OnAutoInsertRow;
  std::function<void(TObject* Sender, Integer ARow, bool& CanDelete)> OnCanDeleteRow;
  std::function<void(TObject* Sender, const String& Value, bool& Allow)> OnClipboardCut;
  std::function<void(TObject* Sender, const String& Value, bool& Allow)> OnClipboardCopy;
  std::function<void(TObject* Sender, const String& Value, bool& Allow)> OnClipboardPaste;
  std::function<void(TObject* Sender, TGridRect CellRect)> OnClipboardCutDone;
  std::function<void(TObject* Sender, TGridRect CellRect)> OnClipboardCopyDone;

  // ===== mouse button down and form controls in cells (NeoStringGridMouseDown.cpp) =====
  TRowColBoolEvent OnCanClickCell;
  TRowColEvent OnClickCell;
  TColRowEvent OnRadioButtonClick;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AIdx)> OnRadioClick;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State)> OnCheckBoxClick;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State)> OnCheckBoxChange;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, Double& NewRate, bool& Allow)> OnRatingChange;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& CtrlID, const String& CtrlType,
                     const String& CtrlVal)> OnControlClick;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor, bool& AutoHandle)> OnAnchorClick;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, TPopupMenu*& AMenu, bool& KeepFixedCellHighlighted)>
      OnFixedDropDownClick;
  TColBoolEvent OnCanShowFixedDropDown;
  TNodeAllowEvent OnBeforeExpandNode;
  TNodeAllowEvent OnBeforeContractNode;
  TNodeClickEvent OnExpandNode;
  TNodeClickEvent OnContractNode;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& CtrlID, const String& CtrlType,
                     const String& CtrlVal, TStrings* Values, bool& Edit, Integer& DropCount)> OnControlComboList;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, Integer ItemIndex, const String& CtrlID,
                     const String& CtrlValue)> OnControlComboSelect;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& CtrlID, const String& CtrlType,
                     const String& CtrlVal)> OnControlEditDone;

  // ===== mouse move, hover and cell hints (NeoStringGridMouseMove.cpp) =====
  std::function<void(TObject* Sender, Integer ACol, Integer ColumnSize)> OnColumnSizing;
  std::function<void(TObject* Sender, Integer ARow, Integer RowSize)> OnRowSizing;
  TColBoolEvent OnColumnSize;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& Data, bool& Allow)> OnOleDrag;
  TRowColEvent OnOleDragStart;
  std::function<void(TObject* Sender, Integer OLEEffect)> OnOleDragStop;
  // While a drag hovers over the grid and when it drops (io/NeoGridDropTarget*.cpp).
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& Allow)> OnOleDragOver;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& Data, bool& Allow)> OnOleDrop;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, Integer DropCol)> OnOleDropCol;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& FileName, bool& Allow)> OnOleDropFile;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, TStrings* Files)> OnOleDropFiles;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& URL, bool& Allow)> OnOleDropURL;
  std::function<void(TObject* Sender, TGridRect ARect)> OnOleDropped;
  TNotifyEvent OnStartBlockFocus;
  TColBoolEvent OnColumnMove;
  TColBoolEvent OnColumnMoving;
  TColBoolEvent OnRowMove;
  TColBoolEvent OnRowMoving;
  TRowColTextEvent OnAnchorHint;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor)> OnAnchorEnter;
  std::function<void(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor)> OnAnchorExit;

  // ===== balloon tooltip window (NeoStringGridBalloon.cpp) =====
  TNotifyEvent OnEndBlockFocus;
  std::function<void(TObject* Sender, TGridRect OrigSelection, TGridRect NewSelection)> OnSelectionResize;
  std::function<void(TObject* Sender, TGridRect OrigSelection, TGridRect NewSelection)> OnSelectionResized;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State)> OnCheckBoxMouseUp;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AIdx)> OnRadioMouseUp;
  TColEvent OnClickSort;
  TShowFilterEditEvent OnShowFilterEdit;
  TRowColEvent OnDblClickCell;
  TRowColEvent OnRightClickCell;

  // ===== companion controls: fixed-cell and form-control editors, rich edits =====
  // Sender, ACol, ARow, var Value, var Valid.
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value, bool& Valid)> OnCellValidate;
  TNotifyEvent OnEditingDone;
  TRowEvent OnEndRowSize;
  TEditChangeEvent OnEditChange;
  std::function<void(TObject* Sender, Integer ARow, class THoverButtonsCollectionItem* AButton)> OnHoverButtonClick;

  // ===== the edited cell and the editor limits =====
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, const String& NewUnit)> OnUnitChanged;

  // ===== editor kinds, the editors and the editing state (editing/NeoStringGridEditState.cpp) =====
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, TColor Color, const String& Value)> OnColorSelect;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer Index)> OnImageSelect;
  // Fired when a colour or image edit writes back (ACol a real column): the colour and its text,
  // or the image index, may be changed before they reach the cell.
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, TColor& Color, String& Value)> OnColorSelected;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer& Index)> OnImageSelected;
  // Converts a date cell's text (Value) into ADate, which starts as now.
  std::function<void(TObject* Sender, const String& Value, TDateTime& ADate)> OnCustomStrToDate;
  TRowColEvent OnDatePickerCloseUp;
  TRowColEvent OnDatePickerDropDown;
  // The spin editor's steps: Sender, the current column and row, the value of the spin type,
  // UpDown (True for a step up).
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer Value, bool UpDown)> OnSpinClick;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, Double Value, bool UpDown)> OnFloatSpinClick;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime Value, bool UpDown)> OnDateSpinClick;
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime Value, bool UpDown)> OnTimeSpinClick;

  // ===== starting an edit (editing/NeoStringGridEditStart.cpp) =====
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, TEditLink* AEditLink)> OnGetEditorProp;
  TColRowEvent OnGetEditorPropInt;

  // ===== ending an edit and writing back (editing/NeoStringGridEditEnd.cpp) =====
  std::function<void(TObject* Sender, Integer ACol, Integer ARow, String& Value, bool& Valid)> OnCellValidateWide;

  // ===== rows and nodes =====
  TGroupCalcEvent OnGroupCalc;
  TCustomFilterEvent OnCustomFilter;
  TGridProgressEvent OnFilterProgress;
  TGetColumnFilterEvent OnGetColumnFilter;
  TFilterSelectEvent OnFilterSelect;
  TFilterCheckEvent OnFilterCheck;
  TFilterCheckClickEvent OnFilterCheckClick;
  TFilterCheckClickEvent OnFilterCheckMouseDown;
  TFilterEditUpdateEvent OnFilterEditUpdate;
  TFilterEditUpdateEvent OnFilterEditDone;

  // ===== the floating footer and column aggregates =====
  TGroupCalcEvent OnColumnCalc;

  // ===== cell texts, colours by row, links and small setters of the cell access (data/) =====
  // Asked while a fixed-row (fixed-column) border would be sized: false keeps it from sizing.
  TColBoolEvent OnRowSize;

  // ===== search footer (data/NeoStringGridSearchFooter.cpp) =====
  TSearchEditChangeEvent OnSearchEditChange;
  TNotifyEvent OnSearchFooterClose;
  TNotifyEvent OnCreatedSearchFooter;

  // ===== the binary cell stream (lib/grid/io) =====
  // Percent done while a binary stream is written or read; fires when the percentage changes.
  std::function<void(TObject* Sender, SmallInt Progress)> OnFileProgress;

  // ===== the cell text file and stream, CSV (lib/grid/io) =====
  TColRowTextEvent OnSaveCell;

  // ===== the clipboard (lib/grid/io/NeoStringGridClipboard.cpp) =====
  TClipboardBeforePasteEvent OnClipboardBeforePasteCell;
  TClipboardBeforePasteEvent OnClipboardBeforePasteWideCell;
  TClipboardAfterPasteEvent OnClipboardAfterPasteCell;
  TClipboardAfterPasteEvent OnClipboardAfterPasteWideCell;

  // ===== print colours and borders =====
  TGridColorEvent OnGetCellPrintColor;
  TGridBorderEvent OnGetCellPrintBorder;

  // ===== printed cells, header and footer (io/NeoStringGridPrintCell.cpp, io/NeoStringGridPrintPage.cpp) =====
  TCustomCellSizeEvent OnCustomCellSize;
  TColWidthEvent OnPrintSetRowHeight;

  // ===== the print engine and the print preview (io/NeoStringGridPrint.cpp) =====
  TPrintStartEvent OnPrintStart;
  TPrintPageEvent OnPrintPage;
  TPrintPageTopBottomSizeEvent OnPrintPageTopBottomSize;
  TPrintNewPageEvent OnPrintNewPage;
  TPrintPageDoneEvent OnPrintPageDone;
  TPrintCancelEvent OnPrintCancel;
  TColWidthEvent OnPrintSetColumnWidth;
  TFitToPageEvent OnFitToPage;
  TNotifyEvent OnPrintDone;

  // ===== editing relays and simple answers (editing/NeoStringGridEditRelays.cpp) =====
  TClipboardPasteDoneEvent OnClipboardPasteDone;
  TPrintGetPageNumEvent OnPrintGetPageNum;
  TGridColorEvent OnGetCellColor;
  TNotifyEvent OnFilterDone;
  TFilterShowEvent OnFilterShow;
  TFilterCloseEvent OnFilterClose;
  TNotifyEvent OnBeforeFilter;
  TSearchFooterActionEvent OnSearchFooterAction;
  TSearchFooterSearchEndEvent OnSearchFooterSearchEnd;
  TXYBoolEvent OnHoverButtonsShow;
  TNotifyEvent OnIntelliZoom;
  TRowColTextEvent OnGridHint;
  // The floating footer's cells painted by the application (Sender: the footer panel), and the
  // footer panel's window made.
  TFooterPaintEvent OnFooterPaint;
  TNotifyEvent OnCreatedFloatingFooter;
  TRowColTextEvent OnGridWideHint;
  TOfficeHintEvent OnOfficeHint;
  TCellCursorEvent OnGetCellCursor;
  TRowColCheckEvent OnHasComboBox;
  TRowColCheckEvent OnHasEditBtn;
  TRowColCheckEvent OnHasSpinEdit;
  THasFilterEditEvent OnHasFilterEdit;
  TExpandClickEvent OnExpandClick;
  TRowColEvent OnComboDropDown;
  TButtonIndexEvent OnDropDownHeaderButtonClick;
  TButtonIndexEvent OnDropDownFooterButtonClick;
  TGridBorderEvent OnGetCellBorder;
  TGridAlignEvent OnGetAlignment;
  TRowColBoolEvent OnIsFixedCell;
  TRowColBoolEvent OnCanEditCell;
  TRowColBoolEvent OnIsPasswordCell;
  TColRowBoolEvent OnGetWordWrap;
  TColRowEditorEvent OnGetEditorType;
  TColRowTextEvent OnGetCheckTrue;
  TColRowTextEvent OnGetCheckFalse;
  TColRowTextEvent OnLoadCell;
  TColRowTextEvent OnEllipsClick;
  TColRowEvent OnButtonClick;
  TRowColEvent OnComboCloseUp;
  TRowEvent OnAutoDeleteRow;
  TFixedEditEvent OnFixedEdit;
  TRowColBoolEvent OnBeforeEdit;
  TSearchFooterSearchEvent OnSearchFooterSearch;
  TColBoolEvent OnCanSort;
  TGridFormatEvent OnGetFormat;
  TCustomCompareEvent OnCustomCompare;
  TRawCompareEvent OnRawCompare;
  TColWidthEvent OnUpdateColumnSize;
  TNotifyEvent OnGridResize;
  TCellsChangedEvent OnCellsChanged;
  TRowCountChangeEvent OnRowCountChange;
  TRowUpdateEvent OnRowUpdate;
};
