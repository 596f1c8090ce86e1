// TNeoStringGrid: cell texts and objects in the index space the caller names: by real row (a
// hidden row read from and written to its hidden-row strings), by display column, by the column's
// index before any column move, and by unsorted row.
#include <algorithm>
#include <memory>

#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/gridutil/NeoGridUtilText.h"

namespace {

// A hidden row's strings grown with empty ones until index ACol exists (the growth stays).
void GrowHiddenRow(TStrings* Cells, Integer ACol) {
  while (Cells->GetCount() <= ACol) Cells->Add(String());
}

// A hidden row's string ACol, "" past the stored strings (the row does not grow).
String HiddenText(TStrings* Cells, Integer ACol) { return ACol < Cells->GetCount() ? Cells->GetStrings(ACol) : String(); }

TObject* HiddenObject(TStrings* Cells, Integer ACol) {
  return ACol < Cells->GetCount() ? Cells->GetObjects(ACol) : nullptr;
}

// The writers' one path: a hidden row keeps the text in its own strings; a shown row takes it
// through AWrite at its display row, and the cell repaints where its column is shown elsewhere.
template <class TWrite>
void WriteByRealRow(TNeoStringGrid& AGrid, Integer ACol, Integer ARow, const String& Value, TWrite AWrite) {
  if (TStrings* hidden = AGrid.GetHiddenRowCells(ARow)) {
    if (ACol < 0) return;
    GrowHiddenRow(hidden, ACol);
    hidden->SetStrings(ACol, Value);
    return;
  }
  const Integer row = AGrid.RealToDisplRow(ARow);
  AWrite(row);
  if (AGrid.DisplColIndex(ACol) != ACol) AGrid.RepaintCell(AGrid.DisplColIndex(ACol), row);
}

TObject* UserObjectOf(NativeUInt Value) { return reinterpret_cast<TObject*>(Value); }

// The first index among the list's first Count entries that holds Value; -1 when none does.
Integer FirstIndexOf(const TIntList* List, Integer Value, Integer Count) {
  for (Integer i = 0; i < Count; ++i)
    if (List->GetInteger(i) == Value) return i;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// By real row
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::GetCellsEx(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return String();
  if (TStrings* hidden = GetHiddenRowCells(ARow)) {
    GrowHiddenRow(hidden, ACol);
    String text = hidden->GetStrings(ACol);
    DoGetDisplText(ACol, ARow, text);
    return text;
  }
  return GetCellEx(ACol, RealToDisplRow(ARow));
}

void TNeoStringGrid::SetCellsEx(Integer ACol, Integer ARow, const String& Value) {
  WriteByRealRow(*this, ACol, ARow, Value, [&](Integer ARowShown) { SetCellEx(ACol, ARowShown, Value); });
}

String TNeoStringGrid::GetGridCellsEx(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return String();
  if (TStrings* hidden = GetHiddenRowCells(ARow)) return HiddenText(hidden, ACol);
  return GetGridCell(ACol, RealToDisplRow(ARow));
}

void TNeoStringGrid::SetGridCellsEx(Integer ACol, Integer ARow, const String& Value) {
  WriteByRealRow(*this, ACol, ARow, Value, [&](Integer ARowShown) { SetGridCell(ACol, ARowShown, Value); });
}

String TNeoStringGrid::GetWideCellsEx(Integer ACol, Integer ARow) { return DecodePairEncodedText(GetCellsEx(ACol, ARow)); }

void TNeoStringGrid::SetWideCellsEx(Integer ACol, Integer ARow, const String& Value) {
  SetCellsEx(ACol, ARow, EncodePairEncodedText(Value));
}

TObject* TNeoStringGrid::GetObjectsEx(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  if (TStrings* hidden = GetHiddenRowCells(ARow)) {
    TObject* stored = HiddenObject(hidden, ACol);
    if (auto* props = dynamic_cast<TCellProperties*>(stored)) return UserObjectOf(props->GetCellObject());
    return stored;
  }
  return UserObjectOf(GetObjectEx(ACol, RealToDisplRow(ARow)));
}

void TNeoStringGrid::SetObjectsEx(Integer ACol, Integer ARow, TObject* AObject) {
  const auto value = reinterpret_cast<NativeUInt>(AObject);
  TStrings* hidden = GetHiddenRowCells(ARow);
  if (!hidden) {
    SetObjectEx(ACol, RealToDisplRow(ARow), value);
    return;
  }
  // A properties object only for a column the grid has: one past them could never be shown or freed.
  if (ACol < 0 || ACol >= TotalColCount()) return;
  GrowHiddenRow(hidden, ACol);
  auto* props = dynamic_cast<TCellProperties*>(hidden->GetObjects(ACol));
  if (!props || IsSharedCellLook(props)) {
    // A properties object for this hidden cell alone; whatever else the slot held is not ours. A
    // look shared with other cells is copied: the object goes to this cell only.
    std::unique_ptr<TCellProperties> own = NewDetachedCellProperties(ACol, ARow);
    if (props) CopyCellLook(*props, *own);
    props = own.release();
    hidden->SetObjects(ACol, props);
  }
  props->SetCellObject(value);
}

TObject* TNeoStringGrid::GetRealRowObject(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  if (TStrings* hidden = GetHiddenRowCells(ARow)) return HiddenObject(hidden, ACol);
  return GetGridObject(ACol, RealToDisplRow(ARow));
}

// ---------------------------------------------------------------------------------------------
// By display column and by original column
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::GetRealCell(Integer ACol, Integer ARow) { return GetCellEx(RealColIndex(ACol), ARow); }

void TNeoStringGrid::SetRealCell(Integer ACol, Integer ARow, const String& Value) {
  SetCellEx(RealColIndex(ACol), ARow, Value);
}

Integer TNeoStringGrid::ColumnPosition(Integer ACol) {
  const TIntList* order = St().FColumnOrder.get();
  if (order->GetCount() == 0) return ACol;
  const Integer positions = std::min(order->GetCount(), GetColCount() + NumHiddenColumns());
  const Integer found = FirstIndexOf(order, ACol, positions);
  Integer result = found >= 0 ? found : ACol;
  if (GetGroupColumn() != -1 && ACol >= GetGroupColumn()) --result;
  return result;
}

namespace {
Integer OriginalColumn(Integer Position, Integer ACol) { return Position == -1 ? ACol : Position; }
}  // namespace

String TNeoStringGrid::GetOriginalCells(Integer ACol, Integer ARow) {
  return GetCellEx(OriginalColumn(ColumnPosition(ACol), ACol), ARow);
}

void TNeoStringGrid::SetOriginalCells(Integer ACol, Integer ARow, const String& Value) {
  SetCellEx(OriginalColumn(ColumnPosition(ACol), ACol), ARow, Value);
}

// ---------------------------------------------------------------------------------------------
// By unsorted row
// ---------------------------------------------------------------------------------------------
Integer TNeoStringGrid::SortedRowIndex(Integer ARow) {
  const TIntList* xref = St().FSortRowXRef.get();
  return ARow >= 0 && ARow < xref->GetCount() ? xref->GetInteger(ARow) : ARow;
}

Integer TNeoStringGrid::UnSortedRowIndex(Integer ARow) {
  const TIntList* xref = St().FSortRowXRef.get();
  if (xref->GetCount() == 0) return ARow;
  const Integer found = FirstIndexOf(xref, ARow, xref->GetCount());
  return found >= 0 ? found : xref->GetCount();
}

namespace {
// The row of the unsorted cell row ARow: through the cross-reference while ARow is within it.
Integer UnsortedCellRow(TNeoStringGrid* Grid, const TIntList* XRef, Integer ARow) {
  return ARow <= XRef->GetCount() ? Grid->UnSortedRowIndex(ARow) : ARow;
}
}  // namespace

String TNeoStringGrid::GetUnSortedCell(Integer ACol, Integer ARow) {
  return GetCellEx(ACol, UnsortedCellRow(this, St().FSortRowXRef.get(), ARow));
}

void TNeoStringGrid::SetUnSortedCell(Integer ACol, Integer ARow, const String& Value) {
  SetCellEx(ACol, UnsortedCellRow(this, St().FSortRowXRef.get(), ARow), Value);
}

// ---------------------------------------------------------------------------------------------
// Wide text
// ---------------------------------------------------------------------------------------------
String TNeoStringGrid::GetWideCells(Integer ACol, Integer ARow) { return DecodePairEncodedText(GetCellEx(ACol, ARow)); }

void TNeoStringGrid::SetWideCells(Integer ACol, Integer ARow, const String& Value) {
  SetCellEx(ACol, ARow, EncodePairEncodedText(Value));
}
