#pragma once
// What the grid's option groups share: the setter that stores a changed value and tells of it, and
// an Assign that copies a group's published properties through the runtime's RTTI.
#include "platform/rtl/Classes.h"

// The setter of a property that tells of its changes: Field takes Value and Notify runs, unless
// Field holds Value already.
template <class T, class TNotify> void SetChanged(T& Field, const T& Value, TNotify&& Notify) {
  if (Field == Value) return;
  Field = Value;
  Notify();
}

// Copies each published property of Source that Dest can read and write, through Dest's setter,
// when Source is of Dest's class; any other source (or none) is ignored, as the groups' Assign
// ignores it. Ordinal, float and text properties are copied by value; an object property (a font,
// a list) goes to Dest's setter, which keeps its own object; events are not copied. Answers
// whether Source is of Dest's class.
bool AssignPublished(TPersistent* Dest, TPersistent* Source);
