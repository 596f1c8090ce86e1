// Right to left a cell's graphics stand at the mirror image of their left-to-right place, and a
// press finds them there: a node glyph opens and closes its node, a check box toggles, a button
// fires; a press where the graphic stands left to right does nothing of the kind. The Left and
// Right keys open and close a node row as a reader from the right expects. Each graphic is found
// where the grid painted it (its ink in the cell), so that what is hit is what a user sees.
#include <string>
#include <vector>

#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/data/NeoCellNode.h"
#include "platform/win/WinUser.h"

namespace rtl_click_test {

class NeoStringGridRightToLeftClick : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.FormWidth = 420, .FormHeight = 300, .Bounds = {0, 0, 400, 250}, .ColCount = 4, .RowCount = 12,
              .ColWidth = 80, .RowHeight = 24});
    G->SetBorderStyle(bsNone);
    G->SetFixedCols(0);
    G->GetMouseActions()->SetPreciseNodeClick(true);
    G->GetMouseActions()->SetPreciseCheckBoxCheck(true);
    G->GetCellNode()->SetShowTree(false);
    G->AddNode(1, 4);
    G->AddNode(2, 2);
    G->AddCheckBox(2, 6, false, false);
    G->AddButton(3, 7, 40, 18, u"Go", haLeft, vaCenter);
    G->SetBiDiMode(bdRightToLeft);
    ShowGrid(true);
  }

  void PressAt(TPoint P) {
    Headless::AdvanceClock(1000);   // never a double click
    const TPoint s = ScreenPoint(G, P.x, P.y);
    Headless::ButtonDown(1, s.x, s.y);
    Pump();
    Headless::ButtonUp(1, s.x, s.y);
    Pump();
  }
  void Key(UINT VK) {
    Headless::KeyDown(VK);
    Headless::KeyUp(VK);
    Pump();
  }

  // The box around the pixels of the cell (less its lines) not of the colour of its middle row's
  // ends: the graphic as painted.
  TRect InkOf(Integer ACol, Integer ARow) {
    G->Invalidate();
    Pump();
    TRect r = G->CellRect(ACol, ARow);
    InflateRect(&r, -1, -1);
    const COLORREF back = Headless::ClientPixel(G->GetHandle(), r.left, r.top + (r.bottom - r.top) / 2);
    TRect box{r.right, r.bottom, r.left, r.top};
    for (Integer y = r.top; y < r.bottom; ++y)
      for (Integer x = r.left; x < r.right; ++x)
        if (Headless::ClientPixel(G->GetHandle(), x, y) != back)
          box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box;
  }
  static TPoint Middle(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  // The point of the cell turned over: where the graphic at P stands left to right.
  TPoint MirrorInCell(Integer ACol, Integer ARow, TPoint P) {
    const TRect r = G->CellRect(ACol, ARow);
    return TPoint{r.left + r.right - 1 - P.x, P.y};
  }
};

TEST_F(NeoStringGridRightToLeftClick, NodeGlyphOpensAndClosesWhereItIsPainted) {
  const TRect cell = G->CellRect(0, 1);
  const TRect glyph = InkOf(0, 1);
  ASSERT_LT(glyph.left, glyph.right) << "the node row shows its glyph";
  EXPECT_GT(glyph.left, (cell.left + cell.right) / 2) << "at the cell's right, the mirror of its place";
  ASSERT_FALSE(G->GetNodeState(1)) << "open";

  PressAt(MirrorInCell(0, 1, Middle(glyph)));
  EXPECT_FALSE(G->GetNodeState(1)) << "a press where the glyph stands left to right does nothing";
  PressAt(Middle(glyph));
  EXPECT_TRUE(G->GetNodeState(1)) << "closed by its glyph";
  PressAt(Middle(InkOf(0, 1)));
  EXPECT_FALSE(G->GetNodeState(1)) << "opened again";

  // The nested node one level in: its glyph a level further left.
  const TRect inner = InkOf(0, 2);
  EXPECT_LT(inner.right, glyph.right);
  PressAt(Middle(inner));
  EXPECT_TRUE(G->GetNodeState(2));
}

// A node row whose text spans the normal columns, as the nodes page shows its groups.
TEST_F(NeoStringGridRightToLeftClick, LeftOpensAndRightClosesANodeRow) {
  G->SetFixedCols(1);
  G->MergeCells(1, 1, 3, 1);
  G->FocusCell(1, 1);
  Pump();
  ASSERT_FALSE(G->GetNodeState(1));
  Key(VK_RIGHT);
  EXPECT_TRUE(G->GetNodeState(1)) << "Right closes, towards the row's start";
  Key(VK_LEFT);
  EXPECT_FALSE(G->GetNodeState(1)) << "Left opens";
  G->SetBiDiMode(bdLeftToRight);
  Pump();
  Key(VK_LEFT);
  EXPECT_TRUE(G->GetNodeState(1)) << "left to right Left closes";
  Key(VK_RIGHT);
  EXPECT_FALSE(G->GetNodeState(1)) << "and Right opens";
}

TEST_F(NeoStringGridRightToLeftClick, CheckBoxTogglesWhereItIsPainted) {
  SetGridOptions({goEditing});
  const TRect box = InkOf(2, 6);
  ASSERT_LT(box.left, box.right);
  const TRect cell = G->CellRect(2, 6);
  EXPECT_GT(box.left, (cell.left + cell.right) / 2) << "at the cell's right";
  bool state = true;
  PressAt(MirrorInCell(2, 6, Middle(box)));
  G->GetCheckBoxState(2, 6, state);
  EXPECT_FALSE(state) << "a press where the box stands left to right does not toggle";
  PressAt(Middle(box));
  G->GetCheckBoxState(2, 6, state);
  EXPECT_TRUE(state) << "toggled by its box";
}

TEST_F(NeoStringGridRightToLeftClick, ButtonFiresWhereItIsPainted) {
  SetGridOptions({goEditing});
  std::vector<std::pair<Integer, Integer>> clicks;
  G->OnButtonClick = [&](TObject*, Integer ACol, Integer ARow) { clicks.emplace_back(ACol, ARow); };
  const TRect face = InkOf(3, 7);
  ASSERT_LT(face.left, face.right);
  const TRect cell = G->CellRect(3, 7);
  EXPECT_GE(face.right, cell.right - 4) << "at the cell's right";
  EXPECT_GE(face.left, cell.left + 30);
  const TRect rect = G->GetCellButtonRect(3, 7);
  EXPECT_TRUE(PtInRect(&rect, Middle(face))) << "the button's rectangle is where it is painted";
  PressAt(MirrorInCell(3, 7, Middle(face)));
  EXPECT_TRUE(clicks.empty()) << "a press where the button stands left to right";
  PressAt(Middle(face));
  EXPECT_EQ(clicks, (std::vector<std::pair<Integer, Integer>>{{3, 7}}));
}

}  // namespace rtl_click_test
