// The grid demo's grouping page as a person sees it, headless and on a real X server (Xvfb): 100,000
// rows grouped on their region with sums in the summary rows, every group contracted. The PNGs stay under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/ui/Graphics.h"

namespace group_demo_test {

void GroupScenario(bool Xvfb) {
  TGridDemoShot shot;
  ASSERT_TRUE(shot.RunDemo("--group --rows 100000 --report", Xvfb ? "GroupDemoXvfb.png" : "GroupDemo.png", "", Xvfb))
      << shot.Command << "\n" << shot.Output;
  // 1,000 regions of 100 rows; the first group's sum of (r * 37) mod 1000 over rows 1 .. 100.
  EXPECT_NE(shot.Output.find("GroupColumn=2 Contracted=1000 FirstSum=48850.00"), std::string::npos) << shot.Output;
  // Below the current row (the first header) the rows alternate: a merged header painted in the
  // button face colour across the grid, then its group's summary in the tooltip colour.
  const COLORREF face = ColorToRGB(clBtnFace), info = ColorToRGB(clInfoBk);
  EXPECT_GT(shot.Count(60, 68, 260, 86, [&](COLORREF C) { return C == face; }), 2000);
  EXPECT_GT(shot.Count(200, 90, 260, 108, [&](COLORREF C) { return C == info; }), 500);
}

TEST(NeoGridGroupDemo, HeadlessGroupsWithSummaries) { GroupScenario(false); }

TEST(NeoGridGroupDemo, XvfbGroupsWithSummaries) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  GroupScenario(true);
}

}  // namespace group_demo_test
