// The clock face painter: GDI+ (libgdiplus through the NeoGDIP wrappers) over the control's canvas
// and the face cache. Marks are placed by angles from 3 o'clock, pointers and numbers by angles
// from 12 o'clock, both clockwise.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "lib/dropdown/NeoWatch.h"
#include "lib/dropdown/NeoWatchPaint.h"
#include "lib/graphics/NeoGDIP.h"
#include "lib/render/NeoSVGBitmap.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysInfo.h"
#include "platform/ui/PngImage.h"
#include "platform/win/Headless.h"
#include "platform/win/WinIcon.h"
#include "platform/win/WinSystem.h"

using namespace NeoGDIP;

namespace {

constexpr double Deg = M_PI / 180.0;
// Used for both the fill and the border of the rounded face, so that their corners coincide.
constexpr Integer CornerRadius = 8;
// Out of 255, so a shadow covers the face at roughly 31 percent.
constexpr Byte ShadowAlpha = 80;

// A colour from its stored bytes with the given alpha (a system colour is not resolved).
ARGB StoredBytesARGB(Byte Alpha, TColor Color) {
  // The low byte is red, then green, then blue, while PackARGB takes them in that order after the
  // alpha: 0x0000FF gives red 255, green 0, blue 0.
  const auto c = static_cast<Cardinal>(Color);
  return PackARGB(Alpha, static_cast<Byte>(c), static_cast<Byte>(c >> 8), static_cast<Byte>(c >> 16));
}

// A point at Distance from the centre at Angle (degrees) clockwise from 12 o'clock.
TGPPointF Polar12(TPoint C, double Angle, double Distance) {
  // Screen y grows downwards, hence the minus before the cosine: angle 90 and distance 10 give
  // (C.x + 10, C.y), which is 3 o'clock. A negative distance lands on the opposite side of the
  // centre; the second hand's tail uses that.
  return TGPPointF{static_cast<Single>(C.x + std::sin(Angle * Deg) * Distance),
                   static_cast<Single>(C.y - std::cos(Angle * Deg) * Distance)};
}

// A point at Distance from the centre at Angle (degrees) clockwise from 3 o'clock.
TGPPointF Polar3(TPoint C, double Angle, double Distance) {
  // With y growing downwards, adding the sine makes the angle run clockwise: angle 90 and distance
  // 10 give (C.x, C.y + 10), which is 6 o'clock.
  return TGPPointF{static_cast<Single>(C.x + std::cos(Angle * Deg) * Distance),
                   static_cast<Single>(C.y + std::sin(Angle * Deg) * Distance)};
}

void Line(TGPGraphics* G, TGPPen* Pen, TGPPointF A, TGPPointF B) { G->DrawLine(Pen, A.X, A.Y, B.X, B.Y); }

TGPRectF RectF(const TRect& R) {
  return GPRectFOf(static_cast<Single>(R.left), static_cast<Single>(R.top), static_cast<Single>(R.right - R.left),
                   static_cast<Single>(R.bottom - R.top));
}

// A GDI+ graphics object over a canvas, anti-aliased.
std::unique_ptr<TGPGraphics> GraphicsOver(TCanvas* Canvas) {
  // The result is bound to the canvas's device context. Callers that go on to copy from that
  // canvas hold it in a short block, so that it is destroyed before the copy.
  auto g = std::make_unique<TGPGraphics>(Canvas->GetHandle());
  g->SetSmoothingMode(gdip::SmoothingModeAntiAlias);
  return g;
}

// The headless window system runs on a virtual clock: a pause there moves the clock instead of
// waiting.
void PauseGuiThread(Cardinal Milliseconds) {
  // Either way the calling thread does nothing else meanwhile, so the length of an animation adds
  // up from these pauses.
  if (std::strcmp(WindowSystemBackendName(), "headless") == 0) Headless::AdvanceClock(Milliseconds);
  else Sleep(Milliseconds);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Unit routines

void CreateRectPath(TGPGraphicsPath* Path, const TGPRectF& R) {
  Path->AddRectangle(R);
  Path->CloseFigure();
}

// Adds four quarter arcs clockwise from the top left corner. GDI+ joins consecutive arcs with
// straight lines, which gives the top, right and bottom sides, and CloseFigure adds the left one.
// With radius 8 each arc's box is 16 by 16. Nothing is clamped, so R should be at least twice the
// radius in both directions.
void CreateRoundRectPath(TGPGraphicsPath* Path, const TGPRectF& R, Single Radius) {
  const Single d = 2 * Radius;
  Path->AddArc(R.X, R.Y, d, d, 180, 90);
  Path->AddArc(R.X + R.Width - d, R.Y, d, d, 270, 90);
  Path->AddArc(R.X + R.Width - d, R.Y + R.Height - d, d, d, 0, 90);
  Path->AddArc(R.X, R.Y + R.Height - d, d, d, 90, 90);
  Path->CloseFigure();
}

void DrawRoundRectPath(TGPGraphics* Graphics, TGPPen* Pen, const TGPRectF& R, Single Radius) {
  TGPGraphicsPath path;
  CreateRoundRectPath(&path, R, Radius);
  Graphics->DrawPath(Pen, &path);
}

void FillRoundRectPath(TGPGraphics* Graphics, TGPBrush* Brush, const TGPRectF& R, Single Radius) {
  TGPGraphicsPath path;
  CreateRoundRectPath(&path, R, Radius);
  Graphics->FillPath(Brush, &path);
}

// Measures the text within R into Bounds and, if Draw is set, paints it there too. Graphics is
// preferred; Canvas serves when Graphics is null. Alignment 1 is right, 2 is centred and other
// values are left. With no target or an empty text the routine returns early and Bounds keeps the
// caller's values.
void DrawWatchText(TCanvas* Canvas, TGPGraphics* Graphics, Integer Alignment, const TRect& R, const String& Text,
                   TFont* Font, bool UseFontColor, bool Draw, Integer Rendering, TRect& Bounds) {
  if ((!Graphics && !Canvas) || Text.empty()) return;
  std::unique_ptr<TGPGraphics> own;
  if (!Graphics) {
    own = GraphicsOver(Canvas);
    Graphics = own.get();
  }
  Integer style = 0;
  if (Font->GetStyle().Contains(fsBold)) style |= gdip::FontStyleBold;
  if (Font->GetStyle().Contains(fsItalic)) style |= gdip::FontStyleItalic;
  if (Font->GetStyle().Contains(fsUnderline)) style |= gdip::FontStyleUnderline;
  auto family = std::make_unique<TGPFontFamily>(Font->GetName());
  auto font = std::make_unique<TGPFont>(family.get(), static_cast<Single>(Font->GetSize()), style, UnitPoint);
  // A missing family or a style the family lacks shows up in lastResult, not as an exception. Both
  // objects are checked, and the fallback keeps the requested size and style.
  const auto notFound = [](Status S) { return S == FontFamilyNotFound || S == FontStyleNotFound; };
  if (notFound(family->lastResult) || notFound(font->lastResult)) {
    family = std::make_unique<TGPFontFamily>(u"Arial");
    font = std::make_unique<TGPFont>(family.get(), static_cast<Single>(Font->GetSize()), style, UnitPoint);
  }
  TGPSolidBrush brush(UseFontColor ? ColorToOpaqueARGB(Font->GetColor()) : ColorToOpaqueARGB(0x808080));
  TGPStringFormat format;
  format.SetAlignment(Alignment == 1 ? StringAlignmentFar : Alignment == 2 ? StringAlignmentCenter : StringAlignmentNear);
  format.SetLineAlignment(StringAlignmentNear);
  format.SetHotkeyPrefix(HotkeyPrefixShow);
  format.SetTrimming(StringTrimmingNone);
  // The hint stays set on a Graphics passed in by the caller and affects later text drawn through
  // it. Values other than 1 and 2 leave the current hint alone.
  if (Rendering == 1) Graphics->SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
  else if (Rendering == 2) Graphics->SetTextRenderingHint(TextRenderingHintAntiAlias);
  const TGPRectF layout = RectF(R);
  TGPRectF box{};
  Integer fitted = 0, lines = 0;
  Graphics->MeasureString(Text, static_cast<Integer>(Text.size()), font.get(), layout, &format, box, fitted, lines);
  Bounds = TRect{static_cast<Integer>(Round(box.X)), static_cast<Integer>(Round(box.Y)),
                 static_cast<Integer>(Round(box.X + box.Width)), static_cast<Integer>(Round(box.Y + box.Height))};
  if (Draw) Graphics->DrawString(Text, static_cast<Integer>(Text.size()), font.get(), layout, &format, &brush);
}

// Takes one of three ways: an SVG renders itself into R, a graphic other than PNG can be colour
// keyed, and the rest is drawn at R's top left corner without a target size. Stretch is read in
// the colour key branch alone. A missing or empty picture draws nothing.
void DrawWatchPicture(TGPGraphics* Graphics, TCanvas* Canvas, const TRect& R, TPicture* Picture, bool ColorKey,
                      bool Stretch) {
  if (!Graphics && !Canvas) return;
  TGraphic* graphic = Picture ? Picture->GetGraphic() : nullptr;
  if (!graphic || graphic->GetEmpty()) return;
  std::unique_ptr<TGPGraphics> own;
  if (!Graphics) {
    own = GraphicsOver(Canvas);
    Graphics = own.get();
  }
  if (auto* svg = dynamic_cast<TNeoSVGBitmap*>(graphic); svg && svg->HasSVG()) {
    // Between GetHDC and ReleaseHDC the Graphics must not be used, so the SVG paints through a
    // temporary canvas over that handle. The canvas gives the handle up before it is released, so
    // it never holds a dead one.
    HDC dc = Graphics->GetHDC();
    TCanvas target;
    target.SetHandle(dc);
    svg->Draw(&target, R);
    target.SetHandle(nullptr);
    Graphics->ReleaseHDC(dc);
    return;
  }
  // Decoded by the class library into 32-bit pixels that a GDI+ bitmap is made over.
  TBitmap pixels;
  pixels.SetPixelFormat(pf32bit);
  pixels.SetSize(graphic->GetWidth(), graphic->GetHeight());
  pixels.GetCanvas()->Draw(0, 0, graphic);
  int w = 0, h = 0;
  std::vector<std::uint32_t> argb;
  // GDI+ does not copy the pixels handed to GdipCreateBitmapFromScan0; the bitmap keeps reading
  // from argb. The vector is declared before image and is therefore destroyed after it, an order
  // that must stay.
  if (!ReadBitmapPixels(pixels.GetHandle(), w, h, argb) || w <= 0 || h <= 0) return;
  gdip::GpBitmap* native = nullptr;
  if (Imports.GdipCreateBitmapFromScan0(w, h, w * 4, gdip::PixelFormat32bppPARGB,
                                        reinterpret_cast<Byte*>(argb.data()), &native) != Ok ||
      !native)
    return;
  TGPBitmap image(native);
  const bool png = dynamic_cast<TPngImage*>(graphic) != nullptr;
  // The colour of the top left pixel is treated as transparent. The low and high key are equal, so
  // just that exact colour drops out, and near shades along a smoothed edge remain. PNG is left
  // out of this branch.
  if (ColorKey && !png) {
    ARGB key = 0;
    image.GetPixel(0, 0, key);
    TGPImageAttributes attributes;
    attributes.SetColorKey(key, key);
    const TGPRectF dest = Stretch ? RectF(R)
                                  : GPRectFOf(static_cast<Single>(R.left), static_cast<Single>(R.top),
                                              static_cast<Single>(w), static_cast<Single>(h));
    Graphics->DrawImage(&image, dest, 0, 0, static_cast<Single>(w), static_cast<Single>(h), UnitPixel, &attributes);
    return;
  }
  Graphics->DrawImage(&image, R.left, R.top);
}

// ---------------------------------------------------------------------------------------------
// The clock's painting

void TNeoWatch::Paint() {
  // The inherited painting has to come first, because DrawWatch starts by copying what is on the
  // canvas.
  TCustomControl::Paint();
  DrawWatch();
}

// Paints in two layers. Background, marks, numbers and AM/PM box go into FBKGCache, and the
// pointers go onto the canvas after the cache has been copied there. The cache therefore never
// contains pointers, which lets DrawPointersOnly reuse it for each new time.
void TNeoWatch::DrawWatch() {
  if (!HandleAllocated() || !GetShowing()) return;
  const TRect client = GetClientRect();
  TCanvas* canvas = GetCanvas();
  FBKGCache->SetPixelFormat(pf32bit);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height.
  FBKGCache->SetSize(client.right, client.bottom);
  TCanvas* cache = FBKGCache->GetCanvas();
  // What the control shows now (its parent's background as painted) is the base of the face.
  cache->CopyRect(client, canvas, client);
  {
    // The order is the stacking order, background first. The block destroys g before the cache is
    // copied to the canvas.
    auto g = GraphicsOver(cache);
    DrawBackground(g.get(), client);
    DrawTickMarks(g.get());
    DrawNumbers(g.get(), cache);
    DrawAMPM(g.get(), cache);
  }
  FCacheValid = true;
  canvas->Draw(0, 0, FBKGCache.get());
  auto g = GraphicsOver(canvas);
  DrawPointers(g.get(), canvas);
}

// Moves the pointers without redrawing the face. If the cache was never filled or no longer fits
// the client size, it requests a full paint, which rebuilds the cache through DrawWatch.
void TNeoWatch::DrawPointersOnly() {
  if (!HandleAllocated() || !GetShowing()) return;
  const TRect client = GetClientRect();
  if (!FCacheValid || FBKGCache->GetWidth() != client.right || FBKGCache->GetHeight() != client.bottom) {
    Invalidate();
    return;
  }
  // The frame is composed off screen and copied in one go, so the old pointers vanish and the new
  // ones appear without the bare face flashing between.
  TBitmap frame;
  frame.SetPixelFormat(pf32bit);
  frame.SetSize(client.right, client.bottom);
  frame.GetCanvas()->Draw(0, 0, FBKGCache.get());
  {
    auto g = GraphicsOver(frame.GetCanvas());
    DrawPointers(g.get(), frame.GetCanvas());
  }
  GetCanvas()->Draw(0, 0, &frame);
}

void TNeoWatch::DrawBackground(TGPGraphics* Graphics, const TRect& ClientRect) {
  if (!Graphics) return;
  TWatchAppearance* a = FAppearance.get();
  const TPoint c = GetCenter();
  const double r = GetRadius();
  const TWatchShape shape = a->GetShape();
  const TGPRectF client = RectF(ClientRect);
  const TGPRectF circle = GPRectFOf(static_cast<Single>(c.x - r), static_cast<Single>(c.y - r),
                                    static_cast<Single>(2 * r), static_cast<Single>(2 * r));
  const TColor to = a->GetBackgroundColorTo() != clNone ? a->GetBackgroundColorTo() : a->GetBackgroundColor();
  TGraphic* picture = a->GetPicture()->GetGraphic();
  // A non-empty picture takes the place of the colour fill, whichever gradient is set. The border
  // below is still drawn over it.
  if (picture && !picture->GetEmpty()) {
    DrawWatchPicture(Graphics, nullptr, ClientRect, a->GetPicture(), true, true);
  } else if (a->GetBackgroundGradient() == wgRadial) {
    TGPGraphicsPath path;
    if (shape == wsCircle) path.AddEllipse(circle);
    else if (shape == wsRect) CreateRectPath(&path, client);
    else CreateRoundRectPath(&path, client, CornerRadius);
    // The colour runs from BackgroundColor at the clock's centre to the end colour along the
    // path's outline. A single surround colour applies to the whole outline.
    TGPPathGradientBrush brush(&path);
    brush.SetCenterColor(ColorToOpaqueARGB(a->GetBackgroundColor()));
    brush.SetCenterPoint(TGPPoint{c.x, c.y});
    const ARGB surround = StoredBytesARGB(255, to);
    Integer count = 1;
    brush.SetSurroundColors(&surround, count);
    if (shape == wsCircle) Graphics->FillEllipse(&brush, circle);
    else Graphics->FillPath(&brush, &path);
  } else {
    const LinearGradientMode mode = a->GetBackgroundGradient() == wgVertical           ? LinearGradientModeVertical
                                    : a->GetBackgroundGradient() == wgDiagonalForward ? LinearGradientModeForwardDiagonal
                                                                                       : LinearGradientModeBackwardDiagonal;
    // The gradient spans the client rectangle, not the circle. On a wide control with a
    // horizontally centred circle, a diagonal gradient therefore shows just its middle part inside
    // the face.
    TGPLinearGradientBrush brush(client, ColorToOpaqueARGB(a->GetBackgroundColor()), ColorToOpaqueARGB(to), mode);
    if (shape == wsCircle) Graphics->FillEllipse(&brush, circle);
    else if (shape == wsRect) Graphics->FillRectangle(&brush, client);
    else FillRoundRectPath(Graphics, &brush, client, CornerRadius);
  }
  const Integer b = a->GetBorderWidth();
  if (a->GetBorderStyle() == wbNone || b <= 0 || a->GetBorderColor() == clNone) return;
  TGPPen pen(ColorToOpaqueARGB(a->GetBorderColor()), static_cast<Single>(b));
  // A pen paints half its width on each side of the line, so the circle is drawn smaller by half
  // the border: with r 100 and width 4, ro is 98 and the outer edge lies at 100. The division is
  // on integers, so width 5 also takes off 2.
  const double ro = r - b / 2;
  // One less in width and height puts the right and bottom lines on the last pixel column and row
  // inside the client area.
  const TGPRectF frame = GPRectFOf(client.X, client.Y, client.Width - 1, client.Height - 1);
  if (shape == wsCircle)
    Graphics->DrawEllipse(&pen, static_cast<Single>(c.x - ro), static_cast<Single>(c.y - ro),
                          static_cast<Single>(2 * ro), static_cast<Single>(2 * ro));
  else if (shape == wsRect) Graphics->DrawRectangle(&pen, frame);
  else DrawRoundRectPath(Graphics, &pen, frame, CornerRadius);
}

void TNeoWatch::DrawMarks(TGPGraphics* Graphics, TCanvas* Canvas) {
  DrawTickMarks(Graphics);
  DrawNumbers(Graphics, Canvas);
}

// Works in up to three passes: the quarter marks for every setting but tmNone, the other eight
// hours for tmHours and tmAll, and the minutes for tmAll. The split lets HourMarkStyle double the
// quarter marks alone.
void TNeoWatch::DrawTickMarks(TGPGraphics* Graphics) {
  TWatchAppearance* a = FAppearance.get();
  if (!Graphics || a->GetTickMarks() == tmNone) return;
  const TPoint c = GetCenter();
  const double ro = GetRadius() - GetBorderWidth() / 2;
  // Marks run from ro inwards. With radius 100 and border width 4, ro is 98: an automatic mark
  // starts at 88.2, and one of length 10 starts at 88.
  const double hourInner = a->GetHourMarkLength() > 0 ? ro - a->GetHourMarkLength() : ro * 0.9;
  TGPPen hourPen(ColorToOpaqueARGB(a->GetHourColor()), a->GetHourMarkWidth());
  // Polar3 counts from 3 o'clock, so q 0 to 3 stands for 3, 6, 9 and 12 o'clock.
  for (Integer q = 0; q < 4; ++q) {
    const double angle = 90.0 * q;
    const TGPPointF inner = Polar3(c, angle, hourInner), outer = Polar3(c, angle, ro);
    if (a->GetHourMarkStyle() != hmsQuartDblLine) {
      Line(Graphics, &hourPen, inner, outer);
      continue;
    }
    // Two parallel lines 4 pixels apart: shifted in y at 3 and 9 o'clock, in x at 6 and 12.
    const bool horizontal = q % 2 == 0;
    for (Single shift : {-2.0F, 2.0F}) {
      const Single dx = horizontal ? 0 : shift, dy = horizontal ? shift : 0;
      Line(Graphics, &hourPen, TGPPointF{inner.X + dx, inner.Y + dy}, TGPPointF{outer.X + dx, outer.Y + dy});
    }
  }
  // Multiples of 3 are the quarter marks already drawn above; drawing them again would put a
  // single line between the two of the double style.
  if (a->GetTickMarks() == tmAll || a->GetTickMarks() == tmHours)
    for (Integer i = 0; i < 12; ++i)
      if (i % 3 != 0) Line(Graphics, &hourPen, Polar3(c, 30.0 * i, hourInner), Polar3(c, 30.0 * i, ro));
  if (a->GetTickMarks() != tmAll) return;
  // Automatic minute marks are half as long as automatic hour marks: with ro 98 they start at
  // 93.1.
  const double minuteInner = a->GetMinuteMarkLength() > 0 ? ro - a->GetMinuteMarkLength() : ro * 0.95;
  TGPPen minutePen(ColorToOpaqueARGB(a->GetMinuteColor()), a->GetMinuteMarkWidth());
  // Every fifth position belongs to an hour mark, so 48 of the 60 positions are drawn.
  for (Integer i = 0; i < 60; ++i)
    if (i % 5 != 0) Line(Graphics, &minutePen, Polar3(c, 6.0 * i, minuteInner), Polar3(c, 6.0 * i, ro));
}

// Writes the hour numbers with the canvas's own text output, not with GDI+. Each number is centred
// on a ring inside the hour marks, and its position is derived from the same radius, border and
// mark length that DrawTickMarks uses.
void TNeoWatch::DrawNumbers(TGPGraphics*, TCanvas* Canvas) {
  if (!Canvas || !FShowNumbers) return;
  TWatchAppearance* a = FAppearance.get();
  const TPoint c = GetCenter();
  const double ro = GetRadius() - GetBorderWidth() / 2;
  // The room taken by the hour marks. With ro 98 and automatic length this is Round(9.8) + 2 = 12,
  // then rn is 98 - 14 - 12 = 72 and rho below is 72 + 6 = 78.
  const Integer l = a->GetHourMarkLength() > 0 ? a->GetHourMarkLength()
                                               : static_cast<Integer>(Round(ro - ro * 0.9)) + 2;
  Canvas->SetFont(a->GetHourFont());
  // A clear brush keeps the text from painting a filled box over the face.
  Canvas->GetBrush()->SetStyle(bsClear);
  const double rn = ro - (l + 2) - l;
  for (Integer i = 1; i <= 12; ++i) {
    // When just the quarter marks are shown, the numbers are limited to 3, 6, 9 and 12 to match.
    if (a->GetTickMarks() == tmQuartHours && i % 3 != 0) continue;
    const String text = IntToStr(i);
    const TSize extent = Canvas->TextExtent(text);
    // Pulls 10 and 11 towards the centre by a share of the text height: at height 13 that is 3
    // pixels for 10 and 2 for 11.
    const Integer adj = i == 10 ? static_cast<Integer>(Round(extent.cy * 0.2))
                        : i == 11 ? static_cast<Integer>(Round(extent.cy * 0.15))
                                  : 0;
    const double rho = rn - adj + l / 2;
    const Integer x = c.x + 1 + static_cast<Integer>(Round(std::sin(30.0 * i * Deg) * rho));
    const Integer y = c.y + 1 - static_cast<Integer>(Round(std::cos(30.0 * i * Deg) * rho));
    const TRect box{x - l / 2, y - l / 2, x + l / 2, y + l / 2};
    const Integer bw = box.right - box.left, bh = box.bottom - box.top;
    // The box lies evenly around x and y, so its middle is (x, y) again whatever l is. The text is
    // centred there, and the final -1 cancels the +1 added to x and y above.
    Canvas->TextOut(box.right - bw / 2 - extent.cx / 2 - 1, box.bottom - bh / 2 - extent.cy / 2 - 1, text);
  }
}

// The AM/PM frame over the box in the canvas's brush: a rectangle or one rounded 5 by 5.
static void DrawAMPMFrame(TCanvas* Canvas, TAMPMFrame Frame, const TRect& Box) {
  if (Frame == apRoundRect) Canvas->RoundRect(Box, 5, 5);
  else Canvas->Rectangle(Box);
}

// A border of clNone turns the pen off instead of being used as a colour. The style is set in both
// cases, because the canvas may still hold the pen of an earlier drawing.
static void SetAMPMPen(TCanvas* Canvas, TColor Border) {
  Canvas->GetPen()->SetStyle(Border == clNone ? psClear : psSolid);
  if (Border != clNone) Canvas->GetPen()->SetColor(Border);
}

// Draws the box into the face cache, so a change of FAM becomes visible there when DrawWatch next
// rebuilds the cache.
void TNeoWatch::DrawAMPM(TGPGraphics* Graphics, TCanvas* Canvas) {
  if (!Canvas || !FShowAMPM) return;
  TWatchAppearance* a = FAppearance.get();
  const TRect box = GetAMPMRect();
  const TColor fill = a->GetAMPMColor(), border = a->GetAMPMBorderColor();
  if (fill != clNone || border != clNone) {
    // The fill and the border can be left out separately: a clear brush gives a bare outline, a
    // clear pen a fill without an edge. With both set to clNone the frame is skipped and the label
    // stands alone.
    Canvas->GetBrush()->SetStyle(fill == clNone ? bsClear : bsSolid);
    if (fill != clNone) Canvas->GetBrush()->SetColor(fill);
    SetAMPMPen(Canvas, border);
    DrawAMPMFrame(Canvas, a->GetAMPMFrame(), box);
  }
  Canvas->GetBrush()->SetStyle(bsClear);
  TRect bounds;
  DrawWatchText(Canvas, Graphics, 2, box, FAM ? u"AM" : u"PM", a->GetAMPMFont(), true, true, 2, bounds);
}

// Slides from the old label to the new one, blocking the caller throughout. FAM must already hold
// the new value, as it decides the direction. The cache is used as the backdrop and is not
// updated, so it needs to be valid beforehand and keeps the old label afterwards.
void TNeoWatch::AnimateAMPMFlip() {
  if (!HandleAllocated() || !GetShowing() || !FCacheValid) return;
  TWatchAppearance* a = FAppearance.get();
  const TRect box = GetAMPMRect();
  // Leaves a one pixel rim so the sliding labels stay inside the frame.
  const TRect inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  const Integer wi = inner.right - inner.left, hi = inner.bottom - inner.top;
  if (wi <= 0 || hi <= 0) return;
  // Both labels one above the other; a window of the inner height slides over them.
  TBitmap strip;
  strip.SetPixelFormat(pf32bit);
  strip.SetSize(wi, 2 * hi);
  TCanvas* s = strip.GetCanvas();
  // Pen and brush share one colour, so the rectangle leaves no visible outline in the strip.
  s->GetBrush()->SetColor(a->GetAMPMColor());
  s->GetPen()->SetColor(a->GetAMPMColor());
  s->Rectangle(0, 0, wi, 2 * hi);
  {
    auto g = GraphicsOver(s);
    TRect bounds;
    DrawWatchText(s, g.get(), 2, TRect{0, 0, wi, hi}, u"AM", a->GetAMPMFont(), true, true, 2, bounds);
    DrawWatchText(s, g.get(), 2, TRect{0, hi, wi, 2 * hi}, u"PM", a->GetAMPMFont(), true, true, 2, bounds);
  }
  const TRect client = GetClientRect();
  // AM is in the upper half of the strip and PM in the lower. Switching to AM starts with PM in
  // the window and moves up: with hi 20 the frames show offsets 20 down to 1 and take about 200 ms
  // in pauses. Switching to PM shows offsets 0 to 19.
  Integer offset = FAM ? hi : 0;
  for (Integer step = 0; step < hi; ++step) {
    TBitmap frame;
    frame.SetPixelFormat(pf32bit);
    frame.SetSize(client.right, client.bottom);
    TCanvas* f = frame.GetCanvas();
    f->Draw(0, 0, FBKGCache.get());
    // The strip window covers the cached label. The frame is redrawn after it with a clear brush,
    // so that the outline lies on top and the label is not painted over. The pointers follow last,
    // as in a normal paint.
    f->CopyRect(inner, s, TRect{0, offset, wi, offset + hi});
    f->GetBrush()->SetStyle(bsClear);
    SetAMPMPen(f, a->GetAMPMBorderColor());
    DrawAMPMFrame(f, a->GetAMPMFrame(), box);
    {
      auto g = GraphicsOver(f);
      DrawPointers(g.get(), f);
    }
    GetCanvas()->Draw(0, 0, &frame);
    offset += FAM ? -1 : 1;
    PauseGuiThread(10);
  }
}

// Draws the hour and minute pointers, then the second hand, then the centre point, which therefore
// covers the place where they cross. In Auto mode it also updates FAM and the remembered time, so
// painting changes the control's state.
void TNeoWatch::DrawPointers(TGPGraphics* Graphics, TCanvas*) {
  if (!Graphics) return;
  TWatchAppearance* a = FAppearance.get();
  Word hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(GetDisplayTime(), hour, minute, second, msec);
  // FAM is stored before Invalidate, and Invalidate is called just on a difference. The repaint it
  // causes comes back here, finds them equal and stops; an unconditional call would repaint
  // without end.
  if (FSettings->GetAuto()) {
    // The AM flag follows the clock without the flip; the box shows it at the next paint.
    if (FAM != (hour < 12)) {
      FAM = hour < 12;
      Invalidate();
    }
    FOldSecond = second;
    FOldMinute = minute;
    FOldHour = hour;
  }
  // Reduced here and not earlier, because the AM test and FOldHour need the 24-hour value.
  hour %= 12;
  const TPoint c = GetCenter();
  const double r = GetRadius();
  // The hour pointer advances with the minutes: at 3:30 it stands at 90 + 15 = 105 degrees and the
  // minute pointer at 180. The minute pointer ignores the seconds and jumps once a minute.
  const double th = 30.0 * hour + (minute / 12.0) * 6.0, tm = 6.0 * minute, ts = 6.0 * second;
  const TPointerStyle style = a->GetPointerStyle();
  if (style == psPointer) {
    // A quadrilateral: tail behind the centre, two sides, the tip at k R; its shadow moved (+1, +3).
    auto pointer = [&](double Theta, double K, TColor Color, TColor Shadow) {
      // The corners follow the outline in order, otherwise the shape would cross itself. At Theta
      // 0, r 100 and K 0.5 they are 10 below the centre, 5 to the left, 50 above and 5 to the
      // right.
      TGPPointF pts[4] = {
          TGPPointF{static_cast<Single>(c.x - std::sin(Theta * Deg) * 0.1 * r),
                    static_cast<Single>(c.y + std::cos(Theta * Deg) * 0.1 * r)},
          TGPPointF{static_cast<Single>(c.x - std::sin((Theta + 90) * Deg) * 0.05 * r),
                    static_cast<Single>(c.y + std::cos((Theta + 90) * Deg) * 0.05 * r)},
          Polar12(c, Theta, K * r),
          TGPPointF{static_cast<Single>(c.x - std::sin((Theta - 90) * Deg) * 0.05 * r),
                    static_cast<Single>(c.y + std::cos((Theta - 90) * Deg) * 0.05 * r)},
      };
      // The shadow is filled before the pointer so that the pointer covers it where they overlap.
      if (Shadow != clNone) {
        TGPPointF moved[4];
        for (int i = 0; i < 4; ++i) moved[i] = TGPPointF{pts[i].X + 1, pts[i].Y + 3};
        TGPSolidBrush shadow(StoredBytesARGB(ShadowAlpha, Shadow));
        Graphics->FillPolygon(&shadow, moved, 4);
      }
      TGPSolidBrush brush(ColorToOpaqueARGB(Color));
      Graphics->FillPolygon(&brush, pts, 4);
    };
    pointer(th, 0.5, a->GetHourPointer(), a->GetHourPointerShadow());
    pointer(tm, 0.7, a->GetMinutePointer(), a->GetMinutePointerShadow());
  } else {
    // Share of the radius by which a line sticks out behind the centre; psShortLine starts at the
    // centre itself.
    const double q = style == psShortLine ? 0.0 : 0.1;
    // Returns the two ends of a pointer line, tail first, with the whole line moved by Dx and Dy.
    // The pointer passes zero for both, its shadow an offset.
    auto lineAt = [&](double Theta, double Dx, double Dy, double Tip) {
      return std::pair<TGPPointF, TGPPointF>{
          TGPPointF{static_cast<Single>(c.x + Dx - std::sin(Theta * Deg) * q * r),
                    static_cast<Single>(c.y + Dy + std::cos(Theta * Deg) * q * r)},
          TGPPointF{static_cast<Single>(c.x + Dx + std::sin(Theta * Deg) * Tip * r),
                    static_cast<Single>(c.y + Dy - std::cos(Theta * Deg) * Tip * r)}};
    };
    auto pointer = [&](double Theta, double Tip, double ShadowTip, double ShadowDx, Byte Size, TColor Color,
                       TColor Shadow, double ArrowAngle, double ArrowAt) {
      if (Shadow != clNone) {
        TGPPen shadow(StoredBytesARGB(ShadowAlpha, Shadow), Size);
        auto [from, to] = lineAt(Theta, ShadowDx, 3, ShadowTip);
        Line(Graphics, &shadow, from, to);
      }
      TGPPen pen(ColorToOpaqueARGB(Color), Size);
      auto [tail, tip] = lineAt(Theta, 0, 0, Tip);
      Line(Graphics, &pen, tail, tip);
      // Two strokes meet at the tip. For the hour pointer at 12 o'clock with r 100 the tip is 50
      // above the centre, and the strokes start about 39 above it and 7 to either side.
      if (style == psLineArrow) {
        Line(Graphics, &pen, Polar12(c, Theta + ArrowAngle, ArrowAt * r), tip);
        Line(Graphics, &pen, tip, Polar12(c, Theta - ArrowAngle, ArrowAt * r));
      }
    };
    // The shadow tips, 0.46 and 0.65, are shorter than the pointers' 0.5 and 0.7. The minute
    // pointer comes second and so lies over the hour pointer.
    pointer(th, 0.5, 0.46, -1, a->GetHourPointerSize(), a->GetHourPointer(), a->GetHourPointerShadow(), 10, 0.4);
    pointer(tm, 0.7, 0.65, 0, a->GetMinutePointerSize(), a->GetMinutePointer(), a->GetMinutePointerShadow(), 7, 0.6);
  }
  // The second hand needs Auto as well as Second. The negative distance forms its tail: with r 100
  // it reaches from 20 behind the centre to 90 in front.
  if (FSettings->GetAuto() && FSettings->GetSecond()) {
    TGPPen pen(ColorToOpaqueARGB(a->GetSecondPointer()), a->GetSecondPointerSize());
    Line(Graphics, &pen, Polar12(c, ts, -0.2 * r), Polar12(c, ts, 0.9 * r));
  }
  // Size 0 switches off the whole centre point, including both of its borders.
  const Integer s = a->GetCenterPointSize();
  if (s <= 0) return;
  const Single half = s / 2.0F;
  if (a->GetCenterPointColor() != clNone) {
    TGPSolidBrush brush(ColorToOpaqueARGB(a->GetCenterPointColor()));
    Graphics->FillEllipse(&brush, c.x - half, c.y - half, static_cast<Single>(s), static_cast<Single>(s));
  }
  Integer u = 0;
  if (a->GetCenterPointOuterBorderColor() != clNone) {
    // The outer ring is a fifth of the point's size wide, and its pen is centred on the point's
    // edge. With size 10, u is 2, so the ring covers radius 4 to 6.
    u = static_cast<Integer>(Round(s * 0.2));
    TGPPen pen(ColorToOpaqueARGB(a->GetCenterPointOuterBorderColor()), static_cast<Single>(u));
    Graphics->DrawEllipse(&pen, c.x - half, c.y - half, static_cast<Single>(s), static_cast<Single>(s));
  }
  if (a->GetCenterPointBorderColor() != clNone) {
    TGPPen pen(ColorToOpaqueARGB(a->GetCenterPointBorderColor()), static_cast<Single>(Round(s * 0.1)));
    // Reducing the diameter by u puts the inner border on the inner edge of the outer ring: size
    // 10 gives diameter 8. Without an outer ring u stays 0 and the border follows the edge of the
    // point.
    const Single inner = static_cast<Single>(s - u);
    Graphics->DrawEllipse(&pen, c.x - inner / 2, c.y - inner / 2, inner, inner);
  }
}
