// Highlighting and marking search texts in cells, removing the tags, the rectangles each operation
// visits (hidden columns included or not), and the cell checker's run.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoStringGridCheck.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"

namespace cell_highlight_test {

using TCellSet = std::set<std::pair<Integer, Integer>>;

class CellHighlight : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6});
  }
};

// In the highlight calls the first flag asks for a case-sensitive match and the last one for a
// match of the whole text. The mark calls have only the first flag.
TEST_F(CellHighlight, HighlightTable) {
  struct Case {
    const char* Name;
    const Char* Stored;
    std::function<void()> Act;
    const Char* After;
  };
  const Case cases[] = {
      // The search text is escaped before matching: "<" meets its entity.
      {"escaped search", u"a &lt; b", [&] { G->HilightInCell(false, 1, 1, u"<", false); }, u"a <HI>&amp;lt;</HI> b"},
      {"any case", u"Apple apple", [&] { G->HilightInCell(false, 1, 1, u"apple", false); },
       u"<HI>Apple</HI> <HI>apple</HI>"},
      {"case", u"Apple apple", [&] { G->HilightInCell(true, 1, 1, u"apple", false); }, u"Apple <HI>apple</HI>"},
      {"full text", u"apple", [&] { G->HilightInCell(false, 1, 1, u"APPLE", true); }, u"<HI>apple</HI>"},
      {"full text, part", u"apple pie", [&] { G->HilightInCell(false, 1, 1, u"apple", true); }, u"apple pie"},
      {"no match", u"x & y", [&] { G->HilightInCell(false, 1, 1, u"z", false); }, u"x & y"},
      {"mark", u"teh cat", [&] { G->MarkInCell(false, 1, 1, u"teh"); }, u"<E>teh</E> cat"},
      {"mark again", u"<E>teh</E> teh", [&] { G->MarkInCell(false, 1, 1, u"teh"); }, u"<E>teh</E> <E>teh</E>"},
      // Removal decodes the entities and always writes.
      {"unhilight entity", u"Tom &amp; Jerry", [&] { G->UnHilightInCell(1, 1); }, u"Tom & Jerry"},
      {"unhilight", u"<b>x</b> <HI>y</HI>", [&] { G->UnHilightInCell(1, 1); }, u"<b>x</b> y"},
      {"unmark keeps hi", u"<HI>a</HI><E>b</E>", [&] { G->St().UnMarkInCell(1, 1); }, u"<HI>a</HI>b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from its own stored text, so the order of the table doesn't matter.
    G->SetCells(1, 1, c.Stored);
    c.Act();
    EXPECT_EQ(G->GetCells(1, 1), c.After);
  }
  // Highlighting and removing gives the stored text back.
  G->SetCells(1, 1, u"a &lt; b & c");
  // The match is stored as &amp;lt; inside the tags. Removal decodes entities once, which turns it
  // back into &lt; and not into a bare "<".
  G->HilightInCell(false, 1, 1, u"<", false);
  G->UnHilightInCell(1, 1);
  EXPECT_EQ(G->GetCells(1, 1), u"a &lt; b & c");
  // The text versions follow the same rules without touching a cell. UnMarkText, too, decodes
  // entities besides dropping its tags.
  EXPECT_EQ(G->HilightText(false, u"one One", u"one"), u"<HI>one</HI> <HI>One</HI>");
  EXPECT_EQ(G->UnHilightText(u"<HI>one</HI> x"), u"one x");
  EXPECT_EQ(G->MarkText(true, u"one One", u"One"), u"one <E>One</E>");
  EXPECT_EQ(G->UnMarkText(u"<E>one</E> &amp;"), u"one &");
}

TEST_F(CellHighlight, OnlyBaseCellsAndTheDisplayTextWithAHandler) {
  G->SetCells(1, 2, u"apple");
  G->SetCells(2, 2, u"apple");
  // Joins (1, 2) and (2, 2) with (1, 2) as the base cell. The covered cell keeps its own "apple",
  // so an untagged text there proves that it was skipped.
  G->MergeCells(1, 2, 2, 1);
  G->HilightInRow(false, false, 2, u"apple", false);
  EXPECT_EQ(G->GetCells(1, 2), u"<HI>apple</HI>");
  EXPECT_EQ(G->GetCells(2, 2), u"apple");
  G->SetCells(3, 3, u"pear");
  // The handler supplies a word the stored text lacks. The search runs on the display text, and
  // the tagged result is written to the cell, so "pear" becomes "<HI>apple</HI> pear".
  G->OnGetDisplText = [](TObject*, Integer ACol, Integer ARow, String& Value) {
    if (ACol == 3 && ARow == 3) Value = u"apple pear";
  };
  G->HilightInCell(false, 3, 3, u"apple", false);
  EXPECT_EQ(G->GetCells(3, 3), u"<HI>apple</HI> pear");
}

// One fixture for every operation: six real columns with column 2 hidden (five shown), one fixed
// column, one fixed right column, one fixed row and one footer row. Each operation's cells are
// those it changes (the checker ones those it checks).
class TRecordingChecker : public TNeoStringGridCheck {
public:
  using TNeoStringGridCheck::TNeoStringGridCheck;
  // Stands in for a real correction: it logs the cell, sets the result the grid reads afterwards,
  // and returns the planned fix, or the value unchanged, which counts as no correction.
  String Correct(Integer ACol, Integer ARow, const String& Value) override {
    Visited.push_back({ACol, ARow});
    auto fix = Fixes.find({ACol, ARow});
    // The cell is logged before the comparison, so CancelAt counts from 1, and its default 0 never
    // cancels.
    SetLastResult(Visited.size() == CancelAt ? mrCancel : mrOk);
    // Notes where the grid's current cell stands during the check, which tells whether the grid
    // moved there first.
    if (Grid) Positions.push_back({Grid->GetCol(), Grid->GetRow()});
    return fix == Fixes.end() ? Value : fix->second;
  }
  void StartCheck() override { ++Starts; }
  void StopCheck() override { ++Stops; }

  std::vector<std::pair<Integer, Integer>> Visited;
  std::vector<std::pair<Integer, Integer>> Positions;
  // Replacement texts by column and row; a cell without an entry passes unchanged.
  std::map<std::pair<Integer, Integer>, String> Fixes;
  std::size_t CancelAt = 0;
  Integer Starts = 0, Stops = 0;
  // Optional: while it is null, no positions are recorded.
  TNeoStringGrid* Grid = nullptr;
};

TEST_F(CellHighlight, EachOperationVisitsItsRectangle) {
  G->SetColCount(6);
  G->SetFixedRightCols(1);
  G->SetFixedFooters(1);
  G->HideColumn(2);
  // GetColCount leaves out the hidden column, so it answers 5 while the real columns still run
  // from 0 to 5.
  ASSERT_EQ(G->GetColCount(), 5);
  TRecordingChecker checker(nullptr);
  checker.SetUseCorrect(true);
  G->SetCellChecker(&checker);
  // Both ends are included: rect(3, 1, 3, 4) is column 3 in rows 1 to 4.
  auto rect = [](Integer L, Integer T, Integer R, Integer B) {
    TCellSet s;
    for (Integer c = L; c <= R; ++c)
      for (Integer r = T; r <= B; ++r) s.insert({c, r});
    return s;
  };
  struct Case {
    const char* Name;
    const Char* Fill;
    std::function<void()> Act;
    TCellSet Cells;
  };
  // The right edge depends on the operation. Counted by shown columns the normal area ends at 5 -
  // 1 - 1 = 3, by real columns at 6 - 1 - 1 = 4; with the fixed cells the edges are 4 and 5.
  // HilightInRow stops at 3 but UnHilightInRow at 4, and HilightInGrid ends at 4 both with and
  // without the fixed cells. Each entry pins its own operation, so a bound shared between them
  // would break some of the cases.
  const Case cases[] = {
      {"HilightInCol", u"k", [&] { G->HilightInCol(false, false, 3, u"k", false); }, rect(3, 1, 3, 4)},
      {"HilightInCol fixed", u"k", [&] { G->HilightInCol(true, false, 3, u"k", false); }, rect(3, 0, 3, 5)},
      {"MarkInCol", u"k", [&] { G->MarkInCol(false, false, 5, u"k"); }, rect(5, 1, 5, 4)},
      {"UnHilightInCol", u"<HI>k</HI>", [&] { G->UnHilightInCol(false, 2); }, rect(2, 1, 2, 4)},
      {"UnMarkInCol fixed", u"<E>k</E>", [&] { G->St().UnMarkInCol(true, 1); }, rect(1, 0, 1, 5)},
      {"CheckCol", u"k", [&] { G->CheckCol(false, 4); }, rect(4, 1, 4, 4)},
      {"HilightInRow", u"k", [&] { G->HilightInRow(false, false, 2, u"k", false); }, rect(1, 2, 3, 2)},
      {"HilightInRow fixed", u"k", [&] { G->HilightInRow(true, false, 2, u"k", false); }, rect(0, 2, 4, 2)},
      {"MarkInRow", u"k", [&] { G->MarkInRow(false, false, 2, u"k"); }, rect(1, 2, 3, 2)},
      {"CheckRow fixed", u"k", [&] { G->CheckRow(true, 2); }, rect(0, 2, 4, 2)},
      {"UnHilightInRow", u"<HI>k</HI>", [&] { G->UnHilightInRow(false, 2); }, rect(1, 2, 4, 2)},
      {"UnMarkInRow fixed", u"<E>k</E>", [&] { G->UnMarkInRow(true, 2); }, rect(0, 2, 5, 2)},
      {"HilightInGrid", u"k", [&] { G->HilightInGrid(false, false, u"k", false); }, rect(1, 1, 4, 4)},
      {"HilightInGrid fixed", u"k", [&] { G->HilightInGrid(true, false, u"k", false); }, rect(0, 0, 4, 5)},
      {"MarkInGrid", u"k", [&] { G->MarkInGrid(false, false, u"k"); }, rect(1, 1, 3, 4)},
      {"MarkInGrid fixed", u"k", [&] { G->MarkInGrid(true, false, u"k"); }, rect(0, 0, 4, 5)},
      {"CheckGrid", u"k", [&] { G->CheckGrid(false); }, rect(1, 1, 3, 4)},
      {"CheckGrid fixed", u"k", [&] { G->CheckGrid(true); }, rect(0, 0, 4, 5)},
      {"UnHilightInGrid", u"<HI>k</HI>", [&] { G->UnHilightInGrid(false); }, rect(1, 1, 4, 4)},
      {"UnHilightInGrid fixed", u"<HI>k</HI>", [&] { G->UnHilightInGrid(true); }, rect(0, 0, 5, 5)},
      {"UnMarkInGrid", u"<E>k</E>", [&] { G->UnMarkInGrid(false); }, rect(1, 1, 4, 4)},
      {"UnMarkInGrid fixed", u"<E>k</E>", [&] { G->UnMarkInGrid(true); }, rect(0, 0, 5, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Refills all 36 cells, hidden column included, so that a difference from the fill text can
    // come only from this case's operation.
    for (Integer col = 0; col < 6; ++col)
      for (Integer row = 0; row < 6; ++row) G->SetCells(col, row, c.Fill);
    checker.Visited.clear();
    c.Act();
    TCellSet touched;
    for (Integer col = 0; col < 6; ++col)
      for (Integer row = 0; row < 6; ++row)
        if (G->GetCells(col, row) != c.Fill) touched.insert({col, row});
    // The checker has no fixes here and leaves the texts as they are, so the checked cells are
    // taken from its log. Being a set, the result ignores order and repeats.
    for (const auto& v : checker.Visited) touched.insert(v);
    EXPECT_EQ(touched, c.Cells);
  }
  // The checker is a local object, so the grid must let go of it before it is destroyed at the end
  // of the test.
  G->SetCellChecker(nullptr);
}

class CellChecking : public CellHighlight {
protected:
  // The base set-up has to come first, because it creates the form and the grid used here.
  void SetUp() override {
    CellHighlight::SetUp();
    Checker = new TRecordingChecker(Form);
    Checker->SetUseCorrect(true);
    Checker->Grid = G;
    G->SetCellChecker(Checker);
    G->SetCells(1, 1, u"one");
    // The only cell that starts with an error mark; it shows that a check strips old marks before
    // looking at the text.
    G->SetCells(2, 1, u"<E>two</E> too");
    G->SetCells(3, 1, u"three");
    G->SetCells(1, 2, u"four");
  }
  TRecordingChecker* Checker = nullptr;
};

TEST_F(CellChecking, WithoutChangesTrueAndOnlyMarksRemoved) {
  EXPECT_TRUE(G->CheckGrid(false));
  EXPECT_EQ(G->GetCells(1, 1), u"one");
  // Dropping the old mark changes the cell but doesn't count as a correction, so the result above
  // is still true.
  EXPECT_EQ(G->GetCells(2, 1), u"two too");
  EXPECT_EQ(G->GetCells(3, 1), u"three");
  EXPECT_EQ(Checker->Visited.size(), 4u * 5u);   // columns 1 .. 4, rows 1 .. 5
  EXPECT_EQ(Checker->Starts, 1);
  EXPECT_EQ(Checker->Stops, 1);
  // Without a checker there is nothing to object, and both calls answer true.
  G->SetCellChecker(nullptr);
  EXPECT_TRUE(G->CheckCells(1, 1, 3, 3));
  EXPECT_TRUE(G->CheckCell(1, 1));
}

TEST_F(CellChecking, ACorrectionMakesTheResultFalseAndIsWritten) {
  // The checker is handed "two too", without the mark, and the different text it returns is what
  // makes the result false.
  Checker->Fixes[{2, 1}] = u"two to";
  EXPECT_FALSE(G->CheckCells(1, 1, 3, 1));
  EXPECT_EQ(G->GetCells(2, 1), u"two to");
  EXPECT_EQ(G->GetCells(3, 1), u"three");
  // Every cell is visited after a failure.
  EXPECT_EQ(Checker->Visited, (std::vector<std::pair<Integer, Integer>>{{1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(CellChecking, CancelOnTheThirdCellStopsThere) {
  // The range is walked row by row, so the third cell is (3, 1) and the next would be (1, 2).
  Checker->CancelAt = 3;
  Checker->Fixes[{3, 1}] = u"3";
  EXPECT_FALSE(G->CheckCells(1, 1, 3, 2));
  EXPECT_EQ(Checker->Visited, (std::vector<std::pair<Integer, Integer>>{{1, 1}, {2, 1}, {3, 1}}));
  // The cancelling cell's own correction is still written. Only the cells after it are left out,
  // and StopCheck runs all the same.
  EXPECT_EQ(G->GetCells(3, 1), u"3");
  EXPECT_EQ(G->GetCells(1, 2), u"four");
  EXPECT_EQ(Checker->Stops, 1);
}

TEST_F(CellChecking, GotoCellVisitsEachCellAndComesBack) {
  Checker->SetGotoCell(true);
  // Starts outside the checked range, so that the return to (4, 4) can be told apart from simply
  // staying on the last cell checked.
  G->GotoCell(4, 4);
  EXPECT_TRUE(G->CheckCells(1, 1, 2, 1));
  EXPECT_EQ(Checker->Positions, (std::vector<std::pair<Integer, Integer>>{{1, 1}, {2, 1}}));
  EXPECT_EQ(G->GetCol(), 4);
  EXPECT_EQ(G->GetRow(), 4);
}

// The checker sees the stored text: a link the display adds is never written into the cell.
TEST_F(CellChecking, DisplayDecorationsStayOutOfTheData) {
  G->SetURLShowInText(true);
  G->SetCells(1, 3, u"see http://x.org now");
  // Makes sure the display really adds a link; otherwise the checks below would prove nothing.
  ASSERT_NE(G->GetCellEx(1, 3), G->GetCells(1, 3));
  EXPECT_TRUE(G->CheckCell(1, 3));
  // The second run would meet the link if the first had written the display text into the cell.
  EXPECT_TRUE(G->CheckCell(1, 3));
  EXPECT_EQ(G->GetCells(1, 3), u"see http://x.org now");
}

TEST_F(CellChecking, MarkErrorWinsOverCorrect) {
  struct TMarker : TRecordingChecker {
    using TRecordingChecker::TRecordingChecker;
    // Wraps the value it receives. The expected "<E>one</E>" therefore shows that it was given the
    // stored text and not the "corrected" planned below.
    String MarkError(Integer, Integer, const String& Value) override { return u"<E>" + Value + u"</E>"; }
  };
  auto* marker = new TMarker(Form);
  marker->SetUseCorrect(true);
  marker->SetUseMarkError(true);
  marker->Fixes[{1, 1}] = u"corrected";
  // Replaces the fixture's checker, which takes no part in this test.
  G->SetCellChecker(marker);
  // A mark counts as a change just as a correction does, so the result is false.
  EXPECT_FALSE(G->CheckCell(1, 1));
  EXPECT_EQ(G->GetCells(1, 1), u"<E>one</E>");
}

}  // namespace cell_highlight_test
