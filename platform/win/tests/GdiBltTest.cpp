// Bit transfers: raster operations, stretching, DIB sections, alpha blending and colour keys.
#include "platform/win/tests/GdiTestUtil.h"

namespace {

// A memory DC with a 32-bit bitmap of one colour.
struct TMemory {
  // The destructor needs all three: Old goes back into DC so that Bitmap is no longer selected
  // when it is deleted.
  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
  TMemory(int W, int H, COLORREF AColor) {
    HDC screen = CreateScreenDC();
    DC = CreateCompatibleDC(screen);
    // Made to match the screen and not the new memory DC, which still holds its initial monochrome
    // bitmap and would give a monochrome one.
    Bitmap = CreateCompatibleBitmap(screen, W, H);
    DeleteDC(screen);
    Old = SelectObject(DC, Bitmap);
    HBRUSH b = CreateSolidBrush(AColor);
    RECT r{0, 0, W, H};
    FillRect(DC, &r, b);
    DeleteObject(b);
  }
  ~TMemory() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

// Describes an uncompressed DIB. A positive H means bottom-up rows, a negative one top-down rows.
// The fields left at zero are valid for BI_RGB, including the image size.
BITMAPINFO Info(int W, int H, int ABits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = W;
  bi.bmiHeader.biHeight = H;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(ABits);
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

}  // namespace

TEST(GdiBlt, RasterOperationsTable) {
  // The three colours differ in many bits, so most mixed-up operations give a wrong value.
  // SRCINVERT, for example, yields 0x55^0x0F, 0xAA^0xF0, 0x0F^0x33, which is RGB(0x5A, 0x5A,
  // 0x3C).
  const COLORREF dst = RGB(0x0F, 0xF0, 0x33), src = RGB(0x55, 0xAA, 0x0F), pat = RGB(0x3C, 0xC3, 0x99);
  // Inverting a COLORREF also sets its top byte, hence the masks with 0xFFFFFF: the colours read
  // back have that byte clear.
  struct TCase { const char* Name; DWORD Rop; COLORREF Expected; } cases[] = {
      {"SRCCOPY", SRCCOPY, src},
      {"SRCPAINT", SRCPAINT, src | dst},
      {"SRCAND", SRCAND, src & dst},
      {"SRCINVERT", SRCINVERT, src ^ dst},
      {"SRCERASE", SRCERASE, src & (~dst & 0xFFFFFF)},
      {"NOTSRCCOPY", NOTSRCCOPY, ~src & 0xFFFFFF},
      {"DSTINVERT", DSTINVERT, ~dst & 0xFFFFFF},
      {"PATCOPY", PATCOPY, pat},
      {"PATINVERT", PATINVERT, pat ^ dst},
      {"MERGECOPY", MERGECOPY, pat & src},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
  };
  TMemory source(4, 4, src);
  for (const TCase& k : cases) {
    // A new canvas for each operation, so that no result depends on the one before.
    TGdiCanvas c(10, 10);
    HBRUSH fill = CreateSolidBrush(dst);
    RECT all{0, 0, 10, 10};
    FillRect(c.DC, &all, fill);
    DeleteObject(fill);
    TOwnedObjectScope brush(c.DC, CreateSolidBrush(pat));
    EXPECT_TRUE(BitBlt(c.DC, 2, 2, 4, 4, source.DC, 0, 0, k.Rop)) << k.Name;
    // The copy covers 2 to 5 in both directions: (3, 3) lies inside, and (6, 6) is the first pixel
    // past its corner and must keep the fill.
    EXPECT_EQ(c.At(3, 3), k.Expected) << k.Name;
    EXPECT_EQ(c.At(6, 6), dst) << k.Name;
  }
}

// Each of the three operations is an exclusive or with something that does not depend on the
// destination. They therefore commute, and the second round cancels the first even where the
// rectangles overlap.
TEST(GdiBlt, InvertingOperationsTwiceRestore) {
  TGdiCanvas c(40, 40);
  c.Pattern();
  auto before = c.Snapshot();
  TMemory source(20, 20, RGB(0x12, 0x34, 0x56));
  TOwnedObjectScope brush(c.DC, CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 90)));
  for (int i = 0; i < 2; ++i) {
    BitBlt(c.DC, 5, 5, 20, 20, source.DC, 0, 0, SRCINVERT);
    PatBlt(c.DC, 10, 0, 25, 30, PATINVERT);
    PatBlt(c.DC, 0, 10, 30, 25, DSTINVERT);
    // After one round the picture must differ, or operations that draw nothing would pass the
    // final comparison.
    if (i == 0) {
      EXPECT_NE(c.Snapshot(), before);
    }
  }
  EXPECT_EQ(c.Snapshot(), before);
}

TEST(GdiBlt, StretchAndOverlappingCopies) {
  TGdiCanvas c(40, 40);
  TMemory source(4, 4, RGB(255, 0, 0));
  // One blue corner shows where source pixel (0, 0) lands. Stretched from 4 to 16 it covers 0 to
  // 3, so red starts at x = 4.
  SetPixel(source.DC, 0, 0, RGB(0, 0, 255));
  EXPECT_TRUE(StretchBlt(c.DC, 0, 0, 16, 16, source.DC, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(c.At(3, 3), RGB(0, 0, 255));
  EXPECT_EQ(c.At(4, 3), RGB(255, 0, 0));
  EXPECT_EQ(c.At(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(c.At(16, 15), RGB(255, 255, 255));
  // mirrored by a negative width
  StretchBlt(c.DC, 35, 20, -4, 4, source.DC, 0, 0, 4, 4, SRCCOPY);
  // Width -4 from x = 35 covers 31 to 34 with the columns reversed: source column 0 comes out at
  // 34 and column 3 at 31.
  EXPECT_EQ(c.At(34, 20), RGB(0, 0, 255));
  EXPECT_EQ(c.At(31, 20), RGB(255, 0, 0));
  // scrolling within one surface reads the original pixels
  c.Surface.Clear(0xFFFFFFFF);
  for (int x = 0; x < 10; ++x) SetPixel(c.DC, x, 0, RGB(x * 20, 0, 0));
  // Source and destination overlap by eight pixels. A plain left-to-right copy would write pixel 0
  // to x = 2 and then read it again for x = 4.
  BitBlt(c.DC, 2, 0, 10, 1, c.DC, 0, 0, SRCCOPY);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(c.At(x + 2, 0), RGB(x * 20, 0, 0));
}

TEST(GdiBlt, DibSectionsShareTheirBits) {
  // Runs both row orders: with -8 the first row in memory is the top one, with 8 it is the bottom
  // one.
  for (int height : {-8, 8}) {
    for (int bits : {32, 24}) {
      BITMAPINFO bi = Info(6, height, bits);
      void* p = nullptr;
      HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
      ASSERT_NE(dib, nullptr);
      ASSERT_NE(p, nullptr);
      HDC mem = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(mem, dib);
      // GDI drawing on the top row lands in the bits at that row
      RECT top{0, 0, 6, 1};
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(mem, &top, red);
      DeleteObject(red);
      // Rows are padded to 32 bits. Six pixels take 24 bytes at 32 bits; at 24 bits, (144 + 31) /
      // 32 = 5 units give 20 bytes, 18 of them used.
      int stride = ((6 * bits + 31) / 32) * 4;
      int row = height < 0 ? 0 : 7;
      auto* bytes = static_cast<std::uint8_t*>(p) + row * stride;
      // Bytes lie in the order blue, green, red, so the red fill shows at index 2 and leaves index
      // 0 at zero.
      EXPECT_EQ(bytes[2], 255) << height << " " << bits;
      EXPECT_EQ(bytes[0], 0);
      // bits written directly show up in GDI
      int otherRow = height < 0 ? 7 : 0;
      static_cast<std::uint8_t*>(p)[otherRow * stride + 1] = 200;   // green of the bottom-left pixel
      EXPECT_EQ(GetGValue(GetPixel(mem, 0, 7)), 200) << height << " " << bits;
      DIBSECTION ds;
      // The full DIBSECTION size as result tells a DIB section from a plain bitmap, for which only
      // the BITMAP part is filled in.
      EXPECT_EQ(GetObject(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
      EXPECT_EQ(ds.dsBm.bmBits, p);
      // The height keeps its sign, and with it the row order.
      EXPECT_EQ(ds.dsBmih.biHeight, height);
      SelectObject(mem, old);
      DeleteObject(dib);
      DeleteDC(mem);
    }
  }
}

TEST(GdiBlt, DIBitsRoundTripAndStretchDIBits) {
  HDC screen = CreateScreenDC();
  HBITMAP bmp = CreateCompatibleBitmap(screen, 3, 2);
  BITMAPINFO bi = Info(3, 2, 24);   // bottom-up, rows padded to 12 bytes
  std::uint8_t in[24] = {};
  in[0] = 10;         // bottom row, first pixel, blue
  in[12 + 2] = 30;    // top row, first pixel, red
  EXPECT_EQ(SetDIBits(screen, bmp, 0, 2, in, &bi, DIB_RGB_COLORS), 2);
  BITMAPINFO out32 = Info(3, -2, 32);
  std::uint32_t px[6] = {};
  EXPECT_EQ(GetDIBits(screen, bmp, 0, 2, px, &out32, DIB_RGB_COLORS), 2);
  // 0x1E is the 30 stored as red and 0x0A the 10 stored as blue. The mask drops the unused fourth
  // byte of each pixel.
  EXPECT_EQ(px[0] & 0xFFFFFF, 0x1E0000u);   // top-down: the top row first
  EXPECT_EQ(px[3] & 0xFFFFFF, 0x00000Au);
  std::uint8_t back[24] = {};
  EXPECT_EQ(GetDIBits(screen, bmp, 0, 2, back, &bi, DIB_RGB_COLORS), 2);
  // Compares the three padding bytes of each row as well; they are zero in both buffers from the
  // start.
  EXPECT_EQ(std::memcmp(back, in, sizeof(in)), 0);
  BITMAPINFO query{};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a bit count of zero, GetDIBits only fills in the header.
  EXPECT_NE(GetDIBits(screen, bmp, 0, 0, nullptr, &query, DIB_RGB_COLORS), 0);
  EXPECT_EQ(query.bmiHeader.biWidth, 3);
  DeleteObject(bmp);
  DeleteDC(screen);

  TGdiCanvas c(20, 20);
  // The result counts source rows, 2, and not the 4 rows drawn. Each source pixel becomes a 2 by 2
  // block, so (1, 3) belongs to the bottom-left one.
  EXPECT_EQ(StretchDIBits(c.DC, 0, 0, 6, 4, 0, 0, 3, 2, in, &bi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(c.At(0, 0), RGB(30, 0, 0));
  EXPECT_EQ(c.At(1, 3), RGB(0, 0, 10));
}

TEST(GdiBlt, AlphaBlendAndTransparentBlt) {
  TGdiCanvas c(20, 20);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT all{0, 0, 20, 20};
  FillRect(c.DC, &all, blue);
  DeleteObject(blue);
  TMemory red(10, 10, RGB(255, 0, 0));
  // Constant alpha 128 without per-pixel alpha: red gets 255 * 128 / 255 = 128 and blue keeps 255
  // * 127 / 255 = 127. The tolerance of 1 leaves room for rounding.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(c.DC, 0, 0, 10, 10, red.DC, 0, 0, 10, 10, bf));
  COLORREF mixed = c.At(5, 5);
  EXPECT_NEAR(GetRValue(mixed), 128, 1);
  EXPECT_NEAR(GetBValue(mixed), 127, 1);
  EXPECT_EQ(c.At(10, 10), RGB(0, 0, 255));
  // per-pixel alpha from a premultiplied 32-bit DIB: half-transparent white
  BITMAPINFO bi = Info(2, -2, 32);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* p = static_cast<std::uint32_t*>(bits);
  // Premultiplied means that the colour bytes are already scaled by alpha: white at alpha 0x80 is
  // 0x80 in every channel.
  for (int i = 0; i < 4; ++i) p[i] = 0x80808080u;
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, dib);
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(AlphaBlend(c.DC, 12, 12, 2, 2, mem, 0, 0, 2, 2, perPixel));
  COLORREF over = c.At(12, 12);
  // The source is added to what remains of the blue: red 128 + 0, blue 128 + 127 = 255.
  // Multiplying by alpha a second time would give about 64 for red.
  EXPECT_NEAR(GetRValue(over), 128, 1);
  EXPECT_NEAR(GetBValue(over), 255, 1);
  // a source rectangle outside the source fails
  EXPECT_FALSE(AlphaBlend(c.DC, 0, 0, 4, 4, mem, 0, 0, 4, 4, perPixel));
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);

  // the colour key is left out
  TMemory keyed(4, 1, RGB(255, 0, 255));
  SetPixel(keyed.DC, 1, 0, RGB(0, 255, 0));
  EXPECT_TRUE(TransparentBlt(c.DC, 0, 19, 4, 1, keyed.DC, 0, 0, 4, 1, RGB(255, 0, 255)));
  // Pixel 0 has the key colour, so the blue background stays; pixel 1 is green and is copied.
  EXPECT_EQ(c.At(0, 19), RGB(0, 0, 255));
  EXPECT_EQ(c.At(1, 19), RGB(0, 255, 0));
}

TEST(GdiBlt, MonochromeBitmapsUseTextAndBackgroundColours) {
  const std::uint8_t bits[] = {0x80, 0};   // first pixel white (1), the rest black
  // Rows of CreateBitmap data are padded to 16 bits, so eight pixels take two bytes. The highest
  // bit is the leftmost pixel.
  HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, mono);
  TGdiCanvas c(10, 2);
  SetTextColor(c.DC, RGB(255, 0, 0));
  SetBkColor(c.DC, RGB(0, 255, 0));
  // Copying monochrome to colour takes the colours from the destination DC: bits that are 1 become
  // its background colour, bits that are 0 its text colour.
  BitBlt(c.DC, 0, 0, 8, 1, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(c.At(1, 0), RGB(255, 0, 0));
  SelectObject(mem, old);
  DeleteObject(mono);
  DeleteDC(mem);
}

// A copy within one surface gives each pixel of the destination inside the clip the pixel that stood
// at its source before the copy (pixels whose source lies off the surface keep theirs), whichever way
// the pixels move and however many rectangles the clip has.
TEST(GdiBlt, CopiesWithinOneSurfaceReadTheOriginalPixels) {
  struct TCase { const char* Name; int X, Y, W, H, XS, YS; bool CrossClip; } cases[] = {
      {"down", 2, 9, 20, 18, 2, 3, false},        {"up", 3, 1, 20, 18, 3, 6, false},
      {"right", 7, 4, 18, 10, 1, 4, false},       {"left", 0, 2, 18, 10, 5, 2, false},
      {"source off the left", 4, 4, 12, 6, -3, 2, false},
      {"source off the bottom", 1, 0, 10, 12, 1, 24, false},
      {"down, clip of four rects", 2, 9, 20, 18, 2, 3, true},
      {"up, clip of four rects", 3, 1, 20, 18, 3, 6, true},
      {"right, clip of four rects", 7, 4, 18, 20, 1, 4, true},
  };
  for (const TCase& k : cases) {
    TGdiCanvas c(30, 30);
    c.Pattern();
    // The expected picture is computed from this copy, since the transfer overwrites its own
    // source.
    const std::vector<std::uint32_t> before = c.Snapshot();
    HRGN region = CreateRectRgn(0, 0, 30, 30);
    // Cuts out a vertical bar at x 8 to 11 and a horizontal one at y 12 and 13, which leaves four
    // rectangles. Copying them one after another could read pixels that an earlier one has
    // overwritten.
    if (k.CrossClip) {
      for (RECT bar : {RECT{8, 0, 12, 30}, RECT{0, 12, 30, 14}}) {
        HRGN hole = CreateRectRgnIndirect(&bar);
        CombineRgn(region, region, hole, RGN_DIFF);
        DeleteObject(hole);
      }
    }
    // The DC takes a copy of the region, so it can still be asked with PtInRegion below.
    SelectClipRgn(c.DC, region);
    ASSERT_TRUE(BitBlt(c.DC, k.X, k.Y, k.W, k.H, c.DC, k.XS, k.YS, SRCCOPY)) << k.Name;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        // The source of a destination pixel. In "down", pixel (5, 12) comes from (5, 6); in
        // "source off the left", x = 4 maps to -3 and keeps its pixel, while x = 7 maps to 0.
        const int sx = x - k.X + k.XS, sy = y - k.Y + k.YS;
        const bool inside = x >= k.X && x < k.X + k.W && y >= k.Y && y < k.Y + k.H && PtInRegion(region, x, y) &&
                            sx >= 0 && sx < 30 && sy >= 0 && sy < 30;
        const std::uint32_t expected = inside ? before[sy * 30 + sx] : before[y * 30 + x];
        ASSERT_EQ(c.Surface.Pixel(x, y), expected) << k.Name << " at " << x << ", " << y;
      }
    SelectClipRgn(c.DC, nullptr);
    DeleteObject(region);
  }
}
