// Pixel surfaces; the drawing library's image surface is created over the same memory on demand.
#include "platform/win/Surface.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

// Keeps a surface's pixels usable both directly and through cairo, or records drawing on a vector
// page instead. The cairo surface is created over the same memory on first need, so direct access
// follows a fixed order: Pixels flushes cairo's pending work, the rows are read or written, and
// MarkDirty reports the change. Allocate is the one place that gives a surface its own pixel
// memory, and it drops the cairo objects first because they point into the old memory. Vector
// surfaces have no pixels and send fills and images to one long-lived cairo context.
TSurface::TSurface() = default;

TSurface::TSurface(int AWidth, int AHeight) { Allocate(AWidth, AHeight); }

TSurface::TSurface(std::uint32_t* ABits, int AWidth, int AHeight, int AStride)
    : FWidth(std::max(0, AWidth)), FHeight(std::max(0, AHeight)), FStride(AStride), FOwned(false), FBits(ABits) {
  ++FGeneration;
}

TSurface::TSurface(void* ANative, int AWidth, int AHeight)
    : FWidth(std::max(0, AWidth)), FHeight(std::max(0, AHeight)), FOwned(false), FVector(true) {
  // Takes a reference of its own, which ReleaseNative later drops without ending the document.
  FNative = cairo_surface_reference(static_cast<cairo_surface_t*>(ANative));
  ++FGeneration;
}

// Runs before the members are destroyed, so cairo lets go of the pixels while FStorage still
// exists.
TSurface::~TSurface() { ReleaseNative(); }

void TSurface::SetVectorExtent(int AWidth, int AHeight) {
  if (!FVector) return;
  FWidth = std::max(0, AWidth);
  FHeight = std::max(0, AHeight);
  ++FGeneration;
}

void* TSurface::VectorContext() const {
  // The same context serves until ReleaseNative, so state set on it carries over to the next
  // drawing call. Meant for vector surfaces, where FNative is set from construction.
  if (!FVectorCr) FVectorCr = cairo_create(static_cast<cairo_surface_t*>(FNative));
  return FVectorCr;
}

void TSurface::Allocate(int AWidth, int AHeight) {
  // Must come before FVector is cleared: ReleaseNative reads that flag to decide whether the
  // surface is a document it may not finish.
  ReleaseNative();
  FWidth = std::max(0, AWidth);
  FHeight = std::max(0, AHeight);
  FStride = FWidth * 4;
  FOwned = true;
  FVector = false;
  FStorage.assign(static_cast<std::size_t>(FWidth) * FHeight, 0u);
  // An empty surface has null bits, which is how NativeSurface and Resize know there is nothing to
  // work on.
  FBits = FStorage.empty() ? nullptr : FStorage.data();
  ++FGeneration;
}

void TSurface::ReleaseNative() const {
  // The context holds a reference to the surface, so it goes first.
  if (FVectorCr) {
    cairo_destroy(static_cast<cairo_t*>(FVectorCr));
    FVectorCr = nullptr;
  }
  if (FNative && FVector) {
    // the document is its owner's to finish
    cairo_surface_destroy(static_cast<cairo_surface_t*>(FNative));
    FNative = nullptr;
  }
  if (FNative) {
    // Finishing cuts cairo off from the pixel memory even if someone still holds a reference to
    // the surface.
    cairo_surface_finish(static_cast<cairo_surface_t*>(FNative));
    cairo_surface_destroy(static_cast<cairo_surface_t*>(FNative));
    FNative = nullptr;
  }
}

void* TSurface::NativeSurface() const {
  // Null for an empty surface; a vector surface returns its document, since FNative is already
  // set.
  if (!FNative && FBits && FWidth > 0 && FHeight > 0) {
    FNative = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(FBits), CAIRO_FORMAT_ARGB32,
                                                  FWidth, FHeight, FStride);
  }
  return FNative;
}

void TSurface::MarkDirty() const {
  if (FNative && !FVector) cairo_surface_mark_dirty(static_cast<cairo_surface_t*>(FNative));
}

std::uint32_t* TSurface::Pixels() {
  if (FNative && !FVector) cairo_surface_flush(static_cast<cairo_surface_t*>(FNative));
  return FBits;
}

const std::uint32_t* TSurface::Pixels() const {
  if (FNative && !FVector) cairo_surface_flush(static_cast<cairo_surface_t*>(FNative));
  return FBits;
}

std::uint32_t TSurface::Pixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight || FVector) return 0;
  Pixels();
  return Row(Y)[X];
}

// Each call flushes and marks the surface, so loops over many pixels do better with one Pixels,
// direct writes through Row, and one MarkDirty.
void TSurface::SetPixel(int X, int Y, std::uint32_t AArgb) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  if (FVector) {
    FillRects({RECT{X, Y, X + 1, Y + 1}}, AArgb);
    return;
  }
  Pixels();
  Row(Y)[X] = AArgb;
  MarkDirty();
}

void TSurface::Resize(int AWidth, int AHeight, bool AKeepContent, std::uint32_t AFill) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // A wrapping surface goes on even at the same size, because it has to end up owning its pixels.
  if (AWidth == FWidth && AHeight == FHeight && FOwned) {
    // Nothing moves; without the content every pixel is new.
    if (!AKeepContent) Clear(AFill);
    return;
  }
  std::vector<std::uint32_t> old;
  int oldW = FWidth, oldH = FHeight, oldStride = FStride;
  // Flushes cairo first so the copy is complete. A vector surface gives null here, so nothing of
  // it is kept.
  const std::uint32_t* oldBits = Pixels();
  if (AKeepContent && oldBits) {
    // The old pixels are saved without row padding, since Allocate clears or replaces the storage
    // they may live in.
    old.resize(static_cast<std::size_t>(oldW) * oldH);
    for (int y = 0; y < oldH; ++y)
      std::memcpy(old.data() + static_cast<std::size_t>(y) * oldW,
                  reinterpret_cast<const std::uint8_t*>(oldBits) + static_cast<std::ptrdiff_t>(y) * oldStride,
                  static_cast<std::size_t>(oldW) * 4);
  }
  Allocate(AWidth, AHeight);
  // Zero needs no fill because Allocate has already cleared the pixels.
  if (AFill) std::fill(FStorage.begin(), FStorage.end(), AFill);
  if (AKeepContent && !old.empty()) {
    // Going from 100 x 50 to 80 x 60 copies 80 pixels of 50 rows; the last 10 rows keep the fill
    // colour.
    int w = std::min(oldW, FWidth), h = std::min(oldH, FHeight);
    for (int y = 0; y < h; ++y)
      std::memcpy(Row(y), old.data() + static_cast<std::size_t>(y) * oldW, static_cast<std::size_t>(w) * 4);
  }
}

void TSurface::Clear(std::uint32_t AArgb) { Fill(RECT{0, 0, FWidth, FHeight}, AArgb); }

void TSurface::Fill(const RECT& ARect, std::uint32_t AArgb) { FillRects({ARect}, AArgb); }

namespace {

// The part of ARect inside a AWidth x AHeight surface; false when nothing is.
bool ClipToSurface(const RECT& ARect, int AWidth, int AHeight, RECT& AOut) {
  // Right and bottom are exclusive. On an 8 x 8 surface, (-5, 0, 10, 10) becomes (0, 0, 8, 8); a
  // rectangle wholly outside ends with left >= right or top >= bottom and is refused.
  AOut = RECT{std::max<LONG>(0, ARect.left), std::max<LONG>(0, ARect.top), std::min<LONG>(AWidth, ARect.right),
              std::min<LONG>(AHeight, ARect.bottom)};
  return AOut.left < AOut.right && AOut.top < AOut.bottom;
}

// A premultiplied pixel as the drawing library's source colour.
void SetPixelSource(cairo_t* ACr, std::uint32_t AArgb) {
  const double a = (AArgb >> 24) / 255.0;
  // Cairo expects colours that are not premultiplied, so each channel is divided by alpha:
  // 0x80400000 has alpha 0.502 and red 0.251, which gives red 0.5. Zero alpha skips the division.
  auto channel = [&](int AShift) { return a > 0 ? ((AArgb >> AShift) & 0xFF) / 255.0 / a : 0.0; };
  cairo_set_source_rgba(ACr, channel(16), channel(8), channel(0), a);
}

}  // namespace

void TSurface::FillRects(const std::vector<RECT>& ARects, std::uint32_t AArgb) {
  RECT r;
  if (FVector) {
    // Drawing on a page blends, so a fully transparent colour would leave no mark. On a pixel
    // surface the same colour overwrites and erases.
    if (!(AArgb >> 24)) return;
    auto* cr = static_cast<cairo_t*>(VectorContext());
    // All rectangles join one path that is filled once, so a translucent colour does not darken
    // where they overlap.
    cairo_new_path(cr);
    for (const RECT& r0 : ARects)
      if (ClipToSurface(r0, FWidth, FHeight, r)) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    SetPixelSource(cr, AArgb);
    cairo_fill(cr);
    return;
  }
  Pixels();
  for (const RECT& r0 : ARects)
    if (ClipToSurface(r0, FWidth, FHeight, r))
      for (int y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + r.right, AArgb);
  MarkDirty();
}

void TSurface::PlaceImage(const TSurface& AImage, POINT AAt, const std::vector<RECT>& AClip) {
  auto* image = static_cast<cairo_surface_t*>(AImage.NativeSurface());
  if (!image || AClip.empty()) return;
  // The image's pixels may have been written directly, so cairo is told to look at them afresh.
  cairo_surface_mark_dirty(image);
  cairo_t* own = FVector ? nullptr : cairo_create(static_cast<cairo_surface_t*>(NativeSurface()));
  cairo_t* cr = FVector ? static_cast<cairo_t*>(VectorContext()) : own;
  if (!cr) return;
  // A clip can only shrink, and the vector context outlives this call; without save and restore,
  // later drawing would stay confined to AClip.
  cairo_save(cr);
  cairo_new_path(cr);
  for (const RECT& r : AClip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr);
  cairo_set_source_surface(cr, image, AAt.x, AAt.y);
  // Takes the nearest pixel instead of smoothing between neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  if (own) {
    cairo_destroy(own);
    // Completes the drawing in memory, so the rows can be read directly afterwards.
    cairo_surface_flush(static_cast<cairo_surface_t*>(NativeSurface()));
  }
}

void TSurface::CopyFrom(const TSurface& ASource, const RECT& ASrcRect, POINT ADest) {
  // Cutting the left or top moves both start points and shrinks the size by the same amount. A
  // source left of -3, width 10 and destination x of 5 become source 0, width 7 and destination 8.
  // The later destination cut leaves the source's right edge where it was, so the source limit
  // still holds.
  int sx = ASrcRect.left, sy = ASrcRect.top, w = ASrcRect.right - ASrcRect.left, h = ASrcRect.bottom - ASrcRect.top;
  int dx = ADest.x, dy = ADest.y;
  // clip against the source
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min(w, ASource.FWidth - sx);
  h = std::min(h, ASource.FHeight - sy);
  // and the destination
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min(w, FWidth - dx);
  h = std::min(h, FHeight - dy);
  if (w <= 0 || h <= 0) return;
  if (ASource.FVector) return;   // a recorded page has no pixels to copy
  if (FVector) {
    // The image is placed so that its pixel (sx, sy) lands on (dx, dy): sx 10 and dx 50 put its
    // left edge at 40, and the clip hides the rest. Here alpha blends, while the pixel path below
    // copies it.
    PlaceImage(ASource, POINT{dx - sx, dy - sy}, {RECT{dx, dy, dx + w, dy + h}});
    return;
  }
  ASource.Pixels();
  Pixels();
  // Copying downwards within one surface starts at the last row. Moving rows 0 to 9 down by 2 from
  // the top would overwrite row 2 before it was read. Overlap within a row is memmove's job.
  bool up = &ASource == this && dy > sy;
  for (int i = 0; i < h; ++i) {
    int r = up ? h - 1 - i : i;
    std::memmove(Row(dy + r) + dx, ASource.Row(sy + r) + sx, static_cast<std::size_t>(w) * 4);
  }
  MarkDirty();
}

void TSurface::LoadPixels(const std::uint32_t* ASrc, int AWidth, int AHeight, int ASrcStride) {
  // ASrc must not point into this surface's own storage, which is cleared here before the copy.
  // With a null ASrc the surface stays transparent at the new size.
  Allocate(AWidth, AHeight);
  if (!ASrc) return;
  for (int y = 0; y < FHeight; ++y)
    std::memcpy(Row(y), reinterpret_cast<const std::uint8_t*>(ASrc) + static_cast<std::ptrdiff_t>(y) * ASrcStride,
                static_cast<std::size_t>(FWidth) * 4);
}

bool TSurface::SaveToPng(const std::string& AFileName) const {
  if (Empty()) return false;
  auto* s = static_cast<cairo_surface_t*>(NativeSurface());
  if (!s) return false;
  cairo_surface_flush(s);
  return cairo_surface_write_to_png(s, AFileName.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TSurface::LoadFromPng(const std::string& AFileName) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(AFileName.c_str());
  // Cairo reports failure through the status of a surface that is never null, so the final destroy
  // runs in both cases. On failure the old content stays.
  bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    Allocate(w, h);
    cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(NativeSurface()));
    // Painting rather than copying rows lets cairo convert a PNG that has another pixel format;
    // the source operator replaces pixels, alpha included.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(static_cast<cairo_surface_t*>(NativeSurface()));
  }
  cairo_surface_destroy(png);
  return ok;
}

COLORREF PixelToColorRef(std::uint32_t APixel) {
  std::uint32_t a = APixel >> 24;
  std::uint32_t r = (APixel >> 16) & 0xFF, g = (APixel >> 8) & 0xFF, b = APixel & 0xFF;
  if (a != 0 && a != 255) {
    // Divides by alpha with rounding: 0x80400000 gives (64 * 255 + 64) / 128 = 128 for red. The
    // limit of 255 catches a channel larger than its alpha. Pixels with alpha 0 or 255 keep their
    // channels as stored.
    r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
    g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
    b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
  }
  return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}
