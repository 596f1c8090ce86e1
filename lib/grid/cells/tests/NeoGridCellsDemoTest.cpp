// The grid demo's cells page as a person uses it, headless and on a real X server (Xvfb): a click
// checks the first row's box, a click on a button reports it, a disabled button reports
// nothing, the footer's sums follow an edit, and the footer shows its check box. Its texts page shows markup, rich text and web
// addresses over a tiled picture, and --look gives the main page's grid a look. The PNGs stay
// under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lib/grid/core/testsupport/GridDemoShot.h"
#include "platform/rtl/testsupport/Command.h"

namespace cells_demo_test {

// The page's layout: the number column 40 pixels wide; rows of 30 pixels.
constexpr int NumberWidth = 40, RowH = 30;

class CellsShot : public TGridDemoShot {
public:
  bool Run(const std::string& Name, const std::string& Actions, bool Xvfb, const std::string& Page = "--cells") {
    return RunDemo(Page, Name, Actions, Xvfb);
  }
  // The grid's client size the demo's report gives.
  bool ClientSize(int& Width, int& Height) const {
    const std::size_t at = Output.find("ClientSize=");
    return at != std::string::npos && std::sscanf(Output.c_str() + at, "ClientSize=%d,%d", &Width, &Height) == 2;
  }
  // Dark pixels in the check box column's cell of a row, left of its caption.
  int CheckInk(int Row) const { return CheckInkAt(Row * RowH); }
  // The same in a cell whose top lies at Top.
  int CheckInkAt(int Top) const {
    return Count(NumberWidth + 2, Top + 4, NumberWidth + 20, Top + RowH - 4, [](COLORREF C) {
      return GetRValue(C) < 90 && GetGValue(C) < 90 && GetBValue(C) < 90;
    });
  }
};

void ClickScenario(bool Xvfb) {
  CellsShot start, after;
  ASSERT_TRUE(start.Run(Xvfb ? "CellsDemoXvfb.png" : "CellsDemo.png", "", Xvfb)) << start.Command;
  // Row 3 starts checked, row 1 does not.
  EXPECT_GT(start.CheckInk(3), start.CheckInk(1));
  ASSERT_TRUE(after.Run(Xvfb ? "CellsDemoXvfbClicked.png" : "CellsDemoClicked.png", "click:1:1,click:7:1,click:7:4",
                        Xvfb))
      << after.Command;
  EXPECT_EQ(after.CheckInk(1), start.CheckInk(3));
  EXPECT_NE(after.Output.find("button 7 1"), std::string::npos) << after.Output;
  EXPECT_EQ(after.Output.find("button 7 4"), std::string::npos) << after.Output;
}

TEST(NeoGridCellsDemo, HeadlessClicksOnACheckBoxAndButtons) { ClickScenario(false); }

TEST(NeoGridCellsDemo, XvfbClicksOnACheckBoxAndButtons) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ClickScenario(true);
}

// The footer sums the progress (5, 10 .. 100) and level (10, 20 .. 200) columns, and follows an
// edit: row 2's progress typed from 10 to 90 adds 80.
TEST(NeoGridCellsDemo, HeadlessFooterSumsFollowAnEdit) {
  CellsShot before, after;
  ASSERT_TRUE(before.Run("CellsDemoSums.png", "click:4:2", false, "--cells --report")) << before.Command;
  EXPECT_NE(before.Output.find("Sums=1050.00,2100.00"), std::string::npos) << before.Output;
  ASSERT_TRUE(after.Run("CellsDemoSumsEdited.png", "click:4:2,type:90,key:enter", false, "--cells --report"))
      << after.Command;
  EXPECT_NE(after.Output.find("Sums=1130.00,2100.00"), std::string::npos) << after.Output;
}

// The floating footer at the grid's bottom shows the check box of its check column's cell as a
// row's cell shows one (row 3's box is checked, as the footer's is).
TEST(NeoGridCellsDemo, HeadlessFooterShowsItsCheckBox) {
  CellsShot shot;
  ASSERT_TRUE(shot.Run("CellsDemoFooter.png", "", false, "--cells --report")) << shot.Command;
  int width = 0, height = 0;
  ASSERT_TRUE(shot.ClientSize(width, height)) << shot.Output;
  const int footer = shot.CheckInkAt(height - RowH);
  EXPECT_GT(footer, 10) << "a check box on the footer";
  EXPECT_GE(footer, shot.CheckInk(3) / 2);
}

// The texts page: columns of 170 pixels after the number column, rows of 30; rows 7 and 8 are
// empty and show the tiled picture (its two colours), the markup cells show red, the rich-text
// cells their dark red word, the address cells the link colour (row 2: row 1 holds the current
// cell).
void TextsScenario(bool Xvfb) {
  CellsShot shot;
  ASSERT_TRUE(shot.Run(Xvfb ? "TextsDemoXvfb.png" : "TextsDemo.png", "", Xvfb, "--texts")) << shot.Command;
  constexpr int Width = 170;
  auto column = [&](int Col, int Row, const std::function<bool(COLORREF)>& Pred) {
    const int left = NumberWidth + (Col - 1) * Width;
    return shot.Count(left + 2, Row * RowH + 2, left + Width - 2, Row * RowH + RowH - 2, Pred);
  };
  auto is = [](COLORREF Want) { return [Want](COLORREF C) { return C == Want; }; };
  const COLORREF bandA = RGB(0xD8, 0xE8, 0xF0), bandB = RGB(0xF0, 0xE8, 0xD8);
  EXPECT_GT(column(2, 7, is(bandA)), 500);
  EXPECT_GT(column(2, 7, is(bandB)), 500);
  EXPECT_GT(column(1, 2, is(bandA)), 100) << "the picture behind the texts";
  auto reddish = [](COLORREF C) { return GetRValue(C) > 150 && GetGValue(C) < 80 && GetBValue(C) < 80; };
  auto bluish = [](COLORREF C) { return GetBValue(C) > 150 && GetRValue(C) < 80 && GetGValue(C) < 80; };
  EXPECT_GT(column(1, 2, reddish), 10) << "markup colour";
  EXPECT_GT(column(1, 2, bluish), 10) << "markup link";
  EXPECT_GT(column(2, 2, reddish), 10) << "rich text's red word";
  EXPECT_GT(column(3, 2, bluish), 30) << "the address in the link colour";
  EXPECT_EQ(column(3, 7, bluish), 0);
}

TEST(NeoGridTextsDemo, HeadlessShowsTheTextKindsOverThePicture) { TextsScenario(false); }

// Right to left the texts page mirrors: the number column stands at the right with its numbers,
// the markup column beside it shows its red word and link, and the picture fills the empty rows
// and the area left of the last column, not the number column.
TEST(NeoGridTextsDemo, HeadlessRightToLeftMirrorsTheColumnsOverThePicture) {
  CellsShot shot;
  ASSERT_TRUE(shot.Run("TextsDemoRightToLeft.png", "'button:Right to left'", false, "--texts --report")) << shot.Command;
  int width = 0, height = 0;
  ASSERT_TRUE(shot.ClientSize(width, height)) << shot.Output;
  constexpr int Width = 170;
  // Column Col (1 = markup) of the mirrored page, its cell in row Row.
  auto column = [&](int Col, int Row, const std::function<bool(COLORREF)>& Pred) {
    const int right = width - NumberWidth - (Col - 1) * Width;
    return shot.Count(right - Width + 2, Row * RowH + 2, right - 2, Row * RowH + RowH - 2, Pred);
  };
  auto dark = [](COLORREF C) { return GetRValue(C) < 90 && GetGValue(C) < 90 && GetBValue(C) < 90; };
  auto reddish = [](COLORREF C) { return GetRValue(C) > 150 && GetGValue(C) < 80 && GetBValue(C) < 80; };
  auto bluish = [](COLORREF C) { return GetBValue(C) > 150 && GetRValue(C) < 80 && GetGValue(C) < 80; };
  const COLORREF bandA = RGB(0xD8, 0xE8, 0xF0);
  auto band = [&](COLORREF C) { return C == bandA; };
  EXPECT_GT(shot.Count(width - NumberWidth + 2, 2 * RowH + 2, width - 2, 3 * RowH - 2, dark), 10) << "row number 2";
  EXPECT_EQ(shot.Count(width - NumberWidth + 2, 2 * RowH + 2, width - 2, 3 * RowH - 2, band), 0)
      << "no picture over the row numbers";
  EXPECT_GT(column(1, 2, reddish), 10) << "markup colour";
  EXPECT_GT(column(1, 2, bluish), 10) << "markup link";
  EXPECT_GT(column(3, 2, bluish), 30) << "the address in the link colour";
  EXPECT_GT(column(4, 7, band), 500) << "the picture in an empty row";
  const int gridLeft = width - NumberWidth - 4 * Width;
  ASSERT_GT(gridLeft, 6) << "room past the last column";
  EXPECT_GT(shot.Count(1, 2 * RowH, gridLeft - 1, 3 * RowH, band), 0) << "the picture past the last column";
}

TEST(NeoGridTextsDemo, XvfbShowsTheTextKindsOverThePicture) {
  if (!HaveCommands("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TextsScenario(true);
}

// --look NAME: every look's main page under Xvfb (headless without it); the Classic and XP
// headers differ; an unknown name is refused.
TEST(NeoGridLooksDemo, EveryLookOnTheMainPage) {
  const bool xvfb = HaveCommands("Xvfb");
  std::vector<COLORREF> header;
  for (const char* look : {"standard", "soft", "classic", "neo", "xp", "listview", "vista", "win7", "office2007"}) {
    SCOPED_TRACE(look);
    CellsShot shot;
    ASSERT_TRUE(shot.Run(std::string("LookDemo-") + look + ".png", "", xvfb,
                         std::string("--rows 40 --look ") + look))
        << shot.Command;
    header.push_back(shot.At(200, 6));
  }
  EXPECT_NE(header[2], header[4]) << "classic and xp headers";
  const TCommandRun refused =
      RunCommand(LeakSuppressions() + "ZELK_BACKEND=headless '" + std::string(ZELK_NEOGRID_DEMO) + "' --look nolook 2>&1");
  EXPECT_TRUE(refused.Failed());
  EXPECT_NE(refused.Output.find("no look"), std::string::npos) << refused.Output;
}

}  // namespace cells_demo_test
