// Published properties of the filter drop-down and filter edit groups, and the grid's filter
// drop-down properties, in their stored order. The groups' change events stay unpublished.
#include <mutex>

#include "lib/grid/data/NeoFilterDropDown.h"
#include "platform/rtl/TypInfo.h"

// Defined with the filter items' properties.
template <> const TEnumInfo* EnumTypeInfo<TFilterMethod>();

// Fills the property tables of three classes on the first call to RegisterFilterDropDownRtti, one
// chained expression per class. NEO_PROP builds the property's name and both accessor names from
// one token and takes the class from the local alias C, so C must be declared before each chain.
// The order of the links is the stored order.
ZELK_ENUM_INFO(TFilterDropDownColumns, fdNormal, fdAll)

#define NEO_PROP(Name) Property(u## #Name, &C::Get##Name, &C::Set##Name)

void RegisterFilterDropDownRtti() {
  static std::once_flag once;
  // Later calls skip the lambda, and a concurrent caller waits until it has finished. If it
  // throws, the flag stays unset and the next call runs all three chains again.
  std::call_once(once, [] {
    {
      using C = TFilterDropDown;
      // With C as TFilterDropDown, NEO_PROP(AutoSize) becomes Property(u"AutoSize",
      // &C::GetAutoSize, &C::SetAutoSize).
      Publish<C>()
          .NEO_PROP(AutoSize).Default(false)
          .NEO_PROP(CaseSensitive).Default(false)
          .NEO_PROP(Color).Type(u"TColor").Default(clWindow)
          .NEO_PROP(ColumnWidth).Default(false)
          .NEO_PROP(Font)
          .NEO_PROP(Glyph)
          .NEO_PROP(GlyphActive)
          .NEO_PROP(Height).Default(150)
          .NEO_PROP(Width).Default(150)
          .NEO_PROP(IgnoreHTML).Default(true)
          .NEO_PROP(Method).Default(fmExpression)
          .NEO_PROP(Sorted).Default(true)
          .NEO_PROP(TextChecked)
          .NEO_PROP(TextUnChecked);
    }
    {
      using C = TFilterEdit;
      // Defaults belong to each class: CaseSensitive is true here but false for TFilterDropDown.
      Publish<C>()
          .NEO_PROP(CaseSensitive).Default(true)
          .NEO_PROP(Color).Type(u"TColor").Default(static_cast<TColor>(0xFFFFFF))
          .NEO_PROP(Columns).Default(fdNormal)
          .NEO_PROP(Enabled).Default(false)
          .NEO_PROP(Row).Default(0)
          .NEO_PROP(TypeNames);
    }
    using C = TNeoStringGrid;
    Publish<C>()
        .NEO_PROP(FilterDropDown)
        .NEO_PROP(FilterDropDownAuto).Default(false)
        .NEO_PROP(FilterDropDownMultiCol).Default(true)
        .NEO_PROP(FilterDropDownClear)
        .NEO_PROP(FilterDropDownCheck).Default(false)
        .NEO_PROP(FilterDropDownCheckUnCheckAll)
        .NEO_PROP(FilterDropDownColumns).Default(fdNormal)
        .NEO_PROP(FilterDropDownRow).Default(0)
        .NEO_PROP(AutoFilterUpdate).Default(true)
        .NEO_PROP(FilterEdit);
  });
}

#undef NEO_PROP
