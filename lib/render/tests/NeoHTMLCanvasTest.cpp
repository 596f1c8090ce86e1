// DrawHtmlText on a real bitmap canvas: colours, underlines, backgrounds, state restored, and a
// sheet of samples saved as PNG for a person to look at.
#include <gtest/gtest.h>

#include "lib/render/NeoHTMLEngine.h"
#include "lib/render/testsupport/HtmlCanvasFixture.h"
#include "lib/render/testsupport/PixelCount.h"
#include "platform/win/Surface.h"

namespace {

// Draws markup on a bitmap and judges the result by counting pixels near a colour inside a box,
// with no stored pictures. Each test starts on a fresh 300 x 60 canvas, sets its options in P,
// calls Draw and then reads the sizes and link count that the drawing left in P. The boxes are
// often derived from those sizes, so Draw has to come first. The last test also saves a larger
// sheet for viewing.
class HtmlCanvasTest : public HtmlCanvasFixture {
protected:
  HtmlCanvasTest() : HtmlCanvasFixture(TRect{0, 0, 300, 60}) {}
  void SetUp() override { Fresh(300, 60); }

  // Pixels in the box within 60 per channel of the colour.
  Integer CountNear(TRect ABox, TColor AColor) {
    return CountPixelsNear([this](Integer X, Integer Y) { return Pixel(X, Y); }, ABox, AColor);
  }
};

TEST_F(HtmlCanvasTest, FontColourByHexAndByNameDrawRed) {
  Draw(u"<FONT COLOR=\"#FF0000\">RRRR</FONT> <FONT COLOR=\"red\">RRRR</FONT>");
  // Both runs hold the same four letters with one space between, so half the drawn width falls in
  // the gap and each side can be counted alone.
  const Integer half = P.AXSize / 2;
  // TColor keeps red in the lowest byte, so markup #FF0000 is 0x0000FF here.
  EXPECT_GT(CountNear(TRect{0, 0, half, 30}, 0x0000FF), 10);
  EXPECT_GT(CountNear(TRect{half, 0, P.AXSize + 2, 30}, 0x0000FF), 10);
  // Text without a colour is black, so a single black pixel would mean one of the colours was not
  // taken.
  EXPECT_EQ(CountNear(TRect{0, 0, 300, 60}, clBlack), 0);
}

TEST_F(HtmlCanvasTest, BodyBackgroundNeedsAClPrefixOrHash) {
  Draw(u"<BODY BGCOLOR=\"red\">x");
  // The point lies far from the letter, so it shows the background alone. A bare "red" is refused
  // here although a FONT tag accepts it.
  EXPECT_EQ(Pixel(250, 50), clWhite);
  Draw(u"<BODY BGCOLOR=\"clRed\">x");
  EXPECT_EQ(Pixel(250, 50), TColor(0x0000FF));
}

// A paragraph band never covers text drawn before its tag on the same line.
TEST_F(HtmlCanvasTest, ParagraphBandStaysUnderTextDrawnBeforeIt) {
  Fresh(300, 100);
  Draw(u"WWWW<P>next<BR>band");
  // The first drawing, without a band, gives the count that the second must match exactly; text in
  // the box partly covered by the band would lower it.
  const Integer before = CountNear(TRect{0, 0, 60, 30}, clBlack);
  // Without this floor, two drawings that both showed no text would compare equal and pass.
  ASSERT_GT(before, 10);
  Fresh(300, 100);
  Draw(u"WWWW<P BGCOLOR=\"#00FF00\">next<BR>band");
  EXPECT_EQ(CountNear(TRect{0, 0, 60, 30}, clBlack), before);
  EXPECT_GT(CountNear(TRect{0, 0, 300, 100}, 0x00FF00), 100);   // the band on the next line
}

TEST_F(HtmlCanvasTest, CanvasStateIsRestored) {
  TCanvas* c = Bitmap->GetCanvas();
  c->GetPen()->SetColor(clGreen);
  c->GetPen()->SetWidth(3);
  c->GetBrush()->SetColor(clYellow);
  // No tag is closed, so the state cannot come back through end tags; the drawing itself has to
  // restore pen, brush and font when it finishes.
  Draw(u"<B><I><FONT FACE=\"Mono\" SIZE=\"5\" COLOR=\"blue\">x<HR COLOR=\"red\"><P BGCOLOR=\"#00FF00\">y<R \"90\">z");
  EXPECT_EQ(c->GetPen()->GetColor(), clGreen);
  EXPECT_EQ(c->GetPen()->GetWidth(), 3);
  EXPECT_EQ(c->GetBrush()->GetColor(), clYellow);
  // The test sets only pen and brush; the font values expected here are those the canvas had from
  // the fixture.
  EXPECT_EQ(c->GetFont()->GetName(), u"DejaVu Sans");
  EXPECT_EQ(c->GetFont()->GetSize(), 10);
  EXPECT_TRUE(c->GetFont()->GetStyle().Empty());
}

TEST_F(HtmlCanvasTest, HoveredAnchorIsUnderlinedInItsColours) {
  // Hover numbers count from 1, so this is the first anchor; the second must keep its usual blue
  // and get no background.
  P.AHoverLink = 1;
  P.AHoverOnly = true;
  P.AHoverColor = clYellow;
  P.AHoverFontColor = clRed;
  Draw(u"<A HREF=\"a\">WWWW</A> <A HREF=\"b\">WWWW</A>");
  const Integer half = P.AXSize / 2;
  EXPECT_GT(CountNear(TRect{0, 0, half, 30}, clYellow), 20);
  EXPECT_GT(CountNear(TRect{0, 0, half, 30}, clRed), 10);
  // Starting 4 pixels past the middle keeps the box clear of the first anchor's background.
  EXPECT_EQ(CountNear(TRect{half + 4, 0, 300, 30}, clYellow), 0);
  EXPECT_GT(CountNear(TRect{half + 4, 0, 300, 30}, clBlue), 10);
}

TEST_F(HtmlCanvasTest, MeasuringDrawsNothing) {
  P.ACheckHeight = true;
  Draw(u"<B>some text</B> wrapping across <FONT SIZE=\"5\">lines</FONT> of a narrow box", TRect{0, 0, 80, 60});
  EXPECT_EQ(CountNear(TRect{0, 0, 300, 60}, clBlack), 0);
  // More than 40 pixels takes several lines, which shows that measuring wraps at the 80 pixel box
  // although nothing is painted.
  EXPECT_GT(P.AYSize, 40);
  EXPECT_LE(P.AXSize, 80);
}

TEST_F(HtmlCanvasTest, SampleSheet) {
  Fresh(420, 330);
  const String sheet =
      u"<B>Bold</B>, <I>italic</I>, <U>underline</U>, <S>strike</S>, <FONT COLOR=\"clRed\">red</FONT>, "
      u"<FONT BGCOLOR=\"#FFFF00\">on yellow</FONT>, H<SUB>2</SUB>O, E=mc<SUP>2</SUP><BR>"
      u"<A HREF=\"one\">first link</A> and <A HREF=\"two\">hovered link</A>, <SHAD>shadow</SHAD>, "
      u"<E>errror</E>, <HI>highlight</HI>, &amp;&amp; and &x<BR>"
      u"<P ALIGN=\"CENTER\" BGCOLOR=\"#E0E0FF\">a centred paragraph on blue</P>"
      u"<UL><LI>unordered<UL><LI>nested</UL><LI TYPE=\"SQUARE\" COLOR=\"clGreen\">square</UL>"
      u"<OL><LI>ordered<LI>second</OL>"
      u"<HR COLOR=\"#808080\">"
      u"<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"edit\" WIDTH=\"80\"> "
      u"<CONTROL TYPE=\"COMBO\" ID=\"c\" VALUE=\"combo\" WIDTH=\"90\"> "
      u"<CONTROL TYPE=\"CHECK\" ID=\"k\" VALUE=\"TRUE\"> "
      u"<CONTROL TYPE=\"BUTTON\" ID=\"b\" VALUE=\"Button\" WIDTH=\"70\"><BR>"
      u"emoji &#128512; and <FONT SIZE=\"5\" FACE=\"Liberation Serif\">serif 16</FONT>";
  P.AHoverLink = 2;
  P.AHoverOnly = true;
  // Read as blue, green, red: FF, E0, C0, a pale blue.
  P.AHoverColor = 0xFFE0C0;
  Draw(sheet, TRect{4, 4, 416, 326});
  const std::string out = std::string(ZELK_TEST_OUTPUT) + "/markup_sheet.png";
  // Saved ahead of the pixel checks, so the sheet can be looked at even when one of them fails.
  ASSERT_TRUE(GetDCSurface(Bitmap->GetCanvas()->GetHandle())->SaveToPng(out));
  EXPECT_GT(P.AYSize, 150);
  EXPECT_EQ(P.AHyperLinks, 2);
  // The paragraph band is filled from edge to edge of the rectangle.
  EXPECT_GT(CountNear(TRect{4, 40, 416, 120}, 0xFFE0E0), 400);
}

}  // namespace
