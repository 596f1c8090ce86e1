// A node's state kept beside the shared node mark (no graphic of its own: with its row, its cell
// holding a shared look, or in its cell's own properties) and kept in a graphic a caller took and
// wrote through: every node query answers alike, the graphic taken holds the node's state and the
// grid reads it from then on, and rows moved, inserted, removed, sorted, contracted, cleared,
// saved and loaded and columns put before the nodes leave every form alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/grid/cells/NeoCellGraphic.h"
#include "lib/grid/cells/NeoNodeMarkInternal.h"
#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/Classes.h"

namespace node_state_test {

constexpr Integer Cols = 4, Rows = 24;

// What the node queries answer for each display row, the row's texts, and the hidden rows.
std::vector<String> NodeShot(TNeoStringGrid& Grid) {
  std::vector<String> shot;
  const Integer col = Grid.GetNodeColumn();
  for (Integer r = 0; r < Grid.GetRowCount(); ++r) {
    String line = IntToStr(Grid.DisplToRealRow(r)) + u" " + Grid.GetCells(1, r) + u" " + Grid.GetCells(2, r);
    line += u" node " + IntToStr(Grid.IsNode(r) ? 1 : 0) + u" span " + IntToStr(Grid.GetNodeSpan(r)) + u" state " +
            IntToStr(Grid.GetNodeState(r) ? 1 : 0) + u" sub " + IntToStr(Grid.GetSubNodeCount(r)) + u" level " +
            IntToStr(Grid.GetNodeLevel(r)) + u" cell level " + IntToStr(Grid.GetCellNodeLevel(col, r)) + u" type " +
            IntToStr(static_cast<Integer>(Grid.GetCellType(col, r))) + u" empty " +
            IntToStr(Grid.GetCellEmpty(col, r) ? 1 : 0) + u" spantype " + IntToStr(Grid.GetNodeSpanType(r));
    shot.push_back(line);
  }
  shot.push_back(u"rows " + IntToStr(Grid.GetRowCount()) + u" all " + IntToStr(Grid.GetAllRowCount()));
  return shot;
}

std::string BinBytes(TNeoStringGrid& Grid) {
  TMemoryStream stream;
  Grid.SaveToBinStream(&stream);
  return std::string(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize()));
}

// A binary save's cells: what follows its head (which names the grid's window, one per grid).
std::string SavedCells(const std::string& Saved) {
  const std::size_t cells = Saved.find("TGridCellIO");
  EXPECT_NE(cells, std::string::npos);
  return cells == std::string::npos ? Saved : Saved.substr(cells);
}

std::string SavedCells(TNeoStringGrid& Grid) { return SavedCells(BinBytes(Grid)); }

// Every node on display takes its graphic and writes through it what it holds.
void TakeNodeGraphics(TNeoStringGrid& Grid) {
  for (Integer r = 0; r < Grid.GetRowCount(); ++r) {
    if (!Grid.IsNode(r)) continue;
    TCellGraphic* graphic = Grid.GetCellGraphic(Grid.GetNodeColumn(), r);
    ASSERT_NE(graphic, nullptr) << r;
    ASSERT_NE(graphic, NodeMark()) << r;
    graphic->SetCellIndex(graphic->GetCellIndex());
  }
}

// Every node on display gets properties of its own, the node mark kept.
void OwnNodeProperties(TNeoStringGrid& Grid) {
  for (Integer r = 0; r < Grid.GetRowCount(); ++r)
    if (Grid.IsNode(r)) Grid.GetCellProperties(Grid.GetNodeColumn(), r);
}

// The nodes on display whose cell holds a shared look, the node's state kept with the row.
Integer NodesKeptByRow(TNeoStringGrid& Grid) {
  Integer kept = 0;
  for (Integer r = 0; r < Grid.GetRowCount(); ++r)
    kept += Grid.IsNode(r) && IsSharedCellLook(Grid.GetGridObject(Grid.GetNodeColumn(), r));
  return kept;
}

class NodeState : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    const TGridTestLayout layout{.FormWidth = 900, .FormHeight = 500, .Bounds = {0, 0, 420, 480},
                                 .ColCount = Cols, .RowCount = Rows};
    MakeGrid(layout);
    TGridTestLayout second = layout;
    second.Bounds = {440, 0, 860, 480};
    Taken = AddGrid(second);
    Own = AddGrid(layout);
    // Column 1 holds 11 texts over the rows (each a group of its own), the others the row's own.
    for (TNeoStringGrid* grid : {G, Taken, Own})
      for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Cols; ++c) {
          const String text = IntToStr((r * 7 + c * 3) % 11);
          grid->SetCells(c, r, c == 1 ? text : text + u"-" + IntToStr(r));
        }
  }
  // Every grid: the same step; Taken's nodes then take their graphics, Own's properties of their
  // own.
  void Both(const std::function<void(TNeoStringGrid&)>& Step) {
    Step(*G);
    Step(*Taken);
    TakeNodeGraphics(*Taken);
    Step(*Own);
    OwnNodeProperties(*Own);
  }
  void ExpectAlike(const char* After) {
    EXPECT_EQ(NodeShot(*G), NodeShot(*Taken)) << After;
    EXPECT_EQ(SavedCells(*G), SavedCells(*Taken)) << After;
    EXPECT_EQ(NodeShot(*Own), NodeShot(*Taken)) << After;
    EXPECT_EQ(SavedCells(*Own), SavedCells(*Taken)) << After;
    EXPECT_EQ(NodesKeptByRow(*Own), 0) << After;
  }
  // The nodes the tests start from: a node over rows 2..9 holding one over 4..6, one over 12..17
  // that a child row inserted grows to 12..18, one over 20..22.
  void MakeTrees(TNeoStringGrid& Grid) {
    Grid.AddNode(2, 8);
    Grid.AddNode(4, 3);
    Grid.AddNode(12, 6);
    Grid.InsertChildRow(13, 1);
    Grid.AddNode(20, 3);
  }
  TNeoStringGrid* Taken = nullptr;
  TNeoStringGrid* Own = nullptr;
};

// The node's graphic, once taken, holds what the node held and what the grid answers; writing
// through it changes the answers, and the grid's own changes reach the graphic the caller keeps.
TEST_F(NodeState, AGraphicTakenHoldsTheNodesStateAndTheGridReadsIt) {
  MakeTrees(*G);
  G->ContractNode(4);
  struct TCase {
    Integer Row, Span, SubNodes, Made;
    bool Collapsed;
  };
  const TCase cases[] = {{2, 8, 0, 2, false}, {4, 3, 0, 4, true}, {12, 7, 1, 12, false}, {20, 3, 0, 20, false}};
  for (const TCase& c : cases) {
    const Integer row = G->RealToDisplRow(c.Row);
    EXPECT_EQ(G->St().HeldCellGraphic(0, row), NodeMark()) << c.Row;
    const std::vector<String> before = NodeShot(*G);
    EXPECT_EQ(G->GetNodeSpan(row), c.Span) << c.Row;
    EXPECT_EQ(G->GetSubNodeCount(row), c.SubNodes) << c.Row;
    EXPECT_EQ(G->GetNodeState(row), c.Collapsed) << c.Row;
    TCellGraphic* graphic = G->GetCellGraphic(0, row);
    ASSERT_NE(graphic, NodeMark()) << c.Row;
    EXPECT_EQ(graphic->GetCellType(), ctNode);
    EXPECT_EQ(graphic->GetCellIndex(), c.Span);
    EXPECT_EQ(graphic->GetCellErrFrom(), c.SubNodes);
    EXPECT_EQ(graphic->GetCellBoolean(), c.Collapsed);
    EXPECT_EQ(graphic->GetCellAngle(), c.Made);
    EXPECT_EQ(graphic->GetCellHAlign(), haBeforeText);
    EXPECT_EQ(graphic->GetCellVAlign(), vaCenter);
    EXPECT_EQ(graphic->GetCellVar(), Variant(-1));
    EXPECT_EQ(G->GetCellGraphic(0, row), graphic) << "the cell keeps the graphic it gave";
    EXPECT_EQ(NodeShot(*G), before) << c.Row;
  }
  // Written through: the grid answers what the graphic holds.
  const Integer row = G->RealToDisplRow(20);
  TCellGraphic* graphic = G->GetCellGraphic(0, row);
  graphic->SetCellIndex(2);
  graphic->SetCellErrFrom(5);
  EXPECT_EQ(G->GetNodeSpan(row), 2);
  EXPECT_EQ(G->GetSubNodeCount(row), 5);
  G->ContractNode(20);
  EXPECT_TRUE(graphic->GetCellBoolean());
  EXPECT_TRUE(G->IsHiddenRow(21));
  EXPECT_FALSE(G->IsHiddenRow(22)) << "the span written through the graphic ends the block";
  G->ExpandNode(20);
  EXPECT_FALSE(graphic->GetCellBoolean());
}

// A save reads a node's state without giving the cell a graphic, and writes what a taken graphic
// writes.
TEST_F(NodeState, SavesReadTheNodeWithoutTakingItsGraphic) {
  Both([this](TNeoStringGrid& Grid) {
    MakeTrees(Grid);
    Grid.ContractNode(12);
  });
  ExpectAlike("made");
  EXPECT_EQ(G->SaveToHTMLString(u""), Taken->SaveToHTMLString(u""));
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    if (G->IsNode(r)) {
      EXPECT_EQ(G->St().HeldCellGraphic(0, r), NodeMark()) << r;
    }
  }
}

// Each step on both grids, the taken grid's nodes taking their graphics after it: the two forms
// answer alike after every step and save the same bytes; a grid loaded from either save too.
TEST_F(NodeState, RowOperationsLeaveEveryFormAlike) {
  Both([this](TNeoStringGrid& Grid) { MakeTrees(Grid); });
  ExpectAlike("made");
  // The nodes without sub-nodes keep their state with their rows (the one a child row went into
  // holds a count the row does not keep).
  EXPECT_EQ(NodesKeptByRow(*G), 3);
  struct TStep {
    const char* Name;
    std::function<void(TNeoStringGrid&)> Run;
  };
  const TStep steps[] = {
      {"contract inner", [](TNeoStringGrid& g) { g.ContractNode(4); }},
      {"contract outer", [](TNeoStringGrid& g) { g.ContractNode(2); }},
      {"expand outer", [](TNeoStringGrid& g) { g.ExpandNode(2); }},
      {"child row", [](TNeoStringGrid& g) { g.InsertChildRow(21, 1); }},
      {"child row removed", [](TNeoStringGrid& g) { g.RemoveChildRow(g.RealToDisplRow(22)); }},
      {"row moved", [](TNeoStringGrid& g) { g.MoveRow(12, 1); }},
      {"rows inserted", [](TNeoStringGrid& g) { g.InsertRows(1, 2); }},
      {"rows removed", [](TNeoStringGrid& g) { g.RemoveRows(3, 1); }},
      {"contract all", [](TNeoStringGrid& g) { g.ContractAll(); }},
      {"column put after the nodes, contracted", [](TNeoStringGrid& g) { g.InsertCols(2, 1); }},
      {"expand all with it", [](TNeoStringGrid& g) { g.ExpandAll(); }},
      {"that column removed", [](TNeoStringGrid& g) { g.RemoveCols(2, 1); }},
      {"contract all again", [](TNeoStringGrid& g) { g.ContractAll(); }},
      {"column put before the nodes, contracted", [](TNeoStringGrid& g) { g.InsertCols(0, 1); }},
      {"that column removed too", [](TNeoStringGrid& g) { g.RemoveCols(0, 1); }},
      {"expand all", [](TNeoStringGrid& g) { g.ExpandAll(); }},
      {"rows swapped", [](TNeoStringGrid& g) { g.SwapRows(1, g.RealToDisplRow(20)); }},
      {"swapped back", [](TNeoStringGrid& g) { g.SwapRows(1, g.RealToDisplRow(20)); }},
      {"rows moved", [](TNeoStringGrid& g) { g.MoveRows(g.RealToDisplRow(20), 0, 2); }},
      {"sorted", [](TNeoStringGrid& g) { g.SortByColumn(2); }},
      {"node removed", [](TNeoStringGrid& g) { g.RemoveNode(g.DisplToRealRow(g.GetRowCount() - 4)); }},
      {"node added", [](TNeoStringGrid& g) { g.AddNode(1, 4); }},
      {"contract new", [](TNeoStringGrid& g) { g.ContractNode(1); }},
      {"rows cleared", [](TNeoStringGrid& g) { g.ClearRows(g.GetRowCount() - 6, 3); }},
  };
  for (const TStep& step : steps) {
    Both(step.Run);
    ExpectAlike(step.Name);
  }
  // Loaded back, the nodes answer as saved, the loaded grid saving the same bytes again.
  const std::string saved = BinBytes(*G);
  ASSERT_EQ(SavedCells(saved), SavedCells(*Taken));
  TNeoStringGrid* loaded = AddGrid({.FormWidth = 900, .FormHeight = 500, .Bounds = {0, 0, 420, 480},
                                    .ColCount = Cols, .RowCount = Rows});
  TMemoryStream stream;
  stream.WriteBuffer(saved.data(), static_cast<Integer>(saved.size()));
  stream.SetPosition(0);
  loaded->LoadFromBinStream(&stream);
  EXPECT_EQ(SavedCells(*loaded), SavedCells(saved));
  for (Integer r = 0; r < loaded->GetRowCount(); ++r) {
    EXPECT_EQ(loaded->IsNode(r), G->IsNode(r)) << r;
    EXPECT_EQ(loaded->GetNodeSpan(r), G->GetNodeSpan(r)) << r;
    EXPECT_EQ(loaded->GetNodeState(r), G->GetNodeState(r)) << r;
  }
  // Every node gone: nothing of a node is left in either form.
  Both([](TNeoStringGrid& g) { g.RemoveAllNodes(); });
  ExpectAlike("all removed");
  for (Integer r = 0; r < G->GetRowCount(); ++r) EXPECT_FALSE(G->IsNode(r)) << r;
}

// Grouping makes its headers' nodes with the node mark, their state kept with their rows; Group
// and Ungroup with every header's graphic or properties taken between them end as with none taken.
TEST_F(NodeState, GroupedHeadersAnswerAlikeTakenOrNot) {
  Both([](TNeoStringGrid& g) { g.Group(1); });
  Integer headers = 0;
  for (Integer r = 0; r < G->GetRowCount(); ++r) {
    if (!G->IsNode(r)) continue;
    ++headers;
    EXPECT_EQ(G->St().HeldCellGraphic(G->GetNodeColumn(), r), NodeMark()) << r;
    EXPECT_TRUE(IsSharedCellLook(G->GetGridObject(G->GetNodeColumn(), r))) << r;
  }
  EXPECT_EQ(headers, 11) << "a header for each of the 11 texts of column 1";
  ExpectAlike("grouped");
  EXPECT_EQ(G->SaveToHTMLString(u""), Taken->SaveToHTMLString(u""));
  Both([](TNeoStringGrid& g) { g.ContractAll(); });
  ExpectAlike("contracted");
  Both([](TNeoStringGrid& g) { g.ExpandAll(); });
  Both([](TNeoStringGrid& g) { g.UnGroup(); });
  ExpectAlike("ungrouped");
}

}  // namespace node_state_test
