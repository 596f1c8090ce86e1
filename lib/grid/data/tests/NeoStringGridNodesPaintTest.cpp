// A two-level tree painted headless against its golden pictures: an open outer node holding an
// open and a contracted inner node, in the XP and the flat node looks at 100 % and 150 %.
#include <gtest/gtest.h>

#include <string>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "platform/win/Headless.h"

namespace nodes_paint_test {

class NodesPaint : public TGridTest<> {};

TEST_F(NodesPaint, TwoLevelTreeWithAContractedNodeMatchesItsGoldenPictures) {
  struct Case {
    TNodeType Type;
    int Dpi;
    const char* Name;
  };
  for (const Case& c : {Case{cnXP, 96, "nodes-tree-xp-100.png"}, Case{cnXP, 144, "nodes-tree-xp-150.png"},
                        Case{cnFlat, 96, "nodes-tree-flat-100.png"}, Case{cnFlat, 144, "nodes-tree-flat-150.png"}}) {
    SCOPED_TRACE(c.Name);
    Form = nullptr;
    Headless::SetDpi(c.Dpi);
    MakeGrid({.FormWidth = 320, .FormHeight = 260, .Bounds = {0, 0, 300, 240}, .ColCount = 3, .RowCount = 12});
    ShowGrid();
    Headless::SetDpi(96);
    G->GetCellNode()->SetNodeType(c.Type);
    G->SetColWidths(0, 48 * c.Dpi / 96);
    G->SetColWidths(1, 64 * c.Dpi / 96);
    G->SetColWidths(2, 64 * c.Dpi / 96);
    for (Integer r = 1; r < 12; ++r) {
      G->SetCells(1, r, u"Row " + IntToStr(r));
      G->SetCells(2, r, IntToStr(r * 11));
    }
    // Rows 1 .. 9 under the outer node; 2 .. 4 and 5 .. 7 under the inner ones, the second closed.
    G->AddNode(1, 9);
    G->AddNode(2, 3);
    G->AddNode(5, 3);
    G->ContractNode(5);
    ASSERT_EQ(G->GetRowCount(), 10);
    ShowGrid();
    ExpectWindowMatchesGolden(G->GetHandle(), std::string(ZELK_TEST_DATA) + "/" + c.Name, c.Name);
  }
}

}  // namespace nodes_paint_test
