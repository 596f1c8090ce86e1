// The grouping page's commands (Group on a column, Ungroup, Contract all, Expand all) on the page's
// own grid of 2,000 rows, in random sequences, against a plain model of what a person sees: the
// rows the page shows in their order, each header's text and span, the group's rows without the
// group column, the summary rows with their sums, the merged header cells in the header colours,
// the summary cells in the summary colour, contracted groups showing only their header and summary,
// and after Ungroup the rows back exactly, no look or merge left.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/demo/GroupPageGrid.h"
#include "platform/rtl/SysUtils.h"

namespace group_page_test {

constexpr Integer Rows = 2000;

// A data row as the model holds it: its three texts in the ungrouped columns 1 .. 3.
using TRowTexts = std::array<String, 3>;

// The model: the rows in the order the grid keeps them, the group column (in the ungrouped
// numbering; -1 ungrouped), whether the groups are contracted and whether they hold sums.
struct TModel {
  std::vector<TRowTexts> Order;
  Integer GroupCol = -1;
  bool Contracted = false;
  bool Summed = false;
};

// Two texts of a column ordered as the grid's automatic sort orders them: numbers by value, other
// texts by their characters.
bool KeyLess(const String& A, const String& B) {
  Double a = 0, b = 0;
  if (TryStrToFloat(A, a) && TryStrToFloat(B, b)) return a < b;
  return A < B;
}

class GroupPage : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    MakeGrid({.FormWidth = 560, .FormHeight = 400, .Bounds = {0, 0, 520, 360}, .ColCount = 4, .RowCount = Rows + 1});
    const Char* titles[] = {u"", u"Item", u"Region", u"Amount"};
    for (Integer c = 0; c < 4; ++c) G->SetCells(c, 0, titles[c]);
    G->SetDefaultRowHeight(22);
    ShowGrid();
    BuildGroupPageRows(*G, Rows);
    for (Integer r = 1; r <= Rows; ++r)
      Page.push_back({GroupPageItem(r), GroupPageRegion(r), IntToStr(GroupPageAmount(r))});
  }

  // The data rows of the expanded grouped grid in its order, the group column's text put back from
  // each row's header.
  std::vector<TRowTexts> GroupedOrder() {
    std::vector<TRowTexts> order;
    const Integer g = M.GroupCol;
    String key;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
      if (G->IsNode(r)) key = G->GetCells(1, r);
      if (G->IsNode(r) || G->IsSummary(r)) continue;
      TRowTexts row;
      for (Integer c = 1, k = 1; c <= 3; ++c) row[static_cast<std::size_t>(c - 1)] = c == g ? key : G->GetCells(k++, r);
      order.push_back(row);
    }
    return order;
  }

  // The model takes the order the grid grouped its rows in (a person cannot tell it from the rows'
  // own order otherwise): the same rows, ordered by the group column.
  void TakeGroupedOrder() {
    const std::vector<TRowTexts> order = GroupedOrder();
    std::vector<TRowTexts> before = M.Order, after = order;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    ASSERT_EQ(after, before) << "grouping lost or changed rows";
    const auto g = static_cast<std::size_t>(M.GroupCol - 1);
    for (std::size_t k = 1; k < order.size(); ++k)
      ASSERT_FALSE(KeyLess(order[k][g], order[k - 1][g])) << "rows " << k - 1 << " and " << k << " out of order";
    M.Order = order;
  }

  // Checks the grid against the model: every shown row, its kind, texts, merge and colours.
  void ExpectAsModel(const std::string& Step) {
    SCOPED_TRACE(Step);
    const auto face = static_cast<TColor>(ColorToRGB(clBtnFace));
    const auto highlight = static_cast<TColor>(ColorToRGB(clHighlight));
    const auto info = static_cast<TColor>(ColorToRGB(clInfoBk));
    if (M.GroupCol == -1) {
      ASSERT_EQ(G->GetColCount(), 4);
      ASSERT_EQ(G->GetRowCount(), Rows + 1);
      for (Integer r = 1; r <= Rows; ++r) {
        ASSERT_FALSE(G->IsNode(r) || G->IsSummary(r)) << "row " << r;
        for (Integer c = 1; c <= 3; ++c) {
          ASSERT_EQ(G->GetCells(c, r), M.Order[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)])
              << "cell " << c << "," << r;
          ASSERT_FALSE(G->IsMergedCell(c, r)) << "cell " << c << "," << r;
          ASSERT_TRUE(G->GetColors(c, r) != face && G->GetColors(c, r) != info) << "cell " << c << "," << r;
        }
      }
      return;
    }
    ASSERT_EQ(G->GetColCount(), 3);
    const Integer g = M.GroupCol;
    Integer r = G->GetFixedRows();
    for (std::size_t i = 0; i < M.Order.size();) {
      std::size_t end = i;
      while (end < M.Order.size() && M.Order[end][static_cast<std::size_t>(g - 1)] == M.Order[i][static_cast<std::size_t>(g - 1)]) ++end;
      // The header: the group's text merged over the data columns, in the header colours.
      ASSERT_LT(r, G->GetRowCount());
      ASSERT_TRUE(G->IsNode(r)) << "row " << r;
      ASSERT_EQ(G->GetNodeSpan(r), static_cast<Integer>(end - i) + 1) << "row " << r;
      ASSERT_EQ(G->GetNodeState(r), M.Contracted) << "row " << r;
      ASSERT_EQ(G->GetCells(1, r), M.Order[i][static_cast<std::size_t>(g - 1)]) << "row " << r;
      ASSERT_TRUE(G->IsMergedCell(1, r) && G->IsBaseCell(1, r) && !G->IsBaseCell(2, r)) << "row " << r;
      ASSERT_EQ(G->GetColors(1, r), face) << "row " << r;
      ASSERT_EQ(G->GetFontColors(1, r), highlight) << "row " << r;
      ++r;
      // The group's rows without the group column, unless contracted.
      long long sum = 0;
      for (std::size_t k = i; k < end; ++k) {
        sum += StrToInt(M.Order[k][2]);
        if (M.Contracted) continue;
        for (Integer c = 1, at = 1; c <= 3; ++c) {
          if (c == g) continue;
          ASSERT_EQ(G->GetCells(at, r), M.Order[k][static_cast<std::size_t>(c - 1)]) << "cell " << at << "," << r;
          ASSERT_FALSE(G->IsMergedCell(at, r));
          ASSERT_TRUE(G->GetColors(at, r) != face && G->GetColors(at, r) != info) << "cell " << at << "," << r;
          ++at;
        }
        ++r;
      }
      // The summary row in the summary colour, with the group's sum of Amount when summed.
      ASSERT_TRUE(G->IsSummary(r)) << "row " << r;
      for (Integer c = 1; c < 3; ++c) {
        ASSERT_EQ(G->GetColors(c, r), info) << "cell " << c << "," << r;
        ASSERT_FALSE(G->IsMergedCell(c, r));
      }
      const Integer amountCol = g == 3 ? -1 : 2;
      if (amountCol != -1) {
        ASSERT_EQ(G->GetCells(amountCol, r), M.Summed ? FormatFloat(u"0.00", static_cast<Double>(sum)) : String())
            << "row " << r;
      }
      ++r;
      i = end;
    }
    ASSERT_EQ(r, G->GetRowCount());
  }

  // The page's commands: Group on a column of the ungrouped grid (grouped, the grouping is given
  // back first), Ungroup, Contract all and Expand all; the model follows.
  void Group(Integer Col) {
    G->Group(Col);
    M.GroupCol = Col;
    M.Contracted = false;
    M.Summed = false;
    TakeGroupedOrder();
  }
  void UnGroup() {
    G->UnGroup();
    M.GroupCol = -1;
    M.Contracted = false;
  }
  void ContractAll() {
    G->ContractAll();
    if (M.GroupCol != -1) M.Contracted = true;
  }
  void ExpandAll() {
    G->ExpandAll();
    M.Contracted = false;
  }
  // The page as it starts, grouped on Region (its rows in region order already), contracted and
  // summed: the order inside each group is taken once the groups are expanded.
  void StartAndExpand() {
    M = {Page, 2, true, true};
    ExpectAsModel("start");
    ExpandAll();
    TakeGroupedOrder();
    ExpectAsModel("Expand all");
  }

  // A write to one header's or summary row's look (colour, font, alignment) changes that cell
  // alone: every other header and summary row keeps its own; the look is then written back.
  void EditOneLook(std::mt19937& Rng) {
    std::vector<Integer> rows;
    for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
      if (G->IsNode(r) || G->IsSummary(r)) rows.push_back(r);
    if (rows.empty()) return;
    const Integer row = rows[Rng() % rows.size()];
    const TCellLook before = LookOf(1, row);
    G->SetColors(1, row, clRed);
    G->SetFontStyles(1, row, TFontStyles{fsBold});
    G->SetAlignments(1, row, taRightJustify);
    for (const Integer r : rows) {
      const TCellLook look = LookOf(1, r);
      if (r == row) {
        ASSERT_EQ(look.Color, clRed);
        ASSERT_TRUE(look.Styles == TFontStyles{fsBold});
        ASSERT_EQ(look.Alignment, taRightJustify);
        ASSERT_EQ(look.Merged, before.Merged) << "row " << r;
      } else {
        ASSERT_NE(look.Color, clRed) << "row " << r;
        ASSERT_FALSE(look.Styles == TFontStyles{fsBold}) << "row " << r;
        ASSERT_NE(look.Alignment, taRightJustify) << "row " << r;
      }
    }
    G->SetColors(1, row, before.Color);
    G->SetFontStyles(1, row, before.Styles);
    G->SetAlignments(1, row, before.Alignment);
    ASSERT_TRUE(LookOf(1, row) == before);
  }

  // Everything the per-cell readers tell of a cell's look.
  struct TCellLook {
    TColor Color, ColorTo, FontColor;
    TFontStyles Styles;
    String FontName;
    Integer FontSize;
    TAlignment Alignment;
    bool WordWrap, Merged, Base;
    TPoint Span;
    bool operator==(const TCellLook& O) const {
      return Color == O.Color && ColorTo == O.ColorTo && FontColor == O.FontColor && Styles == O.Styles &&
             FontName == O.FontName && FontSize == O.FontSize && Alignment == O.Alignment && WordWrap == O.WordWrap &&
             Merged == O.Merged && Base == O.Base && Span.x == O.Span.x && Span.y == O.Span.y;
    }
  };
  TCellLook LookOf(Integer C, Integer R) {
    return {G->GetColors(C, R),     G->GetColorsTo(C, R),    G->GetFontColors(C, R), G->GetFontStyles(C, R),
            G->GetFontNames(C, R),  G->GetFontSizes(C, R),   G->GetAlignments(C, R), G->GetWordWraps(C, R),
            G->IsMergedCell(C, R),  G->IsBaseCell(C, R),     G->CellSpan(C, R)};
  }

  std::vector<TRowTexts> Page;
  TModel M;
};

// The page as it starts: grouped on Region (sorted already: 20 regions of 100 rows in their order),
// contracted, summed; then each command once and the page's rows back exactly.
TEST_F(GroupPage, StartsGroupedAndUngroupsToItsRows) {
  StartAndExpand();
  ContractAll();
  ExpectAsModel("Contract all");
  UnGroup();
  ExpectAsModel("Ungroup");
  std::vector<TRowTexts> page = Page, back = M.Order;
  std::sort(page.begin(), page.end());
  std::sort(back.begin(), back.end());
  EXPECT_EQ(back, page);
}

// Every header and every summary row reads back the same look, cell by cell, as a data row given
// the same look by the same writers reads back; a write to one row's look leaves the others.
TEST_F(GroupPage, HeaderAndSummaryLooksReadBackAsWrittenAndStayApart) {
  StartAndExpand();
  // One object holds the look of a column's cells in every header (every summary row), expanded
  // and contracted alike: no header or summary cell holds properties of its own, but for the rows
  // of the first groups, which have been on screen (the paint's readers make own copies).
  for (const bool contracted : {false, true}) {
    if (contracted) ContractAll();
    const Integer lastSummary = G->GetRowCount() - 1, lastHeader = lastSummary - (contracted ? 1 : 101);
    ASSERT_TRUE(G->IsSummary(lastSummary) && G->IsNode(lastHeader));
    const Integer groupRows = contracted ? 2 : 102, neverShown = G->GetFixedRows() + (Rows / 100 / 2) * groupRows;
    ASSERT_GT(neverShown, G->GetTopRow() + G->GetVisibleRowCount() + 1);
    for (Integer r = neverShown; r < G->GetRowCount(); ++r) {
      if (!G->IsNode(r) && !G->IsSummary(r)) continue;
      for (Integer c = 1; c < G->GetColCount(); ++c)
        ASSERT_EQ(G->GetGridObject(c, r), G->GetGridObject(c, G->IsNode(r) ? lastHeader : lastSummary))
            << "cell " << c << "," << r << (contracted ? ", contracted" : "");
    }
  }
  ExpandAll();
  TGrouping* grouping = G->GetGrouping();
  // The references: the first data row coloured as a summary row is, the second merged and
  // coloured as a header is (the writers the grouping uses).
  const Integer plain = G->GetFixedRows() + 1, merged = plain + 1;
  ASSERT_FALSE(G->IsNode(plain) || G->IsSummary(plain) || G->IsNode(merged) || G->IsSummary(merged));
  G->SetRowColor(plain, static_cast<TColor>(ColorToRGB(grouping->GetSummaryColor())));
  G->MergeCells(1, merged, G->GetColCount() - 1, 1);
  G->SetColors(1, merged, static_cast<TColor>(ColorToRGB(grouping->GetHeaderColor())));
  G->SetFontColors(1, merged, static_cast<TColor>(ColorToRGB(grouping->GetHeaderTextColor())));
  Integer headers = 0, summaries = 0;
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) {
    if (!G->IsNode(r) && !G->IsSummary(r)) continue;
    (G->IsNode(r) ? headers : summaries) += 1;
    for (Integer c = 1; c < G->GetColCount(); ++c)
      ASSERT_TRUE(LookOf(c, r) == LookOf(c, G->IsNode(r) ? merged : plain)) << "cell " << c << "," << r;
  }
  EXPECT_EQ(headers, Rows / 100);
  EXPECT_EQ(summaries, Rows / 100);
  std::mt19937 rng(7);
  for (int k = 0; k < 20 && !HasFatalFailure(); ++k) EditOneLook(rng);
}

// Random sequences of the page's commands and of edits to single header and summary looks, each
// step checked against the model.
TEST_F(GroupPage, RandomCommandsFollowTheModel) {
  StartAndExpand();
  std::mt19937 rng(20261216);
  std::string steps;
  for (int step = 0; step < 40 && !HasFatalFailure(); ++step) {
    if (rng() % 3 == 0) {
      steps += " Edit";
      EditOneLook(rng);
    }
    switch (rng() % 6) {
      case 0:
      case 1: {
        const Integer col = static_cast<Integer>(1 + rng() % 3);
        steps += " Group" + std::to_string(col);
        Group(col);
        break;
      }
      case 2: steps += " Ungroup"; UnGroup(); break;
      case 3: steps += " Contract"; ContractAll(); break;
      default: steps += " Expand"; ExpandAll(); break;
    }
    ExpectAsModel(steps);
  }
}

}  // namespace group_page_test
