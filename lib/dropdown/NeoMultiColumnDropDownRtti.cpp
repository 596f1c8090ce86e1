// The published properties of the multi-column dropdown, its columns and its items.
#include <mutex>

#include "lib/dropdown/NeoDropDownPublish.h"
#include "lib/dropdown/NeoMultiColumnDropDown.h"

// The work sits in call_once, so calling this again, even from several threads at once, registers
// nothing twice, and a second caller waits until the first run is complete. If the registration
// throws, the flag stays unset and the next call tries again.
void RegisterNeoMultiColumnDropDownRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    using namespace NeoMultiColumnDropDown;
    RegisterGraphicsRtti();
    PublishDropDownColumn<TDropDownColumn>();
    using I = TDropDownItem;
    // The default of -1 for ImageIndex means no picture: the popup grid draws or measures one only
    // for an index of 0 or more.
    Publish<I>()
        .Property(u"ImageIndex", &I::GetImageIndex, &I::SetImageIndex).Default(-1)
        .Property(u"Text", &I::GetText, &I::SetText)
        .Property(u"Tag", &I::GetTag, &I::SetTag).Default(0);
    using M = TNeoMultiColumnDropDown;
    // The builder is kept in p because the dropdown's own properties and the shared ones added by
    // PublishDropDownProperties must go to the same class.
    auto p = Publish<M>();
    // Properties without a Default, such as FixedLineColor or HeaderHeight, state no default value
    // here. The cast on ItemIndex names the exact getter, the const one returning Integer, which
    // settles the choice where the name is overloaded.
    p.Property(u"CaseSensitive", &M::GetCaseSensitive, &M::SetCaseSensitive).Default(false)
        .Property(u"DropDownAutoWidth", &M::GetDropDownAutoWidth, &M::SetDropDownAutoWidth).Default(true)
        .Property(u"DropDownRowHeight", &M::GetDropDownRowHeight, &M::SetDropDownRowHeight).Default(22)
        .Property(u"LineColor", &M::GetLineColor, &M::SetLineColor).Type(u"TColor").Default(static_cast<TColor>(0x808080))
        .Property(u"FixedLineColor", &M::GetFixedLineColor, &M::SetFixedLineColor).Type(u"TColor")
        .Property(u"ColumnSizing", &M::GetColumnSizing, &M::SetColumnSizing).Default(false)
        .Property(u"ColumnSizeWithDropDown", &M::GetColumnSizeWithDropDown, &M::SetColumnSizeWithDropDown).Default(true)
        .Property(u"Columns", &M::GetColumns, &M::SetColumns)
        .Property(u"HeaderColor", &M::GetHeaderColor, &M::SetHeaderColor).Type(u"TColor")
        .Property(u"HeaderColorTo", &M::GetHeaderColorTo, &M::SetHeaderColorTo).Type(u"TColor")
        .Property(u"HeaderHeight", &M::GetHeaderHeight, &M::SetHeaderHeight)
        .Property(u"HeaderFont", &M::GetHeaderFont, &M::SetHeaderFont)
        .Property(u"HoverSelect", &M::GetHoverSelect, &M::SetHoverSelect).Default(false)
        .Property(u"LookupColumn", &M::GetLookupColumn, &M::SetLookupColumn).Default(0)
        .Property(u"LookupIncr", &M::GetLookupIncr, &M::SetLookupIncr).Default(false)
        .Property(u"SelectionTextColor", &M::GetSelectionTextColor, &M::SetSelectionTextColor).Type(u"TColor").Default(clBlack)
        .Property(u"Items", &M::GetItems, &M::SetItems)
        .Property(u"ItemIndex", static_cast<Integer (M::*)() const>(&M::GetItemIndex), &M::SetItemIndex)
        .Property(u"ReturnIsTab", &TNeoCustomDropDown::GetReturnIsTab, &TNeoCustomDropDown::SetReturnIsTab).Default(false);
    PublishDropDownProperties(p, {{u"EmptyText", u"EmptyTextFocused", u"EmptyTextStyle", u"DropDownColorTo", u"DropDownEnabled"}, true});
  });
}
