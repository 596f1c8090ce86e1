// What the base grid paints (against golden pictures: exact off the text, 2 per channel for
// anti-aliased text) and how keys and wheel move over merged blocks.
#include <cstdlib>

#include "lib/grid/core/testsupport/BaseGridTestSupport.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/win/PaintCount.h"
#include "platform/win/Surface.h"

namespace {

class BaseGridView : public TGridTest<TTestGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 400, .FormHeight = 260, .Bounds = {0, 0, 340, 200}});
    G->SetScrollBars(ssNone);
    G->SetColCount(6);
    G->SetRowCount(8);
    for (Integer r = 0; r < 8; ++r)
      for (Integer c = 0; c < 6; ++c) G->SetCells(c, r, IntToStr(r * 10 + c));
    ShowGrid();
  }

  std::uint32_t Pixel(Integer X, Integer Y) {
    COLORREF c = Headless::ClientPixel(G->GetHandle(), X, Y);
    return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
  }
  static std::uint32_t Rgb(TColor C) {
    COLORREF c = static_cast<COLORREF>(ColorToRGB(C));
    return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
  }

  void ExpectGolden(const std::string& Name) {
    ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/grid/" + Name, Name.c_str());
  }

};

TEST_F(BaseGridView, AMergedBlockIsDrawnOncePerPassAsOneRectangle) {
  G->MergeCells(2, 2, 3, 1);
  G->SetCellEx(2, 2, u"block");
  for (int pass = 0; pass < 2; ++pass) {
    G->Drawn.clear();
    G->Invalidate();
    Pump();
    EXPECT_EQ(G->DrawnAt(3, 2).size() + G->DrawnAt(4, 2).size(), 0u);
    ASSERT_EQ(G->DrawnAt(2, 2).size(), 1u) << "pass " << pass;
    TRect block = G->CellRect(2, 2);
    EXPECT_EQ(block.right - block.left, 3 * G->GetDefaultColWidth());
    InflateRect(&block, -1, -1);
    EXPECT_EQ(G->DrawnAt(2, 2)[0], block);
  }
  // Only the block's last cell in the area to paint: the whole block is drawn, from its base.
  G->Drawn.clear();
  TRect last = G->TCustomGrid::CellRect(4, 2);
  InvalidateRect(G->GetHandle(), &last, TRUE);
  Pump();
  ASSERT_EQ(G->Drawn.size(), 1u);
  EXPECT_EQ(G->Drawn.begin()->first, (std::pair<Integer, Integer>{2, 2}));
}

TEST_F(BaseGridView, WithAHiddenColumnTheBlockIsDrawnAtItsDisplayColumn) {
  G->Hidden = {1};   // data column 1 hidden: display column 2 shows data column 3
  G->SetColCount(10);
  G->MergeCells(3, 2, 3, 1);
  G->SetCellEx(3, 2, u"shown");
  G->SetLeftCol(3);   // the base cell's display column scrolled out
  G->Drawn.clear();
  G->Invalidate();
  Pump();
  ASSERT_EQ(G->DrawnAt(2, 2).size(), 1u);
  EXPECT_TRUE(G->DrawnAt(3, 2).empty() && G->DrawnAt(4, 2).empty());
  TRect block = G->CellRect(2, 2);
  EXPECT_EQ(block.right - block.left, 3 * G->GetDefaultColWidth());
  InflateRect(&block, -1, -1);
  EXPECT_EQ(G->DrawnAt(2, 2)[0], block);
}

TEST_F(BaseGridView, ABlockHalfUnderTheFixedColumnIsClippedAtItsEdge) {
  G->SetColCount(12);
  G->MergeCells(2, 2, 2, 2);
  G->SetCellEx(2, 2, u"half");
  G->Fill[std::pair{2, 2}] = clAqua;
  G->SetLeftCol(3);
  Pump();
  TRect block = G->CellRect(3, 2);
  EXPECT_LT(block.left, G->FixedColsWidth());
  Integer y = block.top + 5;
  EXPECT_EQ(Pixel(G->FixedColsWidth() + 3, y), Rgb(clAqua));
  EXPECT_NE(Pixel(G->FixedColsWidth() - 5, y), Rgb(clAqua));
  ExpectGolden("basegrid-merged-clip.png");
}

TEST_F(BaseGridView, SelectionStylesFocusedAndNot) {
  SetGridOptions({goRangeSelect});
  G->SetSelection(TGridRect{1, 1, 3, 2});
  const std::pair<TGridSelectionStyle, const char*> styles[] = {
      {ssDefault, "default"}, {ssVista, "vista"}, {ssWin7, "win7"}, {ssOffice2007, "office2007"}};
  for (auto [style, name] : styles) {
    G->SetSelectionStyle(style);
    G->SetFocus();
    ExpectGolden(std::string("basegrid-select-") + name + "-focused.png");
    ::SetFocus(Form->GetHandle());
    ExpectGolden(std::string("basegrid-select-") + name + "-unfocused.png");
  }
  // The unfocused shape is grey whatever the style; the focused Win7 one has its own fill.
  G->SetSelectionStyle(ssWin7);
  Pump();
  TRect mid = G->CellRect(2, 1);
  EXPECT_EQ(Pixel(mid.left + 5, mid.top + 2), 0xF8F8F8u);
  G->SetFocus();
  Pump();
  EXPECT_EQ(Pixel(mid.left + 5, mid.top + 2), Rgb(0xFCEBDC));
}

TEST_F(BaseGridView, HoverAndActiveRows) {
  G->SetHoverRow(true);
  G->FHoverRowIdx = 4;
  G->SetHoverRowColor(clLime);
  G->SetActiveRowShow(true);
  G->SetActiveRowColor(clYellow);
  G->SetFocus();
  G->SetCol(2);
  G->SetRow(2);
  G->Invalidate();
  Pump();
  TRect other = G->CellRect(4, 2), current = G->CellRect(2, 2), hovered = G->CellRect(3, 4);
  EXPECT_EQ(Pixel(other.left + 3, other.top + 3), Rgb(clYellow));
  EXPECT_NE(Pixel(current.left + 3, current.top + 3), Rgb(clYellow));
  EXPECT_EQ(Pixel(hovered.left + 3, hovered.top + 3), Rgb(clLime));
  // The active row wins over the hover on the same row.
  G->FHoverRowIdx = 2;
  G->Invalidate();
  ExpectGolden("basegrid-hover-active.png");
  EXPECT_EQ(Pixel(other.left + 3, other.top + 3), Rgb(clYellow));
  // With row select the whole row takes the active colours.
  SetGridOptions({goRowSelect});
  Pump();
  EXPECT_EQ(Pixel(current.left + 3, current.top + 3), Rgb(clYellow));
}

TEST_F(BaseGridView, WideGridLinesAndTheirContentRectangle) {
  G->SetGridLineWidth(3);
  EXPECT_EQ(G->TCustomGrid::GetGridLineWidth(), 0);
  G->Drawn.clear();
  Pump();
  ExpectGolden("basegrid-linewidth3.png");
  TRect cell = G->CellRect(2, 3);
  Integer x = cell.left + 20;
  EXPECT_EQ(Pixel(x, cell.bottom - 2), 0xC0C0C0u);
  EXPECT_NE(Pixel(x, cell.bottom - 5), 0xC0C0C0u);
  TRect content = cell;
  InflateRect(&content, -3, -3);
  ASSERT_FALSE(G->DrawnAt(2, 3).empty());
  EXPECT_EQ(G->DrawnAt(2, 3).back(), content);
}

// A cell paints each of its pixels once: its fill leaves out what its own grid lines cover, with
// any of the lines (the fixed and the normal ones apart), in scrolling and fixed cells, plain or in
// the active row's faced gradient.
TEST_F(BaseGridView, ACellPaintsEachOfItsPixelsOnce) {
  G->SetActiveRowShow(true);
  G->SetActiveRowColor(0xF0E0D0);
  G->SetActiveRowColorTo(0xC08040);
  G->SetActiveRowMirrorColor(0x80C0F0);
  G->SetActiveRowMirrorColorTo(0x4080C0);
  const TGridOptions lines{goHorzLine, goVertLine, goFixedHorzLine, goFixedVertLine};
  const struct {
    const char* Name;
    TGridOptions Lines;
  } cases[] = {{"both", lines},
               {"vertical", TGridOptions{goVertLine, goFixedVertLine}},
               {"horizontal", TGridOptions{goHorzLine, goFixedHorzLine}},
               {"none", TGridOptions{}},
               {"fixed horizontal and normal vertical", TGridOptions{goFixedHorzLine, goVertLine}},
               {"fixed vertical and normal horizontal", TGridOptions{goFixedVertLine, goHorzLine}}};
  // A scrolling cell, one of the fixed column, one of the fixed row, one of the active row.
  const std::pair<Integer, Integer> cells[] = {{2, 3}, {0, 3}, {2, 0}, {3, G->GetRow()}};
  const HWND h = G->GetHandle();
  for (const auto& c : cases) {
    G->SetOptions(G->GetOptions() - lines + c.Lines);
    Pump();
    for (auto [col, row] : cells) {
      const TRect cell = G->TCustomGrid::CellRect(col, row);
      TPaintCount count;
      InvalidateRect(h, &cell, FALSE);
      UpdateWindow(h);
      EXPECT_EQ(count.Pixels(), static_cast<std::uint64_t>((cell.right - cell.left) * (cell.bottom - cell.top)))
          << c.Name << " lines, cell " << col << ", " << row;
    }
  }
}

TEST_F(BaseGridView, AHiddenLastRowIsABlankAreaOutOfReach) {
  G->Drawn.clear();
  G->SetHideLastRow(true);
  G->SetFocus();
  Pump();
  ExpectGolden("basegrid-hidelastrow.png");
  TRect last = G->CellRect(2, 7);
  EXPECT_EQ(Pixel(last.left + 10, last.top + 10), Rgb(G->GetColor()));
  EXPECT_FALSE(G->DrawnAt(2, 6).empty());
  EXPECT_TRUE(G->DrawnAt(2, 7).empty());
  Press(VK_NEXT);
  EXPECT_EQ(G->GetRow(), 6);
  Press(VK_DOWN);
  EXPECT_EQ(G->GetRow(), 6);
  Chord(VK_CONTROL, VK_END);
  EXPECT_EQ(G->GetRow(), 6);
}

class BaseGridKeys : public BaseGridView, public ::testing::WithParamInterface<bool> {};

// Blocks (display columns): A at columns 2..3, rows 2..3; B a 1 x 1 merge at column 5, row 2.
TEST_P(BaseGridKeys, KeysAndWheelStepOverMergedBlocks) {
  if (GetParam()) G->Hidden = {1};   // data column 1 hidden: display column d is data d + 1 from 1 on
  G->SetColCount(8);
  G->SetRowCount(12);
  Integer shift = GetParam() ? 1 : 0;
  G->MergeCells(2 + shift, 2, 2, 2);
  G->MergeCells(5 + shift, 2, 1, 1);
  G->SetFocus();
  G->SetCol(1);
  G->SetRow(2);
  struct Step {
    UINT Key;
    Integer Col, Row;
  };
  const Step steps[] = {
      {VK_RIGHT, 2, 2}, {VK_RIGHT, 4, 2}, {VK_RIGHT, 5, 2}, {VK_RIGHT, 6, 2}, {VK_LEFT, 5, 2}, {VK_LEFT, 4, 2},
      {VK_LEFT, 2, 2},  {VK_DOWN, 2, 4},  {VK_UP, 2, 2},    {VK_UP, 2, 1},    {VK_DOWN, 2, 2}, {VK_RIGHT, 4, 2},
      {VK_RIGHT, 5, 2}, {VK_DOWN, 5, 3},  {VK_UP, 5, 2},    {VK_LEFT, 4, 2},  {VK_DOWN, 4, 3}, {VK_LEFT, 2, 2},
  };
  for (const Step& s : steps) {
    Press(s.Key);
    EXPECT_EQ(G->GetCol(), s.Col) << "key " << s.Key << " to " << s.Col << "," << s.Row;
    EXPECT_EQ(G->GetRow(), s.Row) << "key " << s.Key << " to " << s.Col << "," << s.Row;
  }
  // A non-base cell made current in code: Up and Left step off the block from there.
  G->SetCol(3);
  G->SetRow(3);
  Press(VK_UP);
  EXPECT_EQ(G->GetRow(), 1);
  EXPECT_EQ(G->GetCol(), 3);
  G->SetCol(3);
  G->SetRow(3);
  Press(VK_LEFT);
  EXPECT_EQ(G->GetCol(), 1);
  EXPECT_EQ(G->GetRow(), 3);

  // The wheel: down into the block lands on its base, the next notch below it, up back to the base.
  G->SetCol(2);
  G->SetRow(1);
  TPoint p = ScreenPoint(G, 100, 100);
  const Integer rows[] = {2, 4, 5};
  for (Integer want : rows) {
    Headless::Wheel(p.x, p.y, -1);
    Pump();
    EXPECT_EQ(G->GetRow(), want);
  }
  Headless::Wheel(p.x, p.y, 2);
  Pump();
  EXPECT_EQ(G->GetRow(), 2);
  EXPECT_EQ(G->GetCol(), 2);
}

INSTANTIATE_TEST_SUITE_P(HiddenColumns, BaseGridKeys, ::testing::Bool());

TEST(BaseGridGeometry, CellRectsOfAMillionRowsComeFromTheOffsetIndex) {
  Headless::Use();
  TForm* form = new TForm(Application);
  form->SetBounds(0, 0, 500, 400);
  auto* grid = new TTestGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, 400, 300);
  grid->SetRowCount(1000000);
  grid->SetColCount(5);
  grid->SetRowHeights(10, 40);
  grid->SetColWidths(1, 30);
  grid->SetTopRow(999990);
  grid->MergeCells(1, 999985, 2, 7);   // base row scrolled out above
  TRect block = grid->CellRect(2, 999991);   // the block's last cell
  TRect inView = grid->TCustomGrid::CellRect(1, 999991);
  EXPECT_EQ(block.left, inView.left);
  EXPECT_EQ(block.right, inView.left + 30 + grid->GetDefaultColWidth());
  EXPECT_EQ(block.bottom, inView.bottom);
  EXPECT_EQ(block.top, inView.bottom - 7 * grid->GetDefaultRowHeight());
  // A fixed row keeps its place; a scrolling cell is placed after the fixed cells.
  for (Integer c = 0; c < 5; ++c) {
    EXPECT_EQ(grid->VirtualCellRect(c, 0), grid->TCustomGrid::CellRect(c, 0)) << c;
    EXPECT_EQ(grid->VirtualCellRect(c, 999995), grid->TCustomGrid::CellRect(c, 999995)) << c;
  }
  EXPECT_EQ(grid->CellSize(1, 999985).y, 7 * grid->GetDefaultRowHeight());
  delete form;
  Headless::Reset();
}

}  // namespace
