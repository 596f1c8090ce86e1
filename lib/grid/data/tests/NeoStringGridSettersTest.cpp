// The grid's small setters held with the cell access: the application's hint window class, the
// integral height applied at once, and the sizing hook through which OnColumnSize and OnRowSize
// refuse a border of a fixed row or column.
#include <gtest/gtest.h>

#include <vector>

#include "lib/grid/core/NeoHTMLHintWindow.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/ScopeGuard.h"

namespace setters_test {

class TSizingStateProbe : public TNeoStringGrid {
public:
  explicit TSizingStateProbe(TComponent* AOwner) : TNeoStringGrid(AOwner) {}
  TGridState StateAt(Integer X, Integer Y) {
    TGridState state = gsNormal;
    Integer index = 0, pos = 0, ofs = 0;
    CalcSizingState(X, Y, state, index, pos, ofs);
    return state;
  }
};

class Setters : public TGridTest<TSizingStateProbe> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 5, .RowCount = 6, .ColWidth = 50, .RowHeight = 20});
  }
};

TEST_F(Setters, HTMLHintsChooseTheApplicationsHintWindowClass) {
  const THintWindowClass saved = Application->GetHintWindowClass();
  const auto restore = ScopeExit([&] { Application->SetHintWindowClass(saved); });
  G->SetUseHTMLHints(true);
  EXPECT_TRUE(G->GetUseHTMLHints());
  EXPECT_EQ(Application->GetHintWindowClass(), THTMLHintWindow::StaticClass());
  G->SetUseHTMLHints(false);
  EXPECT_EQ(Application->GetHintWindowClass(), THintWindow::StaticClass());
}

TEST_F(Setters, IntegralHeightAppliesToTheCurrentBounds) {
  G->SetBorderStyle(bsNone);
  G->SetBounds(0, 0, 300, 110);
  ASSERT_EQ(G->GetHeight(), 110);
  G->SetIntegralHeight(true);   // whole rows of 20 pixels
  EXPECT_EQ(G->GetHeight(), 100);
  EXPECT_EQ(G->GetWidth(), 300);
}

TEST_F(Setters, SizingEventsRefuseFixedBorders) {
  ShowGrid();
  SetGridOptions({goColSizing, goRowSizing});
  const TRect col1 = G->CellRect(1, 0);   // its right border, in the fixed row
  const TRect row1 = G->CellRect(0, 1);   // its bottom border, in the fixed column
  const Integer colX = col1.right, colY = (col1.top + col1.bottom) / 2;
  const Integer rowX = (row1.left + row1.right) / 2, rowY = row1.bottom;
  ASSERT_EQ(G->StateAt(colX, colY), gsColSizing);
  ASSERT_EQ(G->StateAt(rowX, rowY), gsRowSizing);

  std::vector<Integer> columns, rows;
  bool allow = false;
  G->OnColumnSize = [&](TObject* Sender, Integer ACol, bool& Allow) {
    EXPECT_EQ(Sender, G);
    columns.push_back(ACol);
    Allow = allow;
  };
  G->OnRowSize = [&](TObject*, Integer ARow, bool& Allow) {
    rows.push_back(ARow);
    Allow = allow;
  };
  EXPECT_EQ(G->StateAt(colX, colY), gsNormal);
  EXPECT_EQ(G->StateAt(rowX, rowY), gsNormal);
  allow = true;
  EXPECT_EQ(G->StateAt(colX, colY), gsColSizing);
  EXPECT_EQ(G->StateAt(rowX, rowY), gsRowSizing);
  EXPECT_EQ(columns, (std::vector<Integer>{1, 1}));
  EXPECT_EQ(rows, (std::vector<Integer>{1, 1}));

  // Over a normal cell nobody is asked; without the sizing options neither.
  columns.clear();
  rows.clear();
  const TRect normal = G->CellRect(2, 3);
  G->StateAt(normal.right, (normal.top + normal.bottom) / 2);
  SetGridOptions({}, {goColSizing, goRowSizing});
  G->StateAt(colX, colY);
  G->StateAt(rowX, rowY);
  EXPECT_TRUE(columns.empty());
  EXPECT_TRUE(rows.empty());
}

}  // namespace setters_test
