// Grouping: the layout Group makes (with and without summary rows, on column 1, the first-row
// sentinel), the GroupColumn writer, the group calculations into summary or header rows, exact
// restoration through UnGroup after one and two levels, the merged and coloured looks, and
// re-entrant calls from messages pumped during the scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/win/Headless.h"

namespace grouping_test {

// One row as the tests read it: its cells from column 1 joined by '|', after "H<span>:" for a node
// row and "S:" for a summary row.
std::string RowShape(TNeoStringGrid* G, Integer ARow) {
  std::string cells;
  for (Integer c = 1; c < G->GetColCount(); ++c) {
    if (c > 1) cells += '|';
    cells += std::string(UTF8Encode(G->GetCells(c, ARow)));
  }
  if (G->IsNode(ARow)) return "H" + std::to_string(G->GetNodeSpan(ARow)) + ":" + cells;
  if (G->IsSummary(ARow)) return "S:" + cells;
  return cells;
}

std::vector<std::string> Shape(TNeoStringGrid* G) {
  std::vector<std::string> rows;
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount() - G->GetFixedFooters(); ++r) rows.push_back(RowShape(G, r));
  return rows;
}

// Everything UnGroup must put back: counts, widths, every cell's text, the rows' node levels, and
// no node or summary row.
struct TGridState {
  Integer ColCount, RowCount, Nodes;
  std::vector<Integer> Widths, Levels;
  std::vector<std::vector<String>> Cells;
  bool HasGroupRows;
  bool operator==(const TGridState&) const = default;
};

TGridState StateOf(TNeoStringGrid* G) {
  TGridState s{G->GetColCount(), G->GetRowCount(), G->St().FNumNodes, {}, {}, {}, false};
  for (Integer c = 0; c < G->GetColCount(); ++c) s.Widths.push_back(G->GetColWidths(c));
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    s.Cells.emplace_back();
    for (Integer c = 0; c < G->GetColCount(); ++c) s.Cells.back().push_back(G->GetCells(c, r));
    s.Levels.push_back(G->GetCellNodeLevel(G->GetNodeColumn(), r));
    s.HasGroupRows = s.HasGroupRows || G->IsNode(r) || G->IsSummary(r);
  }
  return s;
}

class Grouping : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    MakeGrid({.ColCount = 4, .RowCount = 2});
    G->SetFixedRows(1);
    G->GetSortSettings()->SetAutoSortForGrouping(false);
  }
  // Rows of (name, key, value) under the header "Name", "Key", "Value"; column 0 stays empty.
  void Fill(const std::vector<std::vector<String>>& Rows) {
    G->SetRowCount(1 + static_cast<Integer>(Rows.size()));
    G->SetCells(1, 0, u"Name");
    G->SetCells(2, 0, u"Key");
    G->SetCells(3, 0, u"Value");
    for (std::size_t r = 0; r < Rows.size(); ++r)
      for (std::size_t c = 0; c < Rows[r].size(); ++c)
        G->SetCells(static_cast<Integer>(c) + 1, static_cast<Integer>(r) + 1, Rows[r][c]);
  }
  void FillABC() {
    Fill({{u"a1", u"A", u"1"}, {u"a2", u"A", u"2"}, {u"b1", u"B", u"3"}, {u"b2", u"B", u"4"}, {u"c1", u"C", u"5"},
          {u"c2", u"C", u"6"}});
  }
};

TEST_F(Grouping, LayoutTable) {
  struct TCase {
    const char* Name;
    Integer Col;
    bool Summary;
    std::vector<std::string> Want;
  };
  const std::vector<TCase> cases = {
      {"summary rows", 2, true,
       {"H3:A|", "a1|1", "a2|2", "S:|", "H3:B|", "b1|3", "b2|4", "S:|", "H3:C|", "c1|5", "c2|6", "S:|"}},
      {"headers and runs only", 2, false,
       {"H3:A|", "a1|1", "a2|2", "H3:B|", "b1|3", "b2|4", "H3:C|", "c1|5", "c2|6"}},
      // The header text goes into column 2 first, and ends in column 1 when column 1 goes.
      {"on column 1", 1, false,
       {"H2:a1|", "A|1", "H2:a2|", "A|2", "H2:b1|", "B|3", "H2:b2|", "B|4", "H2:c1|", "C|5", "H2:c2|", "C|6"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FillABC();
    G->GetGrouping()->SetSummary(c.Summary);
    G->Group(c.Col);
    EXPECT_EQ(G->GetColCount(), 3);
    EXPECT_EQ(G->GetGroupColumn(), c.Col);
    EXPECT_EQ(Shape(G), c.Want);
    EXPECT_EQ(G->GetCells(1, 0), c.Col == 1 ? u"Key" : u"Name");
    EXPECT_EQ(G->GetRow(), 1);
    G->UnGroup();
    EXPECT_EQ(G->GetGroupColumn(), -1);
    EXPECT_EQ(G->GetColCount(), 4);
  }
}

// Columns moved while grouped and moved back: the group texts stay in column 1 after every move,
// also when the column there moves away, and UnGroup gives the grid back.
TEST_F(Grouping, ColumnsMovedAndBackKeepTheGroupTexts) {
  const std::vector<std::vector<std::pair<Integer, Integer>>> sequences = {
      {{1, 2}, {2, 1}}, {{1, 3}, {3, 1}}, {{2, 1}, {1, 2}}, {{1, 2}, {1, 2}}, {{3, 1}, {1, 3}}, {{1, 3}, {1, 3}, {1, 3}}};
  // With or without a fixed column before them (the node column, which stays in place).
  for (const Integer fixed : {1, 0}) {
    for (const bool merge : {false, true}) {
      for (const auto& moves : sequences) {
        SCOPED_TRACE(std::string(merge ? "merged, " : "") + std::to_string(fixed) + " fixed, moves from " +
                     std::to_string(moves[0].first) + " to " + std::to_string(moves[0].second));
        G->SetFixedCols(fixed);
        FillABC();
        G->SetColCount(5);
        for (Integer r = 0; r < G->GetRowCount(); ++r) G->SetCells(4, r, r == 0 ? u"Extra" : u"x" + IntToStr(r));
        const TGridState before = StateOf(G);
        G->GetGrouping()->SetMergeHeader(merge);
        G->Group(2);
        for (const auto& [from, to] : moves) {
          G->MoveColumn(from, to);
          std::vector<String> texts;
          for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
            if (G->IsNode(r)) texts.push_back(G->GetCells(1, r));
          EXPECT_EQ(texts, (std::vector<String>{u"A", u"B", u"C"}));
        }
        G->UnGroup();
        EXPECT_TRUE(StateOf(G) == before);
        EXPECT_EQ(G->GetCells(2, 3), u"B");
      }
    }
  }
}

// On a grid without a fixed column the node column is a column a person can move: grouped, the
// nodes go with it (they stay nodes, contract and expand), and UnGroup gives back every column,
// whether the column was moved back first or not.
TEST_F(Grouping, TheNodeColumnMovedWhileGroupedKeepsItsNodesAndEveryColumn) {
  const auto columnsOf = [](TNeoStringGrid* g) {
    std::vector<std::vector<String>> columns(static_cast<std::size_t>(g->GetColCount()));
    for (Integer c = 0; c < g->GetColCount(); ++c)
      for (Integer r = 0; r < g->GetRowCount(); ++r) columns[static_cast<std::size_t>(c)].push_back(g->GetCells(c, r));
    std::sort(columns.begin(), columns.end());
    return columns;
  };
  for (const Integer to : {1, 2, 3}) {
    for (const bool merge : {false, true}) {
      for (const bool moveBack : {true, false}) {
        SCOPED_TRACE(std::string(merge ? "merged, " : "") + (moveBack ? "moved back, " : "") + "to " +
                     std::to_string(to));
        MakeGrid({.ColCount = 5, .RowCount = 2});
        G->SetFixedRows(1);
        G->SetFixedCols(0);
        G->GetSortSettings()->SetAutoSortForGrouping(false);
        FillABC();
        for (Integer r = 0; r < G->GetRowCount(); ++r) {
          G->SetCells(0, r, r == 0 ? u"Own" : u"n" + IntToStr(r));
          G->SetCells(4, r, r == 0 ? u"Extra" : u"x" + IntToStr(r));
        }
        const TGridState before = StateOf(G);
        const auto columnsBefore = columnsOf(G);
        G->GetGrouping()->SetMergeHeader(merge);
        G->Group(2);
        G->MoveColumn(0, to);
        // Each header keeps its span, and every group row its level, in the node column where it
        // went.
        std::vector<String> texts;
        std::vector<Integer> spans;
        for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
          EXPECT_EQ(G->GetCellNodeLevel(G->GetNodeColumn(), r), 1) << r;
          if (!G->IsNode(r)) continue;
          texts.push_back(G->GetCells(1, r));
          spans.push_back(G->GetNodeSpan(r));
        }
        EXPECT_EQ(texts, (std::vector<String>{u"A", u"B", u"C"}));
        EXPECT_EQ(spans, (std::vector<Integer>{3, 3, 3}));
        G->ContractAll();
        EXPECT_EQ(G->GetRowCount(), 4);
        G->ExpandAll();
        EXPECT_EQ(G->GetRowCount(), 10);
        if (moveBack) {
          G->MoveColumn(to, 0);
          G->UnGroup();
          EXPECT_TRUE(StateOf(G) == before);
        } else {
          G->UnGroup();
          EXPECT_FALSE(StateOf(G).HasGroupRows);
          EXPECT_EQ(columnsOf(G), columnsBefore);
        }
      }
    }
  }
}

// A program's class that sees the rows when the group column goes and comes back.
class TColumnWatchingGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void RemoveCols(Integer ColIndex, Integer CCount) override {
    RemovedAt.push_back(GetRowCount());
    TNeoStringGrid::RemoveCols(ColIndex, CCount);
  }
  void InsertCols(Integer ColIndex, Integer CCount) override {
    InsertedAt.push_back(GetRowCount());
    TNeoStringGrid::InsertCols(ColIndex, CCount);
  }
  std::vector<Integer> RemovedAt, InsertedAt;   // the row counts at each call
};

// A descendant's RemoveCols and InsertCols see the header and summary rows: the group column goes
// after they came and comes back before they go.
TEST_F(Grouping, ADescendantsColumnRoutinesSeeTheGroupRows) {
  auto* g = AddGrid<TColumnWatchingGrid>({.ColCount = 4, .RowCount = 7});
  g->SetFixedRows(1);
  g->GetSortSettings()->SetAutoSortForGrouping(false);
  for (Integer r = 1; r < 7; ++r) {
    g->SetCells(1, r, u"n" + IntToStr(r));
    g->SetCells(2, r, r < 3 ? u"A" : r < 5 ? u"B" : u"C");
  }
  g->GetGrouping()->SetSummary(true);
  g->Group(2);
  ASSERT_EQ(g->GetRowCount(), 13);
  EXPECT_EQ(g->RemovedAt, std::vector<Integer>{13});
  g->UnGroup();
  EXPECT_EQ(g->InsertedAt, std::vector<Integer>{13});
  EXPECT_EQ(g->GetRowCount(), 7);
}

// Group on a grouped grid ungroups it first: the column it names is one of the ungrouped grid,
// its last column too (the grouped grid has one column less).
TEST_F(Grouping, GroupingAgainNamesAColumnOfTheUngroupedGrid) {
  FillABC();
  G->Group(2);
  G->Group(3);
  EXPECT_EQ(G->GetGroupColumn(), 3);
  EXPECT_EQ(G->GetColCount(), 3);
  EXPECT_EQ(G->GetCells(2, 0), u"Key");
  G->Group(1);
  EXPECT_EQ(G->GetGroupColumn(), 1);
  G->UnGroup();
  EXPECT_EQ(G->GetColCount(), 4);
  EXPECT_EQ(G->GetCells(3, 0), u"Value");
}

// A first row holding the sentinel text opens no group; the next different text does.
TEST_F(Grouping, SentinelTextInFirstRowOpensNoGroup) {
  const std::vector<std::vector<String>> rows = {{u"x", u"\u00FF\u00FE", u"1"}, {u"a1", u"A", u"2"}, {u"a2", u"A", u"3"}};
  Fill(rows);
  G->Group(2);
  EXPECT_EQ(Shape(G), (std::vector<std::string>{"x|1", "H3:A|", "a1|2", "a2|3"}));
  // With summaries the rows above the first group get one too, as a group closed before it.
  G->UnGroup();
  Fill(rows);
  G->GetGrouping()->SetSummary(true);
  G->Group(2);
  EXPECT_EQ(Shape(G), (std::vector<std::string>{"x|1", "S:|", "H3:A|", "a1|2", "a2|3", "S:|"}));
}

// A fixed footer stays the last row, below the last group's summary, and comes back whole.
TEST_F(Grouping, AFixedFooterStaysBelowTheGroups) {
  FillABC();
  G->SetRowCount(8);
  G->SetCells(1, 7, u"f");
  G->SetCells(2, 7, u"total");
  G->SetCells(3, 7, u"21");
  G->SetFixedFooters(1);
  G->GetGrouping()->SetSummary(true);
  const TGridState before = StateOf(G);
  G->Group(2);
  EXPECT_EQ(Shape(G), (std::vector<std::string>{"H3:A|", "a1|1", "a2|2", "S:|", "H3:B|", "b1|3", "b2|4", "S:|",
                                                "H3:C|", "c1|5", "c2|6", "S:|"}));
  EXPECT_EQ(G->GetCells(1, G->GetRowCount() - 1), u"f");
  EXPECT_EQ(G->GetCells(2, G->GetRowCount() - 1), u"21");
  G->UnGroup();
  EXPECT_EQ(StateOf(G), before);
}

TEST_F(Grouping, GroupColumnWriter) {
  FillABC();
  const TGridState before = StateOf(G);
  G->SetGroupColumn(0);
  EXPECT_EQ(StateOf(G), before);
  G->SetGroupColumn(4);
  EXPECT_EQ(StateOf(G), before);
  EXPECT_EQ(G->GetGroupColumn(), -1);
  G->SetGroupColumn(2);
  EXPECT_EQ(G->GetGroupColumn(), 2);
  EXPECT_EQ(G->GetColCount(), 3);
  G->SetGroupColumn(-2);
  EXPECT_EQ(G->GetGroupColumn(), 2);
  G->SetGroupColumn(-1);
  EXPECT_EQ(G->GetGroupColumn(), -1);
  EXPECT_EQ(StateOf(G), before);
  // Grouping a grouped grid ungroups first.
  G->Group(2);
  G->Group(1);
  EXPECT_EQ(G->GetGroupColumn(), 1);
  G->UnGroup();
  EXPECT_EQ(StateOf(G), before);
}

// Sum into the summary row with Summary on, into the header row without; a contracted group gets
// nothing; the count is the group's rows; header and summary rows never count in the column
// functions of the grouped grid.
TEST_F(Grouping, GroupCalculations) {
  for (bool summary : {true, false}) {
    SCOPED_TRACE(summary ? "summary" : "header");
    FillABC();
    G->GetGrouping()->SetSummary(summary);
    G->Group(2);
    const Integer hdrB = summary ? 5 : 4;
    G->ContractNode(hdrB);
    G->GroupSum(2);
    G->ExpandNode(hdrB);
    const Integer step = summary ? 4 : 3;
    EXPECT_DOUBLE_EQ(G->GetFloats(2, summary ? 4 : 1), 3.0);
    EXPECT_EQ(G->GetCells(2, hdrB + (summary ? 3 : 0)), u"");
    EXPECT_DOUBLE_EQ(G->GetFloats(2, 1 + 2 * step + (summary ? 3 : 0)), 11.0);
    G->GroupCount(1);
    EXPECT_EQ(G->GetInts(1, summary ? 4 : 1), 2);
    G->GroupAvg(2);
    EXPECT_DOUBLE_EQ(G->GetFloats(2, summary ? 4 : 1), 1.5);
    G->GroupMax(2);
    EXPECT_DOUBLE_EQ(G->GetFloats(2, summary ? 4 : 1), 2.0);
    G->OnGroupCalc = [](TObject*, Integer ACol, Integer FromRow, Integer ToRow, Double& Res) {
      Res = ACol * 100 + FromRow * 10 + ToRow;
    };
    G->GroupCustomCalc(2);
    EXPECT_DOUBLE_EQ(G->GetFloats(2, summary ? 4 : 1), 223.0);
    G->GroupCalc(2, 9);
    EXPECT_DOUBLE_EQ(G->GetFloats(2, summary ? 4 : 1), 223.0);
    G->OnGroupCalc = nullptr;
    // The column functions see the six data rows only: headers hold texts, summaries numbers.
    G->GroupSum(2);
    EXPECT_DOUBLE_EQ(G->ColumnSum(2, -1, -1), 21.0);
    EXPECT_DOUBLE_EQ(G->ColumnAvg(2, -1, -1), 3.5);
    EXPECT_DOUBLE_EQ(G->ColumnMin(2, -1, -1), 1.0);
    EXPECT_DOUBLE_EQ(G->ColumnMax(2, -1, -1), 6.0);
    G->UnGroup();
  }
}

// Group, SubGroup, SubUnGroup and UnGroup give back the grid cell by cell: texts, widths, caption,
// footer, column count, no node and no summary row; so does UnGroup straight after SubGroup.
TEST_F(Grouping, TwoLevelsRestoreTheGridExactly) {
  G->SetColCount(5);
  G->SetFixedFooters(1);
  const std::vector<std::vector<String>> rows = {
      {u"North", u"x", u"1", u"n1"}, {u"North", u"x", u"2", u"n2"}, {u"North", u"y", u"3", u"n3"},
      {u"South", u"y", u"4", u"s1"}, {u"South", u"z", u"5", u"s2"}, {u"West", u"z", u"6", u"w1"}};
  G->SetRowCount(2 + static_cast<Integer>(rows.size()));
  for (Integer c = 0; c < 5; ++c) {
    G->SetCells(c, 0, u"cap" + IntToStr(c));
    G->SetCells(c, G->GetRowCount() - 1, u"foot" + IntToStr(c));
    G->SetColWidths(c, 50 + 7 * c);
  }
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      G->SetCells(static_cast<Integer>(c) + 1, static_cast<Integer>(r) + 1, rows[r][c]);
  const TGridState before = StateOf(G);
  for (bool summary : {false, true})
    for (bool subUnGroupFirst : {true, false}) {
      SCOPED_TRACE(std::string(summary ? "summary" : "plain") + (subUnGroupFirst ? ", SubUnGroup" : ", UnGroup"));
      G->GetGrouping()->SetSummary(summary);
      G->Group(1);
      G->SubGroup(1);
      EXPECT_EQ(G->GetGroupColumn(), 1);
      const std::vector<std::string> plain = {"H6:North||", "H3:|x|", "|1|n1", "|2|n2", "H2:|y|", "|3|n3",
                                              "H5:South||", "H2:|y|", "|4|s1", "H2:|z|", "|5|s2",
                                              "H3:West||", "H2:|z|", "|6|w1"};
      std::vector<std::string> want = plain;
      if (summary) {
        want.insert(want.begin() + 6, "S:||");
        want.insert(want.begin() + 12, "S:||");
        want.push_back("S:||");
      }
      const std::vector<std::string> shape = Shape(G);
      EXPECT_EQ(shape, want);
      // The sub-headers' texts stand in column 2, their graphics name the sub-group column.
      EXPECT_EQ(G->GetCells(2, 5), u"y");
      ASSERT_NE(G->GetCellGraphic(0, 2), nullptr);
      EXPECT_EQ(G->GetCellGraphic(0, 2)->GetCellVar(), Variant(1));
      if (subUnGroupFirst) G->SubUnGroup(1);
      G->UnGroup();
      EXPECT_EQ(StateOf(G), before);
      EXPECT_EQ(G->GetGroupColumn(), -1);
    }
}

// Merged headers and summaries span columns 1 .. last, coloured on the merged cell with system
// colours resolved; unmerged header rows take the row colours, the last group's too.
TEST_F(Grouping, MergedAndColouredRows) {
  FillABC();
  TGrouping* grouping = G->GetGrouping();
  grouping->SetSummary(true);
  grouping->SetHeaderColor(clBtnFace);
  grouping->SetHeaderTextColor(clHighlight);
  grouping->SetSummaryColor(clInfoBk);
  G->Group(2);
  for (Integer hdr : {1, 5, 9}) {
    SCOPED_TRACE(hdr);
    EXPECT_EQ(G->GetCellProperties(1, hdr)->GetBrushColor(), static_cast<TColor>(ColorToRGB(clBtnFace)));
    EXPECT_EQ(G->GetCellProperties(2, hdr)->GetFontColor(), static_cast<TColor>(ColorToRGB(clHighlight)));
    EXPECT_EQ(G->GetCellProperties(2, hdr + 3)->GetBrushColor(), static_cast<TColor>(ColorToRGB(clInfoBk)));
    EXPECT_FALSE(G->IsMergedCell(1, hdr));
  }
  G->UnGroup();
  EXPECT_EQ(G->GetCellProperties(1, 1)->GetBrushColor(), clNone);
  grouping->SetMergeHeader(true);
  grouping->SetMergeSummary(true);
  G->Group(2);
  for (Integer hdr : {1, 5, 9}) {
    SCOPED_TRACE(hdr);
    EXPECT_TRUE(G->IsMergedCell(1, hdr));
    EXPECT_TRUE(G->IsMergedCell(1, hdr + 3));
    EXPECT_EQ(G->GetCellProperties(1, hdr)->GetBrushColor(), static_cast<TColor>(ColorToRGB(clBtnFace)));
    EXPECT_EQ(G->GetCellProperties(1, hdr + 3)->GetBrushColor(), static_cast<TColor>(ColorToRGB(clInfoBk)));
  }
  G->SplitGroupRows();
  EXPECT_FALSE(G->IsMergedCell(1, 1));
  EXPECT_FALSE(G->IsMergedCell(1, 4));
  G->MergeGroupRows();
  EXPECT_TRUE(G->IsMergedCell(1, 1));
  EXPECT_FALSE(G->IsMergedCell(1, 4));
  G->UnGroup();
  EXPECT_FALSE(G->IsMergedCell(1, 1));
  EXPECT_EQ(Shape(G), (std::vector<std::string>{"a1|A|1", "a2|A|2", "b1|B|3", "b2|B|4", "c1|C|5", "c2|C|6"}));
}

// Every group row of many groups as each would be made alone, whatever the options: a merged header
// or summary row is one block from column 1 with the look on its first cell, an unmerged one has
// the look on each normal cell, the merges are counted (so that UnGroup and SplitGroupRows find
// them), an object given to one header's cell is that cell's alone, and UnGroup leaves no merge.
TEST_F(Grouping, EveryGroupRowLooksAsIfMadeAlone) {
  struct TCase {
    bool MergeHeader, MergeSummary, Summary;
    Integer FixedCols;
  };
  const TCase cases[] = {{true, false, true, 1}, {false, false, true, 1}, {true, true, true, 1},
                         {false, true, true, 0}, {true, false, false, 0}, {false, false, false, 0}};
  const auto rgb = [](TColor C) { return static_cast<TColor>(ColorToRGB(C)); };
  for (const TCase& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << "merge header " << k.MergeHeader << ", merge summary " << k.MergeSummary
                 << ", summary " << k.Summary << ", fixed cols " << k.FixedCols);
    std::vector<std::vector<String>> rows;
    for (Integer r = 0; r < 24; ++r)
      rows.push_back({u"n" + IntToStr(r), u"K" + IntToStr(r / 3), IntToStr(r)});
    Fill(rows);
    G->SetFixedCols(k.FixedCols);
    TGrouping* grouping = G->GetGrouping();
    grouping->SetSummary(k.Summary);
    grouping->SetMergeHeader(k.MergeHeader);
    grouping->SetMergeSummary(k.MergeSummary);
    grouping->SetHeaderColor(clBtnFace);
    grouping->SetHeaderTextColor(clHighlight);
    grouping->SetSummaryColor(clInfoBk);
    const TGridState before = StateOf(G);
    const Integer merges = G->FMergeCount;
    G->Group(2);
    Integer merged = 0;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
      const bool node = G->IsNode(r), sum = G->IsSummary(r);
      if (!node && !sum) continue;
      SCOPED_TRACE(r);
      const bool merge = node ? k.MergeHeader : k.MergeSummary;
      merged += merge;
      for (Integer c = std::max<Integer>(1, G->GetFixedCols()); c < G->GetColCount(); ++c) {
        EXPECT_EQ(G->IsMergedCell(c, r), merge) << c;
        EXPECT_EQ(G->IsBaseCell(c, r), !merge || c == 1) << c;
        if (merge && c > 1) continue;
        EXPECT_EQ(G->GetColors(c, r), rgb(node ? clBtnFace : clInfoBk)) << c;
        if (node) {
          EXPECT_EQ(G->GetFontColors(c, r), rgb(clHighlight)) << c;
        }
      }
      EXPECT_TRUE(G->IsBaseCell(0, r));
      if (node) {
        EXPECT_EQ(G->GetNodeLevel(r), 1);
      }
    }
    EXPECT_EQ(G->FMergeCount - merges, merged);
    // An object given to the second header's text cell stays there alone.
    std::vector<Integer> headers;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
      if (G->IsNode(r)) headers.push_back(r);
    ASSERT_EQ(headers.size(), 8u);
    TObject marker;
    G->SetObjectsEx(1, headers[1], &marker);
    for (const Integer h : headers)
      EXPECT_EQ(G->GetObjectsEx(1, h), h == headers[1] ? &marker : nullptr) << h;
    G->SetObjectsEx(1, headers[1], nullptr);
    G->UnGroup();
    EXPECT_EQ(G->FMergeCount, merges);
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      for (Integer c = 0; c < G->GetColCount(); ++c)
        EXPECT_FALSE(G->IsMergedCell(c, r)) << c << "," << r;
    EXPECT_EQ(StateOf(G), before);
    G->SetFixedCols(0);
  }
}

// What a node cell holds that a reader sees: its properties' look and its graphic's node record.
struct TNodeCell {
  TAlignment Alignment;
  TVAlignment VAlignment;
  bool WordWrap;
  String FontName;
  Integer FontSize;
  TFontStyles FontStyle;
  TColor FontColor, BrushColor, BrushColorTo;
  TCellType Type;
  Integer Angle, Index, ErrFrom;
  bool Collapsed;
  TCellHAlign HAlign;
  TCellVAlign VAlign;
  Variant Var;
  bool operator==(const TNodeCell&) const = default;
};

TNodeCell NodeCellOf(TNeoStringGrid* G, Integer ARow) {
  const Integer col = G->GetNodeColumn();
  TCellProperties* p = G->GetCellProperties(col, ARow);
  TCellGraphic* g = G->GetCellGraphic(col, ARow);
  if (!g) ADD_FAILURE() << "no graphic in row " << ARow;
  if (!g) return {};
  return {p->GetAlignment(),     p->GetVAlignment(), p->GetWordWrap(),   p->GetFontName(),    p->GetFontSize(),
          p->GetFontStyle(),     p->GetFontColor(),  p->GetBrushColor(), p->GetBrushColorTo(), g->GetCellType(),
          g->GetCellAngle(),     g->GetCellIndex(),  g->GetCellErrFrom(), g->GetCellBoolean(), g->GetCellHAlign(),
          g->GetCellVAlign(),    g->GetCellVar()};
}

// Each header's node cell holds what a node made alone on an empty grid of the same font, colour
// event and rows holds, though the cells made before it (data rows with looks of their own) had
// other fonts and colours worked out for them.
TEST_F(Grouping, EachHeaderNodeCellEqualsANodeMadeAlone) {
  const auto dress = [](TNeoStringGrid* Grid) {
    Grid->GetFont()->SetName(u"DejaVu Sans");
    Grid->GetFont()->SetHeight(-15);
    Grid->GetFont()->SetStyle(TFontStyles{fsBold});
    Grid->GetFont()->SetColor(clMaroon);
    Grid->OnGetCellColor = [](TObject*, Integer ARow, Integer ACol, TGridDrawState, TBrush* ABrush, TFont* AFont) {
      if (ARow % 2 == 0 || ACol != 3) return;
      ABrush->SetColor(clYellow);
      AFont->SetColor(clNavy);
      AFont->SetStyle(TFontStyles{fsItalic});
      AFont->SetName(u"Liberation Serif");
    };
  };
  dress(G);
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < 12; ++r) rows.push_back({u"n" + IntToStr(r), u"K" + IntToStr(r / 4), IntToStr(r)});
  Fill(rows);
  // Data cells with properties of their own, made through the grid's defaults before the headers.
  for (Integer r = 1; r < G->GetRowCount(); ++r) G->SetFontColors(3, r, clGreen);
  G->GetGrouping()->SetSummary(true);
  G->Group(2);
  Integer headers = 0;
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
    if (!G->IsNode(r)) continue;
    SCOPED_TRACE(r);
    ++headers;
    const TNodeCell grouped = NodeCellOf(G, r);
    auto* alone = AddGrid({.ColCount = G->GetColCount(), .RowCount = G->GetRowCount()});
    dress(alone);
    alone->SetFixedRows(1);
    alone->AddNode(alone->DisplToRealRow(r), G->GetNodeSpan(r));
    EXPECT_TRUE(grouped == NodeCellOf(alone, r));
    // Asked again, the cell gives the same.
    EXPECT_TRUE(NodeCellOf(G, r) == grouped);
  }
  EXPECT_EQ(headers, 3);
}

// IsNode and IsSummary answer as the cell's graphic (GetCellGraphic) reads, with the row check box
// column of HotmailRowSelect or without it, the nodes in column 0 or in another column.
TEST_F(Grouping, NodeAndSummaryQueriesReadTheCellGraphic) {
  struct TCase {
    bool Hotmail;
    Integer NodeColumn;
  };
  for (const TCase k : {TCase{false, 0}, TCase{true, 0}, TCase{false, 1}, TCase{true, 1}}) {
    SCOPED_TRACE(testing::Message() << "hotmail " << k.Hotmail << ", node column " << k.NodeColumn);
    FillABC();
    G->GetCellNode()->SetNodeColumn(k.NodeColumn);
    G->GetMouseActions()->SetHotmailRowSelect(k.Hotmail);
    G->GetGrouping()->SetSummary(true);
    G->Group(3);
    Integer nodes = 0, summaries = 0;
    for (Integer r = -1; r <= G->GetRowCount(); ++r) {
      SCOPED_TRACE(r);
      const bool inside = r >= 0 && r < G->GetRowCount();
      const TCellGraphic* node = inside ? G->GetCellGraphic(G->GetNodeColumn(), r) : nullptr;
      const TCellGraphic* mark = inside ? G->GetCellGraphic(0, r) : nullptr;
      const bool isNode = node && node->GetCellType() == ctNode;
      const bool isSummary = mark && mark->GetCellType() == ctSummary;
      EXPECT_EQ(G->IsNode(r), isNode);
      EXPECT_EQ(G->IsSummary(r), isSummary);
      nodes += isNode;
      summaries += isSummary;
    }
    EXPECT_EQ(nodes, k.Hotmail && k.NodeColumn == 0 ? 0 : 6);
    EXPECT_EQ(summaries, k.Hotmail ? 0 : 6);
    G->GetMouseActions()->SetHotmailRowSelect(false);
    G->UnGroup();
    G->GetCellNode()->SetNodeColumn(0);
  }
}

// The rows of client column X between Y0 and Y1 (inclusive) painted in Color.
std::vector<Integer> RowsInColor(TNeoStringGrid* G, Integer X, Integer Y0, Integer Y1, TColor Color) {
  std::vector<Integer> rows;
  for (Integer y = Y0; y <= Y1; ++y)
    if (Headless::ClientPixel(G->GetHandle(), X, y) == static_cast<COLORREF>(Color)) rows.push_back(y);
  return rows;
}

// The group lines as painted: with HeaderUnderline a band of HeaderLineWidth rows in
// HeaderLineColor along the bottom of each header row beyond column 0 (across a merged header
// too), with SummaryLine a band of SummaryLineWidth rows in SummaryLineColor along the top of each
// summary row; data rows and column 0 get neither. The band holds the row where the line runs:
// half the pen width (rounded up) above the cell's last row for the header, half the width less
// the grid line above the cell's first row for the summary.
// Grouped on the node column itself, the header and summary rows lose their marks with the column:
// none of them is a node or summary row afterwards, so none is merged.
TEST_F(Grouping, GroupingOnTheNodeColumnMergesNoRowThatLostItsMark) {
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < 12; ++r) rows.push_back({u"K" + IntToStr(r / 3), u"n" + IntToStr(r), IntToStr(r)});
  Fill(rows);
  G->SetFixedCols(0);
  ASSERT_EQ(G->GetNodeColumn(), 0);
  TGrouping* grouping = G->GetGrouping();
  grouping->SetSummary(true);
  grouping->SetMergeHeader(true);
  grouping->SetMergeSummary(true);
  const Integer merges = G->FMergeCount;
  G->Group(0);
  EXPECT_EQ(G->FMergeCount, merges);
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
    EXPECT_FALSE(G->IsNode(r)) << r;
    EXPECT_FALSE(G->IsMergedCell(1, r)) << r;
  }
}

TEST_F(Grouping, HeaderAndSummaryLinesPaintAlongTheirRows) {
  Form = nullptr;
  MakeGrid({.FormWidth = 340, .FormHeight = 400, .Bounds = {0, 0, 320, 380}, .ColCount = 4, .RowCount = 2});
  G->SetFixedRows(1);
  G->GetSortSettings()->SetAutoSortForGrouping(false);
  ShowGrid();
  G->SetColWidths(0, 40);
  for (Integer c = 1; c < 4; ++c) G->SetColWidths(c, 90);
  const TColor headerLine = 0x2040C0, summaryLine = 0xC06020;
  TGrouping* grouping = G->GetGrouping();
  grouping->SetSummary(true);
  grouping->SetHeaderLineColor(headerLine);
  grouping->SetSummaryLineColor(summaryLine);
  struct TCase {
    bool Merge, Lines;
    Integer HeaderWidth, SummaryWidth;
  };
  for (const TCase& c : {TCase{false, true, 2, 2}, TCase{false, true, 1, 3}, TCase{true, true, 4, 1},
                         TCase{false, false, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << "merge " << c.Merge << " lines " << c.Lines << " widths " << c.HeaderWidth
                                    << "/" << c.SummaryWidth);
    FillABC();
    grouping->SetMergeHeader(c.Merge);
    grouping->SetHeaderUnderline(c.Lines);
    grouping->SetSummaryLine(c.Lines);
    grouping->SetHeaderLineWidth(c.HeaderWidth);
    grouping->SetSummaryLineWidth(c.SummaryWidth);
    G->Group(2);
    // The current cell (and its focus frame) away from the rows probed: the second data row.
    G->SetRow(3);
    G->Invalidate();
    Pump();
    // Header rows 1, 5 and 9 (the first right below the fixed row), summary rows 4, 8 and 12 (the
    // last row of the grid), data rows 2, 6 and 10 below the headers; columns 1 and 2 remain.
    const auto band = [&](Integer Row, Integer Col, Integer X, bool Header) {
      const TRect r = G->CellRect(Col, Row);
      return Header ? RowsInColor(G, X, r.top, r.bottom + 3, headerLine)
                    : RowsInColor(G, X, r.top - 3, r.bottom, summaryLine);
    };
    for (Integer col = 0; col < G->GetColCount(); ++col) {
      const TRect cell = G->CellRect(col, 2);
      for (Integer x : {cell.left + 2, (cell.left + cell.right) / 2, cell.right - 4}) {
        for (Integer data : {2, 6, 10}) {
          const TRect d = G->CellRect(col, data);
          EXPECT_TRUE(RowsInColor(G, x, d.top, d.bottom - 1, headerLine).empty()) << "data row " << data;
          EXPECT_TRUE(RowsInColor(G, x, d.top, d.bottom - 1, summaryLine).empty()) << "data row " << data;
        }
        const bool lines = col > 0 && c.Lines;
        for (Integer hdr : {1, 5, 9}) {
          const std::vector<Integer> under = band(hdr, col, x, true);
          SCOPED_TRACE(testing::Message() << "header row " << hdr << " x " << x);
          ASSERT_EQ(static_cast<Integer>(under.size()), lines ? c.HeaderWidth : 0);
          if (!lines) continue;
          const Integer underY = G->CellRect(col, hdr).bottom - 1 - (c.HeaderWidth + 1) / 2;
          EXPECT_EQ(under.back() - under.front() + 1, c.HeaderWidth);
          EXPECT_LE(under.front(), underY);
          EXPECT_GE(under.back(), underY);
        }
        for (Integer sum : {4, 8, 12}) {
          const std::vector<Integer> over = band(sum, col, x, false);
          SCOPED_TRACE(testing::Message() << "summary row " << sum << " x " << x);
          ASSERT_EQ(static_cast<Integer>(over.size()), lines ? c.SummaryWidth : 0);
          if (!lines) continue;
          const Integer overY = G->CellRect(col, sum).top + (c.SummaryWidth + 1) / 2 - G->GetGridLineWidth();
          EXPECT_EQ(over.back() - over.front() + 1, c.SummaryWidth);
          EXPECT_LE(over.front(), overY);
          EXPECT_GE(over.back(), overY);
        }
      }
    }
    G->UnGroup();
  }
}

// With AutoSortForGrouping the rows are sorted on the group column first, so each value gets one
// group however the rows came.
TEST_F(Grouping, AutoSortForGroupingGathersEachValueIntoOneGroup) {
  Fill({{u"b1", u"B", u"3"}, {u"a1", u"A", u"1"}, {u"b2", u"B", u"4"}, {u"a2", u"A", u"2"}});
  G->GetSortSettings()->SetAutoSortForGrouping(true);
  G->Group(2);
  const std::vector<std::string> shape = Shape(G);
  ASSERT_EQ(shape.size(), 6u);
  EXPECT_EQ(shape[0], "H3:A|");
  EXPECT_EQ(shape[3], "H3:B|");
  EXPECT_EQ(G->GetSortSettings()->GetColumn(), 2);
}

// UnGroup takes every header and summary row out in one pass, or one by one while a handler hears
// of each row moved. Either way the rows come back as they were: their texts, the widths, each
// row's own height, and the same current and top rows, whatever the looks, whether the groups
// were contracted and how the keys run.
TEST_F(Grouping, UnGroupGivesBackTheRowsWithTheirHeights) {
  struct TCase {
    const char* Name;
    bool Summary, MergeHeader, MergeSummary, Contract;
  };
  const std::vector<TCase> cases = {
      {"headers only", false, false, false, false},  {"summary rows", true, false, false, false},
      {"merged", true, true, true, false},            {"contracted", true, false, false, true},
      {"merged and contracted", true, true, false, true}};
  const auto heightsOf = [this] {
    std::vector<Integer> heights;
    for (Integer r = 0; r < G->GetRowCount(); ++r) heights.push_back(G->GetRowHeights(r));
    return heights;
  };
  std::mt19937 rng(11);
  for (const TCase& c : cases) {
    for (int round = 0; round < 4; ++round) {
      std::vector<std::vector<String>> rows;
      const Integer count = 5 + static_cast<Integer>(rng() % 30);
      for (Integer r = 0; r < count; ++r)
        rows.push_back({u"n" + IntToStr(r), u"K" + IntToStr(static_cast<Integer>(rng() % 4)), IntToStr(r)});
      std::vector<std::pair<Integer, Integer>> own;
      for (Integer k = static_cast<Integer>(rng() % 5); k > 0; --k)
        own.emplace_back(1 + static_cast<Integer>(rng() % count), 20 + static_cast<Integer>(rng() % 9));
      const Integer current = 1 + static_cast<Integer>(rng() % count);
      TGridState restored[2];
      std::vector<Integer> heights[2];
      Integer rowAfter[2], topAfter[2], moves = 0;
      for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
        SCOPED_TRACE(std::string(c.Name) + ", round " + std::to_string(round) + (oneByOne ? ", one by one" : ""));
        Fill(rows);
        // A new default drops the heights of the round before.
        G->SetDefaultRowHeight(17);
        G->SetDefaultRowHeight(18);
        for (const auto& [row, height] : own) G->SetRowHeights(row, height);
        G->SetRow(current);
        const TGridState before = StateOf(G);
        const std::vector<Integer> heightsBefore = heightsOf();
        TGrouping* grouping = G->GetGrouping();
        grouping->SetSummary(c.Summary);
        grouping->SetMergeHeader(c.MergeHeader);
        grouping->SetMergeSummary(c.MergeSummary);
        G->Group(2);
        if (c.Contract) G->ContractAll();
        if (oneByOne) G->OnRowMoved = [&](TObject*, Integer, Integer) { ++moves; };
        G->UnGroup();
        G->OnRowMoved = nullptr;
        restored[oneByOne] = StateOf(G);
        heights[oneByOne] = heightsOf();
        rowAfter[oneByOne] = G->GetRow();
        topAfter[oneByOne] = G->GetTopRow();
        EXPECT_EQ(restored[oneByOne], before);
        EXPECT_EQ(heights[oneByOne], heightsBefore);
        EXPECT_EQ(G->NumHiddenRows(), 0);
        EXPECT_FALSE(G->HasNodes());
      }
      // Every header (and summary row) moved past the others on its way out.
      EXPECT_GT(moves, 0);
      EXPECT_EQ(rowAfter[0], rowAfter[1]);
      EXPECT_EQ(topAfter[0], topAfter[1]);
    }
  }
}

// Merged blocks of the data rows (down a column inside one group) come back whole and where they
// were after UnGroup, the header and summary rows going in one pass as they go one by one.
TEST_F(Grouping, UnGroupKeepsTheDataRowsMergedBlocks) {
  struct TBlock {
    Integer GroupedCol, Col, Row;   // the block's base while grouped on Key and after ungrouping
  };
  const std::vector<TBlock> blocks = {{1, 1, 1}, {2, 3, 5}};
  for (const bool mergeHeader : {false, true}) {
    for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
      SCOPED_TRACE(std::string(mergeHeader ? "merged headers" : "plain headers") + (oneByOne ? ", one by one" : ""));
      FillABC();
      G->GetGrouping()->SetSummary(true);
      G->GetGrouping()->SetMergeHeader(mergeHeader);
      G->Group(2);
      for (const TBlock& b : blocks) {
        // Grouped, the block's first row is the one holding its value (rows a1 and c1).
        Integer row = G->GetFixedRows();
        while (G->GetCells(G->GetColCount() - 1, row) != IntToStr(b.Row)) ++row;
        G->MergeCells(b.GroupedCol, row, 1, 2);
      }
      if (oneByOne) G->OnRowMoved = [](TObject*, Integer, Integer) {};
      G->UnGroup();
      G->OnRowMoved = nullptr;
      EXPECT_EQ(Shape(G), (std::vector<std::string>{"a1|A|1", "a2|A|2", "b1|B|3", "b2|B|4", "c1|C|5", "c2|C|6"}));
      for (const TBlock& b : blocks) {
        EXPECT_TRUE(G->IsMergedCell(b.Col, b.Row) && G->IsBaseCell(b.Col, b.Row)) << b.Col << "," << b.Row;
        EXPECT_EQ(G->CellSpan(b.Col, b.Row).y, 1) << b.Col << "," << b.Row;
        EXPECT_TRUE(G->IsMergedCell(b.Col, b.Row + 1) && !G->IsBaseCell(b.Col, b.Row + 1)) << b.Col << "," << b.Row;
      }
      Integer merged = 0;
      for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
        for (Integer c = 0; c < G->GetColCount(); ++c) merged += G->IsMergedCell(c, r);
      EXPECT_EQ(merged, 4);
      for (const TBlock& b : blocks) G->SplitCells(b.Col, b.Row);
    }
  }
}

// An object given to a hidden header or summary cell is that cell's alone: the other group rows
// that look the same do not see it, hidden or shown again.
TEST_F(Grouping, AnObjectGivenToAHiddenGroupRowStaysItsOwn) {
  FillABC();
  G->GetGrouping()->SetSummary(true);
  G->GetGrouping()->SetMergeHeader(true);
  G->Group(2);
  Integer col = -1;
  std::vector<Integer> rows;
  for (Integer c = 0; c < G->TotalColCount() && col < 0; ++c) {
    rows.clear();
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
      if (IsSharedCellLook(G->GetGridObject(c, r))) rows.push_back(r);
    if (rows.size() >= 2) col = c;
  }
  ASSERT_GE(col, 0) << "no look shared by two group rows";
  const Integer hidden = rows[0], other = rows[1];
  G->HideRow(hidden);
  TObject marker;
  G->SetObjectsEx(col, hidden, &marker);
  EXPECT_EQ(G->GetObjectsEx(col, hidden), &marker);
  EXPECT_EQ(G->GetObjectsEx(col, other), nullptr);
  G->UnHideRowsAll();
  EXPECT_EQ(G->GetObjectsEx(col, hidden), &marker);
  EXPECT_EQ(G->GetObjectsEx(col, other), nullptr);
  G->SetObjectsEx(col, hidden, nullptr);
}

// Random keys grouped with summary rows and summed, random groups contracted and expanded, then
// ungrouped, round after round on one grid, against a plain model of the groups: each run of
// equal keys a header row with the key, the run's rows, a summary row with the run's sum. Every
// summary row holds the one summary mark; ungrouping, and freeing the grid still grouped at the
// end, let go of it without freeing it, so that every later round still finds its summary rows.
TEST_F(Grouping, RandomGroupingsMatchAPlainModel) {
  struct TGroupModel {
    String Key;
    std::vector<Integer> Rows;   // the rows' numbers, n<r>
    Integer Sum = 0;
  };
  std::mt19937 rng(29);
  G->GetGrouping()->SetSummary(true);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Integer count = 1 + static_cast<Integer>(rng() % 40), keys = 1 + static_cast<Integer>(rng() % 5);
    std::vector<std::vector<String>> rows;
    std::vector<TGroupModel> model;
    for (Integer r = 0; r < count; ++r) {
      const String key = u"K" + IntToStr(static_cast<Integer>(rng() % keys));
      const Integer value = static_cast<Integer>(rng() % 100);
      rows.push_back({u"n" + IntToStr(r), key, IntToStr(value)});
      if (model.empty() || model.back().Key != key) model.push_back({key, {}, 0});
      model.back().Rows.push_back(r);
      model.back().Sum += value;
    }
    Fill(rows);
    const TGridState before = StateOf(G);
    G->Group(2);
    G->GroupSum(2);
    // Now and then a second level on the names, taken off again: the groups read as before.
    if (rng() % 3 == 0) {
      const std::vector<std::string> grouped = Shape(G);
      G->SubGroup(1);
      G->SubUnGroup(1);
      EXPECT_EQ(Shape(G), grouped);
    }
    // The header row of group g, all rows shown.
    std::vector<Integer> headers;
    for (Integer at = 1; const TGroupModel& m : model) {
      headers.push_back(at);
      at += static_cast<Integer>(m.Rows.size()) + 2;
    }
    // Random groups contracted (bottom up, so that the rows above keep their places), then as many
    // expanded again; the rows shown are the model's less the contracted groups' own rows.
    std::vector<bool> contracted(model.size(), false);
    Integer shown = G->GetRowCount();
    for (std::size_t g = model.size(); g-- > 0;) {
      if (rng() % 2 == 0) continue;
      G->ContractNode(headers[g]);
      contracted[g] = true;
      shown -= static_cast<Integer>(model[g].Rows.size());
    }
    EXPECT_EQ(G->GetRowCount(), shown);
    if (rng() % 2 == 0) {
      G->ContractAll();
      EXPECT_EQ(G->GetRowCount(), 1 + 2 * static_cast<Integer>(model.size()));
      // Each header read back contracted over its group, a summary row below it.
      for (std::size_t g = 0; g < model.size(); ++g) {
        const Integer hdr = 1 + 2 * static_cast<Integer>(g);
        EXPECT_TRUE(G->IsNode(hdr) && G->GetNodeState(hdr)) << g;
        EXPECT_EQ(G->GetNodeSpan(hdr), static_cast<Integer>(model[g].Rows.size()) + 1) << g;
        EXPECT_TRUE(G->IsSummary(hdr + 1)) << g;
      }
    }
    G->ExpandAll();
    for (const Integer hdr : headers)
      EXPECT_TRUE(G->IsNode(hdr) && !G->GetNodeState(hdr) && G->GetNodeLevel(hdr) == 1);
    // Each header counted once, it and its group's rows one level down in the node column, the
    // summary row below them not.
    EXPECT_EQ(G->St().FNumNodes, static_cast<Integer>(model.size()));
    for (std::size_t g = 0; g < model.size(); ++g) {
      const Integer last = headers[g] + static_cast<Integer>(model[g].Rows.size());
      for (Integer r = headers[g]; r <= last + 1; ++r)
        EXPECT_EQ(G->GetCellNodeLevel(G->GetNodeColumn(), r), r <= last ? 1 : 0) << g << " row " << r;
    }
    std::vector<std::string> want;
    for (const TGroupModel& m : model) {
      want.push_back("H" + std::to_string(m.Rows.size() + 1) + ":" + std::string(UTF8Encode(m.Key)) + "|");
      for (const Integer r : m.Rows)
        want.push_back("n" + std::to_string(r) + "|" + std::string(UTF8Encode(rows[static_cast<std::size_t>(r)][2])));
      want.push_back("S:|" + std::to_string(m.Sum));
    }
    std::vector<std::string> got = Shape(G);
    // The sums as numbers: the summary rows' texts follow the float format.
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
      if (got[i].rfind("S:|", 0) == 0)
        got[i] = "S:|" + std::to_string(static_cast<long long>(StrToFloatDef(UTF8ToString(got[i].substr(3)), -1)));
    EXPECT_EQ(got, want);
    if (round == 39) break;   // the grid is freed grouped
    G->UnGroup();
    EXPECT_EQ(StateOf(G), before);
  }
}

// Summary rows hold one list of their alike looks between them: random edits of single summary
// cells (a colour, an object, a text), with Contract all, Expand all and grouping again between
// them, change that cell alone. Against a plain model of every summary row's cells,
// taken as Group left them and changed only where an edit wrote.
TEST_F(Grouping, AnEditOfOneSummaryRowLeavesTheOthersAsTheyWere) {
  struct TSummaryCell {
    TColor Color;
    TObject* Object;
    String Text;
    bool operator==(const TSummaryCell&) const = default;
  };
  using TSummaryRows = std::vector<std::vector<TSummaryCell>>;
  const auto summaryRows = [this] {
    std::vector<Integer> rows;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
      if (G->IsSummary(r)) rows.push_back(r);
    return rows;
  };
  const auto read = [&] {
    TSummaryRows cells;
    for (const Integer r : summaryRows()) {
      cells.emplace_back();
      for (Integer c = 0; c < G->GetColCount(); ++c)
        cells.back().push_back({G->GetColors(c, r), G->GetObjectsEx(c, G->DisplToRealRow(r)), G->GetCells(c, r)});
    }
    return cells;
  };
  std::mt19937 rng(53);
  const auto pick = [&rng](std::size_t Below) { return static_cast<std::size_t>(rng() % Below); };
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < 60; ++r) rows.push_back({u"n" + IntToStr(r), u"K" + IntToStr(r / 2), IntToStr(r)});
  Fill(rows);
  const TGridState before = StateOf(G);
  TGrouping* grouping = G->GetGrouping();
  grouping->SetSummary(true);
  grouping->SetSummaryColor(clInfoBk);
  TObject markers[3];
  const TColor colors[] = {clRed, clLime, clBlue};
  TSummaryRows model;
  const auto group = [&] {
    grouping->SetMergeSummary(pick(2) == 0);
    G->Group(2);
    G->GroupSum(2);
    model = read();
    ASSERT_EQ(model.size(), 30u);
  };
  group();
  for (int step = 0; step < 300 && !HasFailure(); ++step) {
    const std::vector<Integer> sums = summaryRows();
    ASSERT_EQ(sums.size(), model.size()) << step;
    const std::size_t g = pick(sums.size());
    const auto c = static_cast<Integer>(pick(static_cast<std::size_t>(G->GetColCount())));
    const Integer r = sums[g];
    std::string what;
    std::optional<TSummaryCell> edited;   // the edited cell as it must read, where it is not merged
    const bool alone = !G->IsMergedCell(c, r);
    switch (pick(8)) {
      case 0:
      case 1: {
        what = "colour";
        const TColor color = colors[pick(3)];
        G->SetColors(c, r, color);
        if (alone) edited = TSummaryCell{color, model[g][static_cast<std::size_t>(c)].Object, model[g][static_cast<std::size_t>(c)].Text};
        break;
      }
      case 2:
      case 3: {
        what = "object";
        TObject* object = pick(4) == 0 ? nullptr : &markers[pick(3)];
        G->SetObjectsEx(c, G->DisplToRealRow(r), object);
        if (alone) edited = TSummaryCell{model[g][static_cast<std::size_t>(c)].Color, object, model[g][static_cast<std::size_t>(c)].Text};
        break;
      }
      case 4:
        what = "text";
        G->SetCells(c, r, pick(3) == 0 ? String() : u"t" + IntToStr(step));
        break;
      case 5:
      case 6:
        what = "contract and expand";
        if (pick(2) == 0) G->ContractAll();
        if (pick(2) == 0) G->ExpandAll();
        break;
      default:
        what = "grouped again";
        G->UnGroup();
        EXPECT_EQ(StateOf(G), before) << step;
        group();
        continue;
    }
    // The cell read back as the edit left it (a merged summary reads its merge's colours and text
    // in each of its cells), every other summary row as the model holds it.
    TSummaryRows now = read();
    ASSERT_EQ(now.size(), model.size()) << step << " " << what;
    if (edited) {
      model[g][static_cast<std::size_t>(c)] = *edited;
      ASSERT_EQ(now[g], model[g]) << "step " << step << ": " << what << " in summary " << g << ", column " << c;
    }
    model[g] = now[g];
    for (std::size_t k = 0; k < model.size(); ++k)
      ASSERT_EQ(now[k], model[k]) << "step " << step << ": " << what << " in summary " << g << ", column " << c
                                  << ", summary " << k << " changed";
  }
  G->UnGroup();
  EXPECT_EQ(StateOf(G), before);
}

// A grid with nothing told of its changes takes the group column out before it opens the group
// rows; one whose changes are watched takes it out after them, the watcher told of every row then.
// Both orders leave the same grid, on every column and with every option: each cell's text, node,
// span, level, summary mark, merge and colours; and UnGroup gives back the rows either way, every
// cell's text and look as before (no colour of a header or summary row left on a row that stays).
TEST_F(Grouping, TheGroupColumnGoesFirstOrLastToTheSameGrid) {
  struct TCell {
    String Text;
    bool Node, Summary, Merged;
    Integer Span, Level;
    TColor Brush, Font;
    bool operator==(const TCell&) const = default;
  };
  const auto cellsOf = [this] {
    std::vector<TCell> cells;
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      for (Integer c = 0; c < G->GetColCount(); ++c) {
        const TCellProperties* p = G->HasCellProperties(c, r) ? G->GetCellProperties(c, r) : nullptr;
        cells.push_back({G->GetCells(c, r), G->IsNode(r), G->IsSummary(r), G->IsMergedCell(c, r), G->GetNodeSpan(r),
                         G->GetNodeLevel(r), p ? p->GetBrushColor() : clNone, p ? p->GetFontColor() : clNone});
      }
    return cells;
  };
  std::mt19937 rng(41);
  TGrouping* grouping = G->GetGrouping();
  grouping->SetHeaderColor(clBtnFace);
  grouping->SetHeaderTextColor(clHighlight);
  grouping->SetSummaryColor(clInfoBk);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Integer col = 1 + round % 3, count = 1 + static_cast<Integer>(rng() % 30);
    grouping->SetSummary(rng() % 2 == 0);
    grouping->SetMergeHeader(rng() % 2 == 0);
    grouping->SetMergeSummary(rng() % 2 == 0);
    std::vector<std::vector<String>> rows;
    for (Integer r = 0; r < count; ++r)
      rows.push_back({u"n" + IntToStr(static_cast<Integer>(rng() % 4)), u"K" + IntToStr(static_cast<Integer>(rng() % 3)),
                      IntToStr(static_cast<Integer>(rng() % 5))});
    std::vector<std::vector<TCell>> grids;
    std::vector<TGridState> ungrouped;
    for (const bool watched : {false, true}) {
      std::vector<TRect> told;
      G->OnCellsChanged = nullptr;
      if (watched) G->OnCellsChanged = [&told](TObject*, TRect R) { told.push_back(R); };
      Fill(rows);
      const TGridState before = StateOf(G);
      const std::vector<TCell> cellsBefore = cellsOf();
      G->Group(col);
      grids.push_back(cellsOf());
      if (watched) {
        // The removal is told over the grid's rows with the group rows in.
        const TRect removal{col, 0, col + 1, G->GetRowCount() - 1};
        EXPECT_NE(std::find(told.begin(), told.end(), removal), told.end());
      }
      G->UnGroup();
      EXPECT_EQ(StateOf(G), before);
      EXPECT_TRUE(cellsOf() == cellsBefore);
    }
    G->OnCellsChanged = nullptr;
    EXPECT_TRUE(grids[0] == grids[1]);
  }
}

// A column moved to the first normal position on a grid grouped with merged headers: the headers
// are merged again over the new order and keep their texts in the first normal column.
TEST_F(Grouping, MovingAColumnKeepsMergedHeadersWhole) {
  FillABC();
  G->GetGrouping()->SetMergeHeader(true);
  G->Group(2);
  ASSERT_EQ(G->GetFixedCols(), 1);
  G->MoveColumn(2, 1);
  for (Integer hdr : {1, 4, 7}) {
    SCOPED_TRACE(hdr);
    EXPECT_TRUE(G->IsMergedCell(1, hdr));
    EXPECT_TRUE(G->IsMergedCell(2, hdr));
  }
  EXPECT_EQ(Shape(G), (std::vector<std::string>{"H3:A|", "1|a1", "2|a2", "H3:B|", "3|b1", "4|b2", "H3:C|", "5|c1", "6|c2"}));
}

// Assign copies all but Summary and the line settings; with AutoSelectGroup a click on an
// expanded header selects its group.
TEST_F(Grouping, OptionsAssignAndAutoSelect) {
  TGrouping source(nullptr), target(nullptr);
  source.SetMergeHeader(true);
  source.SetSummary(true);
  source.SetAutoSelectGroup(true);
  source.SetSummaryLineWidth(5);
  target.Assign(&source);
  EXPECT_TRUE(target.GetMergeHeader());
  EXPECT_TRUE(target.GetAutoSelectGroup());
  EXPECT_FALSE(target.GetSummary());
  EXPECT_EQ(target.GetSummaryLineWidth(), 2);

  FillABC();
  G->Group(2);
  ShowGrid(true);
  const auto clickRow = [&](Integer ARow) {
    const TRect r = G->CellRect(1, ARow);
    ClickAt(G, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Pump();
  };
  clickRow(4);
  EXPECT_EQ(G->GetSelection().Bottom, 4);
  G->GetGrouping()->SetAutoSelectGroup(true);
  clickRow(4);
  EXPECT_EQ(G->GetSelection().Top, 4);
  EXPECT_EQ(G->GetSelection().Bottom, 6);
}

// A timer that fires while Group pumps messages regroups, ungroups, types into the grid and releases
// its form: the calls and keys are ignored, the grid ends grouped as without the timer, and the
// form is freed only once Group is over.
TEST_F(Grouping, ReentrantCallsDuringGroupDoNothing) {
  FillABC();
  G->GetGrouping()->SetSummary(true);
  ShowGrid(true);
  const auto formAlive = [this] {
    for (Integer i = 0; i < Screen->GetFormCount(); ++i)
      if (Screen->GetForms(i) == Form) return true;
    return false;
  };
  SetGridOptions({goEditing});
  G->OnRowChanging = [](TObject*, Integer, Integer, bool& Allow) { Allow = false; };
  bool fired = false, whileGrouping = false;
  auto* timer = new TTimer(Form);
  timer->SetInterval(10);
  timer->SetOnTimer([&](TObject*) {
    if (fired) return;
    fired = true;
    whileGrouping = G->St().GetIsGrouping();
    G->Group(1);
    G->SubGroup(1);
    G->UnGroup();
    G->QSort();
    Headless::KeyPress('X');
    Form->Release();
  });
  timer->SetEnabled(true);
  Headless::AdvanceClock(20);
  G->Group(2);
  timer->SetEnabled(false);
  EXPECT_TRUE(fired);
  EXPECT_TRUE(formAlive());
  EXPECT_TRUE(whileGrouping);
  EXPECT_EQ(G->GetGroupColumn(), 2);
  EXPECT_EQ(Shape(G), (std::vector<std::string>{"H3:A|", "a1|1", "a2|2", "S:|", "H3:B|", "b1|3", "b2|4", "S:|",
                                                "H3:C|", "c1|5", "c2|6", "S:|"}));
  // Ungrouping removes rows with OnRowChanging silent: its veto does not keep them.
  G->SetRow(G->GetRowCount() - 1);
  G->UnGroup();
  EXPECT_EQ(G->GetRowCount(), 7);
  Pump();
  EXPECT_FALSE(formAlive());
  Form = nullptr;
  G = nullptr;
}

// What a person sees of a grouped grid: merged headers in the button face colour with highlight
// text, summary rows in the tooltip colour holding the groups' sums, the middle group contracted.
TEST_F(Grouping, GroupedGridMatchesTheGolden) {
  Form = nullptr;
  MakeGrid({.FormWidth = 340, .FormHeight = 300, .Bounds = {0, 0, 320, 280}, .ColCount = 4, .RowCount = 2});
  G->SetFixedRows(1);
  G->GetSortSettings()->SetAutoSortForGrouping(false);
  ShowGrid();
  G->SetColWidths(0, 40);
  for (Integer c = 1; c < 4; ++c) G->SetColWidths(c, 90);
  FillABC();
  TGrouping* grouping = G->GetGrouping();
  grouping->SetSummary(true);
  grouping->SetMergeHeader(true);
  grouping->SetHeaderColor(clBtnFace);
  grouping->SetHeaderTextColor(clHighlight);
  grouping->SetSummaryColor(clInfoBk);
  G->Group(2);
  G->GroupSum(2);
  G->ContractNode(5);
  ExpectWindowMatchesGolden(Form->GetHandle(), std::string(ZELK_TEST_DATA) + "/grouping-summary.png",
                            "grouping-summary.png");
}

// Group texts of every length (empty, one character, one far longer than the first and the last
// row's, characters beyond 16 bits), one-row groups and a grid grouped a second time on another
// column: each run gets its header with the run's text, in row order, no row lost; unmerged summary
// rows take the summary look and the data rows none; UnGroup gives the grid back.
TEST_F(Grouping, HeaderTextsOfAnyLengthAndGroupingTwice) {
  const String longText(300, u'w');
  struct TCase {
    const char* Name;
    std::vector<String> Keys;
    bool Summary, MergeSummary;
  };
  const std::vector<TCase> cases = {
      {"a text longer than the first and the last", {u"a", u"a", longText, u"b", longText, u"c"}, true, false},
      {"empty texts", {u"", u"", u"x", u"", u"y", u"y"}, true, false},
      {"one-row groups", {u"k1", u"k2", u"k3", u"k4"}, false, false},
      {"wide characters", {u"\u00e9", u"\u00e9", u"\U0001F600", u"z"}, true, true},
      {"one row", {u"only"}, true, false},
  };
  const auto rgb = [](TColor C) { return static_cast<TColor>(ColorToRGB(C)); };
  TGrouping* grouping = G->GetGrouping();
  grouping->SetSummaryColor(clInfoBk);
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    grouping->SetSummary(k.Summary);
    grouping->SetMergeSummary(k.MergeSummary);
    std::vector<std::vector<String>> rows;
    for (std::size_t r = 0; r < k.Keys.size(); ++r)
      rows.push_back({u"n" + IntToStr(static_cast<Integer>(r)), k.Keys[r], IntToStr(static_cast<Integer>(r) * 7)});
    // The plain model: a header over each run of equal texts of column Col, then its rows' other
    // two texts, then a summary row.
    const auto model = [&](std::size_t Col) {
      std::vector<std::string> want;
      for (std::size_t r = 0; r < rows.size();) {
        std::size_t e = r;
        while (e < rows.size() && rows[e][Col] == rows[r][Col]) ++e;
        want.push_back("H" + std::to_string(e - r + 1) + ":" + std::string(UTF8Encode(rows[r][Col])) + "|");
        for (; r < e; ++r) {
          std::vector<std::string> cells;
          for (std::size_t c = 0; c < 3; ++c)
            if (c != Col) cells.push_back(std::string(UTF8Encode(rows[r][c])));
          want.push_back(cells[0] + "|" + cells[1]);
        }
        if (k.Summary) want.push_back("S:|");
      }
      return want;
    };
    Fill(rows);
    const TGridState before = StateOf(G);
    G->Group(2);
    EXPECT_EQ(Shape(G), model(1));
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
      if (G->IsNode(r)) continue;
      const bool summaryLook = G->IsSummary(r) && !k.MergeSummary;
      for (Integer c = 1; c < G->GetColCount(); ++c)
        EXPECT_EQ(G->GetColors(c, r) == rgb(clInfoBk), summaryLook || (G->IsSummary(r) && c == 1)) << c << "," << r;
    }
    // Grouped again, on the names: the first grouping is given back first.
    G->Group(1);
    EXPECT_EQ(G->GetGroupColumn(), 1);
    EXPECT_EQ(Shape(G), model(0));
    G->UnGroup();
    EXPECT_EQ(StateOf(G), before);
  }
}

// Every row's cells from column 1 on, apart by '|'.
std::vector<std::string> RowTexts(TNeoStringGrid* G) {
  std::vector<std::string> rows;
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    std::string cells;
    for (Integer c = 1; c < G->GetColCount(); ++c) cells += (c > 1 ? "|" : "") + std::string(UTF8Encode(G->GetCells(c, r)));
    rows.push_back(cells);
  }
  return rows;
}

// Rows out of view when Group runs (hidden by code, taken by a filter level, hidden under a
// suppressing filter type) take no part in the groups and keep their own cell of the group
// column: after UnGroup and Show hidden every row holds what it held. A row hidden while grouped
// takes its group's text, as every row in view does.
TEST_F(Grouping, RowsOutOfViewKeepTheirGroupCellThroughGroupAndUnGroup) {
  struct TCase {
    const char* Name;
    std::function<void(TNeoStringGrid*)> Hide, Show;
    bool Suppress = false;
  };
  const auto hideRow = [](Integer R) { return [R](TNeoStringGrid* Grid) { Grid->HideRow(R); }; };
  const auto showAll = [](TNeoStringGrid* Grid) { Grid->UnHideRowsAll(); };
  const std::vector<TCase> cases = {
      {"the first row hidden", hideRow(1), showAll},
      {"a row between two rows of another group hidden", hideRow(2), showAll},
      {"the last row hidden", hideRow(6), showAll},
      {"two rows hidden", [](TNeoStringGrid* Grid) { Grid->HideRows(2, 3); }, showAll},
      {"rows a filter level took", [](TNeoStringGrid* Grid) { Grid->NarrowDown(u"a", 1); },
       [](TNeoStringGrid* Grid) { Grid->NarrowDown(u"", 1); }},
      {"a row hidden under a suppressing filter type", hideRow(2), showAll, true},
  };
  const std::vector<std::vector<String>> rows = {{u"a1", u"A", u"1"}, {u"z1", u"Z", u"2"},  {u"a2", u"A", u"3"},
                                                 {u"b1", u"", u"4"},  {u"b2", u"B 😀", u"5"}, {u"y1", u"Y", u"6"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    G->SetFilterType(c.Suppress ? ftSuppress : ftHide);
    Fill(rows);
    const TGridState before = StateOf(G);
    const std::vector<std::string> rowsBefore = RowTexts(G);
    c.Hide(G);
    G->Group(2);
    G->UnGroup();
    c.Show(G);
    EXPECT_EQ(RowTexts(G), rowsBefore);
    EXPECT_EQ(StateOf(G), before);
  }
  // Hidden while grouped: the row is one of its group's, and takes the group's text.
  G->SetFilterType(ftHide);
  Fill(rows);
  G->Group(2);
  ASSERT_EQ(G->GetCells(1, 1), u"A");
  ASSERT_EQ(G->GetCells(1, 4), u"z1");
  G->HideRow(4);   // z1, under the header of Z
  G->UnGroup();
  G->UnHideRowsAll();
  EXPECT_EQ(G->GetCells(1, 2), u"z1");
  EXPECT_EQ(G->GetCells(2, 2), u"Z");
}

}  // namespace grouping_test
