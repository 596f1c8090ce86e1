// Strokes where the pixel offset mode places them: a 2-pixel stroke along x = 10 covers the
// pixel columns 9 and 10 under Half and HighQuality, and half of 9, all of 10 and half of 11
// under None; fills cover 9 and 10 in every mode.
#include <array>
#include <functional>

#include "platform/gdiplus/tests/GdiPlusTestSupport.h"

namespace {

constexpr int OffsetSide = 30;
constexpr ARGB OffsetInk = 0xFF0000FF;

// The coverage of the pixel columns 8 to 11 in row 15: 0 none, 1 half, 2 whole.
using TCoverage = std::array<int, 4>;
constexpr TCoverage AtHalf{0, 2, 2, 0}, AtNone{0, 1, 2, 1};

struct TOffsetCase {
  const char* Name;
  PixelOffsetMode Offset;
  SmoothingMode Smoothing;
  // Draws with the pen (2 pixels wide in device space) or the brush, both of the ink.
  std::function<void(const TFlat&, GpGraphics*, GpPen*, GpBrush*)> Draw;
  TCoverage Want;
  // The world transform the drawing leaves set, as flat matrix elements.
  std::array<REAL, 6> World{1, 0, 0, 1, 0, 0};
};

void OffsetLine(const TFlat& F, GpGraphics* AGraphics, GpPen* APen, GpBrush*) {
  F.GdipDrawLine(AGraphics, APen, 10, 0, 10, OffsetSide);
}

class GdiPlusPixelOffsetTest : public GdiPlusTest {
protected:
  // The coverage of the case's drawing on a transparent bitmap; AElements receives the world
  // transform after drawing.
  TCoverage Drawn(const TOffsetCase& ACase, std::array<REAL, 6>& AElements) {
    GpBitmap* bitmap = nullptr;
    GpGraphics* graphics = nullptr;
    GpPen* pen = nullptr;
    GpSolidFill* brush = nullptr;
    GpMatrix* matrix = nullptr;
    EXPECT_EQ(G.GdipCreateBitmapFromScan0(OffsetSide, OffsetSide, 0, PixelFormat32bppPARGB, nullptr, &bitmap), Ok);
    EXPECT_EQ(G.GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
    EXPECT_EQ(G.GdipSetPixelOffsetMode(graphics, ACase.Offset), Ok);
    EXPECT_EQ(G.GdipSetSmoothingMode(graphics, ACase.Smoothing), Ok);
    G.GdipCreatePen1(OffsetInk, 2, UnitWorld, &pen);
    G.GdipCreateSolidFill(OffsetInk, &brush);
    ACase.Draw(G, graphics, pen, brush);
    G.GdipCreateMatrix(&matrix);
    G.GdipGetWorldTransform(graphics, matrix);
    G.GdipGetMatrixElements(matrix, AElements.data());
    TCoverage got{};
    for (int x = 8; x < 12; ++x) {
      ARGB pixel = 0;
      G.GdipBitmapGetPixel(bitmap, x, 15, &pixel);
      const int alpha = Alpha(pixel);
      got[static_cast<std::size_t>(x - 8)] = alpha > 247 ? 2 : alpha > 96 && alpha < 160 ? 1 : alpha < 8 ? 0 : -1;
    }
    G.GdipDeleteMatrix(matrix);
    G.GdipDeleteBrush(brush);
    G.GdipDeletePen(pen);
    G.GdipDeleteGraphics(graphics);
    G.GdipDisposeImage(bitmap);
    return got;
  }
};

}  // namespace

TEST_F(GdiPlusPixelOffsetTest, StrokesSitWhereTheModePlacesThemAndFillsStay) {
  const TOffsetCase cases[] = {
      {"line, Half, antialiased", PixelOffsetModeHalf, SmoothingModeAntiAlias, OffsetLine, AtHalf},
      {"line, HighQuality, antialiased", PixelOffsetModeHighQuality, SmoothingModeAntiAlias, OffsetLine, AtHalf},
      {"line, Half, high quality smoothing", PixelOffsetModeHalf, SmoothingModeHighQuality, OffsetLine, AtHalf},
      {"line, Half, aliased", PixelOffsetModeHalf, SmoothingModeNone, OffsetLine, AtHalf},
      {"line, None, antialiased", PixelOffsetModeNone, SmoothingModeAntiAlias, OffsetLine, AtNone},
      {"line, Default, antialiased", PixelOffsetModeDefault, SmoothingModeAntiAlias, OffsetLine, AtNone},
      {"rectangle outline, Half", PixelOffsetModeHalf, SmoothingModeAntiAlias,
       [](const TFlat& F, GpGraphics* AGraphics, GpPen* APen, GpBrush*) {
         F.GdipDrawRectangleI(AGraphics, APen, 10, 5, 12, 20);
       },
       AtHalf},
      {"path, Half", PixelOffsetModeHalf, SmoothingModeAntiAlias,
       [](const TFlat& F, GpGraphics* AGraphics, GpPen* APen, GpBrush*) {
         GpPath* path = nullptr;
         F.GdipCreatePath(FillModeAlternate, &path);
         F.GdipAddPathLine(path, 10, 0, 10, OffsetSide);
         F.GdipDrawPath(AGraphics, APen, path);
         F.GdipDeletePath(path);
       },
       AtHalf},
      {"line under a translation, Half", PixelOffsetModeHalf, SmoothingModeAntiAlias,
       [](const TFlat& F, GpGraphics* AGraphics, GpPen* APen, GpBrush*) {
         F.GdipTranslateWorldTransform(AGraphics, 3, 0, MatrixOrderAppend);
         F.GdipDrawLine(AGraphics, APen, 7, 0, 7, OffsetSide);
       },
       AtHalf, {1, 0, 0, 1, 3, 0}},
      // A line at x = 4 scaled by 2 and moved by 2 lies at 10.
      {"line under a world transform, Half", PixelOffsetModeHalf, SmoothingModeAntiAlias,
       [](const TFlat& F, GpGraphics* AGraphics, GpPen* APen, GpBrush*) {
         F.GdipScaleWorldTransform(AGraphics, 2, 1, MatrixOrderAppend);
         F.GdipTranslateWorldTransform(AGraphics, 2, 0, MatrixOrderAppend);
         F.GdipSetPenWidth(APen, 1);
         F.GdipDrawLine(AGraphics, APen, 4, 0, 4, OffsetSide);
       },
       AtHalf, {2, 0, 0, 1, 2, 0}},
      {"fill, Half", PixelOffsetModeHalf, SmoothingModeAntiAlias,
       [](const TFlat& F, GpGraphics* AGraphics, GpPen*, GpBrush* ABrush) {
         F.GdipFillRectangle(AGraphics, ABrush, 9, 0, 2, OffsetSide);
       },
       AtHalf},
      {"fill, None", PixelOffsetModeNone, SmoothingModeAntiAlias,
       [](const TFlat& F, GpGraphics* AGraphics, GpPen*, GpBrush* ABrush) {
         F.GdipFillRectangle(AGraphics, ABrush, 9, 0, 2, OffsetSide);
       },
       AtHalf},
  };
  for (const TOffsetCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::array<REAL, 6> elements{};
    EXPECT_EQ(Drawn(c, elements), c.Want);
    // The caller's world transform is the one it set, not the moved one the stroke was drawn with.
    EXPECT_EQ(elements, c.World);
  }
}
