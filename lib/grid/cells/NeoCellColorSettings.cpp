// ShowModified and AutoColor, and the grid's accessors of them.
#include "lib/grid/cells/NeoCellColorSettings.h"

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

#include <mutex>

#include "platform/rtl/TypInfo.h"

// Implements copying, change notices and published properties for the colour settings of modified
// cells and of numbers by sign. Every constructor asks for the property registration, which runs
// once. The two sign settings pass their notices on to the object that owns them, so a listener
// needs only the outer OnChange. Assign writes the fields directly and so bypasses the notifying
// setters.
TShowModified::TShowModified() { RegisterCellColorSettingsRtti(); }

void TShowModified::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TShowModified*>(Source);
  // The cast gives null for a null source as well as for another class; the base class then
  // decides what happens.
  if (!source) return TPersistent::Assign(Source);
  FColor = source->FColor;
  FEnabled = source->FEnabled;
}

void TShowModified::Changed() {
  if (OnChange) OnChange(this);
}

TColorSetting::TColorSetting() { RegisterCellColorSettingsRtti(); }

void TColorSetting::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TColorSetting*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FTextColor = source->FTextColor;
  FBkgColor = source->FBkgColor;
}

void TColorSetting::Changed() {
  if (OnChange) OnChange(this);
}

TAutoColor::TAutoColor()
    : FNegativeNumber(std::make_unique<TColorSetting>()), FPositiveNumber(std::make_unique<TColorSetting>()) {
  RegisterCellColorSettingsRtti();
  // The captured pointer stays valid because this object owns both settings. Changed is virtual,
  // so an override in a derived class gets these notices too.
  FNegativeNumber->OnChange = [this](TObject*) { Changed(); };
  FPositiveNumber->OnChange = [this](TObject*) { Changed(); };
}

TAutoColor::~TAutoColor() = default;

void TAutoColor::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TAutoColor*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // Copies into the existing settings, so pointers handed out earlier and the forwarding handlers
  // stay in place.
  FNegativeNumber->Assign(source->GetNegativeNumber());
  FPositiveNumber->Assign(source->GetPositiveNumber());
}

bool TAutoColor::IsActive() const {
  // One colour is enough: a text colour for negative numbers alone makes the whole setting active.
  for (const TColorSetting* s : {FNegativeNumber.get(), FPositiveNumber.get()})
    if (s->GetTextColor() != clNone || s->GetBkgColor() != clNone) return true;
  return false;
}

void TAutoColor::Changed() {
  if (OnChange) OnChange(this);
}

void RegisterCellColorSettingsRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    using M = TShowModified;
    Publish<M>()
        .Property(u"Enabled", &M::GetEnabled, &M::SetEnabled).Default(false)
        .Property(u"Color", &M::GetColor, &M::SetColor).Type(u"TColor").Default(clYellow)
        .Property(u"OnChange", &M::OnChange);
    using S = TColorSetting;
    Publish<S>()
        .Property(u"TextColor", &S::GetTextColor, &S::SetTextColor).Type(u"TColor").Default(clNone)
        .Property(u"BkgColor", &S::GetBkgColor, &S::SetBkgColor).Type(u"TColor").Default(clNone)
        .Property(u"OnChange", &S::OnChange);
    using A = TAutoColor;
    Publish<A>()
        .Property(u"NegativeNumber", &A::GetNegativeNumber, &A::SetNegativeNumber)
        .Property(u"PositiveNumber", &A::GetPositiveNumber, &A::SetPositiveNumber)
        .Property(u"OnChange", &A::OnChange);
  });
}

// Value is only read and stays the caller's; the grid keeps its own object.
void TNeoStringGrid::SetShowModified(TShowModified* Value) { St().FShowModified->Assign(Value); }

void TNeoStringGrid::SetAutoColor(TAutoColor* Value) { St().FAutoColor->Assign(Value); }

