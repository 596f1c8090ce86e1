// Scroll bars in cells on screen: the bar painted inside the cell's right edge, the text moved up by
// its position, and a bar with an automatic range that follows the cell's text.
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/SysUtils.h"

namespace cell_scroll_bar_paint_test {

class CellScrollBarPaint : public TGridTest<> {
protected:
  // Column 1 of 120 pixels, rows of 30; cell (1, 1) holds four lines under a scroll bar.
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.Bounds = {0, 0, 300, 160}, .ColCount = 3, .RowCount = 4, .ColWidth = 120, .RowHeight = 30});
    G->SetBorderStyle(bsNone);
    G->SetMultilineCells(true);
    G->SetColWidths(0, 30);
    G->SetCells(1, 1, u"Alpha\nBravo\nCharlie\nDelta");
    G->AddScrollBar(1, 1, true);
    // The current cell elsewhere: the scrolled cell shows no selection.
    G->SetCol(2);
    G->SetRow(3);
    ShowGrid();
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
  // The pixels of R row by row.
  std::vector<COLORREF> Pixels(const TRect& R) {
    std::vector<COLORREF> out;
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x) out.push_back(Px(x, y));
    return out;
  }
  void ScrollTo(Integer Position) {
    G->SetScrollPosition(1, 1, Position);
    G->Invalidate();
    Pump();
  }
};

// The automatic range is the height of the wrapped text, the page the row's height; a new text
// takes the range along.
TEST_F(CellScrollBarPaint, AutomaticRangeFollowsTheText) {
  const TScrollProp prop = G->GetScrollProp(1, 1);
  EXPECT_EQ(prop.PageSize, 30);
  EXPECT_EQ(prop.Range, G->GetCellTextSize(1, 1, true, true).cy);
  EXPECT_GE(prop.Range, 4 * G->GetCanvas()->TextHeight(u"gh"));

  G->SetCellEx(1, 1, u"One\nTwo\nThree\nFour\nFive\nSix\nSeven");
  EXPECT_GE(G->GetScrollProp(1, 1).Range, 7 * G->GetCanvas()->TextHeight(u"gh"));

  // A bar with a fixed range keeps what it was given.
  G->SetCells(2, 1, u"Alpha\nBravo\nCharlie");
  G->AddScrollBar(2, 1, false);
  G->SetCellEx(2, 1, u"One\nTwo\nThree\nFour\nFive\nSix");
  EXPECT_EQ(G->GetScrollProp(2, 1).Range, 100);
}

// The bar fills the cell's right edge, the text stays left of it, and a position of one line
// shows the text one line higher, clipped to the cell.
TEST_F(CellScrollBarPaint, BarPaintedAndTextMovedByItsPosition) {
  const TRect cell = G->CellRect(1, 1);
  const Integer barWidth = G->St().GetPaintScrollBar()->GetWidth();
  ASSERT_GT(barWidth, 0);
  const COLORREF background = Px(cell.left + 2, cell.bottom - 2);
  // The bar: its arrows and track differ from the cell's background down its whole height.
  Integer barPixels = 0;
  for (Integer y = cell.top + 1; y < cell.bottom - 1; ++y)
    if (Px(cell.right - barWidth / 2 - 1, y) != background) ++barPixels;
  EXPECT_GT(barPixels, (cell.bottom - cell.top) / 2);

  const TRect text{cell.left + 1, cell.top + 1, cell.right - barWidth - 1, cell.bottom - 1};
  const std::vector<COLORREF> atTop = Pixels(text);
  const Integer line = 12;
  ScrollTo(line);
  EXPECT_EQ(G->GetScrollPosition(1, 1), line);
  const std::vector<COLORREF> scrolled = Pixels(text);
  ASSERT_NE(scrolled, atTop);
  const Integer width = text.right - text.left, height = text.bottom - text.top;
  for (Integer y = 0; y + line < height; ++y)
    for (Integer x = 0; x < width; ++x)
      ASSERT_EQ(scrolled[y * width + x], atTop[(y + line) * width + x]) << x << "," << y;

  // A page as large as the range needs no bar: the text keeps the whole cell.
  G->SetScrollProp(1, 1, TScrollProp{400, 100});
  ScrollTo(0);
  EXPECT_EQ(Px(cell.right - barWidth / 2 - 1, cell.top + (cell.bottom - cell.top) / 2), background);
}

}  // namespace cell_scroll_bar_paint_test
