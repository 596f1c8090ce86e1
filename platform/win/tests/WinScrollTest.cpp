// Window scroll bars: their state, showing and hiding with the range, the SB_* codes a press on
// arrows, track and thumb sends, mute disabled bars, the flat style, and ScrollWindowEx.
#include "WinTestSupport.h"

#include <utility>
#include <vector>

namespace {

class WinScrollTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    Wnd = TopLevel(100, 100, 200, 150);
    Pump();
  }
  static void Pump() { Headless::RunUntilIdle(); }
  // (code, position) of every WM_VSCROLL / WM_HSCROLL, all with lParam 0.
  std::vector<std::pair<WORD, WORD>> Scrolls(UINT Msg = WM_VSCROLL) {
    std::vector<std::pair<WORD, WORD>> out;
    for (const TLogged& m : Only({Msg}, Wnd)) {
      EXPECT_EQ(m.LParam, 0);
      out.emplace_back(LOWORD(m.WParam), HIWORD(m.WParam));
    }
    return out;
  }
  void SetRange(int Bar, int Min, int Max, UINT Page, int Pos, UINT Extra = 0) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | Extra;
    si.nMin = Min;
    si.nMax = Max;
    si.nPage = Page;
    si.nPos = Pos;
    SetScrollInfo(Wnd, Bar, &si, TRUE);
  }
  // A screen point of the vertical bar, Y pixels from its top.
  POINT BarPoint(int Y) {
    RECT c;
    GetClientRect(Wnd, &c);
    POINT p{c.right + GetSystemMetrics(SM_CXVSCROLL) / 2, Y};
    ClientToScreen(Wnd, &p);
    return p;
  }
  HWND Wnd = nullptr;
};

TEST_F(WinScrollTest, InfoRoundTripsAndShowsTheBar) {
  RECT before;
  GetClientRect(Wnd, &before);
  SetRange(SB_VERT, 0, 99, 10, 200);   // the position stops at the last page
  EXPECT_TRUE(GetWindowLong(Wnd, GWL_STYLE) & WS_VSCROLL);
  RECT after;
  GetClientRect(Wnd, &after);
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(Wnd, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 99);
  EXPECT_EQ(si.nPage, 10u);
  EXPECT_EQ(si.nPos, 90);
  EXPECT_EQ(si.nTrackPos, 90);
  EXPECT_EQ(SetScrollPos(Wnd, SB_VERT, 5, TRUE), 90);
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 5);
  int lo = -1, hi = -1;
  EXPECT_TRUE(SetScrollRange(Wnd, SB_VERT, 10, 20, TRUE));
  EXPECT_TRUE(GetScrollRange(Wnd, SB_VERT, &lo, &hi));
  EXPECT_EQ(std::pair(lo, hi), std::pair(10, 20));
  EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 10);

  // Nothing to scroll: hidden, or kept and disabled with SIF_DISABLENOSCROLL.
  SetRange(SB_VERT, 0, 9, 10, 0);
  EXPECT_FALSE(GetWindowLong(Wnd, GWL_STYLE) & WS_VSCROLL);
  SetRange(SB_VERT, 0, 9, 10, 0, SIF_DISABLENOSCROLL);
  EXPECT_TRUE(GetWindowLong(Wnd, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(ShowScrollBar(Wnd, SB_BOTH, FALSE));
  EXPECT_FALSE(GetWindowLong(Wnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  si.fMask = 0;
  EXPECT_FALSE(GetScrollInfo(Wnd, SB_VERT, &si));
  EXPECT_FALSE(GetScrollInfo(Wnd, 7, &si));
}

TEST_F(WinScrollTest, PressesSendScrollCodes) {
  SetRange(SB_VERT, 0, 127, 0, 60);
  Pump();
  RECT c;
  GetClientRect(Wnd, &c);
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  POINT up = BarPoint(arrow / 2), down = BarPoint(c.bottom - arrow / 2);
  POINT track = BarPoint(arrow + 3), below = BarPoint(c.bottom - arrow - 3);
  Log().clear();
  for (POINT p : {up, down, track, below}) Headless::Click(p.x, p.y);
  Pump();
  using S = std::pair<WORD, WORD>;
  EXPECT_EQ(Scrolls(), (std::vector<S>{{SB_LINEUP, 60}, {SB_ENDSCROLL, 60}, {SB_LINEDOWN, 60}, {SB_ENDSCROLL, 60},
                                       {SB_PAGEUP, 60}, {SB_ENDSCROLL, 60}, {SB_PAGEDOWN, 60}, {SB_ENDSCROLL, 60}}));
  EXPECT_TRUE(Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}, Wnd).empty());   // the bar took the mouse

  // A held arrow repeats on the clock.
  Log().clear();
  Headless::ButtonDown(1, down.x, down.y);
  Pump();
  Headless::AdvanceClock(400);
  Pump();
  Headless::AdvanceClock(50);
  Pump();
  Headless::ButtonUp(1, down.x, down.y);
  Pump();
  EXPECT_EQ(Scrolls(), (std::vector<S>{{SB_LINEDOWN, 60}, {SB_LINEDOWN, 60}, {SB_LINEDOWN, 60}, {SB_ENDSCROLL, 60}}));

  // The thumb (square, in the middle of the track at 60 of 127) dragged to the bottom.
  Log().clear();
  int trackLength = c.bottom - 2 * arrow;
  int thumbTop = arrow + (60 * (trackLength - arrow) + 63) / 127;
  POINT thumb = BarPoint(thumbTop + 2);
  Headless::ButtonDown(1, thumb.x, thumb.y);
  POINT away = BarPoint(c.bottom + 50);
  Headless::MouseMove(away.x, away.y);
  Pump();
  SCROLLINFO si;
  si.fMask = SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(Wnd, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, 127);
  EXPECT_EQ(si.nPos, 60);   // the window did not move it
  Headless::ButtonUp(1, away.x, away.y);
  Pump();
  EXPECT_EQ(Scrolls(), (std::vector<S>{{SB_THUMBTRACK, 127}, {SB_THUMBPOSITION, 127}, {SB_ENDSCROLL, 60}}));
}

// Every drag moves the position by the distance the pointer moved from where the thumb was
// grabbed, the second and later ones too, on both bars, while the window follows the thumb.
TEST_F(WinScrollTest, EveryThumbDragStartsWhereTheThumbIs) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    SCOPED_TRACE(bar);
    Handlers()[{Wnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL}] = [bar](HWND h, UINT, WPARAM w, LPARAM) -> LRESULT {
      if (LOWORD(w) == SB_THUMBTRACK || LOWORD(w) == SB_THUMBPOSITION) SetScrollPos(h, bar, HIWORD(w), TRUE);
      return 0;
    };
    SetRange(SB_VERT, 0, 127, 0, 0);
    SetRange(SB_HORZ, 0, 127, 0, 0);
    Pump();
    RECT c;
    GetClientRect(Wnd, &c);
    int arrow = bar == SB_VERT ? GetSystemMetrics(SM_CXVSCROLL) : GetSystemMetrics(SM_CYHSCROLL);
    int length = bar == SB_VERT ? c.bottom : c.right;
    int span = length - 2 * arrow - arrow;   // the square thumb's room to move
    auto scaled = [](int A, int B, int C) { return (A * B + C / 2) / C; };   // A * B / C rounded, A >= 0
    // A screen point on the bar, Along pixels from its start.
    auto at = [&](int Along) {
      POINT p = bar == SB_VERT ? POINT{c.right + arrow / 2, Along} : POINT{Along, c.bottom + arrow / 2};
      ClientToScreen(Wnd, &p);
      return p;
    };
    auto thumbMiddle = [&] { return arrow + scaled(GetScrollPos(Wnd, bar), span, 127) + arrow / 2; };
    auto drag = [&](int From, std::initializer_list<int> Moves) {
      POINT p = at(From);
      Headless::ButtonDown(1, p.x, p.y);
      Pump();
      for (int d : Moves) {
        POINT q = at(From + d);
        Headless::MouseMove(q.x, q.y);
        Pump();
      }
      POINT q = at(From + *(Moves.end() - 1));
      Headless::ButtonUp(1, q.x, q.y);
      Pump();
    };
    drag(thumbMiddle(), {20, 40});
    int first = GetScrollPos(Wnd, bar);
    EXPECT_EQ(first, scaled(40, 127, span));
    for (int round = 0; round < 2; ++round) {
      int before = GetScrollPos(Wnd, bar);
      drag(thumbMiddle(), {5});
      EXPECT_NEAR(GetScrollPos(Wnd, bar), before + scaled(5, 127, span), 1) << "round " << round;
    }
    int before = GetScrollPos(Wnd, bar);
    drag(thumbMiddle(), {-5});
    EXPECT_NEAR(GetScrollPos(Wnd, bar), before - scaled(5, 127, span), 1);
    Handlers().clear();
  }
}

TEST_F(WinScrollTest, DisabledBarsAreMute) {
  SetRange(SB_VERT, 0, 127, 0, 60);
  Pump();
  RECT c;
  GetClientRect(Wnd, &c);
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  POINT up = BarPoint(arrow / 2), down = BarPoint(c.bottom - arrow / 2);
  EXPECT_TRUE(EnableScrollBar(Wnd, SB_VERT, ESB_DISABLE_UP));
  Log().clear();
  Headless::Click(up.x, up.y);
  Headless::Click(down.x, down.y);
  Pump();
  using S = std::pair<WORD, WORD>;
  EXPECT_EQ(Scrolls(), (std::vector<S>{{SB_LINEDOWN, 60}, {SB_ENDSCROLL, 60}}));
  EXPECT_TRUE(EnableScrollBar(Wnd, SB_VERT, ESB_DISABLE_BOTH));
  Log().clear();
  Headless::Click(down.x, down.y);
  Headless::Click(down.x, c.bottom / 2);
  Pump();
  EXPECT_TRUE(Scrolls().empty());
}

TEST_F(WinScrollTest, FlatBarsAreAStyleOfTheSameBar) {
  EXPECT_FALSE(FlatSB_SetScrollProp(Wnd, WSB_PROP_VSTYLE, FSB_FLAT_MODE, TRUE));   // not initialised
  ASSERT_TRUE(InitializeFlatSB(Wnd));
  EXPECT_TRUE(FlatSB_SetScrollProp(Wnd, WSB_PROP_VSTYLE, FSB_FLAT_MODE, TRUE));
  int style = -1;
  EXPECT_TRUE(FlatSB_GetScrollProp(Wnd, WSB_PROP_VSTYLE, &style));
  EXPECT_EQ(style, FSB_FLAT_MODE);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_POS;
  si.nMax = 127;
  si.nPos = 0;
  FlatSB_SetScrollInfo(Wnd, SB_VERT, &si, TRUE);
  Pump();
  EXPECT_TRUE(GetWindowLong(Wnd, GWL_STYLE) & WS_VSCROLL);
  // Flat: the thumb has a one-pixel frame in the shadow colour instead of a raised edge.
  RECT c;
  GetClientRect(Wnd, &c);
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  TSurface* s = Headless::WindowSurface(Wnd);
  s->Pixels();
  auto pixel = [&](int X, int Y) { return s->Pixel(X, Y) & 0xFFFFFF; };
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  std::uint32_t shadowArgb = (GetRValue(shadow) << 16) | (GetGValue(shadow) << 8) | GetBValue(shadow);
  EXPECT_EQ(pixel(c.right, arrow), shadowArgb);
  EXPECT_EQ(pixel(c.right + 1, arrow + 1), (GetRValue(GetSysColor(COLOR_BTNFACE)) << 16 |
                                            GetGValue(GetSysColor(COLOR_BTNFACE)) << 8 |
                                            GetBValue(GetSysColor(COLOR_BTNFACE))));
  Log().clear();
  POINT down = BarPoint(c.bottom - arrow / 2);
  Headless::Click(down.x, down.y);
  Pump();
  EXPECT_EQ(Scrolls().size(), 2u);
}

// A flat bar's thickness moves the client edge and the bar's hit area; its colour fills the track.
TEST_F(WinScrollTest, FlatBarsTakeTheirThicknessAndColour) {
  ASSERT_TRUE(InitializeFlatSB(Wnd));
  FlatSB_SetScrollProp(Wnd, WSB_PROP_VSTYLE, FSB_FLAT_MODE, TRUE);
  SetRange(SB_VERT, 0, 99, 10, 0);
  RECT wide;
  GetClientRect(Wnd, &wide);
  ASSERT_TRUE(FlatSB_SetScrollProp(Wnd, WSB_PROP_CXVSCROLL, 9, TRUE));
  ASSERT_TRUE(FlatSB_SetScrollProp(Wnd, WSB_PROP_VBKGCOLOR, RGB(255, 0, 0), TRUE));
  Pump();
  RECT narrow;
  GetClientRect(Wnd, &narrow);
  EXPECT_EQ(narrow.right, wide.right + GetSystemMetrics(SM_CXVSCROLL) - 9);
  int thickness = 0;
  EXPECT_TRUE(FlatSB_GetScrollProp(Wnd, WSB_PROP_CXVSCROLL, &thickness));
  EXPECT_EQ(thickness, 9);
  // Below the thumb, the track in the bar's colour, up to the window's right edge and no further.
  TSurface* s = Headless::WindowSurface(Wnd);
  s->Pixels();
  POINT track{narrow.right + 4, narrow.bottom - 9 - 20};
  ClientToScreen(Wnd, &track);
  RECT wr;
  GetWindowRect(Wnd, &wr);
  EXPECT_EQ(s->Pixel(track.x - wr.left, track.y - wr.top) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(SendMessage(Wnd, WM_NCHITTEST, 0, MAKELPARAM(track.x, track.y)), HTVSCROLL);
  // Back to the system's thickness.
  FlatSB_SetScrollProp(Wnd, WSB_PROP_CXVSCROLL, 0, TRUE);
  RECT back;
  GetClientRect(Wnd, &back);
  EXPECT_EQ(back.right, wide.right);
}

// A window that reads right to left (WS_EX_LEFTSCROLLBAR) has its vertical bar at the client
// area's left: the client area moves over by the bar and keeps its size, the bar is painted,
// hit and pressed there, and the box where the bars meet is at the bottom left. Taking the style
// away puts the bar back at the right.
TEST_F(WinScrollTest, LeftScrollBarStandsAtTheClientAreasLeft) {
  ASSERT_TRUE(InitializeFlatSB(Wnd));
  FlatSB_SetScrollProp(Wnd, WSB_PROP_VSTYLE, FSB_FLAT_MODE, TRUE);
  FlatSB_SetScrollProp(Wnd, WSB_PROP_VBKGCOLOR, RGB(255, 0, 0), TRUE);
  SetRange(SB_VERT, 0, 99, 10, 0);
  SetRange(SB_HORZ, 0, 999, 100, 0);
  const int bar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
  RECT wr;
  GetWindowRect(Wnd, &wr);
  for (const bool left : {true, false, true}) {
    SCOPED_TRACE(left ? "right to left" : "left to right");
    const LONG ex = GetWindowLong(Wnd, GWL_EXSTYLE);
    SetWindowLong(Wnd, GWL_EXSTYLE, left ? ex | WS_EX_LEFTSCROLLBAR : ex & ~WS_EX_LEFTSCROLLBAR);
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    RECT c;
    GetClientRect(Wnd, &c);
    EXPECT_EQ(c.right, (wr.right - wr.left) - bar);
    EXPECT_EQ(c.bottom, (wr.bottom - wr.top) - hbar);
    POINT origin{0, 0};
    ClientToScreen(Wnd, &origin);
    EXPECT_EQ(origin.x, wr.left + (left ? bar : 0));

    // The bar's track (red) beside the client area on its side, the client area on the other.
    const int barX = left ? wr.left + bar / 2 : wr.right - bar / 2, otherX = left ? wr.right - bar / 2 : wr.left + bar / 2;
    const int trackY = wr.top + c.bottom - bar - 20;
    TSurface* s = Headless::WindowSurface(Wnd);
    s->Pixels();
    EXPECT_EQ(s->Pixel(barX - wr.left, trackY - wr.top) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(SendMessage(Wnd, WM_NCHITTEST, 0, MAKELPARAM(barX, trackY)), HTVSCROLL);
    EXPECT_EQ(SendMessage(Wnd, WM_NCHITTEST, 0, MAKELPARAM(otherX, trackY)), HTCLIENT);
    // The horizontal bar under the client area, the box where the two meet below the vertical one.
    EXPECT_EQ(SendMessage(Wnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + 1, wr.bottom - hbar / 2)), HTHSCROLL);
    EXPECT_EQ(SendMessage(Wnd, WM_NCHITTEST, 0, MAKELPARAM(barX, wr.bottom - hbar / 2)), HTBORDER);

    // A press on its lower arrow scrolls a line down.
    Log().clear();
    Headless::Click(barX, wr.top + c.bottom - bar / 2);
    Pump();
    using S = std::pair<WORD, WORD>;
    EXPECT_EQ(Scrolls(), (std::vector<S>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  }
}

TEST_F(WinScrollTest, ScrollWindowMovesPixelsAndInvalidatesTheRest) {
  Handlers()[{Wnd, WM_PAINT}] = [](HWND h, UINT, WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // Horizontal stripes, 10 pixels each, in distinct greys.
    for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) {
      RECT line{ps.rcPaint.left, y, ps.rcPaint.right, y + 1};
      HBRUSH b = CreateSolidBrush(RGB(y / 10 * 10, 0, 0));
      FillRect(dc, &line, b);
      DeleteObject(b);
    }
    EndPaint(h, &ps);
    return LRESULT{0};
  };
  InvalidateRect(Wnd, nullptr, FALSE);
  Pump();
  RECT area{0, 20, 200, 150};
  RECT update;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  int kind = ScrollWindowEx(Wnd, 0, -10, &area, &area, rgn, &update, 0);
  EXPECT_EQ(kind, SIMPLEREGION);
  EXPECT_EQ(update, (RECT{0, 140, 200, 150}));
  RECT box;
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box, update);
  DeleteObject(rgn);
  EXPECT_EQ(GetRValue(Headless::ClientPixel(Wnd, 5, 25)), 30);   // the stripe from y 35 moved up
  EXPECT_EQ(GetRValue(Headless::ClientPixel(Wnd, 5, 15)), 10);   // outside the area: unmoved
  RECT pending;
  EXPECT_FALSE(GetUpdateRect(Wnd, &pending, FALSE));   // no SW_INVALIDATE: nothing to paint
  ScrollWindowEx(Wnd, 0, 10, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  EXPECT_TRUE(GetUpdateRect(Wnd, &pending, FALSE));
  EXPECT_EQ(pending, (RECT{0, 20, 200, 30}));
}

}  // namespace
