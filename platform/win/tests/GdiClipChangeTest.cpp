// A DC's clip changing between two drawings: the second paints exactly where the new clip allows,
// whatever the first one left behind.
#include "platform/win/tests/GdiTestUtil.h"

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

// Surface pixels are compared whole, top byte included, so a fill has to leave 0xFF there to count
// as black.
constexpr std::uint32_t White = 0xFFFFFFFFu, Black = 0xFF000000u;

// Paints everything the DC's clip lets through black, on a white surface.
void PaintAll(HDC ADC, TSurface& ASurface) {
  ASurface.Clear(White);
  // Far larger than any surface here even after the viewport and origin have shifted it, so that
  // only the clip and the surface's edges limit the fill.
  RECT all{-1000, -1000, 1000, 1000};
  FillRect(ADC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The surface pixels that are black, as a list of "x,y" for readable failures.
std::vector<std::string> BlackPixels(const TSurface& ASurface) {
  // Goes row by row, as PixelsOf does, so that the two lists can be compared without sorting.
  std::vector<std::string> out;
  for (int y = 0; y < ASurface.Height(); ++y)
    for (int x = 0; x < ASurface.Width(); ++x)
      if (ASurface.Pixel(x, y) == Black) out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

std::vector<std::string> PixelsOf(std::initializer_list<RECT> ARects, int AWidth, int AHeight) {
  std::vector<std::string> out;
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x)
      for (const RECT& r : ARects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
          // Stops at the first rectangle that holds the pixel, so overlapping rectangles list it
          // once.
          out.push_back(std::to_string(x) + "," + std::to_string(y));
          break;
        }
  return out;
}

void SelectRect(HDC ADC, RECT ARect, int AMode = RGN_COPY) {
  HRGN r = CreateRectRgnIndirect(&ARect);
  // The DC combines a copy of the region into its clip, so the caller keeps r and deletes it.
  ExtSelectClipRgn(ADC, r, AMode);
  DeleteObject(r);
}

}  // namespace

TEST(GdiClipChange, SecondDrawingFollowsTheChangedClip) {
  struct TCase {
    const char* Name;
    // Before runs ahead of the first drawing, Change between the two. Both get the surface as
    // well, because some cases resize it without touching the DC.
    std::function<void(HDC, TSurface&)> Before, Change;
    std::initializer_list<RECT> Expected;   // surface pixels painted by the second drawing
    int Width = 40, Height = 30;            // the surface's size for the second drawing
  };
  const auto none = [](HDC, TSurface&) {};
  const TCase cases[] = {
      {"a clip region replaces another", [](HDC d, TSurface&) { SelectRect(d, {2, 2, 10, 10}); },
       [](HDC d, TSurface&) { SelectRect(d, {20, 5, 30, 25}); }, {{20, 5, 30, 25}}},
      {"the clip region removed", [](HDC d, TSurface&) { SelectRect(d, {2, 2, 10, 10}); },
       [](HDC d, TSurface&) { SelectClipRgn(d, nullptr); }, {{0, 0, 40, 30}}},
      {"a clip region or'ed in", [](HDC d, TSurface&) { SelectRect(d, {2, 2, 10, 10}); },
       [](HDC d, TSurface&) { SelectRect(d, {30, 20, 35, 25}, RGN_OR); }, {{2, 2, 10, 10}, {30, 20, 35, 25}}},
      {"a rectangle intersected", none, [](HDC d, TSurface&) { IntersectClipRect(d, 5, 6, 15, 16); },
       {{5, 6, 15, 16}}},
      {"a rectangle excluded", [](HDC d, TSurface&) { IntersectClipRect(d, 0, 0, 20, 10); },
       [](HDC d, TSurface&) { ExcludeClipRect(d, 0, 0, 10, 10); }, {{10, 0, 20, 10}}},
      {"the clip region offset", [](HDC d, TSurface&) { SelectRect(d, {2, 2, 10, 10}); },
       [](HDC d, TSurface&) { OffsetClipRgn(d, 7, 3); }, {{9, 5, 17, 13}}},
      {"a saved state restored", [](HDC d, TSurface&) {
         // The saved clip is 20 by 20 and is then narrowed to 3 by 3. The first drawing uses the
         // narrow one, the second must reach the whole saved area again.
         SelectRect(d, {0, 0, 20, 20});
         SaveDC(d);
         IntersectClipRect(d, 5, 5, 8, 8);
       },
       [](HDC d, TSurface&) { RestoreDC(d, -1); }, {{0, 0, 20, 20}}},
      {"a state saved and then clipped", [](HDC d, TSurface&) { SaveDC(d); },
       [](HDC d, TSurface&) { IntersectClipRect(d, 1, 2, 3, 4); }, {{1, 2, 3, 4}}},
      {"the viewport moved before intersecting", none,
       [](HDC d, TSurface&) {
         // IntersectClipRect takes logical coordinates: with the viewport at (10, 5), the
         // rectangle 0, 0, 4, 4 ends up at 10, 5, 14, 9 on the surface.
         SetViewportOrgEx(d, 10, 5, nullptr);
         IntersectClipRect(d, 0, 0, 4, 4);
       },
       {{10, 5, 14, 9}}},
      {"a limit set on the surface", none,
       [](HDC d, TSurface&) {
         // The limit is given in surface pixels. The clip region counts from the DC's origin, so
         // in the case after this one it moves with the origin.
         RECT limit{5, 5, 25, 15};
         SetSurfaceDCLimit(d, POINT{0, 0}, &limit);
       },
       {{5, 5, 25, 15}}},
      {"the origin moves the clip region", [](HDC d, TSurface&) { SelectRect(d, {0, 0, 10, 10}); },
       [](HDC d, TSurface&) { SetSurfaceDCLimit(d, POINT{12, 8}, nullptr); }, {{12, 8, 22, 18}}},
      {"the limit removed", [](HDC d, TSurface&) {
         RECT limit{5, 5, 25, 15};
         SetSurfaceDCLimit(d, POINT{0, 0}, &limit);
       },
       [](HDC d, TSurface&) { SetSurfaceDCLimit(d, POINT{0, 0}, nullptr); }, {{0, 0, 40, 30}}},
      {"the surface grown", none, [](HDC, TSurface& s) { s.Resize(50, 35); }, {{0, 0, 50, 35}}, 50, 35},
      {"the surface shrunk", none, [](HDC, TSurface& s) { s.Resize(12, 9); }, {{0, 0, 12, 9}}, 12, 9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSurface surface(40, 30);
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, nullptr);
    c.Before(dc, surface);
    // Without this first drawing a clip kept from an earlier state could not show up in the
    // second.
    PaintAll(dc, surface);
    c.Change(dc, surface);
    PaintAll(dc, surface);
    // PaintAll clears the surface each time, so the black pixels come from the second drawing
    // alone.
    EXPECT_EQ(BlackPixels(surface), PixelsOf(c.Expected, c.Width, c.Height));
    DeleteDC(dc);
  }
}

TEST(GdiClipChange, MemoryDCFollowsTheSelectedBitmap) {
  HDC screen = CreateScreenDC();
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP small = CreateCompatibleBitmap(screen, 8, 6), large = CreateCompatibleBitmap(screen, 30, 20);
  DeleteDC(screen);
  HGDIOBJ old = SelectObject(mem, small);
  RECT all{0, 0, 100, 100};
  // Draws once while the 8 by 6 bitmap is selected, so that the DC has worked with the small
  // bounds before it gets the larger bitmap.
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(mem, large);
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The last pixel of the large bitmap, and below it the first one diagonally outside the small
  // bitmap: both stay unpainted if the old bounds still apply.
  EXPECT_EQ(GetPixel(mem, 29, 19), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mem, 8, 6), RGB(0, 0, 0));
  RECT box;
  EXPECT_EQ(GetClipBox(mem, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 30, 20}));
  SelectObject(mem, old);
  DeleteObject(small);
  DeleteObject(large);
  DeleteDC(mem);
}

// Random clip, limit, origin, state and size changes, each followed by a drawing, against a plain
// model of the clip in device pixels.
TEST(GdiClipChange, RandomChangesMatchPixelModel) {
  constexpr int Lo = -64, Span = 192;   // the model's device area: Lo <= x, y < Lo + Span
  using TMask = std::vector<bool>;
  // Index of a device pixel in a mask, row by row from (Lo, Lo): (0, 0) is at 64 * 192 + 64 =
  // 12352. Valid only for coordinates inside the model's area.
  auto at = [](int X, int Y) { return static_cast<std::size_t>(Y - Lo) * Span + (X - Lo); };
  auto inModel = [](int V) { return V >= Lo && V < Lo + Span; };
  auto rectMask = [&](RECT R) {
    TMask m(Span * Span, false);
    // Cut to the model's area so that the index stays in range. An empty rectangle gives an empty
    // mask.
    for (int y = std::max<int>(R.top, Lo); y < std::min<int>(R.bottom, Lo + Span); ++y)
      for (int x = std::max<int>(R.left, Lo); x < std::min<int>(R.right, Lo + Span); ++x) m[at(x, y)] = true;
    return m;
  };
  // What SaveDC and RestoreDC carry in this model. Origin, limit and size stay outside it, because
  // restoring must not bring them back.
  struct TState {
    // No value means no clip region, where only the bounds apply; a mask with no pixel set means
    // that nothing is painted.
    std::optional<TMask> Clip;   // device pixels
    POINT Viewport;
  };
  TState state;
  std::vector<TState> saved;
  POINT origin{0, 0};
  std::optional<RECT> limit;
  int width = 24, height = 16;
  // The device area a DC without a clip region reaches.
  auto bounds = [&] {
    // Intersects surface and limit in surface pixels, then shifts by the origin into device
    // pixels: 24 by 16 with origin (3, 2) and no limit gives -3, -2, 21, 14.
    RECT r{0, 0, width, height};
    if (limit) r = RECT{std::max(r.left, limit->left), std::max(r.top, limit->top), std::min(r.right, limit->right),
                        std::min(r.bottom, limit->bottom)};
    return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
  };
  auto combine = [&](const TMask& B, int AMode) {
    // Without a clip region the operation starts from the bounds of this moment. The result is a
    // fixed mask and does not follow later changes of limit or size.
    TMask a = state.Clip ? *state.Clip : rectMask(bounds());
    for (std::size_t i = 0; i < a.size(); ++i) {
      // RGN_COPY has no case here, since it ignores the old clip; the caller sets the mask
      // directly.
      switch (AMode) {
        case RGN_AND: a[i] = a[i] && B[i]; break;
        case RGN_OR: a[i] = a[i] || B[i]; break;
        case RGN_XOR: a[i] = a[i] != B[i]; break;
        case RGN_DIFF: a[i] = a[i] && !B[i]; break;
      }
    }
    state.Clip = std::move(a);
  };

  TSurface surface(width, height);
  HDC dc = CreateSurfaceDC(surface, origin, nullptr);
  // The fixed seed repeats the same steps on each run, so that a failing step number can be
  // reached again.
  std::mt19937 rng(20261214);
  auto pick = [&](int A, int B) { return std::uniform_int_distribution<int>(A, B)(rng); };
  auto randomRect = [&] {
    int l = pick(-6, 28), t = pick(-6, 20);
    // Width and height may be 0, so empty rectangles are tried as well.
    return RECT{l, t, l + pick(0, 16), t + pick(0, 12)};
  };
  for (int step = 0; step < 3000; ++step) {
    std::string op;
    switch (pick(0, 10)) {
      case 0: {
        RECT r = randomRect();
        // The five region modes are consecutive numbers from RGN_AND to RGN_COPY. The region is in
        // device pixels, so the viewport plays no part here.
        int mode = pick(RGN_AND, RGN_COPY);
        SelectRect(dc, r, mode);
        if (mode == RGN_COPY) state.Clip = rectMask(r);
        else combine(rectMask(r), mode);
        op = "ExtSelectClipRgn " + std::to_string(mode);
        break;
      }
      case 1:
        SelectClipRgn(dc, nullptr);
        state.Clip.reset();
        op = "SelectClipRgn(null)";
        break;
      case 2:
      case 3: {
        RECT r = randomRect();
        bool exclude = pick(0, 1);
        if (exclude) ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
        else IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        // These two calls take logical coordinates, so the model adds the viewport offset to get
        // device pixels.
        RECT dev{r.left + state.Viewport.x, r.top + state.Viewport.y, r.right + state.Viewport.x,
                 r.bottom + state.Viewport.y};
        combine(rectMask(dev), exclude ? RGN_DIFF : RGN_AND);
        op = exclude ? "ExcludeClipRect" : "IntersectClipRect";
        break;
      }
      case 4: {
        int dx = pick(-3, 3), dy = pick(-3, 3);
        if (state.Clip) {
          // Kept well inside the model's area, so that no pixel leaves it.
          bool far = false;
          for (int y = Lo; y < Lo + Span && !far; ++y)
            for (int x = Lo; x < Lo + Span && !far; ++x)
              if ((*state.Clip)[at(x, y)] && !(inModel(x + dx - 8) && inModel(x + dx + 8) && inModel(y + dy - 8) &&
                                               inModel(y + dy + 8)))
                far = true;
          // Leaves before the DC is touched, so that model and DC both skip the move. The step
          // still draws and compares, with an empty operation name.
          if (far) break;
          TMask m(Span * Span, false);
          for (int y = Lo; y < Lo + Span; ++y)
            for (int x = Lo; x < Lo + Span; ++x)
              if ((*state.Clip)[at(x, y)]) m[at(x + dx, y + dy)] = true;
          state.Clip = std::move(m);
        }
        // With no clip region there is nothing to move, and the model stays as it is.
        OffsetClipRgn(dc, dx, dy);
        op = "OffsetClipRgn";
        break;
      }
      case 5:
        SaveDC(dc);
        saved.push_back(state);
        op = "SaveDC";
        break;
      case 6:
        // Restores only what an earlier step has saved, so the DC's stack and the model's stay
        // equally deep.
        if (saved.empty()) break;
        RestoreDC(dc, -1);
        state = saved.back();
        saved.pop_back();
        op = "RestoreDC";
        break;
      case 7:
        state.Viewport = POINT{pick(-5, 5), pick(-5, 5)};
        SetViewportOrgEx(dc, state.Viewport.x, state.Viewport.y, nullptr);
        op = "SetViewportOrgEx";
        break;
      case 8:
      case 9: {
        // The clip mask is left alone: it is kept in device pixels and therefore moves over the
        // surface with the origin.
        origin = POINT{pick(0, 6), pick(0, 6)};
        if (pick(0, 2) == 0) limit.reset();
        else limit = randomRect();
        SetSurfaceDCLimit(dc, origin, limit ? &*limit : nullptr);
        op = "SetSurfaceDCLimit";
        break;
      }
      default:
        width = pick(10, 30);
        height = pick(8, 20);
        // The DC stays attached while its surface changes size, so the next drawing must find the
        // new edges by itself.
        surface.Resize(width, height);
        op = "Resize";
        break;
    }
    PaintAll(dc, surface);
    std::vector<std::string> expected;
    // Starts inside out, so that the first painted pixel sets all four sides through min and max.
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        bool inLimit = !limit || (x >= limit->left && x < limit->right && y >= limit->top && y < limit->bottom);
        // From surface to device pixels. With x below 30 and an origin of 0 to 6, the result stays
        // inside the model's area.
        int dx = x - origin.x, dy = y - origin.y;
        if (inLimit && (!state.Clip || (*state.Clip)[at(dx, dy)])) {
          expected.push_back(std::to_string(x) + "," + std::to_string(y));
          box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                     std::max<LONG>(box.bottom, y + 1)};
        }
      }
    // Stops at the first difference, because each later step builds on the state reached here.
    ASSERT_EQ(BlackPixels(surface), expected) << "step " << step << " after " << op;
    RECT got;
    if (expected.empty()) {
      EXPECT_EQ(GetClipBox(dc, &got), NULLREGION) << "step " << step << " after " << op;
    } else {
      GetClipBox(dc, &got);
      // GetClipBox answers in logical coordinates, so origin and viewport are both taken off: a
      // left edge at surface x = 10 with origin 2 and viewport 3 is reported as 5.
      int ox = origin.x + state.Viewport.x, oy = origin.y + state.Viewport.y;
      EXPECT_EQ(got, (RECT{box.left - ox, box.top - oy, box.right - ox, box.bottom - oy}))
          << "step " << step << " after " << op;
    }
  }
  DeleteDC(dc);
}
