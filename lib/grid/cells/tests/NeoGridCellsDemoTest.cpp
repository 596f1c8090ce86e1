// The grid demo's cells page as a person uses it, headless and on a real X server (Xvfb): a click
// checks the first row's box, a click on a button reports it, and a disabled button reports
// nothing. The PNGs stay under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace cells_demo_test {

// The page's layout: the number column 40 pixels wide; rows of 30 pixels.
constexpr int NumberWidth = 40, RowH = 30;

class CellsShot : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb) {
    const std::filesystem::path out = std::filesystem::path(ZELK_TEST_OUTPUT) / Name;
    std::filesystem::remove(out);
    const std::string run = "'" + std::string(ZELK_NEOGRID_DEMO) + "' --cells --screenshot '" + out.string() + "'" +
                            (Actions.empty() ? "" : " --actions " + Actions);
    Command = Xvfb ? LeakSuppressions() + OnXvfb("-screen 0 1280x800x24") + run
                   : LeakSuppressions() + "ZELK_BACKEND=headless " + run;
    const TCommandRun demo = RunCommand(Command);
    Output = demo.Output;
    return demo.Succeeded() && Shot.LoadFromPng(out.string());
  }
  // Dark pixels in the check box column's cell of a row, left of its caption.
  int CheckInk(int Row) const {
    return Count(NumberWidth + 2, Row * RowH + 4, NumberWidth + 20, Row * RowH + RowH - 4, [](COLORREF C) {
      return GetRValue(C) < 90 && GetGValue(C) < 90 && GetBValue(C) < 90;
    });
  }
  std::string Output;
};

void ClickScenario(bool Xvfb) {
  CellsShot start, after;
  ASSERT_TRUE(start.Run(Xvfb ? "CellsDemoXvfb.png" : "CellsDemo.png", "", Xvfb)) << start.Command;
  // Row 3 starts checked, row 1 does not.
  EXPECT_GT(start.CheckInk(3), start.CheckInk(1));
  ASSERT_TRUE(after.Run(Xvfb ? "CellsDemoXvfbClicked.png" : "CellsDemoClicked.png", "click:1:1,click:7:1,click:7:4",
                        Xvfb))
      << after.Command;
  EXPECT_EQ(after.CheckInk(1), start.CheckInk(3));
  EXPECT_NE(after.Output.find("button 7 1"), std::string::npos) << after.Output;
  EXPECT_EQ(after.Output.find("button 7 4"), std::string::npos) << after.Output;
}

TEST(NeoGridCellsDemo, HeadlessClicksOnACheckBoxAndButtons) { ClickScenario(false); }

TEST(NeoGridCellsDemo, XvfbClicksOnACheckBoxAndButtons) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ClickScenario(true);
}

}  // namespace cells_demo_test
