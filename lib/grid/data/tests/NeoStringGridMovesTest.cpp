// Moving rows and columns against a list model: columns A .. E with their widths, filter items,
// a cell control and the column-order queries; blocks of rows with their objects and heights;
// modified flags; a grouped grid's header texts; and a random sequence of moves (fixed seed).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilter.h"
#include "platform/ui/StdCtrls.h"

namespace moves_test {

constexpr Integer Cols = 5, Rows = 8;

String CellId(Integer ColId, Integer RowId) { return IntToStr(ColId) + u":" + IntToStr(RowId); }
NativeUInt ObjectId(Integer ColId, Integer RowId) { return static_cast<NativeUInt>(100 * RowId + ColId + 1); }

// Columns A .. E in row 0 of widths 40 .. 44, and every other cell "column id:row id" with an
// object of its own; rows of heights 20 .. 27.
class GridMoves : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 600, .Bounds = {0, 0, 560, 260}, .ColCount = Cols, .RowCount = Rows});
    for (Integer c = 0; c < Cols; ++c) {
      G->SetCells(c, 0, String(1, static_cast<Char>(u'A' + c)));
      G->SetColWidths(c, 40 + c);
      ColModel.push_back(c);
    }
    for (Integer r = 1; r < Rows; ++r) {
      for (Integer c = 0; c < Cols; ++c) {
        G->SetCells(c, r, CellId(c, r));
        G->SetObjectEx(c, r, ObjectId(c, r));
      }
    }
    for (Integer r = 0; r < Rows; ++r) {
      G->SetRowHeights(r, 20 + r);
      RowModel.push_back(r);
    }
    ShowGrid();
  }
  String Headers() {
    String s;
    for (Integer c = 0; c < G->GetColCount(); ++c) s += G->GetCells(c, 0);
    return s;
  }
  // Every cell against the models: display column c holds column ColModel[c], row r row RowModel[r].
  void ExpectModel() {
    ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(RowModel.size()));
    for (Integer c = 0; c < G->GetColCount(); ++c) {
      EXPECT_EQ(G->GetCells(c, 0), String(1, static_cast<Char>(u'A' + ColModel[c]))) << c;
      for (Integer r = 1; r < G->GetRowCount(); ++r) {
        EXPECT_EQ(G->GetCells(c, r), CellId(ColModel[c], RowModel[r])) << c << "," << r;
        EXPECT_EQ(G->GetObjectEx(c, r), ObjectId(ColModel[c], RowModel[r])) << c << "," << r;
      }
    }
  }
  std::vector<Integer> ColModel, RowModel;
};

TEST_F(GridMoves, MoveColumnTakesWidthsFiltersAndCellControlsAlong) {
  TFilter* filter = G->GetFilter();
  for (Integer c = 1; c < Cols; ++c) filter->Add()->SetColumn(static_cast<SmallInt>(c));
  auto* edit = new TEdit(Form);
  G->SetCellControls(1, 2, edit);

  G->MoveColumn(1, 3);
  EXPECT_EQ(Headers(), u"ACDBE");
  for (Integer c = 0; c < Cols; ++c) EXPECT_EQ(G->GetColWidths(c), (std::vector<Integer>{40, 42, 43, 41, 44})[c]) << c;
  // The filters on B, C, D and E.
  std::vector<Integer> columns;
  for (Integer i = 0; i < filter->GetCount(); ++i) columns.push_back(filter->GetItems(i)->GetColumn());
  EXPECT_EQ(columns, (std::vector<Integer>{3, 1, 2, 4}));
  const TRect cell = G->CellRect(3, 2);
  EXPECT_EQ(edit->GetBoundsRect(), (TRect{cell.left, cell.top, cell.right - 1, cell.bottom - 1}));

  // The order queries, by the index each column had before the moves.
  EXPECT_EQ(G->ColumnPosition(1), 3);
  EXPECT_EQ(G->ColumnPosition(2), 1);
  EXPECT_EQ(G->ColumnPosition(4), 4);
  EXPECT_EQ(G->ColumnAtPosition(3), 1);
  EXPECT_EQ(G->ColumnAtPosition(1), 2);
  EXPECT_EQ(G->ColumnAtPosition(Cols + 3), Cols + 3);
  // While grouped on column 2 the group column is out of the grid.
  G->Group(2);
  ASSERT_EQ(G->GetGroupColumn(), 2);
  EXPECT_EQ(G->ColumnAtPosition(3), 1);
  EXPECT_EQ(G->ColumnAtPosition(1), 3);
}

TEST_F(GridMoves, ColumnOrderQueriesWithoutMoves) {
  EXPECT_EQ(G->ColumnPosition(3), 3);
  EXPECT_EQ(G->GetColumnOrder()->GetCount(), 0);
  // The first query of a position records the order.
  EXPECT_EQ(G->ColumnAtPosition(2), 2);
  EXPECT_EQ(G->GetColumnOrder()->GetCount(), Cols);
}

TEST_F(GridMoves, ResetColumnOrderShowsHiddenColumnsAndPutsTheOrderBack) {
  G->MoveColumn(1, 4);
  G->MoveColumn(3, 1);
  G->MoveColumn(2, 3);
  G->HideColumn(2);
  ASSERT_EQ(G->GetColCount(), Cols - 1);
  G->ResetColumnOrder();
  EXPECT_EQ(G->GetColCount(), Cols);
  EXPECT_EQ(Headers(), u"ABCDE");
  ExpectModel();
}

TEST_F(GridMoves, ColumnByHeaderFindsHiddenColumnsByRealIndex) {
  G->HideColumn(3);
  EXPECT_EQ(G->ColumnByHeader(u"D"), 3);
  EXPECT_EQ(G->ColumnByHeader(u"E"), 4);
  EXPECT_EQ(G->ColumnByHeader(u"d"), -1);
  EXPECT_EQ(G->ColumnByHeader(u"Z"), -1);
}

TEST_F(GridMoves, MoveRowsCountsTheTargetAfterTheRemoval) {
  struct TCase {
    Integer From, To, Count;
  };
  // Rows 1 and 2 to 3 and 4 both ways of naming the target; a block up; a block to the end; every
  // normal row at once, which leaves the fixed row alone while the block is out.
  const TCase cases[] = {{1, 5, 2}, {1, 3, 2}, {4, 1, 2}, {2, Rows, 3}, {3, 3, 2}, {2, 5, 0}, {1, Rows, Rows - 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "MoveRows(" << c.From << ", " << c.To << ", " << c.Count << ")");
    TearDown();
    Form = nullptr;
    G = nullptr;
    ColModel.clear();
    RowModel.clear();
    SetUp();
    std::vector<Integer> expected = RowModel;
    if (c.From != c.To && c.Count > 0) {
      std::vector<Integer> block(expected.begin() + c.From, expected.begin() + c.From + c.Count);
      expected.erase(expected.begin() + c.From, expected.begin() + c.From + c.Count);
      const Integer to = std::min<Integer>(c.From + c.Count < c.To ? c.To - c.Count : c.To,
                                            static_cast<Integer>(expected.size()));
      expected.insert(expected.begin() + to, block.begin(), block.end());
    }
    if (c.From == 1 && c.Count == 2) {
      EXPECT_EQ(expected, (std::vector<Integer>{0, 3, 4, 1, 2, 5, 6, 7}));
    }
    G->MoveRows(c.From, c.To, c.Count);
    RowModel = expected;
    ExpectModel();
    EXPECT_EQ(G->GetFixedRows(), 1);
    // The moved rows get the default height; every other row keeps its own.
    const Integer movedTo = std::min<Integer>(c.From + c.Count < c.To ? c.To - c.Count : c.To, Rows - c.Count);
    for (Integer r = 0; r < Rows; ++r) {
      const bool moved = c.From != c.To && r >= movedTo && r < movedTo + c.Count;
      EXPECT_EQ(G->GetRowHeights(r), moved ? G->GetDefaultRowHeight() : 20 + RowModel[r]) << r;
    }
  }
}

TEST_F(GridMoves, MoveRowTakesTheModifiedFlagAlong) {
  G->GetShowModified()->SetEnabled(true);
  G->SetRowModified(2, true);
  G->MoveRow(2, 6);
  EXPECT_TRUE(G->GetRowModified(6));
  EXPECT_FALSE(G->GetRowModified(2));
  EXPECT_EQ(G->ModifiedRowCount(), 1);
  G->MoveRow(7, 1);
  EXPECT_TRUE(G->GetRowModified(7));
  G->MoveRow(7, 3);
  EXPECT_TRUE(G->GetRowModified(3));
  EXPECT_EQ(G->ModifiedRowCount(), 1);
}

// Grouped on D, whose rows all hold "g": one header row (1) with "g" in the first normal column,
// the rows below it. Column E moved there leaves the header's text in place.
TEST_F(GridMoves, AColumnMovedToTheFirstNormalColumnLeavesTheGroupTextsThere) {
  for (Integer r = 1; r < Rows; ++r) G->SetCells(3, r, u"g");
  G->GetSortSettings()->SetAutoSortForGrouping(false);   // the rows keep their order
  G->Group(3);
  ASSERT_EQ(G->GetGroupColumn(), 3);
  ASSERT_EQ(Headers(), u"ABCE");
  ASSERT_TRUE(G->IsNode(1));
  ASSERT_EQ(G->GetCells(1, 1), u"g");
  G->MoveColumn(3, 1);
  EXPECT_EQ(Headers(), u"AEBC");
  EXPECT_EQ(G->GetCells(1, 1), u"g");
  EXPECT_EQ(G->GetCells(2, 1), u"");
  EXPECT_EQ(G->GetCells(1, 2), CellId(4, 1));
}

// Ungrouped, a node row's text moves with its column.
TEST_F(GridMoves, ANodeRowsTextMovesWithItsColumnWhileUngrouped) {
  G->AddNode(2, 3);
  for (Integer c = 1; c < Cols; ++c) G->SetCells(c, 2, c == 1 ? u"group" : u"");
  ASSERT_EQ(G->GetGroupColumn(), -1);
  G->MoveColumn(2, 1);
  EXPECT_EQ(Headers(), u"ACBDE");
  EXPECT_EQ(G->GetCells(2, 2), u"group");
}

TEST_F(GridMoves, ARandomSequenceOfMovesFollowsTheListModel) {
  std::mt19937 random(118);
  auto pick = [&](Integer From, Integer To) { return std::uniform_int_distribution<Integer>(From, To)(random); };
  for (Integer step = 0; step < 120; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    const Integer kind = pick(0, 2);
    if (kind == 0) {
      const Integer from = pick(0, Cols - 1), to = pick(0, Cols - 1);
      G->MoveColumn(from, to);
      const Integer id = ColModel[from];
      ColModel.erase(ColModel.begin() + from);
      ColModel.insert(ColModel.begin() + to, id);
    } else if (kind == 1) {
      const Integer from = pick(1, Rows - 1), to = pick(1, Rows - 1);
      G->MoveRow(from, to);
      const Integer id = RowModel[from];
      RowModel.erase(RowModel.begin() + from);
      RowModel.insert(RowModel.begin() + to, id);
    } else {
      const Integer from = pick(1, Rows - 2), count = pick(1, Rows - from), to = pick(1, Rows - 1);
      G->MoveRows(from, to, count);
      if (from == to) continue;
      std::vector<Integer> block(RowModel.begin() + from, RowModel.begin() + from + count);
      RowModel.erase(RowModel.begin() + from, RowModel.begin() + from + count);
      const Integer at = std::min<Integer>(from + count < to ? to - count : to, static_cast<Integer>(RowModel.size()));
      RowModel.insert(RowModel.begin() + at, block.begin(), block.end());
    }
    ExpectModel();
    if (HasFailure()) return;
  }
  G->ResetColumnOrder();
  EXPECT_EQ(Headers(), u"ABCDE");
}

}  // namespace moves_test
