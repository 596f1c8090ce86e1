// Finding cells on a 6 x 6 grid (one fixed row and column) under every search option, the walk's
// orders and starts, the steps after the last match, the count of all matches, a hit in a
// contracted node, the row search with one condition per column, and replacing text in the stored
// cells (a shown text that a hook or a number format makes stays out of the cell). The cell test
// read in place and upper-cased on the fly answers as the upper-cased copies of the shown texts do.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lib/grid/cells/NeoCellColorSettings.h"
#include "lib/grid/core/NeoGridUndoRedo.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoFilter.h"
#include "lib/gridutil/NeoGridUtilFilter.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "lib/render/NeoHTMLText.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace find_test {

// The normal cells, row by row (columns 1..5, rows 1..5).
const char16_t* const Texts[5][5] = {
    {u"alpha", u"apple pie", u"beta", u"gamma", u"delta"},
    {u"one", u"two", u"three", u"", u"five"},
    {u"\u00C4pfel", u"six", u"<b>Pear</b>", u"seven", u"eight"},
    {u"nine", u"ten", u"eleven", u"twelve", u"thirteen"},
    {u"Apple", u"fourteen", u"fifteen", u"sixteen", u"apple"},
};

// A grid that records the search's notifications.
class TNotifyingGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void ExportNotification(TGridExportState State, Integer ARow) override { Log.push_back({State, ARow}); }
  struct TNote {
    TGridExportState State;
    Integer Row;
  };
  std::vector<TNote> Log;
};

class Find : public TGridTest<TNotifyingGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 6, .RowCount = 6, .ColWidth = 50, .RowHeight = 20});
    for (Integer c = 0; c < 6; ++c) G->SetCells(c, 0, u"H" + IntToStr(c));
    for (Integer r = 1; r < 6; ++r) G->SetCells(0, r, u"R" + IntToStr(r));
    G->SetCells(3, 0, u"header hdr");
    for (Integer r = 1; r < 6; ++r)
      for (Integer c = 1; c < 6; ++c) G->SetCells(c, r, Texts[r - 1][c - 1]);
    ShowGrid();
  }
  TPoint FindFrom(TPoint Start, const String& S, TFindParams P) {
    TPoint result{-7, -7};
    G->Find(Start, S, result, P);
    return result;
  }
  // Every cell's text, row by row.
  std::vector<String> Snapshot() const {
    std::vector<String> cells;
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      for (Integer c = 0; c < G->GetColCount(); ++c) cells.push_back(G->GetCells(c, r));
    return cells;
  }
};

// An undo list attached to the grid while it lives.
struct TAttachedUndo {
  explicit TAttachedUndo(TNeoStringGrid* AGrid) : Grid(AGrid) {
    Grid->SetUndoRedo(&Undo);
    Undo.SetGrid(Grid);
  }
  ~TAttachedUndo() { Grid->SetUndoRedo(nullptr); }
  TAttachedUndo(const TAttachedUndo&) = delete;
  TAttachedUndo& operator=(const TAttachedUndo&) = delete;
  TNeoStringGrid* Grid;
  TNeoGridUndoRedo Undo{nullptr};
};

struct TFindCase {
  const char* Name;
  const char16_t* Text;
  TFindParams Params;
  TPoint Start;
  TPoint Expected;
};

const TPoint None{-1, -1};

TEST_F(Find, EachOptionAloneAndInTheNamedCombinations) {
  const TFindCase cases[] = {
      {"column by column: col 1 row 5 before col 2 row 1", u"apple", {}, None, {1, 5}},
      {"row by row: col 2 row 1 first", u"apple", {fnDirectionLeftRight}, None, {2, 1}},
      {"match case", u"apple", {fnMatchCase}, None, {2, 1}},
      {"match full ignores case", u"apple", {fnMatchFull}, None, {1, 5}},
      {"match full with case", u"apple", {fnMatchFull, fnMatchCase}, None, {5, 5}},
      {"match start", u"pie", {fnMatchStart}, None, None},
      {"match start row by row", u"apple", {fnMatchStart, fnDirectionLeftRight}, None, {2, 1}},
      {"match start and full mean equal", u"apple", {fnMatchStart, fnMatchFull, fnDirectionLeftRight}, None, {1, 5}},
      {"backward starts bottom-right", u"apple", {fnBackward}, None, {5, 5}},
      {"backward row by row", u"e", {fnBackward, fnDirectionLeftRight}, None, {5, 5}},
      {"backward column by column walks up the last column", u"gh", {fnBackward}, None, {5, 3}},
      {"markup is text without the option", u"b>pear", {}, None, {3, 3}},
      {"markup ignored", u"b>pear", {fnIgnoreHTMLTags}, None, None},
      {"markup ignored still finds the text", u"pear", {fnIgnoreHTMLTags, fnMatchFull}, None, {3, 3}},
      {"accents kept", u"apfel", {}, None, None},
      {"accents folded", u"apfel", {fnIgnoreAccents}, None, {1, 3}},
      {"empty text finds the empty cell", u"", {}, None, {4, 2}},
      {"a pair of quotes finds the empty cell", u"\"\"", {}, None, {4, 2}},
      {"filter expression", u"*pie", {fnMatchRegular}, None, {2, 1}},
      {"filter expression with case", u"A*", {fnMatchRegular, fnMatchCase}, None, {1, 5}},
      {"fixed cells left out", u"hdr", {}, None, None},
      {"fixed cells searched", u"hdr", {fnIncludeFixed}, None, {3, 0}},
      {"continues after the start cell", u"apple", {}, {1, 5}, {2, 1}},
      {"continues down the next column", u"apple", {}, {2, 1}, {5, 5}},
      {"continues backward", u"apple", {fnBackward}, {5, 5}, {2, 1}},
      {"continues along the row", u"e", {fnDirectionLeftRight}, {2, 1}, {3, 1}},
      {"a start past both ends restarts at the first cell", u"apple", {}, {9, 9}, {1, 5}},
      {"a start below the last row goes on at the top of the next column", u"apple", {}, {1, 9}, {2, 1}},
  };
  for (const TFindCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPoint got = FindFrom(c.Start, c.Text, c.Params);
    EXPECT_EQ(got.x, c.Expected.x);
    EXPECT_EQ(got.y, c.Expected.y);
  }
}

TEST_F(Find, RestrictionsToARowAColumnOrTheSelection) {
  G->FocusCell(4, 3);
  EXPECT_EQ(FindFrom(None, u"s", {fnFindInCurrentRow}).x, 2);      // "six" in row 3
  EXPECT_EQ(FindFrom(None, u"s", {fnFindInCurrentRow}).y, 3);
  EXPECT_EQ(FindFrom(None, u"e", {fnFindInCurrentCol}).y, 3);      // "seven": "gamma" has none
  EXPECT_EQ(FindFrom(None, u"e", {fnFindInCurrentCol}).x, 4);
  G->SetFindCol(3);
  EXPECT_EQ(FindFrom(None, u"e", {fnFindInPresetCol}).y, 1);       // "beta"
  EXPECT_EQ(FindFrom(None, u"e", {fnFindInPresetCol}).x, 3);
  G->SetFindRow(4);
  EXPECT_EQ(FindFrom(None, u"t", {fnFindInPresetRow}).x, 2);       // "ten"
  G->SetSelection(TGridRect{3, 3, 5, 5});
  const TPoint sel = FindFrom(None, u"i", {fnSelectedCells});
  EXPECT_EQ(sel.x, 3);   // "fifteen": "Pear" and "eleven" hold no i
  EXPECT_EQ(sel.y, 5);
}

TEST_F(Find, ARestrictedSearchStepsOnFromItsLastHit) {
  G->FocusCell(3, 5);
  TPoint r{};
  Integer n = 0;
  G->FindAll(u"apple", {fnFindInCurrentRow}, r, n);
  EXPECT_EQ(n, 2);   // (1, 5) and (5, 5): the count ends
  G->FindNext(r);
  EXPECT_EQ(r.x, 5);
  G->FindNext(r);
  EXPECT_EQ(r.x, -1);
  // A last hit in another row: the search starts in the current row.
  G->FindAll(u"e", {fnFindInCurrentRow, fnDirectionLeftRight}, r, n);
  EXPECT_EQ(n, 5);   // every cell of row 5 holds an e
  G->FocusCell(3, 4);
  G->Find(TPoint{2, 5}, u"e", r, {fnFindInCurrentRow, fnDirectionLeftRight});
  EXPECT_EQ(r.x, 3);   // "eleven", on from column 3 in row 4
  EXPECT_EQ(r.y, 4);
}

TEST_F(Find, IgnoreColumnsSkipOnlyTheRowByRowWalk) {
  G->GetIgnoreColumns()->Add(2);
  EXPECT_EQ(FindFrom(None, u"apple pie", {fnDirectionLeftRight}).x, -1);
  EXPECT_EQ(FindFrom(None, u"apple pie", {}).x, 2);
}

TEST_F(Find, HiddenColumnsOnlyWithTheirOption) {
  G->HideColumn(2);
  EXPECT_EQ(FindFrom(None, u"apple pie", {}).x, -1);
  const TPoint hit = FindFrom(None, u"apple pie", {fnIncludeHiddenColumns});
  EXPECT_EQ(hit.x, 2);   // the real column
  EXPECT_EQ(hit.y, 1);
}

TEST_F(Find, NextAfterTheLastMatchGivesNoCellThenStartsAgain) {
  TPoint r{};
  G->FindFirst(u"apple", {}, r);
  const std::vector<std::pair<Integer, Integer>> expected = {{2, 1}, {5, 5}, {-1, -1}, {1, 5}, {2, 1}};
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 5);
  for (const auto& [x, y] : expected) {
    G->FindNext(r);
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(G->GetSearchCell().x, x);
  }
}

TEST_F(Find, AutoGotoMakesTheHitCurrent) {
  TPoint r{};
  G->FindFirst(u"twelve", {fnAutoGoto}, r);
  EXPECT_EQ(G->GetCol(), 4);
  EXPECT_EQ(G->GetRow(), 4);
  // The search text is kept as compared: upper-cased without match case.
  EXPECT_EQ(G->GetSearchCache(), u"TWELVE");
}

TEST_F(Find, FindAllCountsWithoutMovingAndLeavesTheFirstMatch) {
  G->FocusCell(3, 2);
  TPoint r{};
  Integer n = -1;
  G->FindAll(u"apple", {}, r, n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 5);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 2);
  G->FindAll(u"apple", {fnAutoGoto}, r, n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(G->GetCol(), 1);   // the first match, not the last one counted
  EXPECT_EQ(G->GetRow(), 5);
  EXPECT_FALSE(G->GetFindParams().Contains(fnAutoGoto));
  G->FindNext(r);   // steps on from the first match
  EXPECT_EQ(r.x, 2);
  G->FindAll(u"zzz", {}, r, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.y, -1);
}

TEST_F(Find, WideSearchOnTheDecodedTexts) {
  TPoint r{};
  G->FindWide(None, u"apple", r, {});
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 5);
  G->FindWide(None, u"\"\"", r, {});
  EXPECT_EQ(r.x, 4);
  EXPECT_EQ(r.y, 2);
  G->FindWide(None, u"apple", r, {fnMatchCase, fnDirectionLeftRight});
  EXPECT_EQ(r.x, 2);
}

TEST_F(Find, NotificationsOfAHitAndOfAMiss) {
  G->FocusCell(2, 3);
  G->Log.clear();
  FindFrom(None, u"one", {});
  using N = TNotifyingGrid::TNote;
  auto same = [](const std::vector<N>& A, const std::vector<N>& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
      if (A[i].State != B[i].State || A[i].Row != B[i].Row) return false;
    return true;
  };
  using G_ = TNeoStringGrid;
  EXPECT_TRUE(same(G->Log, {{G_::esExportStart, -1}, {G_::esExportFindRow, 1}, {G_::esExportFindRow, 2},
                            {G_::esExportFail, -1}}));
  G->Log.clear();
  FindFrom(None, u"zzz", {});
  ASSERT_EQ(G->Log.size(), 1u + 25u + 1u + 1u);
  EXPECT_EQ(G->Log.front().State, G_::esExportStart);
  EXPECT_EQ(G->Log[26].Row, 3);   // the row current when the search began
  EXPECT_EQ(G->Log.back().State, G_::esExportDone);
  // A search that continues announces no start.
  G->Log.clear();
  FindFrom({1, 1}, u"one", {});
  EXPECT_NE(G->Log.front().State, G_::esExportStart);
}

TEST_F(Find, AHiddenHitInAContractedNodeOpensItAndBecomesCurrent) {
  G->AddNode(2, 3);   // rows 2..4
  G->ContractNode(2);
  ASSERT_TRUE(G->IsHiddenRow(4));
  EXPECT_EQ(FindFrom(None, u"eleven", {fnAutoGoto}).x, -1);
  const TPoint hit = FindFrom(None, u"eleven", {fnAutoGoto, fnIncludeHiddenRows});
  EXPECT_EQ(hit.x, 3);
  EXPECT_EQ(hit.y, 4);   // the real row
  EXPECT_FALSE(G->IsHiddenRow(4));
  EXPECT_EQ(G->GetRow(), 4);
  EXPECT_EQ(G->GetCol(), 3);
}

TEST_F(Find, AShownHitAfterHiddenRowsIsMadeCurrentByItsDisplayRow) {
  G->HideRow(2);
  const TPoint hit = FindFrom(None, u"twelve", {fnAutoGoto, fnIncludeHiddenRows});
  EXPECT_EQ(hit.y, 4);               // real
  EXPECT_EQ(G->GetRow(), 3);         // display
  EXPECT_EQ(G->GetCells(4, G->GetRow()), u"twelve");
}

// ---------------------------------------------------------------------------------------------
// The row search
// ---------------------------------------------------------------------------------------------
TEST_F(Find, MultiConditionRowsInOrderThenNone) {
  using namespace NeoGrid;
  EXPECT_EQ(G->FindMulti({u"a", u"e"}, {1, 5}, {stStartsWith, stContains}, {false, false}, false, false), 1);
  EXPECT_EQ(G->FindMultiNext(), 5);
  EXPECT_EQ(G->FindMultiNext(), -1);
  EXPECT_EQ(G->GetSearchCell().y, 5);   // kept on no match
  // A condition with a blank is quoted; AutoGoto moves to the row.
  EXPECT_EQ(G->FindMulti({u"apple pie"}, {2}, {stEqual}, {true}, false, true), 1);
  EXPECT_EQ(G->GetRow(), 1);
  const struct {
    const char16_t* Condition;
    Integer Col;
    NeoGrid::TSearchType Type;
    bool Case;
    Integer Row;
  } kinds[] = {
      {u"ve", 4, stEndsWith, false, 4},   {u"TEN", 2, stEqual, false, 4},  {u"TEN", 2, stEqual, true, -1},
      {u"alpha", 1, stNotEqual, false, 2}, {u"p", 2, stNotContains, false, 2}, {u"pear", 3, stEqual, false, -1},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(testing::Message() << "column " << k.Col << " type " << k.Type);
    EXPECT_EQ(G->FindMulti({k.Condition}, {k.Col}, {k.Type}, {k.Case}, false, false), k.Row);
  }
  // The markup goes with IgnoreHTML.
  EXPECT_EQ(G->FindMulti({u"pear"}, {3}, {stEqual}, {false}, true, false), 3);
}

TEST_F(Find, MultiWithArraysOfDifferentLengthsChangesNothing) {
  TPoint r{};
  G->FindFirst(u"two", {}, r);
  G->FocusCell(3, 4);
  try {
    G->FindMulti({u"a", u"b"}, {1}, {NeoGrid::stEqual, NeoGrid::stEqual}, {false, false}, false, true);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message, u"Array size of parameters not matching");
  }
  EXPECT_EQ(G->GetSearchCell().x, 2);
  EXPECT_EQ(G->GetSearchCell().y, 2);
  EXPECT_EQ(G->GetCol(), 3);
  EXPECT_EQ(G->GetRow(), 4);
  EXPECT_THROW(G->FindMulti({u"a"}, {40}, {NeoGrid::stEqual}, {false}, false, false), Exception);
}

// ---------------------------------------------------------------------------------------------
// Incremental search
// ---------------------------------------------------------------------------------------------
TEST_F(Find, IncrementalSearchInTheSortColumn) {
  G->SetCells(2, 3, u"<i>Abacus</i>");
  EXPECT_EQ(G->Search(u"AL"), 1);   // first normal column without sorting shown
  EXPECT_EQ(G->Search(u"AB"), -1);
  G->GetSortSettings()->SetShow(true);
  G->GetSortSettings()->SetColumn(2);
  EXPECT_EQ(G->Search(u"AB"), 3);   // stripped, cut and upper-cased
  EXPECT_EQ(G->Search(u"ABACUSX"), -1);
  G->GetSortSettings()->SetColumn(-1);
  EXPECT_EQ(G->Search(u"AB"), -1);
}

// ---------------------------------------------------------------------------------------------
// Replace
// ---------------------------------------------------------------------------------------------
TEST_F(Find, ReplaceChangesEveryOccurrenceInAnyCaseOfTheCellsFound) {
  G->SetCells(1, 1, u"ab AB Ab");
  G->SetCells(2, 2, u"AB only");
  G->SetCells(3, 4, u"xab");
  const struct {
    const char* Name;
    TFindParams Params;
    Integer Count;
    const char16_t* Cell11;
    const char16_t* Cell22;
  } cases[] = {
      {"ignoring case", {}, 3, u"xy xy xy", u"xy only"},
      {"match case finds only cells with ab, and replaces AB there too", {fnMatchCase}, 2, u"xy xy xy", u"AB only"},
      {"match full finds none", {fnMatchFull}, 0, u"ab AB Ab", u"AB only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetCells(1, 1, u"ab AB Ab");
    G->SetCells(2, 2, u"AB only");
    G->SetCells(3, 4, u"xab");
    EXPECT_EQ(G->Replace(u"ab", u"xy", c.Params), c.Count);
    EXPECT_EQ(G->GetCells(1, 1), c.Cell11);
    EXPECT_EQ(G->GetCells(2, 2), c.Cell22);
  }
  EXPECT_EQ(G->Replace(u"", u"x", {}), 0);
}

// With an undo attached, one replace is one undo step: Undo brings every changed cell back at
// once, Redo takes the replacements again; a replace that changes nothing adds no step.
TEST_F(Find, ReplaceIsOneUndoStep) {
  TAttachedUndo attached(G);
  TNeoGridUndoRedo& undo = attached.Undo;
  const std::vector<String> before = Snapshot();
  const Integer replaced = G->Replace(u"e", u"E!", {});
  const std::vector<String> after = Snapshot();
  ASSERT_GT(replaced, 1);
  Integer changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_EQ(changed, replaced);
  EXPECT_EQ(G->GetCells(1, 4), u"ninE!");
  EXPECT_EQ(G->Replace(u"nothing like it", u"x", {}), 0);
  undo.Undo();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(undo.CanUndo());
  undo.Redo();
  EXPECT_EQ(Snapshot(), after);
}

// Random cells of a, b, A, B, umlauts in both cases and blanks against a plain model: every normal
// cell holding the text in any case gets each occurrence replaced, the fixed cells stay, and the
// count is the cells changed, whichever way the walk goes; one undo brings them all back exactly,
// a redo makes them the model's again, and a second undo the cells before.
TEST_F(Find, ReplaceMatchesAPlainModelOnRandomCells) {
  TAttachedUndo attached(G);
  TNeoGridUndoRedo& undo = attached.Undo;
  std::mt19937 random(11);
  const Char units[] = {u'a', u'b', u'A', u'B', u' ', u'\u00E4', u'\u00C4'};
  const String finds[][2] = {{u"ab", u"x"}, {u"a", u"aa"}, {u"B", u""}, {u"ba b", u"-"}, {u"\u00E4", u"ae"}};
  const TFindParams walks[] = {{}, {fnDirectionLeftRight}, {fnBackward}, {fnDirectionLeftRight, fnBackward}};
  for (int round = 0; round < 60; ++round) {
    for (Integer r = 1; r < 6; ++r)
      for (Integer c = 1; c < 6; ++c) {
        String text;
        for (int i = std::uniform_int_distribution<int>(0, 6)(random); i > 0; --i)
          text += units[std::uniform_int_distribution<int>(0, 6)(random)];
        G->SetCells(c, r, text);
      }
    const auto& [find, with] = finds[round % 5];
    std::vector<String> model = Snapshot();
    const std::vector<String> before = model;
    Integer changed = 0;
    for (Integer r = 1; r < 6; ++r)
      for (Integer c = 1; c < 6; ++c) {
        String& cell = model[static_cast<std::size_t>(r * 6 + c)];
        const String replaced = StringReplace(cell, find, with, TReplaceFlags{rfReplaceAll, rfIgnoreCase});
        changed += replaced != cell;
        cell = replaced;
      }
    undo.Reset();
    ASSERT_EQ(G->Replace(find, with, walks[round % 4]), changed) << round;
    ASSERT_EQ(Snapshot(), model) << round;
    if (changed == 0) {
      EXPECT_FALSE(undo.CanUndo()) << round;
      continue;
    }
    undo.Undo();
    ASSERT_EQ(Snapshot(), before) << round;
    undo.Redo();
    ASSERT_EQ(Snapshot(), model) << round;
    undo.Undo();
    ASSERT_EQ(Snapshot(), before) << round;
  }
}

// A replace tells the grid what one search after the other from the last hit tells it, under
// each order of the walk, forwards and backwards, and leaves the last hit as the search cell.
TEST_F(Find, ReplaceNotifiesAsOneSearchAfterTheOther) {
  const TFindParams options[] = {{}, {fnDirectionLeftRight}, {fnBackward}, {fnDirectionLeftRight, fnBackward}};
  for (const TFindParams& p : options) {
    const std::vector<String> before = Snapshot();
    G->FocusCell(2, 3);
    G->Log.clear();
    std::vector<TPoint> hits;
    for (TPoint from = None, hit;; from = hit) {
      G->Find(from, u"e", hit, p);
      if (hit.x == -1) break;
      hits.push_back(hit);
    }
    const std::vector<TNotifyingGrid::TNote> searches = G->Log;
    G->Log.clear();
    ASSERT_EQ(G->Replace(u"e", u"e", p), 0);   // nothing changes: the same searches again
    ASSERT_EQ(G->Log.size(), searches.size());
    for (std::size_t i = 0; i < searches.size(); ++i) {
      EXPECT_EQ(G->Log[i].State, searches[i].State) << i;
      EXPECT_EQ(G->Log[i].Row, searches[i].Row) << i;
    }
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(G->GetSearchCell().x, hits.back().x);
    EXPECT_EQ(G->GetSearchCell().y, hits.back().y);
    EXPECT_EQ(G->Replace(u"E", u"#", p), static_cast<Integer>(hits.size()));
    for (const TPoint& h : hits) EXPECT_EQ(G->GetCells(h.x, h.y).find(u'e'), String::npos);
    for (Integer r = 1; r < 6; ++r)
      for (Integer c = 1; c < 6; ++c) G->SetCells(c, r, before[static_cast<std::size_t>(r * 6 + c)]);
  }
}

// Undoing a replace brings every cell back and makes the first cell it changed current, where
// stepping back through the changes one by one ends; Redo makes the last one current.
TEST_F(Find, UndoOfAReplaceEndsOnItsFirstCell) {
  TAttachedUndo attached(G);
  TNeoGridUndoRedo& undo = attached.Undo;
  G->FocusCell(5, 5);
  const std::vector<String> before = Snapshot();
  // The walk goes down each column in turn: "two" at (2, 2) first, "thirteen" at (5, 4) last.
  ASSERT_EQ(G->Replace(u"t", u"T", {}), 11);
  undo.Undo();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(G->GetCol(), 2);
  EXPECT_EQ(G->GetRow(), 2);
  undo.Redo();
  EXPECT_EQ(G->GetCells(5, 4), u"ThirTeen");
  EXPECT_EQ(G->GetCol(), 5);
  EXPECT_EQ(G->GetRow(), 4);
}

// What a caller reads of the undo list after a replace: a start marker, an item per changed cell
// in the order the walk met it (down each column) with its cell, old and new text, and a stop
// marker, numbered from 0 as the list's collection numbers its items. Undo then goes by the items.
TEST_F(Find, TheUndoListShowsAReplaceAsAnItemPerCellBetweenItsMarkers) {
  TAttachedUndo attached(G);
  TNeoGridUndoRedo& undo = attached.Undo;
  const std::vector<String> before = Snapshot();
  struct TChange {
    Integer Col, Row;
    String Old, New;
  };
  std::vector<TChange> expected;
  for (Integer c = 1; c < 6; ++c)
    for (Integer r = 1; r < 6; ++r) {
      const String old = G->GetCells(c, r);
      const String now = StringReplace(old, u"e", u"\u00E9!", TReplaceFlags{rfReplaceAll, rfIgnoreCase});
      if (now != old) expected.push_back({c, r, old, now});
    }
  ASSERT_EQ(G->Replace(u"e", u"\u00E9!", {}), static_cast<Integer>(expected.size()));
  const TUndoRedoCollection* items = undo.GetItems();
  ASSERT_EQ(items->GetCount(), static_cast<Integer>(expected.size()) + 2);
  ASSERT_EQ(undo.GetLevel(), items->GetCount());
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const TUndoRedoItem* item = items->Item(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(item->GetID(), i);
    const bool first = i == 0, last = i == items->GetCount() - 1;
    EXPECT_EQ(item->GetSequenceStart(), first);
    EXPECT_EQ(item->GetSequenceStop(), last);
    if (first || last) {
      EXPECT_EQ(item->GetCol(), -1);
      EXPECT_EQ(item->GetRow(), -1);
      EXPECT_EQ(item->GetOrigValue(), u"");
      EXPECT_EQ(item->GetValue(), u"");
      continue;
    }
    const TChange& change = expected[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(item->GetCol(), change.Col);
    EXPECT_EQ(item->GetRow(), change.Row);
    EXPECT_EQ(item->GetOrigValue(), change.Old);
    EXPECT_EQ(item->GetValue(), change.New);
  }
  undo.Undo();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(undo.GetLevel(), 0);
}

// A replace, an edit of one of its cells after it (registered as the grid's editing registers
// it), then two undos: the first takes back the edit alone, the second the whole replace; two
// redos make both again.
TEST_F(Find, AnEditAfterAReplaceIsUndoneFirstThenTheReplace) {
  TAttachedUndo attached(G);
  TNeoGridUndoRedo& undo = attached.Undo;
  const std::vector<String> before = Snapshot();
  ASSERT_GT(G->Replace(u"t", u"T", {}), 1);
  const std::vector<String> replaced = Snapshot();
  ASSERT_EQ(G->GetCells(2, 2), u"Two");
  undo.RegisterChange(2, 2, G->GetCells(2, 2), u"edited");
  G->SetCells(2, 2, u"edited");
  const std::vector<String> edited = Snapshot();
  undo.Undo();
  EXPECT_EQ(Snapshot(), replaced);
  undo.Undo();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(undo.CanUndo());
  undo.Redo();
  EXPECT_EQ(Snapshot(), replaced);
  undo.Redo();
  EXPECT_EQ(Snapshot(), edited);
  EXPECT_FALSE(undo.CanRedo());
}

// A replace over thousands of cells with texts short and long (one longer than a block of the
// undo list's texts), umlauts, a sharp s and an emoji: the cells are the plain replace's, one undo
// brings every cell back, a redo makes each the plain replace's again, a second undo the cells
// before.
TEST_F(Find, UndoAndRedoOfALargeReplaceRestoreEveryCell) {
  TAttachedUndo attached(G);
  TNeoGridUndoRedo& undo = attached.Undo;
  G->SetRowCount(3001);
  const String pieces[] = {u"\u00FC", u"\u00DC", u"u", u"Stra\u00DFe", u" ", u"\U0001F600", u"\u00FCber", u"x"};
  std::mt19937 random(3);
  for (Integer r = 1; r < G->GetRowCount(); ++r)
    for (Integer c = 1; c < 6; ++c) {
      String text;
      for (int i = std::uniform_int_distribution<int>(0, 12)(random); i > 0; --i)
        text += pieces[std::uniform_int_distribution<int>(0, 7)(random)];
      G->SetCells(c, r, text);
    }
  G->SetCells(3, 1500, String(50000, u'\u00FC'));
  const std::vector<String> before = Snapshot();
  std::vector<String> model = before;
  Integer changed = 0;
  for (Integer r = 1; r < G->GetRowCount(); ++r)
    for (Integer c = 1; c < 6; ++c) {
      String& cell = model[static_cast<std::size_t>(r * 6 + c)];
      const String now = StringReplace(cell, u"\u00FC", u"ue", TReplaceFlags{rfReplaceAll, rfIgnoreCase});
      changed += now != cell;
      cell = now;
    }
  ASSERT_GT(changed, 10000);
  ASSERT_EQ(G->Replace(u"\u00FC", u"ue", {}), changed);
  ASSERT_EQ(Snapshot(), model);
  undo.Undo();
  ASSERT_EQ(Snapshot(), before);
  undo.Redo();
  ASSERT_EQ(Snapshot(), model);
  undo.Undo();
  ASSERT_EQ(Snapshot(), before);
}

TEST_F(Find, ReplaceWritesTheStoredTextNotTheShownOne) {
  G->SetCells(2, 2, u"1234.5");
  G->SetCells(2, 3, u"12ab");
  G->SetFloatFormat(u"%.2f EUR");
  G->OnGetFloatFormat = [](TObject*, Integer ACol, Integer, bool& IsFloat, String&) { IsFloat = ACol == 2; };
  G->OnGetDisplText = [](TObject*, Integer ACol, Integer ARow, String& Value) {
    if (ACol == 2 && ARow == 3) Value = u"<" + Value + u"> shown";
  };
  ASSERT_EQ(G->GetFormattedCell(2, 2), u"1234.50 EUR");
  // Matches only in the shown text: found, yet nothing to replace in the cell.
  EXPECT_EQ(G->Replace(u"EUR", u"$", {}), 0);
  EXPECT_EQ(G->Replace(u"shown", u"x", {}), 0);
  EXPECT_EQ(G->GetCells(2, 2), u"1234.5");
  EXPECT_EQ(G->GetCells(2, 3), u"12ab");
  // A match in the stored text too: the stored text changes and keeps its form.
  EXPECT_EQ(G->Replace(u"ab", u"cd", {}), 1);
  EXPECT_EQ(G->GetCells(2, 3), u"12cd");
  EXPECT_EQ(G->Replace(u"34", u"99", {}), 1);
  EXPECT_EQ(G->GetCells(2, 2), u"1299.5");
}

TEST_F(Find, ReplaceMarksTheChangedRowsModified) {
  G->GetShowModified()->SetEnabled(true);
  // "ten" and "thirteen" in row 4; "fourteen", "fifteen", "sixteen" in row 5.
  EXPECT_EQ(G->Replace(u"te", u"TE", {}), 5);
  for (Integer r = 1; r < 6; ++r) EXPECT_EQ(G->GetRowModified(r), r == 5 || r == 4) << r;
}

// ---------------------------------------------------------------------------------------------
// The cell test against the upper-cased copies of the shown texts
// ---------------------------------------------------------------------------------------------
// Cells whose upper-casing is not plain ASCII (sharp s, dotted and dotless i, the sigmas, a
// combining accent, surrogate pairs), markup, a wildcard, an empty cell and a merged block.
const char16_t* const CaseTexts[7][4] = {
    {u"Stra\u00DFe", u"STRASSE", u"stra\u1E9Ee", u"ss"},
    {u"\u0130stanbul", u"\u0131stanbul", u"istanbul", u"I"},
    {u"\u03C3\u03BF\u03C6\u03CC\u03C2", u"\u03A3\u039F\u03A6\u039F\u03A3", u"\u03A3\u03BF\u03C6\u03CC\u03C2", u"\u03C2"},
    {u"caf\u00E9", u"cafe\u0301", u"CAF\u00C9", u"\u00C4rger"},
    {u"\U00010428x", u"\U00010400X", u"a\U0001F600b", u""},
    {u"<b>Pear</b> pie", u"pe<i>ar</i>", u"<br>pear", u"a*b"},
    {u"apple", u"", u"APPLE", u"1234.5"},
};

const char16_t* const CaseSearches[] = {
    u"",          u"\"\"",      u"ss",         u"\u00DF",    u"SS",           u"\u0130",  u"\u0131",
    u"i",         u"I",         u"\u03C3",     u"\u03C2",    u"\u03A3\u039F\u03A6", u"\u00E9", u"e\u0301",
    u"E",         u"\U00010428", u"\U00010400x", u"\U0001F600", u"pear",     u"b>p",     u"PEAR PIE",
    u"st*",       u"*R",        u"a*b",        u"apple",     u"\u00E4rger",   u"arger",   u"34",
};

// Every option that changes how a cell's text is compared.
const TFindParameters TextOptions[] = {fnMatchCase,      fnMatchFull,     fnMatchStart,       fnMatchRegular,
                                       fnIgnoreHTMLTags, fnIgnoreAccents, fnIncludeHiddenRows};

// The cell test as copies of the texts give it: the shown text converted from markup, upper-cased
// and accent-folded, then searched.
bool MatchesOnCopies(TNeoStringGrid& G, Integer ACol, Integer ARow, const String& S, TFindParams P) {
  const bool matchCase = P.Contains(fnMatchCase);
  String search = matchCase ? S : AnsiUpperCase(S);
  if (P.Contains(fnIgnoreAccents)) search = FoldToLatin1(search);
  String text = P.Contains(fnIncludeHiddenRows) ? G.GetCellsEx(ACol, ARow) : G.GetFormattedCell(ACol, ARow);
  if (P.Contains(fnIgnoreHTMLTags)) text = HtmlToPlainText(text);
  if (!matchCase) text = AnsiUpperCase(text);
  if (P.Contains(fnIgnoreAccents)) text = FoldToLatin1(text);
  if (search.empty() || search == u"\"\"") return text.empty();
  if (P.Contains(fnMatchRegular)) return EvalFilterExpression(search, text, matchCase);
  const std::size_t at = text.find(search);
  const bool found = P.Contains(fnMatchStart) ? at == 0 : at != String::npos;
  return found && (!P.Contains(fnMatchFull) || text == search);
}

// The same for the wide search (no markup, accents or expressions there).
bool WideMatchesOnCopies(TNeoStringGrid& G, Integer ACol, Integer ARow, const String& S, TFindParams P) {
  const bool matchCase = P.Contains(fnMatchCase);
  const String search = matchCase ? S : AnsiUpperCase(S);
  const String text = matchCase ? G.GetWideCells(ACol, ARow) : AnsiUpperCase(G.GetWideCells(ACol, ARow));
  if (search == u"\"\"") return text.empty();
  const std::size_t at = search.empty() ? String::npos : text.find(search);
  const bool found = P.Contains(fnMatchStart) ? at == 0 : at != String::npos;
  return found && (!P.Contains(fnMatchFull) || text == search);
}

// A descendant that shows its own text in the third column.
class TShowingGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String ExportCell(Integer ACol, Integer ARow) override {
    const String text = TNeoStringGrid::ExportCell(ACol, ARow);
    return ACol == 3 && ARow > 0 ? u"<i>" + text + u"</i> \u00DF" : text;
  }
};

class FindOnCopies : public TGridTest<> {
protected:
  void Fill(TNeoStringGrid* Grid) {
    Grid->SetColCount(5);
    Grid->SetRowCount(8);
    for (Integer r = 1; r < 8; ++r)
      for (Integer c = 1; c < 5; ++c) Grid->SetCells(c, r, CaseTexts[r - 1][c - 1]);
    Grid->MergeCells(1, 7, 2, 1);
  }
  // The grids whose cell tests are compared: the grid reading its stored texts, one with a
  // display hook alone (the search reads the stored texts through it), one with a display hook
  // and a number format, and a descendant with a text of its own.
  std::vector<std::pair<const char*, TNeoStringGrid*>> Grids() {
    MakeGrid({});
    Fill(G);
    auto* hookOnly = AddGrid({});
    Fill(hookOnly);
    hookOnly->OnGetDisplText = [](TObject*, Integer ACol, Integer ARow, String& Value) {
      if (ACol == 3) Value = ARow % 2 ? u"<b>" + Value + u"</b>" : Value + u" \u00DF";
      if (ACol == 4) Value = ARow == 7 ? String() : u"pe" + Value;
    };
    auto* hooked = AddGrid({});
    Fill(hooked);
    hooked->OnGetDisplText = [](TObject*, Integer ACol, Integer, String& Value) {
      if (ACol == 2) Value += u" Stra\u00DFe";
    };
    hooked->OnGetFloatFormat = [](TObject*, Integer, Integer, bool& IsFloat, String& Format) {
      IsFloat = true;
      Format = u"%.2f PEAR";
    };
    auto* descendant = AddGrid<TShowingGrid>({});
    Fill(descendant);
    ShowGrid();
    return {{"stored texts", G},
            {"display hook", hookOnly},
            {"display hook and number format", hooked},
            {"descendant", descendant}};
  }
  // The hits of a search in walk order (column by column), each searched on from the last.
  using THits = std::vector<std::pair<Integer, Integer>>;
  static THits Hits(TNeoStringGrid* Grid, const String& S, TFindParams P, bool Wide) {
    THits hits;
    TPoint at{-1, -1};
    do {
      if (Wide)
        Grid->FindWide(at, S, at, P);
      else
        Grid->Find(at, S, at, P);
      if (at.x != -1) hits.emplace_back(at.x, at.y);
    } while (at.x != -1 && hits.size() < 40);
    return hits;
  }
  template <class TMatch>
  static THits ExpectedHits(TNeoStringGrid* Grid, const String& S, TFindParams P, TMatch Matches) {
    THits hits;
    for (Integer c = 1; c < 5; ++c)
      for (Integer r = 1; r < 8; ++r)
        if (Matches(*Grid, c, r, S, P)) hits.emplace_back(c, r);
    return hits;
  }
};

TEST_F(FindOnCopies, EveryTextOptionFindsTheCellsTheCopiesMatch) {
  constexpr unsigned combinations = 1u << std::size(TextOptions);
  for (const auto& [name, grid] : Grids()) {
    for (unsigned bits = 0; bits < combinations; ++bits) {
      TFindParams p;
      for (std::size_t i = 0; i < std::size(TextOptions); ++i)
        if (bits & (1u << i)) p.Include(TextOptions[i]);
      for (const char16_t* s : CaseSearches) {
        SCOPED_TRACE(std::string(name) + ", options " + std::to_string(bits) + ", search " + UTF8Encode(s));
        EXPECT_EQ(Hits(grid, s, p, false), ExpectedHits(grid, s, p, MatchesOnCopies));
      }
    }
  }
}

TEST_F(FindOnCopies, TheWideSearchFindsTheCellsTheCopiesMatch) {
  const TFindParams options[] = {{}, {fnMatchCase}, {fnMatchFull}, {fnMatchStart}, {fnMatchStart, fnMatchCase}};
  for (const auto& [name, grid] : Grids())
    for (const TFindParams& p : options)
      for (const char16_t* s : CaseSearches) {
        SCOPED_TRACE(std::string(name) + ", search " + UTF8Encode(s));
        EXPECT_EQ(Hits(grid, s, p, true), ExpectedHits(grid, s, p, WideMatchesOnCopies));
      }
}

TEST_F(FindOnCopies, TheIncrementalSearchComparesTheUpperCasedStart) {
  MakeGrid({});
  Fill(G);
  ShowGrid();
  const struct {
    const char16_t* Search;
    Integer Row;
  } cases[] = {{u"STRASS", -1}, {u"STRA\u00DF", 1}, {u"I", -1}, {u"\u0130", 2}, {u"\u03A3\u039F", 3},
               {u"CAF\u00C9", 4}, {u"\U00010400X", 5}, {u"PEAR", 6}, {u"\U00010428", -1}, {u"APPLE", 7}};
  for (const auto& c : cases) EXPECT_EQ(G->Search(c.Search), c.Row) << UTF8Encode(c.Search);
}

// ---------------------------------------------------------------------------------------------
// A grid whose class keeps the grid's reading of texts and notification of each tested row tests
// the cells of a walk that goes to the end in one pass along the rows before the walk down the
// columns takes them; a descendant that overrides one of them tests each cell as the walk reaches
// it. Both must give the same cells, counts and undo steps.

// A descendant that changes nothing but overrides the notification of each tested row: its
// searches test each cell as the walk reaches it.
class TCellByCellGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void ExportNotification(TGridExportState State, Integer ARow) override {
    TNeoStringGrid::ExportNotification(State, ARow);
  }
};

// Every stored text, hidden columns too (real columns, row by row).
std::vector<String> StoredCells(TNeoStringGrid* Grid) {
  std::vector<String> cells;
  for (Integer r = 0; r < Grid->GetRowCount(); ++r)
    for (Integer c = 0; c < Grid->GetAllColCount(); ++c) cells.push_back(String(Grid->CellView(c, r)));
  return cells;
}

struct TUndoStep {
  Integer Col, Row;
  String Orig, Value;
  bool Start, Stop;
  bool operator==(const TUndoStep&) const = default;
};

std::vector<TUndoStep> UndoSteps(TNeoGridUndoRedo& Undo) {
  std::vector<TUndoStep> steps;
  TUndoRedoCollection* items = Undo.GetItems();
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const TUndoRedoItem* it = items->Item(i);
    steps.push_back({it->GetCol(), it->GetRow(), it->GetOrigValue(), it->GetValue(), it->GetSequenceStart(),
                     it->GetSequenceStop()});
  }
  return steps;
}

class FindInOnePass : public TGridTest<> {
protected:
  // The same cells in both grids: Texts row after row over every real column; a colour (a
  // properties object) in the listed cells; a merged block whose covered cells keep texts of their
  // own; with Hide, column 4 hidden.
  static void Fill(TNeoStringGrid* Grid, const std::vector<String>& Texts, const std::vector<TPoint>& Coloured, bool Hide) {
    Grid->SetColCount(7);
    Grid->SetRowCount(30);
    Grid->MergeCells(2, 5, 2, 3);
    std::size_t i = 0;
    for (Integer r = 0; r < 30; ++r)
      for (Integer c = 0; c < 7; ++c) Grid->SetCells(c, r, Texts[i++]);
    for (const TPoint p : Coloured) Grid->GetCellProperties(p.x, p.y)->SetBrushColor(clYellow);
    if (Hide) Grid->HideColumn(4);
  }
};

// Random cells of a, A, b, umlauts, an emoji, line breaks and blanks, some empty; colours in some
// rows only; a merged block whose covered cells hold the searched text themselves (the walk sees
// there the base cell's text, which an earlier hit of the walk may have changed); a hidden column
// in every other round; the walks forwards and backwards, by column and by row, with hidden
// columns, case and whole texts.
TEST_F(FindInOnePass, ReplaceAndFindAllGiveWhatTheCellByCellWalkGives) {
  const String units[] = {u"a", u"A", u"b", u"\u00E4", u"\u00C4", u"\U0001F600", u"\r\n", u" "};
  const String finds[][2] = {{u"a", u"b"}, {u"\u00E4", u"ae"}, {u"A\r\n", u"-"}, {u"\U0001F600", u"x"}, {u"b", u""}};
  const TFindParams options[] = {{},           {fnBackward},    {fnMatchCase},    {fnIncludeHiddenColumns},
                                 {fnMatchFull}, {fnDirectionLeftRight}, {fnIgnoreAccents}};
  std::mt19937 random(5);
  const auto pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(random); };
  for (int round = 0; round < 42; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<String> texts;
    for (int i = 0; i < 7 * 30; ++i) {
      String text;
      for (int n = pick(5) == 0 ? 0 : 1 + pick(5); n > 0; --n) text += units[pick(8)];
      texts.push_back(text);
    }
    // The covered cells of the block hold the base cell's text.
    for (const TPoint p : {TPoint{3, 5}, TPoint{2, 6}, TPoint{3, 7}}) texts[static_cast<std::size_t>(p.y * 7 + p.x)] = texts[5 * 7 + 2];
    std::vector<TPoint> coloured;
    for (Integer r = 1; r < 30; ++r)
      if (pick(4) == 0) coloured.push_back(TPoint{1 + pick(6), r});
    auto* exact = AddGrid<TNeoStringGrid>({});
    auto* other = AddGrid<TCellByCellGrid>({});
    Fill(exact, texts, coloured, round % 2 == 1);
    Fill(other, texts, coloured, round % 2 == 1);
    ShowGrid();
    const auto& [find, with] = finds[round % 5];
    const TFindParams p = options[round % 7];

    TPoint firstExact{-7, -7}, firstOther{-7, -7};
    Integer countExact = -1, countOther = -1;
    exact->FindAll(find, p, firstExact, countExact);
    other->FindAll(find, p, firstOther, countOther);
    EXPECT_EQ(countExact, countOther);
    EXPECT_EQ(firstExact.x, firstOther.x);
    EXPECT_EQ(firstExact.y, firstOther.y);

    TAttachedUndo undoExact(exact), undoOther(other);
    const std::vector<String> before = StoredCells(exact);
    ASSERT_EQ(exact->Replace(find, with, p), other->Replace(find, with, p));
    ASSERT_EQ(StoredCells(exact), StoredCells(other));
    EXPECT_EQ(exact->GetSearchCell().x, other->GetSearchCell().x);
    EXPECT_EQ(exact->GetSearchCell().y, other->GetSearchCell().y);
    undoExact.Undo.Undo();
    undoOther.Undo.Undo();
    EXPECT_EQ(StoredCells(exact), before);
    EXPECT_EQ(StoredCells(other), before);
    ASSERT_TRUE(UndoSteps(undoExact.Undo) == UndoSteps(undoOther.Undo));
  }
}

// The fault one pass along the rows must not make: the covered cell of a merge shows its base
// cell's text, which the walk has already replaced when it reaches the covered cell; the covered
// cell's own text (found had it been tested before the walk) stays.
TEST_F(FindInOnePass, ACoveredCellIsTestedWithTheTextItShowsWhenTheWalkReachesIt) {
  auto* g = AddGrid<TNeoStringGrid>({});
  g->SetColCount(3);
  g->SetRowCount(4);
  g->MergeCells(1, 1, 1, 2);
  g->SetCells(1, 1, u"a");
  g->SetCells(1, 2, u"a");
  ShowGrid();
  EXPECT_EQ(g->Replace(u"a", u"b", {}), 1);
  EXPECT_EQ(g->CellView(1, 1), u"b");
  EXPECT_EQ(g->CellView(1, 2), u"a");
}

// A hit on a covered cell changes the text the cell shows, its base cell's, and Undo gives that
// text back: the covered cell's own hidden text is neither written into the base nor lost. Both
// walks: in one pass, cell by cell, and one search after the other.
TEST_F(FindInOnePass, AReplaceInAMergeChangesTheTextItShowsAndUndoGivesItBack) {
  struct TCase {
    const char* Name;
    const char16_t* Base;
    const char16_t* Covered;   // the covered cell's own text, not shown
    const char16_t* Find;
    const char16_t* With;
    const char16_t* Shown;     // the merge's text after the replace
    Integer Count;
  };
  const TCase cases[] = {
      {"the base's new text holds the text again", u"a1", u"a2", u"a", u"ab", u"abb1", 2},
      {"the covered text holds none of it", u"a1", u"zz", u"a", u"aa", u"aaaa1", 2},
      {"the covered cell no longer matches", u"a1", u"a2", u"a", u"x", u"x1", 1},
      {"only the covered text would match", u"b1", u"a2", u"a", u"x", u"b1", 0},
  };
  const auto check = [](TNeoStringGrid* Grid, const TCase& C, TFindParams P) {
    Grid->SetColCount(3);
    Grid->SetRowCount(4);
    Grid->MergeCells(1, 1, 1, 2);
    Grid->SetCells(1, 1, C.Base);
    Grid->SetCells(1, 2, C.Covered);
    TAttachedUndo undo(Grid);
    EXPECT_EQ(Grid->Replace(C.Find, C.With, P), C.Count);
    EXPECT_EQ(Grid->GetCellEx(1, 2), String(C.Shown));   // what the covered cell shows
    EXPECT_EQ(Grid->CellView(1, 1), String(C.Shown));
    EXPECT_EQ(Grid->CellView(1, 2), String(C.Covered));
    if (C.Count > 0) undo.Undo.Undo();
    EXPECT_EQ(Grid->CellView(1, 1), String(C.Base));
    EXPECT_EQ(Grid->CellView(1, 2), String(C.Covered));
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* exact = AddGrid<TNeoStringGrid>({});
    auto* other = AddGrid<TCellByCellGrid>({});
    auto* stepping = AddGrid<TNeoStringGrid>({});
    ShowGrid();
    check(exact, c, {});
    check(other, c, {});
    check(stepping, c, {fnAutoGoto});
  }
}

// Descendants that override a routine the walk over stored texts passes over: a shown text of
// their own (the exported or the formatted text) and the notification of each tested row.
// What a word starting with "k" shows: "key " before it.
String ShownText(const String& Stored) { return Stored.starts_with(u"k") ? u"key " + Stored : Stored; }

class TKeyExportGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String ExportCell(Integer ACol, Integer ARow) override { return ShownText(TNeoStringGrid::ExportCell(ACol, ARow)); }
};

class TKeyFormattedGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  String GetFormattedCell(Integer ACol, Integer ARow) override {
    return ShownText(TNeoStringGrid::GetFormattedCell(ACol, ARow));
  }
};

class TRowCountingGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void ExportNotification(TGridExportState State, Integer /*ARow*/) override { TestedRows += State == esExportFindRow; }
  Integer TestedRows = 0;
};

// Every cell is tested with the text the descendant shows, and every tested cell's row is told:
// the count and first cell of a plain model; the stored texts are replaced where they hold the
// text searched.
TEST_F(FindInOnePass, ADescendantsShownTextsAndNotificationsAreWhatTheWalkSees) {
  const String words[] = {u"k1", u"key", u"kkey", u"a", u"b key", u"", u"KEY b", u"c"};
  constexpr Integer Cols = 5, Rows = 40;
  const auto stored = [&](Integer ACol, Integer ARow) {
    return words[static_cast<std::size_t>(ARow * 3 + ACol) % std::size(words)];
  };
  auto* counting = AddGrid<TRowCountingGrid>({});
  const std::pair<const char*, TNeoStringGrid*> grids[] = {{"exported text", AddGrid<TKeyExportGrid>({})},
                                                           {"formatted text", AddGrid<TKeyFormattedGrid>({})},
                                                           {"notification", counting}};
  for (const auto& [name, g] : grids) {
    g->SetColCount(Cols);
    g->SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r)
      for (Integer c = 0; c < Cols; ++c) g->SetCells(c, r, stored(c, r));
  }
  ShowGrid();
  // The walk goes down the columns past the fixed column and row.
  const auto model = [&](bool Shown) {
    Integer count = 0;
    TPoint first{-1, -1};
    for (Integer c = 1; c < Cols; ++c)
      for (Integer r = 1; r < Rows; ++r) {
        const String text = Shown ? ShownText(stored(c, r)) : stored(c, r);
        if (AnsiUpperCase(text).find(u"KEY") == String::npos) continue;
        if (count++ == 0) first = TPoint{c, r};
      }
    return std::pair{count, first};
  };
  for (const auto& [name, g] : grids) {
    SCOPED_TRACE(name);
    const auto [count, first] = model(g != counting);
    TPoint found{-7, -7};
    Integer n = -1;
    counting->TestedRows = 0;
    g->FindAll(u"key", {}, found, n);
    EXPECT_EQ(n, count);
    EXPECT_EQ(found.x, first.x);
    EXPECT_EQ(found.y, first.y);
    if (g == counting) {
      EXPECT_EQ(counting->TestedRows, (Cols - 1) * (Rows - 1));
    }
    // The cells found whose stored text holds "key" (in any case) change.
    Integer changed = 0;
    for (Integer c = 1; c < Cols; ++c)
      for (Integer r = 1; r < Rows; ++r) changed += AnsiUpperCase(stored(c, r)).find(u"KEY") != String::npos;
    EXPECT_EQ(g->Replace(u"key", u"x", {}), changed);
    EXPECT_EQ(g->CellView(1, 1), StringReplace(stored(1, 1), u"key", u"x", {rfReplaceAll, rfIgnoreCase}));
  }
}

// Every row's texts by its id (column 1), rows out of view included.
std::map<String, std::vector<String>> RowsById(TNeoStringGrid* Grid) {
  std::map<String, std::vector<String>> rows;
  for (Integer r = Grid->GetFixedRows(); r < Grid->GetAllRowCount(); ++r) {
    std::vector<String> cells;
    for (Integer c = 1; c < Grid->TotalColCount(); ++c) cells.push_back(Grid->GetGridCellsEx(c, r));
    rows[cells.front()] = cells;
  }
  return rows;
}

// A replace's step names its cells by real row: whatever was narrowed, hidden, filtered or sorted
// since, Undo gives each changed cell back its text and Redo the replaced one, with no error, and
// every other cell keeps its own; the current cell moves only to a cell in view.
class ReplaceUndo : public TGridTest<> {};

TEST_F(ReplaceUndo, UndoAndRedoFindTheReplacedCellsWhateverHappenedToTheRowsSince) {
  struct TCase {
    const char* Name;
    std::function<void(TNeoStringGrid*)> Since;
    TGridFilterType Type = ftHide;
  };
  const std::vector<TCase> cases = {
      {"nothing", [](TNeoStringGrid*) {}},
      {"narrowed to rows holding x", [](TNeoStringGrid* G) { G->NarrowDown(u"x", 2); }},
      {"narrowed under a suppressing filter type", [](TNeoStringGrid* G) { G->NarrowDown(u"x", 2); }, ftSuppress},
      {"narrowed on the whole row", [](TNeoStringGrid* G) { G->NarrowDown(u"r1", TNarrowDownOptions{}, -1); }},
      {"rows hidden", [](TNeoStringGrid* G) { G->HideRows(2, 5); }},
      {"filtered to the keys holding Rom", [](TNeoStringGrid* G) {
         TFilterData* item = G->GetFilter()->Add();
         item->SetColumn(2);
         item->SetCondition(u"*Rom*");
         G->SetFilterActive(true);
       }},
      {"sorted down on the ids", [](TNeoStringGrid* G) {
         G->GetSortSettings()->SetColumn(1);
         G->GetSortSettings()->SetDirection(sdDescending);
         G->QSort();
       }},
      {"rows hidden, then the shown ones sorted", [](TNeoStringGrid* G) {
         G->HideRow(3);
         G->GetSortSettings()->SetColumn(1);
         G->GetSortSettings()->SetDirection(sdDescending);
         G->QSort();
       }},
  };
  TForm* form = NewForm(400, 300);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNeoStringGrid grid(nullptr);
    grid.SetParent(form);
    grid.SetColCount(4);
    grid.SetRowCount(12);
    grid.SetFixedRows(1);
    grid.SetFilterType(c.Type);
    TAttachedUndo undo(&grid);
    // Ids r01 .. r11 (they sort as they read); every third row's key holds "Tokyo".
    for (Integer r = 1; r < 12; ++r) {
      grid.SetCells(1, r, String(r < 10 ? u"r0" : u"r") + IntToStr(r));
      grid.SetCells(2, r, r % 3 == 0 ? u"Tokyo " + IntToStr(r) : u"Rom " + IntToStr(r));
      grid.SetCells(3, r, u"ü 😀\r\nline");
    }
    const auto before = RowsById(&grid);
    EXPECT_EQ(grid.Replace(u"Tokyo", u"x", TFindParams{}), 3);
    const auto replaced = RowsById(&grid);
    ASSERT_NE(replaced, before);
    c.Since(&grid);
    ASSERT_TRUE(undo.Undo.CanUndo());
    EXPECT_NO_THROW(undo.Undo.Undo());
    EXPECT_EQ(RowsById(&grid), before);
    EXPECT_FALSE(undo.Undo.CanUndo());
    EXPECT_NO_THROW(undo.Undo.Redo());
    EXPECT_EQ(RowsById(&grid), replaced);
    EXPECT_LT(grid.GetRow(), grid.GetRowCount());
  }
}

}  // namespace find_test
