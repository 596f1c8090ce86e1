// Radio buttons and the hit test of check boxes: a run of radio buttons stays exclusive up to the
// first cell without one, the operations answer alike with a hidden column and row at the mapped
// indexes, bad indexes raise "Invalid cell" and change nothing, and the precise hit test finds the
// box where the painter puts it at 96 and 144 dpi.
#include <gtest/gtest.h>

#include <vector>

#include "lib/grid/cells/testsupport/CheckBoxTestSupport.h"
#include "lib/grid/core/NeoGridLookSettings.h"
#include "lib/grid/core/NeoGridOptions.h"
#include "lib/grid/core/NeoStringGridStateInternal.h"
#include "platform/win/Headless.h"

namespace radio_buttons_test {

class RadioButtons : public TGridTest<TCheckProbe> {
protected:
  // A grid of 7 columns and 9 rows, one fixed row and column, 60 x 30 pixel cells.
  void MakeRadioGrid() {
    if (!Form) Form = NewForm(560, 360);
    G = AddGrid({.Bounds = {0, 0, 540, 320},
                 .ColCount = 7,
                 .RowCount = 9,
                 .ColWidth = 60,
                 .RowHeight = 30});
    G->SetFixedRows(1);
    G->SetFixedCols(1);
  }
  std::vector<bool> CheckedInColumn(Integer ACol) {
    std::vector<bool> checked;
    for (Integer r = 1; r < G->GetRowCount(); ++r)
      checked.push_back(G->IsRadioButtonChecked(ACol, r));
    return checked;
  }
};

TEST_F(RadioButtons, AColumnRunIsExclusiveUpToTheFirstCellWithoutARadioButton) {
  MakeRadioGrid();
  G->AddRadioButtonColumn(2);
  G->RemoveRadioButton(2, 5);  // splits the column into rows 1 .. 4 and 6 .. 8
  for (Integer r : {2, 7}) G->SetRadioButtonState(2, r, true);
  EXPECT_TRUE(G->ToggleRadioButton(2, 4, false));
  EXPECT_EQ(CheckedInColumn(2),
            (std::vector<bool>{false, false, false, true, false, false, true, false}));
  // Checking a checked button changes nothing but still counts as a change.
  G->SetGridModified(false);
  EXPECT_TRUE(G->ToggleRadioButton(2, 4, false));
  EXPECT_TRUE(G->GetGridModified());
  EXPECT_EQ(G->GetRadioButtonColumnIndex(2), 4);
  G->SetRadioButtonColumnIndex(2, 8);
  EXPECT_EQ(CheckedInColumn(2),
            (std::vector<bool>{false, false, false, false, false, false, false, true}));
  EXPECT_FALSE(G->ToggleRadioButton(3, 3, false));  // no radio button there
  G->RemoveRadioButtonColumn(2);
  EXPECT_FALSE(G->HasRadioButton(2, 8));

  // Row groups: each row of two columns is one choice; an rgNone button touches nothing else.
  G->AddRadioButtonGroupColumn(4);
  G->AddRadioButtonGroupColumn(5);
  G->ToggleRadioButton(4, 2, false);
  G->ToggleRadioButton(5, 2, false);
  G->ToggleRadioButton(4, 3, false);
  EXPECT_EQ((std::vector<bool>{G->IsRadioButtonChecked(4, 2), G->IsRadioButtonChecked(5, 2),
                               G->IsRadioButtonChecked(4, 3), G->HasRadioButtonGroup(4, 3, rgRow)}),
            (std::vector<bool>{false, true, true, true}));
  G->AddRadioButtonGroup(6, 2, rgNone, false);
  G->ToggleRadioButton(6, 2, false);
  EXPECT_TRUE(G->IsRadioButtonChecked(5, 2));
  G->SetRadioButtonRowIndex(2, 4);
  EXPECT_EQ((std::vector<bool>{G->IsRadioButtonChecked(4, 2), G->IsRadioButtonChecked(5, 2),
                               G->IsRadioButtonChecked(6, 2)}),
            (std::vector<bool>{true, false, false}));
}

TEST_F(RadioButtons, ARadioGroupKeepsItsItemsIndexAndLayout) {
  MakeRadioGrid();
  TStringList items;
  items.Add(u"one");
  items.Add(u"two");
  G->AddRadio(3, 3, 1, 1, &items);
  TStrings* got = nullptr;
  bool horizontal = false;
  Integer index = -7;
  EXPECT_TRUE(G->St().GetRadioGroup(3, 3, got, horizontal, index));
  EXPECT_EQ(got, &items);
  EXPECT_TRUE(horizontal);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(G->GetCellGraphic(3, 3)->GetCellAngle(), 2);
  EXPECT_TRUE(G->IsRadio(3, 3));
  EXPECT_EQ(G->GetRadioStrings(3, 3), &items);
  G->SetCells(3, 3, u"two");
  EXPECT_TRUE(G->SetRadioIdx(3, 3, -1));
  EXPECT_EQ(G->GetCells(3, 3), u"");
  // Any graphic takes the index; only a radio group answers true.
  G->AddCheckBox(4, 4, false, false);
  EXPECT_FALSE(G->SetRadioIdx(4, 4, 3));
  Integer other = 0;
  EXPECT_FALSE(G->GetRadioIdx(4, 4, other));
  EXPECT_EQ(other, 3);
  EXPECT_EQ(G->GetRadioStrings(4, 4), nullptr);
  G->RemoveRadio(3, 3);
  EXPECT_FALSE(G->IsRadio(3, 3));
  EXPECT_EQ(items.GetCount(), 2);  // the caller's list stays
}

TEST_F(RadioButtons, AClickOnAGroupBehindAHiddenColumnSelectsInItsOwnCell) {
  MakeRadioGrid();
  ShowGrid();
  TStringList items;
  items.Add(u"one");
  items.Add(u"two");
  G->AddRadio(4, 3, 0, 1, &items);
  G->AddCheckBox(3, 3, false, false);
  G->GetCellGraphic(3, 3)->SetCellIndex(7);
  G->HideColumn(1);  // real column 4 shows as column 3, real 3 as 2
  G->St().RadioClick(4, 3, 5, 1);
  Integer index = -1;
  EXPECT_TRUE(G->GetRadioIdx(4, 3, index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(G->GetCellEx(4, 3), u"one");
  EXPECT_EQ(G->GetCellGraphic(3, 3)->GetCellIndex(),
            7);  // the display column's real cell is not touched
}

// The same operations at real (column, row) addresses; with Hide, column 1 and real row 2 are
// hidden after the cells are made, and display rows are passed where the operation takes them.
std::vector<Integer> RunIndexSuite(TCheckProbe* G, bool Hide) {
  for (Integer c = 1; c <= 4; ++c) G->AddRadioButtonGroup(c, 4, rgRow, c == 1);
  G->AddCheckBox(3, 5, false, true);
  G->AddCheckBox(3, 6, cbGrayed);
  if (Hide) {
    G->HideColumn(1);
    G->HideRow(2);
  }
  auto shown = [&](Integer Real) { return G->RealToDisplRow(Real); };
  G->GetMouseActions()->SetPreciseCheckBoxCheck(true);
  std::vector<Integer> results;
  results.push_back(G->ToggleRadioButton(4, shown(4), false));
  for (Integer c = 1; c <= 4; ++c) results.push_back(G->IsRadioButtonChecked(c, shown(4)));
  results.push_back(G->ToggleCellCheck(3, shown(5), false));
  bool state = false;
  results.push_back(G->GetCheckBoxState(3, Hide ? 5 : shown(5), state));
  results.push_back(state);
  results.push_back(G->GetCellEx(3, shown(5)) == u"Y");
  results.push_back(G->ToggleCellCheck(3, shown(6), false));
  TCheckBoxState tri = cbUnchecked;
  G->GetCheckBoxState(3, Hide ? 6 : shown(6), tri);
  results.push_back(tri);
  const TRect box = G->CellRect(G->RealToDisplCol(3), shown(5));
  results.push_back(
      G->IsInCheckBox(3, shown(5), box.left + 3, box.top + (box.bottom - box.top) / 2));
  results.push_back(G->IsInCheckBox(3, shown(5), box.right - 2, box.top + 3));
  return results;
}

TEST_F(RadioButtons, TheOperationsAnswerAlikeAtTheMappedIndexesWithAHiddenColumnAndRow) {
  MakeRadioGrid();
  TCheckProbe* plain = G;
  MakeRadioGrid();
  ShowGrid();
  const std::vector<Integer> expected = RunIndexSuite(plain, false);
  EXPECT_EQ(expected, (std::vector<Integer>{1, 0, 0, 0, 1, 1, 1, 1, 1, 1, cbChecked, 1, 0}));
  EXPECT_EQ(RunIndexSuite(G, true), expected);
}

TEST_F(RadioButtons, BadIndexesRaiseInvalidCellAndLeaveTheGridAlone) {
  MakeRadioGrid();
  G->HideColumn(1);
  G->HideRow(2);
  const Integer cols = G->GetAllColCount(), rows = G->GetAllRowCount();
  struct Case {
    Integer Col, Row;
  };
  for (const Case& c : {Case{-1, 3}, Case{3, -1}, Case{cols, 3}, Case{3, rows}}) {
    SCOPED_TRACE(testing::Message() << c.Col << "," << c.Row);
    for (auto add :
         {+[](TCheckProbe*Grid, Integer C, Integer R) { Grid->AddCheckBox(C, R, cbChecked); },
          +[](TCheckProbe*Grid, Integer C, Integer R) { Grid->AddRadioButton(C, R, true); },
          +[](TCheckProbe*Grid, Integer C, Integer R) {
            Grid->AddRadioButtonGroup(C, R, rgRow, true);
          }}) {
      try {
        add(G, c.Col, c.Row);
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), u"Invalid cell");
      }
    }
    EXPECT_EQ(G->GetAllColCount(), cols);
    EXPECT_EQ(G->GetAllRowCount(), rows);
  }
  // The last column and the hidden one are stored cells.
  G->AddCheckBox(cols - 1, 3, cbChecked);
  G->AddRadioButton(1, 3, true);
  EXPECT_TRUE(G->HasRadioButton(1, 3));
  for (Integer c = 0; c < cols; ++c)
    for (Integer r = 0; r < G->GetRowCount(); ++r)
      if (r != 3 || (c != 1 && c != cols - 1)) {
        EXPECT_EQ(G->GetCellType(c, r), ctEmpty) << c << "," << r;
      }
}

// The precise hit test: where the painter puts a box, of Round(CheckSize x scale) pixels (a radio
// button RadioSize + 4), Round(2 x scale) in from the cell's edges, before the text.
struct THitCase {
  TVAlignment V;
  TAlignment H;
  bool Text;
  bool Radio;
  Integer Left, Top;  // the box's offset in the cell, without the text's width
};

TEST_F(RadioButtons, ThePreciseHitTestFindsTheBoxWhereThePainterPutsItAt96And144Dpi) {
  // The cells grow with the scale: 60 x 30 at 96 dpi, 90 x 45 at 144.
  struct Scale {
    int Dpi;
    Integer Width, Height, Size;
    std::vector<THitCase> Cases;
  };
  const Scale scales[] = {
      {96,
       60,
       30,
       15,
       {{vtaTop, taLeftJustify, false, false, 2, 2},
        {vtaCenter, taCenter, false, false, 22, 7},
        {vtaBottom, taRightJustify, false, false, 43, 13},
        {vtaCenter, taRightJustify, true, false, 43, 7},
        {vtaTop, taCenter, true, false, 22, 2},
        {vtaTop, taLeftJustify, true, true, 2, 2}}},
      {144,
       90,
       45,
       22,
       {{vtaTop, taLeftJustify, false, false, 3, 3},
        {vtaCenter, taCenter, false, false, 34, 11},
        {vtaBottom, taRightJustify, false, false, 65, 20},
        {vtaBottom, taLeftJustify, true, false, 3, 20},
        {vtaCenter, taRightJustify, true, false, 65, 11},
        {vtaTop, taLeftJustify, false, true, 3, 3}}},
  };
  for (const Scale& s : scales) {
    Headless::SetDpi(s.Dpi);
    Form = nullptr;
    MakeRadioGrid();
    G->GetMouseActions()->SetPreciseCheckBoxCheck(true);
    ShowGrid();
    Headless::SetDpi(96);
    ASSERT_DOUBLE_EQ(G->GetDPIScale(), s.Dpi / 96.0);
    Integer row = 0;
    for (const THitCase& c : s.Cases) {
      ++row;  // a cell of its own: its properties object keeps the alignment it was made with
      SCOPED_TRACE(testing::Message() << s.Dpi << " dpi, v " << c.V << " h " << c.H << " text "
                                      << c.Text << " radio " << c.Radio);
      G->SetVAlignment(c.V);
      G->SetDefaultAlignment(c.H);
      const TRect cell = G->CellRect(2, row);
      ASSERT_EQ(cell.right - cell.left, s.Width);
      ASSERT_EQ(cell.bottom - cell.top, s.Height);
      G->SetCells(2, row, c.Text ? u"Abc" : u"");
      if (c.Radio)
        G->AddRadioButton(2, row, false);
      else
        G->AddCheckBox(2, row, false, false);
      const Integer size = c.Radio ? G->GetControlLook()->GetRadioSize() + 4 : s.Size;
      const Integer text = c.Text ? G->GetCellTextSize(2, row, false, false).cx : 0;
      ASSERT_TRUE(!c.Text || text > 0);
      // Centred before a text, the box and the text share the middle.
      const Integer offset = c.H == taCenter && c.Text
                                 ? (s.Width - text - size) / 2
                                 : c.Left - (c.H == taRightJustify ? text : 0);
      const Integer left = cell.left + offset, top = cell.top + c.Top;
      const Integer right = left + size - 1, bottom = top + size - 1;
      for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_TRUE(G->IsInCheckBox(2, row, x, y)) << x << "," << y;
      for (auto [x, y] :
           {std::pair{left - 1, top}, {left, top - 1}, {right + 1, bottom}, {right, bottom + 1}})
        EXPECT_FALSE(G->IsInCheckBox(2, row, x, y)) << x << "," << y;
    }
  }
}

TEST_F(RadioButtons, WithoutThePreciseTestTheWholeCellOfABoxHitsAndNoPointOfAButton) {
  MakeRadioGrid();
  ShowGrid();
  G->AddCheckBox(2, 2, false, false);
  G->AddButton(3, 2, 20, 10, u"b", haLeft, vaTop);
  const TRect box = G->CellRect(2, 2), button = G->CellRect(3, 2);
  for (auto [x, y] : {std::pair{box.left, box.top},
                      {box.right - 1, box.bottom - 1},
                      {box.left + 30, box.top + 15}})
    EXPECT_TRUE(G->IsInCheckBox(2, 2, x, y));
  for (auto [x, y] : {std::pair{button.left, button.top}, {button.left + 5, button.top + 5}})
    EXPECT_FALSE(G->IsInCheckBox(3, 2, x, y));
}

}  // namespace radio_buttons_test
