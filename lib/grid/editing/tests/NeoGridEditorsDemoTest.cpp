// The grid demo's editors page as a person uses it, by keys: F2 and typing into the text kinds,
// Enter and Tab to keep the text, Esc to bring the old one back, a character the kind refuses
// left out; typing and Up / Down in the spin kinds, Space in the check box and on the button; Up in
// the date pickers, Down and Enter in the custom row's popup list. Headless, and on a real X
// server (Xvfb) with the editor left open in the screenshot, which stays under the build folder
// for a person to look at; an open date editor with its calendar is compared with its golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace editors_demo_test {

// Rows of the page: one per editor kind in the order of TEditorType, after the header row.
constexpr const char* Keys =
    "key:f2,type:xyz,key:enter,"                  // edNormal (row 1)
    "click:1:12,key:f2,type:7a,key:tab,"          // edNumeric: the letter is refused
    "click:1:19,key:f2,type:ABC,key:enter,"       // edLowerCase
    "click:1:16,key:f2,type:zzz,key:escape,"      // edMixedCase: Esc keeps the old text
    "click:1:2,key:f2,type:40,key:up,key:enter,"  // edSpinEdit: typed, then stepped up
    "click:1:21,key:f2,key:down,key:tab,"         // edFloatSpinEdit: Tab opens the next row's spin
    "key:up,key:enter,"                           // edTimeSpinEdit: an hour on
    "click:1:23,key:f2,key:up,key:enter,"         // edDateSpinEdit: a month on
    "click:1:6,key:f2,key:space,key:enter,"       // edCheckBox: N toggled to Y
    "click:1:10,key:f2,key:space,"                // edButton: its click answers "Pressed"
    "click:1:3,key:f2,type:zz,key:enter";         // edComboEdit: no editor yet, read-only

class EditorsRun : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb) {
    const std::filesystem::path out = std::filesystem::path(ZELK_TEST_OUTPUT) / Name;
    std::filesystem::remove(out);
    const std::string run = "'" + std::string(ZELK_NEOGRID_DEMO) + "' --editors --report --screenshot '" +
                            out.string() + "' --actions " + Actions;
    Command = Xvfb ? LeakSuppressions() + OnXvfb("-screen 0 1280x800x24") + run
                   : LeakSuppressions() + "ZELK_BACKEND=headless " + run;
    const TCommandRun demo = RunCommand(Command);
    Output = demo.Output;
    return demo.Succeeded() && Shot.LoadFromPng(out.string());
  }
  bool Says(const std::string& Line) const { return Output.find(Line + "\n") != std::string::npos; }
  std::string Output;
};

void KeysScenario(bool Xvfb) {
  EditorsRun run;
  ASSERT_TRUE(run.Run(Xvfb ? "EditorsDemoXvfb.png" : "EditorsDemo.png",
                      std::string(Keys) + ",click:1:15,key:f2,type:open", Xvfb))
      << run.Command;
  EXPECT_TRUE(run.Says("edNormal=xyz")) << run.Output;
  EXPECT_TRUE(run.Says("edNumeric=7")) << run.Output;
  EXPECT_TRUE(run.Says("edLowerCase=abc")) << run.Output;
  EXPECT_TRUE(run.Says("edMixedCase=John Smith")) << run.Output;
  // The open editor of edCapital shows what was typed, the cell is written as it is typed.
  EXPECT_TRUE(run.Says("edCapital=OPEN")) << run.Output;
  EXPECT_TRUE(run.Says("edSpinEdit=41")) << run.Output;
  EXPECT_TRUE(run.Says("edFloatSpinEdit=1.40")) << run.Output;
  EXPECT_TRUE(run.Says("edTimeSpinEdit=9:15:00 AM")) << run.Output;
  EXPECT_TRUE(run.Says("edDateSpinEdit=7/1/2024")) << run.Output;
  EXPECT_TRUE(run.Says("edCheckBox=Y")) << run.Output;
  EXPECT_TRUE(run.Says("edButton=Pressed")) << run.Output;
  // Kinds without their editor yet keep their samples.
  EXPECT_TRUE(run.Says("edComboEdit=Berlin")) << run.Output;
}

TEST(NeoGridEditorsDemo, HeadlessKeysEditTheKinds) { KeysScenario(false); }

TEST(NeoGridEditorsDemo, XvfbKeysEditTheKinds) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  KeysScenario(true);
}

// The date rows and the edCustom row, each picked with the mouse and edited by keys: the date
// pickers step their focused field, the date-and-time row is reached with Down, and the custom
// row's popup list of colour names takes Down and Enter.
constexpr const char* DateKeys =
    "click:1:7,key:f2,key:up,key:enter,"                // edDateEdit: the month up
    "click:1:8,key:f2,key:up,key:enter,"                // edDateEditUpDown: the day up
    "click:1:9,key:f2,key:up,key:enter,"                // edTimeEdit: the hour up
    "click:1:26,key:f2,key:down,key:enter,"             // edCustom: Green to Blue in the popup
    "click:1:28,key:down,key:f2,key:up,key:enter,"      // edDateTimeEdit: the month up
    "click:1:7,key:f2,key:f4";                          // left open with its calendar dropped

void DateScenario(bool Xvfb) {
  EditorsRun run;
  ASSERT_TRUE(run.Run(Xvfb ? "EditorsDemoDatesXvfb.png" : "EditorsDemoDates.png", DateKeys, Xvfb)) << run.Command;
  EXPECT_TRUE(run.Says("edDateEdit=6/1/2024")) << run.Output;
  EXPECT_TRUE(run.Says("edDateEditUpDown=5/3/2024")) << run.Output;
  EXPECT_TRUE(run.Says("edTimeEdit=1:30:00 PM")) << run.Output;
  EXPECT_TRUE(run.Says("edCustom=Blue")) << run.Output;
  EXPECT_TRUE(run.Says("edDateTimeEdit=6/1/2024 12:30:00 PM")) << run.Output;
}

TEST(NeoGridEditorsDemo, HeadlessKeysEditTheDateAndCustomRows) { DateScenario(false); }

TEST(NeoGridEditorsDemo, XvfbKeysEditTheDateAndCustomRows) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  DateScenario(true);
}

// The date editor open on its cell with the calendar dropped below it (headless: the clock, and
// so today's mark, is the back end's own).
TEST(NeoGridEditorsDemo, AnOpenDateEditorWithItsCalendarMatchesItsGolden) {
  EditorsRun run;
  ASSERT_TRUE(run.Run("EditorsDemoDateDropped.png", "click:1:7,key:f2,key:f4", false)) << run.Command;
  TSurface golden(1, 1);
  ASSERT_TRUE(golden.LoadFromPng(std::string(ZELK_TEST_DATA) + "/editors-date-dropped.png"));
  ASSERT_EQ(run.Shot.Width(), golden.Width());
  ASSERT_EQ(run.Shot.Height(), golden.Height());
  int off = 0;
  for (int y = 0; y < golden.Height(); ++y)
    for (int x = 0; x < golden.Width(); ++x)
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((run.Shot.Pixel(x, y) >> shift) & 0xFF) -
                     static_cast<int>((golden.Pixel(x, y) >> shift) & 0xFF)) > 2) {
          ++off;
          break;
        }
  EXPECT_EQ(off, 0) << "see " << ZELK_TEST_OUTPUT << "/EditorsDemoDateDropped.png";
}

}  // namespace editors_demo_test
