// The grid demo's grid dropdown page: headless, the popup opens over its 1,000 rows and a click on
// row 10 takes that person; on a real X server (Xvfb) xdotool does the same with the pointer and
// the demo saves the screen with the popup open. Over 100,000 made-up names, typing "ab" into the
// open popup narrows it down to the names beginning with it, headless and under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

// The numbers after "Rows=" and the text after "Text=" of the demo's report.
struct TNarrowReport {
  std::string Text;
  long Rows = -1;
};

TNarrowReport ParseNarrowReport(const std::string& Output) {
  TNarrowReport r;
  const auto text = Output.find("Text=");
  const auto open = Output.find(" Open=");
  const auto rows = Output.find("Rows=");
  if (text != std::string::npos && open != std::string::npos) r.Text = Output.substr(text + 5, open - text - 5);
  if (rows != std::string::npos) r.Rows = std::strtol(Output.c_str() + rows + 5, nullptr, 10);
  return r;
}

TEST(GridDropDownDemo, HeadlessNarrowsAHundredThousandRows) {
  const std::string demo = "'" + std::string(ZELK_NEOGRID_DEMO) + "' --griddropdown --narrow --rows 100000 --report";
  const TCommandRun all = RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo + " --actions open");
  ASSERT_TRUE(all.Succeeded()) << all.Output;
  EXPECT_EQ(ParseNarrowReport(all.Output).Rows, 100000) << all.Output;
  const TCommandRun a = RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo + " --actions open,key:a");
  const TCommandRun ab = RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo + " --actions open,key:a,key:b");
  const TCommandRun back =
      RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo + " --actions open,key:a,key:b,key:backspace,key:backspace");
  ASSERT_TRUE(a.Succeeded() && ab.Succeeded() && back.Succeeded()) << a.Output << ab.Output << back.Output;
  const TNarrowReport ra = ParseNarrowReport(a.Output), rab = ParseNarrowReport(ab.Output);
  // About one name in 26 begins with a, one in 676 with ab.
  EXPECT_GT(ra.Rows, 2000) << a.Output;
  EXPECT_LT(ra.Rows, 6000) << a.Output;
  EXPECT_GT(rab.Rows, 50) << ab.Output;
  EXPECT_LT(rab.Rows, ra.Rows / 10) << ab.Output;
  EXPECT_EQ(rab.Text.substr(0, 2), "Ab") << "the first name left completes the text";
  EXPECT_EQ(ParseNarrowReport(back.Output).Rows, 100000) << back.Output;
}

// Typed into the open popup, a text no name begins with narrows it to no row: the edit shows the
// typed text, Backspace takes back one character (and the rows of the shorter text), and the page
// closes cleanly with the popup so narrowed.
TEST(GridDropDownDemo, HeadlessNarrowedToNoRowKeepsTheTypedTextAndCloses) {
  const std::string demo = "'" + std::string(ZELK_NEOGRID_DEMO) + "' --griddropdown --narrow --report";
  const TCommandRun none = RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo + " --actions open,type:M7");
  ASSERT_TRUE(none.Succeeded()) << none.Output;
  EXPECT_EQ(ParseNarrowReport(none.Output).Text, "M7") << none.Output;
  EXPECT_EQ(ParseNarrowReport(none.Output).Rows, 0) << none.Output;
  const TCommandRun back =
      RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless " + demo + " --actions open,type:M7,key:backspace");
  ASSERT_TRUE(back.Succeeded()) << back.Output;
  EXPECT_EQ(ParseNarrowReport(back.Output).Text, "M") << back.Output;
  EXPECT_GT(ParseNarrowReport(back.Output).Rows, 0) << back.Output;
}

TEST(GridDropDownDemo, XvfbTypingNarrowsAHundredThousandRows) {
  if (!HaveCommands("Xvfb xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  std::filesystem::create_directories(kGridDropDownOut);
  const std::string script = std::string(ZELK_TEST_DATA) + "/../griddropdown_narrow_x11.sh";
  ASSERT_EQ(Shell(OnXvfb("-screen 0 1024x768x24 -br") + "sh " + script + " " + ZELK_NEOGRID_DEMO + " " +
                  kGridDropDownOut),
            0);
  std::ostringstream log;
  long a = -1, ab = -1;
  for (const std::string& line : FileLines(kGridDropDownOut + "/narrow-log.txt")) {
    log << line << "\n";
    if (line.rfind("narrowed a ", 0) == 0) a = std::strtol(line.c_str() + 11, nullptr, 10);
    if (line.rfind("narrowed ab ", 0) == 0) ab = std::strtol(line.c_str() + 12, nullptr, 10);
  }
  EXPECT_GT(a, 2000) << log.str();
  EXPECT_GT(ab, 50) << log.str();
  EXPECT_LT(ab, a / 10) << log.str();
  TSurface capture(1, 1);
  ASSERT_TRUE(capture.LoadFromPng(kGridDropDownOut + "/GridDropDownXvfbNarrowed.png"));
  EXPECT_GT(NonDesktopPixels(capture, 30, 100, 320, 360), 20000);
}

}  // namespace
