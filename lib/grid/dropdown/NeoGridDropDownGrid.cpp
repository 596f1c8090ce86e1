// The grid dropdown's popup grid: filling it from the dropdown and its items, measuring columns
// and rows, its width, and the keys, mouse and wheel that choose a row.
#include <algorithm>

#include "lib/dropdown/NeoColumnDropDowns.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/ImgList.h"

namespace NeoCustomGridDropDown {

TNeoColGrid::TNeoColGrid(TComponent* AOwner)
    : TPopupGrid(AOwner), FColumns(std::make_unique<TDropDownColumns>(this)) {
  SetFixedRowAlways(true);
  SetFixedRows(1);
  SetFixedCols(0);
  FHeaderHeight = 25;
  TGridOptions options = GetOptions();
  options.Include(goHorzLine);
  options.Include(goRowSelect);
  options.Exclude(goRangeSelect);
  SetOptions(options);
  SetCtl3D(false);
  SetBorderStyle(bsNone);
  FGridLineWidth = 1;
  FOldRow = GetRow();
}

TNeoColGrid::~TNeoColGrid() = default;

void TNeoColGrid::SetOwnGridLineWidth(Integer Value) {
  FGridLineWidth = Value;
  SetGridLineWidth(0);
  Invalidate();
}

void TNeoColGrid::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TNeoColGrid::NarrowDownLiterally(const String& Text, bool CaseSensitive, Integer Column) {
  FLiteral = TLiteralNarrowing{true, CaseFold(Text, CaseSensitive), CaseSensitive, Column};
  const auto done = ScopeExit([this] { FLiteral.Active = false; });
  NarrowDown(Text, CaseSensitive ? TNarrowDownOptions{ndCaseSensitive} : TNarrowDownOptions{}, Column);
}

bool TNeoColGrid::MatchFilter(Integer ARow) {
  if (!FLiteral.Active) return inherited::MatchFilter(ARow);
  const String cell = CaseFold(GetCells(FLiteral.Column, ARow), FLiteral.CaseSensitive);
  return GetNarrowDownFromStart() ? cell.starts_with(FLiteral.Folded) : cell.find(FLiteral.Folded) != String::npos;
}

bool TNeoColGrid::OnPopupForm() const { return dynamic_cast<TDropDownForm*>(GetParent()) != nullptr; }

void TNeoColGrid::LoadFromDropDown() {
  TCustomNeoGridDropDown* d = FNeoDropDown;
  if (!d) return;
  FColumns->Assign(d->GetColumns());
  FWheelRow = false;
  const Integer columns = FColumns->GetCount();
  if (GetColCount() < columns) SetColCount(columns);
  if (d->GetUseItems()) SetRowCount(d->GetItems()->GetCount() + 1);
  for (Integer i = 0; i < std::min(columns, GetColCount()); ++i) SetColWidths(i, FColumns->GetItems(i)->GetWidth());
  AssignHeaderLook(*d);
  SetHoverRow(d->GetHoverRow());
  SetHoverRowColor(d->GetHoverRowColor());
  SetHoverRowColorTo(d->GetHoverRowColorTo());
  FImages = d->GetImages();
  SetDefaultRowHeight(d->GetDropDownRowHeight());
  if (GetRowCount() > 0) SetRowHeights(0, FHeaderHeight);
  TGridOptions options = GetOptions();
  auto follow = [&options](TGridOption Option, bool On) {
    if (On) options.Include(Option);
    else options.Exclude(Option);
  };
  follow(goColSizing, d->GetColumnSizing());
  follow(goColMoving, d->GetColumnMoving());
  follow(goRowSizing, d->GetRowSizing());
  follow(goRowMoving, d->GetRowMoving());
  SetOptions(options);
  if (d->GetAutoSizeColumns()) {
    if (d->GetUseItems()) {
      for (Integer i = 0; i < columns; ++i)
        if (FColumns->GetItems(i)->GetAutoSize()) AutoSizeColumn(i);
    } else {
      AutoSizeColumns(true, 4);
    }
  }
  AutoSizeRows();
}

void TNeoColGrid::LoadItems() {
  TCustomNeoGridDropDown* d = FNeoDropDown;
  if (!d) return;
  const Integer columns = FColumns->GetCount();
  if (columns != GetColCount() && columns > 0) SetColCount(columns);
  for (Integer c = 0; c < std::min(columns, GetColCount()); ++c) {
    SetCells(c, 0, FColumns->GetItems(c)->GetHeader());
    SetObjectEx(c, 0, static_cast<NativeUInt>(-1));
  }
  TDropDownItems* items = d->GetItems();
  if (items->GetCount() == 0) return;
  SetRowCount(GetFixedRows() + items->GetCount());
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const TDropDownItem* item = items->GetItems(i);
    const Integer row = i + 1;
    if (row >= GetRowCount()) break;
    for (Integer c = 0; c < std::min(columns, GetColCount()); ++c) {
      SetCells(c, row, item->ColumnText(c));
      if (FColumns->GetItems(c)->GetColumnType() != ctImage) continue;
      // The item's picture of the grid's images; a row refilled by an item without one shows none.
      if (item->GetImageIndex() >= 0) AddImageIdx(c, row, item->GetImageIndex(), haLeft, vaCenter);
      else RemoveImageIdx(c, row);
    }
    SetObjectEx(0, row, static_cast<NativeUInt>(i));
  }
}

void TNeoColGrid::AutoSizeColumn(Integer Index) {
  if (!OnPopupForm() || Index < 0 || Index >= FColumns->GetCount() || Index >= GetColCount() || !FNeoDropDown) return;
  TDropDownColumn* column = FColumns->GetItems(Index);
  TColumnMeasureCanvas measure;
  TCanvas* canvas = measure.Get();
  canvas->GetFont()->Assign(column->GetFont());
  TDropDownItems* items = FNeoDropDown->GetItems();
  Integer width = 0;
  for (Integer r = 1; r < GetRowCount(); ++r) {
    const Integer item = r - 1;
    const TDropDownItem* source = item < items->GetCount() ? items->GetItems(item) : nullptr;
    Integer w = 0;
    if (column->GetColumnType() == ctImage && FImages && source && source->GetImageIndex() >= 0)
      w += FImages->GetWidth() + 4;
    const String text = source ? source->ColumnText(Index) : String();
    if (!text.empty()) w += MeasureColumnText(canvas, text, DT_SINGLELINE, 1000).cx + 6;
    width = std::max(width, w);
  }
  column->SetWidth(width);
  SetColWidths(Index, width);
}

void TNeoColGrid::AutoSizeRows() {
  if (!OnPopupForm() || !FNeoDropDown) return;
  bool wraps = false;
  for (Integer c = 0; c < FColumns->GetCount(); ++c) wraps = wraps || FColumns->GetItems(c)->GetWordwrap();
  if (!wraps) return;
  TColumnMeasureCanvas measure;
  TCanvas* canvas = measure.Get();
  TDropDownItems* items = FNeoDropDown->GetItems();
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
    const Integer item = r - 1;
    const TDropDownItem* source = item >= 0 && item < items->GetCount() ? items->GetItems(item) : nullptr;
    Integer height = 24;
    for (Integer c = 0; c < std::min(FColumns->GetCount(), GetColCount()); ++c) {
      TDropDownColumn* column = FColumns->GetItems(c);
      if (!column->GetWordwrap()) continue;
      if (column->GetColumnType() == ctImage && FImages && source && source->GetImageIndex() >= 0)
        height = std::max(height, FImages->GetHeight() + 6);
      canvas->GetFont()->Assign(column->GetFont());
      const String text = source ? source->ColumnText(c) : String();
      height = std::max(height, MeasureColumnText(canvas, text, DT_WORDBREAK, GetColWidths(c)).cy + 6);
    }
    SetRowHeights(r, height);
  }
}

Integer TNeoColGrid::GetGridWidth() {
  // The grid has no border of its own (BorderWidth 0).
  Integer width = 0;
  for (Integer c = 0; c < GetColCount(); ++c) width += GetColWidths(c);
  if (GetVisibleRowCount() + GetFixedRows() != GetRowCount()) width += GetSystemMetrics(SM_CXVSCROLL);
  return width;
}

// Enter in the cell editor goes to the dropdown's edit as its key down and up: the edit ends the
// cell edit, takes the row and closes the popup when the lookup column was edited.
TInplaceEdit* TNeoColGrid::CreateEditor() {
  TInplaceEdit* editor = inherited::CreateEditor();
  editor->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
    if (Key != VK_RETURN || Shift.Contains(ssShift) || !FNeoDropDown) return;
    SendMessage(FNeoDropDown->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    Key = 0;
  };
  editor->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) {
    if (Key != VK_RETURN || Shift.Contains(ssShift) || !FNeoDropDown) return;
    SendMessage(FNeoDropDown->GetHandle(), WM_KEYUP, VK_RETURN, 0);
    Key = 0;
  };
  return editor;
}

void TNeoColGrid::DoSelect() {
  if (OnSelect) OnSelect(this);
}

// A key that moves the row confirms it; Enter chooses the row that keys or the mouse confirmed,
// so that a row reached by the wheel is not taken.
void TNeoColGrid::KeyDown(Word& Key, TShiftState Shift) {
  if (Key != VK_RETURN) {
    FConfirmSelection = true;
    FWheelRow = false;
  }
  if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt) && FNeoDropDown) {
    // The edit opens or closes the popup; the key is done with.
    SendMessage(FNeoDropDown->GetHandle(), WM_KEYDOWN, Key, 0);
    Key = 0;
    return;
  }
  if (Key == VK_RETURN) {
    Key = 0;
    inherited::KeyDown(Key, Shift);
    DoSelect();
    return;
  }
  inherited::KeyDown(Key, Shift);
}

void TNeoColGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FConfirmSelection = true;
  FWheelRow = false;
  FOldRow = GetRow();
  inherited::MouseDown(Button, Shift, X, Y);
}

// A left button released over a data row chooses it, unless the cell holds a check box (the
// click toggles it) or is a node row's first cell (the click expands or contracts the node).
void TNeoColGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  Integer col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (row < GetFixedRows() || row >= GetRowCount() || col < 0 || CellHasCheckBox(col, row)) return;
  if (col == 0 && IsNode(row)) return;
  DoSelect();
}

// The grid turns its wheel in its window procedure, ahead of the wheel handlers above.
void TNeoColGrid::WndProc(TMessage& Message) {
  if (GetWheelMsg() != 0 && Message.Msg == GetWheelMsg()) AsWheelTurn([&] { inherited::WndProc(Message); });
  else inherited::WndProc(Message);
}

void TNeoColGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB; return;
    case WM_KEYDOWN:
      if (Message.WParam == VK_TAB) return;
      break;
    case WM_CHAR:
      if (Message.WParam == VK_RETURN) return;
      break;
    default: break;
  }
  inherited::Dispatch(Message);
}

}  // namespace NeoCustomGridDropDown
