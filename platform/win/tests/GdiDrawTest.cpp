// Lines, shapes, pens, raster operations, paths, mapping and DC state, checked pixel by pixel.
#include "platform/win/tests/GdiTestUtil.h"

#include <thread>
#include <vector>

// These tests draw with GDI calls and compare the outcome with exact pixels, or query the state of
// DCs and GDI objects. Drawing goes to a TGdiCanvas, whose surface is read back through At, Dark,
// Ink and Snapshot; Ink is compared with half-open rectangles, so right and bottom lie one past
// the last marked pixel. Clearing the surface to white between steps resets the pixels but not the
// DC, so pens, brushes, modes and colours selected earlier in a test carry over and the order of
// its steps matters. CurvedShapePixels builds a canvas per shape instead, which lets the last test
// compare drawings made on two threads.
TEST(GdiDraw, LineLeavesOutItsEndPixel) {
  TGdiCanvas c(40, 40);
  // The last case runs right to left, from x 30 down to x 20, so the pixel left out has to follow
  // the drawing direction and not simply be the one with the larger coordinate.
  struct TCase { POINT A, B; } cases[] = {{{5, 5}, {15, 5}}, {{5, 8}, {5, 20}}, {{20, 20}, {30, 30}}, {{30, 10}, {20, 12}}};
  for (const TCase& k : cases) {
    c.Surface.Clear(0xFFFFFFFF);
    MoveToEx(c.DC, k.A.x, k.A.y, nullptr);
    LineTo(c.DC, k.B.x, k.B.y);
    EXPECT_TRUE(c.Dark(k.A.x, k.A.y));
    EXPECT_FALSE(c.Dark(k.B.x, k.B.y));
    POINT cp;
    GetCurrentPositionEx(c.DC, &cp);
    // The current position moves to the end point although that pixel is unpainted. A following
    // LineTo starts there and paints it, so chained lines touch each joint once, which matters for
    // XOR drawing.
    EXPECT_EQ(cp, k.B);
  }
  // the pixels of a horizontal line: exactly start .. end-1
  c.Surface.Clear(0xFFFFFFFF);
  MoveToEx(c.DC, 5, 5, nullptr);
  LineTo(c.DC, 15, 5);
  // Ten pixels, x 5 to 14 in row 5, give a right edge of 15 and a bottom edge of 6.
  EXPECT_EQ(c.Ink(), (RECT{5, 5, 15, 6}));
}

TEST(GdiDraw, ShapesExcludeRightAndBottomEdges) {
  TGdiCanvas c(60, 60);
  struct TCase {
    const char* Name;
    std::function<void(HDC)> Draw;
    RECT Ink;
  } cases[] = {
      {"Rectangle", [](HDC dc) { Rectangle(dc, 10, 10, 20, 20); }, {10, 10, 20, 20}},
      {"Ellipse", [](HDC dc) { Ellipse(dc, 10, 10, 40, 30); }, {10, 10, 40, 30}},
      {"RoundRect", [](HDC dc) { RoundRect(dc, 10, 10, 40, 30, 8, 8); }, {10, 10, 40, 30}},
      {"FillRect",
       [](HDC dc) {
         RECT r{10, 10, 20, 20};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {10, 10, 20, 20}},
      {"FrameRect",
       [](HDC dc) {
         RECT r{10, 10, 20, 20};
         FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {10, 10, 20, 20}},
      {"Polygon",
       [](HDC dc) {
         // The pen runs through the vertices themselves, so the corner at (20,20) is painted and
         // the ink ends at 21. Rectangle with the same corners stops one pixel earlier, at 20.
         POINT p[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
         Polygon(dc, p, 4);
       },
       {10, 10, 21, 21}},
  };
  for (const TCase& k : cases) {
    // The cases share one canvas, so ink left by the previous shape would widen the bounding box
    // of the next one.
    c.Surface.Clear(0xFFFFFFFF);
    k.Draw(c.DC);
    EXPECT_EQ(c.Ink(), k.Ink) << k.Name;
  }
  // the frame's inside stays untouched; the rectangle's inside is the brush (white here)
  c.Surface.Clear(0xFFFFFFFF);
  RECT r{10, 10, 20, 20};
  FrameRect(c.DC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_TRUE(c.Dark(19, 15));
  // Column 19 is the frame and column 18 is already inside it, so a frame two pixels thick would
  // fail here.
  EXPECT_FALSE(c.Dark(18, 15));
  // a null pen makes filled shapes one pixel smaller
  c.Surface.Clear(0xFFFFFFFF);
  SelectObject(c.DC, GetStockObject(NULL_PEN));
  SelectObject(c.DC, GetStockObject(BLACK_BRUSH));
  Rectangle(c.DC, 10, 10, 20, 20);
  // Without a border the fill covers 10 to 18 only. The bounds 10 to 20 lose the excluded edge at
  // 20 and also the row and column at 19 that a pen would have painted.
  EXPECT_EQ(c.Ink(), (RECT{10, 10, 19, 19}));
}

TEST(GdiDraw, PenStylesWidthsAndInsideFrame) {
  TGdiCanvas c(120, 60);
  {
    TOwnedObjectScope pen(c.DC, CreatePen(PS_SOLID, 5, RGB(0, 0, 0)));
    MoveToEx(c.DC, 20, 20, nullptr);
    LineTo(c.DC, 80, 20);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.bottom - ink.top, 5);
    // A pen of width 5 is centred on the line: around y 20 it covers rows 18 to 22.
    EXPECT_EQ(ink.top, 18);
  }
  c.Surface.Clear(0xFFFFFFFF);
  {
    TOwnedObjectScope pen(c.DC, CreatePen(PS_INSIDEFRAME, 6, RGB(0, 0, 0)));
    Rectangle(c.DC, 10, 10, 50, 40);
    EXPECT_EQ(c.Ink(), (RECT{10, 10, 50, 40}));
    // An inside-frame pen is moved inwards until its full width fits the bounds. Six pixels from
    // the left edge are columns 10 to 15, and column 16 shows the white brush again; a centred pen
    // would spill over the edge at 10.
    EXPECT_TRUE(c.Dark(15, 25));
    EXPECT_FALSE(c.Dark(16, 25));
  }
  // dotted pens: gaps take the background colour when opaque, stay when transparent
  for (int mode : {OPAQUE, TRANSPARENT}) {
    c.Surface.Clear(0xFFFFFFFF);
    SetBkMode(c.DC, mode);
    // Blue differs from both the pen and the white paper, so a gap that was painted can be told
    // from one that was left alone.
    SetBkColor(c.DC, RGB(0, 0, 255));
    TOwnedObjectScope pen(c.DC, CreatePen(PS_DOT, 1, RGB(255, 0, 0)));
    MoveToEx(c.DC, 0, 5, nullptr);
    LineTo(c.DC, 100, 5);
    int red = 0, blue = 0, white = 0;
    for (int x = 0; x < 100; ++x) {
      COLORREF p = c.At(x, 5);
      // Each comparison adds 0 or 1. The sums below must reach 100, so a pixel of any other
      // colour, such as a blend of pen and paper, fails the test.
      red += p == RGB(255, 0, 0);
      blue += p == RGB(0, 0, 255);
      white += p == RGB(255, 255, 255);
    }
    // The lower bound leaves the exact dot pattern open and only asks for a substantial share of
    // pen pixels.
    EXPECT_GT(red, 30);
    if (mode == OPAQUE) {
      EXPECT_EQ(red + blue, 100);
    } else {
      EXPECT_EQ(blue, 0);
      EXPECT_EQ(red + white, 100);
    }
  }
  // a cosmetic alternate pen sets every other pixel
  c.Surface.Clear(0xFFFFFFFF);
  SetBkMode(c.DC, TRANSPARENT);
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  {
    TOwnedObjectScope pen(c.DC, ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr));
    MoveToEx(c.DC, 0, 7, nullptr);
    LineTo(c.DC, 10, 7);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(c.Dark(x, 7), x % 2 == 0) << x;
  }
  // The alternate style exists for cosmetic pens only, so the geometric request yields no pen and
  // there is nothing to delete.
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_ALTERNATE, 1, &lb, 0, nullptr), nullptr);
}

TEST(GdiDraw, XorLineAndInvertTwiceRestorePixels) {
  TGdiCanvas c(80, 80);
  c.Pattern();
  auto before = c.Snapshot();
  // XOR with the same value twice gives back the first value. The mode applies to the rectangle's
  // brush as well as to the pen, so outline and interior both cancel on the second pass.
  SetROP2(c.DC, R2_XORPEN);
  TOwnedObjectScope pen(c.DC, CreatePen(PS_SOLID, 1, RGB(0x5A, 0xA5, 0x3C)));
  for (int i = 0; i < 2; ++i) {
    MoveToEx(c.DC, 3, 70, nullptr);
    LineTo(c.DC, 75, 4);
    Rectangle(c.DC, 10, 10, 40, 40);
    if (i == 0) {
      // The first pass must change something, otherwise drawing nothing at all would pass as a
      // restored picture.
      EXPECT_NE(c.Snapshot(), before);
    }
  }
  EXPECT_EQ(c.Snapshot(), before);
  // a dotted XOR pen with opaque gaps also restores
  TOwnedObjectScope dotted(c.DC, CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
  // XOR with a black pen leaves pixels as they are, so the change expected after the first pass
  // has to come from the gaps, which opaque mode combines with the background colour.
  SetBkMode(c.DC, OPAQUE);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(c.DC, 0, 50, nullptr);
    LineTo(c.DC, 79, 50);
    if (i == 0) {
      EXPECT_NE(c.Snapshot(), before);
    }
  }
  EXPECT_EQ(c.Snapshot(), before);
  RECT r{5, 5, 60, 30};
  InvertRect(c.DC, &r);
  // Inverting is XOR with white, channel by channel. The snapshot is a row-major array of an 80
  // pixel wide canvas, hence the index y * 80 + x.
  EXPECT_EQ(c.At(5, 5), RGB(255, 255, 255) ^ PixelToColorRef(before[5 * 80 + 5]));
  InvertRect(c.DC, &r);
  EXPECT_EQ(c.Snapshot(), before);
  // other binary operations
  SetROP2(c.DC, R2_BLACK);
  MoveToEx(c.DC, 0, 0, nullptr);
  LineTo(c.DC, 5, 0);
  EXPECT_EQ(c.At(2, 0), RGB(0, 0, 0));
  SetROP2(c.DC, R2_NOT);
  // The old colour must be read before the line is drawn. R2_NOT ignores the pen and flips the
  // destination: 0x102030 would become 0xEFDFCF.
  COLORREF old = c.At(2, 60);
  MoveToEx(c.DC, 0, 60, nullptr);
  LineTo(c.DC, 5, 60);
  EXPECT_EQ(c.At(2, 60), old ^ 0xFFFFFF);
}

TEST(GdiDraw, ArcsRunCounterClockwise) {
  TGdiCanvas c(60, 60);
  // from the right (3 o'clock) to the top (12 o'clock): the upper right quarter only
  Arc(c.DC, 0, 0, 41, 41, 40, 20, 20, 0);
  // The box 0 to 41 puts the centre at (20,20) with radius 20. At 45 degrees that is 14.1 pixels
  // right and up, near (34,6); the neighbours are accepted to allow for rounding.
  EXPECT_TRUE(c.Dark(34, 6) || c.Dark(34, 5) || c.Dark(35, 6));
  RECT ink = c.Ink();
  // The quarter arc should stay right of the centre and above it; the limits leave a pixel or so
  // of tolerance around 20.
  EXPECT_GE(ink.left, 19);
  EXPECT_LE(ink.bottom, 22);
  // the other way round draws the remaining three quarters
  c.Surface.Clear(0xFFFFFFFF);
  // Swapping the two radial points starts at the top and runs counter-clockwise over the left and
  // the bottom to the right, so the ink reaches the left edge 0 and the bottom edge 41.
  Arc(c.DC, 0, 0, 41, 41, 20, 0, 40, 20);
  ink = c.Ink();
  EXPECT_EQ(ink.left, 0);
  EXPECT_EQ(ink.bottom, 41);
  // a pie is filled with the brush
  c.Surface.Clear(0xFFFFFFFF);
  SelectObject(c.DC, GetStockObject(BLACK_BRUSH));
  Pie(c.DC, 0, 0, 41, 41, 40, 20, 20, 0);
  // One probe lies up and right of the centre, within the wedge, and the other is its mirror image
  // on the opposite side, which must stay unfilled.
  EXPECT_TRUE(c.Dark(28, 12));
  EXPECT_FALSE(c.Dark(12, 28));
}

TEST(GdiDraw, BrushesHatchAndPattern) {
  TGdiCanvas c(40, 40);
  RECT r{0, 0, 16, 16};
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  SetBkColor(c.DC, RGB(0, 255, 0));
  SetBkMode(c.DC, OPAQUE);
  FillRect(c.DC, &r, hatch);
  int red = 0, green = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      red += c.At(x, y) == RGB(255, 0, 0);
      green += c.At(x, y) == RGB(0, 255, 0);
    }
  // The hatch repeats every 8 pixels. One full row and one full column share a pixel, 8 + 8 - 1 =
  // 15, and the other 64 - 15 = 49 pixels take the background colour because the mode is opaque.
  EXPECT_EQ(red, 15);
  EXPECT_EQ(green, 49);
  DeleteObject(hatch);

  // a monochrome pattern paints black bits in the text colour and white ones in the background
  const std::uint8_t bits[] = {0xAA, 0, 0x55, 0};   // two rows of 8 pixels, rows padded to 16 bits
  HBITMAP mono = CreateBitmap(8, 2, 1, 1, bits);
  HBRUSH pattern = CreatePatternBrush(mono);
  SetTextColor(c.DC, RGB(0, 0, 255));
  SetBkColor(c.DC, RGB(255, 255, 0));
  // A brush is aligned to the DC's brush origin, (0,0) by default, and not to the rectangle it
  // fills. So x 20 falls on column 4 of the 8 pixel wide pattern and y 20 on its first row.
  RECT p{20, 20, 28, 22};
  FillRect(c.DC, &p, pattern);
  EXPECT_EQ(c.At(20, 20), RGB(255, 255, 0));
  EXPECT_EQ(c.At(21, 20), RGB(0, 0, 255));
  EXPECT_EQ(c.At(20, 21), RGB(0, 0, 255));
  // Deleting a pattern brush does not delete the bitmap it was made from, so both handles are
  // released.
  DeleteObject(pattern);
  DeleteObject(mono);
}

TEST(GdiDraw, PathsFillStrokeAndRegion) {
  TGdiCanvas c(50, 50);
  BeginPath(c.DC);
  MoveToEx(c.DC, 10, 10, nullptr);
  LineTo(c.DC, 30, 10);
  LineTo(c.DC, 30, 30);
  LineTo(c.DC, 10, 30);
  // Three lines were recorded; closing the figure adds the left side from (10,30) back to (10,10).
  CloseFigure(c.DC);
  EndPath(c.DC);
  EXPECT_EQ(c.Ink(), RECT{});   // recording paints nothing
  SelectObject(c.DC, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(FillPath(c.DC));
  // FillPath uses the brush alone, so the right and bottom edges are left out, whereas Polygon
  // adds the pen's pixel there.
  EXPECT_EQ(c.Ink(), (RECT{10, 10, 30, 30}));
  EXPECT_FALSE(FillPath(c.DC));   // the path is used up

  c.Surface.Clear(0xFFFFFFFF);
  BeginPath(c.DC);
  Rectangle(c.DC, 5, 5, 15, 15);
  EndPath(c.DC);
  StrokePath(c.DC);
  EXPECT_EQ(c.Ink(), (RECT{5, 5, 15, 15}));
  // StrokePath uses the pen alone. The black brush is still selected, so a dark centre would mean
  // that the path had been filled too.
  EXPECT_FALSE(c.Dark(10, 10));

  BeginPath(c.DC);
  Ellipse(c.DC, 0, 0, 20, 20);
  EndPath(c.DC);
  // The region replaces the path in the DC and belongs to the caller, who has to delete it.
  HRGN r = PathToRegion(c.DC);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(PtInRegion(r, 10, 10));
  EXPECT_FALSE(PtInRegion(r, 0, 0));
  DeleteObject(r);
}

TEST(GdiDraw, FloodFillAndPixels) {
  TGdiCanvas c(40, 40);
  Rectangle(c.DC, 5, 5, 25, 25);
  SelectObject(c.DC, GetStockObject(GRAY_BRUSH));
  // FloodFill treats the given colour as a border: it spreads from (10,10) over whatever is not
  // black. The outline at 5 and 24 stops it, so (23,23) is the last pixel reached inside.
  EXPECT_TRUE(FloodFill(c.DC, 10, 10, RGB(0, 0, 0)));
  EXPECT_EQ(c.At(10, 10), RGB(128, 128, 128));
  EXPECT_EQ(c.At(23, 23), RGB(128, 128, 128));
  EXPECT_EQ(c.At(30, 30), RGB(255, 255, 255));
  EXPECT_EQ(c.At(5, 5), RGB(0, 0, 0));
  // With FLOODFILLSURFACE the colour names what is replaced instead of the border. The fill runs
  // through connected white pixels and so goes round the box to the corner (39,0).
  EXPECT_TRUE(ExtFloodFill(c.DC, 30, 30, RGB(255, 255, 255), FLOODFILLSURFACE));
  EXPECT_EQ(c.At(39, 0), RGB(128, 128, 128));
  EXPECT_EQ(c.At(6, 6), RGB(128, 128, 128));

  EXPECT_EQ(SetPixel(c.DC, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(c.DC, 3, 4), RGB(1, 2, 3));
  // Pixels outside the 40 by 40 surface answer CLR_INVALID, for reading and for writing.
  EXPECT_EQ(GetPixel(c.DC, 100, 4), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.DC, -1, 4, 0), CLR_INVALID);
}

TEST(GdiDraw, LoMetricFlipsYAndKeepsClipBoxLogical) {
  TGdiCanvas c(200, 200);
  // A unit of MM_LOMETRIC is a tenth of a millimetre, and an inch has 254 of them.
  SetDCResolution(c.DC, 254, 254);   // one logical unit per pixel
  EXPECT_EQ(SetMapMode(c.DC, MM_LOMETRIC), MM_TEXT);
  POINT p[2] = {{10, -20}, {0, 0}};
  LPtoDP(c.DC, p, 2);
  EXPECT_EQ(p[0], (POINT{10, 20}));
  DPtoLP(c.DC, p, 1);
  EXPECT_EQ(p[0], (POINT{10, -20}));
  RECT box;
  GetClipBox(c.DC, &box);
  // The y axis points up in this mode, so the lower edge of the surface, device row 200, is
  // logical -200 and the box has a bottom smaller than its top.
  EXPECT_EQ(box, (RECT{0, 0, 200, -200}));
  RECT r{10, -10, 30, -40};
  FillRect(c.DC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Ink(), (RECT{10, 10, 30, 40}));
  // at screen resolution 254 logical units are 96 pixels
  SetDCResolution(c.DC, 96, 96);
  POINT q{254, -254};
  LPtoDP(c.DC, &q, 1);
  EXPECT_EQ(q, (POINT{96, 96}));
}

TEST(GdiDraw, SaveRestoreAndOrigins) {
  TGdiCanvas c(50, 50);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  int level = SaveDC(c.DC);
  EXPECT_EQ(level, 1);
  SelectObject(c.DC, red);
  SetTextColor(c.DC, RGB(1, 2, 3));
  SetViewportOrgEx(c.DC, 10, 10, nullptr);
  IntersectClipRect(c.DC, 0, 0, 5, 5);
  EXPECT_EQ(SaveDC(c.DC), 2);
  SetTextColor(c.DC, RGB(4, 5, 6));
  // -1 undoes the most recent save only. The text colour goes back to the one set before the
  // second SaveDC, and the red pen, selected before it too, stays in the DC.
  EXPECT_TRUE(RestoreDC(c.DC, -1));
  EXPECT_EQ(GetTextColor(c.DC), RGB(1, 2, 3));
  EXPECT_EQ(GetCurrentObject(c.DC, OBJ_PEN), red);
  // the pen is selected: deleting it is deferred until it leaves the DC
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), OBJ_PEN);
  // An absolute level drops that save and the later ones. The black pen returns to the DC, which
  // releases the red one, so its pending deletion now takes effect.
  EXPECT_TRUE(RestoreDC(c.DC, level));
  EXPECT_EQ(GetObjectType(red), 0);
  EXPECT_EQ(GetCurrentObject(c.DC, OBJ_PEN), GetStockObject(BLACK_PEN));
  // Level 1 was consumed by the restore above, so it cannot be restored a second time.
  EXPECT_FALSE(RestoreDC(c.DC, 1));
  POINT org;
  GetViewportOrgEx(c.DC, &org);
  EXPECT_EQ(org, (POINT{0, 0}));
  RECT box;
  GetClipBox(c.DC, &box);
  EXPECT_EQ(box, (RECT{0, 0, 50, 50}));

  SetWindowOrgEx(c.DC, -5, -5, nullptr);
  OffsetWindowOrgEx(c.DC, 1, 0, &org);
  // OffsetWindowOrgEx reports the origin from before the shift; the new one is (-4,-5).
  EXPECT_EQ(org, (POINT{-5, -5}));
  SetPixel(c.DC, 0, 0, RGB(0, 0, 0));
  // A device position is the logical one minus the window origin: 0 + 4 and 0 + 5.
  EXPECT_TRUE(c.Dark(4, 5));
}

TEST(GdiDraw, ObjectsAndBitmapsInMemoryDCs) {
  HDC screen = CreateScreenDC();
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 20, 10);
  BITMAP bm;
  ASSERT_EQ(GetObject(bmp, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 20);
  EXPECT_EQ(bm.bmHeight, 10);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // The DC's default bitmap is kept so that it can be put back later; until then bmp counts as
  // selected and cannot be deleted.
  HGDIOBJ old = SelectObject(mem, bmp);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(GetCurrentObject(mem, OBJ_BITMAP), bmp);
  // a bitmap can be in one DC only, and cannot be deleted while selected
  HDC other = CreateCompatibleDC(screen);
  EXPECT_EQ(SelectObject(other, bmp), nullptr);
  EXPECT_FALSE(DeleteObject(bmp));
  RECT r{0, 0, 20, 10};
  FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetPixel(mem, 19, 9), RGB(255, 255, 255));
  // a compatible bitmap of a memory DC holding its default bitmap is monochrome
  HBITMAP monoBmp = CreateCompatibleBitmap(other, 4, 4);
  GetObject(monoBmp, sizeof(bm), &bm);
  // The refused SelectObject left the default bitmap in this DC, which is why the new bitmap has
  // one bit per pixel although the DC was made compatible with a 32 bit screen.
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(monoBmp);
  SelectObject(mem, old);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(GetObjectType(bmp), 0);
  DeleteDC(other);
  DeleteDC(mem);
  DeleteDC(screen);

  LOGPEN lp;
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  // The width is stored in a POINT of which only x is used.
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  DeleteObject(pen);
  LOGBRUSH lb;
  HBRUSH br = CreateHatchBrush(HS_BDIAGONAL, RGB(9, 9, 9));
  GetObject(br, sizeof(lb), &lb);
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, static_cast<std::uintptr_t>(HS_BDIAGONAL));
  DeleteObject(br);
  // Deleting a stock object reports success without doing anything, so the handle still names a
  // brush afterwards.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));   // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(std::uintptr_t(0x1234))));
}

TEST(GdiDraw, PolyFiguresDrawEachRunAndRejectShortOnes) {
  TGdiCanvas c(60, 40);
  POINT pts[] = {{5, 5}, {15, 5}, {30, 10}, {30, 20}, {40, 20}};
  // The counts split one point array: the first two points form one line, the next three a
  // polyline with a corner at (30,20).
  DWORD lineCounts[] = {2, 3};
  EXPECT_TRUE(PolyPolyline(c.DC, pts, lineCounts, 2));
  EXPECT_TRUE(c.Dark(5, 5));
  EXPECT_TRUE(c.Dark(30, 15));
  EXPECT_FALSE(c.Dark(20, 8));   // the runs are not joined
  DWORD shortRun[] = {2, 1};
  // A run needs at least two points, and one run that is too short makes the whole call fail.
  EXPECT_FALSE(PolyPolyline(c.DC, pts, shortRun, 2));

  c.Surface.Clear(0xFFFFFFFF);
  SelectObject(c.DC, GetStockObject(BLACK_BRUSH));
  POINT squares[] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}, {20, 20}, {30, 20}, {30, 30}, {20, 30}};
  int polyCounts[] = {4, 4};
  EXPECT_TRUE(PolyPolygon(c.DC, squares, polyCounts, 2));
  EXPECT_TRUE(c.Dark(6, 6));
  EXPECT_TRUE(c.Dark(25, 25));
  EXPECT_FALSE(c.Dark(15, 15));
  int badCounts[] = {4, 1};
  EXPECT_FALSE(PolyPolygon(c.DC, squares, badCounts, 2));
  // A polygon count of zero is refused as well, even though the arrays themselves are valid.
  EXPECT_FALSE(PolyPolygon(c.DC, squares, polyCounts, 0));
}

TEST(GdiDraw, DCColorsAnswerTheirFormerValue) {
  TGdiCanvas c;
  EXPECT_EQ(SetDCPenColor(c.DC, RGB(1, 2, 3)), RGB(0, 0, 0));
  // The call answers the colour set one line earlier, and its own colour shows up in the answer of
  // the next call.
  EXPECT_EQ(SetDCPenColor(c.DC, 0xFF102030), RGB(1, 2, 3));
  EXPECT_EQ(SetDCPenColor(c.DC, 0), 0x102030u);   // the top byte is dropped
  EXPECT_EQ(SetDCBrushColor(c.DC, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(SetDCBrushColor(c.DC, 0), RGB(4, 5, 6));
  EXPECT_EQ(SetDCPenColor(nullptr, 0), CLR_INVALID);
}

// Outlines reaching a billion pixels beyond the surface are rasterised only where they can show:
// the visible part is drawn as for a short outline, in bounded time.
TEST(GdiDraw, FarReachingOutlinesDrawTheirVisiblePart) {
  TGdiCanvas c(40, 40);
  // A line from -far to far is 2,000,000,000 long, which still fits a 32 bit int, whose maximum is
  // 2,147,483,647.
  const int far = 1000000000;
  // A thin line and a dashed one across the surface, each one path figure.
  BeginPath(c.DC);
  MoveToEx(c.DC, -far, 10, nullptr);
  LineTo(c.DC, far, 10);
  EndPath(c.DC);
  EXPECT_TRUE(StrokePath(c.DC));
  EXPECT_EQ(c.Ink(), (RECT{0, 10, 40, 11}));
  HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(c.DC, dash);
  BeginPath(c.DC);
  MoveToEx(c.DC, -far, 20, nullptr);
  LineTo(c.DC, far, 20);
  EndPath(c.DC);
  EXPECT_TRUE(StrokePath(c.DC));
  int dark = 0;
  for (int x = 0; x < 40; ++x) dark += c.Dark(x, 20) ? 1 : 0;
  // Where the dashes fall depends on a start point far to the left, so the test asks only for some
  // dark and some blank pixels.
  EXPECT_GT(dark, 0);
  EXPECT_LT(dark, 40);
  SelectObject(c.DC, old);
  DeleteObject(dash);
  // A wide pen and a filled square of that size.
  HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
  old = SelectObject(c.DC, wide);
  c.Surface.Clear(0xFFFFFFFF);
  BeginPath(c.DC);
  MoveToEx(c.DC, 20, -far, nullptr);
  LineTo(c.DC, 20, far);
  EndPath(c.DC);
  EXPECT_TRUE(StrokePath(c.DC));
  // Width 5 centred on x 20 covers columns 18 to 22, cut at the top and bottom of the surface.
  EXPECT_EQ(c.Ink(), (RECT{18, 0, 23, 40}));
  SelectObject(c.DC, old);
  DeleteObject(wide);
  c.Surface.Clear(0xFFFFFFFF);
  SelectObject(c.DC, GetStockObject(BLACK_BRUSH));
  SelectObject(c.DC, GetStockObject(NULL_PEN));
  BeginPath(c.DC);
  MoveToEx(c.DC, -far, -far, nullptr);
  LineTo(c.DC, far, -far);
  LineTo(c.DC, far, far);
  LineTo(c.DC, -far, far);
  CloseFigure(c.DC);
  EndPath(c.DC);
  EXPECT_TRUE(FillPath(c.DC));
  EXPECT_TRUE(c.Dark(0, 0));
  EXPECT_TRUE(c.Dark(39, 39));
}

namespace {

// Draws curved shape I (ellipses, rounded rectangles, arcs, pies and elliptic regions of sizes
// that repeat) on a canvas of its own and returns its pixels.
std::vector<std::uint32_t> CurvedShapePixels(int I) {
  TGdiCanvas c(90, 90);
  // The pen style and the shape both depend on I % 5, so the dotted pen goes with the ellipses
  // alone.
  HPEN pen = CreatePen(I % 5 == 0 ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
  HGDIOBJ oldPen = SelectObject(c.DC, pen), oldBrush = SelectObject(c.DC, brush);
  const int l = 3 + I % 7, t = 2 + I % 5, r = l + 8 + (I * 7) % 70, b = t + 8 + (I * 11) % 70;
  switch (I % 5) {
    case 0: Ellipse(c.DC, l, t, r, b); break;
    case 1: RoundRect(c.DC, l, t, r, b, 4 + I % 30, 4 + I % 20); break;
    case 2: Arc(c.DC, l, t, r, b, r, t, l, b); break;
    case 3: Pie(c.DC, l, t, r, b, l, t, r, (t + b) / 2); break;
    default: {
      HRGN rgn = CreateEllipticRgn(l, t, r, b);
      FillRgn(c.DC, rgn, brush);
      DeleteObject(rgn);
    }
  }
  // The old objects go back first, because a pen or brush that is still selected is not freed at
  // once.
  SelectObject(c.DC, oldPen);
  SelectObject(c.DC, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  return c.Snapshot();
}

}  // namespace

// A curved shape does not depend on what was drawn before it: the same shapes drawn in the
// opposite order on another thread (which starts with nothing kept from earlier outlines) give the
// same pixels.
TEST(GdiDraw, CurvedShapesDoNotDependOnEarlierDrawing) {
  const int count = 120;
  // Both vectors have their full size before the thread starts, so it writes only to existing
  // slots of backward and never makes a vector of pictures grow.
  std::vector<std::vector<std::uint32_t>> forward(count), backward(count);
  for (int i = 0; i < count; ++i) forward[static_cast<std::size_t>(i)] = CurvedShapePixels(i);
  std::thread other([&] {
    for (int i = count - 1; i >= 0; --i) backward[static_cast<std::size_t>(i)] = CurvedShapePixels(i);
  });
  // The join has to come before the comparison, since it is what makes the other thread's pictures
  // complete and visible here.
  other.join();
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(forward[static_cast<std::size_t>(i)], backward[static_cast<std::size_t>(i)]) << "shape " << i;
    // Two blank pictures would be equal too, so each shape must also differ from an all-white
    // canvas.
    EXPECT_NE(forward[static_cast<std::size_t>(i)], std::vector<std::uint32_t>(90 * 90, 0xFFFFFFFFu)) << "shape " << i;
  }
}
