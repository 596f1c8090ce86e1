// The grid demo's filter page with its header's filter buttons: a click on the button of the Word
// column over 100,000 rows opens the column's value list below the header, a click on the desktop
// closes it, a click on a value filters; the same with the check list. Headless the screenshots
// are compared with goldens; on a real X server (Xvfb) the list opens and closes as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace demo_filter_dropdown_test {

// The last report line's fields.
struct TDropDownState {
  int Shown = -1;
  int List = -1;
  int Items = -1;
  std::string Filter;
};

class DropDownShot : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb) {
    Out = (std::filesystem::path(ZELK_TEST_OUTPUT) / Name).string();
    std::filesystem::remove(Out);
    const std::string run = "'" + std::string(ZELK_NEOGRID_DEMO) + "' --filter --rows 100000 --report --screenshot '" +
                            Out + "' --actions " + Actions;
    Command = LeakSuppressions() + (Xvfb ? OnXvfb("-screen 0 1024x768x24") : std::string("ZELK_BACKEND=headless ")) + run;
    const TCommandRun demo = RunCommand(Command);
    if (!demo.Succeeded()) return false;
    std::istringstream lines(demo.Output);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      TDropDownState s;
      for (std::string w; words >> w;) {
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        if (key == "Shown") s.Shown = std::stoi(value);
        if (key == "List") s.List = std::stoi(value);
        if (key == "Items") s.Items = std::stoi(value);
        if (key == "Filter") s.Filter = value;
      }
      if (s.Shown >= 0) Last = s;
    }
    return Shot.LoadFromPng(Out);
  }
  std::string Out;
  TDropDownState Last;
};

// The form's client area as the screenshot shows it, compared with a golden picture.
void ExpectGolden(const DropDownShot& Shot, const std::string& Golden) {
  TSurface want(1, 1);
  ASSERT_TRUE(want.LoadFromPng(std::string(ZELK_TEST_DATA) + "/" + Golden))
      << "no golden picture " << Golden << "; this run's is " << Shot.Out;
  ASSERT_EQ(Shot.Shot.Width(), want.Width());
  ASSERT_EQ(Shot.Shot.Height(), want.Height());
  long off = 0;
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x) off += Shot.Shot.Pixel(x, y) != want.Pixel(x, y) ? 1 : 0;
  EXPECT_EQ(off, 0) << Golden << " differs; see " << Shot.Out;
}

TEST(NeoGridDemoFilterDropDown, ListOpensBelowHeaderAndValueFilters) {
  DropDownShot open;
  ASSERT_TRUE(open.Run("NeoGridDemoFilterList.png", "filter-button:1", false)) << open.Command;
  EXPECT_EQ(open.Last.List, 1);
  EXPECT_GT(open.Last.Items, 100);
  EXPECT_EQ(open.Last.Shown, 100000);
  ExpectGolden(open, "demo-filter-list.png");
  // A click on the desktop closes it, nothing filtered.
  DropDownShot closed;
  ASSERT_TRUE(closed.Run("NeoGridDemoFilterListClosed.png", "filter-button:1,click-at:900:600", false))
      << closed.Command;
  EXPECT_EQ(closed.Last.List, 0);
  EXPECT_EQ(closed.Last.Shown, 100000);
  // Down twice and Enter: the second value filters the column.
  DropDownShot chosen;
  ASSERT_TRUE(chosen.Run("NeoGridDemoFilterListChosen.png", "filter-button:1,key:down,key:enter", false))
      << chosen.Command;
  EXPECT_EQ(chosen.Last.List, 0);
  EXPECT_GT(chosen.Last.Shown, 0);
  EXPECT_LT(chosen.Last.Shown, 1000);
}

TEST(NeoGridDemoFilterDropDown, CheckListShot) {
  DropDownShot check;
  ASSERT_TRUE(check.Run("NeoGridDemoFilterCheckList.png", "checklist,filter-button:1,key:space,key:down,key:down,key:space", false))
      << check.Command;
  EXPECT_EQ(check.Last.List, 1);
  EXPECT_GT(check.Last.Shown, 0);
  EXPECT_LT(check.Last.Shown, 1000);
  ExpectGolden(check, "demo-filter-checklist.png");
}

TEST(NeoGridDemoFilterDropDown, XvfbListOpensAndDesktopClickCloses) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  DropDownShot open;
  ASSERT_TRUE(open.Run("NeoGridDemoFilterListXvfb.png", "filter-button:1", true)) << open.Command;
  EXPECT_EQ(open.Last.List, 1);
  DropDownShot closed;
  ASSERT_TRUE(closed.Run("NeoGridDemoFilterListXvfbClosed.png", "filter-button:1,click-at:900:600", true))
      << closed.Command;
  EXPECT_EQ(closed.Last.List, 0);
}

}  // namespace demo_filter_dropdown_test
