// The demo programs that scripts/demo lists, each started as a user starts it, on a real X server
// (Xvfb): the list names every demo the build makes, each demo prints its options for --help, and
// each window shows what the demo's line in the list says rather than a blank form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/testsupport/Command.h"
#include "platform/win/Surface.h"
#include "platform/win/WinUser.h"

namespace demos_test {

struct TListedDemo {
  std::string Name, Folder, Shows;
};

// scripts/demos.txt: name, folder in the build, what the demo shows.
std::vector<TListedDemo> ListedDemos() {
  std::vector<TListedDemo> demos;
  std::ifstream in(ZELK_DEMO_LIST);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    TListedDemo d;
    words >> d.Name >> d.Folder >> std::ws;
    std::getline(words, d.Shows);
    demos.push_back(d);
  }
  return demos;
}

// The programs the build made, by name (written by the build beside this test).
std::map<std::string, std::string> BuiltDemos() {
  std::map<std::string, std::string> programs;
  std::ifstream in(ZELK_DEMO_PROGRAMS);
  for (std::string name, path; in >> name >> path;) programs[name] = path;
  return programs;
}

// A rectangle of the screenshot, right and bottom excluded.
struct TArea {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// The box around every pixel that is not the black of the server's root window: the demo's windows.
TArea WindowsArea(TSurface& AShot) {
  TArea a{AShot.Width(), AShot.Height(), 0, 0};
  for (int y = 0; y < AShot.Height(); ++y)
    for (int x = 0; x < AShot.Width(); ++x)
      if ((AShot.Pixel(x, y) & 0xFFFFFF) != 0) {
        a.Left = std::min(a.Left, x);
        a.Top = std::min(a.Top, y);
        a.Right = std::max(a.Right, x + 1);
        a.Bottom = std::max(a.Bottom, y + 1);
      }
  return a;
}

// The area inside the frame and below the caption of the window (or of the first of several windows)
// that the screen shows at AWindows: what the demo itself draws, a blank form only its face.
TArea ClientArea(TArea AWindows) {
  const int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
  return {AWindows.Left + frameX, AWindows.Top + frameY + GetSystemMetrics(SM_CYCAPTION), AWindows.Right - frameX,
          AWindows.Bottom - frameY};
}

// What a region of the screen holds: its most frequent colour, the share of the other pixels and
// how many colours it has.
struct TInk {
  std::uint32_t Background = 0;
  double Share = 0;
  std::size_t Colours = 0;
  std::map<std::uint32_t, int> Counts;
};

TInk InkOf(TSurface& AShot, TArea AArea) {
  TInk ink;
  for (int y = AArea.Top; y < AArea.Bottom; ++y)
    for (int x = AArea.Left; x < AArea.Right; ++x) ++ink.Counts[AShot.Pixel(x, y) & 0xFFFFFF];
  int most = 0;
  for (const auto& [colour, n] : ink.Counts)
    if (n > most) {
      most = n;
      ink.Background = colour;
    }
  const double all = static_cast<double>(AArea.Width()) * AArea.Height();
  ink.Share = all > 0 ? 1.0 - most / all : 0;
  ink.Colours = ink.Counts.size();
  return ink;
}

// How a demo is started for the test and what its window must show beyond "not blank".
struct TDemoCheck {
  std::string Arguments;                  // after --screenshot FILE
  double MinShare;                        // of the client area's pixels that are not its background
  std::size_t MinColours;                 // distinct colours in the client area
  std::vector<std::uint32_t> Colours;     // colours (0xRRGGBB) that must be on the screen
  std::string Says;                       // what the demo prints on standard output, if anything
};

// Per demo, about half of what its window showed when it was written: a blank form has a share and
// colours near none. Beyond that, what its line in the list names: the dropdown demo reports its
// calculator and shows the item selector's six colour boxes, the markup page of render-demo its
// yellow band, the gallery's gradients thousands of colours, win-demo its red square and blue
// ellipse, the class library's grid where three pages down took it.
const std::map<std::string, TDemoCheck>& Checks() {
  static const std::map<std::string, TDemoCheck> checks = {
      {"neogrid_demo", {"--rows 1000", 0.20, 200, {}, ""}},
      {"datetimepicker_demo", {"", 0.12, 100, {}, ""}},
      {"dropdown_demo",
       {"--items 50 --log", 0.15, 200, {0xFF0000, 0x008000, 0x0000FF, 0xFFFF00, 0x800080, 0x008080}, "calculator 10"}},
      {"render-demo", {"", 0.18, 500, {0xFFFF00}, ""}},
      {"graphics_gallery", {"", 0.20, 2000, {}, ""}},
      {"ui-demo", {"", 0.15, 200, {}, ""}},
      {"grid-demo", {"--rows 20000", 0.12, 100, {}, "top row 58"}},
      {"picker-demo", {"", 0.18, 200, {}, ""}},
      {"win-demo", {"", 0.12, 100, {0xDC1E1E, 0x1E3CDC}, ""}},
  };
  return checks;
}

const std::string kDemoShots = std::string(ZELK_TEST_OUTPUT) + "/demos";

TEST(Demos, TheListNamesEveryBuiltDemoWhereScriptsDemoLooksForIt) {
  const std::vector<TListedDemo> listed = ListedDemos();
  const std::map<std::string, std::string> built = BuiltDemos();
  ASSERT_FALSE(listed.empty());
  std::set<std::string> names;
  for (const TListedDemo& d : listed) {
    SCOPED_TRACE(d.Name);
    EXPECT_TRUE(names.insert(d.Name).second) << "listed twice";
    EXPECT_FALSE(d.Shows.empty());
    ASSERT_TRUE(built.count(d.Name)) << "the build makes no such program";
    EXPECT_EQ(std::filesystem::path(built.at(d.Name)),
              std::filesystem::path(ZELK_BUILD_DIR) / d.Folder / d.Name);
    EXPECT_TRUE(Checks().count(d.Name)) << "no check for what it shows";
  }
  // scripts/demo alone prints the same list, one demo a line with what it shows.
  const TCommandRun said = RunCommand("'" + std::string(ZELK_DEMO_SCRIPT) + "'");
  ASSERT_EQ(said.Status, 0);
  std::istringstream lines(said.Output);
  for (const TListedDemo& d : listed) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << d.Name;
    EXPECT_EQ(line.substr(0, line.find(' ')), d.Name);
    EXPECT_NE(line.find(d.Shows), std::string::npos) << line;
  }
  const TCommandRun unknown = RunCommand("'" + std::string(ZELK_DEMO_SCRIPT) + "' no-such-demo 2>&1");
  EXPECT_TRUE(unknown.Failed());
  EXPECT_NE(unknown.Output.find("no demo named 'no-such-demo'"), std::string::npos) << unknown.Output;
}

TEST(Demos, HelpListsTheOptionsAndAnUnknownOptionIsRefused) {
  for (const TListedDemo& d : ListedDemos()) {
    SCOPED_TRACE(d.Name);
    const std::string program = "'" + BuiltDemos()[d.Name] + "'";
    const TCommandRun help = RunCommand("env -u DISPLAY " + LeakSuppressions() + program + " --help 2>&1");
    EXPECT_EQ(help.Status, 0) << help.Output;
    EXPECT_EQ(help.Output.rfind(d.Name + ": ", 0), 0u) << help.Output;
    EXPECT_NE(help.Output.find("usage: " + d.Name), std::string::npos) << help.Output;
    EXPECT_NE(help.Output.find("--screenshot FILE"), std::string::npos) << help.Output;
    const TCommandRun wrong = RunCommand("env -u DISPLAY " + LeakSuppressions() + program + " --no-such-option 2>&1");
    EXPECT_TRUE(wrong.Failed()) << wrong.Output;
    EXPECT_NE(wrong.Output.find("unknown option '--no-such-option'"), std::string::npos) << wrong.Output;
  }
}

TEST(Demos, EachWindowShowsWhatItsLineSays) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  std::filesystem::create_directories(kDemoShots);
  const std::map<std::string, std::string> built = BuiltDemos();
  for (const TListedDemo& d : ListedDemos()) {
    SCOPED_TRACE(d.Name + ": " + d.Shows);
    const TDemoCheck& check = Checks().at(d.Name);
    const std::string shot = kDemoShots + "/" + d.Name + ".png";
    std::filesystem::remove(shot);
    const std::string cmd = LeakSuppressions() + OnXvfb("-screen 0 1280x1024x24 -br") + "'" + built.at(d.Name) +
                            "' --screenshot '" + shot + "' " + check.Arguments;
    const TCommandRun said = RunCommand(cmd);
    ASSERT_EQ(said.Status, 0) << cmd << "\n" << said.Output;
    if (!check.Says.empty()) {
      EXPECT_NE(said.Output.find(check.Says), std::string::npos) << said.Output;
    }
    TSurface screen;
    ASSERT_TRUE(screen.LoadFromPng(shot));
    const TArea windows = WindowsArea(screen);
    ASSERT_GT(windows.Width(), 200);
    ASSERT_GT(windows.Height(), 150);
    const TInk ink = InkOf(screen, ClientArea(windows));
    EXPECT_GE(ink.Share, check.MinShare) << "a blank form";
    EXPECT_GE(ink.Colours, check.MinColours);
    for (std::uint32_t colour : check.Colours)
      EXPECT_GT(ink.Counts.count(colour) ? ink.Counts.at(colour) : 0, 30) << std::hex << colour;
  }
}

}  // namespace demos_test
