// Inserting and removing rows and columns against a plain model: a 10 x 8 grid whose every cell
// holds its id as text and a properties object of its own, rows of different heights, one hidden
// column; side lists, a visible floating footer and rows hidden through the probe; and the
// clearing family's rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/testsupport/HiddenRowsProbe.h"

namespace rows_test {

constexpr Integer Cols = 10, Rows = 8, HiddenCol = 3;

// What a row carries: the id of the row it came from (-1: a new row) and its height.
struct TModelRow {
  Integer Id;
  Integer Height;
};

String CellId(Integer ACol, Integer Id) { return IntToStr(ACol) + u":" + IntToStr(Id); }

class RowOperations : public TGridTest<THiddenRowsProbe> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 900, .FormHeight = 500, .Bounds = {0, 0, 880, 480}, .ColCount = Cols, .RowCount = Rows});
    for (Integer r = 0; r < Rows; ++r) {
      for (Integer c = 0; c < Cols; ++c) {
        G->SetCells(c, r, CellId(c, r));
        G->GetCellProperties(c, r)->SetCellObject(static_cast<NativeUInt>(1000 * r + c + 1));
      }
      G->SetRowHeights(r, 20 + r);
      Model.push_back({r, 20 + r});
    }
    G->HideColumn(HiddenCol);
    G->OnCellsChanged = [&](TObject*, TRect R) { Changed.push_back(R); };
  }
  // A fresh grid as SetUp makes it.
  void Rebuild() {
    TearDown();
    Form = nullptr;
    G = nullptr;
    Model.clear();
    Changed.clear();
    SetUp();
  }
  // Takes the objects of Count rows from At away from the grid (a light removal leaves them to the
  // caller) and frees them when the test ends.
  void TakeRowObjects(Integer At, Integer Count) {
    for (Integer r = At; r < At + Count; ++r)
      for (Integer c = 0; c < Cols; ++c) {
        Taken.emplace_back(G->GetGridObject(c, r));
        G->SetGridObject(c, r, nullptr);
      }
  }
  // Every row and every stored column against the model; a new row is empty without properties.
  // A height below 0 is not checked.
  void ExpectModel() {
    ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(Model.size()));
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      SCOPED_TRACE(testing::Message() << "row " << r << " holds " << Model[r].Id);
      if (Model[r].Height >= 0) {
        EXPECT_EQ(G->GetRowHeights(r), Model[r].Height);
      }
      for (Integer c = 0; c < Cols; ++c) {
        if (Model[r].Id < 0) {
          EXPECT_EQ(G->GetCells(c, r), u"") << c;
          EXPECT_FALSE(G->HasCellProperties(c, r)) << c;
        } else {
          EXPECT_EQ(G->GetCells(c, r), CellId(c, Model[r].Id)) << c;
          EXPECT_EQ(G->GetObjectEx(c, r), static_cast<NativeUInt>(1000 * Model[r].Id + c + 1)) << c;
        }
      }
    }
  }
  std::vector<TModelRow> Model;
  std::vector<TRect> Changed;
  std::vector<std::unique_ptr<TObject>> Taken;
};

TEST_F(RowOperations, InsertRowsOpensEmptyRowsOfTheDefaultHeight) {
  struct TCase {
    Integer At, Count;
    bool Footer;
  };
  const TCase cases[] = {{1, 2, false}, {4, 1, false}, {Rows, 2, false}, {3, 2, true}, {Rows - 1, 1, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.At << " count " << c.Count << (c.Footer ? " footer" : ""));
    Rebuild();
    G->GetFloatingFooter()->SetVisible(c.Footer);
    // The footer row's height is the footer's business.
    if (c.Footer) Model.back().Height = -1;
    G->GetShowModified()->SetEnabled(true);
    G->SetRowModified(5, true);
    G->SetRowEnabled(6, false);
    G->InsertRows(c.At, c.Count);
    const Integer fresh = G->GetDefaultRowHeight();
    const auto at = Model.begin() + std::min<Integer>(c.At, static_cast<Integer>(Model.size()) - (c.Footer ? 1 : 0));
    Model.insert(at, static_cast<std::size_t>(c.Count), TModelRow{-1, fresh});
    ExpectModel();
    // The side lists move with their rows when the insertion is above their entries.
    const Integer shift = c.At <= 5 ? c.Count : 0;
    EXPECT_TRUE(G->GetRowModified(5 + shift));
    EXPECT_FALSE(G->GetRowEnabled(6 + (c.At <= 6 ? c.Count : 0)));
    ASSERT_FALSE(Changed.empty());
    EXPECT_EQ(Changed.back(), (TRect{0, c.At, G->GetColCount() - 1, c.At + c.Count}));
  }
}

TEST_F(RowOperations, AddRowEmptiesTheNewRowAboveAFixedFooter) {
  G->GetFloatingFooter()->SetVisible(true);
  Model.back().Height = -1;
  G->AddRow();
  Model.insert(Model.end() - 1, TModelRow{-1, G->GetDefaultRowHeight()});
  ExpectModel();
  Rebuild();
  G->AddRow();
  Model.push_back({-1, G->GetDefaultRowHeight()});
  ExpectModel();
}

TEST_F(RowOperations, RemoveRowsExMovesCellsUpButNotHeightsAndKeepsHiddenRowsOnTheirData) {
  struct TCase {
    Integer At, Count, Taken;   // Taken: the rows really removed
  };
  for (const TCase& c : {TCase{1, 2, 2}, TCase{4, 1, 1}, TCase{6, 5, 2}}) {
    SCOPED_TRACE(testing::Message() << "at " << c.At << " count " << c.Count);
    Rebuild();
    // The objects of the removed rows are the caller's: it takes them first.
    TakeRowObjects(c.At, c.Taken);
    std::vector<Integer> heights;
    for (const TModelRow& m : Model) heights.push_back(m.Height);
    G->RemoveRowsEx(c.At, c.Count);
    Model.erase(Model.begin() + c.At, Model.begin() + c.At + c.Taken);
    for (std::size_t r = 0; r < Model.size(); ++r) Model[r].Height = heights[r];
    for (Integer r = c.At; r < c.At + c.Taken; ++r)
      for (Integer col = 0; col < Cols; ++col) EXPECT_EQ(G->GetCells(col, Rows - c.Taken + r - c.At), u"");
    // The rows past the count were emptied: growing the grid again shows no copies.
    G->SetRowCount(Rows);
    for (Integer r = Rows - c.Taken; r < Rows; ++r) Model.push_back({-1, G->GetRowHeights(r)});
    ExpectModel();
  }

  // A hidden row after the block keeps its data.
  Rebuild();
  G->HideRow(6);
  TakeRowObjects(2, 2);
  G->RemoveRowsEx(2, 2);
  EXPECT_EQ(G->GetCellsEx(1, 4), u"1:6");
  EXPECT_EQ(G->GetHiddenRowCells(4)->GetStrings(1), u"1:6");
  G->ShowRow(4);
  EXPECT_EQ(G->GetCells(1, 4), u"1:6");
}

TEST_F(RowOperations, InsertedAndRemovedColumnsMoveHiddenRowTextsToo) {
  G->HideRow(2);
  G->InsertCols(1, 2);
  EXPECT_EQ(G->TotalColCount(), Cols + 2);
  EXPECT_TRUE(G->IsHiddenColumn(HiddenCol + 2));
  EXPECT_EQ(G->GetCells(3, 0), u"1:0");
  EXPECT_EQ(G->GetCells(1, 0), u"");
  EXPECT_FALSE(G->HasCellProperties(1, 0));
  G->RemoveCols(1, 1);
  EXPECT_EQ(G->TotalColCount(), Cols + 1);
  EXPECT_TRUE(G->IsHiddenColumn(HiddenCol + 1));
  G->ShowRow(2);
  for (Integer c = 0; c < Cols; ++c) {
    const Integer now = c == 0 ? 0 : c + 1;
    EXPECT_EQ(G->GetCells(now, 2), CellId(c, 2)) << c;
    EXPECT_EQ(G->GetCells(now, 5), CellId(c, 5)) << c;
  }
  EXPECT_EQ(G->GetCells(1, 2), u"");
  // A count running past the last column removes the columns there are.
  G->RemoveCols(Cols - 1, 5);
  EXPECT_EQ(G->TotalColCount(), Cols - 1);
  EXPECT_EQ(G->GetCells(Cols - 2, 2), CellId(Cols - 3, 2));
}

TEST_F(RowOperations, TheClearingFamilyClearsItsRectangle) {
  struct TCase {
    const char* Name;
    std::function<void(TNeoStringGrid*)> Clear;
    TRect Cleared;   // real columns, rows, inclusive
  };
  // Fixed: row 0, column 0, the last column (9) and the last row (7); column 3 hidden.
  const TCase cases[] = {
      {"rows", [](TNeoStringGrid* g) { g->ClearRows(2, 2); }, {0, 2, 9, 3}},
      {"cols", [](TNeoStringGrid* g) { g->ClearCols(2, 2); }, {2, 0, 3, 7}},
      {"normal rows", [](TNeoStringGrid* g) { g->ClearNormalRows(2, 2); }, {1, 2, 8, 3}},
      {"normal cols", [](TNeoStringGrid* g) { g->ClearNormalCols(2, 2); }, {2, 1, 3, 6}},
      {"normal cells", [](TNeoStringGrid* g) { g->ClearNormalCells(); }, {1, 1, 8, 6}},
      {"clear", [](TNeoStringGrid* g) { g->Clear(); }, {0, 0, 9, 7}},
      {"all", [](TNeoStringGrid* g) { g->ClearAll(); }, {0, 0, 9, 7}},
      {"none", [](TNeoStringGrid* g) { g->ClearRows(2, 0); }, {0, 0, -1, -1}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    Rebuild();
    G->SetFixedRightCols(1);
    G->SetFixedFooters(1);
    k.Clear(G);
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) {
        const bool cleared = c >= k.Cleared.left && c <= k.Cleared.right && r >= k.Cleared.top && r <= k.Cleared.bottom;
        EXPECT_EQ(G->GetCells(c, r).empty(), cleared) << c << "," << r;
        EXPECT_EQ(G->HasCellProperties(c, r), !cleared) << c << "," << r;
      }
  }
}

// Objects the grid owns are freed once; ClearTextOnly keeps the properties.
class TCountedObject : public TObject {
public:
  explicit TCountedObject(Integer& ADeleted) : FDeleted(ADeleted) {}
  ~TCountedObject() override { ++FDeleted; }

private:
  Integer& FDeleted;
};

TEST_F(RowOperations, ClearingOwnedObjectsAndTextOnly) {
  Integer deleted = 0;
  for (Integer c = 0; c < Cols; ++c) G->SetObjectEx(c, 2, 0);
  for (Integer c = 1; c < 4; ++c) G->SetObjectEx(c, 2, reinterpret_cast<NativeUInt>(new TCountedObject(deleted)));
  G->SetOwnsObjects(true);
  G->ClearRows(2, 1);
  G->ClearRows(2, 1);
  EXPECT_EQ(deleted, 3);
  G->SetOwnsObjects(false);
  G->SetClearTextOnly(true);
  G->ClearRows(4, 1);
  EXPECT_EQ(G->GetCells(1, 4), u"");
  EXPECT_TRUE(G->HasCellProperties(1, 4));
  G->SetClearTextOnly(false);
  G->SetRowModified(3, true);
  G->ClearModifiedRows();
  EXPECT_FALSE(G->GetRowModified(3));
}

}  // namespace rows_test
