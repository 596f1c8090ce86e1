// The items of the four pickers over their shared base: which properties each publishes, which
// setters tell the collection, and what each Assign copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/dropdown/NeoColorPickerDropDown.h"
#include "lib/dropdown/NeoDetailDropDown.h"
#include "lib/dropdown/NeoImagePickerDropDown.h"
#include "lib/dropdown/NeoItemSelector.h"
#include "platform/rtl/TypInfo.h"

namespace {

// Names keep the order GetPropList returns. The caller compares whole vectors, so a missing, extra
// or reordered property fails as well as a renamed one.
std::vector<std::string> PublishedNames(TClass AClass) {
  std::vector<std::string> names;
  for (PPropInfo p : GetPropList(AClass)) names.push_back(UTF8Encode(p->Name));
  return names;
}

// The lists differ on purpose: image and detail items publish no Color, and a detail item
// publishes no Hint even though it has SetHint and GetHint. All four Register calls run before any
// list is read.
TEST(PickerItems, EachItemPublishesItsPickersProperties) {
  RegisterNeoItemSelectorRtti();
  RegisterNeoImagePickerDropDownRtti();
  RegisterNeoDetailDropDownRtti();
  RegisterNeoColorPickerDropDownRtti();
  const struct {
    const char* Item;
    TClass Class;
    std::vector<std::string> Names;
  } cases[] = {
      {"selector", TSelectorItem::StaticClass(), {"Caption", "Color", "ImageIndex", "Image", "Hint"}},
      {"image", TImageItem::StaticClass(), {"Caption", "ImageIndex", "Image", "Hint"}},
      {"detail", TDetailItem::StaticClass(), {"Caption", "ImageIndex", "Image", "Notes", "Tag"}},
      {"colour", TColorItem::StaticClass(), {"Caption", "Color", "Hint"}},
  };
  for (const auto& c : cases) EXPECT_EQ(PublishedNames(c.Class), c.Names) << c.Item;
}

// One item of each picker in its collection, and the collection's OnChange counted.
template <class TItems>
struct TCountedItems {
  TItems Items{nullptr};
  Integer Changes = 0;
  // The handler captures this, so a copied or moved TCountedItems would still count into the old
  // object; keep it a plain local.
  TCountedItems() { Items.OnChange = [this](TObject*) { ++Changes; }; }
};

// Changes is never reset here, so each expected count is the running total since the collection
// was made.
template <class TItems>
void ExpectSharedSettersTell(const char* What) {
  TCountedItems<TItems> c;
  auto* item = c.Items.Add();
  EXPECT_EQ(c.Changes, 0) << What << ": adding tells nothing";
  item->SetCaption(u"One");
  // Setting an equal caption must stay silent: two calls, one notification.
  item->SetCaption(u"One");
  EXPECT_EQ(c.Changes, 1) << What << ": a new caption tells once";
  item->SetHint(u"hint");
  item->SetEnabled(false);
  item->SetRect(TRect{1, 2, 3, 4});
  EXPECT_EQ(c.Changes, 1) << What << ": hint, enabled flag and rectangle tell nothing";
  // The getters prove that the silent setters did store their values, since an ignored call would
  // also leave the count at 1.
  EXPECT_EQ(item->GetCaption(), u"One");
  EXPECT_EQ(item->GetHint(), u"hint");
  EXPECT_FALSE(item->GetEnabled());
  EXPECT_EQ(item->GetRect(), (TRect{1, 2, 3, 4}));
}

TEST(PickerItems, CaptionTellsTheCollectionHintEnabledAndRectDoNot) {
  ExpectSharedSettersTell<TSelectorItems>("selector");
  ExpectSharedSettersTell<TImageItems>("image");
  ExpectSharedSettersTell<TDetailItems>("detail");
  ExpectSharedSettersTell<TColorItems>("colour");
}

template <class TItems>
void ExpectImageIndexTells(const char* What) {
  TCountedItems<TItems> c;
  auto* item = c.Items.Add();
  // A new item starts at -1, so the first SetImageIndex(3) is a real change and the second is not.
  EXPECT_EQ(item->GetImageIndex(), -1) << What;
  item->SetImageIndex(3);
  item->SetImageIndex(3);
  EXPECT_EQ(c.Changes, 1) << What;
  TBitmap b;
  b.SetSize(3, 2);
  TPicture p;
  p.Assign(&b);
  item->SetImage(&p);
  EXPECT_EQ(c.Changes, 1) << What << ": the picture is copied without a notification";
  // The width of 3 comes from SetSize(3, 2) above and shows that the silent SetImage took effect.
  EXPECT_EQ(item->GetImage()->GetWidth(), 3) << What;
}

// TColorItems is left out because its item publishes neither ImageIndex nor Image.
TEST(PickerItems, ImageIndexTellsThePictureDoesNot) {
  ExpectImageIndexTells<TSelectorItems>("selector");
  ExpectImageIndexTells<TImageItems>("image");
  ExpectImageIndexTells<TDetailItems>("detail");
}

// GetItems(0) is the item just added, so the second call sets the same colour again and must not
// raise the count above 1. Of the four items, these two are the ones that publish Color.
TEST(PickerItems, ColorTellsTheCollection) {
  TCountedItems<TColorItems> colours;
  colours.Items.Add()->SetColor(clRed);
  colours.Items.GetItems(0)->SetColor(clRed);
  EXPECT_EQ(colours.Changes, 1);
  TCountedItems<TSelectorItems> selector;
  selector.Items.Add()->SetColor(clRed);
  selector.Items.GetItems(0)->SetColor(clRed);
  EXPECT_EQ(selector.Changes, 1);
}

// A source item with every shared property set, and a picture 5 pixels wide.
template <class TItem>
void FillShared(TItem* S) {
  S->SetCaption(u"Caption");
  S->SetHint(u"Hint");
  S->SetEnabled(false);
  S->SetRect(TRect{1, 1, 9, 9});
  // The block is dropped at compile time for an item not derived from TPickerImageItem, so the
  // template also compiles for a type without SetImageIndex and SetImage.
  if constexpr (std::is_base_of_v<TPickerImageItem, TItem>) {
    S->SetImageIndex(4);
    TBitmap b;
    b.SetSize(5, 2);
    TPicture p;
    p.Assign(&b);
    // The bitmap and picture end with this block, so the width of 5 read later from the Assign
    // target must come from a picture held by the items.
    S->SetImage(&p);
  }
}

// Each block puts source and target in one collection, so a single counter sees both. The count
// after Assign tells which properties pass through a notifying setter, and the getters tell which
// are copied at all.
TEST(PickerItems, EachAssignCopiesWhatItsPickerCopies) {
  // Serves only as an address for SetItemObject; declared first, it outlives the items that point
  // to it.
  TObject app;
  {
    TCountedItems<TImageItems> c;
    TImageItem* s = c.Items.Add();
    TImageItem* d = c.Items.Add();
    FillShared(s);
    // Filling the source has already counted its caption and index, so the reset leaves only what
    // Assign causes.
    c.Changes = 0;
    d->Assign(s);
    EXPECT_EQ(c.Changes, 2) << "image: caption and index through their setters";
    EXPECT_EQ(d->GetCaption(), u"Caption");
    EXPECT_EQ(d->GetImageIndex(), 4);
    EXPECT_EQ(d->GetImage()->GetWidth(), 5);
    EXPECT_FALSE(d->GetEnabled());
    EXPECT_EQ(d->GetHint(), u"Hint");
    // The source holds {1, 1, 9, 9}; the target still has the zero rectangle of a new item.
    EXPECT_EQ(d->GetRect(), TRect{}) << "image: the rectangle stays";
  }
  {
    TCountedItems<TDetailItems> c;
    TDetailItem* s = c.Items.Add();
    TDetailItem* d = c.Items.Add();
    FillShared(s);
    s->SetNotes(u"Notes");
    s->SetTag(7);
    s->SetItemObject(&app);
    c.Changes = 0;
    d->Assign(s);
    EXPECT_EQ(c.Changes, 2) << "detail: caption and index through their setters";
    EXPECT_EQ(d->GetCaption(), u"Caption");
    EXPECT_EQ(d->GetImageIndex(), 4);
    EXPECT_EQ(d->GetImage()->GetWidth(), 5);
    EXPECT_FALSE(d->GetEnabled());
    EXPECT_EQ(d->GetTag(), 7);
    // The same address is expected: Assign passes the pointer on and does not clone the object.
    EXPECT_EQ(d->GetItemObject(), &app);
    // Notes were set on the source, so an empty text here means Assign skips them, unlike Tag and
    // the item object.
    EXPECT_EQ(d->GetNotes(), u"") << "detail: the notes stay";
    EXPECT_EQ(d->GetHint(), u"") << "detail: the hint stays";
    EXPECT_EQ(d->GetRect(), TRect{});
  }
  {
    TCountedItems<TColorItems> c;
    TColorItem* s = c.Items.Add();
    TColorItem* d = c.Items.Add();
    FillShared(s);
    s->SetColor(clLime);
    c.Changes = 0;
    d->Assign(s);
    EXPECT_EQ(c.Changes, 2) << "colour: caption and colour through their setters";
    EXPECT_EQ(d->GetCaption(), u"Caption");
    EXPECT_EQ(d->GetColor(), clLime);
    EXPECT_FALSE(d->GetEnabled());
    EXPECT_EQ(d->GetHint(), u"Hint");
    EXPECT_EQ(d->GetRect(), TRect{});
  }
  {
    TCountedItems<TSelectorItems> c;
    TSelectorItem* s = c.Items.Add();
    TSelectorItem* d = c.Items.Add();
    FillShared(s);
    s->SetColor(clLime);
    c.Changes = 0;
    d->Assign(s);
    // One more than for the other pickers, because a selector item has both a colour and an image
    // index.
    EXPECT_EQ(c.Changes, 3) << "selector: caption, colour and index through their setters";
    EXPECT_EQ(d->GetCaption(), u"Caption");
    EXPECT_EQ(d->GetColor(), clLime);
    EXPECT_EQ(d->GetImageIndex(), 4);
    EXPECT_EQ(d->GetImage()->GetWidth(), 5);
    EXPECT_FALSE(d->GetEnabled());
    EXPECT_EQ(d->GetHint(), u"Hint");
    EXPECT_EQ(d->GetRect(), TRect{});
  }
}

// The size is kept under the number 1 and asked for under the same number each time, so only the
// setters called in between can make the lookup fail.
TEST(PickerItems, ANewCaptionForgetsTheSelectorsMeasuredSize) {
  TSelectorItems items(nullptr);
  TSelectorItem* item = items.Add();
  item->SetCaption(u"Short");
  item->KeepCaptionSize(1, TPoint{40, 12});
  // Starts at zero, so the 40 by 12 checked below can only have been filled in by
  // KnownCaptionSize.
  TPoint size{};
  EXPECT_TRUE(item->KnownCaptionSize(1, size));
  EXPECT_EQ(size, (TPoint{40, 12}));
  item->SetColor(clRed);
  EXPECT_TRUE(item->KnownCaptionSize(1, size)) << "a colour keeps the size";
  item->SetCaption(u"Short");
  EXPECT_TRUE(item->KnownCaptionSize(1, size)) << "the same caption keeps the size";
  item->SetCaption(u"A longer caption");
  // Only the return value counts here: size still holds the 40 by 12 from the earlier lookups.
  EXPECT_FALSE(item->KnownCaptionSize(1, size));
}

}  // namespace
