// Published properties of a filter item, in their stored order; Operation and Method are always
// stored (no default).
#include <mutex>

#include "lib/grid/data/NeoFilter.h"
#include "platform/rtl/TypInfo.h"

// Defines the type information of three filter enumerations and registers the properties of
// TFilterData once per process. The TFilterMethod entry also serves the drop-down's Method
// property, whose file only declares that specialization.
ZELK_ENUM_INFO(TFilterCells, fcVirtual, fcNormal, fcStripHTML, fcCalculated, fcRow)
ZELK_ENUM_INFO(TFilterOperation, foSHORT, foNONE, foAND, foXOR, foOR)
ZELK_ENUM_INFO(TFilterMethod, fmExpression, fmLiteral)

void RegisterFilterRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    using C = TFilterData;
    // Names are spelled out here without a macro, so a renamed property needs its string and both
    // accessors changed together. SmallInt{0} gives the default that type, where a bare 0 would be
    // an int.
    Publish<C>()
        .Property(u"Column", &C::GetColumn, &C::SetColumn).Default(SmallInt{0})
        .Property(u"Condition", &C::GetCondition, &C::SetCondition)
        .Property(u"CaseSensitive", &C::GetCaseSensitive, &C::SetCaseSensitive).Default(true)
        .Property(u"Data", &C::GetData, &C::SetData).Default(fcVirtual)
        .Property(u"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true)
        .Property(u"Prefix", &C::GetPrefix, &C::SetPrefix)
        .Property(u"Suffix", &C::GetSuffix, &C::SetSuffix)
        .Property(u"Operation", &C::GetOperation, &C::SetOperation)
        .Property(u"Method", &C::GetMethod, &C::SetMethod)
        .Property(u"RemoveAccented", &C::GetRemoveAccented, &C::SetRemoveAccented).Default(false);
  });
}
