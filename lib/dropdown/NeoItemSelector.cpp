/*
 * Implements a scrolling grid of selectable items out of a host control and a child panel. The
 * host owns the items, the appearance and the layout settings; the panel reads them through the
 * host, gives every item a rectangle, and paints and hit-tests by those rectangles. A change
 * reported by the item list reaches the panel's UpdateItems, which must have run before drawing or
 * mouse lookup can find an item. Selection, whether by click, key step or text lookup, ends in the
 * panel's SetItemIndex, whose event the host passes on as its own. The selected index and the hot
 * index are separate panel state, and the painting code lets the selected look win over the hot
 * one.
 */
#include "lib/dropdown/NeoItemSelector.h"

#include <algorithm>

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/gridutil/NeoGridUtilPaint.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

// ---------------------------------------------------------------------------------------------
// Items

void TSelectorItems::DoChange() {
  // Inside an update block a change is only remembered, so filling a long list costs one layout in
  // EndUpdate instead of one per item.
  if (GetUpdateCount() > 0) {
    FChangePending = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TSelectorItems::EndUpdate() {
  TOwnedCollection::EndUpdate();
  // The base call above has to lower the count first. With two nested blocks the inner call still
  // sees a count of 1 and returns, so only the outermost one reports, and only if something
  // changed.
  if (GetUpdateCount() > 0 || !FChangePending) return;
  // Cleared before the handler runs: a change the handler makes in an update block of its own is
  // then recorded afresh and not wiped afterwards.
  FChangePending = false;
  DoChange();
}

// Key 0 means "not measured". CaptionFontKey hands out keys from 1 upwards, so no real font can
// match it and the next layout measures the new text.
void TSelectorItem::CaptionChanged() { FCaptionFont = 0; }

// Succeeds only for the font key the size was stored under; on failure ASize is left untouched and
// the caller has to measure.
bool TSelectorItem::KnownCaptionSize(Integer AFont, TPoint& ASize) const {
  if (FCaptionFont == 0 || FCaptionFont != AFont) return false;
  ASize = FCaptionSize;
  return true;
}

void TSelectorItem::KeepCaptionSize(Integer AFont, TPoint ASize) {
  FCaptionFont = AFont;
  FCaptionSize = ASize;
}

void TSelectorItem::SetColor(TColor Value) {
  if (AssignChanged(FColor, Value)) Changed();
}

// A graphic that is present but empty counts as no picture, which lets ImageSizeOf and DrawImage
// fall back to the image list.
bool TSelectorItem::HasPicture() const {
  TGraphic* g = GetImage()->GetGraphic();
  return g && !g->GetEmpty();
}

void TSelectorItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSelectorItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->GetCaption());
  SetColor(s->FColor);
  SetImageIndex(s->GetImageIndex());
  SetImage(s->GetImage());
  SetEnabled(s->GetEnabled());
  SetHint(s->GetHint());
}

// ---------------------------------------------------------------------------------------------
// Appearance

TItemAppearance::TItemAppearance(TPersistent* AOwner) : FOwner(AOwner), FFont(std::make_unique<TFont>()) {
  FFont->SetName(u"Tahoma");
  FFont->OnChange = [this](TObject*) { Changed(); };
  SetColorStyle(scOffice2007);
  FColorSelectedText = 0x000000;
  FColorHotText = 0x000000;
  FBorderColorHot = clNone;
  FBorderColorSelected = clNone;
}

TItemAppearance::~TItemAppearance() {
  // The font is destroyed after this body, so it is detached first and cannot call Changed on an
  // object that is already being torn down.
  FFont->OnChange = nullptr;
}

void TItemAppearance::Changed() {
  if (OnChange) OnChange(this);
}

void TItemAppearance::SetColorField(TColor& Field, TColor Value) {
  if (AssignChanged(Field, Value)) Changed();
}

namespace {

// The twelve colours a named selection style sets, in the order of the preset table.
struct TItemPreset {
  TColor Hot, HotTo, MirrorHot, MirrorHotTo, BorderTop, BorderBottom, Border, Edge, Selected, SelectedTo,
      MirrorSelected, MirrorSelectedTo;
};

// Returns null for scCustom, which tells SetColorStyle to leave the present colours alone. The
// tables are filled by position, so reordering the fields of TItemPreset would silently exchange
// colours.
const TItemPreset* PresetOf(TSelectionColorStyle Style) {
  static const TItemPreset office2007{0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF,
                                      0x8DD7D3, 0xC3D9DF, 0xA6FFFB, 0x04B9F4, 0x15C1FB, 0x68E3F9};
  static const TItemPreset vista{0xFDF8F1, 0xFCEFD5, clNone,   clNone,   0xFDFBF6, 0xFDF5E7,
                                 0xFDDE99, 0xFCEDCB, 0xFAEEDE, 0xFAE3B4, clNone,   clNone};
  static const TItemPreset windows7{0xFCEBDC, 0xFCDBC1, clNone,   clNone,   0xFDF4EB, 0xFDEADB,
                                    0xCEA27D, 0xE0C5AE, 0xF9D8B9, 0xFBCAA2, clNone,   clNone};
  switch (Style) {
    case scOffice2007: return &office2007;
    case scWindowsVista: return &vista;
    case scWindows7: return &windows7;
    case scCustom: break;
  }
  return nullptr;
}

}  // namespace

// Loads a preset only when the style really changes; naming the current style again does not bring
// back preset colours that were edited since. The text colours and the separate hot and selected
// border colours belong to no preset and keep their values.
void TItemAppearance::SetColorStyle(TSelectionColorStyle Value) {
  if (!AssignChanged(FColorStyle, Value)) return;
  const TItemPreset* p = PresetOf(Value);
  if (!p) return;
  FColorHot = p->Hot;
  FColorHotTo = p->HotTo;
  FColorMirrorHot = p->MirrorHot;
  FColorMirrorHotTo = p->MirrorHotTo;
  FBorderColorTop = p->BorderTop;
  FBorderColorBottom = p->BorderBottom;
  FBorderColor = p->Border;
  FEdgeColor = p->Edge;
  FColorSelected = p->Selected;
  FColorSelectedTo = p->SelectedTo;
  FColorMirrorSelected = p->MirrorSelected;
  FColorMirrorSelectedTo = p->MirrorSelectedTo;
}

void TItemAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TItemAppearance*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FColorHot = s->FColorHot;
  FColorHotTo = s->FColorHotTo;
  FColorMirrorHot = s->FColorMirrorHot;
  FColorMirrorHotTo = s->FColorMirrorHotTo;
  FBorderColorTop = s->FBorderColorTop;
  FBorderColorBottom = s->FBorderColorBottom;
  FBorderColor = s->FBorderColor;
  FEdgeColor = s->FEdgeColor;
  FColorSelected = s->FColorSelected;
  FColorSelectedTo = s->FColorSelectedTo;
  FColorMirrorSelected = s->FColorMirrorSelected;
  FColorMirrorSelectedTo = s->FColorMirrorSelectedTo;
  FFont->Assign(s->FFont.get());
  SetColorStyle(s->FColorStyle);
  FColorSelectedText = s->FColorSelectedText;
  FColorHotText = s->FColorHotText;
  FBorderColorHot = s->FBorderColorHot;
  FBorderColorSelected = s->FBorderColorSelected;
}

// ---------------------------------------------------------------------------------------------
// Panel

TCustomItemSelector::TCustomItemSelector(TComponent* AOwner) : TCustomControl(AOwner) {
  // The owner must be the host, because the getters below dereference this pointer without a test.
  // Any other owner, or none, ends in the exception.
  FNeoItemSelector = dynamic_cast<TNeoCustomItemSelector*>(AOwner);
  if (!FNeoItemSelector) throw Exception(u"Invalid parent");
  SetParentColor(true);
}

// These getters ask the host each time instead of keeping copies, so a changed setting needs no
// second update in the panel.
Integer TCustomItemSelector::GetColumns() const { return FNeoItemSelector->GetColumns(); }
TSelectorItems* TCustomItemSelector::GetItems() const { return FNeoItemSelector->GetItems(); }
TSelectorType TCustomItemSelector::GetSelectorType() const { return FNeoItemSelector->GetSelectorType(); }
TItemLayout TCustomItemSelector::GetItemLayout() const { return FNeoItemSelector->GetItemLayout(); }
TCustomImageList* TCustomItemSelector::GetImages() const { return FNeoItemSelector->GetImages(); }
Integer TCustomItemSelector::GetColorBoxWidth() const { return FNeoItemSelector->GetColorBoxWidth(); }
Integer TCustomItemSelector::GetColorBoxHeight() const { return FNeoItemSelector->GetColorBoxHeight(); }
TSelectionColorStyle TCustomItemSelector::GetItemColorStyle() const {
  return FNeoItemSelector->GetItemAppearance()->GetColorStyle();
}
TColor TCustomItemSelector::GetItemColorHot() const { return FNeoItemSelector->GetItemAppearance()->GetColorHot(); }
TColor TCustomItemSelector::GetItemColorHotTo() const {
  return FNeoItemSelector->GetItemAppearance()->GetColorHotTo();
}
TColor TCustomItemSelector::GetItemColorSelected() const {
  return FNeoItemSelector->GetItemAppearance()->GetColorSelected();
}
TColor TCustomItemSelector::GetItemColorSelectedTo() const {
  return FNeoItemSelector->GetItemAppearance()->GetColorSelectedTo();
}

bool TCustomItemSelector::IsValidIndex(Integer Index) const {
  return Index >= 0 && Index < GetItems()->GetCount();
}

// The range test comes first and guards the item access; -1 from ItemAtPos therefore simply gives
// false.
bool TCustomItemSelector::IsEnabledItem(Integer Index) const {
  return IsValidIndex(Index) && Item(Index)->GetEnabled();
}

TSelectorItem* TCustomItemSelector::Item(Integer Index) const { return GetItems()->GetItems(Index); }

Single TCustomItemSelector::Scale() { return DropDownDPIScale(this); }

// Starts from the unscaled appearance font on every call, so repeated calls do not add up: a
// height of -12 at scale 1.5 gives -18 each time. Assign also brings the font's own colour along,
// which is why DrawItem sets its text colour after this call.
void TCustomItemSelector::SetScaledFont(TCanvas* Canvas) {
  TFont* font = FNeoItemSelector->GetItemAppearance()->GetFont();
  Canvas->GetFont()->Assign(font);
  Canvas->GetFont()->SetHeight(static_cast<Integer>(Round(font->GetHeight() * Scale())));
}

// Uses the same precedence as DrawImage: an item's own picture first, then the image list if the
// index is not negative, else no image at all. If the two differed, space would be reserved for
// one image and another drawn.
TSize TCustomItemSelector::ImageSizeOf(TSelectorItem* It) const {
  if (It->HasPicture()) return TSize{It->GetImage()->GetWidth(), It->GetImage()->GetHeight()};
  TCustomImageList* images = GetImages();
  if (images && It->GetImageIndex() >= 0) return TSize{images->GetWidth(), images->GetHeight()};
  return TSize{0, 0};
}

// Ignores disabled items and clears the selection on a negative value without firing OnItemSelect.
// Setting the index that is already selected still redraws and fires, so a click on the chosen
// item is reported too.
void TCustomItemSelector::SetItemIndex(Integer Value) {
  if (IsValidIndex(Value) && !Item(Value)->GetEnabled()) return;
  // An index past the last item would reach OnItemSelect and the pickers' lookups of that item.
  if (Value >= GetItems()->GetCount()) return;
  // The old item is only invalidated and repainted with the next paint message, by which time it
  // no longer matches FItemIndex and gets its plain background.
  if (FItemIndex >= 0 && Value != FItemIndex) {
    Integer old = FItemIndex;
    FItemIndex = -1;
    InvalidateItem(old);
  }
  // Stored before DrawItem, because PaintBackground recognises the selected item by comparing with
  // this field.
  FItemIndex = Value;
  if (Value < 0) return;
  if (HandleAllocated()) DrawItem(Value, GetCanvas());
  if (OnItemSelect) OnItemSelect(this);
}

// Moves the highlight without firing an event; a negative index removes it. The early return keeps
// repeated calls for the same item from redrawing it.
void TCustomItemSelector::SetItemHot(Integer Index) {
  if (Index == FItemHot) return;
  if (IsValidIndex(Index) && !Item(Index)->GetEnabled()) return;
  if (FItemHot >= 0) {
    Integer old = FItemHot;
    FItemHot = -1;
    InvalidateItem(old);
  }
  FItemHot = Index;
  if (Index >= 0 && HandleAllocated()) DrawItem(Index, GetCanvas());
}

void TCustomItemSelector::SelectFirst() {
  if (GetItems()->GetCount() > 0) SetItemIndex(0);
}

void TCustomItemSelector::SelectLast() {
  if (GetItems()->GetCount() > 0) SetItemIndex(GetItems()->GetCount() - 1);
}

// With nothing selected the step starts at item 0, and at the last item it stays there without
// wrapping: three enabled items go -1, 0, 1, 2, 2.
void TCustomItemSelector::SelectNext() {
  Integer count = GetItems()->GetCount();
  if (count == 0) return;
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex < count - 1) SetItemIndex(FItemIndex + 1);
}

void TCustomItemSelector::SelectPrevious() {
  if (GetItems()->GetCount() == 0) return;
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

// Moves only the highlight; unlike SelectNext it neither changes the selection nor fires
// OnItemSelect.
void TCustomItemSelector::HotNext() {
  Integer count = GetItems()->GetCount();
  if (count == 0) return;
  if (FItemHot < 0) SetItemHot(0);
  else if (FItemHot < count - 1) SetItemHot(FItemHot + 1);
}

void TCustomItemSelector::HotPrevious() {
  if (GetItems()->GetCount() == 0) return;
  if (FItemHot < 0) SetItemHot(0);
  else if (FItemHot > 0) SetItemHot(FItemHot - 1);
}

// Searches from the selected item to the end and then from the top, so repeating a search steps
// through the matches. With Red, Blue and Rose and item 0 selected, "R" finds item 2, and the same
// call again comes round to item 0. S must already be upper case, since only the captions are
// converted here.
bool TCustomItemSelector::LookupItem(const String& S) {
  Integer count = GetItems()->GetCount();
  if (count == 0) return false;
  // "Begins with" as Pos = 1: an empty S is found nowhere. A disabled item cannot be selected, so
  // it does not match (it would report a find that selects nothing).
  auto matches = [&](Integer Index) {
    if (!Item(Index)->GetEnabled()) return false;
    // Markup and outer blanks are removed before comparing, so "<b>Red</b>" is found by "RE".
    String key = AnsiUpperCase(Trim(HtmlToPlainText(Item(Index)->GetCaption())));
    return Pos(S, key) == 1;
  };
  Integer start = std::max(FItemIndex, 0);
  for (Integer i = start; i < count; ++i)
    if (i != FItemIndex && matches(i)) {
      SetItemIndex(i);
      return true;
    }
  // A start of 0 means the first pass has already covered the whole list, so a second one could
  // find nothing new among the other items.
  if (start == 0) return false;
  for (Integer i = 0; i < count; ++i)
    if (matches(i)) {
      SetItemIndex(i);
      return true;
    }
  return false;
}

// Takes panel client coordinates and returns -1 between or beyond the items. PtInRect leaves out
// the right and bottom edges, so of two neighbours sharing an edge only one can match.
Integer TCustomItemSelector::ItemAtPos(Integer X, Integer Y) {
  TPoint p{X, Y};
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    TRect r = Item(i)->GetRect();
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

TRect TCustomItemSelector::GetItemRect(Integer Index) {
  if (!IsValidIndex(Index)) return TRect{-1, -1, -1, -1};
  return Item(Index)->GetRect();
}

// Needs a window, so without one it does nothing; the first paint draws all the state anyway.
void TCustomItemSelector::InvalidateItem(Integer Index) {
  if (!IsValidIndex(Index) || !HandleAllocated()) return;
  TRect r = Item(Index)->GetRect();
  InvalidateRect(GetHandle(), &r, TRUE);
}

TRect TCustomItemSelector::GetItemArea() {
  TRect r = GetClientRect();
  InflateRect(&r, -FOffSetX, -FOffSetY);
  return r;
}

// The false argument makes the text routine measure only, and the result comes back through size.
// DrawCaption makes the same call with true to draw.
TPoint TCustomItemSelector::MeasureCaption(TCanvas* Canvas, const String& Caption, TRect R) {
  TPoint size{0, 0};
  DrawHTMLItemText(Canvas, Caption, R, size, HandleAllocated() ? GetHandle() : nullptr, false, GetImages());
  return size;
}

// Keys of every panel come from one counter, so an item never takes another font's size for its own.
Integer TCustomItemSelector::CaptionFontKey(TCanvas* Canvas) {
  // Joins every font property that is checked here, and the canvas resolution, into one text and
  // takes a new number when that text differs from the last one. Only the last font is remembered,
  // so switching from A to B and back gives A a new key: that costs a fresh measurement but cannot
  // yield a stale size.
  static Integer lastKey = 0;
  const TFont* f = Canvas->GetFont();
  const String font = f->GetName() + u'|' + IntToStr(f->GetHeight()) + u'|' + IntToStr(Integer(f->GetStyle().ToBits())) +
                      u'|' + IntToStr(f->GetCharset()) + u'|' + IntToStr(Integer(f->GetPitch())) + u'|' +
                      IntToStr(Integer(f->GetQuality())) + u'|' + IntToStr(f->GetOrientation()) + u'|' +
                      IntToStr(f->GetPixelsPerInch()) + u'|' +
                      IntToStr(GetDeviceCaps(Canvas->GetHandle(), LOGPIXELSY));
  if (FCaptionFontKey == 0 || font != FCaptionFont) {
    FCaptionFont = font;
    FCaptionFontKey = ++lastKey;
  }
  return FCaptionFontKey;
}

// Plain text measures the same in the same font every time; markup may name pictures and
// controls whose sizes can change, so it is measured at every layout.
TPoint TCustomItemSelector::CaptionSize(TCanvas* Canvas, TSelectorItem* It, Integer FontKey) {
  const String& caption = It->GetCaption();
  // A "<" or "&" anywhere is enough to treat the caption as markup, even if it is meant literally;
  // the only cost is measuring it again.
  const bool plain = caption.find_first_of(u"<&") == String::npos;
  TPoint size;
  if (plain && It->KnownCaptionSize(FontKey, size)) return size;
  size = MeasureCaption(Canvas, caption, TRect{0, 0, 1000, 500});
  if (plain) It->KeepCaptionSize(FontKey, size);
  return size;
}

// All cells get one common size, built from the widest and the tallest image and caption found
// separately, so the two may come from different items.
TSize TCustomItemSelector::GetItemSize() {
  TSize size{0, 0};
  // The handler's size replaces the whole calculation and is used as it comes, which is why
  // GetVisibleItemCount has to allow for a height of 0.
  if (FNeoItemSelector->OnItemSize) {
    FNeoItemSelector->OnItemSize(this, size);
    return size;
  }
  bool color = GetSelectorType() == stColor;
  Integer iw = color ? GetColorBoxWidth() : 0, ih = color ? GetColorBoxHeight() : 0;
  // Measured on the panel when it has a window, else on a memory canvas of the same resolution.
  TBitmap scratch;
  TCanvas* canvas = HandleAllocated() ? GetCanvas() : scratch.GetCanvas();
  SetScaledFont(canvas);
  const Integer fontKey = CaptionFontKey(canvas);
  Integer tw = 0, th = 0;
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    TSelectorItem* it = Item(i);
    if (!color) {
      TSize image = ImageSizeOf(it);
      iw = std::max(iw, image.cx);
      ih = std::max(ih, image.cy);
    }
    // The font is already scaled: its measured width is the scaled width.
    TPoint text = CaptionSize(canvas, it, fontKey);
    tw = std::max(tw, text.x);
    th = std::max(th, text.y);
  }
  // Four spare pixels, added only if some caption has a width, so a grid of bare images is not
  // widened.
  if (tw > 0) tw += 4;
  if (GetItemLayout() == ilCaptionLeft || GetItemLayout() == ilCaptionRight) {
    // Image and caption side by side: widths add up, the height is that of the taller one. With an
    // offset of 4, a gap of 4, images 16 wide and text 50 wide, the width is 8 + 16 + 4 + 54 = 82.
    // The gap is left out when there is no image or no text.
    size.cx = 2 * FItemOffSetX + iw;
    if (tw > 0) size.cx += (iw > 0 ? FCaptionGap : 0) + tw;
    size.cy = std::max(ih, th) + 2 * FItemOffSetY;
  } else {
    // Caption above or below: here the heights add up and the wider part sets the width.
    size.cx = std::max(iw, tw) + 2 * FItemOffSetX;
    size.cy = 2 * FItemOffSetY + ih;
    if (th >= 1) size.cy += (ih > 0 ? FCaptionGap : 0) + th;
  }
  return size;
}

void TCustomItemSelector::UpdateItems() {
  Integer count = GetItems()->GetCount();
  if (count == 0) {
    // An empty list still gets a usable area, the same 100 by 50 that GetPanelSize reports when
    // there is no panel.
    SetWidth(100);
    SetHeight(50);
    return;
  }
  // The highlight is dropped because after a change its index may stand for another item or for
  // none.
  FItemHot = -1;
  TSize size = GetItemSize();
  // Only the left and top of this area are used below, so the layout does not depend on the
  // panel's present size, which it is about to set.
  TRect area = GetItemArea();
  Integer l = area.left, t = area.top, x = l, y = t, column = 0, maxX = 0;
  // Fills row by row. Five items of 80 by 20 in two columns with margins of 2 start at (2,2),
  // (82,2), (2,22), (82,22) and (2,42). The panel becomes 82 + 80 + 2 = 164 wide and 42 + 20 + 2 =
  // 64 high.
  for (Integer i = 0; i < count; ++i) {
    Item(i)->SetRect(TRect{x, y, x + size.cx, y + size.cy});
    ++column;
    // Leaves before x and y move on, so y still names the last used row. With four items in two
    // columns, going on would add an empty third row to the height.
    if (i == count - 1) break;
    if (column < GetColumns()) {
      x += size.cx;
    } else {
      // The start of the rightmost column has to be kept here, since x is reset and the last row
      // may be shorter than the others.
      maxX = std::max(maxX, x);
      x = l;
      y += size.cy;
      column = 0;
    }
  }
  SetHeight(y + size.cy + t);
  SetWidth(std::max(maxX, x) + size.cx + l);
}

namespace {

// The colours of one item's background.
struct TItemBackground {
  TColor Border, BorderTop, BorderBottom, Edge;
  TColor Fill = clNone, FillTo = clNone, Mirror = clNone, MirrorTo = clNone;
  bool Stateful = false;

  void Take(TColor AFill, TColor AFillTo, TColor AMirror, TColor AMirrorTo, TColor ABorder) {
    Fill = AFill;
    FillTo = AFillTo;
    Mirror = AMirror;
    MirrorTo = AMirrorTo;
    // A border colour of its own replaces the whole set of edge lines. Clearing BorderTop is also
    // the signal by which PaintBackground picks the simple gradient frame over the tab shape.
    if (ABorder != clNone) {
      Border = ABorder;
      BorderTop = BorderBottom = Edge = clNone;
    }
    Stateful = true;
  }
};

}  // namespace

void TCustomItemSelector::PaintBackground(Integer Index, TCanvas* Canvas) {
  TItemAppearance* a = FNeoItemSelector->GetItemAppearance();
  TItemBackground b{a->GetBorderColor(), a->GetBorderColorTop(), a->GetBorderColorBottom(), a->GetEdgeColor()};
  if (Index == FItemHot)
    b.Take(a->GetColorHot(), a->GetColorHotTo(), a->GetColorMirrorHot(), a->GetColorMirrorHotTo(),
           a->GetBorderColorHot());
  // Comes after the hot case so that the selected fills win when an item is both. The hot border
  // colour survives in that case if the selected one is clNone, because Take then leaves the
  // border fields alone.
  if (Index == FItemIndex)
    b.Take(a->GetColorSelected(), a->GetColorSelectedTo(), a->GetColorMirrorSelected(),
           a->GetColorMirrorSelectedTo(), a->GetBorderColorSelected());
  TRect r = Item(Index)->GetRect();
  // A plain item is filled too and not left out: this is what wipes an earlier highlight when the
  // item is drawn straight onto the panel.
  if (!b.Stateful) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(GetColor());
    Canvas->FillRect(r);
  } else if (b.BorderTop == clNone) {
    DrawGradientRect(Canvas, r, b.Fill, true, 1, b.Border, b.FillTo);
  } else {
    PaintTabShape(Canvas, b.Fill, b.FillTo, 0, r, b.BorderBottom, b.Edge, GetColor(), b.BorderTop, b.Border,
                  b.MirrorTo, b.Mirror);
  }
}

// Adds the index and canvas checks that PaintBackground does not make itself.
void TCustomItemSelector::DrawItemBackground(Integer Index, TCanvas* Canvas) {
  if (!IsValidIndex(Index) || !Canvas) return;
  PaintBackground(Index, Canvas);
}

// Tells whether anything was drawn; DrawItem moves the caption aside only then. A colour box
// ignores pictures and image list altogether.
bool TCustomItemSelector::DrawImage(TCanvas* Canvas, TSelectorItem* It, Integer X, Integer Y, TSize Size,
                                    TColor BoxColor) {
  if (GetSelectorType() == stColor) {
    Canvas->GetPen()->SetColor(clBlack);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(BoxColor);
    Canvas->Rectangle(X, Y, X + Size.cx, Y + Size.cy);
    return true;
  }
  if (It->HasPicture()) {
    Canvas->Draw(X, Y, It->GetImage()->GetGraphic());
    return true;
  }
  if (GetImages() && It->GetImageIndex() >= 0) {
    GetImages()->Draw(Canvas, X, Y, It->GetImageIndex(), It->GetEnabled());
    return true;
  }
  return false;
}

void TCustomItemSelector::DrawCaption(TCanvas* Canvas, const String& Caption, TRect R, bool Center) {
  if (Caption.empty()) return;
  if (Center) {
    TPoint m = MeasureCaption(Canvas, Caption, R);
    // Moves the text down by half the free height: 14 high in an area of 20 starts 3 lower. Text
    // taller than its area stays at the top, so its beginning remains visible.
    if (m.y < R.bottom - R.top) R.top += (R.bottom - R.top - m.y) / 2;
  }
  TPoint size{};
  // A clear brush keeps the text from painting over the gradient behind it.
  Canvas->GetBrush()->SetStyle(bsClear);
  DrawHTMLItemText(Canvas, Caption, R, size, HandleAllocated() ? GetHandle() : nullptr, true, GetImages());
}

// Draws the background first and then either hands the rest to OnDrawItem or draws image and
// caption itself. A handler therefore paints onto the finished hot or selected background and has
// to supply all of the content.
void TCustomItemSelector::DrawItem(Integer Index, TCanvas* Canvas) {
  if (!IsValidIndex(Index) || !Canvas) return;
  TSelectorItem* it = Item(Index);
  TRect r = it->GetRect();
  // A rectangle lying wholly to the left of the panel, like the one GetItemRect returns for a bad
  // index, has nothing to show.
  if (r.left < 0 && r.right < 0) return;
  PaintBackground(Index, Canvas);
  if (FNeoItemSelector->OnDrawItem) {
    FNeoItemSelector->OnDrawItem(this, Canvas, r, Index);
    return;
  }
  TItemAppearance* a = FNeoItemSelector->GetItemAppearance();
  Single scale = Scale();
  bool color = GetSelectorType() == stColor;
  TSize image = color ? TSize{static_cast<Integer>(Round(GetColorBoxWidth() * scale)),
                              static_cast<Integer>(Round(GetColorBoxHeight() * scale))}
                      : ImageSizeOf(it);
  // Both c, for the caption, and b, for the image, start as the item's inner area; each layout
  // below then moves or trims them against each other.
  TRect c = r;
  InflateRect(&c, -FItemOffSetX, -FItemOffSetY);
  TRect b = c;
  SetScaledFont(Canvas);
  TColor text = a->GetFont()->GetColor();
  // The same order as in PaintBackground: the selected colour is set last and wins over the hot
  // one, so text and background stay matched.
  if (Index == FItemHot) text = a->GetColorHotText();
  if (Index == FItemIndex) text = a->GetColorSelectedText();
  Canvas->GetFont()->SetColor(text);
  // An item without a colour shows its box in whatever colour the background painting left in the
  // brush, so this must be read after PaintBackground and before the caption is drawn.
  TColor box = it->GetColor() != clNone ? it->GetColor() : Canvas->GetBrush()->GetColor();
  const String& caption = it->GetCaption();
  // A colour box sits at the top of its area, pictures and list images are centred in its height.
  auto imageTop = [&](TRect B) { return color ? B.top : B.top + (B.bottom - B.top - image.cy) / 2; };
  switch (GetItemLayout()) {
    case ilCaptionLeft: {
      // The image's width is taken off before measuring, so a long caption breaks or ends before
      // it. The image then follows the measured text and does not stick to the right edge: text 50
      // wide and a gap of 4 put it 54 from the left.
      c.right -= image.cx;
      TPoint m = caption.empty() ? TPoint{0, 0} : MeasureCaption(Canvas, caption, c);
      DrawCaption(Canvas, caption, c, true);
      b.left = c.left + m.x + FCaptionGap;
      DrawImage(Canvas, it, b.left, imageTop(b), image, box);
      break;
    }
    case ilCaptionRight:
      // Without an image the caption keeps the full width and starts at the left edge, so no hole
      // is left for a picture that is not there.
      if (DrawImage(Canvas, it, b.left, imageTop(b), image, box)) c.left = b.left + image.cx + FCaptionGap;
      DrawCaption(Canvas, caption, c, true);
      break;
    case ilCaptionTop:
      if (!caption.empty()) {
        // Keeps the image's height free below the caption; the image then goes right under the
        // measured text, not to the bottom of the cell.
        c.bottom -= image.cy;
        TPoint m = MeasureCaption(Canvas, caption, c);
        DrawCaption(Canvas, caption, c, false);
        b.top = c.top + m.y + FCaptionGap;
      } else {
        // With no caption above it the image is centred in the full height.
        b.top += (b.bottom - b.top - image.cy) / 2;
      }
      b.left += (b.right - b.left - image.cx) / 2;
      DrawImage(Canvas, it, b.left, b.top, image, box);
      break;
    case ilCaptionBottom:
      // Centred vertically only without a caption; otherwise the image stays at the top and the
      // caption starts one gap below it.
      if (caption.empty()) b.top += (b.bottom - b.top - image.cy) / 2;
      b.left += (b.right - b.left - image.cx) / 2;
      if (DrawImage(Canvas, it, b.left, b.top, image, box)) c.top = b.top + image.cy + FCaptionGap;
      DrawCaption(Canvas, caption, c, false);
      break;
  }
}

void TCustomItemSelector::DrawItems(TCanvas* Canvas) {
  // Items wholly outside the canvas's clip would leave no pixel: thousands of items scroll by
  // drawing only the few in view.
  HDC dc = Canvas ? Canvas->GetHandle() : nullptr;
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    TRect r = Item(i)->GetRect();
    if (dc && !RectVisible(dc, &r)) continue;
    DrawItem(i, Canvas);
  }
}

// The two events let a handler draw beneath and above all items. They surround full paints only:
// SetItemIndex and SetItemHot draw a single item directly, without them.
void TCustomItemSelector::Paint() {
  TCanvas* canvas = GetCanvas();
  if (FNeoItemSelector->OnBeforeDrawItems) FNeoItemSelector->OnBeforeDrawItems(this, canvas);
  DrawItems(canvas);
  if (FNeoItemSelector->OnAfterDrawItems) FNeoItemSelector->OnAfterDrawItems(this, canvas);
}

void TCustomItemSelector::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  Integer index = ItemAtPos(X, Y);
  // Clicks on disabled items and on empty space change nothing, so they do not clear the selection
  // either.
  if (IsEnabledItem(index)) SetItemIndex(index);
}

void TCustomItemSelector::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  Integer index = ItemAtPos(X, Y);
  if (index < 0) {
    SetItemHot(-1);
    return;
  }
  // Movement within the highlighted item stops here, before its hint could be cancelled on every
  // mouse message.
  if (index == FItemHot) return;
  // A disabled item takes the highlight away from the previous one but still supplies its hint
  // below.
  SetItemHot(IsEnabledItem(index) ? index : -1);
  SetHint(Item(index)->GetHint());
  // Takes down the hint on display, which belongs to the item the mouse has just left.
  Application->CancelHint();
}

void TCustomItemSelector::Dispatch(TMessage& Message) {
  inherited::Dispatch(Message);
  if (Message.Msg == CM_MOUSELEAVE) SetItemHot(-1);
}

// ---------------------------------------------------------------------------------------------
// Host

TNeoCustomItemSelector::TNeoCustomItemSelector(TComponent* AOwner)
    : TScrollingWinControl(AOwner),
      FItems(std::make_unique<TSelectorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)) {
  FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
  RegisterNeoItemSelectorRtti();
  FItemAppearance->OnChange = [](TObject*) {};
  SetColor(clWindow);
  SetAutoScroll(true);
  // The panel reads items and appearance through the host, so both must exist by now; the member
  // initialisers above see to that.
  CreateSelectorPanel();
  UpdateSelectorPanel();
}

TNeoCustomItemSelector::~TNeoCustomItemSelector() {
  // The items are destroyed after this body, and a change they report on the way would otherwise
  // lay out a host that is half gone.
  FItems->OnChange = nullptr;
}

void TNeoCustomItemSelector::CreateSelectorPanel() {
  // A second call keeps the existing panel. The host is the panel's owner as well as its parent,
  // so the panel is freed together with it.
  if (FItemSelectorPanel) return;
  FItemSelectorPanel = new TCustomItemSelector(this);
  FItemSelectorPanel->SetParent(this);
  FItemSelectorPanel->OnItemSelect = [this](TObject* Sender) { DoItemSelect(Sender); };
}

void TNeoCustomItemSelector::UpdateSelectorPanel() {
  if (FItemSelectorPanel) FItemSelectorPanel->UpdateItems();
}

void TNeoCustomItemSelector::ItemsChanged(TObject*) { UpdateSelectorPanel(); }

void TNeoCustomItemSelector::DoItemSelect(TObject*) {
  // Passes the host as sender, so listeners do not get to see the inner panel.
  if (OnItemSelect) OnItemSelect(this);
}

void TNeoCustomItemSelector::SetColumns(Integer Value) {
  // Zero and negative values are ignored; GetVisibleItemCount multiplies by the columns and would
  // report no items or a negative number.
  if (Value > 0) SetAndRelayout(FColumns, Value);
}

void TNeoCustomItemSelector::SetSelectorType(TSelectorType Value) { SetAndRelayout(FSelectorType, Value); }
void TNeoCustomItemSelector::SetColorBoxWidth(Integer Value) { SetAndRelayout(FColorBoxWidth, Value); }
void TNeoCustomItemSelector::SetColorBoxHeight(Integer Value) { SetAndRelayout(FColorBoxHeight, Value); }

void TNeoCustomItemSelector::SetImages(TCustomImageList* Value) {
  // Asks the list to announce its end, which is what brings the opRemove to Notification; without
  // it FImages would go on pointing to a freed list.
  if (Value) Value->FreeNotification(this);
  SetAndRelayout(FImages, Value);
}

void TNeoCustomItemSelector::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages && !GetComponentState().Contains(csDestroying))
    FImages = nullptr;
}

Integer TNeoCustomItemSelector::GetItemIndex() const {
  return FItemSelectorPanel ? FItemSelectorPanel->GetItemIndex() : -1;
}

void TNeoCustomItemSelector::SetItemIndex(Integer Value) {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->SetItemIndex(Value);
  // Scrolls to the index read back, not to Value: if the panel refused a disabled or too large
  // index, the item still selected is brought into view.
  ScrollItemInView(FItemSelectorPanel->GetItemIndex());
}

Integer TNeoCustomItemSelector::GetItemHot() const {
  return FItemSelectorPanel ? FItemSelectorPanel->GetItemHot() : -1;
}

// In this group the second argument names the index that the step changes: GetItemIndex for the
// selection, GetItemHot for the highlight.
void TNeoCustomItemSelector::SelectFirst() {
  MoveAndScroll(&TCustomItemSelector::SelectFirst, &TCustomItemSelector::GetItemIndex);
}
void TNeoCustomItemSelector::SelectLast() {
  MoveAndScroll(&TCustomItemSelector::SelectLast, &TCustomItemSelector::GetItemIndex);
}
void TNeoCustomItemSelector::SelectNext() {
  MoveAndScroll(&TCustomItemSelector::SelectNext, &TCustomItemSelector::GetItemIndex);
}
void TNeoCustomItemSelector::SelectPrevious() {
  MoveAndScroll(&TCustomItemSelector::SelectPrevious, &TCustomItemSelector::GetItemIndex);
}
void TNeoCustomItemSelector::HotNext() {
  MoveAndScroll(&TCustomItemSelector::HotNext, &TCustomItemSelector::GetItemHot);
}
void TNeoCustomItemSelector::HotPrevious() {
  MoveAndScroll(&TCustomItemSelector::HotPrevious, &TCustomItemSelector::GetItemHot);
}

bool TNeoCustomItemSelector::LookupItem(const String& S) {
  return FItemSelectorPanel && FItemSelectorPanel->LookupItem(S);
}

Integer TNeoCustomItemSelector::GetVisibleItemCount() {
  if (!FItemSelectorPanel || FItems->GetCount() == 0) return 0;
  TRect first = FItemSelectorPanel->GetItemRect(0);
  Integer itemHeight = first.bottom - first.top;
  // An OnItemSize handler may give a height of 0: no whole row fits then.
  if (itemHeight <= 0) return 0;
  // Sets 20 pixels aside for a visible horizontal scroll bar, which covers part of the bottom row.
  Integer height = GetHeight() - (GetHorzScrollBar()->IsScrollBarVisible() ? 20 : 0);
  // Evaluated from left to right so that only whole rows count: a height of 110 with items of 20
  // in 3 columns gives 5 * 3 = 15, where multiplying first would give 16.
  return height / itemHeight * FColumns;
}

TSize TNeoCustomItemSelector::GetPanelSize() {
  if (!FItemSelectorPanel) return TSize{100, 50};
  return TSize{FItemSelectorPanel->GetWidth(), FItemSelectorPanel->GetHeight()};
}

// Scrolls vertically by the least amount that shows the item with its margin, and not at all if it
// is already in view or there is no scroll bar.
void TNeoCustomItemSelector::ScrollItemInView(Integer Index) {
  if (!FItemSelectorPanel || Index < 0 || Index >= FItems->GetCount()) return;
  TControlScrollBar* bar = GetVertScrollBar();
  if (!bar->IsScrollBarVisible()) return;
  TRect r = FItemSelectorPanel->GetItemRect(Index);
  r.top -= bar->GetMargin();
  r.bottom += bar->GetMargin();
  // Converts from panel to host coordinates. Scrolling moves the panel, so its Top already
  // contains the current position, and the results below are offsets to add to it.
  OffsetRect(&r, FItemSelectorPanel->GetLeft(), FItemSelectorPanel->GetTop());
  Integer clientHeight = GetClientHeight();
  if (r.top < 0) {
    // The top is negative here, so adding it scrolls back: position 40 with a top of -15 becomes
    // 25.
    bar->SetPosition(bar->GetPosition() + r.top);
  } else if (r.bottom > clientHeight) {
    // An item taller than the view is cut to the view's height, so that its top edge is lined up
    // and not its bottom. Otherwise, in a view of 100, a bottom of 130 moves the position on by
    // 30.
    if (r.bottom - r.top > clientHeight) r.bottom = r.top + clientHeight;
    bar->SetPosition(bar->GetPosition() + r.bottom - clientHeight);
  }
}

void TNeoCustomItemSelector::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_VSCROLL:
      // Follows the thumb while it is being dragged, taking the position from the message itself.
      // The return keeps the inherited handling from processing the same message again.
      if (LOWORD(Message.WParam) == SB_THUMBTRACK) {
        GetVertScrollBar()->SetPosition(static_cast<SmallInt>(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
      }
      break;
    case WM_GETDLGCODE:
      // Claims all keys for this control; inside a dialog the arrows, Tab and Enter would
      // otherwise be used to move between controls or press the default button.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
      return;
  }
  inherited::Dispatch(Message);
}
