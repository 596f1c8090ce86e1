// Fixed cells and cell buttons on screen: the sorted column's header in the sort header colours,
// check boxes of footer cells on the footer panel, the always-visible ellipsis button with the
// edit-button editor's caption and the tones' face, and the expand glyph of a cell right of a
// hidden column.
#include <algorithm>
#include <string>

#include "lib/grid/cells/NeoFooterPanel.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/editing/NeoGridEditBtnEditor.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/SysUtils.h"

namespace header_button_paint_test {

class HeaderAndButtonPaint : public TGridTest<> {
protected:
  COLORREF Px(HWND Window, Integer X, Integer Y) { return Headless::ClientPixel(Window, X, Y); }
  COLORREF Px(Integer X, Integer Y) { return Px(G->GetHandle(), X, Y); }
  // The box of the pixels in R unlike R's top-left pixel; empty (right < left) when none.
  TRect Ink(HWND Window, const TRect& R) {
    const COLORREF fill = Px(Window, R.left, R.top);
    TRect box{R.right, R.bottom, R.left, R.top};
    for (Integer y = R.top; y < R.bottom; ++y)
      for (Integer x = R.left; x < R.right; ++x)
        if (Px(Window, x, y) != fill)
          box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                      std::max(box.bottom, y + 1)};
    return box;
  }
  void Repaint() {
    G->Invalidate();
    Pump();
  }
};

// The header of SortSettings.Column gets HeaderColor at its top and HeaderMirrorColor below its
// middle; a fixed column only with SortSettings.FixedCols; a flat grid too.
TEST_F(HeaderAndButtonPaint, SortedColumnHeaderTakesTheSortColours) {
  MakeGrid({.Bounds = {0, 0, 330, 120}, .ColCount = 4, .RowCount = 3, .ColWidth = 80, .RowHeight = 28});
  G->SetBorderStyle(bsNone);
  TSortSettings* sort = G->GetSortSettings();
  sort->SetHeaderColor(TColor(0x2050E0));
  sort->SetHeaderColorTo(TColor(0x2050E0));
  sort->SetHeaderMirrorColor(TColor(0x30A030));
  sort->SetHeaderMirrorColorTo(TColor(0x30A030));
  sort->SetColumn(2);
  ShowGrid();
  auto upper = [&](Integer ACol) { return Px(G->CellRect(ACol, 0).left + 40, G->CellRect(ACol, 0).top + 4); };
  auto lower = [&](Integer ACol) { return Px(G->CellRect(ACol, 0).left + 40, G->CellRect(ACol, 0).bottom - 5); };
  EXPECT_EQ(upper(2), ColorToRGB(TColor(0x2050E0)));
  EXPECT_EQ(lower(2), ColorToRGB(TColor(0x30A030)));
  EXPECT_NE(upper(1), ColorToRGB(TColor(0x2050E0))) << "another column";
  EXPECT_NE(Px(G->CellRect(2, 1).left + 40, G->CellRect(2, 1).top + 4), ColorToRGB(TColor(0x2050E0)))
      << "a normal cell of the column";

  G->SetFlat(true);
  Repaint();
  EXPECT_EQ(upper(2), ColorToRGB(TColor(0x2050E0))) << "flat";

  sort->SetColumn(0);
  Repaint();
  EXPECT_NE(upper(0), ColorToRGB(TColor(0x2050E0))) << "fixed column without FixedCols";
  sort->SetFixedCols(true);
  Repaint();
  EXPECT_EQ(upper(0), ColorToRGB(TColor(0x2050E0)));
}

// A check box in a footer cell is drawn on the footer panel; the grid's window keeps its cells.
TEST_F(HeaderAndButtonPaint, FooterCheckBoxOnTheFooterPanel) {
  MakeGrid({.Bounds = {0, 0, 330, 200}, .ColCount = 4, .RowCount = 6, .ColWidth = 80, .RowHeight = 24});
  G->SetBorderStyle(bsNone);
  G->GetControlLook()->SetControlStyle(csClassic);
  G->GetFloatingFooter()->SetVisible(true);
  ShowGrid();
  const Integer last = G->GetRowCount() - 1;
  G->GetFloatingFooter()->SetColor(clWhite);
  const TRect top = G->CellRect(2, 1);
  const TRect gridBefore = Ink(G->GetHandle(), TRect{top.left + 1, top.top + 1, top.right - 1, top.bottom - 1});
  G->AddCheckBox(2, last, true, false);
  TWinControl* panel = G->GetFooterPanel();
  panel->Invalidate();
  G->Invalidate();
  Pump();
  // Column 2 of the panel: after the fixed column and column 1.
  const Integer left = G->GetColWidths(0) + G->GetColWidths(1);
  const TRect box = Ink(panel->GetHandle(), TRect{left + 2, 2, left + 78, panel->GetClientHeight() - 2});
  EXPECT_GT(box.right - box.left, 8) << "the check box on the panel";
  EXPECT_GT(box.bottom - box.top, 8);
  const TRect gridAfter = Ink(G->GetHandle(), TRect{top.left + 1, top.top + 1, top.right - 1, top.bottom - 1});
  EXPECT_EQ(gridAfter, gridBefore) << "nothing of it on the grid's window";
}

// The always-visible ellipsis button shows the edit-button editor's caption, and in a flat grid
// with tones the tones' face.
TEST_F(HeaderAndButtonPaint, AlwaysVisibleEllipsisButton) {
  MakeGrid({.Bounds = {0, 0, 330, 120}, .ColCount = 3, .RowCount = 3, .ColWidth = 100, .RowHeight = 24});
  G->SetBorderStyle(bsNone);
  G->GetControlLook()->SetDropDownAlwaysVisible(true);
  G->GetControlLook()->SetDropDownButtonWidth(40);
  G->OnGetEditorType = [](TObject*, Integer ACol, Integer, TEditorType& E) {
    if (ACol == 1) E = edEditBtn;
  };
  ShowGrid();
  const TRect cell = G->CellRect(1, 1);
  const TRect button{cell.right - 44, cell.top + 2, cell.right - 3, cell.bottom - 3};
  ASSERT_NE(G->GetBtnEdit(), nullptr);
  G->GetBtnEdit()->SetButtonCaption(u"WWWW");
  Repaint();
  const Integer wide = Ink(G->GetHandle(), TRect{button.left + 3, button.top + 3, button.right - 3, button.bottom - 3}).right;
  G->GetBtnEdit()->SetButtonCaption(u"..");
  Repaint();
  const TRect dots = Ink(G->GetHandle(), TRect{button.left + 3, button.top + 3, button.right - 3, button.bottom - 3});
  EXPECT_GT(wide, dots.right) << "the caption is the editor's";

  TColorTones tones = G->St().GetColorTones();
  tones.Background = TColorTone{TColor(0x40C0F0), TColor(0x2080A0), clBlack};
  G->SetColorTones(tones);
  ASSERT_TRUE(G->GetFlat());
  Repaint();
  EXPECT_EQ(Px(button.left + 3, button.top + 2), ColorToRGB(TColor(0x40C0F0))) << "the tones' face";
}

// The expand glyph of a cell right of a hidden column lies in the cell's display rectangle.
TEST_F(HeaderAndButtonPaint, ExpandGlyphRectOfTheDisplayedCell) {
  MakeGrid({.Bounds = {0, 0, 330, 120}, .ColCount = 5, .RowCount = 3, .ColWidth = 60, .RowHeight = 24});
  G->AddExpand(3, 1, 60);
  const TRect before = G->CellRect(3, 1);
  EXPECT_EQ(G->GetExpandGlyphRect(3, 1), (TRect{before.right - 13, before.top + 2, before.right - 2, before.top + 13}));
  G->HideColumn(1);
  ASSERT_EQ(G->DisplToRealCol(2), 3);
  const TRect shown = G->CellRect(2, 1);
  EXPECT_EQ(G->GetExpandGlyphRect(3, 1), (TRect{shown.right - 13, shown.top + 2, shown.right - 2, shown.top + 13}));
  EXPECT_EQ(G->GetExpandGlyphRect(2, 1), TRect{}) << "real column 2 has no expand";
}

}  // namespace header_button_paint_test
