// Column calculations: a table of columns and ranges against every aggregate (empty and
// non-number cells, locale separators, markup, inverted and out-of-range ranges and columns), the
// rows a grouped grid leaves out, merged blocks, hidden rows through the floating footer, and the
// progress notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace column_calc_test {

// A grid whose progress notifications a test records.
class TCalcGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void ExportNotification(TGridExportState State, Integer ARow) override { Events.emplace_back(State, ARow); }
  std::vector<std::pair<TGridExportState, Integer>> Events;
};

class ColumnCalc : public TGridTest<TCalcGrid> {
protected:
  void SetUp() override {
    TGridTest<TCalcGrid>::SetUp();
    FSaved = FormatSettings;
    MakeGrid({.ColCount = 3, .RowCount = 2});
    G->SetFixedRows(1);
  }
  void TearDown() override {
    FormatSettings = FSaved;
    TGridTest<TCalcGrid>::TearDown();
  }
  // Column 1 of rows 1 .. holds Texts; row 0 is the fixed header.
  void Fill(const std::vector<String>& Texts) {
    G->SetRowCount(1 + static_cast<Integer>(Texts.size()));
    G->SetCells(1, 0, u"999");
    for (std::size_t i = 0; i < Texts.size(); ++i) G->SetCells(1, 1 + static_cast<Integer>(i), Texts[i]);
  }

  TFormatSettings FSaved;
};

// nullopt: the calculation raises the float error.
using TResult = std::optional<Double>;

struct TCalcCase {
  const char* Name;
  bool German;
  std::vector<String> Texts;
  Integer Col, From, To;
  TResult Sum, Avg, Min, Max, StdDev;
  Integer Distinct;
};

Double PopulationStdDev(const std::vector<Double>& Values) {
  Double mean = 0, squares = 0;
  for (Double v : Values) mean += v / static_cast<Double>(Values.size());
  for (Double v : Values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<Double>(Values.size()));
}

void ExpectResult(const char* What, TResult Want, const std::function<Double()>& Calc) {
  SCOPED_TRACE(What);
  if (!Want) {
    EXPECT_THROW(Calc(), ENeoGridError);
    return;
  }
  EXPECT_NEAR(Calc(), *Want, 1e-9);
}

TEST_F(ColumnCalc, TableOfColumnsAndRanges) {
  const Double third = 4.0 / 3;
  const Double spread = PopulationStdDev({1.0, 0.0, 3.0});
  const std::vector<TCalcCase> cases = {
      {"1, empty, 3", false, {u"1", u"", u"3"}, 1, 1, 3, 4.0, third, 0.0, 3.0, spread, 3},
      {"the default range", false, {u"1", u"", u"3"}, 1, -1, -1, 4.0, third, 0.0, 3.0, spread, 3},
      {"empty column", false, {u"", u"", u""}, 1, 1, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 1},
      // The grid's reader takes a word as 0; a text it cannot read ("1.2.3") is skipped by the sum,
      // raises as the first value of Min and Max and anywhere in the standard deviation's range.
      {"words only", false, {u"abc", u"x", u"X"}, 1, 1, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 2},
      {"an unreadable text first", false, {u"1.2.3", u"2"}, 1, 1, 2, 2.0, 1.0, std::nullopt, std::nullopt,
       std::nullopt, 2},
      {"one value", false, {u"-2.5"}, 1, 1, 1, -2.5, -2.5, -2.5, -2.5, 0.0, 1},
      {"an unreadable text among numbers", false, {u"5", u"1.2.3", u"-1"}, 1, 1, 3, 4.0, third, -1.0, 5.0,
       std::nullopt, 3},
      {"German decimals, markup and a dash", true, {u"1,5", u"-2,25", u"<b>3</b>", u"-"}, 1, 1, 4, 2.25, 0.5625,
       -2.25, 3.0, PopulationStdDev({1.5, -2.25, 3.0, 0.0}), 4},
      {"a, A, b, empty", false, {u"a", u"A", u"b", u""}, 1, 1, 4, 0.0, 0.0, 0.0, 0.0, 0.0, 3},
      {"FromRow > ToRow", false, {u"1", u"2", u"3"}, 1, 3, 1, 0.0, 0.0, 0.0, 0.0, 0.0, 0},
      {"ToRow past the rows", false, {u"1", u"2", u"3"}, 1, 2, 100, 5.0, 2.5, 2.0, 3.0, 0.5, 2},
      {"column past the grid", false, {u"1", u"2"}, 3, 1, 2, 0.0, 0.0, 0.0, 0.0, 0.0, 0},
      {"negative column", false, {u"1", u"2"}, -1, 1, 2, 0.0, 0.0, 0.0, 0.0, 0.0, 0},
  };
  for (const TCalcCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FormatSettings = c.German ? TFormatSettings::German() : TFormatSettings::USEnglish();
    Fill(c.Texts);
    ExpectResult("Sum", c.Sum, [&] { return G->ColumnSum(c.Col, c.From, c.To); });
    ExpectResult("Avg", c.Avg, [&] { return G->ColumnAvg(c.Col, c.From, c.To); });
    ExpectResult("Min", c.Min, [&] { return G->ColumnMin(c.Col, c.From, c.To); });
    ExpectResult("Max", c.Max, [&] { return G->ColumnMax(c.Col, c.From, c.To); });
    ExpectResult("StdDev", c.StdDev, [&] { return G->ColumnStdDev(c.Col, c.From, c.To); });
    EXPECT_EQ(G->ColumnDistinct(c.Col, c.From, c.To), c.Distinct);
  }
}

// A grouped grid leaves its node and summary rows out (the header's key is no number, the
// average divides by the data rows); ungrouped they take part.
TEST_F(ColumnCalc, GroupedGridLeavesOutNodeAndSummaryRows) {
  Fill({u"1", u"2", u"4", u"8"});
  const Char* keys[] = {u"A", u"A", u"B", u"B"};
  for (Integer r = 1; r <= 4; ++r) G->SetCells(2, r, keys[r - 1]);
  G->GetGrouping()->SetSummary(true);
  G->Group(2);
  // Header A, 1, 2, summary, header B, 4, 8, summary.
  ASSERT_EQ(G->GetGroupColumn(), 2);
  ASSERT_EQ(G->GetRowCount(), 9);
  ASSERT_TRUE(G->IsNode(1) && G->IsNode(5));
  ASSERT_TRUE(G->IsSummary(4) && G->IsSummary(8));
  EXPECT_DOUBLE_EQ(G->ColumnSum(1, 1, 8), 15.0);
  EXPECT_DOUBLE_EQ(G->ColumnAvg(1, 1, 8), 15.0 / 4);
  EXPECT_DOUBLE_EQ(G->ColumnMin(1, 1, 8), 1.0);
  EXPECT_DOUBLE_EQ(G->ColumnMax(1, 1, 8), 8.0);
  EXPECT_NEAR(G->ColumnStdDev(1, 1, 8), PopulationStdDev({1.0, 2.0, 4.0, 8.0}), 1e-12);
  G->UnGroup();
  ASSERT_EQ(G->GetGroupColumn(), -1);
  Fill({u"100", u"1", u"2", u"-50", u"4"});
  G->AddNode(1, 3);
  G->MarkSummaryRow(4);
  EXPECT_DOUBLE_EQ(G->ColumnSum(1, 1, 5), 57.0);
  EXPECT_DOUBLE_EQ(G->ColumnMin(1, 1, 5), -50.0);
  EXPECT_DOUBLE_EQ(G->ColumnMax(1, 1, 5), 100.0);
}

// A merged block counts once, by its base cell's value; Distinct reads the block's text each row.
TEST_F(ColumnCalc, MergedBlockCountsOnce) {
  Fill({u"10", u"20", u"30", u"40"});
  G->MergeCells(1, 2, 1, 2);
  EXPECT_DOUBLE_EQ(G->ColumnSum(1, 1, 4), 70.0);
  EXPECT_DOUBLE_EQ(G->ColumnAvg(1, 1, 4), 70.0 / 3);
  EXPECT_DOUBLE_EQ(G->ColumnMax(1, 1, 4), 40.0);
  EXPECT_EQ(G->ColumnDistinct(1, 1, 4), 3);
}

// The footer's sum over the shown rows, and over the hidden ones too with CalculateHiddenRows (the
// range then runs over real rows). One hidden row is enough: the footer row itself never counts.
TEST_F(ColumnCalc, FooterSumsHiddenRowsWhenAsked) {
  Fill({u"1", u"2", u"4", u"8", u""});
  TFloatingFooter* footer = G->GetFloatingFooter();
  footer->SetVisible(true);
  footer->SetColumnCalc(1, acSUM);
  footer->SetColumnCalc(2, acMAX);
  G->SetCells(2, 2, u"7");
  G->HideRow(2);
  ASSERT_EQ(G->GetRowCount(), 5);
  footer->SetCalculateHiddenRows(false);
  G->CalcFooter(-1);
  EXPECT_DOUBLE_EQ(G->GetFloats(1, 4), 13.0);
  EXPECT_DOUBLE_EQ(G->GetFloats(2, 4), 0.0);
  footer->SetCalculateHiddenRows(true);
  G->CalcFooter(-1);
  EXPECT_DOUBLE_EQ(G->GetFloats(1, 4), 15.0);
  EXPECT_DOUBLE_EQ(G->GetFloats(2, 4), 7.0);
  // An edit through the grid's cell setter with the cells-changed notification updates the footer.
  G->SetCells(1, 1, u"101");
  G->UpdateFooterAll();
  EXPECT_DOUBLE_EQ(G->GetFloats(1, 4), 115.0);
}

// Start, a next-row notice per row taking part, done; done also when a read raises.
TEST_F(ColumnCalc, ProgressNotifications) {
  using E = TNeoStringGrid;
  Fill({u"1", u"2", u"1.2.3"});
  G->ColumnSum(1, 1, 3);
  const std::vector<std::pair<TNeoStringGrid::TGridExportState, Integer>> sum = {
      {E::esExportStart, 1}, {E::esExportNextRow, 1}, {E::esExportNextRow, 2}, {E::esExportNextRow, 3},
      {E::esExportDone, -1}};
  EXPECT_EQ(G->Events, sum);
  G->Events.clear();
  EXPECT_THROW(G->ColumnStdDev(1, 1, 3), ENeoGridError);
  ASSERT_FALSE(G->Events.empty());
  EXPECT_EQ(G->Events.back(), std::make_pair(E::esExportDone, -1));
}

// Row functions over the base cells of a column range: unreadable texts skipped, a merged block
// once, the average over every column of the range; Min and Max start from the first column.
TEST_F(ColumnCalc, RowFunctions) {
  G->SetColCount(6);
  G->SetRowCount(3);
  const std::vector<String> row = {u"", u"4", u"", u"1.2.3", u"-2", u"8"};
  for (Integer c = 0; c < 6; ++c) G->SetCells(c, 1, row[static_cast<std::size_t>(c)]);
  EXPECT_DOUBLE_EQ(G->RowSum(1, 1, 5), 10.0);
  EXPECT_DOUBLE_EQ(G->RowAvg(1, 1, 5), 2.0);
  EXPECT_DOUBLE_EQ(G->RowMin(1, 1, 5), -2.0);
  EXPECT_DOUBLE_EQ(G->RowMax(1, 1, 5), 8.0);
  // An empty range: sum and average 0, Min and Max the first cell's value.
  EXPECT_DOUBLE_EQ(G->RowSum(1, 5, 1), 0.0);
  EXPECT_DOUBLE_EQ(G->RowAvg(1, 5, 1), 0.0);
  EXPECT_DOUBLE_EQ(G->RowMin(1, 5, 1), 8.0);
  // An unreadable first cell stops Min and Max.
  EXPECT_THROW(G->RowMin(1, 3, 5), ENeoGridError);
  EXPECT_THROW(G->RowMax(1, 3, 5), ENeoGridError);
  // The block over columns 4 and 5 counts once, by its base cell.
  G->MergeCells(4, 1, 2, 1);
  EXPECT_DOUBLE_EQ(G->RowSum(1, 1, 5), 2.0);
  EXPECT_DOUBLE_EQ(G->RowMax(1, 1, 5), 4.0);
}

// The rectangle takes every cell (each cell of a merged block too), normalises an inverted
// rectangle and raises for a text that is no number; the selection variants read Selection.
TEST_F(ColumnCalc, RectangleAndSelection) {
  G->SetColCount(4);
  G->SetRowCount(4);
  const String cells[3][3] = {{u"1", u"2", u"3"}, {u"4", u"", u"-6"}, {u"7", u"8", u"9"}};
  for (Integer r = 0; r < 3; ++r)
    for (Integer c = 0; c < 3; ++c) G->SetCells(c + 1, r + 1, cells[r][c]);
  const TGridRect all{1, 1, 3, 3}, inverted{3, 3, 1, 1};
  for (const TGridRect& rect : {all, inverted}) {
    EXPECT_DOUBLE_EQ(G->RectSum(rect), 28.0);
    EXPECT_DOUBLE_EQ(G->RectAvg(rect), 28.0 / 9);
    EXPECT_DOUBLE_EQ(G->RectMin(rect), -6.0);
    EXPECT_DOUBLE_EQ(G->RectMax(rect), 9.0);
  }
  // Both cells of the block take part, each with the block's value.
  G->MergeCells(1, 1, 2, 1);
  EXPECT_DOUBLE_EQ(G->RectSum(all), 27.0);
  G->SetSelection(TGridRect{2, 2, 3, 3});
  EXPECT_DOUBLE_EQ(G->SelectionSum(), 11.0);
  EXPECT_DOUBLE_EQ(G->SelectionAvg(), 11.0 / 4);
  EXPECT_DOUBLE_EQ(G->SelectionMin(), -6.0);
  EXPECT_DOUBLE_EQ(G->SelectionMax(), 9.0);
  G->SetCells(3, 3, u"1.2.3");
  EXPECT_THROW(G->RectSum(inverted), ENeoGridError);
  EXPECT_THROW(G->SelectionMax(), ENeoGridError);
}

// The count of a range or of every normal row, and the custom calculation through OnColumnCalc.
TEST_F(ColumnCalc, CountAndCustom) {
  Fill({u"1", u"2", u"3", u"4"});
  G->SetFixedFooters(1);
  EXPECT_EQ(G->ColumnCount(1, 2, 4), 3);
  EXPECT_EQ(G->ColumnCount(1, -1, 4), 3);
  EXPECT_DOUBLE_EQ(G->ColumnCustomCalc(1, 1, 3), 0.0);
  G->OnColumnCalc = [](TObject*, Integer ACol, Integer FromRow, Integer ToRow, Double& Res) {
    Res += ACol * 100 + FromRow * 10 + ToRow;
  };
  EXPECT_DOUBLE_EQ(G->ColumnCustomCalc(1, 2, 3), 123.0);
}

}  // namespace column_calc_test
