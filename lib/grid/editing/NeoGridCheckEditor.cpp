// TGridCheckBox: the check box editor of the grid. Space toggles; the navigation keys end the
// edit, writing the state back as the grid's check texts, and Enter, Up and Down move the grid on.
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

void TGridCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  if (grid && Key == VK_SPACE) {
    Toggle();
    FSpaceToggled = true;
  }
  switch (grid ? Key : 0) {
    case VK_RETURN: case VK_PRIOR: case VK_NEXT: case VK_END:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
      break;
    default:
      inherited::KeyDown(Key, Shift);
      return;
  }
  FProtocol.HideAndFocusGrid();
  if (Key == VK_RETURN) {
    grid->AdvanceOnEnterKey(grid->GetCol(), grid->GetRow(), false, true, !Shift.Contains(ssShift), false, true);
  } else if (Key == VK_UP || Key == VK_DOWN) {
    Word key = Key;
    grid->St().EditorKeyDown(key, Shift);
  }
}

void TGridCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      // The key-down toggled already: the click of the release would take the toggle back.
      if (HIWORD(Message.WParam) == BN_CLICKED && FSpaceToggled) {
        FSpaceToggled = false;
        return;
      }
      break;
    case WM_KILLFOCUS: FSpaceToggled = false; break;
    default: break;
  }
  TGridEditorControl::Dispatch(Message);
}
