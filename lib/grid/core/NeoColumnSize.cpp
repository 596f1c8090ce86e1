/*
 * Copies the column-width options and passes stretch changes on to the grid's St() object, which
 * does the resizing.
 */
#include "lib/grid/core/NeoColumnSize.h"

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

void TColumnSize::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColumnSize*>(Source);
  if (!s) return;
  // FOwner is left alone, so the copy keeps serving its own grid.
  FRows = s->FRows;
  FSave = s->FSave;
  FKey = s->FKey;
  FSection = s->FSection;
  FStretch = s->FStretch;
  FStretchColumn = s->FStretchColumn;
  FSynchWithGrid = s->FSynchWithGrid;
  FSynchNormalCellsOnly = s->FSynchNormalCellsOnly;
  FLocation = s->FLocation;
}

void TColumnSize::SetStretch(bool Value) {
  FStretch = Value;
  // Runs for False as well.
  if (FOwner && FOwner->GetParent()) FOwner->St().DoStretchColumn(FStretchColumn, -1);
}

void TColumnSize::SetStretchAll(bool Value) {
  if (FStretchAll == Value) return;
  // Set before the stretch below.
  if (Value) FStretchColumn = -1;
  FStretchAll = Value;
  if (FOwner) FOwner->St().DoStretchColumn(-1, -1);
}
