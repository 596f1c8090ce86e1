#pragma once
// What a left press on the grid has found out so far, and the small helpers its steps share: the
// steps live in the files of the features they serve (core's mouse file, cells/, data/).
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/WinUser.h"

// What one left press has found out so far; the steps read and refine it.
struct TNeoStringGrid::TState::TPress {
  explicit TPress(TMessage& AMsg) : Msg(AMsg) {}
  TMessage& Msg;
  Integer X = 0;
  Integer Y = 0;
  Integer ACol = -1;   // display cell; the base cell of its merged block from the merge mapping on
  Integer ARow = -1;
  Integer RealCol = -1;   // real column of the clicked cell
  Integer ClickCol = -1;  // the clicked cell before the merge mapping
  Integer ClickRow = -1;
  // The one shift flag: Alt if down, else Shift, else Ctrl.
  TShiftState Shift;
  bool CanFocusEdit = true;
  bool InFixed = false;
  bool CanEdit = false;
  bool HasCombo = false;
  Integer OldTop = 0;
  Integer OldLeft = 0;

  bool Has(TShiftStateItem S) const { return Shift.Contains(S); }
};

namespace NeoGridPress {

// The full keyboard state (the check-box path reads it instead of the one flag).
inline TShiftState KeyboardShift() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  s.Include(ssLeft);
  return s;
}

inline bool Inside(const TRect& R, Integer X, Integer Y) {
  return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom;
}

inline bool HasOption(TCustomGrid* G, TGridOption O) { return G->GetOptions().Contains(O); }

inline void SetOption(TCustomGrid* G, TGridOption O, bool On) {
  TGridOptions o = G->GetOptions();
  if (On)
    o.Include(O);
  else
    o.Exclude(O);
  G->SetOptions(o);
}

}  // namespace NeoGridPress
