// The grid demo's filter page as a person uses it: typing into the search box narrows a grid of a
// million rows down one character at a time, and deleting characters brings the rows back, headless
// and on a real X server (Xvfb). The screenshots stay under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace demo_filter_test {

// One state line of the filter page.
struct TFilterState {
  int Shown = -1;
  int Hidden = -1;
  std::string Filter;
};

class FilterShot : public TGridDemoShot {
public:
  // Runs the filter page over Rows rows with the actions; false when it failed. Lines keeps the
  // state after each change of the box, then the state at the end.
  bool Run(const std::string& Name, int Rows, const std::string& Actions, bool Xvfb) {
    const std::filesystem::path out = std::filesystem::path(ZELK_TEST_OUTPUT) / Name;
    std::filesystem::remove(out);
    const std::string run = "'" + std::string(ZELK_NEOGRID_DEMO) + "' --filter --rows " + std::to_string(Rows) +
                            " --report --screenshot '" + out.string() + "' --actions " + Actions;
    Command = LeakSuppressions() + (Xvfb ? OnXvfb("-screen 0 1024x768x24") : std::string("ZELK_BACKEND=headless ")) + run;
    const TCommandRun demo = RunCommand(Command);
    if (!demo.Succeeded()) return false;
    std::istringstream lines(demo.Output);
    for (std::string line; std::getline(lines, line);) {
      TFilterState s;
      std::istringstream words(line);
      for (std::string w; words >> w;) {
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        if (key == "Shown") s.Shown = std::stoi(value);
        if (key == "Hidden") s.Hidden = std::stoi(value);
        if (key == "Filter") s.Filter = value;
      }
      if (s.Shown >= 0) Lines.push_back(s);
    }
    return Shot.LoadFromPng(out.string());
  }

  std::vector<TFilterState> Lines;
};

// a, ab, abc, back to ab: the c step alone is undone; the shot shows the rows of "ab".
TEST(NeoGridDemoFilter, XvfbTypingNarrowsAMillionRowsDownAndDeletingUndoesOneStep) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  FilterShot shot;
  ASSERT_TRUE(shot.Run("NeoGridDemoFilterAbXvfb.png", 1000000, "key:a,key:b,key:c,key:backspace", true)) << shot.Command;
  ASSERT_EQ(shot.Lines.size(), 5u) << shot.Command;
  const TFilterState &a = shot.Lines[0], &ab = shot.Lines[1], &abc = shot.Lines[2], &back = shot.Lines[3];
  EXPECT_EQ(a.Filter, "*a*");
  EXPECT_EQ(ab.Filter, "*ab*");
  EXPECT_EQ(abc.Filter, "*abc*");
  EXPECT_GT(ab.Shown, abc.Shown);
  EXPECT_GT(a.Shown, ab.Shown);
  EXPECT_GT(ab.Shown, 0);
  EXPECT_EQ(a.Shown + a.Hidden, 1000000);
  EXPECT_EQ(back.Shown, ab.Shown);
  EXPECT_EQ(back.Hidden, ab.Hidden);
}

TEST(NeoGridDemoFilter, DeletingEveryCharacterBringsEveryRowBack) {
  FilterShot shot;
  ASSERT_TRUE(shot.Run("NeoGridDemoFilterNone.png", 10000, "key:a,key:b,key:backspace,key:backspace", false))
      << shot.Command;
  ASSERT_EQ(shot.Lines.size(), 5u) << shot.Command;
  EXPECT_LT(shot.Lines[1].Shown, shot.Lines[0].Shown);
  EXPECT_EQ(shot.Lines[2].Shown, shot.Lines[0].Shown);
  EXPECT_EQ(shot.Lines[4].Shown, 10000);
  EXPECT_EQ(shot.Lines[4].Hidden, 0);
  EXPECT_EQ(shot.Lines[4].Filter, "");
}

}  // namespace demo_filter_test
