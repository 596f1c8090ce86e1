// A run far wider than its rectangle on a real bitmap canvas: what shows of it is exactly what shows
// of a short run of the same first letters, and the width reported is the whole run's, also for a
// run millions of pixels wide.
#include <gtest/gtest.h>

#include <vector>

#include "lib/render/NeoHTMLEngine.h"
#include "lib/render/testsupport/HtmlCanvasFixture.h"

namespace {

constexpr Integer Width = 240;

// Letters of varied shapes and widths, so that a shift of any glyph shows.
String Word(std::size_t ALength) {
  static const String letters = u"Wafiklmjgyxq0T7";
  String w;
  w.reserve(ALength);
  for (std::size_t i = 0; i < ALength; ++i) w += letters[i % letters.size()];
  return w;
}

struct TLongRunCase {
  const char16_t* Before;   // markup before the word
  const char16_t* After;
  bool WordWrap;
  bool WidenShortBox;       // the short word is drawn in a box wide enough to show it whole
  std::size_t Length;       // of the long word
  TRect Box{20, 6, 120, 40};   // the rectangle the runs are drawn in
  Integer Height = 50;         // of the bitmap
};

class HtmlLongRunTest : public HtmlCanvasFixture, public ::testing::WithParamInterface<TLongRunCase> {
protected:
  HtmlLongRunTest() : HtmlCanvasFixture(GetParam().Box) {}

  // The bitmap's pixels after drawing the word of ALength letters in ARect.
  std::vector<TColor> Drawn(std::size_t ALength, TRect ARect) {
    const TLongRunCase& c = GetParam();
    Fresh(Width, c.Height);
    P = THtmlDrawParams{};
    P.AWordWrap = c.WordWrap;
    Draw(String(c.Before) + Word(ALength) + String(c.After), ARect);
    std::vector<TColor> pixels;
    for (Integer y = 0; y < c.Height; ++y)
      for (Integer x = 0; x < Width; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
};

// Pixels outside ABox are the short drawing's only where it was not clipped to the box; inside they
// match one for one.
TEST_P(HtmlLongRunTest, ShowsWhatAShortOverflowingWordShows) {
  const TLongRunCase& c = GetParam();
  const TRect Box = c.Box;
  TRect shortBox = Box;
  if (c.WidenShortBox) shortBox.right = Width;
  const std::vector<TColor> shortWord = Drawn(40, shortBox);
  const Integer shortSize = P.AXSize;
  EXPECT_GT(shortSize, Box.right - Box.left);   // it overflows the box
  const std::vector<TColor> longWord = Drawn(c.Length, Box);
  const Integer longSize = P.AXSize;
  Integer inked = 0, differing = 0;
  for (Integer y = 0; y < c.Height; ++y)
    for (Integer x = 0; x < Width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * Width + x);
      const bool inside = x >= Box.left && x < Box.right && y >= Box.top && y < Box.bottom;
      const TColor expected = inside ? shortWord[i] : TColor(clWhite);
      if (longWord[i] != expected) ++differing;
      if (inside && shortWord[i] != clWhite) ++inked;
    }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(differing, 0);
  // The whole word's width, as measuring alone reports it.
  EXPECT_GT(static_cast<double>(longSize), static_cast<double>(c.Length) / 40 * shortSize / 2);
  P = THtmlDrawParams{};
  P.AWordWrap = c.WordWrap;
  P.ACheckHeight = true;
  Fresh(Width, c.Height);
  Draw(String(c.Before) + Word(c.Length) + String(c.After), Box);
  EXPECT_EQ(P.AXSize, longSize);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HtmlLongRunTest,
    ::testing::Values(TLongRunCase{u"", u"", true, true, 150000}, TLongRunCase{u"<B>", u"</B>", true, true, 150000},
                      TLongRunCase{u"<U>", u"</U>", true, true, 150000},
                      TLongRunCase{u"<FONT COLOR=\"red\" BGCOLOR=\"#FFFF00\">", u"</FONT>", true, true, 150000},
                      TLongRunCase{u"", u"", false, false, 150000}, TLongRunCase{u"<B>", u" tail", false, false, 150000},
                      // wider than an int of the shaper's units (2,097,152 pixels)
                      TLongRunCase{u"<FONT SIZE=\"100\">", u"", true, true, 40000, TRect{20, 6, 120, 200}, 210},
                      TLongRunCase{u"<FONT SIZE=\"100\">", u"", false, false, 40000, TRect{20, 6, 120, 200}, 210}));

}  // namespace
