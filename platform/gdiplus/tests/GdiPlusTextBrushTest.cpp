// What text and gradient brushes draw through the bridge: underlined text, vertical linear
// gradients, and a string format's wrapping, trimming and clipping, each against its golden.
#include <iterator>
#include <memory>
#include <string>

#include "platform/gdiplus/tests/GdiPlusTestSupport.h"
#include "platform/win/Headless.h"
#include "platform/win/Windows.h"

namespace {

constexpr ARGB TextBrushBlack = 0xFF000000, TextBrushRed = 0xFFFF0000, TextBrushBlue = 0xFF0000FF;

// A white surface with a graphics over a DC of it.
class GdiPlusTextBrush : public GdiPlusTest {
protected:
  void SetUp() override {
    Headless::Use();
    GdiPlusTest::SetUp();
    Surface.Clear(0xFFFFFFFF);
    DC = CreateSurfaceDC(Surface, POINT{0, 0}, nullptr);
    ASSERT_EQ(G.GdipCreateFromHDC(DC, &Graphics), Ok);
    G.GdipSetTextRenderingHint(Graphics, TextRenderingHintAntiAliasGridFit);
  }
  void TearDown() override {
    if (Format) G.GdipDeleteStringFormat(Format);
    if (Graphics) G.GdipDeleteGraphics(Graphics);
    if (DC) DeleteDC(DC);
    GdiPlusTest::TearDown();
    Headless::Reset();
  }

  // The graphics' drawing on the surface.
  const TSurface& Shown() {
    G.GdipFlush(Graphics, FlushIntentionSync);
    return Surface;
  }

  // Draws AText in black in ARect with a Liberation Sans font of 20 pixels.
  void DrawText(const std::u16string& AText, const RectF& ARect, INT AStyle = FontStyleRegular) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(G.GdipCreateFontFamilyFromName(u"Liberation Sans", nullptr, &family), Ok);
    GpFont* font = nullptr;
    ASSERT_EQ(G.GdipCreateFont(family, 20, AStyle, UnitPixel, &font), Ok);
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(G.GdipCreateSolidFill(TextBrushBlack, &brush), Ok);
    EXPECT_EQ(G.GdipDrawString(Graphics, AText.c_str(), -1, font, &ARect, Format, brush), Ok);
    G.GdipDeleteBrush(brush);
    G.GdipDeleteFont(font);
    G.GdipDeleteFontFamily(family);
  }

  // Columns [x0, x1) of row Y that hold ink (any pixel not white).
  int InkInRow(int Y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += (Shown().Pixel(x, Y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
  // Pixels with ink outside the rectangle.
  int InkOutside(const RECT& ARect) {
    int n = 0;
    for (int y = 0; y < Surface.Height(); ++y)
      for (int x = 0; x < Surface.Width(); ++x)
        if ((x < ARect.left || x >= ARect.right || y < ARect.top || y >= ARect.bottom) &&
            (Shown().Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
          ++n;
    return n;
  }

  TSurface Surface{160, 60};
  HDC DC = nullptr;
  GpGraphics* Graphics = nullptr;
  GpStringFormat* Format = nullptr;
};

TEST_F(GdiPlusTextBrush, UnderlinedTextHasItsLineUnderTheText) {
  DrawText(u"Hello world", RectF{10, 10, 140, 40}, FontStyleUnderline);
  // Some row below the letters' middle is inked across nearly the whole text: the underline.
  int widest = 0, row = -1;
  for (int y = 20; y < 50; ++y)
    if (int n = InkInRow(y, 10, 130); n > widest) {
      widest = n;
      row = y;
    }
  EXPECT_GT(widest, 95) << "row " << row;
  ExpectGolden(Shown(), "gdiplus-underline.png");
}

// A vertical gradient runs top to bottom, however it is made: by mode, by a 90-degree angle, by two
// points one above the other.
TEST_F(GdiPlusTextBrush, VerticalLinearGradientsRunTopToBottom) {
  const RectF area{0, 0, 40, 60};
  struct TMake {
    const char* Name;
    Status (*Make)(const TFlat&, const RectF&, GpLineGradient**);
  };
  const TMake makes[] = {
      {"mode",
       [](const TFlat& F, const RectF& R, GpLineGradient** B) {
         return F.GdipCreateLineBrushFromRect(&R, TextBrushRed, TextBrushBlue, LinearGradientModeVertical, WrapModeTile, B);
       }},
      {"angle",
       [](const TFlat& F, const RectF& R, GpLineGradient** B) {
         return F.GdipCreateLineBrushFromRectWithAngle(&R, TextBrushRed, TextBrushBlue, 90, FALSE, WrapModeTile, B);
       }},
      {"points",
       [](const TFlat& F, const RectF& R, GpLineGradient** B) {
         const GpPointF from{R.X, R.Y}, to{R.X, R.Y + R.Height};
         return F.GdipCreateLineBrush(&from, &to, TextBrushRed, TextBrushBlue, WrapModeTile, B);
       }},
  };
  for (std::size_t i = 0; i < std::size(makes); ++i) {
    SCOPED_TRACE(makes[i].Name);
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(makes[i].Make(G, area, &brush), Ok);
    // A new brush's own transform is the identity; setting one moves the gradient, not its direction.
    GpMatrix* matrix = nullptr;
    ASSERT_EQ(G.GdipCreateMatrix(&matrix), Ok);
    ASSERT_EQ(G.GdipGetLineTransform(brush, matrix), Ok);
    BOOL identity = FALSE;
    G.GdipIsMatrixIdentity(matrix, &identity);
    EXPECT_TRUE(identity);
    const float left = 10 + 50.0f * static_cast<float>(i);
    G.GdipSetMatrixElements(matrix, 1, 0, 0, 1, left, 0);
    ASSERT_EQ(G.GdipSetLineTransform(brush, matrix), Ok);
    G.GdipDeleteMatrix(matrix);
    EXPECT_EQ(G.GdipFillRectangle(Graphics, brush, left, 0, 40, 60), Ok);
    G.GdipDeleteBrush(brush);
    const int x = static_cast<int>(left);
    // Each row is one colour; red at the top, blue at the bottom.
    for (int y : {2, 30, 57}) EXPECT_EQ(Shown().Pixel(x + 2, y), Shown().Pixel(x + 37, y)) << y;
    const std::uint32_t top = Shown().Pixel(x + 20, 1), bottom = Shown().Pixel(x + 20, 58);
    EXPECT_GT((top >> 16) & 0xFF, 230u);
    EXPECT_LT(top & 0xFF, 25u);
    EXPECT_LT((bottom >> 16) & 0xFF, 25u);
    EXPECT_GT(bottom & 0xFF, 230u);
  }
  ExpectGolden(Shown(), "gdiplus-vertical-gradient.png");
}

// A string format's flags and trimming, applied before the text is laid out: without wrapping a
// long line is trimmed at its rectangle as the format says (with an ellipsis when asked), clipped or
// not; only an untrimmed line that is not clipped runs past the rectangle.
TEST_F(GdiPlusTextBrush, NoWrapTrimsOrClipsAtTheRectangle) {
  const std::u16string text = u"A line far too long for its box";
  struct TCase {
    const char* Name;
    INT Flags;
    StringTrimming Trimming;
    bool Overflows;
  };
  const TCase cases[] = {
      {"no wrap, ellipsis", StringFormatFlagsNoWrap, StringTrimmingEllipsisCharacter, false},
      {"no wrap, by word", StringFormatFlagsNoWrap, StringTrimmingWord, false},
      {"no wrap, untrimmed", StringFormatFlagsNoWrap, StringTrimmingNone, false},
      {"no wrap, no clip, ellipsis", StringFormatFlagsNoWrap | StringFormatFlagsNoClip, StringTrimmingEllipsisCharacter,
       false},
      {"no wrap, no clip, untrimmed", StringFormatFlagsNoWrap | StringFormatFlagsNoClip, StringTrimmingNone, true},
  };
  const RECT box{10, 5, 110, 30};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    G.GdipGraphicsClear(Graphics, 0xFFFFFFFF);
    if (Format) G.GdipDeleteStringFormat(Format);
    Format = nullptr;
    ASSERT_EQ(G.GdipCreateStringFormat(cases[i].Flags, 0, &Format), Ok);
    ASSERT_EQ(G.GdipSetStringFormatTrimming(Format, cases[i].Trimming), Ok);
    DrawText(text, RectF{10, 5, 100, 25});
    const int outside = InkOutside(box);
    if (cases[i].Overflows) EXPECT_GT(outside, 20);
    else EXPECT_EQ(outside, 0);
    EXPECT_GT(InkInRow(15, 10, 110), 5);   // the line's start is drawn
    EXPECT_EQ(InkInRow(38, 0, 160), 0);    // and not wrapped onto a second line
    ExpectGolden(Shown(), "gdiplus-nowrap-" + std::to_string(i) + ".png");
  }
}

}  // namespace
