/*
 * Lays out, paints and tracks a calculator keypad whose keys are collection items drawn with a
 * glossy face. The default keys are added in a fixed order, and the layout finds them by that
 * index, so both tables must agree. Mouse events are turned into a key index, which moves the hot
 * or the down mark; painting reads these two marks to choose colours and glow. A click is reported
 * when the press and the release hit the same key. Changes to the keys or the appearance come back
 * to the panel through OnChange handlers.
 */
#include "lib/dropdown/NeoButtonPanel.h"

#include <algorithm>

#include "lib/base/NeoSetter.h"
#include "lib/dropdown/NeoDropDownUtils.h"
#include "lib/graphics/NeoGDIP.h"
#include "platform/ui/ImgList.h"

// ---------------------------------------------------------------------------------------------
// Keys

TCalcButtonItem::TCalcButtonItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FImage(std::make_unique<TPicture>()) {}

TCalcButtonItem::~TCalcButtonItem() = default;

// Stores the rectangle without raising a change, so a layout pass over all keys causes no repaint
// per key.
void TCalcButtonItem::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

// A picture can hold no graphic at all, or one without content; both count as no picture, and the
// image list gets its turn.
bool TCalcButtonItem::HasPicture() const {
  TGraphic* g = FImage->GetGraphic();
  return g && !g->GetEmpty();
}

// The position is not copied: it belongs to the target's own panel, where ArrangeButtons sets it.
void TCalcButtonItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TCalcButtonItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  FCaption = s->FCaption;
  FCaptionColor = s->FCaptionColor;
  FTag = s->FTag;
  FImageIndex = s->FImageIndex;
  FImage->Assign(s->FImage.get());
  FEnabled = s->FEnabled;
  FName = s->FName;
}

// The changed item is ignored, because the listener treats any change as one of the whole keypad.
void TCalcButtonItems::Update(TCollectionItem*) {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// Appearance

TButtonAppearance::TButtonAppearance() : FFont(std::make_unique<TFont>()) {
  RegisterNeoButtonPanelRtti();
  // Size and style are set before the handler is attached, so building the default font reports
  // nothing.
  FFont->SetSize(10);
  FFont->SetStyle(TFontStyles{fsBold});
  FFont->OnChange = [this](TObject*) { Changed(); };
}

// The handler captures this object, so it is detached before the font is destroyed.
TButtonAppearance::~TButtonAppearance() { FFont->OnChange = nullptr; }

void TButtonAppearance::Changed() {
  if (OnChange) OnChange(this);
}

// Setting a colour to the value it already has causes no event and so no repaint.
void TButtonAppearance::SetColorField(TColor& Field, TColor Value) {
  if (AssignChanged(Field, Value)) Changed();
}

// Writes the colour fields directly and reports once at the end, even if nothing differed. The
// font can add a report of its own, since its OnChange also leads to Changed.
void TButtonAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TButtonAppearance*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = s->FColor;
  FColorTo = s->FColorTo;
  FShineColor = s->FShineColor;
  FColorHot = s->FColorHot;
  FColorHotTo = s->FColorHotTo;
  FGlowColorHot = s->FGlowColorHot;
  FColorDown = s->FColorDown;
  FColorDownTo = s->FColorDownTo;
  FGlowColorDown = s->FGlowColorDown;
  FColorChecked = s->FColorChecked;
  FColorCheckedTo = s->FColorCheckedTo;
  FColorDisabled = s->FColorDisabled;
  FColorDisabledTo = s->FColorDisabledTo;
  FBorderColor = s->FBorderColor;
  FBorderColorHot = s->FBorderColorHot;
  FBorderColorDown = s->FBorderColorDown;
  FBorderColorChecked = s->FBorderColorChecked;
  FFont->Assign(s->FFont.get());
  FTextColor = s->FTextColor;
  FSpecialTextColor = s->FSpecialTextColor;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// The glossy key

namespace {

using namespace NeoGDIP;

// Alpha with the colour's three low bytes (red, green, blue of a TColor); clNone counts as white.
ARGB Translucent(TColor Color, Byte Alpha) {
  // The casts to Byte drop everything above the low eight bits. With alpha 160, 0x000080 gives red
  // 128, green 0, blue 0; clNone, 0x1FFFFFFF, gives three times 255. A system colour index is not
  // looked up here, so callers pass plain colours.
  auto c = static_cast<Cardinal>(Color);
  return PackARGB(Alpha, static_cast<Byte>(c), static_cast<Byte>(c >> 8), static_cast<Byte>(c >> 16));
}

TGPRectF RectF(Integer X, Integer Y, Integer W, Integer H) {
  return TGPRectF{static_cast<Single>(X), static_cast<Single>(Y), static_cast<Single>(W), static_cast<Single>(H)};
}

// Fills Fill with a linear gradient laid over Area. GDI+ refuses a gradient over an empty area.
void FillGradient(TGPGraphics& G, TGPRectF Area, TGPRectF Fill, ARGB From, ARGB To, LinearGradientMode Mode) {
  if (Area.Width <= 0 || Area.Height <= 0 || Fill.Width <= 0 || Fill.Height <= 0) return;
  // Area sets where the gradient starts and ends, Fill what is painted. Keeping them apart lets
  // the gradient run a little past the filled part, so that the brush does not start its pattern
  // again at the edge.
  TGPLinearGradientBrush brush(Area, From, To, Mode);
  G.FillRectangle(&brush, Fill);
}

// One area of the glow: a rectangle path from (L, T) to (R, B) filled with its own gradient.
void FillGlowArea(TGPGraphics& G, TRect A, TColor Glow, LinearGradientMode Mode, Byte From, Byte To) {
  // The TRect holds corners while RectF takes a width and a height, hence the subtractions.
  TGPRectF area = RectF(A.left, A.top, A.right - A.left, A.bottom - A.top);
  if (area.Width <= 0 || area.Height <= 0) return;
  TGPLinearGradientBrush brush(area, Translucent(Glow, From), Translucent(Glow, To), Mode);
  TGPGraphicsPath path;
  path.AddRectangle(area);
  G.FillPath(&brush, &path);
}

}  // namespace

// Paints from back to front: two face halves, shine, white line, inner frame, border, then the
// glow. Later layers cover earlier ones, so the order matters. The glow lies outside R, up to 8
// pixels away, and a caller that wants to erase it must repaint that margin too.
void DrawGlossyButton(TCanvas* Canvas, TRect R, TColor BorderColor, TColor InnerBorderColor, TColor Color,
                      TColor ColorTo, TColor GlowColor, TColor ShineColor) {
  if (!Canvas) return;
  TGPGraphics g(Canvas->GetHandle());
  g.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
  const Integer l = R.left, t = R.top, r = R.right, b = R.bottom;
  // For a key from top 0 to bottom 31, mid is 15: the upper half has 15 rows and the lower area
  // the remaining 16.
  const Integer mid = t + (b - t) / 2, w = r - l;
  // Lower half, then the upper half in Color under a fading shine.
  FillGradient(g, RectF(l, mid, w - 1, b - mid), RectF(l, mid, w - 1, b - mid - 1), ColorToOpaqueARGB(Color),
               ColorToOpaqueARGB(ColorTo), LinearGradientModeVertical);
  TGPRectF upper = RectF(l, t, w - 1, mid - t);
  // Both ends are Color, so this is a flat coat; the visible fade comes from the shine above it,
  // whose alpha falls from 160 at the top to 90 at the middle.
  FillGradient(g, upper, upper, ColorToOpaqueARGB(Color), ColorToOpaqueARGB(Color), LinearGradientModeVertical);
  FillGradient(g, upper, upper, Translucent(ShineColor, 160), Translucent(ShineColor, 90),
               LinearGradientModeVertical);
  TGPPen white(ColorToOpaqueARGB(clWhite));
  g.DrawLine(&white, static_cast<Single>(l), static_cast<Single>(t + 1), static_cast<Single>(r),
             static_cast<Single>(t + 1));
  TGPPen inner(ColorToOpaqueARGB(InnerBorderColor));
  // Four points give three lines: down the left side, along the bottom and up the right side. The
  // top stays open for the white line already drawn there.
  const TGPPointF frame[] = {{static_cast<Single>(l + 1), static_cast<Single>(t + 2)},
                             {static_cast<Single>(l + 1), static_cast<Single>(b - 2)},
                             {static_cast<Single>(r - 1), static_cast<Single>(b - 2)},
                             {static_cast<Single>(r - 1), static_cast<Single>(t + 1)}};
  for (int i = 0; i < 3; ++i) g.DrawLine(&inner, frame[i].X, frame[i].Y, frame[i + 1].X, frame[i + 1].Y);
  TGPPen border(ColorToOpaqueARGB(BorderColor));
  // GDI+ draws the far edges at x + width and y + height. For R from (10, 20) to (50, 50) the
  // border runs along x = 10 and 50 and y = 20 and 49.
  g.DrawRectangle(&border, RectF(l, t, w, b - t - 1));
  // This test must come before the glow, because Translucent would turn clNone into white.
  if (GlowColor == clNone) return;
  TGPPen glowBorder(Translucent(GlowColor, 100));
  g.DrawRectangle(&glowBorder, RectF(l, t, w, b - t - 1));
  // Each strip is strongest, alpha 130, at the key and fades to 0 outwards. Left and top therefore
  // run from 0 to 130, right and bottom from 130 to 0.
  FillGlowArea(g, TRect{l - 8, t, l, b}, GlowColor, LinearGradientModeHorizontal, 0, 130);
  FillGlowArea(g, TRect{r - 1, t, r + 8, b}, GlowColor, LinearGradientModeHorizontal, 130, 0);
  FillGlowArea(g, TRect{l, t - 8, r, t}, GlowColor, LinearGradientModeVertical, 0, 130);
  FillGlowArea(g, TRect{l, b - 1, r, b + 7}, GlowColor, LinearGradientModeVertical, 130, 0);
  // The corners use diagonal gradients so that the strong end touches the key's corner. At the
  // lower left the backward diagonal starts at the upper right, which is where the key is.
  FillGlowArea(g, TRect{l - 6, b - 1, l, b + 5}, GlowColor, LinearGradientModeBackwardDiagonal, 130, 0);
  FillGlowArea(g, TRect{r, b, r + 5, b + 5}, GlowColor, LinearGradientModeForwardDiagonal, 130, 0);
  FillGlowArea(g, TRect{l - 6, t - 6, l, t}, GlowColor, LinearGradientModeForwardDiagonal, 0, 130);
  FillGlowArea(g, TRect{r, t - 6, r + 5, t}, GlowColor, LinearGradientModeBackwardDiagonal, 0, 130);
}

// ---------------------------------------------------------------------------------------------
// Panel

TCustomButtonPanel::TCustomButtonPanel(TComponent* AOwner)
    : TCustomControl(AOwner),
      FButtons(std::make_unique<TCalcButtonItems>(this)),
      FButtonAppearance(std::make_unique<TButtonAppearance>()) {
  FButtons->OnChange = [this](TObject* Sender) { Changed(Sender); };
  FButtonAppearance->OnChange = [this](TObject* Sender) { Changed(Sender); };
  // The keys overlap and are painted in several layers; buffering shows them only when complete.
  SetDoubleBuffered(true);
}

// Both handlers capture the panel and are cleared before its members go, so that emptying the
// collection cannot call into a half-destroyed panel.
TCustomButtonPanel::~TCustomButtonPanel() {
  FButtons->OnChange = nullptr;
  FButtonAppearance->OnChange = nullptr;
}

// With a drop-down attached the panel does not repaint itself on a change.
void TCustomButtonPanel::Changed(TObject*) {
  if (!FNeoDropDown) Invalidate();
}

void TCustomButtonPanel::Loaded() {
  inherited::Loaded();
  if (!FNeoDropDown) CreateDefaultButtons();
}

// The bounds are recomputed only for plCalculator; with another type the keys keep the places they
// have.
void TCustomButtonPanel::SetButtonPanelType(TButtonPanelType Value) {
  if (AssignChanged(FButtonPanelType, Value)) ArrangeButtons();
}

void TCustomButtonPanel::SetImages(TCustomImageList* Value) {
  if (!AssignChanged(FImages, Value)) return;
  // Asks the list to announce its destruction, so that Notification can clear the pointer before
  // it dangles.
  if (Value) Value->FreeNotification(this);
  ArrangeButtons();
}

void TCustomButtonPanel::SetEdit(TWinControl* Value) {
  FEdit = Value;
  if (Value) Value->FreeNotification(this);
}

// Drops references to components that are being freed. During the panel's own destruction this is
// skipped, as the fields are about to disappear anyway.
void TCustomButtonPanel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || GetComponentState().Contains(csDestroying)) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FEdit) FEdit = nullptr;
}

void TCustomButtonPanel::ClearButtons() { FButtons->Clear(); }

// Clearing comes first because CreateDefaultButtons adds keys only to an empty collection.
void TCustomButtonPanel::ResetButtons() {
  ClearButtons();
  CreateDefaultButtons();
}

// Leaves existing keys alone, so it can be called repeatedly without duplicates, and arranges them
// in either case.
void TCustomButtonPanel::CreateDefaultButtons() {
  if (FButtons->GetCount() == 0 && FButtonPanelType == plCalculator) {
    struct TKey {
      const char16_t* Caption;
      const char16_t* Name;
      Integer Tag;
      bool Special;
    };
    // The position in this table is the key's index, on which the grid in ArrangeButtons depends,
    // so rows must not be moved or inserted alone. The tag is a separate number: a digit key
    // carries its digit, the others 10 and up. The key "4", for example, has index 10 and tag 4.
    static const TKey keys[] = {
        {u"", u"BTN_ON", 30, false},      {u"Back", u"BTN_BACK", 31, true}, {u"CE", u"BTN_CE", 32, true},
        {u"C", u"BTN_C", 16, true},       {u"MC", u"BTN_MC", 33, true},     {u"MR", u"BTN_MR", 34, true},
        {u"MS", u"BTN_MS", 35, true},     {u"M+", u"BTN_M+", 36, true},     {u"0", u"BTN_0", 0, false},
        {u"1", u"BTN_1", 1, false},       {u"4", u"BTN_4", 4, false},       {u"7", u"BTN_7", 7, false},
        {u"8", u"BTN_8", 8, false},       {u"5", u"BTN_5", 5, false},       {u"2", u"BTN_2", 2, false},
        {u"+/-", u"BTN_+/-", 14, false},  {u".", u"BTN_.", 15, false},      {u"3", u"BTN_3", 3, false},
        {u"6", u"BTN_6", 6, false},       {u"9", u"BTN_9", 9, false},       {u"/", u"BTN_/", 13, true},
        {u"*", u"BTN_*", 12, true},       {u"-", u"BTN_-", 11, true},       {u"+", u"BTN_+", 10, true},
        {u"=", u"BTN_=", 17, true},       {u"1/x", u"BTN_1/x", 38, false},  {u"%", u"BTN_%", 18, false},
        {u"sqrt", u"BTN_sqrt", 37, true},
    };
    // Between these calls the collection holds back its updates, so adding 28 keys ends in one
    // notification instead of one for each step.
    FButtons->BeginUpdate();
    for (const TKey& k : keys) {
      TCalcButtonItem* key = FButtons->Add();
      key->SetCaption(k.Caption);
      key->SetName(k.Name);
      key->SetTag(k.Tag);
      key->SetSpecial(k.Special);
      key->SetCaptionColor(k.Special ? static_cast<TColor>(0x000080) : static_cast<TColor>(0xFFFFFF));
    }
    FButtons->EndUpdate();
  }
  ArrangeButtons();
}

// Negative amounts shrink the client rectangle on all four sides. A client area smaller than twice
// the offsets yields an inverted rectangle.
TRect TCustomButtonPanel::GetButtonArea() {
  TRect r = GetClientRect();
  InflateRect(&r, -FOffSetX, -FOffSetY);
  return r;
}

void TCustomButtonPanel::ArrangeButtons() {
  if (FButtonPanelType != plCalculator || FButtons->GetCount() == 0) return;
  const TRect a = GetButtonArea();
  const Integer gap = 4;
  // Six columns with two gaps and five rows with one gap share the area; the division drops the
  // remainder at the right and bottom. An area of 200 by 154 gives w = 192 / 6 = 32 and h = 150 /
  // 5 = 30.
  const Integer w = (a.right - a.left - 2 * gap) / 6, h = (a.bottom - a.top - gap) / 5;
  // Neighbouring keys overlap by one pixel so that their borders fall together, hence the - 1.
  // With h = 30 and a top of 0 the rows start at 0, 34, 63, 92 and 121.
  const Integer y0 = a.top, y1 = y0 + h + gap, y2 = y1 + h - 1, y3 = y2 + h - 1, y4 = y3 + h - 1;
  // The gaps follow the first and the fourth column. With w = 32 and a left of 0 the columns start
  // at 0, 36, 67, 98, 134 and 165.
  const Integer x0 = a.left, x1 = x0 + w + gap, x2 = x1 + w - 1, x3 = x2 + w - 1, x4 = x3 + w + gap,
                x5 = x4 + w - 1;
  // A keypad with fewer keys than the default set places the ones it has.
  auto place = [&](Integer Index, Integer X, Integer Y, Integer W) {
    if (IsValidIndex(Index)) FButtons->GetItems(Index)->SetBounds(X, Y, W, h);
  };
  // Keys by index in the rows y1 to y4, columns x0 to x5.
  static const Integer grid[4][6] = {
      {4, 11, 12, 19, 20, 27},
      {5, 10, 13, 18, 21, 26},
      {6, 9, 14, 17, 22, 25},
      {7, 8, 15, 16, 23, 24},
  };
  const Integer xs[6] = {x0, x1, x2, x3, x4, x5}, ys[4] = {y1, y2, y3, y4};
  for (Integer row = 0; row < 4; ++row)
    for (Integer col = 0; col < 6; ++col) place(grid[row][col], xs[col], ys[row], w);
  place(0, x0, y0, w);
  // Three wide keys share the top row from the second column to the right edge of the sixth. With
  // w = 30 that strip is 151 wide, so k = (151 - 8) / 3 = 47.
  const Integer right = x5 + w, x = x0 + w + gap, k = (right - x - 2 * gap) / 3;
  place(1, x, y0, k);
  place(2, x + k + gap, y0, k);
  // The last key takes what the division left over, so the row ends flush with the grid: 151 - 102
  // = 49 instead of 47.
  place(3, x + 2 * k + 2 * gap, y0, right - (x + 2 * k + 2 * gap));
}

// A key's own picture wins over the image list. DrawKeyContent chooses by the same rule, so
// measured and drawn images match; a key with neither counts as 0 by 0.
TSize TCustomButtonPanel::ImageSizeOf(TCalcButtonItem* Key) const {
  if (Key->HasPicture()) return TSize{Key->GetImage()->GetWidth(), Key->GetImage()->GetHeight()};
  if (FImages && Key->GetImageIndex() >= 0) return TSize{FImages->GetWidth(), FImages->GetHeight()};
  return TSize{0, 0};
}

// Finds one size that fits every key. The largest image and the largest caption are taken
// separately and may come from different keys.
TSize TCustomButtonPanel::GetButtonSize() {
  TCanvas* canvas = GetCanvas();
  canvas->GetFont()->Assign(GetFont());
  Integer iw = 0, ih = 0, tw = 0, th = 0;
  for (TCollectionItem* item : *FButtons) {
    auto* key = static_cast<TCalcButtonItem*>(item);
    TSize image = ImageSizeOf(key);
    iw = std::max(iw, image.cx);
    ih = std::max(ih, image.cy);
    TSize text = GetTextSize(canvas, key->GetCaption());
    tw = std::max(tw, text.cx);
    th = std::max(th, text.cy);
  }
  TSize size{};
  if (FButtonLayout == ilCaptionLeft || FButtonLayout == ilCaptionRight) {
    // The caption gap counts only when there is both an image and text. With an offset of 2, a gap
    // of 3, an image 16 wide and text 20 wide, the width is 4 + 16 + 3 + 20 = 43.
    size.cx = 2 * FButtonOffSetX + iw;
    if (tw > 0) size.cx += (iw > 0 ? FCaptionGap : 0) + tw;
    size.cy = std::max(ih, th) + 2 * FButtonOffSetY;
  } else {
    // When stacked, the parts share the width and add up in height.
    size.cx = std::max(iw, tw) + 2 * FButtonOffSetX;
    size.cy = 2 * FButtonOffSetY + ih;
    if (th >= 1) size.cy += (ih > 0 ? FCaptionGap : 0) + th;
  }
  return size;
}

// Returns -1 between the keys. PtInRect leaves out the right and bottom edges, but keys overlap by
// a pixel; there the lower index wins.
Integer TCustomButtonPanel::ButtonAtPos(Integer X, Integer Y) {
  TPoint p{X, Y};
  for (Integer i = 0; i < FButtons->GetCount(); ++i) {
    TRect r = FButtons->GetItems(i)->GetRect();
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

TRect TCustomButtonPanel::GetButtonRect(Integer Index) {
  // DrawButton skips a rectangle with negative left and right, so this value also stands for a key
  // that has no place.
  if (!IsValidIndex(Index)) return TRect{-1, -1, -1, -1};
  return FButtons->GetItems(Index)->GetRect();
}

void TCustomButtonPanel::InvalidateButton(Integer Index) {
  // Without a window there is nothing to repaint, and asking for the handle would create one.
  if (!IsValidIndex(Index) || !HandleAllocated()) return;
  TRect r = GetButtonRect(Index);
  // Covers the glow around the key, which would otherwise stay on screen after the mark has moved
  // on.
  InflateRect(&r, 8, 8);
  // libgdiplus's anti-aliasing tints one more column and row beyond a filled area's right and
  // bottom edges: the glow reaching 8 pixels right of the key leaves its trace in the ninth.
  ++r.right;
  ++r.bottom;
  InvalidateRect(GetHandle(), &r, TRUE);
}

// Moves the hot or the down mark, whichever field is passed, to another key; -1 removes it. A
// disabled key is refused and the old mark stays, so callers that want it gone must pass -1.
void TCustomButtonPanel::MoveMark(Integer& Field, Integer Index) {
  if (Index == Field || IsDisabledKey(Index)) return;
  if (Field >= 0) {
    Integer old = Field;
    // Cleared before the repaint is requested, so that the old key is painted in its normal
    // colours.
    Field = -1;
    InvalidateButton(old);
  }
  Field = Index;
  // The new key is drawn at once over what is there. The old one needs a real repaint, because its
  // glow has to be erased.
  if (Index >= 0 && HandleAllocated()) DrawButton(Index, GetCanvas());
}

void TCustomButtonPanel::SetButtonHot(Integer Index) { MoveMark(FButtonHot, Index); }
void TCustomButtonPanel::SetButtonDown(Integer Index) { MoveMark(FButtonDown, Index); }

void TCustomButtonPanel::DoButtonClick(Integer Index) {
  if (OnButtonClick) OnButtonClick(this, Index);
}

// Also accepts -1, which draws nothing, so Paint can pass the hot index unchecked.
void TCustomButtonPanel::DrawButton(Integer Index, TCanvas* Canvas) {
  if (!IsValidIndex(Index) || !Canvas) return;
  TCalcButtonItem* key = FButtons->GetItems(Index);
  TRect r = key->GetRect();
  if (r.left < 0 && r.right < 0) return;
  TButtonAppearance* a = FButtonAppearance.get();
  TColor border = a->GetBorderColor(), color = a->GetColor(), colorTo = a->GetColorTo(), glow = clNone;
  if (Index == FButtonHot) {
    border = a->GetBorderColorHot();
    color = a->GetColorHot();
    colorTo = a->GetColorHotTo();
    glow = a->GetGlowColorHot();
  }
  // Tested after the hot state, so a pressed key under the cursor shows the down colours.
  if (Index == FButtonDown) {
    border = a->GetBorderColorDown();
    color = a->GetColorDown();
    colorTo = a->GetColorDownTo();
    glow = a->GetGlowColorDown();
  }
  DrawGlossyButton(Canvas, r, border, static_cast<TColor>(0xE7E0C7), color, colorTo, glow, a->GetShineColor());
  DrawKeyContent(key, r, Canvas);
}

void TCustomButtonPanel::DrawKeyContent(TCalcButtonItem* Key, TRect R, TCanvas* Canvas) {
  const TSize image = ImageSizeOf(Key);
  const bool hasPicture = Key->HasPicture(), hasListImage = !hasPicture && FImages && Key->GetImageIndex() >= 0;
  const bool hasImage = hasPicture || hasListImage;
  TRect a = R;
  InflateRect(&a, -FButtonOffSetX, -FButtonOffSetY);
  // Centres the image vertically: inside a content height of 30, an image 16 high starts 7 pixels
  // down.
  Integer x = a.left, yc = a.top + (a.bottom - a.top - image.cy) / 2;
  Canvas->GetFont()->Assign(FButtonAppearance->GetFont());
  // The text colour follows the key's special flag and comes from the appearance, so one change
  // there recolours all keys alike.
  Canvas->GetFont()->SetColor(Key->GetSpecial() ? FButtonAppearance->GetSpecialTextColor()
                                                : FButtonAppearance->GetTextColor());
  Canvas->GetBrush()->SetStyle(bsClear);
  const String& caption = Key->GetCaption();
  const bool stacked = FButtonLayout == ilCaptionTop || FButtonLayout == ilCaptionBottom;
  // Text is centred across the key when it stands alone or above or below the image. Beside an
  // image it starts at the left of its rectangle, because the image position is computed from
  // there.
  UINT flags = DT_SINGLELINE | DT_VCENTER | (!hasImage || stacked ? DT_CENTER : 0);
  auto drawCaption = [&](TRect T) {
    if (caption.empty()) return;
    SetBkMode(Canvas->GetHandle(), TRANSPARENT);
    DrawTextW(Canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &T, flags);
  };
  // Only an image from the list is told whether the key is enabled; a picture is drawn the same
  // either way.
  auto drawImage = [&](Integer X, Integer Y) {
    if (hasPicture) Canvas->Draw(X, Y, Key->GetImage()->GetGraphic());
    else if (hasListImage) FImages->Draw(Canvas, X, Y, Key->GetImageIndex(), Key->GetEnabled());
  };
  switch (FButtonLayout) {
    case ilCaptionLeft:
      if (!caption.empty()) {
        // Keeps the image's width free at the right; the image then follows the measured end of
        // the text. Without a caption it stays at the left edge.
        a.right -= image.cx;
        drawCaption(a);
        x = a.left + GetTextSize(Canvas, caption).cx + FCaptionGap;
      }
      drawImage(x, yc);
      break;
    case ilCaptionRight:
      drawImage(x, yc);
      // Without an image the rectangle stays whole and the caption is centred in the full key.
      if (hasImage) a.left = x + image.cx + FCaptionGap;
      drawCaption(a);
      break;
    case ilCaptionTop:
      if (!caption.empty()) {
        // Reserves the image's height at the bottom, then places the image by the height of the
        // text. Without a caption yc keeps its centred value.
        a.bottom -= image.cy;
        drawCaption(a);
        yc = a.top + GetTextSize(Canvas, caption).cy + FCaptionGap;
      }
      drawImage(x, yc);
      break;
    case ilCaptionBottom: {
      // An image without a caption is centred; otherwise it moves to the top to leave room for the
      // text.
      Integer y = caption.empty() ? yc : a.top;
      drawImage(x, y);
      a.top = y + image.cy + FCaptionGap;
      drawCaption(a);
      break;
    }
  }
}

// Leaves out the hot key, which the caller has to draw afterwards.
void TCustomButtonPanel::DrawButtons(TCanvas* Canvas) {
  for (Integer i = 0; i < FButtons->GetCount(); ++i)
    if (i != FButtonHot) DrawButton(i, Canvas);
}

void TCustomButtonPanel::Paint() {
  TCanvas* canvas = GetCanvas();
  // Only a panel without a drop-down draws its own outline; the clear brush keeps the inside
  // unpainted.
  if (!FNeoDropDown) {
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetColor(clBlack);
    canvas->Rectangle(GetClientRect());
  }
  DrawButtons(canvas);
  // The hot key last, so that its glow lies over its neighbours.
  DrawButton(FButtonHot, canvas);
}

void TCustomButtonPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  Integer index = ButtonAtPos(X, Y);
  // A press between keys or on a disabled key sets no mark, so the release that follows reports
  // nothing.
  if (index >= 0 && !IsDisabledKey(index)) SetButtonDown(index);
}

void TCustomButtonPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  Integer index = ButtonAtPos(X, Y);
  // Passes -1 for a disabled key instead of its index, since MoveMark would ignore that index and
  // leave the previous key hot.
  SetButtonHot(index >= 0 && !IsDisabledKey(index) ? index : -1);
}

// The down mark stays on the pressed key while the cursor moves, so sliding off and back before
// the release still counts as a click.
void TCustomButtonPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (FButtonDown < 0) return;
  Integer index = ButtonAtPos(X, Y);
  // Decided before the mark is cleared, as the comparison needs it. The event comes last, so its
  // handler finds the key already released.
  bool counted = index >= 0 && index == FButtonDown;
  SetButtonDown(-1);
  if (counted) DoButtonClick(index);
}

void TCustomButtonPanel::Dispatch(TMessage& Message) {
  // The base class handles the message first, so the layout works with the state it has updated.
  inherited::Dispatch(Message);
  switch (Message.Msg) {
    case WM_SIZE: ArrangeButtons(); break;
    // Once the cursor is outside, no further move arrives to remove the hot mark. A pressed key
    // stays down until the release.
    case CM_MOUSELEAVE: SetButtonHot(-1); break;
  }
}
