/*
 * Copies balloon settings between objects and reports a change of the on/off switch through
 * OnEnableChange.
 */
#include "lib/grid/core/NeoBalloonSettings.h"

#include "lib/grid/core/NeoOptionGroup.h"

void TBalloonSettings::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TBalloonSettings*>(Source);
  if (!s) return;
  FBackgroundColor = s->FBackgroundColor;
  FTextColor = s->FTextColor;
  FReshowDelay = s->FReshowDelay;
  FInitialDelay = s->FInitialDelay;
  FAutoHideDelay = s->FAutoHideDelay;
  FTransparency = s->FTransparency;
  // Goes through the setter, unlike the plain fields, so that a copied change also fires the
  // event.
  SetEnable(s->FEnable);
  FShowCell = s->FShowCell;
}

void TBalloonSettings::SetEnable(bool Value) {
  SetChanged(FEnable, Value, [this] {
    if (OnEnableChange) OnEnableChange(this);
  });
}
