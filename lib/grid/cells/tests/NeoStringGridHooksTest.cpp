// The grid's small hooks: the repaint of the active headers, the overlay scroll controls, the skip
// test of navigation, the sort-indicator cell, the MergedColumns handler and the handlers wired to
// the rich edit, the in-cell scroll bar, the hover-button form and the fonts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoGridCompanions.h"
#include "lib/grid/core/NeoGridEditors.h"
#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/rtl/ScopeGuard.h"

namespace cell_hooks_test {

class THooksProbe : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  using TNeoStringGrid::RepaintActiveHeaders;
};

class GridHooks : public TGridTest<THooksProbe> {
protected:
  void SetUp() override {
    TGridTest<THooksProbe>::SetUp();
    MakeGrid({.ColCount = 8, .RowCount = 9, .ColWidth = 40, .RowHeight = 20});
  }
  bool Dirty() {
    RECT r;
    return GetUpdateRect(G->GetHandle(), &r, FALSE) != 0;
  }
};

TEST_F(GridHooks, ActiveHeadersRepaintTheFixedCellsOfBothPositions) {
  G->SetFixedRows(2);
  ShowGrid();
  Pump();
  ValidateRect(G->GetHandle(), nullptr);
  G->RepaintActiveHeaders(2, 3, 5, 7);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const auto freeRegion = ScopeExit([&] { DeleteObject(region); });
  ASSERT_NE(GetUpdateRgn(G->GetHandle(), region, FALSE), NULLREGION);
  for (Integer c = 0; c < 8; ++c)
    for (Integer r = 0; r < 9; ++r) {
      const TRect cell = G->CellRect(c, r);
      const bool expected = (r < 2 && (c == 2 || c == 5)) || (c < 1 && (r == 3 || r == 7));
      EXPECT_EQ(PtInRegion(region, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2) != 0, expected)
          << c << "," << r;
    }
}

TEST_F(GridHooks, ScrollControlsAreMadeOncePerBar) {
  G->SetScrollBars(ssBoth);
  G->St().CreateScrollControls();
  G->St().CreateScrollControls();
  Integer count = 0;
  for (Integer i = 0; i < G->GetControlCount(); ++i) count += dynamic_cast<TScrollControl*>(G->GetControls(i)) != nullptr;
  EXPECT_EQ(count, 2);
  ASSERT_NE(G->St().GetVertScrollControl(), nullptr);
  EXPECT_EQ(G->St().GetVertScrollControl()->GetWidth(), 6);
  EXPECT_EQ(G->St().GetVertScrollControl()->GetAlign(), alRight);
  EXPECT_EQ(G->St().GetHorzScrollControl()->GetHeight(), 6);
  EXPECT_EQ(G->St().GetHorzScrollControl()->GetAlign(), alBottom);
}

TEST_F(GridHooks, MustSkipFixedAndReadOnlyCellsByTheNavigationSwitches) {
  G->OnCanEditCell = [](TObject*, Integer ARow, Integer ACol, bool& CanEdit) { CanEdit = !(ACol == 3 && ARow == 3); };
  struct Case {
    bool SkipFixed, SkipReadOnly;
    Integer Col, Row;
    bool Skip;
  };
  const Case cases[] = {
      {false, false, 0, 3, false}, {true, false, 0, 3, true},  {true, false, 3, 3, false},
      {false, false, 3, 3, false}, {false, true, 3, 3, true},  {false, true, 2, 3, false},
      {true, true, 3, 0, true},
  };
  for (const Case& c : cases) {
    G->GetNavigation()->SetSkipFixedCells(c.SkipFixed);
    G->GetNavigation()->SetSkipReadOnly(c.SkipReadOnly);
    EXPECT_EQ(G->MustSkip(c.Col, c.Row), c.Skip) << c.SkipFixed << c.SkipReadOnly << " " << c.Col << "," << c.Row;
  }
}

TEST_F(GridHooks, SortIndicatorCellNeedsTwoRowsBelowTheFixedRows) {
  TSortSettings* sort = G->GetSortSettings();
  sort->SetShow(true);
  sort->SetRow(0);
  G->SetRowCount(3);
  EXPECT_TRUE(G->IsSortIndicatorCell(2, 0));
  EXPECT_FALSE(G->IsSortIndicatorCell(2, 1));
  G->SetRowCount(2);
  for (Integer c = 0; c < 8; ++c)
    for (Integer r = 0; r < 2; ++r) EXPECT_FALSE(G->IsSortIndicatorCell(c, r));
  G->SetRowCount(5);
  sort->SetShow(false);
  EXPECT_FALSE(G->IsSortIndicatorCell(2, 0));
  // A header merged over two rows shows the indicator of the lower one.
  sort->SetShow(true);
  G->SetFixedRows(2);
  sort->SetRow(1);
  G->MergeCells(3, 0, 1, 2);
  EXPECT_TRUE(G->IsSortIndicatorCell(3, 0));
  EXPECT_FALSE(G->IsSortIndicatorCell(2, 0));
  EXPECT_TRUE(G->IsSortIndicatorCell(2, 1));
}

// Column 2 holds the runs A A A B B C, column 0 one text in every row, column 1 a merge of its own.
TEST_F(GridHooks, MergedColumnsChangeSplitsAllThenMergesInListOrder) {
  G->SetColCount(3);
  G->SetRowCount(7);
  const Char* runs[] = {u"A", u"A", u"A", u"B", u"B", u"C"};
  for (Integer r = 1; r < 7; ++r) {
    G->SetCells(0, r, u"x");
    G->SetCells(1, r, IntToStr(r));
    G->SetCells(2, r, runs[r - 1]);
  }
  G->GetMergedColumns()->Add(2);
  G->MergeCells(1, 2, 1, 3);
  G->GetMergedColumns()->Add(0);
  // Every column is split first: column 1's own merge is gone.
  EXPECT_FALSE(G->IsMergedCell(1, 2));
  EXPECT_FALSE(G->IsMergedCell(1, 3));
  // The first column of the list merges its runs of equal texts.
  EXPECT_EQ(G->BaseCell(2, 3), (TPoint{2, 1}));
  EXPECT_EQ(G->BaseCell(2, 5), (TPoint{2, 4}));
  EXPECT_FALSE(G->IsMergedCell(2, 6));
  // Each later column merges only inside the blocks of the first: its one run is cut at each
  // block's end.
  EXPECT_EQ(G->BaseCell(0, 3), (TPoint{0, 1}));
  EXPECT_EQ(G->BaseCell(0, 5), (TPoint{0, 4}));
  EXPECT_FALSE(G->IsMergedCell(0, 6));
}

TEST_F(GridHooks, HandlersWiredToTheCompanions) {
  ShowGrid();
  // The rich edit's selection change reaches OnRichEditSelectionChange with the rich edit.
  TObject* sender = nullptr;
  G->OnRichEditSelectionChange = [&](TObject* Sender) { sender = Sender; };
  TNeoRichEdit* rich = G->GetRichEdit();
  rich->GetLines()->SetText(u"some text");
  rich->SetSelStart(3);
  EXPECT_EQ(sender, rich);
  // The mouse leaving the in-cell scroll bar hides it.
  TScrollBar* bar = G->St().GetScrollBarControl();
  bar->SetVisible(true);
  bar->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(bar->GetVisible());
  // The mouse leaving the hover-button form hides its window.
  TForm* form = G->St().GetHoverButtonForm();
  ShowWindow(form->GetHandle(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(IsWindowVisible(form->GetHandle()));
  form->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
  // A change of the fixed or the active-cell font repaints the grid.
  for (TFont* font : {G->GetFixedFont(), G->GetActiveCellFont()}) {
    Pump();
    ValidateRect(G->GetHandle(), nullptr);
    font->SetSize(font->GetSize() + 2);
    EXPECT_TRUE(Dirty());
  }
  TFont other;
  other.SetName(u"Arial");
  Pump();
  ValidateRect(G->GetHandle(), nullptr);
  G->SetFixedFont(&other);
  EXPECT_EQ(G->GetFixedFont()->GetName(), u"Arial");
  EXPECT_TRUE(Dirty());
}

TEST_F(GridHooks, CanInsertRowRelay) {
  bool can = true;
  G->DoCanInsertRow(4, can);
  EXPECT_TRUE(can);
  G->OnCanInsertRow = [](TObject*, Integer ARow, bool& CanInsert) { CanInsert = CanInsert && ARow != 4; };
  G->DoCanInsertRow(4, can);
  EXPECT_FALSE(can);
  can = true;
  G->DoCanInsertRow(5, can);
  EXPECT_TRUE(can);
  EXPECT_FALSE(G->AlignmentHook());
}

}  // namespace cell_hooks_test
