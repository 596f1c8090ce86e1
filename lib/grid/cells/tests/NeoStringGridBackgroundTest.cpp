// The background picture and gradient on screen: a tiled picture runs on across cells and the
// empty area without a seam, a fixed picture lands at its client point, the cells that take it
// (Cells, own colours, the selection), a vertical gradient as one ramp through cells and the
// empty area, the empty area's extent, and pictures that are empty or one pixel.
#include <cstdlib>
#include <memory>
#include <string>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace grid_background_test {

constexpr Integer PicW = 37, PicH = 23;

// A pattern no cell colour of these tests takes: every pixel tells where in the picture it lies.
TColor PatternAt(Integer X, Integer Y) { return RGB(40 + X * 5, 30 + Y * 9, 200 - X * 2 - Y); }

std::unique_ptr<TBitmap> Pattern(Integer W = PicW, Integer H = PicH) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(W, H);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) b->GetCanvas()->SetPixels(x, y, PatternAt(x, y));
  return b;
}

Integer Mod(Integer V, Integer N) { return ((V % N) + N) % N; }

// A grid whose search footer is as high as the search panel's default.
class TBackProbeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  Integer GetSearchFooterHeight() override { return 34; }
};

class NeoStringGridBackground : public TGridTest<TBackProbeGrid> {
protected:
  // 5 x 4 cells of 50 x 30 with one fixed row and column: 4 x 3 normal cells, room right and below.
  void Make(Integer Cols = 5, Integer Rows = 4) {
    MakeGrid({.ColCount = Cols, .RowCount = Rows, .ColWidth = 50, .RowHeight = 30});
    G->SetBorderStyle(bsNone);
  }
  TBackGround* Back() { return G->GetBackGround(); }
  void SetPicture(TBitmap* B, TBackGroundDisplay Display = bdTile, TBackGroundCells Cells = bcNormal) {
    Back()->SetBitmap(B);
    Back()->SetDisplay(Display);
    Back()->SetCells(Cells);
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  // The rectangle the cell's text (and its share of the picture) takes: inside the grid lines.
  TRect Inner(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    if (ACol < G->GetFixedCols() || ARow < G->GetFixedRows()) return TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 2};
    InflateRect(&r, -1, -1);
    return r;
  }
  // Pixels of R that do not show the tiled pattern laid from Origin; FirstOff names the first.
  Integer OffPattern(const TRect& R, TPoint Origin) {
    Integer off = 0;
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Px(x, y) != ColorToRGB(PatternAt(Mod(x - Origin.x, PicW), Mod(y - Origin.y, PicH))) && off++ == 0)
          FirstOff = std::to_string(x) + "," + std::to_string(y);
    return off;
  }
  std::string FirstOff;
  // Whether any pixel of R shows some pixel of the pattern.
  bool ShowsPattern(const TRect& R) {
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        for (Integer py = 0; py < PicH; py += 11)
          for (Integer px = 0; px < PicW; px += 9)
            if (Px(x, y) == ColorToRGB(PatternAt(px, py))) return true;
    return false;
  }
  static bool Near(COLORREF A, COLORREF B, int Tolerance) {
    for (int s : {0, 8, 16})
      if (std::abs(static_cast<int>((A >> s) & 0xFF) - static_cast<int>((B >> s) & 0xFF)) > Tolerance) return false;
    return true;
  }
};

// The pattern continues across every cell edge and on into the empty area right and below: all
// of it is one large tiling laid from the first normal cell's inner corner (a column is 50 pixels
// with its grid line).
TEST_F(NeoStringGridBackground, TiledPictureRunsOnWithoutSeams) {
  Make();
  auto pic = Pattern();
  SetPicture(pic.get());
  ShowGrid();
  const TRect first = Inner(1, 1);
  const TPoint origin{first.left, first.top};
  // Every normal cell but the current one, which shows as selected.
  for (Integer c = 1; c < 5; ++c)
    for (Integer r = c == 1 ? 2 : 1; r < 4; ++r) {
      SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
      EXPECT_EQ(OffPattern(Inner(c, r), origin), 0) << FirstOff;
    }
  const TRect last = G->CellRect(4, 3);
  EXPECT_EQ(OffPattern(TRect{last.right + 1, first.top, 400, 250}, origin), 0) << "right of the last column " << FirstOff;
  EXPECT_EQ(OffPattern(TRect{first.left, last.bottom + 1, 400, 250}, origin), 0) << "below the last row " << FirstOff;
  // The fixed cells keep their own face.
  EXPECT_FALSE(ShowsPattern(Inner(0, 2)));
  EXPECT_FALSE(ShowsPattern(Inner(2, 0)));

  // Scrolled by a column, the cells take their share of the same tiling, moved with them.
  G->SetColCount(12);
  G->SetLeftCol(2);
  Pump();
  const TRect moved = Inner(2, 1);
  const TPoint scrolled{moved.left - 50, moved.top};
  EXPECT_EQ(OffPattern(Inner(3, 2), scrolled), 0) << FirstOff;
  EXPECT_EQ(OffPattern(TRect{moved.left, G->CellRect(2, 3).bottom + 1, 380, G->GetClientHeight()}, scrolled), 0)
      << FirstOff;
}

// Cells says which cells show the picture; a cell with its own colour and a shown selection
// never do.
TEST_F(NeoStringGridBackground, CellsOwnColoursAndTheSelectionDecide) {
  struct TCase {
    TBackGroundCells Cells;
    bool Fixed, Normal;
  } cases[] = {{bcNormal, false, true}, {bcFixed, true, false}, {bcAll, true, true}};
  auto pic = Pattern();
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Cells));
    Make();
    SetPicture(pic.get(), bdTile, c.Cells);
    ShowGrid();
    EXPECT_EQ(ShowsPattern(Inner(0, 2)), c.Fixed);
    EXPECT_EQ(ShowsPattern(Inner(2, 0)), c.Fixed);
    EXPECT_EQ(ShowsPattern(Inner(3, 2)), c.Normal);
    delete Form;
    Form = nullptr;
  }
  Make();
  SetPicture(pic.get(), bdTile, bcAll);
  G->SetColors(3, 2, clYellow);
  SetGridOptions({goRangeSelect});
  ShowGrid(true);
  G->SetSelection(TGridRect{2, 3, 2, 3});
  Pump();
  EXPECT_FALSE(ShowsPattern(Inner(3, 2))) << "own colour";
  EXPECT_EQ(Px(Inner(3, 2).left + 5, Inner(3, 2).top + 5), ColorToRGB(clYellow));
  EXPECT_FALSE(ShowsPattern(Inner(2, 3))) << "selected";
  EXPECT_TRUE(ShowsPattern(Inner(4, 3)));
}

// bdFixed puts the picture's corner at client point (Left, Top), in the cells and in the empty
// area alike, and nowhere else.
TEST_F(NeoStringGridBackground, FixedPictureLandsAtItsClientPoint) {
  Make();
  G->SetFixedCols(0);
  G->SetFixedRows(0);
  auto pic = Pattern();
  SetPicture(pic.get(), bdFixed);
  Back()->SetLeft(60);
  Back()->SetTop(35);
  ShowGrid();
  // Cell (1, 1) spans 51 .. 98 x 31 .. 58 inside its lines (cell (0, 0) is the current one).
  EXPECT_EQ(Px(60, 35), ColorToRGB(PatternAt(0, 0)));
  EXPECT_EQ(Px(80, 50), ColorToRGB(PatternAt(20, 15)));
  EXPECT_FALSE(ShowsPattern(TRect{51, 31, 60, 35}));
  EXPECT_FALSE(ShowsPattern(TRect{60 + PicW, 31, 98, 58}));
  // In the empty area right of the last column.
  Back()->SetLeft(300);
  Back()->SetTop(100);
  Pump();
  EXPECT_EQ(Px(300, 100), ColorToRGB(PatternAt(0, 0)));
  EXPECT_EQ(Px(300 + PicW - 1, 100 + PicH - 1), ColorToRGB(PatternAt(PicW - 1, PicH - 1)));
  EXPECT_FALSE(ShowsPattern(TRect{300 + PicW, 100, 320 + PicW, 110}));
  // Scrolling moves the cells, not the picture: the cells now under it paint it again.
  Back()->SetLeft(60);
  Back()->SetTop(35);
  G->SetColCount(12);
  G->SetRowCount(12);
  Pump();
  G->SetLeftCol(3);
  G->SetTopRow(2);
  Pump();
  EXPECT_EQ(Px(60, 35), ColorToRGB(PatternAt(0, 0)));
  EXPECT_EQ(Px(80, 50), ColorToRGB(PatternAt(20, 15)));
}

// A vertical gradient from white to blue runs as one ramp through the normal cells (lines off)
// and on through the empty area below the last row: no step between neighbouring pixel rows.
TEST_F(NeoStringGridBackground, VerticalGradientIsOneRampThroughCellsAndEmptyArea) {
  Make();
  SetGridOptions({}, {goHorzLine, goVertLine});
  Back()->SetDisplay(bdGradientVert);
  Back()->SetColor(clWhite);
  Back()->SetColorTo(clBlue);
  ShowGrid();
  const Integer x = Inner(2, 1).left + 10;
  const Integer top = Inner(2, 1).top;
  COLORREF above = Px(x, top);
  const Integer fade = 255 - 255 * top / 250;
  EXPECT_TRUE(Near(above, RGB(fade, fade, 255), 3));
  for (Integer y = top + 1; y < 250; ++y) {
    const COLORREF here = Px(x, y);
    ASSERT_TRUE(Near(above, here, 2)) << "step at y = " << y;
    above = here;
  }
  EXPECT_TRUE(Near(Px(x, 249), ColorToRGB(clBlue), 6));
}

// The empty area: the strip right of the last column and the one below the last row when they
// are in view, less the search footer's height under a visible floating footer; nothing for a
// gradient without ColorTo.
TEST_F(NeoStringGridBackground, EmptyAreaCoversWhatLiesBeyondTheCells) {
  struct TCase {
    const char* Name;
    Integer Cols, Rows, LeftCol;
    bool Footer;
    TColor ColorTo;
    TPoint Painted, Plain;   // client points: the gradient's share or not; (-1, -1) for none
  } cases[] = {
      {"narrow and short", 3, 3, -1, false, clBlue, {300, 40}, {-1, -1}},
      {"wide, not scrolled", 12, 3, -1, false, clBlue, {390, 200}, {-1, -1}},
      {"wide, scrolled to the end", 12, 3, 4, false, clBlue, {390, 200}, {-1, -1}},
      {"floating footer", 3, 3, -1, true, clBlue, {300, 250 - 35}, {300, 250 - 34}},
      {"no ColorTo", 3, 3, -1, false, clNone, {-1, -1}, {300, 40}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Make(c.Cols, c.Rows);
    G->SetColor(clWhite);
    Back()->SetDisplay(bdGradientHorz);
    Back()->SetColor(clRed);
    Back()->SetColorTo(c.ColorTo);
    if (c.Footer) G->GetFloatingFooter()->SetVisible(true);
    ShowGrid();
    if (c.LeftCol >= 0) {
      G->SetLeftCol(c.LeftCol);
      Pump();
      ASSERT_GT(G->CellRect(c.Cols - 1, 1).right, 0) << "the last column is in view";
    }
    if (c.Painted.x >= 0) {
      EXPECT_NE(Px(c.Painted.x, c.Painted.y), ColorToRGB(clWhite));
    }
    if (c.Plain.x >= 0) {
      EXPECT_EQ(Px(c.Plain.x, c.Plain.y), ColorToRGB(clWhite));
    }
    delete Form;
    Form = nullptr;
  }
}

// An empty picture paints nothing and a one-pixel picture covers the cells with its colour;
// neither raises from the paint.
TEST_F(NeoStringGridBackground, EmptyAndOnePixelPictures) {
  Make();
  G->SetColor(clWhite);
  TBitmap empty;
  SetPicture(&empty);
  ShowGrid();
  EXPECT_EQ(Px(Inner(2, 2).left + 3, Inner(2, 2).top + 3), ColorToRGB(clWhite));
  auto dot = Pattern(1, 1);
  for (TBackGroundDisplay d : {bdTile, bdFixed}) {
    SetPicture(dot.get(), d);
    Back()->SetLeft(Inner(2, 2).left + 3);
    Back()->SetTop(Inner(2, 2).top + 3);
    G->Invalidate();
    Pump();
    EXPECT_EQ(Px(Inner(2, 2).left + 3, Inner(2, 2).top + 3), ColorToRGB(PatternAt(0, 0))) << d;
    EXPECT_EQ(Px(Inner(2, 2).left + 4, Inner(2, 2).top + 3) == ColorToRGB(PatternAt(0, 0)), d == bdTile) << d;
  }
}

}  // namespace grid_background_test
