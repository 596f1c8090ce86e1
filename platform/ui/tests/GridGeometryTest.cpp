// Grid geometry: cell rectangles, hit-testing, visible counts and offsets, with fixed cells, custom
// sizes, line widths, a shortened client rectangle and right to left.
#include <functional>
#include <random>

#include "platform/ui/testsupport/UiTestSupport.h"

#include "platform/ui/Grids.h"

namespace {

// A grid whose client rectangle stops Cut pixels above the bottom, as a grid with a panel there.
class TShortGrid : public TStringGrid {
public:
  using TStringGrid::TStringGrid;
  Integer Cut = 0;
  TRect GetClientRect() override {
    TRect r = TStringGrid::GetClientRect();
    r.bottom = std::max(r.top, r.bottom - Cut);
    return r;
  }
};

class GridGeometryTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Form = NewForm(500, 400);
    Grid = new TShortGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBorderStyle(bsNone);
    Grid->SetScrollBars(ssNone);
    Grid->SetBounds(0, 0, 400, 300);
    Grid->SetColCount(10);
    Grid->SetRowCount(20);
    Form->Show();
    Pump();
  }
  TForm* Form = nullptr;
  TShortGrid* Grid = nullptr;
};

TEST_F(GridGeometryTest, CellRectsAndHitsFollowSizesAndLines) {
  struct Case {
    Integer LineWidth;
    Integer Col, Row;
    TRect Rect;
  };
  // Default 64 x 24 cells; a line after each cell; column 2 is 100 wide, row 3 is 40 high.
  Grid->SetColWidths(2, 100);
  Grid->SetRowHeights(3, 40);
  const Case cases[] = {
      {1, 0, 0, {0, 0, 64, 24}},        {1, 1, 1, {65, 25, 129, 49}},    {1, 2, 3, {130, 75, 230, 115}},
      {1, 3, 4, {231, 116, 295, 140}},  {0, 1, 1, {64, 24, 128, 48}},    {0, 2, 3, {128, 72, 228, 112}},
      {3, 1, 1, {67, 27, 131, 51}},     {3, 3, 4, {237, 124, 301, 148}}, {1, 10, 0, {0, 0, 0, 0}},
      {1, 0, 20, {0, 0, 0, 0}},         {1, -1, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Grid->SetGridLineWidth(c.LineWidth);
    TRect r = Grid->CellRect(c.Col, c.Row);
    EXPECT_EQ(r, c.Rect) << "cell " << c.Col << "," << c.Row << " lines " << c.LineWidth;
    if (r.right > r.left) {
      // Every corner of the cell and the line after it hit the cell.
      Integer col, row;
      Grid->MouseToCell(r.left, r.top, col, row);
      EXPECT_EQ((TPoint{col, row}), (TPoint{c.Col, c.Row}));
      Grid->MouseToCell(r.right + c.LineWidth - 1, r.bottom + c.LineWidth - 1, col, row);
      EXPECT_EQ((TPoint{col, row}), (TPoint{c.Col, c.Row}));
    }
  }
  Grid->SetGridLineWidth(1);
  EXPECT_EQ(Grid->ColOffset(3), 64 + 1 + 64 + 1 + 100 + 1);
  EXPECT_EQ(Grid->RowOffset(4), 3 * 25 + 41);
  // Outside the cells: no cell.
  EXPECT_EQ(Grid->MouseCoord(-1, 10), (TGridCoord{-1, -1}));
  EXPECT_EQ(Grid->MouseCoord(10, -3), (TGridCoord{-1, -1}));
  Grid->SetColCount(3);   // the cells end at 231, the client goes on to 400
  EXPECT_EQ(Grid->MouseCoord(300, 10), (TGridCoord{-1, -1}));
}

TEST_F(GridGeometryTest, VisibleCountsAndScrolledCells) {
  // 300 pixels high: a fixed row of 25, then rows of 25: 11 whole rows, the 12th cut.
  EXPECT_EQ(Grid->GetVisibleRowCount(), 11);
  EXPECT_EQ(Grid->GetVisibleColCount(), 5);   // (400 - 65) / 65
  Grid->SetFixedRows(3);
  EXPECT_EQ(Grid->GetVisibleRowCount(), 9);
  Grid->Cut = 100;   // a panel over the lower 100 pixels
  EXPECT_EQ(Grid->GetVisibleRowCount(), 5);
  Grid->Cut = 0;
  Grid->SetFixedRows(1);

  Grid->SetTopRow(5);
  EXPECT_EQ(Grid->CellRect(1, 4), TRect());                          // scrolled out
  EXPECT_EQ(Grid->CellRect(1, 5), (TRect{65, 25, 129, 49}));         // just under the fixed row
  EXPECT_EQ(Grid->CellRect(0, 0), (TRect{0, 0, 64, 24}));            // fixed cells stay
  EXPECT_EQ(Grid->MouseCoord(70, 30), (TGridCoord{1, 5}));
  EXPECT_EQ(Grid->MouseCoord(70, 10), (TGridCoord{1, 0}));

  // Right to left: columns run from the right edge.
  Grid->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Grid->CellRect(0, 0), (TRect{336, 0, 400, 24}));
  EXPECT_EQ(Grid->CellRect(1, 5), (TRect{271, 25, 335, 49}));
  EXPECT_EQ(Grid->MouseCoord(399, 0), (TGridCoord{0, 0}));
  EXPECT_EQ(Grid->MouseCoord(334, 30), (TGridCoord{1, 5}));
  EXPECT_EQ(Grid->MouseCoord(335, 30), (TGridCoord{0, 5}));   // the line left of column 0
}

TEST_F(GridGeometryTest, ScalingScalesDefaultAndCustomSizes) {
  Grid->SetColWidths(2, 100);
  Grid->ScaleBy(3, 2);
  EXPECT_EQ(Grid->GetDefaultColWidth(), 96);
  EXPECT_EQ(Grid->GetDefaultRowHeight(), 36);
  EXPECT_EQ(Grid->GetColWidths(2), 150);
  EXPECT_EQ(Grid->GetColWidths(3), 96);
}

TEST_F(GridGeometryTest, MillionRowsWithCustomHeights) {
  Grid->SetRowCount(1000000);
  for (Integer r = 1; r < 1000000; r += 1000) Grid->SetRowHeights(r, 10);   // every 1000th row is short
  Int64 expected = 25 + 999 * 25 + 11;   // rows 0 .. 1000: 999 default ones and row 1 at 10 + line
  EXPECT_EQ(Grid->RowOffset(1001), expected);
  std::vector<Integer> tops;
  Grid->OnTopLeftChanged = [&](TObject*) { tops.push_back(Grid->GetTopRow()); };
  Grid->SetTopRow(999990);
  EXPECT_EQ(tops, (std::vector<Integer>{999990}));
  EXPECT_EQ(Grid->CellRect(1, 999990), (TRect{65, 25, 129, 49}));
  EXPECT_EQ(Grid->MouseCoord(70, 60), (TGridCoord{1, 999991}));
  EXPECT_EQ(Grid->GetVisibleRowCount(), 10);   // the last ten rows, the view not full
  Grid->SetRow(999999);
  EXPECT_EQ(Grid->GetRow(), 999999);
  Grid->SetRowHeights(999001, 24);   // the short row near the end grows back
  EXPECT_EQ(Grid->RowOffset(1000000) - Grid->RowOffset(999000), 1000 * 25);
}

// Sizes and counts set before the window exists, while it is made (a handler of its creation) or
// after a canvas request made it early, all read back as set.
class TCreationSizedGrid : public TStringGrid {
public:
  using TStringGrid::TStringGrid;
  std::function<void()> OnCreateWnd;

protected:
  void CreateWnd() override {
    TStringGrid::CreateWnd();
    if (OnCreateWnd) OnCreateWnd();
  }
};

TEST(GridSizesAroundCreation, SetBeforeDuringOrAfterTheWindowReadBack) {
  Headless::Use();
  auto apply = [](TStringGrid* G) {
    G->SetColCount(7);
    G->SetRowCount(9);
    G->SetColWidths(1, 120);
    G->SetColWidths(6, 33);
    G->SetRowHeights(2, 40);
  };
  enum TWhen { Before, During, After };
  for (TWhen when : {Before, During, After}) {
    SCOPED_TRACE(when == Before ? "before" : when == During ? "during" : "after");
    auto* form = new TForm(Application);
    form->SetBounds(100, 100, 500, 400);
    auto* grid = new TCreationSizedGrid(form);
    if (when == Before) apply(grid);
    if (when == During) grid->OnCreateWnd = [grid, &apply] { apply(grid); };
    grid->SetParent(form);
    grid->GetCanvas()->TextWidth(u"x");   // a canvas request makes the window
    ASSERT_TRUE(grid->HandleAllocated());
    if (when == After) apply(grid);
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(grid->GetColCount(), 7);
    EXPECT_EQ(grid->GetRowCount(), 9);
    EXPECT_EQ(grid->GetColWidths(1), 120);
    EXPECT_EQ(grid->GetColWidths(6), 33);
    EXPECT_EQ(grid->GetColWidths(2), 64);
    EXPECT_EQ(grid->GetRowHeights(2), 40);
    EXPECT_EQ(grid->CellRect(2, 0).left, 64 + 1 + 120 + 1);
    delete form;
  }
  Headless::Reset();
}

// Growing the heights adds to every positive height that stays positive; the rows without a height
// of their own follow the default, rows added later too, and the offsets stay the sums.
TEST_F(GridGeometryTest, GrowingRowHeightsMovesTheDefaultAndTheOwnHeights) {
  Grid->SetRowCount(1000);
  Grid->SetDefaultRowHeight(20);
  const std::vector<std::pair<Integer, Integer>> own = {{3, 40}, {4, 2}, {5, 0}, {6, -1}, {7, 20}};
  for (auto [row, height] : own) Grid->SetRowHeights(row, height);
  Grid->MoveRow(3, 8);   // an own height moves with its row
  auto reference = [&](Integer Delta) {
    std::vector<Integer> heights;
    for (Integer r = 0; r < Grid->GetRowCount(); ++r) {
      Integer h = Grid->GetRowHeights(r);
      heights.push_back(h > 0 && h + Delta > 0 ? h + Delta : h);
    }
    return heights;
  };
  for (Integer delta : {3, -5, -20, 22}) {
    SCOPED_TRACE(delta);
    std::vector<Integer> want = reference(delta);
    Integer defaultWant = Grid->GetDefaultRowHeight() + delta > 0 ? Grid->GetDefaultRowHeight() + delta : Grid->GetDefaultRowHeight();
    Grid->GrowRowHeights(delta);
    EXPECT_EQ(Grid->GetDefaultRowHeight(), defaultWant);
    Int64 offset = 0;
    for (Integer r = 0; r < Grid->GetRowCount(); ++r) {
      ASSERT_EQ(Grid->GetRowHeights(r), want[static_cast<std::size_t>(r)]) << "row " << r;
      ASSERT_EQ(Grid->RowOffset(r), offset) << "row " << r;
      offset += std::max(want[static_cast<std::size_t>(r)], 0) + Grid->GetGridLineWidth();
    }
  }
  Grid->SetRowCount(1200);
  EXPECT_EQ(Grid->GetRowHeights(1100), Grid->GetDefaultRowHeight());
  EXPECT_EQ(Grid->GetRowHeights(8), 40 + 3 - 5 - 20 + 22);
}

// The cell at each offset is the last one whose start does not pass it, as a walk over the cells
// finds it: with own sizes, hidden (negative) ones, cells following a default that grows, and
// fixed cells with lines of their own.
TEST(GridAxis, CellAtFindsTheCellAWalkFinds) {
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    grids::TGridAxis axis;
    const auto count = static_cast<Integer>(1 + random() % 300);
    axis.SetCount(count);
    axis.SetDefaultSize(static_cast<Integer>(random() % 30) - 2);
    axis.SetLines(static_cast<Integer>(random() % 4), static_cast<Integer>(random() % 3),
                  static_cast<Integer>(random() % 3));
    for (Integer k = 0; k < count / 3; ++k)
      axis.SetSize(static_cast<Integer>(random() % count), static_cast<Integer>(random() % 40) - 5);
    if (round % 2) axis.Grow(3);
    const Int64 end = axis.Offset(count);
    EXPECT_EQ(axis.CellAt(-1), -1);
    Integer walked = 0;
    for (Int64 pixel = 0; pixel < end; ++pixel) {
      while (walked + 1 < count && axis.Offset(walked + 1) <= pixel) ++walked;
      ASSERT_EQ(axis.CellAt(pixel), walked) << "round " << round << ", pixel " << pixel;
    }
    EXPECT_EQ(axis.CellAt(end), count);
  }
}

}  // namespace
