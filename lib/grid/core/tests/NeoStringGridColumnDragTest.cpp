// A column dragged by its header with the mouse, headless through the message queue, on a grid set
// up as the grid demo's (editing, range and column selection, rows selected apart, enhanced column
// moving): the move keeps the current cell and the selection a cell click made before it, selects
// nothing it is dragged over, and a release outside the grid moves nothing and leaves no line or
// other trace on the screen.
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/ControlMouse.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/win/WinUser.h"

namespace column_drag_test {

class NeoStringGridColumnDrag : public TGridTest<> {
protected:
  static constexpr Integer Cols = 10, Rows = 40;

  void SetUp() override {
    TGridTest::SetUp();
    Make();
  }
  // A grid as the demo's on a form of its own (the form before it freed).
  void Make() {
    delete Form;
    Form = nullptr;
    MakeGrid({.FormWidth = 480, .FormHeight = 320, .Bounds = {0, 0, 460, 300}, .ColCount = Cols, .RowCount = Rows,
              .ColWidth = 70, .RowHeight = 22});
    SetGridOptions({goEditing, goColSizing, goColMoving, goRangeSelect});
    G->GetMouseActions()->SetDisjunctRowSelect(true);
    G->GetMouseActions()->SetColSelect(true);
    G->GetMouseActions()->SetRangeSelectAndEdit(true);
    for (Integer c = 0; c < Cols; ++c) G->SetCells(c, 0, String(1, static_cast<Char>(u'A' + c)));
    for (Integer r = 1; r < Rows; ++r)
      for (Integer c = 1; c < Cols; ++c) G->SetCells(c, r, IntToStr(c * 100 + r));
    G->MergeCells(8, 3, 2, 2);
    ShowGrid(true);
  }

  TPoint Center(Integer ACol, Integer ARow) {
    const TRect r = G->CellRect(ACol, ARow);
    return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A left click in the middle of a cell, a second after the last input.
  void ClickCell(Integer ACol, Integer ARow) {
    Headless::AdvanceClock(1000);
    Pump();
    const TPoint p = Center(ACol, ARow);
    ControlMouse::Down(G, p.x, p.y);
    ControlMouse::Up(G, p.x, p.y);
  }
  // The header of column ACol pressed, the pointer taken in steps to To (client pixels, also
  // outside the grid) and released there.
  void DragHeader(Integer ACol, TPoint To) {
    Headless::AdvanceClock(1000);
    Pump();
    const TPoint from = Center(ACol, 0);
    ControlMouse::Down(G, from.x, from.y);
    for (Integer step = 1; step <= 4; ++step)
      ControlMouse::MoveTo(G, from.x + (To.x - from.x) * step / 4, from.y + (To.y - from.y) * step / 4);
    ControlMouse::Up(G, To.x, To.y);
  }
  String Headers() {
    String s;
    for (Integer c = 1; c < Cols; ++c) s += G->GetCells(c, 0);
    return s;
  }
  std::vector<Integer> SelectedRows() {
    std::vector<Integer> rows;
    for (Integer r = 1; r < Rows; ++r)
      if (G->GetRowSelect(r)) rows.push_back(r);
    return rows;
  }
  // The grid's client pixels as they are on the screen.
  std::vector<COLORREF> Shot() {
    std::vector<COLORREF> px;
    for (Integer y = 0; y < G->GetClientHeight(); ++y)
      for (Integer x = 0; x < G->GetClientWidth(); ++x) px.push_back(Headless::ClientPixel(G->GetHandle(), x, y));
    return px;
  }
  // The pixels that differ from those of the grid painted anew as it stands.
  Integer Traces() {
    const std::vector<COLORREF> now = Shot();
    G->Invalidate();
    Pump();
    const std::vector<COLORREF> fresh = Shot();
    Integer n = 0;
    for (std::size_t i = 0; i < now.size(); ++i) n += now[i] != fresh[i] ? 1 : 0;
    return n;
  }
};

// A header dragged after a click on cell (2, 5), released over another header, over a cell, and
// outside the grid below and right of it (the view scrolling towards the pointer meanwhile): the
// current row stays 5, the current cell and the selection stay on the clicked cell (its column
// following a move), row 5 alone is selected apart, and no other column or row is selected; a
// release that moves nothing leaves the view where the press found it; the screen holds what a
// fresh paint of the grid paints.
TEST_F(NeoStringGridColumnDrag, MoveKeepsTheClickedCellAndLeavesNoTrace) {
  struct TCase {
    const char* Name;
    Integer Col;        // the dragged column
    TPoint To;          // the release, client pixels; x < 0: over the header of column -x
    const char* Moved;  // the headers after the release
    Integer CurrentCol; // the clicked column after the release
  };
  const TCase cases[] = {
      {"onto a header to the right", 4, {-5, 0}, "BCDFEGHIJ", 2},
      {"onto a header to the left", 4, {-1, 0}, "EBCDFGHIJ", 3},
      {"the clicked column itself", 2, {-4, 0}, "BDECFGHIJ", 4},
      {"onto a cell", 4, {0, 0}, "BCDFEGHIJ", 2},
      {"outside, right of and below the grid", 4, {600, 420}, "BCDEFGHIJ", 2},
      {"outside, left of and above the grid", 4, {-40, -30}, "BCDEFGHIJ", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Make();
    ClickCell(2, 5);
    ASSERT_EQ(G->GetRow(), 5);
    TPoint to = c.To;
    if (to.x < 0 && to.y == 0) to = Center(-to.x, 0);
    if (to.x == 0 && to.y == 0) to = Center(5, 8);
    const Integer left = G->GetLeftCol(), top = G->GetTopRow();
    DragHeader(c.Col, to);
    EXPECT_EQ(Headers(), UTF8ToString(c.Moved));
    if (Headers() == u"BCDEFGHIJ") {
      EXPECT_EQ(G->GetLeftCol(), left) << "the view is not left scrolled";
      EXPECT_EQ(G->GetTopRow(), top) << "the view is not left scrolled";
    }
    EXPECT_EQ(G->GetRow(), 5);
    EXPECT_EQ(G->GetCol(), c.CurrentCol);
    const TGridRect sel = G->GetSelection();
    EXPECT_EQ(sel.Left, c.CurrentCol);
    EXPECT_EQ(sel.Right, c.CurrentCol);
    EXPECT_EQ(sel.Top, 5);
    EXPECT_EQ(sel.Bottom, 5);
    EXPECT_EQ(SelectedRows(), std::vector<Integer>{5});
    for (Integer col = 1; col < Cols; ++col) EXPECT_FALSE(G->GetColSelect(col)) << "column " << col;
    EXPECT_EQ(Traces(), 0);
  }
}

// Rows 3, 5 and 7 selected apart, then a header dragged, by the grid's own move and by the base
// grid's (EnhRowColMove off), onto another header, onto a cell and onto a cell's button: the
// column moves and the rows selected apart stay 3, 5 and 7; no column is selected apart, the move
// ends (the grid is back to normal) and the button is not pressed by it.
TEST_F(NeoStringGridColumnDrag, MoveLeavesTheRowsSelectedApart) {
  struct TCase {
    const char* Name;
    bool Enhanced;
    TPoint To;  // a cell; row 0 is the header row
  };
  const TCase cases[] = {
      {"own move onto a header", true, {5, 0}}, {"own move onto a cell", true, {5, 8}},
      {"own move onto a button", true, {5, 9}}, {"base move onto a header", false, {5, 0}},
      {"base move onto a cell", false, {5, 8}}, {"base move onto a button", false, {5, 9}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Make();
    G->SetEnhRowColMove(c.Enhanced);
    G->AddButton(5, 9, 50, 16, u"Go", haLeft, vaTop);
    Integer buttonClicks = 0;
    G->OnButtonClick = [&](TObject*, Integer, Integer) { ++buttonClicks; };
    ClickCell(2, 5);
    Headless::KeyDown(VK_CONTROL);
    ClickCell(2, 3);
    ClickCell(2, 7);
    Headless::KeyUp(VK_CONTROL);
    Pump();
    ASSERT_EQ(SelectedRows(), (std::vector<Integer>{3, 5, 7}));
    const TRect target = G->CellRect(c.To.x, c.To.y);
    DragHeader(4, TPoint{c.To.y == 0 ? (target.left + target.right) / 2 : target.left + 8,
                         target.top + 8});
    EXPECT_EQ(Headers(), u"BCDFEGHIJ");
    EXPECT_EQ(SelectedRows(), (std::vector<Integer>{3, 5, 7}));
    for (Integer col = 1; col < Cols; ++col) EXPECT_FALSE(G->GetColSelect(col)) << "column " << col;
    EXPECT_EQ(G->GetGridState(), gsNormal);
    EXPECT_EQ(buttonClicks, 0);
  }
}

// A header clicked without dragging still selects its column over every row.
TEST_F(NeoStringGridColumnDrag, HeaderClickStillSelectsTheColumn) {
  ClickCell(2, 5);
  ClickCell(4, 0);
  const TGridRect sel = G->GetSelection();
  EXPECT_EQ(sel.Left, 4);
  EXPECT_EQ(sel.Right, 4);
  EXPECT_EQ(sel.Top, 1);
  EXPECT_EQ(sel.Bottom, Rows - 1);
  EXPECT_EQ(Headers(), u"BCDEFGHIJ");
}

}  // namespace column_drag_test
