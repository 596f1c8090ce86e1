// Regions: algebra against a pixel model, shapes, queries and clipping of DCs.
#include "platform/win/tests/GdiTestUtil.h"

#include <random>
#include <vector>

namespace {

// Reads a region's rectangles in the order the region data lists them. The first call, without a
// buffer, answers the number of bytes needed, header included; the second fills the buffer. An
// empty region has a count of zero and skips the copy, so no null pointer reaches memcpy.
std::vector<RECT> RectsOf(HRGN R) {
  DWORD size = GetRegionData(R, 0, nullptr);
  std::vector<char> buf(size);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  EXPECT_EQ(GetRegionData(R, size, data), size);
  std::vector<RECT> rects(data->rdh.nCount);
  if (!rects.empty()) std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
  return rects;
}

// Adding up the rectangles gives the true area only because the rectangles of a region do not
// overlap.
long Area(HRGN R) {
  long a = 0;
  for (const RECT& r : RectsOf(R)) a += (r.right - r.left) * (r.bottom - r.top);
  return a;
}

}  // namespace

TEST(GdiRegion, CombineModesTable) {
  struct TCase {
    int Mode;
    int Result;
    // Two squares of 100 pixels share 25: OR gives 100 + 100 - 25 = 175, XOR 150 and DIFF 75.
    long Area;
    bool At2, At7, At12, Off;   // (2,2), (7,7), (12,12), (12,2)
  } cases[] = {
      {RGN_AND, SIMPLEREGION, 25, false, true, false, false},
      {RGN_OR, COMPLEXREGION, 175, true, true, true, false},
      {RGN_XOR, COMPLEXREGION, 150, true, false, true, false},
      {RGN_DIFF, COMPLEXREGION, 75, true, false, false, false},
      {RGN_COPY, SIMPLEREGION, 100, true, true, false, false},
  };
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
  for (const TCase& c : cases) {
    // CombineRgn needs an existing region as its destination and replaces its contents, so an
    // empty one is enough.
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, c.Mode), c.Result) << c.Mode;
    EXPECT_EQ(Area(d), c.Area) << c.Mode;
    EXPECT_EQ(bool(PtInRegion(d, 2, 2)), c.At2) << c.Mode;
    EXPECT_EQ(bool(PtInRegion(d, 7, 7)), c.At7) << c.Mode;
    EXPECT_EQ(bool(PtInRegion(d, 12, 12)), c.At12) << c.Mode;
    EXPECT_EQ(bool(PtInRegion(d, 12, 2)), c.Off) << c.Mode;
    DeleteObject(d);
  }
  RECT box;
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(d, a, b, RGN_AND);
  EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{5, 5, 10, 10}));
  EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
  // Of the modes only RGN_COPY does without a second source; with RGN_AND a missing one is an
  // error.
  EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(d);
}

TEST(GdiRegion, RandomAlgebraMatchesPixelModelAndKeepsBands) {
  // The fixed seed gives the same rectangles on each run, so a failing round number can be
  // reproduced.
  std::mt19937 rng(7);
  const int N = 40;
  using TGrid = std::vector<char>;
  auto gridOf = [&](HRGN R) {
    TGrid g(N * N);
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) g[y * N + x] = PtInRegion(R, x, y) ? 1 : 0;
    return g;
  };
  for (int round = 0; round < 60; ++round) {
    HRGN acc = CreateRectRgn(0, 0, 0, 0);
    TGrid model(N * N, 0);
    for (int k = 0; k < 8; ++k) {
      // Width and height run from 0 to 14, so empty rectangles occur as well. A rectangle may also
      // reach beyond the 40 pixel grid; the model does not see that part, but the band checks
      // below do.
      int l = rng() % N, t = rng() % N, r = l + rng() % 15, b = t + rng() % 15;
      // The values 1 to 4 are AND, OR, XOR and DIFF; RGN_COPY, 5, is left out.
      int mode = 1 + rng() % 4;
      HRGN rect = CreateRectRgn(l, t, r, b);
      // The accumulated region is both destination and first source, so the call must finish
      // reading it before it is replaced.
      CombineRgn(acc, acc, rect, mode);
      DeleteObject(rect);
      for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
          bool in = x >= l && x < r && y >= t && y < b;
          char& m = model[y * N + x];
          m = mode == RGN_AND ? (m && in) : mode == RGN_OR ? (m || in) : mode == RGN_XOR ? (bool(m) != in) : (m && !in);
        }
    }
    ASSERT_EQ(gridOf(acc), model) << "round " << round;
    // bands: sorted, equal tops share bottoms, no overlap or touching within a band
    std::vector<RECT> rects = RectsOf(acc);
    for (std::size_t i = 1; i < rects.size(); ++i) {
      const RECT &p = rects[i - 1], &q = rects[i];
      if (p.top == q.top) {
        EXPECT_EQ(p.bottom, q.bottom);
        // The comparison is strict: two spans in a band that merely touch, such as 0 to 5 and 5 to
        // 9, would have to be stored as one.
        EXPECT_LT(p.right, q.left);
      } else {
        EXPECT_LE(p.bottom, q.top);
      }
    }
    // the data round-trips
    DWORD size = GetRegionData(acc, 0, nullptr);
    std::vector<char> buf(size);
    GetRegionData(acc, size, reinterpret_cast<RGNDATA*>(buf.data()));
    // The null transform takes the rectangles as they are, so the rebuilt region has to equal the
    // source, also when a round ends with an empty one.
    HRGN copy = ExtCreateRegion(nullptr, size, reinterpret_cast<RGNDATA*>(buf.data()));
    EXPECT_TRUE(EqualRgn(copy, acc));
    DeleteObject(copy);
    DeleteObject(acc);
  }
}

namespace {

// Bands as the region data lists them: each band's top, bottom and spans.
struct TRegionBand {
  LONG Top, Bottom;
  std::vector<std::pair<LONG, LONG>> Spans;
};

std::vector<TRegionBand> BandsOfRegion(HRGN R) {
  std::vector<TRegionBand> bands;
  for (const RECT& r : RectsOf(R)) {
    // Grouping looks at the last band only. That is enough because rectangles with the same top
    // follow each other in the region data.
    if (bands.empty() || bands.back().Top != r.top) bands.push_back(TRegionBand{r.top, r.bottom, {}});
    bands.back().Spans.emplace_back(r.left, r.right);
  }
  return bands;
}

// Makes an ellipse, a rounded rectangle or a five-point polygon at random, and the caller owns the
// result. Positions start at -5, so negative coordinates are covered too. The polygon's edges may
// cross, which is where the two fill modes differ.
HRGN RandomCurvedRgn(std::mt19937& ARng, int ASize) {
  const int l = static_cast<int>(ARng() % ASize) - 5, t = static_cast<int>(ARng() % ASize) - 5;
  const int r = l + 3 + static_cast<int>(ARng() % 30), b = t + 3 + static_cast<int>(ARng() % 30);
  switch (ARng() % 3) {
    case 0: return CreateEllipticRgn(l, t, r, b);
    case 1: return CreateRoundRectRgn(l, t, r, b, 4 + static_cast<int>(ARng() % 12), 4 + static_cast<int>(ARng() % 12));
    default: {
      POINT p[5];
      for (POINT& q : p) q = POINT{l + static_cast<LONG>(ARng() % 30), t + static_cast<LONG>(ARng() % 30)};
      return CreatePolygonRgn(p, 5, ARng() % 2 ? WINDING : ALTERNATE);
    }
  }
}

}  // namespace

// Regions of many bands (ellipses, rounded rectangles, star polygons) combine pixel for pixel as
// their operation says, and the result keeps its bands apart: adjacent bands differ in their spans.
TEST(GdiRegion, CurvedRegionsCombinePixelForPixelInMergedBands) {
  std::mt19937 rng(11);
  const int N = 48;
  struct TModeCase {
    int Mode;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    bool (*Op)(bool, bool);
  };
  const TModeCase modes[] = {{RGN_AND, [](bool a, bool b) { return a && b; }},
                             {RGN_OR, [](bool a, bool b) { return a || b; }},
                             {RGN_XOR, [](bool a, bool b) { return a != b; }},
                             {RGN_DIFF, [](bool a, bool b) { return a && !b; }}};
  for (int round = 0; round < 40; ++round) {
    HRGN a = RandomCurvedRgn(rng, N), b = RandomCurvedRgn(rng, N);
    if (round % 2) CombineRgn(a, a, RandomCurvedRgn(rng, N), RGN_OR);
    for (const TModeCase& m : modes) {
      HRGN d = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(d, a, b, m.Mode);
      // The scan covers the shapes and a margin. With N = 48 the left edge is at most 42 and the
      // extent at most 32, so nothing passes 74, and the loop runs from -6 to 83.
      for (int y = -6; y < N + 36; ++y)
        for (int x = -6; x < N + 36; ++x)
          ASSERT_EQ(PtInRegion(d, x, y) != 0, m.Op(PtInRegion(a, x, y), PtInRegion(b, x, y)))
              << "round " << round << " mode " << m.Mode << " at " << x << "," << y;
      const std::vector<TRegionBand> bands = BandsOfRegion(d);
      for (std::size_t i = 1; i < bands.size(); ++i) {
        ASSERT_LE(bands[i - 1].Bottom, bands[i].Top);
        if (bands[i - 1].Bottom == bands[i].Top) {
          // Only bands that touch are compared. Two of them with equal spans should have been
          // merged into one taller band, while bands separated by a gap may well be alike.
          EXPECT_NE(bands[i - 1].Spans, bands[i].Spans) << "round " << round;
        }
      }
      DeleteObject(d);
    }
    DeleteObject(a);
    DeleteObject(b);
  }
}

TEST(GdiRegion, ShapesExcludeRightAndBottom) {
  HRGN r = CreateRectRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(r, 9, 9));
  EXPECT_FALSE(PtInRegion(r, 10, 9));
  EXPECT_FALSE(PtInRegion(r, 9, 10));
  // The probe shares just the pixel (9,9) with the region. The other rectangle begins at x 10, the
  // excluded right edge, so it touches without overlapping.
  RECT probe{9, 9, 12, 12}, outside{10, 0, 20, 10};
  EXPECT_TRUE(RectInRegion(r, &probe));
  EXPECT_FALSE(RectInRegion(r, &outside));
  EXPECT_EQ(OffsetRgn(r, 5, 5), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(r, 14, 14));
  EXPECT_TRUE(SetRectRgn(r, 1, 1, 3, 3));
  // SetRectRgn reuses the handle and drops the old shape: 1 to 3 in both directions is 2 by 2
  // pixels.
  EXPECT_EQ(Area(r), 4);
  DeleteObject(r);

  HRGN e = CreateEllipticRgn(0, 0, 20, 10);
  RECT box;
  GetRgnBox(e, &box);
  EXPECT_EQ(box, (RECT{0, 0, 20, 10}));
  EXPECT_TRUE(PtInRegion(e, 10, 5));
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  EXPECT_FALSE(PtInRegion(e, 19, 9));
  // symmetric left-right and top-bottom
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      // The columns are 0 to 19, so the mirror image of x is 19 - x; for the ten rows it is 9 - y.
      EXPECT_EQ(PtInRegion(e, x, y), PtInRegion(e, 19 - x, y));
      EXPECT_EQ(PtInRegion(e, x, y), PtInRegion(e, x, 9 - y));
    }
  DeleteObject(e);

  // The corners are quarters of a 10 by 10 ellipse. They cut off (0,0) but leave the middle of
  // each side whole, and (5,5) lies where the corner's curve is centred.
  HRGN rr = CreateRoundRectRgn(0, 0, 30, 30, 10, 10);
  EXPECT_FALSE(PtInRegion(rr, 0, 0));
  EXPECT_TRUE(PtInRegion(rr, 15, 0));
  EXPECT_TRUE(PtInRegion(rr, 0, 15));
  EXPECT_TRUE(PtInRegion(rr, 5, 5));
  DeleteObject(rr);
}

TEST(GdiRegion, PolygonFillModes) {
  // a pentagram: its centre is inside by winding, outside by alternation
  POINT star[5] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  // The outline passes round the centre twice. Alternation counts that as outside because it is
  // even, winding as inside because it is not zero. The tip at (50,10) is enclosed once, so both
  // modes include it.
  HRGN alt = CreatePolygonRgn(star, 5, ALTERNATE), wind = CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(PtInRegion(alt, 50, 50));
  EXPECT_TRUE(PtInRegion(wind, 50, 50));
  EXPECT_TRUE(PtInRegion(alt, 50, 10));
  EXPECT_TRUE(PtInRegion(wind, 50, 10));
  DeleteObject(alt);
  DeleteObject(wind);

  POINT square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  HRGN sq = CreatePolygonRgn(square, 4, ALTERNATE), rect = CreateRectRgn(0, 0, 10, 10);
  // A polygon region leaves out its right and bottom edges like a rectangle region does; no pen
  // adds a pixel there.
  EXPECT_TRUE(EqualRgn(sq, rect));
  DeleteObject(sq);
  DeleteObject(rect);
}

TEST(GdiRegion, ClipRegionIsCopiedAndAppliedInDeviceUnits) {
  TGdiCanvas c(60, 40);
  HRGN r = CreateRectRgn(10, 10, 20, 20);
  EXPECT_EQ(SelectClipRgn(c.DC, r), SIMPLEREGION);
  DeleteObject(r);   // the DC holds its own copy
  RECT all{0, 0, 60, 40};
  FillRect(c.DC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_TRUE(c.Dark(10, 10));
  EXPECT_TRUE(c.Dark(19, 19));
  EXPECT_FALSE(c.Dark(20, 19));
  EXPECT_FALSE(c.Dark(9, 10));
  RECT box;
  EXPECT_EQ(GetClipBox(c.DC, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{10, 10, 20, 20}));
  // the clip stays in device units when the window origin moves
  SetWindowOrgEx(c.DC, 5, 5, nullptr);
  GetClipBox(c.DC, &box);
  // Logical is device plus window origin here, so the unmoved clip of 10 to 20 reads as 15 to 25.
  EXPECT_EQ(box, (RECT{15, 15, 25, 25}));
  SetWindowOrgEx(c.DC, 0, 0, nullptr);

  HRGN got = CreateRectRgn(0, 0, 0, 0);
  // The answer 1 means that a clip region is set and was copied into got, and 0 means that there
  // is none. Selecting a null region removes the clip.
  EXPECT_EQ(GetClipRgn(c.DC, got), 1);
  EXPECT_EQ(SelectClipRgn(c.DC, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(c.DC, got), 0);
  DeleteObject(got);

  c.Surface.Clear(0xFFFFFFFF);
  EXPECT_EQ(IntersectClipRect(c.DC, 0, 0, 30, 30), SIMPLEREGION);
  // Cutting a hole out of the 30 by 30 square leaves a shape that one rectangle cannot describe,
  // hence COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(c.DC, 10, 10, 20, 20), COMPLEXREGION);
  FillRect(c.DC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_TRUE(c.Dark(5, 5));
  EXPECT_FALSE(c.Dark(15, 15));
  EXPECT_TRUE(c.Dark(29, 29));
  EXPECT_FALSE(c.Dark(30, 29));
  EXPECT_TRUE(PtVisible(c.DC, 5, 5));
  EXPECT_FALSE(PtVisible(c.DC, 15, 15));
}

TEST(GdiRegion, SurfaceDCLimitAndOriginCombineWithClip) {
  TSurface s(100, 100);
  s.Clear(0xFFFFFFFF);
  RECT limit{20, 20, 60, 60};
  // The origin and the limit are both in surface pixels. Logical (0,0) lands on surface (20,20),
  // so the limit of 20 to 60 appears to the caller as 0 to 40.
  HDC dc = CreateSurfaceDC(s, POINT{20, 20}, &limit);
  EXPECT_EQ(GetDCOrigin(dc), (POINT{20, 20}));
  EXPECT_EQ(GetDCSurface(dc), &s);
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 40, 40}));
  // This rectangle is logical: on the surface it runs from 30 to 120, and the limit cuts it at 60.
  IntersectClipRect(dc, 10, 10, 100, 100);
  std::vector<RECT> rects = GetDCSurfaceClipRects(dc);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (RECT{30, 30, 60, 60}));
  RECT r{0, 0, 100, 100};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The fill covers surface pixels 30 to 59 in both directions; the probes on either side, at 29
  // and 60, must keep the white they were cleared to.
  EXPECT_EQ(s.Pixel(29, 30), 0xFFFFFFFFu);
  EXPECT_EQ(s.Pixel(30, 30), 0xFF000000u);
  EXPECT_EQ(s.Pixel(59, 59), 0xFF000000u);
  EXPECT_EQ(s.Pixel(60, 59), 0xFFFFFFFFu);
  // The DC refers to the surface by address, so it is deleted while s still exists.
  DeleteDC(dc);
}
