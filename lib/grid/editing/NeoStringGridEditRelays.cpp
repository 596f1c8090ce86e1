// TNeoStringGrid: the small relays and answers the editing, selection, clipboard and printing code
// asks. Each relay fires its event only when a handler is assigned.
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

bool TNeoStringGrid::IsPasswordCell(Integer ACol, Integer ARow) {
  bool isPassword = false;
  DoIsPasswordCell(ACol, ARow, isPassword);
  return isPassword;
}

void TNeoStringGrid::DoClipboardPasteDone(TRect CellRect) {
  if (OnClipboardPasteDone) OnClipboardPasteDone(this, CellRect);
}

void TNeoStringGrid::DoPrintGetPageNum(Integer PageNum, Integer PageColNum, String& PageNumString) {
  if (OnPrintGetPageNum) OnPrintGetPageNum(this, PageNum, PageColNum, PageNumString);
}

bool TNeoStringGrid::IsSelectionShown() {
  if (!St().FShowSelection || St().FSelectionColor == clNone) return false;
  if (!St().FAutoHideSelection) return true;
  return HandleAllocated() && GetFocus() == GetHandle();
}

void TNeoStringGrid::TState::NoEditingHook() {
  TGridOptions options = Grid->GetOptions();
  options.Exclude(goEditing);
  Grid->SetOptions(options);
}
