// TGridButton: the push-button editor of the grid, captioned with the cell text. A click or the
// release of Space runs the grid's ellipsis click and stores its answer; the arrows go to the grid
// as if pressed on it, and Esc brings the cell's text back.
#include "lib/grid/editing/NeoGridEditorWrappers.h"
#include "platform/win/WinUser.h"

void TGridButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
      if (Message.WParam >= VK_LEFT && Message.WParam <= VK_DOWN) {
        Message.Result = 1;
        return;
      }
      break;
    case WM_LBUTTONUP:
      if (Is<TNeoStringGrid>(GetParent())) EllipsClick();
      break;
    default: break;
  }
  TGridEditorControl::Dispatch(Message);
}

void TGridButton::EllipsClick() {
  TNeoStringGrid* grid = GetGrid();
  if (!grid) return;
  const String result = grid->DoEllipsClick(GetCaption());
  SetCaption(result);
  grid->SetCurrentCell(result);
}

void TGridButton::HideButton() {
  SetVisible(false);
  SetEnabled(false);
  TNeoStringGrid* grid = GetGrid();
  grid->SetEditMode(false);
  if (grid->CanFocus()) grid->SetFocus();
}

void TGridButton::KeyDown(Word& Key, TShiftState Shift) {
  TNeoStringGrid* grid = GetGrid();
  switch (grid ? Key : 0) {
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
      const Word key = Key;
      SendMessage(grid->GetHandle(), WM_KEYDOWN, key, 0);
      HideButton();
      SendMessage(grid->GetHandle(), WM_KEYUP, key, 0);
      return;
    }
    case VK_ESCAPE:
      // Restored before the grid takes the focus back: its entering caches the cell's text anew.
      grid->RestoreCellFromCache();
      HideButton();
      SendMessage(grid->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
      return;
    default: inherited::KeyDown(Key, Shift); return;
  }
}

void TGridButton::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_SPACE && GetGrid()) {
    EllipsClick();
    if (CanFocus()) SetFocus();
    Invalidate();
  }
  inherited::KeyUp(Key, Shift);
}

