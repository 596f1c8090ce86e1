// The multi-column dropdown's popup grid: filling it from the dropdown, sizing columns and rows to
// their contents, its width, painting a cell in the dropdown's colours, and the keys, mouse and
// wheel that choose a row.
#include <algorithm>

#include "lib/dropdown/NeoColumnDropDowns.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoMultiColumnDropDown.h"
#include "platform/ui/ImgList.h"

namespace NeoMultiColumnDropDown {

// FColumns is the grid's own collection, filled from the dropdown by LoadFromDropDown, so widths
// measured for the popup are written to these copies and not to the dropdown's columns.
TNeoColGrid::TNeoColGrid(TComponent* AOwner)
    : TPopupGrid(AOwner), FColumns(std::make_unique<TDropDownColumns>(this)) {
  SetFixedRows(1);
  SetFixedCols(0);
  FHeaderHeight = 25;
  TGridOptions options = GetOptions();
  options.Include(goHorzLine);
  options.Include(goTabs);
  options.Include(goRowSelect);
  options.Exclude(goRangeSelect);
  options.Exclude(goDrawFocusSelected);
  SetOptions(options);
  // DrawCell paints the background, lines, picture and text itself, so the base class must not
  // draw cells first.
  SetDefaultDrawing(false);
  SetCtl3D(false);
  // The class library's lines stay 0 wide: the grid draws its own.
  TCustomGrid::SetGridLineWidth(0);
  SetBorderStyle(bsNone);
  // This is the width DrawCellLines draws with and DrawCell insets by; it is separate from the
  // base class's width set to 0 above.
  FGridLineWidth = 1;
  FOldRow = GetRow();
}

TNeoColGrid::~TNeoColGrid() = default;

// Stores the width and repaints. The base class's line width is left alone, so cell positions do
// not move.
void TNeoColGrid::SetGridLineWidth(Integer Value) {
  FGridLineWidth = Value;
  Invalidate();
}

bool TNeoColGrid::OnPopupForm() const { return dynamic_cast<TDropDownForm*>(GetParent()) != nullptr; }

// Refreshes the whole grid from the dropdown. The order matters: the measuring steps need the
// copied columns, the row count and FImages, and row heights depend on the final column widths.
// The individual row heights are set after the default height so that they stand on top of it.
void TNeoColGrid::LoadFromDropDown() {
  TNeoMultiColumnDropDown* d = FNeoDropDown;
  if (!d) return;
  FColumns->Assign(d->GetColumns());
  // A dropdown without columns still gets one grid column, which DrawCell then paints in the
  // grid's own colour.
  SetColCount(std::max<Integer>(FColumns->GetCount(), 1));
  const Integer items = d->GetItems()->GetCount();
  // Row 0 is the header, so 5 items need 6 rows. With no items the sum is 1, and the grid gets 2
  // rows: the header and one blank row, because a fixed row needs an ordinary row below it.
  if (items + 1 < 2) {
    SetRowCount(2);
    SetFixedRows(1);
    SetRow(1);
  } else {
    SetFixedRows(1);
    // The selection goes back to the first item before the count changes, so a selected row 8 is
    // not left behind when the new list has only 4 rows.
    SetRow(1);
    SetRowCount(items + 1);
  }
  for (Integer i = 0; i < FColumns->GetCount(); ++i) SetColWidths(i, FColumns->GetItems(i)->GetWidth());
  AssignHeaderLook(*d);
  FImages = d->GetImages();
  TGridOptions options = GetOptions();
  if (d->GetColumnSizing()) options.Include(goColSizing);
  else options.Exclude(goColSizing);
  SetOptions(options);
  AutoSizeColumns();
  SetDefaultRowHeight(d->GetDropDownRowHeight());
  AutoSizeRows();
  // The header row is at least 1 pixel high, even for a header height of 0.
  SetRowHeights(0, std::max(1, FHeaderHeight));
}

void TNeoColGrid::AutoSizeColumns() {
  for (Integer i = 0; i < FColumns->GetCount(); ++i)
    if (FColumns->GetItems(i)->GetAutoSize()) AutoSizeColumn(i);
}

// Makes the column as wide as its widest content, header included. A header 40 pixels wide asks
// for 46; an item with a 16 pixel picture and 50 pixels of text asks for 16 + 4 + 50 + 6 = 76, so
// the column becomes 76. With no items, or outside the popup form, the configured width stays.
void TNeoColGrid::AutoSizeColumn(Integer Index) {
  TDropDownColumn* column = FColumns->GetItems(Index);
  if (!column->GetAutoSize() || !OnPopupForm() || !FNeoDropDown) return;
  TDropDownItems* items = FNeoDropDown->GetItems();
  if (items->GetCount() == 0) return;
  TColumnMeasureCanvas measure;
  TCanvas* canvas = measure.Get();
  canvas->GetFont()->Assign(column->GetFont());
  const UINT flags = DT_SINGLELINE;
  Integer width = column->GetHeader().empty() ? 0 : MeasureColumnText(canvas, column->GetHeader(), flags, 1000).cx + 6;
  // Row r shows item r - 1. The second bound keeps the index valid when the grid has more rows
  // than the list has items.
  for (Integer r = 1; r < GetRowCount() && r - 1 < items->GetCount(); ++r) {
    TDropDownItem* item = items->GetItems(r - 1);
    Integer w = 0;
    if (column->GetColumnType() == ctImage && FImages && item->GetImageIndex() >= 0) w += FImages->GetWidth() + 4;
    const String text = item->ColumnText(Index);
    if (!text.empty()) w += MeasureColumnText(canvas, text, flags, 1000).cx + 6;
    width = std::max(width, w);
  }
  // The column copy and the grid each hold a width; both are set so that they agree.
  column->SetWidth(width);
  SetColWidths(Index, width);
}

// Raises rows whose wrapped text or picture needs more room, and does nothing unless some column
// wraps. It measures against the present column widths, so it has to run after AutoSizeColumns.
void TNeoColGrid::AutoSizeRows() {
  if (!OnPopupForm() || !FNeoDropDown) return;
  bool wrapped = false;
  for (Integer i = 0; i < FColumns->GetCount(); ++i) wrapped = wrapped || FColumns->GetItems(i)->GetWordwrap();
  if (!wrapped) return;
  TDropDownItems* items = FNeoDropDown->GetItems();
  TColumnMeasureCanvas measure;
  TCanvas* canvas = measure.Get();
  const Integer rowHeight = FNeoDropDown->GetDropDownRowHeight();
  for (Integer r = 1; r < GetRowCount() && r - 1 < items->GetCount(); ++r) {
    TDropDownItem* item = items->GetItems(r - 1);
    Integer height = 24;
    for (Integer c = 0; c < FColumns->GetCount(); ++c) {
      TDropDownColumn* column = FColumns->GetItems(c);
      if (!column->GetWordwrap()) continue;
      if (column->GetColumnType() == ctImage && FImages && item->GetImageIndex() >= 0)
        height = std::max(height, FImages->GetHeight() + 6);
      canvas->GetFont()->Assign(column->GetFont());
      height = std::max(height, MeasureColumnText(canvas, item->ColumnText(c), DT_WORDBREAK, GetColWidths(c)).cy + 6);
    }
    // Rows only grow. With a row height of 22, text 28 high needs 34 and the row becomes 34; text
    // 13 high needs 19, but the minimum of 24 still raises the row to 24. A row height of 0 leaves
    // the rows as they are.
    if (rowHeight > 0 && rowHeight < height) SetRowHeights(r, height);
  }
}

// Adds the scroll bar's width when the rows do not all fit: 8 visible rows and 1 fixed row out of
// 21 leave some hidden, so the bar counts. The answer therefore depends on the grid's present
// height.
Integer TNeoColGrid::GetGridWidth() {
  // The grid has no border of its own (BorderWidth 0).
  Integer width = 0;
  for (Integer i = 0; i < GetColCount(); ++i) width += GetColWidths(i);
  if (GetVisibleRowCount() + GetFixedRows() != GetRowCount()) width += GetSystemMetrics(SM_CXVSCROLL);
  return width;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TNeoColGrid::DrawCellLines(TCanvas* Canvas, const TRect& R, bool Fixed) {
  const TGridOptions options = GetOptions();
  const Integer width = Fixed ? 1 : FGridLineWidth;
  if (width <= 0) return;
  Canvas->GetPen()->SetColor(Fixed ? FFixedLineColor : FLineColor);
  Canvas->GetPen()->SetWidth(width);
  // A pen draws centred on its line, so the line is moved in from the edge by half its width,
  // rounded up: 1 for widths 1 and 2, and 2 for width 3. This keeps it inside the cell.
  const Integer c = Fixed ? 1 : (FGridLineWidth + 1) / 2;
  if (options.Contains(Fixed ? goFixedHorzLine : goHorzLine)) {
    Canvas->MoveTo(R.left - c + 1, R.bottom - c);
    Canvas->LineTo(R.right - c + 1, R.bottom - c);
  }
  if (options.Contains(Fixed ? goFixedVertLine : goVertLine)) {
    const Integer x = R.right - c + (GetBiDiMode() == bdRightToLeft ? 1 : 0);
    Canvas->MoveTo(x, R.bottom - c);
    Canvas->LineTo(x, R.top - c);
  }
}

// Paints one cell in layers, each over the one before: background, lines, picture, text. An
// OnDropDownDrawItem handler replaces all of it, and a grid without a dropdown paints nothing.
void TNeoColGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  TNeoMultiColumnDropDown* d = FNeoDropDown;
  TCanvas* canvas = GetCanvas();
  if (!d) return;
  if (d->OnDropDownDrawItem) {
    d->OnDropDownDrawItem(d, ACol, ARow, canvas, ARect);
    return;
  }
  // 2: where the cell sits in its row, for the selection's outline.
  const Integer last = GetColCount() - 1;
  // With four columns the positions are 1, 3, 3, 2; a single column gets 0, since it is both first
  // and last.
  Integer position = ACol == GetFixedCols() ? 1 : ACol == last ? 2 : 3;
  if (GetFixedCols() == last) position = 0;
  // The cell's bounds are asked for afresh here; ARect goes only to the handler above.
  TRect r = CellBounds(ACol, ARow);
  String text = ARow < 0 ? String() : GetCells(ACol, ARow);
  Integer imageIndex = -1;
  // 3: the column's look, or the header's for cells without a column.
  TColor color;
  TAlignment alignment = taLeftJustify;
  bool wrap = false, ellipsis = false;
  TDropDownColumn* column = ACol >= GetFixedCols() && ACol < FColumns->GetCount() ? FColumns->GetItems(ACol) : nullptr;
  if (column) {
    color = column->GetColor();
    alignment = column->GetAlignment();
    wrap = column->GetWordwrap();
    ellipsis = column->GetEllipsis();
    canvas->GetFont()->Assign(column->GetFont());
    const Integer item = ARow - 1;
    // The header row gives item -1, and the blank row of an empty list gives item 0 of 0; both are
    // skipped. An item with fewer strings than columns keeps the text taken from the grid's cell.
    if (ARow >= GetFixedRows() && item >= 0 && item < d->GetItems()->GetCount()) {
      TDropDownItem* it = d->GetItems()->GetItems(item);
      if (column->GetColumnType() == ctImage) imageIndex = it->GetImageIndex();
      if (it->GetText()->GetCount() > ACol) text = it->GetText()->GetStrings(ACol);
    }
  } else {
    color = GetColor();
    canvas->GetFont()->Assign(FHeaderFont.get());
  }
  // 4
  if (d->OnDropDownGetItemText) d->OnDropDownGetItemText(d, ACol, ARow, text);
  // 5: the background.
  const bool fixed = AState.Contains(gdFixed);
  const bool selected = AState.Contains(gdSelected) && !fixed;
  if (fixed) {
    if (column) text = column->GetHeader();
    imageIndex = -1;
    // The gradient needs both colours; if either is clNone the header is filled flat with
    // FHeaderColor.
    if (FHeaderColor == clNone || FHeaderColorTo == clNone) {
      canvas->GetBrush()->SetColor(FHeaderColor);
      canvas->FillRect(r);
    } else {
      d->DrawGradient(canvas, FHeaderColor, FHeaderColorTo, gdVertical, r, 80);
    }
  } else if (!selected) {
    canvas->GetBrush()->SetColor(color);
    canvas->GetPen()->SetColor(color);
    canvas->GetPen()->SetWidth(1);
    canvas->Rectangle(r.left, r.top, r.right, r.bottom);
  } else {
    d->DrawSelection(canvas, r, position, static_cast<Integer>(color));
  }
  // 6: the lines.
  DrawCellLines(canvas, r, fixed);
  // 7: the picture, then the text beside it.
  r.left += FGridLineWidth;
  r.top += FGridLineWidth;
  r.right -= FGridLineWidth;
  r.bottom -= FGridLineWidth;
  Integer textLeft = r.left + 2;
  if (FImages && imageIndex >= 0) {
    // A picture lower than the cell is centred: 16 pixels in an inner height of 20 start 2 below
    // the top. A taller one starts at the top, so its upper part shows.
    const Integer top = FImages->GetHeight() < r.bottom - r.top ? r.top + (r.bottom - r.top - FImages->GetHeight()) / 2 : r.top;
    FImages->Draw(canvas, r.left + 2, top, imageIndex);
    textLeft = r.left + 2 + FImages->GetWidth() + 4;
  }
  // 8
  if (text.empty()) return;
  // DT_VCENTER, added below, works only together with DT_SINGLELINE, so wrapped text starts at the
  // top of the cell. DT_NOPREFIX keeps an ampersand in the text as it is.
  UINT flags = wrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
  flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
  if (ellipsis) flags |= DT_END_ELLIPSIS;
  flags |= DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX;
  if (fixed) canvas->GetFont()->Assign(FHeaderFont.get());
  // This has to follow the font assignments, which would overwrite the colour.
  if (selected) canvas->GetFont()->SetColor(d->GetSelectionTextColor());
  // With a clear brush the text leaves the gradient or selection behind it visible. The solid
  // style is put back afterwards for later fills.
  canvas->GetBrush()->SetStyle(bsClear);
  RECT tr{textLeft, r.top, r.right, r.bottom};
  DrawText(canvas->GetHandle(), reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &tr, flags);
  canvas->GetBrush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------------------------
// Choosing a row

void TNeoColGrid::DoSelect() {
  if (OnSelect) OnSelect(this);
}

// A key that moves the row confirms it; Enter itself confirms only a row that keys or the mouse
// chose, so that a row reached by the wheel is not taken.
void TNeoColGrid::KeyDown(Word& Key, TShiftState Shift) {
  if (Key != VK_RETURN) FConfirmSelection = true;
  if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt) && FNeoDropDown) {
    // The edit opens or closes the popup; the key is done with (forwarding it again would toggle twice).
    SendMessage(FNeoDropDown->GetHandle(), WM_KEYDOWN, Key, 0);
    Key = 0;
    return;
  }
  // The inherited handler takes Key by reference and may change it, so Enter is recognised from a
  // copy. Enter calls DoSelect whatever FConfirmSelection holds.
  const Word key = Key;
  inherited::KeyDown(Key, Shift);
  if (key == VK_RETURN) DoSelect();
}

// The inherited call comes first because it moves the selection; FOldRow then records the clicked
// row.
void TNeoColGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  FConfirmSelection = true;
  FOldRow = GetRow();
}

// The choice is made on release, and only over a row below the header; a release on the header or
// outside the cells chooses nothing.
void TNeoColGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  Integer col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (row >= GetFixedRows() && row < GetRowCount()) DoSelect();
}

// With hover selection on, the selection follows the mouse, but FConfirmSelection is not set.
// Cells outside the item area are ignored, and moving within one cell sets nothing again.
void TNeoColGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FHoverSelect) return;
  Integer col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (col < GetFixedCols() || row < GetFixedRows() || col >= GetColCount() || row >= GetRowCount()) return;
  if (col != GetCol()) SetCol(col);
  if (row != GetRow()) SetRow(row);
}

void TNeoColGrid::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Without this answer a dialog would use the arrow keys and Tab to move between controls, and
    // KeyDown would not see them.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
    return;
  }
  inherited::Dispatch(Message);
}

}  // namespace NeoMultiColumnDropDown
