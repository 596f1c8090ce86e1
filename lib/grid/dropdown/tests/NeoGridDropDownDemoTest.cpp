// The grid demo's grid dropdown page: headless, the popup opens over its 1,000 rows and a click on
// row 10 takes that person; on a real X server (Xvfb) xdotool does the same with the pointer and
// the demo saves the screen with the popup open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/rtl/testsupport/Command.h"
#include "platform/win/Surface.h"

namespace {

const std::string kGridDropDownOut = std::string(ZELK_TEST_OUTPUT) + "/griddropdown-demo";

// Pixels of the screenshot that differ from the one at the bottom right (the desktop).
long NonDesktopPixels(const TSurface& Shot, int L, int T, int R, int B) {
  const std::uint32_t desktop = Shot.Pixel(Shot.Width() - 1, Shot.Height() - 1);
  long n = 0;
  for (int y = T; y < std::min(B, Shot.Height()); ++y)
    for (int x = L; x < std::min(R, Shot.Width()); ++x) n += Shot.Pixel(x, y) != desktop ? 1 : 0;
  return n;
}

TEST(GridDropDownDemo, HeadlessOpenAndClickRowTen) {
  std::filesystem::create_directories(kGridDropDownOut);
  const std::string shot = kGridDropDownOut + "/GridDropDownHeadless.png";
  const std::string open = kGridDropDownOut + "/GridDropDownHeadlessOpen.png";
  const std::string demo = "'" + std::string(ZELK_NEOGRID_DEMO) + "' --griddropdown --report";
  const TCommandRun opened =
      RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo + " --actions open --screenshot '" + open + "'");
  ASSERT_TRUE(opened.Succeeded()) << opened.Output;
  EXPECT_NE(opened.Output.find("Open=1"), std::string::npos) << opened.Output;
  const TCommandRun picked = RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo +
                                        " --actions open,click:1:10 --screenshot '" + shot + "'");
  ASSERT_TRUE(picked.Succeeded()) << picked.Output;
  EXPECT_NE(picked.Output.find("ItemIndex=9 Text=Ben Huber Open=0"), std::string::npos) << picked.Output;
  // The open popup covers the form below the edit; closed, the form shows there.
  TSurface withPopup(1, 1), closed(1, 1);
  ASSERT_TRUE(withPopup.LoadFromPng(open));
  ASSERT_TRUE(closed.LoadFromPng(shot));
  long differ = 0;
  for (int y = 100; y < 300; ++y)
    for (int x = 60; x < 300; ++x) differ += withPopup.Pixel(x, y) != closed.Pixel(x, y) ? 1 : 0;
  EXPECT_GT(differ, 5000);
}

TEST(GridDropDownDemo, XvfbPointerOpensAndTakesRowTen) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string script = std::string(ZELK_TEST_DATA) + "/../griddropdown_x11.sh";
  ASSERT_EQ(Shell(OnXvfb("-screen 0 1024x768x24 -br") + "sh " + script + " " + ZELK_NEOGRID_DEMO + " " +
                  kGridDropDownOut),
            0);
  std::ostringstream log;
  bool opened = false, selected = false;
  for (const std::string& line : FileLines(kGridDropDownOut + "/log.txt")) {
    log << line << "\n";
    opened = opened || line == "open";
    selected = selected || line == "select 9 Ben Huber";
  }
  EXPECT_TRUE(opened) << log.str();
  EXPECT_TRUE(selected) << log.str();
  TSurface capture(1, 1);
  ASSERT_TRUE(capture.LoadFromPng(kGridDropDownOut + "/GridDropDownXvfbOpen.png"));
  // The popup stands below the edit (the form at 20, 20; the edit 34 pixels down its client).
  EXPECT_GT(NonDesktopPixels(capture, 30, 100, 320, 360), 20000);
}

}  // namespace
