// The grid dropdown's popup: creating and filling the popup grid, showing, sizing and closing it,
// taking a row by mouse, Enter and the keys of the open popup, and the keys of the edit.
#include <algorithm>

#include "lib/dropdown/NeoColumnDropDowns.h"
#include "lib/dropdown/NeoDropDownForm.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

using namespace NeoCustomGridDropDown;

namespace {

// The keys that move in the popup grid rather than in the edit.
bool IsGridMoveKey(Word Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}

void IncludeOption(TNeoStringGrid* Grid, TGridOption Option, bool On) {
  TGridOptions options = Grid->GetOptions();
  if (On) options.Include(Option);
  else options.Exclude(Option);
  Grid->SetOptions(options);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creating and filling

void TCustomNeoGridDropDown::CreateDropDownForm() {
  inherited::CreateDropDownForm();
  TDropDownForm* form = GetDropDownForm();
  if (!form) return;
  if (!FNeoColGrid) {
    FNeoColGrid = FMakeGrid(this);
    FNeoColGrid->SetParent(form);
  }
  FNeoColGrid->SetNeoDropDown(this);
  FNeoColGrid->SetLeft(0);
  FNeoColGrid->SetTop(0);
  FNeoColGrid->SetHeight(180);
  FNeoColGrid->SetColor(GetDropDownColor());
  FNeoColGrid->SetDoubleBuffered(true);
  FNeoColGrid->GetNavigation()->SetHomeEndKey(heFirstLastRow);
  FNeoColGrid->GetMouseActions()->SetNoAutoRangeScroll(true);
  FNeoColGrid->OnSelectCell = [this](TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect) {
    GridSelectCell(Sender, ACol, ARow, CanSelect);
  };
}

void TCustomNeoGridDropDown::DoBeforeDropDown() {
  if (TDropDownForm* form = GetDropDownForm()) form->SetCancelOnDeActivate(false);
  if (!FNeoColGrid) {
    inherited::DoBeforeDropDown();
    return;
  }
  TNeoColGrid* grid = FNeoColGrid;
  grid->LoadFromDropDown();
  grid->SetColor(GetDropDownColor());
  TSortSettings* sort = grid->GetSortSettings();
  sort->SetShow(FSorting != gsNone);
  sort->SetIndexShow(FSorting == gsMultiColumn);
  FBalloonInit = false;
  grid->SetGridImages(GetImages());
  BindGridEvents();
  ConfigureGrid();
  // A row chosen at an earlier opening is no choice of this one.
  grid->SetConfirmSelection(false);
  // Text typed into the closed edit narrows the rows again below; the row of the item chosen
  // before is no row to place (its selection would write that item's text over the typed one).
  const bool narrowing = FUseItems && FLookupMethod == lmNarrowDown && !Trim(FLookupEntry).empty();
  if (FUseItems) {
    inherited::DoBeforeDropDown();
    FillItemRows();
    Integer r = RowOfItemIndex(FItemIndex);
    if (narrowing) {
      // The narrowing places the row.
    } else if (r >= grid->GetFixedRows() && r < grid->GetRowCount() && FLookupIndex == -1) {
      grid->SetRowEx(r);
    } else {
      r = std::max(RowOfItemIndex(FLookupIndex), grid->GetFixedRows());
      if (r < grid->GetRowCount()) grid->SetRowEx(r);
    }
  } else {
    String found;
    Integer r = -1;
    if (LookupRow(GetText(), found, r)) {
      grid->SetRow(r);
      FLookupEntry.clear();
    } else {
      grid->SetRow(std::min(grid->GetFixedRows(), grid->GetRowCount() - 1));
    }
  }
  if (sort->GetColumn() >= 0 && sort->GetShow()) {
    grid->QSort();
    // The sort moved the rows: the chosen item's row becomes current again.
    const Integer r = RowOfItemIndex(FItemIndex);
    if (FUseItems && FItemIndex >= 0 && r >= grid->GetFixedRows() && r < grid->GetRowCount()) grid->SetRowEx(r);
  }
  if (narrowing) NarrowLookup(Trim(FLookupEntry));
  FOldItemIndex = FItemIndex;
  if (!FUseItems) inherited::DoBeforeDropDown();
}

// The rows a narrowing hid belong to the rows refilled here: they go back first; the opening
// narrows the new rows again by the typed text.
void TCustomNeoGridDropDown::FillItemRows() {
  TNeoColGrid* grid = FNeoColGrid;
  grid->RemoveAllFilters();
  grid->SetRowCount(FItems->GetCount() + 1);
  grid->SetFixedRows(1);
  grid->LoadItems();
  FRowsLoaded = true;
}

void TCustomNeoGridDropDown::ConfigureGrid() {
  TNeoColGrid* grid = FNeoColGrid;
  grid->SetSearchFooter(FSearchFooter.get());
  grid->SetMouseActions(FMouseActions.get());
  grid->SetNavigation(FNavigation.get());
  grid->SetBands(FBands.get());
  TControlLook* look = grid->GetControlLook();
  look->SetNoDisabledCheckRadioLook(true);
  look->SetNoDisabledButtonLook(true);
  look->SetCheckAlwaysActive(true);
  look->SetRadioAlwaysActive(true);
  IncludeOption(grid, goThumbTracking, true);
  IncludeOption(grid, goRowSelect, FRowSelect);
  IncludeOption(grid, goEditing, FGridEditable);
  grid->SetGridImages(FGridImages);
  grid->OnCanSort = [this](TObject* Sender, Integer ACol, bool& DoSort) { GridCanSort(Sender, ACol, DoSort); };
  grid->OnClickSort = [this](TObject* Sender, Integer ACol) { GridClickSort(Sender, ACol); };
  grid->OnSelectCell = [this](TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect) {
    GridSelectCell(Sender, ACol, ARow, CanSelect);
  };
  // The style first: its preset would otherwise overwrite the dropdown's selection colours.
  grid->SetComponentStyle(GetComponentStyle());
  grid->SetSelectionColor(GetSelectionColor());
  grid->SetSelectionColorTo(GetSelectionColorTo());
  grid->SetSelectionTextColor(FSelectionTextColor);
}

// ---------------------------------------------------------------------------------------------
// Showing, sizing and closing

void TCustomNeoGridDropDown::DoShowDropDown() {
  TNotifyEvent afterDropDown = std::move(OnAfterDropDown);
  OnAfterDropDown = nullptr;
  FShowing = true;
  inherited::DoShowDropDown();
  FShowing = false;
  OnAfterDropDown = std::move(afterDropDown);
  TNeoColGrid* grid = FNeoColGrid;
  if (!grid) return;
  if (!FUseItems)
    while (FColumns->GetCount() < grid->GetColCount()) FColumns->Add();
  if (!GetDroppedDown()) return;
  FitColumnWidths();
  const Integer visible = grid->GetVisibleRowCount();
  if (visible + grid->GetFixedRows() < grid->GetRowCount()) {
    if (grid->GetRow() > grid->GetTopRow() + visible) grid->SetTopRow(grid->GetRow());
    if (grid->GetRow() < grid->GetTopRow()) grid->SetTopRow(grid->GetRow());
    if (grid->GetSearchFooter()->GetVisible() && grid->GetRow() > grid->GetTopRow() + visible - 2)
      grid->SetTopRow(std::min(grid->GetTopRow() + 2, grid->GetRowCount() - 1));
  }
  FSelRow = std::max(FSelRow, grid->GetFixedRows());
  grid->SetTabStop(true);
  if (grid->CanFocus()) grid->SetFocus();
  if (OnAfterDropDown) OnAfterDropDown(this);
}

void TCustomNeoGridDropDown::PlaceDropDownControl() {
  if (FNeoColGrid && GetControl() != FNeoColGrid) SetControl(FNeoColGrid);
  inherited::PlaceDropDownControl();
}

void TCustomNeoGridDropDown::UpdateDropDownSize() {
  inherited::UpdateDropDownSize();
  if (FDropDownAutoWidth && FNeoColGrid) FitPopupToGrid(this, FNeoColGrid, FNeoColGrid->GetGridWidth());
}

// Whole rows only, also when the user sizes the popup.
void TCustomNeoGridDropDown::ConstrainDropDownHeight(Integer& AHeight) {
  if (FDropDownRowHeight <= 0) return;
  AHeight = WholeRowsPopupHeight(this, AHeight, FHeaderHeight, FDropDownRowHeight, 6);
}

void TCustomNeoGridDropDown::FitColumnWidths() { FitColumnsToPopup(FNeoColGrid, FColumns.get()); }

void TCustomNeoGridDropDown::DoHideDropDown(bool Cancel) {
  TDropDownForm* form = GetDropDownForm();
  if (form && form->GetVisible() && FNeoColGrid) {
    if (Cancel) {
      SetItemIndex(FOldItemIndex);
    } else {
      FSelRow = FNeoColGrid->GetRow();
      TakeConfirmedRow();
      FOldItemIndex = FItemIndex;
      FNeoColGrid->SetConfirmSelection(false);
    }
  }
  inherited::DoHideDropDown(Cancel);
}

// ---------------------------------------------------------------------------------------------
// Taking a row

void TCustomNeoGridDropDown::GridSelectCell(TObject*, Integer ACol, Integer ARow, bool& CanSelect) {
  FNodeCell = false;
  if (ACol == 0 && FNeoColGrid->IsNode(ARow)) {
    // The click expands or collapses the node.
    FNodeCell = true;
    return;
  }
  // A row the wheel scrolled to is no choice.
  if (ARow == FSelRow || FNeoColGrid->GetMouseWheelSelection()) return;
  if (OnGridSelectCell) OnGridSelectCell(this, ACol, ARow, CanSelect);
  FSelRow = ARow;
  if (!FUseItems && FLookupColumn >= 0) SetText(LookupCellText(ARow));
  SetItemIndex(ItemOfRow(ARow));
}

void TCustomNeoGridDropDown::GridSelect(TObject*) {
  if (FNodeCell) return;
  TakeConfirmedRow();
  if (!FGridEditable) DoHideDropDown(false);
  DoSelect();
}

Integer TCustomNeoGridDropDown::ItemOfRow(Integer ARow) {
  return FUseItems ? ItemIndexOfRow(ARow) : ARow - FNeoColGrid->GetFixedRows();
}

void TCustomNeoGridDropDown::TakeConfirmedRow() {
  TNeoColGrid* grid = FNeoColGrid;
  if (!grid->GetConfirmSelection()) return;
  const Integer row = grid->GetRow();
  if (row >= grid->GetFixedRows() && row < grid->GetRowCount()) {
    SetItemIndex(ItemOfRow(row));
    return;
  }
  // The fixed row is no choice (it would empty the edit).
  if (FStyle == dsDropDown) FItemIndex = -1;
}

void TCustomNeoGridDropDown::DoSelect() {
  if (OnSelect) OnSelect(this);
}

void TCustomNeoGridDropDown::GridCanSort(TObject*, Integer, bool&) { FTempItemIndex = FItemIndex; }

// The sort moved the rows: the chosen item's row becomes current again.
void TCustomNeoGridDropDown::GridClickSort(TObject*, Integer ACol) {
  if (!FNeoColGrid) return;
  if (FTempItemIndex >= 0) {
    const Integer row = RowOfItemIndex(FTempItemIndex);
    if (row >= FNeoColGrid->GetFixedRows() && row < FNeoColGrid->GetRowCount()) FNeoColGrid->SetRow(row);
  }
  if (OnGridClickSort) OnGridClickSort(this, ACol);
}

// ---------------------------------------------------------------------------------------------
// Keys of the open popup

// Enter stays with the popup grid and chooses there; other keys but the moving ones go to the edit.
void TCustomNeoGridDropDown::ControlKeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && !Shift.Contains(ssShift) && !GridEditing()) {
    if (OnGridKeyDown) OnGridKeyDown(this, Key, Shift);
    ChoosePopupRowByEnter();
    Key = 0;
    return;
  }
  if (!(IsGridMoveKey(Key) && !Shift.Contains(ssAlt))) inherited::ControlKeyDown(Key, Shift);
  if (OnGridKeyDown) OnGridKeyDown(this, Key, Shift);
}

void TCustomNeoGridDropDown::ChoosePopupRowByEnter() {
  if (!FNeoColGrid->GetWheelRow()) FNeoColGrid->SetConfirmSelection(true);
  GridSelect(FNeoColGrid);
}

void TCustomNeoGridDropDown::ControlKeyUp(Word& Key, TShiftState Shift) {
  if (IsGridMoveKey(Key) && !Shift.Contains(ssAlt)) FLookupEntry.clear();
  else inherited::ControlKeyUp(Key, Shift);
  if (OnGridKeyUp) OnGridKeyUp(this, Key, Shift);
}

// ---------------------------------------------------------------------------------------------
// Keys of the edit

bool TCustomNeoGridDropDown::GridEditing() {
  return FNeoColGrid && FNeoColGrid->GetOptions().Contains(goEditing) && (FNeoColGrid->GetEditMode() || FNeoColGrid->GetEditorMode());
}

void TCustomNeoGridDropDown::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_CHAR) {
    {
      // The typed character's text change completes the text.
      FTyping = true;
      auto typed = ScopeExit([this] { FTyping = false; });
      inherited::Dispatch(Message);
    }
    // The edit places its caret after the typed character once the change is reported: the
    // completed tail is selected again.
    if (FItemChange) SelectBeyond(FItemSel);
    const auto key = static_cast<Char>(Message.WParam);
    // Control characters other than Backspace and Tab type nothing ahead.
    if (key >= 32 || key == 8 || key == 9) LookupChar(key);
    if (FAutoShowDropDown && Message.WParam != 0) ShowDropDown();
    return;
  }
  if (Message.Msg != WM_KEYDOWN) {
    inherited::Dispatch(Message);
    return;
  }
  if (Message.WParam == VK_RETURN && !ShiftDown() && GridEditing()) {
    // Ends the cell edit only: the edit's own Enter would close the popup.
    EndGridCellEdit();
    return;
  }
  // In the open popup Enter chooses; the edit's own Enter would only close the popup.
  if (Message.WParam == VK_RETURN && !ShiftDown() && GetDroppedDown() && FNeoColGrid) {
    ChoosePopupRowByEnter();
    return;
  }
  // Enter takes the popup's row, unless the wheel scrolled to it.
  if (Message.WParam == VK_RETURN && FNeoColGrid && !FNeoColGrid->GetWheelRow()) FNeoColGrid->SetConfirmSelection(true);
  inherited::Dispatch(Message);
  if (!GetEnabled() || AltDown()) return;
  const auto key = static_cast<Word>(Message.WParam);
  if (!IsGridMoveKey(key)) return;
  FLookupEntry.clear();
  switch (key) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    case VK_END:
      if (!ShiftDown() && FStyle == dsDropDownList) SelectLast();
      break;
    case VK_HOME:
      if (!ShiftDown() && FStyle == dsDropDownList) SelectFirst();
      break;
    default: break;
  }
}

void TCustomNeoGridDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && !Shift.Contains(ssShift) && GridEditing()) {
    EndGridCellEdit();
    Key = 0;
    return;
  }
  if (FLookupColumn < 0 || FItems->GetCount() == 0) {
    inherited::KeyDown(Key, Shift);
    return;
  }
  if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
    workmode = false;
  } else if (Key == VK_RETURN) {
    const Integer i = GetReadOnly() ? -1 : GetLookupList()->IndexOf(GetText());
    if (i >= 0) {
      SetText(FLookup.GetEntry(i));
      SetItemIndex(i);
      Change();
    }
    if (GetReturnIsTab()) {
      PostMessage(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
      Key = 0;
    }
  } else {
    workmode = true;
  }
  if (Key == VK_ESCAPE || (Key >= 33 && Key <= 40)) FLookupEntry.clear();
  inherited::KeyDown(Key, Shift);
  if (Key != VK_ESCAPE) return;
  const Integer position = GetLookupList()->IndexOf(GetText());
  // A free text typed into an editable edit is no item, but it stays.
  if (position < 0 && FStyle == dsDropDown) FItemIndex = -1;
  else SetItemIndex(position);
}

void TCustomNeoGridDropDown::EndGridCellEdit() {
  FEditEndedCol = FNeoColGrid->GetCol();
  FNeoColGrid->HideInplaceEdit();
  if (FLookupColumn >= 0) SetText(LookupCellText(FNeoColGrid->GetRow()));
  SetItemIndex(ItemOfRow(FNeoColGrid->GetRow()));
}

void TCustomNeoGridDropDown::KeyPress(Char& Key) {
  if (Key == 13 && GetReturnIsTab()) Key = 0;
  else inherited::KeyPress(Key);
}

void TCustomNeoGridDropDown::KeyUp(Word& Key, TShiftState Shift) {
  // The key's press ended the cell edit already; its release decides on the popup.
  const Integer editedCol = FEditEndedCol >= 0 ? FEditEndedCol : (GridEditing() ? FNeoColGrid->GetCol() : -1);
  FEditEndedCol = -1;
  if (!(Key == VK_RETURN && GetReturnIsTab())) inherited::KeyUp(Key, Shift);
  if (Key == VK_RETURN && !Shift.Contains(ssShift) && editedCol >= 0) {
    if (editedCol == FLookupColumn) HideDropDown(false);
    else FNeoColGrid->HideInplaceEdit();
  }
  if (FItemChange) {
    // The item the completion found; the completed tail stays selected for the next key.
    const Integer start = GetSelStart(), length = GetSelLength();
    const auto size = GetText().size();
    SetItemIndex(FItemIdx);
    if (GetText().size() == size) {
      SetSelStart(start);
      SetSelLength(length);
    }
    FItemChange = false;
  }
}

