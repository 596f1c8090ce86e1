// The grid dropdown: its columns and items, construction, the item index and the mapping of rows
// to items, the keyboard selectors of the closed edit and the style presets.
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"

#include <algorithm>
#include <utility>

#include "lib/base/NeoStyleIF.h"
#include "lib/dropdown/NeoColumnDropDowns.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/grid/core/NeoGridOptions.h"

using namespace NeoCustomGridDropDown;

// ---------------------------------------------------------------------------------------------
// Construction

TCustomNeoGridDropDown::TCustomNeoGridDropDown(TComponent* AOwner)
    : TCustomNeoGridDropDown(AOwner, [](TCustomNeoGridDropDown* Owner) { return new TNeoColGrid(Owner); }) {}

TCustomNeoGridDropDown::TCustomNeoGridDropDown(TComponent* AOwner, TGridFactory MakeGrid)
    : TPopupGridDropDown(AOwner), FMakeGrid(std::move(MakeGrid)), FColumns(std::make_unique<TDropDownColumns>(this)) {
  FItems.reset(CreateItems(this));
  SetDropDownColor(static_cast<TColor>(0xFFFFFF));
  SetDropDownHeight(200);
  SetAutoSelect(true);
  SetSelectionColorStyle(scOffice2007);
  // A dropdown placed in a designer takes the look of its form's styler.
  if (IsDesignTime()) {
    SetSelectionColorStyle(scWindows7);
    const TNeoStyle style = FormStylerStyle(GetOwner(), tsOffice2019White);
    SetComponentStyle(style);
    if (StyleHasLightFace(style)) SetParentFont(true);
  }
  SetComponentStyle(tsCustom);
  FSearchFooter = std::make_unique<TSearchFooter>(GetComponentState().Contains(csDesigning));
  FBands = std::make_unique<TBands>();
  FNavigation = std::make_unique<TNavigation>();
  FNavigation->SetHomeEndKey(heFirstLastRow);
  FMouseActions = std::make_unique<TMouseActions>();
  // A dropdown placed in a designer starts with three columns.
  if (IsDesignTime()) {
    FColumns->Clear();
    for (int i = 0; i < 3; ++i) FColumns->Add();
  }
  // The base constructor built the popup before this class existed: add the grid now.
  if (!GetComponentState().Contains(csDesigning)) CreateDropDownForm();
  RegisterNeoGridDropDownRtti();
}

void TCustomNeoGridDropDown::CreateWnd() {
  inherited::CreateWnd();
  if (IsDesignTime()) SetComponentStyle(tsCustom);
}

TCustomNeoGridDropDown::~TCustomNeoGridDropDown() {
  // The items go first: their last changes must not reach a half-destroyed dropdown.
  FItems.reset();
  // The popup grid goes next, while this dropdown is whole: freeing it brings back the rows a
  // narrowing hid, which moves its view; that last move is no one's news.
  if (TNeoColGrid* grid = std::exchange(FNeoColGrid, nullptr)) {
    if (GetControl() == grid) SetControl(nullptr);
    grid->SetNeoDropDown(nullptr);
    grid->OnTopLeftChanged = nullptr;
    delete grid;
  }
}

void TDropDownItems::Update(TCollectionItem*) {
  if (auto* owner = dynamic_cast<TCustomNeoGridDropDown*>(GetOwner())) owner->ItemsChanged();
}

void TCustomNeoGridDropDown::ItemsChanged() {
  // The popup grid's rows show the items as they were until the next filling.
  FRowsLoaded = false;
  BuildLookupList();
}

void TCustomNeoGridDropDown::BeginUpdate() { FItems->BeginUpdate(); }

// The bracket's end reports the items' change, which builds the lookup list once.
void TCustomNeoGridDropDown::EndUpdate() { FItems->EndUpdate(); }

void TCustomNeoGridDropDown::SetLookupColumn(Integer Value) {
  FLookupColumn = Value;
  BuildLookupList();
}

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
  // The popup grid may go first, with its form (a program freeing every form).
  if (Operation == opRemove && AComponent == FNeoColGrid) FNeoColGrid = nullptr;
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

void TCustomNeoGridDropDown::BuildLookupList() { FLookup.Build(FItems.get(), FLookupColumn); }

// ---------------------------------------------------------------------------------------------
// The keyboard selectors

Integer TCustomNeoGridDropDown::GridRow() { return FNeoColGrid ? FNeoColGrid->GetRow() : 0; }
Integer TCustomNeoGridDropDown::GridFixedRows() { return FNeoColGrid ? FNeoColGrid->GetFixedRows() : 1; }

bool TCustomNeoGridDropDown::RowsShowItems() const { return FNeoColGrid && (!FUseItems || FRowsLoaded); }

Integer TCustomNeoGridDropDown::LastSelectableRow() {
  if (RowsShowItems()) return FNeoColGrid->GetRowCount() - 1;
  return GridFixedRows() + (FUseItems ? FItems->GetCount() : 0) - 1;
}

Integer TCustomNeoGridDropDown::SelectorRow() {
  if (FItemIndex < 0) return -1;
  if (!RowsShowItems() || !FUseItems) return FItemIndex + GridFixedRows();
  // The chosen item's row, wherever a sort put it; none while a narrowing hides it.
  for (Integer r = GridFixedRows(); r < FNeoColGrid->GetRowCount(); ++r)
    if (ItemIndexOfRow(r) == FItemIndex) return r;
  return -1;
}

void TCustomNeoGridDropDown::SelectRow(Integer ARow) {
  SetItemIndex(RowsShowItems() ? ItemOfRow(ARow) : ARow - GridFixedRows());
  FSelRow = ARow;
  // A grid not yet filled for these items keeps its row; the next opening places it.
  if (RowsShowItems() && ARow < FNeoColGrid->GetRowCount()) FNeoColGrid->SetRow(ARow);
}

// Each selector walks the rows in the order the popup shows them; the item follows its row.
void TCustomNeoGridDropDown::SelectNext() {
  const Integer first = GridFixedRows(), last = LastSelectableRow(), row = SelectorRow();
  if (last < first) return;
  if (row < 0) SelectRow(first);
  else if (row < last) SelectRow(row + 1);
}

void TCustomNeoGridDropDown::SelectPrevious() {
  const Integer first = GridFixedRows(), last = LastSelectableRow(), row = SelectorRow();
  if (last < first) return;
  if (row < 0) SelectRow(first);
  else if (row > first) SelectRow(row - 1);
}

void TCustomNeoGridDropDown::SelectNextPage() {
  const Integer first = GridFixedRows(), last = LastSelectableRow(), row = SelectorRow();
  if (last < first) return;
  SelectRow(row < 0 ? first : std::min(row + 10, last));
}

void TCustomNeoGridDropDown::SelectPreviousPage() {
  const Integer first = GridFixedRows(), last = LastSelectableRow(), row = SelectorRow();
  if (last < first) return;
  SelectRow(row < first + 10 ? first : row - 10);
}

void TCustomNeoGridDropDown::SelectFirst() {
  if (LastSelectableRow() >= GridFixedRows()) SelectRow(GridFixedRows());
}

void TCustomNeoGridDropDown::SelectLast() {
  const Integer last = LastSelectableRow();
  if (last >= GridFixedRows()) SelectRow(last);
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
