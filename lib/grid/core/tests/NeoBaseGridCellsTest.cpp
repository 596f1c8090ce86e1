// Cell storage, properties objects and merged cells of the base grid.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "lib/grid/core/NeoSharedCellLookInternal.h"
#include "lib/grid/core/testsupport/BaseGridTestSupport.h"
#include "lib/gridutil/NeoGridUtilText.h"
#include "platform/rtl/TypInfo.h"

namespace {

// Graphic objects: the grid owns only those whose class is exactly TCellGraphic (the probe takes
// that class name).
struct TGraphicProbe {
  // Raised by a probe's destructor, which lets a test tell a freed graphic from one that was
  // merely forgotten.
  int Freed = 0;
};
class TProbeCellGraphic : public TObject {
  ZELK_CLASS_NAMED(TProbeCellGraphic, TObject, u"TCellGraphic")
public:
  explicit TProbeCellGraphic(TGraphicProbe* AProbe) : FProbe(AProbe) {}
  ~TProbeCellGraphic() override { ++FProbe->Freed; }

private:
  TGraphicProbe* FProbe;
};
// Inherits from the probe but carries its own class name, so the grid does not own it. One object
// can therefore sit in several cells, or live on the stack.
class TSharedGraphic : public TProbeCellGraphic {
  ZELK_CLASS(TSharedGraphic, TProbeCellGraphic)
public:
  using TProbeCellGraphic::TProbeCellGraphic;
};

// An 8 x 8 grid without an owner, made anew for each test.
class BaseGridCells : public ::testing::Test {
protected:
  void SetUp() override {
    Grid.SetColCount(8);
    Grid.SetRowCount(8);
  }
  TTestGrid Grid{nullptr};
};

TEST_F(BaseGridCells, PropertiesAreMadeOnFirstAskWithTheGridsDefaults) {
  // The defaults are read when a cell's properties are made, so the grid is set up before the
  // first ask.
  Grid.GetFont()->SetHeight(-11);
  Grid.SetColor(clYellow);
  Grid.SetWordWrap(false);
  Grid.Scale = 1.5;
  // Asking whether a cell has properties does not make them, while GetCellProperties does and then
  // returns the same object each time.
  EXPECT_FALSE(Grid.HasCellProperties(2, 2));
  EXPECT_FALSE(Grid.FHasCellProps);
  TCellProperties* p = Grid.GetCellProperties(2, 2);
  EXPECT_TRUE(Grid.HasCellProperties(2, 2));
  EXPECT_TRUE(Grid.FHasCellProps);
  EXPECT_EQ(Grid.GetCellProperties(2, 2), p);
  // -1 marks a cell that was never merged. It differs from 0, the extent of a block one cell wide
  // or high.
  EXPECT_EQ(p->GetCellSpanX(), -1);
  EXPECT_EQ(p->GetCellSpanY(), -1);
  EXPECT_TRUE(p->GetIsBaseCell());
  EXPECT_EQ(p->GetBrushColor(), clYellow);
  EXPECT_EQ(p->GetBrushColorTo(), clNone);
  EXPECT_FALSE(p->GetWordWrap());
  EXPECT_EQ(p->GetFontSize(), -16);   // -16.5 to the even neighbour
  EXPECT_EQ(p->GetFontName(), Grid.GetFont()->GetName());
  EXPECT_EQ(p->GetOwnerCol(), 2);
  EXPECT_EQ(p->GetOwnerRow(), 2);

  // The graphic object's path scales the font height as well (a stored height is in screen
  // pixels), and leaves the text empty.
  TGraphicProbe probe;
  Grid.SetGraphicObjectEx(3, 3, new TProbeCellGraphic(&probe));
  EXPECT_EQ(Grid.GetCellProperties(3, 3)->GetFontSize(), -16);
  EXPECT_EQ(Grid.GetGridCell(3, 3), u"");
  EXPECT_NE(Grid.GetGraphicObjectEx(3, 3), nullptr);
  // Reading the graphic of a bare cell gives null and makes no properties, as the next check
  // shows.
  EXPECT_EQ(Grid.GetGraphicObjectEx(4, 4), nullptr);
  EXPECT_FALSE(Grid.HasCellProperties(4, 4));

  // The cell object likewise.
  Grid.SetObjectEx(5, 1, 42);
  EXPECT_EQ(Grid.GetObjectEx(5, 1), 42u);
  EXPECT_EQ(Grid.GetGridCell(5, 1), u"");
  EXPECT_EQ(Grid.GetObjectEx(6, 1), 0u);

  // Only columns within TotalColCount and rows >= 0 count.
  EXPECT_FALSE(Grid.HasCellProperties(-1, 2));
  EXPECT_FALSE(Grid.HasCellProperties(2, -1));
  // With one column hidden, index 8 is still within the total although ColCount is 8.
  Grid.Hidden = {1};
  EXPECT_FALSE(Grid.HasCellProperties(9, 0));
  Grid.GetCellProperties(8, 0);   // a hidden column's data lies past ColCount
  EXPECT_TRUE(Grid.HasCellProperties(8, 0));
  Grid.FreeCellProperties(8, 0);
  EXPECT_FALSE(Grid.HasCellProperties(8, 0));
}

TEST_F(BaseGridCells, AssignCopiesTheCellsSettingsNotItsOwnerOrGraphic) {
  TCellProperties* a = Grid.GetCellProperties(1, 1);
  a->SetBrushColor(clRed);
  a->SetBrushColorTo(clBlue);
  a->SetCellSpanX(2);
  a->SetCellSpanY(3);
  a->SetMergeCollaps(true);
  a->SetFontName(u"Serif");
  a->SetReadOnly(true);
  a->SetEditor(edCheckBox);
  a->SetCalcType(acSUM);
  a->SetGradientDirection(GradientHorizontal);
  TCellProperties* b = Grid.GetCellProperties(4, 4);
  b->Assign(a);
  // The owning grid stays, and so do the second brush colour, the calculation and the gradient,
  // which keep their defaults below even though a had other values.
  EXPECT_EQ(b->GetOwnerGrid(), &Grid);
  EXPECT_EQ(b->GetBrushColor(), clRed);
  EXPECT_EQ(b->GetBrushColorTo(), clNone);
  EXPECT_EQ(b->GetCellSpanX(), 2);
  EXPECT_TRUE(b->GetMergeCollaps());
  b->SetMergeCollaps(false);
  // The source is collapsed and so reads 0 for its stored span of 3. That 0 is what was copied,
  // and it remains after collapsing is switched off.
  EXPECT_EQ(b->GetCellSpanY(), 0);   // copied as read: collapsed
  EXPECT_EQ(b->GetFontName(), u"Serif");
  EXPECT_TRUE(b->GetReadOnly());
  EXPECT_EQ(b->GetEditor(), edCheckBox);
  EXPECT_EQ(b->GetCalcType(), acNONE);
  EXPECT_EQ(b->GetGradientDirection(), GradientVertical);
  // The owner column does come along: b was made for column 4 and now reads 1.
  EXPECT_EQ(b->GetOwnerCol(), 1);
  b->Assign(nullptr);   // a foreign source changes nothing
  EXPECT_EQ(b->GetBrushColor(), clRed);
}

TEST_F(BaseGridCells, StoringTheSlotsOwnObjectAgainKeepsIt) {
  TCellProperties* p = Grid.GetCellProperties(2, 2);
  p->SetNodeLevel(3);
  // If the slot freed its old object before looking at the new one, it would be left with a dead
  // pointer here. The node level of 3 serves as a mark that the object survived.
  Grid.SetCellProperties(2, 2, p);
  EXPECT_EQ(Grid.GetCellProperties(2, 2)->GetNodeLevel(), 3);
  // Another object replaces (and frees) the old one.
  Grid.SetCellProperties(2, 2, new TCellProperties(&Grid, 2, 2));
  EXPECT_EQ(Grid.GetCellProperties(2, 2)->GetNodeLevel(), 0);
}

// A cell past the counts keeps its properties as it keeps its text, and they go with the grid: a
// cell below the last row, and one that shrinking the row count left behind.
TEST(BaseGridCellsPastTheCounts, GoWithTheGrid) {
  TGraphicProbe probe;
  {
    TTestGrid grid(nullptr);
    grid.SetColCount(8);
    grid.SetRowCount(8);
    // Row 20 is past the eight rows from the start, while row 6 below is left behind when the
    // count drops to 4.
    grid.SetGraphicObjectEx(2, 20, new TProbeCellGraphic(&probe));
    grid.SetGraphicObjectEx(3, 6, new TProbeCellGraphic(&probe));
    grid.SetRowCount(4);
    // Shrinking the grid frees nothing. Both graphics go when the grid itself does.
    EXPECT_EQ(probe.Freed, 0);
  }
  EXPECT_EQ(probe.Freed, 2);
}

TEST_F(BaseGridCells, FreeingOwnsOnlyTCellGraphicAndResetDropsWithoutFreeing) {
  TGraphicProbe probe;
  Grid.SetGraphicObjectEx(1, 1, new TProbeCellGraphic(&probe));
  TSharedGraphic shared(&probe);
  // The same stack object sits in two cells. Freeing it from either would destroy something the
  // grid does not own, and the count would go beyond 1.
  Grid.SetGraphicObjectEx(2, 1, &shared);
  Grid.SetGraphicObjectEx(3, 1, &shared);
  Grid.MergeCells(4, 4, 2, 2);
  Grid.FreeAllCellProperties();
  EXPECT_EQ(probe.Freed, 1);
  EXPECT_FALSE(Grid.HasCellProperties(2, 1));

  // ResetCell empties the text and forgets the object, which lives on elsewhere.
  TCellProperties* moved = Grid.GetCellProperties(6, 6);
  Grid.SetCellEx(6, 6, u"t");
  // ResetCell does not free the properties object, so the pointer in moved stays valid. Whoever
  // calls it must keep the object or give it to another cell, as happens below.
  Grid.ResetCell(6, 6);
  EXPECT_FALSE(Grid.HasCellProperties(6, 6));
  EXPECT_EQ(Grid.GetGridCell(6, 6), u"");
  // Storing the object in another cell puts it back into the grid's care.
  Grid.SetCellProperties(6, 7, moved);
  EXPECT_EQ(Grid.GetCellProperties(6, 7), moved);
}

TEST(BaseGridLife, DestroyingAGridFreesWhatItOwnsOnly) {
  TGraphicProbe probe;
  // Declared outside the block, so it is still alive when the count is read, and the single
  // freeing can only be the owned graphic's.
  TSharedGraphic shared(&probe);
  {
    TTestGrid grid(nullptr);
    grid.SetColCount(6);
    grid.SetRowCount(6);
    // The merged block and its text are there so that the grid is also destroyed with cells that
    // refer to a base cell.
    grid.MergeCells(1, 1, 3, 2);
    grid.SetCellEx(2, 2, u"merged");
    grid.SetGraphicObjectEx(4, 4, new TProbeCellGraphic(&probe));
    grid.SetGraphicObjectEx(5, 5, &shared);
    grid.SetGraphicObjectEx(5, 4, &shared);
  }
  EXPECT_EQ(probe.Freed, 1);
}

TEST_F(BaseGridCells, TheMergeTable) {
  // The arguments are column, row, width and height in cells. The block covers columns 2 to 4 and
  // rows 3 to 4, and its span is stored as one less each way: (2, 1).
  Grid.MergeCells(2, 3, 3, 2);
  EXPECT_EQ(Grid.FMergeCount, 1);
  struct Row {
    Integer Col, Row;
    // How far the block still reaches to the right of and below the cell: from (3, 3) to the last
    // cell (4, 4) that is (1, 1), and from the last cell itself (0, 0).
    TPoint Ext;
  };
  const Row cells[] = {{2, 3, {2, 1}}, {3, 3, {1, 1}}, {4, 3, {0, 1}}, {2, 4, {2, 0}}, {3, 4, {1, 0}}, {4, 4, {0, 0}}};
  for (const Row& c : cells) {
    SCOPED_TRACE(testing::Message() << c.Col << "," << c.Row);
    TCellProperties* p = Grid.GetCellProperties(c.Col, c.Row);
    bool base = c.Col == 2 && c.Row == 3;
    EXPECT_EQ(p->GetIsBaseCell(), base);
    // The span fields have two meanings. The base cell keeps the block's extent, while each other
    // cell keeps its distance from the base: (4, 4) holds 2 and 1, which leads back to (2, 3).
    EXPECT_EQ(p->GetCellSpanX(), base ? 2 : c.Col - 2);
    EXPECT_EQ(p->GetCellSpanY(), base ? 1 : c.Row - 3);
    EXPECT_EQ(Grid.BaseCell(c.Col, c.Row), (TPoint{2, 3}));
    EXPECT_EQ(Grid.CellSpan(c.Col, c.Row), (TPoint{2, 1}));
    EXPECT_EQ(Grid.CellExt(c.Col, c.Row), c.Ext);
    // Right and bottom are the last cell of the block, not one past it.
    EXPECT_EQ(Grid.FullCell(c.Col, c.Row), (TRect{2, 3, 4, 4}));
    EXPECT_TRUE(Grid.IsMergedCell(c.Col, c.Row));
    EXPECT_EQ(Grid.IsMergedNonBaseCell(c.Col, c.Row), !base);
    EXPECT_TRUE(Grid.IsXMergedCell(c.Col, c.Row));
    EXPECT_TRUE(Grid.IsYMergedCell(c.Col, c.Row));
    // Starting from -1 shows that both results are written for the base cell too, not just for the
    // cells that point to it.
    Integer bc = -1, br = -1;
    EXPECT_EQ(Grid.ResolveBaseCell(c.Col, c.Row, bc, br), base);
    EXPECT_EQ(bc, 2);
    EXPECT_EQ(br, 3);
  }
  // Outside the block: the cell itself, no span.
  EXPECT_EQ(Grid.BaseCell(5, 3), (TPoint{5, 3}));
  EXPECT_EQ(Grid.CellSpan(5, 3), (TPoint{0, 0}));
  EXPECT_FALSE(Grid.IsMergedCell(5, 3));
  EXPECT_TRUE(Grid.IsBaseCell(5, 3));

  // SetCellEx and GetCellEx go through the base cell, while GetGridCell reads the cell's own
  // storage. The text written at (4, 4) is therefore stored at (2, 3), and (4, 4) itself stays
  // empty.
  Grid.SetCellEx(4, 4, u"x");
  EXPECT_EQ(Grid.GetGridCell(2, 3), u"x");
  EXPECT_EQ(Grid.GetGridCell(4, 4), u"");
  EXPECT_EQ(Grid.GetCellEx(3, 3), u"x");
}

TEST_F(BaseGridCells, SplittingFromAnyCellOfTheBlockRestoresEverySingleCell) {
  for (Integer col = 2; col <= 4; ++col)
    for (Integer row = 3; row <= 4; ++row) {
      // The same block is merged again in each round, so a split that left something behind would
      // also disturb the next round.
      Grid.MergeCells(2, 3, 3, 2);
      Grid.SplitCells(col, row);
      EXPECT_EQ(Grid.FMergeCount, 0);
      for (Integer c = 2; c <= 4; ++c)
        for (Integer r = 3; r <= 4; ++r) {
          TCellProperties* p = Grid.GetCellProperties(c, r);
          // These are the values of a cell that was never merged, so no trace of the block may
          // remain.
          EXPECT_TRUE(p->GetIsBaseCell() && p->GetCellSpanX() == -1 && p->GetCellSpanY() == -1)
              << "split at " << col << "," << row << ": cell " << c << "," << r;
        }
    }
}

TEST_F(BaseGridCells, OneByOneMergeAndCollapsedBlocks) {
  Grid.MergeCells(5, 5, 1, 1);
  EXPECT_FALSE(Grid.IsMergedCell(5, 5));
  EXPECT_EQ(Grid.CellSpan(5, 5), (TPoint{0, 0}));
  // A block of one cell stores spans of 0 instead of -1. That puts it in a merge for InMerge,
  // although IsMergedCell says no and its rectangle is the plain cell's.
  EXPECT_TRUE(Grid.GetCellProperties(5, 5)->InMerge());
  EXPECT_EQ(Grid.CellRect(5, 5), Grid.VirtualCellRect(5, 5));

  // A span below 1 touches no cell but counts.
  Grid.MergeCells(6, 6, 0, 2);
  EXPECT_FALSE(Grid.HasCellProperties(6, 6));
  // The one-cell merge counted as well, which makes two.
  EXPECT_EQ(Grid.FMergeCount, 2);

  Grid.MergeCells(1, 1, 2, 3);
  TRect full = Grid.CellRect(1, 1);
  EXPECT_EQ(full.bottom - full.top, 3 * Grid.GetDefaultRowHeight());
  // Collapsing leaves the width of two columns and makes the height that of a single row. The
  // vertical span then reads 0 everywhere, as in CellSpan.
  Grid.GetCellProperties(1, 1)->SetMergeCollaps(true);
  EXPECT_EQ(Grid.GetCellProperties(1, 1)->GetCellSpanY(), 0);
  EXPECT_EQ(Grid.CellSpan(1, 1), (TPoint{1, 0}));
  TRect collapsed = Grid.CellRect(1, 1);
  EXPECT_EQ(collapsed.bottom - collapsed.top, Grid.GetDefaultRowHeight());
  EXPECT_EQ(collapsed.right - collapsed.left, 2 * Grid.GetDefaultColWidth());
}

TEST_F(BaseGridCells, AnOverlappingMergeSplitsTheOldBlocksAndKeepsEveryText) {
  Grid.MergeCells(1, 1, 2, 2);
  // Written through (2, 2) but stored in the base cell (1, 1), so the text stays there when this
  // block is broken up.
  Grid.SetCellEx(2, 2, u"A");
  Grid.MergeCells(4, 3, 2, 1);
  Grid.SetCellEx(5, 3, u"C");
  // Overlaps the first block at (2, 2) only, and holds the second whole.
  Grid.MergeCells(2, 2, 4, 3);
  // The count rises with each merge and is not lowered for blocks an overlap dissolves: three
  // merges give 3, although a single block is left.
  EXPECT_EQ(Grid.FMergeCount, 3);
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"A");
  // The cells of the first block outside the new one must be single again, each its own base.
  for (auto [c, r] : {std::pair{1, 1}, {2, 1}, {1, 2}}) {
    EXPECT_EQ(Grid.BaseCell(c, r), (TPoint{c, r})) << c << "," << r;
    EXPECT_FALSE(Grid.IsMergedCell(c, r)) << c << "," << r;
  }
  EXPECT_EQ(Grid.BaseCell(5, 4), (TPoint{2, 2}));
  EXPECT_EQ(Grid.BaseCell(5, 3), (TPoint{2, 2}));
  // Four columns by three rows, stored as one less each way.
  EXPECT_EQ(Grid.CellSpan(3, 3), (TPoint{3, 2}));
  // The held block's text moves to the new base cell, which had none.
  EXPECT_EQ(Grid.GetCellEx(3, 3), u"C");
  Grid.SplitCells(4, 4);
  // Splitting the remaining block takes one off the count of three.
  EXPECT_EQ(Grid.FMergeCount, 2);
  EXPECT_EQ(Grid.GetCellEx(2, 2), u"C");
  // A split does not send texts back: the one taken from (4, 3) stays in (2, 2).
  EXPECT_EQ(Grid.GetCellEx(4, 3), u"");
  EXPECT_EQ(Grid.GetCellEx(1, 1), u"A");
}

TEST_F(BaseGridCells, RowAndColumnSpanQueries) {
  Grid.MergeCells(1, 1, 1, 3);   // column 1, rows 1..3
  Grid.MergeCells(2, 1, 1, 2);   // column 2, rows 1..2
  Grid.MergeCells(4, 1, 2, 1);   // columns 4..5, row 1
  Grid.MergeCells(1, 4, 1, 2);   // column 1, rows 4..5
  EXPECT_EQ(Grid.MinRowSpan(1), 1);
  // This is an extent, not a row number: the tallest block in row 1 covers rows 1 to 3, which is a
  // span of 2.
  EXPECT_EQ(Grid.MaxRowSpan(1), 2);
  // Row 6 has no merged cell. The minimum then comes out as 8, equal to the row count, and the
  // maximum as 0.
  EXPECT_EQ(Grid.MinRowSpan(6), 8);
  EXPECT_EQ(Grid.MaxRowSpan(6), 0);
  EXPECT_TRUE(Grid.RowSpanIdentical(1, 2));
  // The block in column 1 holds both rows, which is enough even though column 2's block ends at
  // row 2.
  EXPECT_TRUE(Grid.RowSpanIdentical(2, 3));
  EXPECT_FALSE(Grid.RowSpanIdentical(3, 4));   // column 1: two blocks
  EXPECT_FALSE(Grid.RowSpanIdentical(6, 7));   // nothing merged
  EXPECT_TRUE(Grid.ColSpanIdentical(4, 5));
  // Column 4 starts a block that column 3 has no part in.
  EXPECT_FALSE(Grid.ColSpanIdentical(3, 4));
  EXPECT_FALSE(Grid.ColSpanIdentical(6, 7));
}

TEST_F(BaseGridCells, DisplayTextEventsSeeTheBaseCellBelowTheNormalRows) {
  Grid.MergeCells(1, 1, 2, 2);
  Grid.SetCellEx(1, 1, u"base");
  Grid.SetGridCell(5, 7, u"scratch");
  // Rows 0 to 6 are the normal ones, so row 7 is read as stored, without the event.
  Grid.FNormalRowCount = 7;
  std::vector<TPoint> asked;
  Grid.OnGetDisplText = [&](TObject*, Integer C, Integer R, String& V) {
    asked.push_back(TPoint{C, R});
    V += u"!";
  };
  // The handler is asked about the base cell (1, 1), not about the cell the caller named.
  EXPECT_EQ(Grid.GetCellEx(2, 2), u"base!");
  EXPECT_EQ(Grid.GetCellEx(5, 7), u"scratch");
  // One call in all proves that row 7 raised no event. The size is asserted first because the next
  // line reads the element.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (TPoint{1, 1}));

  // The wide event works on the decoded text; the answer comes back encoded.
  Grid.OnGetDisplText = nullptr;
  Grid.SetCellEx(3, 3, EncodePairEncodedText(u"\u0416x"));
  Grid.OnGetDisplWideText = [](TObject*, Integer, Integer, String& V) {
    EXPECT_EQ(V, u"\u0416x");
    V += u"\u0436";
  };
  EXPECT_EQ(Grid.GetCellEx(3, 3), EncodePairEncodedText(u"\u0416x\u0436"));
}

TEST_F(BaseGridCells, PublishedPropertiesOfCellsAndGrid) {
  // The published properties have to be registered before they can be listed or reached by name.
  RegisterBaseGridRtti();
  TCellProperties* p = Grid.GetCellProperties(1, 1);
  std::vector<String> names;
  // The names are compared in sequence, so a change of their order fails as much as a missing
  // name.
  for (PPropInfo info : GetPropList(p)) names.push_back(info->Name);
  const std::vector<String> want{u"IsBaseCell", u"CellSpanX", u"CellSpanY", u"OwnerCol", u"OwnerRow", u"Alignment",
                        u"BorderColor", u"BorderWidth", u"BrushColor", u"BrushColorTo", u"BrushStyle", u"CellObject",
                        u"FontColor", u"FontName", u"FontSize", u"FontStyle", u"Editor", u"GradientDirection",
                        u"ReadOnly", u"VAlignment", u"WordWrap", u"NodeLevel", u"Control"};
  EXPECT_EQ(names, want);
  // Published, so it can be read by name, but not marked for storing.
  EXPECT_FALSE(IsStoredProp(p, u"OwnerCol"));
  SetOrdProp(p, u"Editor", edDateEdit);
  EXPECT_EQ(p->GetEditor(), edDateEdit);
  EXPECT_EQ(GetEnumProp(p, u"VAlignment"), u"vtaTop");
  p->SetCellSpanY(4);
  p->SetMergeCollaps(true);
  // Reading by name goes through the getter: 4 is stored, but a collapsed cell answers 0.
  EXPECT_EQ(GetOrdProp(p, u"CellSpanY"), 0);
  EXPECT_TRUE(IsPublishedProp(&Grid, u"HoverRowCells"));
  EXPECT_EQ(GetOrdProp(&Grid, u"GridLineWidth"), 1);
  SetOrdProp(&Grid, u"GridLineWidth", 2);
  EXPECT_EQ(Grid.GetGridLineWidth(), 2);
}

// A cell's properties keep their enumerations in a byte each and their font name as the process's
// one copy of it: random writes of every setting, Assign and CopyCellLook between properties read
// back as a plain record of the settings holds them.
TEST(CellPropertiesRecord, RandomWritesAssignsAndCopiesReadBackAsAPlainRecord) {
  // Holds each setting in its full type and shares nothing, so packing or sharing errors in the
  // real properties show up as differences. The starting values here are replaced by those read
  // from new properties.
  struct TModel {
    TBrushStyle BrushStyle = bsSolid;
    TColor BrushColor = clNone, BrushColorTo = clNone, FontColor = clNone, BorderColor = 0;
    Integer FontSize = 0, SpanY = -1, SpanX = -1, BorderWidth = 0, PaintID = 0, NodeLevel = 0;
    TFontStyles FontStyle;
    TAlignment Alignment = taLeftJustify;
    TVAlignment VAlignment = vtaTop;
    TColumnCalcType CalcType = acNONE;
    TEditorType Editor = edNormal;
    TCellGradientDirection Direction = GradientVertical;
    String FontName;
    TObject* CalcObject = nullptr;
    TControl* Control = nullptr;
    NativeUInt Object = 0;
    bool WordWrap = false, IsBase = true, ReadOnly = false, Collapsed = false;
  };
  // Uses the public getters alone, so what is compared is what a caller would see.
  const auto read = [](const TCellProperties& P) {
    TModel m;
    m.BrushStyle = P.GetBrushStyle(), m.BrushColor = P.GetBrushColor(), m.BrushColorTo = P.GetBrushColorTo();
    m.FontColor = P.GetFontColor(), m.BorderColor = P.GetBorderColor(), m.FontSize = P.GetFontSize();
    m.SpanY = P.GetCellSpanY(), m.SpanX = P.GetCellSpanX(), m.BorderWidth = P.GetBorderWidth();
    m.PaintID = P.GetPaintID(), m.NodeLevel = P.GetNodeLevel(), m.FontStyle = P.GetFontStyle();
    m.Alignment = P.GetAlignment(), m.VAlignment = P.GetVAlignment(), m.CalcType = P.GetCalcType();
    m.Editor = P.GetEditor(), m.Direction = P.GetGradientDirection(), m.FontName = P.GetFontName();
    m.CalcObject = P.GetCalcObject(), m.Control = P.GetControl(), m.Object = P.GetCellObject();
    m.WordWrap = P.GetWordWrap(), m.IsBase = P.GetIsBaseCell(), m.ReadOnly = P.GetReadOnly();
    m.Collapsed = P.GetMergeCollaps();
    return m;
  };
  const auto same = [](const TModel& A, const TModel& B) {
    return A.BrushStyle == B.BrushStyle && A.BrushColor == B.BrushColor && A.BrushColorTo == B.BrushColorTo &&
           A.FontColor == B.FontColor && A.BorderColor == B.BorderColor && A.FontSize == B.FontSize &&
           A.SpanY == B.SpanY && A.SpanX == B.SpanX && A.BorderWidth == B.BorderWidth && A.PaintID == B.PaintID &&
           A.NodeLevel == B.NodeLevel && A.FontStyle == B.FontStyle && A.Alignment == B.Alignment &&
           A.VAlignment == B.VAlignment && A.CalcType == B.CalcType && A.Editor == B.Editor &&
           A.Direction == B.Direction && A.FontName == B.FontName && A.CalcObject == B.CalcObject &&
           A.Control == B.Control && A.Object == B.Object && A.WordWrap == B.WordWrap && A.IsBase == B.IsBase &&
           A.ReadOnly == B.ReadOnly && A.Collapsed == B.Collapsed;
  };
  // Two names differ only in case and must stay distinct, so a shared copy may not be looked up
  // without regard to case. The empty and the very long name cover the ends of the range.
  const String names[] = {u"", u"Tahoma", u"Segoe UI", u"tahoma", u"A font name longer than any text kept in place"};
  TObject marker;
  // A fixed seed gives the same sequence in each run, so the step named in a failure can be
  // reached again.
  std::mt19937 rng(77);
  // Gives 0 to N - 1, so N must be at least 1.
  const auto pick = [&rng](Integer N) { return static_cast<Integer>(rng() % static_cast<unsigned>(N)); };
  std::vector<std::unique_ptr<TCellProperties>> props;
  std::vector<TModel> models(4);
  for (std::size_t k = 0; k < models.size(); ++k) {
    props.push_back(std::make_unique<TCellProperties>(nullptr, 0, static_cast<Integer>(k)));
    models[k] = read(*props[k]);   // the constructor's word wrap comes from no grid
  }
  for (int step = 0; step < 6000; ++step) {
    const auto k = static_cast<std::size_t>(pick(4));
    TCellProperties& p = *props[k];
    TModel& m = models[k];
    switch (pick(9)) {
      case 0:
        // Adding 1 to the last enumerator brings it into the range, so the highest value that the
        // byte has to hold is tried too.
        m.BrushStyle = static_cast<TBrushStyle>(pick(bsDiagCross + 1));
        m.Alignment = static_cast<TAlignment>(pick(taCenter + 1));
        m.VAlignment = static_cast<TVAlignment>(pick(vtaBottom + 1));
        p.SetBrushStyle(m.BrushStyle);
        p.SetAlignment(m.Alignment);
        p.SetVAlignment(m.VAlignment);
        break;
      case 1:
        m.CalcType = static_cast<TColumnCalcType>(pick(acSTDDEV + 1));
        m.Editor = static_cast<TEditorType>(pick(edMaskEditBtn + 1));
        m.Direction = static_cast<TCellGradientDirection>(pick(GradientHorizontal + 1));
        p.SetCalcType(m.CalcType);
        p.SetEditor(m.Editor);
        p.SetGradientDirection(m.Direction);
        break;
      case 2:
        // A known name, or one no properties held before.
        m.FontName = pick(3) ? names[pick(5)] : u"Font " + IntToStr(step);
        p.SetFontName(m.FontName);
        break;
      case 3:
        // Colours, font size and paint mark take any 32-bit value, which includes negative ones.
        m.BrushColor = static_cast<TColor>(rng()), m.BrushColorTo = static_cast<TColor>(rng());
        m.FontColor = static_cast<TColor>(rng()), m.BorderColor = static_cast<TColor>(rng());
        m.FontSize = static_cast<Integer>(rng()), m.BorderWidth = pick(5), m.PaintID = static_cast<Integer>(rng());
        m.NodeLevel = pick(4);
        p.SetBrushColor(m.BrushColor), p.SetBrushColorTo(m.BrushColorTo), p.SetFontColor(m.FontColor);
        p.SetBorderColor(m.BorderColor), p.SetFontSize(m.FontSize), p.SetBorderWidth(m.BorderWidth);
        p.SetPaintID(m.PaintID), p.SetNodeLevel(m.NodeLevel);
        break;
      case 4: {
        // Starts from an empty set, so styles from an earlier step must disappear from the
        // properties as well.
        m.FontStyle = TFontStyles();
        for (Integer s = fsBold; s <= fsStrikeOut; ++s)
          if (pick(2)) m.FontStyle.Include(static_cast<TFontStyle>(s));
        m.WordWrap = pick(2), m.IsBase = pick(2), m.ReadOnly = pick(2);
        m.CalcObject = pick(2) ? &marker : nullptr;
        m.Control = nullptr;
        m.Object = static_cast<NativeUInt>(pick(3));
        p.SetFontStyle(m.FontStyle), p.SetWordWrap(m.WordWrap), p.SetIsBaseCell(m.IsBase);
        p.SetReadOnly(m.ReadOnly), p.SetCalcObject(m.CalcObject), p.SetControl(m.Control);
        p.SetCellObject(m.Object);
        break;
      }
      case 5:
        // The spans run from -1 for an unmerged cell up to 2.
        m.SpanX = pick(4) - 1, m.SpanY = pick(4) - 1, m.Collapsed = pick(2);
        // The properties get the span as drawn, and the model is set to 0 only afterwards.
        // Collapsing has to hide a stored span that is not 0, so the two lines cannot change
        // places.
        p.SetCellSpanX(m.SpanX), p.SetCellSpanY(m.SpanY), p.SetMergeCollaps(m.Collapsed);
        if (m.Collapsed) m.SpanY = 0;   // a collapsed cell reads no vertical span
        break;
      case 6: {
        // Assign copies the cell's settings (the vertical span as read), not the brush's second
        // colour, the calculation, the gradient or the paint mark.
        const auto from = static_cast<std::size_t>(pick(4));
        // Source and target can be the same one of the four, so assigning properties to themselves
        // is tried as well.
        const TModel s = models[from];
        p.Assign(props[from].get());
        // The settings named above as not copied are left out here, so the target's old values for
        // them must survive the call.
        m.IsBase = s.IsBase, m.SpanX = s.SpanX, m.SpanY = s.SpanY, m.Object = s.Object;
        m.Alignment = s.Alignment, m.BorderColor = s.BorderColor, m.BorderWidth = s.BorderWidth;
        m.BrushColor = s.BrushColor, m.BrushStyle = s.BrushStyle, m.FontColor = s.FontColor;
        m.FontStyle = s.FontStyle, m.FontName = s.FontName, m.FontSize = s.FontSize, m.ReadOnly = s.ReadOnly;
        m.Editor = s.Editor, m.VAlignment = s.VAlignment, m.WordWrap = s.WordWrap, m.NodeLevel = s.NodeLevel;
        m.Control = s.Control, m.Collapsed = s.Collapsed;
        break;
      }
      case 7: {
        // Every setting, from properties not collapsed.
        const auto from = static_cast<std::size_t>(pick(4));
        // The model of collapsed properties knows the span as read, 0, and not the stored one, so
        // it could not foretell what a copy of every setting holds.
        if (props[from]->GetMergeCollaps()) break;
        CopyCellLook(*props[from], p);
        m = models[from];
        break;
      }
      default:
        // Destroys the old object along with its hold on the shared font name. Others using that
        // name must still read it correctly.
        props[k] = std::make_unique<TCellProperties>(nullptr, 0, static_cast<Integer>(k));
        m = read(*props[k]);
        break;
    }
    // All four are checked after each step, not just the one written, because a mistake with the
    // shared name would show in the others. The first difference ends the test.
    for (std::size_t j = 0; j < props.size(); ++j)
      ASSERT_TRUE(same(read(*props[j]), models[j])) << "step " << step << ", properties " << j;
  }
}

}  // namespace
