// The grid demo's clipboard page as a person uses it, headless and on a real X server (Xvfb): Ctrl+A
// and Ctrl+C in the first window, Ctrl+V in the second, which grows to take the 1,000 x 10 cells.
// The PNGs stay under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace clipboard_demo_test {

class ClipboardShot : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb) {
    return RunDemo("--clipboard --report", Name, Actions, Xvfb);
  }
  // Dark (text) pixels in the screen rectangle [L, R) x [T, B).
  int Ink(int L, int T, int R, int B) const {
    int n = 0;
    for (int y = T; y < B; ++y)
      for (int x = L; x < R; ++x) {
        const COLORREF c = PixelToColorRef(Shot.Pixel(x, y));
        n += GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90 ? 1 : 0;
      }
    return n;
  }
};

void CopyPasteScenario(bool Xvfb) {
  const std::string suffix = Xvfb ? "Xvfb" : "";
  ClipboardShot before, after;
  // The second window's rows below its header, before and after the paste.
  ASSERT_TRUE(before.Run("ClipboardDemoBefore" + suffix + ".png", "target,click:0:1", Xvfb)) << before.Command;
  EXPECT_NE(before.Output.find("Rows=2 Cols=10 First= Last="), std::string::npos) << before.Output;
  ASSERT_TRUE(after.Run("ClipboardDemo" + suffix + ".png",
                        "source,click:0:1,key:ctrl+a,key:ctrl+c,target,click:0:1,key:ctrl+v", Xvfb))
      << after.Command;
  EXPECT_NE(after.Output.find("Rows=1001 Cols=10 First=R1C1 Last=R1000C10"), std::string::npos) << after.Output;
  EXPECT_GT(after.Ink(610, 100, 1150, 460), before.Ink(610, 100, 1150, 460) + 2000) << after.Command;
}

TEST(NeoGridClipboardDemo, HeadlessCopyInOneWindowPastesIntoTheOther) { CopyPasteScenario(false); }

TEST(NeoGridClipboardDemo, XvfbCopyInOneWindowPastesIntoTheOther) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  CopyPasteScenario(true);
}

}  // namespace clipboard_demo_test
