// The published properties of the grid dropdown, its columns and its items.
#include <mutex>

#include "lib/dropdown/NeoDropDownPublish.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/dropdown/NeoCustomGridDropDown.h"

using NeoCustomGridDropDown::TDropDownStyle;
using NeoCustomGridDropDown::TGridSorting;
using NeoCustomGridDropDown::TLookupMethod;
using NeoCustomGridDropDown::dsDropDown;
using NeoCustomGridDropDown::dsDropDownList;
using NeoCustomGridDropDown::gsMultiColumn;
using NeoCustomGridDropDown::gsNone;
using NeoCustomGridDropDown::gsSingleColumn;
using NeoCustomGridDropDown::lmLookup;
using NeoCustomGridDropDown::lmNarrowDown;
using NeoCustomGridDropDown::lmNone;
// The alignment's information is defined with the base grid's published properties.
ZELK_DECLARE_ENUM_INFO(TAlignment)
ZELK_ENUM_INFO(TDropDownStyle, dsDropDown, dsDropDownList)
ZELK_ENUM_INFO(TLookupMethod, lmLookup, lmNarrowDown, lmNone)
ZELK_ENUM_INFO(TGridSorting, gsNone, gsSingleColumn, gsMultiColumn)

void RegisterNeoGridDropDownRtti() {
  // Shared by every call of this function and, as a local static, reachable from nowhere else, so
  // nothing outside can reset it and publish the classes a second time.
  static std::once_flag once;
  // The first caller runs the whole list while others arriving meanwhile wait for it to end; later
  // calls return at once. If the body throws, the flag stays unset and the next call starts again
  // from the top, so steps that had already succeeded run twice.
  std::call_once(once, [] {
    using namespace NeoCustomGridDropDown;
    // Both registrations run ahead of the classes below and inside the guard. Neither may call
    // back into this function: entering call_once again on the same flag from within its own body
    // deadlocks.
    RegisterGraphicsRtti();
    RegisterNeoStringGridRtti();
    using C = TDropDownColumn;
    // No column object takes part here, so the default is only a declared value and sets nothing.
    // A change of the column's real starting alignment has to be repeated here by hand.
    PublishDropDownColumn<C>().Property(u"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    using I = TDropDownItem;
    // The index defaults to -1 rather than 0 because 0 is itself a valid index; the text declares
    // no default.
    Publish<I>()
        .Property(u"ImageIndex", &I::GetImageIndex, &I::SetImageIndex).Default(-1)
        .Property(u"Text", &I::GetText, &I::SetText);
    using G = TCustomNeoGridDropDown;
    // Kept in a variable because two statements add to the same class: the chain that follows and
    // the shared dropdown properties after it.
    auto p = Publish<G>();
    // Several values here switch behaviour off. A negative LookupColumn makes narrowing return -1
    // and KeyDown go straight to the inherited handling, and a DropDownRowHeight of 0 or less
    // stops the popup height from being fitted to whole rows. ItemIndex is -1 when nothing is
    // chosen. With UseItems false it counts grid rows below the fixed ones: row 3 under 1 fixed
    // row is index 2. ReturnIsTab is bound through the base class's own accessors.
    p.Property(u"AutoShowDropDown", &G::GetAutoShowDropDown, &G::SetAutoShowDropDown).Default(false)
        .Property(u"AutoSizeColumns", &G::GetAutoSizeColumns, &G::SetAutoSizeColumns).Default(true)
        .Property(u"CaseSensitive", &G::GetCaseSensitive, &G::SetCaseSensitive).Default(false)
        .Property(u"DropDownAutoWidth", &G::GetDropDownAutoWidth, &G::SetDropDownAutoWidth).Default(true)
        .Property(u"DropDownRowHeight", &G::GetDropDownRowHeight, &G::SetDropDownRowHeight).Default(22)
        .Property(u"LineColor", &G::GetLineColor, &G::SetLineColor).Type(u"TColor").Default(static_cast<TColor>(0x808080))
        .Property(u"FixedLineColor", &G::GetFixedLineColor, &G::SetFixedLineColor).Type(u"TColor")
        .Property(u"Bands", &G::GetBands, &G::SetBands)
        .Property(u"ColumnSizing", &G::GetColumnSizing, &G::SetColumnSizing).Default(false)
        .Property(u"ColumnMoving", &G::GetColumnMoving, &G::SetColumnMoving).Default(false)
        .Property(u"RowSizing", &G::GetRowSizing, &G::SetRowSizing).Default(false)
        .Property(u"RowMoving", &G::GetRowMoving, &G::SetRowMoving).Default(false)
        .Property(u"ColumnSizeWithDropDown", &G::GetColumnSizeWithDropDown, &G::SetColumnSizeWithDropDown).Default(true)
        .Property(u"Columns", &G::GetColumns, &G::SetColumns)
        .Property(u"GridEditable", &G::GetGridEditable, &G::SetGridEditable).Default(false)
        .Property(u"GridImages", &G::GetGridImages, &G::SetGridImages)
        .Property(u"HeaderColor", &G::GetHeaderColor, &G::SetHeaderColor).Type(u"TColor")
        .Property(u"HeaderColorTo", &G::GetHeaderColorTo, &G::SetHeaderColorTo).Type(u"TColor")
        .Property(u"HeaderHeight", &G::GetHeaderHeight, &G::SetHeaderHeight)
        .Property(u"HeaderFont", &G::GetHeaderFont, &G::SetHeaderFont)
        .Property(u"HoverRow", &G::GetHoverRow, &G::SetHoverRow).Default(false)
        .Property(u"HoverRowColor", &G::GetHoverRowColor, &G::SetHoverRowColor).Type(u"TColor").Default(clInfoBk)
        .Property(u"HoverRowColorTo", &G::GetHoverRowColorTo, &G::SetHoverRowColorTo).Type(u"TColor").Default(clNone)
        .Property(u"Items", &G::GetItems, &G::SetItems)
        .Property(u"ItemIndex", &G::GetItemIndex, &G::SetItemIndex).Default(-1)
        .Property(u"LookupColumn", &G::GetLookupColumn, &G::SetLookupColumn).Default(0)
        .Property(u"LookupMethod", &G::GetLookupMethod, &G::SetLookupMethod).Default(lmLookup)
        .Property(u"MouseActions", &G::GetMouseActions, &G::SetMouseActions)
        .Property(u"Navigation", &G::GetNavigation, &G::SetNavigation)
        .Property(u"SearchFooter", &G::GetSearchFooter, &G::SetSearchFooter)
        .Property(u"SelectionTextColor", &G::GetSelectionTextColor, &G::SetSelectionTextColor).Type(u"TColor").Default(clBlack)
        .Property(u"RowSelect", &G::GetRowSelect, &G::SetRowSelect).Default(true)
        .Property(u"Sorting", &G::GetSorting, &G::SetSorting).Default(gsNone)
        .Property(u"Style", &G::GetStyle, &G::SetStyle)
        .Property(u"UseItems", &G::GetUseItems, &G::SetUseItems).Default(true)
        .Property(u"ReturnIsTab", &TNeoCustomDropDown::GetReturnIsTab, &TNeoCustomDropDown::SetReturnIsTab).Default(false);
    // These names are plain strings that the compiler checks against no member, so renaming a
    // property means changing its string here as well.
    PublishDropDownProperties(p, {{u"EmptyText", u"EmptyTextFocused", u"EmptyTextStyle", u"DropDownColorTo",
                                   u"DropDownEnabled", u"EditorEnabled", u"UIStyle"},
                                  true});
    using P = TNeoColGrid;
    // The popup grid is published as a class of its own, with its own accessors even where a name
    // matches one of the dropdown's. The defaults differ too: HeaderHeight declares 25 here and
    // none on the dropdown, while LineColor declares one only there. GridLineWidth is the
    // published name of accessors that are called differently.
    Publish<P>()
        .Property(u"Columns", &P::GetColumns, &P::SetColumns)
        .Property(u"LineColor", &P::GetLineColor, &P::SetLineColor).Type(u"TColor")
        .Property(u"FixedLineColor", &P::GetFixedLineColor, &P::SetFixedLineColor).Type(u"TColor")
        .Property(u"HeaderColor", &P::GetHeaderColor, &P::SetHeaderColor).Type(u"TColor")
        .Property(u"HeaderColorTo", &P::GetHeaderColorTo, &P::SetHeaderColorTo).Type(u"TColor")
        .Property(u"HeaderHeight", &P::GetHeaderHeight, &P::SetHeaderHeight).Default(25)
        .Property(u"HeaderFont", &P::GetHeaderFont, &P::SetHeaderFont)
        .Property(u"GridLineWidth", &P::GetOwnGridLineWidth, &P::SetOwnGridLineWidth).Default(1)
        .Property(u"Images", &P::GetImages, &P::SetImages);
  });
}
