// The grid demo under four style presets on a real X server (Xvfb): Office 2007 Luna, Windows
// Vista, Office 2016 White and Office 2019 White with an application colour. The PNGs stay under
// the build folder for a person to look at; the checks read the header row and the grid lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"
#include "platform/win/Surface.h"
#include "platform/win/WinUser.h"

namespace grid_styles_demo_test {

// The demo's column starts and row height (columns 50, 50, 120, ...; rows of 22 pixels).
constexpr int Col3 = 220, Col4 = 300, RowH = 22;

class TStyleShot : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Options) {
    std::filesystem::path out = std::filesystem::path(ZELK_TEST_OUTPUT) / Name;
    std::filesystem::remove(out);
    Command = LeakSuppressions() + OnXvfb("-screen 0 1024x768x24") + "'" + std::string(ZELK_NEOGRID_DEMO) +
              "' --screenshot '" + out.string() + "' " + Options;
    if (!RunCommand(Command).Succeeded()) return false;
    return Shot.LoadFromPng(out.string());
  }
};

// Exactly the colour (a BGR TColor value).
std::function<bool(COLORREF)> Is(unsigned Bgr) {
  return [Bgr](COLORREF C) { return C == RGB(Bgr & 0xFF, (Bgr >> 8) & 0xFF, (Bgr >> 16) & 0xFF); };
}

// Pixels of a blank stretch of column 4's header (no text there), rows 2 to 16.
int HeaderPixels(const TStyleShot& S, const std::function<bool(COLORREF)>& Pred) {
  return S.Count(Col4 + 60, 2, Col4 + 85, 17, Pred);
}
// Pixels of the fixed line under column 4's header.
int HeaderLinePixels(const TStyleShot& S, unsigned Bgr) { return S.Count(Col4 + 10, RowH - 1, Col4 + 80, RowH, Is(Bgr)); }

TEST(NeoGridStylesDemo, FourPresetsOnXvfb) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TStyleShot luna, vista, white2016, white2019;
  ASSERT_TRUE(luna.Run("NeoGridStyleOffice2007Luna.png", "--style 4")) << luna.Command;
  ASSERT_TRUE(vista.Run("NeoGridStyleWindowsVista.png", "--style 10")) << vista.Command;
  ASSERT_TRUE(white2016.Run("NeoGridStyleOffice2016White.png", "--style 21")) << white2016.Command;
  ASSERT_TRUE(white2019.Run("NeoGridStyleOffice2019White.png", "--style 24 --app-color D77800")) << white2019.Command;

  // Luna's header runs from $FBF9F6 down to $E8DBD2: bluish, darker at the bottom than at the top;
  // its fixed lines are $D1BBA4.
  COLORREF top = luna.At(Col4 + 70, 1), bottom = luna.At(Col4 + 70, 17);
  EXPECT_GT(GetBValue(bottom), GetRValue(bottom) + 8);
  EXPECT_GT(GetRValue(top), GetRValue(bottom));
  EXPECT_EQ(HeaderLinePixels(luna, 0xD1BBA4), 70);
  // Vista: a white upper half, then the mirror gradient from $FAF8F7 to $F4F2F1; lines $D4D2D1.
  EXPECT_EQ(vista.At(Col4 + 70, 3), RGB(255, 255, 255));
  EXPECT_LT(GetRValue(vista.At(Col4 + 70, 14)), 0xFA);
  EXPECT_EQ(HeaderLinePixels(vista, 0xD4D2D1), 70);
  // Office 2016 White and Office 2019 White: all-white headers over their own fixed lines.
  EXPECT_EQ(HeaderPixels(white2016, Is(0xFFFFFF)), 25 * 15);
  EXPECT_EQ(HeaderLinePixels(white2016, 0xD5D5D5), 70);
  EXPECT_EQ(HeaderPixels(white2019, Is(0xFFFFFF)), 25 * 15);
  EXPECT_EQ(HeaderLinePixels(white2019, 0xABABAB), 70);
}

}  // namespace grid_styles_demo_test
