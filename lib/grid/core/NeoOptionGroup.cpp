/*
 * Copies the readable and writable published properties between two objects of one class:
 * AssignPublished walks the property list and CopyProperty picks the accessor by kind.
 */
#include "lib/grid/core/NeoOptionGroup.h"

#include "platform/rtl/TypInfo.h"

namespace {

void CopyProperty(TObject* Dest, TObject* Source, PPropInfo Prop) {
  switch (Prop->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64: SetOrdProp(Dest, Prop, GetOrdProp(Source, Prop)); break;
    case tkFloat: SetFloatProp(Dest, Prop, GetFloatProp(Source, Prop)); break;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: SetStrProp(Dest, Prop, GetStrProp(Source, Prop)); break;
    // Hands over the source's own object pointer; the property's setter decides whether to copy
    // its contents.
    case tkClass: SetObjectProp(Dest, Prop, GetObjectProp(Source, Prop)); break;
    default: break;   // events and the kinds no option group publishes
  }
}

}  // namespace

bool AssignPublished(TPersistent* Dest, TPersistent* Source) {
  // The classes must match exactly, because property records taken from Source are applied to
  // Dest.
  if (!Dest || !Source || Source->ClassType() != Dest->ClassType()) return false;
  if (Source == Dest) return true;
  for (PPropInfo prop : GetPropList(Source))
    if (prop->HasGetter && prop->HasSetter) CopyProperty(Dest, Source, prop);
  return true;
}
