// More of the cell paint on screen: the node tree's lines, a custom style's cell elements, the
// sort indicator and text of a right-to-left grid, the measured texts painted into their measured
// rectangles, and the cell font row at 1.5 (golden pictures with pixel probes).
#include <algorithm>
#include <string>

#include "lib/base/NeoXPVS.h"
#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Themes.h"
#include "platform/win/UxTheme.h"

namespace paint_steps_test {

constexpr TColor TreeRed = TColor(0x0000FF);

class NeoStringGridPaintSteps : public TGridTest<> {
protected:
  void TearDown() override {
    SetActiveStyleName(u"Windows");
    Headless::SetDpi(96);
    TGridTest::TearDown();
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  bool IsColor(Integer X, Integer Y, TColor C) { return Px(X, Y) == ColorToRGB(C); }
  // The box of the pixels in R that differ from the pixel at R's top-left (the cell's fill);
  // empty (right < left) when there are none.
  TRect Ink(const TRect& R) {
    const COLORREF fill = Px(R.left, R.top);
    TRect box{R.right, R.bottom, R.left, R.top};
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Px(x, y) != fill)
          box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                      std::max(box.bottom, y + 1)};
    return box;
  }
  // A normal cell's rectangle inside its grid lines.
  TRect Inner(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    InflateRect(&r, -G->GetGridLineWidth(), -G->GetGridLineWidth());
    return r;
  }
  void Golden(const std::string& Name) {
    ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + Name, Name.c_str());
  }
  void Repaint() {
    G->Invalidate();
    Pump();
  }
};

// Two nested nodes in column 0: rows 1-4 under the outer node, rows 2-3 under the inner one.
// Stems run at TreeX = Left + Indent + NodeIndent div 2 - NodeIndent + 2 (Left + 8 on level 1,
// Left + 20 on level 2); a last child's stem ends at the row's middle, the outer stem runs on
// through the inner block; branches run to the right edge, or to Left + Indent + 4 without
// ShowTreeFull.
TEST_F(NeoStringGridPaintSteps, TreeLinesFollowTheNodeLevels) {
  MakeGrid({.Bounds = {0, 0, 300, 200}, .ColCount = 3, .RowCount = 6, .ColWidth = 90, .RowHeight = 30});
  G->SetBorderStyle(bsNone);
  G->SetFixedCols(0);
  for (Integer r = 1; r < 6; ++r) G->SetCells(1, r, u"row " + IntToStr(r));
  G->AddNode(1, 4);
  G->AddNode(2, 2);
  G->GetCellNode()->SetTreeColor(TreeRed);
  ShowGrid();
  auto cell = [&](Integer Row) { return G->CellRect(0, Row); };
  const auto mid = [&](Integer Row) { return cell(Row).top + (cell(Row).bottom - cell(Row).top) / 2; };
  const Integer left = cell(1).left;

  // Row 3, last child of the inner node: its own stem stops at the middle, the outer one runs on.
  EXPECT_TRUE(IsColor(left + 20, cell(3).top + 3, TreeRed));
  EXPECT_FALSE(IsColor(left + 20, cell(3).bottom - 3, TreeRed));
  EXPECT_TRUE(IsColor(left + 8, cell(3).bottom - 3, TreeRed));
  // Row 4, last child of the outer node: the outer stem stops at the middle.
  EXPECT_TRUE(IsColor(left + 8, cell(4).top + 3, TreeRed));
  EXPECT_FALSE(IsColor(left + 8, cell(4).bottom - 3, TreeRed));
  // Branches to the right edge; row 5 is outside every node.
  EXPECT_TRUE(IsColor(cell(4).right - 3, mid(4), TreeRed));
  for (Integer x = cell(5).left; x < cell(5).right; ++x) ASSERT_FALSE(IsColor(x, mid(5), TreeRed)) << x;
  Golden("tree-lines.png");

  G->GetCellNode()->SetShowTreeFull(false);
  Repaint();
  EXPECT_FALSE(IsColor(cell(4).right - 3, mid(4), TreeRed));
  EXPECT_TRUE(IsColor(left + 12 + 3, mid(4), TreeRed)) << "to Left + Indent + 4";
  EXPECT_FALSE(IsColor(left + 12 + 6, mid(4), TreeRed));

  G->GetCellNode()->SetShowTree(false);
  Repaint();
  EXPECT_FALSE(IsColor(left + 8, cell(3).bottom - 3, TreeRed));
}

// Under a custom style, fixed cells take the style's fixed-cell element and a shown selection
// its selected-cell element; a fixed cell with its own colour keeps it; with the selection not
// shown a selected cell is filled flat in its brush colour instead.
TEST_F(NeoStringGridPaintSteps, CustomStyleDrawsItsCellElements) {
  ASSERT_TRUE(SetActiveStyleName(u"Carbon"));
  TColor fixedFill = clNone, selectedFill = clNone;
  ASSERT_TRUE(StyleServices()->GetElementColor(StyleServices()->GetElementDetails(tgFixedCellNormal), ecFillColor,
                                               fixedFill));
  ASSERT_TRUE(StyleServices()->GetElementColor(StyleServices()->GetElementDetails(tgCellSelected), ecFillColor,
                                               selectedFill));
  MakeGrid({.Bounds = {0, 0, 320, 130}, .ColCount = 4, .RowCount = 4, .ColWidth = 79, .RowHeight = 30});
  G->SetBorderStyle(bsNone);
  G->SetCells(1, 0, u"Fixed");
  G->SetCells(2, 2, u"Selected");
  G->GetCellProperties(3, 0)->SetBrushColor(TColor(0x00C000));
  ShowGrid(true);
  G->SetSelection(TGridRect{1, 1, 2, 2});
  Pump();
  const TRect fixed = G->CellRect(2, 0), own = G->CellRect(3, 0), selected = Inner(2, 1);
  EXPECT_TRUE(IsColor(fixed.left + 40, fixed.top + 12, fixedFill));
  EXPECT_FALSE(IsColor(own.left + 40, own.top + 12, fixedFill)) << "own colour";
  EXPECT_TRUE(IsColor(selected.right - 6, selected.top + 10, selectedFill));
  EXPECT_FALSE(IsColor(Inner(2, 3).right - 6, Inner(2, 3).top + 10, selectedFill)) << "not selected";
  Golden("style-carbon.png");

  G->SetShowSelection(false);
  Repaint();
  EXPECT_FALSE(IsColor(selected.right - 6, selected.top + 10, selectedFill));
  EXPECT_EQ(Px(selected.right - 6, selected.top + 10), Px(Inner(2, 3).right - 6, Inner(2, 3).top + 10))
      << "a hidden selection shows the cell's own fill";
}

// Right to left the cells come mirrored; inside a cell the text rectangle turns about the cell's
// middle (a top-left-only offset moves to the right) and the sort indicator lands where the
// left-to-right grid's indicator mirrors to, less its own 11 pixels: 22 left of the header's
// right edge.
TEST_F(NeoStringGridPaintSteps, RightToLeftTextAndSortIndicator) {
  MakeGrid({.Bounds = {0, 0, 320, 100}, .ColCount = 4, .RowCount = 3, .ColWidth = 79, .RowHeight = 30});
  G->SetBorderStyle(bsNone);
  G->SetFixedCols(0);
  G->SetXYOffset(TPoint{12, 2});
  G->SetXYOffsetTopLeftOnly(true);
  G->SetCells(2, 1, u"text");
  TSortSettings* sort = G->GetSortSettings();
  sort->SetShow(true);
  sort->SetColumn(1);
  sort->SetDirection(sdAscending);
  ShowGrid();
  const Integer ltrTextLeft = Ink(Inner(2, 1)).left;
  EXPECT_GE(ltrTextLeft, Inner(2, 1).left + 12);

  G->SetBiDiMode(bdRightToLeft);
  ASSERT_TRUE(G->UseRightToLeftAlignment());
  Repaint();
  const TRect text = Inner(2, 1);
  ASSERT_GT(G->CellRect(0, 0).left, G->CellRect(1, 0).left) << "mirrored columns";
  const TRect ink = Ink(text);
  EXPECT_GE(ink.left, text.left);
  EXPECT_LE(ink.right, text.right - 12) << "the offset is on the right";
  EXPECT_LT(ink.left, text.left + 12);

  const TRect header = G->CellRect(1, 0);
  const Integer x = header.right - 1 - 22, y = header.top + 1 + 8;
  EXPECT_TRUE(IsColor(x, y + 4, clWhite));
  EXPECT_TRUE(IsColor(x, y - 4, 0x808080));
  Golden("sort-rtl.png");
}

// The measure table's texts painted into cells of exactly their measured width (and a wide cell
// for comparison, column 0) draw the same ink: nothing cut, no ellipsis, the ink inside the cell.
TEST_F(NeoStringGridPaintSteps, MeasuredTextsFitTheirMeasuredCells) {
  MakeGrid({.Bounds = {0, 0, 620, 260}, .ColCount = 3, .RowCount = 7, .ColWidth = 90, .RowHeight = 24});
  G->SetBorderStyle(bsNone);
  G->SetFixedCols(0);
  G->SetFixedRows(0);
  G->SetColWidths(0, 300);
  G->SetMultilineCells(true);
  G->SetURLShow(true);
  G->SetEnhTextSize(true);
  const String texts[] = {u"Hello", u"Hi\r\nWorld wide", u"http://example.com/a", u"<b>Hello</b> more",
                          u"{\\rtf1\\ansi {\\b Hello} rich}"};
  ShowGrid();
  // Row 0 holds the current cell.
  for (Integer r = 1; r < 6; ++r) {
    G->SetCells(0, r, texts[r - 1]);
    G->SetCells(1, r, texts[r - 1]);
    TPoint size{-1, -1};
    G->MeasureCellText(1, 1, r, false, false, false, size);
    G->SetRowHeights(r, size.y + 2 * (G->GetXYOffset().y + 2));
  }
  // Column 1 as wide as each text's measure in turn.
  for (Integer r = 1; r < 6; ++r) {
    SCOPED_TRACE(r);
    TPoint size{-1, -1};
    G->MeasureCellText(1, 1, r, false, false, false, size);
    G->SetColWidths(1, size.x + 2 * (G->GetXYOffset().x + 1) + 1);
    Pump();
    // Compared over the narrower of the two (a rich text measures its rich edit's requested width).
    TRect fitted = Inner(1, r), wide = Inner(0, r);
    fitted.right = std::min(fitted.right, G->GetClientWidth());
    const Integer width = std::min(fitted.right - fitted.left, wide.right - wide.left);
    const TRect a = Ink(TRect{fitted.left, fitted.top, fitted.left + width, fitted.bottom}),
                b = Ink(TRect{wide.left, wide.top, wide.left + width, wide.bottom});
    ASSERT_LT(a.left, a.right) << "ink drawn";
    // A rich text measures its rich edit's requested size and fills its text rectangle.
    if (r != 5) {
      EXPECT_EQ(a.right - a.left, b.right - b.left) << "same ink as in the wide cell";
      EXPECT_EQ(a.bottom - a.top, b.bottom - b.top);
    }
    EXPECT_GE(a.left, fitted.left);
    EXPECT_LE(a.right, fitted.right);
  }
}

// At 1.5 a row of five cells: no properties, properties for a colour only, a check box put into an
// empty cell, a font height of 0, and a font size of its own (14). The first four paint their text
// equally high, the last larger.
TEST_F(NeoStringGridPaintSteps, CellFontRowAtOnePointFive) {
  // The check box is drawn themed, whatever tests before this one left.
  RegisterThemeLibrary();
  NeoXPVS::LoadThemeApi();
  SetThemeActive(true);
  Headless::SetDpi(144);
  MakeGrid({.Bounds = {0, 0, 400, 60}, .ColCount = 6, .RowCount = 2, .ColWidth = 60, .RowHeight = 26});
  G->SetBorderStyle(bsNone);
  G->SetFixedRows(0);
  G->SetFixedCols(0);
  ShowGrid();
  ASSERT_DOUBLE_EQ(G->GetDPIScale(), 1.5);
  G->GetCellProperties(2, 0)->SetBrushColor(TColor(0xE0F0FF));
  G->AddCheckBox(3, 0, true, false);
  G->GetCellGraphic(3, 0)->SetCellHAlign(haRight);
  G->GetCellProperties(4, 0)->SetFontSize(0);
  G->SetFontSizes(5, 0, 14);
  for (Integer c = 1; c < 6; ++c) G->SetCells(c, 0, u"Hg");
  Repaint();
  // The text's ink, left of where the check box stands.
  auto textHeight = [&](Integer ACol) {
    const TRect r = Inner(ACol, 0);
    const TRect ink = Ink(TRect{r.left, r.top, r.left + 50, r.bottom});
    return ink.bottom - ink.top;
  };
  const Integer plain = textHeight(1);
  EXPECT_GT(plain, 0);
  for (Integer c : {2, 3, 4}) EXPECT_EQ(textHeight(c), plain) << "column " << c;
  EXPECT_GT(textHeight(5), plain);
  Golden("dpi-font-row.png");
}

}  // namespace paint_steps_test
