#pragma once
// The setter the grid's option groups share: it stores a changed value and tells of it.
#include "lib/base/NeoSetter.h"

// The setter of a property that tells of its changes: Field takes Value and Notify runs, unless
// Field holds Value already.
template <class T, class TNotify> void SetChanged(T& Field, const T& Value, TNotify&& Notify) {
  if (AssignChanged(Field, Value)) Notify();
}
