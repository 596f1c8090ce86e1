// The SVG renderer: the view mapping, style resolution, shapes, paths, clips, text and gradients
// drawn on a real bitmap canvas (probed by pixels) or on a recording surface, GenerateBitmap, bad
// inputs, and the corpus rendered against committed golden pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "lib/graphics/NeoGraphics.h"
#include "lib/render/NeoGraphicsSVGDrawInternal.h"
#include "lib/render/NeoGraphicsSVGEngine.h"
#include "lib/render/testsupport/SvgSamples.h"
#include "platform/rtl/Units.h"
#include "platform/win/Surface.h"

namespace {

constexpr TColor White = 0xFFFFFF, Black = 0, Red = 0x0000FF, Blue = 0xFF0000, Green = 0x008000;

class NeoSVGDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    Units().Clear();
    RegisterNeoSVGUnit();
    InitializeUnits();
    Fresh(240, 140);
  }
  void TearDown() override {
    FinalizeUnits();
    Units().Clear();
  }

  void Fresh(Integer W, Integer H) {
    Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(W, H);
    TCanvas* c = Bitmap->GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(TRect{0, 0, W, H});
  }

  void Load(StringView ABody, StringView AViewBox = u"0 0 100 50") {
    Svg.LoadFromText(u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + String(AViewBox) + u"\">" +
                     String(ABody) + u"</svg>");
  }

  void Draw(const TRectF& ARect) { Svg.Draw(Bitmap->GetCanvas(), ARect, false); }

  TColor Pixel(Integer X, Integer Y) { return Bitmap->GetCanvas()->GetPixels(X, Y) & 0xFFFFFF; }

  // The smallest rectangle holding every pixel that is not white; empty when there is none.
  TRect InkBox() {
    TRect box{Bitmap->GetWidth(), Bitmap->GetHeight(), 0, 0};
    for (Integer y = 0; y < Bitmap->GetHeight(); ++y)
      for (Integer x = 0; x < Bitmap->GetWidth(); ++x)
        if (Pixel(x, y) != White) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }

  // Drawn natively (GDI+, anti-aliased): the GDI+ context tints up to one more column and row at
  // the right and bottom edges of a shape.
  void ExpectNativeInkBox(const TRect& AWant) {
    const TRect got = InkBox();
    EXPECT_EQ(got.left, AWant.left);
    EXPECT_EQ(got.top, AWant.top);
    EXPECT_GE(got.right, AWant.right);
    EXPECT_LE(got.right, AWant.right + 1);
    EXPECT_GE(got.bottom, AWant.bottom);
    EXPECT_LE(got.bottom, AWant.bottom + 1);
  }

  std::unique_ptr<TBitmap> Bitmap;
  TNeoGraphicsSVGImport Svg;
};

// A surface that records the fill and stroke of each outline it is asked to draw.
class TRecordingSurface final : public TNeoSVGDrawSurface {
public:
  struct TDrawn {
    TNeoGraphicsFillKind FillKind;
    TColor FillColor;
    Single FillOpacity;
    TNeoGraphicsFillGradientType GradientType;
    Single GradientAngle;
    TPointF GradientCenter;
    std::vector<std::tuple<TColor, Single, Single>> Stops;
    TNeoGraphicsStrokeKind StrokeKind;
    TColor StrokeColor;
    Single StrokeWidth;
    TRectF Bounds;
  };

  TNeoGraphicsFill& Fill() override { return FFill; }
  TNeoGraphicsStroke& Stroke() override { return FStroke; }
  void SaveState() override { ++Depth; }
  void RestoreState() override { --Depth; }
  void SetFont(const String&, Single, TFontStyles, TColor) override {}
  void ClipPath(const TNeoGraphicsPath& APath) override { Clips.push_back(APath.GetBounds()); }
  void DrawPath(const TNeoGraphicsPath& APath) override {
    TDrawn d{FFill.GetKind(), FFill.GetColor(), FFill.GetOpacity(), FFill.GetGradientType(), FFill.GetGradientAngle(),
             FFill.GetGradientCenterPoint(), {}, FStroke.GetKind(), FStroke.GetColor(), FStroke.GetWidth(),
             APath.GetBounds()};
    for (Integer i = 0; i < FFill.GetGradientItems()->GetCount(); ++i) {
      const TNeoGraphicsFillGradientItem* item = FFill.GetGradientItems()->GetItem(i);
      d.Stops.emplace_back(item->GetColor(), item->GetPosition(), item->GetOpacity());
    }
    Drawn.push_back(d);
  }
  TNeoGraphicsMatrix GetMatrix() override { return FMatrix; }
  void SetMatrix(const TNeoGraphicsMatrix& AMatrix) override { FMatrix = AMatrix; }
  void DrawBitmap(const TRectF&, TNeoBitmap*, bool, bool, bool, bool) override {}
  Single CalculateTextHeight(const String&) override { return 10; }
  void DrawText(TPointF APoint, const String& AText) override { Texts.emplace_back(APoint * FMatrix, AText); }

  std::vector<TDrawn> Drawn;
  std::vector<TRectF> Clips;
  std::vector<std::pair<TPointF, String>> Texts;
  Integer Depth = 0;

private:
  TNeoGraphicsFill FFill{gfkSolid, 0};
  TNeoGraphicsStroke FStroke{gskNone, 0};
  TNeoGraphicsMatrix FMatrix = TNeoGraphicsMatrix::Identity();
};

}  // namespace

TEST_F(NeoSVGDrawTest, ViewRectangleMapsOntoTheTarget) {
  Load(u"<rect width=\"10\" height=\"10\" fill=\"red\"/>");
  Draw(TRectF{10, 20, 210, 120});
  const TNeoGraphicsMatrix& m = Svg.GetDrawMatrix();
  EXPECT_EQ((TPointF{0, 0}) * m, (TPointF{10, 20}));
  EXPECT_EQ((TPointF{100, 50}) * m, (TPointF{210, 120}));
  EXPECT_EQ(Pixel(10, 20), Red);
  EXPECT_EQ(Pixel(29, 39), Red);
  EXPECT_EQ(Pixel(9, 20), White);
  EXPECT_EQ(Pixel(10, 19), White);
  EXPECT_EQ(Pixel(30, 39), White);
  EXPECT_EQ(Pixel(29, 40), White);
}

// The document origin lands on the target's corner exactly, also where r.Left / sx is no integer
// (flooring it would start the drawing at 14).
TEST_F(NeoSVGDrawTest, OriginIsNotFlooredToTheScale) {
  Load(u"<rect width=\"10\" height=\"10\" fill=\"red\"/>");
  Draw(TRectF{15, 21, 215, 121});
  EXPECT_EQ((TPointF{0, 0}) * Svg.GetDrawMatrix(), (TPointF{15, 21}));
  EXPECT_EQ(Pixel(14, 25), White);
  EXPECT_EQ(Pixel(15, 25), Red);
  EXPECT_EQ(Pixel(34, 25), Red);
  EXPECT_EQ(Pixel(35, 25), White);
  EXPECT_EQ(Pixel(20, 20), White);
  EXPECT_EQ(Pixel(20, 21), Red);
}

TEST_F(NeoSVGDrawTest, FillAndStrokeDefaults) {
  struct TRow {
    const char16_t* Shape;
    TColor Inside, Edge;
  };
  const TRow rows[] = {
      {u"<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\"/>", Black, Black},
      {u"<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"none\"/>", White, White},
      {u"<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"blue\"/>", White, Blue},
      {u"<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"red\"/>", Red, Red},
      {u"<g fill=\"red\"><g><rect x=\"10\" y=\"10\" width=\"20\" height=\"20\"/></g></g>", Red, Red},
      {u"<g stroke=\"blue\"><rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"none\"/></g>", White, Blue},
      {u"<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"transparent\"/>", White, White},
  };
  for (const TRow& row : rows) {
    Fresh(100, 50);
    Load(row.Shape);
    Draw(TRectF{0, 0, 100, 50});
    EXPECT_EQ(Pixel(20, 20), row.Inside) << UTF8Encode(row.Shape);
    EXPECT_EQ(Pixel(10, 20), row.Edge) << UTF8Encode(row.Shape);
    EXPECT_EQ(Pixel(8, 20), White) << UTF8Encode(row.Shape);
  }
}

TEST_F(NeoSVGDrawTest, ThinStrokesAreOnePixelWide) {
  Fresh(100, 50);
  Load(u"<line x1=\"0\" y1=\"20\" x2=\"100\" y2=\"20\" stroke=\"blue\" stroke-width=\"0.2\"/>");
  Draw(TRectF{0, 0, 100, 50});
  Integer blue = 0;
  for (Integer y = 15; y < 25; ++y) blue += Pixel(50, y) == Blue ? 1 : 0;
  EXPECT_EQ(blue, 1);
}

TEST_F(NeoSVGDrawTest, HiddenGroupSkipsItsSubtreeOnly) {
  Fresh(100, 50);
  Load(u"<g style=\"display:none\"><rect width=\"10\" height=\"10\" fill=\"red\"/></g>"
       u"<rect x=\"20\" width=\"10\" height=\"10\" fill=\"blue\"/>"
       u"<style>.hide{display:none}</style><rect class=\"hide\" x=\"40\" width=\"10\" height=\"10\"/>");
  Draw(TRectF{0, 0, 100, 50});
  EXPECT_EQ(Pixel(5, 5), White);
  EXPECT_EQ(Pixel(25, 5), Blue);
  EXPECT_EQ(Pixel(45, 5), White);
}

// A path's own transform is part of its outline: it moves the path once.
TEST_F(NeoSVGDrawTest, PathTransformAppliesOnce) {
  Fresh(100, 50);
  Load(u"<path d=\"M0 0 h10 v10 h-10 z\" transform=\"translate(10,0)\" fill=\"red\"/>"
       u"<g transform=\"translate(0,20)\"><path d=\"M0 0 h10 v10 h-10 z\" transform=\"translate(10,0)\"/></g>");
  Draw(TRectF{0, 0, 100, 50});
  EXPECT_EQ(InkBox(), (TRect{10, 0, 20, 30}));
  EXPECT_EQ(Pixel(15, 5), Red);
  EXPECT_EQ(Pixel(15, 25), Black);
  EXPECT_EQ(Pixel(25, 5), White);
}

TEST_F(NeoSVGDrawTest, ClipRuleLimitsTheShape) {
  Fresh(100, 50);
  Load(u"<style>.c{clip-path:url(#cp)}</style><defs><clipPath id=\"cp\"><rect width=\"10\" height=\"10\"/>"
       u"</clipPath></defs><rect class=\"c\" width=\"30\" height=\"30\" fill=\"red\"/>");
  Draw(TRectF{0, 0, 100, 50});
  EXPECT_EQ(InkBox(), (TRect{0, 0, 10, 10}));
}

// Text hangs above its anchor: its ink ends near the anchor's y.
TEST_F(NeoSVGDrawTest, TextIsDrawnAboveItsAnchor) {
  Fresh(100, 50);
  Load(u"<text x=\"10\" y=\"40\" font-size=\"12\" fill=\"red\">Hg</text>");
  Draw(TRectF{0, 0, 100, 50});
  const TRect ink = InkBox();
  EXPECT_NEAR(ink.left, 10, 2);
  EXPECT_LE(ink.bottom, 41);
  EXPECT_GE(ink.bottom, 34);
  EXPECT_GE(ink.top, 40 - 18);
}

TEST_F(NeoSVGDrawTest, StyleResolutionOnASurface) {
  Load(u"<g opacity=\"0.5\" stroke=\"#00FF00\" stroke-width=\"3\"><rect width=\"10\" height=\"10\"/>"
       u"<rect width=\"10\" height=\"10\" stroke-width=\"0.1\" opacity=\"1\" fill=\"#102030\"/></g>");
  TRecordingSurface s;
  Svg.DrawOnSurface(s, TRectF{0, 0, 200, 100});
  ASSERT_EQ(s.Drawn.size(), 2u);
  EXPECT_EQ(s.Depth, 0);
  EXPECT_EQ(s.Drawn[0].FillKind, gfkSolid);
  EXPECT_EQ(s.Drawn[0].FillColor, Black);
  EXPECT_EQ(s.Drawn[0].FillOpacity, 0.5f);
  EXPECT_EQ(s.Drawn[0].StrokeKind, gskSolid);
  EXPECT_EQ(s.Drawn[0].StrokeColor, 0x00FF00);
  EXPECT_EQ(s.Drawn[0].StrokeWidth, 6);   // 3 at scale 2
  EXPECT_EQ(s.Drawn[0].Bounds.Right, 20);
  EXPECT_EQ(s.Drawn[1].FillColor, 0x302010);
  EXPECT_EQ(s.Drawn[1].FillOpacity, 1);
  EXPECT_EQ(s.Drawn[1].StrokeWidth, 1);   // 0.2 pixels drawn as 1
  // Grey scale: Round(0.3 r + 0.6 g + 0.1 b) for fills and strokes.
  Svg.SetGrayScale(true);
  TRecordingSurface grey;
  Svg.DrawOnSurface(grey, TRectF{0, 0, 200, 100});
  const Integer g = static_cast<Integer>(std::nearbyint(0.3 * 0x10 + 0.6 * 0x20 + 0.1 * 0x30));
  EXPECT_EQ(grey.Drawn[1].FillColor, static_cast<TColor>(g | g << 8 | g << 16));
  EXPECT_EQ(grey.Drawn[0].StrokeColor, 0x999999);   // 0.6 x 255 = 153
}

TEST_F(NeoSVGDrawTest, GradientsOnASurface) {
  Svg.LoadFromFile(UTF8ToString(SvgSamplesU8() + "gradients.svg"));
  TRecordingSurface s;
  Svg.DrawOnSurface(s, TRectF{0, 0, 50, 50});
  ASSERT_EQ(s.Drawn.size(), 2u);
  // The derived gradient takes type, coordinates and stops from the one it names.
  const auto& linear = s.Drawn[0];
  EXPECT_EQ(linear.FillKind, gfkGradient);
  EXPECT_EQ(linear.GradientType, gfgtLinear);
  EXPECT_EQ(linear.GradientAngle, 0);
  ASSERT_EQ(linear.Stops.size(), 2u);
  EXPECT_EQ(linear.Stops[0], std::make_tuple(Red, 0.0f, 1.0f));
  EXPECT_EQ(linear.Stops[1], std::make_tuple(Blue, 1.0f, 0.5f));
  // Stops keep their colours in grey scale.
  Svg.SetGrayScale(true);
  TRecordingSurface grey;
  Svg.DrawOnSurface(grey, TRectF{0, 0, 50, 50});
  EXPECT_EQ(std::get<0>(grey.Drawn[0].Stops[0]), Red);
  // A radial centre lies in the shape's drawn bounds at cx% / cy% (50 when not given).
  Svg.SetGrayScale(false);
  Load(u"<defs><radialGradient id=\"r\" cx=\"25%\"><stop offset=\"0.3\" stop-color=\"green\"/></radialGradient>"
       u"</defs><ellipse cx=\"20\" cy=\"20\" rx=\"5\" ry=\"3\" fill=\"url(#r)\"/>"
       u"<path d=\"M0 0 h10 v10 h-10 z\" transform=\"translate(10,0)\" fill=\"url(#r)\"/>");
  TRecordingSurface radial;
  Svg.DrawOnSurface(radial, TRectF{0, 0, 200, 100});
  ASSERT_EQ(radial.Drawn.size(), 2u);
  EXPECT_EQ(radial.Drawn[0].GradientType, gfgtRadial);
  EXPECT_NEAR(radial.Drawn[0].GradientCenter.X, 2 * (15 + 10 * 0.25), 1e-3);
  EXPECT_NEAR(radial.Drawn[0].GradientCenter.Y, 2 * 20, 1e-3);
  EXPECT_EQ(radial.Drawn[0].Stops, (std::vector<std::tuple<TColor, Single, Single>>{{Green, 0.3f, 1.0f}}));
  // A path's bounds include its own transform once.
  EXPECT_NEAR(radial.Drawn[1].GradientCenter.X, 2 * (10 + 10 * 0.25), 1e-3);
}

TEST_F(NeoSVGDrawTest, GradientAngleTurnsClockwiseFromTheRight) {
  struct TRow {
    const char16_t* Coordinates;
    Single Angle;
  };
  const TRow rows[] = {{u"x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"", 90}, {u"x1=\"1\" y1=\"0\" x2=\"0\" y2=\"0\"", 180},
                       {u"x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\"", 270}, {u"x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"", 45}};
  for (const TRow& row : rows) {
    Load(u"<defs><linearGradient id=\"g\" " + String(row.Coordinates) +
         u"><stop offset=\"0\" stop-color=\"red\"/></linearGradient></defs><rect width=\"5\" height=\"5\" "
         u"fill=\"url(#g)\"/>");
    TRecordingSurface s;
    Svg.DrawOnSurface(s, TRectF{0, 0, 100, 50});
    ASSERT_EQ(s.Drawn.size(), 1u);
    EXPECT_NEAR(s.Drawn[0].GradientAngle, row.Angle, 1e-4) << UTF8Encode(row.Coordinates);
  }
}

TEST_F(NeoSVGDrawTest, TextAnchorsAndTransforms) {
  Load(u"<g transform=\"translate(5,0)\"><text x=\"10\" y=\"30\">A <tspan x=\"40\" y=\"20\">B</tspan></text></g>");
  TRecordingSurface s;
  Svg.DrawOnSurface(s, TRectF{0, 0, 100, 50});
  ASSERT_EQ(s.Texts.size(), 2u);
  // y = anchor y - text height (10 on this surface); a text node anchors at its text or tspan
  // element (not at the origin).
  EXPECT_EQ(s.Texts[0].first, (TPointF{15, 20}));
  EXPECT_EQ(s.Texts[0].second, u"A ");
  EXPECT_EQ(s.Texts[1].first, (TPointF{45, 10}));
  EXPECT_EQ(s.Texts[1].second, u"B");
}

TEST_F(NeoSVGDrawTest, GenerateBitmapSizes) {
  struct TRow {
    const char16_t* ViewBox;
    Single W, H;
    Integer Width, Height;
  };
  const TRow rows[] = {
      {u"0 0 32 16", -1, -1, 32, 16},
      {u"0 0 32 16", 64, 20, 64, 20},
      {u"4 2 32 16", -1, -1, 36, 18},        // the view rectangle at its place: a margin before it
      {u"-10 -10 10.2 10.2", -1, -1, 10, 10},  // a negative origin: moved onto the bitmap whole
      {u"0 0 0.2 0.4", -1, -1, 0, 0},           // right and bottom round to 0: the empty bitmap
      {u"0 0 1e30 1e30", -1, -1, 0, 0},      // far beyond any bitmap
      {u"0 0 32 16", 0.2f, 10, 0, 0},
  };
  for (const TRow& row : rows) {
    Load(u"<rect width=\"1\" height=\"1\"/>", row.ViewBox);
    TNeoBitmap* b = Svg.GenerateBitmap(row.W, row.H);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetWidth(), row.Width) << UTF8Encode(row.ViewBox);
    EXPECT_EQ(b->GetHeight(), row.Height) << UTF8Encode(row.ViewBox);
  }
  // Nothing measurable: an empty bitmap; no elements: nothing.
  Svg.LoadFromText(u"<svg><g/></svg>");
  ASSERT_TRUE(Svg.HasElements());
  EXPECT_EQ(Svg.GenerateBitmap(-1, -1)->GetWidth(), 0);
  Svg.LoadFromText(u"<svg/>");
  EXPECT_EQ(Svg.GenerateBitmap(-1, -1), nullptr);
}

TEST_F(NeoSVGDrawTest, GenerateBitmapDrawsAndKeepsItsBitmapUntilTheNextCall) {
  Load(u"<rect x=\"4\" y=\"2\" width=\"8\" height=\"4\" fill=\"red\"/>", u"0 0 32 16");
  TNeoBitmap* b = Svg.GenerateBitmap(-1, -1);
  TCanvas* c = b->GetBitmap()->GetCanvas();
  EXPECT_EQ(c->GetPixels(4, 2) & 0xFFFFFF, Red);
  EXPECT_EQ(c->GetPixels(11, 5) & 0xFFFFFF, Red);
  EXPECT_NE(c->GetPixels(12, 5) & 0xFFFFFF, Red);
  Svg.Clear();
  EXPECT_EQ(b->GetWidth(), 32);   // Clear keeps the cached bitmap
}

TEST_F(NeoSVGDrawTest, BadInputsDrawNothingOrStayBounded) {
  const Single nan = std::numeric_limits<Single>::quiet_NaN(), inf = std::numeric_limits<Single>::infinity();
  Load(u"<rect width=\"10\" height=\"10\" fill=\"red\"/>");
  for (const TRectF& r : {TRectF{0, 0, 0, 0}, TRectF{0, 0, 100, 0}, TRectF{nan, 0, 100, 50}, TRectF{0, 0, nan, nan},
                          TRectF{0, 0, inf, 50}}) {
    Fresh(100, 50);
    EXPECT_NO_THROW(Draw(r));
    EXPECT_EQ(InkBox().right, 0);
  }
  const String bodies[] = {
      u"<rect width=\"10\" height=\"10\"/>",   // drawn under a zero-width view box below
      u"<defs><linearGradient id=\"g\" href=\"#g\"/></defs><rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>",
      u"<style>.c{clip-path:url(#missing)}</style><rect class=\"c\" width=\"10\" height=\"10\"/>",
      u"<rect x=\"-1e30\" y=\"-1e30\" width=\"1e30\" height=\"2e30\" stroke=\"red\" stroke-width=\"1e30\"/>"
      u"<path d=\"M-1e30 0 L1e30 1e30 C 1e30 -1e30 3e38 3e38 0 0\" stroke=\"blue\"/>",
  };
  for (const String& body : bodies) {
    Fresh(100, 50);
    Load(body, body == bodies[0] ? u"0 0 0 50" : u"0 0 100 50");
    EXPECT_NO_THROW(Draw(TRectF{0, 0, 100, 50})) << UTF8Encode(body);
    EXPECT_NO_THROW(Svg.GenerateBitmap(-1, -1)) << UTF8Encode(body);
  }
  // 100,000 segments draw (the bench times them).
  String d = u"M0 0";
  for (Integer i = 0; i < 100000; ++i) d += i % 2 ? u" l1 1" : u" l1 -1";
  Fresh(100, 50);
  Load(u"<path fill=\"none\" stroke=\"black\" d=\"" + d + u"\"/>", u"0 0 100000 50");
  Draw(TRectF{0, 0, 100, 50});
  EXPECT_GT(InkBox().right, 90);
}

// Pictures drawn by the graphics layer reach the renderer through the registration the unit's
// start-up makes; so does the picture's own Draw.
TEST_F(NeoSVGDrawTest, PicturesDrawEverywhere) {
  ASSERT_NE(NeoGraphicsRegistry::DrawSVGPictureProc(), nullptr);
  TNeoSVGBitmap svgPicture;
  const std::string source = "<svg viewBox=\"0 0 10 10\"><rect width=\"5\" height=\"10\" fill=\"red\"/></svg>";
  TMemoryStream stream;
  stream.WriteBuffer(source.data(), static_cast<Int64>(source.size()));
  stream.SetPosition(0);
  svgPicture.LoadFromStream(&stream);
  TNeoBitmap picture;
  picture.SetGraphic(&svgPicture);
  ASSERT_NE(dynamic_cast<TNeoSVGBitmap*>(picture.GetGraphic()), nullptr);
  Fresh(100, 50);
  {
    TNeoGraphics graphics(Bitmap->GetCanvas());
    graphics.DrawBitmap(TRectF{0, 0, 40, 40}, &picture, false, true, false, false);
  }
  ExpectNativeInkBox(TRect{0, 0, 20, 40});
  EXPECT_EQ(Pixel(10, 10), Red);
  // A picture of another kind is not the renderer's.
  TNeoBitmap other;
  EXPECT_FALSE(NeoGraphicsRegistry::DrawSVGPictureProc()(nullptr, &other, TRectF{0, 0, 10, 10}));
  Fresh(100, 50);
  svgPicture.Draw(Bitmap->GetCanvas(), TRect{50, 0, 70, 20});
  ExpectNativeInkBox(TRect{50, 0, 60, 20});
  EXPECT_EQ(Pixel(55, 10), Red);
}

// On the caller's graphics object the document is drawn with its state, which is restored.
TEST_F(NeoSVGDrawTest, DrawsOnAGraphicsObject) {
  Load(u"<rect width=\"10\" height=\"10\" fill=\"red\" stroke=\"blue\"/>");
  Fresh(100, 50);
  TNeoGraphics graphics(Bitmap->GetCanvas());
  graphics.SetFillColor(0x00FF00);
  Svg.Draw(&graphics, TRectF{20, 0, 120, 50}, false, false);
  EXPECT_EQ(Pixel(25, 5), Red);
  EXPECT_EQ(Pixel(20, 5), Blue);
  EXPECT_EQ(graphics.GetFill()->GetColor(), 0x00FF00);
  EXPECT_EQ(graphics.GetStroke()->GetColor(), 0xC0C0C0);
  // Recreated over the same canvas: the same picture.
  graphics.GetCanvas()->GetBrush()->SetColor(clWhite);
  graphics.GetCanvas()->FillRect(TRect{0, 0, 100, 50});
  Svg.Draw(&graphics, TRectF{20, 0, 120, 50}, true, true);
  EXPECT_EQ(Pixel(25, 5), Red);
  // Anti-aliased, the 1-pixel outline along x = 20 covers half of the columns 19 and 20.
  EXPECT_EQ(InkBox(), (TRect{19, 0, 31, 11}));
}

// The corpus rendered by GenerateBitmap on the canvas (no anti-aliasing) against committed golden
// pictures; the run's pictures are saved under the test output.
TEST_F(NeoSVGDrawTest, CorpusMatchesGoldenPictures) {
  const std::string out = std::string(ZELK_TEST_OUTPUT) + "/svgdraw";
  std::filesystem::create_directories(out);
  for (const char* name : {"paths", "arcs", "transforms", "classes", "viewbox3", "gradients", "text", "image"}) {
    TNeoGraphicsSVGImport svg;
    svg.LoadFromFile(UTF8ToString(SvgSamplesU8() + name + ".svg"));
    TNeoBitmap* picture = svg.GenerateBitmap(128, 128);
    ASSERT_NE(picture, nullptr) << name;
    TBitmap* bitmap = picture->GetBitmap();
    ASSERT_EQ(bitmap->GetWidth(), 128) << name;
    TSurface* got = GetDCSurface(bitmap->GetCanvas()->GetHandle());
    const std::string saved = out + "/" + name + ".png";
    ASSERT_TRUE(got->SaveToPng(saved));
    TSurface want(1, 1);
    const std::string golden = SvgSamplesU8() + "golden/" + name + ".png";
    if (!want.LoadFromPng(golden)) {
      ADD_FAILURE() << "no golden picture " << golden << "; this run's is " << saved;
      continue;
    }
    ASSERT_EQ(want.Width(), got->Width());
    ASSERT_EQ(want.Height(), got->Height());
    Integer off = 0;
    for (Integer y = 0; y < got->Height(); ++y)
      for (Integer x = 0; x < got->Width(); ++x) {
        const std::uint32_t a = got->Pixel(x, y), b = want.Pixel(x, y);
        for (int shift : {0, 8, 16, 24})
          if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) {
            ++off;
            break;
          }
      }
    // Within 8 per channel for all but 1 % of the pixels (font and rounding differences).
    EXPECT_LE(off, got->Width() * got->Height() / 100) << name << ": see " << saved;
  }
}

// The corpus drawn through the graphics overload on the canvas context and, recreated natively,
// on the GDI+ context: the same shapes, per channel within 48 for all but 3 % of the pixels (the
// canvas context does not anti-alias).
TEST_F(NeoSVGDrawTest, BothContextsDrawTheSameShapes) {
  constexpr Integer Size = 256;
  auto draw = [&](const std::string& AFile, bool ANative) {
    TNeoGraphicsSVGImport svg;
    svg.LoadFromFile(UTF8ToString(AFile));
    Fresh(Size, Size);
    TNeoGraphics graphics(Bitmap->GetCanvas());
    svg.Draw(&graphics, TRectF{0, 0, Size, Size}, ANative, ANative);
    std::vector<TColor> pixels;
    for (Integer y = 0; y < Size; ++y)
      for (Integer x = 0; x < Size; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  // Text goes through two different text engines; it is compared by the pictures against librsvg.
  // Not yet alike, so left out: "strokes" (the canvas context draws half-opaque shapes opaque),
  // "clips" (the contexts clip differently), "gradchain" and "gradients" (the canvas context
  // draws no gradient fill there).
  for (const char* name : {"commands", "arcflags", "arcs", "nested", "offset", "stretched", "paths", "transforms",
                           "classes"}) {
    const std::vector<TColor> canvas = draw(SvgSamplesU8() + name + ".svg", false), native = draw(SvgSamplesU8() + name + ".svg", true);
    Integer off = 0, inked = 0;
    for (std::size_t i = 0; i < canvas.size(); ++i) {
      if (canvas[i] != White) ++inked;
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((canvas[i] >> shift) & 0xFF) - static_cast<int>((native[i] >> shift) & 0xFF)) >
            48) {
          ++off;
          break;
        }
    }
    EXPECT_GT(inked, 0) << name;
    EXPECT_LE(off, Size * Size * 3 / 100) << name;
  }
}

namespace {

// A golden drawn by hand from the SVG rules: white, with the listed rectangles filled.
struct TGoldenRect {
  TRect Box;
  TColor Color;
};

// The pixels of the bitmap that differ from the golden by more than 8 in a channel, leaving out
// the pixels next to a rectangle's edge (anti-aliasing) unless AEdgesToo.
Integer PixelsOffTheGolden(TBitmap& ABitmap, const std::vector<TGoldenRect>& AGolden, bool AEdgesToo = false) {
  auto nearEdge = [&](Integer X, Integer Y) {
    if (AEdgesToo) return false;
    for (const TGoldenRect& g : AGolden) {
      const TRect& r = g.Box;
      const bool acrossX = X >= r.left - 1 && X <= r.right, acrossY = Y >= r.top - 1 && Y <= r.bottom;
      if ((acrossY && std::abs(X - r.left) <= 1) || (acrossY && std::abs(X - r.right) <= 1) ||
          (acrossX && std::abs(Y - r.top) <= 1) || (acrossX && std::abs(Y - r.bottom) <= 1))
        return true;
    }
    return false;
  };
  Integer off = 0;
  for (Integer y = 0; y < ABitmap.GetHeight(); ++y)
    for (Integer x = 0; x < ABitmap.GetWidth(); ++x) {
      if (nearEdge(x, y)) continue;
      TColor want = White;
      for (const TGoldenRect& g : AGolden)
        if (x >= g.Box.left && x < g.Box.right && y >= g.Box.top && y < g.Box.bottom) want = g.Color;
      const TColor got = ABitmap.GetCanvas()->GetPixels(x, y) & 0xFFFFFF;
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 8) {
          ++off;
          break;
        }
    }
  return off;
}

// The document through the public picture class (natively, as pictures are drawn) on a white
// bitmap of its natural size.
std::unique_ptr<TBitmap> DrawnPicture(const String& ADocument) {
  TNeoSVGBitmap picture;
  TMemoryStream stream;
  const UTF8String bytes = UTF8Encode(ADocument);
  stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  picture.LoadFromStream(&stream);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(std::max(picture.GetWidth(), 1), std::max(picture.GetHeight(), 1));
  bitmap->GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap->GetCanvas()->FillRect(TRect{0, 0, bitmap->GetWidth(), bitmap->GetHeight()});
  picture.Draw(bitmap->GetCanvas(), TRect{0, 0, bitmap->GetWidth(), bitmap->GetHeight()});
  return bitmap;
}

// A document (the root's attributes and its body) with the golden its rules give.
struct TGoldenDocument {
  const char* What;
  const char16_t* Root;
  const char16_t* Body;
  std::vector<TGoldenRect> Golden;
};

String Document(StringView ARoot, StringView ABody) {
  return u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + String(ARoot) +
         u">" + String(ABody) + u"</svg>";
}

}  // namespace

// Ordinary SVG that used to come out wrong, each against the picture its rules give.
TEST_F(NeoSVGDrawTest, OrdinaryDocumentsMatchTheirHandMadeGoldens) {
  const TGoldenDocument rows[] = {
      // 1.5 x ((60, -10) + (-20, 20)) = (60, 15); 20 units wide become 30.
      {"rightmost transform first", u"viewBox=\"0 0 100 50\"",
       u"<rect x=\"60\" y=\"-10\" width=\"20\" height=\"20\" transform=\"scale(1.5) translate(-20,20)\" fill=\"red\"/>",
       {{TRect{60, 15, 90, 45}, Red}}},
      {"comma between transforms", u"viewBox=\"0 0 100 50\"",
       u"<rect width=\"10\" height=\"10\" transform=\"translate(10,0),translate(0,20)\" fill=\"blue\"/>",
       {{TRect{10, 20, 20, 30}, Blue}}},
      {"selector with spaces", u"viewBox=\"0 0 100 50\"",
       u"<style> .a { fill: red }\n.b{fill:blue} </style><rect class=\"a\" width=\"40\" height=\"20\"/>"
       u"<rect class=\"b\" x=\"50\" width=\"40\" height=\"20\"/>",
       {{TRect{0, 0, 40, 20}, Red}, {TRect{50, 0, 90, 20}, Blue}}},
      // The view box maps onto the natural size: every unit becomes two pixels.
      {"absolute width and height", u"width=\"100\" height=\"50\" viewBox=\"0 0 50 25\"",
       u"<rect x=\"10\" y=\"5\" width=\"10\" height=\"10\" fill=\"red\"/>", {{TRect{20, 10, 40, 30}, Red}}},
      {"relative width: the view box's size", u"width=\"100%\" height=\"50%\" viewBox=\"0 0 50 25\"",
       u"<rect x=\"10\" y=\"5\" width=\"10\" height=\"10\" fill=\"red\"/>", {{TRect{10, 5, 20, 15}, Red}}},
  };
  for (const TGoldenDocument& row : rows) {
    auto drawn = DrawnPicture(Document(row.Root, row.Body));
    const TRect& last = row.Golden.back().Box;
    EXPECT_GE(drawn->GetWidth(), last.right) << row.What;
    EXPECT_EQ(PixelsOffTheGolden(*drawn, row.Golden), 0) << row.What;
  }
}

// Strokes sit where fills of the same outline would: a stroke along whole coordinates covers
// whole pixels, so the golden holds at the edge pixels too (half a pixel off, they would be half
// tinted).
TEST_F(NeoSVGDrawTest, StrokesCoverWholePixelsAtTheirEdges) {
  const TGoldenDocument rows[] = {
      {"2-pixel line at x = 10", u"viewBox=\"0 0 40 20\"",
       u"<line x1=\"10\" y1=\"0\" x2=\"10\" y2=\"20\" stroke=\"blue\" stroke-width=\"2\"/>",
       {{TRect{9, 0, 11, 20}, Blue}}},
      {"1-pixel line at x = 20.5", u"viewBox=\"0 0 40 20\"",
       u"<line x1=\"20.5\" y1=\"0\" x2=\"20.5\" y2=\"20\" stroke=\"blue\"/>", {{TRect{20, 0, 21, 20}, Blue}}},
      {"outlined rectangle", u"viewBox=\"0 0 40 20\"",
       u"<rect x=\"10\" y=\"5\" width=\"20\" height=\"10\" fill=\"none\" stroke=\"blue\" stroke-width=\"2\"/>",
       {{TRect{9, 4, 31, 16}, Blue}, {TRect{11, 6, 29, 14}, White}}},
      {"filled and outlined rectangle", u"viewBox=\"0 0 40 20\"",
       u"<rect x=\"10\" y=\"5\" width=\"20\" height=\"10\" fill=\"red\" stroke=\"blue\" stroke-width=\"2\"/>",
       {{TRect{9, 4, 31, 16}, Blue}, {TRect{11, 6, 29, 14}, Red}}},
      // One unit is two pixels: the line at 5 lies at 10 and is two pixels wide.
      {"scaled by the view box", u"width=\"40\" height=\"20\" viewBox=\"0 0 20 10\"",
       u"<line x1=\"5\" y1=\"0\" x2=\"5\" y2=\"10\" stroke=\"blue\" stroke-width=\"1\"/>",
       {{TRect{9, 0, 11, 20}, Blue}}},
  };
  for (const TGoldenDocument& row : rows) {
    auto drawn = DrawnPicture(Document(row.Root, row.Body));
    ASSERT_EQ(drawn->GetWidth(), 40) << row.What;
    EXPECT_EQ(PixelsOffTheGolden(*drawn, row.Golden, true), 0) << row.What;
  }
}

// Gradients: a gradient's own coordinates win over those of the gradient it borrows stops from,
// and coordinates without a unit are fractions of the shape's box.
TEST_F(NeoSVGDrawTest, GradientCoordinatesAreBoxFractionsAndTheirOwn) {
  const String defs =
      u"<defs><linearGradient id=\"across\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0\" stop-color=\"red\"/>"
      u"<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
      u"<linearGradient id=\"down\" xlink:href=\"#across\" x2=\"0\" y2=\"1\"/>"
      u"<linearGradient id=\"half\" xlink:href=\"#down\" x2=\"50%\"/>"
      u"<radialGradient id=\"spot\" cx=\"0.25\" cy=\"0.5\"><stop offset=\"0\" stop-color=\"lime\"/>"
      u"<stop offset=\"1\" stop-color=\"black\"/></radialGradient></defs>";
  // The vertical gradient takes the horizontal one's stops, not its direction; a chain of two
  // references takes each coordinate from the nearest gradient that sets it.
  Svg.LoadFromText(Document(u"viewBox=\"0 0 100 100\"", defs + u"<rect width=\"100\" height=\"40\" fill=\"url(#down)\"/>"
                                                         u"<rect width=\"100\" height=\"40\" fill=\"url(#half)\"/>"));
  TRecordingSurface s;
  Svg.DrawOnSurface(s, TRectF{0, 0, 100, 100});
  ASSERT_EQ(s.Drawn.size(), 2u);
  EXPECT_NEAR(s.Drawn[0].GradientAngle, 90, 1e-4);
  EXPECT_EQ(s.Drawn[0].Stops, (std::vector<std::tuple<TColor, Single, Single>>{{Red, 0.0f, 1.0f}, {Blue, 1.0f, 1.0f}}));
  EXPECT_NEAR(s.Drawn[1].GradientAngle, 63.4349f, 1e-3);   // atan2(1, 0.5)
  EXPECT_EQ(s.Drawn[1].Stops.size(), 2u);
  // The radial centre at a quarter of the box's width, halfway down, as drawn.
  auto drawn = DrawnPicture(
      Document(u"width=\"100\" height=\"50\"", defs + u"<rect width=\"100\" height=\"50\" fill=\"url(#spot)\"/>"));
  auto green = [&](Integer X, Integer Y) { return static_cast<int>((drawn->GetCanvas()->GetPixels(X, Y) >> 8) & 0xFF); };
  EXPECT_GT(green(25, 25), 200);
  EXPECT_GT(green(25, 25), green(50, 25) + 40);
  EXPECT_GT(green(25, 25), green(5, 25) + 20);
  EXPECT_GT(green(25, 25), green(25, 5) + 20);
}

// A view box with a negative origin maps whole onto the bitmap GenerateBitmap makes.
TEST_F(NeoSVGDrawTest, GenerateBitmapTakesInAViewBoxWithANegativeOrigin) {
  Load(u"<rect x=\"-50\" y=\"-25\" width=\"50\" height=\"25\" fill=\"red\"/>"
       u"<rect x=\"0\" y=\"0\" width=\"50\" height=\"25\" fill=\"blue\"/>",
       u"-50 -25 100 50");
  TNeoBitmap* b = Svg.GenerateBitmap(-1, -1);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->GetWidth(), 100);
  ASSERT_EQ(b->GetHeight(), 50);
  EXPECT_EQ(PixelsOffTheGolden(*b->GetBitmap(), {{TRect{0, 0, 50, 25}, Red}, {TRect{50, 25, 100, 50}, Blue}}), 0);
}

// A font size below 0 is treated as one that does not convert: the text is drawn at 12.
TEST_F(NeoSVGDrawTest, NegativeFontSizeDrawsAsAnUnreadableOne) {
  auto text = [](StringView ASize) {
    return DrawnPicture(Document(u"width=\"120\" height=\"40\"", u"<text x=\"5\" y=\"30\" font-size=\"" + String(ASize) +
                                                                      u"\" font-family=\"DejaVu Sans\">Abc</text>"));
  };
  auto negative = text(u"-5"), unreadable = text(u"x"), twelve = text(u"12");
  Integer inked = 0;
  for (Integer y = 0; y < 40; ++y)
    for (Integer x = 0; x < 120; ++x) {
      const TColor n = negative->GetCanvas()->GetPixels(x, y) & 0xFFFFFF;
      EXPECT_EQ(n, unreadable->GetCanvas()->GetPixels(x, y) & 0xFFFFFF);
      EXPECT_EQ(n, twelve->GetCanvas()->GetPixels(x, y) & 0xFFFFFF);
      inked += n != White ? 1 : 0;
    }
  EXPECT_GT(inked, 20);
}
