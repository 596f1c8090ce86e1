// Edges, frame controls and focus rectangles, and a gallery picture of everything GDI draws.
#include "platform/win/tests/GdiTestUtil.h"
#include "platform/win/WinUser.h"

namespace {
// Masks a system colour to its three colour bytes, so that it can be compared directly with the
// COLORREF values that At returns.
COLORREF Sys(int I) { return GetSysColor(I) & 0xFFFFFF; }
}  // namespace

TEST(GdiFrame, DrawEdgeColoursAndAdjust) {
  TGdiCanvas c(60, 60);
  struct TCase {
    UINT Edge, Flags;
    int Outer, Inner, OuterBR, InnerBR;   // colour indexes: top-left and bottom-right
  } cases[] = {
      {EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW},
      {EDGE_SUNKEN, BF_RECT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DHIGHLIGHT, COLOR_3DLIGHT},
      {EDGE_ETCHED, BF_RECT, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW},
      {EDGE_BUMP, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
      {EDGE_RAISED, BF_RECT | BF_SOFT, COLOR_3DHIGHLIGHT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW},
      {EDGE_SUNKEN, BF_RECT | BF_FLAT, COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DSHADOW, COLOR_3DFACE},
  };
  for (const TCase& k : cases) {
    c.Surface.Clear(0xFFFFFFFF);
    RECT r{10, 10, 50, 40};
    // BF_ADJUST makes DrawEdge write the remaining interior back to r. An outer and an inner edge
    // of one pixel each move every side by two, from 10 to 12 and from 50 to 48.
    EXPECT_TRUE(DrawEdge(c.DC, &r, k.Edge, k.Flags | BF_ADJUST));
    EXPECT_EQ(r, (RECT{12, 12, 48, 38}));
    EXPECT_EQ(c.At(10, 10), Sys(k.Outer));
    EXPECT_EQ(c.At(11, 11), Sys(k.Inner));
    // The right and bottom edges are exclusive: (49,39) is the outermost painted corner, (48,38)
    // the inner one, and (50,40) must still be paper.
    EXPECT_EQ(c.At(49, 39), Sys(k.OuterBR));
    EXPECT_EQ(c.At(48, 38), Sys(k.InnerBR));
    EXPECT_EQ(c.At(50, 40), RGB(255, 255, 255));
    EXPECT_EQ(c.At(20, 20), RGB(255, 255, 255));   // no middle without BF_MIDDLE
  }
  // single sides and the middle
  c.Surface.Clear(0xFFFFFFFF);
  RECT r{10, 10, 50, 40};
  DrawEdge(c.DC, &r, BDR_RAISEDOUTER, BF_BOTTOM | BF_MIDDLE | BF_ADJUST);
  // One outer edge on one side takes a single pixel, so only the bottom moves, from 40 to 39, and
  // the edge itself lies in row 39.
  EXPECT_EQ(r, (RECT{10, 10, 50, 39}));
  EXPECT_EQ(c.At(20, 39), Sys(COLOR_3DDKSHADOW));
  // No edge was asked for at the top or left, so the face colour of BF_MIDDLE reaches right into
  // that corner.
  EXPECT_EQ(c.At(10, 10), Sys(COLOR_3DFACE));
}

// The check boxes a grid draws at its sizes (13, 15 at 96 dpi, 22 at 144 dpi, 24): a box of the
// rectangle's size, its mark growing with it, flat with one edge, greyed when inactive or grayed.
TEST(GdiFrame, CheckBoxesAtTheGridSizes) {
  // Counts the pixels of one exact colour in the square of the given side at (5,5), the place
  // where the boxes are drawn. A blended pixel at the border of a mark would not be counted.
  auto count = [](const TGdiCanvas& C, int Side, COLORREF Colour) {
    int n = 0;
    for (int y = 5; y < 5 + Side; ++y)
      for (int x = 5; x < 5 + Side; ++x) n += C.At(x, y) == Colour;
    return n;
  };
  // Carries the mark's pixel count from one size to the next, so the sizes in the loop have to be
  // in ascending order.
  int lastMark = 0;
  for (int side : {13, 15, 22, 24}) {
    SCOPED_TRACE(side);
    auto draw = [side](TGdiCanvas& C, UINT State) {
      RECT box{5, 5, 5 + side, 5 + side};
      DrawFrameControl(C.DC, &box, DFC_BUTTON, DFCS_BUTTONCHECK | State);
    };
    TGdiCanvas plain(40, 40), checked(40, 40), flat(40, 40), inactive(40, 40), grayed(40, 40);
    draw(plain, 0);
    draw(checked, DFCS_CHECKED);
    draw(flat, DFCS_CHECKED | DFCS_FLAT);
    draw(inactive, DFCS_CHECKED | DFCS_INACTIVE);
    // DFCS_BUTTONCHECK is zero, so combining it with the three-state flag gives a three-state
    // button.
    draw(grayed, DFCS_BUTTON3STATE | DFCS_CHECKED);
    // The box fills the rectangle (its lower-right highlight is as white as the paper).
    for (const TGdiCanvas* c : {&plain, &checked, &flat, &inactive, &grayed}) {
      const RECT ink = c->Ink();
      EXPECT_EQ(ink.left, 5);
      EXPECT_EQ(ink.top, 5);
      // For side 13 the ink may end at 17 or at 18: where the last row and column are white, they
      // do not count as ink.
      EXPECT_GE(ink.right, 4 + side);
      EXPECT_LE(ink.right, 5 + side);
      // The box is square and starts at the same x and y, so its right and bottom must agree
      // whichever of the two values applies.
      EXPECT_EQ(ink.bottom, ink.right);
    }
    EXPECT_EQ(plain.At(5, 5), Sys(COLOR_3DSHADOW));
    EXPECT_EQ(plain.At(6, 6), Sys(COLOR_3DDKSHADOW));
    // The mark's colour must not occur in an empty box; otherwise the counts below would measure
    // more than the mark.
    EXPECT_EQ(count(plain, side, Sys(COLOR_WINDOWTEXT)), 0);
    // The two edges take pixels 5 and 6, which makes (7,7) the first one of the interior.
    EXPECT_EQ(checked.At(7, 7), Sys(COLOR_WINDOW));
    const int mark = count(checked, side, Sys(COLOR_WINDOWTEXT));
    EXPECT_GT(mark, lastMark);
    lastMark = mark;
    // Flat: one shadow line, the window colour right inside it, the same mark.
    EXPECT_EQ(flat.At(5, 5), Sys(COLOR_3DSHADOW));
    EXPECT_EQ(flat.At(6, 6), Sys(COLOR_WINDOW));
    EXPECT_EQ(count(flat, side, Sys(COLOR_WINDOWTEXT)), mark);
    // Inactive and three-state: the mark in the shadow colour on the face colour.
    for (const TGdiCanvas* c : {&inactive, &grayed}) {
      EXPECT_EQ(count(*c, side, Sys(COLOR_WINDOWTEXT)), 0);
      // The edge uses the shadow colour too, so the count can exceed the mark's size and only a
      // lower bound holds.
      EXPECT_GE(count(*c, side, Sys(COLOR_3DSHADOW)), mark);
      EXPECT_EQ(c->At(7, 7), Sys(COLOR_3DFACE));
    }
  }
}

TEST(GdiFrame, FrameControls) {
  TGdiCanvas c(100, 40);
  RECT box{0, 0, 13, 13};
  DrawFrameControl(c.DC, &box, DFC_BUTTON, DFCS_BUTTONCHECK);
  EXPECT_EQ(c.At(6, 6), Sys(COLOR_WINDOW));
  EXPECT_EQ(c.At(0, 0), Sys(COLOR_3DSHADOW));
  DrawFrameControl(c.DC, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_EQ(c.At(6, 8), Sys(COLOR_WINDOWTEXT));   // the mark's lowest column
  DrawFrameControl(c.DC, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE);
  // This pixel held the mark a moment ago. Finding the face colour there shows that the control
  // repaints its whole interior over the earlier drawing.
  EXPECT_EQ(c.At(6, 8), Sys(COLOR_3DFACE));

  RECT radio{20, 0, 32, 12};
  DrawFrameControl(c.DC, &radio, DFC_BUTTON, DFCS_BUTTONRADIO);
  // The circle spans x 20 to 31 and y 0 to 11, so (26,6) is at its centre, where the dot appears
  // once the button is checked.
  EXPECT_EQ(c.At(26, 6), Sys(COLOR_WINDOW));
  DrawFrameControl(c.DC, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(c.At(26, 6), Sys(COLOR_WINDOWTEXT));
  EXPECT_EQ(c.At(20, 0), RGB(255, 255, 255));   // the corner stays outside the circle

  RECT push{40, 0, 70, 20};
  DrawFrameControl(c.DC, &push, DFC_BUTTON, DFCS_BUTTONPUSH);
  EXPECT_EQ(c.At(40, 0), Sys(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(c.At(69, 19), Sys(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.At(55, 10), Sys(COLOR_3DFACE));
  // DFCS_ADJUSTRECT changes the rectangle it is given, so a copy is passed. It comes back two
  // pixels smaller on each side, the width of the edges.
  RECT pushed = push;
  DrawFrameControl(c.DC, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_ADJUSTRECT);
  EXPECT_NE(c.At(40, 0), Sys(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(pushed, (RECT{42, 2, 68, 18}));

  RECT arrow{75, 0, 91, 16};
  DrawFrameControl(c.DC, &arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
  int dark = 0;
  // The button covers 75 to 90 by 0 to 15. The scan leaves out two pixels on each side, so that
  // the edges cannot be mistaken for the arrow.
  for (int y = 2; y < 14; ++y)
    for (int x = 77; x < 89; ++x) dark += c.At(x, y) == Sys(COLOR_BTNTEXT);
  EXPECT_GE(dark, 4);
  // a down arrow is widest at its top row
  int top = -1;
  // The outer loop ends as soon as a row holds an arrow pixel, which leaves top at the arrow's
  // first row.
  for (int y = 2; y < 14 && top < 0; ++y)
    for (int x = 77; x < 89; ++x)
      if (c.At(x, y) == Sys(COLOR_BTNTEXT)) top = y;
  int widthTop = 0, widthNext = 0;
  for (int x = 77; x < 89; ++x) {
    widthTop += c.At(x, top) == Sys(COLOR_BTNTEXT);
    widthNext += c.At(x, top + 1) == Sys(COLOR_BTNTEXT);
  }
  // In a down arrow each row is narrower than the one above; an up arrow would give the opposite
  // result.
  EXPECT_GT(widthTop, widthNext);
}

TEST(GdiFrame, FocusRectTwiceRestores) {
  TGdiCanvas c(40, 40);
  c.Pattern();
  auto before = c.Snapshot();
  RECT r{5, 5, 30, 20};
  DrawFocusRect(c.DC, &r);
  auto once = c.Snapshot();
  EXPECT_NE(once, before);
  // The snapshot is indexed as y * 40 + x. The rectangle is drawn by inverting, which is why the
  // second call below removes it, and only its outline is touched: (10,10) keeps its value.
  EXPECT_NE(c.At(5, 5), PixelToColorRef(before[5 * 40 + 5]));    // dotted: every other pixel
  EXPECT_EQ(c.At(6, 5), PixelToColorRef(before[5 * 40 + 6]));
  EXPECT_EQ(c.At(10, 10), PixelToColorRef(before[10 * 40 + 10]));
  DrawFocusRect(c.DC, &r);
  EXPECT_EQ(c.Snapshot(), before);
}

TEST(GdiFrame, GalleryPicture) {
  TGdiCanvas c(480, 300);
  // The system owns this brush, so unlike the hatch brush below it is not deleted.
  HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
  RECT all{0, 0, 480, 300};
  FillRect(c.DC, &all, face);
  LOGFONTW lf;
  // A negative height asks for the character height in pixels, without the internal leading that a
  // positive one would include.
  lf.lfHeight = -13;
  std::u16string name = u"Tahoma";
  std::copy(name.begin(), name.end(), lf.lfFaceName);
  TOwnedObjectScope font(c.DC, CreateFontIndirect(&lf));
  SetBkMode(c.DC, TRANSPARENT);
  RECT title{10, 5, 470, 25};
  // The text contains a plain ampersand; DT_NOPREFIX keeps it from being taken as the mark of an
  // underlined letter.
  DrawText(c.DC, u"GDI über Cairo: Linien, Formen, Text & Rahmen", -1, &title, DT_SINGLELINE | DT_NOPREFIX);
  // shapes
  SelectObject(c.DC, GetStockObject(WHITE_BRUSH));
  Rectangle(c.DC, 10, 30, 70, 80);
  Ellipse(c.DC, 80, 30, 150, 80);
  RoundRect(c.DC, 160, 30, 230, 80, 16, 16);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 90, 180));
  HGDIOBJ oldBrush = SelectObject(c.DC, hatch);
  // The centre is (270,60). Counter-clockwise from the right side to the top, this paints the
  // upper right quarter.
  Pie(c.DC, 240, 30, 300, 90, 300, 60, 270, 30);
  // The hatch brush must leave the DC before it can be deleted.
  SelectObject(c.DC, oldBrush);
  DeleteObject(hatch);
  {
    TOwnedObjectScope pen(c.DC, CreatePen(PS_SOLID, 4, RGB(200, 0, 0)));
    POINT pts[4] = {{310, 80}, {340, 30}, {370, 80}, {400, 30}};
    Polyline(c.DC, pts, 4);
  }
  {
    TOwnedObjectScope pen(c.DC, CreatePen(PS_DASHDOT, 1, RGB(0, 0, 0)));
    MoveToEx(c.DC, 410, 30, nullptr);
    LineTo(c.DC, 470, 90);
  }
  // text cells with DrawText flags
  const char16_t* texts[] = {u"Links", u"Zentriert", u"Rechts", u"Ein sehr langer Text, der gekürzt wird"};
  UINT flags[] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_END_ELLIPSIS};
  for (int i = 0; i < 4; ++i) {
    // The cells are 110 wide at steps of 115, which leaves gaps of 5: the first spans 10 to 120,
    // the last 355 to 465.
    RECT cell{10 + i * 115, 100, 120 + i * 115, 122};
    // The adjusted rectangle is the cell without its edges. Shrinking it by another two pixels at
    // the sides keeps the text off the frame.
    DrawEdge(c.DC, &cell, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
    InflateRect(&cell, -2, 0);
    DrawText(c.DC, texts[i], -1, &cell, flags[i] | DT_SINGLELINE | DT_VCENTER);
  }
  RECT wrap{10, 130, 200, 200};
  DrawEdge(c.DC, &wrap, EDGE_ETCHED, BF_RECT | BF_ADJUST);
  InflateRect(&wrap, -3, -2);
  // Prefixes are active here: a single ampersand underlines the next letter, and a doubled one
  // prints one ampersand.
  DrawText(c.DC, u"Umbruch an Wortgrenzen: &Datei öffnen, Ansicht && Fenster, Größe ändern.", -1, &wrap,
           DT_WORDBREAK);
  // frame controls
  UINT states[] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED, DFCS_BUTTONRADIO,
                   DFCS_BUTTONRADIO | DFCS_CHECKED, DFCS_BUTTON3STATE | DFCS_CHECKED};
  for (int i = 0; i < 5; ++i) {
    RECT b{220 + i * 20, 135, 233 + i * 20, 148};
    DrawFrameControl(c.DC, &b, DFC_BUTTON, states[i]);
  }
  RECT push{220, 155, 320, 180};
  DrawFrameControl(c.DC, &push, DFC_BUTTON, DFCS_BUTTONPUSH);
  DrawText(c.DC, u"&OK", -1, &push, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // The focus rectangle is shrunk on a copy, four pixels inside the button, and drawn after the
  // caption.
  RECT focus = push;
  InflateRect(&focus, -4, -4);
  DrawFocusRect(c.DC, &focus);
  UINT arrows[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLCOMBOBOX,
                   DFCS_SCROLLDOWN | DFCS_INACTIVE, DFCS_SCROLLSIZEGRIP};
  for (int i = 0; i < 7; ++i) {
    RECT a{330 + i * 20, 135, 347 + i * 20, 152};
    DrawFrameControl(c.DC, &a, DFC_SCROLL, arrows[i]);
  }
  // rotated and larger text
  lf.lfHeight = -20;
  // Angles are in tenths of a degree, counter-clockwise, so 300 tilts the line upwards by 30
  // degrees.
  lf.lfEscapement = lf.lfOrientation = 300;
  TOwnedObjectScope rotated(c.DC, CreateFontIndirect(&lf));
  SetTextColor(c.DC, RGB(0, 100, 0));
  // The length counts UTF-16 units; the degree sign is one unit and the fourteenth of the text.
  TextOut(c.DC, 220, 280, u"Gedreht um 30°", 14);
  c.Save("gdi-gallery.png");
  // The picture is meant for looking at, so the only check is that the canvas is not blank.
  EXPECT_NE(c.Ink(), RECT{});
}
