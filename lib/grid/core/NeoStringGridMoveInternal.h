#pragma once
// Helpers of the windows that follow the mouse (the drag picture, the header button, the arrows of
// a column or row move, the hover-button strip), shared by the mouse-move and column-move files.
#include "lib/grid/core/NeoGridCompanions.h"
#include "platform/ui/Forms.h"
#include "platform/win/WinUser.h"

namespace NeoGridMove {

// The indexes of the four arrows that show where a moved column (up, down) or row (left, right)
// lands.
constexpr Integer ArwU = 0, ArwD = 1, ArwL = 2, ArwR = 3;

// The base grid's timer that scrolls while the mouse selects or moves, stopped when a move ends.
constexpr UINT_PTR BaseMoveTimerId = 1;

// Moves the control to (X, Y), its size kept.
inline void PlaceAt(TControl* Control, Integer X, Integer Y) {
  Control->SetBounds(X, Y, Control->GetWidth(), Control->GetHeight());
}

// Shows a window top-most at its place without taking the activation (or the focus). Forms other
// than the no-activate form would activate through their Visible property: their window is shown
// directly.
inline void ShowTopmostNoActivate(TWinControl* Control) {
  if (auto* form = dynamic_cast<TNoActiveForm*>(Control)) {
    form->SetVisible(true);
    return;
  }
  Control->HandleNeeded();
  HWND h = Control->GetHandle();
  SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (dynamic_cast<TCustomForm*>(Control))
    ShowWindow(h, SW_SHOWNOACTIVATE);
  else
    Control->SetVisible(true);
}

}  // namespace NeoGridMove
