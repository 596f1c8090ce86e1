#pragma once
// The multi-column dropdown: a dropdown edit whose popup is a small string grid listing items in
// columns under a header row. The edit shows the chosen item's string of the lookup column. An
// item is chosen with the mouse, Enter or the keys of the closed edit; the wheel scrolls the popup
// without choosing. Typing completes the edit text from the lookup column (in the edit) or jumps to
// the first item beginning with the typed text (in the open popup).
//
// The lookup list (the lookup column's string of every item) follows every change of Items and of
// LookupColumn; inside BeginUpdate/EndUpdate it is built once, at EndUpdate. An item with fewer
// strings than the lookup column counts as having an empty string there.
//
// The unit's column, item and grid classes live in the namespace NeoMultiColumnDropDown: the grid
// dropdown declares classes of the same names.
#include <functional>
#include <memory>
#include <vector>

#include "lib/dropdown/NeoDropDown.h"
#include "lib/dropdown/NeoDropDownColumn.h"
#include "lib/dropdown/NeoDropDownLookup.h"
#include "lib/dropdown/NeoPopupGrid.h"
#include "platform/ui/Grids.h"

class TNeoMultiColumnDropDown;

namespace NeoMultiColumnDropDown {

using TDrawCellEvent = std::function<void(TObject* Sender, Integer Column, Integer Row, TCanvas* ACanvas, TRect ARect)>;
using TGetCellPropEvent =
    std::function<void(TObject* Sender, Integer Column, Integer Row, TFont* Font, TColor& AColor, TColor& AColorTo)>;
using TGetCellTextEvent = std::function<void(TObject* Sender, Integer Column, Integer Row, String& Text)>;
using TDropDownCellClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, const String& AValue)>;
using TColumnType = NeoDropDownColumn::TColumnType;
using NeoDropDownColumn::ctImage;
using NeoDropDownColumn::ctText;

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

  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }

  void Assign(TPersistent* Source) override;

private:
  Integer FTag = 0;
};

class TDropDownItems : public TDropDownCollection<TDropDownItem> {
  ZELK_CLASS(TDropDownItems, TOwnedCollection)
public:
  explicit TDropDownItems(TPersistent* AOwner) : TDropDownCollection(AOwner, TDropDownItem::StaticClass()) {}
  // The first item that has more than Column strings and whose string at Column is Value; -1.
  Integer IndexInColumn(Integer Column, const String& Value) const;

protected:
  // Tells the owning dropdown that its items changed (once at the end of an update bracket).
  void Update(TCollectionItem* Item) override;
};

// The popup's grid: a copy of the dropdown's columns, the items as rows under one header row,
// painted by the dropdown's colours and events.
class TNeoColGrid : public TPopupGrid<TStringGrid> {
  ZELK_CLASS(TNeoColGrid, TStringGrid)
public:
  explicit TNeoColGrid(TComponent* AOwner);
  ~TNeoColGrid() override;

  TNeoMultiColumnDropDown* GetNeoDropDown() const { return FNeoDropDown; }
  void SetNeoDropDown(TNeoMultiColumnDropDown* Value) { FNeoDropDown = Value; }
  // Columns, rows, widths, colours and heights from the dropdown.
  void LoadFromDropDown();
  void AutoSizeColumns();
  void AutoSizeColumn(Integer Index);
  void AutoSizeRows();
  // Twice the border width plus every column width, plus a vertical scroll bar when not all rows
  // show.
  Integer GetGridWidth();
  TRect CellBounds(Integer ACol, Integer ARow) { return CellRect(ACol, ARow); }

  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  // The width of the grid's own lines (the class library's lines stay 0 wide).
  Integer GetGridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer Value);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value) { FImages = Value; }
  bool GetHoverSelect() const { return FHoverSelect; }
  void SetHoverSelect(bool Value) { FHoverSelect = Value; }

  TGetCellTextEvent OnGetCellText;
  TDrawCellEvent OnDrawCell;
  TGetCellPropEvent OnGetCellProp;
  TNotifyEvent OnSelect;

  void Dispatch(TMessage& Message) override;

protected:
  virtual void DoSelect();
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
  bool OnPopupForm() const;
  // The grid lines of a cell as the dropdown's colours draw them.
  void DrawCellLines(TCanvas* Canvas, const TRect& R, bool Fixed);

  TNeoMultiColumnDropDown* FNeoDropDown = nullptr;
  std::unique_ptr<TDropDownColumns> FColumns;
  TCustomImageList* FImages = nullptr;
  Integer FGridLineWidth = 1;
  Integer FOldRow = 0;
  bool FHoverSelect = false;
};

}  // namespace NeoMultiColumnDropDown

class TNeoMultiColumnDropDown : public TPopupGridDropDown {
  ZELK_CLASS(TNeoMultiColumnDropDown, TNeoCustomDropDown)
public:
  using TDropDownColumns = NeoMultiColumnDropDown::TDropDownColumns;
  using TDropDownItems = NeoMultiColumnDropDown::TDropDownItems;
  using TNeoColGrid = NeoMultiColumnDropDown::TNeoColGrid;

  explicit TNeoMultiColumnDropDown(TComponent* AOwner);
  ~TNeoMultiColumnDropDown() override;

  // The first item whose lookup-column string is Value exactly; -1 when none.
  Integer GetItemIndex(const String& Value);
  Integer GetItemIndex() const { return FItemIndex; }
  // A value not below the item count is ignored; the text becomes the item's lookup string, or
  // empty for -1 and for an item without one.
  void SetItemIndex(Integer Value);
  // Brackets changes of Items: the lookup list is built once, at EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  Integer GetRowCount() const { return FItems->GetCount(); }
  TNeoColGrid* GetGrid() const { return FNeoColGrid; }

  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  bool GetDropDownAutoWidth() const { return FDropDownAutoWidth; }
  void SetDropDownAutoWidth(bool Value) { FDropDownAutoWidth = Value; }
  Integer GetDropDownRowHeight() const { return FDropDownRowHeight; }
  void SetDropDownRowHeight(Integer Value) { FDropDownRowHeight = Value; }
  bool GetColumnSizing() const { return FColumnSizing; }
  void SetColumnSizing(bool Value) { FColumnSizing = Value; }
  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  bool GetHoverSelect() const { return FHoverSelect; }
  void SetHoverSelect(bool Value) { FHoverSelect = Value; }
  Integer GetLookupColumn() const { return FLookupColumn; }
  void SetLookupColumn(Integer Value);
  bool GetLookupIncr() const { return FLookupIncr; }
  void SetLookupIncr(bool Value) { FLookupIncr = Value; }
  TColor GetSelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(TColor Value) { FSelectionTextColor = Value; }
  TDropDownItems* GetItems() const { return FItems.get(); }
  void SetItems(TDropDownItems* Value) { FItems->Assign(Value); }
  bool GetMatchCase() const { return FMatchCase; }
  void SetMatchCase(bool Value) { FMatchCase = Value; }
  bool GetMatchStart() const { return FMatchStart; }
  void SetMatchStart(bool Value) { FMatchStart = Value; }
  // The lookup column's strings by item index.
  TStringList* GetLookupList() const { return FLookup.GetList(); }

  // The keyboard selectors of the closed edit; each needs an item and fires OnSelect.
  void SelectNext() override;
  void SelectPrevious() override;
  void SelectNextPage();
  void SelectPreviousPage();
  void SelectFirst();
  void SelectLast();
  void FitColumnWidths() override;

  void Assign(TPersistent* Source) override;
  void SetComponentStyle(TNeoStyle AStyle) override;
  void Dispatch(TMessage& Message) override;

  TNotifyEvent OnSelect;
  NeoMultiColumnDropDown::TDropDownCellClickEvent OnDropDownCellClick;
  NeoMultiColumnDropDown::TGetCellTextEvent OnDropDownGetItemText;
  NeoMultiColumnDropDown::TDrawCellEvent OnDropDownDrawItem;
  NeoMultiColumnDropDown::TGetCellPropEvent OnDropDownGetItemProp;

  // The edit's keys (the grid's multi-column editor calls them).
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Change() override;

protected:
  void CreateDropDownForm() override;
  void ConstrainDropDownHeight(Integer& AHeight) override;
  void DoBeforeDropDown() override;
  void DoShowDropDown() override;
  void PlaceDropDownControl() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void ControlKeyDown(Word& Key, TShiftState Shift) override;
  void ControlKeyUp(Word& Key, TShiftState Shift) override;
  void ControlKeyPress(Char& Key) override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void Loaded() override;

  virtual void DoSelect();
  void BuildLookupList();
  // Type-ahead of the open popup: the found item's index, or -1.
  Integer LookupKey(Char Key);
  bool FindLookupItem(const String& Text, String& Found, Integer& Index);
  void GridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void GridSelect(TObject* Sender);

private:
  friend class NeoMultiColumnDropDown::TDropDownItems;
  friend class NeoMultiColumnDropDown::TNeoColGrid;
  // Sets the item index and fires OnSelect (for the keyboard selectors).
  void SelectIndex(Integer Index);
  // The first lookup entry beginning with Search (both folded unless CaseSensitive); -1.
  Integer FindEntry(const String& Search);
  // KeyUp's completion of the text typed into the edit.
  void CompleteTypedText(Word Key);

  bool FColumnSizing = false;
  Integer FLookupColumn = 0;
  std::unique_ptr<TDropDownItems> FItems;
  std::unique_ptr<TDropDownColumns> FColumns;
  Integer FItemIndex = -1;
  TNeoColGrid* FNeoColGrid = nullptr;
  bool workmode = true;
  String FLookupStr;
  String FOldValue;
  TDropDownLookupList FLookup;
  bool FMatchCase = false;
  bool FMatchStart = true;
  bool FItemChange = false;
  Integer FItemIdx = -1;
  Integer FItemSel = 0;
  Integer FOldItemIndex = -1;
  bool FDropDownAutoWidth = true;
  TColor FSelectionTextColor = 0;
  Integer FDropDownRowHeight = 22;
  String FLookupEntry;
  bool FCaseSensitive = false;
  Integer FOrgIndex = -1;
  bool FHoverSelect = false;
  bool FLookupIncr = false;
};

// Publishes the dropdown's and its column and item classes' properties (once).
void RegisterNeoMultiColumnDropDownRtti();
