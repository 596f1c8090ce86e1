// TNeoStringGrid: the fixed-cell editors (opening and closing), the companion editors and option
// objects made on first use, and the fixed-cell editors' change relays.
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoHoverButtons.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

// Lays one shared text box or combo over a fixed cell, fills it with the cell's text and relays
// its changes to the grid's events. A start first closes an editor still open, then asks whether
// the cell may be edited, and only then stores the cell whose indexes the relays report. Both
// controls are made on demand and reused, so each start sets bounds, text and cell again.
void TNeoStringGrid::StartFixedCellEdit(Integer ACol, Integer ARow, bool AFilter) {
  StopFixedCellEdit();
  if (St().FMouseActions->GetHotmailRowSelect() && ACol == 0) return;
  bool canEdit = true;
  DoCanEditCell(ACol, ARow, canEdit);
  if (!canEdit) return;

  St().FFixedColEdit = ACol;
  St().FFixedRowEdit = ARow;
  // Column 0 is tested first, so the corner cell 0,0 takes the fixed columns' editor, not the
  // fixed rows'.
  TGridFixedCellEditor kind = ACol == 0 ? St().FMouseActions->GetFixedColsEditor() : St().FMouseActions->GetFixedRowsEditor();
  TGridTransCombo* combo = GetComboTrans();
  // Reloaded on each start, so items a handler added for one cell do not carry over to the next.
  combo->GetItems()->Assign(St().FMouseActions->GetFixedComboValues());
  // The handler may fill the items; the kind stays the grid's.
  DoFixedEdit(ACol, ARow, kind, combo->GetItems());

  // ACol is a display index: CellRect takes it as it is, but the text is looked up by real column,
  // which can differ.
  const String text = GetCells(DisplToRealCol(ACol), ARow);
  TRect r = CellRect(ACol, ARow);
  InflateRect(&r, -1, -1);
  r.top += 2;
  // A filter edit forces the text box, whatever kind was configured. A cell spanning 0 to 100 is
  // inset to 1 to 99, and its editor then starts at 20.
  if (AFilter) {
    r.left += 19;
    kind = fceEdit;
  }
  if (kind == fceComboEdit || kind == fceComboList) {
    combo->SetParent(this);
    // Width and height, not right and bottom: an inset rectangle from 1 to 99 gives left 0 and
    // width 99, so the right edge stays at 99.
    combo->SetBounds(r.left - 1, r.top - 1, r.right - r.left + 1, r.bottom - r.top);
    combo->SetStyle(kind == fceComboEdit ? csDropDown : csDropDownList);
    combo->OnChange = [this](TObject* Sender) { St().FixedEditChange(Sender); };
    combo->OnSelect = [this](TObject* Sender) { St().FixedComboSelect(Sender); };
    combo->SetText(text);
    if (kind == fceComboList) combo->SetItemIndex(combo->GetItems()->IndexOf(text));
    if (St().FNavigation->GetAutoComboDropSize()) combo->SizeDropDownWidth();
    combo->SetCell(ACol, ARow);
    combo->SetVisible(true);
    combo->SetFocus();
    return;
  }
  TGridTransEdit* edit = GetEditTrans();
  edit->SetParent(this);
  edit->SetBoundsRect(r);
  edit->OnChange = [this](TObject* Sender) { St().FixedEditChange(Sender); };
  edit->SetText(text);
  edit->SetCell(ACol, ARow);
  edit->SetFilterEdit(AFilter);
  edit->SetVisible(true);
  edit->SetFocus();
}

void TNeoStringGrid::StopFixedCellEdit() {
  bool closed = true;
  // Reads the fields, not the getters, which would create a control just to close it. If the text
  // box refuses to close, the combo is left alone.
  if (St().FEditTrans && St().FEditTrans->GetVisible()) closed = St().FEditTrans->StopEdit();
  if (closed && St().FComboTrans && St().FComboTrans->GetVisible()) St().FComboTrans->StopEdit();
}

void TNeoStringGrid::TState::FixedEditChange(TObject*) {
  if (!Grid->OnEditChange) return;
  String value = FEditTrans ? FEditTrans->GetText() : String();
  Grid->OnEditChange(Grid, FFixedColEdit, FFixedRowEdit, value);
}

void TNeoStringGrid::TState::FixedComboSelect(TObject*) {
  if (!Grid->OnComboChange || !FComboTrans) return;
  const Integer index = FComboTrans->GetItemIndex();
  // With nothing selected the index is -1, and the handler gets an empty string with it.
  const String selection = index >= 0 ? FComboTrans->GetItems()->GetStrings(index) : String();
  Grid->OnComboChange(Grid, FFixedColEdit, FFixedRowEdit, index, selection);
}

TGridTransEdit* TNeoStringGrid::GetEditTrans() {
  if (!St().FEditTrans) {
    St().FEditTrans = new TGridTransEdit(this);
    St().FEditTrans->SetBorderStyle(bsNone);
  }
  return St().FEditTrans;
}

TGridTransCombo* TNeoStringGrid::GetComboTrans() {
  if (!St().FComboTrans) St().FComboTrans = new TGridTransCombo(this);
  return St().FComboTrans;
}

TControlEdit* TNeoStringGrid::TState::GetControlEdit() {
  return EditorOnFirstUse(FControlEdit, [](TControlEdit*) {});
}

TControlCombo* TNeoStringGrid::TState::GetControlCombo() {
  return EditorOnFirstUse(FControlCombo, [](TControlCombo*) {});
}

// The hidden converter of rich-text cells, not an editor: no size, no border, and a window that
// lets the mouse through.
TNeoRichEdit* TNeoStringGrid::GetRichEdit() {
  return St().EditorOnFirstUse(St().FRichEdit, [this](TNeoRichEdit* Rich) {
    Rich->SetBorderStyle(bsNone);
    Rich->SetBounds(0, 0, 0, 0);
    Rich->OnSelectionChange = [this](TObject* Sender) { St().RichEditSelectionChange(Sender); };
    // GetHandle would force the control's window into being, which needs the grid's window as
    // parent.
    if (HandleAllocated()) SetWindowTransparentStyle(Rich->GetHandle());
  });
}

TNeoRichEdit* TNeoStringGrid::GetInplaceRichEdit() {
  return St().EditorOnFirstUse(St().FInplaceRichEdit, [this](TNeoRichEdit* Rich) {
    Rich->OnSelectionChange = [this](TObject* Sender) { St().RichEditSelectionChange(Sender); };
  });
}

// The grid keeps its own option object and hands Value to Assign; the pointer itself is not
// stored. The two setters below work alike.
void TNeoStringGrid::SetSizeWhileTyping(TSizeWhileTyping* Value) { St().FSizeWhileTyping->Assign(Value); }

void TNeoStringGrid::SetHoverButtons(THoverButtons* Value) { St().FHoverButtons->Assign(Value); }

void TNeoStringGrid::SetDragScrollOptions(TDragScrollOptions* Value) { St().FDragScrollOptions->Assign(Value); }
