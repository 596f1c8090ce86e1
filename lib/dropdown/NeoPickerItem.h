#pragma once
// What the items of the pickers share: the items of the item selector, the image picker, the
// detail drop-down and the colour picker each have a caption, a hint, an enabled flag and the
// rectangle the layout gives them, and tell their collection when a shown property changes. The
// items that show a picture add an image-list index and a picture of their own.
//
// Each item class publishes the properties of its own picker and copies what its Assign copies;
// the bases publish nothing.
#include <memory>

#include "platform/rtl/Classes.h"
#include "platform/ui/Graphics.h"

// The collection of picker items: OnChange fires when an item's caption or another shown property
// takes a new value; adding, inserting and deleting items fire nothing.
class TPickerItems : public TOwnedCollection {
  ZELK_CLASS(TPickerItems, TOwnedCollection)
public:
  TPickerItems(TPersistent* AOwner, TClass ItemClass) : TOwnedCollection(AOwner, ItemClass) {}

  TNotifyEvent OnChange;
  // An item changed: OnChange fires (a collection may hold it back).
  virtual void DoChange() {
    if (OnChange) OnChange(this);
  }
};

class TPickerItem : public TCollectionItem {
  ZELK_CLASS(TPickerItem, TCollectionItem)
public:
  explicit TPickerItem(TCollection* ACollection) : TCollectionItem(ACollection) {}

  const String& GetCaption() const { return FCaption; }
  // A new caption tells the collection.
  void SetCaption(const String& Value);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // In the coordinates of the panel that lays the item out; written by its layout.
  TRect GetRect() const { return FRect; }
  void SetRect(TRect Value) { FRect = Value; }

protected:
  // The collection's OnChange (through TPickerItems::DoChange).
  void Changed();
  // The caption took a new value; runs before the collection is told.
  virtual void CaptionChanged() {}

private:
  String FCaption;
  String FHint;
  bool FEnabled = true;
  TRect FRect{};
};

// A picker item that shows an image-list entry or a picture of its own.
class TPickerImageItem : public TPickerItem {
  ZELK_CLASS(TPickerImageItem, TPickerItem)
public:
  explicit TPickerImageItem(TCollection* ACollection);
  ~TPickerImageItem() override;

  Integer GetImageIndex() const { return FImageIndex; }
  // A new index tells the collection.
  void SetImageIndex(Integer Value);
  TPicture* GetImage() const { return FImage.get(); }
  // Copied, without a change notification.
  void SetImage(TPicture* Value) { FImage->Assign(Value); }

private:
  Integer FImageIndex = -1;
  std::unique_ptr<TPicture> FImage;
};
