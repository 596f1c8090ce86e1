// The grid under a custom visual style (the style's colours in, the grid's own back, cells that
// inherit the colours) and the grid's sizes on a change of scale or of the monitor's resolution.
#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/ui/Themes.h"

namespace grid_scale_test {

// Runs against a 4 by 5 grid that SetUp makes while the platform's own style is still active, so a
// test picks the moment the custom style comes in: before or after the grid's window exists. The
// colours are checked twice over, as properties and as a painted pixel.
class GridStyleColours : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    MakeGrid({.ColCount = 4, .RowCount = 5, .ColWidth = 60, .RowHeight = 22});
  }
  void TearDown() override {
    // The active style is set by a free function and is no state of the grid, so it would outlive
    // the fixture and colour the tests that follow.
    SetActiveStyleName(u"Windows");
    TGridTest<>::TearDown();
  }
  // A pixel of cell (2, 2) (not the current cell) as painted.
  COLORREF CellPixel() {
    // Repaint and Pump come before the read, so that the pixel shows the colours set just before.
    // The cell has no text in these tests, and 3 pixels in from its corner lies the fill.
    G->Repaint();
    Pump();
    TRect r = G->CellRect(2, 2);
    return Headless::ClientPixel(G->GetHandle(), r.left + 3, r.top + 3);
  }
};

TEST_F(GridStyleColours, CustomStyleOnAndOffWithReset) {
  G->GetCellProperties(2, 2)->SetBrushColor(0x00FF00);
  G->GetCellProperties(2, 2)->SetFontColor(0x0000FF);
  ShowGrid();
  EXPECT_EQ(CellPixel(), 0x00FF00u);

  ASSERT_TRUE(SetActiveStyleName(u"Carbon"));
  // With true the call also clears the cell's own green and red to clNone, which lets the cell
  // paint in the grid's 0x2B2B2B.
  G->AdaptStyleServicesColors(true);
  EXPECT_TRUE(G->GetUsePlatformStyles());
  EXPECT_TRUE(G->GetUseScrollStyles());
  EXPECT_EQ(G->GetColor(), 0x2B2B2B);
  EXPECT_EQ(G->GetGridLineColor(), 0x9A9A9A);
  EXPECT_EQ(G->GetGridFixedLineColor(), 0x707070);
  EXPECT_FALSE(G->GetOptions().Contains(goFixedVertLine));
  EXPECT_FALSE(G->GetOptions().Contains(goFixedHorzLine));
  EXPECT_EQ(G->GetFont()->GetColor(), 0xE0E0E0);
  EXPECT_EQ(G->GetSelectionTextColor(), 0xFFFFFF);
  EXPECT_EQ(G->GetFixedFont()->GetColor(), 0xF0F0F0);
  EXPECT_EQ(G->GetSearchFooter()->GetColor(), 0x3C3C3C);
  EXPECT_EQ(G->GetSearchFooter()->GetColorTo(), 0x3C3C3C);
  // The application's cell colours give way to the grid's, not baked into the cell.
  EXPECT_EQ(G->GetCellProperties(2, 2)->GetBrushColor(), clNone);
  EXPECT_EQ(G->GetCellProperties(2, 2)->GetFontColor(), clNone);
  EXPECT_EQ(CellPixel(), 0x2B2B2Bu);

  // Leaving the style gives the grid's own defaults back, not what was there before: the cell's
  // green stays gone and the pixel is clWindow.
  G->SetUseStyleServices(false);
  EXPECT_FALSE(G->GetUsePlatformStyles());
  EXPECT_EQ(G->GetColor(), clWindow);
  EXPECT_EQ(G->GetGridLineColor(), 0xC0C0C0);
  EXPECT_EQ(G->GetGridFixedLineColor(), 0x808080);
  EXPECT_TRUE(G->GetOptions().Contains(goFixedVertLine));
  EXPECT_TRUE(G->GetOptions().Contains(goFixedHorzLine));
  EXPECT_EQ(G->GetFixedFont()->GetColor(), clWindowText);
  EXPECT_EQ(G->GetSelectionTextColor(), clWindowText);
  EXPECT_EQ(G->GetFont()->GetColor(), clBlack);
  EXPECT_EQ(CellPixel(), ColorToRGB(clWindow));
}

TEST_F(GridStyleColours, WindowMadeUnderACustomStyleTakesItsColours) {
  ASSERT_TRUE(SetActiveStyleName(u"Carbon"));
  // The active style alone changes nothing in a grid that has no window yet; the colours arrive
  // when ShowGrid makes one.
  EXPECT_EQ(G->GetColor(), clWindow);
  ShowGrid();
  EXPECT_EQ(G->GetColor(), 0x2B2B2B);
  EXPECT_EQ(G->GetFixedFont()->GetColor(), 0xF0F0F0);
}

TEST_F(GridStyleColours, WithoutACustomStyleOnlyResetRestores) {
  G->SetColor(0x123456);
  G->GetCellProperties(2, 2)->SetBrushColor(0x00FF00);
  G->AdaptStyleServicesColors(false);
  EXPECT_EQ(G->GetColor(), 0x123456);
  EXPECT_FALSE(G->GetUsePlatformStyles());
  // No custom style is active, so the reset reaches the grid's colour but leaves the cell's own
  // brush alone, unlike the reset under Carbon.
  G->AdaptStyleServicesColors(true);
  EXPECT_EQ(G->GetColor(), clWindow);
  EXPECT_EQ(G->GetCellProperties(2, 2)->GetBrushColor(), 0x00FF00);
}

TEST_F(GridStyleColours, ParentFontKeepsItsColour) {
  G->SetParentFont(true);
  Form->GetFont()->SetColor(0x336699);
  G->RestoreOwnColors();
  EXPECT_EQ(G->GetFont()->GetColor(), 0x336699);
}

// ---------------------------------------------------------------------------------------------
// Scaling
// ---------------------------------------------------------------------------------------------
class TScaleProbe : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void ChangeScale(Integer M, Integer D) override {
    // Read before the base call, so the entry holds the state at the start of the scaling. There
    // is one entry per call, so the vector also counts the calls.
    DpiChanges.push_back(IsDpiChange());
    TNeoStringGrid::ChangeScale(M, D);
  }
  std::vector<bool> DpiChanges;
};

class GridScale : public TGridTest<TScaleProbe> {
protected:
  void SetUp() override {
    TGridTest<TScaleProbe>::SetUp();
    MakeGrid({.ColCount = 4, .RowCount = 5, .ColWidth = 64, .RowHeight = 22});
  }
};

TEST_F(GridScale, MulDivRoundsHalvesAwayFromZero) {
  // The exact results are 4.5, -4.5 and 2.5. Truncation would give 4, -4 and 2, and the sizes
  // below rely on the rounding.
  EXPECT_EQ(MulDiv(3, 3, 2), 5);
  EXPECT_EQ(MulDiv(-3, 3, 2), -5);
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
}

TEST_F(GridScale, ScaleBy144Over96) {
  // One column and one row get sizes of their own beside the defaults. Times 1.5, 64 gives 96, 30
  // gives 45 and 22 gives 33.
  G->SetColWidths(2, 30);
  G->SetRowHeights(3, 41);
  G->ChangeScale(144, 96);
  EXPECT_EQ(G->GetColWidths(0), 96);
  EXPECT_EQ(G->GetColWidths(2), 45);
  EXPECT_EQ(G->GetDefaultRowHeight(), 33);
  EXPECT_EQ(G->GetRowHeights(1), 33);
  EXPECT_EQ(G->GetRowHeights(3), 62);   // 61.5 rounds away from zero
  EXPECT_EQ(G->DpiChanges, std::vector<bool>{false});
  // The way back is 62 * 96 / 144 = 41.33, so the rounded row returns to 41.
  G->ChangeScale(96, 144);
  EXPECT_EQ(G->GetColWidths(0), 64);
  EXPECT_EQ(G->GetRowHeights(3), 41);
}

TEST_F(GridScale, UnitScaleDoesNoGridWork) {
  Headless::SetDpi(144);
  // The resolution is not the fixture's state, so the guard restores it on every way out of the
  // test.
  const auto back = ScopeExit([] { Headless::SetDpi(96); });
  G->ChangeScale(1, 1);
  EXPECT_EQ(G->GetDPIScale(), 1.0);
  EXPECT_EQ(G->GetColWidths(0), 64);
  G->ChangeScale(3, 2);
  EXPECT_EQ(G->GetDPIScale(), 1.5);
}

// The monitor's resolution changes while the program runs: the form scales the grid, whose cell
// fonts keep their point size.
TEST_F(GridScale, ResolutionChangeAtRunTime) {
  ShowGrid();
  G->SetFontSizes(1, 1, 12);
  G->SetCells(1, 1, u"Scaled");
  ASSERT_EQ(G->GetFontSizes(1, 1), 12);
  // The change has to come through the shown form: DpiChanges then holds a single true, where the
  // direct call in ScaleBy144Over96 records false.
  Headless::ChangeDpi(144);
  const auto back = ScopeExit([] { Headless::ChangeDpi(96); });
  Pump();
  EXPECT_EQ(G->DpiChanges, std::vector<bool>{true});
  EXPECT_EQ(G->GetColWidths(1), 96);
  EXPECT_EQ(G->GetDefaultRowHeight(), 33);
  EXPECT_EQ(G->GetDPIScale(), 1.5);
  // Points are independent of the resolution: 12 points are 16 pixels at 96 per inch and 24 at
  // 144, so scaling the point size as well would enlarge the text twice.
  EXPECT_EQ(G->GetFontSizes(1, 1), 12);
  EXPECT_EQ(Form->GetPixelsPerInch(), 144);
}

}  // namespace grid_scale_test
