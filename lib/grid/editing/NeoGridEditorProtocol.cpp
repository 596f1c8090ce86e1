// The editor protocol shared by the grid's typed editors: the owner bound as the grid, the tab
// test, the validation step before the grid moves on, the end of an edit by a navigation key and
// the relays of the grid's key and change events.
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

TGridEditorProtocol::TGridEditorProtocol(TComponent* AOwner, TGridOwnerBinding Binding)
    : FGrid(Binding == TGridOwnerBinding::Checked ? As<TNeoStringGrid>(AOwner) : dynamic_cast<TNeoStringGrid*>(AOwner)) {}

bool TGridEditorProtocol::WantsTab(bool GoTabsOnly) const {
  if (!FGrid) return false;
  return GoTabsOnly ? FGrid->GetOptions().Contains(goTabs) : FGrid->EditorWantsTab();
}

bool TGridEditorProtocol::Commit(const String& Text) const {
  FGrid->SetCurrentCell(Text);
  return FGrid->ValidateCell(Text);
}

void TGridEditorProtocol::Refuse(Word& Key) const {
  if (Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) FGrid->St().SetNoAutoAdvance(true);
  Key = 0;
}

void TGridEditorProtocol::HideAndFocusGrid() const {
  FGrid->HideInplaceEdit();
  if (FGrid->CanFocus()) FGrid->SetFocus();
}

void TGridEditorProtocol::TabToNextCell() const {
  HideAndFocusGrid();
  FGrid->AdvanceAfterEdit(ShiftDown());
}

void TGridEditorProtocol::EndEdit(Word Key, TShiftState Shift) const {
  FGrid->DoneInplaceEdit(Key, Shift);
  ReopenOnAdvance();
}

void TGridEditorProtocol::ReopenOnAdvance() const {
  if (FGrid->GetNavigation()->GetAdvanceOnEnter() && FGrid->GetNavigation()->GetAdvanceAutoEdit())
    FGrid->ShowInplaceEdit();
}

void TGridEditorProtocol::FireKeyPress(TObject* Sender, Char& Key) const {
  if (FGrid && FGrid->OnKeyPress) FGrid->OnKeyPress(Sender, Key);
}

void TGridEditorProtocol::FireEditChange(const String& Text) const {
  if (!FGrid || !FGrid->OnEditChange) return;
  String value = Text;
  FGrid->OnEditChange(FGrid, FGrid->GetCol(), FGrid->GetRow(), value);
}

void TGridEditorProtocol::ExitHides() const {
  if (!FGrid || FGrid->St().GetIsEditHiding() || FGrid->GetComponentState().Contains(csDestroying)) return;
  FGrid->HideInplaceEdit();
}

bool TGridEditorProtocol::ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
