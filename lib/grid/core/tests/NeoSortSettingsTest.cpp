// TSortSettings: the sort string in both directions (every form, the malformed ones, a round trip
// of random settings), Assign's copied and kept fields, the repainting setters and Remove.
#include <gtest/gtest.h>

#include <random>

#include "lib/grid/core/NeoSortSettings.h"
#include "lib/grid/core/testsupport/GridTestFixture.h"

namespace sort_settings_test {

// Counts the sorts the settings start (the sorting itself is tested with the sort).
class TSortProbeGrid : public TNeoStringGrid {
public:
  using TNeoStringGrid::TNeoStringGrid;
  void QSort() override { ++Sorts; }
  void QSortIndexed() override { ++IndexedSorts; }
  int Sorts = 0, IndexedSorts = 0;
};

class SortSettings : public TGridTest<TSortProbeGrid> {
protected:
  void SetUp() override {
    TGridTest::SetUp();
    MakeGrid({.ColCount = 8, .RowCount = 10});
    S = G->GetSortSettings();
  }
  TSortSettings* S = nullptr;
};

TEST_F(SortSettings, DefaultsAreThoseStoredFilesRelyOn) {
  EXPECT_TRUE(S->GetAutoSortForGrouping());
  EXPECT_EQ(S->GetDefaultFormat(), ssAutomatic);
  EXPECT_EQ(S->GetColumn(), -1);
  EXPECT_TRUE(S->GetFull());
  EXPECT_FALSE(S->GetSingleColumn());
  EXPECT_FALSE(S->GetIgnoreBlanks());
  EXPECT_EQ(S->GetBlankPos(), blFirst);
  EXPECT_TRUE(S->GetAutoFormat());
  EXPECT_FALSE(S->GetIgnoreCase());
  EXPECT_FALSE(S->GetNormalCellsOnly());
  EXPECT_TRUE(S->GetSortOnVirtualCells());
  EXPECT_EQ(S->GetIndexColor(), TColor(0x00FFFF));
  EXPECT_EQ(S->GetHeaderColor(), clNone);
  EXPECT_TRUE(S->GetUpGlyph()->GetEmpty());
  EXPECT_TRUE(S->GetIndexDownGlyph()->GetEmpty());
}

// Each specifier: its effect on IndexShow, Direction, Column and the sort list, and which sort ran.
TEST_F(SortSettings, LoadFromStringAppliesEveryFormAndSortsOnlyWhenItNamesAColumn) {
  struct Case {
    const Char* Text;
    bool IndexShow;
    TSortDirection Direction;
    Integer Column;
    const Char* List;
    int Sorts, IndexedSorts;
  };
  const Case cases[] = {
      {u"u3", false, sdAscending, 3, u"", 1, 0},
      {u"d5", false, sdDescending, 5, u"", 1, 0},
      {u"x2", false, sdDescending, 2, u"", 1, 0},       // no "u": descending
      {u"q3", false, sdDescending, 3, u"", 1, 0},
      {u"u-1", false, sdAscending, -1, u"", 1, 0},
      {u"uab", false, sdAscending, -1, u"", 0, 0},      // no number: direction and Show only
      {u"dab", false, sdDescending, -1, u"", 0, 0},
      {u"u99999999999", false, sdAscending, -1, u"", 0, 0},
      {u"i;u3;d5", true, sdAscending, -1, u"u3;d5", 0, 1},
      {u"i;u3;d5;", true, sdAscending, -1, u"u3;d5", 0, 1},
      {u"i;", true, sdAscending, -1, u"", 0, 0},        // IndexShow on, nothing loaded or sorted
      {u"i;;", true, sdAscending, -1, u"", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(UTF8Encode(c.Text));
    S->Remove();
    S->SetShow(false);
    S->SetIndexShow(false);
    S->SetDirection(sdAscending);
    G->Sorts = G->IndexedSorts = 0;
    S->LoadFromString(c.Text);
    EXPECT_TRUE(S->GetShow());
    EXPECT_EQ(S->GetIndexShow(), c.IndexShow);
    EXPECT_EQ(S->GetDirection(), c.Direction);
    EXPECT_EQ(S->GetColumn(), c.Column);
    EXPECT_EQ(G->GetSortIndexes()->SaveToString(), c.List);
    EXPECT_EQ(G->Sorts, c.Sorts);
    EXPECT_EQ(G->IndexedSorts, c.IndexedSorts);
  }
}

TEST_F(SortSettings, EmptyAndSingleCharacterSpecifiers) {
  S->SetColumn(4);
  S->SetDirection(sdDescending);
  S->LoadFromString(u"");
  EXPECT_FALSE(S->GetShow());
  EXPECT_EQ(S->GetColumn(), 4);
  for (const Char* text : {u"u", u"d", u"i"}) {
    SCOPED_TRACE(UTF8Encode(text));
    try {
      S->LoadFromString(text);
      ADD_FAILURE() << "no exception";
    } catch (const ENeoGridError& e) {
      EXPECT_EQ(e.Message, u"Invalid sort settings specifier");
    }
    // Show is set before the check; nothing else changes and nothing sorts.
    EXPECT_TRUE(S->GetShow());
    EXPECT_EQ(S->GetColumn(), 4);
    EXPECT_EQ(S->GetDirection(), sdDescending);
    EXPECT_FALSE(S->GetIndexShow());
    EXPECT_EQ(G->Sorts + G->IndexedSorts, 0);
  }
}

TEST_F(SortSettings, SaveToStringWritesTheColumnOrTheSortList) {
  EXPECT_EQ(S->SaveToString(), u"u-1");
  S->SetDirection(sdDescending);
  EXPECT_EQ(S->SaveToString(), u"d-1");
  S->SetColumn(7);
  EXPECT_EQ(S->SaveToString(), u"d7");
  S->SetIndexShow(true);
  EXPECT_EQ(S->SaveToString(), u"i;");
  G->GetSortIndexes()->AddIndex(3, true);
  G->GetSortIndexes()->AddIndex(5, false);
  EXPECT_EQ(S->SaveToString(), u"i;u3;d5");
}

// Ten random settings saved and loaded into a fresh grid's settings give the same string and fields.
TEST_F(SortSettings, SaveAndLoadRoundTripOfRandomSettings) {
  std::mt19937 random(20261212);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    S->Remove();
    const bool indexed = random() % 2 == 0;
    S->SetIndexShow(indexed);
    if (indexed) {
      for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
        G->GetSortIndexes()->AddIndex(static_cast<Integer>(random() % 8), random() % 2 == 0);
    } else {
      S->SetColumn(static_cast<Integer>(random() % 9) - 1);
      S->SetDirection(random() % 2 ? sdAscending : sdDescending);
    }
    const String saved = S->SaveToString();
    auto* other = AddGrid<TSortProbeGrid>({.Bounds = {0, 0, 100, 100}, .ColCount = 8, .RowCount = 4});
    TSortSettings* loaded = other->GetSortSettings();
    loaded->LoadFromString(saved);
    EXPECT_EQ(loaded->SaveToString(), saved);
    EXPECT_EQ(loaded->GetIndexShow(), indexed);
    if (!indexed) {
      EXPECT_EQ(loaded->GetColumn(), S->GetColumn());
      EXPECT_EQ(loaded->GetDirection(), S->GetDirection());
    }
    EXPECT_EQ(other->Sorts + other->IndexedSorts, 1);
  }
}

TEST_F(SortSettings, AssignCopiesAllButIgnoreCaseAndSortOnVirtualCells) {
  auto* other = AddGrid({.Bounds = {0, 0, 100, 100}, .ColCount = 8, .RowCount = 4});
  TSortSettings* source = other->GetSortSettings();
  source->SetAutoSortForGrouping(false);
  source->SetDefaultFormat(ssNatural);
  source->SetColumn(3);
  source->SetFull(false);
  source->SetSingleColumn(true);
  source->SetIgnoreBlanks(true);
  source->SetBlankPos(blLast);
  source->SetAutoFormat(false);
  source->SetNormalCellsOnly(true);
  source->SetHeaderColor(clRed);
  source->SetHeaderMirrorColorTo(clBlue);
  source->SetIgnoreCase(true);
  source->SetSortOnVirtualCells(false);
  TBitmap glyph;
  glyph.SetSize(7, 5);
  source->SetUpGlyph(&glyph);
  S->Assign(source);
  EXPECT_FALSE(S->GetAutoSortForGrouping());
  EXPECT_EQ(S->GetDefaultFormat(), ssNatural);
  EXPECT_EQ(S->GetColumn(), 3);
  EXPECT_FALSE(S->GetFull());
  EXPECT_TRUE(S->GetSingleColumn());
  EXPECT_TRUE(S->GetIgnoreBlanks());
  EXPECT_EQ(S->GetBlankPos(), blLast);
  EXPECT_FALSE(S->GetAutoFormat());
  EXPECT_TRUE(S->GetNormalCellsOnly());
  EXPECT_EQ(S->GetHeaderColor(), clRed);
  EXPECT_EQ(S->GetHeaderMirrorColorTo(), clBlue);
  // A copy of the glyph, not the source's bitmap.
  EXPECT_EQ(S->GetUpGlyph()->GetWidth(), 7);
  EXPECT_NE(S->GetUpGlyph(), source->GetUpGlyph());
  EXPECT_FALSE(S->GetIgnoreCase());
  EXPECT_TRUE(S->GetSortOnVirtualCells());
}

// The sort row is checked against FixedRows as written: FixedRows itself is accepted.
TEST_F(SortSettings, RowAboveFixedRowsIsRefused) {
  EXPECT_THROW(S->SetRow(G->GetFixedRows() + 1), ENeoGridError);
  S->SetRow(G->GetFixedRows());
  EXPECT_EQ(S->GetRow(), G->GetFixedRows());
  S->SetRow(-1);
  EXPECT_EQ(S->GetRow(), -1);
}

// Remove ends the sort: no column, an empty sort list.
TEST_F(SortSettings, RemoveClearsColumnAndSortList) {
  S->SetColumn(2);
  G->GetSortIndexes()->AddIndex(2, true);
  S->Remove();
  EXPECT_EQ(S->GetColumn(), -1);
  EXPECT_EQ(G->GetSortIndexes()->GetCount(), 0);
}

}  // namespace sort_settings_test
