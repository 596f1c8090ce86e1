/*
 * Paints stepped two-colour gradients on a canvas and keeps a collection of pictures, each tagged
 * with a scale. The gradient is worked out one pixel stripe at a time, with neighbouring equal
 * stripes merged before they reach the canvas. In the collection, an item owns its picture and
 * listens to it, so an edit of the picture, scale or name runs through Changed to the collection's
 * Update and on to OnChange. Lookups prefer the exact scale and fall back to the largest one. The
 * resource loaders feed the same items, and the registration at the end publishes both classes for
 * streaming.
 */
#include "lib/graphics/NeoTypes.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "lib/base/NeoSetter.h"
#include "lib/base/NeoUtils.h"
#include "lib/graphics/NeoGraphicsInternal.h"
#include "platform/rtl/Units.h"
#include "platform/ui/CanvasScope.h"

using NeoGraphicsInternal::NearestInt;

// ---------------------------------------------------------------------------------------------
// Stepped gradient
// ---------------------------------------------------------------------------------------------
namespace {

// A COLORREF holds red in its lowest byte, then green, then blue, so Index 0, 1, 2 gives red,
// green, blue.
Integer Channel(COLORREF C, int Index) { return static_cast<Integer>((C >> (8 * Index)) & 0xFF); }

// How far a stripe Distance pixels from a rounded edge moves in: Radius - sqrt(Radius^2 -
// (Radius - Distance)^2), to the nearest integer.
Integer CornerInset(Integer Radius, Integer Distance) {
  // With Radius 10, distance 0 gives an inset of 10, distance 2 gives 10 - sqrt(100 - 64) = 4, and
  // distance 10 gives 0. The max with 0.0 keeps sqrt away from negative input.
  const Double r = Radius;
  const Double k = r - Distance;
  return NearestInt(r - std::sqrt(std::max(r * r - k * k, 0.0)));
}

}  // namespace

void FillGradientRect(TCanvas* ACanvas, TColor ColorFrom, TColor ColorTo, bool Horizontal,
                      TNeoGraphicsCorners Corners, Integer Radius, const TRect& Rect) {
  if (!ACanvas) return;
  const Int64 extent = Horizontal ? Int64(Rect.right) - Rect.left : Int64(Rect.bottom) - Rect.top;
  // n divides the colour steps below, so an empty extent counts as 1; its single stripe is then
  // dropped as empty. A reversed rectangle gives -1, and the loop does not run at all. The extent
  // is taken in 64 bits so that far-apart coordinates cannot overflow.
  const Integer n = extent == 0 ? 1 : static_cast<Integer>(std::clamp<Int64>(extent, -1, INT32_MAX));
  const COLORREF from = ColorToRGB(ColorFrom);
  const COLORREF to = ColorToRGB(ColorTo);
  TCanvasStateScope saved(ACanvas);
  ACanvas->GetBrush()->SetStyle(bsSolid);
  // The ends of a stripe: the top and bottom corners of a vertical stripe (horizontal gradient),
  // the left and right corners of a horizontal one.
  const TNeoGraphicsCorner nearStart = gcTopLeft;
  const TNeoGraphicsCorner nearEnd = Horizontal ? gcBottomLeft : gcTopRight;
  const TNeoGraphicsCorner farStart = Horizontal ? gcTopRight : gcBottomLeft;
  const TNeoGraphicsCorner farEnd = gcBottomRight;
  const bool rounded = Radius > 0;
  // Neighbouring stripes of one colour and one extent are painted as one rectangle.
  TRect pending{};
  TColor pendingColor = 0;
  bool hasPending = false;
  // Paints the collected rectangle, if there is one. It has to run before pending is overwritten
  // and once more after the loop.
  auto flush = [&] {
    if (!hasPending) return;
    ACanvas->GetBrush()->SetColor(pendingColor);
    ACanvas->FillRect(pending);
    hasPending = false;
  };
  // Only the stripes inside the canvas's clip box can show: the others are skipped.
  const TRect visible = ACanvas->GetClipRect();
  const Int64 start = Horizontal ? Rect.left : Rect.top;
  // Stripe indices count from the rectangle's own edge, not from the clip box, so a partly visible
  // gradient keeps the same colours as a fully painted one.
  const Int64 first = std::max<Int64>(0, (Horizontal ? visible.left : visible.top) - start);
  const Int64 last = std::min<Int64>(n, (Horizontal ? visible.right : visible.bottom) - start);
  for (Integer i = static_cast<Integer>(first); i < last; ++i) {
    Byte c[3];
    for (int k = 0; k < 3; ++k) {
      const Integer a = Channel(from, k);
      // Stripe 0 has exactly the start colour, while the end colour is approached but not used as
      // the divisor is n: from 0 to 100 over 5 stripes gives 0, 20, 40, 60, 80.
      c[k] = static_cast<Byte>(a + NearestInt(static_cast<Double>(i) * (Channel(to, k) - a) / n));
    }
    const TColor color = RGBToGraphicsColor(c[0], c[1], c[2]);
    Integer insetStart = 0, insetEnd = 0;
    if (rounded && i <= Radius) {
      const Integer d = CornerInset(Radius, i);
      if (Corners.Contains(nearStart)) insetStart = std::max(insetStart, d);
      if (Corners.Contains(nearEnd)) insetEnd = std::max(insetEnd, d);
    }
    // Here the distance counts back from the far edge and is 1 for the last stripe. When the
    // radius exceeds half the extent, a stripe can fall under both tests, and the max keeps the
    // larger inset at each end.
    if (rounded && i >= n - Radius) {
      const Integer d = CornerInset(Radius, n - i);
      if (Corners.Contains(farStart)) insetStart = std::max(insetStart, d);
      if (Corners.Contains(farEnd)) insetEnd = std::max(insetEnd, d);
    }
    TRect stripe;
    if (Horizontal) stripe = {Rect.left + i, Rect.top + insetStart, Rect.left + i + 1, Rect.bottom - insetEnd};
    else stripe = {Rect.left + insetStart, Rect.top + i, Rect.right - insetEnd, Rect.top + i + 1};
    // Clipped to the rectangle.
    stripe.left = std::max(stripe.left, Rect.left);
    stripe.top = std::max(stripe.top, Rect.top);
    stripe.right = std::min(stripe.right, Rect.right);
    stripe.bottom = std::min(stripe.bottom, Rect.bottom);
    // Insets from both ends can use up the whole stripe: with radius 10 and a stripe 12 long,
    // stripe 0 loses 20 and has nothing left to paint.
    if (stripe.right <= stripe.left || stripe.bottom <= stripe.top) continue;
    const bool joins = hasPending && color == pendingColor &&
                       (Horizontal ? pending.right == stripe.left && pending.top == stripe.top && pending.bottom == stripe.bottom
                                   : pending.bottom == stripe.top && pending.left == stripe.left && pending.right == stripe.right);
    // Only the leading edge moves. A channel running from 0 to 2 over 100 square-cornered stripes,
    // with the others constant, thus takes three fills instead of 100.
    if (joins) {
      (Horizontal ? pending.right : pending.bottom) = Horizontal ? stripe.right : stripe.bottom;
      continue;
    }
    flush();
    pending = stripe;
    pendingColor = color;
    hasPending = true;
  }
  flush();
}

// ---------------------------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------------------------
void LoadBitmapFromResource(TPicture* ABitmap, const String& Name, HINSTANCE Instance) {
  if (!ABitmap) return;
  // Without a stream the picture keeps what it had.
  if (std::unique_ptr<TResourceStream> stream = TNeoUtils::GetResourceStream(Name, Instance))
    ABitmap->LoadFromStream(stream.get());
}

std::unique_ptr<TNeoBitmap> BitmapFromResource(const String& Name) {
  return BitmapFromResource(Name, TNeoUtils::GetHInstance());
}

// The result is never null: when the resource yields no stream, the caller gets a new picture with
// nothing loaded into it.
std::unique_ptr<TNeoBitmap> BitmapFromResource(const String& Name, HINSTANCE Instance) {
  auto bitmap = std::make_unique<TNeoBitmap>();
  LoadBitmapFromResource(bitmap.get(), Name, Instance);
  return bitmap;
}

// ---------------------------------------------------------------------------------------------
// TNeoScaledBitmap
// ---------------------------------------------------------------------------------------------
TNeoScaledBitmap::TNeoScaledBitmap(TCollection* ACollection)
    : TCollectionItem(ACollection), FBitmap(std::make_unique<TNeoBitmap>()) {
  FBitmap->OnChange = [this](TObject*) { Changed(false); };
}

// The handler captures this item, so it is detached before the members are destroyed.
TNeoScaledBitmap::~TNeoScaledBitmap() { FBitmap->OnChange = nullptr; }

// Replaces the picture's content without raising Changed. The handler is put back by a destructor,
// so it returns even when Assign throws.
void TNeoScaledBitmap::AssignPictureQuietly(TPersistent* Source) {
  struct TRestore {
    TNeoBitmap* Bitmap;
    TNotifyEvent Handler;
    ~TRestore() { Bitmap->OnChange = std::move(Handler); }
  } restore{FBitmap.get(), std::move(FBitmap->OnChange)};
  // Moving a handler out does not guarantee that the source is left empty, hence the explicit
  // reset.
  FBitmap->OnChange = nullptr;
  FBitmap->Assign(Source);
}

// Sources of another type and the item itself are ignored. The fields are written directly instead
// of through the setters, so no Changed is raised from here.
void TNeoScaledBitmap::Assign(TPersistent* Source) {
  auto* item = dynamic_cast<TNeoScaledBitmap*>(Source);
  if (!item || item == this) return;
  AssignPictureQuietly(item->FBitmap.get());
  FBitmapName = item->FBitmapName;
  FScale = item->FScale;
}

// The content goes into the item's own picture, and the caller keeps Value. Assigning quietly
// first gives one Changed per call, however often the picture reports a change while loading.
void TNeoScaledBitmap::SetBitmap(TPicture* Value) {
  if (Value == FBitmap.get()) return;
  AssignPictureQuietly(Value);
  Changed(false);
}

void TNeoScaledBitmap::SetScale(Single Value) {
  if (AssignChanged(FScale, Value)) Changed(false);
}

void TNeoScaledBitmap::SetBitmapName(const String& Value) {
  if (AssignChanged(FBitmapName, Value)) Changed(false);
}

// ---------------------------------------------------------------------------------------------
// TNeoScaledBitmaps
// ---------------------------------------------------------------------------------------------
TNeoScaledBitmaps::TNeoScaledBitmaps(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TNeoScaledBitmap::StaticClass()) {}

// Listeners receive the collection, not the item that changed.
void TNeoScaledBitmaps::Update(TCollectionItem* Item) {
  TOwnedCollection::Update(Item);
  if (OnChange) OnChange(this);
}

// The item joins the collection before its scale is set, so OnChange can run while the item is
// still incomplete. The same holds for the methods that add a picture or name afterwards.
TNeoScaledBitmap* TNeoScaledBitmaps::Add(Single Scale) {
  auto* item = static_cast<TNeoScaledBitmap*>(TCollection::Add());
  item->SetScale(Scale);
  return item;
}

TNeoScaledBitmap* TNeoScaledBitmaps::Insert(Integer Index) {
  return static_cast<TNeoScaledBitmap*>(TCollection::Insert(Index));
}

TNeoScaledBitmap* TNeoScaledBitmaps::Insert(Integer Index, Single Scale) {
  TNeoScaledBitmap* item = Insert(Index);
  item->SetScale(Scale);
  return item;
}

TNeoScaledBitmap* TNeoScaledBitmaps::AddBitmap(TPicture* Bitmap, Single Scale) {
  TNeoScaledBitmap* item = Add(Scale);
  item->SetBitmap(Bitmap);
  return item;
}

TNeoScaledBitmap* TNeoScaledBitmaps::AddDrawBitmap(TGraphic* Bitmap, Single Scale) {
  TNeoScaledBitmap* item = Add(Scale);
  // A temporary picture wraps the graphic because SetBitmap takes a TPicture; it can go at return,
  // as the item holds its own.
  TNeoBitmap picture;
  picture.SetGraphic(Bitmap);
  item->SetBitmap(&picture);
  return item;
}

TNeoScaledBitmap* TNeoScaledBitmaps::AddBitmapFromFile(const String& FileName, Single Scale) {
  TNeoBitmap picture;
  // Loading comes before adding, so a load that throws leaves the collection as it was.
  picture.LoadFromFile(FileName);
  return AddBitmap(&picture, Scale);
}

TNeoScaledBitmap* TNeoScaledBitmaps::AddBitmapFromResource(const String& ResourceName, Single Scale) {
  return AddBitmapFromResource(ResourceName, TNeoUtils::GetHInstance(), Scale);
}

TNeoScaledBitmap* TNeoScaledBitmaps::AddBitmapFromResource(const String& ResourceName, HINSTANCE AInstance,
                                                           Single Scale) {
  const std::unique_ptr<TNeoBitmap> picture = BitmapFromResource(ResourceName, AInstance);
  return AddBitmap(picture.get(), Scale);
}

TNeoScaledBitmap* TNeoScaledBitmaps::AddBitmapName(const String& BitmapName, Single Scale) {
  TNeoScaledBitmap* item = Add(Scale);
  item->SetBitmapName(BitmapName);
  return item;
}

// The first exact match wins; otherwise the item with the largest positive scale, the earlier one
// on a tie. With scales 1 and 2, asking for 1.5 or 3 gives the item of 2. Items of scale 0 or
// below are found only by exact match, and the result is null when nothing qualifies.
TNeoScaledBitmap* TNeoScaledBitmaps::GetItemByScale(Single Scale) const {
  TNeoScaledBitmap* largest = nullptr;
  for (Integer i = 0; i < GetCount(); ++i) {
    TNeoScaledBitmap* item = GetItems(i);
    if (item->GetScale() == Scale) return item;
    if (item->GetScale() > 0 && (!largest || item->GetScale() > largest->GetScale())) largest = item;
  }
  return largest;
}

// The picture still belongs to its item; do not delete it.
TNeoBitmap* TNeoScaledBitmaps::GetBitmapByScale(Single Scale) const {
  TNeoScaledBitmap* item = GetItemByScale(Scale);
  return item ? item->GetBitmap() : nullptr;
}

void TNeoScaledBitmaps::SetBitmap(Single Scale, TPicture* Value) {
  TNeoScaledBitmap* item = GetItemByScale(Scale);
  if (!item) item = Add(Scale);
  item->SetBitmap(Value);
}

// May be called repeatedly: call_once lets the registration complete a single time, with the
// graphics types it builds on going first.
void RegisterNeoTypesRtti() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterNeoGraphicsTypesRtti();
    using I = TNeoScaledBitmap;
    // Bitmap needs a lambda as its setter because SetBitmap takes the base type TPicture, while
    // the property is a TNeoBitmap. A scale of 1 is not stored, so loading relies on new items
    // starting at 1.
    Publish<I>()
        .Property(u"Bitmap", &I::GetBitmap, [](I* i, TNeoBitmap* v) { i->SetBitmap(v); })
        .Property(u"Scale", &I::GetScale, &I::SetScale).Stored([](I* i) { return i->GetScale() != 1; })
        .Property(u"BitmapName", &I::GetBitmapName, &I::SetBitmapName);
    Publish<TNeoScaledBitmaps>().Property(u"OnChange", &TNeoScaledBitmaps::OnChange);
    RegisterClasses({TNeoScaledBitmap::StaticClass(), TNeoScaledBitmaps::StaticClass()});
  });
}

void RegisterNeoTypesUnit() {
  RegisterNeoGraphicsTypesUnit();
  RegisterUnit(u"NeoTypes", [] { RegisterNeoTypesRtti(); });
}
