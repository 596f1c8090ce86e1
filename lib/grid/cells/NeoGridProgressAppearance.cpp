// The look of XP-style progress cells.
#include "lib/grid/cells/NeoGridProgressAppearance.h"

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

#include <mutex>
#include <utility>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/TypInfo.h"

ZELK_ENUM_INFO(TProgressStyle, psXP, psClassic)

TGridProgressAppearance::TGridProgressAppearance() { RegisterGridProgressAppearanceRtti(); }

// The property macros in the header name this method as their change hook. With no handler set it
// does nothing, which is what keeps Assign silent while it copies.
void TGridProgressAppearance::Changed() {
  if (OnChange) OnChange(this);
}

void TGridProgressAppearance::Assign(TPersistent* Source) {
  // A null source or one of another class gives a null cast and is left to the base class's
  // Assign.
  auto* source = dynamic_cast<TGridProgressAppearance*>(Source);
  if (!source) return TPersistent::Assign(Source);
  {
    // Every setting through its published property, silently; one OnChange after them.
    TNotifyEvent onChange = std::exchange(OnChange, nullptr);
    // Puts the handler back when this block ends, also if a setter throws, so it is in place again
    // before Changed runs below. Until then the local variable is the only holder of the handler.
    const auto restore = ScopeExit([&] { OnChange = std::move(onChange); });
    // The kinds listed take in the colours, numbers, switches and Style. OnChange is published
    // too, but it is no ordinal, so the target keeps its own handler. A setting that is not
    // published below would not be copied.
    for (PPropInfo prop : GetPropList(StaticClass(), TTypeKinds{tkInteger, tkEnumeration}))
      SetOrdProp(this, prop, GetOrdProp(source, prop));
  }
  // Runs even if no value differed, so assigning equal settings still notifies the handler.
  Changed();
}

void RegisterGridProgressAppearanceRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    using P = TGridProgressAppearance;
    // The defaults here repeat those in the class declaration, for example 70 for Level1Perc and
    // 90 for Level2Perc, so a changed default has to be changed in both places. The published
    // names are also what Assign goes through.
    Publish<P>()
        .Property(u"UnCompleteFontColor", &P::GetUnCompleteFontColor, &P::SetUnCompleteFontColor).Type(u"TColor")
        .Default(clWindowText)
        .Property(u"CompleteColor", &P::GetCompleteColor, &P::SetCompleteColor).Type(u"TColor").Default(clRed)
        .Property(u"UnCompleteColor", &P::GetUnCompleteColor, &P::SetUnCompleteColor).Type(u"TColor").Default(clNone)
        .Property(u"CompleteFontColor", &P::GetCompleteFontColor, &P::SetCompleteFontColor).Type(u"TColor")
        .Default(clBlue)
        .Property(u"OnChange", &P::OnChange)
        .Property(u"Stacked", &P::GetStacked, &P::SetStacked).Default(false)
        .Property(u"ShowPercentage", &P::GetShowPercentage, &P::SetShowPercentage).Default(true)
        .Property(u"ShowBorder", &P::GetShowBorder, &P::SetShowBorder).Default(false)
        .Property(u"CompletionSmooth", &P::GetCompletionSmooth, &P::SetCompletionSmooth).Default(true)
        .Property(u"ShowGradient", &P::GetShowGradient, &P::SetShowGradient).Default(true)
        .Property(u"Level2Perc", &P::GetLevel2Perc, &P::SetLevel2Perc).Default(90)
        .Property(u"Level1Perc", &P::GetLevel1Perc, &P::SetLevel1Perc).Default(70)
        .Property(u"Steps", &P::GetSteps, &P::SetSteps).Default(11)
        .Property(u"Level3Color", &P::GetLevel3Color, &P::SetLevel3Color).Type(u"TColor").Default(clRed)
        .Property(u"Level1Color", &P::GetLevel1Color, &P::SetLevel1Color).Type(u"TColor").Default(clYellow)
        .Property(u"Level0Color", &P::GetLevel0Color, &P::SetLevel0Color).Type(u"TColor").Default(clLime)
        .Property(u"Level3ColorTo", &P::GetLevel3ColorTo, &P::SetLevel3ColorTo).Type(u"TColor").Default(0xCACAFF)
        .Property(u"Level2ColorTo", &P::GetLevel2ColorTo, &P::SetLevel2ColorTo).Type(u"TColor").Default(0xA8D3FF)
        .Property(u"Level0ColorTo", &P::GetLevel0ColorTo, &P::SetLevel0ColorTo).Type(u"TColor").Default(0xE1FFE1)
        .Property(u"Level1ColorTo", &P::GetLevel1ColorTo, &P::SetLevel1ColorTo).Type(u"TColor").Default(0xCAFFFF)
        .Property(u"BorderColor", &P::GetBorderColor, &P::SetBorderColor).Type(u"TColor").Default(clBlack)
        .Property(u"Level2Color", &P::GetLevel2Color, &P::SetLevel2Color).Type(u"TColor").Default(0x53A9FF)
        .Property(u"Style", &P::GetStyle, &P::SetStyle).Default(psXP);
  });
}

// Copies the settings into the grid's own object and does not keep the pointer, so Value stays
// with the caller and later changes to it do not reach the grid.
void TNeoStringGrid::SetProgressAppearance(TGridProgressAppearance* Value) { St().FProgressAppearance->Assign(Value); }
