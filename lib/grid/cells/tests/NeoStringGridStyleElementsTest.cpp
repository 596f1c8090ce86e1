// The style elements under a custom application style: without seClient the grid keeps its own
// colours, its cells and border their own look; without seFont the selected text keeps its colour.
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/ui/Themes.h"

namespace style_elements_test {

class StyleElements : public TGridTest<> {
protected:
  void TearDown() override {
    SetActiveStyleName(u"Windows");
    TGridTest::TearDown();
  }
  static TColor StyleColor(TThemedGrid Element, TElementColor Which) {
    TColor c = clNone;
    StyleServices()->GetElementColor(StyleServices()->GetElementDetails(Element), Which, c);
    return c;
  }
  COLORREF Px(Integer X, Integer Y) { return Headless::ClientPixel(G->GetHandle(), X, Y); }
};

TEST_F(StyleElements, ControlsHaveEveryElementByDefault) {
  TControl* control = Add<TPanel>(NewForm(), 0, 0, 50, 50);
  EXPECT_EQ(control->GetStyleElements(), (TStyleElements{seFont, seClient, seBorder}));
  control->SetStyleElements(TStyleElements{seBorder});
  EXPECT_EQ(control->GetStyleElements(), TStyleElements{seBorder});
}

// The client in the style, then out of it and back: colours, fixed-cell elements and the
// selection's text colour follow.
TEST_F(StyleElements, TheClientFollowsTheStyleOnlyWithSeClient) {
  ASSERT_TRUE(SetActiveStyleName(u"Carbon"));
  const TColor fixedFill = StyleColor(tgFixedCellNormal, ecFillColor);
  const TColor cellFill = StyleColor(tgCellNormal, ecFillColor);
  const TColor selectedText = StyleColor(tgCellSelected, ecTextColor);
  ASSERT_NE(fixedFill, clNone);
  ASSERT_NE(cellFill, clNone);
  ASSERT_NE(selectedText, clNone);
  MakeGrid({.Bounds = {0, 0, 320, 130}, .ColCount = 4, .RowCount = 4, .ColWidth = 79, .RowHeight = 30});
  G->SetBorderStyle(bsNone);
  G->SetUseStyleServices(true);
  ShowGrid();
  const TRect fixed = G->CellRect(2, 0);
  EXPECT_EQ(G->GetColor(), cellFill);
  EXPECT_EQ(G->GetSelectionTextColor(), selectedText);
  EXPECT_EQ(Px(fixed.left + 40, fixed.top + 12), ColorToRGB(fixedFill));

  G->SetStyleElements(TStyleElements{seFont, seBorder});
  Pump();
  EXPECT_FALSE(G->GetUsePlatformStyles());
  EXPECT_EQ(G->GetColor(), clWindow) << "the grid's own colours";
  EXPECT_NE(Px(fixed.left + 40, fixed.top + 12), ColorToRGB(fixedFill)) << "no style element";

  G->SetSelectionTextColor(clBlack);
  G->SetStyleElements(TStyleElements{seClient, seBorder});
  Pump();
  EXPECT_TRUE(G->GetUsePlatformStyles());
  EXPECT_EQ(G->GetColor(), cellFill);
  EXPECT_EQ(G->GetSelectionTextColor(), clBlack) << "without seFont";
  EXPECT_EQ(Px(fixed.left + 40, fixed.top + 12), ColorToRGB(fixedFill));
}

}  // namespace style_elements_test
