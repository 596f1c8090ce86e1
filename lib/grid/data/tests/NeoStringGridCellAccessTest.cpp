// Cell access by real row over a grid of 6 x 6 with column 2 hidden and rows 3 and 4 hidden: texts,
// raw texts and objects of shown and hidden rows, negative indexes, indexes past a hidden row's
// strings; then the other index spaces (display column, original column, unsorted row).
#include <gtest/gtest.h>

#include <vector>

#include "lib/grid/core/NeoStringGrid.h"
#include "lib/gridutil/NeoGridUtilText.h"

namespace {

// Each cell holds "column:row" of its real indexes.
String CellId(Integer ACol, Integer ARow) { return IntToStr(ACol) + u":" + IntToStr(ARow); }

class NeoStringGridCellAccess : public ::testing::Test {
protected:
  void SetUp() override {
    G.SetColCount(6);
    G.SetRowCount(6);
    for (Integer r = 0; r < 6; ++r)
      for (Integer c = 0; c < 6; ++c) G.SetCells(c, r, CellId(c, r));
    G.SetObjectEx(1, 3, reinterpret_cast<NativeUInt>(&UserA));
    G.SetObjectEx(1, 5, reinterpret_cast<NativeUInt>(&UserA));
    G.HideColumn(2);
    G.HideRow(3);
    G.HideRow(4);
  }
  TNeoStringGrid G{nullptr};
  TObject UserA, UserB;
};

TEST_F(NeoStringGridCellAccess, HiddenRowsLeaveTheGridForTheStore) {
  EXPECT_EQ(G.GetRowCount(), 4);
  EXPECT_EQ(G.GetColCount(), 5);
  EXPECT_EQ(G.DisplToRealRow(3), 5);
  EXPECT_EQ(G.RealToDisplRow(4), 3);
  EXPECT_EQ(G.GetHiddenRowCells(3)->GetCount(), 6);
  EXPECT_EQ(G.GetHiddenRowCells(5), nullptr);
}

TEST_F(NeoStringGridCellAccess, TextsByRealRow) {
  struct TCase {
    Integer Col, Row;
    String Text, Raw;
  };
  const TCase cases[] = {
      {0, 0, u"0:0", u"0:0"}, {2, 1, u"2:1", u"2:1"},   // shown row, hidden column
      {1, 3, u"1:3", u"1:3"}, {2, 4, u"2:4", u"2:4"},   // hidden rows
      {5, 5, u"5:5", u"5:5"},                            // shown again below the hidden rows
      {-1, 2, u"", u""},       {1, -1, u"", u""},
      {9, 3, u"", u""},                                  // past the hidden row's strings
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Col << "," << c.Row);
    EXPECT_EQ(G.GetGridCellsEx(c.Col, c.Row), c.Raw);
    EXPECT_EQ(G.GetCellsEx(c.Col, c.Row), c.Text);
    EXPECT_EQ(G.GetWideCellsEx(c.Col, c.Row), c.Text);
  }
  // The raw reader left row 3 as it was; the text reader grew it up to column 9, and it stays so.
  EXPECT_EQ(G.GetHiddenRowCells(3)->GetCount(), 10);
  EXPECT_EQ(G.GetHiddenRowCells(4)->GetCount(), 6);
}

TEST_F(NeoStringGridCellAccess, TheDisplayTextHookSeesRealIndexesOfAHiddenRow) {
  std::vector<TGridCoord> seen;
  G.OnGetDisplText = [&](TObject*, Integer ACol, Integer ARow, String& Value) {
    seen.push_back(TGridCoord{ACol, ARow});
    Value += u"*";
  };
  EXPECT_EQ(G.GetCellsEx(1, 4), u"1:4*");
  EXPECT_EQ(G.GetGridCellsEx(1, 4), u"1:4");
  EXPECT_EQ(G.GetCellsEx(1, 5), u"1:5*");
  EXPECT_EQ(seen, (std::vector<TGridCoord>{{1, 4}, {1, 3}}));
}

TEST_F(NeoStringGridCellAccess, WritesToAHiddenRowComeBackWithTheRow) {
  G.SetCellsEx(1, 4, u"written");
  G.SetGridCellsEx(3, 4, u"raw");
  G.SetCellsEx(7, 4, u"far");        // grows the row
  G.SetCellsEx(-1, 4, u"ignored");
  G.SetWideCellsEx(0, 3, u"\u0416");
  EXPECT_EQ(G.GetCells(1, 3), u"1:5");   // the shown rows are untouched
  EXPECT_EQ(G.GetCellsEx(1, 4), u"written");
  EXPECT_EQ(G.GetHiddenRowCells(4)->GetCount(), 8);

  G.UnHideRow(4);
  EXPECT_EQ(G.GetHiddenRowCells(4), nullptr);
  EXPECT_EQ(G.GetCells(1, 3), u"written");
  EXPECT_EQ(G.GetCells(3, 3), u"raw");
  EXPECT_EQ(G.GetCellsEx(1, 4), u"written");
  EXPECT_EQ(G.GetWideCellsEx(0, 3), u"\u0416");
  EXPECT_NE(G.GetGridCellsEx(0, 3), u"\u0416");  // stored pair-encoded

  // A shown row by real row, in a hidden column.
  G.SetCellsEx(2, 5, u"hidden column");
  EXPECT_EQ(G.GetCells(2, 4), u"hidden column");
  EXPECT_EQ(G.GetCellsEx(2, 5), u"hidden column");
}

TEST_F(NeoStringGridCellAccess, ObjectsByRealRow) {
  // Hidden row 3 holds the properties object of (1, 3): its user object is answered.
  EXPECT_EQ(G.GetObjectsEx(1, 3), &UserA);
  auto* props = dynamic_cast<TCellProperties*>(G.GetRealRowObject(1, 3));
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->GetCellObject(), reinterpret_cast<NativeUInt>(&UserA));
  // Shown row 5 (display row 3).
  EXPECT_EQ(G.GetObjectsEx(1, 5), &UserA);
  EXPECT_EQ(G.GetRealRowObject(1, 5), G.GetGridObject(1, 3));
  // Nothing there, negative, past the strings.
  for (TGridCoord c : {TGridCoord{0, 3}, TGridCoord{-1, 3}, TGridCoord{1, -1}, TGridCoord{9, 4}, TGridCoord{0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    EXPECT_EQ(G.GetObjectsEx(c.X, c.Y), nullptr);
    EXPECT_EQ(G.GetRealRowObject(c.X, c.Y), nullptr);
  }
  // Another kind of object in a hidden row's slot is answered as it is.
  TObject plain;
  G.GetHiddenRowCells(4)->SetObjects(5, &plain);
  EXPECT_EQ(G.GetObjectsEx(5, 4), &plain);
  G.GetHiddenRowCells(4)->SetObjects(5, nullptr);
}

TEST_F(NeoStringGridCellAccess, AnObjectSetInAHiddenCellGetsPropertiesOfItsOwn) {
  const Integer shownProps = [&] {
    Integer n = 0;
    for (Integer r = 0; r < G.GetRowCount(); ++r)
      for (Integer c = 0; c < G.TotalColCount(); ++c) n += G.HasCellProperties(c, r);
    return n;
  }();
  G.SetObjectsEx(0, 4, &UserB);
  G.SetObjectsEx(1, 3, &UserB);   // replaces the user object of the existing properties
  G.GetHiddenRowCells(4)->Delete(5);
  G.SetObjectsEx(5, 4, &UserA);   // past the strings: the row grows
  G.SetObjectsEx(8, 4, &UserA);   // past the grid's columns: ignored
  EXPECT_EQ(G.GetObjectsEx(0, 4), &UserB);
  EXPECT_EQ(G.GetObjectsEx(1, 3), &UserB);
  EXPECT_EQ(G.GetObjectsEx(5, 4), &UserA);
  EXPECT_EQ(G.GetObjectsEx(8, 4), nullptr);
  EXPECT_EQ(G.GetHiddenRowCells(4)->GetCount(), 6);
  auto* own = dynamic_cast<TCellProperties*>(G.GetRealRowObject(0, 4));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetFontName(), G.GetFont()->GetName());
  // The shown cells did not change.
  Integer after = 0;
  for (Integer r = 0; r < G.GetRowCount(); ++r)
    for (Integer c = 0; c < G.TotalColCount(); ++c) after += G.HasCellProperties(c, r);
  EXPECT_EQ(after, shownProps);

  G.UnHideRow(4);
  EXPECT_EQ(G.GetObjectEx(0, 3), reinterpret_cast<NativeUInt>(&UserB));
  EXPECT_EQ(G.GetGridObject(0, 3), own);
  // A shown row writes through the grid.
  G.SetObjectsEx(4, 5, &UserA);
  EXPECT_EQ(G.GetObjectEx(4, 4), reinterpret_cast<NativeUInt>(&UserA));
}

TEST(NeoStringGridIndexSpaces, DisplayColumnsOriginalColumnsAndUnsortedRows) {
  TNeoStringGrid g(nullptr);
  g.SetColCount(5);
  g.SetRowCount(3);
  for (Integer c = 0; c < 5; ++c) g.SetCells(c, 0, String(1, static_cast<Char>(u'A' + c)));
  g.HideColumn(1);
  EXPECT_EQ(g.GetRealCell(1, 0), u"C");
  g.SetRealCell(3, 1, u"display 3");
  EXPECT_EQ(g.GetCells(4, 1), u"display 3");
  g.UnHideColumn(1);

  EXPECT_EQ(g.ColumnPosition(1), 1);
  EXPECT_EQ(g.GetOriginalCells(1, 0), u"B");
  g.MoveColumn(1, 3);   // A C D B E
  EXPECT_EQ(g.ColumnPosition(1), 3);
  EXPECT_EQ(g.ColumnPosition(2), 1);
  EXPECT_EQ(g.GetOriginalCells(1, 0), u"B");
  EXPECT_EQ(g.GetOriginalCells(4, 0), u"E");
  g.SetOriginalCells(2, 2, u"was C");
  EXPECT_EQ(g.GetCells(1, 2), u"was C");

  // Without a sort the unsorted rows are the rows.
  EXPECT_EQ(g.SortedRowIndex(2), 2);
  EXPECT_EQ(g.UnSortedRowIndex(2), 2);
  g.SetUnSortedCell(0, 2, u"unsorted");
  EXPECT_EQ(g.GetUnSortedCell(0, 2), u"unsorted");
  EXPECT_EQ(g.GetCells(0, 2), u"unsorted");

  g.SetWideCells(0, 1, u"\u0416x");
  EXPECT_EQ(g.GetWideCells(0, 1), u"\u0416x");
  EXPECT_EQ(g.GetCells(0, 1), EncodePairEncodedText(u"\u0416x"));
}

}  // namespace
