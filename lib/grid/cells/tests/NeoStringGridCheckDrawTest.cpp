// Check boxes and radio groups drawn in the seven control looks: the grid's own glyphs compared
// pixel by pixel, frame controls compared with the platform's, positions of buttons and captions
// found by their ink, and the inputs that draw nothing.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/cells/NeoGridCheckGlyphs.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/Math.h"
#include "platform/win/Surface.h"
#include "platform/win/UxTheme.h"

namespace check_draw_test {

// Draws check boxes and radio groups straight onto a canvas and judges them by the pixels that
// come back. Single check boxes go onto the grid's own window and are read with
// Headless::ClientPixel; radio groups go onto an off-screen bitmap. Both sources are handed to the
// same comparison helpers as a callable from (x, y) to a COLORREF. All the helpers take this white
// to mean untouched, so a surface has to be filled with it before drawing. The last fixture draws
// a whole sheet per look, saves the window as a PNG and compares it with a stored picture.
constexpr TColor Paper = TColor(0xFFFFFF);

// A bitmap of W x H filled with the paper colour.
std::unique_ptr<TBitmap> Sheet(Integer W, Integer H) {
  // 24 bits per pixel hold every colour exactly, which the pixel comparisons need because they
  // test for equality.
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(W, H);
  bmp->GetCanvas()->GetBrush()->SetColor(Paper);
  bmp->GetCanvas()->FillRect(TRect{0, 0, W, H});
  return bmp;
}

std::unique_ptr<TBitmap> Resource(const Char* Name) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->LoadFromResourceName(nullptr, Name);
  return bmp;
}

// The box of the pixels differing from the paper; empty (right < left) when none.
template <class TPixel> TRect InkOf(TPixel Pixel, const TRect& Area, COLORREF PaperColor) {
  // The box starts inside out, so the first inked pixel sets all four edges through min and max.
  // Right and bottom are exclusive: in an area of {0, 0, 200, 100} a single pixel at (20, 10)
  // gives {20, 10, 21, 11}, while no ink leaves {200, 100, 0, 0}.
  TRect box{Area.right, Area.bottom, Area.left, Area.top};
  for (Integer y = Area.top; y < Area.bottom; ++y)
    for (Integer x = Area.left; x < Area.right; ++x)
      if (Pixel(x, y) != PaperColor)
        box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box;
}

// Pixels and paper both pass through ColorToRGB, so the two sides are compared in the same form.
TRect BitmapInk(TBitmap* Bmp, const TRect& Area) {
  return InkOf([Bmp](Integer X, Integer Y) { return ColorToRGB(Bmp->GetCanvas()->GetPixels(X, Y)); }, Area,
               ColorToRGB(Paper));
}

std::string RectText(const TRect& R) {
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

// Whether the glyph shows at (X, Y) of the pixels: its own pixels where not transparent (its
// bottom-left colour), the paper elsewhere.
template <class TPixel>
::testing::AssertionResult GlyphAt(TPixel Pixel, TBitmap* Glyph, Integer X, Integer Y) {
  TCanvas* g = Glyph->GetCanvas();
  // The mask is read from the glyph itself, so the helper works for the built-in glyphs and for
  // bitmaps that a test paints.
  const TColor mask = g->GetPixels(0, Glyph->GetHeight() - 1);
  for (Integer y = 0; y < Glyph->GetHeight(); ++y)
    for (Integer x = 0; x < Glyph->GetWidth(); ++x) {
      // A masked pixel must show paper, not just anything. The check therefore fails when the mask
      // colour is painted, and it needs clean paper under the glyph before the drawing.
      const COLORREF want = ColorToRGB(g->GetPixels(x, y) == mask ? Paper : g->GetPixels(x, y));
      if (Pixel(X + x, Y + y) != want)
        return ::testing::AssertionFailure() << "glyph pixel " << x << "," << y << " is " << std::hex
                                             << Pixel(X + x, Y + y) << ", wanted " << want;
    }
  return ::testing::AssertionSuccess();
}

// Whether R of the pixels shows the ink of the platform's frame control State (a radio button
// leaves its corners alone: what lies there is not compared).
template <class TPixel>
::testing::AssertionResult FrameControlAt(TPixel Pixel, const TRect& R, UINT State) {
  // The expected picture is made on the spot: the platform draws the same control at the same size
  // on its own sheet, from (0, 0), and each pixel is then looked up at R's offset. No stored
  // picture is needed, and the result follows the platform's own rendering.
  auto want = Sheet(R.right - R.left, R.bottom - R.top);
  RECT r{0, 0, R.right - R.left, R.bottom - R.top};
  DrawFrameControl(want->GetCanvas()->GetHandle(), &r, DFC_BUTTON, State);
  Integer inked = 0;
  for (Integer y = 0; y < r.bottom; ++y)
    for (Integer x = 0; x < r.right; ++x) {
      const COLORREF w = ColorToRGB(want->GetCanvas()->GetPixels(x, y));
      if (w == ColorToRGB(Paper)) continue;
      // Counts the pixels really compared. Without it a State that draws nothing would skip every
      // pixel and pass.
      ++inked;
      if (Pixel(R.left + x, R.top + y) != w)
        return ::testing::AssertionFailure() << "frame control pixel " << x << "," << y << " differs";
    }
  if (inked == 0) return ::testing::AssertionFailure() << "the frame control inks nothing";
  return ::testing::AssertionSuccess();
}

// Looking at the horizontal edges is enough, because InkOf moves all four edges together on the
// first inked pixel.
bool NoInk(const TRect& Ink) { return Ink.right <= Ink.left; }

// Shared edges count as inside. The inside-out box that InkOf returns for no ink also passes:
// {200, 100, 0, 0} lies "in" {20, 10, 36, 26}. So this only bounds the ink; that there is any has
// to be shown by another check such as GlyphAt or FrameControlAt.
bool Contains(const TRect& Outer, const TRect& Inner) {
  return Inner.left >= Outer.left && Inner.top >= Outer.top && Inner.right <= Outer.right &&
         Inner.bottom <= Outer.bottom;
}

// Fixture for single check boxes on the grid's window. Tests call Make themselves instead of
// getting a grid from SetUp, so that one of them can change the screen resolution before the grid
// exists. Look is null and Check cannot be used until Make has run.
class NeoStringGridCheckDraw : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    RegisterThemeLibrary();
    // Read before LoadThemeApi, which may change the flag. Taken afterwards, it could no longer
    // tell TearDown whether this fixture was the one that loaded the API.
    ThemeApiWasLoaded = NeoXPVS::ThemeLibraryLoaded;
    NeoXPVS::LoadThemeApi();
  }
  // The theme API is left as found: later suites draw their controls unthemed when nothing loaded it.
  void TearDown() override {
    // Some tests switch theming off. Switching it back on here rather than in the test also covers
    // one that a failed ASSERT ended early.
    SetThemeActive(true);
    if (!ThemeApiWasLoaded) NeoXPVS::FreeThemeApi();
    TGridTest::TearDown();
  }
  // Four columns of 90 by four rows of 40 give 360 x 160 pixels of cells, which leaves room for
  // the 200 x 100 of Area. Look points at the settings object of the grid just made, so it has to
  // be fetched again after every new grid.
  void Make() {
    MakeGrid({.ColCount = 4, .RowCount = 4, .ColWidth = 90, .RowHeight = 40});
    ShowGrid();
    Look = G->GetControlLook();
  }
  // Paper over the drawing area of the grid's surface, then one check box into Box.
  void Check(TRect Box, bool Checked, bool Enabled, bool Grayed, TGridControlStyle Style, bool IsTriState = false,
             TCheckBoxState TriState = cbUnchecked) {
    // The paper wipes the box of the previous call, which lets a test run many cases on one grid.
    // Style and colour of the brush are both set, so the fill does not depend on what an earlier
    // drawing left in the canvas.
    TCanvas* c = G->GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(Paper);
    c->FillRect(Area);
    G->DrawCheckBox(Box, Checked, Enabled, Grayed, Style, IsTriState, TriState);
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  // Wraps Px as the callable that InkOf, GlyphAt and FrameControlAt expect. It captures the
  // fixture, so it reads the window as it is at the time of the call.
  auto Screen() {
    return [this](Integer X, Integer Y) { return Px(X, Y); };
  }
  TRect ScreenInk() { return InkOf(Screen(), Area, ColorToRGB(Paper)); }

  // Larger than the rectangles the tests pass to Check, which reach to (60, 50) at most, so
  // ScreenInk also sees ink that spills outside its box. Only this part is wiped by Check.
  const TRect Area{0, 0, 200, 100};
  TControlLook* Look = nullptr;
  bool ThemeApiWasLoaded = false;
};

// A radio group drawn on a sheet of paper.
class NeoStringGridRadioDraw : public NeoStringGridCheckDraw {
protected:
  // The base fixture and the grid come first, since DrawRadioGroup is a method of the grid. The
  // font is fixed on the page because caption positions are computed from text measured with it; a
  // test that replaces Page gets a sheet without these font settings.
  void SetUp() override {
    NeoStringGridCheckDraw::SetUp();
    Make();
    Page = Sheet(300, 200);
    Page->GetCanvas()->GetFont()->SetName(u"Arial");
    Page->GetCanvas()->GetFont()->SetHeight(-12);
    Page->GetCanvas()->GetFont()->SetColor(0);
  }
  // Disabled is last here but sits before the captions in DrawRadioGroup. The two ones name the
  // grid cell (1, 1), whose text picks the button when ItemIndex is -1, and the false before them
  // says that the cell is not selected.
  void Radio(TRect R, Integer Count, Integer ItemIndex, bool Horizontal, TStrings* Captions,
             TGridControlStyle Style, Double Scale = 1, bool Upward = false, bool Disabled = false) {
    G->DrawRadioGroup(Page->GetCanvas(), R, Count, ItemIndex, Horizontal, Disabled, Captions, false, 1, 1, Style,
                      Scale, Upward);
  }
  // Captures the fixture and not the bitmap, so it reads whichever sheet Page holds when a pixel
  // is asked for.
  auto Paper2() {
    return [this](Integer X, Integer Y) { return ColorToRGB(Page->GetCanvas()->GetPixels(X, Y)); };
  }
  TRect PageInk(const TRect& R) { return BitmapInk(Page.get(), R); }
  // Measured with the page's current font, so expected positions follow the font in use instead of
  // fixed widths.
  Integer TextWidth(const String& S) { return Page->GetCanvas()->TextWidth(S); }
  std::unique_ptr<TBitmap> Page;
};

TEST(NeoGridCheckGlyphs, EveryGlyphLoadsWithItsTransparentCornerKeptOutOfTheMark) {
  // This test has no fixture and makes no grid, so it registers the glyph resources itself before
  // loading them by name.
  RegisterNeoGridCheckGlyphResources();
  std::vector<const Char*> names(NeoGridCheckGlyphs.begin(), NeoGridCheckGlyphs.end());
  names.insert(names.end(), NeoGridRadioGlyphs.begin(), NeoGridRadioGlyphs.end());
  for (const Char* name : names) {
    SCOPED_TRACE(UTF8Encode(name));
    auto bmp = Resource(name);
    // The size is asserted, not just expected, because the reads below go up to row 15.
    ASSERT_EQ(bmp->GetWidth(), 16);
    ASSERT_EQ(bmp->GetHeight(), 16);
    TCanvas* c = bmp->GetCanvas();
    const TColor mask = c->GetPixels(0, 15);
    EXPECT_EQ(mask, NeoGridCheckGlyphMask);
    // The middle 9 x 9 pixels must not hold the mask colour: they would turn transparent when
    // drawn and leave holes in the mark.
    for (Integer y = 3; y < 12; ++y)
      for (Integer x = 3; x < 12; ++x) ASSERT_NE(c->GetPixels(x, y), mask) << x << "," << y;
  }
  // Each state looks different from its neighbours: on and off, enabled and disabled, the two looks.
  auto differ = [](const Char* A, const Char* B) {
    auto a = Resource(A), b = Resource(B);
    for (Integer y = 0; y < 16; ++y)
      for (Integer x = 0; x < 16; ++x)
        if (a->GetCanvas()->GetPixels(x, y) != b->GetCanvas()->GetPixels(x, y)) return true;
    return false;
  };
  for (const auto* list : {&NeoGridCheckGlyphs, &NeoGridRadioGlyphs})
    for (std::size_t i = 0; i < 8; ++i) {
      // Flipping one bit of the index gives the neighbour that differs in one property only: bit
      // 0, then bit 1, then bit 2. Glyph 5, for example, is compared with 4, 7 and 1.
      EXPECT_TRUE(differ((*list)[i], (*list)[i ^ 1])) << i;
      EXPECT_TRUE(differ((*list)[i], (*list)[i ^ 2])) << i;
      EXPECT_TRUE(differ((*list)[i], (*list)[i ^ 4])) << i;
    }
}

TEST_F(NeoStringGridCheckDraw, BitmapLooksDrawTheGlyphOfTheirStateUnscaledAtTheTopLeft) {
  Make();
  struct Case {
    TGridControlStyle Style;
    bool Checked, Enabled, Grayed, AlwaysActive, NoDisabledLook;
    bool IsTriState;
    TCheckBoxState TriState;
    const Char* Glyph;
  };
  // The glyph number follows from the state: start at 1 for csNeo or 5 for csWinXP, add 1 when
  // unchecked and 2 when disabled. csWinXP unchecked and disabled gives 5 + 1 + 2 = 8.
  // CheckAlwaysActive or NoDisabledCheckRadioLook drops the 2, so the same box shows 6. Grayed has
  // no effect here, and with three states Checked is ignored as well.
  const Case cases[] = {
      {csWinXP, true, true, false, false, false, false, cbUnchecked, u"NSGCHK05"},
      {csWinXP, false, true, false, false, false, false, cbUnchecked, u"NSGCHK06"},
      {csWinXP, true, false, false, false, false, false, cbUnchecked, u"NSGCHK07"},
      {csWinXP, false, false, false, false, false, false, cbUnchecked, u"NSGCHK08"},
      {csWinXP, true, false, false, true, false, false, cbUnchecked, u"NSGCHK05"},
      {csWinXP, false, false, false, true, false, false, cbUnchecked, u"NSGCHK06"},
      {csWinXP, false, false, false, false, true, false, cbUnchecked, u"NSGCHK06"},
      {csWinXP, true, true, true, false, false, false, cbUnchecked, u"NSGCHK05"},
      {csNeo, true, true, false, false, false, false, cbUnchecked, u"NSGCHK01"},
      {csNeo, false, true, true, false, false, false, cbUnchecked, u"NSGCHK02"},
      {csNeo, true, false, false, false, false, false, cbUnchecked, u"NSGCHK03"},
      {csNeo, false, false, true, false, false, false, cbUnchecked, u"NSGCHK04"},
      // Three states: the state decides, grayed looks unchecked.
      {csNeo, false, true, false, false, false, true, cbChecked, u"NSGCHK01"},
      {csNeo, true, true, false, false, false, true, cbGrayed, u"NSGCHK02"},
      {csWinXP, true, true, false, false, false, true, cbUnchecked, u"NSGCHK06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << UTF8Encode(c.Glyph) << " style " << c.Style << " checked " << c.Checked
                                    << " enabled " << c.Enabled << " grayed " << c.Grayed);
    // Both settings are written for every case, because they stay in the look and would otherwise
    // carry over from the case before.
    Look->SetCheckAlwaysActive(c.AlwaysActive);
    Look->SetNoDisabledCheckRadioLook(c.NoDisabledLook);
    Check(TRect{20, 10, 60, 40}, c.Checked, c.Enabled, c.Grayed, c.Style, c.IsTriState, c.TriState);
    EXPECT_TRUE(GlyphAt(Screen(), Resource(c.Glyph).get(), 20, 10));
    // A 16 x 16 glyph at (20, 10) ends at (36, 26), although the rectangle is 40 x 30. Ink beyond
    // that would mean the glyph was stretched or centred.
    EXPECT_TRUE(Contains(TRect{20, 10, 36, 26}, ScreenInk())) << RectText(ScreenInk());
  }
}

TEST_F(NeoStringGridCheckDraw, ClassicAndFlatDrawACentredFrameControlOfTheCheckSize) {
  Make();
  struct Case {
    TGridControlStyle Style;
    bool Checked, Enabled, Grayed, AlwaysActive;
    Integer CheckSize;
    UINT State;
  };
  // Grayed wins over Checked: the platform shows the third state as DFCS_BUTTON3STATE with
  // DFCS_CHECKED, even for an unchecked box. A disabled box adds DFCS_INACTIVE unless
  // CheckAlwaysActive is on, and csFlat adds DFCS_FLAT.
  const Case cases[] = {
      {csClassic, true, true, false, false, 15, DFCS_BUTTONCHECK | DFCS_CHECKED},
      {csClassic, false, true, false, false, 15, DFCS_BUTTONCHECK},
      {csClassic, false, true, true, false, 15, DFCS_BUTTONCHECK | DFCS_BUTTON3STATE | DFCS_CHECKED},
      {csClassic, true, false, false, false, 15, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
      {csClassic, true, false, false, true, 15, DFCS_BUTTONCHECK | DFCS_CHECKED},
      {csFlat, true, true, false, false, 13, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT},
      {csFlat, false, false, false, false, 24, DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_INACTIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style << " state " << std::hex << c.State);
    Look->SetCheckAlwaysActive(c.AlwaysActive);
    Look->SetCheckSize(c.CheckSize);
    Check(TRect{20, 10, 60, 40}, c.Checked, c.Enabled, c.Grayed, c.Style);
    // Integer division puts an odd spare pixel at the right and bottom. Size 15 in the 40 x 30
    // rectangle gives left 20 + 12 = 32 and top 10 + 7 = 17; size 24 gives 28 and 13.
    const Integer left = 20 + (40 - c.CheckSize) / 2, top = 10 + (30 - c.CheckSize) / 2;
    const TRect box{left, top, left + c.CheckSize, top + c.CheckSize};
    EXPECT_TRUE(FrameControlAt(Screen(), box, c.State));
    EXPECT_TRUE(Contains(box, ScreenInk())) << RectText(ScreenInk());
  }
}

TEST_F(NeoStringGridCheckDraw, TheFrameControlGrowsWithTheResolutionRoundedHalfToEven) {
  // The resolution has to be raised before Make for the grid to come out at scale 1.5. It is put
  // back before the first assertion, so a failure cannot leave 144 behind for later tests.
  Headless::SetDpi(144);
  Make();
  Headless::SetDpi(96);
  ASSERT_DOUBLE_EQ(G->GetDPIScale(), 1.5);
  Look->SetControlStyle(csClassic);
  Check(TRect{20, 10, 60, 50}, true, true, false, csClassic);
  // 15 x 1.5 = 22.5 gives 22, as the press on the box measures it.
  const Integer side = static_cast<Integer>(Round(G->GetControlLook()->GetCheckSize() * G->GetDPIScale()));
  ASSERT_EQ(side, 22);
  // Centred in the 40 x 40 rectangle: (40 - 22) / 2 = 9, so the box runs from (29, 19) to (51,
  // 41). Rounding half up would give a side of 23 and different edges.
  EXPECT_TRUE(FrameControlAt(Screen(), TRect{29, 19, 51, 41}, DFCS_BUTTONCHECK | DFCS_CHECKED));
}

TEST_F(NeoStringGridCheckDraw, ThemedBoxesTakeThePartSizeAndUnthemedOnesTheClassicLook) {
  Make();
  ASSERT_TRUE(G->GetIsComCtl6());
  HTHEME theme = NeoXPVS::OpenThemeData(G->GetHandle(), u"button");
  ASSERT_NE(theme, nullptr);
  SIZE part{0, 0};
  // The size is asked of the theme with the grid's own window and canvas, so the test does not
  // rely on one fixed part size.
  NeoXPVS::GetThemePartSize(theme, G->GetCanvas()->GetHandle(), BP_CHECKBOX, CBS_CHECKEDNORMAL, nullptr, TS_TRUE, &part);
  NeoXPVS::CloseThemeData(theme);
  ASSERT_GT(part.cx, 0);
  // Each state of the part shows, within the part's size at the top-left.
  std::vector<std::vector<COLORREF>> seen;
  struct Case {
    bool Checked, Enabled, Grayed;
  };
  for (const Case& c : {Case{false, true, false}, Case{true, true, false}, Case{false, true, true},
                        Case{false, false, false}, Case{true, false, false}, Case{false, false, true}}) {
    Check(TRect{20, 10, 60, 40}, c.Checked, c.Enabled, c.Grayed, csTheme);
    EXPECT_TRUE(Contains(TRect{20, 10, 20 + part.cx, 10 + part.cy}, ScreenInk())) << RectText(ScreenInk());
    std::vector<COLORREF> pixels;
    for (Integer y = 10; y < 10 + part.cy; ++y)
      for (Integer x = 20; x < 20 + part.cx; ++x) pixels.push_back(Px(x, y));
    // Every picture is compared with all the earlier ones, so all pairs of the six states are
    // covered. The vectors have equal length, since each holds the same part-sized block of
    // pixels.
    for (const auto& other : seen) EXPECT_NE(pixels, other) << c.Checked << c.Enabled << c.Grayed;
    seen.push_back(pixels);
  }
  SetThemeActive(false);
  Check(TRect{20, 10, 60, 40}, false, true, true, csTheme);
  // Without a theme the place changes too: the box leaves the top-left corner and is centred at
  // the check size, 15, as in the classic look. Grayed again shows as the third state.
  EXPECT_TRUE(FrameControlAt(Screen(), TRect{32, 17, 47, 32}, DFCS_BUTTONCHECK | DFCS_BUTTON3STATE | DFCS_CHECKED));
}

TEST_F(NeoStringGridCheckDraw, MorvaneDrawsARaisedBoxAndATwoPixelCheck) {
  Make();
  Look->SetControlStyle(csMorvane);
  Look->SetColor(TColor(0x0000FF));
  // 15 x 15 pixels with exclusive right and bottom, so the last column is 34 and the last row 24.
  // The middle of the box is (27, 17).
  const TRect box{20, 10, 35, 25};
  Check(box, false, true, false, csMorvane);
  EXPECT_EQ(Px(27, 17), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(20, 15), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Px(27, 10), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Px(34, 15), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Px(27, 24), ColorToRGB(clBtnShadow));
  EXPECT_EQ(ScreenInk().left, 20);
  EXPECT_EQ(ScreenInk().right, 35);
  // The check one pixel up: its left stroke from (22, 17) down to (22, 22), the long one to (33, 12).
  Check(box, true, true, false, csMorvane);
  // Columns 22 and 23 both carry the colour, which shows the stroke to be two pixels wide. The
  // face colour at (22, 16) shows that it does not start higher.
  EXPECT_EQ(Px(22, 18), ColorToRGB(TColor(0x0000FF)));
  EXPECT_EQ(Px(23, 18), ColorToRGB(TColor(0x0000FF)));
  EXPECT_EQ(Px(22, 16), ColorToRGB(clBtnFace));
  Check(box, true, false, false, csMorvane);
  // A disabled check ignores the look's colour and is drawn in gray.
  EXPECT_EQ(Px(22, 18), ColorToRGB(TColor(0x808080)));
  EXPECT_EQ(Px(30, 12), ColorToRGB(clBtnShadow));
}

TEST_F(NeoStringGridCheckDraw, GlyphLookDrawsTheUsersGlyphsWithTheirBottomLeftColourTransparent) {
  Make();
  TBitmap on;
  on.SetPixelFormat(pf24bit);
  on.SetSize(10, 8);
  on.GetCanvas()->GetBrush()->SetColor(TColor(0x00FF00));
  on.GetCanvas()->FillRect(TRect{0, 0, 10, 8});
  on.GetCanvas()->GetBrush()->SetColor(TColor(0xFF0000));
  // A blue block on green: the green bottom-left corner is the transparent colour, so only the
  // block may show. Moved by (20, 10), {2, 2, 8, 6} becomes {22, 12, 28, 16}.
  on.GetCanvas()->FillRect(TRect{2, 2, 8, 6});
  Look->SetCheckedGlyph(&on);
  Check(TRect{20, 10, 60, 40}, true, true, false, csGlyph);
  EXPECT_TRUE(GlyphAt(Screen(), &on, 20, 10));
  EXPECT_EQ(RectText(ScreenInk()), RectText(TRect{22, 12, 28, 16}));
  // Drawing with a transparent colour must not leave the Transparent property of the stored glyph
  // switched on.
  EXPECT_FALSE(Look->GetCheckedGlyph()->GetTransparent());
  // No unchecked glyph: nothing.
  Check(TRect{20, 10, 60, 40}, false, true, false, csGlyph);
  EXPECT_TRUE(NoInk(ScreenInk()));
}

// Right to left the rectangle is the cell's as the grid placed it, mirrored already: the box is
// drawn there, not mirrored a second time over the client width.
TEST_F(NeoStringGridCheckDraw, RightToLeftDrawsTheBoxInTheRectangleGiven) {
  Make();
  G->SetBiDiMode(bdRightToLeft);
  ASSERT_TRUE(G->UseRightToLeftAlignment());
  const Integer width = G->GetClientWidth();
  TCanvas* c = G->GetCanvas();
  c->GetBrush()->SetColor(Paper);
  // Paper goes over the whole client width, not just Area. A box mirrored to the far side would
  // leave bare paper at (20, 10) and fail the glyph check.
  c->FillRect(TRect{0, 0, width, 60});
  G->DrawCheckBox(TRect{20, 10, 60, 40}, true, true, false, csWinXP, false, cbUnchecked);
  EXPECT_TRUE(GlyphAt(Screen(), Resource(u"NSGCHK05").get(), 20, 10));
}

TEST_F(NeoStringGridCheckDraw, AnEmptyRectangleDrawsNothingInAnyLook) {
  Make();
  // The three rectangles have no width, no height, and both edges reversed, so negative sizes are
  // covered along with zero ones.
  for (TGridControlStyle style : {csClassic, csFlat, csWinXP, csMorvane, csNeo, csGlyph, csTheme})
    for (const TRect& r : {TRect{20, 10, 20, 40}, TRect{20, 10, 60, 10}, TRect{60, 40, 20, 10}}) {
      Check(r, true, true, false, style);
      EXPECT_TRUE(NoInk(ScreenInk())) << style << " " << RectText(r);
    }
}

// ---------------------------------------------------------------------------------------------
// Radio groups
// ---------------------------------------------------------------------------------------------
TEST_F(NeoStringGridRadioDraw, NothingForNoItemsAndNoItemOnPastTheCount) {
  for (Integer count : {0, -3}) {
    Radio(TRect{10, 10, 210, 40}, count, 0, true, nullptr, csClassic);
    EXPECT_TRUE(NoInk(PageInk(TRect{0, 0, 300, 200}))) << count;
  }
  // An empty rectangle: nothing.
  for (const TRect& r : {TRect{10, 10, 10, 40}, TRect{10, 10, 210, 10}}) {
    Radio(r, 3, 0, true, nullptr, csClassic);
    EXPECT_TRUE(NoInk(PageInk(TRect{0, 0, 300, 200}))) << RectText(r);
  }
  // csGlyph without glyphs draws no button.
  Look->SetControlStyle(csGlyph);
  Radio(TRect{10, 10, 210, 40}, 3, 1, true, nullptr, csGlyph);
  EXPECT_TRUE(NoInk(PageInk(TRect{0, 0, 300, 200})));
  // An index beyond the items: every button off.
  Look->SetControlStyle(csClassic);
  Radio(TRect{10, 10, 210, 40}, 3, 7, true, nullptr, csClassic);
  // The buttons are 10 pixels wide and start 2 pixels inside the rectangle, centred over its
  // height: 10 + (30 - 10) / 2 = 20.
  for (Integer r = 0; r < 3; ++r)
    EXPECT_TRUE(FrameControlAt(Paper2(), TRect{12 + 10 * r, 20, 22 + 10 * r, 30}, DFCS_BUTTONRADIO)) << r;
}

TEST_F(NeoStringGridRadioDraw, ClassicButtonsStepByTheRadioSizeAndGrowWithTheScale) {
  Look->SetControlStyle(csClassic);
  Radio(TRect{10, 10, 210, 40}, 3, 1, true, nullptr, csClassic);
  for (Integer r = 0; r < 3; ++r)
    EXPECT_TRUE(FrameControlAt(Paper2(), TRect{12 + 10 * r, 20, 22 + 10 * r, 30},
                               DFCS_BUTTONRADIO | (r == 1 ? DFCS_CHECKED : 0)))
        << r;
  EXPECT_TRUE(Contains(TRect{12, 20, 42, 30}, PageInk(TRect{0, 0, 300, 200})));
  // At scale 2 the buttons are 20 pixels, placed as at scale 1: the last one shows whole.
  Page = Sheet(300, 200);
  // Drawn on a fresh sheet, since the buttons of the first group would count as ink. Only the size
  // doubles; the step stays 10, so later buttons overlap earlier ones and the third starts at 12 +
  // 2 * 10 = 32.
  Radio(TRect{10, 10, 210, 40}, 3, 2, true, nullptr, csClassic, 2.0);
  EXPECT_TRUE(FrameControlAt(Paper2(), TRect{32, 20, 52, 40}, DFCS_BUTTONRADIO | DFCS_CHECKED));
  EXPECT_TRUE(Contains(TRect{12, 20, 52, 40}, PageInk(TRect{0, 0, 300, 200})));
  // At scale 1 the group ends at 42. Ink beyond that shows that the buttons really grew, which the
  // bounding check above would not notice.
  EXPECT_GT(PageInk(TRect{0, 0, 300, 200}).right, 42);
  // csFlat: two pixels more and the flat look, disabled inactive.
  Look->SetControlStyle(csFlat);
  Page = Sheet(300, 200);
  // The side is 10 + 2 = 12, but the top stays at 20, where a 10 pixel button would be centred;
  // centring 12 pixels would give 19.
  Radio(TRect{10, 10, 210, 40}, 1, 0, true, nullptr, csFlat, 1.0, false, true);
  EXPECT_TRUE(FrameControlAt(Paper2(), TRect{12, 20, 24, 32}, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_FLAT |
                                                                   DFCS_INACTIVE));
}

TEST_F(NeoStringGridRadioDraw, HorizontalCaptionsFollowTheirButtons) {
  Look->SetControlStyle(csClassic);
  TStringList items;
  items.SetText(u"Ab\nCdef\nG");
  Radio(TRect{10, 10, 210, 40}, 3, 0, true, &items, csClassic);
  const Integer w1 = TextWidth(u"Ab"), w2 = TextWidth(u"Cdef");
  // Each button starts where the caption before it ends, so a step is the button's 10 pixels plus
  // that caption's width. With widths of 14 and 24 the buttons start at 12, 36 and 70.
  const Integer x[3] = {12, 10 + w1 + 12, 10 + w1 + w2 + 22};
  for (Integer r = 0; r < 3; ++r)
    EXPECT_TRUE(FrameControlAt(Paper2(), TRect{x[r], 20, x[r] + 10, 30}, DFCS_BUTTONRADIO | (r == 0 ? DFCS_CHECKED : 0)))
        << r;
  // Each caption lies between its button and the next one's.
  for (Integer r = 0; r < 2; ++r) {
    // The strip begins after the button's own pixels and stops at the next button, so any ink in
    // it belongs to the caption.
    const TRect ink = PageInk(TRect{x[r] + 10, 0, x[r + 1], 60});
    EXPECT_GE(ink.left, x[r] + 10) << r;
    EXPECT_GT(ink.right, ink.left) << r;
  }
}

TEST_F(NeoStringGridRadioDraw, VerticalGroupsStackDownOrUpByTheLineHeight) {
  Look->SetControlStyle(csWinXP);
  TStringList items;
  items.SetText(u"One\nTwo\nThree");
  // A line is as high as the taller of the 16 pixel glyph and the text. It is measured here while
  // Page still has the font set up by the fixture.
  const Integer lineHeight = std::max(16, Page->GetCanvas()->TextHeight(u"gh"));
  for (bool upward : {false, true}) {
    SCOPED_TRACE(upward ? "upward" : "downward");
    // A new sheet for each direction keeps the first group's ink out of the second, and the font
    // has to be set again because it went with the old bitmap.
    Page = Sheet(300, 200);
    Page->GetCanvas()->GetFont()->SetName(u"Arial");
    Page->GetCanvas()->GetFont()->SetHeight(-12);
    const TRect cell{10, 100, 110, 160};
    Radio(cell, 3, 1, false, &items, csWinXP, 1.0, upward);
    for (Integer r = 0; r < 3; ++r) {
      // The first item sits at the top of the cell in both directions. With a line of 16 the
      // glyphs start at 102, 118 and 134 downward, but at 102, 86 and 70 upward, which is above
      // the cell.
      const Integer y = 100 + r * lineHeight * (upward ? -1 : 1) + 2;
      EXPECT_TRUE(GlyphAt(Paper2(), Resource(r == 1 ? u"NSGRAD05" : u"NSGRAD06").get(), 12, y)) << r;
      // The caption at Left + 18, one pixel below the button's top.
      const TRect ink = PageInk(TRect{28, y, 110, y + lineHeight});
      EXPECT_GE(ink.left, 28) << r;
      EXPECT_GT(ink.right, ink.left) << r;
    }
  }
  // Without captions the buttons are centred across the cell.
  Page = Sheet(300, 200);
  Radio(TRect{10, 100, 110, 160}, 2, 0, false, nullptr, csWinXP);
  // The cell is 100 wide and the glyph 16, so 10 + (100 - 16) / 2 = 52.
  EXPECT_TRUE(GlyphAt(Paper2(), Resource(u"NSGRAD05").get(), 52, 102));
  EXPECT_TRUE(GlyphAt(Paper2(), Resource(u"NSGRAD06").get(), 52, 102 + 16));
}

TEST_F(NeoStringGridRadioDraw, RadioRangePutsTheFirstCaptionBeforeItsButton) {
  Look->SetControlStyle(csWinXP);
  Look->SetRadioRange(true);
  TStringList items;
  items.SetText(u"Lo\nHi");
  Radio(TRect{10, 10, 210, 42}, 2, 1, true, &items, csWinXP);
  const Integer w1 = TextWidth(u"Lo");
  // The first caption where its button would have been, the button after it.
  const TRect caption = PageInk(TRect{0, 0, 12 + w1, 60});
  EXPECT_GE(caption.left, 12);
  EXPECT_GT(caption.right, caption.left);
  // The two buttons stand side by side between the captions. If the first caption is 12 wide it
  // fills 12 to 24, and the buttons start at 24 and 40. Vertically, 16 pixels centred in 32 start
  // at 10 + 8 = 18.
  EXPECT_TRUE(GlyphAt(Paper2(), Resource(u"NSGRAD06").get(), 12 + w1, 18));
  EXPECT_TRUE(GlyphAt(Paper2(), Resource(u"NSGRAD05").get(), 10 + w1 + 18, 18));
}

TEST_F(NeoStringGridRadioDraw, TheCellTextSelectsAndDisabledGroupsShowTheDisabledGlyphs) {
  Look->SetControlStyle(csNeo);
  TStringList items;
  items.SetText(u"Ab\nCd\nEf");
  G->SetCells(1, 1, u"Cd");
  // With ItemIndex -1 the text of cell (1, 1), "Cd", selects the second item. The glyph numbers
  // run as for the check boxes: 1 on, 2 off, and 2 more when disabled.
  Radio(TRect{10, 100, 110, 160}, 3, -1, false, &items, csNeo, 1.0, false, true);
  const Integer lineHeight = std::max(16, Page->GetCanvas()->TextHeight(u"gh"));
  for (Integer r = 0; r < 3; ++r)
    EXPECT_TRUE(GlyphAt(Paper2(), Resource(r == 1 ? u"NSGRAD03" : u"NSGRAD04").get(), 12, 102 + r * lineHeight)) << r;
  // The group is still drawn as disabled, but this setting brings back the enabled glyph. The
  // redraw lands on the same spots, so the old sheet can be kept.
  Look->SetRadioAlwaysActive(true);
  Radio(TRect{10, 100, 110, 160}, 3, -1, false, &items, csNeo, 1.0, false, true);
  EXPECT_TRUE(GlyphAt(Paper2(), Resource(u"NSGRAD01").get(), 12, 102 + lineHeight));
}

TEST_F(NeoStringGridRadioDraw, MorvaneDiamondsShowTheSelectionInTheLookColour) {
  Look->SetControlStyle(csMorvane);
  Look->SetColor(TColor(0x0000FF));
  Radio(TRect{10, 10, 210, 42}, 2, 0, true, nullptr, csMorvane);
  // Buttons at 16 r - 14 from the left: 12 and 28; a diamond of 12 around (x + 8, y + 8).
  EXPECT_EQ(Paper2()(20, 26), ColorToRGB(TColor(0x0000FF)));
  EXPECT_EQ(Paper2()(36, 26), ColorToRGB(clBtnFace));
  // The diamonds are centred at (20, 26) and (36, 26) and reach 6 pixels each way. That gives 20 -
  // 6 = 14 and 26 - 6 = 20, then 36 + 6 + 1 = 43 and 26 + 6 + 1 = 33 for the exclusive edges.
  EXPECT_EQ(RectText(PageInk(TRect{0, 0, 300, 200})), RectText(TRect{14, 20, 43, 33}));
  // Captions after a selected diamond keep the paper beneath them.
  TStringList items;
  items.SetText(u"One\nTwo");
  Page = Sheet(300, 200);
  Radio(TRect{10, 10, 210, 42}, 2, 0, true, &items, csMorvane);
  // The second button moves right by the first caption, to 28 plus its width, and its own caption
  // starts 16 pixels later. If "One" is 20 wide, that is 48 and 64.
  const Integer second = 28 + TextWidth(u"One") + 16;   // the second caption, after the selected diamond
  const TRect caption = PageInk(TRect{second, 0, second + TextWidth(u"Two"), 60});
  // Without ink the loops below would run zero times and prove nothing.
  ASSERT_GT(caption.right, caption.left);
  // The selected diamond is filled with the look's colour. Text drawn afterwards with that brush
  // as its background would show the colour around the letters.
  for (Integer y = caption.top; y < caption.bottom; ++y)
    for (Integer x = caption.left; x < caption.right; ++x)
      ASSERT_NE(Paper2()(x, y), ColorToRGB(TColor(0x0000FF))) << x << "," << y;
}

TEST_F(NeoStringGridRadioDraw, ThemedButtonsTakeThePartSizeAndUnthemedOnesTheClassicLook) {
  Look->SetControlStyle(csTheme);
  HTHEME theme = NeoXPVS::OpenThemeData(G->GetHandle(), u"button");
  ASSERT_NE(theme, nullptr);
  SIZE part{0, 0};
  NeoXPVS::GetThemePartSize(theme, Page->GetCanvas()->GetHandle(), BP_RADIOBUTTON, RBS_CHECKEDNORMAL, nullptr, TS_TRUE, &part);
  NeoXPVS::CloseThemeData(theme);
  ASSERT_GT(part.cx, 0);
  Radio(TRect{10, 10, 210, 10 + 2 * part.cy}, 2, 0, true, nullptr, csTheme);
  // The width of the part serves as the side both ways, so the height is centred with cx. A 13 x
  // 13 part gives y = 10 + 13 / 2 = 16, and two buttons fill {12, 16, 38, 29}.
  const Integer y = 10 + (2 * part.cy - part.cx) / 2;
  EXPECT_TRUE(Contains(TRect{12, y, 12 + 2 * part.cx, y + part.cx}, PageInk(TRect{0, 0, 300, 200})))
      << RectText(PageInk(TRect{0, 0, 300, 200}));
  SetThemeActive(false);
  Page = Sheet(300, 200);
  Radio(TRect{10, 10, 210, 40}, 2, 1, true, nullptr, csTheme);
  // With theming off the buttons fall back to 10 pixels, so the second one starts at 22.
  EXPECT_TRUE(FrameControlAt(Paper2(), TRect{22, 20, 32, 30}, DFCS_BUTTONRADIO | DFCS_CHECKED));
}

// ---------------------------------------------------------------------------------------------
// Every look at once, against its golden picture
// ---------------------------------------------------------------------------------------------
class NeoStringGridCheckLooks : public NeoStringGridCheckDraw {
protected:
  // The grid's window as drawn (a pump would paint the cells over the drawing) against the golden
  // picture Name, within 2 per channel (anti-aliased captions).
  void ExpectMatchesGolden(const char* Name) {
    // The picture of this run and the golden one share their file name in different folders, so a
    // failing pair is easy to lay side by side.
    const std::string out = OutputPath(Name), golden = std::string(ZELK_TEST_DATA) + "/" + Name;
    ASSERT_TRUE(Headless::SaveWindowPng(G->GetHandle(), out));
    TSurface got(1, 1), want(1, 1);
    ASSERT_TRUE(got.LoadFromPng(out));
    ASSERT_TRUE(want.LoadFromPng(golden)) << "no golden picture " << golden << "; this run's is " << out;
    // Sizes are asserted before any pixel is read, because the loops use the bounds of one picture
    // for both.
    ASSERT_EQ(got.Width(), want.Width());
    ASSERT_EQ(got.Height(), want.Height());
    Integer off = 0;
    for (Integer y = 0; y < got.Height(); ++y)
      for (Integer x = 0; x < got.Width(); ++x)
        for (Integer shift : {0, 8, 16}) {
          // Only the three low bytes are compared; the top byte is ignored. The cast to a signed
          // type keeps the difference below from wrapping when b is larger.
          const auto a = static_cast<Integer>((got.Pixel(x, y) >> shift) & 0xFF);
          const auto b = static_cast<Integer>((want.Pixel(x, y) >> shift) & 0xFF);
          if (std::abs(a - b) > 2) {
            ++off;
            // Leaves the channel loop after the first bad channel, so off counts pixels and not
            // channels. Values of 128 and 130 still match; 128 and 131 do not.
            break;
          }
        }
    EXPECT_EQ(off, 0) << Name << " differs from " << golden << "; see " << out;
  }
  // A 14 x 14 glyph on a transparent magenta: a square or a round mark of Colour.
  static void UserGlyph(TBitmap& B, TColor Colour, bool Round) {
    B.SetPixelFormat(pf24bit);
    B.SetSize(14, 14);
    TCanvas* c = B.GetCanvas();
    // The mark stays 2 pixels clear of every edge, so the bottom-left corner keeps this magenta
    // and it becomes the transparent colour.
    c->GetBrush()->SetColor(TColor(0xFF00FF));
    c->FillRect(TRect{0, 0, 14, 14});
    c->GetBrush()->SetColor(Colour);
    c->GetPen()->SetColor(Colour);
    if (Round)
      c->Ellipse(TRect{2, 2, 12, 12});
    else
      c->Rectangle(TRect{2, 2, 12, 12});
  }
  // Check boxes unchecked, checked and grayed, enabled, disabled and disabled with
  // CheckAlwaysActive; radio groups horizontal, disabled, vertical, upward, with RadioRange, at
  // scale 2 and with captions of a selected cell.
  void DrawSheet(TGridControlStyle Style) {
    MakeGrid({.FormWidth = 500, .FormHeight = 260, .Bounds = {0, 0, 480, 240}, .ColCount = 1, .RowCount = 1,
              .ColWidth = 470, .RowHeight = 230});
    ShowGrid();
    Look = G->GetControlLook();
    Look->SetControlStyle(Style);
    Look->SetColor(TColor(0x0000FF));
    // Matters for the last group only, the one drawn as part of a selected cell.
    G->SetSelectionTextColor(TColor(0x008000));
    if (Style == csGlyph) {
      TBitmap on, off, dot, ring;
      UserGlyph(on, TColor(0x00A000), false);
      UserGlyph(off, TColor(0x0000C0), false);
      UserGlyph(dot, TColor(0x00A000), true);
      UserGlyph(ring, TColor(0x0000C0), true);
      Look->SetCheckedGlyph(&on);
      Look->SetUnCheckedGlyph(&off);
      Look->SetRadioOnGlyph(&dot);
      Look->SetRadioOffGlyph(&ring);
    }
    TCanvas* c = G->GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(Paper);
    c->FillRect(TRect{0, 0, 480, 240});
    Integer x = 10;
    for (Integer mode = 0; mode < 3; ++mode) {
      // Mode 0 is enabled, 1 disabled, and 2 disabled with CheckAlwaysActive. Within each, the
      // states run unchecked, checked, grayed. The nine boxes step by 24, from x = 10 to x = 202.
      Look->SetCheckAlwaysActive(mode == 2);
      for (Integer state = 0; state < 3; ++state, x += 24)
        G->DrawCheckBox(TRect{x, 8, x + 20, 28}, state == 1, mode == 0, state == 2, Style, false, cbUnchecked);
    }
    Look->SetCheckAlwaysActive(false);
    TStringList items;
    items.SetText(u"One\nTwo\nThree");
    c->GetFont()->SetName(u"Arial");
    c->GetFont()->SetHeight(-12);
    auto group = [&](TRect R, Integer Index, bool Horizontal, bool Disabled, TStrings* Captions, bool Selected,
                     Double Scale, bool Upward) {
      // Set before every group, so each starts from black text whatever the previous one left in
      // the canvas.
      c->GetFont()->SetColor(0);
      G->DrawRadioGroup(c, R, 3, Index, Horizontal, Disabled, Captions, Selected, 0, 0, Style, Scale, Upward);
    };
    group(TRect{10, 36, 230, 60}, 1, true, false, &items, false, 1.0, false);
    group(TRect{240, 36, 470, 60}, 2, true, true, &items, false, 1.0, false);
    group(TRect{10, 70, 110, 130}, 0, false, false, &items, false, 1.0, false);
    // The rectangle starts as low as 170 because this group grows upward and needs the space above
    // it.
    group(TRect{120, 170, 220, 230}, 1, false, false, &items, false, 1.0, true);
    group(TRect{240, 70, 470, 110}, -1, true, false, nullptr, false, 2.0, false);
    // Switched on for one group and off again, so the selected group after it has the usual order
    // of button and caption.
    Look->SetRadioRange(true);
    group(TRect{240, 120, 470, 144}, 0, true, false, &items, false, 1.0, false);
    Look->SetRadioRange(false);
    group(TRect{240, 150, 470, 174}, 2, true, false, &items, true, 1.0, false);
  }
};

TEST_F(NeoStringGridCheckLooks, EveryLookMatchesItsGoldenPicture) {
  struct Case {
    TGridControlStyle Style;
    bool Themed;
    const char* Name;
  };
  const Case cases[] = {
      {csClassic, true, "checks-classic.png"}, {csFlat, true, "checks-flat.png"},
      {csWinXP, true, "checks-winxp.png"},     {csMorvane, true, "checks-morvane.png"},
      {csNeo, true, "checks-neo.png"},         {csGlyph, true, "checks-glyph.png"},
      {csTheme, true, "checks-theme.png"},     {csTheme, false, "checks-theme-unthemed.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // csTheme appears twice in the table, with theming on and off, each against its own picture.
    // The switch has to come before the sheet is drawn.
    SetThemeActive(c.Themed);
    // Cleared so that each look starts without the form of the previous case.
    Form = nullptr;
    DrawSheet(c.Style);
    ExpectMatchesGolden(c.Name);
  }
}

}  // namespace check_draw_test
