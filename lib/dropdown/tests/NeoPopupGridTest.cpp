// The pieces the column dropdowns share about their popup grid: the header look handed from the
// dropdown to its grid, and a wheel turn over the grid, which moves its row without choosing it.
#include "lib/dropdown/NeoPopupGrid.h"

#include <gtest/gtest.h>

#include "lib/dropdown/NeoMultiColumnDropDown.h"
#include "platform/ui/Grids.h"
#include "platform/ui/testsupport/UiTestSupport.h"

namespace {

using TPlainPopupGrid = TPopupGrid<TStringGrid>;

class PopupGridShared : public UiTest {
protected:
  // The base set-up runs first, so the form is created in the environment it prepares.
  void SetUp() override {
    UiTest::SetUp();
    Form = NewForm(300, 200);
  }
  TForm* Form = nullptr;
};

TEST_F(PopupGridShared, TheGridTakesTheDropDownsWholeHeaderLookAndKeepsItsOwnFont) {
  auto* dropDown = new TNeoMultiColumnDropDown(Form);
  auto* grid = new TPlainPopupGrid(Form);
  // The grid starts out grey, so the red expected later must come from AssignHeaderLook.
  EXPECT_EQ(grid->GetLineColor(), static_cast<TColor>(0x808080));

  dropDown->SetLineColor(clRed);
  dropDown->SetFixedLineColor(clGreen);
  dropDown->SetHeaderColor(clYellow);
  dropDown->SetHeaderColorTo(clNavy);
  dropDown->SetHeaderHeight(31);
  dropDown->GetHeaderFont()->SetName(u"DejaVu Serif");
  dropDown->GetHeaderFont()->SetSize(14);
  grid->AssignHeaderLook(*dropDown);
  EXPECT_EQ(grid->GetLineColor(), clRed);
  EXPECT_EQ(grid->GetFixedLineColor(), clGreen);
  EXPECT_EQ(grid->GetHeaderColor(), clYellow);
  EXPECT_EQ(grid->GetHeaderColorTo(), clNavy);
  EXPECT_EQ(grid->GetHeaderHeight(), 31);
  EXPECT_EQ(grid->GetHeaderFont()->GetName(), u"DejaVu Serif");
  EXPECT_EQ(grid->GetHeaderFont()->GetSize(), 14);
  EXPECT_NE(grid->GetHeaderFont(), dropDown->GetHeaderFont());
  // Changing the dropdown's font afterwards must leave the grid at 14: the look is copied once,
  // and a later change needs another AssignHeaderLook.
  dropDown->GetHeaderFont()->SetSize(20);
  EXPECT_EQ(grid->GetHeaderFont()->GetSize(), 14);
}

TEST_F(PopupGridShared, AWheelTurnMovesTheRowWithoutConfirmingIt) {
  auto* grid = Add<TPlainPopupGrid>(Form, 0, 0, 200, 120);
  grid->SetColCount(2);
  grid->SetRowCount(30);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  bool turning = false;
  // The flag is read inside the event because it holds only while the wheel moves the row; after
  // the turn it is false again. If the event never fired, turning would stay false and the test
  // would fail.
  grid->OnSelectCell = [&](TObject*, Integer, Integer, bool&) { turning = grid->GetMouseWheelSelection(); };
  Form->Show();
  grid->SetFocus();
  Pump();
  // Set to true just before the turn, so the false expected below shows that the wheel cleared it.
  grid->SetConfirmSelection(true);
  const Integer before = grid->GetRow();
  EXPECT_FALSE(grid->GetWheelRow());
  const TPoint p = ScreenPoint(grid, 20, 40);
  // A negative turn moves down, so the row number must grow.
  Headless::Wheel(p.x, p.y, -2);
  Pump();
  EXPECT_GT(grid->GetRow(), before);
  EXPECT_TRUE(turning);
  EXPECT_FALSE(grid->GetMouseWheelSelection());
  EXPECT_FALSE(grid->GetConfirmSelection());
  // Unlike the selection flag, this one is still set once the turn is over.
  EXPECT_TRUE(grid->GetWheelRow());
}

}  // namespace
