/*
 * Reports an item's new caption or image index to its owning collection, which raises OnChange;
 * setting the same value again reports nothing.
 */
#include "lib/dropdown/NeoPickerItem.h"

#include "lib/base/NeoSetter.h"

void TPickerItem::Changed() {
  // An item without a TPickerItems collection tells nobody.
  if (auto* items = dynamic_cast<TPickerItems*>(GetCollection())) items->DoChange();
}

void TPickerItem::SetCaption(const String& Value) {
  if (!AssignChanged(FCaption, Value)) return;
  CaptionChanged();
  Changed();
}

TPickerImageItem::TPickerImageItem(TCollection* ACollection)
    : TPickerItem(ACollection), FImage(std::make_unique<TPicture>()) {}

TPickerImageItem::~TPickerImageItem() = default;

void TPickerImageItem::SetImageIndex(Integer Value) {
  if (AssignChanged(FImageIndex, Value)) Changed();
}
