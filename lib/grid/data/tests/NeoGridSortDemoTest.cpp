// The grid demo's sort page as a person uses it, headless and on a real X server (Xvfb): a click
// on a header sorts by that column, a second click the other way, and the line under the grid
// tells the time. The PNGs stay under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace sort_demo_test {

class SortShot : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb) {
    return RunDemo("--sort --rows 5000 --report", Name, Actions, Xvfb);
  }
  // The texts of the report's First=, split at '|'.
  std::vector<std::string> First() const {
    std::vector<std::string> v;
    const auto at = Output.find("First=");
    if (at == std::string::npos) return v;
    std::string rest = Output.substr(at + 6, Output.find(" Status=", at) - at - 6);
    for (std::size_t p; (p = rest.find('|')) != std::string::npos; rest.erase(0, p + 1)) v.push_back(rest.substr(0, p));
    v.push_back(rest);
    return v;
  }
};

void ClickSortScenario(bool Xvfb) {
  const std::string suffix = Xvfb ? "Xvfb" : "";
  SortShot once, twice;
  ASSERT_TRUE(once.Run("SortDemo" + suffix + ".png", "click:1:0", Xvfb)) << once.Command;
  EXPECT_NE(once.Output.find("SortColumn=1 Direction=up"), std::string::npos) << once.Output;
  EXPECT_NE(once.Output.find("Status=Sorted by Word ascending in "), std::string::npos) << once.Output;
  const std::vector<std::string> up = once.First();
  ASSERT_EQ(up.size(), 5u) << once.Output;
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end())) << once.Output;
  EXPECT_EQ(up.front(), "Anna Berger") << once.Output;

  ASSERT_TRUE(twice.Run("SortDemoTwice" + suffix + ".png", "click:2:0,click:2:0", Xvfb)) << twice.Command;
  EXPECT_NE(twice.Output.find("SortColumn=2 Direction=down"), std::string::npos) << twice.Output;
  const std::vector<std::string> down = twice.First();
  ASSERT_EQ(down.size(), 5u) << twice.Output;
  for (std::size_t k = 1; k < down.size(); ++k) EXPECT_GE(std::stod(down[k - 1]), std::stod(down[k])) << twice.Output;
}

TEST(NeoGridSortDemo, HeadlessHeaderClicksSort) { ClickSortScenario(false); }

// The Date column holds month-first dates (M/D/YYYY): a header click sorts them by the day they
// name, both ways, not by their text.
TEST(NeoGridSortDemo, HeadlessDateColumnSortsByDay) {
  auto day = [](const std::string& Text) {
    int m = 0, d = 0, y = 0;
    EXPECT_EQ(std::sscanf(Text.c_str(), "%d/%d/%d", &m, &d, &y), 3) << Text;
    return (y * 100 + m) * 100 + d;
  };
  for (const bool twice : {false, true}) {
    SortShot shot;
    ASSERT_TRUE(shot.Run(twice ? "SortDemoDateDown.png" : "SortDemoDateUp.png", twice ? "click:3:0,click:3:0" : "click:3:0",
                         false))
        << shot.Command;
    const std::vector<std::string> dates = shot.First();
    ASSERT_EQ(dates.size(), 5u) << shot.Output;
    std::vector<int> days;
    for (const std::string& t : dates) days.push_back(day(t));
    if (twice)
      EXPECT_TRUE(std::is_sorted(days.rbegin(), days.rend())) << shot.Output;
    else
      EXPECT_TRUE(std::is_sorted(days.begin(), days.end())) << shot.Output;
    // The ends of the data's years: 1990 first going up, 2019 first going down.
    EXPECT_EQ(days.front() / 10000, twice ? 2019 : 1990) << shot.Output;
  }
}

TEST(NeoGridSortDemo, XvfbHeaderClicksSort) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ClickSortScenario(true);
}

}  // namespace sort_demo_test
