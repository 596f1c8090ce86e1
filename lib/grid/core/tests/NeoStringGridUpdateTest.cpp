// The grid's update bracket, its paint and erase messages and the repaint helpers, through the
// headless window system: the redraw switches the window receives, what is invalidated, what is
// painted.
#include <algorithm>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/win/Surface.h"

namespace {

class TPaintProbe : public TNeoStringGrid {
public:
  explicit TPaintProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_SETREDRAW) Redraws.push_back(static_cast<int>(Message.WParam));
    TNeoStringGrid::WndProc(Message);
  }
  std::vector<int> Redraws;
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    TNeoStringGrid::Paint();
  }
};

class NeoStringGridUpdate : public TGridTest<TPaintProbe> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 20, .RowCount = 50, .ColWidth = 60});
    for (Integer r = 0; r < 50; ++r)
      for (Integer c = 0; c < 20; ++c) G->SetCells(c, r, IntToStr(r) + u":" + IntToStr(c));
    ShowGrid();
    G->Redraws.clear();
    G->Paints = 0;
  }
  // The bounding box of what waits to be painted; empty when nothing does.
  TRect Pending() {
    RECT r{};
    if (!GetUpdateRect(G->GetHandle(), &r, FALSE)) return TRect{};
    return r;
  }
  // The cell's rectangle within the client area (what an invalidation of it leaves pending).
  TRect Visible(TRect R) {
    TRect c = Client();
    return TRect{std::max(R.left, c.left), std::max(R.top, c.top), std::min(R.right, c.right), std::min(R.bottom, c.bottom)};
  }
  TRect Client() {
    RECT r{};
    ::GetClientRect(G->GetHandle(), &r);
    return r;
  }
};

TEST_F(NeoStringGridUpdate, NestedBracketsSwitchRedrawOffAtEveryLevelAndOnOnceAtTheEnd) {
  G->BeginUpdate();
  G->BeginUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 2);
  EXPECT_TRUE(G->GetUpdating());
  EXPECT_TRUE(G->GetLockUpdate());
  for (Integer c = 0; c < 10; ++c) G->SetColWidths(c, 40 + c);
  G->EndUpdate();
  EXPECT_EQ(G->GetUpdateCount(), 1);
  EXPECT_EQ(G->Redraws, (std::vector<int>{0, 0}));
  Pump();
  EXPECT_EQ(G->Paints, 0);
  G->EndUpdate();
  EXPECT_EQ(G->Redraws, (std::vector<int>{0, 0, 1}));
  EXPECT_FALSE(G->GetUpdating());
  EXPECT_EQ(Pending(), Client());
  Pump();
  EXPECT_EQ(G->Paints, 1);
  G->EndUpdate();   // a surplus close stays at 0 and repaints again
  EXPECT_EQ(G->GetUpdateCount(), 0);
  EXPECT_EQ(G->Redraws, (std::vector<int>{0, 0, 1, 1}));
  Pump();
  EXPECT_EQ(G->Paints, 2);
}

TEST_F(NeoStringGridUpdate, BracketsCountWhetherTheGridIsVisibleOrNot) {
  struct Case {
    bool VisibleAtBegin;
    bool VisibleAtEnd;
  };
  for (Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    G->SetVisible(c.VisibleAtBegin);
    G->BeginUpdate();
    EXPECT_EQ(G->GetUpdateCount(), 1);
    G->SetVisible(c.VisibleAtEnd);
    G->EndUpdate();
    EXPECT_EQ(G->GetUpdateCount(), 0) << c.VisibleAtBegin << c.VisibleAtEnd;
    EXPECT_FALSE(G->GetUpdating());
  }
  G->SetVisible(true);
  Pump();
  G->Paints = 0;
  G->Invalidate();
  Pump();
  EXPECT_EQ(G->Paints, 1);   // it paints again
}

TEST_F(NeoStringGridUpdate, LockUpdateAndTheLightVariants) {
  G->SetLockUpdate(true);
  EXPECT_EQ(G->GetUpdateCount(), 1);
  G->SetLockUpdate(false);
  EXPECT_EQ(G->GetUpdateCount(), 0);
  EXPECT_EQ(G->Redraws, (std::vector<int>{0, 1}));
  G->StartUpdate();
  G->StartUpdate();
  EXPECT_TRUE(G->IsUpdating());
  EXPECT_FALSE(G->GetUpdating());   // the base grid's flag is left alone
  G->ResetUpdate();
  EXPECT_FALSE(G->IsUpdating());
  EXPECT_EQ(G->Redraws.size(), 2u);
}

TEST_F(NeoStringGridUpdate, PaintWhileUpdatingReturnsZeroAndDrawsNothing) {
  G->BeginUpdate();
  EXPECT_EQ(SendMessage(G->GetHandle(), WM_PAINT, 0, 0), 0);
  EXPECT_EQ(G->Paints, 0);
  EXPECT_EQ(SendMessage(G->GetHandle(), WM_ERASEBKGND, 0, 0), 0);
  G->EndUpdate();
  Pump();
  EXPECT_EQ(G->Paints, 1);
}

TEST_F(NeoStringGridUpdate, RepaintCellBoundsAreInclusiveAndFixedCellsAlwaysCount) {
  G->SetTopRow(20);
  G->SetLeftCol(5);
  Pump();
  struct Case {
    Integer Col, Row;
    bool Repainted;
  };
  Integer lastRow = G->GetTopRow() + G->GetVisibleRowCount();
  Integer lastCol = G->GetLeftCol() + G->GetVisibleColCount();
  const Case cases[] = {
      {0, 0, true},              // fixed corner while scrolled
      {0, 25, true},             // fixed column
      {7, 0, true},              // fixed row
      {6, 10, false},            // above the top row
      {3, 25, false},            // left of the left column
      {6, lastRow, true},        // one past the last fully visible row
      {6, lastRow + 1, false},
      {lastCol, 25, true},       // one past the last fully visible column
      {lastCol + 1, 25, false},
  };
  for (const Case& c : cases) {
    Pump();
    G->RepaintCell(c.Col, c.Row);
    TRect got = Pending();
    if (c.Repainted)
      EXPECT_EQ(got, Visible(G->CellRect(c.Col, c.Row))) << c.Col << "," << c.Row;
    else
      EXPECT_TRUE(got.right <= got.left) << c.Col << "," << c.Row;
  }
}

TEST_F(NeoStringGridUpdate, RepaintRowColAndRect) {
  Pump();
  G->RepaintRow(3);
  TRect row = Pending();
  EXPECT_EQ(row.left, G->CellRect(0, 3).left);
  EXPECT_EQ(row.top, G->CellRect(0, 3).top);
  EXPECT_EQ(row.right, Visible(G->CellRect(G->GetVisibleColCount() + G->GetLeftCol(), 3)).right);
  Pump();
  G->RepaintCol(2);
  TRect col = Pending();
  EXPECT_EQ(col.top, G->CellRect(2, G->GetTopRow()).top);
  EXPECT_EQ(col.bottom, Visible(G->CellRect(2, G->GetTopRow() + G->GetVisibleRowCount())).bottom);
  Pump();
  G->RepaintRect(TRect{1, 2, 3, 4});
  TRect range = Pending();
  EXPECT_EQ(range.left, G->CellRect(1, 2).left);
  EXPECT_EQ(range.bottom, G->CellRect(3, 4).bottom);
  // The right column is clamped with the visible count + FixedCols, not LeftCol.
  G->SetLeftCol(4);
  Pump();
  G->RepaintRect(TRect{5, 2, 19, 4});
  Integer clamp = G->GetVisibleColCount() + G->GetFixedCols();
  EXPECT_EQ(Pending().right, Visible(G->CellRect(clamp, 4)).right);
  // A negative index: nothing; a corner out of view: the whole grid, painted at once.
  Pump();
  G->Paints = 0;
  G->RepaintRect(TRect{-1, 2, 3, 4});
  EXPECT_TRUE(Pending().right <= Pending().left);
  G->RepaintRect(TRect{5, 2, 6, 45});
  EXPECT_EQ(G->Paints, 1);
}

TEST_F(NeoStringGridUpdate, DoubleBufferedPaintEqualsDirectPaint) {
  Form->SetClientWidth(1300);
  Form->SetClientHeight(300);
  G->SetBounds(0, 0, 1260, 250);
  G->SetRowCount(10);
  G->SetScrollBars(ssNone);
  G->SetDoubleBuffered(true);
  G->Invalidate();
  Pump();
  std::string a = OutputPath("NeoGridDoubleBuffered.png"), b = OutputPath("NeoGridDirect.png");
  ASSERT_TRUE(Headless::SaveWindowPng(G->GetHandle(), a));
  G->SetDoubleBuffered(false);
  G->Invalidate();
  Pump();
  ASSERT_TRUE(Headless::SaveWindowPng(G->GetHandle(), b));
  TSurface sa(1, 1), sb(1, 1);
  ASSERT_TRUE(sa.LoadFromPng(a));
  ASSERT_TRUE(sb.LoadFromPng(b));
  ASSERT_EQ(sa.Width(), sb.Width());
  ASSERT_EQ(sa.Height(), sb.Height());
  int differ = 0;
  for (int y = 0; y < sa.Height(); ++y)
    for (int x = 0; x < sa.Width(); ++x) differ += sa.Pixel(x, y) != sb.Pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differ, 0);
}

}  // namespace
