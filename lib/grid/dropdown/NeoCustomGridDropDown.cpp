// The grid dropdown: its columns and items, construction, the item index and the mapping of rows
// to items, the keyboard selectors of the closed edit and the style presets.
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"

#include <algorithm>

#include "lib/dropdown/NeoColumnDropDowns.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/core/NeoGridOptions.h"

using namespace NeoCustomGridDropDown;

// ---------------------------------------------------------------------------------------------
// Construction

TCustomNeoGridDropDown::TCustomNeoGridDropDown(TComponent* AOwner)
    : TCustomNeoGridDropDown(AOwner, [](TCustomNeoGridDropDown* Owner) { return new TNeoColGrid(Owner); }) {}

TCustomNeoGridDropDown::TCustomNeoGridDropDown(TComponent* AOwner, TGridFactory MakeGrid)
    : TNeoCustomDropDown(AOwner), FMakeGrid(std::move(MakeGrid)), FColumns(std::make_unique<TDropDownColumns>(this)),
      FHeaderFont(std::make_unique<TFont>()), FLookupItems(std::make_unique<TStringList>()) {
  FItems.reset(CreateItems(this));
  SetDropDownColor(static_cast<TColor>(0xFFFFFF));
  SetDropDownHeight(200);
  SetAutoSelect(true);
  SetSelectionColorStyle(scOffice2007);
  SetComponentStyle(tsCustom);
  FSearchFooter = std::make_unique<TSearchFooter>(GetComponentState().Contains(csDesigning));
  FBands = std::make_unique<TBands>();
  FNavigation = std::make_unique<TNavigation>();
  FNavigation->SetHomeEndKey(heFirstLastRow);
  FMouseActions = std::make_unique<TMouseActions>();
  // The base constructor built the popup before this class existed: add the grid now.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
  RegisterNeoGridDropDownRtti();
}

TCustomNeoGridDropDown::~TCustomNeoGridDropDown() = default;

TCustomNeoGridDropDown::TDropDownItems* TCustomNeoGridDropDown::CreateItems(TPersistent* AOwner) {
  return new TDropDownItems(AOwner);
}

Integer TCustomNeoGridDropDown::GetVersionNr() { return 0x06020200; }

void TCustomNeoGridDropDown::Loaded() {
  inherited::Loaded();
  BuildLookupList();
  if (FNeoColGrid) FNeoColGrid->LoadItems();
}

void TCustomNeoGridDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent != FGridImages || !FGridImages) return;
  FGridImages = nullptr;
  if (FNeoColGrid) FNeoColGrid->SetGridImages(nullptr);
}

void TCustomNeoGridDropDown::SetGridImages(TCustomImageList* Value) {
  FGridImages = Value;
  if (Value) Value->FreeNotification(this);
  if (FNeoColGrid) FNeoColGrid->SetGridImages(Value);
}

void TCustomNeoGridDropDown::SetStyle(TDropDownStyle Value) {
  FStyle = Value;
  SetEditorEnabled(Value == dsDropDown);
}

void TCustomNeoGridDropDown::SetBands(TBands* Value) { FBands->Assign(Value); }
void TCustomNeoGridDropDown::SetMouseActions(TMouseActions* Value) { FMouseActions->Assign(Value); }
void TCustomNeoGridDropDown::SetNavigation(TNavigation* Value) { FNavigation->Assign(Value); }
void TCustomNeoGridDropDown::SetSearchFooter(TSearchFooter* Value) { FSearchFooter->Assign(Value); }

// ---------------------------------------------------------------------------------------------
// The item index and the row mapping

void TCustomNeoGridDropDown::SetItemIndex(Integer Value) {
  if (FUseItems) {
    if (Value >= FItems->GetCount()) return;
    FItemIndex = Value;
    if (Value >= 0 && FLookupColumn >= 0 && FItems->GetItems(Value)->GetText()->GetCount() > FLookupColumn)
      SetText(FItems->GetItems(Value)->GetText()->GetStrings(FLookupColumn));
    else
      SetText(String());
    return;
  }
  if (!FNeoColGrid) {
    FItemIndex = Value;
    return;
  }
  if (Value == FItemIndex || Value >= FNeoColGrid->GetRowCount()) return;
  FItemIndex = Value;
  SetText(Value < 0 ? String() : LookupCellText(Value + FNeoColGrid->GetFixedRows()));
}

String TCustomNeoGridDropDown::LookupCellText(Integer ARow) {
  if (!FNeoColGrid || FLookupColumn < 0 || FLookupColumn >= FNeoColGrid->GetColCount() || ARow < 0 ||
      ARow >= FNeoColGrid->GetRowCount())
    return String();
  return FNeoColGrid->GetCells(FLookupColumn, ARow);
}

Integer TCustomNeoGridDropDown::ItemIndexOfRow(Integer ARow) {
  if (!FNeoColGrid || ARow < 0 || ARow >= FNeoColGrid->GetRowCount() || FNeoColGrid->GetColCount() == 0) return ARow;
  return static_cast<Integer>(FNeoColGrid->GetObjectEx(0, ARow));
}

Integer TCustomNeoGridDropDown::RowOfItemIndex(Integer Index) {
  if (!FNeoColGrid || Index < 0 || FNeoColGrid->GetColCount() == 0) return FItemIndex;
  for (Integer r = FNeoColGrid->GetFixedRows(); r < FNeoColGrid->GetRowCount(); ++r)
    if (static_cast<Integer>(FNeoColGrid->GetObjectEx(0, r)) == Index) return r;
  return FItemIndex;
}

void TCustomNeoGridDropDown::BuildLookupList() {
  FLookupItems->Clear();
  if (FLookupColumn < 0 || FItems->GetCount() == 0) return;
  for (Integer i = 0; i < FItems->GetCount(); ++i) FLookupItems->Add(FItems->GetItems(i)->ColumnText(FLookupColumn));
}

// ---------------------------------------------------------------------------------------------
// The keyboard selectors

Integer TCustomNeoGridDropDown::SelectableCount() {
  if (FUseItems) return FItems->GetCount();
  return FNeoColGrid ? FNeoColGrid->GetRowCount() - FNeoColGrid->GetFixedRows() : 0;
}

Integer TCustomNeoGridDropDown::GridRow() { return FNeoColGrid ? FNeoColGrid->GetRow() : 0; }
Integer TCustomNeoGridDropDown::GridFixedRows() { return FNeoColGrid ? FNeoColGrid->GetFixedRows() : 1; }

void TCustomNeoGridDropDown::SelectItemAndRow(Integer Item, Integer ARow) {
  SetItemIndex(Item);
  if (!FNeoColGrid) return;
  // A grid not yet filled for these items keeps its row; the next opening places it.
  if (ARow >= FNeoColGrid->GetFixedRows() && ARow < FNeoColGrid->GetRowCount()) FNeoColGrid->SetRow(ARow);
  FSelRow = ARow;
}

void TCustomNeoGridDropDown::SelectNext() {
  const Integer count = SelectableCount();
  if (count <= 0) return;
  if (FItemIndex < 0) SelectItemAndRow(0, GridFixedRows());
  else if (FItemIndex < count - 1) SelectItemAndRow(FItemIndex + 1, GridRow() + 1);
}

void TCustomNeoGridDropDown::SelectPrevious() {
  if (SelectableCount() <= 0) return;
  if (FItemIndex < 0) {
    SelectItemAndRow(0, GridFixedRows());
  } else if (FItemIndex > 0) {
    const Integer row = GridRow();
    SelectItemAndRow(FItemIndex - 1, row > GridFixedRows() ? row - 1 : row);
  }
}

void TCustomNeoGridDropDown::SelectNextPage() {
  const Integer count = SelectableCount();
  if (count <= 0) return;
  if (FItemIndex < 0) SelectItemAndRow(0, GridFixedRows());
  else if (FItemIndex + 10 < count) SelectItemAndRow(FItemIndex + 10, GridRow() + 10);
  else SelectItemAndRow(count - 1, FNeoColGrid ? FNeoColGrid->GetRowCount() - 1 : count);
}

void TCustomNeoGridDropDown::SelectPreviousPage() {
  if (SelectableCount() <= 0) return;
  if (FItemIndex < 10) SelectItemAndRow(0, GridFixedRows());
  else SelectItemAndRow(FItemIndex - 10, GridRow() - 10);
}

void TCustomNeoGridDropDown::SelectFirst() {
  if (SelectableCount() > 0) SelectItemAndRow(0, GridFixedRows());
}

void TCustomNeoGridDropDown::SelectLast() {
  const Integer count = SelectableCount();
  if (count > 0) SelectItemAndRow(count - 1, FNeoColGrid ? FNeoColGrid->GetRowCount() - 1 : count);
}

// ---------------------------------------------------------------------------------------------
// Styles

void TCustomNeoGridDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  inherited::SetSelectionColorStyle(Value);
  ApplyColumnSelectionStyle(Value, FLineColor, FFixedLineColor, FSelectionColor);
}

void TCustomNeoGridDropDown::SetComponentStyle(TNeoStyle AStyle) {
  inherited::SetComponentStyle(AStyle);
  FNeoStyle = AStyle;
  ApplyColumnStylePreset(TColumnPresets::Grid, AStyle,
                         TColumnStyleTarget{FHeaderColor, FHeaderColorTo, FHeaderFont.get(), FLineColor, FFixedLineColor,
                                            FSelectionColor, FSelectionColorTo, FSelectionTextColor,
                                            [this](TSelectionColorStyle S) { SetSelectionColorStyle(S); }});
}
