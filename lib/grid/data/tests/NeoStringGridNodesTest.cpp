// Nodes: making them, contracting and expanding blocks with hidden and with suppressed rows, nested
// nodes, the parent query, child rows, the glyph hit test, and contracting everything on a filtered
// grid; and removing a contracted node's row.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/ui/StdCtrls.h"

namespace nodes_test {

constexpr Integer Cols = 4, Rows = 20;

String Id(Integer ACol, Integer ARow) { return IntToStr(ACol) + u"/" + IntToStr(ARow); }

// A grid whose last filter level the filter removes, as RemoveLastFilter does for hidden rows.
class TNodeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void RemoveLastFilter() {
    UnHideRowList();
    if (St().FFilterLevel > 0) --St().FFilterLevel;
  }
  // What a person and the row maps see: each display row's real row, text, height, node state and
  // merge collapse; each hidden entry's real row, filter mark and level; the filter level.
  std::vector<String> Shot() {
    std::vector<String> shot;
    const Integer col = GetNodeColumn();
    for (Integer d = 0; d < GetRowCount(); ++d) {
      const bool merge = HasCellProperties(col, d) && GetCellProperties(col, d)->GetMergeCollaps();
      shot.push_back(IntToStr(DisplToRealRow(d)) + u" " + GetCells(2, d) + u" " + IntToStr(GetRowHeights(d)) + u" " +
                     IntToStr(IsNode(d) ? (GetNodeState(d) ? 2 : 1) : 0) + (merge ? u" m" : u""));
    }
    for (Integer i = 0; i < St().FGridItems.Count(); ++i) {
      const TGridItem* item = St().FGridItems.At(i);
      shot.push_back(u"h" + IntToStr(item->GetIdx()) + (item->GetFiltered() ? u" f" : u" n") + IntToStr(item->GetLevel()));
    }
    shot.push_back(u"level " + IntToStr(St().FFilterLevel) + u" row " + IntToStr(GetRow()));
    return shot;
  }
};

class Nodes : public TGridTest<TNodeGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 500, .FormHeight = 400, .Bounds = {0, 0, 480, 380}, .ColCount = Cols, .RowCount = Rows});
    for (Integer r = 0; r < Rows; ++r) {
      for (Integer c = 0; c < Cols; ++c) G->SetCells(c, r, Id(c, r));
      G->SetRowHeights(r, 16 + r);
    }
  }
  Integer Level(Integer ARow) { return G->GetCellProperties(G->GetNodeColumn(), ARow)->GetNodeLevel(); }
  // Real row R is on display and carries its own texts and height.
  void ExpectShown(Integer R) {
    ASSERT_FALSE(G->IsHiddenRow(R)) << R;
    const Integer d = G->RealToDisplRow(R);
    EXPECT_EQ(G->GetCells(2, d), Id(2, R)) << R;
    EXPECT_EQ(G->GetRowHeights(d), 16 + R) << R;
  }
};

TEST_F(Nodes, AddNodeMarksItsRowAndRaisesTheLevelsOfItsSpan) {
  G->AddNode(3, 0);
  EXPECT_FALSE(G->IsNode(3));
  EXPECT_FALSE(G->HasNodes());
  G->AddNode(3, 3);
  G->AddNode(4, 2);
  EXPECT_TRUE(G->IsNode(3));
  EXPECT_TRUE(G->HasNodes());
  EXPECT_EQ(G->GetNodeSpan(3), 3);
  EXPECT_EQ(G->GetNodeSpan(5), -1);
  const Integer levels[] = {0, 1, 2, 2, 0};   // rows 2 .. 6
  for (Integer r = 2; r <= 6; ++r) EXPECT_EQ(Level(r), levels[r - 2]) << r;
  EXPECT_EQ(G->GetNodeLevel(4), 2);
  EXPECT_EQ(G->GetNodeLevel(5), -1);
  EXPECT_FALSE(G->GetNodeState(3));
  // The node column stays while nodes exist.
  EXPECT_THROW(G->GetCellNode()->SetNodeColumn(1), Exception);
  EXPECT_EQ(G->GetNodeColumn(), 0);
  G->RemoveNode(4);
  EXPECT_FALSE(G->IsNode(4));
  EXPECT_EQ(Level(4), 1);
  G->RemoveAllNodes();
  EXPECT_FALSE(G->HasNodes());
  EXPECT_EQ(Level(3), 0);
  G->GetCellNode()->SetNodeColumn(1);
  EXPECT_EQ(G->GetNodeColumn(), 1);
}

TEST_F(Nodes, ContractingHidesOrSuppressesTheBlockAndExpandingBringsItBack) {
  for (TGridFilterType type : {ftHide, ftSuppress}) {
    SCOPED_TRACE(type == ftHide ? "ftHide" : "ftSuppress");
    G->SetFilterType(type);
    G->AddNode(2, 4);
    G->ContractNode(2);
    EXPECT_TRUE(G->GetNodeState(2));
    if (type == ftHide) {
      EXPECT_EQ(G->NumHiddenRows(), 3);
      EXPECT_EQ(G->GetRowCount(), Rows - 3);
      EXPECT_EQ(G->GetCells(2, 3), Id(2, 6));
    } else {
      EXPECT_EQ(G->NumHiddenRows(), 0);
      for (Integer r = 3; r <= 5; ++r) EXPECT_EQ(G->GetRowHeights(r), 0) << r;
      EXPECT_EQ(G->GetRowHeights(6), 22);
    }
    G->ToggleNode(2);
    EXPECT_FALSE(G->GetNodeState(2));
    EXPECT_EQ(G->GetRowCount(), Rows);
    for (Integer r = 2; r <= 6; ++r) ExpectShown(r);
    G->RemoveAllNodes();
  }
}

TEST_F(Nodes, AnOuterNodeOverAContractedInnerOneShowsEveryRowWhenExpanded) {
  G->AddNode(2, 6);
  G->AddNode(4, 2);
  G->ContractNode(4);
  EXPECT_EQ(G->NumHiddenRows(), 1);
  G->ContractNode(2);
  EXPECT_EQ(G->NumHiddenRows(), 5);
  EXPECT_EQ(G->GetCells(2, 3), Id(2, 8));
  G->ExpandNode(2);
  EXPECT_EQ(G->NumHiddenRows(), 0);
  for (Integer r = 2; r <= 8; ++r) ExpectShown(r);
  EXPECT_FALSE(G->GetNodeState(2));
  EXPECT_FALSE(G->GetNodeState(4));
}

TEST_F(Nodes, TheParentOfARowCountsContractedBlocksAsOneRow) {
  G->AddNode(1, 12);
  G->AddNode(3, 5);
  G->ContractNode(3);
  // Real row 10 shows at display row 6; its parent is the outer node.
  ASSERT_EQ(G->RealToDisplRow(10), 6);
  EXPECT_EQ(G->GetParentRow(6), 1);
  EXPECT_EQ(G->GetParentRow(3), 1);   // a node row: its enclosing node
  EXPECT_EQ(G->GetParentRow(1), 1);   // none encloses it: itself
  EXPECT_EQ(G->GetParentRow(15), -1);
  G->ExpandNode(3);
  EXPECT_EQ(G->GetParentRow(5), 3);
}

TEST_F(Nodes, WithExpandOneExpandingANodeContractsTheOthers) {
  G->AddNode(2, 3);
  G->AddNode(6, 3);
  G->ContractNode(6);
  G->GetCellNode()->SetExpandOne(true);
  G->ExpandNode(6);
  // The first node's block left: the second shows at display row 4.
  EXPECT_TRUE(G->GetNodeState(2));
  EXPECT_FALSE(G->GetNodeState(4));
  EXPECT_EQ(G->NumHiddenRows(), 2);
}

TEST_F(Nodes, ChildRowsGrowEveryEnclosingNodeAndRemovingUndoesIt) {
  // At a node: the node row's texts move into the new first child; column 0 keeps its object.
  G->AddNode(2, 3);
  G->GetCellProperties(1, 2)->SetCellObject(77);
  TCellProperties* nodeProps = G->GetCellProperties(0, 2);
  G->InsertChildRow(2, 0);
  EXPECT_EQ(G->GetNodeSpan(2), 4);
  EXPECT_EQ(G->GetSubNodeCount(2), 1);
  EXPECT_EQ(G->GetCells(2, 3), Id(2, 2));
  EXPECT_EQ(G->GetCells(2, 2), u"");
  EXPECT_EQ(G->GetObjectEx(1, 3), 77u);
  EXPECT_EQ(G->GetObjects(0, 2), nodeProps);
  EXPECT_EQ(Level(3), 1);
  G->RemoveAllNodes();

  // Inside a two-level tree, with a hidden row below.
  const String row12 = G->GetCells(2, 12);
  G->AddNode(8, 6);
  G->AddNode(10, 2);
  G->HideRow(17);
  G->InsertChildRow(11, 1);
  EXPECT_EQ(G->GetNodeSpan(10), 3);
  EXPECT_EQ(G->GetSubNodeCount(10), 1);
  EXPECT_EQ(G->GetNodeSpan(8), 7);
  EXPECT_EQ(G->GetSubNodeCount(8), 1);
  EXPECT_EQ(Level(12), 2);
  EXPECT_EQ(G->GetCells(2, 12), u"");
  EXPECT_TRUE(G->IsHiddenRow(18));
  G->RemoveChildRow(12);
  EXPECT_EQ(G->GetNodeSpan(10), 2);
  EXPECT_EQ(G->GetSubNodeCount(10), 0);
  EXPECT_EQ(G->GetNodeSpan(8), 6);
  EXPECT_EQ(G->GetSubNodeCount(8), 0);
  EXPECT_TRUE(G->IsHiddenRow(17));
  EXPECT_EQ(G->GetCells(2, 12), row12);
}

TEST_F(Nodes, TheGlyphHitTestIsStrictOnBothSides) {
  struct TCase {
    TNodeType Type;
    Integer Level, Indent, D;
    bool Hit;
  };
  const TCase cases[] = {
      {cnXP, 1, 12, 4, false},   {cnXP, 1, 12, 5, true},    {cnXP, 1, 12, 15, true},   {cnXP, 1, 12, 16, false},
      {cnFlat, 2, 12, 16, false}, {cnFlat, 2, 12, 17, true}, {cnFlat, 2, 12, 27, true}, {cnFlat, 2, 12, 28, false},
      {cn3D, 1, 10, 0, false},   {cn3D, 1, 10, 1, true},    {cn3D, 1, 10, 15, true},   {cn3D, 1, 10, 16, false},
      {cnLeaf, 2, 8, 10, false}, {cnLeaf, 2, 8, 11, true},  {cnLeaf, 2, 8, 23, true},  {cnLeaf, 2, 8, 24, false},
      {cnGlyph, 1, 12, 0, false}, {cnGlyph, 1, 12, 1, true}, {cnGlyph, 1, 12, 11, true}, {cnGlyph, 1, 12, 12, false},
  };
  G->AddNode(2, 6);
  G->AddNode(3, 2);
  const Integer left = G->CellRect(0, 0).left;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.Type << " level " << c.Level << " d " << c.D);
    G->GetCellNode()->SetNodeType(c.Type);
    G->GetCellNode()->SetNodeIndent(c.Indent);
    const Integer row = c.Level == 1 ? 2 : 3;
    ASSERT_EQ(G->GetNodeLevel(row), c.Level);
    EXPECT_EQ(G->St().IsInNodeGlyph(row, left + c.D), c.Hit);
  }
  // Right to left the glyph stands at its mirrored place in the cell: a distance from the cell's
  // right edge where left to right it has that distance from the left edge.
  G->SetRowCount(4);
  G->SetBiDiMode(bdRightToLeft);
  G->GetCellNode()->SetNodeType(cnXP);
  G->GetCellNode()->SetNodeIndent(12);
  const Integer mirror = G->CellRect(0, 0).right - 1;
  EXPECT_TRUE(G->St().IsInNodeGlyph(2, mirror - 5));
  EXPECT_TRUE(G->St().IsInNodeGlyph(2, mirror - 15));
  EXPECT_FALSE(G->St().IsInNodeGlyph(2, mirror - 16));
  EXPECT_FALSE(G->St().IsInNodeGlyph(2, mirror + 1));
  EXPECT_FALSE(G->St().IsInNodeGlyph(2, left + 5)) << "not at the left-to-right place";
  // Without the precise click anywhere hits.
  G->SetBiDiMode(bdLeftToRight);
  G->GetMouseActions()->SetPreciseNodeClick(false);
  EXPECT_TRUE(G->St().IsInNodeGlyph(2, left + 200));
}

// Contracting every node on a filtered grid keeps the filtered rows hidden; the filter's removal
// brings them back.
TEST_F(Nodes, ContractAllLeavesFilteredRowsHidden) {
  G->AddNode(2, 4);
  G->AddNode(8, 3);
  std::unique_ptr<TIntList> filter(new TIntList(0, 0));
  for (Integer r : {4, 9, 14}) filter->Add(r);
  G->HideRowList(filter.get());
  G->ContractAll();
  EXPECT_TRUE(G->GetNodeState(2));
  for (Integer r : {4, 9, 14}) EXPECT_TRUE(G->IsHiddenRow(r)) << r;
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
    if (G->IsNode(r)) G->ExpandNode(G->DisplToRealRow(r));
  for (Integer r : {4, 9, 14}) EXPECT_TRUE(G->IsHiddenRow(r)) << r;
  EXPECT_EQ(G->NumHiddenRows(), 3);
  for (Integer r : {2, 3, 5, 8, 10, 15}) ExpectShown(r);
  G->RemoveLastFilter();
  EXPECT_EQ(G->NumHiddenRows(), 0);
  for (Integer r = 0; r < Rows; ++r) ExpectShown(r);
}

// Contracting every node at once ends as contracting them one by one from the bottom does: the
// same rows shown and hidden, the same states, entries and cell change reports, on a nested tree
// with filtered rows inside its blocks.
TEST_F(Nodes, ContractAllEndsAsContractingNodeByNode) {
  for (const auto& [row, span] : {std::pair{1, 10}, {2, 5}, {3, 2}, {8, 3}, {12, 6}, {14, 2}, {18, 1}}) G->AddNode(row, span);
  std::unique_ptr<TIntList> filter(new TIntList(0, 0));
  for (Integer r : {5, 15}) filter->Add(r);
  G->HideRowList(filter.get());
  G->SetRow(16);
  std::vector<String> changes;
  G->OnCellsChanged = [&](TObject*, TRect R) {
    changes.push_back(IntToStr(R.top) + u"-" + IntToStr(R.bottom));
  };
  G->ContractAll();
  const std::vector<String> batched = G->Shot(), batchedChanges = changes;
  // Top-level nodes 1, 12 and 18 show (the rows below 18 too); the filtered rows stay filtered.
  EXPECT_EQ(G->GetRowCount(), 6);
  EXPECT_TRUE(G->GetNodeState(G->RealToDisplRow(12)));
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
    if (G->IsNode(r) && G->GetNodeState(r)) G->ExpandNode(G->DisplToRealRow(r));
  ASSERT_EQ(G->NumHiddenRows(), 2);
  for (Integer r : {2, 3, 8, 12, 14}) EXPECT_FALSE(G->GetNodeState(G->RealToDisplRow(r))) << r;
  G->SetRow(16);
  changes.clear();
  for (Integer r = G->GetRowCount() - 1; r >= G->GetFixedRows(); --r)
    if (G->IsNode(r)) G->ContractNode(G->DisplToRealRow(r));
  EXPECT_EQ(batched, G->Shot());
  EXPECT_EQ(batchedChanges, changes);
  G->OnCellsChanged = nullptr;
}

// With a control in a cell every node contracts on its own, bottom up: the grid ends as contracting
// them one by one does, on a nested tree.
TEST_F(Nodes, ContractAllWithACellControlEndsAsContractingNodeByNode) {
  for (const auto& [row, span] : {std::pair{1, 10}, {2, 5}, {3, 2}, {8, 3}, {12, 6}, {14, 2}, {18, 1}}) G->AddNode(row, span);
  G->SetCellControls(2, 16, new TEdit(Form));
  G->ContractAll();
  const std::vector<String> batched = G->Shot();
  EXPECT_TRUE(G->GetNodeState(G->RealToDisplRow(1)));
  EXPECT_TRUE(G->GetNodeState(G->RealToDisplRow(12)));
  for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r)
    if (G->IsNode(r) && G->GetNodeState(r)) G->ExpandNode(G->DisplToRealRow(r));
  ASSERT_EQ(G->NumHiddenRows(), 0);
  for (Integer r = G->GetRowCount() - 1; r >= G->GetFixedRows(); --r)
    if (G->IsNode(r)) G->ContractNode(G->DisplToRealRow(r));
  EXPECT_EQ(batched, G->Shot());
}

// Contracting node by node and expanding node by node, each way in either direction, on a grid
// with a filtered row: the contracted grid is the same whichever way it was contracted, and every
// row comes back with its texts and height.
TEST_F(Nodes, NodesContractedAndExpandedOneByOneInEitherDirectionKeepEveryRow) {
  struct TOrder {
    const char* Name;
    bool ContractUp, ExpandUp;
  };
  std::vector<String> contracted;
  for (const TOrder& order : {TOrder{"down, down", false, false}, TOrder{"up, down", true, false},
                              TOrder{"down, up", false, true}, TOrder{"up, up", true, true}}) {
    if (!contracted.empty()) {
      TearDown();
      Form = nullptr;
      SetUp();
    }
    for (Integer top = 1; top + 3 <= Rows; top += 4) G->AddNode(top, 3);
    std::unique_ptr<TIntList> filter(new TIntList(0, 0));
    filter->Add(10);
    G->HideRowList(filter.get());
    // Each step from the display row the direction starts at; the rows of a step do not move the
    // nodes still to come in that direction.
    const auto eachNode = [&](bool Up, bool Contract) {
      const auto visit = [&](Integer R) {
        if (G->IsNode(R) && G->GetNodeState(R) != Contract) {
          if (Contract)
            G->ContractNode(G->DisplToRealRow(R));
          else
            G->ExpandNode(G->DisplToRealRow(R));
        }
      };
      if (Up) {
        for (Integer r = G->GetRowCount() - 1; r >= G->GetFixedRows(); --r) visit(r);
      } else {
        for (Integer r = G->GetFixedRows(); r < G->GetRowCount(); ++r) visit(r);
      }
    };
    eachNode(order.ContractUp, true);
    // Two rows a node of five, one of them (row 10) filtered already, and the filtered row.
    EXPECT_EQ(G->NumHiddenRows(), 5 * 2) << order.Name;
    if (contracted.empty())
      contracted = G->Shot();
    else
      EXPECT_EQ(G->Shot(), contracted) << order.Name;
    eachNode(order.ExpandUp, false);
    EXPECT_EQ(G->NumHiddenRows(), 1) << order.Name;
    for (Integer r = 0; r < Rows; ++r)
      if (r != 10) ExpectShown(r);
    G->RemoveLastFilter();
    for (Integer r = 0; r < Rows; ++r) ExpectShown(r);
  }
}

class NodeRowRemoval : public Nodes {};

// Removing a contracted node's row takes that row alone: the node opens first and its block stays,
// shown, with its texts and heights; no hidden row is left behind without its node, for either
// removal and for either kind of contraction, and the rows removed with it go too.
TEST_F(NodeRowRemoval, RemovingAContractedNodesRowShowsItsBlock) {
  const std::pair<const char*, void (TNeoStringGrid::*)(Integer, Integer)> removals[] = {
      {"RemoveRows", &TNeoStringGrid::RemoveRows}, {"DeleteRowRange", &TNeoStringGrid::DeleteRowRange}};
  const struct {
    Integer At, Count;
    std::vector<Integer> Gone, GoneSuppressed;   // real rows removed (the block's rows stay shown
                                                 // when suppressed)
  } cases[] = {{3, 1, {3}, {3}}, {2, 2, {2, 3}, {2, 3}}, {3, 2, {3, 8}, {3, 4}}};
  for (const TGridFilterType type : {ftHide, ftSuppress})
    for (const auto& [name, remove] : removals)
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << name << "(" << c.At << ", " << c.Count << ")" << (type == ftSuppress ? " suppressed" : ""));
        TearDown();
        Form = nullptr;
        G = nullptr;
        SetUp();
        G->SetFilterType(type);
        G->AddNode(3, 5);
        G->ContractNode(3);
        (G->*remove)(c.At, c.Count);
        EXPECT_EQ(G->NumHiddenRows(), 0);
        const std::vector<Integer>& gone = type == ftHide ? c.Gone : c.GoneSuppressed;
        std::vector<Integer> left;
        for (Integer r = 0; r < Rows; ++r)
          if (std::find(gone.begin(), gone.end(), r) == gone.end()) left.push_back(r);
        ASSERT_EQ(G->GetRowCount(), static_cast<Integer>(left.size()));
        for (Integer d = 0; d < G->GetRowCount(); ++d) {
          const Integer r = left[static_cast<std::size_t>(d)];
          EXPECT_EQ(G->GetCells(2, d), Id(2, r)) << d;
          EXPECT_EQ(G->GetRowHeights(d), 16 + r) << d;
          EXPECT_FALSE(G->IsNode(d)) << d;
        }
        G->ExpandAll();
        EXPECT_EQ(G->GetRowCount(), static_cast<Integer>(left.size()));
      }
}

}  // namespace nodes_test
