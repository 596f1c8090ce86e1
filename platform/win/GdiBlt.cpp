// Bitmaps, DIB sections and bit transfers with ternary raster operations, alpha and colour keys.
#include "platform/win/GdiInternal.h"
#include "platform/win/GdiMirror.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace gdi {

namespace {

// At four bytes a pixel this caps a surface at 1 GiB.
constexpr long long MaxPixels = 1LL << 28;

// The product is taken in 64 bits, so two large int sizes can't wrap into an acceptable one. 16384
// x 16384 is exactly the limit and still passes; a zero or negative side is refused.
bool SizeOk(long long W, long long H) { return W > 0 && H > 0 && W * H <= MaxPixels; }

// DIB rows are padded to 32 bits: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
// bytes.
int DibStride(int AWidth, int ABits) { return ((AWidth * ABits + 31) / 32) * 4; }

// The surface holds 32-bit pixels whatever ABitsPixel says; the depth is only recorded, for later
// mono and colour decisions. A refused size gives nullptr, and AFill 0 leaves the surface as its
// constructor made it.
HBITMAP NewBitmap(int AWidth, int AHeight, int ABitsPixel, std::uint32_t AFill) {
  if (!SizeOk(AWidth, AHeight)) return nullptr;
  auto* b = new TBitmapObj();
  b->Surface = std::make_unique<TSurface>(AWidth, AHeight);
  if (AFill) b->Surface->Clear(AFill);
  b->BitsPixel = ABitsPixel;
  Register(b);
  return b;
}

// Pixel of a DIB scan line in any of the formats read here (1, 4, 8, 24, 32 bits).
struct TDibFormat {
  int Width = 0, Height = 0, Bits = 0, Stride = 0;
  bool TopDown = false;
  const RGBQUAD* Colors = nullptr;
  int ColorCount = 0;
  bool Valid() const { return Width > 0 && Height > 0 && (Bits == 1 || Bits == 4 || Bits == 8 || Bits == 24 || Bits == 32); }
  std::size_t Size() const { return static_cast<std::size_t>(Stride) * static_cast<std::size_t>(Height); }
};

// A refused header comes back as an empty format, whose zero width makes Valid() false. The depth
// itself is not judged here: a 16-bit header gets its fields filled and is turned away only by
// Valid(), so callers must ask it before reading pixels.
TDibFormat FormatOf(const BITMAPINFO* AInfo) {
  TDibFormat f;
  if (!AInfo) return f;
  const BITMAPINFOHEADER& h = AInfo->bmiHeader;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32)) return f;
  f.Width = h.biWidth;
  f.Height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  f.TopDown = h.biHeight < 0;
  f.Bits = h.biBitCount;
  if (!SizeOk(f.Width, f.Height)) return TDibFormat();
  f.Stride = DibStride(f.Width, f.Bits);
  if (f.Bits <= 8) {
    // The colour table is not copied: the format points into the caller's BITMAPINFO and must not
    // outlive it.
    f.Colors = AInfo->bmiColors;
    // biClrUsed 0 means a full table, 256 entries at 8 bits; a larger count than the depth can
    // index is cut to that.
    f.ColorCount = h.biClrUsed ? static_cast<int>(std::min<DWORD>(h.biClrUsed, 1u << f.Bits)) : 1 << f.Bits;
  }
  return f;
}

// 32-bit pixels are returned with their top byte as stored, so alpha survives; the other depths
// carry none and come back opaque.
std::uint32_t ReadDib(const TDibFormat& F, const std::uint8_t* ARow, int X) {
  switch (F.Bits) {
    case 32: {
      std::uint32_t v;
      std::memcpy(&v, ARow + X * 4, 4);
      return v;
    }
    case 24: {
      const std::uint8_t* p = ARow + X * 3;
      return 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    default: {
      int index = 0;
      if (F.Bits == 8) index = ARow[X];
      else if (F.Bits == 4) index = (ARow[X / 2] >> ((X & 1) ? 0 : 4)) & 0xF;
      else index = (ARow[X / 8] >> (7 - (X & 7))) & 1;
      // A pixel may name an entry past a shortened colour table; it reads as opaque black instead
      // of memory behind the table.
      if (index >= F.ColorCount) return 0xFF000000u;
      const RGBQUAD& q = F.Colors[index];
      return 0xFF000000u | (std::uint32_t(q.rgbRed) << 16) | (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
    }
  }
}

// Other depths than 24 and 32 write nothing; GetDIBits and CreateDIBSection admit only these two.
// At 24 bits the alpha byte is dropped.
void WriteDib(const TDibFormat& F, std::uint8_t* ARow, int X, std::uint32_t APixel) {
  if (F.Bits == 32) {
    std::memcpy(ARow + X * 4, &APixel, 4);
  } else if (F.Bits == 24) {
    std::uint8_t* p = ARow + X * 3;
    p[0] = APixel & 0xFF;
    p[1] = (APixel >> 8) & 0xFF;
    p[2] = (APixel >> 16) & 0xFF;
  }
}

// Row of a DIB by top-down index.
const std::uint8_t* DibRow(const TDibFormat& F, const void* ABits, int Y) {
  // In a bottom-up DIB of height 10, Y = 0 is the last row in memory, row 9.
  int r = F.TopDown ? Y : F.Height - 1 - Y;
  return static_cast<const std::uint8_t*>(ABits) + static_cast<std::size_t>(r) * F.Stride;
}

// A DIB as a temporary surface.
std::unique_ptr<TSurface> SurfaceFromDib(const TDibFormat& F, const void* ABits) {
  auto s = std::make_unique<TSurface>(F.Width, F.Height);
  for (int y = 0; y < F.Height; ++y) {
    const std::uint8_t* row = DibRow(F, ABits, y);
    std::uint32_t* out = s->Row(y);
    for (int x = 0; x < F.Width; ++x) out[x] = ReadDib(F, row, x);
  }
  return s;
}

// The ternary code in bits 16 to 23 is a truth table indexed by pattern (4), source (2) and
// destination (1). Shifting it by 2 lines up the entries that differ only in the source; a
// difference means the source matters. For 0xCC, 0x33 ^ 0xCC masked with 0x33 is non-zero; for
// 0xF0, 0x3C ^ 0xF0 masked is 0.
bool UsesSource(DWORD ARop) { return (((ARop >> 18) ^ (ARop >> 16)) & 0x33) != 0; }
// The same test for the pattern, comparing the table's halves: 0xF0 has F against 0 and needs the
// brush, 0xCC has C against C and does not.
bool UsesPattern(DWORD ARop) { return (((ARop >> 20) ^ (ARop >> 16)) & 0x0F) != 0; }

struct TBlitSource {
  const TSurface* Surface = nullptr;
  bool Mono = false;
  double X = 0, Y = 0, W = 0, H = 0;   // source rectangle (W, H signed for mirroring)
  POINT At;                            // where Surface's first pixel lies on the source surface
  // Whether a pixel of the source surface can be read.
  bool HasRow(int Y) const { return Y >= At.y && Y < At.y + Surface->Height(); }
  // Callers pass coordinates of the source surface, also when Surface is only a cut-out of it:
  // with At.x = 40, X = 45 reads element 5 of the row. Row and Pixel do not check, so HasRow and
  // HasColumn must have agreed first.
  bool HasColumn(int X) const { return X >= At.x && X < At.x + Surface->Width(); }
  const std::uint32_t* Row(int Y) const { return Surface->Row(Y - At.y); }
  std::uint32_t Pixel(const std::uint32_t* ARow, int X) const { return ARow[X - At.x]; }
};

// Transfers onto the destination rectangle (surface coordinates, W/H signed) within AClip. APixel
// receives the destination pixel reference and the source pixel (if any) for each pixel. A page
// that records shapes keeps no pixels: there the transfer goes into an image of the area, its
// pixels first APaper, which is then placed on the page.
template <class F>
void Transfer(TSurface& ADest, const TRgnSet& AClip, int DX, int DY, int DW, int DH, const TBlitSource* ASrc,
              std::uint32_t APaper, F APixel) {
  if (DW == 0 || DH == 0) return;
  // Negative sizes are turned into an ordered rectangle for clipping only; the sampling below
  // still uses the signed DW and DH, which is what mirrors the picture.
  RECT dr{std::min(DX, DX + DW), std::min(DY, DY + DH), std::max(DX, DX + DW), std::max(DY, DY + DH)};
  TRgnSet area = AClip.Intersect(dr);
  if (area.Empty()) return;
  // When drawing straight onto the surface the box stays zero, so subtracting its corner below
  // changes nothing; for a recorded page it shifts surface coordinates into the temporary image.
  const RECT box = ADest.Vector() ? area.Box() : RECT{};
  std::optional<TSurface> image;
  if (ADest.Vector()) {
    image.emplace(box.right - box.left, box.bottom - box.top);
    image->Clear(APaper);
  }
  TSurface& target = image ? *image : ADest;
  target.Pixels();
  for (const RECT& r : area.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = target.Row(y - box.top);
      int sy = 0;
      if (ASrc) {
        // Sampling is at pixel centres, without blending. Stretching 2 source rows over 4, y = 0
        // to 3 give 0.25, 0.75, 1.25 and 1.75, so rows 0, 0, 1, 1. With DH negative both
        // difference and divisor are negative, and the fraction still runs from 0 to 1.
        double fy = (y + 0.5 - DY) / DH;   // 0..1 along the destination
        sy = static_cast<int>(std::floor(ASrc->Y + fy * ASrc->H));
        // Where the rectangle reaches beyond the source, the destination pixel is left as it was.
        if (!ASrc->HasRow(sy)) continue;
      }
      const std::uint32_t* srow = ASrc ? ASrc->Row(sy) : nullptr;
      for (int x = r.left; x < r.right; ++x) {
        if (ASrc) {
          double fx = (x + 0.5 - DX) / DW;
          int sx = static_cast<int>(std::floor(ASrc->X + fx * ASrc->W));
          if (!ASrc->HasColumn(sx)) continue;
          APixel(row[x - box.left], ASrc->Pixel(srow, sx), x, y);
        } else {
          APixel(row[x - box.left], 0u, x, y);
        }
      }
    }
  }
  target.MarkDirty();
  if (image) ADest.PlaceImage(*image, POINT{box.left, box.top}, area.Rects());
}

// Source rectangle of a source DC in surface coordinates (signed sizes).
TBlitSource SourceOf(HDC__* D, TSurface* S, int X, int Y, int W, int H) {
  // Position and size go through the source DC's own mapping and stay fractional; a negative size
  // or scale stays negative, so the transfer reads backwards.
  TMapping m = MappingOf(D);
  TBlitSource s;
  s.Surface = S;
  s.X = m.ToDevX(X) + D->Origin.x;
  s.Y = m.ToDevY(Y) + D->Origin.y;
  s.W = W * m.SX;
  s.H = H * m.SY;
  TBitmapObj* b = SelectedBitmap(D);
  s.Mono = b && b->BitsPixel == 1;
  return s;
}

// A copy of the pixels a transfer can read from its source, which the source then reads instead:
// a transfer within one surface reads no pixel it has written. A transfer reads only within its
// source rectangle, so the copy holds the rectangle's pixels on the surface and no more.
std::unique_ptr<TSurface> Snapshot(TBlitSource& ASrc) {
  const TSurface& whole = *ASrc.Surface;
  // The rectangle's whole pixels within 0 .. ASize.
  const auto span = [](double A, double B, int ASize) {
    // Fractional edges are widened to whole pixels: A = 10.5, B = 3 gives 10 to 14, and a mirrored
    // A = 8, B = -4 gives 4 to 8.
    const double lo = std::clamp(std::floor(std::min(A, A + B)), 0.0, double(ASize));
    // The lower bound is lo, so a rectangle wholly outside the surface gives an empty span, not a
    // negative one.
    const double hi = std::clamp(std::ceil(std::max(A, A + B)), lo, double(ASize));
    return std::pair<LONG, LONG>(static_cast<LONG>(lo), static_cast<LONG>(hi));
  };
  const auto [left, right] = span(ASrc.X, ASrc.W, whole.Width());
  const auto [top, bottom] = span(ASrc.Y, ASrc.H, whole.Height());
  const RECT box{left, top, right, bottom};
  auto copy = std::make_unique<TSurface>(right - left, bottom - top);
  if (!copy->Empty()) copy->CopyFrom(whole, box, POINT{0, 0});
  // The source now points into the returned copy, so the caller must keep that pointer until the
  // transfer is done. At records the cut, which lets the source rectangle keep its surface
  // coordinates.
  ASrc.Surface = copy.get();
  ASrc.At = POINT{box.left, box.top};
  return copy;
}

// A copy of pixels as they are (SRCCOPY) to the destination rectangle (surface coordinates) within
// AClip, row by row, where each destination pixel takes the source pixel at the same offset: the
// same size, whole-pixel source coordinates, no change of depth, a surface with pixels. False, with
// nothing done, where the copy is not one of these.
bool CopyRows(TSurface& ADest, const TRgnSet& AClip, int DX, int DY, int DW, int DH, const TBlitSource& ASrc,
              bool ADestMono) {
  // A positive DW equal to ASrc.W also rules out mirrored copies, and equal Mono flags rule out
  // colour conversion, both of which need the per-pixel path.
  const bool plain = DW > 0 && DH > 0 && ASrc.W == DW && ASrc.H == DH && ASrc.X == std::floor(ASrc.X) &&
                     ASrc.Y == std::floor(ASrc.Y) && ASrc.Mono == ADestMono && !ADest.Vector();
  if (!plain) return false;
  const TRgnSet area = AClip.Intersect(RECT{DX, DY, DX + DW, DY + DH});
  // Within one surface, a rectangle copied earlier could cover the source of a later one; one
  // rectangle copies safely in place.
  if (ASrc.Surface == &ADest && area.Rects().size() > 1) return false;
  // The offset leads from a destination pixel to its source: ASrc.X = 10, At.x = 0 and DX = 30
  // give -20, so a clip rectangle starting at 35 reads from 15.
  const int offsetX = static_cast<int>(ASrc.X) - ASrc.At.x - DX, offsetY = static_cast<int>(ASrc.Y) - ASrc.At.y - DY;
  for (const RECT& r : area.Rects())
    ADest.CopyFrom(*ASrc.Surface, RECT{r.left + offsetX, r.top + offsetY, r.right + offsetX, r.bottom + offsetY},
                   POINT{r.left, r.top});
  return true;
}

void DestOf(HDC__* D, int X, int Y, int W, int H, int& DX, int& DY, int& DW, int& DH) {
  // Both corners are mapped and then subtracted, instead of scaling W and H, so that rectangles
  // sharing a logical edge share it on the surface too. A flipped axis gives a negative size.
  POINT a = LogToSurf(D, X, Y), b = LogToSurf(D, X + W, Y + H);
  DX = a.x;
  DY = a.y;
  DW = b.x - a.x;
  DH = b.y - a.y;
}

// Common path of BitBlt, StretchBlt, MirrorBlt and PatBlt. It maps the destination, opens the
// source only if the raster operation reads one, tries the row copy and otherwise combines pixel
// by pixel. Without AStretch the source takes W and H, read in the source DC's mapping, and WS and
// HS are ignored.
BOOL RopBlt(HDC ADest, int X, int Y, int W, int H, HDC ASrc, int XS, int YS, int WS, int HS, DWORD ARop, bool AStretch) {
  TDrawTarget d;
  if (!d.Open(ADest)) return FALSE;
  // A DC without a surface has nothing to draw on; the call still counts as done.
  if (!d.S) return TRUE;
  int dx, dy, dw, dh;
  DestOf(d.D, X, Y, W, H, dx, dy, dw, dh);
  std::uint8_t rop = static_cast<std::uint8_t>((ARop >> 16) & 0xFF);
  // Transfer hands out surface coordinates, so the brush origin is moved by the DC's origin to
  // keep the pattern aligned with them.
  TPaint pat = BrushPaint(d.D, d.D->S.Brush, POINT{d.D->S.BrushOrg.x + d.D->Origin.x, d.D->S.BrushOrg.y + d.D->Origin.y});
  TBitmapObj* destBmp = SelectedBitmap(d.D);
  bool destMono = destBmp && destBmp->BitsPixel == 1;
  std::uint32_t textPix = ColorRefToPixel(d.D->S.TextColor), bkPix = ColorRefToPixel(d.D->S.BkColor);

  const bool copyOnly = rop == 0xCC;
  std::optional<TBlitSource> src;
  // Declared out here, with the copy, because both must last until Transfer has read the source.
  // No second scope is opened when source and destination are the same DC.
  std::optional<TDrawScope> srcScope;
  std::unique_ptr<TSurface> copy;
  if (UsesSource(ARop)) {
    HDC__* s = DCOf(ASrc);
    if (!s) return FALSE;
    if (s != d.D) srcScope.emplace(s, false);
    TSurface* ss = TargetSurface(s);
    if (!ss || ss->Vector()) return FALSE;   // a recorded page has no pixels to read
    src = SourceOf(s, ss, XS, YS, AStretch ? WS : W, AStretch ? HS : H);
    // Tried before the snapshot, so a plain move within one surface, such as scrolling, needs no
    // temporary copy when its clip is a single rectangle.
    if (copyOnly && CopyRows(*d.S, d.Clip(), dx, dy, dw, dh, *src, destMono)) return TRUE;
    if (ss == d.S) copy = Snapshot(*src);   // overlapping copies read from a snapshot
  }
  const bool usesPat = UsesPattern(ARop);
  // On a page that records shapes the operation finds white as its destination, since the page has
  // no pixels to combine with.
  Transfer(*d.S, d.Clip(), dx, dy, dw, dh, src ? &*src : nullptr, 0xFFFFFFFFu,
           [&](std::uint32_t& ADst, std::uint32_t ASrcPix, int AX, int AY) {
             std::uint32_t s = ASrcPix;
             if (src) {
               // From mono to colour, white takes the destination's background colour and black
               // its text colour. The other way, pixels exactly equal to the background colour
               // turn white and all others black.
               if (src->Mono && !destMono) s = (s & 0xFFFFFF) ? bkPix : textPix;
               else if (!src->Mono && destMono) s = PixelToColorRef(s) == d.D->S.BkColor ? 0xFFFFFFFFu : 0xFF000000u;
             }
             if (copyOnly) {
               ADst = s;
               return;
             }
             std::uint32_t p = 0;
             // Where the brush yields no pixel, the destination stands in for the pattern, so
             // PATCOPY leaves that pixel unchanged. With no brush at all p stays 0.
             if (usesPat && !pat.None && !PaintSourceAt(pat, AX, AY, p)) p = ADst;
             ADst = Rop3Pixel(ADst, s, p, rop);
           });
  return TRUE;
}

// The layout of a DIB section's own bits: the size of its surface, its depth, stride and row order.
TDibFormat SectionFormat(const TBitmapObj& B) {
  // No colour table is set: CreateDIBSection makes only 24 and 32-bit sections, which ReadDib
  // reads without one.
  TDibFormat f;
  f.Width = B.Surface->Width();
  f.Height = B.Surface->Height();
  f.Bits = B.DibBits;
  f.Stride = B.DibStride;
  f.TopDown = B.DibHeight < 0;
  return f;
}

}  // namespace

// The program can write a section's bits through its pointer at any time, so the surface is
// refreshed from them before it is read or changed. A direct section needs nothing, as its surface
// lies on those very bits.
void TBitmapObj::PullDib() {
  if (!Dib || DibDirect || !Surface) return;
  const TDibFormat f = SectionFormat(*this);
  for (int y = 0; y < f.Height; ++y) {
    const std::uint8_t* row = DibRow(f, DibData, y);
    std::uint32_t* out = Surface->Row(y);
    for (int x = 0; x < f.Width; ++x) out[x] = ReadDib(f, row, x);
  }
  Surface->MarkDirty();
}

// The way back, after the surface was changed. It rewrites every row, so a PullDib must come
// before the change; otherwise stale surface pixels would overwrite what the program wrote.
void TBitmapObj::PushDib() {
  if (!Dib || DibDirect || !Surface) return;
  const TDibFormat f = SectionFormat(*this);
  const TSurface& s = *Surface;
  for (int y = 0; y < f.Height; ++y) {
    auto* row = const_cast<std::uint8_t*>(DibRow(f, DibData, y));
    const std::uint32_t* in = s.Row(y);
    for (int x = 0; x < f.Width; ++x) WriteDib(f, row, x, in[x]);
  }
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateCompatibleBitmap(HDC ADC, int AWidth, int AHeight) {
  std::lock_guard lock(Lock());
  HDC__* d = DCOf(ADC);
  if (!d) return nullptr;
  // A zero size gives a 1 x 1 monochrome bitmap instead of a failure; negative sizes are refused
  // by NewBitmap.
  if (AWidth == 0 || AHeight == 0) return NewBitmap(1, 1, 1, 0xFF000000u);
  TBitmapObj* sel = SelectedBitmap(d);
  // Only a memory DC holding a 1-bit bitmap passes its monochrome depth on; everything else gets
  // 32 bits.
  bool mono = d->Kind == dkMemory && sel && sel->BitsPixel == 1;
  return NewBitmap(AWidth, AHeight, mono ? 1 : 32, 0xFF000000u);
}

HBITMAP CreateBitmap(int AWidth, int AHeight, UINT APlanes, UINT ABitsPerPixel, const void* ABits) {
  if (APlanes != 1 || (ABitsPerPixel != 1 && ABitsPerPixel != 24 && ABitsPerPixel != 32)) return nullptr;
  HBITMAP h = NewBitmap(AWidth, AHeight, static_cast<int>(ABitsPerPixel), 0xFF000000u);
  if (!h || !ABits) return h;
  TBitmapObj* b = BitmapOf(h);
  int bpp = static_cast<int>(ABitsPerPixel);
  // At 24 bits, 3 pixels take (72 + 15) / 16 = 5 words, so 10 bytes, where a DIB row would take
  // 12. Rows run from the top down.
  int stride = ((AWidth * bpp + 15) / 16) * 2;   // device bitmaps pad rows to 16 bits
  auto* src = static_cast<const std::uint8_t*>(ABits);
  for (int y = 0; y < AHeight; ++y) {
    const std::uint8_t* row = src + static_cast<std::size_t>(y) * stride;
    std::uint32_t* out = b->Surface->Row(y);
    for (int x = 0; x < AWidth; ++x) {
      if (bpp == 1) out[x] = ((row[x / 8] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
      else if (bpp == 24) out[x] = 0xFF000000u | (std::uint32_t(row[x * 3 + 2]) << 16) | (std::uint32_t(row[x * 3 + 1]) << 8) | row[x * 3];
      else std::memcpy(&out[x], row + x * 4, 4);
    }
  }
  return h;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* AInfo, UINT AUsage, void** ABits, HANDLE ASection, DWORD) {
  // Cleared first, so that each failure below leaves the caller a null pointer.
  if (ABits) *ABits = nullptr;
  if (ASection || AUsage != DIB_RGB_COLORS) return nullptr;
  TDibFormat f = FormatOf(AInfo);
  if (!f.Valid() || (f.Bits != 24 && f.Bits != 32)) return nullptr;
  auto* b = new TBitmapObj();
  b->Dib = true;
  b->DibBits = f.Bits;
  b->DibHeight = AInfo->bmiHeader.biHeight;
  b->DibStride = f.Stride;
  b->DibStorage.assign(f.Size(), 0);
  // The bits belong to the bitmap object; the pointer handed out is good only as long as the
  // bitmap exists.
  b->DibData = b->DibStorage.data();
  b->BitsPixel = 32;
  // Only this layout matches a surface row for row, so drawing and the program share one memory.
  // Other sections get a separate surface, kept in step by PullDib and PushDib.
  b->DibDirect = f.Bits == 32 && f.TopDown;
  if (b->DibDirect)
    b->Surface = std::make_unique<TSurface>(reinterpret_cast<std::uint32_t*>(b->DibData), f.Width, f.Height, f.Stride);
  else
    b->Surface = std::make_unique<TSurface>(f.Width, f.Height);
  // For a 24-bit section this turns the zeroed bits into opaque black on the surface; for a direct
  // one it returns at once.
  b->PullDib();
  Register(b);
  if (ABits) *ABits = b->DibData;
  return b;
}

int SetDIBits(HDC, HBITMAP ABitmap, UINT AStart, UINT ALines, const void* ABits, const BITMAPINFO* AInfo, UINT) {
  std::lock_guard lock(Lock());
  TBitmapObj* b = BitmapOf(ABitmap);
  TDibFormat f = FormatOf(AInfo);
  if (!b || !ABits || !f.Valid() || !b->Surface) return 0;
  // PushDib below writes the whole section back, so lines this call does not touch must first be
  // brought up to date.
  b->PullDib();
  TSurface& s = *b->Surface;
  int copied = 0;
  // scan lines are counted from the bottom of a bottom-up DIB and from the top of a top-down one
  for (UINT i = 0; i < ALines; ++i) {
    // Added in 64 bits so that a large AStart can't wrap. ABits starts at line AStart, hence the
    // row is found by i and the target by line: for a bottom-up height of 10, AStart = 2 and
    // ALines = 3 fill y = 7, 6 and 5.
    long long line = static_cast<long long>(AStart) + i;
    if (line >= f.Height) break;
    int y = f.TopDown ? static_cast<int>(line) : f.Height - 1 - static_cast<int>(line);
    // Lines that fall below the bitmap are passed over and not counted in the result.
    if (y >= s.Height()) continue;
    const std::uint8_t* row = static_cast<const std::uint8_t*>(ABits) + static_cast<std::size_t>(i) * f.Stride;
    std::uint32_t* out = s.Row(y);
    int w = std::min(f.Width, s.Width());
    for (int x = 0; x < w; ++x) out[x] = ReadDib(f, row, x);
    ++copied;
  }
  s.MarkDirty();
  b->PushDib();
  return copied;
}

HBITMAP CreateDIBitmap(HDC ADC, const BITMAPINFOHEADER* AHeader, DWORD AInit, const void* ABits,
                       const BITMAPINFO* AInfo, UINT AUsage) {
  if (!AHeader) return nullptr;
  int h = AHeader->biHeight < 0 ? -AHeader->biHeight : AHeader->biHeight;
  // The size comes from AHeader while the bits are described by AInfo, and the two may differ. If
  // the bits can't be read, the bitmap is still returned, in opaque black.
  HBITMAP bmp = NewBitmap(AHeader->biWidth, h, 32, 0xFF000000u);
  (void)ADC;
  if (bmp && (AInit & CBM_INIT) && ABits && AInfo) {
    TDibFormat f = FormatOf(AInfo);
    SetDIBits(ADC, bmp, 0, static_cast<UINT>(f.Height), ABits, AInfo, AUsage);
  }
  return bmp;
}

int GetDIBits(HDC, HBITMAP ABitmap, UINT AStart, UINT ALines, void* ABits, BITMAPINFO* AInfo, UINT) {
  std::lock_guard lock(Lock());
  TBitmapObj* b = BitmapOf(ABitmap);
  if (!b || !AInfo || !b->Surface) return 0;
  BITMAPINFOHEADER& h = AInfo->bmiHeader;
  const TSurface& s = *b->Surface;
  // Null bits with a zero depth ask for the bitmap's own description, given as 32 bits; null bits
  // with a depth set ask only for the image size of that format, further down.
  if (!ABits && h.biBitCount == 0) {
    h.biWidth = s.Width();
    h.biHeight = s.Height();
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(s.Width()) * s.Height() * 4;
    return 1;
  }
  TDibFormat f = FormatOf(AInfo);
  if (!f.Valid() || (f.Bits != 24 && f.Bits != 32)) return 0;
  if (!ABits) {
    h.biSizeImage = static_cast<DWORD>(f.Size());
    return 1;
  }
  b->PullDib();
  int copied = 0;
  for (UINT i = 0; i < ALines; ++i) {
    long long line = static_cast<long long>(AStart) + i;
    if (line >= f.Height) break;
    int y = f.TopDown ? static_cast<int>(line) : f.Height - 1 - static_cast<int>(line);
    auto* row = static_cast<std::uint8_t*>(ABits) + static_cast<std::size_t>(i) * f.Stride;
    // Clears the row's padding and whatever lies right of the bitmap. Lines below the bitmap stay
    // zero but are counted, unlike in SetDIBits.
    std::memset(row, 0, static_cast<std::size_t>(f.Stride));
    if (y < s.Height()) {
      const std::uint32_t* in = s.Row(y);
      int w = std::min(f.Width, s.Width());
      for (int x = 0; x < w; ++x) WriteDib(f, row, x, in[x]);
    }
    ++copied;
  }
  return copied;
}

LONG GetBitmapBits(HBITMAP ABitmap, LONG ACount, void* ABits) {
  std::lock_guard lock(Lock());
  TBitmapObj* b = BitmapOf(ABitmap);
  if (!b || !b->Surface || !ABits || ACount <= 0) return 0;
  b->PullDib();
  const TSurface& s = *b->Surface;
  LONG total = 0;
  for (int y = 0; y < s.Height() && total < ACount; ++y) {
    // Pixels are given out as 4 bytes each without padding, whatever the bitmap's depth, and the
    // last row may be cut: width 10 and ACount 100 give 40, 40 and 20 bytes.
    LONG n = std::min<LONG>(ACount - total, s.Width() * 4);
    std::memcpy(static_cast<std::uint8_t*>(ABits) + total, s.Row(y), static_cast<std::size_t>(n));
    total += n;
  }
  return total;
}

BOOL GetBitmapDimensionEx(HBITMAP ABitmap, SIZE* ASize) {
  if (!BitmapOf(ABitmap) || !ASize) return FALSE;
  *ASize = SIZE{};
  return TRUE;
}

BOOL BitBlt(HDC ADest, int X, int Y, int AWidth, int AHeight, HDC ASrc, int XSrc, int YSrc, DWORD ARop) {
  return RopBlt(ADest, X, Y, AWidth, AHeight, ASrc, XSrc, YSrc, AWidth, AHeight, ARop, false);
}

BOOL StretchBlt(HDC ADest, int X, int Y, int AWidth, int AHeight, HDC ASrc, int XSrc, int YSrc, int ASrcWidth,
                int ASrcHeight, DWORD ARop) {
  return RopBlt(ADest, X, Y, AWidth, AHeight, ASrc, XSrc, YSrc, ASrcWidth, ASrcHeight, ARop, true);
}

// With one-to-one mapping, XSrc = 0 and AWidth = 4 start the source at 4 with width -4:
// destination pixel 0 samples 3.5 and reads column 3, pixel 3 samples 0.5 and reads column 0.
BOOL MirrorBlt(HDC ADest, int X, int Y, int AWidth, int AHeight, HDC ASrc, int XSrc, int YSrc) {
  if (AWidth <= 0 || AHeight <= 0) return FALSE;
  // A source of negative width is read from its right edge leftwards.
  return RopBlt(ADest, X, Y, AWidth, AHeight, ASrc, XSrc + AWidth, YSrc, -AWidth, AHeight, SRCCOPY, true);
}

BOOL PatBlt(HDC ADC, int X, int Y, int AWidth, int AHeight, DWORD ARop) {
  // There is no source DC to read, so an operation that needs one, such as SRCCOPY, is refused
  // here.
  if (UsesSource(ARop)) return FALSE;
  return RopBlt(ADC, X, Y, AWidth, AHeight, nullptr, 0, 0, 0, 0, ARop, false);
}

namespace {
// Draws a DIB through a temporary memory DC.
int DibToDevice(HDC ADC, int X, int Y, int W, int H, int XS, int YS, int WS, int HS, const void* ABits,
                const BITMAPINFO* AInfo, DWORD ARop, int ALines) {
  TDibFormat f = FormatOf(AInfo);
  if (!f.Valid() || !ABits || !DCOf(ADC)) return 0;
  // Making the DIB a registered bitmap in a memory DC lets StretchBlt do the mapping, clipping and
  // raster operation.
  auto* b = new TBitmapObj();
  b->Surface = SurfaceFromDib(f, ABits);
  Register(b);
  HDC mem = CreateCompatibleDC(ADC);
  HGDIOBJ old = SelectObject(mem, b);
  // DIB source coordinates count from the bottom for bottom-up DIBs
  int ys = f.TopDown ? YS : f.Height - YS - HS;
  BOOL ok = StretchBlt(ADC, X, Y, W, H, mem, XS, ys, WS, HS, ARop);
  // The temporary bitmap must be out of the DC before both are deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
  return ok ? ALines : 0;
}
}  // namespace

int StretchDIBits(HDC ADC, int X, int Y, int AWidth, int AHeight, int XSrc, int YSrc, int ASrcWidth,
                  int ASrcHeight, const void* ABits, const BITMAPINFO* AInfo, UINT, DWORD ARop) {
  TDibFormat f = FormatOf(AInfo);
  // Success reports the DIB's full height, even when only part of it was drawn.
  return DibToDevice(ADC, X, Y, AWidth, AHeight, XSrc, YSrc, ASrcWidth, ASrcHeight, ABits, AInfo, ARop, f.Height);
}

int SetDIBitsToDevice(HDC ADC, int X, int Y, DWORD AWidth, DWORD AHeight, int XSrc, int YSrc, UINT AStart,
                      UINT ALines, const void* ABits, const BITMAPINFO* AInfo, UINT) {
  TDibFormat f = FormatOf(AInfo);
  // Only a whole DIB in one call is taken; a band of its lines returns 0.
  if (!f.Valid() || AStart != 0 || static_cast<int>(ALines) < f.Height) return 0;
  // The sizes are unsigned; the cap keeps them positive as int.
  int w = static_cast<int>(std::min<DWORD>(AWidth, 1u << 20)), h = static_cast<int>(std::min<DWORD>(AHeight, 1u << 20));
  return DibToDevice(ADC, X, Y, w, h, XSrc, YSrc, w, h, ABits, AInfo, SRCCOPY, static_cast<int>(ALines));
}

namespace {
// Alpha is scaled along with the colours, so a premultiplied pixel stays premultiplied. Adding 127
// rounds to the nearest: 200 at 128 is 25727 / 255 = 100.
std::uint32_t Scale(std::uint32_t APixel, std::uint32_t AAlpha) {
  if (AAlpha == 255) return APixel;
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    std::uint32_t c = (APixel >> sh) & 0xFF;
    out |= ((c * AAlpha + 127) / 255) << sh;
  }
  return out;
}

// Expects ASrc premultiplied. Alpha 128 with red 128 over red 255 gives 128 + 127 = 255. The cap
// at 255 keeps a colour larger than its alpha from carrying into the next channel.
std::uint32_t Over(std::uint32_t ASrc, std::uint32_t ADst) {
  std::uint32_t a = ASrc >> 24;
  if (a == 255) return ASrc;
  if (a == 0) return ADst;
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    std::uint32_t s = (ASrc >> sh) & 0xFF, d = (ADst >> sh) & 0xFF;
    out |= std::min<std::uint32_t>(255, s + (d * (255 - a) + 127) / 255) << sh;
  }
  return out;
}

// Common path of AlphaBlend and TransparentBlt, stricter than RopBlt: empty or negative sizes, a
// source rectangle outside its surface and a destination without a surface all return FALSE.
template <class F>
BOOL SourceBlt(HDC ADest, int X, int Y, int W, int H, HDC ASrc, int XS, int YS, int WS, int HS, F APixel) {
  if (W <= 0 || H <= 0 || WS <= 0 || HS <= 0) return FALSE;
  TDrawTarget d;
  if (!d.Open(ADest)) return FALSE;
  HDC__* s = DCOf(ASrc);
  if (!s) return FALSE;
  std::optional<TDrawScope> srcScope;
  if (s != d.D) srcScope.emplace(s, false);
  TSurface* ss = TargetSurface(s);
  if (!d.S || !ss || ss->Vector()) return FALSE;
  TBlitSource src = SourceOf(s, ss, XS, YS, WS, HS);
  // the source rectangle must lie within the source surface
  double sx0 = std::min(src.X, src.X + src.W), sx1 = std::max(src.X, src.X + src.W);
  double sy0 = std::min(src.Y, src.Y + src.H), sy1 = std::max(src.Y, src.Y + src.H);
  // Half a pixel of slack allows for fractional mappings; samples that still fall outside are
  // skipped by Transfer.
  if (sx0 < -0.5 || sy0 < -0.5 || sx1 > ss->Width() + 0.5 || sy1 > ss->Height() + 0.5) return FALSE;
  std::unique_ptr<TSurface> copy;
  if (ss == d.S) copy = Snapshot(src);
  int dx, dy, dw, dh;
  DestOf(d.D, X, Y, W, H, dx, dy, dw, dh);
  // On a recorded page the image starts fully transparent, so pixels that APixel leaves alone let
  // the page show through.
  Transfer(*d.S, d.Clip(), dx, dy, dw, dh, &src, 0u,
           [&](std::uint32_t& ADst, std::uint32_t ASrcPix, int, int) { APixel(ADst, ASrcPix); });
  return TRUE;
}
}  // namespace

BOOL AlphaBlend(HDC ADest, int X, int Y, int AWidth, int AHeight, HDC ASrc, int XSrc, int YSrc, int ASrcWidth,
                int ASrcHeight, BLENDFUNCTION ABlend) {
  if (ABlend.BlendOp != AC_SRC_OVER) return FALSE;
  const std::uint32_t constant = ABlend.SourceConstantAlpha;
  const bool perPixel = (ABlend.AlphaFormat & AC_SRC_ALPHA) != 0;
  return SourceBlt(ADest, X, Y, AWidth, AHeight, ASrc, XSrc, YSrc, ASrcWidth, ASrcHeight,
                   [&](std::uint32_t& ADst, std::uint32_t ASrcPix) {
                     // Without per-pixel alpha the source counts as opaque; Scale then turns the
                     // constant into its alpha and premultiplies the colours in one go, as Over
                     // needs.
                     std::uint32_t s = perPixel ? ASrcPix : (ASrcPix | 0xFF000000u);
                     ADst = Over(Scale(s, constant), ADst);
                   });
}

BOOL TransparentBlt(HDC ADest, int X, int Y, int AWidth, int AHeight, HDC ASrc, int XSrc, int YSrc, int ASrcWidth,
                    int ASrcHeight, UINT ATransparent) {
  const COLORREF key = ATransparent & 0xFFFFFF;
  return SourceBlt(ADest, X, Y, AWidth, AHeight, ASrc, XSrc, YSrc, ASrcWidth, ASrcHeight,
                   [&](std::uint32_t& ADst, std::uint32_t ASrcPix) {
                     // Stretching picks source pixels without mixing them, so the key colour still
                     // matches exactly at any size. Alpha plays no part in the comparison.
                     if (PixelToColorRef(ASrcPix) != key) ADst = ASrcPix | 0xFF000000u;
                   });
}
