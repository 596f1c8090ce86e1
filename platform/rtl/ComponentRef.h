#pragma once
// A field that points at a component owned elsewhere and must not outlive it.
#include "platform/rtl/Classes.h"

// Points Field at Value and has Self hear (Notification opRemove) when Value is freed, where Self's
// Notification clears Field; the previous component's notification is withdrawn.
template <class C> void SetComponentReference(TComponent* Self, C*& Field, C* Value) {
  if (Field == Value) return;
  if (Field) Field->RemoveFreeNotification(Self);
  Field = Value;
  if (Field) Field->FreeNotification(Self);
}
