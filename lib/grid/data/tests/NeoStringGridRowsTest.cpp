// Inserting and removing rows and columns against a plain model: a 10 x 8 grid whose every cell
// holds its id as text and a properties object of its own, rows of different heights, one hidden
// column; side lists, a visible floating footer and hidden rows; and the clearing family's
// rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/grid/core/NeoStringGrid.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace rows_test {

constexpr Integer Cols = 10, Rows = 8, HiddenCol = 3;

// What a row carries: the id of the row it came from (-1: a new row) and its height.
struct TModelRow {
  Integer Id;
  Integer Height;
};

String CellId(Integer ACol, Integer Id) { return IntToStr(ACol) + u":" + IntToStr(Id); }

class RowOperations : public TGridTest<> {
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

// Rows opened at several places in one pass leave the grid as inserting them one by one does: the
// cells with their properties, the heights, the modified and enabled flags and the rows told of as
// opened; with a floating footer as well.
TEST_F(RowOperations, OpenRowsAtManyPlacesEqualsInsertingThemOneByOne) {
  struct TFlags {
    std::vector<bool> Modified, Enabled;
    std::vector<TRect> Changed;
    bool operator==(const TFlags&) const = default;
  };
  const auto flags = [&] {
    TFlags f;
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      f.Modified.push_back(G->GetRowModified(r));
      f.Enabled.push_back(G->GetRowEnabled(r));
    }
    // The rows told of as opened: the row a floating footer leaves is told of as emptied at every
    // row opened one by one, once when they open in one pass.
    for (const TRect& r : Changed)
      if (r.bottom > r.top) f.Changed.push_back(r);
    return f;
  };
  // With a floating footer the rows go in above it.
  const std::vector<std::vector<Integer>> cases = {{0}, {1, 2, 5}, {3, 9}, {Rows, Rows + 1}, {0, 2, 4, 6, 8, 10, 12}};
  const std::vector<std::vector<Integer>> footerCases = {{0}, {1, 2, 5}, {0, 2, 4, 6}};
  for (bool footer : {false, true}) {
    for (const std::vector<Integer>& targets : footer ? footerCases : cases) {
      SCOPED_TRACE(testing::Message() << "first target " << targets.front() << " of " << targets.size()
                                      << (footer ? " footer" : ""));
      TFlags oneByOne;
      for (bool once : {false, true}) {
        Rebuild();
        G->GetFloatingFooter()->SetVisible(footer);
        G->GetShowModified()->SetEnabled(true);
        G->SetRowModified(5, true);
        G->SetRowEnabled(6, false);
        Changed.clear();
        if (once) {
          G->St().OpenRows(targets, false);
        } else {
          for (const Integer t : targets) G->InsertRows(t, 1);
        }
        if (!once) {
          oneByOne = flags();
          continue;
        }
        EXPECT_EQ(flags(), oneByOne);
        // The footer's row stays last, which the plain model does not know.
        if (footer) continue;
        for (const Integer t : targets) Model.insert(Model.begin() + t, TModelRow{-1, G->GetDefaultRowHeight()});
        ExpectModel();
      }
    }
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
  G->UnHideRow(4);
  EXPECT_EQ(G->GetCells(1, 4), u"1:6");
}

TEST_F(RowOperations, InsertedAndRemovedColumnsMoveHiddenRowTextsToo) {
  G->HideRow(2);
  G->SetCells(4, Rows + 3, u"past");
  G->InsertCols(1, 2);
  EXPECT_EQ(G->TotalColCount(), Cols + 2);
  EXPECT_TRUE(G->IsHiddenColumn(HiddenCol + 2));
  EXPECT_EQ(G->GetCells(3, 0), u"1:0");
  EXPECT_EQ(G->GetCells(1, 0), u"");
  EXPECT_FALSE(G->HasCellProperties(1, 0));
  // Each cell's properties go along with its text (row 2 hidden, the rows below show the next),
  // and a cell past the row count with its column.
  for (Integer r : {0, 1, 5})
    for (Integer c = 0; c < Cols; ++c) {
      const Integer id = r < 2 ? r : r + 1;
      EXPECT_EQ(G->GetCellProperties(c == 0 ? 0 : c + 2, r)->GetCellObject(),
                static_cast<NativeUInt>(1000 * id + c + 1))
          << c << ", " << r;
    }
  EXPECT_EQ(G->GetCells(6, Rows + 3), u"past");
  EXPECT_EQ(G->GetCells(4, Rows + 3), u"");
  G->RemoveCols(1, 1);
  EXPECT_EQ(G->TotalColCount(), Cols + 1);
  EXPECT_TRUE(G->IsHiddenColumn(HiddenCol + 1));
  G->UnHideRow(2);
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

// Side lists as the model expects them: row 5 modified, row 6 disabled, row 4 selected (ids).
void MarkSideLists(TNeoStringGrid* G) {
  G->GetShowModified()->SetEnabled(true);
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetRowModified(5, true);
  G->SetRowEnabled(6, false);
  G->SetRowSelect(4, true);
}

TEST_F(RowOperations, RemoveRowsTakesRowsWithHeightsPropertiesAndSideListEntries) {
  struct TCase {
    Integer At, Count, Taken;
    bool Footer;
  };
  const TCase cases[] = {{1, 2, 2, false}, {4, 1, 1, false}, {6, 2, 2, false}, {6, 5, 2, false},
                         {3, 2, 2, true},  {8, 1, 0, false}, {2, 0, 0, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.At << " count " << c.Count << (c.Footer ? " footer" : ""));
    Rebuild();
    G->GetFloatingFooter()->SetVisible(c.Footer);
    if (c.Footer) Model.back().Height = -1;
    MarkSideLists(G);
    Changed.clear();
    Integer countChanges = 0;
    G->OnRowCountChange = [&](TObject*, Integer, Integer) { ++countChanges; };
    const Integer maxRows = G->St().GetMaxRowCount();
    G->RemoveRows(c.At, c.Count);
    Model.erase(Model.begin() + c.At, Model.begin() + c.At + c.Taken);
    ExpectModel();
    EXPECT_EQ(countChanges, c.Taken > 0 ? 1 : 0);
    EXPECT_EQ(G->St().GetMaxRowCount(), maxRows - c.Taken);
    EXPECT_EQ(G->GetFloatingFooter()->GetVisible(), c.Footer);
    EXPECT_TRUE(G->GetMouseActions()->GetDisjunctRowSelect());
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      EXPECT_EQ(G->GetRowModified(r), Model[r].Id == 5) << r;
      EXPECT_EQ(G->GetRowEnabled(r), Model[r].Id != 6) << r;
      EXPECT_EQ(G->GetRowSelect(r), Model[r].Id == 4) << r;
    }
    if (c.Taken > 0) {
      ASSERT_FALSE(Changed.empty());
      EXPECT_EQ(Changed.back(), (TRect{0, c.At, G->GetColCount() - 1, c.At + c.Taken}));
      // Growing again shows empty rows: nothing of the removed rows is left behind the count.
      G->SetRowCount(Rows);
      for (Integer r = Rows - c.Taken; r < Rows; ++r) Model.push_back({-1, G->GetRowHeights(r)});
      if (!c.Footer) ExpectModel();
    } else {
      EXPECT_TRUE(Changed.empty());
    }
  }
}

// Every removal and move leaves each row its own marks: the rows below removed ones do not take
// their removed neighbours' modified, disabled or selected marks, and moved rows take theirs along.
TEST_F(RowOperations, RemovalsAndMovesKeepEachRowsOwnMarks) {
  using TOp = std::function<void(TNeoStringGrid*)>;
  const struct {
    const char* Name;
    TOp Run;
    std::vector<Integer> Ids;   // the rows' ids afterwards
    bool Selection;             // the disjunct selection is checked too
  } cases[] = {
      {"DeleteRowRange(4, 1)", [](TNeoStringGrid* g) { g->DeleteRowRange(4, 1); }, {0, 1, 2, 3, 5, 6, 7}, true},
      {"DeleteRowRange(2, 3)", [](TNeoStringGrid* g) { g->DeleteRowRange(2, 3); }, {0, 1, 5, 6, 7}, true},
      {"DeleteRowRange(5, 2)", [](TNeoStringGrid* g) { g->DeleteRowRange(5, 2); }, {0, 1, 2, 3, 4, 7}, true},
      {"RemoveRows(4, 1)", [](TNeoStringGrid* g) { g->RemoveRows(4, 1); }, {0, 1, 2, 3, 5, 6, 7}, true},
      {"MoveRows(5, 2, 2)", [](TNeoStringGrid* g) { g->MoveRows(5, 2, 2); }, {0, 1, 5, 6, 2, 3, 4, 7}, false},
      {"MoveRows(1, 7, 2)", [](TNeoStringGrid* g) { g->MoveRows(1, 7, 2); }, {0, 3, 4, 5, 6, 1, 2, 7}, false},
      {"MoveRow(6, 1)", [](TNeoStringGrid* g) { g->MoveRow(6, 1); }, {0, 6, 1, 2, 3, 4, 5, 7}, false},
      {"the row-move hook (5, 7)", [](TNeoStringGrid* g) { static_cast<TCustomGrid*>(g)->MoveRow(5, 7); },
       {0, 1, 2, 3, 4, 6, 7, 5}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Rebuild();
    MarkSideLists(G);
    c.Run(G);
    ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(c.Ids.size()));
    for (Integer r = 0; r < G->GetRowCount(); ++r) {
      const Integer id = c.Ids[static_cast<std::size_t>(r)];
      EXPECT_EQ(G->GetCells(1, r), CellId(1, id)) << r;
      EXPECT_EQ(G->GetRowModified(r), id == 5) << r;
      EXPECT_EQ(G->GetRowEnabled(r), id != 6) << r;
      if (c.Selection) {
        EXPECT_EQ(G->GetRowSelect(r), id == 4) << r;
      }
    }
  }
}

// A merged block keeps its merge over the rows of it a removal leaves, whichever of them the
// removal takes (the last row or others, the base row or others, one call or one row at a time),
// and for RemoveRows and DeleteRowRange alike; a block left one cell is a plain cell, and rows that
// come back later are no part of any block.
TEST_F(RowOperations, RemovalsShrinkTheMergedBlocksTheyCut) {
  struct TCase {
    Integer Col, Top, Height, Width;   // the block before
    Integer At, Count;
    bool OneByOne;
    Integer NewTop, NewHeight;         // 0: no block left
  };
  const TCase cases[] = {
      {2, 6, 2, 1, 2, 1, false, 5, 2}, {2, 6, 2, 1, 7, 1, false, 0, 0}, {2, 5, 3, 1, 7, 1, false, 5, 2},
      {2, 5, 3, 1, 6, 1, false, 5, 2}, {2, 5, 3, 1, 5, 1, false, 5, 2}, {2, 3, 3, 1, 2, 3, false, 0, 0},
      {2, 5, 3, 1, 5, 2, true, 5, 1},  {2, 5, 3, 1, 5, 2, false, 5, 1}, {2, 4, 4, 1, 6, 2, true, 4, 2},
      {1, 6, 2, 2, 7, 1, false, 6, 1}, {1, 6, 2, 2, 6, 1, true, 6, 1},  {2, 2, 2, 1, 4, 2, false, 2, 2},
  };
  const std::pair<const char*, void (TNeoStringGrid::*)(Integer, Integer)> removals[] = {
      {"RemoveRows", &TNeoStringGrid::RemoveRows}, {"DeleteRowRange", &TNeoStringGrid::DeleteRowRange}};
  for (const auto& [name, remove] : removals)
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << name << "(" << c.At << ", " << c.Count << ")" << (c.OneByOne ? " one by one" : "")
                                      << " of the block at " << c.Col << ", " << c.Top << " height " << c.Height);
      Rebuild();
      G->MergeCells(c.Col, c.Top, c.Width, c.Height);
      if (c.OneByOne)
        for (Integer i = 0; i < c.Count; ++i) (G->*remove)(c.At, 1);
      else
        (G->*remove)(c.At, c.Count);
      Model.erase(Model.begin() + c.At, Model.begin() + c.At + c.Count);
      ExpectModel();
      const auto expectBlock = [&] {
        for (Integer r = 0; r < G->GetRowCount(); ++r)
          for (Integer col = 0; col < 3; ++col) {
            const bool in = c.NewHeight > 0 && (c.NewHeight > 1 || c.Width > 1) && col >= c.Col && col < c.Col + c.Width &&
                            r >= c.NewTop && r < c.NewTop + c.NewHeight;
            EXPECT_EQ(G->IsMergedCell(col, r), in) << col << ", " << r;
            if (!in) continue;
            EXPECT_EQ(G->BaseCell(col, r).x, c.Col) << col << ", " << r;
            EXPECT_EQ(G->BaseCell(col, r).y, c.NewTop) << col << ", " << r;
            EXPECT_EQ(G->CellSpan(col, r).x, c.Width - 1) << col << ", " << r;
            EXPECT_EQ(G->CellSpan(col, r).y, c.NewHeight - 1) << col << ", " << r;
          }
      };
      expectBlock();
      G->SetRowCount(Rows);
      expectBlock();
    }
}

// Where the current row goes: the same display row while it is a normal row, else the last one;
// no normal row left hides the selection. DeleteRowRange counts the footer rows as normal ones.
TEST_F(RowOperations, RemovalsPlaceTheCurrentRow) {
  struct TCase {
    Integer Row, At, Count, Footers;
    Integer Expected[2];   // after RemoveRows, after DeleteRowRange; -1: the selection hidden
  };
  const TCase cases[] = {{4, 4, 1, 0, {4, 4}}, {4, 1, 2, 0, {4, 4}}, {4, 5, 2, 0, {4, 4}},
                         {7, 6, 2, 0, {5, 5}}, {6, 5, 3, 0, {4, 4}}, {4, 1, 6, 1, {-1, 1}}};
  const std::pair<const char*, void (TNeoStringGrid::*)(Integer, Integer)> removals[] = {
      {"RemoveRows", &TNeoStringGrid::RemoveRows}, {"DeleteRowRange", &TNeoStringGrid::DeleteRowRange}};
  for (std::size_t k = 0; k < 2; ++k)
    for (const TCase& c : cases) {
      const auto& [name, remove] = removals[k];
      SCOPED_TRACE(testing::Message() << name << ": row " << c.Row << ", at " << c.At << " count " << c.Count);
      Rebuild();
      G->SetFixedFooters(c.Footers);
      G->SetRow(c.Row);
      (G->*remove)(c.At, c.Count);
      Model.erase(Model.begin() + c.At, Model.begin() + c.At + c.Count);
      ExpectModel();
      EXPECT_EQ(G->GetFixedFooters(), c.Footers);
      if (c.Expected[k] < 0) {
        EXPECT_TRUE(G->IsSelectionHidden());
      } else {
        EXPECT_FALSE(G->IsSelectionHidden());
        EXPECT_EQ(G->GetRow(), c.Expected[k]);
      }
    }
}

// An operation that takes every normal row away leaves the fixed row a fixed row: FixedRows stays,
// the row looks fixed and a narrowing passes it by; the rows that come back, or new ones, are
// normal rows below it again.
TEST_F(RowOperations, TakingEveryNormalRowAwayKeepsTheFixedRow) {
  using TStep = std::function<void(TNeoStringGrid*)>;
  const struct {
    const char* Name;
    TStep Take, Back;
  } cases[] = {
      {"RemoveRows", [](TNeoStringGrid* g) { g->RemoveRows(1, Rows - 1); }, nullptr},
      {"DeleteRowRange", [](TNeoStringGrid* g) { g->DeleteRowRange(1, Rows - 1); }, nullptr},
      {"RemoveRowsEx", [](TNeoStringGrid* g) { g->RemoveRowsEx(1, Rows - 1); }, nullptr},
      {"HideRows", [](TNeoStringGrid* g) { g->HideRows(1, Rows - 1); },
       [](TNeoStringGrid* g) { g->UnHideRowsAll(); }},
      {"NarrowDown", [](TNeoStringGrid* g) { g->NarrowDown(u"none", 1); },
       [](TNeoStringGrid* g) { g->NarrowDown(u"", 1); }},
      {"a filter",
       [](TNeoStringGrid* g) {
         TFilterData* item = g->GetFilter()->Add();
         item->SetColumn(1);
         item->SetCondition(u"none");
         g->SetFilterActive(true);
       },
       [](TNeoStringGrid* g) { g->SetFilterActive(false); }},
  };
  const std::pair<const char*, TStep> fresh[] = {
      {"InsertRows", [](TNeoStringGrid* g) { g->InsertRows(1, 2); }},
      {"AddRow", [](TNeoStringGrid* g) { g->AddRow(); }},
      {"RowCount", [](TNeoStringGrid* g) { g->SetRowCount(4); }},
  };
  const auto plainGrid = [&] {
    auto* g = AddGrid<TNeoStringGrid>({.Bounds = {0, 0, 400, 200}, .ColCount = Cols, .RowCount = Rows});
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) g->SetCells(c, r, CellId(c, r));
    return g;
  };
  const auto expectFixedRow = [](TNeoStringGrid* g, Integer Count) {
    EXPECT_EQ(g->GetRowCount(), Count);
    EXPECT_EQ(g->GetFixedRows(), 1);
    EXPECT_TRUE(g->IsFixed(2, 0));
    EXPECT_EQ(g->GetCells(1, 0), CellId(1, 0));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TNeoStringGrid* g = plainGrid();
    c.Take(g);
    expectFixedRow(g, 1);
    g->NarrowDown(u"nonesuch", 1);
    expectFixedRow(g, 1);
    if (c.Back) {
      c.Back(g);
      expectFixedRow(g, Rows);
      EXPECT_EQ(g->TCustomGrid::GetFixedRows(), 1);
      for (Integer r = 1; r < Rows; ++r) EXPECT_EQ(g->GetCells(1, r), CellId(1, r)) << r;
    }
    for (const auto& [how, grow] : fresh) {
      SCOPED_TRACE(how);
      g = plainGrid();
      c.Take(g);
      grow(g);
      EXPECT_GT(g->GetRowCount(), 1);
      EXPECT_EQ(g->TCustomGrid::GetFixedRows(), 1);
      EXPECT_FALSE(g->IsFixed(2, 1));
      EXPECT_EQ(g->GetCells(1, 0), CellId(1, 0));
    }
  }
}

TEST_F(RowOperations, AVetoedDeleteRowRangeKeepsEveryRowAndItsProperties) {
  G->SetRow(Rows - 1);
  std::vector<std::pair<Integer, Integer>> asked;
  bool allow = false;
  G->OnRowChanging = [&](TObject*, Integer OldRow, Integer NewRow, bool& Allow) {
    asked.emplace_back(OldRow, NewRow);
    Allow = allow;
  };
  TCellProperties* kept = G->GetCellProperties(HiddenCol, 3);
  G->DeleteRowRange(3, 2);
  ExpectModel();
  EXPECT_EQ(G->GetCellProperties(HiddenCol, 3), kept);
  EXPECT_EQ(asked, (std::vector<std::pair<Integer, Integer>>{{Rows - 1, Rows - 3}}));
  ASSERT_EQ(Changed.size(), 1u);
  EXPECT_EQ(Changed.back(), (TRect{0, 3, G->GetColCount() - 1, 5}));
  EXPECT_EQ(G->GetRow(), Rows - 1);
  // Allowed, the rows go with their heights; the removal asks only when the current row is last.
  allow = true;
  asked.clear();
  G->DeleteRowRange(3, 2);
  Model.erase(Model.begin() + 3, Model.begin() + 5);
  ExpectModel();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), (std::pair<Integer, Integer>{Rows - 1, Rows - 3}));
  G->SetRow(2);
  asked.clear();
  G->DeleteRowRange(1, 1);
  Model.erase(Model.begin() + 1);
  ExpectModel();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), std::pair<Integer, Integer>{2, 1}), 0);
}

TEST_F(RowOperations, RemovalsAboveAndAroundAHiddenRowKeepItOnItsData) {
  const std::pair<const char*, void (TNeoStringGrid::*)(Integer, Integer)> removals[] = {
      {"RemoveRows", &TNeoStringGrid::RemoveRows},
      {"DeleteRowRange", &TNeoStringGrid::DeleteRowRange},
      {"RemoveRowsEx", &TNeoStringGrid::RemoveRowsEx}};
  for (const auto& [name, remove] : removals) {
    SCOPED_TRACE(name);
    // Above: display rows 2 and 3 go, the hidden real row 6 becomes real row 4.
    Rebuild();
    G->HideRow(6);
    TakeRowObjects(2, 2);
    (G->*remove)(2, 2);
    ASSERT_NE(G->GetHiddenRowCells(4), nullptr);
    EXPECT_EQ(G->GetHiddenRowCells(4)->GetStrings(1), u"1:6");
    G->UnHideRow(4);
    EXPECT_EQ(G->GetCells(1, 4), u"1:6");
    EXPECT_EQ(G->GetCells(1, 5), u"1:7");
    // Around: hidden real row 3 lies between display rows 2 and 3 (real 2 and 4), which go.
    Rebuild();
    G->HideRow(3);
    TakeRowObjects(2, 2);
    (G->*remove)(2, 2);
    ASSERT_NE(G->GetHiddenRowCells(2), nullptr);
    EXPECT_EQ(G->GetHiddenRowCells(2)->GetStrings(1), u"1:3");
    G->UnHideRow(2);
    for (Integer r = 0; r < G->GetRowCount(); ++r) EXPECT_EQ(G->GetCells(1, r), CellId(1, std::vector<Integer>{0, 1, 3, 5, 6, 7}[r]));
  }
}

TEST_F(RowOperations, RemoveRowListClosesUpTextsAndObjectsWhilePropertiesStay) {
  TObject* propsAt3 = G->GetGridObject(1, 3);
  TIntList list(0, 0);
  for (Integer r : {2, 5, 7}) list.Add(r);
  G->RemoveRowList(&list);
  for (Integer r : {7, 5, 2}) Model.erase(Model.begin() + r);
  ExpectModel();
  // Row 3's properties object stays in row 3 and now carries row 4's object.
  EXPECT_EQ(G->GetGridObject(1, 3), propsAt3);
  // Nothing is left past the count.
  G->SetRowCount(Rows);
  for (Integer r = Rows - 3; r < Rows; ++r) Model.push_back({-1, G->GetRowHeights(r)});
  ExpectModel();
}

TEST_F(RowOperations, OwnedObjectsOfRemovedRowsAreFreedOnce) {
  Integer deleted = 0;
  for (Integer r = 0; r < Rows; ++r)
    for (Integer c = 0; c < Cols; ++c) G->SetObjectEx(c, r, 0);
  G->SetOwnsObjects(true);
  for (Integer r = 1; r < Rows; ++r) G->SetObjectEx(2, r, reinterpret_cast<NativeUInt>(new TCountedObject(deleted)));
  G->RemoveRows(1, 2);
  EXPECT_EQ(deleted, 2);
  G->DeleteRowRange(1, 1);
  EXPECT_EQ(deleted, 3);
  // Emptied, not freed: the whole-grid record stays while properties are left, so a later removal
  // still frees what they hold.
  G->SetOwnsObjects(false);
  G->SetClearTextOnly(true);
  G->Clear();
  EXPECT_TRUE(G->HasCellProperties(2, 1));
  G->SetClearTextOnly(false);
  G->SetOwnsObjects(true);
  G->RemoveRows(1, 1);
  EXPECT_EQ(deleted, 4);
  G->ClearRows(1, G->GetRowCount() - 1);
  EXPECT_EQ(deleted, Rows - 1);
  G->ClearRows(1, G->GetRowCount() - 1);
  EXPECT_EQ(deleted, Rows - 1);
}

TEST_F(RowOperations, SaveHiddenCellsClearsByDisplayColumn) {
  // Display column 3 is real column 4 while real column 3 is hidden.
  G->SetSaveHiddenCells(true);
  G->ClearCols(HiddenCol, 1);
  EXPECT_EQ(G->GetCells(HiddenCol, 2), CellId(HiddenCol, 2));
  EXPECT_EQ(G->GetCells(HiddenCol + 1, 2), u"");
  EXPECT_FALSE(G->HasCellProperties(HiddenCol + 1, 2));
  EXPECT_EQ(Changed.back(), (TRect{HiddenCol + 1, 0, HiddenCol + 1, Rows - 1}));
  G->SetSaveHiddenCells(false);
  G->ClearCols(HiddenCol, 1);
  EXPECT_EQ(G->GetCells(HiddenCol, 2), u"");
}

// What a removal switches off for its work comes back when a handler throws in the middle.
TEST_F(RowOperations, RemovalsPutTheirFlagsBackWhenAHandlerThrows) {
  G->GetFloatingFooter()->SetVisible(true);
  G->GetMouseActions()->SetDisjunctRowSelect(true);
  G->SetFixedFooters(1);
  G->SetHideLastRow(true);
  G->OnRowCountChange = [](TObject*, Integer, Integer) { throw Exception(u"count"); };
  for (auto remove : {&TNeoStringGrid::RemoveRows, &TNeoStringGrid::DeleteRowRange}) {
    EXPECT_THROW((G->*remove)(2, 1), Exception);
    EXPECT_TRUE(G->GetFloatingFooter()->GetVisible());
    EXPECT_TRUE(G->GetMouseActions()->GetDisjunctRowSelect());
    EXPECT_EQ(G->GetFixedFooters(), 1);
    EXPECT_TRUE(G->GetHideLastRow());
    EXPECT_TRUE(G->St().GetCellControlsActive());
  }
  G->OnRowCountChange = nullptr;
}

// A seeded run of mixed insertions, removals and clearings against the model; new rows get fresh
// ids as soon as they exist, so that later moves have something to carry.
TEST_F(RowOperations, TwoThousandMixedOperationsFollowTheModel) {
  constexpr unsigned Seed = 20261212;
  std::mt19937 random(Seed);
  auto below = [&](Integer N) { return static_cast<Integer>(random() % static_cast<unsigned>(N)); };
  Integer nextId = Rows;
  auto fill = [&](Integer r) {
    const Integer id = nextId++;
    for (Integer c = 0; c < Cols; ++c) {
      G->SetCells(c, r, CellId(c, id));
      G->GetCellProperties(c, r)->SetCellObject(static_cast<NativeUInt>(1000 * id + c + 1));
    }
    G->SetRowHeights(r, 20 + id % 15);
    Model[static_cast<std::size_t>(r)] = {id, 20 + id % 15};
  };
  for (Integer step = 0; step < 2000 && !HasFailure(); ++step) {
    const Integer count = G->GetRowCount();
    const Integer at = below(count + 1), wanted = below(4);
    // Removals keep two rows: the fixed row and a normal one.
    const Integer removable = std::clamp(std::min(wanted, count - at), 0, count - 2);
    std::ostringstream op;
    switch (below(7)) {
      case 0:
        if (count > 30) continue;
        op << "InsertRows(" << at << ", " << wanted + 1 << ")";
        G->InsertRows(at, wanted + 1);
        Model.insert(Model.begin() + at, static_cast<std::size_t>(wanted + 1), TModelRow{-1, G->GetDefaultRowHeight()});
        for (Integer r = at; r <= at + wanted; ++r) fill(r);
        break;
      case 1:
        op << "RemoveRows(" << at << ", " << removable << ")";
        G->RemoveRows(at, removable);
        Model.erase(Model.begin() + std::min(at, count), Model.begin() + std::min(at, count) + removable);
        break;
      case 2:
        if (at >= count) continue;
        op << "DeleteRowRange(" << at << ", " << removable << ")";
        G->DeleteRowRange(at, removable);
        Model.erase(Model.begin() + at, Model.begin() + at + removable);
        break;
      case 3: {
        if (at >= count) continue;
        op << "RemoveRowsEx(" << at << ", " << removable << ")";
        TakeRowObjects(at, removable);
        G->RemoveRowsEx(at, removable);
        std::vector<Integer> heights;
        for (const TModelRow& m : Model) heights.push_back(m.Height);
        Model.erase(Model.begin() + at, Model.begin() + at + removable);
        for (std::size_t r = 0; r < Model.size(); ++r) Model[r].Height = heights[r];
        break;
      }
      case 4: {
        TIntList list(0, 0);
        for (Integer r = 0; r < count && list.GetCount() < count - 2; ++r)
          if (below(4) == 0) list.Add(r);
        op << "RemoveRowList(";
        for (Integer i = 0; i < list.GetCount(); ++i) op << (i ? "," : "") << list.GetInteger(i);
        op << ")";
        G->RemoveRowList(&list);
        for (Integer i = list.GetCount() - 1; i >= 0; --i) Model.erase(Model.begin() + list.GetInteger(i));
        break;
      }
      case 5:
        if (at >= count) continue;
        op << "ClearRows(" << at << ", 1)";
        G->ClearRows(at, 1);
        Model[static_cast<std::size_t>(at)].Id = -1;
        ExpectModel();
        // Filled again: properties left in place by a list removal would meet an empty row.
        fill(at);
        break;
      default:
        if (count > 30) continue;
        op << "AddRow()";
        G->AddRow();
        Model.push_back({-1, G->GetDefaultRowHeight()});
        fill(count);
        break;
    }
    SCOPED_TRACE(testing::Message() << "seed " << Seed << ", step " << step << ": " << op.str());
    ExpectModel();
  }
}

}  // namespace rows_test
