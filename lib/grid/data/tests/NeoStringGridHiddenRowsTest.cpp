// Hidden rows: the real/display maps against the plain walk over the hidden indexes, hiding and
// showing by range and by filter level on a grid whose cells hold their ids and properties objects,
// a random sequence of row and column operations against a list model, and suppression.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace hidden_rows_test {

constexpr Integer Cols = 6, Rows = 12;

String Id(Integer ColId, Integer RowId) { return IntToStr(ColId) + u":" + IntToStr(RowId); }
NativeUInt ObjectId(Integer ColId, Integer RowId) { return static_cast<NativeUInt>(1000 * RowId + ColId + 1); }

// A grid whose filter level the filtering lowers after undoing a level, as the filter does.
class TFilterGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void RemoveLastLevel() {
    UnHideRowList();
    if (St().FFilterLevel > 0) --St().FFilterLevel;
  }
  Integer FilterLevel() const { return St().FFilterLevel; }
  bool OwnRowHeights() const { return HasOwnRowHeights(); }
};

// What a row carries: the id its cells were made with (-1: a new row) and its height.
struct TRowModel {
  Integer Id;
  Integer Height;
};

struct THiddenModel {
  TRowModel Row;
  bool Filtered;
  Integer Level;
};

// Shown rows in display order, hidden rows by real index, and the real columns by the id their cells
// were made with (-1: a new column).
struct TGridModel {
  std::vector<TRowModel> Shown;
  std::map<Integer, THiddenModel> Hidden;
  std::vector<Integer> ColIds;
  std::vector<bool> ColHidden;
  Integer Level = 0;

  Integer HiddenBelow(Integer Real) const {
    return static_cast<Integer>(std::distance(Hidden.begin(), Hidden.lower_bound(Real)));
  }
  Integer AllRows() const { return static_cast<Integer>(Shown.size() + Hidden.size()); }
  // The walk: real indexes counted, the hidden ones passed over.
  Integer DisplToReal(Integer D) const {
    if (Hidden.empty()) return D;
    if (D < 0) return -1;
    Integer shown = -1;
    for (Integer r = 0;; ++r) {
      if (Hidden.count(r)) continue;
      if (++shown == D) return r;
    }
  }
  void Hide(Integer Real, Integer Display, bool Filtered) {
    Hidden[Real] = {Shown[static_cast<std::size_t>(Display)], Filtered, Level};
  }
  // Every entry Pick chooses comes back at its real index less the entries that stay below it.
  template <class F> void Return(F Pick) {
    std::vector<std::pair<Integer, TRowModel>> back;
    for (auto it = Hidden.begin(); it != Hidden.end();)
      if (Pick(it->first, it->second)) {
        back.emplace_back(it->first, it->second.Row);
        it = Hidden.erase(it);
      } else {
        ++it;
      }
    for (const auto& [real, row] : back) {
      const auto at = std::min<std::size_t>(static_cast<std::size_t>(real - HiddenBelow(real)), Shown.size());
      Shown.insert(Shown.begin() + static_cast<std::ptrdiff_t>(at), row);
    }
  }
};

class HiddenRows : public TGridTest<TFilterGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    Build(Cols, Rows);
  }
  // Every row has a height of its own, or with OwnHeights only the rows listed there; the others
  // keep the default.
  void Build(Integer ColCount, Integer RowCount, const std::set<Integer>* OwnHeights = nullptr) {
    MakeGrid({.FormWidth = 700, .FormHeight = 500, .Bounds = {0, 0, 680, 480}, .ColCount = ColCount, .RowCount = RowCount});
    M = TGridModel{};
    for (Integer c = 0; c < ColCount; ++c) {
      M.ColIds.push_back(c);
      M.ColHidden.push_back(false);
    }
    for (Integer r = 0; r < RowCount; ++r) {
      for (Integer c = 0; c < ColCount; ++c) {
        G->SetCells(c, r, Id(c, r));
        G->GetCellProperties(c, r)->SetCellObject(ObjectId(c, r));
      }
      const Integer height = !OwnHeights ? 18 + r % 9 : OwnHeights->count(r) ? 40 + r : G->GetDefaultRowHeight();
      G->SetRowHeights(r, height);
      M.Shown.push_back({r, height});
    }
  }
  static TIntList* List(std::initializer_list<Integer> Rows) {
    auto* list = new TIntList(0, 0);
    for (Integer r : Rows) list->Add(r);
    return list;
  }
  void HideList(std::initializer_list<Integer> DisplayRows) {
    std::unique_ptr<TIntList> list(List(DisplayRows));
    G->HideRowList(list.get());
  }
  // A filter level over the display rows (ascending, not all of them), in the grid and the model.
  void HideLevel(const std::vector<Integer>& DisplayRows) {
    std::unique_ptr<TIntList> list(new TIntList(0, 0));
    for (Integer d : DisplayRows) list->Add(d);
    std::vector<Integer> reals;
    for (Integer d : DisplayRows) reals.push_back(M.DisplToReal(d));
    G->HideRowList(list.get());
    for (std::size_t i = DisplayRows.size(); i-- > 0;) {
      M.Hide(reals[i], DisplayRows[i], true);
      M.Shown.erase(M.Shown.begin() + DisplayRows[i]);
    }
    ++M.Level;
  }
  // One row's cells against what it was made with, wherever the row is.
  void ExpectCells(const TRowModel& Row, TStrings* HiddenCells, Integer Display) {
    for (Integer c = 0; c < static_cast<Integer>(M.ColIds.size()); ++c) {
      const Integer colId = M.ColIds[static_cast<std::size_t>(c)];
      const bool fresh = Row.Id < 0 || colId < 0;
      String text;
      NativeUInt object = 0;
      if (HiddenCells) {
        text = c < HiddenCells->GetCount() ? HiddenCells->GetStrings(c) : String();
        auto* props = c < HiddenCells->GetCount() ? dynamic_cast<TCellProperties*>(HiddenCells->GetObjects(c)) : nullptr;
        object = props ? props->GetCellObject() : 0;
      } else {
        text = G->GetGridCell(c, Display);
        object = G->GetObjectEx(c, Display);
      }
      EXPECT_EQ(text, fresh ? String() : Id(colId, Row.Id)) << "column " << c;
      EXPECT_EQ(object, fresh ? 0 : ObjectId(colId, Row.Id)) << "column " << c;
    }
  }
  // The grid against the model: every shown and every hidden row, the maps at every index.
  void ExpectModel() {
    ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(M.Shown.size()));
    ASSERT_EQ(G->NumHiddenRows(), static_cast<Integer>(M.Hidden.size()));
    EXPECT_EQ(G->GetAllRowCount(), M.AllRows());
    for (Integer d = 0; d < G->GetRowCount(); ++d) {
      SCOPED_TRACE(testing::Message() << "display row " << d);
      const TRowModel& row = M.Shown[static_cast<std::size_t>(d)];
      EXPECT_EQ(G->GetRowHeights(d), row.Height);
      ExpectCells(row, nullptr, d);
      EXPECT_EQ(G->DisplToRealRow(d), M.DisplToReal(d));
    }
    for (const auto& [real, hidden] : M.Hidden) {
      SCOPED_TRACE(testing::Message() << "hidden real row " << real);
      ASSERT_TRUE(G->IsHiddenRow(real));
      if (ReadHiddenCells) ExpectCells(hidden.Row, G->GetHiddenRowCells(real), -1);
    }
  }

  // Random sequences of row and column operations, each followed by the check against the model;
  // the hidden rows' cells are read (as strings) after the steps ReadHiddenAt picks.
  void RandomSequences(const std::function<bool(Integer Step)>& ReadHiddenAt) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed);
      TearDown();
      Form = nullptr;
      TGridTest::SetUp();
      Build(Cols, Rows);
      std::mt19937 random(seed);
      auto pick = [&](Integer From, Integer To) { return From + static_cast<Integer>(random() % static_cast<unsigned>(To - From + 1)); };
      for (Integer step = 0; step < 60; ++step) {
        const Integer shown = G->GetRowCount(), all = G->GetAllRowCount();
        const Integer op = pick(0, 11);
        SCOPED_TRACE(testing::Message() << "step " << step << " op " << op);
        switch (op) {
          case 0: {   // hide a real range
            const Integer from = pick(0, all - 1), to = std::min(from + pick(0, 3), all - 1);
            std::vector<Integer> reals;
            for (Integer r = from; r <= to; ++r)
              if (!M.Hidden.count(r)) reals.push_back(r);
            if (static_cast<Integer>(reals.size()) >= shown) reals.resize(static_cast<std::size_t>(shown - 1));
            G->HideRows(from, to);
            for (auto it = reals.rbegin(); it != reals.rend(); ++it) {
              const Integer d = *it - M.HiddenBelow(*it);
              M.Hide(*it, d, false);
              M.Shown.erase(M.Shown.begin() + d);
            }
            break;
          }
          case 1: {   // a filter level
            std::vector<Integer> rows;
            for (Integer d = 0; d < shown; ++d)
              if (random() % 3 == 0) rows.push_back(d);
            if (static_cast<Integer>(rows.size()) == shown) rows.erase(rows.begin());
            HideLevel(rows);
            break;
          }
          case 2: {   // undo the last level
            G->RemoveLastLevel();
            if (M.Level > 0) {
              const Integer level = M.Level - 1;
              M.Return([&](Integer, const THiddenModel& H) { return H.Filtered && H.Level == level; });
              --M.Level;
            }
            break;
          }
          case 3: {   // show a real range
            const Integer from = pick(0, all - 1), to = from + pick(0, 4);
            const bool one = random() % 2 == 0;
            if (one)
              G->UnHideRow(from);
            else
              G->UnHideRows(from, to);
            if (M.Hidden.count(from)) M.Return([&](Integer R, const THiddenModel&) { return R >= from && R <= (one ? from : to); });
            break;
          }
          case 4: {
            const Integer at = pick(0, shown), n = pick(1, 3);
            // The new rows take the real index of the row at their place: the hidden rows from
            // there on move down with them.
            const Integer real = M.DisplToReal(at);
            std::map<Integer, THiddenModel> moved;
            for (auto& [r, h] : M.Hidden) moved[r >= real ? r + n : r] = h;
            M.Hidden = std::move(moved);
            G->InsertRows(at, n);
            M.Shown.insert(M.Shown.begin() + at, static_cast<std::size_t>(n), TRowModel{-1, G->GetDefaultRowHeight()});
            break;
          }
          case 5: {
            if (shown < 3) break;
            const Integer at = pick(0, shown - 2), n = std::min(pick(1, 2), shown - 1 - at);
            // The hidden rows below each removed row close up, from the bottom.
            for (Integer d = at + n - 1; d >= at; --d) {
              const Integer real = M.DisplToReal(d);
              std::map<Integer, THiddenModel> moved;
              for (auto& [r, h] : M.Hidden) moved[r > real ? r - 1 : r] = h;
              M.Hidden = std::move(moved);
            }
            G->RemoveRows(at, n);
            M.Shown.erase(M.Shown.begin() + at, M.Shown.begin() + at + n);
            break;
          }
          case 6: {
            const Integer at = pick(0, static_cast<Integer>(M.ColIds.size())), n = pick(1, 2);
            G->InsertCols(at, n);
            M.ColIds.insert(M.ColIds.begin() + at, static_cast<std::size_t>(n), -1);
            M.ColHidden.insert(M.ColHidden.begin() + at, static_cast<std::size_t>(n), false);
            break;
          }
          case 7: {
            if (M.ColIds.size() < 3) break;
            const Integer at = pick(0, static_cast<Integer>(M.ColIds.size()) - 1);
            Integer shownCols = 0;
            for (std::size_t c = 0; c < M.ColIds.size(); ++c) shownCols += !M.ColHidden[c] && c != static_cast<std::size_t>(at);
            if (shownCols < 2) break;
            G->RemoveCols(at, 1);
            M.ColIds.erase(M.ColIds.begin() + at);
            M.ColHidden.erase(M.ColHidden.begin() + at);
            break;
          }
          case 8: {
            const Integer at = pick(0, static_cast<Integer>(M.ColIds.size()) - 1);
            const auto shownCols = std::count(M.ColHidden.begin(), M.ColHidden.end(), false);
            G->HideColumn(at);
            if (!M.ColHidden[static_cast<std::size_t>(at)] && shownCols > 1) M.ColHidden[static_cast<std::size_t>(at)] = true;
            break;
          }
          case 9:
            G->RestoreAllHiddenRows();
            M.Return([](Integer, const THiddenModel&) { return true; });
            break;
          case 10:
            G->UnHideRowsAll();
            M.Return([](Integer, const THiddenModel&) { return true; });
            break;
          default: {   // hide one real row
            const Integer r = pick(0, all - 1);
            if (!M.Hidden.count(r) && shown > 1) {
              const Integer d = r - M.HiddenBelow(r);
              M.Hide(r, d, false);
              M.Shown.erase(M.Shown.begin() + d);
            }
            G->HideRow(r);
            break;
          }
        }
        ReadHiddenCells = ReadHiddenAt(step);
        ExpectModel();
        if (HasFatalFailure() || HasFailure()) return;
      }
      G->RestoreAllHiddenRows();
      M.Return([](Integer, const THiddenModel&) { return true; });
      ReadHiddenCells = true;
      ExpectModel();
    }
  }

  TGridModel M;
  bool ReadHiddenCells = true;
};

// ---------------------------------------------------------------------------------------------
// The maps
// ---------------------------------------------------------------------------------------------
TEST_F(HiddenRows, MapsEqualTheWalkForEveryHiddenSet) {
  constexpr Integer Big = 10000;
  std::mt19937 random(20261212);
  std::vector<std::pair<const char*, std::set<Integer>>> sets;
  auto add = [&](const char* Name, auto Pick) {
    std::set<Integer> s;
    for (Integer r = 0; r < Big; ++r)
      if (Pick(r)) s.insert(r);
    sets.emplace_back(Name, s);
  };
  add("empty", [](Integer) { return false; });
  add("one", [](Integer r) { return r == 4321; });
  add("every other row", [](Integer r) { return r % 2 == 1; });
  add("all but one", [](Integer r) { return r != 777; });
  add("runs at both ends", [](Integer r) { return r < 50 || r >= Big - 70; });
  add("random", [&](Integer) { return random() % 3 == 0; });
  for (const auto& [name, set] : sets) {
    SCOPED_TRACE(name);
    TearDown();
    Form = nullptr;
    TGridTest::SetUp();
    MakeGrid({.ColCount = 2, .RowCount = Big});
    std::unique_ptr<TIntList> list(new TIntList(0, 0));
    for (Integer r : set) list->Add(r);
    G->HideRowList(list.get());
    // A list of every row but one would leave one row: "all but one" lists Big - 1 rows.
    ASSERT_EQ(G->NumHiddenRows(), static_cast<Integer>(set.size()));
    // The walk's answers, one pass: the shown real rows in order, past the end too.
    std::vector<Integer> shownReal;
    for (Integer r = 0; static_cast<Integer>(shownReal.size()) < Big + 6; ++r)
      if (!set.count(r)) shownReal.push_back(r);
    // The list form keeps its list between calls, as its callers do.
    TIntList* lookup = nullptr;
    for (Integer i = -2; i <= G->GetAllRowCount() + 5; ++i) {
      const Integer expectReal = set.empty() || i >= 0 ? (i < 0 ? i : shownReal[static_cast<std::size_t>(i)]) : -1;
      ASSERT_EQ(G->DisplToRealRow(i), expectReal) << i;
      const auto below = static_cast<Integer>(std::distance(set.begin(), set.lower_bound(i)));
      ASSERT_EQ(G->RealToDisplRow(i), i - below) << i;
      ASSERT_EQ(G->IsHiddenRow(i), set.count(i) > 0) << i;
      ASSERT_EQ(G->IsHiddenRow(i, lookup), set.count(i) > 0) << i;
    }
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->GetCount(), static_cast<Integer>(set.size()));
    delete lookup;
  }
}

// ---------------------------------------------------------------------------------------------
// Hiding and showing
// ---------------------------------------------------------------------------------------------
TEST_F(HiddenRows, HidingARangeMapsAroundItAndUnHideRowPutsARowBack) {
  TObject* objectOf4 = G->GetGridObject(2, 4);
  G->HideRows(3, 4);
  M.Hide(3, 3, false);
  M.Hide(4, 4, false);
  M.Shown.erase(M.Shown.begin() + 3, M.Shown.begin() + 5);
  ExpectModel();
  EXPECT_EQ(G->GetAllRowCount(), G->GetRowCount() + 2);
  EXPECT_EQ(G->DisplToRealRow(3), 5);
  EXPECT_EQ(G->RealToDisplRow(5), 3);
  EXPECT_EQ(G->RealToDisplRow(4), 3);
  EXPECT_EQ(G->DisplToRealRow(-1), -1);
  EXPECT_EQ(G->GetCellsEx(1, 4), Id(1, 4));
  // Hiding them again changes nothing.
  G->HideRows(3, 4);
  ExpectModel();

  G->UnHideRow(4);
  EXPECT_EQ(G->NumHiddenRows(), 1);
  EXPECT_EQ(G->GetGridObject(2, 3), objectOf4);
  M.Return([](Integer Real, const THiddenModel&) { return Real == 4; });
  ExpectModel();
  // A row that is shown is not shown twice.
  G->UnHideRow(4);
  G->UnHideRows(5, 9);
  ExpectModel();
}

TEST_F(HiddenRows, HidingARangeWithHiddenRowsInsideTakesOnlyTheShownOnes) {
  G->HideRows(5, 5);
  G->HideRows(3, 7);
  for (Integer r = 3; r <= 7; ++r) M.Hide(r, r, false);
  M.Shown.erase(M.Shown.begin() + 3, M.Shown.begin() + 8);
  ExpectModel();
  // Past the real rows the range is cut; a range of every row leaves one row shown.
  G->HideRows(-5, 100);
  EXPECT_EQ(G->GetRowCount(), 1);
  EXPECT_EQ(G->DisplToRealRow(0), Rows - 1);
  G->UnHideRowsAll();
  M.Return([](Integer, const THiddenModel&) { return true; });
  ExpectModel();
}

TEST_F(HiddenRows, HideRowsExTakesRowsOutThroughTheLightRemoval) {
  G->HideRow(8);
  M.Hide(8, 8, false);
  M.Shown.erase(M.Shown.begin() + 8);
  G->HideRowsEx(2, 3);
  // The light removal leaves heights where they are: the model's heights stay by position.
  std::vector<Integer> heights;
  for (const TRowModel& row : M.Shown) heights.push_back(row.Height);
  M.Hide(2, 2, false);
  M.Hide(3, 3, false);
  M.Shown.erase(M.Shown.begin() + 2, M.Shown.begin() + 4);
  for (std::size_t i = 0; i < M.Shown.size(); ++i) M.Shown[i].Height = heights[i];
  EXPECT_EQ(G->GetHiddenRowCells(8)->GetStrings(0), Id(0, 8));
  ExpectModel();
  // Nothing when the first row is hidden already.
  G->HideRowsEx(2, 5);
  EXPECT_EQ(G->NumHiddenRows(), 3);
}

TEST_F(HiddenRows, UnHideRowsAllShowsEachRunOnce) {
  for (Integer r : {7, 3, 2}) G->HideRow(r);
  std::vector<TRect> changed;
  G->OnCellsChanged = [&](TObject*, TRect R) { changed.push_back(R); };
  G->UnHideRowsAll();
  EXPECT_EQ(G->NumHiddenRows(), 0);
  ExpectModel();
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].top, 2);
  EXPECT_EQ(changed[0].bottom, 4);
  EXPECT_EQ(changed[1].top, 7);
}

// ---------------------------------------------------------------------------------------------
// Filter levels
// ---------------------------------------------------------------------------------------------
TEST_F(HiddenRows, AListOfEveryRowKeepsTheFirstAndUndoingRestoresOrderAndHeights) {
  struct TCase {
    bool Footer;
  };
  for (const TCase& c : {TCase{false}, TCase{true}}) {
    SCOPED_TRACE(c.Footer ? "floating footer" : "no footer");
    TearDown();
    Form = nullptr;
    TGridTest::SetUp();
    Build(Cols, Rows);
    G->GetFloatingFooter()->SetVisible(c.Footer);
    // The footer's own row keeps its cells but not necessarily its height.
    if (c.Footer) {
      M.Shown.back().Height = G->GetRowHeights(Rows - 1);
      // Every row but the footer's.
      std::unique_ptr<TIntList> list(new TIntList(0, 0));
      for (Integer r = 1; r < Rows - 1; ++r) list->Add(r);
      G->HideRowList(list.get());
      EXPECT_EQ(G->GetRowCount(), 2);
      EXPECT_EQ(G->GetGridCell(1, 1), Id(1, Rows - 1));
    } else {
      std::unique_ptr<TIntList> list(new TIntList(0, 0));
      for (Integer r = 0; r < Rows; ++r) list->Add(r);
      G->HideRowList(list.get());
      EXPECT_EQ(list->GetCount(), Rows - 1);
      EXPECT_EQ(list->GetInteger(0), 1);
      EXPECT_EQ(G->GetRowCount(), 1);
      EXPECT_EQ(G->GetGridCell(2, 0), Id(2, 0));
    }
    EXPECT_EQ(G->FilterLevel(), 1);
    G->RemoveLastLevel();
    EXPECT_EQ(G->FilterLevel(), 0);
    ExpectModel();
  }
}

TEST_F(HiddenRows, TwoLevelsAreUndoneInReverse) {
  HideList({2, 5, 6});
  for (Integer r : {2, 5, 6}) M.Hide(r, r, true);
  M.Level = 1;
  // Display rows 4 and 7 are real rows 7 and 10 now.
  HideList({4, 7});
  M.Hide(7, 7, true);
  M.Hide(10, 10, true);
  for (Integer r : {10, 7, 6, 5, 2}) M.Shown.erase(M.Shown.begin() + r);
  ExpectModel();
  EXPECT_EQ(G->FilterLevel(), 2);
  G->RemoveLastLevel();
  M.Return([](Integer, const THiddenModel& H) { return H.Level == 1; });
  ExpectModel();
  EXPECT_TRUE(G->IsHiddenRow(5));
  G->RemoveLastLevel();
  M.Return([](Integer, const THiddenModel&) { return true; });
  ExpectModel();
  EXPECT_EQ(G->FilterLevel(), 0);
}

// Rows of the default height leave and come back without moving any height; a row of a height of
// its own comes back with it, also when no row left in the grid has one.
TEST_F(HiddenRows, HeightsOfTheirOwnComeBackWhateverTheOtherRowsHave) {
  struct TCase {
    const char* Name;
    std::set<Integer> OwnHeights;
    std::vector<std::vector<Integer>> Levels;   // the display rows each level hides
    bool OwnHeightsLeft;                        // some shown row has its own height once all are applied
  };
  const TCase cases[] = {
      {"every row of the default height", {}, {{1, 4, 5}, {0, 6}}, false},
      {"the rows of their own height hidden first", {10, 11}, {{10, 11}, {2, 3}}, false},
      {"the rows of their own height hidden last", {9, 10}, {{2, 3}, {0, 7, 8}}, false},
      {"rows of their own height among the shown ones", {0, 5, 7}, {{3, 5}, {1, 4}}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    Form = nullptr;
    TGridTest::SetUp();
    Build(Cols, Rows, &c.OwnHeights);
    for (const std::vector<Integer>& level : c.Levels) {
      HideLevel(level);
      ExpectModel();
    }
    EXPECT_EQ(G->OwnRowHeights(), c.OwnHeightsLeft);
    while (M.Level > 0) {
      G->RemoveLastLevel();
      const Integer level = --M.Level;
      M.Return([level](Integer, const THiddenModel& H) { return H.Level == level; });
      ExpectModel();
    }
    EXPECT_EQ(G->FilterLevel(), 0);
  }
}

// Undoing a filter level brings back its own rows only: rows hidden by range stay hidden with their
// cells, whatever level they sit under.
TEST_F(HiddenRows, UndoingALevelLeavesRowsHiddenByRange) {
  G->HideRows(2, 3);
  M.Hide(2, 2, false);
  M.Hide(3, 3, false);
  HideList({4, 6});   // real rows 6 and 8
  M.Hide(6, 6, true);
  M.Hide(8, 8, true);
  for (Integer r : {8, 6, 3, 2}) M.Shown.erase(M.Shown.begin() + r);
  ExpectModel();
  G->RemoveLastLevel();
  M.Return([](Integer, const THiddenModel& H) { return H.Filtered; });
  ExpectModel();
  EXPECT_EQ(G->GetHiddenRowCells(2)->GetStrings(1), Id(1, 2));
  G->UnHideRowsAll();
  M.Return([](Integer, const THiddenModel&) { return true; });
  ExpectModel();
}

TEST_F(HiddenRows, RestoreAllMergesEveryKindBackInOnePass) {
  G->HideRows(0, 1);
  HideList({3, 4, 9});   // real rows 5, 6, 11
  G->HideRow(8);
  G->RestoreAllHiddenRows();
  EXPECT_EQ(G->NumHiddenRows(), 0);
  ExpectModel();
}

TEST_F(HiddenRows, WithFtSuppressAFilterLevelOnlySuppresses) {
  G->SetFilterType(ftSuppress);
  HideList({2, 4});
  EXPECT_EQ(G->NumHiddenRows(), 0);
  EXPECT_EQ(G->FilterLevel(), 0);
  EXPECT_TRUE(G->IsSuppressedRow(2));
  EXPECT_TRUE(G->IsSuppressedRow(4));
  EXPECT_EQ(G->FilteredRows(), Rows - 2);
  G->SetFilterType(ftHide);
  EXPECT_EQ(G->FilteredRows(), Rows);
}

// ---------------------------------------------------------------------------------------------
// Random sequences against the model
// ---------------------------------------------------------------------------------------------
TEST_F(HiddenRows, RandomSequencesKeepEveryCellWithItsRow) {
  RandomSequences([](Integer) { return true; });
}

// Rows whose cells nobody reads while they are hidden leave and come back as whole stored rows.
TEST_F(HiddenRows, RowsMovedWholeKeepEveryCellWithItsRow) {
  RandomSequences([](Integer Step) { return Step % 4 == 3; });
}

// ---------------------------------------------------------------------------------------------
// Suppression
// ---------------------------------------------------------------------------------------------
TEST_F(HiddenRows, SuppressionKeepsTheSizeToComeBack) {
  G->SuppressRows(2, 4);
  for (Integer r = 2; r <= 4; ++r) EXPECT_TRUE(G->IsSuppressedRow(r)) << r;
  // Any row of height 0 counts as suppressed.
  G->SetRowHeights(6, 0);
  EXPECT_TRUE(G->IsSuppressedRow(6));
  G->UnSuppressRow(3);
  EXPECT_EQ(G->GetRowHeights(3), M.Shown[3].Height);
  G->UnSuppressRows(2, 4);
  EXPECT_EQ(G->GetRowHeights(2), M.Shown[2].Height);
  EXPECT_EQ(G->GetRowHeights(4), M.Shown[4].Height);
  // Without nodes every suppressed row is open.
  G->SuppressRow(5);
  G->UnSuppressAllOpenRows();
  EXPECT_EQ(G->GetRowHeights(5), M.Shown[5].Height);
  // UnSuppressAllRows brings them back, then records every row's height as it is.
  G->SuppressRow(5);
  G->SetRowHeights(7, 40);
  G->UnSuppressAllRows();
  EXPECT_EQ(G->GetRowHeights(5), M.Shown[5].Height);
  G->SetRowHeights(7, 0);
  G->UnSuppressRow(7);
  EXPECT_EQ(G->GetRowHeights(7), 40);

  // A column of width 0 is suppressed only with a recorded width.
  const Integer width = G->GetColWidths(2);
  G->SetColWidths(1, 0);
  EXPECT_TRUE(G->IsSuppressedColumn(1));   // the width recorded when the column came
  G->SuppressColumn(2);
  EXPECT_TRUE(G->IsSuppressedColumn(2));
  G->UnSuppressColumn(2);
  EXPECT_EQ(G->GetColWidths(2), width);
  // A column never suppressed takes the width recorded when it came into existence.
  G->SetColWidths(3, 90);
  G->UnSuppressColumn(3);
  EXPECT_EQ(G->GetColWidths(3), width);
  G->SuppressColumn(4);
  G->UnSuppressAllColumns();
  EXPECT_EQ(G->GetColWidths(4), width);
  EXPECT_EQ(G->GetColWidths(1), width);
}

}  // namespace hidden_rows_test
