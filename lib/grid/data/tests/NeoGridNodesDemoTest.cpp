// The grid demo's nodes page as a person uses it, headless and on a real X server (Xvfb): a click on
// a group's glyph expands it, Right and Left on a node row expand and contract it, a contracted
// group dragged by its fixed cell opens with its own rows where it lands. The PNGs stay
// under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace nodes_demo_test {

class NodesShot : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb) {
    return RunDemo("--nodes --report", Name, Actions, Xvfb);
  }
};

// Rows of 22 pixels under a header row of 22; the group glyph of level 1 lies 5 .. 15 pixels into
// column 0.
void ExpandContractScenario(bool Xvfb) {
  const std::string suffix = Xvfb ? "Xvfb" : "";
  NodesShot start, clicked, keyed;
  ASSERT_TRUE(start.Run("NodesDemo" + suffix + ".png", "", Xvfb)) << start.Command;
  EXPECT_NE(start.Output.find("RowCount=11 Row=1 Contracted=1,2,3,4,5,6,7,8,9,10"), std::string::npos) << start.Output;
  // The first group opens: its 19 rows show, the other groups move down.
  ASSERT_TRUE(clicked.Run("NodesDemoClicked" + suffix + ".png", "click-at:10:33", Xvfb)) << clicked.Command;
  EXPECT_NE(clicked.Output.find("RowCount=30 Row=1 Contracted=21,22,23,24,25,26,27,28,29"), std::string::npos)
      << clicked.Output;
  // Then its first subgroup closes from the keyboard and opens again; the second one closes.
  ASSERT_TRUE(keyed.Run("NodesDemoKeys" + suffix + ".png",
                        "click-at:10:33,click:1:2,key:left,key:right,key:left,click:1:3,key:left", Xvfb))
      << keyed.Command;
  EXPECT_NE(keyed.Output.find("RowCount=20 Row=3 Contracted=2,3,11,12,13,14,15,16,17,18,19"), std::string::npos)
      << keyed.Output;
  // The contracted first picture shows less text than the opened one.
  auto ink = [](const NodesShot& S) {
    return S.Count(60, 22, 300, 400, [](COLORREF C) { return GetRValue(C) < 90 && GetGValue(C) < 90 && GetBValue(C) < 90; });
  };
  EXPECT_GT(ink(clicked), ink(start));
}

TEST(NeoGridNodesDemo, HeadlessClickAndKeysExpandAndContract) { ExpandContractScenario(false); }

TEST(NeoGridNodesDemo, XvfbClickAndKeysExpandAndContract) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ExpandContractScenario(true);
}

// The first group, contracted, is dragged by its fixed cell from row 1 to row 4 and opened there:
// its 19 rows show under it, and the groups around it stay contracted.
void DragContractedGroupScenario(bool Xvfb) {
  NodesShot dragged;
  ASSERT_TRUE(dragged.Run(std::string("NodesDemoDragged") + (Xvfb ? "Xvfb" : "") + ".png",
                          "drag:45:31:45:97,click-at:10:99", Xvfb))
      << dragged.Command;
  EXPECT_NE(dragged.Output.find("RowCount=30 Row=1 Contracted=1,2,3,24,25,26,27,28,29"), std::string::npos)
      << dragged.Output;
}

TEST(NeoGridNodesDemo, HeadlessDraggedGroupOpensWithItsRows) { DragContractedGroupScenario(false); }

TEST(NeoGridNodesDemo, XvfbDraggedGroupOpensWithItsRows) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  DragContractedGroupScenario(true);
}

}  // namespace nodes_demo_test
