// Colours for a whole row: set on every cell from FixedCols over every stored column, and reset to
// clNone without taking merges, read-only flags, user objects or other colours from the cells that
// hold them; the per-cell property readers and writers beside them (defaults, repaints while the
// update count is open).
#include <gtest/gtest.h>

#include <functional>

#include "lib/grid/core/testsupport/GridTestFixture.h"
#include "platform/rtl/ScopeGuard.h"

namespace row_colors_test {

// Row 2 of a 7 x 4 grid, one fixed column, column 6 hidden:
//   column 1, 2: a merged block with text; 3: read-only with text; 4: a user object, empty;
//   5: plain and empty; 6 (hidden): plain with text.
class RowColors : public TGridTest<> {
protected:
  void SetUp() override {
    TGridTest<>::SetUp();
    MakeGrid({.ColCount = 7, .RowCount = 4});
    G->SetCells(1, 2, u"merged");
    G->MergeCells(1, 2, 2, 1);
    G->SetCells(3, 2, u"read-only");
    G->SetReadOnly(3, 2, true);
    G->SetObjectEx(4, 2, reinterpret_cast<NativeUInt>(&User));
    G->SetCells(6, 2, u"hidden");
    G->HideColumn(6);
  }
  void ExpectKeptIntact() {
    EXPECT_TRUE(G->IsMergedCell(1, 2));
    EXPECT_TRUE(G->IsMergedNonBaseCell(2, 2));
    EXPECT_TRUE(G->GetReadOnly(3, 2));
    EXPECT_EQ(G->GetObjectEx(4, 2), reinterpret_cast<NativeUInt>(&User));
  }
  TObject User;
};

// One row colour: its row setter and its cell reader.
struct TRowColourKind {
  std::function<void(TNeoStringGrid*, Integer, TColor)> SetRow;
  std::function<TColor(TNeoStringGrid*, Integer, Integer)> Get;
  bool BrushStays;   // resetting it leaves the brush colour set before
};

const TRowColourKind RowColourKinds[] = {
    {[](TNeoStringGrid* g, Integer r, TColor c) { g->SetRowColor(r, c); },
     [](TNeoStringGrid* g, Integer c, Integer r) { return g->GetColors(c, r); }, false},
    {[](TNeoStringGrid* g, Integer r, TColor c) { g->SetRowColorTo(r, c); },
     [](TNeoStringGrid* g, Integer c, Integer r) { return g->GetColorsTo(c, r); }, true},
    {[](TNeoStringGrid* g, Integer r, TColor c) { g->SetRowFontColor(r, c); },
     [](TNeoStringGrid* g, Integer c, Integer r) { return g->GetFontColors(c, r); }, true},
};

TEST_F(RowColors, AColourReachesEveryCellFromTheFirstNormalColumn) {
  for (const TRowColourKind& k : RowColourKinds) {
    k.SetRow(G, 2, clTeal);
    for (Integer c = 1; c < 7; ++c) EXPECT_EQ(k.Get(G, c, 2), clTeal) << c;
    EXPECT_FALSE(G->HasCellProperties(0, 2));
    EXPECT_FALSE(G->HasCellProperties(1, 1));
    ExpectKeptIntact();
  }
}

TEST_F(RowColors, ResettingKeepsWhatCellsHoldAndFreesOnlyEmptyOnes) {
  for (const TRowColourKind& k : RowColourKinds) {
    G->SetRowColor(2, clYellow);
    k.SetRow(G, 2, clTeal);
    k.SetRow(G, 2, clNone);
    for (Integer c = 1; c < 7; ++c) EXPECT_EQ(k.Get(G, c, 2), clNone) << c;
    ExpectKeptIntact();
    // The brush colour is a property of its own: kept unless it was the one reset.
    EXPECT_EQ(G->GetColors(3, 2), k.BrushStays ? clYellow : clNone);
    EXPECT_EQ(G->HasCellProperties(5, 2), k.BrushStays);
    // Cells with text keep their object; only an empty cell left with nothing loses it.
    EXPECT_TRUE(G->HasCellProperties(6, 2));
    G->SetRowColor(2, clNone);
    EXPECT_FALSE(G->HasCellProperties(5, 2));
    ExpectKeptIntact();
  }
}

// Readers answer the defaults of a cell without properties and create nothing (word wrap excepted).
TEST_F(RowColors, ReadersOfACellWithoutPropertiesCreateNothing) {
  G->SetCells(5, 1, u"one\r\ntwo\r\nthree");
  EXPECT_FALSE(G->GetReadOnly(5, 1));
  EXPECT_EQ(G->GetCellControls(5, 1), nullptr);
  EXPECT_EQ(G->GetLinesInCell(5, 1), 3);
  EXPECT_EQ(G->GetLinesInCell(5, 3), 1);
  EXPECT_FALSE(G->HasCellProperties(5, 1));
  EXPECT_FALSE(G->HasCellProperties(5, 3));
  G->SetReadOnly(5, 1, true);
  EXPECT_TRUE(G->GetReadOnly(5, 1));
  G->SetReadOnly(5, 1, false);
  EXPECT_FALSE(G->GetReadOnly(5, 1));
}

// With the update count open, only the gradient writers repaint; without it every writer does, at
// the cell's display column.
TEST_F(RowColors, WritersRepaintUnlessUpdatingOrAlways) {
  ShowGrid();
  G->UnHideColumn(6);
  G->HideColumn(2);
  const TRect shown = G->CellRect(3, 1);   // real column 4
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const auto freeRegion = ScopeExit([&] { DeleteObject(region); });
  struct TWrite {
    const char* Name;
    std::function<void()> Write;
    bool Always;
  };
  const TWrite writes[] = {
      {"colors", [&] { G->SetColors(4, 1, clRed); }, false},
      {"colors to", [&] { G->SetColorsTo(4, 1, clRed); }, true},
      {"gradient", [&] { G->SetGradientDir(4, 1, GradientHorizontal); }, true},
      {"font color", [&] { G->SetFontColors(4, 1, clRed); }, false},
      {"font style", [&] { G->SetFontStyles(4, 1, TFontStyles{fsBold}); }, false},
      {"font name", [&] { G->SetFontNames(4, 1, u"Arial"); }, false},
      {"font size", [&] { G->SetFontSizes(4, 1, 14); }, false},
      {"alignment", [&] { G->SetAlignments(4, 1, taCenter); }, false},
      {"word wrap", [&] { G->SetWordWraps(4, 1, false); }, false},
      {"read-only", [&] { G->SetReadOnly(4, 1, true); }, false},
  };
  for (bool updating : {false, true}) {
    for (const TWrite& w : writes) {
      SCOPED_TRACE(testing::Message() << w.Name << (updating ? " while updating" : ""));
      Pump();
      ValidateRect(G->GetHandle(), nullptr);
      if (updating) G->StartUpdate();
      w.Write();
      if (updating) G->ResetUpdate();
      const bool repainted = GetUpdateRgn(G->GetHandle(), region, FALSE) != NULLREGION &&
                             PtInRegion(region, (shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
      EXPECT_EQ(repainted, !updating || w.Always);
    }
  }
}

}  // namespace row_colors_test
