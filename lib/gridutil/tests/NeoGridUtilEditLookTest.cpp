#include "lib/gridutil/NeoGridUtilEditLook.h"

#include <gtest/gtest.h>

#include "platform/win/Headless.h"

namespace {

TEST(GridUtilEditLook, LabelCentringTruncatesTowardZeroOnBothAxes) {
  // A control at (100, 50) of 30 x 10; margin 4. A label wider and taller than the control is
  // centred over it, the odd half pixel going toward the control's corner.
  const TRect control{100, 50, 130, 60};
  struct TLabelCase {
    TLabelPosition Position;
    Integer LW, LH, B;
    TPoint Want;
  };
  const TLabelCase cases[] = {
      {lpTopCenter, 35, 13, 0, {98, 33}},        // 100 + (30 - 35) / 2 = 100 - 2
      {lpBottomCenter, 25, 13, 0, {102, 64}},    // 100 + (30 - 25) / 2 = 100 + 2
      {lpLeftCenter, 20, 15, 0, {76, 48}},       // 50 - (15 - 10) / 2; beside by the caption's 20
      {lpLeftCenter, 20, 15, 2, {76, 47}},       // 50 - (15 - 10 + 2) / 2
      {lpRightCenter, 20, 7, 2, {134, 50}},      // 50 + (10 - 2 - 7) / 2
      {lpLeftCenterLeft, 20, 7, 0, {96, 51}},    // 50 + (10 - 7) / 2
      {lpTopRight, 35, 13, 0, {95, 33}},         // right-aligned: 130 - 35
  };
  for (const TLabelCase& k : cases)
    EXPECT_EQ(ControlLabelOrigin(k.Position, control, k.LW, k.LH, 20, 4, k.B), k.Want) << k.Position << " B " << k.B;
  EXPECT_EQ(ControlLabelOrigin(static_cast<TLabelPosition>(99), control, 20, 13, 20, 4, 0), (TPoint{100, 50}));
}

class GridUtilFlatFrame : public ::testing::Test {
protected:
  static constexpr TColor Back = 0xFFFFFF;
  static constexpr TColor Outer = 0x0000FF;
  static constexpr TColor Inner = 0xFF0000;
  static constexpr Integer W = 60, H = 22, Button = 17;
  void SetUp() override {
    Headless::Use();
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(W, H);
    Bmp.GetCanvas()->GetBrush()->SetColor(Back);
    Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
  }
  TRect Draw(bool FocusBorder) {
    return DrawFlatControlFrame(Bmp.GetCanvas()->GetHandle(), TRect{0, 0, W, H}, FocusBorder, Outer, Inner, Button);
  }
  TColor At(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixels(X, Y); }
  TBitmap Bmp;
};

TEST_F(GridUtilFlatFrame, WithoutFocusTheButtonAreaKeepsItsFaceAndTheRightEdgeComesBack) {
  const TRect inner = Draw(false);
  EXPECT_EQ(inner, (TRect{2, 2, W - 2, H - 2}));
  EXPECT_EQ(At(0, 0), Outer);
  EXPECT_EQ(At(W - 1, H - 1), Outer);
  EXPECT_EQ(At(1, 1), Outer);                        // the second frame ...
  EXPECT_EQ(At(W - 2 - Button, H / 2), Outer);       // ... ends before the button
  EXPECT_EQ(At(W - 2 - Button + 3, 1), Back);        // the button area is not framed again
  EXPECT_EQ(At(W - 2, H / 2), Back);
  EXPECT_EQ(At(2, 2), Inner);
  EXPECT_EQ(At(W - 3 - Button, H / 2), Inner);       // the innermost frame stops at the button too
  EXPECT_EQ(At(5, H / 2), Back);
}

TEST_F(GridUtilFlatFrame, WithFocusASunkenEdgeAndFramesRoundTheWholeControl) {
  const TRect inner = Draw(true);
  EXPECT_EQ(inner, (TRect{2, 2, W - 2, H - 2}));    // the same rectangle as without focus
  EXPECT_EQ(At(0, 0), static_cast<TColor>(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(At(W - 1, H - 1), static_cast<TColor>(ColorToRGB(clBtnHighlight)));
  EXPECT_EQ(At(1, 1), Outer);
  EXPECT_EQ(At(W - 2, H / 2), Outer);
  EXPECT_EQ(At(W - 3, H / 2), Inner);
  EXPECT_EQ(At(2, 2), Inner);
  EXPECT_EQ(At(5, H / 2), Back);
}

}  // namespace
