// The shared printing routines: text insets, line counts and lengths, where rotated text starts
// (checked through the box the turned text covers), stretched bitmaps with two raster operations,
// the text join and the printer's landscape rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/io/NeoGridTextPlacement.h"
#include "lib/gridutil/testsupport/GridUtilGolden.h"

namespace text_placement_test {

using TPlacementTest = TGridTest<TNeoStringGrid>;

TEST_F(TPlacementTest, InsetsLineCountsAndLongestLines) {
  MakeGrid(TGridTestLayout{.ColCount = 3, .RowCount = 2});
  G->SetXYOffset(TPoint{2, 3});
  EXPECT_EQ(G->GetTotalXOffset(), 4);
  EXPECT_EQ(G->GetTotalYOffset(), 6);
  G->SetXYOffsetTopLeftOnly(true);
  EXPECT_EQ(G->GetTotalXOffset(), 2);
  EXPECT_EQ(G->GetTotalYOffset(), 3);

  G->SetCells(0, 0, u"one\r\ntwo\r\nthree");
  G->SetCells(1, 0, u"a\r\nb");
  G->SetCells(2, 0, u"1\r\n2\r\n3\r\n4");
  G->SetCells(1, 1, u"longer");
  EXPECT_EQ(G->MaxLinesInRow(0), 1);
  EXPECT_EQ(G->MaxColumnLineLength(0), 3);
  G->SetMultilineCells(true);
  EXPECT_EQ(G->MaxColumnLineLength(0), 5);
  EXPECT_EQ(G->MaxColumnLineLength(1), 6);
  EXPECT_EQ(G->MaxLinesInRow(0), 4);
  EXPECT_EQ(G->MaxLinesInRow(1), 1);
  G->HideColumn(2);   // hidden columns do not count
  EXPECT_EQ(G->MaxLinesInRow(0), 3);
}

// A row's line count reads what each cell shows: a merged block's base text in every row of the
// block, and the text a display handler gives rather than the stored one.
TEST_F(TPlacementTest, LineCountsOfMergedAndDisplayedTexts) {
  MakeGrid(TGridTestLayout{.ColCount = 3, .RowCount = 4});
  G->SetMultilineCells(true);
  G->SetCells(0, 0, u"1\r\n2\r\n3");
  G->MergeCells(0, 0, 1, 3);
  EXPECT_EQ(G->MaxLinesInRow(2), 3);
  EXPECT_EQ(G->MaxLinesInRow(3), 1);
  G->SetCells(2, 3, u"one");
  G->OnGetDisplText = [](TObject*, Integer ACol, Integer ARow, String& Value) {
    if (ACol == 2 && ARow == 3) Value += u"\r\ntwo\r\nthree\r\nfour";
  };
  EXPECT_EQ(G->MaxLinesInRow(3), 4);
  EXPECT_EQ(G->MaxLinesInRow(1), 3);
}

// A row whose cells mix a merged block, a cell with a properties object but no merge and plain
// cells: each cell counts the text it shows, wherever in the row the longest one stands.
TEST_F(TPlacementTest, LineCountsOfRowsWithObjectsInSomeCells) {
  MakeGrid(TGridTestLayout{.ColCount = 4, .RowCount = 3});
  G->SetMultilineCells(true);
  G->SetCells(1, 0, u"1\r\n2");
  G->MergeCells(1, 0, 1, 2);   // column 1 of rows 0 and 1 shows "1 2"
  G->CreateCellProperties(3, 1);
  G->SetCells(3, 1, u"a\r\nb\r\nc\r\nd");
  G->SetCells(0, 1, u"x\r\ny\r\nz");
  EXPECT_EQ(G->MaxLinesInRow(1), 4);
  G->SetCells(3, 1, u"a");
  EXPECT_EQ(G->MaxLinesInRow(1), 3);
  G->SetCells(0, 1, u"x");
  EXPECT_EQ(G->MaxLinesInRow(1), 2);   // the merged block's base text
  G->SetCells(1, 0, u"1");
  EXPECT_EQ(G->MaxLinesInRow(1), 1);
  G->SetCells(2, 2, u"p\r\nq");
  EXPECT_EQ(G->MaxLinesInRow(2), 2);   // a row without any object
}

TEST(TextPlacement, RotatedExtentsTruncateEachProduct) {
  const TRotatedExtents e = RotatedTextExtents(100, 20, 30);
  EXPECT_EQ(e.A, 17);   // 17.32
  EXPECT_EQ(e.B, 49);   // 49.999...
  EXPECT_EQ(e.C, 9);    // 9.999...
  EXPECT_EQ(e.D, 86);   // 86.60
}

// The box covered by a text of the extents that starts at (X, Y) turned counter-clockwise by Angle.
TRect TurnedBox(Integer X, Integer Y, const TRotatedExtents& E, Integer Angle) {
  const double a = Angle * 3.14159265358979323846 / 180.0;
  const Integer sc = std::cos(a) < 0 ? -1 : 1, ss = std::sin(a) < 0 ? -1 : 1;
  const TPoint top{X + sc * E.D, Y - ss * E.B}, side{X + ss * E.C, Y + sc * E.A};
  const TPoint far{top.x + side.x - X, top.y + side.y - Y};
  return TRect{std::min({X, top.x, side.x, far.x}), std::min({Y, top.y, side.y, far.y}),
               std::max({X, top.x, side.x, far.x}), std::max({Y, top.y, side.y, far.y})};
}

TEST(TextPlacement, RotatedTextIsAlignedInItsRectangleInEveryQuadrant) {
  const TRect cell{10, 20, 210, 140};
  for (Integer angle = 0; angle < 360; angle += 45)
    for (Integer h = 0; h < 3; ++h)
      for (Integer v = 0; v < 3; ++v) {
        const TRotatedExtents e = RotatedTextExtents(80, 16, angle);
        TRect r = cell;
        RotatedTextOrigin(r, h, v, e.A, e.B, e.C, e.D, angle);
        EXPECT_EQ(r.right, cell.right);
        EXPECT_EQ(r.bottom, cell.bottom);
        const TRect box = TurnedBox(r.left, r.top, e, angle);
        const std::string where = "angle " + std::to_string(angle) + " h " + std::to_string(h) + " v " + std::to_string(v);
        // The edge the alignment names is met exactly; a centred box within one pixel.
        const Integer xs[] = {box.left - cell.left, box.right - cell.right,
                              (box.left + box.right) - (cell.left + cell.right)};
        const Integer ys[] = {box.top - cell.top, (box.top + box.bottom) - (cell.top + cell.bottom),
                              box.bottom - cell.bottom};
        EXPECT_LE(std::abs(xs[h]), h == 2 ? 1 : 0) << where;
        EXPECT_LE(std::abs(ys[v]), v == 1 ? 1 : 0) << where;
      }
  TRect r = cell;
  RotatedTextOrigin(r, 0, 0, 16, 0, 0, 80, 0);
  EXPECT_EQ((TPoint{r.left, r.top}), (TPoint{10, 20}));
  r = cell;
  RotatedTextOrigin(r, 0, 2, 0, 80, 16, 0, 90);
  EXPECT_EQ(r.top, cell.bottom);
}

TEST_F(TPlacementTest, PlaceRotatedTextMeasuresInTheGridFont) {
  MakeGrid(TGridTestLayout{.ColCount = 2, .RowCount = 2});
  const TSize want = G->GetCanvas()->TextExtent(u"Turned text");
  TRect r{0, 0, 200, 100};
  TSize size{};
  G->PlaceRotatedText(r, size, 0, 0, u"Turned text", 90);
  EXPECT_EQ(size.cx, want.cx);
  EXPECT_EQ(size.cy, want.cy);
  EXPECT_EQ((TPoint{r.left, r.top}), (TPoint{2, 2 + want.cx}));
  EXPECT_EQ((TPoint{r.right, r.bottom}), (TPoint{198, 98}));
  r = TRect{0, 0, 200, 100};
  G->PlaceRotatedText(r, size, 2, 1, u"", 0);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
  EXPECT_EQ((TPoint{r.left, r.top}), (TPoint{198, 98}));
}

TEST(TextPlacement, BitmapsStretchWithCopyAndInvert) {
  TBitmap source;
  source.SetSize(2, 2);
  source.GetCanvas()->SetPixels(0, 0, clRed);
  source.GetCanvas()->SetPixels(1, 0, clLime);
  source.GetCanvas()->SetPixels(0, 1, clBlue);
  source.GetCanvas()->SetPixels(1, 1, clWhite);
  TBitmap target;
  target.SetSize(48, 24);
  target.GetCanvas()->GetBrush()->SetColor(static_cast<TColor>(0x00808000));
  target.GetCanvas()->FillRect(TRect{0, 0, 48, 24});
  DrawBitmapStretched(target.GetCanvas(), TRect{2, 2, 22, 22}, &source);
  DrawBitmapStretched(target.GetCanvas(), TRect{26, 2, 46, 22}, &source, SRCINVERT);
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(5, 5)), static_cast<TColor>(clRed));
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(18, 18)), static_cast<TColor>(clWhite));
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(29, 5)), static_cast<TColor>(0x00808000 ^ 0x000000FF));
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(42, 18)), static_cast<TColor>(0x00808000 ^ 0x00FFFFFF));
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(1, 1)), static_cast<TColor>(0x00808000));
  gridutil_test::ExpectGolden(target, "stretched-bitmaps.png", 0);
}

TEST(TextPlacement, JoinWithSpaceAndPrinterRotation) {
  const String cases[][3] = {{u"", u"b", u"b"}, {u"a", u"", u"a"}, {u"", u"", u""}, {u"a", u"b", u"a b"}};
  for (const auto& c : cases) EXPECT_EQ(JoinWithSpace(c[0], c[1]), c[2]);
  EXPECT_EQ(PrinterOrientationAngle(), 90);
}

}  // namespace text_placement_test
