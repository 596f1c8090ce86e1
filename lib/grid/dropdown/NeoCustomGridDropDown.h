#pragma once
// The grid dropdown: a dropdown edit whose popup holds a whole grid (TNeoStringGrid). Its rows
// come from the dropdown's items under a header row built from the column descriptions
// (UseItems), or from whatever the application puts into the popup grid itself. The edit shows
// the lookup column's text of the chosen row. The popup grid keeps the grid's own features, and
// the events of it that the dropdown republishes reach the application as OnGrid... events, each
// through one virtual dispatch method.
//
// Every data row carries, as the object of its first cell, the index of the item that filled it
// (-1 in the header): rows and items are mapped through ItemIndexOfRow and RowOfItemIndex, so a
// reordering of the rows (a sort) keeps the chosen item.
//
// Typing looks up the first row whose lookup column begins with the typed text (lmLookup,
// completing the edit text), or narrows the popup grid down to the matching rows (lmNarrowDown,
// through the grid's narrow-down filter). The lookup list (the lookup column's string of every
// item) follows every change of Items and of LookupColumn; inside BeginUpdate/EndUpdate it is
// built once, at EndUpdate.
//
// The unit's column, item and grid classes live in the namespace NeoCustomGridDropDown: the
// multi-column dropdown declares classes of the same names.
#include <functional>
#include <memory>

#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoDropDownColumn.h"
#include "lib/dropdown/NeoDropDownLookup.h"
#include "lib/dropdown/NeoPopupGrid.h"
#include "lib/grid/core/NeoStringGrid.h"

class TCustomNeoGridDropDown;
class TSearchFooter;
class TBands;
class TNavigation;
class TMouseActions;

namespace NeoCustomGridDropDown {

enum TDropDownStyle { dsDropDown, dsDropDownList };
enum TLookupMethod { lmLookup, lmNarrowDown, lmNone };
enum TGridSorting { gsNone, gsSingleColumn, gsMultiColumn };
using TColumnType = NeoDropDownColumn::TColumnType;
using NeoDropDownColumn::ctImage;
using NeoDropDownColumn::ctText;

using TDrawCellEvent = std::function<void(TObject* Sender, Integer Column, Integer Row, TCanvas* ACanvas, TRect ARect)>;
using TGetCellPropEvent =
    std::function<void(TObject* Sender, Integer Column, Integer Row, TFont* Font, TColor& AColor, TColor& AColorTo)>;
using TGetCellTextEvent = std::function<void(TObject* Sender, Integer Column, Integer Row, String& Text)>;

class TDropDownColumn : public TDropDownColumnBase {
  ZELK_CLASS(TDropDownColumn, TDropDownColumnBase)
public:
  using TDropDownColumnBase::TDropDownColumnBase;
};

class TDropDownColumns : public TDropDownCollection<TDropDownColumn> {
  ZELK_CLASS(TDropDownColumns, TOwnedCollection)
public:
  explicit TDropDownColumns(TPersistent* AOwner) : TDropDownCollection(AOwner, TDropDownColumn::StaticClass()) {}
};

class TDropDownItem : public TDropDownItemBase {
  ZELK_CLASS(TDropDownItem, TDropDownItemBase)
public:
  using TDropDownItemBase::TDropDownItemBase;
};

class TDropDownItems : public TDropDownCollection<TDropDownItem> {
  ZELK_CLASS(TDropDownItems, TOwnedCollection)
public:
  // The collection holds items of the class GetItemClass names.
  explicit TDropDownItems(TPersistent* AOwner) : TDropDownItems(AOwner, GetItemClass()) {}
  // The class of this collection's items; a descendant collection names its own.
  static TClass GetItemClass() { return TDropDownItem::StaticClass(); }

protected:
  TDropDownItems(TPersistent* AOwner, TClass ItemClass) : TDropDownCollection(AOwner, ItemClass) {}
  // Tells the owning dropdown that its items changed (once at the end of an update bracket).
  void Update(TCollectionItem* Item) override;
};

// The popup's grid: the whole grid, filled from the dropdown. Its header and line colours, header
// font and cell events are kept for the application; the grid paints as every grid does.
class TNeoColGrid : public TPopupGrid<TNeoStringGrid> {
  ZELK_CLASS(TNeoColGrid, TNeoStringGrid)
public:
  explicit TNeoColGrid(TComponent* AOwner);
  ~TNeoColGrid() override;

  TCustomNeoGridDropDown* GetNeoDropDown() const { return FNeoDropDown; }
  void SetNeoDropDown(TCustomNeoGridDropDown* Value) { FNeoDropDown = Value; }
  // Columns, widths, colours, heights and the sizing options from the dropdown.
  void LoadFromDropDown();
  // The dropdown's items as rows: headers in row 0 (object -1), item i in row i + 1 with i as the
  // object of its first cell.
  void LoadItems();
  // Measures column Index from its rows (a column with AutoSize, on the popup form).
  void AutoSizeColumn(Integer Index);
  // Rows as high as their wrapped columns need (when a column wraps, on the popup form).
  void AutoSizeRows();
  // Twice the border width plus every column width, plus a vertical scroll bar when not all rows
  // show.
  Integer GetGridWidth();

  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  Integer GetOwnGridLineWidth() const { return FGridLineWidth; }
  // Stores the width, sets the grid's own line width to 0 and repaints.
  void SetOwnGridLineWidth(Integer Value);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value) { FImages = Value; }

  // NarrowDown of the lookup column by Text as the dropdown's lookup reads it: a row stays when
  // its cell holds Text as it stands (wildcards, operators, quotes and blanks are characters),
  // case-folded unless CaseSensitive, from the cell's start with NarrowDownFromStart.
  void NarrowDownLiterally(const String& Text, bool CaseSensitive, Integer Column);

  TGetCellTextEvent OnGetCellText;
  TDrawCellEvent OnDrawCell;
  TGetCellPropEvent OnGetCellProp;
  TNotifyEvent OnSelect;

  void Dispatch(TMessage& Message) override;
  void WndProc(TMessage& Message) override;

protected:
  virtual void DoSelect();
  // The cell editor hands Enter to the dropdown's edit, which ends the edit (and may close).
  TInplaceEdit* CreateEditor() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The literal test of NarrowDownLiterally while it runs, else the grid's filter.
  bool MatchFilter(Integer ARow) override;

private:
  bool OnPopupForm() const;
  // The narrowing NarrowDownLiterally applies; Active only while it runs.
  struct TLiteralNarrowing {
    bool Active = false;
    String Folded;
    bool CaseSensitive = false;
    Integer Column = 0;
  };
  TLiteralNarrowing FLiteral;

  TCustomNeoGridDropDown* FNeoDropDown = nullptr;
  std::unique_ptr<TDropDownColumns> FColumns;
  TCustomImageList* FImages = nullptr;
  Integer FGridLineWidth = 1;
  Integer FOldRow = 0;
};

}  // namespace NeoCustomGridDropDown

class TCustomNeoGridDropDown : public TPopupGridDropDown {
  ZELK_CLASS(TCustomNeoGridDropDown, TNeoCustomDropDown)
public:
  using TDropDownColumns = NeoCustomGridDropDown::TDropDownColumns;
  using TDropDownItems = NeoCustomGridDropDown::TDropDownItems;
  using TNeoColGrid = NeoCustomGridDropDown::TNeoColGrid;
  using TDropDownStyle = NeoCustomGridDropDown::TDropDownStyle;
  using TLookupMethod = NeoCustomGridDropDown::TLookupMethod;
  using TGridSorting = NeoCustomGridDropDown::TGridSorting;

  explicit TCustomNeoGridDropDown(TComponent* AOwner);
  ~TCustomNeoGridDropDown() override;
  // Makes the popup grid (owner: the dropdown).
  using TGridFactory = std::function<TNeoColGrid*(TCustomNeoGridDropDown* Owner)>;

  TNeoColGrid* GetGrid() const { return FNeoColGrid; }
  Integer GetVersionNr() override;
  // Brackets changes of Items: the lookup list is built once, at EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  Integer GetItemIndex() const { return FItemIndex; }
  // With UseItems: ignored when not below the item count; the text becomes the item's lookup
  // string, or empty. Without: the popup grid's row Value (under the fixed rows) gives the text.
  void SetItemIndex(Integer Value);
  // The item that filled grid row ARow (Row itself without a grid or beyond its rows).
  Integer ItemIndexOfRow(Integer ARow);
  // The first row from the fixed rows that holds item Index; the current ItemIndex when none.
  Integer RowOfItemIndex(Integer Index);
  Integer GetRowCount() const { return FItems->GetCount(); }

  bool GetAutoShowDropDown() const { return FAutoShowDropDown; }
  void SetAutoShowDropDown(bool Value) { FAutoShowDropDown = Value; }
  bool GetAutoSizeColumns() const { return FAutoSizeColumns; }
  void SetAutoSizeColumns(bool Value) { FAutoSizeColumns = Value; }
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  bool GetDropDownAutoWidth() const { return FDropDownAutoWidth; }
  void SetDropDownAutoWidth(bool Value) { FDropDownAutoWidth = Value; }
  Integer GetDropDownRowHeight() const { return FDropDownRowHeight; }
  void SetDropDownRowHeight(Integer Value) { FDropDownRowHeight = Value; }
  TBands* GetBands() const { return FBands.get(); }
  void SetBands(TBands* Value);
  bool GetColumnSizing() const { return FColumnSizing; }
  void SetColumnSizing(bool Value) { FColumnSizing = Value; }
  bool GetColumnMoving() const { return FColumnMoving; }
  void SetColumnMoving(bool Value) { FColumnMoving = Value; }
  bool GetRowSizing() const { return FRowSizing; }
  void SetRowSizing(bool Value) { FRowSizing = Value; }
  bool GetRowMoving() const { return FRowMoving; }
  void SetRowMoving(bool Value) { FRowMoving = Value; }
  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  bool GetGridEditable() const { return FGridEditable; }
  void SetGridEditable(bool Value) { FGridEditable = Value; }
  TCustomImageList* GetGridImages() const { return FGridImages; }
  // Stores the list and hands it to the popup grid.
  void SetGridImages(TCustomImageList* Value);
  bool GetHoverRow() const { return FHoverRow; }
  void SetHoverRow(bool Value) { FHoverRow = Value; }
  TColor GetHoverRowColor() const { return FHoverRowColor; }
  void SetHoverRowColor(TColor Value) { FHoverRowColor = Value; }
  TColor GetHoverRowColorTo() const { return FHoverRowColorTo; }
  void SetHoverRowColorTo(TColor Value) { FHoverRowColorTo = Value; }
  TDropDownItems* GetItems() const { return FItems.get(); }
  void SetItems(TDropDownItems* Value) { FItems->Assign(Value); }
  Integer GetLookupColumn() const { return FLookupColumn; }
  // Stores the column and rebuilds the lookup list.
  void SetLookupColumn(Integer Value);
  TLookupMethod GetLookupMethod() const { return FLookupMethod; }
  void SetLookupMethod(TLookupMethod Value) { FLookupMethod = Value; }
  TMouseActions* GetMouseActions() const { return FMouseActions.get(); }
  void SetMouseActions(TMouseActions* Value);
  TNavigation* GetNavigation() const { return FNavigation.get(); }
  void SetNavigation(TNavigation* Value);
  TSearchFooter* GetSearchFooter() const { return FSearchFooter.get(); }
  void SetSearchFooter(TSearchFooter* Value);
  TColor GetSelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(TColor Value) { FSelectionTextColor = Value; }
  bool GetRowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value) { FRowSelect = Value; }
  TGridSorting GetSorting() const { return FSorting; }
  void SetSorting(TGridSorting Value) { FSorting = Value; }
  TDropDownStyle GetStyle() const { return FStyle; }
  // dsDropDownList makes the edit pick-only.
  void SetStyle(TDropDownStyle Value);
  bool GetUseItems() const { return FUseItems; }
  void SetUseItems(bool Value) { FUseItems = Value; }
  bool GetMatchCase() const { return FMatchCase; }
  void SetMatchCase(bool Value) { FMatchCase = Value; }
  bool GetMatchStart() const { return FMatchStart; }
  void SetMatchStart(bool Value) { FMatchStart = Value; }
  // The lookup column's strings by item index.
  TStringList* GetLookupList() const { return FLookup.GetList(); }
  // The typed text the open popup or the edit looks up or narrows by.
  const String& GetLookupEntry() const { return FLookupEntry; }

  // The first row whose lookup text begins with AText (both upper-cased unless CaseSensitive):
  // with UseItems the items by their lookup string (Index: the item), else the popup grid's rows
  // under the fixed rows by their lookup cell (Index: the grid row). An empty text matches
  // nothing.
  bool LookupRow(const String& AText, String& Found, Integer& Index);
  // Type-ahead of key Key, by LookupMethod: lmLookup gives the found item (the grid row without
  // UseItems) or -1; lmNarrowDown narrows the popup grid and gives its first data row; lmNone -1.
  Integer LookupChar(Char Key);

  // The keyboard selectors of the closed edit: each needs an item (a data row without UseItems)
  // and moves the popup grid's row, in the order the popup shows the rows, and the item index
  // with it (through the row's item), without OnSelect.
  void SelectNext() override;
  void SelectPrevious() override;
  void SelectNextPage();
  void SelectPreviousPage();
  void SelectFirst();
  void SelectLast();
  // Fits the grid's described columns to the popup's width in proportion to their widths.
  void FitColumnWidths() override;

  void SetComponentStyle(TNeoStyle AStyle) override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  // Completes the typed text from the lookup list (while the user types into the edit).
  void Change() override;

  TNotifyEvent OnSelect;
  TSelectCellEvent OnGridSelectCell;
  // The popup grid's events, republished (types as the grid's).
  decltype(TNeoStringGrid::OnAnchorClick) OnGridAnchorClick;
  decltype(TNeoStringGrid::OnAnchorEnter) OnGridAnchorEnter;
  decltype(TNeoStringGrid::OnAnchorExit) OnGridAnchorExit;
  TRowColTextEvent OnGridAnchorHint;
  TColBoolEvent OnGridCanSort;
  TColEvent OnGridClickSort;
  TGridAlignEvent OnGridGetAlignment;
  TGridColorEvent OnGridGetCellColor;
  TGetDisplTextEvent OnGridGetDiplText;
  TRowColTextEvent OnGridHint;
  TRowColEvent OnGridRightClickCell;
  TScrollHintEvent OnGridScrollHint;
  TMouseMoveEvent OnGridMouseMove;
  TMouseEvent OnGridMouseDown;
  TMouseEvent OnGridMouseUp;
  TKeyEvent OnGridKeyDown;
  TKeyEvent OnGridKeyUp;
  TKeyPressEvent OnGridKeyPress;
  TColRowEvent OnGridButtonClick;
  decltype(TNeoStringGrid::OnCheckBoxClick) OnGridCheckBoxClick;
  TColBoolEvent OnGridColumnSize;
  decltype(TNeoStringGrid::OnColumnSizing) OnGridColumnSizing;
  TColEvent OnGridEndColumnSize;
  decltype(TNeoStringGrid::OnRowSizing) OnGridRowSizing;
  TRowEvent OnGridEndRowSize;
  TColRowEditorEvent OnGridGetEditorType;
  TRowColBoolEvent OnGridCanEditCell;
  TColRowTextEvent OnGridEllipsClick;
  TColEvent OnGridInsertCol;
  TRowEvent OnGridInsertRow;
  TRowEvent OnGridDeleteRow;
  TRowEvent OnGridAutoAddRow;
  TBoolEvent OnGridCanAddRow;
  decltype(TNeoStringGrid::OnCanDeleteRow) OnGridCanDeleteRow;
  decltype(TNeoStringGrid::OnCanInsertRow) OnGridCanInsertRow;
  TColBoolEvent OnGridColumnMove;
  TMovedEvent OnGridColumnMoved;
  TColBoolEvent OnGridColumnMoving;
  TColBoolEvent OnGridRowMove;
  TColBoolEvent OnGridRowMoving;
  TMovedEvent OnGridRowMoved;
  TNotifyEvent OnGridTopLeftChanged;
  TOfficeHintEvent OnGridOfficeHint;
  TCustomCompareEvent OnGridCustomCompare;
  TRawCompareEvent OnGridRawCompare;
  decltype(TNeoStringGrid::OnRowSize) OnGridRowSize;
  TCustomCellDrawEvent OnGridCustomCellDraw;
  TCustomCellDrawEvent OnGridCustomCellBkgDraw;
  TCellBalloonEvent OnGridCellBalloon;
  decltype(TNeoStringGrid::OnGetCellGradient) OnGridGetCellGradient;
  decltype(TNeoStringGrid::OnGetFloatFormat) OnGridGetFloatFormat;
  decltype(TNeoStringGrid::OnGetEditorPropInt) OnGridGetEditorProp;
  TGridFormatEvent OnGridGetFormat;
  TSearchEditChangeEvent OnGridSearchEditChange;
  decltype(TNeoStringGrid::OnSpinClick) OnGridSpinClick;

protected:
  // A dropdown whose popup grid MakeGrid makes (a grid class of a descendant), once, by the first
  // popup creation.
  TCustomNeoGridDropDown(TComponent* AOwner, TGridFactory MakeGrid);
  // The item collection (owner: AOwner); the constructor calls it once.
  virtual TDropDownItems* CreateItems(TPersistent* AOwner);
  virtual void DoSelect();
  // The dispatchers: each fires its OnGrid... event with the grid's arguments.
  virtual void DoGridAnchorClick(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor, bool& AutoHandle);
  virtual void DoGridAnchorEnter(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor);
  virtual void DoGridAnchorExit(TObject* Sender, Integer ARow, Integer ACol, const String& Anchor);
  virtual void DoGridAnchorHint(TObject* Sender, Integer ARow, Integer ACol, String& Value);
  virtual void DoGridButtonClick(TObject* Sender, Integer ACol, Integer ARow);
  virtual void DoGridCanSort(TObject* Sender, Integer ACol, bool& DoSort);
  virtual void DoGridClickSort(TObject* Sender, Integer ACol);
  virtual void DoGridCustomCompare(TObject* Sender, const String& Str1, const String& Str2, Integer& Res);
  virtual void DoGridRawCompare(TObject* Sender, Integer ACol, Integer Row1, Integer Row2, Integer& Res);
  virtual void DoGridColumnSize(TObject* Sender, Integer ACol, bool& Allow);
  virtual void DoGridColumnSizing(TObject* Sender, Integer ACol, Integer ColumnSize);
  virtual void DoGridEndColumnSize(TObject* Sender, Integer ACol);
  virtual void DoGridRowSize(TObject* Sender, Integer ARow, bool& Allow);
  virtual void DoGridRowSizing(TObject* Sender, Integer ARow, Integer RowSize);
  virtual void DoGridEndRowSize(TObject* Sender, Integer ARow);
  virtual void DoGridRowMove(TObject* Sender, Integer ARow, bool& Allow);
  virtual void DoGridRowMoving(TObject* Sender, Integer ARow, bool& Allow);
  virtual void DoGridRowMoved(TObject* Sender, Integer FromIndex, Integer ToIndex);
  virtual void DoGridColumnMove(TObject* Sender, Integer ACol, bool& Allow);
  virtual void DoGridColumnMoving(TObject* Sender, Integer ACol, bool& Allow);
  virtual void DoGridColumnMoved(TObject* Sender, Integer FromIndex, Integer ToIndex);
  virtual void DoGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow, TGridDrawState AState,
                                    TRect ARect, bool Printing);
  virtual void DoGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                       TGridDrawState AState, TRect ARect, bool Printing);
  virtual void DoGridCellBalloon(TObject* Sender, Integer ACol, Integer ARow, String& ATitle, String& AText,
                                 TBalloonIcon& AIcon);
  virtual void DoGridGetAlignment(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign);
  virtual void DoGridGetCellColor(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState, TBrush* ABrush,
                                  TFont* AFont);
  virtual void DoGridGetCellGradient(TObject* Sender, Integer ARow, Integer ACol, TColor& Color, TColor& ColorTo,
                                     TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD);
  // FloatFormat starts empty: without a handler it stays so.
  virtual void DoGridGetFloatFormat(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat, String& FloatFormat);
  virtual void DoGridGetEditorType(TObject* Sender, Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual void DoGridGetEditorProp(TObject* Sender, Integer ACol, Integer ARow);
  virtual void DoGridCanEditCell(TObject* Sender, Integer ARow, Integer ACol, bool& CanEdit);
  virtual void DoGridEllipsClick(TObject* Sender, Integer ACol, Integer ARow, String& S);
  virtual void DoGridGetDisplText(TObject* Sender, Integer ACol, Integer ARow, String& Value);
  virtual void DoGridGetFormat(TObject* Sender, Integer ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix);
  virtual void DoGridHint(TObject* Sender, Integer ARow, Integer ACol, String& HintStr);
  virtual void DoGridOfficeHint(TObject* Sender, Integer ACol, Integer ARow, TNeoHintInfo* OfficeHint);
  virtual void DoGridMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  virtual void DoGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void DoGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void DoGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DoGridKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DoGridKeyPress(TObject* Sender, Char& Key);
  virtual void DoGridRightClickCell(TObject* Sender, Integer ARow, Integer ACol);
  virtual void DoGridScrollHint(TObject* Sender, Integer ARow, String& HintStr);
  virtual void DoGridTopLeftChanged(TObject* Sender);
  virtual void DoGridSearchEditChange(TObject* Sender, const String& Value, bool& DefaultSearch);
  virtual void DoGridSpinClick(TObject* Sender, Integer ACol, Integer ARow, Integer Value, bool UpDown);
  virtual void DoGridAutoAddRow(TObject* Sender, Integer ARow);
  virtual void DoGridInsertRow(TObject* Sender, Integer ARow);
  virtual void DoGridInsertCol(TObject* Sender, Integer ACol);
  virtual void DoGridDeleteRow(TObject* Sender, Integer ARow);
  virtual void DoGridCanAddRow(TObject* Sender, bool& CanAdd);
  virtual void DoGridCanInsertRow(TObject* Sender, Integer ARow, bool& CanInsert);
  virtual void DoGridCanDeleteRow(TObject* Sender, Integer ARow, bool& CanDelete);

  void CreateDropDownForm() override;
  void DoBeforeDropDown() override;
  void ConstrainDropDownHeight(Integer& AHeight) override;
  void DoShowDropDown() override;
  void PlaceDropDownControl() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void ControlKeyDown(Word& Key, TShiftState Shift) override;
  void ControlKeyUp(Word& Key, TShiftState Shift) override;
  void ControlKeyPress(Char& Key) override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void DoEnter() override;
  void Loaded() override;
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The lookup column's string of every item (empty for an item with fewer strings).
  void BuildLookupList();
  void GridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void GridSelect(TObject* Sender);
  // Enter in the open popup: its row is chosen as a click chooses it (unless the wheel scrolled
  // to it), the popup closes and OnSelect fires.
  void ChoosePopupRowByEnter();
  void GridCanSort(TObject* Sender, Integer ACol, bool& DoSort);
  void GridClickSort(TObject* Sender, Integer ACol);

private:
  friend class NeoCustomGridDropDown::TNeoColGrid;
  friend class NeoCustomGridDropDown::TDropDownItems;
  // Binds the popup grid's events to the dispatchers and the dropdown's own handlers.
  void BindGridEvents();
  // The popup grid's rows anew from the items, every filter removed first.
  void FillItemRows();
  // Copies the option objects, looks, options, images and colours into the popup grid.
  void ConfigureGrid();
  // The keyboard selectors' rows: the popup grid's rows once they show the items (always without
  // UseItems), else the items counted from the fixed rows as they will be filled.
  bool RowsShowItems() const;
  Integer LastSelectableRow();
  // The chosen item's row among the selectors' rows; -1 for none or a row a narrowing hides.
  Integer SelectorRow();
  // Makes row ARow and its item current (the keyboard selectors).
  void SelectRow(Integer ARow);
  // Items changed: the lookup list follows, the popup grid's rows no longer show them.
  void ItemsChanged();
  // The grid's row; the popup grid's fixed rows when it does not exist yet.
  Integer GridRow();
  Integer GridFixedRows();
  // Enter in an edited cell: the editor goes, the edit takes the row's lookup text and item.
  void EndGridCellEdit();
  // The popup grid allows editing and a cell is being edited.
  bool GridEditing();
  // The item grid row ARow shows: its mapped item with UseItems, else its place under the
  // fixed rows.
  Integer ItemOfRow(Integer ARow);
  // The popup's current row, when keys or the mouse confirmed it, becomes the chosen item (Enter,
  // F4, closing). A narrowing that left no row offers none: the typed text stays, no item in an
  // editable edit, and a pick-only edit keeps its item.
  void TakeConfirmedRow();
  // The text of the lookup column in grid row ARow (empty without one).
  String LookupCellText(Integer ARow);
  // The popup grid row that LookupChar's result Found stands for (-1: none).
  Integer RowOfLookup(Integer Found);
  // The found item or row of a lookup becomes the chosen one, its text the edit's.
  void TakeLookup(const String& Found, Integer Index);
  // Narrows the popup grid down to the rows whose lookup cell matches Search (all rows for an
  // empty one); the first data row, or -1 without a grid or lookup column.
  Integer NarrowLookup(const String& Search);
  // Selects the edit text beyond its first Typed characters.
  void SelectBeyond(Integer Typed);

  TGridFactory FMakeGrid;
  bool FBalloonInit = false;
  bool FCaseSensitive = false;
  bool FColumnSizing = false;
  bool FColumnMoving = false;
  Integer FLookupColumn = 0;
  Integer FLookupIndex = -1;
  TLookupMethod FLookupMethod = NeoCustomGridDropDown::lmLookup;
  bool FUseItems = true;
  std::unique_ptr<TDropDownItems> FItems;
  std::unique_ptr<TDropDownColumns> FColumns;
  Integer FItemIndex = -1;
  TNeoColGrid* FNeoColGrid = nullptr;
  Integer FSelRow = 0;
  bool workmode = true;
  String FLookupStr;
  bool FRowSelect = true;
  TDropDownLookupList FLookup;
  bool FMatchCase = false;
  bool FMatchStart = true;
  bool FItemChange = false;
  Integer FItemIdx = -1;
  Integer FItemSel = 0;
  // OnBeforeDropDown has been fired by a lookup without UseItems.
  bool FFirstDropDown = false;
  // Set while a typed character changes the edit text: only typing completes the text.
  bool FTyping = false;
  // Set while Change completes the text (the completion's own text change only reports).
  bool FCompleting = false;
  std::unique_ptr<TSearchFooter> FSearchFooter;
  std::unique_ptr<TBands> FBands;
  std::unique_ptr<TNavigation> FNavigation;
  std::unique_ptr<TMouseActions> FMouseActions;
  Integer FOldItemIndex = -1;
  bool FDropDownAutoWidth = true;
  TColor FSelectionTextColor = 0;
  Integer FDropDownRowHeight = 22;
  Integer FTempItemIndex = -1;
  TDropDownStyle FStyle = NeoCustomGridDropDown::dsDropDown;
  String FLookupEntry;
  bool FHoverRow = false;
  TColor FHoverRowColor = clInfoBk;
  TColor FHoverRowColorTo = clNone;
  TGridSorting FSorting = NeoCustomGridDropDown::gsNone;
  bool FGridEditable = false;
  TCustomImageList* FGridImages = nullptr;
  bool FRowMoving = false;
  bool FRowSizing = false;
  bool FAutoShowDropDown = false;
  bool FAutoSizeColumns = true;
  bool FNodeCell = false;
  // The popup grid's rows were filled from the items and the items did not change since.
  bool FRowsLoaded = false;
  // The column whose cell edit the last Enter ended (-1: none); its release closes the popup for
  // the lookup column.
  Integer FEditEndedCol = -1;
};

// Publishes the grid dropdown's and its column and item classes' properties (once).
void RegisterNeoGridDropDownRtti();
