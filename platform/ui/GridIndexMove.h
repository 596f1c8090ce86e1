#pragma once
// Where a column or row index lands when another one moves, for the grids and everything that
// keeps indexes into them.
#include "platform/rtl/System.h"

// Where Index lands when the entry at From is taken out and put back at To: From goes to To, the
// entries between them shift one towards From, all others stay.
inline Integer IndexAfterMove(Integer Index, Integer From, Integer To) {
  if (Index == From) return To;
  if (From < To && Index > From && Index <= To) return Index - 1;
  if (To < From && Index >= To && Index < From) return Index + 1;
  return Index;
}
