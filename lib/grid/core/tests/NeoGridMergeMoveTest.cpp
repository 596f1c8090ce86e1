// Merged blocks when a column or row is moved by the mouse, headless through the message queue: a
// block moves whole with its cells, or is split into plain cells where the move tears it apart,
// and nothing is painted outside the cells.
#include <random>
#include <string>
#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace {

class NeoGridMergeMove : public TGridTest<TNeoStringGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    Build();
  }
  // A new form and grid (the test may have deleted the last ones).
  void Build() {
    Form = NewForm(520, 240);
    MakeGrid({.Bounds = {0, 0, 500, 220}, .ColCount = 7, .RowCount = 8, .ColWidth = 60, .RowHeight = 22});
    SetGridOptions({goColMoving, goRowMoving});
    for (Integer c = 1; c < 7; ++c) G->SetCells(c, 0, u"H" + IntToStr(c));
    for (Integer r = 1; r < 8; ++r) G->SetCells(0, r, IntToStr(r));
    G->SetCells(2, 0, u"Person");
    G->MergeCells(2, 0, 2, 1);   // header over columns 2 and 3
    G->SetCells(4, 3, u"Block");
    G->MergeCells(4, 3, 2, 2);   // columns 4-5, rows 3-4
    ShowGrid();
  }
  // Presses at the middle of cell From, moves in steps to the middle of cell To (or the given
  // client point) and releases there.
  void DragCell(TGridCoord From, TPoint To) {
    TRect a = G->CellRect(From.X, From.Y);
    TPoint p = G->ClientToScreen(TPoint{(a.left + a.right) / 2, (a.top + a.bottom) / 2});
    TPoint q = G->ClientToScreen(To);
    Headless::AdvanceClock(1000);   // no double click with an earlier press
    Headless::MouseMove(p.x, p.y);
    Headless::ButtonDown(1, p.x, p.y);
    Pump();
    for (Integer step = 1; step <= 4; ++step) {
      Headless::MouseMove(p.x + (q.x - p.x) * step / 4, p.y + (q.y - p.y) * step / 4);
      Pump();
    }
    Headless::ButtonUp(1, q.x, q.y);
    Pump();
  }
  TPoint Middle(Integer ACol, Integer ARow) {
    TRect r = G->CellRect(ACol, ARow);
    return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The block that (ACol, ARow) belongs to as {base col, base row, last col, last row}.
  TRect Block(Integer ACol, Integer ARow) { return G->FullCell(ACol, ARow); }
};

// A column moved past a block shifts it whole: the block and the merged header move one to the left
// with their texts, and every cell of them still answers with its base.
TEST_F(NeoGridMergeMove, AColumnMovedPastABlockMovesItWhole) {
  DragCell(TGridCoord{1, 0}, Middle(6, 0));
  ASSERT_EQ(G->GetCells(6, 0), u"H1") << "the column did not move";
  EXPECT_EQ(Block(4, 4), (TRect{3, 3, 4, 4}));
  EXPECT_EQ(Block(3, 3), (TRect{3, 3, 4, 4}));
  EXPECT_EQ(G->GetCells(3, 3), u"Block");
  EXPECT_EQ(Block(2, 0), (TRect{1, 0, 2, 0}));
  EXPECT_EQ(G->GetCells(1, 0), u"Person");
  EXPECT_FALSE(G->IsMergedCell(5, 3));
  EXPECT_FALSE(G->IsMergedCell(5, 4));
}

// Moves that take a column out of a block, put one into it or swap its columns split it into plain
// cells; the blocks the move leaves alone stay.
TEST_F(NeoGridMergeMove, AMoveThatTearsABlockApartSplitsIt) {
  struct TCase {
    const char* Name;
    Integer From, To;
    Integer Header;   // where the header block starts after the move
  } cases[] = {{"out of the block", 5, 6, 2}, {"into the block", 6, 5, 2}, {"swapped", 5, 4, 2}, {"first out", 4, 1, 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    delete Form;
    Build();
    DragCell(TGridCoord{c.From, 0}, Middle(c.To, 0));
    ASSERT_EQ(G->GetCells(c.To, 0), u"H" + IntToStr(c.From)) << "the column did not move";
    for (Integer col = 1; col < 7; ++col)
      for (Integer row : {3, 4}) EXPECT_FALSE(G->IsMergedCell(col, row)) << col << "," << row;
    Integer base = c.From == 4 ? 1 : c.To == 4 ? 5 : 4;   // where the old base cell went
    EXPECT_EQ(G->GetCells(base, 3), u"Block");
    EXPECT_EQ(Block(c.Header, 0), (TRect{c.Header, 0, c.Header + 1, 0})) << "the header block moves whole";
    EXPECT_EQ(G->GetCells(c.Header, 0), u"Person");
  }
}

// A row moved past a block shifts it up whole; a row moved into it splits it.
TEST_F(NeoGridMergeMove, RowMovesKeepOrSplitTheBlock) {
  DragCell(TGridCoord{0, 1}, Middle(0, 6));
  ASSERT_EQ(G->GetCells(0, 6), u"1") << "the row did not move";
  EXPECT_EQ(Block(5, 3), (TRect{4, 2, 5, 3}));
  EXPECT_EQ(G->GetCells(4, 2), u"Block");
  EXPECT_FALSE(G->IsMergedCell(4, 4));
  DragCell(TGridCoord{0, 6}, Middle(0, 3));
  ASSERT_EQ(G->GetCells(0, 3), u"1");
  for (Integer row = 1; row < 8; ++row) EXPECT_FALSE(G->IsMergedCell(4, row)) << row;
  EXPECT_EQ(G->GetCells(4, 2), u"Block");
}

// Random row and column moves against a plain model of the blocks: a block whose lines the move
// keeps side by side in their order moves to where they land, any other is split; new blocks are
// merged now and then. After each move every cell answers with its model block, or none.
TEST_F(NeoGridMergeMove, RandomMovesKeepTheBlocksOfAPlainModel) {
  std::vector<TRect> model = {TRect{2, 0, 3, 0}, TRect{4, 3, 5, 4}};  // first column / row, last
  // Where line K lands when From moves to To.
  auto after = [](Integer K, Integer From, Integer To) {
    if (K == From) return To;
    if (From < To && K > From && K <= To) return K - 1;
    if (From > To && K >= To && K < From) return K + 1;
    return K;
  };
  auto cellOf = [&](Integer ACol, Integer ARow) {
    for (const TRect& b : model)
      if (ACol >= b.left && ACol <= b.right && ARow >= b.top && ARow <= b.bottom) return b;
    return TRect{ACol, ARow, ACol, ARow};
  };
  std::mt19937 random(7);
  for (int step = 0; step < 300; ++step) {
    const bool columns = random() % 2 == 0;
    const Integer count = columns ? 7 : 8;
    const auto from = static_cast<Integer>(1 + random() % (count - 1)),
               to = static_cast<Integer>(1 + random() % (count - 1));
    if (columns)
      G->MoveColumn(from, to);
    else
      G->MoveRow(from, to);
    std::vector<TRect> moved;
    for (const TRect& b : model) {
      const Integer first = columns ? b.left : b.top, last = columns ? b.right : b.bottom;
      const Integer start = after(first, from, to);
      bool whole = true;
      for (Integer k = first + 1; k <= last; ++k)
        whole = whole && after(k, from, to) == start + (k - first);
      if (!whole) continue;
      moved.push_back(columns ? TRect{start, b.top, start + last - first, b.bottom}
                              : TRect{b.left, start, b.right, start + last - first});
    }
    model = moved;
    if (step % 5 == 0) {
      const auto col = static_cast<Integer>(1 + random() % 5),
                 row = static_cast<Integer>(1 + random() % 6);
      const TRect wanted{col, row, col + static_cast<Integer>(random() % 2),
                         row + static_cast<Integer>(random() % 2)};
      bool free = true;
      for (Integer c = wanted.left; c <= wanted.right; ++c)
        for (Integer r = wanted.top; r <= wanted.bottom; ++r)
          free = free && cellOf(c, r) == TRect{c, r, c, r};
      if (free && wanted != TRect{col, row, col, row}) {
        G->MergeCells(col, row, wanted.right - col + 1, wanted.bottom - row + 1);
        model.push_back(wanted);
      }
    }
    for (Integer c = 0; c < 7; ++c)
      for (Integer r = 0; r < 8; ++r)
        ASSERT_EQ(Block(c, r), cellOf(c, r)) << "step " << step << ", cell " << c << ", " << r;
  }
}

// What the moved grid shows: the header split where a move tore it, the block moved whole over its
// two columns, every text inside its cell.
TEST_F(NeoGridMergeMove, TheMovedGridPaintsBlocksInsideTheirCells) {
  DragCell(TGridCoord{1, 0}, Middle(6, 0));
  DragCell(TGridCoord{2, 0}, Middle(6, 0));   // tears the header apart, shifts the block whole
  EXPECT_EQ(G->FullCell(2, 3), (TRect{2, 3, 3, 4}));
  ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/grid/merge_moved.png", "merge_moved.png");
}

}  // namespace
