#pragma once
// The setter of a property that tells of its changes: "leave when equal, store, notify". A setter
// stores through AssignChanged and notifies only when it answers True, so that setting a property
// to the value it holds tells nobody:
//
//   void TItem::SetCaption(const String& Value) {
//     if (AssignChanged(FCaption, Value)) Changed();
//   }
//
// A setter that clamps or checks its value does so before.
#include <type_traits>

// Field takes Value unless it holds it already; True when Field changed.
template <class T>
bool AssignChanged(T& Field, const std::type_identity_t<T>& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}
