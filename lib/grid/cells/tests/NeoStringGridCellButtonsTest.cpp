// Cell buttons: their rectangle comes from the offset the content painter stores and the size
// scaled to the screen's resolution, widened to the cell for haFull and vaFull; the operations
// that take a display column act on the graphic of its real column, whatever columns are hidden
// or moved.
#include <gtest/gtest.h>

#include "lib/grid/cells/testsupport/CellObjectTestSupport.h"
#include "platform/win/Headless.h"

namespace cell_buttons_test {

// The drawn offset as the content painter packs it: x in the low 16 bits, y in the high ones.
Double PaintedOffset(Integer X, Integer Y) { return static_cast<Double>((Y << 16) | X); }

class CellButtonRects : public UiTest {
protected:
  void TearDown() override {
    Headless::SetDpi(96);
    UiTest::TearDown();
  }
};

TEST_F(CellButtonRects, SizeScalesWithTheResolutionAndFullPlacementTakesTheCell) {
  struct Case {
    Integer Dpi;
    TCellHAlign HAlign;
    TCellVAlign VAlign;
    TRect Expected;   // against the cell's top-left corner; R and B of the cell are 80 and 30
  };
  // A 30 x 15 button drawn at (5, 3): 37.5 and 22.5 round to the even neighbour.
  const Case cases[] = {
      {96, haLeft, vaTop, {5, 3, 35, 18}},    {120, haLeft, vaTop, {5, 3, 43, 22}},
      {144, haLeft, vaTop, {5, 3, 50, 25}},   {96, haFull, vaTop, {0, 3, 80, 18}},
      {120, haFull, vaCenter, {0, 3, 80, 22}}, {144, haFull, vaTop, {0, 3, 80, 25}},
      {96, haLeft, vaFull, {5, 0, 35, 30}},   {120, haCenter, vaFull, {5, 0, 43, 30}},
      {144, haLeft, vaFull, {5, 0, 50, 30}},  {144, haFull, vaFull, {0, 0, 80, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dpi << " dpi, " << c.HAlign << "/" << c.VAlign);
    Headless::SetDpi(c.Dpi);
    TForm* form = NewForm(400, 200);
    auto* grid = Add<TNeoStringGrid>(form, 0, 0, 380, 180);
    form->Show();
    Pump();
    grid->SetColWidths(2, 80);   // after the grid took the resolution's scale
    grid->SetRowHeights(2, 30);
    ASSERT_EQ(grid->GetDPIScale(), c.Dpi / 96.0);
    grid->AddButton(2, 2, 30, 15, u"Go", c.HAlign, c.VAlign);
    grid->GetCellGraphic(2, 2)->SetCellValue(PaintedOffset(5, 3));
    TRect cell = grid->CellRect(2, 2);
    ASSERT_EQ(cell.right - cell.left, 80);
    ASSERT_EQ(cell.bottom - cell.top, 30);
    TRect got = grid->GetCellButtonRect(2, 2);
    EXPECT_EQ(got, (TRect{cell.left + c.Expected.left, cell.top + c.Expected.top, cell.left + c.Expected.right,
                          cell.top + c.Expected.bottom}));
    delete form;
  }
}

// Two grids alike but for the display: Shown hides column 1 and moves a column, Plain moves the
// same column and hides nothing. A call on display column d of Shown must do what the same call
// does on Plain at the real column d stands for.
class CellButtonColumns : public TGridTest<TCellObjectGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    Shown = MakeGrid({.FormWidth = 900, .Bounds = {0, 0, 440, 200}, .ColCount = 7, .RowCount = 4, .ColWidth = 60});
    Plain = AddGrid({.FormWidth = 900, .Bounds = {450, 0, 890, 200}, .ColCount = 7, .RowCount = 4, .ColWidth = 60});
    for (TCellObjectGrid* g : {Shown, Plain}) {
      for (Integer c = 1; c < 7; ++c) {
        g->AddButton(c, 1, 20 + c, 10 + c, u"b" + IntToStr(c), c == 5 ? haFull : haLeft, vaTop);
        g->GetCellGraphic(c, 1)->SetCellValue(PaintedOffset(c, 2));
      }
      g->MoveColumn(5, 2);
    }
    Shown->HideColumn(1);
    ShowGrid();
  }
  static TRect FromCorner(TRect R, TRect Cell) {
    return TRect{R.left - Cell.left, R.top - Cell.top, R.right - Cell.left, R.bottom - Cell.top};
  }
  TCellObjectGrid* Shown = nullptr;
  TCellObjectGrid* Plain = nullptr;
};

TEST_F(CellButtonColumns, DisplayColumnsReachTheGraphicOfTheirRealColumn) {
  ASSERT_EQ(Shown->NumHiddenColumns(), 1);
  for (Integer d = 1; d < Shown->GetColCount(); ++d) {
    Integer real = Shown->DisplToRealCol(d);
    SCOPED_TRACE(testing::Message() << "display " << d << ", real " << real);
    ASSERT_NE(real, d);
    EXPECT_EQ(Shown->GetButtonText(d, 1), Plain->GetButtonText(real, 1));
    EXPECT_EQ(FromCorner(Shown->GetCellButtonRect(d, 1), Shown->CellRect(d, 1)),
              FromCorner(Plain->GetCellButtonRect(real, 1), Plain->CellRect(real, 1)));

    Shown->SetButtonText(d, 1, u"set " + IntToStr(d));
    Plain->SetButtonText(real, 1, u"set " + IntToStr(d));
    Shown->PushButton(d, 1, d % 2 == 0);
    Plain->PushButton(real, 1, d % 2 == 0);
  }
  for (Integer c = 1; c < 7; ++c) {
    TCellGraphic* a = Shown->GetCellGraphic(c, 1);
    TCellGraphic* b = Plain->GetCellGraphic(c, 1);
    EXPECT_EQ(a->GetCellText(), b->GetCellText()) << c;
    EXPECT_EQ(a->GetCellBoolean(), b->GetCellBoolean()) << c;
  }
  // The hidden column's button was reached by no display column.
  EXPECT_EQ(Shown->GetCellGraphic(1, 1)->GetCellText(), u"b1");
}

// A press and a release on a button shown at display column 2 (real column 3, column 1 hidden)
// push and release that button and report the display cell.
TEST_F(CellButtonColumns, APressOnAShownButtonPushesTheButtonOfItsRealColumn) {
  Shown->SetOptions(Shown->GetOptions() + goEditing);
  Shown->AddButton(3, 2, 10, 10, u"Full", haFull, vaFull);
  std::vector<TPoint> clicked;
  Shown->OnButtonClick = [&](TObject*, Integer ACol, Integer ARow) { clicked.push_back(TPoint{ACol, ARow}); };
  TRect cell = Shown->CellRect(2, 2);
  TPoint p = Shown->ClientToScreen(TPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
  Headless::MouseMove(p.x, p.y);
  Headless::ButtonDown(1, p.x, p.y);
  Pump();
  EXPECT_TRUE(Shown->GetCellGraphic(3, 2)->GetCellBoolean());
  Headless::ButtonUp(1, p.x, p.y);
  Pump();
  EXPECT_FALSE(Shown->GetCellGraphic(3, 2)->GetCellBoolean());
  EXPECT_EQ(clicked, (std::vector<TPoint>{TPoint{2, 2}}));
}

}  // namespace cell_buttons_test
