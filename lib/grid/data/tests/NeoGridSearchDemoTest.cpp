// The grid demo's search page as a person uses it on a real X server (Xvfb) over a million rows,
// and headless over a hundred thousand: "ab" typed into the search footer's edit and Enter pressed
// twice reach the third match and label it "3 of n". The PNGs stay under the build folder for a
// person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace search_demo_test {

// The number after Key= in the report ("" when absent).
std::string Field(const std::string& Output, const std::string& Key) {
  const auto at = Output.find(Key + "=");
  if (at == std::string::npos) return {};
  const auto from = at + Key.size() + 1;
  return Output.substr(from, Output.find_first_of(" \n", from) - from);
}

void TypeAndStepScenario(bool Xvfb) {
  TGridDemoShot shot;
  const std::string name = Xvfb ? "SearchDemoXvfb.png" : "SearchDemo.png";
  // On the X server the page's million rows; headless a tenth of them keeps the run short.
  const std::string rows = Xvfb ? "" : " --rows 100000";
  ASSERT_TRUE(shot.RunDemo("--search --report" + rows, name, "type:ab,key:enter,key:enter", Xvfb))
      << shot.Command << shot.Output;
  EXPECT_EQ(Field(shot.Output, "Text"), "ab") << shot.Output;
  // "Label=3 of N": the label's words are split by blanks in the report.
  const auto at = shot.Output.find("Label=3 of ");
  ASSERT_NE(at, std::string::npos) << shot.Output;
  const long total = std::strtol(shot.Output.c_str() + at + 11, nullptr, 10);
  EXPECT_GT(total, Xvfb ? 100000 : 10000) << shot.Output;   // "ab" is one syllable of eight in the words
  EXPECT_LT(total, Xvfb ? 1000000 : 100000) << shot.Output;
  EXPECT_EQ(Field(shot.Output, "Col"), "1") << shot.Output;
  EXPECT_GT(std::stol(Field(shot.Output, "Row")), 2) << shot.Output;
  // The footer shows at the bottom of the grid: its top line in the grid-line colour, the panel's
  // white below it.
  int white = shot.Count(0, 380, 600, 440, [](COLORREF C) { return C == RGB(255, 255, 255); });
  EXPECT_GT(white, 1000);
}

TEST(NeoGridSearchDemo, HeadlessTypeAndStep) { TypeAndStepScenario(false); }

TEST(NeoGridSearchDemo, XvfbTypeAndStep) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TypeAndStepScenario(true);
}

}  // namespace search_demo_test
