/*
 * Holds the settings of a popup's header and footer strips and passes on their changes. A button's
 * change goes to its collection, whose OnChange the owning appearance forwards as
 * OnButtonsChanged; the appearance's own changes go out through OnChange. Setters that notify do
 * so only for a value that differs. Assign copies between objects of matching kind, partly through
 * these setters, so copying can itself raise events.
 */
#include "lib/dropdown/NeoPopupAppearance.h"
#include "lib/base/NeoSetter.h"

// ---------------------------------------------------------------------------------------------
// Buttons

void THeaderButton::Changed() {
  // A button outside a TNeoButtonCollection notifies nobody.
  if (auto* buttons = dynamic_cast<TNeoButtonCollection*>(GetCollection())) buttons->DoChange();
}

void THeaderButton::SetCaption(const String& Value) {
  if (AssignChanged(FCaption, Value)) Changed();
}

void THeaderButton::SetEnabled(bool Value) {
  if (AssignChanged(FEnabled, Value)) Changed();
}

void THeaderButton::SetWidth(Integer Value) {
  if (AssignChanged(FWidth, Value)) Changed();
}

// Caption, enabled state and width go through notifying setters, so one Assign can fire the
// collection's OnChange up to three times. A source that is not a header button is left to the
// base class.
void THeaderButton::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<THeaderButton*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetImageIndex(s->FImageIndex);
  SetEnabled(s->FEnabled);
  SetWidth(s->FWidth);
  SetHeight(s->FHeight);
}

// A plain header button as source copies the shared part and leaves the modal result unchanged.
void TFooterButton::Assign(TPersistent* Source) {
  THeaderButton::Assign(Source);
  if (auto* s = dynamic_cast<TFooterButton*>(Source)) FModalResult = s->FModalResult;
}

// ---------------------------------------------------------------------------------------------
// Appearances

TPopupStripAppearance::TPopupStripAppearance(TPersistent* AOwner, std::unique_ptr<TNeoButtonCollection> AButtons)
    : FOwner(AOwner), FFont(std::make_unique<TFont>()), FButtons(std::move(AButtons)) {
  // The appearance occupies the collection's OnChange, so a handler assigned there directly would
  // cut off OnButtonsChanged. Listeners get the appearance as sender, not the collection.
  FButtons->OnChange = [this](TObject*) {
    if (OnButtonsChanged) OnButtonsChanged(this);
  };
}

TPopupStripAppearance::~TPopupStripAppearance() = default;

void TPopupStripAppearance::Changed() {
  if (OnChange) OnChange(this);
}

void TPopupStripAppearance::SetVisible(bool Value) {
  if (AssignChanged(FVisible, Value)) Changed();
}

void TPopupStripAppearance::AssignColors(TPopupStripAppearance* Source) {
  // The classes must match exactly, so a header's colours are not taken over by a footer.
  if (!Source || Source->ClassType() != ClassType()) return;
  FColorTo = Source->FColorTo;
  FColor = Source->FColor;
  FBorderColor = Source->FBorderColor;
  FFont->Assign(Source->FFont.get());
  FGradientDirection = Source->FGradientDirection;
}

// Source must not be null, as it is read after AssignColors returns. The caption is stored
// directly, so even a footer raises no event for it here; only a differing Visible fires OnChange,
// before the buttons are copied.
void TPopupStripAppearance::AssignCommon(TPopupStripAppearance* Source) {
  AssignColors(Source);
  FCaption = Source->FCaption;
  FImageIndex = Source->FImageIndex;
  FBorderWidth = Source->FBorderWidth;
  FHeight = Source->FHeight;
  SetVisible(Source->FVisible);
  FButtonAlignment = Source->FButtonAlignment;
  FButtons->Assign(Source->FButtons.get());
}

THeaderAppearance::THeaderAppearance(TPersistent* AOwner)
    : TPopupStripAppearance(AOwner, std::make_unique<THeaderButtons>(AOwner)) {
  GetFont()->SetName(u"Tahoma");
}

void THeaderAppearance::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<THeaderAppearance*>(Source)) AssignCommon(s);
}

TFooterAppearance::TFooterAppearance(TPersistent* AOwner)
    : TPopupStripAppearance(AOwner, std::make_unique<TFooterButtons>(AOwner)) {}

void TFooterAppearance::SetCaption(const String& Value) {
  if (GetCaption() == Value) return;
  // The base setter stores without notifying, so the event is raised here.
  TPopupStripAppearance::SetCaption(Value);
  Changed();
}

void TFooterAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TFooterAppearance*>(Source);
  if (!s) return;
  AssignCommon(s);
  FSizeGrip = s->FSizeGrip;
}
